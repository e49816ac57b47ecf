/*
 * Checks the initialisation count of a thread, the global interface table and the recording of
 * call security. The first two tests run on threads of their own and uninitialise before they end,
 * so they leave the main thread as it was. The last test begins by expecting no recorded security,
 * so no test before it may have set any.
 */
#include "platform/com/apartment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

namespace qv {
namespace {

// A plain object to hand between threads.
class TThing final : public TComObject<TNoTypeInfo<IDispatch>> {
public:
  HRESULT GetIDsOfNames(REFIID, OLECHAR**, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
};

TEST(ApartmentTest, InitialisationsCountPerThreadAndKeepTheirMode) {
  struct Step {
    DWORD mode;
    HRESULT result;
  };
  // Run on a thread of its own so the main thread's apartment is not involved.
  std::thread([] {
    EXPECT_FALSE(IsComInitialized());
    const Step steps[] = {
        {COINIT_APARTMENTTHREADED, S_OK},
        {COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE, S_FALSE},
        {COINIT_MULTITHREADED, RPC_E_CHANGED_MODE},
    };
    // COINIT_DISABLE_OLE1DDE does not make a different mode, so the second call counts as a repeat
    // and answers S_FALSE. The multithreaded request is the one refused.
    for (const Step& step : steps) EXPECT_EQ(CoInitializeEx(nullptr, step.mode), step.result);
    // Two successes, two CoUninitialize; the refused call counts nothing.
    CoUninitialize();
    EXPECT_TRUE(IsComInitialized());
    CoUninitialize();
    EXPECT_FALSE(IsComInitialized());
    // With the count back at zero the thread may take the other mode. CoInitialize asks for the
    // apartment-threaded one and is refused in turn.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), RPC_E_CHANGED_MODE);
    CoUninitialize();
    CoUninitialize();  // one too many does nothing
    EXPECT_FALSE(IsComInitialized());

    TComPtr<IUnknown> object;
    // Even the built-in table object is not given to a thread that is not initialised.
    EXPECT_EQ(CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IGlobalInterfaceTable, object.PutVoid()),
              CO_E_NOTINITIALIZED);
  }).join();
}

TEST(ApartmentTest, InterfaceTableHandsAnObjectToAnotherThread) {
  std::thread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    TComPtr<IGlobalInterfaceTable> table;
    ASSERT_EQ(CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IGlobalInterfaceTable, table.PutVoid()),
              S_OK);
    auto* thing = new TThing;
    const TComPtr<IDispatch> held(thing);
    DWORD cookie = 0;
    ASSERT_EQ(table->RegisterInterfaceInGlobal(held.Get(), IID_IDispatch, &cookie), S_OK);
    EXPECT_NE(cookie, 0u);

    std::thread([&] {
      ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
      TComPtr<IDispatch> got;
      ASSERT_EQ(table->GetInterfaceFromGlobal(cookie, IID_IDispatch, got.PutVoid()), S_OK);
      EXPECT_EQ(got.Get(), held.Get());  // no proxy: the object itself
      TComPtr<IClassFactory> other;
      EXPECT_EQ(table->GetInterfaceFromGlobal(cookie, IID_IClassFactory, other.PutVoid()),
                E_NOINTERFACE);
      CoUninitialize();
    }).join();

    // The table's reference goes with the revocation.
    EXPECT_EQ(held->AddRef(), 3u);
    held->Release();
    EXPECT_EQ(table->RevokeInterfaceFromGlobal(cookie), S_OK);
    // The two are held's reference and this AddRef. The three before the revocation included the
    // table's; got had already released its own when the inner thread ended.
    EXPECT_EQ(held->AddRef(), 2u);
    held->Release();
    EXPECT_EQ(table->RevokeInterfaceFromGlobal(cookie), E_INVALIDARG);
    TComPtr<IDispatch> gone;
    EXPECT_EQ(table->GetInterfaceFromGlobal(cookie, IID_IDispatch, gone.PutVoid()), E_INVALIDARG);
    // Released by hand, since the pointer's destructor would run only after CoUninitialize.
    table.Reset();
    CoUninitialize();
  }).join();
}

TEST(ApartmentTest, CallSecurityIsRecordedOnce) {
  EXPECT_FALSE(RecordedComSecurity());
  EXPECT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_NONE,
                                 RPC_C_IMP_LEVEL_IDENTIFY, nullptr, EOAC_NONE, nullptr),
            S_OK);
  // A second call is refused whatever it asks for and changes nothing: the checks below still find
  // authServices at -1, not 0.
  EXPECT_EQ(CoInitializeSecurity(nullptr, 0, nullptr, nullptr, 0, 0, nullptr, 0, nullptr),
            RPC_E_TOO_LATE);
  const auto recorded = RecordedComSecurity();
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->authServices, -1);
  EXPECT_EQ(recorded->authnLevel, RPC_C_AUTHN_LEVEL_NONE);
  EXPECT_EQ(recorded->impLevel, RPC_C_IMP_LEVEL_IDENTIFY);
}

}  // namespace
}  // namespace qv
