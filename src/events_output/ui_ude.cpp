#include "events_output/ui_ude.hpp"

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"

namespace {

using ZQS::PARAM;

constexpr int kStartEvents = 1;
constexpr int kAnyMode = 0;
constexpr int kMillMode = 2;
constexpr int kMillTurnMode = 5;  // also offered what the milling mode is

// Entries of the event list dialog.
enum ListEntry : int { kEventsMenu, kDeleteButton, kNewMenu, kAddButton, kListEntryCount };

bool offered_for(const ZAD_POST_ude_s& event, int mode) {
  if (event.categories.empty()) return true;
  return std::any_of(event.categories.begin(), event.categories.end(), [mode](int category) {
    return category == mode || category == kAnyMode || (category == kMillMode && mode == kMillTurnMode);
  });
}

// The postprocessor's events for the mode, each once, in its order.
std::vector<std::string> offered_names(int mode) {
  std::vector<std::string> names;
  for (const ZAD_POST_ude_s& event : ZAD_POST_ask_udes())
    if (offered_for(event, mode) && std::find(names.begin(), names.end(), event.name) == names.end())
      names.push_back(event.name);
  return names;
}

// Shows the list until OK, Cancel or Back; the buttons act on the set and
// show it again. Cancel and Back put the events back as they were.
void run_event_list(ZQS::UDE_set& set, const std::vector<std::string>& offered) {
  ZQS::UDE_set::Contents before = set.contents();
  int chosen = 0;
  int wanted = 0;
  for (;;) {
    std::vector<MT_item_s> items(kListEntryCount);
    MT_initialize_item(&items[kEventsMenu], MT_KIND_OPTION_MENU, "Events");
    items[kEventsMenu].options = set.events();
    items[kEventsMenu].int_value = &chosen;
    items[kEventsMenu].sensitive = set.count() > 0;
    MT_initialize_item(&items[kDeleteButton], MT_KIND_BUTTON, "Delete");
    items[kDeleteButton].sensitive = set.count() > 0;
    MT_initialize_item(&items[kNewMenu], MT_KIND_OPTION_MENU, "New");
    items[kNewMenu].options = offered;
    items[kNewMenu].int_value = &wanted;
    items[kNewMenu].sensitive = !offered.empty();
    MT_initialize_item(&items[kAddButton], MT_KIND_BUTTON, "Add");
    items[kAddButton].sensitive = !offered.empty();
    chosen = std::clamp(chosen, 0, std::max(set.count() - 1, 0));
    const int answer = mtDialogExtended("New", "User Defined Events", kListEntryCount, items.data(), nullptr);
    if (answer == MT_ANSWER_CANCEL || answer == MT_ANSWER_BACK) {
      set.restore(std::move(before));
      return;
    }
    if (answer == kDeleteButton) {
      set.remove_event(chosen);
    } else if (answer == kAddButton) {
      if (wanted >= 0 && wanted < static_cast<int>(offered.size())) set.add_event(offered[wanted]);
    } else {
      return;
    }
  }
}

int edit_events(int mode, unsigned* set_tag) {
  if (!set_tag) return 0;
  if (*set_tag == 0) *set_tag = UDE_set_create({});
  ZQS::UDE_set* set = UDE_set_ask(*set_tag);
  if (!set) {
    *set_tag = 0;
    return 0;
  }
  if (!ZAD_POST_is_active()) return 0;
  run_event_list(*set, offered_names(mode));
  const int count = set->count();
  // An empty set is no set for the caller: it keeps no tag of it.
  if (count == 0) *set_tag = 0;
  return count;
}

PARAM* find_operation(const PARAM* object, const std::string& name) {
  SETUP* setup = object ? CAM_ask_setup_of_object(object) : nullptr;
  if (!setup) setup = SETUP_ask_current_setup();
  if (!setup) return nullptr;
  PARAM* found = setup->find(name);
  return found && found != object && CAM_is_operation(found) ? found : nullptr;
}

}  // namespace

int UI_edit_udes(int mode, int, unsigned* set) { return edit_events(mode, set); }

int UI_edit_oper_start_udes(int mode, int, unsigned* set, ZQS::PARAM*) { return edit_events(mode, set); }

bool UI_retrieve_udes(ZQS::PARAM* object, int, int which, unsigned* set, int* on) {
  std::string name;
  PARAM* source = nullptr;
  while (!source) {
    MT_item_s field;
    MT_initialize_item(&field, MT_KIND_TEXT, "Operation");
    field.text_value = &name;
    const int answer = mtDialogExtended("Name of the operation to copy from", "Post Command Reinitialization", 1,
                                        &field, nullptr);
    if (answer == MT_ANSWER_CANCEL || answer == MT_ANSWER_BACK) return false;
    source = find_operation(object, name);
    if (!source) mtErrorDialog("Post Command Reinitialization", {"No operation named \"" + name + "\""});
  }
  const ZQS::Tag copy = UDE_set_dup(which == kStartEvents ? OPR_ask_start_of_path(source) : OPR_ask_end_of_path(source));
  if (set) *set = copy;
  if (on) *on = copy != 0 ? 1 : 0;
  if (object && CAM_is_operation(object) && source->defines(PARAM_ATT_OUTPUT_LOAD_TOOL) &&
      object->defines(PARAM_ATT_OUTPUT_LOAD_TOOL))
    object->set_logical(PARAM_ATT_OUTPUT_LOAD_TOOL, source->ask_logical(PARAM_ATT_OUTPUT_LOAD_TOOL));
  return true;
}
