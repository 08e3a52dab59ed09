/*
 * Answers visualization preferences and operation queries, lists tool paths as text and tracks the
 * material-removal library, all from one state object in the host context. Setters in host::cam
 * fill sets and maps keyed by object address, which the query functions read. For a listing, a
 * path is first linked to its first and last events, then an array of lines is created from that
 * link, searched by event and finally handed back for deletion. A deleted array may be kept as a
 * spare, so that the next listing can reuse its memory.
 */
#include "host/cam/visualize.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "host/cam/feeds.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/om/object_model.hpp"

namespace {

// The most characters a listing line shows; the rest is cut off.
constexpr std::size_t kMostListedChars = 132;

// Owns every listing array still in use and deletes them with the context. Copying is ruled out
// because two copies would delete the same arrays.
struct VisualizeState {
  VisualizeState() = default;
  VisualizeState(const VisualizeState&) = delete;
  VisualizeState& operator=(const VisualizeState&) = delete;
  ~VisualizeState() {
    for (PATH_text_arr_s* array : arrays) delete array;
  }
  host::cam::VisualizePreferences prefs;
  std::map<const PARAM*, PARAM*> tolerance_owners;
  std::set<const PARAM*> special;
  std::set<const PARAM*> excluded;
  std::map<const PARAM*, int> tool_kinds;
  std::set<const PARAM*> solid_parts;
  // Holds the exceptions: a tool counts as having a solid part unless it is in here.
  std::set<const PARAM*> no_solid_tools;
  std::set<const PARAM*> turning_open;
  std::vector<std::string> turning_calls;
  std::map<const CAM_tool_path*, PATH_text_link_s> links;
  // The listings handed out and not yet deleted; the spare is not among them.
  std::set<PATH_text_arr_s*> arrays;
  // The arrays of the listing deleted last for the next listing made
  // (PATH_TEXTARRAY__create_array): emptied but for its lines, whose strings
  // the next listing writes over.
  std::unique_ptr<PATH_text_arr_s> spare_array;
  int fail_start = 0;
  bool library = false;
  bool display_2d = true;
  int starts = 0;
  int engine_closes = 0;
};

VisualizeState& visualize_state() { return host::context().slot<VisualizeState>(); }

bool visualize_class_is(const PARAM* object, int class_id) { return object && OM_is_subclass(object->class_id(), class_id); }

// Marked noreturn because callers use the tested pointer straight after the check.
[[noreturn]] void visualize_refuse(const std::string& what) { throw host::Error(PATH_kError, what); }

}  // namespace

namespace host::cam {
// The reference is to the live preferences, so a change made through it shows in the getters below
// at once.
VisualizePreferences& visualize_preferences() { return visualize_state().prefs; }
}  // namespace host::cam

// Each use of these macros defines one getter that reads a preference field at the time of the
// call; they are undefined again after the list.
#define HOST_PREF(name, field) \
  int name() { return visualize_state().prefs.field; }
// For fields where any non-zero value means true.
#define HOST_PREF_BOOL(name, field) \
  bool name() { return visualize_state().prefs.field != 0; }
#define HOST_PREF_REAL(name, field) \
  double name() { return visualize_state().prefs.field; }

HOST_PREF(CCD_ask_ged_anm_spd, anim_speed)
HOST_PREF(CCD_ask_ged_siz_slc_lst, slice_list_size)
HOST_PREF(CCD_ask_ged_num_lne_abv_cur, lines_above_current)
HOST_PREF(CCD_ask_ged_cur_lct_col, current_colour)
HOST_PREF(CCD_ask_ged_rfr_rte, refresh_rate)
HOST_PREF(CCD_ask_ged_dsp_dec, display_decimals)
HOST_PREF(CCD_ask_isv_min_box_size_fast, min_box_fast)
HOST_PREF(CCD_ask_isv_min_box_size_normal, min_box_normal)
HOST_PREF(CCD_ask_isv_min_box_size_fine, min_box_fine)
HOST_PREF_BOOL(CCD_ask_2d_material_removal_active, removal_2d_active)
HOST_PREF(CP_ask_visualize_tool_display, tool_display)
HOST_PREF(CP_ask_visualize_tool_color, tool_colour)
HOST_PREF(CP_ask_visualize_IPW_fine_res, ipw_res_fine)
HOST_PREF(CP_ask_visualize_IPW_normal_res, ipw_res_normal)
HOST_PREF(CP_ask_visualize_IPW_fast_res, ipw_res_fast)
HOST_PREF(CP_ask_visualize_ipw_type, ipw_type)
HOST_PREF(CP_ask_visualize_gouge_color, gouge_colour)
HOST_PREF_REAL(CP_ask_visualize_gouge_tol, gouge_tol)
HOST_PREF(CP_ask_visualize_collision_color, collision_colour)
HOST_PREF_REAL(CP_ask_visualize_collision_tol, collision_tol)
HOST_PREF(CP_ask_visualize_excess_color, excess_colour)
HOST_PREF_REAL(CP_ask_visualize_excess_tol, excess_tol)
HOST_PREF(CP_ask_visualize_refresh, refresh)
HOST_PREF(CP_ask_visualize_DMR_blank_color, blank_colour)
HOST_PREF(CP_ask_visualize_DMR_part_color, part_colour)
HOST_PREF(CP_ask_visualize_DMR_rapid_color, rapid_colour)
HOST_PREF(CP_ask_visualize_DMR_bg_color, background_colour)
HOST_PREF(CP_ask_visualize_ui_page, ui_page)
HOST_PREF_BOOL(CP_ask_visualize_show_static, show_static)
HOST_PREF_BOOL(CP_ask_visualize_check_collision, check_collision)
HOST_PREF_BOOL(CP_ask_visualize_pause_on_collision, pause_on_collision)
HOST_PREF_BOOL(CP_ask_visualize_check_between_operation, check_between_operations)
HOST_PREF_BOOL(CP_ask_visualize_check_on_tool_change, check_on_tool_change)
HOST_PREF_BOOL(CP_ask_visualize_check_on_axis_change, check_on_axis_change)
HOST_PREF_BOOL(CP_ask_visualize_use_holder, use_holder)
HOST_PREF(CP_ask_vsz_ipw_color, ipw_colour)
HOST_PREF(CP_ask_vsz_ipw_translucency, ipw_translucency)
HOST_PREF_REAL(CP_ask_visualize_chordal_tol, chordal_tolerance)
HOST_PREF_REAL(CP_ask_visualize_tilt_tol, tilt_tolerance)
HOST_PREF(CP_ask_vsz_animation_accuracy, animation_accuracy)
HOST_PREF(CP_ask_vsz_ipw_resolution, ipw_resolution)
HOST_PREF_BOOL(CP_ask_save_ipw_facet_model, save_ipw_facet_model)

#undef HOST_PREF
#undef HOST_PREF_BOOL
#undef HOST_PREF_REAL

int CP_ask_visualize_DMR_tool_color(int tool) { return tool >= 1 && tool <= 5 ? visualize_state().prefs.tool_colours[tool - 1] : 0; }

// ---- operation queries -----------------------------------------------------------

PARAM* OPR_ask_tolerance_owner(PARAM* operation) {
  // An operation with no entry is its own tolerance owner.
  auto it = visualize_state().tolerance_owners.find(operation);
  return it != visualize_state().tolerance_owners.end() ? it->second : operation;
}
bool OPR_ask_special_kind(const PARAM* operation) { return visualize_state().special.count(operation) != 0; }
bool OPR_ask_excluded(const PARAM* operation) { return visualize_state().excluded.count(operation) != 0; }
// An operation whose tool kind was never set gives 0.
int OPR_ask_tool_kind(const PARAM* operation) {
  auto it = visualize_state().tool_kinds.find(operation);
  return it != visualize_state().tool_kinds.end() ? it->second : 0;
}
bool OPR_ask_part_is_solid_body(const PARAM* operation) { return visualize_state().solid_parts.count(operation) != 0; }
// A null tool has no solid part; any other has one unless it was marked as lacking it.
bool CUTTER_ask_solid_part_available(const PARAM* tool) { return tool && !visualize_state().no_solid_tools.count(tool); }
// Either test is enough: the operation's class derives from CAM_CLASS_TOPR, or OPR_is_turning
// accepts it.
bool TOPR_is_turning(const PARAM* operation) {
  return visualize_class_is(operation, CAM_CLASS_TOPR) || OPR_is_turning(operation);
}
bool OPR_is_wire_edm(const PARAM* operation) { return visualize_class_is(operation, CAM_CLASS_WEOP); }

namespace {
// Adding an object twice or removing an absent one changes nothing, so the setters can be called
// repeatedly.
void mark(std::set<const PARAM*>& set, const PARAM* object, bool on) {
  if (on)
    set.insert(object);
  else
    set.erase(object);
}
}  // namespace

namespace host::cam {
void set_tolerance_owner(PARAM* operation, PARAM* owner) { visualize_state().tolerance_owners[operation] = owner; }
void set_special_kind(PARAM* operation, bool special) { mark(visualize_state().special, operation, special); }
void set_excluded(PARAM* operation, bool excluded) { mark(visualize_state().excluded, operation, excluded); }
void set_tool_kind(PARAM* operation, int kind) { visualize_state().tool_kinds[operation] = kind; }
void set_part_is_solid_body(PARAM* operation, bool solid) { mark(visualize_state().solid_parts, operation, solid); }
// The flag is inverted because the set lists the tools without a solid part.
void set_solid_part_available(PARAM* tool, bool available) { mark(visualize_state().no_solid_tools, tool, !available); }
const std::vector<std::string>& turning_display_calls() { return visualize_state().turning_calls; }
}  // namespace host::cam

// Operations that are not turning are ignored. Opening one again leaves the set as it is but adds
// another line to the call log.
void TOPR_open_for_display(PARAM* operation) {
  if (!TOPR_is_turning(operation)) return;
  visualize_state().turning_open.insert(operation);
  visualize_state().turning_calls.push_back("open " + operation->name());
}
void TOPR_close_for_display(PARAM* operation) {
  if (!TOPR_is_turning(operation)) return;
  // Closing an operation that is not open has no effect on the set, yet the call is still logged.
  visualize_state().turning_open.erase(operation);
  visualize_state().turning_calls.push_back("close " + operation->name());
}
bool TOPR_is_open_for_display(const PARAM* operation) { return visualize_state().turning_open.count(operation) != 0; }

// Both checks throw before the tool is touched. For an operation named CUT1 the tool is then named
// WIRE_CUT1.
void WEOP_load_tool_data(const PARAM* operation, PARAM* tool) {
  if (!OPR_is_wire_edm(operation)) visualize_refuse("the operation is not a wire-EDM operation");
  if (!tool || !OM_is_subclass(tool->class_id(), CAM_CLASS_CUTTER)) visualize_refuse("the wire goes into a tool object only");
  tool->set_name("WIRE_" + operation->name());
}

// ---- listings -------------------------------------------------------------------

void PATH_init_link_td(const CAM_tool_path* path, const PATH_event_s* first, const PATH_event_s* last,
                       bool /*lathe_listing*/, int decimals, double intol, double outtol) {
  if (!path || !first || !last) visualize_refuse("a text link needs a path and its first and last events");
  // A path has at most one link at a time, so PATH_delete_link_td must be called before it is
  // linked again with other events or tolerances.
  if (visualize_state().links.count(path)) visualize_refuse("the path is linked for its listing already");
  visualize_state().links[path] = PATH_text_link_s{path, first, last, intol, outtol, decimals};
}

void PATH_delete_link_td(const CAM_tool_path* path, const PATH_event_s*, const PATH_event_s*) {
  visualize_state().links.erase(path);
}

// The pointer goes into the map and stays valid until the path's link is deleted, even if other
// paths are linked meanwhile.
const PATH_text_link_s* PATH_ask_link_td(const CAM_tool_path* path) {
  auto it = visualize_state().links.find(path);
  return it == visualize_state().links.end() ? nullptr : &it->second;
}
int PATH_ask_link_td_count() { return static_cast<int>(visualize_state().links.size()); }

// Needs a link made by PATH_init_link_td and throws without one. The result must go back through
// PATH_TEXTARRAY__delete_array, since the state also keeps track of it.
PATH_text_arr_s* PATH_TEXTARRAY__create_array(const CAM_tool_path* path) {
  const PATH_text_link_s* link = PATH_ask_link_td(path);
  if (!link) visualize_refuse("the path has no text link to list");
  // A path listed again and again (each load of the verify player lists it
  // anew, each unload deletes the listing) is listed into the arrays of the
  // listing deleted before when they are about its size: arrays this large
  // come fresh from the system on every allocation, and every page of fresh
  // memory costs a fault on its first write.
  std::unique_ptr<PATH_text_arr_s>& spare = visualize_state().spare_array;
  const std::size_t events = path->size();
  // The spare must hold a line per event without being far too large. For 10000 events a capacity
  // from 10000 to 20000 will do; for 100 events the floor of 4096 applies and up to 8192 is
  // accepted. A spare that does not fit stays where it is for a later listing.
  auto array = spare && spare->lines.capacity() >= events &&
                       spare->lines.capacity() <= 2 * std::max<std::size_t>(events, 4096)
                   ? std::move(spare)
                   : std::make_unique<PATH_text_arr_s>();
  // Most events list as one line: room for a line per event of the path is
  // taken at once, so that a long listing does not move its lines over as
  // its arrays grow.
  array->lines.reserve(events);
  array->events.reserve(events);
  array->first_line.reserve(events);
  // The spare's lines keep their strings: a line is written over one of them
  // (whose room is mostly enough) rather than made anew, so that listing a
  // path again makes no allocation per line.
  std::vector<std::string>& lines = array->lines;
  // Counts the lines written in this listing. The vector may be longer, as it can still hold text
  // from the spare's last use.
  std::size_t used = 0;
  const CAM_event_lines listing;
  std::string text;
  for (const PATH_event_s* e = link->first; e; e = CAM_tool_path::next(e)) {
    text.clear();
    listing.append(text, *e);
    int of_event = 0;
    // A line counts only when a newline ends it: "AB\nCD\n" gives two lines, found at 0 to 2 and 3
    // to 5, while text after the last newline is not listed. The limit per event ends the loop
    // early for long texts.
    for (std::size_t start = 0, end; of_event < PATH_kMaxLinesPerEvent &&
                                     (end = text.find('\n', start)) != std::string::npos;
         start = end + 1, ++of_event) {
      // Only an event's first line is entered, so an event that lists no text has no entry at all.
      if (of_event == 0) array->first_line.insert({e, static_cast<int>(used)});
      const std::size_t length = std::min<std::size_t>(end - start, kMostListedChars);
      // Old strings are overwritten while there are any, and new ones are added after that.
      if (used < lines.size())
        lines[used].assign(text, start, length);
      else
        lines.emplace_back(text, start, length);
      // Runs in step with the lines: the element at an index is the event that the line at that
      // index came from.
      array->events.push_back(e);
      ++used;
    }
    // Tested after listing, so the last event is included. If it is never met, the walk ends with
    // the path.
    if (e == link->last) break;
  }
  // Cuts off lines left from a longer earlier listing, which would otherwise show up at the end of
  // this one.
  lines.resize(used);
  // Registered while the unique_ptr still owns the array, so it is freed if the insertion throws.
  visualize_state().arrays.insert(array.get());
  return array.release();
}

void PATH_TEXTARRAY__delete_array(PATH_text_arr_s* array) {
  // Only an array still registered is deleted. Handing in the same one twice does nothing the
  // second time, even if it has become the spare.
  if (!array || !visualize_state().arrays.erase(array)) return;
  // The largest listing's arrays are kept, emptied, for the next listing.
  std::unique_ptr<PATH_text_arr_s> deleted(array);
  std::unique_ptr<PATH_text_arr_s>& spare = visualize_state().spare_array;
  // The larger of the two is kept; on a tie the present spare stays and the deleted array is freed
  // on return.
  if (spare && spare->lines.capacity() >= deleted->lines.capacity()) return;
  // Its lines stay as they are: the next listing writes over them.
  deleted->events.clear();
  deleted->first_line.clear_keeping_room();
  // The smaller spare held until now is freed by this assignment.
  spare = std::move(deleted);
}
// Gives the index of the event's first line, or -1 for a null argument or an event that listed
// nothing.
int PATH_TEXTARRAY__ask_begin_idx(const PATH_text_arr_s* array, const PATH_event_s* event) {
  if (!array || !event) return -1;
  int line = -1;
  // The search starts from the hash of the event's address. Entries of other events can lie in the
  // same run, so the lambda passes over them until the address matches.
  array->first_line.find_in_run(host::AddressHome{}(event), [&](const PATH_text_arr_s::FirstLine& entry) {
    if (entry.event != event) return false;
    line = entry.line;
    return true;
  });
  return line;
}
int PATH_TEXTARRAY__ask_live_count() { return static_cast<int>(visualize_state().arrays.size()); }

// ---- material removal ------------------------------------------------------------

void MKTK_InitLib() {
  // Counted before the failure test, so failed starts are included.
  ++visualize_state().starts;
  // A non-zero code makes the start throw with that code, before the library is marked as loaded.
  if (visualize_state().fail_start) throw host::Error(visualize_state().fail_start, "the material-removal library cannot be loaded");
  visualize_state().library = true;
}
void MKTK_CloseLib() { visualize_state().library = false; }
bool MKTK_is_initialised() { return visualize_state().library; }
bool NCHSC_IsDisplay_supported() { return visualize_state().display_2d; }
// Closes the 2D engine only; the library's loaded flag is left to MKTK_CloseLib.
void NCHSC_close() {
  ++visualize_state().engine_closes;
  host::cam::close_engine_2d();
}

namespace host::cam {
// Stays in force for every later start until it is set back to 0.
void fail_material_removal_start(int code) { visualize_state().fail_start = code; }
void set_2d_display_supported(bool supported) { visualize_state().display_2d = supported; }
int material_removal_starts() { return visualize_state().starts; }
int engine_2d_closes() { return visualize_state().engine_closes; }
}  // namespace host::cam
