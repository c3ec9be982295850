#pragma once
// Template instances and variants in scene and template files, written out before the
// reader sees a file, so that content is written once and varied rather than copied. An
// object entry with "instance": "Name" stands for a copy of that template's root with
// overrides (its name, transform, any field by path, components, actions and children
// added or taken away); a template whose root is such an entry is a variant of the other.
// The copy's file-local ids are renumbered so they never collide with the file's own (a
// variant keeps its base's), and {"ref": [instance id, id inside, ...]} reaches into an
// instance. Rotations may be written in Euler degrees. The file format is described in
// docs/scene-format.md.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "engine/scene/LoadIssue.h"
#include "engine/scene/SourceMap.h"

namespace Vorn::Engine {

// A template file with its own instances and variant base written out, ready to be placed.
struct ExpandedTemplate {
  std::string file;
  // The root object in the authored form: what is written by hand stays as it was (the
  // graph layer's short form is converted later, with the file that places it).
  Json::Value root;
  // The ids of the template's id space that id paths name: [id] for its own objects,
  // transforms and components, [instance id, id inside, ...] for what its instances hold.
  std::map<std::vector<std::int64_t>, std::int64_t> ids;
  // Where the entries under "$.root" were written.
  std::shared_ptr<const SourceMap> sources;
  // Scene objects in the root's hierarchy.
  std::size_t objects = 0;
  // The root could not be written out; why was reported where it failed.
  bool failed = false;
};

// Where expansion finds templates by name (the asset database).
class TemplateDocuments {
 public:
  virtual ~TemplateDocuments() = default;
  // The template `name`, expanded; null, with what is wrong in `problem` (a missing
  // template, a chain of variants that comes back to itself), when it cannot be had.
  virtual const ExpandedTemplate* ExpandedTemplateDocument(std::string_view name, std::string& problem) = 0;
};

struct ExpansionResult {
  std::map<std::vector<std::int64_t>, std::int64_t> ids;
  std::size_t objects = 0;
  // A template's root was an instance that could not be placed.
  bool rootFailed = false;
};

// The rotation of Euler angles in degrees (about z, then x, then y, as the engine turns) as
// a quaternion {x, y, z, w}, in double, with exact zeros kept zero, so quarter and half
// turns come out as cleanly as a quaternion written by hand.
std::array<double, 4> EulerQuaternion(double x, double y, double z);

class Expansion {
 public:
  // No file, however its instances nest, is written out to more scene objects than this.
  static constexpr std::size_t MaxObjects = 100000;

  // Writes out every instance of a scene ("objects") or template ("root") document in
  // place, and turns Euler rotations into quaternions. Every problem is reported in
  // `issues` with the file and the JSON path where it was written, and costs only its
  // own piece: a bad override is left out, an instance of a template that cannot be had
  // is left out. Records in `sources` where the written-out entries came from.
  static ExpansionResult Expand(Json::Value& document, std::string_view file, TemplateDocuments* templates,
                                std::vector<LoadIssue>& issues, SourceMap& sources);
};

}  // namespace Vorn::Engine
