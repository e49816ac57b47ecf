/*
 * Turns planned recordings into appointments in the calendar program and finds them again by
 * category, channel tag and start time. Adding, deleting and enumerating go through
 * AccessCalendar, which creates a fresh application object, hands the calendar folder to a
 * callback and lets the object go afterwards. Initialize must have succeeded first, because it
 * enters the COM apartment and sets the flag these operations check. Enumerated items carry their
 * appointment in Extra, so DeleteRecord can act on it directly and searches the calendar only when
 * there is none. The reminder settings are shared between threads and are read and replaced as a
 * whole under reminderLock_.
 */
#include "recording/outlook/recorder_outlook.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "foundation/base/number_utils.h"
#include "foundation/files/path_utils.h"
#include "foundation/support/error_codes.h"
#include "foundation/support/xml_parser.h"
#include "platform/com/apartment.h"
#include "platform/core/paths.h"
#include "recording/recorders/recorder_errors.h"

namespace qv {
namespace {

constexpr std::int32_t RecOutlookInitFailed = 281005019;
constexpr std::int32_t RecSetupLibraryMissing = 281005021;
constexpr std::int32_t RecAppointmentNotCreated = 281010503;
constexpr std::int32_t RecAppointmentNotDeleted = 281010504;
constexpr std::int32_t RecComInterfaceNotReady = 281040001;

// The calendar program's own numbers for its default calendar folder and for the kind of entry to
// create there.
constexpr std::int32_t CalendarFolder = 9;
constexpr std::int32_t AppointmentItem = 1;
constexpr char KanumTag[] = "{KANUM:";
// What separates the body's parts, in this order.
constexpr char BodyBreak[] = "\n\r";

// Key names in the private node of the settings document. ReadPrivateSettings and
// WritePrivateSettings must use the same ones, and a renamed key would make a stored value fall
// back to its default.
constexpr char KeyMinutesBefore[] = "RemMinutesBefore";
constexpr char KeyBusyStatus[] = "RemBusyStatus";
constexpr char KeySoundFile[] = "RemSoundFile";
constexpr char KeyPlaySound[] = "RemPlaySound";
constexpr char KeyRemind[] = "RemDoRemind";
constexpr char KeyShowDialog[] = "RemShowDialog";

// The error_code overload reports a path that can't be examined as false instead of throwing. A
// folder of that name also counts as missing.
bool FileThere(const std::string& Path) {
  std::error_code error;
  return !Path.empty() && std::filesystem::is_regular_file(NativeFileName(Path), error);
}

// Pads to the fixed width that ReadKanumTag cuts out again: 512 becomes "0000512".
std::string SevenDigits(std::int32_t Value) {
  std::string digits = std::to_string(Value);
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  return digits;
}

}  // namespace

// Takes up to seven characters after the first tag, and all of them must belong to the number.
// "{KANUM:0000512}" gives 512, while "{KANUM:12}" cuts out "12}" and gives 0 because the brace is
// left over. A body that ends right after the digits, as in "{KANUM:12", still reads as 12.
std::int32_t ReadKanumTag(const std::string& Body) {
  const std::size_t at = Body.find(KanumTag);
  if (at == std::string::npos) return 0;
  // sizeof counts the terminating zero, hence the minus one to land just behind the colon.
  const std::string digits = Body.substr(at + sizeof KanumTag - 1, 7);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

TRecorderOutlook::TRecorderOutlook() {
  // The name also opens the message EnumerateItems leaves when it fails, so a change here changes
  // that text too.
  Name = "MS Outlook Export";
  Version = "4.00";
  VendorUrl.clear();
  CanAddRecord = CanDeleteRecord = CanEnumerate = HasSetupDialog = DeleteMissingOnSync = CleanUpFinished = true;
  KeepDays = 1;
  MultipleRecordings = CanSwitchChannel = PushesItems = false;
  InitDelay = 50;
}

// The apartment belongs to the task thread, which ends it with Shutdown.
TRecorderOutlook::~TRecorderOutlook() { outlook_ = TAutoObject(); }

// Hands out a copy, so a caller works on one consistent set of values while another thread may
// replace them.
TReminderSettings TRecorderOutlook::Reminder() const {
  std::lock_guard guard(reminderLock_);
  return reminder_;
}

void TRecorderOutlook::SetReminder(const TReminderSettings& Settings) {
  std::lock_guard guard(reminderLock_);
  reminder_ = Settings;
}

bool TRecorderOutlook::SoundFileThere() const { return FileThere(Reminder().SoundFile); }

// Starts from the settings in force and overwrites just the keys found in the document, then
// stores the result in one step. A busy status outside 0 to 3 is pulled to the nearer end, so 7
// becomes 3.
std::int32_t TRecorderOutlook::ReadPrivateSettings(TxmlParser& Document) {
  TReminderSettings settings = Reminder();
  // A key not written yet keeps its default.
  const auto present = [&](const char* Key) { return !Document.ReadString(Key).empty(); };
  if (present(KeyMinutesBefore)) settings.MinutesBefore = Document.ReadInteger(KeyMinutesBefore);
  if (present(KeyBusyStatus)) settings.BusyStatus = ClampInt(Document.ReadInteger(KeyBusyStatus), 0, 3);
  if (present(KeySoundFile)) settings.SoundFile = Document.ReadString(KeySoundFile);
  if (present(KeyPlaySound)) settings.PlaySound = Document.ReadBool(KeyPlaySound);
  if (present(KeyRemind)) settings.Remind = Document.ReadBool(KeyRemind);
  if (present(KeyShowDialog)) settings.ShowDialog = Document.ReadBool(KeyShowDialog);
  // The path is kept though the file is gone; only the playing is switched off.
  if (!FileThere(settings.SoundFile)) settings.PlaySound = false;
  SetReminder(settings);
  return 0;
}

std::int32_t TRecorderOutlook::WritePrivateSettings(TxmlParser& Document) {
  const TReminderSettings settings = Reminder();
  Document.WriteInteger(KeyMinutesBefore, settings.MinutesBefore, true);
  Document.WriteInteger(KeyBusyStatus, settings.BusyStatus, true);
  Document.WriteString(KeySoundFile, settings.SoundFile, true);
  Document.WriteBool(KeyPlaySound, settings.PlaySound, true);
  Document.WriteBool(KeyRemind, settings.Remind, true);
  Document.WriteBool(KeyShowDialog, settings.ShowDialog, true);
  return 0;
}

// Can be called again after a failure: the apartment is entered once and remembered in
// ownApartment_, so that Shutdown leaves it exactly once. Initialized stays false unless the
// calendar program could be created, and the other operations then refuse to work.
std::int32_t TRecorderOutlook::Initialize() {
  TRecorder::Initialize();
  Initialized = false;
  // The calendar objects of the operations live in this thread's apartment until the shutdown.
  if (!ownApartment_) ownApartment_ = SUCCEEDED(CoInitialize(nullptr));
  std::int32_t result = 0;
  try {
    // Started once, so that later operations find it running.
    TAutoObject application = TAutoObject::Create(OutlookProgId);
    // Holds the application object for 400 ms before the end of the block releases it.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  } catch (const EOleSysError&) {
    result = RecOutlookInitFailed;
    AddPendingError(GetErrorCodeText(result), result);
  }
  Initialized = result == 0;
  return result;
}

// COM objects have to be released before their apartment ends, so the application object goes
// first and CoUninitialize comes last.
void TRecorderOutlook::Shutdown() {
  outlook_ = TAutoObject();
  TRecorder::Shutdown();
  if (ownApartment_) CoUninitialize();
  ownApartment_ = false;
}

std::int32_t TRecorderOutlook::AccessCalendar(const std::function<std::int32_t(const TAutoObject& Folder)>& Work) {
  // Whatever happens, the application object is let go. The calendar programs of this platform
  // never ask the user before another program reaches their object model, so there are no
  // prompts to switch off around the work.
  struct TClose {
    TRecorderOutlook& Recorder;
    ~TClose() { Recorder.outlook_ = TAutoObject(); }
  };
  outlook_ = TAutoObject::Create(OutlookProgId);
  // Declared before mapi and folder, so these are destroyed first and the application object is
  // released after them, on a normal return as well as on an exception.
  const TClose close{*this};
  const TAutoObject mapi = outlook_.Object("GetNamespace", {TVariant("MAPI")});
  const TVariant folder = mapi.Call("GetDefaultFolder", {TVariant(CalendarFolder)});
  // A missing calendar may come back as a value of another type or as an empty object pointer.
  // Both are answered with a code here instead of an exception.
  if ((folder.Type() != VT_DISPATCH && folder.Type() != VT_UNKNOWN) || !folder.ToUnknown())
    return RecComInterfaceNotReady;
  return Work(TAutoObject(folder));
}

// Sets 0 and "?" first, so these stand when no channel information is connected. The second name
// and the position are demanded by the callback's signature and dropped.
void TRecorderOutlook::ChannelOf(const TSIFI& Item, std::int32_t& Kanum, std::string& ChannelName) const {
  Kanum = 0;
  ChannelName = "?";
  if (!OnGetChannelInfo) return;
  std::string secondName;
  double position = 0;
  OnGetChannelInfo(Item.ChID, Kanum, ChannelName, secondName, position);
}

// Fills a new appointment field by field and saves it last. If any call fails, the exception ends
// the work, and the failure is noted with the item's title and returned as a code.
std::int32_t TRecorderOutlook::AddRecord(TSIFI& Item) {
  TRecorder::AddRecord(Item);
  if (!Initialized) return RecNotInitiated;
  try {
    return AccessCalendar([&](const TAutoObject& Folder) {
      std::int32_t kanum = 0;
      std::string channelName;
      ChannelOf(Item, kanum, channelName);
      const TReminderSettings settings = Reminder();
      // Checked anew for each recording, since SetReminder takes a path without testing it and the
      // file may have gone since.
      const bool sound = FileThere(settings.SoundFile);
      const TAutoObject appointment = Folder.Object("Items").Object("Add", {TVariant(AppointmentItem)});
      appointment.Write("Subject", TVariant(channelName + ": " + Item.Title));
      appointment.Write("Location", TVariant("TV"));
      appointment.Write("Start", TVariant::Date(Item.TimeStart));
      appointment.Write("Duration", TVariant(static_cast<std::int32_t>(Item.GetDurationMinutes())));
      appointment.Write("ReminderMinutesBeforeStart", TVariant(settings.MinutesBefore));
      appointment.Write("ReminderSet", TVariant(settings.Remind));
      // The tag stands last, behind the three descriptions, for example "Kurz\n\rLang\n\rAnna,
      // Ben\n\r{KANUM:0000512}". Empty descriptions keep their breaks.
      appointment.Write("Body", TVariant(Item.ShortDesc + BodyBreak + Item.LongDesc + BodyBreak + Item.Actors +
                                         BodyBreak + KanumTag + SevenDigits(kanum) + "}"));
      appointment.Write("Categories", TVariant(OutlookCategory));
      appointment.Write("BusyStatus", TVariant(settings.BusyStatus));
      appointment.Write("Importance", TVariant(std::int32_t{1}));
      appointment.Write("ReminderOverrideDefault", TVariant(true));
      appointment.Write("ReminderPlaySound", TVariant(sound && settings.PlaySound));
      appointment.Write("ReminderSoundFile", TVariant(sound ? settings.SoundFile : std::string()));
      appointment.Call("Save");
      return 0;
    });
  } catch (const EOleSysError&) {
    AddPendingError("record call failed " + Item.Title, RecAppointmentNotCreated);
    return RecAppointmentNotCreated;
  }
}

// The category is compared as a whole, so "Quorvane, Privat" doesn't match. The title plays no
// part. Starts may differ by 0.0001 days, which is 8.64 seconds. Without channel information both
// sides come to channel 0 and still match.
bool TRecorderOutlook::MatchesItem(const TAutoObject& Appointment, const TSIFI& Item) {
  const TDateTime start = Appointment.Read("Start").ToDate();
  if (Appointment.Read("Categories").ToString() != OutlookCategory) return false;
  std::int32_t kanum = 0;
  std::string channelName;
  ChannelOf(Item, kanum, channelName);
  return ReadKanumTag(Appointment.Read("Body").ToString()) == kanum &&
         std::fabs(start - Item.TimeStart) <= SameStartDays;
}

// Uses the appointment kept by EnumerateItems if there is one, otherwise searches the calendar. A
// search without a match also returns 0, as there is nothing left to delete.
std::int32_t TRecorderOutlook::DeleteRecord(TSIFI& Item) {
  TRecorder::DeleteRecord(Item);
  if (!Initialized) return RecNotInitiated;
  // Gives null when Extra is empty or holds another type, which leads to the search.
  const TAutoObject* kept = std::any_cast<TAutoObject>(&Item.Extra);
  try {
    return AccessCalendar([&](const TAutoObject& Folder) {
      if (kept != nullptr && *kept) {
        try {
          kept->Call("Delete");
        } catch (const EOleSysError&) {
          // A failed direct deletion is final: it has its own message and doesn't fall back on the
          // search.
          AddPendingError("direct deletion call failed " + Item.Title, RecAppointmentNotDeleted);
          return RecAppointmentNotDeleted;
        }
        return 0;
      }
      const TAutoObject items = Folder.Object("Items");
      const std::int32_t count = items.Read("count").ToInt();
      // The calendar program counts its items from 1.
      for (std::int32_t index = 1; index <= count; ++index) {
        const TAutoObject appointment = items.Object("Item", {TVariant(index)});
        if (!MatchesItem(appointment, Item)) continue;
        appointment.Call("Delete");
        // Stops at the first match. After a deletion the count and the positions read before would
        // no longer hold.
        break;
      }
      return 0;
    });
  } catch (const EOleSysError&) {
    AddPendingError("deletion call failed " + Item.Title, RecAppointmentNotDeleted);
    return RecAppointmentNotDeleted;
  }
}

// Replaces Items with what the calendar holds under this recorder's category. When a read fails
// midway, Items has a value but is incomplete, so the returned code decides whether the list may
// be trusted.
std::int32_t TRecorderOutlook::EnumerateItems() {
  TRecorder::EnumerateItems();
  if (!Initialized) return 0;
  try {
    return AccessCalendar([&](const TAutoObject& Folder) {
      {
        // The lists are locked just for the short changes here and at the push below, not during
        // the calls into the calendar program, which can take long.
        const TSharedListsGuard guard(*this);
        Items.emplace();
      }
      const TAutoObject items = Folder.Object("Items");
      const std::int32_t count = items.Read("count").ToInt();
      for (std::int32_t index = 1; index <= count; ++index) {
        const TAutoObject appointment = items.Object("Item", {TVariant(index)});
        if (appointment.Read("Categories").ToString() != OutlookCategory) continue;
        auto item = std::make_unique<TSIFI>();
        item->RecorderId = RecorderID;
        item->Kanum = ReadKanumTag(appointment.Read("body").ToString());
        item->Title = appointment.Read("Subject").ToString();
        item->TimeStart = appointment.Read("Start").ToDate();
        item->TimeEnd = appointment.Read("End").ToDate();
        // Kept for a later deletion on this thread.
        item->Extra = appointment;
        const TSharedListsGuard guard(*this);
        Items->push_back(std::move(item));
      }
      return 0;
    });
  } catch (const EOleSysError&) {
    AddPendingError(Name + ": OLE error syncronizing entries", RecOutlookInitFailed);
    return RecOutlookInitFailed;
  }
}

std::string TRecorderOutlook::SetupLibraryPath() const {
  return AddTrailingBackslash(InterfaceFolder) + CalpaneFileName;
}

// The dialog works on a copy, so reminderLock_ isn't held while it is open. Whatever result the
// library gives, the settings are taken back; without a result they stay as they were.
std::optional<std::int32_t> TRecorderOutlook::RunSetupLibrary() {
  TReminderSettings settings = Reminder();
  const std::optional<std::int32_t> result = ShowCalpaneSetup(SetupLibraryPath(), settings);
  if (result) SetReminder(settings);
  return result;
}

std::int32_t TRecorderOutlook::ShowSetup() {
  if (!FileThere(SetupLibraryPath())) return RecSetupLibraryMissing;
  RunSetupLibrary();
  return 0;
}

// Returns whether planning may go on. It may when no dialog is wanted or possible and when the
// library gave no result; after a dialog, only the answer 1 lets it continue.
bool TRecorderOutlook::EnsureSetup(bool MayShowDialog) {
  if (!MayShowDialog || !Reminder().ShowDialog || !FileThere(SetupLibraryPath())) return true;
  const std::optional<std::int32_t> result = RunSetupLibrary();
  return !result || *result == 1;
}

}  // namespace qv
