#pragma once
// The keys of grid navigation and key scrolling, in the platform's virtual-key codes.
namespace qv {

constexpr int NavPageUp = 33, NavPageDown = 34, NavEnd = 35, NavHome = 36, NavLeft = 37, NavUp = 38, NavRight = 39,
              NavDown = 40;

inline bool IsNavKey(int key) { return key >= NavPageUp && key <= NavDown; }

}  // namespace qv
