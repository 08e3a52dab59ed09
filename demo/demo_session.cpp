#include "demo_session.hpp"

#include <iterator>
#include <memory>
#include <ostream>

#include "demo_param.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "tools/ui_cutter.hpp"

namespace demo {
namespace {

// The host's creator of parameter dialogs: a UI_PARAM dialog over the object,
// in the pool the caller gives.
UI_PARAM_s* create_param_dialog(CMEM_pool_s* pool, PARAM* object) {
  UI_PARAM_init_class();
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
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

// What the host registers at start-up: groups get parameter dialogs,
// milling operations the demo host's operation dialog, tools the tool
// dialog class of the library.
constexpr CreatorRow kCreatorRows[] = {
    {CAM_CLASS_NCGRP, "group", create_param_dialog},
    {CAM_CLASS_MILL_OPER, "mill_planar", create_operation_dialog},
    {CAM_CLASS_PMOP_FC, "face_milling", create_operation_dialog},
    {CAM_CLASS_PMOP_FB, "floor_wall", create_operation_dialog},
    {CAM_CLASS_CUTTER, "mill_tool", UI_CUTTER_create_dialog},
};

void fill_creator_table(UI_CAM_ui_objects_s* table) {
  int row = 0;
  for (const auto& r : kCreatorRows) {
    table[row].class_id = r.class_id;
    host::copy_bounded(table[row].icon, sizeof table[row].icon, r.icon);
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
    host::PoolGuard pool("demo session dialogs");
    create_and_report(operation, pool.get(), out);
    create_and_report(tool, pool.get(), out);
  }
  OM_delete_object(tool);
  OM_delete_object(operation);
}

}  // namespace demo
