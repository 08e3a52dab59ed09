// The knowledge-link library: the knowledge-language attributes of CAM
// objects (the parameters an object exposes to the knowledge language) and
// the adoption of objects, which makes them knowledge-language objects under
// a name. Names of the knowledge language are tokens (DFK names).
#pragma once

#include <string>

#include "host/cam/param.hpp"

using DFK_name_t = int;
// The text of a knowledge-language name; null for a token that names none.
const char* DFK_ask_string(DFK_name_t name);
// The token of a text (made on first use).
DFK_name_t DFK_ask_name(const std::string& text);

constexpr int KLINK_kAdoptError = 1100040;

// The object's knowledge attributes: answers their number; `names` and
// `types` (the attribute's catalogue type, PARAM_ATT_NONE for a name that is
// no catalogue attribute) are arrays in persistent memory that the caller
// frees (SM_free), null when the object has none. Objects that are not
// parameter objects have none. Null outputs are not written.
int KLINK_ask_kbe_attributes_of_zq_object(const ZQS::OM::Object* object, DFK_name_t** names, int** types);

// Adopts the objects: each becomes a knowledge-language object named
// `prefix` followed by its name (recorded in the undo log). An object
// adopted already keeps its name. Raises host::Error (KLINK_kAdoptError),
// adopting none, when an object is null or has no knowledge attributes.
void KLINK_ui_adopt_objects(int count, ZQS::PARAM* const objects[], const char* prefix);
bool KLINK_is_adopted(const ZQS::PARAM* object);
// The knowledge-language name of an adopted object; "" for others.
std::string KLINK_ask_adopted_name(const ZQS::PARAM* object);

// A value of the knowledge language holding an instance of an object (class
// "ZQS::IM::ObjectInstanceValue"): an object that such a value refers to,
// through its top object, is referenced by the knowledge language.
inline constexpr int OM_CLASS_IM_OBJECT_INSTANCE_VALUE = 296;
namespace ZQS::IM {
class ObjectInstanceValue : public OM::TaggedObject {};
}  // namespace ZQS::IM

