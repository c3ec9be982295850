#pragma once
// Low-poly meshes made in code, so content can name shapes instead of shipping geometry:
// spheres, eggs, cylinders, the board's rounded slot tile, a ground plane and a creature
// body that grows features with its level. Every mesh is flat shaded (each triangle has
// its own three vertices carrying the face normal) and wound counter-clockwise seen from
// outside; all but the ground are closed. GeneratedMesh is the data asset that builds one
// from its settings when it is loaded.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection/SettingsCheck.h"
#include "engine/render/Mesh.h"

namespace Vorn::Engine {

namespace Shapes {

// A sphere of `radius` from an icosahedron split `subdivisions` times (0 to 4).
std::unique_ptr<Mesh> Icosphere(float radius, int subdivisions = 1, std::string name = "Icosphere");
// An egg `height` tall centred on the origin, its narrow end up.
std::unique_ptr<Mesh> Egg(float height, std::string name = "Egg");
// An upright cylinder centred on the origin, with `segments` sides (at least 3).
std::unique_ptr<Mesh> Cylinder(float radius, float height, int segments = 12, std::string name = "Cylinder");
// A square tile `width` wide and `thickness` thick with rounded corners, its top face at
// y = 0: a board slot.
std::unique_ptr<Mesh> SlotTile(float width, float thickness, float cornerRadius, std::string name = "SlotTile");
// A square plane `size` wide on the xz plane facing +y, split into `cells` by `cells` squares.
std::unique_ptr<Mesh> Ground(float size, int cells = 8, std::string name = "Ground");

// What a creature of a level grows. Features come by tiers of levels and grow within them,
// so two levels never look alike and higher ones carry more.
struct CreatureFeatures {
  int feet = 0;
  int ears = 0;
  int tails = 0;
  int horns = 0;
  int spikes = 0;  // along the back
  int wings = 0;
  int crest = 0;    // small spikes in a ring on the head
  float scale = 1;  // of the whole body, rising with level
  int Count() const { return feet + ears + tails + horns + spikes + wings + crest; }
};
CreatureFeatures FeaturesOf(int level);

// A creature body of `level` (1 upwards), about `size` tall at level 1, facing +z.
std::unique_ptr<Mesh> Creature(int level, float size = 1, std::string name = "Creature");

// The level's victims and greenery, standing on y = 0 and facing +z, about `size` tall.
// Shapes of several materials come as sub-meshes, in the order given: fur or feathers or
// shell first, then the details (eyes, beak, legs), and for plants the greens first. A
// `variant` number changes a plant's lumps and blades, the same number the same plant.
std::unique_ptr<Mesh> Critter(float size = 1, std::string name = "Critter");  // fur; eyes and nose
std::unique_ptr<Mesh> Bird(float size = 1, std::string name = "Bird");        // feathers; beak, eyes, legs
std::unique_ptr<Mesh> Beetle(float size = 1, std::string name = "Beetle");    // shell; head, legs, feelers
std::unique_ptr<Mesh> Bush(float size = 1, int variant = 0, std::string name = "Bush");
std::unique_ptr<Mesh> GrassTuft(float size = 1, int variant = 0, std::string name = "GrassTuft");
std::unique_ptr<Mesh> Flower(float size = 1, int variant = 0, std::string name = "Flower");  // stem; petals; heart
std::unique_ptr<Mesh> Tree(float size = 1, int variant = 0, std::string name = "Tree");      // trunk; crown
// Food pieces, about `size` across.
std::unique_ptr<Mesh> Berry(float size = 1, std::string name = "Berry");        // berries; stalk
std::unique_ptr<Mesh> Mushroom(float size = 1, std::string name = "Mushroom");  // stem; cap
std::unique_ptr<Mesh> Apple(float size = 1, std::string name = "Apple");        // fruit; stalk and leaf
// A chunk's ground: a square `size` wide centred on the origin, `cells` by `cells` squares,
// rolling gently up and down by about `relief` (0 is flat). The rolls repeat once a tile,
// so tiles laid side by side meet without a step; texture coordinates run 0 to 1 across.
std::unique_ptr<Mesh> ChunkGround(float size = 50, int cells = 25, float relief = 0.6f,
                                  std::string name = "ChunkGround");
// The ground's height at (x, z), the same on every tile.
float ChunkGroundHeight(float x, float z, float size = 50, float relief = 0.6f);

}  // namespace Shapes

// A mesh asset whose geometry comes from a generator: `shape` names it, `level` (for
// creatures), `size`, `variant` (plants) and `relief` (the chunk ground) shape it, and
// `part` keeps one material's sub-mesh alone. Loading builds the geometry once the settings are read
// (any vertices written in the file are replaced); an unknown shape is reported with the
// file and path and leaves the mesh empty.
class GeneratedMesh : public Mesh {
 public:
  static constexpr std::string_view ShapeNames[] = {
      "icosphere", "egg",  "cylinder",  "slotTile", "ground", "creature", "box",      "critter", "bird",
      "beetle",    "bush", "grassTuft", "flower",   "tree",   "berry",    "mushroom", "apple",   "chunkGround"};

  GeneratedMesh() = default;
  explicit GeneratedMesh(std::string name) : Mesh(std::move(name)) {}

  std::string shape = "icosphere";
  int level = 1;
  float size = 1.0f;
  // The plants' variation: the same number, the same plant.
  int variant = 0;
  // One material's sub-mesh of the shape alone (0 the first), or -1 for the whole shape.
  int part = -1;
  // How far the chunk ground rolls up and down.
  float relief = 0.6f;

  static bool IsShape(std::string_view name);
  // Replaces the geometry with the generated one; false (and an empty mesh) for an
  // unknown shape.
  bool Build();

  void CheckSettings(std::vector<Reflection::SettingProblem>& problems);
  static void Reflect(Reflection::TypeBuilder<GeneratedMesh>& t);
};

}  // namespace Vorn::Engine
