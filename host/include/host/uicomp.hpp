// Interface components of the builder dialogs, as far as they link objects of
// other parts: a component's link selection manager lists the linked objects
// (inter-part link features), whose bodies the part shows or blanks.
#pragma once

#include <string>
#include <vector>

#include "host/geom/part.hpp"
#include "host/journal.hpp"

class LinkSelectionManager {
 public:
  // The linked objects; NULL_TAG for a link not made yet.
  const std::vector<tag_t>& GetLinkedObjects() const { return linked_; }
  void AddLinkedObject(tag_t object) { linked_.push_back(object); }  // host side

 private:
  std::vector<tag_t> linked_;
};

struct UICOMP {
  LinkSelectionManager* link_selection_manager = nullptr;
};

// The component's link selection manager; null for none or no component.
LinkSelectionManager* Comp_GetLinkSelectionManager(UICOMP* component);

// The body that a feature made; NULL_TAG when it made none.
tag_t FREC_ask_body_eid(tag_t feature);
void FREC_set_body(tag_t feature, tag_t body);  // host side

// The feature that made an object (one that generates a smart object);
// NULL_TAG when no feature made it.
tag_t MOD_UI_ask_feature_of_gen_obj(tag_t object);
void MOD_UI_set_feature_of_gen_obj(tag_t object, tag_t feature);  // host side

// Inter-part link features: whether the feature is one, and the link its
// parameters report (the object of the other part that it copies; false when
// they report none, as for a broken link or any other feature).
bool FREC_is_inter_part_link(tag_t feature);
bool FREC_ask_link_parameters(tag_t feature, tag_t* linked_object);
void FREC_set_inter_part_link(tag_t feature, tag_t linked_object);  // host side; NULL_TAG: broken link

// The objects that reference the feature, in the order they came to.
std::vector<tag_t> FREC_ask_referencing_objects(tag_t feature);
void FREC_add_reference(tag_t feature, tag_t object);  // host side

// Blanking of objects in the part's display. Objects that change are
// announced on the lists "objects hidden" and "objects shown"
// (host/callback.hpp: the fixed reasons 18 and 19) with their tags, after
// the change; nothing is announced when none changed.
struct DSS_blank_data_s {
  int count = 0;
  const tag_t* objects = nullptr;
};
void DSS_ATTR_blank_objects(int count, const tag_t* objects);
void DSS_ATTR_unblank_objects(int count, const tag_t* objects);
bool DSS_ATTR_is_blanked(tag_t object);

namespace ZQS::JAM {

// The interface "IQYObject": operations on any object of the part.
class IQYObject : public Interface {
 public:
  virtual void SetName(tag_t object, const std::string& name);
};

}  // namespace ZQS::JAM
