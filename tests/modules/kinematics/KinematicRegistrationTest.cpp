// The kinematic movers as the registry offers them: full names, menu group, base, and own
// fields in order; the four actions share one layout.

#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/CoreAction.h"
#include "core/base/CoreComponent.h"
#include "modules/kinematics/KinematicForwardMove.h"
#include "modules/kinematics/KinematicForwardRotate.h"
#include "modules/kinematics/KinematicMovable.h"
#include "modules/kinematics/KinematicMove.h"
#include "modules/kinematics/KinematicRotate.h"
#include "support/World.h"

using namespace Vorn;
using namespace Vorn::JoysticToRigidbody;

// Builds a table of expected registry entries for the kinematic component and its four actions,
// then looks each type up by type index and compares the result with its row. Types are registered
// first, because the base pointers in the table come from the same registry that is tested. At the
// end a KinematicMovable constructed directly shows the initial values of its three numeric
// settings.
TEST(KinematicRegistration, EveryTypeHasItsFullNameGroupBaseAndFieldsInOrder) {
  Testing::RegisterAllTypes();
  const auto& registry = Engine::Reflection::Registry::Global();
  const auto* action = registry.Find<Core::Base::CoreAction>();
  // Order counts here: the names are later compared as whole vectors, so a moved, missing or extra
  // field fails the row.
  const std::vector<std::string> shared = {"transformComponent", "rigidbodyComponent", "kinematicMovable",
                                           "updateHandler", "_moveVector"};
  struct Case {
    std::type_index type;
    const char* name;
    // Compared by address, so the registry has to hand out one TypeInfo per type.
    const Engine::Reflection::TypeInfo* base;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {typeid(Components::KinematicMovable),
       "Vorn.JoysticToRigidbody.Components.KinematicMovable",
       registry.Find<Core::Base::CoreComponent>(),
       {"sensitivity", "smoothSpeed", "rotateSpeed", "InputAxis", "_Animator", "_rigidbodyComponent"}},
      {typeid(Actions::KinematicRotate), "Vorn.JoysticToRigidbody.Actions.KinematicRotate", action, shared},
      {typeid(Actions::KinematicMove), "Vorn.JoysticToRigidbody.Actions.KinematicMove", action, shared},
      {typeid(Actions::KinematicForwardRotate), "Vorn.JoysticToRigidbody.Actions.KinematicForwardRotate", action,
       shared},
      {typeid(Actions::KinematicForwardMove), "Vorn.JoysticToRigidbody.Actions.KinematicForwardMove", action, shared},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* type = registry.Find(c.type);
    // Stops the whole test, not just this row, because the checks below dereference the pointer.
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->FullName(), c.name);
    EXPECT_EQ(type->Group(), "Joystic To Rigidbody");
    EXPECT_EQ(type->Base(), c.base);
    std::vector<std::string> names;
    for (const auto& field : type->OwnFields()) names.push_back(field.name);
    EXPECT_EQ(names, c.fields);
  }
  // Built without a scene or loaded data, so these are the values a component has before anything
  // sets them.
  const Components::KinematicMovable defaults;
  EXPECT_FLOAT_EQ(defaults.sensitivity, 2.0f);
  EXPECT_FLOAT_EQ(defaults.smoothSpeed, 5.0f);
  EXPECT_FLOAT_EQ(defaults.rotateSpeed, 5.0f);
}
