// The state of the create dialogs, their type and location lists, the
// handlers they share and their coupling to the navigator's selection.
#include "navigator/ui_ont_create_dialog.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/application.hpp"
#include "host/cam/collections.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/templates.hpp"
#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

using ZQS::UI_ONT_app;

namespace {

// Starts true, so the first opening clears remembered choices. UI_ONT__open_operation_state then
// lowers it, and later openings keep names and indexes until the flag is raised again, through
// UI_ONT__operation_reset_flag or by UI_ONT__release_creation_states.
bool g_operation_reset = true;
bool g_group_reset = true;

// Built on first use and never moved. is_operation_dialog recognises the operation dialog by this
// address, so a copy of the state would be taken for a group dialog.
UI_ONT_creation_state_s& operation_state() {
  static UI_ONT_creation_state_s state;
  return state;
}
std::array<UI_ONT_creation_state_s, 4>& group_states() {
  static std::array<UI_ONT_creation_state_s, 4> states;
  return states;
}
// The position of a class here is also the index of its state in group_states(). The lookup by
// class and UI_ONT__open_group_states both rely on the two orders agreeing.
constexpr int kGroupClasses[4] = {CAM_CLASS_NCTASK, CAM_CLASS_NCMCT, CAM_CLASS_NCGEOM, CAM_CLASS_NCMTHD};

void copy_name(char* target, const std::string& text) { platform::copy_bounded(target, UI_ONT_kCreateNameSize, text); }

UI_ONT_creation_state_s* state_of(void* client) { return static_cast<UI_ONT_creation_state_s*>(client); }
bool is_operation_dialog(const UI_ONT_creation_state_s* state) { return state == &operation_state(); }

}  // namespace

// ---------------------------------------------------------------------------
// The states.

UI_ONT_creation_state_s* UI_ONT__operation_creation_state() { return &operation_state(); }
// A value outside 0 to 3 answers null instead of indexing past the array.
UI_ONT_creation_state_s* UI_ONT__group_creation_state(UI_ONT_group_state_e which) {
  if (which < 0 || which > 3) return nullptr;
  return &group_states()[static_cast<std::size_t>(which)];
}
// Matches by inheritance, so a class derived from one of the four shares its base's state. A class
// below none of them, such as an operation, gives null.
UI_ONT_creation_state_s* UI_ONT__group_creation_state_of_class(int class_id) {
  for (int i = 0; i < 4; ++i)
    if (OM_is_subclass(class_id, kGroupClasses[i])) return &group_states()[static_cast<std::size_t>(i)];
  return nullptr;
}
bool& UI_ONT__operation_reset_flag() { return g_operation_reset; }
bool& UI_ONT__group_reset_flag() { return g_group_reset; }

// Unlike UI_ONT__reset_creation_state, this replaces each state whole, so the library group
// position and the remembered names go too. The objects stay at their addresses; only their
// contents change.
void UI_ONT__release_creation_states() {
  for (UI_ONT_creation_state_s* state :
       {&operation_state(), &group_states()[0], &group_states()[1], &group_states()[2], &group_states()[3]})
    *state = UI_ONT_creation_state_s{};  // as the library's next load makes it: no position survives
  g_operation_reset = g_group_reset = true;
}

void UI_ONT__open_operation_state() {
  UI_ONT_creation_state_s& state = operation_state();
  // The order matters: the reset reads `reset`, so the flag is copied in first, and it sets the
  // class to CAM_CLASS_NCTASK, so the operation class is written afterwards.
  state.reset = g_operation_reset;
  UI_ONT__reset_creation_state(&state);
  state.class_id = CAM_CLASS_OPR;
  g_operation_reset = false;
}

void UI_ONT__open_group_states() {
  for (int i = 0; i < 4; ++i) {
    UI_ONT_creation_state_s& state = group_states()[static_cast<std::size_t>(i)];
    state.reset = g_group_reset;
    UI_ONT__reset_creation_state(&state);
    state.class_id = kGroupClasses[i];
  }
  // Lowered only after the loop, so that all four states are opened with the same reset decision.
  g_group_reset = false;
}

// Works in two layers. With `reset` set, the user's remembered choices (names, indexes, expanded
// groups) are cleared; without it they carry over from the previous showing. What belongs to a
// single opening, such as the dialog pointer, item positions and selection flags, is cleared
// either way.
void UI_ONT__reset_creation_state(UI_ONT_creation_state_s* state) {
  if (!state) return;
  if (state->reset) {
    state->subtype_index = state->previous_template_index = -1;
    // -1 means no earlier choice: UI_ONT__choose_initial_location then skips the search for the
    // remembered name and takes the first entry, unless the navigator's selection supplies one.
    state->location_index = state->geometry_index = state->tool_index = state->method_index = -1;
    for (char* name : {state->name, state->template_name, state->subtype_name, state->location_name,
                       state->geometry_name, state->tool_name, state->method_name})
      name[0] = '\0';
    std::fill(std::begin(state->expanded), std::end(state->expanded), 1);
  }
  // Cleared even when choices are kept, so UI_ONT__read_template_list starts each opening from the
  // active template.
  state->template_index = -1;
  // The library group position has to outlive the wholesale clearing of the positions, so it is
  // saved and put back.
  const int library_group = state->positions.library_group;
  state->positions = {};
  state->positions.library_group = library_group;
  state->after_selection = state->opened_with_selection = false;
  state->template_count = 0;
  state->subtype_names.clear();
  state->class_id = CAM_CLASS_NCTASK;
  state->ont = nullptr;
  state->dialog = nullptr;
  state->reopen = true;
  state->tool_location_names.clear();
  state->tips = {};
  state->selected_object = nullptr;
  state->selection_registered = false;
}

// ---------------------------------------------------------------------------
// Name lists.

void UI_ONT__add_browse_entry(int* count, char*** list) {
  if (ZQS::Application::IsSME()) return;
  // Grows the list by one pointer. The name buffers move over to the new array, so only the old
  // pointer array may be freed, and only after the loop has read it. With three names the new
  // array has four slots, the entry goes to index 3 and the count becomes 4.
  auto** grown = static_cast<char**>(
      CMEM_private_alloc_persistent(sizeof(char*) * static_cast<std::size_t>(*count + 1), __FILE__, __LINE__));
  for (int i = 0; i < *count; ++i) grown[i] = (*list)[i];
  grown[*count] = static_cast<char*>(CMEM_private_alloc_persistent(UI_PARAM_kNameSize, __FILE__, __LINE__));
  UI_PARAM_copy_name(grown[*count], platform::translate("Browse ..."));
  SM_free(*list);
  *list = grown;
  ++*count;
}

// `count` is the number of templates without the browse entry, which is added here under the same
// condition that UI_ONT__add_browse_entry uses. Three templates with `with_browse` release four
// names, or three under SME.
void UI_ONT__free_template_names(char** names, int count, bool with_browse) {
  UI_PARAM_free_names(count + (with_browse && !ZQS::Application::IsSME() ? 1 : 0), names);
}

// Keeps the plain tool names beside the menu, because the menu may show descriptions that cannot
// be matched against a group's name.
void UI_ONT__set_tool_location_names(UI_ONT_creation_state_s* state, std::vector<std::string> names) {
  state->tool_location_names = std::move(names);
}

int UI_ONT__strings_to_array(const std::vector<std::string>& strings, char*** array) {
  const int count = static_cast<int>(strings.size());
  *array = UI_PARAM_alloc_names(count);
  for (int i = 0; i < count; ++i) UI_PARAM_copy_name((*array)[i], strings[static_cast<std::size_t>(i)]);
  return count;
}

// Searches the whole list for `first` before trying `second`, so the first name wins wherever it
// stands: "B" then "A" in {"A", "B"} gives 1. A null name is skipped, a repeated entry gives its
// lowest index, and -1 means neither was found.
int UI_ONT__find_name_in_list(const char* first, const char* second, int count, const char* const* names) {
  for (const char* wanted : {first, second}) {
    if (!wanted) continue;
    for (int i = 0; i < count; ++i)
      if (std::strcmp(names[i], wanted) == 0) return i;
  }
  return -1;
}

int UI_ONT__find_name_in_list(const char* first, const char* second, const std::vector<std::string>& names) {
  std::vector<const char*> texts;
  for (const std::string& name : names) texts.push_back(name.c_str());
  return UI_ONT__find_name_in_list(first, second, static_cast<int>(texts.size()), texts.data());
}

int UI_ONT__view_of_location_class(int class_id) {
  static constexpr struct {
    int base;
    int view;
  } kViews[] = {{CAM_CLASS_NCTASK, UI_ONT_PROGRAM_ORDER_VIEW},
                {CAM_CLASS_NCMCT, UI_ONT_MACHINE_TOOL_VIEW},
                {CAM_CLASS_NCGEOM, UI_ONT_GEOMETRY_VIEW},
                {CAM_CLASS_NCMTHD, UI_ONT_MACHINING_METHOD_VIEW}};
  for (const auto& v : kViews)
    if (OM_is_subclass(class_id, v.base)) return v.view;
  return -1;
}

// The selection counts only while the navigator shows the view that belongs to the list's class. A
// group stands for itself, another object for its parent. `index` is written only when the answer
// is true.
bool UI_ONT__find_selected_parent(UI_ONT_s* ont, int class_id, PARAM* object, const std::vector<std::string>& names,
                                  int* index) {
  if (!ont || !object || ont->view != UI_ONT__view_of_location_class(class_id)) return false;
  std::string name;
  if (NCGRP_is_group(object)) {
    name = object->name();
  } else if (PARAM* parent = UI_ONT__ask_parent_node(ont, object)) {
    name = parent->name();
  }
  const int found = UI_ONT__find_name_in_list(name.c_str(), nullptr, names);
  if (found < 0) return false;
  *index = found;
  return true;
}

// Picks the entry in order of preference: the navigator's selection, the remembered name, the
// first entry. The answer tells only whether the selection decided; index and name are set in all
// three cases, but left alone for an empty list.
bool UI_ONT__choose_initial_location(UI_ONT_creation_state_s* state, int list_class,
                                     const std::vector<std::string>& names, int* index, char* name) {
  if (names.empty()) return false;
  int chosen = 0;
  const bool found = UI_ONT__find_selected_parent(state->ont, list_class, state->selected_object, names, &chosen);
  // Searches by name because the list may have changed since the index was stored. Index 2 with
  // name "B" in a new list {"A", "B"} becomes 1; if "B" is gone, the -1 is raised to 0.
  if (!found && *index != -1) chosen = std::max(0, UI_ONT__find_name_in_list(name, nullptr, names));
  *index = chosen;
  copy_name(name, names[static_cast<std::size_t>(chosen)]);
  // An operation selected for the program list sets `after_selection` and leaves
  // `opened_with_selection` standing, which the selection callback needs later. Other matches
  // clear that flag, except that the operation dialog's tool, geometry and method lists leave it
  // for the program list to decide.
  if (found) {
    const bool program_list = UI_ONT__view_of_location_class(list_class) == UI_ONT_PROGRAM_ORDER_VIEW;
    if (program_list && CAM_is_of_class(state->selected_object, CAM_CLASS_OPR))
      state->after_selection = true;
    else if (program_list || !is_operation_dialog(state))
      state->opened_with_selection = false;
  }
  return found;
}

std::vector<std::string> UI_ONT__location_names(PARAM* root, PARAM* object) {
  UI_PARAM_name_array found;
  UI_PARAM_get_valid_parents(root, object, found.count_out(), found.names_out());
  std::vector<std::string> names = found.strings();
  std::sort(names.begin(), names.end());
  return names;
}

void UI_ONT__tool_location_names(PARAM* root, PARAM* object, std::vector<std::string>* names,
                                 std::vector<std::string>* shown) {
  UI_PARAM_name_array found;
  PARAM** groups = nullptr;
  UI_PARAM_get_valid_parents_pointer(root, object, found.count_out(), found.names_out(), &groups);
  // The description call receives the count by value and fills only the texts, so the count of
  // this array must be set by hand beforehand.
  UI_PARAM_name_array texts;
  *texts.count_out() = found.count();
  UI_PARAM_get_tool_description(found.count(), found.get(), groups, texts.names_out());
  // Only the pointer array is released, and not before the descriptions have been read through it;
  // the groups themselves stay.
  SM_free(groups);
  *names = found.strings();
  *shown = CCD_ask_show_tool_description() ? texts.strings() : *names;
  std::sort(names->begin(), names->end());
  std::sort(shown->begin(), shown->end());
}

// The result is at most INT_MAX - 1, so a caller can still add one entry without overflow. INT_MAX
// - 1 passes unchanged; INT_MAX and above bring the warning and are cut.
int UI_ONT__limit_group_list(long long count) {
  if (count < INT_MAX) return static_cast<int>(count);
  UI_ONT__warn_group_list_truncated();
  return INT_MAX - 1;
}

// ---------------------------------------------------------------------------
// The type list and template errors.

bool UI_ONT__read_template_list(UI_ONT_creation_state_s* state, std::vector<std::string>* types) {
  UI_PARAM_name_array names;
  {
    // The inner block limits this guard to reading the names, so it has ended before the error
    // dialog below can open.
    const UI_ZID_arssion_FileCallbacksOff off;
    UI_PARAM_get_template_names(state->class_id, names.count_out(), names.names_out());
  }
  if (names.count() == 0) {
    mtErrorDialog(platform::translate("Template error"),
                  {platform::translate("No template file exists."),
                   platform::translate("Reset configuration in Manufacturing Preferences to continue.")});
    return false;
  }
  const int templates = names.count();
  // Catches the -1 of a fresh opening and also the index of the browse entry: with three templates
  // that entry is 3, which is no template. The active template is taken instead, or the first when
  // none is found.
  if (state->template_index < 0 || state->template_index >= templates)
    state->template_index = std::max(0, UI_PARAM_get_active_template_index(templates, names.get()));
  copy_name(state->template_name, names[state->template_index]);
  *types = names.strings();
  if (!ZQS::Application::IsSME()) types->push_back(platform::translate("Browse ..."));
  // Counts the browse entry as well: three templates give 4, or 3 under SME.
  state->template_count = static_cast<int>(types->size());
  return true;
}

// Answers true when the code is one of the listed errors and the dialog should end as cancelled;
// false leaves the error to the caller. Both `state` and `answer` may be null.
bool UI_ONT__handle_template_error(int code, UI_ONT_creation_state_s* state, int* answer) {
  if (code >= 640001 && code <= 640998) code = 380000;
  static const struct {
    int code;
    const char* title;
    const char* text;  // null: handled without a message
  } kErrors[] = {
      {1020005, "Template Load Error", "The required template part files could not\nbe loaded from the CAM environment."},
      {1020006, "Template Load Error", "The required template part files could not\nbe loaded from the CAM environment."},
      {1981002, "Template Error",
       "Template part and work part have the same\nname but are different parts.\n\nTemplate reset to default template part."},
      {1981006, "Template Error",
       "Template part and work part have the same\nname but are different parts.\n\nTemplate reset to default template part."},
      {1981017, "Template Error",
       "Template part and component part have the same\nname but are different parts.\n\nTemplate reset to default "
       "template part."},
      {1986008, nullptr, nullptr},
  };
  for (const auto& e : kErrors) {
    if (e.code != code) continue;
    // The entry without text is the header's kDeclinedCode: the user has already answered a
    // question, so the dialog closes silently and the template index stays.
    if (e.text) {
      mtErrorDialog(platform::translate(e.title), {platform::translate(e.text)});
      // 0 is a valid index for UI_ONT__read_template_list, which therefore keeps it rather than
      // looking up the active template.
      if (state) state->template_index = 0;
    }
    if (answer) *answer = UI_ONT_CREATE_CANCEL;
    return true;
  }
  return false;
}

void UI_ONT__template_error(const char* text, UI_ONT_creation_state_s* state) {
  mtErrorDialog(platform::translate("Template error"), {platform::translate(text ? text : "")});
  // Moves away from the template that failed: 0 goes to 1, any other index to 0. With a single
  // template, 1 is out of range and the next read of the list falls back to the active one.
  state->template_index = state->template_index == 0 ? 1 : 0;
  state->reopen = true;
}

// ---------------------------------------------------------------------------
// The navigator coupling.

void UI_ONT__enable_creation_selection_cb(UI_ONT_app* app, bool on) {
  if (app) app->EnableCreationSelectionHook(on);
}

// Carries a selection in the navigator over into the open dialog. The state arrives through the
// navigator's client data, and without a state or an open dialog there is nothing to update.
// Reasons other than a selection are accepted without effect.
int UI_ONT__creation_selection_cb(UI_ONT_s* ont) {
  UI_ONT_creation_state_s* state = ont ? state_of(ont->client_data) : nullptr;
  if (!state || !state->dialog) return UI_ONT_ERR_NO_ITEM;
  if (ont->reason != UI_ONT_REASON_SELECT) return 0;
  mtClearStatusArea();
  PARAM* object = UI_ONT_ask_last_selected_node(ont);
  if (!object) return UI_ONT_ERR_NO_ITEM;
  // Only a group offers its own name; for an operation the match has to come from the parent.
  const std::string own = NCGRP_is_group(object) ? object->name() : std::string();
  PARAM* parent = UI_ONT__ask_parent_node(ont, object);
  const std::string parent_name = parent ? parent->name() : std::string();
  MT_dialog_s* dialog = state->dialog;
  const UI_ONT_creation_positions_s& at = state->positions;

  // Looks the names up in a menu's options; found -> its index and name.
  const auto take = [&](const std::vector<std::string>& options, int* index, char* name) {
    // The group's own name is tried before its parent's, so selecting a group that is not a valid
    // parent can still choose the one above it. Index and name are written only on a match, which
    // keeps the earlier choice otherwise.
    const int found = UI_ONT__find_name_in_list(own.c_str(), parent_name.c_str(), options);
    if (found < 0) return false;
    *index = found;
    copy_name(name, options[static_cast<std::size_t>(found)]);
    return true;
  };
  // A negative position means the dialog has no such menu; the empty list then makes the lookup
  // fail without asking the toolkit.
  const auto options_of = [&](int item) {
    return item >= 0 ? MT_ask_option_menu_options(dialog, item) : std::vector<std::string>{};
  };
  bool found = false;
  switch (ont->view) {
    case UI_ONT_PROGRAM_ORDER_VIEW:
      // Cleared before the lookup, so that a selection that matches nothing does not leave the
      // flag of an earlier one standing.
      state->after_selection = false;
      found = take(options_of(at.location_menu), &state->location_index, state->location_name);
      if (found) state->after_selection = CAM_is_of_class(object, CAM_CLASS_OPR) && state->opened_with_selection;
      break;
    case UI_ONT_MACHINE_TOOL_VIEW:
      // Where the dialog has a separate tool menu the match goes there; otherwise the tool is the
      // object's location. Geometry and method follow the same pattern below.
      found = at.tool_menu >= 0 ? take(state->tool_location_names, &state->tool_index, state->tool_name)
                                : take(state->tool_location_names, &state->location_index, state->location_name);
      break;
    case UI_ONT_GEOMETRY_VIEW:
      found = at.geometry_menu >= 0 ? take(options_of(at.geometry_menu), &state->geometry_index, state->geometry_name)
                                    : take(options_of(at.location_menu), &state->location_index, state->location_name);
      break;
    case UI_ONT_MACHINING_METHOD_VIEW:
      found = at.method_menu >= 0 ? take(options_of(at.method_menu), &state->method_index, state->method_name)
                                  : take(options_of(at.location_menu), &state->location_index, state->location_name);
      break;
    default:
      HOST_ASSERT_TEXT(false, "selection in a view without location list");
      break;
  }
  mtUpdateItemValues(dialog);
  // A selection that fits no entry is reported in the status area only. The callback still answers
  // 0, as for a handled event.
  if (!found) mtStatusAreaImmediate(platform::translate("Invalid parent for current subtype selected. Parent not changed."));
  return 0;
}
