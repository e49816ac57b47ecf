/*
 * Fills the world with a whole system of bodies from one drag. The drag's start places the system,
 * and a tenth of the drag vector is the velocity shared by all its bodies, to which each preset
 * adds its own motion. BuildPreset reseeds the world's generator, then runs one builder method.
 * The new bodies join those already there, and the world refuses any beyond MaxBodies.
 */
#include "shell/gravi/gravi_presets.h"

#include <cmath>
#include <numbers>

namespace qv {

namespace {

// Holds references only, so it must not outlive the world or the throw. Its const methods still
// change the world through the reference.
struct TBuilder {
  TGravitation& world;
  const TPresetThrow& from;

  // The + 1 guarantees a body at any density from 0 up: density 80 and factor 40 give 32 + 1 = 33.
  int Count(double factor) const { return static_cast<int>(from.density * 0.01 * factor) + 1; }
  double BaseVx() const { return from.drag.x / 10; }
  double BaseVy() const { return from.drag.y / 10; }

  void Add(double x, double y, double vx, double vy, double mass, bool fixed) const {
    world.Add({.y = y, .x = x, .vx = vx, .vy = vy, .mass = mass, .fixed = static_cast<std::uint8_t>(fixed)});
  }

  void CometSwarm() const {
    for (int n = Count(40); n > 0; --n) {
      // The start point is the far corner of the swarm's square, not its centre: both offsets run
      // from -10000 to -1.
      const double x = from.start.x + world.Random(10000) - 10000, y = from.start.y + world.Random(10000) - 10000;
      const double a = world.Random(360);
      const double vx = BaseVx() + world.Random(100) - 50 + std::sin(a);
      const double vy = BaseVy() + world.Random(100) - 50 + std::sin(a);
      Add(x, y, vx, vy, 1, from.fixedCentre);
    }
  }

  void BigBang() const {
    for (int n = Count(220); n > 0; --n) {
      const double a = world.Random(360), r = world.Random(3300);
      // Speed grows with the distance, so the cloud keeps its shape as it expands. At density 80,
      // r = 3000 gives 38.4.
      const double speed = r * 0.0016 * from.density / 10;
      Add(from.start.x + r * std::sin(a), from.start.y + r * std::cos(a), BaseVx() + speed * std::sin(a),
          BaseVy() + speed * std::cos(a), 1, from.fixedCentre);
    }
  }

  void RingExplosion() const {
    for (int n = Count(160); n > 0; --n) {
      const double a = world.Random(360), r = 2000 + world.Random(1000);
      // All bodies fly out equally fast, so the ring keeps its thickness of up to 1000 units;
      // density 80 gives 38.4 here too.
      const double speed = 120 * from.density * 0.004;
      Add(from.start.x + r * std::sin(a), from.start.y + r * std::cos(a), BaseVx() + speed * std::sin(a),
          BaseVy() + speed * std::cos(a), 1, from.fixedCentre);
    }
  }

  void DoubleStar() const {
    for (int n = Count(100); n > 0; --n) {
      const double a = world.Random(60), r = 4000 + world.Random(400);
      // Density scales the scatter as well as the count: at 80 the added velocity lies between
      // about -88 and 88.
      const double vx = BaseVx() + from.density * 0.01 * (world.Random(200) + 10 * std::sin(a) - 100);
      const double vy = BaseVy() + from.density * 0.01 * (world.Random(200) + 10 * std::cos(a) - 100);
      // Dust stays free here, and fixedCentre holds just the two stars. In the swarm and the
      // explosions the flag goes to every body.
      Add(from.start.x + r * std::sin(a), from.start.y + r * std::cos(a), vx, vy, 1, false);
    }
    // The stars are placed in pixels, so they look equally far apart in any window. On a screen
    // 1000 wide, 100 pixels are 10000 world units.
    const auto left = world.ToWorld(from.startOnScreen.x - 100, from.startOnScreen.y);
    const auto right = world.ToWorld(from.startOnScreen.x + 100, from.startOnScreen.y);
    // Equal masses with opposite extra velocities cancel out, so the pair as a whole drifts with
    // the drag.
    Add(left.x, left.y, BaseVx(), BaseVy() - 75, T2 + 2, from.fixedCentre);
    Add(right.x, right.y, BaseVx(), BaseVy() + 75, T2 + 2, from.fixedCentre);
  }

  // A centre of mass T4 and bodies around it; the galaxy's circle round it, the supernova's
  // fly outwards.
  void AroundCentre(bool galaxy) const {
    Add(from.start.x, from.start.y, BaseVx(), BaseVy(), T4, from.fixedCentre);
    const int count = galaxy ? Count(200) : 501;
    for (int n = 0; n < count; ++n) {
      // For the galaxy, density is also the number of possible angles: at 10 the bodies lie on at
      // most ten rays.
      const double a = world.Random(galaxy ? from.density : 360);
      const double r = 1000 + world.Random(40000);
      // Heavy bodies gather near the centre: r = 1000 allows an extra mass of 0 to 15, while
      // beyond about r = 36000 it is always 0.
      const int extra = galaxy ? world.Random(static_cast<int>((41001 - r) / 2500)) : world.Random(3);
      const double m = n < 100 ? 1 : 1 + extra;
      const double x = from.start.x + r * std::sin(a), y = from.start.y + r * std::cos(a);
      // abs() under the root: with repulsion (G below 0) the speed only changes its sign.
      const double v = galaxy ? std::sqrt(std::abs((T4 + m) * world.G / r)) * world.G * 18
                              : std::sqrt(std::abs(world.G) * (T4 + m) / r) * 300;
      // A quarter turn from the radius makes the velocity tangential, which is what lets the
      // galaxy circle.
      const double direction = galaxy ? a - std::numbers::pi / 2 : a;
      Add(x, y, BaseVx() + v * std::sin(direction), BaseVy() + v * std::cos(direction), m, false);
    }
  }
};

}  // namespace

void BuildPreset(TGravitation& world, TGraviPreset preset, const TPresetThrow& from) {
  world.Reseed(std::random_device{}());
  const TBuilder builder{world, from};
  switch (preset) {
    case gpCometSwarm: builder.CometSwarm(); break;
    case gpBigBang: builder.BigBang(); break;
    case gpRingExplosion: builder.RingExplosion(); break;
    case gpDoubleStar: builder.DoubleStar(); break;
    case gpGalaxy: builder.AroundCentre(true); break;
    case gpSupernova: builder.AroundCentre(false); break;
  }
}

}  // namespace qv
