// Stepover Parameters (4055) of wire-EDM operation dialogs: a fixed
// distance, a percentage of the wire diameter, a Variable Stepover table of
// step sizes with pass counts, or an Absolute Stock per pass. The table
// (29 step sizes, 29 pass counts) is edited in a sub-dialog that the type
// menu opens; it is written only when the sub-dialog is accepted, and any
// other answer puts the type the item showed back into the operation.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_items.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/error.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "wire_edm/ui_param_wedm_cut_path.hpp"
#include "wire_edm/ui_wedm_shown.hpp"

namespace {

using ZQS::PARAM;

// Indexed by menu type, so type 2 is stored as code 4. stepover_type_of_code is the inverse, and
// the two must be changed together.
constexpr int kStepoverCodes[] = {1, 3, 4, 5};  // attribute 270 of types 0-3
constexpr int kStepoverScrollPasses = 13;        // the Variable dialog scrolls above
constexpr int kStepoverScrollRows = 22;
// 30 passes give 29 rows, which is as many as the table holds.
constexpr long long kStepoverMaxStockPasses = 30;

// Code 4 and unknown codes both land on type 2. Callers that must tell them apart compare the code
// with kStepoverCodes of the resulting type.
int stepover_type_of_code(int code) {
  switch (code) {
    case 1: return 0;
    case 3: return 1;
    case 5: return 3;
    default: return 2;
  }
}

UI_WEDM_stepover_s* stepover_data(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<UI_WEDM_stepover_s*>(item->data) : nullptr;
}

// Without an operation the diameter counts as 0.0.
double stepover_wire(const PARAM* op) { return op ? op->ask_real(WEOP_ATT_WIRE_DIAMETER_2) : 0.0; }

// What the item shows for the operation's stepover type, percentage and
// distance: a type code outside the four shows as "% Wire"; with that type a
// percentage outside 0 to 100 shows as 0.5, with type Distance a distance
// outside 0 to the wire diameter as half the wire diameter.
wedm_shown::Shown<int> stepover_shown_type(const PARAM* op) {
  const int code = op->ask_int(WEOP_ATT_STEPOVER_TYPE);
  const int type = stepover_type_of_code(code);
  // Mapping the type back shows whether the code was a known one. Code 4 gives type 2 and
  // kStepoverCodes[2] is 4, so it is shown as it is; code 7 also gives type 2 but differs from 4,
  // so it is marked as a substitute.
  return wedm_shown::shown_value(type, code == kStepoverCodes[type], type);
}
wedm_shown::Shown<double> stepover_shown_percentage(const PARAM* op) {
  const double percentage = op->ask_real(WEOP_ATT_STEPOVER_PERCENT);
  // The range matters just while "% Wire" is the type shown; with another type the stored
  // percentage is passed on unchanged.
  const bool as_is = stepover_shown_type(op).shown != 2 || (percentage >= 0.0 && percentage <= 100.0);
  return wedm_shown::shown_value(percentage, as_is, 0.5);
}
wedm_shown::Shown<double> stepover_shown_distance(const PARAM* op) {
  const double distance = op->ask_real(WEOP_ATT_STEPOVER_DISTANCE);
  const double wire = stepover_wire(op);
  // With type Distance and a wire of 0.25, a stored 0.4 shows as 0.125, while 0.2 shows as stored.
  // With other types the distance is not judged.
  const bool as_is = stepover_shown_type(op).shown != 0 || (distance >= 0.0 && distance <= wire);
  return wedm_shown::shown_value(distance, as_is, wire / 2.0);
}

// Total passes, finish plus rough (held at the int limit).
long long stepover_total_passes(const PARAM* op) { return WEOP__ask_num_passes(op); }

const char* stepover_value_label(int type) { return type == 0 ? "Step Size" : "% Wire Diameter"; }

// The 0 serves both the model-from function and the OK hooks of the sub-dialogs as their refusal.
int stepover_refuse(const char* first, const char* second) {
  mtErrorDialog("Error", {first, second});
  return 0;
}

// For cut type 2 this disables the menu's positions 1 and 3, the two choices that lead to a table.
// It is attached to the created reason because it acts on the entries of an existing dialog.
int stepover_menu_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_WEDM_stepover_s*>(client);
  if (!d || !cb || !cb->dialog || WEOP__ask_cut_type(d->operation) != 2) return 1;
  MT_set_option_sensitivity(cb->dialog, d->menu_index, 1, false);
  MT_set_option_sensitivity(cb->dialog, d->menu_index, 3, false);
  return 1;
}

int stepover_type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_WEDM_stepover_s*>(client);
  if (!d || !cb || !cb->dialog || !call) return 1;
  MT_dialog_s* dialog = cb->dialog;
  const int type = call->int_value;
  // One field serves both distance and percentage, so the number typed for the old type is saved
  // before the field is reused. Typing 0.1 as Distance, switching to "% Wire" and back brings 0.1
  // up again.
  if ((d->last_type == 0 || d->last_type == 2) && d->last_type != type)
    (d->last_type == 0 ? d->distance : d->percentage) = mtAskItemReal(dialog, d->value_index);
  // The table types leave the event loop with the menu's index so that the act function can open
  // the sub-dialog. last_type deliberately keeps the previous type, which is what a cancelled
  // sub-dialog returns to.
  if (type == 1 || type == 3) {
    d->type = type;
    mtEndEventLoop(dialog, d->menu_index);
    return 1;
  }
  if (type == d->last_type) return 1;
  if (type != 0 && type != 2) ERROR_internal(__FILE__, __LINE__, "Invalid stepover type");
  // Value, label and sensitivity change together. The sensitivity is set as well because the field
  // starts insensitive when the item was loaded with a table type.
  mtSetItemReal(dialog, d->value_index, type == 0 ? d->distance : d->percentage);
  mtChangeItemLabel(dialog, d->value_index, stepover_value_label(type));
  mtChangeItemSensitivity(dialog, d->value_index, true);
  d->last_type = type;
  return 1;
}

// ---- the table and its sub-dialogs -------------------------------------------------------------

struct StepoverTable {
  // Parallel arrays: steps[k] is used for counts[k] passes, and a count of 0 marks a row that is
  // not used.
  double steps[WEOP_kStepoverRows];
  int counts[WEOP_kStepoverRows];
};

// Rows of the sub-dialogs: total passes - 1, at least 1 and at most 29;
// always 29 for cut type 2.
int stepover_rows(const PARAM* op) {
  if (WEOP__ask_cut_type(op) == 2) return WEOP_kStepoverRows;
  // 5 passes give 4 rows, a single pass still gives 1, and 40 passes are held at 29. The clamp
  // runs on long long, so the cast to int gets a value within the table.
  return static_cast<int>(std::clamp(stepover_total_passes(op) - 1, 1LL, static_cast<long long>(WEOP_kStepoverRows)));
}

// Working copy of one sub-dialog run. The items bind to the addresses of the elements of steps,
// counts and stocks, so these vectors must not change size once the items are built.
struct StepoverRun {
  const PARAM* op = nullptr;
  double wire = 0.0;
  int rows = 0;
  std::vector<double> steps, stocks;  // one per row shown
  std::vector<int> counts;
  // Needed to focus a bad row's field. The stock dialog has one field per row and fills
  // first_index alone.
  std::vector<int> first_index, second_index;  // toolkit indexes of each row's fields
};

int stepover_variable_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto& run = *static_cast<StepoverRun*>(client);
  // Must precede the checks, which read the values through run. The stock hook below does the
  // same.
  MT_update_dialog_data(cb->dialog);
  for (int k = 0; k < run.rows; ++k) {
    const auto row = static_cast<std::size_t>(k);
    // A count of 0 passes. The step size is checked in such unused rows too, so an unused row must
    // also hold a value from 0.0 to the wire diameter.
    if (run.counts[row] < 0) {
      mtSetItemFocus(cb->dialog, run.second_index[row]);
      return stepover_refuse("Number of passes cannot be negative!", "Enter a value larger than 0.");
    }
    if (run.steps[row] < 0.0 || run.steps[row] > run.wire) {
      mtSetItemFocus(cb->dialog, run.first_index[row]);
      return stepover_refuse("Invalid Stepover Value Specified!", "Enter a value between 0.0 and wire diameter.");
    }
  }
  return 1;
}

int stepover_stock_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto& run = *static_cast<StepoverRun*>(client);
  MT_update_dialog_data(cb->dialog);
  const char* kInvalid = "Invalid Stock Value Specified!";
  for (int k = 0; k < run.rows; ++k) {
    const auto row = static_cast<std::size_t>(k);
    const double stock = run.stocks[row];
    const char* second = nullptr;
    if (k == 0) {
      if (stock < 0.0 || stock > run.wire) second = "Enter a value between 0.0 and wire diameter.";
    } else if (stock < run.stocks[row - 1]) {
      second = "Enter a value no smaller than previous stock value";
    } else if (stock - run.stocks[row - 1] > run.wire) {
      second = "This stock value results in a stepover larger than wire diameter";
    }
    if (second) {
      // The check stops at the first bad row and puts the focus there, so later rows are reported
      // after this one is corrected.
      mtSetItemFocus(cb->dialog, run.first_index[row]);
      return stepover_refuse(kInvalid, second);
    }
  }
  return 1;
}

int stepover_show(std::vector<MT_item_s>& items, const char* title, const char* cue, MT_callback_fn ok,
                  StepoverRun& run) {
  // Appended last, so the field indexes recorded by the callers stay valid.
  MT_item_s hook = UI_CAM_item(MT_KIND_OK_HOOK, "");
  hook.dialog_fn = ok;
  hook.dialog_client = &run;
  items.push_back(hook);
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  attrs.flags = MT_DLG_FLAG_STANDARD;
  return UI_CAM_answer_of_toolkit(
      mtDialogExtended(cue, title, static_cast<int>(items.size()), items.data(), &attrs));
}

}  // namespace

// Edits copies of the first rows of the table and returns the dialog's answer. The caller's arrays
// change on OK alone, and rows beyond those shown keep their contents even then.
int ui_param_wedm_variable_stepover(const PARAM* operation, double* steps, int* counts) {
  StepoverRun run;
  run.op = operation;
  run.wire = stepover_wire(operation);
  run.rows = stepover_rows(operation);
  run.steps.assign(steps, steps + run.rows);
  run.counts.assign(counts, counts + run.rows);
  std::vector<MT_item_s> items;
  // Cut type 2 shows the full 29 rows whatever the number of passes, so it scrolls too.
  const bool scrolled = stepover_total_passes(operation) > kStepoverScrollPasses || WEOP__ask_cut_type(operation) == 2;
  if (scrolled) {
    items.push_back(UI_CAM_item(MT_KIND_SCROLL_BEGIN, ""));
    items.back().upper = kStepoverScrollRows;
  }
  for (int k = 0; k < run.rows; ++k) {
    const auto row = static_cast<std::size_t>(k);
    MT_item_s step, count;
    UI_CAM_STATUS_add_real(&step, &run.steps[row], "Step Size", nullptr, 0, 0);
    UI_CAM_STATUS_add_integer(&count, &run.counts[row], "Number of Passes", nullptr, 0, 0);
    // The index is taken from the list's size because scroll and separator entries count as well.
    // In a scrolled dialog row 0 has its step at 1 and its count at 2, the separator is 3, and row
    // 1 begins at 4.
    run.first_index.push_back(static_cast<int>(items.size()));
    items.push_back(step);
    run.second_index.push_back(static_cast<int>(items.size()));
    items.push_back(count);
    if (k + 1 < run.rows) items.push_back(UI_CAM_item(MT_KIND_SEPARATOR, ""));
  }
  if (scrolled) items.push_back(UI_CAM_item(MT_KIND_SCROLL_END, ""));
  const int answer = stepover_show(items, "Variable Stepover", "Specify variable stepover values and number of passes",
                                   stepover_variable_ok, run);
  if (answer != MT_ANSWER_OK) return answer;
  std::copy(run.steps.begin(), run.steps.end(), steps);
  std::copy(run.counts.begin(), run.counts.end(), counts);
  return answer;
}

// Turns steps with pass counts into running totals. Steps 0.1 and 0.05 with counts 2 and 1 over 4
// rows give 0.1, 0.2, 0.25, 0.3: the second step starts at the third row and is repeated for the
// fourth, as no later row has a count. The steps and counts must hold the full table, and stocks
// at least rows values.
void ui_param_wedm_expand_stocks(const double* steps, const int* counts, int rows, double wire, double* stocks) {
  int table = 0;
  while (table < WEOP_kStepoverRows && counts[table] == 0) ++table;
  // With no count set anywhere, each row grows by half the wire diameter.
  double step = table < WEOP_kStepoverRows ? steps[table] : wire / 2.0;
  // Starts at 1 because row 0 takes its pass without reaching the increment at the end of the
  // loop.
  long long used = 1;  // passes of the current table row taken
  for (int k = 0; k < rows; ++k) {
    if (k == 0) {
      stocks[0] = step;
      continue;
    }
    // When the current step's passes are used up, the next row with a non-zero count takes over.
    // If there is none, table and step stay, and the last step goes on to the end.
    if (table < WEOP_kStepoverRows && used >= counts[table]) {
      int next = table + 1;
      while (next < WEOP_kStepoverRows && counts[next] == 0) ++next;
      if (next < WEOP_kStepoverRows) {
        table = next;
        step = steps[table];
        // Starts at 0 here, unlike at the top, because this row's own pass is counted right below.
        used = 0;
      }
    }
    stocks[k] = stocks[k - 1] + step;
    ++used;
  }
}

// The reverse of ui_param_wedm_expand_stocks: neighbouring equal rises are merged into one table
// row. Stocks 0.1, 0.2, 0.25, 0.3 give the step 0.1 with count 2 and the step 0.05 with count 2,
// so trailing passes that had no count before get one.
void ui_param_wedm_fold_stocks(const double* stocks, int rows, double wire, double* steps, int* counts) {
  int table = 0;
  const double tolerance = EQ_ask_length_tolerance();
  for (int k = 0; k < rows; ++k) {
    const double step = k == 0 ? stocks[0] : stocks[k] - stocks[k - 1];
    // The rises are differences of summed floating-point values, so an exact comparison would
    // split equal steps. The comparison is with the first rise of the current group, not with the
    // previous one, which keeps small differences from adding up.
    if (k > 0 && std::fabs(step - steps[table]) <= tolerance) {
      ++counts[table];
      continue;
    }
    // Row 0 fills table row 0 itself; a later new step moves on first.
    if (k > 0) ++table;
    if (table >= WEOP_kStepoverRows) break;  // rows never exceed the table
    steps[table] = step;
    counts[table] = 1;
  }
  // Unused rows get the same filler as in ui_param_wedm_ask_stepover_table: half the wire diameter
  // with a count of 0.
  for (int t = table + 1; t < WEOP_kStepoverRows; ++t) {
    steps[t] = wire / 2.0;
    counts[t] = 0;
  }
}

// Expands the table into stocks, lets the user edit them and folds them back on OK. On another
// answer steps and counts are left as they came.
int ui_param_wedm_absolute_stock(const PARAM* operation, double* steps, int* counts) {
  const long long passes = stepover_total_passes(operation);
  if (passes > kStepoverMaxStockPasses) {
    mtErrorDialog("Error", {"Number of passes exceeds 30, the maximum number of passes allowed."});
    // Too many passes answer as a cancel, so the act function puts the earlier type back without a
    // dialog having opened.
    return UI_CAM_kAnswerCancel;
  }
  StepoverRun run;
  run.op = operation;
  run.wire = stepover_wire(operation);
  run.rows = stepover_rows(operation);
  run.stocks.assign(static_cast<std::size_t>(run.rows), 0.0);
  ui_param_wedm_expand_stocks(steps, counts, run.rows, run.wire, run.stocks.data());
  std::vector<std::string> labels;  // the rows' labels live as long as the dialog
  std::vector<MT_item_s> items;
  for (int k = 0; k < run.rows; ++k) {
    char label[133];
    // The labels count down: 5 passes give 4 rows labelled Pass 4, 3, 2 and 1.
    std::snprintf(label, sizeof label, "Pass %d Stock", static_cast<int>(passes - 1 - k));
    labels.emplace_back(label);
  }
  // A second loop, because the items take pointers into the labels. Adding further labels while
  // these are in use could move the strings and leave the pointers dangling.
  for (int k = 0; k < run.rows; ++k) {
    MT_item_s stock;
    UI_CAM_STATUS_add_real(&stock, &run.stocks[static_cast<std::size_t>(k)], labels[static_cast<std::size_t>(k)].c_str(),
                           nullptr, 0, 0);
    run.first_index.push_back(static_cast<int>(items.size()));
    items.push_back(stock);
  }
  const int answer = stepover_show(items, "Absolute Stock", "Specify absolute stock value for each pass",
                                   stepover_stock_ok, run);
  if (answer == MT_ANSWER_OK) ui_param_wedm_fold_stocks(run.stocks.data(), run.rows, run.wire, steps, counts);
  return answer;
}

void ui_param_wedm_ask_stepover_table(const PARAM* operation, double* steps, int* counts) {
  const int stored_steps = WEOP__ask_real_array(operation, WEOP_ATT_STEPOVER_SIZES, steps, WEOP_kStepoverRows);
  const int stored_counts = WEOP__ask_int_array(operation, WEOP_ATT_STEPOVER_PASSES, counts, WEOP_kStepoverRows);
  // The shorter of the two stored arrays sets how many rows are valid. With 10 sizes and 8 counts,
  // rows 8 and up are refilled, including the two sizes that have no count.
  const int stored = std::min(stored_steps, stored_counts);
  const double half = stepover_wire(operation) / 2.0;
  // The max keeps a negative answer from starting the loop below row 0.
  for (int k = std::max(stored, 0); k < WEOP_kStepoverRows; ++k) {
    steps[k] = half;
    counts[k] = 0;
  }
}

// Writes the full length of both arrays, so the caller must pass complete tables, including the
// unused rows.
void ui_param_wedm_set_stepover_table(PARAM* operation, const double* steps, const int* counts) {
  WEOP__set_real_array(operation, WEOP_ATT_STEPOVER_SIZES, steps, WEOP_kStepoverRows);
  WEOP__set_int_array(operation, WEOP_ATT_STEPOVER_PASSES, counts, WEOP_kStepoverRows);
}

// ---- the item -------------------------------------------------------------------------------------

void* UI_PARAM__cre_wedm_stepover(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (item) item->created = 3;
  auto* d = UI_PARAM_NEW_ITEM_DATA(UI_WEDM_stepover_s, dialog);
  // The menu callbacks receive just this data, so the operation is kept in it; the build function
  // sets it again.
  if (d) d->operation = UI_PARAM_item_object(dialog);
  return d;
}

int UI_PARAM__mto_wedm_stepover(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_WEDM_stepover_s* d = stepover_data(item);
  const PARAM* op = UI_PARAM_item_object(dialog);
  if (!d || !op) return 1;
  // Keeps the raw code, since type can no longer tell an unknown code from 4. The act function
  // needs it to restore exactly what was loaded.
  d->loaded_code = op->ask_int(WEOP_ATT_STEPOVER_TYPE);
  d->type = stepover_shown_type(op).shown;
  d->last_type = d->type;
  d->percentage = stepover_shown_percentage(op).shown;
  d->distance = stepover_shown_distance(op).shown;
  // shown is the single field the user edits. Distance and percentage keep their own numbers, and
  // the table types show 0.0 in a field that the build makes insensitive.
  d->shown = d->type == 2 ? d->percentage : d->type == 0 ? d->distance : 0.0;
  return 1;
}

int UI_PARAM__mfr_wedm_stepover(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_WEDM_stepover_s* d = stepover_data(item);
  PARAM* op = UI_PARAM_item_object(dialog);
  if (!d || !op) return 1;
  if (d->type == 2) {
    // Written as a negated range so that a value that is not a number is refused too. Zero is
    // refused for a percentage, while the distance below may be 0.0.
    if (!(d->shown > 0.0 && d->shown <= 100.0))
      return stepover_refuse("Invalid Stepover Value Specified!", "Enter a value between 0% and 100%.");
    d->percentage = d->shown;
  } else if (d->type == 0) {
    if (!(d->shown >= 0.0 && d->shown <= stepover_wire(op)))
      return stepover_refuse("Invalid Stepover Value Specified!", "Enter a value between 0.0 and wire diameter.");
    d->distance = d->shown;
  }
  // What the item showed in place of a stored value stays unwritten while the
  // user left it as shown.
  const int type = std::clamp(d->type, 0, 3);
  if (stepover_shown_type(op).writes(type))
    UI_PARAM_set_int_if_changed(*op, WEOP_ATT_STEPOVER_TYPE, kStepoverCodes[type]);
  // Runs after the type was written and reads it back, so whether the stored percentage counts as
  // shown unchanged is judged under the new type. The distance below follows the same order.
  if (stepover_shown_percentage(op).writes(d->percentage))
    UI_PARAM_set_real_if_changed(*op, WEOP_ATT_STEPOVER_PERCENT, d->percentage);
  if (stepover_shown_distance(op).writes(d->distance))
    UI_PARAM_set_real_if_changed(*op, WEOP_ATT_STEPOVER_DISTANCE, d->distance);
  return 1;
}

int UI_PARAM__bld_wedm_stepover(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_WEDM_stepover_s* d = stepover_data(item);
  if (!d) return index;
  d->operation = UI_PARAM_item_object(dialog);
  MT_initialize_item(&entries[index], MT_KIND_LABEL, "Stepover Parameters");
  MT_item_s& menu = entries[index + 1];
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, "##457Type");
  menu.options = {"Distance", "##27Variable", "% Wire", "Absolute Stock"};
  menu.int_value = &d->type;
  // With a single pass the menu is insensitive, so the type cannot be changed.
  menu.sensitive = stepover_total_passes(d->operation) > 1;
  MT_add_callback(&menu, MT_REASON_VALUE_CHANGED, stepover_type_changed, d);
  MT_add_callback(&menu, MT_REASON_CREATED, stepover_menu_shown, d);
  // Bound to d->shown, not to distance or percentage, which is why the model-from function copies
  // it into one of them according to the type.
  UI_CAM_STATUS_add_real(&entries[index + 2], &d->shown, stepover_value_label(d->type), nullptr, 0, 4055);
  entries[index + 2].sensitive = d->type == 0 || d->type == 2;
  // The callbacks address the menu and the value field by these indexes, so they must follow the
  // layout used here: label, menu, value.
  d->menu_index = index + 1;
  d->value_index = index + 2;
  return index + 3;
}

// Opens the table dialog for the type that ended the event loop: type 1 edits steps and counts,
// another type edits stocks. Both work on a local table, so the operation's table is written on OK
// alone.
int UI_PARAM__act_wedm_stepover(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  UI_WEDM_stepover_s* d = stepover_data(item);
  PARAM* op = UI_PARAM_item_object(dialog);
  if (!d || !op) return MT_ANSWER_OK;
  StepoverTable table{};
  ui_param_wedm_ask_stepover_table(op, table.steps, table.counts);
  const int answer = d->type == 1 ? ui_param_wedm_variable_stepover(op, table.steps, table.counts)
                                  : ui_param_wedm_absolute_stock(op, table.steps, table.counts);
  if (answer == MT_ANSWER_OK) {
    // Just the table is stored here; the type's code is written by the model-from function.
    ui_param_wedm_set_stepover_table(op, table.steps, table.counts);
  } else {
    // The type last shown goes back; while it is the type loaded, so does the
    // code it was loaded from (one outside the four shows as "% Wire").
    const int last = std::clamp(d->last_type, 0, 3);
    // Loaded code 7 shows as type 2. If type 2 is still the last one shown, 7 goes back; if the
    // user had moved to Distance first, code 1 is written instead.
    const int code = stepover_type_of_code(d->loaded_code) == last ? d->loaded_code : kStepoverCodes[last];
    UI_PARAM_set_int_if_changed(*op, WEOP_ATT_STEPOVER_TYPE, code);
  }
  return answer;
}
