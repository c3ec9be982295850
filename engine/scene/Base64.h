#pragma once
// Base64 text (standard alphabet, padded) of bytes, for byte strings kept inside JSON.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Engine::Base64 {

std::string Encode(const std::vector<std::uint8_t>& bytes);
std::string Encode(std::string_view bytes);
// Null for text that is not padded standard Base64.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace Vorn::Engine::Base64
