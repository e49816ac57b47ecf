#pragma once
// The search window on its own: the shipped skin and language, a registry root and user
// settings of its own, a clock fixed at noon of a Wednesday (16 December 2026), a local data
// base of made-up broadcasts and a stand-in main window that records what it is posted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "download/inventory/file_control.h"
#include "foundation/listings/tvd.h"
#include "foundation/settings/user.h"
#include "foundation/support/language.h"
#include "foundation/time/date_time_utils.h"
#include "foundation/time/time_zone.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/gui/gui_test_harness.h"
#include "shell/search/frm_search.h"
#include "shell/search/search_range.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/tests/standard_look.h"
#include "ui/window/tests/window_test_support.h"

namespace qv::test {

inline const TDateTime Wednesday = EncodeDate(2026, 12, 16);
inline constexpr char RegistryKey[] = "\\Software\\Ostrel-Systems\\Quorvane";

struct TPosted {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

class SearchWindowTest : public ::testing::Test {
protected:
  SearchWindowTest() {
    TestApplication();
    env_.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry");
    UseStandardSkin(skin_);
    EXPECT_TRUE(UseShippedLanguage(language_));
    mainWindow_ = AllocateHWnd([this](UINT msg, WPARAM w, LPARAM l) {
      posted_.push_back({msg, w, l});
      return LRESULT{0};
    });
  }
  ~SearchWindowTest() override {
    windows_.clear();
    DeallocateHWnd(mainWindow_);
    WindowServices() = {};
  }

  TSearchServices Services() { return {&user_, &files_, mainWindow_, RegistryKey}; }
  TfrmSearch& MakeWindow() {
    windows_.push_back(std::make_unique<TfrmSearch>(Services()));
    return *windows_.back();
  }

  // Count broadcasts of one channel, one an hour from Wednesday 00:00, titled "Title <n>".
  void AddBroadcasts(int Count) {
    for (int i = 0; i < Count; ++i) {
      auto dat = std::make_unique<TTVDat>();
      dat->ChannelId = 1;
      dat->Start = Wednesday + i / 24.0;
      dat->Stop = dat->Start + 1 / 24.0;
      dat->Title = (i % 10 == 0 ? "Krimi " : "Title ") + std::to_string(i);
      data_.Add(std::move(dat));
    }
  }

  int PostedCount(UINT msg) const {
    int count = 0;
    for (const TPosted& p : posted_) count += p.Msg == msg;
    return count;
  }

  static void Type(TfrmSearch& window, const std::string& text) {
    window.ediSearch->setEditText(QString::fromStdString(text));
  }

  ScopedEnvironment env_;
  TempFolder folder_;
  ScopedClockOverride clock_{{[] { return DateTimeToUnixMilliseconds(ConvertLocalToUtc(Wednesday + 0.5)); },
                              [] { return std::int64_t{1000000}; }}};
  TSkinNew skin_;
  TLanguage language_;
  TUser user_;
  TFileControl files_;
  TVD data_;
  HWND mainWindow_ = 0;
  std::vector<TPosted> posted_;
  std::vector<std::unique_ptr<TfrmSearch>> windows_;
};

}  // namespace qv::test
