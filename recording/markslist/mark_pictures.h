#pragma once
// The small pictures of the marks lists, drawn in place of the window's image lists: the state
// of a planned recording, the kind of a favourite's search and the favourite symbols (speaker
// for reminders, camera for recordings, bell, chosen or all channels, time window).
#include "platform/gui/canvas.h"
#include "recording/markslist/mark_grid.h"

namespace qv {

// Every picture fits 16 x 16 pixels from (X, Y).
constexpr int MarkPictureSize = 16;
// Nothing for an index the set does not have.
void DrawMarkPicture(TCanvas& Canvas, TPictureSet Set, int Index, int X, int Y);

// Indexes in the favourite set.
constexpr int picSpeaker = 1, picCamera = 2, picBell = 3, picSomeChannels = 4, picAllChannels = 5, picClock = 6;

}  // namespace qv
