#include "engine/scene/Instantiate.h"

#include <cmath>
#include <deque>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/json/Json.h"
#include "engine/reflection/Copy.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/SmallAllocator.h"
#include "engine/scene/LoadIssue.h"
#include "engine/scene/StoredForm.h"

namespace Vorn::Engine {

using Reflection::FieldInfo;
using Reflection::Instance;
using Reflection::Registry;
using Reflection::TypeInfo;
using Reflection::ValueKind;

namespace {

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Builds the copy of a hierarchy the way reading its stored form would: the objects and
// components first, then every component's stored fields (so that references inside the
// hierarchy find their copies), then the notification of each copied component. What
// reading would report is reported the same way, naming the copy and the place in the
// stored form the field would have had.
class Copier {
 public:
  explicit Copier(const SceneObject& original) : _file("copy of '" + original.Name() + "'") {
    _rules.reference = [this](Object* object) -> Object* {
      if (!object) return nullptr;
      auto it = _copies.find(object);
      return it == _copies.end() ? object : it->second;
    };
    _rules.refusesNonFinite = [](const FieldInfo& field) { return field.Has<Json::FiniteNumber>(); };
    _rules.shown = [](const Reflection::ValueType& type, const void* value) {
      return Json::Dump(Json::WriteValue(type, value));
    };
    _rules.problems = [this](const Reflection::CopyError& e) {
      std::string where = ComponentPath(_now->object, _now->component) + ".fields." + _nowField->name;
      if (!e.Path().empty()) where += (e.Path().front() == '[' ? "" : ".") + e.Path();
      Issue(where, e.Message());
    };
  }

  std::unique_ptr<SceneObject> Copy(SceneObject& original) {
    StoredForm::BeforeCopy(original);
    auto copy = Build(original, &_places.emplace_back(Place{nullptr, 0}));
    for (const Pending& p : _pending) CopyFields(p);
    for (const Notified& n : _notify) StoredForm::AfterCopy(*n.copy, *n.original);
    return copy;
  }

 private:
  // Where an object's entry would stand in the stored form, kept as indices and made into
  // a JSON path only for a problem to report.
  struct Place {
    const Place* parent;
    std::size_t child;
  };
  struct Pending {
    Component* copy;
    const Component* original;
    const TypeInfo* type;
    const Place* object;
    std::size_t component;
  };

  static std::string PathOf(const Place* place) {
    std::vector<std::size_t> children;
    for (const Place* p = place; p->parent; p = p->parent) children.push_back(p->child);
    std::string path = "$[0]";
    for (auto it = children.rbegin(); it != children.rend(); ++it) path += ".children[" + std::to_string(*it) + "]";
    return path;
  }
  static std::string ComponentPath(const Place* place, std::size_t component) {
    return PathOf(place) + ".components[" + std::to_string(component) + "]";
  }
  struct Notified {
    Component* copy;
    const Component* original;
  };

  // Logged as loading logs them, so that many alike cost a few lines.
  void Issue(const std::string& path, const std::string& message) { _log.Report(LoadIssue{_file, path, message}); }

  std::unique_ptr<SceneObject> Build(SceneObject& original, const Place* place) {
    auto copy = std::make_unique<SceneObject>(original.Name());
    _copies.emplace(&original, copy.get());
    _copies.emplace(&original.GetTransform(), &copy->GetTransform());
    copy->SetActive(original.ActiveSelf());
    copy->SetTag(original.Tag());
    copy->SetLayer(original.Layer());
    CopyTransform(original.GetTransform(), copy->GetTransform(), place);
    _notify.push_back({&copy->GetTransform(), &original.GetTransform()});

    const Registry& registry = Registry::Global();
    const TypeInfo* componentBase = registry.Find<Component>();
    std::size_t index = 0;
    for (Component* component : original.Components()) {
      if (component == &original.GetTransform()) continue;
      const TypeInfo* type = registry.Find(typeid(*component));
      if (!type) {
        Log::Warning("A component of C++ type " + Reflection::TypeNameOf(typeid(*component)) + " on '" +
                     original.Name() + "' is not registered and is not stored");
        continue;
      }
      const std::size_t at = index++;
      std::unique_ptr<Component> made = componentBase ? type->Create<Component>(*componentBase) : nullptr;
      if (!made) {
        Issue(ComponentPath(place, at) + ".type",
              "'" + type->FullName() + "' could not be made; the component is skipped");
        continue;
      }
      Component& added = copy->AddComponent(std::move(made));
      added.SetEnabled(component->IsEnabled());
      _copies.emplace(component, &added);
      _pending.push_back({&added, component, type, place, at});
      _notify.push_back({&added, component});
    }
    std::size_t child = 0;
    for (std::size_t i = 0; i < original.ChildCount(); ++i) {
      SceneObject& source = original.Child(i);
      if (!source.IsAlive()) continue;
      copy->AddChild(Build(source, &_places.emplace_back(Place{place, child++})));
    }
    return copy;
  }

  // The pose as its stored form reads back: a part that is not finite is refused, and the
  // rotation is made unit length.
  void CopyTransform(const Transform& from, Transform& to, const Place* place) {
    const auto vector = [&](const char* name, const Vec3& value, auto set) {
      if (!Finite(value)) {
        Issue(PathOf(place) + ".transform." + name, "every component must be a finite number");
        return;
      }
      set(value);
    };
    vector("position", from.LocalPosition(), [&](const Vec3& p) { to.SetLocalPosition(p); });
    vector("scale", from.LocalScale(), [&](const Vec3& s) { to.SetLocalScale(s); });
    const Quat& q = from.LocalRotation();
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!std::isfinite(length) || length < 1e-6f) {
      Issue(PathOf(place) + ".transform.rotation",
            "expected a rotation quaternion {x, y, z, w} of non-zero finite length");
    } else {
      to.SetLocalRotation(Quat(q.w / length, q.x / length, q.y / length, q.z / length));
    }
  }

  void CopyFields(const Pending& p) {
    if (!p.copy->IsAlive()) return;
    const Instance to(dynamic_cast<void*>(p.copy), p.type);
    const Instance from(dynamic_cast<void*>(const_cast<Component*>(p.original)), p.type);
    for (const FieldInfo* field : p.type->Fields()) {
      if (!field->stored || field->type->kind == ValueKind::Opaque) continue;
      if (field->Has<Reflection::RewrittenBeforeStore>()) continue;
      // Each refusal goes to the receiver set up above, which names this field.
      _now = &p;
      _nowField = field;
      try {
        Reflection::CopyField(*field, to.FieldAddress(*field), from.FieldAddress(*field), _rules);
      } catch (const Reflection::CopyNotStored& e) {
        Log::Warning("Field '" + field->name + "' of " + Json::DescribeObject(*p.original) +
                     " is not stored: " + e.what());
      }
    }
    for (const auto& problem : Reflection::CheckSettings(to)) {
      Issue(ComponentPath(p.object, p.component) + ".fields." + problem.field, problem.message);
    }
  }

  std::string _file;
  std::vector<LoadIssue> _issues;
  IssueLog _log{_issues};
  Reflection::CopyRules _rules;
  // The component and field being copied, which a refusal names.
  const Pending* _now = nullptr;
  const FieldInfo* _nowField = nullptr;
  std::deque<Place> _places;
  std::unordered_map<const Object*, Object*, std::hash<const Object*>, std::equal_to<>,
                     SmallBlocks::Allocator<std::pair<const Object* const, Object*>>>
      _copies;
  std::vector<Pending> _pending;
  std::vector<Notified> _notify;
};

}  // namespace

std::unique_ptr<SceneObject> CopyInert(const SceneObject& original) {
  if (!original.IsAlive()) throw std::invalid_argument("Cannot copy '" + original.Name() + "': it was destroyed");
  // The notification before copying is what it is for; the original is not changed in any
  // other way.
  auto copy = Copier(original).Copy(const_cast<SceneObject&>(original));
  // A copy's settings came from where the original's did, which is what messages name.
  copy->SetSourceFile(original.SourceFile());
  return copy;
}

SceneObject& Instantiate(const SceneObject& original, Scene& scene, SceneObject* parent) {
  auto copy = CopyInert(original);
  // The stored pose is relative to a parent the copy lacks: local x = 1 under an unrotated,
  // unscaled parent at x = 5 must become 6.
  if (!parent && original.Parent()) {
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.Position());
    to.SetLocalRotation(from.Rotation());
    to.SetLocalScale(from.LossyScale());
  }
  return scene.Add(std::move(copy), parent);
}

SceneObject& Instantiate(const SceneObject& original, Scene& scene, const Vec3& position, const Quat& rotation,
                         SceneObject* parent) {
  auto copy = CopyInert(original);
  Transform& to = copy->GetTransform();
  if (parent) {
    const Transform& p = parent->GetTransform();
    to.SetLocalPosition(p.InverseTransformPoint(position));
    // Takes the parent's rotation out, so that parent times local gives the requested world
    // rotation.
    to.SetLocalRotation(glm::inverse(p.Rotation()) * rotation);
  } else {
    to.SetLocalPosition(position);
    to.SetLocalRotation(rotation);
    if (original.Parent()) to.SetLocalScale(original.GetTransform().LossyScale());
  }
  return scene.Add(std::move(copy), parent);
}

}  // namespace Vorn::Engine
