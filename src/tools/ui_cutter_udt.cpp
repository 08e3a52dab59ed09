// The segments of a user-defined milling tool's profile (item 8116).
#include "tools/ui_cutter_udt.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/items_list.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/geom/display.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/easy_tree_list.hpp"
#include "host/toolkit/message.hpp"
#include "platform/text.hpp"
#include "tools/ui_cutter_value_items.hpp"

namespace {

using ZQS::PARAM;

constexpr int kSegmentCount = 6000;
// The four lists run in parallel: value k of each belongs to segment k. Angles and sweeps are
// stored in radians but edited and shown in degrees.
constexpr int kLineLengths = 6001;
constexpr int kStartAngles = 6002;
constexpr int kArcRadii = 6003;
constexpr int kArcSweeps = 6004;
constexpr int kToolLength = 1001;

// One tolerance for coordinates, for sweeps in radians and for comparing stored with shown values.
constexpr double kZero = 1e-10;
// Slightly above 180, so that an angle of 180 with a rounding error still passes.
constexpr double kAngleLimit = 180.0000000001;
// Pi plus 1e-10: an arc that ends at exactly 180 degrees is not taken for a reversal through
// rounding.
constexpr double kHalfTurn = 3.141592653689793;  // the forward limit of the reversal check
constexpr double kQuarterTurn = 1.5707963267948966;
// A quarter turn less 1e-10, used as the threshold, while kQuarterTurn itself enters the cosine.
constexpr double kQuarterTurnCheck = 1.5707963266948965;

// The order is shared by the edit array, the field labels, the list columns and the dialog's field
// entries; changing it means changing them all.
enum Value : int { kLength = 0, kAngle = 1, kRadius = 2, kSweep = 3, kValues = 4 };
// These are positions in kButtons; a press delivers the position in call->int_value.
enum Button : int { kAdd = 0, kModify = 1, kDelete = 2 };
constexpr const char* kButtons[] = {"Add", "Modify", "Delete"};
constexpr const char* kFieldLabels[kValues] = {"(LL) Line Length", "(LA) Line/Arc Start Angle", "(AR) Arc Radius",
                                               "(AS) Arc Sweep"};
constexpr const char* kColumns[kValues] = {"Line Length", "Angle", "Radius", "Sweep"};
constexpr int kNumberColumnWidth = 30;
constexpr int kValueColumnWidth = 70;

// ---- geometry ----------------------------------------------------------------------------------

// Where row k starts: the end of the row before it, the origin for the first.
struct Point {
  double xy[2] = {0.0, 0.0};
};
// Relies on the stored end of the row before, so compute_ends must have run up to there. A row
// equal to the count gives the start of a segment still to be added.
Point start_of(const UI_CUTTER_udt_data_s& d, int row) {
  Point p;
  if (row > 0 && row <= UI_CUTTER_kMaxSegments) {
    p.xy[0] = d.rows[row - 1].end_x;
    p.xy[1] = d.rows[row - 1].end_y;
  }
  return p;
}

// The end point of a segment from `start`.
void segment_end(const double start[2], double length, double angle, double radius, double sweep, double end[2]) {
  const double a = angle * UI_CUTTER_kRadiansPerDegreeFine;
  // A segment is a line followed by an optional arc. The line is computed first, because the arc
  // starts where the line ends and uses the same angle.
  TOOL_ud_compute_line_end(a, length, start, end);
  const double s = sweep * UI_CUTTER_kRadiansPerDegreeFine;
  // Without a sweep the segment is the line alone and its radius has no effect.
  if (std::fabs(s) <= kZero) return;
  // The line's end is copied because end is about to be overwritten with the arc's end while the
  // line's end is still an input.
  const double line_end[2] = {end[0], end[1]};
  double centre[2];
  TOOL_ud_compute_arc_end(s, radius, a, line_end, centre, end);
}

// The end points of rows `from` to the last, each from the end of the one before.
void compute_ends(UI_CUTTER_udt_data_s& d, int from) {
  // Must run upwards, as each row starts from the end just stored in the row before. A change to
  // row k moves all later ends, so callers pass the first row affected.
  for (int k = std::max(0, from); k < d.count; ++k) {
    UI_CUTTER_udt_row_s& row = d.rows[k];
    double end[2];
    segment_end(start_of(d, k).xy, row.length, row.angle, row.radius, row.sweep, end);
    row.end_x = end[0];
    row.end_y = end[1];
  }
}

// The chain check from row k of rows as they would be: each segment from
// the end of the one before, in chain mode; the first error's code.
int check_chain(const std::vector<UI_CUTTER_udt_row_s>& rows, int k) {
  // Rows before k are walked just to find the starting point; checking begins at k. With five rows
  // and k = 2, rows 0 and 1 move the point and rows 2 to 4 are checked. If k equals the number of
  // rows, the result is OK.
  double point[2] = {0.0, 0.0};
  for (int j = 0; j < k && j < static_cast<int>(rows.size()); ++j)
    segment_end(point, rows[j].length, rows[j].angle, rows[j].radius, rows[j].sweep, point);
  for (int j = std::max(0, k); j < static_cast<int>(rows.size()); ++j) {
    double end[2];
    const int code =
        UI_CUTTER_udt_check_segment(point, rows[j].length, rows[j].angle, rows[j].radius, rows[j].sweep, true, end);
    if (code != UI_CUTTER_UDT_OK) return code;
    point[0] = end[0];
    point[1] = end[1];
  }
  return UI_CUTTER_UDT_OK;
}

// A copy, so that Modify and Delete can try a change on it and leave the real rows untouched when
// the chain check refuses it.
std::vector<UI_CUTTER_udt_row_s> rows_of(const UI_CUTTER_udt_data_s& d) {
  return {d.rows, d.rows + std::clamp(d.count, 0, UI_CUTTER_kMaxSegments)};
}

// ---- the list ----------------------------------------------------------------------------------

std::string cell(double value) { return platform::format("%8.4f", value).substr(0, 8); }

void show_row(UI_CUTTER_udt_data_s& d, const UI_CUTTER_udt_row_s& row) {
  if (!d.app) return;
  // List rows are keyed by handle, not by number: numbers shift when a segment is deleted, handles
  // stay with their segment.
  if (!d.app->FindRow(static_cast<std::uint32_t>(row.handle)))
    d.app->AddRow(static_cast<std::uint32_t>(row.handle), std::to_string(row.number).c_str());
  const auto key = static_cast<std::uint32_t>(row.handle);
  d.app->SetCellText(key, 0, std::to_string(row.number).c_str());
  // Each cell is cut to eight characters: 123.4567 fits whole, while 12345.6789 appears as
  // 12345.67.
  d.app->SetCellText(key, 1, cell(row.length).c_str());
  d.app->SetCellText(key, 2, cell(row.angle).c_str());
  d.app->SetCellText(key, 3, cell(row.radius).c_str());
  d.app->SetCellText(key, 4, cell(row.sweep).c_str());
}

// Searches the rows in use. Handles given out start at 1, so a current handle of 0 means no
// segment and yields -1.
int row_of_handle(const UI_CUTTER_udt_data_s& d, int handle) {
  for (int k = 0; k < d.count; ++k)
    if (d.rows[k].handle == handle) return k;
  return -1;
}

void show_edit_values(UI_CUTTER_udt_data_s& d) {
  // Does nothing while no dialog is up or the entries have not been built; the values then wait in
  // d.edit.
  if (!d.shown || d.field_index < 0) return;
  for (int v = 0; v < kValues; ++v) mtSetItemReal(d.shown, d.field_index + v, d.edit[v]);
}

void take_row_values(UI_CUTTER_udt_data_s& d, int k) {
  // A row outside the chain gives zeros. Callers pass count - 1, which is -1 for an empty chain.
  const bool some = k >= 0 && k < d.count;
  d.edit[kLength] = some ? d.rows[k].length : 0.0;
  d.edit[kAngle] = some ? d.rows[k].angle : 0.0;
  d.edit[kRadius] = some ? d.rows[k].radius : 0.0;
  d.edit[kSweep] = some ? d.rows[k].sweep : 0.0;
}

void set_button_sensitivity(UI_CUTTER_udt_data_s& d) {
  if (!d.shown || d.buttons_index < 0) return;
  // Modify and Delete need a segment to work on. Add is left enabled even when the chain is full,
  // and add_segment then answers with a message.
  MT_set_option_sensitivity(d.shown, d.buttons_index, kModify, d.count > 0);
  MT_set_option_sensitivity(d.shown, d.buttons_index, kDelete, d.count > 0);
}

void set_row(UI_CUTTER_udt_row_s& row, const double values[kValues]) {
  row.length = values[kLength];
  row.angle = values[kAngle];
  row.radius = values[kRadius];
  row.sweep = values[kSweep];
}

// Finds the smallest free handle: with 1, 2 and 4 in use it returns 3. The loop ends because the
// number of rows is finite.
int unused_handle(const UI_CUTTER_udt_data_s& d) {
  for (int handle = 1;; ++handle)
    if (row_of_handle(d, handle) < 0) return handle;
}

// A stored change: the chain into the tool, the display refreshed and the
// tool told.
void chain_changed(UI_CUTTER_udt_data_s& d) {
  // The store comes first, so that the refresh and whoever receives the notice find the new chain
  // in the tool. The notice names the segment count whichever of the lists changed.
  UI_CUTTER_udt_store(&d);
  DSS_REFRSH_refresh_display();
  if (d.tool) d.tool->notify_change(ZQS::PARAM_kNoticeAttributeChanged, kSegmentCount);
}

void add_segment(UI_CUTTER_udt_data_s& d) {
  // Passing the count as the row checks the new segment from the end of the last one, or from the
  // origin when the chain is empty.
  if (const int code = UI_CUTTER_udt_check_values(d, d.count, d.edit); code != UI_CUTTER_UDT_OK) {
    UI_CUTTER_udt_message(code);
    return;
  }
  // Only Add makes the chain longer: the capacity is tested here alone.
  if (d.count >= UI_CUTTER_kMaxSegments) {
    UI_CUTTER_udt_message(UI_CUTTER_UDT_FULL);
    return;
  }
  UI_CUTTER_udt_row_s& row = d.rows[d.count];
  row = UI_CUTTER_udt_row_s{};
  set_row(row, d.edit);
  // Taken before the count goes up, so the search covers the existing segments and not this
  // half-filled row.
  row.handle = unused_handle(d);
  row.number = d.count + 1;
  ++d.count;
  d.current = row.handle;
  // The rows before are unchanged, so computing the new one is enough; the next Add starts from
  // this end.
  compute_ends(d, d.count - 1);
  show_row(d, row);
  if (d.app) d.app->SelectRow(static_cast<std::uint32_t>(row.handle));
  chain_changed(d);
}

void modify_segment(UI_CUTTER_udt_data_s& d) {
  // The list's own selection decides which segment is modified; without a list the remembered one
  // is used.
  d.current = d.app ? static_cast<int>(d.app->SelectedKey()) : d.current;
  const int k = row_of_handle(d, d.current);
  if (k < 0) return;
  // The segment is checked alone first, because that gives a message naming the faulty value; the
  // chain check below reports one general text.
  if (const int code = UI_CUTTER_udt_check_values(d, k, d.edit); code != UI_CUTTER_UDT_OK) {
    UI_CUTTER_udt_message(code);
    return;
  }
  std::vector<UI_CUTTER_udt_row_s> after = rows_of(d);
  set_row(after[static_cast<std::size_t>(k)], d.edit);
  // Rows before k keep their ends, but each row from k on starts somewhere else after the change
  // and may now cross the center line.
  if (const int code = check_chain(after, k); code != UI_CUTTER_UDT_OK) {
    UI_CUTTER_udt_message(code);
    return;
  }
  set_row(d.rows[k], d.edit);
  compute_ends(d, k);
  // One list row is enough: the later segments move, but their own lengths, angles, radii and
  // sweeps stay the same.
  show_row(d, d.rows[k]);
  chain_changed(d);
}

void delete_segment(UI_CUTTER_udt_data_s& d) {
  const int k = row_of_handle(d, d.current);
  if (k < 0) return;
  std::vector<UI_CUTTER_udt_row_s> after = rows_of(d);
  after.erase(after.begin() + k);
  // After the erase, position k holds the segment that followed the deleted one and now starts at
  // the end of k - 1. With five segments and k = 1, the old segments 2 to 4 are checked at
  // positions 1 to 3. Deleting the last segment leaves nothing to check.
  if (const int code = check_chain(after, k); code != UI_CUTTER_UDT_OK) {
    UI_CUTTER_udt_message(code);
    return;
  }
  // Saved before the shift below overwrites row k; the list still needs it to remove its row.
  const int deleted = d.rows[k].handle;
  for (int j = k; j + 1 < d.count; ++j) d.rows[j] = d.rows[j + 1];
  --d.count;
  // The last slot still holds a copy of the segment moved down from it, so it is cleared.
  d.rows[d.count] = UI_CUTTER_udt_row_s{};
  if (d.app) d.app->DeleteRow(static_cast<std::uint32_t>(deleted));
  // Numbers are closed up to run from 1 again while the handles, and so the list keys, stay as
  // they are.
  for (int j = 0; j < d.count; ++j) {
    d.rows[j].number = j + 1;
    if (d.app) d.app->SetCellText(static_cast<std::uint32_t>(d.rows[j].handle), 0, std::to_string(j + 1).c_str());
  }
  // The last segment becomes the current one, or 0 when the chain is now empty, and the edit
  // fields follow it.
  d.current = d.count > 0 ? d.rows[d.count - 1].handle : 0;
  take_row_values(d, d.count - 1);
  show_edit_values(d);
  if (d.app) d.app->SelectRow(static_cast<std::uint32_t>(d.current));
  // The shifted rows brought along ends computed from their old starts, so these must be renewed
  // before the next check uses them.
  compute_ends(d, 0);
  chain_changed(d);
}

int button_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_CUTTER_udt_data_s*>(client);
  if (!d || !cb || !cb->dialog || !call) return 0;
  // Remembered so that the helpers can set fields and buttons in the dialog where the press
  // happened.
  d->shown = cb->dialog;
  MT_update_dialog_data(cb->dialog);
  switch (call->int_value) {
    case kAdd: add_segment(*d); break;
    case kModify: modify_segment(*d); break;
    case kDelete: delete_segment(*d); break;
    default: break;
  }
  // Done after every press, since Add may have made the first segment and Delete may have removed
  // the last.
  set_button_sensitivity(*d);
  return 1;
}

void row_selected(void* client, std::uint32_t key) {
  auto* d = static_cast<UI_CUTTER_udt_data_s*>(client);
  if (!d) return;
  const int k = row_of_handle(*d, static_cast<int>(key));
  // A key that belongs to no segment leaves the current segment and the edit fields alone.
  if (k < 0) return;
  d->current = static_cast<int>(key);
  // Selecting a segment replaces whatever stood in the edit fields, so Modify starts from that
  // segment's values.
  take_row_values(*d, k);
  show_edit_values(*d);
}

// The list is filled when the dialog's entries are made; its application
// goes with them.
int list_created(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_CUTTER_udt_data_s*>(client);
  if (!d || !cb || !cb->dialog) return 0;
  d->shown = cb->dialog;
  // If a list is still held from an earlier creation, it is deleted before the pointer is
  // replaced.
  if (d->app) d->app->Delete();
  d->app = ZQS::EASYTL_appFactory::Create("UD Tool Params");
  // The number takes column 0, so value v stands in column v + 1, as show_row fills it.
  d->app->AddColumn("No.", kNumberColumnWidth);
  for (const char* title : kColumns) d->app->AddColumn(title, kValueColumnWidth);
  // The list keeps d as the client pointer for its selections, so d has to live as long as the
  // list does.
  d->app->SetSelectionCallback(row_selected, d);
  for (int k = 0; k < d->count; ++k) show_row(*d, d->rows[k]);
  if (d->count > 0) {
    // The last segment is selected, which matches the values the load put into the edit fields.
    d->current = d->rows[d->count - 1].handle;
    d->app->SelectRow(static_cast<std::uint32_t>(d->current));
  }
  set_button_sensitivity(*d);
  return 1;
}

int list_destroyed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_CUTTER_udt_data_s*>(client);
  if (!d) return 0;
  if (d->app) d->app->Delete();
  // The helpers test app and shown for null, so after this they skip the list and the dialog.
  d->app = nullptr;
  d->shown = nullptr;
  return 1;
}

UI_CUTTER_udt_data_s* udt_data_of(UI_CSTD_custom_item_s* item) {
  return static_cast<UI_CUTTER_udt_data_s*>(item ? item->data : nullptr);
}

// A stored list's value k; 0 past its end.
double value_at(const std::vector<double>& values, int k) {
  return k < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(k)] : 0.0;
}

// Whether the tool's list holds `count` values equal to these (radians
// compared as the degrees the dialog shows).
bool list_holds(const PARAM& tool, int attribute, const double* values, int count, double to_shown) {
  const std::vector<double> stored = tool.ask_real_list(attribute);
  // An exact length is required here, unlike in list_starts_with: a longer or shorter stored list
  // is to be replaced.
  if (static_cast<int>(stored.size()) != count) return false;
  for (int k = 0; k < count; ++k)
    if (std::fabs(stored[static_cast<std::size_t>(k)] * to_shown - values[k]) > kZero) return false;
  return true;
}

// Whether the tool's list starts with these `count` values, a missing value
// reading 0 (as the load reads it).
bool list_starts_with(const PARAM& tool, int attribute, const double* values, int count, double to_shown) {
  // Values stored beyond the count are ignored, because the load does not read them either.
  const std::vector<double> stored = tool.ask_real_list(attribute);
  for (int k = 0; k < count; ++k)
    if (std::fabs(value_at(stored, k) * to_shown - values[k]) > kZero) return false;
  return true;
}

// The two factors are inverses: to_stored turns shown values into stored ones, such as 90 degrees
// into about 1.5708, and to_shown goes back for the comparison. The new list has exactly count
// values.
void write_list(PARAM& tool, int attribute, const double* values, int count, double to_stored, double to_shown) {
  if (list_holds(tool, attribute, values, count, to_shown)) return;
  std::vector<double> list(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) list[static_cast<std::size_t>(k)] = values[k] * to_stored;
  tool.set_real_list(attribute, std::move(list));
}

}  // namespace

// Checks the line, then the arc. The chain flag changes just the code returned, not the geometry
// tested. If end is given, it receives the line's end and then, with a sweep, the arc's end, even
// when the check fails afterwards.
int UI_CUTTER_udt_check_segment(const double start[2], double length, double angle, double radius, double sweep,
                                bool chain, double end[2]) {
  const double a = angle * UI_CUTTER_kRadiansPerDegreeFine;
  double line_end[2];
  TOOL_ud_compute_line_end(a, length, start, line_end);
  if (end) {
    end[0] = line_end[0];
    end[1] = line_end[1];
  }
  // The x coordinate is the distance from the center line, so a negative one beyond the tolerance
  // means the line crosses it.
  if (line_end[0] < -kZero) return chain ? UI_CUTTER_UDT_BAD_CHAIN : UI_CUTTER_UDT_LINE_CROSSES;
  const double s = sweep * UI_CUTTER_kRadiansPerDegreeFine;
  if (std::fabs(s) <= kZero) return UI_CUTTER_UDT_OK;
  double centre[2], arc_end[2];
  TOOL_ud_compute_arc_end(s, radius, a, line_end, centre, arc_end);
  if (end) {
    end[0] = arc_end[0];
    end[1] = arc_end[1];
  }
  const int d = TOOL_ud_ask_arc_direction(s);
  // An arc of direction 1 from 120 degrees with a sweep of 90 would end at 210, past the half
  // turn; one of direction -1 from 30 with -45 would end at -15. Both count as reversals.
  if ((d == 1 && a + s > kHalfTurn) || (d == -1 && a + s < -kZero)) return UI_CUTTER_UDT_REVERSAL;
  // The end point is not enough for an arc of direction -1 starting above 90 degrees, as it dips
  // towards the center line on its way. At 150 degrees with radius 10 the dip is (1 - cos 60) * 10
  // = 5, so a line end at x = 4 is refused.
  if (arc_end[0] < -kZero || arc_end[1] < -kZero ||
      (d == -1 && a > kQuarterTurnCheck && line_end[0] < (1.0 - std::cos(std::fabs(a) - kQuarterTurn)) * radius - kZero))
    return chain ? UI_CUTTER_UDT_BAD_CHAIN : UI_CUTTER_UDT_ARC_CROSSES;
  return UI_CUTTER_UDT_OK;
}

// The value ranges are tested before any geometry, and the first failure decides the code. A sweep
// may have either sign up to 180 degrees, while an angle runs from 0 to 180.
int UI_CUTTER_udt_check_values(const UI_CUTTER_udt_data_s& data, int row, const double values[4]) {
  if (values[kLength] < -kZero) return UI_CUTTER_UDT_BAD_LENGTH;
  if (values[kRadius] < -kZero) return UI_CUTTER_UDT_BAD_RADIUS;
  if (std::fabs(values[kSweep]) > kAngleLimit) return UI_CUTTER_UDT_BAD_SWEEP;
  if (values[kAngle] > kAngleLimit || values[kAngle] < -kZero) return UI_CUTTER_UDT_BAD_ANGLE;
  // Values no number compares with (not a number) are refused as out of range.
  if (!std::isfinite(values[kLength]) || !std::isfinite(values[kRadius])) return UI_CUTTER_UDT_BAD_LENGTH;
  if (!std::isfinite(values[kAngle]) || !std::isfinite(values[kSweep])) return UI_CUTTER_UDT_BAD_ANGLE;
  // The clamp allows the count itself as a row, which is how Add asks about a segment that does
  // not exist yet.
  return UI_CUTTER_udt_check_segment(start_of(data, std::clamp(row, 0, data.count)).xy, values[kLength], values[kAngle],
                                     values[kRadius], values[kSweep], false, nullptr);
}

void UI_CUTTER_udt_message(int code) {
  static const std::string kReversal =
      "The segment is a reversal and violates the\nforward direction restriction of the tool\n"
      "definition. The shape of the tool definition\nmust continually progress forward along the\ncenterline.";
  // An angle or sweep out of range shares the reversal text. UI_CUTTER_UDT_OK falls to the default
  // and shows nothing.
  switch (code) {
    case UI_CUTTER_UDT_BAD_LENGTH: mtErrorDialog("Tool Definition : Length", {"Invalid parameter input."}); break;
    case UI_CUTTER_UDT_BAD_RADIUS: mtErrorDialog("Tool Definition : Radius", {"Invalid parameter input."}); break;
    case UI_CUTTER_UDT_BAD_ANGLE:
    case UI_CUTTER_UDT_BAD_SWEEP:
    case UI_CUTTER_UDT_REVERSAL: mtErrorDialog("Tool Definition", {kReversal}); break;
    case UI_CUTTER_UDT_LINE_CROSSES:
      mtErrorDialog("Tool Definition : Line", {"The segment crosses over the tool center line."});
      break;
    case UI_CUTTER_UDT_ARC_CROSSES:
      mtErrorDialog("Tool Definition : Arc", {"The segment crosses over the tool center line."});
      break;
    case UI_CUTTER_UDT_BAD_CHAIN: mtErrorDialog("Tool Definition", {"Modify/Delete causes invalid segments"}); break;
    case UI_CUTTER_UDT_FULL:
      // The number is the chain's capacity, put in by the program.
      mtErrorDialog("Tool Definition", {"Maximum number of segements are " + std::to_string(UI_CUTTER_kMaxSegments) +
                                        " . No more segments can be added "});
      break;
    default: break;
  }
}

void* UI_CUTTER__cre_udtseg(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* d = UI_PARAM_NEW_ITEM_DATA(UI_CUTTER_udt_data_s, dialog);
  if (!d) return nullptr;
  d->tool = UI_PARAM_item_object(dialog);
  // -1 marks entries not built yet; the helpers that address the fields and buttons test for it.
  d->list_index = d->field_index = d->buttons_index = -1;
  return d;
}

// A stored count above the capacity is read up to it, a negative one as none;
// lists shorter than the count give 0 for the values they lack.
int UI_CUTTER__mto_udtseg(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_CUTTER_udt_data_s* d = udt_data_of(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!d || !tool) return 1;
  d->count = std::clamp(tool->ask_int(kSegmentCount), 0, UI_CUTTER_kMaxSegments);
  const std::vector<double> lengths = tool->ask_real_list(kLineLengths);
  const std::vector<double> angles = tool->ask_real_list(kStartAngles);
  const std::vector<double> radii = tool->ask_real_list(kArcRadii);
  const std::vector<double> sweeps = tool->ask_real_list(kArcSweeps);
  // Runs over the whole capacity, not just the count, so that slots filled by an earlier load are
  // cleared.
  for (int k = 0; k < UI_CUTTER_kMaxSegments; ++k) {
    const bool used = k < d->count;
    d->lengths[k] = used ? value_at(lengths, k) : 0.0;
    d->angles[k] = used ? value_at(angles, k) * UI_CUTTER_kDegreesPerRadian : 0.0;
    d->radii[k] = used ? value_at(radii, k) : 0.0;
    d->sweeps[k] = used ? value_at(sweeps, k) * UI_CUTTER_kDegreesPerRadian : 0.0;
    d->handles[k] = used ? k + 1 : 0;
    UI_CUTTER_udt_row_s& row = d->rows[k];
    row = UI_CUTTER_udt_row_s{};
    if (!used) continue;
    row.number = k + 1;
    // Handles start out equal to the numbers; they part once a segment is deleted from the middle.
    row.handle = k + 1;
    row.length = d->lengths[k];
    row.angle = d->angles[k];
    row.radius = d->radii[k];
    row.sweep = d->sweeps[k];
  }
  // Ends are not stored in the tool, so they are derived here before a check or an Add needs a
  // starting point.
  compute_ends(*d, 0);
  d->current = d->count > 0 ? d->rows[d->count - 1].handle : 0;
  take_row_values(*d, d->current ? d->count - 1 : -1);
  return 1;
}

void UI_CUTTER_udt_store(UI_CUTTER_udt_data_s* d) {
  PARAM* tool = d ? d->tool : nullptr;
  if (!tool) return;
  const int count = std::clamp(d->count, 0, UI_CUTTER_kMaxSegments);
  // The plain arrays are rebuilt from the rows, which hold the edited state; slots past the count
  // become zero.
  for (int k = 0; k < UI_CUTTER_kMaxSegments; ++k) {
    const bool used = k < count;
    d->lengths[k] = used ? d->rows[k].length : 0.0;
    d->angles[k] = used ? d->rows[k].angle : 0.0;
    d->radii[k] = used ? d->rows[k].radius : 0.0;
    d->sweeps[k] = used ? d->rows[k].sweep : 0.0;
    d->handles[k] = used ? d->rows[k].handle : 0;
  }
  // The chain as loaded (a stored count past the capacity read up to it) is
  // not written again.
  const bool unchanged = std::clamp(tool->ask_int(kSegmentCount), 0, UI_CUTTER_kMaxSegments) == count &&
                         list_starts_with(*tool, kLineLengths, d->lengths, count, 1.0) &&
                         list_starts_with(*tool, kStartAngles, d->angles, count, UI_CUTTER_kDegreesPerRadian) &&
                         list_starts_with(*tool, kArcRadii, d->radii, count, 1.0) &&
                         list_starts_with(*tool, kArcSweeps, d->sweeps, count, UI_CUTTER_kDegreesPerRadian);
  // A tool with three segments but just two stored lengths, where the third reads 0, counts as
  // unchanged, so its short list is not filled up by merely opening the dialog.
  if (unchanged) return;
  // From here each attribute is written if it differs by itself, so changing one radius leaves the
  // other lists alone.
  UI_PARAM_set_int_if_changed(*tool, kSegmentCount, count);
  write_list(*tool, kLineLengths, d->lengths, count, 1.0, 1.0);
  write_list(*tool, kStartAngles, d->angles, count, UI_CUTTER_kRadiansPerDegreeFine, UI_CUTTER_kDegreesPerRadian);
  write_list(*tool, kArcRadii, d->radii, count, 1.0, 1.0);
  write_list(*tool, kArcSweeps, d->sweeps, count, UI_CUTTER_kRadiansPerDegreeFine, UI_CUTTER_kDegreesPerRadian);
}

// The chain again, and the tool's length from the shape the core builds of it.
int UI_CUTTER__mfr_udtseg(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  UI_CUTTER_udt_data_s* d = udt_data_of(item);
  if (!d || !d->tool) return 1;
  // Has to come before the shape is created, since the shape is built from the tool's attributes
  // and not from the rows.
  UI_CUTTER_udt_store(d);
  TOOL_mill_shape_s* shape = nullptr;
  // The length is computed through the profile's sines and cosines: a
  // result within the tolerance of the stored length is that length.
  if (CUTTER_create_mill_tool_shape(d->tool, &shape) == 0 && shape &&
      UI_PARAM_differs(shape->length, d->tool->ask_length(kToolLength)))
    d->tool->set_length(kToolLength, shape->length);
  // The shape was created for this one reading, so it is released after its length has been used.
  TOOL_delete(shape);
  return 1;
}

// Takes six entries: the list at index, the four fields at index + 1 to index + 4 and the buttons
// at index + 5. The positions are kept for the callbacks.
int UI_CUTTER__bld_udtseg(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_CUTTER_udt_data_s* d = udt_data_of(item);
  if (!d || !entries) return index;
  d->tool = UI_PARAM_item_object(dialog);
  d->list_index = index;
  MT_initialize_item(&entries[index], MT_KIND_TREE,
                     item->id ? std::string(CAM_item_label(*item->id)).c_str() : "");
  d->field_index = index + 1;
  for (int v = 0; v < kValues; ++v) {
    MT_item_s& field = entries[index + 1 + v];
    MT_initialize_item(&field, MT_KIND_REAL, kFieldLabels[v]);
    // The field edits d->edit in place, the array that Add and Modify read.
    field.real_value = &d->edit[v];
  }
  // The 5 is the list entry plus kValues fields; a further value would move this index, the entry
  // below and the returned one.
  d->buttons_index = index + 5;
  MT_item_s& buttons = entries[index + 5];
  MT_initialize_item(&buttons, MT_KIND_BUTTON_BOX, "");
  buttons.options.assign(std::begin(kButtons), std::end(kButtons));
  MT_add_callback(&buttons, MT_REASON_ACTIVATED, button_pressed, d);
  // The callbacks that make and delete the list hang on the button entry, so the list comes and
  // goes with the dialog's entries.
  MT_add_callback(&buttons, MT_REASON_CREATED, list_created, d);
  MT_add_callback(&buttons, MT_REASON_DESTROYED, list_destroyed, d);
  return index + 6;
}

// The slots are create, an unused one, load, store, build and act, in that order.
constexpr UI_PARAM_item_ops_s UI_CUTTER_udt_section_ops = {UI_CUTTER__cre_udtseg, nullptr,
                                                           UI_CUTTER__mto_udtseg, UI_CUTTER__mfr_udtseg,
                                                           UI_CUTTER__bld_udtseg, UI_PARAM__act_generic};
