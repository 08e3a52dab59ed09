#include "param_items/ui_param_ptp_geom.hpp"

#include "framework/CamUI_DrillSurfaceDataObject.hpp"
#include "host/cam/geometry_display.hpp"
#include "host/cam/hole_geometry.hpp"
#include "host/cam/param.hpp"
#include "host/cam/ptp.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/uifw.hpp"
#include "legacy/ui_p2p_geom.hpp"

using ZQS::PARAM;

namespace {

constexpr int kPartSurfaceDisplayMode = 1;
constexpr double kSurfaceDisplaySize = 0.3;

// The core's point-to-point pool and current geometry ring while a hole
// list is edited: a temporary pool stands in when the core has none, and a
// ring made here is removed again, so that the core finds the pool and ring
// it had on every way out.
class PointListScope {
 public:
  explicit PointListScope(bool empty_ring) : pool_(CMEM_private_create_pool("Temp pool", 1024)) {
    previous_pool_ = PTP_ask_ptp_pool();
    if (!previous_pool_) PTP_set_ptp_pool(pool_);
    if (PTP_ask_current_geom_ring()) {
      if (empty_ring) ptpclearring();
      return;
    }
    RING_header_s* ring = RING_create_in_pool_private(pool_, __FILE__, __LINE__);
    ring->list_type = 1;
    PTP_set_current_geom_ring(ring);
    created_ring_ = true;
  }
  ~PointListScope() {
    if (created_ring_) PTP_set_current_geom_ring(nullptr);
    if (!previous_pool_) PTP_set_ptp_pool(nullptr);
    CMEM_private_delete_pool(pool_);
  }
  PointListScope(const PointListScope&) = delete;
  PointListScope& operator=(const PointListScope&) = delete;

 private:
  CMEM_pool_s* pool_;
  CMEM_pool_s* previous_pool_ = nullptr;
  bool created_ring_ = false;
};

// The menu edits the point list for the part of the edited object (the work part).
void run_geometry_menu() {
  edblkp().part = PART_ask_work_part();
  int first = 0, second = 0;
  pti150(&first, &second);
}

// Appends every entry of the current point list to the geometry, in order.
void append_point_list(tag_t geometry) {
  const PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
  for (const PTP_node_s* node = PTPFirstNode(ring); node; node = PTPNextNode(ring, node)) {
    tag_t hole = NULL_TAG;
    int data[PTP_HOLE_INTS] = {};
    double reals[PTP_HOLE_REALS] = {};
    PTPGetHoleData(node, &hole, data, reals);
    et1104(&geometry, &hole, data, reals);
  }
}

int hole_count(tag_t geometry) {
  const int key = PTP_HOLE_LIST_KEY;
  return rm503(&geometry, &key);
}

}  // namespace

void UI_PARAM_ptpop_surface_select(PARAM* param, ZQS::CamBuilder::DrillSurfaceBuilder* builder, int index,
                                   int /*unused*/) {
  UIFW_set_mode(UIFW_MODE_BUILDER_COMMAND);
  auto* data = ZQS::CamUI::DrillSurfaceDataObjectFactory::Create(builder, index);
  if (!builder) data->SetParamObject(param);
  DSS_refresh_display();
  UIFW_create_command("ZQS::CamUI::DrillSurface", data, nullptr);
  OM_delete_object(data);
}

void UI_PARAM_ptpop_surface_edit(PARAM* param, ZQS::CamBuilder::DrillSurfaceBuilder* builder, int index, int unused) {
  UI_PARAM_ptpop_surface_select(param, builder, index, unused);
}

void UI_PARAM_ptpop_geom_select(PARAM* param) {
  if (!param) return;
  PointListScope scope(true);
  run_geometry_menu();
  if (PTP_ask_num_pts() == 0) return;
  tag_t geometry = param->ask_tag(PTP_HOLE_GEOMETRY_ATT);
  if (geometry == NULL_TAG) {
    geometry = NCGEOM_create_geom_tag_of_type(NCGEOM_TYPE_HOLES);
    const tag_t part = PART_ask_work_part();
    const int type = NCGEOM_TYPE_HOLES;
    et0103(&part, &type, &geometry);
    param->set_tag(PTP_HOLE_GEOMETRY_ATT, geometry);
  }
  append_point_list(geometry);
}

void UI_PARAM_ptpop_geom_edit(PARAM* param) {
  if (!param) return;
  PointListScope scope(false);
  const tag_t geometry = param->ask_tag(PTP_HOLE_GEOMETRY_ATT);
  // An empty point list starts from the geometry's holes; a list already
  // current is edited as it is.
  if (PTP_ask_num_pts() == 0 && geometry != NULL_TAG) {
    const int n = hole_count(geometry);
    for (int i = 1; i <= n; ++i) {
      tag_t hole = NULL_TAG;
      int data[PTP_HOLE_INTS] = {};
      double reals[PTP_HOLE_REALS] = {};
      if (et1134(&geometry, &i, &hole, data, reals)) ptpappendnode(&hole, data, reals);
    }
  }
  run_geometry_menu();
  // The holes the geometry held before the edited list is appended go
  // afterwards, whatever list was current: counting the list instead would
  // keep old holes or drop edited ones when the two differ.
  const int held = geometry == NULL_TAG ? 0 : hole_count(geometry);
  if (geometry != NULL_TAG) append_point_list(geometry);
  param->notify_change(ZQS::PARAM_kNoticeAttributeChanged, PTP_HOLE_GEOMETRY_ATT);
  if (geometry != NULL_TAG && held > 0) {
    const int type = NCGEOM_TYPE_HOLES, first = 1;
    et1199(&geometry, &type, &first, &held);
  }
}

void UI_PARAM_ptpop_delete_item(PARAM* param, int index) {
  if (param && param->has_attribute(index)) param->remove_own(index);
}

void UI_PARAM_ptpop_delete_geom(PARAM* param) { PTP_delete_hole_geom(param); }

int UI_PARAM_ptpop_geom_exists(PARAM* param, int index) {
  if (!param) return 0;
  const tag_t geometry = param->ask_tag(index);
  if (geometry == NULL_TAG) return 0;
  if (index == PTP_HOLE_GEOMETRY_ATT) return hole_count(geometry) != 0 ? 1 : 0;
  return 1;
}

void UI_PARAM_ptpop_surface_display(tag_t surface, int mode) {
  if (surface == NULL_TAG) return;
  if (mode == kPartSurfaceDisplayMode) {
    const int color = -1, first = 0, second = 1, third = 0;
    gt573e(&color, &surface, &first, &second, &third);
  } else if (mode == 2 || mode == 3) {
    CAM_GEOMETRY_TYPE_display(surface, kSurfaceDisplaySize);
  }
}

void UI_PARAM_ptpop_geom_display(tag_t geometry) {
  if (geometry == NULL_TAG) return;
  const int view = -1;
  gt331(&view);
  PTPOP_geom_display(geometry);
}
