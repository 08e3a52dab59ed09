#include "host/cam/mcs.hpp"

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdint>
#include <map>
#include <utility>
#include <numbers>

#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"

namespace {

using host::geom::Vec3;

// Objects are known by their tag (an object made at the address of a
// destroyed one is another object); objects without a tag by their address.
using McsKey = std::pair<std::uint32_t, const void*>;

struct McsState {
  std::map<McsKey, MCS_csys_s> systems;
};

MCS_csys_s& csys_of(const ZQS::PARAM* object) {
  std::uint32_t tag = object ? object->GetTag() : 0;
  return host::context().slot<McsState>().systems[{tag, tag ? nullptr : object}];
}

// Rodrigues' rotation of v about the unit axis k.
Vec3 turn(const Vec3& v, const Vec3& k, double radians) {
  double c = std::cos(radians), s = std::sin(radians);
  return v * c + host::geom::cross(k, v) * s + k * (host::geom::dot(k, v) * (1.0 - c));
}

}  // namespace

MCS_csys_s MCS_ask_csys(const ZQS::PARAM* object) { return csys_of(object); }

void MCS_set_origin(ZQS::PARAM* object, const double origin[3]) { csys_of(object).origin = Vec3::from(origin); }

void MCS_rotate(ZQS::PARAM* object, double angle, int choice) {
  if (choice < MCS_ROTATE_PLUS_ZM || choice > MCS_ROTATE_MINUS_YM) return;
  MCS_csys_s& csys = csys_of(object);
  const Vec3 axes[3] = {csys.axes.z, csys.axes.x, csys.axes.y};  // ZM, XM, YM in choice order
  const Vec3 k = axes[choice / 2];
  const double radians = (choice % 2 == 0 ? angle : -angle) * std::numbers::pi / 180.0;
  csys.axes.x = turn(csys.axes.x, k, radians);
  csys.axes.y = turn(csys.axes.y, k, radians);
  csys.axes.z = turn(csys.axes.z, k, radians);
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
