// The CAM core's machining-filter (MF) list: the chain of filters that every
// event of a tool path passes on its way out (to the display during a
// replay). A list is a ring that holds its own memory pool; each filter is a
// node with a callback and application data under integer keys (the node's
// app_list: APP_DATA__ask_app_data(&node->app_list, key)), and a
// filter hands each event on to the node after it (MF_output_event) or keeps
// it back. The core outputs an operation's path through a list as events:
// 418 where a display starts, 100 per motion (with its motion record), 401
// where the tool ends its run and 413 as the final event.
#pragma once

#include <cstdint>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"
#include "host/ring.hpp"

struct CMEM_pool_s;

// Event types (the first integer of an event).
constexpr int CEVENT_TYPE_MOTION = 100;
constexpr int CEVENT_TYPE_TOOL_END = 401;
constexpr int CEVENT_TYPE_FINAL = 413;
constexpr int CEVENT_TYPE_DISPLAY_START = 418;

// Motion shapes, the sub-type of a motion record.
constexpr int MOTION_shape_line = 0;
constexpr int MOTION_shape_circular_cw = 1;
constexpr int MOTION_shape_circular_ccw = 2;
constexpr int MOTION_shape_undefined = 4;
constexpr int MOTION_shape_helical_cw = 5;
constexpr int MOTION_shape_helical_ccw = 6;
constexpr int MOTION_shape_nurbs = 7;
// Units of a motion record's feed rate: none given, per minute, per revolution.
constexpr int MOTION_feed_unit_none = 0;
constexpr int MOTION_feed_unit_per_minute = 1;
constexpr int MOTION_feed_unit_per_revolution = 2;
// Bits of a motion's flags word.
constexpr std::uint32_t MOTION_flag_at_wall = 1u << 3;
constexpr std::uint32_t MOTION_flag_custom_feed = 1u << 4;
constexpr std::uint32_t MOTION_flag_contact = 1u << 13;

// The core's motion record. A record converted from an event of an expanded
// path (PATH_EVENT_convert) also holds where the move starts, with the tool
// axis there.
struct MOTION_s {
  double start[3] = {0, 0, 0};
  double start_axis[3] = {0, 0, 0};
  double end[3] = {0, 0, 0};
  double tool_axis[3] = {0, 0, 1};
  double arc_axis[3] = {0, 0, 0};    // arcs: the normal of their plane; zero for lines
  double arc_centre[3] = {0, 0, 0};  // the origin for lines
  double radius = 0.0;               // 0 for lines
  double tolerance = 0.0;
  double feed_rate = -1.0;
  int feed_unit = MOTION_feed_unit_none;
  int motion_type = 0;               // 0 undefined, 1 rapid, ... 15 internal lift
  int material_side = 0;
  int shape = MOTION_shape_line;
  int nurbs_id = 0;                  // NURBS motions: the core's identifier of the curve
  int message = 0;                   // not 0: the motion carries an operator message
  double contact_point[3] = {0, 0, 0};
  double contact_vectors[2][3] = {{0, 0, 0}, {0, 0, 0}};
  double contact_centre[3] = {0, 0, 0};
  double contact_radius = 0.0;
  int contact_shape = 0;
  std::uint32_t flags = 0;
};

// An event of the core: its type first, then its data (the motion of a
// motion event, null for the others).
struct CEVENT_s {
  int type = 0;
  MOTION_s* motion = nullptr;
};

// A filter's callback: handles the event at its node; answers 1.
using MF_filter_fn = int (*)(CEVENT_s* event, RING_node_s* node);

// A new, empty list with its own memory pool.
RING_header_s* MF_create_mf_list();
// Deletes the list with its pool and everything allocated there; null is ignored.
void MF_delete_mf_list(RING_header_s* list);
// Appends a filter node that calls `callback` for every event reaching it;
// answers the node. Null for a null list or callback.
RING_node_s* MF__add_filter(RING_header_s* list, MF_filter_fn callback);
// Attaches `data` to the node's app_list under `key` and answers it (a
// second record under a key the node has replaces the first). Null for a
// null node or one that is not a filter of an MF list.
void* MF__add_data_structure(RING_header_s* list, RING_node_s* node, void* data, int key);
// Hands the event to `next` and the filters after it; the end of the list
// (null) takes it. Answers the callback's answer, 1 at the end.
int MF_output_event(CEVENT_s* event, RING_node_s* next);
// The CAM core's conversion of an event of an expanded path into a record:
// the record takes the event's kind as its type; a motion (100) and an event
// of kind 406 also fill `motion` (the record's data): the end at the event's
// tool position with its tool axis, the start at the previous motion's
// position with that motion's axis (the path's initial position, or the
// end, and a zero axis when there is none; a 406 event's start is left at
// the end), the motion type and its shape. With `with_feed` the feed in
// force and its unit are given, else no feed (-1, unit none). False, with
// the record untouched, for an event of no expanded path.
namespace ZQS {
class PATH_entity;
}
struct PATH_event_s;
bool PATH_EVENT_convert(const ZQS::PATH_entity* path, const PATH_event_s* event, bool with_feed, CEVENT_s* record,
                        MOTION_s* motion);

// The first node (`which` 1) of the list that carries data under `key`; null when none does.
RING_node_s* MF_node_corresponding_to_key(RING_header_s* list, int key, int which);
// The data of an event: its motion record for kind 100 of a motion event; null otherwise.
void* CEVENT_ask_data(const CEVENT_s* event, int kind);
// The motion the core output before the one being output now; null before
// the first motion of a run.
MOTION_s* MOTION_ask_last_motion();

// The core's MF debugging status (0 off), and MF_add_debug, which appends
// the core's debugging filter to a list while the status is on and adds
// nothing (answers null) while it is off or for a null list. While the
// status is on it then hands the list to the debugging entry a library
// registered (MF_register_debug_entry; the CAM user interface's MF_debug),
// which may add its own filters.
int MF_ask_debug_status();
void MF_set_debug_status(int status);
RING_node_s* MF_add_debug(RING_header_s* list);
using MF_debug_entry_fn = void (*)(RING_header_s* list);
// Registers the debugging entry (null takes it away).
void MF_register_debug_entry(MF_debug_entry_fn entry);

// Moves `node` of the list to stand right behind `after` (null: first).
// Nothing when either is not a node of the list or they are the same node.
void MF_move_node(RING_header_s* list, RING_node_s* after, RING_node_s* node);
// A motion record in the pool (zeroed, tool axis (0, 0, 1), feed rate -1),
// its end point at `end` (the origin for null); null without a pool.
MOTION_s* MOTION_create(CMEM_pool_s* pool, const double end[3]);

// Class-based filters of the core: a filter object that a node holds.
namespace ZQS::Cam {
class IMachFilterFtor {
 public:
  virtual ~IMachFilterFtor();
  // The filter's name for listings; null when it has none.
  virtual const char* name() const = 0;
  // Handles the event at the node and hands it on; answers 1.
  virtual int filter(CEVENT_s* event, RING_node_s* node);
};
// The motion-offset filter (data key 256): moves every motion's end point
// by an offset; its dump writes its settings into the listing window.
class MFMotionOffsetFtor : public IMachFilterFtor {
 public:
  explicit MFMotionOffsetFtor(const double offset[3]);
  const char* name() const override;
  int filter(CEVENT_s* event, RING_node_s* node) override;
  void dump(const char* prefix) const;
  const double* offset() const { return offset_; }

 private:
  double offset_[3];
};
}  // namespace ZQS::Cam
constexpr int MF_kMotionOffsetKey = 256;
// Appends a node that holds the filter object (not owned; it must outlive
// the list's runs), with the object also as its data under `key` when key
// is not 0. Null for a null list or object.
RING_node_s* MF__add_class_filter(RING_header_s* list, ZQS::Cam::IMachFilterFtor* object, int key);
// The filter object a node holds; null for a node of a plain filter.
ZQS::Cam::IMachFilterFtor* MF_ask_filter_object(const RING_node_s* node);

// The core's output of one event into a list: the event goes to the first
// filter; a motion event becomes the last motion once it passed. A run of
// output starts with MF_start_output (no last motion).
void MF_start_output();
int MF_output_to_list(RING_header_s* list, CEVENT_s* event);

// The core's display filter: draws each motion of the replayed operation and
// keeps every event that reaches it. Null for a null list.
RING_node_s* MF_add_replay_display(RING_header_s* list, tag_t operation);
// Replays the operation's path through the list: appends the core's display
// filter at the end of the list and outputs the path as events (see the top
// of this file). A display starts at the start of the path and at every
// rapid motion that follows other motions (the tool moves to the next
// region). An unloaded path is loaded first; an operation without a path in
// memory outputs nothing. Raises PATH_kNoTool for a path without a tool.
// Exceptions of the filters pass to the caller, who deletes the list.
void PATH_replay_through_mf_list(PARAM* operation, RING_header_s* list);

// Outputs the operation's path through the list as the replay does (the
// same events), without a display filter and without showing the path; the
// list's verification filters (host/cam/nchsc.hpp) start without a previous
// motion. An unloaded path is loaded first; nothing for an operation
// without a path in memory.
void MF_output_path(PARAM* operation, RING_header_s* list);

namespace host::cam {
// The event types that reached the core's display filters, oldest first, and
// how many reached its debugging filters.
const std::vector<int>& mf_display_events();
long long mf_debug_event_count();
// Host side: the display filter only counts events (benchmarks).
void set_mf_display_recording(bool on);
long long mf_display_event_count();
}  // namespace host::cam
