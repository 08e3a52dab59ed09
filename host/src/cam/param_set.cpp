/*
 * Tells what a parameter is called, which items a parameter object's set holds and which of its
 * parameters are required. The answers come from tables in a slot of the current context, filled
 * beforehand by the functions of namespace host and keyed by parameter index or by the object's
 * tag. Attributes registered as live are read from the object again at every ask and appended to
 * its stored set. Object references in live values are turned into names, with boundaries
 * described by their members and settings.
 */
#include "host/cam/param_set.hpp"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/om/object_model.hpp"
#include "host/ring.hpp"
#include "host/error.hpp"

namespace {

// The tables hold tags and indices but no object pointers, so an entry does not keep its object
// alive. `failures` is consulted before `described`, and `asked` owns the vectors that
// PARAM_ask_param_set hands out for objects with live attributes.
struct ParamSetState {
  std::map<int, PARAM_att_info_s> described;
  std::map<int, int> failures;  // index -> error code
  std::map<ZQS::Tag, std::vector<ZQS::PARAM_item>> sets;
  std::map<ZQS::Tag, std::vector<int>> required;
  std::map<ZQS::Tag, std::vector<int>> live;             // attributes read when the set is asked for
  std::map<ZQS::Tag, std::vector<ZQS::PARAM_item>> asked;  // the set last answered, with the live items
};

ParamSetState& param_set_state() { return host::context().slot<ParamSetState>(); }

// The parameter type that shows an attribute of that kind.
int type_of_kind(ZQS::PARAM_att_type_t kind) {
  switch (kind) {
    case ZQS::PARAM_ATT_INT: return PARAM_type_int;
    case ZQS::PARAM_ATT_REAL: return PARAM_type_double;
    case ZQS::PARAM_ATT_LENGTH: return PARAM_type_double_length;
    case ZQS::PARAM_ATT_LOGICAL: return PARAM_type_logical;
    case ZQS::PARAM_ATT_TAG: return PARAM_type_string;  // the name of the object it refers to
    case ZQS::PARAM_ATT_STRING: return PARAM_type_string;
    case ZQS::PARAM_ATT_PAIR: return PARAM_type_2d_length;
    case ZQS::PARAM_ATT_POINT: return PARAM_type_3d;
    case ZQS::PARAM_ATT_TAG_LIST: return PARAM_type_vla_string;  // the names of the objects it holds
    case ZQS::PARAM_ATT_REAL_LIST: return PARAM_type_vla_real;
    default: return PARAM_type_object;  // shows no value
  }
}

// What a boundary holds beyond the defaults, in brackets: open, the second
// material side, a plane of its own (a face boundary's is its face's), and the custom data on the boundary and
// its members; nothing for a closed boundary of the defaults.
std::string boundary_settings(const BND_boundary_s& boundary) {
  std::vector<std::string> parts;
  if (boundary.type == 1) parts.push_back("open");
  if (boundary.material_side == 2) parts.push_back("material side 2");
  if (boundary.plane_type == 0 && !boundary.from_face) parts.push_back("plane user-defined");
  const RING_header_s* ring = boundary.members;
  // One buffer serves all the texts below, because push_back copies it into a string before the
  // next snprintf overwrites it.
  char text[64];
  double value = 0.0, other = 0.0;
  int unit = 0;
  if (GM_APP_ask_stock_on_list(ring, &value)) std::snprintf(text, sizeof text, "stock %g", value), parts.push_back(text);
  if (GM_APP_ask_offset_on_list(ring, &value)) std::snprintf(text, sizeof text, "offset %g", value), parts.push_back(text);
  if (GM_APP_ask_cut_feedrate_on_list(ring, &value, &unit))
    std::snprintf(text, sizeof text, "cut feed rate %g", value), parts.push_back(text);
  if (GM_APP_ask_tolerances_on_list(ring, &value, &other))
    std::snprintf(text, sizeof text, "tolerances %g/%g", value, other), parts.push_back(text);
  int with_data = 0;
  // A null ring counts as having no members.
  for (const RING_node_s* m = ring ? ring->first : nullptr; m; m = m->next) with_data += GM_APP_has_any_item_data(m);
  if (with_data > 0) parts.push_back(std::to_string(with_data) + " members with custom data");
  if (parts.empty()) return {};
  std::string out = " (";
  // With "open" and "stock 0.5" the result is " (open, stock 0.5)". The leading space lets
  // object_name append it directly, and an empty result adds nothing.
  for (std::size_t k = 0; k < parts.size(); ++k) out += (k ? ", " : "") + parts[k];
  return out + ")";
}

// The name of a setup object or of geometry; "" for a tag that names nothing.
std::string object_name(ZQS::Tag tag) {
  if (!tag) return {};
  // The cast gives null both for an unknown tag and for an object of another class, and the search
  // then goes on to geometry and boundaries.
  if (const auto* object = dynamic_cast<const ZQS::PARAM*>(OM_ask_object_of_tag(tag))) return object->name();
  const host::geom::Entity* entity = host::geom::find(tag);
  if (entity) return entity->name;
  // A boundary object of the CAM core: its members, and the face it was made from.
  if (const BND_boundary_s* boundary = GM_ask_boundary(tag)) {
    const host::geom::Entity* face = host::geom::find(boundary->face);
    return "boundary of " + std::to_string(BND_ask_count_members(boundary)) + " members" +
           (boundary->from_face && face ? " from " + face->name : std::string()) + boundary_settings(*boundary);
  }
  return {};
}

// The alternative stored in the value follows the attribute's type and has to agree with what
// type_of_kind announces: a pair or a point becomes a list of doubles, a tag list a list of names,
// and an unlisted type holds no value.
ZQS::PARAM_item_value live_value(const ZQS::PARAM& param, int attribute) {
  switch (param.ask_att_type(attribute)) {
    case ZQS::PARAM_ATT_INT: return param.ask_int(attribute);
    case ZQS::PARAM_ATT_REAL:
    case ZQS::PARAM_ATT_LENGTH: return param.ask_real(attribute);
    case ZQS::PARAM_ATT_LOGICAL: return param.ask_logical(attribute);
    case ZQS::PARAM_ATT_TAG: {
      const ZQS::Tag tag = param.ask_tag(attribute);
      const auto* object = tag ? dynamic_cast<const ZQS::PARAM*>(OM_ask_object_of_tag(tag)) : nullptr;
      // A zero tag, or one that no longer leads to a parameter object, shows as an empty string.
      return object ? object->name() : std::string();
    }
    case ZQS::PARAM_ATT_STRING: return param.ask_string(attribute);
    case ZQS::PARAM_ATT_REAL_LIST: return param.ask_real_list(attribute);
    case ZQS::PARAM_ATT_TAG_LIST: {
      std::vector<std::string> names;
      // A tag without a name still adds an empty string, so the names stay in step with the tags.
      for (ZQS::Tag tag : param.ask_tag_list(attribute)) names.push_back(object_name(tag));
      return names;
    }
    case ZQS::PARAM_ATT_PAIR: {
      const ZQS::Pair pair = param.ask_pair(attribute);
      return std::vector<double>{pair[0], pair[1]};
    }
    case ZQS::PARAM_ATT_POINT: {
      const ZQS::Point3 point = param.ask_point(attribute);
      return std::vector<double>(point.begin(), point.end());
    }
    default: return std::monostate{};
  }
}

}  // namespace

// Throws for an index with a recorded failure and for one never described. With a null `info` the
// call just tests whether the index can be described.
void PARAM_ask_att_by_index(int index, PARAM_att_info_s* info) {
  ParamSetState& s = param_set_state();
  // The failure goes first, so it also hides a description that exists for the same index.
  if (auto failure = s.failures.find(index); failure != s.failures.end())
    throw host::Error(failure->second, "parameter " + std::to_string(index) + " cannot be described");
  auto found = s.described.find(index);
  if (found == s.described.end())
    throw host::Error(PARAM_kUndefinedParameter, "undefined parameter " + std::to_string(index));
  if (info) *info = found->second;
}

// Without live attributes the pointer leads to the stored set, or is null if there is none. With
// live attributes it leads into `asked`, and the next ask for the same object overwrites what it
// points to. Asks for other objects leave it valid, since map nodes do not move.
const std::vector<ZQS::PARAM_item>* PARAM_ask_param_set(const ZQS::PARAM* param) {
  if (!param) return nullptr;
  ParamSetState& s = param_set_state();
  auto found = s.sets.find(param->GetTag());
  auto live = s.live.find(param->GetTag());
  if (live == s.live.end()) return found == s.sets.end() ? nullptr : &found->second;
  std::vector<ZQS::PARAM_item>& set = s.asked[param->GetTag()];
  set = found == s.sets.end() ? std::vector<ZQS::PARAM_item>{} : found->second;
  // Live items come after the stored ones and are not merged with them: an attribute present in
  // both appears twice.
  for (int attribute : live->second) set.push_back({attribute, PARAM_SOURCE_USER, live_value(*param, attribute)});
  return &set;
}

// Returns a copy, empty for null and for an object without a list.
std::vector<int> PARAM_ask_required_list(const ZQS::PARAM* param) {
  if (!param) return {};
  ParamSetState& s = param_set_state();
  auto found = s.required.find(param->GetTag());
  return found == s.required.end() ? std::vector<int>{} : found->second;
}

namespace host {

void define_parameter(int index, std::string name, int type, int gen_level) {
  param_set_state().described[index] = PARAM_att_info_s{std::move(name), type, gen_level};
}

// Code 0 takes the failure back; the description, if there was one, then answers again.
void fail_parameter_description(int index, int code) {
  if (code == 0)
    param_set_state().failures.erase(index);
  else
    param_set_state().failures[index] = code;
}

// Replaces the stored items. Live attributes are kept apart and go on being appended.
void set_param_set(const ZQS::PARAM* param, std::vector<ZQS::PARAM_item> items) {
  if (param) param_set_state().sets[param->GetTag()] = std::move(items);
}

void set_required_list(const ZQS::PARAM* param, std::vector<int> indices) {
  if (param) param_set_state().required[param->GetTag()] = std::move(indices);
}

// Registers attributes whose values are read at each ask. Calls add up for the same object, and
// repeated attributes are not filtered out.
void add_live_param_items(const ZQS::PARAM* param, std::vector<int> attributes) {
  if (!param) return;
  ParamSetState& s = param_set_state();
  for (int attribute : attributes) {
    const ZQS::PARAM_att_def_s* def = ZQS::PARAM_find_att_def(attribute);
    // A description given earlier through define_parameter is kept. An attribute without a
    // definition gets no description here but still joins the live list.
    if (def && !s.described.count(attribute))
      s.described[attribute] = PARAM_att_info_s{def->name, type_of_kind(def->type), PARAM_regen};
  }
  auto& live = s.live[param->GetTag()];
  live.insert(live.end(), attributes.begin(), attributes.end());
}

}  // namespace host
