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

class CopyError;

struct CopyRules {
  // The object a copied reference points at; without a rule, the same object.
  std::function<Object*(Object*)> reference;
  // Whether a field's numbers must be finite (a number, each component of a vector or
  // colour, each element of a list of them), as reading holds it to.
  std::function<bool(const FieldInfo&)> refusesNonFinite;
  // A value as its stored form shows it, for the messages of refusals ("found [1, null]",
  // "it keeps 1.0"); without it they leave the values out.
  std::function<std::string(const ValueType&, const void*)> shown;
  // Where each refusal goes, and the copy goes on; without it the first is thrown once
  // the rest is copied.
  std::function<void(const CopyError&)> problems;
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

// Copies the value at `from` onto the value at `to`, both of `type`. What reading would
// refuse keeps the target's value and costs only itself: each refusal goes to the rules'
// receiver, or the first is thrown as CopyError once the rest is copied. Throws
// CopyNotStored for what writing would leave out.
void CopyValue(const ValueType& type, void* to, const void* from, const CopyRules& rules);
// The same for one field, with the rules of its attributes.
void CopyField(const FieldInfo& field, void* to, const void* from, const CopyRules& rules);
// The same for every stored field of `from` onto `to`, which are of the same registered type.
void CopyStoredFields(const Instance& to, const Instance& from, const CopyRules& rules);

}  // namespace Vorn::Engine::Reflection
