#pragma once
// What the simulated ad network puts on the game's screen, built from the engine's user
// interface in the scene of objects kept across loads, so a scene change under an advert
// leaves it standing. A full-screen advert covers everything (and takes every pointer) with
// a panel standing for the advert, a countdown and a close button; banners and MRECs are
// boxes at their screen anchor. The window draws them like any canvas; headless they cost
// a few objects and can still be clicked from code.

#include <functional>
#include <string>

#include "analytics/sdk/AdMediationSdk.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/UiText.h"

namespace Vorn::Engine {
class Application;
}

namespace Vorn::KelvoAnalytics::Sdk {

struct FullScreenAdView {
  Engine::Ref<Engine::SceneObject> root;
  Engine::Ref<Engine::Ui::UiText> countdown;
  Engine::Ref<Engine::SceneObject> closeButton;
  Engine::Ref<Engine::SceneObject> advert;
};

class AdScreen {
 public:
  // Drawn above every canvas of the game.
  static constexpr int FullScreenDrawOrder = 30000;
  static constexpr int AdViewDrawOrder = 29000;

  static FullScreenAdView ShowFullScreen(Engine::Application& app, AdFormat format, const AdInfo& info,
                                         std::function<void()> onClose, std::function<void()> onClick);
  static void SetCountdown(const FullScreenAdView& view, const std::string& text);

  // A banner or MREC box at `position`, hidden until SetVisible.
  static Engine::Ref<Engine::SceneObject> CreateAdView(Engine::Application& app, AdFormat format, const AdInfo& info,
                                                       AdViewPosition position, const Engine::Color& background,
                                                       std::function<void()> onClick);
  static void SetVisible(const Engine::Ref<Engine::SceneObject>& view, bool visible);

  // Destroys what one of the above made (nothing when it is gone already).
  static void Remove(const Engine::Ref<Engine::SceneObject>& root);
};

}  // namespace Vorn::KelvoAnalytics::Sdk
