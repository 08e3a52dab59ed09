#include "host/cam/param_describe.hpp"

#include <algorithm>

#include "host/cam/object_ids.hpp"
#include "host/om/object_model.hpp"

namespace {

struct Description {
  int index;
  int type;
  const char* label;
};

// Labels and core types of the catalogue; attributes without a row are
// described from their storage type and named by their catalogue name.
constexpr Description kDescriptions[] = {
    {4, CAM_ATT_REAL_KIND, "Stepover Percent"},
    {8, CAM_ATT_INT, "Tool Display"},
    {9, CAM_ATT_FEED, "Side Cut Feed"},
    {17, CAM_ATT_FEED, "Cut Feed"},
    {265, CAM_ATT_REAL, "Part Stock"},
    {366, CAM_ATT_REAL_KIND, "Steep Angle"},
    {1313, CAM_ATT_REAL, "Intol"},
    {1314, CAM_ATT_REAL, "Outtol"},
    {6114, CAM_ATT_INT, "Cut Pattern"},
    {6115, CAM_ATT_SHORT, "Number of Passes"},
    {6116, CAM_ATT_OBJECT, "Path Display"},
    {6117, CAM_ATT_TEXT, "Remark"},
    {6118, CAM_ATT_LOGICAL, "Use Tool Holder"},
    {121, CAM_ATT_TAG, "Start of Path Events"},
    {122, CAM_ATT_TAG, "End of Path Events"},
    {130, CAM_ATT_TAG_LIST, "Geometry Members"},
    {6100, CAM_ATT_FLOAT, "Engage Height"},
    {6101, CAM_ATT_TEXT, "Post Text"},
    {6102, CAM_ATT_TAG, "Clearance Plane"},
    {6103, CAM_ATT_POINT, "From Point"},
    {6104, CAM_ATT_VECTOR, "Tool Axis Vector"},
    {6105, CAM_ATT_REAL_LIST, "Cut Levels"},
    {6106, CAM_ATT_INT_LIST, "Level Types"},
    {6107, CAM_ATT_TAG_LIST, "Check Geometry"},
    {6108, CAM_ATT_POINT_KIND, "Return Point"},
    {6109, CAM_ATT_VECTOR_KIND, "Gohome Vector"},
    {6110, CAM_ATT_REAL_LIST_KIND, "Level Depths"},
    {6111, CAM_ATT_REAL, "Tool Diameter"},
    {6112, CAM_ATT_INT, "Tool Number"},
};

int type_of_storage(const ZQS::PARAM_att_def_s& def) {
  switch (def.type) {
    case ZQS::PARAM_ATT_INT: return CAM_ATT_INT;
    case ZQS::PARAM_ATT_REAL: return CAM_ATT_REAL;
    // A length is a real of a further kind: read and written as a length.
    case ZQS::PARAM_ATT_LENGTH: return CAM_ATT_REAL_KIND;
    case ZQS::PARAM_ATT_LOGICAL: return CAM_ATT_LOGICAL;
    case ZQS::PARAM_ATT_TAG: return CAM_ATT_TAG;
    case ZQS::PARAM_ATT_STRING: return CAM_ATT_TEXT;
    case ZQS::PARAM_ATT_TAG_LIST: return CAM_ATT_TAG_LIST;
    case ZQS::PARAM_ATT_POINT: return CAM_ATT_POINT;
    case ZQS::PARAM_ATT_REAL_LIST: return CAM_ATT_REAL_LIST;
    case ZQS::PARAM_ATT_INT_LIST: return CAM_ATT_INT_LIST;
    default: return CAM_ATT_OBJECT;
  }
}

}  // namespace

int PARAM_ask_att_description(const ZQS::PARAM*, int index, PARAM_att_description_s* description) {
  const ZQS::PARAM_att_def_s* def = ZQS::PARAM_find_att_def(index);
  if (!def || !description) return 1;
  for (const auto& d : kDescriptions) {
    if (d.index != index) continue;
    description->type = d.type;
    description->label = d.label;
    return 0;
  }
  description->type = type_of_storage(*def);
  description->label = def->name;
  return 0;
}

std::vector<ZQS::PARAM_component_s> PARAM_ask_components(const ZQS::PARAM* param) {
  if (!param) return {};
  if (!param->components.empty()) return param->components;
  ZQS::PARAM_component_s all;
  for (const auto& def : ZQS::PARAM_att_catalogue()) all.indexes.push_back(def.index);
  return {all};
}

void CUTTER_list_attributes(const ZQS::PARAM* tool, std::vector<int>& indexes) {
  for (const auto& component : PARAM_ask_components(tool))
    indexes.insert(indexes.end(), component.indexes.begin(), component.indexes.end());
}

std::vector<int> PARAM_ask_inheritable_attributes(const ZQS::PARAM* param) {
  std::vector<int> out;
  if (!param) return out;
  for (const auto& def : ZQS::PARAM_att_catalogue())
    if (param->can_inherit(def.index)) out.push_back(def.index);
  for (const auto* def : ZQS::PARAM_added_att_defs())
    if (param->can_inherit(def->index)) out.push_back(def->index);
  std::sort(out.begin(), out.end());
  return out;
}

bool PARAM_is_cutter(const ZQS::PARAM* param) {
  if (!param) return false;
  int id = PARAM_ask_class_id(param);
  return id == CAM_CLASS_CUTTER || OM_is_subclass(id, CAM_CLASS_CUTTER);
}
