// The four-axis filter (kind 28) of the boundary-list dialog: its items,
// the selection of top faces, side faces and wireframe, and the creation of
// four-axis pairs and wireframe boundaries.
#include "geometry/ui_gm_4axis.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/ui_cam_bnd.hpp"
#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_cycle.hpp"
#include "geometry/ui_gm_list_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "platform/error.hpp"

namespace {

// The three tables of labels, bitmaps and prompts are indexed by the filter value, 0 to 2, so
// their order must stay that of UI_GM_4axis_value_t.
constexpr const char* kFourAxisLabels[3] = {"Top Face", "Side Faces", "Wire Frame Geometry"};
constexpr const char* kFourAxisBitmaps[3] = {"wedm_select_top_face", "wedm_select_side_face", "wedm_select_curve"};
constexpr const char* kFourAxisPrompts[3] = {"Select a face", "Select a side face", "Select a curve/edge"};
// Indexed by error code minus FBND_kErrorBase minus 1. A new line needs the upper bound in
// UI_GM_4axis_error_text raised with it.
constexpr const char* kFourAxisErrorLines[8] = {
    "Failed in boundary creation",
    "A face cannot have more than 2 adjacent faces",
    "Not all faces are adjacently connected",
    "Side line is not straight",
    "Upper and lower boundaries do not have same number of members",
    "Missing side lines",
    "Missing top edges",
    "Not all faces are from same body, try to use 4 axis wireframe"};
constexpr int kFourAxisDisplayCode = 962;
constexpr double kFourAxisChainTolerance = 0.01;

// The pick point of the first side face of the face boundary under
// construction (or of the Top Face picked): where the face sorting starts.
double g_4axis_cursor[3] = {0, 0, 0};

UI_GM_4axis_data_s* four_axis_data(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<UI_GM_4axis_data_s*>(item->data) : nullptr;
}
// Null while the dialog has no callback data, so callers test the result before they refresh
// sensitivities.
MT_dialog_s* four_axis_live_dialog(const UI_GM_s* gm) { return gm->base.cb_data ? gm->base.cb_data->dialog : nullptr; }

// The old status is cleared first, so a value outside 0 to 2 leaves no prompt standing.
void four_axis_prompt(int value) {
  UI_clear_status();
  if (value >= 0 && value < 3) UI_set_prompt(kFourAxisPrompts[value]);
}

bool four_axis_is_face(tag_t tag) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  return type == ENTITY_SOLID && subtype == SOLID_FACE;
}
bool four_axis_is_face_or_body(tag_t tag) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  return type == ENTITY_SOLID && (subtype == SOLID_FACE || subtype == SOLID_BODY);
}

// The operation's tool axis as an orientation (rows x, y, the axis).
void four_axis_orientation(const UI_GM_s* gm, double matrix[9]) {
  const double z[3] = {0, 0, 1};
  double axis[3] = {0, 0, 1};
  WEOP__map_tool_axis(gm->owner, z, axis);
  h099(axis, matrix);
}

// Made on first use with the tool axis of that moment, then returned again until
// gm->face_construction is reset. That is how successive side face picks gather in one face
// boundary.
FBND_face_bnd_s* four_axis_faces(UI_GM_s* gm) {
  if (!gm->face_construction) {
    const double origin[3] = {0, 0, 0};
    double matrix[9];
    four_axis_orientation(gm, matrix);
    gm->face_construction = FBND_create(origin, matrix);
  }
  return gm->face_construction;
}

// The wireframe counterpart: picks and chains add to the same boundary while gm->construction is
// set. The boundary type is taken from gm once, when the boundary is made.
BND_boundary_s* four_axis_wires(UI_GM_s* gm) {
  if (!gm->construction) {
    gm->construction = BND_create(BND_plane_s{});
    gm->construction->type = gm->boundary_type;
  }
  return gm->construction;
}

// The item type is tested before sub_ring is handed to the BND functions. A null list gives false.
bool four_axis_list_has_face(const RING_header_s* list, tag_t face) {
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next) {
    const GM_item_s* item = GM_ask_item(n);
    if (item && item->type == GM_ITEM_BOUNDARY && BND_is_from_face(item->sub_ring) && BND_ask_entity(item->sub_ring) == face)
      return true;
  }
  return false;
}

bool four_axis_current_is_wireframe(const UI_GM_s* gm) {
  const GM_item_s* item = GM_ask_item(gm->current);
  return item && item->type == GM_ITEM_BOUNDARY && !BND_is_from_face(item->sub_ring);
}

// Takes back both marks of a pick, the highlight and the entry in the selection list.
void four_axis_unselect(UI_GM_s* gm, tag_t tag) {
  DISP_unhighlight(tag);
  SEL_remove_from_list(gm->selection, tag);
}

// Sets the selection up for a filter value (a wireframe boundary current in
// mode 7 keeps Wire Frame Geometry).
void four_axis_configure(UI_GM_4axis_data_s* data, int value) {
  UI_GM_s* gm = data->gm;
  // Reads the mode still in force, so this test must come before filter_mode is written below. A
  // press of "Filter Type" is not overridden here, because four_axis_filter_changed has already
  // stored the new mode by then.
  if (gm->filter_mode == UI_GM_MODE_4AXIS_WIRES && four_axis_current_is_wireframe(gm)) value = UI_GM_4AXIS_WIRES;
  data->value = value;
  // The three four-axis modes follow one another in the order of the filter values: value 0 gives
  // the top face mode, value 2 the wireframe mode. UI_GM__cre_4axis_filter subtracts the same base
  // to get back.
  gm->filter_mode = UI_GM_MODE_4AXIS_TOP + value;
  SEL_set_defaults(gm->selection, 12, 0, nullptr, UI_GM_4axis_select_cb, data);
  UI_GM_set_selection_filter(gm->selection, value == UI_GM_4AXIS_WIRES ? UI_GM_MODE_CURVE : UI_GM_MODE_FACE,
                             &gm->sc_data);
}

// Drops the boundary under construction: its faces or members unselected.
void four_axis_drop_construction(UI_GM_s* gm, int previous_mode) {
  if (FBND_face_bnd_s* f = gm->face_construction) {
    // The faces leave the selection while f still exists, since the list walked here belongs to it
    // and FBND_delete comes last.
    for (tag_t face : f->faces) SEL_remove_from_list(gm->selection, face);
    FBND_deselect_all_items(f);
    FBND_delete(f);
    gm->face_construction = nullptr;
  }
  BND_boundary_s* b = gm->construction;
  if (!b) return;
  if (BND_ask_count_members(b) > 0) {
    // Members entered in point mode are dealt with through the boundary's polygon. In the other
    // modes each member's entity is unhighlighted and unselected.
    if (previous_mode == UI_GM_MODE_POINT) {
      BND_display_polygon(b, -1);
    } else {
      for (RING_node_s* m = b->members->first; m; m = m->next) four_axis_unselect(gm, BND_ITEM_ask_entity(m));
    }
    RING_recycle(b->members);
  } else {
    BND_delete(b);
  }
  gm->construction = nullptr;
}

// "Filter Type" pressed.
int four_axis_filter_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_GM_4axis_data_s*>(client);
  UI_GM_s* gm = data->gm;
  // Without call data the new value is read back from the dialog item itself.
  const int value = call ? call->int_value : mtAskItemInt(cb->dialog, data->first_index);
  data->value = value;
  data->dialog = cb->dialog;
  four_axis_prompt(value);
  // Saved before filter_mode is overwritten: both the dropping of the construction and the test
  // for the point frame need the mode being left.
  const int previous = gm->filter_mode;
  four_axis_drop_construction(gm, previous);
  gm->filter_mode = UI_GM_MODE_4AXIS_TOP + value;
  if (previous == UI_GM_MODE_POINT && gm->point_frame) UI_SEL_deactivate(gm->point_frame);
  four_axis_configure(data, value);
  if (data->value == UI_GM_4AXIS_TOP_FACE) UI_GM_select_list_entities(gm, UI_GM_MODE_FACE);
  // The refreshes come last because UI_GM_4axis_sensitivity decides by gm->filter_mode, which is
  // final only after four_axis_configure.
  UI_GM_update_material_side_labels(cb->dialog, gm);
  UI_GM_update_all_sensitivities(cb->dialog, gm);
  return 1;
}

// "Chaining" and "Class Selection": the run stores the items and activates kind 28.
int four_axis_end_with_button(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_GM_4axis_data_s*>(client);
  UI_GM_read_member_items(cb->dialog, data->gm);
  // Ends the event loop with the index of the pressed button, which UI_GM__act_4axis_filter can
  // compare with class_index. Without call data the press counts as "Class Selection".
  mtEndEventLoop(cb->dialog, call ? call->index : data->class_index);
  return 1;
}

// The side faces round the top face's loop, from the one nearest the pick
// point on in the direction of its nearer neighbour, into a new face boundary.
void four_axis_build_from_top_face(UI_GM_s* gm, tag_t top, const std::vector<tag_t>& adjacent, const double pick[3]) {
  const UI_GM_adjacent_walk_s walk = UI_GM_adjacent_face_walk(top, adjacent, pick);
  const std::vector<tag_t>& ordered = walk.faces;
  const std::size_t n = ordered.size();
  const std::size_t s = walk.start;
  FBND_face_bnd_s* f = four_axis_faces(gm);
  // Returns false for a face that is already in the boundary, which the second half of each walk
  // uses as its stop sign.
  const auto append = [&](std::size_t i) {
    if (FBND_has_face(f, ordered[i])) return false;
    FBND_append_item(f, ordered[i], WE_bnd_add_item_app_cb, gm->owner);
    DISP_highlight(ordered[i]);
    return true;
  };
  // Forwards from s to the end, then from 0 up to s. With n = 5 and s = 3 the order is 3, 4, 0, 1,
  // 2. Repeats are skipped in the first part, but the first repeat after the wrap ends the walk.
  if (!walk.backward) {
    for (std::size_t i = s; i < n; ++i) append(i);
    for (std::size_t i = 0; i < s; ++i)
      if (!append(i)) break;
  } else {
    // Backwards from s to 0, then from the last face down to s + 1. With n = 5 and s = 1 the order
    // is 1, 0, 4, 3, 2. The index is unsigned, so it is tested before it is decremented; a test
    // for i >= 0 would never end.
    for (std::size_t i = s + 1; i-- > 0;) append(i);
    for (std::size_t i = n; i-- > s + 1;)
      if (!append(i)) break;
  }
  // Resets the error code before the caller goes on to UI_GM_4axis_create_boundaries, where a
  // pending code counts as a failure.
  CERR__set_error_code(0, __FILE__, __LINE__, nullptr);
}

// Class selection of side faces (Top Face and Side Faces).
void four_axis_class_selection(UI_GM_s* gm) {
  ZQUI_selection_s* s = gm->selection;
  const int type = s->type;
  const SEL_filter_s filter = s->filter;
  const SEL_selection_cb_fn callback = s->callback;
  s->type = 32;
  // With the callback removed, the faces chosen are taken in by the loop below and not by
  // UI_GM_4axis_select_cb. Type, filter and callback are put back before the answer is looked at,
  // so the early return leaves them restored too.
  s->callback = nullptr;
  const int answer = SEL_select_class(s, nullptr, 3);
  s->type = type;
  s->filter = filter;
  s->callback = callback;
  // These two answers add no faces: the faces and bodies in the selection are dropped and the
  // faces of the list are selected again.
  if (answer == 1 || answer == 2) {
    UI_GM_unselect_matching(gm, four_axis_is_face_or_body);
    UI_GM_select_list_entities(gm, UI_GM_MODE_FACE);
    return;
  }
  FBND_face_bnd_s* f = four_axis_faces(gm);
  // The tags are copied first, so the loop does not depend on s->objects staying unchanged while
  // faces are appended.
  std::vector<tag_t> selected;
  for (const SEL_selected_object_s& o : s->objects) selected.push_back(o.tag);
  for (tag_t tag : selected)
    if (four_axis_is_face(tag) && !FBND_has_face(f, tag)) FBND_append_item(f, tag, WE_bnd_add_item_app_cb, gm->owner);
}

void four_axis_chaining(UI_GM_s* gm) {
  UI_SC_disable_collectors(&gm->sc_data);
  // At the start of a new wireframe boundary, faces and bodies still selected are dropped. Once a
  // construction exists, the selection is left as it is.
  if (!gm->construction) UI_GM_unselect_matching(gm, four_axis_is_face_or_body);
  ZQUI_selection_s* s = gm->selection;
  const unsigned options = s->options;
  const int mode = s->mode;
  s->options = 0x1000000;
  s->mode = 4;
  // four_axis_wires is called only after a chain was selected, so a chaining that yields nothing
  // does not leave an empty boundary behind.
  if (SEL_select_chaining(s, "Select Chaining", kFourAxisChainTolerance) > 0)
    BND_add_selected_chain_items(static_cast<const ZQUI_selection_s*>(s), four_axis_wires(gm),
                                 UI_GM_ask_member_app_data_cb(gm), gm);
  s->options = options;
  s->mode = mode;
  UI_SC_enable_collectors(&gm->sc_data);
  UI_SC_set_allowThreadCrvs(s, 1);
}

// An abort has its own message and ignores the code; other failures are put into words by
// UI_GM_4axis_error_text.
void four_axis_show_error(int code, bool aborted) {
  if (aborted) mtErrorDialog("Abort", {"Abort boundary creation!"});
  else mtErrorDialog("Error", {UI_GM_4axis_error_text(code)});
}

}  // namespace

UI_GM_adjacent_walk_s UI_GM_adjacent_face_walk(tag_t picked, const std::vector<tag_t>& adjacent, const double pick[3]) {
  UI_GM_adjacent_walk_s walk;
  walk.faces.reserve(adjacent.size());
  // Each face is replaced by its occurrence in the picked face's body, in the same order, so
  // positions still follow the loop.
  for (tag_t face : adjacent) walk.faces.push_back(occ_solid_occ_of_ptag(picked, face));
  // No faces: the walk stays at start 0, forwards, and the first face is not asked for its scale.
  if (walk.faces.empty()) return walk;
  double to_part = 1.0, to_kernel = 1.0;
  PART_ask_ps_scale_factors(walk.faces.front(), &to_part, &to_kernel);
  double scaled[3];
  // One factor, taken from the first face, serves for the whole pick point. With to_kernel = 0.001
  // a coordinate of 250 becomes 0.25.
  for (int i = 0; i < 3; ++i) scaled[i] = pick[i] * to_kernel;
  tag_t nearest = NULL_TAG;
  KI_clpten(walk.faces, scaled, &nearest, nullptr);
  const std::size_t n = walk.faces.size();
  // Turns the nearest face back into its position. If no entry matches, start keeps its default of
  // 0.
  for (std::size_t i = 0; i < n; ++i)
    if (walk.faces[i] == nearest) {
      walk.start = i;
      break;
    }
  // With two faces the one after and the one before are the same, and with one face both are the
  // face itself, so there is no direction to choose.
  if (n >= 3) {
    double after = 0.0, before = 0.0;
    tag_t ignored = NULL_TAG;
    KI_clpten({walk.faces[(walk.start + 1) % n]}, scaled, &ignored, &after);
    // Adding n before subtracting 1 keeps the unsigned sum from wrapping below zero: with start =
    // 0 and n = 5 it gives position 4, the last face.
    KI_clpten({walk.faces[(walk.start + n - 1) % n]}, scaled, &ignored, &before);
    // Distances of 12 after and 7 before turn the walk backwards; equal distances keep it
    // forwards.
    walk.backward = after > before;
  }
  return walk;
}

BND_plane_s UI_GM_wire_frame_plane(const ZQS::PARAM* operation, const BND_boundary_s* boundary) {
  BND_plane_s plane;
  const double z[3] = {0, 0, 1};
  double axis[3] = {0, 0, 1};
  double matrix[9];
  WEOP__map_tool_axis(operation, z, axis);
  h099(axis, matrix);
  // The first two rows of the orientation span the plane, which leaves the third row, the tool
  // axis, as its normal.
  std::copy_n(matrix, 3, plane.axis_u);
  std::copy_n(matrix + 3, 3, plane.axis_v);
  const RING_node_s* first = boundary && boundary->members ? boundary->members->first : nullptr;
  // Without a first member the plane keeps its default origin and has just its directions set.
  if (!first) return plane;
  if (!BND_ask_curve_position(first, BND_ITEM_ask_start_parameter(first), plane.origin)) {
    const auto* r = static_cast<const BND_member_s*>(first->app_data);
    std::copy_n(r->start, 3, plane.origin);
  }
  return plane;
}

const char* UI_GM_4axis_error_text(int code) {
  const int n = code - FBND_kErrorBase;
  // For example, FBND_kErrorBase + 4 gives n = 4 and "Side line is not straight". The base itself
  // gives n = 0 and so the general text.
  return n >= 1 && n <= 8 ? kFourAxisErrorLines[n - 1] : "Failed to create boundary";
}

// Points at the file's own storage, which a later pick overwrites. Copy the values if they have to
// outlast it.
const double* UI_GM_4axis_cursor_position() { return g_4axis_cursor; }

void UI_GM_set_bnd_display_cb(UI_GM_s* gm, FBND_face_bnd_s* boundary) {
  if (gm && gm->list && boundary)
    FBND_set_item_display_cb(boundary, NCGEOM__get_bnd_display_tpos_func(kFourAxisDisplayCode));
}

void UI_GM_set_bnd_display_cb(UI_GM_s* gm, BND_boundary_s* boundary) {
  if (gm && gm->list && boundary)
    BND_set_item_display_cb(boundary, NCGEOM__get_bnd_display_tpos_func(kFourAxisDisplayCode));
}

// ---- the item functions ---------------------------------------------------------------------------

void* UI_GM__cre_4axis_filter(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  UI_GM_s* gm = UI_GM_of(dialog);
  auto* data = HOST_POOL_NEW(UI_GM_4axis_data_s, dialog->pool);
  if (!data) return nullptr;
  gm->construction = nullptr;
  gm->face_construction = nullptr;
  if (gm->point_frame) UI_SEL_deactivate(gm->point_frame);
  // Marks the items as not yet built; UI_GM_4axis_sensitivity does nothing while this value
  // stands.
  data->first_index = UI_CSTD_kNoIndex;
  data->value = UI_GM_4AXIS_SIDE_FACES;
  data->gm = gm;
  data->dialog = nullptr;
  data->chaining_index = data->class_index = -1;
  data->chaining_value = 0;
  // Without a current list item the dialog starts with side faces, whatever mode gm held before.
  const int mode = gm->current ? gm->filter_mode : UI_GM_MODE_4AXIS_SIDES;
  // The selection stays with the filter of kind 0 while the dialog is in two-axis mode.
  if ((!gm->four_axis && gm->selection->callback) || mode <= UI_GM_MODE_NOTE) return data;
  four_axis_configure(data, mode - UI_GM_MODE_4AXIS_TOP);
  // Tests gm->filter_mode and not the local mode, because four_axis_configure may have kept the
  // wireframe mode.
  if (gm->filter_mode != UI_GM_MODE_4AXIS_WIRES) UI_GM_select_list_entities(gm, UI_GM_MODE_FACE);
  return data;
}

int UI_GM__bld_4axis_filter(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_GM_4axis_data_s* data = four_axis_data(item);
  // Without item data no entry is used, and the next item is built at the same index.
  if (!data) return index;
  UI_GM_s* gm = UI_GM_of(dialog);
  const bool shown = gm->four_axis != 0;
  // The shown value follows gm->filter_mode. Modes other than wireframe and top face show as side
  // faces.
  data->value = gm->filter_mode == UI_GM_MODE_4AXIS_WIRES  ? UI_GM_4AXIS_WIRES
                : gm->filter_mode == UI_GM_MODE_4AXIS_TOP ? UI_GM_4AXIS_TOP_FACE
                                                          : UI_GM_4AXIS_SIDE_FACES;
  if (shown) four_axis_prompt(data->value);
  MT_item_s& filter = entries[index];
  MT_initialize_item(&filter, MT_KIND_ICON_RADIO, "Filter Type");
  for (int v = 0; v < 3; ++v) {
    filter.options.push_back(kFourAxisLabels[v]);
    filter.option_bitmaps.push_back(kFourAxisBitmaps[v]);
  }
  // The dialog item points straight at data->value, so the data must live as long as the item. It
  // comes from the dialog's pool.
  filter.int_value = &data->value;
  // The items are built in two-axis mode too, but hidden, so the indexes of the items that follow
  // do not depend on the mode.
  filter.visible = shown;
  MT_add_callback(&filter, MT_REASON_VALUE_CHANGED, four_axis_filter_changed, data);
  data->first_index = index;
  MT_initialize_item(&entries[index + 1], MT_KIND_NONE, "");
  data->chaining_index = index + 2;
  MT_initialize_item(&entries[index + 2], MT_KIND_BUTTON, "Chaining");
  entries[index + 2].visible = shown;
  MT_add_callback(&entries[index + 2], MT_REASON_ACTIVATED, four_axis_end_with_button, data);
  data->class_index = index + 3;
  MT_initialize_item(&entries[index + 3], MT_KIND_BUTTON, "Class Selection");
  entries[index + 3].visible = shown;
  MT_add_callback(&entries[index + 3], MT_REASON_ACTIVATED, four_axis_end_with_button, data);
  // Four entries are used, the second of them blank. Starting at 10, the filter is 10, "Chaining"
  // 12, "Class Selection" 13, and the next item begins at 14.
  return index + 4;
}

int UI_GM__act_4axis_filter(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {
  UI_GM_4axis_data_s* data = four_axis_data(item);
  if (!data) return -2;
  UI_GM_s* gm = UI_GM_of(dialog);
  switch (data->value) {
    // The filter value decides before the answer does: with wireframe the activation leads to
    // chaining, and the class button matters for the two face values.
    case UI_GM_4AXIS_WIRES: four_axis_chaining(gm); break;
    case UI_GM_4AXIS_SIDE_FACES:
      four_axis_faces(gm);
      if (answer == data->class_index) four_axis_class_selection(gm);
      break;
    case UI_GM_4AXIS_TOP_FACE:
      if (answer == data->class_index) four_axis_class_selection(gm);
      break;
    default: break;
  }
  return -2;
}

// ---- picks ----------------------------------------------------------------------------------------

int UI_GM_4axis_select_cb(ZQUI_selection_s* selection, void* client) {
  auto* data = static_cast<UI_GM_4axis_data_s*>(client);
  UI_GM_s* gm = data->gm;
  MT_dialog_s* dialog = four_axis_live_dialog(gm);
  std::vector<tag_t> tags;
  // Works on a copy of the tags, as the loop itself removes entries from the selection.
  SEL_ask_selected_objects(selection, &tags);
  double pick[3];
  std::copy_n(selection->pick_position, 3, pick);
  for (const tag_t tag : tags) {
    if (tag == NULL_TAG) continue;
    if (data->value == UI_GM_4AXIS_TOP_FACE) {
      // A refused pick costs just its own tag, and the loop goes on with the next one. The other
      // two filters also check the member data here.
      if (!UI_GM_check_list_data(dialog, gm)) {
        four_axis_unselect(gm, tag);
        continue;
      }
      if (four_axis_list_has_face(gm->list, tag)) {
        four_axis_unselect(gm, tag);
        mtWarningDialog("Boundary Warning", {"The selected face has already been added to the geometry."});
        continue;
      }
      UI_GM_read_bnd_items(dialog, gm);
      DISP_unhighlight(tag);
      // The edge nearest the pick decides which loop of the face is meant. On a face with a hole,
      // a pick near the hole's rim collects the walls of the hole and not the outer sides.
      const tag_t edge = PX_get_close_edge_of_face(tag, pick);
      if (edge == NULL_TAG) {
        SEL_free_list(selection, 0);
        CERR__set_error_code(FBND_ERR_CREATION, __FILE__, __LINE__, "cannot find the closest edge");
        // Leaves the loop but not the function, so the redisplay and the emptying of the pick
        // below still take place.
        break;
      }
      const std::vector<tag_t> adjacent = PX_face_ask_vert_adjacent_faces(tag, PX_face_ask_loop_edges(tag, edge));
      if (adjacent.empty()) {
        SEL_free_list(selection, 0);
        CERR__set_error_code(FBND_ERR_CREATION, __FILE__, __LINE__, "there are no adjacent faces");
        break;
      }
      // The Top Face's own pick point starts the sorting (not a Side Faces pick made earlier).
      std::copy_n(pick, 3, g_4axis_cursor);
      four_axis_build_from_top_face(gm, tag, adjacent, pick);
      // A Top Face pick is complete in itself: the pair is created at once, while Side Faces and
      // wireframe picks gather until this function is called from elsewhere.
      UI_GM_4axis_create_boundaries(dialog, gm);
    } else if (data->value == UI_GM_4AXIS_SIDE_FACES) {
      if (!UI_GM_check_list_data(dialog, gm) || !UI_GM_check_member_data(dialog, gm)) {
        four_axis_unselect(gm, tag);
        continue;
      }
      FBND_face_bnd_s* f = four_axis_faces(gm);
      // The order of the tests matters: the cursor is stored only when this face was really
      // appended and is the first one. Later picks leave the starting point alone.
      if (!FBND_has_face(f, tag) && FBND_append_item(f, tag, WE_bnd_add_item_app_cb, gm->owner) &&
          FBND_ask_count_items(f) == 1)
        std::copy_n(pick, 3, g_4axis_cursor);
    } else {
      if (!UI_GM_check_list_data(dialog, gm) || !UI_GM_check_member_data(dialog, gm)) {
        four_axis_unselect(gm, tag);
        continue;
      }
      BND_boundary_s* b = four_axis_wires(gm);
      UI_GM_read_member_items(dialog, gm);
      double position[3], matrix[9];
      // The pick position is converted for the view it was made in, and that view's matrix goes
      // with it to BND_add_item.
      UIPOS_in_view(selection->pick_view, selection->pick_position, position);
      DSS_VIEW_ask_3x3(DISPLAY_ask_tag_of_active_vseq(selection->pick_view), matrix);
      BND_add_item(b, tag, position, matrix, UI_GM_ask_member_app_data_cb(gm), gm);
    }
  }
  UI_GM_redisplay_list(gm);
  if (dialog) UI_GM_update_all_sensitivities(dialog, gm);
  SEL_empty_pick(selection);
  return 0;
}

// ---- creating the boundaries ---------------------------------------------------------------------

void UI_GM_4axis_create_boundaries(MT_dialog_s* dialog, UI_GM_s* gm) {
  if (!gm) return;
  const int mode = gm->filter_mode;
  const bool faces = mode == UI_GM_MODE_4AXIS_TOP || mode == UI_GM_MODE_4AXIS_SIDES;
  if (!UI_GM_holds(gm, UI_GM_FOUR_AXIS_FILTER)) return;
  if (faces ? !gm->face_construction : !gm->construction) return;
  // The operation's side and axis type first; only when there is something
  // to create, so that an OK with nothing picked leaves the operation alone.
  WEOP__set_material_side(gm->owner, gm->material_side + 1);
  WEOP__set_axis_type(gm->owner, mode == UI_GM_MODE_4AXIS_WIRES ? 3 : 4);
  ABORT_clear_abort();
  UI_clear_status();
  // An error left by an earlier attempt does not fail this one.
  CAM_set_error_state(0, __FILE__, __LINE__);
  // Nothing picked: nothing is created and nothing stays under construction.
  if (faces && FBND_ask_count_items(gm->face_construction) == 0) {
    FBND_delete(gm->face_construction);
    gm->face_construction = nullptr;
    SEL_free_list(gm->selection, 0);
    return;
  }
  if (!faces && BND_ask_count_members(gm->construction) == 0) {
    BND_delete(gm->construction);
    gm->construction = nullptr;
    SEL_free_list(gm->selection, 0);
    return;
  }
  bool success = false;
  bool raised = false;
  bool aborted = false;
  int code = 0;
  // A host::Error thrown inside ends up in the handler below, which notes its code, so the
  // messages and the clean-up after the call run in that case too.
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    if (faces) {
      FBND_face_bnd_s* f = gm->face_construction;
      mtStatusAreaImmediate("Creating upper and lower boundaries!");
      // If the sorting fails, nothing is created and success stays false, which leads to the error
      // report and clean-up below.
      if (FBND_sort_faces(f, gm->owner)) {
        FBND_set_cursor_position(f, g_4axis_cursor);
        success = FBND_create_upper_lower_bnds(f, WE_FBND_creation_head_app_cb, WE_FBND_creation_item_app_cb,
                                               gm->owner);
      }
      // Only a pair whose boundaries were made enters the list.
      if (success) {
        UI_GM_set_bnd_display_cb(gm, f);
        // Both boundaries are noted before f is handed to the list, so the loop after it does not
        // rely on f still holding them.
        BND_boundary_s* made[2] = {f->upper, f->lower};
        RING_node_s* node = GM_add_fbnd_to_list(gm->list, gm->current, f);
        for (BND_boundary_s* b : made) UI_GM_put_bnd_data(dialog, gm, b);
        gm->current = node;
        UI_GM_redisplay_list(gm);
        FBND_delete(f);
        gm->face_construction = nullptr;
        SEL_free_list(gm->selection, 0);
      }
    } else {
      BND_boundary_s* b = gm->construction;
      WE_BND_init_app_data(gm->owner, b);
      const BND_plane_s plane = UI_GM_wire_frame_plane(gm->owner, b);
      BND_complete_adding_items(b, -1, 0, &plane);
      // Wireframe that does not close is given boundary type 1 before it is processed.
      if (!WE_BND_is_closed(b)) BND_update_type(b, 1);
      mtStatusAreaImmediate("Creating upper boundary!");
      success = WE_process_wire_frame(gm->owner, b, nullptr);
      if (success) {
        b->material_side = gm->material_side + 1;
        UI_GM_set_bnd_display_cb(gm, b);
        RING_node_s* node = GM_add_bnd_to_list(gm->list, gm->current, b);
        UI_GM_put_bnd_data(dialog, gm, b);
        gm->current = node;
        UI_GM_redisplay_list(gm);
        // The pointer is dropped without deleting the boundary, because the list now holds it. A
        // later drop of the construction must not reach it.
        gm->construction = nullptr;
        SEL_free_list(gm->selection, 0);
      }
    }
  }, [&](const host::Error& error) {
    raised = true;
    code = error.code();
    aborted = code == UI_kUserAbort;
  });
  // A thrown code is reported first, then a pending one, and a failure that left no code gets the
  // creation error. The chain of else branches keeps it to one dialog.
  if (raised && code != 0) {
    four_axis_show_error(code, aborted);
    success = false;
  } else if (const int pending = CERR_ask_error(); pending != 0) {
    success = false;
    four_axis_show_error(pending, false);
  } else if (!success) {
    four_axis_show_error(FBND_ERR_CREATION, false);
  }
  ABORT_clear_abort();
  UI_clear_status();
  if (success) {
    gm->four_axis = 1;
    return;
  }
  if (faces) {
    if (FBND_face_bnd_s* f = gm->face_construction) {
      for (tag_t face : f->faces) SEL_remove_from_list(gm->selection, face);
      FBND_deselect_all_items(f);
      FBND_delete(f);
      gm->face_construction = nullptr;
    }
  } else if (gm->construction) {
    for (RING_node_s* m = gm->construction->members->first; m; m = m->next)
      SEL_remove_from_list(gm->selection, BND_ITEM_ask_entity(m));
    BND_deselect_all_items(gm->construction);
  }
  DSS_ATTN_clear_all();
}

// ---- sensitivity and reset ---------------------------------------------------------------------

void UI_GM_4axis_sensitivity(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_GM_4axis_data_s* data = four_axis_data(item);
  if (!dialog || !data || data->first_index == UI_CSTD_kNoIndex) return;
  UI_GM_s* gm = data->gm;
  const int mode = gm->filter_mode;
  // Each button is touched only when its bit in filter_flags is set; otherwise its sensitivity
  // stays as it was.
  if (gm->filter_flags & UI_GM_FILTER_CURVE)
    mtChangeItemSensitivity(dialog, data->chaining_index, mode == UI_GM_MODE_4AXIS_WIRES);
  if (gm->filter_flags & 0x40)
    mtChangeItemSensitivity(dialog, data->class_index,
                            mode == UI_GM_MODE_4AXIS_TOP || mode == UI_GM_MODE_4AXIS_SIDES);
  const GM_item_s* current = GM_ask_item(gm->current);
  // A current item fixes the kind of geometry: a four-axis pair leaves the two face filters open,
  // another item just wireframe. With an empty list or no current item the options are not
  // changed.
  if (gm->list && RING_count(gm->list) > 0 && current) {
    const bool pair = current->type == GM_ITEM_FOUR_AXIS_PAIR;
    MT_set_option_sensitivity(dialog, data->first_index, UI_GM_4AXIS_TOP_FACE, pair);
    MT_set_option_sensitivity(dialog, data->first_index, UI_GM_4AXIS_SIDE_FACES, pair);
    MT_set_option_sensitivity(dialog, data->first_index, UI_GM_4AXIS_WIRES, !pair);
  }
}

void UI_GM_4axis_reset_selection(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_GM_4axis_data_s* data = four_axis_data(item);
  if (!data) return;
  UI_GM_s* gm = data->gm;
  // Forgotten, not freed: the dialog's pool holds it.
  gm->construction = nullptr;
  gm->face_construction = nullptr;
  SEL_free_list(gm->selection, 1);
  // May change data->value when a wireframe boundary is current, so the reselection and the prompt
  // below read the value afterwards.
  four_axis_configure(data, data->value);
  if (data->value == UI_GM_4AXIS_TOP_FACE) UI_GM_select_list_entities(gm, UI_GM_MODE_FACE);
  if (dialog) UI_GM_update_all_sensitivities(dialog, gm);
  four_axis_prompt(data->value);
}
