// Operations of the CMM inspection library as the interface library meets
// them: features, tolerances, alignments, constructed features, measurement
// paths, output operations, CMM commands and sensors. Each class names its own
// navigator icon and its type name ("Inspection Feature", ...), by which the
// interface library tells the kinds apart.
//
// Features and alignments keep the label of their current temporary display
// (0 for none); changing it is recorded in the undo log.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"

namespace ZQS::Cam {

// Class ids that the inspection library exports (after the CAM core's own).
constexpr std::int16_t InspFeatOpClassId = 114;
constexpr std::int16_t InspTolOpClassId = 115;
constexpr std::int16_t InspAlignOpClassId = 116;
constexpr std::int16_t InspConstructOpClassId = 117;
constexpr std::int16_t InspPathOpClassId = 173;
constexpr std::int16_t InspOutputOpClassId = 174;
constexpr std::int16_t InspMiscOpClassId = 175;
constexpr std::int16_t InspSensorOpClassId = 176;

// Room of a type name, its terminating zero included.
constexpr int InspTypeNameSize = 32;

// The entity type of every inspection operation (that of all CAM objects,
// RM_ask_entity_type_and_subtype) and the subtypes of paths and CMM
// commands (PARAM::entity_subtype).
constexpr int InspEntityType = ENTITY_CAM_OBJECT;
constexpr int InspPathSubtype = 1900;
constexpr int InspMiscSubtype = 2100;

// What every inspection operation shares: its type name and the label of
// its temporary display. A pasted copy takes the original's inspection data
// (copy_class_data) but neither its temporary display nor its collision
// check; a feature's copy carries no datum label, which names one feature.
class InspOperation : public PARAM {
 public:
  using PARAM::PARAM;
  virtual const char* TypeName() const = 0;
  // Writes the type name into `name` (room for InspTypeNameSize characters).
  void AskTypeName(char* name) const;
  unsigned int AskDisplayLabel() const { return display_label_; }
  void SetDisplayLabel(unsigned int label);  // recorded in the undo log
  // Whether a collision-avoidance check took the operation's moves in
  // (its builder's OK); recorded in the undo log.
  bool IsCollisionChecked() const { return collision_checked_; }
  void SetCollisionChecked(bool checked);

 private:
  unsigned int display_label_ = 0;
  bool collision_checked_ = false;
};

// The type name of any object: that of an inspection operation, "" for other
// objects and null. Writes into `name` (room for InspTypeNameSize characters).
void INSP_ask_type_name(const PARAM* object, char* name);

// Nominal values of a feature as its queries answer them.
struct InspNominal {
  std::array<double, 3> point{0, 0, 0};      // centre, apex, point on the axis or line
  std::array<double, 3> direction{0, 0, 1};  // normal, axis or direction
  std::array<std::array<double, 3>, 4> corners{};  // a plane's four corners
  std::vector<double> sizes;                 // diameter; radius and length; ...
  double length = 0.0;                       // a line's length
  double angle = 0.0;                        // a cone's angle in degrees
};

// The feature's data object: logical parameters by index.
class InspFeatOpData {
 public:
  bool AskLogical(int index) const;
  void SetLogical(int index, bool value);  // host side

 private:
  std::vector<int> on_;
};

// An inspection feature; kinds 1 circle, 2 point, 3 sphere, 5 pattern,
// 7 cylinder, 8 cone, 9 plane, 10 line.
class InspFeatOp : public InspOperation {
 public:
  using InspOperation::InspOperation;
  // First, beside the display label: what pointing a feature out and the
  // name look-ups read of each feature (its kind, geometry, second tags and
  // datum label), in two cache lines; the nominal values, read only when a
  // temporary shape is drawn, follow.
  int kind = 0;
  // Whether the feature may be deleted together with a construction of it.
  bool deletable = true;
  // Model geometry the feature lies on, and the second tag list (the
  // points or faces it is measured on).
  std::vector<tag_t> geometry;
  std::vector<tag_t> second_tags;
  // The datum label the feature carries ("" for none).
  std::string datum_label;
  virtual const char* GetFeatureIconName() const;
  const char* TypeName() const override { return "Inspection Feature"; }
  void copy_class_data(const PARAM& from) override;
  int AskKind() const { return kind; }
  InspNominal nominal;
  // A pattern's members, by name.
  std::vector<std::string> members;
  bool CanBeDeleted() const { return deletable; }
  InspFeatOpData data;
  InspFeatOpData* AskData() { return &data; }
  // The start-up operation the inspection navigator calls on each feature.
  virtual void PrepareForNavigator() { ++prepared; }
  int prepared = 0;
};

// A tolerance on features; type 1 is a position tolerance. It refers to up
// to two features and to three datum references by their labels.
class InspTolOp : public InspOperation {
 public:
  using InspOperation::InspOperation;
  // First, beside the display label: what highlighting a tolerance reads
  // (its type, own tag and the names of its features) in two cache lines.
  int type = 0;
  // An object the tolerance refers to directly (0 for none).
  tag_t own_tag = 0;
  // The features the tolerance is taken on (first, second; "" for none).
  std::array<std::string, 2> feature_names;
  virtual const char* AskToleranceIcon() const;
  const char* TypeName() const override { return "Inspection Tolerance"; }
  void copy_class_data(const PARAM& from) override;
  int AskToleranceType() const { return type; }
  void SetToleranceType(int kind) { type = kind; }
  // The feature named by the tolerance itself (kind 7).
  std::string feature_name;
  const std::string& AskFeatureName() const { return feature_name; }
  std::array<std::string, 3> datums;
  tag_t AskToleranceTag() const { return own_tag; }
};

// A part alignment; kind 9 turns a rotary table.
class InspAlignOp : public InspOperation {
 public:
  using InspOperation::InspOperation;
  int kind = 0;
  virtual const char* GetAlignmentBitmap() const;
  const char* TypeName() const override { return "INSP Align"; }
  void copy_class_data(const PARAM& from) override;
  int AskKind() const { return kind; }
  void SetKind(int value) { kind = value; }
  // Its coordinate system, when it has one: origin and rows X, Y, Z.
  bool has_csys = false;
  std::array<double, 3> origin{0, 0, 0};
  std::array<std::array<double, 3>, 3> orientation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  bool AskCsys(double origin_out[3], double matrix_out[9]) const;
  double angle = 0.0;  // the rotary table's angle in degrees
  std::string rotary_table;
  std::vector<std::string> features;
  // The rotate-table alignment before this one in program order whose rotary
  // table turns about `axis`; null when there is none.
  static InspAlignOp* GetPrevAlignRtOp(const InspAlignOp* alignment, const std::string& axis);
};

// The data of a construction: its kind, the feature it constructs and the
// features it is built from.
struct InspConstructOpData {
  int kind = 0;
  std::string feature_name;
  std::vector<std::string> feature_names;
};

// A feature constructed from others; kind 14 is an extracted feature, whose
// tool path carries helper events (PATH_EVENT_HELPER): `number` the code
// (InspHelperStart, InspHelperPoint, InspHelperEnd), `end` the point.
class InspConstructOp : public InspOperation {
 public:
  using InspOperation::InspOperation;
  int kind = 0;
  virtual const char* ConstructIconName() const;
  const char* TypeName() const override { return "INSP Const"; }
  void copy_class_data(const PARAM& from) override;
  InspConstructOpData data;
  InspConstructOpData* AskData() { return &data; }
  int AskKind() const { return data.kind; }
};
constexpr int InspHelperStart = 2017;
constexpr int InspHelperPoint = 2018;
constexpr int InspHelperEnd = 2019;

// A measurement path over features; its path lock is that of the tool path
// store (OPR_is_path_locked). Updating its sensor counts.
class InspPathOp : public InspOperation {
 public:
  InspPathOp() { entity_subtype = InspPathSubtype; }
  InspPathOp(std::string name, std::uint16_t class_id) : InspOperation(std::move(name), class_id) {
    entity_subtype = InspPathSubtype;
  }
  const char* TypeName() const override { return "Inspection Path"; }
  void copy_class_data(const PARAM& from) override;
  std::vector<std::string> features;
  int sensor_updates = 0;
};

// The output operation of a tolerance, which names the tolerance.
class InspOutputOp : public InspOperation {
 public:
  using InspOperation::InspOperation;
  const char* TypeName() const override { return "Inspection Output"; }
  void copy_class_data(const PARAM& from) override;
  const std::string& AskToleranceName() const { return tolerance_name_; }
  void SetToleranceName(const char* name);  // recorded in the undo log

 private:
  std::string tolerance_name_;
};

// A CMM command; kind 3 moves the machine (it takes part in collision avoidance).
class InspMiscOp : public InspOperation {
 public:
  InspMiscOp() { entity_subtype = InspMiscSubtype; }
  InspMiscOp(std::string name, std::uint16_t class_id) : InspOperation(std::move(name), class_id) {
    entity_subtype = InspMiscSubtype;
  }
  const char* TypeName() const override { return "INSP Misc"; }
  void copy_class_data(const PARAM& from) override;
  int command_kind = 0;
};

// A sensor (a probe tip) of the setup.
class InspSensorOp : public InspOperation {
 public:
  using InspOperation::InspOperation;
  const char* TypeName() const override { return "Inspection Sensor"; }
  void copy_class_data(const PARAM& from) override;
  double tip_diameter = 1.0;
};

}  // namespace ZQS::Cam
