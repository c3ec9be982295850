#include "engine/window/TextCache.h"

#include <algorithm>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace Vorn::Engine::Window {

namespace {

// Frames a text may go undrawn before its texture goes (five seconds at 60 frames).
constexpr std::uint64_t KeepFrames = 300;

int ClampSize(int pixelSize) {
  return std::clamp(pixelSize, 4, 512);
}

}  // namespace

std::unique_ptr<TextCache> TextCache::Open(const std::filesystem::path& fontFile, std::string& problem) {
  // Starts and stops of the font library are counted: each cache holds one start, so a
  // second front end keeps the library alive when the first closes.
  if (TTF_Init() != 0) {
    problem = std::string("SDL2_ttf does not start: ") + TTF_GetError();
    return nullptr;
  }
  std::unique_ptr<TextCache> cache(new TextCache());
  cache->_fontFile = fontFile;
  // Opening one size now finds a missing or broken file before the first label needs it.
  if (!cache->Font(32)) {
    problem = "font file '" + fontFile.string() + "' does not open: " + TTF_GetError();
    return nullptr;
  }
  return cache;
}

TextCache::~TextCache() {
  for (auto& [key, entry] : _textures) glDeleteTextures(1, &entry.texture.id);
  for (auto& [size, font] : _fonts) {
    if (font) TTF_CloseFont(font);
  }
  TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize) {
  pixelSize = ClampSize(pixelSize);
  auto it = _fonts.find(pixelSize);
  if (it != _fonts.end()) return it->second;
  // SDL2_ttf's sizes are points at 72 dots an inch, so one point is one pixel.
  TTF_Font* font = TTF_OpenFont(_fontFile.c_str(), pixelSize);
  _fonts[pixelSize] = font;
  return font;
}

int TextCache::LineHeight(int pixelSize) {
  TTF_Font* font = Font(pixelSize);
  return font ? TTF_FontHeight(font) : ClampSize(pixelSize);
}

std::pair<int, int> TextCache::Measure(const std::string& text, int pixelSize) {
  TTF_Font* font = Font(pixelSize);
  int w = 0;
  int h = 0;
  if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return {0, LineHeight(pixelSize)};
  return {w, h};
}

const TextCache::Texture* TextCache::Get(const std::string& text, int pixelSize) {
  if (text.empty()) return nullptr;
  pixelSize = ClampSize(pixelSize);
  const auto key = std::make_pair(text, pixelSize);
  auto it = _textures.find(key);
  if (it != _textures.end()) {
    it->second.lastUsed = _frame;
    return &it->second.texture;
  }
  TTF_Font* font = Font(pixelSize);
  if (!font) return nullptr;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return nullptr;
  // Bytes in R, G, B, A order whatever the machine's byte order, as GL_RGBA reads them.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return nullptr;
  Texture texture;
  texture.width = rgba->w;
  texture.height = rgba->h;
  glGenTextures(1, &texture.id);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SDL_FreeSurface(rgba);
  auto& entry = _textures[key];
  entry.texture = texture;
  entry.lastUsed = _frame;
  return &entry.texture;
}

void TextCache::EndFrame() {
  ++_frame;
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (_frame - it->second.lastUsed > KeepFrames) {
      glDeleteTextures(1, &it->second.texture.id);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace Vorn::Engine::Window
