#pragma once
// What a repository loads and saves: a model asset or a list asset. The repository
// component and its actions see assets only through this interface.

#include <any>
#include <stdexcept>
#include <string>

namespace Vorn::Engine {
class Object;
}

namespace Vorn::Core::Packages::ScriptableORM {

// An asset reference of the wrong kind: empty, not a model or list asset, or an asset of
// another kind or record type than the operation needs.
class InvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IScriptableRepository {
 public:
  virtual ~IScriptableRepository() = default;

  // Replaces the held data with the stored text; false when refused or nothing is stored.
  virtual bool Load() = 0;
  // Writes the held data to the preference store; false when refused.
  virtual bool Save() = 0;
  virtual bool IsStorable() const = 0;
  // A copy of the held data: std::shared_ptr<T> for a model asset of T,
  // std::shared_ptr<ModelList<T>> for a list asset of T.
  virtual std::any Clone() const = 0;
  // Takes the data of `dataToFill`, an asset of the same kind and record type; raises
  // InvalidCastError otherwise.
  virtual void Fill(IScriptableRepository& dataToFill) = 0;
};

// "'Name' (Full.Type.Name)" for error messages; "an empty reference" for null.
std::string DescribeAsset(const Engine::Object* asset);
std::string DescribeAsset(const IScriptableRepository* asset);

}  // namespace Vorn::Core::Packages::ScriptableORM
