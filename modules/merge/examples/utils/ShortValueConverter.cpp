#include "modules/merge/examples/utils/ShortValueConverter.h"

namespace Vorn::DragMergeMatch::Examples::Utils {

std::string ShortValueConverter::Convert(std::int32_t value) {
  if (value <= 999) return std::to_string(value);
  std::int64_t divisor = 1000;
  const char* suffix = "K";
  if (value >= 1'000'000'000) {
    divisor = 1'000'000'000;
    suffix = "B";
  } else if (value >= 1'000'000) {
    divisor = 1'000'000;
    suffix = "M";
  }
  // Tenths rounded half up in integers: the same digits on every platform, and 999 999
  // stays "1000K" rather than carrying into the next suffix.
  const std::int64_t tenths = (static_cast<std::int64_t>(value) * 10 + divisor / 2) / divisor;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + suffix;
}

}  // namespace Vorn::DragMergeMatch::Examples::Utils
