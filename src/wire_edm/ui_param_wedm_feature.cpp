// Item 4044 "Wire-EDM Feature" of wire-EDM operation dialogs: the whole
// selection of the operation's geometry inside the parameter dialog. The
// user chooses the geometry type, where the boundaries come from (picked
// curves or a permanent boundary), the material retained and the wire
// position, picks curves, edges or side faces (one by one, by chaining, or
// walking the side faces round a top or bottom face), and OK builds the
// lower and upper boundaries and writes them into the operation.
//
// The item data live in the operation's geometry memory pool (the pool of
// the feature attached to the operation; when none is attached the item
// attaches one for the dialog's life). A keeper in the dialog's own pool
// frees what the item made and releases that feature when the dialog
// object goes, on every way out.
#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_bnd.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "geometry/ui_gm_4axis.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/pick.hpp"
#include "host/toolkit/selection.hpp"
#include "host/toolkit/selection_record.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"

namespace {

using ZQS::PARAM;

constexpr const char* kFeatureHelp = "UI_WE_ZID_ARL_GEOM";
constexpr const char* kFeaturePrompts[3] = {"Select curves/edges to construct boundary",
                                            "Select lower curves/edges to construct boundary",
                                            "Select side faces to construct boundary"};
constexpr unsigned kFeatureOptions = 0x1000100;
constexpr unsigned kFeaturePermanentOptions = 0x1000000;
constexpr int kFeatureFaceGestures = 140;
constexpr int kFeatureGestures = 12;
constexpr int kFeatureChainGestures = 4;
constexpr double kFeatureChainTolerance = 0.01;
constexpr int kFeatureTypeFaces = 2;
constexpr int kFeatureSourcePermanent = 1;
constexpr int kFeatureRemoveButton = 2;

// State of one feature item. Its menu fields are handed to the toolkit by address in the build
// function, so the object must stay in place as long as the dialog entries do.
struct FeatureItem {
  CMEM_pool_s* pool = nullptr;
  // Holds the picks of geometry types 0 and 1, and a permanent boundary's members once a build has
  // copied them in. After a 2 Axis build, lower points at this same ring.
  BND_boundary_s* curve_ring = nullptr;
  FBND_face_bnd_s* face_ring = nullptr;
  // Both start as the operation's boundaries. A change of geometry type sets them to null and a
  // successful build replaces them.
  BND_boundary_s* lower = nullptr;
  BND_boundary_s* upper = nullptr;
  tag_t permanent = NULL_TAG;
  // Index into the type menu: 0 is 2 Axis, 1 is 4 Axis Wireframe, 2 is 4 Axis Solid. The operation
  // stores this number plus 2 as its axis type.
  int geometry_type = 0;
  // 1 picks curves and edges, 2 picks faces. It follows geometry_type and must be changed together
  // with it, since the filter and the button sensitivity read this field.
  int selection_kind = 1;
  int boundary_source = 0;
  int material_side = 0;
  int wire_position = 0;
  // Button of the box pressed last: 0 Chaining, 1 Select Adjacent Faces, 2 Remove. It carries the
  // choice from the button callback to the activate function, which learns just the index of the
  // box.
  int pressed = 0;
  // Entry positions in the dialog, -1 until the build function assigns them. The button and
  // material helpers return early on a negative index.
  int type_index = -1, separator_index = -1, boundary_index = -1, material_index = -1, wire_index = -1,
      separator2_index = -1, buttons_index = -1, selection_index = -1;
  PARAM* operation = nullptr;
  UI_CSTD_s* dialog = nullptr;
  ZQUI_selection_s selection;
  // Pick point that belongs to the first face of the face ring. The face build passes it on as the
  // cursor position.
  double cursor[3] = {0, 0, 0};
  bool owns_feature = false;
  bool built = false;  // the last accept built the boundaries
};

FeatureItem* feature_of(void* client) { return static_cast<FeatureItem*>(client); }
FeatureItem* feature_of(UI_CSTD_custom_item_s* item) { return item ? feature_of(item->data) : nullptr; }

// Null while the dialog object has no callback data. The pick callback passes the result straight
// to feature_remove_button, which accepts null.
MT_dialog_s* feature_live_dialog(const FeatureItem* d) {
  return d->dialog && d->dialog->cb_data ? d->dialog->cb_data->dialog : nullptr;
}

// Frees what the item made (a boundary the core keeps stays the core's) and
// releases the feature the item attached.
class FeatureKeeper {
 public:
  explicit FeatureKeeper(FeatureItem* item) : item_(item) {}
  ~FeatureKeeper() {
    FeatureItem* d = item_;
    // Picks that built nothing are shown as they were before.
    if (!d->built) {
      if (d->permanent != NULL_TAG) DISP_unhighlight(d->permanent);
      // Highlights are taken back while the rings still exist, so this block has to stay ahead of
      // the deletions below.
      if (GM_ask_boundary_tag(d->curve_ring) == 0) BND_deselect_all_items(d->curve_ring);
      FBND_deselect_all_items(d->face_ring);
    }
    // After a 2 Axis build lower is the curve ring itself. Skipping it here leaves it to the next
    // statement, which would otherwise delete the same ring a second time.
    for (BND_boundary_s* b : {d->lower, d->upper})
      if (b && b != d->curve_ring && GM_ask_boundary_tag(b) == 0) BND_delete(b);
    if (d->curve_ring && GM_ask_boundary_tag(d->curve_ring) == 0) BND_delete(d->curve_ring);
    if (FBND_face_bnd_s* f = d->face_ring) {
      // Boundaries with a tag are detached from the face ring first, so that deleting the ring
      // cannot take them along.
      for (BND_boundary_s** b : {&f->lower, &f->upper})
        if (*b && GM_ask_boundary_tag(*b) != 0) *b = nullptr;
      FBND_delete(f);
    }
    // This comes last because the item data live in the pool of that very feature; nothing may
    // read d afterwards.
    if (d->owns_feature) WEOP_release_feature(d->operation);
  }
  FeatureKeeper(const FeatureKeeper&) = delete;
  FeatureKeeper& operator=(const FeatureKeeper&) = delete;

 private:
  FeatureItem* item_;
};

// Looks at all three places a pick can be, whatever the current type and source are, unlike
// feature_can_remove, which looks at the one place Remove would act on.
bool feature_has_picks(const FeatureItem* d) {
  return d->permanent != NULL_TAG || BND_ask_count_members(d->curve_ring) > 0 ||
         FBND_ask_count_items(d->face_ring) > 0;
}

// The ring of the current kind holds members, or a permanent boundary is picked.
bool feature_can_remove(const FeatureItem* d) {
  // The source is tested before the geometry type, in the same order as in feature_drop_picks and
  // the Remove button, so the button is live exactly when its own branch has something to take
  // away.
  if (d->boundary_source == kFeatureSourcePermanent) return d->permanent != NULL_TAG;
  return d->geometry_type == kFeatureTypeFaces ? FBND_ask_count_items(d->face_ring) > 0
                                               : BND_ask_count_members(d->curve_ring) > 0;
}

void feature_remove_button(MT_dialog_s* dialog, const FeatureItem* d) {
  if (!dialog || d->buttons_index < 0) return;
  const char* labels[3] = {"Chaining", "Select Adjacent Faces",
                           d->boundary_source == kFeatureSourcePermanent ? "Remove Last Boundary" : "Remove Last Member"};
  MT_change_option_menu_options(dialog, d->buttons_index, 3, labels);
  // Chaining needs temporary curve picks, adjacent faces need face picks, so at most one of the
  // two is live. With 4 Axis Solid the kind is 2: Chaining is off and Select Adjacent Faces is on.
  MT_set_option_sensitivity(dialog, d->buttons_index, 0, d->boundary_source == 0 && d->selection_kind == 1);
  MT_set_option_sensitivity(dialog, d->buttons_index, 1, d->selection_kind == 2);
  MT_set_option_sensitivity(dialog, d->buttons_index, kFeatureRemoveButton, feature_can_remove(d));
}

void feature_material_sensitivity(MT_dialog_s* dialog, const FeatureItem* d) {
  if (!dialog || d->material_index < 0) return;
  // For cut type 3 the user must name a side, so the menu is live but its entry 0, Automatic, is
  // not. For the other cut types the whole menu is insensitive.
  if (WEOP__ask_cut_type(d->operation) == 3) {
    mtChangeItemSensitivity(dialog, d->material_index, true);
    MT_set_option_sensitivity(dialog, d->material_index, 0, false);
  } else {
    mtChangeItemSensitivity(dialog, d->material_index, false);
  }
}

void feature_sensitivity(MT_dialog_s* dialog, const FeatureItem* d) {
  if (!dialog) return;
  UI_clear_status();
  // Cut type 2 leaves just 2 Axis to choose; both 4 Axis entries are switched off.
  const bool four_axis = WEOP__ask_cut_type(d->operation) != 2;
  MT_set_option_sensitivity(dialog, d->type_index, 1, four_axis);
  MT_set_option_sensitivity(dialog, d->type_index, 2, four_axis);
  mtChangeItemSensitivity(dialog, d->boundary_index, d->selection_kind == 1);
  feature_remove_button(dialog, d);
  feature_material_sensitivity(dialog, d);
}

int feature_pick_cb(ZQUI_selection_s* selection, void* client);

// The selection record for the current choices, with the prompt.
void feature_setup_selection(FeatureItem* d) {
  ZQUI_selection_s* s = &d->selection;
  // The defaults go in first, with the scope the record already had, and the lines below then
  // override mode, filter and options for the current choices. Call this again whenever type,
  // source or kind changes.
  SEL_set_defaults(s, s->scope, 0, nullptr, feature_pick_cb, d);
  s->mode = d->geometry_type == kFeatureTypeFaces ? kFeatureFaceGestures : kFeatureGestures;
  // Without this, object types enabled for the previous choice could stay selectable next to the
  // new ones.
  SEL_clear_filter(s);
  if (d->boundary_source == kFeatureSourcePermanent) {
    SEL_enable_types(s, 1, &BND_kPermanentBoundaryType);
    s->options = kFeaturePermanentOptions;
    UI_set_prompt("Select permanent boundary");
    return;
  }
  if (d->selection_kind == 2) SEL_enable_all_faces(s);
  else SEL_enable_wires_and_edges(s);
  s->options = kFeatureOptions;
  // The clamp keeps the index inside the three prompts.
  UI_set_prompt(kFeaturePrompts[std::clamp(d->geometry_type, 0, 2)]);
}

// Acts on the picks of the type and source currently stored in the item. Callers must therefore
// run it before they store a new type or source; otherwise the wrong ring is emptied and the old
// picks stay highlighted.
void feature_drop_picks(FeatureItem* d) {
  if (d->boundary_source == kFeatureSourcePermanent) {
    if (d->permanent != NULL_TAG) DISP_unhighlight(d->permanent);
    d->permanent = NULL_TAG;
  } else if (d->geometry_type == kFeatureTypeFaces) {
    FBND_deselect_all_items(d->face_ring);
  } else {
    BND_deselect_all_items(d->curve_ring);
  }
}

// Expects geometry_type to hold the new value already, since the selection kind is derived from
// it: type 2 gives kind 2, types 0 and 1 give kind 1. The picks themselves must have been dropped
// before.
void feature_reset(FeatureItem* d) {
  d->lower = d->upper = nullptr;
  d->boundary_source = 0;
  d->permanent = NULL_TAG;
  d->wire_position = 0;
  d->selection_kind = d->geometry_type == kFeatureTypeFaces ? 2 : 1;
}

int feature_type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  FeatureItem* d = feature_of(client);
  // Without call data the value is read from the menu in the dialog.
  const int value = call ? call->int_value : mtAskItemInt(cb->dialog, d->type_index);
  // The stored type is still the old one here, so an equal value means nothing changed and the
  // picks are kept.
  if (value == d->geometry_type) return 0;
  if (feature_has_picks(d)) {
    const int answer = MT_message_dialog(host::MessageKind::Warning, "Warning",
                                         {"All previous selected geometry will be removed"}, {"OK", "Cancel"});
    if (answer != MT_ANSWER_OK) {
      // The menu already shows the refused choice, so it is set back to the type the item still
      // holds.
      mtSetItemInt(cb->dialog, d->type_index, d->geometry_type);
      return 0;
    }
    feature_drop_picks(d);
  }
  d->geometry_type = value;
  feature_reset(d);
  // feature_reset changed these two fields behind the menus' backs, so the shown values have to
  // follow.
  mtSetItemInt(cb->dialog, d->boundary_index, d->boundary_source);
  mtSetItemInt(cb->dialog, d->wire_index, d->wire_position);
  feature_setup_selection(d);
  feature_sensitivity(cb->dialog, d);
  return 0;
}

int feature_source_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  FeatureItem* d = feature_of(client);
  const int value = call ? call->int_value : mtAskItemInt(cb->dialog, d->boundary_index);
  if (value == d->boundary_source) return 0;
  const bool permanent = d->boundary_source == kFeatureSourcePermanent;
  // The user is asked only if the source being left holds something. The face ring needs no test,
  // because feature_sensitivity disables this menu while faces are the selection kind.
  if (permanent ? d->permanent != NULL_TAG : BND_ask_count_members(d->curve_ring) > 0) {
    const char* line =
        permanent ? "Previous selected permanent boundary will be removed" : "All previous selected members will be removed";
    const int answer = MT_message_dialog(host::MessageKind::Warning, "Warning", {line}, {"OK", "Cancel"});
    if (answer == MT_ANSWER_CANCEL) {
      mtSetItemInt(cb->dialog, d->boundary_index, d->boundary_source);
      return 0;
    }
  }
  // Must come before the new source is stored, because feature_drop_picks chooses what to drop by
  // the old one.
  feature_drop_picks(d);
  d->boundary_source = value;
  feature_setup_selection(d);
  feature_sensitivity(cb->dialog, d);
  return 0;
}

int feature_material_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  feature_material_sensitivity(cb->dialog, feature_of(client));
  return 0;
}

// Runs when the button box is created. Of the entries feature_sensitivity touches, the box has the
// highest index.
int feature_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  feature_sensitivity(cb->dialog, feature_of(client));
  return 0;
}

// Each way the dialog of one pass ends takes the help context its build pushed.
int feature_gone(DLG_cb_data_s*, void*, MT_call_data_s*) {
  // Balances the push at the end of the build function. The two must stay paired, or help contexts
  // pile up with each pass of the dialog.
  HELP_pop_context();
  return 0;
}

int feature_pick_cb(ZQUI_selection_s* selection, void* client) {
  FeatureItem* d = feature_of(client);
  if (selection->state != SEL_STATE_SELECTED) return 0;
  const tag_t object = SEL_find_head_of_list(selection);
  if (object != NULL_TAG) {
    if (d->boundary_source == kFeatureSourcePermanent) {
      // A different boundary replaces the earlier pick, so the old highlight goes. Picking the
      // same one again leaves its highlight alone.
      if (d->permanent != NULL_TAG && d->permanent != object) DISP_unhighlight(d->permanent);
      d->permanent = object;
    } else if (d->geometry_type == kFeatureTypeFaces) {
      // A face already in the ring is ignored, and the cursor is taken from the first face added.
      // Picking A, B and A again gives the ring A, B with the cursor at the first pick on A.
      if (!FBND_has_face(d->face_ring, object) &&
          FBND_append_item(d->face_ring, object, WE_bnd_add_item_app_cb, d->operation) &&
          FBND_ask_count_items(d->face_ring) == 1)
        std::copy_n(selection->pick_position, 3, d->cursor);
    } else {
      double position[3], matrix[9];
      // Curves are added with the pick position converted for the view it was made in, together
      // with that view's matrix.
      UIPOS_in_view(selection->pick_view, selection->pick_position, position);
      DSS_VIEW_ask_3x3(DISPLAY_ask_tag_of_active_vseq(selection->pick_view), matrix);
      BND_add_item(d->curve_ring, object, position, matrix, WE_bnd_add_item_app_cb, d->operation);
    }
  }
  // The list is emptied after each pick because the next call reads its head and must find the new
  // object there.
  SEL_free_list(selection, 0);
  feature_remove_button(feature_live_dialog(d), d);
  return 0;
}

int feature_button_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  FeatureItem* d = feature_of(client);
  d->pressed = call ? call->int_value : 0;
  // Remove is done right here and the dialog stays up. The other two buttons need a selection of
  // their own, so they end the event loop with the index of the box, and the activate function
  // then reads pressed.
  if (d->pressed != kFeatureRemoveButton) {
    mtEndEventLoop(cb->dialog, d->buttons_index);
    return 0;
  }
  if (d->boundary_source == kFeatureSourcePermanent) {
    if (d->permanent != NULL_TAG) DISP_unhighlight(d->permanent);
    d->permanent = NULL_TAG;
  } else if (d->geometry_type == kFeatureTypeFaces) {
    FBND_deselect_last_item(d->face_ring);
  } else {
    BND_deselect_last_item(d->curve_ring);
  }
  MT_set_option_sensitivity(cb->dialog, d->buttons_index, kFeatureRemoveButton, feature_can_remove(d));
  return 0;
}

// "Chaining": the chained objects after the ring's last member join the ring.
void feature_chaining(FeatureItem* d) {
  ZQUI_selection_s* s = &d->selection;
  const int mode = s->mode;
  const unsigned options = s->options;
  s->mode = kFeatureChainGestures;
  s->options = kFeaturePermanentOptions;
  // With the callback off, the chained objects do not also pass through feature_pick_cb; they are
  // added by the loop below. Mode, options and callback are put back at the end whether or not
  // anything was chained.
  s->callback = nullptr;
  if (SEL_select_chaining(s, "Chaining", kFeatureChainTolerance) > 0) {
    std::vector<tag_t> chained;
    for (const SEL_selected_object_s& o : s->objects) chained.push_back(o.tag);
    auto from = chained.begin();
    if (BND_ask_count_members(d->curve_ring) > 0) {
      // Skips the part of the chain up to and including the ring's last member. If the ring ends
      // in C and the chain is A, B, C, D, E, then D and E are added. If the last member is not in
      // the chain, the whole chain is tried.
      const auto last = std::find(chained.begin(), chained.end(), BND_ITEM_ask_entity(d->curve_ring->members->last));
      if (last != chained.end()) from = last + 1;
    }
    for (auto it = from; it != chained.end(); ++it) {
      // No pick position or view exists for a chained object, hence the nulls. An object the ring
      // refuses loses its highlight, so the display shows what was really added.
      if (BND_add_item(d->curve_ring, *it, nullptr, nullptr, WE_bnd_add_item_app_cb, d->operation))
        DISP_highlight(*it);
      else
        DISP_unhighlight(*it);
    }
    SEL_free_list(s, 0);
  }
  s->mode = mode;
  s->options = options;
  s->callback = feature_pick_cb;
}

// "Select Adjacent Faces": the side faces round the loop of a top or bottom
// face nearest the pick join the face ring. Failures only set the platform
// error code, which a later failed build shows.
void feature_adjacent_faces(FeatureItem* d) {
  platform::SelectionMaskGuard solids(SEL_mask_s{{ENTITY_SOLID}});
  tag_t face = NULL_TAG;
  double pick[3] = {0, 0, 0};
  if (host::pick_object("Select top or bottom face near a side face", &face, pick) != host::UI_RESP_OBJECT) return;
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(face, &type, &subtype);
  // The mask admits solid entities in general, so the subtype still has to be checked for a face.
  if (type != ENTITY_SOLID || subtype != SOLID_FACE) return;
  // The picked face merely guides the walk and does not become a member, so it must not stay
  // highlighted.
  DISP_unhighlight(face);
  // A face can have several loops, such as an outer rim and holes. The edge nearest the pick
  // decides which loop is walked.
  const tag_t edge = PX_get_close_edge_of_face(face, pick);
  if (edge == NULL_TAG) {
    CERR__set_error_code(FBND_ERR_CREATION, __FILE__, __LINE__, "cannot find the closest edge");
    return;
  }
  const std::vector<tag_t> adjacent = PX_face_ask_vert_adjacent_faces(face, PX_face_ask_loop_edges(face, edge));
  if (adjacent.empty()) {
    CERR__set_error_code(FBND_ERR_CREATION, __FILE__, __LINE__, "there are no adjacent faces");
    return;
  }
  const UI_GM_adjacent_walk_s walk = UI_GM_adjacent_face_walk(face, adjacent, pick);
  const std::size_t n = walk.faces.size();
  for (std::size_t step = 0; step < n; ++step) {
    // Visits the faces cyclically from the start, in either direction. With n = 5 and start = 2,
    // forward gives 2, 3, 4, 0, 1 and backward gives 2, 1, 0, 4, 3. Adding n before subtracting
    // keeps the unsigned value from wrapping below zero.
    const std::size_t i = walk.backward ? (walk.start + n - step) % n : (walk.start + step) % n;
    const tag_t side = walk.faces[i];
    // Stops at the first face already in the ring instead of skipping it, so a walk that runs into
    // earlier picks ends there.
    if (FBND_has_face(d->face_ring, side)) break;
    if (FBND_append_item(d->face_ring, side, WE_bnd_add_item_app_cb, d->operation)) {
      if (FBND_ask_count_items(d->face_ring) == 1) std::copy_n(pick, 3, d->cursor);
      DISP_highlight(side);
    }
  }
  // Reached once the walk was made; it clears any code left on the way so that a later failed
  // build does not report it. The early returns above keep their codes.
  CERR__set_error_code(0, __FILE__, __LINE__, nullptr);
}

// Builds the boundaries from the picks; true when built. A permanent
// boundary's members replace what the curve ring held.
bool feature_build(FeatureItem* d) {
  PARAM* op = d->operation;
  BND_boundary_s* curve = d->curve_ring;
  if (d->permanent != NULL_TAG) {
    // The ring is emptied first so that earlier curve picks do not mix with the members of the
    // permanent boundary.
    BND_deselect_all_items(curve);
    BND_construct_from_permanent(curve, d->permanent);
    // These members did not come through BND_add_item with its application callback, so their
    // application data are set up here, with the axis type the operation will get.
    for (RING_node_s* m = curve->members->first; m; m = m->next)
      WE_init_member_app_data(d->pool, m, op, d->geometry_type + 2);
  }
  if (d->geometry_type == 0 || d->geometry_type == 1) {
    if (BND_ask_count_members(curve) == 0) {
      CERR__set_error_code(FBND_ERR_CREATION, __FILE__, __LINE__, "no members to construct the boundary");
      return false;
    }
    WE_BND_init_app_data(op, curve);
    const BND_plane_s plane = UI_GM_wire_frame_plane(op, curve);
    BND_complete_adding_items(curve, -1, 0, &plane);
    // Type 0 marks a closed boundary and 1 an open one. This is decided after the members are
    // complete.
    BND_update_type(curve, WE_BND_is_closed(curve) ? 0 : 1);
    // In 2 Axis the finished curve ring serves directly as the lower boundary; no copy is made,
    // which the keeper has to allow for.
    if (d->geometry_type == 0) {
      d->lower = curve;
      return true;
    }
    mtStatusAreaImmediate("Creating upper boundary!");
    BND_boundary_s* upper = nullptr;
    // lower and upper are assigned after this succeeds, so a failure leaves both fields as they
    // were.
    if (!WE_process_wire_frame(op, curve, &upper)) return false;
    d->lower = curve;
    d->upper = upper;
    return true;
  }
  mtStatusAreaImmediate("Creating upper and lower boundaries!");
  FBND_face_bnd_s* f = d->face_ring;
  // The faces are sorted before the boundaries are created from them; if that fails, nothing has
  // been taken from the face ring yet.
  if (!FBND_sort_faces(f, op)) return false;
  FBND_set_cursor_position(f, d->cursor);
  if (!FBND_create_upper_lower_bnds(f, WE_FBND_creation_head_app_cb, WE_FBND_creation_item_app_cb, op)) return false;
  // The boundaries are the operation's from now on, not the face ring's.
  d->lower = std::exchange(f->lower, nullptr);
  d->upper = std::exchange(f->upper, nullptr);
  return true;
}

// The item data into the operation: only what differs from what the
// operation holds is written, so that values as they were write nothing.
void feature_apply(FeatureItem* d, bool built) {
  PARAM* op = d->operation;
  // Menu index to axis type: 0 becomes 2, 1 becomes 3, 2 becomes 4. Below, 4 therefore means side
  // faces and 2 means no upper boundary.
  const int axis_type = d->geometry_type + 2;
  if (WEOP__ask_material_side(op) != d->material_side) WEOP__set_material_side(op, d->material_side);
  if (WEOP__ask_axis_type(op) != axis_type) WEOP__set_axis_type(op, axis_type);
  if (WEOP__ask_wire_pos(op) != d->wire_position) WEOP__set_wire_pos(op, d->wire_position);
  // An empty ring is no boundary.
  const FBND_face_bnd_s* faces = axis_type == 4 && FBND_ask_count_items(d->face_ring) > 0 ? d->face_ring : nullptr;
  BND_boundary_s* curve = axis_type != 4 && BND_ask_count_members(d->curve_ring) > 0 ? d->curve_ring : nullptr;
  // For 2 Axis an upper boundary still held by the item is not passed on, and one the operation
  // holds is replaced by null.
  BND_boundary_s* upper = axis_type == 2 ? nullptr : d->upper;
  // Face boundaries are compared by their face tags, in order, not by pointer. No faces on either
  // side compares equal and writes nothing.
  const std::vector<tag_t> face_tags = faces ? faces->faces : std::vector<tag_t>{};
  if (WEOP__ask_face_bnd(op) != face_tags) WEOP__set_face_bnd(op, faces);
  if (WEOP__ask_curve_bnd(op) != curve) WEOP__set_curve_bnd(op, curve);
  if (WEOP__ask_lower_bnd(op) != d->lower) WEOP__set_lower_bnd(op, d->lower);
  if (WEOP__ask_upper_bnd(op) != upper) WEOP__set_upper_bnd(op, upper);
  // The wire position goes onto the boundaries just built; after a failed build the boundaries are
  // left untouched.
  if (built) {
    if (d->lower) WE_BND_set_tool_position(d->lower, d->wire_position);
    if (upper) WE_BND_set_tool_position(upper, d->wire_position);
  }
  // The two rings serve the display call alone and go with this pool when the function returns.
  platform::PoolGuard shown("wedm feature display");
  RING_header_s* lower_ring = RING_create_in_pool_private(shown.get(), __FILE__, __LINE__);
  RING_header_s* upper_ring = RING_create_in_pool_private(shown.get(), __FILE__, __LINE__);
  BND_add_to_list(lower_ring, d->lower);
  BND_add_to_list(upper_ring, upper);
  WE_BND_display(lower_ring, upper_ring);
}

// The accept callback: builds the boundaries; the dialog closes only when they were built.
int feature_accept(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  FeatureItem* d = feature_of(client);
  // An abort left over from earlier must not stop this build, and one raised during it must not
  // leak into later work, so the flag is cleared again afterwards.
  ABORT_clear_abort();
  UI_clear_status();
  bool built = false;
  if (!feature_has_picks(d)) {
    mtErrorDialog("Error", {"No Geometry Selected"});
  } else {
    mtStatusAreaImmediate("Creating lower boundary!");
    bool raised = false;
    // An error thrown by the build is turned into a message here and does not leave the callback.
    // The raised flag keeps the check below from showing a second message for the same failure.
    platform::callback_boundary(__FILE__, __LINE__, [&] {
      built = feature_build(d);
    }, [&](const host::Error& error) {
      raised = true;
      if (error.code() == UI_kUserAbort) mtErrorDialog("Abort", {"Abort boundary creation!"});
      else mtErrorDialog("Error", {"Failed to create boundary"});
      ERROR_report(error);
      built = false;
    });
    if (!built && !raised)
      if (const int code = CERR_ask_error(); code != 0) mtErrorDialog("Error", {UI_WEDM_feature_error_text(code)});
  }
  ABORT_clear_abort();
  UI_clear_status();
  // The keeper reads this when the dialog goes: after a success the picks keep their display,
  // otherwise they are deselected. It is rewritten at each accept, so the last one counts.
  d->built = built;
  if (built) {
    // Neither menu's callback stores its choice in the item, so both are read from the dialog
    // before feature_apply compares them with the operation.
    d->material_side = mtAskItemInt(cb->dialog, d->material_index);
    d->wire_position = mtAskItemInt(cb->dialog, d->wire_index);
  } else {
    // After a failure the user starts from an empty selection, so there is nothing left for the
    // Remove button either.
    feature_drop_picks(d);
    DSS_ATTN_clear_all();
    MT_set_option_sensitivity(cb->dialog, d->buttons_index, kFeatureRemoveButton, false);
  }
  feature_apply(d, built);
  return built ? 1 : 0;
}

// The value is passed as a pointer into the item data, not as a number, so it has to outlive the
// entry.
void feature_option_menu(MT_item_s* entry, const char* label, std::vector<std::string> options, int* value) {
  MT_initialize_item(entry, MT_KIND_OPTION_MENU, label);
  entry->options = std::move(options);
  entry->int_value = value;
}

}  // namespace

const char* UI_WEDM_feature_error_text(int code) {
  if (code == FBND_kErrorBase) return "";
  return UI_GM_4axis_error_text(code);
}

void* UI_PARAM__cre_wedm_select_feature(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  PARAM* op = UI_PARAM_item_object(dialog);
  ZQS::Cam::IWedmFeatureGeom* geom = ZQS::Cam::AskWedmFeatureGeom(op);
  // With no item data the build function adds no entries and the activate function does nothing,
  // so the item is simply absent from such a dialog.
  if (!geom) return nullptr;
  bool attached = false;
  // No pool means no feature is attached yet. Attaching one provides the pool that is asked for
  // again below, and the flag records that this item has to release it.
  if (!WEOP__ask_geometry_memory_pool(op)) {
    geom->SetFeature(WEOP_create_feature());
    attached = true;
  }
  CMEM_pool_s* pool = WEOP__ask_geometry_memory_pool(op);
  FeatureItem* d = HOST_POOL_NEW(FeatureItem, pool);
  if (!d) {
    // The keeper does not exist yet at this point, so the feature attached above must be released
    // by hand.
    if (attached) WEOP_release_feature(op);
    return nullptr;
  }
  d->pool = pool;
  d->operation = op;
  d->dialog = dialog;
  d->owns_feature = attached;
  HOST_POOL_NEW(FeatureKeeper, dialog->pool, d);
  if (item) item->created = 11;
  // Both rings in the plane of the operation's tool axis.
  const double z[3] = {0, 0, 1};
  double axis[3] = {0, 0, 1}, matrix[9];
  WEOP__map_tool_axis(op, z, axis);
  // The first three numbers of the matrix become the plane's u axis and the next three its v axis;
  // the same matrix orients the face ring.
  h099(axis, matrix);
  const double origin[3] = {0, 0, 0};
  BND_plane_s plane;
  std::copy_n(matrix, 3, plane.axis_u);
  std::copy_n(matrix + 3, 3, plane.axis_v);
  // Both rings start empty even if the operation has geometry already; its existing boundaries go
  // into lower and upper below.
  d->curve_ring = BND_create(plane);
  BND_set_item_display_cb(d->curve_ring, WE_BND_display_cb);
  d->face_ring = FBND_create(origin, matrix);
  FBND_set_item_display_cb(d->face_ring, WE_BND_display_cb);
  // The operation's values.
  d->lower = WEOP__ask_lower_bnd(op);
  d->upper = WEOP__ask_upper_bnd(op);
  d->boundary_source = 0;
  d->permanent = NULL_TAG;
  d->material_side = WEOP__ask_material_side(op);
  // Reverses the plus 2 used when writing: axis type 4 gives 2. The clamp maps values outside 2 to
  // 4 onto the nearest menu entry, so 0 gives 0.
  d->geometry_type = std::clamp(WEOP__ask_axis_type(op) - 2, 0, 2);
  d->selection_kind = d->geometry_type == kFeatureTypeFaces ? 2 : 1;
  d->wire_position = WEOP__ask_wire_pos(op);
  // Automatic is not offered for cut type 3, so a stored 0 is moved to the first side the menu
  // does allow.
  if (WEOP__ask_cut_type(op) == 3 && d->material_side == 0) d->material_side = 1;
  return d;
}

// Fills nine consecutive entries, so the array needs room up to index + 8. Starting at 10, the
// type menu is 10, Boundary 12, Material Retained 13, Wire Position 14, the buttons 16, the
// selection 17 and the accept hook 18, and the answer is 19.
int UI_PARAM__bld_wedm_select_feature(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  FeatureItem* d = feature_of(item);
  if (!d) return index;
  d->type_index = index;
  feature_option_menu(&entries[index], "", {"2 Axis", "4 Axis Wireframe", "4 Axis Solid"}, &d->geometry_type);
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, feature_type_changed, d);
  MT_add_callback(&entries[index], MT_REASON_DESTROYED, feature_gone, d);
  d->separator_index = index + 1;
  MT_initialize_item(&entries[index + 1], MT_KIND_SEPARATOR, "");
  d->boundary_index = index + 2;
  feature_option_menu(&entries[index + 2], "Boundary", {"Temporary", "Permanent"}, &d->boundary_source);
  // Same rule as in feature_sensitivity: a permanent boundary can stand in for curves but not for
  // side faces.
  entries[index + 2].sensitive = d->geometry_type != kFeatureTypeFaces;
  MT_add_callback(&entries[index + 2], MT_REASON_VALUE_CHANGED, feature_source_changed, d);
  d->material_index = index + 3;
  feature_option_menu(&entries[index + 3], "Material Retained", {"Automatic", "##54Left", "##52Right"},
                      &d->material_side);
  MT_add_callback(&entries[index + 3], MT_REASON_CREATED, feature_material_cb, d);
  MT_add_callback(&entries[index + 3], MT_REASON_VALUE_CHANGED, feature_material_cb, d);
  d->wire_index = index + 4;
  feature_option_menu(&entries[index + 4], "Wire Position", {"##145On", "Tanto"}, &d->wire_position);
  d->separator2_index = index + 5;
  MT_initialize_item(&entries[index + 5], MT_KIND_SEPARATOR, "");
  d->buttons_index = index + 6;
  MT_initialize_item(&entries[index + 6], MT_KIND_BUTTON_BOX, "");
  entries[index + 6].options = {"Chaining", "Select Adjacent Faces", "Remove Last Member"};
  entries[index + 6].int_value = &d->pressed;
  MT_add_callback(&entries[index + 6], MT_REASON_ACTIVATED, feature_button_pressed, d);
  MT_add_callback(&entries[index + 6], MT_REASON_CREATED, feature_shown, d);
  d->selection_index = index + 7;
  SEL_bind_selection_item(&entries[index + 7], &d->selection);
  MT_initialize_item(&entries[index + 8], MT_KIND_OK_HOOK, "");
  entries[index + 8].dialog_fn = feature_accept;
  entries[index + 8].dialog_client = d;
  // The record was bound to its entry above by address; this fills it for the choices the item
  // holds now.
  feature_setup_selection(d);
  HELP_push_context(kFeatureHelp);
  return index + 9;
}

int UI_PARAM__act_wedm_select_feature(UI_CSTD_s*, UI_CSTD_custom_item_s* item, int index) {
  FeatureItem* d = feature_of(item);
  if (!d) return 1;
  // The context pushed by the build function is popped when that pass's dialog is destroyed, so
  // the picking done here holds one of its own.
  platform::HelpContextGuard help(kFeatureHelp);
  // Brings the record up to date first, because feature_chaining saves its mode and options and
  // restores them afterwards.
  feature_setup_selection(d);
  // The button callback ended the event loop with this index. Remove never ends the loop, so 0 and
  // 1 are the values to handle.
  if (index == d->buttons_index) {
    if (d->pressed == 0) feature_chaining(d);
    else if (d->pressed == 1) feature_adjacent_faces(d);
  }
  return 1;
}
