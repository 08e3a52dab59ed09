// The part surface, bottom surface and floor plane dialog. One record holds
// the plane while the dialog runs; the dialog is shown again after the plane
// constructor ran (answer 10) until it ends with OK, Back or Cancel. Every
// way out takes the highlights and the temporary plane away.
#include "operation/ui_part_bottom_floor.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/geom/xform.hpp"
#include "host/toolkit/csys_constructor.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "platform/guards.hpp"
#include "platform/vector.hpp"

namespace {

using host::geom::Vec3;

// Selection types of the record.
enum SelectionType : int { kFace = 0, kGenericPlane = 1, kZcPlane = 2, kNone = 3 };

// Toolkit entries, in order.
enum Entry : int {
  kSelection = 0,
  kType = 1,
  kFaceName = 2,
  kSeparator = 3,
  kZc = 4,
  kDisplay = 5,
  kInformation = 6,
  kOkCheck = 7,
  kShowHook = 8,
  kEntries = 9,
};

// The answer with which choosing Generic Plane ends the event loop.
constexpr int kRunPlaneConstructor = 10;
constexpr double kPlaneSize = 0.3;

struct KindRow {
  const char* title;
  const char* help;
  const char* constructor_title;
  const char* listing;
};
constexpr KindRow kKinds[] = {
    {"Part Surface", "UI_CAM_PART", "Part Surface Plane", "Part Surface Plane"},
    {"Bottom Surface", "UI_CAM_BOTTOM_SURF", "Bottom Surface Plane", "Bottom Surface Plane"},
    {"##02Floor", "UI_CAM_FLOOR", "Floor Plane", "Floor Plane"},
};

constexpr const char* kTypeLabels[] = {"Face", "Generic Plane", "ZC Plane", "##303None"};
constexpr const char* kTypeBitmaps[] = {"select_face_top", "plane", "plane_zc_constant", "no_plane"};

struct Record {
  ZQS::PARAM* operation = nullptr;
  tag_t face = NULL_TAG;  // a face, or the plane the constructor made
  double point[3] = {};
  double normal[3] = {};
  double zc = 0.0;
  int type = kNone;
  int previous_type = kNone;  // the type before Generic Plane was chosen
  int kind = 0;
  bool offer_none = true;
  bool planar_only = false;
  std::string face_name;
  MT_dialog_s* dialog = nullptr;  // while the dialog is up
  int plane_label = 0;            // the temporary plane shown, 0 none
  std::vector<tag_t> made;        // planes the constructor made in this run
};

bool is_face(tag_t tag) { return PX_face_ask_type(tag) != 0; }
// The face the record holds; a plane held for Generic Plane is no face.
tag_t held_face(const Record& r) { return is_face(r.face) ? r.face : NULL_TAG; }

void set_type(Record& r, int type) {
  r.type = type;
  if (r.dialog) mtSetItemInt(r.dialog, kType, type);
}

// The display drawn again without the plane shown last.
void refresh(Record& r) {
  DSS_REFRSH_refresh_display();
  if (r.plane_label == 0) return;
  DSS_TEMP_delete_by_label(DSS_TEMP_view_spec_s{}, r.plane_label, false);
  r.plane_label = 0;
}

void show_plane(Record& r, const double matrix[9]) {
  r.plane_label = DSS_TEMP_new_label();
  DSS_TEMP_display_plane(DSS_TEMP_view_spec_s{}, r.point, matrix, kPlaneSize);
  DSS_TEMP_end_label();
}

void set_sensitivities(const Record& r) {
  if (!r.dialog) return;
  struct Row {
    bool face_name, zc, display, information;
  };
  const Row rows[] = {
      {true, false, held_face(r) != NULL_TAG, false},  // Face
      {false, false, true, true},                      // Generic Plane
      {false, true, true, true},                       // ZC Plane
      {false, false, false, false},                    // None
  };
  const Row& row = rows[std::clamp(r.type, 0, 3)];
  mtChangeItemSensitivity(r.dialog, kFaceName, row.face_name);
  mtChangeItemSensitivity(r.dialog, kZc, row.zc);
  mtChangeItemSensitivity(r.dialog, kDisplay, row.display);
  mtChangeItemSensitivity(r.dialog, kInformation, row.information);
}

struct Wcs {
  Vec3 origin, x, y, z;
};
Wcs wcs() {
  double origin[3], m[9];
  WCS_ask_origin(origin);
  WCS_ask_matrix(m);
  return {Vec3::from(origin), Vec3::from(m), Vec3::from(m + 3), Vec3::from(m + 6)};
}

// Aligns the plane with the WCS: a normal along a WCS axis becomes that axis
// and the point moves onto the axis through the WCS origin; the plane is then
// shown. An oblique plane is shown with flag 0 only.
void align(Record& r, int flag) {
  set_type(r, kGenericPlane);
  const Wcs w = wcs();
  double length = 0.0, unit[3];
  if (VEC3_unitize(r.normal, EQ_ask_number_tolerance(), &length, unit) != 0) return;  // no direction to show
  const Vec3 n = Vec3::from(unit);
  const double tol = EQ_ask_number_tolerance();
  const double dx = std::abs(platform::dot(w.x, n)), dy = std::abs(platform::dot(w.y, n)),
               dz = std::abs(platform::dot(w.z, n));
  auto near = [tol](double v, double target) { return std::abs(v - target) <= tol; };
  struct Along {
    bool holds;
    std::array<Vec3, 3> rows;  // the plane's matrix; its third row the axis
  };
  const Along cases[] = {
      {near(dx, 0) && near(dy, 0) && near(dz, 1), {w.x, w.y, w.z}},
      {near(dx, 0) && near(dz, 0) && near(dy, 1), {w.z, w.x, w.y}},
      {near(dy, 0) && near(dz, 0) && near(dx, 1), {w.y, w.z, w.x}},
  };
  double matrix[9];
  const auto it = std::find_if(std::begin(cases), std::end(cases), [](const Along& a) { return a.holds; });
  if (it != std::end(cases)) {
    const Vec3 axis = it->rows[2];
    const double distance = platform::dot(Vec3::from(r.point) - w.origin, axis);
    (w.origin + axis * distance).to(r.point);
    axis.to(r.normal);
    for (int k = 0; k < 3; ++k) it->rows[static_cast<std::size_t>(k)].to(matrix + 3 * k);
    if (it == std::begin(cases)) {
      r.zc = distance;
      if (r.dialog) mtSetItemReal(r.dialog, kZc, distance);
    }
  } else {
    if (flag == 1) return;
    h099(unit, matrix);
  }
  refresh(r);
  show_plane(r, matrix);
}

// The plane parallel to the WCS XY plane at ZC value z.
void zc_plane(Record& r, double z, bool display) {
  const Wcs w = wcs();
  (w.origin + w.z * z).to(r.point);
  w.z.to(r.normal);
  set_type(r, kZcPlane);
  r.face = NULL_TAG;
  if (!display) return;
  refresh(r);
  double matrix[9];
  WCS_ask_matrix(matrix);
  show_plane(r, matrix);
}

void highlight_held(const Record& r) {
  if (tag_t face = held_face(r)) DSS_HILT_highlight_object(face);
}

void clear_face_name(Record& r) {
  r.face_name.clear();
  if (r.dialog) mtSetItemText(r.dialog, kFaceName, "");
}

// Takes a face for the record: refused (with the message) when the floor
// wants a planar face and this one is not.
bool planar_enough(const Record& r, tag_t face) {
  if (!r.planar_only || PX_face_ask_type(face) == PX_FACE_PLANAR) return true;
  mtErrorDialog("Error", {"Selected face is not planar."});
  return false;
}

// The apply step (Enter in Face Name or ZC, Display, Information, the OK
// check): answers 0 when it refused.
int apply(Record& r, bool as_check) {
  if (r.dialog) r.type = mtAskItemInt(r.dialog, kType);
  refresh(r);
  bool refused = false;
  switch (r.type) {
    case kFace: {
      if (tag_t face = held_face(r)) DSS_HILT_unhighlight_object(face);
      const std::string name = r.dialog ? mtAskItemText(r.dialog, kFaceName) : r.face_name;
      if (!name.empty()) {
        tag_t found = NULL_TAG;
        const bool named = SEL_process_name_selection(name.c_str(), {SEL_TYPE_FACE}, &found) != 0;
        if (!named) mtErrorDialog("Error", {"Face Name invalid."});
        clear_face_name(r);
        if (named && planar_enough(r, found)) {
          r.face = found;
        } else {
          refused = true;
        }
        highlight_held(r);
      } else {
        highlight_held(r);
        if (as_check && !held_face(r)) {
          mtErrorDialog("Error", {"No face specified"});
          refused = true;
        }
      }
      break;
    }
    case kGenericPlane: align(r, 0); break;
    case kZcPlane:
      if (r.dialog) r.zc = mtAskItemReal(r.dialog, kZc);
      zc_plane(r, r.zc, true);
      break;
    default: r.face = NULL_TAG; break;
  }
  if (!refused) return 1;
  set_sensitivities(r);
  return 0;
}

// --- toolkit callbacks (client data: the record) ---

void face_picked(MT_dialog_s* dialog, void* client, const double*) {
  Record& r = *static_cast<Record*>(client);
  const std::vector<tag_t> picked = SEL_ask_selected(dialog, kSelection);
  if (picked.empty()) return;
  const tag_t face = picked.back();
  if (!planar_enough(r, face)) {
    DSS_HILT_unhighlight_object(face);
    return;
  }
  if (r.type == kFace)
    if (tag_t held = held_face(r)) DSS_HILT_unhighlight_object(held);
  set_type(r, kFace);
  r.face = face;
  clear_face_name(r);
  SEL_clear_selection(dialog, kSelection);
  DSS_HILT_highlight_object(face);
  mtClearStatusArea();
  set_sensitivities(r);
}

int type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  Record& r = *static_cast<Record*>(client);
  refresh(r);
  if (tag_t face = held_face(r)) DSS_HILT_unhighlight_object(face);
  clear_face_name(r);
  const int previous = r.type;
  r.type = call->int_value;
  switch (r.type) {
    case kFace:
      mtPromptArea("Select Face");
      highlight_held(r);
      break;
    case kGenericPlane:
      r.previous_type = previous;
      mtEndEventLoop(cb->dialog, kRunPlaneConstructor);
      break;
    case kZcPlane:
      mtPromptArea("Specify ZC Plane or Select Face");
      r.zc = mtAskItemReal(cb->dialog, kZc);
      zc_plane(r, r.zc, true);
      break;
    default:
      mtPromptArea("Select Face");
      r.face = NULL_TAG;
      break;
  }
  set_sensitivities(r);
  return 1;
}

int apply_cb(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  apply(*static_cast<Record*>(client), false);
  return 1;
}

int information_cb(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  Record& r = *static_cast<Record*>(client);
  apply(r, false);
  platform::ListingDevice device;
  base_ListWin_OutputLine(kKinds[r.kind].listing);
  base_ListWin_OutputSeparator();
  PARAM_dump_point(r.operation, "##75Point", r.point);
  base_ListWin_OutputSeparator();
  PARAM_dump_vector(r.operation, "##21Normal", r.normal);
  return 1;
}

int ok_check(DLG_cb_data_s*, void* client, MT_call_data_s*) { return apply(*static_cast<Record*>(client), true); }

int shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  Record& r = *static_cast<Record*>(client);
  r.dialog = cb->dialog;
  set_sensitivities(r);
  return 1;
}

std::vector<MT_item_s> build(Record& r) {
  std::vector<MT_item_s> items(kEntries);
  MT_item_s& selection = items[kSelection];
  SEL_set_defaults(&selection, face_picked, &r);
  SEL_enable_rm_types(&selection, {SEL_TYPE_FACE});
  SEL_enable_all_faces(&selection, false);

  MT_item_s& type = items[kType];
  MT_initialize_item(&type, MT_KIND_ICON_RADIO, "Selection Type");
  const std::size_t choices = r.offer_none ? 4 : 3;
  type.options.assign(kTypeLabels, kTypeLabels + choices);
  type.option_bitmaps.assign(kTypeBitmaps, kTypeBitmaps + choices);
  type.int_value = &r.type;
  MT_add_callback(&type, MT_REASON_VALUE_CHANGED, type_changed, &r);

  MT_item_s& name = items[kFaceName];
  MT_initialize_item(&name, MT_KIND_TEXT, "Face Name");
  name.text_value = &r.face_name;
  MT_add_callback(&name, MT_REASON_VALUE_CHANGED, apply_cb, &r);

  MT_initialize_item(&items[kSeparator], MT_KIND_SEPARATOR, "");

  MT_item_s& zc = items[kZc];
  MT_initialize_item(&zc, MT_KIND_REAL, "ZC Plane   =  ");
  zc.real_value = &r.zc;
  MT_add_callback(&zc, MT_REASON_VALUE_CHANGED, apply_cb, &r);

  MT_initialize_item(&items[kDisplay], MT_KIND_BUTTON, "Display");
  MT_add_callback(&items[kDisplay], MT_REASON_ACTIVATED, apply_cb, &r);
  MT_initialize_item(&items[kInformation], MT_KIND_BUTTON, "Information");
  MT_add_callback(&items[kInformation], MT_REASON_ACTIVATED, information_cb, &r);

  MT_initialize_item(&items[kOkCheck], MT_KIND_OK_HOOK, "");
  items[kOkCheck].dialog_fn = ok_check;
  items[kOkCheck].dialog_client = &r;
  MT_initialize_item(&items[kShowHook], MT_KIND_SHOW_HOOK, "");
  items[kShowHook].dialog_fn = shown;
  items[kShowHook].dialog_client = &r;
  return items;
}

// Runs the plane constructor after Generic Plane was chosen.
void construct_plane(Record& r) {
  UI_PLANE_options_s options;
  UI_PLANE_init_options(&options);
  tag_t plane = NULL_TAG;
  const int response = UI_PLANE_construct_old(kKinds[r.kind].constructor_title, &options, &plane);
  if (plane != NULL_TAG && response == -2) {
    r.made.push_back(plane);
    set_type(r, kGenericPlane);
    r.face = plane;
    XFORM_ask_point(plane, r.point);
    XFORM_ask_z_direction(plane, r.normal);
    align(r, 1);
    return;
  }
  // No plane: back to what was held.
  if (held_face(r)) {
    set_type(r, kFace);
    highlight_held(r);
  } else if (r.previous_type == kGenericPlane) {
    align(r, 0);
  } else if (r.previous_type == kZcPlane) {
    zc_plane(r, r.zc, true);
  } else {
    set_type(r, r.previous_type);
  }
}

// Takes the highlights and the temporary plane away, and the planes made in
// this run that the caller does not get.
void clear_displays(Record& r, tag_t kept) {
  refresh(r);
  DSS_ATTN_clear_all();
  for (tag_t plane : r.made)
    if (plane != kept) OBJ_delete(plane);
}

}  // namespace

int CUI_part_bottom_floor_dialog(ZQS::PARAM* operation, int kind, int* type, unsigned* face, double point[3],
                                 double normal[3]) {
  if (kind < CUI_PLANE_PART_SURFACE || kind > CUI_PLANE_FLOOR || !type || !face || !point || !normal) return -3;
  Record r;
  r.operation = operation;
  r.kind = kind;
  r.offer_none = kind != CUI_PLANE_FLOOR;
  r.planar_only = kind == CUI_PLANE_FLOOR;
  std::copy(point, point + 3, r.point);
  std::copy(normal, normal + 3, r.normal);
  DSS_REFRSH_refresh_display();
  switch (*type) {
    case CUI_PLANE_TYPE_FACE:
    case CUI_PLANE_TYPE_FACE_TOO:
      r.type = kFace;
      r.face = *face;
      highlight_held(r);
      break;
    case CUI_PLANE_TYPE_PLANE:
      r.face = *face;
      align(r, 0);
      break;
    default:
      r.type = r.offer_none ? kNone : kFace;
      break;
  }
  const KindRow& row = kKinds[kind];
  platform::HelpContextGuard help(row.help);
  for (;;) {
    std::vector<MT_item_s> items = build(r);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const char* cue = r.type == kZcPlane ? "Specify ZC Plane or Select Face" : "Select Face";
    const int answer = mtDialogExtended(cue, row.title, kEntries, items.data(), &attrs);
    r.dialog = nullptr;
    if (answer == kRunPlaneConstructor) {
      construct_plane(r);
      continue;
    }
    if (answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL) {
      clear_displays(r, NULL_TAG);
      return answer == MT_ANSWER_BACK ? -4 : -3;
    }
    if (answer != MT_ANSWER_OK) continue;
    switch (r.type) {
      case kFace: *type = CUI_PLANE_TYPE_FACE; break;
      case kGenericPlane:
      case kZcPlane: *type = CUI_PLANE_TYPE_PLANE; break;
      default: *type = CUI_PLANE_TYPE_NONE; break;
    }
    *face = r.type == kFace ? held_face(r) : r.face;
    std::copy(r.point, r.point + 3, point);
    std::copy(r.normal, r.normal + 3, normal);
    clear_displays(r, *face);
    return -2;
  }
}
