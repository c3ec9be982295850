/*
 * Writes the primary counter in full, without shortening, behind a fixed prefix into the label
 * that the injected holder names. A holder with no label throws from Text() instead of skipping
 * the update.
 */
#include "modules/merge/examples/actions/UpdateBuyButton.h"

#include <string>

namespace Vorn::DragMergeMatch::Examples::Actions {

bool UpdateBuyButton::Action() {
  _textHolder->Text().SetText("Lvl " + std::to_string(_quantitativeResource->Primary().Amount()));
  return true;
}

void UpdateBuyButton::Reflect(Core::Base::NodeBuilder<UpdateBuyButton>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge/Examples");
  t.Field("_quantitativeResource", &UpdateBuyButton::_quantitativeResource).Private();
  t.Field("_textHolder", &UpdateBuyButton::_textHolder).Private();
}

}  // namespace Vorn::DragMergeMatch::Examples::Actions
