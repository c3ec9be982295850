// Registry-driven JSON: every value kind both ways, overwrite semantics, errors with the
// JSON path of the bad entry, the bounds of Parse, non-finite numbers and short floats.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Object.h"

using namespace Vorn::Engine;
using namespace Vorn::Engine::Reflection;
namespace J = Vorn::Engine::Json;

namespace {

// Stored as its underlying integer, not by name: Sleepy is written as -2, and reading the string
// "Angry" is refused. The gaps and the negative value keep a position in the list from passing for
// the value.
enum class Mood { Calm = 0, Angry = 3, Sleepy = -2 };

// The defaults 0 and "item" are part of what the tests expect: a record made during reading starts
// from them, so {"value": 4} gives {4, "item"}. The defaulted comparison lets whole items and
// lists of items be compared.
struct Item {
  int value = 0;
  std::string label = "item";
  bool operator==(const Item&) const = default;
  static void Reflect(TypeBuilder<Item>& t) {
    t.Name("Test.Json.Item");
    t.Field("value", &Item::value);
    t.Field("label", &Item::label);
  }
};

// Gives the derived records an inherited field, so the tests can see that base members are written
// and read along with the record's own.
struct Base {
  virtual ~Base() = default;
  int baseValue = 1;
  static void Reflect(TypeBuilder<Base>& t) {
    t.Name("Test.Json.Base");
    t.Field("baseValue", &Base::baseValue);
  }
};

class Thing final : public Object {
 public:
  using Object::Object;
};

// One field for each kind of value the tests store. The order of the Field calls below is the
// order of the keys in the JSON, which one test compares in full, so adding, moving or renaming a
// field means updating that list.
struct Everything final : Base {
  bool flag = false;
  std::int32_t count = 0;
  std::int64_t big = 0;
  float ratio = 0;
  double precise = 0;
  std::string text;
  Mood mood = Mood::Calm;
  Vec2 uv{0, 0};
  Vec3 position{0, 0, 0};
  Vec4 plane{0, 0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Color tint{};
  Item item;
  std::shared_ptr<Item> pointer;
  Ref<Object> target;
  std::vector<int> numbers;
  std::vector<Item> items;
  std::vector<std::vector<float>> grid;
  Object* opaque = nullptr;  // no stored form
  int secret = 0;
  int kept = 0;

  static void Reflect(TypeBuilder<Everything>& t) {
    // Linking the base is what brings baseValue into the JSON; it comes ahead of the fields
    // declared here.
    t.Name("Test.Json.Everything").Base<Base>();
    t.Field("flag", &Everything::flag);
    t.Field("count", &Everything::count);
    t.Field("big", &Everything::big);
    t.Field("ratio", &Everything::ratio);
    t.Field("precise", &Everything::precise);
    t.Field("text", &Everything::text);
    t.Field("mood", &Everything::mood);
    t.Field("uv", &Everything::uv);
    t.Field("position", &Everything::position);
    t.Field("plane", &Everything::plane);
    t.Field("rotation", &Everything::rotation);
    t.Field("tint", &Everything::tint);
    t.Field("item", &Everything::item);
    t.Field("pointer", &Everything::pointer);
    t.Field("target", &Everything::target);
    t.Field("numbers", &Everything::numbers);
    t.Field("items", &Everything::items);
    t.Field("grid", &Everything::grid);
    t.Field("opaque", &Everything::opaque);
    // Private alone keeps a field out of the JSON in both directions: it is not written, and a
    // "_secret" member in the text leaves the field alone. Adding Stored, as on the next field,
    // brings it back in.
    t.Field("_secret", &Everything::secret).Private();
    t.Field("_kept", &Everything::kept).Private().Stored();
  }
};

// A chain of records through pointers, to nest as deep as a test wants.
struct Link {
  int depth = 0;
  // The type holds a pointer to itself, so writing a default record for an empty pointer, as is
  // done for Item, would have no end here. An empty next is written as null instead.
  std::shared_ptr<Link> next;
  static void Reflect(TypeBuilder<Link>& t) {
    t.Name("Test.Json.Link");
    t.Field("depth", &Link::depth);
    t.Field("next", &Link::next);
  }
};

// Settings whose NaN would spread: two bounded to finite numbers, one left open.
struct Lens {
  float size = 2;
  double distance = 3;
  float loose = 0;
  static void Reflect(TypeBuilder<Lens>& t) {
    t.Name("Test.Json.Lens");
    // Finite makes reading refuse null for this field and keep the old value. Without it, as for
    // loose, null becomes NaN.
    t.Field("size", &Lens::size).With(J::Finite());
    t.Field("distance", &Lens::distance).With(J::Finite());
    t.Field("loose", &Lens::loose);
  }
};

class JsonTest : public ::testing::Test {
 protected:
  // The options hold a pointer to this fixture's registry, so types added later, in a derived
  // fixture or inside a test, are seen by the same options. Each test gets a new fixture, and so a
  // new registry.
  JsonTest() {
    registry.Add<Lens>();
    registry.Add<Item>();
    registry.Add<Base>();
    registry.Add<Everything>();
    registry.Add<Link>();
    options.registry = &registry;
  }

  // Inside the fixture these short names hide the library functions of the same name, so a test
  // that handles a type other than Everything has to call J::Write and J::Overwrite with the
  // options itself.
  J::Value Write(const Everything& e) { return J::Write(e, options); }
  void Read(Everything& e, const J::Value& json) { J::Overwrite(e, json, options); }
  void ReadText(Everything& e, std::string_view text) { Read(e, J::Parse(text)); }

  // The path and message of the JsonError that reading `text` into a fresh object throws.
  std::string ErrorReading(std::string_view text) {
    Everything e;
    try {
      ReadText(e, text);
    } catch (const J::JsonError& error) {
      return error.what();
    }
    // Reached when nothing was thrown. Every expected text begins with a path, so an empty result
    // fails the caller's comparison instead of passing unnoticed.
    return "";
  }

  // Declared before the options that point to it, so it is destroyed after them.
  Registry registry;
  J::Options options;
};

// Gives the stored fields values different from their defaults, so a field lost in writing or
// reading shows up as a difference. The target is only referred to, not owned: the caller must
// keep it alive for as long as the reference has to resolve, and null leaves the reference empty.
Everything Filled(Object* target) {
  Everything e;
  e.baseValue = 11;
  e.flag = true;
  e.count = -123456;
  e.big = 9007199254740993;  // 2^53 + 1: survives only as an integer
  e.ratio = 0.1f;
  e.precise = 0.1;
  // Mixes characters that JSON has to escape (quote, backslash, newline) with a character of two
  // UTF-8 bytes, which must come back as the same bytes.
  e.text = "quote \" backslash \\ newline \n unicode \xc3\xa9";
  e.mood = Mood::Sleepy;
  e.uv = {0.5f, -0.25f};
  e.position = {1, 2, 3};
  e.plane = {4, 5, 6, 7};
  e.rotation = glm::normalize(Quat(0.9f, 0.1f, 0.2f, 0.3f));
  e.tint = {0.25f, 0.5f, 0.75f, 1};
  e.item = {42, "inner"};
  e.pointer = std::make_shared<Item>(Item{7, "pointed"});
  e.target.Reset(target);
  e.numbers = {3, 1, 2};
  e.items = {{1, "a"}, {2, "b"}};
  // The empty inner list must survive in its place; dropping it would move {3.5f} from index 2 to
  // index 1.
  e.grid = {{1, 2}, {}, {3.5f}};
  e.secret = 99;
  e.kept = 5;
  return e;
}

}  // namespace

TEST_F(JsonTest, EveryValueKindSurvivesARoundTripThroughText) {
  // Must live until the text has been read back, because the reference is stored as an instance ID
  // and looked up among live objects.
  Thing thing("thing");
  const Everything source = Filled(&thing);
  const std::string text = J::Dump(Write(source));

  Everything copy;
  ReadText(copy, text);
  EXPECT_EQ(copy.baseValue, 11);
  EXPECT_TRUE(copy.flag);
  EXPECT_EQ(copy.count, source.count);
  EXPECT_EQ(copy.big, source.big);
  // Exact equality is right for floating point here: the text written for a float or double is
  // enough to get the same value back, so no tolerance is needed.
  EXPECT_EQ(copy.ratio, source.ratio);
  EXPECT_EQ(copy.precise, source.precise);
  EXPECT_EQ(copy.text, source.text);
  EXPECT_EQ(copy.mood, Mood::Sleepy);
  EXPECT_EQ(copy.uv, source.uv);
  EXPECT_EQ(copy.position, source.position);
  EXPECT_EQ(copy.plane, source.plane);
  EXPECT_EQ(copy.rotation, source.rotation);
  EXPECT_EQ(copy.tint, source.tint);
  EXPECT_EQ(copy.item, source.item);
  ASSERT_NE(copy.pointer, nullptr);
  EXPECT_EQ(*copy.pointer, *source.pointer);
  EXPECT_NE(copy.pointer, source.pointer) << "a pointed record is read into a fresh object";
  EXPECT_EQ(copy.target.Get(), &thing);
  EXPECT_EQ(copy.numbers, source.numbers);
  EXPECT_EQ(copy.items, source.items);
  EXPECT_EQ(copy.grid, source.grid);
  EXPECT_EQ(copy.secret, 0) << "private fields are not stored";
  EXPECT_EQ(copy.kept, 5) << "unless marked stored";
}

TEST_F(JsonTest, MembersAreWrittenBaseFirstInDeclarationOrderWithTheirShapes) {
  const J::Value json = Write(Filled(nullptr));
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  // Twenty keys from twenty-two registered fields: "opaque" is missing because a raw object
  // pointer has no stored form, and "_secret" because it is private and not marked stored.
  EXPECT_EQ(keys, (std::vector<std::string>{"baseValue", "flag",   "count",    "big",   "ratio",    "precise", "text",
                                            "mood",      "uv",     "position", "plane", "rotation", "tint",    "item",
                                            "pointer",   "target", "numbers",  "items", "grid",     "_kept"}));
  EXPECT_EQ(J::Dump(json["position"]), R"({"x":1.0,"y":2.0,"z":3.0})");
  EXPECT_EQ(J::Dump(json["tint"]), R"({"r":0.25,"g":0.5,"b":0.75,"a":1.0})");
  EXPECT_EQ(json["mood"], -2);
  // The quaternion is written with x first, although its constructor takes w first. The beginning
  // alone is compared because normalizing leaves components with long decimals.
  EXPECT_EQ(J::Dump(json["rotation"]).substr(0, 5), R"({"x":)");
  EXPECT_EQ(json["target"]["instanceID"], 0) << "an empty reference";
}

TEST_F(JsonTest, OverwriteReplacesPresentMembersKeepsAbsentOnesAndIgnoresUnknownOnes) {
  Everything e = Filled(nullptr);
  // Each member is checked against what Filled put there. Position (1, 2, 3) with only y given
  // becomes (1, 9, 3), and the nested item keeps its 42. Lists do not merge: the two old items
  // give way to one new element, whose label is the default "item" and not the old "a".
  ReadText(e, R"({"count": 5, "unknown": {"deep": [1, 2]}, "position": {"y": 9}, "item": {"label": "renamed"},
             "numbers": [8], "items": [{"value": 3}], "_secret": 1})");
  EXPECT_EQ(e.count, 5);
  EXPECT_EQ(e.text, Filled(nullptr).text) << "absent members keep their values";
  EXPECT_EQ(e.position, Vec3(1, 9, 3)) << "absent components keep theirs";
  EXPECT_EQ(e.item, (Item{42, "renamed"}));
  EXPECT_EQ(e.numbers, std::vector<int>{8}) << "a list is replaced whole";
  EXPECT_EQ(e.items, (std::vector<Item>{{3, "item"}})) << "list elements start from their defaults";
  EXPECT_EQ(e.secret, 99) << "a private field is not read either";
}

TEST_F(JsonTest, PointedRecordsAreMadeWhenMissingAndEmptiedByNull) {
  Everything e;
  ReadText(e, R"({"pointer": {"value": 4}})");
  ASSERT_NE(e.pointer, nullptr);
  EXPECT_EQ(*e.pointer, (Item{4, "item"}));
  // Remembers the address, since equal contents alone could not tell a record changed in place
  // from a new one. Other holders of the shared pointer depend on that difference.
  const auto* same = e.pointer.get();
  ReadText(e, R"({"pointer": {"label": "x"}})");
  EXPECT_EQ(e.pointer.get(), same) << "an existing pointed record is overwritten in place";
  EXPECT_EQ(*e.pointer, (Item{4, "x"}));
  ReadText(e, R"({"pointer": null})");
  EXPECT_EQ(e.pointer, nullptr);
}

TEST_F(JsonTest, WrongKindsAreReportedWithTheJsonPathOfTheEntry) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The error texts are beginnings, not whole messages. 3000000000 is above the 32-bit maximum of
  // 2147483647, 18446744073709551615 is above the signed 64-bit maximum, and 1e39 is above the
  // largest float, about 3.4e38. Indexes in paths count from zero, so $.grid[1][1] is the second
  // entry of the second row.
  const Case cases[] = {
      {R"({"count": "five"})", "$.count: expected integer, found string"},
      {R"({"count": 1.5})", "$.count: expected integer"},
      {R"({"count": 3000000000})", "$.count: integer"},
      {R"({"big": 18446744073709551615})", "$.big: integer out of range"},
      {R"({"flag": 1})", "$.flag: expected boolean, found integer"},
      {R"({"ratio": "x"})", "$.ratio: expected number, found string"},
      {R"({"ratio": 1e39})", "$.ratio: number out of range for a float"},
      {R"({"text": 3})", "$.text: expected string, found integer"},
      {R"({"position": [1, 2, 3]})", "$.position: expected object, found array"},
      {R"({"position": {"y": true}})", "$.position.y: expected number, found boolean"},
      {R"({"item": {"value": "v"}})", "$.item.value: expected integer, found string"},
      {R"({"items": [{"value": 1}, {"label": 2}]})", "$.items[1].label: expected string, found integer"},
      {R"({"items": {}})", "$.items: expected array, found object"},
      {R"({"grid": [[1], [2, "x"]]})", "$.grid[1][1]: expected number, found string"},
      {R"({"pointer": 5})", "$.pointer: expected object, found integer"},
      {R"({"target": "name"})", "$.target: expected object reference, found string"},
      {R"({"mood": "Angry"})", "$.mood: expected integer, found string"},
      {R"([1, 2])", "$: expected object, found array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string error = ErrorReading(c.text);
    // rfind with start position 0 can match only at the beginning, so this checks that the message
    // starts with the expected text.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
  }
}

TEST_F(JsonTest, EnumerationsKeepEveryValueOfTheirOwnIntegerType) {
  // 4000000000 fits an unsigned 32-bit integer but not a signed one, so passing the value through
  // int would spoil it.
  enum class Wide : std::uint32_t { Low = 1, High = 4000000000u };
  enum class Tiny : std::int8_t { A = -3 };
  struct Enums final : Base {
    Wide wide = Wide::Low;
    Tiny tiny = Tiny::A;
    static void Reflect(TypeBuilder<Enums>& t) {
      t.Name("Test.Json.Enums").Base<Base>();
      t.Field("wide", &Enums::wide);
      t.Field("tiny", &Enums::tiny);
    }
  };
  registry.Add<Enums>();
  Enums e;
  e.wide = Wide::High;
  const J::Value json = J::Write(e, options);
  EXPECT_EQ(json["wide"], 4000000000u);
  Enums back;
  J::Overwrite(back, json, options);
  EXPECT_EQ(back.wide, Wide::High);
  EXPECT_EQ(back.tiny, Tiny::A);

  try {
    // The field's type holds -128 to 127. Cut down to eight bits, 300 would become 44, so the
    // value has to be checked before it is narrowed.
    J::Overwrite(back, J::Parse(R"({"tiny": 300})"), options);
    // Without this the test would pass when nothing is thrown, because the checks sit in the catch
    // block.
    FAIL() << "no error";
  } catch (const J::JsonError& error) {
    EXPECT_EQ(error.Path(), "$.tiny");
    EXPECT_NE(std::string(error.what()).find("300 out of range"), std::string::npos) << error.what();
  }
  EXPECT_EQ(back.tiny, Tiny::A) << "a refused value leaves the field as it was";
}

TEST_F(JsonTest, AFailedReadNamesThePathAndTheErrorCarriesIt) {
  Everything e;
  try {
    ReadText(e, R"({"items": [{"value": 1}, {"value": {}}]})");
    FAIL() << "no error";
  } catch (const J::JsonError& error) {
    EXPECT_EQ(error.Path(), "$.items[1].value");
  }
}

TEST_F(JsonTest, ObjectReferencesResolveWhileTheObjectLives) {
  // Held by a unique_ptr so that the test can destroy the object halfway through, while the JSON
  // still carries its ID.
  auto thing = std::make_unique<Thing>("thing");
  Everything e;
  e.target.Reset(thing.get());
  const J::Value json = Write(e);
  EXPECT_EQ(json["target"]["instanceID"], thing->InstanceID());

  Everything back;
  Read(back, json);
  EXPECT_EQ(back.target.Get(), thing.get());
  thing.reset();
  // Reads the same JSON that resolved a moment ago. The ID in it now belongs to no live object,
  // and that counts as an empty reference rather than an error.
  Everything late;
  Read(late, json);
  EXPECT_TRUE(late.target.IsEmpty()) << "a reference to a destroyed object reads as empty";
  EXPECT_EQ(Write(back)["target"]["instanceID"], 0) << "a dead reference is written as empty";
}

TEST_F(JsonTest, AReferenceOfTheWrongTypeIsRefusedWithItsPath) {
  struct Narrow final : Base {
    Ref<Thing> thing;
    static void Reflect(TypeBuilder<Narrow>& t) {
      t.Name("Test.Json.Narrow").Base<Base>();
      t.Field("thing", &Narrow::thing);
    }
  };
  registry.Add<Narrow>();
  // A live object with a valid ID, but of the base class and not a Thing. The lookup succeeds, so
  // the refusal has to come from comparing its type with what the field may hold.
  Object plain("plain");
  Narrow n;
  try {
    // The nested braces build {"thing": {"instanceID": n}}, the same shape the writer uses for a
    // reference.
    J::Overwrite(n, J::Value{{"thing", {{"instanceID", plain.InstanceID()}}}}, options);
    FAIL() << "no error";
  } catch (const J::JsonError& error) {
    EXPECT_EQ(error.Path(), "$.thing");
    EXPECT_NE(std::string(error.what()).find("'plain'"), std::string::npos) << error.what();
  }
}

TEST_F(JsonTest, ACustomObjectCodecWritesAndReadsReferences) {
  Thing thing("named");
  J::ObjectCodec codec;
  // An empty reference arrives here as null, so the pointer has to be checked before asking for
  // the name.
  codec.write = [](const Object* o) { return o ? J::Value(o->Name()) : J::Value(nullptr); };
  // Returning null leaves the reference empty, while throwing refuses the entry. The path of the
  // entry is handed in so that the codec's own error can say where it happened, here $.target.
  codec.read = [&](const J::Value& v, const std::string& path) -> Object* {
    if (v.is_null()) return nullptr;
    if (v == "named") return &thing;
    throw J::JsonError("no object named " + v.dump(), path);
  };
  // The options keep the address of the local codec, so it must outlive each read and write made
  // with them, including those inside ErrorReading.
  options.objects = &codec;
  Everything e;
  e.target.Reset(&thing);
  const J::Value json = Write(e);
  EXPECT_EQ(json["target"], "named");
  Everything back;
  Read(back, json);
  EXPECT_EQ(back.target.Get(), &thing);
  EXPECT_EQ(ErrorReading(R"({"target": "other"})"), "$.target: no object named \"other\"");
}

TEST_F(JsonTest, NonFiniteNumbersAreWrittenAsNullAndReadBackAsNaN) {
  Everything e;
  e.ratio = std::numeric_limits<float>::quiet_NaN();
  // JSON has no form for NaN or infinity, and both are written as null. The difference is lost on
  // the way: this infinity comes back as NaN.
  e.precise = std::numeric_limits<double>::infinity();
  e.position = {std::numeric_limits<float>::quiet_NaN(), 1, -std::numeric_limits<float>::infinity()};
  const std::string text = J::Dump(Write(e));
  EXPECT_NE(text.find(R"("ratio":null)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("precise":null)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("position":{"x":null,"y":1.0,"z":null})"), std::string::npos) << text;

  Everything back;
  ReadText(back, text);
  // NaN is not equal even to itself, so an equality check could not confirm it.
  EXPECT_TRUE(std::isnan(back.ratio));
  EXPECT_TRUE(std::isnan(back.precise));
  EXPECT_TRUE(std::isnan(back.position.x));
  EXPECT_EQ(back.position.y, 1);
}

TEST_F(JsonTest, AFieldBoundToFiniteNumbersRefusesNullAndKeepsItsValue) {
  // Whole messages are compared here, including the value the field keeps. 1e39 and "wide" are
  // refused for their size and kind, with the same messages a field without the bound gives.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"size": null})", "$.size: expected a finite number, found null; it keeps 2.0"},
      {R"({"distance": null})", "$.distance: expected a finite number, found null; it keeps 3.0"},
      {R"({"size": 1e39})", "$.size: number out of range for a float"},
      {R"({"size": "wide"})", "$.size: expected number, found string"},
  };
  for (const auto& [text, message] : cases) {
    Lens lens;
    try {
      J::Overwrite(lens, J::Parse(text), options);
      // Records the failure and lets the loop go on to the remaining cases, where FAIL would leave
      // the test.
      ADD_FAILURE() << text;
    } catch (const J::JsonError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
    EXPECT_EQ(lens.size, 2.0f) << text;
    EXPECT_EQ(lens.distance, 3.0) << text;
  }
  Lens lens;
  // The accepted side: -1e300 is finite for a double though far outside a float, and null is still
  // allowed for the field without the bound.
  J::Overwrite(lens, J::Parse(R"({"size": 0.5, "distance": -1e300, "loose": null})"), options);
  EXPECT_EQ(lens.size, 0.5f);
  EXPECT_EQ(lens.distance, -1e300);
  EXPECT_TRUE(std::isnan(lens.loose));
}

TEST_F(JsonTest, FloatsAreWrittenInTheirShortestForm) {
  struct Case {
    float value;
    const char* text;
  };
  // The shortest text that still identifies the float is expected. Widened to double, 0.1f would
  // print as 0.10000000149011612. The list also holds the largest float, 3.4028235e38, and the
  // smallest one above zero, written as 1e-45.
  const Case cases[] = {
      {0.1f, "0.1"},     {1.1f, "1.1"}, {-2.675f, "-2.675"}, {100.0f, "100.0"}, {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"}, {0.3f, "0.3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Everything e;
    e.ratio = c.value;
    const std::string text = J::Dump(Write(e)["ratio"]);
    EXPECT_EQ(text, c.text);
    Everything back;
    Read(back, J::Value{{"ratio", J::Parse(text)}});
    EXPECT_EQ(back.ratio, c.value) << "reads back exactly";
  }
  // Doubles keep their own precision.
  Everything e;
  e.precise = 0.1;
  EXPECT_EQ(J::Dump(Write(e)["precise"]), "0.1");
  // One third has no short decimal form, so it shows that a double is not cut down to the
  // precision of a float.
  e.precise = 1.0 / 3.0;
  Everything back;
  ReadText(back, J::Dump(Write(e)));
  EXPECT_EQ(back.precise, 1.0 / 3.0);
}

TEST_F(JsonTest, WritingTooDeepANestingIsAnErrorNotACrash) {
  auto head = std::make_shared<Link>();
  Link* tail = head.get();
  // Starts at 1 because the head is already link 0: 199 more make a chain of 200.
  for (int i = 1; i < 200; ++i) {
    tail->next = std::make_shared<Link>();
    tail->next->depth = i;
    tail = tail->next.get();
  }
  EXPECT_THROW(J::Write(*head, options), J::JsonError);
  // The same limit governs writing and reading, so raising it once lets both calls below go
  // through.
  options.maxDepth = 1000;
  const J::Value json = J::Write(*head, options);
  Link copy;
  J::Overwrite(copy, json, options);
  int length = 0;
  // Counting exactly 200 also shows that the null at the end of the chain was not read as one more
  // link.
  for (const Link* l = &copy; l; l = l->next.get()) ++length;
  EXPECT_EQ(length, 200);
}

TEST_F(JsonTest, AnEmptyPointerIsWrittenAsAFreshRecordUnlessThatRecordWouldContainItself) {
  Everything e;
  // The pointer is empty, yet what is written is a default Item. Reading this text back therefore
  // gives a record and not an empty pointer.
  EXPECT_EQ(J::Dump(Write(e)["pointer"]), R"({"value":0,"label":"item"})");

  // A fresh Link would hold a fresh Link, and so on: the chain ends in null instead, and
  // reading gives back exactly the chain that was written.
  Link single;
  single.depth = 3;
  const J::Value json = J::Write(single, options);
  EXPECT_EQ(J::Dump(json), R"({"depth":3,"next":null})");
  Link copy;
  // Filled beforehand so that the null in the JSON has something to empty. With next already
  // empty, a reader that skipped null would pass as well.
  copy.next = std::make_shared<Link>();
  J::Overwrite(copy, json, options);
  EXPECT_EQ(copy.depth, 3);
  EXPECT_EQ(copy.next, nullptr);
}

TEST_F(JsonTest, ReadingTooDeepANestingIsAnErrorWithItsPath) {
  std::string text = R"({"depth": 0})";
  // Wraps the innermost object 80 times, which makes 81 nested objects.
  for (int i = 0; i < 80; ++i) text = R"({"next": )" + text + "}";
  Link link;
  try {
    // Parse is allowed a depth of 100, so the text gets through it and the error must come from
    // Overwrite, held to the smaller default depth of the options.
    J::Overwrite(link, J::Parse(text, J::Limits{.maxDepth = 100}), options);
    FAIL() << "no error";
  } catch (const J::JsonError& error) {
    EXPECT_NE(std::string(error.what()).find("nesting deeper than"), std::string::npos);
    EXPECT_EQ(error.Path().rfind("$.next.next", 0), 0u) << error.Path();
  }
}

TEST_F(JsonTest, AnUnregisteredTypeIsAnErrorNamingIt) {
  // Neither describes its fields nor is added to the registry, so writing it has nothing to go by
  // and must fail with the type's name.
  struct Stranger {
    int x = 0;
  };
  Stranger s;
  try {
    J::Write(s, options);
    FAIL() << "no error";
  } catch (const J::JsonError& error) {
    EXPECT_NE(std::string(error.what()).find("Stranger"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("not registered"), std::string::npos);
  }
}

// --- Parse ------------------------------------------------------------------------------------

TEST(JsonParse, AcceptsDocumentsWithinTheLimitsAndKeepsMemberOrder) {
  // The keys are deliberately not in alphabetical order, so a container that sorts its members
  // would fail.
  const J::Value v = J::Parse(R"({"b": 1, "a": [true, null, "x"], "c": {"d": 1.5}})");
  std::vector<std::string> keys;
  for (const auto& [key, value] : v.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(J::Dump(v), R"({"b":1,"a":[true,null,"x"],"c":{"d":1.5}})");
}

TEST(JsonParse, RefusesWhatIsOverItsLimits) {
  // Both helpers open the given number of arrays, one with a number in the middle and one without.
  // The limit counts containers: four arrays around a number pass a limit of 4, so the number is
  // not a level of its own.
  const auto nested = [](int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); };
  const auto emptyNested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  J::Limits limits;
  limits.maxDepth = 4;
  limits.maxStringLength = 8;
  // The container counts as a value too: an array of nine numbers makes ten and is accepted, while
  // ten numbers make eleven.
  limits.maxElements = 10;
  limits.maxBytes = 64;

  struct Case {
    const char* name;
    std::string text;
    bool accepted;
    const char* error;
  };
  const Case cases[] = {
      {"depth at the limit", nested(4), true, ""},
      {"depth over the limit", nested(5), false, "nesting deeper than 4"},
      {"empty containers at the limit", emptyNested(4), true, ""},
      {"empty containers over the limit", emptyNested(5), false, "nesting deeper than 4"},
      {"objects over the limit", R"({"a":{"b":{"c":{"d":{}}}}})", false, "nesting deeper than 4"},
      {"string at the limit", R"(["12345678"])", true, ""},
      {"string over the limit", R"(["123456789"])", false, "a string longer than 8 bytes"},
      {"key over the limit", R"({"123456789": 1})", false, "a string longer than 8 bytes"},
      {"elements at the limit", "[1,2,3,4,5,6,7,8,9]", true, ""},
      {"elements over the limit", "[1,2,3,4,5,6,7,8,9,10]", false, "more than 10 values"},
      {"size over the limit", std::string("[") + std::string(70, ' ') + "]", false, "larger than the limit of 64"},
      {"not JSON", "[1, 2", false, "not valid JSON"},
      {"trailing text", "[1] x", false, "not valid JSON"},
      {"comments", "[1 /* no */]", false, "not valid JSON"},
      {"empty", "", false, "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.accepted) {
      EXPECT_NO_THROW(J::Parse(c.text, limits));
      continue;
    }
    try {
      // The third argument names the source, and the message must begin with that name.
      J::Parse(c.text, limits, "level.json");
      ADD_FAILURE() << "accepted";
    } catch (const J::JsonError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind("level.json: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.error), std::string::npos) << message;
    }
  }
}

TEST(JsonParse, TheDefaultLimitsTakeADeepDocumentWithoutOverflowingTheStack) {
  // The brackets balance, so this is valid JSON and a limit has to refuse it. The array of 160,000
  // objects further down passes the same default limits with more values and more bytes, which
  // leaves the depth as the reason.
  EXPECT_THROW(J::Parse(std::string(100000, '[') + std::string(100000, ']')), J::JsonError);
}

TEST(JsonParse, ReportsWhereTheTextIsBroken) {
  try {
    // The question mark is on the third line, counting from one. The empty braces keep the default
    // limits, so that a source name can be given after them.
    J::Parse("{\n  \"a\": 1,\n  \"b\": ?\n}", {}, "scene.json");
    FAIL() << "accepted";
  } catch (const J::JsonError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("scene.json"), std::string::npos);
    EXPECT_NE(message.find("line 3"), std::string::npos) << message;
  }
}

// "<open>item(0),item(1),...<close>"
std::string Joined(const char* open, int n, const std::function<std::string(int)>& item, const char* close) {
  std::string text = open;
  // The comma goes before each item except the first, so none trails at the end, and n = 0 gives
  // just the opening and closing text.
  for (int i = 0; i < n; ++i) text += (i ? "," : "") + item(i);
  return text + close;
}

// Reading must cost the same per value however many siblings or members it has: a parse
// whose work grows with the square of the count takes seconds on a file of a few hundred
// kilobytes. The work is counted rather than timed.
TEST(JsonParse, WorkGrowsInProportionToTheTextForEveryShape) {
  struct Shape {
    const char* name;
    // A plain function pointer is enough because the shapes below capture nothing; a capturing
    // lambda would not convert to it.
    std::string (*make)(int n);
  };
  const Shape shapes[] = {
      {"empty sibling objects",
       [](int n) {
         return Joined(
             "[", n, [](int) { return std::string("{}"); }, "]");
       }},
      {"sibling objects with members",
       [](int n) {
         return Joined(
             "[", n, [](int i) { return R"({"a":)" + std::to_string(i) + R"(,"b":[true,null]})"; }, "]");
       }},
      {"sibling arrays",
       [](int n) {
         return Joined(
             "[", n, [](int) { return std::string("[[]]"); }, "]");
       }},
      {"distinct members",
       [](int n) {
         return Joined(
             "{", n, [](int i) { return "\"k" + std::to_string(i) + "\":{}"; }, "}");
       }},
      {"repeated members",
       [](int n) {
         // Uses twenty keys over and over, so 2000 members repeat each key a hundred times.
         // Finding the earlier entry for a repeated key must not mean searching all that came
         // before.
         return Joined(
             "{", n, [](int i) { return "\"k" + std::to_string(i % 20) + "\":" + std::to_string(i); }, "}");
       }},
      {"objects of many members",
       [](int n) {
         const std::string object = Joined(
             "{", 50, [](int j) { return "\"m" + std::to_string(j) + "\":1"; }, "}");
         // Here n counts members and not objects: 2000 gives 40 objects of 50 members, and 32000
         // gives 640.
         return Joined(
             "[", n / 50, [&](int) { return object; }, "]");
       }},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const std::string small = shape.make(2000);
    const std::string large = shape.make(32000);
    J::ParseWork smallWork;
    J::ParseWork largeWork;
    const J::Value smallValue = J::Parse(small, {}, {}, &smallWork);
    J::Parse(large, {}, {}, &largeWork);
    // The same document a plain parse makes, repeated members included.
    EXPECT_EQ(smallValue, J::Value::parse(small));
    // If the counters were not filled in, the comparisons below would hold as 0 against 0 and
    // prove nothing.
    ASSERT_GT(smallWork.values, 0u);
    EXPECT_GE(smallWork.visits, smallWork.values);
    // Sixteen times the text, at most a little over sixteen times the work.
    EXPECT_LE(largeWork.visits, smallWork.visits * 17) << smallWork.visits << " then " << largeWork.visits;
    // The ratio alone would accept any fixed cost per value, however high. This caps the cost
    // itself at two visits per byte of text.
    EXPECT_LE(largeWork.visits, 2 * large.size());
  }
}

// The document that once took seventeen seconds: 160,000 empty objects in one array,
// about 480 KB. Each value is made once and nothing is looked at twice.
TEST(JsonParse, AnArrayOf160000EmptyObjectsCostsOneVisitPerValue) {
  std::string text = "[";
  for (int i = 0; i < 160000; ++i) text += i ? ",{}" : "{}";
  text += "]";
  J::ParseWork work;
  const J::Value value = J::Parse(text, {}, {}, &work);
  ASSERT_EQ(value.size(), 160000u);
  // The 160,000 objects and the array that holds them.
  EXPECT_EQ(work.values, 160001u);
  EXPECT_EQ(work.visits, work.values);
}

TEST(JsonParse, ARepeatedMemberKeepsItsFirstPlaceAndTakesTheLastValue) {
  EXPECT_EQ(J::Dump(J::Parse(R"({"a":1,"b":2,"a":[3]})")), R"({"a":[3],"b":2})");
  // Twelve different keys come first, then k3 and k11 again. The size must stay 12, and k3 must
  // still be the fourth member, now with its new value.
  std::string many = "{";
  for (int i = 0; i < 12; ++i) many += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  many += R"("k3":"again","k11":{"x":1}})";
  const J::Value v = J::Parse(many);
  EXPECT_EQ(v.size(), 12u);
  EXPECT_EQ(v["k3"], "again");
  EXPECT_EQ(v["k11"], J::Value::parse(R"({"x":1})"));
  EXPECT_EQ(std::next(v.begin(), 3).key(), "k3");
}

namespace {

// Settings with declared ranges, one of each shape.
struct Gauge {
  std::int32_t count = 3;
  float angle = 60;
  double share = 0.5;
  Vec3 size{1, 1, 1};
  std::vector<std::int32_t> marks;
  Item item;
  static void Reflect(TypeBuilder<Gauge>& t) {
    t.Name("Test.Json.Gauge");
    t.Field("count", &Gauge::count).AtLeast(0);
    // Above and Below leave out the bound itself: 0 and 180 are refused, 179.9 is accepted.
    // AtLeast and Range include theirs.
    t.Field("angle", &Gauge::angle).Above(0).Below(180);
    t.Field("share", &Gauge::share).Range(0, 1);
    // On a vector the range applies to every component, and one bad component refuses the whole
    // value.
    t.Field("size", &Gauge::size).AtLeast(0);
    // On a list the range applies to each element separately, so one bad element does not cost the
    // others.
    t.Field("marks", &Gauge::marks).Range(-1, 1);
    t.Field("item", &Gauge::item);
  }
};

class JsonRangeTest : public JsonTest {
 protected:
  // The base constructor has already run, so the registry holds Item, which Gauge contains, and
  // the options already point to it.
  JsonRangeTest() { registry.Add<Gauge>(); }

  // The problems reading `text` reports, as "path: message".
  std::vector<std::string> Problems(Gauge& gauge, std::string_view text, bool ranges = true) {
    std::vector<std::string> problems;
    // Works on a copy, so the receiver is gone when this returns. It refers to the local list
    // above, and left in the fixture's options it would point to a list that no longer exists.
    J::Options read = options;
    read.checkRanges = ranges;
    read.problems = [&](const J::JsonError& e) { problems.push_back(e.what()); };
    J::Overwrite(gauge, J::Parse(text), read);
    return problems;
  }
};

}  // namespace

TEST_F(JsonRangeTest, AValueOutsideItsDeclaredRangeIsRefusedWithTheRangeAndKeepsWhatTheFieldHeld) {
  struct Case {
    const char* text;
    const char* problem;  // empty when accepted
  };
  // The found value is shown as the JSON had it and the kept value as the field holds it. Null is
  // refused by a range just as a number outside it is, because it stands for no number the range
  // could contain.
  const Case cases[] = {
      {R"({"count": 0})", ""},
      {R"({"count": -1})", "$.count: expected a whole number 0 or more, found -1; it keeps 3"},
      {R"({"angle": 179.9})", ""},
      {R"({"angle": 180})", "$.angle: expected a number more than 0 and less than 180, found 180; it keeps 60.0"},
      {R"({"angle": 0})", "$.angle: expected a number more than 0 and less than 180, found 0; it keeps 60.0"},
      {R"({"angle": null})", "$.angle: expected a number more than 0 and less than 180, found null; it keeps 60.0"},
      {R"({"share": 1})", ""},
      {R"({"share": 1.0001})", "$.share: expected a number from 0 to 1, found 1.0001; it keeps 0.5"},
      {R"({"size": {"x": 0, "y": 2}})", ""},
      {R"({"size": {"y": -2}})", "$.size: expected every component 0 or more, found {\"y\":-2}; it keeps"},
      {R"({"size": {"z": null}})", "$.size: every component must be a finite number, found {\"z\":null}"},
      {R"({"marks": [-1, 0, 1]})", ""},
      {R"({"marks": [1, 7, -9]})", "$.marks[1]: expected a whole number from -1 to 1, found 7; it keeps 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Gauge gauge;
    const Gauge before;
    const auto problems = Problems(gauge, c.text);
    if (std::string(c.problem).empty()) {
      // The text after the check is evaluated only when the check fails, so front is not called on
      // an empty list.
      EXPECT_TRUE(problems.empty()) << problems.front();
      continue;
    }
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front().rfind(c.problem, 0), 0u) << problems.front();
    EXPECT_EQ(gauge.count, before.count);
    EXPECT_EQ(gauge.angle, before.angle);
    EXPECT_EQ(gauge.share, before.share);
    // For {"y": -2} the whole vector must be unchanged: the components are judged together before
    // any of them is stored.
    EXPECT_EQ(gauge.size, before.size);
  }
  // A refused list element keeps the element's default; the others are read.
  Gauge gauge;
  // 7 and -9 both lie outside -1 to 1 and are reported separately. Their places stay in the list
  // and hold the default 0, giving {1, 0, 0}.
  EXPECT_EQ(Problems(gauge, R"({"marks": [1, 7, -9]})").size(), 2u);
  EXPECT_EQ(gauge.marks, (std::vector<std::int32_t>{1, 0, 0}));
}

// The player's stored values are read as they are; ranges judge only what people author.
TEST_F(JsonRangeTest, ReadingThatIsToldNotToHoldRangesTakesTheValueAsItIs) {
  Gauge gauge;
  // The same -5 would be refused by AtLeast(0), and the 7 by Range(-1, 1), if ranges were checked.
  EXPECT_TRUE(Problems(gauge, R"({"count": -5, "marks": [7]})", false).empty());
  EXPECT_EQ(gauge.count, -5);
  EXPECT_EQ(gauge.marks, std::vector<std::int32_t>{7});
}

TEST_F(JsonRangeTest, WithAReceiverEveryProblemIsReportedAndTheRestOfTheObjectIsRead) {
  Gauge gauge;
  const auto problems =
      Problems(gauge, R"({"cuont": 1, "count": -1, "share": 0.25, "angel": 3, "item": {"valeu": 2, "value": 7},
                         "angle": "wide", "size": {"x": 4}})");
  // The order is part of the check. Declared fields are reported in the order of their
  // declaration, so angle comes before item although the text has them the other way round.
  // Unknown members of an object follow after its declared fields, in the order of the text.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "$.count: expected a whole number 0 or more, found -1; it keeps 3",
                          "$.angle: expected number, found string",
                          "$.item.valeu: 'valeu' is not a field of Test.Json.Item; did you mean value?; it is ignored",
                          "$.cuont: 'cuont' is not a field of Test.Json.Gauge; did you mean count?; it is ignored",
                          "$.angel: 'angel' is not a field of Test.Json.Gauge; did you mean angle?; it is ignored",
                      }));
  EXPECT_EQ(gauge.share, 0.25);
  EXPECT_EQ(gauge.item.value, 7);
  EXPECT_EQ(gauge.size, Vec3(4, 1, 1));
}

TEST_F(JsonRangeTest, WithoutAReceiverUnknownMembersAreSilentAndTheFirstRefusalIsThrownOnceTheRestIsRead) {
  Gauge gauge;
  try {
    // Both count and angle are refused, but one exception can carry one problem, and it is the
    // first. The misnamed member is not reported at all without a receiver.
    J::Overwrite(gauge, J::Parse(R"({"unknown": 1, "count": -1, "share": 0.25, "angle": 0})"), options);
    FAIL() << "accepted";
  } catch (const J::JsonError& e) {
    EXPECT_EQ(e.Path(), "$.count");
    // Message leaves out the path, while what joins the two as "path: message".
    EXPECT_EQ(e.Message(), "expected a whole number 0 or more, found -1; it keeps 3");
  }
  EXPECT_EQ(gauge.share, 0.25) << "the members after the refused one are read";
  EXPECT_EQ(gauge.count, 3);
}

TEST(JsonRanges, ARangeMustHoldNumbersAndSomeNumber) {
  struct Text {
    std::string label;
    static void Reflect(TypeBuilder<Text>& t) {
      t.Name("Test.Json.RangedText");
      t.Field("label", &Text::label).AtLeast(0);
    }
  };
  struct Empty {
    int n = 0;
    static void Reflect(TypeBuilder<Empty>& t) {
      t.Name("Test.Json.EmptyRange");
      // No number is both above 1 and below 1. Such a field could accept nothing, so the mistake
      // is reported when the type is registered and not at the first read.
      t.Field("n", &Empty::n).Above(1).Below(1);
    }
  };
  Registry registry;
  try {
    registry.Add<Text>();
    FAIL() << "registered";
  } catch (const RegistryError& e) {
    EXPECT_STREQ(e.what(), "Type Test.Json.RangedText: field 'label' holds string, which has no range of numbers");
  }
  EXPECT_THROW(registry.Add<Empty>(), RegistryError);
}

// What a stored record would be written as is measured without keeping the text, and the
// answer is Parse's: at the limit it fits, a byte under it does not.
TEST_F(JsonRangeTest, WrittenBeyondLimitsMeasuresTheTextWriteWouldGiveAtBothEnds) {
  Gauge gauge;
  gauge.marks.assign(1000, 1);
  // The quotes, tab, backslash and control character take more bytes in the text than in memory.
  // The size limit has to count the escaped form, while the string limit counts the bytes of the
  // string itself.
  gauge.item.label = "a label \"quoted\" with a tab\t, a \\ and a \x01";
  const std::string text = J::Dump(J::Write(gauge, options));
  const J::Value parsed = J::Parse(text);
  J::ParseWork work;
  // Parsed a second time to get the number of values as Parse counts them, which then serves as
  // the exact element limit.
  J::Parse(text, {}, {}, &work);
  const auto instance = J::InstanceOf(gauge, options);

  J::Limits exact;
  exact.maxBytes = text.size();
  exact.maxElements = work.values;
  exact.maxDepth = 2;  // the record, and its vector, list and record inside
  exact.maxStringLength = gauge.item.label.size();
  EXPECT_EQ(J::WrittenBeyondLimits(instance, exact, options), "");
  // The text's size is passed separately, next to the parsed value.
  EXPECT_EQ(J::BeyondLimits(parsed, text.size(), exact), "") << "Parse agrees";

  struct Case {
    const char* what;
    J::Limits limits;
    std::string problem;
  };
  // The limits are listed in the order bytes, depth, string length, values. Each case lowers one
  // of them by one from the exact fit and leaves the others, so the problem named must be that
  // one.
  const Case cases[] = {
      {"size",
       {text.size() - 1, 2, exact.maxStringLength, work.values},
       "its text would be larger than the limit of " + std::to_string(text.size() - 1) + " bytes"},
      {"values",
       {text.size(), 2, exact.maxStringLength, work.values - 1},
       "more than " + std::to_string(work.values - 1) + " values"},
      {"nesting", {text.size(), 1, exact.maxStringLength, work.values}, "nesting deeper than 1"},
      {"string",
       {text.size(), 2, exact.maxStringLength - 1, work.values},
       "a string longer than " + std::to_string(exact.maxStringLength - 1) + " bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(J::WrittenBeyondLimits(instance, c.limits, options), c.problem);
    EXPECT_NE(J::BeyondLimits(parsed, text.size(), c.limits), "") << "Parse refuses it too";
  }
}
