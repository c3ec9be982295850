/*
 * Gives records their GUID and change notices: SetField calls OnPropertyChanged, with
 * PropertyNameOf supplying the name when the setter passed none. Reflect marks which fields Clone
 * and storage carry.
 */
#include "core/orm/Model.h"

#include <cctype>

#include "engine/runtime/Guid.h"

namespace Vorn::Core::Packages::ScriptableORM {

namespace Detail {

std::string PropertyNameOf(std::string_view signature) {
  // Without a parenthesis find gives npos and the whole text is kept, so a bare "SetHp" works too.
  std::string_view name = signature.substr(0, signature.find('('));
  if (const auto colon = name.rfind("::"); colon != std::string_view::npos) name.remove_prefix(colon + 2);
  if (const auto space = name.rfind(' '); space != std::string_view::npos) name.remove_prefix(space + 1);
  // The capital after "Set" is required: "SetHp" becomes "Hp", while "Settle" and "Set" stay
  // whole.
  if (name.size() > 3 && name.substr(0, 3) == "Set" && std::isupper(static_cast<unsigned char>(name[3]))) {
    name.remove_prefix(3);
  }
  return std::string(name);
}

}  // namespace Detail

Model::Model() : _guid(Engine::Guid::NewText()) {}

Model::~Model() = default;

void Model::RegenerateGuid() {
  // The constructor always assigns a GUID, but stored or authored JSON can overwrite it with an
  // empty one.
  if (_guid.empty()) _guid = Engine::Guid::NewText();
}

void Model::OnPropertyChanged(std::string_view propertyName) {
  _propertyChanged.Invoke(*this, propertyName);
}

std::vector<std::string_view> Model::PublicProperties() const {
  std::vector<std::string_view> names;
  AddPublicProperties(names);
  return names;
}

void Model::AddPublicProperties(std::vector<std::string_view>& names) const {
  names.push_back("Name");
  names.push_back("Guid");
}

void Model::Reflect(Engine::Reflection::TypeBuilder<Model>& t) {
  t.Field("_name", &Model::_name).Private().Stored();
  t.Field("_guid", &Model::_guid).Private().Stored().ReadOnly();
  t.Internal(&Model::_propertyChanged);
}

}  // namespace Vorn::Core::Packages::ScriptableORM
