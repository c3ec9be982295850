// The joystick module's types as the registry offers them: full names, menu group, base,
// and own fields in order (the stored form and the editor depend on all four).

#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/CoreAction.h"
#include "core/base/CoreComponent.h"
#include "core/base/Extensions.h"
#include "core/components/UpdateHandler.h"
#include "modules/joystick/Drag.h"
#include "modules/joystick/HideBody.h"
#include "modules/joystick/HideHandle.h"
#include "modules/joystick/Joystick.h"
#include "modules/joystick/PointerDown.h"
#include "modules/joystick/PointerUp.h"
#include "modules/joystick/ShowBody.h"
#include "modules/joystick/ShowHandle.h"
#include "modules/joystick/TransformMovable.h"
#include "modules/joystick/TransformMove.h"
#include "modules/joystick/TransformRotatable.h"
#include "modules/joystick/TransformRotate.h"
#include "support/Graph.h"
#include "support/World.h"

using namespace Vorn;
using namespace Vorn::Core::Packages::Joystick;

TEST(JoystickRegistration, EveryTypeHasItsFullNameGroupBaseAndFieldsInOrder) {
  Testing::RegisterAllTypes();
  const auto& registry = Engine::Reflection::Registry::Global();
  const auto* component = registry.Find<Core::Base::CoreComponent>();
  const auto* action = registry.Find<Core::Base::CoreAction>();
  struct Case {
    std::type_index type;
    const char* name;
    const Engine::Reflection::TypeInfo* base;
    std::vector<std::string> fields;
  };
  const std::vector<std::string> joystickOnly = {"_joystick"};
  const Case cases[] = {
      {typeid(Components::Joystick),
       "Vorn.Core.Packages.Joystick.Components.Joystick",
       component,
       {"body", "handle", "joystickPosition", "onPointerDown", "onDrag", "onPointerUp", "PointerDown", "PointerDrag",
        "PointerUp", "_canvasCamera", "_rootCanvas", "_rectTransform", "_radius", "Axis", "Pressed"}},
      {typeid(Components::TransformMovable),
       "Vorn.Core.Packages.Joystick.Components.TransformMovable",
       component,
       {"sensitivity", "InputAxis", "_transformComponent"}},
      {typeid(Components::TransformRotatable),
       "Vorn.Core.Packages.Joystick.Components.TransformRotatable",
       component,
       {"sensitivity", "InputAxis", "_transformComponent"}},
      {typeid(Actions::PointerDown), "Vorn.Core.Packages.Joystick.Actions.PointerDown", action, joystickOnly},
      {typeid(Actions::Drag), "Vorn.Core.Packages.Joystick.Actions.Drag", action, joystickOnly},
      {typeid(Actions::PointerUp), "Vorn.Core.Packages.Joystick.Actions.PointerUp", action, joystickOnly},
      {typeid(Actions::ShowBody), "Vorn.Core.Packages.Joystick.Actions.ShowBody", action, joystickOnly},
      {typeid(Actions::HideBody), "Vorn.Core.Packages.Joystick.Actions.HideBody", action, joystickOnly},
      {typeid(Actions::ShowHandle), "Vorn.Core.Packages.Joystick.Actions.ShowHandle", action, joystickOnly},
      {typeid(Actions::HideHandle), "Vorn.Core.Packages.Joystick.Actions.HideHandle", action, joystickOnly},
      {typeid(Actions::TransformMove),
       "Vorn.Core.Packages.Joystick.Actions.TransformMove",
       action,
       {"_transformMovable", "_transformComponent", "_moveVector"}},
      {typeid(Actions::TransformRotate),
       "Vorn.Core.Packages.Joystick.Actions.TransformRotate",
       action,
       {"_transformRotatable", "_transformComponent", "_updateHandler", "_moveVector"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* type = registry.Find(c.type);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->FullName(), c.name);
    EXPECT_EQ(type->Group(), "Joystick");
    EXPECT_EQ(type->Base(), c.base);
    std::vector<std::string> names;
    for (const auto& field : type->OwnFields()) names.push_back(field.name);
    EXPECT_EQ(names, c.fields);
  }
  const auto* axis = registry.Find("Vorn.Core.Packages.Joystick.Interfaces.IAxis2D");
  const auto* pressed = registry.Find("Vorn.Core.Packages.Joystick.Interfaces.IPressed");
  ASSERT_NE(axis, nullptr);
  ASSERT_NE(pressed, nullptr);
  const auto& joystick = registry.Require<Components::Joystick>();
  EXPECT_EQ(joystick.OwnInterfaces(), (std::vector<const Engine::Reflection::TypeInfo*>{axis, pressed}));
  Components::Joystick object;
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
  joystick.joystickPosition = static_cast<Components::JoystickPosition>(7);
  std::vector<Engine::Reflection::SettingProblem> problems;
  joystick.CheckSettings(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "joystickPosition");
  EXPECT_NE(problems[0].message.find("unknown joystick position 7"), std::string::npos) << problems[0].message;
  EXPECT_EQ(joystick.joystickPosition, Components::JoystickPosition::Fixed);
}
