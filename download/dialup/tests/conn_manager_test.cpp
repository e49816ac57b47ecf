/*
 * Checks the connection manager against the fake service, whose lists and call count the tests set
 * and read directly, and once against the platform's own service. The fixture records errors as
 * code and text and statuses as text, so the order and number of reports can be compared as well.
 */
#include "download/dialup/conn_manager.h"

#include <gtest/gtest.h>

#include "download/dialup/fake_ras_interface.h"

namespace qv {
namespace {

struct ConnManagerTest : ::testing::Test {
  ConnManagerTest() {
    auto service = std::make_unique<TFakeRASInterface>();
    // The manager takes ownership of the service, so this raw pointer is valid only as long as the
    // manager lives.
    fake = service.get();
    manager = std::make_unique<TConnManager>(std::move(service));
    // Without this each successful hang-up would sleep for the default 900 ms.
    manager->HangUpSettleMs = 0;
    manager->OnError = [this](TConnManager*, TRASErrorCode code, const std::string& text) {
      errors.push_back(std::to_string(code) + " " + text);
    };
    manager->OnStatusChanged = [this](TConnManager*, TStatusCode, const std::string& text) { statuses.push_back(text); };
  }
  TFakeRASInterface* fake = nullptr;
  std::unique_ptr<TConnManager> manager;
  std::vector<std::string> errors, statuses;
};

TEST_F(ConnManagerTest, DisabledManagerMakesNoCallAndCountsAsConnected) {
  manager->Disabled = true;
  manager->Refresh();
  EXPECT_TRUE(manager->Connected);
  EXPECT_TRUE(manager->Entries.empty());
  EXPECT_TRUE(manager->Dial(0, 0));
  // Disabled is tested before the null pointer; an enabled manager would return true for null.
  EXPECT_FALSE(manager->HangUp(nullptr));
  EXPECT_EQ(manager->StateText(8192, 0), "");
  EXPECT_EQ(fake->Calls, 0);
}

TEST_F(ConnManagerTest, ActiveEntryIsListedOnceAndFirst) {
  fake->PhoneBook = {"Office", "Home"};
  fake->PhoneNumbers = {{"Office", "0301"}, {"Home", "0402"}};
  fake->Connections = {{7, "Home", "isdn", "ISDN Card"}};
  manager->Refresh();
  EXPECT_EQ(manager->Entries, (std::vector<std::string>{"Home", "Office"}));
  EXPECT_EQ(manager->StatusLines, (std::vector<std::string>{"Home    verbunden   isdn", "Office  geschlossen"}));
  ASSERT_NE(manager->ActiveConnection, nullptr);
  EXPECT_EQ(manager->ActiveConnection->DeviceName, "ISDN Card");
  EXPECT_EQ(manager->ActiveConnection->StatusText, "Connected");
  EXPECT_TRUE(manager->Connected);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ConnManagerTest, DialReportsStatusOnceEachAndRefuses) {
  fake->PhoneBook = {"Office", "NoParams"};
  fake->PhoneNumbers = {{"Office", "0301"}};
  manager->Refresh();
  // Only NoParams lacks a phone number, so the refresh gives exactly one error, with code 2 for
  // ecGetDialParams.
  EXPECT_EQ(errors, std::vector<std::string>{
                        "2 The system could not find the phone book entry for this connection."});
  EXPECT_FALSE(manager->Connected);
  // Two entries make 0 and 1 the valid indexes, so 2 is just past the end. Index 1 exists but has
  // no dial parameters. Neither refusal reaches ReportStatus, so statuses stays empty.
  EXPECT_FALSE(manager->Dial(2, 0));
  EXPECT_FALSE(manager->Dial(1, 0));
  EXPECT_EQ(errors.back(), "3 params invalid");
  EXPECT_EQ(errors[1], "3 wrong index");

  EXPECT_TRUE(manager->Dial(0, 0));
  EXPECT_EQ(fake->Dialled, std::vector<std::string>{"Office 0301"});
  EXPECT_TRUE(manager->Connected);
  // "Wählen..." is the status a new manager starts with, so it is not reported.
  EXPECT_EQ(statuses, std::vector<std::string>{"Verbunden"});
  // Removes the connection from the fake, so the later failed dial finds none left and Connected
  // turns false.
  EXPECT_TRUE(manager->HangUp(manager->ActiveConnection));

  fake->DialSucceeds = false;
  manager->Refresh();
  EXPECT_FALSE(manager->Dial(0, 0));
  // The last status was "Verbunden", so "Wählen..." now counts as a change. The failed dial
  // reports scError twice, once for the dialog and once for the missing connection, but only the
  // first gets through.
  EXPECT_EQ(statuses, (std::vector<std::string>{"Verbunden", "Wählen...", "Verbindung fehlgeschlagen"}));
}

TEST_F(ConnManagerTest, StateTexts) {
  EXPECT_EQ(manager->StateText(0, 0), "Opening port");
  EXPECT_EQ(manager->StateText(4099, 0), "Password expired");
  // The table has no text for 19, between 18 and 20, and an unlisted state gives an empty string.
  EXPECT_EQ(manager->StateText(19, 0), "");
  EXPECT_EQ(manager->StateText(0, 623), "The system could not find the phone book entry for this connection.");
}

TEST(NoRASInterfaceTest, PlatformServiceReportsNoDialUp) {
  TConnManager manager;
  manager.Refresh();
  EXPECT_FALSE(manager.Connected);
  EXPECT_TRUE(manager.Entries.empty());
  // With no entries even index 0 is out of range, so the dialog is not reached. No OnError is set,
  // and the error is dropped.
  EXPECT_FALSE(manager.Dial(0, 0));
}

}  // namespace
}  // namespace qv
