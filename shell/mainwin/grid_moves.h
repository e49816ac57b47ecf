#pragma once
// The moves the main window asks of its grids that the grid control has not got yet: the jumps
// to a day part or to now (the last edge is kept), the active channel, the broadcast of the
// split view, marking every broadcast and the column heads of the header strip. Each forwards
// to the grid once its navigation and header strip exist.
#include <cstdint>

class QImage;

namespace qv {

class TTVBrowser;
struct TTVDat;

// Edges 1 to 4: morning, day, evening, now.
void JumpToEdge(TTVBrowser& Grid, std::uint8_t Edge);
// The edge of the last jump; 4 before any.
std::uint8_t LastJumpEdge(const TTVBrowser& Grid);
void SetActiveChannelId(TTVBrowser& Grid, std::int32_t ChannelId);
void ShowChannelOfDat(TTVBrowser& Grid, const TTVDat* Dat);
void SignAll(TTVBrowser& Grid);
// The heads of the grid's columns, as wide as its content, in the grid's colours.
QImage DrawTopBmp(TTVBrowser& Grid);

}  // namespace qv
