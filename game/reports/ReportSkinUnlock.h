#pragma once
// Reports the unlock of a new creature ("skin"): the item of the level the handler's
// primary counter holds (entry n - 1 of the catalogue), its name lower-cased with spaces as
// "_", and that name without its two-digit level as its kind. Sends through the reporter
// of its entity, logs "Reported" and goes on. A counter that names no item, or an item
// without a name to send, is logged and stops the chain with nothing sent.
//
// An analytics report, but it reads the board's counter and catalogue, so it lives in the
// game layer above both.

#include <string>

#include "analytics/metrics/components/AppMetricaReporter.h"
#include "analytics/types/Vocabulary.h"
#include "core/base/CoreAction.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions {

class ReportSkinUnlock final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::AppMetricaReporter> _appMetricaReporter;
  Core::Base::Injected<QuantitativeResource::Components::QuantitativeResourceHandler> _quantitativeResourceHandler;
  Core::Base::Injected<DragMergeMatch::Components::DragMergeItemModelHolder> _dragMergeItemModelHolder;

 public:
  // Not sent.
  Types::SkinType skinType = Types::SkinType::hero;
  // Not sent.
  std::string skinName;
  Types::SkinRarity skinRarity = Types::SkinRarity::common;
  Types::SkinUnlockType skinUnlockType = Types::SkinUnlockType::random_ads;

  static void Reflect(Core::Base::NodeBuilder<ReportSkinUnlock>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions
