// The stored form of graphs: actions inside their entity, the dictionary the interface
// tables are made of, and the interface fields of components.

#include <gtest/gtest.h>

#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/base/KVPListsDictionary.h"
#include "core/base/SerializedNodeData.h"
#include "engine/json/Json.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/Base64.h"
#include "engine/scene/StoredForm.h"
#include "support/StoredNodes.h"

namespace Vorn::Testing::Stored {
namespace {

using Core::Base::CoreEntity;
using Core::Base::CoreNodeExtensions;
using Core::Base::KeyNotFoundError;
using Core::Base::SerializedNodeData;
using Core::Base::StrStrDictionary;
using Engine::Json::Value;

// Each test gets the stored node types registered before its body runs. The tests then move data
// between an entity's live Actions() and its SerializedActions(), with Serialize and Deserialize
// as the two directions.
class Persistence : public WorldTest {
 protected:
  Persistence() { Register(); }

  // An inert object with an entity holding two actions, the first's OnExecuted connected
  // to the second's Execute.
  struct Graph {
    // The graph owns the object and through it the entity, so the raw pointer is good only while
    // the object lives. The actions are shared with the entity's list, so the originals survive
    // when Deserialize replaces that list and can still be compared with the rebuilt ones.
    std::unique_ptr<Engine::SceneObject> object;
    CoreEntity* entity;
    std::shared_ptr<StepAction> first, second;
  };
  static Graph MakeGraph() {
    Graph g;
    g.object = World::Inert("Graph");
    g.entity = &g.object->AddComponent<CoreEntity>();
    g.first = std::make_shared<StepAction>();
    g.second = std::make_shared<StepAction>();
    // The ports take their node's identifier here, before Connect, so that the target port already
    // knows its parent when the connection is made.
    for (auto* a : {g.first.get(), g.second.get()}) CoreNodeExtensions::RefreshPortsParent(*a);
    g.first->OnExecuted.Connect(g.second->Execute);
    // These values differ from the defaults, for example count is 3 where a fresh action has 7, so
    // a value lost on the way shows up.
    g.first->count = 3;
    g.first->label = "first";
    g.first->numbers = {4, 5};
    g.first->SetNodePosition({10, 20});
    g.entity->Actions() = {g.first, g.second};
    return g;
  }
};

TEST_F(Persistence, AnEntityRebuildsItsActionsAsNewObjectsWithTheStoredIdentifiersAndConnectionsButNoListeners) {
  Graph g = MakeGraph();
  int calls = 0;
  g.first->OnExecuted.AddListener(Engine::Callback::From([&calls] { ++calls; }));
  g.first->working = 9;
  // The identifiers are kept as text before the round trip, to be compared with those of the
  // rebuilt actions.
  const std::string firstID = g.first->NodeID();
  const std::string executePort = g.second->Execute.PortID();

  // Serialize fills the stored list from the live one; Deserialize then builds new actions from
  // the stored list alone. Calling them in the other order would rebuild from an empty list.
  g.entity->Serialize();
  ASSERT_EQ(g.entity->SerializedActions().size(), 2u);
  g.entity->Deserialize();

  auto& actions = g.entity->Actions();
  ASSERT_EQ(actions.size(), 2u);
  auto* first = dynamic_cast<StepAction*>(actions[0].get());
  ASSERT_NE(first, nullptr);
  // g.first still holds the old action, so its address cannot have been reused and a different
  // pointer does mean a new object.
  EXPECT_NE(first, g.first.get());
  EXPECT_EQ(first->NodeID(), firstID);
  EXPECT_EQ(first->count, 3);
  EXPECT_EQ(first->label, "first");
  EXPECT_EQ(first->numbers, (std::vector<int>{4, 5}));
  EXPECT_EQ(first->NodePosition(), Engine::Vec2(10, 20));
  EXPECT_EQ(first->working, 0) << "working state is not stored";
  ASSERT_EQ(first->OnExecuted.Connections.size(), 1u);
  // Connections are checked by identifier and not by address, since the target has been rebuilt as
  // well.
  EXPECT_EQ(first->OnExecuted.Connections[0].ParentID(), g.second->NodeID());
  EXPECT_EQ(first->OnExecuted.Connections[0].PortID(), executePort);
  EXPECT_EQ(first->OnExecuted.ListenerCount(), 0u);

  // Brought to life, the rebuilt graph is wired: running the first runs the second.
  auto* second = dynamic_cast<StepAction*>(actions[1].get());
  // The world takes over the object here, so g.object is empty from now on, while first and second
  // still point at actions held by the entity.
  world.Spawn(std::move(g.object));
  first->Execute.Invoke();
  EXPECT_EQ(second->runs, 1);
  EXPECT_EQ(calls, 0) << "a listener of the old action must not come back";
}

TEST_F(Persistence, TheActionJsonHasThePortsIdentifierAndPositionFirstThenTheConcreteFieldsInOrder) {
  Graph g = MakeGraph();
  const SerializedNodeData data(*g.first);
  EXPECT_EQ(data.NodeTypeName, "Vorn.Tests.Stored.StepAction");
  const Value json = Engine::Json::Parse(data.SerializedData);
  std::vector<std::string> members;
  for (const auto& item : json.items()) members.push_back(item.key());
  // The comparison covers order as well as names. The node's own members come ahead of those of
  // StepAction, and the working field is absent because it is not stored.
  EXPECT_EQ(members, (std::vector<std::string>{"Execute", "OnExecuted", "_nodeID", "_nodePosition", "count", "speed",
                                               "label", "numbers", "OnDone", "target"}));
  auto keys = [](const Value& v) {
    std::vector<std::string> out;
    for (const auto& item : v.items()) out.push_back(item.key());
    return out;
  };
  EXPECT_EQ(keys(json["Execute"]), (std::vector<std::string>{"_parentID", "_portID"}));
  EXPECT_EQ(keys(json["OnExecuted"]), (std::vector<std::string>{"_parentID", "_portID", "Connections"}));
  // A connection entry holds only the two identifiers, so its target is referred to and not nested
  // inside the source.
  EXPECT_EQ(keys(json["OnExecuted"]["Connections"][0]), (std::vector<std::string>{"_parentID", "_portID"}));
  EXPECT_EQ(json["Execute"]["_parentID"], g.first->NodeID());
  EXPECT_EQ(json["_nodeID"], g.first->NodeID());
  EXPECT_EQ(json["_nodePosition"], Value::parse(R"({"x":10.0,"y":20.0})"));
  EXPECT_EQ(json["count"], 3);
  // 1.5 is exact in both float and double, so no tolerance is needed.
  EXPECT_EQ(json["speed"], 1.5);
  EXPECT_EQ(json["numbers"], Value::parse("[4,5]"));
}

TEST_F(Persistence, AnEmptyActionListStoresAsAnEmptyListAndLoadsBackEmpty) {
  auto object = World::Inert();
  auto& entity = object->AddComponent<CoreEntity>();
  entity.SerializedActions().emplace_back("Vorn.Tests.Stored.StepAction", "{}");  // stale from an earlier store
  // Storing has to replace the earlier list and not add to it: with no live actions, the stale
  // entry must go.
  entity.Serialize();
  EXPECT_TRUE(entity.SerializedActions().empty());
  const Value stored = Engine::Json::Write(entity);
  // The member is written as an empty array; a null or a missing member would not compare equal to
  // it.
  EXPECT_EQ(stored["_serializedActions"], Value::array());
  entity.Deserialize();
  EXPECT_TRUE(entity.Actions().empty());
}

TEST_F(Persistence, AnEmptyEntryOfTheLiveListIsSkippedWhenStoringAndGoneAfterTheNextLoad) {
  Graph g = MakeGraph();
  // The live list is now first, null, second. Storing drops the null, so second moves from index 2
  // back to index 1 after the load.
  g.entity->Actions().insert(g.entity->Actions().begin() + 1, nullptr);
  g.entity->Serialize();
  ASSERT_EQ(g.entity->SerializedActions().size(), 2u);
  g.entity->Deserialize();
  ASSERT_EQ(g.entity->Actions().size(), 2u);
  EXPECT_EQ(g.entity->Actions()[1]->NodeID(), g.second->NodeID());
}

TEST_F(Persistence, AMissingMemberKeepsItsDefaultAndAnUnknownMemberIsIgnored) {
  // Only label is known to the type here, so count and speed must come from the defaults, 7 and
  // 1.5.
  const auto action =
      SerializedNodeData("Vorn.Tests.Stored.StepAction", R"({"label":"x","renamedLongAgo":5})").Deserialize();
  auto* step = dynamic_cast<StepAction*>(action.get());
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->label, "x");
  EXPECT_EQ(step->count, 7);
  EXPECT_EQ(step->speed, 1.5f);
  EXPECT_EQ(step->NodeID().size(), 36u) << "a fresh identifier when none is stored";
}

TEST_F(Persistence, AnUnknownActionTypeIsLoggedByNameAndTheNextEntriesStillLoad) {
  auto object = World::Inert("Loader");
  auto& entity = object->AddComponent<CoreEntity>();
  // Of five entries the first and last are good. The one with "three" for a number is dropped
  // whole and does not load with a default count, so two actions remain and keep their order.
  entity.SerializedActions() = {
      {"Vorn.Tests.Stored.StepAction", R"({"count":1})"},
      {"Vorn.Tests.Stored.NoSuchAction", "{}"},
      {"Vorn.Tests.Stored.Settings", "{}"},  // registered, but not an action
      {"Vorn.Tests.Stored.StepAction", R"({"count":"three"})"},
      {"Vorn.Tests.Stored.StepAction", R"({"count":4})"},
  };
  entity.Deserialize();
  ASSERT_EQ(entity.Actions().size(), 2u);
  EXPECT_EQ(dynamic_cast<StepAction&>(*entity.Actions()[0]).count, 1);
  EXPECT_EQ(dynamic_cast<StepAction&>(*entity.Actions()[1]).count, 4);
  const auto errors = world.LogLines().Texts(Engine::LogLevel::Error);
  // There is one error for each dropped entry, in list order. The first two name the type, while
  // the third names the path of the member that could not be read.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("Vorn.Tests.Stored.NoSuchAction"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("Vorn.Tests.Stored.Settings"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("$.count"), std::string::npos) << errors[2];
}

// --- the dictionary ------------------------------------------------------------------

StrStrDictionary Abc() {
  // Three pairs, so index 3 is the first one out of range. The failure tests also compare with a
  // fresh copy of this to show that nothing changed.
  StrStrDictionary d;
  d.Add("a", "1");
  d.Add("b", "2");
  d.Add("c", "3");
  return d;
}

TEST(KVPListsDictionary, InsertPutsThePairFirstWhileAddAndWritingANewKeyPutItLast) {
  StrStrDictionary d = Abc();
  // Step by step the keys become z a b c, then z a b c d. Setting b again changes its value and
  // leaves its place.
  d.Insert("z", "0");
  d.Set("d", "4");
  d.Set("b", "two");  // in place
  EXPECT_EQ(d.Keys(), (std::vector<std::string>{"z", "a", "b", "c", "d"}));
  EXPECT_EQ(d.Values(), (std::vector<std::string>{"0", "1", "two", "3", "4"}));
  EXPECT_EQ(d.Count(), 5u);
  // The pair takes index 2 and pushes the later ones up by one, so b moves from 2 to 3.
  d.Insert(2, "y", "-");
  EXPECT_EQ(d.GetKeyAt(2), "y");
  EXPECT_EQ(d.GetValueAt(2), "-");
  EXPECT_EQ(d.GetPairAt(3), (std::pair<std::string, std::string>{"b", "two"}));
  // Removing a key that is not there does nothing. After y goes by key and z by index, a is first
  // again.
  d.Remove("missing");
  d.Remove("y");
  d.RemoveAt(0);
  EXPECT_EQ(d.Keys(), (std::vector<std::string>{"a", "b", "c", "d"}));
  // Only the key is replaced: the value and the position stay, and the old key "a" can no longer
  // be found.
  d.SetKeyAt(0, "A");
  EXPECT_EQ(d["A"], "1");
  EXPECT_TRUE(d.ContainsKey("c"));
  EXPECT_FALSE(d.ContainsKey("a"));
  EXPECT_TRUE(d.ContainsValue("3"));
  EXPECT_FALSE(d.ContainsValue("1 "));
  std::vector<std::string> seen;
  for (auto [key, value] : d) seen.push_back(key + "=" + value);
  EXPECT_EQ(seen, (std::vector<std::string>{"A=1", "b=two", "c=3", "d=4"}));
  d.Clear();
  EXPECT_EQ(d.Count(), 0u);
}

TEST(KVPListsDictionary, AnEmptyDictionaryEnumeratesNothingAndTryGetValueOfAMissingKeyGivesFalseAndEmpty) {
  StrStrDictionary d;
  EXPECT_TRUE(d.Keys().empty());
  EXPECT_TRUE(d.Values().empty());
  // This is the comparison a range-for makes, so false means that its body does not run.
  EXPECT_EQ(d.begin() != d.end(), false);
  std::string value = "stale";
  EXPECT_FALSE(d.TryGetValue("x", value));
  // The output is overwritten on failure too, so a caller cannot keep a default in it across a
  // failed lookup.
  EXPECT_EQ(value, "");
  d.Add("x", "1");
  EXPECT_TRUE(d.TryGetValue("x", value));
  EXPECT_EQ(value, "1");
}

TEST(KVPListsDictionary, BadIndicesRaiseOutOfRangeWithTheMessageIAndChangeNothing) {
  // Count is 3 in each case. SetKeyAt(-1, "a") is wrong in two ways, and the exception expected is
  // the one for the index: this method checks bounds before duplicates.
  const std::vector<std::pair<const char*, std::function<void(StrStrDictionary&)>>> cases = {
      {"GetKeyAt(-1)", [](StrStrDictionary& d) { d.GetKeyAt(-1); }},
      {"GetKeyAt(Count)", [](StrStrDictionary& d) { d.GetKeyAt(3); }},
      {"GetValueAt(Count)", [](StrStrDictionary& d) { d.GetValueAt(3); }},
      {"GetPairAt(-1)", [](StrStrDictionary& d) { d.GetPairAt(-1); }},
      {"RemoveAt(Count)", [](StrStrDictionary& d) { d.RemoveAt(3); }},
      {"SetKeyAt(Count)", [](StrStrDictionary& d) { d.SetKeyAt(3, "q"); }},
      {"SetKeyAt(-1) with a duplicate key", [](StrStrDictionary& d) { d.SetKeyAt(-1, "a"); }},
      {"Insert past the end", [](StrStrDictionary& d) { d.Insert(4, "q", "x"); }},
  };
  for (const auto& [name, call] : cases) {
    // Each case starts from a new dictionary, so a change made by one call cannot hide in the
    // next. An exception of another type passes the handler and fails the test.
    StrStrDictionary d = Abc();
    try {
      call(d);
      ADD_FAILURE() << name << " did not throw";
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "i") << name;
    }
    EXPECT_EQ(d.Keys(), Abc().Keys()) << name;
    EXPECT_EQ(d.Values(), Abc().Values()) << name;
  }
}

TEST(KVPListsDictionary, ADuplicateKeyRaisesInvalidArgumentNamingTheKeyInBackquotesAndChangesNothing) {
  // Insert with an index checks for a duplicate first, so index 99 with key "b" reports the key
  // and not the index. SetKeyAt refuses even the key already in that place, so a key cannot be
  // renamed to itself.
  const std::vector<std::pair<const char*, std::function<void(StrStrDictionary&)>>> cases = {
      {"Add", [](StrStrDictionary& d) { d.Add("b", "x"); }},
      {"Insert", [](StrStrDictionary& d) { d.Insert("b", "x"); }},
      {"Insert(i) before the bounds check", [](StrStrDictionary& d) { d.Insert(99, "b", "x"); }},
      {"SetKeyAt with the key already at that index", [](StrStrDictionary& d) { d.SetKeyAt(1, "b"); }},
      {"SetKeyAt with the key of another index", [](StrStrDictionary& d) { d.SetKeyAt(0, "b"); }},
  };
  for (const auto& [name, call] : cases) {
    StrStrDictionary d = Abc();
    try {
      call(d);
      ADD_FAILURE() << name << " did not throw";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "There's already a key `b` defined in the dictionary") << name;
    }
    EXPECT_EQ(d.Keys(), Abc().Keys()) << name;
  }
}

TEST(KVPListsDictionary, ReadingAMissingKeyRaisesKeyNotFoundWithTheKeyAsMessage) {
  // The dictionary is const, so this is the reading operator, which cannot add the missing key.
  const StrStrDictionary d = Abc();
  try {
    (void)d["nope"];
    ADD_FAILURE();
  } catch (const KeyNotFoundError& e) {
    EXPECT_STREQ(e.what(), "nope");
  }
  Core::Base::KVPListsDictionary<int, int> numbers;
  numbers.Add(42, 1);
  EXPECT_THROW(numbers.Add(42, 2), std::invalid_argument);
  try {
    (void)numbers[7];
  } catch (const KeyNotFoundError& e) {
    EXPECT_STREQ(e.what(), "7");
  }
}

TEST(KVPListsDictionary, ListsOfDifferentLengthsFromStoredDataAreNeverReadPastTheirEnds) {
  StrStrDictionary d;
  // The two lists are filled directly, since Add would keep them in step. With three keys and one
  // value only index 0 forms a pair: "b" is reported as not found although its key is there, and
  // enumeration stops after one pair.
  d.keys = {"a", "b", "c"};
  d.values = {"1"};
  EXPECT_EQ(d["a"], "1");
  EXPECT_THROW((void)d["b"], KeyNotFoundError);
  EXPECT_THROW(d.GetValueAt(1), std::out_of_range);
  std::size_t pairs = 0;
  for (auto pair : d) {
    (void)pair;
    ++pairs;
  }
  EXPECT_EQ(pairs, 1u);
  std::string value;
  EXPECT_FALSE(d.TryGetValue("c", value));
}

// --- interface fields ----------------------------------------------------------------

class InterfaceFields : public Persistence {
 protected:
  // The base constructor has registered the types by the time components are added here. The world
  // owns the objects, and the members are plain pointers into it.
  InterfaceFields() {
    object = &world.Create("Holder");
    linker = &object->AddComponent<Linker>();
    source = &world.Create("Source").AddComponent<AxisSource>();
  }
  // Loads the tables into a fresh component, as a load of the stored form would.
  Linker& Reload() {
    // Only the two tables are copied, not the fields, so whatever the new component holds after
    // the load came out of the tables.
    auto& fresh = world.Create("Reloaded").AddComponent<Linker>();
    fresh.SerializedObjects() = linker->SerializedObjects();
    fresh.SerializedStrings() = linker->SerializedStrings();
    fresh.DeserializeInterfaces();
    return fresh;
  }
  Engine::SceneObject* object;
  Linker* linker;
  AxisSource* source;
};

TEST_F(InterfaceFields, AreTheMarkedFieldsThatAreShownInTheInspector) {
  std::vector<std::string> names;
  for (const auto* field : linker->GetInterfaces()) names.push_back(field->name);
  EXPECT_EQ(names, (std::vector<std::string>{"input", "inputObject"}));
}

TEST_F(InterfaceFields, ALiveEngineObjectIsStoredInTheObjectTableAndComesBack) {
  linker->input.Set(source);
  linker->inputObject.Reset(source);
  linker->SerializeInterfaces();
  EXPECT_EQ(linker->SerializedObjects().Keys(), (std::vector<std::string>{"input", "inputObject"}));
  EXPECT_EQ(linker->SerializedStrings().Count(), 0u);
  Linker& back = Reload();
  // The field hands out the interface pointer, so the source is converted to IAxis before the two
  // are compared.
  EXPECT_EQ(back.input.Get(), static_cast<IAxis*>(source));
  EXPECT_EQ(back.inputObject.Get(), static_cast<IAxis*>(source));
}

TEST_F(InterfaceFields, APlainValueIsStoredAsBase64OfASelfDescribingFormAndDecodedIntoANewObject) {
  auto value = std::make_shared<FixedAxis>();
  value->value = 0.75f;
  // The same field already has an entry in the object table. Storing a plain value must remove it,
  // or the field would be held by both tables at once.
  linker->SerializedObjects().Set("input", Engine::Ref<Engine::Object>(source));  // from an earlier store
  linker->input.SetValue(value);
  linker->SerializeInterfaces();
  EXPECT_FALSE(linker->SerializedObjects().ContainsKey("input"));
  const std::string text = linker->SerializedStrings()["input"];
  const auto bytes = Engine::Base64::Decode(text);
  ASSERT_TRUE(bytes);
  const std::string decoded(bytes->begin(), bytes->end());
  // The decoded bytes start with a fixed mark and contain the name of the concrete type, so the
  // text itself tells which type was stored.
  EXPECT_EQ(decoded.substr(0, 4), "VOS1");
  EXPECT_NE(decoded.find("Vorn.Tests.Stored.FixedAxis"), std::string::npos) << decoded;

  Linker& back = Reload();
  ASSERT_TRUE(back.input);
  // The loaded value equals the original but is a separate object, so the two holders do not share
  // it. It is no engine object, which is why AsObject gives null.
  EXPECT_NE(back.input.Value(), value);
  EXPECT_EQ(back.input->Value(), 0.75f);
  EXPECT_EQ(back.input.AsObject(), nullptr);
}

TEST_F(InterfaceFields, AClearedFieldStoresAsEmptyWhicheverTableHeldItsEarlierValue) {
  // Each pass first stores a real value, once for the object table and once for the string table,
  // and then stores the cleared field. Empty is expressed by the key being absent from both
  // tables, not by an empty entry.
  for (const bool earlierWasObject : {true, false}) {
    if (earlierWasObject) {
      linker->input.Set(source);
    } else {
      linker->input.SetValue(std::make_shared<FixedAxis>());
    }
    linker->SerializeInterfaces();
    linker->input.Reset();
    linker->SerializeInterfaces();
    EXPECT_FALSE(linker->SerializedObjects().ContainsKey("input")) << earlierWasObject;
    EXPECT_FALSE(linker->SerializedStrings().ContainsKey("input")) << earlierWasObject;
    EXPECT_FALSE(Reload().input) << earlierWasObject;
  }
}

TEST_F(InterfaceFields, ADestroyedObjectStoresAsEmptyAndAStoredReferenceThatNoLongerResolvesLoadsEmpty) {
  linker->inputObject.Reset(source);
  linker->SerializeInterfaces();
  // This copy of the table is taken while the source is alive, so it keeps a reference that no
  // longer resolves once the source is destroyed.
  auto& other = world.Create("Other").AddComponent<Linker>();
  other.SerializedObjects() = linker->SerializedObjects();
  world.App().DestroyImmediate(source->Owner());
  // The field is given another live source first, so finding it empty afterwards shows that the
  // load cleared it.
  other.inputObject.Reset(&world.Create("Another").AddComponent<AxisSource>());
  other.DeserializeInterfaces();
  EXPECT_FALSE(other.inputObject) << "the stored object is gone";

  // The linker's own field still refers to the destroyed source. Storing treats that as empty and
  // removes the entry written earlier.
  linker->SerializeInterfaces();
  EXPECT_FALSE(linker->SerializedObjects().ContainsKey("inputObject"));
}

TEST_F(InterfaceFields, AStoredValueThatCannotBeDecodedStopsTheLoadNamingTheFieldAndLeavesLaterFields) {
  auto& other = world.Create("Other").AddComponent<Linker>();
  // This field comes after input and is set without a table entry, so still holding the source at
  // the end shows that the failed load did not touch it.
  other.inputObject.Reset(source);
  other.SerializedStrings().Set("input", "not base64!");
  try {
    other.DeserializeInterfaces();
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("interface field 'input'"), std::string::npos) << e.what();
  }
  EXPECT_EQ(other.inputObject.Get(), static_cast<IAxis*>(source));

  // An engine object that does not implement the interface.
  other.SerializedStrings().Clear();
  // The strings are cleared first, so the undecodable text cannot be what raises this error. A
  // transform is a live engine object but no IAxis, and the load throws instead of leaving the
  // field empty.
  other.SerializedObjects().Set("input", Engine::Ref<Engine::Object>(&other.GetTransform()));
  EXPECT_THROW(other.DeserializeInterfaces(), std::runtime_error);
}

TEST_F(InterfaceFields, AreStoredBeforeStoreAndRestoredAfterLoadThroughTheNotifications) {
  linker->input.Set(source);
  // Here the notifications go to the whole object and must reach its components without a direct
  // call to SerializeInterfaces.
  Engine::StoredForm::BeforeStore(*object);
  EXPECT_TRUE(linker->SerializedObjects().ContainsKey("input"));
  // Clearing the field after the store leaves the table as it was, so AfterLoad has to bring the
  // source back from there.
  linker->input.Reset();
  Engine::StoredForm::AfterLoad(*object);
  EXPECT_EQ(linker->input.Get(), static_cast<IAxis*>(source));
}

}  // namespace
}  // namespace Vorn::Testing::Stored
