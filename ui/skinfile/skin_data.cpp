/*
 * Reads a skin file in two stages: records fill the header fields, the settings text and the
 * images, then the settings text is parsed into global settings and entries. Selecting a file only
 * resets the object and marks the content as pending; a full load clears that mark. Entries take
 * their glyphs from the image list by name, so parsing has to follow the reading of all records.
 * Lookups hand out pointers into the lists held here, which the next parse, clear or release of
 * the data makes invalid.
 */
#include "ui/skinfile/skin_data.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>

#include "foundation/base/number_utils.h"
#include "foundation/base/string_utils.h"
#include "foundation/codecs/compressor.h"
#include "foundation/codecs/pc1.h"
#include "foundation/graphics/picture_stream.h"
#include "foundation/support/log.h"
#include "foundation/time/time_zone.h"
#include "platform/core/program_messages.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"
#include "ui/skinfile/skin_file_format.h"

namespace qv {
namespace {

constexpr std::uint8_t LogError = 1;

// The record's payload into a fixed field: a shorter payload fills only the first bytes, the
// bytes beyond the field are skipped.
template <class T>
void ReadField(TMemoryStream& stream, std::size_t length, T& field) {
  // Taking the whole payload, even when the field needs less, leaves the stream at the next
  // record.
  const std::string payload = stream.ReadString(length);
  std::memcpy(&field, payload.data(), std::min(length, sizeof field));
}

// Accepts LF and CRLF line ends and keeps empty lines in between, but adds none for a final line
// break: "a\r\nb\n" gives "a" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (end < text.size() || !line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// One payload length; a length past the end of a nested stream is an error, never read over.
std::size_t NestedLength(TMemoryStream& records, std::int32_t length) {
  // Callers must have ruled out negative lengths, which the cast would turn into huge ones.
  if (static_cast<std::size_t>(length) > records.Remaining()) throw EReadError();
  return static_cast<std::size_t>(length);
}

}  // namespace

TSkinData::TSkinData() { Clear(); }

void TSkinData::Clear() {
  SettingsText.clear();
  Images.clear();
  Entries.clear();
  SkinDate = ConvertUtcToLocal(NowUtc());
  EditionId = 0;
  RequiredVersion = 0;
  LoadPending = false;
  FileName.clear();
  SkinName.clear();
  SkinAuthor.clear();
  Note.clear();
  // Assigning through the base reference resets the inherited settings alone and leaves the
  // members of this class as they are.
  static_cast<TSkinSettings&>(*this) = TSkinSettings();
  Preview.reset();
}

void TSkinData::FreeSkinData() {
  LoadPending = true;
  SettingsText.clear();
  Images.clear();
  Entries.clear();
}

bool TSkinData::SelectSkinFile(const std::string& path) {
  std::error_code error;
  // Selecting the current file again also returns false, so its loaded data is kept. The
  // error_code overload reports a failed lookup as false instead of throwing.
  if (path == FileName || !std::filesystem::exists(path, error)) return false;
  Clear();
  FileName = path;
  LoadPending = true;
  return true;
}

bool TSkinData::LoadSkin(bool HeaderOnly) {
  std::error_code error;
  if (FileName.empty() || !std::filesystem::is_regular_file(FileName, error)) return false;
  std::vector<std::uint8_t> bytes;
  if (!TryReadWholeFile(FileName, bytes)) {
    WriteLog(LogError, "skin file " + FileName + " cannot be read");
    return false;
  }
  return LoadSkinFromBytes(bytes, HeaderOnly);
}

// Walks the records and dispatches on their type; unknown types are stepped over, so a file may
// carry more than this reader knows. An exception on the way is logged and turned into false, with
// the fields read so far left in place.
bool TSkinData::LoadSkinFromBytes(const std::vector<std::uint8_t>& bytes, bool HeaderOnly) {
  if (bytes.empty()) return false;
  bool result = false;
  std::string noteText;
  try {
    TMemoryStream stream(bytes);
    if (stream.ReadValue<std::uint8_t>() == SkinFormatNumber) {
      result = true;
      while (stream.Position() < stream.Size()) {
        const auto type = stream.ReadValue<std::uint8_t>();
        const auto length = stream.ReadValue<std::int32_t>();
        // A record with an empty payload changes nothing, so an empty name in the file leaves
        // SkinName as it was. For lengths refused here, reading goes on right behind the five
        // bytes of type and length.
        if (length <= 0 || static_cast<std::size_t>(length) >= bytes.size()) continue;
        const auto size = static_cast<std::size_t>(length);
        switch (type) {
          case SkinRecRequiredVersion: ReadField(stream, size, RequiredVersion); break;
          case SkinRecDate: ReadField(stream, size, SkinDate); break;
          case SkinRecEditionId: ReadField(stream, size, EditionId); break;
          case SkinRecName: SkinName = Win1252ToUtf8(stream.ReadString(size)); break;
          case SkinRecAuthor: SkinAuthor = Win1252ToUtf8(stream.ReadString(size)); break;
          case SkinRecNote: noteText = stream.ReadString(size); break;
          case SkinRecPreview: {
            Preview.reset();
            TMemoryStream picture;
            // The copy confines the picture reader to this record and leaves the outer stream at
            // the next one, however much of the picture is consumed.
            picture.CopyFrom(stream, size);
            picture.SetPosition(0);
            std::string name;
            ReadPictureStream(&picture, Preview, name);
            break;
          }
          case SkinRecContent:
            if (HeaderOnly) {
              stream.Seek(length);
            } else {
              const std::string content = stream.ReadString(size);
              ReadContent(std::vector<std::uint8_t>(content.begin(), content.end()));
              // Cleared only once ReadContent has returned, so content that fails to unpack or
              // read stays pending.
              LoadPending = false;
            }
            break;
          default: stream.Seek(length); break;
        }
      }
      // Runs after the loop because entries look up their glyphs in Images. After a header-only
      // read of a newly selected file SettingsText is empty, so no entries result.
      ParseSettingsText();
    }
    // Undoes the writer's steps in reverse: decipher first, then convert from code page 1252,
    // since the cipher was applied to the converted bytes.
    Note = Win1252ToUtf8(PC1DecryptString(noteText, TCodePageBytes::FromBytes(SkinRecordKey)));
  } catch (const std::exception& e) {
    WriteLog(LogError, "skin file " + FileName + ": " + e.what());
    return false;
  }
  return result;
}

// Replaces the settings text and images with those in the unpacked container. Entries are left to
// ParseSettingsText, which the caller runs afterwards.
void TSkinData::ReadContent(std::vector<std::uint8_t> content) {
  TCompressor().UnpackStream(content);
  SettingsText.clear();
  Images.clear();
  TMemoryStream records(std::move(content));
  while (records.Remaining() > 0) {
    const auto type = records.ReadValue<std::uint8_t>();
    const auto length = records.ReadValue<std::int32_t>();
    if (length <= 0) continue;
    // Checked before any payload is taken, so a false length raises EReadError, which ends the
    // load.
    const std::size_t size = NestedLength(records, length);
    if (type == SkinRecSettingsText) {
      SettingsText = SplitLines(Win1252ToUtf8(records.ReadString(size)));
    } else if (type == SkinRecImage) {
      TMemoryStream imageRecords;
      imageRecords.CopyFrom(records, size);
      imageRecords.SetPosition(0);
      auto image = std::make_unique<TSkinResource>();
      image->LoadFromRecords(imageRecords);
      Images.push_back(std::move(image));
    } else {
      records.Seek(length);
    }
  }
}

// Handles three kinds of line: ".name=value" sets a global setting, "[name=class]" opens an entry,
// and lines with ";" give items to the entry opened last. Items ahead of the first entry are
// ignored.
void TSkinData::ParseSettingsText() {
  Entries.clear();
  TSkinObj* current = nullptr;
  const TSkinObj::TImageLookup images = [this](std::string_view name) { return FindImage(name); };
  for (const std::string& text : SettingsText) {
    const std::string_view line = Trim(text);
    // A "//" anywhere drops the whole line, including what stands before it.
    if (line.find("//") != std::string_view::npos) continue;
    if (line.starts_with('.')) {
      const std::size_t equals = line.find('=');
      if (equals == std::string_view::npos) continue;
      std::string value(line.substr(equals + 1));
      // Semicolons are removed wherever they stand in the value, so ".Name = 5;" sets Name to "5".
      std::erase(value, ';');
      SetSkinSetting(*this, Trim(line.substr(1, equals - 1)), Trim(value));
    } else if (line.starts_with('[') && line.find(']', 1) != std::string_view::npos) {
      const std::size_t close = line.find(']', 1);
      std::size_t equals = line.find('=');
      // A missing "=" is npos, the largest value, so this covers it too. "[btnTab=TFrame]" has "="
      // at 7 and "]" at 14, giving the name btnTab and the class TFrame; "[btnTab]" gives an empty
      // class.
      if (equals > close) equals = close;
      auto entry = std::make_unique<TSkinObj>();
      entry->Name = std::string(Trim(line.substr(1, equals - 1)));
      const std::string_view className = equals < close ? Trim(line.substr(equals + 1, close - equals - 1)) : "";
      entry->IsFrame = SameText(className, "TFrame");
      // The raw pointer is taken before the move and stays valid as Entries grows, because the
      // vector moves the owning pointers and not the objects.
      current = entry.get();
      Entries.push_back(std::move(entry));
    } else if (current && line.find(';') != std::string_view::npos) {
      // Each item is the text up to the next ";" without it; a last item without ";" loses
      // its last character all the same.
      std::string_view rest = line;
      while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view item = end == std::string_view::npos ? rest.substr(0, rest.size() - 1) : rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) continue;
        current->SetItem(Trim(item.substr(0, equals)), Trim(item.substr(equals + 1)), images);
      }
    }
  }
}

bool TSkinData::SupportsProgramVersion(std::string_view versionText) const {
  double version = 0;
  // Versions compare as decimal numbers, so "4.3" ranks above "4.21". Text that is not a number is
  // refused even when RequiredVersion is 0.
  return TryStrToFloatAnySeparator(versionText, version) && version >= RequiredVersion;
}

void TSkinData::NotifySkinChanged() { PostToWindows(WM_QV_SKINCHANGED, 1, 0); }

const TSkinResource* TSkinData::FindImage(std::string_view name) const {
  for (const auto& image : Images)
    if (SameText(image->Name, name)) return image.get();
  return nullptr;
}

// The order of the names decides, not that of the entries: for "A;B" the whole list is searched
// for A before B is tried. Names are not trimmed, so a space after ";" counts as part of the name.
TSkinObj* TSkinData::FindSkinObj(std::string_view names) const {
  while (true) {
    const std::size_t end = names.find(';');
    const std::string_view name = names.substr(0, end);
    for (const auto& entry : Entries)
      if (SameText(entry->Name, name)) return entry.get();
    if (end == std::string_view::npos) return nullptr;
    names.remove_prefix(end + 1);
  }
}

void TSkinData::GetEntryPicture(std::unique_ptr<TExtPicture>& picture, std::string_view names) const {
  const TSkinObj* entry = FindSkinObj(names);
  if (!entry) return;
  if (!entry->Glyph) {
    picture.reset();
    return;
  }
  if (!picture) picture = std::make_unique<TExtPicture>();
  // The glyph stream is kept and read again on each call, so it has to be rewound or a second call
  // would start where the last one stopped.
  entry->Glyph->SetPosition(0);
  try {
    ReadShortPictureStream(picture.get(), entry->Glyph.get());
  } catch (const EReadError&) {
    // A glyph that ends too early is logged here and not passed on to the caller.
    WriteLog(LogError, "skin entry " + entry->Name + ": glyph cut short");
  }
}

}  // namespace qv
