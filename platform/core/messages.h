#pragma once
// Window handles and window messages within the process. A handle belongs to the thread that
// allocated it: posted messages wait in that thread's queue until it pumps, sent messages run on
// that thread before the sender goes on. The main thread's queue is pumped by the GUI's event
// loop (or by hand in tests); other threads that own handles pump their own.
#include <cstdint>
#include <functional>
#include <string>

namespace qv {

using HWND = std::uint32_t;  // 0 is no window
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;  // pointer-sized: some messages carry a record pointer
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr UINT WM_USER = 0x0400;
// System messages windows answer: the background erase, a changed system setting (wParam
// SPI_SETWORKAREA: the work area moved) and a set clock.
constexpr UINT WM_ERASEBKGND = 0x0014, WM_SETTINGCHANGE = 0x001A, WM_TIMECHANGE = 0x001E;
constexpr std::uintptr_t SPI_SETWORKAREA = 47;
// Numbers handed out by RegisterWindowMessage start here.
constexpr UINT RegisteredMessageBase = 0xC000;

using TMessageHandler = std::function<LRESULT(UINT msg, WPARAM wParam, LPARAM lParam)>;

// A new handle for `handler`, owned by the calling thread; 0 when the handler is empty.
HWND AllocateHWnd(TMessageHandler handler);
// Forgets the handle from any thread: its queued messages are dropped, senders waiting for it
// get 0. A handler may deallocate its own handle; the running call finishes normally.
void DeallocateHWnd(HWND handle);
// The handle exists and its owning thread is still running.
bool IsWindow(HWND handle);

// Queues the message for the handle's owning thread, from any thread. False when the handle is
// gone; messages queued for a handle that goes before they are delivered are dropped.
bool PostMessage(HWND handle, UINT msg, WPARAM wParam, LPARAM lParam);
// Runs the handler at once on the owning thread; from another thread it waits until the owner
// has run it and returns its result (while waiting, the sender serves messages sent to its own
// handles). 0 for a handle that is gone or goes before it is served, and for a send refused
// because the owner is waiting for the sending thread to end.
LRESULT SendMessage(HWND handle, UINT msg, WPARAM wParam, LPARAM lParam);

// The process-wide number of a named message, the same for every call with that name in any
// letter case; numbers count up from RegisteredMessageBase. 0 for an empty name.
UINT RegisterWindowMessage(const std::string& name);

// Delivers the calling thread's pending messages: first the sent ones and synchronised calls,
// then the posted ones in post order. Messages posted while it runs are left for the next call,
// so a handler that posts again cannot keep the pump busy for ever. Returns how many ran.
int ProcessMessages();
// Waits until the calling thread has a message pending or `timeoutMs` has passed (negative:
// without limit); true when one is pending.
bool WaitMessage(int timeoutMs);

// Called, from whichever thread queues it, after every message or call queued for the main
// thread. The GUI installs a wake-up that asks its event loop to call ProcessMessages() on the
// main thread soon (a queued invocation); it must neither block nor pump itself. Returns the
// previous wake-up; an empty function removes it.
std::function<void()> SetMessageWakeup(std::function<void()> wakeup);

}  // namespace qv
