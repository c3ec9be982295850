#pragma once
// A reference field of an action that wiring fills with a node or an engine component of
// the same entity. Declaring the field with this type is what marks it for injection, and
// using it while empty raises the configuration error "<field name> is not set".

#include <string>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Object.h"

namespace Vorn::Core::Base {

template <class T>
class Injected : public Engine::Ref<T> {
 public:
  using ReflectedAs = Engine::Ref<T>;
  using Engine::Ref<T>::Ref;

  Injected& operator=(T* object) {
    this->Reset(object);
    return *this;
  }

  // The injected object; throws Engine::ConfigurationError when the field is empty.
  T& operator*() const { return Required(); }
  T* operator->() const { return &Required(); }
  T& Required() const {
    if (T* object = this->Get()) return *object;
    throw Engine::ConfigurationError((_name ? *_name : std::string("an injected reference")) + " is not set");
  }

  // Wiring names the field before it fills it, so the error can say which one is empty.
  void SetFieldName(const std::string* name) { _name = name; }

 private:
  const std::string* _name = nullptr;
};

}  // namespace Vorn::Core::Base
