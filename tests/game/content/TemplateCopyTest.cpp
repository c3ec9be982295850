// Copies made through the registry against copies made through the stored form, which is
// what Instantiate did before: every template in content/, and live objects whose fields
// changed after they were made, give copies whose stored forms are the same, and a field
// that loading refuses is reported and left out the same way.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/CoreEntity.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/Audio.h"
#include "engine/json/Json.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/CanvasGroup.h"
#include "support/World.h"

namespace Vorn::Testing {
namespace {

using Engine::SceneObject;
using Engine::Json::Value;

// Settings whose numbers must be finite inside a record and a list.
struct Band {
  float low = 0;
  float high = 1;
  static void Reflect(Engine::Reflection::TypeBuilder<Band>& t) {
    t.Name("Vorn.Tests.Copy.Band");
    t.Field("low", &Band::low).With(Engine::Json::Finite());
    t.Field("high", &Band::high).With(Engine::Json::Finite());
  }
};

class Gauge final : public Engine::Component {
 public:
  Band band;
  std::vector<float> samples;
  int count = 0;
  static void Reflect(Engine::Reflection::TypeBuilder<Gauge>& t) {
    t.Name("Vorn.Tests.Copy.Gauge").Base<Engine::Component>();
    t.Field("band", &Gauge::band);
    t.Field("samples", &Gauge::samples).With(Engine::Json::Finite());
    t.Field("count", &Gauge::count);
  }
};

void RegisterGauge() {
  static std::once_flag once;
  std::call_once(once, [] {
    Engine::Reflection::Registry::Global().Add<Band>();
    Engine::Reflection::Registry::Global().Add<Gauge>();
  });
}

std::filesystem::path ContentFolder() {
  const char* source = std::getenv("VORN_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "content";
}

// The copy as Instantiate made it before: the stored form written with outside references
// kept, and read back.
std::unique_ptr<SceneObject> CopyThroughStoredForm(const SceneObject& original) {
  Engine::SceneWriteOptions write;
  write.keepOutsideReferences = true;
  const Value form = Engine::SceneFile::WriteObjects({const_cast<SceneObject*>(&original)}, write);
  Engine::SceneReadOptions read;
  read.acceptInstanceIDs = true;
  Engine::LoadedObjects loaded = Engine::SceneFile::ReadObjects(form, "copy of '" + original.Name() + "'", "$", read);
  if (loaded.roots.empty()) return nullptr;
  return std::move(loaded.roots.front());
}

// What a copy is, as far as storing can tell: its stored form, with objects outside it
// named by their instance ids (the same in both copies).
Value FormOf(SceneObject& copy) {
  Engine::SceneWriteOptions write;
  write.keepOutsideReferences = true;
  return Engine::SceneFile::WriteObjects({&copy}, write);
}

// The first place where two JSON values differ, or "" when they are the same.
std::string FirstDifference(const Value& a, const Value& b, const std::string& path = "$") {
  if (a.type() != b.type()) return path + ": " + a.dump() + " against " + b.dump();
  if (a.is_object()) {
    auto i = a.begin();
    auto j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j) {
      if (i.key() != j.key()) return path + ": member " + i.key() + " against " + j.key();
      if (auto d = FirstDifference(i.value(), j.value(), path + "." + i.key()); !d.empty()) return d;
    }
    return a.size() == b.size()
               ? ""
               : path + ": " + std::to_string(a.size()) + " members against " + std::to_string(b.size());
  }
  if (a.is_array()) {
    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
      if (auto d = FirstDifference(a[k], b[k], path + "[" + std::to_string(k) + "]"); !d.empty()) return d;
    }
    return a.size() == b.size()
               ? ""
               : path + ": " + std::to_string(a.size()) + " entries against " + std::to_string(b.size());
  }
  if (a.is_string() && b.is_string()) {
    // Action data is JSON inside JSON: compared as JSON, so a difference says where.
    const auto& x = a.get_ref<const std::string&>();
    const auto& y = b.get_ref<const std::string&>();
    if (x != y && !x.empty() && x.front() == '{') {
      try {
        return FirstDifference(Engine::Json::Parse(x), Engine::Json::Parse(y), path + "(text)");
      } catch (const std::exception&) {
      }
    }
  }
  return a == b ? "" : path + ": " + a.dump() + " against " + b.dump();
}

class TemplateCopies : public WorldTest {
 protected:
  // Both copies of `original`, compared by their stored forms and by the error lines each
  // made.
  void ExpectSameCopies(const SceneObject& original) {
    const std::size_t before = ErrorCount();
    auto byForm = CopyThroughStoredForm(original);
    const auto formErrors = ErrorsSince(before);
    const std::size_t middle = ErrorCount();
    auto byRegistry = Engine::CopyInert(original);
    const auto registryErrors = ErrorsSince(middle);
    ASSERT_NE(byForm, nullptr);
    ASSERT_NE(byRegistry, nullptr);
    EXPECT_EQ(registryErrors, formErrors);
    const std::string difference = FirstDifference(FormOf(*byRegistry), FormOf(*byForm));
    EXPECT_TRUE(difference.empty()) << original.Name() << ": " << difference;
  }

  std::size_t ErrorCount() { return world.LogLines().Texts(Engine::LogLevel::Error).size(); }
  std::vector<std::string> ErrorsSince(std::size_t count) {
    std::vector<std::string> out;
    const auto lines = world.LogLines().Texts(Engine::LogLevel::Error);
    for (std::size_t i = count; i < lines.size(); ++i) out.push_back(lines[i]);
    return out;
  }
};

TEST_F(TemplateCopies, EveryTemplateInContentCopiesAsItsStoredFormWould) {
  Engine::AssetDatabase& assets = world.App().AddSystem<Engine::AssetDatabase>(ContentFolder());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ContentFolder())) {
    const std::string file = entry.path().filename().string();
    const std::string suffix(Engine::AssetDatabase::TemplateSuffix);
    if (file.size() > suffix.size() && file.ends_with(suffix))
      names.push_back(file.substr(0, file.size() - suffix.size()));
  }
  ASSERT_GT(names.size(), 50u);
  for (const std::string& name : names) {
    Engine::Ref<SceneObject> root = assets.Template(name);
    ASSERT_TRUE(root) << name;
    ExpectSameCopies(*root);
  }
  EXPECT_TRUE(assets.Issues().empty());
}

TEST_F(TemplateCopies, LiveObjectsWhoseFieldsChangedAfterTheyWereMadeCopyAsTheirStoredFormWould) {
  Engine::AssetDatabase& assets = world.App().AddSystem<Engine::AssetDatabase>(ContentFolder());
  for (const char* name : {"BoardCreature", "Egg", "Speaker"}) {
    Engine::Ref<SceneObject> root = assets.Template(name);
    ASSERT_TRUE(root) << name;
    SceneObject& live = Engine::Instantiate(*root, world.GetScene());
    world.Step(3);
    // Changed after it was made: a pose, a component's settings, an action's stored
    // fields (one held as an identifier, one in a port's record), a reference inside the
    // copy and one to an outside object.
    live.GetTransform().SetLocalPosition({1.5f, -2, 0.25f});
    live.GetTransform().SetLocalRotation(Engine::Quat(0.9f, 0.1f, 0.3f, 0.2f));
    live.SetTag("Changed");
    if (auto* entity = live.GetComponent<Core::Base::CoreEntity>(); entity && !entity->Actions().empty()) {
      auto& action = *entity->Actions().front();
      action.SetNodePosition({7, 8});
      action.OnExecuted.Connect(action.Execute);
    }
    auto& audio = live.AddComponent<Engine::AudioSource>();
    audio.volume = 0.25f;
    ExpectSameCopies(live);
  }
}

// A field that loading would refuse is reported as loading reports it, and the copy is
// made without it: a check that puts a setting back, a number that must be finite.
TEST_F(TemplateCopies, FieldsThatLoadingRefusesAreReportedAndLeftOutAsLoadingDoes) {
  SceneObject& live = world.Create("Panel");
  auto& group = live.AddComponent<Engine::Ui::CanvasGroup>();
  group.alpha = 3;
  auto& audio = live.AddComponent<Engine::AudioSource>();
  audio.volume = std::numeric_limits<float>::quiet_NaN();
  audio.pitch = 1.5f;
  ExpectSameCopies(live);

  SceneObject& copy = Engine::Instantiate(live, world.GetScene());
  EXPECT_EQ(copy.GetComponent<Engine::Ui::CanvasGroup>()->alpha, 1.0f);
  EXPECT_EQ(copy.GetComponent<Engine::AudioSource>()->volume, Engine::AudioSource().volume);
  EXPECT_EQ(copy.GetComponent<Engine::AudioSource>()->pitch, 1.5f) << "the rest is copied";
  EXPECT_TRUE(
      world.LogLines().Contains("copy of 'Panel': $[0].components[0].fields.alpha: an alpha lies between 0 and 1"));
  EXPECT_TRUE(world.LogLines().Contains("copy of 'Panel': $[0].components[1].fields.volume: expected a finite number"));
}

// Each vector whose components must be finite is refused on its own, as reading refuses
// each bad member and goes on, and the fields between them are copied.
TEST_F(TemplateCopies, EachVectorThatMustBeFiniteIsRefusedOnItsOwn) {
  SceneObject inert("Joint");
  auto& joint = inert.AddComponent<Engine::ConfigurableJoint>();
  joint.anchor = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
  joint.axis = {0, std::numeric_limits<float>::infinity(), 0};
  joint.secondaryAxis = {0, 0, -1};
  joint.linearRange = 2;
  ExpectSameCopies(inert);

  const std::size_t before = ErrorCount();
  auto copy = Engine::CopyInert(inert);
  const auto errors = ErrorsSince(before);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0],
            "copy of 'Joint': $[0].components[0].fields.anchor: every component must be a finite number, found "
            R"({"x":null,"y":0.0,"z":0.0}; it keeps {"x":0.0,"y":0.0,"z":0.0})");
  EXPECT_NE(errors[1].find("$[0].components[0].fields.axis: every component must be a finite number"),
            std::string::npos)
      << errors[1];
  const auto& copied = *copy->GetComponent<Engine::ConfigurableJoint>();
  EXPECT_EQ(copied.anchor, Engine::Vec3(0));
  EXPECT_EQ(copied.axis, Engine::Vec3(1, 0, 0));
  EXPECT_EQ(copied.secondaryAxis, Engine::Vec3(0, 0, -1));
  EXPECT_EQ(copied.linearRange, 2);
}

// Inside a record and a list, each refused number costs only itself: both of a record's
// bad fields are reported, a list keeps its other elements, and what follows is copied.
TEST_F(TemplateCopies, RefusedNumbersInsideRecordsAndListsCostOnlyThemselves) {
  RegisterGauge();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  SceneObject inert("Gauges");
  auto& gauge = inert.AddComponent<Gauge>();
  gauge.band = {nan, nan};
  gauge.samples = {0.5f, nan, 2.5f};
  gauge.count = 7;
  ExpectSameCopies(inert);

  const std::size_t before = ErrorCount();
  auto copy = Engine::CopyInert(inert);
  const auto errors = ErrorsSince(before);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("$[0].components[0].fields.band.low: expected a finite number"), std::string::npos);
  EXPECT_NE(errors[1].find("$[0].components[0].fields.band.high: expected a finite number"), std::string::npos);
  EXPECT_NE(errors[2].find("$[0].components[0].fields.samples[1]: expected a finite number"), std::string::npos);
  const auto& copied = *copy->GetComponent<Gauge>();
  EXPECT_EQ(copied.band.low, 0);
  EXPECT_EQ(copied.band.high, 1);
  EXPECT_EQ(copied.samples, (std::vector<float>{0.5f, 0, 2.5f}));
  EXPECT_EQ(copied.count, 7);
}

}  // namespace
}  // namespace Vorn::Testing
