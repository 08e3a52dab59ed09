/*
 * Builds lists of motion filters and runs events through them. A list is a ring in its own pool;
 * each node holds a callback, which handles the event and calls MF_output_event to hand it to the
 * next node. A stored tool path is turned into motion events that enter at the first node, framed
 * by events for display start, tool end and finish. The last motion sent, the debug status and the
 * display counts are kept in the current context.
 */
#include "host/cam/mf_list.hpp"

#include <algorithm>
#include <cstdio>

#include "adapters.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/path.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/toolkit/listing.hpp"

namespace {

// Ring data kind of an MF filter node (its app_data is an MfFilter; its
// keyed data is in the node's app_list).
constexpr int kFilterKind = 413001;

// The callback is set for every node made by MF__add_filter; the object only for class filters,
// whose callback forwards to it.
struct MfFilter {
  MF_filter_fn callback = nullptr;
  ZQS::Cam::IMachFilterFtor* object = nullptr;
};

int class_filter(CEVENT_s* event, RING_node_s* node) {
  return static_cast<MfFilter*>(node->app_data)->object->filter(event, node);
}

struct ReplayDisplay {
  tag_t operation = 0;
};
// Keys of the core's own filters (any key a library filter does not use).
constexpr int kReplayDisplayKey = 90001;
constexpr int kDebugKey = 90002;

// The last motion is held as a copy, since the motions sent by output_path live on its stack and
// are gone after each step.
struct MfState {
  MOTION_s last;
  bool has_last = false;
  int debug_status = 0;
  std::vector<int> display_events;
  long long display_count = 0;
  long long debug_count = 0;
  bool display_recording = true;
};

// The registered debugging entry: one for the process (the library that
// registers it is loaded once and takes it away when unloaded).
MF_debug_entry_fn g_debug_entry = nullptr;

MfState& mf_list_state() { return host::context().slot<MfState>(); }

// Counts each event, but keeps its type and shows its motion only while recording is on. The event
// goes on unchanged either way.
int replay_display_filter(CEVENT_s* event, RING_node_s* node) {
  MfState& s = mf_list_state();
  ++s.display_count;
  if (s.display_recording) s.display_events.push_back(event->type);
  if (event->type == CEVENT_TYPE_MOTION && event->motion && s.display_recording) {
    const auto* display = static_cast<ReplayDisplay*>(APP_DATA__ask_app_data(&node->app_list, kReplayDisplayKey));
    DISP_replay_motion(display ? display->operation : 0, event->motion->end);
  }
  return MF_output_event(event, node->next);
}

int debug_filter(CEVENT_s* event, RING_node_s* node) {
  ++mf_list_state().debug_count;
  return MF_output_event(event, node->next);
}

}  // namespace

RING_header_s* MF_create_mf_list() {
  // The guard holds the pool until the ring has been made. Once released, the pool belongs to the
  // list and goes with MF_delete_mf_list.
  host::PoolGuard pool("MF list");
  RING_header_s* list = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
  pool.release();
  return list;
}

void MF_delete_mf_list(RING_header_s* list) {
  if (!list) return;
  // The ring, its nodes and every filter's data live in the pool.
  CMEM_private_delete_pool(list->pool);
}

RING_node_s* MF__add_filter(RING_header_s* list, MF_filter_fn callback) {
  if (!list || !callback) return nullptr;
  auto* filter = HOST_POOL_NEW(MfFilter, list->pool);
  if (!filter) return nullptr;
  filter->callback = callback;
  // Appended at the end, so filters see an event in the order in which they were added.
  return RING_append(list, kFilterKind, filter);
}

void* MF__add_data_structure(RING_header_s*, RING_node_s* node, void* data, int key) {
  // Only a filter node takes keyed data. A null answer means that nothing was stored, or that the
  // data given was itself null.
  if (!node || node->app_kind != kFilterKind) return nullptr;
  APP_DATA__set_app_data(&node->app_list, key, data);
  return data;
}

// Runs the next filter, which in turn calls this for the one after it, so the whole list runs
// within the first call. Passing beyond the last node answers 1, and that value travels back
// through the filters that return it.
int MF_output_event(CEVENT_s* event, RING_node_s* next) {
  if (!next || !event) return 1;
  // The node's data is cast to MfFilter below, which would read foreign memory for a node of
  // another kind.
  if (next->app_kind != kFilterKind)
    ERROR_raise(host::kSevereErrorCode, __FILE__, __LINE__, "MF_output_event: the node is not an MF filter");
  return static_cast<MfFilter*>(next->app_data)->callback(event, next);
}

// Counts from 1, and only filters that have data under the key: with which at 2 the first such
// node is passed over and the second returned. Null when there are fewer.
RING_node_s* MF_node_corresponding_to_key(RING_header_s* list, int key, int which) {
  if (!list || which < 1) return nullptr;
  int seen = 0;
  for (RING_node_s* node = list->first; node; node = node->next)
    if (node->app_kind == kFilterKind && APP_DATA__ask_app_data(&node->app_list, key) && ++seen == which) return node;
  return nullptr;
}

void* CEVENT_ask_data(const CEVENT_s* event, int kind) {
  if (!event || kind != CEVENT_TYPE_MOTION || event->type != CEVENT_TYPE_MOTION) return nullptr;
  return event->motion;
}

// Points at the context's own copy, which the next motion sent by MF_output_to_list overwrites;
// copy it to keep it longer. Null until a motion has been sent since MF_start_output.
MOTION_s* MOTION_ask_last_motion() {
  MfState& s = mf_list_state();
  return s.has_last ? &s.last : nullptr;
}

int MF_ask_debug_status() { return mf_list_state().debug_status; }
void MF_set_debug_status(int status) { mf_list_state().debug_status = status; }

RING_node_s* MF_add_debug(RING_header_s* list) {
  // With the debug status at 0 nothing is added and the registered entry is not called, so the
  // status has to be set before the list is built.
  if (!list || mf_list_state().debug_status == 0) return nullptr;
  RING_node_s* node = MF__add_filter(list, debug_filter);
  MF__add_data_structure(list, node, list, kDebugKey);
  // Called once the debug node is in place, so the entry finds it at the end of the list.
  if (g_debug_entry) g_debug_entry(list);
  return node;
}

void MF_register_debug_entry(MF_debug_entry_fn entry) { g_debug_entry = entry; }

// Puts the node directly behind the given one, or first when that is null. In a list A, B, C,
// moving C behind A places it before B and gives A, C, B.
void MF_move_node(RING_header_s* list, RING_node_s* after, RING_node_s* node) {
  if (!list || !node || node == after) return;
  bool has_node = false, has_after = after == nullptr;
  for (RING_node_s* n = list->first; n; n = n->next) {
    has_node = has_node || n == node;
    has_after = has_after || n == after;
  }
  // Both nodes must be in this list; otherwise the move would link rings that do not belong
  // together, so nothing is changed.
  if (!has_node || !has_after) return;
  RING_move_before(list, node, after ? after->next : list->first);
}

MOTION_s* MOTION_create(CMEM_pool_s* pool, const double end[3]) {
  if (!pool) return nullptr;
  MOTION_s* motion = HOST_POOL_NEW(MOTION_s, pool);
  if (motion && end) std::copy(end, end + 3, motion->end);
  return motion;
}

namespace ZQS::Cam {
IMachFilterFtor::~IMachFilterFtor() = default;
int IMachFilterFtor::filter(CEVENT_s* event, RING_node_s* node) { return MF_output_event(event, node->next); }

// The three numbers are copied, so the caller's array need not outlive the constructor.
MFMotionOffsetFtor::MFMotionOffsetFtor(const double offset[3]) { std::copy(offset, offset + 3, offset_); }
const char* MFMotionOffsetFtor::name() const { return "MF__motion_offset"; }
int MFMotionOffsetFtor::filter(CEVENT_s* event, RING_node_s* node) {
  // The motion is changed in place: later filters and the sender see the shifted end, and sending
  // the same record again would shift it once more.
  if (event && event->type == CEVENT_TYPE_MOTION && event->motion)
    for (int k = 0; k < 3; ++k) event->motion->end[k] += offset_[k];
  return MF_output_event(event, node->next);
}
void MFMotionOffsetFtor::dump(const char* prefix) const {
  char line[256];
  std::snprintf(line, sizeof line, "%sMotion offset: ( %f, %f, %f )", prefix ? prefix : "", offset_[0], offset_[1],
                offset_[2]);
  base_ListWin_OutputLine(line);
}
}  // namespace ZQS::Cam

// Only the pointer to the object is kept, so the object has to live as long as events run through
// the list. A key of 0 means that it is not stored as keyed data; MF_ask_filter_object finds it
// even then.
RING_node_s* MF__add_class_filter(RING_header_s* list, ZQS::Cam::IMachFilterFtor* object, int key) {
  if (!list || !object) return nullptr;
  RING_node_s* node = MF__add_filter(list, class_filter);
  if (!node) return nullptr;
  static_cast<MfFilter*>(node->app_data)->object = object;
  if (key != 0) MF__add_data_structure(list, node, object, key);
  return node;
}

ZQS::Cam::IMachFilterFtor* MF_ask_filter_object(const RING_node_s* node) {
  if (!node || node->app_kind != kFilterKind) return nullptr;
  return static_cast<MfFilter*>(node->app_data)->object;
}

void MF_start_output() { mf_list_state().has_last = false; }

int MF_output_to_list(RING_header_s* list, CEVENT_s* event) {
  if (!list || !event) return 1;
  const int answer = MF_output_event(event, list->first);
  if (event->type == CEVENT_TYPE_MOTION && event->motion) {
    MfState& s = mf_list_state();
    // Stored after the filters have run: during the run MOTION_ask_last_motion still gives the
    // motion before this one, and the copy holds whatever the filters changed.
    s.last = *event->motion;
    s.has_last = true;
  }
  return answer;
}

RING_node_s* MF_add_replay_display(RING_header_s* list, tag_t operation) {
  if (!list) return nullptr;
  auto* display = HOST_POOL_NEW(ReplayDisplay, list->pool);
  if (!display) return nullptr;
  display->operation = operation;
  RING_node_s* node = MF__add_filter(list, replay_display_filter);
  MF__add_data_structure(list, node, display, kReplayDisplayKey);
  return node;
}

namespace {

// The core's shapes of the path's motion kinds (the same numbers).
MOTION_s motion_of(const PATH_event_s& e, const host::geom::Vec3& axis, double feed) {
  MOTION_s m;
  e.end.to(m.end);
  axis.to(m.tool_axis);
  m.motion_type = e.motion_type;
  m.shape = e.motion_kind;
  m.feed_rate = feed;
  m.tolerance = EQ_ask_length_tolerance();
  // Only arcs carry a centre, axis and radius; they are taken to run about the current tool axis.
  // Lines and points keep the record's defaults.
  if (e.motion_kind != PATH_MOTION_LINE && e.motion_kind != PATH_MOTION_POINT) {
    e.centre.to(m.arc_centre);
    axis.to(m.arc_axis);
    m.radius = e.radius;
  }
  return m;
}

void output_type(RING_header_s* list, int type) {
  CEVENT_s event;
  event.type = type;
  MF_output_to_list(list, &event);
}

}  // namespace

namespace {

// The path's events through the list (see the top of mf_list.hpp).
void output_path(const CAM_tool_path* path, RING_header_s* list) {
  MF_start_output();
  // Tool axis and feed hold from their event until the next one of their kind. Before the first
  // such event a motion has the z axis and a feed of -1.
  host::geom::Vec3 axis{0, 0, 1};
  double feed = -1.0;
  bool moved_since_display = false;
  output_type(list, CEVENT_TYPE_DISPLAY_START);
  for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e)) {
    if (e->kind == PATH_EVENT_TOOL_AXIS) axis = e->axis;
    if (e->kind == PATH_EVENT_FEED) feed = e->value;
    if (e->kind != PATH_EVENT_MOTION) continue;
    // A rapid move that follows other moves begins a new display section. For rapid, cut, cut,
    // rapid, cut a second display start is sent before the fourth motion; rapid moves in a row
    // start only one.
    if (e->motion_type == PATH_MOTION_RAPID && moved_since_display) {
      output_type(list, CEVENT_TYPE_DISPLAY_START);
      moved_since_display = false;
    }
    if (e->motion_type != PATH_MOTION_RAPID) moved_since_display = true;
    MOTION_s motion = motion_of(*e, axis, feed);
    CEVENT_s event;
    event.type = CEVENT_TYPE_MOTION;
    event.motion = &motion;
    MF_output_to_list(list, &event);
  }
  output_type(list, CEVENT_TYPE_TOOL_END);
  output_type(list, CEVENT_TYPE_FINAL);
}

}  // namespace

void PATH_replay_through_mf_list(PARAM* operation, RING_header_s* list) {
  if (!operation || !list || !OPR_has_path(operation)) return;
  // Checked before the path is loaded and before the list is touched, so a missing tool leaves the
  // list as it was.
  if (!OPR_ask_tool(operation))
    ERROR_raise(PATH_kNoTool, __FILE__, __LINE__,
                "The tool path of \"" + operation->name() + "\" cannot be replayed without a tool");
  OPR_load_path(operation);
  const CAM_tool_path* path = OPR_ask_tool_path(operation);
  if (!path) return;
  // Added last, so the display shows the motions as the filters before it have left them. Each
  // call adds such a node, so the list passed in should not already have one.
  MF_add_replay_display(list, operation->GetTag());
  DISP_show_tool_path(operation->GetTag());
  output_path(path, list);
}

// Sends the path like the replay, but asks for no tool and adds no display filter, so only the
// caller's own filters see the events.
void MF_output_path(PARAM* operation, RING_header_s* list) {
  if (!operation || !list || !OPR_has_path(operation)) return;
  OPR_load_path(operation);
  const CAM_tool_path* path = OPR_ask_tool_path(operation);
  if (!path) return;
  // A path's run starts without a previous motion: its first motion places the tool.
  MF_clear_previous_motion(list->first);
  output_path(path, list);
}

// Fills the record from one path event. It answers false for a null argument or an event that the
// path has no information on, and true with a null motion for events that carry no position.
bool PATH_EVENT_convert(const ZQS::PATH_entity* path, const PATH_event_s* event, bool with_feed, CEVENT_s* record,
                        MOTION_s* motion) {
  if (!path || !event || !record || !motion || !path->info(event)) return false;
  // A motion takes the core's type for it and other events keep their path kind, so a position
  // event comes with motion data but not with the motion type.
  record->type = event->kind == PATH_EVENT_MOTION ? CEVENT_TYPE_MOTION : event->kind;
  record->motion = nullptr;
  if (event->kind != PATH_EVENT_MOTION && event->kind != PATH_EVENT_POSITION) return true;
  *motion = MOTION_s{};
  PATH_ENTITY_ask_tool_position(path, event, motion->end);
  event->axis.to(motion->tool_axis);
  motion->motion_type = event->motion_type;
  motion->shape = PATH_ENTITY_ask_motion_shape(path, event);
  motion->tolerance = EQ_ask_length_tolerance();
  // The start is first set equal to the end, which is what a position event keeps; a real motion
  // replaces it below.
  std::copy(motion->end, motion->end + 3, motion->start);
  if (event->kind == PATH_EVENT_MOTION) {
    // A motion starts where the one before it ended, with that one's tool axis. The first motion
    // of a path starts at the initial tool position and leaves the start axis at its default.
    if (const PATH_event_s* previous = PATH_ENTITY_ask_previous_motion(path, event)) {
      PATH_ENTITY_ask_tool_position(path, previous, motion->start);
      previous->axis.to(motion->start_axis);
    } else {
      PTHDSP__initial_tool_position(path, motion->start);
    }
  }
  double feed = 0.0;
  int unit = 0;
  // Feed and unit are written together, or both stay at their defaults when no feed is wanted or
  // none is found.
  if (with_feed && PATH_ENTITY_ask_feed_data(path, event, &feed, &unit)) {
    motion->feed_rate = feed;
    motion->feed_unit = unit;
  }
  // The record points at the caller's motion, which therefore has to live as long as the record is
  // used.
  record->motion = motion;
  return true;
}

namespace host::cam {
// A reference to the live list of types, which grows as further events pass the display filter.
const std::vector<int>& mf_display_events() { return mf_list_state().display_events; }
long long mf_debug_event_count() { return mf_list_state().debug_count; }
void set_mf_display_recording(bool on) { mf_list_state().display_recording = on; }
long long mf_display_event_count() { return mf_list_state().display_count; }
}  // namespace host::cam
