#pragma once
// The gravitation simulation: bodies in a world of fixed width that attract each other,
// collide and merge, and what happens to those that leave the world.
#include "foundation/graphics/color.h"

#include <cstdint>
#include <random>
#include <vector>

namespace qv {

struct Tplanet {
  double y = 0, x = 0;
  double vx = 0, vy = 0;  // world units per step
  double mass = 1;        // also the body's size
  std::uint8_t fixed = 0;  // a fixed body never moves
  TColor colour = 0;
};

enum TBorderMode { bmNone = 0, bmDeleteEscaped = 1, bmWrap = 2, bmBounce = 3 };

// The mass thresholds of the colour bands and of the drawing.
inline constexpr double MaxNewSize = 1000;
inline constexpr double T1 = MaxNewSize * 0.04, T2 = MaxNewSize * 0.1, T3 = MaxNewSize * 0.28,
                        T4 = MaxNewSize * 0.42, T5 = MaxNewSize * 1.0;
inline constexpr int MaxBodies = 1600;
inline constexpr double WorldWidth = 100000;
// Screen points beyond this are held at it.
inline constexpr double ScreenLimit = 1 << 28;

TColor MassColour(double mass);

struct TStepSwitches {
  bool gravitation = true;
  bool impacts = true;
  bool center = true;
  bool earthGravity = false;
};

class TGravitation {
public:
  TGravitation();

  // Attraction of two bodies; 999999 when they are at the same point.
  double Force(const Tplanet& a, const Tplanet& b) const;
  double Force(double m1, double m2, double distanceSquared) const {
    return distanceSquared == 0 ? 999999 : m1 * m2 / distanceSquared * G * 1000;
  }
  void Step(const TStepSwitches& switches);

  // A body of this mass with its colour, unless MaxBodies exist already.
  bool Add(Tplanet body);

  // The world height follows the screen's shape.
  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  double WorldHeight() const { return worldHeight_; }

  struct TScreenPoint {
    int x, y;
  };
  struct TWorldPoint {
    double x, y;
  };
  // Nearest whole numbers, halves to even, held inside +-ScreenLimit.
  TScreenPoint ToScreen(double x, double y) const;
  TWorldPoint ToWorld(int x, int y) const;

  // A whole number from 0 to n - 1; 0 for n below 1.
  int Random(int n);
  void Reseed(std::uint32_t seed) { random_.seed(seed); }

  std::vector<Tplanet> Bodies;
  double G = 20;
  int Friction = 0;  // 0..100
  TBorderMode BorderMode = bmDeleteEscaped;
  double Nearest = WorldWidth;

private:
  void Gravitate(bool attract);
  void Collide();
  void KeepInBorders();
  void Move(bool center);

  int screenWidth_ = 1, screenHeight_ = 1;
  double worldHeight_ = WorldWidth;
  std::mt19937 random_;
};

}  // namespace qv
