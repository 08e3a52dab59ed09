/*
 * Asks the user for points, directions, lines and planes through the host's dialogs and brings
 * most result codes to a few common answers. The point location functions share one dialog and
 * remember its mode in a slot of the host context. Vectors are turned into work coordinates for
 * the dialogs that start from them. UI_CAM_get_vector builds on the point, line and I,J,K
 * functions, while UI_CAM_get_line repeats its menu, collecting end points locally until the user
 * confirms. The dialog bar's fields are bound to the caller's array.
 */
#include "framework/ui_cam_picker.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "framework/ui_cam_answers.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/dialog_bar.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"
#include "platform/vector.hpp"

using host::geom::Vec3;

namespace {

constexpr double kUnitiseTolerance = 1e-10;
constexpr int kInitialLocationMode = 3;

// Choices remembered between calls for the session.
struct PickerMemory {
  int resp_mode = kInitialLocationMode;
  int data_mode = kInitialLocationMode;
};
PickerMemory& memory() { return host::context().slot<PickerMemory>(); }

// Host responses as dialog answers.
int answer_of_response(int response) {
  // Everything but Back and Cancel counts as accepted, so UI_CAM_get_point has to test for an
  // object pick before it comes here.
  switch (response) {
    case host::UI_RESP_BACK: return -4;
    case host::UI_RESP_CANCEL: return -3;
    default: return -2;
  }
}

// Opens the location dialog at the given point in the remembered mode. The mode left in the record
// is kept whatever the response, so a mode switched before Cancel is still the next one offered.
int run_location(double point[3], const char* cue, UIPOS_location_s& location, int& remembered, int flags) {
  UI_set_prompt(" ");
  std::copy(point, point + 3, location.position);
  std::copy(point, point + 3, location.reference);
  location.mode = remembered;
  UIPOS_options_s options;
  UIPOS_ask_default_options(&options);
  // Bit i of the mask becomes flag i: 0b1101 sets flags 0, 2 and 3 and clears flag 1.
  for (int i = 0; i < UIPOS_FLAG_COUNT; ++i) options.flags[i] = (flags >> i) & 1;
  int response = UIPOS_in_view(cue, &options, &location);
  remembered = location.mode;
  return response;
}

constexpr int kRespFlags = 0b1101;  // first, third and fourth
constexpr int kDataFlags = 0b1111;  // first four

// The matrix rows are the work axes in absolute coordinates, so the result is the sum of the axes
// weighted by the components. With work X along (0,1,0), work (1,0,0) becomes absolute (0,1,0).
Vec3 work_to_absolute(const Vec3& v) {
  double m[9];
  WCS_ask_matrix(m);
  return Vec3{m[0], m[1], m[2]} * v.x + Vec3{m[3], m[4], m[5]} * v.y + Vec3{m[6], m[7], m[8]} * v.z;
}

// Inverse of work_to_absolute, by projecting on each axis. Only the rotation is applied, not the
// origin, so it suits directions and not positions.
Vec3 absolute_to_work(const Vec3& v) {
  double m[9];
  WCS_ask_matrix(m);
  return {platform::dot(v, {m[0], m[1], m[2]}), platform::dot(v, {m[3], m[4], m[5]}),
          platform::dot(v, {m[6], m[7], m[8]})};
}

}  // namespace

int UI_CAM_get_point_loc_resp(double point[3], const char* cue) {
  UIPOS_location_s location;
  int response = run_location(point, cue, location, memory().resp_mode, kRespFlags);
  if (response == host::UI_RESP_LOCATION) std::copy(location.position, location.position + 3, point);
  return response;
}

int UI_CAM_get_point_loc_data(double point[3], const char* cue, UIPOS_location_s* location) {
  int response = run_location(point, cue, *location, memory().data_mode, kDataFlags);
  if (response == host::UI_RESP_OK || response == host::UI_RESP_LOCATION) {
    std::copy(location->position, location->position + 3, point);
    return -2;
  }
  return response == host::UI_RESP_BACK ? -4 : -3;
}

int UI_CAM_get_point(double point[3], const char* cue) {
  int response = UI_CAM_get_point_loc_resp(point, cue);
  return response == host::UI_RESP_OBJECT ? 0 : answer_of_response(response);
}

POINT_options_s UI_CAM_smart_point_options(const POINT_options_s* given) {
  if (given) return *given;
  POINT_options_s options;
  POINT_ask_default_options(&options);
  options.allow_existing = true;
  options.create_smart = true;
  options.show_dialog = true;
  return options;
}

tag_t UI_CAM_get_smart_point(tag_t seed, const char* cue, const POINT_options_s* given) {
  POINT_options_s options = UI_CAM_smart_point_options(given);
  int type = 0, subtype = 0;
  // The seed only supplies starting coordinates; a tag that is null, unreadable or not a point
  // leaves the initial position as the options have it.
  if (seed != NULL_TAG && RM_ask_entity_type_and_subtype(seed, &type, &subtype) == 0 && type == ENTITY_POINT) {
    ES_ask_coordinates_of_point(seed, options.initial);
    options.has_initial = true;
  }
  if (cue) options.cue = cue;
  tag_t point = NULL_TAG;
  int answer = POINT_construct(&options, &point);
  if (point == NULL_TAG || answer != -2) return point;
  // A point that is already smart, or not in the existing state, is returned itself.
  if (RM_ask_entity_state(point) == ENTITY_STATE_EXISTING && !SMART_is_smart_object(point))
    return POINT_create_extracted(point, 2);
  return point;
}

// The option selects the method the dialog opens with (0 when null) and, once a direction exists,
// receives the method used. Vector and option keep their values when no direction was made.
int UI_CAM_get_dumb_vector(const char* cue, double vector[3], int* option) {
  DIRR_options_s options;
  absolute_to_work(Vec3::from(vector)).to(options.initial);
  options.method = option ? *option : 0;
  tag_t direction = NULL_TAG;
  int answer = DIRR_construct(cue, &options, &direction);
  if (direction != NULL_TAG) {
    DIRR_ask_vector(direction, vector);
    if (option) *option = options.method;
  }
  switch (answer) {
    case -4: return host::UI_RESP_BACK;
    case -2: return host::UI_RESP_OK;
    default: return host::UI_RESP_CANCEL;
  }
}

int UI_CAM_specify_vector(double vector[3]) {
  DIRR_options_s options;
  absolute_to_work(Vec3::from(vector)).to(options.initial);
  options.start_from_initial = true;
  tag_t direction = NULL_TAG;
  int answer = DIRR_construct(nullptr, &options, &direction);
  if (direction != NULL_TAG) DIRR_ask_vector(direction, vector);
  return answer;
}

// A given direction is edited through a copy, so the original is left alone. Any other given
// object leads to a new direction, with the object itself as the fallback for a zero-length
// result.
tag_t UI_CAM_get_smart_vector(tag_t given) {
  DIRR_options_s options;
  tag_t made = NULL_TAG;
  if (given == NULL_TAG) {
    DIRR_construct(nullptr, &options, &made);
    return made;
  }
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(given, &type, &subtype);
  if (type == ENTITY_DIRECTION) {
    tag_t copy = DIRR_copy(given, 1);
    tag_t result = NULL_TAG;
    if (DIRR_edit_dialog(copy, &result) != -2) {
      OBJ_delete(copy);
      return NULL_TAG;
    }
    // When the dialog answers with a direction other than the copy, the copy would otherwise be
    // left behind.
    if (result != copy) OBJ_delete(copy);
    return result;
  }
  if (DIRR_construct(nullptr, &options, &made) != -2) return made;
  double v[3];
  DIRR_ask_vector(made, v);
  // Squared length is compared with squared tolerance: with a tolerance of 0.001, a length of
  // 0.0005 gives 2.5e-7 against 1e-6 and counts as zero. The new direction is then deleted and the
  // given tag returned.
  double tolerance = EQ_ask_length_tolerance();
  if (platform::dot(Vec3::from(v), Vec3::from(v)) <= tolerance * tolerance && made != given) {
    OBJ_delete(made);
    UPDATE_run();
    return given;
  }
  return made;
}

int UI_CAM_ask_ijk_vector(double vector[3]) {
  Vec3 shown = absolute_to_work(Vec3::from(vector));
  double ijk[3] = {shown.x, shown.y, shown.z};
  const char* labels[3] = {"I", "J", "K"};
  // The items are bound to ijk, so after the limit error the dialog opens again with what the user
  // typed. The vector is written only once the values pass.
  while (true) {
    MT_item_s items[3];
    for (int i = 0; i < 3; ++i) {
      MT_initialize_item(&items[i], MT_KIND_REAL, labels[i]);
      items[i].real_value = &ijk[i];
    }
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    int answer = mtDialogExtended("Specify I, J, K components in WCS", "I,J,K Components", 3, items, &attrs);
    if (answer != MT_ANSWER_OK) return UI_CAM_answer_of_toolkit(answer);
    if (std::any_of(ijk, ijk + 3, [](double c) { return std::abs(c) >= UI_CAM_kIjkLimit; })) {
      mtErrorDialog("I,J,K Dialog Error", {"I,J,K values exceed the maximum/minimum limits"});
      continue;
    }
    Vec3 unit = platform::unitise({ijk[0], ijk[1], ijk[2]}, kUnitiseTolerance);
    work_to_absolute(unit).to(vector);
    return -2;
  }
}

// The vector is unitised at the end even after Cancel or Back, so only the answer tells whether it
// is new. An unknown method gives absolute Z, (0,0,1), as accepted.
int UI_CAM_get_vector(int method, double vector[3]) {
  int answer = -2;
  switch (method) {
    case UI_CAM_VECTOR_IJK:
      answer = UI_CAM_ask_ijk_vector(vector);
      break;
    case UI_CAM_VECTOR_LINE: {
      tag_t line = NULL_TAG;
      // With the origin as start and the old vector as end, a cancelled line changes nothing:
      // UI_CAM_get_line leaves both points alone and the subtraction gives the old vector back.
      double start[3] = {0, 0, 0}, end[3] = {vector[0], vector[1], vector[2]};
      answer = UI_CAM_get_line(&line, start, end);
      (Vec3::from(end) - Vec3::from(start)).to(vector);
      if (line != NULL_TAG) DISP_unhighlight(line);
      break;
    }
    case UI_CAM_VECTOR_TWO_POINTS: {
      double first[3] = {0, 0, 0}, second[3] = {0, 0, 0};
      answer = UI_CAM_get_point(first, "Specify first point");
      if (answer == -2) answer = UI_CAM_get_point(second, "Specify second point");
      if (answer == -2) (Vec3::from(second) - Vec3::from(first)).to(vector);
      break;
    }
    case UI_CAM_VECTOR_TANGENT:
      answer = answer_of_response(VEC_tangent_subfunction(vector));
      break;
    case UI_CAM_VECTOR_SPHERICAL:
      answer = answer_of_response(VEC_spherical_angles_subfunction(vector));
      break;
    default:
      vector[0] = 0, vector[1] = 0, vector[2] = 1;
      answer = -2;
      break;
  }
  platform::unitise(Vec3::from(vector), kUnitiseTolerance).to(vector);
  return answer;
}

int UI_ZID_arlect_existing_line(tag_t* line, double start[3], double end[3]) {
  platform::SelectionMaskGuard mask(SEL_mask_s{{ENTITY_LINE, 199, 200, 201, ENTITY_SOLID_BODY_SEL}});
  while (true) {
    tag_t object = NULL_TAG;
    double pick[3];
    int response = SEL_select_single("Select line", &object, pick);
    if (response == host::UI_RESP_BACK) return -4;
    if (response != host::UI_RESP_OBJECT) return -3;
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(object, &type, &subtype);
    double a[3], b[3];
    // What is not of solid type is read as a line, so a further type let in by the mask needs its
    // own branch here. Among solids only straight edges pass; otherwise the loop asks again.
    if (type != ENTITY_SOLID) {
      DISP_highlight(object);
      ES_ask_line_coords(object, a, b);
    } else if (subtype == SOLID_EDGE && PX_curve_ask_type(object) == PX_CURVE_LINE) {
      EDGE_ask_vertices(object, a, b);
    } else {
      DISP_unhighlight(object);
      UI_set_prompt("No line selected");
      continue;
    }
    DISP_temp_marker(a);
    DISP_temp_marker(b);
    // The line points towards where it was picked.
    auto screen_distance = [&](const double p[3]) {
      double display[3], mapped[3];
      PART_convert_point_context(3, 4, p, display);
      map501(0, display, mapped);
      return std::hypot(mapped[0] - pick[0], mapped[1] - pick[1]);
    };
    // With the pick at (80,50), a at (90,50) and b at (10,50) on the screen, the distances are 10
    // and 70: a is nearer, so the line runs from b to a. Equal distances give a to b.
    bool first_nearer = screen_distance(a) < screen_distance(b);
    std::copy(first_nearer ? b : a, (first_nearer ? b : a) + 3, start);
    std::copy(first_nearer ? a : b, (first_nearer ? a : b) + 3, end);
    *line = object;
    return -2;
  }
}

namespace {

// The values are the button positions in UI_CAM_get_line's dialog, whose answer is compared with
// them directly; the labels there must keep this order.
enum LineMethod : int { kTwoPoints = 0, kExistingLine = 1, kPointAndVector = 2 };

// Answers -2 done, -4 back to the dialog, -3 cancelled.
int define_by_two_points(double start[3], double end[3]) {
  int answer = UI_CAM_get_point(start, "Specify start point of a line");
  if (answer != -2) return answer;
  return UI_CAM_get_point(end, "Specify end point of a line");
}

int define_by_point_and_vector(double start[3], double end[3]) {
  int answer = UI_CAM_get_point(start, "Specify start point of a line");
  if (answer != -2) return answer;
  double v[3] = {0, 0, 0};
  int response = VEC_subfunction("Select line vector", v);
  if (response == host::UI_RESP_BACK) return -4;
  if (response != host::UI_RESP_LOCATION && response != host::UI_RESP_OK) return -3;
  double e = platform::length(Vec3::from(v));
  if (std::abs(e - 1.0) <= EQ_ask_number_tolerance()) DISP_temp_vector(start, v);
  // The vector scaled by its own length: a vector of length 2 gives a line of length 4.
  (Vec3::from(start) + Vec3::from(v) * e).to(end);
  // A vector no longer than the tolerance puts both points in practically one place; the markers
  // are left out, but the answer is still -2.
  if (e > kUnitiseTolerance) {
    DISP_temp_marker(start);
    DISP_temp_marker(end);
  }
  return -2;
}

}  // namespace

// The caller's start and end are written only when the menu is confirmed with OK. Back inside a
// method returns to the menu, while Cancel inside one ends the whole call with -3. OK without
// choosing a method hands back the points passed in.
int UI_CAM_get_line(tag_t* line, double start[3], double end[3]) {
  const tag_t given = line ? *line : NULL_TAG;
  double from[3] = {start[0], start[1], start[2]}, to[3] = {end[0], end[1], end[2]};
  const char* labels[3] = {"Two Points", "Existing Line", "Point and Vector"};
  int result = -3;
  while (true) {
    UI_set_prompt(" ");
    MT_item_s items[3];
    for (int i = 0; i < 3; ++i) MT_initialize_item(&items[i], MT_KIND_BUTTON, labels[i]);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    int answer = mtDialogExtended("Define a line", "Line Definition", 3, items, &attrs);
    if (answer == MT_ANSWER_OK) {
      std::copy(from, from + 3, start);
      std::copy(to, to + 3, end);
      result = -2;
      break;
    }
    if (answer < 0) {
      result = UI_CAM_answer_of_toolkit(answer);
      break;
    }
    int method_answer = -2;
    switch (answer) {
      case kTwoPoints: method_answer = define_by_two_points(from, to); break;
      case kExistingLine: method_answer = UI_ZID_arlect_existing_line(line, from, to); break;
      case kPointAndVector: method_answer = define_by_point_and_vector(from, to); break;
      default: break;
    }
    if (method_answer == -3) {
      result = -3;
      break;
    }
  }
  if (given != NULL_TAG) DISP_unhighlight(given);
  return result;
}

int UI_CAM_construct_plane(const char* cue, double origin[3], double normal[3], tag_t* plane) {
  tag_t made = NULL_TAG;
  // Both the answer 3 and a real tag are needed before anything is written, so the caller's values
  // survive a cancelled dialog.
  if (PLANE_construct(cue, &made) != 3 || made == NULL_TAG) return 1;
  PLANE_ask_origin_and_normal(made, origin, normal);
  *plane = made;
  return 3;
}

// ---- lead and tilt bar ----------------------------------------------------------------

namespace {
constexpr const char* kDbarTitle = "Tool Position";
constexpr const char* kDbarFields[8] = {"XC", "YC", "ZC", "I", "J", "K", "##12Lead", "Tilt"};
}  // namespace

// The fields hold pointers into values, so the array has to outlive the bar. A null confirmed is
// not registered.
DLG_cb_data_s* UI_CAM_create_dbar_tpos(double values[8], MT_callback_fn confirmed, void* confirmed_data,
                                       MT_callback_fn entered, void* entered_data) {
  MT_item_s fields[8];
  for (int i = 0; i < 8; ++i) {
    MT_initialize_item(&fields[i], MT_KIND_REAL, kDbarFields[i]);
    fields[i].real_value = &values[i];
    if (confirmed) MT_add_callback(&fields[i], MT_REASON_ACTIVATED, confirmed, confirmed_data);
    mtAddExtendedCallbackAttribute(&fields[i], MT_ATTR_CENTER, entered, entered_data);
  }
  // The handle stays owned here until the bar exists, so an exception while creating it does not
  // leak the handle.
  auto bar = std::make_unique<DLG_cb_data_s>();
  bar->dialog = MT_create_dialog_bar(kDbarTitle, 8, fields);
  return bar.release();
}

void UI_CAM_close_dbar_tpos(DLG_cb_data_s* bar) {
  if (!bar) return;
  // Ownership is taken before the close, so the handle is freed even if that throws; the caller's
  // pointer is dangling afterwards.
  const std::unique_ptr<DLG_cb_data_s> owned(bar);
  MT_close_dialog_bar(owned->dialog);
}
