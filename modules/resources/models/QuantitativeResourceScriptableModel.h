#pragma once
// The asset of one counted resource, shared by every scene and graph that names it. Amount
// writes notify only on a real change; AddAmount saturates at the largest 32-bit value.

#include <cstdint>

#include "core/orm/ScriptableModel.h"
#include "engine/events/EventList.h"
#include "modules/resources/models/QuantitativeResourceModel.h"

namespace Vorn::QuantitativeResource::Models {

class QuantitativeResourceScriptableModel final
    : public Core::Packages::ScriptableORM::ScriptableModel<QuantitativeResourceModel> {
 public:
  using ScriptableModel::ScriptableModel;

  // Invoked after every change of Amount.
  Engine::EventList<> onAmountChanged;

  std::int32_t Amount() const;
  // A plain store into the record (no property notification, no save), then
  // onAmountChanged; nothing at all when the value is the current one.
  void SetAmount(std::int32_t value);
  // Saturating add of a non-negative value. A negative value is treated as a plain signed
  // add that stops at the smallest 32-bit value, so it never wraps either.
  void AddAmount(std::int32_t value);

  // A stored amount that is a number but not a whole one in the 32-bit range (hand-edited
  // or written by an older build) does not fail the load: it is clamped into the range,
  // with a warning naming the asset. Everything else about loading is the model asset's,
  // an amount that is no number at all included (damage: reported, kept aside, the
  // counter keeps its amount).
  bool Load() override;

  static void Reflect(Engine::Reflection::TypeBuilder<QuantitativeResourceScriptableModel>& t);
};

}  // namespace Vorn::QuantitativeResource::Models
