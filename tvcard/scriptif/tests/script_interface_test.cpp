/*
 * Tests the script interface object in process against the fake driver, without COM activation.
 * The tests typically make an object with NewScriptInterface, initialise it for a hardware family,
 * then check the values it hands out and the driver calls recorded by name. Objects of one family
 * share a connection, so some tests act through one object and look through another. A request the
 * object cannot serve comes back as S_OK with a false, zero or null result, so many out parameters
 * start from a value the call has to overwrite.
 */
#include "tvcard/scriptif/script_interface.h"

#include <gmock/gmock.h>

#include "platform/core/text.h"
#include "tvcard/scriptif/channel_information.h"
#include "tvcard/scriptif/teletext_page.h"
#include "tvcard/scriptif/tests/script_interface_fixture.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Calls the creating function directly, so no registration is needed. The returned pointer holds
// the reference, and dropping it counts as releasing the object, which the lifetime test relies
// on.
TComPtr<IScriptInterface> NewScriptInterface() {
  TComPtr<IScriptInterface> object;
  EXPECT_EQ(CreateScriptInterface(IScriptInterface::iid, object.PutVoid()), S_OK);
  return object;
}

// A refusal is S_OK with a false result, so the HRESULT is expected to be S_OK either way. The
// flag starts at 1, which is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0); a call that leaves
// it alone therefore does not count as success.
bool Initialize(IScriptInterface& object, HardwareType type) {
  VARIANT_BOOL done = 1;
  EXPECT_EQ(object.Initialize(type, &done), S_OK);
  return done == VARIANT_TRUE;
}

// Works as Initialize does above: S_OK is expected even when the switch is refused, and the result
// tells the two apart.
bool SetChannel(IScriptInterface& object, LONG channel) {
  VARIANT_BOOL done = 1;
  EXPECT_EQ(object.SetChannel(channel, &done), S_OK);
  return done == VARIANT_TRUE;
}

// Takes over the string and frees it, so a BSTR may be passed here once and must not be used or
// freed afterwards.
std::string Text(BSTR text) { return TBStr::Attach(text).Utf8(); }

// Starts from -1 so that a call that writes nothing cannot pass for an empty list.
template <class TCollection>
LONG CountOf(TCollection& list) {
  LONG count = -1;
  EXPECT_EQ(list.get_Count(&count), S_OK);
  return count;
}

// The item type comes from the collection's own TItem, so one helper serves channels, video
// sources and teletext cells. The returned pointer owns the reference get_Item gave out.
template <class TCollection>
auto ItemOf(TCollection& list, LONG index) {
  TComPtr<typename TCollection::TItem> item;
  EXPECT_EQ(list.get_Item(index, item.Put()), S_OK);
  return item;
}

TEST_F(ScriptInterfaceTest, AcceptsOnlyTheFourFamiliesAndOnlyOnce) {
  // The cast lets the test pass numbers as a script could. The value 2 is refused although it lies
  // between 0 and 6, so a plain range check would not do.
  for (const LONG refused : {2, 0, 6, -1}) {
    const auto object = NewScriptInterface();
    EXPECT_FALSE(Initialize(*object.Get(), static_cast<HardwareType>(refused))) << refused;
    // Starting at -1 shows that the 0 was written by the call and not left over.
    LONG channel = -1;
    EXPECT_EQ(object->GetChannel(&channel), S_OK);
    EXPECT_EQ(channel, 0) << "not initialised";
  }
  // The refusal has to come before the driver is touched, so no open is recorded for the four bad
  // values.
  EXPECT_THAT(CallsNamed("Hardware.OpenOwner"), IsEmpty());
  const auto object = NewScriptInterface();
  EXPECT_TRUE(Initialize(*object.Get(), HardwareType::htVexaPci));
  // A second Initialize is refused for the same family and for another one, and neither attempt
  // opens anything: the count stays at 1.
  EXPECT_FALSE(Initialize(*object.Get(), HardwareType::htVexaPci));
  EXPECT_FALSE(Initialize(*object.Get(), HardwareType::htVexaSat));
  EXPECT_THAT(CallsNamed("Hardware.OpenOwner"), SizeIs(1));
}

TEST_F(ScriptInterfaceTest, FailedOpenLeavesNothingBehind) {
  // Both ways of opening are made to fail, so that neither can stand in for the other.
  Fail("Hardware.OpenOwner");
  Fail("Hardware.OpenClient");
  const auto object = NewScriptInterface();
  EXPECT_FALSE(Initialize(*object.Get(), HardwareType::htVexaDeluxeUsb));
  {
    // The fake driver's script is shared state guarded by its mutex, so changes to it are made
    // under the lock.
    std::lock_guard lock(script_.mutex);
    script_.failures.clear();
  }
  // The same object is used again: a failed open must not count as the one Initialize an object
  // accepts.
  EXPECT_TRUE(Initialize(*object.Get(), HardwareType::htVexaDeluxeUsb)) << "opened anew";
}

TEST_F(ScriptInterfaceTest, ObjectsOfOneTypeShareTheConnection) {
  const auto first = NewScriptInterface();
  const auto second = NewScriptInterface();
  ASSERT_TRUE(Initialize(*first.Get(), HardwareType::htVexaPci));
  ASSERT_TRUE(Initialize(*second.Get(), HardwareType::htVexaPci));
  // Two objects were initialised but the driver was opened once, as the second joined the first
  // one's connection.
  EXPECT_THAT(CallsNamed("Hardware.OpenOwner"), SizeIs(1));
  EXPECT_TRUE(SetChannel(*second.Get(), 12));
  // Set through one object and read through the other, so the 12 can only have come by way of what
  // they share.
  LONG channel = 0;
  first->GetChannel(&channel);
  EXPECT_EQ(channel, 12);

  // Cleanup closes the connection itself and not just this object's hold on it, so the other
  // object loses it as well.
  EXPECT_EQ(first->Cleanup(), S_OK);
  EXPECT_FALSE(SetChannel(*second.Get(), 11)) << "the shared connection is closed";
  EXPECT_FALSE(SetChannel(*first.Get(), 11)) << "not initialised";
  BSTR text = nullptr;
  // Reading from a closed connection is not an error for the caller: the result is S_OK with a
  // null string.
  EXPECT_EQ(second->GetTeleTextPageAsString(11, 0x100, 0, &text), S_OK);
  EXPECT_EQ(text, nullptr);

  // Initialised again, the object opens the family anew, for both.
  ASSERT_TRUE(Initialize(*first.Get(), HardwareType::htVexaPci));
  EXPECT_THAT(CallsNamed("Hardware.OpenOwner"), SizeIs(2));
  // The second object was not initialised again. It kept its link to the family and works as soon
  // as the first has reopened it.
  EXPECT_TRUE(SetChannel(*second.Get(), 11));
}

TEST_F(ScriptInterfaceTest, FailedReopenKeepsTheFamilyOfTheOtherObjects) {
  const auto first = NewScriptInterface();
  const auto second = NewScriptInterface();
  ASSERT_TRUE(Initialize(*first.Get(), HardwareType::htVexaPci));
  ASSERT_TRUE(Initialize(*second.Get(), HardwareType::htVexaPci));
  first->Cleanup();
  Fail("Hardware.OpenOwner");
  Fail("Hardware.OpenClient");
  // The reopening fails here, yet the second object must stay tied to the family. If the failure
  // dropped the family, the later successful Initialize would open a new one that the second
  // object knows nothing of.
  EXPECT_FALSE(Initialize(*first.Get(), HardwareType::htVexaPci));
  EXPECT_FALSE(SetChannel(*second.Get(), 12));
  {
    std::lock_guard lock(script_.mutex);
    script_.failures.clear();
  }
  EXPECT_TRUE(Initialize(*first.Get(), HardwareType::htVexaPci));
  EXPECT_TRUE(SetChannel(*second.Get(), 12));
}

TEST_F(ScriptInterfaceTest, TheLastObjectClosesTheFamilies) {
  // Only the first object is initialised. The second still keeps the family open, so what counts
  // is the number of living objects and not which of them asked for the hardware.
  auto first = NewScriptInterface();
  auto second = NewScriptInterface();
  ASSERT_TRUE(Initialize(*first.Get(), HardwareType::htVexaPci));
  first.Reset();
  EXPECT_THAT(CallsNamed("Hardware.Close"), IsEmpty()) << "one object is left";
  second.Reset();
  EXPECT_THAT(CallsNamed("Hardware.Close"), SizeIs(1));
  const auto third = NewScriptInterface();
  ASSERT_TRUE(Initialize(*third.Get(), HardwareType::htVexaPci));
  // The count covers the whole test: one open for the first object and one for the third.
  EXPECT_THAT(CallsNamed("Hardware.OpenOwner"), SizeIs(2)) << "a family of its own";
}

TEST_F(ScriptInterfaceTest, NothingBeforeInitialize) {
  const auto object = NewScriptInterface();
  VARIANT_BOOL done = 1;
  EXPECT_EQ(object->SetVideoSource(1, &done), S_OK);
  EXPECT_EQ(done, VARIANT_FALSE);
  LONG source = -1;
  EXPECT_EQ(object->GetVideoSource(&source), S_OK);
  EXPECT_EQ(source, 0);
  // A pointer value that is never followed; it only shows that the call writes null over it.
  ChannelInformations* channels = reinterpret_cast<ChannelInformations*>(1);
  EXPECT_EQ(object->GetChannelInformationList(&channels), S_OK);
  EXPECT_EQ(channels, nullptr);
  TeleTextPage* page = reinterpret_cast<TeleTextPage*>(1);
  EXPECT_EQ(object->GetTeleTextPage(11, 0x100, 0, &page), S_OK);
  EXPECT_EQ(page, nullptr);
  // Cleanup is allowed on an object that was never initialised.
  EXPECT_EQ(object->Cleanup(), S_OK);
  EXPECT_THAT(CallsNamed("TeleText.ReadPage"), IsEmpty());
}

TEST_F(ScriptInterfaceTest, ListsTheChannels) {
  const auto object = NewScriptInterface();
  ASSERT_TRUE(Initialize(*object.Get(), HardwareType::htVexaPci));
  TComPtr<ChannelInformations> channels;
  ASSERT_EQ(object->GetChannelInformationList(channels.Put()), S_OK);
  ASSERT_TRUE(channels);
  ASSERT_EQ(CountOf(*channels.Get()), 2);
  const auto first = ItemOf(*channels.Get(), 0);
  BSTR name = nullptr;
  // The raw BSTR can be used for several calls because Text frees each string before the next one
  // is fetched.
  first->get_Name(&name);
  EXPECT_EQ(Text(name), "Das Erste");
  LONG value = 0;
  first->get_Cni(&value);
  EXPECT_EQ(value, 0x1DC1);
  VARIANT_BOOL flag = 1;
  first->get_IsScrambled(&flag);
  EXPECT_EQ(flag, VARIANT_FALSE);
  // The flag holds VARIANT_FALSE from the call before, so a true value here must have been
  // written.
  first->get_HasTeleText(&flag);
  EXPECT_EQ(flag, VARIANT_TRUE);
  const auto second = ItemOf(*channels.Get(), 1);
  second->get_Id(&value);
  EXPECT_EQ(value, 12);
  second->get_EpgTranslationName(&name);
  EXPECT_EQ(Text(name), "ZDF");

  ChannelInformation* outside = reinterpret_cast<ChannelInformation*>(1);
  // With two channels the valid indexes are 0 and 1, so 2 is the first one outside. The failing
  // call still has to clear its out parameter.
  EXPECT_EQ(channels->get_Item(2, &outside), E_INVALIDARG);
  EXPECT_EQ(outside, nullptr);
  EXPECT_EQ(channels->get_Item(-1, &outside), E_INVALIDARG);
  EXPECT_EQ(channels->get_Count(nullptr), E_POINTER);
  EXPECT_EQ(channels->get__NewEnum(nullptr), E_POINTER);
}

TEST_F(ScriptInterfaceTest, EnumeratesElementsAndKeepsTheCollectionAlive) {
  const auto object = NewScriptInterface();
  ASSERT_TRUE(Initialize(*object.Get(), HardwareType::htVexaPci));
  // Declared outside the block so that it outlives the collection pointer and the IUnknown. After
  // the closing brace the enumerator is what keeps the elements reachable.
  TComPtr<IEnumVARIANT> enumerator;
  {
    TComPtr<ChannelInformations> channels;
    object->GetChannelInformationList(channels.Put());
    ASSERT_TRUE(channels);
    TComPtr<IUnknown> unknown;
    ASSERT_EQ(channels->get__NewEnum(unknown.Put()), S_OK);
    enumerator = unknown.As<IEnumVARIANT>();
  }
  ASSERT_TRUE(enumerator);
  TVariant values[3];
  ULONG fetched = 0;
  // Three are asked for and two exist, so Next hands over two and reports the shortfall with
  // S_FALSE.
  EXPECT_EQ(enumerator->Next(3, values, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(values[0].vt, VT_DISPATCH);
  const auto second = QueryAs<ChannelInformation>(values[1].pdispVal);
  ASSERT_TRUE(second);
  LONG id = 0;
  second->get_Id(&id);
  EXPECT_EQ(id, 12);
}

TEST_F(ScriptInterfaceTest, EmptyChannelListIsNull) {
  {
    std::lock_guard lock(script_.mutex);
    script_.channels.clear();
  }
  const auto object = NewScriptInterface();
  ASSERT_TRUE(Initialize(*object.Get(), HardwareType::htVexaPci));
  // With no channels the caller gets a null list and not a collection with a count of 0, so a
  // caller has to check for null before asking for the count.
  ChannelInformations* channels = reinterpret_cast<ChannelInformations*>(1);
  EXPECT_EQ(object->GetChannelInformationList(&channels), S_OK);
  EXPECT_EQ(channels, nullptr);
}

TEST_F(ScriptInterfaceTest, ListsTheConnectableVideoSourcesByName) {
  const auto object = NewScriptInterface();
  ASSERT_TRUE(Initialize(*object.Get(), HardwareType::htVexaPci));
  TComPtr<VideoSourceInformations> sources;
  ASSERT_EQ(object->GetVideoSourceInformationList(sources.Put()), S_OK);
  ASSERT_TRUE(sources);
  std::vector<std::string> names;
  for (LONG i = 0; i < CountOf(*sources.Get()); ++i) {
    BSTR name = nullptr;
    ItemOf(*sources.Get(), i)->get_Name(&name);
    names.push_back(Text(name));
  }
  // SVideo is listed twice, so a name does not identify a source.
  EXPECT_THAT(names, ElementsAre("Tuner", "Composite", "SVideo", "SVideo"));
  VARIANT_BOOL done = 0;
  object->SetVideoSource(Composite, &done);
  EXPECT_EQ(done, VARIANT_TRUE);
  LONG current = 0;
  object->GetVideoSource(&current);
  EXPECT_EQ(current, Composite);
}

// The named types run from 1 to 15. The numbers just outside, 0 and 16, and one far off all give
// Unknown and not a null pointer.
TEST(VideoSourceNameTest, NamesOfTheConnectorTypes) {
  EXPECT_STREQ(VideoSourceName(1), "Tuner");
  EXPECT_STREQ(VideoSourceName(10), "1394");
  EXPECT_STREQ(VideoSourceName(15), "Black");
  EXPECT_STREQ(VideoSourceName(16), "Unknown");
  EXPECT_STREQ(VideoSourceName(0), "Unknown");
  EXPECT_STREQ(VideoSourceName(0x1000), "Unknown");
}

TEST_F(ScriptInterfaceTest, ReadsAGermanPageAsText) {
  const auto object = NewScriptInterface();
  ASSERT_TRUE(Initialize(*object.Get(), HardwareType::htVexaPci));
  BSTR text = nullptr;
  ASSERT_EQ(object->GetTeleTextPageAsString(11, 0x100, 0, &text), S_OK);
  ASSERT_NE(text, nullptr);
  // The expected text is in Windows-1252, as in \xC4 for the planted bracket, while Text gives
  // UTF-8, so it is converted before comparing.
  EXPECT_EQ(Text(text), Win1252ToUtf8(ExpectedPageText()));
  BSTR missing = nullptr;
  // Page 0x101 was not planted. A missing page is S_OK with a null string.
  EXPECT_EQ(object->GetTeleTextPageAsString(11, 0x101, 0, &missing), S_OK);
  EXPECT_EQ(missing, nullptr);
}

TEST_F(ScriptInterfaceTest, PageNumberThatIsNotBcdIsReadOnlyAsObject) {
  {
    std::lock_guard lock(script_.mutex);
    // The middle digit of 0x1A0 is A, which no decimal page number contains. Just two bytes of
    // text are planted, enough to tell raw bytes from decoded ones.
    script_.teleText[{11, 0x1A0, 0}] = {{0x1A0}, {0x01, 'x'}};
  }
  const auto object = NewScriptInterface();
  ASSERT_TRUE(Initialize(*object.Get(), HardwareType::htVexaPci));
  BSTR text = nullptr;
  EXPECT_EQ(object->GetTeleTextPageAsString(11, 0x1A0, 0, &text), S_OK);
  EXPECT_EQ(text, nullptr);
  // The text call gives up on the number itself, before asking the driver. The object call below
  // does read the page.
  EXPECT_THAT(CallsNamed("TeleText.ReadPage"), IsEmpty());
  TComPtr<TeleTextPage> page;
  ASSERT_EQ(object->GetTeleTextPage(11, 0x1A0, 0, page.Put()), S_OK);
  ASSERT_TRUE(page);
  TComPtr<TeleTextDatas> datas;
  page->get_Datas(datas.Put());
  unsigned char code = 0;
  ItemOf(*datas.Get(), 0)->get_CharCode(&code);
  EXPECT_EQ(code, 0x01) << "the raw byte";
}

TEST_F(ScriptInterfaceTest, ReadsAPageObject) {
  const auto object = NewScriptInterface();
  ASSERT_TRUE(Initialize(*object.Get(), HardwareType::htVexaPci));
  TComPtr<TeleTextPage> page;
  ASSERT_EQ(object->GetTeleTextPage(11, 0x100, 0, page.Put()), S_OK);
  ASSERT_TRUE(page);
  LONG number = 0;
  page->get_Number(&number);
  // The numbers are those planted by the fixture: page 0x100, sub-page 1 of 2, and national option
  // 1, which gives German.
  EXPECT_EQ(number, 0x100);
  page->get_SubNumber(&number);
  EXPECT_EQ(number, 1);
  page->get_MaxSubNumber(&number);
  EXPECT_EQ(number, 2);
  TeleTextLanguage language = tlReserved;
  page->get_Language(&language);
  EXPECT_EQ(language, tlGerman);
  TComPtr<TeleTextDatas> datas;
  ASSERT_EQ(page->get_Datas(datas.Put()), S_OK);
  ASSERT_EQ(CountOf(*datas.Get()), 960);
  unsigned char code = 0;
  // Cells are counted row by row, 40 to a row. In row 1 the colour code takes column 0,
  // "Nachrichten: " columns 1 to 13, and the bracket column 14, so its index is 54.
  ItemOf(*datas.Get(), 40 + 14)->get_CharCode(&code);
  EXPECT_EQ(code, '[') << "no national characters in the object";
  // Row 2 starts with the code 0x11, which turns on red mosaics for the cells after it. Index 81
  // is the A in column 1.
  const auto mosaic = ItemOf(*datas.Get(), 80 + 1);
  VARIANT_BOOL flag = 0;
  mosaic->get_Mosaic(&flag);
  EXPECT_EQ(flag, VARIANT_TRUE);
  LONG colour = 0;
  mosaic->get_TextColor(&colour);
  EXPECT_EQ(colour, 0xFF0000);
  // Fill is not part of the scripting interface, hence the cast to the class. It must refuse here
  // because the page already has its cells.
  EXPECT_FALSE(static_cast<CTtPage*>(page.Get())->Fill(TeleTextRawPage{})) << "filled once";
}

TEST_F(ScriptInterfaceTest, AnswersForItsInterfaces) {
  const auto object = NewScriptInterface();
  const auto errors = object.As<ISupportErrorInfo>();
  ASSERT_TRUE(errors);
  // The object promises error information for its own interface and answers S_FALSE, not an error,
  // for others such as IDispatch.
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IScriptInterface::iid), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
  EXPECT_TRUE(object.As<IDispatch>());
}

}  // namespace
}  // namespace qv
