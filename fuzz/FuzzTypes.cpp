/*
 * Maps stored field names to members of the sample types and enters those types in the global
 * reflection registry. Setup does the registering, and each fuzz target calls it before handling
 * its input. The string names are the keys that seed inputs use, as in the scene target's Crate
 * template with "value" and "peer".
 */
#include "fuzz/FuzzTypes.h"

#include "core/Register.h"
#include "engine/Register.h"
#include "engine/runtime/Log.h"

namespace Vorn::Fuzz {

void Entry::Reflect(Engine::Reflection::TypeBuilder<Entry>& t) {
  t.Field("a", &Entry::a);
  t.Field("b", &Entry::b);
  t.Field("c", &Entry::c);
}

void ISource::Reflect(Engine::Reflection::TypeBuilder<ISource>& t) {
  t.Hidden();
}

void ConstantSource::Reflect(Engine::Reflection::TypeBuilder<ConstantSource>& t) {
  t.Base<ISource>();
  t.Field("value", &ConstantSource::value);
}

void SampleAction::Reflect(Core::Base::NodeBuilder<SampleAction>& t) {
  t.Base<Core::Base::CoreAction>();
  t.Parameter("count", &SampleAction::count);
  t.Field("speed", &SampleAction::speed);
  t.Field("flag", &SampleAction::flag);
  t.Field("label", &SampleAction::label);
  t.Field("mode", &SampleAction::mode);
  t.Field("offset", &SampleAction::offset);
  t.Field("tint", &SampleAction::tint);
  t.Field("numbers", &SampleAction::numbers);
  t.Field("entries", &SampleAction::entries);
  t.Field("extra", &SampleAction::extra);
  t.Output<&SampleAction::OnDone>("OnDone").Event();
  // Binds the port to DoReset, which sets count to 0. Action returns count > 0, so it yields true
  // with the default count of 1 and false after a reset.
  t.Input<&SampleAction::Reset, &SampleAction::DoReset>("Reset").Warning();
  t.Field("target", &SampleAction::target);
  t.Method<&SampleAction::DoReset>("DoReset");
}

void SampleComponent::Reflect(Core::Base::NodeBuilder<SampleComponent>& t) {
  t.Base<Core::Base::CoreComponent>();
  t.Field("value", &SampleComponent::value);
  t.Field("names", &SampleComponent::names);
  t.Field("peer", &SampleComponent::peer);
  t.Field("anchor", &SampleComponent::anchor);
  t.Field("prefab", &SampleComponent::prefab);
  t.Field("asset", &SampleComponent::asset);
  // InterfaceRef and Ref are two ways to hold an ISource: ConstantSource is a plain object, while
  // SampleComponent implements the interface as a component.
  t.Field("source", &SampleComponent::source).Interface();
  t.Field("sourceObject", &SampleComponent::sourceObject).Interface();
  t.Output<&SampleComponent::OnValue>("OnValue");
}

void SampleAsset::Reflect(Engine::Reflection::TypeBuilder<SampleAsset>& t) {
  t.Base<Engine::Object>();
  t.Field("level", &SampleAsset::level);
  t.Field("title", &SampleAsset::title);
  t.Field("values", &SampleAsset::values);
  t.Field("entries", &SampleAsset::entries);
  t.Field("next", &SampleAsset::next);
  t.Field("prefab", &SampleAsset::prefab);
}

void Setup() {
  // The fuzzer calls its entry function many times in one process, so this flag lets only the
  // first call register types.
  static bool done = false;
  if (done) return;
  done = true;
  Engine::Log::SetSinks({});
  auto& registry = Engine::Reflection::Registry::Global();
  Engine::RegisterAll(registry);
  Core::RegisterAll(registry);
  // ISource goes in ahead of ConstantSource, which names it as its base.
  registry.Add<Entry>();
  registry.Add<ISource>();
  registry.Add<ConstantSource>();
  registry.Add<SampleAction>();
  registry.Add<SampleComponent>();
  registry.Add<SampleAsset>();
}

}  // namespace Vorn::Fuzz
