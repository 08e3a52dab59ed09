/*
 * Keeps the simulated workpiece in step with the tool path, turns it into bodies and plots its
 * remaining thickness. There are two displays, the main one and the Replay overlay; both are made
 * from the same creation data and advanced by the same move routine. They share the last position,
 * last axis, first-move mark and largest cut depth kept in the dialog state, so these must be set
 * before events are stepped. Milling workpieces become facet models, while turning ones are
 * revolved from a chain. The thickness plot works apart from both displays, on a model obtained
 * for the chosen operation.
 */
#include "toolpath/ui_verify_utils.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/chain.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/turning_ipw.hpp"
#include "host/cam/visualize.hpp"
#include "host/cam/cutter.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/math.hpp"
#include "host/geom/xform.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "framework/ui_cstd.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_setup_toolpath.hpp"
#include "platform/env.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "platform/vector.hpp"
#include "toolpath/Cam_FringePlot.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"

namespace {

// Handed to callback_boundary with the line number, so a converted error names this source.
constexpr const char* kSourceFile = "ui_verify_utils";
// Facet models made since the library was loaded (process-wide, as the
// host's interface thread is the only caller).
int g_models_made = 0;

// Gives null when the state, the handle or the handle's display is missing; callers test this one
// result.
IPWDSP_display* display_of(UI_VERIFY_s* v) {
  auto* handle = static_cast<IpwDspHandle*>(v ? UI_VERIFY_ipw_display(v) : nullptr);
  return handle ? handle->display() : nullptr;
}

// The two arrays must not overlap, since out is written while in is still being read.
void transpose3(const double in[9], double out[9]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[3 * c + r] = in[3 * r + c];
}

// The upper-left 3 x 3 part of a row-major 4 x 4 transform.
void rotation_of(const double transform[16], double out[9]) {
  // Stepping by 4 skips the translation column: row 1 of the result comes from entries 4, 5 and 6,
  // and entry 7 is left out.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[3 * r + c] = transform[4 * r + c];
}

// A unit vector of b - a, within the length tolerance (zero when shorter).
host::geom::Vec3 unit_difference(const double a[3], const double b[3]) {
  return platform::unitise(host::geom::Vec3::from(b) - host::geom::Vec3::from(a), EQ_ask_length_tolerance());
}

// Makes a coordinate system at the origin with the matrix in the work part
// when both are given.
void make_csys(const double* origin, const double* matrix) {
  // With either argument null nothing is made, which is how callers ask for a body without a
  // coordinate system. If the matrix cannot be created the system is left out too, and no error is
  // raised.
  if (!origin || !matrix) return;
  const tag_t mx = MX_create_matrix(matrix);
  tag_t csys = NULL_TAG;
  if (mx != NULL_TAG) ES_create_csys_in_wkpt(origin, mx, &csys);
}

// ---- facet readers over a mesh -------------------------------------------------------

int read_vertex(int i, double p[3], void* client) {
  // The three readers follow one contract: client is the mesh, 0 means the values were filled in,
  // and 1 means the index is out of range and the output is untouched.
  const auto* mesh = static_cast<const MKTK_facet_mesh_s*>(client);
  if (i < 0 || i >= mesh->vertex_count) return 1;
  for (int k = 0; k < 3; ++k) p[k] = mesh->vertices[3 * i + k];
  return 0;
}
int read_normal(int i, double n[3], void* client) {
  const auto* mesh = static_cast<const MKTK_facet_mesh_s*>(client);
  if (i < 0 || i >= mesh->normal_count) return 1;
  for (int k = 0; k < 3; ++k) n[k] = mesh->normals[3 * i + k];
  return 0;
}
// Each facet has three vertex indices and three normal indices, stored in step: facet 2 uses
// entries 6, 7 and 8 of both arrays.
int read_facet(int i, int v[3], int n[3], void* client) {
  const auto* mesh = static_cast<const MKTK_facet_mesh_s*>(client);
  if (i < 0 || i >= mesh->facet_count) return 1;
  for (int k = 0; k < 3; ++k) {
    v[k] = mesh->facet_vertices[3 * i + k];
    n[k] = mesh->facet_normals[3 * i + k];
  }
  return 0;
}

// ---- the debug dump of the display facets -------------------------------------------

struct DumpState {
  int file = 0;
  // Starting as failed means that without a file name, or without a successful opening, none of
  // the writes below is attempted.
  int status = CFI_kOpenFailed;
  int count = 0;
};

void count_facet(const float*, const float*, void* client) { ++static_cast<DumpState*>(client)->count; }

void write_facet(const float v[9], const float n[3], void* client) {
  auto* dump = static_cast<DumpState*>(client);
  // One line is written for each corner, with the facet's single normal repeated on it. The status
  // sticks, so after the first failed write the remaining corners and facets are skipped.
  for (int k = 0; k < 3 && dump->status == 0; ++k) {
    // A float printed with %g takes at most 12 characters, so six of them with five spaces need
    // 77, well within the buffer.
    char line[160];
    std::snprintf(line, sizeof line, "%g %g %g %g %g %g", v[3 * k], v[3 * k + 1], v[3 * k + 2], n[0], n[1], n[2]);
    dump->status = CFI_write_line(dump->file, line);
  }
}

// The facets are walked twice because the header line carries their number: the first walk counts,
// the second writes.
void dump_display_facets(const MKTK_model_s* simulation) {
  DumpState dump;
  const std::optional<std::string> name = platform::env_get(UI_VERIFY_kWriteDispFacets);
  if (name && !name->empty()) dump.status = CFI_open_file(name->c_str(), 4, 79, 2, &dump.file);
  MKTK_WalkDisplayFacets(simulation, count_facet, &dump);
  if (dump.status == 0) dump.status = CFI_write_line(dump.file, "0 1");
  if (dump.status == 0) dump.status = CFI_write_line(dump.file, "2 " + std::to_string(dump.count));
  if (dump.status == 0) MKTK_WalkDisplayFacets(simulation, write_facet, &dump);
  // Tested on the file and not on the status, so a file that opened is closed even after a failed
  // write.
  if (dump.file != 0) CFI_close_file(dump.file);
}

// The pool of one faceting; an error converted to the host's severe error
// (file and line), the pool deleted with it, raised again.
template <class Work>
auto with_pool(const char* name, Work work) {
  // The guard stands outside the boundary, so the pool lives until the work has returned or
  // thrown. A result must therefore not point into the pool.
  platform::PoolGuard pool(name);
  return platform::callback_boundary(kSourceFile, __LINE__, [&] {
    return work(pool.get());
  });
}

// Gives NULL_TAG for a missing simulation, for an empty mesh and when the facets are dumped to a
// file instead. Otherwise the model is created in the part, drawn, and given a coordinate system
// if one was passed.
tag_t facet_workpiece(MKTK_model_s* simulation, ZQS::PARAM* operation, tag_t part, int kind, const double* origin,
                      const double* matrix, bool part_flag, double part_tolerance) {
  if (!simulation) return NULL_TAG;
  return with_pool("UI_VERIFY faceting pool", [&](CMEM_pool_s* pool) -> tag_t {
    char name[20];
    // The counter goes up before it is known whether there are facets, so numbers can be skipped:
    // if _IPW-3 has none, the next model is _IPW-4. The longest name, with ten digits, has 15
    // characters and fits.
    std::snprintf(name, sizeof name, "_IPW-%d", ++g_models_made);
    MKTK_SetFacetGridStep(simulation, 1, 1, 1);
    MKTK_facet_mesh_s mesh;
    if (kind != UI_VERIFY_IPW_WHOLE) {
      // Gouge and excess are measured against the part, so the simulation must hold it first. The
      // test keeps it from being added again on the next request.
      if (!MKTK_HasPart(simulation)) UI_VERIFY_add_part_to_simulation(simulation, operation, part_flag, part_tolerance);
      if (kind == UI_VERIFY_IPW_GOUGE)
        MKTK_GetZQGougeFac(simulation, -10, pool, &mesh);
      else
        MKTK_GetZQExcessFac(simulation, -10, pool, &mesh);
    } else if (platform::env_get(UI_VERIFY_kUseDispFacets)) {
      // With this variable set, a whole workpiece is not turned into a model at all: the facets go
      // to the dump and the caller gets NULL_TAG.
      dump_display_facets(simulation);
      return NULL_TAG;
    } else {
      MKTK_GetZQIPWFac(simulation, -10, pool, &mesh);
    }
    // Checked before the model is created, so a workpiece without gouges, for example, leaves no
    // empty object in the part.
    if (mesh.facet_count <= 0) return NULL_TAG;
    const tag_t model = FACET_create_model(part, name);
    // The counts given here bound the indices the readers are asked for, and the mesh goes along
    // as their client pointer.
    FACET_topol_add_facets_from_mesh_def(model, mesh.facet_count, mesh.vertex_count, mesh.normal_count, read_vertex,
                                         read_normal, read_facet, &mesh);
    FACET_redraw_model(model);
    make_csys(origin, matrix);
    return model;
  });
}

// The turning workpiece revolved about the spindle: the caller's record is
// transposed in a copy (its first row then the revolution axis), so that
// the same record revolves about the same axis every time.
tag_t revolve_workpiece(IPWDSP_display* display, tag_t part, const double* record, const double* origin,
                        const double* matrix) {
  // Only a turning display has the profile that is revolved; this test also makes the cast below
  // valid.
  if (!display || !display->is_turning()) return NULL_TAG;
  auto* turn = static_cast<IPWDSP_turn*>(display);
  double transform[16];
  turn->ask_transform(transform);
  double rotation[9], rows[9];
  rotation_of(transform, rotation);
  // After the transpose, rows holds the columns of the transform one after another. These are the
  // spindle's axes, because utils_spindle_transform stores them as columns.
  transpose3(rotation, rows);
  const tag_t old_work = PART_ask_work_part();
  (void)part;  // one work part in this host: the quiet switch changes nothing
  CHAIN_header_s header;
  for (int k = 0; k < 3; ++k) {
    // The translation is the fourth column of each row: entries 3, 7 and 11.
    header.csys.origin[k] = transform[4 * k + 3];
    header.csys.x_axis[k] = rows[k];
    header.csys.y_axis[k] = rows[3 + k];
    header.csys.z_axis[k] = rows[6 + k];
  }
  RING_header_s* chain = CHAIN_create(header);
  tag_t body = NULL_TAG;
  // If the profile cannot be copied the body stays NULL_TAG, and the chain is still deleted below.
  if (chain && TURN_dbi_copy_rmu_to_chain(turn->ask_workpiece_source(), chain)) {
    // Without a record the identity is used. With one, entry 1 moves to entry 4 and so on, and the
    // caller's array is not changed.
    double copy[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (record)
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) copy[4 * c + r] = record[4 * r + c];
    const double point[3] = {transform[3], transform[7], transform[11]};
    // The angles run from 0 to 360 degrees, which makes a full revolution.
    body = TOPR_create_part_from_ipw_chain(chain, "", "0.0", "360.0", copy, point, display->ask_colour());
    make_csys(origin, matrix);
  }
  if (chain) CHAIN_delete(chain);
  (void)old_work;
  return body;
}

// The data the display factory makes a workpiece display of the operation with.
IPW_creation_data_s utils_creation_data(UI_VERIFY_s* v, int resolution, int min_box, int kind, double* blank_record) {
  IPW_creation_data_s data;
  data.resolution = resolution;
  data.min_box = min_box;
  data.chordal_tolerance = CP_ask_visualize_chordal_tol();
  data.tilt_tolerance = CP_ask_visualize_tilt_tol();
  data.show_holder = UI_VERIFY_holder_setting(v) == 1;
  data.blank_defined = UI_VERIFY_blank_defined(v) != 0;
  data.kind = kind;
  data.blank_record = blank_record;
  // For kinds 4, 5 and 6 the blank axis is written into entries 3 to 5 of the caller's own record,
  // so that record must have room for at least six values and is changed by this call.
  if ((kind == 4 || kind == 5 || kind == 6) && blank_record)
    std::memcpy(blank_record + 3, UI_VERIFY_blank_axis(v), 3 * sizeof(double));
  std::memcpy(data.blank_data, UI_VERIFY_blank_data(v), sizeof data.blank_data);
  data.one = 1;
  return data;
}

// The transform of a turning workpiece: the spindle's axes (rows) as its
// first three columns, the spindle's origin as its translation.
void utils_spindle_transform(ZQS::PARAM* operation, double transform[16]) {
  const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The identity supplies the bottom row 0 0 0 1, which the loop below does not write.
  std::memcpy(transform, identity, sizeof identity);
  double spindle[9], origin[3];
  TURN_ask_spindleCS_matrix(operation, spindle);
  TURN_ask_spindleCS_origin(operation, origin);
  for (int r = 0; r < 3; ++r) {
    // The indices are swapped on purpose: the spindle's entry 1, in its first row, lands in entry
    // 4, in the first column.
    for (int c = 0; c < 3; ++c) transform[4 * r + c] = spindle[3 * c + r];
    transform[4 * r + 3] = origin[r];
  }
}

// One path event through a workpiece display from the last position kept
// in the record; true when it is a non-cutting motion that removed material.
bool utils_move(UI_VERIFY_s* v, IPWDSP_display* display, ZQS::PATH_entity* path, PATH_event_s* event) {
  // Feeds, markers and other events that are not motions return here, before the last position is
  // touched, so the next motion starts where the previous one ended.
  if (!display || !path || !event) return false;
  if (PATH_ENTITY_ask_motion_event(path, event) != event || !PATH_ENTITY_is_motion(path, event)) return false;
  const int type = PATH_ENTITY_ask_motion_type(path, event);
  const bool non_cutting = PATH_is_non_cutting_motion_type(type);
  double end[3];
  PATH_ENTITY_ask_end_point(path, event, end);
  double axis[3];
  event->axis.to(axis);
  double* last = UI_VERIFY_last_position(v);
  double* last_axis = UI_VERIFY_last_tool_axis(v);
  display->set_end_point(end);
  double centre[3], arc_axis[3], radius = 0.0;
  const int shape = PATH_ENTITY_ask_motion_shape(path, event);
  const bool circular = shape == 1 || shape == 2 || shape == 5 || shape == 6;
  // A circular event whose arc data cannot be read is treated as a straight move.
  if (circular && PATH_ask_arc_data(&path->events(), event, centre, arc_axis, &radius)) {
    // The cross product of the start and end radii shows which way the move turns. With the centre
    // at the origin, a move from (1,0,0) to (0,1,0) gives (0,0,1): an arc axis of +z makes the
    // direction 3, and -z makes it 2. A zero product counts as 3.
    const host::geom::Vec3 turn = platform::cross(unit_difference(last, centre), unit_difference(end, centre));
    const int direction = platform::dot(host::geom::Vec3::from(arc_axis), turn) >= 0.0 ? 3 : 2;
    display->move_arc(direction, last, last_axis, end, axis, centre, arc_axis, non_cutting);
  } else {
    // The last argument tells the display that this is the first move since the mark was reset.
    display->move_line(last, last_axis, end, axis, non_cutting, UI_VERIFY_first_move_done(v) == 0);
  }
  const double depth = display->ask_cut_depth();
  // The end of this move becomes the start of the next one, so this must come after the move,
  // which still needs the old values.
  std::memcpy(last, end, sizeof end);
  std::memcpy(last_axis, axis, sizeof axis);
  UI_VERIFY_first_move_done(v) = 1;
  if (depth > UI_VERIFY_largest_cut_depth(v)) UI_VERIFY_largest_cut_depth(v) = depth;
  // The depth must exceed 1e-10 in size, which filters out rounding noise. A depth of 0.5 gives
  // true on a non-cutting move and false on a cutting one.
  return std::fabs(depth) > 1e-10 && non_cutting;
}

IPWDSP_display* overlay_of(const UI_VERIFY_s* v) {
  auto* handle = static_cast<IpwDspHandle*>(v ? v->ipw_overlay : nullptr);
  return handle ? handle->display() : nullptr;
}

}  // namespace

// The count rises when a faceting starts, so one that ends without facets is included.
int UI_VERIFY_ipw_models_made() { return g_models_made; }

// Replaces any earlier overlay. A host error is reported here and not passed on, and the dialog's
// sensitivity is updated at the end in either case.
void UI_VERIFY__create_ipw_overlay(UI_VERIFY_s* v) {
  if (!v) return;
  UI_VERIFY__delete_ipw_overlay(v);
  ZQS::PARAM* operation = v->current_oper;
  if (operation) {
    platform::callback_boundary(kSourceFile, __LINE__, [&] {
      // A turning workpiece for a turning operation, unless turning and
      // other operations are mixed with a special-kind one: then milling.
      const bool turning = (OPR_is_turning(operation) || TOPR_is_turning(operation)) &&
                           !(v->mixed_turning && v->has_special_oper);
      int resolution = 0, min_box = 0;
      UI_VERIFY__resolution(v, &resolution, &min_box);
      const IPW_creation_data_s data = utils_creation_data(v, resolution, min_box, 0, nullptr);
      IpwDspHandle* handle = IpwDspMillTurn::IpwDspMillTurnFactory(
          operation, turning ? IpwDspMillTurn::kByOperation : IpwDspMillTurn::kMilling, &data);
      IPWDSP_display* display = handle ? handle->display() : nullptr;
      if (!display) {
        // A handle without a display is of no use and is given back at once, so ipw_overlay stays
        // null.
        if (handle) IpwDspMillTurn::IpwDspMillTurnDelete(handle);
      } else {
        // Stored before the display is configured, so that the error handler's delete can find the
        // handle if a later call throws.
        v->ipw_overlay = handle;
        display->set_switch_one(true);
        // A tool of the solid type is not given to the display, just as UI_VERIFY_set_ipw_tool
        // takes such a tool out.
        if (ZQS::PARAM* tool = OPR_ask_tool(operation); tool && CUTTER_ask_type(tool) != CUTTER_TYPE_SOLID)
          display->set_tool(tool, "", 0, UI_VERIFY_holder_setting(v) == 1);
        display->set_mode(1);
        if (v->prefs) display->set_colour(v->prefs->blank_colour);
        if (display->is_turning()) {
          // The spindle's system with the tool's transformation multiplied into it.
          double transform[16], rotation[9], tool_matrix[9], turned[9];
          utils_spindle_transform(operation, transform);
          rotation_of(transform, rotation);
          CUTTER_ask_tool_transformation(OPR_ask_tool(operation), operation, tool_matrix);
          MTX3_multiply(rotation, tool_matrix, turned);
          // Only the 3 x 3 part is replaced; the translation stays at the spindle's origin.
          for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) transform[4 * r + c] = turned[3 * r + c];
          display->set_transform(transform);
        }
        // Hidden until the Replay page's "2D Material Removal" shows it.
        display->set_hidden(true);
      }
    }, [&](const host::Error& error) {
      // Removes the half-configured overlay before the error is reported, so the state does not
      // keep it.
      UI_VERIFY__delete_ipw_overlay(v);
      ERROR_report(error);
    });
  }
  UI_VERIFY__update_sensitivity(v);
}

void UI_VERIFY__show_ipw_overlay(UI_VERIFY_s* v, bool show) {
  IPWDSP_display* display = overlay_of(v);
  if (!display) return;
  display->set_hidden(!show);
  if (!show) return;
  display->set_mode(1);
  // Moves made while the overlay was hidden changed the workpiece but were not drawn, so showing
  // it has to regenerate the picture.
  display->regenerate();
}

// The display is hidden before its handle is deleted, and the pointer is cleared, so a second call
// does nothing.
void UI_VERIFY__delete_ipw_overlay(UI_VERIFY_s* v) {
  auto* handle = static_cast<IpwDspHandle*>(v ? v->ipw_overlay : nullptr);
  if (!handle) return;
  if (IPWDSP_display* display = handle->display()) display->set_hidden(true);
  IpwDspMillTurn::IpwDspMillTurnDelete(handle);
  v->ipw_overlay = nullptr;
}

// Material is removed even while the overlay is hidden, so it is up to date when shown. The result
// of the move is dropped and false is returned in every case.
bool UI_VERIFY__move_ipw_overlay(UI_VERIFY_s* v, ZQS::PATH_entity* path, PATH_event_s* event) {
  IPWDSP_display* display = overlay_of(v);
  if (!display) return false;
  utils_move(v, display, path, event);
  if (!display->hidden()) display->regenerate();
  return false;
}

// Sets the start of the next move without cutting anything. The values are shared with the main
// display, so they are left alone when there is no overlay.
void UI_VERIFY__place_ipw_overlay(UI_VERIFY_s* v, const double position[3], const double axis[3]) {
  if (!overlay_of(v)) return;
  std::memcpy(UI_VERIFY_last_position(v), position, 3 * sizeof(double));
  std::memcpy(UI_VERIFY_last_tool_axis(v), axis, 3 * sizeof(double));
}

extern "C" {

// Milling operations keep the identity orientation. For turning, the display's transform is read,
// so it must have been filled in before this call.
void UI_VERIFY_set_ipw_tool(UI_VERIFY_s* v, ZQS::PARAM* operation) {
  IPWDSP_display* display = display_of(v);
  ZQS::PARAM* tool = operation ? OPR_ask_tool(operation) : nullptr;
  if (!tool || !display) return;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (OPR_is_turning(operation) || TOPR_is_turning(operation)) {
    double tool_matrix[9], tool_t[9], display_rot[9], display_t[9];
    CUTTER_ask_tool_transformation(tool, operation, tool_matrix);
    transpose3(tool_matrix, tool_t);
    rotation_of(UI_VERIFY_ipw_display_transform(v), display_rot);
    transpose3(display_rot, display_t);
    MTX3_multiply(tool_t, display_t, orientation);
  }
  // The earlier tool is removed here, so that the display does not go on cutting with the shape of
  // the previous operation.
  if (CUTTER_ask_type(tool) == CUTTER_TYPE_SOLID) {
    display->remove_tool("");
    return;
  }
  display->set_tool(tool, "", 0, UI_VERIFY_holder_setting(v) == 1);
  display->set_tool_orientation("", orientation);
}

// A handle without a display is returned but not stored in the state, so later steps through the
// state do not use it.
IpwDspHandle* UI_VERIFY_create_ipw_display(UI_VERIFY_s* v, ZQS::PARAM* operation, int resolution, int min_box,
                                           int kind, double* blank_record) {
  if (!v) return nullptr;
  const IPW_creation_data_s data = utils_creation_data(v, resolution, min_box, kind, blank_record);
  IpwDspHandle* handle = IpwDspMillTurn::IpwDspMillTurnFactory(operation, IpwDspMillTurn::kByOperation, &data);
  if (!handle) return nullptr;
  IPWDSP_display* display = handle->display();
  if (!display) return handle;
  // Stored before the tool is set, because UI_VERIFY_set_ipw_tool reaches the display through the
  // state.
  UI_VERIFY_ipw_display(v) = handle;
  display->set_switch_one(true);
  display->set_mode(2);
  display->set_translucency(v->ipw_translucency);
  display->set_colour(v->ipw_colour);
  display->set_switch_two(false);
  double* transform = UI_VERIFY_ipw_display_transform(v);
  const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Reset each time, so that the spindle transform of an earlier turning operation does not carry
  // over to a milling one.
  std::memcpy(transform, identity, sizeof identity);
  if (display->is_turning()) utils_spindle_transform(operation, transform);
  display->set_transform(transform);
  // Comes last because it reads both the stored display and the transform filled in above.
  UI_VERIFY_set_ipw_tool(v, operation);
  return handle;
}

// True means that a non-cutting motion removed material; the operation argument is not used.
bool UI_VERIFY_step_ipw_display(UI_VERIFY_s* v, ZQS::PARAM*, ZQS::PATH_entity* path, PATH_event_s* event) {
  return utils_move(v, display_of(v), path, event);
}

// Runs the whole path through the main display. The first-move mark is reset, but the last
// position is not, so the first motion starts from whatever the state holds.
void UI_VERIFY_replay_ipw_display(UI_VERIFY_s* v, ZQS::PARAM* operation, ZQS::PATH_entity* path) {
  if (!v) return;
  UI_VERIFY_first_move_done(v) = 0;
  if (!path) return;
  for (PATH_event_s* event = PATH_ENTITY_ask_first_event(path); event; event = PATH_ENTITY_ask_next_event(path, event))
    UI_VERIFY_step_ipw_display(v, operation, path, event);
}

// The display's type decides the route. The kind, part flag and tolerance matter only for milling,
// and the turning record only for turning.
tag_t UI_VERIFY_create_ipw_object(ZQS::PARAM* operation, IPWDSP_display* display, tag_t part, int kind,
                                  const double* turning_record, const double* csys_origin, const double* csys_matrix,
                                  bool part_flag, double part_tolerance) {
  if (!display) return NULL_TAG;
  if (!display->is_turning())
    return facet_workpiece(static_cast<IPWDSP_mill*>(display)->ask_simulation(), operation, part, kind, csys_origin,
                           csys_matrix, part_flag, part_tolerance);
  return revolve_workpiece(display, part, turning_record, csys_origin, csys_matrix);
}

// Collects the part geometry, turns it into facets and adds them to the simulation. False means
// that nothing was added, either for lack of geometry or because no facets came out.
bool UI_VERIFY_add_part_to_simulation(MKTK_model_s* simulation, ZQS::PARAM* operation, bool part_flag,
                                      double part_tolerance) {
  if (!operation || !simulation) return false;
  return with_pool("IPWDSP_mill: Temporary geometry pool", [&](CMEM_pool_s* pool) {
    // The list is made in the temporary pool and goes with it, so no way out needs to delete it.
    RING_header_s* list = CAMGEOM_create_list_in_pool(pool, pool);
    if (!list) return false;
    CAMGEOM_init_list_custom(list, true, 0);
    // The operation's own part, else the part of the geometry group it
    // inherits it from (an operation under WORKPIECE has none of its own).
    if (NCGEOM_read_camgeom_list_wo_app(operation, list, 3000) <= 0 &&
        NCGEOM_read_geometry_of_groups(operation, list, 3000) <= 0)
      return false;
    const double up[3] = {0, 0, 1};
    const std::vector<float> facets = IPW_MODEL_prepare_facets(list, up, true, true, part_flag, part_tolerance);
    if (facets.empty()) return false;
    MKTK_AddPart(simulation, facets);
    return true;
  });
}

// Plots the first operation found among the selected nodes, or from the dialog's current node
// onward when there is no navigator. The result is 1 even when nothing was plotted; only an error
// raised again leaves without it.
int UI_VERIFY_show_thickness_by_color(UI_VERIFY_s* v) {
  platform::WorkingIndicatorOn working;
  RING_header_s* collected = nullptr;
  CMEM_pool_s* dialog_pool = nullptr;
  UI_PARAM_s* dialog = nullptr;
  OPR_ipw_model_s* applied = nullptr;  // the IPW model made for this call
  // Every way out: the dialog object, the collected ring and the IPW model
  // made for the call go.
  auto release = [&] {
    // Each pointer is cleared as its object goes, so release can run twice. The dialog object must
    // go before the pool it was created in.
    if (applied) OPR_destroy_ipw_model(std::exchange(applied, nullptr));
    if (dialog) UI_CSTD_entry<2>(&dialog->head)(&dialog->head);
    dialog = nullptr;
    if (dialog_pool) CMEM_private_delete_pool(std::exchange(dialog_pool, nullptr));
    if (collected) RING_delete(std::exchange(collected, nullptr));
  };
  platform::callback_boundary(kSourceFile, __LINE__, [&] {
    RING_node_s* node = nullptr;
    if (v && v->navigator) {
      UI_ZID_arssion_s* session = UI_CAM_ask_session();
      RING_header_s* selected = UI_ONT_ask_selected_nodes(v->navigator);
      collected = UI_SETUP_collect_items(session ? session->ui_setup : nullptr, selected);
      // The selection ring is freed once the items are collected; the collected ring is kept,
      // since node points into it, and goes in release.
      UI_ONT_free_selected_nodes_ring(selected);
      node = collected ? collected->first : nullptr;
    } else if (v) {
      node = v->current_node;
    }
    mtClearStatusArea();
    mtStatusAreaImmediate(platform::translate("Show Thickness by Color"));
    while (node && !CAM_is_operation(static_cast<PARAM*>(node->app_data))) node = node->next;
    if (node) {
      PARAM* operation = static_cast<PARAM*>(node->app_data);
      dialog_pool = CMEM_private_create_pool("UI_SETUP__ipw_3D_show_thickness", 1024);
      dialog = UI_CAM_create_ui_obj(operation, dialog_pool);
      // Turning operations are passed over without a message.
      if (!TOPR_is_turning(operation)) {
        tag_t part = NULL_TAG;
        const bool part_found = SIM_KIM_find_geometry_of_operation(operation, 3000, &part);
        const ZQS::Pair tol = operation->ask_pair(PARAM_ATT_TOLERANCES);
        // A tolerance below 1e-10 counts as unset and becomes 0.0001: the pair 0 and 0.03 is used
        // as 0.0001 and 0.03.
        double tolerances[2] = {tol[0] < 1e-10 ? 0.0001 : tol[0], tol[1] < 1e-10 ? 0.0001 : tol[1]};
        tag_t workpiece = NULL_TAG;
        bool made = false;
        OPR_ipw_model_s* model = OPR_apply_tp(dialog ? dialog->param : operation, &workpiece, &made);
        // Only a model made by this call may be destroyed here; one that existed before belongs to
        // someone else.
        if (made) applied = model;
        const std::string name = operation->name();
        if (!model) {
          ERROR_lprintf("No valid path in operation %s. Cannot create fringe plot.", name.c_str());
        } else if (!model->workpiece && workpiece == NULL_TAG) {
          ERROR_lprintf("No blank defined in operation %s. Cannot create fringe plot.", name.c_str());
        } else {
          // The plot's input: the workpiece's simulation (its part joined
          // from the operation's part geometry: mode 0), the tolerances and
          // the operation's name.
          ZQS::Cam::ANALYZE_IPW_input_data_s input;
          input.simulation = model->workpiece;
          input.facet_model = workpiece;
          input.part_body_count = part_found ? 1 : 0;
          // The input keeps pointers to this tag and to the name's text below, so both are
          // declared where they outlive the plot.
          input.part_bodies = &part;
          input.distance_mode = 0;
          input.first_tolerance = tolerances[0];
          input.second_tolerance = tolerances[1];
          const std::string name_copy = name;
          input.name = name_copy.c_str();
          // Deleted before the model it measures.
          std::unique_ptr<ZQS::Cam::IFringePlot> plot{ZQS::Cam::FringePlot_Factory::Create(&input)};
          // Nothing is displayed, and no options are offered, unless the computation succeeds.
          if (plot && plot->Compute(operation, nullptr)) {
            plot->Display();
            plot->EditOptions();
          }
        }
        // The exchange leaves null behind, so the release at the end does not destroy the model a
        // second time.
        if (applied) OPR_destroy_ipw_model(std::exchange(applied, nullptr));
        mtClearStatusArea();
      }
    }
  }, [&](const host::Error& error) {
    // Done first because raising the error again would skip the release after the boundary.
    release();
    const int code = error.code();
    // Codes from 3295000 to 3299999, and the one named constant, are shown in a dialog and end
    // here. The silent code ends without a message, and the rest go on to the caller.
    if (code == UI_VERIFY_kThicknessShown || (code >= 3295000 && code <= 3299999)) {
      mtErrorDialog(platform::translate("Show 3d IPW Thickness Error"), {error.message()});
    } else if (code != UI_VERIFY_kThicknessSilent) {
      // Raised again: the status text is cleared on this road too.
      mtClearStatusArea();
      throw error;
    }
  });
  release();
  mtClearStatusArea();
  return 1;
}

}  // extern "C"
