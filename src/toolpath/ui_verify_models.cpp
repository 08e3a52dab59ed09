// The 3D models of Tool Path Visualization: one removal model per blank and
// spindle, made when an operation needs one and kept for the operations
// after it on the same blank; material removed per motion with its depth of
// cut; models moved between operations and spindles; refinement after a
// coarse run; faceted IPW, gouge and excess bodies; the Analyze dialog's
// data; and the blank tests that decide whether a workpiece goes on.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/error.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/geom/update.hpp"
#include "host/legacy/displays.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "toolpath/Cam_FringePlot.hpp"
#include "toolpath/ui_verify_analyze.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"
#include "toolpath/ui_verify_utils.hpp"

namespace {

// UI_VERIFY__create_model drops a milling model when its lower corner is at or above this value
// and its upper corner at or below its negative. Using >= and <= means the exact 1e29 the library
// answers also counts.
constexpr double kEmptyBoxLimit = 1e29;
// Serves as a threshold twice in UI_VERIFY__remove_material: the depth above which a non-cutting
// motion counts as a collision, and how far below zero an arc axis's Z must lie before the turning
// direction flips.
constexpr double kCollisionDepth = 1e-10;

IPWDSP_display* models_display(IpwDspHandle* handle) { return handle ? handle->display() : nullptr; }

// The solid bodies (type 70, subtype 0) among the tags of a geometry list.
std::vector<tag_t> models_bodies_of(const RING_header_s* list) {
  // A null list gives an empty vector, and the order of the list is kept. Entries that are not
  // solid bodies, or whose type cannot be read, are passed over without an error.
  std::vector<tag_t> bodies;
  for (const RING_node_s* node = list ? list->first : nullptr; node; node = node->next) {
    const tag_t tag = CAMGEOM_ask_item_tag(node);
    int type = 0, subtype = 0;
    if (RM_ask_entity_type_and_subtype(tag, &type, &subtype) == 0 && type == ENTITY_SOLID && subtype == SOLID_BODY)
      bodies.push_back(tag);
  }
  return bodies;
}

// The part geometry's solid bodies of an object: its own (or inherited),
// else those of the nearest geometry group above it that has any.
std::vector<tag_t> models_solid_bodies(const ZQS::PARAM* object, int kind) {
  std::vector<tag_t> bodies;
  // The climb goes on while no solid body has been found, so a level whose geometry holds only
  // other entity types does not end it. Bodies of two levels are never mixed.
  for (const ZQS::PARAM* p = object; p && bodies.empty(); p = CAM_ask_parent_in_view(p, CAM_VIEW_GEOMETRY)) {
    if (!p->defines(kind)) continue;
    // Each level reads its list into a pool of its own. Only the tags are copied out, so the
    // result does not depend on the list once the pool goes out of scope.
    platform::PoolGuard pool("UI_VERIFY part bodies");
    RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
    if (list && NCGEOM_read_camgeom_list_wo_app(p, list, kind) > 0) bodies = models_bodies_of(list);
  }
  return bodies;
}

// The first member of an object's geometry of a kind (its own, inherited or
// its geometry group's); 0 when none.
tag_t models_first_member(const ZQS::PARAM* object, int kind) {
  if (!object) return NULL_TAG;
  platform::PoolGuard pool("UI_VERIFY geometry");
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  // A null list, a count of 0 or less and an empty list all end in NULL_TAG, which callers such as
  // UI_VERIFY__has_blank_geometry take as "no geometry".
  if (!list || NCGEOM_read_geometry_of_groups(object, list, kind) <= 0 || !list->first) return NULL_TAG;
  return CAMGEOM_ask_item_tag(list->first);
}


// The model's box measured along the machine coordinate system's axes.
void models_measure(const ZQS::PARAM* operation, int kind, const double origin[3], const double axes[9],
                    double lower[3], double upper[3], bool* any) {
  *any = false;
  platform::PoolGuard pool("UI_VERIFY blank box");
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  // Leaving here has not touched lower and upper, so a caller must test the any flag before it
  // reads them.
  if (!list || NCGEOM_read_geometry_of_groups(operation, list, kind) <= 0) return;
  // The bounds start inverted, so the first corner measured replaces both of them whatever its
  // size.
  for (int k = 0; k < 3; ++k) {
    lower[k] = 1e300;
    upper[k] = -1e300;
  }
  for (const RING_node_s* node = list->first; node; node = node->next) {
    double centre[3], box_axes[9], half[3];
    // A member whose box cannot be calculated is left out. The flag turns true as soon as one
    // other member could be measured.
    if (CAMGEOM_calc_non_aligned_box(node, 0, centre, box_axes, half) != 0) continue;
    // The three bits of the corner number choose the sign along each box axis. Corner 5 is binary
    // 101: plus half[0], minus half[1], plus half[2].
    for (int corner = 0; corner < 8; ++corner) {
      double p[3];
      for (int k = 0; k < 3; ++k) {
        p[k] = centre[k];
        for (int a = 0; a < 3; ++a) p[k] += ((corner >> a) & 1 ? 1.0 : -1.0) * half[a] * box_axes[3 * a + k];
      }
      // Each corner is taken relative to the origin and projected on the three axes, which lie as
      // rows in the array. The projections are true lengths only if the axes are unit vectors.
      for (int a = 0; a < 3; ++a) {
        double along = 0.0;
        for (int k = 0; k < 3; ++k) along += (p[k] - origin[k]) * axes[3 * a + k];
        lower[a] = std::min(lower[a], along);
        upper[a] = std::max(upper[a], along);
      }
    }
    *any = true;
  }
}

}  // namespace

// ---- the model set -------------------------------------------------------------------

UI_VERIFY_model_set_s* UI_VERIFY__models(UI_VERIFY_s* v) {
  // The set is made on first use and hangs on v->models as an untyped pointer, hence the casts in
  // this file. UI_VERIFY__destroy_models frees it.
  if (!v) return nullptr;
  if (!v->models) v->models = new UI_VERIFY_model_set_s;
  return static_cast<UI_VERIFY_model_set_s*>(v->models);
}

// The fields of v point straight into the vectors of the set. Adding a model may move that
// storage, so this must run again after each change to the vectors, or the pointers dangle.
void UI_VERIFY__sync_model_fields(UI_VERIFY_s* v) {
  auto* set = static_cast<UI_VERIFY_model_set_s*>(v->models);
  v->model_count = set ? static_cast<int>(set->handles.size()) : 0;
  v->model_blanks = set && !set->blanks.empty() ? set->blanks.data() : nullptr;
  v->model_spindles = set && !set->spindles.empty() ? set->spindles.data() : nullptr;
}

// Gives nullptr for a missing set, for an index outside 0 to size - 1 and for a handle without a
// display, so loops over the models can simply skip what comes back null.
IPWDSP_display* UI_VERIFY__model_display(UI_VERIFY_s* v, int index) {
  auto* set = static_cast<UI_VERIFY_model_set_s*>(v ? v->models : nullptr);
  if (!set || index < 0 || index >= static_cast<int>(set->handles.size())) return nullptr;
  return models_display(set->handles[static_cast<std::size_t>(index)]);
}

IPWDSP_display* UI_VERIFY__current_display(UI_VERIFY_s* v) {
  return models_display(static_cast<IpwDspHandle*>(v ? v->model_3d : nullptr));
}

void UI_VERIFY__make_model_current(UI_VERIFY_s* v, IpwDspHandle* handle) {
  v->model_3d = handle;
  // v->ipw_transform is a copy of the current model's transform and has to follow each change of
  // model. With a null handle the old copy stays.
  if (IPWDSP_display* display = models_display(handle)) display->ask_transform(v->ipw_transform);
}

int UI_VERIFY__find_model(UI_VERIFY_s* v, ZQS::PARAM* operation) {
  auto* set = static_cast<UI_VERIFY_model_set_s*>(v ? v->models : nullptr);
  if (!set || !operation) return -1;
  ZQS::PARAM* blank = UI_VERIFY__blank_provider(operation);
  const int spindle = OPR_get_spindle(operation);
  // Both the blank provider and the spindle must match, so one blank cut on two spindles has two
  // models. Operations without a provider compare as equal null pointers and can share a model on
  // the same spindle.
  for (std::size_t k = 0; k < set->handles.size(); ++k)
    if (set->blanks[k] == blank && set->spindles[k] == spindle) return static_cast<int>(k);
  return -1;
}

void UI_VERIFY__destroy_models(UI_VERIFY_s* v) {
  auto* set = static_cast<UI_VERIFY_model_set_s*>(v ? v->models : nullptr);
  if (set) {
    // The set holds plain pointers, so deleting it would not release the models; they go first,
    // through the library's own delete function.
    for (IpwDspHandle* handle : set->handles) IpwDspMillTurn::IpwDspMillTurnDelete(handle);
    delete set;
  }
  v->models = nullptr;
  v->model_3d = nullptr;
  // With v->models now null this sets the count to 0 and clears the pointers into the vectors just
  // freed.
  UI_VERIFY__sync_model_fields(v);
}

// ---- creating a model ----------------------------------------------------------------

void UI_VERIFY__resolution(const UI_VERIFY_s* v, int* resolution, int* min_box) {
  *resolution = MKTK_kExtraFine;
  *min_box = MKTK_kExtraFine;
  const UI_VERIFY_prefs_s* p = v->prefs;
  // Levels 0 to 2 read a pair of values from the preferences, or 0 for both when there are none.
  // Any other level keeps the extra fine values set above. The correction below touches the
  // resolution alone, so a minimum box of 0 is passed on as it is.
  switch (v->ipw_resolution) {
    case 0: *resolution = p ? p->ipw_res_fast : 0, *min_box = p ? p->min_box_fast : 0; break;
    case 1: *resolution = p ? p->ipw_res_normal : 0, *min_box = p ? p->min_box_normal : 0; break;
    case 2: *resolution = p ? p->ipw_res_fine : 0, *min_box = p ? p->min_box_fine : 0; break;
    default: break;
  }
  // A preference of 0 or less takes the coarsest grid the library makes.
  if (v->ipw_resolution >= 0 && v->ipw_resolution < 3 && *resolution <= 0) *resolution = 1;
}

// Answers the new model's handle after making it current, or nullptr. On the failures after the
// create call, the handle that was current before is put back, so v->model_3d never keeps pointing
// at a deleted model.
IpwDspHandle* UI_VERIFY__create_model(UI_VERIFY_s* v, ZQS::PARAM* operation, int blank_mode) {
  if (!v || !operation) return nullptr;
  const bool turning = UI_VERIFY__is_turning_kind(OPR_ask_type(operation)) || TOPR_is_turning(operation);
  // 1. A milling operation without blank geometry cannot start from its blank.
  if (blank_mode == 0 && !turning && models_first_member(operation, 3001) == NULL_TAG) {
    mtWarningDialog(platform::translate("No blank"), {platform::translate("Blank required for verification"), ""});
    return nullptr;
  }
  // 2. Resolution and blank data.
  int resolution = 0, min_box = 0;
  UI_VERIFY__resolution(v, &resolution, &min_box);
  // Mode 2 passes just the part offset in the first slot. The other modes copy the stored offsets
  // over the start of the record, and the slots beyond them stay 0.
  double blank_record[12] = {};
  if (blank_mode == 2)
    blank_record[0] = v->blank_def.part_offset;
  else
    std::memcpy(blank_record, v->blank_def.offsets, sizeof v->blank_def.offsets);
  // 3. A turning operation is open while its model is made.
  const bool opened = turning && !TOPR_is_open_for_display(operation);
  // Only an operation opened here is closed again after the create call. One that was already open
  // for display belongs to someone else and must stay open.
  if (opened) UI_VERIFY__open_turning(operation);
  IpwDspHandle* const previous = static_cast<IpwDspHandle*>(v->model_3d);
  IpwDspHandle* handle = UI_VERIFY_create_ipw_display(v, operation, resolution, min_box, blank_mode, blank_record);
  if (opened) UI_VERIFY__close_turning(operation);
  // 4. No model or no display object: none.
  IPWDSP_display* display = models_display(handle);
  if (!display) {
    if (handle) IpwDspMillTurn::IpwDspMillTurnDelete(handle);
    v->model_3d = previous;
    return nullptr;
  }
  // 5. A milling model whose box holds nothing goes silently.
  if (!display->is_turning()) {
    double lower[3], upper[3];
    // The cast to the milling class is valid because is_turning() was just tested; a turning
    // display has no simulation to ask for a box.
    MKTK_AskBox(static_cast<IPWDSP_mill*>(display)->ask_simulation(), lower, upper);
    // The library answers an empty box as +1e29 and -1e29 exactly.
    if (lower[0] >= kEmptyBoxLimit && upper[0] <= -kEmptyBoxLimit) {
      IpwDspMillTurn::IpwDspMillTurnDelete(handle);
      v->model_3d = previous;
      UPDATE_do_update();
      return nullptr;
    }
  }
  // 6. The model joins the set with its blank and spindle.
  UI_VERIFY_model_set_s* set = UI_VERIFY__models(v);
  // handles, blanks and spindles are parallel vectors: one index names the same model in each.
  // They must grow together, and the sync below must come after the last push.
  set->handles.push_back(handle);
  set->blanks.push_back(UI_VERIFY__blank_provider(operation));
  set->spindles.push_back(OPR_get_spindle(operation));
  set->part_bodies.resize(set->handles.size(), NULL_TAG);
  UI_VERIFY__sync_model_fields(v);
  UI_VERIFY__make_model_current(v, handle);
  display->switch_operation(operation);
  // 7. Part bodies.
  if (turning) {
    tag_t geometry = NULL_TAG;
    SIM_KIM_find_geometry_of_operation(operation, 3003, &geometry);
    // A turning model keeps one part geometry tag, stored at its own index.
    // UI_VERIFY__analyze_data_cb reads it back by that index.
    set->part_bodies[set->handles.size() - 1] = geometry;
    set->part_body_count = 1;
  } else {
    const std::vector<tag_t> bodies = models_solid_bodies(operation, 3000);
    // For milling the vector takes the operation's complete body list, which can be longer than
    // the number of models. If it is shorter it is padded, so each model index has an entry: one
    // body with three models gives one tag and two NULL_TAGs.
    set->part_bodies.assign(bodies.begin(), bodies.end());
    if (set->part_bodies.size() < set->handles.size()) set->part_bodies.resize(set->handles.size(), NULL_TAG);
    set->part_body_count = static_cast<int>(bodies.size());
  }
  // 8. A coarse animation draws the workpiece coarsely while it runs.
  if (UI_VERIFY__running() && v->ipw_resolution < 3 && v->animation_accuracy == 1) display->set_coarse(true);
  return handle;
}

// ---- removing material ---------------------------------------------------------------

unsigned char UI_VERIFY__remove_material(const PATH_event_s* event, int, unsigned char, int motion_kind,
                                         const double point[3], const double axis[3], const double centre[3],
                                         const double arc_axis[3], bool redraw, void* data) {
  // Cuts one motion, from the last recorded position to the given point, out of the current model.
  // The answer is 1 for a collision and 0 otherwise; the depth is left in v->cut_depth.
  auto* v = static_cast<UI_VERIFY_s*>(data);
  if (!v) return 0;
  // 1. After a backward step nothing is removed.
  if (v->last_step_backward) {
    // Clearing the flag makes the next forward call skip the cut and merely record its end point.
    // Cutting resumes with the call after that, which then has a valid start. Without this,
    // material would go along a line from a stale position.
    v->model_current = 0;
    v->cut_depth = 0.0;
    return 0;
  }
  IPWDSP_display* display = UI_VERIFY__current_display(v);
  bool collision = false;
  double depth = 0.0;
  if (display && v->model_current) {
    // 2. A turning arc whose axis points down in the workpiece's frame turns the other way.
    int kind = motion_kind;
    // Entries 8 to 10 are the third row of the transform, so z is the axis's Z component in the
    // workpiece's frame. Kinds 2 and 3 are swapped by 5 - kind: 2 becomes 3 and 3 becomes 2.
    if (display->is_turning() && (kind == 2 || kind == 3) && arc_axis) {
      double t[16];
      display->ask_transform(t);
      const double z = t[8] * arc_axis[0] + t[9] * arc_axis[1] + t[10] * arc_axis[2];
      if (z < -kCollisionDepth) kind = 5 - kind;
    }
    // Without an event the motion counts as cutting, so its depth alone cannot report a collision.
    const bool non_cutting = event && PATH_is_non_cutting_motion_type(event->motion_type);
    display->set_end_point(point);
    // An arc that comes without a centre or an axis is cut as a straight line to its end point.
    if (kind == 1 || !centre || !arc_axis)
      display->move_line(v->last_position, v->last_axis, point, axis, non_cutting, false);
    else
      display->move_arc(kind, v->last_position, v->last_axis, point, axis, centre, arc_axis, non_cutting);
    depth = display->ask_cut_depth();
    // The holder touching the material is a collision in any motion; depth is one only when the
    // motion should not cut. Both answers belong to the move just made, so they must be asked
    // after it.
    collision = display->ask_holder_hit() || (non_cutting && depth > kCollisionDepth);
    if (redraw) display->regenerate();
  }
  // 3. The new position is the last one.
  std::memcpy(v->last_position, point, sizeof v->last_position);
  // Position and axis are recorded even when there is no display or the cut was skipped, so the
  // next motion starts where this one ended.
  std::memcpy(v->last_axis, axis, sizeof v->last_axis);
  v->model_current = 1;
  // The deepest cut of the motion (the player clears it before each motion).
  v->cut_depth = std::max(v->cut_depth, display ? depth : 0.0);
  return collision ? 1 : 0;
}

// ---- operations and spindles ---------------------------------------------------------

int UI_VERIFY__model_transform_cb(void* data, double transform[16]) {
  static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  IPWDSP_display* display = UI_VERIFY__current_display(static_cast<UI_VERIFY_s*>(data));
  // A turning model, or none, is reported as the identity. UI_VERIFY__apply_ipw_transform relies
  // on this and brings the turning model's own transform in itself.
  if (!display || display->is_turning())
    std::memcpy(transform, kIdentity, sizeof kIdentity);
  else
    display->ask_transform(transform);
  return 0;
}

void UI_VERIFY__apply_ipw_transform(UI_VERIFY_s* v, ZQS::PARAM* previous, ZQS::PARAM* next) {
  IPWDSP_display* display = UI_VERIFY__current_display(v);
  double change[16];
  if (!display || !OPR_get_IPW_transformation(previous, next, UI_VERIFY__model_transform_cb, v, change)) return;
  double current[16], result[16];
  display->ask_transform(current);
  // For a turning model the callback gave the identity, so the current transform still has to be
  // multiplied in. A milling model's transform was already handed over through the callback, so
  // the answer is taken whole.
  if (display->is_turning()) {
    MTX4_multiply(change, current, result);
  } else {
    std::memcpy(result, change, sizeof result);
  }
  display->set_transform(result);
  // The copy in v must change together with the display's transform; UI_VERIFY__make_model_current
  // keeps the same rule.
  std::memcpy(v->ipw_transform, result, sizeof result);
}

void UI_VERIFY__position_turning_ipw(UI_VERIFY_s* v, ZQS::PARAM*, ZQS::PARAM* next) {
  IPWDSP_display* display = UI_VERIFY__current_display(v);
  if (!display || !next) return;
  int sign = 1;
  // When 3423 is defined and off, the sign comes from 3421, and only if the operation has its own
  // 3422 and 3420. In the other cases it is evaluated automatically. If neither way gives a sign
  // the workpiece stays where it is.
  if (next->defines(3423) && !next->ask_logical(3423)) {
    if (!next->has_own(3422) || !next->has_own(3420)) return;
    sign = next->ask_int(3421);
  } else if (!TURN_evaluate_automatic_positioning(next, &sign)) {
    return;
  }
  double transform[16];
  display->ask_transform(transform);
  double mirror[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Negating both X and Z is a half turn about Y and not a reflection: (1, 2, 3) becomes (-1, 2,
  // -3), so the workpiece keeps its handedness.
  if (sign < 0) mirror[0] = mirror[10] = -1.0;
  double result[16];
  MTX4_multiply(transform, mirror, result);
  double origin[3];
  TURN_ask_spindleCS_origin(next, origin);
  // Entries 3, 7 and 11 hold the translation. Whatever the multiplication left there is replaced,
  // so the model's origin lands on the spindle coordinate system's origin.
  result[3] = origin[0];
  result[7] = origin[1];
  result[11] = origin[2];
  display->set_transform(result);
  std::memcpy(v->ipw_transform, result, sizeof result);
}

void UI_VERIFY__change_model_operation(UI_VERIFY_s* v, ZQS::PARAM* previous, ZQS::PARAM* next) {
  if (!v || previous == next) return;
  IPWDSP_display* display = UI_VERIFY__current_display(v);
  if (display) {
    const bool spindles_differ = OPR_get_spindle(previous) != OPR_get_spindle(next);
    // The transform is worked out while the display still belongs to the previous operation; the
    // switch follows. Positioning for turning comes last, as it builds on the transform set here,
    // and is left out when the previous operation was itself a turning one.
    if (spindles_differ) UI_VERIFY__apply_ipw_transform(v, previous, next);
    display->switch_operation(next);
    if (spindles_differ && !(previous && TOPR_is_turning(previous))) UI_VERIFY__position_turning_ipw(v, previous, next);
  }
  // The verification's operation change: the next operation's tool.
  if (display && next && OPR_ask_tool(next)) UI_VERIFY_set_ipw_tool(v, next);
}

// ---- options and refinement ----------------------------------------------------------

int UI_VERIFY__options_3d_cb(UI_VERIFY_s* v) {
  if (!v) return MT_ANSWER_CANCEL;
  v->options_resolution = v->ipw_resolution;
  // Colour and translucency are remembered from before the dialog, so the models are redrawn only
  // if one of the two really changed.
  const int colour = v->ipw_colour, translucency = v->ipw_translucency;
  const int answer = UI_VERIFY__options_dialog_3d(&v->motion_count_3d);
  if (answer != MT_ANSWER_OK) return answer;
  v->pause_each_level = v->pause_each_level_3d;
  auto* set = static_cast<UI_VERIFY_model_set_s*>(v->models);
  if ((colour != v->ipw_colour || translucency != v->ipw_translucency) && set && !set->handles.empty()) {
    IPWDSP_display* current = UI_VERIFY__current_display(v);
    // Models are activated one at a time: the current one steps back, each model is recoloured and
    // regenerated while active, and the current one is activated again at the end.
    if (current) current->activate(false);
    for (IpwDspHandle* handle : set->handles)
      if (IPWDSP_display* display = models_display(handle)) {
        display->activate(true);
        display->set_colour(v->ipw_colour);
        display->set_translucency(v->ipw_translucency);
        display->regenerate();
        display->activate(false);
      }
    if (current) current->activate(true);
  }
  return answer;
}

namespace {
// Progress of the background refinement: which model is being worked on and the value its last
// refine_step answered. A state of 0 both starts a model and marks it finished.
struct RefineState {
  UI_VERIFY_s* v = nullptr;
  int index = 0;
  int state = 0;
};
// There is one shared state, so one refinement can run at a time. UI_VERIFY__start_refining
// removes a running work procedure before it resets this.
RefineState& models_refine_state() {
  static RefineState state;
  return state;
}
}  // namespace

// Does one refinement step per call, so the event loop gets its turn in between. False means there
// is more to do and true ends the work.
bool UI_VERIFY__refine_proc(void*) {
  RefineState& r = models_refine_state();
  IPWDSP_display* display = r.v ? UI_VERIFY__model_display(r.v, r.index) : nullptr;
  if (r.v && r.index < r.v->model_count && display) {
    // The state answered by one step is the input of the next. If the answers are 1, 2 and 0, the
    // third call moves on to the next model, which starts again from 0.
    r.state = display->refine_step(r.state);
    UPDATE_do_update();
    if (r.state == 0) ++r.index;
    return false;
  }
  // The stored id is cleared before ending, so a later start does not try to remove a work
  // procedure that has already finished. An index past the last model, or a model without a
  // display, also ends up here.
  UI_VERIFY__refine_workproc() = 0;
  return true;
}

void UI_VERIFY__start_refining(UI_VERIFY_s* v) {
  int& work = UI_VERIFY__refine_workproc();
  if (work) EVT_remove_workproc(work);
  // The procedure reads this state and ignores its own argument, so v must stay valid while
  // refinement runs.
  models_refine_state() = RefineState{v, 0, 0};
  work = EVT_add_workproc(UI_VERIFY__refine_proc, v);
}

// ---- faceting ------------------------------------------------------------------------

UI_VERIFY_facets_s* UI_VERIFY__facets_of_kind(UI_VERIFY_s* v, int kind) {
  // Any kind other than 1 or 2 means the in-process workpiece, so 0 is the usual value for it.
  return kind == 1 ? &v->gouge_facets : kind == 2 ? &v->excess_facets : &v->ipw_facets;
}

void UI_VERIFY__delete_facets(UI_VERIFY_s* v, int kind) {
  UI_VERIFY_facets_s* facets = UI_VERIFY__facets_of_kind(v, kind);
  // Bodies are only logged for deletion here. The callers in this file follow with
  // UPDATE_do_update, which carries it out.
  for (int k = 0; k < facets->count; ++k)
    if (facets->tags[k] != NULL_TAG) UPDATE_log_entity_to_delete(facets->tags[k]);
  delete[] facets->tags;
  facets->tags = nullptr;
  facets->count = 0;
}

bool UI_VERIFY__facet_models(UI_VERIFY_s* v, int kind) {
  if (!v) return false;
  mtStatusAreaImmediate(platform::translate("Displaying facets..."));
  UI_VERIFY__delete_facets(v, kind);
  UPDATE_do_update();
  UI_VERIFY_facets_s* facets = UI_VERIFY__facets_of_kind(v, kind);
  std::vector<tag_t> made;
  IPWDSP_display* current = UI_VERIFY__current_display(v);
  // The current model steps back so that each model can be active alone while its body is made. It
  // is activated again before returning.
  if (current) current->activate(false);
  const tag_t part = PART_ask_work_part();
  for (int k = 0; k < v->model_count; ++k) {
    IPWDSP_display* display = UI_VERIFY__model_display(v, k);
    if (!display) continue;
    display->activate(true);
    ZQS::PARAM* operation = const_cast<ZQS::PARAM*>(display->operation());
    // A display that has no operation of its own falls back to the verification's current one.
    const tag_t body = UI_VERIFY_create_ipw_object(operation ? operation : v->current_oper, display, part, kind,
                                                   nullptr, nullptr, nullptr, false, 0.0);
    display->activate(false);
    if (body != NULL_TAG) made.push_back(body);
  }
  // -1 means the body keeps the colour it was made with, as for the workpiece. Gouge and excess
  // bodies take theirs from the preferences, or 0 when there are none.
  const int colour = kind == 1 ? (v->prefs ? v->prefs->gouge_colour : 0) : kind == 2 ? (v->prefs ? v->prefs->excess_colour : 0) : -1;
  for (tag_t body : made)
    if (colour >= 0)
      if (host::geom::Entity* e = host::geom::find(body)) e->color = colour;
  // If nothing was made, the count of 0 and the null pointer left by the delete above stand. The
  // array comes from new[] because UI_VERIFY__delete_facets releases it with delete[].
  if (!made.empty()) {
    facets->count = static_cast<int>(made.size());
    facets->tags = new unsigned int[made.size()];
    std::copy(made.begin(), made.end(), facets->tags);
  }
  if (current) current->activate(true);
  mtClearStatusArea();
  return !made.empty();
}

// ---- Analyze ---------------------------------------------------------------------------

tag_t UI_VERIFY__model_part_body(tag_t key, bool first, UI_VERIFY_s* v) {
  auto* set = static_cast<UI_VERIFY_model_set_s*>(v ? v->models : nullptr);
  if (!set) return NULL_TAG;
  for (int k = 0; k < v->model_count; ++k) {
    IPWDSP_display* display = UI_VERIFY__model_display(v, k);
    if (!display || display->is_turning() || k >= static_cast<int>(set->part_bodies.size())) continue;
    const tag_t entry = set->part_bodies[static_cast<std::size_t>(k)];
    // With first set, the key is ignored and the first milling model that has a part body answers.
    // Otherwise the key must be the facet body stored at the model's index. Turning models are
    // passed over in both cases.
    if (first ? entry != NULL_TAG : (k < v->ipw_facets.count && v->ipw_facets.tags[k] == key)) return entry;
  }
  return NULL_TAG;
}

bool UI_VERIFY__is_face_of(tag_t body, tag_t face) {
  const std::vector<tag_t> faces = KJ_BODY_ask_faces(body);
  return std::find(faces.begin(), faces.end(), face) != faces.end();
}

bool UI_VERIFY__analyze_is_body_cb(tag_t tag, void* data) {
  auto* v = static_cast<UI_VERIFY_s*>(data);
  if (!v || tag == NULL_TAG) return false;
  for (int k = 0; k < v->ipw_facets.count; ++k) {
    const tag_t body = v->ipw_facets.tags[k];
    // A facet model is accepted as a whole, while a solid body is accepted through one of its
    // faces. UI_VERIFY__analyze_data_cb tells milling and turning apart in the same way.
    if (body == tag && RM_ask_entity_type(tag) == ENTITY_FACET_MODEL) return true;
    int type = 0, subtype = 0;
    if (RM_ask_entity_type_and_subtype(body, &type, &subtype) == 0 && type == ENTITY_SOLID && subtype == SOLID_BODY &&
        UI_VERIFY__is_face_of(body, tag))
      return true;
  }
  return false;
}

void UI_VERIFY__analyze_data_cb(tag_t tag, void* data, UI_VERIFY_analyze_context_s* out) {
  auto* v = static_cast<UI_VERIFY_s*>(data);
  auto* set = static_cast<UI_VERIFY_model_set_s*>(v ? v->models : nullptr);
  if (!v || !set || !out) return;
  // The first model that matches fills the context and ends the search. If none matches, the
  // context is left exactly as the caller passed it.
  for (int k = 0; k < v->model_count && k < v->ipw_facets.count; ++k) {
    IPWDSP_display* display = UI_VERIFY__model_display(v, k);
    const tag_t body = v->ipw_facets.tags[k];
    if (!display) continue;
    if (!display->is_turning() && body == tag) {
      // For milling the simulation is set and the solid body is null; for turning it is the other
      // way round. The receiver can tell the two cases apart by that.
      out->dynamic_simulation = static_cast<IPWDSP_mill*>(display)->ask_simulation();
      out->solid_body = NULL_TAG;
      const int count = set->part_body_count;
      // The array comes from malloc and passes to the receiver, so it has to be released with
      // free. If the allocation fails the count is 0, so it never claims entries that do not
      // exist.
      out->part_geometry = count > 0 ? static_cast<tag_t*>(std::malloc(sizeof(tag_t) * count)) : nullptr;
      if (out->part_geometry) std::copy(set->part_bodies.begin(), set->part_bodies.begin() + count, out->part_geometry);
      out->part_geometry_count = out->part_geometry ? count : 0;
      return;
    }
    if (display->is_turning() && UI_VERIFY__is_face_of(body, tag)) {
      out->dynamic_simulation = nullptr;
      out->solid_body = body;
      out->part_geometry = static_cast<tag_t*>(std::malloc(sizeof(tag_t)));
      if (out->part_geometry) out->part_geometry[0] = set->part_bodies[static_cast<std::size_t>(k)];
      out->part_geometry_count = out->part_geometry ? 1 : 0;
      return;
    }
  }
}

void UI_VERIFY__hide_entity(tag_t tag) {
  if (tag != NULL_TAG) gt314(&tag);
}

void UI_VERIFY__show_entity(tag_t tag) {
  if (tag != NULL_TAG) gt315s(&tag);
}

bool UI_VERIFY__run_thickness_plot(UI_VERIFY_s* v, MKTK_model_s* simulation, tag_t part_body,
                                   const std::function<void()>& hide, const std::function<void()>& show) {
  ZQS::Cam::ANALYZE_IPW_input_data_s input;
  input.simulation = simulation;
  input.part_body_count = part_body != NULL_TAG ? 1 : 0;
  // This points at the function's own parameter, which lives until the return. The plot is gone by
  // then, so it cannot outlast the tag. With NULL_TAG the count is 0.
  input.part_bodies = &part_body;
  input.distance_mode = 0;
  input.first_tolerance = v->intol_min;
  input.second_tolerance = v->outtol_min;
  // The string has to be a named local: input.name borrows its characters, and a temporary would
  // be gone before the plot is created.
  const std::string name = v->current_oper ? v->current_oper->name() : std::string();
  input.name = name.c_str();
  std::unique_ptr<ZQS::Cam::IFringePlot> plot{ZQS::Cam::FringePlot_Factory::Create(&input)};
  // A failure leaves before hide() has run, so there is nothing to show again.
  if (!plot || !plot->Compute(v->current_oper, nullptr)) return false;
  // The plot's coloured model stands in for the workpiece while the analysis
  // dialog runs; the workpiece comes back afterwards.
  if (hide) hide();
  plot->Display();
  plot->EditOptions();
  // The plot is destroyed before the workpiece is shown, so the two are not displayed over each
  // other.
  plot.reset();
  if (show) show();
  return true;
}

int UI_VERIFY__show_thickness_3d(UI_VERIFY_s* v) {
  IPWDSP_display* display = UI_VERIFY__current_display(v);
  // Without a 3D model: the IPW display item's command over the operation.
  if (!display) return UI_VERIFY_show_thickness_by_color(v);
  // Turning displays have no simulation to plot from, so the command ends here quietly. The test
  // also makes the cast to the milling class below valid.
  if (display->is_turning()) return 0;
  UI_VERIFY__run_thickness_plot(
      v, static_cast<IPWDSP_mill*>(display)->ask_simulation(), UI_VERIFY__model_part_body(NULL_TAG, true, v),
      [display] { display->set_hidden(true); },
      [display] {
        display->set_hidden(false);
        display->activate(true);
      });
  return 0;
}

int UI_VERIFY__analyze(UI_VERIFY_s* v) {
  IPWDSP_display* current = UI_VERIFY__current_display(v);
  if (!current) return 0;
  // Facet bodies that already exist are used and left in place afterwards. Only bodies made for
  // this analysis are deleted at the end.
  const bool made_here = v->ipw_facets.count == 0;
  if (made_here) {
    UI_VERIFY__facet_models(v, 0);
    for (int k = 0; k < v->ipw_facets.count; ++k)
      if (host::geom::Entity* e = host::geom::find(v->ipw_facets.tags[k])) e->color = v->ipw_colour;
  }
  int answer = 0;
  {
    // The analysis may be interrupted; the level found comes back on every way out.
    platform::AbortLockLevel interruptible(std::max(ABORT_ask_lock_level() - 1, 0));
    mtStatusAreaImmediate(platform::translate("Displaying facets..."));
    UI_VERIFY_analyze_cb_t callbacks;
    {
      platform::WorkingIndicatorOn working;
      // The models are hidden so that the facet bodies, which the filter accepts, can be picked in
      // their place.
      for (int k = 0; k < v->model_count; ++k)
        if (IPWDSP_display* display = UI_VERIFY__model_display(v, k)) display->set_hidden(true);
      callbacks.filter = UI_VERIFY__analyze_is_body_cb;
      callbacks.filter_data = v;
      callbacks.context = UI_VERIFY__analyze_data_cb;
      callbacks.context_data = v;
    }
    mtClearStatusArea();
    answer = UI_VERIFY_analyze__create_dialog(&callbacks);
  }
  // Each model is shown and regenerated while it alone is active, so the current one must step
  // back first and return at the very end.
  if (current) current->activate(false);
  for (int k = 0; k < v->model_count; ++k)
    if (IPWDSP_display* display = UI_VERIFY__model_display(v, k)) {
      display->activate(true);
      display->set_hidden(false);
      display->regenerate();
      display->activate(false);
    }
  if (made_here) {
    UI_VERIFY__delete_facets(v, 0);
    UPDATE_do_update();
  }
  if (current) current->activate(true);
  return answer;
}

// ---- blanks and the operations before --------------------------------------------------

ZQS::PARAM* UI_VERIFY__turning_blank(ZQS::PARAM* operation) {
  if (!operation) return nullptr;
  // The order matters: a holder of 3001 wins over one of 3400, and the second is asked only when
  // the first has none.
  for (int kind : {3001, 3400})
    if (ZQS::PARAM* holder = NCGEOM_ask_geometry_holder(operation, kind)) return holder;
  return nullptr;
}

ZQS::PARAM* UI_VERIFY__blank_provider(ZQS::PARAM* operation) {
  if (!operation) return nullptr;
  if (TOPR_is_turning(operation)) return UI_VERIFY__turning_blank(operation);
  return OPR_get_blank_provider(operation);
}

bool UI_VERIFY__same_blank(ZQS::PARAM* a, ZQS::PARAM* b) {
  // Two operations that both lack a blank provider compare as equal, since null equals null.
  return UI_VERIFY__blank_provider(a) == UI_VERIFY__blank_provider(b);
}

RING_node_s* UI_VERIFY__next_blank_change(RING_node_s* node, RING_node_s* end) {
  if (!node || !end) return end;
  auto* target = static_cast<ZQS::PARAM*>(end->app_data);
  // The list runs from the current operation back to the earliest: the
  // following entries are the previous nodes.
  for (RING_node_s* n = node->previous; n; n = n->previous) {
    if (n == end) return end;
    auto* op = static_cast<ZQS::PARAM*>(n->app_data);
    // The walk stops at the first entry that shares either the blank or the spindle with the
    // operation of the end node. When no entry does, the end node itself is the answer, as it is
    // for a null node.
    if (UI_VERIFY__same_blank(op, target) || OPR_get_spindle(op) == OPR_get_spindle(target)) return n;
  }
  return end;
}

bool UI_VERIFY__not_ancestor(ZQS::PARAM* object, ZQS::PARAM* operation) {
  // The climb begins at the parent, so an operation is not counted as its own ancestor. A null
  // operation has no ancestors and gives true.
  for (ZQS::PARAM* group = operation ? operation->parent() : nullptr; group; group = group->parent()) {
    if (group == object) return false;
  }
  return true;
}

void UI_VERIFY__collect_previous_operations(ZQS::PARAM* group, ZQS::PARAM* target, bool include_empty,
                                            RING_header_s* ring, bool* found) {
  SETUP* setup = group ? CAM_ask_setup_of_object(group) : nullptr;
  if (!setup || !ring || !found) return;
  for (ZQS::PARAM* member : setup->members(group)) {
    // The flag is tested before each member, so once the target turns up deep in a group, the
    // loops of the outer groups stop as well. It must be false when the first call is made.
    if (*found) return;
    const std::vector<ZQS::PARAM*>& inner = setup->members(member);
    if (!inner.empty() || (include_empty && NCGRP_is_group(member))) {
      UI_VERIFY__collect_previous_operations(member, target, include_empty, ring, found);
      continue;
    }
    if (NCGRP_is_group(member)) continue;
    // Inserting at the front reverses the order: members A, B, C with target C give C, B, A. An
    // operation without a tool or tool path is left out, the target included, yet the target still
    // ends the search.
    if (OPR_ask_tool(member) && OPR_ask_tool_path(member)) RING_insert_before(ring, ring->first, RING_KIND_OBJECT, member);
    if (member == target) *found = true;
  }
}

bool UI_VERIFY__has_blank_geometry(ZQS::PARAM* operation) { return models_first_member(operation, 3001) != NULL_TAG; }

bool UI_VERIFY__has_part_geometry(UI_VERIFY_s*, ZQS::PARAM* object) {
  return models_first_member(object, 3000) != NULL_TAG;
}

bool UI_VERIFY__part_is_solid(UI_VERIFY_s* v) {
  // The first member alone decides; the types of further part members are not looked at.
  const tag_t first = models_first_member(v ? v->current_oper : nullptr, 3000);
  int type = 0, subtype = 0;
  return first != NULL_TAG && RM_ask_entity_type_and_subtype(first, &type, &subtype) == 0 && type == ENTITY_SOLID &&
         subtype == SOLID_BODY;
}

// ---- blank boxes -------------------------------------------------------------------------

bool UI_VERIFY__blank_box(ZQS::PARAM* operation, double box[6], UI_VERIFY_s*) {
  // The zeros matter on failure: a box that could not be measured is what models_box_empty
  // recognizes as not yet set.
  for (int k = 0; k < 6; ++k) box[k] = 0.0;
  if (!operation) return false;
  const bool own_blank = models_first_member(operation, 3001) != NULL_TAG;
  int type = 0;
  // The blank kind counts only when there is no blank geometry. With geometry the type stays 0 and
  // the geometry itself is measured without any offset.
  if (!own_blank && operation->defines(CAM_ATT_BLANK_KIND)) type = operation->ask_int(CAM_ATT_BLANK_KIND);
  ZQS::PARAM* mcs = MCS_ask_governing_mcs(operation);
  const MCS_csys_s csys = MCS_ask_csys(mcs ? mcs : operation);
  double origin[3], axes[9];
  csys.origin.to(origin);
  csys.axes.x.to(axes);
  csys.axes.y.to(axes + 3);
  csys.axes.z.to(axes + 6);
  double lower[3], upper[3];
  bool any = false;
  // Types 2 to 6 derive the blank from the part, so the part geometry is measured and enlarged
  // below. The other types measure the blank geometry.
  models_measure(operation, type >= 2 && type <= 6 ? 3000 : 3001, origin, axes, lower, upper, &any);
  if (!any) return false;
  auto real = [operation](int attribute) {
    return operation->defines(attribute) && operation->has_attribute(attribute) ? operation->ask_real(attribute) : 0.0;
  };
  if (type == 2) {
    const double offset = real(CAM_ATT_BLANK_PART_OFFSET);
    // The offset goes on all six sides: a part from 0 to 100 with an offset of 5 gives -5 to 105.
    for (int k = 0; k < 3; ++k) lower[k] -= offset, upper[k] += offset;
  } else if (type == 3 && operation->defines(CAM_ATT_BLANK_BLOCK_OFFSETS)) {
    const std::vector<double> offsets = operation->ask_real_list(CAM_ATT_BLANK_BLOCK_OFFSETS);
    // The list holds the upper offset and then the lower one for each axis. With 1, 2, 3, 4, 5, 6,
    // X grows by 1 upwards and 2 downwards, and Y by 3 and 4. A list of fewer than six values
    // changes nothing.
    for (int k = 0; k < 3 && offsets.size() >= 6; ++k) {
      upper[k] += offsets[static_cast<std::size_t>(2 * k)];
      lower[k] -= offsets[static_cast<std::size_t>(2 * k + 1)];
    }
  } else if (type >= 4 && type <= 6) {
    const double side = real(CAM_ATT_BLANK_PART_OFFSET);
    // The side offset widens X and Y of the machine coordinate system. Z has its own two values,
    // one for below and one for above.
    for (int k = 0; k < 2; ++k) lower[k] -= side, upper[k] += side;
    lower[2] -= real(7416);
    upper[2] += real(7417);
  }
  // The two corners in absolute coordinates, sorted per axis.
  double a[3], b[3];
  for (int k = 0; k < 3; ++k) {
    a[k] = origin[k] + lower[0] * axes[k] + lower[1] * axes[3 + k] + lower[2] * axes[6 + k];
    b[k] = origin[k] + upper[0] * axes[k] + upper[1] * axes[3 + k] + upper[2] * axes[6 + k];
  }
  // Sorting is needed because a machine axis can point against the absolute one. With X reversed,
  // 0 to 10 becomes 0 and -10, and is stored as -10 to 0.
  for (int k = 0; k < 3; ++k) {
    box[k] = std::min(a[k], b[k]);
    box[3 + k] = std::max(a[k], b[k]);
  }
  return true;
}

bool UI_VERIFY__boxes_overlap(const double a[6], const double b[6]) {
  const double tol = EQ_ask_length_tolerance();
  // The tolerance widens both ends, so boxes that merely touch count as overlapping: 0 to 10 and
  // 10 to 20 do.
  auto within = [tol](double x, double lo, double hi) { return x >= lo - tol && x <= hi + tol; };
  for (int k = 0; k < 3; ++k) {
    // Testing the ends both ways covers containment. For a from 0 to 10 and b from 2 to 5, neither
    // end of a lies in b, but b's lower end lies in a. One axis without overlap is enough to
    // separate the boxes.
    const bool overlap = within(a[k], b[k], b[3 + k]) || within(a[3 + k], b[k], b[3 + k]) ||
                         within(b[k], a[k], a[3 + k]) || within(b[3 + k], a[k], a[3 + k]);
    if (!overlap) return false;
  }
  return true;
}

void UI_VERIFY__grow_2d_box(UI_VERIFY_s* v, const double box[6]) {
  for (int k = 0; k < 3; ++k) {
    v->box_2d[k] = std::min(v->box_2d[k], box[k]);
    v->box_2d[3 + k] = std::max(v->box_2d[3 + k], box[3 + k]);
  }
}

namespace {
// The nearest operation before `next` in the object list that has a blank provider.
ZQS::PARAM* models_earlier_provider(UI_VERIFY_s* v, ZQS::PARAM* next) {
  RING_node_s* node = v->objects ? v->objects->first : nullptr;
  while (node && node->app_data != next) node = node->next;
  // The search starts one node before next, so its own provider never counts. If next is not in
  // the list, the answer is nullptr.
  for (RING_node_s* n = node ? node->previous : nullptr; n; n = n->previous)
    if (ZQS::PARAM* provider = UI_VERIFY__blank_provider(static_cast<ZQS::PARAM*>(n->app_data))) return provider;
  return nullptr;
}
bool models_box_empty(const double box[6]) {
  for (int k = 0; k < 6; ++k)
    if (std::fabs(box[k]) > 1e-10) return false;
  return true;
}
}  // namespace

// True means the workpiece of the previous operation cannot go on to the next. It has a side
// effect: the box test can fill or grow v->box_2d, so the order in which operations are asked
// matters.
bool UI_VERIFY__needs_new_workpiece(UI_VERIFY_s* v, ZQS::PARAM* previous, ZQS::PARAM* next) {
  if (!v || !next) return false;
  const tag_t blank = models_first_member(next, 3001);
  ZQS::PARAM* previous_side = nullptr;
  if (blank != NULL_TAG) {
    // A facet blank lets the workpiece go on without any box test.
    if (RM_ask_entity_type(blank) == ENTITY_FACET_MODEL) return false;
    previous_side = UI_VERIFY__blank_provider(previous);
    if (!previous_side) previous_side = models_earlier_provider(v, next);
    if (!previous_side) return false;
  } else {
    ZQS::PARAM* next_provider = UI_VERIFY__blank_provider(next);
    if (!next_provider) return false;
    ZQS::PARAM* previous_provider = UI_VERIFY__blank_provider(previous);
    if (!previous_provider) {
      previous_provider = models_earlier_provider(v, next);
      if (!previous_provider || previous_provider == next_provider) return false;
    }
    // With the same provider the spindle alone decides. With different ones, turning on either
    // side calls for a new workpiece at once, and the boxes are compared only between milling
    // operations.
    if (previous_provider == next_provider) return OPR_get_spindle(previous) != OPR_get_spindle(next);
    if (TOPR_is_turning(previous) || TOPR_is_turning(next)) return true;
    previous_side = previous;
  }
  // The box is measured from the previous side only while it is still empty. After that it is the
  // running union of the blanks that were let through.
  if (models_box_empty(v->box_2d)) UI_VERIFY__blank_box(previous_side, v->box_2d, v);
  double box[6];
  UI_VERIFY__blank_box(next, box, v);
  if (!UI_VERIFY__boxes_overlap(box, v->box_2d)) return true;
  // Growing carries the reach along: 0 to 100 joined with 80 to 150 gives 0 to 150, so a later
  // blank starting at 140 still overlaps. A blank that does not overlap leaves the union
  // unchanged.
  UI_VERIFY__grow_2d_box(v, box);
  return false;
}
