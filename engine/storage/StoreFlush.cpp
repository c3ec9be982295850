/*
 * Saves the store only when something is pending, and keeps one flushing system per application:
 * asking again for the same store returns it, a different store throws.
 */
#include "engine/storage/StoreFlush.h"

#include <stdexcept>

namespace Vorn::Engine {

bool StoreFlush::Flush() {
  if (_store.PendingChanges() == 0) return true;
  ++_commits;
  return _store.Save();
}

StoreFlush& InstallStoreFlush(Application& app, PreferenceStore& store) {
  if (StoreFlush* installed = app.GetSystem<StoreFlush>()) {
    if (&installed->Store() != &store) {
      throw std::logic_error("InstallStoreFlush: the application already saves another preference store");
    }
    return *installed;
  }
  return app.AddSystem<StoreFlush>(store);
}

}  // namespace Vorn::Engine
