/*
 * Turns a kinematics component into selection reports and blanking calls, one entity at a time.
 * The component walk blanks or unblanks an entity first where asked, then hands it to the
 * single-entity function, which drops occurrences it cannot resolve. No state is kept here between
 * calls.
 */
#include "navigator/ui_sim_kim.hpp"

#include "host/geom/occurrence.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "host/uicomp.hpp"

namespace {

// Anything that is not an occurrence passes; an occurrence needs a prototype whose class is
// neither -1 nor the stub class.
bool is_selectable(tag_t entity) {
  if (!OCC_is_occurrence_p(entity)) return true;
  const tag_t prototype = OCC_ask_prototype_of_occ_p(entity);
  if (prototype == NULL_TAG) return false;
  const int class_id = OM_ask_class_of_tag(prototype);
  return class_id != -1 && class_id != OM_StubClassId;
}

void set_blanked(tag_t entity, bool shown) {
  if (shown)
    DSS_ATTR_unblank_objects(1, &entity);
  else
    DSS_ATTR_blank_objects(1, &entity);
}

}  // namespace

bool UI_SIM_KIM_select_entity(std::uint32_t entity, bool select) {
  if (!is_selectable(entity)) return false;
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(entity, &type, &subtype);
  SEL_selected_object_s record;
  SEL_initialize_selected_object(&record, entity, type, subtype);
  if (select)
    PSCM_object_selected(&record);
  else
    PSCM_object_deselected(&record);
  return true;
}

void UI_SIM_KIM_select_component(ZQS::SV_KIM_component* component, bool select, bool show) {
  if (!component) return;
  const bool showable = show && component->IsKindOf(SV_KIM_KIND_SHOWABLE);
  for (int i = 0; i < component->AskEntityCount(); ++i) {
    const tag_t entity = component->AskEntity(i);
    if (showable) set_blanked(entity, select);
    // The answer is ignored, so an entity that is refused here may already have been blanked or
    // unblanked, and the loop goes on.
    UI_SIM_KIM_select_entity(entity, select);
  }
  if (show || !component->IsKindOf(SV_KIM_KIND_ASSEMBLY)) return;
  // Children get show as false, so their blanking stays untouched and a child assembly passes the
  // selection on to its own children.
  for (int i = 0; i < component->AskChildCount(); ++i) UI_SIM_KIM_select_component(component->AskChild(i), select, false);
}

void UI_SIM_KIM_select_junctions(ZQS::SV_KIM_component* component, bool show) {
  if (!component) return;
  for (int i = 0; i < component->AskJunctionCount(); ++i) set_blanked(component->AskJunction(i)->AskGeometry(), show);
}
