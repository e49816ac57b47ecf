/*
 * Implements a task object whose properties read and write one in-memory record. Direct calls go
 * straight to the getters and putters; calls by name or id go through a dispatch table whose
 * handlers end in those same methods, so both ways behave alike. Nothing here touches the task
 * file or checks a value: the scheduler does that when a task is added, after copying the object's
 * properties out with ReadRecordingtask. In the other direction MakeRecordingtask wraps a stored
 * record for a client.
 */
#include "peers/fakescheduler/recording_task.h"

#include "platform/com/dispatch_table.h"

namespace qv {
namespace {

// Each call allocates a new BSTR, which the caller owns and has to free.
HRESULT GiveText(const std::string& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = SysAllocStringUtf8(text);
  return S_OK;
}

// T is deduced from both arguments, so a field whose type differs from the property's does not
// compile.
template <class T>
HRESULT Give(T value, T* out) {
  if (out == nullptr) return E_POINTER;
  *out = value;
  return S_OK;
}

// The dispatch handlers of a property: a getter gives the slot's value as `Type`, a putter
// hands the converted value to its slot.
template <class T>
struct TPropertyValue;
// The primary template has no definition, so a property of a type without a specialization fails
// to compile.
template <>
struct TPropertyValue<LONG> {
  static constexpr VARTYPE Type = VT_I4;
  static LONG Of(const TVariant& value) { return value.lVal; }
};
template <>
struct TPropertyValue<DATE> {
  static constexpr VARTYPE Type = VT_DATE;
  static DATE Of(const TVariant& value) { return value.date; }
};
template <>
struct TPropertyValue<BSTR> {
  static constexpr VARTYPE Type = VT_BSTR;
  static BSTR Of(const TVariant& value) { return value.bstrVal; }
};

// With the getter as a template argument, each property gets a plain function of its own that the
// table can point to.
template <class T, HRESULT (IRecordingtask::*Getter)(T*)>
HRESULT GetProperty(IRecordingtask& self, TInvokeArgs& args) {
  return args.ReturnOf(self, Getter, TPropertyValue<T>::Type);
}

template <class T, HRESULT (IRecordingtask::*Putter)(T)>
HRESULT PutProperty(IRecordingtask& self, TInvokeArgs& args) {
  // The local has to outlive the putter call: for a text, Of returns the pointer held in the
  // variant, and the putter converts it to UTF-8 before the variant goes away.
  const TVariant value = args.PutValue(TPropertyValue<T>::Type);
  return (self.*Putter)(TPropertyValue<T>::Of(value));
}

// Makes two table entries with the same name and id, told apart by their flags. Id has no putter
// in the class, so its single entry is written out in the table.
#define QV_TASK_PROPERTY(name, id, type, getter, putter)                                   \
  {name, id, DISPATCH_PROPERTYGET, {}, &GetProperty<type, &IRecordingtask::getter>},       \
  {                                                                                        \
    name, id, DISPATCH_PROPERTYPUT, {}, &PutProperty<type, &IRecordingtask::putter>       \
  }

// Works on its own copy of the record: a putter changes this object alone, never a stored task.
// After AddTask the client's object also keeps its old Id, because the new one is given to the
// scheduler's copy.
class TRecordingtask final : public TComObject<TDualImpl<IRecordingtask>> {
public:
  explicit TRecordingtask(const TSchedulerTask& task = {}) : task_(task) {}

  HRESULT get_Channel(LONG* value) override { return Give(task_.ChannelId, value); }
  HRESULT put_Channel(LONG value) override { return Set(task_.ChannelId, value); }
  HRESULT get_startTime(DATE* value) override { return Give(task_.Start, value); }
  HRESULT put_startTime(DATE value) override { return Set(task_.Start, value); }
  HRESULT get_duration(LONG* value) override { return Give(task_.Duration, value); }
  HRESULT put_duration(LONG value) override { return Set(task_.Duration, value); }
  HRESULT get_filename(BSTR* value) override { return GiveText(task_.FileName, value); }
  HRESULT put_filename(BSTR value) override { return Set(task_.FileName, BstrToUtf8(value)); }
  HRESULT get_Repeat(LONG* value) override { return Give(task_.Repeat, value); }
  HRESULT put_Repeat(LONG value) override { return Set(task_.Repeat, value); }
  HRESULT get_title(BSTR* value) override { return GiveText(task_.Title, value); }
  HRESULT put_title(BSTR value) override { return Set(task_.Title, BstrToUtf8(value)); }
  HRESULT get_Priority(LONG* value) override { return Give(task_.Priority, value); }
  HRESULT put_Priority(LONG value) override { return Set(task_.Priority, value); }
  HRESULT get_Id(LONG* value) override { return Give(task_.Id, value); }
  HRESULT get_VisionID(LONG* value) override { return Give(task_.DeviceType, value); }
  HRESULT put_VisionID(LONG value) override { return Set(task_.DeviceType, value); }
  HRESULT get_ChannelName(BSTR* value) override { return GiveText(task_.ChannelName, value); }
  HRESULT put_ChannelName(BSTR value) override { return Set(task_.ChannelName, BstrToUtf8(value)); }

protected:
  const TDispatchTable<IRecordingtask>& DispatchTable() const override {
    // One table serves all objects; the handlers get the object as `self`, so it holds no state of
    // a single task.
    static const TDispatchTable<IRecordingtask> table{
        QV_TASK_PROPERTY("Channel", 1, LONG, get_Channel, put_Channel),
        QV_TASK_PROPERTY("startTime", 2, DATE, get_startTime, put_startTime),
        QV_TASK_PROPERTY("duration", 3, LONG, get_duration, put_duration),
        QV_TASK_PROPERTY("filename", 4, BSTR, get_filename, put_filename),
        QV_TASK_PROPERTY("Repeat", 5, LONG, get_Repeat, put_Repeat),
        QV_TASK_PROPERTY("title", 6, BSTR, get_title, put_title),
        QV_TASK_PROPERTY("Priority", 7, LONG, get_Priority, put_Priority),
        {"Id", 8, DISPATCH_PROPERTYGET, {}, &GetProperty<LONG, &IRecordingtask::get_Id>},
        QV_TASK_PROPERTY("VisionID", 9, LONG, get_VisionID, put_VisionID),
        QV_TASK_PROPERTY("ChannelName", 10, BSTR, get_ChannelName, put_ChannelName),
    };
    return table;
  }

private:
  template <class T, class U>
  static HRESULT Set(T& field, U value) {
    field = std::move(value);
    return S_OK;
  }

  TSchedulerTask task_;
};

#undef QV_TASK_PROPERTY

}  // namespace

HRESULT CreateRecordingtask(REFIID riid, void** object) {
  // The temporary pointer lets go of its reference when the statement ends, so the object survives
  // only if QueryInterface gave the caller one.
  return MakeRecordingtask()->QueryInterface(riid, object);
}

TComPtr<IRecordingtask> MakeRecordingtask(const TSchedulerTask& task) {
  return TComPtr<IRecordingtask>(new TRecordingtask(task));
}

bool ReadRecordingtask(IRecordingtask& object, TSchedulerTask& task) {
  TBStr title, channelName, fileName;
  // Goes through the interface alone, so it also reads task objects of another class. Every getter
  // runs even after one has failed, and the numbers are written straight into `task`, which may
  // thus be partly filled when the result is false.
  const HRESULT results[] = {
      object.get_Id(&task.Id),
      object.get_title(title.Put()),
      object.get_startTime(&task.Start),
      object.get_duration(&task.Duration),
      object.get_Channel(&task.ChannelId),
      object.get_ChannelName(channelName.Put()),
      object.get_filename(fileName.Put()),
      object.get_Repeat(&task.Repeat),
      object.get_Priority(&task.Priority),
      object.get_VisionID(&task.DeviceType),
  };
  for (const HRESULT hr : results) {
    if (FAILED(hr)) return false;
  }
  // The texts are converted only once all getters have succeeded, so on failure those in `task`
  // are unchanged.
  task.Title = title.Utf8();
  task.ChannelName = channelName.Utf8();
  task.FileName = fileName.Utf8();
  return true;
}

}  // namespace qv
