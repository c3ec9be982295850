// 10,000 running move tweens advanced by one frame, beside a plain loop that does the same
// interpolation by hand: the same transforms, the same OutQuad curve, the same endless
// yoyo, one SetPosition per object. Both are reported per frame and per tween. A second
// pair measures the same with the tweens advanced through the application's frame loop
// (an empty scene otherwise), so the loop's own cost shows.

#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace Vorn::Engine;

constexpr int TweenCount = 10000;
constexpr float Frame = 1.0f / 60.0f;
constexpr float Duration = 1.0f;

// Rows of 100 targets.
Vec3 Target(int i) {
  const int row = i / 100;
  const int column = i % 100;
  return {static_cast<float>(column), 1.0f, static_cast<float>(row)};
}

std::vector<std::unique_ptr<SceneObject>> MakeObjects() {
  std::vector<std::unique_ptr<SceneObject>> objects;
  objects.reserve(TweenCount);
  for (int i = 0; i < TweenCount; ++i) objects.push_back(std::make_unique<SceneObject>("Moved"));
  return objects;
}

void TweensAdvance(benchmark::State& state) {
  Log::SetSinks({});
  auto objects = MakeObjects();
  Tweens tweens;
  for (int i = 0; i < TweenCount; ++i) {
    tweens.Move(objects[i]->GetTransform(), Target(i), Duration).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) {
    tweens.Advance(Frame, Frame);
    benchmark::ClobberMemory();
  }
  if (tweens.ActiveCount() != TweenCount) state.SkipWithError("tweens ended");
  state.SetItemsProcessed(state.iterations() * TweenCount);
}
BENCHMARK(TweensAdvance)->Unit(benchmark::kMicrosecond);

// What a game would write without a tween system: the state of each move by hand.
struct Manual {
  Transform* transform;
  Vec3 from;
  Vec3 to;
  float elapsed = 0;
  long long loops = 0;
};

void PlainLoopAdvance(benchmark::State& state) {
  auto objects = MakeObjects();
  std::vector<Manual> moves;
  moves.reserve(TweenCount);
  for (int i = 0; i < TweenCount; ++i) {
    Transform& t = objects[i]->GetTransform();
    moves.push_back({&t, t.Position(), Target(i)});
  }
  for (auto _ : state) {
    for (Manual& m : moves) {
      m.elapsed += Frame;
      if (m.elapsed >= Duration) {
        const float whole = std::floor(m.elapsed / Duration);
        m.loops += static_cast<long long>(whole);
        m.elapsed -= whole * Duration;
      }
      float t = m.elapsed / Duration;
      if (m.loops % 2 == 1) t = 1.0f - t;
      const float eased = 1.0f - (1.0f - t) * (1.0f - t);
      m.transform->SetPosition(m.from + (m.to - m.from) * eased);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * TweenCount);
}
BENCHMARK(PlainLoopAdvance)->Unit(benchmark::kMicrosecond);

// Through Application::Step: the objects live in a scene, the tweens are the system's.
void TweensApplicationStep(benchmark::State& state) {
  Log::SetSinks({});
  Application app;
  Scene& scene = app.CreateScene("Bench");
  Tweens& tweens = Tweens::Of(app);
  for (int i = 0; i < TweenCount; ++i) {
    tweens.Move(scene.CreateObject("Moved").GetTransform(), Target(i), Duration)
        .SetEase(Ease::OutQuad)
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) app.Step(Frame);
  if (tweens.ActiveCount() != TweenCount) state.SkipWithError("tweens ended");
  state.SetItemsProcessed(state.iterations() * TweenCount);
}
BENCHMARK(TweensApplicationStep)->Unit(benchmark::kMicrosecond);

// The same scene stepped with no tweens: what the frame loop costs by itself.
void EmptySceneApplicationStep(benchmark::State& state) {
  Log::SetSinks({});
  Application app;
  Scene& scene = app.CreateScene("Bench");
  for (int i = 0; i < TweenCount; ++i) scene.CreateObject("Moved");
  for (auto _ : state) app.Step(Frame);
}
BENCHMARK(EmptySceneApplicationStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
