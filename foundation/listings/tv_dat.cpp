/*
 * Turns a broadcast record into a run of tagged items and back, both ways driven by one table that
 * pairs a tag with a member pointer, so saving and loading agree on what each tag means. Saving
 * walks the table and skips members without a value; loading looks up the tag of each item it
 * meets. Around that, records get their memory from one shared pool, are copied field by field,
 * and build the folded text and signature that searches read.
 */
#include "foundation/listings/tv_dat.h"

#include <array>
#include <cmath>
#include <variant>

#include "foundation/base/accent_folding.h"
#include "foundation/base/block_pool.h"
#include "foundation/listings/tagged_item.h"

namespace qv {
namespace {

using TFieldPointer =
    std::variant<std::int64_t TTVDat::*, std::int32_t TTVDat::*, std::uint32_t TTVDat::*, std::uint16_t TTVDat::*,
                 std::uint8_t TTVDat::*, TDateTime TTVDat::*, std::string TTVDat::*,
                 std::unique_ptr<TExtPicture> TTVDat::*>;

// The member's type selects, through std::visit, how WriteItem and ReadItemPayload treat it, so
// changing a type in the record can change its stored form.
struct TStoredField {
  std::uint8_t tag;
  TFieldPointer field;
};

// In the order the writer emits them, which is also ascending tag order.
const TStoredField StoredFields[] = {
    {1, &TTVDat::ChannelId},  {2, &TTVDat::Start},      {3, &TTVDat::Title},          {4, &TTVDat::ShortDescription},
    {5, &TTVDat::LongDescription}, {6, &TTVDat::Text6}, {7, &TTVDat::SvCode},         {9, &TTVDat::Byte9},
    {10, &TTVDat::Int10},     {11, &TTVDat::Stop},      {12, &TTVDat::Byte12},        {14, &TTVDat::Int14},
    {15, &TTVDat::Actors},    {16, &TTVDat::GenreCode}, {17, &TTVDat::Byte17},        {18, &TTVDat::Ratings},
    {19, &TTVDat::Text19},    {20, &TTVDat::Kanum},     {21, &TTVDat::Picture},       {22, &TTVDat::OriginalTitle},
    {23, &TTVDat::Text23},    {24, &TTVDat::Text24},    {25, &TTVDat::Byte25},        {26, &TTVDat::StartUtc},
    {27, &TTVDat::StopUtc},   {28, &TTVDat::Word28},    {29, &TTVDat::CastId},
};

constexpr std::uint8_t ChannelIdTag = 1, StartTag = 2, StopTag = 11;
constexpr double MillisecondsPerDay = 86400000;

// By tag: a week's records hold a few hundred thousand items.
const TStoredField* FindStoredField(std::uint8_t tag) {
  // Built on the first call. With 256 slots, any tag byte is a valid index; tags missing from
  // StoredFields, such as 8 and 13, give null.
  static const auto byTag = [] {
    std::array<const TStoredField*, 256> table{};
    for (const TStoredField& f : StoredFields) table[f.tag] = &f;
    return table;
  }();
  return byTag[tag];
}

// Never destroyed: records may still be freed while the program ends.
TBlockPool& RecordPool() {
  static auto* pool = new TBlockPool(sizeof(TTVDat), alignof(TTVDat));
  return *pool;
}

// ChannelId is written even when it is 0. The withStop switch governs Stop alone: StopUtc takes
// the default branch and is written whenever it has a value.
bool IsWritten(const TTVDat& dat, const TStoredField& f, bool withStop) {
  switch (f.tag) {
    case ChannelIdTag: return true;
    case StartTag: return dat.Start > 0;
    case StopTag: return withStop && dat.Stop != 0;
    default: return std::visit([&](auto member) { return HasValue(dat.*member); }, f.field);
  }
}

}  // namespace

// The size can be ignored because the class is final: a single new asks for exactly
// sizeof(TTVDat), the block size of the pool.
void* TTVDat::operator new(std::size_t, std::align_val_t) { return RecordPool().Allocate(); }

void TTVDat::operator delete(void* dat, std::align_val_t) noexcept { RecordPool().Free(dat); }

// Works from its own list of members, not from StoredFields, so a new field needs a line here as
// well as a table entry. The self check also keeps a record from losing its search text below.
void TTVDat::Assign(const TTVDat* source) {
  if (!source || source == this) return;
  CastId = source->CastId;
  Int10 = source->Int10;
  Int14 = source->Int14;
  ChannelId = source->ChannelId;
  Kanum = source->Kanum;
  Start = source->Start;
  Stop = source->Stop;
  StartUtc = source->StartUtc;
  StopUtc = source->StopUtc;
  Title = source->Title;
  OriginalTitle = source->OriginalTitle;
  ShortDescription = source->ShortDescription;
  LongDescription = source->LongDescription;
  Actors = source->Actors;
  Text19 = source->Text19;
  Word28 = source->Word28;
  Text6 = source->Text6;
  SvCode = source->SvCode;
  Byte12 = source->Byte12;
  Text23 = source->Text23;
  GenreCode = source->GenreCode;
  Byte17 = source->Byte17;
  Ratings = source->Ratings;
  CopyPicture(source->Picture, Picture);
  Byte9 = source->Byte9;
  Marked = source->Marked;
  Text24 = source->Text24;
  TransientText = source->TransientText;
  // The source's view may point into the source's own string, which can go before this copy does,
  // so it is not taken over. The signature is reset with it, as one describes the other.
  SearchText = {};
  SearchSignature = TTrigramSignature::Unknown();
  ownSearchText_.clear();
  Byte25 = source->Byte25;
}

TDateTime TTVDat::GetEndTime() const { return Stop > 0 ? Stop : Start + 1.0 / 24; }

int TTVDat::GetDurationMinutes() const {
  // As a time of day is decoded: the sign and whole days dropped, milliseconds rounded.
  const double days = std::fabs(GetEndTime() - Start);
  // Converting a NaN or infinity to int would be undefined.
  if (!std::isfinite(days)) return 0;
  const double milliseconds = std::round(std::fmod(days, 1.0) * MillisecondsPerDay);
  // Rounding can reach a full day, which the second fmod turns into 0 instead of 1440. Otherwise a
  // difference of 1.0625 days leaves 0.0625, that is 5400000 ms or 90 minutes.
  return static_cast<int>(std::fmod(milliseconds, MillisecondsPerDay) / 60000);
}

std::size_t TTVDat::GetMemorySize() const {
  return sizeof(TTVDat) + Title.size() + OriginalTitle.size() + ShortDescription.size() + LongDescription.size() +
         Actors.size() + Text19.size() + Text6.size() + SvCode.size() + Text23.size() + Text24.size() +
         TransientText.size() + SearchText.size();
}

void TTVDat::MakeSearchText() {
  ownSearchText_.clear();
  ownSearchText_.reserve(GetSearchTextLength());
  AppendSearchText(ownSearchText_);
  UpperCaseAccentedInPlace(ownSearchText_);
  // The view is taken only once the string is complete and folded, since changing the string could
  // move its bytes. After an edit to one of the joined texts, call this again.
  SearchText = ownSearchText_;
  SearchSignature = TTrigramSignature(SearchText);
}

// The title has to come first: the search in TVD cuts the folded text at Title.size() to tell
// titles from descriptions, which also relies on folding keeping the title's byte length.
void TTVDat::AppendSearchText(std::string& Text) const {
  Text.append(Title).append(1, ' ').append(ShortDescription).append(1, ' ').append(Actors).append(1, ' ');
  Text.append(LongDescription);
}

std::size_t TTVDat::GetSearchTextLength() const {
  // The 3 counts the blanks AppendSearchText puts between the four texts; a title of 4 bytes with
  // the rest empty gives 7.
  return Title.size() + ShortDescription.size() + Actors.size() + LongDescription.size() + 3;
}

int TTVDat::SaveToStream(TMemoryStream* stream, const TTVDat* dat, bool withStop) {
  if (!stream || !dat) return 0;
  const std::size_t before = stream->Position();
  for (const TStoredField& f : StoredFields)
    if (IsWritten(*dat, f, withStop)) std::visit([&](auto member) { WriteItem(*stream, f.tag, dat->*member); }, f.field);
  return static_cast<int>(stream->Position() - before);
}

void TTVDat::LoadFromStream(TMemoryStream* stream, int size, std::unique_ptr<TTVDat>& dat) {
  if (!stream) return;
  if (!dat) dat = std::make_unique<TTVDat>();
  std::int64_t consumed = 0;
  TItemHeader item;
  // A negative length would never bring the count closer to size.
  while (consumed < size && ReadItemHeader(*stream, item) && item.length >= 0) {
    // An empty item has no payload, so its field keeps the value it had.
    if (item.length > 0) {
      if (const TStoredField* f = FindStoredField(item.tag))
        std::visit([&](auto member) { ReadItemPayload(*stream, item.length, dat.get()->*member); }, f->field);
      else
        stream->Seek(item.length);
    }
    // The header counts towards size too. The sum is kept in 64 bits so that a huge length cannot
    // overflow it.
    consumed += static_cast<std::int64_t>(item.length) + static_cast<std::int64_t>(ItemHeaderSize);
  }
}

}  // namespace qv
