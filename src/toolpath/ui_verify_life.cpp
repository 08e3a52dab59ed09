// The life of a visualisation: its preferences, loading and unloading one
// operation, releasing the displays of a page, ending a run, and the small
// services around them (eligibility, the 2D refusal, the point tool, the
// wire tool of wire-EDM operations, refresh suppression, the navigator
// callback, turning operations, the material-removal library).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/cam/mf_list.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/update.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/message.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/geom/math.hpp"
#include "navigator/ui_ont.hpp"
#include "platform/error.hpp"
#include "platform/translate.hpp"
#include "toolpath/ui_verify_blank.hpp"
#include "toolpath/ui_verify_checks.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"

namespace {

// Clamps a preference that indexes a table of choices; outside it falls back.
int choice(int value, int count, int fallback) { return value >= 0 && value < count ? value : fallback; }

// Whether the machine coordinate system display was active when refresh
// was suppressed (process-wide, as only one visualisation runs at a time).
bool g_mcs_display_was_active = false;

// Appends the pieces of the text between newlines without clearing what the vector already holds.
// An empty piece is kept, so "a\n\nb" gives "a", "" and "b", and a text without a newline gives
// one line.
void lines_of(const std::string& text, std::vector<std::string>& lines) {
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  lines.push_back(text.substr(start));
}

}  // namespace

// Works before the preferences are read too, by asking the host setting then. Callers divide by
// the result and size the listing buffer from it, so the clamp to at least 1 has to stay.
int UI_VERIFY__slice_size(const UI_VERIFY_s* v) {
  const int size = v->prefs ? v->prefs->slice_list_size : CCD_ask_ged_siz_slc_lst();
  return std::clamp(size, 1, UI_VERIFY_kMostLinesPerPage);
}

// ---- preferences ------------------------------------------------------------------

UI_VERIFY_prefs_s* UI_VERIFY__read_preferences(UI_VERIFY_s* v) {
  // The record is allocated in v's pool and starts zeroed. It is returned and not stored in
  // v->prefs here, although the function also fills many fields of v itself: the blank definition,
  // the page and the checks.
  UI_VERIFY_prefs_s* p = HOST_POOL_NEW(UI_VERIFY_prefs_s, v->pool, UI_VERIFY_prefs_s{});
  if (!p) ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "no memory for the preferences");
  p->anim_speed = CCD_ask_ged_anm_spd();
  // A page holds at least one line (the size divides the listing) and no
  // more than the listing buffer is made for.
  p->slice_list_size = std::clamp(CCD_ask_ged_siz_slc_lst(), 1, UI_VERIFY_kMostLinesPerPage);
  p->lines_above_current = CCD_ask_ged_num_lne_abv_cur();
  p->constant_4 = 4;
  p->current_colour = CCD_ask_ged_cur_lct_col();
  p->constant_1 = 1;
  p->speed_min = 1.0;
  p->speed_max = 10.0;
  p->refresh_rate = CCD_ask_ged_rfr_rte();
  // The choice must lie in 0 to 4; anything else, such as a stale setting of 7, becomes 0.
  p->tool_display = choice(CP_ask_visualize_tool_display(), 5, 0);
  p->tool_colour = CP_ask_visualize_tool_color();
  p->ipw_res_fine = CP_ask_visualize_IPW_fine_res();
  p->ipw_res_normal = CP_ask_visualize_IPW_normal_res();
  p->ipw_res_fast = CP_ask_visualize_IPW_fast_res();
  p->ipw_type = choice(CP_ask_visualize_ipw_type(), 4, 0);
  p->min_box_fast = CCD_ask_isv_min_box_size_fast();
  p->min_box_normal = CCD_ask_isv_min_box_size_normal();
  p->min_box_fine = CCD_ask_isv_min_box_size_fine();
  p->gouge_colour = CP_ask_visualize_gouge_color();
  p->gouge_tol = CP_ask_visualize_gouge_tol();
  p->excess_colour = CP_ask_visualize_excess_color();
  p->excess_tol = CP_ask_visualize_excess_tol();
  p->collision_colour = CP_ask_visualize_collision_color();
  p->collision_tol = CP_ask_visualize_collision_tol();
  p->refresh = CP_ask_visualize_refresh() ? 1 : 0;
  p->blank_colour = CP_ask_visualize_DMR_blank_color();
  p->part_colour = CP_ask_visualize_DMR_part_color();
  p->rapid_colour = CP_ask_visualize_DMR_rapid_color();
  // The host numbers the tool colours from 1, so tool_colours[0] takes colour 1 and
  // tool_colours[4] takes colour 5.
  for (int k = 0; k < 5; ++k) p->tool_colours[k] = CP_ask_visualize_DMR_tool_color(k + 1);
  p->background_colour = CP_ask_visualize_DMR_bg_color();
  p->triad_visible = DISPLAY_ask_view_triad_visibility() ? 1 : 0;
  p->removal_2d_active = CCD_ask_2d_material_removal_active() ? 1 : 0;
  p->static_resolution = 400;

  // The record's fields read at the same time.
  UI_VERIFY_blank_def_s& blank = v->blank_def;
  blank.part_offset = CP_ask_visualize_part_offset();
  // The array keeps the order plus before minus for XC, then YC, then ZC, and blank.offsets takes
  // it over unchanged.
  const double offsets[6] = {CP_ask_visualize_auto_block_xc_plus_offset(),  CP_ask_visualize_auto_block_xc_minus_offset(),
                             CP_ask_visualize_auto_block_yc_plus_offset(),  CP_ask_visualize_auto_block_yc_minus_offset(),
                             CP_ask_visualize_auto_block_zc_plus_offset(),  CP_ask_visualize_auto_block_zc_minus_offset()};
  std::copy(offsets, offsets + 6, blank.offsets);
  const double direction[3] = {0, 0, 1};
  // Three zeros followed by the three unit axes, so the blank starts in an unrotated, unshifted
  // frame.
  const double frame[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::copy(direction, direction + 3, blank.direction);
  std::copy(frame, frame + 12, blank.frame);
  blank.defined = 0;
  // The stored page counts from 1 and v->page from 0. A stored 0 gives -1 and a stored 9 gives 8;
  // both fall outside 0 to 3 and open the Replay page.
  const int page = CP_ask_visualize_ui_page() - 1;
  v->page = page >= 0 && page <= 3 ? page : UI_VERIFY_REPLAY;
  // The stored page may be one that the settings now hide, so this test has to follow the range
  // check above.
  if (v->page == UI_VERIFY_STATIC && !CP_ask_visualize_show_static()) v->page = UI_VERIFY_2D;
  v->check_collision = CP_ask_visualize_check_collision() ? 1 : 0;
  v->check_holder = CP_ask_visualize_use_holder() ? 1 : 0;
  v->pause_on_collision = CP_ask_visualize_pause_on_collision();
  v->check_between_opers = CP_ask_visualize_check_between_operation();
  v->check_tool_change = CP_ask_visualize_check_on_tool_change();
  v->check_axis_change = CP_ask_visualize_check_on_axis_change();
  v->pause_on_cut_depth = 0;
  v->ipw_colour = CP_ask_vsz_ipw_color();
  v->ipw_translucency = CP_ask_vsz_ipw_translucency();
  v->animation_accuracy = CP_ask_vsz_animation_accuracy();
  v->motion_count_3d = 10;
  v->pause_each_level_3d = 0;
  v->ipw_resolution = choice(CP_ask_vsz_ipw_resolution(), 4, 0);
  // Overrides the three preferences read above, so it has to stay after them. It also means that
  // has_special_oper and mixed_turning must be set before the preferences are read.
  if (v->has_special_oper && v->mixed_turning) v->check_between_opers = v->check_tool_change = v->check_axis_change = 0;
  return p;
}

// The navigator and pool pointers are copied as they stand, so both must be set in v first. Until
// this state exists, suppressing and restoring the refresh do nothing.
void UI_VERIFY__create_static_state(UI_VERIFY_s* v) {
  UI_VERIFY_static_s* s = HOST_POOL_NEW(UI_VERIFY_static_s, v->pool, UI_VERIFY_static_s{});
  if (!s) ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "no memory for the static state");
  s->navigator = v->navigator;
  s->pool = v->pool;
  v->static_state = s;
}

// ---- loading ----------------------------------------------------------------------

void UI_VERIFY__make_current(UI_VERIFY_s* v, RING_node_s* node) {
  // The path pointers are dropped, not freed, so an expanded path still to be deleted must be held
  // elsewhere first. Unloading needs current_oper and oper_path of the old operation and therefore
  // has to come before this call.
  v->current_node = node;
  v->current_oper = node ? static_cast<ZQS::PARAM*>(node->app_data) : nullptr;
  v->path = nullptr;
  v->oper_path = nullptr;
  v->first_event = v->last_event = v->current_event = nullptr;
}

// Answers 1 when the operation is loaded, 0 when there is nothing to show (no operation, path,
// tool or motion) and -1 when the 2D page refuses it. v->path and v->oper_path are set once these
// tests have passed, so a refusal leaves them as they were.
int UI_VERIFY__load_operation(UI_VERIFY_s* v) {
  ZQS::PARAM* op = v ? v->current_oper : nullptr;
  if (!op) return 0;
  if (v->page == UI_VERIFY_2D && !UI_VERIFY__allow_2d(v)) return -1;
  // The wire has to be in place before the path is expanded and before the operation is asked for
  // its tool below. The restoring counterpart runs when the visualisation ends.
  if (OPR_is_wire_edm(op)) UI_VERIFY__set_wedm_tool(v);
  const ZQS::Pair tol = OPR_ask_tolerance_owner(op)->ask_pair(PARAM_ATT_TOLERANCES);
  double intol = tol[0], outtol = tol[1];
  v->max_cut_depth = 0.0;
  // The first attribute present in this order decides, even if its value is 0; with none of them
  // the depth stays 0.
  for (int attribute : {PARAM_ATT_IPW_MAX_CUT_DEPTH, PARAM_ATT_IPW_CUT_DEPTH_LIMIT, PARAM_ATT_IPW_DEPTH_OF_CUT})
    if (op->has_attribute(attribute)) {
      v->max_cut_depth = op->ask_real(attribute);
      break;
    }
  CAM_tool_path* own = OPR_ask_tool_path(op);
  if (!own) return 0;
  // Tolerances of 0 and 0 cannot list or expand a path: both become 0.001
  // before the path is expanded in them.
  const double zero = EQ_ask_length_tolerance();
  if (std::fabs(intol) <= zero && std::fabs(outtol) <= zero) intol = outtol = 0.001;
  UI_VERIFY_convert_data_s* convert = UI_VERIFY__convert(v);
  convert->intol = intol;
  convert->outtol = outtol;
  ZQS::PATH_entity* expanded = OPR_expand_path_in_tolerance(op, intol, outtol);
  // The expanded path belongs to this function until it is stored in v->path, so each refusal from
  // here on deletes it. It may be null at this point.
  if (!OPR_ask_tool(op) || !expanded) {
    OPR_delete_path_and_link(expanded);
    return 0;
  }
  PATH_event_s* first = PATH_ENTITY_ask_first_event(expanded);
  bool motion = false;
  // Stops at the first motion found, so for an ordinary path this costs a few steps rather than a
  // full pass. The search begins after the first event.
  for (PATH_event_s* e = PATH_ENTITY_ask_next_event(expanded, first); e && !motion;
       e = PATH_ENTITY_ask_next_event(expanded, e))
    motion = PATH_ENTITY_is_motion(expanded, e);
  if (!motion) {
    OPR_delete_path_and_link(expanded);
    return 0;
  }
  // From here v holds the expanded path, and UI_VERIFY__unload_operation does not delete it;
  // UI_VERIFY__end does. oper_path is the operation's own path, which is not deleted here.
  v->path = expanded;
  v->oper_path = own;
  platform::callback_boundary(UI_VERIFY_kSourceFile, __LINE__, [&] {
    // Levels: each begins at the first motion after a level event and the
    // level before ends at the last motion before that event. Found in one
    // walk of the path (a level per thousand events or so, gathered aside
    // and then copied into the pool), not a walk to count them and another
    // to fill them: on a long path each walk is a pass from memory.
    std::vector<UI_VERIFY_level_s> found;
    PATH_event_s* last_motion = nullptr;
    bool opening = false;
    // For the events level, m1, m2, level, m3, end, the first level becomes m1 to m2 and the
    // second m3 to end. Motions before the first level event belong to no level.
    for (PATH_event_s* e = first; e; e = PATH_ENTITY_ask_next_event(expanded, e)) {
      if (e->kind == PATH_EVENT_LEVEL) {
        // A level event directly after another leaves a level whose first stays null; the display
        // of ranges skips such a pair.
        if (!found.empty()) found.back().last = last_motion;
        found.push_back({nullptr, nullptr});
        opening = true;
      } else if (PATH_ENTITY_is_motion(expanded, e)) {
        if (opening) found.back().first = e;
        opening = false;
        last_motion = e;
      }
    }
    // The last level has no level event after it to close it, so it runs to the end of the path,
    // including events that are not motions.
    if (!found.empty()) found.back().last = PATH_ENTITY_ask_last_event(expanded);
    v->level_count = static_cast<int>(found.size());
    // The old pointer is overwritten without being freed, so the previous operation must have been
    // unloaded before this one is loaded. The same holds for the listing buffer and the listing
    // below.
    v->levels = nullptr;
    if (!found.empty()) {
      v->levels = HOST_POOL_NEW_ARRAY(UI_VERIFY_level_s, v->pool, found.size());
      if (!v->levels) ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "no memory for the levels");
      std::copy(found.begin(), found.end(), v->levels);
    }
    v->current_level = 0;
    const int slice = UI_VERIFY__slice_size(v);
    // One row more than a page, each of UI_VERIFY_kLineSize characters. The capacity is kept
    // because filling the listing checks it before writing a row.
    v->listing_lines = static_cast<char*>(
        CMEM_private_alloc_in_pool(v->pool, static_cast<std::size_t>(slice + 1) * UI_VERIFY_kLineSize, __FILE__, __LINE__));
    if (!v->listing_lines) ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "no memory for the listing");
    std::memset(v->listing_lines, 0, static_cast<std::size_t>(slice + 1) * UI_VERIFY_kLineSize);
    v->listing_capacity = slice + 1;
    // The link data are set up before the listing is created from the same path, and unloading
    // deletes them over the same range from first to last.
    PATH_init_link_td(own, own->first(), own->last(), OPR_ask_type(op) == 210, convert->decimals, intol, outtol);
    v->first_event = first;
    v->last_event = PATH_ENTITY_ask_last_event(expanded);
    v->current_event = first;
    v->listing = PATH_TEXTARRAY__create_array(own);
    v->listing_dirty = 1;
    const int lines = static_cast<int>(v->listing->lines.size());
    v->listing_page = 1;
    v->listing_begin = 0;
    // May lie past the end of a short listing; UI_VERIFY__fill_listing cuts it to the last line
    // when the page is shown.
    v->listing_end = slice - 1;
    v->listing_line = 0;
    // Division rounded up: 101 lines on pages of 50 give (50 + 101 - 1) / 50 = 3 pages. An empty
    // listing gives 49 / 50 = 0, which the maximum raises to 1.
    v->listing_pages = std::max(1, (slice + lines - 1) / slice);
    v->move_state.use_holder =
        op->has_attribute(PARAM_ATT_IPW_USE_TOOL_HOLDER) && op->ask_logical(PARAM_ATT_IPW_USE_TOOL_HOLDER) ? 1 : 0;
    // Paired with the removal of the highlight in UI_VERIFY__unload_operation, which relies on
    // current_oper still being this operation.
    if (v->from_navigator) UI_ONT_highlight_node(v->navigator, op);
  });
  return 1;
}

// Releases what loading made for the listing and the levels, while the expanded path stays for the
// caller, since displays may still refer to it. Call it while current_oper and oper_path still
// belong to the loaded operation.
void UI_VERIFY__unload_operation(UI_VERIFY_s* v) {
  if (!v) return;
  if (v->from_navigator && v->current_oper) UI_ONT_dehighlight_node(v->navigator, v->current_oper);
  PATH_TEXTARRAY__delete_array(v->listing);
  v->listing = nullptr;
  if (v->oper_path) PATH_delete_link_td(v->oper_path, v->oper_path->first(), v->oper_path->last());
  // Given back block by block, as otherwise loading one operation after another would leave the
  // old levels and listing rows behind in the pool.
  if (v->levels) CMEM_private_free_in_pool(v->pool, v->levels);
  v->levels = nullptr;
  v->level_count = 0;
  if (v->listing_lines) CMEM_private_free_in_pool(v->pool, v->listing_lines);
  v->listing_lines = nullptr;
  v->listing_capacity = 0;
}

void UI_VERIFY__release_displays(UI_VERIFY_s* v) {
  if (!v) return;
  // With no motions displayed there is nothing to erase, so the refresh of the screen is spared;
  // the tool is released either way.
  if (v->path_display || v->picked_display) {
    UI_VERIFY__clear_motions(v);
    DSS_REFRSH_refresh_display();
  }
  // The tool display and the tool mover the player's tool preparation made.
  UI_VERIFY__release_tool(v);
  PTHDSP_cleanup_orphans();
}

void UI_VERIFY__clear_if_loaded(UI_VERIFY_s* v) {
  if (v && v->oper_loaded) UI_VERIFY__release_displays(v);
}

// ---- ending -------------------------------------------------------------------------

void UI_VERIFY__end(UI_VERIFY_s* v) {
  if (!v) return;
  // The triad goes back to the visibility noted when the preferences were read. Without
  // preferences there is no noted value, so it is left alone.
  if (v->prefs) DISPLAY_set_view_triad_visibility(v->prefs->triad_visible != 0);
  // Comes before anything is released, so that no further animation step can run on an operation
  // or a tool that is gone. The reference lets the stored id be cleared in place, and 0 stands for
  // no work procedure.
  if (int& work = UI_VERIFY__animation_workproc(); work) {
    EVT_remove_workproc(work);
    work = 0;
  }
  if (v->current_oper) {
    // Order matters in this block: the listing and link data go first, then the displays built
    // over the expanded path, and the paths themselves last.
    UI_VERIFY__unload_operation(v);
    if (v->page == UI_VERIFY_REPLAY) {
      UI_VERIFY__release_displays(v);
    } else if (v->page == UI_VERIFY_3D && v->path_display) {
      UI_VERIFY__clear_motions(v);
      DSS_REFRSH_refresh_display();
    }
    // Two expanded paths can be held at once, the current one and the one before it. Both pointers
    // are cleared afterwards, so ending again does not delete them twice.
    OPR_delete_path_and_link(v->previous_path);
    OPR_delete_path_and_link(v->path);
    v->previous_path = v->path = nullptr;
    v->oper_path = nullptr;
  }
  UI_VERIFY__release_tool(v);
  UI_VERIFY__destroy_models(v);
  // The tags are released with delete[], so whoever fills these three records must allocate them
  // with new[].
  for (int kind = 0; kind < 3; ++kind) {
    UI_VERIFY_facets_s& facets = kind == 0 ? v->ipw_facets : kind == 1 ? v->gouge_facets : v->excess_facets;
    delete[] facets.tags;
    facets.tags = nullptr;
    facets.count = 0;
  }
  // The gouge check of the Replay page ends with the dialog (its lists go).
  if (v->gouge_mf || (v->gouges && v->page == UI_VERIFY_REPLAY)) UI_VERIFY__finish_gouge_check(v);
  RING_delete(static_cast<RING_header_s*>(v->gouges));
  v->gouges = nullptr;
  if (v->page == UI_VERIFY_2D) {
    UI_VERIFY__end_2d(v);
    // The engine closes only when it was started on this page.
    if (v->removal_started) {
      NCHSC_close();
      DSS_REFRSH_refresh_display();
    }
    MF_delete_mf_list(static_cast<RING_header_s*>(v->mf_2d));
    v->mf_2d = nullptr;
  } else if (v->page == UI_VERIFY_STATIC && v->removal_available) {
    NCHSC_close();
  }
  MF_delete_mf_list(static_cast<RING_header_s*>(v->mf_static));
  v->mf_static = nullptr;
  if (v->from_navigator) {
    // A null callback takes the registration back, so that a later selection in the navigator does
    // not arrive with this v.
    UI_VERIFY__register_navigator_cb(v, nullptr);
    if (v->oper_opened && v->current_oper && TOPR_is_open_for_display(v->current_oper))
      UI_VERIFY__close_turning(v->current_oper);
  }
  // Possible because current_oper is kept through all of the above; the restoring function does
  // nothing without it.
  if (v->current_oper && OPR_is_wire_edm(v->current_oper)) UI_VERIFY__restore_wedm_tool(v);
  // The library closes after the models and the removal engine that were released above. Clearing
  // removal_available keeps a second call from closing it again.
  if (v->removal_available) MKTK_CloseLib();
  v->removal_available = 0;
  UI_VERIFY__delete_blank_object(v);
  // Refresh stays suppressed through the releases above and is given back here, just before the
  // final update.
  UI_VERIFY__restore_refresh(v);
  MT_set_working_indicator(false);
  UPDATE_do_update();
}

// ---- small services ---------------------------------------------------------------

bool UI_VERIFY__force_point_tool(UI_VERIFY_s* v) {
  // True when the operation's tool kind is -1. The display is then set to Point (1) unless it is
  // already Point or Axis (2), so On, Solid, Assembly and none are all replaced.
  if (!v || !v->current_oper || OPR_ask_tool_kind(v->current_oper) != -1) return false;
  if (v->tool_display_mode != 1 && v->tool_display_mode != 2) UI_VERIFY__show_tool_display(v, 1);
  return true;
}

void UI_VERIFY__show_tool_display(UI_VERIFY_s* v, int mode) {
  // The field is set even without a dialog, so the choice holds before one is created.
  v->tool_display_mode = mode;
  if (!v->dialog) return;
  // Both pages' Tool Display items are bound to the one field: both show it,
  // so that storing the dialog's values does not bring the old one back.
  mtSetItemInt(v->dialog, UI_VERIFY__index(v, UI_VERIFY_ITEM_TOOL), mode);
  mtSetItemInt(v->dialog, UI_VERIFY__index(v, UI_VERIFY_ITEM_TOOL_3D), mode);
}

bool UI_VERIFY__allow_2d(UI_VERIFY_s* v) {
  ZQS::PARAM* op = v ? v->current_oper : nullptr;
  if (!op) return false;
  // Evaluated from left to right: the point tool is tried for operations that are neither turning
  // nor wire EDM, and trying it can change the tool display as a side effect.
  const bool allowed = !UI_VERIFY__is_turning_kind(OPR_ask_type(op)) && !OPR_is_wire_edm(op) &&
                       !UI_VERIFY__force_point_tool(v);
  // The message appears on the 2D page alone; from another page the caller just gets false.
  if (!allowed && v->page == UI_VERIFY_2D)
    mtInformationDialog(platform::translate("2D Material Removal"),
                        {platform::translate("2D material removal is not supported\nfor the following type of operations:"),
                         platform::translate("- Lathe/turning operations"), platform::translate("- WEDM operations")});
  return allowed;
}

void UI_VERIFY__set_wedm_tool(UI_VERIFY_s* v) {
  ZQS::PARAM* op = v->current_oper;
  SETUP* setup = op ? CAM_ask_setup_of_object(op) : nullptr;
  // A wire already saved means the exchange has been made. Going on would save the wire as the
  // original tool and lose the real one.
  if (!setup || v->wedm_saved[1]) return;
  // Slot 0 holds the tag of the original tool, stored as a number in a pointer and not to be
  // dereferenced; slot 1 holds the wire group itself and marks the exchange as done.
  v->wedm_saved[0] = reinterpret_cast<void*>(static_cast<std::uintptr_t>(op->ask_tag(PARAM_ATT_TOOL)));
  ZQS::PARAM* wire = setup->create_group(CAM_CLASS_CUTTER, "WIRE");
  WEOP_load_tool_data(op, wire);
  op->set_tag(PARAM_ATT_TOOL, wire->GetTag());
  v->wedm_saved[1] = wire;
}

void UI_VERIFY__restore_wedm_tool(UI_VERIFY_s* v) {
  auto* wire = static_cast<ZQS::PARAM*>(v->wedm_saved[1]);
  ZQS::PARAM* op = v->current_oper;
  if (!wire || !op) return;
  // The operation gets its own tool back before the wire is removed from the setup, so it does not
  // refer to a removed group. current_oper must still be the operation the wire was set for.
  op->set_tag(PARAM_ATT_TOOL, static_cast<ZQS::Tag>(reinterpret_cast<std::uintptr_t>(v->wedm_saved[0])));
  if (SETUP* setup = CAM_ask_setup_of_object(wire)) setup->remove(wire);
  v->wedm_saved[0] = v->wedm_saved[1] = nullptr;
}

void UI_VERIFY__suppress_refresh(UI_VERIFY_s* v) {
  UI_VERIFY_static_s* s = v ? v->static_state : nullptr;
  // A second call would otherwise save the suppressed state as the one to restore.
  if (!s || s->refresh_suppressed) return;
  s->refresh_suppressed = 1;
  s->saved_refresh = DISP_ask_auto_refresh_suppression();
  DISP_set_auto_refresh_suppression(1);
  g_mcs_display_was_active = MCS_ask_display_active();
  MCS_set_display_active(false);
}

void UI_VERIFY__restore_refresh(UI_VERIFY_s* v) {
  UI_VERIFY_static_s* s = v ? v->static_state : nullptr;
  // Without a matching suppression the saved values mean nothing, so nothing is set. Clearing the
  // flag at the end allows the next suppression.
  if (!s || !s->refresh_suppressed) return;
  DISP_set_auto_refresh_suppression(s->saved_refresh);
  MCS_set_display_active(g_mcs_display_was_active);
  s->refresh_suppressed = 0;
}

// Registers for the selection event alone, with v handed back as client data. Passing null as the
// callback ends the registration.
void UI_VERIFY__register_navigator_cb(UI_VERIFY_s* v, UI_VERIFY_navigator_cb callback) {
  if (!v || !v->navigator) return;
  UI_ONT_callback_fn functions[1] = {callback};
  UI_ONT_app_types_cb_t indices[1] = {UI_ONT_CB_SELECTION};
  void* client[1] = {v};
  UI_ONT_register_callback(v->navigator, functions, indices, client, 1);
}

int UI_VERIFY__dialog_closed_cb(DLG_cb_data_s*, void* client_data, MT_call_data_s*) {
  auto* v = static_cast<UI_VERIFY_s*>(client_data);
  // Closing the dialog stops navigator selections from reaching it. The dialog_ready test leaves
  // the registration alone when the dialog closes before it was fully set up.
  if (v && v->dialog_ready && v->from_navigator) UI_VERIFY__register_navigator_cb(v, nullptr);
  return 1;
}

// Other kinds of operation are ignored, so callers may pass any without asking first. Each opening
// needs the matching close.
void UI_VERIFY__open_turning(ZQS::PARAM* operation) {
  if (TOPR_is_turning(operation)) TOPR_open_for_display(operation);
}

void UI_VERIFY__close_turning(ZQS::PARAM* operation) {
  if (TOPR_is_turning(operation)) TOPR_close_for_display(operation);
}

// Answers whether the library could be opened. It does not set removal_available; the caller has
// to, because UI_VERIFY__end closes the library on that flag.
bool UI_VERIFY__init_library() {
  return platform::callback_boundary(UI_VERIFY_kSourceFile, __LINE__, [] {
    MKTK_InitLib();
    return true;
  }, [](const host::Error& error) {
    // Two library errors become a warning, and the visualisation can go on without the pages that
    // need the library. Any other error is passed on.
    if (error.code() != UI_VERIFY_kLibraryMissing && error.code() != UI_VERIFY_kLibraryRefused) throw error;
    const std::string unavailable = CP_ask_visualize_show_static()
                                        ? platform::translate("Dynamic and Static will not be available.")
                                        : platform::translate("Dynamic will not be available.");
    std::vector<std::string> lines;
    lines_of(platform::translate_fill("Failed to load the mKelp library.\nReason: '%s'\n%s",
                                  {ERROR_decode(error.code()), unavailable}),
             lines);
    mtWarningDialog(platform::translate("Tool Path Visualization"), lines);
    return false;
  });
}
