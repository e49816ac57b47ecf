#pragma once
// The frame of the marks list window, drawn from the skin's "FrameBackground" picture: a top
// strip behind the page buttons, a left edge strip below it and the command strip, its first
// 300 pixels with a rounded top-left corner and the rest stretched. Each piece is the part of
// the picture under it, shaded at the edges the window's content meets.
#include <string>
#include <vector>

class QWidget;

namespace qv {

class TSkinFrame;

struct TMarkListFrameSizes {
  int EdgeWidth = 0;    // the left edge strip
  int TopHeight = 0;    // the strip of the page buttons
  int StripHeight = 0;  // the command strip
};

struct TMarkListFrameTransforms {
  std::vector<std::string> Top, Left, Strip, StripRest;
};

inline constexpr int StripLeftWidth = 300;

TMarkListFrameTransforms ComposeMarkListFrames(const TMarkListFrameSizes& Sizes);

// The four pieces, parented where they lie and kept below the controls there.
struct TMarkListFrames {
  TSkinFrame* Top = nullptr;
  TSkinFrame* Left = nullptr;
  TSkinFrame* Strip = nullptr;
  TSkinFrame* StripRest = nullptr;

  TMarkListFrames(QWidget& Work, QWidget& CommandStrip);
  // Places them for a work area of that size and gives them their transforms.
  void Layout(const TMarkListFrameSizes& Sizes, int WorkWidth, int WorkHeight);
};

}  // namespace qv
