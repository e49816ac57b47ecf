/*
 * Configures the media-centre edition and turns an external channel list into group lines.
 * GetChannelGroups takes the list's path from the registry, filters the lines through LineNumber
 * and joins the mapped ids into groups. Nothing is cached, so each call reads registry and file
 * again.
 */
#include "download/editions/modifier_tellmar.h"

#include <charconv>
#include <fstream>

#include "platform/core/registry.h"

namespace qv {
namespace {

std::string ChannelListFileName() {
  try {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly(TModifierTellmar::ChannelListKey)) return {};
    return registry.ReadString("kanum");
  } catch (const ERegistryException&) {
    // A registry failure counts as a missing key; the caller takes an empty name as "no list".
    return {};
  }
}

// The line as a whole number; 0 when it is none.
std::int32_t LineNumber(const std::string& line) {
  std::string_view text(line);
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  std::int32_t value = 0;
  // from_chars skips no leading blanks and reports overflow as an error, so "12x" and numbers
  // beyond 32 bits give 0, which the caller drops.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

TModifierTellmar::TModifierTellmar() {
  SetEdition(2, "Tellmar");
  DefaultRecorderId = 7;
  ForcedLanguage = 7;
  ChannelChangeInfo = 0;
  FeatureRecorderDialog = 0;
  FeatureBanners = 0;
  FeatureWebBanners = 0;
  FeatureWelcome = 0;
  FeatureHideStartWindow = 0;
  FeaturePrint = 0;
  FeatureCalendar = 0;
  ClockOption = 0;
  WordExportOption = 0;
  FeatureRecordTime = 0;
  OptPageDisplay = 0;
  FeatureReportLink = 0;
  FeatureNewVersion = 0;
  FeatureMainFrame = 1;
  ForceKeyboardNavigation = 1;
  OptPageProfile = 0;
  FeatureKeepRemindForGames = 1;
}

std::optional<std::vector<std::string>> TModifierTellmar::GetChannelGroups() const {
  const std::string fileName = ChannelListFileName();
  if (fileName.empty()) return std::nullopt;
  std::ifstream file(fileName);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(std::move(line));
  if (lines.empty()) return std::nullopt;

  std::vector<std::string> groups;
  std::string group;
  int count = 0;
  auto addGroup = [&] {
    groups.push_back("group=[Gruppe" + std::to_string(groups.size() + 1) + "]=" + group);
    group.clear();
    count = 0;
  };
  for (const std::string& raw : lines) {
    const std::string line = raw.substr(std::min(raw.find_first_not_of(' '), raw.size()));
    // "//" anywhere drops the whole line, even behind a number.
    if (line.empty() || line == "\r" || line.find("//") != std::string::npos) continue;
    const std::int32_t kanum = LineNumber(line);
    if (kanum <= 0) continue;
    group += std::to_string(OnKanumToChannel ? OnKanumToChannel(kanum) : kanum) + ";";
    if (++count >= GroupSize) addGroup();
  }
  // The last group may be short: 250 ids give 111, 111 and 28.
  if (!group.empty()) addGroup();
  // A file with lines but no usable id gives an empty list, not nullopt.
  return groups;
}

}  // namespace qv
