/*
 * Tracks which operations are open for change and keeps an IPW grid, save flag and facet body for
 * them, keyed by operation tag in one IpwSaveState held by the host context. OPR_begin_change must
 * come before the grid bytes, IPW state or save flag can be set, and OPR_end_change closes the
 * bracket. A stored grid can be turned into a facet body in a part through the mesh callbacks. For
 * a separate component file, OPR_ask_ipw_facet_body_part_file finds or creates and loads the part,
 * and OPR_save_ipw_facet_body_part_file then writes the body into it.
 */
#include "host/cam/ipw_save.hpp"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "adapters.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/visualize.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/parts.hpp"
#include "host/pool.hpp"
#include "host/units.hpp"

namespace {

struct IpwSaveState {
  // Nesting depth per operation; an entry is erased when its depth returns to zero.
  std::map<ZQS::Tag, int> open_brackets;
  int begun = 0;
  int ended = 0;
  std::map<ZQS::Tag, std::unique_ptr<ZQS::PATH_ipw_grid>> grids;
  std::map<ZQS::Tag, bool> save_flags;  // cleared flags (a path starts with its flag set)
  bool component_possible = true;
  std::string component_directory;
  std::map<ZQS::Tag, std::string> component_files;
  std::map<tag_t, std::string> component_parts;  // part made here and its file
  std::map<ZQS::Tag, tag_t> facet_bodies;
  int saves = 0;
};
IpwSaveState& ipw_save_state() { return host::context().slot<IpwSaveState>(); }

// Guards the setters: raises unless the operation has at least one open bracket. The text in what
// becomes the prefix of the error message.
void ipw_save_require_bracket(const ZQS::PARAM* operation, const char* what) {
  if (!operation) ERROR_raise(OPR_kIpwGridError, __FILE__, __LINE__, std::string(what) + ": no operation");
  const auto& open = ipw_save_state().open_brackets;
  const auto it = open.find(operation->GetTag());
  if (it == open.end() || it->second <= 0)
    ERROR_raise(OPR_kChangeBracketError, __FILE__, __LINE__,
                std::string(what) + ": the operation is not being changed (no begin-change)");
}

// The operation's name made safe as a piece of a file name.
std::string ipw_save_file_piece(const std::string& name) {
  std::string out;
  for (const char c : name) {
    // Explicit ASCII ranges keep the result independent of the locale. Other bytes become one
    // underscore each, so "A/B 1" gives "A_B_1".
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    out += plain ? c : '_';
  }
  return out.empty() ? std::string("_") : out;
}

std::string ipw_save_units_line() {
  return PART_ask_units() == PART_UNITS_INCH ? "units = inch\n" : "units = metric\n";
}

// Client data for the three callbacks below. The mesh is only borrowed, so it must outlive the
// call that uses them. The matrix is stored row by row.
struct IpwGridMesh {
  const MKTK_facet_mesh_s* mesh;
  double origin[3];
  double matrix[9];
};
// The grid's mesh into the coordinate system: p' = matrix (p - origin).
int ipw_grid_vertex(int index, double point[3], void* client) {
  const auto* g = static_cast<const IpwGridMesh*>(client);
  // A nonzero return reports an index outside the mesh; point is then left unwritten.
  if (index < 0 || index >= g->mesh->vertex_count) return 1;
  double d[3];
  // The origin is subtracted before rotating. With origin (10,0,0) and rows (0,1,0), (-1,0,0),
  // (0,0,1), the point (10,5,0) gives d = (0,5,0) and ends as (5,0,0).
  for (int c = 0; c < 3; ++c) d[c] = double(g->mesh->vertices[3 * index + c]) - g->origin[c];
  for (int r = 0; r < 3; ++r) point[r] = g->matrix[3 * r] * d[0] + g->matrix[3 * r + 1] * d[1] + g->matrix[3 * r + 2] * d[2];
  return 0;
}
// A normal is a direction, so it is rotated but not shifted by the origin. Its length survives
// only if the matrix rows are orthonormal.
int ipw_grid_normal(int index, double normal[3], void* client) {
  const auto* g = static_cast<const IpwGridMesh*>(client);
  if (index < 0 || index >= g->mesh->normal_count) return 1;
  const float* n = g->mesh->normals + 3 * index;
  for (int r = 0; r < 3; ++r) normal[r] = g->matrix[3 * r] * n[0] + g->matrix[3 * r + 1] * n[1] + g->matrix[3 * r + 2] * n[2];
  return 0;
}
// Vertices and normals are indexed separately, three entries per facet: facet 2 reads entries 6, 7
// and 8 of both arrays.
int ipw_grid_facet(int index, int vertices[3], int normals[3], void* client) {
  const auto* g = static_cast<const IpwGridMesh*>(client);
  if (index < 0 || index >= g->mesh->facet_count) return 1;
  for (int c = 0; c < 3; ++c) {
    vertices[c] = g->mesh->facet_vertices[3 * index + c];
    normals[c] = g->mesh->facet_normals[3 * index + c];
  }
  return 0;
}

}  // namespace

void OPR_begin_change(ZQS::PARAM* operation) {
  if (!operation) return;
  // Brackets nest: operator[] starts a new entry at 0, so two begins need two ends before the
  // operation counts as closed.
  ++ipw_save_state().open_brackets[operation->GetTag()];
  ++ipw_save_state().begun;
}

void OPR_end_change(ZQS::PARAM* operation) {
  auto& open = ipw_save_state().open_brackets;
  // A null operation takes the same error path as an unopened one, whereas OPR_begin_change
  // ignores null silently.
  const auto it = operation ? open.find(operation->GetTag()) : open.end();
  if (it == open.end() || it->second <= 0)
    ERROR_raise(OPR_kChangeBracketError, __FILE__, __LINE__, "end-change without begin-change");
  if (--it->second == 0) open.erase(it);
  ++ipw_save_state().ended;
}

namespace ZQS {

void PATH_ipw_grid::set_buffer(const unsigned char* buffer, int size) {
  ipw_save_require_bracket(operation_, "IPW grid");
  if (!buffer || size < 1) ERROR_raise(OPR_kIpwGridError, __FILE__, __LINE__, "IPW grid: no bytes given");
  // Copies the bytes over any earlier content, so the caller keeps ownership of its buffer.
  bytes_.assign(buffer, buffer + size);
}

// Builds a facet body from the stored bytes and returns its tag, or NULL_TAG if there are no
// bytes, no part, or a step reports failure. The pool guard lives until the function returns, so
// it outlasts the callbacks' use of the mesh.
tag_t PATH_ipw_grid::facet_into_part(tag_t part, bool whole, const double origin[3], const double matrix[9]) const {
  if (bytes_.empty() || part == NULL_TAG) return NULL_TAG;
  MKTK_model_s* model = MKTK_LoadModel(bytes_.data(), bytes_.size());
  if (!model) return NULL_TAG;
  host::PoolGuard pool("PATH_ipw_grid faceting pool");
  MKTK_facet_mesh_s mesh;
  tag_t made = NULL_TAG;
  try {
    if (whole) MKTK_SetFacetGridStep(model, 1, 1, 1);
    if (MKTK_GetZQIPWFac(model, -10, pool.get(), &mesh) > 0) {
      IpwGridMesh client{&mesh, {0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}};
      // A null origin or matrix keeps the zero origin or identity set above, leaving that part of
      // the transform without effect.
      for (int c = 0; c < 3 && origin; ++c) client.origin[c] = origin[c];
      for (int c = 0; c < 9 && matrix; ++c) client.matrix[c] = matrix[c];
      made = FACET_create_model(part, "IPW_GRID");
      if (made != NULL_TAG &&
          FACET_topol_add_facets_from_mesh_def(made, mesh.facet_count, mesh.vertex_count, mesh.normal_count,
                                               ipw_grid_vertex, ipw_grid_normal, ipw_grid_facet, &client) != 0) {
        // Removes the body when adding facets fails, so no partly filled model stays in the part.
        OBJ_delete(made);
        made = NULL_TAG;
      }
    }
  } catch (...) {
    // The model is a raw handle, so it has to be freed here before the exception travels on.
    MKTK_DeleteModel(model);
    throw;
  }
  MKTK_DeleteModel(model);
  return made;
}

PATH_ipw_grid* PATH_ipw_gridFactory::object(PARAM* operation) {
  if (!operation) return nullptr;
  // The first request creates the grid and later ones return the same object. The state owns it;
  // callers get a borrowed pointer.
  auto& grid = ipw_save_state().grids[operation->GetTag()];
  if (!grid) grid = std::make_unique<PATH_ipw_grid>(operation);
  return grid.get();
}

}  // namespace ZQS

// Lookup only: unlike the factory, it returns null instead of creating a grid.
ZQS::PATH_ipw_grid* PATH_ask_ipw_grid(const ZQS::PARAM* operation) {
  if (!operation) return nullptr;
  const auto& grids = ipw_save_state().grids;
  const auto it = grids.find(operation->GetTag());
  return it == grids.end() ? nullptr : it->second.get();
}

void PATH_set_ipw_state(ZQS::PARAM* operation, int state) {
  ipw_save_require_bracket(operation, "IPW state");
  OPR_path_s& path = OPR_edit_path_state(operation);
  path.ipw_state = state;
  // has_ipw is derived here so that it stays in step with the state.
  path.has_ipw = state != OPR_IPW_NONE;
}

void PATH_set_save_flag(ZQS::PARAM* operation, bool flag) {
  ipw_save_require_bracket(operation, "save flag");
  ipw_save_state().save_flags[operation->GetTag()] = flag;
}

bool PATH_ask_save_flag(const ZQS::PARAM* operation) {
  if (!operation) return false;
  const auto& flags = ipw_save_state().save_flags;
  const auto it = flags.find(operation->GetTag());
  // No entry means the flag was not touched and reads as set; a null operation reads as false.
  return it == flags.end() || it->second;
}

void OPR_getTopLevelMcs(const ZQS::PARAM* operation, double origin[3], double matrix[9]) {
  const ZQS::PARAM* top = nullptr;
  // Walks from the operation towards the root, overwriting top at each MCS, so the outermost wins.
  // If MCS B lies under MCS A, the result is A. With none found, the default-constructed csys is
  // used.
  for (const ZQS::PARAM* p = operation; p; p = CAM_ask_parent_in_view(p, CAM_VIEW_GEOMETRY))
    if (MILL_ORIENT_is_mcs(p)) top = p;
  MCS_csys_s csys;
  if (top) csys = MCS_ask_csys(top);
  csys.origin.to(origin);
  // The axes become the matrix rows, the layout that the grid's vertex callback multiplies with.
  csys.axes.x.to(matrix);
  csys.axes.y.to(matrix + 3);
  csys.axes.z.to(matrix + 6);
}

tag_t OPR_ask_ipw_facet_body_part_file(ZQS::PARAM* operation) {
  IpwSaveState& s = ipw_save_state();
  const tag_t work = PART_ask_work_part();
  if (!operation || work == NULL_TAG || !s.component_possible) return NULL_TAG;
  // The configured directory wins, then the work part's own, then the temporary directory.
  std::filesystem::path directory = s.component_directory;
  if (directory.empty()) {
    directory = PART_get_part_directory(work);
    if (directory.empty()) directory = host::temp_directory();
  }
  std::string stem = std::filesystem::path(PART_ask_filename_of_tag(work)).stem().string();
  // Work part "block.prt" with operation "ROUGH 1" gives "block_ROUGH_1_ipw.prt".
  const std::string file =
      (directory / (ipw_save_file_piece(stem) + "_" + ipw_save_file_piece(operation->name()) + "_ipw.prt")).string();
  std::error_code error;
  // symlink_status does not follow links, so a link is seen as one and refused below. With the
  // error code overload a failed query does not throw; it yields a type that is neither not_found
  // nor regular, and so ends in NULL_TAG.
  const auto status = std::filesystem::symlink_status(file, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    // Created: the new part's file, with the work part's units and no objects.
    try {
      host::write_file_atomically(file, ipw_save_units_line());
    } catch (const host::Error&) {
      return NULL_TAG;
    }
  } else if (status.type() != std::filesystem::file_type::regular) {
    return NULL_TAG;  // a link, directory, FIFO or device is no part file
  }
  tag_t part = NULL_TAG;
  if (PART_load(file.c_str(), &part) != 0 || part == NULL_TAG) return NULL_TAG;
  // Recorded only after a successful load; the component_parts entry is what lets the save
  // function accept this part.
  s.component_files[operation->GetTag()] = file;
  s.component_parts[part] = file;
  return part;
}

// Replaces the whole component file with the units line and this one body. The part must have come
// from OPR_ask_ipw_facet_body_part_file, or the call raises.
void OPR_save_ipw_facet_body_part_file(ZQS::PARAM* operation, tag_t part, tag_t body) {
  IpwSaveState& s = ipw_save_state();
  const auto found = s.component_parts.find(part);
  if (!operation || found == s.component_parts.end())
    ERROR_raise(OPR_kIpwGridError, __FILE__, __LINE__, "not a component part of an IPW");
  const std::vector<double>* vertices = host::cam::facet_model_vertices(body);
  if (!vertices) ERROR_raise(OPR_kIpwGridError, __FILE__, __LINE__, "the IPW facet body is no facet model");
  std::string text = ipw_save_units_line();
  text += "[facet_body " + std::to_string(body) + "]\n";
  text += "facets = " + std::to_string(FACET_ask_facet_count(body)) + "\n";
  text += "vertices = " + std::to_string(vertices->size() / 3) + "\n";
  char line[128];
  // Coordinates lie flat, three per vertex. The i + 2 bound skips an incomplete last triple,
  // matching the count above: 7 values give 2 vertices.
  for (std::size_t i = 0; i + 2 < vertices->size(); i += 3) {
    std::snprintf(line, sizeof line, "v %.9g %.9g %.9g\n", (*vertices)[i], (*vertices)[i + 1], (*vertices)[i + 2]);
    text += line;
  }
  // Written before the state changes, so a write that throws leaves the recorded body and the save
  // count as they were.
  host::write_file_atomically(found->second, text);
  s.facet_bodies[operation->GetTag()] = body;
  ++s.saves;
}

tag_t OPR_ask_ipw_facet_body(const ZQS::PARAM* operation) {
  if (!operation) return NULL_TAG;
  const auto& bodies = ipw_save_state().facet_bodies;
  const auto it = bodies.find(operation->GetTag());
  return it == bodies.end() ? NULL_TAG : it->second;
}

void CP_set_save_ipw_facet_model(bool on) { host::cam::visualize_preferences().save_ipw_facet_model = on ? 1 : 0; }

namespace host::cam {
// Running totals that are not lowered; begun minus ended is the number of brackets still open.
int change_brackets_begun() { return ipw_save_state().begun; }
int change_brackets_ended() { return ipw_save_state().ended; }
int ipw_grid_size(const ZQS::PARAM* operation) {
  const ZQS::PATH_ipw_grid* grid = PATH_ask_ipw_grid(operation);
  // -1 means no grid object exists, 0 that its buffer is empty.
  return grid ? static_cast<int>(grid->buffer().size()) : -1;
}
// When false, asking for the component part returns NULL_TAG before any file is touched.
void set_ipw_component_possible(bool possible) { ipw_save_state().component_possible = possible; }
void set_ipw_component_directory(const std::string& directory) { ipw_save_state().component_directory = directory; }
std::string ipw_component_file(const ZQS::PARAM* operation) {
  if (!operation) return {};
  const auto& files = ipw_save_state().component_files;
  const auto it = files.find(operation->GetTag());
  return it == files.end() ? std::string() : it->second;
}
int ipw_component_saves() { return ipw_save_state().saves; }
}  // namespace host::cam
