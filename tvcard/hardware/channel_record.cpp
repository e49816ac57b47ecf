/*
 * Builds a ChannelRecord from the driver's raw entry: numbers are taken over as read, while both
 * texts pass through the code page to be cut there.
 */
#include "tvcard/hardware/channel_record.h"

#include "platform/core/text.h"

namespace qv {
namespace {

// The text as the code page holds it, cut to the field's byte limit.
std::string CodePageField(TRawChannelEntry entry, std::size_t offset, std::size_t bytes,
                          std::size_t limit) {
  std::string codePage = Utf8ToWin1252(RawEntryText(entry, offset, bytes));
  // In Windows-1252 a character is one byte, so the limit counts characters and the cut cannot
  // split a UTF-8 sequence. A name field of 64 units without a terminator keeps 63.
  if (codePage.size() > limit) codePage.resize(limit);
  return Win1252ToUtf8(codePage);
}

}  // namespace

ChannelRecord ChannelRecordFromEntry(TRawChannelEntry entry) {
  using namespace raw_entry;
  ChannelRecord record;
  record.Id = RawEntryInt(entry, IdOffset);
  record.Name = CodePageField(entry, NameOffset, NameBytes, ChannelNameLimit);
  record.NetworkId = RawEntryInt(entry, NetworkIdOffset);
  record.TransportStreamId = RawEntryInt(entry, TransportStreamIdOffset);
  record.ServiceId = RawEntryInt(entry, ServiceIdOffset);
  record.Cni = RawEntryInt(entry, CniOffset);
  record.EpgTranslationName =
      CodePageField(entry, EpgNameOffset, EpgNameBytes, EpgTranslationNameLimit);
  return record;
}

}  // namespace qv
