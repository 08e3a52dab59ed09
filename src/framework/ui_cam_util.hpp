// Shared services of the CAM dialogs: running a builder dialog from its data
// object, the MCS display after create and edit, display names, listing lines
// of boundary and curve data for the information window, a yes/no debug
// prompt, and the validation of new object names with its warnings.
#pragma once

#include <string>
#include <vector>

#include "host/cam/names.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/geom/part.hpp"
#include "host/uicomp.hpp"

namespace ZQS::CamUI { class CstdDataObject; }

// Runs the plane dialog ("UICOMP_plane_dialog") on a plane, which it edits;
// answers the dialog's answer (UIFW_ANSWER_OK: the plane holds the user's plane).
int UI_CAM_run_plane_dialog(tag_t plane);

// Runs the builder dialog of the data object, again while it asks to be
// rebuilt; answers the dialog's answer (-3 without data or parameter object).
int UI_CAM_run_component_dialog(ZQS::CamUI::CstdDataObject* data);
// Hands a tool-path action (0 to 3) to the open operation dialog; false when
// no operation dialog is open or for any other action.
bool UI_CAM_trigger_toolpath_action(int action);
// Whether the interface framework's current component is an operation dialog.
bool UI_CAM_is_operation_dialog_open();
// False, after a warning, when the operation's type is not available in this release.
bool UI_CAM_is_operation_available(PARAM* operation);
// Before an instance operation is edited: unlinks it when the preference asks
// for it, else tells that all instances will be edited; true to go on.
bool UI_CAM_confirm_link_instance(PARAM* object);
// Opens the welcome page of the current role, or the tutorial page, in the
// toolkit's web browser when the page exists.
void UI_CAM_activate_welcome_screen();
void UI_CAM_activate_tutorial();
// The plane constructor of the legacy menu modules: runs the plane dialog on
// a temporary plane and answers its origin and orientation (zeros unless OK)
// and the legacy response (the answer plus 5). The caller's legacy menu state
// is the same afterwards; `unused` is not read.
void UI_CAM_plane_contructor(int* unused, int* menu_state, int* response, double orientation[9], double origin[3]);
// Linked objects of an interface component: names them (and hides the
// bodies of their features), or shows or hides those bodies. Nothing without
// a component or its link selection manager.
void UI_ZID_art_wave_link_name(UICOMP* component, const char* name);
void UI_ZID_art_wave_link_visibility(UICOMP* component, bool visible);

// One inter-part link behind a plane: an object that generates the plane, the
// link feature that made it, the object of the other part that the link's
// parameters report, and the objects that reference the feature.
struct UI_CAM_plane_link_s {
  tag_t generator;
  tag_t feature;
  tag_t linked;
  std::vector<tag_t> referencing;
};
// The inter-part links behind a plane (entity type 46), in the order of its
// generating objects; none for a tag that is not such a plane. Reads only.
std::vector<UI_CAM_plane_link_s> UI_CAM_ask_wave_links_of_plane(tag_t plane);
// Looks up the inter-part links behind the plane and leaves them as they
// are: what cleaning them should change is not decided, so nothing changes.
void UI_CAM_clean_wave_link_of_plane(tag_t plane);
// The session loads the type template of the setup; nothing without a session.
void UI_CAM_load_type_template(ZID_arssion* session, SETUP* setup);
// Removes the MCS display unless the MCS toggle of the menubar is on.
void UI_CAM_remove_mcs_display();
// Display form of an internal name ("PLANAR_MILL" gives "Planar Mill").
std::string UI_CAM_convert_name(const std::string& name);
// Feed-rate units of the listing.
enum UI_CAM_feed_unit_t : int { UI_CAM_FEED_UNIT_NONE = 0, UI_CAM_FEED_UNIT_IPM = 1, UI_CAM_FEED_UNIT_IPR = 2 };

void UI_CAM_list_material_side(int side);
void UI_CAM_list_tool_location(int location);
void UI_CAM_list_tolerances(double intol, double outtol);
void UI_CAM_list_side_stock(double stock);
void UI_CAM_list_blank_distance(double distance);
void UI_CAM_list_feed_rate(double value, int unit);
void UI_CAM_list_entity_type(tag_t entity);
void UI_CAM_list_eid(int eid);

// Asks whether to continue (title null: "UI_CAM Debug"); true for Yes.
bool UI_CAM_debug_continue_dialog(const char* title);

// True when `name` may be given to a new object of the class; otherwise the
// reason is shown as a warning.
bool UI_CAM_is_valid_name(int class_id, const char* name, CAM_name_first_char_t first_char);
void UI_CAM_name_error_dialog(CAM_name_result_t result, CAM_name_first_char_t first_char);

// Splits a message text at its line breaks.
std::vector<std::string> UI_CAM_message_lines(const std::string& text);
