/*
 * Draws the canvases' interface over the frame as flat quads, one draw call each, through a single
 * shader program and a small vertex buffer. Draw sets the GL state and walks the canvases in the
 * UI system's order; Walk goes down the object tree, turns images into quads and hands labels to
 * DrawText, and both end in DrawQuad. Depth testing is off, so the order of the calls alone
 * decides what covers what. DrawQuad relies on the program, vertex array, buffer and texture unit
 * that Draw binds, so it must run inside Draw. Positions are pixels with y counting upwards.
 */
#include "engine/window/UiPass.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/window/TextCache.h"

namespace Vorn::Engine::Window {

namespace {

// aPos is in pixels: on a screen 800 wide, x = 0 maps to -1, 400 to 0 and 800 to 1. aLocal is the
// place within the whole image, 0 to 1, and drives the shape and radial tests; aUv only addresses
// the text texture.
const char* const VertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
void main() {
  vLocal = aLocal;
  vUv = aUv;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The radial test is the one UiImage::IsFilledAt makes, so what is drawn is what the
// model says is filled.
const char* const FragmentSource = R"(#version 330 core
in vec2 vLocal;
in vec2 vUv;
uniform vec4 uColor;
uniform int uTexture;
uniform sampler2D uTex;
uniform int uShape;
uniform int uRadial;
uniform float uAmount;
uniform float uOrigin;
uniform int uClockwise;
uniform vec2 uSize;
uniform float uCorner;
out vec4 fragColor;
void main() {
  vec4 c = uColor;
  if (uTexture == 1) c.a *= texture(uTex, vUv).a;
  vec2 d = vLocal - vec2(0.5);
  if (uShape == 1) {
    float r = length(d);
    float edge = max(fwidth(r), 1e-4);
    c.a *= 1.0 - smoothstep(0.5 - edge, 0.5, r);
  } else if (uShape == 2) {
    // Signed distance in pixels to the rounded rectangle's outline, negative inside.
    vec2 q = abs(d) * uSize - (uSize * 0.5 - vec2(uCorner));
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uCorner;
    float edge = max(fwidth(dist), 1e-4);
    c.a *= 1.0 - smoothstep(-edge, 0.0, dist);
  }
  if (uRadial == 1 && !(d.x == 0.0 && d.y == 0.0)) {
    float angle = degrees(atan(d.y, d.x));
    float sweep = uClockwise == 1 ? uOrigin - angle : angle - uOrigin;
    sweep = mod(sweep, 360.0);
    if (sweep > 360.0 * uAmount) discard;
  }
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

// Matches anywhere in the name, ignoring case. "RoundedPanel" matches too, through "round", so
// Walk also asks RoundedSprite and lets that win.
bool RoundSprite(const std::string& sprite) {
  std::string lower(sprite);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
  for (const char* word : {"circle", "round", "knob", "disc", "dot", "ring", "coin", "ball"}) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

// Only the sprite's name is lowered, so the words must be given in lower case.
bool NameHas(const std::string& sprite, std::initializer_list<const char*> words) {
  std::string lower(sprite);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
  for (const char* word : words) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

// Sprites without art take a shape from their name: panels and buttons have rounded
// corners (a pill is round at both ends), a button stands on a darker edge it is pushed
// onto while held, a coin has a darker rim.
bool RoundedSprite(const std::string& sprite) {
  return NameHas(sprite, {"rounded", "panel", "button", "pill", "badge", "tile"});
}
// "button" is also among RoundedSprite's words, so a raised sprite always has its corner and size
// set before its edge is drawn.
bool RaisedSprite(const std::string& sprite) {
  return NameHas(sprite, {"button"});
}
bool CoinSprite(const std::string& sprite) {
  return NameHas(sprite, {"coin"});
}
// A 200 by 50 pill gets a radius of 25, half its height; another rounded sprite of that size gets
// 11.
float CornerRadius(const std::string& sprite, const Vec2& size) {
  const float shorter = std::min(size.x, size.y);
  return NameHas(sprite, {"pill"}) ? shorter * 0.5f : shorter * 0.22f;
}

Color Darker(Color c, float factor) {
  c.r *= factor;
  c.g *= factor;
  c.b *= factor;
  return c;
}

// An inline sprite has no art; it shows as a disc in a colour its name suggests.
Color SpriteTagColor(const Ui::UiText::SpriteTag& tag, const Color& textColor) {
  std::string lower(tag.name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
  // The alpha of these colours does not last: DrawText puts the label's own in its place.
  if (lower.find("coin") != std::string::npos || lower.find("gold") != std::string::npos) return {1.0f, 0.78f, 0.1f, 1};
  if (lower.find("gem") != std::string::npos || lower.find("diamond") != std::string::npos) {
    return {0.2f, 0.85f, 1.0f, 1};
  }
  if (lower.find("heart") != std::string::npos || lower.find("life") != std::string::npos)
    return {0.95f, 0.2f, 0.3f, 1};
  return textColor;
}

// Climbs from the object to its root, so holding a button also darkens the labels and icons below
// it, while a held child leaves its parent as it was.
bool IsPressed(const SceneObject& object, const std::vector<const SceneObject*>& pressed) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (std::find(pressed.begin(), pressed.end(), o) != pressed.end()) return true;
  }
  return false;
}

Color Scaled(Color c, float alpha, bool pressed) {
  if (pressed) {
    c.r *= 0.7f;
    c.g *= 0.7f;
    c.b *= 0.7f;
  }
  c.a *= alpha;
  return c;
}

}  // namespace

UiPass::UiPass(std::string& problem) : _program(VertexSource, FragmentSource, problem) {
  // Without a working program no buffers are made, and Draw returns on the same test.
  if (!Ok()) return;
  _uScreen = _program.Uniform("uScreen");
  _uColor = _program.Uniform("uColor");
  _uTexture = _program.Uniform("uTexture");
  _uTex = _program.Uniform("uTex");
  _uShape = _program.Uniform("uShape");
  _uRadial = _program.Uniform("uRadial");
  _uAmount = _program.Uniform("uAmount");
  _uOrigin = _program.Uniform("uOrigin");
  _uClockwise = _program.Uniform("uClockwise");
  _uSize = _program.Uniform("uSize");
  _uCorner = _program.Uniform("uCorner");
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  // Room for four vertices of six floats, 96 bytes. DrawQuad overwrites it in place and
  // glBufferSubData cannot grow it, so a change to the vertex layout must be made in both.
  glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 6 * 4, nullptr, GL_DYNAMIC_DRAW);
  const GLsizei stride = sizeof(float) * 6;
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    // Position, local place and texture coordinate lie at bytes 0, 8 and 16 of each 24-byte
    // vertex, in the order of the shader's locations.
    glVertexAttribPointer(i, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 2 * i));
  }
  glBindVertexArray(0);
}

UiPass::~UiPass() {
  if (_vbo) glDeleteBuffers(1, &_vbo);
  if (_vao) glDeleteVertexArrays(1, &_vao);
}

void UiPass::Draw(Application& app, const Vec2& screen, TextCache* text, const std::vector<const SceneObject*>& pressed,
                  int& drawCalls) {
  if (!Ok()) return;
  auto* ui = Ui::UiSystem::Find(app);
  if (!ui) return;
  // Depth testing and culling stay off after Draw returns; a pass that needs them must turn them
  // on itself.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of one so that an opaque target stays opaque: a
  // half-transparent quad gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(_program.Id());
  glUniform2f(_uScreen, screen.x, screen.y);
  glUniform1i(_uTex, 0);
  // DrawQuad binds text textures to whichever unit is active, and uTex reads unit 0.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(_vao);
  // The vertex array does not restore this binding, which DrawQuad's upload needs.
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  for (Ui::Canvas* canvas : ui->DrawOrder()) Walk(canvas->Owner(), text, pressed, drawCalls);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void UiPass::Walk(SceneObject& object, TextCache* text, const std::vector<const SceneObject*>& pressed,
                  int& drawCalls) {
  // A dead or inactive object ends the walk for its whole subtree. A missing or disabled
  // rectangle, zero alpha or an empty area skips only the object's own drawing; its children are
  // still visited.
  if (!object.IsAlive() || !object.ActiveInHierarchy()) return;
  auto* rect = object.GetComponent<Ui::UiRect>();
  if (rect && rect->IsActiveAndEnabled()) {
    const Ui::UiArea area = rect->Rect();
    const float alpha = Ui::CanvasGroup::EffectiveAlpha(object);
    const bool held = IsPressed(object, pressed);
    if (alpha > 0.0f && area.Width() > 0.0f && area.Height() > 0.0f) {
      // The object's turn about z, as its world rotation carries the x axis round.
      const Vec3 across = object.GetTransform().Rotation() * Vec3(1.0f, 0.0f, 0.0f);
      // A quarter turn carries the x axis to (0, 1), and atan2(1, 0) is 90 degrees, in radians.
      const float turn = std::atan2(across.y, across.x);
      // Taken from the full rectangle, so an image's edge, face and partly filled quad all turn
      // about the same point.
      const Vec2 pivot = area.min + rect->pivot * area.Size();
      for (const Ui::UiImage* image : object.GetComponents<Ui::UiImage>()) {
        if (!image->IsActiveAndEnabled() || image->FillAmount() <= 0.0f) continue;
        Look look;
        look.color = Scaled(image->color, alpha, held);
        look.round = RoundSprite(image->sprite) && !RoundedSprite(image->sprite);
        Quad quad{area.min, area.max};
        quad.turn = turn;
        quad.pivot = pivot;
        if (RoundedSprite(image->sprite)) {
          look.corner = CornerRadius(image->sprite, area.Size());
          look.size = area.Size();
        }
        if (RaisedSprite(image->sprite)) {
          // The face stands on a darker edge showing as a strip below it; held, the face is
          // pushed down onto the edge, which then no longer shows.
          const float lip = std::max(2.0f, std::round(area.Height() * 0.07f));
          // For a button 60 high the lip is 4 (60 * 0.07 = 4.2, rounded). Held, the face covers 0
          // to 56, and released 4 to 60, so it keeps its height and only moves. Small buttons
          // still get 2 pixels.
          if (held) {
            quad.max.y -= lip;
          } else {
            // Drawn before the face and at full height, so that only the strip the face leaves
            // free stays visible.
            Look edge = look;
            edge.color = Darker(Scaled(image->color, alpha, false), 0.62f);
            DrawQuad(quad, edge, drawCalls);
            quad.min.y += lip;
          }
          // The shader measures corners in pixels of this size, so it has to follow the shortened
          // face.
          look.size = quad.max - quad.min;
        }
        if (image->FillAmount() < 1.0f) {
          if (image->fillMethod == Ui::FillMethod::Radial360) {
            // Start angles for fillOrigin 0 to 3: down, right, up, left, counted anticlockwise
            // from the x axis. With origin 2, clockwise and a quarter filled, a point at 45
            // degrees has swept 90 - 45 = 45 and is kept; one at 135 wraps from -45 to 315, past
            // 90, and is discarded.
            static constexpr float originDegrees[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            look.radial = true;
            look.amount = image->FillAmount();
            look.originDegrees = originDegrees[std::clamp(image->fillOrigin, 0, 3)];
            look.clockwise = image->fillClockwise;
          } else {
            const Ui::UiImage::Span span = image->FilledSpan();
            const Vec2 from = quad.min;
            const Vec2 size = quad.max - quad.min;
            // The local range shrinks with the quad, so the shape is cut and not squeezed: a bar
            // 200 wide filled from 0 to 0.5 draws 100 pixels that keep the rounded left end and
            // stop straight at the middle.
            quad.localMin = span.min;
            quad.localMax = span.max;
            quad.min = from + span.min * size;
            quad.max = from + span.max * size;
          }
        }
        // Only a whole coin gets a rim. The disc is drawn in the darker colour first, then again
        // inset by 14 percent a side, so a coin of 100 pixels has a face of 72.
        if (CoinSprite(image->sprite) && look.round && !look.radial && image->FillAmount() >= 1.0f) {
          Look rim = look;
          rim.color = Darker(look.color, 0.72f);
          DrawQuad(quad, rim, drawCalls);
          const Vec2 inset = (quad.max - quad.min) * 0.14f;
          quad.min += inset;
          quad.max -= inset;
        }
        DrawQuad(quad, look, drawCalls);
      }
      if (text) {
        // Canvas units to pixels as this rectangle is scaled, whatever the canvas mode.
        const float units = rect->Size().y;
        // A rectangle 40 units high that covers 80 pixels gives 2 pixels a unit, so a font size of
        // 18 is rendered at 36.
        const float pixelsPerUnit = units > 0.0f ? area.Height() / units : 1.0f;
        for (const Ui::UiText* label : object.GetComponents<Ui::UiText>()) {
          if (!label->IsActiveAndEnabled() || label->Text().empty()) continue;
          DrawText(object, Scaled(label->color, alpha, held), pixelsPerUnit, label->fontSize, label->Text(), *text,
                   drawCalls);
        }
      }
    }
  }
  // Children come after the object's own images and labels and so cover them.
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Walk(object.Child(i), text, pressed, drawCalls);
}

void UiPass::DrawText(SceneObject& object, const Color& color, float pixelsPerUnit, float fontSize,
                      const std::string& text, TextCache& cache, int& drawCalls) {
  const Ui::UiArea area = object.GetComponent<Ui::UiRect>()->Rect();
  const auto* label = object.GetComponent<Ui::UiText>();
  // The pieces below point into this vector, so it must stay alive and unchanged until they are
  // drawn.
  std::vector<Ui::UiText::SpriteTag> tags = label ? label->InlineSprites() : std::vector<Ui::UiText::SpriteTag>{};
  // Runs of plain text between the sprite tags.
  struct Piece {
    std::string text;
    const Ui::UiText::SpriteTag* sprite = nullptr;
  };
  std::vector<Piece> pieces;
  std::size_t at = 0;
  for (const auto& tag : tags) {
    // With ten bytes of text and a tag at 3 that is 4 long, the pieces are bytes 0 to 2, the
    // sprite, and bytes 7 to 9. The tags must come in order of position. Neighbouring tags leave
    // no empty run between them.
    if (tag.position > at) pieces.push_back({text.substr(at, tag.position - at)});
    pieces.push_back({{}, &tag});
    at = tag.position + tag.length;
  }
  if (at < text.size()) pieces.push_back({text.substr(at)});

  int size = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
  auto measure = [&](int px) {
    float width = 0;
    for (const Piece& piece : pieces) {
      // A sprite takes 0.9 of the line height, the same advance the drawing loop uses; if the two
      // differed, the label would no longer be centred.
      width += piece.sprite ? static_cast<float>(cache.LineHeight(px)) * 0.9f
                            : static_cast<float>(cache.Measure(piece.text, px).first);
    }
    return width;
  };
  // A label wider than its rectangle is drawn smaller, so read-outs stay in their box.
  float width = measure(size);
  if (width > area.Width() && width > 0.0f) {
    // A label 300 wide at size 36 in a box of 200 becomes 36 * 200 / 300 = 24. The floor of 4 is
    // also the smallest size TextCache renders, so a very narrow box can still be overrun. Glyph
    // widths do not scale exactly with size, hence the second measuring.
    size = std::max(4, static_cast<int>(static_cast<float>(size) * area.Width() / width));
    width = measure(size);
  }
  const float lineHeight = static_cast<float>(cache.LineHeight(size));
  // Starting on a whole pixel keeps the linearly filtered glyphs sharp.
  float x = std::round(area.Center().x - width * 0.5f);
  const float y = std::round(area.Center().y - lineHeight * 0.5f);
  for (const Piece& piece : pieces) {
    if (piece.sprite) {
      const float d = lineHeight * 0.9f;
      Look look;
      look.color = SpriteTagColor(*piece.sprite, color);
      look.color.a = color.a;
      look.round = true;
      // The disc is 0.9 of its slot wide, with a margin of 5 percent on either side, and is
      // centred on the line's height.
      DrawQuad({{x + d * 0.05f, y + lineHeight * 0.5f - d * 0.45f}, {x + d * 0.95f, y + lineHeight * 0.5f + d * 0.45f}},
               look, drawCalls);
      x += d;
      continue;
    }
    const TextCache::Texture* texture = cache.Get(piece.text, size);
    // A run that cannot be rendered is left out and takes up no width.
    if (!texture) continue;
    Look look;
    look.color = color;
    look.texture = texture->id;
    // The rendered text's rows run from the top down.
    Quad quad{{x, y + lineHeight - static_cast<float>(texture->height)},
              {x + static_cast<float>(texture->width), y + lineHeight}};
    // Row 0 of the texture is the top of the text, so v is swapped: the quad's lower edge takes 1
    // and its upper edge 0.
    quad.uvMin = {0.0f, 1.0f};
    quad.uvMax = {1.0f, 0.0f};
    DrawQuad(quad, look, drawCalls);
    x += static_cast<float>(texture->width);
  }
}

void UiPass::DrawQuad(const Quad& q, const Look& look, int& drawCalls) {
  // Bottom left, bottom right, top left, top right: the order a triangle strip needs to cover the
  // quad.
  Vec2 corners[4] = {{q.min.x, q.min.y}, {q.max.x, q.min.y}, {q.min.x, q.max.y}, {q.max.x, q.max.y}};
  if (q.turn != 0.0f) {
    const float c = std::cos(q.turn);
    const float s = std::sin(q.turn);
    for (Vec2& p : corners) {
      const Vec2 d = p - q.pivot;
      // Turned by 90 degrees, a corner 10 to the right of the pivot ends up 10 above it.
      p = q.pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
  }
  const float vertices[] = {
      corners[0].x, corners[0].y, q.localMin.x, q.localMin.y, q.uvMin.x, q.uvMin.y,  //
      corners[1].x, corners[1].y, q.localMax.x, q.localMin.y, q.uvMax.x, q.uvMin.y,  //
      corners[2].x, corners[2].y, q.localMin.x, q.localMax.y, q.uvMin.x, q.uvMax.y,  //
      corners[3].x, corners[3].y, q.localMax.x, q.localMax.y, q.uvMax.x, q.uvMax.y,
  };
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof vertices, vertices);
  glUniform4f(_uColor, look.color.r, look.color.g, look.color.b, look.color.a);
  glUniform1i(_uTexture, look.texture ? 1 : 0);
  // An untextured quad may leave the last texture bound, since uTexture 0 keeps the shader from
  // using it.
  if (look.texture) glBindTexture(GL_TEXTURE_2D, look.texture);
  // 1 is a disc, 2 a rounded rectangle, 0 the plain quad; a round look wins over a corner radius.
  glUniform1i(_uShape, look.round ? 1 : (look.corner > 0.0f ? 2 : 0));
  glUniform2f(_uSize, look.size.x, look.size.y);
  glUniform1f(_uCorner, look.corner);
  // Uniforms keep their values between draws, so the radial settings are sent even when unused;
  // otherwise a fill would carry over to the next quad.
  glUniform1i(_uRadial, look.radial ? 1 : 0);
  glUniform1f(_uAmount, look.amount);
  glUniform1f(_uOrigin, look.originDegrees);
  glUniform1i(_uClockwise, look.clockwise ? 1 : 0);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++drawCalls;
}

}  // namespace Vorn::Engine::Window
