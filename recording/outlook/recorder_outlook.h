#pragma once
// TRecorderOutlook, the recorder kind "rct_outlook" (ID 5): planned recordings become
// appointments in the default calendar of the calendar program ("Outlook.Application"), whose
// own reminder is the cue to record. Its appointments carry the category "Quorvane" and the
// channel in the body as "{KANUM:0000000}"; by these the recorder reads them back and deletes
// them. The reminder settings are shown by the outside library Calpane in the interface folder.
//
// Threads: Initialize, Shutdown, AddRecord, DeleteRecord and EnumerateItems run on the task
// thread, which holds its own apartment for them; each operation makes and lets go of its own
// calendar objects, and the appointments kept in enumerated items are used only there. ShowSetup
// runs on the main thread, EnsureSetup where a recording is planned.
//
// setup.xml (private node): "RemMinutesBefore", "RemBusyStatus", "RemSoundFile",
// "RemPlaySound", "RemDoRemind", "RemShowDialog".
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/com/late_binding.h"
#include "recording/outlook/calpane_setup.h"
#include "recording/recorders/recorder.h"

namespace qv {

inline constexpr std::int32_t OutlookRecorderId = 5;
inline constexpr char OutlookProgId[] = "Outlook.Application";
inline constexpr char OutlookCategory[] = "Quorvane";

// The channel identifier of a body's "{KANUM:" tag; 0 when there is none or it is no number.
std::int32_t ReadKanumTag(const std::string& Body);

class TRecorderOutlook : public TRecorder {
public:
  // Starts closer than this (in days) are the same.
  static constexpr double SameStartDays = 0.0001;

  TRecorderOutlook();
  ~TRecorderOutlook() override;

  // The reminder settings, read and changed on either thread.
  TReminderSettings Reminder() const;
  void SetReminder(const TReminderSettings& Settings);

  std::int32_t Initialize() override;
  void Shutdown() override;
  std::int32_t ReadPrivateSettings(TxmlParser& Document) override;
  std::int32_t WritePrivateSettings(TxmlParser& Document) override;
  std::int32_t AddRecord(TSIFI& Item) override;
  std::int32_t DeleteRecord(TSIFI& Item) override;
  std::int32_t EnumerateItems() override;
  std::int32_t ShowSetup() override;
  bool EnsureSetup(bool MayShowDialog) override;

  // The appointment is one of this recorder's for the item: the category alone, the item's
  // channel in the tag and a start within SameStartDays.
  bool MatchesItem(const TAutoObject& Appointment, const TSIFI& Item);

private:
  // Opens the calendar, runs Work on its folder and closes it again; 281040001 for a missing
  // calendar. Failures of Work and of the opening pass on as EOleSysError.
  std::int32_t AccessCalendar(const std::function<std::int32_t(const TAutoObject& Folder)>& Work);
  // The item's channel identifier and channel name from the channel information.
  void ChannelOf(const TSIFI& Item, std::int32_t& Kanum, std::string& ChannelName) const;
  std::string SetupLibraryPath() const;
  bool SoundFileThere() const;

  // Runs the library's dialog on the settings and takes back what it gives.
  std::optional<std::int32_t> RunSetupLibrary();

  mutable std::mutex reminderLock_;
  TReminderSettings reminder_;
  TAutoObject outlook_;
  bool ownApartment_ = false;
};

}  // namespace qv
