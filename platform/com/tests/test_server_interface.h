#pragma once
// The interface of the test server library, as both the server and its callers declare it.
#include "platform/com/dispatch.h"

namespace qv::test {

constexpr CLSID CLSID_TestRecorder = Guid("{5A0C8E51-3F2B-4C1D-9E7A-2B6D4F8C1A93}");
// Events: DISPID 1 "Recorded"(code, label).
constexpr IID DIID_TestRecorderEvents = Guid("{5A0C8E52-3F2B-4C1D-9E7A-2B6D4F8C1A93}");

class ITestRecorder : public IDispatch {
public:
  static constexpr IID iid = Guid("{5A0C8E53-3F2B-4C1D-9E7A-2B6D4F8C1A93}");
  using TBase = IDispatch;

  virtual HRESULT Add(BSTR title, LONG minutes, LONG* id) = 0;          // 7, DISPID 1
  virtual HRESULT get_Count(LONG* count) = 0;                           // 8, DISPID 2
  virtual HRESULT get_Label(BSTR* label) = 0;                           // 9, DISPID 3
  virtual HRESULT put_Label(BSTR label) = 0;                            // 10, DISPID 3
  virtual HRESULT get_Child(ITestRecorder** child) = 0;                 // 11, DISPID 4
  virtual HRESULT Fire(LONG code) = 0;                                  // 12, DISPID 5
  virtual HRESULT get__NewEnum(IUnknown** enumerator) = 0;              // 13, DISPID_NEWENUM
  virtual HRESULT get_Item(LONG index, BSTR* title) = 0;                // 14, DISPID_VALUE
};

}  // namespace qv::test
