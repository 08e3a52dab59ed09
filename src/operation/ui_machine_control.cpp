// The Machine Control dialog: one array of toolkit items at fixed indexes
// (the callbacks and the main loop name them by index), shown again after
// every answer that is not OK, Back or Cancel. The operation is written by
// the apply step when the dialog is accepted and by the NURBS options
// dialog's OK.
#include "operation/ui_machine_control.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "events_output/ui_ude.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/machine_control.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/turning.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_oper_group_edit.hpp"
#include "operation/ui_oper_tool_change.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {

using ZQS::PARAM;

// Toolkit indexes of the main dialog.
enum Entry : int {
  // These numbers serve twice: as positions in the item array and as the answers that
  // mtEndEventLoop passes back to the switch in CUI_machine_control. A new entry in the middle
  // means renumbering the ones after it.
  kRespecify = 0,
  kRespecifySeparator = 1,
  kMotionLabel = 2,
  kMotion = 3,
  kMotionSeparator = 4,
  kStartToggle = 5,
  kStartRow = 6,
  kEndToggle = 7,
  kEndRow = 8,
  kEventsSeparator = 9,
  kContact = 10,
  kContactSeparator = 11,
  kSpindle = 12,
  kSpindleSeparator = 13,
  kApply = 14,
  // This has to stay the last entry, because build passes it as the first index for the
  // tool-change rows, whose number is known only after that call.
  kToolChange = 15,
};
// A dialog of 65 items passes the check in CUI_machine_control; 66 is reported.
constexpr int kMaxItems = 65;
// Room the tool-change rows may take while they are built, so that an
// oversized dialog is reported, never written past its array.
constexpr int kBuildRoom = kMaxItems + 64;

// Answers the event rows end the event loop with.
constexpr int kRetrieveStart = 1110;
// The four row answers lie far above kMaxItems, so none can be taken for an entry index such as
// kStartRow, 6. Retrieve and Edit share one entry, so its index alone could not tell them apart.
constexpr int kEditStart = 1111;
constexpr int kRetrieveEnd = 1112;
constexpr int kEditEnd = 1113;

constexpr int kStartKind = 1;
constexpr int kEndKind = 2;
// Compared with Record::motion, not with the attribute: it is the position of the choice that
// follows indexes 0 to 2 of kMillingChoices. The attribute holds 2 when the record holds 3.
constexpr int kNurbs = 3;
constexpr int kContactOutputType = 2;
// A stored angle no larger than this in magnitude counts as unset and fill replaces it by the
// default. angle_changed refuses anything below it, negative angles included.
constexpr double kSmallAngle = 1e-10;

constexpr const char* kMillingChoices[] = {"Linear Only", "Circular - Perp to TA", "Circular - Perp/par TA"};
constexpr const char* kNurbsChoice = "Nurbs";
constexpr const char* kTurningChoices[] = {"Linear Only", "##13Circular"};
// The NURBS choice is offered for these types, but not in turning mode, since motion_choices tests
// the mode first.
constexpr int kNurbsTypes[] = {110, 210, 260};
// For these types build still sets up the Respecify button and its separator and only makes them
// invisible, so that the fixed indexes of the later entries hold.
constexpr int kHiddenRespecifyTypes[] = {210, 211, 450};
// fill reads the contact output and apply writes it for these types alone. For other types the
// toggle is insensitive and the operation's output type is left as it is.
constexpr int kContactTypes[] = {210, 211};

template <std::size_t N>
bool is_one_of(int value, const int (&values)[N]) {
  return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

// One test steers three things: the motion choices offered, the sensitivity of the spindle menu,
// and whether fill takes the spindle axis from campe().
bool turning_mode(int mode) { return mode == 2 || mode == 5; }

// The values of one call.
struct Record {
  int start_exist = 0;
  int start_on = 0;
  int end_exist = 0;
  int end_on = 0;
  int respecify_allowed = 1;
  int motion = 0;         // attribute 55 + 1 as stored
  int shown_motion = 0;   // the option menu's value: a choice the menu offers
  int motion_chosen = 0;  // the user chose a motion output in this call
  int spindle = 0;
  double tolerances[2] = {0.0, 0.0};
  int join = 0;
  double tolerance = 0.0;
  double angle = 0.0;
  // Ends of the scale in the NURBS dialog. adjust_limits widens them so that a positive tolerance
  // lies strictly between them.
  double lower = 0.0;
  double upper = 0.0;
  PARAM* operation = nullptr;
  UI_OPER_tool_change_data_t tool_change{};
  // tool_change.text_field points at this string, so a copied Record still points at the text of
  // the record it came from. The copy in nurbs_dialog is used for three plain numbers only.
  std::string tool_change_text;
  int contact = 0;
  int type = 0;
  int mode = 0;
  // These are the caller's own tags. Retrieving and editing events work on them directly, so their
  // effect on the tags is not held back until OK.
  unsigned* start_set = nullptr;
  unsigned* end_set = nullptr;
};

// A zero tag is not looked up, and a set that exists without events counts as having none.
bool set_has_events(unsigned tag) {
  const ZQS::UDE_set* set = tag ? UDE_set_ask(tag) : nullptr;
  return set && set->count() > 0;
}

std::vector<std::string> motion_choices(const Record& r) {
  if (turning_mode(r.mode)) return {std::begin(kTurningChoices), std::end(kTurningChoices)};
  // Modes 1 and 3 are the milling modes; the others offer the same choices.
  std::vector<std::string> choices(std::begin(kMillingChoices), std::end(kMillingChoices));
  if (is_one_of(r.type, kNurbsTypes)) choices.emplace_back(kNurbsChoice);
  return choices;
}

// The stored motion output is shown when the menu offers it, else the
// first choice; it is written back unchanged unless the user chooses one.
void show_motion(Record& r) {
  // With three choices offered, a stored motion of 3 is out of range and the menu shows 0, yet
  // r.motion stays 3 and apply writes it back as 2. In turning mode only 0 and 1 are in range.
  const int count = static_cast<int>(motion_choices(r).size());
  r.shown_motion = r.motion >= 0 && r.motion < count ? r.motion : 0;
}

void adjust_limits(Record& r) {
  // Only the limit that the tolerance reaches is moved. With limits 0.005 and 0.02, a tolerance of
  // 0.05 raises the upper limit to 0.1, and one of 0.004 lowers the lower limit to 0.002. Equality
  // counts as reaching the limit.
  if (r.tolerance <= r.lower) r.lower = r.tolerance / 2.0;
  if (r.tolerance >= r.upper) r.upper = r.tolerance * 2.0;
}

void fill(Record& r, PARAM* operation, unsigned* start_set, const int* start_on, unsigned* end_set,
          const int* end_on) {
  r.operation = operation;
  r.type = OPR_ask_type(operation);
  r.mode = NCMTHD_ask_machining_mode(CAM_ask_parent_in_view(operation, CAM_VIEW_METHOD));
  r.start_set = start_set;
  r.end_set = end_set;
  r.start_exist = set_has_events(*start_set) ? 1 : 0;
  r.start_on = start_on ? *start_on : 0;
  r.end_exist = set_has_events(*end_set) ? 1 : 0;
  r.end_on = end_on ? *end_on : 0;
  // Edit modes 3 and 4 make Respecify Tool insensitive.
  r.respecify_allowed = globat().edit_mode == 3 || globat().edit_mode == 4 ? 0 : 1;
  // Type and mode must be filled before this point, because show_motion builds the list of choices
  // from them. The attribute counts from -1: a stored -1 becomes choice 0 and a stored 2 becomes
  // kNurbs.
  r.motion = operation->ask_int(PARAM_ATT_MOTION_OUTPUT) + 1;
  show_motion(r);
  r.spindle = turning_mode(r.mode) ? campe().spindle_axis : 0;
  const ZQS::Pair pair = operation->ask_pair(PARAM_ATT_TOLERANCE_PAIR);
  r.tolerances[0] = pair[0];
  r.tolerances[1] = pair[1];
  // The default fit tolerance is worked out from the operation's tolerance pair and serves only
  // for the scale limits, half and twice its value: 0.01 gives 0.005 to 0.02. The tolerance shown
  // is the stored one.
  const double fit = OPR_ask_nurbs_default_fit_tol(r.tolerances);
  r.join = operation->ask_int(PARAM_ATT_NURBS_JOIN_SEGMENTS);
  r.tolerance = operation->ask_length(PARAM_ATT_NURBS_TOLERANCE);
  r.angle = operation->ask_real(PARAM_ATT_NURBS_ANGLE_TOLERANCE);
  if (std::fabs(r.angle) <= kSmallAngle) r.angle = OPR_ask_nurbs_default_ang_tol();
  r.lower = fit / 2.0;
  r.upper = fit * 2.0;
  r.tool_change = UI_OPER_tool_change_data_t{};
  // Set after the struct has been cleared and before UI_OPER_get_data_to_dialog runs, so that the
  // call finds the string in place.
  r.tool_change.text_field = &r.tool_change_text;
  UI_OPER_get_data_to_dialog(operation, &r.tool_change);
  if (is_one_of(r.type, kContactTypes)) r.contact = SCOPR_ask_output_type(operation) == kContactOutputType ? 1 : 0;
}

// ---- NURBS options ----------------------------------------------------------------

enum NurbsEntry : int { kJoin = 0, kNurbsAngle = 1, kFittingLabel = 3, kTolerance = 4, kScale = 5, kNurbsItems = 6 };

// Keeps the rule nurbs_dialog starts with: the angle field is sensitive only while Join Segments
// is on. The new state is read from the call data.
int join_changed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  mtChangeItemSensitivity(cb->dialog, kNurbsAngle, call->int_value != 0);
  return 1;
}

int angle_changed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  if (call->real_value < kSmallAngle) {
    mtSetItemReal(cb->dialog, kNurbsAngle, OPR_ask_nurbs_default_ang_tol());
    mtStatusAreaImmediate(platform::translate("Invalid Angular Tolerance"));
  } else {
    mtClearStatusArea();
  }
  return 1;
}

int tolerance_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* r = static_cast<Record*>(client);
  // A fit needs a tolerance: a value not above 0 is refused and the field
  // shows the tolerance again.
  if (!(call->real_value > 0.0)) {
    mtSetItemReal(cb->dialog, kTolerance, r->tolerance);
    mtStatusAreaImmediate(platform::translate("The tolerance must be greater than zero"));
    return 1;
  }
  mtClearStatusArea();
  r->tolerance = call->real_value;
  // The limits are widened before the scale gets the new value; otherwise a tolerance beyond the
  // old range would be set on a scale that does not reach it.
  adjust_limits(*r);
  MT_set_scale_limits(cb->dialog, kScale, r->lower, r->upper);
  mtSetItemReal(cb->dialog, kScale, r->tolerance);
  return 1;
}

int scale_moved(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* r = static_cast<Record*>(client);
  // The limits need no adjusting here, since the value comes from a scale already bounded by them.
  r->tolerance = call->real_value;
  mtSetItemReal(cb->dialog, kTolerance, r->tolerance);
  return 1;
}

// Called when the NURBS dialog is accepted and again by apply when the motion is NURBS. After the
// first call the three attributes are in the operation, whatever answer the main dialog gets
// later.
void write_nurbs_options(PARAM& operation, const Record& r) {
  operation.set_int(PARAM_ATT_NURBS_JOIN_SEGMENTS, r.join);
  operation.set_length(PARAM_ATT_NURBS_TOLERANCE, r.tolerance);
  operation.set_real(PARAM_ATT_NURBS_ANGLE_TOLERANCE, r.angle);
}

int nurbs_dialog(Record& r) {
  // The Tolerance and scale callbacks keep their value in the record at
  // once; a dialog that is not accepted leaves the record as it found it.
  const Record before = r;
  // The stored tolerance may lie outside the limits fill derived from the default fit, so they are
  // widened before the scale is built from them.
  adjust_limits(r);
  std::array<MT_item_s, kNurbsItems> items;
  MT_initialize_item(&items[kJoin], MT_KIND_TOGGLE, "Join Segments");
  items[kJoin].int_value = &r.join;
  MT_add_callback(&items[kJoin], MT_REASON_VALUE_CHANGED, join_changed, &r);
  MT_initialize_item(&items[kNurbsAngle], MT_KIND_REAL, "Angle Tolerance");
  items[kNurbsAngle].real_value = &r.angle;
  items[kNurbsAngle].sensitive = r.join != 0;
  MT_add_callback(&items[kNurbsAngle], MT_REASON_VALUE_CHANGED, angle_changed, &r);
  MT_initialize_item(&items[2], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kFittingLabel], MT_KIND_LABEL, "Fitting Control");
  MT_initialize_item(&items[kTolerance], MT_KIND_REAL, "Tolerance");
  items[kTolerance].real_value = &r.tolerance;
  MT_add_callback(&items[kTolerance], MT_REASON_VALUE_CHANGED, tolerance_changed, &r);
  // A real scale between the limits; its two ends are labelled.
  MT_initialize_item(&items[kScale], MT_KIND_SCALE, "Tighter");
  items[kScale].options = {"Tighter", "Looser"};
  items[kScale].real_value = &r.tolerance;
  items[kScale].lower = r.lower;
  items[kScale].upper = r.upper;
  MT_add_callback(&items[kScale], MT_REASON_SCALE_MOVED, scale_moved, &r);

  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer =
      mtDialogExtended("Nurbs Motion Control Options", "Nurbs Motion", kNurbsItems, items.data(), &attrs);
  if (answer == MT_ANSWER_OK) {
    write_nurbs_options(*r.operation, r);
  } else {
    r.tolerance = before.tolerance;
    r.lower = before.lower;
    r.upper = before.upper;
  }
  // Removes a refusal message that angle_changed or tolerance_changed may have left.
  mtClearStatusArea();
  return answer;
}

// ---- the main dialog --------------------------------------------------------------

// A change of these entries ends the event loop with the entry's index.
int end_with_entry(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  // cb->index is the entry's own position, so the answer equals the Entry constant tested in the
  // main switch.
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

int motion_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  // Without this mark apply would write the stored motion back, since a menu value of 0 may merely
  // stand in for a stored choice the menu does not offer.
  static_cast<Record*>(client)->motion_chosen = 1;
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

int start_row_pressed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  // Button 0 is Retrieve and the other is Edit, following the order of row.options in add_events.
  mtEndEventLoop(cb->dialog, call->int_value == 0 ? kRetrieveStart : kEditStart);
  return 1;
}

int end_row_pressed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  mtEndEventLoop(cb->dialog, call->int_value == 0 ? kRetrieveEnd : kEditEnd);
  return 1;
}

// The legacy environment follows a new spindle axis at once.
int spindle_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  static_cast<Record*>(client)->spindle = call->int_value;
  // Stored before et0174 is called, because that routine receives the address of this field.
  campe().spindle_axis = call->int_value;
  const int follow = 1;
  et0174(&campe().spindle_axis, &follow);
  return 1;
}

// The apply step, run when the dialog is accepted.
int apply(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* r = static_cast<Record*>(client);
  // Brings the toolkit's current values into the record the items point at. Everything below reads
  // the record, so this must come first.
  MT_update_dialog_data(cb->dialog);
  PARAM& operation = *r->operation;
  MCE_set_startup_status(r->start_on);
  MCE_set_endofpath_status(r->end_on);
  if (r->motion_chosen) r->motion = r->shown_motion;
  // Goes back to the attribute's count, one lower than the record's: NURBS, 3, is stored as 2 and
  // Linear Only, 0, as -1.
  operation.set_int(PARAM_ATT_MOTION_OUTPUT, r->motion - 1);
  // The operation gets the fitting values only for NURBS output, while globap() below takes them
  // for every motion.
  if (r->motion == kNurbs) write_nurbs_options(operation, *r);
  globap().motion_output = r->motion - 1;
  globap().join_segments = r->join;
  globap().tolerance = r->tolerance;
  globap().angle_tolerance = r->angle;
  UI_OPER_update_data_from_dialog(&operation, &r->tool_change);
  if (is_one_of(r->type, kContactTypes)) SCOPR_set_output_type(&operation, r->contact ? kContactOutputType : 0);
  return 1;
}

void add_events(std::vector<MT_item_s>& items, int toggle, const char* label, int* on, int exist,
                MT_callback_fn row_pressed) {
  MT_initialize_item(&items[toggle], MT_KIND_TOGGLE, label);
  items[toggle].int_value = on;
  items[toggle].sensitive = exist != 0;
  MT_add_callback(&items[toggle], MT_REASON_VALUE_CHANGED, end_with_entry, nullptr);
  // The button box takes the index right after its toggle, so each toggle constant must be
  // followed directly by its row: 5 and 6 for the start, 7 and 8 for the end.
  MT_item_s& row = items[toggle + 1];
  MT_initialize_item(&row, MT_KIND_BUTTON_BOX, "");
  row.options = {"Retrieve", "Edit"};
  MT_add_callback(&row, MT_REASON_ACTIVATED, row_pressed, nullptr);
}

// Builds the entries of the table; answers the number used.
int build(std::vector<MT_item_s>& items, Record& r) {
  const bool hide_respecify = is_one_of(r.type, kHiddenRespecifyTypes);
  MT_initialize_item(&items[kRespecify], MT_KIND_BUTTON, "Respecify Tool");
  items[kRespecify].sensitive = r.respecify_allowed != 0;
  items[kRespecify].visible = !hide_respecify;
  MT_initialize_item(&items[kRespecifySeparator], MT_KIND_SEPARATOR, "");
  items[kRespecifySeparator].visible = !hide_respecify;
  MT_initialize_item(&items[kMotionLabel], MT_KIND_LABEL, "Motion Output");
  MT_initialize_item(&items[kMotion], MT_KIND_OPTION_MENU, "");
  items[kMotion].options = motion_choices(r);
  items[kMotion].int_value = &r.shown_motion;
  MT_add_callback(&items[kMotion], MT_REASON_VALUE_CHANGED, motion_changed, &r);
  MT_initialize_item(&items[kMotionSeparator], MT_KIND_SEPARATOR, "");
  add_events(items, kStartToggle, "Start Events", &r.start_on, r.start_exist, start_row_pressed);
  add_events(items, kEndToggle, "End Events", &r.end_on, r.end_exist, end_row_pressed);
  MT_initialize_item(&items[kEventsSeparator], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kContact], MT_KIND_TOGGLE, "Output Contact Data");
  items[kContact].int_value = &r.contact;
  items[kContact].sensitive = is_one_of(r.type, kContactTypes);
  MT_initialize_item(&items[kContactSeparator], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kSpindle], MT_KIND_OPTION_MENU, "Spindle Axis");
  items[kSpindle].options = {"MCS x", "MCS y"};
  items[kSpindle].int_value = &r.spindle;
  items[kSpindle].sensitive = turning_mode(r.mode);
  MT_add_callback(&items[kSpindle], MT_REASON_VALUE_CHANGED, spindle_changed, &r);
  MT_initialize_item(&items[kSpindleSeparator], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kApply], MT_KIND_OK_HOOK, "");
  items[kApply].dialog_fn = apply;
  items[kApply].dialog_client = &r;
  // The answer is the count of all items, fixed entries included, which the caller passes on as
  // the size of the dialog.
  return UI_OPER_build_tool_change_dialog(r.operation, items.data(), &r.tool_change, kToolChange);
}

void respecify_tool(Record& r) {
  // The dialog object is created in this pool, which lasts until the function returns and so
  // outlives the group edit run.
  platform::PoolGuard pool("CUI_machine_control");
  UI_PARAM_s* dialog = UI_CAM_create_ui_obj(r.operation, pool.get());
  if (!dialog) return;
  const std::string text = platform::translate("Respecify Tool");
  if (UI_OPER_run_group_edit_dialog(dialog, text.c_str(), text.c_str()) != MT_ANSWER_OK) return;
  OPR_set_tool(r.operation, OPR_ask_tool(r.operation));
  // The group edit may have changed these values. Without reading them again, the next pass would
  // show the old ones and apply would write them back.
  UI_OPER_get_data_to_dialog(r.operation, &r.tool_change);
}

void retrieve_events(Record& r, int kind) {
  const bool start = kind == kStartKind;
  platform::HelpContextGuard help(start ? "UI_CAM_STARTUP" : "UI_CAM_ENDOFPATH");
  unsigned* set = start ? r.start_set : r.end_set;
  UI_retrieve_udes(r.operation, r.mode, kind, set, start ? &r.start_on : &r.end_on);
  (start ? r.start_exist : r.end_exist) = *set != 0 ? 1 : 0;
}

void edit_events(Record& r, int kind) {
  const bool start = kind == kStartKind;
  int& on = start ? r.start_on : r.end_on;
  int& exist = start ? r.start_exist : r.end_exist;
  // Taken before the edit changes either value. From off and empty, adding two events gives on 1
  // and exist 1. A set that had events but was switched off stays off, and a set left empty ends
  // with both at 0.
  const bool was_empty = on == 0 && exist == 0;
  const int count = start ? UI_edit_oper_start_udes(r.mode, kind, r.start_set, r.operation)
                          : UI_edit_udes(r.mode, kind, r.end_set);
  if (was_empty) on = count != 0 ? 1 : 0;
  exist = count != 0 ? 1 : 0;
  if (count == 0) on = 0;
}

int response_of(int answer) {
  if (answer == MT_ANSWER_BACK) return 1;
  if (answer == MT_ANSWER_CANCEL) return 2;
  return 3;
}

}  // namespace

extern "C" int CUI_machine_control(PARAM* operation, unsigned* start_set, int* start_on, unsigned* end_set,
                                   int* end_on, int) {
  // A missing operation or event set ends as Cancel before anything is read. The two flag pointers
  // may be null: fill then starts from 0, and OK writes nothing back through them.
  if (!operation || !start_set || !end_set) return 2;
  Record r;
  fill(r, operation, start_set, start_on, end_set, end_on);
  platform::HelpContextGuard help("UI_CAM_MACHCON");
  for (;;) {
    // The items are built anew for each pass but point into r, which is filled once before the
    // loop. Earlier choices therefore carry over, while sensitivity and tool-change rows follow
    // the current state.
    std::vector<MT_item_s> items(kBuildRoom);
    const int count = build(items, r);
    if (count > kMaxItems)
      ERROR_internal(__FILE__, __LINE__, "The number of dialog items used are more than the space allocated");
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int answer = mtDialogExtended("Machine Control Options", "Machine Control", count, items.data(), &attrs);
    switch (answer) {
      case kRespecify:
        respecify_tool(r);
        break;
      case kMotion:
        // The choice is taken over before the NURBS options open, so leaving those without OK
        // still keeps NURBS as the motion.
        r.motion = r.shown_motion;
        if (r.motion == kNurbs) {
          platform::HelpContextGuard nurbs_help("UI_CAM_NURBS");
          nurbs_dialog(r);
        }
        break;
      case kStartToggle:
      case kEndToggle:
        break;
      case kRetrieveStart:
        retrieve_events(r, kStartKind);
        break;
      case kEditStart:
        edit_events(r, kStartKind);
        break;
      case kRetrieveEnd:
        retrieve_events(r, kEndKind);
        break;
      case kEditEnd:
        edit_events(r, kEndKind);
        break;
      case MT_ANSWER_BACK:
      case MT_ANSWER_CANCEL:
        return response_of(answer);
      default:
        // The caller's flags are written only on this way out; Back and Cancel return above
        // without touching them.
        if (start_on) *start_on = r.start_on;
        if (end_on) *end_on = r.end_on;
        return response_of(answer);
    }
  }
}
