#include "support/TestNodes.h"

#include "engine/render/Camera.h"

namespace Vorn::Testing {

using Engine::Reflection::TypeBuilder;

std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

bool Recorder::Action() {
  ++count;
  Trace().push_back(label);
  return result;
}

bool FireThenFail::Action() {
  Trace().push_back("fire-then-fail");
  Core::Base::Fire(Before);
  return false;
}

void Relay::Receive() {
  ++received;
  Trace().push_back("relay");
  Core::Base::Fire(Out);
}

void Recorder::Reflect(TypeBuilder<Recorder>& t) {
  t.Name("Vorn.Tests.Recorder").Base<Core::Base::CoreAction>().Group("Tests");
  t.Field("label", &Recorder::label).ActionParameter();
  t.Field("result", &Recorder::result).ActionParameter();
  t.Field("count", &Recorder::count);
}

void DerivedRecorder::Reflect(TypeBuilder<DerivedRecorder>& t) {
  t.Name("Vorn.Tests.DerivedRecorder").Base<Recorder>().Group("Tests");
}

void FireThenFail::Reflect(TypeBuilder<FireThenFail>& t) {
  t.Name("Vorn.Tests.FireThenFail").Base<Core::Base::CoreAction>().Group("Tests");
  t.Field("Before", &FireThenFail::Before).EventPort();
}

void Thrower::Reflect(TypeBuilder<Thrower>& t) {
  t.Name("Vorn.Tests.Thrower").Base<Core::Base::CoreAction>();
}

void Needs::Reflect(TypeBuilder<Needs>& t) {
  t.Name("Vorn.Tests.Needs").Base<Core::Base::CoreAction>();
  t.Field("transformComponent", &Needs::transformComponent).Private().Inject();
  t.Field("transform", &Needs::transform).Private().Inject();
  t.Field("entity", &Needs::entity).Private().Inject();
  t.Field("number", &Needs::number).Inject();
}

void NeedsUpdate::Reflect(TypeBuilder<NeedsUpdate>& t) {
  t.Name("Vorn.Tests.NeedsUpdate").Base<Core::Base::CoreAction>();
  t.Field("update", &NeedsUpdate::update).Private().Inject();
}

void NeedsBase::Reflect(TypeBuilder<NeedsBase>& t) {
  t.Name("Vorn.Tests.NeedsBase").Base<Core::Base::CoreAction>();
  t.Field("node", &NeedsBase::node).Private().Inject();
}

void NeedsCamera::Reflect(TypeBuilder<NeedsCamera>& t) {
  t.Name("Vorn.Tests.NeedsCamera").Base<Core::Base::CoreAction>();
  t.Field("camera", &NeedsCamera::camera).Private().Inject();
}

void Holder::Reflect(TypeBuilder<Holder>& t) {
  t.Name("Vorn.Tests.Holder").Base<Core::Base::CoreAction>();
  t.Field("target", &Holder::target);
}

void Relay::Reflect(TypeBuilder<Relay>& t) {
  t.Name("Vorn.Tests.Relay").Base<Core::Base::CoreComponent>().Group("Tests");
  t.Field("In", &Relay::In).BindInputPort("Receive");
  t.Field("Out", &Relay::Out);
  t.Field("Unbound", &Relay::Unbound).WarningPort();
  t.Method<&Relay::Receive>("Receive");
}

void NotANode::Reflect(TypeBuilder<NotANode>& t) {
  t.Name("Vorn.Tests.NotANode").Base<Engine::Component>();
}

void RegisterTestNodes(Engine::Reflection::Registry& registry) {
  if (!registry.BeginModule("Vorn.Tests")) return;
  registry.Add<Recorder>();
  registry.Add<DerivedRecorder>();
  registry.Add<FireThenFail>();
  registry.Add<Thrower>();
  registry.Add<Needs>();
  registry.Add<NeedsUpdate>();
  registry.Add<NeedsBase>();
  registry.Add<NeedsCamera>();
  registry.Add<Holder>();
  registry.Add<Relay>();
  registry.Add<NotANode>();
}

}  // namespace Vorn::Testing
