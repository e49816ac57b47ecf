/*
 * Serves a calendar held in memory through late-bound automation calls. A client goes from the
 * application to the namespace, the folder, its items and an appointment, and each step hands out
 * a new object. The shared base turns names into ids and each Invoke into a Call under the
 * calendar's lock, with errors passed back as exception details. The objects are thin views of one
 * calendar; only an appointment object holds data, shared with the calendar's list once it is
 * saved. Tests steer failures and resets through extra members of the application.
 */
#include "peers/fakeoutlook/outlook_objects.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/ole_error.h"
#include "platform/com/server_module.h"

namespace qv {
namespace {

constexpr const char* Source = "Microsoft Outlook";
constexpr LONG FolderCalendar = 9;
constexpr LONG ItemAppointment = 1;

// Only written values are stored; Read supplies the defaults for the others. "end" is never
// stored, as it is worked out from start and duration.
struct TAppointment {
  std::map<std::string, TVariant> properties;  // by lower-case name
};

// The one calendar and the tests' scripts; `lock` guards them and every appointment.
struct TCalendar {
  // Being recursive, it lets a thread that is already inside Invoke enter it again without
  // blocking itself.
  std::recursive_mutex lock;
  std::vector<std::shared_ptr<TAppointment>> items;  // in calendar order
  // A lower-case member name, empty for none. It applies to every kind of object that has a member
  // of that name.
  std::string failingMember;
  bool noCalendar = false;
};

TCalendar& Calendar() {
  static TCalendar calendar;
  return calendar;
}

std::string Lower(std::string text) {
  // Only A to Z change, whatever the locale, so the bytes of UTF-8 umlauts pass through intact.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return text;
}

[[noreturn]] void Raise(const std::string& text) { throw EOleException(DISP_E_EXCEPTION, Source, text); }

// A model object: its members by name (ids are their positions from 1), called with the
// positional arguments in natural order and, for a put, the value.
class TFakeObject : public TComObject<TNoTypeInfo<IDispatch>> {
public:
  HRESULT GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) override {
    if (names == nullptr || ids == nullptr || count == 0) return E_POINTER;
    // Ids that stay unresolved must read DISPID_UNKNOWN, so all are preset before the search.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    const std::vector<std::string>& members = Members();
    const std::string wanted = Lower(Utf16ToUtf8(names[0]));
    const auto found = std::find(members.begin(), members.end(), wanted);
    if (found == members.end()) return DISP_E_UNKNOWNNAME;
    ids[0] = static_cast<DISPID>(found - members.begin()) + 1;
    // Only the member name is resolved, not names of arguments. Asking for "Count" and one
    // argument name gives ids[0] = 2 in the items object, but the answer is still
    // DISP_E_UNKNOWNNAME.
    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
  }

  HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT*) override {
    const std::vector<std::string>& members = Members();
    if (member < 1 || member > static_cast<DISPID>(members.size())) return DISP_E_MEMBERNOTFOUND;
    if (params == nullptr) return E_POINTER;
    const std::string& name = members[static_cast<std::size_t>(member - 1)];
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    // In a put the new value travels as a named argument in rgvarg[0]; this check makes sure that
    // it exists before its address is taken below.
    if (put && params->cNamedArgs == 0) return DISP_E_PARAMNOTFOUND;
    std::vector<TVariant> arguments;
    // Automation passes arguments last to first, with the named ones in front. With cArgs 3 and
    // cNamedArgs 1 the loop takes rgvarg[2], then rgvarg[1], and leaves rgvarg[0] as the value.
    for (UINT i = params->cArgs; i > params->cNamedArgs; --i) arguments.emplace_back(params->rgvarg[i - 1]);
    try {
      std::lock_guard guard(Calendar().lock);
      // The scripted failure strikes before Call, so the failing member has changed nothing.
      if (!Calendar().failingMember.empty() && Calendar().failingMember == name) Raise("Der Vorgang ist fehlgeschlagen.");
      TVariant answer = Call(name, arguments, put ? &params->rgvarg[0] : nullptr);
      // Detach hands the value to the caller, who must clear it. A put has no answer to give.
      if (result != nullptr && !put) *result = answer.Detach();
      return S_OK;
    } catch (const EOleSysError& error) {
      if (exception != nullptr) {
        *exception = EXCEPINFO{};
        exception->bstrSource = SysAllocStringUtf8(Source);
        exception->bstrDescription = SysAllocStringUtf8(error.what());
        exception->scode = error.ErrorCode;
      }
      // Every caught error ends in this one code. The specific one, such as DISP_E_BADPARAMCOUNT
      // for a missing argument, is found only in scode.
      return DISP_E_EXCEPTION;
    }
  }

protected:
  // Names must be in lower case, as they are compared with a lowered name. Their order sets the
  // ids, and the list must outlive the call because Invoke keeps a reference into it.
  virtual const std::vector<std::string>& Members() const = 0;
  virtual TVariant Call(const std::string& member, const std::vector<TVariant>& arguments, const VARIANT* value) = 0;

  static const TVariant& Argument(const std::vector<TVariant>& arguments, std::size_t index) {
    if (index >= arguments.size()) throw EOleSysError(DISP_E_BADPARAMCOUNT);
    return arguments[index];
  }
};

// A new object of kind T as a value that holds its one reference.
template <class T, class... TArgs>
TVariant ObjectValue(TArgs&&... made) {
  T* object = new T(std::forward<TArgs>(made)...);
  // This reference keeps the object alive until the variant has taken its own; the Release below
  // then leaves the variant as sole owner.
  object->AddRef();
  TVariant value(static_cast<IDispatch*>(object));
  object->Release();
  return value;
}

class TAppointmentItem final : public TFakeObject {
public:
  explicit TAppointmentItem(std::shared_ptr<TAppointment> appointment) : appointment_(std::move(appointment)) {}

protected:
  const std::vector<std::string>& Members() const override {
    static const std::vector<std::string> members{"subject",
                                                  "location",
                                                  "start",
                                                  "duration",
                                                  "end",
                                                  "reminderminutesbeforestart",
                                                  "reminderset",
                                                  "body",
                                                  "categories",
                                                  "busystatus",
                                                  "importance",
                                                  "reminderoverridedefault",
                                                  "reminderplaysound",
                                                  "remindersoundfile",
                                                  "save",
                                                  "delete"};
    return members;
  }

  TVariant Call(const std::string& member, const std::vector<TVariant>&, const VARIANT* value) override {
    auto& items = Calendar().items;
    // Entries are found by identity, not by content, so two appointments with equal properties
    // stay distinct. The search is repeated for each call because deletions shift positions.
    const auto stored = std::find(items.begin(), items.end(), appointment_);
    if (member == "save") {
      // Saving again adds no second entry; property changes already show in the list, since the
      // data is shared.
      if (stored == items.end()) items.push_back(appointment_);
      return {};
    }
    if (member == "delete") {
      // Raised for an appointment that was never saved as well as for a second delete. After a
      // delete the object keeps its properties, and a save puts it back at the end of the list.
      if (stored == items.end()) Raise("Das Element wurde verschoben oder gelöscht.");
      items.erase(stored);
      return {};
    }
    auto& properties = appointment_->properties;
    if (value != nullptr) {
      TVariant written(*value);
      // Converted on writing, so that the sums with "end" work on a date.
      if (member == "start") written = written.As(VT_DATE);
      if (member == "end") {
        const DATE start = Read("start").ToDate();
        // A DATE counts days, so the difference times 1440 gives minutes: 10:00 to 11:30 is 0.0625
        // days, or 90. Adding 0.5 rounds, where the cast alone could turn 89.9999 into 89. Since
        // only the duration is kept, moving the start later moves the end too.
        properties["duration"] = TVariant(static_cast<std::int32_t>((written.ToDate() - start) * 1440 + 0.5));
        return {};
      }
      properties[member] = std::move(written);
      return {};
    }
    if (member == "end") return TVariant::Date(Read("start").ToDate() + Read("duration").ToInt() / 1440.0);
    return Read(member);
  }

private:
  // Gives an unwritten property a default of its expected type. A new appointment thus starts at
  // date 0 and, with 30 minutes, ends at 0 + 30 / 1440.
  TVariant Read(const std::string& member) const {
    const auto found = appointment_->properties.find(member);
    if (found != appointment_->properties.end()) return found->second;
    if (member == "start") return TVariant::Date(0);
    if (member == "duration") return TVariant(std::int32_t{30});
    if (member == "reminderset" || member == "reminderoverridedefault" || member == "reminderplaysound")
      return TVariant(false);
    if (member == "reminderminutesbeforestart" || member == "busystatus" || member == "importance")
      return TVariant(std::int32_t{0});
    return TVariant("");
  }

  std::shared_ptr<TAppointment> appointment_;
};

class TItems final : public TFakeObject {
protected:
  const std::vector<std::string>& Members() const override {
    static const std::vector<std::string> members{"add", "count", "item"};
    return members;
  }
  TVariant Call(const std::string& member, const std::vector<TVariant>& arguments, const VARIANT*) override {
    auto& items = Calendar().items;
    if (member == "count") return TVariant(static_cast<std::int32_t>(items.size()));
    if (member == "add") {
      if (!arguments.empty() && arguments[0].ToInt() != ItemAppointment) Raise("Nur Termine sind hier möglich.");
      // The new appointment is not in the list yet; "count" rises only when it is saved.
      return ObjectValue<TAppointmentItem>(std::make_shared<TAppointment>());
    }
    const std::int32_t index = Argument(arguments, 0).ToInt();
    // Positions run from 1 to the count, so 0 is refused. Deleting entry 1 makes the former entry
    // 2 the new 1, so a client that deletes while looping should go from the last one down.
    if (index < 1 || index > static_cast<std::int32_t>(items.size())) Raise("Arrayindex außerhalb der Grenzen.");
    return ObjectValue<TAppointmentItem>(items[static_cast<std::size_t>(index - 1)]);
  }
};

class TFolder final : public TFakeObject {
protected:
  const std::vector<std::string>& Members() const override {
    static const std::vector<std::string> members{"items", "name"};
    return members;
  }
  TVariant Call(const std::string& member, const std::vector<TVariant>&, const VARIANT*) override {
    if (member == "name") return TVariant("Kalender");
    return ObjectValue<TItems>();
  }
};

class TNamespace final : public TFakeObject {
protected:
  const std::vector<std::string>& Members() const override {
    static const std::vector<std::string> members{"getdefaultfolder"};
    return members;
  }
  TVariant Call(const std::string&, const std::vector<TVariant>& arguments, const VARIANT*) override {
    if (Argument(arguments, 0).ToInt() != FolderCalendar) Raise("Dieser Ordner ist hier nicht vorhanden.");
    if (Calendar().noCalendar) {
      TVariant none;
      // The call itself succeeds with a null value in place of the folder, so the client has to
      // check what it got.
      none.vt = VT_NULL;
      return none;
    }
    return ObjectValue<TFolder>();
  }
};

class TApplication final : public TFakeObject {
protected:
  const std::vector<std::string>& Members() const override {
    static const std::vector<std::string> members{"getnamespace", "version", "qvfakereset", "qvfakefail",
                                                  "qvfakenocalendar"};
    return members;
  }
  TVariant Call(const std::string& member, const std::vector<TVariant>& arguments, const VARIANT* value) override {
    TCalendar& calendar = Calendar();
    if (member == "version") return TVariant("12.0.0.6423");
    if (member == "qvfakereset") {
      // Appointment objects that clients still hold survive this, but they are no longer in the
      // list, so deleting one raises an error.
      calendar.items.clear();
      calendar.failingMember.clear();
      calendar.noCalendar = false;
      return {};
    }
    if (member == "qvfakefail" && value != nullptr) {
      // Stored in lower case to match the member lists. Writing an empty text ends the scripted
      // failure.
      calendar.failingMember = Lower(TVariant(*value).ToString());
      return {};
    }
    if (member == "qvfakenocalendar" && value != nullptr) {
      calendar.noCalendar = TVariant(*value).ToBool();
      return {};
    }
    // Reading one of the two put-only test members also ends here.
    if (member != "getnamespace") throw EOleSysError(DISP_E_MEMBERNOTFOUND);
    if (Argument(arguments, 0).ToString() != "MAPI") Raise("Unbekannter Namensraum.");
    return ObjectValue<TNamespace>();
  }
};

}  // namespace

// Each application object made here works on the same calendar, so appointments and scripts carry
// over from one to the next until a reset.
HRESULT CreateOutlookApplication(REFIID riid, void** object) {
  return CreateServerObject<TApplication>(riid, object);
}

}  // namespace qv
