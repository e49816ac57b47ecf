/*
 * Tests the list of listener windows in TCommonDB and its change event. Real message windows on
 * the test thread log what reaches them, so the order of the log shows who was served and when.
 * Sends run the handlers before they return, while posts wait until ProcessMessages. The central
 * cases change the list from inside a handler while a send is still going through it.
 */
#include "foundation/base/common_db.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {
namespace {

using testing::ElementsAre;

constexpr UINT Outer = WM_USER + 100;
constexpr UINT Inner = WM_USER + 101;

// Windows of the test thread that write "name:msg-offset" into one shared log and may do more.
class TListenerWindows {
public:
  HWND Add(const std::string& name, std::function<void(UINT)> also = {}) {
    // The handler captures this and writes to log, so the object has to stay in place while its
    // windows exist; the destructor releases them.
    const HWND handle = AllocateHWnd([this, name, also](UINT msg, WPARAM, LPARAM) {
      log.push_back(name + ":" + std::to_string(msg - WM_USER));
      if (also) also(msg);
      return LRESULT{0};
    });
    handles_.push_back(handle);
    return handle;
  }
  ~TListenerWindows() {
    for (const HWND handle : handles_) DeallocateHWnd(handle);
  }

  std::vector<std::string> log;

private:
  std::vector<HWND> handles_;
};

TEST(CommonDB, RegistersEachHandleOnce) {
  TCommonDB db;
  db.RegisterWindow(7);
  db.RegisterWindow(9);
  db.RegisterWindow(7);
  // The second registration of 7 neither adds an entry nor moves the first one. Unregistering the
  // unknown 42 changes nothing.
  EXPECT_THAT(db.Listeners(), ElementsAre(7, 9));
  db.UnregisterWindow(42);
  db.UnregisterWindow(7);
  EXPECT_THAT(db.Listeners(), ElementsAre(9));
}

TEST(CommonDB, PostsInRegistrationOrderForTheMessageLoop) {
  TCommonDB db;
  db.PostToWindows(Outer, 0, 0);
  EXPECT_EQ(ProcessMessages(), 0);

  TListenerWindows windows;
  const HWND a = windows.Add("a");
  const HWND b = windows.Add("b");
  // Registered in the opposite order of creation, so the log can tell which of the two orders the
  // posts follow.
  db.RegisterWindow(b);
  db.RegisterWindow(a);
  db.PostToWindows(Outer, 1, 2);
  EXPECT_TRUE(windows.log.empty());
  EXPECT_EQ(ProcessMessages(), 2);
  EXPECT_THAT(windows.log, ElementsAre("b:100", "a:100"));
}

TEST(CommonDB, AWindowThatUnregistersDuringASendIsBlankedUntilTheNextUnregistration) {
  TCommonDB db;
  TListenerWindows windows;
  HWND late = 0;
  const HWND a = windows.Add("a");
  // Declared before its window because the handler captures the variable by reference and needs
  // the handle that Add returns only later.
  HWND b = 0;
  b = windows.Add("b", [&](UINT) {
    db.UnregisterWindow(b);
    db.RegisterWindow(late);
  });
  const HWND c = windows.Add("c");
  late = windows.Add("late");
  for (const HWND handle : {a, b, c}) db.RegisterWindow(handle);

  db.SendToWindows(Outer, 0, 0);
  // The window registered during the send joins the list but does not get the message under way.
  // The entry of b becomes 0 instead of being removed, so c keeps its index and is still reached.
  EXPECT_THAT(windows.log, ElementsAre("a:100", "b:100", "c:100"));
  EXPECT_THAT(db.Listeners(), ElementsAre(a, 0, c, late));

  // Posts skip the blank entry; the next unregistration outside a send removes it.
  windows.log.clear();
  db.PostToWindows(Outer, 0, 0);
  ProcessMessages();
  EXPECT_THAT(windows.log, ElementsAre("a:100", "c:100", "late:100"));
  db.UnregisterWindow(late);
  EXPECT_THAT(db.Listeners(), ElementsAre(a, c));
}

TEST(CommonDB, AnInnerSendDoesNotLetTheOuterLoopLoseItsIndexes) {
  TCommonDB db;
  TListenerWindows windows;
  HWND b = 0;
  HWND c = 0;
  const HWND a = windows.Add("a", [&](UINT msg) {
    if (msg == Outer) db.SendToWindows(Inner, 0, 0);
  });
  b = windows.Add("b", [&](UINT msg) {
    if (msg == Outer) db.UnregisterWindow(b);
  });
  c = windows.Add("c", [&](UINT msg) {
    if (msg == Inner) db.UnregisterWindow(c);
  });
  const HWND d = windows.Add("d");
  for (const HWND handle : {a, b, c, d}) db.RegisterWindow(handle);

  db.SendToWindows(Outer, 0, 0);
  // The outer send reaches a, whose handler sends Inner to all four windows; c unregisters there.
  // The outer send then goes on to b, which unregisters itself, passes over the blanked c and
  // still reaches d. Both entries stay 0 until a call outside any send clears them.
  EXPECT_THAT(windows.log,
              ElementsAre("a:100", "a:101", "b:101", "c:101", "d:101", "b:100", "d:100"));
  EXPECT_THAT(db.Listeners(), ElementsAre(a, 0, 0, d));
  // No window has the handle 0; the call serves only to clear the blank entries.
  db.UnregisterWindow(0);
  EXPECT_THAT(db.Listeners(), ElementsAre(a, d));
}

TEST(CommonDB, ChangedFiresTheEventAndEmptiesTheChangeList) {
  TCommonDB db;
  db.ChangeList.push_back("channel 3");
  db.Changed();
  // With no handler set, the changes stay in the list for a later call.
  EXPECT_THAT(db.ChangeList, ElementsAre("channel 3"));

  std::vector<std::string> seen;
  TCommonDB* sender = nullptr;
  db.OnChanged = [&](TCommonDB* Sender) {
    sender = Sender;
    // The handler has to copy the list, since it is emptied once the event returns.
    seen = Sender->ChangeList;
  };
  db.Changed();
  EXPECT_EQ(sender, &db);
  EXPECT_THAT(seen, ElementsAre("channel 3"));
  EXPECT_TRUE(db.ChangeList.empty());
}

}  // namespace
}  // namespace qv
