// The CAM core's and the builder library's side of the sub-operation
// editor (the move-by-move editors of one operation's tool path): the core's
// sub-operations, motion paths and their coloured displays, the position
// from which new motion starts, and the builder library's root container of
// an operation's sub-operations. This is not the menu-driven suboperation
// session of the classic operation types (host/cam/suboperations.hpp).
//
// What lives here is what an editor's tree root and processor make and
// delete; the objects record what they were made with, so a test reads it
// back. Motion paths, displays, positions and geometries are plain objects
// (deleted through their interfaces); sub-operations and root containers
// are objects of the object model.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/cam/builder.hpp"
#include "host/cam/items_list.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/cam/toolpath.hpp"
#include "host/om/object_model.hpp"

// Object-model classes of the core's sub-operation and of the root container.
constexpr int CAM_CLASS_SUBOP = 350;
constexpr int CAM_CLASS_SUBOP_ROOT_CONTAINER = 351;
// A sub-operation that groups further sub-operations (a folder).
constexpr int CAM_CLASS_SUBOP_GROUP = 358;
// The builder library's tool path of the tool-path editor.
constexpr int CAM_CLASS_TOOL_PATH_BUILDER = 359;
// The answer kind of a path event marked for deletion in the tool-path editor.
constexpr int CAM_ANSWER_KIND_MARKED = 244;
// The builder of the move dialogs.
constexpr int CAM_CLASS_SUBOP_MOVE_BUILDER = 360;
constexpr int CAM_CLASS_MANUAL_MOVE = 361;
// What the root container's end-point check answers when the moves after
// a sub-operation changed.
constexpr int CAM_END_POINT_MOVED = 2;
// The dialog classes of the move dialogs.
inline constexpr const char* CAM_CREATE_SUBOP_MOVE_DIALOG = "ZQS::CamUI::CreateSubopMove";
inline constexpr const char* CAM_EDIT_SUBOP_MOVE_DIALOG = "ZQS::CamUI::EditSubopMove";
inline constexpr const char* CAM_MASS_EDIT_MOVES_DIALOG = "ZQS::CamUI::MassEditMoves";

struct TL_item_s;
struct PATH_event_s;

namespace ZQS::Cam {

// One sub-operation of a tool path (a move or a group of moves). The
// editors of other libraries hand sub-operations around through this
// interface; whether one is also an object of the object model is asked by
// a run-time cast (ZQS::OM::ObjectOf).
class Subop;
class IMotionPath;
class INCPos;

class ISubop {
 public:
  // Size of the name and icon buffers, with the terminator.
  static constexpr int kTextSize = 134;
  virtual ~ISubop();
  // The tree item that shows the sub-operation (null: none).
  virtual TL_item_s* AskTreeItem() const;
  virtual void SetTreeItem(TL_item_s* item);
  // Name and icon name into kTextSize characters with the terminator.
  virtual void AskName(char* buffer) const;
  virtual void AskIconName(char* buffer) const;
  // Whether it contains further sub-operations (then it is an ISubopContainer).
  virtual bool HasSubops() const;
  virtual bool HasFeed() const;
  // The feed as text into kTextSize characters; empty without a feed.
  virtual void AskFeedText(char* buffer) const;
  virtual bool AllowInsert() const;
  virtual bool AllowEdit() const;
  virtual bool AllowDelete() const;
  // The value of its state icon.
  virtual int AskState() const;
  // The range of path events that the sub-operation made (both null: none).
  virtual void AskEvents(PATH_event_s** first, PATH_event_s** last) const;
  // The core's sub-operation object behind it (null: none).
  virtual Subop* AskSubop();
  // The path event the sub-operation is, when it is one (null: none).
  virtual PATH_event_s* AskPathEvent() const;
  // Destroys the sub-operation (and what it contains).
  virtual void Destroy();

 protected:
  ISubop() = default;
  ISubop(const ISubop&) = default;
  ISubop& operator=(const ISubop&) = default;
};

// A sub-operation that holds others: its list in order.
class ISubopContainer {
 public:
  virtual ~ISubopContainer();
  // The sub-operations in order: the count, and an array (system allocator,
  // SM_free) in *subops; null array for none.
  virtual int AskSubops(ISubop*** subops) const = 0;
  virtual int AskSubopCount() const = 0;
  virtual void AppendSubop(ISubop* subop) = 0;
  // Inserts after `after` (null or not held: at the start).
  virtual void InsertSubopAfter(ISubop* after, ISubop* subop) = 0;
  // Takes it out of the list (not destroyed); false when not held.
  virtual bool RemoveSubop(ISubop* subop) = 0;
  // A new sub-operation like the one given (its contents copied too).
  virtual ISubop* CopySubop(const ISubop* subop) const = 0;

 protected:
  ISubopContainer() = default;
  ISubopContainer(const ISubopContainer&) = default;
  ISubopContainer& operator=(const ISubopContainer&) = default;
};

// The core's sub-operation object (made with the object factory, class
// CAM_CLASS_SUBOP, or SubopFactory::Create). What a test or the demo sets
// with the public fields is what the sub-operation answers.
class Subop : public OM::TaggedObject, public ISubop {
 public:
  std::string name;
  std::string icon = "move";
  std::optional<double> feed;  // none: no feed
  bool allow_insert = true;
  bool allow_edit = true;
  bool allow_delete = true;
  int state = 0;
  PATH_event_s* first_event = nullptr;
  PATH_event_s* last_event = nullptr;
  PATH_event_s* path_event = nullptr;  // the event it is, for a move of the tool-path editor
  // The in-path post commands at its start and end: event-set tags and
  // whether each is on.
  unsigned start_set = 0;
  unsigned end_set = 0;
  int start_on = 0;
  int end_on = 0;
  // The dialog class that edits it.
  std::string edit_dialog_class = "ZQS::CamUI::EditSubopMove";

  TL_item_s* AskTreeItem() const override { return tree_item_; }
  void SetTreeItem(TL_item_s* item) override { tree_item_ = item; }
  void AskName(char* buffer) const override;
  void AskIconName(char* buffer) const override;
  bool HasFeed() const override { return feed.has_value(); }
  // "<feed> mmpm" with the digits the value needs (at most 4 decimals).
  void AskFeedText(char* buffer) const override;
  bool AllowInsert() const override { return allow_insert; }
  bool AllowEdit() const override { return allow_edit; }
  bool AllowDelete() const override { return allow_delete; }
  int AskState() const override { return state; }
  void AskEvents(PATH_event_s** first, PATH_event_s** last) const override;
  Subop* AskSubop() override { return this; }
  PATH_event_s* AskPathEvent() const override { return path_event; }
  void Destroy() override;

 private:
  TL_item_s* tree_item_ = nullptr;
};

// A group of sub-operations (class CAM_CLASS_SUBOP_GROUP); it owns what it
// holds and destroys it with itself.
class SubopGroup : public Subop, public ISubopContainer {
 public:
  bool HasSubops() const override { return true; }
  int AskSubops(ISubop*** subops) const override;
  int AskSubopCount() const override;
  void AppendSubop(ISubop* subop) override;
  void InsertSubopAfter(ISubop* after, ISubop* subop) override;
  bool RemoveSubop(ISubop* subop) override;
  ISubop* CopySubop(const ISubop* subop) const override;
  void cascade_destroy() override;

 private:
  std::vector<ISubop*> children_;
};

// A move the user made by hand: a straight motion to its end point.
class ManualMove : public Subop {
 public:
  double end[3] = {0, 0, 0};
  // Appends its motion (kind PATH_MOTION_CUT, the start position's axis)
  // to the path.
  void AppendToPath(IMotionPath* path, const INCPos* from) const;
};

struct SubopFactory {
  // A new move or group with the name (and feed, none when negative).
  static Subop* CreateMove(const std::string& name, double feed = -1.0);
  static ManualMove* CreateManualMove(const std::string& name, const double end[3], double feed = -1.0);
  static SubopGroup* CreateGroup(const std::string& name);
};

// A list of sub-operations handed between a tree and the builders.
class SubopList {
 public:
  void PushBack(ISubop* subop) { items_.push_back(subop); }
  int Size() const { return static_cast<int>(items_.size()); }
  // Tells the list how many sub-operations to expect: room is made for
  // them beside those it holds; its entries stay as they are.
  void SetSubopCount(int count);
  ISubop* operator[](int index) const { return items_.at(static_cast<std::size_t>(index)); }
  void Clear() { items_.clear(); }

 private:
  std::vector<ISubop*> items_;
};

class IMotionOutput;

// One motion of a motion path: its kind, end point and tool axis.
struct Motion {
  int kind = 0;
  double point[3] = {0, 0, 0};
  double axis[3] = {0, 0, 1};
};

// A motion path of the core.
class IMotionPath {
 public:
  virtual ~IMotionPath();
  // A buffered path keeps its motions in memory.
  virtual bool IsBuffered() const = 0;
  // A new empty path like this one; the caller deletes it.
  virtual IMotionPath* MakePath() const = 0;
  virtual void Clear() = 0;
  // The end point and tool axis of the last motion; false without motion.
  virtual bool AskEndPoint(double point[3]) const = 0;
  virtual bool AskEndAxis(double axis[3]) const = 0;
  virtual void AddMotion(int kind, const double point[3], const double axis[3], int reserved, int reserved2) = 0;
  // Appends the motions of a tool path: all, or those from `first` through
  // `last` (null `last`: to the end).
  virtual void CopyPath(const CAM_tool_path* path) = 0;
  virtual void CopyRange(const CAM_tool_path* path, const PATH_event_s* first, const PATH_event_s* last) = 0;
  // Draws the motions through a display (in its colour), or by the path's
  // own display.
  virtual void Output(IMotionOutput* display) const = 0;
  virtual void Display() const = 0;
  virtual const std::vector<Motion>& Motions() const = 0;

 protected:
  IMotionPath() = default;
};

class MotionPathFactory {
 public:
  // A new, empty buffered path; `like` (null for none) is a path whose
  // settings it takes. The caller deletes it.
  static IMotionPath* MakeBufferedPath(const IMotionPath* like);
};

// A display through which motions are output, in one colour.
class IMotionOutput {
 public:
  virtual ~IMotionOutput();
  // What the display was made with.
  virtual int Colour() const = 0;
  virtual int LineWidth() const = 0;
  virtual int Style() const = 0;
  // Takes back what it shows; then shows motions one by one.
  virtual void Reset() = 0;
  virtual void Show(const Motion& motion) = 0;
  // What it shows now.
  virtual const std::vector<Motion>& Shown() const = 0;

 protected:
  IMotionOutput() = default;
};

class MotionOutputFactory {
 public:
  // A display of motion events in a colour index; the caller deletes it.
  static IMotionOutput* MakeMotionEventDisplay(int colour, int line_width, int style);
};

// What a position is made from: the point, the tool axis, an optional
// second vector and cut region, a value, the material side and a flag.
struct NCPosData {
  NCPosData(const double point[3], const double axis[3], const double* second_vector, const void* cut_region, int value,
            int material_side, bool flag);
  double point[3];
  double axis[3];
  bool has_second_vector;
  double second_vector[3];
  const void* cut_region;
  int value;
  int material_side;
  bool flag;
};

// The machining data a position's geometry is made from, filled from an
// operation (null for none).
class NCGeomData {
 public:
  void InitOprCommon(PARAM* operation, const void* reserved, bool flag);
  void InitNCGeom(PARAM* operation);
  PARAM* Operation() const { return operation_; }
  bool CommonInitialised() const { return common_; }
  bool GeomInitialised() const { return geom_; }

 private:
  PARAM* operation_ = nullptr;
  bool common_ = false;
  bool geom_ = false;
};

class NCGeom {
 public:
  NCGeom(const NCGeomData& data, int value);
  ~NCGeom();
  NCGeom(const NCGeom&) = delete;
  NCGeom& operator=(const NCGeom&) = delete;
  const NCGeomData& Data() const { return data_; }
  int Value() const { return value_; }

 private:
  NCGeomData data_;
  int value_;
};

// A position of the tool with its machining geometry.
class INCPos {
 public:
  virtual ~INCPos();
  virtual const NCPosData* AskData() const = 0;   // null until initialised
  virtual const NCGeom* AskGeometry() const = 0;  // null until given one

 protected:
  INCPos() = default;
};

class NCPos : public INCPos {
 public:
  NCPos();
  ~NCPos() override;
  NCPos(const NCPos&) = delete;
  NCPos& operator=(const NCPos&) = delete;
  // The processor's initialisation from the data.
  void InitProcessor(const NCPosData& data);
  // Takes the geometry; it goes with the position.
  void SetGeometry(NCGeom* geometry);
  const NCPosData* AskData() const override;
  const NCGeom* AskGeometry() const override;

 private:
  std::optional<NCPosData> data_;
  NCGeom* geometry_ = nullptr;
};

}  // namespace ZQS::Cam

namespace ZQS {
class PATH_entity;
}  // namespace ZQS

namespace ZQS::CamBuilder {

// The builder library's side of a sub-operation tree's owner.
class ISubopRootContainer {
 public:
  virtual ~ISubopRootContainer();
  // The path the owner shows now (null: none).
  virtual PATH_entity* AskCurrentPath() const { return current_path_; }
  void SetCurrentPath(PATH_entity* path) { current_path_ = path; }

 protected:
  ISubopRootContainer() = default;
  ISubopRootContainer(const ISubopRootContainer&) = default;
  ISubopRootContainer& operator=(const ISubopRootContainer&) = default;

 private:
  PATH_entity* current_path_ = nullptr;
};

// The root container of one operation's sub-operations (an object of the
// object model, deleted with OM_delete_object, which destroys the
// sub-operations it holds).
class SubopRootContainer : public CamBuilder, public ISubopRootContainer, public Cam::ISubopContainer {
 public:
  PARAM* GetOperation() const { return operation_; }
  // The name into Cam::ISubop::kTextSize characters with the terminator.
  void AskName(char* buffer) const;
  void SetName(std::string name) { name_ = std::move(name); }
  // Tells the container that the tree changed (counted). Raises the code
  // FailNextTreeUpdate gave, once.
  virtual void TreeUpdate();
  void FailNextTreeUpdate(int code) { fail_tree_update_ = code; }
  int TreeUpdates() const { return tree_updates_; }
  // The sub-operations waiting to be pasted (null: none) and whether
  // pasting takes copies of them.
  Cam::SubopList* AskPasteList() { return &paste_list_; }
  bool PasteNeedsCopies() const { return paste_copies_; }
  void SetPasteNeedsCopies(bool copies) { paste_copies_ = copies; }
  // The kinds of sub-operations that may be inserted.
  const std::vector<int>& InsertableKinds() const { return insertable_kinds_; }
  // An edit of `count` sub-operations begins, and ends (counted).
  void BeforeEdit(int count, Cam::ISubop* subop);
  void AfterEdit();
  int EditsBegun() const { return edits_begun_; }
  int EditsEnded() const { return edits_ended_; }
  // CAM_END_POINT_MOVED when the end point of the sub-operation's last
  // event is no longer `old_end`, else 0.
  int CheckEndPoint(Cam::ISubop* subop, const double old_end[3]) const;
  void SetInsertableKinds(std::vector<int> kinds) { insertable_kinds_ = std::move(kinds); }

  int AskSubops(Cam::ISubop*** subops) const override;
  int AskSubopCount() const override;
  void AppendSubop(Cam::ISubop* subop) override;
  void InsertSubopAfter(Cam::ISubop* after, Cam::ISubop* subop) override;
  bool RemoveSubop(Cam::ISubop* subop) override;
  Cam::ISubop* CopySubop(const Cam::ISubop* subop) const override;
  void cascade_destroy() override;

 private:
  friend struct SubopRootContainerFactory;
  PARAM* operation_ = nullptr;
  std::string name_;
  int tree_updates_ = 0;
  int fail_tree_update_ = 0;
  int edits_begun_ = 0;
  int edits_ended_ = 0;
  Cam::SubopList paste_list_;
  bool paste_copies_ = false;
  std::vector<int> insertable_kinds_;
  std::vector<Cam::ISubop*> children_;
};

class SubopMoveBuilder;

// The tool path of the tool-path editor: a root container that also knows
// the editor's current position, whether folders start collapsed, and the
// answer kinds the editor gave the path's events.
class ToolPath : public SubopRootContainer {
 public:
  // The current position's sub-operation and its tree item; false (both
  // null) when there is none.
  bool AskCurrentPosition(Cam::ISubop** subop, TL_item_s** item) const;
  void SetCurrentPosition(Cam::ISubop* subop, TL_item_s* item);
  void ClearCurrentPosition();
  bool FoldersCollapsed() const { return folders_collapsed_; }
  void SetFoldersCollapsed(bool collapsed) { folders_collapsed_ = collapsed; }
  // Whether the current path holds the event.
  bool ContainsEvent(const PATH_event_s* event) const;
  // The answer kind of an event (0 for none given).
  int AskAnswerKind(const PATH_event_s* event) const;
  void SetAnswerKind(const PATH_event_s* event, int kind);
  // The builder of the mass-edit dialog for a move (deleted by the caller),
  // and the edit applied to every entry: the feed the dialog gave.
  SubopMoveBuilder* MassEditBuilder(Cam::Subop* subop);
  void ApplyMassEdit(int count, Cam::ISubop** subops, const SubopMoveBuilder* builder);

 private:
  friend struct SubopRootContainerFactory;
  bool has_position_ = false;
  Cam::ISubop* position_subop_ = nullptr;
  TL_item_s* position_item_ = nullptr;
  bool folders_collapsed_ = false;
  std::vector<std::pair<const PATH_event_s*, int>> answer_kinds_;
};

// The builder of the move dialogs: it creates moves after a sub-operation
// (or at the end) or edits one, with what the dialog's fields hold when the
// user answers OK (MoveDialogFields). Deleted with OM_delete_object.
struct MoveDialogFields {
  std::string name = "Move";
  int count = 1;                  // moves a create makes
  std::optional<double> feed;     // none: no feed (an edit keeps the move's)
  std::optional<double> end[3];   // an edit moves the end point of the move's last event
};

class SubopMoveBuilder : public ParamBuilder {
 public:
  SubopRootContainer* Container() const { return container_; }
  Cam::Subop* After() const { return after_; }
  Cam::Subop* Edited() const { return edited_; }
  OM::Object* Processor() const { return processor_; }
  bool ForEdit() const { return edited_ != nullptr; }
  // What the dialog made, in order (an edit: the edited sub-operation).
  const std::vector<Cam::ISubop*>& Created() const { return created_; }
  // Applies the dialog's fields (the user answered OK).
  void Apply(const MoveDialogFields& fields);
  void cascade_destroy() override;

 private:
  friend struct SubopMoveBuilderFactory;
  SubopRootContainer* container_ = nullptr;
  Cam::Subop* after_ = nullptr;
  Cam::Subop* edited_ = nullptr;
  OM::Object* processor_ = nullptr;
  std::vector<Cam::ISubop*> created_;
};

struct SubopMoveBuilderFactory {
  static SubopMoveBuilder* Create(SubopRootContainer* container, Cam::Subop* after, OM::Object* processor);
  static SubopMoveBuilder* ForEdit(Cam::Subop* subop, SubopRootContainer* container, OM::Object* processor);
};

struct SubopRootContainerFactory {
  // A root container of the operation's sub-operations (null for none).
  static SubopRootContainer* Create(PARAM* operation);
  // The tool path of the tool-path editor over the operation's sub-operations.
  static ToolPath* CreateToolPath(PARAM* operation);
};

}  // namespace ZQS::CamBuilder

// The operation's sub-operations: those of the root container made for it
// last that is still alive; the count, and an array (SM_free) in *subops.
int OPR_ask_subops(const PARAM* operation, ZQS::Cam::ISubop*** subops);

// The kinds of sub-operations an editor offers for creation, as the list a
// tree root takes over: the array and the list are single blocks of
// persistent memory (the root frees both with SM_free); a count of 0 gives
// a list without array.
CAM_items_list_s* CAM_create_subop_kinds_list(const CAM_item_id_s* kinds, int count);

namespace host::cam {
// The fields the next move dialog shows (what the user types into it); the
// dialog takes them when it is answered OK and they start over.
ZQS::CamBuilder::MoveDialogFields& move_dialog_fields();
// Move dialogs answered OK in this context.
int move_dialogs_applied();
// Paths drawn by their own display in this context.
int own_path_displays();
// Motion paths, motion displays, positions and position geometries alive in
// this context (for the record).
int live_motion_paths();
int live_motion_outputs();
int live_nc_positions();
int live_nc_geometries();
}  // namespace host::cam
