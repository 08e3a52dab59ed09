/*
 * Expands tool paths into entities that hold a copy of each event with its previous and next
 * motion, feed and t-value, and shows ranges of those events as linked indexes. Facts recorded for
 * source events through the setters of host::cam are read during expansion, so they must be set
 * before it. An index refers to its path without owning it; showing it creates a part entity by
 * which it can be picked. The display state of the context keeps sets of live paths and indexes,
 * against which several functions check a pointer before using it. Gestures map picked events back
 * to shown indexes and then to a selection.
 */
#include "host/cam/path_display.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/open_set.hpp"
#include "host/toolkit/selection_record.hpp"

using host::geom::Vec3;
using ZQS::PATH_entity;
using ZQS::PATH_event_info_s;
using ZQS::PATH_event_offsets_s;
using ZQS::PTHDSP;

namespace {

// Both classes must be registered before make() asks the object factory for one; the constant's
// initialiser sees to that at program start.
const bool kPathDisplayRegistered = [] {
  OM_register_host_class(CAM_CLASS_PATH_ENTITY, "ZQS::PATH_entity", "ZQS::OM::TaggedObject",
                         ZQS::OM::create_in_place<PATH_entity>, ZQS::OM::size_of_class<PATH_entity>);
  OM_register_host_class(CAM_CLASS_PTHDSP, "ZQS::PTHDSP", "ZQS::OM::TaggedObject", ZQS::OM::create_in_place<PTHDSP>,
                         ZQS::OM::size_of_class<PTHDSP>);
  return true;
}();

// The keys are addresses of source events and source paths, not of the copies in an expanded path.
// PathEntityBuilder::expand is the reader.
struct SourceFacts {
  std::unordered_map<const PATH_event_s*, double> tvalues;
  std::unordered_map<const PATH_event_s*, Vec3> deltas;
  std::unordered_map<const PATH_event_s*, Vec3> contacts;
  std::unordered_map<const CAM_tool_path*, Vec3> initial_positions;
  std::unordered_map<const PATH_event_s*, int> pieces;
  std::unordered_map<const PATH_event_s*, int> feed_units;
};

struct DisplayState {
  // Looked up by address in one array each: a path display of thousands of
  // ranges reads no scattered set nodes.
  host::OpenSet<const PATH_entity*, host::AddressHome> paths;
  host::OpenSet<const PTHDSP*, host::AddressHome> indexes;
  // A failure to be raised once: place 0 stands for making an index, place 1 for displaying one,
  // and -1 for none.
  int fail_where = -1;
  int fail_code = 0;
  int permanent = 0;
  int redraws = 0;
  std::unordered_map<tag_t, PTHDSP*> entities;  // the entities of shown indexes
  int box_updates = 0;
  int links_made = 0;
  host::OpenSet<const PATH_entity*, host::AddressHome> links;
  host::cam::PathLinkSetup last_link;
  int colours[CAM_kMotionColourSlots] = {};
};

SourceFacts& facts() { return host::context().slot<SourceFacts>(); }
DisplayState& path_display_state() { return host::context().slot<DisplayState>(); }

template <class T>
T* make(int class_id) {
  return static_cast<T*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
}

// Disarms itself before raising, so the call after the failed one goes through.
void fail_if_asked(int where) {
  DisplayState& s = path_display_state();
  if (s.fail_where != where || s.fail_code == 0) return;
  const int code = s.fail_code;
  s.fail_where = -1;
  s.fail_code = 0;
  ERROR_raise(code, __FILE__, __LINE__, "the path display failed with error " + std::to_string(code));
}

// A null path or an event the path does not hold gets an empty record, which spares the callers a
// null test: they read no feed, no motions and no contact.
const PATH_event_info_s& info_of(const PATH_entity* path, const PATH_event_s* event) {
  static const PATH_event_info_s kNone;
  const PATH_event_info_s* info = path ? path->info(event) : nullptr;
  return info ? *info : kNone;
}

bool is_motion(const PATH_event_s* event) { return event && event->kind == PATH_EVENT_MOTION; }

// What the generator recorded for an event in one of the facts' tables;
// null when nothing. Most paths have nothing recorded: an empty table is
// not hashed into.
template <class Map>
const typename Map::mapped_type* fact_of(const Map& facts, const PATH_event_s* event) {
  if (facts.empty()) return nullptr;
  const auto it = facts.find(event);
  return it == facts.end() ? nullptr : &it->second;
}

void path_display_refuse_empty_range(const PATH_event_s* first, const PATH_event_s* last, const PATH_entity* path) {
  if (!path || !first || !last || !path->holds(first) || !path->holds(last))
    ERROR_raise(PTHDSP_kNothingToIndex, __FILE__, __LINE__, "the path display has no events to index");
}

// A new index over the events first to last, known to the display.
// A shown index becomes a part entity that picks select, named after its
// operation and its place in its list ("CAVITY_MILL/1").
void path_display_show(PTHDSP* index, int place) {
  // The count rises at every showing, while the entity, with its name, is created at the first one
  // and kept afterwards.
  index->displayed = true;
  ++path_display_state().permanent;
  if (index->entity != NULL_TAG) return;
  const std::string name = (index->operation ? index->operation->name() : std::string("PATH")) + "/" +
                           std::to_string(place);
  index->entity = host::geom::create_entity(ENTITY_PATH_DISPLAY, 0, name);
  path_display_state().entities[index->entity] = index;
  // The entity's point is the tool position at the first event of the range that has one. A range
  // without motions or positions leaves the point as it was created.
  for (const PATH_event_s* e = index->first; e && index->path; e = CAM_tool_path::next(e)) {
    if (is_motion(e) || e->kind == PATH_EVENT_POSITION) {
      double at[3];
      PATH_ENTITY_ask_tool_position(index->path, e, at);
      host::geom::find(index->entity)->point = Vec3::from(at);
      break;
    }
    if (e == index->last) break;
  }
}

// Joining the index to a list is left to the caller; the index merely stores the pointers it is
// given.
PTHDSP* path_display_new_index(PATH_event_s* first, PATH_event_s* last, PATH_entity* path, PARAM* operation) {
  PTHDSP* index = make<PTHDSP>(CAM_CLASS_PTHDSP);
  index->first = first;
  index->last = last;
  index->path = path;
  index->operation = operation;
  path_display_state().indexes.insert(index);
  return index;
}

}  // namespace

namespace ZQS {

namespace {

using EventSlot = PATH_entity::EventSlot;

std::size_t slot_of(const PATH_event_s* event, std::size_t mask) {
  // Events lie at least 8 bytes apart; Fibonacci hashing spreads their addresses.
  const auto bits = reinterpret_cast<std::uintptr_t>(event) >> 3;
  // The mask cuts the hash to the table's length, which works only for a power of two; slots_for
  // makes no other lengths.
  return static_cast<std::size_t>((static_cast<std::uint64_t>(bits) * 0x9E3779B97F4A7C15ull) >> 20) & mask;
}

// The place of an event in the table; null when the table does not hold it.
const EventSlot* find_slot(const std::vector<EventSlot>& slots, const PATH_event_s* event) {
  if (slots.empty() || !event) return nullptr;
  const std::size_t mask = slots.size() - 1;
  // Linear probing that wraps at the end. It ends because slots_for leaves at least half the slots
  // empty, and an empty slot proves absence since entries are not removed.
  for (std::size_t i = slot_of(event, mask);; i = (i + 1) & mask) {
    if (slots[i].event == event) return &slots[i];
    if (!slots[i].event) return nullptr;
  }
}

// An event already in the table has its slot overwritten, so a key occurs once. The table must not
// be empty.
void put_slot(std::vector<EventSlot>& slots, EventSlot slot) {
  const std::size_t mask = slots.size() - 1;
  std::size_t i = slot_of(slot.event, mask);
  while (slots[i].event && slots[i].event != slot.event) i = (i + 1) & mask;
  slots[i] = slot;
}

// A table with room for `count` events without growing.
std::vector<EventSlot> slots_for(std::size_t count) {
  // Doubles from 16 until at least half stays free: 8 events get 16 slots, 10 events get 32.
  std::size_t size = 16;
  while (size < 2 * count) size *= 2;
  return std::vector<EventSlot>(size);
}

}  // namespace

// The event carries its own place, so no search is needed. An event of another path can carry the
// same place, which is why the record's event is compared as well.
const PATH_event_info_s* PATH_entity::info(const PATH_event_s* event) const {
  if (!event || event->expanded_place_ >= infos_.size()) return nullptr;
  const InfoRecord& record = infos_[event->expanded_place_];
  return record.event == event ? &record.info : nullptr;
}

// Finds an event's place from its address alone and never reads through the pointer. It needs the
// runs sorted by address, as expand leaves them. For a run beginning at place 100, the address
// three events after its start gives 103.
std::size_t PATH_entity::place(const PATH_event_s* event) const {
  const auto at = reinterpret_cast<std::uintptr_t>(event);
  if (runs_.empty() || at < runs_.front().begin) return kNoPlace;
  // The last run beginning at or before the address, halving without a
  // branch to mispredict: picks land in any run.
  const EventRun* run = runs_.data();
  for (std::size_t n = runs_.size(); n > 1;) {
    const std::size_t half = n / 2;
    run = run[half].begin <= at ? run + half : run;
    n -= half;
  }
  const std::uintptr_t offset = at - run->begin;
  // Rejects an address in the gap behind the run and one that points into the middle of an event.
  if (at >= run->end || offset % sizeof(PATH_event_s) != 0) return kNoPlace;
  return run->place + offset / sizeof(PATH_event_s);
}

// 0.0 is the answer for an unknown event, and also a valid t-value for the first one.
double PATH_entity::tvalue(const PATH_event_s* event) const {
  const std::size_t at = place(event);
  return at == kNoPlace ? 0.0 : tvalues_[at];
}

// Gives the first and last copy made from a source event, or two nulls. The table is built at the
// first call, so paths never asked this way do not pay for it; call_once keeps concurrent first
// calls from building it twice.
std::pair<PATH_event_s*, PATH_event_s*> PATH_entity::events_of(const PATH_event_s* master) const {
  std::call_once(master_slots_made_, [this] {
    // The records in path order: the events made from one master follow
    // one another.
    const PATH_event_s* previous_master = nullptr;
    for (const InfoRecord& record : infos_) {
      auto* event = const_cast<PATH_event_s*>(record.event);
      // A master split into three pieces yields one pair holding the first and the third piece;
      // any other master yields a pair with the same event twice.
      if (!made_from_.empty() && record.info.master == previous_master)
        made_from_.back().second = event;
      else
        made_from_.emplace_back(event, event);
      previous_master = record.info.master;
    }
    master_slots_ = slots_for(made_from_.size());
    // The key is the source event and the stored number is the pair's index in `made_from_`.
    for (std::size_t place = 0; place < made_from_.size(); ++place)
      put_slot(master_slots_, {infos_[made_from_[place].first->expanded_place_].info.master,
                               static_cast<std::uint32_t>(place)});
  });
  const EventSlot* slot = find_slot(master_slots_, master);
  return slot ? made_from_[slot->place] : std::pair<PATH_event_s*, PATH_event_s*>{nullptr, nullptr};
}

// Builds an expanded path in one pass over the source: every event learns
// its previous motion and the feed in force as the walk passes it.
struct PathEntityBuilder {
  // The arrays a deleted expanded path held beside its events, emptied, for
  // the next path expanded in the context. A path shown again and again
  // (each display expands it anew and deletes the one before) then writes
  // its records into memory it already has: arrays this large come fresh
  // from the system on every allocation, and every page of fresh memory
  // costs a fault on its first write (a growing share of the time past the
  // processor's caches). One set is kept, the largest given back, until a
  // path takes it or the spare is released (PATH_ENTITY_release_spare_arrays).
  struct SpareArrays {
    std::vector<PATH_entity::InfoRecord> infos;
    std::vector<double> tvalues;
  };
  static SpareArrays& spare() { return host::context().slot<SpareArrays>(); }

  // The arrays of a path about to be deleted go to the spare when they are
  // larger than those it holds.
  static void give_back(PATH_entity* entity) {
    // Comparing the capacity of one array is enough, because make_room reserves both for the same
    // number of events.
    SpareArrays& s = spare();
    if (entity->infos_.capacity() <= s.infos.capacity()) return;
    s.infos = std::move(entity->infos_);
    s.tvalues = std::move(entity->tvalues_);
    // clear() drops the records but keeps the capacity, which is the point of the spare.
    s.infos.clear();
    s.tvalues.clear();
  }

  // Room for `events` records in the new path's arrays: the spare's when it
  // has room enough and is not more than twice as large (a short path does
  // not hold on to a long one's memory), else fresh.
  static void make_room(PATH_entity* entity, std::size_t events) {
    SpareArrays& s = spare();
    // For 10000 events a spare of 10000 to 20000 fits. For 100 events the limit is 2 * 4096, so
    // anything from 100 up to 8192 is taken.
    if (s.infos.capacity() >= events && s.infos.capacity() <= 2 * std::max<std::size_t>(events, 4096)) {
      entity->infos_ = std::move(s.infos);
      entity->tvalues_ = std::move(s.tvalues);
      // The moved-from vectors are replaced by fresh empty ones, so the spare counts as taken.
      s = SpareArrays{};
    }
    // Costs nothing when the spare was taken, since it already has the room.
    entity->infos_.reserve(events);
    entity->tvalues_.reserve(events);
  }

  static void set_tolerances(PATH_entity* entity, double intol, double outtol) {
    entity->intol_ = intol;
    entity->outtol_ = outtol;
  }
  // Copies the source in a single walk, then spreads the t-values of split motions and sorts the
  // address runs. Both later steps need the finished path. The caller gets the entity and returns
  // it through OPR_delete_path_and_link.
  static PATH_entity* expand(const CAM_tool_path& source) {
    PATH_entity* entity = make<PATH_entity>(CAM_CLASS_PATH_ENTITY);
    // Deletion and the orphan check recognise a path by this entry.
    path_display_state().paths.insert(entity);
    const SourceFacts& f = facts();
    make_room(entity, source.size());
    PATH_event_s* previous_motion = nullptr;
    // The events since the last motion wait for theirs: each motion made is
    // the next motion of those, whose records were just written and are
    // still in the cache, so no second walk over the whole path (hundreds
    // of bytes an event, far past the cache on a long path) sets them.
    std::size_t waiting_from = 0;
    // A motion expanded into pieces gives each piece a t-value of its own
    // between its master's and the next master's, so that picks and index
    // ranges can tell the pieces apart.
    struct Split {
      PATH_event_s* first;
      PATH_event_s* last;
      int pieces;
    };
    std::vector<Split> splits;
    bool has_feed = false;
    double feed = 0.0;
    int feed_unit = PATH_FEED_UNIT_NONE;
    // Counts source events, not copies, so the default t-value of an event is its ordinal in the
    // source path, starting at 0.
    double position = 0.0;
    Vec3 at;  // where the tool stands before the event
    for (const PATH_event_s* e = source.first(); e; e = CAM_tool_path::next(e), position += 1.0) {
      // Handled before the event's own record is written, so a feed event already shows the feed
      // it sets. Without a recorded unit the feed is taken as per minute.
      if (e->kind == PATH_EVENT_FEED) {
        has_feed = true;
        feed = e->value;
        const int* unit = fact_of(f.feed_units, e);
        feed_unit = unit ? *unit : PATH_FEED_UNIT_PER_MINUTE;
      }
      int pieces = 1;
      // Splitting is for motions alone, and a recorded number below 1 counts as one piece.
      if (is_motion(e))
        if (const int* p = fact_of(f.pieces, e)) pieces = std::max(1, *p);
      PATH_event_s* first_copy = nullptr;
      PATH_event_s* copy = nullptr;
      for (int piece = 1; piece <= pieces; ++piece) {
        PATH_event_s event = *e;
        if (pieces > 1) {
          // Straight pieces along the motion; the last ends where it ends.
          event.motion_kind = PATH_MOTION_LINE;
          // A motion from x = 0 to x = 8 in four pieces ends at 2, 4 and 6. The last piece keeps
          // the copied end point, so rounding cannot shift it.
          if (piece < pieces) event.end = at + (e->end - at) * (static_cast<double>(piece) / pieces);
        }
        copy = entity->path_.append(std::move(event));
        if (!first_copy) first_copy = copy;
        PATH_event_info_s info;
        info.previous_motion = previous_motion;
        info.master = e;
        info.tvalue = position;
        // A recorded t-value replaces the ordinal; pieces of one motion get the same value here
        // and are told apart after the walk.
        if (const double* t = fact_of(f.tvalues, e)) info.tvalue = *t;
        const Vec3* delta = fact_of(f.deltas, e);
        const Vec3* contact = fact_of(f.contacts, e);
        // Offsets are stored apart because few events may need them. The number kept in the record
        // is the size after the push, so it starts at 1 and 0 is never given out.
        if (delta || contact) {
          entity->offsets_.push_back({delta ? *delta : Vec3{}, contact ? *contact : Vec3{}});
          info.offsets = static_cast<std::uint32_t>(entity->offsets_.size());
          info.contact = contact != nullptr;
        }
        info.has_feed = has_feed;
        info.feed = feed;
        info.feed_unit = static_cast<std::int8_t>(feed_unit);
        // Must be taken before the record is pushed, as the size is then the index the record will
        // get.
        copy->expanded_place_ = static_cast<std::uint32_t>(entity->infos_.size());
        entity->infos_.push_back({copy, info});
        entity->tvalues_.push_back(info.tvalue);
        const auto address = reinterpret_cast<std::uintptr_t>(copy);
        // A copy lying directly behind the previous one extends the current run; otherwise a new
        // run begins. Runs therefore number the gaps in memory, not the events, and place() has
        // little to search.
        if (!entity->runs_.empty() && entity->runs_.back().end == address)
          entity->runs_.back().end += sizeof(PATH_event_s);
        else
          entity->runs_.push_back({address, address + sizeof(PATH_event_s), copy->expanded_place_});
        if (is_motion(copy)) {
          // The range starts at the previous motion itself, which thereby learns its successor.
          // Events after the last motion keep a null next motion.
          for (std::size_t place = waiting_from; place < copy->expanded_place_; ++place)
            entity->infos_[place].info.next_motion = copy;
          waiting_from = copy->expanded_place_;
          // Changed after the record was written, so a motion's previous motion is the one before
          // it, not itself. For the second piece of a split it is the first piece.
          previous_motion = copy;
        }
      }
      if (pieces > 1) splits.push_back({first_copy, copy, pieces});
      // Updated once per source event, after its pieces, because they are all measured from the
      // point where the motion began.
      if (is_motion(e) || e->kind == PATH_EVENT_POSITION) at = e->end;
    }
    // A master's t-value is its first copy's, and the next master's first
    // copy follows a split's last piece: the first piece of a split keeps
    // its master's, so the t-values read here are never ones changed by an
    // earlier split.
    for (const Split& split : splits) {
      const double base = entity->tvalues_[split.first->expanded_place_];
      const PATH_event_s* after = CAM_tool_path::next(split.last);
      // The last event of the path has no successor and is given a width of 1.
      const double next = after ? entity->tvalues_[after->expanded_place_] : base + 1.0;
      // Recorded t-values need not rise; when the next one is not larger, a width of 1 keeps the
      // pieces in increasing order.
      const double step = next > base ? next - base : 1.0;
      PATH_event_s* piece = split.first;
      // The t-value is held twice, in the compact array that tvalue() reads and in the event's
      // record, and both must change together.
      for (int k = 0; k < split.pieces && piece; ++k, piece = CAM_tool_path::next(piece))
        entity->tvalues_[piece->expanded_place_] = entity->infos_[piece->expanded_place_].info.tvalue =
            base + step * k / split.pieces;
    }
    // The runs were gathered in path order, but the search in place() depends on address order.
    // Each run carries its first place, so sorting loses nothing.
    std::sort(entity->runs_.begin(), entity->runs_.end(),
              [](const PATH_entity::EventRun& a, const PATH_entity::EventRun& b) { return a.begin < b.begin; });
    if (auto p = f.initial_positions.find(&source); p != f.initial_positions.end()) {
      entity->has_initial_ = true;
      entity->initial_ = p->second;
    }
    return entity;
  }
};

}  // namespace ZQS

ZQS::PATH_entity* OPR_expand_path(PARAM* operation, int /*option*/, int /*flags*/) {
  const CAM_tool_path* path = OPR_ask_tool_path(operation);
  return path ? ZQS::PathEntityBuilder::expand(*path) : nullptr;
}

ZQS::PATH_entity* OPR_expand_path_in_tolerance(PARAM* operation, double intol, double outtol) {
  ZQS::PATH_entity* entity = OPR_expand_path(operation, 0, 0);
  if (entity) ZQS::PathEntityBuilder::set_tolerances(entity, intol, outtol);
  return entity;
}

ZQS::PATH_entity* OPR_expand_given_path(PARAM* /*operation*/, const CAM_tool_path* path) {
  return path ? ZQS::PathEntityBuilder::expand(*path) : nullptr;
}

// Erasing from the set comes first and doubles as the test: a pointer already deleted or never
// expanded here is left alone without being read. Indexes over the path are not removed;
// PTHDSP_cleanup_orphans finds them later.
void OPR_delete_path_and_link(ZQS::PATH_entity* path) {
  if (!path || !path_display_state().paths.erase(path)) return;
  path_display_state().links.erase(path);
  // Has to happen before the deletion, which would free the arrays together with the path.
  ZQS::PathEntityBuilder::give_back(path);
  OM_delete_object(path);
}

void PATH_ENTITY_release_spare_arrays() { ZQS::PathEntityBuilder::spare() = {}; }

// Measured by capacity, since the spare arrays are kept empty.
std::size_t PATH_ENTITY_spare_array_bytes() {
  const auto& s = ZQS::PathEntityBuilder::spare();
  return s.infos.capacity() * sizeof(s.infos[0]) + s.tvalues.capacity() * sizeof(double);
}

int PATH_ENTITY_ask_live_count() { return static_cast<int>(path_display_state().paths.size()); }

PATH_event_s* PATH_ENTITY_ask_first_event(const ZQS::PATH_entity* path) {
  return path ? path->events().first() : nullptr;
}
PATH_event_s* PATH_ENTITY_ask_last_event(const ZQS::PATH_entity* path) {
  return path ? path->events().last() : nullptr;
}
PATH_event_s* PATH_ENTITY_ask_next_event(const ZQS::PATH_entity*, const PATH_event_s* event) {
  return CAM_tool_path::next(event);
}

double PATH_EVENT__ask_tvalue(const ZQS::PATH_entity* path, const PATH_event_s* event) {
  return path ? path->tvalue(event) : 0.0;
}

bool PATH_ENTITY_is_motion(const ZQS::PATH_entity*, const PATH_event_s* event) { return is_motion(event); }
int PATH_ENTITY_ask_event_kind(const ZQS::PATH_entity*, const PATH_event_s* event) { return event ? event->kind : 0; }
// Events that are not motions answer PATH_MOTION_UNDEFINED here, while the shape below answers a
// line for them.
int PATH_ENTITY_ask_motion_type(const ZQS::PATH_entity*, const PATH_event_s* event) {
  return is_motion(event) ? event->motion_type : PATH_MOTION_UNDEFINED;
}
int PATH_ENTITY_ask_motion_shape(const ZQS::PATH_entity*, const PATH_event_s* event) {
  return is_motion(event) ? event->motion_kind : PATH_MOTION_LINE;
}

// False for events before the first feed event and for unknown events; `feed` is then left
// untouched.
bool PATH_ENTITY_ask_feed_value(const ZQS::PATH_entity* path, const PATH_event_s* event, double* feed) {
  const PATH_event_info_s& info = info_of(path, event);
  if (!info.has_feed) return false;
  if (feed) *feed = info.feed;
  return true;
}

void PATH_ENTITY_ask_end_point(const ZQS::PATH_entity*, const PATH_event_s* event, double point[3]) {
  (event ? event->end : Vec3{}).to(point);
}

// Prefers the recorded contact point to the programmed end point. A set contact flag implies that
// the path exists and holds offsets, so neither is tested again.
void PATH_ENTITY_ask_tool_position(const ZQS::PATH_entity* path, const PATH_event_s* event, double point[3]) {
  const PATH_event_info_s& info = info_of(path, event);
  if (info.contact)
    path->offsets_of(info)->contact_point.to(point);
  else
    PATH_ENTITY_ask_end_point(path, event, point);
}

PATH_event_s* PATH_ENTITY_ask_previous_motion(const ZQS::PATH_entity* path, const PATH_event_s* event) {
  return info_of(path, event).previous_motion;
}

// An event that places the tool answers itself; any other, such as a feed change, answers the last
// motion before it, or null at the start of the path.
PATH_event_s* PATH_ENTITY_ask_motion_event(const ZQS::PATH_entity* path, const PATH_event_s* event) {
  if (!event) return nullptr;
  if (is_motion(event) || event->kind == PATH_EVENT_POSITION) return const_cast<PATH_event_s*>(event);
  return PATH_ENTITY_ask_previous_motion(path, event);
}

// Writes the zero vector when no offsets are recorded or the path is null.
void PATH_EVENT__ask_delta(const ZQS::PATH_entity* path, const PATH_event_s* event, double delta[3]) {
  const PATH_event_info_s& info = info_of(path, event);
  const PATH_event_offsets_s* offsets = path ? path->offsets_of(info) : nullptr;
  (offsets ? offsets->delta : Vec3{}).to(delta);
}

PATH_event_s* PATH_EVENT__ask_master(const ZQS::PATH_entity* path, const PATH_event_s* event) {
  return const_cast<PATH_event_s*>(info_of(path, event).master);
}

// An event the path already holds comes back as it is. A source event is translated into its copy:
// for a split motion a negative `which` selects the last piece, any other value the first.
PATH_event_s* PATH_ENTITY_ask_event(const ZQS::PATH_entity* path, const PATH_event_s* event, int which) {
  if (!path || !event) return nullptr;
  if (path->holds(event)) return const_cast<PATH_event_s*>(event);
  const auto [first, last] = path->events_of(event);
  return which < 0 ? last : first;
}

bool PATH_ENTITY_ask_events_of_master(const ZQS::PATH_entity* path, const PATH_event_s* master, PATH_event_s** first,
                                      PATH_event_s** last) {
  // The outputs are written in either case and become null when nothing was made from the master.
  const auto [from, to] = path && master ? path->events_of(master) : std::pair<PATH_event_s*, PATH_event_s*>{};
  if (first) *first = from;
  if (last) *last = to;
  return from != nullptr;
}

PATH_event_s* PATH_ENTITY_ask_next_motion(const ZQS::PATH_entity* path, const PATH_event_s* event) {
  return info_of(path, event).next_motion;
}

// Follows the next-motion links for positive k and the previous-motion links for negative k. From
// the third motion, 2 leads to the fifth and -1 to the second; running off either end gives null.
PATH_event_s* PATH_ENTITY_ask_motion_k_away(const ZQS::PATH_entity* path, const PATH_event_s* event, long long k) {
  if (!path || !path->holds(event)) return nullptr;
  // Zero steps from an event that is not a motion has no motion to name, so the answer is null.
  if (k == 0) return is_motion(event) ? const_cast<PATH_event_s*>(event) : nullptr;
  const PATH_event_s* at = event;
  for (long long step = 0; at && step < (k > 0 ? k : -k); ++step)
    at = k > 0 ? info_of(path, at).next_motion : info_of(path, at).previous_motion;
  return const_cast<PATH_event_s*>(at);
}

bool PATH_ENTITY_ask_feed_data(const ZQS::PATH_entity* path, const PATH_event_s* event, double* feed, int* unit) {
  const PATH_event_info_s& info = info_of(path, event);
  if (!info.has_feed) return false;
  if (feed) *feed = info.feed;
  if (unit) *unit = info.feed_unit;
  return true;
}

bool PTHDSP__initial_tool_position(const ZQS::PATH_entity* path, double point[3]) {
  if (!path || !path->has_initial_position()) return false;
  path->initial_position().to(point);
  return true;
}

// Makes a single index that is not yet shown. Raises an error when the path does not hold both
// events.
ZQS::PTHDSP* PTHDSP_create_index(PATH_event_s* first, PATH_event_s* last, ZQS::PATH_entity* path, int /*option*/,
                                 PARAM* operation) {
  fail_if_asked(0);
  path_display_refuse_empty_range(first, last, path);
  return path_display_new_index(first, last, path, operation);
}

void PTHDSP_display_range_perm(ZQS::PTHDSP* index, int /*option*/) {
  fail_if_asked(1);
  if (!index || !path_display_state().indexes.contains(index)) return;
  // An index shown by this call is named as the first of its list, wherever it stands.
  path_display_show(index, 1);
  if (index->operation) DISP_show_tool_path(index->operation->GetTag());
}

PATH_event_s* PTHDSP_ask_first_event(const ZQS::PTHDSP* index) { return index ? index->first : nullptr; }
PATH_event_s* PTHDSP_ask_last_event(const ZQS::PTHDSP* index) { return index ? index->last : nullptr; }
ZQS::PATH_entity* PTHDSP_ask_path(const ZQS::PTHDSP* index) { return index ? index->path : nullptr; }

void PTHDSP_delete_index(ZQS::PTHDSP* index, int redraw) {
  // A pointer the display does not know, such as one deleted before, is dropped here before
  // anything is read from it.
  if (!index || !path_display_state().indexes.erase(index)) return;
  if (index->displayed && index->operation) DISP_remove_tool_path(index->operation->GetTag());
  if (index->entity != NULL_TAG) {
    path_display_state().entities.erase(index->entity);
    host::geom::delete_entity(index->entity);
  }
  // The neighbours are joined to each other, so the list survives. Whoever held the list by its
  // first index must go on from the next one.
  if (index->previous) index->previous->next = index->next;
  if (index->next) index->next->previous = index->previous;
  if (redraw != 0) ++path_display_state().redraws;
  OM_delete_object(index);
}

// Cuts the range into consecutive indexes of `per_index` events and appends them to the list. Ten
// events at four per index give ranges of 4, 4 and 2. Returns the given list, or the first new
// index when the list was null.
ZQS::PTHDSP* PTHDSP_create_index_list(ZQS::PTHDSP* list, PATH_event_s* first, PATH_event_s* last,
                                      ZQS::PATH_entity* path, int per_index, bool /*flag*/, PARAM* operation) {
  fail_if_asked(0);
  path_display_refuse_empty_range(first, last, path);
  // Zero or a negative number counts as one event per index; the inner loop would behave the same,
  // but the bound is stated here.
  per_index = std::max(per_index, 1);
  PTHDSP* tail = list;
  while (tail && tail->next) tail = tail->next;
  PATH_event_s* from = first;
  while (from) {
    PATH_event_s* to = from;
    // Stops early at the last event or at the end of the path, which leaves the final index
    // shorter.
    for (int count = 1; count < per_index && to != last && CAM_tool_path::next(to); ++count)
      to = CAM_tool_path::next(to);
    PTHDSP* index = path_display_new_index(from, to, path, operation);
    if (tail) {
      tail->next = index;
      index->previous = tail;
    } else {
      list = index;
    }
    tail = index;
    // Neighbouring indexes share no event: the next range begins behind the end of this one.
    from = to == last ? nullptr : CAM_tool_path::next(to);
  }
  return list;
}

// Reports an unsuitable list or range by returning false, where PTHDSP_create_index_list would
// raise an error.
bool PTHDSP_append_index_list(ZQS::PTHDSP* list, PATH_event_s* first, PATH_event_s* last, int per_index, bool flag) {
  if (!list || !path_display_state().indexes.contains(list) || !list->path || !first || !last ||
      !list->path->holds(first) || !list->path->holds(last))
    return false;
  // The range is walked forward until `last` is met. With the ends swapped it would never be met,
  // and the walk would run on to the end of the path.
  if (PATH_EVENT__ask_tvalue(list->path, first) > PATH_EVENT__ask_tvalue(list->path, last)) return false;
  PTHDSP_create_index_list(list, first, last, list->path, per_index, flag, list->operation);
  return true;
}

// Numbers the indexes from 1 by their place in the list, and the number becomes part of the
// entity's name. The operation's tool path is shown at most once for the whole list.
void PTHDSP_display_perm_list(ZQS::PTHDSP* list) {
  fail_if_asked(1);
  bool shown = false;
  int place = 0;
  for (PTHDSP* index = list; index; index = index->next) {
    ++place;
    if (!path_display_state().indexes.contains(index)) continue;
    path_display_show(index, place);
    if (!shown && index->operation) DISP_show_tool_path(index->operation->GetTag());
    shown = true;
  }
}

void PTHDSP_delete_index_list(ZQS::PTHDSP* list, int redraw) {
  while (list) {
    // Read before the deletion, after which the index can no longer be asked for its successor.
    PTHDSP* next = list->next;
    // The redraw request is passed on with the last index alone, so a list causes at most one
    // redraw.
    PTHDSP_delete_index(list, next ? 0 : redraw);
    list = next;
  }
}

void PTHDSP_highlight_list(ZQS::PTHDSP* list, int how) {
  for (PTHDSP* index = list; index; index = index->next) index->highlight = how;
}

// Walks the events of each range up to and including its last one, so the cost grows with the
// length of the path.
bool PTHDSP_list_has_event(const ZQS::PTHDSP* list, const PATH_event_s* event) {
  for (const PTHDSP* index = list; index && event; index = index->next) {
    if (!index->path) continue;
    for (const PATH_event_s* e = index->first; e; e = CAM_tool_path::next(e)) {
      if (e == event) return true;
      if (e == index->last) break;
    }
  }
  return false;
}

tag_t PTHDSP_ask_entity(const ZQS::PTHDSP* index) {
  return index && path_display_state().indexes.contains(index) ? index->entity : NULL_TAG;
}

// Null for an entity that belongs to no shown index. Entries appear at the first showing and go
// when the index is deleted.
ZQS::PTHDSP* PTHDSP_ask_index_of_entity(tag_t entity) {
  const auto& entities = path_display_state().entities;
  const auto it = entities.find(entity);
  return it == entities.end() ? nullptr : it->second;
}

// Compares the pick with the tool positions of the events in the range and returns the nearest.
// Distances between events do not count, so a pick near the middle of a long line goes to
// whichever end is closer.
PATH_event_s* PTHDSP_ask_picked_event(tag_t entity, const double position[3]) {
  const PTHDSP* index = PTHDSP_ask_index_of_entity(entity);
  if (!index || !index->path || !position) return nullptr;
  const Vec3 at = Vec3::from(position);
  PATH_event_s* nearest = nullptr;
  double best = 0.0;
  for (PATH_event_s* e = index->first; e; e = CAM_tool_path::next(e)) {
    if (is_motion(e) || e->kind == PATH_EVENT_POSITION) {
      double point[3];
      PATH_ENTITY_ask_tool_position(index->path, e, point);
      const Vec3 d = Vec3::from(point) - at;
      // The squared distance orders the events just as the distance does and needs no square root.
      const double distance = d.x * d.x + d.y * d.y + d.z * d.z;
      // The strict comparison lets the earlier event win when two are equally near.
      if (!nearest || distance < best) {
        nearest = e;
        best = distance;
      }
    }
    if (e == index->last) break;
  }
  // A range without any tool position still answers with its first event.
  return nearest ? nearest : index->first;
}

bool PTHDSP_list_has_entity(const ZQS::PTHDSP* list, tag_t entity) {
  for (const PTHDSP* index = list; index && entity != NULL_TAG; index = index->next)
    if (index->entity == entity) return true;
  return false;
}

// Deletes the indexes whose path is null or has been deleted. The orphans are gathered first,
// because deleting one changes the set that is being walked.
void PTHDSP_cleanup_orphans() {
  std::vector<ZQS::PTHDSP*> orphans;
  path_display_state().indexes.for_each([&orphans](const ZQS::PTHDSP* index) {
    // The path's address is merely looked up and not followed, which matters as the path may be
    // gone.
    if (!index->path || !path_display_state().paths.contains(index->path)) orphans.push_back(const_cast<ZQS::PTHDSP*>(index));
  });
  for (ZQS::PTHDSP* index : orphans) PTHDSP_delete_index(index, 0);
}

ZQS::PTHDSP* PTHDSP_ask_next_index(const ZQS::PTHDSP* index) { return index ? index->next : nullptr; }

PATH_event_s* PATH_ENTITY_ask_previous_event(const ZQS::PATH_entity*, const PATH_event_s* event) {
  return CAM_tool_path::previous(event);
}

namespace {

// Raises an internal error for an unknown index, where most functions above quietly ignore it.
ZQS::PTHDSP& known_index(ZQS::PTHDSP* index) {
  if (!index || !path_display_state().indexes.contains(index))
    ERROR_internal(__FILE__, __LINE__, "the path display does not know the index");
  return *index;
}

// Makes an index over another range of the same path and operation and links it beside the given
// one. It is not shown by this call.
ZQS::PTHDSP* neighbour_index(ZQS::PTHDSP* index, PATH_event_s* first, PATH_event_s* last, bool highlight,
                             bool after) {
  ZQS::PTHDSP& at = known_index(index);
  fail_if_asked(0);
  path_display_refuse_empty_range(first, last, at.path);
  ZQS::PTHDSP* made = path_display_new_index(first, last, at.path, at.operation);
  made->highlight = highlight ? 1 : 0;
  if (after) {
    // With A before C, inserting B after A sets B's links first, then C's back link and then A's
    // next. A's next must be read before it is overwritten, or C would be lost.
    made->previous = &at;
    made->next = at.next;
    if (at.next) at.next->previous = made;
    at.next = made;
  } else {
    // The mirror image: a new index in front of the first one becomes the head, and the caller has
    // to take it as the list from then on.
    made->next = &at;
    made->previous = at.previous;
    if (at.previous) at.previous->next = made;
    at.previous = made;
  }
  return made;
}

}  // namespace

ZQS::PTHDSP* PTHDSP_insert_before(ZQS::PTHDSP* index, PATH_event_s* first, PATH_event_s* last, int /*segments*/,
                                  bool highlight) {
  return neighbour_index(index, first, last, highlight, false);
}

ZQS::PTHDSP* PTHDSP_insert_after(ZQS::PTHDSP* index, PATH_event_s* first, PATH_event_s* last, int /*segments*/,
                                 bool highlight) {
  return neighbour_index(index, first, last, highlight, true);
}

// Each end is replaced by itself and only if the path holds the new event; otherwise the old end
// stays. The order of the two is not compared.
void PTHDSP_index_update(ZQS::PTHDSP* index, PATH_event_s* start, PATH_event_s* end) {
  ZQS::PTHDSP& at = known_index(index);
  if (start && at.path && at.path->holds(start)) at.first = start;
  if (end && at.path && at.path->holds(end)) at.last = end;
}

// No box is computed here; the call is counted after the index has been checked.
void PTHDSP_update_box(ZQS::PTHDSP* index, PATH_event_s* /*event*/) {
  known_index(index);
  ++path_display_state().box_updates;
}

void PTHDSP_display_single_perm(ZQS::PTHDSP* index) {
  fail_if_asked(1);
  ZQS::PTHDSP& at = known_index(index);
  // Its place in its list names its entity, as for a list shown whole.
  int place = 1;
  for (const ZQS::PTHDSP* before = at.previous; before; before = before->previous) ++place;
  path_display_show(&at, place);
  if (at.operation) DISP_show_tool_path(at.operation->GetTag());
}

// Searches from `head` through `tail`, that one included. With a null tail, or one that is not in
// the list, the search goes to the end.
bool PTHDSP_is_event_in_index_list(const PATH_event_s* event, const ZQS::PTHDSP* head, const ZQS::PTHDSP* tail) {
  for (const ZQS::PTHDSP* index = head; index && event; index = index->next) {
    for (const PATH_event_s* e = index->first; e; e = CAM_tool_path::next(e)) {
      if (e == event) return true;
      if (e == index->last) break;
    }
    if (index == tail) break;
  }
  return false;
}

bool PTHDSP_is_index_at_head(const ZQS::PTHDSP* index) { return index && !index->previous; }
bool PTHDSP_is_index_at_tail(const ZQS::PTHDSP* index) { return index && !index->next; }

void ES_set_highlit(std::uint32_t tag, bool highlight) {
  auto* index = dynamic_cast<ZQS::PTHDSP*>(OM_ask_object_of_tag(tag));
  // A tag of anything but an index gives a null cast and is ignored.
  if (index) index->highlight = highlight ? 1 : 0;
}
ZQS::PTHDSP* PTHDSP_ask_previous_index(const ZQS::PTHDSP* index) { return index ? index->previous : nullptr; }

// Steps forward before returning, so the caller may delete the index it received, though not the
// one after it, and still go on. Returns null at the end, also when called again.
ZQS::PTHDSP* ZQS::PTHDSP_iterator::Next() {
  ZQS::PTHDSP* at = next_;
  next_ = at ? at->next : nullptr;
  return at;
}

ZQS::PTHDSP_iterator ZQS::PTHDSP_iteratorFactory::iterator(ZQS::PTHDSP* start) { return PTHDSP_iterator(start); }

// Stores the request as the last link and marks the path as linked. `flag` is cleared even for a
// null path, and null tolerances leave both at 0.
void PATH__init_link_td(ZQS::PATH_entity* path, PATH_event_s* first, PATH_event_s* last, bool mark_spikes,
                        bool mark_extendable, int* flag, void* /*reserved*/, const double tolerances[2],
                        void* /*reserved2*/) {
  if (flag) *flag = 0;
  if (!path) return;
  host::cam::PathLinkSetup& setup = path_display_state().last_link;
  setup = host::cam::PathLinkSetup{path, first, last, mark_spikes, mark_extendable, {0, 0}};
  if (tolerances) {
    setup.tolerances[0] = tolerances[0];
    setup.tolerances[1] = tolerances[1];
  }
  path_display_state().links.insert(path);
  ++path_display_state().links_made;
}

// A link is kept per path and not per range, so the events do not matter.
void PATH__delete_link_td(ZQS::PATH_entity* path, PATH_event_s* /*first*/, PATH_event_s* /*last*/) {
  path_display_state().links.erase(path);
}

bool PATH__has_link_td(const ZQS::PATH_entity* path) { return path_display_state().links.contains(path); }

int PTHDSP_ask_live_count() { return static_cast<int>(path_display_state().indexes.size()); }

// An event is regular when no contact point was recorded for it, which includes events the path
// does not hold.
bool PTHDSP_path_event_is_regular(const ZQS::PATH_entity* path, const PATH_event_s* event) {
  return !info_of(path, event).contact;
}

namespace {

// The arc about the event's centre from `from` to `to`; 0 when they do not
// lie on one circle about it.
int arc_space(const PATH_event_s* event, Vec3 from, Vec3 to, PTHDSP_arc_space_s* arc) {
  double centre[3], axis[3], radius = 0.0;
  // Motions without arc data and arcs without a positive radius have no arc to describe.
  if (!arc || !PATH_ask_arc_data(nullptr, event, centre, axis, &radius) || radius <= 0.0) return 0;
  const Vec3 c = Vec3::from(centre);
  const Vec3 z = host::geom::unitise(Vec3::from(axis), 1e-12);
  // Positions projected into the arc's plane.
  const Vec3 a = (from - c) - z * dot(from - c, z);
  // Taking away the part along the axis flattens a helix to its circle; the height difference
  // between the two points is not kept.
  const Vec3 b = (to - c) - z * dot(to - c, z);
  // Relative for large arcs and absolute for small ones: a radius of 50 allows 5e-5, a radius of
  // 0.2 allows 1e-6.
  const double tolerance = 1e-6 * std::max(1.0, radius);
  if (std::abs(length(a) - radius) > tolerance || std::abs(length(b) - radius) > tolerance) return 0;
  // The x axis points at the start of the arc, which is why the start angle is 0. Together with y
  // and z it forms a right-handed frame, so angles grow counter-clockwise about the axis.
  const Vec3 x = host::geom::unitise(a, 1e-12);
  const Vec3 y = cross(z, x);
  double end = std::atan2(dot(b, y), dot(b, x));
  // atan2 answers between -pi and pi, while the arc runs forward from 0. An end at -pi/2 becomes
  // 3/2 pi, and an end equal to the start becomes a full circle.
  if (end <= 0.0) end += 2.0 * std::numbers::pi;
  c.to(arc->centre);
  // The matrix holds the three axes one after the other, x at 0, y at 3 and z at 6.
  x.to(arc->matrix);
  y.to(arc->matrix + 3);
  z.to(arc->matrix + 6);
  arc->radius = radius;
  arc->start_angle = 0.0;
  arc->end_angle = end;
  return 1;
}

}  // namespace

// Uses the programmed end points: the arc starts where the previous event ended.
int PTHDSP__create_arc_space(const ZQS::PATH_entity*, const PATH_event_s* previous, const PATH_event_s* event,
                             PTHDSP_arc_space_s* arc) {
  if (!previous || !event) return 0;
  return arc_space(event, previous->end, event->end, arc);
}

// Uses the positions where the tool is shown, which are contact points where these were recorded.
// They must lie at the arc's own radius from its centre, or the answer is 0.
int PTHDSP__create_contact_arc_space(const ZQS::PATH_entity* path, const PATH_event_s* previous,
                                     const PATH_event_s* event, PTHDSP_arc_space_s* arc) {
  if (!previous || !event) return 0;
  double from[3], to[3];
  PATH_ENTITY_ask_tool_position(path, previous, from);
  PATH_ENTITY_ask_tool_position(path, event, to);
  return arc_space(event, Vec3::from(from), Vec3::from(to), arc);
}

// Hands out the table itself, so what a caller writes into it stays in force for the context.
int* CAM_ask_motion_colour_table() { return path_display_state().colours; }

namespace host::cam {

// Takes effect at the next expansion of the source path; paths expanded earlier keep their values.
// The same holds for the other facts set below.
void set_event_tvalue(const PATH_event_s* event, double tvalue) {
  if (event) facts().tvalues[event] = tvalue;
}
void set_event_delta(const PATH_event_s* event, host::geom::Vec3 delta) {
  if (event) facts().deltas[event] = delta;
}
void set_event_contact(const PATH_event_s* event, host::geom::Vec3 contact_point) {
  if (event) facts().contacts[event] = contact_point;
}
void set_initial_tool_position(const CAM_tool_path* path, host::geom::Vec3 position) {
  if (path) facts().initial_positions[path] = position;
}

// Any number is stored; expand raises those below 1 to one piece.
void set_event_pieces(const PATH_event_s* event, int pieces) {
  if (event) facts().pieces[event] = pieces;
}
void set_feed_unit(const PATH_event_s* event, int unit) {
  if (event) facts().feed_units[event] = unit;
}

// Arms one failure for place 0, making an index, or 1, displaying one. Code 0 disarms it, and a
// new call replaces the old request.
void fail_next_path_display(int where, int code) {
  path_display_state().fail_where = code ? where : -1;
  path_display_state().fail_code = code;
}

int permanent_path_displays() { return path_display_state().permanent; }
int path_display_box_updates() { return path_display_state().box_updates; }
int path_links_made() { return path_display_state().links_made; }
int path_display_redraws() { return path_display_state().redraws; }
PathLinkSetup last_path_link() { return path_display_state().last_link; }

// Gives one polyline of tool positions for each shown and highlighted index.
std::vector<std::vector<Vec3>> highlighted_path_ranges() {
  std::vector<std::pair<tag_t, const PTHDSP*>> shown(path_display_state().entities.begin(),
                                                     path_display_state().entities.end());
  // The entities come from an unordered map; sorting by tag gives the ranges a stable order.
  std::sort(shown.begin(), shown.end());
  std::vector<std::vector<Vec3>> ranges;
  for (const auto& [entity, index] : shown) {
    if (index->highlight == 0 || !index->path) continue;
    std::vector<Vec3> points;
    double at[3];
    // A range's first motion starts where the motion before it ended, so that point is added to
    // make the first line complete.
    if (const PATH_event_s* before = PATH_ENTITY_ask_previous_motion(index->path, index->first)) {
      PATH_ENTITY_ask_tool_position(index->path, before, at);
      points.push_back(Vec3::from(at));
    }
    for (const PATH_event_s* e = index->first; e; e = CAM_tool_path::next(e)) {
      if (is_motion(e) || e->kind == PATH_EVENT_POSITION) {
        PATH_ENTITY_ask_tool_position(index->path, e, at);
        points.push_back(Vec3::from(at));
      }
      if (e == index->last) break;
    }
    // A single point makes no line, so such a range is left out.
    if (points.size() >= 2) ranges.push_back(std::move(points));
  }
  return ranges;
}

// Plays a gesture on path events: it finds the shown index for each event, updates the selection's
// lists and then reports the gesture. Returns the number of events that hit an index, not the
// number of indexes.
int path_gesture(ZQUI_selection_s* selection, int gesture, const std::vector<PATH_event_s*>& events) {
  if (!selection) return 0;
  const SEL_filter_s& filter = selection->filter;
  const bool takes_type = filter.all_types ||
                          std::find(filter.types.begin(), filter.types.end(), ENTITY_PATH_DISPLAY) != filter.types.end();
  // The shown indexes in the order shown (their entities' tags grow).
  std::vector<std::pair<tag_t, PTHDSP*>> shown(path_display_state().entities.begin(),
                                               path_display_state().entities.end());
  std::sort(shown.begin(), shown.end());
  auto object_of = [&](PATH_event_s* event) -> tag_t {
    if (!takes_type || !event) return NULL_TAG;
    // Takes the first index, in tag order, that passes every test; an index refused by the filter
    // callback does not end the search.
    for (const auto& [entity, index] : shown) {
      if (!index->path || !index->path->holds(event)) continue;
      // Range membership is decided by t-value instead of walking the events. The pieces of a
      // split motion have values of their own, so a range that ends within a motion is told apart
      // correctly.
      const double t = PATH_EVENT__ask_tvalue(index->path, event);
      if (t < PATH_EVENT__ask_tvalue(index->path, index->first) || t > PATH_EVENT__ask_tvalue(index->path, index->last))
        continue;
      const tag_t tag = index->GetTag();
      if (selection->filter_cb && selection->filter_cb(selection, tag, selection->client_data) == 0) continue;
      return tag;
    }
    return NULL_TAG;
  };
  // Other gestures skip the lists altogether and go straight to the report, with 0 as the result.
  const bool picks = gesture == SEL_GESTURE_PICK || gesture == SEL_GESTURE_UNPICK ||
                     gesture == SEL_GESTURE_PICK_MANY || gesture == SEL_GESTURE_UNPICK_MANY ||
                     gesture == SEL_GESTURE_PRESELECT;
  int found = 0;
  if (picks) {
    // The toolkit asks the filter while the gesture is under way.
    selection->gestures.last_gesture = gesture;
    std::vector<std::pair<tag_t, std::vector<PATH_event_s*>>> objects;
    // Gestures for a single object look at the first event only, even if more are given.
    const std::size_t wanted = gesture == SEL_GESTURE_PICK_MANY || gesture == SEL_GESTURE_UNPICK_MANY ? events.size() : 1;
    for (std::size_t k = 0; k < events.size() && k < wanted; ++k) {
      const tag_t tag = object_of(events[k]);
      if (tag == NULL_TAG) continue;
      ++found;
      // Events of the same index are gathered under one entry, so the index is selected once and
      // receives all its events.
      auto it = std::find_if(objects.begin(), objects.end(), [tag](const auto& o) { return o.first == tag; });
      if (it == objects.end()) it = objects.insert(objects.end(), {tag, {}});
      it->second.push_back(events[k]);
    }
    // Cleared again once the filter has been asked for every event, before any list changes.
    selection->gestures.last_gesture = 0;
    // A gesture that hits nothing changes no list and is not reported.
    if (found == 0) return 0;
    // The list then names what this gesture released and nothing from an earlier one.
    if (gesture == SEL_GESTURE_UNPICK || gesture == SEL_GESTURE_UNPICK_MANY) selection->deselected.clear();
    for (auto& [tag, picked] : objects) {
      // The event data is attached for picking, releasing and preselecting alike, before the
      // report at the end.
      SEL_set_event_data(selection, tag, std::move(picked));
      if (gesture == SEL_GESTURE_PRESELECT) {
        SEL_set_preselected(selection, tag);
      } else if (gesture == SEL_GESTURE_UNPICK || gesture == SEL_GESTURE_UNPICK_MANY) {
        selection->deselected.push_back(tag);
      } else {
        // Picked again, it moves to the end of the list.
        SEL_remove_from_list(selection, tag);
        SEL_selected_object_s record;
        SEL_initialize_selected_object(&record, tag, ENTITY_PATH_DISPLAY, 0);
        SEL_add_to_list(selection, record);
      }
    }
  }
  SEL_report_gesture(selection, gesture);
  return found;
}

}  // namespace host::cam
