// The feature-geometry data of feature-based hole making: the object a
// parameter object keeps in its tag attribute 5200 (class
// "ZQS::FBM_geom_data"). It holds the hole features the operation machines,
// in machining order, which of them stand for the whole hole set
// (representative features), the member entities of each feature, and for
// each feature and mapping kind (0 top, 1 axis, 2 depth) the object the user
// mapped onto it. Every change of a mapping is recorded in the undo log, so
// that undoing to a mark set before brings the former mapping back.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/cam/generate.hpp"  // OPR_message_fn_t
#include "host/cam/features.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/journal.hpp"
#include "host/geom/part.hpp"
#include "host/om/object_model.hpp"

// The tag attribute of a parameter object that holds its feature geometry.
inline constexpr int FBM_GEOM_DATA_ATT = 5200;

namespace ZQS {

class FBM_geom_data : public OM::TaggedObject {
 public:
  enum Kind : int { kTop = 0, kAxis = 1, kDepth = 2 };
  static constexpr int kKindCount = 3;

  FBM_geom_data();
  ~FBM_geom_data() override;
  FBM_geom_data(const FBM_geom_data&) = delete;
  FBM_geom_data& operator=(const FBM_geom_data&) = delete;

  // Host side: adds a feature (MFM_create_feature) with its member entities;
  // a representative feature stands for the hole set. A feature already
  // held, or an entity that is a member of another feature already, raises
  // host::Error FBM_kBadFeature and changes nothing.
  void add_feature(unsigned int feature, std::vector<tag_t> members, bool representative = true);

  // The features in machining order, their count, and the representative ones.
  int ask_feature_count(const PARAM* object) const;
  std::vector<unsigned int> ask_features(const PARAM* object) const;
  std::vector<unsigned int> ask_representative_features(const PARAM* object) const;
  // The member entities of a feature (empty for a feature not held).
  std::vector<tag_t> ask_members(const PARAM* object, unsigned int feature) const;
  // Whether an entity is a member of the feature: one look-up in the
  // entity-to-feature index, however many features the data holds.
  bool contains(unsigned int feature, tag_t entity) const;
  // The feature an entity is a member of; 0 for none.
  unsigned int ask_feature_of_entity(tag_t entity) const;

  // The object mapped onto a feature for a kind; NULL_TAG for none.
  tag_t ask_mapped_object(const PARAM* object, unsigned int feature, int kind) const;
  // Starts a mapping of a feature for a kind that had none (the feature is
  // then mapped, with no object yet).
  void start_mapping(PARAM* object, unsigned int feature, int kind);
  void map_object(PARAM* object, unsigned int feature, int kind, tag_t mapped);
  // Removes the object from the feature's mapping of the kind; nothing when
  // another object (or none) is mapped there.
  void remove_object(PARAM* object, unsigned int feature, int kind, tag_t mapped);
  // Takes the feature's mapping of the kind away altogether.
  void reset_mapping(PARAM* object, unsigned int feature, int kind);
  // Whether a mapping of the kind was started for the feature.
  bool is_mapped(unsigned int feature, int kind) const;

  // The object a member entity of a feature is mapped to for a kind: the
  // first member answers the feature's mapped object, the others what the
  // host gave them (set_member_mapping); NULL_TAG for none.
  tag_t ask_member_mapped_object(tag_t member, int kind) const;
  void set_member_mapping(tag_t member, int kind, tag_t mapped);

  // Puts the features into the order given (a permutation of the features
  // held; anything else changes nothing and answers false). Undo-logged.
  bool reorder(const std::vector<unsigned int>& order);

  // Host side: the context ends; the data goes without telling the undo
  // log and the object model, which may be gone already.
  void leave_host() { adopted_ = false; }

 private:
  struct Feature {
    unsigned int tag = 0;
    std::vector<tag_t> members;
    bool representative = true;
  };
  using Key = std::pair<unsigned int, int>;
  const Feature* find(unsigned int feature) const;
  void set_mapping(const Key& key, bool started, tag_t mapped);

  std::vector<Feature> features_;
  std::unordered_map<tag_t, unsigned int> feature_of_entity_;
  // (feature, kind) -> the mapped object (NULL_TAG: started, none mapped yet).
  std::map<Key, tag_t> mappings_;
  std::map<std::pair<tag_t, int>, tag_t> member_mappings_;
  bool adopted_ = false;
};

}  // namespace ZQS

inline constexpr int FBM_kBadFeature = 1986001;

// The feature geometry of a parameter object: the object behind its tag
// attribute 5200 when that is a feature-geometry data object; null otherwise
// (no attribute, no object, or an object of another class).
ZQS::FBM_geom_data* FBM_ask_geom_data(const ZQS::PARAM* object);
// Host side: a new feature-geometry data object, kept until the context
// goes (or FBM_delete_geom_data), and given to the object's attribute 5200.
ZQS::FBM_geom_data* FBM_create_geom_data(ZQS::PARAM* object);
// Host side: new feature geometry for the object with one hole feature
// (type "HOLE", named after the face) per face, in the order given.
ZQS::FBM_geom_data* FBM_create_hole_features(ZQS::PARAM* object, const std::vector<tag_t>& faces);

// The resequencing of an object's machining features, by its method (int
// 5500): 1 minimal tool travel, nearest feature next, from the start feature
// (tag 5231; the first feature when none) with the end feature (5232) kept
// last; 2 banding, by position across the band direction (5506; X when
// unset), ascending or descending (5505). Features lie where their first
// member entity is. The new order is undo-logged; an information message
// (severity -1111) tells how many features were put in order. Raises
// host::Error FBM_kNothingToResequence when the object has no feature
// geometry, fewer than two features or method 0; FBM_kResequenceFailed (or
// the code a test provoked) when it fails.
inline constexpr int FBM_kNothingToResequence = 1986002;
inline constexpr int FBM_kResequenceFailed = 1986003;
void FBM_resequence_features(ZQS::PARAM* object, OPR_message_fn_t message);
// Whether a resequencing error of the code is acceptable for the object:
// FBM_kNothingToResequence, and the codes a test added, are.
bool FBM_resequence_accepts(const ZQS::PARAM* object, int code);

namespace host::cam {
// Failures a test provokes (code 0 takes the failure back) and further acceptable codes.
void fbm_fail_resequence(const ZQS::PARAM* object, int code);
void fbm_accept_resequence_error(const ZQS::PARAM* object, int code);
// The resequencings run for the object so far.
int fbm_resequence_count(const ZQS::PARAM* object);
}  // namespace host::cam

// ---------------------------------------------------------------------------
// Feature groups: the feature geometry groups of the setup (class
// "ZQS::FBM_geom", CAM_CLASS_FBM_GEOM) as the features library sees them.
// Each is a machining object of the part (type 105, subtype 160) while its
// setup is current.
inline constexpr int FBM_kFeatureGroupSubtype = 160;

// Whether the group takes the feature: a feature of the group's type or of
// one of its further types (host/cam/features.hpp, FBM_geom_ask_type).
bool FBM_geom_accepts_feature(const ZQS::PARAM* group, const ZQS::OM::Object* feature);
// The objects of the group's process: the operations below it in the
// geometry view, in member order.
std::vector<unsigned int> FBM_geom_ask_process_objects(const ZQS::PARAM* group);
// Host side: a new feature group of the current setup under the parent
// (the geometry root when null), taking the feature types, with its features.
ZQS::PARAM* FBM_create_feature_group(const std::string& name, const std::vector<std::string>& types,
                                     const std::vector<unsigned int>& features, ZQS::PARAM* parent = nullptr);
// Makes the group's process: a new hole-making operation of the group's
// setup below it (named after the group and a running number). Answers the
// operation's tag; 0 for an object that is no feature group of a setup.
unsigned int MFM_create_process(ZQS::PARAM* group);

// The group that holds a feature group in the geometry view (null: none).
ZQS::PARAM* FBM_geom_ask_parent_group(const ZQS::PARAM* group);
// The classification criteria of a feature group (attributes in order).
std::vector<ZQS::Cam::IAttribute*> FBM_geom_ask_classification_criteria(const ZQS::PARAM* group);
// A feature-process geometry (FeatureProcessGeometry, a feature group that
// a feature process made): its state value and each feature's match value
// (1 matches, 2 does not). A plain group, or a feature it was not told of,
// answers 0 and 1.
int FPG_ask_state(const ZQS::PARAM* geometry);
int FPG_ask_match(const ZQS::PARAM* geometry, const ZQS::NCFEAT* feature);
// Approves (true: state 1) or disapproves (state 2) the process of a
// feature-process geometry; nothing for another object. Undo-logged.
void FPG_approve(ZQS::PARAM* geometry, bool approve);
// Redistributes the features of a feature-process geometry among its
// process's operations: every feature left matches again (match value 1).
// Nothing for another object.
void FPG_redistribute(ZQS::PARAM* geometry);
namespace host::cam {
// Host side: a new feature group of the class (FBM_geom by default, or
// FeatureProcessGeometry), as FBM_create_feature_group.
ZQS::PARAM* create_feature_group_of_class(int class_id, const std::string& name, const std::vector<std::string>& types,
                                          const std::vector<unsigned int>& features, ZQS::PARAM* parent = nullptr);
void set_process_state(const ZQS::PARAM* geometry, int state);
void set_feature_match(const ZQS::PARAM* geometry, const ZQS::NCFEAT* feature, int match);
// How often the geometry was redistributed (FPG_redistribute).
int fpg_redistribute_count(const ZQS::PARAM* geometry);
// The (group, feature) pairs marked for recreating, oldest first.
const std::vector<std::pair<unsigned int, unsigned int>>& recreate_marks();
// Host side: a classification criterion of the group (owned by the host).
ZQS::Cam::IAttribute* add_classification_criterion(const ZQS::PARAM* group, const std::string& name, int type);
}  // namespace host::cam

// The journalled interface "CAM.FeatureGeometryGroup": 7 AddFeature, 8
// RemoveFeature and 9 MarkForRecreate (group, feature tag). Adding a feature the group holds, or
// removing one it does not hold, changes nothing; a removal is recorded in
// the undo log.
namespace ZQS::CAM {
class FeatureGeometryGroup : public JAM::Interface {
 public:
  virtual void AddFeature(ZQS::PARAM* group, unsigned int feature);     // 7
  virtual void RemoveFeature(ZQS::PARAM* group, unsigned int feature);  // 8
  // 9: marks a feature of a feature-process geometry to have its process
  // made again (the process dialog that follows takes it); the mark is
  // kept for the record (host::cam::recreate_marks).
  virtual void MarkForRecreate(ZQS::PARAM* group, unsigned int feature);
};
// The journalled interface "CAM.CAMFeature": 2 SetName (feature, new name).
// The core's name check refuses an empty name, one over 128 bytes, one with
// control characters or invalid UTF-8: host::Error MFM_kBadFeatureName,
// nothing changed.
// 5 Approve (feature): a feature of status 2 (changed) or 3 (updated)
// becomes up to date; other features are left as they are.
class CAMFeature : public JAM::Interface {
 public:
  virtual void Approve(ZQS::NCFEAT* feature);  // 5
  virtual void SetName(ZQS::NCFEAT* feature, const std::string& name);  // 2
};
}  // namespace ZQS::CAM
inline constexpr int MFM_kBadFeatureName = 1985006;
