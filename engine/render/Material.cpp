/*
 * Stores material properties as small lists searched by name, and turns names into process-wide
 * integer ids. Setters change the first entry of a name or append one, then call Touch so that
 * Version() moves and cached drawing state can be renewed. The shader field is public, so
 * Version() itself compares it with the value it last saw. CheckSettings repairs the data: it
 * drops entries that lookups could not reach and settles bad shader or texture values.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <unordered_map>

#include "engine/json/Json.h"

namespace Vorn::Engine {

namespace {

// The index of a name in `names` is its id in `ids`, so names are only ever appended, and both
// members change together under `lock`.
struct PropertyIds {
  std::mutex lock;
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};

PropertyIds& Ids() {
  static PropertyIds ids;
  return ids;
}

// For ShaderNames this gives "Lit, Unlit or Transparent".
template <std::size_t N>
std::string OneOf(const std::string_view (&names)[N]) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i) {
    if (i) out += i + 1 == N ? " or " : ", ";
    out += names[i];
  }
  return out;
}

// Returns the first match, as the const lookups do, so setters and getters agree on the entry.
template <class Entry>
auto FindIn(std::vector<Entry>& entries, std::string_view name) {
  return std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
}

// Drops entries that can never be reached: unnamed ones, and later ones of a name already
// seen (lookups find the first).
template <class Entry>
void CheckNames(std::vector<Entry>& entries, const char* field, std::vector<Reflection::SettingProblem>& problems) {
  std::set<std::string, std::less<>> seen;
  std::vector<Entry> kept;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Paths use the position before any entry is dropped: the names "A", "" and "A" report entries
    // 1 and 2 and keep entry 0.
    const std::string path = std::string(field) + "[" + std::to_string(i) + "].name";
    if (entries[i].name.empty()) {
      problems.push_back({path, "a property needs a name; the entry is dropped"});
    } else if (!seen.insert(entries[i].name).second) {
      problems.push_back({path, "'" + entries[i].name + "' is set twice; the first entry is used"});
    } else {
      kept.push_back(std::move(entries[i]));
    }
  }
  entries = std::move(kept);
}

}  // namespace

int Material::PropertyToID(std::string_view name) {
  PropertyIds& p = Ids();
  std::lock_guard guard(p.lock);
  // The next id is the current number of names: the first name gets 0, the second 1, and asking
  // for the first again gives 0 and adds nothing.
  auto [it, added] = p.ids.try_emplace(std::string(name), static_cast<int>(p.names.size()));
  if (added) p.names.emplace_back(name);
  return it->second;
}

std::string Material::PropertyName(int id) {
  PropertyIds& p = Ids();
  std::lock_guard guard(p.lock);
  if (id < 0 || static_cast<std::size_t>(id) >= p.names.size()) return {};
  // Returned as a copy, because another thread may add a name and reallocate the vector once the
  // lock is released.
  return p.names[static_cast<std::size_t>(id)];
}

bool Material::IsShader(std::string_view name) {
  return std::find(std::begin(ShaderNames), std::end(ShaderNames), name) != std::end(ShaderNames);
}

bool Material::IsGeneratedTexture(std::string_view name) {
  return std::find(std::begin(GeneratedTextureNames), std::end(GeneratedTextureNames), name) !=
         std::end(GeneratedTextureNames);
}

const MaterialColor* Material::FindColor(std::string_view name) const {
  for (const MaterialColor& c : _colors) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

const MaterialFloat* Material::FindFloat(std::string_view name) const {
  for (const MaterialFloat& f : _floats) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

Color Material::GetColor(std::string_view name) const {
  const MaterialColor* c = FindColor(name);
  return c ? c->value : Color{0, 0, 0, 0};
}

void Material::SetColor(std::string_view name, const Color& value) {
  if (name.empty()) return;
  if (auto it = FindIn(_colors, name); it != _colors.end()) {
    // Writing the same value leaves the version alone, so repeated writes do not make cached state
    // look stale.
    if (it->value == value) return;
    it->value = value;
  } else {
    _colors.push_back({std::string(name), value});
  }
  Touch();
}

float Material::GetFloat(std::string_view name) const {
  const MaterialFloat* f = FindFloat(name);
  return f ? f->value : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
  if (name.empty()) return;
  if (auto it = FindIn(_floats, name); it != _floats.end()) {
    // A NaN never equals itself, so writing one always counts as a change.
    if (it->value == value) return;
    it->value = value;
  } else {
    _floats.push_back({std::string(name), value});
  }
  Touch();
}

const MaterialTexture* Material::GetTexture(std::string_view name) const {
  for (const MaterialTexture& t : _textures) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

// Leaves the Touch to its callers. The reference holds only until another slot is added, which may
// reallocate the list.
MaterialTexture& Material::Slot(std::string_view name) {
  if (auto it = FindIn(_textures, name); it != _textures.end()) return *it;
  MaterialTexture& slot = _textures.emplace_back();
  slot.name = std::string(name);
  return slot;
}

void Material::SetTexture(std::string_view name, std::string texture) {
  if (name.empty()) return;
  MaterialTexture& slot = Slot(name);
  slot.texture = std::move(texture);
  // A slot is meant to hold an image or a pattern, not both, so setting one clears the other.
  slot.generated.clear();
  Touch();
}

bool Material::SetGeneratedTexture(std::string_view name, std::string_view pattern) {
  // Checked before Slot() is called, which would otherwise create an empty slot for a refused
  // pattern.
  if (name.empty() || !IsGeneratedTexture(pattern)) return false;
  MaterialTexture& slot = Slot(name);
  slot.generated = std::string(pattern);
  slot.texture.clear();
  Touch();
  return true;
}

// A shader change is counted when this is called, not when the field is written, hence the mutable
// members.
std::uint64_t Material::Version() const {
  if (shader != _seenShader) {
    _seenShader = shader;
    ++_version;
  }
  return _version;
}

std::unique_ptr<Material> Material::Clone(std::string name) const {
  // The copy counts versions from its own start: cloning a Lit material gives version 2 whatever
  // the source had, so a version identifies a state only together with its material.
  auto copy = std::make_unique<Material>(std::move(name));
  copy->CopyPropertiesFrom(*this);
  return copy;
}

void Material::CopyPropertiesFrom(const Material& other) {
  if (&other == this) return;
  shader = other.shader;
  _colors = other._colors;
  _floats = other._floats;
  _textures = other._textures;
  Touch();
}

void Material::CheckSettings(std::vector<Reflection::SettingProblem>& problems) {
  if (!IsShader(shader)) {
    problems.push_back({"shader", "unknown shader '" + shader + "'; expected " + OneOf(ShaderNames) + "; Lit is used"});
    shader = "Lit";
  }
  CheckNames(_colors, "_colors", problems);
  CheckNames(_floats, "_floats", problems);
  CheckNames(_textures, "_textures", problems);
  // Runs after the name checks, so it sees only the slots that were kept. An unknown pattern is
  // cleared first, so a slot reports at most one of the two problems.
  for (std::size_t i = 0; i < _textures.size(); ++i) {
    MaterialTexture& slot = _textures[i];
    const std::string path = "_textures[" + std::to_string(i) + "]";
    if (!slot.generated.empty() && !IsGeneratedTexture(slot.generated)) {
      problems.push_back({path + ".generated", "unknown generated texture '" + slot.generated + "'; expected " +
                                                   OneOf(GeneratedTextureNames) + "; the slot is left empty"});
      slot.generated.clear();
    }
    if (!slot.generated.empty() && !slot.texture.empty()) {
      problems.push_back({path + ".generated", "the slot names both an image ('" + slot.texture +
                                                   "') and a generated texture; the image is used"});
      slot.generated.clear();
    }
  }
  // Runs even when nothing was repaired, since the fields may have been filled without the
  // setters.
  Touch();
}

void MaterialColor::Reflect(Reflection::TypeBuilder<MaterialColor>& t) {
  t.Field("name", &MaterialColor::name);
  t.Field("value", &MaterialColor::value);
}

void MaterialFloat::Reflect(Reflection::TypeBuilder<MaterialFloat>& t) {
  t.Field("name", &MaterialFloat::name);
  // The finite rule sits on the reflected field only; SetFloat stores NaN or infinity as given.
  t.Field("value", &MaterialFloat::value).With(Json::Finite());
}

void MaterialTexture::Reflect(Reflection::TypeBuilder<MaterialTexture>& t) {
  t.Field("name", &MaterialTexture::name);
  t.Field("texture", &MaterialTexture::texture);
  t.Field("generated", &MaterialTexture::generated);
  t.Field("scale", &MaterialTexture::scale);
  t.Field("offset", &MaterialTexture::offset);
}

void Material::Reflect(Reflection::TypeBuilder<Material>& t) {
  t.Base<Object>().With(Reflection::SettingsCheck::Of<&Material::CheckSettings>());
  t.Field("shader", &Material::shader);
  t.Field("_colors", &Material::_colors).Private().Stored();
  t.Field("_floats", &Material::_floats).Private().Stored();
  t.Field("_textures", &Material::_textures).Private().Stored();
  t.InternalFrom(&Material::_version);
}

}  // namespace Vorn::Engine
