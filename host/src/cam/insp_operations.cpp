/*
 * Gives the inspection operation classes their place in the host: registration, icon names,
 * undoable setters and copying. Static registration makes each class known to the object model and
 * to the setup's makers under the same class id. The operation setters return early when nothing
 * changes, and otherwise log an undo action with the old value before they assign the new one. The
 * copy hooks take data only from an object of the same class and leave the copy alone otherwise.
 */
#include "host/cam/insp_operations.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"

namespace {

using ZQS::OM::create_in_place;
using ZQS::OM::size_of_class;

struct KindIcon {
  int kind;
  const char* icon;
};

// The table size is deduced from the array, so rows can be added without keeping a count. The
// first matching row wins, and a kind without a row gets the fallback.
template <std::size_t N>
const char* icon_of(const KindIcon (&table)[N], int kind, const char* other) {
  for (const auto& row : table)
    if (row.kind == kind) return row.icon;
  return other;
}

constexpr KindIcon kFeatureIcons[] = {{1, "insp_circle"},  {2, "insp_point"},    {3, "insp_sphere"},
                                      {5, "insp_pattern"}, {7, "insp_cylinder"}, {8, "insp_cone"},
                                      {9, "insp_plane"},   {10, "insp_line"}};
constexpr KindIcon kToleranceIcons[] = {{1, "insp_tol_position"}};
constexpr KindIcon kAlignmentIcons[] = {{9, "insp_rotate_table"}};
constexpr KindIcon kConstructIcons[] = {{14, "insp_extract"}};

// A setup makes objects of the inspection classes as those classes.
template <class T>
void set_maker(std::int16_t class_id) {
  host::cam::set_object_maker(class_id, [](std::string name, std::uint16_t id) -> std::unique_ptr<ZQS::PARAM> {
    return std::make_unique<T>(std::move(name), id);
  });
}

// The inspection library's classes are known to the object model before any library loads.
const bool kInspOperationsRegistered = [] {
  using namespace ZQS::Cam;
  // A new class needs an entry here and a set_maker() call below. With only one of them, either
  // the object model or the setup would not know how to make it.
  OM_register_host_class(InspFeatOpClassId, "ZQS::Cam::InspFeatOp", "ZQS::OPR", create_in_place<InspFeatOp>,
                         size_of_class<InspFeatOp>);
  OM_register_host_class(InspTolOpClassId, "ZQS::Cam::InspTolOp", "ZQS::OPR", create_in_place<InspTolOp>,
                         size_of_class<InspTolOp>);
  OM_register_host_class(InspAlignOpClassId, "ZQS::Cam::InspAlignOp", "ZQS::OPR", create_in_place<InspAlignOp>,
                         size_of_class<InspAlignOp>);
  OM_register_host_class(InspConstructOpClassId, "ZQS::Cam::InspConstructOp", "ZQS::OPR",
                         create_in_place<InspConstructOp>, size_of_class<InspConstructOp>);
  OM_register_host_class(InspPathOpClassId, "ZQS::Cam::InspPathOp", "ZQS::OPR", create_in_place<InspPathOp>,
                         size_of_class<InspPathOp>);
  OM_register_host_class(InspOutputOpClassId, "ZQS::Cam::InspOutputOp", "ZQS::OPR",
                         create_in_place<InspOutputOp>, size_of_class<InspOutputOp>);
  OM_register_host_class(InspMiscOpClassId, "ZQS::Cam::InspMiscOp", "ZQS::OPR", create_in_place<InspMiscOp>,
                         size_of_class<InspMiscOp>);
  OM_register_host_class(InspSensorOpClassId, "ZQS::Cam::InspSensorOp", "ZQS::OPR",
                         create_in_place<InspSensorOp>, size_of_class<InspSensorOp>);
  set_maker<InspFeatOp>(InspFeatOpClassId);
  set_maker<InspTolOp>(InspTolOpClassId);
  set_maker<InspAlignOp>(InspAlignOpClassId);
  set_maker<InspConstructOp>(InspConstructOpClassId);
  set_maker<InspPathOp>(InspPathOpClassId);
  set_maker<InspOutputOp>(InspOutputOpClassId);
  set_maker<InspMiscOp>(InspMiscOpClassId);
  set_maker<InspSensorOp>(InspSensorOpClassId);
  return true;
}();

}  // namespace

namespace ZQS::Cam {

// Kind 7 gives "insp_cylinder", while kind 4 has no row and gives "insp_feature".
const char* InspFeatOp::GetFeatureIconName() const { return icon_of(kFeatureIcons, kind, "insp_feature"); }
const char* InspTolOp::AskToleranceIcon() const { return icon_of(kToleranceIcons, type, "insp_tolerance"); }
const char* InspAlignOp::GetAlignmentBitmap() const { return icon_of(kAlignmentIcons, kind, "insp_alignment"); }
const char* InspConstructOp::ConstructIconName() const { return icon_of(kConstructIcons, kind, "insp_construct"); }

}  // namespace ZQS::Cam

namespace ZQS::Cam {

// The buffer must hold InspTypeNameSize characters. strncpy writes no terminator when the name
// fills the space it is given, so the last byte is set by hand and a longer name is cut.
void InspOperation::AskTypeName(char* name) const {
  std::strncpy(name, TypeName(), InspTypeNameSize - 1);
  name[InspTypeNameSize - 1] = '\0';
}

void InspOperation::SetDisplayLabel(unsigned int label) {
  // Setting the same label again must not leave an undo step that changes nothing.
  if (label == display_label_) return;
  // The action captures the old value by copy, so it has to be logged before the assignment. It
  // also holds a plain pointer to this operation and can only run while the operation exists.
  UNDO_log_action(this, [this, old = display_label_] { display_label_ = old; });
  display_label_ = label;
}

// The collision avoidance builder calls this for each of its operations. Those already marked are
// left alone and add nothing to the undo log.
void InspOperation::SetCollisionChecked(bool checked) {
  if (checked == collision_checked_) return;
  UNDO_log_action(this, [this, old = collision_checked_] { collision_checked_ = old; });
  collision_checked_ = checked;
}

// The text is emptied first, so a null object or one that is no inspection operation gives an
// empty name instead of leaving the buffer as it was.
void INSP_ask_type_name(const PARAM* object, char* name) {
  name[0] = '\0';
  if (const auto* op = dynamic_cast<const InspOperation*>(object)) op->AskTypeName(name);
}

// The list holds just the indexes that are on, so an index that was never set reads as false.
bool InspFeatOpData::AskLogical(int index) const { return std::find(on_.begin(), on_.end(), index) != on_.end(); }

// Erasing first keeps each index in the list at most once: setting index 4 twice leaves one entry,
// and a single call with false removes it.
void InspFeatOpData::SetLogical(int index, bool value) {
  std::erase(on_, index);
  if (value) on_.push_back(index);
}

// The matrix is written row by row, so row 1, column 2 goes to element 5. Without a coordinate
// system the result is false and both outputs stay untouched.
bool InspAlignOp::AskCsys(double origin_out[3], double matrix_out[9]) const {
  if (!has_csys) return false;
  for (int i = 0; i < 3; ++i) {
    origin_out[i] = origin[static_cast<std::size_t>(i)];
    for (int j = 0; j < 3; ++j)
      matrix_out[3 * i + j] = orientation[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  }
  return true;
}

// A null name counts as empty text, so it clears the tolerance name.
void InspOutputOp::SetToleranceName(const char* name) {
  std::string text = name ? name : "";
  if (text == tolerance_name_) return;
  UNDO_log_action(this, [this, old = tolerance_name_] { tolerance_name_ = old; });
  tolerance_name_ = std::move(text);
}

}  // namespace ZQS::Cam

// ---- the copy hook ----------------------------------------------------------------

namespace ZQS::Cam {
namespace {

// The original as the copy's own class; null for an object of another class.
template <class T>
const T* same_class(const PARAM& from) {
  // The pointer form of the cast gives null on a mismatch, where the reference form would throw.
  // An object of a class derived from T is accepted too.
  return dynamic_cast<const T*>(&from);
}

}  // namespace

// Copies this class's own fields one by one. A field added to the class must be added here as
// well, or a copy will keep its initial value.
void InspFeatOp::copy_class_data(const PARAM& from) {
  const auto* f = same_class<InspFeatOp>(from);
  if (!f) return;
  kind = f->kind;
  nominal = f->nominal;
  geometry = f->geometry;
  second_tags = f->second_tags;
  members = f->members;
  deletable = f->deletable;
  data = f->data;
}

// The feature names are copied as text, so the copy refers to the same features as the original
// until it is changed.
void InspTolOp::copy_class_data(const PARAM& from) {
  const auto* f = same_class<InspTolOp>(from);
  if (!f) return;
  type = f->type;
  feature_names = f->feature_names;
  feature_name = f->feature_name;
  datums = f->datums;
  own_tag = f->own_tag;
}

void InspAlignOp::copy_class_data(const PARAM& from) {
  const auto* f = same_class<InspAlignOp>(from);
  if (!f) return;
  kind = f->kind;
  // The flag has to travel with the origin and orientation, because AskCsys() gives them out only
  // when it is set.
  has_csys = f->has_csys;
  origin = f->origin;
  orientation = f->orientation;
  angle = f->angle;
  rotary_table = f->rotary_table;
  features = f->features;
}

void InspConstructOp::copy_class_data(const PARAM& from) {
  if (const auto* f = same_class<InspConstructOp>(from)) {
    kind = f->kind;
    data = f->data;
  }
}

// The copy gets its own list of names, so adding a feature to one path later does not change the
// other.
void InspPathOp::copy_class_data(const PARAM& from) {
  if (const auto* f = same_class<InspPathOp>(from)) features = f->features;
}

// The copy still names the original's tolerance: pasting a tolerance with
// its output operation renames it to the new tolerance afterwards.
void InspOutputOp::copy_class_data(const PARAM& from) {
  // Assigned directly and not through SetToleranceName(), so copying logs no undo action for the
  // name.
  if (const auto* f = same_class<InspOutputOp>(from)) tolerance_name_ = f->tolerance_name_;
}

void InspMiscOp::copy_class_data(const PARAM& from) {
  if (const auto* f = same_class<InspMiscOp>(from)) command_kind = f->command_kind;
}

void InspSensorOp::copy_class_data(const PARAM& from) {
  // The inspection output writes this diameter into the sensor's definition, so a copied sensor
  // has to carry it.
  if (const auto* f = same_class<InspSensorOp>(from)) tip_diameter = f->tip_diameter;
}

}  // namespace ZQS::Cam
