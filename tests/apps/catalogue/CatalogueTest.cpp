// The catalogue of node types, as `vorn types --json` prints it, compared in full with the
// one checked in beside this test. A node type's name, group, ports, injected references,
// settings and defaults are what scenes and tools rely on, so any change to them shows here
// and is taken on purpose by rewriting the checked-in file (the message says how).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Tool.h"

namespace {

const char* const UpdateVariable = "VORN_UPDATE_CATALOGUE";

std::filesystem::path CatalogueFile() {
  return std::filesystem::path(VORN_TEST_SOURCE_DIR) / "tests/apps/catalogue/catalogue.json";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The node type whose entry holds line `at`: the nearest type name above it.
std::string TypeAt(const std::vector<std::string>& lines, std::size_t at) {
  const std::string marker = "    \"name\": ";
  for (std::size_t i = std::min(at, lines.size()); i-- > 0;) {
    if (lines[i].rfind(marker, 0) != 0) continue;
    std::string name = lines[i].substr(marker.size());
    if (!name.empty() && name.back() == ',') name.pop_back();
    return name;
  }
  return "(none)";
}

TEST(Catalogue, IsTheCheckedInOne) {
  std::ostringstream out;
  Vorn::Tool::Types(out, true);
  const std::string actual = out.str();
  const std::filesystem::path file = CatalogueFile();
  if (const char* update = std::getenv(UpdateVariable); update && *update && std::string(update) != "0") {
    std::ofstream(file, std::ios::binary) << actual;
    GTEST_SKIP() << "rewrote " << file.string();
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "no catalogue at " << file.string();
  const std::string expected{std::istreambuf_iterator<char>(in), {}};
  if (actual == expected) return;

  const auto want = Lines(expected);
  const auto have = Lines(actual);
  std::size_t line = 0;
  while (line < want.size() && line < have.size() && want[line] == have[line]) ++line;
  ADD_FAILURE() << "The catalogue of node types differs from " << file.string() << " at line " << line + 1
                << ", in the entry of " << TypeAt(have, line)
                << ":\n  checked in: " << (line < want.size() ? want[line] : "(end)")
                << "\n  now:        " << (line < have.size() ? have[line] : "(end)")
                << "\nIf the change is meant, rewrite the checked-in catalogue and commit it:\n  " << UpdateVariable
                << "=1 ctest --preset debug -R Catalogue\n(or: build/debug/apps/vorn/vorn types --json > "
                   "tests/apps/catalogue/catalogue.json)";
}

}  // namespace
