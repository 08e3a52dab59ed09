// What the schema files of the library's object-model classes share: the
// attribute record of one attribute, the entries by which a module lists its
// classes, and the registry that registers every module's classes at load and
// unregisters them at unload.
//
// The registry works from an explicit table of modules (CamUI_SchemaRegistry.cpp)
// and registers them in the order of their schema file names, whatever the
// order in which the object files were linked; the object model resolves base
// classes by name, so a class may be registered before its base.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/om/object_model.hpp"

namespace ZQS::CamUI::Schema {

using ZQS::OM::ClassAttributeStruct;

// Full record of one attribute: schema number within the module, place in the
// object, type word, storage word and flag word as the class declares them.
constexpr ClassAttributeStruct record(const int* owner, ZQS::OM::AttributeId* id, const char* name, int schema_number,
                                      int place, std::int32_t type_word, std::int32_t storage, std::int32_t flags,
                                      const void* default_value = nullptr,
                                      const char* const* referenced_class = nullptr) {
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
                              storage,
                              0,
                              type_word,
                              flags};
}

// Record of a single-valued attribute with the usual storage and flag words:
// strings are stored as strings, references flagged as references, an
// attribute with a default flagged as having one.
constexpr ClassAttributeStruct attribute(const int* owner, ZQS::OM::AttributeId* id, const char* name,
                                         int schema_number, int place, int kind, const void* default_value = nullptr,
                                         const char* const* referenced_class = nullptr) {
  const bool is_string = kind == ZQS::OM::kKindString;
  const int flags = referenced_class ? ZQS::OM::kFlagReference : (default_value ? ZQS::OM::kFlagDefault : 0);
  return record(owner, id, name, schema_number, place, ZQS::OM::type_word(kind),
                is_string ? ZQS::OM::kStorageString : ZQS::OM::kStoragePlain, flags, default_value, referenced_class);
}

constexpr unsigned class_word(int schema_number) { return ZQS::OM::kSchemaBase + static_cast<unsigned>(schema_number); }

// What a class's registrant is built from.
struct ClassDescription {
  const char* name;
  std::span<const char* const> short_names;  // aliases of the class (empty: none)
  int schema_number;
  std::span<ZQS::OM::ClassAttributeStruct> attributes;
  const char* base;
  const char* module;
  std::span<const char* const> module_names;  // aliases of the module (empty: none)
};

// The registrant a description gives, its class id written to `class_id`,
// with the second registration word and the create and size callbacks (a
// class without size function is one no object is made of).
inline ZQS::OM::ClassRegistrant* make_registrant(const ClassDescription& d, int* class_id, int second_word,
                                                 ZQS::OM::ClassRegistrant::CreateCallback create,
                                                 ZQS::OM::ClassRegistrant::SizeCallback size) {
  return new ZQS::OM::ClassRegistrant(d.name, static_cast<int>(d.short_names.size()), d.short_names.data(), class_id,
                                      class_word(d.schema_number), second_word, static_cast<int>(d.attributes.size()),
                                      d.attributes.empty() ? nullptr : d.attributes.data(), d.base, d.module,
                                      static_cast<int>(d.module_names.size()), d.module_names.data(), 0, create, size,
                                      nullptr, nullptr);
}

// The registrant of class T (created in object memory, with T's own create
// and size callbacks).
template <class T>
ZQS::OM::ClassRegistrant* make_registrant(const ClassDescription& d) {
  return make_registrant(d, &T::ThisClassId, ZQS::OM::kRegistrantVersion, ZQS::OM::create_in_place<T>,
                         ZQS::OM::size_of_class<T>);
}

// The registrant builder of a module's class table for class T described by D.
template <class T, const ClassDescription& D>
ZQS::OM::ClassRegistrant* registrant_of() {
  return make_registrant<T>(D);
}

// One class of a module: its name, the static that holds its registrant
// from load to unload, and the function that builds the registrant.
struct ClassEntry {
  const char* name;
  ZQS::OM::ClassRegistrant** slot;
  ZQS::OM::ClassRegistrant* (*build)();
};

// One schema module: its classes in declared order.
struct ModuleEntry {
  const char* module;
  const ClassEntry* classes;
  int class_count;
};

// The name of a module's schema file ("ZQS::UI_ONT" gives "ZQS_UI_ONT_Schema").
std::string schema_file_name(std::string_view module);
// Order of schema file names: letters and digits compared without case, '_'
// after the letters, a shorter name before a longer one that it begins.
bool schema_file_before(std::string_view a, std::string_view b);

// Registers the classes of the modules, module by module in the order of
// their schema file names and class by class in declared order; destroys the
// registrants in reverse order and sets their statics to null again. When a
// registrant cannot be built, those already built are destroyed and the
// error goes on.
class Registry {
 public:
  explicit Registry(std::span<const ModuleEntry> modules);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // The classes registered, in registration order.
  const std::vector<const ClassEntry*>& registered() const { return registered_; }

 private:
  void unregister_all() noexcept;
  std::vector<const ClassEntry*> registered_;
};

// The library's modules and the registry that registered them at load.
std::span<const ModuleEntry> library_modules();
const Registry& library_registry();

}  // namespace ZQS::CamUI::Schema

// An object of the class, made through the object factory and initialised
// by `init` (the factory's own step); deleted again when that fails. The
// navigators make their object-model objects through it.
template <class Object, class Init>
Object* UI_CAM_create_initialised(int class_id, Init&& init) {
  auto* object = static_cast<Object*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
  try {
    init(object);
  } catch (...) {
    OM_delete_object(object);
    throw;
  }
  return object;
}
