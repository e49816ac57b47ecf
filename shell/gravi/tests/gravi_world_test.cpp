/*
 * Checks the gravitation world, the mass colours and the presets without a window, mostly against
 * numbers worked out by hand. The world tests add a few bodies, run one Step with chosen switches
 * and compare positions and speeds, so that a single rule shows its effect. Border modes and
 * colours are walked through as tables of cases. The preset tests build whole systems and check
 * their size, that their values are finite and a few bodies with known values.
 */
#include "shell/gravi/gravi_presets.h"
#include "shell/gravi/gravi_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qv {
namespace {

// With all four switches off, a step still handles the border and moves the bodies, which is what
// the border cases need.
constexpr TStepSwitches Only{.gravitation = false, .impacts = false, .center = false, .earthGravity = false};

TEST(TGravitation, ForceOfTwoBodies) {
  TGravitation world;
  // The offsets 300 and 400 make the distance 500, its square 250000 and the force 4.
  const Tplanet a{.y = 0, .x = 0, .mass = 10}, b{.y = 400, .x = 300, .mass = 5};
  EXPECT_DOUBLE_EQ(world.Force(a, b), 10.0 * 5 / 250000 * 20 * 1000);
  // At distance zero the formula would divide by zero, so a fixed large value is expected instead.
  EXPECT_EQ(world.Force(a, a), 999999);
}

TEST(TGravitation, BodiesAtOnePointStayFinite) {
  TGravitation world;
  world.SetScreenSize(400, 300);
  world.Add({.y = 5000, .x = 5000, .mass = 50});
  world.Add({.y = 5000, .x = 5000, .vx = 3, .mass = 50});
  world.Step({.gravitation = true, .impacts = false, .center = false});
  for (const Tplanet& body : world.Bodies) {
    EXPECT_TRUE(std::isfinite(body.vx) && std::isfinite(body.vy));
    EXPECT_TRUE(std::isfinite(body.x) && std::isfinite(body.y));
  }
  // Without a distance there is no direction to pull in, so the speed stays as it was.
  EXPECT_DOUBLE_EQ(world.Bodies[1].vx, 3);
}

TEST(TGravitation, AttractionPullsBothTowardsEachOther) {
  TGravitation world;
  world.Add({.y = 0, .x = 0, .mass = 4});
  world.Add({.y = 0, .x = 1000, .mass = 2});
  world.Step({.gravitation = true, .impacts = false, .center = false});
  // F = 4 * 2 / 1e6 * 20 * 1000 / 2 = 0.08; body i loses F * 6 / 8, body j gains F * 6 / 4 (towards i).
  EXPECT_NEAR(world.Bodies[0].vx, 0.08 * 6 / 8, 1e-12);
  // The changes are 0.06 for mass 4 and 0.12 for mass 2. Times the masses, both give 0.24, so the
  // total momentum stays zero.
  EXPECT_NEAR(world.Bodies[1].vx, -0.08 * 6 / 4, 1e-12);
  // Far-apart dust does not interact.
  TGravitation dust;
  dust.Add({.y = 0, .x = 0});
  dust.Add({.y = 0, .x = 10001});
  dust.Step({.gravitation = true, .impacts = false, .center = false});
  // The pull has to be exactly zero here, not merely small, hence no tolerance.
  EXPECT_EQ(dust.Bodies[0].vx, 0);
}

TEST(TGravitation, MergeKeepsTheFixedBodyAndTheMomentum) {
  TGravitation world;
  world.Add({.y = 0, .x = 0, .vx = 10, .mass = 30, .fixed = 1});
  world.Add({.y = 0, .x = 100, .vx = -20, .mass = 10});
  // A small value set by hand, so that the last check can see the step put Nearest back to
  // WorldWidth.
  world.Nearest = 1;
  world.Step({.gravitation = false, .impacts = true, .center = false});
  ASSERT_EQ(world.Bodies.size(), 1u);
  const Tplanet& merged = world.Bodies[0];
  EXPECT_DOUBLE_EQ(merged.mass, 40);
  EXPECT_EQ(merged.fixed, 1);
  // Position and speed are averages weighted by mass: (0 * 30 + 100 * 10) / 40 = 25, and (300 -
  // 200) / 40 = 2.5, of which the merge keeps 97 percent, 2.425. The merged body keeps a speed
  // although it is fixed.
  EXPECT_DOUBLE_EQ(merged.x, 25);  // fixed: does not move on
  EXPECT_DOUBLE_EQ(merged.vx, (10.0 * 30 - 20 * 10) / 40 * 0.97);
  EXPECT_EQ(merged.colour, MassColour(40));
  EXPECT_EQ(world.Nearest, WorldWidth);
}

TEST(TGravitation, BorderModes) {
  // For a body that is not kept, the two last fields are not read.
  struct TCase {
    TBorderMode mode;
    double x, vx;
    bool kept;
    double afterX, afterVx;  // after the step's motion
  };
  const double w = WorldWidth;
  // The border is handled before the motion. A body at 2 * w is kept and may then move to 2 * w +
  // 5, beyond the limit. Wrapping takes w + 250 to 250, and the motion makes it 255. Bouncing puts
  // -250 on the border at 0 and turns the speed from -5 to 5, so the body ends at 5.
  const std::vector<TCase> cases{
      {bmNone, 3 * w, 5, true, 3 * w + 5, 5},
      {bmDeleteEscaped, 2 * w, 5, true, 2 * w + 5, 5},  // one world outside: still kept
      {bmDeleteEscaped, 2 * w + 1, 5, false, 0, 0},
      {bmDeleteEscaped, -w - 1, 5, false, 0, 0},
      {bmWrap, w + 250, 5, true, 255, 5},
      {bmWrap, -250, 5, true, w - 245, 5},
      {bmBounce, -250, -5, true, 5, 5},
      {bmBounce, w, 5, true, w - 5, -5},
  };
  for (const TCase& c : cases) {
    // Names the mode and the position in a failure message, as all cases share the same checks.
    SCOPED_TRACE(testing::Message() << c.mode << " at " << c.x);
    TGravitation world;
    world.SetScreenSize(200, 100);
    world.BorderMode = c.mode;
    world.Add({.y = 100, .x = c.x, .vx = c.vx});
    world.Step(Only);
    ASSERT_EQ(world.Bodies.size(), c.kept ? 1u : 0u);
    if (!c.kept) continue;
    EXPECT_DOUBLE_EQ(world.Bodies[0].x, c.afterX);
    EXPECT_DOUBLE_EQ(world.Bodies[0].vx, c.afterVx);
  }
}

TEST(TGravitation, CentringFrictionAndEarthGravity) {
  TGravitation world;
  // A percentage: the speed 8 becomes 4 before the motion, which takes x from 10000 to 10004.
  world.Friction = 50;
  world.Add({.y = 50000, .x = 10000, .vx = 8, .mass = 20});
  world.Add({.y = 50000, .x = 60000, .mass = 5, .fixed = 1});
  world.Step({.gravitation = false, .impacts = false, .center = true, .earthGravity = true});
  // Friction halves the speed; the heavy body (x 10004, left of a fifth) pulls all to the middle.
  const double shift = 1.2 * (WorldWidth / 2 - 10004);
  EXPECT_DOUBLE_EQ(world.Bodies[0].x, 10004 + shift);
  // Centring shifts fixed bodies as well, by the same distance, so the arrangement of the bodies
  // is kept.
  EXPECT_DOUBLE_EQ(world.Bodies[1].x, 60000 + shift);
  // The full 9.81 arrives although friction is at 50 percent, and the fixed body gets none of it.
  EXPECT_DOUBLE_EQ(world.Bodies[0].vy, 9.81);
  EXPECT_DOUBLE_EQ(world.Bodies[1].vy, 0);
}

TEST(TGravitation, ConvertsBetweenScreenAndWorld) {
  TGravitation world;
  // The world is 100000 wide, so one of the 800 pixels covers 125 units in both directions.
  world.SetScreenSize(800, 400);
  EXPECT_DOUBLE_EQ(world.WorldHeight(), 50000);
  const auto p = world.ToScreen(187.5, 62.5);  // 1.5 and 0.5 pixels: halves to even
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 0);
  // Converting such values straight to int would be undefined, so a huge one is held at
  // ScreenLimit and a NaN becomes 0.
  const auto far = world.ToScreen(1e300, std::nan(""));
  EXPECT_EQ(far.x, ScreenLimit);
  EXPECT_EQ(far.y, 0);
  const auto w = world.ToWorld(3, 5);
  EXPECT_DOUBLE_EQ(w.x, 375);
  EXPECT_DOUBLE_EQ(w.y, 625);
}

TEST(MassColour, Bands) {
  struct TCase {
    double mass;
    int r, g, b;
  };
  // Between the listed edges the colour runs evenly: mass 70 lies halfway between 40 and 100, and
  // its red 135 halfway between 100 and 170. Masses below 0 and above 1000 have a fixed colour
  // each.
  const std::vector<TCase> cases{
      {-1, 255, 0, 0},     {0, 255, 255, 200},   {20, 178, 178, 227}, {40, 100, 100, 255},
      {70, 135, 135, 153}, {100, 170, 170, 50},  {190, 170, 150, 65}, {350, 255, 220, 180},
      {400, 255, 240, 180}, {710, 175, 190, 255}, {1000, 95, 140, 255}, {1001, 34, 34, 34},
  };
  for (const TCase& c : cases) {
    // Red sits in the lowest byte and blue in the third.
    EXPECT_EQ(MassColour(c.mass), c.r | c.g << 8 | c.b << 16) << c.mass;
  }
}

TEST(TGravitation, RandomOfZeroAndTheBodyLimit) {
  TGravitation world;
  EXPECT_EQ(world.Random(0), 0);
  EXPECT_EQ(world.Random(-5), 0);
  for (int i = 0; i < 100; ++i) {
    const int value = world.Random(3);
    EXPECT_TRUE(value >= 0 && value < 3);
  }
  // Leaves room for two bodies, far fewer than a supernova has, so the preset has to stop at the
  // limit.
  world.Bodies.resize(MaxBodies - 2);
  world.SetScreenSize(800, 600);
  BuildPreset(world, gpSupernova, {.start = {50000, 30000}, .drag = {0, 0}, .startOnScreen = {400, 300}});
  EXPECT_EQ(world.Bodies.size(), static_cast<std::size_t>(MaxBodies));
}

TEST(BuildPreset, EveryPresetThrowsFiniteBodies) {
  struct TCase {
    TGraviPreset preset;
    std::size_t count;
  };
  // Density 80; the galaxy and supernova add their centre.
  const std::vector<TCase> cases{{gpCometSwarm, 33}, {gpBigBang, 177}, {gpRingExplosion, 129},
                                 {gpDoubleStar, 83}, {gpGalaxy, 162},  {gpSupernova, 502}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.preset);
    // With a negative G, a speed taken from a square root of it would be NaN; the finite checks
    // below would show that.
    for (const double g : {20.0, -20.0}) {
      TGravitation world;
      world.G = g;
      world.SetScreenSize(800, 600);
      BuildPreset(world, c.preset,
                  {.start = {50000, 37500}, .drag = {800, 0}, .startOnScreen = {400, 300}, .fixedCentre = true});
      // Fatal on purpose: the checks below read the first and the last body.
      ASSERT_EQ(world.Bodies.size(), c.count);
      for (const Tplanet& body : world.Bodies) {
        ASSERT_TRUE(std::isfinite(body.vx) && std::isfinite(body.vy) && std::isfinite(body.x) && std::isfinite(body.y));
        EXPECT_GE(body.mass, 1);
      }
      if (c.preset == gpGalaxy || c.preset == gpSupernova) {
        EXPECT_EQ(world.Bodies[0].mass, T4);
        EXPECT_EQ(world.Bodies[0].fixed, 1);
        // A tenth of the drag of 800, as for a single thrown body; the fixed centre carries it
        // too.
        EXPECT_EQ(world.Bodies[0].vx, 80);
      }
      if (c.preset == gpDoubleStar) {
        // The right star is the last body added. One pixel is 125 units here, so 100 pixels put it
        // at 50000 + 12500.
        const Tplanet& right = world.Bodies.back();
        EXPECT_EQ(right.mass, T2 + 2);
        EXPECT_DOUBLE_EQ(right.x, 62500);  // 100 pixels right of the drag start
        EXPECT_DOUBLE_EQ(right.vy, 75);
      }
    }
  }
}

}  // namespace
}  // namespace qv
