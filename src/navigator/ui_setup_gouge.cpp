/*
 * Runs the gouge check on the navigator's selection, shows a warning dialog for a gouge, and
 * prints results to the listing window. The check command registers the dialog as a callback
 * before it opens the builder dialog, so that warnings raised during the check reach it. Both
 * listings walk a ring of objects down to single operations: one prints the stored check status,
 * the other reads the gouge markers in the tool path and converts their points to machine
 * coordinates. Debug mode adds the checker line, the motion types and two dialog buttons that draw
 * the gouged curve and the cutter.
 */
#include "navigator/ui_setup_gouge.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/gouge_check.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/geom/display.hpp"
#include "host/geom/revolve.hpp"
#include "host/geom/update.hpp"
#include "host/om/object_model.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host/uifw.hpp"
#include "platform/env.hpp"
#include "platform/translate.hpp"
#include "platform/vector.hpp"

namespace {

using host::geom::Vec3;

constexpr const char* kGougeCheckDialog = "ZQS::CamUI::GougeCheck";
constexpr const char* kShowCheckerVariable = "ZQII_CAM_SHOW_GC_TYPE";
const std::string kDashes(57, '-');

// The level is asked at each call rather than kept, so a change takes effect the next time a
// listing or dialog is built.
bool debug_mode() { return MACH__checking_level() >= 1; }

std::string num(int value) { return std::to_string(value); }
// Six digits follow the point: 0.5 becomes "0.500000", and a value below half a millionth prints
// as zero.
std::string num(double value) { return std::to_string(value); }  // as "%f" writes it
using platform::translate_fill;

void line(const std::string& text) { base_ListWin_OutputLine(text.c_str()); }
std::string tr(const char* text) { return platform::translate(text); }

// ---- the checker line ------------------------------------------------------------

bool checker_line_on() {
  // Debug mode stores true in the shared switch, so the line stays on even if the checking level
  // drops later. Otherwise the variable is read at most once: read_environment is cleared before
  // the read, so a missing variable or a value other than "1" is not looked up again.
  UI_SETUP_gouge_checker_line_s& s = UI_SETUP__gouge_checker_line();
  if (debug_mode()) {
    s.show = true;
  } else if (!s.show && s.read_environment) {
    s.read_environment = false;
    const std::optional<std::string> value = platform::env_get(kShowCheckerVariable);
    s.show = value && *value == "1";
  }
  return s.show;
}

enum class Listing { Status, Motions };

// Starts from the checker type stored with the operation. In debug mode the engine's own type
// replaces it, provided this listing has a text for it. Type 7 has one in the status listing
// alone: with engine type 7 the motion listing keeps the operation's type, and a stored 7 there
// reads "Unknown Gouge Checker."
std::string checker_text(const PARAM* operation, Listing listing) {
  int kind = OPR_ask_gouge_checker_type(operation);
  if (debug_mode()) {
    const int engine = GOUGE_CHECK_ENGINE_ask_checker_type();
    const bool listed = (engine >= 0 && engine <= 4) || (engine == 7 && listing == Listing::Status);
    if (listed) kind = engine;
  }
  static constexpr const char* kTexts[] = {"2D Gouge Checker used.", "3D Gouge Checker used.",
                                           "RVK Gouge Checker used.", "Hybrid Gouge Checker used.",
                                           "RVK Gouge Checker (facet based) used."};
  if (kind >= 0 && kind <= 4) return tr(kTexts[kind]);
  if (kind == 7 && listing == Listing::Status) return tr("Hybrid Gouge Checker used.");
  return tr("Unknown Gouge Checker.");
}

// ---- walking the objects ------------------------------------------------------

template <class Fn>
void for_each_operation(PARAM* object, Fn&& fn) {
  // An operation ends the descent, a group is opened to any depth, and an object that is neither
  // is passed over. Nothing records what was visited, so an operation in the ring together with
  // its group is handled twice.
  if (!object) return;
  if (OPR_is_operation(object)) {
    fn(object);
  } else if (NCGRP_is_group(object)) {
    for (PARAM* member : CAM_ask_members(object)) for_each_operation(member, fn);
  }
}

// The walk ends at a null link or after RING_count nodes, whichever comes first, so a ring whose
// last node points back to the first is still walked once. A null ring does nothing.
template <class Fn>
void for_each_operation_of(RING_header_s* objects, Fn&& fn) {
  if (!objects) return;
  const int count = RING_count(objects);
  int i = 0;
  for (RING_node_s* node = objects->first; node && i < count; node = node->next, ++i)
    for_each_operation(static_cast<PARAM*>(node->app_data), fn);
}

// ---- status listing -----------------------------------------------------------

std::string counts_message(int gouges, int collisions) {
  // A count below 1 means that kind is left out of the sentence: 3 gouges and 0 collisions give "3
  // gouged motions found.", while 3 and 2 give the text with both numbers.
  if (gouges < 1 && collisions < 1) return tr("No gouged motions found.");
  if (gouges < 1) return translate_fill("%d motions with tool holder collision found.", {num(collisions)});
  if (collisions < 1) return translate_fill("%d gouged motions found.", {num(gouges)});
  return translate_fill("%d gouged motions and %d motions with tool holder collision found.",
                        {num(gouges), num(collisions)});
}

// Prints the result stored by an earlier check; it starts none itself. The status picks which
// counts are used, and the count that does not belong to it is passed as 0 so that counts_message
// chooses the matching sentence.
void output_status_of(PARAM* operation) {
  int gouges = 0, collisions = 0;
  const int status = OPR_ask_gouge_check(operation, &gouges, &collisions);
  const std::string prefix = translate_fill("Operation %s: ", {operation->name()});
  line(kDashes);
  switch (status) {
    case OPR_GOUGE_NONE: line(prefix + tr("No gouged motions found.")); break;
    case OPR_GOUGE_COLLISIONS: line(prefix + counts_message(0, collisions)); break;
    case OPR_GOUGE_GOUGES: line(prefix + counts_message(gouges, 0)); break;
    case OPR_GOUGE_BOTH: line(prefix + counts_message(gouges, collisions)); break;
    // Warnings come with both an error text and counts, so they take two lines. The errors case
    // below prints the error text without counts.
    case OPR_GOUGE_WARNINGS:
      line(prefix + ERROR_decode(OPR_ask_gouge_error(operation)));
      line(counts_message(gouges, collisions));
      break;
    case OPR_GOUGE_ERRORS: line(prefix + ERROR_decode(OPR_ask_gouge_error(operation))); break;
    default: line(prefix + tr("Has not been checked yet.")); break;
  }
  if (checker_line_on()) line(checker_text(operation, Listing::Status));
}

// ---- motion listing -----------------------------------------------------------

const char* motion_kind_text(int kind) {
  // Both directions of an arc or helix share one text. A null result tells list_markers to leave
  // the line out, so other kinds cause no error.
  switch (kind) {
    case PATH_MOTION_LINE: return "Line Motion Type";
    case PATH_MOTION_ARC_CW:
    case PATH_MOTION_ARC_CCW: return "Arc Motion Type";
    case PATH_MOTION_HELICAL_CW:
    case PATH_MOTION_HELICAL_CCW: return "Helical Motion Type";
    case PATH_MOTION_NURBS: return "NURBS Motion Type";
    default: return nullptr;
  }
}

// Indexed by the marker's motion_type, so the order has to follow the path's motion type numbers:
// type 5 reads "First Cut". The dialog has a table of its own below, and a new type needs an entry
// in both.
constexpr const char* kListedMotionTypes[PATH_kMotionTypeCount] = {
    "Undefined", "##16Rapid",  "Engage",    "##49Cut",   "Retract",  "First Cut", "Approach", "##34Stepover",
    "Departure", "Return",     "Traversal", "Side Cut",  "##24From", "Gohome",    "Cycle",    "Internal Lift"};

// Walks the events of the path in order and prints a block for each gouge marker, skipping other
// events. The result is the number of markers printed, which the caller uses for the operation's
// line and the grand total.
int list_markers(const CAM_tool_path& path, const MCS_csys_s& mcs) {
  // The origin is subtracted before the axes are applied, because toLocal turns a vector into the
  // system's directions. With the origin at (100, 0, 0) and unrotated axes, the point (120, 5, 0)
  // is printed as (20, 5, 0).
  auto machine = [&mcs](const double p[3]) { return mcs.axes.toLocal(Vec3::from(p) - mcs.origin); };
  int listed = 0;
  for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e)) {
    if (e->kind != PATH_EVENT_GOUGE_MARKER) continue;
    const PATH_gouge_data_s& g = e->gouge();
    if (g.holder_collision) line(tr("Tool Holder Collision"));
    if (const char* kind = motion_kind_text(g.motion_kind)) line(tr(kind));
    // The range test guards the table lookup, so a marker with a motion type outside the table
    // loses this line and keeps the rest of its block.
    if (debug_mode() && g.motion_type >= 0 && g.motion_type < PATH_kMotionTypeCount)
      line(translate_fill("Motion Type: %s", {platform::display_label(kListedMotionTypes[g.motion_type])}));
    // A distance of 1e-10 or less, including zero and negative values, counts as not known and is
    // printed as "n/a".
    line(g.distance > 1e-10 ? translate_fill("Gouge Distance: %s", {num(g.distance)}) : tr("Gouge Distance: n/a"));
    const Vec3 s = machine(g.start), t = machine(g.end);
    line(translate_fill("Start Point: %s, %s, %s", {num(s.x), num(s.y), num(s.z)}));
    line(translate_fill("End Point: %s, %s, %s", {num(t.x), num(t.y), num(t.z)}));
    line(kDashes);
    ++listed;
  }
  return listed;
}

// ---- warning dialog -----------------------------------------------------------

constexpr const char* kMotionKinds[] = {"Line", "Arc_CW", "Arc_CCW", "##320Point", "Helical_CW", "Helical_CCW", "NURBS"};
constexpr const char* kDialogMotionTypes[PATH_kMotionTypeCount] = {
    "Undefined", "##15Rapid",  "Engage",    "##48Cut",   "Retract",  "First Cut", "Approach", "##33Stepover",
    "Departure", "Return",     "Traversal", "Side Cut",  "##23From", "Gohome",    "Cycle",    "Internal Lift"};
// Indexed by gouge_kind - 1: 1 is the tool alone, 2 the holder alone, 3 both. The two %s take the
// motion type and the motion kind, in that order, so a translation has to keep them.
constexpr const char* kGougeMessages[] = {
    "The motion (%s, %s) is gouging\nthe tool between the following coordinates.",
    "The motion (%s, %s) is colliding with\nthe holder between the following coordinates.",
    "The motion (%s, %s) is gouging\nthe tool and colliding the holder\nbetween the following coordinates."};

// The array length is deduced from the table, so the bound follows when entries are added. An
// index outside it gives an empty string, and the message then shows a blank in that place instead
// of failing.
template <std::size_t N>
std::string label_of(const char* const (&labels)[N], int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? platform::display_label(labels[index]) : std::string();
}

// The debug group that collects gouged curves, from the first curve to the end of the next check.
struct DebugGroup {
  bool made = false;
  std::vector<tag_t> members;
};
// Kept in the host context's slot, because the curves are added by dialog callbacks that share no
// local state with the command that later resets the group.
DebugGroup& debug_group() { return host::context().slot<DebugGroup>(); }

// The colour button counts from 1 and the warning from 0: choosing 10 stores 9. The dialog adds
// the 1 back when it fills the button.
int on_colour(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  static_cast<CAM_gouge_warning_s*>(client)->color = call->int_value - 1;
  return 1;
}

// Draws the gouged motion as an arc for kinds 1 and 2 and as a straight line from start to end for
// any other kind, helices and NURBS included. It answers 1 on both paths, and does nothing outside
// debug mode.
int create_gouged_curve(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  if (!debug_mode()) return 1;
  const auto* w = static_cast<CAM_gouge_warning_s*>(client);
  const bool arc = w->motion_kind == 1 || w->motion_kind == 2;
  const int type = arc ? ENTITY_ARC : ENTITY_LINE;
  const int saved = PART_ask_creation_color(type);
  PART_set_creation_color(type, w->color + 1);
  // The creation colour is a setting of the part, not of this curve, so the destructor puts the
  // old one back on every way out, an exception included.
  struct Restore {
    int type, colour;
    ~Restore() { PART_set_creation_color(type, colour); }
  } restore{type, saved};
  const Vec3 start = Vec3::from(w->start), end = Vec3::from(w->end);
  tag_t curve = NULL_TAG;
  if (arc) {
    const Vec3 centre = Vec3::from(w->geometry.arc_centre);
    Vec3 axis = Vec3::from(w->geometry.arc_axis);
    // Turning the axis round makes a clockwise motion counter-clockwise about the new axis, so the
    // angles below can be handled as increasing for both kinds.
    if (w->motion_kind == 1) axis = -axis;  // clockwise about the axis
    const host::geom::Frame f = platform::frame_from_z(platform::unitise(axis, 1e-10));
    const Vec3 a = f.toLocal(start - centre), b = f.toLocal(end - centre);
    const double t0 = std::atan2(a.y, a.x);
    double t1 = std::atan2(b.y, b.x);
    // atan2 answers between -pi and pi, so the end angle can fall below the start angle. With t0 =
    // 3.0 and t1 = -3.0 the end becomes about 3.283, a short sweep of 0.283 across the seam rather
    // than a backward one.
    if (t1 < t0) t1 += 2 * M_PI;
    curve = host::geom::create_arc(centre, w->geometry.arc_radius, t0, t1);
    // create_arc is given no axis, so the entity's curve is replaced by one lying in the frame's
    // x-y plane. The angles were measured in that frame and hold for this curve.
    if (host::geom::Entity* e = host::geom::find(curve))
      e->curve = host::geom::Curve::arc(centre, f.x, f.y, w->geometry.arc_radius, t0, t1);
  } else {
    curve = host::geom::create_line(start, end);
  }
  DISP_show_object(curve);
  DebugGroup& group = debug_group();
  group.made = true;
  group.members.push_back(curve);
  return 1;
}

// Builds the tool as a solid of revolution at the start and at the end of the gouged motion. The
// profile includes the holder according to the debug setting, and a nonzero answer from the
// profile query ends the callback before any colour is changed.
int create_solid_cutter(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  if (!debug_mode()) return 1;
  const auto* w = static_cast<CAM_gouge_warning_s*>(client);
  std::vector<CUTTER_profile_segment_s> profile;
  if (CUTTER_ask_mill_tool_profile(OPR_ask_tool(w->operation), MF_ask_debug_use_holder_in_gouge_check(), &profile))
    return 1;
  const int saved = PART_ask_creation_color(ENTITY_SOLID);
  PART_set_creation_color(ENTITY_SOLID, DISP_ask_closest_color(39));
  struct Restore {
    int colour;
    ~Restore() { PART_set_creation_color(ENTITY_SOLID, colour); }
  } restore{saved};
  const struct {
    const double* point;
    const double* axis;
  } positions[] = {{w->start, w->geometry.start_axis}, {w->end, w->geometry.end_axis}};
  for (const auto& at : positions) {
    const Vec3 tip = Vec3::from(at.point);
    const Vec3 axis = platform::unitise(Vec3::from(at.axis), 1e-10);
    const host::geom::Frame f = platform::frame_from_z(axis);
    // Places a flat profile point in space: p[0] runs sideways along the frame's x and p[1] runs
    // up the tool axis from the tip. A point (5, 20) lies 5 off the axis and 20 above the tip.
    auto place = [&](const double p[2]) { return tip + f.x * p[0] + axis * p[1]; };
    std::vector<tag_t> curves;
    for (const CUTTER_profile_segment_s& s : profile)
      curves.push_back(s.arc ? host::geom::create_arc(place(s.centre), s.radius, 0, 0)
                             : host::geom::create_line(place(s.start), place(s.end)));
    tag_t body = NULL_TAG;
    SWEEP_PREUFUN_create_revolution(curves, at.point, at.axis, "0.0", "360.0", &body);
    // The profile curves serve as input to the revolution, so they are deleted once it has been
    // made; otherwise they would stay in the part beside the body.
    for (tag_t c : curves) OBJ_delete(c);
  }
  UPDATE_do_update();
  return 1;
}

// "%f,%f,%f" of a point.
std::string point_text(const double p[3]) {
  std::string text = num(p[0]);
  for (int i = 1; i < 3; ++i) {
    text += ',';
    text += num(p[i]);
  }
  return text;
}

void add(std::vector<MT_item_s>& items, int kind, const std::string& label) {
  MT_item_s item;
  MT_initialize_item(&item, kind, label.c_str());
  items.push_back(std::move(item));
}

}  // namespace

UI_SETUP_gouge_checker_line_s& UI_SETUP__gouge_checker_line() {
  static UI_SETUP_gouge_checker_line_s line_switch;  // lives for the process, as the environment read
  return line_switch;
}

extern "C" {

int UI_SETUP__tp_gouge(UI_ONT_s* ont) {
  RING_header_s* ring = UI_ONT_ask_selected_nodes(ont);
  if (!ring) return 1;
  // Runs when the command returns, after the builder's scope has closed. The ring is therefore
  // held for the whole check and freed on every path past this point, and the trees are refreshed
  // afterwards.
  struct Free {
    RING_header_s* ring;
    UI_ONT_s* ont;
    ~Free() {
      UI_ONT_free_selected_nodes_ring(ring);
      UI_ONT_refresh_all_trees(ont);
      mtClearStatusArea();
    }
  } free_ring{ring, ont};
  std::vector<PARAM*> objects;
  for (RING_node_s* node = ring->first; node; node = node->next)
    if (node->app_data) objects.push_back(static_cast<PARAM*>(node->app_data));
  CAM_register_gouge_warning(&UI_SETUP__tp_gouge_dialog);
  if (auto* builder = ZQS::CamBuilder::GougeCheckBuilderFactory::Create(objects.data(), static_cast<int>(objects.size()))) {
    // Pending deletions are carried out before the builder itself is deleted. The guard also
    // covers an exception from the edit command.
    struct Delete {
      ZQS::CamBuilder::GougeCheckBuilder* builder;
      ~Delete() {
        UPDATE_do_delete_no_update();
        OM_delete_object(builder);
      }
    } delete_builder{builder};
    UIFW_edit_command(kGougeCheckDialog, builder);
  }
  UI_ONT_refresh_all_trees(ont);
  // Forgets the tags of the curves collected so far; the curves themselves are not deleted here.
  if (debug_mode()) debug_group() = DebugGroup{};
  return 1;
}

// Builds the item list from the warning, runs the dialog and hands the answer back to the check.
// Colour and pause are written into the warning itself, so the caller finds the user's choices
// there. A null warning is answered as cancel.
int UI_SETUP__tp_gouge_dialog(void* warning) {
  auto* w = static_cast<CAM_gouge_warning_s*>(warning);
  if (!w) return MT_ANSWER_CANCEL;
  std::vector<MT_item_s> items;
  if (w->gouge_kind >= 1 && w->gouge_kind <= 3)
    add(items, MT_KIND_LABEL,
        translate_fill(kGougeMessages[w->gouge_kind - 1],
                       {label_of(kDialogMotionTypes, w->motion_type), label_of(kMotionKinds, w->motion_kind)}));
  add(items, MT_KIND_LABEL, point_text(w->start));
  add(items, MT_KIND_LABEL, tr("and"));
  std::string end_text(1, ' ');
  end_text += point_text(w->end);
  add(items, MT_KIND_LABEL, end_text);
  add(items, MT_KIND_LABEL, tr("Choose OK to continue."));
  add(items, MT_KIND_SEPARATOR, "");
  add(items, MT_KIND_LABEL, tr("Gouging Color"));
  // The button item keeps a pointer to this variable, so it has to outlive the dialog loop below.
  int colour = w->color + 1;
  add(items, MT_KIND_COLOR_BUTTON, "");
  items.back().int_value = &colour;
  MT_add_callback(&items.back(), MT_REASON_VALUE_CHANGED, on_colour, w);
  add(items, MT_KIND_TOGGLE, tr("Pause"));
  items.back().int_value = &w->pause;
  if (debug_mode()) {
    add(items, MT_KIND_BUTTON, tr("Create Gouged Curve"));
    MT_add_callback(&items.back(), MT_REASON_ACTIVATED, create_gouged_curve, w);
    add(items, MT_KIND_BUTTON, tr("Create Solid Cutter"));
    MT_add_callback(&items.back(), MT_REASON_ACTIVATED, create_solid_cutter, w);
  }
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const std::string title = tr("Gouge Warning"), cue = tr("Choose OK to continue checking");
  // An answer other than OK, Back or Cancel shows the same items again, so what the user has
  // already set is kept.
  for (;;) {
    const int answer = mtDialogExtended(cue.c_str(), title.c_str(), static_cast<int>(items.size()), items.data(), &attrs);
    if (answer == MT_ANSWER_OK || answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL) return answer;
  }
}

void UI_SETUP__remove_gouged_markers(PARAM* operation) {
  if (CAM_tool_path* path = OPR_ask_tool_path(operation)) path->erase_gouge_markers();
}

void UI_SETUP_output_gouge_status(RING_header_s* objects) {
  for_each_operation_of(objects, output_status_of);
}

int UI_SETUP__tp_list_gouges(UI_ONT_s* ont) {
  RING_header_s* ring = UI_ONT_ask_selected_nodes(ont);
  if (!ring) return 1;
  UI_SETUP__list_gouged_motions(ring);
  UI_ONT_free_selected_nodes_ring(ring);
  return 1;
}

// The total is the sum of the markers listed per operation. An operation that is listed twice also
// counts twice.
void UI_SETUP__list_gouged_motions(RING_header_s* objects) {
  line(tr("Gouged Motions are displayed on Machine Coordinate System."));
  int total = 0;
  for_each_operation_of(objects, [&total](PARAM* operation) { UI_SETUP__output_opr_gouge_motions(operation, &total); });
  line(kDashes);
  line(translate_fill("%d gouged motions found.", {num(total)}));
}

// An operation without a path prints nothing, not even a heading. A null total is allowed and
// skips the addition.
void UI_SETUP__output_opr_gouge_motions(PARAM* operation, int* total) {
  if (!operation || !OPR_has_path(operation)) return;
  // The markers are events of the path, so an unloaded path has to be brought back before it is
  // asked for and walked.
  if (OPR_is_path_unloaded(operation)) OPR_load_path(operation);
  const CAM_tool_path* path = OPR_ask_tool_path(operation);
  if (!path) return;
  const std::string& name = operation->name();
  // Without a governing MCS the default-constructed system is used for the conversion.
  MCS_csys_s mcs;
  if (const PARAM* governing = MCS_ask_governing_mcs(operation)) mcs = MCS_ask_csys(governing);
  line(operation->name());
  line(kDashes);
  line(translate_fill("========= Beginning Gouged Motions for operation %s ===========", {name}));
  if (checker_line_on()) line(checker_text(operation, Listing::Motions));
  int gouges = 0, collisions = 0;
  const int status = OPR_ask_gouge_check(operation, &gouges, &collisions);
  switch (status) {
    case OPR_GOUGE_NONE: line(tr("No gouged motions found.")); break;
    // The error text comes first, then the fall-through lists the markers as for the other
    // statuses with findings.
    case OPR_GOUGE_WARNINGS:
      line(ERROR_decode(OPR_ask_gouge_error(operation)));
      line(kDashes);
      [[fallthrough]];
    case OPR_GOUGE_COLLISIONS:
    case OPR_GOUGE_GOUGES:
    case OPR_GOUGE_BOTH: {
      // The number printed below comes from the markers found in the path, not from the counts
      // that OPR_ask_gouge_check returned.
      const int listed = list_markers(*path, mcs);
      if (total) *total += listed;
      line(translate_fill("----------- %d gouged motions found in operation %s ---------", {num(listed), name}));
      break;
    }
    case OPR_GOUGE_ERRORS: line(ERROR_decode(OPR_ask_gouge_error(operation))); break;
    default: line(tr("Operation has not been check yet.")); break;
  }
  line(translate_fill("=========== End Gouged Motions for operation %s =============", {name}));
}

}  // extern "C"
