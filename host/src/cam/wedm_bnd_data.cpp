/*
 * Stores the boundary objects of wire-EDM operations by tag, ordered lists of tags, and counts per
 * operation, all in one state per host context. Lists and builders keep tags instead of object
 * pointers, so the object is looked up at each use and a deleted one reads as null. List edits log
 * their own reversal for undo, while a builder's caller must ask for a snapshot with LogForUndo
 * before it changes the object.
 */
#include "host/cam/wedm_bnd_data.hpp"

#include <deque>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/cam/undo.hpp"

namespace {

// Undo actions and callers hold raw pointers to the lists, so these live in a deque that only
// grows at its end and does not move them.
struct WedmBndState {
  std::map<std::uint32_t, ZQS::Cam::IBndCustomData> by_operation;
  std::deque<ZQS::JAM::ObjectList> lists;
  std::map<std::uint32_t, int> logged_in_step;  // builder tag -> undo step it was last logged in
  // By tag: the sync reads every entry's object in each pass (elements stay in place).
  std::unordered_map<std::uint32_t, WEDM_bnd_object_s> objects;
  std::map<std::uint32_t, std::pair<int, int>> counts;  // tabs and event points per operation
};
WedmBndState& wedm_bnd_data_state() { return host::context().slot<WedmBndState>(); }

constexpr int kWireEdmClasses[] = {CAM_CLASS_WEDM_EXT, CAM_CLASS_WEDM_INT, CAM_CLASS_WEDM_NOCORE, CAM_CLASS_WEDM_OPEN,
                                   CAM_CLASS_WEOP};

}  // namespace

std::uint32_t ZQS::Cam::IBndCustomData::Object(int index) const {
  return index >= 0 && index < ObjectCount() ? list_->entries[static_cast<std::size_t>(index)] : 0;
}

// ---- the list object and its "ObjectList" interface ------------------------------------------

namespace {

using ZQS::JAM::ObjectList;

// at_end_too separates inserting from touching an entry: in a list of three, position 3 is valid
// for an insert but not for a removal.
bool wedm_list_position_ok(const ObjectList* list, int position, bool at_end_too) {
  if (!list || position < 0) return false;
  const int size = static_cast<int>(list->entries.size());
  return at_end_too ? position <= size : position < size;
}

int wedm_list_count(const ObjectList* list) { return list ? static_cast<int>(list->entries.size()) : 0; }

std::uint32_t wedm_list_tag_at(const ObjectList* list, int position) {
  return wedm_list_position_ok(list, position, false) ? list->entries[static_cast<std::size_t>(position)] : 0;
}

// The target counts in the list after the removal. With A, B, C, moving from 0 to 2 leaves B, C
// and then gives B, C, A. Swapping the two arguments reverses it: C, the list's A now at 2, goes
// back to 0. The positions are unchecked here, so callers must have checked them.
void wedm_list_move(ObjectList* list, int to, int from) {
  auto& e = list->entries;
  const std::uint32_t tag = e[static_cast<std::size_t>(from)];
  e.erase(e.begin() + from);
  e.insert(e.begin() + to, tag);
}

// Equal positions return early, so that no undo action is logged for a move that changes nothing.
// The undo calls the plain move rather than this function, and so logs nothing itself.
void wedm_list_reorder(ObjectList* list, int to, int from) {
  if (!wedm_list_position_ok(list, to, false) || !wedm_list_position_ok(list, from, false) || to == from) return;
  wedm_list_move(list, to, from);
  UNDO_log_action(list, [list, to, from] { wedm_list_move(list, from, to); });
}

// The tag is copied before the erase because the undo has to put it back. The logged position fits
// only the list as it stood right after this edit, so later edits have to be undone first.
void wedm_list_remove(ObjectList* list, int position) {
  if (!wedm_list_position_ok(list, position, false)) return;
  auto& e = list->entries;
  const std::uint32_t tag = e[static_cast<std::size_t>(position)];
  e.erase(e.begin() + position);
  UNDO_log_action(list, [list, tag, position] {
    list->entries.insert(list->entries.begin() + position, tag);
  });
}

// A position equal to the size appends. The undo erases by position, not by tag, since the same
// tag may occur more than once.
void wedm_list_insert(ObjectList* list, std::uint32_t tag, int position) {
  if (!wedm_list_position_ok(list, position, true)) return;
  list->entries.insert(list->entries.begin() + position, tag);
  UNDO_log_action(list, [list, position] { list->entries.erase(list->entries.begin() + position); });
}

// Only the initializer's effect matters: it offers the interface by name at static initialization,
// with a factory that makes a new instance per call.
[[maybe_unused]] const bool g_object_list_offered = host::register_builtin_journal_interface(
    "ObjectList", [] { return std::make_unique<ZQS::JAM::ObjectListInterface>(); });

}  // namespace

int ZQS::JAM::ObjectListInterface::AskCount(const ObjectList* list) { return wedm_list_count(list); }
std::uint32_t ZQS::JAM::ObjectListInterface::AskTagAt(const ObjectList* list, int position) {
  return wedm_list_tag_at(list, position);
}
void ZQS::JAM::ObjectListInterface::RemoveAt(ObjectList* list, int position) { wedm_list_remove(list, position); }
void ZQS::JAM::ObjectListInterface::Reorder(ObjectList* list, int to, int from) { wedm_list_reorder(list, to, from); }
void ZQS::JAM::ObjectListInterface::InsertAt(ObjectList* list, std::uint32_t tag, int position) {
  wedm_list_insert(list, tag, position);
}

// The argument is not used: each call makes a new empty list with its own tag. The list belongs to
// the context state, so the caller does not free it.
ZQS::JAM::ObjectList* ZQS::UICOMPJA_listFactory::object(std::uint32_t) {
  ZQS::JAM::ObjectList& list = wedm_bnd_data_state().lists.emplace_back();
  list.tag = host::new_tag();
  return &list;
}

// ---- the builders -------------------------------------------------------------------------------

std::uint32_t ZQS::CamBuilder::WedmCustomBoundaryDataBuilderFactory::Create(const PARAM* operation,
                                                                             std::uint32_t item,
                                                                             const RING_header_s* ring) {
  // The object was created in this same call, so the lookup on the next line cannot give null.
  const std::uint32_t tag = WEDM_create_bnd_object(item, WEOP__ask_axis_type(operation));
  WEDM_ask_bnd_object(tag)->ring = ring;
  return tag;
}

void ZQS::CamBuilder::WedmCustomBoundaryDataBuilder::SetBndItem(std::uint32_t item) {
  if (WEDM_bnd_object_s* o = WEDM_ask_bnd_object(tag_)) o->boundary = item;
}
std::uint32_t ZQS::CamBuilder::WedmCustomBoundaryDataBuilder::AskBndItem() const {
  const WEDM_bnd_object_s* o = WEDM_ask_bnd_object(tag_);
  return o ? o->boundary : 0;
}
const RING_header_s* ZQS::CamBuilder::WedmCustomBoundaryDataBuilder::AskRing() const {
  const WEDM_bnd_object_s* o = WEDM_ask_bnd_object(tag_);
  return o ? o->ring : nullptr;
}
void ZQS::CamBuilder::WedmCustomBoundaryDataBuilder::ClearRing() {
  if (WEDM_bnd_object_s* o = WEDM_ask_bnd_object(tag_)) o->ring = nullptr;
}
void ZQS::CamBuilder::WedmCustomBoundaryDataBuilder::Notify(int notification) {
  if (WEDM_bnd_object_s* o = WEDM_ask_bnd_object(tag_)) o->notifications.push_back(notification);
}
// Takes a snapshot of the object as it is now, so it must run before the change. One snapshot per
// undo step is enough: at mark count 4 the first call logs and further calls return, and at 5 the
// next call logs again.
void ZQS::CamBuilder::WedmCustomBoundaryDataBuilder::LogForUndo() {
  WEDM_bnd_object_s* o = WEDM_ask_bnd_object(tag_);
  if (!o) return;
  const int step = UNDO_ask_mark_count();
  auto [it, fresh] = wedm_bnd_data_state().logged_in_step.try_emplace(tag_, step);
  if (!fresh && it->second == step) return;
  it->second = step;
  const std::uint32_t tag = tag_;
  const WEDM_bnd_object_s before = *o;
  // The object is looked up by tag when the undo runs, since it may have been deleted by then.
  // Assigning in place keeps pointers to the object valid.
  UNDO_log_action(o, [tag, before] {
    if (WEDM_bnd_object_s* now = WEDM_ask_bnd_object(tag)) *now = before;
  });
}

// The first ask creates an empty entry for the operation. The returned pointer stays valid when
// other operations are added.
ZQS::Cam::IBndCustomData* ZQS::Cam::AskBndCustomData(const PARAM* object) {
  if (!WEDM_is_wire_edm_operation(object)) return nullptr;
  return &wedm_bnd_data_state().by_operation[object->GetTag()];
}

bool WEDM_is_wire_edm_operation(const ZQS::PARAM* object) {
  if (!object) return false;
  for (int id : kWireEdmClasses)
    if (CAM_is_of_class(object, id)) return true;
  return false;
}

// Only tag, boundary and axis type are filled in; a ring is attached by the caller if there is
// one.
std::uint32_t WEDM_create_bnd_object(std::uint32_t boundary, int axis_type) {
  const std::uint32_t tag = host::new_tag();
  WEDM_bnd_object_s& o = wedm_bnd_data_state().objects[tag];
  o.tag = tag;
  o.boundary = boundary;
  o.axis_type = axis_type;
  return tag;
}

// The pointer stays good until the object is deleted: a rehash of the map moves buckets, not
// elements.
WEDM_bnd_object_s* WEDM_ask_bnd_object(std::uint32_t tag) {
  auto it = wedm_bnd_data_state().objects.find(tag);
  return it == wedm_bnd_data_state().objects.end() ? nullptr : &it->second;
}

// Removes the object alone. A list that holds the tag keeps it, and lookups with it then give
// null.
void WEDM_delete_bnd_object(std::uint32_t tag) { wedm_bnd_data_state().objects.erase(tag); }

// The number of tabs is the operation's attribute (undone with the tab
// arrays it counts); a stored count below 0 reads 0.
int WEOP__ask_num_tabs(const ZQS::PARAM* operation) {
  if (!WEDM_is_wire_edm_operation(operation)) return 0;
  const int count = operation->ask_int(WEOP_ATT_NUM_TABS);
  return count < 0 ? 0 : count;
}

// A negative count is ignored and the former one stays, unlike set_wedm_counts, which turns it
// into 0.
void WEOP__set_num_tabs(ZQS::PARAM* operation, int count) {
  if (WEDM_is_wire_edm_operation(operation) && count >= 0) operation->set_int(WEOP_ATT_NUM_TABS, count);
}

int WEOP__ask_num_ude_points(const ZQS::PARAM* operation) {
  if (!WEDM_is_wire_edm_operation(operation)) return 0;
  auto it = wedm_bnd_data_state().counts.find(operation->GetTag());
  return it == wedm_bnd_data_state().counts.end() ? 0 : it->second.second;
}

namespace host::cam {
// Negative numbers become 0: tabs -3 with 5 event points stores 0 and 5. The tabs also go to the
// attribute because WEOP__ask_num_tabs reads them there, whereas the event points are read from
// the map.
void set_wedm_counts(ZQS::PARAM* operation, int tabs, int event_points) {
  if (!operation) return;
  wedm_bnd_data_state().counts[operation->GetTag()] = {tabs < 0 ? 0 : tabs, event_points < 0 ? 0 : event_points};
  WEOP__set_num_tabs(operation, tabs < 0 ? 0 : tabs);
}
}  // namespace host::cam
