/*
 * Runs the avoidance menu of a milling operation and the two plane menus below it. um1020 loads
 * the operation's attributes into the shared blocks globap and millgp, then loops: each pass
 * builds the item lines from the blocks, takes one answer and calls the function for that item.
 * The sub-menus change the blocks in place, and the item function then copies the accepted values
 * back to the operation's attributes. Object tags travel beside the blocks, in PointTags and
 * through output arguments. A cancelled sub-menu sets globat().cancel and ends the loop.
 */
#include "legacy/ui_mill_avoid.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "host/cam/geometry_display.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/plane.hpp"
#include "host/geom/update.hpp"
#include "host/geom/xform.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/lists.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/selection.hpp"
#include "host/uifw.hpp"
#include "legacy/ui_avoid_common.hpp"
#include "legacy/ui_avoid_points.hpp"
#include "legacy/ui_legacy_help.hpp"
#include "legacy/ui_p2p_text.hpp"
#include "platform/counted_text.hpp"

using namespace avoid_menu;

namespace {

// Operation attributes of the avoidance.
enum Attribute : int {
  // The attributes numbered up to 229 are integers, read and written with integer() and set();
  // those from 1200 on hold object tags and go through tag() and set_tag().
  kFromStatus = 27,
  kFromAxisStatus = 29,
  kReturnMethod = 30,
  kReturnStatus = 32,
  kReturnAxisOption = 33,
  kGohomeStatus = 34,
  kGohomeAxisStatus = 36,
  kStartMethod = 45,
  kStartStatus = 47,
  kClearanceStatus = 220,
  kClearanceUse = 221,
  kLowerStatus = 226,
  kLowerAction = 229,
  kClearancePlane = 1200,
  kLowerPlane = 1201,
  kStartPoint = 1203,
  kReturnPoint = 1204,
  kFromPoint = 1205,
  kGohomePoint = 1206,
  kFromAxis = 1215,
  kGohomeAxis = 1216,
};

// Handed by address to the From, Return and Gohome point menus as their kind argument.
constexpr int kMillMilling = 1;
// The two kinds choose the plane menu in um_plane_menu: 1 runs um1027, 2 runs um1028. plane_item
// also picks the block's plane and the attributes to write by them.
constexpr int kClearanceKind = 1;
constexpr int kLowerKind = 2;
// The same number as kBack, with the opposite effect: a point menu's 1 returns to the avoidance
// menu, a plane menu's 1 cancels it. The plane menus leave 0 for Back and OK.
constexpr int kPlaneCancelled = 1;  // a plane menu's answer after a Cancel

// The operation's attributes; a tag attribute that is not set reads 0.
class Operation {
 public:
  explicit Operation(PARAM* param) : param_(param) {}
  int integer(int index) const { return param_->ask_int(index); }
  tag_t tag(int index) const { return param_->has_attribute(index) ? param_->ask_tag(index) : NULL_TAG; }
  void set(int index, int value) { param_->set_int(index, value); }
  void set_tag(int index, tag_t value) { param_->set_tag(index, value); }

 private:
  // Borrowed, not owned: um1020 gets it from the operation's tag and returns on null before an
  // Operation is built, so the methods use it unchecked.
  PARAM* param_;
};

// Writes the marker that add_zc_line compares with; an unloaded point or plane holds it instead of
// coordinates from an earlier load.
void undefine(double v[3]) { std::fill(v, v + 3, LEGACY_UNDEFINED); }

// The coordinates of a point object; false (the point left as it was) for a
// tag that names no point.
bool read_point(tag_t tag, double point[3]) {
  // The type is tested before the coordinates are asked for, so a tag of another kind of object
  // counts as no point.
  if (tag == NULL_TAG || RM_ask_entity_type(tag) != ENTITY_POINT) return false;
  ES_ask_coordinates_of_point(tag, point);
  return true;
}
bool read_direction(tag_t tag, double vector[3]) {
  if (tag == NULL_TAG || RM_ask_entity_type(tag) != ENTITY_DIRECTION) return false;
  DIRR_ask_vector(tag, vector);
  return true;
}
// The point and normal of a plane (or transform) object.
bool read_plane(tag_t tag, millgp_plane_s& plane) {
  // Takes any entity type except 0, because this attribute can hold more than a plane object:
  // after a flip um1028 hands back a transform, and plane_item stores its tag in the same place.
  if (tag == NULL_TAG || RM_ask_entity_type(tag) == 0) return false;
  CAM_GEOMETRY_TYPE_ask_point(tag, plane.point);
  CAM_GEOMETRY_TYPE_ask_direction(tag, plane.normal);
  return true;
}

// An avoidance point of the operation: its status, and its point when the
// status is one of `loaded` and its tag names a point (else undefined).
tag_t load_point(const Operation& op, int status_index, int tag_index, std::initializer_list<int> loaded, int* status,
                 double point[3]) {
  *status = op.integer(status_index);
  // Cleared before the status is looked at, so each early way out leaves an undefined point and
  // not the one of the operation loaded before.
  undefine(point);
  if (std::find(loaded.begin(), loaded.end(), *status) == loaded.end()) return NULL_TAG;
  const tag_t tag = op.tag(tag_index);
  // The tag is passed on only when its point could be read, so a menu default never names an
  // object of the wrong type.
  return read_point(tag, point) ? tag : NULL_TAG;
}

void load_plane(const Operation& op, int status_index, int tag_index, int option_index,
                std::initializer_list<int> loaded, millgp_plane_s& plane) {
  plane.status = op.integer(status_index);
  undefine(plane.point);
  undefine(plane.normal);
  // The result of read_plane can be ignored: if nothing was read, the coordinates stay undefined.
  if (std::find(loaded.begin(), loaded.end(), plane.status) != loaded.end()) read_plane(op.tag(tag_index), plane);
  plane.option = op.integer(option_index);
}

// The tags of the points the menus show as their defaults.
struct PointTags {
  // NULL_TAG stands for no default. After a menu it means there is no tag to store, and the item
  // functions then leave the operation's point attribute as it is.
  tag_t from = NULL_TAG;
  tag_t start = NULL_TAG;
  tag_t ret = NULL_TAG;
  tag_t gohome = NULL_TAG;
};

PointTags load(const Operation& op) {
  globap_s& g = globap();
  millgp_s& m = millgp();
  PointTags tags;
  // The lists in braces are the statuses for which geometry is read. Gohome also reads its point
  // for status 3, and the lower limit plane is read for 2 as well as 1, so an omitted one keeps
  // its geometry.
  tags.from = load_point(op, kFromStatus, kFromPoint, {1}, &g.from_status, g.from_point);
  tags.start = load_point(op, kStartStatus, kStartPoint, {1}, &g.start_status, g.start_point);
  tags.ret = load_point(op, kReturnStatus, kReturnPoint, {1}, &g.return_status, g.return_point);
  tags.gohome = load_point(op, kGohomeStatus, kGohomePoint, {1, 3}, &g.gohome_status, g.gohome_point);
  g.gohome_axis_status = op.integer(kGohomeAxisStatus);
  // An axis vector is overwritten only when its tag names a direction object; the axis status is
  // read either way.
  read_direction(op.tag(kGohomeAxis), g.gohome_axis);
  read_direction(op.tag(kFromAxis), g.from_axis);
  g.from_axis_status = op.integer(kFromAxisStatus);
  g.start_method = op.integer(kStartMethod);
  g.return_method = op.integer(kReturnMethod);
  m.return_axis_option = op.integer(kReturnAxisOption);
  load_plane(op, kClearanceStatus, kClearancePlane, kClearanceUse, {1}, m.clearance_plane);
  load_plane(op, kLowerStatus, kLowerPlane, kLowerAction, {1, 2}, m.lower_limit_plane);
  return tags;
}

// ---- the menu's items ----

constexpr int kMillItemWidth = 41;

// Status 0 gives "None", 1 "Active" and 2 "Inactive"; another value leaves the space after the
// dash empty.
std::string mill_status_word(int status) { return word_of({"None", "Active", "Inactive"}, status); }
// The order of these lines is a contract with um1020: line k is answered with 4 + k. Without the
// lower limit plane the redisplay line moves from seventh to sixth place, and its answer from 11
// to 10. A line added here needs the matching change there.
ItemList menu_items(bool plunge) {
  const globap_s& g = globap();
  const millgp_s& m = millgp();
  const std::string point_word = nat110("##337Point");
  // Use From Point and With No Parameters show as Active.
  const int gohome_shown = g.gohome_status == 3 || g.gohome_status == 4 ? 1 : g.gohome_status;
  ItemList items(kMillItemWidth);
  // The field widths put every dash in the same column whatever the length of the translated word:
  // "From " takes 5 characters and its field 15, "Gohome " takes 7 and its field 13, 20 in both
  // cases, like the fixed labels.
  items.add("From " + field(point_word, 15) + "- " + mill_status_word(g.from_status));
  items.add("Start Point         - " + mill_status_word(g.start_status));
  items.add("Return Point        - " + mill_status_word(g.return_status));
  items.add("Gohome " + field(point_word, 13) + "- " + mill_status_word(gohome_shown));
  items.add("Clearance Plane     - " + mill_status_word(m.clearance_plane.status));
  if (!plunge) items.add("Lower Limit Plane   - " + mill_status_word(m.lower_limit_plane.status));
  items.add("Redisplay Avoidance Geometry");
  return items;
}

// ---- Redisplay Avoidance Geometry ----

void mark(const double point[3], const char* text) {
  const int color = -1, kind = 3, context = 3;
  gt502(&color, point, &kind, &context);
  // The marker is already drawn at this point; a null text only leaves out the label.
  if (!text) return;
  const int length = static_cast<int>(std::string_view(text).size());
  const double size = 0.1;
  gt523(&color, point, text, &length, &size);
}

// Callers test plane_defined first, since the matrix for drawing is derived from the normal.
void show_plane(const millgp_plane_s& plane, const char* text) {
  double matrix[9];
  h099(plane.normal, matrix);
  const int color = -1, length = static_cast<int>(std::string_view(text).size());
  const double size = 0.1;
  gt546(&color, plane.point, matrix);
  gt523(&color, plane.point, text, &length, &size);
}

// Status 0 makes a plane undefined even if it holds coordinates; otherwise all six values must be
// given. Omitted planes, status 2, therefore still count as defined, which is what lets them be
// reinstated.
bool plane_defined(const millgp_plane_s& plane) {
  return plane.status != 0 && std::all_of(std::begin(plane.point), std::end(plane.point), coordinate_given) &&
         std::all_of(std::begin(plane.normal), std::end(plane.normal), coordinate_given);
}

// Draws every active item. Points and planes that are not defined are left
// out: there is nowhere to draw them.
void mill_redisplay() {
  const int clear = 1;
  gt554(&clear);
  const globap_s& g = globap();
  const millgp_s& m = millgp();
  // With Gohome status 3 both items share one point, so the From marker goes without a label and
  // the Gohome marker carries " FR=GH" for the two.
  if (g.from_status == 1 && point_defined(g.from_status, g.from_point))
    mark(g.from_point, g.gohome_status == 3 ? nullptr : " FR");
  if (g.start_status == 1 && point_defined(g.start_status, g.start_point)) mark(g.start_point, " ST");
  if (g.return_status == 1 && point_defined(g.return_status, g.return_point)) mark(g.return_point, " RT");
  if ((g.gohome_status == 1 || g.gohome_status == 3) && point_defined(g.gohome_status, g.gohome_point))
    mark(g.gohome_point, g.gohome_status == 1 ? " GH" : " FR=GH");
  if (m.clearance_plane.status == 1 && plane_defined(m.clearance_plane)) show_plane(m.clearance_plane, " CLP");
  if (plane_defined(m.lower_limit_plane)) show_plane(m.lower_limit_plane, " LLP");
}

// ---- the sub-menus ----

enum class MillNext { Menu, End };

// The answers of a point menu: 1 and 3 show the avoidance menu again; any
// other ends it with the cancel flag set.
MillNext after_point_menu(int answer) {
  if (answer == kBack || answer == kOk) return MillNext::Menu;
  globat().cancel = 1;
  return MillNext::End;
}
// From, Start and Return store their values after Back as well as after OK; gohome_item is
// stricter and stores them only after OK.
bool accepted_or_back(int answer) { return answer == kBack || answer == kOk; }

MillNext from_item(Operation& op, PointTags& tags) {
  globap_s& g = globap();
  const int kind = kMillMilling;
  int answer = 0;
  tag_t axis = NULL_TAG;
  // The menu gets the default point through tags.from and leaves its choice there, while the
  // statuses come back through globap.
  um_from_point_menu(&kind, &answer, &tags.from, &axis);
  if (accepted_or_back(answer)) {
    op.set(kFromStatus, g.from_status);
    op.set(kFromAxisStatus, g.from_axis_status);
    // A null tag means there is no point object to store; writing it would wipe the reference the
    // operation already has.
    if (tags.from != NULL_TAG) op.set_tag(kFromPoint, tags.from);
    if (axis != NULL_TAG) {
      op.set_tag(kFromAxis, axis);
      // Brings the vector in globap in line with the axis object just stored.
      read_direction(axis, g.from_axis);
    }
  }
  return after_point_menu(answer);
}

MillNext start_item(Operation& op, PointTags& tags) {
  globap_s& g = globap();
  int answer = 0;
  {
    // The inner block ends the help context as soon as the menu returns, before the attributes are
    // written.
    UI_LEGACY_help_context help("CAM_Av_Startpt");
    um_start_point_menu(&answer, &tags.start);
  }
  if (accepted_or_back(answer)) {
    op.set(kStartMethod, g.start_method);
    op.set(kStartStatus, g.start_status);
    if (tags.start != NULL_TAG) op.set_tag(kStartPoint, tags.start);
  }
  return after_point_menu(answer);
}

MillNext return_item(Operation& op, PointTags& tags) {
  globap_s& g = globap();
  const int kind = kMillMilling;
  // The "%C" is left in the title on purpose: um3024 receives it as a format.
  const C_MSG_PTR title = platform::counted("Return Point - %C");
  int answer = 0;
  {
    UI_LEGACY_help_context help("CAM_Av_Retupt");
    // Status, method and point are passed by address, so the menu edits the block directly and the
    // code below reads the new values from there.
    um3024(&kind, &title, &g.return_status, &g.return_method, g.return_point, &answer, &tags.ret);
  }
  if (accepted_or_back(answer)) {
    op.set(kReturnStatus, g.return_status);
    op.set(kReturnMethod, g.return_method);
    // This option is not among um3024's arguments; it is taken from millgp after the menu has run.
    op.set(kReturnAxisOption, millgp().return_axis_option);
    if (tags.ret != NULL_TAG) op.set_tag(kReturnPoint, tags.ret);
  }
  return after_point_menu(answer);
}

MillNext gohome_item(Operation& op, PointTags& tags) {
  globap_s& g = globap();
  const int kind = kMillMilling;
  int answer = 0;
  tag_t axis = NULL_TAG;
  um_gohome_point_menu(&kind, &answer, &tags.gohome, &axis);
  // Back returns to the avoidance menu like OK does, but without storing the statuses, the point
  // or the axis.
  if (answer == kOk) {
    op.set(kGohomeStatus, g.gohome_status);
    op.set(kGohomeAxisStatus, g.gohome_axis_status);
    if (tags.gohome != NULL_TAG) op.set_tag(kGohomePoint, tags.gohome);
    if (axis != NULL_TAG) {
      op.set_tag(kGohomeAxis, axis);
      read_direction(axis, g.gohome_axis);
    }
  }
  // A Gohome that uses the From point, or has no parameters, keeps no point of its own.
  if (g.gohome_status == 3 || g.gohome_status == 4) {
    op.set_tag(kGohomePoint, NULL_TAG);
    tags.gohome = NULL_TAG;
    // For status 3 an axis chosen in this run is kept, and without one the attribute is cleared.
    // For status 4 the axis attribute is left alone.
    if (g.gohome_status == 3 && axis == NULL_TAG) op.set_tag(kGohomeAxis, NULL_TAG);
  }
  return after_point_menu(answer);
}

// The menu works directly on the plane in millgp. A Cancel therefore skips only the writing of the
// attributes; changes made in the block before it are not undone.
MillNext plane_item(Operation& op, tag_t operation, int kind) {
  const bool clearance = kind == kClearanceKind;
  millgp_plane_s& plane = clearance ? millgp().clearance_plane : millgp().lower_limit_plane;
  const C_MSG_PTR title = platform::counted(clearance ? "Clearance Plane - %C" : "Lower Limit Plane - %C");
  int answer = 0;
  tag_t made = NULL_TAG;
  um_plane_menu(&title, &plane.status, plane.point, plane.normal, &plane.option, &kind, &answer, &operation, &made);
  if (answer == kPlaneCancelled) {
    globat().cancel = 1;
    return MillNext::End;
  }
  // Omit, Reinstate or a new use alone creates no object, so made stays null and the stored plane
  // is kept while status and option are still written.
  if (made != NULL_TAG) op.set_tag(clearance ? kClearancePlane : kLowerPlane, made);
  op.set(clearance ? kClearanceStatus : kLowerStatus, plane.status);
  op.set(clearance ? kClearanceUse : kLowerAction, plane.option);
  return MillNext::Menu;
}

// ---- the plane menus ----

constexpr int kPlaneItemWidth = 29;  // "Use at - " and a use word of 20 characters

void plane_not_defined() {
  const C_MSG_PTR m = platform::counted("Plane Has Not Been Defined");
  gt112(&m);
}

// The ZC line is offered for a plane whose normal is the work Z axis (either way).
bool normal_along_work_z(const double normal[3]) {
  constexpr double kTolerance = 1e-10;
  double w[3];
  mapvaw(normal, w);
  // Both directions pass, so flipping a plane does not take its ZC line away: (0, 0, 1) becomes
  // (0, 0, -1), and w[2] + 1 is then 0.
  return std::fabs(w[0]) <= kTolerance && std::fabs(w[1]) <= kTolerance &&
         (std::fabs(w[2] - 1.0) <= kTolerance || std::fabs(w[2] + 1.0) <= kTolerance);
}

void add_zc_line(ItemList& items, const double point[3]) {
  // Tested before the mapping to work coordinates, which would turn the undefined marker into an
  // ordinary-looking number.
  if (point[2] == LEGACY_UNDEFINED) return items.add("ZC     - None");
  double work[3];
  mappaw(point, work);
  items.add_real("ZC     - %.4F", work[2]);
}

void trace_plane(const char* menu, tag_t plane) {
  // Writes nothing unless the "SO" debug flag is on.
  if (!host::context().debugFlag("SO")) return;
  char line[96];
  std::snprintf(line, sizeof line, "SO plane tag of UICOMP_plane (%s) is %d", menu, static_cast<int>(plane));
  host::context().appendLog(line);
}

void refresh_display() {
  const int redraw = 1;
  gt554(&redraw);
}

// Runs a plane dialog on init data holding `given`; answers the dialog's
// answer and the plane read back. A plane that does not end with OK is
// logged for deletion at the next update, unless it is the plane the menu
// already handed back.
int run_plane_dialog(const char* dialog_class, const char* menu, tag_t given, tag_t keep, tag_t* read_back) {
  // The init data carries the plane both ways: it is given to the dialog in it, and the result
  // must be read from it before the data object is deleted.
  refresh_display();
  UIFW_set_mode(UIFW_MODE_BUILDER_COMMAND);
  ZQS::UICOMP::InitData* data = ZQS::UICOMP::InitDataFactory::Create(NULL_TAG);
  data->SetObject(given);
  const int answer = UIFW_edit_command(dialog_class, data);
  *read_back = data->GetObject();
  OM_delete_object(data);
  trace_plane(menu, *read_back);
  if (answer != MT_ANSWER_OK) {
    // Example from um1027: plane P was accepted and handed back, the dialog is opened on P again
    // and cancelled. P is read back and equals keep, so it is not logged for deletion while the
    // menu's caller still holds it.
    if (*read_back != keep) UPDATE_log_object_to_delete(*read_back);
    refresh_display();
  }
  return answer;
}

// The plane a dialog accepted becomes the menu's plane.
void take_plane(tag_t made, int* status, double point[3], double normal[3], tag_t* plane) {
  // Besides copying the geometry this sets the status to 1, so specifying a new plane also
  // reactivates an omitted one.
  CAM_GEOMETRY_TYPE_display(made, 0.3);
  // The caller may pass no output tag; point, normal and status are still updated.
  if (plane) *plane = made;
  CAM_GEOMETRY_TYPE_ask_point(made, point);
  CAM_GEOMETRY_TYPE_ask_direction(made, normal);
  *status = 1;
}

struct PlaneData {
  // Pointers to the plane menu's own arguments, so the helpers see and change the current values
  // and not a snapshot from when the menu opened.
  int* status;
  double* point;
  double* normal;
  millgp_plane_s defined_view() const {
    // The option is not filled in, because plane_defined looks only at status, point and normal.
    millgp_plane_s p;
    p.status = *status;
    std::copy(point, point + 3, p.point);
    std::copy(normal, normal + 3, p.normal);
    return p;
  }
};

// Omit (2) and Reinstate (1) of a defined plane.
void set_plane_status(const PlaneData& d, int value) {
  // The test also refuses status 0, so Omit cannot turn "None" into "Inactive" for a plane that
  // was never given.
  if (!plane_defined(d.defined_view())) return plane_not_defined();
  *d.status = value;
}

// Verify: the point and normal in work coordinates; its Cancel ends the plane menu.
MillNext verify_plane(const C_MSG_PTR& title, const PlaneData& d) {
  // Three point values followed by three normal values, in the order of the six labels. The array
  // is local, so whatever gt118 leaves in it does not reach the plane.
  double values[6];
  mappaw(d.point, values);
  mapvaw(d.normal, values + 3);
  const C_LIST labels = platform::list_of("XC Comp.*YC Comp.*ZC Comp.*I  Comp.*J  Comp.*K  Comp.*");
  const int flags = 0;
  int answer = 0;
  gt118(&title, &labels, &flags, &answer, values);
  return answer == kCancel ? MillNext::End : MillNext::Menu;
}

void display_plane(const PlaneData& d) {
  double matrix[9];
  h099(d.normal, matrix);
  const int color = -1;
  gt546(&color, d.point, matrix);
}

// "Define Use of Clr Planes": its Cancel ends the plane menu.
MillNext use_menu(int* use) {
  // The present use is passed to gt151 as the default item, and a choice overwrites it: the third
  // line, "End Only", is answered with 7 and stored as 3. The word list in um1027 is indexed by
  // the same numbers, so the two lists must keep the same order.
  UI_LEGACY_help_context help("Ui_CAM_Startend");
  const C_MSG_PTR title = platform::counted("Define Use of Clr Planes");
  const C_LIST items = platform::list_of(
      "Start and End*Start Only*End Only*Start Only, Min Clear at End*End Only, Min Clear at Start*");
  const int flags = 0;
  for (;;) {
    int chosen = 0;
    gt151(&title, &items, use, &flags, &chosen);
    if (chosen > kAlternate) *use = chosen - kAlternate;
    if (chosen == kCancel) return MillNext::End;
    // Choosing a use, like Back, returns to the plane menu; OK and the alternate action show the
    // list again.
    if (chosen != kOk && chosen != kAlternate) return MillNext::Menu;
  }
}

// All three words are padded to eight characters, so the title keeps its length when the status
// changes.
std::string mill_padded_status_word(int status) { return word_of({"None    ", "Active  ", "Inactive"}, status); }

// Puts the status into the "%C" of the caller's format. The plane menus call it on every pass, so
// an Omit or Reinstate shows in the title at once.
C_MSG_PTR plane_title(const C_MSG_PTR* format, int status) {
  std::string text;
  platform::read_counted(format, text);
  return platform::counted(p2p_menu::fill(text, {mill_padded_status_word(status)}));
}

// These five lines come first in both plane menus, which gives them the answers 5 to 9 in each;
// the lines special to one menu start at 10.
void add_plain_items(ItemList& items) {
  for (const char* item : {"Specify", "Omit", "Reinstate", "Verify", "Display"}) items.add(field(item, 9));
}

int run_plane_menu(const C_MSG_PTR& title, const ItemList& items) {
  const int default_item = 0, flags = 0;
  int chosen = 0;
  gt151(&title, items.get(), &default_item, &flags, &chosen);
  return chosen;
}

}  // namespace

// Clearance plane menu. It loops until Back, OK or a Cancel, working directly on the caller's
// status, point, normal and use. The answer is set to 0 at entry and changes only for a Cancel,
// whether given here, in Verify or in the use menu.
void um1027(const C_MSG_PTR* title_format, int* status, double point[3], double normal[3], int* use, const int* kind,
            int* answer, tag_t* plane) {
  static_cast<void>(kind);
  UI_LEGACY_help_context help("CAM_Av_Clerplan");
  set_answer(answer, 0);
  const PlaneData d{status, point, normal};
  tag_t dialog_plane = NULL_TAG;  // the plane read back after this run's previous dialog
  // The plane last accepted in this run, which the caller may now hold; run_plane_dialog must not
  // log it for deletion.
  tag_t handed_back = NULL_TAG;
  for (;;) {
    const C_MSG_PTR title = plane_title(title_format, *status);
    ItemList items(kPlaneItemWidth);
    add_plain_items(items);
    items.add("Use at - " + field(word_of({"", "Start & End", "Start Only", "End Only", "Start, Min CL at End",
                                         "End, Min CL at Start"},
                                        *use),
                                20));
    // The ZC line comes last, so its presence does not shift the answers of the other lines.
    if (normal_along_work_z(normal)) add_zc_line(items, point);
    const int chosen = run_plane_menu(title, items);
    switch (chosen) {
      case kBack:
      case kOk: return;
      case kCancel: return set_answer(answer, kPlaneCancelled);
      // The dialog reopens on the plane read back from the previous one, with a null tag the first
      // time. The menu's plane changes only after an OK that returned an object.
      case kFirstEntry: {
        tag_t made = NULL_TAG;
        const int ended = run_plane_dialog(CAM_PLANE_DIALOG_CLASS, "um1027", dialog_plane, handed_back, &made);
        dialog_plane = made;
        if (ended == MT_ANSWER_OK && made != NULL_TAG) {
          take_plane(made, status, point, normal, plane);
          handed_back = made;
        }
        break;
      }
      case kFirstEntry + 1: set_plane_status(d, 2); break;
      case kFirstEntry + 2: set_plane_status(d, 1); break;
      case kFirstEntry + 3:
        if (verify_plane(title, d) == MillNext::End) return set_answer(answer, kPlaneCancelled);
        break;
      case kFirstEntry + 4: display_plane(d); break;
      case kFirstEntry + 5:
        if (use_menu(use) == MillNext::End) return set_answer(answer, kPlaneCancelled);
        break;
      default: break;  // the alternate action (not offered), the ZC line, answers outside the menu
    }
  }
}

// Lower limit plane menu, built like um1027 but with an action that is cycled in place and a line
// that flips the normal. The operation's tag is needed only for the transform that a flip creates.
void um1028(const C_MSG_PTR* title_format, int* status, double point[3], double normal[3], int* action,
            const int* kind, int* answer, const tag_t* operation, tag_t* plane) {
  static_cast<void>(kind);
  UI_LEGACY_help_context help("CAM_Loplan");
  set_answer(answer, 0);
  const PlaneData d{status, point, normal};
  // For this operation type the list has two actions instead of three; the word shown and the
  // cycling below both depend on it.
  const bool limit_point = globap().operation_type == 450;
  for (;;) {
    const C_MSG_PTR title = plane_title(title_format, *status);
    ItemList items(kPlaneItemWidth);
    add_plain_items(items);
    const std::string action_word = limit_point
                                        ? word_of({"Warning Only", "Limit Point"}, *action)
                                        : word_of({"Warning Only", "Normal to Plane", "Along Tool Axis"}, *action);
    items.add("Action - " + action_word);
    items.add("Flip Normal to Plane");
    if (normal_along_work_z(normal)) add_zc_line(items, point);
    const int chosen = run_plane_menu(title, items);
    switch (chosen) {
      case kBack:
      case kOk: return;
      case kCancel: return set_answer(answer, kPlaneCancelled);
      case kFirstEntry: {
        refresh_display();
        UI_PLANE_options_s options;
        UI_PLANE_init_options(&options);
        options.method = 2;
        // The new plane starts at the origin of the work coordinate system, with the last three of
        // the nine matrix values as its normal.
        WCS_ask_origin(options.origin);
        double wcs[9];
        WCS_ask_matrix(wcs);
        std::copy(wcs + 6, wcs + 9, options.normal);
        auto* planes = dynamic_cast<ZQS::JAM::PlaneCollection*>(
            ZQS::JAM::ClassInitializer::GetJournalledInterface("PlaneCollection"));
        // Without the plane collection nothing can be created; the break leaves only the switch,
        // and the menu is shown again.
        if (!planes) break;
        tag_t made = NULL_TAG;
        // Each Specify works on a newly created plane, so there is no earlier one to spare and the
        // keep argument is null. An accepted plane is not touched by a later cancelled dialog.
        const int ended = run_plane_dialog("UICOMP_plane_dialog", "um1028", planes->CreatePlane(options), NULL_TAG,
                                           &made);
        if (ended == MT_ANSWER_OK && made != NULL_TAG) take_plane(made, status, point, normal, plane);
        break;
      }
      case kFirstEntry + 1: set_plane_status(d, 2); break;
      case kFirstEntry + 2: set_plane_status(d, 1); break;
      case kFirstEntry + 3:
        if (verify_plane(title, d) == MillNext::End) return set_answer(answer, kPlaneCancelled);
        break;
      case kFirstEntry + 4:
        display_plane(d);
        b601(point, normal);
        break;
      // With three actions 0, 1, 2 is followed by 0; with two, 1 goes back to 0. A stored value
      // such as 7 shows as an empty word until this line is chosen.
      case kFirstEntry + 5: {
        // Cycles through the actions; one outside them starts again at the first.
        const int last = limit_point ? 1 : 2;
        *action = *action >= 0 && *action < last ? *action + 1 : 0;
        break;
      }
      case kFirstEntry + 6: {
        // Flipping an undefined plane would turn its undefined normal into a defined one.
        if (!plane_defined(d.defined_view())) {
          plane_not_defined();
          break;
        }
        // The normal is reversed in place first, because the matrix for the new transform is built
        // from it. The status is not touched, so an omitted plane stays omitted.
        for (int i = 0; i < 3; ++i) normal[i] = -normal[i];
        double matrix[9];
        MTX3_init_z(normal, matrix);
        tag_t xform = NULL_TAG;
        // The first two rows of the matrix give the transform's axes. The caller's tag is replaced
        // only when the creation returns 0.
        if (XFORM_create_doubles(operation ? *operation : NULL_TAG, point, matrix, matrix + 3, 1.0, &xform) == 0 &&
            plane)
          *plane = xform;
        b601(point, normal);
        break;
      }
      default: break;  // the alternate action (not offered), the ZC line, answers outside the menu
    }
  }
}

void um_plane_menu(const C_MSG_PTR* title, int* status, double point[3], double normal[3], int* option,
                   const int* kind, int* answer, const tag_t* operation, tag_t* plane) {
  if (kind && *kind == kClearanceKind) return um1027(title, status, point, normal, option, kind, answer, plane);
  if (kind && *kind == kLowerKind) return um1028(title, status, point, normal, option, kind, answer, operation, plane);
  // A null or unknown kind opens no menu: the answer is 0, as after Back, and the plane is left as
  // it was.
  set_answer(answer, 0);
}

void um1020(const tag_t* operation) {
  // Reset before anything can return, so an operation without a parameter object does not look
  // like a cancelled one.
  globat().cancel = 0;
  UI_LEGACY_help_context help("CAM_Avoidence");
  PARAM* param = operation ? CSO_ask_object_of_tag(*operation) : nullptr;
  // Past this test the operation pointer is known not to be null, because a null one gave a null
  // param; the plane items below dereference it.
  if (!param) return;
  Operation op(param);
  const bool plunge = PMOP_is_plunge_milling(param);
  PointTags tags = load(op);
  const C_MSG_PTR title = platform::counted("Mill Avoidance Control");
  // Answers of the items; plunge milling has no lower limit plane item.
  const int lower_item = plunge ? -1 : kFirstEntry + 5;
  const int redisplay_item = plunge ? kFirstEntry + 5 : kFirstEntry + 6;
  for (;;) {
    // Also ends the menu when the flag was set inside a sub-menu that itself answered Back or OK.
    if (globat().cancel == 1) return;
    // Built again on each pass, so the status words show what the last item changed.
    const ItemList items = menu_items(plunge);
    const int default_item = 0, flags = 0x8000;
    int chosen = 0;
    gt151(&title, items.get(), &default_item, &flags, &chosen);
    MillNext next = MillNext::Menu;
    if (chosen == kCancel) {
      globat().cancel = 1;
      return;
    }
    // The alternate action has no function here; the menu is simply shown again.
    if (chosen == kAlternate) continue;
    if (chosen == kFirstEntry)
      next = from_item(op, tags);
    else if (chosen == kFirstEntry + 1)
      next = start_item(op, tags);
    else if (chosen == kFirstEntry + 2)
      next = return_item(op, tags);
    else if (chosen == kFirstEntry + 3)
      next = gohome_item(op, tags);
    else if (chosen == kFirstEntry + 4)
      next = plane_item(op, *operation, kClearanceKind);
    else if (chosen == lower_item)
      next = plane_item(op, *operation, kLowerKind);
    else if (chosen == redisplay_item)
      mill_redisplay();
    else
      return;  // Back, OK, and any answer outside the menu
    if (next == MillNext::End) return;
  }
}
