/*
 * Fills in the definition of a step selection item and passes questions about its steps on to the
 * dialog. Each step is prepared first, then the whole set is moved into the item.
 */
#include "host/toolkit/step_selection.hpp"

void MT_init_step_filter_definition(MT_step_definition_s* step, const char* label, const char* cue, int max_objects,
                                    const char* filter_name, const std::vector<int>& types) {
  if (!step) return;
  *step = MT_step_definition_s{};
  step->label = label ? label : "";
  step->cue = cue ? cue : "";
  // A step takes at least one object: 0 or -3 becomes 1, while 5 stays 5.
  step->max_objects = max_objects < 1 ? 1 : max_objects;
  step->filters.push_back({filter_name ? filter_name : "", types});
}

void MT_init_step_selection(MT_item_s* item, const char* label, const char* bitmap,
                            std::vector<MT_step_definition_s> steps) {
  MT_initialize_item(item, MT_KIND_STEP_SELECTION, label);
  item->pixmap = bitmap ? bitmap : "";
  item->steps = std::move(steps);
}

int MT_steps_ask_selected_array(MT_dialog_s* dialog, int index, int step, std::vector<tag_t>* objects) {
  const std::vector<unsigned> found = dialog ? dialog->stepObjects(index, step) : std::vector<unsigned>{};
  // Earlier contents of objects are replaced. A null objects still gets the count, and a null
  // dialog counts as 0.
  if (objects) objects->assign(found.begin(), found.end());
  return static_cast<int>(found.size());
}

void MT_set_active_step(MT_dialog_s* dialog, int index, int step) {
  if (dialog) dialog->setActiveStep(index, step);
}
