#pragma once
// A profile on which the program can start: a line-up with a week of listings, a brand pack that
// keeps its channels, the shipped skin and language file in the program folder, the standard
// edition, a clock inside the listings' week, and the log read back line by line without its
// time stamps.
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "download/editions/modifier_std.h"
#include "download/inventory/brandpack_writer.h"
#include "platform/core/clock.h"
#include "foundation/settings/user.h"
#include "shell/folders/data_folders.h"
#include "shell/folders/tests/profile_environment.h"
#include "shell/services/application.h"
#include "shell/services/global_services.h"
#include "shell/start/start_unit.h"
#include "tools/listings/stored_listings.h"

namespace qv {

class TStartProfile : public TProfileEnvironment {
public:
  static constexpr int FirstDay = 46370;

  explicit TStartProfile(int Channels = 12, const std::string& Skin = QV_STANDARD_SKIN) {
    listings::TListingsOptions options;
    options.Channels = Channels;
    options.FirstDay = FirstDay;
    listings::CopyStoredListings(DataRoot(), options);
    for (const char* folder : {"TVLines", "TVOther", "TVTemp", "TVLogos"}) {
      std::filesystem::create_directories(DataRoot() + "/" + folder);
    }
    std::filesystem::create_directories(UserFolder());
    TBrandpack pack;
    pack.Key = DefaultBrandPackPassword;
    pack.AddChannelFileCode("std");
    const std::vector<std::uint8_t> bytes = WriteBrandpack(pack, {});
    std::ofstream(DataRoot() + "/TVOther/bps0002_46370.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::filesystem::copy_file(Skin, Program() + "/standard.qvrskin");
    std::filesystem::copy_file(std::string(QV_SHIPPED_DATA_DIR) + "/deutsch.lng", Program() + "/deutsch.lng");
    std::filesystem::copy_file(std::string(QV_SHIPPED_DATA_DIR) + "/colorsets.dat", Program() + "/colorsets.dat");
    GlobalModifier = std::make_unique<TModifierStd>();
    Terminating = false;
    StartInTray = false;
    ResetApplicationTerminated();
  }
  ~TStartProfile() {
    GlobalModifier.reset();
    Terminating = false;
    ResetApplicationTerminated();
  }

  // A user file with a country, so that the start is not a first start.
  void WriteSettings(std::uint16_t Country = 1, const std::string& Skin = "standard.qvrskin",
                     const std::function<void(TUser&)>& Adjust = {}) {
    TUser user;
    user.FileName = UserFolder() + "/config.dat";
    user.CountryId = Country;
    user.SkinFileName = Skin;
    if (Adjust) Adjust(user);
    user.SaveToFile();
  }

  bool PrepareFolders() { return PrepareDataFolders(true); }

  // The log's lines from the first one starting with `from`, without stamps and step times; a
  // warning or error keeps its kind in front.
  std::vector<std::string> LogLines(const std::string& from = "") const {
    std::ifstream in(DataRoot() + "/startlog.txt");
    static const std::regex stamp(R"(^(\d\d\.\d\d\.\d\d )?\d\d:\d\d:\d\d:\d\d\d ?)");
    static const std::regex done(R"(  \.\.\.done \(\d+ms\))");
    std::vector<std::string> lines;
    bool taking = from.empty();
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      line = std::regex_replace(std::regex_replace(line, stamp, ""), done, "  ...done");
      if (!taking && line.rfind(from, 0) == 0) taking = true;
      if (taking) lines.push_back(line);
    }
    return lines;
  }

private:
  // 19:30 UTC on the week's third day when the profile is made, when every channel shows its
  // evening, and on from there as time passes: the program finds the same broadcasts running
  // whenever the tests run.
  ScopedClockOverride clock_{{[boot = SystemClock().bootMilliseconds, made = SystemClock().bootMilliseconds()] {
                                return DateTimeToUnixMilliseconds(FirstDay + 2 + 19.5 / 24) + boot() - made;
                              },
                              SystemClock().bootMilliseconds}};
};

}  // namespace qv
