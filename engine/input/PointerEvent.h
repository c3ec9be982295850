#pragma once
// What a component's pointer callbacks receive. Positions are screen pixels with (0, 0) at
// the bottom left. The press object is the one that went down under the pointer and gets
// the drag and up events; the current object is the one under the pointer now (either may
// read as empty: nothing there, or destroyed since). A stored copy stays safe.

#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

enum class PointerSource : std::int32_t { Mouse, Touch, Scripted };

struct PointerEvent {
  int pointerId = 0;
  PointerSource source = PointerSource::Touch;
  Vec2 position{0.0f};
  // Since the previous event of this pointer (zero on the press).
  Vec2 delta{0.0f};
  Vec2 pressPosition{0.0f};
  Ref<SceneObject> pressObject;
  Ref<SceneObject> currentObject;
  // Whether the current object was found on the user interface (else by the camera ray).
  bool currentIsUi = false;
  // Where the camera ray hit the current object's collider; zero for user interface.
  Vec3 worldPosition{0.0f};
};

}  // namespace Vorn::Engine
