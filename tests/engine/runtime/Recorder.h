#pragma once
// A component that writes every callback it receives into a shared trace, so tests can
// check the order of the frame loop across several components and objects.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Testing {

using Trace = std::vector<std::string>;

class Recorder : public Engine::Component {
 public:
  explicit Recorder(std::shared_ptr<Trace> trace, std::string label = {})
      : _trace(std::move(trace)), _label(std::move(label)) {}

  // Optional hooks run after the callback was recorded.
  std::function<void(Recorder&)> onCreated, onEnabled, onFirstFrame, onUpdate, onFixedUpdate, onLateUpdate, onDisabled,
      onDestroyed;
  std::function<void(Recorder&, bool)> onPaused;

  int updates = 0;
  int fixedUpdates = 0;
  std::vector<float> deltaTimes;

  const std::string& Label() const { return _label; }

 protected:
  void Created() override { Record("created", onCreated); }
  void BecameEnabled() override { Record("enabled", onEnabled); }
  void FirstFrame() override { Record("first", onFirstFrame); }
  void Update() override {
    ++updates;
    deltaTimes.push_back(App()->GetTime().DeltaTime());
    Record("update", onUpdate);
  }
  void FixedUpdate() override {
    ++fixedUpdates;
    Record("fixed", onFixedUpdate);
  }
  void LateUpdate() override { Record("late", onLateUpdate); }
  void BecameDisabled() override { Record("disabled", onDisabled); }
  void Destroyed() override { Record("destroyed", onDestroyed); }
  void ApplicationPaused(bool paused) override {
    _trace->push_back(Prefix() + (paused ? "paused" : "resumed"));
    if (onPaused) onPaused(*this, paused);
  }

 private:
  std::string Prefix() const { return _label.empty() ? std::string() : _label + ":"; }
  void Record(const char* what, const std::function<void(Recorder&)>& hook) {
    _trace->push_back(Prefix() + what);
    if (hook) hook(*this);
  }

  std::shared_ptr<Trace> _trace;
  std::string _label;
};

// A type derived from Recorder, for lookups that must match derived types.
class SpecialRecorder final : public Recorder {
 public:
  using Recorder::Recorder;
};

}  // namespace Vorn::Testing
