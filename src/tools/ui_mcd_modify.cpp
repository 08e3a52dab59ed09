/*
 * Runs the modal dialogs that edit one machining-data record, cut method, material or machine
 * rigidity, on working values that go back into the record after OK. The machining-data dialog
 * works on one form kept in the host context: the record's texts become inch and metric twins, the
 * twins of one unit system fill the fields, callbacks recompute the dependent fields, and the OK
 * check turns the fields into twins again before they are written as text. The plain dialogs edit
 * local string buffers and share the same OK check for the uniqueness of the reference. Callbacks
 * reach their data through a McdCheck on the stack of the function that runs the dialog.
 */
#include "tools/ui_mcd_modify.hpp"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/machining_data_io.hpp"
#include "host/cam/session.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/component.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"
#include "platform/translate.hpp"

namespace {

// Each pair of factors is reciprocal, so a value converted to the other system and back returns to
// itself apart from rounding. Lengths and feeds use the inch pair, surface speeds the foot pair.
constexpr double kModifyMmPerInch = 25.4;
constexpr double kModifyInchPerMm = 0.03937007874015748;
constexpr double kModifyMetrePerFoot = 0.3048;
constexpr double kModifyFootPerMetre = 3.280839895013123;
constexpr double kModifyPi = 3.14159265358979323846;

// Positions of the machining-data record dialog.
enum McdRecordItem : int {
  // These numbers are indexes into the item array of ui_mcd_edit_record and are also what
  // callbacks get as cb->index, so both must change together. Positions 6, 13 and 14 are
  // separators and a label without a name here; the seven percentages take 15 to 21.
  kRecLibref = 0, kRecUnits = 1, kRecDiameter = 2, kRecLength = 3, kRecDepth = 4, kRecStepover = 5,
  kRecSpeed = 7, kRecSpindle = 8, kRecFeedPerTooth = 9, kRecFeedRate = 10, kRecCutUnits = 11, kRecFlutes = 12,
  kRecFirstPercent = 15, kRecOkHook = 22, kRecShownHook = 23, kRecItemCount = 24
};

// The form outlives the dialog, which is how cut_units carries over to the next one.
// ui_mcd_edit_record refills the other working values each time it starts.
struct McdModifyState {
  UI_MCD_record_form_s form;
};
McdModifyState& ui_mcd_modify_state() { return host::context().slot<McdModifyState>(); }

// What the OK check of a dialog needs: the kind of record (0 machining
// data, 1 cut method, 2 tool material, 3 part material), the reference at
// open and, for kind 0, the working values.
struct McdCheck {
  int kind = 0;
  std::string libref_at_open;
  // Stays null for the plain dialogs; the OK check returns for their kinds before it needs the
  // form.
  UI_MCD_record_form_s* form = nullptr;
};

// Reads the leading number and ignores what follows it. Text without a number gives 0, and so do
// "nan", "inf" and a value such as "1e400" that overflows to infinity.
double modify_real_of(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

// Holds values at the bounds of an int, which matters where long is wider: "3000000000" becomes
// 2147483647. Reading stops at the first character that is not a digit, so "12.7" gives 12.
int modify_int_of(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value < INT_MIN) return INT_MIN;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

std::string modify_real_text(double value) {
  // The largest double has 309 digits before the point; with sign, point and six decimals it still
  // fits this buffer.
  char out[512];
  std::snprintf(out, sizeof out, "%.*f", 6, std::isfinite(value) ? value : 0.0);
  return out;
}

std::string modify_percent_text(int value) {
  char out[32];
  // Six is a minimum width: 75 gets four leading blanks, while a longer number is written whole.
  std::snprintf(out, sizeof out, "%6d", value);
  return out;
}

// Brings the length unit of the surface speed to that of the diameter: 1000 mm in a metre, 12
// inches in a foot.
double speed_factor(int units) { return units == 1 ? 1000.0 : 12.0; }

// The shown fields into both twins in the units they are shown in.
void fields_into_twins(UI_MCD_record_form_s& form) {
  form.working_libref = form.shown_libref;
  // The fields still hold values in shown_units, so that decides the conversion, and current_units
  // is set back to it. A caller in the middle of a units switch must save the user's new choice
  // first.
  form.current_units = form.shown_units;
  const double fields[5] = {form.diameter, form.length, form.depth, form.stepover, form.feed_per_tooth};
  // The metric twin is taken from the index right after the inch one, so the enumeration must keep
  // each pair adjacent in that order.
  const int twins[5] = {UI_MCD_DIAM_IN, UI_MCD_LENGTH_IN, UI_MCD_DEPTH_IN, UI_MCD_STEPOVER_IN, UI_MCD_FEED_IN};
  for (int k = 0; k < 5; ++k) {
    double& inch = form.twins[static_cast<std::size_t>(twins[k])];
    double& metric = form.twins[static_cast<std::size_t>(twins[k] + 1)];
    // The shown value is stored as it is and its twin is overwritten by conversion: 0.5 shown in
    // inches gives 0.5 and 12.7. A twin that disagreed with the shown one before is thereby
    // replaced.
    if (form.shown_units == 1) {
      metric = fields[k];
      inch = fields[k] * kModifyInchPerMm;
    } else {
      inch = fields[k];
      metric = fields[k] * kModifyMmPerInch;
    }
  }
  // Surface speed is in feet or metres, not inches or millimetres, so it cannot go through the
  // loop above: 100 feet per minute becomes 30.48 metres per minute.
  if (form.shown_units == 1) {
    form.twins[UI_MCD_SPEED_MM] = form.surface_speed;
    form.twins[UI_MCD_SPEED_IN] = form.surface_speed * kModifyFootPerMetre;
  } else {
    form.twins[UI_MCD_SPEED_IN] = form.surface_speed;
    form.twins[UI_MCD_SPEED_MM] = form.surface_speed * kModifyMetrePerFoot;
  }
  // The flutes the user typed are kept with the twins, so a units switch
  // does not lose them.
  form.flutes = form.shown_flutes;
}

// The working values shown in the current units.
void show_form(UI_MCD_record_form_s& form) {
  form.shown_libref = form.working_libref;
  form.shown_flutes = form.flutes;
  form.shown_units = form.current_units;
  // Used as an offset from an inch index to the twin that is to be shown.
  const std::size_t metric = form.shown_units == 1 ? 1 : 0;
  form.diameter = form.twins[UI_MCD_DIAM_IN + metric];
  form.length = form.twins[UI_MCD_LENGTH_IN + metric];
  form.depth = form.twins[UI_MCD_DEPTH_IN + metric];
  form.stepover = form.twins[UI_MCD_STEPOVER_IN + metric];
  form.surface_speed = form.twins[UI_MCD_SPEED_IN + metric];
  form.feed_per_tooth = form.twins[UI_MCD_FEED_IN + metric];
  const double f = speed_factor(form.shown_units);
  // Spindle speed and feed rate have no twins; they are derived anew at each showing. The spindle
  // speed must come first because a feed rate per minute is computed from it.
  form.spindle_speed = ui_mcd_spindle_speed(f, form.surface_speed, form.diameter);
  form.feed_rate = ui_mcd_cut_feed_rate(form.cut_units, form.shown_flutes, form.feed_per_tooth, form.spindle_speed);
}

// The position of an option is the value of cut_units: per minute at 0, per revolution at 1, in
// both unit systems.
std::vector<std::string> cut_unit_options(int units) {
  return units == 1 ? std::vector<std::string>{"mmpm", "mmpr"} : std::vector<std::string>{"ipm", "ipr"};
}
const char* speed_label(int units) { return units == 1 ? "Surface Speed - SMM" : "Surface Speed - SFM"; }

// The client pointer must be the McdCheck given when the callback was registered, and that object
// must live until the dialog has closed.
McdCheck* check_of(void* client) { return static_cast<McdCheck*>(client); }

// A value of the machining-data dialog changed: the dialog's values are
// taken, what follows from the changed one is computed and all is shown.
int ui_mcd_record_changed_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_MCD_record_form_s& form = *check_of(client)->form;
  // The bound variables are stale until this call, so it has to come before any computation.
  MT_update_dialog_data(cb->dialog);
  const double f = speed_factor(form.shown_units);
  switch (cb->index) {
    // Surface speed and feed per tooth are held, and the other two follow. In millimetres, a speed
    // of 100 and a diameter of 10 give 3183 revolutions; with 2 flutes at 0.1 per tooth the feed
    // is 636.6 per minute.
    case kRecDiameter:
    case kRecSpeed:
      form.spindle_speed = ui_mcd_spindle_speed(f, form.surface_speed, form.diameter);
      form.feed_rate = ui_mcd_cut_feed_rate(form.cut_units, form.shown_flutes, form.feed_per_tooth, form.spindle_speed);
      break;
    // A typed spindle speed is kept as entered and the surface speed follows: 3000 revolutions at
    // a 10 mm diameter give about 94.25 metres per minute.
    case kRecSpindle:
      form.surface_speed = ui_mcd_surface_speed(f, form.diameter, form.spindle_speed);
      form.feed_rate = ui_mcd_cut_feed_rate(form.cut_units, form.shown_flutes, form.feed_per_tooth, form.spindle_speed);
      break;
    // The feed rate keeps its number and the feed per tooth is derived from it: 600 per minute at
    // 3000 revolutions with 2 flutes gives 0.1.
    case kRecFeedRate:
    case kRecCutUnits:
      form.feed_per_tooth = ui_mcd_feed_per_tooth(form.cut_units, form.shown_flutes, form.feed_rate, form.spindle_speed);
      break;
    case kRecFeedPerTooth:
    case kRecFlutes:
      form.feed_rate = ui_mcd_cut_feed_rate(form.cut_units, form.shown_flutes, form.feed_per_tooth, form.spindle_speed);
      break;
    case kRecUnits: {
      // The radio box has already put the new units into current_units while the fields still hold
      // values in the old ones. fields_into_twins converts by the old units and overwrites
      // current_units, so the choice is saved and put back before show_form picks the twins. A
      // diameter of 0.5 inch is then shown as 12.7.
      const int chosen = form.current_units;
      fields_into_twins(form);
      form.current_units = chosen;
      show_form(form);
      const std::vector<std::string> options = cut_unit_options(form.shown_units);
      const char* labels[2] = {options[0].c_str(), options[1].c_str()};
      // The labels follow the unit system, while cut_units keeps its value because each position
      // means the same in both lists.
      MT_change_option_menu_options(cb->dialog, kRecCutUnits, 2, labels);
      mtChangeItemLabel(cb->dialog, kRecSpeed, speed_label(form.shown_units));
      break;
    }
    default:
      break;
  }
  // Puts the recomputed variables back into the visible fields; without it the user would keep
  // seeing the old numbers.
  mtUpdateItemValues(cb->dialog);
  return 1;
}

// The OK check of every record dialog but the machine's.
int ui_mcd_record_ok_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  McdCheck& check = *check_of(client);
  // The text is read straight from the item because the bound variables have not been taken over
  // yet. This needs the reference to be item 0 in each dialog that uses this check.
  const std::string libref = mtAskItemText(cb->dialog, 0);
  // An unchanged reference must pass untested: the record being edited may itself be in the store
  // under it and would be found as a clash.
  if (libref != check.libref_at_open && !ui_mcd_libref_unique(libref, check.kind)) {
    mtErrorDialog(platform::translate("Input Validation"),
                  {platform::translate("Library Reference:"), platform::translate("The value entered is not unique."), "",
                   platform::translate("Please enter a new value")});
    // The reference, and every field changed since the dialog last took its
    // values, return to the working values.
    if (check.form) check.form->shown_libref = check.form->working_libref;
    mtUpdateItemValues(cb->dialog);
    return 0;
  }
  // The plain dialogs have no numbers to check and no form, so they finish here.
  if (check.kind != UI_MCD_MACH_DATA) return 1;
  MT_update_dialog_data(cb->dialog);
  UI_MCD_record_form_s& form = *check.form;
  // In tool mode the hidden diameter and length are not tested, since the user could not correct
  // them. The limit of 1e-10 refuses zero and negative values; the fields are compared in the
  // units shown.
  const bool valid = (form.mode == UI_MCD_kModeTool || (form.diameter >= 1e-10 && form.length >= 1e-10)) &&
                     form.depth >= 1e-10 && form.stepover >= 1e-10;
  if (!valid) {
    mtErrorDialog(platform::translate("Input Validation"),
                  {platform::translate("Machining Data:"), platform::translate("Tool Diameter, Tool Length, Cut Depth and"),
                   platform::translate("Stepover values must be greater than zero."), "",
                   platform::translate("Please correct data.")});
    return 0;
  }
  // Runs after both checks have passed, so a refused OK leaves the twins and the working reference
  // as they were. This is also where the typed reference becomes the working one.
  fields_into_twins(form);
  return 1;
}

// In tool mode the diameter and length come from the tool: their fields are
// hidden and the reference (the tool's) cannot be edited.
int ui_mcd_record_shown_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  // Hiding the fields does not clear them: form.diameter still holds its value and takes part in
  // the spindle speed formula.
  if (check_of(client)->form->mode != UI_MCD_kModeTool) return 1;
  mtChangeItemVisibility(cb->dialog, kRecDiameter, false);
  mtChangeItemVisibility(cb->dialog, kRecLength, false);
  MT_set_item_editable(cb->dialog, kRecLibref, false);
  return 1;
}

// The tool library record of the reference: diameter, length and flutes.
void load_tool_values(UI_MCD_record_form_s& form, const std::string& libref) {
  ZID_arssion* session = ZID_arssion_ask_current();
  ZQS::DBC* tools = session ? ZID_arssion_ask_tool_database(session) : nullptr;
  // Without a session or a tool database the values read from the record, and the default flutes,
  // stay in use.
  if (!tools) return;
  try {
    DBC_load_tool_record(tools, libref.c_str(), "");
  } catch (const host::Error&) {
    // A reference the library lacks loads nothing: the values stay.
  }
  double diameter = 0.0, length = 0.0;
  int flutes = 0;
  // A result of 0 means the variable was read; a value that cannot be read leaves its form field
  // alone.
  if (tools->ask_int_variable("cutter_num_flutes(0)", &flutes) == 0) form.flutes = flutes;
  const bool has_diameter = tools->ask_real_variable("cutter_diameter(0)", &diameter) == 0;
  const bool has_length = tools->ask_real_variable("cutter_height(0)", &length) == 0;
  // The tool's sizes are taken to be in the units of the part, whatever units the dialog opens in.
  // In a metric part, 10 fills the metric twin with 10 and the inch twin with about 0.3937.
  const bool inch_part = PART_ask_units() == PART_UNITS_INCH;
  const auto place = [&](int inch_twin, double value) {
    double& inch = form.twins[static_cast<std::size_t>(inch_twin)];
    double& metric = form.twins[static_cast<std::size_t>(inch_twin + 1)];
    if (inch_part) {
      inch = value;
      metric = value * kModifyMmPerInch;
    } else {
      metric = value;
      inch = value * kModifyInchPerMm;
    }
  };
  if (has_diameter) place(UI_MCD_DIAM_IN, diameter);
  if (has_length) place(UI_MCD_LENGTH_IN, length);
}

// Shows a dialog until it answers OK, Back or Cancel; the answer as this
// library's functions give it.
int run_until_answered(const char* cue, const char* title, int count, MT_item_s* items) {
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  while (true) {
    // Another answer than these three shows the dialog again with the same items. Callers receive
    // the converted answer, not the toolkit's own.
    const int answer = mtDialogExtended(cue, title, count, items, &attrs);
    if (answer == MT_ANSWER_OK || answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL)
      return UI_CAM_answer_of_toolkit(answer);
  }
}

// A text field bound to a buffer.
void text_item(MT_item_s& item, const char* label, std::string* buffer) {
  MT_initialize_item(&item, MT_KIND_TEXT, label);
  // The item keeps a pointer to the string, so the string must neither move nor end before the
  // dialog does.
  item.text_value = buffer;
}

void ok_hook(MT_item_s& item, McdCheck* check) {
  MT_initialize_item(&item, MT_KIND_OK_HOOK, "");
  item.dialog_fn = ui_mcd_record_ok_cb;
  item.dialog_client = check;
}

// One of the three plain dialogs: the reference, a separator, then the
// texts; on OK the buffers go back into the fields.
int plain_dialog(const char* title, const char* cue, int kind, std::string& libref,
                 const std::vector<std::pair<const char*, std::string*>>& texts) {
  std::string reference = libref;
  std::vector<std::string> buffers;
  buffers.reserve(texts.size());
  for (const auto& text : texts) buffers.push_back(*text.second);
  McdCheck check;
  check.kind = kind;
  check.libref_at_open = libref;
  // Three more than the texts: reference and separator in front, OK hook at the end. Three texts
  // make six items.
  std::vector<MT_item_s> items(texts.size() + 3);
  text_item(items[0], "Library Reference", &reference);
  MT_initialize_item(&items[1], MT_KIND_SEPARATOR, "");
  // The items point into the buffers from here on, so the vector must not grow any more.
  for (std::size_t k = 0; k < texts.size(); ++k) text_item(items[k + 2], texts[k].first, &buffers[k]);
  ok_hook(items.back(), &check);
  const int answer = run_until_answered(cue, title, static_cast<int>(items.size()), items.data());
  if (answer == MT_ANSWER_OK) {
    // Only the record's own text changes; groups that name the old reference as a key are not
    // touched here.
    libref = reference;
    for (std::size_t k = 0; k < texts.size(); ++k) *texts[k].second = buffers[k];
  }
  return answer;
}

int ui_mcd_machine_shown_cb(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  MT_set_item_editable(cb->dialog, 0, false);
  // Items 3 to 8 are the six texts, which leaves the rigidity at position 2 as the one field that
  // can be edited.
  for (int item = 3; item <= 8; ++item) MT_set_item_editable(cb->dialog, item, false);
  return 1;
}

}  // namespace

UI_MCD_record_form_s& ui_mcd_record_form() { return ui_mcd_modify_state().form; }

double ui_mcd_spindle_speed(double f, double surface_speed, double diameter) {
  if (diameter == 0.0) return 0.0;
  // Adding 0.5 before the cut to a whole number rounds positive speeds to the nearest: a factor of
  // 12, a speed of 100 and a diameter of 0.5 give 763.94, hence 764.
  const double n = f * surface_speed / (kModifyPi * diameter) + 0.5;
  // int() of the value; one beyond an int is held at the int's bound.
  if (std::isnan(n)) return 0.0;
  // The bounds are tested before the cast because converting a double outside the range of an int
  // is undefined.
  if (n >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (n <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<double>(static_cast<int>(n));
}

double ui_mcd_surface_speed(double f, double diameter, double spindle_speed) {
  // The inverse of the spindle speed formula, without rounding. Going back from the rounded 764 at
  // a diameter of 0.5 inch gives about 100.007, not 100. The factor must not be 0.
  return diameter * kModifyPi * spindle_speed / f;
}

double ui_mcd_cut_feed_rate(int cut_units, int flutes, double feed_per_tooth, double spindle_speed) {
  // Per revolution the spindle speed drops out: 2 flutes at 0.1 give 0.2 per revolution, and 600
  // per minute at 3000 revolutions.
  return cut_units == 0 ? flutes * feed_per_tooth * spindle_speed : flutes * feed_per_tooth;
}

double ui_mcd_feed_per_tooth(int cut_units, int flutes, double feed_rate, double spindle_speed) {
  // Without flutes or a turning spindle no feed per tooth can be derived, and 0 is returned
  // instead of dividing by zero.
  if (cut_units == 0) return flutes > 0 && spindle_speed > 0 ? feed_rate / (flutes * spindle_speed) : 0.0;
  return flutes > 0 ? feed_rate / flutes : 0.0;
}

int ui_mcd_edit_record(UI_MCD_record_s* record, UI_MCD_editor_s* /*editor*/, int mode, int* units) {
  if (!record || !units) ERROR_internal(__FILE__, __LINE__, "a machining-data record dialog without a record");
  UI_MCD_record_form_s& form = ui_mcd_record_form();
  // Load.
  form.working_libref = record->libref;
  form.mode = mode;
  // Starting value for the flutes, which are not read from the record; in tool mode the tool's own
  // number may replace it.
  form.flutes = 2;
  form.current_units = *units == 1 ? 1 : 0;
  for (std::size_t k = 0; k < UI_MCD_kReals; ++k) form.twins[k] = modify_real_of(record->reals[k]);
  for (std::size_t k = 0; k < UI_MCD_kPercents; ++k) form.percents[k] = modify_int_of(record->percents[k]);
  // Must come before show_form, which copies the twins into the fields and computes the speeds
  // from them.
  if (mode == UI_MCD_kModeTool) load_tool_values(form, record->libref);
  show_form(form);

  McdCheck check;
  check.kind = UI_MCD_MACH_DATA;
  check.libref_at_open = record->libref;
  check.form = &form;
  const std::vector<std::string> cut_options = cut_unit_options(form.shown_units);
  MT_item_s items[kRecItemCount];
  text_item(items[kRecLibref], "Library Reference", &form.shown_libref);
  MT_initialize_item(&items[kRecUnits], MT_KIND_RADIO, "Input Units");
  items[kRecUnits].options = {"Inches", "Millimeters"};
  // Bound to current_units and not to shown_units, so that after a switch the callback knows both
  // the new units and those the fields are still in.
  items[kRecUnits].int_value = &form.current_units;
  const std::pair<int, const char*> reals[] = {{kRecDiameter, "Diameter"},           {kRecLength, "Length"},
                                               {kRecDepth, "Cut Depth"},             {kRecStepover, "##22Stepover"},
                                               {kRecSpeed, speed_label(form.shown_units)},
                                               {kRecSpindle, "Spindle Speed"},       {kRecFeedPerTooth, "Feed per Tooth"},
                                               {kRecFeedRate, "Cut Feed Rate"}};
  // Paired with the list above by position; a field added to one must be added at the same place
  // in the other.
  double* bound[] = {&form.diameter, &form.length, &form.depth, &form.stepover,
                     &form.surface_speed, &form.spindle_speed, &form.feed_per_tooth, &form.feed_rate};
  for (std::size_t k = 0; k < std::size(reals); ++k) {
    MT_initialize_item(&items[reals[k].first], MT_KIND_REAL, reals[k].second);
    items[reals[k].first].real_value = bound[k];
  }
  MT_initialize_item(&items[6], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kRecCutUnits], MT_KIND_OPTION_MENU, "Cut Units");
  items[kRecCutUnits].options = cut_options;
  items[kRecCutUnits].int_value = &form.cut_units;
  MT_initialize_item(&items[kRecFlutes], MT_KIND_INTEGER, "Number of Flutes");
  items[kRecFlutes].int_value = &form.shown_flutes;
  MT_initialize_item(&items[13], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[14], MT_KIND_LABEL, "Feed Rate Percentages");
  const char* percent_labels[UI_MCD_kPercents] = {"Approach", "Engage", "First Cut", "##23Stepover",
                                                  "Retract",  "Return", "Departure"};
  for (int k = 0; k < UI_MCD_kPercents; ++k) {
    MT_initialize_item(&items[kRecFirstPercent + k], MT_KIND_INTEGER, percent_labels[k]);
    items[kRecFirstPercent + k].int_value = &form.percents[static_cast<std::size_t>(k)];
  }
  // Length, depth and stepover have no callback because no other field is computed from them;
  // their values are taken at the next update or at OK.
  for (int changing : {kRecUnits, kRecDiameter, kRecSpeed, kRecSpindle, kRecFeedPerTooth, kRecFeedRate, kRecCutUnits,
                       kRecFlutes})
    MT_add_callback(&items[changing], MT_REASON_VALUE_CHANGED, ui_mcd_record_changed_cb, &check);
  ok_hook(items[kRecOkHook], &check);
  MT_initialize_item(&items[kRecShownHook], MT_KIND_SHOW_HOOK, "");
  items[kRecShownHook].dialog_fn = ui_mcd_record_shown_cb;
  items[kRecShownHook].dialog_client = &check;

  const int answer = run_until_answered("Specify parameters", "Edit Machining Data Record", kRecItemCount, items);
  // Back and Cancel leave the record and *units untouched. A changed cut_units remains even then,
  // because its item is bound directly to the lasting form.
  if (answer != MT_ANSWER_OK) return answer;
  // With a store running, the reference must change through the store so that its count of
  // references stays in step with the record; without one there is no index to maintain.
  if (ui_mcd_store())
    ui_mcd_set_record_libref(record, form.working_libref);
  else
    record->libref = form.working_libref;
  // Both twins are written, whichever system was shown: a diameter of 0.5 inch is stored as
  // "0.500000" and "12.700000".
  for (std::size_t k = 0; k < UI_MCD_kReals; ++k) record->reals[k] = modify_real_text(form.twins[k]);
  for (std::size_t k = 0; k < UI_MCD_kPercents; ++k) record->percents[k] = modify_percent_text(form.percents[k]);
  *units = form.current_units;
  return answer;
}

int ui_mcd_edit_cut_method(UI_MCD_cut_method_s* method, UI_MCD_editor_s* /*editor*/) {
  // A missing record is answered like a cancelled dialog, so callers need no test of their own;
  // the material and machine dialogs do the same.
  if (!method) return UI_CAM_kAnswerCancel;
  return plain_dialog("Edit Cut Method", "Specify Cut Method Data", UI_MCD_CUT_METHOD, method->libref,
                      {{"Mode", &method->mode}, {"Name", &method->name}, {"Description", &method->description}});
}

int ui_mcd_edit_part_material(UI_MCD_part_material_s* material, UI_MCD_editor_s* /*editor*/) {
  if (!material) return UI_CAM_kAnswerCancel;
  // All fields are plain texts, the hardness too: nothing checks that it is a number.
  return plain_dialog("Edit Part Material", "Specify Part Material Data", UI_MCD_PART_MATERIAL, material->libref,
                      {{"Code", &material->code},
                       {"Name", &material->name},
                       {"Description", &material->description},
                       {"Hardness", &material->hardness}});
}

int ui_mcd_edit_tool_material(UI_MCD_tool_material_s* material, UI_MCD_editor_s* /*editor*/) {
  if (!material) return UI_CAM_kAnswerCancel;
  return plain_dialog("Edit Tool Material", "Specify Tool Material Data", UI_MCD_TOOL_MATERIAL, material->libref,
                      {{"Name", &material->name}, {"Description", &material->description}});
}

int ui_mcd_edit_machine(UI_MCD_machine_s* machine, UI_MCD_editor_s* /*editor*/) {
  if (!machine) return UI_CAM_kAnswerCancel;
  std::string reference = machine->libref;
  double rigidity = modify_real_of(machine->rigidity);
  // Copies serve as buffers for the display, and they are dropped afterwards.
  std::string texts[6] = {machine->type, machine->description, machine->manufacturer,
                          machine->controller, machine->config_file, machine->part_file_path};
  const char* labels[6] = {"##444Type", "Description", "Manufacturer", "Controler", "Post Processor", "Part File Path"};
  MT_item_s items[10];
  text_item(items[0], "Library Reference", &reference);
  MT_initialize_item(&items[1], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[2], MT_KIND_REAL, "Rigidity");
  items[2].real_value = &rigidity;
  for (int k = 0; k < 6; ++k) text_item(items[3 + k], labels[k], &texts[k]);
  MT_initialize_item(&items[9], MT_KIND_SHOW_HOOK, "");
  items[9].dialog_fn = ui_mcd_machine_shown_cb;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  // There is no OK check here: the reference cannot be edited, so it cannot clash, and the
  // rigidity is accepted as entered.
  const int answer =
      UI_CAM_answer_of_toolkit(mtDialogExtended("Specify Machine Rigidity", "Edit Machine Rigidity", 10, items, &attrs));
  if (answer == MT_ANSWER_OK) machine->rigidity = modify_real_text(rigidity);
  return answer;
}
