/*
 * Lists the action node types for the registry, one Add per class. Core's RegisterAll calls this
 * after the base, component and proto element packages, which supply the base class and injected
 * types these actions use. The module check sits in that caller; nothing here guards against a
 * second run on the same registry.
 */
#include "core/actions/Register.h"

#include "core/actions/ConsoleLog.h"
#include "core/actions/Delay.h"
#include "core/actions/Destroy.h"
#include "core/actions/LoadScene.h"
#include "core/actions/LoadSceneWithBar.h"
#include "core/actions/PlayOneShotAudio.h"
#include "core/actions/TrailRendererChangeTime.h"
#include "core/actions/TrailRendererResetTime.h"
#include "core/actions/TransformDirectionMoveDeltaTime.h"
#include "core/actions/TransformRelativeMove.h"
#include "core/actions/TransformRotateDeltaTime.h"
#include "core/actions/TransformRotateFaceToMainCamera.h"
#include "core/actions/TransformRotateTowardsRigidbodyVelocity.h"
#include "core/actions/TransformRotation.h"
#include "core/actions/Vibrate.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Core::Actions {

// A new action needs both its header above and an Add here; compiling the class alone does not put
// it in this list.
void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<ConsoleLog>();
  registry.Add<Delay>();
  registry.Add<Destroy>();
  registry.Add<LoadScene>();
  registry.Add<LoadSceneWithBar>();
  registry.Add<PlayOneShotAudio>();
  registry.Add<TrailRendererChangeTime>();
  registry.Add<TrailRendererResetTime>();
  registry.Add<TransformDirectionMoveDeltaTime>();
  registry.Add<TransformRelativeMove>();
  registry.Add<TransformRotateDeltaTime>();
  registry.Add<TransformRotateFaceToMainCamera>();
  registry.Add<TransformRotateTowardsRigidbodyVelocity>();
  registry.Add<TransformRotation>();
  registry.Add<Vibrate>();
}

}  // namespace Vorn::Core::Actions
