/*
 * Opens the SDL window and its OpenGL context, turns SDL events into pointer, pause and focus
 * calls on the application, and draws the scenes with the user interface over them. Frontend is a
 * thin shell around State, which owns the window, the context, the render passes and the sound,
 * and releases them in its destructor. PumpEvents and Draw both begin by refreshing the sizes that
 * event conversion, cameras and canvases share. Presses also leave a record in State that Draw
 * hands to the user-interface pass, so pressed buttons look pressed.
 */
#include "engine/window/Frontend.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>

#include <SDL2/SDL.h>

#include "engine/input/PointerSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Gl.h"
#include "engine/window/ScenePass.h"
#include "engine/window/Sound.h"
#include "engine/window/TextCache.h"
#include "engine/window/UiPass.h"

namespace Vorn::Engine::Window {

namespace {

constexpr const char* DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The sky behind everything.
constexpr float Clear[3] = {0.55f, 0.74f, 0.92f};

// Visits parents before their children and skips the subtree of a dead object. Inactive objects
// are visited too, so a caller that wants only active ones must test for that itself.
template <class F>
void ForEachObject(SceneObject& object, F& f) {
  if (!object.IsAlive()) return;
  f(object);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) ForEachObject(object.Child(i), f);
}

template <class F>
void ForEachObject(const Application& app, F&& f) {
  for (std::size_t s = 0; s < app.SceneCount(); ++s) {
    for (SceneObject* root : app.SceneAt(s).Roots()) ForEachObject(*root, f);
  }
}

}  // namespace

std::filesystem::path DefaultFontFile() {
  // fontconfig knows where the distribution put the font; its answer is used only when it
  // names a file that exists.
  if (FILE* pipe = popen("fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null", "r")) {
    // The format given to fc-match prints no newline, so the bytes read form the path without
    // trimming.
    char buffer[4096];
    const std::size_t got = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    pclose(pipe);
    const std::filesystem::path file(std::string(buffer, got));
    // With an error code, a path that cannot be examined counts as not a file instead of throwing.
    std::error_code error;
    if (got > 0 && std::filesystem::is_regular_file(file, error)) return file;
  }
  return DejaVuSans;
}

Color Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Four bytes per pixel, row by row: in an image 4 wide, pixel (1, 2) starts at (2 * 4 + 1) * 4 =
  // 36. The casts come before the multiplication so that a large image does not overflow int.
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  auto channel = [&](std::size_t k) { return static_cast<float>(rgba[i + k]) / 255.0f; };
  return {channel(0), channel(1), channel(2), channel(3)};
}

struct Frontend::State {
  Application* app = nullptr;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<UiPass> ui;
  std::unique_ptr<ScenePass> scene;
  // Null when no font could be opened; users of it must check.
  std::unique_ptr<TextCache> text;
  std::unique_ptr<SynthAudio> audio;
  // Set by a quit or close event and not cleared again, so the front end stays closed.
  bool closed = false;
  bool warnedNoCamera = false;
  int drawCalls = 0;
  // Drawable pixels as of the last SyncSizes, at least 1 each once it has run. On a high-density
  // display they can exceed the window's own units.
  int width = 0;
  int height = 0;
  // SDL's finger ids are 64-bit and arbitrary; pointers get small ones, reused when free.
  std::map<SDL_FingerID, int> fingers;
  // The button under each pointer's press, shown pressed while the pointer is down.
  std::map<int, Ref<SceneObject>> pressedButtons;

  // Also cleans up after an Open that failed halfway, so each member may still be null. The order
  // matters: the audio output is withdrawn before its object dies, and the passes and text cache
  // go while their context exists and is current, since GL objects can only be deleted then.
  // Context, window and SDL follow.
  ~State() {
    // Another output may have been installed since; that one is left in place.
    if (audio && AudioOutput::Current() == audio.get()) AudioOutput::Install(nullptr);
    audio.reset();
    if (context) SDL_GL_MakeCurrent(window, context);
    text.reset();
    ui.reset();
    scene.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Shuts SDL down entirely only when no other subsystem is still in use.
    if (SDL_WasInit(0) == 0) SDL_Quit();
  }

  // Copies the drawable size to the user interface and to the cameras of the loaded scenes, those
  // on inactive objects included, so a camera switched on later already has the right size.
  void SyncSizes() {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    width = std::max(w, 1);
    height = std::max(h, 1);
    Ui::UiSystem::Of(*app).SetScreenSize(Vec2(static_cast<float>(width), static_cast<float>(height)));
    ForEachObject(*app, [&](SceneObject& object) {
      for (Camera* camera : object.GetComponents<Camera>()) {
        camera->pixelWidth = static_cast<float>(width);
        camera->pixelHeight = static_cast<float>(height);
      }
    });
  }

  // Window coordinates (top-left origin, window units) as screen pixels (bottom-left
  // origin, drawable pixels), at the centre of the pixel.
  Vec2 ToScreen(float x, float y) const {
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    // In a 540 by 960 window with a 1080 by 1920 drawable both scales are 2, so a click at (0, 0)
    // becomes (1, 1919).
    const float sx = ww > 0 ? static_cast<float>(width) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(height) / static_cast<float>(wh) : 1.0f;
    return {(x + 0.5f) * sx, static_cast<float>(height) - (y + 0.5f) * sy};
  }

  // The pick made here only decides which button is drawn pressed; PointerDown gets the press
  // whatever was hit. An earlier entry for the same pointer is dropped first, so a press that
  // misses every button leaves none marked.
  void Press(int id, const Vec2& at, PointerSource source) {
    auto& pointers = PointerSystem::Of(*app);
    const PointerSystem::Target target = pointers.Pick(at);
    pressedButtons.erase(id);
    if (target.object && target.ui && target.interactable) {
      // The hit object is often a label or image inside the button, so the button is looked for up
      // the parents.
      if (auto* button = target.object->GetComponentInParent<Ui::UiButton>(); button && button->IsInteractable()) {
        pressedButtons[id] = Ref<SceneObject>(&button->Owner());
      }
    }
    pointers.PointerDown(id, at, source);
  }

  void Release(int id, const Vec2& at) {
    pressedButtons.erase(id);
    PointerSystem::Of(*app).PointerUp(id, at);
  }

  // Returns the small id of a finger, or -2 for an unknown one when make is false. A new finger
  // gets the lowest free id: with 0 and 1 down, lifting 0 gives the next finger 0 again.
  int FingerPointer(SDL_FingerID finger, bool make) {
    if (auto it = fingers.find(finger); it != fingers.end()) return it->second;
    if (!make) return -2;
    int id = 0;
    while (std::any_of(fingers.begin(), fingers.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers[finger] = id;
    return id;
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: closed = true; break;
      // A phone sends the game to the background before it may kill it: that is the
      // application pause, and what the game kept is saved then.
      case SDL_APP_WILLENTERBACKGROUND: app->SetPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: app->SetPaused(false); break;
      case SDL_WINDOWEVENT:
        // SDL has one event queue for all windows of the process, so events of other windows are
        // ignored here.
        if (e.window.windowID != SDL_GetWindowID(window)) break;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) SyncSizes();
        // A player who switches away may never come back: what the game kept is saved then.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app->SetFocused(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app->SetFocused(true);
        break;
      case SDL_KEYDOWN:
        // Key repeats are ignored, or holding Escape would flip the pause over and over.
        if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) app->SetPaused(!app->IsPaused());
        break;
      // Touches arrive as touches; SDL's copies of them as mouse events are left out so a
      // finger is not two pointers.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Press(PointerSystem::MousePointerId, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
              PointerSource::Mouse);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        PointerSystem::Of(*app).PointerMove(PointerSystem::MousePointerId,
                                            ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Release(PointerSystem::MousePointerId,
                ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives touches as fractions of the window from its top left, so y is flipped: (0.25,
        // 0.25) on 1080 by 1920 becomes (270, 1440).
        const Vec2 at(e.tfinger.x * static_cast<float>(width), (1.0f - e.tfinger.y) * static_cast<float>(height));
        // Only a finger going down makes a pointer. A motion or lift without a known press gets -2
        // and is dropped.
        const int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        if (e.type == SDL_FINGERDOWN) {
          Press(id, at, PointerSource::Touch);
        } else if (e.type == SDL_FINGERMOTION) {
          PointerSystem::Of(*app).PointerMove(id, at);
        } else {
          Release(id, at);
          // Forgotten only after the release has used the id, which is then free for another
          // finger.
          fingers.erase(e.tfinger.fingerId);
        }
        break;
      }
      default: break;
    }
  }
};

Frontend::Frontend(std::unique_ptr<State> state) : _state(std::move(state)) {}
// Defaulted here because destroying the unique_ptr needs the full definition of State, which the
// header only declares.
Frontend::~Frontend() = default;

// Until State exists, each failure undoes the SDL start-up by hand. After that a plain return is
// enough, because State's destructor releases whatever was made so far.
std::unique_ptr<Frontend> Frontend::Open(Application& app, const WindowSettings& settings, std::string& problem) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    problem = std::string("no display to open a window on (") + SDL_GetError() + ")";
    if (SDL_WasInit(0) == 0) SDL_Quit();
    return nullptr;
  }
  // Where there is no display SDL falls back to drawing off screen, which would leave a
  // player looking at nothing; that counts as no display unless asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
      !(asked && std::string_view(asked) == driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
    problem = "no display to open a window on (set DISPLAY or WAYLAND_DISPLAY)";
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->app = &app;
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before either.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  const int width = std::clamp(settings.width, 64, 8192);
  const int height = std::clamp(settings.height, 64, 8192);
  state->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!state->window) {
    problem = std::string("cannot open a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  // The new context is also made current, which the passes below need to compile their shaders.
  state->context = SDL_GL_CreateContext(state->window);
  if (!state->context) {
    problem = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);

  std::string shaderProblem;
  state->ui = std::make_unique<UiPass>(shaderProblem);
  if (!state->ui->Ok()) {
    problem = "the user-interface shaders do not build: " + shaderProblem;
    return nullptr;
  }
  state->scene = std::make_unique<ScenePass>(shaderProblem);
  if (!state->scene->Ok()) {
    problem = "the scene shaders do not build: " + shaderProblem;
    return nullptr;
  }

  const std::filesystem::path font = settings.fontFile.empty() ? DefaultFontFile() : settings.fontFile;
  std::string fontProblem;
  state->text = TextCache::Open(font, fontProblem);
  if (!state->text) Log::Warning("No font: " + fontProblem + "; text labels are not drawn");

  if (settings.sound) {
    std::string audioProblem;
    state->audio = SynthAudio::Open(audioProblem);
    if (state->audio) {
      // Only a plain pointer is handed over; State keeps ownership and withdraws it in its
      // destructor.
      AudioOutput::Install(state->audio.get());
    } else {
      Log::Warning("The run is silent: " + audioProblem);
    }
  }

  PointerSystem::Of(app);
  Ui::UiSystem::Of(app);
  // Gives cameras and canvases the window's real size before the caller gets the front end, in
  // place of the user interface's default 1080 by 1920.
  state->SyncSizes();
  return std::unique_ptr<Frontend>(new Frontend(std::move(state)));
}

bool Frontend::PumpEvents() {
  State& s = *_state;
  // Cameras of a scene loaded since the last frame learn the screen size before input
  // is turned into rays through them.
  s.SyncSizes();
  SDL_Event event;
  while (SDL_PollEvent(&event)) s.Handle(event);
  // The queue is emptied even when a close event is among the first, so later events still reach
  // the application.
  return !s.closed;
}

bool Frontend::Closed() const {
  return _state->closed;
}

void Frontend::Draw() {
  State& s = *_state;
  SDL_GL_MakeCurrent(s.window, s.context);
  // The application may have loaded a scene since PumpEvents, and its cameras need the size before
  // they draw.
  s.SyncSizes();
  s.drawCalls = 0;
  glViewport(0, 0, s.width, s.height);
  // glClear obeys the depth mask, so with depth writes left off the old depths would survive into
  // this frame.
  glDepthMask(GL_TRUE);
  glClearColor(Clear[0], Clear[1], Clear[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // When there is no main camera, the walk below settles for the first enabled one it meets on an
  // active object.
  const Camera* camera = Camera::Main(*s.app);
  std::vector<const ParticleSystem*> particles;
  std::vector<const TrailRenderer*> trails;
  ForEachObject(*s.app, [&](SceneObject& object) {
    // This skips only the one object; its children are still visited and tested in their turn.
    if (!object.ActiveInHierarchy()) return;
    for (const ParticleSystem* p : object.GetComponents<ParticleSystem>()) {
      if (p->IsActiveAndEnabled() && p->ParticleCount() > 0) particles.push_back(p);
    }
    for (const TrailRenderer* t : object.GetComponents<TrailRenderer>()) {
      // A trail needs two points to span any length.
      if (t->IsActiveAndEnabled() && t->PointCount() > 1) trails.push_back(t);
    }
    if (!camera) {
      for (const Camera* c : object.GetComponents<Camera>()) {
        if (!camera && c->IsActiveAndEnabled()) camera = c;
      }
    }
  });
  if (camera) {
    s.scene->Draw(*s.app, *camera, particles, trails, s.drawCalls);
  } else if (!s.warnedNoCamera && s.app->SceneCount() > 0) {
    s.warnedNoCamera = true;
    Log::Info("No camera in the scene: only the user interface is drawn");
  }
  std::vector<const SceneObject*> pressed;
  for (const auto& [id, object] : s.pressedButtons) {
    // A button's object may be destroyed while the pointer is still down, so an empty reference is
    // passed over.
    if (object) pressed.push_back(object.Get());
  }
  // Set again so that the user interface covers the whole window whatever viewport the scene pass
  // left behind.
  glViewport(0, 0, s.width, s.height);
  s.ui->Draw(*s.app, Vec2(static_cast<float>(s.width), static_cast<float>(s.height)), s.text.get(), pressed,
             s.drawCalls);
  if (s.text) s.text->EndFrame();
}

// With vsync on, the swap may block until the display refreshes.
void Frontend::Present() {
  SDL_GL_SwapWindow(_state->window);
}

void Frontend::Finish() {
  glFinish();
}

// Call it after Draw and before Present: a swap leaves the contents of the back buffer undefined.
// It reads through the context Draw made current, at the size Draw used.
Image Frontend::ReadPixels() const {
  const State& s = *_state;
  Image image;
  image.width = s.width;
  image.height = s.height;
  image.rgba.resize(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 4);
  glReadBuffer(GL_BACK);
  // Rows are written without padding, which is the layout Image::At indexes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  return image;
}

Vec2 Frontend::DrawableSize() const {
  return Vec2(static_cast<float>(_state->width), static_cast<float>(_state->height));
}
std::uint32_t Frontend::WindowId() const {
  return SDL_GetWindowID(_state->window);
}
bool Frontend::HasText() const {
  return _state->text != nullptr;
}
bool Frontend::HasSound() const {
  return _state->audio != nullptr;
}
// Draw starts the count again from zero, so this is 0 until the first frame is drawn.
int Frontend::DrawCalls() const {
  return _state->drawCalls;
}

}  // namespace Vorn::Engine::Window
