/*
 * Keeps the sub-operations of an operation as ordered lists in root containers and groups, and
 * lets the move dialogs change them. Factories create the objects through the object manager under
 * class ids registered at static initialisation, and enter containers and move builders in
 * per-context lists, latest last. A dialog commit applies the pending fields to the latest
 * builder, which either edits one sub-operation or adds new ones to its container. OPR_ask_subops
 * searches the same lists for an operation's container. Motion paths, displays, positions and
 * geometries are counted in that state as they come and go.
 */
#include "host/cam/subop_editor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/cam/path_display.hpp"
#include "host/pool.hpp"
#include "host/uifw.hpp"

namespace {

// The bool exists so that the registrations run during static initialisation. The factories below
// create objects by these ids and static_cast the result, so the type registered under an id has
// to match the cast made there.
const bool kSubopEditorRegistered = [] {
  OM_register_host_class(CAM_CLASS_SUBOP, "ZQS::Cam::Subop", "ZQS::OM::TaggedObject",
                         ZQS::OM::create_in_place<ZQS::Cam::Subop>, ZQS::OM::size_of_class<ZQS::Cam::Subop>);
  OM_register_host_class(CAM_CLASS_SUBOP_ROOT_CONTAINER, "ZQS::CamBuilder::SubopRootContainer",
                         "ZQS::CamBuilder::CamBuilder", ZQS::OM::create_in_place<ZQS::CamBuilder::SubopRootContainer>,
                         ZQS::OM::size_of_class<ZQS::CamBuilder::SubopRootContainer>);
  OM_register_host_class(CAM_CLASS_TOOL_PATH_BUILDER, "ZQS::CamBuilder::ToolPath",
                         "ZQS::CamBuilder::SubopRootContainer", ZQS::OM::create_in_place<ZQS::CamBuilder::ToolPath>,
                         ZQS::OM::size_of_class<ZQS::CamBuilder::ToolPath>);
  OM_register_host_class(CAM_CLASS_SUBOP_MOVE_BUILDER, "ZQS::CamBuilder::SubopMoveBuilder",
                         "ZQS::CamBuilder::ParamBuilder", ZQS::OM::create_in_place<ZQS::CamBuilder::SubopMoveBuilder>,
                         ZQS::OM::size_of_class<ZQS::CamBuilder::SubopMoveBuilder>);
  OM_register_host_class(CAM_CLASS_MANUAL_MOVE, "ZQS::Cam::ManualMove", "ZQS::Cam::Subop",
                         ZQS::OM::create_in_place<ZQS::Cam::ManualMove>, ZQS::OM::size_of_class<ZQS::Cam::ManualMove>);
  OM_register_host_class(CAM_CLASS_SUBOP_GROUP, "ZQS::Cam::SubopGroup", "ZQS::Cam::Subop",
                         ZQS::OM::create_in_place<ZQS::Cam::SubopGroup>, ZQS::OM::size_of_class<ZQS::Cam::SubopGroup>);
  return true;
}();

// State shared by the whole editor, one for each context. The two pointer lists do not own their
// objects; each object takes itself out in its cascade_destroy.
struct LiveCounts {
  std::vector<ZQS::CamBuilder::SubopMoveBuilder*> move_builders;  // alive, the latest last
  ZQS::CamBuilder::MoveDialogFields fields;
  int dialogs_applied = 0;
  int own_displays = 0;
  std::vector<ZQS::CamBuilder::SubopRootContainer*> containers;  // alive, the latest last
  int paths = 0;
  int outputs = 0;
  int positions = 0;
  int geometries = 0;
};

LiveCounts& counts() { return host::context().slot<LiveCounts>(); }

// Objects may outlive the context in a test that forgets them; their
// destructors then count nothing.
void count_down(int LiveCounts::*which) {
  if (host::has_context()) --(counts().*which);
}

ZQS::Cam::Motion subop_motion_of(const PATH_event_s& event) {
  ZQS::Cam::Motion motion;
  motion.kind = event.motion_type;
  event.end.to(motion.point);
  event.axis.to(motion.axis);
  return motion;
}

// A motion list held by value: points and axes are copied in, so later changes to the tool path
// events do not reach it.
class BufferedMotionPath final : public ZQS::Cam::IMotionPath {
 public:
  BufferedMotionPath() { ++counts().paths; }
  ~BufferedMotionPath() override { count_down(&LiveCounts::paths); }
  BufferedMotionPath(const BufferedMotionPath&) = delete;
  BufferedMotionPath& operator=(const BufferedMotionPath&) = delete;
  bool IsBuffered() const override { return true; }
  IMotionPath* MakePath() const override { return new BufferedMotionPath(); }
  void Clear() override { motions_.clear(); }
  // An empty path returns false and leaves the caller's point untouched; AskEndAxis does the same
  // with the axis.
  bool AskEndPoint(double point[3]) const override {
    if (motions_.empty()) return false;
    std::copy(motions_.back().point, motions_.back().point + 3, point);
    return true;
  }
  bool AskEndAxis(double axis[3]) const override {
    if (motions_.empty()) return false;
    std::copy(motions_.back().axis, motions_.back().axis + 3, axis);
    return true;
  }
  void AddMotion(int kind, const double point[3], const double axis[3], int, int) override {
    ZQS::Cam::Motion motion;
    motion.kind = kind;
    std::copy(point, point + 3, motion.point);
    std::copy(axis, axis + 3, motion.axis);
    motions_.push_back(motion);
  }
  // The null end makes CopyRange run on to the last event of the path.
  void CopyPath(const CAM_tool_path* path) override { CopyRange(path, path ? path->first() : nullptr, nullptr); }
  void CopyRange(const CAM_tool_path* path, const PATH_event_s* first, const PATH_event_s* last) override {
    if (!path) return;
    for (const PATH_event_s* e = first; e; e = CAM_tool_path::next(e)) {
      // Events of other kinds are passed over, but the end test below still looks at them, so a
      // range may end on an event that is not a motion.
      if (e->kind == PATH_EVENT_MOTION) motions_.push_back(subop_motion_of(*e));
      // Tested after the copy, so the last event belongs to the range. If it does not follow the
      // first, the copy runs to the end of the path.
      if (e == last) break;
    }
  }
  void Output(ZQS::Cam::IMotionOutput* display) const override {
    if (!display) return;
    for (const ZQS::Cam::Motion& m : motions_) display->Show(m);
  }
  // Draws nothing; the call is only counted, for own_path_displays.
  void Display() const override { ++counts().own_displays; }
  const std::vector<ZQS::Cam::Motion>& Motions() const override { return motions_; }

 private:
  std::vector<ZQS::Cam::Motion> motions_;
};

class MotionEventDisplay final : public ZQS::Cam::IMotionOutput {
 public:
  MotionEventDisplay(int colour, int line_width, int style) : colour_(colour), width_(line_width), style_(style) {
    ++counts().outputs;
  }
  ~MotionEventDisplay() override {
    // Labels are deleted only while a context exists, as the display may be destroyed after it.
    if (host::has_context()) {
      for (int label : labels_) DSS_TEMP_delete_by_label(DSS_TEMP_view_spec_s{}, label, false);
    }
    count_down(&LiveCounts::outputs);
  }
  MotionEventDisplay(const MotionEventDisplay&) = delete;
  MotionEventDisplay& operator=(const MotionEventDisplay&) = delete;
  int Colour() const override { return colour_; }
  int LineWidth() const override { return width_; }
  int Style() const override { return style_; }
  // What it shows is drawn in the graphics window as temporary lines in its
  // colour, each under a label of its own that a reset takes away.
  void Reset() override {
    shown_.clear();
    for (int label : labels_) DSS_TEMP_delete_by_label(DSS_TEMP_view_spec_s{}, label, false);
    labels_.clear();
  }
  void Show(const ZQS::Cam::Motion& motion) override {
    // The first motion has no start point and draws nothing. Motions at A, B and C give two lines,
    // A to B and B to C, and so two labels.
    if (!shown_.empty()) {
      DSS_TEMP_attrib_s attributes;
      attributes.color = colour_;
      labels_.push_back(DSS_TEMP_new_label());
      DSS_TEMP_display_line(attributes, shown_.back().point, motion.point);
      DSS_TEMP_end_label();
    }
    // Added after the drawing, because the line above starts from the motion that was last until
    // now.
    shown_.push_back(motion);
  }
  const std::vector<ZQS::Cam::Motion>& Shown() const override { return shown_; }

 private:
  std::vector<ZQS::Cam::Motion> shown_;
  std::vector<int> labels_;
  int colour_;
  int width_;
  int style_;
};

// The move dialogs apply their fields to the move builder made last.
void subop_apply_move_dialog(ZQS::OM::Object* /*data*/) {
  LiveCounts& c = counts();
  // Without a live builder the fields stay pending and the commit is not counted.
  if (c.move_builders.empty()) return;
  c.move_builders.back()->Apply(c.fields);
  // The fields are used up by one commit; otherwise the next dialog would apply them again.
  c.fields = {};
  ++c.dialogs_applied;
}

// Creating, editing and mass editing share one commit function, since the builder itself knows
// whether it edits or creates.
const bool kMoveDialogsRegistered = [] {
  host::set_builder_dialog_commit(CAM_CREATE_SUBOP_MOVE_DIALOG, subop_apply_move_dialog);
  host::set_builder_dialog_commit(CAM_EDIT_SUBOP_MOVE_DIALOG, subop_apply_move_dialog);
  host::set_builder_dialog_commit(CAM_MASS_EDIT_MOVES_DIALOG, subop_apply_move_dialog);
  return true;
}();

// The buffer must hold kTextSize characters; longer text is cut and still ends in a null
// character.
void subop_copy_text(const std::string& text, char* buffer) {
  if (!buffer) return;
  std::snprintf(buffer, ZQS::Cam::ISubop::kTextSize, "%s", text.c_str());
}

// The sub-operations of a group or a root container: what both do with
// their ordered list.
using SubopChildVector = std::vector<ZQS::Cam::ISubop*>;

// A null output asks for the count alone. Otherwise the caller gets a newly allocated array to
// release with SM_free, while the sub-operations in it stay with the list. An empty list, or a
// failed allocation, gives a null array and 0.
int subop_ask_children(const SubopChildVector& children, ZQS::Cam::ISubop*** subops) {
  if (!subops) return static_cast<int>(children.size());
  *subops = nullptr;
  if (children.empty()) return 0;
  auto* array = static_cast<ZQS::Cam::ISubop**>(
      CMEM_private_alloc_persistent(sizeof(ZQS::Cam::ISubop*) * children.size(), __FILE__, __LINE__));
  if (!array) return 0;
  std::copy(children.begin(), children.end(), array);
  *subops = array;
  return static_cast<int>(children.size());
}

void subop_insert_after(SubopChildVector& children, ZQS::Cam::ISubop* after, ZQS::Cam::ISubop* subop) {
  if (!subop) ERROR_internal(__FILE__, __LINE__, "no sub-operation to insert");
  const auto at = std::find(children.begin(), children.end(), after);
  // If the entry to insert after is null or not in the list, the new one goes to the front. With
  // A, B in the list, inserting C after A gives A, C, B, and after an unknown entry C, A, B.
  children.insert(at == children.end() ? children.begin() : at + 1, subop);
}

void subop_append(SubopChildVector& children, ZQS::Cam::ISubop* subop) {
  if (!subop) ERROR_internal(__FILE__, __LINE__, "no sub-operation to append");
  children.push_back(subop);
}

// Only takes the pointer out of the list; the sub-operation is not destroyed and becomes the
// caller's concern.
bool subop_remove_from(SubopChildVector& children, ZQS::Cam::ISubop* subop) {
  const auto at = std::find(children.begin(), children.end(), subop);
  if (at == children.end()) return false;
  children.erase(at);
  return true;
}

// Declared early because CopySubop of both groups and root containers calls it, while its body
// needs the factories and calls itself for nested groups.
ZQS::Cam::ISubop* subop_copy_of(const ZQS::Cam::ISubop* subop);

void subop_destroy_all(SubopChildVector& children) {
  SubopChildVector held;
  // The list is emptied before any child is destroyed, so a child that reaches back into it cannot
  // upset the loop.
  held.swap(children);
  for (ZQS::Cam::ISubop* child : held) child->Destroy();
}

}  // namespace

namespace ZQS::Cam {

// The base answers describe a sub-operation with nothing to show: empty texts, no feed, no events
// and no permission to insert, edit or delete.
ISubop::~ISubop() = default;
TL_item_s* ISubop::AskTreeItem() const { return nullptr; }
void ISubop::SetTreeItem(TL_item_s* /*item*/) {}
void ISubop::AskName(char* buffer) const {
  if (buffer) buffer[0] = '\0';
}
void ISubop::AskIconName(char* buffer) const {
  if (buffer) buffer[0] = '\0';
}
bool ISubop::HasSubops() const { return false; }
bool ISubop::HasFeed() const { return false; }
void ISubop::AskFeedText(char* buffer) const {
  if (buffer) buffer[0] = '\0';
}
bool ISubop::AllowInsert() const { return false; }
bool ISubop::AllowEdit() const { return false; }
bool ISubop::AllowDelete() const { return false; }
int ISubop::AskState() const { return 0; }
void ISubop::AskEvents(PATH_event_s** first, PATH_event_s** last) const {
  if (first) *first = nullptr;
  if (last) *last = nullptr;
}
Subop* ISubop::AskSubop() { return nullptr; }
PATH_event_s* ISubop::AskPathEvent() const { return nullptr; }
// An implementation that does not override this is left alone when its container is destroyed.
void ISubop::Destroy() {}
ISubopContainer::~ISubopContainer() = default;

void Subop::AskName(char* buffer) const { subop_copy_text(name, buffer); }
void Subop::AskIconName(char* buffer) const { subop_copy_text(icon, buffer); }

void Subop::AskFeedText(char* buffer) const {
  if (!buffer) return;
  // A missing feed gives empty text, which differs from a feed of zero, shown as "0 mmpm".
  if (!feed) {
    buffer[0] = '\0';
    return;
  }
  char number[64];
  // Four decimals are written and then trimmed: 250 goes from "250.0000" through "250." to "250",
  // and 12.5 becomes "12.5". Trimming zeros stops at the point, so the zeros of 250 itself
  // survive.
  std::snprintf(number, sizeof number, "%.4f", *feed);
  // Trailing zeros (and a bare point) say nothing.
  std::size_t length = std::strlen(number);
  while (length > 0 && number[length - 1] == '0') number[--length] = '\0';
  if (length > 0 && number[length - 1] == '.') number[--length] = '\0';
  std::snprintf(buffer, kTextSize, "%s mmpm", number);
}

void Subop::AskEvents(PATH_event_s** first, PATH_event_s** last) const {
  if (first) *first = first_event;
  if (last) *last = last_event;
}

// The factories get these objects from the object manager, so they go back through it and not
// through a plain delete.
void Subop::Destroy() { OM_delete_object(this); }

int SubopGroup::AskSubops(ISubop*** subops) const { return subop_ask_children(children_, subops); }
int SubopGroup::AskSubopCount() const { return static_cast<int>(children_.size()); }
void SubopGroup::AppendSubop(ISubop* subop) { subop_append(children_, subop); }
void SubopGroup::InsertSubopAfter(ISubop* after, ISubop* subop) { subop_insert_after(children_, after, subop); }
bool SubopGroup::RemoveSubop(ISubop* subop) { return subop_remove_from(children_, subop); }
ISubop* SubopGroup::CopySubop(const ISubop* subop) const { return subop_copy_of(subop); }
// The children go first, then the group's own base part.
void SubopGroup::cascade_destroy() {
  subop_destroy_all(children_);
  Subop::cascade_destroy();
}

Subop* SubopFactory::CreateMove(const std::string& name, double feed) {
  auto* move = static_cast<Subop*>(OM::ObjectFactory::CreateObject(CAM_CLASS_SUBOP, OM::kObjectMemory));
  move->name = name;
  // A negative feed means none was given, whereas zero is stored as a feed.
  if (feed >= 0.0) move->feed = feed;
  return move;
}

ManualMove* SubopFactory::CreateManualMove(const std::string& name, const double end[3], double feed) {
  auto* move = static_cast<ManualMove*>(OM::ObjectFactory::CreateObject(CAM_CLASS_MANUAL_MOVE, OM::kObjectMemory));
  move->name = name;
  if (feed >= 0.0) move->feed = feed;
  // A null end leaves the move's end point as it was constructed.
  if (end) std::copy(end, end + 3, move->end);
  return move;
}

void ManualMove::AppendToPath(IMotionPath* path, const INCPos* from) const {
  if (!path) return;
  const NCPosData* start = from ? from->AskData() : nullptr;
  // The tool axis is carried over from the start position; with no position, or one without data
  // yet, the axis is +Z.
  const double up[3] = {0, 0, 1};
  path->AddMotion(PATH_MOTION_CUT, end, start ? start->axis : up, 0, 0);
}

SubopGroup* SubopFactory::CreateGroup(const std::string& name) {
  auto* group = static_cast<SubopGroup*>(OM::ObjectFactory::CreateObject(CAM_CLASS_SUBOP_GROUP, OM::kObjectMemory));
  group->name = name;
  group->icon = "folder";
  // A group has no feed of its own, so its feed text is empty.
  group->feed.reset();
  return group;
}

void SubopList::SetSubopCount(int count) {
  // The count is taken as an addition to what is held: with 3 items and a count of 5, room is made
  // for 8. Nothing is added to the list, and a count of zero or less is ignored.
  if (count > 0) items_.reserve(items_.size() + static_cast<std::size_t>(count));
}
IMotionPath::~IMotionPath() = default;
IMotionOutput::~IMotionOutput() = default;
INCPos::~INCPos() = default;

// The path given as a pattern is ignored. Nothing here keeps the new path, so the caller has to
// delete it.
IMotionPath* MotionPathFactory::MakeBufferedPath(const IMotionPath* /*like*/) { return new BufferedMotionPath(); }

IMotionOutput* MotionOutputFactory::MakeMotionEventDisplay(int colour, int line_width, int style) {
  return new MotionEventDisplay(colour, line_width, style);
}

NCPosData::NCPosData(const double point_in[3], const double axis_in[3], const double* second, const void* region,
                     int value_in, int side, bool flag_in)
    : point{point_in[0], point_in[1], point_in[2]},
      axis{axis_in[0], axis_in[1], axis_in[2]},
      has_second_vector(second != nullptr),
      second_vector{},
      cut_region(region),
      value(value_in),
      material_side(side),
      flag(flag_in) {
  // Without a second vector the member stays all zeros, so has_second_vector is what tells a
  // missing vector from a zero one.
  if (second) std::copy(second, second + 3, second_vector);
}

// This and InitNCGeom each set their own flag but share the operation, so after both calls the
// operation of the later one stands.
void NCGeomData::InitOprCommon(PARAM* operation, const void* /*reserved*/, bool /*flag*/) {
  operation_ = operation;
  common_ = true;
}

void NCGeomData::InitNCGeom(PARAM* operation) {
  operation_ = operation;
  geom_ = true;
}

NCGeom::NCGeom(const NCGeomData& data, int value) : data_(data), value_(value) { ++counts().geometries; }
NCGeom::~NCGeom() { count_down(&LiveCounts::geometries); }

NCPos::NCPos() { ++counts().positions; }
NCPos::~NCPos() {
  // The position owns its geometry, and deleting it here also lowers the count of live geometries.
  delete geometry_;
  count_down(&LiveCounts::positions);
}

void NCPos::InitProcessor(const NCPosData& data) { data_ = data; }

void NCPos::SetGeometry(NCGeom* geometry) {
  // Setting the same geometry again must do nothing; going on would delete it and then keep the
  // dangling pointer.
  if (geometry == geometry_) return;
  // The position takes over the new geometry and drops the old one, so passing null just clears
  // it.
  delete geometry_;
  geometry_ = geometry;
}

// Null until InitProcessor has been called. The pointer leads into the position itself and must
// not be used after the position is gone.
const NCPosData* NCPos::AskData() const { return data_ ? &*data_ : nullptr; }
const NCGeom* NCPos::AskGeometry() const { return geometry_; }

}  // namespace ZQS::Cam

namespace ZQS::CamBuilder {

ISubopRootContainer::~ISubopRootContainer() = default;

ToolPath* SubopRootContainerFactory::CreateToolPath(PARAM* operation) {
  auto* path = static_cast<ToolPath*>(OM::ObjectFactory::CreateObject(CAM_CLASS_TOOL_PATH_BUILDER, OM::kObjectMemory));
  path->operation_ = operation;
  // Tool paths enter the same list as plain root containers, so OPR_ask_subops finds them too.
  counts().containers.push_back(path);
  return path;
}

bool ToolPath::AskCurrentPosition(Cam::ISubop** subop, TL_item_s** item) const {
  // The flag decides, not the pointers: a position set with a null sub-operation still counts as
  // one, and the return value tells the two cases apart.
  if (subop) *subop = has_position_ ? position_subop_ : nullptr;
  if (item) *item = has_position_ ? position_item_ : nullptr;
  return has_position_;
}
void ToolPath::SetCurrentPosition(Cam::ISubop* subop, TL_item_s* item) {
  has_position_ = true;
  position_subop_ = subop;
  position_item_ = item;
}
void ToolPath::ClearCurrentPosition() {
  has_position_ = false;
  position_subop_ = nullptr;
  position_item_ = nullptr;
}
bool ToolPath::ContainsEvent(const PATH_event_s* event) const {
  const PATH_entity* path = AskCurrentPath();
  // An event belongs to the tool path when the current path has info on it; with no path or no
  // event the answer is false.
  return path && event && path->info(event) != nullptr;
}
int ToolPath::AskAnswerKind(const PATH_event_s* event) const {
  for (const auto& [e, kind] : answer_kinds_) {
    if (e == event) return kind;
  }
  // An event with no entry reads as 0, the same as one whose kind was set to 0.
  return 0;
}
void ToolPath::SetAnswerKind(const PATH_event_s* event, int kind) {
  for (auto& [e, k] : answer_kinds_) {
    if (e == event) {
      // An existing entry is overwritten, which keeps one entry for each event.
      k = kind;
      return;
    }
  }
  answer_kinds_.emplace_back(event, kind);
}

void SubopRootContainer::BeforeEdit(int /*count*/, Cam::ISubop* /*subop*/) { ++edits_begun_; }
void SubopRootContainer::AfterEdit() { ++edits_ended_; }

int SubopRootContainer::CheckEndPoint(Cam::ISubop* subop, const double old_end[3]) const {
  PATH_event_s* last = nullptr;
  if (subop) subop->AskEvents(nullptr, &last);
  // With no sub-operation, no last event or no old end there is nothing to compare, and the result
  // is 0 as for an unmoved end.
  if (!last || !old_end) return 0;
  const host::geom::Vec3 old = host::geom::Vec3::from(old_end);
  // The distances along the axes are added up: from 0, 0, 5 to 1, 0, 3 gives 1 + 0 + 2 = 3, well
  // over the tolerance. The absolute values keep opposite shifts from cancelling out.
  const double moved = std::abs(last->end.x - old.x) + std::abs(last->end.y - old.y) + std::abs(last->end.z - old.z);
  return moved > 1e-9 ? CAM_END_POINT_MOVED : 0;
}

// Works in one of two ways. A builder made by ForEdit changes its sub-operation and ignores the
// name and count; one made by Create adds new moves to its container.
void SubopMoveBuilder::Apply(const MoveDialogFields& fields) {
  if (edited_) {
    // When editing, an empty field means leave as is, and this holds for each end coordinate too.
    if (fields.feed) edited_->feed = fields.feed;
    PATH_event_s* last = nullptr;
    edited_->AskEvents(nullptr, &last);
    if (last) {
      // The end is written straight into the path event, so the tool path itself changes.
      if (fields.end[0]) last->end.x = *fields.end[0];
      if (fields.end[1]) last->end.y = *fields.end[1];
      if (fields.end[2]) last->end.z = *fields.end[2];
    }
    created_ = {edited_};
    return;
  }
  Cam::ISubop* after = after_;
  // Numbering starts at 1 and is used only for several moves: a count of 3 with the name "Move"
  // gives "Move 1", "Move 2" and "Move 3", a count of 1 just "Move". A negative count or a missing
  // container makes none.
  for (int k = 1; k <= std::max(fields.count, 0) && container_; ++k) {
    Cam::Subop* move = Cam::SubopFactory::CreateMove(fields.count > 1 ? fields.name + " " + std::to_string(k) : fields.name);
    // Taken over even when empty, so a new move without a feed field has no feed.
    move->feed = fields.feed;
    if (after)
      container_->InsertSubopAfter(after, move);
    else
      container_->AppendSubop(move);
    // Each move follows the one before it. If the anchor stayed put, the moves would end up in
    // reverse order.
    after = move;
    created_.push_back(move);
  }
}

void SubopMoveBuilder::cascade_destroy() {
  // Once off the list, the builder can no longer be picked by a dialog commit, and the one made
  // before it becomes the latest again.
  auto& alive = counts().move_builders;
  alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
  ParamBuilder::cascade_destroy();
}

namespace {
SubopMoveBuilder* subop_new_move_builder(SubopRootContainer* container) {
  auto* builder = static_cast<SubopMoveBuilder*>(
      OM::ObjectFactory::CreateObject(CAM_CLASS_SUBOP_MOVE_BUILDER, OM::kObjectMemory));
  // Being last in the list makes this builder the target of the next dialog commit.
  counts().move_builders.push_back(builder);
  builder->SetParamObject(container ? container->GetOperation() : nullptr);
  return builder;
}
}  // namespace

// Leaves edited_ unset, so that Apply creates moves. A null sub-operation to insert after means
// appending at the end.
SubopMoveBuilder* SubopMoveBuilderFactory::Create(SubopRootContainer* container, Cam::Subop* after,
                                                  OM::Object* processor) {
  SubopMoveBuilder* builder = subop_new_move_builder(container);
  builder->container_ = container;
  builder->after_ = after;
  builder->processor_ = processor;
  return builder;
}

SubopMoveBuilder* SubopMoveBuilderFactory::ForEdit(Cam::Subop* subop, SubopRootContainer* container,
                                                   OM::Object* processor) {
  if (!subop) ERROR_internal(__FILE__, __LINE__, "a move builder edits a sub-operation");
  SubopMoveBuilder* builder = subop_new_move_builder(container);
  builder->container_ = container;
  // This member is what switches Apply from creating to editing.
  builder->edited_ = subop;
  builder->processor_ = processor;
  return builder;
}

void SubopRootContainer::AskName(char* buffer) const { subop_copy_text(name_, buffer); }
void SubopRootContainer::TreeUpdate() {
  if (const int code = fail_tree_update_) {
    // Cleared before the error is raised, so a code set once fails one update and the next goes
    // through.
    fail_tree_update_ = 0;
    ERROR_raise(code, __FILE__, __LINE__, "the tree update failed with error " + std::to_string(code));
  }
  ++tree_updates_;
}

SubopMoveBuilder* ToolPath::MassEditBuilder(Cam::Subop* subop) {
  return SubopMoveBuilderFactory::ForEdit(subop, this, nullptr);
}

// Only the feed is passed on from the builder's sub-operation to the others. If that feed is
// empty, theirs are cleared as well.
void ToolPath::ApplyMassEdit(int count, Cam::ISubop** subops, const SubopMoveBuilder* builder) {
  const Cam::Subop* edited = builder ? builder->Edited() : nullptr;
  if (!edited || !subops) return;
  for (int i = 0; i < count; ++i) {
    // Null entries, and those that give no Subop, are skipped.
    if (Cam::Subop* entry = subops[i] ? subops[i]->AskSubop() : nullptr) entry->feed = edited->feed;
  }
}
int SubopRootContainer::AskSubops(Cam::ISubop*** subops) const { return subop_ask_children(children_, subops); }
int SubopRootContainer::AskSubopCount() const { return static_cast<int>(children_.size()); }
void SubopRootContainer::AppendSubop(Cam::ISubop* subop) { subop_append(children_, subop); }
void SubopRootContainer::InsertSubopAfter(Cam::ISubop* after, Cam::ISubop* subop) {
  subop_insert_after(children_, after, subop);
}
bool SubopRootContainer::RemoveSubop(Cam::ISubop* subop) { return subop_remove_from(children_, subop); }
Cam::ISubop* SubopRootContainer::CopySubop(const Cam::ISubop* subop) const { return subop_copy_of(subop); }
void SubopRootContainer::cascade_destroy() {
  auto& alive = counts().containers;
  // The container leaves the list before its children are destroyed, so OPR_ask_subops cannot
  // return it half torn down.
  alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
  subop_destroy_all(children_);
  CamBuilder::cascade_destroy();
}

SubopRootContainer* SubopRootContainerFactory::Create(PARAM* operation) {
  auto* container = static_cast<SubopRootContainer*>(
      OM::ObjectFactory::CreateObject(CAM_CLASS_SUBOP_ROOT_CONTAINER, OM::kObjectMemory));
  container->operation_ = operation;
  counts().containers.push_back(container);
  return container;
}

}  // namespace ZQS::CamBuilder

namespace {

// Makes a deep copy that shares no children with the source. An object that is not a Subop cannot
// be copied and gives null. The first and last path events are not carried over.
ZQS::Cam::ISubop* subop_copy_of(const ZQS::Cam::ISubop* subop) {
  const auto* source = dynamic_cast<const ZQS::Cam::Subop*>(subop);
  if (!source) return nullptr;
  const auto* group = dynamic_cast<const ZQS::Cam::SubopGroup*>(source);
  const auto* manual = dynamic_cast<const ZQS::Cam::ManualMove*>(source);
  ZQS::Cam::Subop* copy = group    ? ZQS::Cam::SubopFactory::CreateGroup(source->name)
                          : manual ? ZQS::Cam::SubopFactory::CreateManualMove(source->name, manual->end)
                                   : ZQS::Cam::SubopFactory::CreateMove(source->name);
  // Set after creation so that the source's values replace the factory's, such as the "folder"
  // icon of a group or a feed left out in the calls above.
  copy->icon = source->icon;
  copy->feed = source->feed;
  copy->allow_insert = source->allow_insert;
  copy->allow_edit = source->allow_edit;
  copy->allow_delete = source->allow_delete;
  copy->state = source->state;
  copy->edit_dialog_class = source->edit_dialog_class;
  if (group) {
    auto* copied_group = static_cast<ZQS::Cam::SubopGroup*>(copy);
    ZQS::Cam::ISubop** children = nullptr;
    const int count = group->AskSubops(&children);
    for (int i = 0; i < count; ++i) {
      // A child that cannot be copied is left out, so the copied group may be shorter than its
      // source.
      if (ZQS::Cam::ISubop* child = subop_copy_of(children[i])) copied_group->AppendSubop(child);
    }
    // Frees the array made by AskSubops, not the children in it.
    SM_free(children);
  }
  return copy;
}

}  // namespace

int OPR_ask_subops(const PARAM* operation, ZQS::Cam::ISubop*** subops) {
  if (subops) *subops = nullptr;
  const auto& alive = counts().containers;
  // Searched from the latest back, so with several containers for one operation the newest
  // answers, even if it is empty.
  for (auto it = alive.rbegin(); it != alive.rend(); ++it) {
    if ((*it)->GetOperation() == operation) return (*it)->AskSubops(subops);
  }
  return 0;
}

// Copies the kinds into a list of its own, so the caller's array need not outlive the call. The
// list and its items are two allocations, each to be released.
CAM_items_list_s* CAM_create_subop_kinds_list(const CAM_item_id_s* kinds, int count) {
  if (count < 0 || (count > 0 && !kinds)) ERROR_internal(__FILE__, __LINE__, "a kinds list needs its kinds");
  auto* list =
      static_cast<CAM_items_list_s*>(CMEM_private_alloc_persistent(sizeof(CAM_items_list_s), __FILE__, __LINE__));
  if (!list) return nullptr;
  list->items = nullptr;
  list->count = count;
  // A count of zero gives a valid list with null items; a null result means that an allocation
  // failed.
  if (count == 0) return list;
  list->items = static_cast<CAM_item_id_s*>(
      CMEM_private_alloc_persistent(sizeof(CAM_item_id_s) * static_cast<std::size_t>(count), __FILE__, __LINE__));
  if (!list->items) {
    // The list header would leak if only the null were returned.
    SM_free(list);
    return nullptr;
  }
  std::copy(kinds, kinds + count, list->items);
  return list;
}

namespace host::cam {
// A reference to the pending fields: fill them before the dialog commits, as a commit with a live
// builder applies and then resets them.
ZQS::CamBuilder::MoveDialogFields& move_dialog_fields() { return counts().fields; }
int move_dialogs_applied() { return counts().dialogs_applied; }
int own_path_displays() { return counts().own_displays; }
// This and the three counts below rise on construction and fall on destruction, so a value above
// zero after a job points to objects still held.
int live_motion_paths() { return counts().paths; }
int live_motion_outputs() { return counts().outputs; }
int live_nc_positions() { return counts().positions; }
int live_nc_geometries() { return counts().geometries; }
}  // namespace host::cam
