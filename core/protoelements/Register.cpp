/*
 * Hands the progress bars and their actions to the reflection registry through one function. A
 * node type left out of the list is not registered by it.
 */
#include "core/protoelements/Register.h"

#include "core/protoelements/BaseProgressBar.h"
#include "core/protoelements/ProgressBar.h"
#include "core/protoelements/RadialProgressBar.h"
#include "core/protoelements/RefreshCoinValue.h"
#include "core/protoelements/RefreshProgressAmount.h"
#include "core/protoelements/RefreshRadialProgressAmount.h"
#include "core/protoelements/UpdateLevelTimer.h"
#include "core/protoelements/UpdateProgressText.h"
#include "core/protoelements/UpdateRadialProgressText.h"

namespace Vorn::Core::Packages::ProtoElements {

void RegisterAll(Engine::Reflection::Registry& registry) {
  // Added ahead of RadialProgressBar, whose Reflect names it as its base, so the base is already
  // present when the derived type arrives.
  registry.Add<BaseProgressBar>();
  registry.Add<RadialProgressBar>();
  registry.Add<ProgressBar>();
  registry.Add<RefreshProgressAmount>();
  registry.Add<RefreshRadialProgressAmount>();
  registry.Add<UpdateProgressText>();
  registry.Add<UpdateRadialProgressText>();
  registry.Add<RefreshCoinValue>();
  registry.Add<UpdateLevelTimer>();
}

}  // namespace Vorn::Core::Packages::ProtoElements
