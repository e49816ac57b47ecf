/*
 * Builds the index file from a list of names and optional texts. MakeIndex gets the names from
 * ListedNames, appends one tagged item for each part to a buffer in Windows-1252, then packs the
 * whole buffer and writes it. The version byte must come first and the packing last.
 */
#include "tools/qvdata/index_commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "foundation/codecs/compressor.h"
#include "foundation/settings/wide_tag_items.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"
#include "tools/qvdata/file_io.h"

namespace qv::qvdata {
namespace {

// The index items the data servers write; the reader is TExtDirlist.
constexpr std::uint16_t FileListItem = 1;
constexpr std::uint16_t MessageItem = 3;
constexpr std::uint16_t VersionItem = 6;
constexpr std::uint16_t BannerItem = 10;
constexpr std::uint8_t IndexVersion = 1;

std::vector<std::string> ListedNames(const std::string& in, const std::string& out) {
  std::vector<std::string> names;
  std::error_code error;
  // With an error code a path that does not exist counts as no folder instead of throwing, and
  // ReadWholeFile below then deals with it.
  if (std::filesystem::is_directory(in, error)) {
    // OUT may lie in the listed folder from an earlier run. Only the file name is compared, so a
    // file of that name is left out even when OUT goes elsewhere.
    const std::string own = std::filesystem::path(out).filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(in, error)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file(error) && name != own && !name.starts_with(".")) names.push_back(name);
    }
    // A directory is walked in no fixed order; sorting gives the same index for the same files.
    std::sort(names.begin(), names.end());
    return names;
  }
  const auto bytes = ReadWholeFile(in);
  // Names from a text file keep their order; only empty lines are dropped.
  for (std::string& name : SplitLines(std::string(bytes.begin(), bytes.end())))
    if (!name.empty()) names.push_back(std::move(name));
  return names;
}

}  // namespace

int MakeIndex(const TArguments& arguments) {
  const std::vector<std::string> names = ListedNames(arguments.files[0], arguments.files[1]);
  std::vector<std::uint8_t> content = {IndexVersion};
  // Written even when no names were found, unlike the optional items below.
  AppendWideTagItem(content, FileListItem, Utf8ToWin1252(JoinLines(names)));
  if (!arguments.Option("--message").empty())
    AppendWideTagItem(content, MessageItem, Utf8ToWin1252(arguments.Option("--message")));
  if (!arguments.Option("--version").empty())
    AppendWideTagItem(content, VersionItem, Utf8ToWin1252(arguments.Option("--version")));
  if (!arguments.Option("--banners").empty()) {
    const auto bytes = ReadWholeFile(arguments.Option("--banners"));
    AppendWideTagItem(content, BannerItem, Utf8ToWin1252(JoinLines(SplitLines(std::string(bytes.begin(), bytes.end())))));
  }
  TCompressor().PackStream(content, TCompressor::ModeCompressedScrambled);
  WriteOutputFile(arguments.files[1], content);
  return 0;
}

}  // namespace qv::qvdata
