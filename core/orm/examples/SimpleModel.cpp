/*
 * Lists the record's property names, its own before those of Model, and registers its fields for
 * reflection. The names must match those the setters pass to SetField, while somePublicValue is
 * left out because it has no notifying setter.
 */
#include "core/orm/examples/SimpleModel.h"

namespace Vorn::Core::Examples::Models {

void SimpleModel::AddPublicProperties(std::vector<std::string_view>& names) const {
  names.push_back("SomeIntData");
  names.push_back("SomeFloatData");
  names.push_back("SomeStringData");
  Model::AddPublicProperties(names);
}

void SimpleModel::Reflect(Engine::Reflection::TypeBuilder<SimpleModel>& t) {
  t.Base<Packages::ScriptableORM::Model>();
  t.Field("_someIntData", &SimpleModel::_someIntData).Private().Stored();
  t.Field("_someFloatData", &SimpleModel::_someFloatData).Private().Stored();
  t.Field("_someStringData", &SimpleModel::_someStringData).Private().Stored();
  t.Field("somePublicValue", &SimpleModel::somePublicValue);
}

}  // namespace Vorn::Core::Examples::Models
