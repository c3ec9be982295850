#pragma once
// A material: the look a renderer draws a mesh with. A data asset ("<Name>.asset.json")
// holding a shader name and properties by name: colours, floats and texture slots. The
// behaviour layer reads and writes properties by name (tweens, effects); the window front
// end keys its GPU state on Version(), which moves on every change.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"

namespace Vorn::Engine {

struct MaterialColor {
  std::string name;
  Color value{1, 1, 1, 1};
  static void Reflect(Reflection::TypeBuilder<MaterialColor>& t);
};

struct MaterialFloat {
  std::string name;
  float value = 0;
  static void Reflect(Reflection::TypeBuilder<MaterialFloat>& t);
};

// A texture slot holds either the name of an image the front end loads (`texture`) or one
// of the patterns it generates itself (`generated`, see GeneratedTextureNames), tiled
// `scale` times across the mesh's texture coordinates and shifted by `offset`.
struct MaterialTexture {
  std::string name;
  std::string texture;
  std::string generated;
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};
  static void Reflect(Reflection::TypeBuilder<MaterialTexture>& t);
};

class Material : public Object {
 public:
  static constexpr const char* ColorName = "_Color";
  static constexpr const char* EmissionColorName = "_EmissionColor";
  static constexpr const char* BaseTextureName = "_BaseTexture";
  // The shaders the front end knows; anything else is refused at load.
  static constexpr std::string_view ShaderNames[] = {"Lit", "Unlit", "Transparent"};
  // The patterns a texture slot may ask the front end to generate.
  static constexpr std::string_view GeneratedTextureNames[] = {"White", "Checker", "Stripes", "Dots", "Gradient"};

  Material() = default;
  explicit Material(std::string name) : Object(std::move(name)) {}

  // The same id for the same name, process-wide, from the first call on; ids start at 0.
  static int PropertyToID(std::string_view name);
  // The name of an id PropertyToID gave; empty for any other number.
  static std::string PropertyName(int id);

  std::string shader = "Lit";

  // An unset colour reads as transparent black, an unset float as 0.
  Color GetColor(std::string_view name) const;
  Color GetColor(int id) const { return GetColor(PropertyName(id)); }
  bool HasColor(std::string_view name) const { return FindColor(name) != nullptr; }
  void SetColor(std::string_view name, const Color& value);
  void SetColor(int id, const Color& value) { SetColor(PropertyName(id), value); }

  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const { return GetFloat(PropertyName(id)); }
  bool HasFloat(std::string_view name) const { return FindFloat(name) != nullptr; }
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value) { SetFloat(PropertyName(id), value); }

  // The slot of that name, or null.
  const MaterialTexture* GetTexture(std::string_view name) const;
  bool HasTexture(std::string_view name) const { return GetTexture(name) != nullptr; }
  // Sets the slot to an image by name (empty clears the slot's image); keeps its tiling.
  void SetTexture(std::string_view name, std::string texture);
  // Sets the slot to a generated pattern; false (and nothing changes) for an unknown one.
  bool SetGeneratedTexture(std::string_view name, std::string_view pattern);

  // The main colour; white when unset, so an empty material draws its mesh as it is.
  Color color() const { return HasColor(ColorName) ? GetColor(ColorName) : Color{1, 1, 1, 1}; }
  void SetMainColor(const Color& value) { SetColor(ColorName, value); }

  const std::vector<MaterialColor>& Colors() const { return _colors; }
  const std::vector<MaterialFloat>& Floats() const { return _floats; }
  const std::vector<MaterialTexture>& Textures() const { return _textures; }

  // Moves on every change of a property or of the shader.
  std::uint64_t Version() const;

  // A new material with this one's shader and properties, named `name`.
  std::unique_ptr<Material> Clone(std::string name) const;
  // Takes the shader and every property of `other`, dropping its own.
  void CopyPropertiesFrom(const Material& other);

  static bool IsShader(std::string_view name);
  static bool IsGeneratedTexture(std::string_view name);

  void CheckSettings(std::vector<Reflection::SettingProblem>& problems);
  static void Reflect(Reflection::TypeBuilder<Material>& t);

 private:
  const MaterialColor* FindColor(std::string_view name) const;
  const MaterialFloat* FindFloat(std::string_view name) const;
  MaterialTexture& Slot(std::string_view name);
  void Touch() { ++_version; }

  std::vector<MaterialColor> _colors;
  std::vector<MaterialFloat> _floats;
  std::vector<MaterialTexture> _textures;
  mutable std::uint64_t _version = 1;
  // The shader as Version() last saw it: the field is public, so a change shows here.
  mutable std::string _seenShader = "Lit";
};

}  // namespace Vorn::Engine
