// The New group dialog of the group editing items (declared with them).
#include "operation/ui_oper_group_edit.hpp"

#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_util.hpp"
#include "framework/ui_param_util.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/application.hpp"
#include "host/cam/collections.hpp"
#include "host/cam/features.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/templates.hpp"
#include "host/cam/tool_library.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_oper_group_edit_internal.hpp"
#include "operation/ui_oper_setup_journal.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "tools/ui_ncmct_retrieve.hpp"

using namespace group_edit;

namespace {

// Kept untranslated here; each use passes it through platform::translate.
constexpr const char* kGroupEditTitle = "Group Edit";
constexpr const char* kSpecifyParameters = "Specify parameters";

// The texts that differ between the views. Title and cue are translated when the dialog is shown,
// while the two labels go to the toolkit items as they stand.
struct NewRow {
  const char* title;
  const char* cue;
  const char* subtype_label;
  const char* location_label;
};
// Indexed by the view number, so the order of the rows must follow the view constants and a new
// view needs its row at the matching place.
constexpr NewRow kNewRows[UI_OPER_kGroupViews] = {
    {"New Method", "Choose type, subtype, group and specify method name", "Method Subtype", "Method"},
    {"New Geometry", "Choose type, subtype, group and specify geometry name", "Geometry Subtype", "Geometry"},
    {"New Tool", "Choose type, subtype, group and specify tool name", "Tool Subtype", "##51Tool"},
    {"New Reference Tool", "Choose type, subtype, group and specify tool name", "Tool Subtype", "##51Tool"},
    {"New Program", "Choose type, subtype, group and specify program name", "Program Subtype", "Program"},
};

// The five collapsible groups keep, for the session, where they were last
// built and whether the user left them expanded.
enum Group : int { kTypeGroup = 0, kLibraryGroup, kSubtypeGroup, kLocationGroup, kNameGroup, kGroupCount };
// An index of -1 means the group has not been built yet. The toolkit items keep pointers into
// expanded, so the arrays must stay at one address while a dialog is up.
struct GroupStates {
  int index[kGroupCount] = {-1, -1, -1, -1, -1};
  int expanded[kGroupCount] = {1, 1, 1, 1, 1};
};
// The state belongs to the host context and not to one call, which is how a group folded in one
// showing is still folded in the next.
GroupStates& group_states() { return host::context().slot<GroupStates>(); }

// The client data is the address of one element of GroupStates::expanded, chosen by begin_group,
// so one callback serves all five groups. Any nonzero toolkit value is stored as 1.
int group_toggled(DLG_cb_data_s*, void* client_data, MT_call_data_s* call) {
  auto* expanded = static_cast<int*>(client_data);
  if (expanded && call) *expanded = call->int_value ? 1 : 0;
  return 1;
}

// What one showing of the dialog holds besides the item data.
struct Showing {
  UI_OPER_ci_group_edit_data_s* data = nullptr;
  PARAM* operation = nullptr;
  ZQS::Cam::OptionSet* options = nullptr;
  // Points into the data's template name list and is valid only until that list is freed at the
  // start of the next pass.
  const char* template_name = "";
  // The three item positions stay at -1 while their items are not built, which is the case when
  // the template offers no subtypes.
  int subtype_menu = -1;
  int location_menu = -1;
  int name_field = -1;
  // The Name item is bound to this string's address, so the Showing must outlive the dialog run.
  std::string name;
};

// Looks up the template object behind one entry of the offered subtype list. Without an option
// set, or with an index outside 0 to subtype_count - 1, the result is null, so callers need not
// check the index first.
PARAM* template_object(const Showing& s, int subtype) {
  if (!s.options || subtype < 0 || subtype >= s.data->subtype_count) return nullptr;
  return OPT_ask_template_object(
      s.options->AskTemplateObject(s.template_name, s.data->subtype_names[subtype], s.data->group_class));
}

// The zeroed buffer makes the result an empty string when there is no subtype to ask about.
std::string default_name(int class_id, const char* subtype) {
  char name[CAM_kDefaultNameSize] = {};
  if (subtype) CAM_ask_default_name(class_id, subtype, name);
  return name;
}

// Whether a subtype's template object may serve the edited object: a tool
// for an operation that must keep its tool's kind only when it is of that
// type and subtype; any template object when it can be the object's parent.
bool offered(const PARAM* object, PARAM* edited) {
  // A subtype whose template object cannot be found is left out, which also empties the list when
  // there is no option set.
  if (!object) return false;
  if (CUTTER_is_tool(object) && OPR_is_operation(edited)) {
    const PARAM* tool = OPR_ask_tool(edited);
    // The match is demanded only when the operation already has a tool. If that tool has type 2
    // and subtype 1, for instance, a template tool of type 2 and subtype 3 is refused because one
    // differing value is enough.
    if (tool && OPR_ask_new_tool_must_match(edited) &&
        (object->tool_type != tool->tool_type || object->tool_subtype != tool->tool_subtype))
      return false;
  }
  return OPT_template_accepts(object, edited);
}

// The offered subtypes of the chosen template into the data.
void load_subtypes(Showing& s) {
  // Replaces the data's subtype list: the old names are freed and the fields cleared, the
  // template's subtypes are filtered through offered, and the survivors are copied into a new
  // array. Clearing pointer and count together keeps CallLists from freeing the old names again if
  // something throws in between.
  UI_OPER_ci_group_edit_data_s& data = *s.data;
  UI_PARAM_free_names(data.subtype_count, data.subtype_names);
  data.subtype_names = nullptr;
  data.subtype_count = 0;
  UI_PARAM_name_array all;
  UI_PARAM_get_subtype_names(data.group_class, data.template_index, all.count_out(), all.names_out());
  // The survivors are gathered first because the array can be allocated only once their number is
  // known.
  std::vector<std::string> kept;
  for (int i = 0; i < all.count(); ++i) {
    const PARAM* object =
        s.options ? OPT_ask_template_object(s.options->AskTemplateObject(s.template_name, all[i], data.group_class))
                  : nullptr;
    // From here on a subtype index counts the kept names. If the template has A, B and C and B is
    // refused, index 1 stands for C.
    if (offered(object, s.operation)) kept.emplace_back(all[i]);
  }
  data.subtype_names = UI_PARAM_alloc_names(static_cast<int>(kept.size()));
  data.subtype_count = static_cast<int>(kept.size());
  for (int i = 0; i < data.subtype_count; ++i)
    UI_PARAM_copy_name(data.subtype_names[i], kept[static_cast<std::size_t>(i)]);
}

// Puts the default name of the selected subtype into the Name field, replacing the text there. The
// guard covers showings without subtypes, where there is neither a field nor a name at
// subtype_index.
void fill_default_name(MT_dialog_s* dialog, const Showing& s) {
  if (s.name_field < 0 || s.data->subtype_count == 0) return;
  mtSetItemText(dialog, s.name_field,
                default_name(s.data->group_class, s.data->subtype_names[s.data->subtype_index]).c_str());
}

// Choosing another template changes the subtypes, the palette and the parents, so the dialog is
// not patched in place: the callback stores the choice, asks for a repeat and ends the event loop,
// and the next pass builds the items anew.
int template_changed(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* s = static_cast<Showing*>(client_data);
  if (!cb || !s || !call) return 0;
  s->data->template_index = call->int_value;
  // Must be set before the loop ends, because the code after mtDialogExtended looks at this flag
  // first and then ignores the dialog's answer.
  s->data->repeat = 1;
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

// Unlike a template change, a new subtype is handled in the open dialog. The order matters: the
// index is stored first, the parents are loaded from that subtype's template object, and then the
// Location menu receives the new list and the Name field the new default.
int subtype_changed(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* s = static_cast<Showing*>(client_data);
  if (!cb || !s || !call) return 0;
  UI_OPER_ci_group_edit_data_s& data = *s->data;
  // An index outside the offered list is ignored and the previous selection stays.
  if (call->int_value < 0 || call->int_value >= data.subtype_count) return 1;
  data.subtype_index = call->int_value;
  mtClearStatusArea();
  mtChangeItemSensitivity(cb->dialog, s->name_field, true);
  mtChangeItemSensitivity(cb->dialog, s->location_menu, true);
  data.parents_of = template_object(*s, data.subtype_index);
  load_valid_parents(data, data.parents_of);
  // The menu must be refilled after load_valid_parents, since the names it showed belonged to the
  // previous subtype's list.
  MT_change_option_menu_options(cb->dialog, s->location_menu, data.parent_count, data.parent_names);
  fill_default_name(cb->dialog, *s);
  return 1;
}

// Registered with the item data itself and not with the Showing, hence the different cast. It
// keeps parent_index and parent_name in step, as the parent group is later looked up by name.
int location_changed(DLG_cb_data_s*, void* client_data, MT_call_data_s* call) {
  auto* data = static_cast<UI_OPER_ci_group_edit_data_s*>(client_data);
  if (!data || !call || call->int_value < 0 || call->int_value >= data->parent_count) return 1;
  data->parent_index = call->int_value;
  std::strncpy(data->parent_name, data->parent_names[call->int_value], UI_OPER_kGroupNameSize - 1);
  return 1;
}

// Shown: OK waits for a subtype; the Name field proposes the default name.
int dialog_shown(DLG_cb_data_s* cb, void* client_data, MT_call_data_s*) {
  auto* s = static_cast<Showing*>(client_data);
  if (!cb || !cb->dialog || !s) return 1;
  // Without subtypes no Name field was built, so the hook only greys OK and leaves the type menu,
  // and in the tool views the library button, for the user to go on with.
  if (s->data->subtype_count == 0) {
    mtChangeItemSensitivity(cb->dialog, MT_ITEM_OK_BUTTON, false);
    return 1;
  }
  fill_default_name(cb->dialog, *s);
  return 1;
}

// Frees what one call took from the system allocator.
struct CallLists {
  // The data belongs to the caller and outlives this object, so the destructor also clears the
  // pointers and counts; the caller is then not left with freed lists.
  UI_OPER_ci_group_edit_data_s& data;
  ~CallLists() {
    UI_PARAM_free_names(data.template_count, data.template_names);
    data.template_names = nullptr;
    data.template_count = 0;
    UI_PARAM_free_names(data.subtype_count, data.subtype_names);
    data.subtype_names = nullptr;
    data.subtype_count = 0;
    free_valid_parents(data);
  }
};

// The tool that a library retrieval put into the group: the group itself
// when it is a tool, else its last tool member.
PARAM* retrieved_tool(PARAM* group) {
  // A null group is passed straight back, so the caller needs one null test for both a retrieval
  // that gave no group and a group without tools.
  if (!group || CUTTER_is_tool(group)) return group;
  // The members are walked from the end: in a group holding T1, a non-tool and T2, the result is
  // T2.
  const auto& members = CAM_ask_members(group);
  for (auto it = members.rbegin(); it != members.rend(); ++it)
    if (CUTTER_is_tool(*it)) return *it;
  return nullptr;
}

// Makes the group (program, method or tool through the group collection,
// geometry from the selected machining features or through method 6).
PARAM* create_group(int group_class, PARAM* parent, const char* template_name, const char* subtype,
                    const std::string& name) {
  // The setup is taken from the parent, so a parent outside any setup yields null before anything
  // is made.
  SETUP* setup = CAM_ask_setup_of_object(parent);
  if (!setup) return nullptr;
  // The collection is told whether the name is the proposed one. A name the user left empty counts
  // as default too, because the caller has already replaced it with default_name.
  const bool is_default = name == default_name(group_class, subtype);
  const bool inspection = ZQS::Cam::InspectionApplication::IsInspectionApplication();
  auto& collection = UI_ONT__group_collection(inspection ? "CAM.InspectionGroupCollection" : "CAM.NCGroupCollection");
  tag_t made = 0;
  switch (group_class) {
    case CAM_CLASS_NCTASK:
      collection.CreateProgram(setup->tag(), parent->GetTag(), template_name, subtype, is_default, name.c_str(), &made);
      break;
    case CAM_CLASS_NCMTHD:
      collection.CreateMethod(setup->tag(), parent->GetTag(), template_name, subtype, is_default, name.c_str(), &made);
      break;
    case CAM_CLASS_NCGEOM: {
      int count = 0;
      unsigned int* features = nullptr;
      // Selected machining features decide the way geometry is made: with a count above 0 the
      // group is built from those features, otherwise it comes from the template alone. The
      // feature array is released after either call.
      MFM_ask_selected_fea_list(&count, &features);
      if (count > 0)
        UI_ONT__create_feature_geometry_group(setup->tag(), parent->GetTag(), count, features, template_name, subtype,
                                              is_default, name.c_str(), &made);
      else
        UI_ONT__group_collection("CAM.NCGroupCollection")
            .CreateGeometry(setup->tag(), parent->GetTag(), template_name, subtype, is_default, name.c_str(), &made);
      SM_free(features);
      break;
    }
    // Both tool views arrive here, since a reference tool is created like any other tool.
    default:
      collection.CreateTool(setup->tag(), parent->GetTag(), template_name, subtype, is_default, name.c_str(), &made);
      break;
  }
  // The collections return a tag, which is resolved to the object here. The cast gives null when
  // the object is not a PARAM, and the caller tests for that.
  return dynamic_cast<PARAM*>(OM_ask_object_of_tag(made));
}

// The new group becomes the operation's parent (or reference tool) in the view.
void adopt(PARAM* operation, ZQS::CamBuilder::MillOperationBuilder* builder, UI_OPER_ci_group_edit_data_s& data,
           PARAM* group) {
  // Records the result in two places that must agree: the item data (changed flag, current name,
  // current group) and the operation itself. It is used both for a group just created and for a
  // tool retrieved from the library.
  const int view = data.view;
  UI_OPER_group_changed_flag(data, view) = 1;
  set_current_name(data, view, group->name());
  // A reference tool is not a parent of the operation, so it is set as a value, through the
  // builder when there is one. In the other views the operation is moved under the group with that
  // view's move code.
  if (view == UI_OPER_GROUP_VIEW_REFERENCE_TOOL)
    set_reference_tool(operation, builder, group);
  else
    move_under(operation, group, view_row(view).move_code);
  if (view >= 0 && view < UI_OPER_kGroupViews) data.current[view] = group;
}

// Edits the new group in its own dialog; answers that dialog's answer (-2
// without a dialog object).
int edit_new_group(PARAM* group, PARAM* parent, int move_code, bool set_mark) {
  // The pool holds the parameter dialog object and is released when this function returns, so
  // nothing made in it may be kept.
  platform::PoolGuard pool("new group pool");
  UI_PARAM_s* dialog = UI_CAM_create_ui_obj(group, pool.get());
  // A group without a dialog has nothing to edit. Answering kOk lets the caller adopt it just as
  // if the user had confirmed.
  if (!dialog) return kOk;
  std::string title = PARAM_ask_dialog_title(group);
  // A group that has no dialog title of its own is shown under its name.
  if (title.empty()) title = group->name();
  // The group is placed before the mark is set, so going back to the mark takes back the edits
  // made in the dialog and not this placement.
  move_under(group, parent, move_code);
  // UNDO_kNoMark doubles as the sign that no mark is in use; every later undo step tests it, so
  // the function works the same with set_mark false.
  UNDO_mark_t mark = UNDO_kNoMark;
  if (set_mark) {
    mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, "Group Edit");
    if (mark == UNDO_kNoMark) ERROR_internal(__FILE__, __LINE__, "Mark could not be set in group editing");
  }
  const int answer = platform::callback_boundary(__FILE__, __LINE__, [&] {
    // Entry 51 of the object's own table runs its dialog. The toolkit answer is converted at once,
    // as the tests below compare with kCancel and kBack.
    return UI_CAM_answer_of_toolkit(UI_CSTD_entry<51>(&dialog->head)(&dialog->head, title.c_str(),
                                                      platform::translate(kSpecifyParameters).c_str(), nullptr));
  }, [&](const host::Error&) {
    // When the dialog fails with a host error the mark is removed here, so that it does not stay
    // behind in the undo list.
    if (mark != UNDO_kNoMark) UNDO_ZQ_delete_mark(mark, nullptr);
  });
  if (mark != UNDO_kNoMark) {
    // Cancel and Back both return to the mark. This must come before the mark is deleted, because
    // afterwards there is nothing to go back to.
    if ((answer == kCancel || answer == kBack) && !UNDO_ZQ_undo_to_mark(mark, nullptr))
      ERROR_internal(__FILE__, __LINE__, platform::translate("Could not undo in group editing."));
    UNDO_ZQ_delete_mark(mark, nullptr);
  }
  return answer;
}

// Opens a collapsible group whose fold state is read from, and written back to, the session's
// GroupStates. Items appended after this call belong to the group until end_group, so the two
// calls must be paired.
void begin_group(std::vector<MT_item_s>& items, Group which, const char* label) {
  GroupStates& states = group_states();
  // Taken before emplace_back, so the size is the position the new item will have.
  states.index[which] = static_cast<int>(items.size());
  items.emplace_back();
  MT_initialize_item(&items.back(), MT_KIND_COLLAPSIBLE_BEGIN, label);
  items.back().int_value = &states.expanded[which];
  MT_add_callback(&items.back(), MT_REASON_VALUE_CHANGED, group_toggled, &states.expanded[which]);
}

void end_group(std::vector<MT_item_s>& items) {
  items.emplace_back();
  MT_initialize_item(&items.back(), MT_KIND_COLLAPSIBLE_END, "");
}

}  // namespace

// For callers without an operation builder; the reference tool is then set with a null builder.
int UI_OPER_group_edit_new_dialog(UI_OPER_s* dialog, UI_OPER_ci_group_edit_data_s* data, bool set_mark) {
  return UI_OPER_group_edit_new_dialog(dialog, nullptr, data, set_mark);
}

int UI_OPER_group_edit_new_dialog(UI_OPER_s* dialog, ZQS::CamBuilder::MillOperationBuilder* builder,
                                  UI_OPER_ci_group_edit_data_s* data, bool set_mark) {
  // Missing arguments count as Cancel, and nothing has been changed at that point.
  if (!dialog || !data) return kCancel;
  int view = data->view;
  if (view < 0 || view >= UI_OPER_kGroupViews) {
    HOST_ASSERT_TEXT(false, "NULL");
    view = UI_OPER_GROUP_VIEW_TOOL;
  }
  const NewRow& row = kNewRows[view];
  const int group_class = view_row(view).group_class;
  const int move_code = view_row(view).move_code;
  // Both tool views offer the library button; the other views build no library group.
  const bool tool_view = view == UI_OPER_GROUP_VIEW_TOOL || view == UI_OPER_GROUP_VIEW_REFERENCE_TOOL;
  // Declared outside the loop, so the name and parent lists survive from pass to pass and are
  // freed on whichever return ends the call.
  CallLists lists{*data};
  // False only in the first pass, which starts from the session's active template. Later passes
  // keep the template the user chose.
  bool repeating = false;
  int answer = kCancel;
  do {
    // A new Showing for each pass resets the item positions to -1, as the items are rebuilt and
    // may lie elsewhere or be absent.
    Showing s;
    s.data = data;
    s.operation = dialog->operation;
    s.options = ZID_arssion_ask_option_set(ZID_arssion_ask_current());
    data->parent_name[0] = '\0';
    free_valid_parents(*data);
    // The flag is an order from the previous pass. Left at 1 it would make the code after the
    // dialog start yet another pass whatever the user answered.
    data->repeat = 0;
    data->option_set = s.options;
    data->group_class = group_class;
    data->dialog_mode = 2;
    data->root = UI_PARAM_ask_class_root(group_class);

    UI_PARAM_free_names(data->template_count, data->template_names);
    data->template_names = nullptr;
    data->template_count = 0;
    UI_PARAM_get_template_names(group_class, &data->template_count, &data->template_names);
    if (data->template_count == 0 || !data->template_names) {
      // Without a template there is nothing to choose from, so the dialog is not shown and the
      // call ends as Cancel.
      mtErrorDialog(platform::translate(kGroupEditTitle), {platform::translate("No suitable templates found.")});
      return kCancel;
    }
    if (!repeating)
      data->template_index = UI_PARAM_get_active_template_index(data->template_count, data->template_names);
    // Covers both a lookup that found no active template and an index kept from a longer list: -1,
    // or 7 in a list of 5, becomes 0.
    if (data->template_index < 0 || data->template_index >= data->template_count) data->template_index = 0;
    s.template_name = data->template_names[data->template_index];

    load_subtypes(s);
    const bool has_subtypes = data->subtype_count > 0;
    // Only a warning: the dialog still opens, so that the user can pick another type.
    if (!has_subtypes)
      mtWarningDialog(platform::translate(kGroupEditTitle), {platform::translate("No suitable subtypes found.")});
    // The index may come from another template. With 5 kept from a list of 8 and only 3 subtypes
    // now, the first one is selected.
    if (data->subtype_index < 0 || data->subtype_index >= data->subtype_count) data->subtype_index = 0;

    // These live for the whole pass because the palette item refers to the icon strings and its
    // balloon callback to the tips while the dialog runs.
    UI_PARAM_name_array icons, tooltips;
    UI_PARAM_subtype_tips_s tips;
    if (has_subtypes) {
      UI_PARAM_get_subtype_tips(group_class, s.template_name, data->subtype_count, data->subtype_names,
                                icons.names_out(), tooltips.names_out(), &tips);
      *icons.count_out() = *tooltips.count_out() = icons.get() ? data->subtype_count : 0;
      // Prepares the parents of the preselected subtype, the same work subtype_changed does when
      // the user picks another one.
      data->parents_of = template_object(s, data->subtype_index);
      load_valid_parents(*data, data->parents_of);
      if (data->parent_index < 0 || data->parent_index >= data->parent_count) data->parent_index = 0;
      if (data->parent_count > 0)
        std::strncpy(data->parent_name, data->parent_names[data->parent_index], UI_OPER_kGroupNameSize - 1);
    }
    // Only the starting text: dialog_shown puts the default name in its place as soon as the
    // dialog is up.
    s.name = data->name;

    std::vector<MT_item_s> items;
    // At most 16 items are built, five groups of three and the show hook, so the vector never
    // reallocates and item addresses handed out on the way stay valid.
    items.reserve(24);
    // The menu is bound to a copy, so that data->template_index changes in template_changed alone,
    // together with the repeat flag.
    int template_choice = data->template_index;
    begin_group(items, kTypeGroup, "##450Type");
    items.emplace_back();
    MT_initialize_item(&items.back(), MT_KIND_OPTION_MENU, "");
    items.back().options.assign(data->template_names, data->template_names + data->template_count);
    items.back().int_value = &template_choice;
    MT_add_callback(&items.back(), MT_REASON_VALUE_CHANGED, template_changed, &s);
    end_group(items);
    int library_button = -1;
    if (tool_view) {
      begin_group(items, kLibraryGroup, "##25Library");
      library_button = static_cast<int>(items.size());
      items.emplace_back();
      MT_initialize_item(&items.back(), MT_KIND_BUTTON, "Retrieve Tool from Library");
      items.back().pixmap = "import_tools";
      end_group(items);
    }
    if (has_subtypes) {
      begin_group(items, kSubtypeGroup, row.subtype_label);
      s.subtype_menu = static_cast<int>(items.size());
      items.emplace_back();
      MT_item_s& palette = items.back();
      MT_initialize_item(&palette, MT_KIND_ICON_RADIO, "");
      palette.options.assign(data->subtype_names, data->subtype_names + data->subtype_count);
      // The bitmaps are set only when the tips call delivered icons.
      if (icons.get()) palette.option_bitmaps = icons.strings();
      palette.int_value = &data->subtype_index;
      MT_set_balloon_tip_callback(&palette, UI_PARAM_display_balloon_message_for_subitem, &tips);
      MT_add_callback(&palette, MT_REASON_VALUE_CHANGED, subtype_changed, &s);
      end_group(items);

      begin_group(items, kLocationGroup, "##80Location");
      // The position is stored twice: the Showing serves this dialog's callbacks, while the item
      // data carries it beyond this pass.
      s.location_menu = data->location_index = static_cast<int>(items.size());
      items.emplace_back();
      MT_initialize_item(&items.back(), MT_KIND_OPTION_MENU, row.location_label);
      items.back().options.assign(data->parent_names, data->parent_names + data->parent_count);
      items.back().int_value = &data->parent_index;
      MT_add_callback(&items.back(), MT_REASON_VALUE_CHANGED, location_changed, data);
      end_group(items);

      begin_group(items, kNameGroup, "Name");
      s.name_field = data->name_index = static_cast<int>(items.size());
      items.emplace_back();
      MT_initialize_item(&items.back(), MT_KIND_TEXT, "");
      items.back().text_value = &s.name;
      end_group(items);
    }
    // The hook stands outside the subtype block because it is also what greys OK when there are no
    // subtypes.
    items.emplace_back();
    MT_initialize_item(&items.back(), MT_KIND_SHOW_HOOK, "");
    items.back().dialog_fn = dialog_shown;
    items.back().dialog_client = &s;

    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    attrs.flags = MT_DLG_FLAG_STANDARD;
    // Runs the dialog until its event loop ends. The result is either an item's index, as for the
    // library button, or one of the toolkit's answer codes.
    const int shown = mtDialogExtended(platform::translate(row.cue).c_str(), platform::translate(row.title).c_str(),
                                       static_cast<int>(items.size()), items.data(), &attrs);
    repeating = true;
    // In a do-while loop continue goes to the condition, which sees the flag still set and starts
    // the next pass.
    if (data->repeat) continue;

    // The second test matters in views without the button, where library_button is -1 and must not
    // match a negative toolkit answer.
    if (shown == library_button && library_button >= 0) {
      PARAM* machine_root = UI_PARAM_ask_class_root(CAM_CLASS_NCMCT);
      // The current tool's parent in the machine view is offered as the destination, but only when
      // it is a pocket; otherwise the retrieval gets null and works with the machine root alone.
      PARAM* holder = CAM_ask_parent_in_view(data->current[view], CAM_VIEW_MACHINE);
      PARAM* group = UI_NCMCT_retrieve_tools(machine_root, NCMCT_is_pocket(holder) ? holder : nullptr);
      PARAM* tool = retrieved_tool(group);
      // Without a tool in the result there is nothing to adopt, and the operation keeps what it
      // had.
      if (!tool) return kCancel;
      adopt(dialog->operation, builder, *data, tool);
      return kOk;
    }
    if (shown != MT_ANSWER_OK) return UI_CAM_answer_of_toolkit(shown);
    // Without a subtype OK is not offered; nothing could be made from it.
    if (data->subtype_count == 0) return kCancel;

    answer = kOk;
    std::strncpy(data->name, s.name.c_str(), UI_OPER_kGroupNameSize - 1);
    data->name[UI_OPER_kGroupNameSize - 1] = '\0';
    if (data->parent_count > 0)
      std::strncpy(data->parent_name, data->parent_names[data->parent_index], UI_OPER_kGroupNameSize - 1);
    // An empty name skips the check because the default name takes its place below. A refused name
    // reopens the dialog with the type, subtype and location kept.
    if (data->name[0] && !UI_CAM_is_valid_name(group_class, data->name, CAM_NAME_FIRST_LETTER_OR_DIGIT)) {
      data->repeat = 1;
      continue;
    }
    const char* subtype = data->subtype_names[data->subtype_index];
    const std::string name = data->name[0] ? std::string(data->name) : default_name(group_class, subtype);
    // The parent is searched by name below the class root, which is why parent_name had to be
    // brought up to date from parent_index above.
    PARAM* parent = find_group(data->root, data->parent_name);
    if (!parent) {
      mtWarningDialog(platform::translate(kGroupEditTitle), {platform::translate("No parent group.")});
      data->repeat = 1;
      continue;
    }
    PARAM* group = nullptr;
    // Only host errors are turned into a message and a new try; other exceptions leave the
    // function, and CallLists still frees the lists.
    try {
      group = create_group(group_class, parent, s.template_name, subtype, name);
    } catch (const host::Error& error) {
      // The core refused the group: nothing was made; the user tries again.
      mtErrorDialog(platform::translate(kGroupEditTitle), UI_CAM_message_lines(error.message()));
      data->repeat = 1;
      continue;
    }
    if (!group) break;
    const int edited = edit_new_group(group, parent, move_code, set_mark);
    // The operation is touched only after the group's own dialog was confirmed. Back leads to
    // another pass of this dialog instead.
    if (edited == kOk) adopt(dialog->operation, builder, *data, group);
    if (edited == kBack) data->repeat = 1;
    UI_CAM_remove_mcs_display();
  } while (data->repeat);
  return answer;
}
