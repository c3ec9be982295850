#pragma once
// Branches a graph on how a counter compares with a fixed number; exactly one of Equal,
// Less and More fires, and the chain then goes on through OnExecuted.

#include <cstdint>

#include "core/base/CoreAction.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::QuantitativeResource::Actions {

class CheckQuantitativeResourceAmount final : public Core::Base::CoreAction {
  // Declared first, since it is stored first.
  Core::Base::Injected<Components::QuantitativeResourceHandler> _quantitativeResource;

 public:
  std::int32_t targetAmount = 0;
  Core::Base::OutputCorePort Equal;
  Core::Base::OutputCorePort Less;
  Core::Base::OutputCorePort More;

  static void Reflect(Core::Base::NodeBuilder<CheckQuantitativeResourceAmount>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::QuantitativeResource::Actions
