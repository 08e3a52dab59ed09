// Inside the boundary dialogs: the pieces of dialog building and reading that
// Create Boundary, Boundary Geometry, Edit Boundary and Edit Member share
// (feed unit labels, the custom data group and its rows with their
// sensitivities, the typed values read back, the user-defined plane asked
// for). Each run type passes its own fields.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "boundary/cui_bndml_bnd_internal.hpp"
#include "boundary/cui_bndml_create.hpp"
#include "boundary/cui_bndml_member.hpp"
#include "boundary/ui_bnd_custom_group.hpp"
#include "framework/ui_cam_items.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/items.hpp"
#include "platform/text.hpp"

// The dialogs whose feed unit menu carries its own "None" mnemonic.
enum CUI_BNDML_feed_units_dialog_e {
  CUI_BNDML_kFeedUnitsEdit = 0,
  CUI_BNDML_kFeedUnitsGeometry = 1,
  CUI_BNDML_kFeedUnitsMember = 2,
  CUI_BNDML_kFeedUnitsCreate = 3,
};
// The three feed unit labels of `dialog` for a part whose units answer
// `part_unit`: an inch part (2) "None", "Ipm", "Ipr"; any other "None",
// "Mmpm", "Mmpr".
const char* const* cui_bndml_feed_unit_labels_of(int dialog, int part_unit);
// The same labels for the current part, as option menu choices.
std::vector<std::string> cui_bndml_feed_unit_options(int dialog);

// Private answers that end the event loop of Create Boundary and Edit Member
// for the run to do the work: the custom member data group opened, and a
// post-command set retrieved or edited for the member's start or end.
enum CUI_BNDML_member_answer_e : int {
  CUI_BNDML_kAnswerShowGroup = 1000,
  CUI_BNDML_kAnswerRetrieveStart = 1001,
  CUI_BNDML_kAnswerEditStart = 1002,
  CUI_BNDML_kAnswerRetrieveEnd = 1003,
  CUI_BNDML_kAnswerEditEnd = 1004,
};

// "Custom Member Data" pressed: the tool position chosen is kept in the
// context's member data, the group is shown from now on, and the event loop
// ends with CUI_BNDML_kAnswerShowGroup (the run builds the dialog again;
// the items keep what the user set meanwhile).
template <class Run>
int cui_bndml_open_member_group(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  Run& run = *static_cast<Run*>(client);
  MT_update_dialog_data(cb->dialog);
  run.context().member_data.tool_position = run.tool_index;
  run.context().member_data_shown = 1;
  mtEndEventLoop(cb->dialog, CUI_BNDML_kAnswerShowGroup);
  return 0;
}

// The Retrieve/Edit rows of the post-command sets at start and at end end
// the event loop with the answer of the button pressed.
inline int cui_bndml_start_row_pressed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  mtEndEventLoop(cb->dialog,
                 call && call->int_value == 1 ? CUI_BNDML_kAnswerEditStart : CUI_BNDML_kAnswerRetrieveStart);
  return 0;
}
inline int cui_bndml_end_row_pressed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  mtEndEventLoop(cb->dialog, call && call->int_value == 1 ? CUI_BNDML_kAnswerEditEnd : CUI_BNDML_kAnswerRetrieveEnd);
  return 0;
}

// Asks for a user-defined plane ("Specify Boundary Plane"). Taken: the plane
// type becomes 0 (user) with the constructed plane, true. Cancelled: nothing
// changes, false (the caller restores its plane type).
bool cui_bndml_ask_user_plane(int* plane_type, double plane_origin[3], double plane_matrix[9]);

// The boundary custom data as typed in a run: use toggles, texts and the
// feed unit (the caller adds the texts the values were shown with).
template <class Run>
CUI_BNDML_custom_text_s cui_bndml_typed_custom_text(const Run& run) {
  CUI_BNDML_custom_text_s text;
  text.use_tolerances = run.use_tolerances;
  text.use_stock = run.use_stock;
  text.use_feed = run.use_feed;
  text.use_blank = run.use_blank;
  text.intol = run.intol;
  text.outtol = run.outtol;
  text.stock = run.stock;
  text.feed = run.feed;
  text.blank = run.blank;
  text.feed_unit = run.feed_unit;
  return text;
}

// The member data as a run's fields show it: the tool position, the use
// toggles, the values as texts (platform::real_text) and the feed unit.
template <class Run>
void cui_bndml_show_member_data(Run& run, const APP_BND_MEMBER& m) {
  run.tool_index = std::clamp(m.tool_position, 0, 2);
  run.use_tolerances = m.use_tolerances == 1;
  run.use_stock = m.use_stock == 1;
  run.use_feed = m.use_cut_feed == 1;
  run.use_start = m.use_start_post == 1;
  run.use_end = m.use_end_post == 1;
  run.intol = platform::real_text(m.intol);
  run.outtol = platform::real_text(m.outtol);
  run.stock = platform::real_text(m.stock);
  run.feed = platform::real_text(m.cut_feed.value);
  run.feed_unit = std::clamp(m.cut_feed.unit, 0, 2);
}

// Checks the member data typed in a run and stores it in `m`, all or
// nothing: 0, or the failure's code. A use toggle the dialog did not show
// keeps the stored flag; shown post-command toggles are taken.
template <class Run>
int cui_bndml_store_typed_member_data(const Run& run, APP_BND_MEMBER* m) {
  CUI_BNDML_member_text_s text;
  text.use_tolerances = run.idx.tolerances.toggle ? run.use_tolerances : 0;
  text.use_stock = run.idx.stock_toggle ? run.use_stock : 0;
  text.use_feed = run.idx.feed_toggle ? run.use_feed : 0;
  text.intol = run.intol;
  text.outtol = run.outtol;
  text.stock = run.stock;
  text.feed = run.feed;
  text.feed_unit = run.feed_unit;
  APP_BND_MEMBER checked = *m;
  if (const int code = cui_bndml_check_member_data(text, &checked); code != 0) return code;
  if (!run.idx.tolerances.toggle) checked.use_tolerances = m->use_tolerances;
  if (!run.idx.stock_toggle) checked.use_stock = m->use_stock;
  if (!run.idx.feed_toggle) checked.use_cut_feed = m->use_cut_feed;
  if (run.idx.start_toggle) checked.use_start_post = run.use_start;
  if (run.idx.end_toggle) checked.use_end_post = run.use_end;
  *m = checked;
  return 0;
}

// Appends the member data rows that follow the tolerances: the stock toggle
// (`stock_label`) and value, the cut feed toggle with the unit menu of
// `units_dialog` and the value, then the post-command toggles at start and
// at end, each followed by its Retrieve/Edit row. The stock and feed toggles
// re-sense through `toggle_fn`. The items' indices land in `run.idx`.
template <class Run>
void cui_bndml_add_member_data_rows(std::vector<MT_item_s>& items, Run& run, const char* stock_label,
                                    int units_dialog, MT_callback_fn toggle_fn) {
  const auto add = [&](MT_item_s item) {
    items.push_back(std::move(item));
    return static_cast<int>(items.size()) - 1;
  };
  const auto make = [](int type, const char* label) {
    MT_item_s item;
    MT_initialize_item(&item, type, label);
    return item;
  };
  const auto add_toggle = [&](const char* label, int* value, MT_callback_fn fn) {
    MT_item_s toggle = make(MT_KIND_TOGGLE, label);
    toggle.int_value = value;
    if (fn) MT_add_callback(&toggle, MT_REASON_VALUE_CHANGED, fn, &run);
    return add(toggle);
  };
  const auto add_text = [&](std::string* value) {
    MT_item_s text = make(MT_KIND_TEXT, "");
    text.text_value = value;
    return add(text);
  };
  run.idx.stock_toggle = add_toggle(stock_label, &run.use_stock, toggle_fn);
  run.idx.stock = add_text(&run.stock);
  run.idx.feed_toggle = add_toggle("Cut Feed Rate", &run.use_feed, toggle_fn);
  MT_item_s unit = make(MT_KIND_OPTION_MENU, "");
  unit.options = cui_bndml_feed_unit_options(units_dialog);
  unit.int_value = &run.feed_unit;
  run.idx.unit = add(unit);
  run.idx.feed = add_text(&run.feed);
  const struct {
    const char* label;
    int* toggle;
    int* toggle_index;
    int* row_index;
    MT_callback_fn fn;
  } rows[] = {{"Post Commands At Start", &run.use_start, &run.idx.start_toggle, &run.idx.start_row,
               cui_bndml_start_row_pressed},
              {"Post Commands At End", &run.use_end, &run.idx.end_toggle, &run.idx.end_row, cui_bndml_end_row_pressed}};
  for (const auto& r : rows) {
    *r.toggle_index = add_toggle(r.label, r.toggle, nullptr);
    MT_item_s row = make(MT_KIND_BUTTON_BOX, "");
    row.options = {"Retrieve", "Edit"};
    MT_add_callback(&row, MT_REASON_ACTIVATED, r.fn, &run);
    *r.row_index = add(row);
  }
}

// The custom data group's heading (`heading`: a button calling `open_fn`
// while the group is closed, a label once open) and, once open, its
// Tolerances rows "Intol" and "Outtol" bound to the run's fields, the toggle
// re-sensing through `toggle_fn`. Answers the rows' indexes (none while
// closed).
template <class Run>
UI_BND_tolerance_rows_s cui_bndml_add_custom_group(UI_CAM_item_builder& items, Run& run, const char* heading,
                                                   bool open, MT_callback_fn open_fn, MT_callback_fn toggle_fn) {
  UI_BND_add_custom_heading(items, heading, open, open_fn, &run);
  if (!open) return {};
  return UI_BND_add_tolerance_rows(items, UI_BND_kInOutTolerances, &run.use_tolerances, &run.intol, &run.outtol,
                                   toggle_fn, &run);
}

// The member data's values follow their toggles: Intol and Outtol the
// Tolerances toggle, the stock value its toggle, the feed unit and value the
// cut feed toggle. Rows the dialog does not show are passed over.
template <class Run>
void cui_bndml_sense_member_data(MT_dialog_s* dialog, const Run& run) {
  if (!dialog) return;
  UI_BND_sense_tolerance_rows(dialog, run.idx.tolerances, run.use_tolerances != 0);
  const struct {
    int index;
    bool on;
  } values[] = {
      {run.idx.stock, run.use_stock != 0}, {run.idx.unit, run.use_feed != 0}, {run.idx.feed, run.use_feed != 0}};
  for (const auto& v : values)
    if (v.index) mtChangeItemSensitivity(dialog, v.index, v.on);
}

// Toolkit indexes of the custom boundary data rows of Boundary Geometry and
// Edit Boundary; 0 while the group is closed.
struct CUI_BNDML_boundary_rows_s {
  UI_BND_tolerance_rows_s tolerances;
  int stock_toggle = 0, stock = 0, blank_toggle = 0, blank = 0, feed_toggle = 0, feed = 0, unit = 0;
};

// The custom boundary data group: the heading "Custom Boundary Data" (a
// button calling `open_fn` while closed) and, once open, the Tolerances rows,
// the stock toggle (`stock_label`) and value, "Blank Distance" and its
// value, "Cut Feed Rate", its value and the unit menu of `units_dialog`.
// Every toggle re-senses through `toggle_fn`.
template <class Run>
CUI_BNDML_boundary_rows_s cui_bndml_add_custom_boundary_group(UI_CAM_item_builder& items, Run& run, bool open,
                                                              const char* stock_label, int units_dialog,
                                                              MT_callback_fn open_fn, MT_callback_fn toggle_fn) {
  CUI_BNDML_boundary_rows_s rows;
  rows.tolerances = cui_bndml_add_custom_group(items, run, "Custom Boundary Data", open, open_fn, toggle_fn);
  if (!open) return rows;
  const struct {
    const char* label;
    int* use;
    std::string* value;
    int* toggle_index;
    int* value_index;
  } values[] = {{stock_label, &run.use_stock, &run.stock, &rows.stock_toggle, &rows.stock},
                {"Blank Distance", &run.use_blank, &run.blank, &rows.blank_toggle, &rows.blank},
                {"Cut Feed Rate", &run.use_feed, &run.feed, &rows.feed_toggle, &rows.feed}};
  for (const auto& v : values) {
    MT_item_s& toggle = items.add(MT_KIND_TOGGLE, v.label);
    toggle.int_value = v.use;
    MT_add_callback(&toggle, MT_REASON_VALUE_CHANGED, toggle_fn, &run);
    *v.toggle_index = items.last();
    items.add(MT_KIND_TEXT).text_value = v.value;
    *v.value_index = items.last();
  }
  MT_item_s& unit = items.add(MT_KIND_OPTION_MENU);
  unit.options = cui_bndml_feed_unit_options(units_dialog);
  unit.int_value = &run.feed_unit;
  rows.unit = items.last();
  return rows;
}

// The custom boundary data a boundary's kind allows: a Blank boundary of
// code 310 has no stock and no cut feed, a Blank boundary of codes 110/260 no
// blank distance (their toggles go off); Check and Trim boundaries have no
// cut feed; only a Part boundary of codes 110/260 has a blank distance. In a
// dialog showing the group, the toggles show that, each allowed toggle is
// sensitive and each value follows its toggle.
template <class Run>
void cui_bndml_sense_boundary_data(MT_dialog_s* dialog, bool shown, const CUI_BNDML_boundary_rows_s& rows, int kind,
                                   int code, Run& run) {
  const bool blank310 = kind == GEOM_TYPE_BLANK && code == CUI_BNDML_kCodeBlankFirst;
  const bool face_kind = code == CUI_BNDML_kCodeFace || code == CUI_BNDML_kCodeFaceKind;
  if (blank310) run.use_stock = run.use_feed = 0;
  if (kind == GEOM_TYPE_BLANK && face_kind) run.use_blank = 0;
  if (!dialog || !shown) return;
  const bool stock_on = !blank310;
  const bool feed_on = !(kind == GEOM_TYPE_CHECK || kind == GEOM_TYPE_TRIM || blank310);
  const bool blank_on = kind == GEOM_TYPE_PART && face_kind;
  mtSetItemInt(dialog, rows.stock_toggle, run.use_stock);
  mtSetItemInt(dialog, rows.feed_toggle, run.use_feed);
  mtSetItemInt(dialog, rows.blank_toggle, run.use_blank);
  mtChangeItemSensitivity(dialog, rows.stock_toggle, stock_on);
  mtChangeItemSensitivity(dialog, rows.feed_toggle, feed_on);
  mtChangeItemSensitivity(dialog, rows.blank_toggle, blank_on);
  UI_BND_sense_tolerance_rows(dialog, rows.tolerances, run.use_tolerances != 0);
  mtChangeItemSensitivity(dialog, rows.stock, stock_on && run.use_stock != 0);
  mtChangeItemSensitivity(dialog, rows.blank, blank_on && run.use_blank != 0);
  mtChangeItemSensitivity(dialog, rows.feed, feed_on && run.use_feed != 0);
  mtChangeItemSensitivity(dialog, rows.unit, feed_on && run.use_feed != 0);
}
