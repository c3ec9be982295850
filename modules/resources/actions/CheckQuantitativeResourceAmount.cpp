/*
 * Reads the handler's primary counter once and picks the output from that single reading, so a
 * listener that changes the counter cannot make a second output fire.
 */
#include "modules/resources/actions/CheckQuantitativeResourceAmount.h"

namespace Vorn::QuantitativeResource::Actions {

bool CheckQuantitativeResourceAmount::Action() {
  const std::int32_t amount = _quantitativeResource->Primary().Amount();
  // With targetAmount 10, an amount of 9 fires Less, 10 fires Equal and 11 fires More.
  if (amount == targetAmount) {
    Equal.Invoke();
  } else if (amount < targetAmount) {
    Less.Invoke();
  } else {
    More.Invoke();
  }
  return true;
}

void CheckQuantitativeResourceAmount::Reflect(Core::Base::NodeBuilder<CheckQuantitativeResourceAmount>& t) {
  t.Base<Core::Base::CoreAction>().Group("QuantitativeResource");
  t.Field("_quantitativeResource", &CheckQuantitativeResourceAmount::_quantitativeResource).Private();
  t.Parameter("targetAmount", &CheckQuantitativeResourceAmount::targetAmount);
  t.Output<&CheckQuantitativeResourceAmount::Equal>("Equal");
  t.Output<&CheckQuantitativeResourceAmount::Less>("Less");
  t.Output<&CheckQuantitativeResourceAmount::More>("More");
}

}  // namespace Vorn::QuantitativeResource::Actions
