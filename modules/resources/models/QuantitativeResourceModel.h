#pragma once
// A counted resource's record: one whole-number amount (coins, a level number, a timestamp).

#include <cstdint>

#include "core/orm/Model.h"

namespace Vorn::QuantitativeResource::Models {

class QuantitativeResourceModel : public Core::Packages::ScriptableORM::Model {
 public:
  std::int32_t amount = 0;

  static void Reflect(Engine::Reflection::TypeBuilder<QuantitativeResourceModel>& t);
};

}  // namespace Vorn::QuantitativeResource::Models
