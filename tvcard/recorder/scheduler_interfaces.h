#pragma once
// The recording scheduler of the TV-card software: the objects the console recorder creates by
// ProgID and calls by slot, and the TV-card recorder of the main program calls by name. Slots
// count IUnknown's three and IDispatch's four; the slots marked unused hold members of the
// software that no caller here uses.
#include "platform/com/dispatch.h"

namespace qv {

inline constexpr char SchedulerProgId[] = "WdrkScheduler.Scheduler";
inline constexpr char RecordingtaskProgId[] = "WdrkScheduler.Recordingtask";

// Results of adding or removing a task.
enum TSchedulerResult : LONG {
  SchedulerDone = 0,
  SchedulerTimeOverlap = 1,
  SchedulerStartPassed = 2,
  SchedulerStartAfterStop = 3,
  SchedulerInvalidTaskId = 4,
  SchedulerInvalidPointer = 5,
  SchedulerUnknownError = 6,
  SchedulerNotImplemented = 7,
  SchedulerInvalidTask = 8,
  SchedulerTaskIdExists = 9,
};

// One recording task; its properties by name: Channel, startTime, duration, filename, Repeat,
// title, Priority, Id (read only), VisionID (the device type), ChannelName.
class IRecordingtask : public IDispatch {
public:
  static constexpr IID iid = Guid("{E2DE518A-3D05-46ED-B6B6-F473640186BB}");
  using TBase = IDispatch;

  virtual HRESULT get_Channel(LONG* channelId) = 0;  // 7
  virtual HRESULT put_Channel(LONG channelId) = 0;   // 8
  virtual HRESULT get_startTime(DATE* start) = 0;    // 9
  virtual HRESULT put_startTime(DATE start) = 0;     // 10
  virtual HRESULT get_duration(LONG* seconds) = 0;   // 11
  virtual HRESULT put_duration(LONG seconds) = 0;    // 12
  virtual HRESULT get_filename(BSTR* path) = 0;      // 13
  virtual HRESULT put_filename(BSTR path) = 0;       // 14
  virtual HRESULT get_Repeat(LONG* repeat) = 0;      // 15
  virtual HRESULT put_Repeat(LONG repeat) = 0;       // 16
  virtual HRESULT get_title(BSTR* title) = 0;        // 17
  virtual HRESULT put_title(BSTR title) = 0;         // 18
  virtual HRESULT get_Priority(LONG* priority) = 0;  // 19
  virtual HRESULT put_Priority(LONG priority) = 0;   // 20
  virtual HRESULT Unused21() { return E_NOTIMPL; }
  virtual HRESULT Unused22() { return E_NOTIMPL; }
  virtual HRESULT Unused23() { return E_NOTIMPL; }
  virtual HRESULT Unused24() { return E_NOTIMPL; }
  virtual HRESULT Unused25() { return E_NOTIMPL; }
  virtual HRESULT get_Id(LONG* id) = 0;  // 26
  virtual HRESULT Unused27() { return E_NOTIMPL; }
  virtual HRESULT Unused28() { return E_NOTIMPL; }
  virtual HRESULT Unused29() { return E_NOTIMPL; }
  virtual HRESULT Unused30() { return E_NOTIMPL; }
  virtual HRESULT Unused31() { return E_NOTIMPL; }
  virtual HRESULT Unused32() { return E_NOTIMPL; }
  virtual HRESULT Unused33() { return E_NOTIMPL; }
  virtual HRESULT Unused34() { return E_NOTIMPL; }
  virtual HRESULT Unused35() { return E_NOTIMPL; }
  virtual HRESULT Unused36() { return E_NOTIMPL; }
  virtual HRESULT Unused37() { return E_NOTIMPL; }
  virtual HRESULT Unused38() { return E_NOTIMPL; }
  virtual HRESULT Unused39() { return E_NOTIMPL; }
  virtual HRESULT Unused40() { return E_NOTIMPL; }
  virtual HRESULT Unused41() { return E_NOTIMPL; }
  virtual HRESULT Unused42() { return E_NOTIMPL; }
  virtual HRESULT Unused43() { return E_NOTIMPL; }
  virtual HRESULT Unused44() { return E_NOTIMPL; }
  virtual HRESULT Unused45() { return E_NOTIMPL; }
  virtual HRESULT Unused46() { return E_NOTIMPL; }
  virtual HRESULT get_VisionID(LONG* deviceType) = 0;  // 47
  virtual HRESULT put_VisionID(LONG deviceType) = 0;   // 48
  virtual HRESULT get_ChannelName(BSTR* name) = 0;     // 49
  virtual HRESULT put_ChannelName(BSTR name) = 0;      // 50
};

// The scheduled tasks: Count, and Item(index from 0) giving a task.
class IRecordingtasks : public IDispatch {
public:
  static constexpr IID iid = Guid("{754A78E2-42D0-4E98-A08A-98EA6344607A}");
  using TBase = IDispatch;

  virtual HRESULT get__NewEnum(IUnknown** enumerator) = 0;          // 7
  virtual HRESULT get_Item(LONG index, IRecordingtask** task) = 0;  // 8
  virtual HRESULT get_Count(LONG* count) = 0;                       // 9
};

// By name: AddTask(task), RemoveTask(id), each giving a TSchedulerResult; GetRecordingtasks().
class IScheduler : public IDispatch {
public:
  static constexpr IID iid = Guid("{8FD44744-9B13-418E-93B2-CFC8A3A7B3F1}");
  using TBase = IDispatch;

  virtual HRESULT AddTask(IRecordingtask* task, LONG* result) = 0;  // 7
  virtual HRESULT Unused8() { return E_NOTIMPL; }
  virtual HRESULT RemoveTask(LONG id, LONG* result) = 0;  // 9
  virtual HRESULT Unused10() { return E_NOTIMPL; }
  virtual HRESULT GetRecordingtasks(IRecordingtasks** tasks) = 0;  // 11
};

// The connection object whose connection point tells when the list of tasks changed.
inline constexpr CLSID CLSID_CoSchedulerConnection = Guid("{58B1EB32-3A76-4D29-B5A7-E4C5ECEE232A}");
class ISchedulerConnection : public IDispatch {
public:
  static constexpr IID iid = Guid("{F67D5FE7-2329-4862-91AE-76CB1BF2F2FC}");
  using TBase = IDispatch;
};
// The event interface, called through IDispatch::Invoke.
inline constexpr IID DIID_ISchedulerEvents = Guid("{99CC63BB-DF84-42F2-8C3B-43C33F092DD0}");
inline constexpr DISPID DISPID_RecordingsChanged = 1;

}  // namespace qv
