#pragma once
// The small pieces of a cell the painters draw in a cell's context: the start-time tag with
// the mark colours, the genre badge, the rating hook, a progress bar, the cell ground with its
// time strip, and the channel's logo.
#include "grid/drawing/cell_context.h"

#include <string>

namespace qv {

// Pen and brush in color, the rectangle filled.
void FillRectColor(TCanvas& canvas, int left, int top, int right, int bottom, TColor color);

// The broadcast's start in the grid's time format, in FontTime made narrower and smaller until
// it fits maxWidth (when above 0); a planned recording fills the tag, a favourite fills it red
// (only its top-left half beside a recording), a reminder rings it. Returns the text height + 2;
// the formatted text goes to *text when asked for (empty when the start does not format).
int DrawTimeTag(TCellContext& c, int x, int y, int maxWidth, TColor color, std::string* text = nullptr);

// The "Serie", "Film" or "Info" badge of the broadcast's genre, when the grid shows badges.
void DrawGenreLabel(TCellContext& c, int x, int y, int width);

// The grid's rating hook for a broadcast with an overall rating; the height it used, else 0.
int DrawRatingHook(TCellContext& c, int x, int y, int width);

// A black frame round r, inside it a gradient over percent of the width.
void DrawProgressBar(TCellContext& c, const TRect& r, int percent);

// Rounded: r in the page ground with a rounded card in the cell ground for a cell, returning
// the card's rectangle (r less 1 on every side). Otherwise r in the cell ground with the time
// strip at its left, its lower part tinted green from the running broadcast's progress down.
TRect DrawCellBackground(TCellContext& c, TRect r, const TCell* cell, bool rounded);

// The channel's logo right-aligned at x, top at y, tinted towards color unless unfaded and
// lightly for a marked broadcast. Returns the logo's width, 0 without one.
int DrawChannelLogo(TCellContext& c, int x, int y, TColor color, bool unfaded, const TTVDat* dat);

}  // namespace qv
