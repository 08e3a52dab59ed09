// "Preview" (kinds 57, 58) of the boundary-list dialog: the current boundary
// copied, the dialog's values put on the copy, the copy sampled and offset
// by the CAM core and drawn, the members that carry custom data marked.
// "Ignore Members" (kind 59): a run of members picked in a chaining dialog.
#include "geometry/ui_gm_preview_items.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_cycle.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/chain_offset.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/custdef.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/cam/turn_bnd.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/step_selection.hpp"
#include "platform/guards.hpp"
#include "platform/vector.hpp"

namespace {

using host::geom::Vec3;

// The label the last preview was drawn under: a new preview takes the old one away.
int g_preview_label = 0;

// A dialog without a turning mode answers false, and the callers here take false as the stock
// side.
bool pv_offset_side(const UI_GM_s* gm) { return gm->turning && gm->turning->offset_side; }

// One member's custom data of the dialog's side, from the source to the copy.
void pv_copy_member(bool stock_side, RING_header_s* from_ring, const RING_node_s* from, RING_header_s* to_ring,
                    RING_node_s* to) {
  // The stock and offset records (3 KB each) go from the source's record to
  // the copy's in one copy, not through one of their own.
  double value = 0.0;
  // These buffers serve both the offset and the stock questions below. A setter runs only after
  // its own question has answered true, so a refused question writes nothing to the copy, whatever
  // an earlier one left in the buffer.
  GM_APP_main_corner_data_s corner{};
  GM_APP_ffnsh_ofs_s ff{};
  GM_APP_fine_finish_corner_data_s ff_corner{};
  int ignore = 0;
  if (GM_APP_ask_offset_on_item(from_ring, from, &value)) GM_APP_set_offset_to_item(to_ring, to, value);
  if (const GM_APP_ofs_s* record = GM_APP_offset_data_of_item(from)) GM_APP_set_offset_data_to_item(to_ring, to, record);
  if (GM_APP_ask_offset_corner_data_on_item(from, &corner)) GM_APP_set_offset_corner_data_to_item(to_ring, to, &corner);
  if (GM_APP_ask_fine_finish_offset_data_on_item(from, &ff)) GM_APP_set_fine_finish_offset_data_to_item(to_ring, to, &ff);
  if (GM_APP_ask_fine_finish_offset_corner_data_on_item(from, &ff_corner))
    GM_APP_set_fine_finish_offset_corner_data_to_item(to_ring, to, &ff_corner);
  // The per-group ignore flag is copied for both sides, because pv_member_ignore falls back to it
  // when the per-operation flag is 0.
  if (GM_APP_ask_ignore_member_per_geom_group_on_item(from, &ignore))
    GM_APP_set_ignore_member_per_geom_group_to_item(to_ring, to, &ignore);
  // The offset side ends here: the offset data above belongs to both sides, while stock, feed
  // rate, posts and the per-operation flag go over only for the stock side.
  if (!stock_side) return;
  if (GM_APP_ask_stock_on_item(from_ring, from, &value)) GM_APP_set_stock_to_item(to_ring, to, value);
  if (const GM_APP_ofs_s* record = GM_APP_stock_data_of_item(from)) GM_APP_set_stock_data_to_item(to_ring, to, record);
  if (GM_APP_ask_stock_corner_data_on_item(from, &corner)) GM_APP_set_stock_corner_data_to_item(to_ring, to, &corner);
  int unit = 0, on = 0;
  std::uint32_t set = 0;
  if (GM_APP_ask_cut_feedrate_on_item(from_ring, from, &value, &unit)) GM_APP_set_cut_feedrate_to_item(to_ring, to, value, unit);
  // The answer of the question decides, not the value of on, so a post record that is switched off
  // is copied as well and stays off in the copy.
  if (GM_APP_ask_start_post_on_item(from_ring, from, &on, &set)) GM_APP_set_start_post_to_item(to_ring, to, on, set);
  if (GM_APP_ask_end_post_on_item(from_ring, from, &on, &set)) GM_APP_set_end_post_to_item(to_ring, to, on, set);
  if (GM_APP_ask_fine_finish_stock_data_on_item(from, &ff)) GM_APP_set_fine_finish_stock_data_to_item(to_ring, to, &ff);
  if (GM_APP_ask_fine_finish_stock_corner_data_on_item(from, &ff_corner))
    GM_APP_set_fine_finish_stock_corner_data_to_item(to_ring, to, &ff_corner);
  unsigned char flag = 0;
  if (GM_APP_ask_ignore_fine_finish_offset_on_item(from, &flag)) GM_APP_set_ignore_fine_finish_offset_to_item(to_ring, to, &flag);
  if (GM_APP_ask_ignore_member_per_oper_on_item(from, &ignore)) GM_APP_set_ignore_member_per_oper_to_item(to_ring, to, &ignore);
}

// Joins the two ignore flags into one value, the per-operation flag winning when it is not 0. With
// oper 0 and group 2 the result is 2, with oper 1 and group 2 it is 1. Both start at 0 because the
// answers of the two questions are not looked at.
int pv_member_ignore(const RING_node_s* member) {
  int oper = 0, group = 0;
  GM_APP_ask_ignore_member_per_oper_on_item(member, &oper);
  GM_APP_ask_ignore_member_per_geom_group_on_item(member, &group);
  return oper != 0 ? oper : group;
}

// Takes the question as a parameter so that one test serves the offset and the stock corner
// records. A null member answers false, which UI_GM_preview_mark relies on when a member has no
// predecessor.
bool pv_corner_on(bool (*ask)(const RING_node_s*, GM_APP_main_corner_data_s*), const RING_node_s* member) {
  GM_APP_main_corner_data_s corner{};
  return member && ask(member, &corner) && corner.control_on;
}

// Draws the marks of the copy's members.
void pv_mark_members(UI_GM_s* gm, BND_boundary_s* copy) {
  // Asked once for the whole copy: it decides on which side of each member the mark is placed.
  const bool left = UI_GM_material_on_left(gm, copy);
  const int hidden = DISPLAY_ask_hidden_color();
  const int part = CP_ask_part_geom_color();
  const double length = ds3052(0.125);
  for (RING_node_s* m = copy->members->first; m; m = m->next) {
    const bool ignored = pv_member_ignore(m) != 0;
    // Comes before the test for an empty mark, so that an ignored member is shown in the hidden
    // colour even when it carries no mark.
    if (ignored) BND_ITEM_display(copy, m, hidden);
    const char* text = UI_GM_preview_mark(gm, copy, m);
    if (!*text) continue;
    double uv[2], dir[3];
    BND_ITEM_ask_mid_point(copy, m, uv);
    BND_ITEM__ask_dir_vector(copy, m, dir);
    // The direction is in the plane's own coordinates, hence the zero third component. With length
    // 2 and direction (1, 0), d is (2, 0) and the text moves by (-1, +1) from the mid point; with
    // the sign turned below it moves by (-1, -3), to the other side of the member.
    Vec3 d = platform::unitise(Vec3{dir[0], dir[1], 0.0}, host::geom::kDefaultLengthTolerance) * length;
    if (left) d = -d;
    // A quarter turn in the plane, then back by half the length along both axes.
    const double u = uv[0] - d.y - 0.5 * length, v = uv[1] + d.x - 0.5 * length;
    const BND_plane_s& plane = copy->plane;
    // Carries the plane coordinates to space, since the text is drawn at a space point.
    const Vec3 at = Vec3::from(plane.origin) + Vec3::from(plane.axis_u) * u + Vec3::from(plane.axis_v) * v;
    double point[3];
    at.to(point);
    ZQS::Display::Temp::DisplayTemporaryStandardText(point, text, ignored ? hidden : part);
  }
}

// The client is the item data handed over in UI_GM__bld_custom_preview. The preview's result is
// dropped, so a preview that could not be drawn does not close the dialog either.
int pv_button_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_preview_item_s*>(client);
  UI_GM_preview_current(cb->dialog, d->gm);
  return 1;  // the dialog stays up
}

}  // namespace

// The item data comes from the dialog's pool and is not freed here. If the pool gives nothing the
// answer is null, and the build step then adds no button.
void* UI_GM__cre_custom_preview(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* d = HOST_POOL_NEW(UI_GM_preview_item_s, dialog->pool);
  if (!d) return nullptr;
  d->gm = UI_GM_of(dialog);
  d->index = -1;
  return d;
}

int UI_GM__bld_custom_preview(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = static_cast<UI_GM_preview_item_s*>(item->data);
  // Handing back the same index tells the caller that no entry was used; otherwise the answer is
  // the next free index.
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Preview");
  MT_add_callback(&entries[index], MT_REASON_ACTIVATED, pv_button_pressed, d);
  d->index = index;
  return index + 1;
}

namespace {

// Drops a preview's copy of a boundary; its members' custom data (their
// stock and offset records among it) goes back with the members.
void pv_delete_copy(UI_GM_s* gm, BND_boundary_s* copy) {
  // The preview pointer refers to a member of the copy, so it is cleared before the copy is
  // deleted; later code would otherwise find a pointer to a member that is gone.
  if (gm && gm->member_bnd_data) gm->member_bnd_data->preview = nullptr;
  BND_delete(copy);
}

}  // namespace

int UI_GM_preview_current(MT_dialog_s* dialog, UI_GM_s* gm) {
  BND_boundary_s* source = gm && gm->current ? GM_ask_item_boundary(gm->current) : nullptr;
  if (!source) return 0;
  BND_boundary_s* copy = BND_create(source->plane);
  copy->type = source->type;
  UI_GM_preview_copy_bnd(gm, source, copy);
  const int drawn = UI_GM_preview_bnd(dialog, gm, copy);
  // The copy goes whatever the drawing answered. The chain and marks were drawn under
  // g_preview_label, which is left in place until a later preview replaces it.
  pv_delete_copy(gm, copy);
  return drawn;
}

void UI_GM_preview_copy_bnd(UI_GM_s* gm, BND_boundary_s* source, BND_boundary_s* copy) {
  if (!gm || !source || !copy) return;
  const bool stock_side = !pv_offset_side(gm);
  // Cleared first because the loop below sets it only when it meets the current member and copies
  // it. Without this the pointer of an earlier copy could remain.
  if (gm->member_bnd_data) gm->member_bnd_data->preview = nullptr;
  double csys[12];
  BND__ask_plane_csys(source, csys);
  BND__set_plane_csys(copy, csys);
  copy->type = source->type;
  BND__set_plane_type(copy, source->plane_type);
  copy->face_loop_type = source->face_loop_type;
  copy->material_side = source->material_side;
  copy->face = source->face;
  copy->from_face = source->from_face;
  RING_header_s* from = source->members;
  RING_header_s* to = copy->members;
  double value = 0.0;
  // The list-level values follow the same split as the members' values: the offset for both sides,
  // the rest for the stock side only.
  if (GM_APP_ask_offset_on_list(from, &value)) GM_APP_set_offset_to_list(to, value);
  if (stock_side) {
    if (GM_APP_ask_stock_on_list(from, &value)) GM_APP_set_stock_to_list(to, value);
    int unit = 0;
    if (GM_APP_ask_cut_feedrate_on_list(from, &value, &unit)) GM_APP_set_cut_feedrate_to_list(to, value, unit);
    unsigned char flag = 0;
    if (GM_APP_ask_ignore_fine_finish_offset_on_list(from, &flag)) GM_APP_set_ignore_fine_finish_offset_to_list(to, flag);
  }
  for (RING_node_s* m = from->first; m; m = m->next) {
    BND_ITEM_geometry_s g;
    // A member that yields no geometry is left out, so the copy can hold fewer members than the
    // source.
    if (!BND_ITEM__ask_geometry_data(m, &g)) continue;
    RING_node_s* made = BND_ITEM__append_to_end(copy);
    // The new member has to be appended before its geometry can be set. When that fails it is
    // removed again, so that no member without geometry reaches the sampling.
    if (!BND_ITEM__set_geometry_data(copy, made, g.entity, g.type, g.start, g.through, g.end)) {
      BND_remove_member(copy, made);
      continue;
    }
    pv_copy_member(stock_side, from, m, to, made);
    // The current member is recognised by its pointer in the source, and its counterpart in the
    // copy is remembered. UI_GM_preview_bnd writes the dialog's member values to that one and
    // highlights it.
    if (m == gm->current_member && gm->member_bnd_data) gm->member_bnd_data->preview = made;
  }
}

int UI_GM_preview_bnd(MT_dialog_s* dialog, UI_GM_s* gm, BND_boundary_s* copy) {
  if (!gm || !copy) return 0;
  // The check comes before the copy is touched; when it refuses, neither the dialog's values nor
  // any drawing follow.
  if (!UI_GM_check_member_data(dialog, gm)) return 0;
  // Without a parameter object there is no spindle to offset about.
  if (!gm->owner) return 0;
  double spindle[9];
  TURN_ask_spindleCS_matrix(gm->owner, spindle);
  // The copy already carries the source's data at this point. The dialog's values are put over it,
  // so the preview shows what is being edited and not only what was stored.
  UI_GM_put_bnd_data(dialog, gm, copy);
  const bool offset_side = pv_offset_side(gm);
  // Stays null when the dialog holds no member data or the current member was not copied. The
  // member values are then not committed, and at the end the list is highlighted instead of one
  // member.
  RING_node_s* preview = gm->member_bnd_data ? gm->member_bnd_data->preview : nullptr;
  if (preview) {
    UI_GM_commit_member_data(dialog, gm, copy, preview);
    const GM_APP_ofs_s* given = gm->member_bnd_data->offset;
    // A record that is switched off counts as 0 whatever value it holds: 0.5 with on set gives
    // 0.5, 0.5 with on clear gives 0. The same record supplies the offset on one side and the
    // stock on the other.
    const double value = given && given->on ? given->value : 0.0;
    if (offset_side) {
      GM_APP_set_offset_to_list(copy->members, value);
    } else {
      GM_APP_set_stock_to_list(copy->members, value);
      GM_APP_set_ignore_fine_finish_offset_to_list(copy->members, gm->member_bnd_data->ignore_fine_finish);
    }
  }
  const int turning_list = gm->turning ? gm->turning->turning_list : 0;
  // spindle + 6 passes the last three of the nine matrix values as a vector. Type 0 is the closed
  // boundary, whose first member follows its last, and it is passed on as 1, any other type as 0.
  // From here on the chain belongs to this function, which deletes it on each way out.
  RING_header_s* chain = MCHN_sample_one_bnd(copy, spindle + 6, 0.0001, 0.0001, turning_list, copy->type == 0 ? 1 : 0, 1);
  if (!chain) return 0;
  // The ignored members leave the chain before the offset, so that corners are worked out between
  // the members that remain. If the removal does not answer 1, the offset is not tried.
  if (CHAINN_remove_ignored_members(chain) != 1 ||
      CHAINN__offset_segments_and_process_corners(chain, 0, 0, CHAINN_offset_flags_s{}, TURN_assign_seg_to_stocked_seg,
                                                  TURN_merge_segment_app_data) != 1) {
    CHAIN_delete(chain);
    return 0;
  }
  DSS_REFRSH_refresh_display();
  // The previous label is removed only now that sampling and offsetting have succeeded; the
  // earlier returns leave it untouched. 0 means that nothing has been drawn yet.
  if (g_preview_label != 0)
    DSS_TEMP_delete_by_label(DSS_TEMP_get_view_spec_from_opt(DSS_TEMP_VIEW_ALL), g_preview_label, false);
  g_preview_label = DSS_TEMP_new_label();
  // Counted before the chain is deleted below. A chain of one element is still displayed but
  // answers 0; two elements answer 1.
  const bool drawn = RING_count(chain) > 1;
  CHAIN_display_chain(chain, -3, CP_ask_part_geom_color(), 5);
  CHAIN_delete(chain);
  // Drawn while the label is open, so that the marks are removed together with the chain by the
  // next preview. The highlighting comes after the label is closed and is not part of it.
  pv_mark_members(gm, copy);
  DSS_TEMP_end_label();
  if (preview) UI_GM_highlight_member(gm, copy, preview, BND_ask_system_color(), 2);
  else if (gm->list) GM_display_list(gm->list, BND_ask_system_color(), 2);
  return drawn ? 1 : 0;
}

const char* UI_GM_preview_mark(UI_GM_s* gm, BND_boundary_s* copy, RING_node_s* m) {
  if (!gm || !copy || !m) return "";
  RING_header_s* ring = copy->members;
  // The first member of a closed boundary (type 0) follows the last one; in an open boundary it
  // has no predecessor. The predecessor matters because a corner record that is on there also
  // marks this member.
  RING_node_s* previous = m->previous ? m->previous : (copy->type == 0 ? copy->members->last : nullptr);
  // In a closed boundary of one member the member is its own predecessor, and asking its corner
  // record a second time would add nothing.
  if (previous == m) previous = nullptr;
  GM_APP_ffnsh_ofs_s ff{};
  double rate = 0.0;
  int unit = 0, on = 0;
  std::uint32_t set = 0;
  unsigned char flag = 0;
  // Whether the stock and offset records are on is asked of the member, not
  // read from the records (3 KB each, a page apart).
  const bool offset_data = GM_APP_offset_data_is_on(m) ||
                           pv_corner_on(GM_APP_ask_offset_corner_data_on_item, m) ||
                           (GM_APP_ask_fine_finish_offset_data_on_item(m, &ff) && ff.on) ||
                           pv_corner_on(GM_APP_ask_offset_corner_data_on_item, previous);
  // A feed rate counts as soon as the member has one, while the posts and the fine finish data
  // must also be switched on to count.
  const bool stock_data = GM_APP_ask_cut_feedrate_on_item(ring, m, &rate, &unit) ||
                          (GM_APP_ask_start_post_on_item(ring, m, &on, &set) && on) ||
                          (GM_APP_ask_end_post_on_item(ring, m, &on, &set) && on) ||
                          GM_APP_stock_data_is_on(m) ||
                          pv_corner_on(GM_APP_ask_stock_corner_data_on_item, m) ||
                          (GM_APP_ask_fine_finish_stock_data_on_item(m, &ff) && ff.on) ||
                          (GM_APP_ask_ignore_fine_finish_offset_on_item(m, &flag) && flag) ||
                          pv_corner_on(GM_APP_ask_stock_corner_data_on_item, previous);
  if (offset_data && stock_data) return "&*";
  if (stock_data) return "*";
  // Offset data alone is the dialog's own data on the offset side and gets the star; on the stock
  // side the same data gets the ampersand. Stock data gets the star on either side.
  if (offset_data) return pv_offset_side(gm) ? "*" : "&";
  return "";
}

// ---- ignore members (kind 59) --------------------------------------------------------------------

namespace {

// The position in this table is the value stored in mode, so the order must agree with the tests
// for 0 and 1 in the code below.
const char* const kIgMembersModes[] = {"Ignore", "Reinstate"};
// The position here is the value stored in corners; UI_GM_apply_ignore_run turns 0 into the ignore
// value 1 and 1 into 2.
const char* const kIgMembersCorners[] = {"Extend", "Connect linearly"};

// The member whose mid point lies nearest the point; the first of equally near ones.
int ig_nearest_member(BND_boundary_s* boundary, const double point[3]) {
  double origin[3], matrix[9];
  BND_ask_plane(boundary->members, origin, matrix);
  // The first three matrix values are the plane's u axis and the next three its v axis; with the
  // origin they lift each mid point into space, where the picked point lies.
  const Vec3 o = Vec3::from(origin), u = Vec3::from(matrix), v = Vec3::from(matrix + 3);
  const Vec3 p = Vec3::from(point);
  const double tolerance = EQ_ask_length_tolerance();
  // Positions count from 1, so 0 is free to mean none and is the answer for a boundary without
  // members.
  int best = 0, i = 0;
  double best_distance = 0.0;
  for (RING_node_s* m = boundary->members->first; m; m = m->next) {
    ++i;
    double uv[2];
    BND_ITEM_ask_mid_point(boundary, m, uv);
    const double d = std::sqrt(platform::distance2(o + u * uv[0] + v * uv[1], p));
    // A later member wins only when it is nearer by more than the tolerance. With tolerance 0.001
    // and distances 5.0, 4.9995 and 4.0, the second does not replace the first but the third does,
    // and the answer is 3.
    if (best == 0 || d < best_distance - tolerance) best = i, best_distance = d;
  }
  return best;
}

int ig_step_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_ignore_run_s*>(client);
  // Without call data the step falls back to the start member.
  d->step = call ? call->int_value : 0;
  UI_GM_show_ignore_run(d->gm, d->boundary, d->start, d->end, d->mode);
  return 1;
}

int ig_object_selected(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_ignore_run_s*>(client);
  DSS_REFRSH_refresh_display();
  std::vector<tag_t> picked;
  // No pick or no boundary takes back the start, so the run is incomplete until a start member is
  // picked again.
  if (MT_steps_ask_selected_array(cb->dialog, d->steps_index, d->step, &picked) < 1 || !d->boundary) {
    d->start = 0;
    return -1;
  }
  double point[3];
  const tag_t object = picked.front();
  switch (TURN_ask_entity_type(object)) {
    case ENTITY_LINE: {
      double a[3], b[3];
      // A line is represented by the middle of its two end points, to be compared with the mid
      // points of the members.
      if (!TURN_ask_coordinates_of_line(object, a, b)) return 0;
      ((Vec3::from(a) + Vec3::from(b)) * 0.5).to(point);
      break;
    }
    case ENTITY_ARC:
      if (!TURN_ask_coordinates_of_arc(object, point)) return 0;
      break;
    default:
      d->start = 0;
      return 0;
  }
  const int nearest = ig_nearest_member(d->boundary, point);
  // The start pick moves on to the end step by itself, both in the data and in the dialog, so the
  // next pick is taken as the end.
  if (d->step == 0) {
    d->start = nearest;
    d->step = 1;
    MT_set_active_step(cb->dialog, d->steps_index, 1);
  } else {
    d->end = nearest;
  }
  // Either pick can complete the run: when an end is already set, a new start is shown at once.
  // With start 2 and end 0 the OK and Apply buttons are left as they are.
  if (d->start >= 1 && d->end >= 1) {
    MT_set_navigation_sensitivity(cb->dialog, MT_NAV_OK, true);
    MT_set_navigation_sensitivity(cb->dialog, MT_NAV_APPLY, true);
    UI_GM_show_ignore_run(d->gm, d->boundary, d->start, d->end, d->mode);
  }
  return 0;
}

int ig_mode_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_ignore_run_s*>(client);
  d->mode = call ? call->int_value : d->mode;
  // The corner choice only matters while ignoring, since reinstating writes 0 whatever it is.
  mtChangeItemVisibility(cb->dialog, d->menu_index, d->mode == 0);
  DSS_REFRSH_refresh_display();
  UI_GM_show_ignore_run(d->gm, d->boundary, d->start, d->end, d->mode);
  return 1;
}

int ig_corners_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_ignore_run_s*>(client);
  if (call) d->corners = call->int_value;
  return 1;
}

int ig_apply(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_ignore_run_s*>(client);
  // -1 refuses an incomplete run before anything is written.
  if (d->start < 1 || d->end < 1) return -1;
  UI_GM_apply_ignore_run(d, d->boundary);
  // Cleared after the run has been written, so that the next round begins with a new start member.
  // Mode and corners are kept for that round.
  d->start = d->end = d->step = 0;
  MT_set_active_step(cb->dialog, d->steps_index, 0);
  return 0;
}

int ig_preview(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_ignore_run_s*>(client);
  if (!d->boundary) return 1;
  BND_boundary_s* copy = BND_create(d->boundary->plane);
  copy->type = d->boundary->type;
  UI_GM_preview_copy_bnd(d->gm, d->boundary, copy);
  // The run is written to the copy only; the boundary itself changes on OK or Apply.
  UI_GM_apply_ignore_run(d, copy);
  // The values to preview live in the boundary-list dialog, so its handle is passed and not that
  // of the chaining dialog.
  UI_GM_preview_bnd(d->parent, d->gm, copy);
  pv_delete_copy(d->gm, copy);
  UI_GM_show_ignore_run(d->gm, d->boundary, d->start, d->end, d->mode);
  return 1;
}

int ig_button_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_ignore_run_s*>(client);
  UI_GM_ignore_members_dialog(cb->dialog, d);
  // The run loop stores the items and shows the dialog again.
  mtEndEventLoop(cb->dialog, d->index);
  return 1;
}

}  // namespace

bool UI_GM_in_ignore_run(int i, int s, int e) {
  // A missing end makes the run empty instead of open-ended.
  if (s < 1 || e < 1) return false;
  // With s 4 and e 2 in a boundary of five members, 4, 5, 1 and 2 are in the run and 3 is not.
  // With s and e both 3, only 3 is.
  return e >= s ? (s <= i && i <= e) : (i >= s || i <= e);
}

void* UI_GM__cre_custom_ignore_members(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* d = HOST_POOL_NEW(UI_GM_ignore_run_s, dialog->pool);
  if (!d) return nullptr;
  *d = UI_GM_ignore_run_s{};
  d->gm = UI_GM_of(dialog);
  // Null when no list item is current; picking, previewing, applying and showing each test for
  // that.
  d->boundary = d->gm->current ? GM_ask_item_boundary(d->gm->current) : nullptr;
  d->index = d->steps_index = d->menu_index = -1;
  return d;
}

int UI_GM__bld_custom_ignore_members(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = static_cast<UI_GM_ignore_run_s*>(item->data);
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Ignore Members");
  MT_add_callback(&entries[index], MT_REASON_ACTIVATED, ig_button_pressed, d);
  d->index = index;
  return index + 1;
}

int UI_GM_ignore_members_dialog(MT_dialog_s* dialog, UI_GM_ignore_run_s* d) {
  if (!d) return MT_ANSWER_CANCEL;
  d->step = 0;
  d->parent = dialog;
  std::vector<MT_step_definition_s> steps(2);
  MT_init_step_filter_definition(&steps[0], "Start Member", "Select Start Member", 1, "Any");
  MT_init_step_filter_definition(&steps[1], "End Member", "Select End Member", 1, "Any");
  MT_item_s entries[5];
  MT_init_step_selection(&entries[0], "Select Members", "ignore_members.ubm", std::move(steps));
  MT_add_callback(&entries[0], MT_REASON_STEP_CHANGED, ig_step_changed, d);
  MT_add_callback(&entries[0], MT_REASON_STEP_SELECTED, ig_object_selected, d);
  MT_initialize_item(&entries[1], MT_KIND_RADIO, "");
  entries[1].options = {kIgMembersModes[0], kIgMembersModes[1]};
  // The toolkit works on the run data itself here, so d must stay alive until the dialog has
  // ended.
  entries[1].int_value = &d->mode;
  MT_add_callback(&entries[1], MT_REASON_VALUE_CHANGED, ig_mode_changed, d);
  MT_initialize_item(&entries[2], MT_KIND_OPTION_MENU, "Concave Corners");
  entries[2].options = {kIgMembersCorners[0], kIgMembersCorners[1]};
  entries[2].int_value = &d->corners;
  entries[2].visible = d->mode == 0;
  MT_add_callback(&entries[2], MT_REASON_VALUE_CHANGED, ig_corners_changed, d);
  MT_initialize_item(&entries[3], MT_KIND_BUTTON, "Preview");
  MT_add_callback(&entries[3], MT_REASON_ACTIVATED, ig_preview, d);
  MT_initialize_item(&entries[4], MT_KIND_APPLY_HOOK, "");
  entries[4].dialog_fn = ig_apply;
  entries[4].dialog_client = d;
  // These two are positions in the entries array above and must follow when entries are moved: the
  // step selection is entry 0, the corner menu entry 2.
  d->steps_index = 0;
  d->menu_index = 2;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  int answer = MT_ANSWER_CANCEL;
  {
    platform::HelpContextGuard help("UI_CAM_TURN_IGNORE_MEMBERS");
    // Apply marks a run and ends this toolkit's modal dialog: shown again
    // for the next run until the user leaves with OK, Back or Cancel.
    do {
      // Worked out again for each showing, since the mode may have been changed in the round
      // before.
      entries[2].visible = d->mode == 0;
      answer = mtDialogExtended("Chaining - Select Start and End Member", "Ignore Members", 5, entries, &attrs);
    } while (answer == MT_ANSWER_APPLY);
  }
  // Apply has cleared the positions it used, so OK straight after it writes nothing more; OK after
  // a newly picked run writes that run.
  if (answer == MT_ANSWER_OK && d->start >= 1 && d->end >= 1) UI_GM_apply_ignore_run(d, d->boundary);
  d->start = d->end = 0;
  return answer;
}

void UI_GM_apply_ignore_run(UI_GM_ignore_run_s* d, BND_boundary_s* boundary) {
  if (!d || !boundary) return;
  // Mode 1 gives 0. With mode 0, corners 0 gives 1 and corners 1 gives 2.
  const int value = d->mode == 1 ? 0 : (d->corners == 1 ? 2 : 1);
  const bool offset_side = d->gm && pv_offset_side(d->gm);
  int i = 0;
  for (RING_node_s* m = boundary->members->first; m; m = m->next)
    if (UI_GM_in_ignore_run(++i, d->start, d->end)) {
      // The two sides use separate flags, so a run ignored on one side leaves the other side's
      // flag as it is. pv_member_ignore reads both.
      if (offset_side) GM_APP_set_ignore_member_per_geom_group_to_item(boundary->members, m, &value);
      else GM_APP_set_ignore_member_per_oper_to_item(boundary->members, m, &value);
    }
}

void UI_GM_show_ignore_run(UI_GM_s* gm, BND_boundary_s* boundary, int s, int e, int reinstate) {
  if (!gm || !boundary || s < 1 || e < 1) return;
  // Redrawing the list first takes back the colour of a run shown before, which may have covered
  // other members.
  if (gm->list) GM_display_list(gm->list, BND_ask_system_color(), 2);
  const int colour = reinstate ? CP_ask_drive_geom_color() : CP_ask_check_geom_color();
  int i = 0;
  for (RING_node_s* m = boundary->members->first; m; m = m->next)
    if (UI_GM_in_ignore_run(++i, s, e)) UI_GM_highlight_member(gm, boundary, m, colour, 2);
}
