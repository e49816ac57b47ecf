/*
 * Builds the strings the export types, as plain functions of their arguments, so they can be
 * checked without a word processor. The cells end in a tab that separates the columns of a list
 * line, and padding only ever adds blanks: a longer text is kept whole.
 */
#include "options/export/word_export_texts.h"

#include <charconv>

#include "foundation/listings/tv_dat.h"
#include "foundation/time/format_date_time.h"

namespace qv {
namespace {

// Leading blanks up to Width characters (UTF-8 characters, as the platform counts them).
std::string PadLeft(const std::string& Text, std::size_t Width) {
  std::size_t characters = 0;
  // Bytes whose top two bits are 10 continue a character, so a two-byte letter such as "ä" counts
  // once.
  for (const char c : Text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return characters >= Width ? Text : std::string(Width - characters, ' ') + Text;
}

}  // namespace

int WordMajorVersion(const std::string& Version) {
  const std::size_t point = Version.find('.');
  const std::string major = point == std::string::npos || point == 0 ? Version : Version.substr(0, point);
  int value = 0;
  const auto [end, error] = std::from_chars(major.data(), major.data() + major.size(), value);
  // The whole part must be a number: "12a" stops at the "a" and gives 9.
  return error == std::errc() && end == major.data() + major.size() && !major.empty() ? value : 9;
}

std::string ListTimeCell(const TTVDat& Dat, bool WithEndTime, const std::string& StopPattern) {
  std::string cell = FormatDateTime("h\":\"nn", Dat.Start);
  if (WithEndTime) cell += Dat.Stop == 0 ? std::string("\t") : " - " + FormatDateTime(StopPattern, Dat.Stop);
  return cell + "\t";
}

std::string ListChannelCell(const std::string& ChannelName, bool WithNumber, const std::string& Number) {
  std::string cell = ChannelName + "\t";
  if (WithNumber) cell += PadLeft(Number, 3) + "\t";
  return cell;
}

std::string ListCodeCell(const std::string& SvCode) { return PadLeft("(" + SvCode + ")", 18) + "\t"; }

std::string ListShortText(const std::string& ShortDescription) {
  std::string text;
  for (std::size_t i = 0; i < ShortDescription.size(); ++i) {
    if (ShortDescription.compare(i, 2, "\r\n") == 0) {
      text += ",  ";
      // Steps over the line feed as well; a carriage return or line feed on its own is copied
      // unchanged.
      ++i;
    } else {
      text += ShortDescription[i];
    }
  }
  return text;
}

}  // namespace qv
