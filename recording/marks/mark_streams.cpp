/*
 * Turns mark records into tagged items and back. On writing, nested forms such as key lists and
 * broadcasts go to a stream of their own first, because the item header needs their length before
 * their bytes. On reading, ForEachItem cuts the record into bounded payloads and hands each to a
 * switch on its tag, where Take, TakeId, ReadKeyList or ReadCast fills the field. A tag must
 * therefore keep the same number and width in a record's Write and Read function.
 */
#include "recording/marks/mark_streams.h"

#include <sstream>
#include <string>

#include "foundation/listings/tagged_item.h"

namespace qv {
namespace {

// Calls Visit(tag, payload) for every item with a payload; payload holds exactly its bytes.
template <class TVisit>
void ForEachItem(TMemoryStream& Stream, TVisit Visit) {
  while (Stream.Remaining() > 0) {
    TItemHeader header;
    if (!ReadItemHeader(Stream, header)) throw EReadError();
    // Tested before the cast below: a length of -1 would become a huge unsigned number there and
    // raise an error instead of being passed over. The field of such an item keeps its value.
    if (header.length <= 0) continue;
    // An item that claims 12 bytes when 8 are left fails the whole record.
    if (static_cast<std::size_t>(header.length) > Stream.Remaining()) throw EReadError();
    TMemoryStream payload;
    // The copy takes the whole item from Stream, so the next header is found even when Visit reads
    // only part of the payload or ignores its tag.
    payload.CopyFrom(Stream, static_cast<std::size_t>(header.length));
    // Copying leaves the position behind the bytes just written; without the rewind Visit would
    // find nothing to read.
    payload.SetPosition(0);
    Visit(header.tag, payload);
  }
}

template <class T>
void Take(TMemoryStream& Payload, T& Field) {
  ReadItemPayload(Payload, static_cast<std::int32_t>(Payload.Size()), Field);
}

// The 8-byte id items: the low 32 bits are the id.
void TakeId(TMemoryStream& Payload, std::int32_t& Id) {
  // Reads the full width and then narrows: a stored 4294967301 (2^32 + 5) gives the id 5.
  std::int64_t wide = Id;
  Take(Payload, wide);
  Id = static_cast<std::int32_t>(wide);
}

std::string PayloadBytes(TMemoryStream& Payload) { return Payload.ReadString(Payload.Remaining()); }

void WriteBytesItem(TMemoryStream& Stream, std::uint8_t Tag, const std::string& Bytes) {
  WriteItemHeader(Stream, Tag, Bytes.size());
  Stream.Write(Bytes.data(), Bytes.size());
}

// The list writes its own format to a string stream, whose size then becomes the item's length.
template <class TList>
void WriteKeyList(TMemoryStream& Stream, std::uint8_t Tag, const TList& List) {
  std::ostringstream keys;
  List.SaveToStream(keys);
  WriteBytesItem(Stream, Tag, keys.str());
}

// The list parses a copy of this payload alone, so it cannot read on into the items that follow.
template <class TList>
void ReadKeyList(TMemoryStream& Payload, TList& List) {
  std::istringstream keys(PayloadBytes(Payload));
  List.LoadFromStream(keys);
}

// The broadcast's tagged form with its stop, only when that form holds something.
void WriteCast(TMemoryStream& Stream, std::uint8_t Tag, const TTVDat& Cast) {
  TMemoryStream form;
  TTVDat::SaveToStream(&form, &Cast, true);
  // Without an item ReadCast is not called for the record, which then keeps the Cast it was
  // created with.
  if (form.Size() == 0) return;
  WriteItemHeader(Stream, Tag, form.Size());
  Stream.Write(form.Bytes());
}

void ReadCast(TMemoryStream& Payload, std::unique_ptr<TTVDat>& Cast) {
  // Its items must lie within its payload, as those of every other part-read item do.
  TMemoryStream items;
  items.CopyFrom(Payload, Payload.Size());
  items.SetPosition(0);
  // A dry run over a copy: the visitor does nothing, but ForEachItem raises EReadError for a
  // broken length before Cast is touched. The real load then starts again from the beginning of
  // Payload.
  ForEachItem(items, [](std::uint8_t, TMemoryStream&) {});
  Payload.SetPosition(0);
  TTVDat::LoadFromStream(&Payload, static_cast<int>(Payload.Size()), Cast);
}

}  // namespace

void WriteFavorite(TMemoryStream& Stream, const TFav& Fav) {
  WriteItem(Stream, 1, Fav.SearchText);
  WriteItem(Stream, 2, Fav.SearchDescriptions);
  WriteItem(Stream, 3, Fav.ExactTitle);
  WriteItem(Stream, 4, Fav.Remind);
  WriteItem(Stream, 5, Fav.Record);
  WriteItem(Stream, 6, Fav.UseTimeWindow);
  WriteItem(Stream, 7, Fav.WindowFrom);
  WriteItem(Stream, 8, Fav.WindowTo);
  // One item for each mark, holding the FileRef of that moment. The marks must have their final
  // FileRef values before the favourite is written, or the references will not match the heads
  // that WriteReminder and WriteRecording put in the file.
  for (const TRem* rem : Fav.Reminders) WriteItem(Stream, 9, rem->FileRef);
  for (const TRec* rec : Fav.Recordings) WriteItem(Stream, 10, rec->FileRef);
  WriteItem(Stream, 12, Fav.Modified);
  WriteItem(Stream, 13, Fav.LastPlanned);
  WriteItem(Stream, 14, Fav.Id);
  WriteKeyList(Stream, 15, Fav.MatchedCasts);
  // No item stands for no channel list, which ReadFavorite leaves as null.
  if (Fav.Channels) WriteKeyList(Stream, 16, *Fav.Channels);
  WriteItem(Stream, 17, Fav.Name);
}

void WriteReminder(TMemoryStream& Stream, const TRem& Rem) {
  Stream.WriteValue(Rem.FileRef);
  // Widened to 8 bytes, the width TakeId expects; a favourite's Id in item 14 stays an int32.
  WriteItem(Stream, 29, static_cast<std::int64_t>(Rem.Id));
  WriteItem(Stream, 30, Rem.DueTime);
  WriteItem(Stream, 31, Rem.RemindAgain);
  WriteItem(Stream, 32, Rem.FirstAlertGiven);
  WriteItem(Stream, 33, Rem.StartAlertGiven);
  WriteItem(Stream, 34, Rem.Flag4);
  WriteCast(Stream, 35, *Rem.Cast);
}

void WriteRecording(TMemoryStream& Stream, const TRec& Rec) {
  Stream.WriteValue(Rec.FileRef);
  WriteItem(Stream, 59, static_cast<std::int64_t>(Rec.Id));
  WriteItem(Stream, 60, Rec.Name);
  WriteItem(Stream, 61, Rec.Start);
  WriteItem(Stream, 62, Rec.Stop);
  WriteItem(Stream, 65, Rec.FromRecorderItem);
  WriteItem(Stream, 66, Rec.RecorderId);
  WriteItem(Stream, 69, Rec.TaskValue);
  WriteItem(Stream, 71, Rec.Text1);
  WriteItem(Stream, 72, Rec.ExtRecId1);
  WriteItem(Stream, 73, Rec.ExtRecId2);
  WriteItem(Stream, 74, Rec.ExtRecId3);
  WriteItem(Stream, 75, Rec.Attempts);
  WriteItem(Stream, 76, Rec.KeepDays);
  WriteItem(Stream, 77, Rec.QualityLevel);
  WriteItem(Stream, 78, Rec.Value2);
  WriteItem(Stream, 79, Rec.TransferState);
  WriteItem(Stream, 80, Rec.SourceRecordId);
  WriteItem(Stream, 81, Rec.FromSync);
  WriteItem(Stream, 82, Rec.ResultCode);
  WriteItem(Stream, 83, Rec.NextAttempt);
  WriteItem(Stream, 84, Rec.LastAttempt);
  // Written last although its tag is lower; the reader goes by tag, not by position.
  WriteCast(Stream, 63, *Rec.Cast);
}

// Items 9, 10 and 11 add to what Fav already holds, so it should be a new favourite; reading into
// a used one would mix old references and channels with the stored ones.
void ReadFavorite(TMemoryStream& Stream, TFav& Fav) {
  ForEachItem(Stream, [&](std::uint8_t tag, TMemoryStream& payload) {
    switch (tag) {
      case 1: Take(payload, Fav.SearchText); break;
      case 2: Take(payload, Fav.SearchDescriptions); break;
      case 3: Take(payload, Fav.ExactTitle); break;
      case 4: Take(payload, Fav.Remind); break;
      case 5: Take(payload, Fav.Record); break;
      case 6: Take(payload, Fav.UseTimeWindow); break;
      case 7: Take(payload, Fav.WindowFrom); break;
      case 8: Take(payload, Fav.WindowTo); break;
      // Appends a zero and reads into it, so three items 9 give three references in file order.
      case 9: Take(payload, Fav.ReminderRefs.emplace_back(0)); break;
      case 10: Take(payload, Fav.RecordingRefs.emplace_back(0)); break;
      case 11: {
        std::int32_t channel = 0;
        Take(payload, channel);
        // Checked before the list is made: a favourite whose items 11 are all below 1 keeps
        // Channels null and so still covers every channel, rather than getting an empty list.
        if (channel < 1) break;
        if (!Fav.Channels) Fav.Channels = std::make_unique<TIntObjList>();
        Fav.Channels->Add(channel);
        break;
      }
      case 12: Take(payload, Fav.Modified); break;
      case 13: Take(payload, Fav.LastPlanned); break;
      case 14: Take(payload, Fav.Id); break;
      case 15: ReadKeyList(payload, Fav.MatchedCasts); break;
      case 16: {
        auto channels = std::make_unique<TIntObjList>();
        ReadKeyList(payload, *channels);
        // Replaces the channels gathered from any earlier items 11 instead of merging with them.
        // An empty list becomes null, so that "every channel" has a single form after loading.
        Fav.Channels = channels->GetCount() > 0 ? std::move(channels) : nullptr;
        break;
      }
      case 17: Take(payload, Fav.Name); break;
      default: break;
    }
    // Runs after each item, so it works wherever the search text stands. With item 1 first, Name
    // takes the search text for the time being, and item 17 overwrites it if it holds a name.
    if (Fav.Name.empty()) Fav.Name = Fav.SearchText;
  });
}

void ReadReminder(TMemoryStream& Stream, TRem& Rem) {
  // The head has no tag or length and must be taken off first; otherwise a FileRef of 7 would be
  // read as tag 7 with the start of a length.
  Rem.FileRef = Stream.ReadValue<std::uint32_t>();
  ForEachItem(Stream, [&](std::uint8_t tag, TMemoryStream& payload) {
    switch (tag) {
      case 29: TakeId(payload, Rem.Id); break;
      case 30: Take(payload, Rem.DueTime); break;
      case 31: Take(payload, Rem.RemindAgain); break;
      case 32: Take(payload, Rem.FirstAlertGiven); break;
      case 33: Take(payload, Rem.StartAlertGiven); break;
      case 34: Take(payload, Rem.Flag4); break;
      case 35: ReadCast(payload, Rem.Cast); break;
      default: break;
    }
  });
}

void ReadRecording(TMemoryStream& Stream, TRec& Rec) {
  Rec.FileRef = Stream.ReadValue<std::uint32_t>();
  ForEachItem(Stream, [&](std::uint8_t tag, TMemoryStream& payload) {
    switch (tag) {
      case 59: TakeId(payload, Rec.Id); break;
      case 60: Take(payload, Rec.Name); break;
      case 61: Take(payload, Rec.Start); break;
      case 62: Take(payload, Rec.Stop); break;
      case 63: ReadCast(payload, Rec.Cast); break;
      case 65: Take(payload, Rec.FromRecorderItem); break;
      case 66: Take(payload, Rec.RecorderId); break;
      case 69: Take(payload, Rec.TaskValue); break;
      case 71: Take(payload, Rec.Text1); break;
      case 72: Take(payload, Rec.ExtRecId1); break;
      case 73: Take(payload, Rec.ExtRecId2); break;
      case 74: Take(payload, Rec.ExtRecId3); break;
      case 75: Take(payload, Rec.Attempts); break;
      case 76: Take(payload, Rec.KeepDays); break;
      case 77: Take(payload, Rec.QualityLevel); break;
      case 78: Take(payload, Rec.Value2); break;
      case 79: Take(payload, Rec.TransferState); break;
      case 80: Take(payload, Rec.SourceRecordId); break;
      case 81: Take(payload, Rec.FromSync); break;
      case 82: Take(payload, Rec.ResultCode); break;
      case 83: Take(payload, Rec.NextAttempt); break;
      case 84: Take(payload, Rec.LastAttempt); break;
      // Tags 64, 67, 68 and 70 have no case above and end here, their payloads already consumed.
      default: break;
    }
  });
}

}  // namespace qv
