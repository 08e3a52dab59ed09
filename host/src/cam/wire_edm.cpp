// The wire-EDM operation stand-in: its values as parameter attributes (so
// that they inherit and are undone like every attribute), the update
// request, and the wire-EDM feature with its geometry pool.
#include "host/cam/wire_edm.hpp"

#include <map>
#include <memory>
#include <set>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/pool.hpp"

namespace {

struct WireEdmState {
  std::map<std::uint32_t, int> update_requests;
  std::map<std::uint32_t, ZQS::Cam::IWedmFeatureGeom> feature_geom;
  std::set<WEOP_feature_s*> features;
  std::uint32_t next_feature = 1;
};
WireEdmState& wire_edm_state() { return host::context().slot<WireEdmState>(); }

int wedm_ask_int(const ZQS::PARAM* operation, int attribute) {
  return WEOP_is_wire_edm(operation) ? operation->ask_int(attribute) : 0;
}
void wedm_set_int(ZQS::PARAM* operation, int attribute, int value) {
  if (WEOP_is_wire_edm(operation)) operation->set_int(attribute, value);
}
double wedm_ask_length(const ZQS::PARAM* operation, int attribute) {
  return WEOP_is_wire_edm(operation) ? operation->ask_length(attribute) : 0.0;
}
void wedm_set_length(ZQS::PARAM* operation, int attribute, double value) {
  if (WEOP_is_wire_edm(operation)) operation->set_length(attribute, value);
}
int wedm_flag(int value) { return value != 0 ? 1 : 0; }

constexpr int kWedmPartBoundaries = 3003;

}  // namespace

bool WEOP_is_wire_edm(const ZQS::PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_WEOP); }

int WEOP__ask_cut_type(const ZQS::PARAM* operation) {
  return WEOP_is_wire_edm(operation) ? operation->wire_cut_type : -1;
}

int WEOP__ask_axis_type(const ZQS::PARAM* operation) {
  return operation && operation->defines(WEOP_ATT_AXIS_TYPE) ? operation->ask_int(WEOP_ATT_AXIS_TYPE) : 2;
}
bool WEOP__set_axis_type(ZQS::PARAM* operation, int axis_type) {
  if (!WEOP_is_wire_edm(operation) || axis_type < 2 || axis_type > 4) return false;
  operation->set_int(WEOP_ATT_AXIS_TYPE, axis_type);
  return true;
}

int WEOP__ask_cutoff_flag(const ZQS::PARAM* o) { return wedm_flag(wedm_ask_int(o, WEOP_ATT_CUTOFF_FLAG)); }
void WEOP__set_cutoff_flag(ZQS::PARAM* o, int flag) { wedm_set_int(o, WEOP_ATT_CUTOFF_FLAG, wedm_flag(flag)); }
int WEOP__ask_backburn_flag(const ZQS::PARAM* o) { return wedm_flag(wedm_ask_int(o, WEOP_ATT_BACKBURN_FLAG)); }
void WEOP__set_backburn_flag(ZQS::PARAM* o, int flag) { wedm_set_int(o, WEOP_ATT_BACKBURN_FLAG, wedm_flag(flag)); }
int WEOP__ask_roughpass_flag(const ZQS::PARAM* o) { return wedm_flag(wedm_ask_int(o, WEOP_ATT_ROUGHPASS_FLAG)); }
void WEOP__set_roughpass_flag(ZQS::PARAM* o, int flag) { wedm_set_int(o, WEOP_ATT_ROUGHPASS_FLAG, wedm_flag(flag)); }
int WEOP__ask_overlap_flag(const ZQS::PARAM* o) { return wedm_flag(wedm_ask_int(o, WEOP_ATT_OVERLAP_FLAG)); }
void WEOP__set_overlap_flag(ZQS::PARAM* o, int flag) { wedm_set_int(o, WEOP_ATT_OVERLAP_FLAG, wedm_flag(flag)); }
int WEOP__ask_cut_direction(const ZQS::PARAM* o) { return wedm_ask_int(o, WEOP_ATT_CUT_DIRECTION); }
void WEOP__set_cut_direction(ZQS::PARAM* o, int direction) {
  if (direction >= 0 && direction <= 2) wedm_set_int(o, WEOP_ATT_CUT_DIRECTION, direction);
}

double WEOP__ask_lower_plane(const ZQS::PARAM* o) { return wedm_ask_length(o, WEOP_ATT_LOWER_PLANE); }
void WEOP__set_lower_plane(ZQS::PARAM* o, double v) { wedm_set_length(o, WEOP_ATT_LOWER_PLANE, v); }
double WEOP__ask_upper_plane(const ZQS::PARAM* o) { return wedm_ask_length(o, WEOP_ATT_UPPER_PLANE); }
void WEOP__set_upper_plane(ZQS::PARAM* o, double v) { wedm_set_length(o, WEOP_ATT_UPPER_PLANE, v); }
double WEOP__ask_backburn_distance(const ZQS::PARAM* o) { return wedm_ask_length(o, WEOP_ATT_BACKBURN_DISTANCE); }
void WEOP__set_backburn_distance(ZQS::PARAM* o, double v) { wedm_set_length(o, WEOP_ATT_BACKBURN_DISTANCE, v); }
double WEOP__ask_cutoff_distance(const ZQS::PARAM* o) { return wedm_ask_length(o, WEOP_ATT_CUTOFF_DISTANCE); }
void WEOP__set_cutoff_distance(ZQS::PARAM* o, double v) { wedm_set_length(o, WEOP_ATT_CUTOFF_DISTANCE, v); }
double WEOP__ask_cutoff_stock(const ZQS::PARAM* o) { return wedm_ask_length(o, WEOP_ATT_CUTOFF_STOCK); }
void WEOP__set_cutoff_stock(ZQS::PARAM* o, double v) { wedm_set_length(o, WEOP_ATT_CUTOFF_STOCK, v); }
double WEOP__ask_nocore_stock(const ZQS::PARAM* o) { return wedm_ask_length(o, WEOP_ATT_NOCORE_STOCK); }
void WEOP__set_nocore_stock(ZQS::PARAM* o, double v) { wedm_set_length(o, WEOP_ATT_NOCORE_STOCK, v); }
double WEOP__ask_overlap_distance(const ZQS::PARAM* o) { return wedm_ask_length(o, WEOP_ATT_OVERLAP_DISTANCE); }
void WEOP__set_overlap_distance(ZQS::PARAM* o, double v) { wedm_set_length(o, WEOP_ATT_OVERLAP_DISTANCE, v); }

int WEOP__ask_finish_passes(const ZQS::PARAM* o) { return wedm_ask_int(o, WEOP_ATT_FINISH_PASSES); }
void WEOP__set_finish_passes(ZQS::PARAM* o, int count) { wedm_set_int(o, WEOP_ATT_FINISH_PASSES, count); }
int WEOP__ask_rough_passes(const ZQS::PARAM* o) { return wedm_ask_int(o, WEOP_ATT_ROUGH_PASSES); }
void WEOP__set_rough_passes(ZQS::PARAM* o, int count) { wedm_set_int(o, WEOP_ATT_ROUGH_PASSES, count); }

void PARAM_request_update(ZQS::PARAM* object) {
  if (object) ++wire_edm_state().update_requests[object->GetTag()];
}

WEOP_feature_s* WEOP_create_feature() {
  auto feature = std::make_unique<WEOP_feature_s>();
  feature->geometry_pool = CMEM_private_create_pool("WEOP feature geometry", 1024);
  feature->tag = wire_edm_state().next_feature++;
  wire_edm_state().features.insert(feature.get());
  return feature.release();
}

void WEOP_delete_feature_geometry_pool(WEOP_feature_s* feature) {
  if (!feature) return;
  // What the rings and lists named lived in the pools (or in the caller's).
  feature->list = feature->fbnd_list = feature->lower = feature->upper = nullptr;
  delete feature->side_edges;
  feature->side_edges = nullptr;
  if (feature->kept_pool) CMEM_private_delete_pool(feature->kept_pool);
  feature->kept_pool = nullptr;
  if (!feature->geometry_pool) return;
  CMEM_private_delete_pool(feature->geometry_pool);
  feature->geometry_pool = nullptr;
}

void WEOP_delete_feature(WEOP_feature_s* feature) {
  if (!feature || wire_edm_state().features.erase(feature) == 0) return;
  WEOP_delete_feature_geometry_pool(feature);
  delete feature;
}

ZQS::Cam::IWedmFeatureGeom* ZQS::Cam::AskWedmFeatureGeom(const ZQS::PARAM* object) {
  if (!WEOP_is_wire_edm(object)) return nullptr;
  return &wire_edm_state().feature_geom[object->GetTag()];
}

int WE_new_read_geom_to_list(ZQS::PARAM* operation, RING_header_s* list) {
  if (!WEOP_is_wire_edm(operation) || !GM_is_boundary_list(list)) return 0;
  const WE_geometry_record_s* record = WE_ask_geometry_record(operation);
  if (!record) return NCGEOM_read_all_bnds_of_type(operation, list, kWedmPartBoundaries);
  int added = 0;
  for (std::size_t k = 0; k < record->lower.size(); ++k) {
    if (record->axis_type == 4 && k < record->upper.size()) {
      // A four-axis pair: the face boundary hands both boundaries to the item.
      FBND_face_bnd_s* fbnd = FBND_create(nullptr, nullptr);
      fbnd->lower = GM_ask_boundary(record->lower[k]);
      fbnd->upper = GM_ask_boundary(record->upper[k]);
      if (GM_add_fbnd_to_list(list, list->last, fbnd)) ++added;
      fbnd->lower = fbnd->upper = nullptr;
      FBND_delete(fbnd);
    } else if (GM_append_tag_item(list, record->lower[k])) {
      ++added;
    }
  }
  return added;
}

int host::cam::wedm_update_requests(const ZQS::PARAM* object) {
  if (!object) return 0;
  const auto& requests = wire_edm_state().update_requests;
  const auto found = requests.find(object->GetTag());
  return found == requests.end() ? 0 : found->second;
}

int host::cam::wedm_live_features() { return static_cast<int>(wire_edm_state().features.size()); }
