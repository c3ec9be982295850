// Identifiers held as values: every text reads back exactly as it was given, whichever way
// it is held, and identifiers compare, hash and copy as the texts they stand for.

#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Guid.h"
#include "engine/runtime/Identifier.h"

using namespace Vorn::Engine;

namespace {

// Texts held as bits (a lower-case version-4 GUID) and texts held as themselves.
const std::vector<std::string> Texts = {
    "",
    "0d3c8a52-6f1e-4b7a-9c2d-51e8f0a4b6c3",  // version 4: held as its bits
    "0d3c8a52-6f1e-4b7a-0c2d-51e8f0a4b6c3",  // version 4, another variant digit
    "01234567-89ab-cdef-0123-456789abcdef",  // well formed, not version 4
    "0D3C8A52-6F1E-4B7A-9C2D-51E8F0A4B6C3",  // upper case
    "0d3c8a52-6f1e-4b7a-9c2d-51e8f0a4b6c",   // one digit short
    "no-such-port",
    "a",
    std::string("with\0zero", 9),
};

TEST(Identifier, EveryTextReadsBackExactlyAndComparesWithItself) {
  for (const std::string& text : Texts) {
    const Identifier id(text);
    EXPECT_EQ(id.Text(), text);
    EXPECT_EQ(id.Size(), text.size());
    EXPECT_EQ(id.Empty(), text.empty());
    EXPECT_TRUE(id == std::string_view(text)) << text;
    EXPECT_EQ(id, Identifier(text)) << text;
    EXPECT_EQ(id.Hash(), Identifier(text).Hash()) << text;
  }
  EXPECT_TRUE(Identifier(Texts[1]).IsGuid());
  EXPECT_FALSE(Identifier(Texts[3]).IsGuid()) << "a GUID of another version is kept as text";
  EXPECT_FALSE(Identifier(Texts[4]).IsGuid());
}

TEST(Identifier, DifferentTextsAreDifferentIdentifiers) {
  std::unordered_set<Identifier> seen;
  for (const std::string& text : Texts) {
    for (const std::string& other : Texts) {
      EXPECT_EQ(Identifier(text) == Identifier(other), text == other) << text << " / " << other;
      EXPECT_EQ(Identifier(text) == std::string_view(other), text == other) << text << " / " << other;
    }
    seen.insert(Identifier(text));
  }
  EXPECT_EQ(seen.size(), Texts.size());
}

TEST(Identifier, CopiesAndMovesKeepTheTextAndLeaveTheSourceEmptyWhenMoved) {
  for (const std::string& text : Texts) {
    Identifier a(text);
    Identifier b = a;
    Identifier c;
    c = b;
    EXPECT_EQ(c.Text(), text);
    Identifier d = std::move(b);
    EXPECT_EQ(d.Text(), text);
    EXPECT_TRUE(b.Empty());  // NOLINT(bugprone-use-after-move): moved from on purpose
    a = Identifier("replaced");
    EXPECT_EQ(c.Text(), text) << "a copy does not share a later assignment";
    const Identifier& same = c;
    c = same;
    EXPECT_EQ(c.Text(), text) << "assigned to itself";
  }
}

TEST(Identifier, FreshOnesAreWellFormedVersionFourGuidsAndDistinct) {
  std::unordered_set<Identifier> seen;
  for (int i = 0; i < 500; ++i) {
    const Identifier id = Identifier::New();
    ASSERT_TRUE(id.IsGuid());
    const std::string text = id.Text();
    ASSERT_TRUE(Guid::IsWellFormed(text)) << text;
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
    EXPECT_EQ(Identifier(text), id);
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 500u);
}

// In the stored form an identifier is its text, whatever the text is.
struct Named {
  Identifier id;
  static void Reflect(Reflection::TypeBuilder<Named>& t) {
    t.Name("Vorn.Tests.Identifiers.Named");
    t.Field("id", &Named::id);
  }
};

TEST(Identifier, IsAStringInTheStoredFormAndReadsBackFromIt) {
  Reflection::Registry registry;
  registry.Add<Named>();
  Json::Options options;
  options.registry = &registry;
  for (const std::string& text : Texts) {
    Named named{Identifier(text)};
    const Json::Value json = Json::Write(Reflection::Instance(&named, registry.Find<Named>()), options);
    EXPECT_EQ(json["id"], text);
    Named read;
    Json::Overwrite(Reflection::Instance(&read, registry.Find<Named>()), json, options);
    EXPECT_EQ(read.id.Text(), text);
  }
  Named read;
  EXPECT_THROW(
      Json::Overwrite(Reflection::Instance(&read, registry.Find<Named>()), Json::Parse(R"({"id": 5})"), options),
      Json::JsonError);
}

}  // namespace
