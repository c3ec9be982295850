/*
 * Runs one load as a series of small pieces, so a caller can spread it over frames by calling Step
 * with a budget until it returns true. The phases follow in the order Parse, Build, Fields,
 * AfterLoad and Done; each call to Work does one piece of the current phase and returns its units,
 * which count toward both the budget and the progress. The document, the reader and the loaded
 * objects share one State because the reader keeps pointers into the document between steps. A
 * document that cannot serve as a scene ends the load with an exception out of Step.
 */
#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneReader.h"

namespace Vorn::Engine {

using Detail::KindOf;
using Detail::SceneReader;

namespace {

// Estimates work before anything is built. Returns the number of objects in the tree and adds
// their components to the caller's total: a root with 3 components and two children with 1 each
// returns 3 and adds 5. An entry that is not an object still counts 1.
std::size_t CountObjects(const Json::Value& v, std::size_t& components, std::size_t depth = 0) {
  if (!v.is_object() || depth > 256) return 1;
  std::size_t count = 1;
  if (auto it = v.find("components"); it != v.end() && it->is_array()) components += it->size();
  if (auto it = v.find("children"); it != v.end() && it->is_array()) {
    for (const auto& child : *it) count += CountObjects(child, components, depth + 1);
  }
  return count;
}

}  // namespace

struct SceneReading::State {
  enum class Phase { Parse, Build, Fields, AfterLoad, Done };

  std::string text;
  std::string file;
  SceneReadOptions options;
  Phase phase = Phase::Parse;
  Json::Value document;
  std::vector<std::size_t> rootCosts;
  std::size_t next = 0;
  std::size_t doneUnits = 0;
  // The real total is known only after parsing; starting at 1 keeps the division in Progress valid
  // until then.
  std::size_t totalUnits = 1;
  LoadedObjects loaded;
  // Declared after the options and the document so that it is destroyed before them, since it
  // refers to both.
  std::unique_ptr<SceneReader> reader;
  std::vector<LoadIssue> hookIssues;
  std::shared_ptr<SourceMap> sources = std::make_shared<SourceMap>();

  // One unit of work (a whole root while building); returns the units it counted.
  std::size_t Work() {
    switch (phase) {
      case Phase::Parse: {
        document = Detail::ParseFile(text, file, options, SceneFile::SceneFormat, hookIssues, *sources);
        loaded.sources = sources;
        // Swapping with an empty string releases the text's memory, which clear() need not do; the
        // parsed document is enough from here on.
        std::string().swap(text);
        if (auto it = document.find("name"); it != document.end()) {
          if (it->is_string()) {
            loaded.name = it->get<std::string>();
          } else {
            hookIssues.push_back({file, "$.name", "expected a string, found " + KindOf(*it)});
            // The reader and its log do not exist yet, so this issue is logged by hand. A bad name
            // does not end the load, unlike a missing or malformed objects member.
            Log::Error(hookIssues.back().Text());
          }
        }
        auto objects = document.find("objects");
        if (objects == document.end()) throw LoadError({file, "$.objects", "the member is missing"});
        if (!objects->is_array()) {
          throw LoadError({file, "$.objects", "expected an array of scene objects, found " + KindOf(*objects)});
        }
        reader = std::make_unique<SceneReader>(file, options, loaded.issues);
        reader->SetSources(sources.get());
        reader->Known(hookIssues);
        std::size_t objectCount = 0;
        std::size_t components = 0;
        for (const auto& root : *objects) {
          rootCosts.push_back(CountObjects(root, components));
          objectCount += rootCosts.back();
        }
        // One unit for parsing, one per object built, one per component's fields and one per
        // object notified. With 3 objects and 5 components that is 1 + 3 + 5 + 3 = 12.
        totalUnits = 1 + objectCount + components + objectCount;
        phase = Phase::Build;
        return 1;
      }
      case Phase::Build: {
        const Json::Value& objects = document["objects"];
        if (next >= objects.size()) {
          phase = Phase::Fields;
          next = 0;
          return 0;
        }
        const std::size_t i = next++;
        if (auto root = reader->ReadObject(objects[i], "$.objects[" + std::to_string(i) + "]")) {
          if (!options.acceptInstanceIDs) root->SetSourceFile(file);
          loaded.roots.push_back(std::move(root));
        }
        // The estimated cost is returned even when the root was skipped, which keeps the progress
        // in line with the total.
        return rootCosts[i];
      }
      case Phase::Fields: {
        // Components skipped while building have no fields to read; their units count here.
        if (next >= reader->PendingCount()) {
          phase = Phase::AfterLoad;
          next = 0;
          return 0;
        }
        reader->ReadFields(next, next + 1);
        ++next;
        return 1;
      }
      case Phase::AfterLoad: {
        if (next >= loaded.roots.size()) {
          phase = Phase::Done;
          // Skipped entries and components without fields leave the count short of the total, so
          // it is set here.
          doneUnits = totalUnits;
          reader->Finish();
          loaded.componentPaths = reader->TakePaths();
          Detail::Prepend(hookIssues, loaded.issues);
          return 0;
        }
        SceneObject& root = *loaded.roots[next++];
        reader->AfterLoad(root);
        // This is the hierarchy's size after the notifications, which may differ from the estimate
        // if they added or removed objects.
        return root.Hierarchy().size();
      }
      case Phase::Done: return 0;
    }
    return 0;
  }
};

SceneReading::SceneReading(std::string text, std::string file, SceneReadOptions options)
    : _state(std::make_unique<State>()) {
  _state->text = std::move(text);
  _state->file = std::move(file);
  _state->options = options;
}

SceneReading::~SceneReading() = default;

// At least one piece runs even with a budget of 0, so repeated calls always get further. A piece
// is never split: with a budget of 64, a root costing 100 is built whole and ends the step. Phase
// changes return 0 units, so the loop carries on into the next phase.
bool SceneReading::Step(std::size_t budget) {
  std::size_t spent = 0;
  do {
    if (_state->phase == State::Phase::Done) break;
    const std::size_t units = _state->Work();
    spent += units;
    // Capped because the units returned can add up to more than the estimate, and progress must
    // not pass 1.
    _state->doneUnits = std::min(_state->totalUnits, _state->doneUnits + units);
  } while (spent < budget);
  return Done();
}

bool SceneReading::Done() const {
  return _state->phase == State::Phase::Done;
}

float SceneReading::Progress() const {
  if (Done()) return 1.0f;
  return static_cast<float>(_state->doneUnits) / static_cast<float>(std::max<std::size_t>(1, _state->totalUnits));
}

const std::string& SceneReading::File() const {
  return _state->file;
}

// Moves the result out, so it is meant to be called once, after Done: the component paths and the
// issues found before reading are added only in the last step.
LoadedObjects SceneReading::Take() {
  return std::move(_state->loaded);
}

}  // namespace Vorn::Engine
