#include "demo_session.hpp"

#include <iterator>
#include <memory>
#include <ostream>

#include "demo_oper_dialogs.hpp"
#include "demo_param.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "sample_dialogs.hpp"
#include "tools/ui_cutter.hpp"

namespace demo {
namespace {

// The demo host's group dialog: a parameter dialog whose item list holds the
// tolerance, stock, feed, material, orientation and distance-or-percent items
// of the library, so that a group's values are edited through the library's
// own items.
constexpr int kDemoItemsDialogClass = 9002;
// The list is host/testing/sample_dialogs.hpp's, copied once into the
// records the run loop reads.
template <std::size_t N>
struct ItemRecords {
  explicit ItemRecords(const host::testing::SampleDialogItem (&items)[N]) {
    for (std::size_t i = 0; i < N; ++i) UI_CSTD_set_item_id(&records[i], items[i].id, items[i].label);
  }
  CAM_item_id_s records[N];
};

// Entry 113: the same list whatever the mode asks (available, default or
// customised). The list is static: the run loop does not free it.
CAM_items_list_s* group_items(UI_CSTD_s*, int) {
  static ItemRecords items(host::testing::kSampleGroupItems);
  static CAM_items_list_s list{items.records, static_cast<int>(std::size(items.records))};
  return &list;
}

UI_PARAM_s* create_items_dialog(CMEM_pool_s* pool, PARAM* object) {
  static UI_PARAM_descriptor_s descriptor;
  // Part Material puts the picked material into the work part.
  if (PART_ask_work_part() == NULL_TAG) host::geom::set_work_part("sample_block.prt");
  UI_PARAM_init_class();
  if (begin_class_setup(descriptor, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, kDemoItemsDialogClass))
    set_descriptor_entry<113>(descriptor.entries, group_items);
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, descriptor.entries, __FILE__, __LINE__);
  dialog->param = object;
  return dialog;
}

// The demo host's MCS group dialog: the library's coordinate-system items.
constexpr int kDemoCsysDialogClass = 9003;
CAM_items_list_s* csys_items(UI_CSTD_s*, int) {
  static ItemRecords items(host::testing::kSampleCsysItems);
  static CAM_items_list_s list{items.records, static_cast<int>(std::size(items.records))};
  return &list;
}

UI_PARAM_s* create_csys_dialog(CMEM_pool_s* pool, PARAM* object) {
  static UI_PARAM_descriptor_s descriptor;
  UI_PARAM_init_class();
  if (begin_class_setup(descriptor, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, kDemoCsysDialogClass))
    set_descriptor_entry<113>(descriptor.entries, csys_items);
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, descriptor.entries, __FILE__, __LINE__);
  dialog->param = object;
  return dialog;
}

struct CreatorRow {
  int class_id;
  const char* icon;
  UI_CAM_creator_fn creator;
};

// The demo host's operation dialog: a parameter dialog whose own run shows
// a few of the operation's parameters (the operation dialogs of the library
// come later), the depth per cut inherited from the method among them.
constexpr int kDemoOperationDialogClass = 9001;
constexpr ParamField kOperationFields[] = {
    {"Stepover (% of Tool Diameter)", PARAM_ATT_STEPOVER_PERCENT, false},
    {"Depth per Cut", PARAM_ATT_DEPTH_PER_CUT, false},
};

int run_operation_dialog(UI_CSTD_s* head, const char* title, const char*, const char*) {
  UI_PARAM_s* dialog = UI_PARAM_of(head);
  if (!dialog->param) return MT_ANSWER_CANCEL;
  return edit_param_fields(*dialog->param, title ? title : dialog->param->name(), kOperationFields);
}

UI_PARAM_s* create_operation_dialog(CMEM_pool_s* pool, PARAM* object) {
  static UI_PARAM_descriptor_s descriptor;
  UI_PARAM_init_class();
  if (begin_class_setup(descriptor, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, kDemoOperationDialogClass))
    set_descriptor_entry<51>(descriptor.entries, run_operation_dialog);
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, descriptor.entries, __FILE__, __LINE__);
  dialog->param = object;
  return dialog;
}

// What the host registers at start-up: groups get the demo host's group
// dialog over the library's items (a milling workpiece too, whose geometry
// row offers its part and blank), the milling operations (CAVITY_MILL,
// FLOOR_FINISH) a planar-milling operation dialog and the classic operations
// (DRILLING) a drilling one, face and floor-and-wall milling the demo host's
// small operation dialog, tools the tool dialog class of the library, MCS
// groups a dialog of the coordinate-system items.
constexpr CreatorRow kCreatorRows[] = {
    {CAM_CLASS_NCGRP, "group", create_items_dialog},
    {CAM_CLASS_NCMTHD, "", create_items_dialog},  // method groups keep the navigator's own icon
    {CAM_CLASS_MILL_GEOM, "", create_items_dialog},  // so do milling workpieces
    {CAM_CLASS_MILL_OPER, "mill_planar", create_planar_milling_dialog},
    {CAM_CLASS_OLDOPR, "drilling", create_drilling_dialog},
    {CAM_CLASS_PMOP_FC, "face_milling", create_operation_dialog},
    {CAM_CLASS_PMOP_FB, "floor_wall", create_operation_dialog},
    {CAM_CLASS_CUTTER, "mill_tool", UI_CUTTER_create_dialog},
    {CAM_CLASS_MILL_ORIENT, "", create_csys_dialog},  // MCS groups: their coordinate systems
};

void fill_creator_table(UI_CAM_ui_objects_s* table) {
  int row = 0;
  for (const auto& r : kCreatorRows) {
    table[row].class_id = r.class_id;
    platform::copy_bounded(table[row].icon, sizeof table[row].icon, r.icon);
    table[row].creator = r.creator;
    ++row;
  }
  table[row].class_id = UI_CAM_kEndRow;
}

void create_and_report(PARAM* object, CMEM_pool_s* pool, std::ostream& out) {
  UI_PARAM_s* dialog = UI_CAM_create_ui_obj(object, pool);
  out << "dialog object of " << object->name() << ": ";
  if (!dialog) {
    out << "none (no creator for its class)\n";
    return;
  }
  out << "class " << dialog->head.descriptor[0].class_number << ", edits "
      << (dialog->param ? dialog->param->name() : std::string("nothing")) << "\n";
}

}  // namespace

CamUiSession::CamUiSession(UI_SETUP_s& record) : session_(std::make_unique<UI_ZID_arssion_s>()) {
  session_->ui_setup = &record;
  UI_ZID_art_session(session_.get());
  fill_creator_table(UI_ZID_arssion_ask_index_att());
  UI_CAM_STATUS_register_ui_component();
}

CamUiSession::~CamUiSession() { UI_ZID_art_session(nullptr); }

int CamUiSession::creator_classes() { return static_cast<int>(std::size(kCreatorRows)); }

void run_session_demonstration(std::ostream& out) {
  UI_SETUP_s setup_record{};
  CamUiSession session(setup_record);
  out << "CAM session installed, " << CamUiSession::creator_classes() << " classes in the creator table\n";

  PARAM* operation = PARAM_create(CAM_CLASS_MILL_OPER);
  operation->set_name("FACE_MILLING");
  PARAM* tool = PARAM_create(CAM_CLASS_CUTTER);
  tool->set_name("END_MILL_D10");
  {
    platform::PoolGuard pool("demo session dialogs");
    create_and_report(operation, pool.get(), out);
    create_and_report(tool, pool.get(), out);
  }
  OM_delete_object(tool);
  OM_delete_object(operation);
}

}  // namespace demo
