/*
 * Reads a skin archive: pictures are decoded into memory at once, while settings are looked up in
 * an extracted Skin.ini whenever one is asked for. LoadArchive fills the bitmap map and extracts
 * the settings file. The typed getters all go through ReadValue, which first makes sure that file
 * is still there, and then differ only in how they parse the text. Bitmap pointers handed out
 * belong to the skin and end with it or with the next successful LoadArchive.
 */
#include "tvcard/setup/skin/skin.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <sstream>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "foundation/graphics/color_math.h"
#include "platform/core/diagnostics.h"
#include "platform/core/ini_file.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "tvcard/setup/skin/unzip_archive.h"

namespace qv {
namespace {

constexpr char SettingsFileName[] = "Skin.ini";
// The text that tells a missing colour from any value a user could write.
constexpr char MissingColor[] = "None to speak of";
// What a settings question reads of a value, as the profile functions' buffer allows.
constexpr std::size_t MaxValueLength = 1023;

// All pictures of one skin together (64 MB at 32 bits): a few bytes of a run-length coded
// picture can claim millions of pixels, and a skin of many such would take gigabytes.
constexpr std::int64_t MaxSkinPixels = std::int64_t{4096} * 4096;

// The picture when its pixels fit into what the skin has left, which it then takes.
std::unique_ptr<TBitmap> DecodeBitmap(const std::string& bytes, std::int64_t& pixelsLeft) {
  // fromRawData does not copy, so `bytes` must outlive the reader.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "BMP");
  // The size comes from the picture's header, so an oversized picture is refused before its pixels
  // are decoded. For example, 5000 x 4000 is 20,000,000 pixels, more than the 16,777,216 a whole
  // skin may hold.
  const QSize size = reader.size();
  if (!size.isValid()) return nullptr;
  const std::int64_t pixels = std::int64_t{size.width()} * size.height();
  if (pixels > pixelsLeft) return nullptr;
  const QImage image = reader.read();
  if (image.isNull()) return nullptr;
  // Charged only after a successful decode: a broken picture takes nothing from those that follow.
  pixelsLeft -= pixels;
  auto bitmap = std::make_unique<TBitmap>(0, 0, 24);
  bitmap->Image() = image.convertToFormat(QImage::Format_RGB32);
  return bitmap;
}

std::string BaseNameOf(const std::string& entryName) {
  // Only the last extension goes: "a.b.bmp" becomes "a.b".
  const auto dot = entryName.rfind('.');
  return dot == std::string::npos ? entryName : entryName.substr(0, dot);
}

// The frame time of a name that is prefix plus digits; -1 for any other name.
std::int64_t FrameTimeOf(const std::string& name, const std::string& prefix) {
  if (name.size() < prefix.size() || !SameTextAscii(std::string_view(name).substr(0, prefix.size()), prefix)) return -1;
  const std::string_view digits = std::string_view(name).substr(prefix.size());
  if (digits.empty()) return 0;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
  // The time is parsed as unsigned and returned in 64 bits, so every frame time fits beside the -1
  // that means no frame.
  unsigned time = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
  return error == std::errc() ? std::int64_t{time} : -1;  // too large for a frame time: no frame
}

// A whole decimal number, sign allowed, nothing else.
bool ParseWholeNumber(std::string_view text, int& value) {
  // from_chars accepts a minus sign but no plus sign, so the plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must reach the end of the text: "4" passes, "4px" does not.
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

CSkin::~CSkin() {
  if (!folder_.empty()) {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool CSkin::LoadArchive(const std::string& path) {
  const CUnzipArchive archive(path);
  if (!archive.Readable()) return false;
  // Nothing is changed before the archive has proved readable, so a failed load keeps the earlier
  // path along with the earlier bitmaps.
  archivePath_ = path;
  bitmaps_.clear();
  // Decoded from memory: a picture never has to touch the disc.
  std::int64_t pixelsLeft = MaxSkinPixels;
  // A picture that cannot be read or decoded is skipped and the load still succeeds. Of two
  // entries with the same base name, the later one replaces the earlier.
  for (const std::string& name : archive.EntryNames("*.bmp")) {
    const std::optional<std::string> bytes = archive.Read(name);
    if (!bytes) continue;
    if (std::unique_ptr<TBitmap> bitmap = DecodeBitmap(*bytes, pixelsLeft))
      bitmaps_[BaseNameOf(name)] = std::move(bitmap);
    else
      PlatformLog(LogWarning, "skin picture " + name + " left out: unreadable or beyond the skin's pixels");
  }
  ExtractSettingsFile(archive);
  return true;
}

const TBitmap* CSkin::GetBitmap(const std::string& name) const {
  const auto found = bitmaps_.find(name);
  return found == bitmaps_.end() ? nullptr : found->second.get();
}

void CSkin::CollectFrames(const std::string& prefix, CFrameMap& frames) const {
  frames.clear();
  for (const auto& [name, bitmap] : bitmaps_) {
    const std::int64_t time = FrameTimeOf(name, prefix);
    // Names giving the same time, such as "Button_Over" and "Button_Over0", share one entry. Which
    // bitmap stays depends on the unordered map's iteration order.
    if (time >= 0) frames[static_cast<unsigned>(time)] = bitmap.get();
  }
}

void CSkin::ExtractSettingsFile(const CUnzipArchive& archive) const {
  // The folder is reused while it exists and made anew when it has been removed. mkdtemp replaces
  // the X characters in place, so the pattern then holds the real path. If it fails, the paths
  // stay as they were, and a skin that never had a folder answers with defaults.
  if (folder_.empty() || !std::filesystem::is_directory(folder_)) {
    std::string pattern = GetTempFolder() + "/qv-skin-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
  }
  settingsPath_ = folder_ + "/" + SettingsFileName;
  archive.Extract(SettingsFileName, folder_);
}

void CSkin::EnsureSettingsFile() const {
  if (settingsPath_.empty() || !std::filesystem::is_regular_file(settingsPath_))
    ExtractSettingsFile(CUnzipArchive(archivePath_));
}

std::string CSkin::ReadValue(const std::string& section, const std::string& key, const std::string& defaultValue) const {
  EnsureSettingsFile();
  if (settingsPath_.empty()) return defaultValue;
  const TIniFile settings(settingsPath_);
  // Asked separately so that a key present with an empty value is not taken for a missing one;
  // GetColor depends on the difference.
  if (!settings.ValueExists(section, key)) return defaultValue;
  return settings.ReadString(section, key, defaultValue).substr(0, MaxValueLength);
}

// As the profile functions read a number: its leading digits ("12pt" is 12).
std::int32_t CSkin::GetInt(const std::string& section, const std::string& key, std::int32_t defaultValue) const {
  const std::string text = ReadValue(section, key, "");
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Empty text, text without leading digits and numbers beyond 32 bits all end in an error here
  // and give the default.
  return error == std::errc() ? value : defaultValue;
}

bool CSkin::GetBool(const std::string& section, const std::string& key, bool defaultValue) const {
  const std::string text = ReadValue(section, key, "");
  if (SameTextAscii(text, "true")) return true;
  if (SameTextAscii(text, "false")) return false;
  return defaultValue;
}

std::string CSkin::GetString(const std::string& section, const std::string& key, const std::string& defaultValue) const {
  return ReadValue(section, key, defaultValue);
}

TColor CSkin::GetColor(const std::string& section, const std::string& key, TColor defaultValue) const {
  // The marker keeps a missing key apart from an empty value: the first gives the default colour,
  // the second black.
  const std::string text = ReadValue(section, key, MissingColor);
  if (text == MissingColor) return defaultValue;
  std::istringstream in(text);
  int components[3] = {0, 0, 0};
  for (int& component : components) {
    if (!(in >> component)) {
      // A failed extraction may still store a number, as on overflow, so the component is cleared.
      // The ones after it keep their 0: "12 x 7" reads as 12, 0, 0.
      component = 0;
      break;
    }
  }
  // Masking keeps the low eight bits: "300 -1 16" becomes 44, 255, 16.
  return JoinRGB(components[0] & 0xFF, components[1] & 0xFF, components[2] & 0xFF);
}

bool CSkin::GetIntList(const std::string& section, const std::string& key, std::vector<int>& values) const {
  values.clear();
  const std::string text = ReadValue(section, key, "");
  std::size_t start = 0;
  // A missing separator is clamped to the text's end, and start then moves one past it, which ends
  // the loop. Empty tokens between neighbouring separators are skipped, and the first token that
  // is no whole number ends the list: "4, 4,x,9" gives 4 and 4. The result is true even for a
  // missing key, with an empty list.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find_first_of(" ,\t\n", start), text.size());
    const std::string_view token = std::string_view(text).substr(start, end - start);
    start = end + 1;
    if (token.empty()) continue;
    int value = 0;
    if (!ParseWholeNumber(token, value)) break;
    values.push_back(value);
  }
  return true;
}

bool CSkin::GetFourInts(const std::string& section, const std::string& key, std::array<int, 4>& values) const {
  std::vector<int> list;
  // On false the caller's values are untouched.
  if (!GetIntList(section, key, list) || list.size() != 4) return false;
  std::copy(list.begin(), list.end(), values.begin());
  return true;
}

}  // namespace qv
