#pragma once
// The GPU textures of the materials' texture slots: images read through stb from the
// content folder's `textures/` and the patterns the render model names, made in code. Each
// is made once and kept while the front end lives. An image that cannot be had (missing,
// unreadable, too large, or a name that leads out of the textures folder) is said once in
// the log and draws as plain white, so the material's colour still shows.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/window/Gl.h"

namespace Vorn::Engine {
struct MaterialTexture;
}

namespace Vorn::Engine::Window {

class TextureCache {
 public:
  // Images larger than this a side are refused; a phone's texture limit is about here.
  static constexpr int MaxImageSize = 4096;
  // The side of a generated pattern's tile.
  static constexpr int PatternSize = 64;
  // The texture unit materials' textures are bound to; unit 0 holds the shadow map.
  static constexpr int Unit = 1;

  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Where image names are looked up: `root`/textures. Changing it drops the images read.
  void SetContentRoot(const std::filesystem::path& root);

  // The texture of a slot, or 0 when the slot names nothing to draw (an empty slot).
  // `owner` names the material in the log line of an image that cannot be had.
  GLuint Find(const MaterialTexture& slot, const std::string& owner);

  // The pattern's pixels (greyscale RGBA, PatternSize square, one tile), or empty for a
  // name that is no pattern.
  static std::vector<std::uint8_t> PatternPixels(const std::string& pattern);
  // Where an image name leads below `root`/textures ("Bark" and "Bark.png" both name
  // textures/Bark.png), or empty with `problem` set when the name leaves that folder.
  static std::filesystem::path ImagePath(const std::filesystem::path& root, const std::string& name,
                                         std::string& problem);

  std::size_t Count() const { return _textures.size(); }

 private:
  GLuint Make(int width, int height, const std::uint8_t* rgba);
  GLuint White();
  void Clear();

  std::filesystem::path _root;
  std::unordered_map<std::string, GLuint> _textures;
  GLuint _white = 0;
};

}  // namespace Vorn::Engine::Window
