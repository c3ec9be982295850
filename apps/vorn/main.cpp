// vorn: the content tool. Checks scene, template and data asset files without running
// them, writes them in one canonical form, lists the node types, and runs a scene headless
// or in a window.

#include <iostream>

#include <CLI/CLI.hpp>

#include "Tool.h"

int main(int argc, char** argv) {
  CLI::App app{"vorn: check, format and run the content of a Vorn game"};
  // A command line without a subcommand fails in the parse, before the dispatch at the end.
  app.require_subcommand(1);

  std::vector<std::string> checkFiles;
  std::string checkContent;
  auto* check = app.add_subcommand("check", "Report what loading and wiring the files would complain about");
  // Paths are not checked here: one that is missing or no regular file is a finding.
  check->add_option("files", checkFiles, "Scene, template or data asset files, or folders of them")->required();
  check->add_option("--content", checkContent,
                    "The content folder (default: a folder given, or the enclosing folder named content)");

  std::vector<std::string> fmtFiles;
  bool fmtCheck = false;
  auto* fmt = app.add_subcommand("fmt", "Rewrite the files in the canonical form");
  // Unlike check, fmt refuses a missing path during the parse, before any file is rewritten.
  fmt->add_option("files", fmtFiles, "Scene, template or data asset files, or folders of them")
      ->required()
      ->check(CLI::ExistingPath);
  fmt->add_flag("--check", fmtCheck, "Only report files that are not in the canonical form");

  bool typesJson = false;
  auto* types = app.add_subcommand("types", "List the registered node types");
  types->add_flag("--json", typesJson, "Print the catalogue as JSON");

  Vorn::Tool::RunOptions run;
  // Held as text because one option fills two numbers; empty means not given, and the width and
  // height in run keep their defaults.
  std::string size;
  auto* runCommand = app.add_subcommand("run", "Load a scene and step it (headless, or --window), printing its log");
  runCommand->add_option("scene", run.scene, "The scene's name")->required();
  runCommand->add_option("--seconds", run.seconds, "Game seconds to run")
      ->capture_default_str()
      ->check(CLI::Range(0.0, 86400.0));
  runCommand->add_option("--seed", run.seed, "Seed of the shared random generator")->capture_default_str();
  runCommand->add_option("--data-dir", run.dataDir, "Keep the preference store in this folder (default: memory)");
  runCommand->add_option("--content", run.contentRoot, "The content folder")->capture_default_str();
  runCommand->add_flag("--window", run.window, "Show the scene in a window and play it by hand");
  runCommand->add_option("--size", size, "Window size in pixels, WxH (default 540x960)")
      ->check([](const std::string& text) {
        // Scratch values: this pass only tests the text, which is parsed again into run after the
        // parse.
        int w = 0;
        int h = 0;
        // CLI11 takes an empty string as accepted and any other as the error to show.
        return Vorn::Tool::ParseSize(text, w, h) ? std::string() : "expected WxH, 64 to 8192 each, e.g. 540x960";
      });
  auto* screenshot = runCommand->add_option(
      "--screenshot", run.screenshot, "Write the frame reached at --at as this PNG, then quit (opens the window)");
  auto* at = runCommand->add_option("--at", run.at, "Game seconds of the screenshot")->check(CLI::Range(0.0, 86400.0));
  // Each of the two options needs the other, so giving just one is an error.
  screenshot->needs(at);
  at->needs(screenshot);
  bool noSound = false;
  runCommand->add_flag("--no-sound", noSound, "Keep the window silent");
  runCommand->add_option("--ads", run.adNetworkFile, "The simulated ad network's settings (a JSON file)");
  // Without allow_extra_args(false) a list option goes on taking the words after it, so in "--ad
  // a=1 Level" the scene name could be taken as a second setting.
  runCommand
      ->add_option("--ad", run.adNetworkOverrides,
                   "One ad network setting, KEY=VALUE, after the file (e.g. rewarded.fillRate=0); repeatable")
      ->allow_extra_args(false);

  // Fills the variables bound above, so none of them may be read earlier. On an error or --help it
  // prints and returns from main.
  CLI11_PARSE(app, argc, argv);

  // A subcommand tests true when it was given.
  if (*check) return Vorn::Tool::Check(checkFiles, checkContent, std::cout);
  if (*fmt) return Vorn::Tool::Format(Vorn::Tool::ExpandFiles(fmtFiles), fmtCheck, std::cout);
  if (*types) {
    Vorn::Tool::Types(std::cout, typesJson);
    return 0;
  }
  if (*runCommand) {
    // The count tells a typed --seconds from the default even when the two values are equal.
    run.secondsGiven = runCommand->get_option("--seconds")->count() > 0;
    // The check on the option has already accepted this text, so the result is not tested again.
    if (!size.empty()) Vorn::Tool::ParseSize(size, run.width, run.height);
    // A screenshot opens the window even without --window; --size alone does not.
    if (!run.screenshot.empty()) run.window = true;
    run.sound = !noSound;
    return Vorn::Tool::Run(run, std::cout);
  }
  return 0;
}
