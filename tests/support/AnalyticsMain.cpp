// Entry point of the tests of ads, analytics and consent: the core layer and these types join the
// test world, then the suite runs.
#include "analytics/Register.h"
#include "support/AnalyticsLayer.h"
#include "support/CoreLayer.h"

int main(int argc, char** argv) {
  Vorn::Testing::AddAnalyticsLayer();
  return Vorn::Testing::RunLayerTests(
      argc, argv, [](Vorn::Engine::Reflection::Registry& registry) { Vorn::Analytics::RegisterAll(registry); });
}
