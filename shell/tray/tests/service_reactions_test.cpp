/*
 * Feeds service messages to HandleServiceMessage and checks which host services they reach, in
 * which order and with which arguments. The host writes each service call down as text, so one
 * comparison covers all three.
 */
#include "shell/tray/service_reactions.h"

#include "download/editions/modifier.h"
#include "foundation/support/language.h"
#include "foundation/support/tests/shipped_language.h"
#include "platform/core/program_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// Language is null until a test sets it and Tray stays null, so the language test runs without a
// tray to relabel.
struct TTestReactionHost : TServiceReactionHost {
  void PausePlanner() override { calls.push_back("pause planner"); }
  void PostponeRecorderTasks(int milliseconds) override { calls.push_back("postpone " + std::to_string(milliseconds)); }
  void HandOutChannelSetup() override { calls.push_back("hand out"); }
  void RescanDataFolders() override { calls.push_back("rescan"); }
  void ReloadSkin(bool applyColorSet) override { calls.push_back(applyColorSet ? "skin with colours" : "skin"); }
  const TLanguage* Language() override { return language; }
  TModifier* Edition() override { return &edition; }
  TStartTray* Tray() override { return nullptr; }
  void SetRecorderStatusPrefix(const std::string& prefix) override { calls.push_back("prefix " + prefix); }

  const TLanguage* language = nullptr;
  TModifier edition;
  std::vector<std::string> calls;
};

TEST(ServiceReactionsTest, EachMessageReachesItsService) {
  TTestReactionHost host;
  struct Case {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<std::string> calls;
  };
  // Channel setup depends on wParam: 0 pauses the planner and then postpones the recorder tasks by
  // 2000 milliseconds, 1 hands the setup out. For a reload request lParam chooses whether the
  // colours come along. The skcApplied row expects no call, yet the message still counts as
  // handled.
  const Case cases[] = {
      {WM_QV_CHANNELSETUP, 0, 0, {"pause planner", "postpone 2000"}},
      {WM_QV_CHANNELSETUP, 1, 0, {"hand out"}},
      {WM_QV_FILESCHANGED, 0, 0, {"rescan"}},
      {WM_QV_SKINCHANGED, skcReloadRequest, 1, {"skin with colours"}},
      {WM_QV_SKINCHANGED, skcReloadRequest, 0, {"skin"}},
      {WM_QV_SKINCHANGED, skcApplied, 0, {}},
  };
  for (const Case& c : cases) {
    host.calls.clear();
    EXPECT_TRUE(HandleServiceMessage(c.msg, c.wParam, c.lParam, host)) << c.msg;
    EXPECT_EQ(host.calls, c.calls) << c.msg << " " << c.wParam;
  }
  // A message outside the set returns false and so stays open to other handlers.
  EXPECT_FALSE(HandleServiceMessage(WM_QV_REFRESHMAIN, 0, 0, host));
}

TEST(ServiceReactionsTest, ANewLanguageRelabelsTheEditionsRatings) {
  TLanguage language;
  ASSERT_TRUE(ActivateShippedLanguage(language));
  TTestReactionHost host;
  host.language = &language;
  EXPECT_TRUE(HandleServiceMessage(WM_QV_LANGUAGECHANGED, 7, 0, host));
  for (const std::string& label : host.edition.CategoryLabels) EXPECT_FALSE(label.empty());
  EXPECT_EQ(host.edition.CategoryLabels[0], "Action");
  ASSERT_EQ(host.calls.size(), 1u);
  // rfind with position 0 matches only at the start of the text, so the prefix itself may be
  // anything in the loaded language.
  EXPECT_EQ(host.calls[0].rfind("prefix ", 0), 0u);
}

}  // namespace
}  // namespace qv
