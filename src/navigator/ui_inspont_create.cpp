// Commands that create inspection objects. Each sets an undo mark, makes
// the object through the journalled inspection operation collection and
// runs its builder dialog; OK keeps the step, Cancel takes it back.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/CamUI_CstdDataObject.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/collections.hpp"
#include "host/cam/insp_util.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/names.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host/om/object_model.hpp"
#include "host/ring.hpp"
#include "host/toolkit/message.hpp"
#include "host/uifw.hpp"
#include "navigator/ui_inspont_commands.hpp"
#include "navigator/ui_inspont_internal.hpp"
#include "navigator/ui_inspont_session.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_internal.hpp"

namespace {

using namespace ZQS::Cam;

constexpr int kCancel = UIFW_ANSWER_CANCEL;
constexpr int kVisibleMark = 0;
constexpr int kNoSetupError = 3980012;
constexpr int kExtractKind = 14;
constexpr int kRotateTableKind = 9;
constexpr int kMoveCommandKind = 3;

enum class Kind { Feature, Tolerance, MeasPath, Construction, Extract, Alignment, RotateTable, CmmCommand, Sensor };

// One row per command: its mark, the group it is made in, the base of its
// default name (null: the command works it out), its template subtype (null:
// the feature template name of the type) and the class it must be.
struct Creation {
  Kind kind;
  const char* mark;
  const char* group;
  const char* name_base;
  const char* subtype;
  // Tested on the made object before it is prepared; an object that fails gets no dialog and its
  // step is taken back.
  bool (*expected)(const PARAM*);
};

// False for null and true for derived classes too.
template <class T>
bool is_a(const PARAM* object) {
  return dynamic_cast<const T*>(object) != nullptr;
}

// Rows are found by kind, so their order is free. Construction and Extract share mark, group and
// subtype, and Alignment and RotateTable differ here in the mark alone; prepare makes the
// remaining difference by setting a kind on the object.
constexpr Creation kCreations[] = {
    {Kind::Feature, "Create Inspection Feature", "FEATURES", nullptr, nullptr, is_a<InspFeatOp>},
    {Kind::Tolerance, "Create Inspection Tolerance", "TOLERANCES", "INSP_TOL", "INSP_TOL", is_a<InspTolOp>},
    {Kind::MeasPath, "Create Inspection Measurement Path", "INSPECTION_PATHS", "INSP_PATH", "INSP_PATH",
     is_a<InspPathOp>},
    {Kind::Construction, "Create Inspection Constructed Feature", "CONSTRUCTED_FEATURES", "INSP_CONST",
     "INSP_CONST", is_a<InspConstructOp>},
    {Kind::Extract, "Create Inspection Constructed Feature", "CONSTRUCTED_FEATURES", "INSP_EXTRACT", "INSP_CONST",
     is_a<InspConstructOp>},
    {Kind::Alignment, "Create Inspection Alignment", "PART_ALIGNMENT", "INSP_ALIGN", "INSP_ALIGN",
     is_a<InspAlignOp>},
    {Kind::RotateTable, "Create Rotate Table", "PART_ALIGNMENT", "INSP_ALIGN", "INSP_ALIGN", is_a<InspAlignOp>},
    {Kind::CmmCommand, "Create Inspection CMM Command", "PROGRAM_HEADER", "INSP_MISC", "INSP_MISC",
     is_a<InspMiscOp>},
    {Kind::Sensor, "Create Inspection Sensor", "SENSORS", nullptr, "INSP_SENSOR", is_a<InspSensorOp>},
};

const Creation& creation(Kind kind) {
  for (const Creation& row : kCreations)
    if (row.kind == kind) return row;
  ERROR_internal(__FILE__, __LINE__, "no inspection creation of that kind");
}

// Looks the interface up by name and checks its type, so callers get a reference and need no null
// test; a missing interface or one of another type is an internal error.
template <class T>
T& interface(const char* name, bool journalled = true) {
  auto* found = dynamic_cast<T*>(journalled ? ZQS::JAM::ClassInitializer::GetJournalledInterface(name)
                                            : ZQS::JAM::ClassInitializer::GetUnjournalledInterface(name));
  if (!found) ERROR_internal(__FILE__, __LINE__, std::string("the interface \"") + name + "\" is not offered");
  return *found;
}

ZQS::JAM::InspectionOperationCollection& collection() {
  return interface<ZQS::JAM::InspectionOperationCollection>("CAM.InspectionOperationCollection");
}

void refresh_all_trees() {
  if (UI_ONT_s* ont = UI_CAM_ask_navigation()) UI_ONT_refresh_all_trees(ont);
}

// Takes the step back: undo to the mark and forget it, when it is still set.
void undo_mark(int mark) {
  // A mark without a name counts as already gone. The undo comes before the deletion because it
  // still needs the mark.
  if (!UNDO_ask_mark_name(mark)) return;
  UI_SESSION_undo_to_mark(mark, nullptr);
  UI_SESSION_delete_undo_mark(mark, nullptr, false);
}

using DataObjectPtr = OM_owned_ptr<ZQS::CamUI::CstdDataObject>;

// Empty for null and for objects that are no feature; prepare takes the empty name as "no source
// feature".
std::string feature_name(const PARAM* feature) {
  return is_a<InspFeatOp>(feature) ? feature->name() : std::string();
}

// The default name of the new object.
std::string inspection_default_name(const Creation& row, int type) {
  std::string base;
  if (row.kind == Kind::Feature) {
    base = InspAskFeatTemplateName(type);
  } else if (row.kind == Kind::Sensor) {
    // The host's string is released with free on leaving the branch, after its text has been
    // copied into the base; a null answer falls back to the plain word.
    std::unique_ptr<char, decltype(&std::free)> valid(CAM_name_make_valid("SENSOR"), &std::free);
    base = valid ? valid.get() : "SENSOR";
  } else {
    // Feature and Sensor, the two rows with a null base, are handled above. A new row with a null
    // base needs a branch of its own, since a std::string cannot be made from null.
    base = row.name_base;
  }
  char name[CAM_kDefaultNameSize] = "";
  CAM_ask_default_name(CAM_CLASS_OPR, base.c_str(), name);
  return name;
}

// What the new object takes before its dialog opens.
void prepare(const Creation& row, PARAM* object, int type, const PARAM* source, const SETUP* setup) {
  const std::string feature = feature_name(source);
  // The static casts below rely on create having tested the object with the row's expected class
  // first. Kinds that fall to the default need nothing set before their dialog.
  switch (row.kind) {
    case Kind::Tolerance:
      // An object without a dialog class skips the type; run_dialog then answers Cancel for it and
      // the step is undone.
      if (const char* cls = PARAM_ask_ui_class_name(object); cls && *cls)
        static_cast<InspTolOp*>(object)->SetToleranceType(type);
      break;
    case Kind::MeasPath:
      // Goes through the journalled collection, by tags and name, instead of changing the path
      // object directly.
      if (!feature.empty()) collection().AddFeatureToPath(setup->tag(), object->GetTag(), feature.c_str());
      break;
    case Kind::Construction:
    case Kind::Extract: {
      InspConstructOpData* data = static_cast<InspConstructOp*>(object)->AskData();
      if (!feature.empty()) data->feature_name = feature;
      // An extract is made from the same template as a construction; this kind is what sets it
      // apart.
      if (row.kind == Kind::Extract) data->kind = kExtractKind;
      break;
    }
    case Kind::RotateTable:
      static_cast<InspAlignOp*>(object)->SetKind(kRotateTableKind);
      break;
    default:
      break;
  }
}

// Runs the object's builder dialog; Cancel when it has none.
int run_dialog(const Creation& row, PARAM* object) {
  const char* cls = PARAM_ask_ui_class_name(object);
  if (!cls || !*cls) return kCancel;
  // Owned here, so the data object outlives the dialog, and for a path each of its rebuilds, and
  // is released on return.
  DataObjectPtr data(ZQS::CamUI::CstdDataObjectFactory::Create(object));
  if (row.kind != Kind::MeasPath) return UIFW_edit_command(cls, data.get());
  // The path's dialog asks to be built anew when its features change.
  int answer = kCancel;
  // The flag is cleared before each round, so the loop goes on only if that round's dialog sets it
  // again. A dialog that asks once for a rebuild runs twice, and the second answer is the one
  // returned.
  do {
    data->SetRebuildDialog(false);
    UIFW_set_mode(UIFW_MODE_BUILDER_COMMAND);
    answer = UIFW_edit_command(cls, data.get());
  } while (data->IsRebuildDialog());
  return answer;
}

// The common course of the creation commands: set the mark, find the group tags and name, create,
// check the class, prepare, run the dialog, then keep the step or undo it. `type` matters for
// features and tolerances only, and `feature` may be null.
void create(Kind kind, int type, PARAM* feature) {
  const Creation& row = creation(kind);
  SETUP* setup = SETUP_ask_current_setup();
  // Done before the mark is set, so the copy is not part of the undo step and stays after a
  // Cancel.
  if (kind == Kind::RotateTable && !InspMachUtil::isKimCopy(setup)) InspMachUtil::CreateKimCopy(setup);
  const int mark = UI_SESSION_set_undo_mark(kVisibleMark, row.mark);
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (kind == Kind::Feature && ont) UI_ONT__deselect_all_nodes(ont);

  // In the order of the creation call: setup, program, method, tool, geometry.
  tag_t tags[5] = {0, 0, 0, 0, 0};
  InspGetGroupTags(setup, row.group, tags);
  // A path takes the method of its source feature and the probe of the setup instead of the
  // group's. Without a source feature the group's method in slot 2 stays.
  if (kind == Kind::MeasPath) {
    if (is_a<InspFeatOp>(feature)) tags[2] = InspGetMethodTag(feature);
    tags[3] = InspGetProbeTag(setup);
  }
  const std::string name = inspection_default_name(row, type);
  // A feature is made of its kind's template, whatever name it gets.
  const std::string subtype = row.subtype ? row.subtype : InspAskFeatTemplateName(type);
  tag_t made = 0;
  try {
    UI_INSPONT__create_operation(tags[0], tags[1], tags[2], tags[3], tags[4], InspGetTemplateTypeName(),
                                 subtype.c_str(), false, name.c_str(), &made);
  } catch (...) {
    // A refused creation made nothing: its mark would only be an empty step.
    UI_SESSION_delete_undo_mark(mark, nullptr, false);
    throw;
  }
  PARAM* object = made ? CSO_ask_object_of_tag(made) : nullptr;
  // Nothing was made, so the mark is forgotten without an undo and the command ends quietly.
  if (!object) {
    UI_SESSION_delete_undo_mark(mark, nullptr, false);
    return;
  }

  // Starts as Cancel, so an object of an unexpected class goes straight to the undo below without
  // a dialog.
  int answer = kCancel;
  if (row.expected(object)) {
    prepare(row, object, type, feature, setup);
    answer = run_dialog(row, object);
  }
  // Every answer but Cancel keeps the step, and its mark stays set for a later undo.
  if (answer != kCancel) {
    refresh_all_trees();
    // The trees are refreshed first, so that the new feature can have a node to select and show.
    // It becomes the sole selection.
    if (kind == Kind::Feature && ont) {
      UI_ONT__deselect_all_nodes(ont);
      UI_ONT_select_single_node(ont, object);
      UI_ONT_make_node_visible(ont, object);
    }
    return;
  }
  undo_mark(mark);
  if (kind == Kind::Construction || kind == Kind::Extract) refresh_all_trees();
}

bool is_type(const PARAM* object, const char* type_name) {
  // Starts empty, so a type name that is not filled in matches no real name. The comparison is
  // exact, letter case included.
  char type[InspTypeNameSize] = "";
  INSP_ask_type_name(object, type);
  return std::strcmp(type, type_name) == 0;
}

void warn_collision(const std::string& text) { mtWarningDialog("Collision Avoidance", {text}); }

}  // namespace

void UI_INSPONT_create_feature(InspectionFeatureType_e type) { create(Kind::Feature, type, nullptr); }
void UI_INSPONT_create_tolerance(InspectionToleranceType_e type) { create(Kind::Tolerance, type, nullptr); }
// The 0 here and in the commands below is a filler, as create does not read the type for these
// kinds.
void UI_INSPONT_create_measpath(PARAM* feature) { create(Kind::MeasPath, 0, feature); }
void UI_INSPONT_create_construction(PARAM* feature) { create(Kind::Construction, 0, feature); }
void UI_INSPONT_create_extract(PARAM* feature) { create(Kind::Extract, 0, feature); }
void UI_INSPONT_create_alignment() { create(Kind::Alignment, 0, nullptr); }
void UI_INSPONT_create_rotate_table() { create(Kind::RotateTable, 0, nullptr); }
void UI_INSPONT_create_cmm_command() { create(Kind::CmmCommand, 0, nullptr); }
void UI_INSPONT_create_sensor() { create(Kind::Sensor, 0, nullptr); }

// The commands above create through this function too, so their creations and those of the create
// dialog take the same journalled call.
void UI_INSPONT__create_operation(tag_t setup, tag_t program, tag_t method, tag_t tool, tag_t geometry,
                                  const char* template_type, const char* template_subtype, bool name_is_default,
                                  const char* name, tag_t* new_tag) {
  collection().CreateOperation(setup, program, method, tool, geometry, template_type, template_subtype,
                               name_is_default, name, new_tag);
}

void UI_INSPONT__set_collision_operations(tag_t builder, int count, const char* const* names) {
  interface<ZQS::JAM::InspectionCollisionAvoidanceBuilder>("CAM.InspectionCollisionAvoidanceBuilder")
      .SetOperations(builder, count, names);
}

// The builder is made for `feature`, but the features it works on are the selected ones, gathered
// separately by name. The undo mark is set before the builder exists, so that a Cancel takes back
// what the dialog did.
void UI_INSPONT_create_paths(PARAM* feature) {
  if (!feature) {
    mtWarningDialog("Multi-Feature Path Creation",
                    {"There must be at least one feature operation node in the Inspection Operation Navigator "
                     "Tree to use this function.\nPress the escape key to continue after OK'ing this message box."});
    return;
  }
  std::vector<std::string> names;
  if (UI_ONT_s* ont = UI_CAM_ask_navigation()) {
    const ui_inspont::SelectedRing selected(UI_ONT_ask_selected_nodes(ont));
    // Other selected objects are passed over silently: two features and a path give two names.
    for (PARAM* object : ui_inspont::objects_of(selected.get()))
      if (is_type(object, "Inspection Feature")) names.push_back(object->name());
  }
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup) ERROR_raise(kNoSetupError, __FILE__, __LINE__, "InspectionCreatePaths could not get a setup object");
  const int mark = UI_SESSION_set_undo_mark(kVisibleMark, "Create Multi-Feature Paths");
  tag_t builder = 0;
  if (const int error = collection().CreatePathsBuilder(setup->tag(), feature->GetTag(), &builder))
    ERROR_raise(error, __FILE__, __LINE__, "Create InspectionCreatePathsBuilder failed");
  // These point into the strings of `names`, which must therefore stay unchanged until SetFeatures
  // has returned.
  std::vector<const char*> pointers;
  for (const std::string& name : names) pointers.push_back(name.c_str());
  interface<ZQS::JAM::InspectionCreatePathsBuilder>("CAM.InspectionCreatePathsBuilder", false)
      .SetFeatures(builder, static_cast<int>(pointers.size()), pointers.data());
  names.clear();
  const int answer = UIFW_edit_command("ZQS::CamUI::InspectionCreatePaths", OM_ask_object_of_tag(builder));
  // The builder is destroyed on either answer, and before the undo, so that it is not still open
  // when the step is taken back.
  interface<ZQS::JAM::Builder>("Builder", false).Destroy(builder);
  if (answer != kCancel)
    refresh_all_trees();
  else
    undo_mark(mark);
}

// Three conditions are checked in turn, each with a warning instead of an error: a machine loaded
// for simulation, the Program Order view, and at least one path among the selected operations. No
// undo mark is set here, unlike in the creation commands.
void UI_INSPONT_collision_avoidance() {
  SETUP* setup = SETUP_ask_current_setup();
  // The null test must stay first, as the two machine queries are given the setup.
  if (!setup || !NCMCT_has_machine_for_isv(setup) || !NCMCT_is_machine_part_loaded(setup)) {
    warn_collision(ERROR_decode(INSP_kNoSimulationMachine));
    return;
  }
  const std::string no_path =
      "There must be at least one path operation node selected in the Program View of the Inspection Operation "
      "Navigator Tree to use this function.";
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (!ont || ont->view != UI_ONT_PROGRAM_ORDER_VIEW) return warn_collision(no_path);
  const std::vector<PARAM*> operations = ui_inspont::selected_operations(ont);
  if (operations.empty()) return warn_collision(no_path);
  std::vector<std::string> names;
  // Move commands are handed over along with the paths but do not suffice alone: one path and two
  // moves give three names, two moves without a path give the warning.
  bool any_path = false;
  for (PARAM* op : operations) {
    int type = 0, subtype = 0;
    // An operation whose type cannot be asked is skipped like one of a foreign type; it does not
    // stop the command.
    if (RM_ask_entity_type_and_subtype(op->GetTag(), &type, &subtype) != 0 || type != InspEntityType) continue;
    // Both the subtype and the class must fit before the object is used as a path or cast to a
    // command.
    if (subtype == InspPathSubtype && is_a<InspPathOp>(op)) {
      names.push_back(op->name());
      any_path = true;
    } else if (subtype == InspMiscSubtype && is_a<InspMiscOp>(op) &&
               static_cast<InspMiscOp*>(op)->command_kind == kMoveCommandKind) {
      names.push_back(op->name());
    }
  }
  if (!any_path) return warn_collision(no_path);
  tag_t builder = 0;
  if (const int error = collection().CreateCollisionAvoidanceBuilder(setup->tag(), 0, &builder))
    ERROR_raise(error, __FILE__, __LINE__, "Create InspectionCollisionAvoidanceBuilder failed");
  // Borrowed from `names`, which keeps the order of the selected operations and must outlive the
  // call below.
  std::vector<const char*> pointers;
  for (const std::string& name : names) pointers.push_back(name.c_str());
  UI_INSPONT__set_collision_operations(builder, static_cast<int>(pointers.size()), pointers.data());
  const int answer =
      UIFW_create_command("ZQS::CamUI::InspectionCollisionAvoidance", OM_ask_object_of_tag(builder), nullptr);
  interface<ZQS::JAM::Builder>("Builder").Destroy(builder);
  // A Cancel has nothing to undo here, so the trees are simply left as they are.
  if (answer != kCancel) refresh_all_trees();
}

void UI_INSPONT_link_to_pmi() {
  // The typed null picks the creation from a parameter object, here without one: the dialog starts
  // from no existing object. Its answer is not used, and no mark is set.
  DataObjectPtr data(ZQS::CamUI::CstdDataObjectFactory::Create(static_cast<PARAM*>(nullptr)));
  UIFW_create_command("ZQS::CamUI::InspectionLinkPmi", data.get(), nullptr);
}
