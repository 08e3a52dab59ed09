// The host's object model: classes known by name, registered by class
// registrants (a library registers its classes while it is loaded), objects
// created only through the object factory, attribute values reached through
// attribute identifiers, tags, and the undo log of attribute changes.
//
// The class registry is process-wide (libraries register at load); objects,
// tags and the undo log belong to the installed host context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace ZQS::OM {

class Object;

// Value kinds of the type word's low 16 bits.
constexpr int kKindLogical = 0;
constexpr int kKindInt = 3;
constexpr int kKindReference = 4;
constexpr int kKindReal = 6;
constexpr int kKindCharacter = 7;
constexpr int kKindTag = 9;
constexpr int kKindString = 13;
constexpr int kKindFunction = 14;
constexpr int kKindPointer = 15;
constexpr int kKindWideString = 16;  // a UTF-8 text of the host's string class
// A variable-length array of references to tagged objects (whatever the
// type word's length): read and set with the ...ReferencedObjectAt calls.
constexpr int kKindObjectArray = 18;

constexpr int kArrayVariable = 65535;  // array length of the type word for a variable-length array
constexpr int kIndexOutOfRangeError = 1520005;

// Storage words and flag words of an attribute record.
constexpr int kStoragePlain = 1;
constexpr int kStorageString = 513;
constexpr int kFlagReference = 65536;
constexpr int kFlagDefault = 1;

constexpr unsigned kSchemaBase = 0x80000000u;  // schema identifiers: base plus the number in the module
constexpr int kRegistrantVersion = 4096;       // the constant argument every registrant passes
constexpr int kObjectMemory = 1;               // memory type of CreateObject
constexpr int kFirstRegisteredClassId = 1000;  // ids below belong to the host's own classes

// Identifier of one attribute; empty until its class is registered.
class AttributeId {
 public:
  bool IsSet() const { return number_ >= 0; }
  int Number() const { return number_; }
  void Fill(int number) { number_ = number; }
  void Clear() { number_ = -1; }

 private:
  int number_ = -1;
};

// A function value stored in an attribute.
struct OM_function_s {
  void (*function)(void*) = nullptr;
};

// One attribute of a class as its registrant gives it (14 words of 8 bytes).
struct ClassAttributeStruct {
  const int* owner_class_id;
  AttributeId* attribute_id;
  const char* name;
  void* reserved0;
  const void* default_value;         // in the attribute's own width; null for none
  const char* const* referenced_class;  // for references: the referenced class's name
  void* reserved1[3];
  std::int32_t reserved2, minus_one0;
  std::int32_t minus_one1, schema_id;
  std::int32_t reserved3, place;
  std::int32_t storage, reserved4;
  std::int32_t type_word, flags;
};
static_assert(sizeof(ClassAttributeStruct) == 14 * 8, "an attribute record is 14 words of 8 bytes");

// The type word of an attribute: kind and array length (0 single, 65535 variable).
constexpr std::int32_t type_word(int kind, int array_length = 0) { return (array_length << 16) | kind; }

// Registers one class while it exists. The base class is named, and resolved
// by name when it is needed, so a class may be registered before its base.
class ClassRegistrant {
 public:
  using CreateCallback = Object* (*)(void* memory);
  using SizeCallback = std::size_t (*)();
  using AllocateCallback = void* (*)(std::size_t);
  using DestroyCallback = void (*)(void*);

  ClassRegistrant(const char* name, int alias_count, const char* const* aliases, int* class_id,
                  unsigned class_word, int version, int attribute_count, ClassAttributeStruct* attributes,
                  const char* base_name, const char* module_name, int module_alias_count,
                  const char* const* module_aliases, int reserved, CreateCallback create, SizeCallback size,
                  AllocateCallback allocate, DestroyCallback destroy);
  ~ClassRegistrant();
  ClassRegistrant(const ClassRegistrant&) = delete;
  ClassRegistrant& operator=(const ClassRegistrant&) = delete;

  // Registrants live in the host's object memory.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory) noexcept;
  // Unregisters the class and frees the registrant.
  static void Destroy(ClassRegistrant* registrant);

  int ClassId() const { return class_id_; }

 private:
  int class_id_;
  int* class_id_slot_;
};

// Root of every object-model object. Deletion first disconnects the object
// (disconnect -> cascade_disconnect: each class lets go of what it holds in
// other objects, then calls its base's), then destroys it (destroy ->
// cascade_destroy: each class frees its own resources, then calls its base's).
class Object {
 public:
  virtual ~Object();
  virtual void disconnect();
  virtual void cascade_disconnect() {}
  virtual void destroy();
  virtual void cascade_destroy();

  int GetClassId() const { return class_id_; }
  std::uint32_t GetTag() const { return tag_; }
  // Whether the object is already in the undo log of the current step.
  bool IsLogged() const;

  bool GetLogical(const AttributeId& id) const;
  int GetInt(const AttributeId& id) const;
  double GetReal(const AttributeId& id) const;
  const char* GetString(const AttributeId& id) const;  // "" when unset
  Object* GetReferencedObject(const AttributeId& id) const;
  void* GetPointer(const AttributeId& id) const;
  OM_function_s GetFunction(const AttributeId& id) const;
  // Setters store only: the caller logs the object for undo first.
  void SetLogical(const AttributeId& id, bool value);
  void SetInt(const AttributeId& id, int value);
  void SetReal(const AttributeId& id, double value);
  void SetString(const AttributeId& id, const char* value);  // copies; null unsets
  // Attributes of kind kKindWideString: "" when unset; null unsets.
  std::string GetWideString(const AttributeId& id) const;
  void SetWideString(const AttributeId& id, const char* value);
  void SetReferencedObject(const AttributeId& id, Object* value);
  void SetPointer(const AttributeId& id, void* value);
  void SetFunction(const AttributeId& id, OM_function_s value);
  // A tag attribute holds the tag of an object (0 for none).
  std::uint32_t GetTagValue(const AttributeId& id) const;
  void SetTagValue(const AttributeId& id, std::uint32_t tag);
  // A reference to a host object that has a tag but is not an object of the
  // object model (a setup): the tag is stored; 0 clears it.
  std::uint32_t GetReferencedTag(const AttributeId& id) const;
  void SetReferencedTag(const AttributeId& id, std::uint32_t tag);

  // Array attributes: a fixed length, or a variable one that starts empty.
  // An index outside the array raises the object model's index error.
  int GetArrayLength(const AttributeId& id) const;
  void SetArrayLength(const AttributeId& id, int length);  // variable-length arrays only
  bool GetLogicalAt(const AttributeId& id, int index) const;
  void SetLogicalAt(const AttributeId& id, int index, bool value);
  int GetIntAt(const AttributeId& id, int index) const;
  void SetIntAt(const AttributeId& id, int index, int value);
  void* GetPointerAt(const AttributeId& id, int index) const;
  void SetPointerAt(const AttributeId& id, int index, void* value);
  Object* GetReferencedObjectAt(const AttributeId& id, int index) const;
  void SetReferencedObjectAt(const AttributeId& id, int index, Object* value);
  // A variable-length array of references set whole: its length and every
  // element, as SetArrayLength and SetReferencedObjectAt for each would.
  void SetReferencedObjects(const AttributeId& id, const std::vector<Object*>& values);
  OM_function_s GetFunctionAt(const AttributeId& id, int index) const;
  void SetFunctionAt(const AttributeId& id, int index, OM_function_s value);
  // Character arrays hold a text up to the first NUL; a text longer than the
  // array's length - 1 is cut to it. A null text empties the array.
  std::string GetCharacters(const AttributeId& id) const;
  void SetCharacters(const AttributeId& id, const char* text);
  // Arrays of reals (points, vectors, matrices), element by element.
  double GetRealAt(const AttributeId& id, int index) const;
  void SetRealAt(const AttributeId& id, int index, double value);
  // A single unsigned 8-bit value (an attribute of kind character).
  unsigned char GetByte(const AttributeId& id) const;
  void SetByte(const AttributeId& id, unsigned char value);

 protected:
  Object() = default;

 private:
  friend struct ObjectAccess;
  int class_id_ = -1;
  std::uint32_t tag_ = 0;
};

class MethodicObject : public Object {};
class TaggedObject : public MethodicObject {};

class ObjectFactory {
 public:
  // Creates an object of a registered class in object memory (memory type
  // 1, the only one objects live in); raises the host's error for an
  // unknown or abstract class and for any other memory type.
  static Object* CreateObject(int class_id, int memory_type);
};

// Sets a reference attribute the way generated setters do: the object is
// logged for undo (once per step) before the change.
void SetReferencedObject(Object* object, const AttributeId& id, Object* value);

// The object-model object that an interface pointer of another library
// stands for (a run-time cast): null for null, for an implementation that
// is no object-model object, and for an object the object model does not
// hold (not made by the factory nor adopted, or deleted).
Object* ObjectOfAlive(Object* object);
template <class Interface>
Object* ObjectOf(Interface* pointer) {
  return pointer ? ObjectOfAlive(dynamic_cast<Object*>(pointer)) : nullptr;
}

// One attribute as its class registered it.
struct AttributeRecordInfo {
  std::string name;
  unsigned schema_id = 0;
  int place = 0;
  int storage = 0;
  std::int32_t type_word = 0;
  int flags = 0;
  std::string referenced_class;  // empty unless a reference
  bool has_default = false;
};

// What the registry knows of a class.
struct ClassInfo {
  int id = -1;
  std::string name;
  std::vector<std::string> aliases;
  std::string base_name;
  std::string module;
  std::vector<std::string> module_aliases;
  unsigned class_word = 0;
  int second_word = 0;    // the registrant's second word (4096, or 4097)
  bool has_size = false;  // registered with a size function (or the host's own size)
  std::vector<AttributeRecordInfo> attributes;  // own attributes, in order
  bool from_host = false;
};

}  // namespace ZQS::OM

// Class queries. Names are qualified names or aliases; -1 when unknown.
int OM_ask_class_id(const char* name);
int OM_ask_class_id_in_module(const char* module, const char* name);
const char* OM_ask_class_name(int class_id);  // null when unknown
// Whether class_id is base_id or derives from it (bases resolved by name).
bool OM_is_subclass(int class_id, int base_id);
bool OM_is_object_of_class(const ZQS::OM::Object* object, int base_id);
std::vector<ZQS::OM::ClassInfo> OM_ask_registered_classes();
namespace ZQS::OM {
// Create and size callbacks of a class T: the object is constructed in the
// memory the object factory provides (null memory gives null).
template <class T>
Object* create_in_place(void* memory) {
  return memory ? ::new (memory) T() : nullptr;
}
template <class T>
std::size_t size_of_class() {
  return sizeof(T);
}
}  // namespace ZQS::OM

namespace ZQS::OM {
// An ordered set of objects (each once), as navigators hand them between rules.
class Set {
 public:
  // False (nothing added) for null and for an object already held.
  bool Insert(Object* object);
  bool Contains(const Object* object) const;
  const std::vector<Object*>& Members() const { return members_; }

 private:
  std::vector<Object*> members_;
};
}  // namespace ZQS::OM

// References between objects: the top objects of the objects that refer to
// `object` (OM_ask_referencing_objects, each mapped to OM_ask_top_object),
// each once, in the order first met.
std::vector<std::uint32_t> OM_ask_referencing_top_objects(const ZQS::OM::Object* object);

// Host side: a class of the host's own libraries under a fixed id (below 1000).
void OM_register_host_class(int class_id, const char* name, const char* base,
                            ZQS::OM::ClassRegistrant::CreateCallback create,
                            ZQS::OM::ClassRegistrant::SizeCallback size);

// Host objects made outside the factory (the CAM core's own objects) get a
// tag, so references and tag look-ups find them; their owner destroys them
// and forgets them first.
void OM_adopt_object(ZQS::OM::Object* object, int class_id);
void OM_forget_object(const ZQS::OM::Object* object);

// References between objects that the object model tracks beyond attributes
// (what refers to an object, e.g. knowledge-language values), and the top
// object an object belongs to (itself unless the host set another). Tags
// that name no live object are passed over; null has no top object.
std::vector<std::uint32_t> OM_ask_referencing_objects(const ZQS::OM::Object* object);
ZQS::OM::Object* OM_ask_top_object(const ZQS::OM::Object* object);
namespace host::om {
// Host side: `referencer` refers to `object`; `top` is the top object of `object`.
void add_reference(std::uint32_t referencer, std::uint32_t object);
void set_top_object(std::uint32_t object, std::uint32_t top);
}  // namespace host::om

// Deletes an object: destroy, then its memory. Null is ignored.
void OM_delete_object(ZQS::OM::Object* object);
// An object owned by a scope: deleted on every way out of it, an error
// raised among them.
struct OM_ObjectDeleter {
  void operator()(ZQS::OM::Object* object) const { OM_delete_object(object); }
};
template <class T>
using OM_owned_ptr = std::unique_ptr<T, OM_ObjectDeleter>;
ZQS::OM::Object* OM_ask_object_of_tag(std::uint32_t tag);  // null for a deleted or unknown tag

// Undo log of attribute changes: an object is logged (its attribute values
// saved) once per undo step before its first change.
void OM__log(ZQS::OM::Object* object);
int OM_undo_begin_step();                // starts a new step; answers its number
int OM_undo_ask_step();
int OM_undo_ask_entry_count(int step);   // objects logged in that step
// Restores the objects logged in the current step and closes it.
void OM_undo_current_step();
// Restores the objects logged in `step` and every later step, the latest
// first, forgets those entries and starts a new step.
void OM_undo_to_step(int step);

// The tag of the first live object after `previous` in tag order (0 starts
// the cycle); 0 when there is none.
std::uint32_t OM_ask_next_object_tag(std::uint32_t previous);
// Checks the object world: every live object answers to the tag it is kept
// under. A broken world raises OM_kWorldCorruptCode.
constexpr int OM_kWorldCorruptCode = 650001;
void OM_check_world();
namespace host {
// Test hook: the next world check fails with the code, as a broken world does.
void om_fail_next_world_check(int code);
// Test hook: called with each object when the object model's own cascade
// destroy step runs on it (the last step of a class's cascade destroy), so a
// test can see what the class's steps had freed by then. Null removes it.
using OmCascadeObserver = void (*)(const ZQS::OM::Object* object, void* data);
void om_observe_cascade_destroy(OmCascadeObserver observer, void* data);
}  // namespace host

// Tag sets: a set of tags that may hold other sets. A set is owned by its
// creator and deleted with OM_delete_tag_set (the sets it holds are not).
struct OM_tag_set_s;
OM_tag_set_s* OM_create_tag_set();
void OM_delete_tag_set(OM_tag_set_s* set);
// Adds a tag (0 is ignored) or a set held by reference (null and the set
// itself are ignored).
void OM_insert_into_tag_set(OM_tag_set_s* set, std::uint32_t tag);
void OM_insert_set_into_tag_set(OM_tag_set_s* set, const OM_tag_set_s* member);
// Every tag of the set and of the sets it holds (each set walked once), in
// ascending order without repeats; none for a null set.
std::vector<std::uint32_t> OM_flatten_tag_set(const OM_tag_set_s* set);
