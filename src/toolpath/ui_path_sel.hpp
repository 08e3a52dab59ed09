// Picking single events of a tool path for the editors of other libraries:
// a selection object shows a path permanently, lets the user pick and
// unpick its events through the host's selection, keeps the picked events
// as highlighted path-display ranges (disjoint runs of consecutive events
// in path order), tells its owner after every pick or unpick and can be
// kept across an undo step. A developer dialog dumps the selection at
// chosen points into the listing window.
#pragma once

#include "host/carr.hpp"
#include "host/cam/path_display.hpp"
#include "host/pool.hpp"
#include "host/toolkit/selection_record.hpp"
#include "toolpath/ui_path_sel_lookup.hpp"

using OPR = ZQS::PARAM;

// Non-zero accepts the event; asked for every event a gesture picks.
using UI_PATH_SEL_filter_cb_t = int (*)(ZQS::PATH_entity* path, PATH_event_s* event, void* client_data);
// Told after every pick or unpick gesture with every selected event, in range order.
using UI_PATH_SEL_selection_cb_t = void (*)(CARR_ptrarray_t_tag* events, void* client_data);

struct UI_PATH_SEL_parms_s {
  bool extended_gestures;  // picks and unpicks of many events as well
  bool confirm;            // false switches the selection's confirmation off
  int num_segs;            // segments per event of every range made for the path
  bool mark_spikes;        // handed to the path's link set-up
  bool mark_extendable;    // likewise; also decides whether the tolerances are used
  double spike_tol[2];
  OPR* opr;
  ZQS::PATH_entity* path;
  ZQUI_selection_s* selection;
  void* client_data;
  UI_PATH_SEL_filter_cb_t filter_cb;  // null: every event is accepted
  UI_PATH_SEL_selection_cb_t selection_cb;
};

// The points where the debug hook may dump the selection, in the order of
// the record's flags.
enum UI_PATH_SEL_debug_point_t : int {
  UI_PATH_SEL_BEFORE_GESTURE = 0,
  UI_PATH_SEL_AFTER_GESTURE,
  UI_PATH_SEL_BEFORE_ADD,
  UI_PATH_SEL_AFTER_ADD,
  UI_PATH_SEL_BEFORE_REMOVE,
  UI_PATH_SEL_AFTER_REMOVE,
  UI_PATH_SEL_BEFORE_EMPTY,
  UI_PATH_SEL_AFTER_EMPTY,
  UI_PATH_SEL_DEBUG_POINTS
};

struct UI_PATH_SEL_s;
using UI_PATH_SEL_debug_hook_t = void (*)(UI_PATH_SEL_s* sel, int point, PATH_event_s* event);

// The debug record shared by every selection object of the process: made
// when the debug dialog first opens and never freed.
struct UI_PATH_SEL_debug_s {
  UI_PATH_SEL_debug_hook_t hook = nullptr;
  int flags[UI_PATH_SEL_DEBUG_POINTS] = {};
  int dump_selection = 0;  // the "Path Selection" dump
  int dump_display = 0;    // the "Path Display" dump
};

// The three range lists: the displayed path, the selected events and the
// event under the cursor.
struct UI_PATH_SEL_ranges_s {
  ZQS::PTHDSP* path = nullptr;
  ZQS::PTHDSP* selected = nullptr;
  ZQS::PTHDSP* preselected = nullptr;
};

struct UI_PATH_SEL_s {
  CMEM_pool_s* pool = nullptr;
  bool own_pool = false;
  UI_PATH_SEL_parms_s* parms = nullptr;
  UI_PATH_SEL_ranges_s* ranges = nullptr;
  UI_PATH_SEL_debug_s* debug = nullptr;
  // The selected ranges by the place of their last event in the path, so
  // that the range of an event is found in O(log r) rather than by walking
  // the list; each keeps the place of its first event too, so that a pick
  // compares places without asking the path for them again.
  UI_PATH_SEL_lookup_s by_last;
  int gesture = 0;  // the gesture being served (0 outside one)
};

void UI_PATH_SEL_init_create_params(UI_PATH_SEL_parms_s* parms, bool extended_gestures, bool confirm, int num_segs,
                                    bool mark_spikes, bool mark_extendable, const double* spike_tol, OPR* opr,
                                    ZQS::PATH_entity* path, ZQUI_selection_s* selection, void* client_data,
                                    UI_PATH_SEL_filter_cb_t filter_cb, UI_PATH_SEL_selection_cb_t selection_cb);
// A selection object in `pool` (null: a pool of its own); null without parameters.
UI_PATH_SEL_s* UI_PATH_SEL_create(CMEM_pool_s* pool, const UI_PATH_SEL_parms_s* parms);
// Sets the displayed path up over from..to (the whole path for missing
// events) or extends it; shown by UI_PATH_SEL_display_path.
bool UI_PATH_SEL_append_to_path(UI_PATH_SEL_s* sel, PATH_event_s* from, PATH_event_s* to);
bool UI_PATH_SEL_display_path(UI_PATH_SEL_s* sel);
void UI_PATH_SEL_delete_path(UI_PATH_SEL_s* sel);
// Adds (select) or removes one event of the selection.
bool UI_PATH_SEL_update_event_selection(UI_PATH_SEL_s* sel, PATH_event_s* event, bool select);
// Every selected event in range order, in an array of the object's pool
// (CMEM_private_delete_object frees it); null when nothing is selected.
CARR_ptrarray_t_tag* UI_PATH_SEL_ask_selected_events(UI_PATH_SEL_s* sel);
void UI_PATH_SEL_highlight_selected_events(UI_PATH_SEL_s* sel);
bool UI_PATH_SEL_save_undo_data(UI_PATH_SEL_s* sel);
bool UI_PATH_SEL_restore_undo_data(UI_PATH_SEL_s* sel);
void UI_PATH_SEL_delete(UI_PATH_SEL_s* sel);
// The developer dialog "UI_PATH_SEL Debugging"; answers OK -2, Cancel -3 or Back -4.
int UI_PATH_SEL_debug_dialog(UI_PATH_SEL_s* sel);
