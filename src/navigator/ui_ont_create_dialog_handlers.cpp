// The toolkit handlers every create dialog attaches, the browsing of a
// template part and the subtype filters of the group dialogs.
#include <algorithm>
#include <filesystem>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/application.hpp"
#include "host/cam/collections.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/templates.hpp"
#include "host/cam/undo.hpp"
#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/part_file.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_create_dialog.hpp"
#include "platform/env.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

using ZQS::UI_ONT_app;

namespace {

// Client data of every handler here except the rebuild hook, which gets the navigator application.
// The cast checks nothing, so registering a handler with any other pointer would corrupt memory
// unnoticed; a null pointer stays null and is tested by the handlers that use the state.
UI_ONT_creation_state_s* state_of(void* client) { return static_cast<UI_ONT_creation_state_s*>(client); }
// The bound is fixed at UI_ONT_kCreateNameSize, so the target must be one of the state's name
// arrays or a buffer at least as large.
void copy_name(char* target, const std::string& text) { platform::copy_bounded(target, UI_ONT_kCreateNameSize, text); }

ZQS::Cam::OptionSet* option_set() { return ZID_arssion_ask_option_set(ZID_arssion_ask_current()); }

// Looks up the template object behind a subtype of the active option set. The result is null when
// there is no option set.
PARAM* template_object(const char* template_name, const std::string& subtype, int class_id) {
  ZQS::Cam::OptionSet* options = option_set();
  return options ? OPT_ask_template_object(options->AskTemplateObject(template_name, subtype.c_str(), class_id))
                 : nullptr;
}

const char* const kPartErrorTitle = "Template part error";

// Takes untranslated literals and translates each line here; a caller that translates first would
// have its text looked up twice.
void part_error(std::initializer_list<const char*> lines) {
  std::vector<std::string> texts;
  for (const char* line : lines) texts.push_back(platform::translate(line));
  mtErrorDialog(platform::translate(kPartErrorTitle), texts);
}

// Only the presence of the variable counts: setting it to 0 turns the feature process on as well.
bool feature_process_on() { return platform::env_get("ZQII_CAM_CREATE_FEATURE_PROCESS").has_value(); }

// A location menu rebuilt for a new template object, keeping the current
// choice when its name is in the new list.
void rebuild_menu(UI_ONT_creation_state_s* state, int item, const std::vector<std::string>& names,
                  const std::vector<std::string>& shown, int* index, char* name) {
  // A menu that is not in the dialog keeps its stored index and name untouched.
  if (item < 0) return;
  // The old choice is searched by name because its position may differ in the new list. Found at
  // 2, the index becomes 2; a negative result for a miss becomes 0, the first entry; an empty list
  // gives -1 and leaves the old name standing.
  const int kept = UI_ONT__find_name_in_list(name, nullptr, names);
  *index = names.empty() ? -1 : std::max(0, kept);
  // After a miss the name must follow the index to the first entry. The subtype handler compares
  // the name before and after this call to learn whether the program survived.
  if (*index >= 0) copy_name(name, names[static_cast<std::size_t>(*index)]);
  std::vector<const char*> labels;
  // The labels are pointers into the strings of `shown`, and the index was found in `names`, so
  // both lists must have the same order.
  const int count = UI_ONT__limit_group_list(static_cast<long long>(shown.size()));
  for (int i = 0; i < count; ++i) labels.push_back(shown[static_cast<std::size_t>(i)].c_str());
  MT_change_option_menu_options(state->dialog, item, count, labels.data());
  if (*index >= 0) mtSetItemInt(state->dialog, item, *index);
}

}  // namespace

// ---------------------------------------------------------------------------
// Handlers.

void UI_ONT__store_creation_values(UI_ONT_creation_state_s* state) {
  // Only the name is copied here. The indexes are kept up to date by the type, location and
  // subtype handlers as the user chooses.
  if (!state || !state->dialog) return;
  MT_update_dialog_data(state->dialog);
  if (state->positions.name_field >= 0)
    copy_name(state->name, mtAskItemText(state->dialog, state->positions.name_field));
}

int UI_ONT__creation_group_expand_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_ONT_creation_state_s* state = state_of(client);
  if (!state || !call) return 1;
  // The position in the callback data wins; the one in the call data serves only when the former
  // is missing or negative.
  const int item = cb && cb->index >= 0 ? cb->index : call->index;
  const UI_ONT_creation_positions_s& at = state->positions;
  // The order must be that of UI_ONT_creation_group_e, because the loop counter also indexes
  // `expanded`. With the name group at position 7, an event of item 7 matches at g = 3 and sets
  // expanded[UI_ONT_CREATE_GROUP_NAME].
  const int groups[5] = {at.type_group, at.subtype_group, at.location_group, at.name_group, at.library_group};
  // The test for >= 0 keeps groups missing from the dialog (-1) from matching an event that
  // carries no valid position.
  for (int g = 0; g < 5; ++g)
    if (groups[g] >= 0 && groups[g] == item) state->expanded[g] = call->int_value != 0 ? 1 : 0;
  return 1;
}

int UI_ONT__creation_apply_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* /*call*/) {
  UI_ONT_creation_state_s* state = state_of(client);
  if (!state || !cb || !cb->dialog) return 1;
  // Has to precede the storing of the values, which reads through state->dialog and returns at
  // once when that is null.
  state->dialog = cb->dialog;
  UI_ONT__store_creation_values(state);
  state->reopen = true;
  mtEndEventLoop(cb->dialog, UI_ONT_CREATE_APPLY);
  return 1;
}

// Counterpart to reading the type list, during which the file callbacks are off: attached to the
// show hook, it lets them through again once the dialog appears.
int UI_ONT__creation_enable_file_cb(DLG_cb_data_s* /*cb*/, void* /*client*/, MT_call_data_s* /*call*/) {
  UI_ZID_arssion_enable_file_cb(true);
  return 1;
}

int UI_ONT__creation_ready_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* /*call*/) {
  UI_ONT_creation_state_s* state = state_of(client);
  if (!state || !cb || !cb->dialog) return 1;
  state->dialog = cb->dialog;
  if (state->ont && state->ont->app) {
    // Makes this dialog the one the rebuild handler finds and closes; the unmap handler withdraws
    // it again.
    state->ont->app->SetActiveDialogData(cb->dialog);
    // The registration takes parallel arrays of functions, indexes and client data; the addresses
    // of single variables serve as arrays of length 1.
    UI_ONT_callback_fn fn = UI_ONT__creation_selection_cb;
    UI_ONT_app_types_cb_t index = UI_ONT_CB_SELECTION;
    void* data = state;
    UI_ONT_register_callback(state->ont, &fn, &index, &data, 1);
    state->selection_registered = true;
  }
  // Feature geometry made from recognised features is offered only with
  // features selected, when feature groups are made in the feature manager.
  if (state->positions.subtype_palette >= 0 && OM_is_subclass(state->class_id, CAM_CLASS_NCGEOM) &&
      CP_ask_cre_fea_grp_in_manu_fea_mang() == 1 && !MFM_has_selected_fea_list()) {
    // The loop index doubles as the palette option, so subtype_names must keep the order in which
    // the palette was built. Unavailable subtypes are greyed rather than removed, which keeps
    // those positions valid.
    for (int i = 0; i < state->subtype_count(); ++i) {
      const std::string& name = state->subtype_names[static_cast<std::size_t>(i)];
      PARAM* object = template_object(state->template_name, name, state->class_id);
      // The lookup uses the template name in the state, so that name must belong to the subtype
      // list shown. MANUAL_HOLE and FBM_GEOM stay selectable even when their objects ask for
      // features.
      if (CAM_is_of_class(object, CAM_CLASS_FBM_GEOM) && FBM_geom_needs_features(object) && name != "MANUAL_HOLE" &&
          name != "FBM_GEOM")
        MT_set_option_sensitivity(cb->dialog, state->positions.subtype_palette, i, false);
    }
  }
  // Without a subtype there is nothing to create from, so OK and Apply are greyed out together.
  const bool any = state->subtype_count() > 0;
  MT_set_navigation_sensitivity(cb->dialog, MT_NAV_OK, any);
  MT_set_navigation_sensitivity(cb->dialog, MT_NAV_APPLY, any);
  return 1;
}

// Serves both the unmap and the destroy hook and may therefore run twice for one dialog; the
// second run writes the same values into the state.
int UI_ONT__creation_unmap_cb(DLG_cb_data_s* /*cb*/, void* client, MT_call_data_s* /*call*/) {
  UI_ONT_creation_state_s* state = state_of(client);
  if (!state) return 1;
  if (state->ont && state->ont->app) {
    state->ont->app->ResetActiveDialogData();
    // A null function registered at the same entry replaces the selection callback. Left in place,
    // it would still be called with this state after the dialog has gone.
    UI_ONT_callback_fn fn = nullptr;
    UI_ONT_app_types_cb_t index = UI_ONT_CB_SELECTION;
    void* data = nullptr;
    UI_ONT_register_callback(state->ont, &fn, &index, &data, 1);
  }
  state->selection_registered = false;
  // From here on UI_ONT__store_creation_values does nothing until another handler sets a dialog
  // again.
  state->dialog = nullptr;
  return 1;
}

int UI_ONT__creation_rebuild_cb(DLG_cb_data_s* /*cb*/, void* client, MT_call_data_s* call) {
  auto* app = static_cast<UI_ONT_app*>(client);
  if (!app || !call || call->reason == 1 || !UI_ZID_arssion_ask_rebuild_dlg()) return 1;
  // The dialog is asked from the application at the time of the event, since this one handler is
  // not tied to a state. With no dialog active, nothing is closed.
  if (void* dialog = app->AskActiveDialogData())
    mtEndEventLoop(static_cast<MT_dialog_s*>(dialog), UI_ONT_CREATE_REBUILD_CLOSED);
  return 1;
}

int UI_ONT__creation_type_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_ONT_creation_state_s* state = state_of(client);
  if (!state || !call || !cb || !cb->dialog) return 1;
  const int chosen = call->int_value;
  // Choosing the current type again must not end the loop, or the dialog would be rebuilt for
  // nothing.
  if (chosen == state->template_index) return 1;
  state->reopen = true;
  // Asked before anything but `reopen` changes in the state, so that a refusal needs only the menu
  // to be put back.
  if (UI_ONT_is_da2_open(state->ont)) {
    const int answer =
        MT_message_box(MT_MESSAGE_WARNING, platform::translate("Warning"),
                       {platform::translate("The current edit dialog will be\ndismissed without saving the changes."),
                        platform::translate("Do you want to continue ?")},
                       MT_buttons({0, 2}));
    if (answer != MT_ANSWER_OK) {
      // The menu already shows the new entry at this point, while template_index still holds the
      // old one.
      mtSetItemInt(cb->dialog, state->positions.type_menu, state->template_index);
      return 1;
    }
  }
  // Saved before being overwritten, for a browse that fails or is cancelled. With type 1 current
  // and Browse at 4, the state holds previous 1 and current 4, and UI_ONT__browse_template_part
  // goes back to 1.
  state->previous_template_index = state->template_index;
  state->template_index = chosen;
  // Browse is the last entry: with a template_count of 5 it is index 4. Under SME the last entry
  // is treated as an ordinary type.
  const bool browse = chosen == state->template_count - 1 && !ZQS::Application::IsSME();
  mtEndEventLoop(cb->dialog, browse ? UI_ONT_CREATE_BROWSE : UI_ONT_CREATE_TYPE_CHANGED);
  return 1;
}

int UI_ONT__creation_location_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_ONT_creation_state_s* state = state_of(client);
  if (!state || !call || !cb || !cb->dialog) return 1;
  // One handler serves the location, geometry, tool and method menus; the item position decides
  // which choice is updated.
  const int item = cb->index >= 0 ? cb->index : call->index;
  const int chosen = call->int_value;
  const UI_ONT_creation_positions_s& at = state->positions;
  // Takes the text from the menu itself, which suits menus whose entries are the names. An index
  // outside the menu gives an empty string.
  const auto entry = [&](int menu) {
    const std::vector<std::string> options = MT_ask_option_menu_options(cb->dialog, menu);
    return chosen >= 0 && chosen < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(chosen)]
                                                                      : std::string();
  };
  if (item == at.location_menu) {
    if (chosen != state->location_index) {
      state->location_index = chosen;
      // A tool dialog's menu may show descriptions: the name is kept.
      const bool tools = at.tool_menu < 0 && !state->tool_location_names.empty();
      // With no separate tool menu, stored tool names mean that the location menu itself lists
      // tools. In an operation dialog the same list belongs to the tool menu, so the program's
      // name comes from the menu text.
      copy_name(state->location_name, tools && chosen < static_cast<int>(state->tool_location_names.size())
                                          ? state->tool_location_names[static_cast<std::size_t>(chosen)]
                                          : entry(item));
    }
    // Touching the location menu gives up the placement after the selected object, even when the
    // same entry is picked again.
    state->after_selection = false;
  } else if (item == at.tool_menu) {
    state->tool_index = chosen;
    // The menu may show descriptions, so the name comes from the stored list. The index is taken
    // over in any case, the name only when the list has such an entry.
    if (chosen >= 0 && chosen < static_cast<int>(state->tool_location_names.size()))
      copy_name(state->tool_name, state->tool_location_names[static_cast<std::size_t>(chosen)]);
  } else if (item == at.geometry_menu) {
    state->geometry_index = chosen;
    copy_name(state->geometry_name, entry(item));
  } else if (item == at.method_menu) {
    state->method_index = chosen;
    copy_name(state->method_name, entry(item));
  }
  return 1;
}

int UI_ONT__creation_subtype_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_ONT_creation_state_s* state = state_of(client);
  if (!state || !call || !cb || !cb->dialog) return 1;
  state->dialog = cb->dialog;
  UI_ONT__store_creation_values(state);
  mtClearStatusArea();
  // Cleared first for every subtype change; program_rule below sets it again only when its
  // condition holds.
  state->after_selection = false;
  const int chosen = call->int_value;
  if (chosen < 0 || chosen >= state->subtype_count()) return 1;
  state->subtype_index = chosen;
  // From here the choice spreads outwards: the subtype gives the template object, the object
  // decides which parents the lists offer, and each menu is rebuilt from its list.
  const std::string subtype = state->subtype_names[static_cast<std::size_t>(chosen)];
  copy_name(state->subtype_name, subtype);
  PARAM* object = template_object(state->template_name, subtype, state->class_id);
  const UI_ONT_creation_positions_s& at = state->positions;

  // Placement after the selected object makes sense only while the program stays the same. Opened
  // with an object in program P1, the flag returns if P1 is still the choice; if the new list
  // lacks P1 and its first entry P0 is taken, the flag stays off.
  const auto program_rule = [state](const char* name_before, const char* name_after) {
    if (std::string(name_before) == name_after && state->opened_with_selection) state->after_selection = true;
  };
  // An operation has four parents, so all four menus are rebuilt. A group has one and takes the
  // other branch.
  if (OM_is_subclass(state->class_id, CAM_CLASS_OPR)) {
    // Copied before the rebuild, because rebuild_menu overwrites location_name in place and the
    // comparison would otherwise always find equal names.
    const std::string program_before = state->location_name;
    const std::vector<std::string> programs = UI_ONT__location_names(CAM_ask_tree_root(0), object);
    rebuild_menu(state, at.location_menu, programs, programs, &state->location_index, state->location_name);
    program_rule(program_before.c_str(), state->location_name);
    const std::vector<std::string> geometry = UI_ONT__location_names(CAM_ask_tree_root(2), object);
    rebuild_menu(state, at.geometry_menu, geometry, geometry, &state->geometry_index, state->geometry_name);
    std::vector<std::string> tools, shown;
    // Two parallel lists: `tools` is used to find and keep the choice, `shown` supplies the
    // labels.
    UI_ONT__tool_location_names(CAM_ask_tree_root(3), object, &tools, &shown);
    rebuild_menu(state, at.tool_menu, tools, shown, &state->tool_index, state->tool_name);
    // The location handler translates a menu position into a tool name through this list, so it
    // must be replaced whenever the menu is.
    UI_ONT__set_tool_location_names(state, tools);
    const std::vector<std::string> methods = UI_ONT__location_names(CAM_ask_tree_root(1), object);
    rebuild_menu(state, at.method_menu, methods, methods, &state->method_index, state->method_name);
  } else {
    PARAM* root = UI_PARAM_ask_class_root(state->class_id);
    const std::string before = state->location_name;
    // In the tool dialog the parents are themselves entries of the tool view, so the location menu
    // needs the name and label pair that an operation has in its tool menu.
    if (OM_is_subclass(state->class_id, CAM_CLASS_NCMCT)) {
      std::vector<std::string> tools, shown;
      UI_ONT__tool_location_names(root, object, &tools, &shown);
      rebuild_menu(state, at.location_menu, tools, shown, &state->location_index, state->location_name);
      UI_ONT__set_tool_location_names(state, tools);
    } else {
      const std::vector<std::string> names = UI_ONT__location_names(root, object);
      rebuild_menu(state, at.location_menu, names, names, &state->location_index, state->location_name);
      // Only program groups can be placed after the selected object; for geometry and method
      // groups the flag stays cleared.
      if (OM_is_subclass(state->class_id, CAM_CLASS_NCTASK)) program_rule(before.c_str(), state->location_name);
    }
    // In the group dialogs the location and the name become editable once a subtype has been
    // chosen.
    if (at.location_menu >= 0) mtChangeItemSensitivity(cb->dialog, at.location_menu, true);
    if (at.name_field >= 0) mtChangeItemSensitivity(cb->dialog, at.name_field, true);
  }
  // The default name depends on the subtype, so each choice of a subtype replaces the name in the
  // state and in the field, including one the user has typed.
  char name[CAM_kDefaultNameSize] = {};
  CAM_ask_default_name(state->class_id, subtype.c_str(), name);
  copy_name(state->name, name);
  if (at.name_field >= 0) mtSetItemText(cb->dialog, at.name_field, name);
  MT_update_dialog_data(cb->dialog);
  return 1;
}

// ---------------------------------------------------------------------------
// The items every create dialog appends.

void UI_ONT__append_creation_handler_items(std::vector<MT_item_s>* items, UI_ONT_creation_state_s* state,
                                           UI_ONT_app* app) {
  // A hook is an item without text that only carries a function and its client data. Hooks go
  // behind the dialog's own items, so the positions recorded in the state stay valid.
  const auto hook = [&](int kind, MT_callback_fn fn, void* client) {
    MT_item_s item;
    MT_initialize_item(&item, kind, "");
    item.dialog_fn = fn;
    item.dialog_client = client;
    items->push_back(std::move(item));
  };
  MT_item_s buttons;
  MT_initialize_item(&buttons, MT_KIND_BUTTON_ROW, "");
  mtVaAddExtendedAttributes(&buttons, {{MT_ATTR_LAYOUT_RECORD, {1, 1, 0, 1}}});
  items->push_back(std::move(buttons));
  hook(MT_KIND_APPLY_HOOK, UI_ONT__creation_apply_cb, state);
  hook(MT_KIND_SHOW_HOOK, UI_ONT__creation_enable_file_cb, state);
  hook(MT_KIND_SETUP_HOOK, UI_ONT__creation_ready_cb, state);
  hook(MT_KIND_UNMAP_HOOK, UI_ONT__creation_unmap_cb, state);
  // Registered for destroying too, so that the callback and the dialog pointer are also withdrawn
  // when that hook is the one that fires.
  hook(MT_KIND_DESTROY_HOOK, UI_ONT__creation_unmap_cb, state);
  // The one hook that takes the application: the handler looks up the active dialog there instead
  // of using a state.
  hook(MT_KIND_REBUILD_HOOK, UI_ONT__creation_rebuild_cb, app);
}

void UI_ONT__attach_creation_attributes(std::vector<MT_item_s>* items, UI_ONT_creation_state_s* state) {
  // Turns a position into an item, or null for -1 and for positions beyond the list, so each
  // dialog needs to fill in only the positions it has. They must be set before this function runs.
  const auto at = [items](int index) -> MT_item_s* {
    return index >= 0 && index < static_cast<int>(items->size()) ? &(*items)[static_cast<std::size_t>(index)]
                                                                 : nullptr;
  };
  const UI_ONT_creation_positions_s& p = state->positions;
  const int groups[5] = {p.type_group, p.subtype_group, p.location_group, p.name_group, p.library_group};
  for (int g = 0; g < 5; ++g)
    if (MT_item_s* item = at(groups[g])) {
      // The item is bound to the state's own flag, not to a copy. This is how a group reopens as
      // the user left it, and why the state must outlive the dialog.
      item->int_value = &state->expanded[g];
      MT_add_callback(item, MT_REASON_VALUE_CHANGED, UI_ONT__creation_group_expand_cb, state);
    }
  // This toolkit reports a new choice of an option menu as a value change.
  if (MT_item_s* item = at(p.type_menu))
    MT_add_callback(item, MT_REASON_VALUE_CHANGED, UI_ONT__creation_type_cb, state);
  for (int menu : {p.location_menu, p.geometry_menu, p.tool_menu, p.method_menu})
    if (MT_item_s* item = at(menu)) MT_add_callback(item, MT_REASON_VALUE_CHANGED, UI_ONT__creation_location_cb, state);
  if (MT_item_s* item = at(p.subtype_palette)) {
    MT_add_callback(item, MT_REASON_VALUE_CHANGED, UI_ONT__creation_subtype_cb, state);
    // The palette holds a pointer to the tips inside the state, so the state must not move or go
    // away while the dialog is open.
    MT_set_balloon_tip_callback(item, UI_PARAM_display_balloon_message_for_subitem, &state->tips);
  }
}

// ---------------------------------------------------------------------------
// Browsing for a template part.

int UI_ONT__choose_template_part_file(char* path, int path_size, const char* title, const char* label,
                                      const char* error_title, const std::vector<std::string>& error_lines) {
  // Three outcomes: a chosen part is accepted without further checks here, a request for the file
  // box leads into the loop below, and anything else counts as cancelled.
  const int chosen = REPLACE_open_part_file_dialog(title, path, path_size, 1);
  if (chosen == REPLACE_OPEN_PART_CHOSEN || chosen == REPLACE_OPEN_PART_CHOSEN_NEW) return UI_ONT_CREATE_OK;
  if (chosen != REPLACE_OPEN_PART_USE_FILE_BOX) return UI_ONT_CREATE_CANCEL;
  // Repeats until the user names an existing part or leaves by Back or Cancel; a bad entry shows
  // the error and opens the box again.
  for (;;) {
    const int answer = BUI_create_filebox(64, title, label, path, path_size);
    // Back has its own value so that a caller can tell it from Cancel;
    // UI_ONT__browse_template_part treats both as no choice.
    if (answer == MT_ANSWER_BACK) return -4;
    if (answer != MT_ANSWER_OK) return UI_ONT_CREATE_CANCEL;
    bool usable = true;
    // A name not recognised as a part gets the part extension within path_size. If that fails, the
    // existence test is skipped and the name is rejected.
    if (CFI_get_file_type(path) != CFI_FILE_TYPE_PART) usable = CFI_add_extension(path, path_size, CFI_FILE_TYPE_PART) == 0;
    if (usable && PART_exists_on_disk(path)) return UI_ONT_CREATE_OK;
    mtErrorDialog(error_title, error_lines);
  }
}

void UI_ONT__browse_template_part(UI_ONT_creation_state_s* state) {
  // The Browse entry is not a template, so each exit without a loaded part must restore the type
  // that was current before it. This relies on the type handler having saved that index.
  const auto back = [state] { state->template_index = state->previous_template_index; };
  char path[BUI_FILEBOX_PATH_SIZE] = {};
  const int answer = UI_ONT__choose_template_part_file(
      path, BUI_FILEBOX_PATH_SIZE, platform::translate("Choose template part file").c_str(),
      platform::translate("Template part").c_str(), platform::translate(kPartErrorTitle).c_str(),
      {platform::translate("Error while retrieving template part file."),
       platform::translate("Please select another template part")});
  if (answer != UI_ONT_CREATE_OK) return back();
  std::string directory, leaf;
  if (PART_get_leaf(path, &directory, &leaf) != 0) {
    part_error({"Error while retrieving template part."});
    return back();
  }
  // Loading takes the directory and the name without extension: a leaf "shop.v2.prt" gives
  // "shop.v2", as only the last extension is dropped.
  const std::string stem = std::filesystem::path(leaf).stem().string();
  ZQS::Cam::OptionSet* options = option_set();
  if (!options || stem.empty()) {
    part_error({"Error while retrieving template part."});
    return back();
  }
  const int code = options->LoadTemplatePart(directory.c_str(), stem.c_str());
  switch (code) {
    case OPT_TEMPLATE_LOADED:
    case OPT_TEMPLATE_SAME_NAME_LOADED:
    case OPT_TEMPLATE_RELOADED: {
      // A part of the template directory is known by its stem, any other by
      // its path. The path is tried first: a part loaded from elsewhere may
      // share its stem with a part of the template directory (1981002).
      std::error_code ec;
      // Passing an error code makes a path that cannot be resolved report through `ec` instead of
      // throwing out of the dialog code.
      const std::string full = std::filesystem::weakly_canonical(std::filesystem::path(path), ec).string();
      if (!options->SetActiveTemplatePart(full.c_str())) options->SetActiveTemplatePart(stem.c_str());
      // With -1 the next reading of the type list picks the session's active template, which is
      // the part just activated. The old index could point to another entry once the list has
      // grown.
      state->template_index = -1;
      // The old marks go before the new one is set; in the reverse order the new mark would be
      // deleted with them. Undo can then no longer step back past the loading of the template. A
      // failure is raised as an error.
      if (const int failed = UNDO_ZQ_delete_all_marks(); failed != 0)
        ERROR_raise(failed, __FILE__, __LINE__, "Could not delete all marks");
      UNDO_set_mark(platform::translate("CAM browse template"));
      // Only a notice: the part is loaded and activation has been attempted, so the previous type
      // is not restored.
      if (code == OPT_TEMPLATE_SAME_NAME_LOADED) part_error({"A template with the same name already exists."});
      return;
    }
    case OPT_TEMPLATE_NO_CAM_ENVIRONMENT:
      // Two dialogs in a row: first the reason, then the general failure.
      part_error({"Part has no manufacturing environment -", "cannot serve as a template."});
      part_error({"Error while retrieving template part."});
      break;
    case OPT_TEMPLATE_UNITS_MISMATCH:
      part_error({"Template part units must match the work part units."});
      break;
    default:
      part_error({"Error while retrieving template part."});
      break;
  }
  // Reached only by the failing codes, since the loaded cases return above.
  back();
}

// ---------------------------------------------------------------------------
// Subtype filters.

std::vector<std::string> UI_ONT__filter_feature_geometry_subtypes(const char* template_name, int count,
                                                                  char** names) {
  // Keeps each subtype that is not feature geometry, and of feature geometry only the generic ones
  // and the one whose object is named FBM_GEOM. The names are copied, so the result does not
  // depend on the caller's array.
  std::vector<std::string> kept;
  for (int i = 0; i < count; ++i) {
    PARAM* object = template_object(template_name, names[i], CAM_CLASS_NCGEOM);
    if (!CAM_is_of_class(object, CAM_CLASS_FBM_GEOM) || FBM_geom_is_generic(object) || object->name() == "FBM_GEOM")
      kept.emplace_back(names[i]);
  }
  return kept;
}

void UI_ONT__filter_subtypes_by_features(std::vector<std::string>* names, UI_ONT_creation_state_s* state) {
  const std::vector<std::string> types = MFM_ask_types_of_selected_fea_list();
  // With no types to compare against, the list stays whole; filtering on would drop nearly all
  // feature geometry.
  if (types.empty()) return;
  const auto wanted = [&types](const std::string& type) {
    return std::find(types.begin(), types.end(), type) != types.end();
  };
  std::erase_if(*names, [&](const std::string& name) {
    PARAM* object = template_object(state->template_name, name, state->class_id);
    // The class is compared exactly, so objects of any other class stay in the list, derived
    // classes included.
    if (PARAM_ask_class_id(object) != CAM_CLASS_FBM_GEOM || name == "FBM_GEOM") return false;
    if (wanted(FBM_geom_ask_type(object))) return false;
    // An object may serve several feature types, and one match is enough. With type A selected, an
    // object of type B that also lists A and C stays, while one that lists only C is removed.
    const std::vector<std::string> more = FBM_geom_ask_multiple_types(object);
    return std::none_of(more.begin(), more.end(), wanted);
  });
}

std::vector<std::string> UI_ONT__group_subtype_names(UI_ONT_creation_state_s* state) {
  UI_PARAM_name_array names;
  UI_PARAM_get_subtype_names(state->class_id, state->template_index, names.count_out(), names.names_out());
  // Without the feature process the general filter applies whatever is selected, and the feature
  // filter is never reached.
  if (!feature_process_on())
    return UI_ONT__filter_feature_geometry_subtypes(state->template_name, names.count(), names.get());
  std::vector<std::string> all = names.strings();
  // Complements UI_ONT__creation_ready_cb, which tests the same class and setting: with features
  // selected, unsuitable subtypes are dropped here; with none selected, the list stays whole and
  // the ready handler greys out those that need features.
  if (OM_is_subclass(state->class_id, CAM_CLASS_NCGEOM) && CP_ask_cre_fea_grp_in_manu_fea_mang() == 1 &&
      MFM_has_selected_fea_list())
    UI_ONT__filter_subtypes_by_features(&all, state);
  return all;
}
