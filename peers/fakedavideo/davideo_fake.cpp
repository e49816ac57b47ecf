/*
 * Stands in for a COM video recording server inside the test process. Each client object is a thin
 * front for the one TRunningServer, so what one object adds, another can list or delete. Server
 * calls check the scripted failure first, then read or change the shared data under `lock`. Adds
 * and deletes go through Change, which releases `lock` before FireToAll passes the event to the
 * sinks of every live object. The control interface scripts answers and reads back what clients
 * sent, and the failure script does not affect it.
 */
#include "peers/fakedavideo/davideo_fake.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "peers/fakedavideo/davideo_control.h"
#include "platform/com/events.h"
#include "platform/com/server_module.h"
#include "recording/davideo/davideo_interfaces.h"

namespace qv {
namespace {

// Kanum and Start together identify a recording, and no two entries share both. The position in
// the list serves as its index, so it shifts when an earlier one is deleted.
struct TRecording {
  DATE Start = 0;  // UTC, whole minutes
  LONG Minutes = 0;
  LONG Kanum = 0;
  LONG Genre = 0;
  std::u16string Title;
  std::u16string ShortDesc;
};

// Holds its own copies of the texts, as the caller's strings need not outlive the call. ReplyInfo
// fills it by position, so the order of the fields matters.
struct TStoredReply {
  LONG Kanum, Minutes, Genre, RequestId;
  DATE Start;
  std::u16string Title, OrigTitle, ShortDesc, LongDesc;
};

class TServerObject;

// The running server. `lock` guards the data; `objectsLock` the live client objects, held while
// events go out so that none of them goes meanwhile.
struct TRunningServer {
  std::mutex lock;
  std::vector<TRecording> recordings;
  std::map<LONG, std::u16string> clients;
  LONG nextClientId = 1;
  // Used up by the next add or delete of any object, unlike failure, which stays until it is
  // replaced or Reset.
  std::optional<LONG> scriptedResult;
  HRESULT failure = S_OK;
  LONG version = 0x01000000;
  std::u16string info = u"DaViDeo TV/Video Server";
  std::vector<TStoredReply> replies;
  LONG switchedKanum = 0;

  std::mutex objectsLock;
  // Plain pointers without a reference: the constructor enters an object and the destructor takes
  // it out, so an entry does not keep its object alive.
  std::set<TServerObject*> objects;
};

TRunningServer& Running() {
  static TRunningServer server;
  return server;
}

std::u16string Text(BSTR text) { return std::u16string(BstrView(text)); }

// A DATE counts days and a day has 1440 minutes, so the limit is half a minute: starts 20 seconds
// apart are the same, 40 seconds apart are not. Comparing exactly would trip over rounding in the
// fractions.
bool SameMinute(DATE a, DATE b) { return std::fabs(a - b) < 0.5 / 1440; }

// Declared ahead because the class calls it, while its body needs the complete class.
void FireToAll(DISPID event, const std::vector<TVariant>& arguments);

class TServerObject final
    : public TComObject<TNoTypeInfo<IDaViDeoServer>, IDaViDeoControl, IConnectionPointContainer> {
public:
  TServerObject() {
    std::lock_guard guard(Running().objectsLock);
    Running().objects.insert(this);
  }
  // Waits while FireToAll is running, so events_ is not destroyed in the middle of a round of
  // events.
  ~TServerObject() override {
    std::lock_guard guard(Running().objectsLock);
    Running().objects.erase(this);
  }

  TConnectionPoint& Events() { return events_; }

  // The server is called by slot only.
  HRESULT GetIDsOfNames(REFIID, OLECHAR**, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

  // Clears the pointer although it fails, so a caller does not release a stray value. Clients get
  // their connection point by asking FindConnectionPoint for the event interface.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
    if (points) *points = nullptr;
    return E_NOTIMPL;
  }
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
    return FindConnectionPointIn({&events_}, riid, point);
  }

  // The Unused methods stand for interface entries the fake does not play. Their numbers are
  // vtable slots: IUnknown and IDispatch take 0 to 6, so 7 is the first of the server's own.
  HRESULT Unused7() override { return E_NOTIMPL; }
  // Does nothing but report 0, yet goes through Answer so that a scripted failure shows here too.
  HRESULT InitialQuery(LONG* unused) override {
    return Answer(unused, [](TRunningServer&) { return LONG{0}; });
  }
  HRESULT GetServerInfo(BSTR* info) override {
    if (info == nullptr) return E_POINTER;
    std::lock_guard guard(Running().lock);
    if (FAILED(Running().failure)) return Running().failure;
    *info = SysAllocStringLen(Running().info.data(), static_cast<UINT>(Running().info.size()));
    return S_OK;
  }
  // The refusals are tested in a fixed order: time, title, collision. Only the same kanum and
  // start minute collide; overlap does not, so 20:00 for 90 minutes and 20:30 on one kanum are
  // both accepted. The number announced counts from 1: the third recording gets 3, while the
  // getters reach it with index 2.
  HRESULT AddRecording(LONG year, LONG month, LONG day, LONG hour, LONG minute, LONG minutes, LONG kanum,
                       LONG genre, BSTR title, BSTR shortDesc, LONG, LONG* result) override {
    return Change(result, dnmAdded, [&](TRunningServer& server, LONG& number) -> LONG {
      DATE start = 0;
      if (!StartOf(year, month, day, hour, minute, start) || minutes <= 0) return dvrWrongTime;
      if (BstrView(title).empty()) return dvrMissingTitle;
      if (Find(server, kanum, start) != server.recordings.end()) return dvrCollision;
      server.recordings.push_back({start, minutes, kanum, genre, Text(title), Text(shortDesc)});
      number = static_cast<LONG>(server.recordings.size());
      return dvrDone;
    });
  }
  HRESULT DeleteRecording(LONG year, LONG month, LONG day, LONG hour, LONG minute, LONG, LONG kanum, LONG, BSTR,
                          BSTR, LONG, LONG* result) override {
    return Change(result, dnmDeleted, [&](TRunningServer& server, LONG& number) -> LONG {
      DATE start = 0;
      StartOf(year, month, day, hour, minute, start);
      const auto found = Find(server, kanum, start);
      if (found == server.recordings.end()) return dvrRecordNotFound;
      // Taken before the erase, which invalidates the iterator. Deleting the second of three
      // announces 2, and the former third then has index 1.
      number = static_cast<LONG>(found - server.recordings.begin()) + 1;
      server.recordings.erase(found);
      return dvrDone;
    });
  }
  HRESULT GetRecordingCount(LONG* count) override {
    return Answer(count, [](TRunningServer& s) { return static_cast<LONG>(s.recordings.size()); });
  }
  HRESULT Unused13() override { return E_NOTIMPL; }
  // Takes no snapshot: the getters read the live list, so a change during an enumeration moves the
  // indexes.
  HRESULT EnumerationStart(LONG* unused) override {
    return Answer(unused, [](TRunningServer&) { return LONG{0}; });
  }
  HRESULT EnumerationEnd(LONG) override {
    std::lock_guard guard(Running().lock);
    return Running().failure;
  }
  HRESULT GetRecordingStart(LONG index, DATE* start) override {
    return Field(index, start, [](const TRecording& r) { return r.Start; });
  }
  HRESULT Unused17() override { return E_NOTIMPL; }
  HRESULT Unused18() override { return E_NOTIMPL; }
  HRESULT Unused19() override { return E_NOTIMPL; }
  HRESULT Unused20() override { return E_NOTIMPL; }
  HRESULT Unused21() override { return E_NOTIMPL; }
  HRESULT Unused22() override { return E_NOTIMPL; }
  HRESULT Unused23() override { return E_NOTIMPL; }
  HRESULT Unused24() override { return E_NOTIMPL; }
  HRESULT Unused25() override { return E_NOTIMPL; }
  HRESULT Unused26() override { return E_NOTIMPL; }
  HRESULT Unused27() override { return E_NOTIMPL; }
  HRESULT GetRecordingDuration(LONG index, LONG* minutes) override {
    return Field(index, minutes, [](const TRecording& r) { return r.Minutes; });
  }
  HRESULT Unused29() override { return E_NOTIMPL; }
  HRESULT GetRecordingKanum(LONG index, LONG* kanum) override {
    return Field(index, kanum, [](const TRecording& r) { return r.Kanum; });
  }
  HRESULT Unused31() override { return E_NOTIMPL; }
  HRESULT Unused32() override { return E_NOTIMPL; }
  HRESULT Unused33() override { return E_NOTIMPL; }
  // Each call allocates a new string, which the caller frees.
  HRESULT GetRecordingTitle(LONG index, BSTR* title) override {
    return Field(index, title, [](const TRecording& r) {
      return SysAllocStringLen(r.Title.data(), static_cast<UINT>(r.Title.size()));
    });
  }
  HRESULT Unused35() override { return E_NOTIMPL; }
  HRESULT Unused36() override { return E_NOTIMPL; }
  HRESULT Unused37() override { return E_NOTIMPL; }
  HRESULT Unused38() override { return E_NOTIMPL; }
  HRESULT Unused39() override { return E_NOTIMPL; }
  HRESULT Unused40() override { return E_NOTIMPL; }
  HRESULT Unused41() override { return E_NOTIMPL; }
  HRESULT Unused42() override { return E_NOTIMPL; }
  HRESULT SwitchChannel(LONG kanum) override {
    std::lock_guard guard(Running().lock);
    if (FAILED(Running().failure)) return Running().failure;
    Running().switchedKanum = kanum;
    return S_OK;
  }
  // Ids count up from 1 and are not used again before Reset. The object remembers the latest one:
  // after registering twice and getting 1 and 2, its changes are announced as coming from 2.
  HRESULT RegisterClient(LONG, BSTR name, LONG* id) override {
    if (id == nullptr) return E_POINTER;
    std::lock_guard guard(Running().lock);
    if (FAILED(Running().failure)) return Running().failure;
    *id = lastClient_ = Running().nextClientId++;
    Running().clients[*id] = Text(name);
    return S_OK;
  }
  HRESULT UnregisterClient(LONG id) override {
    std::lock_guard guard(Running().lock);
    if (FAILED(Running().failure)) return Running().failure;
    // Ids belong to the shared server, so an object can also remove a client that another one
    // registered. An unknown or already removed id gives E_INVALIDARG.
    return Running().clients.erase(id) == 1 ? S_OK : E_INVALIDARG;
  }
  HRESULT Unused46() override { return E_NOTIMPL; }
  HRESULT ReplyInfo(LONG kanum, DATE start, LONG minutes, LONG genre, BSTR title, BSTR origTitle, BSTR shortDesc,
                    BSTR longDesc, LONG requestId) override {
    std::lock_guard guard(Running().lock);
    if (FAILED(Running().failure)) return Running().failure;
    Running().replies.push_back(
        {kanum, minutes, genre, requestId, start, Text(title), Text(origTitle), Text(shortDesc), Text(longDesc)});
    return S_OK;
  }
  HRESULT Unused48() override { return E_NOTIMPL; }
  HRESULT Unused49() override { return E_NOTIMPL; }
  HRESULT GetVersion(LONG, LONG* packed) override {
    return Answer(packed, [](TRunningServer& s) { return s.version; });
  }

  // IDaViDeoControl.
  HRESULT ScriptResult(LONG code) override {
    // A second script set before the first is used replaces it.
    std::lock_guard guard(Running().lock);
    Running().scriptedResult = code;
    return S_OK;
  }
  HRESULT ScriptFailure(HRESULT hr) override {
    std::lock_guard guard(Running().lock);
    Running().failure = hr;
    return S_OK;
  }
  // Reset does not restore these two, so a test that changes them has to set them back itself.
  HRESULT SetVersion(LONG packed, BSTR info) override {
    std::lock_guard guard(Running().lock);
    Running().version = packed;
    Running().info = Text(info);
    return S_OK;
  }
  // Sends the values as given, without checking that such a client or recording exists, and
  // touches no data.
  HRESULT FireNotify(LONG clientId, LONG mode, LONG id) override {
    FireToAll(DISPID_DaViDeoNotify, {TVariant(clientId), TVariant(mode), TVariant(id)});
    return S_OK;
  }
  HRESULT FireInfoRequest(LONG clientId, LONG requestId, LONG kanum, DATE start) override {
    FireToAll(DISPID_DaViDeoInfoRequest,
              {TVariant(clientId), TVariant(requestId), TVariant(kanum), TVariant::Date(start)});
    return S_OK;
  }
  HRESULT GetReply(LONG index, TDaViDeoReply* reply) override {
    if (reply == nullptr) return E_POINTER;
    std::lock_guard guard(Running().lock);
    // S_FALSE is a success code, so a caller must compare with S_OK; SUCCEEDED would also accept
    // the empty case. After two replies, indexes 0 and 1 are filled and 2 gives S_FALSE.
    if (index < 0 || index >= static_cast<LONG>(Running().replies.size())) return S_FALSE;
    const TStoredReply& r = Running().replies[static_cast<std::size_t>(index)];
    auto copy = [](const std::u16string& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); };
    *reply = {r.Kanum,         r.Start,           r.Minutes,          r.Genre,    copy(r.Title),
              copy(r.OrigTitle), copy(r.ShortDesc), copy(r.LongDesc), r.RequestId};
    return S_OK;
  }
  HRESULT GetClientCount(LONG* count) override {
    if (count == nullptr) return E_POINTER;
    std::lock_guard guard(Running().lock);
    *count = static_cast<LONG>(Running().clients.size());
    return S_OK;
  }
  HRESULT GetSwitchedKanum(LONG* kanum) override {
    if (kanum == nullptr) return E_POINTER;
    std::lock_guard guard(Running().lock);
    *kanum = Running().switchedKanum;
    return S_OK;
  }
  // Clears the data but leaves objects, their event connections and their remembered client ids
  // alone. As ids start at 1 again, an object should register anew before its changes are matched
  // to a client.
  HRESULT Reset() override {
    std::lock_guard guard(Running().lock);
    TRunningServer& server = Running();
    server.recordings.clear();
    server.clients.clear();
    server.nextClientId = 1;
    server.scriptedResult.reset();
    server.failure = S_OK;
    server.replies.clear();
    server.switchedKanum = 0;
    return S_OK;
  }

private:
  // An add or delete: a scripted result answers instead; a change done is announced as coming
  // from this object's client, with the recording's number.
  template <class TWork>
  HRESULT Change(LONG* result, LONG mode, TWork work) {
    if (result == nullptr) return E_POINTER;
    LONG client = 0;
    LONG number = 0;
    {
      std::lock_guard guard(Running().lock);
      TRunningServer& server = Running();
      // Tested before the scripted result, so a call that fails here leaves the script for a later
      // one.
      if (FAILED(server.failure)) return server.failure;
      // Returns before work and before the event, so even a scripted dvrDone changes and announces
      // nothing.
      if (server.scriptedResult) {
        *result = *std::exchange(server.scriptedResult, std::nullopt);
        return S_OK;
      }
      // Read under the lock, as RegisterClient writes it under the same one.
      client = lastClient_;
      *result = work(server, number);
    }
    // Sent after `lock` is released, so a sink may call the server back, for example to read the
    // new list. A refusal raises no event and still returns S_OK, with the reason in *result.
    if (*result == dvrDone) FireToAll(DISPID_DaViDeoNotify, {TVariant(client), TVariant(mode), TVariant(number)});
    return S_OK;
  }
  // Call with `lock` held; the iterator is good only until the list changes.
  static std::vector<TRecording>::iterator Find(TRunningServer& server, LONG kanum, DATE start) {
    return std::find_if(server.recordings.begin(), server.recordings.end(),
                        [&](const TRecording& r) { return r.Kanum == kanum && SameMinute(r.Start, start); });
  }
  static bool StartOf(LONG year, LONG month, LONG day, LONG hour, LONG minute, DATE& start) {
    SYSTEMTIME time;
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    return SystemTimeToVariantTime(&time, &start) != 0;
  }
  // Shared frame of the simple getters: read runs under the lock, and the output is written only
  // on success.
  template <class T, class TRead>
  static HRESULT Answer(T* out, TRead read) {
    if (out == nullptr) return E_POINTER;
    std::lock_guard guard(Running().lock);
    if (FAILED(Running().failure)) return Running().failure;
    *out = read(Running());
    return S_OK;
  }
  // As Answer, for one recording by index from 0: with three recordings, 3 and -1 both give
  // E_INVALIDARG.
  template <class T, class TRead>
  static HRESULT Field(LONG index, T* out, TRead read) {
    if (out == nullptr) return E_POINTER;
    std::lock_guard guard(Running().lock);
    TRunningServer& server = Running();
    if (FAILED(server.failure)) return server.failure;
    if (index < 0 || index >= static_cast<LONG>(server.recordings.size())) return E_INVALIDARG;
    *out = read(server.recordings[static_cast<std::size_t>(index)]);
    return S_OK;
  }

  // The client this object registered last: the one its changes come from.
  LONG lastClient_ = 0;
  TConnectionPoint events_{Identity(), this, DIID_IDaViDeoServerEvents};
};

// Each object holds the sinks of its own clients, so the loop is needed to reach them all,
// including those of the object that made the change. The caller must not hold objectsLock, and a
// sink called from here must not create or destroy a server object, as both take that lock.
void FireToAll(DISPID event, const std::vector<TVariant>& arguments) {
  std::lock_guard guard(Running().objectsLock);
  for (TServerObject* object : Running().objects) object->Events().Fire(event, arguments);
}

}  // namespace

// The state lives in Running(), not in the object, so it outlasts every object made here; Reset
// gives the next test an empty list.
HRESULT CreateDaViDeoServer(REFIID riid, void** object) { return CreateServerObject<TServerObject>(riid, object); }

}  // namespace qv
