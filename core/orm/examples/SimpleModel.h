#pragma once
// An example record showing the convention every record follows: stored non-public
// fields behind properties whose setters call SetField with the property's name, and a
// public field without notification. Not used by the game.

#include <cstdint>

#include "core/orm/Model.h"

namespace Vorn::Core::Examples::Models {

class SimpleModel : public Packages::ScriptableORM::Model {
 public:
  std::int32_t SomeIntData() const { return _someIntData; }
  void SetSomeIntData(std::int32_t value) { SetField(_someIntData, value, "SomeIntData"); }
  float SomeFloatData() const { return _someFloatData; }
  void SetSomeFloatData(float value) { SetField(_someFloatData, value, "SomeFloatData"); }
  // Starts as an empty reference, which differs from the zero-length string.
  const Packages::ScriptableORM::NullableString& SomeStringData() const { return _someStringData; }
  void SetSomeStringData(Packages::ScriptableORM::NullableString value) {
    SetField(_someStringData, std::move(value), "SomeStringData");
  }

  static void Reflect(Engine::Reflection::TypeBuilder<SimpleModel>& t);

 protected:
  void AddPublicProperties(std::vector<std::string_view>& names) const override;

 private:
  std::int32_t _someIntData = 0;
  float _someFloatData = 0;
  Packages::ScriptableORM::NullableString _someStringData;

 public:
  // Declared after the stored non-public fields, since it is stored after them.
  float somePublicValue = 0;
};

}  // namespace Vorn::Core::Examples::Models
