#pragma once
// A text label. The text is kept exactly as written, inline sprite tags included
// (<sprite name="coin">, <sprite=2>); the front end draws the sprites, and InlineSprites
// tells which ones a text names.

#include <string>
#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace Vorn::Engine::Ui {

class UiText : public Component {
 public:
  float fontSize = 36.0f;
  Color color{0, 0, 0, 1};
  bool takesPointer = true;

  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }

  // One inline sprite tag of the text.
  struct SpriteTag {
    std::size_t position = 0;  // byte offset of the tag's '<'
    std::size_t length = 0;    // bytes of the whole tag
    std::string name;          // <sprite name="x">, or empty
    std::int32_t index = -1;   // <sprite=2> or <sprite index=2>, or -1
  };
  // The sprite tags in order; text that only looks like a tag is left out.
  std::vector<SpriteTag> InlineSprites() const;

  void CheckSettings(std::vector<Reflection::SettingProblem>& problems);
  static void Reflect(Reflection::TypeBuilder<UiText>& t);

 private:
  std::string _text;
};

}  // namespace Vorn::Engine::Ui
