/*
 * Keeps one list of window handles that posts and sends walk by index or in order, and fires a
 * change callback. Sending runs window handlers that may call back into the list, so sendDepth_
 * decides whether an unregistration removes an entry or only blanks it.
 */
#include "foundation/base/common_db.h"

#include <algorithm>

namespace qv {

void TCommonDB::RegisterWindow(HWND Handle) {
  if (std::find(listeners_.begin(), listeners_.end(), Handle) == listeners_.end()) listeners_.push_back(Handle);
}

void TCommonDB::UnregisterWindow(HWND Handle) {
  const auto entry = std::find(listeners_.begin(), listeners_.end(), Handle);
  if (sendDepth_ > 0) {
    if (entry != listeners_.end()) *entry = 0;
    return;
  }
  if (entry != listeners_.end()) listeners_.erase(entry);
  // Blanks left by earlier sends are swept here, at the first unregistration outside a send.
  std::erase(listeners_, HWND{0});
}

void TCommonDB::PostToWindows(UINT Msg, WPARAM WParam, LPARAM LParam) {
  for (const HWND handle : listeners_)
    if (handle != 0) PostMessage(handle, Msg, WParam, LParam);
}

void TCommonDB::SendToWindows(UINT Msg, WPARAM WParam, LPARAM LParam) {
  struct TSendScope {
    int& depth;
    explicit TSendScope(int& d) : depth(d) { ++depth; }
    ~TSendScope() { --depth; }
    TSendScope(const TSendScope&) = delete;
    TSendScope& operator=(const TSendScope&) = delete;
  } scope(sendDepth_);
  // Windows registered by a handler are appended behind this range.
  const std::size_t count = listeners_.size();
  // Indexed because a handler that registers a window may reallocate the list.
  for (std::size_t i = 0; i < count; ++i)
    if (listeners_[i] != 0) SendMessage(listeners_[i], Msg, WParam, LParam);
}

void TCommonDB::Changed() {
  if (!OnChanged) return;
  OnChanged(this);
  ChangeList.clear();
}

}  // namespace qv
