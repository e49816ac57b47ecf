/*
 * Writes the transform lists of the frame pictures as text calls such as "cutout(0,0,250,200)" and
 * works out frame sizes. The offsets chain: a stretched part's cutout begins where its fixed
 * neighbour's ends, so the input must carry the neighbours' actual sizes.
 */
#include "shell/mainwin/main_frames.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

std::string Call(const char* name, std::initializer_list<long> numbers) {
  std::string text = std::string(name) + "(";
  bool first = true;
  for (long n : numbers) {
    if (!first) text += ",";
    text += std::to_string(n);
    first = false;
  }
  return text + ")";
}

long Rounded(double value) { return std::lround(value); }

}  // namespace

TMainFrameTransforms ComposeMainFrames(const TMainFrameInput& in) {
  const long L = in.LeftColumnWidth, S = in.ShadowsSize, H = in.TopHeight, h = in.LeftHeight;
  // Rounded once and used for both offset and width, so the shadow ends exactly at L: S 10 with
  // multiplier 1.5 gives 15.
  const long b = Rounded(S * in.ShadowsMultiplier);
  const long W = in.LeftStretchWidth, strip = in.SplitHeight;
  TMainFrameTransforms t;
  t.TopL = {Call("cutout", {0, 0, TopBarLeftWidth, 200}), Call("brdTop", {L, H - S, 500, S}),
            Call("brdTL", {L - b, H - S, b, S})};
  t.TopS = {"noStretchXifLargerBMP", Call("cutout", {TopBarLeftWidth, 0, 32000, 200}),
            Call("brdTop", {0, H - S, 32000, S})};
  t.Left = {Call("cutout", {0, H, L, 200}), Call("brdLeft", {L - b, 0, b, 32000})};
  // Starts below both the top bar and the fixed left part, hence H + h.
  t.LeftS = {"noStretchYifLargerBMP", Call("cutout", {0, H + h, L, 32000}), Call("brdLeft", {L - b, 0, b, 32000})};
  t.Btn2 = {Call("cutout", {W, 250, 1250, 50}), Call("outTop", {0, 0, 32000, 4}),
            Call("outBottom", {0, strip - 4, 32000, 4}), Call("shdLeft", {0, 0, Rounded(S * 1.1), 32000}),
            Call("shdLeft", {0, 0, Rounded(S * 1.5) + 2, 32000})};
  t.Btn2S = {Call("cutout", {W + in.SplitLeftWidth, 250, 1250, 50}), Call("outTop", {0, 0, 32000, 4}),
             Call("outBottom", {0, strip - 4, 32000, 4})};
  return t;
}

int LeftColumnWidthOf(bool ShowLeftColumn, int EdgeButtonWidth, bool CompactLayout) {
  // Tested first, so the compact layout wins even when the left column is switched on.
  if (CompactLayout) return 0;
  return ShowLeftColumn ? 174 : EdgeButtonWidth + 10;
}

int StretchedFrameSize(int Remaining, int Minimum) {
  // Adding 199 rounds up: 450 gives 3 steps, so 600, and 400 stays 400. A negative rest counts as
  // 0 and ends at Minimum.
  const int steps = (std::max(Remaining, 0) + 199) / 200;
  return std::clamp(steps * 200, Minimum, 32000);
}

int TopBarHeightOf(int HighestButton) { return 10 + std::max(34, HighestButton); }

}  // namespace qv
