// Hole loops of a face: stepping through them or picking one of their
// edges, marking each ignored or kept, and showing the face by its loops.
#include "geometry/ui_geom_loops.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/ui_cam_items.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/geom/display.hpp"
#include "host/geom/face_loops.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection_record.hpp"
#include "platform/translate.hpp"

namespace {

constexpr const char* kTitle = "Loops in Face Custom Status";
constexpr const char* kCue = "Edit Custom Status of Loop in Face";

// The header's record is read as the ring node of the face item, so a hole list must carry that
// node there; a null header gives NULL_TAG.
tag_t face_of(const RING_header_s* holes) {
  return holes ? CAMGEOM_ask_item_tag(static_cast<const RING_node_s*>(holes->record)) : NULL_TAG;
}

// The edges of the face's hole loop that holds the edge; none when no loop does.
std::vector<tag_t> loop_edges(tag_t face, tag_t edge) {
  // The matching loop is returned as a copy, because the lists belong to a temporary that ends
  // with this function.
  for (const std::vector<tag_t>& loop : PX_face_ask_hole_loops(face).lists)
    if (std::find(loop.begin(), loop.end(), edge) != loop.end()) return loop;
  return {};
}

void highlight(const std::vector<tag_t>& edges, bool on) {
  DSS_HILT_highlight_list(static_cast<int>(edges.size()), edges.data(), on, 1);
}

// The loop node of the hole list that holds the edge; null when none does.
RING_node_s* loop_of_edge(const RING_header_s* holes, tag_t edge, int* index) {
  const tag_t face = face_of(holes);
  // Positions start at 1 and advance even over nodes without loop data, so they agree with the
  // node's place in the ring and with the total from RING_count. If the second node has no data,
  // the third is still 3.
  int at = 1;
  for (RING_node_s* n = holes ? holes->first : nullptr; n; n = n->next, ++at) {
    const CAMGEOM_hole_loop_s* loop = CAMGEOM_ask_hole_loop(n);
    if (!loop) continue;
    // A node stores one entity of its loop, not all the edges. The whole loop is looked up again
    // from the face, so any edge of that loop finds the node.
    const std::vector<tag_t> edges = loop_edges(face, loop->entity);
    if (std::find(edges.begin(), edges.end(), edge) != edges.end()) {
      if (index) *index = at;
      return n;
    }
  }
  return nullptr;
}

// State shared by the callbacks, each of which gets it as its client pointer. The current node is
// the one highlighted, and toggle holds its mark until store_toggle writes it into the loop. The
// hole list is borrowed from the caller.
struct LoopsDialog {
  RING_header_s* holes = nullptr;
  RING_node_s* current = nullptr;
  int toggle = 0;
  int index = 1;
  int count = 0;
  // Set by shown once the dialog is up and null at other times; make_current tests it before
  // writing to the toggle item.
  MT_dialog_s* dialog = nullptr;
  ZQUI_selection_s selection;
};

void show_lines(const LoopsDialog* d) {
  mtPromptArea("");
  mtPromptArea(platform::translate(kCue));
  mtMessage(platform::translate_fill("Edit Loop %I of %I in Face ", {std::to_string(d->index), std::to_string(d->count)})
                .c_str());
}

// Writes to whichever loop is current at the call, so step runs it before moving on; afterwards
// the mark would land on the wrong loop.
void store_toggle(LoopsDialog* d) {
  if (CAMGEOM_hole_loop_s* loop = CAMGEOM_ask_hole_loop(d->current)) loop->status = d->toggle;
}

// Callers turn off the old loop's highlight first, since this only lights the new one. The toggle
// is refreshed from the loop's stored status, or 0 for a node without loop data.
void make_current(LoopsDialog* d, RING_node_s* node, int index) {
  d->current = node;
  d->index = index;
  UI_GEOM_loop_highlight(node, true);
  const CAMGEOM_hole_loop_s* loop = CAMGEOM_ask_hole_loop(node);
  d->toggle = loop ? loop->status : 0;
  if (d->dialog) mtSetItemInt(d->dialog, 0, d->toggle);
}

int toggle_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  static_cast<LoopsDialog*>(client)->toggle = mtAskItemInt(cb->dialog, cb->index);
  return 0;
}

// Unlights and stores the old loop before moving, then wraps at both ends: with 3 loops, Next from
// 3 goes to 1 and Previous from 1 goes to 3.
int step(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<LoopsDialog*>(client);
  UI_GEOM_loop_highlight(d->current, false);
  store_toggle(d);
  // With a single loop there is nowhere to step, so the button's index ends the dialog and becomes
  // its answer.
  if (d->count < 2) {
    mtEndEventLoop(cb->dialog, cb->index);
  } else if (cb->index == UI_GEOM_LOOPS_NEXT) {
    const bool wrap = !d->current->next;
    make_current(d, wrap ? d->holes->first : d->current->next, wrap ? 1 : d->index + 1);
  } else {
    const bool wrap = !d->current->previous;
    make_current(d, wrap ? d->holes->last : d->current->previous, wrap ? d->count : d->index - 1);
  }
  show_lines(d);
  return 0;
}

int takes_edge(ZQUI_selection_s*, tag_t object, void* client) {
  // Every edge of the face may be picked; the pick tells a hole loop's edge from the others.
  const RING_header_s* holes = static_cast<LoopsDialog*>(client)->holes;
  const host::geom::Entity* face = host::geom::find(face_of(holes));
  if (!face) return 0;
  for (const std::vector<tag_t>& loop : face->loops)
    if (std::find(loop.begin(), loop.end(), object) != loop.end()) return 1;
  return 0;
}

int edge_picked(ZQUI_selection_s* selection, void* client) {
  auto* d = static_cast<LoopsDialog*>(client);
  // Only the latest pick counts; an empty pick list takes the same path as an edge outside the
  // hole loops.
  const tag_t edge = selection->pick.empty() ? NULL_TAG : selection->pick.back().tag;
  int index = 0;
  if (RING_node_s* node = edge ? loop_of_edge(d->holes, edge, &index) : nullptr) {
    UI_GEOM_loop_highlight(d->current, false);
    make_current(d, node, index);
  } else {
    mtInformationDialog(platform::translate(kTitle), {platform::translate("Not a valid"), platform::translate("loop in face")});
    if (edge) DISP_unhighlight(edge);
  }
  SEL_free_list(selection, 0);
  // Runs on both paths, so the current loop ends up highlighted after a refused pick as well.
  if (d->current) UI_GEOM_loop_highlight(d->current, true);
  show_lines(d);
  return 0;
}

// Stores the mark of the loop on show, which step has not written yet if the user changed it last.
int accept(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* d = static_cast<LoopsDialog*>(client);
  store_toggle(d);
  UI_GEOM_loop_highlight(d->current, false);
  return 1;
}

int shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<LoopsDialog*>(client);
  d->dialog = cb->dialog;
  show_lines(d);
  return 0;
}

}  // namespace

// The face comes from the loop's own data, so no list header is needed. A node without loop data
// or face item is skipped silently.
void UI_GEOM_loop_highlight(const RING_node_s* node, bool on) {
  const CAMGEOM_hole_loop_s* loop = CAMGEOM_ask_hole_loop(node);
  if (!loop || !loop->face_item) return;
  highlight(loop_edges(CAMGEOM_ask_item_tag(loop->face_item), loop->entity), on);
}

void UI_GEOM_loops_display(RING_header_s* holes, bool on) {
  const RING_node_s* face_item = holes ? static_cast<const RING_node_s*>(holes->record) : nullptr;
  if (!face_item) return;
  if (!holes->first) {
    CAMGEOM_highlight_item(face_item, on);
    return;
  }
  const tag_t face = CAMGEOM_ask_item_tag(face_item);
  // There is no return between this call and its matching end, so the series is closed whenever it
  // is opened.
  DSS_ATTR_begin_series_of_changes(0);
  highlight(PX_face_ask_periph_edges(face), on);
  // The first edge stands for its loop when asking the status. Loops with status 1, the ignored
  // ones, are left as they are whether on is true or false.
  for (const std::vector<tag_t>& loop : PX_face_ask_hole_loops(face).lists)
    if (!loop.empty() && CAMGEOM_ask_solid_hole_status(holes, loop.front()) == 0) highlight(loop, on);
  DSS_ATTR_end_series_of_changes();
}

void UI_GEOM_loops_draw_ignored(RING_header_s* holes, int colour) {
  const tag_t face = face_of(holes);
  const PX_edge_lists_s loops = PX_face_ask_hole_loops(face);
  // Leaves before the display series is opened, so nothing has to be closed here.
  if (!face || loops.lists.empty()) return;
  DSS_ATTR_begin_series_of_changes(0);
  for (const std::vector<tag_t>& loop : loops.lists)
    if (!loop.empty() && CAMGEOM_ask_solid_hole_status(holes, loop.front()) == 1)
      CAMGEOM_display_entity(loop.front(), colour, 2);
  DSS_ATTR_end_series_of_changes();
}

int UI_GEOM_loops_in_face_dialog(RING_header_s* holes, bool editing) {
  if (!holes || !holes->first) return MT_ANSWER_CANCEL;
  LoopsDialog d;
  d.holes = holes;
  d.count = RING_count(holes);
  // Runs before the dialog exists, so the first toggle value reaches it through the int_value
  // pointer below.
  make_current(&d, holes->first, 1);
  SEL_set_defaults(&d.selection, 4, 0x1000000, takes_edge, edge_picked, &d);
  SEL_clear_filter(&d.selection);
  SEL_enable_wires_and_edges(&d.selection);
  int answer = MT_ANSWER_CANCEL;
  // The items are rebuilt on each round while d keeps the loop, index and toggle, so a reopened
  // dialog carries on where it was.
  for (;;) {
    MT_item_s items[7];
    MT_initialize_item(&items[0], MT_KIND_TOGGLE, "Ignore Loop in Face");
    items[0].int_value = &d.toggle;
    MT_add_callback(&items[0], MT_REASON_VALUE_CHANGED, toggle_changed, &d);
    MT_initialize_item(&items[1], MT_KIND_NONE, "");
    // The two arrows must stay at positions 2 and 3: step compares the item index with
    // UI_GEOM_LOOPS_NEXT, and the answers below use the same numbers.
    UI_CAM_arrow_button(&items[2], "##24Previous", UI_CAM_kLeftArrow, step, &d);
    UI_CAM_arrow_button(&items[3], "##28Next", UI_CAM_kRightArrow, step, &d);
    MT_initialize_item(&items[4], MT_KIND_OK_HOOK, "");
    items[4].dialog_fn = accept;
    items[4].dialog_client = &d;
    MT_initialize_item(&items[5], MT_KIND_SELECTION, "");
    SEL_bind_selection_item(&items[5], &d.selection);
    MT_initialize_item(&items[6], MT_KIND_SHOW_HOOK, "");
    items[6].dialog_fn = shown;
    items[6].dialog_client = &d;
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    attrs.flags = MT_DLG_FLAG_STANDARD;
    answer = mtDialogExtended(platform::translate(kCue).c_str(), platform::translate(kTitle).c_str(), 7, items, &attrs);
    // The dialog has closed, so a later make_current must not write to it.
    d.dialog = nullptr;
    if (answer == MT_ANSWER_OK || answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL) break;
    if ((answer == UI_GEOM_LOOPS_PREVIOUS || answer == UI_GEOM_LOOPS_NEXT) && d.count < 2) break;
  }
  SEL_free_list(&d.selection, 0);
  // Endings other than OK do not pass through accept, so the loop highlight is cleared here too
  // before the face is shown again, by its loops when editing or as a whole item otherwise.
  UI_GEOM_loop_highlight(d.current, false);
  if (editing)
    UI_GEOM_loops_display(holes, true);
  else
    CAMGEOM_highlight_item(static_cast<const RING_node_s*>(holes->record), true);
  return answer;
}
