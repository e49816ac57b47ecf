// qvskinimages FOLDER: draws the pictures of the skin Quorvane ships ("standard.qvrskin") into
// FOLDER as PNG files (the preview in FOLDER/preview); standard_skin.txt names them. Everything here is drawn by this program.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "foundation/graphics/color_math.h"
#include "foundation/graphics/gradient.h"
#include "foundation/graphics/image_encoders.h"

namespace qv::skinart {
namespace {

// The colour key: the bottom-left pixel of a cell, see-through where the skin draws it so.
constexpr TColor Key = 0xFF00FF;
// Blue comes first in these numbers: 0x6B3F1E is blue 6B, green 3F and red 1E.
constexpr TColor TitleDark = 0x6B3F1E;   // deep blue ($00BBGGRR)
constexpr TColor TitleLight = 0xA8743F;
constexpr TColor FrameDark = 0x5A3419;
constexpr TColor FrameLight = 0x8C5A2E;
constexpr TColor FaceLight = 0xFAF5F0;
constexpr TColor FaceDark = 0xE6D8CA;
constexpr TColor ButtonEdge = 0x9C6B3C;
constexpr TColor Symbol = 0xFFFFFF;
// Height of the title bar pictures; the minimize, maximize and other title buttons are squares of
// TitleButton pixels, and Edge is the thickness of the window frame's sides.
constexpr int TitleHeight = 26;
constexpr int TitleButton = 18;
constexpr int Edge = 5;

// Turns a colour number into an opaque pixel, in the buffer's order of blue, green, red and alpha.
TBGRA Pixel(TColor colour) {
  const TRGB c = SplitRGB(colour);
  return {static_cast<std::uint8_t>(c.B), static_cast<std::uint8_t>(c.G), static_cast<std::uint8_t>(c.R), 255};
}

// Right and bottom are exclusive, so a rectangle from 0 to 1 is one pixel wide. The area is
// clipped to the picture, which lets callers draw past its edge; an empty or reversed rectangle
// paints nothing.
void Fill(TPixelBuffer& p, int left, int top, int right, int bottom, TColor colour) {
  for (int y = std::max(top, 0); y < std::min(bottom, p.Height()); ++y)
    for (int x = std::max(left, 0); x < std::min(right, p.Width()); ++x) p.At(x, y) = Pixel(colour);
}

// Draws a frame one pixel thick that lies inside the rectangle, as four thin fills with the same
// exclusive right and bottom.
void Outline(TPixelBuffer& p, int left, int top, int right, int bottom, TColor colour) {
  Fill(p, left, top, right, top + 1, colour);
  Fill(p, left, bottom - 1, right, bottom, colour);
  Fill(p, left, top, left + 1, bottom, colour);
  Fill(p, right - 1, top, right, bottom, colour);
}

// Cuts the corners of a rectangle round by painting them in the key colour.
void RoundCorners(TPixelBuffer& p, int left, int top, int right, int bottom) {
  // The outermost row loses two pixels at each end and the next row one, so three pixels go at
  // each corner. The pixels are set without the clipping Fill does, so the rectangle must lie
  // within the picture.
  constexpr int cut[] = {2, 1};
  for (int k = 0; k < 2; ++k)
    for (int d = 0; d < cut[k]; ++d) {
      for (const int x : {left + d, right - 1 - d}) {
        p.At(x, top + k) = Pixel(Key);
        p.At(x, bottom - 1 - k) = Pixel(Key);
      }
    }
}

// A line of thickness 2 from (x0, y0) to (x1, y1), drawn pixel by pixel.
void Line(TPixelBuffer& p, int x0, int y0, int x1, int y1, TColor colour) {
  // One step for each pixel of the longer direction leaves no gaps. When both ends are the same
  // point there are no steps, and the test below avoids a division by zero.
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int s = 0; s <= steps; ++s) {
    const int x = x0 + (steps ? (x1 - x0) * s / steps : 0);
    const int y = y0 + (steps ? (y1 - y0) * s / steps : 0);
    // The block reaches one pixel right of and below the point, so a line ending at x + 8 colours
    // pixels up to x + 9.
    Fill(p, x, y, x + 2, y + 2, colour);
  }
}

// The folder must already exist. A file that cannot be opened leaves the stream in a failed state,
// the write then does nothing, and the one test at the end reports either case.
void Save(const std::string& folder, const std::string& name, const TPixelBuffer& picture) {
  const auto bytes = EncodePng(picture);
  std::ofstream file(folder + "/" + name, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + folder + "/" + name);
}

// Five state cells side by side: normal, disabled, pressed, down, hot.
using TCellPainter = std::function<void(TPixelBuffer&, int left, int state)>;
// The strip starts out in the key colour, so what a painter leaves alone stays see-through. A
// painter gets the whole strip and its cell's left edge, and must itself keep within the cell.
TPixelBuffer Strip(int cellWidth, int height, const TCellPainter& paint) {
  TPixelBuffer strip(cellWidth * 5, height, 24, Pixel(Key));
  for (int state = 0; state < 5; ++state) paint(strip, cellWidth * state, state);
  return strip;
}

// The order counts: the gradient fills the inside, the outline frames it, and the corners are cut
// last, since the outline would paint over them.
void ButtonFace(TPixelBuffer& p, int left, int width, int height, int state) {
  // Indexed by state, in the order the strip's cells have. Pressed swaps the two colours of
  // normal, so the light seems to come from below and the button looks pushed in.
  const TColor light[] = {FaceLight, 0xF2F2F2, FaceDark, 0xE0C8B0, 0xFFFFFF};
  const TColor dark[] = {FaceDark, 0xDDDDDD, FaceLight, 0xF0DCC8, 0xF2E2D2};
  DrawGradient(p, left + 1, 1, left + width - 1, height - 1, light[state], dark[state], false);
  Outline(p, left, 0, left + width, height, state == 1 ? 0xB0B0B0 : ButtonEdge);
  RoundCorners(p, left, 0, left + width, height);
}

// The symbol of a title button in the middle of its cell.
using TSymbol = std::function<void(TPixelBuffer&, int x, int y, TColor)>;
// Draws the same face for each title button and leaves only the symbol to the caller, so the
// buttons differ in nothing else.
TPixelBuffer TitleButtonStrip(const TSymbol& symbol) {
  return Strip(TitleButton, TitleButton, [&](TPixelBuffer& p, int left, int state) {
    // Also indexed by state: normal, disabled, pressed, down, hot. The gradient runs from a
    // slightly lighter tone to this colour.
    const TColor face[] = {TitleLight, TitleDark, FrameDark, FrameDark, BlendColors(TitleLight, 0xFFFFFF, 25)};
    DrawGradient(p, left + 1, 1, left + TitleButton - 1, TitleButton - 1, BlendColors(face[state], 0xFFFFFF, 20),
                 face[state], false);
    Outline(p, left, 0, left + TitleButton, TitleButton, FrameDark);
    RoundCorners(p, left, 0, left + TitleButton, TitleButton);
    // Pressed and down move the symbol one pixel right and down, along with the darker face.
    const int offset = state == 2 || state == 3 ? 1 : 0;
    // A margin of 4 on both sides of an 18 pixel cell leaves 10 by 10 pixels for the symbol.
    // Symbols must keep to that square, as nothing stops them from running into the next cell. The
    // disabled one is mixed half and half with the dark title colour.
    symbol(p, left + 4 + offset, 4 + offset, state == 1 ? BlendColors(Symbol, TitleDark, 50) : Symbol);
  });
}

// Draws and saves the pictures one after another. The file names are what standard_skin.txt refers
// to, so a renamed picture has to be renamed there too.
void DrawAll(const std::string& folder) {
  // The title bar and its pieces: a vertical gradient under the caption.
  const auto title = [](int width) {
    TPixelBuffer p(width, TitleHeight, 24);
    DrawGradient(p, 0, 0, width, TitleHeight, TitleLight, TitleDark, false);
    // The last row is a dark line that parts the title bar from the window below it. The pieces
    // share this lambda, so they join without a seam.
    Fill(p, 0, TitleHeight - 1, width, TitleHeight, FrameDark);
    return p;
  };
  Save(folder, "FrameTop.png", title(8));
  TPixelBuffer topLeft = title(24);
  // The dark left column carries the frame's outer line up into the title bar; the corner pictures
  // below do the same on the right.
  Fill(topLeft, 0, 0, 1, TitleHeight, FrameDark);
  Save(folder, "FrameTopLeft.png", topLeft);
  TPixelBuffer caption = title(8);
  Save(folder, "FrameCaption.png", caption);
  TPixelBuffer capRight = title(16);
  // A lighter band across the piece that leaves four rows free above and below.
  DrawGradient(capRight, 0, 4, 16, TitleHeight - 4, TitleLight, BlendColors(TitleLight, 0xFFFFFF, 30), true);
  Save(folder, "FrameCapRight.png", capRight);
  // One corner for each number of title buttons from 0 to 5. A button takes 19 pixels including
  // its gap and 16 are added, so the widths run from 16 to 111.
  for (int buttons = 0; buttons <= 5; ++buttons) {
    TPixelBuffer corner = title(buttons * (TitleButton + 1) + 16);
    Fill(corner, corner.Width() - 1, 0, corner.Width(), TitleHeight, FrameDark);
    Save(folder, "FrameCorner_" + std::to_string(buttons) + ".png", corner);
  }

  // The edges: a dark line outside, a lighter band inside.
  TPixelBuffer left(Edge, 8, 24), right(Edge, 8, 24), bottom(8, Edge, 24);
  // The left and right gradients run in opposite directions, so the dark end is outside on both
  // sides.
  DrawGradient(left, 0, 0, Edge, 8, FrameDark, FrameLight, true);
  DrawGradient(right, 0, 0, Edge, 8, FrameLight, FrameDark, true);
  DrawGradient(bottom, 0, 0, 8, Edge, FrameLight, FrameDark, false);
  Save(folder, "FrameLeft.png", left);
  Save(folder, "FrameRight.png", right);
  Save(folder, "FrameBottom.png", bottom);
  TPixelBuffer bottomLeft(Edge, Edge, 24, Pixel(FrameDark)), bottomRight(Edge, Edge, 24, Pixel(FrameDark));
  // The outer bottom pixel of each corner gets the key colour, which rounds the window by one
  // pixel.
  bottomLeft.At(0, Edge - 1) = Pixel(Key);
  bottomRight.At(Edge - 1, Edge - 1) = Pixel(Key);
  Save(folder, "FrameBottomLeft.png", bottomLeft);
  Save(folder, "FrameBottomRight.png", bottomRight);
  TPixelBuffer grip(12, 12, 24, Pixel(FrameDark));
  // Row 0 has a dot in the last column only, row 1 in two and row 2 in all three, so six dots form
  // a triangle pointing into the corner. Dots are 2 pixels wide and start every 3 pixels, at 2, 5
  // and 8, and so end within the 12 pixel picture.
  for (int row = 0; row < 3; ++row)
    for (int column = 2 - row; column < 3; ++column)
      Fill(grip, 2 + 3 * column, 2 + 3 * row, 4 + 3 * column, 4 + 3 * row, FrameLight);
  Save(folder, "FrameBottomRightSizable.png", grip);

  // Backgrounds: a soft diagonal light over the face colour.
  const auto background = [](int width, int height, TColor from, TColor to) {
    TPixelBuffer p(width, height, 24);
    DrawGradient(p, 0, 0, width, height, from, to, false);
    // Pixels whose x + y divides by 6 get the colour halfway between the two, which gives thin
    // diagonal lines six pixels apart over the gradient.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if ((x + y) % 6 == 0) p.At(x, y) = Pixel(BlendColors(from, to, 50));
    return p;
  };
  Save(folder, "FrameBackground.png", background(300, 200, FaceLight, FaceDark));
  Save(folder, "FrameBackgroundMainWin.png", background(1200, 200, TitleLight, TitleDark));

  // Title buttons.
  Save(folder, "btnWinClose.png", TitleButtonStrip([](TPixelBuffer& p, int x, int y, TColor c) {
         // The strokes end at 8 and not 10 because Line is two pixels thick and covers the next
         // pixel as well.
         Line(p, x, y, x + 8, y + 8, c);
         Line(p, x + 8, y, x, y + 8, c);
       }));
  Save(folder, "btnWinMinimize.png",
       TitleButtonStrip([](TPixelBuffer& p, int x, int y, TColor c) { Fill(p, x, y + 7, x + 10, y + 9, c); }));
  Save(folder, "btnWinMaximize.png", TitleButtonStrip([](TPixelBuffer& p, int x, int y, TColor c) {
         Outline(p, x, y, x + 10, y + 10, c);
         // Doubles the top edge of the frame, so the box reads as a window with a title.
         Fill(p, x, y, x + 10, y + 2, c);
       }));
  Save(folder, "btnWinNormalize.png", TitleButtonStrip([](TPixelBuffer& p, int x, int y, TColor c) {
         Outline(p, x + 3, y, x + 10, y + 7, c);
         // The back window is drawn first. This fill hides the part of it that the front window
         // covers, so it must come between the two outlines.
         Fill(p, x, y + 3, x + 7, y + 10, TitleDark);
         Outline(p, x, y + 3, x + 7, y + 10, c);
         Fill(p, x, y + 3, x + 7, y + 5, c);
       }));
  // A question mark from three short strokes, with a separate square as its dot.
  Save(folder, "btnWinHelp.png", TitleButtonStrip([](TPixelBuffer& p, int x, int y, TColor c) {
         Line(p, x + 2, y + 1, x + 6, y, c);
         Line(p, x + 7, y + 1, x + 7, y + 3, c);
         Line(p, x + 6, y + 4, x + 4, y + 5, c);
         Fill(p, x + 4, y + 8, x + 6, y + 10, c);
       }));
  Save(folder, "btnWinSpezial.png", TitleButtonStrip([](TPixelBuffer& p, int x, int y, TColor c) {
         // Builds a diamond from two mirrored halves. Row k is 2k pixels wide: nothing at k = 0,
         // and 8 pixels from x + 1 at k = 4. The second fill repeats it from the bottom, so rows 4
         // and 5 are both the widest.
         for (int k = 0; k <= 4; ++k) Fill(p, x + 5 - k, y + k, x + 5 + k, y + k + 1, c), Fill(p, x + 5 - k, y + 9 - k, x + 5 + k, y + 10 - k, c);
       }));

  // Buttons of the windows: faces stretched to the button, in three slices.
  const auto face = [](int width, int height) {
    // Width and height are copied into the painter, which then draws the five states through
    // ButtonFace.
    return Strip(width, height, [=](TPixelBuffer& p, int left, int state) { ButtonFace(p, left, width, height, state); });
  };
  Save(folder, "btnStandard.png", face(100, 23));
  Save(folder, "btnBig.png", face(120, 32));
  Save(folder, "btnVertical.png", face(24, 80));
  Save(folder, "btnTab.png", face(90, 22));
  Save(folder, "btnCheck.png", Strip(16, 16, [](TPixelBuffer& p, int left, int state) {
         // For a check box, down means ticked. It gets the normal face, so that only the tick
         // tells the two apart.
         ButtonFace(p, left, 16, 16, state == 3 ? 0 : state);
         // Two strokes that meet at 6, 11 form the tick. At their thickness they reach x = 13 and
         // stay inside the 16 pixel cell.
         if (state == 3) Line(p, left + 3, 7, left + 6, 11, ButtonEdge), Line(p, left + 6, 11, left + 12, 3, ButtonEdge);
       }));

  // The preview shown by the options' skin page.
  TPixelBuffer preview(160, 100, 24, Pixel(FaceLight));
  DrawGradient(preview, 0, 0, 160, 18, TitleLight, TitleDark, false);
  DrawGradient(preview, 10, 30, 150, 90, FaceLight, FaceDark, false);
  // Drawn last, because the title gradient covers the upper edges of the picture.
  Outline(preview, 0, 0, 160, 100, FrameDark);
  // Beside the images, so that it does not become one of them.
  std::filesystem::create_directories(folder + "/preview");
  Save(folder + "/preview", "preview.png", preview);
}

}  // namespace
}  // namespace qv::skinart

// Exit code 2 means a wrong call and 1 a failure while drawing or writing. Pictures saved before a
// failure stay in the folder.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qvskinimages FOLDER\n";
    return 2;
  }
  try {
    // Save does not create folders, so FOLDER has to exist before drawing starts. One that is
    // already there is no error, and its pictures are overwritten.
    std::filesystem::create_directories(argv[1]);
    qv::skinart::DrawAll(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "qvskinimages: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
