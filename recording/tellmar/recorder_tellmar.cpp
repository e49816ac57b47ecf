/*
 * Plans and deletes recordings by running an external program, and answers the questions that
 * program sends back. Initialize settles which program file is used; AddRecord and DeleteRecord
 * then start it through RunCall and return its result. In the other direction HandleMessage puts
 * each message into a queue, and ProcessQueue takes one per timer step and logs, switches, shows
 * the main window or replies through Answer and SendToProgram. The program path is read and
 * written only through RecorderFile and SetRecorderFile, which hold the shared-lists guard.
 */
#include "recording/tellmar/recorder_tellmar.h"

#include <QTimer>
#include <filesystem>

#include "foundation/files/global_paths.h"
#include "foundation/support/xml_parser.h"
#include "foundation/time/date_time_utils.h"
#include "foundation/time/format_date_time.h"
#include "foundation/time/time_zone.h"
#include "platform/core/paths.h"
#include "platform/core/program_messages.h"
#include "platform/core/registry.h"
#include "platform/gui/window_owner.h"
#include "recording/marks/rec_item_text.h"
#include "recording/tellmar/frm_set_rec_tellmor.h"
#include "ui/window/question_buttons.h"

namespace qv {
namespace {

constexpr char KeyRecorderFile[] = "RecorderFile";
// Passed along with each reply, which is sent from within a queue step.
constexpr int AnswerTimeoutMs = 5000;
constexpr std::int32_t CodeMessage = 3;
constexpr std::int32_t CodeChannel = 8;
constexpr std::int32_t CodeShowMain = 12;
constexpr std::int32_t CodeBroadcastAt = 13;
constexpr std::int32_t CodeBroadcastAfter = 14;

bool ProgramThere(const std::string& File) {
  std::error_code error;
  // With the error_code argument a path that cannot be checked counts as not there and does not
  // throw.
  return !File.empty() && std::filesystem::is_regular_file(NativeFileName(File), error);
}

std::string RegistryRecorderFile() {
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  try {
    if (registry.OpenKeyReadOnly(GlobalRegistryKey)) return registry.ReadString(TellmarRegistryValue);
  } catch (const ERegistryException&) {
    // A value of the wrong kind reads as none.
  }
  // Reached when the key is missing or its value unreadable; the empty result makes Initialize go
  // on to the default path.
  return {};
}

// "nn" stands for minutes, as "mm" is the month. Seconds are left out, so 20:15:40 is passed as
// 20:15.
std::string ProgramTime(TDateTime Time) { return FormatDateTime("dd.mm.yyyy hh:nn", Time); }

// In one pair of quotes; backslashes before the closing quote doubled, so the program reads
// the title back as it is.
std::string QuotedTitle(const std::string& Title) {
  std::string stripped;
  for (char c : Title) {
    if (c != '"') stripped += c;
  }
  // A backslash right before the closing quote would turn it into a literal quote on a Windows
  // command line. A title ending in one backslash therefore ends in two, and one ending in two
  // ends in four; backslashes further inside stay single.
  std::size_t trailing = 0;
  while (trailing < stripped.size() && stripped[stripped.size() - 1 - trailing] == '\\') ++trailing;
  return "\"" + stripped + std::string(trailing, '\\') + "\"";
}

}  // namespace

// Date and time are separated by an unquoted space, so each time makes two arguments and a call
// has seven: verb, two for the start, two for the end, channel and title.
std::string TellmarParameters(const std::string& Verb, const TSIFI& Item) {
  return Verb + " " + ProgramTime(Item.TimeStart) + " " + ProgramTime(Item.TimeEnd) + " " +
         TRecorder::KanumText(Item.Kanum) + " " + QuotedTitle(Item.Title);
}

TRecorderTellmar::TRecorderTellmar() {
  Name = "Tellmar One";
  Version.clear();
  VendorUrl = "www.tellmar.de";
  CanAddRecord = true;
  CanDeleteRecord = true;
  HasSetupDialog = true;
  SupportsSelectable = true;
  SupportsSyncToOther = true;
  MultipleRecordings = false;
  // Reading the recorder's list and switching channels are both off, matching the class, which
  // implements only adding and deleting.
  CanEnumerate = false;
  CanSwitchChannel = false;
  CleanUpFinished = false;
  InitDelay = 10;
}

// Defined here because the header only declares QTimer, and deleting timer_ needs the full type.
TRecorderTellmar::~TRecorderTellmar() = default;

std::string TRecorderTellmar::RecorderFile() const {
  // The guard is held while the string is copied, so a caller on another thread gets a whole path
  // even if it is being replaced.
  const TSharedListsGuard guard(*this);
  return recorderFile_;
}

void TRecorderTellmar::SetRecorderFile(const std::string& File) {
  const TSharedListsGuard guard(*this);
  recorderFile_ = File;
}

std::int32_t TRecorderTellmar::Initialize() {
  TRecorder::Initialize();
  std::string file = RecorderFile();
  // The order is the configured path, then the registry, then the usual installation path; the
  // first one that exists wins. It replaces the configured path, so WritePrivateSettings saves the
  // one found.
  if (!ProgramThere(file)) file = RegistryRecorderFile();
  if (!ProgramThere(file)) file = TellmarDefaultFile;
  if (ProgramThere(file)) {
    AddLine(ErrorLog, DateTimeText(ConvertUtcToLocal(NowUtc())) + "  " + Name + ": Interface initiated", 0);
  } else {
    // An empty path marks the program as missing, and RunCall then returns the error without
    // starting anything.
    file.clear();
    AddLine(ErrorLog, Name + " setupfile not found!", RecExternalProgramNotFound);
  }
  SetRecorderFile(file);
  queue_.clear();
  Initialized = !file.empty();
  return file.empty() ? RecExternalProgramNotFound : 0;
}

std::int32_t TRecorderTellmar::ReadPrivateSettings(TxmlParser& Document) {
  SetRecorderFile(Document.ReadString(KeyRecorderFile));
  return 0;
}

std::int32_t TRecorderTellmar::WritePrivateSettings(TxmlParser& Document) {
  Document.WriteString(KeyRecorderFile, RecorderFile(), true);
  return 0;
}

std::int32_t TRecorderTellmar::RunCall(const std::string& Verb, TSIFI& Item) {
  const std::string file = RecorderFile();
  // Nothing was planned without the program; 0 would read as success.
  if (file.empty()) return RecExternalProgramNotFound;
  // What the program run returns is used directly as the task's result, where 0 means success.
  return static_cast<std::int32_t>(RunProgramAndWait(file, true, TellmarParameters(Verb, Item), 5));
}

std::int32_t TRecorderTellmar::AddRecord(TSIFI& Item) {
  TRecorder::AddRecord(Item);
  return RunCall("-add", Item);
}

std::int32_t TRecorderTellmar::DeleteRecord(TSIFI& Item) {
  TRecorder::DeleteRecord(Item);
  return RunCall("-del", Item);
}

void TRecorderTellmar::HandleMessage(TRecorderMessage& Message) {
  TRecorder::HandleMessage(Message);
  if (Message.Msg != WM_COPYDATA || Message.LParam == 0) return;
  const auto window = TRemoteWindow::Find(TellmarWindowClass, TellmarWindowTitle);
  if (!window || !window->SentCurrentMessage()) return;
  const auto* data = reinterpret_cast<const TCopyData*>(Message.LParam);
  // The data belongs to the sender and is valid only while the message is handled, so it is
  // copied. A message with number 8 and text "abc" is queued as "8:abc".
  queue_.push_back(std::to_string(data->dwData) + ":" + data->bytes);
  Message.Result = 1;
  if (!timer_) {
    timer_ = std::make_unique<QTimer>();
    timer_->setInterval(QueueIntervalMs);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { ProcessQueue(); });
  }
  // Starting a running timer begins its interval again, so a message arriving after 30 ms moves
  // the next step to 50 ms from then.
  timer_->start();
}

void TRecorderTellmar::ProcessQueue() {
  // Stopped during the work and started again at the end only if lines are left, so the interval
  // counts from the end of a step.
  if (timer_) timer_->stop();
  if (queue_.empty()) return;
  const std::string line = queue_.front();
  queue_.erase(queue_.begin());
  // Only the first colon separates, so the text may contain more of them.
  const std::size_t colon = line.find(':');
  const std::string text = colon == std::string::npos ? std::string() : line.substr(colon + 1);
  std::int32_t code = -1;
  try {
    std::size_t used = 0;
    code = std::stoi(line.substr(0, colon), &used);
    // The number must reach right up to the colon: "3x:" uses one character of two and is dropped.
    // A number too large for int throws and ends as -1 too, which matches no code below.
    if (used != colon) code = -1;
  } catch (const std::exception&) {
    // No number: the line is dropped.
  }
  if (code == CodeMessage) {
    Log(this, mtInformation, text);
  } else if (code == CodeChannel) {
    if (const auto item = ItemFromText(text)) NotifyChannelSwitched(item->ChID, item->Kanum);
  } else if (code == CodeShowMain) {
    ShowMainWindow();
  } else if (code == CodeBroadcastAt || code == CodeBroadcastAfter) {
    Answer(code, text);
  }
  if (timer_ && !queue_.empty()) timer_->start();
}

void TRecorderTellmar::Answer(std::int32_t Code, const std::string& Text) {
  std::unique_ptr<TSIFI> found;
  if (const auto question = ItemFromText(Text)) {
    // Code 13 asks with offset 0 and code 14 with offset 1, both from the channel and start time
    // in the question.
    found = RequestBroadcastItem(question->Kanum, Code == CodeBroadcastAt ? 0 : 1, question->TimeStart);
  }
  // An unreadable question or one without a match is still answered, with an empty item under the
  // same code.
  if (!found) found = std::make_unique<TSIFI>();
  std::string answer;
  ItemToText(found.get(), answer);
  SendToProgram(Code, std::move(answer));
}

void TRecorderTellmar::SendToProgram(std::int32_t Code, std::string Text) {
  for (char& c : Text) {
    // A zero character would end the text early for a reader that expects a C string.
    if (c == '\0') c = ' ';
  }
  if (const auto window = TRemoteWindow::Find(TellmarWindowClass, TellmarWindowTitle)) {
    window->CopyData(static_cast<std::uintptr_t>(Code), Text, AnswerTimeoutMs);
  }
}

std::int32_t TRecorderTellmar::ShowSetup() {
  TfrmSetRecTellmor window(ModalDialogOwner());
  window.Execute(*this);
  // Returns 0 after Cancel as well; a new path is checked at the next Initialize.
  return 0;
}

}  // namespace qv
