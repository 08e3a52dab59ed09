// The inspection collection's builders and the measurement paths' features.
#include <string>
#include <vector>

#include "host/cam/collections.hpp"
#include "host/cam/insp_util.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"

namespace {

using ZQS::CamBuilder::InspectionCollisionAvoidanceBuilder;
using ZQS::CamBuilder::InspectionCreatePathsBuilder;
namespace B = ZQS::CamBuilder;

// Runs during static initialization. make_builder() depends on the class entries, since it asks
// the object factory for a builder by class id alone.
const bool kInspCollectionsRegistered = [] {
  OM_register_host_class(B::CAM_CLASS_INSP_PATHS_BUILDER, "ZQS::CamBuilder::InspectionCreatePathsBuilder",
                         "ZQS::CamBuilder::CamBuilder", ZQS::OM::create_in_place<InspectionCreatePathsBuilder>,
                         ZQS::OM::size_of_class<InspectionCreatePathsBuilder>);
  OM_register_host_class(B::CAM_CLASS_INSP_AVOIDANCE_BUILDER, "ZQS::CamBuilder::InspectionCollisionAvoidanceBuilder",
                         "ZQS::CamBuilder::CamBuilder",
                         ZQS::OM::create_in_place<InspectionCollisionAvoidanceBuilder>,
                         ZQS::OM::size_of_class<InspectionCollisionAvoidanceBuilder>);
  // The journal classes share their names with the builders but are separate types: they hold the
  // calls, and find the builder they act on by its tag.
  host::register_builtin_journal_interface("CAM.InspectionCreatePathsBuilder", [] {
    return std::make_unique<ZQS::JAM::InspectionCreatePathsBuilder>();
  });
  host::register_builtin_journal_interface("CAM.InspectionCollisionAvoidanceBuilder", [] {
    return std::make_unique<ZQS::JAM::InspectionCollisionAvoidanceBuilder>();
  });
  return true;
}();

// Because this never returns, callers can use a pointer right after the test that refuses null.
// The file and line passed on are those of this function, so the text has to tell the cases apart.
[[noreturn]] void refuse(const std::string& text) { ERROR_raise(CAM_kCreateError, __FILE__, __LINE__, text); }

SETUP& setup_of(tag_t tag) {
  SETUP* setup = SETUP_ask_setup_of_tag(tag);
  if (!setup) refuse("no setup has the tag " + std::to_string(tag));
  return *setup;
}

// The cast is unchecked, so T must be the class registered under class_id.
template <class T>
T* make_builder(int class_id) {
  return static_cast<T*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
}

// Unlike make_builder(), this checks the type, because the tag comes from a caller and may name
// another object or none.
template <class T>
T& builder_of(tag_t tag) {
  auto* builder = dynamic_cast<T*>(OM_ask_object_of_tag(tag));
  if (!builder) refuse("the tag " + std::to_string(tag) + " names no builder of this kind");
  return *builder;
}

// Copies the names, so the caller's array is not needed afterwards. A count of 0 gives an empty
// list even with a null array. Errors count from 1, so an empty names[0] is reported as name 1.
std::vector<std::string> names_of(int count, const char* const* names) {
  if (count < 0 || (count > 0 && !names)) refuse("a list of " + std::to_string(count) + " names was not given");
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    if (!names[i] || !*names[i]) refuse("name " + std::to_string(i + 1) + " of the list is empty");
    out.emplace_back(names[i]);
  }
  return out;
}

// Null is turned into empty text because a std::string cannot be built from a null pointer.
std::string quoted(const char* text) { return std::string("\"") + (text ? text : "") + "\""; }

// The program group and template subtype of a new measurement path.
constexpr const char* kPathGroup = "INSPECTION_PATHS";
constexpr const char* kPathTemplate = "INSP_PATH";

}  // namespace

namespace ZQS::CamBuilder {

// Makes one measurement path for each name. The starting feature is used only when no names were
// set, and if that gives nothing either, the call succeeds without making a path. A name listed
// twice gets two paths.
int InspectionCreatePathsBuilder::Commit() {
  SETUP& s = setup_of(setup);
  const Cam::CmmFeatUtil util(&s);
  std::vector<std::string> names = features;
  if (names.empty())
    if (const PARAM* start = CSO_ask_object_of_tag(feature)) names.push_back(start->name());
  // Every feature is found before the first path is made.
  std::vector<Cam::InspFeatOp*> chosen;
  for (const std::string& name : names) {
    Cam::InspFeatOp* op = util.Cmm_GetFeatOpFromName(name);
    if (!op) refuse("the setup has no inspection feature " + quoted(name.c_str()));
    chosen.push_back(op);
  }
  // The host's own calls: they write no journal line.
  JAM::InspectionOperationCollection collection;
  for (Cam::InspFeatOp* op : chosen) {
    // Cleared and filled again for each feature, because the method slot may be overwritten below
    // and must not carry over to the next path.
    tag_t tags[5] = {0, 0, 0, 0, 0};
    Cam::InspGetGroupTags(&s, kPathGroup, tags);
    // A feature without a method of its own keeps the method tag found for the group.
    if (const tag_t method = Cam::InspGetMethodTag(op)) tags[2] = method;
    tag_t path = 0;
    collection.CreateOperation(tags[0], tags[1], tags[2], tags[3], tags[4], Cam::InspGetTemplateTypeName(),
                               kPathTemplate, true, nullptr, &path);
    // The first tag is used as the setup here. The path tag must already be filled in by the
    // creation call, since a tag that names no measurement path is refused.
    collection.AddFeatureToPath(tags[0], path, op->name().c_str());
  }
  return 0;
}

// Works in two passes: every name is checked before the first operation is marked, so an unknown
// name leaves all of them unchanged.
int InspectionCollisionAvoidanceBuilder::Commit() {
  const SETUP& s = setup_of(setup);
  std::vector<Cam::InspOperation*> checked;
  for (const std::string& name : operations) {
    PARAM* op = s.find(name);
    // An unknown name gives null, which fails both casts and is refused with the same message as
    // an operation of the wrong class.
    if (!dynamic_cast<Cam::InspPathOp*>(op) && !dynamic_cast<Cam::InspMiscOp*>(op))
      refuse("the setup has no measurement path or CMM command " + quoted(name.c_str()));
    // This cast has no check of its own and relies on the test above having let through only the
    // two accepted classes.
    checked.push_back(static_cast<Cam::InspOperation*>(op));
  }
  for (Cam::InspOperation* op : checked) op->SetCollisionChecked(true);
  return 0;
}

}  // namespace ZQS::CamBuilder

namespace ZQS::JAM {

// The builder tag is zeroed before any test, so it stays 0 when the call raises or returns an
// error code. The pointer itself must not be null.
int InspectionOperationCollection::CreatePathsBuilder(tag_t setup, tag_t feature, tag_t* builder) {
  *builder = 0;
  // Called only for its check: an unknown setup raises an error, while a tag that is no inspection
  // feature is answered with a return code.
  setup_of(setup);
  if (!dynamic_cast<Cam::InspFeatOp*>(CSO_ask_object_of_tag(feature))) return INSP_kNoFeature;
  auto* made = make_builder<B::InspectionCreatePathsBuilder>(B::CAM_CLASS_INSP_PATHS_BUILDER);
  made->setup = setup;
  made->feature = feature;
  *builder = made->GetTag();
  Record("CAM.InspectionOperationCollection.CreatePathsBuilder(" + std::to_string(setup) + ", " +
         std::to_string(feature) + ")");
  return 0;
}

// The path must belong to the given setup and the feature must exist there before anything
// changes. Duplicates are not rejected, so a feature added twice stands twice in the path's list.
void InspectionOperationCollection::AddFeatureToPath(tag_t setup, tag_t path, const char* feature) {
  SETUP& s = setup_of(setup);
  auto* op = dynamic_cast<Cam::InspPathOp*>(CSO_ask_object_of_tag(path));
  if (!op || !s.holds(op)) refuse("the tag " + std::to_string(path) + " names no measurement path of the setup");
  if (!feature || !Cam::CmmFeatUtil(&s).Cmm_GetFeatOpFromName(feature))
    refuse("the setup has no inspection feature " + quoted(feature));
  // The old list is copied into the action here, so this has to come before the new name is
  // appended.
  UNDO_log_action(op, [op, old = op->features] { op->features = old; });
  op->features.emplace_back(feature);
  Record("CAM.InspectionOperationCollection.AddFeatureToPath(" + std::to_string(setup) + ", " + std::to_string(path) +
         ", " + quoted(feature) + ")");
}

// The unnamed second tag is not used, and the journal line writes 0 in its place. No builder is
// made unless the setup has a machine and the machine part is loaded.
int InspectionOperationCollection::CreateCollisionAvoidanceBuilder(tag_t setup, tag_t, tag_t* builder) {
  *builder = 0;
  const SETUP& s = setup_of(setup);
  if (!NCMCT_has_machine_for_isv(&s) || !NCMCT_is_machine_part_loaded(&s)) return INSP_kNoSimulationMachine;
  auto* made = make_builder<B::InspectionCollisionAvoidanceBuilder>(B::CAM_CLASS_INSP_AVOIDANCE_BUILDER);
  made->setup = setup;
  *builder = made->GetTag();
  Record("CAM.InspectionOperationCollection.CreateCollisionAvoidanceBuilder(" + std::to_string(setup) + ", 0)");
  return 0;
}

// Replaces the whole list. The names are checked before the assignment, so a bad list leaves the
// old one in place. A count of 0 clears it, and Commit() then goes back to the starting feature.
void InspectionCreatePathsBuilder::SetFeatures(tag_t builder, int count, const char* const* names) {
  auto& b = builder_of<B::InspectionCreatePathsBuilder>(builder);
  b.features = names_of(count, names);
  Record("CAM.InspectionCreatePathsBuilder.SetFeatures(" + std::to_string(builder) + ", " + std::to_string(count) +
         ")");
}

// Only the form of the names is checked here. Whether they name suitable operations of the setup
// is found out in Commit().
void InspectionCollisionAvoidanceBuilder::SetOperations(tag_t builder, int count, const char* const* names) {
  auto& b = builder_of<B::InspectionCollisionAvoidanceBuilder>(builder);
  b.operations = names_of(count, names);
  Record("CAM.InspectionCollisionAvoidanceBuilder.SetOperations(" + std::to_string(builder) + ", " +
         std::to_string(count) + ")");
}

}  // namespace ZQS::JAM
