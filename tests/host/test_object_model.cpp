// The object model's class index: names, aliases and bases must follow every
// registration and removal; attributes are read and written only as their
// own kind.
#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
