#include "host/cam/setup.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "host/ask_ahead.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/names.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/cam/session.hpp"
#include "host/cam/templates.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "large_pages.hpp"
#include "name_index.hpp"
#include "setup_internal.hpp"

namespace {

// The text ERROR_decode gives for a refused change of a setup.
const char* setup_error_text(int code) {
  return code == CAM_kSetupError ? "The setup refused the change." : nullptr;
}
const bool setup_decoder_registered = ERROR_register_decoder_fn(CAM_kSetupError, 1, setup_error_text) == 0;

constexpr const char* kViewNames[CAM_VIEW_COUNT] = {"program order view", "machining method view", "geometry view",
                                                    "machine tool view", "clipboard"};

// What an object is to the setup's rules.
enum class Kind {
  operation,
  nc_program,
  optimisation_group,
  program,
  method,
  geometry,
  machine,
  head,
  turret,
  pocket,
  tool,
  clipboard,
  other
};

Kind kind_of(const PARAM* object) {
  if (CAM_is_of_class(object, CAM_CLASS_CLIPBOARD)) return Kind::clipboard;
  if (CAM_is_of_class(object, CAM_CLASS_NCOPTIM_TRAV)) return Kind::optimisation_group;
  if (NCTASK_is_program(object)) return Kind::program;
  if (NCMTHD_is_method(object)) return Kind::method;
  if (NCGEOM_is_geometry(object)) return Kind::geometry;
  if (NCMCT_is_machine(object)) return Kind::machine;
  if (NCMCT_is_pocket(object)) return Kind::pocket;
  if (NCMCT_is_head(object)) return Kind::head;
  if (NCMCT_is_turret(object)) return Kind::turret;
  if (CUTTER_is_tool(object) || CUTTER_is_tool_assembly(object)) return Kind::tool;
  if (OPR_is_operation(object)) return Kind::operation;
  if (NCOPTIM_is_program(object)) return Kind::nc_program;
  return Kind::other;
}

// Which kinds each kind of group holds.
struct Acceptance {
  Kind group;
  std::vector<Kind> members;
};
const std::vector<Acceptance> kAcceptance = {
    {Kind::program, {Kind::operation, Kind::nc_program, Kind::program, Kind::optimisation_group}},
    {Kind::optimisation_group, {Kind::operation}},
    {Kind::method, {Kind::operation, Kind::method}},
    {Kind::geometry, {Kind::operation, Kind::geometry}},
    {Kind::machine, {Kind::tool, Kind::head, Kind::turret}},
    {Kind::head, {Kind::tool, Kind::turret, Kind::pocket}},
    {Kind::turret, {Kind::tool, Kind::pocket}},
    {Kind::pocket, {Kind::tool}},
    {Kind::tool, {Kind::operation}},
};

// Each view's root; a view's group of unused objects is of the root's class.
struct ViewRoot {
  std::int16_t class_id;
  const char* name;
};
constexpr ViewRoot kViewRoots[CAM_VIEW_COUNT] = {{CAM_CLASS_NCTASK, "NC_PROGRAM"},
                                                 {CAM_CLASS_NCMTHD, "METHOD"},
                                                 {CAM_CLASS_NCGEOM, "GEOMETRY"},
                                                 {CAM_CLASS_NCMCT, "GENERIC_MACHINE"},
                                                 {CAM_CLASS_CLIPBOARD, "CLIPBOARD"}};
constexpr const char* kNullGroupName = "NONE";

[[noreturn]] void refuse(const std::string& text) { ERROR_raise(CAM_kSetupError, __FILE__, __LINE__, text); }

std::string quoted_name(const PARAM* object) { return object ? "\"" + object->name() + "\"" : std::string("nothing"); }

const std::vector<PARAM*> kNoMembers;

bool valid_view(int view) { return view >= 0 && view < CAM_VIEW_COUNT; }

// The setups of the context by their tags.
struct SetupTags {
  std::map<std::uint32_t, SETUP*> setups;
};
SetupTags& setup_tags() { return host::context().slot<SetupTags>(); }

// The first name for a copy that no object held has (letter case ignored).
std::string free_copy_name(std::string_view name, const host::cam::NameIndex& names) {
  for (int n = 0;; ++n) {
    const std::string suffix = n == 0 ? "_COPY" : "_COPY_" + std::to_string(n);
    const std::size_t room = CAM_NAME_MAX_LENGTH > suffix.size() ? CAM_NAME_MAX_LENGTH - suffix.size() : 0;
    std::string candidate = std::string(name.substr(0, std::min(name.size(), room))) + suffix;
    if (!names.contains(candidate)) return candidate;
  }
}

}  // namespace

// An object's place in its setup (kept by the setup), with the setup's own
// record of the object. Two lines: what walks seldom read of an operation
// (the clipboard parent, the members, which only groups have, the record) in
// the first; what they read of nearly every object (its index among its
// parents' members in each view, the flags, the parents in the four views of
// groups) in the second, which for an object built in place is the line
// right before the object's first, the two starting a 128-byte pair, which
// the memory brings in together: a walk reading an object's class and its
// parents or its place among their members then waits for one of them, not
// for both. Groups, whose members a walk reads, are few: their first lines
// stay at hand.
struct CAM_setup_node_s {
  PARAM* clipboard_parent = nullptr;
  std::vector<PARAM*> members;  // groups: members in the group's own view
  // Members before this index hold their index in `position`; the rest are
  // renumbered when one of them is next asked for, so that members leaving
  // one by one do not each renumber all that follow them.
  std::size_t numbered = 0;
  PARAM* object = nullptr;
  bool built_in_place = false;  // the object lies right after the node; else it was made elsewhere

  alignas(64) std::array<int, CAM_VIEW_COUNT> position{-1, -1, -1, -1, -1};  // index among the parent's members
  std::array<PARAM*, CAM_GROUP_VIEW_COUNT> group_parents{};
  bool expanded = false;
  bool system = false;
  bool null_group = false;
  bool removed = false;

  // The parent in a view 0-4.
  PARAM*& parent(int view) { return view < CAM_GROUP_VIEW_COUNT ? group_parents[view] : clipboard_parent; }
  PARAM* parent(int view) const { return view < CAM_GROUP_VIEW_COUNT ? group_parents[view] : clipboard_parent; }
};

constexpr std::size_t kNodeWalkedLine = 64;
static_assert(offsetof(CAM_setup_node_s, position) == kNodeWalkedLine);
static_assert(offsetof(CAM_setup_node_s, removed) < 2 * kNodeWalkedLine && sizeof(CAM_setup_node_s) == 128);

struct SETUP::Entry : CAM_setup_node_s {};

// The entries of a setup in creation order, each with its object right after
// it in the same record, the records laid end to end in large blocks that
// never move. A walk over a setup reads of each object its node and the first
// line of its own record; kept side by side, and consecutive objects one
// record apart, the walk reads memory in order. Each object allocated on its
// own (with the node in an allocation of its own) put the object's other
// allocations between consecutive objects, well over a kilobyte apart, so
// that a setup of thousands of objects left the cache and every object cost
// cache and TLB misses. An object made elsewhere (a class's maker, adopt)
// keeps its own allocation and only its entry lies here.
class SETUP::Records {
 public:
  Records() = default;
  ~Records() {
    for (Entry* entry : entries_) destroy(entry);
  }
  Records(const Records&) = delete;
  Records& operator=(const Records&) = delete;

  // A plain object built in place after its entry.
  Entry& add(std::string name, std::uint16_t class_id) {
    void* bytes = take(kRecordBytes);
    auto* entry = new (bytes) Entry;
    try {
      entry->object = new (static_cast<std::byte*>(bytes) + kObjectOffset) PARAM(std::move(name), class_id);
    } catch (...) {
      entry->~Entry();
      give_back(bytes, kRecordBytes);
      throw;
    }
    entry->built_in_place = true;
    return listed(entry, kRecordBytes);
  }
  // An object made elsewhere, owned from now on.
  Entry& add(std::unique_ptr<PARAM> object) {
    auto* entry = new (take(kEntryBytes)) Entry;
    entry->object = object.get();
    Entry& made = listed(entry, kEntryBytes);
    static_cast<void>(object.release());  // the entry owns it now
    return made;
  }
  // Destroys the newest object (its creation was refused).
  void drop_last() {
    Entry* entry = entries_.back();
    entries_.pop_back();
    const std::size_t size = entry->built_in_place ? kRecordBytes : kEntryBytes;
    destroy(entry);
    give_back(entry, size);
  }

  // Where the node of an object built in place lies: at the start of its
  // record, a fixed distance before the object. For an object made
  // elsewhere the address means nothing; it is only ever asked for ahead
  // (which never faults), never read.
  static const void* node_place(const PARAM* object) {
    return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(object) - kObjectOffset);
  }
  // The line of a node that walks read (its positions, flags and parents).
  static const void* walked_line(const void* node) { return static_cast<const std::byte*>(node) + kNodeWalkedLine; }

  std::vector<Entry*>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry*>::const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }

 private:
  // Records are whole 128-byte pairs of lines and start half a pair in, so
  // that the node's walked line (its second) starts a pair and the object's
  // first line (its tag, node, setup, class and name) completes it.
  static constexpr std::size_t kAlign = 64;
  static constexpr std::size_t kPair = 2 * kAlign;
  static_assert(alignof(Entry) <= kAlign && alignof(PARAM) <= kAlign);
  static constexpr std::size_t kEntryBytes = (sizeof(Entry) + kPair - 1) / kPair * kPair;
  static constexpr std::size_t kObjectOffset = kEntryBytes;
  static_assert(kObjectOffset == kNodeWalkedLine + kAlign);
  static constexpr std::size_t kRecordBytes = (kObjectOffset + sizeof(PARAM) + kPair - 1) / kPair * kPair;
  static constexpr std::size_t kFirstRecord = kAlign;  // where a block's first record starts
  // About eighty records of a plain object in a block.
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  struct Block {
    alignas(kPair) std::byte bytes[kBlockBytes];
  };
  static_assert(kFirstRecord + kRecordBytes <= kBlockBytes);
  // Lists a new entry; should that fail, the entry and an object built in
  // place with it are destroyed and the record given back.
  Entry& listed(Entry* entry, std::size_t size) {
    try {
      entries_.push_back(entry);
    } catch (...) {
      if (entry->built_in_place)
        destroy(entry);
      else
        entry->~Entry();  // the caller still owns the object
      give_back(entry, size);
      throw;
    }
    return *entry;
  }
  static void destroy(Entry* entry) {
    if (entry->built_in_place)
      entry->object->~PARAM();
    else
      delete entry->object;
    entry->~Entry();
  }
  void* take(std::size_t size) {
    if (!newest_ || kBlockBytes - used_ < size) {
      newest_ = next_block();
      used_ = kFirstRecord;
    }
    void* at = newest_->bytes + used_;
    used_ += size;
    return at;
  }
  // Blocks are left unfilled: records are built in them.
  Block* next_block() { return ::new (memory_.next()) Block; }
  // The newest record's bytes are taken again by the next record.
  void give_back(void* at, std::size_t size) {
    if (newest_ && static_cast<std::byte*>(at) + size == newest_->bytes + used_) used_ -= size;
  }

  std::vector<Entry*> entries_;
  // A setup of thousands of objects spreads its records over thousands of
  // pages, more than the processor keeps addresses for: a walk over them
  // then waits for the page tables at every few objects. Past its first
  // blocks, a setup takes its blocks from areas of one large page each,
  // offered the system's large pages (a small setup keeps small blocks).
  host::LargePageBlocks<kBlockBytes, alignof(Block)> memory_;
  Block* newest_ = nullptr;
  std::size_t used_ = 0;  // bytes taken of the newest block
};

SETUP::SETUP() : entries_(std::make_unique<Records>()), names_(std::make_unique<host::cam::NameIndex>()) {
  for (int view = 0; view < CAM_VIEW_COUNT; ++view) {
    roots_[view] = make(kViewRoots[view].class_id, kViewRoots[view].name);
    node_of(roots_[view])->system = true;
  }
  for (int view = 0; view < CAM_GROUP_VIEW_COUNT; ++view) {
    PARAM* none = make(kViewRoots[view].class_id, kNullGroupName);
    CAM_setup_node_s* node = node_of(none);
    node->system = true;
    node->null_group = true;
    attach(none, view, roots_[view], 0);
    null_groups_[view] = none;
  }
  if (host::has_context()) {
    tag_ = host::new_tag();
    setup_tags().setups[tag_] = this;
  }
}

SETUP::~SETUP() {
  if (host::has_context()) {
    if (tag_ != 0) setup_tags().setups.erase(tag_);
    UNDO_forget_owner(this);
    if (SETUP_ask_current_setup() == this) SETUP_set_current_setup(nullptr);
  }
  for (Entry* entry : *entries_) {
    entry->object->setup_ = nullptr;
    entry->object->setup_node_ = nullptr;
  }
}

CAM_setup_node_s* SETUP::node_of(const PARAM* object) { return object ? object->setup_node_ : nullptr; }

namespace {
std::map<std::int16_t, host::cam::ObjectMaker>& object_makers() {
  static std::map<std::int16_t, host::cam::ObjectMaker> makers;
  return makers;
}
}  // namespace

void host::cam::set_object_maker(std::int16_t class_id, ObjectMaker maker) { object_makers()[class_id] = maker; }

PARAM* SETUP::make(std::int16_t class_id, std::string name) {
  const auto maker = object_makers().find(class_id);
  const auto id = static_cast<std::uint16_t>(class_id);
  Entry& entry = maker != object_makers().end() ? entries_->add(maker->second(std::move(name), id))
                                                : entries_->add(std::move(name), id);
  entry.object->setup_ = this;
  entry.object->setup_node_ = &entry;
  entry.object->may_hold_members_ = home_view(entry.object) >= 0;
  try {
    names_->add(entry.object);
  } catch (...) {
    entries_->drop_last();
    throw;
  }
  return entry.object;
}

// Undo takes an object made after the mark out again (the record goes with
// the object should it be destroyed).
void SETUP::log_made(PARAM* object) {
  UNDO_log_action(object, [object] { object->setup_->set_removed(object, true); });
}

void SETUP::set_removed(PARAM* object, bool removed) {
  CAM_setup_node_s& node = *node_of(object);
  if (node.removed == removed) return;
  if (removed)
    names_->remove(object, object->name());
  else
    names_->add(object);
  node.removed = removed;
}

void SETUP_note_renamed(const PARAM* object, std::string_view old_name) {
  SETUP* setup = object->setup();
  if (!setup || SETUP::node_of(object)->removed) return;
  setup->names_->remove(object, old_name);
  setup->names_->add(object);
}

PARAM* SETUP::adopt(std::unique_ptr<PARAM> object) {
  if (!object) refuse("no object to take into the setup");
  if (object->setup_) refuse(quoted_name(object.get()) + " belongs to a setup already");
  Entry& entry = entries_->add(std::move(object));
  PARAM* param = entry.object;
  param->setup_ = this;
  param->setup_node_ = &entry;
  param->may_hold_members_ = home_view(param) >= 0;
  try {
    names_->add(param);
  } catch (...) {
    entries_->drop_last();
    throw;
  }
  log_made(param);
  return param;
}

PARAM* SETUP::root(int view) const { return valid_view(view) ? roots_[view] : nullptr; }

PARAM* SETUP::null_group(int view) const {
  return view >= 0 && view < CAM_GROUP_VIEW_COUNT ? null_groups_[view] : nullptr;
}

bool SETUP::is_null_group(const PARAM* object) const {
  const CAM_setup_node_s* node = object && object->setup_ == this ? node_of(object) : nullptr;
  return node && node->null_group;
}

int SETUP::home_view(const PARAM* object) {
  switch (kind_of(object)) {
    case Kind::program:
    case Kind::nc_program:
    case Kind::optimisation_group:
      return CAM_VIEW_PROGRAM;
    case Kind::method:
      return CAM_VIEW_METHOD;
    case Kind::geometry:
      return CAM_VIEW_GEOMETRY;
    case Kind::machine:
    case Kind::head:
    case Kind::turret:
    case Kind::pocket:
    case Kind::tool:
      return CAM_VIEW_MACHINE;
    case Kind::clipboard:
      return CAM_VIEW_CLIPBOARD;
    case Kind::operation:
    case Kind::other:
      return -1;
  }
  return -1;
}

bool SETUP::holds(const PARAM* object) const {
  return object && object->setup_ == this && !object->setup_node_->removed;
}

CAM_setup_node_s& SETUP::held(const PARAM* object, const char* what) const {
  if (!holds(object)) refuse(std::string(what) + " " + quoted_name(object) + " is not an object of this setup");
  return *node_of(object);
}

void SETUP::check_view(int view) const {
  if (!valid_view(view)) refuse("there is no view " + std::to_string(view) + " (views are 0 to 4)");
}

PARAM* SETUP::parent(const PARAM* object, int view) const {
  return holds(object) && valid_view(view) ? node_of(object)->parent(view) : nullptr;
}

const std::vector<PARAM*>& SETUP::members(const PARAM* object) const {
  // An operation's node is not read: its members are none.
  return object && object->setup_ == this && object->may_hold_members_ ? node_of(object)->members : kNoMembers;
}

int SETUP::position(const PARAM* object, int view) const {
  if (!holds(object) || !valid_view(view)) return -1;
  return node_of(object)->parent(view) ? place_of(object, view) : -1;
}

int SETUP::place_of(const PARAM* object, int view) {
  const CAM_setup_node_s& node = *node_of(object);
  CAM_setup_node_s& group = *node_of(node.parent(view));
  // A stale index may still name the object's place (an object is listed
  // once); otherwise the object lies beyond the members still numbered.
  const auto stored = static_cast<std::size_t>(node.position[view]);
  if (stored < group.members.size() && group.members[stored] == object) return node.position[view];
  for (std::size_t i = group.numbered; i < group.members.size(); ++i) {
    node_of(group.members[i])->position[view] = static_cast<int>(i);
    group.numbered = i + 1;
    if (group.members[i] == object) return static_cast<int>(i);
  }
  refuse(quoted_name(object) + " is missing from the members of its group");
}

bool SETUP::is_below(const PARAM* object, const PARAM* ancestor, int view) const {
  if (!holds(object) || !ancestor || !valid_view(view)) return false;
  for (const PARAM* p = parent(object, view); p; p = parent(p, view))
    if (p == ancestor) return true;
  return false;
}

bool SETUP::accepts(const PARAM* group, const PARAM* object) const {
  // An object of another setup (copied in another part) is judged by its kind.
  const bool elsewhere = object && object->setup_ && object->setup_ != this && !node_of(object)->removed;
  return holds(group) && (holds(object) || elsewhere) && group != object && may_hold(group, object);
}

bool SETUP::accepts_kind(const PARAM* group, const PARAM* object) const {
  return holds(group) && object && group != object && may_hold(group, object);
}

bool SETUP::may_hold(const PARAM* group, const PARAM* object) const {
  const Kind member = kind_of(object);
  if (node_of(group)->null_group)
    return member == Kind::operation || (member == Kind::nc_program && group == null_groups_[CAM_VIEW_PROGRAM]);
  const Kind kind = kind_of(group);
  if (kind == Kind::clipboard) return !is_system(object);
  for (const auto& rule : kAcceptance)
    if (rule.group == kind) return std::find(rule.members.begin(), rule.members.end(), member) != rule.members.end();
  return false;
}

std::vector<PARAM*> SETUP::objects() const {
  std::vector<PARAM*> out;
  out.reserve(entries_->size());
  for (const Entry* entry : *entries_)
    if (!entry->removed) out.push_back(entry->object);
  return out;
}

std::size_t SETUP::object_count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_->begin(), entries_->end(), [](const Entry* entry) { return !entry->removed; }));
}

PARAM* SETUP::find(std::string_view name) const {
  for (const Entry* entry : *entries_)
    if (!entry->removed && entry->object->name() == name) return entry->object;
  return nullptr;
}

std::vector<PARAM*> SETUP::tools() const {
  std::vector<PARAM*> out;
  for (const Entry* entry : *entries_)
    if (!entry->removed && kind_of(entry->object) == Kind::tool) out.push_back(entry->object);
  return out;
}

// ---- structure ------------------------------------------------------------------

namespace {
// Values are inherited along a group's own view, an operation's from its
// method: whether an object of that home view takes its values from its
// parent in the view.
bool inherits_in(int home, int view) { return view == home || (view == CAM_VIEW_METHOD && home < 0); }
}  // namespace

void SETUP::attach(PARAM* object, int view, PARAM* parent, int position) {
  CAM_setup_node_s& node = *node_of(object);
  CAM_setup_node_s& group = *node_of(parent);
  std::vector<PARAM*>& members = group.members;
  const int count = static_cast<int>(members.size());
  if (position < 0 || position > count) position = count;
  members.insert(members.begin() + position, object);
  parent->may_hold_members_ = true;
  // The members after it moved up by one: their indexes are stale.
  const auto at = static_cast<std::size_t>(position);
  node.position[view] = position;
  group.numbered = group.numbered >= at ? at + 1 : group.numbered;
  node.parent(view) = parent;
  if (inherits_in(home_view(object), view)) object->set_parent(parent);
}

int SETUP::detach(PARAM* object, int view) {
  CAM_setup_node_s& node = *node_of(object);
  const int position = place_of(object, view);
  CAM_setup_node_s& group = *node_of(node.parent(view));
  group.members.erase(group.members.begin() + position);
  // The members after it moved down by one: their indexes are stale.
  group.numbered = std::min(group.numbered, static_cast<std::size_t>(position));
  node.parent(view) = nullptr;
  node.position[view] = -1;
  if (inherits_in(home_view(object), view)) object->set_parent(nullptr);
  return position;
}

void SETUP::logged_attach(PARAM* object, int view, PARAM* parent, int position) {
  attach(object, view, parent, position);
  UNDO_log_action(this, [this, object, view] { detach(object, view); });
}

void SETUP::logged_detach(PARAM* object, int view) {
  PARAM* parent = node_of(object)->parent(view);
  const int position = detach(object, view);
  UNDO_log_action(this, [this, object, view, parent, position] { attach(object, view, parent, position); });
}

// An operation's tool attribute names its parent in the machine tool view
// when that is a tool (the attribute records its own undo).
void SETUP::follow_tool(PARAM* object) {
  if (home_view(object) >= 0 || !OPR_is_operation(object)) return;
  PARAM* machine_parent = node_of(object)->parent(CAM_VIEW_MACHINE);
  const ZQS::Tag tool = kind_of(machine_parent) == Kind::tool ? machine_parent->GetTag() : 0;
  if (object->ask_tag(PARAM_ATT_TOOL) != tool) object->set_tag(PARAM_ATT_TOOL, tool);
}

void SETUP_follow_mcs(const SETUP& setup, PARAM* object) {
  std::vector<PARAM*> pending{object};
  while (!pending.empty()) {
    PARAM* p = pending.back();
    pending.pop_back();
    if (!p) continue;
    if (SETUP::home_view(p) == CAM_VIEW_GEOMETRY) {
      for (PARAM* member : setup.members(p)) pending.push_back(member);
      continue;
    }
    if (!OPR_is_operation(p) || !p->defines(PARAM_ATT_MCS)) continue;
    const PARAM* mcs = setup.parent(p, CAM_VIEW_GEOMETRY) ? MCS_ask_governing_mcs(p) : nullptr;
    const tag_t system = mcs && mcs->defines(PARAM_ATT_MCS) ? mcs->ask_tag(PARAM_ATT_MCS) : NULL_TAG;
    if (p->ask_tag(PARAM_ATT_MCS) != system) p->set_tag(PARAM_ATT_MCS, system);
  }
}

void SETUP::check_place(const PARAM* object, int view, const PARAM* parent) const {
  check_view(view);
  held(object, "the object");
  held(parent, "the group");
  const int home = home_view(object);
  const bool view_fits = view == CAM_VIEW_CLIPBOARD || (home < 0 ? view < CAM_GROUP_VIEW_COUNT : home == view);
  if (!view_fits) refuse(quoted_name(object) + " has no place in the " + kViewNames[view]);
  if (home_view(parent) != view) refuse(quoted_name(parent) + " is not a group of the " + kViewNames[view]);
  if (parent == object || is_below(parent, object, view)) refuse(quoted_name(object) + " cannot be placed below itself");
  if (!accepts(parent, object)) refuse(quoted_name(parent) + " cannot hold " + quoted_name(object));
}

void SETUP::insert(PARAM* object, int view, PARAM* parent, int position) {
  check_place(object, view, parent);
  if (node_of(object)->parent(view)) refuse(quoted_name(object) + " is in the " + kViewNames[view] + " already");
  logged_attach(object, view, parent, position);
  if (view == CAM_VIEW_MACHINE) follow_tool(object);
  if (view == CAM_VIEW_GEOMETRY) SETUP_follow_mcs(*this, object);
}

void SETUP::move(PARAM* object, int view, PARAM* parent, int position) {
  check_place(object, view, parent);
  if (!node_of(object)->parent(view)) refuse(quoted_name(object) + " is not in the " + kViewNames[view]);
  logged_detach(object, view);
  logged_attach(object, view, parent, position);
  if (view == CAM_VIEW_MACHINE) follow_tool(object);
  if (view == CAM_VIEW_GEOMETRY) SETUP_follow_mcs(*this, object);
}

void SETUP::take_out(PARAM* object, int view) {
  check_view(view);
  CAM_setup_node_s& node = held(object, "the object");
  if (node.system) refuse(quoted_name(object) + " is a system object and cannot be taken out");
  if (!node.parent(view)) refuse(quoted_name(object) + " is not in the " + kViewNames[view]);
  logged_detach(object, view);
  if (view == CAM_VIEW_MACHINE) follow_tool(object);
  if (view == CAM_VIEW_GEOMETRY) SETUP_follow_mcs(*this, object);
}

void SETUP::remove(PARAM* object) { remove(std::vector<PARAM*>{object}); }

void SETUP::remove(const std::vector<PARAM*>& objects) {
  for (const PARAM* object : objects)
    if (held(object, "the object").system) refuse(quoted_name(object) + " is a system object and cannot be removed");
  // Everything below each object in its own view goes with it; an object
  // that went with an earlier one is not taken twice. `top_of` numbers the
  // object each one goes with.
  std::vector<PARAM*> gone;
  std::unordered_map<const PARAM*, std::size_t> top_of;
  std::vector<std::pair<PARAM*, std::size_t>> tops;  // each object removed and where its part of `gone` begins
  for (PARAM* object : objects) {
    if (!top_of.emplace(object, tops.size()).second) continue;
    tops.emplace_back(object, gone.size());
    gone.push_back(object);
    for (std::size_t i = tops.back().second; i < gone.size(); ++i)
      for (PARAM* member : members(gone[i]))
        if (top_of.emplace(member, tops.size() - 1).second) gone.push_back(member);
  }
  // Each object leaves the views in which its parent stays; what lies below
  // a removed object keeps its place under it. The groups' member lists are
  // compacted once for all the objects leaving them (one at a time, each
  // removal would move the members after it: quadratic for a large
  // selection in one group), and the undo puts the lists back as they were.
  struct Leaving {
    PARAM* object;
    int view;
    PARAM* parent;
    bool inherits;  // the object inherits its values from that parent
  };
  std::vector<Leaving> leaving;
  std::unordered_map<PARAM*, std::unordered_set<const PARAM*>> leaving_group;
  for (std::size_t t = 0; t < tops.size(); ++t) {
    PARAM* object = tops[t].first;
    const int home = home_view(object);
    const std::size_t end = t + 1 < tops.size() ? tops[t + 1].second : gone.size();
    for (std::size_t i = tops[t].second; i < end; ++i) {
      PARAM* p = gone[i];
      const int own_view = home_view(p);
      for (int view = 0; view < CAM_VIEW_COUNT; ++view) {
        PARAM* parent = node_of(p)->parent(view);
        if (!parent) continue;
        const auto top = top_of.find(parent);
        const bool inside = p != object && view == home && top != top_of.end() && top->second == t;
        if (!inside) {
          leaving.push_back({p, view, parent, inherits_in(own_view, view)});
          leaving_group[parent].insert(p);
        }
      }
    }
  }
  std::vector<std::pair<PARAM*, std::vector<PARAM*>>> before;
  before.reserve(leaving_group.size());
  for (const auto& group_leaving : leaving_group) {
    CAM_setup_node_s& node = *node_of(group_leaving.first);
    before.emplace_back(group_leaving.first, node.members);
    const auto leaves = [&group_leaving](const PARAM* m) { return group_leaving.second.contains(m); };
    const auto first = std::find_if(node.members.begin(), node.members.end(), leaves);
    // The members after the first one leaving moved down: their indexes are stale.
    node.numbered = std::min(node.numbered, static_cast<std::size_t>(first - node.members.begin()));
    node.members.erase(std::remove_if(first, node.members.end(), leaves), node.members.end());
  }
  for (const Leaving& l : leaving) {
    CAM_setup_node_s& node = *node_of(l.object);
    node.parent(l.view) = nullptr;
    node.position[l.view] = -1;
    if (l.inherits) l.object->set_parent(nullptr);
  }
  UNDO_log_action(this, [leaving, before = std::move(before)] {
    for (const Leaving& l : leaving) {
      node_of(l.object)->parent(l.view) = l.parent;
      if (l.inherits) l.object->set_parent(l.parent);
    }
    for (const auto& [group, members] : before) {
      CAM_setup_node_s& node = *node_of(group);
      node.members = members;
      node.numbered = 0;
    }
  });
  for (PARAM* p : gone) follow_tool(p);
  for (PARAM* p : gone) set_removed(p, true);
  UNDO_log_action(this, [this, gone] {
    for (PARAM* p : gone) set_removed(p, false);
  });
}

// ---- flags ----------------------------------------------------------------------

bool SETUP::is_system(const PARAM* object) const { return holds(object) && node_of(object)->system; }

void SETUP::set_system(PARAM* object, bool system) { held(object, "the object").system = system; }

bool SETUP::expanded(const PARAM* object) const { return holds(object) && node_of(object)->expanded; }

void SETUP::set_expanded(PARAM* object, bool expanded) {
  CAM_setup_node_s& node = held(object, "the group");
  if (!NCGRP_is_group(object)) refuse(quoted_name(object) + " is not a group");
  if (node.expanded == expanded) return;
  node.expanded = expanded;
  UNDO_log_action(this, [object, old = !expanded] { node_of(object)->expanded = old; });
}

// ---- clipboard ------------------------------------------------------------------

void SETUP::set_clipboard_state(int mode, int source_view) {
  if (mode == clipboard_mode_ && source_view == clipboard_source_view_) return;
  UNDO_log_action(this, [this, mode = clipboard_mode_, view = clipboard_source_view_] {
    clipboard_mode_ = mode;
    clipboard_source_view_ = view;
  });
  clipboard_mode_ = mode;
  clipboard_source_view_ = source_view;
}

void SETUP::set_clipboard_source_view(int view) {
  check_view(view);
  set_clipboard_state(clipboard_mode_, view);
}

void SETUP::clear_clipboard() {
  PARAM* clipboard = clipboard_root();
  while (!node_of(clipboard)->members.empty()) logged_detach(node_of(clipboard)->members.back(), CAM_VIEW_CLIPBOARD);
  set_clipboard_state(0, clipboard_source_view_);
}

void SETUP::clipboard_remove(PARAM* object) {
  if (parent(object, CAM_VIEW_CLIPBOARD) != clipboard_root()) return;
  logged_detach(object, CAM_VIEW_CLIPBOARD);
  if (node_of(clipboard_root())->members.empty()) set_clipboard_state(0, clipboard_source_view_);
}

// A cut or copy here replaces what waits in the clipboard, the copy buffer
// of another part included.
void SETUP::take_over_clipboard() {
  clear_clipboard();
  if (copy_buffer_.empty()) return;
  UNDO_log_action(this, [this, buffer = copy_buffer_] { copy_buffer_ = buffer; });
  copy_buffer_.clear();
}

void SETUP::cut(int view, const std::vector<PARAM*>& objects) {
  if (view < 0 || view >= CAM_GROUP_VIEW_COUNT) refuse("objects are cut from the views 0 to 3 only");
  std::unordered_set<const PARAM*> seen;
  for (const PARAM* object : objects) {
    const CAM_setup_node_s& node = held(object, "the object");
    if (node.system) refuse(quoted_name(object) + " is a system object and cannot be cut");
    if (!node.parent(view)) refuse(quoted_name(object) + " is not in the " + kViewNames[view]);
    if (!seen.insert(object).second) refuse(quoted_name(object) + " is listed twice");
  }
  take_over_clipboard();
  for (PARAM* object : objects) {
    logged_detach(object, view);
    logged_attach(object, CAM_VIEW_CLIPBOARD, clipboard_root(), CAM_kLast);
    if (view == CAM_VIEW_MACHINE) follow_tool(object);
    if (view == CAM_VIEW_GEOMETRY) SETUP_follow_mcs(*this, object);
  }
  set_clipboard_state(objects.empty() ? 0 : 1, view);
}

void SETUP::copy(int view, const std::vector<PARAM*>& objects) {
  if (view < 0 || view >= CAM_GROUP_VIEW_COUNT) refuse("objects are copied from the views 0 to 3 only");
  std::unordered_set<const PARAM*> seen;
  for (const PARAM* object : objects) {
    const CAM_setup_node_s& node = held(object, "the object");
    if (node.system) refuse(quoted_name(object) + " is a system object and cannot be copied");
    if (!seen.insert(object).second) refuse(quoted_name(object) + " is listed twice");
  }
  take_over_clipboard();
  for (PARAM* object : objects) logged_attach(object, CAM_VIEW_CLIPBOARD, clipboard_root(), CAM_kLast);
  set_clipboard_state(0, view);
}

int SETUP::clipboard_status() const {
  if (forced_clipboard_status_ != 0) return forced_clipboard_status_;
  if (!copy_buffer_.empty()) return CAM_CLIPBOARD_COPY_BUFFER;
  return node_of(clipboard_root())->members.empty() ? CAM_CLIPBOARD_EMPTY : CAM_CLIPBOARD_HOLDS_OBJECTS;
}

bool SETUP::clipboard_can_paste() const { return !node_of(clipboard_root())->members.empty(); }

bool SETUP::clipboard_can_paste_in_view(int view) const {
  if (view < 0 || view >= CAM_GROUP_VIEW_COUNT) return false;
  const std::vector<PARAM*>& objects = copy_buffer_.empty() ? node_of(clipboard_root())->members : copy_buffer_;
  if (objects.empty()) return false;
  return std::all_of(objects.begin(), objects.end(), [view](const PARAM* object) {
    const int home = home_view(object);
    return home == view || (home < 0 && kind_of(object) == Kind::operation);
  });
}

// ---- moving and pasting ---------------------------------------------------------

PARAM* SETUP::placement_target(int view, PARAM* reference, int placement) const {
  if (view < 0 || view >= CAM_GROUP_VIEW_COUNT) refuse("objects are placed in the views 0 to 3 only");
  held(reference, "the reference object");
  switch (placement) {
    case CAM_PLACE_INSIDE:
      if (home_view(reference) != view) refuse(quoted_name(reference) + " is not a group of the " + kViewNames[view]);
      return reference;
    case CAM_PLACE_BEFORE:
    case CAM_PLACE_AFTER: {
      PARAM* group = parent(reference, view);
      if (!group) refuse("nothing can be placed next to " + quoted_name(reference) + " in the " + kViewNames[view]);
      // The group of unused objects stays the root's first member.
      if (placement == CAM_PLACE_BEFORE && is_null_group(reference))
        refuse("nothing can be placed before " + quoted_name(reference));
      return group;
    }
    default:
      refuse("placement " + std::to_string(placement) + " is not 0 (before), 1 (inside) or 2 (after)");
  }
}

void SETUP::check_object_to_place(const PARAM* object, int view, const PARAM* group) const {
  if (!object) refuse("there is no object to place");
  const CAM_setup_node_s* node = node_of(object);  // none for an object of no setup
  if (node && node->system) refuse(quoted_name(object) + " is a system object and cannot be moved or pasted");
  const int home = home_view(object);
  const bool fits = home < 0 ? kind_of(object) == Kind::operation : home == view;
  if (!fits) refuse(quoted_name(object) + " has no place in the " + kViewNames[view]);
  if (group == object || is_below(group, object, view)) refuse(quoted_name(object) + " cannot be placed below itself");
  if (!may_hold(group, object)) refuse(quoted_name(group) + " cannot hold " + quoted_name(object));
}

void SETUP::place(int view, const std::vector<PARAM*>& objects, PARAM* reference, int placement) {
  PARAM* group = placement_target(view, reference, placement);
  std::unordered_set<const PARAM*> seen;
  const bool cut_waiting = clipboard_mode_ == 1;
  for (const PARAM* object : objects) {
    held(object, "the object");
    check_object_to_place(object, view, group);
    if (object == reference) refuse(quoted_name(object) + " cannot be placed next to or inside itself");
    if (!seen.insert(object).second) refuse(quoted_name(object) + " is listed twice");
    const bool waiting = cut_waiting && parent(object, CAM_VIEW_CLIPBOARD) == clipboard_root();
    if (!parent(object, view) && !waiting)
      refuse(quoted_name(object) + " is neither in the " + kViewNames[view] + " nor waiting in the clipboard");
  }
  PARAM* anchor = reference;
  for (PARAM* object : objects) {
    const bool waiting = cut_waiting && parent(object, CAM_VIEW_CLIPBOARD) == clipboard_root();
    if (node_of(object)->parent(view)) logged_detach(object, view);
    int at = CAM_kLast;
    if (placement == CAM_PLACE_BEFORE) at = position(reference, view);
    if (placement == CAM_PLACE_AFTER) at = position(anchor, view) + 1;
    logged_attach(object, view, group, at);
    anchor = object;
    if (waiting) {
      clipboard_remove(object);
      // An operation cut from another view is left among that view's unused objects.
      if (kind_of(object) == Kind::operation)
        for (int other = 0; other < CAM_GROUP_VIEW_COUNT; ++other)
          if (!node_of(object)->parent(other)) logged_attach(object, other, null_groups_[other], CAM_kLast);
    }
    follow_tool(object);
    SETUP_follow_mcs(*this, object);
  }
}

std::string SETUP::copy_name(std::string_view name) const {
  return free_copy_name(name, host::cam::NameIndex::of(*this));
}

// What an operation knows of its tool path does not go to its copy, which has no path.
constexpr int kPathAttributes[] = {PARAM_ATT_MACHINING_TIME, PARAM_ATT_PATH_LENGTH,   PARAM_ATT_CUTTING_TIME,
                                   PARAM_ATT_CUTTING_LENGTH, PARAM_ATT_LOCK_USER,     PARAM_ATT_LOCK_APPLICATION,
                                   PARAM_ATT_LOCK_DATE,      PARAM_ATT_LOCK_AUTOMATIC};

void SETUP::copy_properties(PARAM& to, const PARAM& from) {
  for (const int index : from.own_.indexes()) {
    if (std::find(std::begin(kPathAttributes), std::end(kPathAttributes), index) != std::end(kPathAttributes)) continue;
    ZQS::AttributeValue value = from.own_.value(index);
    // A sub-object is shared only along inheritance: the copy takes its own.
    if (const auto* shared = std::get_if<std::shared_ptr<ZQS::CPARAM_subobject>>(&value); shared && *shared)
      value = (*shared)->dup();
    to.own_.assign(index, std::move(value));
  }
  to.kbe_ = from.kbe_;
  to.builder_dialog_ = from.builder_dialog_;
  to.suppressed_geometry_ = from.suppressed_geometry_;
  to.associated_kind_ = from.associated_kind_;
  to.tool_type = from.tool_type;
  to.tool_subtype = from.tool_subtype;
  to.subtype = from.subtype;
  to.entity_subtype = from.entity_subtype;
  to.has_drive_method = from.has_drive_method;
  to.drive_method_qualifies = from.drive_method_qualifies;
  to.drive_method_type = from.drive_method_type;
  to.turret_kind = from.turret_kind;
  to.machining_mode = from.machining_mode;
  to.description = from.description;
  to.synchronized = from.synchronized;
  to.library_object = from.library_object;
  to.suppress_display = from.suppress_display;
  to.active_feeds_mask = from.active_feeds_mask;
  to.user_exit = from.user_exit;
  to.components = from.components;
  to.copy_class_data(from);
}

PARAM* SETUP::duplicate(const PARAM* original, int view, PARAM* group, int position) {
  // The copy is among the names held once made: the next copy's name differs.
  PARAM* copy = make(static_cast<std::int16_t>(original->class_id()), copy_name(original->name()));
  copy_properties(*copy, *original);
  logged_attach(copy, view, group, position);
  const SETUP* source = original->setup();
  if (kind_of(copy) == Kind::operation) {
    for (int other = 0; other < CAM_GROUP_VIEW_COUNT; ++other) {
      if (other == view) continue;
      PARAM* keep = source == this ? parent(original, other) : nullptr;
      logged_attach(copy, other, keep ? keep : null_groups_[other], CAM_kLast);
    }
  }
  follow_tool(copy);
  SETUP_follow_mcs(*this, copy);
  log_made(copy);
  // A group takes copies of everything below it in its own view.
  if (source && home_view(original) >= 0) {
    const std::vector<PARAM*> members = source->members(original);
    for (const PARAM* member : members) duplicate(member, home_view(original), copy, CAM_kLast);
  }
  return copy;
}

std::vector<PARAM*> SETUP::paste(int view, const std::vector<PARAM*>& objects, PARAM* reference, int placement) {
  PARAM* group = placement_target(view, reference, placement);
  for (const PARAM* object : objects) {
    if (!object) refuse("there is no object to paste");
    const SETUP* source = object->setup();
    if (source && !source->holds(object)) refuse(quoted_name(object) + " was deleted and cannot be pasted");
    if (source && source->is_system(object)) refuse(quoted_name(object) + " is a system object and cannot be pasted");
    check_object_to_place(object, view, group);
  }
  // Everything to copy is read before the first copy is placed.
  std::vector<PARAM*> copies;
  copies.reserve(objects.size());
  PARAM* anchor = reference;
  for (const PARAM* object : objects) {
    int at = CAM_kLast;
    if (placement == CAM_PLACE_BEFORE) at = position(reference, view);
    if (placement == CAM_PLACE_AFTER) at = position(anchor, view) + 1;
    PARAM* copy = duplicate(object, view, group, at);
    copies.push_back(copy);
    anchor = copy;
  }
  return copies;
}

// ---- approval -------------------------------------------------------------------

void SETUP::set_approval(PARAM* object, bool approve) {
  const int status = CAM_ask_status(object);
  const auto it = approved_from_.find(object);
  if (approve) {
    if (!OPR_has_path(object) || (status != CAM_STATUS_COMPLETE && status != CAM_STATUS_REPOST)) return;
    const bool had = it != approved_from_.end();
    const int old = had ? it->second : 0;
    approved_from_[object] = status;
    UNDO_log_action(this, [this, object, had, old] {
      if (had)
        approved_from_[object] = old;
      else
        approved_from_.erase(object);
    });
    CAM_set_status(object, CAM_STATUS_APPROVED);
    return;
  }
  if (status != CAM_STATUS_APPROVED) return;
  const int before = it == approved_from_.end() ? CAM_STATUS_COMPLETE : it->second;
  if (it != approved_from_.end()) {
    approved_from_.erase(it);
    UNDO_log_action(this, [this, object, before] { approved_from_[object] = before; });
  }
  CAM_set_status(object, before);
}

void SETUP::approve(const std::vector<PARAM*>& objects) { set_approval_below(objects, true); }

void SETUP::unapprove(const std::vector<PARAM*>& objects) { set_approval_below(objects, false); }

void SETUP::set_approval_below(const std::vector<PARAM*>& objects, bool approved) {
  for (const PARAM* object : objects) held(object, "the object");
  for (PARAM* object : objects) {
    // The object itself, or what lies below it in its own view, depth first.
    std::vector<PARAM*> stack{object};
    while (!stack.empty()) {
      PARAM* p = stack.back();
      stack.pop_back();
      if (OPR_is_operation(p) || NCOPTIM_is_program(p)) set_approval(p, approved);
      const std::vector<PARAM*>& below = members(p);
      stack.insert(stack.end(), below.rbegin(), below.rend());
    }
  }
}

// ---- objects --------------------------------------------------------------------

// A new object is taken back out when it cannot be placed, so that a refused
// creation leaves the setup as it was; undo takes a created object out again.
template <class Place>
PARAM* SETUP::place_new(std::int16_t class_id, std::string name, Place place) {
  PARAM* object = make(class_id, std::move(name));
  try {
    place(object);
  } catch (...) {
    names_->remove(object, object->name());
    entries_->drop_last();
    throw;
  }
  log_made(object);
  return object;
}

PARAM* SETUP::create_group(std::int16_t class_id, std::string name, PARAM* parent, int position) {
  return place_new(class_id, std::move(name), [&](PARAM* group) {
    const int view = home_view(group);
    if (view < 0 || view == CAM_VIEW_CLIPBOARD) refuse(quoted_name(group) + " is not of a group class");
    insert(group, view, parent ? parent : roots_[static_cast<std::size_t>(view)], position);
  });
}

PARAM* SETUP::create_operation(std::int16_t class_id, std::string name, PARAM* program, PARAM* method, PARAM* geometry,
                               PARAM* tool) {
  return place_new(class_id, std::move(name), [&](PARAM* operation) {
    const Kind kind = kind_of(operation);
    if (kind != Kind::operation && kind != Kind::nc_program)
      refuse(quoted_name(operation) + " is not of an operation class");
    const std::array<PARAM*, CAM_GROUP_VIEW_COUNT> given{program, method, geometry, tool};
    const int views = kind == Kind::nc_program ? 1 : CAM_GROUP_VIEW_COUNT;
    std::array<PARAM*, CAM_GROUP_VIEW_COUNT> parents{};
    for (int view = 0; view < views; ++view) {
      parents[view] = given[view] ? given[view] : null_groups_[view];
      check_place(operation, view, parents[view]);
    }
    for (int view = 0; view < views; ++view) logged_attach(operation, view, parents[view], CAM_kLast);
    follow_tool(operation);
    SETUP_follow_mcs(*this, operation);
  });
}

ZQS::Cam::KinematicModel& SETUP::create_kinematics() {
  if (!kinematics_) kinematics_ = std::make_unique<ZQS::Cam::KinematicModel>();
  return *kinematics_;
}

// ---- CAM core spellings ---------------------------------------------------------

SETUP* SETUP_ask_setup_of_tag(std::uint32_t tag) {
  if (tag == 0 || !host::has_context()) return nullptr;
  auto it = setup_tags().setups.find(tag);
  return it == setup_tags().setups.end() ? nullptr : it->second;
}

std::uint32_t SETUP_ask_tag(const SETUP* setup) { return setup ? setup->tag() : 0; }

PARAM* SETUP_ask_root(const SETUP* setup, int view) { return setup ? setup->root(view) : nullptr; }

// One object's lines (and the node where the setup builds it), for
// SETUP_ask_ahead and for walks that hold their objects in no array.
inline void SETUP::ask_object_ahead(const PARAM* object, unsigned reads) {
  if (!object) return;
  // The object's first 64 bytes, and the 128 after them (its parent, own
  // values and tags, and its generation state): a line each for an object
  // built in place, possibly one more for one allocated on its own (its
  // fields then lie across lines the same distance from its start).
  const auto* bytes = reinterpret_cast<const std::byte*>(object);
  if (reads & SETUP_READS_FIRST_LINE) host::ask_lines_ahead(bytes, 64);
  if (reads & SETUP_READS_SECOND_LINE) host::ask_lines_ahead(bytes + 64, 128);
  // Most objects are built in place, their node's walked line right before
  // the object: asked for together with the object, not only once the
  // object's line has told where the node is.
  if (reads & SETUP_READS_NODE) host::ask_line_ahead(Records::walked_line(Records::node_place(object)));
}

// SETUP_ask_ahead, inlined in the setup's own walks.
inline void SETUP::ask_ahead(PARAM* const objects[], std::size_t count, std::size_t at, unsigned reads) {
  // Far enough ahead that an object's lines have come from memory before its
  // node is asked for, and its node before the walk reaches it.
  constexpr std::size_t kObjectsAhead = 8;
  constexpr std::size_t kNodesAhead = 4;
  if (!objects) return;
  if (at + kObjectsAhead < count) ask_object_ahead(objects[at + kObjectsAhead], reads);
  if (!(reads & SETUP_READS_NODE) || at + kNodesAhead >= count) return;
  if (const PARAM* near = objects[at + kNodesAhead]) {
    const CAM_setup_node_s* node = node_of(near);
    if (node && node != Records::node_place(near)) host::ask_line_ahead(Records::walked_line(node));
  }
}

void SETUP_ask_ahead(PARAM* const objects[], std::size_t count, std::size_t at, unsigned reads) {
  SETUP::ask_ahead(objects, count, at, reads);
}

void SETUP_ask_object_ahead(const PARAM* object, unsigned reads) { SETUP::ask_object_ahead(object, reads); }

void SETUP_is_processed_already(PARAM* const objects[], int count, bool covered[]) {
  if (!objects || !covered || count <= 0) return;
  // One pass over the objects reads all that is needed of each: whether it
  // has members, and its parents in the four views (none for an object that
  // no setup holds), straight from its node. What follows reads only this
  // array and the groups above, so that thousands of objects are read from
  // memory once, not once per pass.
  //
  // Only a group can lie above an object (a parent lists the object among
  // its members), so only the listed objects with members are looked up:
  // they are kept as one sorted array searched by halving, a few entries for
  // thousands of listed operations, where a hash set of every listed object
  // made a node per object scattered over the heap.
  using Parents = std::array<const PARAM*, CAM_GROUP_VIEW_COUNT>;
  std::vector<Parents> parents(static_cast<std::size_t>(count));
  std::vector<const PARAM*> listed;
  // The objects lie a record apart or more, so for thousands of them each
  // one's lines and node come from beyond the per-core cache: its first line
  // and its node are asked for a few objects ahead (not its class, which
  // this walk does not read).
  for (int i = 0; i < count; ++i) {
    SETUP::ask_ahead(objects, static_cast<std::size_t>(count), static_cast<std::size_t>(i),
                     SETUP_READS_FIRST_LINE | SETUP_READS_NODE);
    const PARAM* object = objects[i];
    if (!object || !object->setup()) continue;
    const CAM_setup_node_s& node = *SETUP::node_of(object);
    // Only an object that may hold members has its members read (its node's
    // first line): an operation's are none.
    if (!object->setup()->members(object).empty()) listed.push_back(object);
    if (node.removed) continue;  // held no more: no parents
    std::copy_n(node.group_parents.begin(), CAM_GROUP_VIEW_COUNT, parents[static_cast<std::size_t>(i)].begin());
  }
  std::sort(listed.begin(), listed.end(), std::less<>());
  const auto is_listed = [&listed](const PARAM* p) {
    return std::binary_search(listed.begin(), listed.end(), p, std::less<>());
  };
  // Objects listed side by side mostly share their parents: the answer for
  // the chain of groups above a parent is kept per view and used again for
  // the next object with that parent, so that each object costs one look at
  // its parents, not a search per group above it.
  Parents chain_above{};
  std::array<bool, CAM_GROUP_VIEW_COUNT> chain_listed{};
  for (int i = 0; i < count; ++i) {
    covered[i] = false;
    const Parents& first = parents[static_cast<std::size_t>(i)];
    for (int view = 0; view < CAM_GROUP_VIEW_COUNT && !covered[i]; ++view) {
      if (!first[view]) continue;
      if (first[view] != chain_above[view]) {
        chain_above[view] = first[view];
        chain_listed[view] = false;
        for (const PARAM* p = first[view]; p && !chain_listed[view]; p = CAM_ask_parent_in_view(p, view))
          chain_listed[view] = is_listed(p);
      }
      covered[i] = chain_listed[view];
    }
  }
}

PARAM* CAM_ask_tree_root(int view) { return SETUP_ask_root(SETUP_ask_current_setup(), view); }
SETUP* CAM_ask_setup_of_object(const PARAM* object) { return object ? object->setup() : nullptr; }

PARAM* CAM_ask_parent_in_view(const PARAM* object, int view) {
  const SETUP* setup = CAM_ask_setup_of_object(object);
  return setup ? setup->parent(object, view) : nullptr;
}

const std::vector<PARAM*>& CAM_ask_members(const PARAM* object) {
  const SETUP* setup = CAM_ask_setup_of_object(object);
  return setup ? setup->members(object) : kNoMembers;
}

int CAM_ask_member_position(const PARAM* object, int view) {
  const SETUP* setup = CAM_ask_setup_of_object(object);
  return setup ? setup->position(object, view) : -1;
}

bool CAM_is_null_group(const PARAM* object) {
  const SETUP* setup = CAM_ask_setup_of_object(object);
  return setup && setup->is_null_group(object);
}

PARAM* SETUP_ask_mct_null(const SETUP* setup) { return setup ? setup->null_group(CAM_VIEW_MACHINE) : nullptr; }
PARAM* SETUP_ask_task_root(const SETUP* setup) { return setup ? setup->program_root() : nullptr; }
PARAM* SETUP_ask_task_null(const SETUP* setup) { return setup ? setup->null_group(CAM_VIEW_PROGRAM) : nullptr; }

bool CAM_is_system_object(const PARAM* object) {
  const SETUP* setup = CAM_ask_setup_of_object(object);
  return setup && setup->is_system(object);
}

bool NCGRP_ask_expanded(const PARAM* group) {
  const SETUP* setup = CAM_ask_setup_of_object(group);
  return setup && setup->expanded(group);
}

void NCGRP_set_expanded(PARAM* group, bool expanded) {
  if (SETUP* setup = CAM_ask_setup_of_object(group)) setup->set_expanded(group, expanded);
}

namespace {

bool is_path_owner(const PARAM* object) { return OPR_is_operation(object) || NCOPTIM_is_program(object); }

bool is_collected(const PARAM* object, bool suppressed_too) {
  return is_path_owner(object) && (suppressed_too || !OPR_is_suppressed(object));
}

void collect(PARAM* object, CAM_operation_collector& collector, bool suppressed_too) {
  if (!object) return;
  if (!NCGRP_is_group(object)) {
    if (is_collected(object, suppressed_too)) collector.take(object);
    return;
  }
  if (!collector.enter(object)) return;
  // Walked with a stack of its own: the depth of the groups is the user's.
  struct Frame {
    PARAM* group;
    std::size_t next;
  };
  std::vector<Frame> stack{{object, 0}};
  while (!stack.empty()) {
    const std::vector<PARAM*>& members = CAM_ask_members(stack.back().group);
    if (stack.back().next == members.size()) {
      PARAM* group = stack.back().group;
      stack.pop_back();
      collector.leave(group);
      continue;
    }
    PARAM* member = members[stack.back().next++];
    if (NCGRP_is_group(member)) {
      if (collector.enter(member)) stack.push_back({member, 0});
    } else if (is_collected(member, suppressed_too)) {
      collector.take(member);
    }
  }
}

}  // namespace

void SETUP_collect_operations(PARAM* object, CAM_operation_collector& collector) {
  collect(object, collector, false);
}

void SETUP_collect(PARAM* object, RING_header_s* ring, int mode) {
  if (!ring || mode != 0) return;
  struct Into : CAM_operation_collector {
    RING_header_s* ring;
    explicit Into(RING_header_s* r) : ring(r) {}
    void take(PARAM* o) override { RING_append(ring, RING_KIND_OBJECT, o); }
  } into(ring);
  collect(object, into, true);
}

void SETUP_remove_suppressed(RING_header_s* ring, int mode) {
  if (!ring || mode != 0) return;
  for (RING_node_s* node = ring->first; node;) {
    RING_node_s* next = node->next;
    const auto* object = static_cast<const PARAM*>(node->app_data);
    if (object && is_path_owner(object) && OPR_is_suppressed(object)) RING_disconnect_node(ring, node);
    node = next;
  }
}

std::vector<PARAM*> SETUP_collect_operations(PARAM* object) {
  struct List : CAM_operation_collector {
    std::vector<PARAM*> objects;
    void take(PARAM* o) override { objects.push_back(o); }
  } list;
  SETUP_collect_operations(object, list);
  return std::move(list.objects);
}

int CAM_clipboard_ask_status() {
  const SETUP* setup = SETUP_ask_current_setup();
  return setup ? setup->clipboard_status() : CAM_CLIPBOARD_EMPTY;
}

void CAM_clipboard_ask_copy_buffer(PARAM*** objects, int* count) {
  *objects = nullptr;
  *count = 0;
  const SETUP* setup = SETUP_ask_current_setup();
  if (!setup || setup->copy_buffer().empty()) return;
  const std::vector<PARAM*>& buffer = setup->copy_buffer();
  auto** copy = static_cast<PARAM**>(CMEM_private_alloc_persistent(buffer.size() * sizeof(PARAM*), __FILE__, __LINE__));
  if (!copy) return;
  std::memcpy(copy, buffer.data(), buffer.size() * sizeof(PARAM*));
  *objects = copy;
  *count = static_cast<int>(buffer.size());
}

namespace {

// The setup whose clipboard root the object is; null for anything else.
SETUP* clipboard_setup(const PARAM* clipboard) {
  SETUP* setup = CAM_ask_setup_of_object(clipboard);
  return setup && setup->clipboard_root() == clipboard ? setup : nullptr;
}

SETUP& clipboard_to_change(const PARAM* clipboard) {
  SETUP* setup = clipboard_setup(clipboard);
  if (!setup) refuse(quoted_name(clipboard) + " is not the clipboard of a setup");
  return *setup;
}

}  // namespace

bool CAM_clipboard_has_cut_objects(const PARAM* clipboard) {
  const SETUP* setup = clipboard_setup(clipboard);
  return setup && setup->clipboard_mode() == 1;
}

bool CAM_clipboard_is_empty(const PARAM* clipboard) {
  const SETUP* setup = clipboard_setup(clipboard);
  return setup && setup->members(clipboard).empty();
}

int CAM_clipboard_ask_count(const PARAM* clipboard) {
  const SETUP* setup = clipboard_setup(clipboard);
  return setup ? static_cast<int>(setup->members(clipboard).size()) : 0;
}

int CAM_clipboard_ask_source_view(const PARAM* clipboard) {
  const SETUP* setup = clipboard_setup(clipboard);
  return setup ? setup->clipboard_source_view() : -1;
}

void CAM_clipboard_clear(PARAM* clipboard) { clipboard_to_change(clipboard).clear_clipboard(); }

void CAM_clipboard_remove(PARAM* clipboard, PARAM* object) { clipboard_to_change(clipboard).clipboard_remove(object); }

void CAM_clipboard_set_source_view(PARAM* clipboard, int view) {
  clipboard_to_change(clipboard).set_clipboard_source_view(view);
}

bool OPT_template_accepts(const PARAM* template_object, const PARAM* object) {
  if (!template_object || !object) return false;
  const Kind kind = kind_of(template_object);
  const Kind member = kind_of(object);
  for (const auto& rule : kAcceptance)
    if (rule.group == kind) return std::find(rule.members.begin(), rule.members.end(), member) != rule.members.end();
  return false;
}
