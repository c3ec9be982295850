/*
 * Turns a material's texture slot into a GL texture name, building it on the first request and
 * answering from a map afterwards. Find takes the slot's image before its generated pattern,
 * checks an image's path and size before decoding it, uploads the pixels through Make and stores
 * the id under a prefixed key. Failures are stored too, as the shared white texture, which can
 * therefore sit under several keys while _white alone owns it. Uploads and deletes, the
 * destructor's included, need the GL context current.
 */
#include "engine/window/TextureCache.h"

#include <algorithm>
#include <cmath>

#include <stb_image.h>

#include "engine/render/Material.h"
#include "engine/runtime/Log.h"

namespace Vorn::Engine::Window {

namespace {

// Clamping first keeps the cast within a byte; 0.86 * 255 = 219.3 rounds to 219.
std::uint8_t Grey(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

TextureCache::~TextureCache() {
  Clear();
  if (_white) glDeleteTextures(1, &_white);
}

void TextureCache::Clear() {
  for (auto& [key, id] : _textures) {
    // Failed slots hold the id of _white. Deleting it here would leave White() handing out a dead
    // texture.
    if (id && id != _white) glDeleteTextures(1, &id);
  }
  _textures.clear();
}

void TextureCache::SetContentRoot(const std::filesystem::path& root) {
  // The same root again keeps everything. A new one deletes patterns as well as images, so ids
  // from earlier Find calls must not be used after it.
  if (root == _root) return;
  Clear();
  _root = root;
}

std::vector<std::uint8_t> TextureCache::PatternPixels(const std::string& pattern) {
  if (!Material::IsGeneratedTexture(pattern)) return {};
  // Greyscale and light, so a pattern shades the material's colour without changing its
  // hue: the colour stays what tells things apart.
  constexpr int n = PatternSize;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(n * n * 4));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Sampled at pixel centres, from 0.5 / 64 to 63.5 / 64, so the tile is symmetric about 0.5.
      const float u = (static_cast<float>(x) + 0.5f) / n;
      const float v = (static_cast<float>(y) + 0.5f) / n;
      float value = 1.0f;
      if (pattern == "Checker") {
        value = ((x < n / 2) != (y < n / 2)) ? 0.86f : 1.0f;
      } else if (pattern == "Stripes") {
        value = x < n / 2 ? 1.0f : 0.84f;
      } else if (pattern == "Dots") {
        const float d = std::hypot(u - 0.5f, v - 0.5f);
        // A disc of radius 0.3 with a soft edge: 1.0 at d = 0.3, 0.925 at 0.28 and 0.85 from 0.26
        // inwards.
        value = 1.0f - 0.15f * std::clamp((0.3f - d) / 0.04f, 0.0f, 1.0f);
      } else if (pattern == "Gradient") {
        value = 0.7f + 0.3f * v;
      }
      std::uint8_t* p = &out[(static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4];
      p[0] = p[1] = p[2] = Grey(value);
      p[3] = 255;
    }
  }
  return out;
}

std::filesystem::path TextureCache::ImagePath(const std::filesystem::path& root, const std::string& name,
                                              std::string& problem) {
  const std::filesystem::path folder = root / "textures";
  const std::filesystem::path relative(name);
  // has_root_name catches a drive-relative name such as "C:x", which is not absolute. A null
  // character would cut the name short once it is passed on as a C string.
  bool leaves = name.empty() || relative.is_absolute() || relative.has_root_name() ||
                name.find('\\') != std::string::npos || name.find('\0') != std::string::npos;
  for (const auto& part : relative) leaves = leaves || part == "..";
  if (leaves) {
    problem = "an image is named by a path inside the content's textures folder";
    return {};
  }
  std::filesystem::path path = folder / relative;
  if (!path.has_extension()) path += ".png";
  // A link inside the folder may still lead out of it.
  std::error_code ec;
  const auto inside = std::filesystem::weakly_canonical(folder, ec);
  const auto target = std::filesystem::weakly_canonical(path, ec);
  // Compared part by part, so a sibling folder "textures2" does not pass for "textures". The path
  // is inside only when every part of the folder was matched.
  const auto [end, rest] = std::mismatch(inside.begin(), inside.end(), target.begin(), target.end());
  if (ec || end != inside.end()) {
    problem = "the image leads out of the content's textures folder";
    return {};
  }
  return path;
}

GLuint TextureCache::Make(int width, int height, const std::uint8_t* rgba) {
  GLuint id = 0;
  glGenTextures(1, &id);
  // On the unit materials draw from, never the shadow map's (unit 0), which a texture made
  // in the middle of a frame would otherwise take the place of.
  glActiveTexture(GL_TEXTURE0 + Unit);
  glBindTexture(GL_TEXTURE_2D, id);
  // The rows are tightly packed. GL_UNPACK_ROW_LENGTH is not set here and must be 0, as TextCache
  // leaves it after its own uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The minifying filter below reads mipmaps; without them the texture would be incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glActiveTexture(GL_TEXTURE0);
  return id;
}

GLuint TextureCache::White() {
  if (!_white) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    _white = Make(1, 1, white);
  }
  return _white;
}

GLuint TextureCache::Find(const MaterialTexture& slot, const std::string& owner) {
  const bool image = !slot.texture.empty();
  if (!image && slot.generated.empty()) return 0;
  // The prefix keeps an image and a pattern of the same name apart.
  const std::string key = image ? "image:" + slot.texture : "pattern:" + slot.generated;
  if (auto it = _textures.find(key); it != _textures.end()) return it->second;

  GLuint id = 0;
  if (!image) {
    const auto pixels = PatternPixels(slot.generated);
    id = pixels.empty() ? White() : Make(PatternSize, PatternSize, pixels.data());
  } else {
    std::string problem;
    const std::filesystem::path path = ImagePath(_root, slot.texture, problem);
    int width = 0, height = 0, channels = 0;
    // Only the header is read here, so an oversized image is refused before memory is spent on its
    // pixels.
    if (problem.empty() && !stbi_info(path.c_str(), &width, &height, &channels)) {
      problem = std::filesystem::exists(path) ? std::string("not an image stb can read (") + stbi_failure_reason() + ")"
                                              : "no file " + path.string();
    }
    if (problem.empty() && (width > MaxImageSize || height > MaxImageSize)) {
      problem = std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
                std::to_string(MaxImageSize) + " a side";
    }
    stbi_uc* pixels = nullptr;
    if (problem.empty()) {
      // Rows from the bottom up, as texture coordinates count.
      stbi_set_flip_vertically_on_load(1);
      // Four channels are asked for whatever the file holds, to match the RGBA upload; `channels`
      // receives the file's own count.
      pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
      if (!pixels) problem = std::string("not an image stb can read (") + stbi_failure_reason() + ")";
    }
    if (pixels) {
      id = Make(width, height, pixels);
      stbi_image_free(pixels);
    } else {
      Log::Warning("Texture '" + slot.texture + "' of material '" + owner + "' is not drawn: " + problem +
                   "; the slot draws white");
      id = White();
    }
  }
  // Stored on failure as well, so the warning is not repeated and the file not read again until
  // the root changes.
  _textures.emplace(key, id);
  return id;
}

}  // namespace Vorn::Engine::Window
