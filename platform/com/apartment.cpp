/*
 * Counts apartment entries per thread and gives the main thread a message window through which
 * other threads can hand it work. PostToMainApartment puts the work in a shared queue and posts a
 * message, whose handler empties the queue on the main thread. The main thread's first entry opens
 * that window and its last exit closes it. The recorded call security and the global interface
 * table are separate state, each under a mutex of its own.
 */
#include "platform/com/apartment.h"

#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "platform/core/main_thread.h"
#include "platform/core/messages.h"

namespace qv {
namespace {

struct TApartment {
  int count = 0;
  DWORD mode = COINIT_MULTITHREADED;
};

thread_local TApartment apartment;

// The main thread's apartment window and the work queued for it.
struct TMainApartment {
  std::mutex lock;
  HWND window = 0;
  std::deque<std::function<void()>> work;
};

TMainApartment& MainApartment() {
  static TMainApartment main;
  return main;
}

constexpr UINT WM_APARTMENTWORK = WM_USER + 0x100;

// One message drains the whole queue, so messages posted for work that has already run find it
// empty and return.
void RunMainApartmentWork() {
  auto& main = MainApartment();
  for (;;) {
    std::function<void()> next;
    {
      std::lock_guard guard(main.lock);
      if (main.work.empty()) return;
      next = std::move(main.work.front());
      main.work.pop_front();
    }
    // Runs without the lock, since the work may call PostToMainApartment, which takes the same
    // non-recursive mutex.
    next();
  }
}

void OpenMainApartment() {
  const HWND window = AllocateHWnd([](UINT msg, WPARAM, LPARAM) -> LRESULT {
    if (msg == WM_APARTMENTWORK) RunMainApartmentWork();
    return 0;
  });
  std::lock_guard guard(MainApartment().lock);
  MainApartment().window = window;
}

void CloseMainApartment() {
  auto& main = MainApartment();
  // Keeps the dropped work until the function returns, so that the destructors of whatever it
  // captured run after the lock is released.
  std::deque<std::function<void()>> dropped;
  HWND window = 0;
  {
    std::lock_guard guard(main.lock);
    // The window is cleared and the queue taken under one lock; from then on PostToMainApartment
    // refuses, so nothing can be queued for a closed window.
    window = std::exchange(main.window, 0);
    dropped.swap(main.work);
  }
  DeallocateHWnd(window);
}

// Empty until the first CoInitializeSecurity. Being set is what makes later calls answer
// RPC_E_TOO_LATE.
std::mutex securityLock;
std::optional<TComSecurity> security;

class TGlobalInterfaceTable final : public IGlobalInterfaceTable {
public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = riid == IID_IUnknown || riid == iid ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  // The table lives as long as the module.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT RegisterInterfaceInGlobal(IUnknown* object, REFIID riid, DWORD* cookie) override {
    if (object == nullptr || cookie == nullptr) return E_INVALIDARG;
    *cookie = 0;
    IUnknown* entry = nullptr;
    // QueryInterface gives the table a reference of its own, which RevokeInterfaceFromGlobal
    // releases. It comes before the lock, so the object's code does not run under it.
    if (HRESULT hr = object->QueryInterface(riid, reinterpret_cast<void**>(&entry)); FAILED(hr)) {
      return hr;
    }
    std::lock_guard guard(lock_);
    // Skips 0, which therefore is no valid cookie, and numbers still registered once the counter
    // has wrapped round.
    do {
      ++lastCookie_;
    } while (lastCookie_ == 0 || entries_.contains(lastCookie_));
    entries_[lastCookie_] = entry;
    *cookie = lastCookie_;
    return S_OK;
  }
  HRESULT RevokeInterfaceFromGlobal(DWORD cookie) override {
    IUnknown* entry = nullptr;
    {
      std::lock_guard guard(lock_);
      const auto found = entries_.find(cookie);
      if (found == entries_.end()) return E_INVALIDARG;
      entry = found->second;
      entries_.erase(found);
    }
    // This may be the last reference, and the object's destructor may itself use the table, so the
    // lock is already released.
    entry->Release();
    return S_OK;
  }
  HRESULT GetInterfaceFromGlobal(DWORD cookie, REFIID riid, void** object) override {
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    std::lock_guard guard(lock_);
    const auto found = entries_.find(cookie);
    if (found == entries_.end()) return E_INVALIDARG;
    // Stays under the lock so that a revoke on another thread cannot release the entry meanwhile.
    // The object's QueryInterface must therefore not call back into this table.
    return found->second->QueryInterface(riid, object);
  }

private:
  std::mutex lock_;
  std::map<DWORD, IUnknown*> entries_;  // one reference each
  DWORD lastCookie_ = 0;
};

}  // namespace

HRESULT CoInitializeEx(void*, DWORD flags) {
  // Only the threading bit counts: flags 0x6 give mode 0x2, the same apartment as 0x2 alone.
  const DWORD mode = flags & COINIT_APARTMENTTHREADED;
  if (apartment.count > 0) {
    if (apartment.mode != mode) return RPC_E_CHANGED_MODE;
    ++apartment.count;
    return S_FALSE;
  }
  apartment = {1, mode};
  if (IsMainThread()) OpenMainApartment();
  return S_OK;
}

HRESULT CoInitialize(void* reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  // A surplus call is ignored, so the count does not go below zero. After two successful entries
  // the first exit leaves 1 and only the second closes the main window.
  if (apartment.count == 0) return;
  if (--apartment.count == 0 && IsMainThread()) CloseMainApartment();
}

bool IsComInitialized() { return apartment.count > 0; }

bool IsMainApartmentOpen() {
  std::lock_guard guard(MainApartment().lock);
  return MainApartment().window != 0;
}

bool PostToMainApartment(std::function<void()> work) {
  auto& main = MainApartment();
  HWND window = 0;
  {
    std::lock_guard guard(main.lock);
    if (main.window == 0) return false;
    window = main.window;
    // Queued before the message is posted, so the handler finds it, and under the same lock as the
    // window test, so CloseMainApartment cannot slip in between.
    main.work.push_back(std::move(work));
  }
  return PostMessage(window, WM_APARTMENTWORK, 0, 0);
}

HRESULT CoInitializeSecurity(void*, LONG authServices, void*, void*, DWORD authnLevel,
                             DWORD impLevel, void*, DWORD capabilities, void*) {
  std::lock_guard guard(securityLock);
  if (security) return RPC_E_TOO_LATE;
  security = TComSecurity{authServices, authnLevel, impLevel, capabilities};
  return S_OK;
}

std::optional<TComSecurity> RecordedComSecurity() {
  std::lock_guard guard(securityLock);
  return security;
}

IGlobalInterfaceTable* GlobalInterfaceTable() {
  // Never destroyed: entries still registered at exit are not released into unloaded modules.
  static auto* table = new TGlobalInterfaceTable;
  return table;
}

}  // namespace qv
