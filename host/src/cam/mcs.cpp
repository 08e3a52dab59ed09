#include "host/cam/mcs.hpp"

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdint>
#include <map>
#include <utility>
#include <numbers>

#include "geom/vector_ops.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/cam/object_ids.hpp"
#include "host/geom/xform.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "setup_internal.hpp"

namespace {

using host::geom::Vec3;

// Objects are known by their tag (an object made at the address of a
// destroyed one is another object); objects without a tag by their address.
using McsKey = std::pair<std::uint32_t, const void*>;

struct McsState {
  std::map<McsKey, MCS_csys_s> systems;
};

MCS_csys_s& stored_csys(const ZQS::PARAM* object) {
  std::uint32_t tag = object ? object->GetTag() : 0;
  return host::context().slot<McsState>().systems[{tag, tag ? nullptr : object}];
}

// The coordinate system of a tag attribute; 0 when the object holds none.
tag_t system_of(const ZQS::PARAM* object, int attribute) {
  if (!object || !object->defines(attribute)) return NULL_TAG;
  const tag_t system = object->ask_tag(attribute);
  double origin[3], matrix[9];
  return CSYS_ask_origin_and_matrix(system, origin, matrix) ? system : NULL_TAG;
}

MCS_csys_s from_system(tag_t system) {
  double origin[3], matrix[9];
  CSYS_ask_origin_and_matrix(system, origin, matrix);
  return {Vec3::from(origin), {Vec3::from(matrix), Vec3::from(matrix + 3), Vec3::from(matrix + 6)}};
}

// The object's MCS: that of its system of tag 59 when it holds one.
MCS_csys_s& csys_of(const ZQS::PARAM* object) {
  MCS_csys_s& csys = stored_csys(object);
  if (tag_t system = system_of(object, PARAM_ATT_MCS)) csys = from_system(system);
  return csys;
}

// Writes a changed MCS back to the object's system of tag 59.
void sync_system(const ZQS::PARAM* object, const MCS_csys_s& csys) {
  tag_t system = system_of(object, PARAM_ATT_MCS);
  if (!system) return;
  double origin[3], matrix[9];
  csys.origin.to(origin);
  csys.axes.x.to(matrix);
  csys.axes.y.to(matrix + 3);
  csys.axes.z.to(matrix + 6);
  CSYS_set_origin_and_matrix(system, origin, matrix);
}

// A group given another system: the operations below it name it as theirs.
void follow_in_setup(ZQS::PARAM* group) {
  if (const SETUP* setup = CAM_ask_setup_of_object(group); setup && setup->holds(group)) SETUP_follow_mcs(*setup, group);
}

// A new coordinate system of the part at the origin and orientation.
tag_t new_system(const double origin[3], const double matrix[9]) {
  tag_t system = NULL_TAG;
  ES_create_csys_in_wkpt(origin, MX_create_matrix(matrix), &system);
  return system;
}

// Rodrigues' rotation of v about the unit axis k.
Vec3 turn(const Vec3& v, const Vec3& k, double radians) {
  double c = std::cos(radians), s = std::sin(radians);
  return v * c + host::geom::cross(k, v) * s + k * (host::geom::dot(k, v) * (1.0 - c));
}

// Moves of an MCS or RCS are undone with the rest of the model: the old
// position of the object's MCS and of the system about to move is recorded.
struct SavedPosition {
  McsKey key;
  bool had_csys = false;
  MCS_csys_s csys;
  tag_t system = NULL_TAG;
  double origin[3] = {};
  double matrix[9] = {};
};

void restore_position(void* data) {
  const auto* saved = static_cast<const SavedPosition*>(data);
  auto& systems = host::context().slot<McsState>().systems;
  if (saved->had_csys)
    systems[saved->key] = saved->csys;
  else
    systems.erase(saved->key);
  if (saved->system) CSYS_set_origin_and_matrix(saved->system, saved->origin, saved->matrix);
}

void release_position(void* data) { delete static_cast<SavedPosition*>(data); }

void log_position(const ZQS::PARAM* object, tag_t system) {
  if (UNDO_is_backing()) return;
  auto* saved = new SavedPosition;
  const std::uint32_t tag = object ? object->GetTag() : 0;
  saved->key = {tag, tag ? nullptr : object};
  const auto& systems = host::context().slot<McsState>().systems;
  if (auto it = systems.find(saved->key); it != systems.end()) {
    saved->had_csys = true;
    saved->csys = it->second;
  }
  if (system && CSYS_ask_origin_and_matrix(system, saved->origin, saved->matrix)) saved->system = system;
  UNDO_ZQ_register_undo_handler(restore_position, saved, release_position);
}

}  // namespace

MCS_csys_s MCS_ask_csys(const ZQS::PARAM* object) { return csys_of(object); }

void MCS_set_origin(ZQS::PARAM* object, const double origin[3]) {
  log_position(object, system_of(object, PARAM_ATT_MCS));
  MCS_csys_s& csys = csys_of(object);
  csys.origin = Vec3::from(origin);
  sync_system(object, csys);
}

void MCS_rotate(ZQS::PARAM* object, double angle, int choice) {
  if (choice < MCS_ROTATE_PLUS_ZM || choice > MCS_ROTATE_MINUS_YM) return;
  log_position(object, system_of(object, PARAM_ATT_MCS));
  MCS_csys_s& csys = csys_of(object);
  const Vec3 axes[3] = {csys.axes.z, csys.axes.x, csys.axes.y};  // ZM, XM, YM in choice order
  const Vec3 k = axes[choice / 2];
  const double radians = (choice % 2 == 0 ? angle : -angle) * std::numbers::pi / 180.0;
  csys.axes.x = turn(csys.axes.x, k, radians);
  csys.axes.y = turn(csys.axes.y, k, radians);
  csys.axes.z = turn(csys.axes.z, k, radians);
  sync_system(object, csys);
}

ZQS::PARAM* MCS_ask_governing_mcs(const ZQS::PARAM* object) {
  // A turning tool works in the orientation assigned to it.
  if (CUTTER_is_tool(object))
    if (PARAM* orientation = CSO_ask_object_of_tag(object->ask_tag(PARAM_ATT_TURN_ORIENTATION)))
      return TURN_ORIENT_is_orientation(orientation) ? orientation : nullptr;
  for (const ZQS::PARAM* p = object; p; p = CAM_ask_parent_in_view(p, CAM_VIEW_GEOMETRY))
    if (MILL_ORIENT_is_mcs(p) || TURN_ORIENT_is_orientation(p)) return const_cast<ZQS::PARAM*>(p);
  return nullptr;
}

int CUTTER_AssignTurnOrientToAll(PARAM* orientation) {
  const SETUP* setup = CAM_ask_setup_of_object(orientation);
  if (!setup || !TURN_ORIENT_is_orientation(orientation)) return 0;
  std::vector<PARAM*> tools;
  std::vector<const PARAM*> pending{orientation};
  for (std::size_t i = 0; i < pending.size(); ++i)
    for (PARAM* member : setup->members(pending[i])) {
      pending.push_back(member);
      PARAM* tool = setup->parent(member, CAM_VIEW_MACHINE);
      if (OPR_is_operation(member) && CUTTER_is_tool(tool) && std::find(tools.begin(), tools.end(), tool) == tools.end())
        tools.push_back(tool);
    }
  for (PARAM* tool : tools) tool->set_tag(PARAM_ATT_TURN_ORIENTATION, orientation->GetTag());
  return static_cast<int>(tools.size());
}

bool MCS_map_wcs_to_mcs(const ZQS::PARAM* object) {
  const ZQS::PARAM* mcs = MCS_ask_governing_mcs(object);
  if (!mcs) return false;
  const MCS_csys_s csys = MCS_ask_csys(mcs);
  host::geom::set_work_wcs(host::geom::Wcs{csys.origin, csys.axes});
  return true;
}

void MCS_update_object(ZQS::PARAM* object) {
  const tag_t system = MCS_ask_displayed_system();
  double origin[3], matrix[9];
  if (!object || !CSYS_ask_origin_and_matrix(system, origin, matrix)) return;
  // The object holding the system already is left as it is (no write).
  if (object->ask_tag(PARAM_ATT_MCS) != system) {
    object->set_tag(PARAM_ATT_MCS, system);
    follow_in_setup(object);
  }
  stored_csys(object) = from_system(system);
}

void MCS_set_position(ZQS::PARAM* object, const double origin[3], const double matrix[9]) {
  if (!object) return;
  log_position(object, system_of(object, PARAM_ATT_MCS));
  if (tag_t system = system_of(object, PARAM_ATT_MCS)) {
    CSYS_set_origin_and_matrix(system, origin, matrix);
  } else if (tag_t made = new_system(origin, matrix)) {
    object->set_tag(PARAM_ATT_MCS, made);
    follow_in_setup(object);
  }
  if (tag_t system = system_of(object, PARAM_ATT_MCS)) stored_csys(object) = from_system(system);
}

void RCS_update_object(ZQS::PARAM* object) {
  const tag_t system = RCS_ask_displayed_system();
  double origin[3], matrix[9];
  if (!object || !CSYS_ask_origin_and_matrix(system, origin, matrix)) return;
  if (object->ask_tag(PARAM_ATT_RCS) != system) object->set_tag(PARAM_ATT_RCS, system);
}

void RCS_set_position(ZQS::PARAM* object, const double origin[3], const double matrix[9]) {
  if (!object) return;
  const tag_t rcs = system_of(object, PARAM_ATT_RCS);
  if (rcs && rcs != system_of(object, PARAM_ATT_MCS)) {
    log_position(object, rcs);
    CSYS_set_origin_and_matrix(rcs, origin, matrix);
  } else if (tag_t made = new_system(origin, matrix)) {
    object->set_tag(PARAM_ATT_RCS, made);
  }
}
