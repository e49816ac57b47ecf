/*
 * Decodes a channel record by looking up each item's tag in a table of member pointers and reading
 * the payload into the member found. The pointer's type, held in a variant, selects the
 * ReadItemPayload overload, so the loop needs no case per field. Fields whose tag does not occur
 * in the record keep the value they had before the call.
 */
#include "foundation/listings/channel_record.h"

#include <algorithm>
#include <variant>

#include "foundation/listings/tagged_item.h"

namespace qv {
namespace {

using TFieldPointer =
    std::variant<std::int32_t TChannel::*, std::int16_t TChannel::*, std::uint16_t TChannel::*, std::uint8_t TChannel::*,
                 double TChannel::*, std::string TChannel::*, std::unique_ptr<TExtPicture> TChannel::*>;

struct TStoredField {
  std::uint8_t tag;
  TFieldPointer field;
};

// The search is linear and takes the first match, so rows may stand in any order but a tag must
// occur once. A member of a type not yet in TFieldPointer has to be added there first.
const TStoredField StoredFields[] = {
    {30, &TChannel::ID},            {31, &TChannel::ChannelWord31}, {32, &TChannel::NameShort},
    {33, &TChannel::NameLong},      {34, &TChannel::Address},       {35, &TChannel::Logo2},
    {37, &TChannel::ChannelWord37}, {39, &TChannel::Kanum},         {41, &TChannel::ChannelWord41},
    {42, &TChannel::WebLink},       {43, &TChannel::EMail},         {44, &TChannel::ChannelText44},
    {45, &TChannel::ChannelByte45}, {46, &TChannel::ChannelWord46}, {47, &TChannel::ChannelDouble47},
    {48, &TChannel::Country},       {50, &TChannel::ChannelDouble50}, {51, &TChannel::LanguageID},
    {52, &TChannel::Charakter},     {53, &TChannel::ChannelText53}, {54, &TChannel::ChannelInt54},
    {55, &TChannel::ChannelFlag55}, {56, &TChannel::ChannelText56}, {57, &TChannel::ChannelFlag57},
    {58, &TChannel::FileGrpID},     {59, &TChannel::DataRights},    {60, &TChannel::ChannelFlag60},
    {61, &TChannel::ChannelFlag61}, {62, &TChannel::ChannelText62}, {63, &TChannel::Logo3},
    {64, &TChannel::ImpIdent},      {65, &TChannel::ImpIdent2},     {66, &TChannel::ChannelText66},
    {67, &TChannel::Provider},      {68, &TChannel::PreferredName}, {69, &TChannel::TimeShift},
    {70, &TChannel::SortID},        {71, &TChannel::ChannelFlag71}, {72, &TChannel::ChannelFlag72},
    {73, &TChannel::ChannelInt73},  {74, &TChannel::WikiLink},
};

}  // namespace

void ReadChannelRecord(TMemoryStream& record, TChannel& channel) {
  TItemHeader item;
  while (ReadItemHeader(record, item)) {
    // An item without payload leaves its field as it is, so an empty text item does not clear a
    // text.
    if (item.length <= 0) continue;
    // The check above makes the cast to an unsigned type keep the value. A length of 100 with 12
    // bytes remaining becomes 12.
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(item.length), record.Remaining()));
    const auto* f = std::find_if(std::begin(StoredFields), std::end(StoredFields),
                                 [&](const TStoredField& s) { return s.tag == item.tag; });
    // Either branch has to leave the stream at the end of the payload, because the next header is
    // read from there. Tag 36, for example, has no row and is skipped.
    if (f == std::end(StoredFields))
      record.Seek(length);
    else
      std::visit([&](auto member) { ReadItemPayload(record, length, channel.*member); }, f->field);
  }
}

}  // namespace qv
