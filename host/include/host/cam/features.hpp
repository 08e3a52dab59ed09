// Machining features of the work part and the feature-based geometry of the
// CAM core: the features the feature navigator has selected, the feature
// types a feature-geometry object machines, and the machining data (feeds
// and speeds) the core sets for the operations of new feature geometry.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "host/cam/param_fwd.hpp"
#include "host/journal.hpp"
#include "host/om/object_model.hpp"

// A machining feature recognised in the work part: a tag of its own and a
// type ("POCKET", "HOLE", ...). Host side: makes one.
unsigned int MFM_create_feature(const std::string& type, const std::string& name);
// The type of a feature; "" for a tag that names no feature.
std::string MFM_ask_feature_type(unsigned int feature);

// The feature navigator's selection. Host side: selects the features (tags
// that name no feature are refused with host::Error MFM_kNotAFeature,
// selecting nothing); an empty list clears the selection.
constexpr int MFM_kNotAFeature = 1985001;
void MFM_select_features(const std::vector<unsigned int>& features);
bool MFM_has_selected_fea_list();
// The selected features in selection order, in persistent memory that the
// caller frees (SM_free); 0 and null when none is selected.
void MFM_ask_selected_fea_list(int* count, unsigned int** features);
// The types of the selected features, each once, in the order first met.
std::vector<std::string> MFM_ask_types_of_selected_fea_list();

// Feature geometry (FBM_GEOM objects, template objects included): the
// feature type it machines and its further types; whether it is generic
// (useful without recognised features: offered even when feature processes
// are not created from the create dialogs) and whether it is made from
// recognised features (needs a selected feature to be offered). Objects of
// other classes answer "", none and false.
std::string FBM_geom_ask_type(const ZQS::PARAM* geometry);
std::vector<std::string> FBM_geom_ask_multiple_types(const ZQS::PARAM* geometry);
bool FBM_geom_is_generic(const ZQS::PARAM* geometry);
bool FBM_geom_needs_features(const ZQS::PARAM* geometry);
// The features a feature-geometry group was made from, in the order given.
std::vector<unsigned int> FBM_geom_ask_features(const ZQS::PARAM* geometry);

namespace host::cam {
struct FeatureGeometryFacts {
  std::string type;
  std::vector<std::string> more_types;
  bool generic = false;
  bool needs_features = false;
  std::vector<unsigned int> features;
};
// Host side: the facts of a feature-geometry object (by tag); the template
// loader and the group collection give them.
void set_feature_geometry_facts(unsigned int tag, FeatureGeometryFacts facts);
const FeatureGeometryFacts* feature_geometry_facts(unsigned int tag);
}  // namespace host::cam

// Sets the machining data of the operations of a feature-geometry object:
// each operation below it in the geometry view, in member order, gets its
// machining data, except those whose data cannot be set
// (OPR_ask_mach_data_error, host/cam/operation.hpp): they are entered in
// `failed` (operation tag -> MFM_kMachDataNotSet). A tag that names no
// feature-geometry object of a setup raises host::Error
// (MFM_kNotFeatureGeometry) and sets nothing.
constexpr int MFM_kMachDataNotSet = 1985002;
constexpr int MFM_kNotFeatureGeometry = 1985003;
void MFM_set_mach_data(unsigned int object, std::map<unsigned int, int>* failed);
// Host side: the objects MFM_set_mach_data was asked for, in call order,
// and the operations whose machining data it set.
const std::vector<unsigned int>& MFM_set_mach_data_calls();
bool MFM_ask_mach_data_set(const ZQS::PARAM* operation);
// Lists the details of an error map of MFM_set_mach_data in the information
// window: a heading, then per entry in map order the operation's name (its
// tag in angle brackets when no object has that tag any more), its code and
// the reason its machining data could not be set.
void OPR_dump_set_mach_data_error(const std::map<unsigned int, int>& failed);

// The colour display of a feature: its member entities drawn in a colour
// until the feature's own display is restored. A tag that names no feature
// changes nothing.
void MFM_feature_color_display(unsigned int feature, int color);
void MFM_feature_restore_display(unsigned int feature);
// Host side: the colour a feature is drawn in; -1 when it shows its own display.
int MFM_ask_feature_display_color(unsigned int feature);

// ---------------------------------------------------------------------------
// Machining features as objects of the object model (class "ZQS::NCFEAT"):
// each feature MFM_create_feature makes is one, under the feature's tag.
// A feature has a type name, a status (0 to 4; 4 a feature that is no
// longer machined), whether it is active and valid (what the navigator greys
// a feature's name by), whether it is blanked (hidden), and its directions.

inline constexpr int OM_CLASS_NCFEAT = 270;
inline constexpr int OM_CLASS_MFM_FILTER_MCS = 272;
inline constexpr int OM_CLASS_FEATURE_RECORD = 273;
inline constexpr int OM_CLASS_NCFEAT_IN_PROCESS = 291;
// An attribute of a machining feature as an object of the object model
// (class "ZQS::Cam::AttributeOverride"): what a feature's attributes are.
inline constexpr int OM_CLASS_ATTRIBUTE_OVERRIDE = 341;

namespace ZQS {

class NCFEAT;

namespace Cam {

// Value types of feature attributes.
enum AttributeType : int {
  kAttributeInteger = 0,
  kAttributeReal = 1,
  kAttributeText = 2,
  kAttributeLogical = 3,
  kAttributePoint = 4,
  kAttributeVector = 5,
};

// One source of an attribute's value (its override, its own value or its
// default): a value of one type, set or unset.
struct AttributeValue {
  int type = kAttributeText;
  bool set = false;
  std::variant<int, double, std::string, bool, std::array<double, 3>> value;
  static AttributeValue Integer(int v) { return {kAttributeInteger, true, v}; }
  static AttributeValue Real(double v) { return {kAttributeReal, true, v}; }
  static AttributeValue Text(std::string v) { return {kAttributeText, true, std::move(v)}; }
  static AttributeValue Logical(bool v) { return {kAttributeLogical, true, v}; }
  static AttributeValue Unset(int type) { return {type, false, 0}; }
  static AttributeValue Point(std::array<double, 3> v) { return {kAttributePoint, true, v}; }
  static AttributeValue Vector(std::array<double, 3> v) { return {kAttributeVector, true, v}; }
  // The value's own comparison: both set, of one type, with equal values
  // (reals and coordinates exactly); two unset values of one type are equal.
  bool SameAs(const AttributeValue& other) const;
};

// An attribute of a feature (or a classification criterion of a feature
// group): a name, a value type, and up to three sources of its value.
class IAttribute {
 public:
  IAttribute() = default;
  IAttribute(std::string name, int type) : name_(std::move(name)), type_(type) {}
  virtual ~IAttribute() = default;
  IAttribute(const IAttribute&) = default;
  IAttribute& operator=(const IAttribute&) = default;
  const std::string& GetName() const { return name_; }
  int GetType() const { return type_; }
  // Null when the source does not exist.
  const AttributeValue* GetOverride() const { return has_override_ ? &override_ : nullptr; }
  const AttributeValue* GetValue() const { return has_value_ ? &value_ : nullptr; }
  const AttributeValue* GetDefault() const { return has_default_ ? &default_ : nullptr; }
  // The yes/no query that admits a classification criterion into a tooltip.
  bool IsAdmitted() const { return admitted_; }

  // Asks for the lines that reading the name and the current value reads
  // (host/ask_ahead.hpp), for a walk over many features' attributes.
  void AskAhead() const;

  // Host side.
  void SetOverride(std::optional<AttributeValue> v) { set_source(std::move(v), has_override_, override_); }
  void SetValue(std::optional<AttributeValue> v) { set_source(std::move(v), has_value_, value_); }
  void SetDefault(std::optional<AttributeValue> v) { set_source(std::move(v), has_default_, default_); }
  void SetAdmitted(bool admitted) { admitted_ = admitted; }
  // Host side: a new name and type, without sources.
  void Reset(std::string name, int type) { *this = IAttribute(std::move(name), type); }

 private:
  static void set_source(std::optional<AttributeValue> v, bool& has, AttributeValue& source) {
    has = v.has_value();
    source = has ? std::move(*v) : AttributeValue{};
  }
  // The name, which sources there are and the own value side by side: a
  // reader of many attributes (a view's cells) reads the name and the
  // current value, mostly the own one, from one or two lines instead of
  // three (where each source carried its mark behind it).
  std::string name_;
  int type_ = kAttributeText;
  bool admitted_ = true;
  bool has_override_ = false, has_value_ = false, has_default_ = false;
  AttributeValue value_, override_, default_;
};

// A feature's attribute as the features library holds it: an object of the
// object model (a tag of its own) whose override the journalled interface
// "CAM.CAMAttribute" sets and removes.
class AttributeOverride : public OM::TaggedObject, public IAttribute {};

// The attribute interface of a feature: its attributes in index order.
class IFeature {
 public:
  virtual ~IFeature() = default;
  virtual int GetAttributeCount() const = 0;
  virtual IAttribute* GetAttribute(int index) const = 0;  // null outside
  // The attribute of that name (exact), null for none.
  virtual IAttribute* FindAttribute(std::string_view name) const = 0;
  // Asks for the lines of every attribute's name and current value
  // (IAttribute::AskAhead), and for those of the lookup by name where a
  // feature has one: a walk over many features asks for what it reads next
  // while it works on others.
  virtual void AskAttributesAhead() const {
    for (int i = 0; i < GetAttributeCount(); ++i)
      if (const IAttribute* attribute = GetAttribute(i)) attribute->AskAhead();
  }
};

// A feature of the in-process workpiece, made from a feature of the part.
class IInProcessFeature {
 public:
  virtual ~IInProcessFeature() = default;
  virtual NCFEAT* GetSourceFeature() const = 0;  // null when it has none
};

}  // namespace Cam

class NCFEAT : public OM::TaggedObject, public Cam::IFeature {
 public:
  static constexpr int kStatusObsolete = 4;
  const std::string& GetTypeName() const { return type_; }
  const std::string& GetName() const { return name_; }
  int GetStatus() const { return status_; }
  bool IsActive() const { return active_; }
  bool IsValid() const { return valid_; }
  // Blanked in the part's display (DSS_ATTR_blank_objects of its tag, host/uicomp.hpp).
  bool IsBlanked() const;
  const std::vector<std::array<double, 3>>& GetDirections() const { return directions_; }

  // Host side.
  void SetType(std::string type, std::string name) {
    type_ = std::move(type);
    name_ = std::move(name);
  }
  // A status outside 0 to 4 raises host::Error MFM_kBadStatus and changes nothing.
  void SetStatus(int status);
  void SetActive(bool active) { active_ = active; }
  void SetValid(bool valid) { valid_ = valid; }
  void SetDirections(std::vector<std::array<double, 3>> directions) { directions_ = std::move(directions); }
  // The origins that go with the directions (one per direction, in the same
  // order); a direction without an origin of its own is placed at 0,0,0.
  void SetOrigins(std::vector<std::array<double, 3>> origins) { origins_ = std::move(origins); }
  void AskDirectionsAndOrigins(std::vector<std::array<double, 3>>* directions,
                               std::vector<std::array<double, 3>>* origins) const;

  // Attributes (index order); the host keeps them while its context lives.
  int GetAttributeCount() const override { return static_cast<int>(attributes_.size()); }
  Cam::IAttribute* GetAttribute(int index) const override;
  Cam::IAttribute* FindAttribute(std::string_view name) const override;
  void AskAttributesAhead() const override;
  // Host side: adds an attribute, an AttributeOverride object (a name held
  // already replaces that one's type and sources in place); answers it.
  Cam::IAttribute* AddAttribute(const std::string& name, int type);

  // What the CAM core reports of the feature: the code of its operations'
  // status (1 none, 2 incomplete, 3 complete, 4 questioned; 0 unknown), its
  // source text, the names of its overridden attributes, its status icon
  // and status text.
  int GetOperationStatus() const { return operation_status_; }
  const std::string& GetSource() const { return source_; }
  const std::vector<std::string>& GetOverriddenAttributes() const { return overridden_; }
  std::string GetStatusIconName() const;
  std::string GetStatusText() const;
  // The modelling feature the feature was recognised from (0: none), the
  // PMI that it references (ascending tags), the part component that holds
  // it (null: the root part) and the objects associated with it.
  std::uint32_t GetFeatureRecord() const { return record_; }
  const std::set<std::uint32_t>& GetPmis() const { return pmis_; }
  OM::Object* GetParentPartComponent() const { return component_; }
  std::set<const OM::Object*> GetAssociatedObjects() const;

  // Host side.
  void SetOperationStatus(int code) { operation_status_ = code; }
  void SetSource(std::string source) { source_ = std::move(source); }
  void SetOverriddenAttributes(std::vector<std::string> names) { overridden_ = std::move(names); }
  void SetFeatureRecord(std::uint32_t record) { record_ = record; }
  void AddPmi(std::uint32_t pmi) { pmis_.insert(pmi); }
  void SetParentPartComponent(OM::Object* component) { component_ = component; }
  void AddAssociatedObject(std::uint32_t tag) { associated_.insert(tag); }
  void SetName(std::string name) { name_ = std::move(name); }

  // Reversing the feature's direction: whether it may be flipped now (the
  // earlier query), whether its kind can be reversed at all (the later
  // one), and the flip (every direction reversed; counted, host side).
  bool CanFlipDirection() const { return can_flip_; }
  bool IsDirectionReversible() const { return reversible_; }
  void FlipDirection();
  int FlipCount() const { return flips_; }
  // The feature's coordinate system (a transform's tag; 0: none).
  std::uint32_t GetCsys() const { return csys_; }
  void SetCsys(std::uint32_t csys) { csys_ = csys; }
  // Appends the feature's operations (its tools) to a list, in the order
  // the features library holds them.
  void AskOperations(std::vector<std::uint32_t>& operations) const;
  void AskTools(std::vector<std::uint32_t>& tools) const;

  // Host side.
  void SetFlipQueries(bool can_flip, bool reversible) {
    can_flip_ = can_flip;
    reversible_ = reversible;
  }
  void AddOperation(std::uint32_t operation) { operations_.push_back(operation); }
  void AddTool(std::uint32_t tool) { tools_.push_back(tool); }

  // The feature's class in the features library (NCFEAT_standardClassId and
  // the others below; NCFEAT_is_of_class answers the subclass test).
  int GetFeatureClassId() const { return class_id_; }
  void SetFeatureClassId(int class_id) { class_id_ = class_id; }
  // Where the feature lies in the part: its faces (in order), its body, and
  // the one face or edge of a face or edge feature (0: none).
  const std::vector<std::uint32_t>& GetFaces() const { return faces_; }
  std::uint32_t GetBody() const { return body_; }
  std::uint32_t GetFeatureFace() const { return face_; }
  std::uint32_t GetFeatureEdge() const { return edge_; }
  void SetFaces(std::vector<std::uint32_t> faces) { faces_ = std::move(faces); }
  void SetBody(std::uint32_t body) { body_ = body; }
  void SetFeatureFace(std::uint32_t face) { face_ = face; }
  void SetFeatureEdge(std::uint32_t edge) { edge_ = edge; }
  // The current value of the named attribute (its override, then its own
  // value, then its default; the first that exists, is set and has the type
  // asked). False, with the output untouched, when there is none: no such
  // attribute, another type, or no value set.
  bool ask_attribute_double_value(const std::string& name, double* value) const;
  bool ask_attribute_integer_value(const std::string& name, int* value) const;
  bool ask_attribute_bool_value(const std::string& name, bool* value) const;
  bool ask_attribute_string_value(const std::string& name, std::string* value) const;

  // Whether the direction vectors of features are shown, and their colours.
  static void SetDisplayVectors(bool on);
  static bool AskDisplayVectors();
  static void SetDirVectorColors(int primary, int secondary);
  static std::pair<int, int> AskDirVectorColors();

 private:
  // The name first, beside the object's class word and tag: a walk over
  // many features that names them (the navigator's delete warning) reads
  // the first 56 bytes of each, two cache lines at most instead of three.
  std::string name_;
  std::string type_;
  int status_ = 0;
  bool active_ = true;
  bool valid_ = true;
  std::vector<std::array<double, 3>> directions_;
  std::vector<std::array<double, 3>> origins_;
  std::vector<Cam::IAttribute*> attributes_;
  // The attributes by name: an open-addressed table of (hash of the name,
  // index + 1), 0 for a free slot, at most half full (a third just after it
  // grows: a feature's lookups read few lines of a small table). A view asks each row's
  // feature for every attribute column by name: the table keeps a feature's
  // lookups on a few adjacent lines, where a tree of nodes spread them over
  // one allocation per attribute.
  std::vector<std::uint64_t> attribute_slots_;
  void index_attribute(std::size_t index);
  int operation_status_ = 0;
  std::string source_;
  std::vector<std::string> overridden_;
  std::uint32_t record_ = 0;
  std::set<std::uint32_t> pmis_;
  OM::Object* component_ = nullptr;
  std::set<std::uint32_t> associated_;
  bool can_flip_ = false;
  bool reversible_ = false;
  int flips_ = 0;
  std::uint32_t csys_ = 0;
  std::vector<std::uint32_t> operations_;
  std::vector<std::uint32_t> tools_;
  int class_id_ = 0;  // NCFEAT_standardClassId
  std::vector<std::uint32_t> faces_;
  std::uint32_t body_ = 0;
  std::uint32_t face_ = 0;
  std::uint32_t edge_ = 0;
};

namespace CAM {
// The journalled interface "CAM.CAMAttribute": the override of a feature's
// attribute removed, or set to a value of the attribute's type (recorded in
// the undo log: undoing puts the former override back). A value of another
// type than the attribute's raises host::Error MFM_kBadAttributeValue, a
// null attribute too; an attribute the host refuses to change
// (host::cam::refuse_attribute_writes) raises host::Error with the code it
// was given. Nothing changes then.
class CAMAttribute : public JAM::Interface {
 public:
  virtual void RemoveOverride(Cam::AttributeOverride* attribute);
  virtual void SetIntegerOverride(Cam::AttributeOverride* attribute, int value);
  virtual void SetRealOverride(Cam::AttributeOverride* attribute, double value);
  virtual void SetStringOverride(Cam::AttributeOverride* attribute, const std::string& value);
  virtual void SetLogicalOverride(Cam::AttributeOverride* attribute, bool value);
};
}  // namespace CAM

namespace Cam {
// The machining feature of the CAM features library: its volume is its
// modelling feature record (0: none yet).
using Feature = NCFEAT;
inline std::uint32_t GetVolume(const Feature* feature) { return feature ? feature->GetFeatureRecord() : 0; }
inline void SetVolume(Feature* feature, std::uint32_t record) {
  if (feature) feature->SetFeatureRecord(record);
}
// The modelling side of a machining feature: Create makes the volume record
// of a feature (shown, one body on layer 200) and answers its tag; 0 when
// the features library refuses (host side: refuse_volumes).
struct MachiningFeature {
  static std::uint32_t Create(Feature* feature, PARAM* parameters);
};
}  // namespace Cam

// A feature of the in-process workpiece (class "ZQS::NCFEAT_in_process"): a
// machining feature that comes from another one.
class NCFEAT_in_process : public NCFEAT, public Cam::IInProcessFeature {
 public:
  NCFEAT* GetSourceFeature() const override;
  void SetSourceFeature(NCFEAT* source) { source_ = source ? source->GetTag() : 0; }

 private:
  std::uint32_t source_ = 0;
};

// A modelling feature of the part (what machining features are recognised from).
class FEATURE_RECORD : public OM::TaggedObject {};

// The features library's filter of one MCS: its direction is the MCS's tool
// axis, as the features library was told it (none by default).
class MFM_filter_mcs : public OM::TaggedObject {
 public:
  std::uint32_t GetMcs() const { return mcs_; }
  void SetMcs(std::uint32_t mcs) { mcs_ = mcs; }
  // False when the MCS gives no direction.
  bool AskDirection(double direction[3]) const;

 private:
  std::uint32_t mcs_ = 0;
};
class MFM_filter_mcsFactory {
 public:
  static MFM_filter_mcs* object(OM::Object* module_root, std::uint32_t mcs);
};

// The feature recognizer of the part's CAM module: Reset forgets what it
// found (host side: how often it was reset).
class FeatureRecognizer {
 public:
  static void Reset();
  static int ResetCount();
};

}  // namespace ZQS

constexpr int MFM_kBadStatus = 1985004;
constexpr int MFM_kBadAttributeValue = 1985007;
namespace host::cam {
// Host side: writes of the attribute's override raise host::Error with the
// code (0: writes are taken again).
void refuse_attribute_writes(const ZQS::Cam::AttributeOverride* attribute, int code);
}  // namespace host::cam
// The feature object of a tag; null for a tag that names no feature.
ZQS::NCFEAT* MFM_ask_feature(unsigned int feature);
// The machining features of the current CAM session in the user's root
// part, in the order they were made.
std::vector<ZQS::NCFEAT*> MFM_ask_features_of_part(std::uint32_t part);
// Deletes a feature from the part (recorded in the undo log): it is no
// longer among the part's features. False for a tag that names none. The
// next part update calls the list "Feature observes less"
// (host/callback.hpp), and so does the update after an undo brought a
// deleted feature back.
bool MFM_delete_feature(unsigned int feature);
// Host side: a new in-process feature coming from `source` (may be null).
ZQS::NCFEAT_in_process* MFM_create_in_process_feature(const std::string& type, const std::string& name,
                                                      ZQS::NCFEAT* source);
// The feature groups (tags of FBM_geom objects) that hold the feature, in
// the order the groups were made.
std::vector<std::uint32_t> MFM_ask_groups_of_feature(const ZQS::NCFEAT* feature);
// Whether operations of the feature in the group carry user-defined events
// of the kind (5 start events, 6 end events), and which (their tags).
bool MFM_has_members_with_udes(const ZQS::NCFEAT* feature, const ZQS::PARAM* group, int kind);
std::vector<std::uint32_t> MFM_ask_operations_with_udes(const ZQS::NCFEAT* feature, const ZQS::PARAM* group,
                                                        int kind);
namespace host::cam {
void set_operations_with_udes(const ZQS::NCFEAT* feature, const ZQS::PARAM* group, int kind,
                              std::vector<std::uint32_t> operations);
}  // namespace host::cam

// Modelling feature records: suppressed or not, and the flag byte of their
// parameters. Unknown records answer 0.
int FREC_ask_suppress_flag(std::uint32_t record);
int FREC_ask_parms_of_frec(std::uint32_t record);
namespace ZQS::Cam {
// Parameter objects of feature records (the second form of
// FREC_ask_parms_of_frec answers them): a base of its own for each kind.
class FeatureRecordParms {
 public:
  virtual ~FeatureRecordParms() = default;
};
// An in-process workpiece's record: the milling geometry group it is the IPW of.
class InProcessWorkpieceParms : public FeatureRecordParms {
 public:
  ZQS::PARAM* geometry_group = nullptr;
};
// A machining operation's record: its geometry group, its operation and
// the icon the operation is shown with.
class MachiningOperationParms : public FeatureRecordParms {
 public:
  ZQS::PARAM* geometry_group = nullptr;
  ZQS::PARAM* operation = nullptr;
  std::string icon_name;
};
}  // namespace ZQS::Cam
// The parameter object of a record; false (null) for an unknown record and
// one without a parameter object.
bool FREC_ask_parms_of_frec(std::uint32_t record, ZQS::Cam::FeatureRecordParms** parms);
// The members of a feature set (the record of the set), in order; empty
// for anything else.
std::vector<std::uint32_t> FSET_ask_group_members(std::uint32_t set);
// The IPW feature record of a milling geometry group; 0 for none.
std::uint32_t MILL_geom_ask_ipw_feature(const ZQS::PARAM* group);
namespace host::cam {
// Host side: the record's parameter object (taken over; null forgets it),
// a feature set's members, a milling group's IPW record (0: none).
void set_record_parms(std::uint32_t record, std::unique_ptr<ZQS::Cam::FeatureRecordParms> parms);
void set_feature_set_members(std::uint32_t set, std::vector<std::uint32_t> members);
void set_ipw_feature(const ZQS::PARAM* group, std::uint32_t record);
}  // namespace host::cam
// Sets the parameters' flag byte (the volume hidden: 1); unknown records
// are ignored.
void FREC_set_parms_of_frec(std::uint32_t record, int flag);
// The bodies of a record in a new array of persistent memory that the
// caller frees (SM_free); 0 and null for none.
void FREC_ask_body_eids(std::uint32_t record, int* count, std::uint32_t** bodies);
// Whether the machining feature was recognised from the record.
bool MFM_is_feature_related_to_record(const ZQS::NCFEAT* feature, std::uint32_t record);
namespace host::cam {
// Host side: a new modelling feature record (a FEATURE_RECORD object).
std::uint32_t create_feature_record(int suppress_flag = 0, int parms_flag = 0);
// The bodies of a record (what blanking a volume hides).
void set_record_bodies(std::uint32_t record, std::vector<std::uint32_t> bodies);
void set_record_suppressed(std::uint32_t record, bool suppressed);
// Volumes the features library refuses to make (MachiningFeature::Create answers 0).
void refuse_volumes(bool refuse);
}  // namespace host::cam
// Whether the features library lets feature processes be made now.
bool MFM_is_allowed_to_create_process();
// The MCS the features library filters features by (0: none): answers 0,
// or MFM_kMcsFilterRefused when the library has no MCS filter.
constexpr int MFM_kMcsFilterRefused = 1985005;
int MFM_ask_filter_mcs(std::uint32_t* mcs);
// Changes it; refused (MFM_kMcsFilterRefused, nothing changed) when the
// host refuses the change.
int MFM_set_filter_mcs(std::uint32_t mcs);

namespace host::cam {
void set_create_process_allowed(bool allowed);
// The MCS filter of the features library: present or not, and whether a change is refused.
void set_mcs_filter_available(bool available);
void refuse_mcs_filter_change(bool refuse);
// The tool axis the features library gives an MCS (by tag).
void set_mcs_direction(std::uint32_t mcs, std::array<double, 3> direction);
// The feature processes made (the group of each), oldest first.
const std::vector<std::uint32_t>& created_processes();
}  // namespace host::cam

// ---------------------------------------------------------------------------
// Feature classes of the features library. A standard feature may be of a
// class derived from the standard one (host side: define_feature_subclass);
// NCFEAT_is_of_class answers true for the class itself and every class it
// derives from.
inline constexpr int NCFEAT_standardClassId = 0;
inline constexpr int NCFEAT_user_definedClassId = 1;
inline constexpr int NCFEAT_mfgftrClassId = 2;
inline constexpr int NCFEAT_edgeClassId = 3;
inline constexpr int NCFEAT_faceClassId = 4;
bool NCFEAT_is_of_class(const ZQS::NCFEAT* feature, int class_id);
namespace host::cam {
// A new class derived from `base` (a class above 4); a class id already
// known or a base unknown raises host::Error MFM_kBadStatus.
void define_feature_subclass(int class_id, int base);
}  // namespace host::cam

// The machined status of an operation of a feature: -1 none, 0 not
// generated, 1 incomplete, 2 generated.
enum MFM_machined_status_e : int {
  MFM_MACHINED_STATUS_NONE = -1,
  MFM_MACHINED_STATUS_NOT_GENERATED = 0,
  MFM_MACHINED_STATUS_INCOMPLETE = 1,
  MFM_MACHINED_STATUS_GENERATED = 2,
};
// Answers 0 and the status of the operation for the feature (not generated
// until the host says otherwise); 1 and MFM_MACHINED_STATUS_NONE when the
// operation is not one of the feature's.
int MFM_ask_machined_status(const ZQS::NCFEAT* feature, std::uint32_t operation, MFM_machined_status_e* status);
namespace host::cam {
// Host side: the status of an operation of the feature; a status outside -1
// to 2 raises host::Error MFM_kBadStatus.
void set_machined_status(const ZQS::NCFEAT* feature, std::uint32_t operation, int status);
}  // namespace host::cam
