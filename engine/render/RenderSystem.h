#pragma once
// The render model's service of one application: the enabled renderers in the order they
// were enabled, and the visibility pass. At the end of each frame (after the after-update
// callbacks, routines and delayed calls) it tests every listed renderer's world bounds
// against the main camera's view volume and, where the answer changed, calls
// BecameVisible or BecameInvisible on the components of the renderer's object. Renderers
// join and leave from their enable and disable callbacks.

#include <cstddef>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Object.h"

namespace Vorn::Engine {

class Renderer;
class SceneObject;

class RenderSystem final : public System {
 public:
  // The application's service, made on first use.
  static RenderSystem& Of(Application& app);
  static RenderSystem* Find(const Application& app);

  // Enabled renderers in enable order; entries are null where one left during a pass.
  const std::vector<Renderer*>& Renderers() const { return _renderers; }
  std::size_t RendererCount() const { return _renderers.size() - _holes; }

  // The visibility pass; the frame loop runs it at the end of every frame.
  void UpdateVisibility(const Application& app);
  void EndOfFrame() override;

  explicit RenderSystem(Application& app) : _app(app) {}

 private:
  friend class Renderer;
  // A renderer seen at the last pass that left the list (disabled, its object deactivated
  // or destroyed); the next pass tells its object's components it is no longer seen.
  struct Leaving {
    Ref<Renderer> renderer;
    Ref<SceneObject> object;
  };

  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void Compact();
  // Calls the hook on the components of `object` as they are now; a component added,
  // removed or destroyed by one of the calls does not change who hears it, and a
  // destroyed one is skipped.
  static void Deliver(SceneObject& object, bool visible);

  Application& _app;
  std::vector<Renderer*> _renderers;
  std::size_t _holes = 0;
  int _walking = 0;
  std::vector<Leaving> _leaving;
};

}  // namespace Vorn::Engine
