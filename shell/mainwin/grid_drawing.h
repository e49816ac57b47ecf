#pragma once
// Gives one of the main window's grids its tile layer, the cell painters of every page style and
// the page layout. Until the page styles' own layouts are in, every style is laid out as the
// plain column layout of the tile layer's samples.
namespace qv {

class TTVBrowser;

void InstallGridDrawing(TTVBrowser& Grid);

}  // namespace qv
