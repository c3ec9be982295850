// The sandbox: plays the sandbox level and prints what its graph did, headless or in a
// window (--window) to play it by hand. Everything the level does is in
// content/scenes/Sandbox.scene.json; this program only registers the types and plays the
// scene through the session every program shares.

#include <CLI/CLI.hpp>

#include "apps/session/Session.h"
#include "core/Register.h"
#include "engine/Register.h"
#include "engine/reflection/Registry.h"
#include "modules/Register.h"

int main(int argc, char** argv) {
  Vorn::Session::Options options;
  options.scene = "Sandbox";
  options.seconds = 6;
  options.contentRoot = VORN_CONTENT_DIR;
  std::string dataDir;
  std::string content = options.contentRoot.string();
  bool headless = false;

  CLI::App cli{"vorn_sandbox: play a level, headless (printing what its graph does) or in a window"};
  cli.add_option("scene", options.scene, "The scene's name")->capture_default_str();
  auto* seconds = cli.add_option("--seconds", options.seconds, "Game seconds to run (in a window: until closed)")
                      ->capture_default_str()
                      ->check(CLI::Range(0.0, 86400.0));
  cli.add_option("--data-dir", dataDir, "Keep the preference store in this folder (default: memory, nothing kept)");
  cli.add_option("--content", content, "The content folder")->capture_default_str();
  auto* windowFlag = cli.add_flag("--window", options.window, "Play in a window, by hand (headless where none opens)");
  cli.add_flag("--headless", headless, "Play without a window (the default)")->excludes(windowFlag);
  CLI11_PARSE(cli, argc, argv);
  options.dataDir = dataDir;
  options.contentRoot = content;
  // Headless the level plays its six seconds; a window plays until it is closed.
  options.secondsGiven = seconds->count() > 0;
  options.title = "Vorn sandbox: " + options.scene;

  auto& registry = Vorn::Engine::Reflection::Registry::Global();
  Vorn::Engine::RegisterAll(registry);
  Vorn::Core::RegisterAll(registry);
  Vorn::Modules::RegisterAll(registry);
  // The authoring form of scene files is installed with the core's types.
  return Vorn::Session::Run(options);
}
