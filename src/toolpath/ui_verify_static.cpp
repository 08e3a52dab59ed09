// The 2D engine's share of Tool Path Visualization: the Static page (the
// workpiece of all operations, its bodies, leaving the page) and the
// engine's set-up that the 2D Dynamic page and the workpiece completion use.
#include "toolpath/ui_verify_static.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "host/cam/cutter.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/geom/display.hpp"
#include "host/geom/update.hpp"
#include "host/legacy/work_files.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "platform/translate.hpp"
#include "toolpath/ui_verify_blank.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"

namespace {

// A null tool and an attribute the tool does not define both give 0.0, so callers can ask for a
// value without first checking the tool's type. A result of 0.0 does not tell a missing value from
// a stored zero.
double static_attribute(const ZQS::PARAM* tool, int attribute) {
  return tool && tool->defines(attribute) ? tool->ask_real(attribute) : 0.0;
}

// The tool axis at the path's first event, or at the motion after it when
// that event is not a motion; false when there is none.
bool static_first_axis(ZQS::PATH_entity* path, double axis[3]) {
  PATH_event_s* event = path ? PATH_ENTITY_ask_first_event(path) : nullptr;
  if (event && !PATH_ENTITY_is_motion(path, event)) event = PATH_ENTITY_ask_motion_k_away(path, event, 1);
  if (!event) return false;
  event->axis.to(axis);
  return true;
}

// This logs the body for deletion and clears the tag; the callers follow it with UPDATE_do_update,
// which carries the deletion out. A null tag is left alone, so calling it twice on one tag does no
// harm.
void static_delete_body(tag_t* tag) {
  if (*tag == NULL_TAG) return;
  UPDATE_log_entity_to_delete(*tag);
  *tag = NULL_TAG;
}

// Indexed by kind (0 workpiece, 1 gouges, 2 excess), so the order of the texts must follow the
// kind numbers.
const char* const kStaticNothingFound[] = {"No In Process Part found", "No gouges found", "No excess material found"};

}  // namespace

// The additions are separate bits on top of 17 (16 + 1), so no sum can be reached in two ways.
// With a generated IPW, blank type 1 and the animation suppressed the result is 17 + 2 + 4 + 8 =
// 31.
int UI_VERIFY__engine_2d_flags(const UI_VERIFY_s* v, int blank_type) {
  int flags = 17;
  if (v->generate_ipw_2d != 0) flags += 2;
  if (blank_type == 1) flags += 4;
  if (v->suppress_2d) flags += 8;
  return flags;
}

// Steps back until a step leaves the operation as it was and the listing line read before that
// step was 0 or less. The bound of the object count plus 2 ends the loop even if that state is not
// reached: with 3 objects at most 5 steps are made.
void UI_VERIFY__rewind_to_first(UI_VERIFY_s* v) {
  const int most = (v->objects ? v->objects->count : 0) + 2;
  for (int step = 0; step < most; ++step) {
    ZQS::PARAM* before = v->current_oper;
    const int line = v->listing_line;
    UI_VERIFY__goto_operation(v, -1, true, true);
    if (v->current_oper == before && line <= 0) break;
  }
}

// Colours, resolution, flags and blank data are prepared first, because the filter added last
// takes the prepared values. Without preferences the engine keeps its colours and the resolution
// stays 0.
bool UI_VERIFY__setup_2d_engine(UI_VERIFY_s* v, ZQS::PARAM* operation, int blank_type) {
  if (!v || !operation) return false;
  // 1. The engine's colours.
  if (const UI_VERIFY_prefs_s* p = v->prefs) {
    // The position in this array is the engine's colour number less one: the blank is colour 1,
    // the part 2, the background 11. Moving an entry recolours something else.
    const int colours[11] = {p->blank_colour,    p->part_colour,     p->gouge_colour,    p->excess_colour,
                             p->rapid_colour,    p->tool_colours[0], p->tool_colours[1], p->tool_colours[2],
                             p->tool_colours[3], p->tool_colours[4], p->background_colour};
    for (int k = 0; k < 11; ++k) {
      char code[7];
      // A colour for which no hex code is found is skipped, and the engine is not told about it.
      if (COLOR_ask_hex_color_code(colours[k], code)) NCHSC_hscd_setColor(k + 1, code);
    }
  }
  // 2. The resolution of the generated IPW (the fast one when none is generated).
  int resolution = 0;
  // Only 3 and 2 choose the fine and normal resolutions; every other value, 0 included, takes the
  // fast one.
  if (const UI_VERIFY_prefs_s* p = v->prefs)
    resolution = v->generate_ipw_2d == 3   ? p->ipw_res_fine
                 : v->generate_ipw_2d == 2 ? p->ipw_res_normal
                                           : p->ipw_res_fast;
  // 3.-5. Flags, blank data and the filter.
  const int flags = UI_VERIFY__engine_2d_flags(v, blank_type);
  MF_blank_definition_data_t data;
  UI_VERIFY__blank_data(v, operation, blank_type, &data);
  // The holder counts only while the animation is not suppressed. The static workpiece passes
  // check_holder without that second condition.
  const bool holder = v->check_holder == 1 && !v->suppress_2d;
  if (!MF_add_hsc_verify_with_blank_data(static_cast<RING_header_s*>(v->mf_2d), operation, v->pool, true, flags,
                                         resolution, &data, v->intol_min, v->outtol_min, holder, &v->tool_offset))
    return false;
  // 6. A new workpiece starts a new 2D box.
  for (double& value : v->box_2d) value = 0.0;
  return true;
}

void UI_VERIFY__set_static_tool(ZQS::PARAM* tool, bool completing) {
  if (!tool) return;
  const int type = CUTTER_ask_type(tool);
  const double lower = static_attribute(tool, completing && type == CUTTER_TYPE_T_CUTTER ? 1013 : 1005);
  // For a drill with 1016 at 2*pi/3 (120 degrees) the angle is pi/2 - pi/3 = pi/6, or 30 degrees.
  // Types other than mill and drill keep 0.
  double angle = 0.0;
  if (type == CUTTER_TYPE_MILL)
    angle = static_attribute(tool, 1004);
  else if (type == CUTTER_TYPE_DRILL)
    angle = std::numbers::pi / 2.0 - static_attribute(tool, 1016) / 2.0;
  NCHSC_set_static_tool(static_attribute(tool, 1000), static_attribute(tool, 1001), lower,
                        static_attribute(tool, 1003), angle);
}

// Rewinds to the first operation, sets up a fresh motion list and workpiece, sends the paths
// through the list and facets the result. The steps depend on this order, since the blank data and
// the first tool are taken from the current operation.
bool UI_VERIFY__create_static(UI_VERIFY_s* v) {
  if (!v || !v->current_oper || !v->static_state) return false;
  // 1. From the first operation.
  UI_VERIFY__rewind_to_first(v);
  // 2. A new motion list (the one of an earlier Create goes).
  MF_delete_mf_list(static_cast<RING_header_s*>(v->mf_static));
  // The list is stored in the state before anything below can fail, so after an early return the
  // next Create or leaving the page still deletes it.
  RING_header_s* list = MF_create_mf_list();
  v->mf_static = list;
  MF_add_debug(list);
  // 3. The workpiece: from the earlier operations, or made here from the blank.
  int type = 0;
  bool reused = false;
  if (!UI_VERIFY__ask_ipw_source(v, &type, &reused)) return false;
  bool made_here = false;
  // A workpiece taken over from earlier operations gets no blank filter here. made_here then stays
  // false, and the loop sets the tool for the first operation too.
  if (!reused) {
    MF_blank_definition_data_t data;
    UI_VERIFY__blank_data(v, v->current_oper, type, &data);
    if (!MF_add_hsc_verify_with_blank_data(list, v->current_oper, v->pool, true, 0, v->static_resolution, &data,
                                           v->intol_min, v->outtol_min, v->check_holder == 1, &v->tool_offset))
      return false;
    made_here = true;
  }
  // 4. Every operation's path, in order.
  const int passes = v->objects ? v->objects->count : 0;
  for (int pass = 0; pass < passes; ++pass) {
    ZQS::PARAM* tool = v->current_oper ? OPR_ask_tool(v->current_oper) : nullptr;
    if (!tool) continue;
    // The workpiece made from the blank already holds the first operation's tool.
    if (!(pass == 0 && made_here)) {
      UI_VERIFY__set_static_tool(tool, false);
      double axis[3];
      if (static_first_axis(v->path, axis)) NCHSC_set_static_tool_axis(axis);
    }
    // The path goes out before the step to the next operation, because that step changes
    // current_oper, which this call and the tool lookup read.
    MF_output_path(v->current_oper, list);
    UI_VERIFY__goto_operation(v, 1, true, false);
  }
  // 5. The body.
  return UI_VERIFY__facet_2d_ipw(&v->static_state->ipw_tag, 0);
}

// The created marks are cleared but the body tags are kept, so a later Create still finds an old
// body and deletes it before making a new one.
void UI_VERIFY__leave_static(UI_VERIFY_s* v) {
  if (!v) return;
  if (v->removal_available) NCHSC_close();
  MF_delete_mf_list(static_cast<RING_header_s*>(v->mf_static));
  // Cleared because the list is gone; the next Create passes this pointer to the delete call
  // again.
  v->mf_static = nullptr;
  if (UI_VERIFY_static_s* s = v->static_state) s->ipw_created = s->gouges_created = s->excess_created = 0;
  if (v->dialog) UI_VERIFY__set_player_sensitivity(v, true, false);
  UI_VERIFY__update_sensitivity(v);
}

// The old body goes before the engine is asked for a new one, so on failure the slot holds
// NULL_TAG and not a stale tag.
bool UI_VERIFY__facet_2d_ipw(tag_t* slot, int kind) {
  if (!slot) return false;
  mtStatusAreaImmediate(platform::translate("Creating facets..."));
  if (*slot != NULL_TAG) {
    static_delete_body(slot);
    UPDATE_do_update();
  }
  const tag_t body = NCHSC_getQYFacet(kind);
  if (body == NULL_TAG) {
    // Both outcomes clear the status area, so the progress text does not linger and the caller can
    // write its own message afterwards.
    mtClearStatusArea();
    return false;
  }
  mtStatusAreaImmediate(platform::translate("Displaying facets..."));
  FACET_redraw_model(body);
  *slot = body;
  mtClearStatusArea();
  return true;
}

void UI_VERIFY__delete_2d_facets(UI_VERIFY_s* v, int kind) {
  // The range check protects the index into facets_2d.
  if (!v || kind < 0 || kind > 2) return;
  static_delete_body(&v->facets_2d[kind]);
  UPDATE_do_update();
}

void UI_VERIFY__colour_entities(int colour, int count, const tag_t* tags) {
  if (count <= 0 || !tags) return;
  const int length = 1, fresh = 0;
  int channel = 0, status = 0;
  // The channel number returned here ties the later calls to this one selection, so nothing more
  // is done when the opening fails.
  wf101("SELECT", &length, &fresh, &channel, &status);
  if (status != WF_OK) return;
  wf243(&channel, &status);
  // The tags are copied into signed 32-bit words, the form in which wf222 takes them.
  std::vector<std::int32_t> words(tags, tags + count);
  wf222(&channel, words.data(), &count, &status);
  int total = 0, changed = 0;
  wf225(&channel, &total, &status);
  wf130(&channel, &colour, &changed, &status);
}

// The key is the blank provider and not the operation, so operations with the same provider find
// the same snapshot. The first match wins.
UI_VERIFY_ipw_snapshot_t* UI_VERIFY__find_saved_ipw(UI_VERIFY_s* v, UI_VERIFY_ipw_snapshot_t*** link) {
  if (!v || !v->current_oper) return nullptr;
  ZQS::PARAM* blank = UI_VERIFY__blank_provider(v->current_oper);
  // Walking by the address of each pointer lets a caller unlink the found node with *link =
  // node->next, whether it is the head or a later one.
  auto** at = reinterpret_cast<UI_VERIFY_ipw_snapshot_t**>(&v->saved_2d_ipws);
  for (; *at; at = &(*at)->next)
    if ((*at)->blank == blank) {
      if (link) *link = at;
      return *at;
    }
  return nullptr;
}

void UI_VERIFY__static_create(UI_VERIFY_s* v, int kind) {
  UI_VERIFY_static_s* s = v ? v->static_state : nullptr;
  if (!s || kind < 0 || kind > 2) return;
  if (kind == 0) {
    // The old body is removed before the engine runs, so a Create that fails early leaves no
    // outdated workpiece on display.
    if (s->ipw_tag != NULL_TAG) {
      static_delete_body(&s->ipw_tag);
      UPDATE_do_update();
    }
    s->ipw_created = UI_VERIFY__create_static(v) ? 1 : 0;
    return;
  }
  // Gouges and excess are read from the engine's present workpiece, so they need a successful
  // Create of kind 0 first.
  if (!s->ipw_created) return;
  tag_t* slot = kind == 1 ? &s->gouge_tag : &s->excess_tag;
  if (UI_VERIFY__facet_2d_ipw(slot, kind))
    (kind == 1 ? s->gouges_created : s->excess_created) = 1;
  else
    mtStatusAreaImmediate(platform::translate(kStaticNothingFound[kind]));
}

// Each kind is deleted on its own: removing the workpiece leaves the gouge and excess bodies, but
// new ones cannot be created until the workpiece is made again.
void UI_VERIFY__static_delete(UI_VERIFY_s* v, int kind) {
  UI_VERIFY_static_s* s = v ? v->static_state : nullptr;
  if (!s || kind < 0 || kind > 2) return;
  tag_t* tags[] = {&s->ipw_tag, &s->gouge_tag, &s->excess_tag};
  unsigned char* created[] = {&s->ipw_created, &s->gouges_created, &s->excess_created};
  static_delete_body(tags[kind]);
  *created[kind] = 0;
  UPDATE_do_update();
}

int UI_VERIFY__show_thickness_static(UI_VERIFY_s* v) {
  MKTK_model_s* ipw = v ? NCHSC_ask_static_ipw() : nullptr;
  if (!ipw) return 0;
  tag_t part = NULL_TAG;
  SIM_KIM_find_geometry_of_operation(v->current_oper, 3000, &part);
  // The page's faceted workpiece is out of the display while the plot is up.
  const tag_t body = v->static_state ? v->static_state->ipw_tag : NULL_TAG;
  UI_VERIFY__run_thickness_plot(
      v, ipw, part,
      [body] {
        UI_VERIFY__hide_entity(body);
        DSS_REFRSH_refresh_display();
      },
      [body] { UI_VERIFY__show_entity(body); });
  return 0;
}
