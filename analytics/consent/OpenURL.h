#pragma once
// Opens `url`, the publisher's privacy page, in the device's browser; only http and https
// addresses are opened (anything else is refused with a warning). Goes on either way.

#include <string>

#include "core/base/CoreAction.h"

namespace Vorn::KelvoAnalytics::Actions::GDPR {

class OpenURL final : public Core::Base::CoreAction {
 public:
  std::string url;

  static void Reflect(Core::Base::NodeBuilder<OpenURL>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::KelvoAnalytics::Actions::GDPR
