// vorn: the content tool. Checks scene, template and data asset files without running
// them, writes them in one canonical form, lists the node types, and runs a scene headless.

#include <iostream>

#include <CLI/CLI.hpp>

#include "Tool.h"

int main(int argc, char** argv) {
  CLI::App app{"vorn: check, format and run the content of a Vorn game"};
  app.require_subcommand(1);

  std::vector<std::string> checkFiles;
  std::string checkContent;
  auto* check = app.add_subcommand("check", "Report what loading and wiring the files would complain about");
  check->add_option("files", checkFiles, "Scene, template or data asset files, or folders of them")
      ->required()
      ->check(CLI::ExistingPath);
  check->add_option("--content", checkContent, "The content folder (default: the enclosing folder named content)");

  std::vector<std::string> fmtFiles;
  bool fmtCheck = false;
  auto* fmt = app.add_subcommand("fmt", "Rewrite the files in the canonical form");
  fmt->add_option("files", fmtFiles, "Scene, template or data asset files, or folders of them")
      ->required()
      ->check(CLI::ExistingPath);
  fmt->add_flag("--check", fmtCheck, "Only report files that are not in the canonical form");

  bool typesJson = false;
  auto* types = app.add_subcommand("types", "List the registered node types");
  types->add_flag("--json", typesJson, "Print the catalogue as JSON");

  Vorn::Tool::RunOptions run;
  auto* runCommand = app.add_subcommand("run", "Load a scene headless and step it, printing its log");
  runCommand->add_option("scene", run.scene, "The scene's name")->required();
  runCommand->add_option("--seconds", run.seconds, "Game seconds to run")
      ->capture_default_str()
      ->check(CLI::Range(0.0, 86400.0));
  runCommand->add_option("--seed", run.seed, "Seed of the shared random generator")->capture_default_str();
  runCommand->add_option("--data-dir", run.dataDir, "Keep the preference store in this folder (default: memory)");
  runCommand->add_option("--content", run.contentRoot, "The content folder")->capture_default_str();

  CLI11_PARSE(app, argc, argv);

  if (*check) return Vorn::Tool::Check(Vorn::Tool::ExpandFiles(checkFiles), checkContent, std::cout);
  if (*fmt) return Vorn::Tool::Format(Vorn::Tool::ExpandFiles(fmtFiles), fmtCheck, std::cout);
  if (*types) {
    Vorn::Tool::Types(std::cout, typesJson);
    return 0;
  }
  if (*runCommand) return Vorn::Tool::Run(run, std::cout);
  return 0;
}
