#include "shell/gravi/gravi_world.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {

namespace {

// The nearest whole number (halves to even), held far outside any screen but well inside the
// int range, so that a body far away (or one gone NaN) never makes an undefined conversion and
// its disc and velocity line can still be computed.
int NearestInt(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(value, -ScreenLimit, ScreenLimit)));
}

}  // namespace

TGravitation::TGravitation() : random_(std::random_device{}()) {}

double TGravitation::Force(const Tplanet& a, const Tplanet& b) const {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return Force(a.mass, b.mass, dx * dx + dy * dy);
}

bool TGravitation::Add(Tplanet body) {
  if (Bodies.size() >= MaxBodies) return false;
  body.colour = MassColour(body.mass);
  Bodies.push_back(body);
  return true;
}

void TGravitation::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
  worldHeight_ = WorldWidth * screenHeight_ / screenWidth_;
}

TGravitation::TScreenPoint TGravitation::ToScreen(double x, double y) const {
  return {NearestInt(x / WorldWidth * screenWidth_), NearestInt(y / worldHeight_ * screenHeight_)};
}

TGravitation::TWorldPoint TGravitation::ToWorld(int x, int y) const {
  return {std::nearbyint(static_cast<double>(x) / screenWidth_ * WorldWidth),
          std::nearbyint(static_cast<double>(y) / screenHeight_ * worldHeight_)};
}

int TGravitation::Random(int n) {
  if (n < 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(random_);
}

void TGravitation::Step(const TStepSwitches& switches) {
  Gravitate(switches.gravitation);
  if (switches.impacts) Collide();
  KeepInBorders();
  Move(switches.center);
  if (switches.earthGravity)
    for (Tplanet& body : Bodies)
      if (!body.fixed) body.vy += 9.81;
}

void TGravitation::Gravitate(bool attract) {
  const std::size_t count = Bodies.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tplanet& a = Bodies[i];
    for (std::size_t j = i + 1; attract && j < count; ++j) {
      Tplanet& b = Bodies[j];
      const double dx = a.x - b.x, dy = a.y - b.y;
      const double distanceSquared = dx * dx + dy * dy;
      // Dust far apart is not worth the work.
      if (a.mass == 1 && b.mass == 1 && distanceSquared > 10000.0 * 10000.0) continue;
      // Two bodies at one point pull in no direction (instead of dividing by zero).
      if (distanceSquared == 0) continue;
      // Half the force along the unit vector from b to a (dx, dy over the distance), for each
      // body times (ma + mb) / (2 m).
      const double half = Force(a.mass, b.mass, distanceSquared) / 2;
      const double share = half * (a.mass + b.mass) / (2 * std::sqrt(distanceSquared));
      const double toA = share / a.mass, toB = share / b.mass;
      a.vx -= toA * dx;
      a.vy -= toA * dy;
      b.vx += toB * dx;
      b.vy += toB * dy;
    }
    a.vx -= Friction * a.vx / 100;
    a.vy -= Friction * a.vy / 100;
  }
}

void TGravitation::Collide() {
  // Squared distances until the end: no root for the many pairs that stay apart.
  double nearestSquared = Nearest * Nearest;
  std::size_t i = 0;
  while (i < Bodies.size()) {
    bool merged = false;
    for (std::size_t j = i + 1; j < Bodies.size(); ++j) {
      const Tplanet& a = Bodies[i];
      Tplanet& b = Bodies[j];
      const double dx = a.x - b.x, dy = a.y - b.y;
      const double distanceSquared = dx * dx + dy * dy;
      const double reach = std::numbers::pi * (a.mass + b.mass);
      if (distanceSquared > reach * reach) {
        nearestSquared = std::min(nearestSquared, distanceSquared);
        continue;
      }
      const double total = a.mass + b.mass;
      b.vx = (a.vx * a.mass + b.vx * b.mass) / total * 0.97;
      b.vy = (a.vy * a.mass + b.vy * b.mass) / total * 0.97;
      b.x = (a.x * a.mass + b.x * b.mass) / total;
      b.y = (a.y * a.mass + b.y * b.mass) / total;
      b.mass = total;
      b.colour = MassColour(total);
      if (a.fixed) b.fixed = a.fixed;
      Bodies.erase(Bodies.begin() + static_cast<std::ptrdiff_t>(i));
      nearestSquared = WorldWidth * WorldWidth;
      merged = true;
      break;
    }
    if (!merged) ++i;
  }
  Nearest = std::sqrt(nearestSquared);
}

void TGravitation::KeepInBorders() {
  const double w = WorldWidth, h = worldHeight_;
  switch (BorderMode) {
    case bmNone: return;
    case bmDeleteEscaped:
      std::erase_if(Bodies, [&](const Tplanet& p) { return p.x < -w || p.x > 2 * w || p.y < -h || p.y > 2 * h; });
      return;
    case bmWrap:
      for (Tplanet& p : Bodies) {
        p.x -= std::floor(p.x / w) * w;
        p.y -= std::floor(p.y / h) * h;
      }
      return;
    case bmBounce:
      for (Tplanet& p : Bodies) {
        if (p.x < 0) p.x = 0, p.vx = -p.vx;
        else if (p.x >= w) p.x = w, p.vx = -p.vx;
        if (p.y < 0) p.y = 0, p.vy = -p.vy;
        else if (p.y >= h) p.y = h, p.vy = -p.vy;
      }
      return;
  }
}

void TGravitation::Move(bool center) {
  const Tplanet* heaviest = nullptr;
  for (Tplanet& body : Bodies) {
    if (!body.fixed) body.x += body.vx, body.y += body.vy;
    if (body.mass >= 10 && (!heaviest || body.mass > heaviest->mass)) heaviest = &body;
  }
  if (!center || !heaviest) return;
  const double w = WorldWidth;
  const auto outside = [w](double c) { return c < w / 5 || c > 4 * w / 5; };
  if (!outside(heaviest->x) && !outside(heaviest->y)) return;
  const double shiftX = 1.2 * (w / 2 - heaviest->x), shiftY = 1.2 * (w / 2 - heaviest->y);
  for (Tplanet& body : Bodies) body.x += shiftX, body.y += shiftY;
}

}  // namespace qv
