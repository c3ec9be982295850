/*
 * Turns an untyped asset reference into a storable repository, runs Save or Load on it and picks
 * the success or failure events from the bool result. Reflect binds the input ports to the same
 * two methods it registers by name, so both routes fire the same events. The reference is resolved
 * on each call, so a reassigned Repository counts from the next one.
 */
#include "core/orm/components/ScriptableRepository.h"

namespace Vorn::Core::Packages::ScriptableORM::Components {

namespace {

IScriptableRepository& AsRepository(const Engine::Ref<Engine::Object>& reference, const char* field,
                                    const ScriptableRepository& owner) {
  Engine::Object* object = reference.Get();
  // A dynamic_cast of null gives null, so an empty reference falls through to the same throw as an
  // object of another kind, and the message tells them apart through DescribeAsset.
  if (auto* repository = dynamic_cast<IScriptableRepository*>(object)) return *repository;
  throw InvalidCastError(std::string(field) + " of " + owner.Describe() + " is " + DescribeAsset(object) +
                         ", not a model asset or a list asset");
}

}  // namespace

IScriptableRepository& ScriptableRepository::GetRepository() const {
  return AsRepository(Repository, "Repository", *this);
}

IScriptableRepository& ScriptableRepository::GetDefaultRepository() const {
  return AsRepository(DefaultRepository, "DefaultRepository", *this);
}

void ScriptableRepository::SavRepository() {
  if (GetRepository().Save()) {
    OnSaved.Invoke();
    onSaved.Invoke();
  } else {
    CantSave.Invoke();
    onCantSave.Invoke();
  }
}

void ScriptableRepository::LoadRepository() {
  if (GetRepository().Load()) {
    OnLoaded.Invoke();
    onLoaded.Invoke();
  } else {
    // The list is invoked before the port here, while the other three outcomes invoke the port
    // first.
    onCantLoad.Invoke();
    CantLoad.Invoke();
  }
}

void ScriptableRepository::Reflect(Base::NodeBuilder<ScriptableRepository>& t) {
  t.Base<Base::CoreComponent>().Group("Scriptable ORM");
  t.Field("Repository", &ScriptableRepository::Repository);
  t.Field("DefaultRepository", &ScriptableRepository::DefaultRepository);
  t.Field("onSaved", &ScriptableRepository::onSaved);
  t.Field("onLoaded", &ScriptableRepository::onLoaded);
  t.Field("onCantSave", &ScriptableRepository::onCantSave);
  t.Field("onCantLoad", &ScriptableRepository::onCantLoad);
  t.Input<&ScriptableRepository::Save, &ScriptableRepository::SavRepository>("Save");
  t.Input<&ScriptableRepository::Load, &ScriptableRepository::LoadRepository>("Load");
  t.Output<&ScriptableRepository::OnSaved>("OnSaved");
  t.Output<&ScriptableRepository::OnLoaded>("OnLoaded");
  t.Output<&ScriptableRepository::CantSave>("CantSave");
  t.Output<&ScriptableRepository::CantLoad>("CantLoad");
  t.Method<&ScriptableRepository::SavRepository>("SavRepository");
  t.Method<&ScriptableRepository::LoadRepository>("LoadRepository");
}

}  // namespace Vorn::Core::Packages::ScriptableORM::Components
