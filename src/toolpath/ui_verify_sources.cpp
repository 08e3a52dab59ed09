// Where the workpiece of the 3D Dynamic and Static pages comes from before
// removal starts: the saved IPW or the blank of an earlier operation on the
// same blank, the operation's own blank, or a blank the user defines; the
// earlier paths run into it while "Completing IPW..." shows. Also the 3D
// Dynamic Options dialog, the 3D page's start, Reset and leave handler.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/path_spare_blocks.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/update.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "host/uifw.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "toolpath/ui_verify_blank.hpp"
#include "toolpath/ui_verify_checks.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"
#include "toolpath/ui_verify_static.hpp"
#include "toolpath/ui_verify_utils.hpp"

namespace {

ZQS::PARAM* sources_op(const RING_node_s* node) { return node ? static_cast<ZQS::PARAM*>(node->app_data) : nullptr; }

// The rank of an attribute status: 0 first, then 3, 1 and 2.
int sources_rank(int status) {
  switch (status) {
    case 0: return 0;
    case 3: return 1;
    case 1: return 2;
    default: return 3;
  }
}

// Where the operation's blank geometry (3001) or blank kind (380) comes
// from: 0 its own, 3 a geometry group above it, 2 nowhere (not defined).
int sources_status(const ZQS::PARAM* operation, int attribute) {
  if (!operation || !operation->defines(attribute)) return ZQS::PARAM_STATE_NOT_DEFINED;
  if (operation->has_own(attribute)) return ZQS::PARAM_STATE_OWN;
  for (const ZQS::PARAM* group = CAM_ask_parent_in_view(operation, CAM_VIEW_GEOMETRY); group;
       group = CAM_ask_parent_in_view(group, CAM_VIEW_GEOMETRY))
    if (group->defines(attribute) && group->has_own(attribute)) return ZQS::PARAM_STATE_INHERITED;
  return ZQS::PARAM_STATE_NOT_DEFINED;
}

bool sources_has_ipw_object(const ZQS::PARAM* operation) {
  return OPR_ask_ipw_object(operation) != nullptr;
}

// The page's motion list: the 2D engine's (2D Dynamic) or the static workpiece's.
RING_header_s* sources_list(UI_VERIFY_s* v) {
  return static_cast<RING_header_s*>(v->page == UI_VERIFY_2D ? v->mf_2d : v->mf_static);
}

// Runs the operation's path into the page's workpiece without display: the
// 3D model, or the 2D engine's workpiece through the page's motion list
// (the first source sets the engine's tool here; the following operations
// had theirs set on the way, sources_next_operation).
void sources_run_path(UI_VERIFY_s* v, ZQS::PARAM* operation, bool first_source) {
  if (!UI_VERIFY__can_visualise(operation)) return;
  ZQS::PATH_entity* path = OPR_expand_path(operation, 0, 0);
  if (!path) return;  // a path that cannot be expanded adds no cuts
  try {
    if (v->page == UI_VERIFY_3D) {
      // The run starts where the path's first motion is, not where the tool was.
      PATH_event_s* first = PATH_ENTITY_ask_first_event(path);
      if (first && !PATH_ENTITY_is_motion(path, first)) first = PATH_ENTITY_ask_motion_k_away(path, first, 1);
      if (first) UI_VERIFY__event_position(path, first, v->last_position, v->last_axis);
      UI_VERIFY_replay_ipw_display(v, operation, path);
    } else {
      if (first_source) MF_hsc_set_tool(OPR_ask_tool(operation), 1, false, nullptr, nullptr);
      UI_VERIFY__feed_path(v, operation, path, sources_list(v));
    }
  } catch (...) {
    OPR_delete_path_and_link(path);
    throw;
  }
  OPR_delete_path_and_link(path);
}

// The page's workpiece moves on to the next operation (its tool).
void sources_next_operation(UI_VERIFY_s* v, ZQS::PARAM* previous, ZQS::PARAM* next) {
  if (v->page == UI_VERIFY_3D) {
    UI_VERIFY__change_model_operation(v, previous, next);
  } else if (v->page == UI_VERIFY_2D) {
    RING_header_s* list = sources_list(v);
    MF_clear_previous_motion(list ? list->first : nullptr);
    MF_hsc_set_tool(OPR_ask_tool(next), 1, false, nullptr, nullptr);
  } else {
    UI_VERIFY__set_static_tool(OPR_ask_tool(next), true);
  }
}

// The current operation takes over the page's workpiece.
void sources_prepare_current(UI_VERIFY_s* v, ZQS::PARAM* previous, ZQS::PARAM* current) {
  if (v->page == UI_VERIFY_3D) {
    UI_VERIFY__change_model_operation(v, previous, current);
  } else if (v->page == UI_VERIFY_2D) {
    const double tolerance = (v->intol_min + v->outtol_min) / 2.0;
    MF_hsc_set_tool(OPR_ask_tool(current), 1, v->check_holder == 1 && !v->suppress_2d, &v->tool_offset, &tolerance);
  } else {
    UI_VERIFY__set_static_tool(OPR_ask_tool(current), true);
  }
}

// The page's workpiece made from the first source operation; false when it cannot be.
bool sources_make_workpiece(UI_VERIFY_s* v, ZQS::PARAM* operation, int type, bool source_is_current) {
  switch (v->page) {
    case UI_VERIFY_3D: return UI_VERIFY__create_model(v, operation, type) != nullptr;
    case UI_VERIFY_2D: {
      // Earlier paths are run without animation.
      const bool quiet = v->suppress_2d == 0 && !source_is_current;
      if (quiet) v->suppress_2d = 1;
      const bool made = UI_VERIFY__setup_2d_engine(v, operation, type);
      if (quiet) v->suppress_2d = 0;
      return made;
    }
    case UI_VERIFY_STATIC: {
      MF_blank_definition_data_t data;
      UI_VERIFY__blank_data(v, operation, type, &data);
      return MF_add_hsc_verify_with_blank_data(sources_list(v), operation, v->pool, true, 16, v->static_resolution,
                                               &data, v->intol_min, v->outtol_min, false, nullptr) != nullptr;
    }
    default: return false;
  }
}

void sources_open(ZQS::PARAM* operation, bool* opened) {
  *opened = TOPR_is_turning(operation) && !TOPR_is_open_for_display(operation);
  if (*opened) UI_VERIFY__open_turning(operation);
}

void sources_close(ZQS::PARAM* operation, bool opened) {
  if (opened && TOPR_is_open_for_display(operation)) UI_VERIFY__close_turning(operation);
}

void sources_save(UI_VERIFY_s* v, ZQS::PARAM* operation) {
  if (v->page == UI_VERIFY_3D && v->ipw_save != 0) UI_VERIFY__save_ipw(v, operation, true);
  if (v->page == UI_VERIFY_2D && v->generate_ipw_2d != 0) UI_VERIFY__save_ipw(v, operation, false);
}

}  // namespace

// ---- blank types ---------------------------------------------------------------------

int UI_VERIFY__blank_type(int parametric_type) {
  switch (parametric_type) {
    case 1: return 2;
    case 2: return 3;
    case 4: case 5: case 6: return parametric_type;
    default: return 0;
  }
}

int UI_VERIFY__parametric_type(int blank_type) {
  switch (blank_type) {
    case 2: return 1;
    case 4: case 5: case 6: return blank_type;
    default: return 2;
  }
}

int UI_VERIFY__source_blank_type(ZQS::PARAM* operation, bool from_saved) {
  if (!operation) return 0;
  if (from_saved)
    if (const ZQS::Cam::IpwObject* ipw = OPR_ask_ipw_object(operation); ipw && ipw->saved_for(operation)) return 1;
  if (UI_VERIFY__has_blank_geometry(operation)) return 0;
  if (!operation->defines(CAM_ATT_BLANK_KIND)) return 0;
  ZQS::PARAM* holder = operation;
  if (!operation->has_own(CAM_ATT_BLANK_KIND))
    if (ZQS::PARAM* provider = UI_VERIFY__blank_provider(operation)) holder = provider;
  switch (holder->ask_int(CAM_ATT_BLANK_KIND)) {
    case 3: return 3;
    case 4: return 2;
    case 5: return 7;
    case 6: return 4;
    case 7: return 5;
    case 8: return 6;
    case 381: return 2;
    default: return 0;
  }
}

// ---- the 3D Dynamic Options dialog -----------------------------------------------------

int UI_VERIFY__options_dialog_3d(int* options) {
  // options: motion count, pause at each level, animation accuracy, colour,
  // translucency, then the resolution (read only).
  int copy[5];
  std::memcpy(copy, options, sizeof copy);
  std::vector<MT_item_s> items(8);
  MT_initialize_item(&items[0], MT_KIND_INTEGER, platform::translate("Number of Motions").c_str());
  items[0].int_value = &copy[0];
  MT_initialize_item(&items[1], MT_KIND_TOGGLE, platform::translate("Pause at Each Level").c_str());
  items[1].int_value = &copy[1];
  MT_initialize_item(&items[2], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[3], MT_KIND_OPTION_MENU, platform::translate("Animation Accuracy").c_str());
  items[3].int_value = &copy[2];
  items[3].options = {platform::translate("Fine"), platform::translate("Coarse")};
  items[3].sensitive = options[5] != 3;
  MT_initialize_item(&items[4], MT_KIND_LABEL, platform::translate("IPW Color").c_str());
  MT_initialize_item(&items[5], MT_KIND_COLOR_BUTTON, "");
  items[5].int_value = &copy[3];
  MT_initialize_item(&items[6], MT_KIND_LABEL, platform::translate("IPW Translucency").c_str());
  MT_initialize_item(&items[7], MT_KIND_SCALE, "");
  items[7].int_value = &copy[4];
  items[7].lower = 0;
  items[7].upper = 100;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer = mtDialogExtended(platform::translate("Select Options for Dynamic Material Removal").c_str(),
                                      platform::translate("3D Dynamic Options").c_str(), 8, items.data(), &attrs);
  if (answer == MT_ANSWER_OK) std::memcpy(options, copy, sizeof copy);
  return answer;
}

// ---- the source of the workpiece ------------------------------------------------------

bool UI_VERIFY__complete_ipw(UI_VERIFY_s* v, RING_node_s* current, RING_node_s* source, bool from_saved) {
  if (!v || !current || !source) return false;
  ZQS::PARAM* const current_op = sources_op(current);
  ZQS::PARAM* const first_op = sources_op(source);
  // 1. A source on another blank moves on to the next operation that shares it.
  if (!UI_VERIFY__same_blank(first_op, current_op)) source = UI_VERIFY__next_blank_change(source, current);
  // 2. The blank type of the first source; a saved IPW holds its cuts.
  const int type = UI_VERIFY__source_blank_type(first_op, from_saved);
  if (type == 1) source = UI_VERIFY__next_blank_change(source, current);
  // 3. The page's workpiece.
  if (!sources_make_workpiece(v, first_op, type, source == current)) return false;
  // 7. On every way out the interrupt waits again and the indicator goes off
  // (the guards); an error is reported and the IPW is not complete.
  const bool done = platform::callback_boundary(
      UI_VERIFY_kSourceFile, __LINE__,
      [&] {
        // 4. The user may interrupt from here on; the level found and the working
        // indicator come back on every way out.
        platform::AbortLockLevel interruptible(std::max(ABORT_ask_lock_level() - 1, 0));
        CERR_raise_on_abort();
        platform::WorkingIndicatorOn working;
        mtClearStatusArea();
        mtStatusAreaImmediate(platform::translate("Completing IPW..."));
        if (source == current) {
          // 5. Nothing to run: a saved IPW only needs the current tool.
          if (type == 1) sources_prepare_current(v, first_op, current_op);
        } else {
          // 6. The source, then every following operation on the blank or spindle.
          ZQS::PARAM* op = sources_op(source);
          bool opened = false;
          sources_open(op, &opened);
          if (op != first_op && v->page == UI_VERIFY_3D) UI_VERIFY__change_model_operation(v, first_op, op);
          UI_VERIFY_first_move_done(v) = 0;
          sources_run_path(v, op, true);
          sources_save(v, op);
          sources_close(op, opened);
          ZQS::PARAM* previous = op;
          for (RING_node_s* node = UI_VERIFY__next_blank_change(source, current); node != current;
               node = UI_VERIFY__next_blank_change(node, current)) {
            op = sources_op(node);
            if (OPR_ask_tool(op)) {
              sources_next_operation(v, previous, op);
              sources_open(op, &opened);
              sources_run_path(v, op, false);
              sources_save(v, op);
              sources_close(op, opened);
            }
            previous = op;
          }
          sources_prepare_current(v, previous, current_op);
        }
        mtClearStatusArea();
        return true;
      },
      [](const host::Error& error) {
        mtClearStatusArea();
        ERROR_report(error);
        return false;
      });
  // 8. The current operation ends open for display.
  if (TOPR_is_turning(current_op) && !TOPR_is_open_for_display(current_op)) UI_VERIFY__open_turning(current_op);
  // The earlier operations' expanded paths are gone: the workpiece alone stays held.
  PATH_release_spare_blocks();
  PATH_ENTITY_release_spare_arrays();
  return done;
}

bool UI_VERIFY__ipw_from_previous(UI_VERIFY_s* v) {
  ZQS::PARAM* current = v ? v->current_oper : nullptr;
  SETUP* setup = current ? CAM_ask_setup_of_object(current) : nullptr;
  if (!setup) return false;
  // 1. The operations up to the current one, the current first, the earliest last.
  platform::PoolGuard pool("ui_verify");
  RING_header_s* list = RING_create_in_pool_private(pool.get(), UI_VERIFY_kSourceFile, __LINE__);
  ZQS::PARAM* root = setup->program_root();
  bool found = false;
  UI_VERIFY__collect_previous_operations(root, current, UI_VERIFY__not_ancestor(root, current), list, &found);
  if (!list->first || sources_op(list->first) != current) RING_insert_before(list, list->first, RING_KIND_OBJECT, current);
  RING_node_s* first = list->first;
  // 2. The better-ranked status of the blank geometry and the blank kind.
  const int geometry = sources_status(current, 3001), kind = sources_status(current, CAM_ATT_BLANK_KIND);
  const int status = sources_rank(kind) < sources_rank(geometry) ? kind : geometry;
  // 3. The operation's own blank.
  if (status == 0 && UI_VERIFY__complete_ipw(v, first, first, false)) return true;
  // 4. The nearest earlier operation on the blank with an IPW object.
  if (v->page != UI_VERIFY_STATIC && v->ipw_resolution != 3) {
    int walked = 0;
    for (RING_node_s* node = first; node && walked < list->count; node = node->next, ++walked) {
      ZQS::PARAM* op = sources_op(node);
      if (op == current || !UI_VERIFY__same_blank(op, current) || !sources_has_ipw_object(op)) continue;
      if (UI_VERIFY__complete_ipw(v, first, node, true)) return true;
      break;
    }
  }
  // 5. The earliest operation on the blank, else the operation itself.
  if (status == 3 || status == 1) {
    for (RING_node_s* node = list->last; node && node != first; node = node->previous) {
      ZQS::PARAM* op = sources_op(node);
      ZQS::PARAM* provider = UI_VERIFY__blank_provider(op);
      if (op == current || !provider || provider != UI_VERIFY__blank_provider(current)) continue;
      if (UI_VERIFY__complete_ipw(v, first, node, false)) return true;
    }
    return UI_VERIFY__complete_ipw(v, first, first, false);
  }
  // 6. Status 2: only an earlier workpiece would have done.
  return false;
}

bool UI_VERIFY__ask_ipw_source(UI_VERIFY_s* v, int* blank_type, bool* reused) {
  *reused = false;
  if (UI_VERIFY__ipw_from_previous(v)) {
    *blank_type = 1;
    *reused = true;
    return true;
  }
  if (!UI_VERIFY__has_part_geometry(v, v->current_oper)) {
    mtWarningDialog(platform::translate("Tool Path Visualization"),
                    {platform::translate("No part and blank geometry has been specified."),
                     platform::translate("At least a part geometry must be specified\nfor visualization.")});
    return false;
  }
  if (UI_VERIFY__blank_dialog(v) != UIFW_ANSWER_OK) return false;
  *blank_type = v->blank_choice;
  return true;
}

// ---- the 3D page -----------------------------------------------------------------------

bool UI_VERIFY__start_3d(UI_VERIFY_s* v) {
  if (!v || !v->current_oper) return false;
  v->listing_line = 0;
  int type = 0;
  bool reused = false;
  if (!UI_VERIFY__ask_ipw_source(v, &type, &reused)) return false;
  if (!reused && !UI_VERIFY__create_model(v, v->current_oper, type)) return false;
  v->removal_started = 1;
  if (IPWDSP_display* display = UI_VERIFY__current_display(v); display && !v->suppress_3d) {
    const int mode = display->mode();
    display->set_mode(0);
    display->regenerate();
    if (v->ipw_resolution < 3) display->set_mode(mode);
    display->set_hidden(false);
  }
  // The Replay page's gouge check ends before the ring holds cut-depth lists.
  if (v->gouge_mf) UI_VERIFY__finish_gouge_check(v);
  RING_delete(static_cast<RING_header_s*>(v->gouges));
  v->gouges = RING_create_private(UI_VERIFY_kSourceFile, __LINE__);
  // The tool starts where the path's first motion at or after the current event is.
  PATH_event_s* at = v->current_event;
  if (at && v->path && !PATH_ENTITY_is_motion(v->path, at)) at = PATH_ENTITY_ask_motion_k_away(v->path, at, 1);
  double axis[3] = {0, 0, 1};
  v->model_current = at && UI_VERIFY__event_position(v->path, at, v->last_position, axis) ? 1 : 0;
  std::memcpy(v->last_axis, axis, sizeof axis);
  return true;
}

void UI_VERIFY__model_for_operation(UI_VERIFY_s* v, ZQS::PARAM* previous) {
  ZQS::PARAM* next = v ? v->current_oper : nullptr;
  if (!next || !v->removal_started || previous == next) return;
  v->model_current = 0;
  if (previous && !UI_VERIFY__same_blank(previous, next)) {
    for (double& value : v->box_2d) value = 0.0;
    const int found = UI_VERIFY__find_model(v, next);
    if (IPWDSP_display* shown = UI_VERIFY__current_display(v)) shown->set_hidden(true);
    if (found >= 0) {
      UI_VERIFY__make_model_current(v, UI_VERIFY__models(v)->handles[static_cast<std::size_t>(found)]);
      if (IPWDSP_display* display = UI_VERIFY__current_display(v)) display->set_hidden(false);
    } else {
      int type = 0;
      bool reused = false;
      if (UI_VERIFY__ask_ipw_source(v, &type, &reused) && (reused || UI_VERIFY__create_model(v, next, type)))
        if (IPWDSP_display* display = UI_VERIFY__current_display(v)) display->regenerate();
    }
  }
  UI_VERIFY__change_model_operation(v, previous, next);
}

void UI_VERIFY__leave_3d(UI_VERIFY_s* v) {
  if (!v) return;
  if (v->current_oper) UI_VERIFY__release_displays(v);
  UI_VERIFY__destroy_models(v);
  v->model_current = 0;
  RING_delete(v->collisions);
  v->collisions = nullptr;
  UPDATE_do_update();
  DSS_REFRSH_refresh_display();
  RING_delete(static_cast<RING_header_s*>(v->gouges));
  v->gouges = nullptr;
}

void UI_VERIFY__reset_3d(UI_VERIFY_s* v) {
  if (!v) return;
  // 1. Back to the first operation.
  UI_VERIFY__rewind_to_first(v);
  // 2. The models and their bodies go.
  if (v->model_count > 0) {
    for (int kind = 0; kind < 3; ++kind) UI_VERIFY__delete_facets(v, kind);
    UI_VERIFY__destroy_models(v);
    UPDATE_do_update();
    v->removal_started = 0;
    v->model_current = 0;
  }
  // 3. The page again.
  UI_VERIFY__leave_3d(v);
  UI_VERIFY__enter_3d(v);
  // 4. Suppressed animation starts with Forward.
  if (v->suppress_3d == 1) {
    UI_VERIFY__prompt("Choose Forward to Next Operation to start dynamic material removal");
    UI_VERIFY__update_sensitivity(v);
  }
}
