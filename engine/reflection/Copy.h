#pragma once
// Copies of reflected values, field by field through the registry, with the result that
// writing the source's stored form and reading it into the target would give, but without
// making any text: stored fields are copied as values (a record's fields, a list's
// elements, the object a reference points at as the rules decide) and everything not
// stored keeps the target's own value. Where the stored form loses something, so does the
// copy: a number that is not finite becomes NaN, or is refused where reading refuses it;
// an empty optional text becomes the empty text; a record held through a pointer keeps
// only its declared type's fields.

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/reflection/Registry.h"

namespace Vorn::Engine::Reflection {

// On a stored field that stored forms derive from live state just before every store (an
// entity's stored actions): a copy leaves it alone, since it takes the live state through
// the copied object's own hook instead.
struct RewrittenBeforeStore final : Attribute {};
std::shared_ptr<const Attribute> RewrittenBeforeStoreMark();

struct CopyRules {
  // The object a copied reference points at; without a rule, the same object.
  std::function<Object*(Object*)> reference;
  // Whether a field refuses a number that is not finite, as reading refuses it.
  std::function<bool(const FieldInfo&)> refusesNonFinite;
  // Nesting beyond this is not copied, as writing does not write it.
  std::size_t maxDepth = 64;
};

// What reading the stored form would have refused: the target keeps what it held there.
// `Path()` is below the value copied ("speed", "points[2].x").
class CopyError : public std::runtime_error {
 public:
  CopyError(const std::string& message, std::string path)
      : std::runtime_error(path.empty() ? message : path + ": " + message), _message(message), _path(std::move(path)) {}
  const std::string& Message() const { return _message; }
  const std::string& Path() const { return _path; }
  // The same error one level further out.
  CopyError Within(const std::string& segment) const;

 private:
  std::string _message;
  std::string _path;
};

// What writing the stored form would not have written (nesting too deep): the target keeps
// its own value.
class CopyNotStored : public CopyError {
 public:
  using CopyError::CopyError;
};

// Copies the value at `from` onto the value at `to`, both of `type`. Throws CopyError
// for what reading would refuse (the first such problem, once the rest is copied where
// reading goes on) and CopyNotStored for what writing would leave out.
void CopyValue(const ValueType& type, void* to, const void* from, const CopyRules& rules);
// The same for one field, with the rules of its attributes.
void CopyField(const FieldInfo& field, void* to, const void* from, const CopyRules& rules);
// Copies every stored field of `from` onto `to`, which are of the same registered type;
// stops at the first problem, as reading a record does.
void CopyStoredFields(const Instance& to, const Instance& from, const CopyRules& rules);

}  // namespace Vorn::Engine::Reflection
