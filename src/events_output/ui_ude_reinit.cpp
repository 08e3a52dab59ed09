/*
 * Asks the user which operation an event set is to be copied from and looks the answer up. The
 * dialog runs in a loop: each pass rebuilds the subtype menu and the toolkit items from one state
 * record, and choosing another type ends the pass with a private answer so that the next one shows
 * that type's subtypes. The callbacks reach the same record through their client pointer, so
 * greying, filtering and the final answer share one mode and kind. The operation list is filled by
 * a load callback, and the accepted row indexes the vectors that callback left. Callers get names
 * back and turn them into an operation with one of the two look-ups at the end.
 */
#include "events_output/ui_ude_reinit.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "events_output/ui_ude_internal.hpp"
#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/name_iterator.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/templates.hpp"
#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"

using ZQS::PARAM;

namespace {

// The subtype menu takes the first 30 names of a type; later ones are not offered.
constexpr std::size_t kSubtypesTaken = 30;
// Longest operation name shown in a row, in characters; a longer one is cut and reported through
// name_cut.
constexpr std::size_t kOperationNameSize = 132;
constexpr int kShowAgain = 3;  // answer after another type was chosen
constexpr int kFromTemplate = 0;
constexpr int kFromOperation = 1;

// The values index the item array and also name the entries in toolkit calls, so a new entry must
// stand before kReinitEntryCount, which sizes the array.
enum ReinitEntry : int {
  kFromChoice,
  kSeparator1,
  kTemplateLabel,
  kTypeMenu,
  kSubtypeMenu,
  kSeparator2,
  kOperationLabel,
  kOperationList,
  kReinitShownHook,
  kReinitEntryCount
};

// Modes 1 and 3 stand in for each other: wanted 1 accepts 3 and the reverse, while wanted 2
// accepts only 2.
bool mill_like(int mode) { return mode == 1 || mode == 3; }
bool modes_match(int wanted, int mode) { return wanted == mode || (mill_like(wanted) && mill_like(mode)); }

// Null without a session; the dialog then starts on the operation side and keeps the template side
// greyed.
ZQS::Cam::OptionSet* template_lookup() {
  ZID_arssion* session = ZID_arssion_ask_current();
  return session ? ZID_arssion_ask_option_set(session) : nullptr;
}

// State of one dialog call. The toolkit items hold the addresses of choice, type, subtype and row,
// so the record must outlive the dialog. Two pairs of vectors run in parallel and must change
// together: subtypes with subtype_objects, and operations with operation_names.
struct UI_UDE_reinit_s {
  MT_dialog_s* dialog = nullptr;
  int choice = kFromTemplate;
  int type = 0;
  int subtype = 0;
  std::vector<std::string> types;
  std::vector<std::string> subtypes;
  std::vector<const PARAM*> subtype_objects;
  ZQS::Cam::OptionSet* lookup = nullptr;
  const PARAM* receiver = nullptr;
  std::vector<PARAM*> operations;
  int mode = 0;
  int kind = 0;
  std::vector<std::string> operation_names;
  int row = -1;
};

void apply_choice(MT_dialog_s* dialog, const UI_UDE_reinit_s& d) {
  // Without a lookup this is false whatever the choice says, so the operation list stays usable.
  const bool templates = d.lookup && d.choice == kFromTemplate;
  mtChangeItemSensitivity(dialog, kTypeMenu, templates);
  mtChangeItemSensitivity(dialog, kSubtypeMenu, templates);
  mtChangeItemSensitivity(dialog, kOperationList, !templates);
  MT_set_option_sensitivity(dialog, kFromChoice, kFromTemplate, d.lookup != nullptr);
}

int choice_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_UDE_reinit_s*>(client);
  if (!cb || !cb->dialog || !d) return 0;
  d->choice = mtAskItemInt(cb->dialog, cb->index);
  apply_choice(cb->dialog, *d);
  return 0;
}

int type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_UDE_reinit_s*>(client);
  if (!cb || !cb->dialog || !d) return 0;
  d->type = mtAskItemInt(cb->dialog, cb->index);
  d->subtype = 0;
  // The subtype options are built only before the dialog comes up, so a new type needs a fresh
  // pass.
  mtEndEventLoop(cb->dialog, kShowAgain);
  return 0;
}

int row_double_clicked(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (cb && cb->dialog) mtEndEventLoop(cb->dialog, MT_ANSWER_OK);
  return 0;
}

// The list loads the operations offered each time it comes up.
void load_operations(MT_dialog_s* dialog, int index, void* client) {
  auto* d = static_cast<UI_UDE_reinit_s*>(client);
  if (!dialog || !d) return;
  d->operations = UI_UDE_reinit_operations(d->receiver, d->mode, d->kind);
  d->operation_names.clear();
  std::vector<const char*> rows;
  for (const PARAM* operation : d->operations) d->operation_names.push_back(operation->name().substr(0, kOperationNameSize));
  // Row pointers are taken in a second loop, once all names are stored: growing the vector could
  // move the strings and leave earlier pointers dangling.
  for (const std::string& name : d->operation_names) rows.push_back(name.c_str());
  MT_change_option_menu_options(dialog, index, static_cast<int>(rows.size()), rows.data());
}

int reinit_dialog_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_UDE_reinit_s*>(client);
  if (!cb || !cb->dialog || !d) return 0;
  d->dialog = cb->dialog;
  for (std::size_t k = 0; k < d->subtype_objects.size(); ++k) {
    const PARAM* object = d->subtype_objects[k];
    // An entry without a template object, such as "None", has no type number to test and stays
    // selectable.
    const bool passes = !object || UI_UDE_reinit_subtype_passes(object->subtype, d->mode, d->kind);
    MT_set_option_sensitivity(cb->dialog, kSubtypeMenu, static_cast<int>(k), passes);
  }
  apply_choice(cb->dialog, *d);
  return 0;
}

void build_subtypes(UI_UDE_reinit_s& d) {
  d.subtypes.clear();
  d.subtype_objects.clear();
  if (d.lookup && d.type >= 0 && d.type < static_cast<int>(d.types.size())) {
    const std::string& type = d.types[static_cast<std::size_t>(d.type)];
    for (const std::string& name : d.lookup->AskSubtypeNames(CAM_CLASS_OPR, d.type)) {
      if (d.subtypes.size() == kSubtypesTaken) break;
      d.subtypes.push_back(name);
      d.subtype_objects.push_back(
          OPT_ask_template_object(d.lookup->AskTemplateObject(type.c_str(), name.c_str(), CAM_CLASS_OPR)));
    }
  }
  // A menu is never left empty, so index 0 is valid for both vectors when the dialog reads its
  // answer.
  if (d.subtypes.empty()) {
    d.subtypes.push_back("None");
    d.subtype_objects.push_back(nullptr);
  }
}

// Appends the passing operations under a group depth first, in member order, leaving out the
// receiver so that it is not offered as its own source.
void collect(const PARAM* group, const SETUP* setup, const UI_UDE_reinit_s& d, std::vector<PARAM*>& out) {
  // Thousands of members lie a record apart: each one's class and node are
  // asked for a few members ahead (the walk reads nothing of an object's
  // second line, which would only take memory bandwidth).
  const std::vector<PARAM*>& members = CAM_ask_members(group);
  for (std::size_t i = 0; i < members.size(); ++i) {
    SETUP_ask_ahead(members.data(), members.size(), i, SETUP_READS_FIRST_LINE | SETUP_READS_NODE);
    PARAM* member = members[i];
    if (CAM_is_operation(member)) {
      if (member != d.receiver && UI_UDE_reinit_operation_passes(member, d.mode, d.kind)) out.push_back(member);
    } else if (!setup->is_null_group(member)) {
      // The null group is walked on its own, after the root.
      collect(member, setup, d, out);
    }
  }
}

}  // namespace

bool UI_UDE_reinit_operation_passes(const PARAM* operation, int mode, int kind) {
  if (!operation) return false;
  // For this kind the operation must also define the start events attribute, whatever its mode.
  if (kind == ui_ude::kInPath && !operation->defines(PARAM_ATT_START_EVENTS)) return false;
  return modes_match(mode, ui_ude::operation_mode(operation));
}

bool UI_UDE_reinit_subtype_passes(int type_number, int mode, int kind) {
  if (kind == ui_ude::kInPath && type_number != 1100 && type_number != 1200 && type_number != 1300) return false;
  return modes_match(mode, CAM_ask_machining_mode(type_number));
}

std::vector<PARAM*> UI_UDE_reinit_operations(const PARAM* receiver, int mode, int kind) {
  UI_UDE_reinit_s d;
  d.receiver = receiver;
  d.mode = mode;
  d.kind = kind;
  std::vector<PARAM*> out;
  // The receiver's own setup comes first; the current one serves when there is no receiver or it
  // has no setup.
  SETUP* setup = receiver ? CAM_ask_setup_of_object(receiver) : nullptr;
  if (!setup) setup = SETUP_ask_current_setup();
  if (!setup) return out;
  if (const PARAM* root = SETUP_ask_task_root(setup)) collect(root, setup, d, out);
  if (const PARAM* none = SETUP_ask_task_null(setup)) collect(none, setup, d, out);
  return out;
}

bool UI_UDE_reinit_dialog(const PARAM* receiver, int mode, int kind, const char* title, const char* cue,
                          UI_UDE_reinit_source_s* source) {
  UI_UDE_reinit_s d;
  d.lookup = template_lookup();
  d.choice = d.lookup ? kFromTemplate : kFromOperation;
  d.receiver = receiver;
  d.mode = mode;
  d.kind = kind;
  if (d.lookup) d.types = d.lookup->AskTemplateNames(CAM_CLASS_OPR);
  for (;;) {
    build_subtypes(d);
    std::vector<MT_item_s> items(kReinitEntryCount);
    MT_initialize_item(&items[kFromChoice], MT_KIND_RADIO, "##26From");
    items[kFromChoice].options = {"Template", "Operation"};
    items[kFromChoice].int_value = &d.choice;
    MT_add_callback(&items[kFromChoice], MT_REASON_VALUE_CHANGED, choice_changed, &d);
    MT_initialize_item(&items[kSeparator1], MT_KIND_SEPARATOR, "");
    MT_initialize_item(&items[kTemplateLabel], MT_KIND_LABEL, "From Template");
    MT_initialize_item(&items[kTypeMenu], MT_KIND_OPTION_MENU, "##487Type");
    items[kTypeMenu].options = d.types;
    items[kTypeMenu].int_value = &d.type;
    MT_add_callback(&items[kTypeMenu], MT_REASON_VALUE_CHANGED, type_changed, &d);
    MT_initialize_item(&items[kSubtypeMenu], MT_KIND_OPTION_MENU, "Sub-Type");
    items[kSubtypeMenu].options = d.subtypes;
    items[kSubtypeMenu].int_value = &d.subtype;
    MT_initialize_item(&items[kSeparator2], MT_KIND_SEPARATOR, "");
    MT_initialize_item(&items[kOperationLabel], MT_KIND_LABEL, "From Operation");
    MT_initialize_item(&items[kOperationList], MT_KIND_LIST, "");
    items[kOperationList].single_selection = true;
    items[kOperationList].int_value = &d.row;
    items[kOperationList].list_load = load_operations;
    items[kOperationList].list_client = &d;
    MT_add_callback(&items[kOperationList], MT_REASON_DOUBLE_CLICK, row_double_clicked, &d);
    MT_initialize_item(&items[kReinitShownHook], MT_KIND_SHOW_HOOK, "");
    items[kReinitShownHook].dialog_fn = reinit_dialog_shown;
    items[kReinitShownHook].dialog_client = &d;
    const int answer = mtDialogExtended(cue, title, kReinitEntryCount, items.data(), nullptr);
    if (answer == kShowAgain) {
      // The toolkit stored the widgets' values when the loop ended: another
      // type starts at its first subtype.
      d.subtype = 0;
      continue;
    }
    if (answer != MT_ANSWER_OK) return false;
    source->from_template = d.choice == kFromTemplate;
    if (!source->from_template) {
      // Row -1 means nothing was selected; OK then counts as no source.
      if (d.row < 0 || d.row >= static_cast<int>(d.operations.size())) return false;
      source->type.clear();
      source->name = d.operation_names[static_cast<std::size_t>(d.row)];
      // Compares the shown name with the full one: a name of 140 characters is handed over as its
      // first 132, with name_cut true.
      source->name_cut = source->name != d.operations[static_cast<std::size_t>(d.row)]->name();
      return true;
    }
    if (d.type < 0 || d.type >= static_cast<int>(d.types.size())) return false;
    source->type = d.types[static_cast<std::size_t>(d.type)];
    // Clamped into the menu: a stored 5 with three subtypes takes index 2.
    source->name = d.subtypes[static_cast<std::size_t>(std::clamp(d.subtype, 0, static_cast<int>(d.subtypes.size()) - 1))];
    return true;
  }
}

PARAM* UI_UDE_reinit_template_operation(const std::string& type, const std::string& subtype) {
  ZQS::Cam::OptionSet* lookup = template_lookup();
  // No lookup and an unknown name both leave null here and end in the same internal error.
  PARAM* found =
      lookup ? OPT_ask_template_object(lookup->AskTemplateObject(type.c_str(), subtype.c_str(), CAM_CLASS_OPR)) : nullptr;
  if (!found)
    ERROR_internal(__FILE__, __LINE__, "Fail to find template operation type - " + type + ", subtype- " + subtype);
  return found;
}

PARAM* UI_UDE_reinit_named_operation(const std::string& name) {
  ZQS::Part::UserNameIterator names(CAM_NAME_TYPE_OPERATION, name);
  // The cast gives null for an object that is not a PARAM, and only the first name match is tried.
  return dynamic_cast<PARAM*>(OM_ask_object_of_tag(names.Next()));
}
