// A navigator over the sample setup with what the row tests share: the
// gestures of a view's list, the item of an object's row, columns shown on
// demand and a recorder of callback runs.
#pragma once

#include <string>
#include <vector>

#include "host/nav/column.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "navigator/ui_ont_columns.hpp"
#include "navigator_fixture.hpp"

namespace navigator_testing {

// One run of a navigator callback, as the callback saw it.
struct CallbackRun {
  int index = -1;
  int reason = -1;
  int value = -1;
  bool modal = false;
  int navigator_action = -1;  // the session's last navigator action during the run
};

class ItemTest : public NavigatorTest {
 protected:
  ItemTest() { recorded_ = &runs; }
  ~ItemTest() override { recorded_ = nullptr; }

  host::tl::Gestures gestures(int view = 0) const { return host::tl::Gestures(list(view)); }
  ZQS::UI_ONT_item* item(int view, PARAM* object) const { return UI_ONT__ask_item(object, list(view)); }
  bool is_selected(int view, const PARAM* object) const {
    return TL_ask_item_state(list(view), row(view, object), TL_STATE_SELECTED) != 0;
  }
  std::vector<std::string> selected_names(int view = 0) const {
    std::vector<std::string> out;
    for (TL_item_s* r = TL_ask_first_selected_item(list(view)); r; r = TL_ask_next_selected_item(list(view), r))
      out.push_back(TL_ask_cell_text(list(view), r, 0));
    return out;
  }

  // The tree-list column of a column kind in a view; the column is shown first when it is hidden.
  int shown_column(int view, int id) {
    for (ZQS::NAV_column* column : app->ViewColumns(view)) {
      if (column->ask_type() != id) continue;
      if (!column->ask_shown()) {
        column->set_shown(true);
        app->RedrawAllTrees();
      }
      return column->ask_tl_column();
    }
    ADD_FAILURE() << "view " << view << " has no column " << id;
    return -1;
  }

  // Callbacks at the indices record each run in `runs`.
  void record_callbacks(std::vector<UI_ONT_app_types_cb_t> indices) {
    std::vector<UI_ONT_callback_fn> functions(indices.size(), &record);
    std::vector<void*> data(indices.size(), nullptr);
    UI_ONT_register_callback(ont, functions.data(), indices.data(), data.data(), static_cast<int>(indices.size()));
  }

  std::vector<CallbackRun> runs;

 private:
  static int record(UI_ONT_s* handle) {
    CallbackRun run;
    run.index = handle->app->AskCBIndex();
    run.reason = handle->reason;
    run.value = handle->callback_struct ? handle->callback_struct->value : -1;
    run.modal = UI_ONT_is_cam_da2_open(handle);
    run.navigator_action = UI_CAM_ask_session() ? UI_CAM_ask_session()->last_navigator_action : -1;
    if (recorded_) recorded_->push_back(run);
    return 0;
  }
  static inline std::vector<CallbackRun>* recorded_ = nullptr;
};

}  // namespace navigator_testing
