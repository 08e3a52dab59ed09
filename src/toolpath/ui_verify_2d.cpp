// Tool Path Visualization: the 2D Dynamic page. The player feeds every path
// event to the 2D engine, which removes material in its own window (the 2D
// window). While it plays, the modal animation box "Click Stop to
// interrupt\nthe animation." holds the application; a 50 ms timeout closes
// it when the stepping stops, since a work procedure cannot close the box
// from inside the box's own dispatch. While the engine is set up, twelve
// states of the main menubar are entered so that the rest of the
// application is locked. Each blank keeps its own 2D workpiece when the
// operations change blanks.
#include <algorithm>
#include <exception>
#include <string>

#include "host/cam/feeds.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "platform/error.hpp"
#include "platform/message_answer.hpp"
#include "platform/translate.hpp"
#include "toolpath/ui_verify_checks.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"
#include "toolpath/ui_verify_utils.hpp"
#include "toolpath/ui_verify_static.hpp"

namespace {

constexpr const char* kVerify2dTitle = "Tool Path Visualization";
// The index is the facet kind, 0 to 2, which UI_VERIFY__create_2d_facets checks before it reads
// the text.
constexpr const char* kVerify2dNothingFaceted[] = {"No In Process Part found", "No gouges found",
                                                   "No excess material found"};

// What one visualisation of the 2D page keeps process-wide: the error flag
// of its work procedures, the box's closing timeout, the menubar states the
// menubar was already in when they were entered, and the work procedure
// that keeps the window in front during the collision question.
struct Verify2dState {
  bool error = false;
  int box_timeout = 0;
  bool already_in[UI_VERIFY_kMenubarStateCount] = {};
  int redisplay = 0;
};
Verify2dState& verify_2d_state() { return host::context().slot<Verify2dState>(); }

// Gives 1 or 2 and nothing else: without a static state, or with any other stored mode, the window
// is shown in mode 1. Hiding takes a direct NCHSC_showWindow(0).
int verify_2d_mode(const UI_VERIFY_s* v) {
  const int mode = v->static_state ? v->static_state->window_mode : 1;
  return mode == 2 ? 2 : 1;
}

void verify_2d_show(const UI_VERIFY_s* v) { NCHSC_showWindow(verify_2d_mode(v)); }

// The box closes 50 ms after the stepping stopped (once armed, not again).
void verify_2d_arm_timeout() {
  Verify2dState& s = verify_2d_state();
  // A non-zero id means a timeout is pending. UI_VERIFY__close_animation_box sets it back to 0
  // when it fires, so the next stop can arm a new one.
  if (!s.box_timeout) s.box_timeout = EVT_add_timeout(UI_VERIFY_kBoxTimeout, UI_VERIFY__close_animation_box, nullptr);
}

void verify_2d_disarm_timeout() {
  Verify2dState& s = verify_2d_state();
  if (s.box_timeout) EVT_remove_timeout(s.box_timeout);
  s.box_timeout = 0;
}

void verify_2d_remove_workproc() {
  // The handle is held by reference, so setting it to 0 below clears the shared one and a second
  // call does nothing.
  if (int& work = UI_VERIFY__animation_workproc(); work) {
    EVT_remove_workproc(work);
    work = 0;
  }
}

// These two adapt the page's procedures to the untyped data pointer that EVT_add_workproc hands
// back; the data must be the UI_VERIFY_s given at registration.
bool verify_2d_forward(void* data) { return UI_VERIFY__forward_proc_2d(static_cast<UI_VERIFY_s*>(data)); }
bool verify_2d_backward(void* data) { return UI_VERIFY__backward_proc_2d(static_cast<UI_VERIFY_s*>(data)); }

// An error inside a work procedure: reported as the host's severe error
// with the file and line, and remembered for the end of the box.
void verify_2d_report(int line) {
  // Must be called from inside a catch block, since std::current_exception is null elsewhere. The
  // error flag makes the work procedure stop, and UI_VERIFY__play_2d raises the error once the box
  // is gone.
  ERROR_report(platform::to_severe(std::current_exception(), UI_VERIFY_kSourceFile, line));
  verify_2d_state().error = true;
}

void verify_2d_discard_saved(UI_VERIFY_s* v) {
  auto* saved = static_cast<UI_VERIFY_ipw_snapshot_t*>(v->saved_2d_ipws);
  while (saved) {
    // The link is read before the node is deleted. The list owns both its nodes and their export
    // buffers, and the two are released by different calls.
    UI_VERIFY_ipw_snapshot_t* next = saved->next;
    if (saved->buffer) MKTK_FreeExportBuffer(saved->buffer);
    delete saved;
    saved = next;
  }
  v->saved_2d_ipws = nullptr;
}

// The question of a collision found while playing; true for Continue.
bool verify_2d_ask_collision(UI_VERIFY_s* v) {
  Verify2dState& s = verify_2d_state();
  // The redisplay procedure returns false and so does not end itself; it has to be removed on both
  // the normal and the throwing way out of the question.
  s.redisplay = EVT_add_workproc(UI_VERIFY__redisplay_window_cb, v);
  int answer = 0;
  try {
    answer = MT_message_dialog(host::MessageKind::Information, platform::translate(kVerify2dTitle),
                               {platform::translate("An IPW collision has been detected.")},
                               {platform::translate("&Continue Animation"), platform::translate("&Stop Animation")});
  } catch (...) {
    EVT_remove_workproc(s.redisplay);
    s.redisplay = 0;
    throw;
  }
  EVT_remove_workproc(s.redisplay);
  s.redisplay = 0;
  verify_2d_show(v);
  return answer == platform::answer_of_button(0);
}

// The engine is started, or resumed when it was: the auto-refresh
// suppressed and the window shown. False when removal has not started.
bool verify_2d_resume(UI_VERIFY_s* v) {
  // UI_VERIFY__start_2d sets removal_started only on success, so the flag is tested again below to
  // tell a failed start from a resumed engine.
  if (!v->removal_started) {
    UI_VERIFY__start_2d(v);
  } else {
    UI_VERIFY__suppress_refresh(v);
    verify_2d_show(v);
  }
  if (!v->removal_started) return false;
  if (!v->window_2d_shown) {
    verify_2d_show(v);
    v->window_2d_shown = 1;
  }
  NCHSC_VisualizeSpeed(v->speed);
  return true;
}

bool verify_2d_is_motion(const PATH_event_s* event) { return event && event->kind == PATH_EVENT_MOTION; }

PATH_event_s* verify_2d_motion(ZQS::PATH_entity* path, PATH_event_s* event, int direction) {
  // An event that is already a motion is returned as it is. From any other, the nearest motion in
  // the given direction is asked for; the step functions take a null answer as having run off the
  // path.
  if (!event || verify_2d_is_motion(event)) return event;
  return PATH_ENTITY_ask_motion_k_away(path, event, direction < 0 ? -1 : 1);
}

void verify_2d_follow(UI_VERIFY_s* v) {
  if (!v->listing) return;
  // A line below 0 (no line for the event) becomes 0, so the listing keeps a valid selection.
  v->listing_line = std::max(UI_VERIFY__master_line(v, v->current_event), 0);
  UI_VERIFY__select_line(v, false);
}

}  // namespace

// ---- entering, leaving and resetting the page -----------------------------------------

void UI_VERIFY__enter_2d(UI_VERIFY_s* v) {
  if (!v) return;
  UI_VERIFY__rewind_to_first(v);
  MF_delete_mf_list(static_cast<RING_header_s*>(v->mf_2d));
  v->mf_2d = nullptr;
  v->removal_started = 0;
  v->window_2d_shown = 0;
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_GENERATE_2D, true);
  UI_VERIFY__goto_operation(v, -1, true, true);
  // The tool stands at the first event but the engine has not been fed it. This flag makes the
  // next step or play begin with that event and not with the one after it.
  v->restart_at_first = 1;
  v->restart_at_last = 0;
  // The flag keeps the callback from being registered twice when the page is entered again without
  // having been left.
  if (!v->refresh_registered) {
    DISP_add_refresh_callback(UI_VERIFY__window_refresh_cb, v);
    v->refresh_registered = 1;
  }
  UI_VERIFY__prompt("Choose Step or Play to start dynamic material removal");
  // This ring belongs to the visit to the page: UI_VERIFY__leave_2d deletes it, so each entry
  // needs its leave.
  v->collisions = RING_create_in_pool_private(v->pool, __FILE__, __LINE__);
  // Remembered because playing and stepping hide the triad; leaving the page and showing facets
  // put it back from here.
  if (v->prefs) v->prefs->triad_visible = DISPLAY_ask_view_triad_visibility() ? 1 : 0;
}

void UI_VERIFY__leave_2d(UI_VERIFY_s* v) {
  if (!v) return;
  DISP_remove_refresh_callback(UI_VERIFY__window_refresh_cb, v);
  v->refresh_registered = 0;
  if (v->prefs) DISPLAY_set_view_triad_visibility(v->prefs->triad_visible != 0);
  UI_VERIFY__restore_refresh(v);
  if (v->removal_started) {
    // The engine is closed and the display refreshed before the faceted bodies go. Only kinds that
    // hold a tag are deleted.
    if (v->removal_available) {
      NCHSC_close();
      DSS_REFRSH_refresh_display();
      for (int kind = 0; kind < 3; ++kind)
        if (v->facets_2d[kind]) UI_VERIFY__delete_2d_facets(v, kind);
    }
    v->removal_started = 0;
  }
  v->window_2d_shown = 0;
  MF_delete_mf_list(static_cast<RING_header_s*>(v->mf_2d));
  v->mf_2d = nullptr;
  UI_VERIFY__set_menubar_states(v, 1);
  RING_delete(v->collisions);
  v->collisions = nullptr;
}

void UI_VERIFY__reset_2d(UI_VERIFY_s* v) {
  if (!v) return;
  // Leaving and entering again gives a new collision ring, no engine and the restart flag set. The
  // saved workpieces are dropped as well, so no blank resumes from an earlier cut.
  UI_VERIFY__rewind_to_first(v);
  if (v->static_state) v->static_state->new_blank_2d = 0;
  verify_2d_discard_saved(v);
  UI_VERIFY__leave_2d(v);
  UI_VERIFY__enter_2d(v);
  UI_VERIFY__restore_refresh(v);
}

void UI_VERIFY__end_2d(UI_VERIFY_s* v) {
  if (!v) return;
  // The callback was registered with v as its data, so it must be gone before the record is
  // destroyed.
  DISP_remove_refresh_callback(UI_VERIFY__window_refresh_cb, v);
  v->refresh_registered = 0;
  verify_2d_disarm_timeout();
  verify_2d_discard_saved(v);
  UI_VERIFY__set_menubar_states(v, 1);
}

// ---- the engine ------------------------------------------------------------------------

bool UI_VERIFY__start_2d(UI_VERIFY_s* v) {
  if (!v || !v->current_oper) return false;
  RING_header_s* list = MF_create_mf_list();
  MF_add_debug(list);
  // The new list replaces the old one in the record before the engine is set up, so from here on
  // every failure path has to delete it through mf_2d and clear the field.
  MF_delete_mf_list(static_cast<RING_header_s*>(v->mf_2d));
  v->mf_2d = list;
  if (!v->suppress_2d) UI_VERIFY__suppress_refresh(v);
  v->listing_line = 0;
  verify_2d_follow(v);
  bool started = false;
  try {
    int type = 0;
    bool reused = false;
    if (UI_VERIFY__ask_ipw_source(v, &type, &reused))
      started = reused || UI_VERIFY__setup_2d_engine(v, v->current_oper, type);
  } catch (...) {
    MF_delete_mf_list(static_cast<RING_header_s*>(v->mf_2d));
    v->mf_2d = nullptr;
    UI_VERIFY__set_menubar_states(v, 0);
    throw;
  }
  if (!started) {
    MF_delete_mf_list(static_cast<RING_header_s*>(v->mf_2d));
    v->mf_2d = nullptr;
  } else {
    if (!v->suppress_2d) {
      // A suppressed run keeps the window hidden. Otherwise the stored mode is set to match,
      // because later redisplays read it from the static state.
      NCHSC_showWindow(1);
      if (v->static_state) v->static_state->window_mode = 1;
    }
    v->removal_started = 1;
    v->window_2d_shown = 1;
    // Whether to generate the workpiece can be chosen only until removal starts;
    // UI_VERIFY__enter_2d makes the item sensitive again.
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_GENERATE_2D, false);
  }
  UI_VERIFY__set_menubar_states(v, 0);
  return started;
}

void UI_VERIFY__set_menubar_states(UI_VERIFY_s* v, int leave) {
  // A repeated call must do nothing. Entering twice would find every state already in and
  // overwrite already_in with true, and the later leave would then exit none of them.
  if (!v || v->menubar_normal == leave) return;
  Verify2dState& s = verify_2d_state();
  if (leave == 0) {
    for (int k = 0; k < UI_VERIFY_kMenubarStateCount; ++k) {
      // Asked before the state is entered, since afterwards the answer would no longer tell who
      // entered it.
      s.already_in[k] = smUIinState(UI_VERIFY_kMenubarStates[k]);
      smUIenterState(UI_VERIFY_kMenubarStates[k]);
    }
  } else {
    // States the menubar was in before stay; each entered here is left once.
    for (int k = 0; k < UI_VERIFY_kMenubarStateCount; ++k)
      if (!s.already_in[k]) smUIexitState(UI_VERIFY_kMenubarStates[k]);
  }
  v->menubar_normal = leave;
  // 3D input follows the menubar: off while the states are entered, on again when they are left.
  INPUT3D_enable_input(leave == 1);
}

void UI_VERIFY__change_operation_2d(UI_VERIFY_s* v, ZQS::PARAM* previous, bool keep_models) {
  if (!v || !v->removal_available || !v->current_oper) return;
  NCHSC_ResetLastPosFlag();
  // Only a set-up engine has a workpiece to keep or to replace.
  if (!keep_models && previous && v->mf_2d && !UI_VERIFY__same_blank(previous, v->current_oper)) {
    // The workpiece of the previous blank is exported and put at the head of the saved list. For
    // operations on blanks A, B, A the first change leaves the list as A; the second makes it B,
    // A, then takes A out again and loads it, leaving B.
    auto* kept = new UI_VERIFY_ipw_snapshot_t{};
    kept->blank = UI_VERIFY__blank_provider(previous);
    kept->length = NCHSC_exportIPW(&kept->buffer);
    // box_2d describes the workpiece now in the engine, so it is stored with the export and comes
    // back with it.
    std::copy(v->box_2d, v->box_2d + 6, kept->box);
    kept->next = static_cast<UI_VERIFY_ipw_snapshot_t*>(v->saved_2d_ipws);
    v->saved_2d_ipws = kept;
    UI_VERIFY_ipw_snapshot_t** link = nullptr;
    // The link points at the pointer that leads to the found node, so it is unlinked without a
    // second walk. The entry just pushed does not count as found.
    if (UI_VERIFY_ipw_snapshot_t* found = UI_VERIFY__find_saved_ipw(v, &link); found && found != kept) {
      *link = found->next;
      const double gouge = v->prefs ? v->prefs->gouge_tol : 0.0;
      const double excess = v->prefs ? v->prefs->excess_tol : 0.0;
      NCHSC_initIPW_dynamic(found->buffer, found->length, 6, gouge, excess);
      std::copy(found->box, found->box + 6, v->box_2d);
      if (found->buffer) MKTK_FreeExportBuffer(found->buffer);
      delete found;
    } else {
      // No earlier workpiece for this blank: the motion list is made anew and the engine set up
      // from the source, unless the source was reused.
      MF_delete_mf_list(static_cast<RING_header_s*>(v->mf_2d));
      RING_header_s* list = MF_create_mf_list();
      MF_add_debug(list);
      v->mf_2d = list;
      if (v->static_state) v->static_state->new_blank_2d = 1;
      int type = 0;
      bool reused = false;
      if (UI_VERIFY__ask_ipw_source(v, &type, &reused) && !reused)
        UI_VERIFY__setup_2d_engine(v, v->current_oper, type);
    }
    if (!v->suppress_2d) verify_2d_show(v);
  }
  // The mean of the smallest inner and outer tolerances of the listed operations: 0.03 and 0.05
  // give 0.04.
  const double tolerance = (v->intol_min + v->outtol_min) / 2.0;
  // The holder counts only when check_holder is exactly 1. The tool is set after the workpiece has
  // been exchanged, so it goes to the engine that will cut with it.
  MF_hsc_set_tool(OPR_ask_tool(v->current_oper), 1, v->check_holder == 1, &v->tool_offset, &tolerance);
  auto* list = static_cast<RING_header_s*>(v->mf_2d);
  // The motion remembered from the previous operation is cleared, so the first motion of this one
  // is not joined to it.
  MF_clear_previous_motion(list ? list->first : nullptr);
  UI_VERIFY__show_listing_page(v, 1);
}

// ---- the work procedures and the box ----------------------------------------------------

bool UI_VERIFY__forward_proc_2d(UI_VERIFY_s* v) {
  // Feeds one event per call. False asks for another call; each return of true comes after running
  // was set to false, and where a box is up the timeout is armed to close it.
  Verify2dState& s = verify_2d_state();
  PATH_event_s* target = nullptr;
  PATH_event_s* last = nullptr;
  bool collision = false;
  try {
    last = PATH_ENTITY_ask_last_event(v->path);
    if (v->restart_at_first) {
      target = PATH_ENTITY_ask_first_event(v->path);
      v->restart_at_first = 0;
      // With last null the finish test after the try block fails too, so a path of one event does
      // not stop at its restart.
      last = nullptr;  // no end test at the restart
    } else {
      target = v->current_event ? PATH_ENTITY_ask_next_event(v->path, v->current_event) : nullptr;
    }
    if (last && (target == last || !target)) {
      // The operation is finished: on to the next one.
      ZQS::PARAM* previous = v->current_oper;
      // Saved before the move, while the engine still holds the finished operation's workpiece.
      if (v->generate_ipw_2d) UI_VERIFY__save_ipw(v, previous, false);
      UI_VERIFY__goto_operation(v, 1, false, false);
      if (!v->suppress_2d) verify_2d_show(v);
      NCHSC_VisualizeSpeed(v->speed);
      // When another operation follows, feeding goes straight on to its first event. An unchanged
      // operation means there is none, and the last event is fed to finish.
      if (v->current_oper != previous) {
        // The first event of the next path is fed in this call (not again in the next).
        collision = UI_VERIFY__check_transition_2d(v, previous, v->current_oper, v->previous_path, v->path);
        target = v->first_event;
        // The finish test below must compare with the new path's end, not with that of the path
        // just left.
        last = PATH_ENTITY_ask_last_event(v->path);
      } else {
        target = v->last_event;
      }
    }
    if (!target) target = last;
    if (target) {
      const bool hit = UI_VERIFY__feed_event(v, static_cast<RING_header_s*>(v->mf_2d), v->path, target, false,
                                             !v->collision_in_transition);
      if (hit) UI_VERIFY__record_collision(v, v->current_oper, v->path, target);
      collision = collision || hit;
      // Moved only after the event was fed, so a throw from the feeding leaves the position on the
      // event before.
      v->current_event = target;
    }
  } catch (...) {
    verify_2d_report(__LINE__);
  }
  // The finish is tested before the collision pause, so a collision on the last event is recorded
  // but asks no question.
  if (target && target == last) {
    v->restart_at_last = 0;
    UI_VERIFY__set_running(false);
    if (!v->suppress_2d) verify_2d_arm_timeout();
    return true;
  }
  if (collision && v->check_collision && v->pause_on_collision) {
    // The question is not asked here but by UI_VERIFY__play_2d, which reads this flag once the
    // animation box has closed.
    v->collision_pause_2d = 1;
    UI_VERIFY__set_running(false);
    if (!UI_VERIFY__blocking()) verify_2d_arm_timeout();
    return true;
  }
  if (s.error || !target) {
    UI_VERIFY__set_running(false);
    if (!UI_VERIFY__blocking()) verify_2d_arm_timeout();
    return true;
  }
  return false;
}

bool UI_VERIFY__backward_proc_2d(UI_VERIFY_s* v) {
  // Going back undoes the event the tool stands on and then moves to the one before; going forward
  // feeds the event moved to. From e4, a step back feeds e4 reversed and stands on e3.
  Verify2dState& s = verify_2d_state();
  PATH_event_s* target = nullptr;
  PATH_event_s* first = nullptr;
  try {
    first = PATH_ENTITY_ask_first_event(v->path);
    if (v->restart_at_last) {
      target = PATH_ENTITY_ask_last_event(v->path);
      v->restart_at_last = 0;
    } else {
      target = v->current_event ? CAM_tool_path::previous(v->current_event) : nullptr;
    }
    if (target == first || !target) {
      ZQS::PARAM* previous = v->current_oper;
      UI_VERIFY__goto_operation(v, -1, false, false);
      // If the first call leaves the operation unchanged, one more is tried. When that changes
      // nothing either, the target becomes the first event and the run stops.
      if (v->current_oper == previous) UI_VERIFY__goto_operation(v, -1, false, false);
      verify_2d_show(v);
      if (v->current_oper != previous) {
        target = v->last_event;
        v->restart_at_last = 1;
        // Refreshed for the new path, as the stop test below compares the target with it.
        first = PATH_ENTITY_ask_first_event(v->path);
      } else {
        target = v->first_event;
      }
    }
    if (!target) target = first;
    if (v->current_event)
      UI_VERIFY__feed_event(v, static_cast<RING_header_s*>(v->mf_2d), v->path, v->current_event, true,
                            !v->collision_in_transition);
    v->current_event = target;
    // Cleared only after the feeding went through; if that throws, the flag stays set and the next
    // backward call starts again from the last event.
    if (v->restart_at_last && target == v->last_event) v->restart_at_last = 0;
  } catch (...) {
    verify_2d_report(__LINE__);
  }
  if (target == first || s.error || !target) {
    UI_VERIFY__set_running(false);
    // The next forward step or play then feeds the first event itself.
    v->restart_at_first = 1;
    verify_2d_arm_timeout();
    return true;
  }
  return false;
}

int UI_VERIFY__close_animation_box(void*) {
  // Deleting the box lets MT_create_animation_message return in UI_VERIFY__play_2d, which then
  // does the clean-up.
  MT_delete_message_dialog();
  verify_2d_state().box_timeout = 0;
  return 0;
}

void UI_VERIFY__window_refresh_cb(void* data) {
  const auto* v = static_cast<const UI_VERIFY_s*>(data);
  // A refresh of the main display must not bring up a window that was hidden for a blocking run or
  // for facets.
  if (v && v->removal_started && v->window_2d_shown) verify_2d_show(v);
}

bool UI_VERIFY__redisplay_window_cb(void* data) {
  // The pause keeps this procedure, which is called again and again while the question is up, from
  // taking all the time.
  EVT_delay(UI_VERIFY_kRedisplayDelay);
  if (const auto* v = static_cast<const UI_VERIFY_s*>(data)) verify_2d_show(v);
  return false;
}

// ---- Play and the steps ----------------------------------------------------------------

void UI_VERIFY__play_2d(UI_VERIFY_s* v, int direction) {
  Verify2dState& s = verify_2d_state();
  s.error = false;
  v->collision_pause_2d = 0;
  DISPLAY_set_view_triad_visibility(false);
  // One round per stretch of animation. The loop comes round again only when a collision paused
  // the play and the user chose to continue.
  for (;;) {
    if (v->suppress_2d) {
      UI_VERIFY__run_blocking(v);
    } else {
      if (!verify_2d_resume(v)) {
        UI_VERIFY__set_running(false);
        return;
      }
      // The handle is about to be overwritten; a procedure still registered under it could no
      // longer be removed.
      verify_2d_remove_workproc();
      EVT_set_workproc_pace(UI_VERIFY__play_pace(v->speed));
      UI_VERIFY__animation_workproc() = EVT_add_workproc(direction == 1 ? verify_2d_forward : verify_2d_backward, v);
      try {
        // Holds here while the work procedure steps, until Stop or the timeout closes the box.
        MT_create_animation_message({"Click Stop to interrupt\nthe animation."}, 1, 5);
      } catch (...) {
        UI_VERIFY__set_running(false);
        verify_2d_remove_workproc();
        EVT_set_workproc_pace(0);
        verify_2d_disarm_timeout();
        throw;
      }
    }
    UI_VERIFY__set_running(false);
    verify_2d_remove_workproc();
    EVT_set_workproc_pace(0);
    verify_2d_disarm_timeout();
    // Raised only now, with the box closed and the procedure, pace and timeout cleared, so the
    // throw leaves nothing running.
    if (s.error) {
      s.error = false;
      ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "Animation Error");
    }
    if (!v->collision_pause_2d) return;
    v->collision_pause_2d = 0;
    if (!verify_2d_ask_collision(v)) return;
    UI_VERIFY__set_running(true);
    // Only the forward procedure pauses on a collision, so play goes on forward.
    direction = 1;
  }
}

void UI_VERIFY__run_blocking_2d_end(UI_VERIFY_s* v) {
  // A blocking run ends either with the workpiece as a faceted body, which keeps the 2D window
  // hidden, or with the window shown in mode 1.
  if (v->generate_ipw_2d) {
    v->facet_kind_2d = 0;
    UI_VERIFY__create_2d_facets(v, 0);
  } else {
    NCHSC_showWindow(1);
    v->window_2d_shown = 1;
    if (v->static_state) v->static_state->window_mode = 1;
  }
}

bool UI_VERIFY__start_blocking_2d(UI_VERIFY_s* v) {
  if (!v->removal_started && !UI_VERIFY__start_2d(v)) return false;
  // UI_VERIFY__start_2d marks the window as shown, so it is hidden after the start and the flag
  // corrected.
  NCHSC_showWindow(0);
  v->window_2d_shown = 0;
  UI_VERIFY__suppress_refresh(v);
  return true;
}

void UI_VERIFY__step_2d(UI_VERIFY_s* v) {
  if (!v || !v->path) return;
  v->last_step_backward = 0;
  DISPLAY_set_view_triad_visibility(false);
  PATH_event_s* next = nullptr;
  // A restart feeds the first event even where the tool stands already: the
  // engine has not had it.
  bool restart = false;
  // The step before found no further motion. Starting from the last event now leads on to the next
  // operation, unless that event is itself a motion.
  if (v->off_path) {
    next = v->last_event;
    v->off_path = 0;
  } else if (v->restart_at_first) {
    next = v->first_event;
    v->restart_at_first = 0;
    restart = true;
  } else {
    next = v->current_event ? PATH_ENTITY_ask_next_event(v->path, v->current_event) : v->first_event;
    if (next && next->kind == PATH_EVENT_LEVEL) ++v->current_level;
  }
  // A last event that is a motion still has to be cut, so only another kind ends the operation
  // here.
  if (!next || (next == v->last_event && !verify_2d_is_motion(next))) {
    ZQS::PARAM* previous = v->current_oper;
    if (v->generate_ipw_2d) UI_VERIFY__save_ipw(v, previous, false);
    UI_VERIFY__goto_operation(v, 1, true, false);
    if (v->window_2d_shown) verify_2d_show(v);
    if (v->current_oper == previous) return;
    next = v->current_event;
    if (v->removal_started)
      UI_VERIFY__check_transition_2d(v, previous, v->current_oper, v->previous_path, v->path);
  }
  // Steps go from motion to motion. With a motion m1, a feed f2 and an end e3, the step from m1
  // finds none after f2, sets off_path and feeds e3; the next step changes operation.
  next = verify_2d_motion(v->path, next, 1);
  if (next)
    v->listing_line = std::max(UI_VERIFY__master_line(v, next), 0);
  else
    v->off_path = 1;
  if (!next) next = v->last_event;
  // Standing on the event already means nothing new to cut, except at a restart.
  if (!next || (next == v->current_event && !restart)) return;
  // If the engine cannot start, the step ends with current_event where it was.
  if (!verify_2d_resume(v)) return;
  if (UI_VERIFY__feed_event(v, static_cast<RING_header_s*>(v->mf_2d), v->path, next, false, false))
    UI_VERIFY__record_collision(v, v->current_oper, v->path, next);
  v->current_event = next;
  verify_2d_follow(v);
}

void UI_VERIFY__step_back_2d(UI_VERIFY_s* v) {
  if (!v || !v->path) return;
  v->last_step_backward = 1;
  DISPLAY_set_view_triad_visibility(false);
  PATH_event_s* prev = nullptr;
  if (v->off_path) {
    prev = v->first_event;
    v->off_path = 0;
  } else if (v->restart_at_last) {
    prev = v->last_event;
    v->restart_at_last = 0;
  } else {
    prev = v->current_event ? CAM_tool_path::previous(v->current_event) : nullptr;
    if (prev && prev->kind == PATH_EVENT_LEVEL && v->current_level > 0) --v->current_level;
  }
  // Reaching the first event, not passing it, already leads to the previous operation.
  if (!prev || prev == v->first_event) {
    ZQS::PARAM* previous = v->current_oper;
    UI_VERIFY__goto_operation(v, -1, true, false);
    if (v->current_oper == previous) UI_VERIFY__goto_operation(v, -1, true, false);
    if (v->window_2d_shown) verify_2d_show(v);
    if (v->current_oper == previous) {
      verify_2d_follow(v);
      return;
    }
    // Levels count from 0, so with 4 levels the entry from behind begins at level 3.
    if (v->level_count > 0) v->current_level = v->level_count - 1;
    prev = v->last_event;
  }
  PATH_event_s* target = verify_2d_motion(v->path, prev, -1);
  if (target)
    v->listing_line = std::max(UI_VERIFY__master_line(v, target), 0);
  else
    v->off_path = 1;
  if (!target) target = v->first_event;
  if (!verify_2d_resume(v)) return;
  // The event being left is fed reversed before the position moves to the target.
  if (v->current_event)
    UI_VERIFY__feed_event(v, static_cast<RING_header_s*>(v->mf_2d), v->path, v->current_event, true, false);
  v->current_event = target;
  verify_2d_follow(v);
}

// ---- the page's buttons ----------------------------------------------------------------

bool UI_VERIFY__create_2d_facets(UI_VERIFY_s* v, int kind) {
  // Kind 0 is the workpiece, 1 the gouges, 2 the excess material. Removal must be available,
  // though it need not have started.
  if (!v || kind < 0 || kind > 2 || !v->removal_available) return false;
  if (!UI_VERIFY__facet_2d_ipw(&v->facets_2d[kind], kind)) {
    mtStatusAreaImmediate(platform::translate(kVerify2dNothingFaceted[kind]));
    return false;
  }
  if (kind > 0 && v->prefs) {
    const tag_t body = v->facets_2d[kind];
    UI_VERIFY__colour_entities(kind == 1 ? v->prefs->gouge_colour : v->prefs->excess_colour, 1, &body);
  }
  // The body is seen in the main window, so the 2D window is hidden, the triad put back and the
  // menubar released until UI_VERIFY__delete_2d_body locks it again.
  NCHSC_showWindow(0);
  if (v->prefs) DISPLAY_set_view_triad_visibility(v->prefs->triad_visible != 0);
  v->window_2d_shown = 0;
  DSS_REFRSH_refresh_display();
  UI_VERIFY__set_menubar_states(v, 1);
  return true;
}

void UI_VERIFY__delete_2d_body(UI_VERIFY_s* v, int kind) {
  if (!v || kind < 0 || kind > 2) return;
  UI_VERIFY__delete_2d_facets(v, kind);
  UI_VERIFY__set_menubar_states(v, 0);
}

void UI_VERIFY__show_window_2d(UI_VERIFY_s* v, int mode) {
  if (!v || !v->removal_started) return;
  DISPLAY_set_view_triad_visibility(false);
  NCHSC_showWindow(mode == 2 ? 2 : 1);
  v->window_2d_shown = 1;
  // Kept so that later redisplays through verify_2d_show come up in the same mode.
  if (v->static_state) v->static_state->window_mode = mode == 2 ? 2 : 1;
}

void UI_VERIFY__show_collision_count(UI_VERIFY_s* v) {
  const int count = v && v->collisions ? v->collisions->count : 0;
  if (count <= 0) return;
  mtStatusAreaImmediate(count == 1 ? platform::translate("1 collision found")
                                   : platform::translate_fill("%d collisions found", {std::to_string(count)}));
}

bool UI_VERIFY__box_timeout_armed() { return verify_2d_state().box_timeout != 0; }

int UI_VERIFY__show_thickness_2d(UI_VERIFY_s* v) {
  if (!v) return 0;
  // The view triad as it was at the start; the 2D window out of the way and
  // the menubar back to normal while the plot is up.
  if (v->prefs) DISPLAY_set_view_triad_visibility(v->prefs->triad_visible != 0);
  NCHSC_showWindow(0);
  // Noted before the states are left, so that restore locks the menubar again only if it was
  // locked on entry.
  const bool states_entered = v->menubar_normal == 0;
  UI_VERIFY__set_menubar_states(v, 1);
  auto restore = [&] {
    verify_2d_show(v);
    if (states_entered) UI_VERIFY__set_menubar_states(v, 0);
  };
  try {
    MKTK_model_s* ipw = NCHSC_ask_3d_ipw();
    // Without a 3D workpiece from the engine the thickness is shown by colour instead of in the
    // plot.
    if (!ipw) {
      UI_VERIFY_show_thickness_by_color(v);
      restore();
      return 0;
    }
    // Starts as NULL_TAG, so the plot is handed a defined value even if the query below writes
    // none.
    tag_t part = NULL_TAG;
    SIM_KIM_find_geometry_of_operation(v->current_oper, 3000, &part);
    UI_VERIFY__run_thickness_plot(v, ipw, part, {}, {});
  } catch (...) {
    restore();
    throw;
  }
  restore();
  DISPLAY_set_view_triad_visibility(false);
  return 0;
}
