// What the window makes of materials and light beyond plain colours: texture slots (an
// image from the content's textures folder, a generated pattern), images that cannot be
// had, and the shadow of a caster that stands outside the view.
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "engine/window/TextureCache.h"

namespace Vorn::Test {
namespace {

bool Red(const Color& c) {
  return Near(c, 0.9f, 0.12f, 0.12f, 0.1f);
}
bool Blue(const Color& c) {
  return Near(c, 0.12f, 0.24f, 0.9f, 0.1f);
}

// The Textured fixture: the Halves image (red left, blue right, a yellow top row) on the
// left plane, Stripes four times across the right one, both unlit and white.
TEST_F(WindowTest, TextureSlotsDrawTheirImageAndTheirPattern) {
  Open("Textured", FixtureContent());
  const Engine::Window::Image frame = Frame();
  EXPECT_TRUE(Red(frame.At(45, 240))) << "the image's left half";
  EXPECT_TRUE(Blue(frame.At(120, 240))) << "the image's right half";
  const Color top = frame.At(80, 305);
  EXPECT_TRUE(top.r > 0.8f && top.g > 0.6f && top.b < 0.3f) << "the image's first row belongs at the top";
  int white = 0, grey = 0, bands = 0;
  bool wasWhite = true;
  for (int x = 163; x < 308; ++x) {
    const Color c = frame.At(x, 240);
    const bool isWhite = Near(c, 1, 1, 1, 0.04f);
    if (isWhite) ++white;
    if (Near(c, 0.84f, 0.84f, 0.84f, 0.04f)) ++grey;
    if (isWhite != wasWhite) ++bands;
    wasWhite = isWhite;
  }
  EXPECT_GT(white, 50);
  EXPECT_GT(grey, 50);
  EXPECT_GE(bands, 6) << "four tiles of stripes";
}

TEST_F(WindowTest, AnImageThatCannotBeHadDrawsWhiteAndIsSaidOnce) {
  Engine::ScopedLogCapture log;
  Open("Textured", FixtureContent());
  auto* assets = app->GetSystem<Engine::AssetDatabase>();
  ASSERT_NE(assets, nullptr);
  Engine::Ref<Engine::Material> halves = assets->Get<Engine::Material>("Halves");
  ASSERT_TRUE(halves);
  struct Case {
    const char* image;
    const char* said;
  };
  const Case cases[] = {
      {"Nowhere", "Texture 'Nowhere' of material 'Halves' is not drawn: no file "},
      {"../data/Grass.asset.json",
       "Texture '../data/Grass.asset.json' of material 'Halves' is not drawn: an image is named by a path inside "
       "the content's textures folder; the slot draws white"},
  };
  for (const Case& c : cases) {
    halves->SetTexture(Engine::Material::BaseTextureName, c.image);
    Frame();
    const Engine::Window::Image frame = Frame();
    EXPECT_TRUE(Near(frame.At(45, 240), 1, 1, 1, 0.03f)) << c.image;
    EXPECT_TRUE(Near(frame.At(120, 240), 1, 1, 1, 0.03f)) << c.image;
    EXPECT_TRUE(log->Contains(c.said)) << c.image;
  }
  EXPECT_EQ(log->Count("Texture 'Nowhere'"), 1u) << "said once, not every frame";
}

TEST(TextureCache, ImageNamesStayInsideTheTexturesFolder) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("vorn-textures-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "textures" / "trees");
  std::filesystem::create_symlink("/etc", root / "textures" / "out");
  struct Case {
    const char* name;
    const char* path;  // below the root; null when refused
  };
  const Case cases[] = {
      {"Bark", "textures/Bark.png"},
      {"trees/Bark.jpg", "textures/trees/Bark.jpg"},
      {"../scenes/Level.scene.json", nullptr},
      {"trees/../../secret", nullptr},
      {"/etc/passwd", nullptr},
      {"", nullptr},
      {"out/passwd", nullptr},
  };
  for (const Case& c : cases) {
    std::string problem;
    const auto path = Engine::Window::TextureCache::ImagePath(root, c.name, problem);
    if (c.path) {
      EXPECT_EQ(path, root / c.path) << c.name;
      EXPECT_EQ(problem, "") << c.name;
    } else {
      EXPECT_TRUE(path.empty()) << c.name;
      EXPECT_FALSE(problem.empty()) << c.name;
    }
  }
  std::filesystem::remove_all(root);
  EXPECT_TRUE(Engine::Window::TextureCache::PatternPixels("Plaid").empty());
  EXPECT_EQ(Engine::Window::TextureCache::PatternPixels("Checker").size(),
            std::size_t{4} * Engine::Window::TextureCache::PatternSize * Engine::Window::TextureCache::PatternSize);
}

// The OutsideCaster fixture: a camera looking straight down on grass, and a tall pillar just
// past the left edge of the view, whose shadow the light throws in across the grass.
TEST_F(WindowTest, ACasterJustOutsideTheViewThrowsItsShadowIntoIt) {
  Open("OutsideCaster", FixtureContent());
  auto shadowed = [](const Engine::Window::Image& f) {
    int count = 0;
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) {
        const Color c = f.At(x, y);
        if (c.g > c.r + 0.1f && c.g < 0.55f) ++count;
      }
    }
    return count;
  };
  // A textured receiver: its texture is made in the middle of the frame, which must not
  // take the shadow map's place.
  Engine::Ref<Engine::Material> grass = app->GetSystem<Engine::AssetDatabase>()->Get<Engine::Material>("Grass");
  ASSERT_TRUE(grass);
  grass->SetGeneratedTexture(Engine::Material::BaseTextureName, "White");
  const Engine::Window::Image frame = Frame();
  Engine::SceneObject* pillar = app->Find("Pillar");
  ASSERT_NE(pillar, nullptr);
  EXPECT_FALSE(pillar->GetComponent<Engine::MeshRenderer>()->IsVisible()) << "the pillar itself is out of view";
  EXPECT_EQ(CountDifferent(frame, 0, 0, frame.width, frame.height, 0.55f, 0.55f, 0.55f, 0.12f),
            frame.width * frame.height)
      << "the pillar's grey is on screen";
  EXPECT_GT(shadowed(frame), 5000) << "no shadow from outside the view";
  EXPECT_GT(frame.At(250, 240).g, 0.7f) << "grass away from the shadow is lit";

  pillar->GetTransform().SetPosition({-40, 6, 0});
  EXPECT_LT(shadowed(Frame()), 50) << "a caster far away shadows nothing here";
}

}  // namespace
}  // namespace Vorn::Test
