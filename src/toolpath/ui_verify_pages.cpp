// The pages of Tool Path Visualization: switching between them, the
// sensitivity rules of their items, the page buttons, Suppress Animation
// and following the navigator's selection.
#include <string>

#include "host/cam/feeds.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/visualize.hpp"
#include "host/geom/display.hpp"
#include "host/geom/update.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont.hpp"
#include "platform/translate.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"
#include "toolpath/ui_verify_static.hpp"

namespace {

// Switches the dialog between replay, 3D, 2D and static pages, and keeps the sensitivity of
// buttons and menus in step with the run. A page change goes through UI_VERIFY__set_page, which
// runs the old page's leave handler and then the new page's enter function from the table below.
// Button presses and the suppress toggle change the shared UI_VERIFY_s record and then mostly call
// UI_VERIFY__update_sensitivity, which recomputes the items from that record. A new navigator
// selection replaces the object list and reloads its first operation when needed. Two process-wide
// work procedure ids tell these handlers what runs in the background.
struct PageRow {
  const char* help;
  void (*enter)(UI_VERIFY_s*);
};
// Indexed directly by page number in UI_VERIFY__set_page, so the row order must match the values
// of the page constants.
constexpr PageRow kPages[] = {
    {"UI_CAM_VIS_REPLAY", UI_VERIFY__enter_replay},
    {"UI_CAM_VIS_3D_DYNAMIC", UI_VERIFY__enter_3d},
    {"UI_CAM_VIS_DYNAMIC", UI_VERIFY__enter_2d},
    {"UI_CAM_VIS_STATIC", UI_VERIFY__enter_static},
};

// The leave handler of a page. The material-removal pages release what
// their removal made.
void leave(UI_VERIFY_s* v, int page) {
  // Displays are released here only when an operation is current; the other three pages have leave
  // functions of their own.
  if (page == UI_VERIFY_REPLAY && v->current_oper) UI_VERIFY__release_displays(v);
  if (page == UI_VERIFY_3D) UI_VERIFY__leave_3d(v);
  if (page == UI_VERIFY_2D) UI_VERIFY__leave_2d(v);
  if (page == UI_VERIFY_STATIC) UI_VERIFY__leave_static(v);
}

// The material-removal pages are offered once their engines are: all of
// them (the 2D engine's animation and its static share).
bool removal_pages_ready(const UI_VERIFY_s*) { return true; }
bool engine_2d_ready() { return true; }
bool page_2d_ready() { return true; }

// Indexed by facet kind: 0 in-process part, 1 gouges, 2 excess material. The same numbering is
// used for the facet arrays in rules_3d and rules_static.
const char* const kNothingFaceted[] = {"No In Process Part found", "No gouges found", "No excess material found"};

// Needs a current operation. Its callers are reached from UI_VERIFY__update_sensitivity, which
// returns early when there is none.
bool turning(const UI_VERIFY_s* v) { return UI_VERIFY__is_turning_kind(OPR_ask_type(v->current_oper)); }

// Sets one choice inside an item, where UI_VERIFY__sensitive handles the item as a whole. A
// negative index is skipped, so rules may name an item that has no place in the dialog.
void option(UI_VERIFY_s* v, int id, int choice, bool sensitive) {
  const int index = UI_VERIFY__index(v, id);
  if (index >= 0) MT_set_option_sensitivity(v->dialog, index, choice, sensitive);
}

// The motion count can be edited only for motion displays 2 and 3, and the pause only for 1, so at
// most one of the two is open at a time.
void replay_rules(UI_VERIFY_s* v) {
  const bool lathe = turning(v);
  option(v, UI_VERIFY_ITEM_TOOL, 2, !lathe);
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_CHECK_OPTIONS, !lathe);
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_SHOW_2D, v->ipw_overlay != nullptr);
  option(v, UI_VERIFY_ITEM_DISPLAY, 0, true);
  option(v, UI_VERIFY_ITEM_DISPLAY, 1, v->level_count > 0);
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_MOTIONS, v->motion_display == 2 || v->motion_display == 3);
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_PAUSE, v->motion_display == 1);
}

// A ring that was not created yet counts as no collisions.
bool collisions_found(const UI_VERIFY_s* v) { return v->collisions && v->collisions->count > 0; }

// The Options / List row of the collision check (3D and 2D pages): Options
// only while removal has not started (the check's options are fixed for the
// run), List once collisions were found, so that what a run recorded can
// be listed after it.
void collision_row(UI_VERIFY_s* v, int id, bool removal_running) {
  // With the check on and removal running, no collisions greys the whole row; three collisions
  // open the row with choice 0 off and choice 1 on. With the check off, `found` is false even if
  // the ring still holds entries.
  const bool check = v->check_collision != 0;
  const bool found = check && collisions_found(v);
  UI_VERIFY__sensitive(v, id, check && (!removal_running || found));
  option(v, id, 0, check && !removal_running);
  option(v, id, 1, found);
}

// A non-null model_3d stands for "removal has begun": it opens the facet items and closes the
// resolution and the collision options, which apply to the whole run.
void rules_3d(UI_VERIFY_s* v) {
  const bool lathe = turning(v);
  const bool solid = OPR_ask_part_is_solid_body(v->current_oper);
  option(v, UI_VERIFY_ITEM_TOOL_3D, 2, !lathe);
  option(v, UI_VERIFY_ITEM_FACETS_3D, 1, !lathe && solid);
  option(v, UI_VERIFY_ITEM_FACETS_3D, 2, !lathe && solid);
  option(v, UI_VERIFY_ITEM_IPW, 1, !lathe);
  option(v, UI_VERIFY_ITEM_DISPLAY_3D, 2, v->level_count > 0);
  const bool model = v->model_3d != nullptr;
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_FACETS_3D, model);
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_FACET_ROW_3D, model);
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_THICKNESS_3D, true);
  const UI_VERIFY_facets_s* kinds[] = {&v->ipw_facets, &v->gouge_facets, &v->excess_facets};
  // An out-of-range kind falls back to 0 before it indexes the array, so a facet_kind_3d of 5
  // reads the IPW facets.
  const int kind = v->facet_kind_3d >= 0 && v->facet_kind_3d < 3 ? v->facet_kind_3d : 0;
  option(v, UI_VERIFY_ITEM_FACET_ROW_3D, 1, kinds[kind]->count > 0);
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_HOLDER_3D, v->check_collision != 0);
  collision_row(v, UI_VERIFY_ITEM_COLLISION_ROW_3D, model);
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_RESOLUTION, !model && !lathe);
  option(v, UI_VERIFY_ITEM_DISPLAY_3D, 5, collisions_found(v));
  // Hides choice 3 of the resolution rather than greying it. Nothing here shows it again.
  if (!UI_VERIFY__extra_fine_offered(v))
    MT_change_vis_within_item(v->dialog, UI_VERIFY__index(v, UI_VERIFY_ITEM_RESOLUTION), 3, false);
}

void rules_2d(UI_VERIFY_s* v) {
  const bool solid = OPR_ask_part_is_solid_body(v->current_oper);
  const bool generate = v->generate_ipw_2d != 0;
  // Once removal has started, the facet and thickness items depend on generate_ipw_2d, because
  // they work on the IPW that this setting asks for. The save-component toggle is not touched in
  // this branch and keeps its last state.
  if (v->removal_started) {
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_WINDOW_ROW, true);
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_FACETS_2D, generate);
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_FACET_ROW_2D, generate);
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_THICKNESS_2D, generate);
    if (generate) {
      option(v, UI_VERIFY_ITEM_FACETS_2D, 1, solid);
      option(v, UI_VERIFY_ITEM_FACETS_2D, 2, solid);
      option(v, UI_VERIFY_ITEM_FACET_ROW_2D, 0, true);
      const int kind = v->facet_kind_2d >= 0 && v->facet_kind_2d < 3 ? v->facet_kind_2d : 0;
      // Choice 1 deletes the body of the chosen kind, so it opens only when that kind has an entry
      // in facets_2d.
      option(v, UI_VERIFY_ITEM_FACET_ROW_2D, 1, v->facets_2d[kind] != 0);
    }
  } else {
    for (int id : {UI_VERIFY_ITEM_WINDOW_ROW, UI_VERIFY_ITEM_FACETS_2D, UI_VERIFY_ITEM_FACET_ROW_2D,
                   UI_VERIFY_ITEM_THICKNESS_2D})
      UI_VERIFY__sensitive(v, id, false);
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_SAVE_COMPONENT, generate);
  }
  const bool check = v->check_collision != 0;
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_HOLDER_2D, check && !v->removal_started);
  collision_row(v, UI_VERIFY_ITEM_COLLISION_ROW_2D, v->removal_started != 0);
}

// Works in two states, before and after an IPW was created. Without static state nothing is
// changed, not even the player buttons.
void rules_static(UI_VERIFY_s* v) {
  UI_VERIFY_static_s* s = v->static_state;
  if (!s) return;
  const int facets = UI_VERIFY__index(v, UI_VERIFY_ITEM_STATIC_FACETS);
  if (!s->ipw_created) {
    // The stored kind and the menu are reset together; otherwise the menu could show gouges or
    // excess while both choices are closed.
    s->facet_kind = 0;
    mtSetItemInt(v->dialog, facets, 0);
    option(v, UI_VERIFY_ITEM_STATIC_FACETS, 1, false);
    option(v, UI_VERIFY_ITEM_STATIC_FACETS, 2, false);
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_GOUGE_AREAS, false);
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_EXCESS, false);
    option(v, UI_VERIFY_ITEM_STATIC_ROW, 1, false);
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_STATIC_THICKNESS, false);
  } else {
    const bool part = OPR_ask_part_is_solid_body(v->current_oper);
    option(v, UI_VERIFY_ITEM_STATIC_FACETS, 1, part);
    option(v, UI_VERIFY_ITEM_STATIC_FACETS, 2, part);
    // A non-zero tag means that the body exists. With kind 1 and a gouge body, delete and the
    // gouge areas are open, while thickness stays closed because it needs kind 0.
    const bool exists[3] = {s->ipw_tag != 0, s->gouge_tag != 0, s->excess_tag != 0};
    const int kind = s->facet_kind >= 0 && s->facet_kind < 3 ? s->facet_kind : 0;
    option(v, UI_VERIFY_ITEM_STATIC_ROW, 1, exists[kind]);
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_STATIC_THICKNESS, exists[kind] && kind == 0);
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_GOUGE_AREAS, kind == 1);
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_EXCESS, kind == 2);
  }
  // This page has no playback. The loop must run after the player step of
  // UI_VERIFY__update_sensitivity, which may just have enabled the same buttons.
  for (int k = UI_VERIFY_VCR_SPEED; k <= UI_VERIFY_VCR_STEP; ++k)
    mtChangeItemSensitivity(v->dialog, v->vcr_base + k, false);
}

// The tool display cannot show a solid tool whose solid part is missing:
// it falls back to its first choice, with a warning naming the tool.
void check_solid_tool(UI_VERIFY_s* v, int item) {  // item: the page's Tool Display
  // Only display modes 3 and 4 depend on the solid part; in other modes the tool is not even
  // looked up.
  if (v->tool_display_mode != 3 && v->tool_display_mode != 4) return;
  ZQS::PARAM* tool = OPR_ask_tool(v->current_oper);
  if (!tool || CUTTER_ask_solid_part_available(tool)) return;
  mtWarningDialog(platform::translate("Load Solid Tool"),
                  {platform::translate_fill("Failed to load or create a solid part\nfor tool \"%s\".", {tool->name()})});
  UI_VERIFY__show_tool_display(v, 0);
  (void)item;
}

// Loads the first operation of the objects in place of the current one;
// false when it cannot be loaded.
bool load_first(UI_VERIFY_s* v) {
  // The old operation is unloaded while it is still current, and its path is deleted and cleared
  // before another operation takes its place, so that no later step can use the deleted path.
  if (v->current_oper) {
    UI_VERIFY__unload_operation(v);
    UI_VERIFY__release_displays(v);
    OPR_delete_path_and_link(v->path);
    v->path = nullptr;
  }
  UI_VERIFY__make_current(v, v->objects ? v->objects->first : nullptr);
  // On failure the former operation is already gone. The caller must cope with that: the navigator
  // handler greys the pages, and UI_VERIFY__enter_3d tests operation and path again.
  if (!v->current_oper || UI_VERIFY__load_operation(v) != 1) return false;
  UI_VERIFY__fill_convert_data(v);
  // Entering replay again puts the current event and the tool at the start of the newly loaded
  // path.
  if (v->page == UI_VERIFY_REPLAY) UI_VERIFY__enter_replay(v);
  return true;
}

// Coarse switch for the page buttons, used when the selection changes. Replay follows the argument
// alone; the removal pages also need removal_available, and 2D needs its display and no special
// operation combined with mixed turning.
void pages_sensitive(UI_VERIFY_s* v, bool sensitive) {
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_REPLAY, sensitive);
  const bool removal = sensitive && removal_pages_ready(v) && v->removal_available;
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_2D, removal && page_2d_ready() && v->dynamic_2d_available &&
                                                 !(v->has_special_oper && v->mixed_turning));
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_3D, removal);
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_STATIC, removal && engine_2d_ready());
}

}  // namespace

// One id for the whole process, returned by reference so that callers can set or clear it in
// place. Zero means that no animation is running.
int& UI_VERIFY__animation_workproc() {
  static int id = 0;
  return id;
}

// Works like the animation id, for the background refining of the 3D models. Whoever removes the
// work procedure must also set this to zero.
int& UI_VERIFY__refine_workproc() {
  static int id = 0;
  return id;
}

void UI_VERIFY__set_page(UI_VERIFY_s* v, int page) {
  // A number outside 0 to 3 becomes replay, so 7 opens replay. This must come first, as the value
  // indexes kPages below.
  if (page < 0 || page > 3) page = UI_VERIFY_REPLAY;
  v->page = page;
  HELP_pop_context();
  // A negative previous_page means that no page was entered yet, so there is nothing to leave. The
  // new page is already in v->page when the leave handler runs.
  if (v->previous_page >= 0) leave(v, v->previous_page);
  // Recorded before the enter function is called, so a page change made from inside it would leave
  // the right page.
  v->previous_page = page;
  HELP_push_context(kPages[page].help);
  kPages[page].enter(v);
}

void UI_VERIFY__enter_replay(UI_VERIFY_s* v) {
  UI_VERIFY__setup_selection(v, true);
  if (v->current_oper && v->path) {
    check_solid_tool(v, UI_VERIFY_ITEM_TOOL);
    // Rewinds to the start of the path before the tool is prepared and placed, since placing
    // follows the current event.
    v->current_event = v->first_event;
    UI_VERIFY__prepare_tool(v, true);
    UI_VERIFY__show_listing_page(v, 1);
    UI_VERIFY__place_tool(v);
    if (v->dialog) UI_VERIFY__set_player_sensitivity(v, true, false);
  }
  UI_VERIFY__prompt("Select tool path event to position tool or use Play to start replay");
}

void UI_VERIFY__enter_3d(UI_VERIFY_s* v) {
  // Material removal always starts from the first operation.
  if (v->current_node != (v->objects ? v->objects->first : nullptr)) load_first(v);
  if (v->current_oper && v->path) {
    if (TOPR_is_turning(v->current_oper) && !TOPR_is_open_for_display(v->current_oper))
      UI_VERIFY__open_turning(v->current_oper);
    check_solid_tool(v, UI_VERIFY_ITEM_TOOL_3D);
    v->current_event = v->first_event;
    UI_VERIFY__prepare_tool(v, false);
    UI_VERIFY__show_listing_page(v, 1);
    // The page starts without a model. rules_3d reads model_3d, so the resolution and the
    // collision options stay open until a model is set.
    v->model_count = 0;
    v->model_3d = nullptr;
    if (v->dialog) UI_VERIFY__set_player_sensitivity(v, true, false);
    v->removal_started = 0;
    v->facet_kind_3d = 0;
  }
  // A fresh ring on each entry, so collisions of an earlier run neither open the list choice nor
  // appear in it. It is made even when no operation is loaded.
  v->collisions = RING_create_in_pool_private(v->pool, __FILE__, __LINE__);
  UI_VERIFY__prompt("Choose Step or Play to start dynamic material removal");
}

void UI_VERIFY__enter_static(UI_VERIFY_s* v) {
  if (v->dialog) UI_VERIFY__set_player_sensitivity(v, false, false);
  UI_VERIFY__update_sensitivity(v);
  // The list of the last static run is dropped on entry, and the pointer is cleared so that it
  // cannot be deleted a second time.
  MF_delete_mf_list(static_cast<RING_header_s*>(v->mf_static));
  v->mf_static = nullptr;
  UI_VERIFY__prompt("Choose Create to start static material removal");
}

// Can be called at any time: without dialog, operation or path it does nothing. The order of the
// steps matters, because later ones override earlier ones.
void UI_VERIFY__update_sensitivity(UI_VERIFY_s* v) {
  if (!v || !v->dialog || !v->current_oper || !v->path) return;
  // 1. Pages.
  if (removal_pages_ready(v) && v->removal_available) {
    bool change = false;
    // Wire EDM operations have no 3D page. If that page is open when such an operation becomes
    // current, the dialog moves to replay.
    const bool wedm = OPR_is_wire_edm(v->current_oper);
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_3D, !wedm);
    if (wedm && v->page == UI_VERIFY_3D) change = true;
    const bool allowed = UI_VERIFY__allow_2d(v);
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_2D, allowed && page_2d_ready());
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_STATIC, allowed && engine_2d_ready());
    if (!allowed && (v->page == UI_VERIFY_2D || v->page == UI_VERIFY_STATIC)) change = true;
    // Done after all page buttons are set. The steps below read v->page again and so apply the
    // rules of replay, not of the page just left.
    if (change) UI_VERIFY__set_page(v, UI_VERIFY_REPLAY);
  } else {
    for (int id : {UI_VERIFY_ITEM_3D, UI_VERIFY_ITEM_2D, UI_VERIFY_ITEM_STATIC}) UI_VERIFY__sensitive(v, id, false);
    UI_VERIFY__force_point_tool(v);
  }
  // 2. The player.
  const bool suppressed = (v->page == UI_VERIFY_2D && v->suppress_2d) || (v->page == UI_VERIFY_3D && v->suppress_3d);
  // While an animation runs, the buttons from rewind to step are greyed but the speed stays
  // adjustable. Suppression greys both, and counts only on the page it was set for.
  const bool busy = suppressed || UI_VERIFY__running();
  mtChangeItemSensitivity(v->dialog, v->vcr_base + UI_VERIFY_VCR_SPEED, !suppressed);
  for (int k = UI_VERIFY_VCR_REWIND; k <= UI_VERIFY_VCR_STEP; ++k)
    mtChangeItemSensitivity(v->dialog, v->vcr_base + k, !busy);
  // 3. The active page's items.
  switch (v->page) {
    case UI_VERIFY_REPLAY: replay_rules(v); break;
    case UI_VERIFY_3D: rules_3d(v); break;
    case UI_VERIFY_2D: rules_2d(v); break;
    case UI_VERIFY_STATIC: rules_static(v); break;
    default: break;
  }
  // 4. The 2D page needs its display.
  if (!v->dynamic_2d_available) UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_2D, false);
}

int UI_VERIFY__item_activated(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* v = static_cast<UI_VERIFY_s*>(client);
  // Brings the values shown in the dialog into the record first, as the branches below read fields
  // such as the facet kind.
  MT_update_property_page_data(cb->dialog);
  // Refining is stopped before any button acts, so it does not work on models that the handler is
  // about to change or delete.
  if (int& refine = UI_VERIFY__refine_workproc(); refine) {
    EVT_remove_workproc(refine);
    refine = 0;
  }
  const int id = cb->index;
  const int button = call->int_value;
  // Player buttons have consecutive ids after vcr_base, so the difference gives the button number.
  // They return here, without the refresh at the end of other branches.
  if (id >= v->vcr_base + UI_VERIFY_VCR_REWIND && id <= v->vcr_base + UI_VERIFY_VCR_STOP) {
    UI_VERIFY__player_button(v, id - v->vcr_base);
    return 0;
  }
  auto is = [v, id](int item) { return UI_VERIFY__index(v, item) == id; };
  // The 3D and 2D rows share one layout: button 0 creates facets, 1 deletes them, and 2 analyzes,
  // on the 3D page only. Creating also needs removal_available.
  if (is(UI_VERIFY_ITEM_FACET_ROW_3D) || is(UI_VERIFY_ITEM_FACET_ROW_2D)) {
    const bool in_2d = is(UI_VERIFY_ITEM_FACET_ROW_2D);
    const int kind = in_2d ? v->facet_kind_2d : v->facet_kind_3d;
    const int k = kind >= 0 && kind < 3 ? kind : 0;
    if (button == 0 && v->removal_available && in_2d) {
      UI_VERIFY__create_2d_facets(v, k);
    } else if (button == 0 && v->removal_available) {
      if (!UI_VERIFY__facet_models(v, k)) mtStatusAreaImmediate(platform::translate(kNothingFaceted[k]));
    } else if (button == 1 && in_2d) {
      UI_VERIFY__delete_2d_body(v, k);
    } else if (button == 1) {
      UI_VERIFY__delete_facets(v, k);
      // Carries out the deletion of the facet bodies; the 2D branch makes no such call here.
      UPDATE_do_update();
    } else if (button == 2 && !in_2d) {
      UI_VERIFY__analyze(v);
    }
    // Creating or deleting changes whether the delete choice applies, so the rules are run again.
    UI_VERIFY__update_sensitivity(v);
  } else if (is(UI_VERIFY_ITEM_THICKNESS_3D)) {
    UI_VERIFY__show_thickness_3d(v);
  } else if (is(UI_VERIFY_ITEM_THICKNESS_2D)) {
    UI_VERIFY__show_thickness_2d(v);
  } else if (is(UI_VERIFY_ITEM_STATIC_THICKNESS)) {
    UI_VERIFY__show_thickness_static(v);
  } else if (is(UI_VERIFY_ITEM_RESET_3D)) {
    UI_VERIFY__reset_3d(v);
  } else if (is(UI_VERIFY_ITEM_RESET_2D)) {
    UI_VERIFY__reset_2d(v);
    UI_VERIFY__update_sensitivity(v);
  } else if (is(UI_VERIFY_ITEM_DISPLAY_OPTIONS)) {
    UI_VERIFY__options_3d_cb(v);
  } else if (is(UI_VERIFY_ITEM_WINDOW_ROW)) {
    // Button 0 passes 1 and any other button passes 2.
    UI_VERIFY__show_window_2d(v, button == 0 ? 1 : 2);
  } else if (is(UI_VERIFY_ITEM_STATIC_ROW)) {
    UI_VERIFY_static_s* s = v->static_state;
    const int k = s && s->facet_kind >= 0 && s->facet_kind < 3 ? s->facet_kind : 0;
    if (s && button == 0)
      UI_VERIFY__static_create(v, k);
    else if (s && button == 1)
      UI_VERIFY__static_delete(v, k);
    UI_VERIFY__update_sensitivity(v);
  }
  return 0;
}

// Turning suppression on resets the page's removal, so the next run starts afresh. Turning it off
// only changes the prompt and the player buttons.
int UI_VERIFY__suppress_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* v = static_cast<UI_VERIFY_s*>(client);
  (v->page == UI_VERIFY_2D ? v->suppress_2d : v->suppress_3d) = call->int_value;
  if (call->int_value) {
    if (v->page == UI_VERIFY_3D) UI_VERIFY__reset_3d(v);
    if (v->page == UI_VERIFY_2D) UI_VERIFY__reset_2d(v);
    v->removal_started = 0;
    UI_VERIFY__prompt("Choose Forward to Next Operation to start dynamic material removal");
  } else {
    UI_VERIFY__prompt("Choose Step or Play to start dynamic material removal");
  }
  UI_VERIFY__update_sensitivity(v);
  return 0;
}

int UI_VERIFY__navigator_selection(UI_ONT_s* navigator) {
  auto* v = navigator ? static_cast<UI_VERIFY_s*>(navigator->client_data) : nullptr;
  if (!v) return 0;
  // Set before the early return, so a change made during playback is still on record.
  v->navigator_changed = 1;
  // During an animation the object list and the current operation stay as they are, since playback
  // is using them.
  if (UI_VERIFY__animation_workproc() != 0) return UI_ONT_ERR_NO_ITEM;
  // The 2D page starts again (its engine, window and menubar states go).
  if (v->page == UI_VERIFY_2D && v->dialog) UI_VERIFY__reset_2d(v);
  if (v->page == UI_VERIFY_2D || v->page == UI_VERIFY_3D) v->removal_started = 0;
  const bool had_objects = v->objects && v->objects->count > 0;
  // Read now because the old list is deleted below; it is needed later to decide whether the
  // loaded path can stay.
  ZQS::PARAM* previous_first = had_objects ? static_cast<ZQS::PARAM*>(v->objects->first->app_data) : nullptr;
  RING_header_s* previous = v->objects;
  v->objects = UI_VERIFY__collect_navigator(v);
  RING_node_s* current_node = v->current_node;
  ZQS::PARAM* current = v->current_oper;
  UI_VERIFY__program_order(v);  // clears the current node, which lived in the old list
  // The operation is put back so that load_first and the empty case still find it and can unload
  // it. The node belongs to the old list, so every branch below has to replace it.
  v->current_node = current_node;
  v->current_oper = current;
  RING_delete(previous);
  const bool kept = v->objects->count > 0;
  if (!v->dialog) {
    // Not shown: only the list changes (nothing is loaded outside the dialog).
    v->current_node = kept ? v->objects->first : nullptr;
    v->current_oper = kept ? static_cast<ZQS::PARAM*>(v->objects->first->app_data) : nullptr;
  } else if (kept) {
    pages_sensitive(v, true);
    UI_VERIFY__set_player_sensitivity(v, true, v->page != UI_VERIFY_2D);
    // Mixed turning closes the 2D page and also clears the three checks between operations, tool
    // changes and axis changes.
    if (v->has_special_oper && v->mixed_turning) {
      UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_2D, false);
      v->check_between_opers = v->check_tool_change = v->check_axis_change = 0;
    }
    ZQS::PARAM* first = static_cast<ZQS::PARAM*>(v->objects->first->app_data);
    // The loaded path is kept when the same operation is first before and after: A, B becoming A,
    // C keeps A, while B, A loads B. Only the node has to move to the new list.
    if (had_objects && current && current == previous_first && current == first && v->path && OPR_ask_tool(current)) {
      v->current_node = v->objects->first;
    } else if (!load_first(v)) {
      // The first operation could not be loaded. The pages are greyed, but the node still points
      // into the new list and not into the deleted one.
      UI_VERIFY__unload_operation(v);
      pages_sensitive(v, false);
      v->current_node = v->objects->first;
    }
  } else {
    // Nothing is selected any more: the operation is unloaded while still current, the pages,
    // player and listing are emptied or greyed, and only then is the current operation cleared.
    if (v->current_oper) {
      UI_VERIFY__unload_operation(v);
      UI_VERIFY__release_displays(v);
      OPR_delete_path_and_link(v->path);
    }
    pages_sensitive(v, false);
    UI_VERIFY__set_player_sensitivity(v, false, false);
    mtDeleteAllListItems(v->dialog, UI_VERIFY__index(v, UI_VERIFY_ITEM_LISTING));
    UI_VERIFY__make_current(v, nullptr);
  }
  return 0;
}
