#include <new>

#include "host/cam/object_ids.hpp"

namespace {

struct CamClass {
  std::int16_t id;
  const char* name;
  const char* base;
};

constexpr CamClass kCamClasses[] = {
    {CAM_CLASS_NCGRP, "ZQS::NCGRP", "ZQS::PARAM"},
    {CAM_CLASS_CUTTER, "ZQS::CUTTER", "ZQS::PARAM"},
    {CAM_CLASS_OLDOPR, "ZQS::OLDOPR", "ZQS::PARAM"},
    {CAM_CLASS_SCOPR, "ZQS::SCOPR", "ZQS::PARAM"},
    {CAM_CLASS_GMCOP, "ZQS::GmcOp", "ZQS::PARAM"},
    {CAM_CLASS_NCMCT_HEAD, "ZQS::NCMCT_head", "ZQS::PARAM"},
    {CAM_CLASS_NCMCT_TURRET, "ZQS::NCMCT_turret", "ZQS::PARAM"},
    {CAM_CLASS_UDOP, "ZQS::UDOP", "ZQS::PARAM"},
    {CAM_CLASS_MILL_OPER, "ZQS::MILL_OPER", "ZQS::PARAM"},
    {CAM_CLASS_NCMTHD, "ZQS::NCMTHD", "ZQS::NCGRP"},
    {CAM_CLASS_TURN_MTHD, "ZQS::TURN_mthd", "ZQS::PARAM"},
    {CAM_CLASS_MEOP, "ZQS::MEOP", "ZQS::PARAM"},
    {CAM_CLASS_TTDOPR, "ZQS::TTDOPR", "ZQS::PARAM"},
    {CAM_CLASS_TTD_TURN, "ZQS::TTD_turn", "ZQS::TTDOPR"},
};

ZQS::OM::Object* create_param(void* memory) { return ::new (memory) ZQS::PARAM(); }
std::size_t size_of_param() { return sizeof(ZQS::PARAM); }

// The CAM core's classes are known to the object model before any library loads.
const bool kRegistered = [] {
  OM_register_host_class(CAM_CLASS_PARAM, "ZQS::PARAM", "ZQS::OM::TaggedObject", nullptr, size_of_param);
  for (const auto& c : kCamClasses) OM_register_host_class(c.id, c.name, c.base, create_param, size_of_param);
  return true;
}();

}  // namespace

PARAM* PARAM_create(std::int16_t class_id) {
  auto* object = static_cast<PARAM*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
  object->set_class_id(static_cast<std::uint16_t>(class_id));
  return object;
}

std::int16_t PARAM_ask_class_id(const PARAM* object) {
  return object ? static_cast<std::int16_t>(object->class_id()) : std::int16_t{-1};
}
const char* PARAM_ask_ui_class_name(const PARAM* object) {
  const char* name = object ? object->ask_builder_dialog_class() : nullptr;
  return name ? name : "";
}
int CUTTER_ask_type(const PARAM* tool) { return tool ? tool->tool_type : 0; }
int CUTTER_ask_subtype(const PARAM* tool) { return tool ? tool->tool_subtype : 0; }
int OPR_ask_subtype(const PARAM* operation) { return operation ? operation->subtype : 0; }
int RM_ask_entity_subtype(const PARAM* object) { return object ? object->entity_subtype : 0; }

bool SCOPR_ask_dpm(const PARAM* operation, bool* qualifies) {
  const bool has = operation && operation->has_drive_method;
  if (qualifies) *qualifies = has && operation->drive_method_qualifies;
  return has;
}

int SCOPR_ask_dpm_type(const PARAM* operation) { return operation ? operation->drive_method_type : 0; }
std::string NCMCT_ask_turret_kind(const PARAM* turret) { return turret ? turret->turret_kind : std::string(); }
bool CSO_ask_data_loaded(const PARAM* object) { return object && object->builder_data_loaded; }

void CSO_unload_data(PARAM* object) {
  if (object) object->builder_data_loaded = false;
}

void UDOP_run_user_exit(PARAM* operation) {
  if (!operation || !operation->user_exit) return;
  ++operation->user_exit_runs;
  operation->user_exit(operation);
}

int NCMTHD_ask_machining_mode(const PARAM* method) { return method ? method->machining_mode : 0; }
