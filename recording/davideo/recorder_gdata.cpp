/*
 * Keeps one client connection to the DaViDeo server and carries recordings, channel switches and
 * programme information across it. Initialize connects, registers the client and binds the events;
 * the recording calls then check Initialized, and Shutdown takes the connection down again. Local
 * times become UTC on the way out and local again on the way in. A fired event passes through a
 * shared queue and a posted message to HandleMessage, which sorts it into notification or
 * information request. Failed server calls arrive as EOleSysError and end here as error codes or
 * log lines.
 */
#include "recording/davideo/recorder_gdata.h"

#include "foundation/time/date_time_utils.h"
#include "foundation/time/time_zone.h"
#include "platform/com/apartment.h"
#include "platform/com/ole_error.h"
#include "platform/core/program_messages.h"
#include "recording/davideo/frm_recorder_gdata.h"
#include "recording/recorders/recorder_errors.h"

namespace qv {
namespace {

constexpr std::int32_t RecComConnectFailed = 281005036;
constexpr std::int32_t RecComReleaseFailed = 281005037;
constexpr std::int32_t RecComAccessFailed = 281005038;

// The time is converted before it is split, so that the date follows the shift: 00:30 local time
// at UTC+1 becomes 23:30 of the day before. Seconds are dropped, as the server's start has no
// field for them.
TDaViDeoStart UtcStartOf(TDateTime Local) {
  const TDateTime utc = LocalTimeToUTC(Local);
  const TDateParts date = DecodeDate(utc);
  const TTimeParts time = DecodeTime(utc);
  return {date.Year, date.Month, date.Day, time.Hour, time.Minute};
}

}  // namespace

// Codes 1 to 8 map to consecutive program codes beginning at RecUnknownError, so dvrWrongTime (4)
// gives RecUnknownError + 3. Anything outside 0 to 8, negative codes included, counts as the
// unknown error. The order of TDaViDeoResult must therefore stay in step with the program's codes.
std::int32_t MapServerResult(std::int32_t Code) {
  if (Code == 0) return 0;
  if (Code >= dvrUnknownError && Code <= dvrRecordNotFound) return RecUnknownError + Code - 1;
  return RecUnknownError;
}

// The numbers {2, 1, 3, 5} give "2.1  3  build 5".
std::string VersionText(const std::array<std::uint16_t, 4>& Version) {
  return std::to_string(Version[0]) + "." + std::to_string(Version[1]) + "  " + std::to_string(Version[2]) +
         "  build " + std::to_string(Version[3]);
}

TRecorderGData::TRecorderGData() {
  Name = "DaViDeo TV/Video";
  FolderName = "DaViDeo";
  Version.clear();
  VendorUrl = "http://www.davideo.de";
  CanAddRecord = CanDeleteRecord = HasSetupDialog = CanEnumerate = true;
  SupportsSelectable = SupportsSyncToOther = CanSwitchChannel = DeleteMissingOnSync = true;
  MultipleRecordings = PushesItems = false;
  InitDelay = 500;
  TimeRetryOnError = 120;
  TimeRetryAfterBoot = 60;
  MaxRetriesOnError = 0;
}

TRecorderGData::~TRecorderGData() {
  TfrmRecorderGData::CloseShared();
  // The apartment belongs to the task thread, which ends it with Shutdown.
  server_.Disconnect();
}

// Hands out a copy made under the lock, because the task thread may replace the numbers while the
// main thread shows them.
std::array<std::uint16_t, 4> TRecorderGData::ServerVersion() const {
  std::lock_guard guard(stateLock_);
  return serverVersion_;
}

std::string TRecorderGData::ServerInfo() const {
  std::lock_guard guard(stateLock_);
  return serverInfo_;
}

// COM wants one CoUninitialize for each successful CoInitialize, on the same thread. Clearing the
// flag makes a repeated call do nothing.
void TRecorderGData::CloseApartment() {
  if (ownApartment_) CoUninitialize();
  ownApartment_ = false;
}

// Returns 0 or RecComConnectFailed, whichever step failed. CoInitialize also succeeds with S_FALSE
// when the thread already has such an apartment, and that too must be balanced by CloseApartment;
// a thread set up in a different mode makes it fail, and the flag stays false.
std::int32_t TRecorderGData::Initialize() {
  std::int32_t result = 0;
  // The server lives in this thread's apartment until the shutdown.
  if (!ownApartment_) ownApartment_ = SUCCEEDED(CoInitialize(nullptr));
  try {
    AddLine(ErrorLog, "connecting to DaViDeo server, if application hangs please reboot system", 0);
    server_.Connect();
    server_.InitialQuery();
    clientId_ = server_.RegisterClient(ClientName);
    std::array<std::uint16_t, 4> version{};
    for (int part = 0; part < 4; ++part) {
      const auto packed = static_cast<std::uint32_t>(server_.GetVersion());
      // Each part is one byte, the highest first: 0x02010305 shifted right by 24, 16, 8 and 0
      // gives 2, 1, 3 and 5.
      version[static_cast<std::size_t>(part)] = static_cast<std::uint16_t>((packed >> (24 - 8 * part)) & 0xFF);
    }
    // Fetched before stateLock_ is taken, so that readers of the state do not wait on the server.
    const std::string info = server_.GetServerInfo();
    {
      std::lock_guard guard(stateLock_);
      serverVersion_ = version;
      serverInfo_ = info;
    }
    // Bound last, because clientId_ must be known before a notification can be told apart as this
    // program's own or another client's.
    BindServerEvents();
  } catch (const EOleSysError&) {
    server_.Disconnect();
    result = RecComConnectFailed;
    AddPendingError("Connecting to DaViDeo server, if application hangs please reboot system.", result);
    std::lock_guard guard(stateLock_);
    serverInfo_.clear();
  }
  Initialized = result == 0;
  return result;
}

void TRecorderGData::BindServerEvents() {
  // The sink only queues and posts: it may run on any thread, also after this recorder is gone.
  server_.BindEvents([queue = events_, window = NotifyWindow, id = RecorderID](
                          DISPID event, const std::vector<TVariant>& arguments) {
    if (event != DISPID_DaViDeoNotify && event != DISPID_DaViDeoInfoRequest) return;
    // The three values below are read by position, so an event with fewer arguments is dropped, as
    // is one whose values do not convert.
    if (arguments.size() < 3) return;
    TServerEvent queued{event, 0, 0, 0, 0};
    try {
      queued.ClientId = arguments[0].ToInt();
      queued.Second = arguments[1].ToInt();
      queued.Third = arguments[2].ToInt();
      // Only a request carries a time; for a notification it stays 0.
      if (event == DISPID_DaViDeoInfoRequest && arguments.size() > 3) queued.Time = arguments[3].ToDate();
    } catch (const EOleSysError&) {
      return;
    }
    {
      std::lock_guard guard(queue->Lock);
      queue->Events.push_back(queued);
    }
    // Posted once the event is in the queue and the lock is free, so the main thread finds the
    // event when the message arrives, and the firing thread does not wait for it.
    PostMessage(window, WM_QV_RECORDERCALLBACK, static_cast<WPARAM>(id), GDataServerEvents);
  });
}

// Each event posts its own message, but the first message handled empties the whole queue: with
// three events waiting, it carries out all three and the other two messages find nothing.
void TRecorderGData::HandleMessage(TRecorderMessage& Message) {
  TRecorder::HandleMessage(Message);
  if (Message.Msg != WM_QV_RECORDERCALLBACK || Message.LParam != GDataServerEvents) return;
  std::deque<TServerEvent> events;
  {
    std::lock_guard guard(events_->Lock);
    // Swapping keeps the lock short; the handlers below may call the server while further events
    // are being queued.
    events.swap(events_->Events);
  }
  for (const TServerEvent& event : events) {
    if (event.Event == DISPID_DaViDeoNotify) {
      HandleServerNotify(event.ClientId, event.Second, event.Third);
    } else {
      HandleInfoRequest(event.ClientId, event.Second, event.Third, event.Time);
    }
  }
}

// The order matters: the client number can be given back only while connected, and the server must
// be released before the apartment it lives in ends. A failed unregistration is logged and the
// rest still runs.
void TRecorderGData::Shutdown() {
  if (Initialized) {
    try {
      server_.UnregisterClient(clientId_);
    } catch (const EOleSysError&) {
      AddLine(ErrorLog, "Closing DaViDeo server.", RecComReleaseFailed);
    }
  }
  server_.Disconnect();
  TRecorder::Shutdown();
  CloseApartment();
}

// The base's part runs first, even without a connection, and the item's fields are read for the
// server only afterwards.
std::int32_t TRecorderGData::TransferRecord(TSIFI& Item, bool Add) {
  if (Add) {
    TRecorder::AddRecord(Item);
  } else {
    TRecorder::DeleteRecord(Item);
  }
  if (!Initialized) return RecNotInitiated;
  try {
    const TDaViDeoStart start = UtcStartOf(Item.TimeStart);
    std::int32_t code = 0;
    if (Add) {
      code = server_.AddRecording(start, Item.GetDurationMinutes(), Item.Kanum, Item.Genre, Item.Title,
                                   Item.ShortDesc);
    } else {
      code = server_.DeleteRecording(start, Item.Kanum);
      // A recording the server does not know is gone already.
      if (code == dvrRecordNotFound) code = 0;
    }
    const std::int32_t result = MapServerResult(code);
    // A refusal by the server keeps its own mapped code, dvrDiskFull (7) for example
    // RecUnknownError + 6, whereas a call that fails altogether ends below as RecComAccessFailed.
    if (result > 0) {
      AddPendingError(std::string(Add ? "record creation failed " : "record deletion failed ") +
                          DateTimeText(Item.TimeStart) + " " + DateTimeText(Item.TimeEnd) + " " + Item.Title,
                      result);
    }
    return result;
  } catch (const EOleSysError&) {
    AddPendingError("OLE access error DaViDeo", RecComAccessFailed);
    return RecComAccessFailed;
  }
}

std::int32_t TRecorderGData::AddRecord(TSIFI& Item) { return TransferRecord(Item, true); }

std::int32_t TRecorderGData::DeleteRecord(TSIFI& Item) { return TransferRecord(Item, false); }

std::int32_t TRecorderGData::EnumerateItems() {
  TRecorder::EnumerateItems();
  if (!Initialized) return RecNotInitiated;
  {
    const TSharedListsGuard guard(*this);
    // Starts a new list, so nothing from an earlier enumeration remains and a server without
    // recordings yields an empty one.
    Items.emplace();
  }
  try {
    const LONG count = server_.GetRecordingCount();
    server_.EnumerationStart();
    for (LONG index = 0; index < count; ++index) {
      auto item = std::make_unique<TSIFI>();
      item->Kanum = server_.GetRecordingKanum(index);
      item->Title = server_.GetRecordingTitle(index);
      item->TimeStart = UTCToLocalTime(server_.GetRecordingStart(index));
      // One day is 1.0 in a TDateTime, so 90 minutes add 90 / 1440 = 0.0625.
      item->TimeEnd = item->TimeStart + server_.GetRecordingDuration(index) / 1440.0;
      // The lists are locked for the append alone, not during the server calls above. If a later
      // call fails, the items read so far stay in the list and the returned code tells that it is
      // incomplete.
      const TSharedListsGuard guard(*this);
      Items->push_back(std::move(item));
    }
    server_.EnumerationEnd();
    return 0;
  } catch (const EOleSysError&) {
    AddPendingError("OLE access error DaViDeo on syncronizing entries", RecComAccessFailed);
    return RecComAccessFailed;
  }
}

std::int32_t TRecorderGData::SwitchChannel(std::int32_t ChannelId, std::int32_t Kanum, TSIFI& Item) {
  TRecorder::SwitchChannel(ChannelId, Kanum, Item);
  if (Initialized) {
    try {
      server_.SwitchChannel(Kanum);
    } catch (const EOleSysError&) {
      // The server says nothing back about a switch; a failed one is not a recorder error.
    }
  }
  return 0;
}

void TRecorderGData::HandleServerNotify(std::int32_t ClientID, std::int32_t Mode, std::int32_t ID) {
  if (DebugInfo) {
    AddLine(ErrorLog,
            "got Event from ClientID " + std::to_string(ClientID) + " (Mode:" + std::to_string(Mode) +
                "  ID:" + std::to_string(ID) + ")",
            0);
  }
  // Changes and switches under this program's own number are passed over, so that a recording
  // planned here does not set off another synchronisation. The busy and command modes act whoever
  // sent them.
  const bool other = ClientID != clientId_;
  switch (Mode) {
    case dnmBusy:
      AddPendingError("Recorder busy, try again later.", 0);
      break;
    case dnmAdded:
    case dnmDeleted:
    case dnmChanged:
      if (other) RequestSync();
      break;
    case dnmCommand:
      if (ID == 1) PostMessage(NotifyWindow, WM_QV_STARTCOMMAND, scApplicationWindows, 1);
      if (ID == 2) PostMessage(NotifyWindow, WM_QV_STARTCOMMAND, scApplicationWindows, 0);
      if (ID == 3) PostMessage(NotifyWindow, WM_QV_RECORDEREVENT, reSynchronise, RecorderID);
      break;
    case dnmChannelSwitched:
      if (other) NotifyChannelSwitched(0, ID);
      break;
    default:
      break;
  }
}

// A reply goes out even when no programme is found; info then keeps its defaults, with Kanum 0,
// and RequestID still ties it to the request.
void TRecorderGData::HandleInfoRequest(std::int32_t ClientID, std::int32_t RequestID, std::int32_t Kanum,
                                       TDateTime Time) {
  const std::unique_ptr<TSIFI> cast = RequestBroadcastItem(Kanum, 0, UTCToLocalTime(Time));
  TDaViDeoInfo info;
  if (cast) {
    info = {Kanum, LocalTimeToUTC(cast->TimeStart), cast->GetDurationMinutes(), cast->Genre,
            cast->Title, cast->OrigTitle, cast->ShortDesc, cast->LongDesc};
  }
  try {
    server_.ReplyInfo(info, RequestID);
  } catch (const EOleSysError&) {
    AddLine(ErrorLog, "EPG info could not be handed to the DaViDeo server", RecComAccessFailed);
    return;
  }
  if (cast) {
    AddLine(ErrorLog,
            "Processed EPG info from GData client " + std::to_string(ClientID) + " requestID " +
                std::to_string(RequestID),
            0);
  } else {
    AddLine(ErrorLog, "EPG info requested but not available", 0);
  }
}

// Needs no connection, since the window shows whatever state the recorder holds.
std::int32_t TRecorderGData::ShowSetup() {
  TRecorder::ShowSetup();
  TfrmRecorderGData::ShowFor(*this);
  return 0;
}

}  // namespace qv
