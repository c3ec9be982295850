#include "modules/resources/models/QuantitativeResourceScriptableModel.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/orm/Storage.h"
#include "engine/json/Json.h"
#include "engine/runtime/Log.h"

namespace Vorn::QuantitativeResource::Models {

namespace ORM = Core::Packages::ScriptableORM;
namespace Json = Engine::Json;

namespace {

constexpr std::int32_t Largest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Smallest = std::numeric_limits<std::int32_t>::min();

// The stored value as the engine's reader would take it, or nothing when it would refuse it.
bool ReadsAsAmount(const Json::Value& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(Largest);
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    return i >= Smallest && i <= Largest;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    return std::floor(d) == d && d >= Smallest && d <= Largest;
  }
  return false;
}

// A number goes to the nearest amount toward zero inside the range; anything else to 0.
std::optional<std::int32_t> Clamped(const Json::Value& v) {
  if (v.is_number_unsigned()) return Largest;
  if (v.is_number_integer()) return v.get<std::int64_t>() > 0 ? Largest : Smallest;
  if (v.is_number_float()) {
    const double d = std::trunc(v.get<double>());
    if (d >= Largest) return Largest;
    if (d <= Smallest) return Smallest;
    return static_cast<std::int32_t>(d);
  }
  return std::nullopt;
}

std::string Shown(const Json::Value& v) {
  std::string text = Json::Dump(v);
  constexpr std::size_t limit = 40;
  if (text.size() > limit) text = text.substr(0, limit) + "...";
  return text;
}

}  // namespace

std::int32_t QuantitativeResourceScriptableModel::Amount() const {
  return HeldRecord()->amount;
}

void QuantitativeResourceScriptableModel::SetAmount(std::int32_t value) {
  // The held record itself, also for an immutable asset: its copies guard callers of Data(),
  // and the counter is this asset's own state.
  auto& amount = HeldRecord()->amount;
  if (amount == value) return;
  amount = value;
  onAmountChanged.Invoke();
}

void QuantitativeResourceScriptableModel::AddAmount(std::int32_t value) {
  const std::int32_t current = Amount();
  if (value >= 0) {
    const std::int32_t limit = Largest - value;
    SetAmount(current < limit ? current + value : Largest);
  } else {
    const std::int32_t limit = Smallest - value;
    SetAmount(current > limit ? current + value : Smallest);
  }
}

bool QuantitativeResourceScriptableModel::Load() {
  // Only a readable record with a bad amount is repaired here; a missing store, missing
  // text or text that is not a record take the model asset's own path and report.
  auto* store = ORM::TryCurrentPreferenceStore();
  if (!Storable() || !store) return ScriptableModel::Load();
  const std::string text = store->GetString(ORM::StorageKey(Name()));
  if (text.empty()) return ScriptableModel::Load();
  Json::Value json;
  try {
    json = Json::Parse(text, ORM::StoredTextLimits());
  } catch (const Json::JsonError&) {
    return ScriptableModel::Load();
  }
  if (!json.is_object()) return ScriptableModel::Load();
  auto stored = json.find("amount");
  // An amount that is no number at all is damage like any other: the model asset's load
  // reports it, keeps the text aside and leaves the authored amount.
  if (stored == json.end() || ReadsAsAmount(*stored) || !stored->is_number()) return ScriptableModel::Load();

  const std::int32_t repaired = *Clamped(*stored);
  const bool fraction = stored->is_number_float() && std::abs(stored->get<double>()) < Largest;
  const char* what = fraction ? " is not a whole number; cut to " : " is out of range; clamped to ";
  Engine::Log::Warning("Stored amount " + Shown(*stored) + " of " + Name() + what + std::to_string(repaired));
  *stored = repaired;
  auto record = std::make_shared<QuantitativeResourceModel>();
  if (!ORM::OverwriteFromStored(Name(), Json::InstanceOf(*record), json)) return false;
  // Fill takes the carrier's record as the base load would take the stored one: whatever
  // the flags, without OnSetData.
  QuantitativeResourceScriptableModel carrier(Name());
  carrier.SetData(std::move(record));
  Fill(carrier);
  ORM::Detail::LogLoaded(Name());
  OnLoad();
  OnLoaded.Invoke();
  return true;
}

void QuantitativeResourceScriptableModel::Reflect(
    Engine::Reflection::TypeBuilder<QuantitativeResourceScriptableModel>& t) {
  t.Base<Engine::Object>();
  ReflectAsset(t);
  t.Field("onAmountChanged", &QuantitativeResourceScriptableModel::onAmountChanged);
}

}  // namespace Vorn::QuantitativeResource::Models
