// The object model's class index: names, aliases and bases must follow every
// registration and removal.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "host/om/object_model.hpp"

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

}  // namespace
