/*
 * Builds the four background pieces once and afterwards only moves them and hands them drawing
 * instructions as text. The instructions are composed from the strip sizes alone, never from the
 * size of the work area, so resizing the window changes geometry but leaves them equal, and the
 * pieces need no new transforms. Layout must be called again after a change of either.
 */
#include "recording/markslist/mark_list_frames.h"

#include <algorithm>

#include "ui/skin/skin_frame.h"

namespace qv {
namespace {

constexpr char FramePicture[] = "FrameBackground";
constexpr int BorderRadius = 10;
constexpr int EdgeShade = 4;

// Every number is followed by a comma and the last comma becomes the bracket: cutout with 0, 0,
// 32000, 40 gives "cutout(0,0,32000,40)". Numbers must not be empty, or the opening bracket would
// be overwritten.
std::string Call(const char* Name, std::initializer_list<int> Numbers) {
  std::string text = std::string(Name) + "(";
  for (const int number : Numbers) text += std::to_string(number) + ",";
  text.back() = ')';
  return text;
}

TSkinFrame* NewPiece(QWidget& Parent, const char* Name, bool StretchX, bool StretchY) {
  auto* piece = new TSkinFrame(&Parent);
  piece->setObjectName(Name);
  piece->SetImageName(FramePicture);
  // Automatic sizing is off because Place sets the size.
  piece->SetAutoSizeX(false);
  piece->SetAutoSizeY(false);
  piece->SetStrechedX(StretchX);
  piece->SetStrechedY(StretchY);
  piece->lower();
  return piece;
}

// Rebuilt only when its transforms change, not at every layout.
void Place(TSkinFrame& Piece, int Left, int Top, int Width, int Height, const std::vector<std::string>& Transforms) {
  Piece.setGeometry(Left, Top, std::max(Width, 0), std::max(Height, 0));
  if (Piece.Transforms() != Transforms) Piece.SetTransforms(Transforms);
}

}  // namespace

TMarkListFrameTransforms ComposeMarkListFrames(const TMarkListFrameSizes& Sizes) {
  // The strip pieces cut from (e, t), the spot of the picture where the command strip lies. The
  // shading of Top covers its last rows: with t = 40 it starts at 36.
  const int e = Sizes.EdgeWidth, t = Sizes.TopHeight, s = Sizes.StripHeight;
  TMarkListFrameTransforms frames;
  frames.Top = {"noStretchXifLargerBMP", Call("cutout", {0, 0, 32000, t}), Call("brdTop", {0, t - EdgeShade, 32000, EdgeShade})};
  frames.Left = {"noStretchYifLargerBMP", Call("cutout", {0, t, e, 32000}), Call("brdLeft", {e - EdgeShade, 0, EdgeShade, 32000})};
  frames.Strip = {Call("cutout", {e, t, StripLeftWidth, s}), Call("brdTop", {0, 0, StripLeftWidth, s}),
                  Call("brdTL", {0, 0, BorderRadius, BorderRadius}), "shdTop(0,0,32000,4)"};
  // A picture narrower than the window gives its strip's part again, stretched.
  frames.StripRest = {"noStretchXifLargerBMP", Call("cutout", {e, t, 32000, s}),
                      Call("brdTop", {0, 0, 32000, s}), "shdTop(0,0,32000,4)"};
  return frames;
}

TMarkListFrames::TMarkListFrames(QWidget& Work, QWidget& CommandStrip)
    : Top(NewPiece(Work, "skfTop", true, false)),
      Left(NewPiece(Work, "skfLeft", false, true)),
      Strip(NewPiece(CommandStrip, "skfBtn", false, false)),
      StripRest(NewPiece(CommandStrip, "skfBtnS", true, false)) {}

void TMarkListFrames::Layout(const TMarkListFrameSizes& Sizes, int WorkWidth, int WorkHeight) {
  const TMarkListFrameTransforms t = ComposeMarkListFrames(Sizes);
  Place(*Top, 0, 0, WorkWidth, Sizes.TopHeight, t.Top);
  Place(*Left, 0, Sizes.TopHeight, Sizes.EdgeWidth, WorkHeight - Sizes.TopHeight, t.Left);
  Place(*Strip, 0, 0, StripLeftWidth, Sizes.StripHeight, t.Strip);
  // Coordinates here are relative to the command strip, which is taken to span the work area right
  // of the edge. A work width of 800 and an edge of 40 leave 460; below 340 the result is negative
  // and Place makes it 0.
  Place(*StripRest, StripLeftWidth, 0, WorkWidth - Sizes.EdgeWidth - StripLeftWidth, Sizes.StripHeight, t.StripRest);
}

}  // namespace qv
