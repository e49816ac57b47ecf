/*
 * Drives the default mail client against a shell script named xdg-email, written into a temporary
 * folder that PATH lists first. One test reads back the exact argument list the script received,
 * the other checks which SendMail result belongs to which exit code. The script runs as a real
 * child process, so its record is waited for rather than read at once.
 */
#include "platform/gui/mail_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/tests/child_processes.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

// A stand-in xdg-email on the PATH that records its arguments and ends with the given code.
class MailClientTest : public ::testing::Test {
protected:
  // The folder comes first so that the script wins over an installed xdg-email; the system folders
  // stay for sh, mv and sleep.
  MailClientTest() { environment_.Set("PATH", folder_.Path() + ":/usr/bin:/bin"); }

  void InstallMailer(const std::string& Exit) {
    const std::string mailer = folder_.Path() + "/xdg-email";
    {
      std::ofstream script(mailer);
      // Each argument ends in a NUL, so line breaks inside the body cannot blur where one argument
      // stops. The record is written under another name and then renamed, so once it exists it is
      // complete.
      script << "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"" << Record() << ".part\" && mv \"" << Record() << ".part\" \""
             << Record() << "\"\n" << Exit << "\n";
    }
    std::filesystem::permissions(mailer, std::filesystem::perms::owner_all);
  }
  std::string Record() const { return folder_.Path() + "/arguments"; }

  TempFolder folder_;
  ScopedEnvironment environment_;
};

TEST_F(MailClientTest, HandsSubjectAndBodyAsArgumentsOfTheirOwn) {
  InstallMailer("exit 0");
  const std::string body = "Hallo \"$(id)\"; `ls` |\n\r\n\rViele Gr\xC3\xBC" "sse";
  EXPECT_EQ(TMailClient::Default().SendMail("TV-Tipp: --help", body), SUCCESS_SUCCESS);
  WaitUntil([&] { return std::filesystem::exists(Record()); }, 5);
  std::string expected;
  for (const char* argument : {"--utf8", "--subject", "TV-Tipp: --help", "--body"}) expected += std::string(argument) + '\0';
  expected += body + '\0';
  EXPECT_EQ(TextSoFar(Record()), expected);
}

TEST_F(MailClientTest, AMissingMailerIsACancelAndOtherFailuresKeepTheirCode) {
  const std::pair<std::string, int> cases[] = {
      {"exit 3", MAPI_USER_ABORT},  // no program to compose mail
      {"exit 4", MAPI_E_FAILURE},
      {"exit 1", MAPI_E_FAILURE},
      {"sleep 5", SUCCESS_SUCCESS},  // the mail client stays open with the message
  };
  for (const auto& [exit, result] : cases) {
    InstallMailer(exit);
    EXPECT_EQ(TMailClient::Default().SendMail("s", "b"), result) << exit;
  }
  // This folder is never created, so the lookup of the program itself fails.
  environment_.Set("PATH", folder_.Path() + "/none");
  EXPECT_EQ(TMailClient::Default().SendMail("s", "b"), MAPI_USER_ABORT) << "no xdg-email at all";
}

}  // namespace
}  // namespace qv
