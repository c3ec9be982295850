// Entry point of the game's tests: the core layer, the modules and analytics under the
// game, and the game's types join the test world, then the suite runs.
#include "analytics/Register.h"
#include "game/Register.h"
#include "modules/Register.h"
#include "support/AnalyticsLayer.h"
#include "support/CoreLayer.h"

int main(int argc, char** argv) {
  Vorn::Testing::AddAnalyticsLayer();
  return Vorn::Testing::RunLayerTests(argc, argv, [](Vorn::Engine::Reflection::Registry& registry) {
    Vorn::Modules::RegisterAll(registry);
    Vorn::Analytics::RegisterAll(registry);
    Game::RegisterAll(registry);
  });
}
