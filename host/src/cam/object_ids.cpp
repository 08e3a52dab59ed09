#include "host/cam/object_ids.hpp"

std::int16_t PARAM_ask_class_id(const PARAM* object) { return object ? object->ClassId() : -1; }
const char* PARAM_ask_ui_class_name(const PARAM* object) { return object ? object->ui_class_name.c_str() : ""; }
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
