#include "engine/render/RenderSystem.h"

#include <optional>

#include "engine/render/Camera.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

RenderSystem& RenderSystem::Of(Application& app) {
  if (auto* system = app.GetSystem<RenderSystem>()) return *system;
  return app.AddSystem<RenderSystem>(app);
}

RenderSystem* RenderSystem::Find(const Application& app) {
  return app.GetSystem<RenderSystem>();
}

void RenderSystem::Add(Renderer& renderer) {
  renderer._listedIn = this;
  renderer._slot = _renderers.size();
  _renderers.push_back(&renderer);
}

void RenderSystem::Remove(Renderer& renderer) {
  if (renderer._listedIn != this) return;
  renderer._listedIn = nullptr;
  if (renderer._slot < _renderers.size() && _renderers[renderer._slot] == &renderer) {
    _renderers[renderer._slot] = nullptr;
    ++_holes;
  }
  if (renderer._visible) {
    // Told at the next pass, so a disable in the middle of a deactivation runs no hook of
    // the object's other components while they are being switched off.
    _leaving.push_back({Ref<Renderer>(&renderer), Ref<SceneObject>(renderer.OwnerOrNull())});
  }
  if (_walking == 0 && _holes > _renderers.size() / 2) Compact();
}

void RenderSystem::Compact() {
  std::size_t kept = 0;
  for (Renderer* r : _renderers) {
    if (!r) continue;
    r->_slot = kept;
    _renderers[kept++] = r;
  }
  _renderers.resize(kept);
  _holes = 0;
}

void RenderSystem::Deliver(SceneObject& object, bool visible) {
  std::vector<Ref<Component>> components;
  for (Component* c : object.Components()) components.emplace_back(c);
  for (const Ref<Component>& ref : components) {
    Component* c = ref.Get();
    if (!c || !c->WasCreated()) continue;
    if (visible) {
      if (!c->IsActiveAndEnabled()) continue;
      Application::Guard(*c, "became visible", [c] { c->BecameVisible(); });
    } else {
      // The object may have just been switched off; its enabled components still learn
      // that it is no longer seen.
      if (!c->IsEnabled()) continue;
      Application::Guard(*c, "became invisible", [c] { c->BecameInvisible(); });
    }
  }
}

void RenderSystem::UpdateVisibility(const Application& app) {
  const Camera* camera = Camera::Main(app);
  std::optional<ViewVolume> volume;
  if (camera) volume.emplace(*camera);
  ++_walking;
  // Renderers that left the list since the last pass and were seen then.
  auto leaving = std::move(_leaving);
  _leaving.clear();
  for (const Leaving& entry : leaving) {
    Renderer* r = entry.renderer.Get();
    if (r && r->_listedIn == this) continue;  // back in the list: the walk below decides
    if (r) r->_visible = false;
    if (SceneObject* object = entry.object.Get()) Deliver(*object, false);
  }
  // Renderers enabled by a hook during the walk are tested in the same pass.
  for (std::size_t i = 0; i < _renderers.size(); ++i) {
    Renderer* r = _renderers[i];
    if (!r) continue;
    const Mesh* mesh = r->DrawnMesh();
    const bool seen = volume && IsDrawable(mesh) && volume->Intersects(r->WorldBounds());
    if (seen == r->_visible) continue;
    r->_visible = seen;
    // The hooks may destroy the renderer or its object: nothing of `r` is read after this.
    Deliver(r->Owner(), seen);
  }
  --_walking;
  if (_walking == 0 && _holes > 0) Compact();
}

void RenderSystem::EndOfFrame() {
  UpdateVisibility(_app);
}

}  // namespace Vorn::Engine
