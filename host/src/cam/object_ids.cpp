/*
 * Registers the CAM core's classes with the object model at start-up and answers class questions
 * about PARAM objects. Class tests go through CAM_is_of_class to is_subclass, which keeps its
 * answers for ids below 256 in a table shared by those tests. Objects are made as plain PARAMs and
 * get their class id afterwards, so the tests compare ids and not C++ types. The remaining
 * functions read or write fields of a PARAM, many of them behind such a class test, and accept a
 * null object.
 */
#include <new>

#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/teach_mode.hpp"
#include "host/geom/display.hpp"

namespace {

struct CamClass {
  std::int16_t id;
  const char* name;
  const char* base;
};

// Each row gives an id, the class name and the name of its base. A base is either ZQS::PARAM or a
// row further up, so it is registered before the classes that name it; put a new row below its
// base. The base also decides the class tests further down: FeatureProcessGeometry sits under
// FBM_geom, MILL_geom and NCGEOM, so it counts as each of these.
constexpr CamClass kCamClasses[] = {
    {CAM_CLASS_OPR, "ZQS::OPR", "ZQS::PARAM"},
    {CAM_CLASS_NCGRP, "ZQS::NCGRP", "ZQS::PARAM"},
    {CAM_CLASS_CUTTER, "ZQS::CUTTER", "ZQS::NCGRP"},
    {CAM_CLASS_OLDOPR, "ZQS::OLDOPR", "ZQS::OPR"},
    {CAM_CLASS_SCOPR, "ZQS::SCOPR", "ZQS::OPR"},
    {CAM_CLASS_GMCOP, "ZQS::GmcOp", "ZQS::OPR"},
    {CAM_CLASS_NCMCT_HEAD, "ZQS::NCMCT_head", "ZQS::NCGRP"},
    {CAM_CLASS_NCMCT_TURRET, "ZQS::NCMCT_turret", "ZQS::NCGRP"},
    {CAM_CLASS_UDOP, "ZQS::UDOP", "ZQS::OPR"},
    {CAM_CLASS_MILL_OPER, "ZQS::MILL_OPER", "ZQS::OPR"},
    {CAM_CLASS_NCMTHD, "ZQS::NCMTHD", "ZQS::NCGRP"},
    {CAM_CLASS_TURN_MTHD, "ZQS::TURN_mthd", "ZQS::PARAM"},
    {CAM_CLASS_MEOP, "ZQS::MEOP", "ZQS::PARAM"},
    {CAM_CLASS_TTDOPR, "ZQS::TTDOPR", "ZQS::OPR"},
    {CAM_CLASS_TTD_TURN, "ZQS::TTD_turn", "ZQS::TTDOPR"},
    {CAM_CLASS_NCTASK, "ZQS::NCTASK", "ZQS::NCGRP"},
    {CAM_CLASS_NCGEOM, "ZQS::NCGEOM", "ZQS::NCGRP"},
    {CAM_CLASS_MILL_ORIENT, "ZQS::MILL_orient", "ZQS::NCGEOM"},
    {CAM_CLASS_MILL_GEOM, "ZQS::MILL_geom", "ZQS::NCGEOM"},
    {CAM_CLASS_NCMCT, "ZQS::NCMCT", "ZQS::NCGRP"},
    {CAM_CLASS_NCMCT_POCKET, "ZQS::NCMCT_pocket", "ZQS::NCGRP"},
    {CAM_CLASS_CUTTER_ASSM, "ZQS::CUTTER_assm", "ZQS::NCGRP"},
    {CAM_CLASS_NCOPTIM, "ZQS::NCOPTIM", "ZQS::PARAM"},
    {CAM_CLASS_CLIPBOARD, "ZQS::CAM_clipboard", "ZQS::NCGRP"},
    {CAM_CLASS_FBM_GEOM, "ZQS::FBM_geom", "ZQS::MILL_geom"},
    {CAM_CLASS_HMOP, "ZQS::HMOP", "ZQS::OPR"},
    {CAM_CLASS_PMOP_FC, "ZQS::PMOP_fc", "ZQS::MILL_OPER"},
    {CAM_CLASS_PMOP_CV, "ZQS::PMOP_cv", "ZQS::MILL_OPER"},
    {CAM_CLASS_PMOP_FB, "ZQS::PMOP_fb", "ZQS::MILL_OPER"},
    {CAM_CLASS_WEOP, "ZQS::WEOP", "ZQS::OPR"},
    {CAM_CLASS_TOPR, "ZQS::TOPR", "ZQS::OPR"},
    {CAM_CLASS_NCOPTIM_TRAV, "ZQS::NCOPTIM_trav", "ZQS::NCTASK"},
    {CAM_CLASS_TURN_ORIENT, "ZQS::TURN_orient", "ZQS::NCGEOM"},
    {CAM_CLASS_TURN_AVOIDANCE, "ZQS::TURN_avoidance", "ZQS::NCGEOM"},
    {CAM_CLASS_TURN_FEATR, "ZQS::TURN_featr", "ZQS::NCGEOM"},
    {CAM_CLASS_PMOP, "ZQS::PMOP", "ZQS::MILL_OPER"},
    {CAM_CLASS_PMOP_PM, "ZQS::PMOP_pm", "ZQS::PMOP"},
    {CAM_CLASS_LMCOP, "ZQS::LMCOP", "ZQS::OPR"},
    {CAM_CLASS_MMCOP, "ZQS::MMCOP", "ZQS::OPR"},
    {CAM_CLASS_WEMCOP, "ZQS::WEMCOP", "ZQS::OPR"},
    {CAM_CLASS_MILL_MTHD, "ZQS::MILL_mthd", "ZQS::NCMTHD"},
    {CAM_CLASS_UDMOP, "ZQS::UDMOP", "ZQS::UDOP"},
    {CAM_CLASS_UDLOP, "ZQS::UDLOP", "ZQS::UDOP"},
    {CAM_CLASS_UDWOP, "ZQS::UDWOP", "ZQS::UDOP"},
    {CAM_CLASS_PMOP_VL, "ZQS::PMOP_vl", "ZQS::PMOP"},
    {CAM_CLASS_WEDM_EXT, "ZQS::WEDM_ext", "ZQS::WEOP"},
    {CAM_CLASS_WEDM_FEATURE, "ZQS::WEDM_feature", "ZQS::WEOP"},
    {CAM_CLASS_WEDM_INT, "ZQS::WEDM_int", "ZQS::WEOP"},
    {CAM_CLASS_WEDM_OPEN, "ZQS::WEDM_open", "ZQS::WEOP"},
    {CAM_CLASS_WEDM_NOCORE, "ZQS::WEDM_nocore", "ZQS::WEOP"},
    {CAM_CLASS_DRILL_MTHD, "ZQS::DRILL_mthd", "ZQS::NCMTHD"},
    {CAM_CLASS_WEDM_MTHD, "ZQS::WEDM_mthd", "ZQS::NCMTHD"},
    {CAM_CLASS_LATHE_MTHD, "ZQS::LATHE_mthd", "ZQS::NCMTHD"},
    {CAM_CLASS_MILL_BND, "ZQS::MILL_bnd", "ZQS::NCGEOM"},
    {CAM_CLASS_TROPR, "ZQS::TROPR", "ZQS::TTDOPR"},
    {CAM_CLASS_TFOPR, "ZQS::TFOPR", "ZQS::TTDOPR"},
    {CAM_CLASS_TURN_GEOM, "ZQS::TURN_geom", "ZQS::NCGEOM"},
    {CAM_CLASS_TURN_BND, "ZQS::TURN_bnd", "ZQS::NCGEOM"},
    {CAM_CLASS_TCDOPR, "ZQS::TCDOPR", "ZQS::TTDOPR"},
    {CAM_CLASS_SETUP_OBJECT, "ZQS::SETUP", "ZQS::PARAM"},
    {CAM_CLASS_TTMOPR, "ZQS::TTMOPR", "ZQS::TTDOPR"},
    {CAM_CLASS_TTMOPR_ITEM, "ZQS::TTMOPR_item", "ZQS::PARAM"},
    {CAM_CLASS_MILL_VOLUME, "ZQS::MILL_volume", "ZQS::MILL_geom"},
    {CAM_CLASS_PMOP_ZL, "ZQS::PMOP_zl", "ZQS::PMOP"},
    {CAM_CLASS_MILL_AREA, "ZQS::MILL_area", "ZQS::MILL_geom"},
    {CAM_CLASS_WEDM_ORIENT, "ZQS::WEDM_orient", "ZQS::NCGEOM"},
    {CAM_CLASS_DRILL_GEOM, "ZQS::DRILL_geom", "ZQS::NCGEOM"},
    {CAM_CLASS_PMOP_PME, "ZQS::PMOP_pme", "ZQS::PMOP"},
    {CAM_CLASS_PMOP_PL, "ZQS::PMOP_pl", "ZQS::PMOP"},
    {CAM_CLASS_MILL_TEXT, "ZQS::MILL_text", "ZQS::NCGEOM"},
    {CAM_CLASS_THREAD_MILLING, "ZQS::ThreadMilling", "ZQS::MILL_OPER"},
    {CAM_CLASS_CYLINDER_MILLING, "ZQS::CylinderMilling", "ZQS::MILL_OPER"},
    {CAM_CLASS_PMOP_VAZL, "ZQS::PMOP_vazl", "ZQS::PMOP"},
    {CAM_CLASS_BLADE_GEOM, "ZQS::BladeGeom", "ZQS::MILL_geom"},
    {CAM_CLASS_CYLINDRICAL_GEOMETRY, "ZQS::CylindricalGeometry", "ZQS::MILL_geom"},
    {CAM_CLASS_FEATURE_PROCESS_GEOMETRY, "ZQS::FeatureProcessGeometry", "ZQS::FBM_geom"},
    {CAM_CLASS_PART_MATERIAL, "ZQS::CAMMAT_part", "ZQS::PARAM"},
    {CAM_CLASS_TOOL_MATERIAL, "ZQS::CAMMAT_cutter", "ZQS::PARAM"},
    {CAM_CLASS_CUT_METHOD, "ZQS::CUTMTHD", "ZQS::PARAM"},
};

// Builds the object in memory the caller supplies and allocates no room for it. The same creator
// serves the whole table, so a fresh object does not yet carry its class; PARAM_create sets the
// id.
ZQS::OM::Object* create_param(void* memory) { return ::new (memory) ZQS::PARAM(); }
// Has to match the type that create_param builds, since the model is given the two together.
std::size_t size_of_param() { return sizeof(ZQS::PARAM); }

// The CAM core's classes are known to the object model before any library loads.
const bool kObjectIdsRegistered = [] {
  // The root goes first because rows of the table name it as their base. Its null creator, like
  // the one for CAM_CLASS_OPR in the loop, registers a class that has no way to be created.
  OM_register_host_class(CAM_CLASS_PARAM, "ZQS::PARAM", "ZQS::OM::TaggedObject", nullptr, size_of_param);
  for (const auto& c : kCamClasses) {
    const bool abstract = c.id == CAM_CLASS_OPR;
    OM_register_host_class(c.id, c.name, c.base, abstract ? nullptr : create_param, size_of_param);
  }
  // The value carries no information; initialising the constant is what runs the registration.
  return true;
}();

// Class tests run for every cell of the navigator; the host's classes keep
// their ids for the life of the process, so their answers are remembered.
// (Classes of loaded libraries, ids 1000 on, may go away and are asked anew.)
constexpr int kCachedIds = 256;
// The value unknown has to stay first: the tables are zero-initialised, so a slot that was not
// asked yet reads as unknown. The one-byte base type keeps the 256 by 256 table at 65,536 bytes.
enum class Known : unsigned char { unknown, no, yes };
// The first index is the class asked about and the second the possible base, so swapping them asks
// a different question.
Known subclass_cache[kCachedIds][kCachedIds] = {};

// Answers from the table when both ids lie between 0 and 255 and asks the object model otherwise,
// so 40 against 1000 goes to the model each time. Negative ids, such as the -1 from
// PARAM_ask_class_id, are refused first because they would index outside the table.
bool is_subclass(int class_id, int base_id) {
  if (class_id < 0 || base_id < 0) return false;
  if (class_id >= kCachedIds || base_id >= kCachedIds) return OM_is_subclass(class_id, base_id);
  Known& known = subclass_cache[class_id][base_id];
  // A no is stored just like a yes and is not asked again, so two host classes must have their
  // final relation before the first test between them.
  if (known == Known::unknown) known = OM_is_subclass(class_id, base_id) ? Known::yes : Known::no;
  return known == Known::yes;
}

// This list differs from descending from CAM_CLASS_OPR. By the class table MEOP counts here
// although its base is ZQS::PARAM, while WEOP does not count although its base is ZQS::OPR.
// OPR_is_operation asks the other question, so the two are not interchangeable.
bool is_operation_class(int class_id) {
  for (int id : {CAM_CLASS_OLDOPR, CAM_CLASS_SCOPR, CAM_CLASS_GMCOP, CAM_CLASS_UDOP, CAM_CLASS_MILL_OPER,
                 CAM_CLASS_MEOP, CAM_CLASS_TTDOPR})
    if (is_subclass(class_id, id)) return true;
  return false;
}

// Every walk of a setup asks each object it meets whether it is an
// operation: seven class tests, the same answer for every object of a class,
// so for the host's classes it is remembered once per class (one byte each).
Known operation_classes[kCachedIds] = {};

}  // namespace

// Uses a table with one slot per class id, so up to seven lookups become one. Ids from 256 on have
// no slot and run the full list each time.
bool CAM_is_operation(const PARAM* object) {
  if (!object) return false;
  const int class_id = object->class_id();
  if (class_id >= kCachedIds) return is_operation_class(class_id);
  Known& known = operation_classes[class_id];
  if (known == Known::unknown) known = is_operation_class(class_id) ? Known::yes : Known::no;
  return known == Known::yes;
}

// The creator registered for these classes makes a plain PARAM, so the id must be set here before
// the object is handed out; the class tests read nothing else.
PARAM* PARAM_create(std::int16_t class_id) {
  auto* object = static_cast<PARAM*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
  object->set_class_id(static_cast<std::uint16_t>(class_id));
  return object;
}

// Gives -1 for no object, which is_subclass answers with false for whatever base it is compared
// with.
std::int16_t PARAM_ask_class_id(const PARAM* object) {
  return object ? static_cast<std::int16_t>(object->class_id()) : std::int16_t{-1};
}

// The null check has to come first, since the id is read through the pointer. The named tests that
// follow rely on it and so accept null as well.
bool CAM_is_of_class(const PARAM* object, int class_id) { return object && is_subclass(object->class_id(), class_id); }
bool NCGRP_is_group(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_NCGRP); }
// NCOPTIM_trav has NCTASK as its base in the class table, so it passes this test and not
// NCOPTIM_is_program.
bool NCTASK_is_program(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_NCTASK); }
bool NCMTHD_is_method(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_NCMTHD); }
bool NCGEOM_is_geometry(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_NCGEOM); }
bool MILL_ORIENT_is_mcs(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_MILL_ORIENT); }
// Wider than the one class: MILL_area, MILL_volume, FBM_geom, BladeGeom and CylindricalGeometry
// have MILL_geom as their base and pass too.
bool MILL_GEOM_is_workpiece(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_MILL_GEOM); }
bool CUTTER_is_tool(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_CUTTER); }
// CUTTER_assm is based on NCGRP and not on CUTTER, so an assembly fails CUTTER_is_tool. Code that
// accepts both has to ask both.
bool CUTTER_is_tool_assembly(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_CUTTER_ASSM); }
// Heads, turrets and pockets are based on NCGRP beside NCMCT, not below it, so they answer false
// here and have tests of their own.
bool NCMCT_is_machine(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_NCMCT); }
bool NCMCT_is_head(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_NCMCT_HEAD); }
bool NCMCT_is_turret(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_NCMCT_TURRET); }
bool NCMCT_is_pocket(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_NCMCT_POCKET); }
bool NCOPTIM_is_program(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_NCOPTIM); }
// Covers TTDOPR and the classes based on it, such as TROPR and TTMOPR. TTMOPR_item is based on
// ZQS::PARAM and stays outside.
bool OPR_is_turning(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_TTDOPR); }

std::string PARAM_ask_description(const PARAM* object) { return object ? object->description : std::string(); }
// Stricter than PARAM_ask_description: an object that is not a tool, an assembly included, gives
// an empty text even when it has a description.
std::string CUTTER_ask_description(const PARAM* tool) {
  return CUTTER_is_tool(tool) ? tool->description : std::string();
}
bool NCTASK_is_synchronized(const PARAM* program) { return NCTASK_is_program(program) && program->synchronized; }
bool NCMCT_is_library_object(const PARAM* object) { return object && object->library_object; }

namespace {
// Reader and writer of the tool display share this test, so a display cannot be set on an object
// for which it would later read as null.
bool keeps_tool_display(const PARAM* object) { return CUTTER_is_tool(object) || CUTTER_is_tool_assembly(object); }
// The same pairing for path displays, which are kept by operations and by NCOPTIM objects.
bool keeps_path_display(const PARAM* object) {
  return CAM_is_of_class(object, CAM_CLASS_OPR) || CAM_is_of_class(object, CAM_CLASS_NCOPTIM);
}
}  // namespace

ZQS::OM::Object* CUTTER_ask_tool_display(const PARAM* tool) {
  return keeps_tool_display(tool) ? tool->tool_display : nullptr;
}
// Stores the pointer and nothing more: a display held before is not deleted here, and a call for
// another kind of object is ignored without notice.
void CUTTER_set_tool_display(PARAM* tool, ZQS::OM::Object* display) {
  if (keeps_tool_display(tool)) tool->tool_display = display;
}
ZQS::OM::Object* OPR_ask_path_display(const PARAM* operation) {
  return keeps_path_display(operation) ? operation->path_display : nullptr;
}
void OPR_set_path_display(PARAM* operation, ZQS::OM::Object* display) {
  if (keeps_path_display(operation)) operation->path_display = display;
}
// Turns a missing name into an empty string, so callers can use the result as text without a null
// check.
const char* PARAM_ask_ui_class_name(const PARAM* object) {
  const char* name = object ? object->ask_builder_dialog_class() : nullptr;
  return name ? name : "";
}
int CUTTER_ask_type(const PARAM* tool) { return tool ? tool->tool_type : 0; }

// Tag 0 means no object and is not looked up. The cast gives null when the tag belongs to an
// object that is not a PARAM.
PARAM* CSO_ask_object_of_tag(std::uint32_t tag) {
  return tag ? dynamic_cast<PARAM*>(OM_ask_object_of_tag(tag)) : nullptr;
}

// The class is tested before the type, so an assembly answers false whatever its tool_type holds.
bool CUTTER_is_turning_tool(const PARAM* tool) {
  if (!CUTTER_is_tool(tool)) return false;
  const int type = CUTTER_ask_type(tool);
  return type == 3 || type == 4 || type == 5 || type == 9;
}

// True means that the mode was known and the request was passed on; the result of the display call
// itself is not looked at.
bool PARAM_display(PARAM* object, int mode) {
  if (!object) return false;
  switch (mode) {
    case PARAM_DISPLAY_SHOW:
      DISP_show_object(object->GetTag());
      return true;
    case PARAM_DISPLAY_REMOVE:
      DISP_remove_object(object->GetTag());
      return true;
    default:
      return false;
  }
}

bool TURN_ORIENT_is_orientation(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_TURN_ORIENT); }
int CUTTER_ask_subtype(const PARAM* tool) { return tool ? tool->tool_subtype : 0; }
int OPR_ask_subtype(const PARAM* operation) { return operation ? operation->subtype : 0; }

namespace {
// The class test guards the comparison, so an equal profile_kind on an operation outside the PMOP
// family does not count. Classes based on PMOP, such as PMOP_pm, do.
bool is_pmop_with_profile(const PARAM* operation, int kind) {
  return CAM_is_of_class(operation, CAM_CLASS_PMOP) && operation->profile_kind == kind;
}
}  // namespace

bool PMOP_is_2d_single_profile(const PARAM* operation) {
  return is_pmop_with_profile(operation, PARAM_PROFILE_2D_SINGLE);
}
// Decided by the class alone; profile_kind plays no part, unlike in the neighbouring profile
// tests.
bool PMOP_is_plunge_milling(const PARAM* operation) { return CAM_is_of_class(operation, CAM_CLASS_PMOP_VL); }
bool PMOP_is_profile_drive_point(const PARAM* operation) {
  return is_pmop_with_profile(operation, PARAM_PROFILE_DRIVE_POINT);
}
bool PMOP_is_3d_curve_profile(const PARAM* operation) {
  return is_pmop_with_profile(operation, PARAM_PROFILE_3D_CURVE);
}
int RM_ask_entity_subtype(const PARAM* object) { return object ? object->entity_subtype : 0; }

// The output is optional. When given it is written in each case, and it is false whenever the
// function returns false, so a caller need not preset it.
bool SCOPR_ask_dpm(const PARAM* operation, bool* qualifies) {
  const bool has = operation && operation->has_drive_method;
  if (qualifies) *qualifies = has && operation->drive_method_qualifies;
  return has;
}

int SCOPR_ask_dpm_type(const PARAM* operation) { return operation ? operation->drive_method_type : 0; }
int SCOPR_ask_method(const PARAM* operation) { return operation ? operation->surface_contour_method : 0; }

bool PMOP_ask_use_holder(const PARAM* operation) {
  // The parameter is read only after defines() has confirmed it, so an operation without it
  // answers false.
  constexpr int kUseToolHolder = 375;
  return CAM_is_of_class(operation, CAM_CLASS_MILL_OPER) && operation->defines(kUseToolHolder) &&
         operation->ask_logical(kUseToolHolder);
}
std::string NCMCT_ask_turret_kind(const PARAM* turret) { return turret ? turret->turret_kind : std::string(); }
bool CSO_ask_data_loaded(const PARAM* object) { return object && object->builder_data_loaded; }

// Clears the mark that CSO_ask_data_loaded reads; no other field of the object changes.
void CSO_unload_data(PARAM* object) {
  if (object) object->builder_data_loaded = false;
}

void UDOP_run_user_exit(PARAM* operation) {
  if (!operation || !operation->user_exit) return;
  // Counted before the call, so the exit already sees its own run in the counter, and a run that
  // ends in an exception is counted too.
  ++operation->user_exit_runs;
  operation->user_exit(operation);
}

int NCMTHD_ask_machining_mode(const PARAM* method) { return method ? method->machining_mode : 0; }

// Both ends of a range belong to it and the ranges do not overlap, so their order does not matter.
// Type 299 gives 1, 300 gives 3 and 650 gives 2, while 750 lies in the gap between 699 and 1000
// and gives 0, as do types below 100 or above 5999.
int CAM_ask_machining_mode(int type) {
  struct Range {
    int first, last, mode;
  };
  constexpr Range kRanges[] = {{100, 299, 1},   {300, 399, 3},   {400, 499, 4},   {500, 599, 5},
                               {600, 699, 2},   {1000, 1999, 1}, {2000, 2999, 2}, {3000, 3999, 3},
                               {4000, 4999, 4}, {5000, 5999, 5}};
  for (const Range& r : kRanges)
    if (type >= r.first && type <= r.last) return r.mode;
  return 0;
}
