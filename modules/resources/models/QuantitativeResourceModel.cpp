/*
 * Describes the record's amount to reflection with a lower bound of 0, which plain C++ writes to
 * the field do not check.
 */
#include "modules/resources/models/QuantitativeResourceModel.h"

namespace Vorn::QuantitativeResource::Models {

void QuantitativeResourceModel::Reflect(Engine::Reflection::TypeBuilder<QuantitativeResourceModel>& t) {
  t.Base<Core::Packages::ScriptableORM::Model>();
  t.Field("amount", &QuantitativeResourceModel::amount).AtLeast(0);
}

}  // namespace Vorn::QuantitativeResource::Models
