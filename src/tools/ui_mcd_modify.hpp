// The machining-data editor's record dialogs: the machining-data record
// dialog (also used, in tool mode, for tool machining data) that shows a
// record in one unit system at a time, keeps its inch and metric twins
// consistent and computes spindle speed and cut feed rate from surface
// speed, feed per tooth and the number of flutes both ways; and the plain
// dialogs of a cut method, a part material, a tool material and a machine's
// rigidity. Each answers -2 OK, -3 Cancel or -4 Back; nothing reaches the
// record before OK.
#pragma once

#include <array>
#include <string>

#include "tools/ui_mcd_store.hpp"

struct UI_MCD_editor_s;

// Modes of the machining-data record dialog.
inline constexpr int UI_MCD_kModeNormal = 0;
inline constexpr int UI_MCD_kModeTool = 5;

// The working values of the machining-data record dialog: one set for the
// process (Cut Units keeps the user's last choice from one dialog to the
// next; everything else is filled when a dialog starts).
struct UI_MCD_record_form_s {
  std::string shown_libref;    // the reference field
  std::string working_libref;  // the reference the record will get
  double diameter = 0.0, length = 0.0, depth = 0.0, stepover = 0.0;
  double surface_speed = 0.0, feed_per_tooth = 0.0, spindle_speed = 0.0, feed_rate = 0.0;
  int shown_flutes = 2;
  int shown_units = 0;    // the units the fields are shown in: 0 inches, 1 millimetres
  int cut_units = 0;      // 0 per minute, 1 per revolution
  int current_units = 0;  // the Input Units radio box
  int mode = UI_MCD_kModeNormal;
  std::array<double, UI_MCD_kReals> twins{};
  std::array<int, UI_MCD_kPercents> percents{};
  int flutes = 2;
};
UI_MCD_record_form_s& ui_mcd_record_form();

// The formulas (f: 1000 for millimetres, 12 for inches). The spindle speed
// is a whole number, 0 for a diameter of 0, and bounded to an int.
double ui_mcd_spindle_speed(double f, double surface_speed, double diameter);
double ui_mcd_surface_speed(double f, double diameter, double spindle_speed);
double ui_mcd_cut_feed_rate(int cut_units, int flutes, double feed_per_tooth, double spindle_speed);
double ui_mcd_feed_per_tooth(int cut_units, int flutes, double feed_rate, double spindle_speed);

// "Edit Machining Data Record" for the record: mode UI_MCD_kModeNormal or
// UI_MCD_kModeTool (the diameter, length and flutes then come from the
// tool library record of the reference); `units` (0 inches, 1 millimetres)
// is the units the dialog opens in and, on OK, receives the units it ended
// in. On OK the record takes the reference, the twelve twins ("%.6f") and
// the seven percentages ("%6d").
int ui_mcd_edit_record(UI_MCD_record_s* record, UI_MCD_editor_s* editor, int mode, int* units);

// "Edit Cut Method", "Edit Part Material", "Edit Tool Material": on OK the
// record's texts are replaced (empty texts included). A reference another
// record of the kind has is refused and the dialog stays open.
int ui_mcd_edit_cut_method(UI_MCD_cut_method_s* method, UI_MCD_editor_s* editor);
int ui_mcd_edit_part_material(UI_MCD_part_material_s* material, UI_MCD_editor_s* editor);
int ui_mcd_edit_tool_material(UI_MCD_tool_material_s* material, UI_MCD_editor_s* editor);
// "Edit Machine Rigidity", shown once: only the rigidity can be edited; on
// OK it is stored with six decimals.
int ui_mcd_edit_machine(UI_MCD_machine_s* machine, UI_MCD_editor_s* editor);
