/*
 * Gives the level's stages fixed 32-bit values, counted from zero.
 */
#pragma once

#include <cstdint>

namespace Vorn::LevelLogic::Models {

enum class LevelStatus : std::int32_t { Start = 0, Fail = 1, Finished = 2, Ended = 3 };

}  // namespace Vorn::LevelLogic::Models
