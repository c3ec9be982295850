#pragma once
// clang 14 with libstdc++ 12 has no std::source_location (the library needs a builtin
// that arrives in clang 15). The fuzz build force-includes this there, so code that
// names its caller still compiles; clang 14 has the older builtins it is made of.

#include <version>

#if defined(__clang__) && !__has_builtin(__builtin_source_location) && !defined(__cpp_lib_source_location)
#include <cstdint>
namespace std {
struct source_location {
  static constexpr source_location current(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                                           std::uint_least32_t line = __builtin_LINE(),
                                           std::uint_least32_t column = __builtin_COLUMN()) noexcept {
    source_location location;
    location._file = file;
    location._function = function;
    location._line = line;
    location._column = column;
    return location;
  }
  constexpr const char* file_name() const noexcept { return _file; }
  constexpr const char* function_name() const noexcept { return _function; }
  constexpr std::uint_least32_t line() const noexcept { return _line; }
  constexpr std::uint_least32_t column() const noexcept { return _column; }

 private:
  const char* _file = "";
  const char* _function = "";
  std::uint_least32_t _line = 0;
  std::uint_least32_t _column = 0;
};
}  // namespace std
#endif
