/*
 * Passes recordings to the IRdeoX program as numbered commands and acts on the commands it sends
 * back. AddRecord and DeleteRecord go through SendItem to SendCommand, which waits for the
 * window's answer; an incoming WM_COPYDATA passes the sender check in HandleMessage and then
 * reaches HandleReply, whose own replies are queued in the outbox. Both directions share the
 * window found last, handed out as a copy under windowLock_. They also share Initialized, which
 * Initialize or RequestApplyItems must have set before items are sent.
 */
#include "recording/irdeox/recorder_irdeox.h"

#include <charconv>

#include "platform/core/program_messages.h"
#include "recording/irdeox/frm_irdeox_setup.h"
#include "recording/irdeox/irdeox_item_text.h"
#include "recording/recorders/recorder_errors.h"

namespace qv {
namespace {

constexpr int AnswerTimeoutMs = 10000;
constexpr char NotFoundNotice[] =
    "Der IRdeoX Client wurde nicht gefunden, die Programmierung wird nachtr\xC3\xA4glich \xC3\xBC"
    "bergeben, sobald IRdeoX aktiviert wurde.";

// The decimal number of a text, NUL bytes at its end not counted.
std::optional<std::int32_t> Number(const std::string& Text) {
  // SendCommand ends its texts with a NUL and a received text may have one too: "12345" plus NUL
  // gives 12345.
  std::size_t end = Text.size();
  while (end > 0 && Text[end - 1] == '\0') --end;
  std::int32_t value = 0;
  const auto [rest, error] = std::from_chars(Text.data(), Text.data() + end, value);
  // The number must fill the text: from_chars would read 12 from "12ab" but stops short of the
  // end. A value beyond 32 bits sets the error.
  if (error != std::errc() || rest != Text.data() + end || end == 0) return std::nullopt;
  return value;
}

}  // namespace

TRecorderIRdeoVCR::TRecorderIRdeoVCR() {
  Name = "IRdeoX";
  FolderName = "IRdeoX";
  Version = "4.02";
  VendorUrl = "www.irdeox.de";
  CanAddRecord = true;
  CanDeleteRecord = true;
  HasSetupDialog = true;
  CanEnumerate = true;
  CanSwitchChannel = true;
  PushesItems = true;
  KeepDays = 3;
  InitDelay = 20;
}

// The setup window was opened for this recorder, so it is closed here, before the members are
// destroyed.
TRecorderIRdeoVCR::~TRecorderIRdeoVCR() { TfrmIRdeoVCRsetup::CloseShared(); }

// Returns a copy, so no caller holds the lock while a send waits for its answer.
std::optional<TRemoteWindow> TRecorderIRdeoVCR::ClientWindow() const {
  std::lock_guard guard(windowLock_);
  return clientWindow_;
}

void TRecorderIRdeoVCR::SetClientWindow(std::optional<TRemoteWindow> Window) {
  std::lock_guard guard(windowLock_);
  clientWindow_ = std::move(Window);
}

bool TRecorderIRdeoVCR::HasClientWindow() const { return ClientWindow().has_value(); }

void TRecorderIRdeoVCR::FindClientWindow() {
  SetClientWindow(TRemoteWindow::Find(IRdeoWindowClass, IRdeoWindowTitle));
}

// An answer of 0 and no answer at all look the same to the caller, as does a window that was never
// found.
std::int32_t TRecorderIRdeoVCR::SendCommand(std::int32_t Command, std::string Text) {
  const std::optional<TRemoteWindow> window = ClientWindow();
  if (!window) return 0;
  // Inner NULs become blanks so that the one at the end is the only one. This must come before the
  // push_back, or the closing NUL would be replaced too.
  for (char& c : Text) {
    if (c == '\0') c = ' ';
  }
  Text.push_back('\0');
  const auto answer = window->CopyData(static_cast<std::uintptr_t>(Command), Text, AnswerTimeoutMs);
  return answer ? static_cast<std::int32_t>(*answer) : 0;
}

void TRecorderIRdeoVCR::ShowNotFoundNotice() {
  // Test and set are one step, so two threads cannot both add the notice. Initialize and
  // RequestApplyItems arm it again.
  if (NoticeShown.exchange(true)) return;
  AddPendingError(NotFoundNotice, 0);
}

std::int32_t TRecorderIRdeoVCR::Initialize() {
  TRecorder::Initialize();
  FindClientWindow();
  ClientFound = HasClientWindow();
  // Without a window this sends nothing. The answer is not looked at: ClientFound alone decides
  // the result.
  SendCommand(1, "Hello there");
  std::int32_t result = 0;
  if (!ClientFound) {
    AddPendingError("", RecClientNotFound);
    result = RecClientNotFound;
  }
  Initialized = result == 0;
  NoticeShown = false;
  return result;
}

void TRecorderIRdeoVCR::Shutdown() {
  if (Initialized) SendCommand(2, "Bye");
  TRecorder::Shutdown();
}

std::int32_t TRecorderIRdeoVCR::EnumerateItems() {
  if (!Initialized) return RecNotInitiated;
  TRecorder::EnumerateItems();
  const std::int32_t answer = SendCommand(5, "");
  // Both 0 and 1 count as success. The list itself does not come with this answer but later as
  // command 4, which HandleReply stores.
  return answer == 0 || answer == 1 ? 0 : answer;
}

std::int32_t TRecorderIRdeoVCR::SendItem(std::int32_t Command, TSIFI& Item) {
  if (!Initialized) return RecNotInitiated;
  const std::int32_t answer = SendCommand(Command, BuildIRdeoItemText(Item));
  // An answer of 0 is reported as success with a notice, once until rearmed; 1 means taken.
  // Another answer, say 5, becomes RecCallRefused.
  if (answer == 0) ShowNotFoundNotice();
  return answer == 0 || answer == 1 ? 0 : RecCallRefused;
}

std::int32_t TRecorderIRdeoVCR::AddRecord(TSIFI& Item) {
  TRecorder::AddRecord(Item);
  return SendItem(6, Item);
}

std::int32_t TRecorderIRdeoVCR::DeleteRecord(TSIFI& Item) {
  TRecorder::DeleteRecord(Item);
  return SendItem(7, Item);
}

std::int32_t TRecorderIRdeoVCR::SwitchChannel(std::int32_t ChannelId, std::int32_t Kanum, TSIFI& Item) {
  TRecorder::SwitchChannel(ChannelId, Kanum, Item);
  // Just the channel number is sent, seven digits wide (42 goes out as 0000042), and the answer is
  // ignored.
  SendCommand(8, KanumText(Kanum));
  return 0;
}

void TRecorderIRdeoVCR::HandleMessage(TRecorderMessage& Message) {
  TRecorder::HandleMessage(Message);
  if (Message.Msg != WM_COPYDATA) return;
  // IRdeoX may have started after the last search, and the sender check below needs its window.
  if (!HasClientWindow()) FindClientWindow();
  const std::optional<TRemoteWindow> window = ClientWindow();
  if (!window || !window->SentCurrentMessage() || Message.LParam == 0) return;
  const auto* data = reinterpret_cast<const TCopyData*>(Message.LParam);
  // Result stays untouched for a refused command, so IRdeoX can tell it from one that was taken.
  if (HandleReply(static_cast<std::int32_t>(data->dwData), data->bytes)) Message.Result = 1;
}

bool TRecorderIRdeoVCR::HandleReply(std::int32_t Command, const std::string& Text) {
  switch (Command) {
    case 1:
      // The window must be found first, since RequestApplyItems derives ClientFound and
      // Initialized from it. The outbox then holds 1, 10 and 5, in that order.
      FindClientWindow();
      RequestApplyItems();
      outbox_.Post(10, "");
      outbox_.Post(5, "");
      return true;
    case 2:
      // Forgetting the window first makes RequestApplyItems clear ClientFound and Initialized and
      // post no command.
      SetClientWindow(std::nullopt);
      RequestApplyItems();
      return true;
    case 3:
      AddLine(ErrorLog, Text, 0);
      return true;
    case 4: {
      auto items = ParseIRdeoItemList(Text);
      {
        // The list is parsed before the lock is taken and the event is posted after it is
        // released, so the lock covers just the exchange.
        const TSharedListsGuard guard(*this);
        Items = std::move(items);
      }
      PostMessage(NotifyWindow, WM_QV_RECORDEREVENT, reApplyItems, RecorderID);
      return true;
    }
    case 6:
    case 7:
      return TakeItemRequest(Command, Text);
    case 8:
      if (const auto kanum = Number(Text)) NotifyChannelSwitched(0, *kanum);
      return true;
    case 9:
      ClientVersion = Text;
      return true;
    case 10:
      outbox_.Post(9, ProgramVersion);
      return true;
    case 11:
      ShowMainWindow();
      return true;
    default:
      // Unknown commands count as taken; 12, for example, is answered with 1.
      return true;
  }
}

bool TRecorderIRdeoVCR::TakeItemRequest(std::int32_t Command, const std::string& Text) {
  // Without an item there is nothing to ask for.
  const std::unique_ptr<TSIFI> item = ParseIRdeoItemText(Text);
  if (!item) return false;
  // Unreadable times are 0, so a bare "rec_item" is refused here, as is a stop equal to the start.
  if (item->TimeStart <= 0 || item->TimeEnd <= item->TimeStart) {
    AddPendingError((Command == 6 ? "record request refused, no broadcast: " : "delete request refused, no broadcast: ") +
                        Text,
                    RecWrongTime);
    return false;
  }
  return (Command == 6 ? DoRecordRequest(*item) : DoDeleteRequest(*item)) == 0;
}

void TRecorderIRdeoVCR::RequestApplyItems() {
  ClientFound = HasClientWindow();
  if (ClientFound) outbox_.Post(1, "");
  // Initialized follows the window, so items can be sent again after IRdeoX returns without
  // another Initialize.
  Initialized = ClientFound.load();
  NoticeShown = false;
  TRecorder::RequestApplyItems();
}

std::int32_t TRecorderIRdeoVCR::ShowSetup() {
  TRecorder::ShowSetup();
  TfrmIRdeoVCRsetup::ShowFor(*this);
  return 0;
}

}  // namespace qv
