// The CAM core's display of tool paths outside replay: an expanded copy of
// a path (PATH_entity) whose events answer their queries in constant time
// (t-value, previous motion, feed in force, tool position, delta), the
// path-display index over a range of its events (PTHDSP) with its permanent
// display, the arc spaces through two motions, and the global motion record
// with its colour table by motion type.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "host/ask_ahead.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/toolpath.hpp"
#include "host/geom/part.hpp"
#include "host/om/object_model.hpp"

struct ZQUI_selection_s;

// Object-model classes of the expanded path and of the path-display index.
constexpr int CAM_CLASS_PATH_ENTITY = 262;
constexpr int CAM_CLASS_PTHDSP = 263;

// An event of this kind is no motion but has a position of its own (its end point).
inline constexpr int PATH_EVENT_POSITION = 406;
// A warning the generation left in the path (no motion, no position).
inline constexpr int PATH_EVENT_WARNING = 400;
// Feed units of a feed event: none given, per minute, per revolution.
inline constexpr int PATH_FEED_UNIT_NONE = 0;
inline constexpr int PATH_FEED_UNIT_PER_MINUTE = 1;
inline constexpr int PATH_FEED_UNIT_PER_REVOLUTION = 2;

// Errors the index raises where the core cannot index or show a range.
inline constexpr int PTHDSP_kNothingToIndex = 66;
inline constexpr int PTHDSP_kDisplayUnavailable = 950001;

namespace ZQS {

using PATH_event = PATH_event_s;

// What an expanded path knows of each of its events.
// The small fields come last, together, so that no padding lies between
// the 8-byte ones: a path holds one of these per event. The offset and the
// contact point, which few events have, lie beside in the path's list of
// offsets (PATH_entity::offsets_of): with the event's address beside it, a
// record takes 56 bytes, not 104.
struct PATH_event_info_s {
  PATH_event_s* previous_motion = nullptr;  // the last motion before the event
  PATH_event_s* next_motion = nullptr;      // the first motion after the event
  const PATH_event_s* master = nullptr;     // the event of the operation's path it was made from
  double tvalue = 0.0;                      // the event's parameter along the path
  double feed = 0.0;                        // the feed rate in force at the event
  // One more than the place of the event's offsets in its path's list; 0
  // for an event drawn where it is (no delta, no contact point).
  std::uint32_t offsets = 0;
  std::int8_t feed_unit = 0;                // the unit of the feed in force (PATH_FEED_UNIT_*)
  bool has_feed = false;                    // a feed event came before it
  bool contact = false;                     // a contact event: its tool position is the contact point
};
static_assert(sizeof(PATH_event_info_s) <= 48, "an expanded path holds one per event");

// The offsets of an event that has some: the offset it is drawn with, and
// the contact point of a contact event.
struct PATH_event_offsets_s {
  host::geom::Vec3 delta;
  host::geom::Vec3 contact_point;
};

// An expanded copy of a path: the events in order with what each knows.
// Made by OPR_expand_path / OPR_expand_given_path; it lives until
// OPR_delete_path_and_link deletes it.
class PATH_entity : public OM::TaggedObject {
 public:
  PATH_entity() = default;
  PATH_entity(const PATH_entity&) = delete;
  PATH_entity& operator=(const PATH_entity&) = delete;

  const CAM_tool_path& events() const { return path_; }
  // Null for an event of another path.
  const PATH_event_info_s* info(const PATH_event_s* event) const;
  // The event's place in the path (0 for the first event, one more for
  // each next one); kNoPlace for an event of another path. Found from the
  // event's address without reading the event, so that a pick can tell
  // whether two events follow one another without a trip to memory for
  // each, and reads a t-value (below) without waiting for the event's line.
  static constexpr std::size_t kNoPlace = ~std::size_t{0};
  std::size_t place(const PATH_event_s* event) const;
  // Whether the path holds the event, and the event's t-value (0 for an
  // event of another path); neither reads the event.
  bool holds(const PATH_event_s* event) const { return place(event) != kNoPlace; }
  double tvalue(const PATH_event_s* event) const;
  bool has_initial_position() const { return has_initial_; }
  // The tolerances the path was expanded in (0 and 0 when none were given).
  double intol() const { return intol_; }
  double outtol() const { return outtol_; }
  const host::geom::Vec3& initial_position() const { return initial_; }
  // The first and last events made from a master; both null for none.
  std::pair<PATH_event_s*, PATH_event_s*> events_of(const PATH_event_s* master) const;
  // The offsets of an event's record; null for an event without any.
  const PATH_event_offsets_s* offsets_of(const PATH_event_info_s& info) const {
    return info.offsets == 0 ? nullptr : &offsets_[info.offsets - 1];
  }

  // An event's address and its place in a list beside: an open table of
  // these (a power of two of slots, at most half of them used; an empty
  // slot has no event) finds a place in one or two reads, with no node
  // allocated per event.
  struct EventSlot {
    const PATH_event_s* event = nullptr;
    std::uint32_t place = 0;
  };

 private:
  friend struct PathEntityBuilder;
  CAM_tool_path path_;
  // What each event of path_ knows, in path order, beside the event it is
  // for: an event finds its record by the place it keeps (one read, no
  // table), and the event beside the record tells a stranger from its own.
  struct InfoRecord {
    const PATH_event_s* event = nullptr;
    PATH_event_info_s info;
  };
  std::vector<InfoRecord> infos_;
  std::vector<PATH_event_offsets_s> offsets_;  // of the few events with any (PATH_event_info_s::offsets)
  // The events of path_ lie in runs one after another in memory (the
  // path's blocks); each run's address range and the place of its first
  // event, by address, give an event's place from its address alone. The
  // path never changes once made, so the runs stay true while it lives.
  struct EventRun {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    std::uint32_t place = 0;
  };
  std::vector<EventRun> runs_;
  // The t-values by place again, 8 bytes an event: scattered picks read a
  // line of this array instead of one of the records (56 bytes an event).
  std::vector<double> tvalues_;
  // The events of the source path, and the first and last event made from
  // each (in the source's order), made on the first question about them
  // from the records: most expanded paths are drawn and never asked, the
  // table's writes land all over memory, and the pairs would be 16 more
  // bytes an event held by every path.
  mutable std::once_flag master_slots_made_;
  mutable std::vector<EventSlot> master_slots_;
  mutable std::vector<std::pair<PATH_event_s*, PATH_event_s*>> made_from_;
  bool has_initial_ = false;
  host::geom::Vec3 initial_;
  double intol_ = 0.0;
  double outtol_ = 0.0;
};

// The path-display index over the events first to last of an expanded path.
class PTHDSP : public OM::TaggedObject {
 public:
  PTHDSP() = default;
  PTHDSP(const PTHDSP&) = delete;
  PTHDSP& operator=(const PTHDSP&) = delete;

  // What inserting a neighbour reads and writes (the path, the operation
  // and the links) lies side by side, within 32 bytes of each other.
  PATH_entity* path = nullptr;
  PARAM* operation = nullptr;
  // Neighbours in a list of indexes over disjoint ranges of one path.
  PTHDSP* next = nullptr;
  PTHDSP* previous = nullptr;
  PATH_event_s* first = nullptr;
  PATH_event_s* last = nullptr;
  bool displayed = false;  // shown permanently
  int highlight = 0;       // 0 plain, 1 highlighted, 2 super-highlighted
  tag_t entity = NULL_TAG; // the part entity picks select while shown (type 126)
};

}  // namespace ZQS

// Asks memory ahead for what PTHDSP_insert_before / _after read and write
// of an index beside which a new one goes (its path, operation and links):
// a caller that knows the index and its neighbour some work before linking
// them has their lines on the way instead of waiting for each in turn.
inline void PTHDSP_ask_ahead(const ZQS::PTHDSP* index) {
  host::ask_line_ahead_for_write(&index->path);
  host::ask_line_ahead_for_write(&index->previous);
}

// The operation's path expanded into a new PATH_entity; null when it has
// none in memory. The two further arguments are the core's options (0).
ZQS::PATH_entity* OPR_expand_path(PARAM* operation, int option, int flags);
// The same in the display tolerances of a listing (intol, outtol), which the
// expanded path keeps.
ZQS::PATH_entity* OPR_expand_path_in_tolerance(PARAM* operation, double intol, double outtol);
// The same for a path the caller gives (an NC optimisation program's).
ZQS::PATH_entity* OPR_expand_given_path(PARAM* operation, const CAM_tool_path* path);
// Deletes an expanded path and forgets it; null is ignored. The arrays it
// held beside its events stay in the context for the next path expanded
// (the largest set given back), until released.
void OPR_delete_path_and_link(ZQS::PATH_entity* path);
void PATH_ENTITY_release_spare_arrays();
std::size_t PATH_ENTITY_spare_array_bytes();
// Expanded paths alive in this context (for the record).
int PATH_ENTITY_ask_live_count();

PATH_event_s* PATH_ENTITY_ask_first_event(const ZQS::PATH_entity* path);
PATH_event_s* PATH_ENTITY_ask_last_event(const ZQS::PATH_entity* path);
PATH_event_s* PATH_ENTITY_ask_next_event(const ZQS::PATH_entity* path, const PATH_event_s* event);
// The event's t-value in its expanded path (0 for an event of no expanded
// path). The pieces of a motion expanded into several (set_event_pieces)
// have t-values of their own, in steps from their master's towards the next
// master's.
double PATH_EVENT__ask_tvalue(const ZQS::PATH_entity* path, const PATH_event_s* event);
// Event queries through the path; each answers in constant time.
bool PATH_ENTITY_is_motion(const ZQS::PATH_entity* path, const PATH_event_s* event);
int PATH_ENTITY_ask_event_kind(const ZQS::PATH_entity* path, const PATH_event_s* event);
int PATH_ENTITY_ask_motion_type(const ZQS::PATH_entity* path, const PATH_event_s* event);
// 0 straight, 1 and 2 circular, 5 and 6 helical, 7 NURBS.
int PATH_ENTITY_ask_motion_shape(const ZQS::PATH_entity* path, const PATH_event_s* event);
// The feed rate in force at the event; false when no feed was set before it.
bool PATH_ENTITY_ask_feed_value(const ZQS::PATH_entity* path, const PATH_event_s* event, double* feed);
void PATH_ENTITY_ask_end_point(const ZQS::PATH_entity* path, const PATH_event_s* event, double point[3]);
// The tool position: the end point for a regular event, the contact point for a contact event.
void PATH_ENTITY_ask_tool_position(const ZQS::PATH_entity* path, const PATH_event_s* event, double point[3]);
PATH_event_s* PATH_ENTITY_ask_previous_motion(const ZQS::PATH_entity* path, const PATH_event_s* event);
// The motion event the path holds at the event: the event itself for a
// motion or an event of kind 406, else the motion before it.
PATH_event_s* PATH_ENTITY_ask_motion_event(const ZQS::PATH_entity* path, const PATH_event_s* event);
void PATH_EVENT__ask_delta(const ZQS::PATH_entity* path, const PATH_event_s* event, double delta[3]);
// The event of the operation's own path the expanded event was made from
// (its master); null for an event of no expanded path. A helical or NURBS
// motion of the operation's path may be expanded into several motions, all
// with the same master.
PATH_event_s* PATH_EVENT__ask_master(const ZQS::PATH_entity* path, const PATH_event_s* event);
// The path's own event for an event: the event itself when the path holds
// it; for an event of the path it was expanded from (a master), its first
// expanded event (`which` 0) or its last (`which` -1). Null when the path
// has neither.
PATH_event_s* PATH_ENTITY_ask_event(const ZQS::PATH_entity* path, const PATH_event_s* event, int which);
// The first and last expanded events of a master; false (both null) when
// the path has none.
bool PATH_ENTITY_ask_events_of_master(const ZQS::PATH_entity* path, const PATH_event_s* master, PATH_event_s** first,
                                      PATH_event_s** last);
// The first motion after the event; null at the end.
PATH_event_s* PATH_ENTITY_ask_next_motion(const ZQS::PATH_entity* path, const PATH_event_s* event);
// The motion k motions away from the event (k > 0 forward, k < 0 back):
// k = 0 is the event itself when it is a motion, else null; null when the
// path ends first. Costs |k| steps.
PATH_event_s* PATH_ENTITY_ask_motion_k_away(const ZQS::PATH_entity* path, const PATH_event_s* event, long long k);
// The feed in force at the event with its unit (PATH_FEED_UNIT_*); false
// when no feed was set before it.
bool PATH_ENTITY_ask_feed_data(const ZQS::PATH_entity* path, const PATH_event_s* event, double* feed, int* unit);
// The path's initial tool position; false when it has none.
bool PTHDSP__initial_tool_position(const ZQS::PATH_entity* path, double point[3]);

// The index over a range; raises error 66 for a range without events.
ZQS::PTHDSP* PTHDSP_create_index(PATH_event_s* first, PATH_event_s* last, ZQS::PATH_entity* path, int option,
                                 PARAM* operation);
// Shows the indexed range permanently (the operation's tool path is shown).
void PTHDSP_display_range_perm(ZQS::PTHDSP* index, int option);
PATH_event_s* PTHDSP_ask_first_event(const ZQS::PTHDSP* index);
PATH_event_s* PTHDSP_ask_last_event(const ZQS::PTHDSP* index);
ZQS::PATH_entity* PTHDSP_ask_path(const ZQS::PTHDSP* index);
// Takes the range off the screen and deletes the index, taking it out of its
// list; null is ignored. A redraw other than 0 redraws the graphics window.
void PTHDSP_delete_index(ZQS::PTHDSP* index, int redraw);
// The index after or before one in its list; null at the end.
ZQS::PTHDSP* PTHDSP_ask_next_index(const ZQS::PTHDSP* index);
ZQS::PTHDSP* PTHDSP_ask_previous_index(const ZQS::PTHDSP* index);
namespace ZQS {
// A walk over a list of indexes from one of them to the list's tail: each
// Next answers the next index (the start first), null past the tail.
class PTHDSP_iterator {
 public:
  explicit PTHDSP_iterator(PTHDSP* start) : next_(start) {}
  PTHDSP* Next();

 private:
  PTHDSP* next_;
};
class PTHDSP_iteratorFactory {
 public:
  static PTHDSP_iterator iterator(PTHDSP* start);
};
}  // namespace ZQS

// A list of indexes over the events first to last, at most `per_index`
// events each (a `per_index` below 1 is taken as 1), appended to `list`
// (null: a new list); answers the list's first index. The flag is the
// core's option (off). Raises error 66 for a range without events.
ZQS::PTHDSP* PTHDSP_create_index_list(ZQS::PTHDSP* list, PATH_event_s* first, PATH_event_s* last,
                                      ZQS::PATH_entity* path, int per_index, bool flag, PARAM* operation);
// Appends indexes over the events first to last (at most `per_index` events
// each) at the tail of the list; the flag is the core's option. False (the
// list unchanged) without a list or for events that are not the list's path's.
bool PTHDSP_append_index_list(ZQS::PTHDSP* list, PATH_event_s* first, PATH_event_s* last, int per_index, bool flag);
// Shows every range of the list permanently.
void PTHDSP_display_perm_list(ZQS::PTHDSP* list);
// Deletes every index of the list; null is ignored.
void PTHDSP_delete_index_list(ZQS::PTHDSP* list, int redraw);
// Highlights (1), super-highlights (2) or shows plainly (0) every range of the list.
void PTHDSP_highlight_list(ZQS::PTHDSP* list, int how);
// Whether the event lies in a range of the list.
bool PTHDSP_list_has_event(const ZQS::PTHDSP* list, const PATH_event_s* event);

// Picking a shown tool path: a permanently shown index is a part entity of
// type 126 (made when it is shown, deleted with the index) standing at the
// tool position of its first positioned event, named after its operation and
// its place in its list from 1 ("CAVITY_MILL/1": a pick by name takes the
// first display of that name the selection takes). A pick in the graphics window
// selects that entity with where it was picked; the picked event is the one
// of its range whose tool position lies nearest.
inline constexpr int ENTITY_PATH_DISPLAY = 126;
// The entity of a shown index; NULL_TAG while the index is not shown.
tag_t PTHDSP_ask_entity(const ZQS::PTHDSP* index);
// The index an entity of type 126 stands for; null for any other tag.
ZQS::PTHDSP* PTHDSP_ask_index_of_entity(tag_t entity);
// The event of the entity's range nearest to `position` (absolute; the first
// of equally near ones); null for a tag that names no shown index.
PATH_event_s* PTHDSP_ask_picked_event(tag_t entity, const double position[3]);
// Whether the tag is the entity of an index of the list.
bool PTHDSP_list_has_entity(const ZQS::PTHDSP* list, tag_t entity);

// Events of these kinds mark where display data begin and end; they have
// no look of their own, so a range grows over them to the next event.
inline constexpr int PATH_EVENT_DISPLAY_MARK_BEGIN = 613;
inline constexpr int PATH_EVENT_DISPLAY_MARK_END = 614;
// The event before one in its path; null at the start.
PATH_event_s* PATH_ENTITY_ask_previous_event(const ZQS::PATH_entity* path, const PATH_event_s* event);

// A new index over first to last, linked into the list of `index` right
// before (insert_before) or after it, made highlighted when asked. The
// segment count is the core's look of each event (recorded). Raises error
// 66 for a range without events, and an internal error for an index the
// display does not know.
ZQS::PTHDSP* PTHDSP_insert_before(ZQS::PTHDSP* index, PATH_event_s* first, PATH_event_s* last, int segments,
                                  bool highlight);
ZQS::PTHDSP* PTHDSP_insert_after(ZQS::PTHDSP* index, PATH_event_s* first, PATH_event_s* last, int segments,
                                 bool highlight);
// Moves the start (when `start` is given) or the end of the range.
void PTHDSP_index_update(ZQS::PTHDSP* index, PATH_event_s* start, PATH_event_s* end);
// Grows the range's box over the event (counted).
void PTHDSP_update_box(ZQS::PTHDSP* index, PATH_event_s* event);
// Shows one range permanently.
void PTHDSP_display_single_perm(ZQS::PTHDSP* index);
// Whether the event lies in a range of the list from head to tail.
bool PTHDSP_is_event_in_index_list(const PATH_event_s* event, const ZQS::PTHDSP* head, const ZQS::PTHDSP* tail);
bool PTHDSP_is_index_at_head(const ZQS::PTHDSP* index);
bool PTHDSP_is_index_at_tail(const ZQS::PTHDSP* index);
// Sets the highlight of a displayed object by its tag (a path-display
// index: plain or highlighted).
void ES_set_highlit(std::uint32_t tag, bool highlight);

// The link of a path's events first to last with the display data of the
// events (spike and extendable marks, by the two spike tolerances). The
// path keeps one link; setting it up again replaces it, deleting a path
// without one does nothing. Null paths are ignored.
void PATH__init_link_td(ZQS::PATH_entity* path, PATH_event_s* first, PATH_event_s* last, bool mark_spikes,
                        bool mark_extendable, int* flag, void* reserved, const double tolerances[2],
                        void* reserved2);
void PATH__delete_link_td(ZQS::PATH_entity* path, PATH_event_s* first, PATH_event_s* last);
bool PATH__has_link_td(const ZQS::PATH_entity* path);
int PTHDSP_ask_live_count();
// Deletes the indexes whose expanded path was deleted before them.
void PTHDSP_cleanup_orphans();
bool PTHDSP_path_event_is_regular(const ZQS::PATH_entity* path, const PATH_event_s* event);

// The arc of a circular motion from the previous motion's position to the
// event's: centre, frame (rows x towards the start, y, the arc axis),
// radius and angles. Answers 1 when the arc exists (the two positions lie at
// the radius about the centre), 0 otherwise. The contact form takes the
// events' contact points.
struct PTHDSP_arc_space_s {
  double centre[3] = {0, 0, 0};
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double radius = 0.0;
  double start_angle = 0.0;
  double end_angle = 0.0;
};
int PTHDSP__create_arc_space(const ZQS::PATH_entity* path, const PATH_event_s* previous, const PATH_event_s* event,
                             PTHDSP_arc_space_s* arc);
int PTHDSP__create_contact_arc_space(const ZQS::PATH_entity* path, const PATH_event_s* previous,
                                     const PATH_event_s* event, PTHDSP_arc_space_s* arc);

// The global motion record's colour table: a colour index per motion type
// slot, as the path colours of an object fill it.
inline constexpr int CAM_kMotionColourSlots = 11;
int* CAM_ask_motion_colour_table();

namespace host::cam {
// Host side: what the generator records beside the events of a path. An
// event of a source path keeps its t-value, delta and contact point into
// every expansion; a path keeps its initial tool position.
void set_event_tvalue(const PATH_event_s* event, double tvalue);
void set_event_delta(const PATH_event_s* event, host::geom::Vec3 delta);
void set_event_contact(const PATH_event_s* event, host::geom::Vec3 contact_point);
void set_initial_tool_position(const CAM_tool_path* path, host::geom::Vec3 position);
// A motion of a source path expanded into `pieces` motions (straight pieces
// ending evenly along it, the last at its end point); 1 or less: one.
void set_event_pieces(const PATH_event_s* event, int pieces);
// The unit of a feed event of a source path (PATH_FEED_UNIT_*; per minute
// when not given).
void set_feed_unit(const PATH_event_s* event, int unit);
// Host side: the next index creation (where = 0) or permanent display
// (where = 1) raises host::Error with the code; code 0 stops that.
void fail_next_path_display(int where, int code);
// Permanent displays of ranges made in this context.
int permanent_path_displays();
// Redraws of the graphics window that deleting indexes asked for.
int path_display_redraws();
// Box updates of ranges (PTHDSP_update_box) made in this context.
int path_display_box_updates();
// Links set up (PATH__init_link_td) in this context.
int path_links_made();
// What the last link set-up was given.
struct PathLinkSetup {
  const ZQS::PATH_entity* path = nullptr;
  const PATH_event_s* first = nullptr;
  const PATH_event_s* last = nullptr;
  bool mark_spikes = false;
  bool mark_extendable = false;
  double tolerances[2] = {0, 0};
};
PathLinkSetup last_path_link();
// The shown indexes that are highlighted, oldest first, each as the tool
// positions it runs through (from the position before its first event).
std::vector<std::vector<host::geom::Vec3>> highlighted_path_ranges();
// The toolkit's side of a gesture in the graphics window on events of shown
// tool paths: each event is picked on the first shown index holding it (in
// the order shown) that the selection takes (entity type 126 enabled, its
// filter callback asked with the index's object tag). A pick (1) or pick
// of many (5) puts the objects on the selection's picked list, an unpick
// (3, 6) on its deselect list, a rest of the cursor (13) makes the object
// the preselected one; each object carries its events as event data. The
// preselection's end (12), leave (15) and clearing (24) pick nothing. Then
// the gesture is reported to the selection's owner. Answers how many
// events found an object (gestures that find none are not reported).
int path_gesture(ZQUI_selection_s* selection, int gesture, const std::vector<PATH_event_s*>& events);
}  // namespace host::cam
