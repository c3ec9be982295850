// The non-template parts of the data assets: their log lines and errors.
#include <stdexcept>

#include "core/orm/IScriptableRepository.h"
#include "core/orm/ScriptableAsset.h"
#include "core/orm/Storage.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Object.h"

namespace Vorn::Core::Packages::ScriptableORM {

std::string DescribeAsset(const Engine::Object* asset) {
  // A destroyed object is reported like a null one, so neither its name nor its type is read.
  if (!asset || !asset->IsAlive()) return "an empty reference";
  return "'" + asset->Name() + "' (" + Engine::Reflection::TypeNameOf(typeid(*asset)) + ")";
}

std::string DescribeAsset(const IScriptableRepository* asset) {
  if (!asset) return "an empty reference";
  // Cross-casts from the interface to the object side an asset also inherits, so the overload
  // above can add the name; an implementation without that base gives its type alone.
  if (const auto* object = dynamic_cast<const Engine::Object*>(asset)) return DescribeAsset(object);
  return Engine::Reflection::TypeNameOf(typeid(*asset));
}

namespace Detail {

// SetData returns right after this line, so the held data stays and OnSetData does not fire.
void LogProtectedSet(const std::string& name) {
  Engine::Log::Error("Try to set data when data protected " + name);
}
void LogProtectedClear(const std::string& name) {
  Engine::Log::Error("Try to Clear data when data protected " + name);
}
void LogNotStorable(const std::string& name) {
  Engine::Log::Error(name + " Not Storable");
}
void LogLoaded(const std::string& name) {
  Engine::Log::Info("Load Success: " + name);
}
void LogSaved(const std::string& name) {
  // Said once the text is durable, not when it was handed over: a kill before the
  // frame's commit would take it.
  CurrentPreferenceStore().AnnounceWhenDurable(StorageKey(name), "Save Success: " + name);
}

// SetData calls this before it looks at the flags, so an empty pointer throws even on a protected
// asset.
void ThrowEmptyData(const Engine::Object& asset) {
  throw std::invalid_argument("Data of " + DescribeAsset(&asset) + " cannot be set to an empty reference");
}

// Reached when Fill's cast of the other asset to its own kind and record type fails. With kind
// "list" and record R the message ends "it is not a list asset of R".
void ThrowFillMismatch(const Engine::Object& asset, const char* kind, const std::type_info& record,
                       const IScriptableRepository& other) {
  throw InvalidCastError("Cannot fill " + DescribeAsset(&asset) + " from " + DescribeAsset(&other) + ": it is not a " +
                         kind + " asset of " + Engine::Reflection::TypeNameOf(record));
}

}  // namespace Detail

}  // namespace Vorn::Core::Packages::ScriptableORM
