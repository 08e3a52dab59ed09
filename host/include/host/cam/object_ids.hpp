// Class ids of CAM objects and the class-based queries of parameter objects
// (tool type, operation subtype, drive method, interface class name, builder data).
#pragma once

#include <cstdint>
#include <string>

#include "host/cam/param.hpp"
#include "host/om/object_model.hpp"

// Class ids that the CAM core exports (99-119; builders take 120-129, the
// interface frameworks 130-139, interface components 140 on).
constexpr std::int16_t CAM_CLASS_PARAM = 99;          // parameter object (abstract)
constexpr std::int16_t CAM_CLASS_NCGRP = 100;         // group of the setup
constexpr std::int16_t CAM_CLASS_CUTTER = 101;        // tool
constexpr std::int16_t CAM_CLASS_OLDOPR = 102;        // classic operation
constexpr std::int16_t CAM_CLASS_SCOPR = 103;         // surface-contour operation
constexpr std::int16_t CAM_CLASS_GMCOP = 104;         // generic motion operation
constexpr std::int16_t CAM_CLASS_NCMCT_HEAD = 105;    // machine-tool head
constexpr std::int16_t CAM_CLASS_NCMCT_TURRET = 106;  // machine-tool turret
constexpr std::int16_t CAM_CLASS_UDOP = 107;          // user-defined operation
constexpr std::int16_t CAM_CLASS_MILL_OPER = 108;     // milling operation
constexpr std::int16_t CAM_CLASS_NCMTHD = 109;        // method group (a group of the method view)
constexpr std::int16_t CAM_CLASS_TURN_MTHD = 110;     // turning method (TURN_mthd)
constexpr std::int16_t CAM_CLASS_MEOP = 111;          // machining-element operation: stands for an operation
constexpr std::int16_t CAM_CLASS_TTDOPR = 112;        // tool-table driven operation (base class)
constexpr std::int16_t CAM_CLASS_TTD_TURN = 113;      // turning operation, derived from TTDOPR

constexpr int CAM_TURRET_KIND_ATTRIBUTE = 2015;       // string attribute of turrets


namespace ZQS::CamBuilder {

// A builder of the CAM core (the object behind a builder dialog).
class CamBuilder : public ZQS::OM::TaggedObject {};

}  // namespace ZQS::CamBuilder

using PARAM = ZQS::PARAM;

// The object's 16-bit object-model class id; -1 for null.
std::int16_t PARAM_ask_class_id(const PARAM* object);
// Host side: creates a parameter object of one of the classes above.
PARAM* PARAM_create(std::int16_t class_id);
const char* PARAM_ask_ui_class_name(const PARAM* object);
int CUTTER_ask_type(const PARAM* tool);
int CUTTER_ask_subtype(const PARAM* tool);
int OPR_ask_subtype(const PARAM* operation);
int RM_ask_entity_subtype(const PARAM* object);
// The surface-contour operation's drive method: whether it has one, whether
// its own qualifying query holds, and its type.
bool SCOPR_ask_dpm(const PARAM* operation, bool* qualifies);
int SCOPR_ask_dpm_type(const PARAM* operation);
std::string NCMCT_ask_turret_kind(const PARAM* turret);
// Builder data of the object's interface component.
bool CSO_ask_data_loaded(const PARAM* object);
void CSO_unload_data(PARAM* object);
// The machining mode of a method group (PARAM::machining_mode).
int NCMTHD_ask_machining_mode(const PARAM* method);
// Runs the user exit of a user-defined operation (nothing without one).
void UDOP_run_user_exit(PARAM* operation);
