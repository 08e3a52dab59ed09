// Inside the boundary dialogs: the pieces of dialog building and reading that
// Create Boundary, Boundary Geometry, Edit Boundary and Edit Member share
// (feed unit labels, the member data rows, the typed values read back, the
// user-defined plane asked for). Each run type passes its own fields.
#pragma once

#include <string>
#include <vector>

#include "boundary/cui_bndml_bnd_internal.hpp"
#include "boundary/cui_bndml_member.hpp"
#include "host/toolkit/items.hpp"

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

// Checks the member data typed in a run and stores it in `m`, all or
// nothing: 0, or the failure's code. A use toggle the dialog did not show
// keeps the stored flag; shown post-command toggles are taken.
template <class Run>
int cui_bndml_store_typed_member_data(const Run& run, APP_BND_MEMBER* m) {
  CUI_BNDML_member_text_s text;
  text.use_tolerances = run.idx.tolerances ? run.use_tolerances : 0;
  text.use_stock = run.idx.stock_toggle ? run.use_stock : 0;
  text.use_feed = run.idx.feed_toggle ? run.use_feed : 0;
  text.intol = run.intol;
  text.outtol = run.outtol;
  text.stock = run.stock;
  text.feed = run.feed;
  text.feed_unit = run.feed_unit;
  APP_BND_MEMBER checked = *m;
  if (const int code = cui_bndml_check_member_data(text, &checked); code != 0) return code;
  if (!run.idx.tolerances) checked.use_tolerances = m->use_tolerances;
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
// at end, each followed by its Retrieve/Edit row (`start_fn`, `end_fn`).
// The stock and feed toggles re-sense through `toggle_fn`. The items' indices
// land in `run.idx`.
template <class Run>
void cui_bndml_add_member_data_rows(std::vector<MT_item_s>& items, Run& run, const char* stock_label,
                                    int units_dialog, MT_callback_fn toggle_fn, MT_callback_fn start_fn,
                                    MT_callback_fn end_fn) {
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
  } rows[] = {{"Post Commands At Start", &run.use_start, &run.idx.start_toggle, &run.idx.start_row, start_fn},
              {"Post Commands At End", &run.use_end, &run.idx.end_toggle, &run.idx.end_row, end_fn}};
  for (const auto& r : rows) {
    *r.toggle_index = add_toggle(r.label, r.toggle, nullptr);
    MT_item_s row = make(MT_KIND_BUTTON_BOX, "");
    row.options = {"Retrieve", "Edit"};
    MT_add_callback(&row, MT_REASON_ACTIVATED, r.fn, &run);
    *r.row_index = add(row);
  }
}
