// The type registry: registration errors that name what is wrong, field access through
// base chains (also with more than one base class), methods by name, derived-type
// listings, interfaces a type implements, and name suggestions.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/reflection/Registry.h"

using namespace Vorn::Engine;
using namespace Vorn::Engine::Reflection;

namespace {

// The base of most fixtures here. Its three fields and one method are what derived types are
// expected to inherit through the registry.
struct Animal {
  virtual ~Animal() = default;
  int legs = 4;
  std::string name = "animal";
  int calls = 0;
  void Call() { ++calls; }
  static void Reflect(TypeBuilder<Animal>& t) {
    t.Name("Test.Zoo.Animal").Group("Zoo");
    t.Field("legs", &Animal::legs);
    t.Field("name", &Animal::name);
    // Marked private, which the field tests expect to read back as neither public nor stored.
    t.Field("calls", &Animal::calls).Private();
    t.Method<&Animal::Call>("Call");
  }
};

// A second base placed first, so the Animal part does not start at the object's address.
struct Tagged {
  virtual ~Tagged() = default;
  double weight = 1.5;
};

// Base names Animal alone, so Tagged stays unknown to the registry and its weight is registered as
// a field of Dog itself.
struct Dog final : Tagged, Animal {
  float speed = 2;
  int barks = 0;
  void Bark() { ++barks; }
  static void Reflect(TypeBuilder<Dog>& t) {
    t.Name("Test.Zoo.Dog").Base<Animal>();
    t.Field("speed", &Dog::speed);
    t.Field("weight", &Dog::weight);  // lent by an unregistered base
    t.Method<&Dog::Bark>("Bark");
    // Bark's counter is no field, but it lies behind speed, so it has to be named here or the
    // layout check would report a member left out.
    t.Internal(&Dog::barks);
  }
};

struct Puppy final : Animal {
  bool sleepy = true;
  static void Reflect(TypeBuilder<Puppy>& t) {
    t.Name("Test.Zoo.Puppy").Base<Animal>();
    t.Field("sleepy", &Puppy::sleepy);
  }
};

// Nothing implements Speak, so the type can be registered but no object of it can be made.
struct AbstractAnimal : Animal {
  virtual void Speak() = 0;
  static void Reflect(TypeBuilder<AbstractAnimal>& t) { t.Name("Test.Zoo.AbstractAnimal").Base<Animal>().Hidden(); }
};

// Never added to a registry, so that Orphan has a base the registry cannot find.
struct Unregistered {
  virtual ~Unregistered() = default;
};

struct Orphan final : Unregistered {
  int x = 0;
  static void Reflect(TypeBuilder<Orphan>& t) {
    t.Name("Test.Zoo.Orphan").Base<Unregistered>();
    t.Field("x", &Orphan::x);
  }
};

// Members registered out of declaration order, and a member left out between two
// registered ones.
struct Misordered final {
  // Declared before second but registered after it, which is the error this type is for.
  int first = 0;
  int second = 0;
  static void Reflect(TypeBuilder<Misordered>& t) {
    t.Name("Test.Zoo.Misordered");
    t.Field("second", &Misordered::second);
    t.Field("first", &Misordered::first);
  }
};

struct Forgotten final {
  int first = 0;
  // Sits between the two registered ints and leaves a gap larger than padding would explain.
  double forgotten = 0;
  int last = 0;
  static void Reflect(TypeBuilder<Forgotten>& t) {
    t.Name("Test.Zoo.Forgotten");
    t.Field("first", &Forgotten::first);
    t.Field("last", &Forgotten::last);
  }
};

// A run-time member after the last registered field, not named.
struct ForgottenLast final {
  int first = 0;
  std::string cache;
  static void Reflect(TypeBuilder<ForgottenLast>& t) {
    t.Name("Test.Zoo.ForgottenLast");
    t.Field("first", &ForgottenLast::first);
  }
};

// The same layouts with the members named as run-time state: one by one, and a block from
// a member to the end of the type.
struct Declared final {
  int first = 0;
  double state = 0;
  int last = 0;
  std::string trailing;
  static void Reflect(TypeBuilder<Declared>& t) {
    t.Name("Test.Zoo.Declared");
    t.Field("first", &Declared::first);
    t.Internal(&Declared::state);
    t.Field("last", &Declared::last);
    // Covers everything from trailing to the end of the type, so a member added behind it needs no
    // line of its own.
    t.InternalFrom(&Declared::trailing);
  }
};

// The C++ members have different names; the clash is between the registered name "legs" and the
// one that Animal already gives.
struct Shadowing final : Animal {
  int legsAgain = 0;
  static void Reflect(TypeBuilder<Shadowing>& t) {
    t.Name("Test.Zoo.Shadowing").Base<Animal>();
    t.Field("legs", &Shadowing::legsAgain);
  }
};

// Interfaces, one extending another, implemented by a type whose interface part does not
// start at the object's address, and inherited by a type derived from it.
struct ISwimmer {
  virtual ~ISwimmer() = default;
  virtual int Strokes() const = 0;
  static void Reflect(TypeBuilder<ISwimmer>& t) { t.Name("Test.Zoo.ISwimmer").Hidden(); }
};

// The interface has a base of its own, so a type that implements IDiver counts as an ISwimmer
// without saying so.
struct IDiver : ISwimmer {
  virtual int Depth() const = 0;
  static void Reflect(TypeBuilder<IDiver>& t) { t.Name("Test.Zoo.IDiver").Base<ISwimmer>().Hidden(); }
};

// Animal comes first, which puts the IDiver part at an offset. Strokes returns 3, a value a test
// can recognise after calling it through a cast pointer.
struct Otter : Animal, IDiver {
  int Strokes() const override { return 3; }
  int Depth() const override { return 12; }
  static void Reflect(TypeBuilder<Otter>& t) { t.Name("Test.Zoo.Otter").Base<Animal>().Implements<IDiver>(); }
};

// Declares no interface itself; what it implements has to be found through Otter.
struct SeaOtter final : Otter {
  static void Reflect(TypeBuilder<SeaOtter>& t) { t.Name("Test.Zoo.SeaOtter").Base<Otter>(); }
};

// Methods callable by name with and without arguments.
struct Parrot {
  int words = 0;
  std::string last;
  void Learn(std::int32_t count) { words += count; }
  void Say(const std::string& word) { last = word; }
  void Rest() {}
  static void Reflect(TypeBuilder<Parrot>& t) {
    t.Name("Test.Zoo.Parrot");
    t.Field("words", &Parrot::words);
    t.Field("last", &Parrot::last);
    t.Method<&Parrot::Learn>("Learn");
    t.Method<&Parrot::Say>("Say");
    t.Method<&Parrot::Rest>("Rest");
  }
};

// Message text of the RegistryError that `f` throws, or "" when it throws none.
template <class F>
std::string ErrorOf(F&& f) {
  // Just RegistryError is caught. Any other exception passes through and fails the test that
  // called.
  try {
    f();
  } catch (const RegistryError& e) {
    return e.what();
  }
  return "";
}

class RegistryTest : public ::testing::Test {
 protected:
  // gtest makes a new fixture for each test, so registrations never carry over and every test adds
  // the types it needs.
  Registry registry;
};

}  // namespace

// Types whose Reflect gives no name: the registry names them after their namespaces.
namespace Aviary::Waders {

struct Heron {
  int wings = 2;
  static void Reflect(TypeBuilder<Heron>& t) { t.Field("wings", &Heron::wings); }
};

// A class template, whose C++ name contains angle brackets and so cannot serve as a dotted name.
template <class T>
struct Nest {
  T first{};
  static void Reflect(TypeBuilder<Nest>& t) { t.Field("first", &Nest::first); }
};

}  // namespace Aviary::Waders

TEST_F(RegistryTest, ATypeIsFoundByFullNameAndByCppType) {
  const TypeInfo& animal = registry.Add<Animal>();
  // Compared by address: the lookups must lead to the very object that Add returned, not to an
  // equal one.
  EXPECT_EQ(registry.Find("Test.Zoo.Animal"), &animal);
  EXPECT_EQ(registry.Find<Animal>(), &animal);
  EXPECT_EQ(&registry.Require<Animal>(), &animal);
  EXPECT_EQ(animal.ShortName(), "Animal");
  EXPECT_EQ(animal.Group(), "Zoo");
  EXPECT_EQ(registry.Find("Test.Zoo.animal"), nullptr) << "names are case-sensitive";
  EXPECT_EQ(registry.Find("Animal"), nullptr) << "only full names";
}

TEST_F(RegistryTest, RegistrationErrorsNameTheTypeAndWhatIsWrong) {
  // Several cases derive from Animal or clash with it, so it has to be there before them.
  registry.Add<Animal>();
  struct Case {
    const char* name;
    // Wrapped in a function so that the registration runs, and throws, inside ErrorOf and not
    // while the table is built.
    std::function<void()> add;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"duplicate full name",
       [&] { registry.Add<Puppy>([](TypeBuilder<Puppy>& t) { t.Name("Test.Zoo.Animal").Base<Animal>(); }); },
       {"Test.Zoo.Animal", "twice"}},
      {"same C++ type twice",
       [&] { registry.Add<Animal>([](TypeBuilder<Animal>& t) { t.Name("Test.Zoo.Other"); }); },
       {"Test.Zoo.Other", "Test.Zoo.Animal"}},
      {"unregistered base", [&] { registry.Add<Orphan>(); }, {"Test.Zoo.Orphan", "Unregistered", "registered first"}},
      {"fields out of declaration order",
       [&] { registry.Add<Misordered>(); },
       {"Test.Zoo.Misordered", "'first'", "'second'", "declaration order"}},
      {"member left out between fields",
       [&] { registry.Add<Forgotten>(); },
       {"Test.Zoo.Forgotten", "between 'first' and 'last'", "not registered"}},
      {"member left out after the last field",
       [&] { registry.Add<ForgottenLast>(); },
       {"Test.Zoo.ForgottenLast", "after 'first'", "not registered"}},
      {"field registered inside the run-time block",
       [&] {
         registry.Add<Declared>([](TypeBuilder<Declared>& t) {
           t.Name("Test.Zoo.Declared");
           t.Field("first", &Declared::first);
           // The block reaches from state to the end of the type, so last, which is declared
           // behind state, falls inside it.
           t.InternalFrom(&Declared::state);
           t.Field("last", &Declared::last);
         });
       },
       {"Test.Zoo.Declared", "'last'", "overlaps"}},
      {"field hides a base field",
       [&] { registry.Add<Shadowing>(); },
       {"Test.Zoo.Shadowing", "legs", "Test.Zoo.Animal"}},
      {"no name", [&] { registry.Add<Puppy>([](TypeBuilder<Puppy>&) {}); }, {"without a full name", "Puppy"}},
      {"unregistered interface", [&] { registry.Add<Otter>(); }, {"Test.Zoo.Otter", "IDiver", "registered first"}},
      {"interface declared twice",
       [&] {
         // This registration succeeds and stays, so that the second Implements is the one that
         // fails. It explains the count of two types after the loop.
         registry.Add<ISwimmer>();
         registry.Add<Otter>([](TypeBuilder<Otter>& t) {
           t.Name("Test.Zoo.Otter").Base<Animal>().Implements<ISwimmer>().Implements<ISwimmer>();
         });
       },
       {"Test.Zoo.Otter", "Test.Zoo.ISwimmer", "twice"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = ErrorOf(c.add);
    ASSERT_FALSE(message.empty()) << "no error";
    // The message is checked for its parts and not word for word, so its wording can change as
    // long as the names stay in it.
    for (const std::string& part : c.mentions) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
  // Nothing of the refused registrations stayed behind.
  EXPECT_EQ(registry.Types().size(), 2u) << "Animal and the interface one case added";
  // The refused types must be missing from the lookup by name and from the one by C++ type.
  EXPECT_EQ(registry.Find("Test.Zoo.Orphan"), nullptr);
  EXPECT_EQ(registry.Find<Forgotten>(), nullptr);
  EXPECT_NE(ErrorOf([&] { registry.Require<Puppy>(); }).find("not registered"), std::string::npos);
}

TEST_F(RegistryTest, ATypeWithoutANameIsRegisteredUnderItsNamespacesAndClassName) {
  const TypeInfo& heron = registry.Add<Aviary::Waders::Heron>();
  EXPECT_EQ(heron.FullName(), "Aviary.Waders.Heron");
  EXPECT_EQ(heron.ShortName(), "Heron");
  EXPECT_EQ(registry.Find("Aviary.Waders.Heron"), &heron);
  EXPECT_EQ(DefaultTypeName(typeid(Aviary::Waders::Heron)), "Aviary.Waders.Heron");

  // A template's C++ name is no dotted name: it must give one of its own.
  const std::string error = ErrorOf([&] { registry.Add<Aviary::Waders::Nest<int>>(); });
  EXPECT_NE(error.find("Nest<int>"), std::string::npos) << error;
  EXPECT_NE(error.find("give it one with Name()"), std::string::npos) << error;
  // An empty result is how a type without a usable default name is told apart.
  EXPECT_EQ(DefaultTypeName(typeid(Aviary::Waders::Nest<int>)), "");
  // The same type can be added after the refusal above, which shows that the failed attempt left
  // nothing in the way.
  const TypeInfo& named = registry.Add<Aviary::Waders::Nest<int>>([](TypeBuilder<Aviary::Waders::Nest<int>>& t) {
    t.Name("Aviary.Waders.Nest<int>");
    t.Field("first", &Aviary::Waders::Nest<int>::first);
  });
  EXPECT_EQ(named.FullName(), "Aviary.Waders.Nest<int>");
}

TEST_F(RegistryTest, AMethodTakesArgumentsOfTypesTheRegistryDescribes) {
  const TypeInfo& parrot = registry.Add<Parrot>();
  const MethodInfo* learn = parrot.FindMethod("Learn");
  const MethodInfo* say = parrot.FindMethod("Say");
  const MethodInfo* rest = parrot.FindMethod("Rest");
  // Fatal, because the pointers are dereferenced from here on.
  ASSERT_TRUE(learn && say && rest);
  // The parameters are compared as pointers, so ValueTypeOf has to return the same object for a
  // type each time.
  EXPECT_EQ(learn->parameters, std::vector<const ValueType*>{&ValueTypeOf<std::int32_t>()});
  EXPECT_EQ(learn->Signature(), "(int)");
  EXPECT_EQ(say->Signature(), "(string)") << "a reference to a string takes a string";
  EXPECT_EQ(rest->Signature(), "()");
  // invoke exists for methods without parameters alone. Code that uses it must test it for null
  // first.
  EXPECT_EQ(learn->invoke, nullptr) << "a method with parameters is called only with arguments";
  EXPECT_NE(rest->invoke, nullptr);

  Parrot bird;
  // Pairs the raw address with its type. Call and Field rely on the two belonging together.
  const Instance instance(&bird, &parrot);
  instance.Call(*learn, std::int32_t{3});
  instance.Call(*learn, std::int32_t{4});
  instance.Call(*say, std::string("hello"));
  instance.Call(*rest);
  // 3 + 4, so both calls reached the same object.
  EXPECT_EQ(bird.words, 7);
  EXPECT_EQ(bird.last, "hello");
}

TEST_F(RegistryTest, StateNamedAsRunTimeStatePassesTheLayoutCheck) {
  const TypeInfo& declared = registry.Add<Declared>();
  // Declared has four members, but the two named as internal are no fields and do not appear.
  EXPECT_EQ(declared.OwnFields().size(), 2u);
}

TEST_F(RegistryTest, FieldsListBaseFieldsFirstThenOwnInDeclarationOrder) {
  registry.Add<Animal>();
  const TypeInfo& dog = registry.Add<Dog>();
  std::vector<std::string> names;
  for (const FieldInfo* f : dog.Fields()) names.push_back(f->name);
  // Fields of the base come first, whatever the order in memory: in a Dog the Tagged part with
  // weight lies before the Animal part.
  EXPECT_EQ(names, (std::vector<std::string>{"legs", "name", "calls", "speed", "weight"}));
  // speed and weight; the inherited three are not counted as own.
  EXPECT_EQ(dog.OwnFields().size(), 2u);
  EXPECT_EQ(dog.FindField("legs")->declaringType, registry.Find<Animal>());
  EXPECT_FALSE(dog.FindField("calls")->isPublic);
  EXPECT_FALSE(dog.FindField("calls")->stored);
  EXPECT_EQ(dog.FindField("missing"), nullptr);
  EXPECT_EQ(dog.FindField("speed")->type->kind, ValueKind::Float);
  EXPECT_EQ(dog.FindField("name")->type->Name(), "string");
}

TEST_F(RegistryTest, AnInstanceReadsAndWritesBaseFieldsOfADerivedObject) {
  registry.Add<Animal>();
  const TypeInfo& dogType = registry.Add<Dog>();
  Dog dog;
  dog.legs = 3;
  dog.weight = 7.25;
  Animal& asAnimal = dog;
  // Were the Animal part at the start of the Dog, the checks below would pass even if the registry
  // ignored base offsets.
  ASSERT_NE(static_cast<void*>(&asAnimal), static_cast<void*>(&dog)) << "the fixture needs an offset base";

  const Instance instance(&dog, &dogType);
  EXPECT_EQ(instance.Field<int>(*dogType.FindField("legs")), 3);
  EXPECT_EQ(instance.Field<double>(*dogType.FindField("weight")), 7.25);
  // Field gives a reference into the object, so assigning to it changes the dog directly.
  instance.Field<std::string>(*dogType.FindField("name")) = "rex";
  instance.Field<float>(*dogType.FindField("speed")) = 9;
  EXPECT_EQ(dog.name, "rex");
  EXPECT_EQ(dog.speed, 9);

  // Call belongs to Animal, so the address has to be moved to that part first; otherwise the
  // increment would hit some other member.
  instance.Call(*dogType.FindMethod("Call"));
  instance.Call(*dogType.FindMethod("Bark"));
  EXPECT_EQ(dog.calls, 1);
  EXPECT_EQ(dog.barks, 1);
  EXPECT_EQ(dogType.FindMethod("Meow"), nullptr);

  // The part of the object that a base type describes.
  EXPECT_EQ(dogType.CastTo(&dog, *registry.Find<Animal>()), static_cast<void*>(&asAnimal));
  // Casting to its own type needs no offset and returns the address as it came.
  EXPECT_EQ(dogType.CastTo(&dog, dogType), static_cast<void*>(&dog));
}

TEST_F(RegistryTest, CreateMakesAnObjectOfTheTypeAsItsBase) {
  registry.Add<Animal>();
  const TypeInfo& dogType = registry.Add<Dog>();
  const TypeInfo& abstractType = registry.Add<AbstractAnimal>();
  // The object is deleted later through Animal, which works because Animal's destructor is
  // virtual.
  std::unique_ptr<Animal> made = dogType.Create<Animal>(*registry.Find<Animal>());
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<Dog*>(made.get()), nullptr);
  EXPECT_TRUE(abstractType.Abstract());
  // An abstract type gives null and does not throw, so callers must check the result.
  EXPECT_EQ(abstractType.Create<Animal>(*registry.Find<Animal>()), nullptr);
  EXPECT_EQ(dogType.Create<Animal>(abstractType), nullptr) << "not a base of Dog";
}

TEST_F(RegistryTest, DerivedFromListsConcreteDescendantsInRegistrationOrder) {
  const TypeInfo& animal = registry.Add<Animal>();
  const TypeInfo& dog = registry.Add<Dog>();
  const TypeInfo& abstractType = registry.Add<AbstractAnimal>();
  const TypeInfo& puppy = registry.Add<Puppy>();
  // The abstract type is left out unless the second argument asks for it. It was added between Dog
  // and Puppy so that the order below is tested too.
  EXPECT_EQ(registry.DerivedFrom(animal), (std::vector<const TypeInfo*>{&dog, &puppy}));
  EXPECT_EQ(registry.DerivedFrom(animal, true), (std::vector<const TypeInfo*>{&dog, &abstractType, &puppy}));
  // A type is not listed among its own descendants.
  EXPECT_TRUE(registry.DerivedFrom(dog).empty());
  EXPECT_TRUE(dog.IsA(animal));
  EXPECT_FALSE(animal.IsA(dog));
  EXPECT_TRUE(dog.DerivesDirectlyFrom(animal));
}

TEST_F(RegistryTest, ATypeIsAnInterfaceItOrABaseImplementsAndCastsToItsPart) {
  // The order matters: a base or an interface has to be registered before the types that name it.
  const TypeInfo& animal = registry.Add<Animal>();
  const TypeInfo& swimmer = registry.Add<ISwimmer>();
  const TypeInfo& diver = registry.Add<IDiver>();
  const TypeInfo& otterType = registry.Add<Otter>();
  const TypeInfo& seaOtterType = registry.Add<SeaOtter>();
  const TypeInfo& puppy = registry.Add<Puppy>();
  EXPECT_EQ(otterType.OwnInterfaces(), (std::vector<const TypeInfo*>{&diver}));
  EXPECT_TRUE(seaOtterType.OwnInterfaces().empty());

  for (const TypeInfo* type : {&otterType, &seaOtterType}) {
    SCOPED_TRACE(type->FullName());
    EXPECT_TRUE(type->IsA(diver));
    EXPECT_TRUE(type->IsA(swimmer)) << "through the interface's own base";
    EXPECT_TRUE(type->IsA(animal));
  }
  EXPECT_FALSE(puppy.IsA(swimmer));
  EXPECT_FALSE(swimmer.IsA(diver));
  // Interfaces derived from the asked one are listed as well, here because abstract types are
  // included.
  EXPECT_EQ(registry.DerivedFrom(swimmer, true), (std::vector<const TypeInfo*>{&diver, &otterType, &seaOtterType}));

  SeaOtter otter;
  // The language's own conversions supply the expected addresses for the casts below.
  ISwimmer& asSwimmer = otter;
  IDiver& asDiver = otter;
  ASSERT_NE(static_cast<void*>(&asDiver), static_cast<void*>(&otter)) << "the fixture needs an offset interface";
  EXPECT_EQ(seaOtterType.CastTo(&otter, diver), static_cast<void*>(&asDiver));
  EXPECT_EQ(seaOtterType.CastTo(&otter, swimmer), static_cast<void*>(&asSwimmer));
  // CastTo returns an untyped pointer, so the virtual call works only if the address is exactly
  // that of the ISwimmer part.
  EXPECT_EQ(static_cast<ISwimmer*>(seaOtterType.CastTo(&otter, swimmer))->Strokes(), 3);
  EXPECT_EQ(seaOtterType.CastTo(&otter, animal), static_cast<void*>(static_cast<Animal*>(&otter)));
  // Unrelated types give null.
  EXPECT_EQ(seaOtterType.CastTo(&otter, puppy), nullptr);
}

TEST_F(RegistryTest, SuggestOffersCloseNames) {
  registry.Add<Animal>();
  registry.Add<Dog>();
  registry.Add<Puppy>();
  using Names = std::vector<std::string>;
  // Two swapped letters are close enough for a suggestion.
  EXPECT_EQ(registry.Suggest("Test.Zoo.Dgo"), Names{"Test.Zoo.Dog"});
  EXPECT_EQ(registry.Suggest("Other.Place.Puppy"), Names{"Test.Zoo.Puppy"}) << "same short name";
  EXPECT_EQ(registry.Suggest("Puppi"), Names{"Test.Zoo.Puppy"}) << "a typo in a short name";
  EXPECT_EQ(registry.Suggest("Test.Zoo.Animals"), Names{"Test.Zoo.Animal"});
  EXPECT_TRUE(registry.Suggest("Completely.Different.Thing").empty());
  // The second argument caps the number of suggestions. The name is close to several registered
  // ones, so the cap can matter.
  EXPECT_LE(registry.Suggest("Test.Zoo.X", 2).size(), 2u);
}

TEST_F(RegistryTest, SuggestGivesUpOnNamesFarLongerThanAnyRegisteredOne) {
  registry.Add<Animal>();
  // Each would cost an edit distance of a megabyte against every registered name; twenty
  // of them took over a minute before Suggest bounded its work.
  const std::string huge(1 << 20, 'x');
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(registry.Suggest(huge + std::to_string(i)).empty());
  // An ordinary typo still gets its suggestion after the long names were turned away.
  EXPECT_EQ(registry.Suggest("Test.Zoo.Animl"), std::vector<std::string>{"Test.Zoo.Animal"});
}

TEST_F(RegistryTest, BeginModuleIsTrueOnlyOnce) {
  // The first call for a name returns true and later ones false, so a module can use the result to
  // register its types once. Different names do not affect each other.
  EXPECT_TRUE(registry.BeginModule("Test.Zoo"));
  EXPECT_FALSE(registry.BeginModule("Test.Zoo"));
  EXPECT_TRUE(registry.BeginModule("Test.Farm"));
}

TEST(TypeNames, UnregisteredTypesReadAsTheirCppName) {
  // Searched for as a part, because the type sits in an unnamed namespace and how that is spelled
  // depends on the compiler.
  EXPECT_NE(TypeNameOf(typeid(Unregistered)).find("Unregistered"), std::string::npos);
  // Value types need no registration: the description is derived from the C++ type, with the
  // element type inside the list's name.
  EXPECT_EQ(ValueTypeOf<std::vector<float>>().Name(), "list<float>");
  EXPECT_EQ(ValueTypeOf<std::vector<float>>().kind, ValueKind::List);
  EXPECT_EQ(ValueTypeOf<Vec3>().kind, ValueKind::Vec3);
  EXPECT_EQ(ValueTypeOf<std::int64_t>().kind, ValueKind::Int64);
}
