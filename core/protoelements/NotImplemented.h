#pragma once
// Raised by nodes whose step is declared but not built; the engine callback that ran the
// chain logs it and the chain stops there.

#include <stdexcept>
#include <string>

namespace Vorn::Core::Packages::ProtoElements {

class NotImplementedError : public std::logic_error {
 public:
  explicit NotImplementedError(const std::string& node) : std::logic_error(node + ": the action is not implemented") {}
};

}  // namespace Vorn::Core::Packages::ProtoElements
