#include "host/cam/cam_geometry.hpp"

#include <set>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"

namespace {

// Operations flagged host side, by tag.
struct GeometryFlags {
  std::set<std::uint32_t> user_defined_tool;
  std::set<std::uint32_t> not_editable;
};

GeometryFlags& flags() { return host::context().slot<GeometryFlags>(); }

void set_flag(std::set<std::uint32_t>& set, const ZQS::PARAM* object, bool on) {
  if (!object) return;
  if (on)
    set.insert(object->GetTag());
  else
    set.erase(object->GetTag());
}

bool has_flag(const std::set<std::uint32_t>& set, const ZQS::PARAM* object) {
  return object && set.count(object->GetTag()) != 0;
}

bool is_geometry_list(const ZQS::PARAM* object, int index) {
  return object && object->defines(index) && object->ask_att_type(index) == ZQS::PARAM_ATT_TAG_LIST;
}

}  // namespace

bool NCGEOM_is_inherited_geom_type(const ZQS::PARAM* object, int type) {
  if (!is_geometry_list(object, type)) return false;
  return object->ask_state(type) == ZQS::PARAM_STATE_INHERITED && object->ask_inheritance_source(type) != nullptr;
}

std::uint32_t NCGEOM_get_tag_of_geom_index(const ZQS::PARAM* object, int index) {
  if (!is_geometry_list(object, index) || !object->has_own(index)) return 0;
  const std::vector<ZQS::Tag> tags = object->ask_tag_list(index);
  return tags.empty() ? 0 : tags.front();
}

bool PMOP_has_user_defined_tool(const ZQS::PARAM* operation) {
  return CAM_is_of_class(operation, CAM_CLASS_PMOP) && has_flag(flags().user_defined_tool, operation);
}
void PMOP_set_user_defined_tool(ZQS::PARAM* operation, bool on) { set_flag(flags().user_defined_tool, operation, on); }

bool OPR_is_geometry_not_editable(const ZQS::PARAM* operation) {
  return CAM_is_of_class(operation, OPRClassId) && has_flag(flags().not_editable, operation);
}
void OPR_set_geometry_not_editable(ZQS::PARAM* operation, bool on) { set_flag(flags().not_editable, operation, on); }
