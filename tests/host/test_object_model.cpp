// The object model's class index: names, aliases and bases must follow every
// registration and removal; attributes are read and written only as their
// own kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "host/error.hpp"
#include "host/om/object_model.hpp"
#include "host/om/om_errors.hpp"
#include "host_test.hpp"

namespace {

using ZQS::OM::ClassRegistrant;
using ZQS::OM::MethodicObject;
using ZQS::OM::Object;

struct RegistrantFree {
  void operator()(ClassRegistrant* registrant) const { ClassRegistrant::Destroy(registrant); }
};
using Registration = std::unique_ptr<ClassRegistrant, RegistrantFree>;

Object* make_methodic(void* memory) { return ::new (memory) MethodicObject(); }
std::size_t methodic_size() { return sizeof(MethodicObject); }

Registration register_class(const char* name, const char* base, std::vector<const char*> aliases = {}) {
  return Registration(new ClassRegistrant(name, static_cast<int>(aliases.size()), aliases.data(), nullptr, 0,
                                          ZQS::OM::kRegistrantVersion, 0, nullptr, base, "IndexTest", 0, nullptr, 0,
                                          make_methodic, methodic_size, nullptr, nullptr));
}

TEST(ObjectModelClassIndex, NamesAliasesAndBasesFollowRegistrationAndRemoval) {
  const int object = OM_ask_class_id("ZQS::OM::Object");
  ASSERT_GE(object, 0);

  // Registered before its base: the chain ends at the missing base.
  Registration derived = register_class("IndexTest::Derived", "IndexTest::Base", {"IndexTest::Shared"});
  const int derived_id = derived->ClassId();
  EXPECT_EQ(OM_ask_class_id("IndexTest::Derived"), derived_id);
  EXPECT_EQ(OM_ask_class_id("IndexTest::Shared"), derived_id);
  EXPECT_EQ(OM_ask_class_id("IndexTest::Base"), -1);
  EXPECT_FALSE(OM_is_subclass(derived_id, object));

  // The base arrives later, sharing the alias: the chain now reaches the
  // root, and the alias still names the class registered first.
  Registration base = register_class("IndexTest::Base", "ZQS::OM::MethodicObject", {"IndexTest::Shared"});
  const int base_id = base->ClassId();
  EXPECT_TRUE(OM_is_subclass(derived_id, base_id));
  EXPECT_TRUE(OM_is_subclass(derived_id, object));
  EXPECT_EQ(OM_ask_class_id("IndexTest::Shared"), derived_id);

  // Once the first holder is gone, the alias names the other.
  derived.reset();
  EXPECT_EQ(OM_ask_class_id("IndexTest::Derived"), -1);
  EXPECT_EQ(OM_ask_class_id("IndexTest::Shared"), base_id);

  // Registered again after its base went: a new id, no way to the root.
  base.reset();
  EXPECT_EQ(OM_ask_class_id("IndexTest::Shared"), -1);
  Registration again = register_class("IndexTest::Derived", "IndexTest::Base");
  EXPECT_EQ(OM_ask_class_id("IndexTest::Derived"), again->ClassId());
  EXPECT_NE(again->ClassId(), derived_id);
  EXPECT_FALSE(OM_is_subclass(again->ClassId(), object));
  EXPECT_FALSE(OM_is_subclass(again->ClassId(), base_id));
}

// A class with a text (kind 13) and a text of the host's string class
// (kind 16).
class Texts : public MethodicObject {
 public:
  static inline int class_id = -1;
  static inline ZQS::OM::AttributeId text, wide;
};

class ObjectModelKinds : public host::testing::HostTest {};

TEST_F(ObjectModelKinds, EachTextKindIsReadAndWrittenOnlyThroughItsOwnAccess) {
  ZQS::OM::ClassAttributeStruct attributes[2] = {};
  attributes[0].owner_class_id = &Texts::class_id;
  attributes[0].attribute_id = &Texts::text;
  attributes[0].name = "text";
  attributes[0].type_word = ZQS::OM::type_word(ZQS::OM::kKindString);
  attributes[1].owner_class_id = &Texts::class_id;
  attributes[1].attribute_id = &Texts::wide;
  attributes[1].name = "wide";
  attributes[1].type_word = ZQS::OM::type_word(ZQS::OM::kKindWideString);
  Registration registration(new ClassRegistrant(
      "KindTest::Texts", 0, nullptr, &Texts::class_id, 0x80000001u, ZQS::OM::kRegistrantVersion, 2, attributes,
      "ZQS::OM::MethodicObject", "KindTest", 0, nullptr, 0, [](void* memory) -> Object* { return ::new (memory) Texts; },
      [] { return sizeof(Texts); }, nullptr, nullptr));
  OM_owned_ptr<Texts> object(static_cast<Texts*>(ZQS::OM::ObjectFactory::CreateObject(Texts::class_id, 1)));
  ASSERT_NE(object, nullptr);
  object->SetString(Texts::text, "plain");
  object->SetWideString(Texts::wide, "wide");
  EXPECT_STREQ(object->GetString(Texts::text), "plain");
  EXPECT_EQ(object->GetWideString(Texts::wide), "wide");

  const auto code_of = [](const auto& access) {
    try {
      access();
    } catch (const host::Error& error) {
      return error.code();
    }
    return 0;
  };
  EXPECT_EQ(code_of([&] { object->GetString(Texts::wide); }), OM_kAttributeError);
  EXPECT_EQ(code_of([&] { object->SetString(Texts::wide, "x"); }), OM_kAttributeError);
  EXPECT_EQ(code_of([&] { object->GetWideString(Texts::text); }), OM_kAttributeError);
  EXPECT_EQ(code_of([&] { object->SetWideString(Texts::text, "x"); }), OM_kAttributeError);
  // The refused writes changed nothing.
  EXPECT_STREQ(object->GetString(Texts::text), "plain");
  EXPECT_EQ(object->GetWideString(Texts::wide), "wide");
}

// A class with a variable-length array of references and one of a fixed
// length.
class Links : public MethodicObject {
 public:
  static inline int class_id = -1;
  static inline ZQS::OM::AttributeId links, pair;
};

TEST_F(ObjectModelKinds, AnArrayOfReferencesSetWholeHoldsEachObjectInOrder) {
  ZQS::OM::ClassAttributeStruct attributes[2] = {};
  attributes[0].owner_class_id = &Links::class_id;
  attributes[0].attribute_id = &Links::links;
  attributes[0].name = "links";
  attributes[0].type_word = ZQS::OM::type_word(ZQS::OM::kKindReference, ZQS::OM::kArrayVariable);
  attributes[1].owner_class_id = &Links::class_id;
  attributes[1].attribute_id = &Links::pair;
  attributes[1].name = "pair";
  attributes[1].type_word = ZQS::OM::type_word(ZQS::OM::kKindReference, 2);
  Registration registration(new ClassRegistrant(
      "KindTest::Links", 0, nullptr, &Links::class_id, 0x80000002u, ZQS::OM::kRegistrantVersion, 2, attributes,
      "ZQS::OM::MethodicObject", "KindTest", 0, nullptr, 0, [](void* memory) -> Object* { return ::new (memory) Links; },
      [] { return sizeof(Links); }, nullptr, nullptr));
  const auto make = [] { return OM_owned_ptr<Links>(static_cast<Links*>(ZQS::OM::ObjectFactory::CreateObject(Links::class_id, 1))); };
  OM_owned_ptr<Links> holder = make(), a = make(), b = make();
  ASSERT_NE(holder, nullptr);
  holder->SetArrayLength(Links::links, 5);  // a longer array is replaced whole
  holder->SetReferencedObjects(Links::links, {b.get(), nullptr, a.get()});
  ASSERT_EQ(holder->GetArrayLength(Links::links), 3);
  EXPECT_EQ(holder->GetReferencedObjectAt(Links::links, 0), b.get());
  EXPECT_EQ(holder->GetReferencedObjectAt(Links::links, 1), nullptr);
  EXPECT_EQ(holder->GetReferencedObjectAt(Links::links, 2), a.get());

  // A fixed-length array is refused and keeps what it held.
  holder->SetReferencedObjectAt(Links::pair, 0, a.get());
  try {
    holder->SetReferencedObjects(Links::pair, {b.get(), b.get(), b.get()});
    ADD_FAILURE() << "a fixed-length array was set whole";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), OM_kAttributeError);
  }
  EXPECT_EQ(holder->GetArrayLength(Links::pair), 2);
  EXPECT_EQ(holder->GetReferencedObjectAt(Links::pair, 0), a.get());
  holder->SetReferencedObjects(Links::links, {});
  EXPECT_EQ(holder->GetArrayLength(Links::links), 0);
}

// A class registered before its base, each with an attribute of its own: the
// base's attribute is numbered after the derived class's, yet an object of
// the derived class holds both from their defaults, reads and writes each as
// its own, and the undo log gives both back.
class Layered : public MethodicObject {
 public:
  static inline int class_id = -1;
  static inline int base_class_id = -1;
  static inline ZQS::OM::AttributeId own, inherited;
};

// An integer attribute of a class, with its default.
ZQS::OM::ClassAttributeStruct int_attribute(int* owner, ZQS::OM::AttributeId* id, const char* name,
                                            const int* default_value) {
  ZQS::OM::ClassAttributeStruct a = {};
  a.owner_class_id = owner;
  a.attribute_id = id;
  a.name = name;
  a.type_word = ZQS::OM::type_word(ZQS::OM::kKindInt);
  a.default_value = default_value;
  return a;
}

TEST_F(ObjectModelKinds, AClassRegisteredBeforeItsBaseHoldsAndRestoresTheAttributesOfBoth) {
  static const int kOwnDefault = 7;
  static const int kInheritedDefault = 11;
  ZQS::OM::ClassAttributeStruct own[1] = {int_attribute(&Layered::class_id, &Layered::own, "own", &kOwnDefault)};
  ZQS::OM::ClassAttributeStruct inherited[1] = {
      int_attribute(&Layered::base_class_id, &Layered::inherited, "inherited", &kInheritedDefault)};
  const auto create = [](void* memory) -> Object* { return ::new (memory) Layered; };
  const auto size = [] { return sizeof(Layered); };
  Registration derived(new ClassRegistrant("OrderTest::Derived", 0, nullptr, &Layered::class_id, 0x80000003u,
                                           ZQS::OM::kRegistrantVersion, 1, own, "OrderTest::Base", "OrderTest", 0,
                                           nullptr, 0, create, size, nullptr, nullptr));
  Registration base(new ClassRegistrant("OrderTest::Base", 0, nullptr, &Layered::base_class_id, 0x80000004u,
                                        ZQS::OM::kRegistrantVersion, 1, inherited, "ZQS::OM::MethodicObject",
                                        "OrderTest", 0, nullptr, 0, create, size, nullptr, nullptr));
  ASSERT_GT(Layered::inherited.Number(), Layered::own.Number());

  OM_owned_ptr<Layered> object(static_cast<Layered*>(ZQS::OM::ObjectFactory::CreateObject(Layered::class_id, 1)));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetInt(Layered::own), kOwnDefault);
  EXPECT_EQ(object->GetInt(Layered::inherited), kInheritedDefault);

  const int step = OM_undo_begin_step();
  OM__log(object.get());
  object->SetInt(Layered::own, 1);
  object->SetInt(Layered::inherited, 2);
  EXPECT_EQ(object->GetInt(Layered::own), 1);
  EXPECT_EQ(object->GetInt(Layered::inherited), 2);
  OM_undo_to_step(step);
  EXPECT_EQ(object->GetInt(Layered::own), kOwnDefault);
  EXPECT_EQ(object->GetInt(Layered::inherited), kInheritedDefault);

  // Its tag names it while it lives, and nothing once it is deleted.
  const std::uint32_t tag = object->GetTag();
  EXPECT_EQ(OM_ask_object_of_tag(tag), object.get());
  object.reset();
  EXPECT_EQ(OM_ask_object_of_tag(tag), nullptr);
}

// The starting values of a new object follow its class chain as it stands
// when the object is made: a base that arrives, goes or comes back with
// another default is seen by the next object made.
class Chained : public MethodicObject {
 public:
  static inline int class_id = -1;
  static inline int base_class_id = -1;
  static inline ZQS::OM::AttributeId own, inherited;
};

int error_code_of(const std::function<void()>& access) {
  try {
    access();
  } catch (const host::Error& error) {
    return error.code();
  }
  return 0;
}

TEST_F(ObjectModelKinds, EachNewObjectStartsFromTheClassChainAsItStandsThen) {
  static const int kOwnDefault = 3;
  static const int kFirstBaseDefault = 5;
  static const int kSecondBaseDefault = 9;
  ZQS::OM::ClassAttributeStruct own[1] = {int_attribute(&Chained::class_id, &Chained::own, "own", &kOwnDefault)};
  const auto create = [](void* memory) -> Object* { return ::new (memory) Chained; };
  const auto size = [] { return sizeof(Chained); };
  const auto register_base = [&](const int* default_value) {
    ZQS::OM::ClassAttributeStruct inherited[1] = {
        int_attribute(&Chained::base_class_id, &Chained::inherited, "inherited", default_value)};
    return Registration(new ClassRegistrant("ChainTest::Base", 0, nullptr, &Chained::base_class_id, 0x80000006u,
                                            ZQS::OM::kRegistrantVersion, 1, inherited, "ZQS::OM::MethodicObject",
                                            "ChainTest", 0, nullptr, 0, create, size, nullptr, nullptr));
  };
  const auto make = [] {
    return OM_owned_ptr<Chained>(static_cast<Chained*>(ZQS::OM::ObjectFactory::CreateObject(Chained::class_id, 1)));
  };
  Registration derived(new ClassRegistrant("ChainTest::Derived", 0, nullptr, &Chained::class_id, 0x80000005u,
                                           ZQS::OM::kRegistrantVersion, 1, own, "ChainTest::Base", "ChainTest", 0,
                                           nullptr, 0, create, size, nullptr, nullptr));

  // Without its base the class holds its own attribute only.
  OM_owned_ptr<Chained> alone = make();
  EXPECT_EQ(alone->GetInt(Chained::own), kOwnDefault);
  EXPECT_EQ(error_code_of([&] { alone->GetInt(Chained::inherited); }), OM_kAttributeError);

  Registration base = register_base(&kFirstBaseDefault);
  OM_owned_ptr<Chained> first = make();
  EXPECT_EQ(first->GetInt(Chained::own), kOwnDefault);
  EXPECT_EQ(first->GetInt(Chained::inherited), kFirstBaseDefault);

  base.reset();
  OM_owned_ptr<Chained> orphan = make();
  EXPECT_EQ(orphan->GetInt(Chained::own), kOwnDefault);
  EXPECT_EQ(error_code_of([&] { orphan->GetInt(Chained::inherited); }), OM_kAttributeError);

  base = register_base(&kSecondBaseDefault);
  OM_owned_ptr<Chained> second = make();
  EXPECT_EQ(second->GetInt(Chained::own), kOwnDefault);
  EXPECT_EQ(second->GetInt(Chained::inherited), kSecondBaseDefault);
}

// Undoing gives each object back the values it held when it was logged,
// whether it was logged untouched since it was made or after a change, and
// however the registered classes changed in between.
TEST_F(ObjectModelKinds, UndoRestoresTheValuesOfLoggingTimeAfterTheClassesChange) {
  static const int kOwnDefault = 3;
  static const int kBaseDefault = 5;
  ZQS::OM::ClassAttributeStruct own[1] = {int_attribute(&Chained::class_id, &Chained::own, "own", &kOwnDefault)};
  ZQS::OM::ClassAttributeStruct inherited[1] = {
      int_attribute(&Chained::base_class_id, &Chained::inherited, "inherited", &kBaseDefault)};
  const auto create = [](void* memory) -> Object* { return ::new (memory) Chained; };
  const auto size = [] { return sizeof(Chained); };
  const auto make = [] {
    return OM_owned_ptr<Chained>(static_cast<Chained*>(ZQS::OM::ObjectFactory::CreateObject(Chained::class_id, 1)));
  };
  Registration derived(new ClassRegistrant("UndoChainTest::Derived", 0, nullptr, &Chained::class_id, 0x8000000Au,
                                           ZQS::OM::kRegistrantVersion, 1, own, "UndoChainTest::Base",
                                           "UndoChainTest", 0, nullptr, 0, create, size, nullptr, nullptr));
  Registration base(new ClassRegistrant("UndoChainTest::Base", 0, nullptr, &Chained::base_class_id, 0x80000009u,
                                        ZQS::OM::kRegistrantVersion, 1, inherited, "ZQS::OM::MethodicObject",
                                        "UndoChainTest", 0, nullptr, 0, create, size, nullptr, nullptr));
  OM_owned_ptr<Chained> untouched = make();
  OM_owned_ptr<Chained> changed = make();
  changed->SetInt(Chained::own, 11);  // before the step: its values differ from a new object's

  const int step = OM_undo_begin_step();
  OM__log(untouched.get());
  OM__log(changed.get());
  EXPECT_EQ(OM_undo_ask_entry_count(step), 2);
  untouched->SetInt(Chained::own, 21);
  untouched->SetInt(Chained::inherited, 22);
  changed->SetInt(Chained::own, 31);
  changed->SetInt(Chained::inherited, 32);

  // Another class arrives and goes: what was worked out from the classes is
  // made again for the next object, the logged values stay.
  register_class("UndoChainTest::Other", "ZQS::OM::MethodicObject").reset();
  OM_owned_ptr<Chained> later = make();
  EXPECT_EQ(later->GetInt(Chained::inherited), kBaseDefault);

  OM_undo_to_step(step);
  EXPECT_EQ(untouched->GetInt(Chained::own), kOwnDefault);
  EXPECT_EQ(untouched->GetInt(Chained::inherited), kBaseDefault);
  EXPECT_EQ(changed->GetInt(Chained::own), 11);
  EXPECT_EQ(changed->GetInt(Chained::inherited), kBaseDefault);
  EXPECT_EQ(OM_undo_ask_entry_count(step), 0);

  // A logged object the step left alone keeps its values on undo.
  const int next = OM_undo_begin_step();
  OM__log(later.get());
  EXPECT_TRUE(later->IsLogged());
  OM_undo_to_step(next);
  EXPECT_FALSE(later->IsLogged()) << "undoing ends the step";
  EXPECT_EQ(later->GetInt(Chained::own), kOwnDefault);
  EXPECT_EQ(later->GetInt(Chained::inherited), kBaseDefault);
}

// Every kind of starting value (a default, a text, a fixed array, a
// variable array) belongs to each object alone: what one object changes,
// the next object made does not start with.
class Defaults : public MethodicObject {
 public:
  static inline int class_id = -1;
  static inline ZQS::OM::AttributeId count, label, triple, links;
};

TEST_F(ObjectModelKinds, ChangesToOneObjectLeaveTheStartingValuesOfTheNextAlone) {
  static const int kCountDefault = 4;
  static const char* const kLabelDefault = "start";
  ZQS::OM::ClassAttributeStruct attributes[4] = {
      int_attribute(&Defaults::class_id, &Defaults::count, "count", &kCountDefault), {}, {}, {}};
  attributes[1].owner_class_id = &Defaults::class_id;
  attributes[1].attribute_id = &Defaults::label;
  attributes[1].name = "label";
  attributes[1].type_word = ZQS::OM::type_word(ZQS::OM::kKindString);
  attributes[1].default_value = &kLabelDefault;
  attributes[2].owner_class_id = &Defaults::class_id;
  attributes[2].attribute_id = &Defaults::triple;
  attributes[2].name = "triple";
  attributes[2].type_word = ZQS::OM::type_word(ZQS::OM::kKindInt, 3);
  attributes[3].owner_class_id = &Defaults::class_id;
  attributes[3].attribute_id = &Defaults::links;
  attributes[3].name = "links";
  attributes[3].type_word = ZQS::OM::type_word(ZQS::OM::kKindReference, ZQS::OM::kArrayVariable);
  Registration registration(new ClassRegistrant(
      "DefaultTest::Defaults", 0, nullptr, &Defaults::class_id, 0x80000007u, ZQS::OM::kRegistrantVersion, 4,
      attributes, "ZQS::OM::MethodicObject", "DefaultTest", 0, nullptr, 0,
      [](void* memory) -> Object* { return ::new (memory) Defaults; }, [] { return sizeof(Defaults); }, nullptr,
      nullptr));
  const auto make = [] {
    return OM_owned_ptr<Defaults>(static_cast<Defaults*>(ZQS::OM::ObjectFactory::CreateObject(Defaults::class_id, 1)));
  };
  const auto expect_starting_values = [](const Defaults& object) {
    EXPECT_EQ(object.GetInt(Defaults::count), kCountDefault);
    EXPECT_STREQ(object.GetString(Defaults::label), kLabelDefault);
    ASSERT_EQ(object.GetArrayLength(Defaults::triple), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(object.GetIntAt(Defaults::triple, i), 0) << i;
    EXPECT_EQ(object.GetArrayLength(Defaults::links), 0);
  };

  OM_owned_ptr<Defaults> changed = make();
  expect_starting_values(*changed);
  changed->SetInt(Defaults::count, 40);
  changed->SetString(Defaults::label, "changed");
  changed->SetIntAt(Defaults::triple, 1, 8);
  changed->SetReferencedObjects(Defaults::links, {changed.get(), changed.get()});

  OM_owned_ptr<Defaults> next = make();
  expect_starting_values(*next);
  // And the first keeps its own changes.
  EXPECT_EQ(changed->GetInt(Defaults::count), 40);
  EXPECT_STREQ(changed->GetString(Defaults::label), "changed");
  EXPECT_EQ(changed->GetIntAt(Defaults::triple, 1), 8);
  EXPECT_EQ(changed->GetArrayLength(Defaults::links), 2);
}

// Whether an object is logged holds per step: many objects logged in one
// step are each logged once and known as logged; a new step knows none of
// them until it logs them itself.
class Logged : public MethodicObject {
 public:
  static inline int class_id = -1;
  static inline ZQS::OM::AttributeId own;
};

TEST_F(ObjectModelKinds, AnObjectIsLoggedOncePerStepHoweverManyAreLogged) {
  static const int kDefault = 0;
  ZQS::OM::ClassAttributeStruct own[1] = {int_attribute(&Logged::class_id, &Logged::own, "own", &kDefault)};
  Registration registration(new ClassRegistrant(
      "LogTest::Logged", 0, nullptr, &Logged::class_id, 0x80000008u, ZQS::OM::kRegistrantVersion, 1, own,
      "ZQS::OM::MethodicObject", "LogTest", 0, nullptr, 0, [](void* memory) -> Object* { return ::new (memory) Logged; },
      [] { return sizeof(Logged); }, nullptr, nullptr));
  constexpr int kObjects = 100;
  std::vector<OM_owned_ptr<Logged>> objects;
  for (int i = 0; i < kObjects; ++i)
    objects.emplace_back(static_cast<Logged*>(ZQS::OM::ObjectFactory::CreateObject(Logged::class_id, 1)));

  const int step = OM_undo_begin_step();
  for (const auto& object : objects) EXPECT_FALSE(object->IsLogged());
  for (int i = 0; i < kObjects; ++i) {
    OM__log(objects[i].get());
    objects[i]->SetInt(Logged::own, i + 1);
  }
  for (const auto& object : objects) OM__log(object.get());  // again: no second entry
  EXPECT_EQ(OM_undo_ask_entry_count(step), kObjects);
  for (const auto& object : objects) EXPECT_TRUE(object->IsLogged());

  const int next = OM_undo_begin_step();
  for (const auto& object : objects) EXPECT_FALSE(object->IsLogged());
  OM__log(objects[kObjects / 2].get());
  EXPECT_EQ(OM_undo_ask_entry_count(next), 1);
  for (int i = 0; i < kObjects; ++i) EXPECT_EQ(objects[i]->IsLogged(), i == kObjects / 2) << i;

  // Undoing to the first step gives every object back its value from before it.
  OM_undo_to_step(step);
  for (int i = 0; i < kObjects; ++i) EXPECT_EQ(objects[i]->GetInt(Logged::own), kDefault) << i;
}

}  // namespace

namespace {

// The objects by tag over thousands of objects (many pages of the table):
// each tag answers its own object while it lives and nothing after, and the
// walk in tag order meets exactly the living ones, across gaps of whole
// pages left by deleted objects.
TEST_F(ObjectModelKinds, ObjectsByTagAndTheWalkInTagOrderHoldOverThousandsOfObjects) {
  Registration registration = register_class("TableTest::Item", "ZQS::OM::MethodicObject");
  const int class_id = registration->ClassId();
  constexpr int kObjects = 5000;
  std::vector<Object*> objects;
  std::vector<std::uint32_t> tags;
  for (int i = 0; i < kObjects; ++i) {
    objects.push_back(ZQS::OM::ObjectFactory::CreateObject(class_id, 1));
    tags.push_back(objects.back()->GetTag());
  }
  // Every third one goes, and then a run long enough to empty whole pages.
  std::vector<bool> alive(kObjects, true);
  for (int i = 0; i < kObjects; ++i)
    if (i % 3 == 0 || (i >= 1500 && i < 4200)) {
      OM_delete_object(objects[static_cast<std::size_t>(i)]);
      alive[static_cast<std::size_t>(i)] = false;
    }
  std::vector<std::uint32_t> expected;
  for (int i = 0; i < kObjects; ++i) {
    const std::uint32_t tag = tags[static_cast<std::size_t>(i)];
    if (!alive[static_cast<std::size_t>(i)]) {
      EXPECT_EQ(OM_ask_object_of_tag(tag), nullptr) << i;
      continue;
    }
    EXPECT_EQ(OM_ask_object_of_tag(tag), objects[static_cast<std::size_t>(i)]) << i;
    expected.push_back(tag);
  }
  std::vector<std::uint32_t> walked;
  for (std::uint32_t tag = OM_ask_next_object_tag(tags.front() - 1); tag != 0; tag = OM_ask_next_object_tag(tag))
    if (tag <= tags.back()) walked.push_back(tag);
  EXPECT_EQ(walked, expected);
  OM_check_world();
  for (int i = 0; i < kObjects; ++i)
    if (alive[static_cast<std::size_t>(i)]) OM_delete_object(objects[static_cast<std::size_t>(i)]);
}

}  // namespace
