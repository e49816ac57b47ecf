/*
 * Puts a skin file together from a settings text, a folder of pictures and header values given as
 * options. MakeSkin fills the header first, with helpers that check the version and date, then
 * reads the text and the pictures and writes the result in one go. Bad input therefore ends the
 * command before OUT is written.
 */
#include "tools/qvdata/skin_commands.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "foundation/base/number_utils.h"
#include "foundation/time/date_time_utils.h"
#include "foundation/time/time_zone.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"
#include "tools/qvdata/file_io.h"
#include "ui/skinfile/skin_file_writer.h"
#include "ui/skinfile/skin_folder.h"

namespace qv::qvdata {
namespace {

// "YYYY-MM-DD" as a date, or today.
TDateTime DateOption(const TArguments& arguments) {
  const std::string text = arguments.Option("--date");
  if (text.empty()) {
    InitTimeZone();
    return std::trunc(ConvertUtcToLocal(NowUtc()));
  }
  int year = 0, month = 0, day = 0;
  char end = 0;
  // The extra %c catches trailing text: "2024-05-01" converts three values, "2024-05-01x" four,
  // which is refused. The calendar check then refuses dates such as 2024-02-30.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3 ||
      !IsValidDate(year, month, day))
    throw ECommandError("--date must be a date as YYYY-MM-DD");
  return EncodeDate(year, month, day);
}

double VersionOption(const TArguments& arguments) {
  const std::string text = arguments.Option("--required-version");
  double version = 0;
  // The point is the decimal sign and there is no thousands separator. A missing option leaves the
  // version at 0.
  if (!text.empty() && (!TryStrToFloat(text, version, TNumberFormat{".", ""}) || version < 0))
    throw ECommandError("--required-version must be a version number such as 4.21");
  return version;
}

std::string TextFile(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  const std::string text(bytes.begin(), bytes.end());
  // Text that is not valid UTF-8 is taken as Windows-1252, so settings files in either encoding
  // work.
  return IsValidUtf8(text) ? text : Win1252ToUtf8(text);
}

}  // namespace

int MakeSkin(const TArguments& arguments) {
  TSkinFileHeader header;
  header.SkinName = arguments.Option("--name");
  header.SkinAuthor = arguments.Option("--author");
  header.Note = arguments.Option("--note");
  header.EditionId = static_cast<std::uint16_t>(arguments.NumberOption("--edition", 0, 65535, 0));
  header.RequiredVersion = VersionOption(arguments);
  header.SkinDate = DateOption(arguments);
  // Declared outside the block below because the header keeps only a pointer to it, which must
  // hold until WriteSkinFile has run.
  TExtPicture preview;
  if (const std::string previewFile = arguments.Option("--preview"); !previewFile.empty()) {
    try {
      preview.LoadFromFile(previewFile);
    } catch (const std::runtime_error& e) {
      // Thrown anew so that the message names the option at fault.
      throw ECommandError(std::string("--preview: ") + e.what());
    }
    header.Preview = &preview;
  }
  const std::string settings = TextFile(arguments.files[0]);
  std::vector<TSkinImage> images;
  try {
    images = ReadSkinFolder(arguments.files[1]);
  } catch (const std::runtime_error& e) {
    throw ECommandError(e.what());
  }
  WriteOutputFile(arguments.files[2], WriteSkinFile(header, settings, images));
  std::cout << "skin " << arguments.files[2] << " with " << images.size() << " images\n";
  return 0;
}

}  // namespace qv::qvdata
