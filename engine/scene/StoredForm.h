#pragma once
// Sends the before-store and after-load notifications to every component of a hierarchy,
// active or not, and the notifications around a copy. Scene files and templates call it
// around writing and reading stored forms, copies around copying; an exception in one
// component is logged and the others still run.

namespace Vorn::Engine {

class Component;
class SceneObject;

class StoredForm {
 public:
  static void BeforeStore(SceneObject& root);
  static void AfterLoad(SceneObject& root);
  static void BeforeStore(Component& component);
  static void AfterLoad(Component& component);
  static void BeforeCopy(SceneObject& root);
  static void AfterCopy(Component& copy, const Component& original);
};

}  // namespace Vorn::Engine
