#include <algorithm>

#include <stb_image_write.h>

#include "engine/window/Frontend.h"

namespace Vorn::Engine::Window {

bool WritePng(const Image& image, const std::filesystem::path& file, std::string& problem) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    problem = "no image to write";
    return false;
  }
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  // The screen counts rows from the bottom; the file starts at the top.
  std::vector<std::uint8_t> flipped(image.rgba.size());
  for (int y = 0; y < image.height; ++y) {
    const std::size_t from = static_cast<std::size_t>(image.height - 1 - y) * row;
    std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(from), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
  }
  // The back buffer's alpha is whatever blending left there; a screenshot is opaque.
  for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (!stbi_write_png(file.c_str(), image.width, image.height, 4, flipped.data(), static_cast<int>(row))) {
    problem = "cannot write '" + file.string() + "'";
    return false;
  }
  return true;
}

}  // namespace Vorn::Engine::Window
