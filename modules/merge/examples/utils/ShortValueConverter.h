#pragma once
// Shortens large amounts for the board's read-outs: up to 999 as written, then one rounded
// decimal with K, M or B ("1.5K", "2M", "2.1B"). The decimal separator is always '.', so a
// read-out looks the same on every device.

#include <cstdint>
#include <string>

namespace Vorn::DragMergeMatch::Examples::Utils {

class ShortValueConverter {
 public:
  static std::string Convert(std::int32_t value);
};

}  // namespace Vorn::DragMergeMatch::Examples::Utils
