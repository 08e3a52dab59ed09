/*
 * Turns attribute names into integer tokens and back, reports the attributes an object exposes,
 * and remembers which objects were adopted and under what name. One context slot holds both the
 * tokens and the adopted names. Tokens are created on demand by DFK_ask_name, also while an
 * object's attributes are being listed. Each new adoption logs an undo action that removes it
 * again.
 */
#include "host/cam/knowledge.hpp"

#include <cstring>
#include <map>
#include <vector>

#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"

namespace {

// The lambda runs during static initialisation, so the class is registered without a call from
// elsewhere; the constant exists to trigger it.
const bool kInstanceValueRegistered = [] {
  OM_register_host_class(OM_CLASS_IM_OBJECT_INSTANCE_VALUE, "ZQS::IM::ObjectInstanceValue", "ZQS::OM::TaggedObject",
                         ZQS::OM::create_in_place<ZQS::IM::ObjectInstanceValue>,
                         ZQS::OM::size_of_class<ZQS::IM::ObjectInstanceValue>);
  return true;
}();

struct Knowledge {
  std::vector<std::string> names;  // token n is names[n - 1]
  // The reverse of names. The two must grow together, since a token is a position in that list.
  std::map<std::string, DFK_name_t> tokens;
  std::map<std::uint32_t, std::string> adopted;  // by tag
};

Knowledge& knowledge() { return host::context().slot<Knowledge>(); }

const ZQS::PARAM_att_def_s* def_named(const std::string& name) {
  for (const auto& def : ZQS::PARAM_att_catalogue())
    if (name == def.name) return &def;
  return nullptr;
}

// No constructors are run on the memory, so T must be a plain type and the caller must fill every
// element.
template <class T>
T* persistent_array(std::size_t count) {
  return static_cast<T*>(CMEM_private_alloc_persistent(count * sizeof(T), __FILE__, __LINE__));
}

}  // namespace

const char* DFK_ask_string(DFK_name_t name) {
  const auto& names = knowledge().names;
  // With two names stored, tokens 1 and 2 are valid, while 0 and 3 give null. The pointer belongs
  // to the stored string, so use it before adding names, which may move the strings.
  return name >= 1 && static_cast<std::size_t>(name) <= names.size() ? names[static_cast<std::size_t>(name) - 1].c_str()
                                                                      : nullptr;
}

DFK_name_t DFK_ask_name(const std::string& text) {
  Knowledge& k = knowledge();
  auto it = k.tokens.find(text);
  if (it != k.tokens.end()) return it->second;
  k.names.push_back(text);
  // Taken after the push, so the first name gets token 1 and 0 never stands for a name.
  const auto token = static_cast<DFK_name_t>(k.names.size());
  k.tokens.emplace(text, token);
  return token;
}

int KLINK_ask_kbe_attributes_of_zq_object(const ZQS::OM::Object* object, DFK_name_t** names, int** types) {
  // Cleared first, so a return of 0 leaves null arrays. Either output may be null, and its array
  // is then not allocated.
  if (names) *names = nullptr;
  if (types) *types = nullptr;
  const auto* param = dynamic_cast<const ZQS::PARAM*>(object);
  if (!param || param->kbe_attributes().empty()) return 0;
  const std::size_t count = param->kbe_attributes().size();
  DFK_name_t* name_array = names ? persistent_array<DFK_name_t>(count) : nullptr;
  int* type_array = types ? persistent_array<int>(count) : nullptr;
  std::size_t i = 0;
  for (const std::string& attribute : param->kbe_attributes()) {
    if (name_array) name_array[i] = DFK_ask_name(attribute);
    if (type_array) {
      const ZQS::PARAM_att_def_s* def = def_named(attribute);
      // An attribute missing from the catalogue still takes a slot, which keeps types[i] in step
      // with names[i].
      type_array[i] = def ? def->type : ZQS::PARAM_ATT_NONE;
    }
    ++i;
  }
  if (names) *names = name_array;
  if (types) *types = type_array;
  return static_cast<int>(count);
}

void KLINK_ui_adopt_objects(int count, ZQS::PARAM* const objects[], const char* prefix) {
  // The whole list is checked before anything is adopted, so one bad object at the end leaves the
  // earlier ones unadopted too.
  for (int i = 0; i < count; ++i) {
    const ZQS::PARAM* object = objects ? objects[i] : nullptr;
    if (!object) ERROR_raise(KLINK_kAdoptError, __FILE__, __LINE__, "there is no object to adopt");
    if (object->kbe_attributes().empty())
      ERROR_raise(KLINK_kAdoptError, __FILE__, __LINE__,
                  "\"" + object->name() + "\" has no exposed parameters and cannot be adopted");
  }
  auto& adopted = knowledge().adopted;
  for (int i = 0; i < count; ++i) {
    ZQS::PARAM* object = objects[i];
    const std::uint32_t tag = object->GetTag();
    // An object adopted before, or listed twice, keeps its first name and gets no second undo
    // action.
    if (adopted.contains(tag)) continue;
    adopted[tag] = std::string(prefix ? prefix : "") + object->name();
    // The action captures the tag and not the object, so it does not rely on the object still
    // being there.
    UNDO_log_action(object, [tag] { knowledge().adopted.erase(tag); });
  }
}

bool KLINK_is_adopted(const ZQS::PARAM* object) { return object && knowledge().adopted.contains(object->GetTag()); }

std::string KLINK_ask_adopted_name(const ZQS::PARAM* object) {
  if (!object) return {};
  auto it = knowledge().adopted.find(object->GetTag());
  return it == knowledge().adopted.end() ? std::string() : it->second;
}
