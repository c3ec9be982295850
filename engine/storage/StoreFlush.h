#pragma once
// Makes a running game's preference store durable by the frame: at the very end of
// every frame that changed the store, one Save commits all of that frame's changes;
// pausing the application, losing the window's focus and quitting save at once. A
// frame that changed nothing costs one counter read. Every run harness installs it
// with InstallStoreFlush, right after making its Application.

#include <cstddef>

#include "engine/runtime/Application.h"
#include "engine/storage/PreferenceStore.h"

namespace Vorn::Engine {

class StoreFlush final : public System {
 public:
  // The store outlives the application that holds this system.
  explicit StoreFlush(PreferenceStore& store) : _store(store) {}

  // Saves what is pending; true when nothing is, or the Save succeeded. A failed Save
  // keeps its changes pending for the next frame, and the store logs a run of failures
  // once.
  bool Flush();
  // Saves this system asked of the store, failed ones included.
  std::size_t Commits() const { return _commits; }
  PreferenceStore& Store() const { return _store; }

  void FrameEnded() override { Flush(); }
  void ApplicationPaused(bool paused) override {
    if (paused) Flush();
  }
  void FocusChanged(bool focused) override {
    if (!focused) Flush();
  }
  void Quitting() override { Flush(); }

 private:
  PreferenceStore& _store;
  std::size_t _commits = 0;
};

// Adds a StoreFlush for `store` to `app`, or returns the one it has (which must be for
// the same store).
StoreFlush& InstallStoreFlush(Application& app, PreferenceStore& store);

}  // namespace Vorn::Engine
