// The Create Operation dialog: type, operation subtype, the four parents and
// a name; OK and Apply check them and run the shared commit.
#include "navigator/ui_ont_create_operation.hpp"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "framework/ui_cam_util.hpp"
#include "framework/ui_param_util.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/collections.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/templates.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont_create_build.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace {

// Titles both the dialog and the error message of a failed check.
constexpr const char* kTitle = "Create Operation";
constexpr const char* kCue = "Choose type, subtype, location and specify operation name";
constexpr const char* kHelp = "UI_CAM_CREATE_OPERATION";

// This question and the two texts after it are handed together to choose_template_with_subtypes,
// which picks a template that has operation subtypes.
constexpr const char* kNoOperationsQuestion =
    "Template file does not contain any operation templates.\nDo you want to use the default template part instead ?";
constexpr const char* kNoOperationsRefused =
    "Unable to find a template file that contains operations.\nOperation creation dialog not opened.";
constexpr const char* kNoOperationsAnywhere =
    "Unable to find a template file that contains operations.\nCan not open operation creation dialog";

// One showing of the dialog; the state's reopen flag asks for the next.
void show_once(UI_ONT_creation_state_s* state) {
  using namespace ui_ont_create;
  // The template, palette and template object are all settled before the first dialog item is
  // made, so a failure in any of them leaves without a partly built dialog.
  std::vector<std::string> types;
  if (!UI_ONT__read_template_list(state, &types)) return;
  // The callback ignores its flag: operations have a single subtype list, without the filtered and
  // unfiltered variants of the group dialogs.
  if (!choose_template_with_subtypes(state, types, kNoOperationsQuestion, kNoOperationsRefused,
                                     kNoOperationsAnywhere, [state](bool) {
                                       UI_PARAM_name_array names;
                                       UI_PARAM_get_subtype_names(state->class_id, state->template_index,
                                                                  names.count_out(), names.names_out());
                                       return names.strings();
                                     }))
    return;
  Palette palette;
  if (!read_subtype_palette(state, &palette)) return;
  // Read after the template choice, which may have changed the template. All four parent menus
  // below take this object.
  PARAM* object = ui_ont_create::template_object(state);
  if (!object) {
    UI_ONT__template_error(kSameNameText, state);
    return;
  }

  DialogItems d(state);
  d.group(UI_ONT_CREATE_GROUP_TYPE, "##448Type", &state->positions.type_group);
  d.option_menu("", types, &state->template_index, &state->positions.type_menu);
  d.end_group();
  d.group(UI_ONT_CREATE_GROUP_SUBTYPE, "Operation Subtype", &state->positions.subtype_group);
  d.palette(palette);
  d.end_group();
  d.group(UI_ONT_CREATE_GROUP_LOCATION, "##79Location", &state->positions.location_group);
  // Each menu starts at the root of its view, and UI_ONT__check_and_create_operation searches from
  // the same four roots. The two sets must stay in step, or a name picked here would not be found
  // there. The program uses the location fields, which hold the parent in the group dialogs.
  d.location_menu("Program", CAM_CLASS_NCTASK, CAM_ask_tree_root(UI_ONT_PROGRAM_ORDER_VIEW), object,
                  &state->location_index, state->location_name, &state->positions.location_menu);
  d.tool_menu("##49Tool", CAM_ask_tree_root(UI_ONT_MACHINE_TOOL_VIEW), object, &state->tool_index, state->tool_name,
              &state->positions.tool_menu, true);
  d.location_menu("Geometry", CAM_CLASS_NCGEOM, CAM_ask_tree_root(UI_ONT_GEOMETRY_VIEW), object,
                  &state->geometry_index, state->geometry_name, &state->positions.geometry_menu);
  d.location_menu("Method", CAM_CLASS_NCMTHD, CAM_ask_tree_root(UI_ONT_MACHINING_METHOD_VIEW), object,
                  &state->method_index, state->method_name, &state->positions.method_menu);
  d.end_group();
  d.name_group();

  MT_set_working_indicator(false);
  int answer = 0;
  {
    // Limits the help context to the dialog itself, so it has ended before the answer leads to a
    // creation.
    platform::HelpContextGuard help(kHelp);
    answer = d.run(kCue, kTitle);
  }
  // The true here makes browsing to another template start afresh with name and subtype, where the
  // group dialogs pass false and keep them.
  follow_answer(state, answer, types, UI_ONT__check_and_create_operation, true, "the Create Operation dialog");
}

// The message of a check that failed, in the "Create Operation" error dialog.
int refuse(const char* text) {
  // Translated before it is cut, because the limit of 132 bytes applies to the text shown. The
  // failure code is returned from here so that a check can report and leave in one statement.
  std::string line = platform::translate(text);
  if (line.size() > 132) line.resize(132);
  mtErrorDialog(platform::translate(kTitle), {line});
  return UI_ONT_CREATE_CHECK_FAILED;
}

}  // namespace

int UI_ONT__create_operation_dialog(UI_ONT_s* ont, PARAM* object) {
  // On while the dialog is built; each showing switches it off before the
  // user answers, and it is off on every way out.
  platform::WorkingIndicatorOn working;
  // Opens the state before it is fetched and filled in below.
  UI_ONT__open_operation_state();
  UI_ONT_creation_state_s* state = UI_ONT__operation_creation_state();
  // These fields are set on each opening, since the state is fetched rather than made here and
  // could still hold values of an earlier dialog.
  state->reopen = true;
  state->class_id = CAM_CLASS_OPR;
  state->ont = ont;
  state->after_selection = false;
  state->selected_object = object;
  state->opened_with_selection = ont && ont->view == UI_ONT_PROGRAM_ORDER_VIEW && object;
  // Releases the state when the function is left, also when a template error passes through to the
  // caller.
  ui_ont_create::ClosingRelease release(state);
  ui_ont_create::run_showings(state, show_once);
  return 1;
}

int UI_ONT__check_and_create_operation(UI_ONT_creation_state_s* state) {
  if (!state) return UI_ONT_CREATE_CHECK_FAILED;
  // An unusable name ends the check before any template or group is looked up.
  if (!UI_CAM_is_valid_name(CAM_CLASS_OPR, state->name, CAM_NAME_FIRST_LETTER_OR_DIGIT))
    return UI_ONT_CREATE_CHECK_FAILED;
  UI_SETUP_creation_data_s data;
  platform::copy_bounded(data.name, UI_SETUP_kCreationNameSize, state->name);
  data.class_id = CAM_CLASS_OPR;
  // 1 when the operation is to follow the selection, otherwise 2.
  data.placement = state->after_selection ? 1 : 2;
  data.template_tag = ui_ont_create::template_tag(state);
  data.object = OPT_ask_template_object(data.template_tag);
  // The names chosen in the menus are turned back into groups, each searched below the root of its
  // own view. A name that no longer matches a group gives null, which the tests below refuse.
  data.parent = UI_ONT__find_group_by_name(CAM_ask_tree_root(UI_ONT_PROGRAM_ORDER_VIEW), state->location_name);
  data.tool = UI_ONT__find_group_by_name(CAM_ask_tree_root(UI_ONT_MACHINE_TOOL_VIEW), state->tool_name);
  data.geometry = UI_ONT__find_group_by_name(CAM_ask_tree_root(UI_ONT_GEOMETRY_VIEW), state->geometry_name);
  data.method = UI_ONT__find_group_by_name(CAM_ask_tree_root(UI_ONT_MACHINING_METHOD_VIEW), state->method_name);
  // Only the first missing parent is reported, in the order program, geometry, tool, method. If
  // both geometry and tool are missing, the user sees the geometry message first and the tool
  // message on the next try.
  if (!data.parent) return refuse("No parent group specified.");
  if (!data.geometry) return refuse("Invalid Geometry group specified.");
  if (!data.tool) return refuse("Invalid Tool group specified.");
  if (!data.method) return refuse("Invalid Method group specified.");
  // Reached only with all four parents found. The commit reports no result, so the code returned
  // next stands for passed checks and a commit that ended without an error.
  ui_ont_create::create_object_clearing_name(state, &data);
  return UI_ONT_CREATE_MADE;
}
