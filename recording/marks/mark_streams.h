#pragma once
// The stored forms of the three mark records: the payloads of the blocks of remarks.dat.
//
// A reminder or recording begins with its 4-byte FileRef, a favourite has no head. Then items
// follow: tag (1 byte), length (int32), payload; numbers little-endian, dates the 8 bytes of
// the double, texts Windows-1252 without terminator. A reader takes at most a field's width of
// a payload (the ids 29 and 59 are 8 bytes wide, of which the low 32 bits count), passes over
// unknown tags and items of length 0 or less, and raises EReadError when an item or the head
// runs past the record's end, so that a damaged file fails to load instead of loading in part.
//
// A favourite's items 9 and 10 carry the FileRef of each of its reminders and recordings:
// WriteFavorite writes the FileRef the marks have now, ReadFavorite collects the values in
// ReminderRefs and RecordingRefs for the store to relink once the whole file is read.
#include "foundation/base/memory_stream.h"
#include "recording/marks/fav.h"
#include "recording/marks/rec.h"
#include "recording/marks/rem.h"

namespace qv {

// Append the record's stored form at the stream's position.
void WriteFavorite(TMemoryStream& Stream, const TFav& Fav);
void WriteReminder(TMemoryStream& Stream, const TRem& Rem);
void WriteRecording(TMemoryStream& Stream, const TRec& Rec);

// Read one record from all the bytes the stream has left into the given one; fields without
// an item keep their values.
void ReadFavorite(TMemoryStream& Stream, TFav& Fav);
void ReadReminder(TMemoryStream& Stream, TRem& Rem);
void ReadRecording(TMemoryStream& Stream, TRec& Rec);

}  // namespace qv
