#pragma once
// The record of one broadcast and its tagged binary form, the payload of a broadcast item in
// the day files and of the broadcast copy in each reminder and recording.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "foundation/graphics/ext_picture.h"
#include "foundation/base/memory_stream.h"
#include "foundation/base/trigram_signature.h"

namespace qv {

// Days since 30 December 1899, the fraction being the time of day.
using TDateTime = double;

// Records begin on a cache line, so that a search that passes over one reads that line alone:
// the signature and the start. The search text and the numbers that sorting and the look-ups
// compare follow in the second.
class alignas(64) TTVDat final {
public:
  // Not stored: the three-byte sequences of SearchText, made with it; lets a search pass over
  // the records whose text cannot hold its words without reading the text. Unknown (ruling
  // out nothing) while there is no search text.
  TTrigramSignature SearchSignature = TTrigramSignature::Unknown();
  // Stored fields with their item tags; texts are UTF-8 here and Windows-1252 when stored.
  TDateTime Start = 0;             // 2; local time
  // Not stored: Title, ShortDescription, Actors and LongDescription joined by blanks and folded
  // with UpperCaseAccented, as a search that ignores the case reads them; made once when a
  // day file is read, empty when not made. A view of the record's own text (MakeSearchText) or
  // of the block that the records of one file share and that lives as long as they do.
  std::string_view SearchText;
  std::int64_t CastId = 0;         // 29; 0 = none given
  std::int32_t Int10 = 0;          // 10
  std::int32_t Int14 = 0;          // 14
  std::int32_t ChannelId = 0;      // 1; the program's channel number
  std::int32_t Kanum = 0;          // 20; the second channel numbering, 0 = not given
  TDateTime Stop = 0;              // 11; local time, 0 = unknown
  TDateTime StartUtc = 0;          // 26; 0 = not given
  TDateTime StopUtc = 0;           // 27; 0 = not given
  std::string Title;               // 3
  std::string OriginalTitle;       // 22
  std::string ShortDescription;    // 4
  std::string LongDescription;     // 5
  std::string Actors;              // 15
  std::string Text19;              // 19; replaces LongDescription when the day file fills it
  std::uint16_t Word28 = 0;        // 28
  std::string Text6;               // 6; information line below the age line
  std::string SvCode;              // 7; code text handed to recorders as "sv"
  std::uint8_t Byte12 = 0;         // 12; recommended minimum age, 0 = none
  std::string Text23;              // 23
  std::uint16_t GenreCode = 0;     // 16; main genre = code div 100 * 100
  std::uint8_t Byte17 = 0;         // 17; highlight flag
  std::uint32_t Ratings = 0;       // 18; eight 3-bit ratings, rating 1 in bits 21-23 down to rating 8 in bits 0-2
  std::unique_ptr<TExtPicture> Picture;  // 21
  std::uint8_t Byte9 = 0;          // 9; attribute bits: 1 HDTV, 2 TextSzn badge, 4 Dolby, 8 two-channel,
                                   //    16 stereo, 32 subtitles, 64 live, 128 black and white
  std::uint8_t Marked = 0;         // not stored; marked for print and export
  std::string Text24;              // 24
  std::string TransientText;       // not stored; kept with the broadcast in memory only
  std::uint8_t Byte25 = 0;         // 25

  TTVDat() = default;
  // Copies are made with Assign, so that a copy never shares the picture.
  TTVDat(const TTVDat&) = delete;
  TTVDat& operator=(const TTVDat&) = delete;

  // Records come by the ten thousand for each week loaded: from a pool of their own.
  static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* dat, std::align_val_t alignment) noexcept;

  // Every field, Marked and TransientText included; the picture as an own copy with its file
  // name, or none. SearchText and its signature are left empty: a copy may be edited, so its search builds the text
  // afresh. Nothing for a missing source.
  void Assign(const TTVDat* source);

  // Stop when it is above 0, else Start plus one hour.
  TDateTime GetEndTime() const;
  // Minutes of the time of day of GetEndTime() - Start: seconds dropped, whole days lost.
  int GetDurationMinutes() const;

  std::uint8_t GetRating1() const { return GetRating(1); }
  std::uint8_t GetRating2() const { return GetRating(2); }  // the overall rating
  std::uint8_t GetRating3() const { return GetRating(3); }
  std::uint8_t GetRating4() const { return GetRating(4); }
  std::uint8_t GetRating5() const { return GetRating(5); }
  std::uint8_t GetRating6() const { return GetRating(6); }
  std::uint8_t GetRating7() const { return GetRating(7); }
  std::uint8_t GetRating8() const { return GetRating(8); }

  // The search text in the record's own room.
  void MakeSearchText();
  // The texts of the search text, joined and not yet folded, at the end of Text.
  void AppendSearchText(std::string& Text) const;
  std::size_t GetSearchTextLength() const;

  // Estimated bytes in memory: the object plus its twelve texts.
  std::size_t GetMemorySize() const;

  // Appends dat's tagged form at the stream's position; returns the bytes written (0 and
  // nothing written for a missing stream or record). Stop is written only with withStop.
  static int SaveToStream(TMemoryStream* stream, const TTVDat* dat, bool withStop);
  // Reads size bytes of items from the stream's position into dat, created when missing;
  // fields no item sets keep their values. Unknown tags are passed over; a negative length or
  // a stream that ends inside an item header ends the reading. Raises EReadError for a picture
  // payload that runs past the end of the stream. Nothing at all for a missing stream.
  static void LoadFromStream(TMemoryStream* stream, int size, std::unique_ptr<TTVDat>& dat);

private:
  std::string ownSearchText_;

  std::uint8_t GetRating(int number) const { return static_cast<std::uint8_t>(Ratings >> (3 * (8 - number)) & 7); }
};

}  // namespace qv
