/*
 * Shows the groups an operation belongs to and lets the user display, edit or replace them. The
 * build reads the groups into the item data and lays out a view choice above a button row. Display
 * acts at once inside its callback; Edit and Select record the action and end the event loop, and
 * the activate step then runs the group's own dialog under an undo mark, searches the tool library
 * or opens the Reselect dialog. These steps share the item data: its view selects the table row,
 * the current name and the changed flag, so the view must be settled before they are used.
 */
#include "operation/ui_oper_group_edit.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_util.hpp"
#include "framework/ui_param_util.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/application.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/information.hpp"
#include "host/cam/mill_operation_builder.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_library.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_oper_group_edit_internal.hpp"
#include "operation/ui_oper_setup_journal.hpp"
#include "operation/ui_oper_tool_show.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace group_edit {

namespace {

// Indexed by the UI_OPER_GROUP_VIEW_ values, so the row order must follow them. The tool and
// reference tool rows share class, setup view and move code and differ in their texts alone; code
// that must tell them apart has to test the view itself.
constexpr ViewRow kViewRows[UI_OPER_kGroupViews] = {
    {CAM_CLASS_NCMTHD, CAM_VIEW_METHOD, 1, "Select Method", "Reselect Method",
     "Choose an existing method or create a new one", "Method"},
    {CAM_CLASS_NCGEOM, CAM_VIEW_GEOMETRY, 2, "Select Geometry", "Reselect Geometry",
     "Choose an existing geometry or create a new one", "Geometry"},
    {CAM_CLASS_NCMCT, CAM_VIEW_MACHINE, 3, "Select Tool", "Reselect Tool",
     "Choose an existing tool or create a new one", "##50Tool"},
    {CAM_CLASS_NCMCT, CAM_VIEW_MACHINE, 3, "Select Reference Tool", "Reselect Reference Tool",
     "Choose an existing tool or create a new one", "Reference Tool"},
    {CAM_CLASS_NCTASK, CAM_VIEW_PROGRAM, 0, "", "", "", ""},
};

// The named views have to be the lowest indexes, because current_names is indexed directly by
// view. The program view comes after them and takes its name from the group.
constexpr int kNamedViews = 4;  // views with a current name in the item data

}  // namespace

// An index outside the table answers the program row, so callers can use the reference without a
// check.
const ViewRow& view_row(int view) {
  return view >= 0 && view < UI_OPER_kGroupViews ? kViewRows[view] : kViewRows[UI_OPER_GROUP_VIEW_PROGRAM];
}

// The first four views answer the stored text, which is empty until the name block exists and may
// be cut to its slot. Any other index answers the program group's full name.
std::string current_name(const UI_OPER_ci_group_edit_data_s& data, int view) {
  if (view >= 0 && view < kNamedViews) return data.current_names ? data.current_names[view] : "";
  const PARAM* program = data.current[UI_OPER_GROUP_VIEW_PROGRAM];
  return program ? program->name() : "";
}

// The block for all four names is allocated at the first call and released by
// UI_OPER__free_group_edit. If that allocation fails the name is dropped without a message. The
// program view is ignored, having no slot.
void set_current_name(UI_OPER_ci_group_edit_data_s& data, int view, const std::string& name) {
  if (view < 0 || view >= kNamedViews) return;
  if (!data.current_names) {
    data.current_names = static_cast<char(*)[UI_OPER_kGroupNameSize]>(
        CMEM_private_alloc_persistent(sizeof(char[kNamedViews][UI_OPER_kGroupNameSize]), __FILE__, __LINE__));
    if (!data.current_names) return;
  }
  std::strncpy(data.current_names[view], name.c_str(), UI_OPER_kGroupNameSize - 1);
  // strncpy leaves out the terminator when the name fills the slot, so it is set by hand.
  data.current_names[view][UI_OPER_kGroupNameSize - 1] = '\0';
}

// The setup's null group counts as no group, as does an index out of range. The button label and
// the dialog title choose between Select and Reselect by this answer.
bool has_no_group(const UI_OPER_ci_group_edit_data_s& data, int view) {
  const PARAM* group = view >= 0 && view < UI_OPER_kGroupViews ? data.current[view] : nullptr;
  return !group || CAM_is_null_group(group);
}

// The count has to reach the free call before it is zeroed. Clearing both fields lets the list be
// dropped and loaded again, as each round of the Reselect dialog does.
void free_valid_parents(UI_OPER_ci_group_edit_data_s& data) {
  UI_PARAM_free_names(data.parent_count, data.parent_names);
  data.parent_names = nullptr;
  data.parent_count = 0;
}

// Lists the groups under data.root that may become the object's parent, sorted and cut to the
// list's limit. The caller must set data.root first. The earlier list is released before the new
// one is built.
void load_valid_parents(UI_OPER_ci_group_edit_data_s& data, PARAM* object) {
  free_valid_parents(data);
  // Each name as a list entry holds it (cut to the entry's room, up to a
  // NUL), copied side by side into one block while the walk is at its group:
  // picking and sorting the listed names then compares names a few pages
  // hold, not names in a block each (thousands of groups) or in each group's
  // record, read a second time after the walk.
  std::string text;
  // Positions are kept instead of views because the text may move in memory as it grows; views
  // taken during the walk would dangle. They are made once the text is complete.
  std::vector<std::pair<std::size_t, std::size_t>> places;  // at, length in text
  UI_PARAM_for_each_valid_parent(data.root, object, [&](const PARAM* group) {
    const std::string& name = group->name();
    const std::size_t length = strnlen(name.c_str(), std::min(name.size(), UI_PARAM_kNameSize - 1));
    places.emplace_back(text.size(), length);
    text.append(name, 0, length);
  });
  std::vector<std::string_view> names;
  names.reserve(places.size());
  for (const auto& [at, length] : places) names.push_back(std::string_view(text).substr(at, length));
  // Only the first kMaxListedGroups names in order are listed, and only they
  // are copied into the list. They are kept in a heap of that many while the
  // others pass by it, a few comparisons each whatever the number of
  // groups: picking them out by partitioning (nth_element) compared names
  // in tree order, often sorted one way or the other, some thirty times
  // each, more as the groups grew.
  const std::size_t listed = std::min(names.size(), static_cast<std::size_t>(kMaxListedGroups));
  const auto listed_end = names.begin() + static_cast<std::ptrdiff_t>(listed);
  // Sorts the front part alone. Were the limit 2, the names D, A, C, B would leave A, B in front
  // and the others behind in no set order.
  std::partial_sort(names.begin(), listed_end, names.end());
  data.parent_names = UI_PARAM_alloc_names(static_cast<int>(listed));
  // If the list cannot be allocated the count is 0, so the copy loop and later users of the list
  // see it as empty.
  data.parent_count = data.parent_names ? static_cast<int>(listed) : 0;
  for (int i = 0; i < data.parent_count; ++i)
    UI_PARAM_copy_name(data.parent_names[i], names[static_cast<std::size_t>(i)]);
  // Compares against the names found, so exactly as many groups as the limit gives no warning and
  // one more does.
  if (names.size() > listed) UI_ONT__warn_group_list_truncated();
}

// Answers -1 when the name is not listed, which also happens when its group sorts behind the
// list's limit or the entry holds a shortened name.
int listed_index(const UI_OPER_ci_group_edit_data_s& data, const std::string& name) {
  for (int i = 0; i < data.parent_count; ++i)
    if (name == data.parent_names[i]) return i;
  return -1;
}

// find_group compares names exactly, so change_parent converts the wanted name with this first.
// The cast to unsigned char is needed because toupper is undefined for negative char values.
std::string upper(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Searches depth first, the root included, and answers the first match, so with equal names the
// earlier one in member order wins. Operations among the members are skipped: they are neither
// matched nor entered.
PARAM* find_group(PARAM* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  // A group's members lie anywhere in the setup: each member's class and name
  // (its first line) and its members (its node) are asked for ahead of the walk.
  const std::vector<PARAM*>& members = CAM_ask_members(root);
  for (std::size_t i = 0; i < members.size(); ++i) {
    SETUP_ask_ahead(members.data(), members.size(), i, SETUP_READS_FIRST_LINE | SETUP_READS_NODE);
    PARAM* member = members[i];
    if (!NCGRP_is_group(member)) continue;
    if (PARAM* found = find_group(member, name)) return found;
  }
  return nullptr;
}

// Pastes the one object inside the group through the journal call that fits the running
// application. Without a setup or a group nothing moves and the caller is not told.
void move_under(PARAM* object, PARAM* group, int move_code) {
  SETUP* setup = CAM_ask_setup_of_object(object);
  if (!setup || !group) return;
  const tag_t tags[] = {object->GetTag()};
  if (ZQS::Cam::InspectionApplication::IsInspectionApplication())
    UI_SETUP_journal_inspection_setup_paste(setup->tag(), move_code, 1, tags, group->GetTag(), CAM_PLACE_INSIDE);
  else
    UI_SETUP_journal_zid_artup_paste(setup->tag(), move_code, 1, tags, group->GetTag(), CAM_PLACE_INSIDE);
}

// Choosing the null group clears the reference tool. With a builder the change goes through the
// journalled interface, which takes tags, 0 meaning no tool; without one it is set on the
// operation directly.
void set_reference_tool(PARAM* operation, ZQS::CamBuilder::MillOperationBuilder* builder, PARAM* tool) {
  if (CAM_is_null_group(tool)) tool = nullptr;
  if (builder) {
    auto* journalled = dynamic_cast<ZQS::JAM::MillOperationBuilder*>(
        ZQS::JAM::ClassInitializer::GetJournalledInterface("CAM.MillOperationBuilder"));
    if (!journalled) ERROR_internal(__FILE__, __LINE__, "the interface \"CAM.MillOperationBuilder\" is not offered");
    journalled->SetReferenceTool(builder->GetTag(), tool ? tool->GetTag() : 0);
    return;
  }
  OPR_set_reference_tool(operation, tool);
}

}  // namespace group_edit

using namespace group_edit;

namespace {

constexpr const char* kGroupEditingTitle = "Group Editing";
constexpr const char* kSpecifyParameters = "Specify parameters";
constexpr const char* kAffectKey = "Manufacturing_EditGroupObject_AffectMembers";
constexpr const char* kAffectText =
    "If you made changes, they will affect other operations that are in this group."
    "                              \nCancel the operation to undo the changes.";
constexpr const char* kNoLibraryTools =
    "The system could not find any tools in the library.\nChoose an existing tool or create a new one.";
// Indexed by view for the radio choices. The build offers three at most, so a further choice would
// need its prefix here.
constexpr const char* kViewPrefixes[] = {"Method : ", "Geometry : ", "Tool : "};
constexpr int kSolidToolPart = 2103;
constexpr int kTrackingPoints = 1060;
constexpr int kShowYourself = 2;
constexpr int kRegenerate = 2;
constexpr int kTurningToolTypes[] = {3, 4, 5, 9};

UI_OPER_ci_group_edit_data_s* data_of(UI_CSTD_custom_item_s* item) {
  return static_cast<UI_OPER_ci_group_edit_data_s*>(item ? item->data : nullptr);
}

void copy_name(char (&buffer)[UI_OPER_kGroupNameSize], const std::string& text) {
  std::strncpy(buffer, text.c_str(), UI_OPER_kGroupNameSize - 1);
  buffer[UI_OPER_kGroupNameSize - 1] = '\0';
}

// The group an operation has in a view index (its reference tool in view 3).
PARAM* group_of(PARAM* operation, int view) {
  // The reference tool is an attribute of the operation and not a parent in a setup view, so it
  // has to be asked for before the setup lookup.
  if (view == UI_OPER_GROUP_VIEW_REFERENCE_TOOL) return OPR_ask_reference_tool(operation);
  SETUP* setup = CAM_ask_setup_of_object(operation);
  return setup ? setup->parent(operation, view_row(view).setup_view) : nullptr;
}

const char* select_label(const UI_OPER_ci_group_edit_data_s& data, int view) {
  return has_no_group(data, view) ? "Select" : "Reselect";
}

// ---- the view choice and its buttons ---------------------------------------------

enum Button : int { kEditButton = 0, kSelectButton = 1, kDisplayButton = 2 };

// The second button follows the view (Select or Reselect) and Display is
// offered for geometry and tools only.
void update_buttons(MT_dialog_s* dialog, int buttons_index, const UI_OPER_ci_group_edit_data_s& data) {
  // The positions match the Button values and the labels in the build. buttons_pressed stores the
  // position as the action, so the order must also agree with the UI_OPER_GROUP_ACTION_ values.
  const char* labels[] = {"Edit", select_label(data, data.view), "Display"};
  MT_change_option_menu_options(dialog, buttons_index, 3, labels);
  MT_set_option_sensitivity(dialog, buttons_index, kDisplayButton, data.view != UI_OPER_GROUP_VIEW_METHOD);
}

int view_changed(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* item = static_cast<UI_CSTD_custom_item_s*>(client_data);
  UI_OPER_ci_group_edit_data_s* data = data_of(item);
  if (!cb || !data || !call) return 0;
  data->view = call->int_value;
  // Keeps later builds from putting the view back to the default.
  data->user_chose_view = 1;
  // The button row is the entry right after the radio, as the build lays them out.
  update_buttons(cb->dialog, cb->index + 1, *data);
  return 1;
}

// Shows a tool: a turning tool in a turning operation hides its tracking
// points; a tool with a solid part is shown through a temporary tool dialog
// object (kept while it shows the tool), any other through the core.
void display_tool(UI_OPER_ci_group_edit_data_s& data, PARAM* operation, PARAM* tool) {
  const int type = CUTTER_ask_type(tool);
  if (CAM_is_of_class(operation, CAM_CLASS_TOPR) &&
      std::find(std::begin(kTurningToolTypes), std::end(kTurningToolTypes), type) != std::end(kTurningToolTypes)) {
    // When no tracking point is current but the tool defines some, the first of them is made
    // current before the display is switched off.
    if (!CUTTER_ask_current_tracking_point(tool) && tool->ask_state(kTrackingPoints) != ZQS::PARAM_STATE_NOT_DEFINED) {
      const std::vector<ZQS::Tag> points = tool->ask_tag_list(kTrackingPoints);
      if (!points.empty()) CUTTER_set_current_tracking_point(tool, points.front());
    }
    CUTTER_set_tracking_point_display(tool, 0);
  }
  if (data.tool_dialog) {
    // The pointer is cleared before the call, so the data does not refer to the previous tool
    // dialog during or after it. This runs for tools without a solid part too, so the earlier
    // temporary tool does not stay behind.
    UI_CSTD_s* previous = std::exchange(data.tool_dialog, nullptr);
    data.tool_shown = 0;
    UI_CSTD_entry<2>(previous)(previous);
  }
  if (tool->has_attribute(kSolidToolPart)) {
    // A null answer falls through to the ordinary display below.
    if (UI_CSTD_s* shown = UI_OPER__show_tool_temporarily(tool, operation)) {
      data.tool_dialog = shown;
      data.tool_shown = 1;
      return;
    }
  }
  CUTTER_display(tool, kShowYourself);
}

void display_group(UI_CSTD_s* head, UI_OPER_ci_group_edit_data_s& data) {
  UI_OPER_s* dialog = UI_OPER_of(head);
  PARAM* group = data.current[data.view];
  if (!group) return;
  // Decided by the object and not by the view, so a tool takes the tool path whichever view it was
  // found in.
  if (CUTTER_is_tool(group)) {
    display_tool(data, dialog->operation, group);
    return;
  }
  dialog->refresh_pending = 1;
  OPR_display_request(group, kShowYourself);
}

int buttons_pressed(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* head = static_cast<UI_CSTD_s*>(client_data);
  UI_OPER_ci_group_edit_data_s* data =
      head ? static_cast<UI_OPER_ci_group_edit_data_s*>(UI_CSTD_entry<59>(head)(head, UI_OPER_ITEM_GROUP_EDITING))
           : nullptr;
  if (!cb || !data || !call) return 0;
  data->action = call->int_value;
  if (data->action == UI_OPER_GROUP_ACTION_DISPLAY) {
    display_group(head, *data);
    return 1;
  }
  // Edit and Select leave the loop with the row's index so that the activate step can open further
  // dialogs. Display has returned above and keeps the dialog open.
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

// Set up of the shown dialog: the button row as the chosen view wants it.
int buttons_set_up(DLG_cb_data_s* cb, void* client_data, MT_call_data_s*) {
  auto* head = static_cast<UI_CSTD_s*>(client_data);
  UI_CSTD_custom_item_s* item = head ? UI_CSTD_entry<49>(head)(head, UI_OPER_ITEM_GROUP_EDITING) : nullptr;
  UI_OPER_ci_group_edit_data_s* data = data_of(item);
  // A negative first index means the item has no entry in the shown dialog, so there is no row to
  // update.
  if (!cb || !cb->dialog || !data || item->first_index < 0) return 1;
  // The build sets the labels but not the sensitivity, so this is where Display is first greyed
  // for the method view.
  update_buttons(cb->dialog, item->first_index + 1, *data);
  return 1;
}

// Reads the operation's groups into the data (build step 1).
void read_groups(PARAM* operation, UI_OPER_ci_group_edit_data_s& data) {
  data.parent_name[0] = '\0';
  data.tool = OPR_ask_tool(operation);
  // The reference tool is left out of the list, so its slots are not refreshed here.
  for (int view :
       {UI_OPER_GROUP_VIEW_METHOD, UI_OPER_GROUP_VIEW_GEOMETRY, UI_OPER_GROUP_VIEW_TOOL, UI_OPER_GROUP_VIEW_PROGRAM}) {
    PARAM* group = group_of(operation, view);
    // Edit opens what groups holds; Display and the Reselect dialog use current, which a change of
    // parent replaces.
    data.groups[view] = group;
    data.current[view] = group;
    if (view != UI_OPER_GROUP_VIEW_PROGRAM) set_current_name(data, view, group ? group->name() : "");
  }
}

// ---- editing a group -------------------------------------------------------------

// The operations whose reference tool is the group.
int reference_count(const PARAM* group) {
  // An operation that uses a tool as its reference is not a member of that tool, so member lists
  // miss it and the whole program tree is searched. The root of the group's own setup takes
  // precedence over the general one.
  PARAM* root = CAM_ask_tree_root(CAM_VIEW_PROGRAM);
  SETUP* setup = CAM_ask_setup_of_object(group);
  if (setup) root = setup->program_root();
  if (!root) return 0;
  int count = 0;
  for (const PARAM* operation : SETUP_collect_operations(root))
    if (OPR_ask_reference_tool(operation) == group) ++count;
  return count;
}

// An undo mark for the scope of an edit: undone on Cancel, deleted at the end.
class EditMark {
 public:
  // With set false no mark is made, and both undo and the destructor then do nothing. A caller
  // that already runs under its own mark can pass false.
  EditMark(bool set, const char* set_failure) {
    if (!set) return;
    mark_ = UNDO_ZQ_set_mark(UNDO_VISIBLE, kGroupEditingTitle);
    if (mark_ == UNDO_kNoMark) ERROR_internal(__FILE__, __LINE__, set_failure);
  }
  // Runs on any way out of the scope, after an undo as well, so the mark does not outlive the
  // edit.
  ~EditMark() {
    if (mark_ != UNDO_kNoMark) UNDO_ZQ_delete_mark(mark_, nullptr);
  }
  // A copy would delete the same mark a second time.
  EditMark(const EditMark&) = delete;
  EditMark& operator=(const EditMark&) = delete;
  void undo(const char* failure) {
    if (mark_ == UNDO_kNoMark) return;
    if (!UNDO_ZQ_undo_to_mark(mark_, nullptr)) ERROR_internal(__FILE__, __LINE__, failure);
  }

 private:
  UNDO_mark_t mark_ = UNDO_kNoMark;
};

// ---- library tools ------------------------------------------------------------------

// The tool of the machine-tool tree taken from that library entry: depth
// first through the groups, one walk.
PARAM* tool_of_libref(PARAM* group, const std::string& libref) {
  if (!group) return nullptr;
  // Tested before the members, so a matching tool is answered without walking what lies below it.
  if (CUTTER_is_tool(group) && CUTTER_ask_library_reference(group) == libref) return group;
  for (PARAM* member : CAM_ask_members(group)) {
    if (!NCGRP_is_group(member)) continue;
    if (PARAM* found = tool_of_libref(member, libref)) return found;
  }
  return nullptr;
}

}  // namespace

// ---- the item ----------------------------------------------------------------------

void* UI_OPER__cre_group_edit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  // The data lives in the dialog's pool, but the names and the parent list it points to do not;
  // UI_OPER__free_group_edit releases those. Offering the tool by default also makes Tool the
  // first view shown.
  auto* data = HOST_POOL_NEW(UI_OPER_ci_group_edit_data_s, dialog->pool, UI_OPER_ci_group_edit_data_s{});
  if (data) data->offer_tool = 1;
  return data;
}

int UI_OPER__bld_group_edit(UI_CSTD_s* head, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_OPER_ci_group_edit_data_s* data = data_of(item);
  PARAM* operation = UI_OPER_of(head)->operation;
  if (!data || !operation) return index;
  read_groups(operation, *data);
  // The groups are read afresh at each build, but the view falls back to its default only until
  // the user has chosen one.
  if (!data->user_chose_view) data->view = data->offer_tool ? UI_OPER_GROUP_VIEW_TOOL : UI_OPER_GROUP_VIEW_GEOMETRY;

  const int choices = data->offer_tool ? 3 : 2;
  MT_item_s& choice = entries[index];
  MT_initialize_item(&choice, MT_KIND_RADIO, "");
  for (int view = 0; view < choices; ++view) {
    // A method group named ROUGH gives the label "Method : ROUGH"; a longer text is cut to the
    // label's room.
    std::snprintf(data->labels[view], UI_OPER_kGroupLabelSize, "%s%s", platform::translate(kViewPrefixes[view]).c_str(),
                  current_name(*data, view).c_str());
    choice.options.emplace_back(data->labels[view]);
  }
  // The radio writes straight into the view, which therefore indexes the prefixes, names and
  // groups without conversion.
  choice.int_value = &data->view;
  MT_add_callback(&choice, MT_REASON_VALUE_CHANGED, view_changed, item);

  MT_item_s& buttons = entries[index + 1];
  MT_initialize_item(&buttons, MT_KIND_BUTTON_BOX, "");
  buttons.options = {"Edit", select_label(*data, data->view), "Display"};
  MT_add_callback(&buttons, MT_REASON_ACTIVATED, buttons_pressed, head);
  UI_CSTD_entry<66>(head)(head, ZQUI_CB_REASON_SETUP, buttons_set_up, head);
  // The radio and the button row take two adjacent entries. The callbacks find the row at the
  // radio's index plus one, so nothing may be put between them.
  return index + 2;
}

// Answers kOk even when the nested dialog was cancelled, so that cancel does not become the answer
// of the operation dialog.
int UI_OPER__act_group_edit(void* dialog, UI_CSTD_custom_item_s* item, int) {
  auto* head = static_cast<UI_CSTD_s*>(dialog);
  UI_OPER_ci_group_edit_data_s* data = data_of(item);
  if (!head || !data) return kOk;
  UI_OPER_s* oper = UI_OPER_of(head);
  switch (data->action) {
    case UI_OPER_GROUP_ACTION_EDIT:
      if (data->view >= 0 && data->view < UI_OPER_kGroupViews)
        UI_OPER_edit_from_group_edit(data->groups[data->view], true);
      break;
    case UI_OPER_GROUP_ACTION_SELECT:
      // The library is tried only in the tool view and when the operation has a search. A true
      // answer means the request was dealt with, a cancelled choice included; false leads on to
      // the Reselect dialog.
      if (data->view == UI_OPER_GROUP_VIEW_TOOL && OPR_ask_tool_library_search(oper->operation) &&
          UI_OPER_library_tool(oper->operation, data))
        break;
      UI_OPER_group_edit_reselect_dialog(oper, data);
      break;
    default:
      break;
  }
  return kOk;
}

// ---- editing a group's parameters --------------------------------------------------

int UI_OPER_edit_from_group_edit(PARAM* group, bool set_mark) {
  if (!group) return kCancel;
  if (CAM_is_system_object(group)) {
    mtInformationDialog(platform::translate(kGroupEditingTitle), {platform::translate("System objects can not be edited.")});
    return kCancel;
  }
  // Declared before the dialog object, which is created in this pool and must stay usable until
  // the function returns.
  platform::PoolGuard pool("group editing pool");
  // The operation being edited is normally one member, so a single member without references
  // raises no warning. Two members do, and so does one member plus one operation using the group
  // as reference tool.
  const bool shared = CAM_ask_members(group).size() > 1 || reference_count(group) > 0;
  UI_PARAM_s* dialog = UI_CAM_create_ui_obj(group, pool.get());
  if (!dialog) return kCancel;

  std::string title = PARAM_ask_dialog_title(group).substr(0, UI_OPER_kGroupNameSize - 1);
  const std::string name = group->name();
  mtStatusAreaImmediate(platform::translate_fill("Current: %s", {name}));
  if (title.empty()) title = name;

  // Set before the dialog opens, so that changes made while it runs lie behind the mark and can be
  // taken back.
  EditMark mark(set_mark, "Mark could not be set in operation editing");
  int answer = platform::callback_boundary(__FILE__, __LINE__, [&] {
    return UI_CAM_answer_of_toolkit(UI_CSTD_entry<51>(&dialog->head)(&dialog->head, title.c_str(),
                                                      platform::translate(kSpecifyParameters).c_str(), nullptr));
  });
  // Asked after an accepted edit, and its answer replaces the dialog's: Cancel here undoes the
  // edit just as Cancel in the dialog does.
  if (answer == kOk && shared) {
    const MT_BUTTONS_t buttons = MT_buttons({0, 2});
    const int said =
        MT_user_controlled_message(kAffectKey, MT_MESSAGE_WARNING, platform::translate(kGroupEditingTitle).c_str(),
                                   platform::translate(kAffectText).c_str(), &buttons);
    // A message the user switched off lets the change stand.
    answer = said == MT_USER_MESSAGE_NOT_SHOWN ? kOk : said;
  }
  // Has to happen while the mark still exists; its destructor deletes it on return.
  if (answer == kCancel) mark.undo("Could not undo in operation editing");
  UI_CAM_remove_mcs_display();
  return answer;
}

// ---- the Reselect dialog -------------------------------------------------------------

namespace {

constexpr int kReselectMenu = 0;
constexpr int kReselectInformation = 1;
constexpr int kReselectNew = 2;

int parent_chosen(DLG_cb_data_s*, void* client_data, MT_call_data_s* call) {
  auto* data = static_cast<UI_OPER_ci_group_edit_data_s*>(client_data);
  if (!data || !call) return 0;
  // A position outside the list leaves the earlier choice as it was.
  if (call->int_value < 0 || call->int_value >= data->parent_count) return 1;
  data->parent_index = call->int_value;
  // Filling the name is what marks a choice: it is empty until the user picks an entry, and then
  // the current group is meant.
  copy_name(data->name, data->parent_names[call->int_value]);
  return 1;
}

int list_information(DLG_cb_data_s*, void* client_data, MT_call_data_s*) {
  auto* data = static_cast<UI_OPER_ci_group_edit_data_s*>(client_data);
  if (!data) return 0;
  PARAM* group = data->name[0] ? find_group(data->root, data->name) : data->current[data->view];
  // The device has to be alive while the listing is written and closes with the scope.
  platform::ListingDevice device;
  PARAM_list_information(group);
  return 1;
}

// Releases the parent list on each way out of the Reselect dialog, exceptions included.
struct ParentListOwner {
  UI_OPER_ci_group_edit_data_s& data;
  ~ParentListOwner() { free_valid_parents(data); }
};

}  // namespace

int UI_OPER_group_edit_reselect_dialog(UI_OPER_s* dialog, UI_OPER_ci_group_edit_data_s* data) {
  if (!dialog || !data) return kCancel;
  PARAM* operation = dialog->operation;
  ParentListOwner owner{*data};
  int answer = kCancel;
  // Runs once unless the user comes back from the New dialog. Then the title, root, list and items
  // are built again from the current state of the data.
  while (true) {
    const ViewRow& row = view_row(data->view);
    const std::string title = platform::translate(has_no_group(*data, data->view) ? row.select_title : row.reselect_title);
    mtClearStatusArea();
    // Must precede the loading of the parents, which walks from this root.
    data->root = UI_PARAM_ask_class_root(row.group_class);
    data->parents_of = operation;
    load_valid_parents(*data, operation);
    const int current = listed_index(*data, current_name(*data, data->view));
    // A current group missing from the list leaves the menu on its first entry.
    data->parent_index = current >= 0 ? current : 0;
    data->name[0] = '\0';
    data->dialog_mode = 1;
    data->location_index = kReselectMenu;

    MT_item_s items[3];
    MT_initialize_item(&items[kReselectMenu], MT_KIND_OPTION_MENU, row.option_label);
    items[kReselectMenu].options.assign(data->parent_names, data->parent_names + data->parent_count);
    items[kReselectMenu].int_value = &data->parent_index;
    MT_add_callback(&items[kReselectMenu], MT_REASON_VALUE_CHANGED, parent_chosen, data);
    MT_initialize_item(&items[kReselectInformation], MT_KIND_BUTTON, "Information");
    MT_add_callback(&items[kReselectInformation], MT_REASON_ACTIVATED, list_information, data);
    MT_initialize_item(&items[kReselectNew], MT_KIND_BUTTON, "##51New");
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    attrs.flags = MT_DLG_FLAG_STANDARD;
    answer = mtDialogExtended(platform::translate(row.cue).c_str(), title.c_str(), 3, items, &attrs);
    if (answer == MT_ANSWER_OK) {
      UI_OPER_group_edit_change_parent(operation, data);
      break;
    }
    // The answer can also be the index of the pressed item, here the New button at 2. The New
    // dialog already answers in the framework's own terms, so its answer skips the conversion
    // below.
    if (answer == kReselectNew) {
      answer = UI_OPER_group_edit_new_dialog(dialog, data, true);
      if (answer == kBack) continue;
      break;
    }
    answer = UI_CAM_answer_of_toolkit(answer);
    break;
  }
  return answer;
}

// ---- changing the parent -------------------------------------------------------------

int UI_OPER_group_edit_change_parent(PARAM* object, UI_OPER_ci_group_edit_data_s* data) {
  return UI_OPER_group_edit_change_parent(object, nullptr, data);
}

int UI_OPER_group_edit_change_parent(PARAM* object, ZQS::CamBuilder::MillOperationBuilder* builder,
                                     UI_OPER_ci_group_edit_data_s* data) {
  if (!object || !data) return 0;
  const int view = data->view;
  const ViewRow& row = view_row(view);
  PARAM* root = UI_PARAM_ask_class_root(row.group_class);
  // With nothing picked, the view's current name stands in, so accepting the dialog unchanged
  // resolves to the present group.
  if (!data->name[0]) copy_name(data->name, current_name(*data, view));
  // A name the search does not find changes nothing: neither the view's
  // current name nor its changed flag.
  PARAM* found = find_group(root, upper(data->name));
  if (!found) return 0;
  set_current_name(*data, view, data->name);
  // The changed flag and the current group need an index within the views; anything else is booked
  // on the program view, matching the row that view_row answers.
  const int index = view >= 0 && view < UI_OPER_kGroupViews ? view : UI_OPER_GROUP_VIEW_PROGRAM;
  UI_OPER_group_changed_flag(*data, index) = 1;
  if (view == UI_OPER_GROUP_VIEW_REFERENCE_TOOL) {
    // Read before the change, because afterwards the former tool can no longer be asked for.
    PARAM* before = OPR_ask_reference_tool(object);
    set_reference_tool(object, builder, found);
    PARAM* after = CAM_is_null_group(found) ? nullptr : found;
    // The path is marked for regeneration only when the tool really differs; choosing the same
    // tool again, or none when there was none, leaves its status alone.
    if (after != before) {
      OPR_update_path_status(object, kRegenerate);
      UI_ZID_arssion_refresh_crt_ont();
    }
  } else {
    move_under(object, found, row.move_code);
  }
  data->current[index] = found;
  data->found = found;
  if (MILL_ORIENT_is_mcs(found)) OPR_display_request(found, kShowYourself);
  return 0;
}

// ---- the library tool ------------------------------------------------------------------

bool UI_OPER_library_tool(OPR* operation, UI_OPER_ci_group_edit_data_s* data) {
  // False means that there was nothing to choose from, and the caller then opens the Reselect
  // dialog. Leaving the search dialog without a choice answers true, so no second dialog follows.
  if (!operation || !data) return false;
  PARAM* root = UI_PARAM_ask_class_root(CAM_CLASS_NCMCT);
  TLIB_connection_s* connection = ZID_arssion_ask_tool_library();
  const std::unique_ptr<TLIB_query_s> query = TLIB_make_query(connection, operation->ask_string(TLIB_kQueryAttribute));
  const std::unique_ptr<TLIB_search_context_s> context = OPR_ask_tool_library_search(operation);
  const std::unique_ptr<TLIB_search_results_s> results = OPR_ask_tool_library_results(context.get(), query.get());
  if (!results || results->librefs.empty()) {
    mtInformationDialog(platform::translate("Retrieve Tool"), {platform::translate(kNoLibraryTools)});
    return false;
  }
  std::vector<int> chosen;
  const int answer = UI_LIB_search_res_dialog(results->result, platform::translate("Select tool").c_str(), 1, &chosen);
  if (answer != MT_ANSWER_OK || chosen.empty()) return true;
  const int row = chosen.back();
  // The chosen row indexes the library references, so it is checked against their number before
  // use.
  if (row < 0 || row >= static_cast<int>(results->librefs.size())) return true;
  const std::string& libref = results->librefs[static_cast<std::size_t>(row)];
  // A tool already taken from this library entry is used again, so choosing the entry twice does
  // not bring in a second copy.
  PARAM* tool = tool_of_libref(root, libref);
  if (!tool) {
    tool = NCMCT_retrieve_tool(root, libref);
    NCMCT_mount_tool_to_generic(tool, 0.0);
  }
  const int view = data->view;
  const std::string name = tool && !tool->name().empty() ? tool->name() : current_name(*data, view);
  set_current_name(*data, view, name);
  copy_name(data->name, name);
  UI_OPER_group_changed_flag(*data, view) = 1;
  PARAM* group = find_group(root, name);
  if (!group) return true;
  // In the reference-tool view the caller makes the tool the reference tool;
  // moving the operation under it would replace the operation's own tool.
  if (view != UI_OPER_GROUP_VIEW_REFERENCE_TOOL) move_under(operation, group, view_row(view).move_code);
  data->current[view] = group;
  return true;
}

// ---- the end of the dialog -----------------------------------------------------------

bool UI_OPER_group_edit_changed(UI_OPER_s* dialog) {
  // Also false when the dialog does not list the group item, since there is then no data to carry
  // the flags.
  if (!dialog) return false;
  UI_CSTD_s* head = &dialog->param.head;
  UI_CSTD_custom_item_s* item = UI_CSTD_entry<49>(head)(head, UI_OPER_ITEM_GROUP_EDITING);
  const UI_OPER_ci_group_edit_data_s* data = data_of(item);
  if (!data) return false;
  return data->method_changed || data->geometry_changed || data->tool_changed || data->program_changed;
}

void UI_OPER_group_edit_refresh_trees() {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  const UI_CAM_navigator_services_s* navigator = UI_CAM_ask_navigator_services();
  if (!ont || !navigator) return;
  for (int view : {CAM_VIEW_PROGRAM, CAM_VIEW_MACHINE, CAM_VIEW_GEOMETRY, CAM_VIEW_METHOD}) {
    // The refresh call names no view of its own, so each view has to be set just before it.
    navigator->set_view(ont, view);
    navigator->refresh_tree(ont, nullptr);
  }
}

// Releases what the data points to and not the data itself, which belongs to the dialog's pool.
// The cleared pointer makes later name queries answer empty text.
void UI_OPER__free_group_edit(UI_OPER_ci_group_edit_data_s* data) {
  if (!data) return;
  SM_free(data->current_names);
  data->current_names = nullptr;
  free_valid_parents(*data);
}

// ---- the one-item dialogs --------------------------------------------------------------

int UI_OPER_run_group_edit_dialog(UI_PARAM_s* dialog, const char* cue, const char* title) {
  if (!dialog) return kCancel;
  // A local array, so it is valid just for the duration of the call below.
  CAM_item_id_s items[1];
  UI_CSTD_set_item_id(&items[0], UI_OPER_ITEM_GROUP_EDITING, " ");
  return UI_CAM_answer_of_toolkit(UI_CSTD_entry<50>(&dialog->head)(&dialog->head, items, 1, nullptr, title, cue, nullptr));
}

int UI_OPER_tool_group_edit_item_dialog() {
  // The shared block holds a tag, not a pointer. A tag whose object is not a parameter object
  // gives null here and ends as Cancel.
  PARAM* object = dynamic_cast<PARAM*>(OM_ask_object_of_tag(edblkp().object));
  if (!object) return kCancel;
  platform::PoolGuard pool("tool group editing pool");
  UI_PARAM_s* dialog = UI_CAM_create_ui_obj(object, pool.get());
  if (!dialog) return kCancel;
  // Held in a variable because the cue and the title are passed as pointers into it and must last
  // through the dialog.
  const std::string text = platform::translate("Select Tool");
  return UI_OPER_run_group_edit_dialog(dialog, text.c_str(), text.c_str());
}
