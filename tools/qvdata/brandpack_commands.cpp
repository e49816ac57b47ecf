/*
 * Builds a brand pack from a text description and writes it as one output file. MakeBrandpack
 * settles the key, has ReadDescription fill a TBrandpack line by line, and passes the pack with
 * its form options to WriteBrandpack. Bad input raises ECommandError, in most cases with the
 * description's path and line number. The output is written last, so an error found before then
 * leaves an existing file as it was.
 */
#include "tools/qvdata/brandpack_commands.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <map>

#include "download/editions/edition_defaults.h"
#include "download/inventory/brandpack_writer.h"
#include "platform/core/text.h"
#include "tools/qvdata/file_io.h"

namespace qv::qvdata {
namespace {

// The whole text has to be the number: an empty text, a leading blank or anything after the digits
// is refused, as is a value outside the range.
long long Number(const std::string& text, long long minimum, long long maximum, const std::string& where) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum)
    throw ECommandError(where + ": \"" + text + "\" is not a number from " + std::to_string(minimum) + " to " +
                        std::to_string(maximum));
  return value;
}

void SetWeights(TConnection& server, const std::string& text, const std::string& where) {
  std::vector<std::int32_t> weights;
  std::size_t from = 0;
  while (from <= text.size()) {
    // Without a further comma the end of the text closes the last number. For "5,7" the first
    // round reads "5" and sets from to 2, the second reads "7" and sets it to 4, past the size of
    // 3. For "5," from equals the size, so one more round sees an empty number and Number refuses
    // it.
    const std::size_t comma = std::min(text.find(',', from), text.size());
    weights.push_back(static_cast<std::int32_t>(Number(text.substr(from, comma - from), 0, 1000000, where)));
    from = comma + 1;
  }
  if (weights.size() != 1 && weights.size() != server.HourWeights.size())
    throw ECommandError(where + ": Weights needs 24 numbers or one");
  // A single weight is spread over every hour.
  for (std::size_t hour = 0; hour < server.HourWeights.size(); ++hour)
    server.HourWeights[hour] = weights.size() == 1 ? weights[0] : weights[hour];
}

std::unique_ptr<TExtPicture> Picture(const std::string& path, const std::string& where) {
  auto picture = std::make_unique<TExtPicture>();
  try {
    picture->LoadFromFile(path);
  } catch (const std::exception& error) {
    // The loader's error is raised again as ECommandError, so that it carries the line that named
    // the picture.
    throw ECommandError(where + ": " + error.what());
  }
  return picture;
}

void ReadDescription(const std::string& path, TBrandpack& pack) {
  std::ifstream in(path);
  if (!in) throw ECommandError("cannot open " + path);
  // The table points straight into pack, so a value is stored by key without a branch for each
  // field. A key given twice keeps its last value, whereas those in the lines table below collect
  // theirs.
  const std::map<std::string, std::string*> texts = {
      {"Text1", &pack.Text1},
      {"ProductUrl", &pack.ProductUrl},
      {"FirmUrlText", &pack.FirmUrlText},
      {"ServiceMailText", &pack.ServiceMailText},
      {"ForumUrl", &pack.ForumUrl},
      {"ShopUrl", &pack.ShopUrl},
      {"ReportUrl", &pack.ReportUrl},
      {"FilmSearchUrl1", &pack.FilmSearchUrl1},
      {"FilmSearchUrl2", &pack.FilmSearchUrl2},
      {"WebSearchUrl", &pack.WebSearchUrl},
      {"LinkReportUrl", &pack.LinkReportUrl},
      {"DetailLinkPrefix", &pack.DetailLinkPrefix}};
  const std::map<std::string, std::vector<std::string>*> lines = {{"NoDataScript", &pack.NoDataScript},
                                                                  {"RemarksScript", &pack.RemarksScript},
                                                                  {"ColorSetLine", &pack.ColorSetLines}};
  // Null until the first "[server]" line. From then on every key belongs to the latest server, so
  // the pack's own fields have to come before it: a ProductUrl further down is refused as an
  // unknown server key.
  TConnection* server = nullptr;
  std::size_t number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // getline leaves the carriage return of a Windows line end, which would otherwise become part
    // of the value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = path + " line " + std::to_string(number);
    if (line.empty() || line.front() == '#') continue;
    if (line == "[server]") {
      pack.Servers.push_back(std::make_unique<TConnection>());
      server = pack.Servers.back().get();
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) throw ECommandError(where + ": expected Key=Value");
    // Only the first "=" divides the line, so a value may contain more of them: "ReportUrl=a?b=c"
    // gives "a?b=c". Blanks around the sign are kept.
    const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    if (server && key == "Name") {
      server->Name = value;
    } else if (server && key == "Number") {
      server->Number = static_cast<std::int32_t>(Number(value, 0, 2147483647, where));
    } else if (server && key == "Mask") {
      // Masks are gathered into one text with a line break between them and none at the end.
      server->MaskText += (server->MaskText.empty() ? "" : "\r\n") + value;
    } else if (server && key == "Weights") {
      SetWeights(*server, value, where);
    } else if (server) {
      throw ECommandError(where + ": unknown server key " + key);
    } else if (texts.contains(key)) {
      *texts.at(key) = value;
    } else if (lines.contains(key)) {
      lines.at(key)->push_back(value);
    } else if (key == "ChannelFileCode") {
      pack.AddChannelFileCode(value);
    } else if (key == "ReportInterval") {
      pack.ReportInterval = static_cast<std::uint8_t>(Number(value, 0, 255, where));
    } else if (key == "NoOnlineRecorder") {
      pack.NoOnlineRecorder = static_cast<std::uint8_t>(Number(value, 0, 255, where));
    } else if (key == "Banner") {
      pack.BannerPicture = Picture(value, where);
    } else if (key.size() == 8 && key.starts_with("Picture") && key[7] >= '1' && key[7] <= '5') {
      // The digit counts from 1 and the array from 0, so "Picture3" fills place 2.
      pack.Pictures[static_cast<std::size_t>(key[7] - '1')] = Picture(value, where);
    } else {
      throw ECommandError(where + ": unknown key " + key);
    }
  }
}

}  // namespace

int MakeBrandpack(const TArguments& arguments) {
  TBrandpack pack;
  // Converted before its length is checked, because an accented letter takes two bytes in UTF-8
  // but one in the code page.
  pack.Key = arguments.options.contains("--key") ? Utf8ToWin1252(arguments.Option("--key")) : DefaultBrandPackPassword;
  if (pack.Key.size() != TBrandpack::KeyLength) throw ECommandError("--key must have 16 characters");
  ReadDescription(arguments.files[0], pack);
  TBrandpackForm form;
  form.Scrambled = arguments.NumberOption("--scramble", 0, 1, 1) == 1;
  form.WithKeyRecord = arguments.NumberOption("--key-record", 0, 1, 0) == 1;
  WriteOutputFile(arguments.files[1], WriteBrandpack(pack, form));
  return 0;
}

}  // namespace qv::qvdata
