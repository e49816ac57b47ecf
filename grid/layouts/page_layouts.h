#pragma once
// The layouts of the programme grid's page styles: each gives the shown cells their bounds and
// tiles, adds the day lines, sets the scroll ranges and the jump positions (EdgeTops). The grid
// runs the one of its page style from BuildLayout, after freeing the old tiles and day lines.
// Layouts that size cells by their content measure them with the page style's painter.
#include "grid/browser/tv_browser.h"
#include "grid/tiles/cell_drawer.h"

namespace qv {

class TTileLayer;

// Channels as columns, each day part a block whose height the busiest channel sets.
void DayPartLayout(TTVBrowser& grid);
// Channels as columns on one time scale (the summary with OrderSynchron).
void SynchronousLayout(TTVBrowser& grid);
// The active channel as one list by day parts.
void DetailLayout(TTVBrowser& grid, const TCellDrawer& drawer);
// One column per day (the marked broadcasts).
void DaysLayout(TTVBrowser& grid, const TCellDrawer& drawer);
// A dated list, one row per broadcast (search results).
void ListLayout(TTVBrowser& grid);
// The one broadcast of the single page.
void SingleLayout(TTVBrowser& grid, const TCellDrawer& drawer);
// Now and next: a row per channel, two slots.
void NowAndNextLayout(TTVBrowser& grid);
// Highlight cards in rows of falling size, best score first.
void HighlightLayout(TTVBrowser& grid);

// The layout of the grid's page style; nothing for psNone.
void LayOutPage(TTVBrowser& grid, const TCellDrawer& drawer);

// Makes the grid lay out every page style with these layouts, measuring with the layer's
// painters, and draw its day lines with the layer. The layer must be the grid's tile layer.
void InstallPageLayouts(TTVBrowser& grid, TTileLayer& layer);

}  // namespace qv
