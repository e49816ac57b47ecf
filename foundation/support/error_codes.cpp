/*
 * Turns a numeric code into the text that goes to logs and messages. GetErrorCodeText picks the
 * source by the range the code falls in: a fixed word for 0, one of two compiled-in tables, or a
 * hook that other code installs through SetErrorTextHook. Both tables are searched by bisection,
 * so they depend on being sorted, and the build checks that. The hook is the one piece of
 * changeable state; it is read and written under a mutex and called with the mutex released.
 */
#include "foundation/support/error_codes.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace qv {
namespace {

// One table row. Text is a view of a string literal, which lives as long as the program, so Find
// can hand the view out without copying, and the tables can be built at compile time.
struct TCodeText {
  std::int32_t Code;
  std::string_view Text;
};

// Sorted by code.
constexpr TCodeText ProgramCodes[] = {
    {281000000, "The operating system is out of memory or resources."},
    {281002700, "Path to language files not found."},
    {281002800, "basic registry access denied, initialization failed on startup"},
    {281003000, "unbekannter Schnittstellenfehler."},
    {281003001, "Rekorderdatei nicht gefunden."},
    {281003002, "recorder interface not initiated, please run setup."},
    {281003003, "recorder is bussy, a process still running, call denied!"},
    {281003004, "recorder call refused"},
    {281003100, "Unable to load recorder settings"},
    {281003101, "Unable to store recorder settings"},
    {281003102, "External Recorder Setupprogramm not found."},
    {281003103, "External Recorder Client not found."},
    {281005001, "unknown error inside recorder"},
    {281005002, "collision with other record"},
    {281005003, "unknown channel"},
    {281005004, "wrong time"},
    {281005005, "missing title"},
    {281005006, "hardware not ready"},
    {281005007, "disk capacity full"},
    {281005008, "record not found"},
    {281005009, "recorder function not implemented"},
    {281005010, "external programm execution failed"},
    {281005011, "Registry error"},
    {281005012, "No more items to enumerate"},
    {281005013, "Login to account failed"},
    {281005014, "Account timeout"},
    {281005015, "Connection to internet failed, communication impossible"},
    {281005016, "Record request refused, cast already existing"},
    {281005017, "job failed, recorder not initialized"},
    {281005018, "external recorder programm not found"},
    {281005019, "OLE init error accessing Outlook"},
    {281005020, "Setupfile inside recorderdirectory was not found or broken."},
    {281005021, "DLL setupfile inside recorderdirectory was not found."},
    {281005022, "External programm exception."},
    {281005023, "Unknown or wrong KANUM. TVchannel unknown by recorder software."},
    {281005024, "Http connection failed, (idhttp) refused while timeout."},
    {281005025, "WdrkScheduler interface not available"},
    {281005026, "WdrkScheduler interlink to eventsink failed"},
    {281005027, "Channel configuration file not found. Execute Setup first."},
    {281005028, "Recorder software reports bad parameters."},
    {281005029, "Unable to determine capture path."},
    {281005030, "failure: scheduler reports invalid task id."},
    {281005031, "failure: scheduler reports invalid pointer."},
    {281005032, "failure: scheduler reports unkown error."},
    {281005033, "failure: scheduler reports not implemented."},
    {281005034, "failure: scheduler reports invalid task."},
    {281005035, "failure: scheduler reports task id exists."},
    {281005036, "Error connecting to COM server."},
    {281005037, "Error releasing COM server."},
    {281005038, "Error accessing COM server."},
    {281005039, "Encapsulation error accessing recorder."},
    {281005040, "record not found or blocked"},
    {281005041, "record in my list not found"},
    {281005042, "record planning failed, no matching cast."},
    {281005043, "record too big."},
    {281005044, "access denied, recording of telecast prohibited!"},
    {281005045, "record failed, time overlap. Other cast already planned!"},
    {281005046, "record failed, starttime has past."},
    {281005047, "failure: scheduler reports start time after stop time."},
    {281005048, "external programm did not end in time"},
    {281005050, "TV-Channel not supported by this Interface."},
    {281005060, "Deletion failed, RecordID unknown!"},
    {281005100, "specified DLL not found"},
    {281005101, "DLL load error"},
    {281005102, "DLL function not found"},
    {281005110, "Scriptfile not found"},
    {281010503, "recorderinterface was not able to create an appointment item"},
    {281010504, "recorderinterface was not able to delete an appointment item"},
    {281010601, "PC Player is not connected to Mirvo"},
    {281010602, "PC Player is connected to Mirvo that does not support HDD Recording."},
    {281010603, "Channel will not change as Mirvo is not configured for IR device"},
    {281010604, "PC Player is not running"},
    {281010605, "HDTV Channels are not supported yet."},
    {281010606, "Deletion of record failed, record currently under execution."},
    {281010700, "The specified program has already been aired"},
    {281010701, "The specified program was already scheduled and the request was not created"},
    {281010702, "This value is not used in Windows Media Center for Windows Vista"},
    {281010703, "The request was not created because the number of recording events from this request would exceed the maximum allowed value of 50"},
    {281010704, "The request XML has expired"},
    {281010705, "The Electronic Program Guide is not configured"},
    {281010706, "This value is not used in Windows Media Center for Windows Vista"},
    {281010707, "The specified program was not found and the request was not created"},
    {281010708, "The specified program was scheduled but there is a conflict"},
    {281010709, "The specified program was scheduled without conflict"},
    {281010710, "record.c2r not found"},
    {281010711, "MCE EventSchedule has thrown an exception"},
    {281010712, "MCE Lineup has thrown an exception"},
    {281010713, "record.xml not found"},
    {281010714, "MCE has thrown an exception while creating schedule request"},
    {281010715, "MCE ScheduleEvent has thrown an exception"},
    {281010716, "Schedule overlap detection failed"},
    {281010717, "Remote scheduling is disabled"},
    {281010718, "Tuner not configured"},
    {281010719, "XPMCE ClickToRecord has thrown an exception"},
    {281030001, "MAPI interface not ready."},
    {281040001, "COM Interface not ready."},
    {281050001, "Browser colorset definition file not found!"},
};

// The English system texts of the error numbers the program meets (without the system's closing
// line break).
constexpr TCodeText SystemTexts[] = {
    {1, "Incorrect function."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {4, "The system cannot open the file."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {8, "Not enough memory resources are available to process this command."},
    {14, "Not enough memory resources are available to complete this operation."},
    {15, "The system cannot find the drive specified."},
    {21, "The device is not ready."},
    {32, "The process cannot access the file because it is being used by another process."},
    {39, "The disk is full."},
    {50, "The request is not supported."},
    {53, "The network path was not found."},
    {80, "The file exists."},
    {87, "The parameter is incorrect."},
    {112, "There is not enough space on the disk."},
    {123, "The filename, directory name, or volume label syntax is incorrect."},
    {145, "The directory is not empty."},
    {183, "Cannot create a file when that file already exists."},
    {206, "The filename or extension is too long."},
    {1223, "The operation was canceled by the user."},
    {1460, "This operation returned because the timeout period expired."},
};

// Find bisects, and on an unsorted table it would silently miss codes that are there. With these
// checks a row added in the wrong place stops the build instead.
static_assert(std::ranges::is_sorted(ProgramCodes, {}, &TCodeText::Code));
static_assert(std::ranges::is_sorted(SystemTexts, {}, &TCodeText::Code));

// Covers gaps inside a known range as well as codes outside them all: 7 has no row in SystemTexts
// and gives this text, and so does -5.
constexpr std::string_view UnknownError = "unknown Error";

// Taking the table by reference keeps its array type and length, so one function serves both
// tables and std::end works on them.
std::optional<std::string_view> Find(const auto& table, std::int32_t code) {
  // Yields the first row whose code is not below the wanted one, which is not yet a match: looking
  // for 7 in SystemTexts stops at the row for 8.
  const auto it = std::ranges::lower_bound(table, code, {}, &TCodeText::Code);
  // The end test has to come first, because a code above the last row leaves nothing to
  // dereference. The second test rejects gaps: 281005049 stops at 281005050 and yields nullopt.
  if (it == std::end(table) || it->Code != code) return std::nullopt;
  return it->Text;
}

// The mutex and the hook are function-local statics, created at first use, so a hook can be
// installed even while other files' globals are still being initialized.
std::mutex& HookLock() {
  static std::mutex lock;
  return lock;
}

// Returns the shared object itself, not a copy. Callers must hold HookLock for as long as they use
// the reference, as TranslatedText and SetErrorTextHook do.
TErrorTextHook& Hook() {
  static TErrorTextHook hook;
  return hook;
}

// Copies the hook under the lock and calls the copy after releasing it. Calling it with the lock
// held would make other threads wait for the look-up, and would deadlock a hook that itself
// reaches SetErrorTextHook, as the mutex is not recursive. In return, a replaced hook may still be
// running on another thread just after SetErrorTextHook returns, so whatever it refers to must
// outlive such a call.
std::string TranslatedText(std::int32_t code) {
  TErrorTextHook hook;
  {
    std::lock_guard guard(HookLock());
    hook = Hook();
  }
  if (hook) {
    try {
      // The hook's answer is passed on as it is, even when empty; the fallback below serves just a
      // missing hook or one that throws.
      return hook(code);
    } catch (...) {
      // A failing look-up is reported like a missing one.
    }
  }
  // For 282000123 this gives "unknown error (282000123) while translation failed", so the number
  // still reaches the log.
  return "unknown error (" + std::to_string(code) + ") while translation failed";
}

}  // namespace

void SetErrorTextHook(TErrorTextHook hook) {
  std::lock_guard guard(HookLock());
  // The previous hook is destroyed here with the lock held, so destructors of what it captured
  // must not call back into these functions.
  Hook() = std::move(hook);
}

// The tests run from the narrowest case outwards, and the first that applies decides.
std::string GetErrorCodeText(std::int32_t code) {
  if (code == 0) return "success";
  // This range is settled here whether or not a row exists, so a system number never reaches the
  // program table or the hook.
  if (code >= 1 && code <= 4006) return std::string(Find(SystemTexts, code).value_or(UnknownError));
  if (const auto text = Find(ProgramCodes, code)) return std::string(*text);
  // ProgramCodes has no rows in this range, so the search before it cannot hide a hook text.
  if (code >= 282000000 && code <= 282999999) return TranslatedText(code);
  return std::string(UnknownError);
}

}  // namespace qv
