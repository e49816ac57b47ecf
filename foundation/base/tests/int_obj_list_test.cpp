/*
 * Exercises lists that pair an integer key with an object pointer, in a 32-bit and a 64-bit
 * variant whose rules differ in places. A list is either sorted, where adding places the key and
 * positional changes may be refused, or unsorted, where entries keep their positions. The tests
 * switch between the two modes and read the result back through KeysOf and GetObject. They also
 * cover streams, files, copying between key widths and the comparison of two lists.
 */
#include "foundation/base/int_obj_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

using testing::ElementsAre;

// Takes its element type from GetKey, so it serves both key widths. The call inside decltype is
// not evaluated and therefore raises nothing for an empty list.
template <typename TList>
auto KeysOf(const TList& list) {
  std::vector<decltype(list.GetKey(0))> keys;
  for (int i = 0; i < list.GetCount(); ++i) keys.push_back(list.GetKey(i));
  return keys;
}

// Turns a number into a recognisable pointer value. It points to no object, so it may be compared
// and stored but not dereferenced.
void* Tag(std::uintptr_t number) { return reinterpret_cast<void*>(number); }

// Returns the text of the runtime error an operation raises, or "no exception", so that a missing
// error fails the text comparison. Exceptions of other types pass through and fail the test.
std::string RaisedText(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "no exception";
}

TEST(IntObjList, SortedAddsKeepKeyOrderAndInsertBeforeEqualKeys) {
  TIntObjList list;
  EXPECT_EQ(list.AddObject(5, Tag(1)), 0);
  EXPECT_EQ(list.AddObject(3, Tag(2)), 0);
  // The second 5 goes to index 1, in front of the first one, so the newer object comes first among
  // equal keys.
  EXPECT_EQ(list.AddObject(5, Tag(3)), 1);
  EXPECT_THAT(KeysOf(list), ElementsAre(3, 5, 5));
  EXPECT_EQ(list.GetObject(1), Tag(3));
  EXPECT_EQ(list.GetObject(2), Tag(1));

  TIntObjList unique;
  unique.Duplicates = false;
  EXPECT_EQ(unique.Add(5), 0);
  EXPECT_EQ(unique.Add(3), 0);
  EXPECT_EQ(unique.Add(5), -1);
  EXPECT_THAT(KeysOf(unique), ElementsAre(3, 5));
}

TEST(IntObjList, UnsortedAddsReturnTheNewCountAndSearchLinearly) {
  TIntObjList list;
  list.SetSorted(false);
  // An unsorted Add returns the new count, here 1 for the entry at index 0, whereas a sorted Add
  // returns the index.
  EXPECT_EQ(list.Add(5), 1);
  EXPECT_EQ(list.Add(3), 2);
  EXPECT_EQ(list.Add(5), 3);
  EXPECT_THAT(KeysOf(list), ElementsAre(5, 3, 5));
  int insertIndex = 77;
  EXPECT_EQ(list.Find(3, insertIndex), 1);
  EXPECT_EQ(list.Find(4, insertIndex), -1);
  // The linear search does not write the insert index, so callers may use it only after searching
  // a sorted list.
  EXPECT_EQ(insertIndex, 77);
  EXPECT_EQ(list.IndexOf(5), 0);

  // Switching duplicates off refuses a further 3 but does not remove the second 5 already stored,
  // and it survives the sorting as well.
  list.Duplicates = false;
  EXPECT_EQ(list.Add(3), -1);
  list.SetSorted(true);
  EXPECT_THAT(KeysOf(list), ElementsAre(3, 5, 5));
}

TEST(IntObjList, FindGivesTheInsertIndex) {
  TIntObjList list;
  // The odd start value proves that a search in an empty list does write the insert index.
  int insertIndex = -5;
  EXPECT_EQ(list.Find(4, insertIndex), -1);
  EXPECT_EQ(insertIndex, 0);
  for (int key : {10, 20, 30}) list.Add(key);
  // Each entry holds the key, the expected result and the insert index. A hit gives the same
  // number twice; the missing 25 gives -1 and 2, the place between 20 and 30, and 35 gives the
  // count.
  const std::vector<std::tuple<int, int, int>> cases = {
      {5, -1, 0}, {10, 0, 0}, {15, -1, 1}, {20, 1, 1}, {25, -1, 2}, {30, 2, 2}, {35, -1, 3}};
  for (const auto& [key, index, expectedInsert] : cases) {
    EXPECT_EQ(list.Find(key, insertIndex), index) << key;
    EXPECT_EQ(insertIndex, expectedInsert) << key;
  }
}

TEST(IntObjList, InsertObjectOnlyIntoUnsortedListsAndInsideTheRange) {
  TIntObjList list;
  list.Add(1);
  list.Add(2);
  EXPECT_EQ(RaisedText([&] { list.InsertObject(0, 7, Tag(9)); }), "sorted list!");
  EXPECT_EQ(RaisedText([&] { list.Insert(0, 7); }), "sorted list!");
  EXPECT_THAT(KeysOf(list), ElementsAre(1, 2));

  list.SetSorted(false);
  list.InsertObject(0, 7, Tag(9));
  EXPECT_THAT(KeysOf(list), ElementsAre(7, 1, 2));
  EXPECT_EQ(list.GetObject(0), Tag(9));
  // An index equal to the count appends; one beyond it is out of range.
  list.InsertObject(list.GetCount(), 8, nullptr);
  EXPECT_EQ(RaisedText([&] { list.InsertObject(list.GetCount() + 1, 9, nullptr); }), "range error!");
  EXPECT_EQ(RaisedText([&] { list.Insert(-1, 9); }), "range error!");
  EXPECT_THAT(KeysOf(list), ElementsAre(7, 1, 2, 8));

  // The 64-bit list inserts into sorted lists too.
  TInt64ObjList wide;
  wide.Add(1);
  wide.InsertObject(0, 7, nullptr);
  EXPECT_THAT(KeysOf(wide), ElementsAre(7, 1));
}

TEST(IntObjList, MisuseRaisesTheListTextsAndChangesNothing) {
  TIntObjList sorted;
  sorted.AddObject(1, Tag(1));
  sorted.AddObject(2, Tag(2));
  TIntObjList unsorted;
  unsorted.SetSorted(false);
  unsorted.AddObject(1, Tag(1));
  unsorted.AddObject(2, Tag(2));
  // The operations run only in the loop below and capture the lists by reference, so the checks
  // after it see whatever they changed. PutKey and Exchange use valid indexes on the sorted list,
  // which leaves the sorting as the sole reason for refusal. A capacity of 1 is below the count of
  // 2.
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { sorted.GetKey(-1); }, "range error!"},
      {[&] { sorted.GetKey(2); }, "range error!"},
      {[&] { sorted.PutObject(2, nullptr); }, "range error!"},
      {[&] { sorted.PutKey(0, 5); }, "sorted list!"},
      {[&] { sorted.Exchange(0, 1); }, "sorted list!"},
      {[&] { unsorted.PutKey(2, 5); }, "range error!"},
      {[&] { unsorted.Exchange(0, 2); }, "range error!"},
      {[&] { sorted.SetCapacity(1); }, "Integerlist overflow"},
      {[&] { sorted.SetCapacity(MaxIntListSize); }, "Integerlist overflow"},
  };
  for (const auto& [operation, text] : cases) EXPECT_EQ(RaisedText(operation), text);
  for (const TIntObjList* list : {&sorted, &unsorted}) {
    EXPECT_THAT(KeysOf(*list), ElementsAre(1, 2));
    EXPECT_EQ(list->GetObject(0), Tag(1));
  }

  // The object moves together with its key.
  unsorted.Exchange(0, 1);
  EXPECT_THAT(KeysOf(unsorted), ElementsAre(2, 1));
  EXPECT_EQ(unsorted.GetObject(0), Tag(2));
}

TEST(IntObjList, BadIndexReadsOfObjects) {
  TIntObjList narrow;
  narrow.Add(1);
  // The 32-bit list answers a bad index with a null pointer and ignores a bad Delete, while the
  // 64-bit list raises.
  EXPECT_EQ(narrow.GetObject(1), nullptr);
  EXPECT_EQ(narrow.GetObject(-1), nullptr);
  narrow.Delete(4);
  EXPECT_EQ(narrow.GetCount(), 1);

  TInt64ObjList wide;
  wide.Add(1);
  EXPECT_EQ(RaisedText([&] { wide.GetObject(1); }), "range error!");
}

// Reverses the order by handing the two indexes to the key comparison the other way round.
int Descending(const TKeyedObjectList<std::int32_t>& list, int a, int b) {
  return TKeyedObjectList<std::int32_t>::CompareKeys(list, b, a);
}

TEST(IntObjList, CustomSortIsSortedOnlyWithTheKeyComparison) {
  TIntObjList list;
  list.SetSorted(false);
  for (int key : {3, 1, 2}) list.Add(key);
  list.CustomSort(&Descending);
  EXPECT_THAT(KeysOf(list), ElementsAre(3, 2, 1));
  // The keys are in descending order now, so the list must not count as sorted: sorted searches
  // and adds rely on ascending keys.
  EXPECT_FALSE(list.GetSorted());
  list.CustomSort(&TIntObjList::CompareKeys);
  EXPECT_THAT(KeysOf(list), ElementsAre(1, 2, 3));
  EXPECT_TRUE(list.GetSorted());
}

TEST(IntObjList, SortKeepsTheQuicksortOrderOfEqualKeys) {
  TIntObjList list;
  list.SetSorted(false);
  // Odd numbers get key 1 and even ones key 2, so the tags tell equal keys apart.
  for (std::uintptr_t i = 1; i <= 5; ++i) list.AddObject(i % 2 == 0 ? 2 : 1, Tag(i));
  list.Sort();
  EXPECT_THAT(KeysOf(list), ElementsAre(1, 1, 1, 2, 2));
  std::vector<void*> objects;
  for (int i = 0; i < list.GetCount(); ++i) objects.push_back(list.GetObject(i));
  // Equal keys do not keep their order of insertion, since 3 and 5 end up before 1. A different
  // sorting algorithm could change this order even with correct keys.
  EXPECT_THAT(objects, ElementsAre(Tag(3), Tag(5), Tag(1), Tag(4), Tag(2)));
}

TEST(IntObjList, TenByteStreamsHoldTwoNarrowKeysOrOneWideKey) {
  // The explicit length is needed because the text contains zero bytes. Read as 32-bit keys it
  // gives 9 and -1, which are then sorted; as one 64-bit key it gives 9 - 2^32 = -4294967287. The
  // last two bytes fill no key and stay unread, hence position 8.
  const std::string bytes("\x09\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x02", 10);
  std::istringstream narrowStream(bytes);
  TIntObjList narrow;
  narrow.LoadFromStream(narrowStream);
  EXPECT_THAT(KeysOf(narrow), ElementsAre(-1, 9));
  EXPECT_TRUE(narrow.GetSorted());
  EXPECT_EQ(narrowStream.tellg(), 8);

  std::istringstream wideStream(bytes);
  TInt64ObjList wide;
  wide.LoadFromStream(wideStream);
  EXPECT_THAT(KeysOf(wide), ElementsAre(std::int64_t{-4294967287}));
  EXPECT_EQ(wideStream.tellg(), 8);
}

TEST(IntObjList, StreamsWriteLittleEndianKeysAtThePosition) {
  TIntObjList narrow;
  narrow.Add(0x01020304);
  narrow.Add(-2);
  std::ostringstream out;
  // Text written beforehand shows that saving continues at the current position.
  out << "ab";
  narrow.SaveToStream(out);
  EXPECT_EQ(out.str(), std::string("ab\xFE\xFF\xFF\xFF\x04\x03\x02\x01", 10));

  TInt64ObjList wide;
  wide.AddObject(-3, Tag(0x11223344));
  wide.AddObject(0x0102030405060708, Tag(7));
  std::stringstream items;
  wide.SaveItemsToStream(items);
  // An item takes 12 bytes, eight for the key and four for the object value, so two items make 24.
  EXPECT_EQ(items.str(), std::string("\xFD\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x44\x33\x22\x11"
                                     "\x08\x07\x06\x05\x04\x03\x02\x01\x07\x00\x00\x00",
                                     24));
  // Two stray bytes are too few for a third item; loading ignores them and reserves room for
  // exactly two.
  items << "xy";
  TInt64ObjList loaded;
  loaded.LoadItemsFromStream(items);
  EXPECT_THAT(KeysOf(loaded), ElementsAre(-3, 0x0102030405060708));
  EXPECT_EQ(loaded.GetObject(0), Tag(0x11223344));
  EXPECT_EQ(loaded.GetCapacity(), 2);
}

TEST(IntObjList, FilesRoundTripAndMissingFilesRaise) {
  const TempFolder folder;
  const auto path = std::filesystem::path(folder.Path()) / "keys.dat";
  TIntObjList saved;
  for (int key : {8, -4, 15}) saved.Add(key);
  saved.SaveToFile(path.string());
  // Three keys of four bytes each: the file has no header and does not hold the objects.
  EXPECT_EQ(std::filesystem::file_size(path), 12u);
  TIntObjList loaded;
  loaded.LoadFromFile(path.string());
  EXPECT_THAT(KeysOf(loaded), ElementsAre(-4, 8, 15));
  std::filesystem::remove(path);
  EXPECT_THAT(RaisedText([&] { loaded.LoadFromFile(path.string()); }), testing::StartsWith("Cannot open file"));
  // The file was just removed, so the path names a folder that does not exist.
  EXPECT_THAT(RaisedText([&] { saved.SaveToFile((path / "no_folder").string()); }),
              testing::StartsWith("Cannot create file"));
}

TEST(IntObjList, AddListConvertsKeyWidths) {
  TInt64ObjList wide;
  // Only the low 32 bits survive the narrowing, so 0x100000005 becomes 5. Its object goes along.
  wide.AddObject(0x100000005, Tag(1));
  wide.AddObject(-1, Tag(2));
  TIntObjList narrow;
  narrow.AddList(wide);
  EXPECT_THAT(KeysOf(narrow), ElementsAre(-1, 5));
  EXPECT_EQ(narrow.GetObject(1), Tag(1));

  TInt64ObjList widened;
  widened.AddList(narrow);
  EXPECT_THAT(KeysOf(widened), ElementsAre(-1, 5));

  // Adding a list to itself must stop after the two original entries, although the count grows
  // meanwhile.
  narrow.AddList(narrow);
  EXPECT_THAT(KeysOf(narrow), ElementsAre(-1, -1, 5, 5));
  narrow.AddList(TIntList());
  EXPECT_EQ(narrow.GetCount(), 4);
}

TEST(IntObjList, AssignCopiesDelimiterAndSortedButNotDuplicates) {
  TIntObjList source;
  source.Delimiter = ',';
  source.SetSorted(false);
  source.AddObject(9, Tag(9));
  source.AddObject(4, Tag(4));
  source.SetCapacity(40);
  TIntObjList copy;
  copy.Duplicates = false;
  copy.Add(1);
  copy.Assign(source);
  EXPECT_EQ(copy.Delimiter, ',');
  EXPECT_FALSE(copy.GetSorted());
  EXPECT_FALSE(copy.Duplicates);
  EXPECT_EQ(copy.GetCapacity(), 40);
  EXPECT_THAT(KeysOf(copy), ElementsAre(9, 4));
  copy.Assign(copy);
  EXPECT_THAT(KeysOf(copy), ElementsAre(9, 4));

  TIntList values;
  for (int value : {6, 2}) values.Add(value);
  TInt64ObjList wide;
  wide.Assign(values);
  // Plain integers carry no sort setting, so the still sorted target orders them; the next Assign
  // takes over the unsorted state and with it the order 9, 4.
  EXPECT_THAT(KeysOf(wide), ElementsAre(2, 6));
  wide.Assign(source);
  EXPECT_THAT(KeysOf(wide), ElementsAre(9, 4));
}

TEST(IntObjList, ClearAndShortening) {
  TIntObjList narrow;
  narrow.SetCapacity(10);
  narrow.Clear();
  // Clearing an empty 32-bit list keeps the reserved room, and only a list with entries gives it
  // up. The 64-bit list releases it in both cases.
  EXPECT_EQ(narrow.GetCapacity(), 10);
  narrow.Add(1);
  narrow.Clear();
  EXPECT_EQ(narrow.GetCapacity(), 0);

  TInt64ObjList wide;
  wide.SetCapacity(100);
  wide.Clear();
  EXPECT_EQ(wide.GetCapacity(), 0);
  for (int i = 0; i < 20; ++i) wide.Add(i);
  wide.SetCapacity(100);
  wide.SetCount(20);
  // A negative count is ignored here without an error.
  wide.SetCount(-1);
  EXPECT_EQ(wide.GetCount(), 20);
  wide.SetCount(5);
  EXPECT_EQ(wide.GetCount(), 5);
  // Shortening also gives memory back: the capacity falls from 100 to 9, four above the count.
  EXPECT_EQ(wide.GetCapacity(), 9);
}

TEST(IntObjList, ToStringsAndIndexOfObject) {
  TIntObjList list;
  list.AddObject(-12, Tag(1));
  list.AddObject(30, Tag(2));
  // A null target is accepted and does nothing; an existing one loses its old lines first.
  list.ToStrings(nullptr);
  TKeyTextList strings = {{"old", nullptr}};
  list.ToStrings(&strings);
  EXPECT_THAT(strings, ElementsAre(std::pair<std::string, void*>("-12", Tag(1)),
                                   std::pair<std::string, void*>("30", Tag(2))));
  EXPECT_EQ(list.IndexOfObject(Tag(2)), 1);
  EXPECT_EQ(list.IndexOfObject(Tag(3)), -1);
}

TEST(IntObjList, DiffListsKeysFoundOnlyOnOneSide) {
  TIntObjList a;
  a.SetSorted(false);
  for (int key : {4, 1, 2}) a.AddObject(key, Tag(static_cast<std::uintptr_t>(key)));
  TIntObjList b;
  for (int key : {2, 3}) b.Add(key);
  TIntObjList onlyInA;
  onlyInA.Add(100);
  TIntObjList onlyInB;
  DiffIntObjLists(a, b, onlyInA, onlyInB);
  // The comparison sorts its unsorted input in place, so callers lose the original order.
  EXPECT_THAT(KeysOf(a), ElementsAre(1, 2, 4));
  // The results are added to what the list already held, as the 100 shows.
  EXPECT_THAT(KeysOf(onlyInA), ElementsAre(1, 4, 100));
  EXPECT_EQ(onlyInA.GetObject(1), Tag(4));
  EXPECT_THAT(KeysOf(onlyInB), ElementsAre(3));

  TIntObjList twice;
  twice.Add(2);
  twice.Add(2);
  TIntObjList once;
  once.Add(2);
  TIntObjList left;
  TIntObjList right;
  DiffIntObjLists(twice, once, left, right);
  // Equal keys are paired one to one: the first 2 finds its partner, the second is left over.
  EXPECT_THAT(KeysOf(left), ElementsAre(2));
  EXPECT_EQ(right.GetCount(), 0);
}

}  // namespace
}  // namespace qv
