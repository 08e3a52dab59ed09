// The runs of the boundary-list dialog (select, edit, member), the item
// lists they show, their defaults, trailers and OK, Back and Cancel
// procedures.
#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_cycle.hpp"
#include "geometry/ui_gm_list_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/selection.hpp"
#include "platform/error.hpp"
#include "platform/translate.hpp"
#include "platform/vector.hpp"

namespace {

// Each run pushes this scope directly before its EndGuard is made, and UI_GM_end_dialog pops it.
constexpr int kSelectionScope = 3;
// The size of the cue buffer in the edit run, terminator included; UI_GM_edit_cue cuts longer text
// to fit.
constexpr int kCueSize = 133;
// This and the next two strings are also keys: labelled finds the heading and separator items by
// comparing their text, so writing and testing must use the same constant.
constexpr const char* kCustomBoundaryData = "Custom Boundary Data";
constexpr const char* kCustomMemberData = "Custom Member Data";
constexpr const char* kMemberSeparator = "Sep_for_custom_mem_data";

// The toolkit's answer as the runs answer it.
int answer_of(int toolkit_answer) {
  switch (toolkit_answer) {
    case MT_ANSWER_OK: return UI_GM_ANSWER_OK;
    case MT_ANSWER_BACK: return UI_GM_ANSWER_BACK;
    case MT_ANSWER_CANCEL: return UI_GM_ANSWER_CANCEL;
    // An answer other than these three goes through unchanged.
    default: return toolkit_answer;
  }
}

bool labelled(const CAM_item_id_s& entry, const char* label) { return CAM_item_label(entry) == label; }
// Headings and separators have general item kinds that say nothing about custom data. Only their
// text shows that they belong on the custom page, or, for the separator, in the member list.
bool special_label(const CAM_item_id_s& entry) {
  return labelled(entry, kCustomBoundaryData) || labelled(entry, kCustomMemberData) ||
         labelled(entry, kMemberSeparator);
}
bool is_custom(int id) { return UI_GM_is_boundary_data_kind(id) || UI_GM_is_member_data_kind(id); }

// Starts from a zeroed item, so that whatever the id and label do not set is zero.
CAM_item_id_s entry(int id, const char* label) {
  CAM_item_id_s e{};
  UI_CSTD_set_item_id(&e, id, label);
  return e;
}

// The list in the dialog pool.
int to_pool(CMEM_pool_s* pool, const std::vector<CAM_item_id_s>& list, CAM_item_id_s** result) {
  *result = HOST_POOL_NEW_ARRAY(CAM_item_id_s, pool, list.size());
  // When the pool gives nothing the count is 0 and the result null, so count and pointer agree.
  if (!*result) return 0;
  std::copy(list.begin(), list.end(), *result);
  return static_cast<int>(list.size());
}

// The run's closing steps, once on every way out.
class EndGuard {
 public:
  // To be made right after the selection scope is pushed, because the destructor pops it. With
  // owned false the context came from a caller: the dialog is still ended, but context and pool
  // are left to the caller.
  EndGuard(UI_GM_s* gm, CMEM_pool_s* pool, bool owned) : gm_(gm), pool_(pool), owned_(owned) {}
  ~EndGuard() {
    // Ending comes before deleting, since it still reads the context's selection and point frame.
    UI_GM_end_dialog(gm_);
    if (owned_) UI_GM_delete(pool_, gm_);
  }
  // A copy would run the closing steps twice, popping one scope too many and deleting the context
  // again.
  EndGuard(const EndGuard&) = delete;
  EndGuard& operator=(const EndGuard&) = delete;

 private:
  UI_GM_s* gm_;
  CMEM_pool_s* pool_;
  bool owned_;
};

// Runs the base dialog; an exception leaves as the host's severe error of this file.
int run_base(UI_GM_s* gm, CAM_item_id_s* items, int count, UI_CSTD_trailer_fn trailer, const char* title,
             const char* cue, const char* help) {
  return platform::callback_boundary(__FILE__, __LINE__, [&] {
    return UI_CSTD_entry<50>(&gm->base)(&gm->base, items, count, trailer, title, cue, help);
  });
}

// Select OK: store every item; a refusal keeps the dialog open, else the
// boundary under construction is finished.
int select_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* gm = static_cast<UI_GM_s*>(client);
  // Done before the store, so that the items are stored from the dialog's present data.
  MT_update_dialog_data(cb->dialog);
  // The construction is finished only after the store has succeeded; on 0 it stays as it is and
  // the user can go on with it.
  if (UI_CSTD_entry<57>(&gm->base)(&gm->base) == 0) return 0;
  UI_GM_finish_boundary(cb->dialog, gm);
  return 1;
}

// Back and Cancel of the select run: the boundary under construction goes
// (its custom data with it, when the dialog holds those kinds); items
// already added stay.
int select_discard(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* gm = static_cast<UI_GM_s*>(client);
  if (BND_boundary_s* b = gm->construction) {
    // The custom data its callbacks put on go with it, by the side the kinds choose.
    using BndDeleter = int (*)(BND_boundary_s*);
    using MemberDeleter = int (*)(BND_boundary_s*, RING_node_s*);
    BndDeleter bnd = nullptr;
    MemberDeleter member = nullptr;
    // One kind of the stock side is enough to choose the stock deleters. The offset kind is only
    // asked for when none of these is held.
    if (UI_GM_holds(gm, UI_GM_BOUNDARY_FEED) || UI_GM_holds(gm, UI_GM_BOUNDARY_STOCK) ||
        UI_GM_holds(gm, UI_GM_BOUNDARY_IGNORE_FINE_FINISH))
      bnd = UI_GM_stock_bnd_delete_cb, member = UI_GM_stock_member_delete_cb;
    else if (UI_GM_holds(gm, UI_GM_BOUNDARY_OFFSET))
      bnd = UI_GM_offset_bnd_delete_cb, member = UI_GM_offset_member_delete_cb;
    if (bnd) {
      // The order is members' data, boundary's data, boundary, since the deleters work on a
      // boundary that still exists. The loop reads the next link after the deleter has run, so a
      // deleter must leave the member in its ring.
      for (RING_node_s* m = b->members->first; m; m = m->next) member(b, m);
      bnd(b);
      BND_delete(b);
      gm->construction = nullptr;
    }
  }
  // A face boundary under construction lets go of its selected items before it is deleted. The
  // pointer is then cleared, so that a second call finds nothing to discard; Back and Cancel share
  // this procedure.
  if (FBND_face_bnd_s* f = gm->face_construction) {
    FBND_deselect_all_items(f);
    FBND_delete(f);
    gm->face_construction = nullptr;
  }
  if (gm->filter_mode == UI_GM_MODE_POINT && gm->point_frame) UI_SEL_deactivate(gm->point_frame);
  return 1;
}

// Edit OK: store every item; the list-level settings go into the current item.
int edit_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* gm = static_cast<UI_GM_s*>(client);
  MT_update_dialog_data(cb->dialog);
  if (UI_CSTD_entry<57>(&gm->base)(&gm->base) == 0) return 0;
  // Reached only when the items were stored; a refusal leaves the current item without the new
  // list-level settings.
  UI_GM_commit_current_item(cb->dialog, gm);
  return 1;
}

// A value changed in an edit run.
int edit_value_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* gm = static_cast<UI_GM_s*>(client);
  // The list-level custom data the user is editing is read first, so that
  // showing the settings does not put back the values loaded before.
  UI_GM_read_bnd_items(cb->dialog, gm);
  UI_GM_show_list_settings(cb->dialog, gm, gm->current);
  UI_GM_update_all_sensitivities(cb->dialog, gm);
  if (UI_GM_is_wire_edm(gm)) UI_GM_show_wedm_points(gm);
  // When the dialog holds one of these point kinds the display is not refreshed, so that the
  // points shown just above are not wiped away.
  const bool points = UI_GM_holds(gm, UI_GM_WEDM_THREAD_HOLE) || UI_GM_holds(gm, UI_GM_WEDM_LEAD_IN) ||
                      UI_GM_holds(gm, UI_GM_WEDM_LEAD_OUT) || UI_GM_holds(gm, UI_GM_WEDM_RETRACT);
  if (!points) DSS_REFRSH_refresh_display();
  return 1;
}

// Puts a procedure without a visible label in the entry at index and answers the next free index,
// so that calls can be chained. The array must have room for it.
int add_hook(MT_item_s* entries, int index, int kind, MT_callback_fn fn, void* client) {
  MT_initialize_item(&entries[index], kind, "");
  entries[index].dialog_fn = fn;
  entries[index].dialog_client = client;
  return index + 1;
}

// Copies by value into the context's own records, which must exist when a source is given. A null
// source leaves that record as it was.
void copy_custom_data(UI_GM_s* gm, const GM_APP_machine_data_s* machine,
                      const GM_APP_prev_machine_corner_data_s* corner) {
  if (machine) *gm->default_data_custom = *machine;
  if (corner) *gm->default_corner = *corner;
}

}  // namespace

// ---- item lists --------------------------------------------------------------------------------

bool UI_GM_is_boundary_data_kind(int id) {
  switch (id) {
    // Of these, 58 is the boundary's Preview and 59 Ignore Members; the member's Preview, 57, is
    // in the member list below. A kind in neither list is treated as a main item.
    case 13: case 17: case 19: case 24: case 39: case 40: case 41: case 58: case 59: return true;
    default: return false;
  }
}

bool UI_GM_is_member_data_kind(int id) {
  if ((id >= 30 && id <= 38) || (id >= 52 && id <= 57)) return true;
  switch (id) {
    case 14: case 18: case 20: case 21: case 22: case 23: case 25: case 42:
    // Page markers count as member kinds too, so markers in a caller's list go with the custom
    // items, are kept for the member run and are dropped from the append list.
    case UI_CSTD_ITEM_START_PAGE: case UI_CSTD_ITEM_END_PAGE: return true;
    default: return false;
  }
}

// Works in two passes: the first puts headings in front of the first custom item of each sort, the
// second splits the result into two pages. Given main A, boundary kind 13, main B and member kind
// 14, the first page holds A and B, and the second the boundary heading, 13, the separator, the
// member heading and 14.
int UI_GM_build_select_items(CMEM_pool_s* pool, const CAM_item_id_s* items, int count, int flags,
                             CAM_item_id_s** result) {
  std::vector<CAM_item_id_s> work;
  bool boundary_label = false, member_label = false, has_create_next = false, has_main = false, has_custom = false;
  for (int i = 0; i < count; ++i) {
    const int id = items[i].id;
    // The flag keeps the heading to one, in front of the first item of its sort, however many
    // follow.
    if (UI_GM_is_boundary_data_kind(id) && !boundary_label) {
      work.push_back(entry(UI_CSTD_ITEM_CENTER_LABEL, kCustomBoundaryData));
      boundary_label = true;
    }
    if (UI_GM_is_member_data_kind(id) && !member_label) {
      work.push_back(entry(UI_CSTD_ITEM_SEPARATOR, kMemberSeparator));
      work.push_back(entry(UI_CSTD_ITEM_CENTER_LABEL, kCustomMemberData));
      member_label = true;
    }
    work.push_back(items[i]);
    has_create_next = has_create_next || id == UI_GM_CREATE_NEXT;
    if (is_custom(id)) has_custom = true; else has_main = true;
  }
  // Added only when curves or points can be picked and the caller has not listed it already, so
  // that it does not appear twice.
  const bool create_next = !has_create_next && (flags & (UI_GM_FILTER_CURVE | UI_GM_FILTER_POINT));
  std::vector<CAM_item_id_s> out;
  // Pages are made only when both sorts are present; with one sort alone the items stay on a
  // single unpaged list.
  if (has_main && has_custom) {
    out.push_back(entry(UI_CSTD_ITEM_START_PAGE, "Main"));
    // Both loops walk the same work list with opposite tests, so each item lands on exactly one
    // page and the caller's order is kept within it.
    for (const CAM_item_id_s& e : work)
      if (!is_custom(e.id) && !special_label(e)) out.push_back(e);
    if (create_next) out.push_back(entry(UI_GM_CREATE_NEXT, ""));
    out.push_back(entry(UI_CSTD_ITEM_END_PAGE, "End of Page 1"));
    out.push_back(entry(UI_CSTD_ITEM_START_PAGE, "Custom Data"));
    for (const CAM_item_id_s& e : work)
      if (is_custom(e.id) || special_label(e)) out.push_back(e);
    out.push_back(entry(UI_CSTD_ITEM_END_PAGE, "End of Page 2"));
  } else {
    out = work;
    if (create_next) out.push_back(entry(UI_GM_CREATE_NEXT, ""));
  }
  return to_pool(pool, out, result);
}

int UI_GM_build_edit_items(CMEM_pool_s* pool, const CAM_item_id_s* items, int count, CAM_item_id_s** result) {
  std::vector<CAM_item_id_s> out;
  bool boundary_label = false;
  for (int i = 0; i < count; ++i) {
    // Only the boundary heading is added here. Member items get no heading or separator in this
    // list, as they have a run of their own.
    if (UI_GM_is_boundary_data_kind(items[i].id) && !boundary_label) {
      out.push_back(entry(UI_CSTD_ITEM_CENTER_LABEL, kCustomBoundaryData));
      boundary_label = true;
    }
    out.push_back(entry(items[i].id, ""));  // only the id is carried over
  }
  return to_pool(pool, out, result);
}

int UI_GM_build_member_items(CMEM_pool_s* pool, const CAM_item_id_s* items, int count, bool turning,
                             CAM_item_id_s** result) {
  std::vector<CAM_item_id_s> out;
  // A turning run leaves the heading out and shows the items without it.
  if (!turning) out.push_back(entry(UI_CSTD_ITEM_CENTER_LABEL, kCustomMemberData));
  for (int i = 0; i < count; ++i)
    if (UI_GM_is_member_data_kind(items[i].id) || labelled(items[i], kMemberSeparator)) out.push_back(items[i]);
  // Added whatever the filter kept, so the member list holds at least this item unless the pool
  // fails.
  out.push_back(entry(UI_GM_CURRENT_MEMBER, ""));
  return to_pool(pool, out, result);
}

// The exact opposite of the filter in UI_GM_build_member_items: an item of the caller's list goes
// to one of the two results, never to both. The order is kept.
int UI_GM_build_append_items(CMEM_pool_s* pool, const CAM_item_id_s* items, int count, CAM_item_id_s** result) {
  std::vector<CAM_item_id_s> out;
  for (int i = 0; i < count; ++i)
    if (!UI_GM_is_member_data_kind(items[i].id) && !labelled(items[i], kMemberSeparator)) out.push_back(items[i]);
  return to_pool(pool, out, result);
}

// ---- defaults ---------------------------------------------------------------------------------

void UI_GM_init_default_data(int flags, int list_type, UI_GM_default_data_s* data) {
  if (!data) return;
  *data = UI_GM_default_data_s{};
  // When several flags are set the first match in this order wins: body, note, face, curve, point.
  // Flags for both face and curve therefore start in face mode.
  if (flags & UI_GM_FILTER_BODY) data->filter_mode = UI_GM_MODE_BODY;
  else if (flags & UI_GM_FILTER_NOTE) data->filter_mode = UI_GM_MODE_NOTE;
  else if (flags & UI_GM_FILTER_FACE) data->filter_mode = UI_GM_MODE_FACE;
  else if (flags & UI_GM_FILTER_CURVE) data->filter_mode = UI_GM_MODE_CURVE;
  else if (flags & UI_GM_FILTER_POINT) data->filter_mode = UI_GM_MODE_POINT;
  else data->filter_mode = UI_GM_MODE_NONE;
  // Part and check lists begin with islands ignored and holes kept, all other lists the other way
  // round; exactly one of the two settings is on.
  const bool islands = list_type == GM_LIST_PART || list_type == GM_LIST_CHECK;
  data->ignore_islands = islands ? 1 : 0;
  data->ignore_holes = islands ? 0 : 1;
  data->ignore_chamfers = 0;
  data->material_side = 0;
  data->plane_automatic = 1;
  data->boundary_type = 0;
  data->axis_type = 0;
  // The work coordinate system is filled in although the plane starts as automatic.
  // UI_GM_apply_default_data uses it once plane_automatic is 0, so a caller can switch to a fixed
  // plane by changing that field alone.
  const acom_s& common = acom();
  std::copy_n(common.wcs_matrix, 9, data->plane_orientation);
  std::copy_n(common.wcs_origin, 3, data->plane_origin);
}

void UI_GM_apply_default_data(UI_GM_s* gm, const UI_GM_default_data_s* d) {
  if (!gm || !d) return;
  gm->filter_mode = d->filter_mode;
  gm->ignore_holes = d->ignore_holes;
  gm->ignore_islands = d->ignore_islands;
  gm->ignore_chamfers = d->ignore_chamfers;
  gm->material_side = d->material_side;
  gm->plane_automatic = d->plane_automatic;
  gm->boundary_type = d->boundary_type;
  gm->four_axis = d->axis_type;
  // With an automatic plane the context keeps the plane it has, for example the one
  // UI_GM_setup_select took from the current boundary.
  if (d->plane_automatic == 0) {
    std::copy_n(d->plane_orientation, 9, gm->plane_orientation);
    std::copy_n(d->plane_origin, 3, gm->plane_origin);
  }
}

void UI_GM_set_name(UI_GM_s* gm, const char* name) {
  if (!gm) return;
  // A longer name is cut at the context's field.
  const std::size_t length = name ? strnlen(name, UI_GM_kNameSize - 1) : 0;
  // A null name becomes an empty one: the length is 0 and nothing is copied.
  std::memcpy(gm->name, name ? name : "", length);
  // The length is at most one less than the field, so the terminator falls inside it even for a
  // cut name.
  gm->name[length] = '\0';
}

void UI_GM_edit_cue(const char* name, char* cue, int size) {
  // A size of 0 or less has to be caught here, as there would be no room for the terminator and
  // size - 1 would turn into a huge unsigned length below.
  if (!cue || size <= 0) return;
  // The translation is filled, never used as a format; the cue is cut at its buffer.
  const std::string text = platform::translate_fill("Edit %s", {name && *name ? name : "Geometry"});
  // One place is kept for the terminator. Without a name the text is "Edit Geometry" before
  // translation; in a buffer of 8 that would leave the seven characters "Edit Ge".
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(cue, text.data(), length);
  cue[length] = '\0';
}

// ---- set-up and end ---------------------------------------------------------------------------

void UI_GM_setup_select(UI_GM_s* gm, int colour, int flags, RING_header_s* list, ZQS::PARAM* owner, const char* name,
                        RING_node_s* insertion, const UI_GM_default_data_s* defaults,
                        const GM_APP_machine_data_s* machine, const GM_APP_prev_machine_corner_data_s* corner) {
  gm->list_colour = colour;
  gm->filter_flags = flags;
  gm->list = list;
  gm->owner = owner;
  UI_GM_set_name(gm, name);
  // Without an insertion point the run continues from the last item, which is null for an empty
  // list.
  gm->current = insertion ? insertion : list->last;
  // The plane of the current boundary becomes the starting plane for new ones. Without a boundary
  // the context's plane is not touched here.
  if (BND_boundary_s* boundary = GM_ask_item_boundary(gm->current)) {
    BND_plane_s plane;
    BND_ask_plane(boundary, &plane);
    const host::geom::Vec3 u = host::geom::Vec3::from(plane.axis_u), v = host::geom::Vec3::from(plane.axis_v);
    u.to(gm->plane_orientation);
    v.to(gm->plane_orientation + 3);
    // The third axis is the cross product of the other two and completes the matrix: u (1, 0, 0)
    // and v (0, 1, 0) give (0, 0, 1).
    platform::cross(u, v).to(gm->plane_orientation + 6);
    std::copy_n(plane.origin, 3, gm->plane_origin);
  }
  gm->first_new = gm->current;
  UI_GM_default_data_s own;
  // The local record only has to live until the values are copied into the context below; no
  // pointer to it is kept.
  if (!defaults) {
    UI_GM_init_default_data(flags, list->list_type, &own);
    defaults = &own;
  }
  // Comes after the plane was taken from the current boundary, so that defaults with a fixed plane
  // replace it.
  UI_GM_apply_default_data(gm, defaults);
  copy_custom_data(gm, machine, corner);
}

void UI_GM_setup_edit(UI_GM_s* gm, int flags, ZQS::PARAM* owner, RING_header_s* list, int colour, const char* name,
                      const UI_GM_default_data_s* defaults, const GM_APP_machine_data_s* machine,
                      const GM_APP_prev_machine_corner_data_s* corner) {
  gm->filter_flags = flags;
  gm->owner = owner;
  gm->list = list;
  gm->list_colour = colour;
  UI_GM_set_name(gm, name);
  // The defaults are copied into the context's pool, so the caller's record need not outlive this
  // call. The pointer stays null without defaults or when the pool gives nothing.
  gm->default_data = nullptr;
  if (defaults) {
    gm->default_data = HOST_POOL_NEW(UI_GM_default_data_s, gm->base.pool);
    if (gm->default_data) *gm->default_data = *defaults;
  }
  copy_custom_data(gm, machine, corner);
  gm->current = list->first;
  gm->first_new = nullptr;
  // Has to follow the choice of the current item, because the settings shown first are read from
  // that item.
  UI_GM_load_list_settings(gm, gm->current);
}

void UI_GM_end_dialog(UI_GM_s* gm) {
  if (!gm) return;
  // Done first, so that no redisplay can reach the context while the rest of it is being closed.
  UI_GM_unregister_redisplay(gm);
  // Point selection ends with the dialog, whatever ended it.
  if (gm->point_frame) UI_SEL_deactivate(gm->point_frame);
  SEL_free_list(gm->selection, 1);
  DSS_REFRSH_refresh_display();
  // Undoes the push made by the run. A run that ends this way must have pushed exactly one scope,
  // or a scope of its caller would be popped.
  SEL_pop_scope();
}

int UI_GM_add_select_trailer(UI_CSTD_s* dialog, MT_item_s* entries, int index) {
  UI_GM_s* gm = UI_GM_of(dialog);
  // The base class adds its own entries first and answers the next free index; the hooks follow
  // from there and the last one gives the final index.
  int next = descriptor_entry<81>(UI_CSTD_ask_descriptor()->entries)(dialog, entries, index);
  SEL_bind_selection_item(&entries[next++], gm->selection);
  next = add_hook(entries, next, MT_KIND_OK_HOOK, select_ok, gm);
  // Back and Cancel share one procedure, so leaving either way discards the construction alike.
  next = add_hook(entries, next, MT_KIND_CLOSE_HOOK, select_discard, gm);
  next = add_hook(entries, next, MT_KIND_CANCEL_HOOK, select_discard, gm);
  // The same function is bound to the set-up and, below, to each change of value, so the
  // sensitivities are right when the dialog appears as well as later.
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, UI_GM_sensitivity_cb, gm);
  return add_hook(entries, next, MT_KIND_VALUE_CHANGED_HOOK, UI_GM_sensitivity_cb, gm);
}

// Unlike the select trailer this one binds no selection item and adds no Back or Cancel procedure,
// so only OK writes the list-level settings into the current item.
int UI_GM_add_edit_trailer(UI_CSTD_s* dialog, MT_item_s* entries, int index) {
  UI_GM_s* gm = UI_GM_of(dialog);
  int next = descriptor_entry<81>(UI_CSTD_ask_descriptor()->entries)(dialog, entries, index);
  next = add_hook(entries, next, MT_KIND_OK_HOOK, edit_ok, gm);
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, edit_value_changed, gm);
  return add_hook(entries, next, MT_KIND_VALUE_CHANGED_HOOK, edit_value_changed, gm);
}

// ---- runs ----------------------------------------------------------------------------------------

int UI_GM_run_select(CAM_item_id_s* items, int count, int flags, RING_header_s* list, int colour,
                     GM_APP_machine_data_s* machine, GM_APP_prev_machine_corner_data_s* corner,
                     UI_GM_turning_mode_t* turning, const char* name, UI_GM_default_data_s* defaults,
                     ZQS::PARAM* owner, RING_node_s* insertion) {
  // Without a list there is nothing to fill, and the run answers OK before a pool, context or
  // scope is made.
  if (!list) return UI_GM_ANSWER_OK;
  // This pool holds both the context and the item list, and the guard passes it to UI_GM_delete at
  // the end.
  CMEM_pool_s* pool = CMEM_private_create_pool("UI_GM_run_dialog", 1024);
  UI_GM_s* gm = UI_GM_create(pool);
  if (turning) {
    *gm->turning = *turning;
    gm->owner = owner;
  }
  SEL_push_default_scope(kSelectionScope);
  // Made straight after the push, so that each later way out, an exception included, ends the
  // dialog and pops the scope.
  EndGuard end(gm, pool, true);
  // Marks the context as a select run before the set-up works on it; the edit run sets 1.
  gm->edit_mode = 0;
  UI_GM_setup_select(gm, colour, flags, list, owner, name, insertion, defaults, machine, corner);
  CAM_item_id_s* shown = nullptr;
  const int shown_count = UI_GM_build_select_items(pool, items, count, flags, &shown);
  DSS_REFRSH_refresh_display();
  UI_GM_register_list_redisplay(gm);
  // The answer is worked out before the guard runs, while the name and items passed to the dialog
  // are still there.
  return answer_of(run_base(gm, shown, shown_count, UI_GM_add_select_trailer, gm->name, nullptr, nullptr));
}

int UI_GM_select_dialog(CAM_item_id_s* items, int count, int flags, RING_header_s* list, int colour,
                        GM_APP_machine_data_s* machine, GM_APP_prev_machine_corner_data_s* corner,
                        UI_GM_turning_mode_t* turning, const char* name, UI_GM_default_data_s* defaults,
                        ZQS::PARAM* owner) {
  // With no insertion point given, the run starts from the last item of the list.
  return UI_GM_run_select(items, count, flags, list, colour, machine, corner, turning, name, defaults, owner,
                          nullptr);
}

int UI_GM_edit_dialog(CAM_item_id_s* items, int count, CAM_item_id_s* member_items, int member_count,
                      UI_GM_default_data_s* defaults, int flags, RING_header_s* list, int colour,
                      GM_APP_machine_data_s* machine, GM_APP_prev_machine_corner_data_s* corner,
                      UI_GM_turning_mode_t* turning, ZQS::PARAM* owner, const char* name) {
  // A null context makes the called function create one of its own and delete it at the end.
  return UI_GM_edit_dialog_w_ui_gm(nullptr, items, count, member_items, member_count, defaults, flags, list, colour,
                                   machine, corner, turning, owner, name);
}

int UI_GM_edit_dialog_w_ui_gm(UI_GM_s* given, CAM_item_id_s* items, int count, CAM_item_id_s* member_items,
                              int member_count, UI_GM_default_data_s* defaults, int flags, RING_header_s* list,
                              int colour, GM_APP_machine_data_s* machine, GM_APP_prev_machine_corner_data_s* corner,
                              UI_GM_turning_mode_t* turning, ZQS::PARAM* owner, const char* name) {
  if (!list) return UI_GM_ANSWER_OK;
  // A given context brings its own pool, so none is made; this pointer is then null and must not
  // be used for allocation.
  CMEM_pool_s* pool = given ? nullptr : CMEM_private_create_pool("UI_GM_edit_dialog", 1024);
  UI_GM_s* gm = given ? given : UI_GM_create(pool);
  SEL_push_default_scope(kSelectionScope);
  EndGuard end(gm, pool, given == nullptr);
  const char* help = nullptr;
  if (turning) {
    *gm->turning = *turning;
    gm->owner = owner;
    help = "UI_CAM_TURN_PART_BOUNDARY";
  } else {
    *gm->turning = UI_GM_turning_mode_t{0, 0};
  }
  UI_GM_setup_edit(gm, flags, owner, list, colour, name, defaults, machine, corner);
  // Only the pointer is kept, so the caller's member items must outlive the run;
  // UI_GM_run_member_dialog reads them from this context.
  gm->member_items = member_items;
  gm->member_item_count = member_count;
  gm->edit_mode = 1;
  CAM_item_id_s* shown = nullptr;
  // Uses the context's pool and not the local one, which is null when the context was given.
  const int shown_count = UI_GM_build_edit_items(gm->base.pool, items, count, &shown);
  DSS_REFRSH_refresh_display();
  // The list is drawn after the refresh, which would otherwise wipe it.
  UI_GM_redisplay_list(gm);
  UI_GM_register_list_redisplay(gm);
  char cue[kCueSize];
  UI_GM_edit_cue(gm->name, cue, kCueSize);
  // Without a name the title is null, while the cue still falls back to its general wording.
  return answer_of(run_base(gm, shown, shown_count, UI_GM_add_edit_trailer, name ? gm->name : nullptr, cue, help));
}

// Works in a context and pool of its own, but on the list and current item of the edit run.
// Settings are copied in from the edit context, and nothing is copied back to that context here.
int UI_GM_run_member_dialog(UI_GM_s* edit) {
  if (!edit || !edit->list) return UI_GM_ANSWER_OK;
  CMEM_pool_s* pool = CMEM_private_create_pool("UI_GM_run_dialog", 1024);
  UI_GM_s* gm = UI_GM_create(pool);
  // Having a turning record is not enough: its turning_list must be set too, or the member run is
  // treated as an ordinary one with the heading shown.
  const bool turning = edit->turning && edit->turning->turning_list;
  const char* help = nullptr;
  if (turning) {
    *gm->turning = *edit->turning;
    gm->owner = edit->owner;
    help = "UI_CAM_TURN_EDIT_MEMBER";
  }
  // The member run pushes no scope of its own: keep the guard's pop balanced.
  SEL_push_default_scope(kSelectionScope);
  EndGuard end(gm, pool, true);
  gm->list = edit->list;
  gm->current = edit->current;
  gm->list_colour = edit->list_colour;
  UI_GM_set_name(gm, "Edit Member");
  copy_custom_data(gm, edit->default_data_custom, edit->default_corner);
  // The turning machining mode is set before the first member is loaded, so
  // that a member left unchanged compares equal to what was loaded.
  if (turning) {
    gm->working_data->mode = 5;
    gm->default_data_custom->mode = 5;
  }
  // The first member is current: its data loaded, the item in the list's colour, the member highlighted.
  BND_boundary_s* boundary = GM_ask_item_boundary(gm->current);
  // An item without a boundary, or a boundary without members, opens the run with no current
  // member set here and nothing highlighted.
  if (boundary && boundary->members->first) {
    gm->current_member = boundary->members->first;
    UI_GM_load_member_data(gm, boundary, gm->current_member);
    // The whole item is drawn first and the member after it, so that the highlight is not covered.
    GM_display_item(gm->current, gm->list_colour, 2);
    UI_GM_highlight_member(gm, boundary, gm->current_member, 0, 2);
  }
  // Taken from the edit run after the member has been loaded, so that these three values are the
  // edit dialog's own. Both contexts must have their member data and offset records by now.
  gm->member_bnd_data->offset->on = edit->member_bnd_data->offset->on;
  gm->member_bnd_data->offset->value = edit->member_bnd_data->offset->value;
  gm->member_bnd_data->ignore_fine_finish = edit->member_bnd_data->ignore_fine_finish;
  UI_GM_register_member_redisplay(gm);
  CAM_item_id_s* shown = nullptr;
  const int shown_count =
      UI_GM_build_member_items(pool, edit->member_items, edit->member_item_count, turning, &shown);
  // No trailer is passed, so none of the OK, Back or Cancel procedures above are attached to the
  // member run.
  return answer_of(run_base(gm, shown, shown_count, nullptr, "Edit Member", nullptr, help));
}
