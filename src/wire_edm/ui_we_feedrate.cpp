// The feed rates of a wire-EDM method: the builder dialog
// "ZQS::CamUI::FeedsWedm", or, with the host's preference for old-style
// dialogs, the classic "Wire EDM Feed Rates": the feed rate type, the output
// unit and up to eleven feeds, each on a fixed row.
#include <array>
#include <memory>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "host/cam/display_params.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/custdef.hpp"
#include "host/geom/update.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "host/uifw.hpp"
#include "platform/guards.hpp"
#include "wire_edm/ui_wedm_dialogs.hpp"
#include "wire_edm/ui_wedm_shown.hpp"

namespace {

using ZQS::PARAM;

constexpr int kFeedRows = 11;
// The row of each feed index the dialog knows: 10, 13, 11, 18, 19, 17, 16,
// 12, 14, 15 and 9 on rows 0 to 10.
constexpr std::array<int, kFeedRows> kRowIndex = {10, 13, 11, 18, 19, 17, 16, 12, 14, 15, 9};
// The order in which the store writes the feeds.
constexpr std::array<int, kFeedRows> kStoreOrder = {10, 11, 17, 12, 18, 13, 19, 14, 15, 16, 9};
// Rows whose value must not be negative (feed indexes 10, 13, 11, 17, 12, 14).
constexpr std::array<int, 6> kCheckedRows = {0, 1, 2, 5, 7, 8};

constexpr int kTypeLabel = 0;
constexpr int kTypeChoice = 1;
constexpr int kOutputUnit = 3;
constexpr int kFirstRow = 5;

// The feed rate type a stored one shows: one outside the three shows as the first.
wedm_shown::Shown<int> fr_shown_type(const PARAM* method) {
  return wedm_shown::menu_choice(WEOP__ask_feed_mode(method), 3);
}

// The row of a feed index; -1 outside the table.
int fr_row_of(int feed_index) {
  for (int row = 0; row < kFeedRows; ++row)
    if (kRowIndex[static_cast<std::size_t>(row)] == feed_index) return row;
  return -1;
}

int fr_set_of_type(int type) {
  switch (type) {
    case 1: return 338;
    case 2: return 350;
    default: return 0;
  }
}

// The toolkit entry of each row's field, -1 when the row was not built.
std::array<int, kFeedRows> s_row_entries;

}  // namespace

// The working copy, zero-initialised before loading.
struct UI_WEDM_feed_data_s {
  PARAM* method = nullptr;
  double values[kFeedRows] = {};
  int choices[kFeedRows] = {};
  int units[kFeedRows] = {};
  int indexes[kFeedRows] = {};
  int method_feed_set = 0;
  int type_feed_set = 0;
  int type = 0;
  int output_unit = 0;
};

namespace {

void fr_load(PARAM* method, UI_WEDM_feed_data_s& d) {
  d = UI_WEDM_feed_data_s{};
  d.method = method;
  d.method_feed_set = PARAM_ask_feed_set(method);
  int indexes[64] = {};
  const int count = PARAM_get_feed_indices(method, indexes, 64);
  d.type = fr_shown_type(method).shown;
  d.output_unit = WEOP__ask_output_unit(method);
  d.type_feed_set = 0;
  for (int k = 0; k < count && k < 64; ++k) {
    const int row = fr_row_of(indexes[k]);
    if (row < 0) continue;
    d.indexes[row] = indexes[k];
    PARAM_ask_wedm_feed(method, indexes[k], &d.values[row], &d.units[row]);
  }
}

void fr_refresh(MT_dialog_s* dialog, UI_WEDM_feed_data_s& d) {
  d.type_feed_set = fr_set_of_type(d.type);
  for (int row = 0; row < kFeedRows; ++row) {
    const int entry = s_row_entries[static_cast<std::size_t>(row)];
    if (entry >= 0 && PARAM_is_feed_index_active(d.type_feed_set, row))
      mtChangeItemSensitivity(dialog, entry, d.type != 0);
  }
}

int fr_type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_WEDM_feed_data_s*>(client);
  if (!cb || !cb->dialog || !call || !d) return 0;
  d->type = call->int_value;
  mtChangeItemSensitivity(cb->dialog, kOutputUnit, d->type == 2);
  fr_refresh(cb->dialog, *d);
  return 0;
}

int fr_unit_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_WEDM_feed_data_s*>(client);
  if (!cb || !cb->dialog || !call || !d) return 0;
  d->output_unit = call->int_value;
  mtSetItemInt(cb->dialog, kOutputUnit, d->output_unit);
  return 0;
}

int fr_accept(DLG_cb_data_s*, void*, MT_call_data_s*) { return 1; }

int fr_init(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_WEDM_feed_data_s*>(client);
  if (cb && cb->dialog && d) fr_refresh(cb->dialog, *d);
  return 0;
}

bool fr_check(const UI_WEDM_feed_data_s& d) {
  for (int row : kCheckedRows)
    if (!(d.values[row] >= 0.0)) {
      mtErrorDialog("Error", {"Invalid feed rate value specified!", "Enter a value larger than or equal to 0.0"});
      return false;
    }
  return true;
}

void fr_store(PARAM* method, const UI_WEDM_feed_data_s& d) {
  // A stored type outside the three stays unless the user chose a type.
  if (fr_shown_type(method).writes(d.type) && WEOP__ask_feed_mode(method) != d.type)
    WEOP__set_feed_mode(method, d.type);
  if (WEOP__ask_output_unit(method) != d.output_unit) WEOP__set_output_unit(method, d.output_unit);
  // All eleven are written; a row the method did not report holds 0 and unit word 0.
  for (int index : kStoreOrder) {
    const int row = fr_row_of(index);
    PARAM_map_wedm_feed(method, d.values[row], d.units[row], index);
  }
}

int fr_classic(PARAM* method) {
  UI_WEDM_feed_data_s d;
  fr_load(method, d);
  static const char* const kChoiceLabels[] = {"Inside", "Outside"};
  MT_options_s choice_options{2, kChoiceLabels, nullptr};
  for (;;) {
    s_row_entries.fill(-1);
    std::vector<MT_item_s> items(kFirstRow + kFeedRows + 2);
    MT_initialize_item(&items[kTypeLabel], MT_KIND_LABEL, "Feed Rate Type");
    MT_initialize_item(&items[kTypeChoice], MT_KIND_RADIO, "");
    items[kTypeChoice].options = {"No Direct Control", "Non Cutting Control", "Full Feed Rates"};
    items[kTypeChoice].int_value = &d.type;
    MT_add_callback(&items[kTypeChoice], MT_REASON_VALUE_CHANGED, fr_type_changed, &d);
    MT_initialize_item(&items[2], MT_KIND_SEPARATOR, "");
    MT_initialize_item(&items[kOutputUnit], MT_KIND_TOGGLE, "Output Unit");
    items[kOutputUnit].int_value = &d.output_unit;
    items[kOutputUnit].sensitive = d.type == 2;
    MT_add_callback(&items[kOutputUnit], MT_REASON_VALUE_CHANGED, fr_unit_changed, &d);
    MT_initialize_item(&items[4], MT_KIND_SEPARATOR, "");
    int next = kFirstRow;
    for (int row = 0; row < kFeedRows; ++row) {
      if (!PARAM_is_feed_index_active(d.method_feed_set, row)) continue;
      UI_CAM_STATUS_add_item(&items[static_cast<std::size_t>(next)], &d.values[row],
                             PARAM_ask_wedm_label_of_feed_index(row), MT_KIND_REAL, method,
                             kRowIndex[static_cast<std::size_t>(row)], -1, &choice_options, &d.choices[row]);
      s_row_entries[static_cast<std::size_t>(row)] = next++;
    }
    MT_initialize_item(&items[static_cast<std::size_t>(next)], MT_KIND_OK_HOOK, "");
    items[static_cast<std::size_t>(next)].dialog_fn = fr_accept;
    MT_initialize_item(&items[static_cast<std::size_t>(next + 1)], MT_KIND_SHOW_HOOK, "");
    items[static_cast<std::size_t>(next + 1)].dialog_fn = fr_init;
    items[static_cast<std::size_t>(next + 1)].dialog_client = &d;
    items.resize(static_cast<std::size_t>(next + 2));
    const int answer = UI_CAM_answer_of_toolkit(mtDialogExtended(
        "Specify WEDM Feed Rates", "Wire EDM Feed Rates", static_cast<int>(items.size()), items.data(), nullptr));
    if (answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) {
      UI_clear_status();
      return answer;
    }
    if (answer == MT_ANSWER_OK && fr_check(d)) {
      UI_clear_status();
      fr_store(method, d);
      return answer;
    }
  }
}

}  // namespace

int UI_WEDM_MODE_feedrate_dialog(PARAM* method) {
  if (!WEDM_is_method(method)) return UI_CAM_kAnswerCancel;
  if (!CAM_ask_ui_comp_run_old_style_dialogs()) {
    std::unique_ptr<ZQS::CamBuilder::FeedsWedmBuilder> builder(
        ZQS::CamBuilder::FeedsWedmBuilderFactory::Create(method));
    const int answer = UIFW_edit_command("ZQS::CamUI::FeedsWedm", builder.get());
    if (answer == UIFW_ANSWER_OK) builder->Commit();
    UPDATE_log_object_to_delete(builder->GetTag());
    UPDATE_do_update();
    return answer;
  }
  platform::HelpContextGuard help("UI_CAM_FEEDRT");
  return fr_classic(method);
}
