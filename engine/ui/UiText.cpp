/*
 * Finds the inline sprite tags in a label's text and describes the label's settings to reflection.
 * InlineSprites scans the stored text again on each call, while CheckSettings repairs a bad font
 * size through the hook that Reflect registers.
 */
#include "engine/ui/UiText.h"

#include <cctype>
#include <cmath>
#include <string_view>

namespace Vorn::Engine::Ui {

namespace {

// Nine digits at most keep the value within 999999999, which fits 32 bits. Signs and spaces are
// refused, and out is written only on success.
bool ReadIndex(std::string_view s, std::int32_t& out) {
  if (s.empty() || s.size() > 9) return false;
  std::int32_t value = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  out = value;
  return true;
}

// Strips one pair of matching quotes; mismatched or lone quotes stay in the text.
std::string_view Unquote(std::string_view s) {
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    return s.substr(1, s.size() - 2);
  return s;
}

}  // namespace

std::vector<UiText::SpriteTag> UiText::InlineSprites() const {
  std::vector<SpriteTag> tags;
  const std::string_view text = _text;
  constexpr std::string_view open = "<sprite";
  // The search resumes one byte after the last '<', so in "<sprite <sprite=2>" the malformed start
  // is dropped and the tag at offset 8 is still found.
  for (std::size_t at = text.find(open); at != std::string_view::npos; at = text.find(open, at + 1)) {
    const std::size_t end = text.find('>', at);
    if (end == std::string_view::npos) break;
    std::string_view body = text.substr(at + open.size(), end - at - open.size());
    SpriteTag tag;
    tag.position = at;
    // For <sprite=2> at offset 0 the '>' is at 9, so the length is 10 and the body is "=2".
    tag.length = end - at + 1;
    bool ok = false;
    if (!body.empty() && body.front() == '=') {
      ok = ReadIndex(Unquote(body.substr(1)), tag.index);
    } else if (!body.empty() && body.front() == ' ') {
      body.remove_prefix(1);
      if (body.starts_with("name=")) {
        tag.name = std::string(Unquote(body.substr(5)));
        ok = !tag.name.empty();
      } else if (body.starts_with("index=")) {
        ok = ReadIndex(Unquote(body.substr(6)), tag.index);
      }
    }
    if (ok) tags.push_back(std::move(tag));
  }
  return tags;
}

void UiText::CheckSettings(std::vector<Reflection::SettingProblem>& problems) {
  // The negated comparison also catches not-a-number; isfinite adds infinity.
  if (!(fontSize >= 0.0f) || !std::isfinite(fontSize)) {
    problems.push_back(
        {"fontSize", "a font size must not be negative, found " + std::to_string(fontSize) + "; 36 is kept"});
    fontSize = 36.0f;
  }
}

void UiText::Reflect(Reflection::TypeBuilder<UiText>& t) {
  t.Base<Component>().With(Reflection::SettingsCheck::Of<&UiText::CheckSettings>());
  t.Field("fontSize", &UiText::fontSize);
  t.Field("color", &UiText::color);
  t.Field("takesPointer", &UiText::takesPointer);
  t.Field("_text", &UiText::_text).Private().Stored();
}

}  // namespace Vorn::Engine::Ui
