// The features library's objects: machining features, feature groups and
// MCS filters as object-model objects, the processes made for feature
// groups, and the feature recognizer.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>

#include "host/ask_ahead.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/uicomp.hpp"
#include "host/context.hpp"
#include "host/geom/display_outline.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host/pool.hpp"

namespace {

using ZQS::OM::create_in_place;
using ZQS::OM::size_of_class;

// The constant exists only so that its initializer runs during static initialization and the class
// and journal names are registered before main starts. Initialization order between source files
// is not fixed, so the lambda should not come to rely on objects set up in other files.
const bool kFeatureObjectsRegistered = [] {
  OM_register_host_class(OM_CLASS_NCFEAT, "ZQS::NCFEAT", "ZQS::OM::TaggedObject", create_in_place<ZQS::NCFEAT>,
                         size_of_class<ZQS::NCFEAT>);
  OM_register_host_class(OM_CLASS_MFM_FILTER_MCS, "ZQS::MFM_filter_mcs", "ZQS::OM::TaggedObject",
                         create_in_place<ZQS::MFM_filter_mcs>, size_of_class<ZQS::MFM_filter_mcs>);
  OM_register_host_class(OM_CLASS_FEATURE_RECORD, "ZQS::FEATURE_RECORD", "ZQS::OM::TaggedObject",
                         create_in_place<ZQS::FEATURE_RECORD>, size_of_class<ZQS::FEATURE_RECORD>);
  OM_register_host_class(OM_CLASS_NCFEAT_IN_PROCESS, "ZQS::NCFEAT_in_process", "ZQS::NCFEAT",
                         create_in_place<ZQS::NCFEAT_in_process>, size_of_class<ZQS::NCFEAT_in_process>);
  host::register_builtin_journal_interface("CAM.FeatureGeometryGroup",
                                           [] { return std::make_unique<ZQS::CAM::FeatureGeometryGroup>(); });
  host::register_builtin_journal_interface("CAM.CAMFeature", [] { return std::make_unique<ZQS::CAM::CAMFeature>(); });
  OM_register_host_class(OM_CLASS_ATTRIBUTE_OVERRIDE, "ZQS::Cam::AttributeOverride", "ZQS::OM::TaggedObject",
                         create_in_place<ZQS::Cam::AttributeOverride>, size_of_class<ZQS::Cam::AttributeOverride>);
  host::register_builtin_journal_interface("CAM.CAMAttribute",
                                           [] { return std::make_unique<ZQS::CAM::CAMAttribute>(); });
  return true;
}();

// State shared by the free functions and classes below. It is keyed by object tags rather than
// pointers, and the readers treat a missing entry as a default (0, 1 or an empty list), so an
// object needs no entry until something about it is set.
struct FeatureLibraryState {
  bool display_vectors = false;
  std::pair<int, int> vector_colors{0, 0};
  bool create_process_allowed = true;
  bool mcs_filter_available = true;
  bool refuse_mcs_change = false;
  std::uint32_t filter_mcs = 0;
  std::map<std::uint32_t, std::array<double, 3>> mcs_directions;
  // Holds the tag of the group each process was made for, not the tag of the operation; its length
  // also numbers the operation names in MFM_create_process.
  std::vector<std::uint32_t> processes;
  int recognizer_resets = 0;
  // Operations with user-defined events by (feature, group, kind).
  std::map<std::tuple<std::uint32_t, std::uint32_t, int>, std::vector<std::uint32_t>> udes;
  // Feature records: (suppress flag, parameters' flag byte).
  std::map<std::uint32_t, std::pair<int, int>> records;
  // Owns the parameter objects; FREC_ask_parms_of_frec hands out plain pointers into this map.
  std::map<std::uint32_t, std::unique_ptr<ZQS::Cam::FeatureRecordParms>> record_parms;
  std::map<std::uint32_t, std::vector<std::uint32_t>> set_members;
  std::map<std::uint32_t, std::uint32_t> ipw_features;  // milling group -> IPW record
  std::map<std::uint32_t, std::vector<std::uint32_t>> record_bodies;
  bool refuse_volumes = false;
  // 0 when absent; FPG_approve writes 1 for approved and 2 for not approved.
  std::map<std::uint32_t, int> process_states;
  // Keyed by (process geometry, feature). A missing pair reads as 1, which is also the value
  // FPG_redistribute puts back.
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> matches;
  std::map<std::uint32_t, int> redistributions;
  std::vector<std::pair<unsigned int, unsigned int>> recreate_marks;
  std::map<std::uint32_t, std::vector<std::unique_ptr<ZQS::Cam::IAttribute>>> criteria;
  // Attributes whose writes the host refuses, with the code it raises.
  std::map<const ZQS::Cam::AttributeOverride*, int> refused_writes;
};
// The state belongs to whatever host::context() returns at the time of the call, so call this
// again instead of keeping the reference.
FeatureLibraryState& feature_library() { return host::context().slot<FeatureLibraryState>(); }

}  // namespace

namespace ZQS {

bool NCFEAT::IsBlanked() const { return DSS_ATTR_is_blanked(GetTag()); }

void NCFEAT::SetStatus(int status) {
  // The range check keeps status_ usable as an index into the five-entry tables of
  // GetStatusIconName and GetStatusText, which do no check of their own. A new status needs a new
  // entry in both tables.
  if (status < 0 || status > kStatusObsolete)
    ERROR_raise(MFM_kBadStatus, __FILE__, __LINE__, "a feature status is 0 to 4, not " + std::to_string(status));
  status_ = status;
}

void NCFEAT::SetDisplayVectors(bool on) { feature_library().display_vectors = on; }
bool NCFEAT::AskDisplayVectors() { return feature_library().display_vectors; }
void NCFEAT::SetDirVectorColors(int primary, int secondary) { feature_library().vector_colors = {primary, secondary}; }
std::pair<int, int> NCFEAT::AskDirVectorColors() { return feature_library().vector_colors; }

// Looks the direction up afresh on each call, so a later set_mcs_direction shows through existing
// filters. On false the caller's array is left as it was.
bool MFM_filter_mcs::AskDirection(double direction[3]) const {
  const auto& directions = feature_library().mcs_directions;
  auto it = directions.find(mcs_);
  if (it == directions.end()) return false;
  std::copy(it->second.begin(), it->second.end(), direction);
  return true;
}

// Makes a new filter object on each call, even for an MCS that already has one.
MFM_filter_mcs* MFM_filter_mcsFactory::object(OM::Object* module_root, std::uint32_t mcs) {
  (void)module_root;
  auto* filter =
      static_cast<MFM_filter_mcs*>(OM::ObjectFactory::CreateObject(OM_CLASS_MFM_FILTER_MCS, OM::kObjectMemory));
  filter->SetMcs(mcs);
  return filter;
}

Cam::IAttribute* NCFEAT::GetAttribute(int index) const {
  return index >= 0 && index < GetAttributeCount() ? attributes_[static_cast<std::size_t>(index)] : nullptr;
}

void Cam::IAttribute::AskAhead() const {
  // The name, the marks of the sources and the own value lie side by side;
  // the override and the default are read only where they are.
  const auto* from = reinterpret_cast<const char*>(&name_);
  // One past value_, so the value itself is included. The range needs name_ to be declared before
  // value_ in the class; the other way round, the difference would be negative and turn into a
  // huge size.
  const auto* to = reinterpret_cast<const char*>(&value_ + 1);
  host::ask_lines_ahead(from, static_cast<std::size_t>(to - from));
}

// Adds the hash table to what the base class asks for, because FindAttribute reads the slots
// before it touches an attribute.
void NCFEAT::AskAttributesAhead() const {
  IFeature::AskAttributesAhead();
  host::ask_lines_ahead(attribute_slots_.data(), attribute_slots_.size() * sizeof(std::uint64_t));
}

namespace {
// Cut to 32 bits because a slot keeps the hash in its upper half. Lookup and insertion must both
// use this function, or stored names would no longer be found.
std::uint32_t attribute_name_hash(std::string_view name) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
}
// The lower half of a slot holds the attribute's index plus one, which leaves 0 free to mean an
// empty slot.
constexpr std::uint64_t kSlotIndexBits = 0xffffffffu;
}  // namespace

// Open addressing with linear probing: start at the hash's slot and step on until the name or an
// empty slot turns up. The search ends because index_attribute keeps at least half of the slots
// empty.
Cam::IAttribute* NCFEAT::FindAttribute(std::string_view name) const {
  if (attribute_slots_.empty()) return nullptr;
  const std::uint32_t hash = attribute_name_hash(name);
  // Works as a modulo only because the table size is a power of two; with 16 slots the mask is 15
  // and a probe at slot 15 goes on to slot 0.
  const std::size_t mask = attribute_slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const std::uint64_t slot = attribute_slots_[at];
    if (slot == 0) return nullptr;
    // Comparing the stored hash first avoids loading the attribute for most slots that merely
    // share a probe run.
    if (static_cast<std::uint32_t>(slot >> 32) != hash) continue;
    Cam::IAttribute* attribute = attributes_[static_cast<std::size_t>(slot & kSlotIndexBits) - 1];
    // Different names can share a 32-bit hash, so the name decides; on a mismatch the probing goes
    // on.
    if (attribute->GetName() == name) return attribute;
  }
}

// Places attributes_[index] in the table, which must already hold the attributes before it, or be
// due to grow. It does not look for an equal name; AddAttribute has done that.
void NCFEAT::index_attribute(std::size_t index) {
  // Grows once more than half the slots would be taken. With 16 slots, index 7 still fits (2 * 8 =
  // 16), while index 8 gives 18 and the size doubles until it reaches 3 * 9 = 27, so 32.
  if (2 * (index + 1) > attribute_slots_.size()) {
    // Grown to room for three times the attributes at least, then every one placed again.
    std::size_t size = 16;
    while (size < 3 * (index + 1)) size *= 2;
    attribute_slots_.assign(size, 0);
    // The recursion goes one level deep: the new table is large enough for all the earlier
    // indices, so none of these calls grows it again.
    for (std::size_t i = 0; i < index; ++i) index_attribute(i);
  }
  const std::uint32_t hash = attribute_name_hash(attributes_[index]->GetName());
  const std::size_t mask = attribute_slots_.size() - 1;
  std::size_t at = hash & mask;
  while (attribute_slots_[at] != 0) at = (at + 1) & mask;
  // The added one keeps the slot non-zero even when the hash and the index are both 0.
  attribute_slots_[at] = (std::uint64_t{hash} << 32) | (index + 1);
}

// Names are unique within a feature. Adding a held name resets that attribute in place, so
// pointers to it stay valid and its slot stays right because the name does not change.
Cam::IAttribute* NCFEAT::AddAttribute(const std::string& name, int type) {
  if (Cam::IAttribute* held = FindAttribute(name)) {
    held->Reset(name, type);
    return held;
  }
  // An object of the object model: it goes with the context, as the features do.
  auto* attribute = static_cast<Cam::AttributeOverride*>(
      OM::ObjectFactory::CreateObject(OM_CLASS_ATTRIBUTE_OVERRIDE, OM::kObjectMemory));
  // The name has to be set before index_attribute hashes it. Giving the attribute another name
  // later would leave it filed under the old hash.
  attribute->Reset(name, type);
  // Must come before index_attribute, which reads the attribute back from this list by its index.
  attributes_.push_back(attribute);
  index_attribute(attributes_.size() - 1);
  return attribute;
}

std::string NCFEAT::GetStatusIconName() const {
  static const char* const kIcons[] = {"feat_ok", "feat_new", "feat_changed", "feat_updated", "feat_delete"};
  return kIcons[status_];
}

std::string NCFEAT::GetStatusText() const {
  static const char* const kTexts[] = {"Up to date", "New", "Changed", "Updated", "Deleted"};
  return kTexts[status_];
}

// Tags that no longer lead to an object are left out, and repeated ones collapse in the set, so
// the result can be smaller than associated_. The order follows addresses and carries no meaning.
std::set<const OM::Object*> NCFEAT::GetAssociatedObjects() const {
  std::set<const OM::Object*> objects;
  for (std::uint32_t tag : associated_)
    if (const OM::Object* o = OM_ask_object_of_tag(tag)) objects.insert(o);
  return objects;
}

// Only the source's tag is kept, so it is looked up at each call and the result is null when the
// tag is 0 or does not lead to a feature.
NCFEAT* NCFEAT_in_process::GetSourceFeature() const { return source_ ? MFM_ask_feature(source_) : nullptr; }

// The call is journalled before any check, so calls that change nothing are recorded too, with 0
// for a null group. A feature already in the list is not added twice.
void CAM::FeatureGeometryGroup::AddFeature(PARAM* group, unsigned int feature) {
  Record("CAM.FeatureGeometryGroup.AddFeature(" + std::to_string(group ? group->GetTag() : 0) + ", " +
         std::to_string(feature) + ")");
  const host::cam::FeatureGeometryFacts* facts = group ? host::cam::feature_geometry_facts(group->GetTag()) : nullptr;
  if (!facts || std::find(facts->features.begin(), facts->features.end(), feature) != facts->features.end()) return;
  // The held facts are read-only here, so the change is made on a copy and stored back whole.
  host::cam::FeatureGeometryFacts changed = *facts;
  changed.features.push_back(feature);
  host::cam::set_feature_geometry_facts(group->GetTag(), std::move(changed));
}

// Removing a feature that is not in the list leaves the list as it was but still logs an undo step
// and stores the facts again.
void CAM::FeatureGeometryGroup::RemoveFeature(PARAM* group, unsigned int feature) {
  Record("CAM.FeatureGeometryGroup.RemoveFeature(" + std::to_string(group ? group->GetTag() : 0) + ", " +
         std::to_string(feature) + ")");
  const host::cam::FeatureGeometryFacts* facts = group ? host::cam::feature_geometry_facts(group->GetTag()) : nullptr;
  if (!facts) return;
  host::cam::FeatureGeometryFacts changed = *facts;
  std::erase(changed.features, feature);
  // The old facts are copied into the undo action before the new ones are stored, since facts
  // points at the held version. The action keeps the tag, not the group pointer.
  UNDO_log_action(group, [tag = group->GetTag(), old = *facts] { host::cam::set_feature_geometry_facts(tag, old); });
  host::cam::set_feature_geometry_facts(group->GetTag(), std::move(changed));
}

void CAM::FeatureGeometryGroup::MarkForRecreate(PARAM* group, unsigned int feature) {
  Record("CAM.FeatureGeometryGroup.MarkForRecreate(" + std::to_string(group ? group->GetTag() : 0) + ", " +
         std::to_string(feature) + ")");
  // Marks are appended in call order without a check for repeats, so marking the same pair twice
  // gives two entries.
  if (group) feature_library().recreate_marks.emplace_back(group->GetTag(), feature);
}

namespace {
// The core's name check of features: not empty, at most 128 bytes, no
// control characters, valid UTF-8.
bool is_valid_feature_name(const std::string& name) {
  constexpr std::size_t kMaxName = 128;
  // The limit counts bytes, not characters: 64 two-byte characters just fit.
  if (name.empty() || name.size() > kMaxName) return false;
  std::size_t i = 0;
  while (i < name.size()) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and fail
    // the control character test, refusing names with non-ASCII letters.
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7f) return false;
    // Counts the continuation bytes that the lead byte announces. 0xC3 shifted right by 5 is 6, so
    // one more byte follows; a stray continuation byte such as 0x80 matches no pattern and gives
    // -1.
    int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
    // Refuses unknown lead bytes, the lead bytes 0xC0 and 0xC1, which could only encode ASCII in
    // two bytes, and sequences cut off by the end of the name. For the bytes C3 A9 at i = 0, 0 + 1
    // >= 2 is false and the sequence passes; C3 alone gives 1 >= 1 and fails. For ASCII the length
    // part cannot be true.
    if (more < 0 || (more > 0 && c < 0xc2 && more == 1) || i + static_cast<std::size_t>(more) >= name.size() + (more ? 0 : 1))
      return false;
    // Each continuation byte must have the top bits 10; 0xA9 & 0xC0 is 0x80 and passes.
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(name[i + static_cast<std::size_t>(k)]) & 0xc0) != 0x80) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}
}  // namespace

void CAM::CAMFeature::SetName(NCFEAT* feature, const std::string& name) {
  Record("CAM.CAMFeature.SetName(" + std::to_string(feature ? feature->GetTag() : 0) + ", \"" + name + "\")");
  // The call is already in the journal when the name is refused. The line after the check uses
  // feature unguarded and so counts on ERROR_raise not returning.
  if (!feature || !is_valid_feature_name(name))
    ERROR_raise(MFM_kBadFeatureName, __FILE__, __LINE__, "the feature name is not valid");
  feature->SetName(name);
}

void CAM::CAMFeature::Approve(NCFEAT* feature) {
  Record("CAM.CAMFeature.Approve(" + std::to_string(feature ? feature->GetTag() : 0) + ")");
  // Only Changed (2) and Updated (3) go back to Up to date (0); New and Deleted features keep
  // their status.
  if (feature && (feature->GetStatus() == 2 || feature->GetStatus() == 3)) feature->SetStatus(0);
}

// Only the directions turn round; the origins stay. Flipping twice restores the directions but
// leaves the count at 2.
void NCFEAT::FlipDirection() {
  for (auto& d : directions_)
    for (double& v : d) v = -v;
  ++flips_;
}

// Either output may be null. Both vectors are overwritten and the origins always match the
// directions in number: three directions with one origin give that origin and two zero points, and
// surplus origins are dropped.
void NCFEAT::AskDirectionsAndOrigins(std::vector<std::array<double, 3>>* directions,
                                     std::vector<std::array<double, 3>>* origins) const {
  if (directions) *directions = directions_;
  if (!origins) return;
  origins->assign(directions_.size(), {0.0, 0.0, 0.0});
  for (std::size_t i = 0; i < directions_.size() && i < origins_.size(); ++i) (*origins)[i] = origins_[i];
}

// Appends to the caller's list without clearing it, so results of several features can be gathered
// in one vector; AskTools does the same.
void NCFEAT::AskOperations(std::vector<std::uint32_t>& operations) const {
  operations.insert(operations.end(), operations_.begin(), operations_.end());
}
void NCFEAT::AskTools(std::vector<std::uint32_t>& tools) const { tools.insert(tools.end(), tools_.begin(), tools_.end()); }

// Returns the new record's tag, or 0 without a feature or while the host refuses volumes. The
// record is not stored in the feature here, so linking the two is left to the caller.
std::uint32_t Cam::MachiningFeature::Create(Feature* feature, PARAM* parameters) {
  (void)parameters;
  if (!feature || feature_library().refuse_volumes) return 0;
  const std::uint32_t record = host::cam::create_feature_record();
  // The volume's one body: a tag of its own, drawn on layer 200.
  auto* body = ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_FEATURE_RECORD, ZQS::OM::kObjectMemory);
  const std::uint32_t body_tag = static_cast<ZQS::OM::TaggedObject*>(body)->GetTag();
  feature_library().record_bodies[record] = {body_tag};
  // The body as the graphics window draws it from above: a 10 x 10 square,
  // one beside the other in the order the features were made.
  const double x = 15.0 * static_cast<double>(feature->GetTag() % 8);
  constexpr int kVolumeColour = 186;
  DISP_show_outline(body_tag, kVolumeColour, true, {{x, 0, 0}, {x + 10, 0, 0}, {x + 10, 10, 0}, {x, 10, 0}});
  return record;
}

void FeatureRecognizer::Reset() { ++feature_library().recognizer_resets; }
int FeatureRecognizer::ResetCount() { return feature_library().recognizer_resets; }

}  // namespace ZQS

// The cast turns the tag of any other kind of object into null, so callers can pass tags of
// unknown kind.
ZQS::NCFEAT* MFM_ask_feature(unsigned int feature) {
  return dynamic_cast<ZQS::NCFEAT*>(OM_ask_object_of_tag(feature));
}

// MFM_create_process does not look at this permission, so callers ask here first.
bool MFM_is_allowed_to_create_process() { return feature_library().create_process_allowed; }

// On refusal *mcs is left untouched, so the return code must be checked before it is read. A null
// mcs only tests whether the filter is available.
int MFM_ask_filter_mcs(std::uint32_t* mcs) {
  if (!feature_library().mcs_filter_available) return MFM_kMcsFilterRefused;
  if (mcs) *mcs = feature_library().filter_mcs;
  return 0;
}

int MFM_set_filter_mcs(std::uint32_t mcs) {
  // An unavailable filter blocks reading and writing, while refuse_mcs_change blocks writing only.
  if (!feature_library().mcs_filter_available || feature_library().refuse_mcs_change) return MFM_kMcsFilterRefused;
  feature_library().filter_mcs = mcs;
  return 0;
}

// The first type is compared before the list of further types is fetched, which spares building
// that vector in the common single-type case.
bool FBM_geom_accepts_feature(const ZQS::PARAM* group, const ZQS::OM::Object* feature) {
  const auto* f = dynamic_cast<const ZQS::NCFEAT*>(feature);
  if (!f || !CAM_is_of_class(group, CAM_CLASS_FBM_GEOM)) return false;
  if (FBM_geom_ask_type(group) == f->GetTypeName()) return true;
  const std::vector<std::string> more = FBM_geom_ask_multiple_types(group);
  return std::find(more.begin(), more.end(), f->GetTypeName()) != more.end();
}

std::vector<unsigned int> FBM_geom_ask_process_objects(const ZQS::PARAM* group) {
  std::vector<unsigned int> objects;
  if (!CAM_is_of_class(group, CAM_CLASS_FBM_GEOM)) return objects;
  // Members that are not operations, such as nested groups, are passed over and not searched in
  // turn.
  for (const ZQS::PARAM* member : CAM_ask_members(group))
    if (CAM_is_of_class(member, CAM_CLASS_OPR)) objects.push_back(member->GetTag());
  return objects;
}

ZQS::PARAM* FBM_create_feature_group(const std::string& name, const std::vector<std::string>& types,
                                     const std::vector<unsigned int>& features, ZQS::PARAM* parent) {
  return host::cam::create_feature_group_of_class(CAM_CLASS_FBM_GEOM, name, types, features, parent);
}

// Returns the tag of the new operation, or 0 when the group is null, of another class or without a
// setup.
unsigned int MFM_create_process(ZQS::PARAM* group) {
  SETUP* setup = group && CAM_is_of_class(group, CAM_CLASS_FBM_GEOM) ? group->setup() : nullptr;
  if (!setup) return 0;
  feature_library().processes.push_back(group->GetTag());
  // The number counts the processes of all groups in this context, not of this one. After two
  // processes elsewhere, the first one of a group HOLES is named HOLES_PROCESS_3. The push comes
  // first so that numbering starts at 1.
  const std::string name = group->name() + "_PROCESS_" + std::to_string(feature_library().processes.size());
  return setup->create_operation(CAM_CLASS_HMOP, name, nullptr, nullptr, group, nullptr)->GetTag();
}

namespace host::cam {
void set_create_process_allowed(bool allowed) { feature_library().create_process_allowed = allowed; }
void set_mcs_filter_available(bool available) { feature_library().mcs_filter_available = available; }
void refuse_mcs_filter_change(bool refuse) { feature_library().refuse_mcs_change = refuse; }
void set_mcs_direction(std::uint32_t mcs, std::array<double, 3> direction) {
  feature_library().mcs_directions[mcs] = direction;
}
// These are group tags in order of creation; a group appears once for each process made for it.
const std::vector<std::uint32_t>& created_processes() { return feature_library().processes; }
}  // namespace host::cam

// Nothing maps a feature back to its groups, so each call walks the objects of the current setup
// and searches the feature list of each feature group the setup holds.
std::vector<std::uint32_t> MFM_ask_groups_of_feature(const ZQS::NCFEAT* feature) {
  std::vector<std::uint32_t> groups;
  SETUP* setup = SETUP_ask_current_setup();
  if (!feature || !setup) return groups;
  for (const ZQS::PARAM* p : setup->objects()) {
    if (!CAM_is_of_class(p, CAM_CLASS_FBM_GEOM) || !setup->holds(p)) continue;
    const host::cam::FeatureGeometryFacts* facts = host::cam::feature_geometry_facts(p->GetTag());
    if (facts && std::find(facts->features.begin(), facts->features.end(), feature->GetTag()) != facts->features.end())
      groups.push_back(p->GetTag());
  }
  return groups;
}

bool MFM_has_members_with_udes(const ZQS::NCFEAT* feature, const ZQS::PARAM* group, int kind) {
  return !MFM_ask_operations_with_udes(feature, group, kind).empty();
}

std::vector<std::uint32_t> MFM_ask_operations_with_udes(const ZQS::NCFEAT* feature, const ZQS::PARAM* group,
                                                        int kind) {
  if (!feature || !group) return {};
  // All three parts of the key must match; no value of kind stands for every kind.
  auto it = feature_library().udes.find({feature->GetTag(), group->GetTag(), kind});
  return it == feature_library().udes.end() ? std::vector<std::uint32_t>{} : it->second;
}

// An unknown record gives 0, the same answer as one that is not suppressed.
int FREC_ask_suppress_flag(std::uint32_t record) {
  auto it = feature_library().records.find(record);
  return it == feature_library().records.end() ? 0 : it->second.first;
}

// Gives the parameters object, unlike the one-argument overload, which returns the flag. The
// pointer is borrowed and lasts until set_record_parms replaces or removes the entry.
bool FREC_ask_parms_of_frec(std::uint32_t record, ZQS::Cam::FeatureRecordParms** parms) {
  if (!parms) return false;
  *parms = nullptr;
  // The record object itself must still be found; parameters can stay in the map after it has
  // gone.
  if (!OM_ask_object_of_tag(record)) return false;
  auto it = feature_library().record_parms.find(record);
  if (it == feature_library().record_parms.end() || !it->second) return false;
  *parms = it->second.get();
  return true;
}

std::vector<std::uint32_t> FSET_ask_group_members(std::uint32_t set) {
  auto it = feature_library().set_members.find(set);
  return it == feature_library().set_members.end() ? std::vector<std::uint32_t>{} : it->second;
}

std::uint32_t MILL_geom_ask_ipw_feature(const ZQS::PARAM* group) {
  if (!group || !CAM_is_of_class(group, CAM_CLASS_MILL_GEOM)) return 0;
  auto it = feature_library().ipw_features.find(group->GetTag());
  // A stored record whose object is no longer found reads as 0, the same as no entry.
  return it == feature_library().ipw_features.end() || !OM_ask_object_of_tag(it->second) ? 0 : it->second;
}

namespace host::cam {
// Null removes the entry. Replacing or removing destroys the previous object, so pointers got
// earlier from FREC_ask_parms_of_frec must not be used afterwards.
void set_record_parms(std::uint32_t record, std::unique_ptr<ZQS::Cam::FeatureRecordParms> parms) {
  if (parms) feature_library().record_parms[record] = std::move(parms);
  else feature_library().record_parms.erase(record);
}
void set_feature_set_members(std::uint32_t set, std::vector<std::uint32_t> members) {
  feature_library().set_members[set] = std::move(members);
}
void set_ipw_feature(const ZQS::PARAM* group, std::uint32_t record) {
  if (!group) return;
  if (record) feature_library().ipw_features[group->GetTag()] = record;
  else feature_library().ipw_features.erase(group->GetTag());
}
}  // namespace host::cam

int FREC_ask_parms_of_frec(std::uint32_t record) {
  auto it = feature_library().records.find(record);
  return it == feature_library().records.end() ? 0 : it->second.second;
}

// An unknown record is ignored rather than added; entries come from create_feature_record alone.
void FREC_set_parms_of_frec(std::uint32_t record, int flag) {
  auto it = feature_library().records.find(record);
  if (it != feature_library().records.end()) it->second.second = flag;
}

// Both pointers must be valid. The array is allocated anew at each call and not kept here, so
// later changes to the record's bodies do not reach it. Without bodies nothing is allocated and
// the results are 0 and null.
void FREC_ask_body_eids(std::uint32_t record, int* count, std::uint32_t** bodies) {
  *count = 0;
  *bodies = nullptr;
  auto it = feature_library().record_bodies.find(record);
  if (it == feature_library().record_bodies.end() || it->second.empty()) return;
  const std::vector<std::uint32_t>& list = it->second;
  *bodies = static_cast<std::uint32_t*>(
      CMEM_private_alloc_persistent(list.size() * sizeof(std::uint32_t), __FILE__, __LINE__));
  std::copy(list.begin(), list.end(), *bodies);
  *count = static_cast<int>(list.size());
}

bool MFM_is_feature_related_to_record(const ZQS::NCFEAT* feature, std::uint32_t record) {
  // The test on record keeps 0 from matching a feature whose own record is 0.
  return feature && record && feature->GetFeatureRecord() == record;
}

// Uses the group's own setup, not the current one, and looks only in the geometry view.
ZQS::PARAM* FBM_geom_ask_parent_group(const ZQS::PARAM* group) {
  SETUP* setup = group ? group->setup() : nullptr;
  return setup && CAM_is_of_class(group, CAM_CLASS_FBM_GEOM) ? setup->parent(group, CAM_VIEW_GEOMETRY) : nullptr;
}

// The pointers are borrowed and come in the order the criteria were added. They survive later
// additions because each criterion has an allocation of its own.
std::vector<ZQS::Cam::IAttribute*> FBM_geom_ask_classification_criteria(const ZQS::PARAM* group) {
  std::vector<ZQS::Cam::IAttribute*> criteria;
  if (!group) return criteria;
  auto it = feature_library().criteria.find(group->GetTag());
  if (it != feature_library().criteria.end())
    for (const auto& c : it->second) criteria.push_back(c.get());
  return criteria;
}

int FPG_ask_state(const ZQS::PARAM* geometry) {
  if (!geometry || !CAM_is_of_class(geometry, CAM_CLASS_FEATURE_PROCESS_GEOMETRY)) return 0;
  auto it = feature_library().process_states.find(geometry->GetTag());
  return it == feature_library().process_states.end() ? 0 : it->second;
}

int FPG_ask_match(const ZQS::PARAM* geometry, const ZQS::NCFEAT* feature) {
  // Wrong or null input gives 1, the same as a pair with no entry, so the result cannot tell these
  // cases apart.
  if (!geometry || !feature || !CAM_is_of_class(geometry, CAM_CLASS_FEATURE_PROCESS_GEOMETRY)) return 1;
  auto it = feature_library().matches.find({geometry->GetTag(), feature->GetTag()});
  return it == feature_library().matches.end() ? 1 : it->second;
}

void FPG_approve(ZQS::PARAM* geometry, bool approve) {
  if (!geometry || !CAM_is_of_class(geometry, CAM_CLASS_FEATURE_PROCESS_GEOMETRY)) return;
  const std::uint32_t tag = geometry->GetTag();
  const int old = FPG_ask_state(geometry);
  // The old state is read before the write and held by value. For a geometry without an entry,
  // undo stores an explicit 0, which FPG_ask_state reports just as it does a missing one.
  UNDO_log_action(geometry, [tag, old] { feature_library().process_states[tag] = old; });
  feature_library().process_states[tag] = approve ? 1 : 2;
}

void FPG_redistribute(ZQS::PARAM* geometry) {
  if (!geometry || !CAM_is_of_class(geometry, CAM_CLASS_FEATURE_PROCESS_GEOMETRY)) return;
  const std::uint32_t tag = geometry->GetTag();
  ++feature_library().redistributions[tag];
  // Only the values change, so iterating stays valid. Pairs with no entry already read as 1 and
  // need none.
  for (auto it = feature_library().matches.begin(); it != feature_library().matches.end(); ++it)
    if (it->first.first == tag) it->second = 1;
}

namespace host::cam {
int fpg_redistribute_count(const ZQS::PARAM* geometry) {
  if (!geometry) return 0;
  auto it = feature_library().redistributions.find(geometry->GetTag());
  return it == feature_library().redistributions.end() ? 0 : it->second;
}
const std::vector<std::pair<unsigned int, unsigned int>>& recreate_marks() { return feature_library().recreate_marks; }

void set_operations_with_udes(const ZQS::NCFEAT* feature, const ZQS::PARAM* group, int kind,
                              std::vector<std::uint32_t> operations) {
  if (feature && group) feature_library().udes[{feature->GetTag(), group->GetTag(), kind}] = std::move(operations);
}

// The entry in records is what makes the FREC functions know the record; without it the flags read
// as 0 and the setters do nothing.
std::uint32_t create_feature_record(int suppress_flag, int parms_flag) {
  auto* record = ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_FEATURE_RECORD, ZQS::OM::kObjectMemory);
  const std::uint32_t tag = static_cast<ZQS::OM::TaggedObject*>(record)->GetTag();
  feature_library().records[tag] = {suppress_flag, parms_flag};
  return tag;
}

void set_record_bodies(std::uint32_t record, std::vector<std::uint32_t> bodies) {
  feature_library().record_bodies[record] = std::move(bodies);
}
void set_record_suppressed(std::uint32_t record, bool suppressed) {
  auto it = feature_library().records.find(record);
  if (it != feature_library().records.end()) it->second.first = suppressed ? 1 : 0;
}
void refuse_volumes(bool refuse) { feature_library().refuse_volumes = refuse; }

// Returns null without a current setup or without types. The features are taken as given, with no
// check against the types.
ZQS::PARAM* create_feature_group_of_class(int class_id, const std::string& name, const std::vector<std::string>& types,
                                          const std::vector<unsigned int>& features, ZQS::PARAM* parent) {
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup || types.empty()) return nullptr;
  ZQS::PARAM* group = setup->create_group(static_cast<std::int16_t>(class_id), name, parent);
  FeatureGeometryFacts facts;
  facts.type = types.front();
  // The types {A, B, C} give type A and more_types {B, C}. The test for an empty list above is
  // needed because front() and begin() + 1 require at least one element.
  facts.more_types.assign(types.begin() + 1, types.end());
  facts.needs_features = true;
  facts.features = features;
  set_feature_geometry_facts(group->GetTag(), facts);
  return group;
}

// Sets the state directly, with no undo step, unlike FPG_approve.
void set_process_state(const ZQS::PARAM* geometry, int state) {
  if (geometry) feature_library().process_states[geometry->GetTag()] = state;
}

void set_feature_match(const ZQS::PARAM* geometry, const ZQS::NCFEAT* feature, int match) {
  if (geometry && feature) feature_library().matches[{geometry->GetTag(), feature->GetTag()}] = match;
}

// The library keeps ownership of the returned criterion. Names are not checked, so adding one
// twice gives two criteria, unlike NCFEAT::AddAttribute.
ZQS::Cam::IAttribute* add_classification_criterion(const ZQS::PARAM* group, const std::string& name, int type) {
  if (!group) return nullptr;
  auto& list = feature_library().criteria[group->GetTag()];
  list.push_back(std::make_unique<ZQS::Cam::IAttribute>(name, type));
  return list.back().get();
}
}  // namespace host::cam

namespace ZQS::Cam {

// The value counts only when both sides are set: two unset values of the same type are equal
// whatever their value members hold.
bool AttributeValue::SameAs(const AttributeValue& other) const {
  if (type != other.type || set != other.set) return false;
  return !set || value == other.value;
}

}  // namespace ZQS::Cam

// A code of 0 lifts the refusal. The check sits in write_override, so it covers the journalled
// setters and RemoveOverride but not a direct SetOverride.
void host::cam::refuse_attribute_writes(const ZQS::Cam::AttributeOverride* attribute, int code) {
  if (code == 0)
    feature_library().refused_writes.erase(attribute);
  else
    feature_library().refused_writes[attribute] = code;
}

namespace ZQS::CAM {
namespace {

// Accepts null so that the setters can journal the call before write_override raises for a missing
// attribute.
std::string attribute_tag(const Cam::AttributeOverride* attribute) {
  return std::to_string(attribute ? attribute->GetTag() : 0);
}

// The new override of the attribute, after the host's checks, recorded for undo.
void write_override(Cam::AttributeOverride* attribute, std::optional<Cam::AttributeValue> value) {
  if (!attribute) ERROR_raise(MFM_kBadAttributeValue, __FILE__, __LINE__, "no attribute");
  // Comes before the type check, so a refused attribute raises its own code even when the value's
  // type is wrong too.
  if (auto it = feature_library().refused_writes.find(attribute); it != feature_library().refused_writes.end())
    ERROR_raise(it->second, __FILE__, __LINE__, "the attribute " + attribute->GetName() + " cannot be changed");
  // An empty value means the override is being removed and has no type to check.
  if (value && value->type != attribute->GetType())
    ERROR_raise(MFM_kBadAttributeValue, __FILE__, __LINE__,
                "the attribute " + attribute->GetName() + " takes no value of type " + std::to_string(value->type));
  std::optional<Cam::AttributeValue> before;
  // Copied, because held points at the attribute's current override, which SetOverride below
  // replaces. If there was none, before stays empty and undo takes the new override away again.
  if (const Cam::AttributeValue* held = attribute->GetOverride()) before = *held;
  UNDO_log_action(attribute, [attribute, before] { attribute->SetOverride(before); });
  attribute->SetOverride(std::move(value));
}

}  // namespace

void CAMAttribute::RemoveOverride(Cam::AttributeOverride* attribute) {
  Record("CAM.CAMAttribute.RemoveOverride(" + attribute_tag(attribute) + ")");
  write_override(attribute, std::nullopt);
}
void CAMAttribute::SetIntegerOverride(Cam::AttributeOverride* attribute, int value) {
  Record("CAM.CAMAttribute.SetIntegerOverride(" + attribute_tag(attribute) + ", " + std::to_string(value) + ")");
  write_override(attribute, Cam::AttributeValue::Integer(value));
}
void CAMAttribute::SetRealOverride(Cam::AttributeOverride* attribute, double value) {
  char text[64];
  // Seventeen significant digits let the journal reproduce the exact double, where std::to_string
  // would write 1e-7 as 0.000000. The longest such text is about 24 characters, well within the
  // buffer.
  std::snprintf(text, sizeof text, "%.17g", value);
  Record("CAM.CAMAttribute.SetRealOverride(" + attribute_tag(attribute) + ", " + text + ")");
  write_override(attribute, Cam::AttributeValue::Real(value));
}
void CAMAttribute::SetStringOverride(Cam::AttributeOverride* attribute, const std::string& value) {
  Record("CAM.CAMAttribute.SetStringOverride(" + attribute_tag(attribute) + ", \"" + value + "\")");
  write_override(attribute, Cam::AttributeValue::Text(value));
}
void CAMAttribute::SetLogicalOverride(Cam::AttributeOverride* attribute, bool value) {
  Record("CAM.CAMAttribute.SetLogicalOverride(" + attribute_tag(attribute) + ", " + (value ? "true" : "false") + ")");
  write_override(attribute, Cam::AttributeValue::Logical(value));
}

}  // namespace ZQS::CAM
