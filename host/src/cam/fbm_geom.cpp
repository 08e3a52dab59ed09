/*
 * Stores an ordered list of features with their member entities and the objects mapped to them,
 * and can put that list in a new order. Data objects are owned by a store in the host context, and
 * their tag is written on a PARAM, through which later calls find them. Feature mappings change
 * through set_mapping and the order through reorder; both log an undo action before the change if
 * the data was adopted by the host. FBM_resequence_features computes an order by travel distance
 * or by bands and passes it to reorder, which accepts nothing but a complete permutation.
 */
#include "host/cam/fbm_geom.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "geom/vector_ops.hpp"
#include "host/cam/features.hpp"
#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/text.hpp"
#include "legacy/counted_text.hpp"

namespace ZQS {

// Data made without a host context stays unadopted: it logs no undo actions and the destructor has
// nothing to take back.
FBM_geom_data::FBM_geom_data() {
  if (!host::has_context()) return;
  OM_adopt_object(this, OM_ask_class_id("ZQS::OM::TaggedObject"));
  adopted_ = true;
}

// The undo log forgets the mapping changes of data that goes away.
FBM_geom_data::~FBM_geom_data() {
  if (!adopted_) return;
  // The logged actions captured this object's address and would otherwise run on freed memory.
  UNDO_forget_owner(this);
  OM_forget_object(this);
}

// Both checks come before the first change, so a refused feature leaves nothing behind. They keep
// two rules: a feature is held once, and an entity belongs to one feature at most, which is what
// lets feature_of_entity_ answer with a single tag.
void FBM_geom_data::add_feature(unsigned int feature, std::vector<tag_t> members, bool representative) {
  if (feature == 0 || find(feature))
    ERROR_raise(FBM_kBadFeature, __FILE__, __LINE__, "the feature is held already or is no feature");
  for (tag_t member : members)
    if (feature_of_entity_.count(member))
      ERROR_raise(FBM_kBadFeature, __FILE__, __LINE__, "the entity is a member of another feature");
  for (tag_t member : members) feature_of_entity_[member] = feature;
  features_.push_back({feature, std::move(members), representative});
}

// The pointer leads into features_, so adding or reordering features makes it stale.
const FBM_geom_data::Feature* FBM_geom_data::find(unsigned int feature) const {
  const auto it =
      std::find_if(features_.begin(), features_.end(), [feature](const Feature& f) { return f.tag == feature; });
  return it == features_.end() ? nullptr : &*it;
}

int FBM_geom_data::ask_feature_count(const PARAM*) const { return static_cast<int>(features_.size()); }

std::vector<unsigned int> FBM_geom_data::ask_features(const PARAM*) const {
  std::vector<unsigned int> out;
  for (const Feature& f : features_) out.push_back(f.tag);
  return out;
}

std::vector<unsigned int> FBM_geom_data::ask_representative_features(const PARAM*) const {
  std::vector<unsigned int> out;
  for (const Feature& f : features_)
    if (f.representative) out.push_back(f.tag);
  return out;
}

// Returns a copy, empty for a feature that is not held.
std::vector<tag_t> FBM_geom_data::ask_members(const PARAM*, unsigned int feature) const {
  const Feature* f = find(feature);
  return f ? f->members : std::vector<tag_t>{};
}

// Zero has to be ruled out first, because it is also the answer for an entity without a feature.
bool FBM_geom_data::contains(unsigned int feature, tag_t entity) const {
  return feature != 0 && ask_feature_of_entity(entity) == feature;
}

unsigned int FBM_geom_data::ask_feature_of_entity(tag_t entity) const {
  const auto it = feature_of_entity_.find(entity);
  return it == feature_of_entity_.end() ? 0 : it->second;
}

// NULL_TAG can mean that no mapping exists or that one was started without an object; is_mapped
// tells them apart.
tag_t FBM_geom_data::ask_mapped_object(const PARAM*, unsigned int feature, int kind) const {
  const auto it = mappings_.find({feature, kind});
  return it == mappings_.end() ? NULL_TAG : it->second;
}

bool FBM_geom_data::is_mapped(unsigned int feature, int kind) const { return mappings_.count({feature, kind}) != 0; }

// Every change goes through here, so that each is undone as one step.
void FBM_geom_data::set_mapping(const Key& key, bool started, tag_t mapped) {
  if (adopted_) {
    const auto it = mappings_.find(key);
    const bool was = it != mappings_.end();
    const tag_t old = was ? it->second : NULL_TAG;
    // The earlier state is captured by value, including whether there was an entry at all. The
    // action edits mappings_ directly, since going through set_mapping would log a new action
    // during the undo. Starting a mapping and then mapping object 7 logs two actions: one erases
    // the entry, the other puts NULL_TAG back.
    UNDO_log_action(this, [this, key, was, old] {
      if (was)
        mappings_[key] = old;
      else
        mappings_.erase(key);
    });
  }
  // started decides whether an entry exists, so an entry holding NULL_TAG is a state of its own.
  if (started)
    mappings_[key] = mapped;
  else
    mappings_.erase(key);
}

// Leaves an existing mapping alone, so a second start does not drop the object already mapped.
void FBM_geom_data::start_mapping(PARAM*, unsigned int feature, int kind) {
  if (!find(feature) || is_mapped(feature, kind)) return;
  set_mapping({feature, kind}, true, NULL_TAG);
}

void FBM_geom_data::map_object(PARAM*, unsigned int feature, int kind, tag_t mapped) {
  if (!find(feature)) return;
  set_mapping({feature, kind}, true, mapped);
}

// Acts only if that very object is the one mapped now. The entry stays with NULL_TAG, so is_mapped
// remains true; reset_mapping is the call that takes the entry away.
void FBM_geom_data::remove_object(PARAM*, unsigned int feature, int kind, tag_t mapped) {
  if (mapped == NULL_TAG || ask_mapped_object(nullptr, feature, kind) != mapped) return;
  set_mapping({feature, kind}, true, NULL_TAG);
}

void FBM_geom_data::reset_mapping(PARAM*, unsigned int feature, int kind) {
  if (!is_mapped(feature, kind)) return;
  set_mapping({feature, kind}, false, NULL_TAG);
}

// The first member speaks for the whole feature and gets the feature's mapping; the other members
// have entries of their own. For an entity without a feature the lookup uses 0, which add_feature
// never lets in, so it ends in NULL_TAG.
tag_t FBM_geom_data::ask_member_mapped_object(tag_t member, int kind) const {
  const Feature* f = find(ask_feature_of_entity(member));
  if (!f) return NULL_TAG;
  if (!f->members.empty() && f->members.front() == member) return ask_mapped_object(nullptr, f->tag, kind);
  const auto it = member_mappings_.find({member, kind});
  return it == member_mappings_.end() ? NULL_TAG : it->second;
}

// Equal length, known tags and no repeats together make the order a permutation. With features 4,
// 5, 6, the order 4, 4, 6 fails at the second 4. The list is built aside, so a refusal changes
// nothing.
bool FBM_geom_data::reorder(const std::vector<unsigned int>& order) {
  if (order.size() != features_.size()) return false;
  std::vector<Feature> next;
  next.reserve(order.size());
  for (unsigned int tag : order) {
    const Feature* f = find(tag);
    if (!f || std::any_of(next.begin(), next.end(), [tag](const Feature& n) { return n.tag == tag; })) return false;
    next.push_back(*f);
  }
  // The old list is copied into the action before next replaces it.
  if (adopted_) UNDO_log_action(this, [this, old = features_] { features_ = old; });
  features_ = std::move(next);
  return true;
}

void FBM_geom_data::set_member_mapping(tag_t member, int kind, tag_t mapped) { member_mappings_[{member, kind}] = mapped; }

}  // namespace ZQS

namespace {
// The data made for the context; they go with it.
struct FbmGeomStore {
  std::vector<std::unique_ptr<ZQS::FBM_geom_data>> data;
  FbmGeomStore() = default;
  FbmGeomStore(const FbmGeomStore&) = delete;
  FbmGeomStore& operator=(const FbmGeomStore&) = delete;
  ~FbmGeomStore() {
    // Runs before the unique pointers destroy the data, since a destructor's body comes before its
    // members' destruction.
    for (auto& d : data) d->leave_host();
  }
};
}  // namespace

// Null for a missing object, for an object without the attribute, and for a tag that leads to some
// other kind of object.
ZQS::FBM_geom_data* FBM_ask_geom_data(const ZQS::PARAM* object) {
  if (!object) return nullptr;
  const auto tag = object->ask_tag(FBM_GEOM_DATA_ATT);
  if (tag == 0) return nullptr;
  return dynamic_cast<ZQS::FBM_geom_data*>(OM_ask_object_of_tag(tag));
}

// The store owns the data; callers only borrow the pointer. Without an object no tag is written,
// and the returned pointer is then the caller's way to reach it.
ZQS::FBM_geom_data* FBM_create_geom_data(ZQS::PARAM* object) {
  auto& store = host::context().slot<FbmGeomStore>();
  store.data.push_back(std::make_unique<ZQS::FBM_geom_data>());
  ZQS::FBM_geom_data* data = store.data.back().get();
  if (object) object->set_tag(FBM_GEOM_DATA_ATT, data->GetTag());
  return data;
}

// Makes one feature for each face, with that face as its single member. A face that cannot be
// found gets a feature with an empty name, while a face listed twice is refused by add_feature.
ZQS::FBM_geom_data* FBM_create_hole_features(ZQS::PARAM* object, const std::vector<tag_t>& faces) {
  ZQS::FBM_geom_data* data = FBM_create_geom_data(object);
  for (tag_t face : faces) {
    const host::geom::Entity* e = host::geom::find(face);
    data->add_feature(MFM_create_feature("HOLE", e ? e->name : std::string()), {face});
  }
  return data;
}

namespace {

constexpr int kReseqMethod = 5500;
constexpr int kBandSequence = 5505;
constexpr int kBandVector = 5506;
constexpr int kStartFeature = 5231;
constexpr int kEndFeature = 5232;
constexpr int kInformation = -1111;

// failures holds codes to be raised instead of resequencing, accepted the codes an object
// tolerates, and runs how often a resequence was asked for.
struct ReseqHostState {
  std::map<const ZQS::PARAM*, int> failures;
  std::map<const ZQS::PARAM*, std::set<int>> accepted;
  std::map<const ZQS::PARAM*, int> runs;
};
ReseqHostState& reseq_state() { return host::context().slot<ReseqHostState>(); }

// Where a feature lies: its first member's point, or a face's middle.
host::geom::Vec3 feature_position(const ZQS::FBM_geom_data& data, unsigned int feature) {
  const std::vector<tag_t> members = data.ask_members(nullptr, feature);
  const host::geom::Entity* e = members.empty() ? nullptr : host::geom::find(members.front());
  if (!e) return {};
  if (e->type == ENTITY_SOLID && e->subtype == SOLID_FACE) return e->surface.evaluateRemapped(0.5, 0.5).point;
  // A line or arc is placed at its start parameter, not at its middle.
  if (e->type == ENTITY_LINE || e->type == ENTITY_ARC) return e->curve.evaluate(e->curve.t0).point;
  return e->point;
}

// Goes from each feature to the nearest one left. With features at x = 0, 5, 2 and 9 and the start
// at 0, the order is 0, 2, 5, 9. Nearest at each step does not promise the shortest total path.
std::vector<unsigned int> travel_order(const ZQS::FBM_geom_data& data, const ZQS::PARAM* object) {
  std::vector<unsigned int> rest = data.ask_features(object);
  const unsigned int end = object->ask_tag(kEndFeature);
  const bool has_end = end != 0 && std::find(rest.begin(), rest.end(), end) != rest.end();
  // The end feature is held back and appended last. It leaves the list before the start is looked
  // up, so if both name the same feature it ends the order and the walk begins with the first
  // remaining one.
  if (has_end) rest.erase(std::find(rest.begin(), rest.end(), end));
  std::vector<unsigned int> order;
  const unsigned int start = object->ask_tag(kStartFeature);
  auto first = std::find(rest.begin(), rest.end(), start);
  if (first == rest.end()) first = rest.begin();
  while (!rest.empty()) {
    order.push_back(*first);
    // The position is read before the erase, which invalidates first. Once rest is empty,
    // min_element returns its end and the loop stops.
    const host::geom::Vec3 at = feature_position(data, *first);
    rest.erase(first);
    first = std::min_element(rest.begin(), rest.end(), [&](unsigned int a, unsigned int b) {
      return host::geom::distance2(at, feature_position(data, a)) < host::geom::distance2(at, feature_position(data, b));
    });
  }
  if (has_end) order.push_back(end);
  return order;
}

// Sorts by position across the bands. The default direction along X gives across = (0, 1, 0), so
// features go by rising Y. A direction along Y gives (-1, 0, 0): x = 1 and x = 3 project to -1 and
// -3, and ascending order puts x = 3 first.
std::vector<unsigned int> band_order(const ZQS::FBM_geom_data& data, const ZQS::PARAM* object) {
  std::vector<unsigned int> order = data.ask_features(object);
  host::geom::Vec3 along{1, 0, 0};
  if (object->has_attribute(kBandVector)) {
    const ZQS::Point3 v = object->ask_point(kBandVector);
    along = {v[0], v[1], v[2]};
  }
  // Across the bands: the band direction turned a quarter in the XY plane.
  const host::geom::Vec3 across{-along.y, along.x, 0};
  const bool descending = object->ask_int(kBandSequence) == 1;
  // Features at the same distance across keep their present order, whichever way the sort runs.
  std::stable_sort(order.begin(), order.end(), [&](unsigned int a, unsigned int b) {
    const double pa = host::geom::dot(feature_position(data, a), across);
    const double pb = host::geom::dot(feature_position(data, b), across);
    return descending ? pa > pb : pa < pb;
  });
  return order;
}

}  // namespace

void FBM_resequence_features(ZQS::PARAM* object, OPR_message_fn_t message) {
  if (!object) ERROR_raise(FBM_kNothingToResequence, __FILE__, __LINE__, "no object to resequence");
  // Counted before the checks below, so refused runs are included.
  ++reseq_state().runs[object];
  if (const auto it = reseq_state().failures.find(object); it != reseq_state().failures.end())
    ERROR_raise(it->second, __FILE__, __LINE__, "the features could not be resequenced");
  ZQS::FBM_geom_data* data = FBM_ask_geom_data(object);
  const int method = object->ask_int(kReseqMethod);
  if (!data || data->ask_feature_count(object) < 2 || (method != 1 && method != 2))
    ERROR_raise(FBM_kNothingToResequence, __FILE__, __LINE__, "there are no features to resequence");
  const std::vector<unsigned int> order = method == 1 ? travel_order(*data, object) : band_order(*data, object);
  // The order was made from the data's own features, and reorder still confirms that none is
  // missing or repeated.
  if (!data->reorder(order)) ERROR_raise(FBM_kResequenceFailed, __FILE__, __LINE__, "the new order is incomplete");
  if (!message) return;
  C_MSG_PTR text = host::legacy::counted(std::to_string(order.size()) + " features resequenced.");
  // The null pointer marks the end of the lines for the callback.
  C_MSG_PTR* lines[] = {&text, nullptr};
  message(kInformation, lines);
}

// Having nothing to resequence is acceptable for any object; other codes must have been accepted
// for this one.
bool FBM_resequence_accepts(const ZQS::PARAM* object, int code) {
  if (code == FBM_kNothingToResequence) return true;
  const auto it = reseq_state().accepted.find(object);
  return it != reseq_state().accepted.end() && it->second.contains(code);
}

// Code 0 lifts a failure set earlier; another code makes later runs on the object raise it.
void host::cam::fbm_fail_resequence(const ZQS::PARAM* object, int code) {
  if (code == 0)
    reseq_state().failures.erase(object);
  else
    reseq_state().failures[object] = code;
}

void host::cam::fbm_accept_resequence_error(const ZQS::PARAM* object, int code) {
  reseq_state().accepted[object].insert(code);
}

int host::cam::fbm_resequence_count(const ZQS::PARAM* object) {
  const auto it = reseq_state().runs.find(object);
  return it == reseq_state().runs.end() ? 0 : it->second;
}
