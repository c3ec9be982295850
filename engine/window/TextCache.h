#pragma once
// Text as textures: each label's text at each pixel size is rendered once through
// SDL2_ttf (white, so the shader tints it with the label's colour) and kept while it is
// drawn; a text not drawn for a few seconds is dropped, so a counting read-out does not
// pile up textures.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/window/Gl.h"

typedef struct _TTF_Font TTF_Font;

namespace Vorn::Engine::Window {

class TextCache {
 public:
  // Null with `problem` when SDL2_ttf cannot start or the font file does not open.
  static std::unique_ptr<TextCache> Open(const std::filesystem::path& fontFile, std::string& problem);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
  };
  // The text at that pixel size; null for empty text (or text the font cannot render).
  const Texture* Get(const std::string& text, int pixelSize);
  // Width and height of the text at that size without rendering it.
  std::pair<int, int> Measure(const std::string& text, int pixelSize);
  int LineHeight(int pixelSize);
  // Ages the cache by a frame and drops what went unused too long.
  void EndFrame();
  std::size_t Size() const { return _textures.size(); }

 private:
  TextCache() = default;
  TTF_Font* Font(int pixelSize);

  std::filesystem::path _fontFile;
  std::map<int, TTF_Font*> _fonts;
  struct Entry {
    Texture texture;
    std::uint64_t lastUsed = 0;
  };
  std::map<std::pair<std::string, int>, Entry> _textures;
  std::uint64_t _frame = 0;
};

}  // namespace Vorn::Engine::Window
