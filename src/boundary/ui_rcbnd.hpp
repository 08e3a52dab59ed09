// Radial-cut drive boundaries: the two entry points through which the
// radial-cut drive method asks the user for its radial boundaries, the Edit
// Radial Boundary and Edit Radial Member dialogs, the Radial Boundary
// (permanent boundaries) and Temporary Boundary (built from curves) dialogs,
// and the routines they share: stepover type mapping, the check of typed
// tolerances and stepovers, and the radial display. No undo mark is set:
// the dialogs change the drive method's objects as the user works.
#pragma once

#include <string>
#include <vector>

#include "host/cam/radial_boundaries.hpp"

// The mode given to UI_RCBND_get_bnds.
enum UI_RCBND_func_flag_t : int {
  UI_RCBND_kInitial = 0,   // edit the existing boundaries, else select or create; OK needs a boundary
  UI_RCBND_kAppend = 1,    // select or create further boundaries
  UI_RCBND_kReselect = 2,  // one boundary replacing the current one ("Create Next Boundary" not offered)
};

// Answers -2 OK, -3 Cancel, -4 Back.
int UI_RCBND_get_bnds(ZQS::DPMRC* dpm, UI_RCBND_func_flag_t mode, CMEM_pool_s* pool);
// Replaces the drive method's list with one the user selects or creates;
// the old list comes back unless the answer is OK with a boundary.
int UI_RCBND_reselect_bnds(ZQS::DPMRC* dpm, CMEM_pool_s* pool);

// --- shared rules -----------------------------------------------------------------------

// The four stepover types of the dialogs by index (0 Constant, 1 Scallop,
// 2 Maximum, 3 % of Tool): menu texts and value labels.
inline constexpr int UI_RCBND_kStepoverTypes = 4;
inline constexpr int UI_RCBND_kPercentIndex = 3;
extern const char* const UI_RCBND_stepover_menu[UI_RCBND_kStepoverTypes];
extern const char* const UI_RCBND_stepover_label[UI_RCBND_kStepoverTypes];
// Index to the drive method's type (index + 1) and back; out of range: the
// internal note "Invalid radial drive stepover type" and type 0, index 3.
int UI_RCBND_type_of_index(int index);
int UI_RCBND_index_of_type(int type);
// The remembered value of each type as the drive method starts them.
void UI_RCBND_remembered_values(const ZQS::DPM* dpm, double remembered[UI_RCBND_kStepoverTypes]);

// Failures of the value check and their messages (0: none).
enum UI_RCBND_message_e : int {
  UI_RCBND_kOk = 0,
  UI_RCBND_kRightNotNumber = 1,
  UI_RCBND_kRightNegative = 2,
  UI_RCBND_kLeftNotNumber = 3,
  UI_RCBND_kLeftNegative = 4,
  UI_RCBND_kBothZero = 5,
  UI_RCBND_kStepoverNotPositive = 6,
  UI_RCBND_kPercentOver100 = 7,
  UI_RCBND_kBoundaryNeeded = 8,
};
const char* UI_RCBND_message(int code);
// Shows the message in the "Invalid Parameters" error dialog.
void UI_RCBND_show_message(int code);

// Tolerance and stepover values as the dialogs hold them, and as typed.
struct UI_RCBND_values_s {
  int tolerance_flag = 0;
  double right = 0.0, left = 0.0;
  int stepover_flag = 0;
  int stepover_index = 0;
  double stepover_value = 0.0;
};
struct UI_RCBND_typed_s {
  int tolerance_flag = 0;
  std::string right, left;
  int stepover_flag = 0;
  int stepover_index = 0;
  std::string stepover_value;
};
// Checks typed values in order, storing each part found valid; the first
// failure stops (what was checked before it stays stored): 0 or its code.
int UI_RCBND_check_values(const UI_RCBND_typed_s& typed, UI_RCBND_values_s* values);
// A value as a field shows it.
std::string UI_RCBND_format(double value);
// A stepover type menu changed from `old_index` to `new_index`: the value in
// the field is remembered for the old type (when it reads as a number); with
// `show` the field shows `shown` when given, else the new type's remembered
// value. The label of the new type is returned.
const char* UI_RCBND_switch_type(double remembered[UI_RCBND_kStepoverTypes], int old_index, int new_index,
                                 std::string* field, bool show, const double* shown);

// Draws the drive method's radial boundaries: with no current boundary the
// drive method's own display; otherwise each in the drive-geometry colour
// (the refresh switch passed with the first only), then the current one
// again in colour 0.
void UI_RCBND_display(const ZQS::DPMRC* dpm, const RCBND_s* current, int refresh);

// --- Edit Radial Boundary and Edit Radial Member ---------------------------------------

struct UI_RCBND_edit_data_s {
  ZQS::DPMRC* dpm = nullptr;
  DPMRC_node_s* node = nullptr;
  RCBND_s* rcbnd = nullptr;
  RING_node_s* member = nullptr;
  RING_node_s* chain_start = nullptr;
  RING_node_s* chain_end = nullptr;
  UI_RCBND_values_s values;         // the boundary's values shown
  UI_RCBND_values_s member_values;  // the member's (Edit Radial Member)
  double remembered[UI_RCBND_kStepoverTypes] = {0, 0, 0, 0};
  std::vector<RCBND_s*> propagation;  // boundaries to receive the current plane
  int propagating = 0;
  std::string value_label;
  int type = 0, plane_type = 1;
  double plane[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  int member_method = 0;  // 0 single, 1 waiting for a chain start, 2 for a chain end
  CMEM_pool_s* pool = nullptr;
};

// Edit Radial Boundary over the drive method's boundaries; -3 at once without any.
int ui_rcbnd_edit_boundaries(ZQS::DPMRC* dpm, CMEM_pool_s* pool);
// Edit Radial Member over the record's current boundary; -3 at once without members.
int ui_rcbnd_edit_members(UI_RCBND_edit_data_s* data);

// --- Radial Boundary and Temporary Boundary --------------------------------------------

inline constexpr int UI_RCBND_kTextSize = 133;

struct UI_RCBND_create_data_s {
  ZQS::DPMRC* dpm = nullptr;
  RCBND_s* rcbnd = nullptr;  // the boundary under construction
  UI_RCBND_values_s values;         // boundary values
  UI_RCBND_values_s member_values;  // member values
  double remembered[UI_RCBND_kStepoverTypes] = {0, 0, 0, 0};
  std::string value_label;
  int colour = 0;
  int type = 0;
  int saved_plane_type = 1, plane_type = 1;
  double plane[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  int dialog_mode = 1;  // 1 select permanent, 0 create temporary
  int mode = 0;         // the caller's UI_RCBND_func_flag_t
  int start_count = 0;  // boundaries of the drive method at the start
  int keep_running = 1;
  char name[UI_RCBND_kTextSize] = {};
  char prompt[UI_RCBND_kTextSize] = {};
  int chain_state = 0;
  CMEM_pool_s* pool = nullptr;
};

// A creation record for the drive method and mode in the dialog mode given.
void UI_RCBND_init_create_data(UI_RCBND_create_data_s* data, ZQS::DPMRC* dpm, int mode, int dialog_mode,
                               CMEM_pool_s* pool);
int ui_rcbnd_select_permanent(ZQS::DPMRC* dpm, int mode, CMEM_pool_s* pool);
// With no record a new one is made in dialog mode 0.
int ui_rcbnd_create_temporary(ZQS::DPMRC* dpm, UI_RCBND_create_data_s* data, int mode, CMEM_pool_s* pool);
// A new radial boundary of the record's values, its members loaded from the
// permanent boundary when one is given.
RCBND_s* ui_rcbnd_new_boundary(UI_RCBND_create_data_s* data, tag_t permanent);
// Gives a new member its application data and the record's member values; answers 1.
int ui_rcbnd_member_added(RCBND_s* rcbnd, RING_node_s* member, void* data);
