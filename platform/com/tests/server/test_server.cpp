// The test server library: one creatable class with a dual interface, a child object reached
// by a property, a collection of the titles added, and an event.
#include <string>
#include <vector>

#include "platform/com/dispatch_table.h"
#include "platform/com/enum_variant.h"
#include "platform/com/events.h"
#include "platform/com/server_module.h"
#include "platform/com/tests/test_server_interface.h"

namespace qv::test {
namespace {

// Callers reach the same methods in two ways: directly through the interface's slots, or by name
// through the entries of DispatchTable, which unpack the arguments and then call those methods.
class TTestRecorder final : public TComObject<TDualImpl<ITestRecorder>, IConnectionPointContainer> {
public:
  HRESULT Add(BSTR title, LONG minutes, LONG* id) override {
    if (id == nullptr) return E_POINTER;
    if (minutes <= 0) return E_INVALIDARG;
    // Title and minutes are kept as one text, such as "Tatort (45)". The id is the new length of
    // the list, so ids start at 1 while get_Item counts from 0: the first title has id 1 and index
    // 0.
    titles_.push_back(BstrToUtf8(title) + " (" + std::to_string(minutes) + ")");
    *id = static_cast<LONG>(titles_.size());
    return S_OK;
  }
  HRESULT get_Count(LONG* count) override {
    if (count == nullptr) return E_POINTER;
    *count = static_cast<LONG>(titles_.size());
    return S_OK;
  }
  HRESULT get_Label(BSTR* label) override {
    if (label == nullptr) return E_POINTER;
    *label = label_.Copy();
    return S_OK;
  }
  HRESULT put_Label(BSTR label) override {
    // Copied by length, so a null character inside the text does not cut it short. Attach takes
    // over the new string, and the caller keeps its own.
    label_ = TBStr::Attach(SysAllocStringLen(label, SysStringLen(label)));
    return S_OK;
  }
  HRESULT get_Child(ITestRecorder** child) override {
    if (child == nullptr) return E_POINTER;
    // Made on first use and kept, so later calls give the same child. MakeRecorder returns a
    // reference already counted, which Attach takes without adding another; the detached copy
    // below gives the caller its own.
    if (!child_) child_ = TComPtr<ITestRecorder>::Attach(MakeRecorder());
    *child = TComPtr<ITestRecorder>(child_).Detach();
    return S_OK;
  }
  HRESULT Fire(LONG code) override {
    // The sink receives event 1 with the code first and the current label second.
    return events_.Fire(1, {TVariant(static_cast<std::int32_t>(code)), TVariant(label_.Utf8())});
  }
  HRESULT get__NewEnum(IUnknown** enumerator) override {
    if (enumerator == nullptr) return E_POINTER;
    // The titles are copied, so one added later does not appear in an enumerator already given
    // out.
    std::vector<TVariant> elements(titles_.begin(), titles_.end());
    return CreateEnumVariant(Identity(), std::move(elements),
                             reinterpret_cast<IEnumVARIANT**>(enumerator));
  }
  HRESULT get_Item(LONG index, BSTR* title) override {
    if (title == nullptr) return E_POINTER;
    *title = nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= titles_.size()) return DISP_E_BADINDEX;
    *title = SysAllocStringUtf8(titles_[static_cast<std::size_t>(index)]);
    return S_OK;
  }

  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
    if (points) *points = nullptr;
    return E_NOTIMPL;
  }
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
    return FindConnectionPointIn({&events_}, riid, point);
  }

  // The caller owns the one reference the new object comes with.
  static ITestRecorder* MakeRecorder() {
    auto* made = new TTestRecorder;
    made->AddRef();
    return made;
  }

protected:
  const TDispatchTable<ITestRecorder>& DispatchTable() const override {
    // Built on the first call and shared by all recorders, which is why the entries take the
    // object as self and capture nothing.
    static const TDispatchTable<ITestRecorder> table{
        {"Add", 1, DISPATCH_METHOD, {"Title", "Minutes"},
         [](ITestRecorder& self, TInvokeArgs& args) {
           LONG id = 0;
           // Arguments are numbered by the list of names, Title as 0 and Minutes as 1, in whatever
           // order the caller passed them.
           const HRESULT hr = self.Add(args.Text(0).Get(), args.Long(1), &id);
           if (SUCCEEDED(hr)) args.Return(TVariant(static_cast<std::int32_t>(id)));
           return hr;
         }},
        {"Count", 2, DISPATCH_PROPERTYGET, {},
         [](ITestRecorder& self, TInvokeArgs& args) {
           return args.ReturnOf(self, &ITestRecorder::get_Count, VT_I4);
         }},
        {"Label", 3, DISPATCH_PROPERTYGET, {},
         [](ITestRecorder& self, TInvokeArgs& args) {
           return args.ReturnOf(self, &ITestRecorder::get_Label, VT_BSTR);
         }},
        {"Label", 3, DISPATCH_PROPERTYPUT, {},
         [](ITestRecorder& self, TInvokeArgs& args) {
           const TVariant label = args.PutValue(VT_BSTR);
           // An empty label is refused only when set by name; put_Label called through its slot
           // accepts one.
           if (SysStringLen(label.bstrVal) == 0) {
             throw EOleException(E_INVALIDARG, "QvTest.Recorder", "Die Bezeichnung fehlt.");
           }
           return self.put_Label(label.bstrVal);
         }},
        {"Child", 4, DISPATCH_PROPERTYGET, {},
         [](ITestRecorder& self, TInvokeArgs& args) {
           return args.ReturnOf(self, &ITestRecorder::get_Child, VT_DISPATCH);
         }},
        {"Fire", 5, DISPATCH_METHOD, {"Code"},
         [](ITestRecorder& self, TInvokeArgs& args) { return self.Fire(args.Long(0)); }},
        {"_NewEnum", DISPID_NEWENUM, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {},
         [](ITestRecorder& self, TInvokeArgs& args) {
           return args.ReturnOf(self, &ITestRecorder::get__NewEnum, VT_UNKNOWN);
         }},
        {"Item", DISPID_VALUE, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {"Index"},
         [](ITestRecorder& self, TInvokeArgs& args) {
           BSTR title = nullptr;
           const HRESULT hr = self.get_Item(args.Long(0), &title);
           if (SUCCEEDED(hr)) args.Return(TVariant(BstrToUtf8(title)));
           // get_Item sets title to null before it can refuse an index, and SysFreeString accepts
           // null, so this line serves failure as well. The returned value holds its own copy of
           // the text.
           SysFreeString(title);
           return hr;
         }},
    };
    return table;
  }

private:
  std::vector<std::string> titles_;
  TBStr label_;
  TComPtr<ITestRecorder> child_;
  TConnectionPoint events_{Identity(), this, DIID_TestRecorderEvents};
};

const TServerClass classes[] = {
    {{CLSID_TestRecorder, "QvTest.Recorder.1", "QvTest.Recorder", "Test Recorder Class", "Apartment", ""},
     &CreateServerObject<TTestRecorder>},
};

}  // namespace
}  // namespace qv::test

// Stands outside the namespaces because it defines the library's exported C functions, and so
// names the table in full.
QV_COM_SERVER_EXPORTS(qv::test::classes)
