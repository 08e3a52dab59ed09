// The "Select Blank" dialog of a turning boundary object (declared with the
// boundary geometry it belongs to).
#include "param_items/ui_param_bnd_geom.hpp"

#include <array>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/param.hpp"
#include "host/cam/turn_bnd.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "param_items/ui_param_geom_select.hpp"
#include "platform/guards.hpp"
#include "tools/ui_topr_point.hpp"

namespace {

using ZQS::PARAM;
using ZQS::Tag;

// Edits a turning object's blank through one State. The object's attributes are read into it once,
// the entries built for the current kind are bound straight to its fields, and the object is
// written back from it on a redraw and on OK. Callbacks either do small work in place or end the
// event loop; run_loop then acts on the index of the entry that ended it and builds the entries
// anew. Because the object changes while the dialog is still open, UI_PARAM_turn_blank_dialog sets
// an undo mark first and rolls back to it unless the answer is OK.
constexpr int kBlankBoundaries = 3004;
// These numbers are stored in TURN_BND_BLANK_KIND, so they must keep their values. 0 to 3 also
// index the reset lists in UI_PARAM_inherit_turn_blank, which have to stay in the same order.
enum Kind : int { kBar = 0, kTube = 1, kPolygon = 2, kCurve = 3, kWorkspace = 6 };

// Toolkit indexes of the entries built in one pass; -1 when not built.
struct Items {
  // Entry indexes start at 0, so an entry left at -1 can't match the index a callback receives.
  int kind = -1, mount_label = -1, mount_box = -1, location = -1;
  int length = -1, diameter = -1, inner = -1, edges = -1, size_kind = -1, size = -1;
  int automatic = -1, ref_label = -1, ref_box = -1, target_label = -1, target_box = -1, flip = -1;
  int curve_box = -1, offsets_label = -1, equidistant = -1, face = -1, radial = -1, display = -1;
};

// Entries and callbacks hold raw pointers into this object, so it must stay at one address while
// the dialog runs. Switching the kind clears nothing: a length typed for a bar is still there when
// the user changes to a tube.
struct State {
  int kind = kBar;
  double length = 0, diameter = 0, inner = 0;
  int edges = 0, size_kind = 0;
  double size = 0;
  int index = 0;
  // Borrowed from the caller, like the boundary list below. If either is null, Select and Edit on
  // the from-curve box do nothing.
  UI_PARAM_ci_geometry_data_s* data = nullptr;
  RING_header_s* boundaries = nullptr;
  int automatic = 0;
  // The point is the mounting position of a bar, tube or polygon and the target position of a
  // workspace. Both uses share one attribute, so the point carries over when the kind changes.
  Tag reference = 0, point = 0;
  int flag = 0;  // 0 at the headstock, 1 away from it (workspace: flipped)
  double offsets[3] = {0, 0, 0};
  Items items;
  PARAM* object = nullptr;
  // Asked once when the dialog opens and not refreshed while the user works. It greys the bar and
  // tube choices and the Reselect button of the from-curve box.
  bool inherited = false;
  bool automatic_offered = false;
  int radio = 0;  // the blank kind radio's value
  int curve_pressed = 0;  // the from-curve button pressed: 0 Select, 1 Edit
};

// The radio has no polygon choice, so a stored polygon shows as choice 0, Bar Stock, while its
// kind stays kPolygon until the user picks another choice. Workspace is kind 6 but choice 3, which
// is why a plain cast won't do.
int radio_of(int kind) { return kind == kTube ? 1 : kind == kCurve ? 2 : kind == kWorkspace ? 3 : 0; }
int kind_of_radio(int choice) { return choice == 1 ? kTube : choice == 2 ? kCurve : choice == 3 ? kWorkspace : kBar; }

// Fills the State from the object, touching only the attributes that belong to the stored kind,
// and leaves the kind at one that build has entries for.
void read_state(State& s) {
  PARAM& o = *s.object;
  s.kind = o.ask_int(TURN_BND_BLANK_KIND);
  s.offsets[0] = o.ask_real(TURN_BND_OFFSET_EQUIDISTANT);
  s.offsets[1] = o.ask_real(TURN_BND_OFFSET_FACE);
  s.offsets[2] = o.ask_real(TURN_BND_OFFSET_RADIAL);
  s.point = o.ask_tag(TURN_BND_MOUNT_POINT);
  // Only -1 means away from the headstock; another stored value counts as at the headstock.
  // write_state does the reverse: flag 0 is stored as 1 and flag 1 as -1.
  s.flag = o.ask_int(TURN_BND_POINT_LOCATION) == -1 ? 1 : 0;
  auto bar = [&] {
    s.kind = kBar;
    s.length = o.ask_real(TURN_BND_LENGTH);
    s.diameter = o.ask_real(TURN_BND_DIAMETER);
  };
  switch (s.kind) {
    case kBar: bar(); break;
    case kTube:
      s.length = o.ask_real(TURN_BND_LENGTH);
      s.diameter = o.ask_real(TURN_BND_DIAMETER);
      s.inner = o.ask_real(TURN_BND_INNER_DIAMETER);
      break;
    case kPolygon:
      s.edges = o.ask_int(TURN_BND_EDGES);
      s.length = o.ask_real(TURN_BND_LENGTH);
      s.size_kind = o.ask_int(TURN_BND_SIZE_KIND);
      // A polygon keeps its size in the diameter attribute; size_kind tells whether it is an outer
      // diameter, an inner diameter or a side length.
      s.size = o.ask_real(TURN_BND_DIAMETER);
      break;
    case kCurve:
      // A from-curve blank without boundaries has nothing to show, so the dialog opens as an empty
      // bar instead. This happens when From Curve was chosen earlier but no boundary was selected.
      if (NCGEOM_ask_count_bnds_of_type(&o, kBlankBoundaries) > 0) break;
      s.kind = kBar;
      s.length = s.diameter = 0;
      s.flag = 0;
      break;
    case kWorkspace:
      s.automatic = o.ask_logical(TURN_BND_AUTO_POSITIONING) ? 1 : 0;
      s.reference = o.ask_tag(TURN_BND_REFERENCE_POINT);
      break;
    // A kind the dialog doesn't know also opens as an empty bar; only the State changes here, not
    // the object.
    default:
      s.kind = kBar;
      s.length = s.diameter = 0;
      s.flag = 0;
      s.automatic = 0;
      break;
  }
  if (s.kind != kTube) s.inner = 0;
}

// The counterpart of read_state. The kind, offsets, point and location are written for each blank,
// then the attributes of the current kind; values held in the State for other kinds stay out of
// the object.
void write_state(State& s) {
  if (s.kind == -1) return;
  PARAM& o = *s.object;
  o.set_int(TURN_BND_BLANK_KIND, s.kind);
  o.set_real(TURN_BND_OFFSET_EQUIDISTANT, s.offsets[0]);
  o.set_real(TURN_BND_OFFSET_FACE, s.offsets[1]);
  o.set_real(TURN_BND_OFFSET_RADIAL, s.offsets[2]);
  o.set_tag(TURN_BND_MOUNT_POINT, s.point);
  o.set_int(TURN_BND_POINT_LOCATION, s.flag == 0 ? 1 : -1);
  switch (s.kind) {
    case kBar:
      o.set_real(TURN_BND_LENGTH, s.length);
      o.set_real(TURN_BND_DIAMETER, s.diameter);
      break;
    case kTube:
      o.set_real(TURN_BND_LENGTH, s.length);
      o.set_real(TURN_BND_DIAMETER, s.diameter);
      o.set_real(TURN_BND_INNER_DIAMETER, s.inner);
      break;
    case kPolygon:
      o.set_int(TURN_BND_EDGES, s.edges);
      o.set_real(TURN_BND_LENGTH, s.length);
      o.set_int(TURN_BND_SIZE_KIND, s.size_kind);
      o.set_real(TURN_BND_DIAMETER, s.size);
      break;
    // The boundaries are not part of the State. select_boundaries writes them to the object
    // itself, so nothing is left to store here.
    case kCurve: break;
    case kWorkspace:
      o.set_logical(TURN_BND_AUTO_POSITIONING, s.automatic != 0);
      o.set_tag(TURN_BND_REFERENCE_POINT, s.reference);
      break;
    default: {
      UI_PARAM_inherit_turn_blank(&o);
      const int inherited = o.ask_int(TURN_BND_BLANK_KIND);
      if (inherited >= kBar && inherited <= kPolygon) s.point = 0;
      if (inherited == kWorkspace) s.point = s.reference = 0;
      break;
    }
  }
}

// Drawing takes the blank from the object and not from the State, so the State has to be written
// first. That makes each preview a real change to the object, which only the undo mark can take
// back.
void show_blank(State& s) {
  write_state(s);
  DSS_REFRSH_refresh_display();
  if (ZQS::TURN_bnd* turning = TURN_BND_of(s.object)) turning->display_blank(2);
}

// Checks the dimensions of a bar or tube and reports just the first one that fails. A tube with
// length 50 and both diameters 0 names only the Outer Diameter. Other kinds pass unchecked.
bool validate(const State& s) {
  if (s.kind != kBar && s.kind != kTube) return true;
  const double tolerance = EQ_ask_length_tolerance();
  const char* field = nullptr;
  // A value below the length tolerance counts as zero, so a tiny positive number is refused as
  // well.
  if (s.length < tolerance)
    field = "Length";
  else if (s.kind == kTube && s.diameter < tolerance)
    field = "Outer Diameter";
  else if (s.kind == kTube && s.inner < tolerance)
    field = "Inner Diameter";
  else if (s.kind == kBar && s.diameter < tolerance)
    field = "Diameter";
  if (!field) return true;
  mtErrorDialog("Input validation", {std::string(field) + ":", "The entered value is outside the allowed range.", "",
                                     "Enter a value larger than zero."});
  return false;
}

State* state_of(void* client) { return static_cast<State*>(client); }

// The new kind needs other entries, so the callback stores it and ends the event loop; run_loop
// then previews the blank and builds the dialog again.
int on_kind(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  State& s = *state_of(client);
  // Sensitivity of single options is set on creation because the entry must exist in the toolkit
  // first. With an inherited blank, Bar Stock and Tube Stock can't be chosen.
  if (call->reason == MT_REASON_CREATED) {
    if (s.inherited)
      for (int option : {0, 1}) MT_set_option_sensitivity(cb->dialog, cb->index, option, false);
    return 1;
  }
  s.kind = kind_of_radio(call->int_value);
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

// A Select/Display box of a point: the point it picks and the label it shows.
struct PointBox {
  // A pointer to a member lets one callback serve all three boxes, reading whichever State field
  // the box stands for.
  Tag State::*point;
  const char* label;
};

// Finds the box by its toolkit index. The mount and target boxes lead to the same State field and
// differ only in the label drawn at the point.
const PointBox* point_box(const State& s, int index) {
  static const PointBox mount{&State::point, " MountPt"}, target{&State::point, " TargetPt"},
      reference{&State::reference, " RefPt"};
  if (index == s.items.mount_box) return &mount;
  if (index == s.items.target_box) return &target;
  if (index == s.items.ref_box) return &reference;
  return nullptr;
}

// Display is handled here while the dialog stays open. Select ends the event loop instead, and
// run_loop calls pick_point once the dialog has returned.
int on_point_box(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  State& s = *state_of(client);
  const PointBox* box = point_box(s, cb->index);
  if (!box) return 1;
  const Tag point = s.*(box->point);
  if (call->reason == MT_REASON_CREATED) {
    if (point != 0) {
      const char* labels[] = {"Reselect", "Display"};
      MT_change_option_menu_options(cb->dialog, cb->index, 2, labels);
    }
    // Display needs a point to show, and stays off under automatic positioning, where the points
    // are not the user's to choose.
    const bool display = point != 0 && !(s.kind == kWorkspace && s.automatic);
    MT_set_option_sensitivity(cb->dialog, cb->index, 1, display);
    return 1;
  }
  if (call->int_value == 0) {
    mtEndEventLoop(cb->dialog, cb->index);
    return 1;
  }
  // The refresh comes first so that the label is drawn on the renewed display.
  DSS_REFRSH_refresh_display();
  TOPR__display_point(point, box->label);
  return 1;
}

// Both buttons end the event loop, because each leads to another dialog that run_loop starts.
int on_curve_box(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  State& s = *state_of(client);
  if (call->reason == MT_REASON_CREATED) {
    const bool present = NCGEOM_ask_count_bnds_of_type(s.object, kBlankBoundaries) > 0;
    if (present) {
      const char* labels[] = {"Reselect", "Edit"};
      MT_change_option_menu_options(cb->dialog, cb->index, 2, labels);
      // Reselecting would replace boundaries that belong to the parent, so an inherited blank
      // leaves only Edit.
      if (s.inherited) MT_set_option_sensitivity(cb->dialog, cb->index, 0, false);
    } else {
      MT_set_option_sensitivity(cb->dialog, cb->index, 1, false);
    }
    return 1;
  }
  // The answer of the dialog names the entry but not which of its two buttons was pressed, so the
  // button is kept here for run_loop.
  s.curve_pressed = call->int_value;
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

// Point location, Flip Direction and the bar and tube dimensions.
int on_value(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  State& s = *state_of(client);
  // The bound State fields must be brought up to date before show_blank writes them to the object.
  MT_update_dialog_data(cb->dialog);
  // The preview waits until the blank can be placed: one point is enough for a bar, tube or
  // polygon, while a workspace needs both target and reference.
  const bool placed = s.kind == kWorkspace ? s.point != 0 && s.reference != 0 : s.point != 0;
  if (placed) show_blank(s);
  return 1;
}

// Applies the automatic toggle to the entries already on screen, without a rebuild. build sets the
// same starting sensitivity, so the two lists of entries must agree.
void set_positioning_sensitivity(MT_dialog_s* dialog, const State& s) {
  const bool manual = s.automatic == 0;
  for (int index : {s.items.ref_label, s.items.ref_box, s.items.target_label, s.items.target_box, s.items.flip})
    mtChangeItemSensitivity(dialog, index, manual);
  if (!manual) return;
  // Enabling a box as a whole is not enough: its Display button must stay grey while the point is
  // missing.
  MT_set_option_sensitivity(dialog, s.items.ref_box, 1, s.reference != 0);
  MT_set_option_sensitivity(dialog, s.items.target_box, 1, s.point != 0);
}

int on_automatic(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  State& s = *state_of(client);
  MT_update_dialog_data(cb->dialog);
  set_positioning_sensitivity(cb->dialog, s);
  return 1;
}

// Drawing is left to run_loop, which validates the dimensions before it shows the blank.
int on_display(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

// Collects the entries of one pass. Creating a builder resets the recorded indexes, so those of
// the previous kind can't be mistaken for entries of the new one.
class Builder {
 public:
  explicit Builder(State& s) : s_(s) { s_.items = Items{}; }
  // Answers an index and not a reference, since adding the next entry may move the vector's
  // storage. The index is also the one the toolkit reports in callbacks and answers.
  int add(int kind, const char* label) {
    items_.emplace_back();
    MT_initialize_item(&items_.back(), kind, label);
    return static_cast<int>(items_.size()) - 1;
  }
  MT_item_s& at(int index) { return items_[static_cast<std::size_t>(index)]; }
  int real(const char* label, double* value) {
    const int k = add(MT_KIND_REAL, label);
    at(k).real_value = value;
    return k;
  }
  int box(const char* first, const char* second, MT_callback_fn fn) {
    const int k = add(MT_KIND_BUTTON_BOX, "");
    at(k).options = {first, second};
    MT_add_callback(&at(k), MT_REASON_CREATED, fn, &s_);
    MT_add_callback(&at(k), MT_REASON_ACTIVATED, fn, &s_);
    return k;
  }
  void on_change(int index, MT_callback_fn fn) { MT_add_callback(&at(index), MT_REASON_VALUE_CHANGED, fn, &s_); }
  std::vector<MT_item_s>& items() { return items_; }

 private:
  State& s_;
  std::vector<MT_item_s> items_;
};

// Builds the entries for the current kind. Values are bound by address to the State, so what the
// user typed survives the next rebuild.
std::vector<MT_item_s> build(State& s) {
  Builder b(s);
  Items& it = s.items;
  // Derived from the kind on each pass, so the radio can't drift from what the rest of the dialog
  // shows.
  s.radio = radio_of(s.kind);
  it.kind = b.add(MT_KIND_ICON_RADIO, "");
  b.at(it.kind).options = {"Bar Stock", "Tube Stock", "From Curve", "From Workspace"};
  b.at(it.kind).option_bitmaps = {"blank_bar_stock", "blank_tube_stock", "blank_from_curve", "blank_from_workspace"};
  b.at(it.kind).int_value = &s.radio;
  MT_add_callback(&b.at(it.kind), MT_REASON_CREATED, on_kind, &s);
  MT_add_callback(&b.at(it.kind), MT_REASON_VALUE_CHANGED, on_kind, &s);
  if (s.kind == kBar || s.kind == kTube || s.kind == kPolygon) {
    b.add(MT_KIND_SEPARATOR, "");
    it.mount_label = b.add(MT_KIND_LABEL, "Mounting Position");
    it.mount_box = b.box("Select", "Display", on_point_box);
    it.location = b.add(MT_KIND_RADIO, "Point location");
    b.at(it.location).options = {"At Headstock", "Away from Headstock"};
    b.at(it.location).int_value = &s.flag;
    b.on_change(it.location, on_value);
    b.add(MT_KIND_SEPARATOR, "");
    it.length = b.real("Length", &s.length);
  }
  if (s.kind == kBar || s.kind == kTube) {
    it.diameter = b.real(s.kind == kBar ? "Diameter" : "Outer Diameter", &s.diameter);
    it.inner = b.real("Inner Diameter", &s.inner);
    // A bar shows the inner diameter greyed out, which keeps the layout the same for bar and tube.
    b.at(it.inner).sensitive = s.kind == kTube;
    for (int k : {it.length, it.diameter, it.inner}) b.on_change(k, on_value);
  } else if (s.kind == kPolygon) {
    it.edges = b.add(MT_KIND_INTEGER, "Number of Edges");
    b.at(it.edges).int_value = &s.edges;
    it.size_kind = b.add(MT_KIND_OPTION_MENU, "");
    b.at(it.size_kind).options = {"Outer Diameter", "Inner Diameter", "Side Length"};
    b.at(it.size_kind).int_value = &s.size_kind;
    it.size = b.real("", &s.size);
  } else if (s.kind == kWorkspace) {
    b.add(MT_KIND_SEPARATOR, "");
    it.automatic = b.add(MT_KIND_TOGGLE, "Automatic Positioning");
    b.at(it.automatic).int_value = &s.automatic;
    b.at(it.automatic).sensitive = s.automatic_offered;
    b.on_change(it.automatic, on_automatic);
    it.ref_label = b.add(MT_KIND_LABEL, "Reference Position");
    it.ref_box = b.box("Select", "Display", on_point_box);
    b.add(MT_KIND_SEPARATOR, "");
    it.target_label = b.add(MT_KIND_LABEL, "Target Position");
    it.target_box = b.box("Select", "Display", on_point_box);
    it.flip = b.add(MT_KIND_TOGGLE, "Flip Direction");
    b.at(it.flip).int_value = &s.flag;
    b.on_change(it.flip, on_value);
    for (int k : {it.ref_label, it.ref_box, it.target_label, it.target_box, it.flip})
      b.at(k).sensitive = s.automatic == 0;
  } else {
    b.add(MT_KIND_SEPARATOR, "");
    it.curve_box = b.box("Select", "Edit", on_curve_box);
    b.add(MT_KIND_SEPARATOR, "");
    it.offsets_label = b.add(MT_KIND_LABEL, "Boundary Offset");
    it.equidistant = b.real("Equidistant", &s.offsets[0]);
    it.face = b.real("Face", &s.offsets[1]);
    it.radial = b.real("Radial", &s.offsets[2]);
  }
  b.add(MT_KIND_SEPARATOR, "");
  it.display = b.add(MT_KIND_BUTTON, "Display Blank");
  MT_add_callback(&b.at(it.display), MT_REASON_ACTIVATED, on_display, &s);
  // items() gives a reference to the builder's member, so without the move the whole vector would
  // be copied.
  return std::move(b.items());
}

// Runs the point selection after the dialog has closed and stores the result in both State and
// object.
void pick_point(State& s, bool reference) {
  const char* cue = reference ? "Select workpiece reference location point" : "Select workpiece positioning point";
  Tag& slot = reference ? s.reference : s.point;
  const Tag picked = UI_TOPR_get_smart_point_visual(nullptr, TOPR_LOCK_Z, slot, nullptr, cue, nullptr);
  // No point picked: the earlier point stays and nothing is redrawn.
  if (picked == 0) return;
  slot = picked;
  s.object->set_tag(reference ? TURN_BND_REFERENCE_POINT : TURN_BND_MOUNT_POINT, picked);
  show_blank(s);
  // Drawn after show_blank, which refreshes the display.
  TOPR__display_point(picked, reference ? " RefPt" : s.kind == kWorkspace ? " TargetPt" : " MountPt");
}

// Select on the from-curve box: after a confirmed reselection the old
// boundaries go, the boundary dialog runs, and its list is written back
// whatever it answered.
void select_boundaries(UI_PARAM_s* dialog, State& s) {
  if (!s.data || !s.boundaries) return;
  UI_PARAM_ci_geometry_data_s& data = *s.data;
  const int type = data.types[s.index];
  if (NCGEOM_ask_count_bnds_of_type(s.object, kBlankBoundaries) > 0) {
    const int answer = MT_message_box(MT_MESSAGE_WARNING, "Reselect",
                                      {"All selected blank geometry objects will be removed!"}, MT_buttons({0, 2}));
    if (answer != MT_ANSWER_OK) return;
  }
  // The old boundaries go only after the user has confirmed, or when there were none to confirm.
  if (data.remove) data.remove(dialog, s.index, type, &data);
  CAM_item_id_s items[5] = {};
  const int ids[] = {0, 1000, 4, 1000, 10};
  for (int k = 0; k < 5; ++k) items[k].id = ids[k];
  GM_APP_machine_data_s machine;
  GM_APP_prev_machine_corner_data_s corner;
  UI_PARAM_init_turning_machine_data(s.object, &machine, &corner);
  UI_GM_turning_mode_t turning{1, 1};
  UI_GM_select_dialog(items, 5, 14, s.boundaries, data.colours[s.index], &machine, &corner, &turning,
                      data.full_labels[s.index], nullptr, s.object);
  NCGEOM_write_bnd_list_of_type(s.object, s.boundaries, type);
}

// Edit on the from-curve box: the boundary dialog edits the present boundaries.
void edit_boundaries(UI_PARAM_s* dialog, State& s) {
  if (!s.data || !s.boundaries || NCGEOM_ask_count_bnds_of_type(s.object, kBlankBoundaries) <= 0) return;
  // A missing label becomes an empty text, so the edit dialog still gets a valid string.
  std::string label = s.data->full_labels && s.data->full_labels[s.index] ? s.data->full_labels[s.index] : "";
  UI_PARAM_edit_bnd_dialog(dialog, s.boundaries, s.data->types[s.index], s.data->colours[s.index], label.data(), 0);
}

// Shows the dialog until it ends with OK, Back or Cancel. A non-negative answer is the index of
// the entry that ended the event loop; after handling it, the loop builds the entries again from
// the State.
int run_loop(UI_PARAM_s* dialog, State& s) {
  for (;;) {
    std::vector<MT_item_s> items = build(s);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    attrs.flags = MT_DLG_FLAG_STANDARD | MT_DLG_FLAG_GEOMETRY_FEEDBACK;
    const int answer =
        mtDialogExtended("Select Blank", "Select Blank", static_cast<int>(items.size()), items.data(), &attrs);
    const Items& it = s.items;
    // on_kind has already stored the new kind, so this preview writes it to the object before the
    // matching entries are built.
    if (answer == it.kind) {
      show_blank(s);
      continue;
    }
    if (answer == it.mount_box || answer == it.target_box || answer == it.ref_box) {
      if (s.kind == kWorkspace && s.automatic) continue;
      pick_point(s, answer == it.ref_box);
      continue;
    }
    // The entry exists only for the from-curve kind; the test for a built index keeps other kinds
    // out.
    if (it.curve_box >= 0 && answer == it.curve_box) {
      if (s.curve_pressed == 0)
        select_boundaries(dialog, s);
      else
        edit_boundaries(dialog, s);
      continue;
    }
    // OK and Display Blank share the check, so neither bad dimensions on OK nor a bad preview gets
    // through. On a refusal the dialog opens again with the typed values.
    if (answer == it.display || answer == MT_ANSWER_OK) {
      if (!validate(s)) {
        DSS_REFRSH_refresh_display();
        continue;
      }
      if (answer == it.display) {
        show_blank(s);
        continue;
      }
    }
    if (answer == MT_ANSWER_OK || answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL) return answer;
  }
}

}  // namespace

// Removing the object's own attributes lets the parent's values apply again. A null object is
// ignored.
void UI_PARAM_inherit_turn_blank(PARAM* param) {
  if (!param) return;
  static const std::vector<int> by_kind[] = {
      {TURN_BND_LENGTH, TURN_BND_DIAMETER, TURN_BND_MOUNT_POINT, TURN_BND_POINT_LOCATION},
      {TURN_BND_LENGTH, TURN_BND_DIAMETER, TURN_BND_INNER_DIAMETER, TURN_BND_MOUNT_POINT, TURN_BND_POINT_LOCATION},
      {TURN_BND_EDGES, TURN_BND_LENGTH, TURN_BND_SIZE_KIND, TURN_BND_DIAMETER, TURN_BND_MOUNT_POINT,
       TURN_BND_POINT_LOCATION},
      {TURN_BND_OFFSET_EQUIDISTANT, TURN_BND_OFFSET_FACE, TURN_BND_OFFSET_RADIAL},
  };
  static const std::vector<int> workspace = {TURN_BND_REFERENCE_POINT, TURN_BND_MOUNT_POINT, TURN_BND_POINT_LOCATION};
  // The kind must be read before anything is removed, since it decides which attributes go. A kind
  // without a list, such as 4, loses only the kind itself.
  const int kind = param->ask_int(TURN_BND_BLANK_KIND);
  const std::vector<int>* reset = kind >= kBar && kind <= kCurve ? &by_kind[kind] : kind == kWorkspace ? &workspace
                                                                                                      : nullptr;
  // A from-curve blank also owns boundaries, which have to go with its offsets.
  if (kind == kCurve) param->remove_own(kBlankBoundaries);
  if (reset)
    for (int index : *reset) param->remove_own(index);
  param->remove_own(TURN_BND_BLANK_KIND);
}

int UI_PARAM_turn_blank_dialog(UI_PARAM_s* dialog, int index, UI_PARAM_ci_geometry_data_s* data,
                               RING_header_s* boundaries) {
  PARAM* object = dialog ? dialog->param : nullptr;
  ZQS::TURN_bnd* turning = TURN_BND_of(object);
  // On the heap, which gives the entries and callbacks a fixed address. If the object is no
  // turning boundary, or memory runs out, the answer is Back before an undo mark is set.
  std::unique_ptr<State> state(turning ? new (std::nothrow) State : nullptr);
  if (!state) return MT_ANSWER_BACK;
  State& s = *state;
  // Set before anything can write to the object, so that a rollback covers each preview, point
  // pick and boundary change.
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, nullptr);
  s.object = object;
  read_state(s);
  s.index = index;
  s.data = data;
  s.boundaries = boundaries;
  s.inherited = turning->is_blank_inherited();
  s.automatic_offered = turning->is_automatic_positioning_allowed();
  int answer = 0;
  {
    // The help context lasts for this block only and ends before the result is kept or undone.
    platform::HelpContextGuard help("UI_CAM_TURN_BLANK");
    DSS_REFRSH_refresh_display();
    turning->display_blank(2);
    answer = run_loop(dialog, s);
  }
  if (answer == MT_ANSWER_OK) {
    // Writes values typed since the last preview, such as a polygon's edge count or the offsets,
    // whose entries have no change callback.
    write_state(s);
    UNDO_ZQ_delete_to_mark(mark, nullptr);
    DSS_REFRSH_refresh_display();
    turning->display_blank(2);
  } else {
    // Back is treated like Cancel: points, boundaries and previews written during the dialog are
    // all taken back.
    UNDO_ZQ_undo_to_mark(mark, nullptr);
  }
  return answer;
}
