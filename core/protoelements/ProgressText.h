#pragma once
// The text a bar shows for its value, shared by the bars and their text actions.

#include <string>

namespace Vorn::Core::Packages::ProtoElements {

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). Not a number
// gives 0; values beyond the range of int are cut to it.
int RoundToInt(float value);

// RoundToInt(value * multiplier) as a decimal integer, computed in 32-bit floats.
std::string ProgressText(float value, float multiplier);

}  // namespace Vorn::Core::Packages::ProtoElements
