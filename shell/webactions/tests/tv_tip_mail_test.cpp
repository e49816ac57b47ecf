/*
 * Builds tip mails from one sample broadcast and compares subject and body letter by letter. A
 * fake mail client keeps what is sent and returns a chosen result, and a fake message box records
 * the errors shown, so both paths of MailTvTip can be followed without a real client.
 */
#include "shell/webactions/tv_tip_mail.h"

#include <gtest/gtest.h>

#include "foundation/listings/tv_dat.h"
#include "foundation/time/date_time_utils.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/mail_client.h"
#include "platform/gui/message_box.h"

namespace qv {
namespace {

class TvTipMailTest : public ::testing::Test {
protected:
  TvTipMailTest() {
    TestApplication();
    dat_.ChannelId = 11;
    // A date is a count of days, so 20:15 is added as 20.25 / 24 = 0.84375 of a day.
    dat_.Start = EncodeDate(2026, 12, 16) + (20.0 + 15.0 / 60) / 24;
    dat_.Title = "Tatort";
    sources_.ProductAddress = "http://www.quorvane.de/";
    sources_.Caption = "Quorvane";
    sources_.ChannelName = [](std::int32_t Id) { return Id == 11 ? std::string("ARD") : std::string(); };
  }

  TTVDat dat_;
  TTvTipSources sources_;
  // Each fake is declared before the ScopedService that installs it, so it is destroyed after it
  // and is never left installed when gone.
  TFakeMailClient mailer_;
  ScopedService<TMailClient> installMailer_{mailer_};
  TFakeMessageBox box_;
  ScopedService<TMessageBox> installBox_{box_};
};

TEST_F(TvTipMailTest, ABroadcastWithoutTextsMailsGreetingTimeTitleAndClosing) {
  EXPECT_EQ(MailTvTip(&dat_, sources_), 0);
  ASSERT_EQ(mailer_.Sent.size(), 1u);
  EXPECT_EQ(mailer_.Sent[0].Subject, "TV-Tipp: Tatort");
  EXPECT_EQ(mailer_.Sent[0].Body,
            "Hallo, dieser TV-Tipp wurde Ihnen von Quorvane zugesandt:"
            "\n\r\n\rMittwoch den 16.12 um 20:15 Uhr auf ARD"
            "\n\r\n\rTatort"
            "\n\r\n\rViele Gr\xC3\xBCsse von http://www.quorvane.de/");
  EXPECT_TRUE(box_.shown.empty());
}

TEST_F(TvTipMailTest, EveryTextTheBroadcastHasAndThePartnerAreMailed) {
  dat_.ShortDescription = "Krimi";
  dat_.Actors = "Kommissar: A. Darsteller";
  // LongDescription stays empty, so the expected body goes from the short description straight to
  // the actors, without an empty block.
  dat_.Text6 = "http://link.test/1";
  sources_.PartnerName = "Tellmar";
  EXPECT_EQ(TvTipBody(dat_, sources_),
            "Hallo, dieser TV-Tipp wurde Ihnen von Quorvane und Tellmar zugesandt:"
            "\n\r\n\rMittwoch den 16.12 um 20:15 Uhr auf ARD"
            "\n\r\n\rTatort\n\r\n\rKrimi\n\r\n\rKommissar: A. Darsteller\n\r\n\rhttp://link.test/1"
            "\n\r\n\rViele Gr\xC3\xBCsse von http://www.quorvane.de/");
}

TEST_F(TvTipMailTest, OnlyAFailureOtherThanCancelShowsTheError) {
  const std::pair<int, std::int32_t> cases[] = {
      {SUCCESS_SUCCESS, 0}, {MAPI_USER_ABORT, 0}, {MAPI_E_FAILURE, ErrorMailNotReady}, {26, ErrorMailNotReady}};
  for (const auto& [result, code] : cases) {
    mailer_.Result = result;
    // Cleared in each round, so that the count below belongs to this result alone.
    box_.shown.clear();
    EXPECT_EQ(MailTvTip(&dat_, sources_), code) << result;
    EXPECT_EQ(box_.shown.size(), code ? 1u : 0u) << result;
  }
  // The box still holds the message of the last round, result 26.
  ASSERT_EQ(box_.shown.size(), 1u);
  EXPECT_EQ(box_.shown[0].text, "MAPI interface not ready.");
  EXPECT_EQ(box_.shown[0].flags, MB_OK | MB_ICONERROR);
  // The mailer would still answer 26, so a 0 here shows that a null broadcast returns before any
  // mail is tried.
  EXPECT_EQ(MailTvTip(nullptr, sources_), 0);
}

}  // namespace
}  // namespace qv
