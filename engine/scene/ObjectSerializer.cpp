/*
 * Encodes a registered plain value as a tag followed by JSON that holds its type name and fields,
 * and rebuilds it from those bytes. Serialize checks its output against the limits Deserialize
 * parses under. The Base64 methods wrap these two, and OwnedValue carries the new object until the
 * caller releases it.
 */
#include "engine/scene/ObjectSerializer.h"

#include "engine/scene/Base64.h"

namespace Vorn::Engine {
namespace {

// Engine objects inside a plain value have no lasting identity to keep: they are written
// as empty, and stored text cannot point at live objects by their run-time ids.
const Json::ObjectCodec& NoObjects() {
  // Static because Json::Options holds only a pointer to the codec.
  static const Json::ObjectCodec codec{[](const Engine::Object*) { return Json::Value(nullptr); },
                                       [](const Json::Value& value, const std::string& path) -> Engine::Object* {
                                         if (!value.is_null())
                                           throw Json::JsonError(
                                               "references to engine objects are not kept in an encoded value", path);
                                         return nullptr;
                                       }};
  return codec;
}

}  // namespace

OwnedValue& OwnedValue::operator=(OwnedValue&& other) noexcept {
  // Without this test, self-assignment would destroy the object and then keep a null pointer.
  if (this != &other) {
    Destroy();
    _type = other._type;
    _object = other._object;
    other._object = nullptr;
  }
  return *this;
}

std::vector<std::uint8_t> ObjectSerializer::Serialize(const Reflection::Instance& value) const {
  if (!value) throw Json::JsonError("the value's type is not registered, so it has no stored form", "$");
  Json::Value form = Json::Value::object();
  form["type"] = value.Type()->FullName();
  Json::Options options;
  options.objects = &NoObjects();
  form["fields"] = Json::Write(value, options);
  const std::string text = Json::Dump(form);
  // A form that Deserialize would refuse is not made: the value would be lost at load.
  if (const std::string problem = Json::BeyondLimits(form, text.size(), limits); !problem.empty()) {
    throw Json::JsonError("the value is not stored: reading it back would fail (" + problem + ")", "$");
  }
  std::vector<std::uint8_t> bytes(Magic.begin(), Magic.end());
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

OwnedValue ObjectSerializer::Deserialize(const std::vector<std::uint8_t>& bytes, const std::string& where) const {
  // The length is tested first so that std::equal cannot read past the end of a short input.
  if (bytes.size() < Magic.size() || !std::equal(Magic.begin(), Magic.end(), bytes.begin())) {
    throw Json::JsonError("not an encoded value (the tag " + std::string(Magic) + " is missing)", where);
  }
  // A view into `bytes`, not a copy: with the 4-byte tag, 10 bytes leave 6 of JSON.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()) + Magic.size(), bytes.size() - Magic.size());
  const Json::Value form = Json::Parse(text, limits, where);
  if (!form.is_object()) throw Json::JsonError("expected an object", where);
  auto typeIt = form.find("type");
  if (typeIt == form.end() || !typeIt->is_string()) throw Json::JsonError("expected a string", where + ".type");
  const std::string& name = typeIt->get_ref<const std::string&>();
  const Reflection::TypeInfo* type = Reflection::Registry::Global().Find(name);
  if (!type) throw Json::JsonError("'" + name + "' is not a registered type", where + ".type");
  // Checked before CreateRaw, since an abstract type has no constructible object.
  if (type->Abstract()) throw Json::JsonError("'" + name + "' is abstract and cannot be made", where + ".type");
  if (const auto* object = Reflection::Registry::Global().Find<Engine::Object>(); object && type->IsA(*object)) {
    throw Json::JsonError("'" + name + "' is an engine object; those are stored by reference", where + ".type");
  }
  // Ownership is taken before the fields are read, so if Overwrite throws, the half-filled object
  // is destroyed during unwinding.
  OwnedValue value(type, type->CreateRaw());
  // A form without "fields" is accepted and yields the object as CreateRaw made it.
  if (auto fields = form.find("fields"); fields != form.end()) {
    Json::Options options;
    options.objects = &NoObjects();
    Json::Overwrite(Reflection::Instance(value.Object(), type), *fields, options, where + ".fields");
  }
  return value;
}

std::string ObjectSerializer::SerializeToBase64(const Reflection::Instance& value) const {
  return Base64::Encode(Serialize(value));
}

OwnedValue ObjectSerializer::DeserializeFromBase64(std::string_view text, const std::string& where) const {
  auto bytes = Base64::Decode(text);
  if (!bytes) throw Json::JsonError("not Base64 text", where);
  return Deserialize(*bytes, where);
}

}  // namespace Vorn::Engine
