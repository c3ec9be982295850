// The joystick as the registry offers it: the interfaces it implements, found at run time,
// and its settings check.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/Extensions.h"
#include "core/components/UpdateHandler.h"
#include "modules/joystick/Joystick.h"
#include "support/Graph.h"
#include "support/World.h"

using namespace Vorn;
using namespace Vorn::Core::Packages::Joystick;

TEST(JoystickRegistration, AJoystickImplementsBothInterfacesAndCastsToEachPart) {
  Testing::RegisterAllTypes();
  const auto& registry = Engine::Reflection::Registry::Global();
  const auto* axis = registry.Find("Vorn.Core.Packages.Joystick.Interfaces.IAxis2D");
  const auto* pressed = registry.Find("Vorn.Core.Packages.Joystick.Interfaces.IPressed");
  ASSERT_NE(axis, nullptr);
  ASSERT_NE(pressed, nullptr);
  const auto& joystick = registry.Require<Components::Joystick>();
  // The vectors are compared element by element, so the order counts as well: IAxis2D first, then
  // IPressed. Reordering the interfaces where the type is registered fails here even if both are
  // still present.
  EXPECT_EQ(joystick.OwnInterfaces(), (std::vector<const Engine::Reflection::TypeInfo*>{axis, pressed}));
  Components::Joystick object;
  // The cast goes to the interface before it goes to void*, because an interface part of an object
  // can lie at a different address than the object itself. A CastTo that merely handed back the
  // object pointer would be wrong for at least one of the two parts.
  EXPECT_EQ(joystick.CastTo(&object, *axis), static_cast<void*>(static_cast<Interfaces::IAxis2D*>(&object)));
  EXPECT_EQ(joystick.CastTo(&object, *pressed), static_cast<void*>(static_cast<Interfaces::IPressed*>(&object)));
}

TEST(JoystickRegistration, AJoystickIsFoundOnItsObjectByItsInterfacesAtRunTime) {
  Testing::World world;
  Testing::GraphBuilder g("Stick");
  g.Component<Core::Components::UpdateHandler>();
  auto& stick = g.Component<Components::Joystick>();
  auto& object = world.Spawn(g.Release());
  const auto& registry = Engine::Reflection::Registry::Global();
  using Core::Base::Extensions::SceneObjectExtensions;
  // This overload takes the type as a run-time value and returns plain components; the template
  // form below returns pointers already cast to the interface.
  for (const auto* type : {&registry.Require<Interfaces::IAxis2D>(), &registry.Require<Interfaces::IPressed>()}) {
    EXPECT_EQ(SceneObjectExtensions::GetComponentsWithInterface(object, *type),
              (std::vector<Engine::Component*>{&stick}))
        << type->FullName();
  }
  EXPECT_EQ(SceneObjectExtensions::GetComponentsWithInterface<Interfaces::IAxis2D>(object),
            (std::vector<Interfaces::IAxis2D*>{&stick}));
}

TEST(JoystickRegistration, AnUnknownModeInStoredSettingsIsReportedAndFixedIsKept) {
  Testing::RegisterAllTypes();
  Components::Joystick joystick;
  // The cast forces in a number that no mode has, as a damaged or newer scene could store it.
  joystick.joystickPosition = static_cast<Components::JoystickPosition>(7);
  std::vector<Engine::Reflection::SettingProblem> problems;
  joystick.CheckSettings(problems);
  // A fatal check, since the lines below index the first entry.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "joystickPosition");
  EXPECT_NE(problems[0].message.find("unknown joystick position 7"), std::string::npos) << problems[0].message;
  // CheckSettings does more than report: it also writes the fallback mode into the field.
  EXPECT_EQ(joystick.joystickPosition, Components::JoystickPosition::Fixed);
}
