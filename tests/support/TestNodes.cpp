/*
 * Implements the test nodes' behaviour and describes their ports and fields to the registry.
 * Recorder, FireThenFail and Relay write to one shared trace as they run, and a test reads the
 * order of execution from it. The Needs types and Holder only carry fields to be filled or stored,
 * so their work lies in their Reflect functions. RegisterTestNodes adds all the types as one
 * module.
 */
#include "support/TestNodes.h"

#include "engine/render/Camera.h"

namespace Vorn::Testing {

using Core::Base::NodeBuilder;
using Engine::Reflection::TypeBuilder;

// One list for the whole process, created on first use. Nothing here empties it, so entries from
// an earlier test stay until a test clears them.
std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

// Counts and records before returning, so a recorder set to fail still shows that it ran.
bool Recorder::Action() {
  ++count;
  Trace().push_back(label);
  return result;
}

// Its own entry is written before the port fires, so it comes ahead of anything the nodes on
// Before record.
bool FireThenFail::Action() {
  Trace().push_back("fire-then-fail");
  Before.Invoke();
  return false;
}

// The count and the entry are in place before Out fires, so nodes downstream already see them.
void Relay::Receive() {
  ++received;
  Trace().push_back("relay");
  Out.Invoke();
}

void Recorder::Reflect(NodeBuilder<Recorder>& t) {
  t.Name("Vorn.Tests.Recorder").Base<Core::Base::CoreAction>().Group("Tests");
  t.Parameter("label", &Recorder::label);
  t.Parameter("result", &Recorder::result);
  t.Field("count", &Recorder::count);
}

// Adds no fields; label, result and count are described by its base, Recorder.
void DerivedRecorder::Reflect(NodeBuilder<DerivedRecorder>& t) {
  t.Name("Vorn.Tests.DerivedRecorder").Base<Recorder>().Group("Tests");
}

void FireThenFail::Reflect(NodeBuilder<FireThenFail>& t) {
  t.Name("Vorn.Tests.FireThenFail").Base<Core::Base::CoreAction>().Group("Tests");
  t.Output<&FireThenFail::Before>("Before").Event();
}

void Thrower::Reflect(NodeBuilder<Thrower>& t) {
  t.Name("Vorn.Tests.Thrower").Base<Core::Base::CoreAction>();
}

void Needs::Reflect(NodeBuilder<Needs>& t) {
  t.Name("Vorn.Tests.Needs").Base<Core::Base::CoreAction>();
  t.Field("transformComponent", &Needs::transformComponent).Private();
  t.Field("transform", &Needs::transform).Private();
  t.Field("entity", &Needs::entity).Private();
  t.Field("mesh", &Needs::mesh);
}

void NeedsUpdate::Reflect(NodeBuilder<NeedsUpdate>& t) {
  t.Name("Vorn.Tests.NeedsUpdate").Base<Core::Base::CoreAction>();
  t.Field("update", &NeedsUpdate::update).Private();
}

void NeedsBase::Reflect(NodeBuilder<NeedsBase>& t) {
  t.Name("Vorn.Tests.NeedsBase").Base<Core::Base::CoreAction>();
  t.Field("node", &NeedsBase::node).Private();
}

void NeedsCamera::Reflect(NodeBuilder<NeedsCamera>& t) {
  t.Name("Vorn.Tests.NeedsCamera").Base<Core::Base::CoreAction>();
  t.Field("camera", &NeedsCamera::camera).Private();
}

void Holder::Reflect(NodeBuilder<Holder>& t) {
  t.Name("Vorn.Tests.Holder").Base<Core::Base::CoreAction>();
  t.Field("target", &Holder::target);
}

void Relay::Reflect(NodeBuilder<Relay>& t) {
  t.Name("Vorn.Tests.Relay").Base<Core::Base::CoreComponent>().Group("Tests");
  t.Input<&Relay::In, &Relay::Receive>("In");
  t.Output<&Relay::Out>("Out");
  // Names no receiving method, unlike In above.
  t.Input<&Relay::Unbound>("Unbound").Warning();
  t.Field("received", &Relay::received).Private();
  t.Method<&Relay::Receive>("Receive");
}

void NotANode::Reflect(TypeBuilder<NotANode>& t) {
  t.Name("Vorn.Tests.NotANode").Base<Engine::Component>();
}

void RegisterTestNodes(Engine::Reflection::Registry& registry) {
  // When BeginModule returns false, none of the types is added.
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
