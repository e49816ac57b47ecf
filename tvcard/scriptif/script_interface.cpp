/*
 * Connects script objects to the TV-card family objects, which live in one process-wide array and
 * are shared by the objects initialised with the same type. Initialize finds or creates the
 * family, opens it when needed and leaves a raw pointer to it in the object; the channel, source
 * and teletext methods work through that pointer and turn what they read into COM lists, pages and
 * strings. A count of live objects decides when the families are closed and dropped. Late-bound
 * calls enter through the dispatch table, whose adapters call the same methods that slot callers
 * use.
 */
#include "tvcard/scriptif/script_interface.h"

#include <dlfcn.h>

#include <array>
#include <memory>

#include "platform/com/apartment.h"
#include "platform/com/server_module.h"
#include "platform/core/text.h"
#include "tvcard/hardware/video_families.h"
#include "tvcard/scriptif/channel_information.h"
#include "tvcard/scriptif/information_list.h"
#include "tvcard/scriptif/teletext.h"
#include "tvcard/scriptif/teletext_page.h"

namespace qv {
namespace {

// The family objects of the process by hardware type, and the live objects that use them. Only
// the apartment's thread touches them.
struct TFamilyEntry {
  // Owns the family object. Script objects hold raw pointers to it, so it may be reset only while
  // no object is bound to it.
  std::unique_ptr<CWdrkVideo> video;
  bool closed = false;  // by Cleanup
};
// Indexed by the type's own number: the largest value, 5, gives six elements, of which 0 and 2
// stay empty because IsSupported refuses them. A higher type number would need a larger bound.
std::array<TFamilyEntry, static_cast<std::size_t>(HardwareType::htVexaDeluxeUsb) + 1> families;
// Counts objects from construction, whether or not they were ever initialised.
long liveObjects = 0;

TFamilyEntry& FamilyOf(HardwareType type) { return families[static_cast<std::size_t>(type)]; }

// A script can send any number as the type, and FamilyOf does not check its index, so this test
// must come first: 6 would lie past the array's end.
bool IsSupported(HardwareType type) {
  using enum HardwareType;
  return type == htVexaPci || type == htVexaSat || type == htVexaTravik || type == htVexaDeluxeUsb;
}

// The module handle the driver is bound to: where this library is loaded.
void* ModuleHandle() {
  // Looks up the address of this very function, so the answer is the library that contains it and
  // not the host program; null when the lookup fails.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleHandle), &info) == 0) return nullptr;
  return info.dli_fbase;
}

// A server library keeps apartments of its own, apart from its caller's: the driver object is
// created in one held for the opening.
class TOpeningApartment {
public:
  // A success, S_FALSE for an apartment already entered included, must be balanced by one
  // CoUninitialize, and a failure by none; hence the flag.
  TOpeningApartment() : entered_(SUCCEEDED(CoInitialize(nullptr))) {}
  ~TOpeningApartment() {
    if (entered_) CoUninitialize();
  }
  TOpeningApartment(const TOpeningApartment&) = delete;
  TOpeningApartment& operator=(const TOpeningApartment&) = delete;

private:
  bool entered_;
};

// Writes T's zero value unless another is given, and tolerates a null pointer, so methods can call
// it before checking their arguments.
template <class T>
void Clear(T* out, T value = T{}) {
  if (out) *out = value;
}

// VARIANT_TRUE is -1, so a plain conversion of true, which gives 1, would not compare equal to it.
VARIANT_BOOL AsBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// The late-bound forms: a method of one argument that reports success, and a teletext read,
// whose text or page becomes the result's own.
template <class TArgument, HRESULT (IScriptInterface::*Method)(TArgument, VARIANT_BOOL*)>
HRESULT ReturnSucceeded(IScriptInterface& self, TInvokeArgs& args) {
  VARIANT_BOOL done = VARIANT_FALSE;
  const HRESULT hr = (self.*Method)(static_cast<TArgument>(args.Long(0)), &done);
  args.Return(TVariant(done != VARIANT_FALSE));
  return hr;
}

// The method's new string or object is put into the variant without a further copy or reference,
// and moving the variant on passes that ownership to the result. A null value keeps its type, so a
// failed read returns an empty BSTR or a null object.
template <class T, HRESULT (IScriptInterface::*Method)(LONG, LONG, LONG, T*), VARTYPE Type>
HRESULT ReturnPage(IScriptInterface& self, TInvokeArgs& args) {
  T value = nullptr;
  const HRESULT hr = (self.*Method)(args.Long(0), args.Long(1), args.Long(2), &value);
  TVariant result;
  result.vt = Type;
  if constexpr (Type == VT_BSTR) {
    result.bstrVal = value;
  } else {
    result.pdispVal = value;
  }
  args.Return(std::move(result));
  return hr;
}

}  // namespace

CScriptInterface::CScriptInterface() { ++liveObjects; }

CScriptInterface::~CScriptInterface() {
  if (--liveObjects > 0) return;
  for (TFamilyEntry& entry : families) {
    // The last object closes each family that was created, then resets its entry, so a later
    // object starts from new ones. Closing comes first because the reset destroys the family
    // object.
    if (entry.video) entry.video->Close();
    entry = {};
  }
}

// Reports false for an unsupported type and also for an object that is already initialised, whose
// binding stays as it was.
HRESULT CScriptInterface::Initialize(HardwareType Hardware, VARIANT_BOOL* pSucceeded) {
  Clear(pSucceeded);
  if (!IsSupported(Hardware) || initialized_) return S_OK;
  TFamilyEntry& entry = FamilyOf(Hardware);
  const bool created = !entry.video;
  if (created) {
    entry.video = MakeWdrkVideo(static_cast<std::int32_t>(Hardware));
    // A new family counts as closed, so the first opening and a reopening after Cleanup share the
    // branch below.
    entry.closed = true;
  }
  if (entry.closed) {
    // Lives to the end of this block, so on failure the closing and the reset still run inside the
    // apartment.
    const TOpeningApartment apartment;
    if (!entry.video->Open(nullptr, ModuleHandle())) {
      entry.video->Close();
      // Objects closed by Cleanup may still be bound to a family that opened before.
      if (created) entry = {};
      return S_OK;
    }
    entry.closed = false;
  }
  // The pointer stays good for this object's life: a family that has opened is dropped only by the
  // last destructor.
  hardware_ = entry.video.get();
  type_ = Hardware;
  initialized_ = true;
  Clear(pSucceeded, VARIANT_TRUE);
  return S_OK;
}

HRESULT CScriptInterface::GetChannel(LONG* pChannelId) {
  Clear(pChannelId);
  if (initialized_ && pChannelId) *pChannelId = hardware_->GetChannel();
  return S_OK;
}

// With a null pSucceeded the hardware is not called, so the channel stays as it is; SetVideoSource
// does the same.
HRESULT CScriptInterface::SetChannel(LONG ChannelId, VARIANT_BOOL* pSucceeded) {
  Clear(pSucceeded);
  if (initialized_ && pSucceeded) *pSucceeded = AsBool(hardware_->SetChannel(ChannelId));
  return S_OK;
}

HRESULT CScriptInterface::GetVideoSource(LONG* pVideoSourceId) {
  Clear(pVideoSourceId);
  if (initialized_ && pVideoSourceId) *pVideoSourceId = hardware_->GetVideoSource();
  return S_OK;
}

HRESULT CScriptInterface::SetVideoSource(LONG VideoSourceId, VARIANT_BOOL* pSucceeded) {
  Clear(pSucceeded);
  if (initialized_ && pSucceeded) *pSucceeded = AsBool(hardware_->SetVideoSource(VideoSourceId));
  return S_OK;
}

HRESULT CScriptInterface::GetChannelInformationList(ChannelInformations** pVal) {
  Clear(pVal);
  TChannelList channels;
  if (!initialized_ || pVal == nullptr || !hardware_->CopyChannelList(channels) ||
      channels.empty())
    return S_OK;
  // The list is held by a smart pointer while it is filled; Detach then gives up that reference to
  // the caller, who must release it.
  TComPtr<CChannelInformationList> list(new CChannelInformationList);
  for (const ChannelRecord& record : channels) list->Add(MakeChannelInformation(record));
  *pVal = list.As<ChannelInformations>().Detach();
  return S_OK;
}

HRESULT CScriptInterface::GetVideoSourceInformationList(VideoSourceInformations** pVal) {
  Clear(pVal);
  std::vector<std::int32_t> sources;
  if (!initialized_ || pVal == nullptr || !hardware_->CopyVideoSourceList(sources) ||
      sources.empty())
    return S_OK;
  TComPtr<CVideoSourceInformationList> list(new CVideoSourceInformationList);
  for (const std::int32_t type : sources) list->Add(MakeVideoSourceInformation(type));
  *pVal = list.As<VideoSourceInformations>().Detach();
  return S_OK;
}

HRESULT CScriptInterface::GetTeleTextPageAsString(LONG ChannelId, LONG Page, LONG SubPage,
                                                  BSTR* pString) {
  Clear(pString);
  // The digits are tested in hexadecimal: 0x100 goes on to the read, 0x1A0 ends here with a null
  // string.
  if (!initialized_ || pString == nullptr || !IsValidBcd(Page)) return S_OK;
  TeleTextRawPage page;
  if (!hardware_->ReadTeleTextPage(ChannelId, Page, SubPage, page)) return S_OK;
  *pString = SysAllocStringUtf8(Win1252ToUtf8(PageText(page)));
  return S_OK;
}

// Leaves hardware_ set but clears initialized_, which is what the other methods test. The family
// object is kept, so other objects bound to it reach the same one again after a reopening.
HRESULT CScriptInterface::Cleanup() {
  if (!initialized_) return S_OK;
  hardware_->Close();
  FamilyOf(type_).closed = true;
  initialized_ = false;
  return S_OK;
}

// Unlike the string form, takes any page number to the hardware; CTtPage::Fill then copes with one
// that is not BCD.
HRESULT CScriptInterface::GetTeleTextPage(LONG ChannelId, LONG Page, LONG SubPage,
                                          TeleTextPage** pVal) {
  Clear(pVal);
  TeleTextRawPage raw;
  if (!initialized_ || pVal == nullptr ||
      !hardware_->ReadTeleTextPage(ChannelId, Page, SubPage, raw))
    return S_OK;
  TComPtr<CTtPage> page(new CTtPage);
  page->Fill(raw);
  *pVal = page.As<TeleTextPage>().Detach();
  return S_OK;
}

HRESULT CScriptInterface::InterfaceSupportsErrorInfo(REFIID riid) {
  // S_FALSE is a success code too, so a caller has to compare with S_OK.
  return riid == IScriptInterface::iid ? S_OK : S_FALSE;
}

const TDispatchTable<IScriptInterface>& CScriptInterface::DispatchTable() const {
  using I = IScriptInterface;
  // Built once, on the first call, and shared by all objects. The ids are what scripts may have
  // bound to, so they must not be renumbered; 2 is not in use. Argument names serve calls with
  // named arguments.
  static const TDispatchTable<I> table{
      {"Initialize", 1, DISPATCH_METHOD, {"Hardware"}, &ReturnSucceeded<HardwareType, &I::Initialize>},
      {"GetChannel", 3, DISPATCH_METHOD, {},
       [](I& self, TInvokeArgs& args) { return args.ReturnOf(self, &I::GetChannel, VT_I4); }},
      {"SetChannel", 4, DISPATCH_METHOD, {"ChannelId"}, &ReturnSucceeded<LONG, &I::SetChannel>},
      {"GetVideoSource", 5, DISPATCH_METHOD, {},
       [](I& self, TInvokeArgs& args) { return args.ReturnOf(self, &I::GetVideoSource, VT_I4); }},
      {"SetVideoSource", 6, DISPATCH_METHOD, {"VideoSourceId"},
       &ReturnSucceeded<LONG, &I::SetVideoSource>},
      {"GetChannelInformationList", 7, DISPATCH_METHOD, {},
       [](I& self, TInvokeArgs& args) {
         return args.ReturnOf(self, &I::GetChannelInformationList, VT_DISPATCH);
       }},
      {"GetVideoSourceInformationList", 8, DISPATCH_METHOD, {},
       [](I& self, TInvokeArgs& args) {
         return args.ReturnOf(self, &I::GetVideoSourceInformationList, VT_DISPATCH);
       }},
      {"GetTeleTextPageAsString", 9, DISPATCH_METHOD, {"ChannelId", "Page", "SubPage"},
       &ReturnPage<BSTR, &I::GetTeleTextPageAsString, VT_BSTR>},
      {"Cleanup", 10, DISPATCH_METHOD, {}, [](I& self, TInvokeArgs&) { return self.Cleanup(); }},
      {"GetTeleTextPage", 11, DISPATCH_METHOD, {"ChannelId", "Page", "SubPage"},
       &ReturnPage<TeleTextPage*, &I::GetTeleTextPage, VT_DISPATCH>},
  };
  return table;
}

HRESULT CreateScriptInterface(REFIID riid, void** object) {
  return CreateServerObject<CScriptInterface>(riid, object);
}

}  // namespace qv
