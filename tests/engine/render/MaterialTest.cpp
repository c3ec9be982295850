// Materials: properties by name and by process-wide id, the version the front end keys its
// caches on, copies, and the asset file form with its load checks.
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Material.h"
#include "support/World.h"

using namespace Vorn::Engine;

namespace {

// Checks that a Material stores and returns what it is given, first through its setters and
// getters, then through the asset text that AssetDatabase reads and writes. Load wraps a fragment
// of JSON fields in the asset envelope and hands it to the database, and Issues joins whatever the
// database reported into one string to search. Both work on the fixture's own database, which
// gtest builds anew for each test. Within a test the reported issues pile up, so a test that loads
// several assets clears them before the next load.
class MaterialTest : public Vorn::Testing::WorldTest {
 protected:
  AssetDatabase assets;

  // `fields` has to be a complete JSON object, braces included, because it is pasted into the
  // envelope unchanged. The name also forms the file name, so "Look" is reported as
  // "Look.asset.json". The result is null when the database returns nothing or an asset of another
  // type.
  Material* Load(const std::string& fields, const std::string& name = "Look") {
    const std::string text =
        R"({"format": "vorn.asset", "version": 1, "type": "Vorn.Engine.Material", "fields": )" + fields + "}";
    return dynamic_cast<Material*>(assets.LoadAsset(name, text, name + ".asset.json"));
  }
  std::string Issues() const {
    std::string out;
    for (const LoadIssue& issue : assets.Issues()) out += issue.Text() + "\n";
    return out;
  }
};

}  // namespace

TEST_F(MaterialTest, PropertiesAreReadByNameOrByIdAndUnsetOnesHaveTheirDefaults) {
  Material m("Fur");
  EXPECT_EQ(m.color(), (Color{1, 1, 1, 1})) << "an unset main colour draws the mesh as it is";
  // The default depends on the name: the main colour starts as opaque white, the emission colour
  // as black with zero alpha, so neither alters a mesh until it is set.
  EXPECT_EQ(m.GetColor(Material::EmissionColorName), (Color{0, 0, 0, 0}));
  // The reads above must not have stored their defaults as if they had been set.
  EXPECT_FALSE(m.HasColor(Material::ColorName));
  EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);

  const int glow = Material::PropertyToID("_EmissionColor");
  EXPECT_EQ(Material::PropertyToID("_EmissionColor"), glow) << "the same name keeps its id";
  // Ids are compared with one another and never with fixed numbers, since other tests in the same
  // process may have registered names earlier.
  EXPECT_NE(Material::PropertyToID("_Dissolve"), glow);
  EXPECT_EQ(Material::PropertyName(glow), "_EmissionColor");
  // An id that was never handed out gives an empty name.
  EXPECT_EQ(Material::PropertyName(-1), "");

  m.SetColor(glow, {1, 0.5f, 0, 1});
  EXPECT_EQ(m.GetColor(Material::EmissionColorName), (Color{1, 0.5f, 0, 1})) << "set by id, read by name";
  // SetMainColor and ColorName reach the same entry, so the second call overwrites green with
  // blue. With the emission colour that leaves two colours, not three.
  m.SetMainColor({0, 1, 0, 1});
  m.SetColor(Material::ColorName, {0, 0, 1, 1});
  EXPECT_EQ(m.color(), (Color{0, 0, 1, 1}));
  EXPECT_EQ(m.Colors().size(), 2u) << "setting a name again replaces its value";
  m.SetFloat(Material::PropertyToID("_Dissolve"), 0.25f);
  EXPECT_EQ(m.GetFloat("_Dissolve"), 0.25f);
}

TEST_F(MaterialTest, TheVersionMovesOnEveryChangeAndOnlyThen) {
  Material m;
  std::uint64_t seen = m.Version();
  // Tells whether the version moved since the last call, then takes the current one as the new
  // base. A change is therefore reported once, and the checks below depend on their order.
  const auto changed = [&] {
    const bool moved = m.Version() != seen;
    seen = m.Version();
    return moved;
  };
  m.SetColor("_Color", {1, 0, 0, 1});
  EXPECT_TRUE(changed());
  m.SetColor("_Color", {1, 0, 0, 1});
  EXPECT_FALSE(changed()) << "the same value again is no change";
  m.SetFloat("_Cutoff", 0.5f);
  EXPECT_TRUE(changed());
  m.SetTexture("_BaseTexture", "Fur");
  EXPECT_TRUE(changed());
  // This slot already names the image "Fur"; a successful call has to take that name out as well
  // as store the pattern.
  EXPECT_TRUE(m.SetGeneratedTexture("_BaseTexture", "Dots"));
  EXPECT_TRUE(changed());
  EXPECT_FALSE(m.SetGeneratedTexture("_BaseTexture", "Plaid"));
  EXPECT_FALSE(changed()) << "a refused pattern changes nothing";
  EXPECT_EQ(m.GetTexture("_BaseTexture")->generated, "Dots");
  EXPECT_EQ(m.GetTexture("_BaseTexture")->texture, "") << "a slot holds an image or a pattern, not both";
  m.shader = "Unlit";
  EXPECT_TRUE(changed()) << "the shader is a public field; a change to it still shows";
  // The edit to the public field is counted once. Were it noticed again on a later read, caches
  // keyed on the version would be rebuilt without need.
  EXPECT_FALSE(changed());
}

TEST_F(MaterialTest, ACloneIsIndependentOfItsOriginal) {
  Material original("Scales");
  original.shader = "Transparent";
  original.SetColor("_Color", {1, 0, 0, 0.5f});
  original.SetFloat("_Glossiness", 0.7f);
  original.SetGeneratedTexture("_BaseTexture", "Stripes");
  const auto copy = original.Clone("Scales copy");
  EXPECT_EQ(copy->Name(), "Scales copy");
  EXPECT_EQ(copy->shader, "Transparent");
  EXPECT_EQ(copy->GetColor("_Color"), (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(copy->GetFloat("_Glossiness"), 0.7f);
  ASSERT_NE(copy->GetTexture("_BaseTexture"), nullptr);
  EXPECT_EQ(copy->GetTexture("_BaseTexture")->generated, "Stripes");
  // Written after the comparisons above, so that a colour table shared by the two materials would
  // show up in the original.
  copy->SetColor("_Color", {0, 1, 0, 1});
  EXPECT_EQ(original.GetColor("_Color"), (Color{1, 0, 0, 0.5f}));
}

TEST_F(MaterialTest, TheAssetFileFormReadsBackWhatWasWritten) {
  Material m("Shell");
  m.shader = "Unlit";
  m.SetColor("_Color", {0.2f, 0.4f, 0.6f, 1});
  // Alpha 1 differs from the unset default of {0, 0, 0, 0}, so an entry lost on the way to the
  // file or back would be noticed.
  m.SetColor("_EmissionColor", {0, 0, 0, 1});
  m.SetFloat("_Glossiness", 0.3f);
  m.SetTexture("_BaseTexture", "ShellPattern");
  const std::string text = assets.WriteAsset(m);
  EXPECT_NE(text.find("\"_colors\""), std::string::npos) << text;
  auto* back = dynamic_cast<Material*>(assets.LoadAsset("Shell", text, "Shell.asset.json"));
  ASSERT_NE(back, nullptr) << Issues();
  EXPECT_EQ(Issues(), "");
  EXPECT_EQ(back->shader, "Unlit");
  // Exact comparison is meant: the decimal text has to carry enough digits to give back the same
  // float.
  EXPECT_EQ(back->GetColor("_Color"), (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(back->GetColor("_EmissionColor"), (Color{0, 0, 0, 1}));
  EXPECT_EQ(back->GetFloat("_Glossiness"), 0.3f);
  ASSERT_NE(back->GetTexture("_BaseTexture"), nullptr);
  EXPECT_EQ(back->GetTexture("_BaseTexture")->texture, "ShellPattern");
  // The scale was never set, so this is the default after a round trip.
  EXPECT_EQ(back->GetTexture("_BaseTexture")->scale, Vec2(1, 1));
  // Writing the loaded copy gives the same text again, so saving an unchanged material does not
  // alter its file.
  EXPECT_EQ(assets.WriteAsset(*back), text);
}

TEST_F(MaterialTest, BadSettingsAreReportedWithFileAndPathAndCostOnlyThemselves) {
  struct Case {
    const char* fields;
    const char* issue;
  };
  const Case cases[] = {
      {R"({"shader": "Glass"})", "Look.asset.json: $.fields.shader: unknown shader 'Glass'; expected Lit, Unlit or"},
      {R"({"_colors": [{"name": "", "value": {"r": 1, "g": 0, "b": 0, "a": 1}}]})",
       "$.fields._colors[0].name: a property needs a name"},
      {R"({"_floats": [{"name": "_Cutoff", "value": 0.5}, {"name": "_Cutoff", "value": 0.9}]})",
       "$.fields._floats[1].name: '_Cutoff' is set twice; the first entry is used"},
      {R"({"_floats": [{"name": "_Cutoff", "value": null}]})",
       "$.fields._floats[0].value: expected a finite number, found null"},
      {R"({"_textures": [{"name": "_BaseTexture", "generated": "Plaid"}]})",
       "$.fields._textures[0].generated: unknown generated texture 'Plaid'"},
      {R"({"_textures": [{"name": "_BaseTexture", "texture": "Fur", "generated": "Dots"}]})",
       "$.fields._textures[0].generated: the slot names both an image ('Fur') and a generated texture"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Without this, an issue left by an earlier case could satisfy the search for this one.
    assets.ClearIssues();
    // The first asset keeps the plain name, because its expected text starts with
    // "Look.asset.json". The increment is complete before the number is converted, so the
    // following ones are Look2, Look3 and so on.
    Material* m = Load(c.fields, "Look" + std::string(n++ ? std::to_string(n) : ""));
    // A bad setting still yields a material; null would mean that the whole asset was refused.
    ASSERT_NE(m, nullptr) << c.fields;
    EXPECT_NE(Issues().find(c.issue), std::string::npos) << "fields " << c.fields << "\nissues:\n" << Issues();
  }

  assets.ClearIssues();
  // Bad entries of several kinds beside good ones in a single asset, to show that one refusal does
  // not stop the reading of the rest.
  Material* m = Load(R"({"shader": "Glass", "_colors": [{"name": "_Color", "value": {"r": 1, "g": 0, "b": 0, "a": 1}}],
                         "_floats": [{"name": "_Cutoff", "value": 0.5}, {"name": "_Cutoff", "value": 0.9}],
                         "_textures": [{"name": "_BaseTexture", "generated": "Plaid"}]})",
                     "Mixed");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shader, "Lit") << "a refused shader keeps the default";
  EXPECT_EQ(m->GetColor("_Color"), (Color{1, 0, 0, 1})) << "the good entries load";
  EXPECT_EQ(m->GetFloat("_Cutoff"), 0.5f) << "the first of two entries wins";
  EXPECT_EQ(m->Floats().size(), 1u);
  // The slot itself is kept under its name even though its pattern was refused, so the lookup
  // succeeds and only the pattern is blank.
  ASSERT_NE(m->GetTexture("_BaseTexture"), nullptr);
  EXPECT_EQ(m->GetTexture("_BaseTexture")->generated, "") << "an unknown pattern leaves the slot empty";
}
