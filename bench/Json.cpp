// Reading outside JSON: our bounded parse (size, nesting, string length and value limits
// checked while the document is built) beside a plain nlohmann parse of the same text,
// into nlohmann::json and into the order-keeping nlohmann::ordered_json our documents use.
// The text is an array of N empty sibling objects, the shape that once made reading
// quadratic; a document of many members of one object is measured the same way.

#include "engine/json/Json.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

namespace {

namespace Json = Vorn::Engine::Json;

std::string SiblingObjects(std::int64_t n) {
  std::string text = "[";
  for (std::int64_t i = 0; i < n; ++i) text += i ? ",{}" : "{}";
  return text + "]";
}

std::string Members(std::int64_t n) {
  std::string text = "{";
  for (std::int64_t i = 0; i < n; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":{}";
  return text + "}";
}

void Report(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}

void Siblings_BoundedParse(benchmark::State& state) {
  const std::string text = SiblingObjects(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Json::Parse(text));
  Report(state, text);
}

void Siblings_PlainParse(benchmark::State& state) {
  const std::string text = SiblingObjects(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  Report(state, text);
}

void Siblings_PlainOrderedParse(benchmark::State& state) {
  const std::string text = SiblingObjects(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
  Report(state, text);
}

void Members_BoundedParse(benchmark::State& state) {
  const std::string text = Members(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Json::Parse(text));
  Report(state, text);
}

void Members_PlainParse(benchmark::State& state) {
  const std::string text = Members(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  Report(state, text);
}

// The order-keeping map finds a member by scanning, so this baseline is itself quadratic
// in the member count: measured up to 10k members only.
void Members_PlainOrderedParse(benchmark::State& state) {
  const std::string text = Members(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
  Report(state, text);
}

// The bounded parse must make the document a plain parse makes, or the figures compare
// different work.
void CheckSameDocument() {
  for (const std::string& text : {SiblingObjects(1000), Members(1000)}) {
    if (Json::Parse(text) != nlohmann::ordered_json::parse(text)) {
      std::fprintf(stderr, "the bounded parse made another document\n");
      std::abort();
    }
  }
}

}  // namespace

BENCHMARK(Siblings_BoundedParse)->Arg(1000)->Arg(10000)->Arg(160000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Siblings_PlainParse)->Arg(1000)->Arg(10000)->Arg(160000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Siblings_PlainOrderedParse)->Arg(1000)->Arg(10000)->Arg(160000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Members_BoundedParse)->Arg(1000)->Arg(10000)->Arg(160000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Members_PlainParse)->Arg(1000)->Arg(10000)->Arg(160000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Members_PlainOrderedParse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  CheckSameDocument();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
