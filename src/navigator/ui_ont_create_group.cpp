// The create dialogs of the four group classes.
#include "navigator/ui_ont_create_group.hpp"

#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "framework/ui_cam_util.hpp"
#include "framework/ui_param_util.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/templates.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont_create_build.hpp"
#include "navigator/ui_ont_create_operation.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"
#include "tools/ui_ncmct_retrieve.hpp"

namespace {

// The texts and view of each group class.
struct GroupTexts {
  int class_id;
  // Held as a plain int and cast to UI_ONT_tree_mode_t where it is used: to switch the navigator's
  // view when the dialog opens and to refresh that tree after a showing.
  int view;
  const char* title;
  const char* cue;
  const char* subtype_group;
  const char* location_label;
  const char* help;
  const char* question;  // null: the tool dialog opens without subtypes
  // Null together with question in the tool row. The tool branch of show_once never passes either
  // of them on, so a class that leaves them null must not take the template-choosing branch.
  const char* failure;
};
// One row per class, found by class_id, so the order matters only for the first row: texts_of
// falls back to it, and it has to stay the program row to match the fallback class of
// UI_ONT__create_group_dialog.
constexpr GroupTexts kTexts[] = {
    {CAM_CLASS_NCTASK, UI_ONT_PROGRAM_ORDER_VIEW, "Create Program",
     "Choose type, subtype, location and specify program name", "Program Subtype", "Program",
     "UI_CAM_CREATE_ORDER_GROUP",
     "Template file does not contain any program group templates.\nDo you want to use the default template part "
     "instead ?",
     "Unable to find a template file that contains program group templates.\nCan not open creation dialog"},
    {CAM_CLASS_NCMCT, UI_ONT_MACHINE_TOOL_VIEW, "Create Tool",
     "Choose type, location, group and specify tool name or retrieve a tool from the library", "Tool Subtype",
     "##48Tool", "UI_CAM_CREATE_TOOL_GROUP", nullptr, nullptr},
    {CAM_CLASS_NCGEOM, UI_ONT_GEOMETRY_VIEW, "Create Geometry",
     "Choose type, subtype, location and specify geometry name", "Geometry Subtype", "Geometry",
     "UI_CAM_CREATE_GEOMETRY_GROUP",
     "Template file does not contain any geometry group templates.\nDo you want to use the default template part "
     "instead ?",
     "Unable to find a template file that contains geometry group templates.\nCan not open creation dialog"},
    {CAM_CLASS_NCMTHD, UI_ONT_MACHINING_METHOD_VIEW, "Create Method",
     "Choose type, subtype, location and specify method name", "Method Subtype", "Method",
     "UI_CAM_CREATE_METHOD_GROUP",
     "Template file does not contain any method group templates.\nDo you want to use the default template part "
     "instead ?",
     "Unable to find a template file that contains method group templates.\nCan not open creation dialog"},
};

// Answers a reference into the static table, which stays valid for every showing. A class without
// a row gets the first one instead of a failure.
const GroupTexts& texts_of(int class_id) {
  for (const GroupTexts& t : kTexts)
    if (t.class_id == class_id) return t;
  return kTexts[0];
}

// Shared by the program, geometry and method dialogs, while the question and failure texts differ
// by class.
constexpr const char* kDeclined = "Unable to find a template file that contains group templates.";

// Every subtype of the template, feature geometry filtered as when feature
// processes are not made from the create dialogs.
std::vector<std::string> unfiltered_subtypes(UI_ONT_creation_state_s* state) {
  UI_PARAM_name_array names;
  UI_PARAM_get_subtype_names(state->class_id, state->template_index, names.count_out(), names.names_out());
  // The filter needs a real template, so an index outside 0 to template_count - 1 gives an empty
  // list. With three templates, indexes 0, 1 and 2 pass and 3 or -1 do not.
  if (state->template_index >= 0 && state->template_index < state->template_count)
    return UI_ONT__filter_feature_geometry_subtypes(state->template_name, names.count(), names.get());
  return {};
}

// After every showing: the class's view and the feature navigator's second view.
void refresh_views(UI_ONT_s* ont, int view) {
  // The dialog may run without a navigator, in which case only the feature navigator is refreshed.
  if (ont) UI_ONT_refresh_specific_tree(ont, static_cast<UI_ONT_tree_mode_t>(view), nullptr);
  if (ZQS::CamUI::MfNavApp* features = UI_CAM_ask_MFN()) features->GetView(1)->Refresh();
}

// The navigator counts the library's dialogs as modal while tools are retrieved.
class NavigatorModal {
 public:
  // Tied to scope so that the flag is cleared even when the retrieval throws. The destructor sets
  // it to false instead of restoring an earlier value, so two of these must not be nested on one
  // navigator.
  explicit NavigatorModal(UI_ONT_s* ont) : ont_(ont) { UI_ONT_set_cam_da2_open(ont_, true); }
  ~NavigatorModal() { UI_ONT_set_cam_da2_open(ont_, false); }
  NavigatorModal(const NavigatorModal&) = delete;
  NavigatorModal& operator=(const NavigatorModal&) = delete;

 private:
  UI_ONT_s* ont_;
};

// Builds the dialog from the state, runs it once and acts on the answer. The early returns all
// come before the dialog runs, so they handle no answer and skip the refresh at the end.
void show_once(UI_ONT_creation_state_s* state, const GroupTexts& texts) {
  using namespace ui_ont_create;
  const bool tools = state->class_id == CAM_CLASS_NCMCT;
  std::vector<std::string> types;
  if (!UI_ONT__read_template_list(state, &types)) return;

  // Each item is given the address of a field in state->positions. Those positions are what the
  // answer is compared with afterwards, as with the retrieve button below.
  DialogItems d(state);
  d.group(UI_ONT_CREATE_GROUP_TYPE, "##447Type", &state->positions.type_group);
  d.option_menu("", types, &state->template_index, &state->positions.type_menu);
  d.end_group();
  // Only the tool dialog has this button, so retrieve_button is set up only here and the test of
  // the answer asks for tools first.
  if (tools) {
    d.group(UI_ONT_CREATE_GROUP_LIBRARY, "##24Library", &state->positions.library_group);
    d.button("import_tools", &state->positions.retrieve_button);
    d.label("Retrieve Tool from Library");
    d.end_group();
  }

  // An empty tool template is only reported and the dialog still opens, because retrieving from
  // the library needs no subtype. The other classes have to settle on a template with subtypes or
  // give up the showing.
  if (tools) {
    state->subtype_names = UI_ONT__group_subtype_names(state);
    if (state->subtype_names.empty())
      MT_user_controlled_message("Manufacturing_Create_Tool_No_Tools", MT_MESSAGE_INFORMATION,
                                 platform::translate("Template Part").c_str(),
                                 platform::translate("Template file does not contain any tool templates.").c_str());
  } else if (!choose_template_with_subtypes(state, types, texts.question, kDeclined, texts.failure,
                                            [state](bool retry) {
                                              // The retry asks for the list from
                                              // unfiltered_subtypes, and the first attempt uses
                                              // the usual group subtypes.
                                              return retry ? unfiltered_subtypes(state)
                                                           : UI_ONT__group_subtype_names(state);
                                            })) {
    return;
  }
  // Copied only now because the choice above may have moved template_index to another template.
  // The index must lie within types here: a negative one would turn into a huge unsigned
  // subscript.
  platform::copy_bounded(state->template_name, UI_ONT_kCreateNameSize,
                     types[static_cast<std::size_t>(state->template_index)]);

  // Without subtypes there is nothing to create, so the palette, location and name items are left
  // out. A tool dialog then shows just its type and library groups.
  if (!state->subtype_names.empty()) {
    d.group(UI_ONT_CREATE_GROUP_SUBTYPE, texts.subtype_group, &state->positions.subtype_group);
    Palette palette;
    if (!read_subtype_palette(state, &palette)) return;
    d.palette(palette);
    d.end_group();
    // The template object is needed by the location menus, so a missing one is reported and ends
    // the showing before the dialog runs.
    PARAM* object = template_object(state);
    if (!object) {
      UI_ONT__template_error(kSameNameText, state);
      return;
    }
    d.group(UI_ONT_CREATE_GROUP_LOCATION, "##78Location", &state->positions.location_group);
    PARAM* root = UI_PARAM_ask_class_root(state->class_id);
    // Both menus work on the same location_index and location_name, so
    // UI_ONT__check_and_create_group can look up the parent by location_name whichever was shown.
    if (tools)
      d.tool_menu(texts.location_label, root, object, &state->location_index, state->location_name,
                  &state->positions.location_menu, false);
    else
      d.location_menu(texts.location_label, state->class_id, root, object, &state->location_index,
                      state->location_name, &state->positions.location_menu);
    d.end_group();
    d.name_group();
  }

  MT_set_working_indicator(false);
  int answer = 0;
  {
    // The inner block ends the help context as soon as the dialog is answered, before a retrieval
    // or a creation opens dialogs of its own.
    platform::HelpContextGuard help(texts.help);
    answer = d.run(texts.cue, texts.title);
  }
  // The test for a non-negative answer keeps a negative one from counting as the button, even if
  // retrieve_button itself were negative.
  if (tools && answer == state->positions.retrieve_button && answer >= 0) {
    {
      // The block closes before the refresh below, so the navigator is no longer marked as modal
      // when its tree is rebuilt.
      NavigatorModal modal(state->ont);
      SETUP* setup = SETUP_ask_current_setup();
      UI_NCMCT_retrieve_tools(setup ? SETUP_ask_root(setup, UI_ONT_MACHINE_TOOL_VIEW) : nullptr,
                              state->selected_object);
    }
    // Brings the tool dialog back after a retrieval, so that further tools can be retrieved or
    // created.
    state->reopen = true;
  } else {
    // Browsing keeps the name and subtype here (Create Operation starts afresh).
    follow_answer(state, answer, types, UI_ONT__check_and_create_group, false, "a create group dialog");
  }
  refresh_views(state->ont, texts.view);
}

}  // namespace

int UI_ONT__create_group_dialog(UI_ONT_s* ont, int class_id, PARAM* object) {
  // This first lookup only serves to test the class. The state is fetched again below, once
  // class_id is final and the group states have been opened.
  UI_ONT_creation_state_s* state = UI_ONT__group_creation_state_of_class(class_id);
  const bool known = state && (class_id == CAM_CLASS_NCTASK || class_id == CAM_CLASS_NCMCT ||
                               class_id == CAM_CLASS_NCGEOM || class_id == CAM_CLASS_NCMTHD);
  HOST_ASSERT_TEXT(known, "create group dialog of an unknown class");
  // Reached when the assertion lets execution go on; from here the class, state and texts all
  // agree on the program class.
  if (!known) class_id = CAM_CLASS_NCTASK;
  UI_ONT__open_group_states();
  state = UI_ONT__group_creation_state_of_class(class_id);
  const GroupTexts& texts = texts_of(class_id);
  state->reopen = true;
  state->class_id = class_id;
  state->ont = ont;
  // The check turns this flag into the placement: 2 while it is false, 1 once it is set.
  state->after_selection = false;
  state->selected_object = object;
  // True only when the dialog was opened from the program order view with an object, whichever
  // class is being created.
  state->opened_with_selection = ont && ont->view == UI_ONT_PROGRAM_ORDER_VIEW && object;
  if (ont && CP_ask_auto_switch_view() == 1) UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(texts.view));
  // Declared before the showings so that the state is released on a normal return and on an
  // exception alike.
  ui_ont_create::ClosingRelease release(state, false);
  ui_ont_create::run_showings(state, [&texts](UI_ONT_creation_state_s* s) { show_once(s, texts); });
  return 1;
}

int UI_ONT__check_and_create_group(UI_ONT_creation_state_s* state) {
  if (!state) return UI_ONT_CREATE_CHECK_FAILED;
  // The name is tested first, before anything is looked up or put into the record.
  if (!UI_CAM_is_valid_name(state->class_id, state->name, CAM_NAME_FIRST_LETTER_OR_DIGIT))
    return UI_ONT_CREATE_CHECK_FAILED;
  UI_SETUP_creation_data_s data;
  platform::copy_bounded(data.name, UI_SETUP_kCreationNameSize, state->name);
  data.class_id = state->class_id;
  // 1 places the new group after the selection, 2 is used otherwise.
  data.placement = state->after_selection ? 1 : 2;
  data.template_tag = ui_ont_create::template_tag(state);
  data.object = OPT_ask_template_object(data.template_tag);
  data.parent = UI_ONT__find_group_by_name(UI_PARAM_ask_class_root(state->class_id), state->location_name);

  // A missing template object makes this false, so the carrier refusal applies only to an object
  // that was found and is of one of the two classes.
  const bool carrier_or_pocket = data.object && (CAM_is_of_class(data.object, CAM_CLASS_NCMCT_TURRET) ||
                                                 CAM_is_of_class(data.object, CAM_CLASS_NCMCT_POCKET));
  // All three conditions are needed: carriers and pockets may still be created while the setup has
  // no machine for simulation, and other tools are not held back by one.
  if (state->class_id == CAM_CLASS_NCMCT && carrier_or_pocket &&
      NCMCT_has_machine_for_isv(SETUP_ask_current_setup())) {
    mtInformationDialog(
        platform::translate("Create Tool"),
        {platform::translate("Carriers and Pockets cannot be created in the Operation Navigator when a\nMachine Tool is "
                         "present in the setup for simulation.\n"),
         platform::translate("To manage Carriers and Pockets in a library machine, open the machine model\npart file in "
                         "the library and edit the machine kinematics using the Machine Tool\nBuilder. Then replace "
                         "the machine in the work part with the updated one in the\nlibrary, and the Operation "
                         "Navigator will update accordingly.\n")});
    return UI_ONT_CREATE_CHECK_FAILED;
  }
  if (data.parent && NCGRP_can_insert(data.parent, data.object)) {
    // The commit returns nothing, so the answer below means that the checks passed and the commit
    // ran to its end.
    ui_ont_create::create_object_clearing_name(state, &data);
    return UI_ONT_CREATE_MADE;
  }
  // Two cases arrive here: a parent that refuses the insertion, named together with the template
  // object, and no parent at all. An object that was not found is filled in as an empty name.
  std::string line = data.parent ? platform::translate_fill("Invalid parent group specified.\nCannot insert new group of "
                                                        "type\n%s in %s.",
                                                        {data.object ? data.object->name() : std::string(),
                                                         data.parent->name()})
                                 : platform::translate("No parent group specified.");
  // Cut after translation and filling, since both change the length. The limit counts bytes: a
  // line of 150 loses its last 18.
  if (line.size() > 132) line.resize(132);
  mtErrorDialog(platform::translate("Create Group"), {line});
  return UI_ONT_CREATE_CHECK_FAILED;
}
