/*
 * Turns CAM operations into tool paths, from the user's selection to the final questions.
 * CAM_generate_tool_paths collects the operations and optimisation programs below the chosen
 * objects and hands them to a Generation, which asks its questions through one callback list. For
 * an operation it takes a snapshot of parameters and geometry, and CAM_generate_path builds the
 * path from that snapshot alone, raising an error instead of returning a partial path. Options,
 * recorded failures and the abort countdown live in one state slot of the context, so they carry
 * over from one generation to the next.
 */
#include "host/cam/generate.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_set>

#include "adapters.hpp"
#include "host/callback.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/ncoptim.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/items.hpp"
#include "host/legacy/text.hpp"
#include "legacy/counted_text.hpp"

using host::geom::Vec3;

namespace {

// The tool type that selects the drill pattern in the snapshot and exempts an operation from the
// stepover and depth checks.
constexpr int kDrillingTool = 2;

// Kept per context. A failure is stored under its operation's tag and stays until fail_generation
// clears it with code 0.
struct GenerateState {
  host::cam::GenerateOptions options;
  long abort_after = -1;  // polls before the user's abort comes; -1 none
  long polls = 0;
  std::map<ZQS::Tag, std::pair<int, std::string>> failures;
};
GenerateState& generate_state() { return host::context().slot<GenerateState>(); }

// A feed that is absent, of another type, zero or negative falls back to 250, so the generator
// gets a positive feed.
double feed_of(const PARAM* operation) {
  auto feed = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(operation->ask_subobject(PARAM_ATT_CUT_FEED));
  return feed && feed->value() > 0 ? feed->value() : 250.0;
}

}  // namespace

host::cam::GenerateOptions& host::cam::generate_options() { return generate_state().options; }

// The recorded code and text reach CAM_generate_path through the snapshot and are raised there
// before any other check.
void host::cam::fail_generation(PARAM* operation, int code, const std::string& text) {
  if (!operation) return;
  if (code == 0)
    generate_state().failures.erase(operation->GetTag());
  else
    generate_state().failures[operation->GetTag()] = {code, text};
}

bool CAM_generate_poll_user_abort() {
  GenerateState& s = generate_state();
  ++s.polls;
  // The countdown fires once: with 2 set, the first two polls count down, the third requests the
  // abort, and the value then rests at -1.
  if (s.abort_after >= 0 && s.abort_after-- == 0) ABORT_request_abort();
  // A raised lock level hides the user's abort, which is why AbortableWork sets the level to 0
  // around a generation.
  return ABORT_ask_lock_level() == 0 && UI_ask_user_abort();
}

void host::cam::request_abort_after_polls(long polls) { generate_state().abort_after = polls; }
long host::cam::generation_abort_polls() { return generate_state().polls; }

// The old level is saved before it is changed, and an abort left from earlier work is cleared so
// that it does not stop this one at its first poll.
host::cam::AbortableWork::AbortableWork() : level_(ABORT_ask_lock_level()) {
  ABORT_clear_abort();
  ABORT_set_lock_level(0);
}
// Runs during unwinding too, so a generation that raises an error still gives the caller its lock
// level back.
host::cam::AbortableWork::~AbortableWork() { ABORT_set_lock_level(level_); }

const char* CAM_generate_code_text(int code) {
  switch (code) {
    case CAM_kTooManyPasses:
      return "The stepover and depth per cut give more passes than a tool path can hold.";
    default: return nullptr;
  }
}

// ---- snapshot and generator ------------------------------------------------------

CAM_generate_input_s CAM_generate_snapshot(const PARAM* operation) {
  // A null operation returns the input with its defaults.
  CAM_generate_input_s in;
  if (!operation) return in;
  in.name = operation->name();
  const PARAM* tool = OPR_ask_tool(operation);
  in.has_tool = tool != nullptr;
  if (tool) {
    in.tool_name = tool->name();
    in.tool_number = tool->ask_int(PARAM_ATT_TOOL_NUMBER);
    in.tool_diameter = tool->ask_real(PARAM_ATT_TOOL_DIAMETER);
  }
  // A drilling tool decides the pattern by itself; otherwise part stock above zero means clearing
  // in zig-zag, and none means a single profile pass.
  const bool drilling = tool && tool->tool_type == kDrillingTool;
  in.pattern = drilling ? CAM_PATTERN_DRILL
                        : (operation->ask_real(PARAM_ATT_PART_STOCK) > 0 ? CAM_PATTERN_ZIG_ZAG : CAM_PATTERN_PROFILE);
  in.stepover_percent = operation->ask_real(PARAM_ATT_STEPOVER_PERCENT);
  in.depth_per_cut = operation->ask_real(PARAM_ATT_DEPTH_PER_CUT);
  in.feed = feed_of(operation);
  // Copied into the input, so the generator needs no access to the shared state.
  auto it = generate_state().failures.find(operation->GetTag());
  if (it != generate_state().failures.end()) {
    in.fail_code = it->second.first;
    in.fail_text = it->second.second;
  }

  // Geometry is found by fixed entity names, not through the operation's own geometry group.
  const host::geom::Entity* top = host::geom::find(host::geom::find_by_name("TOP"));
  const host::geom::Entity* floor = host::geom::find(host::geom::find_by_name("POCKET_FLOOR"));
  if (top) in.part_top = top->surface.origin.z;
  if (drilling) {
    // Holes are numbered from 1 without gaps: with HOLE_1, HOLE_2 and HOLE_4 present, the search
    // stops at the missing HOLE_3 and two holes are drilled.
    for (int i = 1;; ++i) {
      const host::geom::Entity* hole = host::geom::find(host::geom::find_by_name("HOLE_" + std::to_string(i)));
      if (!hole) break;
      in.hole_centres.push_back(hole->surface.origin);
      in.hole_radii.push_back(hole->surface.radius);
    }
    in.geometry_loaded = top && !in.hole_centres.empty();
  } else if (floor) {
    // The floor's parameter range is added to its origin as x and y, so the pocket is a rectangle
    // along the axes: origin x 50 with u from -40 to 40 gives 10 to 90.
    const host::geom::Surface& s = floor->surface;
    in.pocket[0] = s.origin.x + s.u0;
    in.pocket[1] = s.origin.y + s.v0;
    in.pocket[2] = s.origin.x + s.u1;
    in.pocket[3] = s.origin.y + s.v1;
    in.pocket_floor = s.origin.z;
    // The floor alone is not enough, because the safe height and the cutting levels are measured
    // from the top.
    in.geometry_loaded = top != nullptr;
  }
  return in;
}

namespace {

// Appends events to a path in the order of the calls. It keeps only a reference, so the path must
// outlive the writer.
class PathWriter {
 public:
  explicit PathWriter(CAM_tool_path& path) : path_(path) {}
  void helper(const std::string& text) {
    PATH_event_s e;
    e.kind = PATH_EVENT_HELPER;
    e.set_text(text);
    path_.append(std::move(e));
  }
  void tool_change(int number, const std::string& name) {
    PATH_event_s e;
    e.kind = PATH_EVENT_TOOL_CHANGE;
    e.number = number;
    e.set_text(name);
    path_.append(std::move(e));
  }
  void axis(const Vec3& a) {
    PATH_event_s e;
    e.kind = PATH_EVENT_TOOL_AXIS;
    e.axis = a;
    path_.append(std::move(e));
  }
  void feed(int index, double value) {
    // A feed stays in force until the next feed event, so repeating the same index and value adds
    // nothing to the path.
    if (index == feed_index_ && value == feed_) return;
    feed_index_ = index;
    feed_ = value;
    PATH_event_s e;
    e.kind = PATH_EVENT_FEED;
    e.number = index;
    e.value = value;
    path_.append(std::move(e));
  }
  void move(int type, const Vec3& end) {
    PATH_event_s e;
    e.kind = PATH_EVENT_MOTION;
    e.motion_kind = PATH_MOTION_LINE;
    e.motion_type = type;
    e.end = end;
    path_.append(std::move(e));
  }

 private:
  CAM_tool_path& path_;
  // No feed index is -1, so the first rapid feed is written although its value 0.0 equals the
  // initial feed_.
  int feed_index_ = -1;
  double feed_ = 0.0;
};

// Feed indexes of the core: 5 cut, 1 rapid, 2 engage, 4 retract, 7 stepover.
constexpr int kFeedRapid = 1, kFeedEngage = 2, kFeedRetract = 4, kFeedCut = 5, kFeedStepover = 7;

// Marked noreturn because the callers rely on it: the code after a failed check runs only with
// valid input.
[[noreturn]] void fail(int code, const std::string& text) { ERROR_raise(code, __FILE__, __LINE__, text); }

// The core polls the user's abort between passes (a foreground generation
// gives it the poll): a request stops the generation with the abort code and
// nothing is generated.
void poll_abort(const CAM_generate_input_s& in) {
  // Without a poll function in the input the generation cannot be interrupted here.
  if (in.abort_requested && in.abort_requested()) fail(UI_kUserAbort, "Tool path generation aborted by the user.");
}

// How many levels and rows a zig-zag cuts, counted before anything is cut:
// a stepover or depth per cut that would give more passes than a path can
// hold (or none at all: zero, negative, not a number) is refused with the
// core's error, so that no loop runs on a step that rounds to nothing.
struct ZigZagCounts {
  long levels = 0;
  long rows = 0;
};
ZigZagCounts count_passes(const CAM_generate_input_s& in, double y0, double y1) {
  // The stepover is a percentage of the tool diameter: diameter 10 at 50 percent gives a step of
  // 5.
  const double step = in.tool_diameter * in.stepover_percent / 100.0;
  const double height = in.part_top - in.pocket_floor;
  const double width = y1 - y0;
  // One row more than the steps, as both edges are cut: width 12 with step 5 gives ceil(2.4) + 1 =
  // 4 rows, at 0, 5, 10 and 12. A width of zero needs a single row.
  const double rows = width > 0.0 ? std::ceil(width / step) + 1.0 : 1.0;
  // A height of 25 with 10 per cut gives 3 levels; a floor level with the top or above it still
  // gets one.
  const double levels = height > 0.0 ? std::ceil(height / in.depth_per_cut) : 1.0;
  const bool usable = std::isfinite(step) && step > 0.0 && std::isfinite(in.depth_per_cut) && in.depth_per_cut > 0.0;
  // Compared as doubles, before the conversion below, because converting a value too large for a
  // long is undefined.
  if (!usable || !std::isfinite(rows) || !std::isfinite(levels) ||
      rows * levels > static_cast<double>(CAM_kMaxGeneratedPasses))
    fail(CAM_kTooManyPasses, CAM_generate_code_text(CAM_kTooManyPasses));
  return {static_cast<long>(levels), static_cast<long>(rows)};
}

void zig_zag(PathWriter& w, const CAM_generate_input_s& in, double x0, double y0, double x1, double y1, double safe) {
  const ZigZagCounts counts = count_passes(in, y0, y1);
  const double step = in.tool_diameter * in.stepover_percent / 100.0;
  for (long level = 1; level <= counts.levels; ++level) {
    // The last level is the floor itself, free of rounding. With top 50, floor 25 and 10 per cut
    // the levels are 40, 30 and 25.
    const double z = level == counts.levels ? in.pocket_floor
                                            : std::max(in.part_top - static_cast<double>(level) * in.depth_per_cut,
                                                       in.pocket_floor);
    w.feed(kFeedRapid, 0.0);
    w.move(PATH_MOTION_RAPID, {x0, y0, safe});
    // The tool enters the material at half the cutting feed.
    w.feed(kFeedEngage, in.feed / 2);
    w.move(PATH_MOTION_ENGAGE, {x0, y0, z});
    bool forward = true;
    for (long row = 0; row < counts.rows; ++row) {
      poll_abort(in);
      // Computed from the row number, not summed up, so rounding errors do not build up; the last
      // row is held at the far edge.
      const double y = std::min(y0 + static_cast<double>(row) * step, y1);
      w.feed(kFeedCut, in.feed);
      w.move(row == 0 ? PATH_MOTION_FIRST_CUT : PATH_MOTION_CUT, {forward ? x1 : x0, y, z});
      forward = !forward;
      // Leaves before a stepover that would have no length. The margin catches a last row that
      // rounding puts just short of the edge.
      if (y >= y1 - 1e-9) break;
      w.feed(kFeedStepover, in.feed);
      // The direction was already flipped, so this picks the end where the row just finished:
      // after row 0 that is x1, and the tool moves over only in y.
      w.move(PATH_MOTION_STEPOVER, {forward ? x0 : x1, std::min(y + step, y1), z});
    }
    w.feed(kFeedRetract, in.feed);
    w.move(PATH_MOTION_RETRACT, {forward ? x0 : x1, y1, safe});
  }
}

// One closed loop at floor depth, starting and ending at the lower corner. The depth per cut plays
// no part, which is why the parameter check ignores it when there is no part stock.
void profile(PathWriter& w, const CAM_generate_input_s& in, double x0, double y0, double x1, double y1, double safe) {
  const double z = in.pocket_floor;
  w.feed(kFeedRapid, 0.0);
  w.move(PATH_MOTION_RAPID, {x0, y0, safe});
  w.feed(kFeedEngage, in.feed / 2);
  w.move(PATH_MOTION_ENGAGE, {x0, y0, z});
  w.feed(kFeedCut, in.feed);
  const Vec3 corners[] = {{x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {x0, y0, z}};
  for (const Vec3& c : corners) w.move(PATH_MOTION_CUT, c);
  w.feed(kFeedRetract, in.feed);
  w.move(PATH_MOTION_RETRACT, {x0, y0, safe});
}

}  // namespace

// Reads only its input and raises an error on failure; the path under construction is then freed
// by its unique_ptr. Warnings may be null, in which case they are dropped.
std::unique_ptr<CAM_tool_path> CAM_generate_path(const CAM_generate_input_s& in, std::vector<std::string>* warnings) {
  // A recorded failure comes first, so it is reported even when the tool or the geometry is
  // missing too.
  if (in.fail_code != 0) fail(in.fail_code, in.fail_text);
  if (!in.has_tool) fail(CAM_kGenerateNoTool, "The tool must be defined before generating the tool path.");
  if (!in.geometry_loaded) fail(CAM_kGeometryNotLoaded, "Geometry entities in component have not been loaded");
  auto path = std::make_unique<CAM_tool_path>();
  PathWriter w(*path);
  const double radius = in.tool_diameter / 2;
  const double safe = in.part_top + in.clearance;
  w.helper("OPERATION " + in.name);
  w.tool_change(in.tool_number, in.tool_name);
  w.axis({0, 0, 1});
  if (in.pattern == CAM_PATTERN_DRILL) {
    // Every hole is checked before the first is drilled. The margin lets a drill of exactly the
    // hole's diameter pass.
    for (std::size_t i = 0; i < in.hole_centres.size(); ++i)
      if (in.tool_diameter > 2 * in.hole_radii[i] + 1e-9)
        fail(CAM_kDrillLargerThanHole, "The drill is larger than the hole.");
    for (const Vec3& c : in.hole_centres) {
      poll_abort(in);
      w.feed(kFeedRapid, 0.0);
      w.move(PATH_MOTION_RAPID, {c.x, c.y, safe});
      w.feed(kFeedCut, in.feed);
      w.move(PATH_MOTION_CYCLE, {c.x, c.y, c.z});
      w.feed(kFeedRetract, in.feed);
      w.move(PATH_MOTION_RETRACT, {c.x, c.y, safe});
    }
  } else {
    // The tool centre stays one radius inside the walls: a pocket from 0 to 100 with a tool of
    // diameter 10 is cut from 5 to 95.
    const double x0 = in.pocket[0] + radius, y0 = in.pocket[1] + radius;
    const double x1 = in.pocket[2] - radius, y1 = in.pocket[3] - radius;
    // Equal limits are allowed: a pocket exactly as wide as the tool leaves one line to cut.
    if (x0 > x1 || y0 > y1) fail(CAM_kToolDoesNotFit, "The tool does not fit into the pocket.");
    if (in.pattern == CAM_PATTERN_ZIG_ZAG) {
      if (in.stepover_percent > 100.0 && warnings)
        warnings->push_back("The stepover is larger than the tool diameter.");
      zig_zag(w, in, x0, y0, x1, y1, safe);
    } else {
      profile(w, in, x0, y0, x1, y1, safe);
    }
  }
  w.helper("END OF PATH");
  return path;
}

// ---- parameter checks ------------------------------------------------------------

std::vector<CAM_check_finding_s> OPR_find_parameter_problems(const PARAM* operation) {
  // Severity 0 marks an error and -1 a warning. Anything that is not an operation has no findings.
  std::vector<CAM_check_finding_s> out;
  if (!OPR_is_operation(operation)) return out;
  const PARAM* tool = OPR_ask_tool(operation);
  if (tool && tool->tool_type == kDrillingTool) return out;
  if (operation->ask_real(PARAM_ATT_STEPOVER_PERCENT) <= 0.0)
    out.push_back({0, "The stepover must be greater than zero."});
  // Part stock above zero is the condition that selects the zig-zag, the one pattern that divides
  // the height into levels.
  if (operation->ask_real(PARAM_ATT_DEPTH_PER_CUT) <= 0.0 && operation->ask_real(PARAM_ATT_PART_STOCK) > 0.0)
    out.push_back({0, "The depth per cut must be greater than zero."});
  if (operation->ask_real(PARAM_ATT_STEPOVER_PERCENT) > 100.0)
    out.push_back({-1, "The stepover is larger than the tool diameter."});
  return out;
}

// A null tool gives no findings; its absence is reported by CAM_generate_path instead.
std::vector<CAM_check_finding_s> CUTTER_find_parameter_problems(const PARAM* tool) {
  std::vector<CAM_check_finding_s> out;
  if (tool && tool->ask_real(PARAM_ATT_TOOL_DIAMETER) <= 0.0)
    out.push_back({0, "The tool diameter must be greater than zero."});
  return out;
}

// Returns 1 to go on and 0 to stop. The message function is called at most once per severity,
// errors first, with all texts of that severity together.
int OPR_check_parameters(const PARAM* object, OPR_message_fn_t message) {
  const std::vector<CAM_check_finding_s> findings =
      OPR_is_operation(object) ? OPR_find_parameter_problems(object) : CUTTER_find_parameter_problems(object);
  bool stop = false;
  for (int severity : {0, -1}) {
    std::vector<C_MSG_PTR> texts;
    for (const CAM_check_finding_s& f : findings)
      if (f.severity == severity) texts.push_back(host::legacy::counted(f.text));
    if (texts.empty()) continue;
    if (severity == 0) stop = true;
    std::vector<C_MSG_PTR*> array;
    // Pointers are taken only after texts is full, since its growth would move the elements. The
    // null added below ends the array.
    for (C_MSG_PTR& t : texts) array.push_back(&t);
    array.push_back(nullptr);
    // Errors stop whatever the answer is, while warnings stop on OK. Without a message function
    // the answer counts as OK, so any finding returns 0.
    const int answer = message ? message(severity, array.data()) : MT_ANSWER_OK;
    if (severity == -1 && answer == MT_ANSWER_OK) stop = true;
  }
  return stop ? 0 : 1;
}

// ---- foreground generation -------------------------------------------------------

namespace {

// The operations below the object in order, and the NC optimisation
// programs met on the way (optimised again once their members are generated).
void collect_operations(const PARAM* object, std::vector<PARAM*>& out, std::vector<PARAM*>& programs,
                        std::unordered_set<const PARAM*>& seen) {
  // An object reached by several ways is taken once, at its first place in the order, and a loop
  // among the members ends here.
  if (!object || !seen.insert(object).second) return;
  if (OPR_is_operation(object)) {
    out.push_back(const_cast<PARAM*>(object));
    return;
  }
  // Noted before its members are walked, so within one walk an outer program precedes those nested
  // in it.
  if (NCOPTIM_is_program(object)) programs.push_back(const_cast<PARAM*>(object));
  for (const PARAM* member : CAM_ask_members(object)) collect_operations(member, out, programs, seen);
}

bool needs_overwrite(const PARAM* operation) {
  const OPR_path_s& s = OPR_ask_path_state(operation);
  return s.locked || s.edited || s.imported;
}

// One run over a fixed list of operations. Each question goes out as a record through the callback
// list, and the answers come back in that same record.
class Generation {
 public:
  Generation(std::vector<PARAM*> operations, std::vector<PARAM*> programs)
      : operations_(std::move(operations)),
        programs_(std::move(programs)),
        reason_(CALLBACK_ask_reason_number(CALLBACK_SETUP_GENERATE_TOOL_PATHS)),
        pool_("generate tool paths core", 4096),
        names_(RING_create_in_pool_private(pool_.get(), __FILE__, __LINE__)) {}

  void run() {
    if (!confirm_overwrite()) return;
    bool completed = true;
    for (PARAM* op : operations_) {
      if (!generate_one(op)) {
        completed = false;
        break;
      }
    }
    // A stopped run leaves the programs alone, as some members may lack their new paths, but the
    // closing questions still cover what was generated.
    if (completed) optimise_programs();
    ask_warnings();
    ask_accept();
  }

 private:
  // Every question starts from a fresh record, so an answer to one cannot leak into the next.
  UI_SETUP_generate_record_s record(int kind) {
    UI_SETUP_generate_record_s r;
    r.kind = kind;
    const host::cam::GenerateOptions& o = host::cam::generate_options();
    r.pause_after_each_path = o.pause_after_each_path;
    r.refresh_before_each_path = o.refresh_before_each_path;
    r.generated_names = names_;
    return r;
  }
  void ask(UI_SETUP_generate_record_s& r) {
    // With no callback reason registered, the record's initial values serve as the answers.
    if (reason_ > 0) CALLBACK_call_list(reason_, &r);
  }

  // Kind 0: false when nothing is to be generated.
  bool confirm_overwrite() {
    if (std::none_of(operations_.begin(), operations_.end(), needs_overwrite)) return true;
    // Sized in full beforehand, because the ring holds the addresses of the entries.
    std::vector<CAM_generate_entry_s> entries(operations_.size());
    host::RingPtr ring(RING_create_private(__FILE__, __LINE__));
    for (std::size_t i = 0; i < operations_.size(); ++i) {
      entries[i] = {static_cast<int>(i), operations_[i]};
      RING_append(ring.get(), 0, &entries[i]);
    }
    UI_SETUP_generate_record_s r = record(UI_SETUP_GENERATE_CONFIRM_OVERWRITE);
    r.entries = ring.get();
    ask(r);
    // On OK the ring is read back: operations whose nodes the callback took out are dropped. APPLY
    // keeps the whole list, and any other answer ends the run.
    if (r.confirm_answer == MT_ANSWER_OK) {
      std::vector<PARAM*> remaining;
      for (RING_node_s* n = ring->first; n; n = n->next)
        remaining.push_back(static_cast<CAM_generate_entry_s*>(n->app_data)->operation);
      operations_ = std::move(remaining);
      return true;
    }
    return r.confirm_answer == MT_ANSWER_APPLY;
  }

  // Questions before an operation is generated; false skips it.
  bool may_generate(PARAM* op) {
    UI_SETUP_generate_record_s r = record(UI_SETUP_GENERATE_AVAILABLE);
    r.check_object = op;
    ask(r);
    if (!r.available) return false;
    if (op->has_suppressed_geometry()) {
      r = record(UI_SETUP_GENERATE_SUPPRESSED);
      r.check_object = op;
      ask(r);
      if (!r.suppressed_answer) return false;
    }
    PARAM* geometry = CAM_ask_parent_in_view(op, CAM_VIEW_GEOMETRY);
    if (geometry && geometry->has_suppressed_geometry()) {
      r = record(UI_SETUP_GENERATE_OTHER_SUPPRESSED);
      r.other_object = geometry;
      ask(r);
      if (!r.suppressed_answer) return false;
    }
    // Warnings count here as well as errors, so either kind brings up the question.
    if (!OPR_find_parameter_problems(op).empty()) {
      r = record(UI_SETUP_GENERATE_CHECK);
      r.check_object = op;
      ask(r);
      if (r.check_answer == 0) return false;
    }
    PARAM* tool = OPR_ask_tool(op);
    if (!CUTTER_find_parameter_problems(tool).empty()) {
      r = record(UI_SETUP_GENERATE_OTHER_CHECK);
      r.other_object = tool;
      ask(r);
      if (r.other_check_answer == 0) return false;
    }
    return true;
  }

  void add_name(const std::string& name) {
    // The name is copied with its terminator into the pool, so the ring's entry does not depend on
    // the operation and lasts as long as the Generation.
    auto* copy = static_cast<char*>(CMEM_ALLOC(pool_.get(), name.size() + 1));
    std::memcpy(copy, name.c_str(), name.size() + 1);
    RING_append(names_, 0, copy);
  }
  void remove_name(const std::string& name) {
    // Searched from the end, so that among equal names the latest one goes.
    for (RING_node_s* n = names_->last; n; n = n->previous)
      if (name == static_cast<const char*>(n->app_data)) {
        RING_disconnect_node(names_, n);
        return;
      }
  }

  // False stops the generation.
  bool generate_one(PARAM* op) {
    // A skipped operation does not end the run, hence true.
    if (!may_generate(op)) return true;
    host::cam::GenerateOptions& options = host::cam::generate_options();
    if (options.refresh_before_each_path) DSS_REFRSH_refresh_display();
    const UNDO_mark_t mark = UNDO_ZQ_ask_ui_undo_enabled() ? UNDO_ZQ_set_mark(UNDO_INVISIBLE, "generate path") : 0;
    bool go_on = true;
    try {
      std::vector<std::string> warnings;
      // Declared inside the try block, so its destructor restores the lock level before the
      // handler asks the user about the error.
      const host::cam::AbortableWork abortable;
      CAM_generate_input_s input = CAM_generate_snapshot(op);
      input.abort_requested = CAM_generate_poll_user_abort;
      std::unique_ptr<CAM_tool_path> path = CAM_generate_path(input, &warnings);
      // Read now, because the path is given away on the next line.
      const std::size_t events = path->size();
      OPR_set_tool_path(op, std::move(path));
      for (std::string& w : warnings) OPR_add_diagnostic(op, std::move(w));
      CAM_set_status(op, CAM_STATUS_COMPLETE);
      generated_.push_back(op);
      // The limit counts path events, and 0 means none. The error raised here skips add_name, but
      // the operation is already in generated_, so its diagnostics are still asked about at the
      // end.
      if (options.memory_limit > 0 && events > options.memory_limit) {
        OPR_unload_path(op);
        ERROR_raise(PATH_kUnloaded, __FILE__, __LINE__, "The tool path is too large and was unloaded.");
      }
      add_name(op->name());
    } catch (const host::Error& e) {
      go_on = problem(op, e, mark);
    }
    UI_SETUP_generate_record_s r = record(UI_SETUP_GENERATE_REFRESH);
    r.object = op;
    ask(r);
    // Not asked after an error that was answered with stop.
    if (go_on && options.pause_after_each_path) go_on = pause(op, mark);
    // The mark is looked up again first, since a callback or a rejected path may have removed it
    // meanwhile.
    if (mark != UNDO_kNoMark && UNDO_ask_mark_name(mark)) UNDO_ZQ_delete_mark(mark, nullptr);
    return go_on;
  }

  bool problem(PARAM* op, const host::Error& e, UNDO_mark_t mark) {
    UI_SETUP_generate_record_s r = record(UI_SETUP_GENERATE_ERROR);
    // A local copy, because the record takes a writable pointer; it is valid only during the
    // callback.
    std::string message = e.what();
    r.object = op;
    r.error_code = e.code();
    r.error_message = message.data();
    r.error_mark = mark;
    ask(r);
    return r.error_answer != CAM_GENERATE_ERROR_STOP;
  }

  bool pause(PARAM* op, UNDO_mark_t mark) {
    UI_SETUP_generate_record_s r = record(UI_SETUP_GENERATE_PAUSE);
    r.object = op;
    ask(r);
    host::cam::GenerateOptions& options = host::cam::generate_options();
    // The answers overwrite the shared options, so switching the pause off here affects the
    // remaining operations and later runs.
    options.pause_after_each_path = r.pause_after_each_path;
    options.refresh_before_each_path = r.refresh_before_each_path;
    if (!r.accept_path) {
      // Rejecting needs the undo mark: the model is rolled back, then the name and the operation
      // leave the lists. Without a mark the path stays and the user is told so.
      if (mark != UNDO_kNoMark && UNDO_ask_mark_name(mark)) {
        UNDO_ZQ_undo_to_mark(mark, nullptr);
        remove_name(op->name());
        std::erase(generated_, op);
      } else {
        UI_SETUP_generate_record_s impossible = record(UI_SETUP_GENERATE_REJECT_IMPOSSIBLE);
        impossible.object = op;
        ask(impossible);
      }
    }
    // Both answers must agree before the next operation starts.
    return !r.stop_generation && r.continue_generation;
  }

  // The programs optimise their members' new paths; a failure is asked
  // about as a path's error is.
  void optimise_programs() {
    for (PARAM* program : programs_) {
      try {
        NCOPTIM_generate(program);
        optimised_.push_back(program);
      } catch (const host::Error& e) {
        // There is no mark to offer for a program. Any answer but stop moves on to the next one.
        if (!problem(program, e, UNDO_kNoMark)) return;
      }
    }
  }

  void ask_warnings() {
    std::vector<CAM_generate_entry_s> entries;
    // The entry numbers run on across both lists: two operations and one program with diagnostics
    // get 0, 1 and 2.
    for (PARAM* op : generated_)
      if (OPR_has_diagnostics(op)) entries.push_back({static_cast<int>(entries.size()), op});
    for (PARAM* program : optimised_)
      if (NCOPTIM_has_diagnostics(program)) entries.push_back({static_cast<int>(entries.size()), program});
    if (entries.empty()) return;
    host::RingPtr ring(RING_create_private(__FILE__, __LINE__));
    // A separate loop, because adding entries could still move those already on the ring.
    for (CAM_generate_entry_s& e : entries) RING_append(ring.get(), 0, &e);
    UI_SETUP_generate_record_s r = record(UI_SETUP_GENERATE_WARNINGS);
    r.entries = ring.get();
    ask(r);
  }

  void ask_accept() {
    if (!host::cam::generate_options().confirm_at_end || names_->count == 0) return;
    UI_SETUP_generate_record_s r = record(UI_SETUP_GENERATE_ACCEPT);
    ask(r);
  }

  std::vector<PARAM*> operations_;
  std::vector<PARAM*> programs_;
  std::vector<PARAM*> generated_;
  std::vector<PARAM*> optimised_;
  int reason_;
  // Must stay declared before names_, which is created in this pool during construction.
  host::PoolGuard pool_;
  RING_header_s* names_;
};

}  // namespace

// All objects share one seen set, so choosing a group together with an operation inside it
// generates that operation once. Null objects and those the setup does not hold are passed over.
void CAM_generate_tool_paths(SETUP& setup, const std::vector<PARAM*>& objects) {
  std::vector<PARAM*> operations;
  std::vector<PARAM*> programs;
  std::unordered_set<const PARAM*> seen;
  for (PARAM* object : objects)
    if (object && setup.holds(object)) collect_operations(object, operations, programs, seen);
  Generation(std::move(operations), std::move(programs)).run();
}
