/*
 * Reads the primary counter, shortens it with ShortValueConverter and writes the result to the
 * injected label, so 1250 shows as 1.3K. It keeps no state: each run rewrites the whole text.
 */
#include "modules/merge/examples/actions/ResourceAmountToText.h"

#include "modules/merge/examples/utils/ShortValueConverter.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

bool ResourceAmountToText::Action() {
  _text->SetText(Utils::ShortValueConverter::Convert(_quantitativeResource->Primary().Amount()));
  return true;
}

void ResourceAmountToText::Reflect(Core::Base::NodeBuilder<ResourceAmountToText>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge/Examples");
  t.Field("_quantitativeResource", &ResourceAmountToText::_quantitativeResource).Private();
  t.Field("_text", &ResourceAmountToText::_text).Private();
}

}  // namespace Vorn::DragMergeMatch::Examples::Actions
