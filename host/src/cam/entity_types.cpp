// The part's entity types of the CAM core's objects (host/geom/part.hpp):
// machining objects (type 105) and the other CAM objects, registered with the
// part when the first CAM object is made.
#include "host/cam/entity_types.hpp"

#include "host/cam/events.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/part.hpp"

namespace {

constexpr int kMcsSubtype = 30;

// The subtype of a machining object (type 105); 0 for any other tag.
int machining_subtype(tag_t tag) {
  const PARAM* object = CSO_ask_object_of_tag(tag);
  const SETUP* setup = SETUP_ask_current_setup();
  if (!object || !setup || !setup->holds(object)) return 0;
  if (CAM_is_of_class(object, CAM_CLASS_MILL_ORIENT)) return kMcsSubtype;
  return CAM_is_of_class(object, CAM_CLASS_FBM_GEOM) ? FBM_kFeatureGroupSubtype : 0;
}

// The type and subtype of a CAM object other than a machining object.
bool object_type(tag_t tag, int* type, int* subtype) {
  if (const ZQS::UDE_set* set = UDE_set_ask(tag)) {
    // An event set's subtype is its kind.
    *type = ENTITY_CAM_OBJECT;
    *subtype = set->kind();
    return true;
  }
  const PARAM* object = CSO_ask_object_of_tag(tag);
  if (!object) return false;
  *type = ENTITY_CAM_OBJECT;
  *subtype = RM_ask_entity_subtype(object);
  return true;
}

}  // namespace

void host::cam::register_object_types() {
  static const bool registered = (host::geom::set_object_types({machining_subtype, object_type}), true);
  (void)registered;
}
