#include "host/om/object_model.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

#include "host/context.hpp"
#include "host/error.hpp"
#include "host/om/index_map.hpp"
#include "host/om/om_errors.hpp"

namespace ZQS::OM {

constexpr int kFirstHostClassId = 1;
  // below: the host's own class ids
constexpr int kUnknownClassError = 1520001;
constexpr int kDuplicateClassError = 1520002;
constexpr int kAttributeError = OM_kAttributeError;

using Value = std::variant<std::monostate, bool, int, double, std::string, std::uint32_t, void*, OM_function_s>;

struct AttributeInfo {
  int owner = -1;
  int kind = 0;
  std::string name;
  Value initial;
  int array_length = 0;  // 0 a single value, kArrayVariable, or the fixed length
};

int array_length_of(const ClassAttributeStruct& a) {
  return static_cast<int>((static_cast<std::uint32_t>(a.type_word) >> 16) & 0xFFFF);
}

using Array = std::vector<Value>;

// The attribute values every new object of a class starts with: the defaults
// of its whole class chain, base classes first. Made once per class and
// copied into each object, so creating an object neither walks the chain nor
// grows its value blocks attribute by attribute.
struct Prototype {
  host::IndexMap<Value> values;
  host::IndexMap<Array> arrays;
};

struct ClassRecord {
  ClassInfo info;
  ClassRegistrant::CreateCallback create = nullptr;
  ClassRegistrant::SizeCallback size = nullptr;
  std::vector<int> attribute_numbers;
};

// Hashes std::string and std::string_view alike, so a name index is searched
// without making a string of the name asked for.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// The process-wide class registry. Every attribute access checks that the
// attribute belongs to the object's class chain, so names and bases are
// found through indexes, never by walking all classes.
struct Registry {
  std::map<int, ClassRecord> classes;
  std::unordered_map<int, AttributeInfo> attributes;
  int next_host_id = kFirstHostClassId;
  int next_id = kFirstRegisteredClassId;
  int next_attribute = 0;

  Registry() {
    addHost("ZQS::OM::Object", "", nullptr, 0);
    addHost("ZQS::OM::MethodicObject", "ZQS::OM::Object",
            [](void* m) -> Object* { return ::new (m) MethodicObject(); }, sizeof(MethodicObject));
    addHost("ZQS::OM::TaggedObject", "ZQS::OM::MethodicObject",
            [](void* m) -> Object* { return ::new (m) TaggedObject(); }, sizeof(TaggedObject));
  }
  void addHost(const char* name, const char* base, ClassRegistrant::CreateCallback create, std::size_t size) {
    ClassRecord r;
    r.info.id = next_host_id++;
    r.info.name = name;
    r.info.base_name = base;
    r.info.module = "ZQS::OM";
    r.info.from_host = true;
    r.info.has_size = size != 0;
    r.create = create;
    host_sizes[r.info.id] = size;
    r.size = nullptr;
    add(std::move(r));
  }
  // Every change of the classes goes through add and remove, which keep the
  // indexes with them.
  void add(ClassRecord r) {
    const int id = r.info.id;
    for (const std::string* name : names_of(r.info)) ids_by_name[*name].insert(id);
    classes[id] = std::move(r);
    forget_derived();
  }
  void remove(std::map<int, ClassRecord>::iterator it) {
    for (const std::string* name : names_of(it->second.info)) {
      auto entry = ids_by_name.find(*name);
      if (entry == ids_by_name.end()) continue;
      entry->second.erase(it->first);
      if (entry->second.empty()) ids_by_name.erase(entry);
    }
    classes.erase(it);
    forget_derived();
  }
  static std::vector<const std::string*> names_of(const ClassInfo& info) {
    std::vector<const std::string*> names{&info.name};
    for (const std::string& alias : info.aliases) names.push_back(&alias);
    return names;
  }
  std::size_t sizeOf(const ClassRecord& r) const {
    if (r.size) return r.size();
    auto it = host_sizes.find(r.info.id);
    return it == host_sizes.end() ? 0 : it->second;
  }
  const ClassRecord* find(int id) const {
    auto it = classes.find(id);
    return it == classes.end() ? nullptr : &it->second;
  }
  // A name or alias shared by several classes names the one of lowest id.
  int idOf(std::string_view name) const {
    auto it = ids_by_name.find(name);
    return it == ids_by_name.end() ? -1 : *it->second.begin();
  }
  // A base is named, and may be registered after the classes built on it:
  // resolved on first use and remembered until the classes change.
  int baseOf(int id) const {
    if (auto known = base_ids.find(id); known != base_ids.end()) return known->second;
    const ClassRecord* r = find(id);
    const int base = (r && !r->info.base_name.empty()) ? idOf(r->info.base_name) : -1;
    base_ids.emplace(id, base);
    return base;
  }
  // The starting values of an object of the class (see Prototype), made on
  // first use and remembered until the classes change.
  // Shared so that an undo log entry of an object still as made can keep the
  // values it goes back to after the classes change (see OM__log).
  const std::shared_ptr<const Prototype>& prototypeOf(int class_id) const {
    if (auto known = prototypes.find(class_id); known != prototypes.end()) return known->second;
    std::vector<int> chain;
    for (int id = class_id; id >= 0; id = baseOf(id)) chain.push_back(id);
    Prototype p;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      for (int number : find(*it)->attribute_numbers) {
        const AttributeInfo& a = attributes.at(number);
        if (a.array_length == 0)
          p.values.append(number, a.initial);
        else
          p.arrays.append(number,
                          Array(a.array_length == kArrayVariable ? 0 : static_cast<std::size_t>(a.array_length)));
      }
    return prototypes.emplace(class_id, std::make_shared<const Prototype>(std::move(p))).first->second;
  }
  // What was worked out from the classes (bases resolved by name, starting
  // values) no longer holds once a class comes or goes.
  void forget_derived() {
    base_ids.clear();
    prototypes.clear();
  }
  std::map<int, std::size_t> host_sizes;
  std::unordered_map<std::string, std::set<int>, NameHash, std::equal_to<>> ids_by_name;
  mutable std::unordered_map<int, int> base_ids;
  mutable std::unordered_map<int, std::shared_ptr<const Prototype>> prototypes;
};

Registry& registry() {
  static Registry r;
  return r;
}

namespace {

Value initial_value(const ClassAttributeStruct& a) {
  const int kind = a.type_word & 0xFFFF;
  if (!a.default_value) return std::monostate{};
  switch (kind) {
    case kKindLogical: return *static_cast<const unsigned char*>(a.default_value) != 0;
    case kKindInt: return *static_cast<const int*>(a.default_value);
    case kKindReal: return *static_cast<const double*>(a.default_value);
    case kKindString: return std::string(*static_cast<const char* const*>(a.default_value));
    default: return std::monostate{};
  }
}

}  // namespace

// Per-context objects and undo log.

// An object's attribute values by attribute number, in one block each (see
// host/om/index_map.hpp): every attribute read looks its number up here.
struct ObjectRecord {
  Object* object = nullptr;
  void* memory = nullptr;  // the object's memory when the factory made it, else null
  // The undo step the object was last logged in: whether it is logged in the
  // current step is asked before every change, and read here beside the
  // object it costs no search of all objects logged.
  int logged_step = 0;
  host::IndexMap<Value> values;
  host::IndexMap<Array> arrays;
};

// A record and the memory of the object it stands for share one block, the
// object right after the record: every attribute access reads the object
// and then its record, which so lie side by side, and making an object
// costs one allocation. An adopted object's record has no memory after it.
struct RecordFree {
  void operator()(ObjectRecord* record) const {
    std::destroy_at(record);
    ::operator delete(record);
  }
};
using RecordPtr = std::unique_ptr<ObjectRecord, RecordFree>;

constexpr std::size_t kObjectOffset =
    (sizeof(ObjectRecord) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

// A record with room for an object of `object_size` bytes (zeroed) after
// it; none for 0.
RecordPtr new_record(std::size_t object_size) {
  void* block = ::operator new(kObjectOffset + object_size);
  RecordPtr record(::new (block) ObjectRecord());
  if (object_size == 0) return record;
  record->memory = static_cast<unsigned char*>(block) + kObjectOffset;
  std::memset(record->memory, 0, object_size);
  return record;
}

// The values an object goes back to when its step is undone. Most objects
// are logged by their first change after being made, while they still hold
// their class's starting values: their entry shares the class prototype
// instead of a copy of its own, so logging a new object writes no values
// and an entry is three words.
struct LogEntry {
  int step;
  std::uint32_t tag;
  std::shared_ptr<const Prototype> saved;
};

// Value has no == of its own (a function value is a plain struct).
bool same_value(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&b](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, OM_function_s>)
          return x.function == std::get<T>(b).function;
        else
          return x == std::get<T>(b);
      },
      a);
}
bool same_value(const Array& a, const Array& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Value& x, const Value& y) { return same_value(x, y); });
}
template <class T>
bool same_entries(const host::IndexMap<T>& a, const host::IndexMap<T>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
           return x.first == y.first && same_value(x.second, y.second);
         });
}

// The live objects by tag. Tags are handed out one after another from 1, so
// a tag is an index: a look-up costs no search and no hashing. The table is
// kept in pages of a fixed number of tags, so growing it adds a page and
// never copies the entries made so far (a context makes objects all its
// life, and a table copied whole at each doubling read and wrote every
// entry again). Records never move while they live. The objects themselves
// are kept by tag beside the records as well: the most frequent question,
// the object of a tag, reads one array of its page and no record.
class ObjectTable {
  static constexpr std::size_t kPageBits = 10;
  static constexpr std::size_t kPageSize = std::size_t{1} << kPageBits;
  struct Page {
    std::array<Object*, kPageSize> objects{};  // records[i]->object, or null
    std::array<RecordPtr, kPageSize> records;
  };
  static std::size_t page_of(std::uint32_t tag) { return tag >> kPageBits; }
  static std::size_t slot_of(std::uint32_t tag) { return tag & (kPageSize - 1); }
  const Page* page(std::uint32_t tag) const {
    const std::size_t p = page_of(tag);
    return p < pages_.size() ? pages_[p].get() : nullptr;
  }

 public:
  ObjectRecord* find(std::uint32_t tag) const {
    const Page* p = page(tag);
    return p ? p->records[slot_of(tag)].get() : nullptr;
  }
  Object* object_of(std::uint32_t tag) const {
    const Page* p = page(tag);
    return p ? p->objects[slot_of(tag)] : nullptr;
  }
  ObjectRecord& put(std::uint32_t tag, RecordPtr record) {
    const std::size_t p = page_of(tag);
    if (p >= pages_.size()) pages_.resize(p + 1);
    if (!pages_[p]) pages_[p] = std::make_unique<Page>();
    Page& page = *pages_[p];
    RecordPtr& slot = page.records[slot_of(tag)];
    slot = std::move(record);
    page.objects[slot_of(tag)] = slot->object;
    return *slot;
  }
  // Removes the record of the tag from the table and hands it over.
  RecordPtr take(std::uint32_t tag) {
    const std::size_t p = page_of(tag);
    if (p >= pages_.size() || !pages_[p]) return nullptr;
    pages_[p]->objects[slot_of(tag)] = nullptr;
    return std::move(pages_[p]->records[slot_of(tag)]);
  }
  // The tag of the first live object after `tag` in tag order; 0 when none.
  std::uint32_t next_after(std::uint32_t tag) const {
    for (std::size_t t = static_cast<std::size_t>(tag) + 1; page_of(static_cast<std::uint32_t>(t)) < pages_.size();) {
      const Page* p = pages_[page_of(static_cast<std::uint32_t>(t))].get();
      if (!p) {
        t = (page_of(static_cast<std::uint32_t>(t)) + 1) << kPageBits;
        continue;
      }
      if (p->records[slot_of(static_cast<std::uint32_t>(t))]) return static_cast<std::uint32_t>(t);
      ++t;
    }
    return 0;
  }
  // Calls `visit(tag, record)` for each live object in tag order.
  template <class Visit>
  void for_each(Visit visit) const {
    for (std::size_t p = 0; p < pages_.size(); ++p) {
      if (!pages_[p]) continue;
      for (std::size_t i = 0; i < kPageSize; ++i)
        if (const RecordPtr& r = pages_[p]->records[i])
          visit(static_cast<std::uint32_t>((p << kPageBits) | i), *r);
    }
  }
  // Empties the table, handing back the records in tag order.
  std::vector<RecordPtr> take_all() {
    std::vector<RecordPtr> all;
    for (auto& page : pages_) {
      if (!page) continue;
      for (RecordPtr& r : page->records)
        if (r) all.push_back(std::move(r));
    }
    pages_.clear();
    return all;
  }

 private:
  std::vector<std::unique_ptr<Page>> pages_;
};

struct ObjectStore {
  ObjectTable objects;
  std::deque<LogEntry> log;  // in blocks: growing never moves the entries logged
  int step = 1;
  ObjectStore() = default;
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;
  // Objects still alive when the context ends are freed without their
  // destroy operation (the context is going away under them).
  ~ObjectStore() {
    // Adopted objects (no memory of ours) belong to their owners. The
    // others go in the order they were made (tag order), each with its
    // record.
    auto alive = objects.take_all();
    for (auto& r : alive) {
      if (r && r->memory) r->object->~Object();
      r.reset();
    }
  }
};

ObjectStore& store() { return host::context().slot<ObjectStore>(); }

struct ObjectAccess {
  static void stamp(Object* o, int class_id, std::uint32_t tag) {
    o->class_id_ = class_id;
    o->tag_ = tag;
  }
  static ObjectRecord& record(const Object* o) {
    ObjectRecord* r = store().objects.find(o->tag_);
    if (!r) ERROR_raise(kAttributeError, __FILE__, __LINE__, "object is not alive");
    return *r;
  }
  static const AttributeInfo& info(const Object* o, const AttributeId& id, int kind, bool array) {
    const auto& attrs = registry().attributes;
    auto a = attrs.find(id.Number());
    if (!id.IsSet() || a == attrs.end())
      ERROR_raise(kAttributeError, __FILE__, __LINE__, "attribute is not registered");
    if (!OM_is_subclass(o->class_id_, a->second.owner))
      ERROR_raise(kAttributeError, __FILE__, __LINE__,
                  "attribute " + a->second.name + " does not belong to class " + OM_ask_class_name(o->class_id_));
    if (kind >= 0 && a->second.kind != kind)
      ERROR_raise(kAttributeError, __FILE__, __LINE__, "attribute " + a->second.name + " has another kind");
    if ((a->second.array_length != 0) != array)
      ERROR_raise(kAttributeError, __FILE__, __LINE__,
                  "attribute " + a->second.name + (array ? " is not an array" : " is an array"));
    return a->second;
  }
  static Value& slot(const Object* o, const AttributeId& id, int kind) {
    info(o, id, kind, false);
    return record(o).values[id.Number()];
  }
  static Array& array(const Object* o, const AttributeId& id, int kind) {
    info(o, id, kind, true);
    return record(o).arrays[id.Number()];
  }
  static Value& element(const Object* o, const AttributeId& id, int kind, int index) {
    Array& a = array(o, id, kind);
    if (index < 0 || static_cast<std::size_t>(index) >= a.size())
      ERROR_raise(kIndexOutOfRangeError, __FILE__, __LINE__,
                  "index " + std::to_string(index) + " is outside the array of length " + std::to_string(a.size()));
    return a[static_cast<std::size_t>(index)];
  }
};

// ---------------------------------------------------------------------------

ClassRegistrant::ClassRegistrant(const char* name, int alias_count, const char* const* aliases, int* class_id,
                                 unsigned class_word, int second_word, int attribute_count,
                                 ClassAttributeStruct* attributes, const char* base_name, const char* module_name,
                                 int module_alias_count, const char* const* module_aliases, int /*reserved*/,
                                 CreateCallback create, SizeCallback size, AllocateCallback /*allocate*/,
                                 DestroyCallback /*destroy*/)
    : class_id_(-1), class_id_slot_(class_id) {
  Registry& reg = registry();
  if (!name || reg.idOf(name) >= 0)
    ERROR_raise(kDuplicateClassError, __FILE__, __LINE__,
                std::string("class ") + (name ? name : "(null)") + " is already registered");
  ClassRecord r;
  r.info.id = reg.next_id++;
  r.info.name = name;
  for (int i = 0; i < alias_count; ++i) r.info.aliases.emplace_back(aliases[i]);
  r.info.base_name = base_name ? base_name : "";
  r.info.module = module_name ? module_name : "";
  for (int i = 0; i < module_alias_count; ++i) r.info.module_aliases.emplace_back(module_aliases[i]);
  r.info.class_word = class_word;
  r.info.second_word = second_word;
  r.info.has_size = size != nullptr;
  r.create = create;
  r.size = size;
  for (int i = 0; i < attribute_count; ++i) {
    const ClassAttributeStruct& a = attributes[i];
    const int number = reg.next_attribute++;
    const int kind = a.type_word & 0xFFFF;
    // An array of tagged objects is held as a variable-length array of references.
    if (kind == kKindObjectArray)
      reg.attributes[number] = AttributeInfo{r.info.id, kKindReference, a.name, Value{}, kArrayVariable};
    else
      reg.attributes[number] = AttributeInfo{r.info.id, kind, a.name, initial_value(a), array_length_of(a)};
    if (a.attribute_id) a.attribute_id->Fill(number);
    r.attribute_numbers.push_back(number);
    r.info.attributes.push_back(AttributeRecordInfo{a.name, static_cast<unsigned>(a.schema_id), a.place, a.storage,
                                                    a.type_word, a.flags,
                                                    a.referenced_class ? *a.referenced_class : "",
                                                    a.default_value != nullptr});
  }
  class_id_ = r.info.id;
  reg.add(std::move(r));
  if (class_id_slot_) *class_id_slot_ = class_id_;
}

ClassRegistrant::~ClassRegistrant() {
  Registry& reg = registry();
  auto it = reg.classes.find(class_id_);
  if (it == reg.classes.end()) return;
  for (int number : it->second.attribute_numbers) reg.attributes.erase(number);
  reg.remove(it);
}

void* ClassRegistrant::operator new(std::size_t size) { return ::operator new(size); }
void ClassRegistrant::operator delete(void* memory) noexcept { ::operator delete(memory); }
void ClassRegistrant::Destroy(ClassRegistrant* registrant) { delete registrant; }

// ---------------------------------------------------------------------------

Object::~Object() = default;
void Object::disconnect() { cascade_disconnect(); }
void Object::destroy() { cascade_destroy(); }
namespace {
struct CascadeObserverState {
  host::OmCascadeObserver observer = nullptr;
  void* data = nullptr;
};
CascadeObserverState& cascade_observer() { return host::context().slot<CascadeObserverState>(); }
}  // namespace

void Object::cascade_destroy() {
  if (!host::has_context()) return;
  const CascadeObserverState& watch = cascade_observer();
  if (watch.observer) watch.observer(this, watch.data);
}

bool Object::IsLogged() const {
  const ObjectStore& s = store();
  const ObjectRecord* r = s.objects.find(tag_);
  return r && r->logged_step == s.step;
}

namespace {
template <class T>
T get_or(const Value& v, T fallback) {
  const T* p = std::get_if<T>(&v);
  return p ? *p : fallback;
}
}  // namespace

bool Object::GetLogical(const AttributeId& id) const {
  return get_or(ObjectAccess::slot(this, id, kKindLogical), false);
}
int Object::GetInt(const AttributeId& id) const { return get_or(ObjectAccess::slot(this, id, kKindInt), 0); }
double Object::GetReal(const AttributeId& id) const {
  return get_or(ObjectAccess::slot(this, id, kKindReal), 0.0);
}
const char* Object::GetString(const AttributeId& id) const {
  const Value& v = ObjectAccess::slot(this, id, kKindString);
  const std::string* s = std::get_if<std::string>(&v);
  return s ? s->c_str() : "";
}
Object* Object::GetReferencedObject(const AttributeId& id) const {
  return OM_ask_object_of_tag(get_or<std::uint32_t>(ObjectAccess::slot(this, id, kKindReference), 0));
}
void* Object::GetPointer(const AttributeId& id) const {
  return get_or<void*>(ObjectAccess::slot(this, id, kKindPointer), nullptr);
}
OM_function_s Object::GetFunction(const AttributeId& id) const {
  return get_or(ObjectAccess::slot(this, id, kKindFunction), OM_function_s{});
}
void Object::SetLogical(const AttributeId& id, bool value) { ObjectAccess::slot(this, id, kKindLogical) = value; }
void Object::SetInt(const AttributeId& id, int value) { ObjectAccess::slot(this, id, kKindInt) = value; }
void Object::SetReal(const AttributeId& id, double value) { ObjectAccess::slot(this, id, kKindReal) = value; }
std::string Object::GetWideString(const AttributeId& id) const {
  const Value& v = ObjectAccess::slot(this, id, kKindWideString);
  const std::string* s = std::get_if<std::string>(&v);
  return s ? *s : std::string();
}
void Object::SetWideString(const AttributeId& id, const char* value) {
  Value& v = ObjectAccess::slot(this, id, kKindWideString);
  if (value)
    v = std::string(value);
  else
    v = std::monostate{};
}
void Object::SetString(const AttributeId& id, const char* value) {
  Value& v = ObjectAccess::slot(this, id, kKindString);
  if (value)
    v = std::string(value);
  else
    v = std::monostate{};
}
void Object::SetReferencedObject(const AttributeId& id, Object* value) {
  Value& v = ObjectAccess::slot(this, id, kKindReference);
  if (value)
    v = value->GetTag();
  else
    v = std::monostate{};
}
void Object::SetPointer(const AttributeId& id, void* value) { ObjectAccess::slot(this, id, kKindPointer) = value; }
void Object::SetFunction(const AttributeId& id, OM_function_s value) {
  ObjectAccess::slot(this, id, kKindFunction) = value;
}

std::uint32_t Object::GetReferencedTag(const AttributeId& id) const {
  return get_or<std::uint32_t>(ObjectAccess::slot(this, id, kKindReference), 0);
}
void Object::SetReferencedTag(const AttributeId& id, std::uint32_t tag) {
  Value& v = ObjectAccess::slot(this, id, kKindReference);
  if (tag)
    v = tag;
  else
    v = std::monostate{};
}

std::uint32_t Object::GetTagValue(const AttributeId& id) const {
  return get_or<std::uint32_t>(ObjectAccess::slot(this, id, kKindTag), 0);
}
void Object::SetTagValue(const AttributeId& id, std::uint32_t tag) {
  Value& v = ObjectAccess::slot(this, id, kKindTag);
  if (tag)
    v = tag;
  else
    v = std::monostate{};
}

int Object::GetArrayLength(const AttributeId& id) const {
  return static_cast<int>(ObjectAccess::array(this, id, -1).size());
}
void Object::SetArrayLength(const AttributeId& id, int length) {
  const AttributeInfo& a = ObjectAccess::info(this, id, -1, true);
  if (a.array_length != kArrayVariable)
    ERROR_raise(kAttributeError, __FILE__, __LINE__, "attribute " + a.name + " has a fixed length");
  if (length < 0)
    ERROR_raise(kIndexOutOfRangeError, __FILE__, __LINE__, "an array cannot have the length " + std::to_string(length));
  ObjectAccess::array(this, id, -1).resize(static_cast<std::size_t>(length));
}
bool Object::GetLogicalAt(const AttributeId& id, int index) const {
  return get_or(ObjectAccess::element(this, id, kKindLogical, index), false);
}
void Object::SetLogicalAt(const AttributeId& id, int index, bool value) {
  ObjectAccess::element(this, id, kKindLogical, index) = value;
}
int Object::GetIntAt(const AttributeId& id, int index) const {
  return get_or(ObjectAccess::element(this, id, kKindInt, index), 0);
}
void Object::SetIntAt(const AttributeId& id, int index, int value) {
  ObjectAccess::element(this, id, kKindInt, index) = value;
}
void* Object::GetPointerAt(const AttributeId& id, int index) const {
  return get_or<void*>(ObjectAccess::element(this, id, kKindPointer, index), nullptr);
}
void Object::SetPointerAt(const AttributeId& id, int index, void* value) {
  ObjectAccess::element(this, id, kKindPointer, index) = value;
}
Object* Object::GetReferencedObjectAt(const AttributeId& id, int index) const {
  return OM_ask_object_of_tag(get_or<std::uint32_t>(ObjectAccess::element(this, id, kKindReference, index), 0));
}
void Object::SetReferencedObjectAt(const AttributeId& id, int index, Object* value) {
  Value& v = ObjectAccess::element(this, id, kKindReference, index);
  if (value)
    v = value->GetTag();
  else
    v = std::monostate{};
}

void Object::SetReferencedObjects(const AttributeId& id, const std::vector<Object*>& values) {
  const AttributeInfo& a = ObjectAccess::info(this, id, kKindReference, true);
  if (a.array_length != kArrayVariable)
    ERROR_raise(kAttributeError, __FILE__, __LINE__, "attribute " + a.name + " has a fixed length");
  Array& array = ObjectAccess::record(this).arrays[id.Number()];
  array.clear();
  array.reserve(values.size());
  for (Object* value : values) array.push_back(value ? Value(value->GetTag()) : Value(std::monostate{}));
}

double Object::GetRealAt(const AttributeId& id, int index) const {
  return get_or(ObjectAccess::element(this, id, kKindReal, index), 0.0);
}
void Object::SetRealAt(const AttributeId& id, int index, double value) {
  ObjectAccess::element(this, id, kKindReal, index) = value;
}
unsigned char Object::GetByte(const AttributeId& id) const {
  return static_cast<unsigned char>(get_or(ObjectAccess::slot(this, id, kKindCharacter), 0));
}
void Object::SetByte(const AttributeId& id, unsigned char value) {
  ObjectAccess::slot(this, id, kKindCharacter) = static_cast<int>(value);
}

OM_function_s Object::GetFunctionAt(const AttributeId& id, int index) const {
  return get_or(ObjectAccess::element(this, id, kKindFunction, index), OM_function_s{});
}
void Object::SetFunctionAt(const AttributeId& id, int index, OM_function_s value) {
  ObjectAccess::element(this, id, kKindFunction, index) = value;
}

std::string Object::GetCharacters(const AttributeId& id) const {
  const Array& a = ObjectAccess::array(this, id, kKindCharacter);
  std::string text;
  for (const Value& v : a) {
    const int c = get_or(v, 0);
    if (c == 0) break;
    text += static_cast<char>(c);
  }
  return text;
}
void Object::SetCharacters(const AttributeId& id, const char* text) {
  Array& a = ObjectAccess::array(this, id, kKindCharacter);
  std::size_t k = 0;
  for (; text && text[k] != '\0' && k + 1 < a.size(); ++k) a[k] = static_cast<int>(static_cast<unsigned char>(text[k]));
  for (; k < a.size(); ++k) a[k] = 0;
}

Object* ObjectFactory::CreateObject(int class_id, int memory_type) {
  if (memory_type != kObjectMemory)
    ERROR_raise(kUnknownClassError, __FILE__, __LINE__,
                "objects are made in object memory (type 1), not in memory type " + std::to_string(memory_type));
  Registry& reg = registry();
  const ClassRecord* r = reg.find(class_id);
  if (!r || !r->create)
    ERROR_raise(kUnknownClassError, __FILE__, __LINE__,
                "no class can be created under the class id " + std::to_string(class_id));
  const std::size_t size = reg.sizeOf(*r);
  if (size == 0)  // a class registered without a size is abstract: only its subclasses are made
    ERROR_raise(kUnknownClassError, __FILE__, __LINE__, "the class " + r->info.name + " is abstract");
  const Prototype& prototype = *reg.prototypeOf(class_id);
  RecordPtr rec = new_record(size);
  rec->values = prototype.values;
  rec->arrays = prototype.arrays;
  rec->object = r->create(rec->memory);
  if (!rec->object)
    ERROR_raise(kUnknownClassError, __FILE__, __LINE__, "the class " + r->info.name + " made no object");
  ObjectStore& s = store();
  const std::uint32_t tag = host::new_tag();
  ObjectAccess::stamp(rec->object, class_id, tag);
  return s.objects.put(tag, std::move(rec)).object;
}

void SetReferencedObject(Object* object, const AttributeId& id, Object* value) {
  OM__log(object);
  object->SetReferencedObject(id, value);
}

Object* ObjectOfAlive(Object* object) {
  if (!object) return nullptr;
  const ObjectRecord* r = store().objects.find(object->GetTag());
  return r && r->object == object ? object : nullptr;
}

}  // namespace ZQS::OM

using namespace ZQS::OM;

int OM_ask_class_id(const char* name) { return name ? registry().idOf(name) : -1; }

int OM_ask_class_id_in_module(const char* module, const char* name) {
  if (!module || !name) return -1;
  for (const auto& [id, r] : registry().classes) {
    const auto& m = r.info.module_aliases;
    const bool in_module = r.info.module == module || std::find(m.begin(), m.end(), module) != m.end();
    const auto& a = r.info.aliases;
    if (in_module && (r.info.name == name || std::find(a.begin(), a.end(), name) != a.end())) return id;
  }
  return -1;
}

const char* OM_ask_class_name(int class_id) {
  const ClassRecord* r = registry().find(class_id);
  return r ? r->info.name.c_str() : nullptr;
}

bool OM_is_subclass(int class_id, int base_id) {
  // A chain longer than the registry means a cycle of base names.
  std::size_t guard = registry().classes.size() + 1;
  for (int id = class_id; id >= 0 && guard-- > 0; id = registry().baseOf(id))
    if (id == base_id) return true;
  return false;
}

bool OM_is_object_of_class(const Object* object, int base_id) {
  return object && OM_is_subclass(object->GetClassId(), base_id);
}

void OM_register_host_class(int class_id, const char* name, const char* base, ClassRegistrant::CreateCallback create,
                            ClassRegistrant::SizeCallback size) {
  Registry& reg = registry();
  if (class_id >= kFirstRegisteredClassId || reg.find(class_id) || reg.idOf(name) >= 0)
    ERROR_raise(kDuplicateClassError, __FILE__, __LINE__, std::string("host class ") + name + " cannot be registered");
  ClassRecord r;
  r.info.id = class_id;
  r.info.name = name;
  r.info.base_name = base ? base : "";
  r.info.from_host = true;
  r.info.has_size = size != nullptr;
  r.create = create;
  r.size = size;
  reg.add(std::move(r));
}

std::vector<ClassInfo> OM_ask_registered_classes() {
  std::vector<ClassInfo> out;
  for (const auto& [id, r] : registry().classes) out.push_back(r.info);
  return out;
}

void OM_adopt_object(Object* object, int class_id) {
  if (!object) return;
  ObjectStore& s = store();
  const std::uint32_t tag = host::new_tag();
  ObjectAccess::stamp(object, class_id, tag);
  RecordPtr rec = new_record(0);
  rec->object = object;
  s.objects.put(tag, std::move(rec));
}

void OM_forget_object(const Object* object) {
  if (!object || !host::has_context()) return;
  auto& objects = store().objects;
  const ObjectRecord* r = objects.find(object->GetTag());
  if (r && r->object == object && !r->memory) objects.take(object->GetTag());
}

void OM_delete_object(Object* object) {
  if (!object) return;
  ObjectStore& s = store();
  const ObjectRecord* r = s.objects.find(object->GetTag());
  if (!r || r->object != object)
    ERROR_raise(kAttributeError, __FILE__, __LINE__, "the object was not created by the object factory");
  const std::uint32_t tag = object->GetTag();
  object->disconnect();
  object->destroy();
  // Out of the table before its destructor runs; its memory goes with the record.
  const RecordPtr record = s.objects.take(tag);
  object->~Object();
}

Object* OM_ask_object_of_tag(std::uint32_t tag) {
  return store().objects.object_of(tag);
}

void OM__log(Object* object) {
  if (!object || object->IsLogged()) return;
  ObjectStore& s = store();
  ObjectRecord* r = s.objects.find(object->GetTag());
  if (!r) return;
  // Only objects the factory made start from a prototype (adopted ones start
  // empty); one changed since it was made is copied.
  std::shared_ptr<const Prototype> saved;
  if (r->memory && registry().find(object->GetClassId())) {
    const auto& prototype = registry().prototypeOf(object->GetClassId());
    if (same_entries(r->values, prototype->values) && same_entries(r->arrays, prototype->arrays)) saved = prototype;
  }
  if (!saved) saved = std::make_shared<const Prototype>(Prototype{r->values, r->arrays});
  s.log.push_back(LogEntry{s.step, object->GetTag(), std::move(saved)});
  r->logged_step = s.step;
}

int OM_undo_begin_step() { return ++store().step; }
int OM_undo_ask_step() { return store().step; }

int OM_undo_ask_entry_count(int step) {
  const auto& log = store().log;
  return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const LogEntry& e) { return e.step == step; }));
}

void OM_undo_current_step() { OM_undo_to_step(store().step); }

void OM_undo_to_step(int step) {
  ObjectStore& s = store();
  for (auto it = s.log.rbegin(); it != s.log.rend(); ++it) {
    if (it->step < step) continue;
    ObjectRecord* r = s.objects.find(it->tag);
    if (!r) continue;
    r->values = it->saved->values;
    r->arrays = it->saved->arrays;
  }
  std::erase_if(s.log, [&](const LogEntry& e) { return e.step >= step; });
  ++s.step;
}

namespace {
struct WorldCheckState {
  int fail_code = 0;
};
WorldCheckState& world_check() { return host::context().slot<WorldCheckState>(); }
}  // namespace

std::uint32_t OM_ask_next_object_tag(std::uint32_t previous) {
  return store().objects.next_after(previous);
}

void OM_check_world() {
  if (int code = std::exchange(world_check().fail_code, 0))
    ERROR_raise(code, __FILE__, __LINE__, "the object world is broken");
  store().objects.for_each([](std::uint32_t tag, const ObjectRecord& record) {
    if (!record.object || record.object->GetTag() != tag)
      ERROR_raise(OM_kWorldCorruptCode, __FILE__, __LINE__,
                  "the object kept under tag " + std::to_string(tag) + " answers to another tag");
  });
}

namespace host {
void om_fail_next_world_check(int code) { world_check().fail_code = code; }
void om_observe_cascade_destroy(OmCascadeObserver observer, void* data) { cascade_observer() = {observer, data}; }
}  // namespace host

namespace {
// References and top objects the host set, by tag.
struct ObjectLinks {
  std::multimap<std::uint32_t, std::uint32_t> referencers;  // object -> referencer
  std::map<std::uint32_t, std::uint32_t> tops;
};
ObjectLinks& object_links() { return host::context().slot<ObjectLinks>(); }
}  // namespace

std::vector<std::uint32_t> OM_ask_referencing_objects(const ZQS::OM::Object* object) {
  std::vector<std::uint32_t> referencers;
  const auto* tagged = dynamic_cast<const ZQS::OM::TaggedObject*>(object);
  if (!tagged) return referencers;
  auto [first, last] = object_links().referencers.equal_range(tagged->GetTag());
  for (auto it = first; it != last; ++it)
    if (OM_ask_object_of_tag(it->second)) referencers.push_back(it->second);
  return referencers;
}

ZQS::OM::Object* OM_ask_top_object(const ZQS::OM::Object* object) {
  const auto* tagged = dynamic_cast<const ZQS::OM::TaggedObject*>(object);
  if (!tagged) return nullptr;
  auto it = object_links().tops.find(tagged->GetTag());
  return it == object_links().tops.end() ? const_cast<ZQS::OM::Object*>(object) : OM_ask_object_of_tag(it->second);
}

std::vector<std::uint32_t> OM_ask_referencing_top_objects(const ZQS::OM::Object* object) {
  std::vector<std::uint32_t> tops;
  for (std::uint32_t referencer : OM_ask_referencing_objects(object)) {
    const auto* top = dynamic_cast<const ZQS::OM::TaggedObject*>(OM_ask_top_object(OM_ask_object_of_tag(referencer)));
    if (top && std::find(tops.begin(), tops.end(), top->GetTag()) == tops.end()) tops.push_back(top->GetTag());
  }
  return tops;
}

bool ZQS::OM::Set::Insert(Object* object) {
  if (!object || Contains(object)) return false;
  members_.push_back(object);
  return true;
}

bool ZQS::OM::Set::Contains(const Object* object) const {
  return std::find(members_.begin(), members_.end(), object) != members_.end();
}

void host::om::add_reference(std::uint32_t referencer, std::uint32_t object) {
  object_links().referencers.emplace(object, referencer);
}

void host::om::set_top_object(std::uint32_t object, std::uint32_t top) { object_links().tops[object] = top; }

struct OM_tag_set_s {
  std::vector<std::uint32_t> tags;
  std::vector<const OM_tag_set_s*> sets;
};

OM_tag_set_s* OM_create_tag_set() { return new OM_tag_set_s(); }
void OM_delete_tag_set(OM_tag_set_s* set) { delete set; }

void OM_insert_into_tag_set(OM_tag_set_s* set, std::uint32_t tag) {
  if (set && tag) set->tags.push_back(tag);
}

void OM_insert_set_into_tag_set(OM_tag_set_s* set, const OM_tag_set_s* member) {
  if (set && member && member != set) set->sets.push_back(member);
}

std::vector<std::uint32_t> OM_flatten_tag_set(const OM_tag_set_s* set) {
  std::set<std::uint32_t> tags;
  // Sets held by more than one set (or holding each other) are walked once.
  std::unordered_set<const OM_tag_set_s*> seen;
  std::vector<const OM_tag_set_s*> pending;
  if (set) pending.push_back(set);
  while (!pending.empty()) {
    const OM_tag_set_s* s = pending.back();
    pending.pop_back();
    if (!seen.insert(s).second) continue;
    tags.insert(s->tags.begin(), s->tags.end());
    pending.insert(pending.end(), s->sets.begin(), s->sets.end());
  }
  return {tags.begin(), tags.end()};
}
