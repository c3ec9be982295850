// The sandbox: plays the sandbox level headless and prints what its graph did. Everything
// the level does is in content/scenes/Sandbox.scene.json; this program only registers the
// types, opens the preference store and steps the scene.

#include <CLI/CLI.hpp>

#include "core/Register.h"
#include "engine/Register.h"
#include "engine/reflection/Registry.h"
#include "modules/Register.h"
#include "modules/playtest/Run.h"

int main(int argc, char** argv) {
  Vorn::Playtest::RunOptions options;
  options.contentRoot = VORN_CONTENT_DIR;
  std::string dataDir;
  std::string content = options.contentRoot.string();

  CLI::App cli{"vorn_sandbox: play a level headless and print what its graph does"};
  cli.add_option("scene", options.scene, "The scene's name")->capture_default_str();
  cli.add_option("--seconds", options.seconds, "Game seconds to run")
      ->capture_default_str()
      ->check(CLI::Range(0.0, 86400.0));
  cli.add_option("--data-dir", dataDir, "Keep the preference store in this folder (default: memory, nothing kept)");
  cli.add_option("--content", content, "The content folder")->capture_default_str();
  CLI11_PARSE(cli, argc, argv);
  options.dataDir = dataDir;
  options.contentRoot = content;

  auto& registry = Vorn::Engine::Reflection::Registry::Global();
  Vorn::Engine::RegisterAll(registry);
  Vorn::Core::RegisterAll(registry);
  Vorn::Modules::RegisterAll(registry);
  // The authoring form of scene files is installed with the core's types.
  return Vorn::Playtest::Run(options);
}
