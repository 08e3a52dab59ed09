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

// Blanking of objects in the part's display.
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
