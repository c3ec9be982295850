#pragma once
// Errors shared by the engine and the layers above it.

#include <stdexcept>
#include <string>

namespace Vorn::Engine {

// A scene object was created with a required setting or dependency missing. The message
// names what is missing; the engine logs it and the object stays.
class ConfigurationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Vorn::Engine
