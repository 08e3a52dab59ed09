// Boundary Geometry: boundaries taken from permanent boundaries (picked or
// named) or from planar faces, each made, given the custom boundary data and
// inserted into the part geometry at once; "Curves/Edges..." and "Points..."
// run Create Boundary on the same context. The items keep fixed numbers;
// while the custom data are hidden every item after them is 10 lower.
#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "boundary/cui_bndml_bnd_internal.hpp"
#include "boundary/cui_bndml_geom.hpp"
#include "boundary/cui_bndml_items.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_items.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace {

// The numbers must match the order in which geo_build adds the items, because callbacks,
// sensitivities and the dialog's answer all address items by position. The ten numbers 7 to 16 are
// the custom data rows that are absent while hidden, which is where the offset of 10 comes from.
enum GeoItem : int {
  kGeoMode = 0,
  kGeoName = 1,
  kGeoList = 2,
  kGeoSide = 3,
  kGeoType = 4,
  kGeoSep1 = 5,
  kGeoCustom = 6,
  kGeoTolerances = 7,
  kGeoIntol = 8,
  kGeoOuttol = 9,
  kGeoStockToggle = 10,
  kGeoStock = 11,
  kGeoBlankToggle = 12,
  kGeoBlank = 13,
  kGeoFeedToggle = 14,
  kGeoFeed = 15,
  kGeoUnit = 16,
  kGeoSep2 = 17,
  kGeoFaceLabel = 18,
  kGeoHoles = 19,
  kGeoIslands = 20,
  kGeoChamfers = 21,
  kGeoConvex = 22,
  kGeoConcave = 23,
  kGeoSep3 = 24,
  kGeoRemoveLast = 25,
  kGeoSelection = 26,
  kGeoOk = 27,
  kGeoItemCount = 28,
};

constexpr const char* kGeoHelp = "UI_CAM_BOUND_GEOM";
constexpr const char* kGeoSource = "cui_bndml_create";
constexpr int kGeoSourceLine = 817;
constexpr int kGeoScope = 3;
constexpr int kGeoPermanentTypes[] = {CUI_BNDML_kPermanentType};

// Holds one function, null until one is registered; registering again replaces it.
CUI_BNDML_list_boundaries_fn& geo_lister() {
  static CUI_BNDML_list_boundaries_fn lister = nullptr;
  return lister;
}

void geo_refresh(void* client);

// All state of one run of the dialog. The dialog items point straight at its members and the
// callbacks receive its address, so it must stay in place while the dialog or the refresh callback
// can reach it. The shown_ strings keep the text as it was built, beside the text the user may
// have changed.
struct GeoRun {
  CUI_BNDML_create_context_s c;
  ZQUI_selection_s selection;
  MT_dialog_s* dialog = nullptr;
  std::vector<MT_item_s> items;
  int mode_index = 1, side_index = 0, type_index = 0;
  int use_tolerances = 0, use_stock = 0, use_blank = 0, use_feed = 0, feed_unit = 0;
  std::string name, intol, outtol, stock, blank, feed;
  std::string shown_intol, shown_outtol, shown_stock, shown_blank, shown_feed;
  int holes = 0, islands = 0, chamfers = 0, convex = 1, concave = 1;
  CUI_BNDML_boundary_rows_s custom_rows;  // while the custom data is shown
  bool refresh_registered = false;

  // The toolkit index of a full item number, and back.
  int tk(int full) const { return full > kGeoSep1 + 1 ? full - c.item_offset : full; }
  // While hidden, Remove Last is full number 25 and toolkit index 15, and 15 turns back into 25.
  // Numbers up to 6 are the same both ways. The rows 7 to 16 have no toolkit index while hidden: 8
  // would turn into -2.
  int full_of(int toolkit) const {
    return c.item_offset != 0 && toolkit > kGeoCustom ? toolkit + c.item_offset : toolkit;
  }
  // Holds as long as removal puts current_node back on start_node once nothing of this run is
  // left.
  bool added() const { return c.current_node != c.start_node; }
  // The flag makes repeated calls harmless, as geo_loop calls this on each pass.
  void register_refresh() {
    if (refresh_registered) return;
    DISP_add_refresh_callback(geo_refresh, this);
    refresh_registered = true;
  }
  // Must be called with the run still alive, since the callback was registered with its address.
  void unregister_refresh() {
    if (!refresh_registered) return;
    DISP_remove_refresh_callback(geo_refresh, this);
    refresh_registered = false;
  }
};

GeoRun* geo_of(void* client) { return static_cast<GeoRun*>(client); }

void geo_refresh(void* client) {
  GeoRun& run = *geo_of(client);
  BNDDisplayPartGeometry(run.c.part_geometry, nullptr, run.c.list_color);
}

// Narrower than cui_bndml_is_face_code: the drive codes do not count here.
bool geo_face_kind_code(int code) { return code == CUI_BNDML_kCodeFace || code == CUI_BNDML_kCodeFaceKind; }

// Material-side choices of the mode (3 counts as 2).
std::vector<std::string> geo_side_choices(const GeoRun& run) {
  const int mode = run.c.mode == 3 ? 2 : run.c.mode;
  if (mode == 1) return {"Inside/Left", "Outside/Right"};
  // An open boundary encloses nothing, so its sides are left and right instead of inside and
  // outside.
  if (mode == 0 && run.c.boundary_type == 1) return {"##10Left", "##10Right"};
  return {"Inside", "Outside"};
}

// Has to be repeated whenever the mode changes, or the user could go on picking the kind of object
// the former mode asked for.
void geo_filter(GeoRun& run) {
  ZQUI_selection_s& s = run.selection;
  SEL_clear_filter(&s);
  if (run.c.mode == 2)
    SEL_enable_all_faces(&s);
  else
    SEL_enable_types(&s, 1, kGeoPermanentTypes);
}

// --- sensitivities ------------------------------------------------------------------

// The custom data the kind allows (what it does not allow is taken out of the
// context's boundary data too, which the dialog does not read while closed)
// and the group's sensitivities.
void geo_custom_sensitivities(GeoRun& run) {
  CUI_BNDML_create_context_s& c = run.c;
  const bool blank = c.kind == GEOM_TYPE_BLANK;
  // With code 310 the blank comes first and takes neither stock nor feed of its own; the part
  // boundaries that follow it may.
  if (blank && c.code == CUI_BNDML_kCodeBlankFirst) c.boundary_data.use_stock = c.boundary_data.use_cut_feed = 0;
  if (blank && geo_face_kind_code(c.code)) c.boundary_data.use_blank_distance = 0;
  cui_bndml_sense_boundary_data(run.dialog, c.boundary_data_shown != 0, run.custom_rows, c.kind, c.code, run);
}

// Without a dialog there is nothing to set. It is repeated after each pick or removal, because
// Remove Last depends on whether this run has added anything.
void geo_sensitivities(GeoRun& run) {
  MT_dialog_s* d = run.dialog;
  if (!d) return;
  const CUI_BNDML_create_context_s& c = run.c;
  const bool face_mode = c.mode == 2;
  mtChangeItemSensitivity(d, kGeoList, c.mode == 1);
  mtChangeItemSensitivity(d, kGeoSide, cui_bndml_is_face_code(c.code) || c.code == CUI_BNDML_kCodeSided);
  mtChangeItemSensitivity(d, kGeoType, c.code == CUI_BNDML_kCodeFaceKind);
  // The face items lie behind the custom data, so their numbers go through tk; the items set above
  // come before them and need no conversion.
  for (int item = kGeoFaceLabel; item <= kGeoConcave; ++item) mtChangeItemSensitivity(d, run.tk(item), face_mode);
  mtChangeItemSensitivity(d, run.tk(kGeoRemoveLast), run.added());
}

void geo_side_labels(GeoRun& run) {
  if (!run.dialog) return;
  const std::vector<std::string> choices = geo_side_choices(run);
  // The pointers belong to the strings in choices, which therefore has to live until the call
  // returns. Every branch of geo_side_choices gives exactly two entries.
  const char* labels[2] = {choices[0].c_str(), choices[1].c_str()};
  MT_change_option_menu_options(run.dialog, kGeoSide, 2, labels);
}

// Used after a boundary was added or removed. The kind comes first, since prompt and sensitivities
// are derived from it.
void geo_kind_changed(GeoRun& run) {
  cui_bndml_default_boundary_kind(&run.c);
  // Both values must go to 0: geo_read_custom_data copies side_index over material_side, so
  // resetting one alone would not last.
  if (run.c.kind == GEOM_TYPE_ISLAND) run.c.material_side = run.side_index = 0;
  cui_bndml_show_create_prompt(&run.c);
  geo_custom_sensitivities(run);
  geo_sensitivities(run);
}

// --- custom data ------------------------------------------------------------------------

// The material side always; the custom data while shown, checked. 0, or the code.
int geo_read_custom_data(GeoRun& run) {
  CUI_BNDML_create_context_s& c = run.c;
  // Brings what the user typed or chose into the run's members; without it the lines below would
  // read the values of the last update.
  if (run.dialog) MT_update_dialog_data(run.dialog);
  c.material_side = run.side_index;
  if (!c.boundary_data_shown) return 0;
  // The check receives the typed text together with the text first shown, so it can compare the
  // two. The values it accepts go into the context's boundary data.
  CUI_BNDML_custom_text_s text = cui_bndml_typed_custom_text(run);
  text.shown_intol = run.shown_intol;
  text.shown_outtol = run.shown_outtol;
  text.shown_stock = run.shown_stock;
  text.shown_feed = run.shown_feed;
  text.shown_blank = run.shown_blank;
  return cui_bndml_check_custom_data(text, c.kind, &c.boundary_data);
}

// A pick the checks refused: the message, the object unpicked.
bool geo_custom_data_ok(GeoRun& run, tag_t object) {
  // Runs before a ring is made, so a refusal has no boundary to undo. Taking the object out of the
  // selection keeps the list in step with the boundaries that exist.
  const int code = geo_read_custom_data(run);
  if (code == 0) return true;
  mtErrorDialog(platform::translate("Invalid Parameters"), {platform::translate(cui_bndml_custom_data_message(code))});
  DISP_unhighlight(object);
  SEL_remove_from_list(&run.selection, object);
  return false;
}

// --- taking boundaries ------------------------------------------------------------------

// Mode 1: the last selected permanent boundary. 1 when no more may follow.
int geo_take_boundary(GeoRun& run, tag_t object) {
  CUI_BNDML_create_context_s& c = run.c;
  if (!geo_custom_data_ok(run, object)) return 0;
  RING_header_s* ring = cui_bndml_create_boundary_ring(&c, NULL_TAG, c.kind, 0, 0);
  // The context counts sides from 0 and the header from 1: outside/right is 1 in the context and 2
  // in the header.
  BND_classic_header(ring)->material_side = c.material_side + 1;
  // A permanent boundary without members makes no boundary.
  if (BNDRetrievePermanentBoundary(ring, object) != 0 || ring->count == 0) {
    // The ring has not been inserted yet, so deleting it is enough and current_node still points
    // to the boundary before.
    BND_classic_delete(ring);
    return 0;
  }
  if (!cui_bndml_is_drive_code(c.code)) BND_convert_conta2on(ring);
  // Codes other than the face and drive codes store the boundary as open, whatever type the ring
  // was created with. This comes after the retrieval and before the ring is inserted and drawn.
  if (!cui_bndml_is_face_code(c.code)) BND_classic_header(ring)->boundary_type = 1;
  cui_bndml_insert_boundary_in_part_geom(ring, &c);
  cui_bndml_put_boundary_custom_data(ring, &c);
  BNDDrawBoundary(ring, cui_bndml_boundary_color(c.code, ring));
  if (c.purpose == 1) BNDRemoveSolidFaceAssociativity(c.part_geometry);
  // Asked after the insertion, so the new boundary counts towards the maximum. If there is room,
  // the next kind is chosen: after a first part boundary, a plain code moves on to islands. If
  // not, continue_flag is already 0 and geo_loop ends.
  if (cui_bndml_more_boundaries_allowed(&c)) {
    geo_kind_changed(run);
    return 0;
  }
  return 1;
}

// Mode 2: the boundaries of a planar face.
int geo_take_face(GeoRun& run, tag_t face) {
  CUI_BNDML_create_context_s& c = run.c;
  // Tested first, because the face is to give flat boundaries; a refused face leaves the selection
  // again.
  if (!PX_is_face_planar(face)) {
    mtErrorDialog(platform::translate("Boundary Error"), {platform::translate("Selected face is not planar")});
    DISP_unhighlight(face);
    SEL_remove_from_list(&run.selection, face);
    return 0;
  }
  if (!geo_custom_data_ok(run, face)) return 0;
  BND_face_options_s& o = c.face_options;
  // The check above has just updated the run from the dialog, so these are the toggles as the user
  // sees them now. They must reach the header before the boundaries are created from the face.
  o.ignore_holes = run.holes;
  o.ignore_islands = run.islands;
  o.ignore_chamfers = run.chamfers;
  o.convex_edge = run.convex;
  o.concave_edge = run.concave;
  // Loop type 1 makes this ring closed even when the context asks for open boundaries.
  RING_header_s* ring = cui_bndml_create_boundary_ring(&c, face, c.kind, 1, 0);
  BND_classic_header_s* h = BND_classic_header(ring);
  h->face_options = o;
  h->material_side = c.material_side + 1;
  cui_bndml_put_boundary_custom_data(ring, &c);
  RING_node_s* node = cui_bndml_insert_boundary_in_part_geom(ring, &c);
  RING_node_s* last = o.ignore_chamfers ? BND_create_bndml_from_chamfer(c.part_geometry, node)
                                        : BNDCreateBoundariesFromFace(c.part_geometry, node);
  // One face can yield several boundaries. Moving on to the last of them makes the next pick go
  // behind the whole group, and lets Remove Last start from its end.
  c.current_node = last;
  for (RING_node_s* n = node; n; n = n->next) {
    const RING_header_s* b = BND_boundary_of_node(n);
    BNDDrawBoundary(b, cui_bndml_boundary_color(c.code, b));
  }
  // The face and drive codes have geo_loop build the dialog again for another face; other codes
  // finish after one.
  c.continue_flag = cui_bndml_is_face_code(c.code) ? 1 : 0;
  return 1;
}

// Remove Last: the last pick's boundaries go (all those of one face).
void geo_remove_last(GeoRun& run, bool touch_selection) {
  CUI_BNDML_create_context_s& c = run.c;
  if (touch_selection && c.part_geometry->count > 0 && !run.selection.objects.empty()) {
    const tag_t last = run.selection.objects.back().tag;
    DISP_unhighlight(last);
    SEL_remove_from_list(&run.selection, last);
  }
  if (!run.added() || !c.current_node) return;
  RING_node_s* node = c.current_node;
  // The face tag tells which boundaries came from one pick. Those of permanent boundaries carry no
  // face and go one at a time.
  const tag_t face = BND_classic_header(BND_boundary_of_node(node))->face;
  std::vector<RING_node_s*> going{node};
  if (face != NULL_TAG) {
    // Stops at start_node, so boundaries from before this run are kept even if they share the
    // face. With start node A and then B, C and D from one face, the walk collects D, C and B and
    // leaves A current.
    for (RING_node_s* n = node->previous; n && n != c.start_node; n = n->previous) {
      if (BND_classic_header(BND_boundary_of_node(n))->face != face) break;
      going.push_back(n);
    }
  }
  // Taken from the earliest collected node before the loop below disconnects it.
  c.current_node = going.back()->previous;
  for (RING_node_s* n : going) {
    // The boundary is fetched first because it is still needed after its node is disconnected: it
    // is reset and redrawn while in the ring, then taken out, then deleted.
    RING_header_s* b = BND_boundary_of_node(n);
    BNDResetColorBndFromDataBase(b);
    BNDDrawBoundary(b, -1);
    RING_disconnect_node(c.part_geometry, n);
    BND_classic_delete(b);
  }
  // added compares with start_node, so an empty current node must not stand in for it.
  if (c.current_node == nullptr && c.start_node != nullptr) c.current_node = c.start_node;
  // Comes after the deletion because the default kind counts the valid boundaries left: removing
  // the sole part boundary turns the next kind from island back to part.
  geo_kind_changed(run);
  cui_bndml_more_boundaries_allowed(&c);
  // Overrides the answer of the line above; after a removal the dialog goes on in any case.
  c.continue_flag = 1;
}

// The pick procedure: 1 ends the dialog.
int geo_pick(GeoRun& run) {
  CUI_BNDML_create_context_s& c = run.c;
  if (run.selection.state == SEL_STATE_DESELECTED) {
    if (run.added()) geo_remove_last(run, false);
    return 0;
  }
  if (run.selection.state != SEL_STATE_SELECTED || run.selection.objects.empty()) return 0;
  const tag_t object = run.selection.objects.back().tag;
  if (c.mode == 1) return geo_take_boundary(run, object);
  if (c.mode == 2) return geo_take_face(run, object);
  return 0;
}

int geo_selection_cb(ZQUI_selection_s*, void* client) {
  GeoRun& run = *geo_of(client);
  const int result = geo_pick(run);
  // The pick is emptied whatever the outcome. The sensitivities follow, as the pick may have added
  // the first boundary or removed the last one.
  SEL_empty_pick(&run.selection);
  if (run.dialog) geo_sensitivities(run);
  // The result ends the loop from here; the toolkit itself gets 0 in every case. The item number
  // goes through tk, so it is 16 while the custom data are hidden.
  if (result == 1 && run.dialog) mtEndEventLoop(run.dialog, run.tk(kGeoSelection));
  return 0;
}

// --- callbacks ------------------------------------------------------------------------

int geo_mode_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  GeoRun& run = *geo_of(client);
  CUI_BNDML_create_context_s& c = run.c;
  MT_update_dialog_data(cb->dialog);
  c.mode = run.mode_index;
  geo_side_labels(run);
  if (c.mode == 1 || c.mode == 2) {
    geo_filter(run);
    geo_sensitivities(run);
    cui_bndml_show_create_prompt(&c);
    return 0;
  }
  SEL_free_list(&run.selection, 1);
  mtEndEventLoop(cb->dialog, kGeoMode);
  return 0;
}

int geo_type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  GeoRun& run = *geo_of(client);
  MT_update_dialog_data(cb->dialog);
  // Other codes derive their kind from the boundaries present, so a choice here must not change
  // it.
  if (!geo_face_kind_code(run.c.code)) return 0;
  run.c.kind = cui_bndml_kind_of_type_index(run.type_index);
  run.c.geometry_type_index = run.type_index;
  cui_bndml_show_create_prompt(&run.c);
  geo_custom_sensitivities(run);
  geo_sensitivities(run);
  geo_side_labels(run);
  return 0;
}

int geo_toggle_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  GeoRun& run = *geo_of(client);
  MT_update_dialog_data(cb->dialog);
  geo_custom_sensitivities(run);
  return 0;
}

int geo_list_pressed(DLG_cb_data_s*, void*, MT_call_data_s*) {
  cui_bndml_list_boundaries();
  return 0;
}

int geo_custom_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  GeoRun& run = *geo_of(client);
  MT_update_dialog_data(cb->dialog);
  run.c.boundary_data_shown = 1;
  // Changes together with boundary_data_shown, since the offset describes the items that are
  // built. Ending the loop makes geo_loop build the dialog again, this time with the custom rows.
  run.c.item_offset = 0;
  mtEndEventLoop(cb->dialog, kGeoCustom);
  return 0;
}

int geo_remove_pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  GeoRun& run = *geo_of(client);
  if (run.c.part_geometry->count > 0) geo_remove_last(run, true);
  geo_sensitivities(run);
  return 0;
}

// OK has two meanings. With a name typed it takes the named object as if it had been picked; with
// the field empty it accepts the boundaries and closes the dialog.
int geo_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  GeoRun& run = *geo_of(client);
  CUI_BNDML_create_context_s& c = run.c;
  MT_update_dialog_data(cb->dialog);
  if (!run.name.empty()) {
    // The context holds 32 bytes and a terminator; a longer name is cut between characters.
    const std::string_view kept = platform::utf8_prefix(run.name, sizeof c.name - 1);
    std::memcpy(c.name, kept.data(), kept.size());
    c.name[kept.size()] = '\0';
    // Cleared in the run and in the dialog item, so that the next OK accepts instead of taking the
    // same name again.
    run.name.clear();
    mtSetItemText(cb->dialog, kGeoName, "");
    std::vector<int> types;
    if (c.mode == 2)
      types = {SEL_TYPE_FACE};
    else
      types = {CUI_BNDML_kPermanentType};
    tag_t object = NULL_TAG;
    // A name that finds nothing leaves the dialog open with the boundaries unchanged.
    if (SEL_process_name_selection(c.name, types, &object) == 0 || object == NULL_TAG) return 0;
    SEL_selected_object_s record;
    record.tag = object;
    // Adding the object to the selection first lets a refusal take it out again, as for a pick,
    // and lets Remove Last find it.
    if (SEL_add_to_list(&run.selection, record)) DISP_highlight(object);
    run.selection.state = SEL_STATE_SELECTED;
    const int result = c.mode == 1 ? geo_take_boundary(run, object) : c.mode == 2 ? geo_take_face(run, object) : 0;
    geo_sensitivities(run);
    // Result 1 ends the run; result 0 keeps the dialog open for another name or pick.
    c.continue_flag = result == 1 ? 0 : 1;
    return result;
  }
  bool accept = true;
  if (c.purpose == 0) {
    const int valid = BNDGetNumberOfValidBoundaries(c.part_geometry);
    const char* refusal = nullptr;
    // For code 310 a single valid boundary is the blank, so the part is still to come. No boundary
    // at all falls to the second test, which the face and drive codes pass.
    if (c.code == CUI_BNDML_kCodeBlankFirst && valid == 1)
      refusal = "You must select the part boundary";
    else if (valid == 0 && !cui_bndml_is_face_code(c.code))
      refusal = "No boundaries selected";
    if (refusal) {
      mtErrorDialog(platform::translate("Boundary Error"), {platform::translate(refusal)});
      accept = false;
    }
  } else if (c.purpose != 1 && c.purpose != 2) {
    accept = false;
  }
  // The flag tells geo_loop to stop and the return value tells the toolkit to close, so the two
  // have to agree.
  c.continue_flag = accept ? 0 : 1;
  return accept ? 1 : 0;
}

// This is where the run first learns its dialog; until then the helpers that need one return
// early. Flags of 4 switch off Points and leave Face available.
int geo_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  GeoRun& run = *geo_of(client);
  run.dialog = cb->dialog;
  MT_set_option_sensitivity(cb->dialog, kGeoMode, 2, (run.c.flags & CUI_BNDML_kFlagNoFace) == 0);
  MT_set_option_sensitivity(cb->dialog, kGeoMode, 3, (run.c.flags & CUI_BNDML_kFlagNoPoints) == 0);
  geo_sensitivities(run);
  geo_custom_sensitivities(run);
  return 0;
}

// --- building ---------------------------------------------------------------------------

void geo_values_from_context(GeoRun& run) {
  const CUI_BNDML_create_context_s& c = run.c;
  run.mode_index = c.mode;
  run.side_index = c.material_side;
  run.type_index = cui_bndml_type_index_of_kind(c.kind);
  const APP_BND& d = c.boundary_data;
  run.use_tolerances = d.use_tolerances;
  run.use_stock = d.use_stock;
  run.use_blank = d.use_blank_distance;
  run.use_feed = d.use_cut_feed;
  run.shown_intol = run.intol = platform::real_text(d.intol);
  run.shown_outtol = run.outtol = platform::real_text(d.outtol);
  run.shown_stock = run.stock = platform::real_text(d.stock);
  run.shown_blank = run.blank = platform::real_text(d.blank_distance);
  run.shown_feed = run.feed = platform::real_text(d.cut_feed.value);
  // The unit is used as an index into a menu, so a stored value outside 0 to 2 is brought to the
  // nearest end.
  run.feed_unit = std::clamp(d.cut_feed.unit, 0, 2);
  const BND_face_options_s& o = c.face_options;
  run.holes = o.ignore_holes;
  run.islands = o.ignore_islands;
  run.chamfers = o.ignore_chamfers;
  run.convex = o.convex_edge;
  run.concave = o.concave_edge;
}

// Builds the list anew because the custom rows and the side labels can differ from the last pass.
// The order of the add calls defines the GeoItem numbers; moving or inserting an item means
// changing the enum too.
void geo_build(GeoRun& run) {
  CUI_BNDML_create_context_s& c = run.c;
  std::vector<MT_item_s>& items = run.items;
  items.clear();
  const auto add = [&](MT_item_s item) { items.push_back(std::move(item)); };
  // The callback gets the run's address as its client, which geo_of turns back into the run. The
  // item is taken by value and returned with the callback attached.
  const auto with = [&](MT_item_s item, MT_callback_fn fn, int reason) {
    MT_add_callback(&item, reason, fn, &run);
    return item;
  };
  MT_item_s mode = UI_CAM_item(MT_KIND_OPTION_MENU, "Mode");
  mode.options = {"Curves/Edges...", "Boundary", "Face", "Points..."};
  mode.int_value = &run.mode_index;
  add(with(mode, geo_mode_changed, MT_REASON_VALUE_CHANGED));
  MT_item_s name = UI_CAM_item(MT_KIND_TEXT, "Name");
  name.text_value = &run.name;
  add(name);
  add(with(UI_CAM_item(MT_KIND_BUTTON, "List Boundaries"), geo_list_pressed, MT_REASON_ACTIVATED));
  MT_item_s side = UI_CAM_item(MT_KIND_OPTION_MENU, cui_bndml_material_side_label(c.kind));
  side.options = geo_side_choices(run);
  side.int_value = &run.side_index;
  add(side);
  MT_item_s type = UI_CAM_item(MT_KIND_OPTION_MENU, "Geometry Type");
  type.options = {"Part", "##23Blank", "##01Check"};
  if (c.code != CUI_BNDML_kCodeFaceKind) type.options.emplace_back("Trim");
  // Code 260 has no Trim entry, so an index of 3 comes down to 2, the last of its three entries;
  // otherwise the menu would start on an option it does not have.
  run.type_index = std::min(run.type_index, static_cast<int>(type.options.size()) - 1);
  type.int_value = &run.type_index;
  add(with(type, geo_type_changed, MT_REASON_VALUE_CHANGED));
  add(UI_CAM_item(MT_KIND_SEPARATOR, ""));
  UI_CAM_item_builder group(items);
  run.custom_rows = cui_bndml_add_custom_boundary_group(group, run, c.boundary_data_shown != 0, "##46Stock",
                                                        CUI_BNDML_kFeedUnitsGeometry, geo_custom_pressed,
                                                        geo_toggle_changed);
  add(UI_CAM_item(MT_KIND_SEPARATOR, ""));
  add(UI_CAM_item(MT_KIND_LABEL, "Face Selection"));
  const auto face_toggle = [&](const char* label, int* value) {
    MT_item_s t = UI_CAM_item(MT_KIND_TOGGLE, label);
    t.int_value = value;
    add(t);
  };
  face_toggle("Ignore Holes", &run.holes);
  face_toggle("Ignore Islands", &run.islands);
  face_toggle("Ignore Chamfers", &run.chamfers);
  for (auto [label, value] : {std::pair{"Convex Edges", &run.convex}, std::pair{"Concave Edges", &run.concave}}) {
    MT_item_s edges = UI_CAM_item(MT_KIND_OPTION_MENU, label);
    edges.options = {"##26On", "Tanto"};
    edges.int_value = value;
    add(edges);
  }
  add(UI_CAM_item(MT_KIND_SEPARATOR, ""));
  add(with(UI_CAM_item(MT_KIND_BUTTON, "Remove Last"), geo_remove_pressed, MT_REASON_ACTIVATED));
  MT_item_s selection = UI_CAM_item(MT_KIND_SELECTION, "");
  SEL_bind_selection_item(&selection, &run.selection);
  add(selection);
  MT_item_s ok = UI_CAM_item(MT_KIND_OK_HOOK, "");
  ok.dialog_fn = geo_ok;
  ok.dialog_client = &run;
  add(ok);
  // Added last, behind the OK hook, so it does not shift the numbers of the items before it.
  MT_item_s shown = UI_CAM_item(MT_KIND_SHOW_HOOK, "");
  shown.dialog_fn = geo_shown;
  shown.dialog_client = &run;
  add(shown);
}

// Leaves the run on every way out.
class GeoRunGuard {
 public:
  explicit GeoRunGuard(GeoRun& run) : run_(run) {}
  ~GeoRunGuard() {
    // Comes before the selection is released, and happens while the run still exists: the guard is
    // declared after the run and so is destroyed first.
    run_.unregister_refresh();
    SEL_free_list(&run_.selection, 1);
    DSS_REFRSH_refresh_display();
  }
  GeoRunGuard(const GeoRunGuard&) = delete;
  GeoRunGuard& operator=(const GeoRunGuard&) = delete;

 private:
  GeoRun& run_;
  // Left after the run, in reverse order: the selection scope, then the help context.
  platform::HelpContextGuard help_{kGeoHelp};
  platform::SelectionScopeGuard scope_{kGeoScope};
};

// Each pass shows one dialog, built from the context, and continue_flag decides whether another
// follows. Custom data and a finished Create Boundary lead to a rebuild. Cancel and Back leave at
// once and do not take back boundaries already inserted.
int geo_loop(GeoRun& run) {
  CUI_BNDML_create_context_s& c = run.c;
  int answer = -2;
  while (c.continue_flag == 1) {
    // Worked out again on each pass, since the last one may have added boundaries; prompt and
    // items below depend on it.
    cui_bndml_default_boundary_kind(&c);
    if (c.kind == GEOM_TYPE_ISLAND) c.material_side = 0;
    cui_bndml_show_create_prompt(&c);
    geo_values_from_context(run);
    geo_build(run);
    run.register_refresh();
    mtClearStatusArea();
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int toolkit_answer =
        mtDialogExtended(c.prompt, "Boundary Geometry", static_cast<int>(run.items.size()), run.items.data(), &attrs);
    // What the user left in the items stays for the next build.
    c.material_side = run.side_index;
    // The braces fill the members by position, which is why chamfers stand last here although the
    // dialog shows them before the edge options.
    c.face_options = {run.holes, run.islands, run.convex, run.concave, run.chamfers};
    // The dialog is closed, so helpers that test this pointer no longer reach for it.
    run.dialog = nullptr;
    answer = UI_CAM_answer_of_toolkit(toolkit_answer);
    if (answer == -2 || answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) return answer;
    const int full = run.full_of(answer);
    if (full == kGeoCustom) continue;
    if (full == kGeoMode && (c.mode == 0 || c.mode == 3)) {
      // Create Boundary works on the same context, so this dialog's redraw is withdrawn meanwhile;
      // the next pass registers it again.
      run.unregister_refresh();
      const int created = cui_bndml_create_boundary(c.part_geometry, c.code, c.kind, c.purpose, c.maximum, c.flags, &c,
                                                    c.mode == 3 ? 1 : 0, &c.defaults);
      // Goes back to a mode that picks in this dialog, face for codes 110 and 260 and permanent
      // boundary otherwise. With mode 0 or 3 left in place, no pick would be taken.
      c.mode = geo_face_kind_code(c.code) ? 2 : 1;
      geo_filter(run);
      if (created == UI_CAM_kAnswerCancel) return UI_CAM_kAnswerCancel;
      // Create Boundary cleared the flag, so its answer becomes that of the whole run.
      if (c.continue_flag != 1) return created;
      continue;
    }
    // OK and a finished pick arrive here and count as -2; whether the dialog returns is left to
    // continue_flag.
    answer = -2;
  }
  return answer;
}

}  // namespace

void cui_bndml_register_list_boundaries(CUI_BNDML_list_boundaries_fn lister) { geo_lister() = lister; }

// Does nothing until a lister has been registered, so the button can be pressed at any time.
void cui_bndml_list_boundaries() {
  if (CUI_BNDML_list_boundaries_fn lister = geo_lister()) lister();
}

// Without part geometry the answer is cancel, before a scope is entered or a callback registered.
// Boundaries go straight into the given geometry, behind start_node, while the dialog is running.
int cui_bndml_create_geometry(RING_header_s* part_geometry, int code, int kind, int purpose, int mode, int maximum,
                              int flags, RING_node_s* start_node, const APP_BND_DEFAULT* defaults) {
  if (!part_geometry) return UI_CAM_kAnswerCancel;
  GeoRun run;
  // Made before anything is set up, so every way out below releases the selection and the refresh
  // callback.
  GeoRunGuard guard(run);
  cui_bndml_init_create_context(&run.c, part_geometry, code, kind, purpose, mode, maximum, flags, start_node,
                                defaults);
  SEL_set_defaults(&run.selection, kGeoScope, 0, nullptr, geo_selection_cb, &run);
  // Needs the mode from the initialised context and comes after the selection defaults, which
  // would otherwise be set over the filter.
  geo_filter(run);
  BNDDisplayPartGeometry(part_geometry, nullptr, run.c.list_color);
  return platform::callback_boundary(kGeoSource, kGeoSourceLine, [&] {
    return geo_loop(run);
  });
}
