/*
 * Tests the Save.TV recorder's calls over real HTTP against a fake service, from the exact request
 * bodies to the program codes returned. Most tests use the fixture's initialised recorder, set a
 * fault or move the clock, make a call and then look at the result code, the pending error lines
 * and what the service recorded. The session is the shared state behind many of them: a call logs
 * in when there is none, later calls reuse it, and a login check or a changed account ends it.
 * Further tests cover stored settings, older passwords, the proxy and calls from two threads.
 */
#include "recording/onlinerec/recorder_save_tv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "foundation/codecs/pc1.h"
#include "foundation/support/xml_parser.h"
#include "platform/core/text.h"
#include "recording/onlinerec/save_tv_password.h"
#include "platform/gui/shell_open.h"
#include "recording/onlinerec/tests/save_tv_fixture.h"

namespace qv::test {
namespace {

// The start has a one-digit month, day and hour, so the request shows which leading zeros are
// dropped: 5 March 2008 09:05 becomes "2008-3-05 9:05".
TSIFI Broadcast(const std::string& title = "Tatort") {
  TSIFI item;
  item.Title = title;
  item.Kanum = 1234567;
  item.TimeStart = At(2008, 3, 5, 9, 5);
  item.TimeEnd = At(2008, 3, 5, 10, 30);
  item.CastStart = At(2008, 3, 5, 9, 10);
  return item;
}

std::string SessionOf(const std::string& body) {
  // 10 is the length of "SessionID=". The body must contain that field; when no "&" follows it,
  // the count exceeds what is left and substr takes the rest.
  const std::size_t start = body.find("SessionID=") + 10;
  return body.substr(start, body.find('&', start) - start);
}

TEST_F(SaveTVTest, RequestsCarryTheirFieldsInOrderPercentEncoded) {
  TSIFI item = Broadcast();
  ASSERT_EQ(recorder.AddRecord(item), 0) << recorder.LastErrorText;
  EXPECT_EQ(item.ExtRecID1, 5001);
  TSIFI unknownCast = Broadcast("Ohne Sendung");
  // With no cast start the request leaves out SearchDate altogether, as the third body shows.
  unknownCast.CastStart = 0;
  ASSERT_EQ(recorder.AddRecord(unknownCast), 0);
  ASSERT_EQ(recorder.DeleteRecord(item), 0) << recorder.LastErrorText;
  ASSERT_EQ(recorder.EnumerateItems(), 0);

  const std::vector<std::string> bodies = Bodies();
  // One login serves all four calls: login, two adds, one delete and the archive make five
  // requests.
  ASSERT_EQ(bodies.size(), 5u);
  const std::string session = SessionOf(bodies[1]);
  EXPECT_FALSE(session.empty());
  EXPECT_EQ(bodies[0], std::string("doLogin.cfm &username=anna&password=") + EncodedPassword);
  EXPECT_EQ(bodies[1], "createRecordOrder.cfm &SessionID=" + session +
                           "&Startdate=2008-3-05%209%3A05&Enddate=2008-3-05%2010%3A30&KANUM=123%204567"
                           "&SearchDate=2008-3-05%209%3A10");
  EXPECT_EQ(bodies[2], "createRecordOrder.cfm &SessionID=" + session +
                           "&Startdate=2008-3-05%209%3A05&Enddate=2008-3-05%2010%3A30&KANUM=123%204567");
  EXPECT_EQ(bodies[3], "deleteRecordOrder.cfm &SessionID=" + session + "&RecordOrderID=5001");
  EXPECT_EQ(bodies[4], "getVideoArchive.cfm &SessionID=" + session);
  for (const peers::TOnlineRecRequest& request : server.Requests())
    EXPECT_EQ(request.ContentType, "application/x-www-form-urlencoded");
  // Two orders were placed and the one numbered 5001 was cancelled, so one is left.
  EXPECT_EQ(server.Orders().size(), 1u);
  EXPECT_GT(recorder.LastSuccessfulLogin, 0);
}

// Each successful step starts the ten minutes again: calls at minutes 0, 9 and 18 share a login,
// and the call at minute 28 is exactly ten minutes after the last one and needs a new login.
TEST_F(SaveTVTest, ASessionServesTenMinutesAfterTheLastLoginStep) {
  TSIFI item = Broadcast();
  ASSERT_EQ(recorder.AddRecord(item), 0);
  AdvanceMinutes(9);
  ASSERT_EQ(recorder.EnumerateItems(), 0);
  AdvanceMinutes(9);  // nine minutes after the step before: still the session
  ASSERT_EQ(recorder.EnumerateItems(), 0);
  EXPECT_EQ(server.Logins(), 1);
  AdvanceMinutes(10);
  ASSERT_EQ(recorder.EnumerateItems(), 0);
  EXPECT_EQ(server.Logins(), 2);
  // A session the service dropped fails as a login failure, and the next call logs in anew.
  server.DropSessions();
  // The recorder still believes in its session here, so the refusal comes from the service. The
  // call is not repeated by itself; it only discards the session, which lets the next call log in.
  EXPECT_EQ(recorder.AddRecord(item), 281005013);
  EXPECT_EQ(recorder.AddRecord(item), 0);
  server.DropSessions();
  EXPECT_EQ(recorder.EnumerateItems(), 281005013);
  // Items stays without a value after a failed read, so a caller can tell this from an archive
  // that was read and is empty.
  EXPECT_FALSE(recorder.Items.has_value());
  EXPECT_EQ(recorder.EnumerateItems(), 0);
  // The two orders come from the first add and from the one after the dropped session; the refused
  // add placed none.
  EXPECT_EQ(recorder.Items->size(), 2u);
  EXPECT_EQ(server.Logins(), 4);
}

TEST_F(SaveTVTest, ServiceCodesAreMappedAndNoOrderIdIsKeptOnFailure) {
  server.SetFault("createRecordOrder.cfm", ServiceCode(349, "Sendung liegt in der Vergangenheit"));
  TSIFI item = Broadcast();
  EXPECT_EQ(recorder.AddRecord(item), 281005007);
  // 0 stands for no order, so a failed add cannot leave a number that a later delete would send.
  EXPECT_EQ(item.ExtRecID1, 0);
  EXPECT_EQ(recorder.LastServiceCode, 349);
  EXPECT_EQ(item.Text1, "Sendung liegt in der Vergangenheit");
  ASSERT_FALSE(recorder.PendingErrors.empty());
  EXPECT_EQ(recorder.PendingErrors.back().Text, "record call failed Tatort (Sendung liegt in der Vergangenheit)");
  EXPECT_EQ(recorder.PendingErrors.back().Value, 281005007);

  server.ClearFaults();
  // The add failed, so the service holds no order 77 and refuses the deletion with its own
  // message, which ends up in the error line.
  item.ExtRecID1 = 77;
  EXPECT_EQ(recorder.DeleteRecord(item), 281005060);
  EXPECT_EQ(recorder.PendingErrors.back().Text, "record deletion failed Tatort (Aufnahme nicht gefunden)");
}

// A redirect is not followed and gives the same code as a time-out, while status 503 is passed on
// as it is. Replies without XML and replies without an order number share 281005001, even when the
// service's own code in the reply is 0.
TEST_F(SaveTVTest, HttpFaultsAndUnreadableRepliesGiveTheirCodes) {
  struct TCase {
    const char* name;
    peers::TOnlineRecFault fault;
    std::int32_t code;
  };
  const TCase cases[] = {
      {"redirect", HttpStatus(302, "http://127.0.0.1:1/elsewhere"), 281005024},
      {"server error", HttpStatus(503), 503},
      {"time-out", Delay(1500), 281005024},
      {"no XML", RawBody("<html>Wartung</html>"), 281005001},
      {"no order id", RawBody("<response>\r\n<ErrorCodeID>0</ErrorCodeID>\r\n</response>"), 281005001},
  };
  for (const TCase& c : cases) {
    server.SetFault("createRecordOrder.cfm", c.fault);
    TSIFI item = Broadcast();
    EXPECT_EQ(recorder.AddRecord(item), c.code) << c.name;
    EXPECT_EQ(item.ExtRecID1, 0) << c.name;
    EXPECT_EQ(recorder.PendingErrors.back().Value, c.code) << c.name;
  }
  // None of these faults ends the session, so the login of the first round serves all five.
  EXPECT_EQ(server.Logins(), 1);
}

TEST_F(SaveTVTest, AFailedLoginStepStopsTheCall) {
  struct TCase {
    const char* name;
    peers::TOnlineRecFault fault;
    const char* line;
  };
  const TCase cases[] = {
      {"refused", ServiceCode(416, "Passwort falsch"), "Save-TV: error login: Passwort falsch"},
      {"redirect", HttpStatus(302, "/"), "Save-TV: error post: no gateway answer"},
      {"time-out", Delay(1500), "Save-TV: error post: time-out after 1000 ms"},
  };
  for (const TCase& c : cases) {
    server.SetFault("doLogin.cfm", c.fault);
    TSIFI item = Broadcast();
    EXPECT_EQ(recorder.AddRecord(item), 281005013) << c.name;
    // When the login step itself fails, EnumerateItems returns 281003002, whereas a session the
    // service has dropped gives 281005013. The pending line carries 281005013 for either call.
    EXPECT_EQ(recorder.EnumerateItems(), 281003002) << c.name;
    ASSERT_FALSE(recorder.PendingErrors.empty());
    EXPECT_EQ(recorder.PendingErrors.back().Text.rfind(c.line, 0), 0u) << c.name << ": " << recorder.PendingErrors.back().Text;
    EXPECT_EQ(recorder.PendingErrors.back().Value, 281005013);
    EXPECT_TRUE(recorder.SessionId().empty());
  }
  // The lines may name the reason of a failed login but must not carry the password, whose first
  // four characters are searched for here.
  for (const TRecorderLine& line : recorder.PendingErrors) EXPECT_EQ(line.Text.find("p&ss"), std::string::npos);
  EXPECT_EQ(server.Orders().size(), 0u);
}

// Of six rows two become items: "deleted" is recognised in either case, "12x 4567" is not a
// number, and month 13 is not a date. Bad rows are skipped without failing the call.
TEST_F(SaveTVTest, TheArchiveBecomesTheItemsLeavingOutDeletedAndBadRows) {
  server.AddArchiveRow({"PLANNED", "123 4567", "Tatort", "2026-12-20 20:15:00", "90", "Krimi", "4711"});
  server.AddArchiveRow({"deleted", "123 4567", "Gelöscht", "2026-12-20 22:00:00", "30", "", "4712"});
  server.AddArchiveRow({"DELETED", "123 4567", "Gelöscht", "2026-12-20 22:00:00", "30", "", "4713"});
  server.AddArchiveRow({"PLANNED", "12x 4567", "Kaputt", "2026-12-21 20:15:00", "45", "", "4714"});
  server.AddArchiveRow({"PLANNED", "000 0042", "Schlechte Zeit", "2026-13-21 20:15:00", "45", "", "4715"});
  server.AddArchiveRow({"RECORDED", "0000001", "Nachrichten", "2026-12-21 23:50:00", "20", "Info", "4716"});
  recorder.RecorderID = SaveTVRecorderId;
  ASSERT_EQ(recorder.EnumerateItems(), 0);
  ASSERT_TRUE(recorder.Items.has_value());
  ASSERT_EQ(recorder.Items->size(), 2u);
  const TSIFI& first = *(*recorder.Items)[0];
  EXPECT_EQ(first.RecorderId, SaveTVRecorderId);
  EXPECT_EQ(first.Kanum, 1234567);
  EXPECT_EQ(first.Title, "Tatort");
  EXPECT_DOUBLE_EQ(first.TimeStart, At(2026, 12, 20, 20, 15));
  // 20:15 plus 90 minutes is 21:45. The sum is made of day fractions, so it is compared with a
  // tolerance.
  EXPECT_NEAR(first.TimeEnd, At(2026, 12, 20, 21, 45), 1e-9);
  EXPECT_EQ(first.ShortDesc, "Krimi");
  EXPECT_EQ(first.ExtRecID1, 4711);
  const TSIFI& second = *(*recorder.Items)[1];
  EXPECT_EQ(second.Kanum, 1);
  // Past midnight the end is on the next day.
  EXPECT_NEAR(second.TimeEnd, At(2026, 12, 22, 0, 10), 1e-9);
}

TEST_F(SaveTVTest, AnEmptyNameAndAnUninitialisedRecorderMakeNoRequest) {
  recorder.AccountName.clear();
  TSIFI item = Broadcast();
  EXPECT_EQ(recorder.AddRecord(item), 281005013);
  EXPECT_EQ(recorder.PendingErrors.back().Text, "Save-TV: error login: Kein Username definiert");
  // Never initialised, so each call stops before any request; add and delete report 281005017, the
  // enumeration its own 281003002.
  TRecorderSaveTV idle;
  EXPECT_EQ(idle.AddRecord(item), 281005017);
  EXPECT_EQ(idle.DeleteRecord(item), 281005017);
  EXPECT_EQ(idle.EnumerateItems(), 281003002);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SaveTVTest, ShowRecordingsOpensTheMobilePageAfterALogin) {
  TFakeShellOpen shell;
  ScopedService<TShellOpen> useShell(shell);
  recorder.ShowRecordings(0);
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0], server.BaseUrl() + "/stv/m/index.cfm?&username=anna&password=" + EncodedPassword);
  // The fault is needed for the ShowRecordings call below: the stored password is right, so
  // without it that call would log in again and open the page.
  server.SetFault("doLogin.cfm", ServiceCode(416));
  EXPECT_FALSE(recorder.CheckLogin("anna", "falsch"));
  // The check ended the session and the login step fails now: nothing opens.
  recorder.ShowRecordings(0);
  TRecorderSaveTV idle;
  idle.ShowRecordings(0);
  EXPECT_EQ(shell.opened.size(), 1u);
}

TEST_F(SaveTVTest, SettingsKeepThePasswordProtectedAndClampTheTimeOut) {
  recorder.HttpTimeout = 15000;
  ASSERT_EQ(recorder.WriteSetup(), 0);
  const std::string file = recorder.SettingsFolder + "/setup.xml";
  std::stringstream written;
  written << std::ifstream(file).rdbuf();
  EXPECT_EQ(written.str().find("wört"), std::string::npos);
  // The clear text as the file would hold it; the protected form's base64 may hold "p&#x2B;".
  EXPECT_EQ(written.str().find("p&amp;ss"), std::string::npos) << written.str();
  // The key is spelled with one "c" in the file; correcting it would make stored settings
  // unreadable.
  EXPECT_NE(written.str().find("AcountName"), std::string::npos);

  TRecorderSaveTV again;
  again.SettingsFolder = recorder.SettingsFolder;
  // Both recorders have to use the same key file, because a protected password reads as empty
  // under another key.
  again.SecretKeyFileName = recorder.SecretKeyFileName;
  ASSERT_EQ(again.ReadSetup(), 0);
  EXPECT_EQ(again.AccountName, "anna");
  EXPECT_EQ(again.AccountPassword, AccountPassword);
  EXPECT_EQ(again.HttpTimeout, 15000);

  TxmlParser document;
  document.ForcePath("recorder/settings/private");
  document.WriteInteger("http_Timeout", 500000, true);
  document.WriteString("GatewayUrl", "http://127.0.0.1:9", true);
  // ReadPrivateSettings gets the document with the private node selected. Values absent from it
  // take their defaults: the web address its constant, the password an empty text.
  document.SelectPath("recorder/settings/private");
  TRecorderSaveTV clamped;
  clamped.ReadPrivateSettings(document);
  // 500000 is above the upper limit and is cut to 100000; the 15000 above lies within the range
  // and comes back unchanged.
  EXPECT_EQ(clamped.HttpTimeout, 100000);
  EXPECT_EQ(clamped.GatewayUrl, "http://127.0.0.1:9");
  EXPECT_EQ(clamped.WebUrl, SaveTVDefaultWebUrl);
  EXPECT_TRUE(clamped.AccountPassword.empty());
}

TEST_F(SaveTVTest, InitializeTakesTheProgramsProxy) {
  int asked = 0;
  recorder.OnGetProxy = [&](std::string& host, std::string& user, std::string& port, std::string&,
                            std::string& password) {
    ++asked;
    host = "127.0.0.1";
    port = "1";  // nothing listens there
    user = "proxyuser";
    password = "proxysecret";
  };
  recorder.Initialize();
  EXPECT_EQ(asked, 1);
  TSIFI item = Broadcast();
  EXPECT_EQ(recorder.AddRecord(item), 281005013);
  // The service is running and reachable, so the lack of any request shows that the recorder went
  // to the proxy and did not fall back to a direct connection.
  EXPECT_TRUE(server.Requests().empty());
}

// A check ends the session the task thread may be using. All twelve calls can succeed only if each
// runs its login and its request as one unit, without the other thread in between.
TEST_F(SaveTVTest, TheMainThreadsCheckAndTheTaskThreadsCallsTakeTurns) {
  std::vector<std::int32_t> results;
  std::thread task([&] {
    for (int i = 0; i < 6; ++i) results.push_back(recorder.EnumerateItems());
  });
  int checked = 0;
  for (int i = 0; i < 6; ++i) checked += recorder.CheckLogin("anna", AccountPassword) ? 1 : 0;
  // The other thread fills the results, so they may be read only after the join.
  task.join();
  EXPECT_EQ(checked, 6);
  EXPECT_EQ(results, std::vector<std::int32_t>(6, 0));
}

// The earlier form is a filler of fixed length followed by the password in Windows-1252, encrypted
// with a key made from the system volume's serial number. With a different serial number the
// password comes out wrong and the login fails.
TEST_F(SaveTVTest, AnOlderStoredPasswordLogsInWhereItWasWritten) {
  struct TCase {
    const char* name;
    TCodePageBytes key;
    std::int32_t code;
  };
  const TCase cases[] = {
      {"this system", LegacyPasswordKey(), 0},
      {"another system", TCodePageBytes::FromText(std::to_string(GetSystemVolumeSerial() ^ 0x5A5A5A5Au)), 281005013},
  };
  for (const TCase& c : cases) {
    TxmlParser document;
    document.ForcePath("recorder/settings/private");
    document.WriteString("AcountName", "anna", true);
    const std::string older = std::string(LegacyFillerLength, 'Q') + Utf8ToWin1252(AccountPassword);
    document.WriteString("AccountPassword", PC1EncryptString(older, c.key), true);
    std::filesystem::create_directories(recorder.SettingsFolder);
    ASSERT_TRUE(document.SaveToFile(recorder.SettingsFolder + "/setup.xml", true));
    TRecorderSaveTV stored;
    UseFakeService(stored, server, folder);
    // UseFakeService has set the right password; it is cleared so that only the one read from the
    // file by Initialize can log in.
    stored.AccountPassword.clear();
    stored.Initialize();
    TSIFI item = Broadcast();
    EXPECT_EQ(stored.AddRecord(item), c.code) << c.name;
  }
}

TEST_F(SaveTVTest, ANewAccountEndsTheSession) {
  ASSERT_TRUE(recorder.EnsureLogin("anna", AccountPassword));
  // Setting the same name and password again changes nothing and keeps the session; only a
  // different account ends it.
  recorder.SetAccount("anna", AccountPassword);
  EXPECT_FALSE(recorder.SessionId().empty());
  recorder.SetAccount("bert", "x");
  EXPECT_TRUE(recorder.SessionId().empty());
}

}  // namespace
}  // namespace qv::test
