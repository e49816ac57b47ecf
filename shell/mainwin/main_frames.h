#pragma once
// The frame pictures of the main window's top bar, left column and split strip: their
// transform lists and the sizes of the stretched parts. Plain rules, no window.
#include <string>
#include <vector>

namespace qv {

constexpr int TopBarLeftWidth = 250;
constexpr int LeftColumnTopHeight = 200;
constexpr int SplitStripHeight = 12;

struct TMainFrameInput {
  int LeftColumnWidth = 0;       // L
  int ShadowsSize = 0;           // S
  double ShadowsMultiplier = 0;  // b = S x multiplier, rounded
  int TopHeight = 0;             // H, skfTopL's height
  int LeftHeight = 0;            // h, skfLeft's height
  int LeftStretchWidth = 0;      // W, skfLeftS's width
  int SplitLeftWidth = 0;        // skfBtn2's width
  int SplitHeight = SplitStripHeight;
};

struct TMainFrameTransforms {
  std::vector<std::string> TopL, TopS, Left, LeftS, Btn2, Btn2S;
};
TMainFrameTransforms ComposeMainFrames(const TMainFrameInput& Input);

// 174 with the left column shown, else the edge button's width + 10; 0 in the compact layout.
int LeftColumnWidthOf(bool ShowLeftColumn, int EdgeButtonWidth, bool CompactLayout);
// A stretched frame's size: the remaining size rounded up to whole 200 px steps, kept within
// Minimum and 32000, so that it is rebuilt only when a step is crossed.
int StretchedFrameSize(int Remaining, int Minimum);
// skfTopL's height: 10 + the greater of 34 and the highest top-bar button.
int TopBarHeightOf(int HighestButton);

}  // namespace qv
