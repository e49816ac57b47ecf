// One step of the gravitation toy at its limit of 1600 bodies, and the step with its frame,
// each against the 20 ms timer tick that drives them ("of_tick" is the share of a tick used).
#include "shell/gravi/gravi_frame.h"
#include "shell/gravi/gravi_world.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace qv {
namespace {

constexpr double TickSeconds = 0.020;

// A crowded sky: mostly dust, a fifth of the bodies heavier, all inside the visible world.
TGravitation FullSky() {
  TGravitation world;
  world.SetScreenSize(800, 600);
  world.Reseed(74);
  for (int i = 0; i < MaxBodies; ++i) {
    const double mass = i % 5 == 0 ? 2 + world.Random(400) : 1;
    world.Add({.y = static_cast<double>(world.Random(static_cast<int>(world.WorldHeight()))),
               .x = static_cast<double>(world.Random(static_cast<int>(WorldWidth))),
               .vx = world.Random(200) - 100.0,
               .vy = world.Random(200) - 100.0,
               .mass = mass});
  }
  return world;
}

template <typename TTick>
void TimeTicks(benchmark::State& state, TTick tick) {
  const TGravitation sky = FullSky();
  double seconds = 0;
  for (auto _ : state) {
    TGravitation world = sky;  // every iteration starts from the same 1600 bodies
    const auto start = std::chrono::steady_clock::now();
    tick(world);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    seconds += took.count();
    benchmark::DoNotOptimize(world.Bodies.data());
  }
  state.counters["bodies"] = MaxBodies;
  state.counters["of_tick"] = seconds / static_cast<double>(state.iterations()) / TickSeconds;
}

void BM_GraviStep1600(benchmark::State& state) {
  TimeTicks(state, [](TGravitation& world) { world.Step({}); });
}
BENCHMARK(BM_GraviStep1600)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GraviStepAndFrame1600(benchmark::State& state) {
  TBitmap64 screen(800, 15, 600), star(21, 15, 21);
  star.FillCircle(10, 10, 0x7FFF, 10);
  TimeTicks(state, [&](TGravitation& world) {
    world.Step({});
    DrawFrame(world, screen, star, {});
  });
}
BENCHMARK(BM_GraviStepAndFrame1600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
