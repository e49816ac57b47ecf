#pragma once
// Upkeep of the TV-card software's channel tree below an HKEY_LOCAL_MACHINE root: every folder
// is a key, its position among its siblings the DWORD "Enum". Each chain of two or more
// siblings is renumbered 0, 1, ... in the order of its values (a folder without one first), and
// a root without any folder gains "All Channels", which shows every channel ("FilterOP" "*").
// Registry calls that fail skip that key or value; nothing reaches the caller.
#include <cstddef>
#include <string>

namespace qv {

// Paths and key names of the tree stay within the platform's 259 characters.
constexpr std::size_t ChannelTreePathLimit = 259;
inline constexpr char DefaultChannelFolder[] = "All Channels";

// Runs the upkeep when there are channels and the root is a usable path.
void KeepChannelTree(const std::string& root, std::size_t channelCount);

}  // namespace qv
