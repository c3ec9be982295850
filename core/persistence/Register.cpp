/*
 * Installs the authoring-form hook in the scene loader; the registry argument is unused.
 */
#include "core/persistence/Register.h"

#include "core/persistence/AuthoringForm.h"

namespace Vorn::Core::Persistence {

void RegisterAll(Engine::Reflection::Registry&) {
  AuthoringForm::Install();
}

}  // namespace Vorn::Core::Persistence
