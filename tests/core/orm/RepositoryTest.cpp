// The repository component, its ports and event lists, and the three repository actions.
#include <gtest/gtest.h>

#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/orm/actions/InitDefaultRepository.h"
#include "core/orm/actions/LoadRepository.h"
#include "core/orm/actions/SaveRepository.h"
#include "core/orm/components/ScriptableRepository.h"
#include "core/orm/examples/ScriptableSimpleList.h"
#include "core/orm/examples/ScriptableSimpleModel.h"
#include "engine/json/Json.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/SceneObject.h"
#include "support/World.h"

namespace Vorn::Testing::Orm {
namespace {

namespace ORM = Core::Packages::ScriptableORM;
using Core::Base::CoreAction;
using Core::Base::CoreEntity;
using Core::Base::CoreEntityExtensions;
using Core::Examples::Models::ScriptableSimpleList;
using Core::Examples::Models::ScriptableSimpleModel;
using Core::Examples::Models::SimpleModel;
using ORM::Components::ScriptableRepository;

// Gives each test a repository component whose ports and event lists, like the OnExecuted of the
// three actions, append their names to one shared trace. Comparing the whole trace checks which
// events fired and in what order, and also that nothing else fired. The action pointers refer to
// the objects of the latest Build.
class RepositoryTest : public WorldTest {
 protected:
  // A scene object with a repository over `asset` and one action of each kind, wired.
  ScriptableRepository& Build(Engine::Object* asset, Engine::Object* defaults) {
    // The fields are set and the actions created before Spawn takes the object over. The
    // repository reference is still used after that move and returned to the test, so the object
    // itself has to stay where it is.
    auto object = World::Inert("Repo");
    auto& entity = object->AddComponent<CoreEntity>();
    auto& repository = object->AddComponent<ScriptableRepository>();
    repository.Repository = asset;
    repository.DefaultRepository = defaults;
    const auto& registry = Engine::Reflection::Registry::Global();
    init = CoreEntityExtensions::CreateCoreAction(entity, registry.Require<ORM::Actions::InitDefaultRepository>());
    load = CoreEntityExtensions::CreateCoreAction(entity, registry.Require<ORM::Actions::LoadRepository>());
    save = CoreEntityExtensions::CreateCoreAction(entity, registry.Require<ORM::Actions::SaveRepository>());
    world.Spawn(std::move(object));
    // The three actions push the same text, so the trace tells how many actions ran, not which
    // ones.
    for (CoreAction* action : {init, load, save}) {
      action->OnExecuted.AddListener(Engine::Callback::From([this] { trace.push_back("OnExecuted"); }));
    }
    // Names with a capital first letter, such as OnSaved, are ports and go through the template
    // overload. Their lower-case twins, such as onSaved, are event lists. A trace of the two
    // therefore shows which kind was notified first.
    Record(repository.OnSaved, "OnSaved");
    Record(repository.OnLoaded, "OnLoaded");
    Record(repository.CantSave, "CantSave");
    Record(repository.CantLoad, "CantLoad");
    Record(repository.onSaved, "onSaved");
    Record(repository.onLoaded, "onLoaded");
    Record(repository.onCantSave, "onCantSave");
    Record(repository.onCantLoad, "onCantLoad");
    return repository;
  }
  template <class Port>
  void Record(Port& port, std::string name) {
    // The name is captured by value because the listener outlives this call.
    port.AddListener(Engine::Callback::From([this, name] { trace.push_back(name); }));
  }
  void Record(Engine::EventList<>& list, std::string name) {
    list.AddListener(Engine::Callback::From([this, name] { trace.push_back(name); }));
  }
  using Trace = std::vector<std::string>;

  ScriptableSimpleModel model{"Progress"};
  ScriptableSimpleModel defaults{"ProgressDefaults"};
  Trace trace;
  CoreAction* init = nullptr;
  CoreAction* load = nullptr;
  CoreAction* save = nullptr;
};

// A failed load notifies the event list and then the port, the reverse of a failed save.
TEST_F(RepositoryTest, AFirstLoadWithNothingStoredInvokesOnCantLoadBeforeFiringCantLoad) {
  auto& repository = Build(&model, &defaults);
  // Holding the pointer lets the test check that the very same record is still in place, not just
  // an equal one.
  auto authored = model.Data();
  repository.Load.Invoke();
  EXPECT_EQ(trace, (Trace{"onCantLoad", "CantLoad"}));
  EXPECT_EQ(model.Data(), authored);
  EXPECT_TRUE(world.LogLines().Contains("No Stored data to Load: Progress"));
}

TEST_F(RepositoryTest, SaveThenLoadReportsSuccessPortFirstAndLeavesAnEqualNewRecord) {
  auto& repository = Build(&model, &defaults);
  model.Data()->SetSomeIntData(11);
  // Keeping the old record alive means the later inequality compares two live objects, and its
  // contents can still be compared with the loaded ones.
  auto saved = model.Data();
  repository.Save.Invoke();
  repository.Load.Invoke();
  EXPECT_EQ(trace, (Trace{"OnSaved", "onSaved", "OnLoaded", "onLoaded"}));
  EXPECT_NE(model.Data(), saved);
  EXPECT_EQ(Engine::Json::Write(*model.Data()), Engine::Json::Write(*saved));
}

// Turning storable off is the simplest way to make a save fail, with no need for a broken store.
TEST_F(RepositoryTest, AFailedSaveFiresCantSaveBeforeInvokingOnCantSave) {
  auto& repository = Build(&model, &defaults);
  model.SetStorable(false);
  repository.Save.Invoke();
  EXPECT_EQ(trace, (Trace{"CantSave", "onCantSave"}));
}

// The four runs are a refused save, a refused load, a load with nothing stored and a save that
// works. Each adds one OnExecuted, and none of the component's ports or event lists adds an entry.
TEST_F(RepositoryTest, TheActionsGoOnWhateverTheOutcomeAndReportNothingOnTheComponent) {
  Build(&model, &defaults);
  model.SetStorable(false);
  save->ExecuteAction();
  load->ExecuteAction();
  model.SetStorable(true);
  load->ExecuteAction();  // nothing stored yet
  save->ExecuteAction();
  EXPECT_EQ(trace, (Trace{"OnExecuted", "OnExecuted", "OnExecuted", "OnExecuted"}));
  // The last save did its work although the component reported nothing.
  EXPECT_TRUE(world.Store().HasKey("STORAGE_Progress"));
}

TEST_F(RepositoryTest, InitDefaultRepositoryReplacesAProtectedModelButAProtectedListRefuses) {
  Build(&model, &defaults);
  model.SetDataProtected(true);
  defaults.Data()->SetSomeIntData(50);
  init->ExecuteAction();
  // The same pointer, not a copy: the model now shares the record of its mutable default.
  EXPECT_EQ(model.Data(), defaults.Data());
  EXPECT_EQ(trace, (Trace{"OnExecuted"}));

  ScriptableSimpleList list("Items");
  ScriptableSimpleList listDefaults("ItemsDefaults");
  listDefaults.Data()->push_back(std::make_shared<SimpleModel>());
  list.dataProtected = true;
  trace.clear();
  // A second Build points init at the action of the new object, so the next call works on the
  // list.
  Build(&list, &listDefaults);
  init->ExecuteAction();
  EXPECT_TRUE(list.Data()->empty());
  EXPECT_TRUE(world.LogLines().Contains("Try to set data when data protected Items"));
  EXPECT_EQ(trace, (Trace{"OnExecuted"}));
}

TEST_F(RepositoryTest, ARepositoryThatIsEmptyOrNotAStorableAssetIsAnInvalidCastEverywhere) {
  auto mesh = Engine::Mesh::Box({1, 1, 1});
  // The asset is destroyed after the repository refers to it, so the third pass covers a reference
  // whose target is gone. The raw pointer serves just to recognise that pass.
  auto destroyed = std::make_unique<ScriptableSimpleModel>("Gone");
  Engine::Object* gone = destroyed.get();
  for (Engine::Object* asset :
       {static_cast<Engine::Object*>(nullptr), static_cast<Engine::Object*>(mesh.get()), gone}) {
    trace.clear();
    auto& repository = Build(asset, &defaults);
    if (asset == gone) destroyed.reset();
    EXPECT_THROW(repository.SavRepository(), ORM::InvalidCastError);
    EXPECT_THROW(repository.LoadRepository(), ORM::InvalidCastError);
    EXPECT_THROW(init->ExecuteAction(), ORM::InvalidCastError);
    EXPECT_THROW(load->ExecuteAction(), ORM::InvalidCastError);
    EXPECT_THROW(save->ExecuteAction(), ORM::InvalidCastError);
    // The exception leaves before any report, so not even OnExecuted is in the trace.
    EXPECT_TRUE(trace.empty());
  }
}

TEST_F(RepositoryTest, InitDefaultRepositoryWithADefaultOfAnotherKindIsAnInvalidCast) {
  ScriptableSimpleList wrongKind("List");
  Build(&model, &wrongKind);
  // A try block takes the place of EXPECT_THROW because the message is checked too: it has to name
  // the default asset that does not fit.
  try {
    init->ExecuteAction();
    FAIL();
  } catch (const ORM::InvalidCastError& e) {
    EXPECT_NE(std::string(e.what()).find("'List'"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(trace.empty());
}

}  // namespace
}  // namespace Vorn::Testing::Orm
