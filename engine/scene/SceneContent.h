#pragma once
// What scene and template files are read and written against: the data assets and templates
// their references name, and the scene files a scene manager loads by name. The asset
// database is the content a game uses; the readers, the writers and the scene manager know
// only this, so the file format does not depend on where content comes from.

#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/scene/Expansion.h"

namespace Vorn::Engine {

class Object;
class SceneObject;

class SceneContent : public TemplateDocuments {
 public:
  // The name a reference to `object` is written with; "" when the content does not own it.
  virtual std::string AssetNameOf(const Object* object) const = 0;
  virtual std::string TemplateNameOf(const Object* object) const = 0;
  // The named data asset or template, or a Json::JsonError at `path`.
  virtual Object* ResolveAsset(const std::string& name, const std::string& path) = 0;
  virtual SceneObject* ResolveTemplate(const std::string& name, const std::string& path) = 0;

  // Whether a scene file of that name exists, why not ("no scene is named 'X' ..."), and its
  // text (false, with the problem reported, when there is none or it cannot be read).
  virtual bool HasScene(std::string_view name) const = 0;
  virtual std::string NoSceneNamed(std::string_view name) const = 0;
  virtual bool ReadSceneText(std::string_view name, std::string& text, std::string& file) = 0;

  // The limits the content's files are read under.
  virtual const Json::Limits& ReadLimits() const = 0;
};

}  // namespace Vorn::Engine
