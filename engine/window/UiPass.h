#pragma once
// Draws the enabled root canvases in their drawing order over the frame: images (with
// their fills, a round shape for round sprite names, rounded corners for panel and button
// names, a raised face for button names and a rim for coins), text labels with their
// inline sprites, canvas-group alpha, and a darker look for a button while a pointer holds
// it (a raised face is pushed down onto its edge as well).
#include <string>
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/window/GlProgram.h"

namespace Vorn::Engine {
class Application;
class SceneObject;
}  // namespace Vorn::Engine

namespace Vorn::Engine::Window {

class TextCache;

class UiPass {
 public:
  // Ok() is false with `problem` when the shaders do not build.
  explicit UiPass(std::string& problem);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;
  bool Ok() const { return _program.Id() != 0; }

  // `pressed`: the objects of buttons a pointer holds down now. `text` may be null (no
  // font): labels are left out.
  void Draw(Application& app, const Vec2& screen, TextCache* text, const std::vector<const SceneObject*>& pressed,
            int& drawCalls);

 private:
  struct Quad {
    Vec2 min;
    Vec2 max;
    // The part of the element's rectangle the quad covers (for round shapes and fills).
    Vec2 localMin{0.0f};
    Vec2 localMax{1.0f};
    // Texture coordinates at the quad's lower left and upper right.
    Vec2 uvMin{0.0f};
    Vec2 uvMax{1.0f};
    // Turned by this many radians about `pivot` (screen pixels): an image whose object is
    // rotated about z, such as a dial's needle. Layout and hit tests stay unturned.
    float turn = 0.0f;
    Vec2 pivot{0.0f};
  };
  struct Look {
    Color color;
    bool round = false;
    // Rounded corners of this radius in pixels, over a rectangle `size` pixels large (the
    // whole element's, also when the quad is a filled part of it).
    float corner = 0.0f;
    Vec2 size{0.0f};
    bool radial = false;
    float amount = 1.0f;
    float originDegrees = -90.0f;
    bool clockwise = true;
    GLuint texture = 0;
  };
  void Walk(SceneObject& object, TextCache* text, const std::vector<const SceneObject*>& pressed, int& drawCalls);
  void DrawText(SceneObject& object, const Color& color, float pixelsPerUnit, float fontSize, const std::string& text,
                TextCache& cache, int& drawCalls);
  void DrawQuad(const Quad& quad, const Look& look, int& drawCalls);

  GlProgram _program;
  GLuint _vao = 0;
  GLuint _vbo = 0;
  GLint _uScreen = -1, _uColor = -1, _uTexture = -1, _uTex = -1, _uShape = -1, _uRadial = -1, _uAmount = -1,
        _uOrigin = -1, _uClockwise = -1, _uSize = -1, _uCorner = -1;
};

}  // namespace Vorn::Engine::Window
