// Tool Path Visualization: the player. Play and Reverse Play register a work
// procedure of the event loop that moves the tool one motion (or one motion
// group) per call, from operation to operation, so that the dialog stays
// responsive and Stop ends the run at the next call; Step and Step Backward
// move once; Rewind and Forward go to the previous or next operation, or
// between levels. The tool display of each operation is made here.
#include <algorithm>
#include <exception>
#include <string>

#include "host/cam/cutter.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/gouge_check.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection_record.hpp"
#include "navigator/ui_ont.hpp"
#include "host/cam/ipw_model.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/message_answer.hpp"
#include "platform/translate.hpp"
#include "toolpath/ui_verify_checks.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"
#include "toolpath/ui_verify_utils.hpp"
#include "tools/CamUI_ToolDisplay.hpp"
#include "tools/CamUI_ToolDisplayFactory.hpp"

namespace {

using ZQS::CamUI::ToolDisplay;

// One visualisation plays at a time: its flags are the session's.
struct VerifyPlayerState {
  bool running = false;   // an animation runs; a work procedure that finds it cleared ends
  bool blocking = false;  // the blocking loop of Suppress Animation runs
};
VerifyPlayerState& ui_verify_player_state() { return host::context().slot<VerifyPlayerState>(); }

constexpr const char* kVerifyPlayerTitle = "Tool Path Visualization";

bool verify_player_is_motion(const PATH_event_s* event) { return event && event->kind == PATH_EVENT_MOTION; }

ToolDisplay* verify_player_tool(const UI_VERIFY_s* v) { return static_cast<ToolDisplay*>(v->tool_display); }

// A burst of moves of a solid tool begins and ends around a run of moves.
void verify_player_begin_burst(UI_VERIFY_s* v) {
  if (ToolDisplay* tool = verify_player_tool(v); tool && UI_VERIFY__solid_tool_shown(v)) tool->PrepareAnimation();
}
void verify_player_end_burst(UI_VERIFY_s* v) {
  if (ToolDisplay* tool = verify_player_tool(v); tool && UI_VERIFY__solid_tool_shown(v)) tool->CleanupAnimation();
}

void verify_player_remove_workproc() {
  if (int& work = UI_VERIFY__animation_workproc(); work) {
    EVT_remove_workproc(work);
    work = 0;
    // The loop's other work procedures run at once again.
    EVT_set_workproc_pace(0);
  }
}

// The event itself when it is a motion, else the motion `direction` away.
PATH_event_s* verify_player_motion(ZQS::PATH_entity* path, PATH_event_s* event, int direction) {
  if (!event || verify_player_is_motion(event)) return event;
  return PATH_ENTITY_ask_motion_k_away(path, event, direction < 0 ? -1 : 1);
}

// The listing follows the current event and the tool is placed there.
void verify_player_refresh_listing(UI_VERIFY_s* v) {
  if (!v->listing) return;
  v->listing_line = std::max(UI_VERIFY__master_line(v, v->current_event), 0);
  UI_VERIFY__select_line(v, false);
}

// Whether a crossing into another operation is animated: with the checks
// between operations and of collisions on, and the tool and axis changes
// each allowed by their own option.
bool verify_player_animate_transition(const UI_VERIFY_s* v, bool tool_changed, bool axis_changed) {
  return UI_VERIFY__transition_recorded(v, !tool_changed, !axis_changed);
}

// The question of a collision found while playing; true for Continue.
bool verify_player_ask_collision() {
  const int answer = MT_message_dialog(host::MessageKind::Information, platform::translate(kVerifyPlayerTitle),
                                       {platform::translate("An IPW collision has been detected.")},
                                       {platform::translate("&Continue Animation"), platform::translate("&Stop Animation")});
  return answer == platform::answer_of_button(0);
}

// A call of a work procedure: errors of the range the work procedures
// report are reported and play goes on; any other error (the user's
// interrupt among them) stops play and passes on.
bool verify_player_call(UI_VERIFY_s* v, bool (*procedure)(UI_VERIFY_s*)) {
  return platform::callback_boundary(UI_VERIFY_kSourceFile, __LINE__, [&] {
    return procedure(v);
  }, [&](const host::Error& error) {
    if (error.code() >= UI_VERIFY_kFirstReportedError && error.code() <= UI_VERIFY_kLastReportedError) {
      ERROR_report(error);
      return false;
    }
    ui_verify_player_state().running = false;
    verify_player_remove_workproc();
    throw error;
  });
}

// The work procedures of play, one for each direction (a work procedure has
// its record only).
bool verify_player_forward(void* data) {
  return verify_player_call(static_cast<UI_VERIFY_s*>(data),
                            [](UI_VERIFY_s* v) { return UI_VERIFY__play_proc(v, 1); });
}
bool verify_player_backward(void* data) {
  return verify_player_call(static_cast<UI_VERIFY_s*>(data),
                            [](UI_VERIFY_s* v) { return UI_VERIFY__play_proc(v, -1); });
}

// Removal could not start (no workpiece source, the blank dialog
// cancelled): nothing runs, and the player and the dialog's items are idle
// again, as before Play.
void verify_player_refused_start(UI_VERIFY_s* v) {
  ui_verify_player_state().running = false;
  UI_VERIFY__stop_animation(v, true);
}

// The end of a run of the player.
void verify_player_run_listings(UI_VERIFY_s* v);
bool verify_player_finish(UI_VERIFY_s* v, bool remove) {
  ui_verify_player_state().running = false;
  if (remove) verify_player_remove_workproc();
  UI_VERIFY__stop_animation(v, true);
  verify_player_run_listings(v);
  return true;
}

// The checks after one forward motion of the player: a gouge through the
// Replay page's gouge filter; on the 3D page a collision the removal
// reported (inside the operation, or in the move into the next one) and
// the depth of cut. True when the user chose to stop at a cut-depth
// violation.
bool verify_player_check_motion(UI_VERIFY_s* v, PATH_event_s* event, bool collision, ZQS::PARAM* crossed_from,
                                bool from_work_procedure) {
  if (v->page == UI_VERIFY_REPLAY) {
    if (v->gouge_check) UI_VERIFY__record_gouge(v, event);
    return false;
  }
  if (v->page != UI_VERIFY_3D) return false;
  if (collision && v->check_collision) {
    if (crossed_from)
      UI_VERIFY__check_transition(v, crossed_from, v->current_oper);
    else
      UI_VERIFY__record_collision(v, v->current_oper, v->path, event);
  }
  return UI_VERIFY__cut_depth_violated(v, v->cut_depth) && UI_VERIFY__cut_depth_exceeded(v, event, from_work_procedure);
}

// What a run of the player leaves listed: the gouges of the Replay page and
// the cut-depth violations of the 3D page.
void verify_player_run_listings(UI_VERIFY_s* v) {
  if (v->page == UI_VERIFY_REPLAY && v->gouge_check && v->list_gouges && (v->gouges_found || v->gouge_report_pending)) {
    if (v->gouge_mf) MF_get_gc_report(static_cast<RING_header_s*>(v->gouge_mf), v->current_oper);
    UI_VERIFY__list_gouges(v, false);
    v->gouges_found = 0;
  }
  if (v->page == UI_VERIFY_3D && v->check_cut_depth && v->gouges &&
      RING_count(static_cast<RING_header_s*>(v->gouges)) > 0)
    UI_VERIFY__list_cut_depth_violations(v);
}

}  // namespace

bool UI_VERIFY__running() { return ui_verify_player_state().running; }
void UI_VERIFY__set_running(bool running) { ui_verify_player_state().running = running; }
bool UI_VERIFY__blocking() { return ui_verify_player_state().blocking; }

int UI_VERIFY__play_pace(int speed) {
  return (UI_VERIFY_kFastestSpeed - std::clamp(speed, 1, UI_VERIFY_kFastestSpeed)) * UI_VERIFY_kPacePerSpeedStep;
}

// ---- the tool display ---------------------------------------------------------------

namespace {

// A drill (tool type 2) with a pilot in a point-to-point operation (type
// code 450) is shown without its pilot: a temporary copy of the tool with
// both pilot values 0. Null when the operation's own tool is shown.
constexpr int kDrillToolType = 2;
constexpr int kPointToPointType = 450;
constexpr int kPilotDiameter = 1181;
constexpr int kPilotLength = 1182;
constexpr double kPilotTolerance = 1e-10;

double verify_player_real(const ZQS::PARAM* tool, int attribute) {
  return tool->defines(attribute) ? tool->ask_real(attribute) : 0.0;
}

ZQS::PARAM* verify_player_tool_without_pilot(ZQS::PARAM* operation, ZQS::PARAM* tool) {
  if (!tool || CUTTER_ask_type(tool) != kDrillToolType || OPR_ask_type(operation) != kPointToPointType) return nullptr;
  if (verify_player_real(tool, kPilotDiameter) <= kPilotTolerance ||
      verify_player_real(tool, kPilotLength) <= kPilotTolerance)
    return nullptr;
  ZQS::PARAM* copy = CUTTER_copy_temporary(tool);
  if (!copy) return nullptr;
  copy->set_real(kPilotDiameter, 0.0);
  copy->set_real(kPilotLength, 0.0);
  return copy;
}

// The kind the tool's outline is chosen by: the machining mode of the
// operation's method.
int verify_player_tool_kind(ZQS::PARAM* operation) {
  return NCMTHD_ask_machining_mode(CAM_ask_parent_in_view(operation, CAM_VIEW_METHOD));
}

}  // namespace

bool UI_VERIFY__prepare_tool(UI_VERIFY_s* v, bool with_overlay) {
  if (!v || !v->current_oper) return true;
  UI_VERIFY__release_tool(v);
  ZQS::PARAM* copy = nullptr;
  try {
    ZQS::PARAM* tool = OPR_ask_tool(v->current_oper);
    copy = verify_player_tool_without_pilot(v->current_oper, tool);
    if (copy) tool = copy;
    UI_VERIFY__force_point_tool(v);
    if (v->page == UI_VERIFY_REPLAY || (v->page == UI_VERIFY_3D && v->motion_display_3d == 1))
      UI_VERIFY__display_all(v, v->page == UI_VERIFY_REPLAY || !v->suppress_3d);
    if (tool) {
      ToolDisplay* display = ZQS::CamUI::ToolDisplayFactory::Create(tool, UI_VERIFY__tool_mode_of_choice(v->tool_display_mode));
      if (display) {
        // The display is the record's from now on (released with it), and
        // the copy the display's.
        v->tool_display = display;
        v->cutter_ui = display->GetUiTool();
        if (copy) display->SetDeleteCutter(true);
        copy = nullptr;
        display->SetOperation(v->current_oper);
        if (v->prefs) display->SetColor(v->prefs->current_colour);
        // The outline the visualisation shows of the tool for the
        // operation's kind; a tool without one keeps the display's own.
        if (TLDSP_display_data_s* data = display->GetToolDspData())
          if (TOOL_s* shape = UI_VERIFY__tool_shape(tool, verify_player_tool_kind(v->current_oper), display->GetPool()))
            data->outline = shape;
        PATH_event_s* first = verify_player_motion(v->path, v->first_event, 1);
        double point[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
        if (first) UI_VERIFY__event_position(v->path, first, point, axis);
        display->SetPosition({point[0], point[1], point[2]});
        display->SetToolAxis({axis[0], axis[1], axis[2]});
      }
    }
  } catch (...) {
    // The visualisation goes on without the tool; what failed goes to the log.
    const host::Error error = platform::to_severe(std::current_exception(), UI_VERIFY_kSourceFile, __LINE__);
    ERROR_lprintf("%s %d: %s\n", error.file().c_str(), error.line(), error.message().c_str());
  }
  // A copy no display took is not left behind.
  CUTTER_delete_tool(copy);
  if (with_overlay) {
    UI_VERIFY__create_ipw_overlay(v);
    // Its tool starts where the path's first motion is.
    PATH_event_s* first = verify_player_motion(v->path, v->first_event, 1);
    double point[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    if (first) UI_VERIFY__event_position(v->path, first, point, axis);
    UI_VERIFY__place_ipw_overlay(v, point, axis);
    UI_VERIFY_first_move_done(v) = 0;
    if (v->show_2d_ipw) UI_VERIFY__show_ipw_overlay(v, true);
  }
  return true;
}

void UI_VERIFY__release_tool(UI_VERIFY_s* v) {
  if (!v) return;
  if (ToolDisplay* tool = verify_player_tool(v)) {
    tool->UnDisplay();
    ZQS::CamUI::DeleteDisplayObject(tool);
  }
  v->tool_display = nullptr;
  v->cutter_ui = nullptr;
  UI_VERIFY__delete_ipw_overlay(v);
}

// ---- operations -----------------------------------------------------------------------

void UI_VERIFY__change_operation(UI_VERIFY_s* v, RING_node_s* node, bool listing_only, int direction,
                                 bool keep_models) {
  ZQS::PARAM* const old_oper = v->current_oper;
  if (v->current_oper && v->path) {
    UI_VERIFY__unload_operation(v);
    if (v->page == UI_VERIFY_REPLAY || v->page == UI_VERIFY_3D) UI_VERIFY__release_displays(v);
    if (v->oper_opened) UI_VERIFY__close_turning(v->current_oper);
    v->oper_opened = 0;
    if (OPR_is_wire_edm(v->current_oper)) UI_VERIFY__restore_wedm_tool(v);
    OPR_delete_path_and_link(v->previous_path);
    v->previous_path = v->path;
    v->path = nullptr;
    v->oper_path = nullptr;
  }
  bool loaded = false;
  for (RING_node_s* n = node; n && !loaded; n = direction == 1 ? n->next : n->previous) {
    UI_VERIFY__make_current(v, n);
    if (TOPR_is_turning(v->current_oper) && !TOPR_is_open_for_display(v->current_oper)) {
      UI_VERIFY__open_turning(v->current_oper);
      v->oper_opened = 1;
    }
    // The gouge check follows the operation on the Replay page (set up
    // before its path is expanded, since it takes the old markers away).
    if (v->page == UI_VERIFY_REPLAY && (v->gouge_check || v->gouge_mf)) UI_VERIFY__start_gouge_check(v);
    if (UI_VERIFY__load_operation(v) == 1) {
      loaded = true;
      v->tool_data_ready = 0;
      UI_VERIFY__fill_convert_data(v);
      if (v->page == UI_VERIFY_REPLAY || v->page == UI_VERIFY_3D) {
        UI_VERIFY__prepare_tool(v, v->page == UI_VERIFY_REPLAY);
        if (listing_only)
          UI_VERIFY__show_listing_page(v, 1);
        else
          verify_player_refresh_listing(v);
      }
      if (v->dialog)
        MT_set_scale_limits(v->dialog, UI_VERIFY__index(v, UI_VERIFY_ITEM_PAGE_SCALE), 1,
                            std::max(1, v->listing_pages));
    } else {
      if (v->oper_opened) UI_VERIFY__close_turning(v->current_oper);
      v->oper_opened = 0;
      OPR_delete_path_and_link(v->path);
      v->path = nullptr;
    }
  }
  v->oper_loaded = loaded ? 1 : 0;
  // On the 3D page the removal follows the operation: the model of its blank
  // and spindle (kept, found or made) takes its tool.
  if (loaded && v->page == UI_VERIFY_3D) {
    v->model_current = 0;
    if (!keep_models) UI_VERIFY__model_for_operation(v, old_oper);
  }
  // On the 2D page the engine follows the operation: its tool, and the
  // workpiece of the operation's blank.
  if (loaded && v->page == UI_VERIFY_2D) UI_VERIFY__change_operation_2d(v, old_oper, keep_models);
  if (v->current_node && v->current_oper) UI_VERIFY__show_operation_name(v->current_oper->name().c_str());
}

void UI_VERIFY__goto_operation(UI_VERIFY_s* v, int direction, bool listing_only, bool keep_models) {
  if (!v) return;
  v->current_level = 0;
  v->displayed_level = -1;
  if (!v->listing || !v->current_node) return;
  RING_node_s* old = v->current_node;
  if (direction == 1) {
    // At the last operation nothing is unloaded: the tool stays where it is.
    if (old->next) {
      UI_VERIFY__change_operation(v, old->next, listing_only, 1, keep_models);
      if (!v->oper_loaded) UI_VERIFY__change_operation(v, old, listing_only, 1, keep_models);
    } else if (v->from_navigator && v->current_oper) {
      UI_ONT_dehighlight_node(v->navigator, v->current_oper);
      UI_ONT_highlight_node(v->navigator, v->current_oper);
    }
  } else if (v->listing_line > 0) {
    // Away from the first line the operation is only rewound.
    v->current_event = v->first_event;
    v->listing_line = 0;
    if (!listing_only) verify_player_refresh_listing(v);
  } else if (old->previous) {
    UI_VERIFY__change_operation(v, old->previous, listing_only, -1, keep_models);
    if (!v->oper_loaded) UI_VERIFY__change_operation(v, old, listing_only, -1, keep_models);
  }
  if (v->current_node != old || listing_only) UI_VERIFY__show_listing_page(v, 1);
  if (!ui_verify_player_state().running) UI_VERIFY__update_sensitivity(v);
}

bool UI_VERIFY__step_level(UI_VERIFY_s* v, int direction) {
  if (!v || !v->levels) return false;
  const int index = v->current_level + direction;
  if (index < 0 || index >= v->level_count || !v->levels[index].first) return false;
  v->current_level = index;
  v->current_event = v->levels[index].first;
  verify_player_refresh_listing(v);
  return true;
}

// ---- play ---------------------------------------------------------------------------

void UI_VERIFY__play(UI_VERIFY_s* v, int direction) {
  if (!v) return;
  VerifyPlayerState& state = ui_verify_player_state();
  state.running = true;
  v->collision_pause_2d = 0;
  const bool suppressed = (v->page == UI_VERIFY_2D && v->suppress_2d) || (v->page == UI_VERIFY_3D && v->suppress_3d);
  try {
    if (v->page == UI_VERIFY_2D) {
      UI_VERIFY__play_2d(v, direction);
    } else if (suppressed) {
      UI_VERIFY__run_blocking(v);
    } else {
      // The 3D page starts its removal first; without it nothing plays and
      // the dialog is back as it was before Play.
      if (v->page == UI_VERIFY_3D && !v->removal_started && !UI_VERIFY__start_3d(v))
        return verify_player_refused_start(v);
      verify_player_begin_burst(v);
      verify_player_remove_workproc();
      EVT_set_workproc_pace(UI_VERIFY__play_pace(v->speed));
      UI_VERIFY__animation_workproc() =
          EVT_add_workproc(direction == 1 ? verify_player_forward : verify_player_backward, v);
      return;
    }
  } catch (...) {
    state.running = false;
    throw platform::to_severe(std::current_exception(), UI_VERIFY_kSourceFile, __LINE__);
  }
  if (v->page != UI_VERIFY_REPLAY) {
    mtStatusAreaImmediate("");
    v->feed_shown = 0;
    verify_player_refresh_listing(v);
  }
}

bool UI_VERIFY__play_proc(UI_VERIFY_s* v, int direction) {
  VerifyPlayerState& state = ui_verify_player_state();
  const bool forward = direction > 0;
  const int step = forward ? 1 : -1;
  v->last_step_backward = forward ? 0 : 1;
  if (!state.running) {
    if (!forward) UI_VERIFY__stop_animation(v, true);
    verify_player_remove_workproc();
    return true;
  }
  if (!v->path) return verify_player_finish(v, true);
  // The 3D page with its display suppressed moves the workpiece only, forward.
  const bool quick = forward && v->page == UI_VERIFY_3D && v->suppress_3d;
  // The path's end in the direction of play.
  const auto path_end = [&] { return forward ? v->last_event : v->first_event; };
  PATH_event_s* ev = verify_player_motion(v->path, v->current_event, step);
  if (!ev) ev = v->current_event;
  bool level_reached = false;
  if (forward) {
    if (const PATH_event_s* after = PATH_ENTITY_ask_next_event(v->path, ev);
        after && after->kind == PATH_EVENT_LEVEL) {
      ++v->current_level;
      level_reached = true;
    }
  } else if (const PATH_event_s* before = ev ? CAM_tool_path::previous(ev) : nullptr;
             before && before->kind == PATH_EVENT_LEVEL) {
    if (v->current_level > 0) --v->current_level;
    level_reached = true;
  }
  PATH_event_s* target =
      forward ? PATH_ENTITY_ask_next_motion(v->path, ev) : PATH_ENTITY_ask_previous_motion(v->path, ev);
  ZQS::PATH_entity* from_path = v->path;
  bool crossed = false, tool_changed = false, axis_changed = false;
  ZQS::PARAM* previous_oper = nullptr;
  if (!target) {
    // The end of this operation: on to the next one. Backward, the first
    // call rewinds and the next goes to the operation before.
    verify_player_end_burst(v);
    ZQS::PARAM* previous = v->current_oper;
    if (forward) {
      previous_oper = previous;
      v->listing_line =
          std::max(UI_VERIFY__master_line(v, PATH_ENTITY_ask_previous_motion(v->path, v->last_event)), 0);
      UI_VERIFY__goto_operation(v, 1, quick, false);
    } else {
      UI_VERIFY__goto_operation(v, -1, false, false);
      if (v->current_oper == previous) UI_VERIFY__goto_operation(v, -1, false, false);
    }
    if (v->current_oper == previous) {
      target = path_end();
    } else {
      crossed = true;
      from_path = v->previous_path;
      target = verify_player_motion(v->path, forward ? v->first_event : v->last_event, step);
      if (!forward && v->level_count > 0) v->current_level = v->level_count - 1;
      verify_player_begin_burst(v);
      if (forward) {
        tool_changed = UI_VERIFY__tool_changed(previous, v->current_oper);
        axis_changed = UI_VERIFY__axis_changed(v->current_oper, previous);
      }
    }
  }
  // Within the group of `ev`'s master the run goes through to the group's
  // far end (its last motion forward, its first backward).
  PATH_event_s* end = target;
  if (target && !crossed) {
    const PATH_event_s* master = PATH_EVENT__ask_master(v->path, ev);
    if (master && master == PATH_EVENT__ask_master(v->path, target)) {
      PATH_event_s* first = nullptr;
      PATH_event_s* last = nullptr;
      UI_VERIFY__event_group(v, target, &first, &last);
      end = forward ? last : first;
    }
  }
  if (!target) target = end = path_end();
  bool collision = false;
  bool stop = false;
  if (verify_player_is_motion(target)) {
    if (forward) v->cut_depth = 0.0;
    if (target == end) {
      bool hit = false;
      if (quick) {
        hit = UI_VERIFY_step_ipw_display(v, v->current_oper, v->path, target);
        v->current_event = target;
      } else if (forward && crossed && !verify_player_animate_transition(v, tool_changed, axis_changed)) {
        // The tool jumps to the next operation without a transition move.
        v->current_event = target;
        UI_VERIFY__place_tool(v);
      } else {
        hit = UI_VERIFY__step_motion(v, ev, target, from_path, v->path, v->speed, step, true, true);
      }
      collision = forward && hit;
      // Going back undoes motions: nothing there is checked.
      if (forward) stop = verify_player_check_motion(v, target, hit, crossed ? previous_oper : nullptr, true);
    } else {
      // The group's motions up to its far end, which the next call takes.
      PATH_event_s* from = ev;
      for (PATH_event_s* e = target; e && e != end && !stop;
           e = forward ? PATH_ENTITY_ask_next_event(v->path, e) : CAM_tool_path::previous(e)) {
        if (!verify_player_is_motion(e)) continue;
        if (forward) v->cut_depth = 0.0;
        bool hit = false;
        if (quick) {
          hit = UI_VERIFY_step_ipw_display(v, v->current_oper, v->path, e);
          v->current_event = e;
        } else
          hit = UI_VERIFY__step_motion(v, from, e, v->path, v->path, v->speed, step, v->speed < 10, false);
        collision = (forward && hit) || collision;
        if (forward) stop = verify_player_check_motion(v, e, hit, nullptr, true);
        from = e;
      }
    }
  }
  if (stop) return verify_player_finish(v, !quick);
  if (v->display_follows) UI_VERIFY__show_motions(v);
  if (target == path_end()) verify_player_refresh_listing(v);
  if (collision && v->check_collision && v->pause_on_collision) {
    state.running = false;
    if (!state.blocking) verify_player_remove_workproc();
    if (!verify_player_ask_collision()) return verify_player_finish(v, false);
    if (state.blocking)
      state.running = true;
    else
      UI_VERIFY__play(v, direction);
    return true;
  }
  if ((level_reached && v->pause_each_level == 1) || target == path_end()) return verify_player_finish(v, !quick);
  return false;
}

void UI_VERIFY__run_blocking(UI_VERIFY_s* v) {
  VerifyPlayerState& state = ui_verify_player_state();
  const bool page_2d = v->page == UI_VERIFY_2D;
  platform::callback_boundary(
      UI_VERIFY_kSourceFile, __LINE__,
      [&] {
        // The removal starts first (the 3D model, or the 2D engine); without
        // it nothing runs.
        if (page_2d && !UI_VERIFY__start_blocking_2d(v)) {
          state.running = false;
          return;
        }
        if (v->page == UI_VERIFY_3D && !v->removal_started && !UI_VERIFY__start_3d(v)) {
          verify_player_refused_start(v);
          return;
        }
        // The user may interrupt the run; the level found comes back on every way out.
        platform::AbortLockLevel interruptible(0);
        {
          platform::WorkingIndicatorOn working;
          state.running = state.blocking = true;
          while (state.running) {
            if (UI_ask_user_abort()) {
              // The user's interrupt ends the loop quietly.
              ABORT_clear_abort();
              state.running = false;
              break;
            }
            if (page_2d)
              verify_player_call(v, UI_VERIFY__forward_proc_2d);
            else
              verify_player_forward(v);
          }
        }
        if (page_2d)
          UI_VERIFY__run_blocking_2d_end(v);
        else if (v->path_display)
          PTHDSP_display_perm_list(v->path_display);
      },
      [&](const host::Error& error) {
        state.running = false;
        ERROR_report(error);
      });
  state.blocking = false;
}

// ---- one step -------------------------------------------------------------------------

void UI_VERIFY__step(UI_VERIFY_s* v) {
  if (!v || !v->path) return;
  if (v->page == UI_VERIFY_2D) return UI_VERIFY__step_2d(v);
  v->last_step_backward = 0;
  PATH_event_s* next = nullptr;
  if (v->off_path) {
    next = v->last_event;
    v->off_path = 0;
  } else {
    next = v->current_event ? PATH_ENTITY_ask_next_event(v->path, v->current_event) : v->first_event;
    if (next && next->kind == PATH_EVENT_LEVEL) ++v->current_level;
  }
  PATH_event_s* from = v->current_event;
  ZQS::PATH_entity* from_path = v->path;
  ZQS::PARAM* previous_step_oper = nullptr;
  if (!next || (next == v->last_event && !verify_player_is_motion(next))) {
    // Past the last motion the step goes to the next operation.
    ZQS::PARAM* previous = v->current_oper;
    previous_step_oper = previous;
    UI_VERIFY__goto_operation(v, 1, true, false);
    if (v->current_oper == previous) return;
    from_path = v->previous_path;
    next = v->current_event;
  }
  next = verify_player_motion(v->path, next, 1);
  if (next)
    v->listing_line = std::max(UI_VERIFY__master_line(v, next), 0);
  else
    v->off_path = 1;
  if (!next) next = v->last_event;
  if (next == v->current_event && from_path == v->path) return;
  PATH_event_s* first = nullptr;
  PATH_event_s* end = nullptr;
  UI_VERIFY__event_group(v, next, &first, &end);
  if (v->page == UI_VERIFY_3D && !v->removal_started && !UI_VERIFY__start_3d(v)) return;
  verify_player_begin_burst(v);
  v->cut_depth = 0.0;
  ZQS::PARAM* crossed_from = from_path != v->path ? previous_step_oper : nullptr;
  if (next == end) {
    const bool hit = UI_VERIFY__step_motion(v, from, next, from_path, v->path, v->speed, 1, true, true);
    verify_player_check_motion(v, next, hit, crossed_from, false);
  } else {
    for (PATH_event_s* e = next;; e = PATH_ENTITY_ask_next_event(v->path, e)) {
      if (verify_player_is_motion(e)) {
        v->cut_depth = 0.0;
        const bool hit = UI_VERIFY__step_motion(v, from, e, from_path, v->path, v->speed, 1, true, e == end);
        verify_player_check_motion(v, e, hit, from_path != v->path ? crossed_from : nullptr, false);
        from = e;
        from_path = v->path;
      }
      if (e == end || !e) break;
    }
  }
  if (v->page == UI_VERIFY_REPLAY && v->list_gouges) UI_VERIFY__list_gouges(v, true);
  verify_player_end_burst(v);
  v->current_event = end;
  if (IPWDSP_display* display = v->page == UI_VERIFY_3D ? UI_VERIFY__current_display(v) : nullptr)
    display->regenerate();
  verify_player_refresh_listing(v);
}

void UI_VERIFY__step_back(UI_VERIFY_s* v) {
  if (!v || !v->path) return;
  if (v->page == UI_VERIFY_2D) return UI_VERIFY__step_back_2d(v);
  v->last_step_backward = 1;
  PATH_event_s* prev = nullptr;
  if (v->off_path) {
    prev = v->first_event;
    v->off_path = 0;
  } else {
    prev = v->current_event ? CAM_tool_path::previous(v->current_event) : nullptr;
    if (prev && prev->kind == PATH_EVENT_LEVEL && v->current_level > 0) --v->current_level;
  }
  PATH_event_s* from = v->current_event;
  ZQS::PATH_entity* from_path = v->path;
  if (!prev || prev == v->first_event) {
    ZQS::PARAM* previous = v->current_oper;
    UI_VERIFY__goto_operation(v, -1, true, false);
    if (v->current_oper == previous) UI_VERIFY__goto_operation(v, -1, true, false);
    if (v->current_oper == previous) {
      verify_player_refresh_listing(v);
      return;
    }
    if (v->level_count > 0) v->current_level = v->level_count - 1;
    from_path = v->previous_path;
    prev = v->last_event;
  }
  PATH_event_s* target = verify_player_motion(v->path, prev, -1);
  if (!target) {
    v->off_path = 1;
    target = v->first_event;
  }
  // How far back: before a group the step leaves, or through the group it enters.
  PATH_event_s* group_first = nullptr;
  PATH_event_s* group_last = nullptr;
  UI_VERIFY__event_group(v, target, &group_first, &group_last);
  PATH_event_s* limit = group_last;
  const PATH_event_s* master = from_path == v->path ? PATH_EVENT__ask_master(v->path, from) : nullptr;
  if (master && master == PATH_EVENT__ask_master(v->path, target)) {
    limit = group_first != group_last ? CAM_tool_path::previous(group_first) : target;
    limit = verify_player_motion(v->path, limit, -1);
    if (!limit) limit = target;
  }
  verify_player_begin_burst(v);
  if (target == limit) {
    UI_VERIFY__step_motion(v, from, target, from_path, v->path, v->speed, -1, true, true);
  } else {
    for (PATH_event_s* e = target; e; e = CAM_tool_path::previous(e)) {
      if (verify_player_is_motion(e)) {
        UI_VERIFY__step_motion(v, from, e, from_path, v->path, v->speed, -1, true, e == limit);
        from = e;
        from_path = v->path;
      }
      if (e == limit) break;
    }
  }
  verify_player_end_burst(v);
  v->current_event = limit;
  verify_player_refresh_listing(v);
}

// ---- the end of a run and the buttons --------------------------------------------------

void UI_VERIFY__stop_animation(UI_VERIFY_s* v, bool idle) {
  if (!v) return;
  if (v->dialog) {
    for (int k = UI_VERIFY_VCR_REWIND; k <= UI_VERIFY_VCR_FORWARD; ++k)
      mtChangeItemSensitivity(v->dialog, v->vcr_base + k, idle);
    mtChangeItemSensitivity(v->dialog, v->vcr_base + UI_VERIFY_VCR_STOP, !idle && v->page != UI_VERIFY_2D);
    for (int id : {UI_VERIFY_ITEM_REPLAY, UI_VERIFY_ITEM_3D, UI_VERIFY_ITEM_2D, UI_VERIFY_ITEM_STATIC})
      UI_VERIFY__sensitive(v, id, idle);
    if (v->page == UI_VERIFY_REPLAY)
      for (int id : {UI_VERIFY_ITEM_TOOL, UI_VERIFY_ITEM_DISPLAY, UI_VERIFY_ITEM_MOTIONS, UI_VERIFY_ITEM_CHECK_OPTIONS})
        UI_VERIFY__sensitive(v, id, idle);
    if (v->page == UI_VERIFY_3D)
      for (int id : {18, 19, 20, 21, 23, 24, 25, 26, 28, 29, 30, 32, 34}) UI_VERIFY__sensitive(v, id, idle);
    MT_set_navigation_sensitivity(v->dialog, MT_NAV_CANCEL, idle);
    MT_set_navigation_sensitivity(v->dialog, MT_NAV_OK, idle);
  }
  if (idle) {
    UI_VERIFY__update_sensitivity(v);
    if (v->page == UI_VERIFY_3D && v->model_count > 0) {
      bool coarse = false;
      for (int k = 0; k < v->model_count; ++k)
        if (IPWDSP_display* display = UI_VERIFY__model_display(v, k)) {
          display->regenerate();
          if (v->animation_accuracy == 1 && display->coarse()) {
            display->set_coarse(false);
            coarse = true;
          }
        }
      if (coarse) UI_VERIFY__start_refining(v);
    }
    if (v->tool_display) {
      verify_player_end_burst(v);
      if (v->page == UI_VERIFY_REPLAY || v->page == UI_VERIFY_3D) {
        mtStatusAreaImmediate("");
        v->feed_shown = 0;
        verify_player_refresh_listing(v);
      }
    }
    UPDATE_do_update();
  }
  if (v->path) UI_VERIFY__status_line(v, v->path);
}

bool UI_VERIFY__player_button(UI_VERIFY_s* v, int offset) {
  if (!v) return false;
  VerifyPlayerState& state = ui_verify_player_state();
  const bool levels = v->level_count > 0;
  const bool replay_levels = v->motion_display == 1 && levels && v->pause_each_level;
  const bool levels_3d = v->motion_display_3d == 2 && levels && v->pause_each_level_3d;
  switch (offset) {
    case UI_VERIFY_VCR_REWIND:
      if (v->page != UI_VERIFY_2D && replay_levels && UI_VERIFY__step_level(v, -1)) break;
      UI_VERIFY__goto_operation(v, -1, false, false);
      break;
    case UI_VERIFY_VCR_STEP_BACK:
      UI_VERIFY__step_back(v);
      UI_VERIFY__update_sensitivity(v);
      UI_VERIFY__status_line(v, v->path);
      break;
    case UI_VERIFY_VCR_REVERSE:
    case UI_VERIFY_VCR_PLAY:
      if (v->page != UI_VERIFY_2D) UI_VERIFY__stop_animation(v, false);
      if (offset == UI_VERIFY_VCR_PLAY && v->page == UI_VERIFY_3D && v->animation_accuracy == 1 &&
          v->ipw_resolution < 3)
        if (IPWDSP_display* display = UI_VERIFY__current_display(v)) display->set_coarse(true);
      UI_VERIFY__play(v, offset == UI_VERIFY_VCR_PLAY ? 1 : -1);
      if (v->page == UI_VERIFY_2D) {
        UI_VERIFY__update_sensitivity(v);
        if (offset == UI_VERIFY_VCR_PLAY) UI_VERIFY__show_collision_count(v);
      }
      break;
    case UI_VERIFY_VCR_STEP:
      UI_VERIFY__step(v);
      UI_VERIFY__update_sensitivity(v);
      if (v->page == UI_VERIFY_2D || v->page == UI_VERIFY_3D) UI_VERIFY__show_collision_count(v);
      UI_VERIFY__status_line(v, v->path);
      break;
    case UI_VERIFY_VCR_FORWARD:
      if (v->page == UI_VERIFY_2D) {
        if (v->suppress_2d) {
          UI_VERIFY__play(v, 1);
          UI_VERIFY__update_sensitivity(v);
          UI_VERIFY__show_collision_count(v);
        } else {
          UI_VERIFY__goto_operation(v, 1, false, false);
        }
        break;
      }
      if (v->page == UI_VERIFY_3D && v->suppress_3d) {
        UI_VERIFY__play(v, 1);
        UI_VERIFY__update_sensitivity(v);
        break;
      }
      if (v->page == UI_VERIFY_REPLAY ? replay_levels : levels_3d)
        if (UI_VERIFY__step_level(v, 1)) break;
      UI_VERIFY__goto_operation(v, 1, false, false);
      break;
    case UI_VERIFY_VCR_STOP:
      state.running = false;
      UI_VERIFY__stop_animation(v, true);
      UI_VERIFY__update_sensitivity(v);
      UI_VERIFY__status_line(v, v->path);
      break;
    default:
      return false;
  }
  return true;
}

// ---- picking on the Replay page ----------------------------------------------------

namespace {

void verify_player_forget_pick(UI_VERIFY_s* v) {
  PTHDSP_delete_index_list(static_cast<ZQS::PTHDSP*>(v->picked_display), 0);
  v->picked_display = nullptr;
}

}  // namespace

void UI_VERIFY__setup_selection(UI_VERIFY_s* v, bool filtered) {
  if (!v) return;
  verify_player_forget_pick(v);
  auto* selection = static_cast<ZQUI_selection_s*>(v->selection);
  if (!selection) return;
  SEL_set_defaults(selection, 0, 0, UI_VERIFY__pick_filter, UI_VERIFY__event_picked, v);
  SEL_clear_filter(selection);
  if (filtered) {
    const int type = ENTITY_PATH_DISPLAY;
    SEL_enable_types(selection, 1, &type);
  } else {
    SEL_enable_all_types(selection);
  }
  SEL_set_preselection_highlight(selection, true);
}

int UI_VERIFY__pick_filter(ZQUI_selection_s*, tag_t object, void* client_data) {
  const auto* v = static_cast<const UI_VERIFY_s*>(client_data);
  return v && PTHDSP_list_has_entity(v->path_display, object) ? 1 : 0;
}

int UI_VERIFY__event_picked(ZQUI_selection_s* selection, void* client_data) {
  auto* v = static_cast<UI_VERIFY_s*>(client_data);
  if (!v || !selection || v->page != UI_VERIFY_REPLAY) return 0;
  PATH_event_s* event = nullptr;
  if (!selection->pick.empty() && v->path) {
    event = PTHDSP_ask_picked_event(selection->pick.back().tag, selection->pick_position);
    if (event && PTHDSP_ask_path(PTHDSP_ask_index_of_entity(selection->pick.back().tag)) != v->path) event = nullptr;
  }
  platform::callback_boundary(UI_VERIFY_kSourceFile, __LINE__, [&] {
    if (selection->state == SEL_STATE_SELECTED) {
      // The tool goes to the end of the picked event's group.
      if (event) {
        PATH_event_s* first = nullptr;
        PATH_event_s* last = nullptr;
        UI_VERIFY__event_group(v, event, &first, &last);
        v->current_event = last;
        verify_player_refresh_listing(v);
      }
      verify_player_forget_pick(v);
      SEL_free_list(selection, 1);
    } else if (selection->state == SEL_STATE_PRESELECTED && event) {
      // The group under the cursor shows super-highlighted in place of the one before.
      verify_player_forget_pick(v);
      PATH_event_s* first = nullptr;
      PATH_event_s* last = nullptr;
      UI_VERIFY__event_group(v, event, &first, &last);
      ZQS::PTHDSP* shown = PTHDSP_create_index_list(nullptr, first, last, v->path, UI_VERIFY_kEventsPerIndex, false,
                                                    v->current_oper);
      v->picked_display = shown;
      PTHDSP_display_perm_list(shown);
      PTHDSP_highlight_list(shown, 2);
    } else {
      verify_player_forget_pick(v);
    }
  }, platform::report);
  return 0;
}
