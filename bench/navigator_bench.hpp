// A navigator over a sized setup, as the navigator benchmarks use it: the
// host context, the setup made current, the CAM UI session holding the
// setup's interface record, and the navigator with its views built. Every
// view shows the Toolchange and Time columns (the dearest cells: the tool
// change looks back in program order, a group's time sums its subtree).
#pragma once

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <limits>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/nav/column.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_columns.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "sample_setup.hpp"

namespace navigator_bench {

// The four views a user switches between (the clipboard view has no columns).
inline constexpr UI_ONT_tree_mode_t kViews[] = {UI_ONT_PROGRAM_ORDER_VIEW, UI_ONT_MACHINING_METHOD_VIEW,
                                                UI_ONT_GEOMETRY_VIEW, UI_ONT_MACHINE_TOOL_VIEW};

// The sizes the fits run over: a small program to a real user's large one.
inline constexpr int kSizes[] = {1000, 3000, 10000};

class Navigator {
 public:
  explicit Navigator(const host::testing::SizedSetupShape& shape) : host_(quiet(ui_)) {
    objects = host::testing::build_sized_setup(setup, shape);
    record.setup = &setup;
    SETUP_set_current_setup(&setup);
    session_.ui_setup = &record;
    UI_ZID_art_session(&session_);
    app = ZQS::UI_ONT_appFactory::create(&setup);
    ont = app->Ask_UI_ONT();
    record.ont = ont;
    show_toolchange_and_time();
    UI_ONT_reset_setup(ont, &setup);
  }
  ~Navigator() {
    record.ont = nullptr;
    OM_delete_object(app);
    UI_ZID_art_session(nullptr);
    SETUP_set_current_setup(nullptr);
  }
  Navigator(const Navigator&) = delete;
  Navigator& operator=(const Navigator&) = delete;

  TL_tree_list* list(int view) const { return app->AskTreeList(view); }
  // The driver that answers the dialogs a benchmark opens.
  host::ScriptedDriver& ui() { return ui_; }

  // Row operations of all four views together since the counters were reset.
  TL_counters_s counters() const {
    TL_counters_s sum;
    for (int view : kViews) {
      const TL_counters_s c = TL_ask_counters(list(view));
      sum.inserts += c.inserts;
      sum.deletes += c.deletes;
      sum.cell_writes += c.cell_writes;
      sum.moves += c.moves;
      sum.state_changes += c.state_changes;
    }
    return sum;
  }
  void reset_counters() {
    for (int view : kViews) TL_reset_counters(list(view));
  }

  // Seconds a full build of the views takes (their rows deleted and built
  // again from the roots), the best of three: what a refresh is compared with.
  double build_seconds(std::initializer_list<UI_ONT_tree_mode_t> views) {
    double best = std::numeric_limits<double>::max();
    const int before = ont->view;
    for (int run = 0; run < 3; ++run) {
      double seconds = 0.0;
      for (UI_ONT_tree_mode_t view : views) {
        if (TL_item_s* first = TL_ask_first_item(list(view))) TL_delete_item(list(view), first);
        ont->view = view;
        const auto start = std::chrono::steady_clock::now();
        UI_ONT__rebuild_view(ont, setup.root(view));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      }
      best = std::min(best, seconds);
    }
    ont->view = before;
    return best;
  }

 private:
  static host::ScriptedDriver& quiet(host::ScriptedDriver& ui) {
    ui.setRecording(false);
    return ui;
  }

  // Shows the Toolchange and Time columns in each of the four views, adding
  // the column object where the view's layout has none (the registry may
  // hold such a layout), and lays the columns out again.
  void show_toolchange_and_time() {
    for (int view : kViews) {
      std::vector<ZQS::NAV_column*> columns = app->ViewColumns(view);
      for (int id : {UI_ONT_COLUMN_TOOLCHANGE, UI_ONT_COLUMN_TIME}) {
        auto it = std::find_if(columns.begin(), columns.end(),
                               [id](const ZQS::NAV_column* c) { return c->ask_type() == id; });
        if (it == columns.end()) {
          ZQS::NAV_column* column = ZQS::NAV_columnFactory::object();
          UI_ONT__init_column(id, column, view);
          columns.push_back(column);
          it = columns.end() - 1;
        }
        (*it)->set_shown(true);
      }
      app->SetColumnData(columns.data(), static_cast<int>(columns.size()), view);
    }
    UI_ONT__redraw(ont);
  }

  host::ScriptedDriver ui_;
  host::ScopedHost host_;

 public:
  SETUP setup;
  host::testing::SizedSetup objects;
  UI_SETUP_s record;
  ZQS::UI_ONT_app* app = nullptr;
  UI_ONT_s* ont = nullptr;

 private:
  UI_ZID_arssion_s session_{};
};

}  // namespace navigator_bench
