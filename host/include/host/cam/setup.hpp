// The CAM core's setup: the objects of one manufacturing setup arranged in
// five views. Each view has a root; views 0 to 3 also have a group of unused
// objects ("NONE") as the root's first member. Groups belong to one view by
// their class (program groups to the program order view, method groups to the
// machining method view, geometry groups to the geometry view, machines,
// turrets, pockets and tools to the machine tool view) and hold ordered
// members there. An operation has a parent in each of the four views: a
// program group, a method, a geometry group and a tool (or that view's group
// of unused objects). The clipboard view holds objects that were cut or
// copied.
//
// The setup owns its objects, also after they were removed, so that undo can
// bring them back. Every change of the structure, of a group's expanded flag
// and of the clipboard is recorded in the host's undo log (host/cam/undo.hpp).
// A change the setup refuses raises host::Error (CAM_kSetupError) with a
// message and changes nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/cam/object_ids.hpp"

struct RING_header_s;

namespace ZQS::Cam {
class KinematicModel;
}
namespace host::cam {
class NameIndex;
}

// The views of a setup.
enum CAM_view_t : int {
  CAM_VIEW_PROGRAM = 0,
  CAM_VIEW_METHOD = 1,
  CAM_VIEW_GEOMETRY = 2,
  CAM_VIEW_MACHINE = 3,
  CAM_VIEW_CLIPBOARD = 4,
};
inline constexpr int CAM_VIEW_COUNT = 5;
inline constexpr int CAM_GROUP_VIEW_COUNT = 4;  // the views in which operations have parents

inline constexpr int CAM_kLast = -1;             // position after the last member
inline constexpr int CAM_kSetupError = 1100020;  // a change of the setup that is refused

// Where objects go relative to a reference object when they are moved or
// pasted: before it or after it among its parent's members, or inside it
// (last among its own members).
enum CAM_placement_t : int {
  CAM_PLACE_BEFORE = 0,
  CAM_PLACE_INSIDE = 1,
  CAM_PLACE_AFTER = 2,
};

// What the clipboard holds, as the paste commands ask it.
enum CAM_clipboard_status_t : int {
  CAM_CLIPBOARD_EMPTY = 0,
  CAM_CLIPBOARD_HOLDS_OBJECTS = 1,    // the clipboard root's members are to be pasted
  CAM_CLIPBOARD_PART_NOT_LOADED = 2,  // the part holding the objects is not (fully) loaded
  CAM_CLIPBOARD_COPY_BUFFER = 3,      // objects copied in another part wait in the copy buffer
  CAM_CLIPBOARD_REFUSED = 4,          // pasting is refused
};

struct SETUP {
 public:
  SETUP();
  ~SETUP();
  SETUP(const SETUP&) = delete;
  SETUP& operator=(const SETUP&) = delete;

  // Roots: "NC_PROGRAM", "METHOD", "GEOMETRY", "GENERIC_MACHINE" and the
  // clipboard; null for a view outside 0-4.
  PARAM* root(int view) const;
  PARAM* program_root() const { return roots_[CAM_VIEW_PROGRAM]; }
  PARAM* method_root() const { return roots_[CAM_VIEW_METHOD]; }
  PARAM* geometry_root() const { return roots_[CAM_VIEW_GEOMETRY]; }
  PARAM* machine_root() const { return roots_[CAM_VIEW_MACHINE]; }
  PARAM* clipboard_root() const { return roots_[CAM_VIEW_CLIPBOARD]; }
  // The group of unused objects of a view 0-3 (null otherwise).
  PARAM* null_group(int view) const;
  bool is_null_group(const PARAM* object) const;

  // New objects. A group goes into the view of its class under `parent` (the
  // view's root when null); an operation under the four given parents (a null
  // parent: that view's group of unused objects), last among their members.
  // An NC optimisation program has a program group only.
  PARAM* create_group(std::int16_t class_id, std::string name, PARAM* parent = nullptr, int position = CAM_kLast);
  PARAM* create_operation(std::int16_t class_id, std::string name, PARAM* program, PARAM* method, PARAM* geometry,
                          PARAM* tool);
  // Takes an object made elsewhere (of a derived class) into the setup
  // without placing it; insert() places it.
  PARAM* adopt(std::unique_ptr<PARAM> object);

  // The view whose members a group holds, by its class: 0 program groups (and
  // NC optimisation programs), 1 methods, 2 geometry groups, 3 machines,
  // heads, turrets, pockets and tools, 4 the clipboard; -1 for operations.
  static int home_view(const PARAM* object);
  // Whether the object is in this setup and not removed.
  bool holds(const PARAM* object) const;
  // The object's parent in a view; null when it has none there.
  PARAM* parent(const PARAM* object, int view) const;
  // A group's members, in order (empty for other objects).
  const std::vector<PARAM*>& members(const PARAM* object) const;
  // The object's index among its parent's members in a view; -1 without parent.
  int position(const PARAM* object, int view) const;
  // Whether `object` lies (strictly) below `ancestor` in a view.
  bool is_below(const PARAM* object, const PARAM* ancestor, int view) const;
  // Whether the group may hold the object (the core's acceptance rule); an
  // object of another setup (in the copy buffer) is judged by its kind.
  bool accepts(const PARAM* group, const PARAM* object) const;
  // Whether the group of this setup may hold an object of that kind, the
  // object held by no setup at all (a template object) or by any.
  bool accepts_kind(const PARAM* group, const PARAM* object) const;
  // The objects held, in the order they were made.
  std::vector<PARAM*> objects() const;
  std::size_t object_count() const;
  // The first object held with that name; null when none.
  PARAM* find(std::string_view name) const;
  // The setup's tools (tool and tool-assembly classes), in the order they were made.
  std::vector<PARAM*> tools() const;

  // Changes, recorded in the undo log. A position counts among the members
  // the object ends up between; CAM_kLast (or any position past the end)
  // places it last.
  void insert(PARAM* object, int view, PARAM* parent, int position = CAM_kLast);
  void move(PARAM* object, int view, PARAM* parent, int position = CAM_kLast);
  // Takes the object out of every view; a group goes with everything below
  // it, and the operations below it leave the other views as well.
  void remove(PARAM* object);
  // Removes each of the objects as remove() does, the groups they leave
  // compacted once for all of them (a selection of thousands in one group
  // costs what the group holds, not that many times it). An object below
  // another of them goes with that one. Refuses, changing nothing, when one
  // is not held or is a system object.
  void remove(const std::vector<PARAM*>& objects);
  // Takes the object out of one view only (what lies below it stays below
  // it); insert() places it again.
  void take_out(PARAM* object, int view);

  // System objects (roots and groups of unused objects, and any the host
  // marks) cannot be cut, copied, deleted or renamed by the user.
  bool is_system(const PARAM* object) const;
  void set_system(PARAM* object, bool system);
  // A group's own expanded flag (recorded in the undo log).
  bool expanded(const PARAM* object) const;
  void set_expanded(PARAM* object, bool expanded);

  // The clipboard. Cut moves objects of a view 0-3 into it (they leave that
  // view), copy puts references to them there (they stay); both empty it
  // (and the copy buffer of another part) first and remember the view the
  // objects came from.
  void cut(int view, const std::vector<PARAM*>& objects);
  void copy(int view, const std::vector<PARAM*>& objects);
  void clear_clipboard();
  void clipboard_remove(PARAM* object);
  // 1 while cut objects wait to be pasted, else 0.
  int clipboard_mode() const { return clipboard_mode_; }
  int clipboard_source_view() const { return clipboard_source_view_; }
  void set_clipboard_source_view(int view);
  int clipboard_status() const;
  // Whether the clipboard root can be pasted (it holds objects).
  bool clipboard_can_paste() const;
  // Whether every object to be pasted (the copy buffer's, else the
  // clipboard's) can be placed among the groups of a view 0-3.
  bool clipboard_can_paste_in_view(int view) const;
  // Host side: objects copied in another part, and a status that the part
  // holding them forces (CAM_CLIPBOARD_PART_NOT_LOADED, CAM_CLIPBOARD_REFUSED; 0 for none).
  void set_copy_buffer(std::vector<PARAM*> objects) { copy_buffer_ = std::move(objects); }
  const std::vector<PARAM*>& copy_buffer() const { return copy_buffer_; }
  void force_clipboard_status(int status) { forced_clipboard_status_ = status; }

  // Entities (tags) of the 2D turning in-process workpiece that the setup
  // shows in the part; forgetting them leaves the entities to the caller.
  const std::vector<std::uint32_t>& turn_2d_ipw_entities() const { return turn_2d_ipw_; }
  void add_turn_2d_ipw_entity(std::uint32_t entity) { turn_2d_ipw_.push_back(entity); }
  void forget_turn_2d_ipw_entities() { turn_2d_ipw_.clear(); }

  // Moving and pasting at a reference object in a view 0-3 (placement:
  // CAM_placement_t), the objects in the order given. place() moves the
  // objects there: an object of the view changes its place, a cut object
  // waiting in the clipboard leaves it (an operation cut from another view
  // goes to that view's group of unused objects). paste() places duplicates
  // with new names (copy_name): a group is duplicated with everything below
  // it in its own view, and a duplicated operation keeps the original's
  // parents in the other views (the group of unused objects when the
  // original is not of this setup); it answers the duplicates in order.
  // Both check every object first: a refusal changes nothing.
  void place(int view, const std::vector<PARAM*>& objects, PARAM* reference, int placement);
  std::vector<PARAM*> paste(int view, const std::vector<PARAM*>& objects, PARAM* reference, int placement);
  // The name a duplicate of `name` gets: name_COPY, else name_COPY_1,
  // name_COPY_2 ... , the first that no object of the setup has (letter
  // case ignored), within the core's name length (the name is shortened).
  std::string copy_name(std::string_view name) const;

  // Approval. Approving makes each operation (or NC optimisation program)
  // that has a path and is complete (0) or needs posting (1) approved (4);
  // unapproving gives an approved one back the status it had before (0 when
  // it was not approved here). A group stands for the operations below it in
  // its own view; other objects and statuses are left as they are. Recorded
  // in the undo log.
  void approve(const std::vector<PARAM*>& objects);
  void unapprove(const std::vector<PARAM*>& objects);

  // The core's cut-method order rule (host side; none by default): whether
  // an operation moved or pasted in the program order view should not come
  // right after the operation before it. The setup's move and paste
  // operations ask the user about each such pair (host/cam/setup_journal.hpp).
  using OrderRule = std::function<bool(const PARAM* moved, const PARAM* previous)>;
  void set_order_rule(OrderRule rule) { order_rule_ = std::move(rule); }
  const OrderRule& order_rule() const { return order_rule_; }

  // The setup's tag (0 when it was made without a host context).
  std::uint32_t tag() const { return tag_; }

  // The machine: its tool-change time in seconds, and the initial kinematics
  // model of the machine (null when the setup has none).
  double tool_change_time() const { return tool_change_time_; }
  void set_tool_change_time(double seconds) { tool_change_time_ = seconds; }
  ZQS::Cam::KinematicModel* kinematics() const { return kinematics_.get(); }
  ZQS::Cam::KinematicModel& create_kinematics();

 private:
  struct Entry;
  class Records;
  // Reads the parents of thousands of objects in one pass over their nodes.
  friend void SETUP_is_processed_already(PARAM* const objects[], int count, bool covered[]);
  friend void SETUP_ask_ahead(PARAM* const objects[], std::size_t count, std::size_t at, unsigned reads);
  friend void SETUP_ask_object_ahead(const PARAM* object, unsigned reads);
  friend void SETUP_note_renamed(const PARAM* object, std::string_view old_name);
  // The names of the objects held are asked through host::cam::NameIndex::of,
  // which makes the index the first time (host/src/cam/name_index.hpp).
  friend class host::cam::NameIndex;
  static void ask_ahead(PARAM* const objects[], std::size_t count, std::size_t at, unsigned reads);
  static void ask_object_ahead(const PARAM* object, unsigned reads);
  static CAM_setup_node_s* node_of(const PARAM* object);
  CAM_setup_node_s& held(const PARAM* object, const char* what) const;
  void check_view(int view) const;
  void check_place(const PARAM* object, int view, const PARAM* parent) const;
  PARAM* make(std::int16_t class_id, std::string name);
  template <class Place>
  PARAM* place_new(std::int16_t class_id, std::string name, Place place);
  // Structure changes that record nothing (the undo actions run them too).
  void attach(PARAM* object, int view, PARAM* parent, int position);
  int detach(PARAM* object, int view);
  // The object's index among its parent's members in the view (it has a
  // parent there); members whose index went stale are renumbered on the way.
  static int place_of(const PARAM* object, int view);
  // The logged forms.
  void logged_attach(PARAM* object, int view, PARAM* parent, int position);
  void logged_detach(PARAM* object, int view);
  void set_clipboard_state(int mode, int source_view);
  void take_over_clipboard();
  void follow_tool(PARAM* object);
  // Whether a group may hold an object by their kinds (acceptance without
  // the check that both are held).
  bool may_hold(const PARAM* group, const PARAM* object) const;
  // The group that a placement at the reference puts objects in (checked).
  PARAM* placement_target(int view, PARAM* reference, int placement) const;
  void check_object_to_place(const PARAM* object, int view, const PARAM* group) const;
  PARAM* duplicate(const PARAM* original, int view, PARAM* group, int position);
  static void copy_properties(PARAM& to, const PARAM& from);
  static void log_made(PARAM* object);
  // Whether the object counts as removed (its name leaves the setup's names or comes back).
  void set_removed(PARAM* object, bool removed);
  void set_approval(PARAM* object, bool approve);
  void set_approval_below(const std::vector<PARAM*>& objects, bool approved);

  // Every object of the setup with its place in it, in creation order.
  std::unique_ptr<Records> entries_;
  std::unique_ptr<host::cam::NameIndex> names_;  // of the objects held
  std::array<PARAM*, CAM_VIEW_COUNT> roots_{};
  std::array<PARAM*, CAM_GROUP_VIEW_COUNT> null_groups_{};
  int clipboard_mode_ = 0;
  int clipboard_source_view_ = CAM_VIEW_PROGRAM;
  int forced_clipboard_status_ = 0;
  std::vector<PARAM*> copy_buffer_;
  std::vector<std::uint32_t> turn_2d_ipw_;
  double tool_change_time_ = 0.0;
  std::unique_ptr<ZQS::Cam::KinematicModel> kinematics_;
  std::map<const PARAM*, int> approved_from_;  // status before approval
  OrderRule order_rule_;
  std::uint32_t tag_ = 0;
};

// The setup of a tag (SETUP::tag); null for none. A setup's tag; 0 for null.
SETUP* SETUP_ask_setup_of_tag(std::uint32_t tag);
std::uint32_t SETUP_ask_tag(const SETUP* setup);

// CAM core spellings over the current setup and the object's own setup.
// The root of a view of the current setup; null without setup or for a view outside 0-4.
PARAM* CAM_ask_tree_root(int view);
PARAM* SETUP_ask_root(const SETUP* setup, int view);
// The setup that holds the object; null for none.
SETUP* CAM_ask_setup_of_object(const PARAM* object);
PARAM* CAM_ask_parent_in_view(const PARAM* object, int view);
// The object's members in order; empty for null and for objects without members.
const std::vector<PARAM*>& CAM_ask_members(const PARAM* object);
// The operations (and NC optimisation programs) of the objects: a group
// gives those below it in member order; each once, in the order met.
std::vector<PARAM*> CAM_ask_operations_of(const std::vector<PARAM*>& objects);
int CAM_ask_member_position(const PARAM* object, int view);
bool CAM_is_null_group(const PARAM* object);
// The setup's null tool group: the group of unused objects of the machine
// tool view, which stands for "no tool"; null for a null setup.
PARAM* SETUP_ask_mct_null(const SETUP* setup);
// The setup's task root (the program view's root) and its null group (the
// program view's group of unused objects, the root's first member); null
// for a null setup.
PARAM* SETUP_ask_task_root(const SETUP* setup);
PARAM* SETUP_ask_task_null(const SETUP* setup);
bool CAM_is_system_object(const PARAM* object);
bool NCGRP_ask_expanded(const PARAM* group);
void NCGRP_set_expanded(PARAM* group, bool expanded);

// The setup's collection of operations for an object: the operations and NC
// optimisation programs that are not suppressed among what the object is or
// holds (the object itself, or everything below it in its own view), depth
// first in member order. The collector is told of each group before its
// members (answering false passes over them) and after them, and is given
// each object collected.
class CAM_operation_collector {
 public:
  virtual ~CAM_operation_collector() = default;
  virtual bool enter(PARAM* /*group*/) { return true; }
  virtual void leave(PARAM* /*group*/) {}
  virtual void take(PARAM* object) = 0;
};
void SETUP_collect_operations(PARAM* object, CAM_operation_collector& collector);
// The same collection as a list.
std::vector<PARAM*> SETUP_collect_operations(PARAM* object);
// The setup's collect operation of the navigator's tool-path commands
// (mode 0; other modes collect nothing): the same walk, suppressed
// operations and NC optimisation programs included, appended to the ring.
// SETUP_remove_suppressed (mode 0) then takes the suppressed ones out of a
// ring where a command wants them gone; other modes change nothing.
void SETUP_collect(PARAM* object, RING_header_s* ring, int mode);
void SETUP_remove_suppressed(RING_header_s* ring, int mode);
// The clipboard of the current setup: its status (CAM_clipboard_status_t;
// CAM_CLIPBOARD_EMPTY without setup), and a copy of the copy buffer in
// persistent memory that the caller frees (SM_free); null and 0 when empty.
int CAM_clipboard_ask_status();
void CAM_clipboard_ask_copy_buffer(PARAM*** objects, int* count);

// Group kinds of the CAM core (the numbering its group services use) and
// the view each kind's groups belong to.
enum CAM_group_kind_t : int {
  CAM_GROUP_KIND_METHOD = 0,    // machining method view
  CAM_GROUP_KIND_PROGRAM = 1,   // program order view
  CAM_GROUP_KIND_GEOMETRY = 2,  // geometry view
  CAM_GROUP_KIND_MACHINE = 3,   // machine tool view
};
// The view of a group kind; -1 for a kind outside 0-3.
int CAM_ask_view_of_group_kind(int group_kind);
// The object's parent group of a kind (its parent in that kind's view); null
// when it has none there, or for a kind outside 0-3.
PARAM* PARAM_ask_parent_group(const PARAM* object, int group_kind);

// Whether an object of a list is covered by the list already: another
// object of the list holds it (it lies below that object in one of the
// views 0 to 3), so that processing that object processes it too.
bool SETUP_is_processed_already(const PARAM* object, PARAM* const objects[], int count);
// The same answer for every object of the list at once (covered[i] for
// objects[i]), in time linear in the list and the depth of the groups.
void SETUP_is_processed_already(PARAM* const objects[], int count, bool covered[]);

// For a walk that reads objects in order (a group's members, a list of
// selected objects), at objects[at]: asks the memory ahead for what the walk
// will read of the objects to come, so that each object does not wait first
// for its own lines and then for its node's. The first two lines of an
// object some places on (its class and its node's address lie in the first) with
// the node where the setup builds it, before the object; for an object made
// elsewhere, the node of a nearer one, whose address was asked for earlier.
// Every object of the list must be alive; nothing is read that the walk
// depends on. `reads` names what the walk reads of each object, so that no
// other line is asked for.
enum SETUP_reads_t : unsigned {
  SETUP_READS_FIRST_LINE = 1,   // tag, node's address, setup, class, name
  SETUP_READS_SECOND_LINE = 2,  // parent, own attribute values and tags, generation state (status, flags)
  SETUP_READS_NODE = 4,
  SETUP_READS_ALL = SETUP_READS_FIRST_LINE | SETUP_READS_SECOND_LINE | SETUP_READS_NODE,
};
void SETUP_ask_ahead(PARAM* const objects[], std::size_t count, std::size_t at, unsigned reads = SETUP_READS_ALL);
// The same for a walk that holds its objects in no array (a ring's nodes),
// called for the object some places on: its lines that `reads` names, and
// its node where the setup builds it (a node kept elsewhere is not asked
// for: that would read the object). A null object asks for nothing.
void SETUP_ask_object_ahead(const PARAM* object, unsigned reads);

// Moving an object between groups in two steps. The source group releases
// the object: it takes it out of its members (the group's own view), so that
// the object has no parent there until it moves into a group. Releasing
// answers false, and changes nothing, when the object is not a member of the
// group or is a system object. Moving into a group places the object
// among the group's members: placement 0 first, 2 last, 1 where it was
// released (last when it was not). When the group cannot hold the object
// (the group's acceptance, its view, or the object would lie below itself),
// or a released object is moved into a group of another view than the one
// it was released from, the move answers false and a released object goes
// back where it was.
// With `notify` the object is logged as changed for the next part update.
// Both are recorded in the undo log.
bool NCGRP_release(PARAM* group, PARAM* object);
bool PARAM_move_into(PARAM* object, PARAM* group, int placement, bool notify);
// Host side: the group the object was released from and not moved into
// since; null for none.
PARAM* CAM_ask_released_from(const PARAM* object);
// Processes the members of a group before the group moves: everything below
// it in its own view is logged as changed for the next part update (its
// inherited values follow the new place). Answers the number logged.
int SETUP_process_members(PARAM* group);

// The 2D turning in-process workpiece of a setup: the number of its
// entities in the part (0 for a null setup) and their tags (may be null
// when there are none); setting the count to 0 forgets them (another count
// is refused with host::Error, CAM_kSetupError: the setup only lets go of
// all of them).
int SETUP_ask_2d_turn_ipw(const SETUP* setup, const std::uint32_t** entities);
void SETUP_set_2d_turn_ipw_count(SETUP* setup, int count);

// A group's two ordering operations: the object, a member of the group, goes
// right before (or after) another member of it in the group's own view
// (recorded in the undo log). False, changing nothing, when either is not a
// member of the group or both are the same object.
bool NCGRP_move_before(PARAM* group, PARAM* object, PARAM* reference);
bool NCGRP_move_after(PARAM* group, PARAM* object, PARAM* reference);

// The clipboard root's own queries and changes (the root of view 4 of a
// setup, SETUP_ask_root): whether cut objects wait in it to be pasted,
// whether it is empty, its number of members (its members in order:
// CAM_ask_members), the view its objects came from. The queries answer
// false, 0 or -1 for null and for any other object; a change on anything but
// a clipboard root raises host::Error (CAM_kSetupError) and changes nothing.
bool CAM_clipboard_has_cut_objects(const PARAM* clipboard);
bool CAM_clipboard_is_empty(const PARAM* clipboard);
int CAM_clipboard_ask_count(const PARAM* clipboard);
int CAM_clipboard_ask_source_view(const PARAM* clipboard);
void CAM_clipboard_clear(PARAM* clipboard);
// Takes one object out of the clipboard (nothing when it is not in it).
void CAM_clipboard_remove(PARAM* clipboard, PARAM* object);
void CAM_clipboard_set_source_view(PARAM* clipboard, int view);

// A group's two tests of a new object (a template object, held by no
// setup): whether the group can be its parent (the group's kind holds the
// object's kind), and whether the object can be inserted into it now (it can
// be its parent, and the group is not a machine-tool group taken from a
// library: those take no new members in the setup). False for null.
bool NCGRP_can_be_parent(const PARAM* group, const PARAM* object);
bool NCGRP_can_insert(const PARAM* group, const PARAM* object);

namespace host::cam {
// Host side: how a setup makes new objects of a class that a library gives a
// C++ class of its own (the inspection operations); objects of other classes
// are plain parameter objects. Process-wide, set when the library registers.
using ObjectMaker = std::unique_ptr<PARAM> (*)(std::string name, std::uint16_t class_id);
void set_object_maker(std::int16_t class_id, ObjectMaker maker);
}  // namespace host::cam
