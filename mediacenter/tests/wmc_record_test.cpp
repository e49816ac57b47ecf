// The service's object in this process, over the fake back end.
#include "mediacenter/wmc_record.h"

#include "mediacenter/tests/recbridge_fixture.h"
#include "platform/com/com_ptr.h"
#include "platform/com/server_module.h"

namespace qv::test {
namespace {

// Calls TWMCRecord directly, with no proxy or bus between. Messages that would be shown are
// collected in shown_.
class WMCRecordTest : public RecbridgeFixture {
protected:
  void SetUp() override {
    RecbridgeFixture::SetUp();
    ASSERT_EQ(CreateServerObject<TWMCRecord>(IWMCRecord::iid, record_.PutVoid()), S_OK);
    SetRecbridgeMessageBox([this](const std::string& caption, const std::string& text) {
      shown_ += caption + "\n" + text;
    });
  }
  void TearDown() override {
    // The connection belongs to the process and not to record_, so a test that left it open would
    // hand the next one a live back end. Without a connection the call does nothing.
    record_->RecorderInterfaceShutingDownATL();
    record_.Reset();
    // The handler captured this fixture, so it has to be replaced before the fixture is destroyed.
    SetRecbridgeMessageBox(nullptr);
    RecbridgeFixture::TearDown();
  }
  // A failed ASSERT in here ends just this helper; the test that called it runs on.
  void Connect() {
    TBStr folder("/tmp/log");
    LONG code = -1;
    ASSERT_EQ(record_->RecorderInterfaceInitiatingATL(4, folder.Get(), &code), S_OK);
    ASSERT_EQ(code, 0);
  }

  TComPtr<IWMCRecord> record_;
  std::string shown_;
};

// The code is set back to 0 before each call that should fail, so each RecUnknownError belongs to
// the call just made.
TEST_F(WMCRecordTest, CallsBeforeAConnectFailExceptThoseThatDoNothing) {
  TRecordItem item;
  LONG code = 0;
  EXPECT_EQ(record_->RecordExternalItemATL(&item.item, &code), S_FALSE);
  EXPECT_EQ(code, RecUnknownError);
  // A call refused for want of a connection leaves the caller's id as it was.
  EXPECT_EQ(item.Id(), "old");
  code = 0;
  EXPECT_EQ(record_->DeleteExternalItemATL(&item.item, &code), S_FALSE);
  EXPECT_EQ(code, RecUnknownError);
  code = 0;
  EXPECT_EQ(record_->GetCallbackInit2ATL(1, 1056, &code), S_FALSE);
  EXPECT_EQ(code, RecUnknownError);
  code = 0;
  TVariant list;
  LONG count = 0;
  EXPECT_EQ(record_->GetCustomTVChannelListATL2(&list, &count, &code), S_FALSE);
  EXPECT_EQ(code, RecUnknownError);
  code = 0;
  EXPECT_EQ(record_->AllowOverlapSchedulesATL(1, &code), S_FALSE);
  EXPECT_EQ(code, RecUnknownError);
  LONG connected = -1;
  EXPECT_EQ(record_->GetRecorderConnectStatusATL(&connected), S_OK);
  EXPECT_EQ(connected, 0);
  // Shutting down with nothing connected counts as success, which lets TearDown call it after
  // every test.
  EXPECT_EQ(record_->RecorderInterfaceShutingDownATL(), S_OK);
  code = -1;
  // From here on come methods that report success without asking for a connection.
  EXPECT_EQ(record_->SwitchChannelATL(1, 2, 3.0, &code), S_OK);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(record_->CallSetupATL(), S_OK);
  EXPECT_EQ(record_->PlaceLastErrorCodeATL(5), S_OK);
}

TEST_F(WMCRecordTest, EveryObjectSharesTheOneConnection) {
  Connect();
  TComPtr<IWMCRecord> other;
  ASSERT_EQ(CreateServerObject<TWMCRecord>(IWMCRecord::iid, other.PutVoid()), S_OK);
  LONG connected = 0;
  EXPECT_EQ(other->GetRecorderConnectStatusATL(&connected), S_OK);
  EXPECT_EQ(connected, 1);
  // Closing through the second object disconnects the first as well, since both look at the same
  // connection.
  EXPECT_EQ(other->RecorderInterfaceShutingDownATL(), S_OK);
  EXPECT_EQ(record_->GetRecorderConnectStatusATL(&connected), S_OK);
  EXPECT_EQ(connected, 0);
}

TEST_F(WMCRecordTest, APlanBecomesAManagedItemAndItsIdComesBack) {
  Connect();
  TRecordItem item;
  LONG code = -1;
  ASSERT_EQ(record_->RecordExternalItemATL(&item.item, &code), S_OK);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(item.Id().rfind("wmc-", 0), 0u) << item.Id();
  // The fourth field, the record id, is empty: the caller's "old" is not handed to the back end.
  // The channel 7 comes from the position, as the item has no channel text.
  EXPECT_EQ(BackEndPlanned(), "Tatort|Krimi|2099-12-18T20:15:00Z||7|71|1234567|90|2");
}

// An answer that ends as RecUnknownError is a failure and keeps the old id. Another code, such as
// 281005045, is passed on with S_OK and the new id is taken.
TEST_F(WMCRecordTest, TheBackEndsAnswerDecidesWhetherTheIdIsTaken) {
  Connect();
  const struct {
    const char* answer;
    HRESULT hr;
    LONG code;
    bool idTaken;
  } cases[] = {{"281005001", S_FALSE, RecUnknownError, false}, {"281005045", S_OK, 281005045, true}};
  for (const auto& c : cases) {
    // The fake back end is told its answer through the environment, so each case sets it before
    // planning.
    env_.Set("FAKEFERNCAST_PLAN_RESULT", c.answer);
    TRecordItem item;
    LONG code = -1;
    EXPECT_EQ(record_->RecordExternalItemATL(&item.item, &code), c.hr) << c.answer;
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(item.Id() != "old", c.idTaken) << item.Id();
  }
}

TEST_F(WMCRecordTest, ARefusedItemNeverReachesTheBackEnd) {
  Connect();
  TRecordItem planned("Erster");
  LONG code = -1;
  ASSERT_EQ(record_->RecordExternalItemATL(&planned.item, &code), S_OK);
  TRecordItem past("Vorbei");
  std::memcpy(past.item.UTCTimeEnd, "20091218 21450000", 18);
  // A refusal by the item check is S_OK with the reason in the code; S_FALSE is kept for a missing
  // connection or a failing back end.
  EXPECT_EQ(record_->RecordExternalItemATL(&past.item, &code), S_OK);
  EXPECT_EQ(code, RecWrongTime);
  EXPECT_EQ(past.Id(), "old");
  // The last plan the back end saw is still the first item's, so the refused one did not get
  // there.
  EXPECT_EQ(BackEndPlanned().rfind("Erster|", 0), 0u);
}

TEST_F(WMCRecordTest, DeleteChecksThePositionAndReportsTheBackEndsFailure) {
  Connect();
  TRecordItem item;
  LONG code = -1;
  ASSERT_EQ(record_->RecordExternalItemATL(&item.item, &code), S_OK);
  // A position of -1 is refused before the back end is asked, so the plan is still there for the
  // next delete.
  item.item.channelPos = -1;
  EXPECT_EQ(record_->DeleteExternalItemATL(&item.item, &code), S_FALSE);
  EXPECT_EQ(code, RecUnknownChannel);
  item.item.channelPos = 7;
  EXPECT_EQ(record_->DeleteExternalItemATL(&item.item, &code), S_OK);
  EXPECT_EQ(code, 0);
  // Gone now, so the back end fails the second delete.
  EXPECT_EQ(record_->DeleteExternalItemATL(&item.item, &code), S_FALSE);
  EXPECT_EQ(code, RecProgramFailed);
}

TEST_F(WMCRecordTest, ChannelListComesAsAPlainArrayFreeToDestroy) {
  Connect();
  TVariant list;
  LONG count = 0;
  LONG code = -1;
  ASSERT_EQ(record_->GetCustomTVChannelListATL2(&list, &count, &code), S_OK);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(list.vt, VT_ARRAY);
  ASSERT_NE(list.parray, nullptr);
  // A locked array cannot be destroyed, so the count has to be back at 0 when the caller gets it.
  EXPECT_EQ(list.parray->cLocks, 0u);
  // The length is taken from the array's bounds, so the text needs no end mark.
  EXPECT_EQ(std::string(static_cast<const char*>(list.parray->pvData), list.parray->rgsabound[0].cElements),
            "1;Das Erste\n2;ZDF\n");
  EXPECT_EQ(record_->AllowOverlapSchedulesATL(1, &code), S_OK);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(record_->GetCallbackInit2ATL(7, 1056, &code), S_OK);
  EXPECT_EQ(code, 0);
}

TEST_F(WMCRecordTest, AMissingBackEndIsShownOnceAndLeavesItUnconnected) {
  // With the registration gone, creating the back end fails, which is the path that shows the
  // message.
  ASSERT_EQ(RegisterServerLibrary(QV_FAKEFERNCAST, TRegistrationScope::PerUser, false), S_OK);
  TBStr folder("/tmp/log");
  LONG code = 0;
  EXPECT_EQ(record_->RecorderInterfaceInitiatingATL(4, folder.Get(), &code), S_FALSE);
  EXPECT_EQ(code, RecUnknownError);
  // shown_ grows with each message, so comparing the whole text also proves that it was shown
  // once.
  EXPECT_EQ(shown_,
            "ManagedRecorderInterfaceInitiating() Error 1\nCouldn't initialize COM Interface "
            "(_IManagedWMCRecordClass): HRESULT Failure <80040154> , Please be sure to register "
            "Ferncast.dll assembly");
  LONG connected = -1;
  EXPECT_EQ(record_->GetRecorderConnectStatusATL(&connected), S_OK);
  EXPECT_EQ(connected, 0);
}

}  // namespace
}  // namespace qv::test
