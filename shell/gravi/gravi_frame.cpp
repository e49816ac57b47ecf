/*
 * Draws the bodies in list order, so a later one covers, or glows over, an earlier one. The world
 * converts each position to pixels, and the mass alone decides between point, disc and star
 * sprite.
 */
#include "shell/gravi/gravi_frame.h"

#include <cmath>

namespace qv {

void DrawFrame(const TGravitation& world, TBitmap64& screen, const TBitmap64& star, const TFrameSwitches& switches) {
  // The drawing calls take the colour after the first point and the second point as y, x. Both
  // corners are filled, hence the - 1.
  if (switches.clearFirst) screen.FillRect(0, 0, 0, screen.Height() - 1, screen.Width() - 1);
  for (const Tplanet& body : world.Bodies) {
    const auto p = world.ToScreen(body.x, body.y);
    // The end is where one step at the present velocity would take the body.
    const auto vectorEnd = [&] { return world.ToScreen(body.x + body.vx, body.y + body.vy); };
    if (body.mass == 1) {
      if (switches.vectors) {
        const auto end = vectorEnd();
        screen.Line(p.x, p.y, DustColour, end.y, end.x);
      } else {
        screen.SetPixel(p.x, p.y, DustColour);
      }
      continue;
    }
    // The + 1 keeps the smallest disc visible; mass 100 gives 10 / 2 + 1 = 6.
    const int radius = static_cast<int>(std::sqrt(body.mass) / 2) + 1;
    const std::uint32_t colour = screen.ColorToNative(body.colour);
    if (body.mass < T3 || body.mass > T5) {
      screen.FillCircle(p.x, p.y, colour, radius);
    } else {
      // Red sits in the low byte. Dividing by 1500 keeps each factor at 0.17 or less, so one star
      // adds a faint tint and overlapping stars add up.
      const float r = static_cast<float>(body.colour & 0xFF) / 1500, g = static_cast<float>(body.colour >> 8 & 0xFF) / 1500,
                  b = static_cast<float>(body.colour >> 16 & 0xFF) / 1500;
      screen.BlendBitmap(p.x - star.Width() / 2, p.y - star.Height() / 2, r, g, b, star);
    }
    if (switches.vectors) {
      const auto end = vectorEnd();
      screen.Line(p.x, p.y, colour, end.y, end.x);
    }
  }
}

void DrawSizeColours(TBitmap64& band) {
  // The last column stays below MaxNewSize: in a band 200 wide, x = 199 shows mass 995.
  for (int x = 0; x < band.Width(); ++x)
    band.VLine(x, 0, band.ColorToNative(MassColour(static_cast<double>(x) / band.Width() * MaxNewSize)), band.Height() - 1);
}

}  // namespace qv
