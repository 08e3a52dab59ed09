// Tool paths of the CAM core: the events of an operation's path in order
// (motions with their kind and type, feed changes, tool changes, tool axes,
// gouge markers and helper events), the store that holds one path per
// operation, and what the core does with a path: replay it on the display,
// list it into a text file, unload it from memory and load it back, lock it,
// delete it, and keep the diagnostics its generation produced.
//
// A path is an intrusive doubly linked list: walking it and deleting the
// event in hand (after taking the next one) costs O(1) per event, so walks
// and listings stay linear in the path's length; the path also knows where
// its gouge markers are, so removing them visits the markers only. The events
// live in blocks the path owns (one allocation per some thousand events, not
// one per event), so that a path of millions of events is built and freed at
// the same cost per event as a short one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"
#include "host/open_set.hpp"
#include "host/rare_box.hpp"

// Event kinds.
enum PATH_event_kind_t : int {
  PATH_EVENT_MOTION = 1,
  PATH_EVENT_FEED = 2,          // `number` the feed index (0-10), `value` the feed rate
  PATH_EVENT_TOOL_CHANGE = 3,   // `number` the tool number, `text` the tool's name
  PATH_EVENT_TOOL_AXIS = 4,     // `axis` the new tool axis
  PATH_EVENT_MACHINE_CONTROL = 220,  // a machine-control event; `value` the first value of its real array
  PATH_EVENT_LEVEL = 418,       // the start of a cut level; the motions up to the next one are its level
  PATH_EVENT_GOUGE_MARKER = 420,
  PATH_EVENT_HELPER = 619,      // a helper event of the core; `text` says what it is
};

// Motion kinds (the shape of a motion).
enum PATH_motion_kind_t : int {
  PATH_MOTION_LINE = 0,
  PATH_MOTION_ARC_CW = 1,
  PATH_MOTION_ARC_CCW = 2,
  PATH_MOTION_POINT = 3,
  PATH_MOTION_HELICAL_CW = 5,
  PATH_MOTION_HELICAL_CCW = 6,
  PATH_MOTION_NURBS = 7,
};

// Motion types (what a motion does), 0 to 15.
enum PATH_motion_type_t : int {
  PATH_MOTION_UNDEFINED = 0,
  PATH_MOTION_RAPID = 1,
  PATH_MOTION_ENGAGE = 2,
  PATH_MOTION_CUT = 3,
  PATH_MOTION_RETRACT = 4,
  PATH_MOTION_FIRST_CUT = 5,
  PATH_MOTION_APPROACH = 6,
  PATH_MOTION_STEPOVER = 7,
  PATH_MOTION_DEPARTURE = 8,
  PATH_MOTION_RETURN = 9,
  PATH_MOTION_TRAVERSAL = 10,
  PATH_MOTION_SIDE_CUT = 11,
  PATH_MOTION_FROM = 12,
  PATH_MOTION_GOHOME = 13,
  PATH_MOTION_CYCLE = 14,
  PATH_MOTION_INTERNAL_LIFT = 15,
};
inline constexpr int PATH_kMotionTypeCount = 16;
// Motions that are not meant to cut: rapid, approach, departure, return,
// traversal, from and go-home (1, 6, 8, 9, 10, 12, 13). Material removed by
// one of them is a collision of the tool with the workpiece.
constexpr bool PATH_is_non_cutting_motion_type(int type) {
  return type == PATH_MOTION_RAPID || type == PATH_MOTION_APPROACH || type == PATH_MOTION_DEPARTURE ||
         type == PATH_MOTION_RETURN || type == PATH_MOTION_TRAVERSAL || type == PATH_MOTION_FROM ||
         type == PATH_MOTION_GOHOME;
}

// The data of a gouge marker (PATH_entity_event_to_cevent).
struct PATH_gouge_data_s {
  bool holder_collision = false;
  int motion_kind = PATH_MOTION_LINE;
  int motion_type = PATH_MOTION_UNDEFINED;
  double distance = 0.0;
  double start[3] = {0, 0, 0};
  double end[3] = {0, 0, 0};
};

namespace ZQS {
class PATH_entity;
struct PathEntityBuilder;
}  // namespace ZQS

// The rarely set data of an event: the text of a tool change or a helper
// event, the data of a gouge marker. Kept out of the event (see
// PATH_event_s) and made only for the events that carry some.
struct PATH_event_detail_s {
  std::string text;  // tool name, helper text
  PATH_gouge_data_s gouge;
};

// An event's rarely set data, owned by the event and copied with it; none
// (all defaults) until one of them is set.
using PATH_event_detail_box = host::RareBox<PATH_event_detail_s>;

// What a walk of a path reads of every event (its kind, the links and the
// end point) comes first, side by side in the event's first 64 bytes; the
// geometry of arcs, the tool axis and the feed follow. The data only a few
// events carry (text, gouge data: 104 bytes) lie out of the event, so that a
// walk of a long path reads little more than half the memory it would with
// them inside.
struct PATH_event_s {
  // Set before the event is stored: a path knows its gouge markers by the
  // kind they were stored with (CAM_tool_path::erase_gouge_markers).
  int kind = PATH_EVENT_MOTION;
  // Motions: kind, type and end point; arcs and helices also a centre and a
  // radius; the tool axis at the end point.
  int motion_kind = PATH_MOTION_LINE;
  int motion_type = PATH_MOTION_UNDEFINED;
  int number = 0;     // feed index, tool number

 private:
  friend class CAM_tool_path;
  friend class ZQS::PATH_entity;
  friend struct ZQS::PathEntityBuilder;
  PATH_event_s* previous_ = nullptr;
  PATH_event_s* next_ = nullptr;

 public:
  host::geom::Vec3 end;
  // The core's class of a motion event (PATH_event_type_t below); 0: the
  // class follows from the motion kind.
  int event_type = 0;

 private:
  // The event's place in the records of the expanded path that holds it
  // (PATH_entity), checked against the record before use.
  std::uint32_t expanded_place_ = 0;

 public:
  host::geom::Vec3 centre;
  double radius = 0.0;
  host::geom::Vec3 axis{0, 0, 1};

  double value = 0.0;  // feed rate
  // The tool name of a tool change, the text of a helper event; empty when none was set.
  const std::string& text() const;
  void set_text(std::string text) {
    if (!text.empty() || detail_.get()) detail_.edit().text = std::move(text);
  }
  // The data of a gouge marker; all defaults when none was set.
  const PATH_gouge_data_s& gouge() const;
  PATH_gouge_data_s& edit_gouge() { return detail_.edit().gouge; }

 private:
  PATH_event_detail_box detail_;
};
static_assert(sizeof(PATH_event_s) <= 136, "the rarely set data stay out of the event");

// One tool path: events in order. A stored event keeps its address until
// it is erased; an erased event's place is taken by a later insertion.
class CAM_tool_path {
 public:
  CAM_tool_path() = default;
  ~CAM_tool_path();
  CAM_tool_path(const CAM_tool_path& other);
  CAM_tool_path& operator=(const CAM_tool_path&) = delete;

  PATH_event_s* first() const { return first_; }
  PATH_event_s* last() const { return last_; }
  static PATH_event_s* next(const PATH_event_s* event) { return event ? event->next_ : nullptr; }
  static PATH_event_s* previous(const PATH_event_s* event) { return event ? event->previous_ : nullptr; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  // Appends a copy of the event; answers the stored one.
  PATH_event_s* append(PATH_event_s event);
  // Inserts a copy after `after` (null: at the front).
  PATH_event_s* insert_after(PATH_event_s* after, PATH_event_s event);
  // Deletes the event, which must belong to this path. O(1).
  void erase(PATH_event_s* event);
  // Deletes every gouge marker and answers how many; the other events stay
  // in order. Visits the markers only, not every event: on a long path the
  // walk from event to event is a trip to memory per event.
  std::size_t erase_gouge_markers();
  // Counts of events of a kind, and of motions of a type.
  std::size_t count(int kind) const;

 private:
  void link_after(PATH_event_s* after, PATH_event_s* event);
  // Takes the event out of the list and frees its place (the marker index is the caller's).
  void unlink_and_free(PATH_event_s* event);
  // Room for one event: an erased event's place, else the next place of the last block.
  void* take_place();
  PATH_event_s* first_ = nullptr;
  PATH_event_s* last_ = nullptr;
  std::size_t count_ = 0;
  // The events stored as gouge markers (a marker whose kind was changed
  // since stays here until erased, and is skipped by erase_gouge_markers).
  host::OpenSet<PATH_event_s*, host::AddressHome> markers_;
  // A block gives its memory back on release: the largest blocks are kept
  // for the next paths (see toolpath.cpp), the others freed.
  struct BlockRelease {
    std::size_t events = 0;
    void operator()(std::byte* block) const;
  };
  std::vector<std::unique_ptr<std::byte[], BlockRelease>> blocks_;
  std::byte* block_next_ = nullptr;   // the next unused place of the last block
  std::size_t block_left_ = 0;        // unused places left in it
  void* free_ = nullptr;              // places of erased events, each holding the next one's address
};

// A path or the tool path store raised this for a request it refuses.
inline constexpr int PATH_kError = 1085001;
// Replaying or listing a path of an operation without a tool.
inline constexpr int PATH_kNoTool = 1085002;
// The path of an operation was unloaded (generation over the memory limit).
inline constexpr int PATH_kUnloaded = 1085004;

// The quality check refused a path: a cutting motion before any feed rate was set.
inline constexpr int PATH_kCutWithoutFeed = 1085005;

// ---- the store: one path per operation (or NC optimisation program) ---------------

// The operation's path in memory; null when it has none or it is unloaded.
CAM_tool_path* OPR_ask_tool_path(const PARAM* operation);
// Host side: gives the operation a path (null removes it); updates the path
// state (has a path, not unloaded, not edited, not imported). Recorded in
// the undo log: undoing brings the former path and state back.
void OPR_set_tool_path(PARAM* operation, std::unique_ptr<CAM_tool_path> path);
// Deletes the path (OPR_set_tool_path with null); nothing when it has none.
void OPR_delete_path(PARAM* operation);
// Drops the path from memory and keeps it where it can be loaded again;
// nothing for an operation without path or with an unloaded one.
void OPR_unload_path(PARAM* operation);
// Loads an unloaded path back; answers whether the operation has a path in memory then.
bool OPR_load_path(PARAM* operation);
bool OPR_is_path_unloaded(const PARAM* operation);
// Locks or unlocks the path (recorded in the undo log).
bool OPR_is_path_locked(const PARAM* operation);
void OPR_lock_path(PARAM* operation, bool lock);

// Diagnostics of the last generation (warnings), in order.
bool OPR_has_diagnostics(const PARAM* operation);
const std::vector<std::string>& OPR_ask_diagnostics(const PARAM* operation);
// Host side: adds one (recorded in the undo log with the path).
void OPR_add_diagnostic(PARAM* operation, std::string text);
// Writes the diagnostics to the listing window, one line each after a line naming the operation.
void OPR_dump_diagnostics(const PARAM* operation);
// The error report of an operation: the last error code recorded on it and its message.
void OPR_report_error(PARAM* operation, int code, const std::string& message);
int OPR_ask_error_code(const PARAM* operation);
std::string OPR_ask_error_message(const PARAM* operation);

// Replays the path on the display: the path is shown, then each motion is
// drawn (one display record per motion, with its end point). An unloaded
// path is loaded first; an operation without path draws nothing. Raises
// PATH_kNoTool for an operation with a path but without a tool.
void OPR_replay_path(PARAM* operation);

// ---- listings -------------------------------------------------------------------

// The core's temporary output file: one name per context in the context's
// private directory. The name may be free or hold the file of the last
// listing; callers remove it before and after use.
std::string CAM_ask_tmp_out_file();
// The two texts the CAM session writes before and after each path listing.
void CAM_ask_listing_texts(std::string* header, std::string* trailer);
void CAM_set_listing_texts(const std::string& header, const std::string& trailer);
// Lists a text file in the information window, line by line, as the core
// lists its output. A file that cannot be read raises host::Error
// (host::kFileError) and lists nothing.
void CAM_output_to_ld(const char* file);
namespace host::cam {
// Host side: the next listing of CAM_output_to_ld raises host::Error with
// the code (0 stops that).
void fail_output_listing(int code);
}  // namespace host::cam

// The setup's path listing: appends the listing of one operation's path to
// the file, between the two texts: "LOAD/TOOL,<n>" at tool changes,
// "FEDRAT/MMPM,<f>" at feed changes (0: the core's rapid feed), "RAPID"
// before rapid motions, "GOTO/x,y,z" per motion, before an arc's
// GOTO "CIRCLE/cx,cy,cz,i,j,k,r" (centre, the axis the arc runs
// counter-clockwise about, radius), "TLAXIS/i,j,k" at axis changes,
// "$$ <text>" for helper events; markers are not listed. An operation
// without path lists the two texts only.
// The file is made only by this operation: a missing file is created
// exclusively (never through a link or over an existing file); an existing
// one is appended to only when it is the file this context created and
// nobody replaced it. Anything else raises host::Error (host::kFileError)
// and writes nothing.
void SETUP_list_tool_path(PARAM* operation, const std::string& header, const std::string& trailer,
                          const std::string& file);
// The listing lines of one path (without the texts), as the listing writes them.
std::vector<std::string> CAM_list_path_lines(const CAM_tool_path& path);
// The lines of one event, appended (none for events that are not listed;
// at most three: a rapid arc gives RAPID, CIRCLE and GOTO), in `units`
// (CL_units_t, host/cam/output_units.hpp; the work part's by default): an
// inch listing of a metric path converts every length and writes
// "FEDRAT/IPM,<f>".
void CAM_list_event_lines(const PATH_event_s& event, std::vector<std::string>& lines, int units = -1);
// The same lines appended to a text, each ended by a newline, in units
// looked up once (no string per line and no look-up per event: writers of
// millions of events use this).
class CAM_event_lines {
 public:
  // The most one event's lines take but a helper's, whose text has no bound:
  // ten numbers of the longest form and the words between them.
  static constexpr std::size_t kMostChars = 3242;
  explicit CAM_event_lines(int units = -1);
  void append(std::string& text, const PATH_event_s& event) const;
  // The lines of an event but a helper written at `at`, which has room for
  // kMostChars, and their end (`at` for an event that is not listed); null
  // for a helper, whose lines only append writes. A writer of millions of
  // events writes them straight into its own buffer this way.
  char* put(char* at, const PATH_event_s& event) const;

 private:
  int from_;  // the path's (the work part's) units
  int to_;    // the output's
};

// The core's quality check of an operation's path: raises host::Error
// PATH_kCutWithoutFeed for a cutting motion (cut, first cut, side cut,
// stepover) that comes before any feed event; nothing for an operation
// without a path in memory. Each check is recorded.
void OPR_check_tool_path(PARAM* operation);
namespace host {
// The operations checked so far in this context, oldest first.
const std::vector<std::uint32_t>& tool_path_checks();
}  // namespace host


// ---- classes of motion events and the data of arcs ---------------------------

// The circular, helical and contact-circle classes of motion events (3-axis
// and 5-axis, plain, with a feed, with a custom feed); any other motion is
// linear.
enum PATH_event_type_t : int {
  PATH_linear = 0,
  PATH_3x_circular = 1,
  PATH_3x_circular_with_feed,
  PATH_3x_circular_cust_feed,
  PATH_5x_circular,
  PATH_5x_circular_with_feed,
  PATH_5x_circular_cust_feed,
  PATH_3x_helical,
  PATH_3x_helical_with_feed,
  PATH_3x_helical_cust_feed,
  PATH_5x_helical,
  PATH_5x_helical_with_feed,
  PATH_5x_helical_cust_feed,
  PATH_3x_cntct_cir,
  PATH_3x_cntct_cir_with_feed,
  PATH_3x_cntct_cir_cust_feed,
  PATH_5x_cntct_cir,
  PATH_5x_cntct_cir_with_feed,
  PATH_5x_cntct_cir_cust_feed,
  PATH_contact_cir,
};
inline constexpr int PATH_kArcEventTypes = 19;
// The class of a motion event: its own, else 3-axis circular with feed for
// arcs and 3-axis helical with feed for helices (the generator's motions),
// else linear; linear for null and for events that are no motion.
int PATH_ask_event_type(const PATH_event_s* event);
// The arc of a circular, helical or contact-circle motion: centre, arc
// axis (unit: the tool axis, turned round for clockwise motions) and
// radius. Answers false (nothing written) for other events and null.
bool PATH_ask_arc_data(const CAM_tool_path* path, const PATH_event_s* event, double centre[3], double axis[3],
                       double* radius);
