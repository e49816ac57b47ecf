#pragma once
// The prepared systems thrown in with one drag: a swarm, explosions, a double star, a galaxy.
#include "shell/gravi/gravi_world.h"

namespace qv {

enum TGraviPreset { gpCometSwarm, gpBigBang, gpRingExplosion, gpDoubleStar, gpGalaxy, gpSupernova };

struct TPresetThrow {
  TGravitation::TWorldPoint start;  // S: where the drag began
  TGravitation::TWorldPoint drag;   // D: the drag vector
  TGravitation::TScreenPoint startOnScreen;
  int density = 80;  // 10..200
  bool fixedCentre = false;
};

// Adds the preset's bodies (never more than MaxBodies in all).
void BuildPreset(TGravitation& world, TGraviPreset preset, const TPresetThrow& from);

}  // namespace qv
