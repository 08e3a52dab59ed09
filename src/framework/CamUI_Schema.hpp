// What the schema files of the library's object-model classes share: the
// attribute record of one attribute, and the holder that keeps a class's
// registrant from load to unload. Each schema file constructs its classes'
// attribute identifiers and then one ClassRegistration per class in its
// static initialisers; the object model resolves base classes by name, so
// the order in which files are linked does not matter.
#pragma once

#include "host/om/object_model.hpp"

namespace ZQS::CamUI::Schema {

using ZQS::OM::ClassAttributeStruct;

// Record of one attribute: schema number within the module, place in the object.
constexpr ClassAttributeStruct attribute(const int* owner, ZQS::OM::AttributeId* id, const char* name,
                                         int schema_number, int place, int kind, const void* default_value = nullptr,
                                         const char* const* referenced_class = nullptr) {
  const bool is_string = kind == ZQS::OM::kKindString;
  const int flags = referenced_class ? ZQS::OM::kFlagReference : (default_value ? ZQS::OM::kFlagDefault : 0);
  return ClassAttributeStruct{owner,
                              id,
                              name,
                              nullptr,
                              default_value,
                              referenced_class,
                              {nullptr, nullptr, nullptr},
                              0,
                              -1,
                              -1,
                              static_cast<std::int32_t>(ZQS::OM::kSchemaBase + static_cast<unsigned>(schema_number)),
                              0,
                              place,
                              is_string ? ZQS::OM::kStorageString : ZQS::OM::kStoragePlain,
                              0,
                              ZQS::OM::type_word(kind),
                              flags};
}

constexpr unsigned class_word(int schema_number) { return ZQS::OM::kSchemaBase + static_cast<unsigned>(schema_number); }

// Holds one class's registrant: built at load, destroyed at unload with its
// static set to null again.
class ClassRegistration {
 public:
  using Builder = ZQS::OM::ClassRegistrant* (*)();
  ClassRegistration(ZQS::OM::ClassRegistrant** slot, Builder build) : slot_(slot) { *slot_ = build(); }
  ~ClassRegistration() {
    ZQS::OM::ClassRegistrant::Destroy(*slot_);
    *slot_ = nullptr;
  }
  ClassRegistration(const ClassRegistration&) = delete;
  ClassRegistration& operator=(const ClassRegistration&) = delete;

 private:
  ZQS::OM::ClassRegistrant** slot_;
};

}  // namespace ZQS::CamUI::Schema
