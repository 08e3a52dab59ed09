// Form Tool Edges (8085) and Step Parameters (8052): twins that differ only
// in the data of their Twin row. The rows live in the item data at full
// capacity; the tool keeps them as parallel real arrays and a count.
#include "tools/ui_cutter_form_edges.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param.hpp"
#include "host/geom/display.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "platform/text.hpp"
#include "tools/ui_cutter_value_items.hpp"

namespace {

using ZQS::PARAM;

constexpr int kMaxColumns = 4;
constexpr int kMaxRows = std::max(UI_CUTTER_kFormEdgeCapacity, UI_CUTTER_kStepCapacity);

enum Button : int { kNoButton = -1, kAdd = 0, kEdit = 1, kRemove = 2 };
constexpr const char* kButtonLabels[] = {"Add", "Edit", "Remove"};

struct Column {
  int attribute;  // a real array of the tool
  bool angle;     // radians in the tool, degrees in the dialog
  const char* field;
};

struct Twin {
  int id;
  int capacity;
  int count_attribute;
  int columns;
  Column column[kMaxColumns];
  const char* header;
  const char* separator;  // between the row number and the values of a row text
  const char* row_end;
  const char* title;
  const char* cue;
  bool edges;                    // the form tool's initial edge fields and plain label
  bool remove_selects_previous;  // after Remove the row before the removed one is selected
};

constexpr int kInitialEdgeAngle = 1029;
constexpr int kInitialEdgeLength = 1114;

constexpr Twin kTwins[] = {
    {8085,
     UI_CUTTER_kFormEdgeCapacity,
     1174,
     3,
     {{1170, false, "(NR) Nose Radius"}, {1171, true, "(NA) Nose Angle"}, {1172, false, "(EL) Edge Length"}},
     "Nose/Radius/Angle/Length",
     "/",
     "",
     "Nose Definition",
     "Cue Text",
     true,
     false},
    {8052,
     UI_CUTTER_kStepCapacity,
     1190,
     4,
     {{1191, false, "(SD) Diameter"},
      {1192, false, "(SL) Length"},
      {1193, true, "(SA) Angle"},
      {1194, false, "(SR) Corner Radius"}},
     "Step|  SD  |  SL  |  SA  |  SR  ",
     " | ",
     " ",
     "Step Parameters",
     "Enter Step Parameters",
     false,
     true},
};

const Twin* twin_of(const UI_CSTD_custom_item_s* item) {
  const int id = item && item->id ? item->id->id : 0;
  auto it = std::find_if(std::begin(kTwins), std::end(kTwins), [id](const Twin& t) { return t.id == id; });
  return it == std::end(kTwins) ? nullptr : it;
}

struct TableData {
  const Twin* twin;
  UI_CSTD_s* dialog;
  double edge_angle;  // initial edge angle, degrees
  double edge_length;
  int selected;   // the list's selected row, -1 none (bound to the list)
  int pressed;    // the button pressed last (Button)
  int count;      // rows held, 0 to the capacity
  int to_select;  // the row selected when the list is filled; -1 the last
  double rows[kMaxColumns][kMaxRows];  // shown values: angles in degrees
  double fields[kMaxColumns];          // the sub-dialog's values
  int item_index;                      // toolkit index of the item's first entry
  int buttons_index;
};

TableData* table_data_of(UI_CSTD_custom_item_s* item) { return item ? static_cast<TableData*>(item->data) : nullptr; }

double shown(const Column& column, double stored) {
  return column.angle ? stored * UI_CUTTER_kDegreesPerRadian : stored;
}
double stored(const Column& column, double value) {
  return column.angle ? value * UI_CUTTER_kRadiansPerDegree : value;
}

// The rows as the tool holds them; a count outside 0 to the capacity is
// bounded to it, so a damaged tool never makes the item read past its rows.
void read_rows(TableData& d, const PARAM& tool) {
  const Twin& t = *d.twin;
  d.count = std::clamp(tool.ask_int(t.count_attribute), 0, t.capacity);
  for (int c = 0; c < t.columns; ++c) {
    const std::vector<double> values = tool.ask_real_list(t.column[c].attribute);
    for (int r = 0; r < t.capacity; ++r) {
      const double value = r < static_cast<int>(values.size()) ? values[r] : 0.0;
      d.rows[c][r] = r < d.count ? shown(t.column[c], value) : value;
    }
  }
}

// The arrays at full capacity (rows beyond the count as they stand) and the count.
void write_rows(const TableData& d, PARAM& tool) {
  const Twin& t = *d.twin;
  for (int c = 0; c < t.columns; ++c) {
    std::vector<double> values(d.rows[c], d.rows[c] + t.capacity);
    for (int r = 0; r < d.count; ++r) values[r] = stored(t.column[c], values[r]);
    tool.set_real_list(t.column[c].attribute, std::move(values));
  }
  tool.set_int(t.count_attribute, d.count);
}

std::string row_text(const TableData& d, int row) {
  const Twin& t = *d.twin;
  std::string text = std::to_string(row + 1);
  for (int c = 0; c < t.columns; ++c) text += t.separator + platform::format("%.2f", d.rows[c][row]);
  return text + t.row_end;
}

// ---- model transfer ------------------------------------------------------------------

void* create_table(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const Twin* twin = twin_of(item);
  auto* d = twin ? UI_PARAM_NEW_ITEM_DATA(TableData, dialog) : nullptr;
  if (!d) return nullptr;
  d->twin = twin;
  d->dialog = dialog;
  d->selected = -1;
  d->pressed = kNoButton;
  d->to_select = -1;
  return d;
}

int load_table(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  TableData* d = table_data_of(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!d || !tool) return 1;
  read_rows(*d, *tool);
  if (d->twin->edges) {
    d->edge_angle = tool->ask_real(kInitialEdgeAngle) * UI_CUTTER_kDegreesPerRadian;
    d->edge_length = tool->ask_length(kInitialEdgeLength);
  }
  return 1;
}

int store_table(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  TableData* d = table_data_of(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!d || !tool) return 1;
  if (d->twin->edges) {
    tool->set_real(kInitialEdgeAngle, d->edge_angle * UI_CUTTER_kRadiansPerDegree);
    tool->set_length(kInitialEdgeLength, d->edge_length);
  }
  write_rows(*d, *tool);
  return 1;
}

// ---- build ---------------------------------------------------------------------------

// Add while the table has room; Edit and Remove while a row is selected.
void set_button_sensitivity(MT_dialog_s* dialog, const TableData& d, bool row_selected) {
  MT_set_option_sensitivity(dialog, d.buttons_index, kAdd, d.count < d.twin->capacity);
  MT_set_option_sensitivity(dialog, d.buttons_index, kEdit, row_selected);
  MT_set_option_sensitivity(dialog, d.buttons_index, kRemove, row_selected);
}

int list_created(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<TableData*>(client);
  if (!d || !cb || !cb->dialog) return 0;
  set_button_sensitivity(cb->dialog, *d, d->count > 0);
  return 1;
}

int row_selected(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<TableData*>(client);
  if (!d || !cb || !cb->dialog) return 0;
  set_button_sensitivity(cb->dialog, *d, true);
  return 1;
}

// The dialog ends with the item's index: the framework stores the values and
// activates the item, which does what the button asks.
int button_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<TableData*>(client);
  if (!d || !cb || !cb->dialog || !call) return 0;
  d->pressed = call->int_value;
  mtEndEventLoop(cb->dialog, d->item_index);
  return 1;
}

int redraw_graphics(DLG_cb_data_s*, void*, MT_call_data_s*) {
  DSS_REFRSH_refresh_display();
  return 1;
}

int build_table(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  TableData* d = table_data_of(item);
  if (!d) return index;
  const Twin& t = *d->twin;
  d->item_index = index;
  if (t.edges) {
    MT_initialize_item(&entries[index++], MT_KIND_LABEL, "Initial Edge");
    UI_CAM_STATUS_add_real(&entries[index], &d->edge_angle, "(A) Angle", nullptr, -1, t.id);
    MT_add_callback(&entries[index++], MT_REASON_VALUE_CHANGED, redraw_graphics, d);
    UI_CAM_STATUS_add_real(&entries[index], &d->edge_length, "(EL) Edge Length", nullptr, -1, t.id);
    MT_add_callback(&entries[index++], MT_REASON_VALUE_CHANGED, redraw_graphics, d);
  } else {
    index = UI_CSTD_add_center_label(dialog, entries, "Step Parameters", index);
  }
  MT_initialize_item(&entries[index++], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&entries[index++], MT_KIND_LABEL, t.header);

  MT_item_s& list = entries[index++];
  MT_initialize_item(&list, MT_KIND_LIST, "");
  for (int r = 0; r < d->count; ++r) list.options.push_back(row_text(*d, r));
  d->selected = d->count == 0 ? -1 : (d->to_select < 0 || d->to_select >= d->count ? d->count - 1 : d->to_select);
  list.int_value = &d->selected;
  MT_add_callback(&list, MT_REASON_CREATED, list_created, d);
  MT_add_callback(&list, MT_REASON_VALUE_CHANGED, row_selected, d);

  d->buttons_index = index;
  MT_item_s& buttons = entries[index++];
  MT_initialize_item(&buttons, MT_KIND_BUTTON_BOX, "");
  buttons.options.assign(std::begin(kButtonLabels), std::end(kButtonLabels));
  MT_add_callback(&buttons, MT_REASON_ACTIVATED, button_pressed, d);
  return index;
}

// ---- activate ------------------------------------------------------------------------

// The modal sub-dialog of the row's fields; true when the user answers OK.
bool run_row_dialog(TableData& d) {
  const Twin& t = *d.twin;
  std::vector<MT_item_s> fields(static_cast<std::size_t>(t.columns));
  for (int c = 0; c < t.columns; ++c) {
    MT_initialize_item(&fields[c], MT_KIND_REAL, t.column[c].field);
    fields[c].real_value = &d.fields[c];
  }
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  return mtDialogExtended(t.cue, t.title, t.columns, fields.data(), &attrs) == MT_ANSWER_OK;
}

// Add inserts after the selected row (appends without one); Edit replaces it.
void add_or_edit(TableData& d, int button) {
  const Twin& t = *d.twin;
  const int selected = d.selected >= 0 && d.selected < d.count ? d.selected : -1;
  if (button == kEdit) {
    if (selected < 0) return;
    for (int c = 0; c < t.columns; ++c) d.fields[c] = d.rows[c][selected];
  } else if (d.count >= t.capacity) {
    return;  // the arrays hold no further row
  }
  if (!run_row_dialog(d)) return;
  if (button == kEdit) {
    for (int c = 0; c < t.columns; ++c) d.rows[c][selected] = d.fields[c];
    d.to_select = selected;
    return;
  }
  const int at = selected < 0 ? d.count : selected + 1;
  for (int c = 0; c < t.columns; ++c) {
    std::copy_backward(d.rows[c] + at, d.rows[c] + d.count, d.rows[c] + d.count + 1);
    d.rows[c][at] = d.fields[c];
  }
  ++d.count;
  d.to_select = at;
}

void remove_row(TableData& d) {
  const Twin& t = *d.twin;
  const int selected = d.selected;
  if (selected < 0 || selected >= d.count) return;
  for (int c = 0; c < t.columns; ++c) {
    std::copy(d.rows[c] + selected + 1, d.rows[c] + d.count, d.rows[c] + selected);
    d.rows[c][d.count - 1] = 0.0;
  }
  --d.count;
  d.to_select = t.remove_selects_previous ? selected - 1 : selected;
}

int activate_table(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  TableData* d = table_data_of(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!d || !tool) return 0;
  const int button = d->pressed;
  d->pressed = kNoButton;
  switch (button) {
    case kAdd:
    case kEdit: add_or_edit(*d, button); break;
    case kRemove: remove_row(*d); break;
    default: return 0;
  }
  write_rows(*d, *tool);
  return 0;
}

}  // namespace

constexpr UI_PARAM_item_ops_s UI_CUTTER_form_edges_ops = {create_table, nullptr,     load_table,
                                                          store_table,  build_table, activate_table};
constexpr UI_PARAM_item_ops_s UI_CUTTER_step_parameters_ops = UI_CUTTER_form_edges_ops;
