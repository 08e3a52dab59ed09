// Create Boundary: members from picked curves and edges (a pick of several
// that form a loop is sorted into it), from a chain, or from points; each
// boundary is finished into the part geometry by OK or "Create Next
// Boundary". Buttons that need work outside the event loop end it with a
// private answer that the run handles before showing the dialog again.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "boundary/cui_bndml_bnd_internal.hpp"
#include "boundary/cui_bndml_geom.hpp"
#include "boundary/cui_bndml_items.hpp"
#include "boundary/cui_bndml_member.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_items.hpp"
#include "framework/ui_cam_util.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "host/toolkit/selection_menus.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace {

// These answers end the toolkit's event loop through cr_end_with and reach cr_loop. There 1005,
// 1006 and 1008 each run their step and the dialog is built again, while 1007 is turned into -2,
// so the run ends as it does after OK.
constexpr int kCrConstruct = 1005;
constexpr int kCrPlane = 1006;
constexpr int kCrNoMore = 1007;
constexpr int kCrChaining = 1008;

constexpr const char* kCrHelp = "UI_CAM_CREATE_BOUND";
constexpr int kCrGestures = 12;
constexpr unsigned kCrOptions = 0x1000100;
constexpr int kCrChainGestures = 4;
constexpr unsigned kCrChainOptions = 0x1000000;
constexpr int kCrPointMethods[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr int kCrPointScope = 3;
constexpr double kCrAngleTolerance = 0.5;  // degrees, the section's angular tolerance

// Toolkit indexes of one build; 0 for an absent item (the selection is 0).
struct CrItems {
  int point_menu = 0, type = 0, plane = 0, side = 0, tool = 0;
  UI_BND_tolerance_rows_s tolerances;
  int stock_toggle = 0, stock = 0, feed_toggle = 0, unit = 0, feed = 0, start_toggle = 0, start_row = 0,
      end_toggle = 0, end_row = 0, chaining = 0, remove_last = 0, create_next = 0;
};

// State of one run, handed to the callbacks as their client pointer. The option menus are bound to
// the addresses of its int fields, so the object has to stay in place while a dialog is up. The
// context holds what outlives a dialog; the index fields mirror it for the menus.
struct CrRun {
  CUI_BNDML_create_context_s* c = nullptr;
  bool points = false;
  ZQUI_selection_s selection;
  UI_SC_data_s sc;
  UI_POINT_frame_s frame{};
  MT_dialog_s* dialog = nullptr;
  CrItems idx;
  std::vector<MT_item_s> items;
  int type_index = 0, plane_index = 0, side_index = 0, tool_index = 0;
  int use_tolerances = 0, use_stock = 0, use_feed = 0, feed_unit = 0, use_start = 0, use_end = 0;
  std::string intol, outtol, stock, feed;

  bool check_or_trim() const { return c->kind == GEOM_TYPE_CHECK || c->kind == GEOM_TYPE_TRIM; }
  bool blank310() const { return c->kind == GEOM_TYPE_BLANK && c->code == CUI_BNDML_kCodeBlankFirst; }
  // The stock, feed and post-command rows exist just while the custom data group is open, and not
  // for check or trim boundaries or the first blank boundary.
  bool stock_items() const { return !check_or_trim() && c->member_data_shown && !blank310(); }
  int members() const { return c->boundary ? c->boundary->count : 0; }
  CUI_BNDML_create_context_s& context() const { return *c; }
};

CrRun* cr_of(void* client) { return static_cast<CrRun*>(client); }

// --- prompt and sensitivities ------------------------------------------------------

void cr_prompt(CrRun& run) {
  CUI_BNDML_create_context_s& c = *run.c;
  cui_bndml_show_create_prompt(&c);
  // The base text is taken out of c.prompt first because the finished prompt is written back into
  // the same buffer. With two members already in the boundary the result ends in "Select object
  // #3".
  const std::string base = platform::translate(c.prompt);
  char text[sizeof c.prompt];
  if (c.chain_state == 1 || c.chain_state == 2)
    std::snprintf(text, sizeof text, "%s - %s", base.c_str(),
                  platform::translate(c.chain_state == 1 ? "Select chain start" : "Select chain end").c_str());
  else
    std::snprintf(text, sizeof text, "%s - %s #%d", base.c_str(), platform::translate("Select object").c_str(),
                  run.members() + 1);
  // snprintf can cut a translated text in the middle of a multi-byte character. The prefix keeps
  // whole characters and leaves one byte for the terminator.
  const std::string_view kept = platform::utf8_prefix(text, sizeof c.prompt - 1);
  std::copy(kept.begin(), kept.end(), c.prompt);
  c.prompt[kept.size()] = '\0';
  mtClearStatusArea();
  mtPromptArea(c.prompt);
}

// Decides whether another boundary may be started. The minimum of one member, or two for points,
// is the one cr_finish uses, so the button is not offered for a boundary that cr_finish would
// leave unfinished. The first blank boundary also needs a part geometry that holds no valid
// boundary yet.
bool cr_next_sensitive(const CrRun& run) {
  const CUI_BNDML_create_context_s& c = *run.c;
  if (c.purpose == 2) return false;
  if (c.code == CUI_BNDML_kCodeBlankFirst)
    return run.members() > 0 && BNDGetNumberOfValidBoundaries(c.part_geometry) < 1;
  if (c.code == CUI_BNDML_kCodeSided || c.code == 330) return false;
  return run.members() >= (run.points ? 2 : 1);
}

bool cr_post_toggle_sensitive(const CrRun& run, unsigned set) {
  return !run.blank310() && cui_bndml_post_set_has_events(set);
}

void cr_sensitivities(CrRun& run) {
  // Before cr_shown and after the dialog has closed there is no dialog to change; cr_build sets
  // the first state of the two member buttons itself.
  if (!run.dialog) return;
  const auto set = [&](int index, bool on) {
    // Index 0 marks an item that this build left out, so it is skipped.
    if (index) mtChangeItemSensitivity(run.dialog, index, on);
  };
  set(run.idx.remove_last, run.members() > 0);
  set(run.idx.create_next, cr_next_sensitive(run));
  cui_bndml_sense_member_data(run.dialog, run);
  set(run.idx.start_toggle, cr_post_toggle_sensitive(run, run.c->member_data.start_post_set));
  set(run.idx.end_toggle, cr_post_toggle_sensitive(run, run.c->member_data.end_post_set));
}

// --- member data --------------------------------------------------------------------

// Reads and checks the member data from the dialog: 0, or the failure's code.
int cr_read_member_data(CrRun& run) {
  // Brings the values on screen into the bound fields before they are checked. Without a dialog,
  // as when cr_loop runs a step between two dialogs, the fields already hold the last values.
  if (run.dialog) MT_update_dialog_data(run.dialog);
  APP_BND_MEMBER& m = run.c->member_data;
  // The tool position is stored before the check, so it is kept even when a typed value is
  // refused.
  m.tool_position = run.tool_index;
  return cui_bndml_store_typed_member_data(run, &m);
}

void cr_invalid(int code) {
  mtErrorDialog(platform::translate("Invalid Parameters"), {platform::translate(cui_bndml_custom_data_message(code))});
}

void cr_write_member_data(const CUI_BNDML_create_context_s& c, RING_node_s* member, bool post_sets) {
  // With the custom data group closed, the member gets no data of its own here. A null member is
  // accepted, which lets the chain loop pass on the result of a failed add unchecked.
  if (!member || !c.member_data_shown) return;
  const APP_BND_MEMBER& m = c.member_data;
  BNDPutMemberAppTolerances(c.boundary, member, m.use_tolerances, m.intol, m.outtol);
  BNDPutMemberAppStock(c.boundary, member, m.use_stock, m.stock);
  BNDPutMemberAppCutFeed(c.boundary, member, m.use_cut_feed, m.cut_feed);
  if (!post_sets) return;
  // Set 1 belongs to the start of the member and set 2 to its end.
  BNDPutMemberAppPostSet(c.boundary, member, 1, m.start_post_set, m.use_start_post);
  BNDPutMemberAppPostSet(c.boundary, member, 2, m.end_post_set, m.use_end_post);
}

// Only the first member added receives the post-command sets.
void cr_clear_post_sets(CrRun& run) {
  // The sets are cleared in three places: the member data, the run's toggles and the items on
  // screen. If the items were left on, the next MT_update_dialog_data would bring the toggles back
  // into the run.
  APP_BND_MEMBER& m = run.c->member_data;
  m.start_post_set = m.end_post_set = 0;
  m.use_start_post = m.use_end_post = 0;
  run.use_start = run.use_end = 0;
  if (run.dialog) {
    if (run.idx.start_toggle) mtSetItemInt(run.dialog, run.idx.start_toggle, 0);
    if (run.idx.end_toggle) mtSetItemInt(run.dialog, run.idx.end_toggle, 0);
  }
}

// --- members ------------------------------------------------------------------------

void cr_remove_member(CrRun& run, bool touch_selection) {
  CUI_BNDML_create_context_s& c = *run.c;
  RING_header_s* b = c.boundary;
  if (!b || !b->last) return;
  RING_node_s* member = b->last;
  // The Remove button passes true, and the object must then leave the selection too. The deselect
  // callback passes false, because the selection has already let the object go.
  if (!run.points && touch_selection) {
    const tag_t entity = static_cast<tag_t>(BND_classic_member(member)->eid);
    // An object that is no longer in the selection list stops the removal, so the member stays as
    // well.
    if (!SEL_is_on_list(&run.selection, entity)) return;
    DISP_unhighlight(entity);
    SEL_remove_from_list(&run.selection, entity);
  }
  // The polygon is drawn as a whole, so it is erased with color -1 while the old member is still
  // in it, then drawn again from the members that remain.
  if (run.points) BNDDrawBoundary(b, -1);
  BND_remove_member_data(b, member);
  if (run.points && b->count > 0) BNDDrawBoundary(b, c.color);
}

void cr_after_members(CrRun& run) {
  cr_prompt(run);
  cr_sensitivities(run);
}

// Adds a picked curve or edge; false when it was refused.
bool cr_add_object(CrRun& run, tag_t object, const double position[3], const double matrix[9]) {
  CUI_BNDML_create_context_s& c = *run.c;
  // The typed values are checked before anything is added. On failure the object loses its
  // highlight, the message is shown and the boundary stays as it was.
  if (const int code = cr_read_member_data(run); code != 0) {
    DISP_unhighlight(object);
    cr_invalid(code);
    return false;
  }
  // With an automatic plane and no chain being picked, a temporary boundary joining the existing
  // members to the new object gives the plane. It is written to the header before BNDAddMember
  // runs, and the temporary boundary is deleted at once. No temporary boundary means the plane
  // stays as it is.
  if (c.chain_state == 0 && c.plane_type == 1) {
    if (RING_header_s* connect = BNDCreateConnectMember(c.boundary, object)) {
      BND_classic_header_s* h = BND_classic_header(c.boundary);
      BNDFindBoundaryPlane(connect, 1, c.plane_origin, c.plane_matrix, h->plane_origin, h->plane_matrix);
      BND_classic_delete(connect);
    }
  }
  RING_node_s* member = BNDAddMember(c.boundary, object, c.member_data.tool_position, position, matrix);
  if (!member) return false;
  cr_write_member_data(c, member, true);
  // Clearing after the first successful add is what keeps the post-command sets off the members
  // that follow, including the rest of the same pick.
  if (c.member_data_shown) cr_clear_post_sets(run);
  cr_sensitivities(run);
  return true;
}

int cr_selection_cb(ZQUI_selection_s* selection, void* client) {
  CrRun& run = *cr_of(client);
  CUI_BNDML_create_context_s& c = *run.c;
  if (!c.boundary) return 0;
  if (selection->state == SEL_STATE_DESELECTED) {
    // Deselecting the last member's object takes the member back.
    const BND_classic_member_s* last = c.boundary->last ? BND_classic_member(c.boundary->last) : nullptr;
    const auto& gone = selection->deselected;
    if (last && std::find(gone.begin(), gone.end(), static_cast<tag_t>(last->eid)) != gone.end())
      cr_remove_member(run, false);
    cr_after_members(run);
    return 0;
  }
  if (selection->state != SEL_STATE_SELECTED) return 0;
  std::vector<tag_t> objects;
  SEL_ask_selected_objects(selection, &objects);
  objects.erase(std::remove(objects.begin(), objects.end(), NULL_TAG), objects.end());
  // Several objects are grouped into loops by the length tolerance and the first loop alone is
  // used. If no loop is found, the objects are added as they were listed.
  if (objects.size() > 1) {
    const std::vector<std::vector<tag_t>> loops = SC_sort_wireframes(objects, EQ_ask_length_tolerance());
    if (!loops.empty()) objects = loops.front();
  }
  double matrix[9];
  DSS_VIEW_ask_3x3(DISPLAY_ask_tag_of_active_vseq(selection->pick_view), matrix);
  // The objects are added from the back: a sorted loop of a, b, c gives the members c, b, a, and c
  // is the one that receives the post-command sets. All of them share the one pick position and
  // the matrix of the view it was made in.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) cr_add_object(run, *it, selection->pick_position, matrix);
  SEL_empty_pick(selection);
  cr_after_members(run);
  return 0;
}

void cr_add_point(CrRun& run, const double point[3]) {
  CUI_BNDML_create_context_s& c = *run.c;
  if (const int code = cr_read_member_data(run); code != 0) {
    cr_invalid(code);
    return;
  }
  if (!c.boundary) return;
  RING_node_s* member = BNDML_add_point_member(c.boundary, point, c.member_data.tool_position);
  // No member comes back when the point repeats the one before it. The boundary is unchanged then,
  // and so are the post-command sets, which wait for the next accepted point.
  if (!member) {
    mtErrorDialog(platform::translate("Boundary Error"), {platform::translate("Point cannot be selected twice in a row")});
    return;
  }
  cr_write_member_data(c, member, true);
  if (c.member_data_shown) cr_clear_post_sets(run);
  BNDDrawBoundary(c.boundary, c.color);
}

void cr_point_picked(tag_t point, void* client) {
  CrRun& run = *cr_of(client);
  if (point != NULL_TAG) {
    double xyz[3];
    ES_ask_coordinates_of_point(point, xyz);
    cr_add_point(run, xyz);
  }
  // The pick is armed again after each point, with this function as its own callback, so points
  // can follow one another without a button press. A null point adds nothing but still arms the
  // next pick.
  UI_SEL_activate(&run.frame, platform::translate("Define Construct Point").c_str(), cr_point_picked, &run);
  cr_after_members(run);
}

// Answer 1005: the point constructor until it gives no point.
void cr_construct_points(CrRun& run) {
  POINT_options_s options;
  POINT_ask_default_options(&options);
  options.repeat = true;
  {
    // The constructor throws on a pick it refuses: the scope goes with it.
    const platform::SelectionScopeGuard scope(kCrPointScope);
    for (;;) {
      tag_t point = NULL_TAG;
      // The answer -2 together with a real point continues the loop; any other answer or a null
      // point ends it. Points added before that stay in the boundary.
      if (POINT_construct(&options, &point) != -2 || point == NULL_TAG) break;
      double xyz[3];
      ES_ask_coordinates_of_point(point, xyz);
      cr_add_point(run, xyz);
    }
  }
  cr_after_members(run);
}

}  // namespace

void cui_bndml_add_chain_members(CUI_BNDML_create_context_s* context, ZQUI_selection_s* selection) {
  // Without a boundary under construction or a selection there is nothing to extend, and the
  // context is left untouched.
  if (!context || !context->boundary || !selection) return;
  CUI_BNDML_create_context_s& c = *context;
  RING_header_s* b = c.boundary;
  std::vector<tag_t> listed;
  listed.reserve(selection->objects.size());
  for (const SEL_selected_object_s& o : selection->objects) listed.push_back(o.tag);
  // The list may still hold objects that are members already, so adding starts behind the last
  // member's object. With a, b, c, d listed and b as the last member, from is 2 and c and d are
  // added. If the last member is not listed, adding starts at the front.
  std::size_t from = 0;
  if (b->last) {
    const tag_t last = static_cast<tag_t>(BND_classic_member(b->last)->eid);
    const auto at = std::find(listed.begin(), listed.end(), last);
    from = at == listed.end() ? 0 : static_cast<std::size_t>(at - listed.begin()) + 1;
  }
  // The start parameters come from the first two new objects, so a single new object goes in with
  // both values unset. In the example above, 4 >= 2 + 2 holds and c and d are used.
  double start = BND_CHAIN_PARAMETER_UNSET, end = BND_CHAIN_PARAMETER_UNSET;
  if (listed.size() >= from + 2) BNDFindParamsStartChaining(listed[from], listed[from + 1], &start, &end);
  const double tol = EQ_ask_number_tolerance();
  for (std::size_t k = from; k < listed.size(); ++k) {
    const bool set = std::abs(start - BND_CHAIN_PARAMETER_UNSET) > tol && std::abs(end - BND_CHAIN_PARAMETER_UNSET) > tol;
    RING_node_s* member = BNDAddChainingMember(b, listed[k], c.member_data.tool_position, start, end);
    cr_write_member_data(c, member, false);
    // The parameters apply to the first member made. They are kept while adds fail and reset after
    // the first success, so that later members of the chain do not inherit them.
    if (member && set) start = end = BND_CHAIN_PARAMETER_UNSET;
  }
  cui_bndml_show_create_prompt(context);
  // The chain members were written without post-command sets, and the sets are dropped here so
  // that they do not pass to a member added later.
  APP_BND_MEMBER& m = c.member_data;
  m.start_post_set = m.end_post_set = 0;
  m.use_start_post = m.use_end_post = 0;
}

namespace {

void cr_chaining(CrRun& run) {
  CUI_BNDML_create_context_s& c = *run.c;
  ZQUI_selection_s& s = run.selection;
  // Runs between two dialogs. The collectors and the selection callback are switched off while the
  // chain is picked; otherwise cr_selection_cb could add the same objects a second time. Callback,
  // mode and options are put back afterwards whether or not a chain was chosen.
  UI_SC_disable_collectors(&run.sc);
  cui_bndml_show_create_prompt(&c);
  const SEL_selection_cb_fn callback = s.callback;
  s.callback = nullptr;
  s.mode = kCrChainGestures;
  s.options = kCrChainOptions;
  if (cr_read_member_data(run) == 0 &&
      SEL_select_chaining(&s, c.prompt, EQ_ask_length_tolerance()) > 0)
    cui_bndml_add_chain_members(&c, &s);
  s.callback = callback;
  s.mode = kCrGestures;
  s.options = kCrOptions;
  UI_SC_enable_collectors(&run.sc);
  UI_SC_set_allowThreadCrvs(&s, 1);
  if (run.sc.section) UI_SC_collector_enable_section(&run.sc, run.sc.section);
  // cui_bndml_add_chain_members clears the sets in the context; the toggles of this run have to
  // follow before the dialog is built again.
  run.use_start = run.use_end = 0;
}

// Finishes the boundary under construction (OK and Create Next Boundary).
void cr_finish(CrRun& run) {
  CUI_BNDML_create_context_s& c = *run.c;
  const bool allowed_codes = c.code == CUI_BNDML_kCodeBlankFirst || c.code == CUI_BNDML_kCodeSided || c.code == 330;
  if (c.boundary) {
    if (run.dialog) MT_update_dialog_data(run.dialog);
    RING_header_s* b = c.boundary;
    // A point boundary without a Type item counts as closed, type 0, whatever type_index holds.
    int type = run.idx.type ? run.type_index : 0;
    if (run.points) {
      if (b->count > 0) BNDDrawBoundary(b, -1);
    } else {
      SEL_free_list(&run.selection, 1);
      type = run.type_index;
    }
    // A boundary that is too short, such as a single point, is not finished and stays in
    // c.boundary. Create Next Boundary then goes on with it, and after OK the guard discards it.
    if (b->count >= (run.points ? 2 : 1)) {
      BND_classic_header_s* h = BND_classic_header(b);
      h->boundary_type = type;
      c.boundary_type = type;
      c.plane_type = run.plane_index;
      h->plane_type = c.plane_type;
      double origin[3], matrix[9];
      // The plane is worked out from the complete boundary and stored before the custom data, the
      // trimming and the insertion into the part geometry, so that those steps see the final
      // plane.
      BNDFindBoundaryPlane(b, c.plane_type, c.plane_origin, c.plane_matrix, origin, matrix);
      BNDUpdateBoundaryPlane(b, c.plane_type, origin, matrix);
      c.material_side = run.side_index;
      // The header counts sides from 1, the menu and the context from 0: Outside is 1 here and is
      // stored as 2.
      h->material_side = run.side_index + 1;
      if (!run.points) BNDHandleFirstLastMemberParams(b);
      cui_bndml_put_boundary_custom_data(b, &c);
      BNDTrimBoundary(b);
      cui_bndml_insert_boundary_in_part_geom(b, &c);
      if (c.purpose == 1) BNDRemoveSolidFaceAssociativity(c.part_geometry);
      int values[4] = {c.color, 0, 0, 0};
      BNDDisplayBoundary(b, 0, &values[0], &values[1], &values[2], &values[3], BND_get_tool_position_display(c.code));
      // The part geometry holds the boundary now. Clearing the pointer keeps CrRunGuard from
      // deleting it.
      c.boundary = nullptr;
    }
  }
  if (allowed_codes) cui_bndml_more_boundaries_allowed(&c);
}

// A new boundary under construction of the context's kind; it carries the
// context's plane type, which a cancelled user plane returns to.
RING_header_s* cr_new_ring(CUI_BNDML_create_context_s& c) {
  RING_header_s* ring = cui_bndml_create_boundary_ring(&c, NULL_TAG, c.kind, 0, 0);
  BND_classic_header(ring)->plane_type = c.plane_type;
  return ring;
}

int cr_ok(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  cr_finish(*cr_of(client));
  return 1;
}

int cr_end_with(DLG_cb_data_s* cb, int answer) {
  mtEndEventLoop(cb->dialog, answer);
  return 0;
}

int cr_next_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  CrRun& run = *cr_of(client);
  CUI_BNDML_create_context_s& c = *run.c;
  cr_finish(run);
  // When no further boundary is allowed, the dialog ends as if OK had been pressed; cr_finish has
  // already done the work of OK.
  if (!cui_bndml_more_boundaries_allowed(&c)) return cr_end_with(cb, kCrNoMore);
  // The pointer is null if cr_finish inserted the boundary. One that was too short is still here
  // and is continued instead of being replaced.
  if (!c.boundary) {
    cui_bndml_default_boundary_kind(&c);
    c.boundary = cr_new_ring(c);
  }
  // With the group open, the rows depend on kind and code through stock_items(). The items cannot
  // be added or dropped in place here, so the loop ends with an answer that makes cr_loop just
  // build the dialog again.
  if (c.code == CUI_BNDML_kCodeBlankFirst && !run.check_or_trim() && c.member_data_shown)
    return cr_end_with(cb, CUI_BNDML_kAnswerShowGroup);
  cr_after_members(run);
  return 0;
}

int cr_remove_pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  CrRun& run = *cr_of(client);
  cr_remove_member(run, true);
  cr_after_members(run);
  return 0;
}

int cr_button_answer(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  CrRun& run = *cr_of(client);
  return cr_end_with(cb, cb->index == run.idx.chaining ? kCrChaining : CUI_BNDML_kAnswerShowGroup);
}

int cr_option_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  CrRun& run = *cr_of(client);
  CUI_BNDML_create_context_s& c = *run.c;
  MT_update_dialog_data(cb->dialog);
  if (cb->index == run.idx.type) {
    c.boundary_type = run.type_index;
    // The side names follow the type, Left and Right for open, Inside and Outside for closed. The
    // index keeps its meaning of 0 or 1, so the chosen side stays valid when the names change.
    const bool open = run.type_index == 1;
    if (run.idx.side)
    {
      static const char* const kOpenSides[] = {"##11Left", "##11Right"};
      static const char* const kClosedSides[] = {"Inside", "Outside"};
      MT_change_option_menu_options(cb->dialog, run.idx.side, 2, open ? kOpenSides : kClosedSides);
    }
  } else if (cb->index == run.idx.side) {
    c.material_side = run.side_index;
  } else if (cb->index == run.idx.tool) {
    c.member_data.tool_position = run.tool_index;
  } else if (cb->index == run.idx.plane) {
    c.plane_type = run.plane_index;
    // A user-defined plane is asked for in a dialog of its own, so the event loop has to end
    // first; cr_user_plane then runs from cr_loop.
    if (run.plane_index == 0) return cr_end_with(cb, kCrPlane);
  }
  return 0;
}

int cr_toggle_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  CrRun& run = *cr_of(client);
  MT_update_dialog_data(cb->dialog);
  cr_sensitivities(run);
  return 0;
}

int cr_point_method(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  CrRun& run = *cr_of(client);
  UI_POINT_set_base_mode_cb(&run.frame, mtAskItemInt(cb->dialog, cb->index));
  // A nonzero result means the method cannot be served by picking in this dialog, so the point
  // constructor takes over outside the event loop.
  if (UI_SEL_activate(&run.frame, platform::translate("Define point").c_str(), cr_point_picked, &run) != 0)
    return cr_end_with(cb, kCrConstruct);
  return 0;
}

int cr_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  CrRun& run = *cr_of(client);
  CUI_BNDML_create_context_s& c = *run.c;
  // From here until the dialog closes, the handle lets the callbacks read and change the items on
  // screen.
  run.dialog = cb->dialog;
  c.dialog = cb->dialog;
  if (run.points) {
    UI_SEL_deactivate(&run.frame);
    UI_SEL_activate(&run.frame, platform::translate("Define Construct Point").c_str(), cr_point_picked, &run);
  } else {
    UI_SC_enable_collectors(&run.sc);
    UI_SC_set_allowThreadCrvs(&run.selection, 1);
    // The section is made once and reused each time the dialog is shown again; CrRunGuard deletes
    // it. Its first tolerance is 5 percent below the second: a length tolerance of 0.001 gives
    // 0.00095.
    if (!run.sc.section)
      run.sc.section = ZQS::SC_sectionFactory::object(PART_ask_work_part(), 0.95 * EQ_ask_length_tolerance(),
                                                      EQ_ask_length_tolerance(), kCrAngleTolerance, false);
    UI_SC_collector_enable_section(&run.sc, run.sc.section);
  }
  cr_sensitivities(run);
  return 0;
}

void cr_values_from_context(CrRun& run) {
  const CUI_BNDML_create_context_s& c = *run.c;
  const APP_BND_MEMBER& m = c.member_data;
  run.type_index = c.boundary_type;
  run.plane_index = c.plane_type;
  run.side_index = c.material_side;
  cui_bndml_show_member_data(run, m);
}

void cr_build(CrRun& run) {
  CUI_BNDML_create_context_s& c = *run.c;
  run.idx = CrItems{};
  std::vector<MT_item_s>& items = run.items;
  items.clear();
  items.reserve(40);
  // Returns the index of the new item, not its address, because the vector may move its items when
  // it grows.
  const auto add = [&](MT_item_s item) {
    items.push_back(std::move(item));
    return static_cast<int>(items.size()) - 1;
  };
  const auto add_option = [&](const char* label, std::vector<std::string> options, int* value) {
    MT_item_s item = UI_CAM_item(MT_KIND_OPTION_MENU, label);
    item.options = std::move(options);
    item.int_value = value;
    MT_add_callback(&item, MT_REASON_VALUE_CHANGED, cr_option_changed, &run);
    return add(item);
  };
  // The selection goes in first and takes index 0, which frees 0 to mean "absent" in CrItems.
  MT_item_s selection = UI_CAM_item(MT_KIND_SELECTION, "");
  SEL_bind_selection_item(&selection, &run.selection);
  add(selection);
  if (run.points) {
    UI_POINT_options_s options;
    UI_POINT_init_options(&options);
    // The point menu is written into an existing slot of the array, so an empty item is appended
    // before the call.
    items.emplace_back();
    run.idx.point_menu = static_cast<int>(items.size()) - 1;
    UI_POINT_add_menu(items.data(), run.idx.point_menu, "Point Method", kCrPointMethods, 8, &options, nullptr, nullptr,
                      &run.frame);
    MT_add_callback(&items[run.idx.point_menu], MT_REASON_VALUE_CHANGED, cr_point_method, &run);
  }
  // Curves always offer the type. Points offer it just for part boundaries of a face or drive
  // code.
  const bool type_item = !run.points || (c.kind == GEOM_TYPE_PART && (c.code == CUI_BNDML_kCodeFace ||
                                                                       cui_bndml_is_drive_code(c.code)));
  if (type_item) {
    run.idx.type = add_option("##120Type", {"Closed", "##19Open"}, &run.type_index);
    items[run.idx.type].sensitive = (c.flags & CUI_BNDML_kFlagOpen) == 0;
  }
  run.idx.plane = add_option("Plane", {"User-Defined", "Automatic"}, &run.plane_index);
  run.idx.side = add_option(cui_bndml_material_side_label(c.kind), {}, &run.side_index);
  const bool open = run.type_index == 1 && type_item;
  items[run.idx.side].options = open ? std::vector<std::string>{"##11Left", "##11Right"}
                                     : std::vector<std::string>{"Inside", "Outside"};
  items[run.idx.side].sensitive = cui_bndml_is_face_code(c.code) || c.code == CUI_BNDML_kCodeSided;
  add(UI_CAM_item(MT_KIND_SEPARATOR, ""));
  std::vector<std::string> positions{"##28On", "Tanto"};
  if (cui_bndml_is_drive_code(c.code)) positions.emplace_back("Contact");
  // "Contact" exists for drive codes alone. An index of 2 kept from elsewhere becomes 1 when there
  // are two positions, so it cannot point past the menu.
  run.tool_index = std::min(run.tool_index, static_cast<int>(positions.size()) - 1);
  run.idx.tool = add_option("Tool Position", positions, &run.tool_index);
  // The position is fixed for the same code and kinds that cui_bndml_create_boundary starts with
  // position 1.
  items[run.idx.tool].sensitive = c.code != CUI_BNDML_kCodeFaceKind && !run.check_or_trim();
  add(UI_CAM_item(MT_KIND_SEPARATOR, ""));
  if (!run.check_or_trim()) {
    UI_CAM_item_builder group(items);
    run.idx.tolerances = cui_bndml_add_custom_group(group, run, "Custom Member Data", c.member_data_shown != 0,
                                                    cui_bndml_open_member_group<CrRun>, cr_toggle_changed);
  }
  if (run.stock_items())
    cui_bndml_add_member_data_rows(items, run, "##48Stock", CUI_BNDML_kFeedUnitsCreate, cr_toggle_changed);
  if (!run.check_or_trim()) add(UI_CAM_item(MT_KIND_SEPARATOR, ""));
  if (!run.points) {
    MT_item_s chaining = UI_CAM_item(MT_KIND_BUTTON, "Chaining");
    MT_add_callback(&chaining, MT_REASON_ACTIVATED, cr_button_answer, &run);
    run.idx.chaining = add(chaining);
  }
  MT_item_s remove = UI_CAM_item(MT_KIND_BUTTON, "Remove Last Member");
  MT_add_callback(&remove, MT_REASON_ACTIVATED, cr_remove_pressed, &run);
  run.idx.remove_last = add(remove);
  if (c.code != CUI_BNDML_kCodeSided && c.code != 330) {
    MT_item_s next = UI_CAM_item(MT_KIND_BUTTON, "Create Next Boundary");
    MT_add_callback(&next, MT_REASON_ACTIVATED, cr_next_pressed, &run);
    run.idx.create_next = add(next);
  }
  MT_item_s ok = UI_CAM_item(MT_KIND_OK_HOOK, "");
  ok.dialog_fn = cr_ok;
  ok.dialog_client = &run;
  add(ok);
  MT_item_s shown = UI_CAM_item(MT_KIND_SHOW_HOOK, "");
  shown.dialog_fn = cr_shown;
  shown.dialog_client = &run;
  add(shown);
  items[run.idx.remove_last].sensitive = run.members() > 0;
  if (run.idx.create_next) items[run.idx.create_next].sensitive = cr_next_sensitive(run);
}

void cr_user_plane(CrRun& run) {
  CUI_BNDML_create_context_s& c = *run.c;
  // Choosing "User-Defined" has already set plane_type to 0. If the plane is then cancelled, the
  // type comes back from the boundary's header, where cr_new_ring stored it, or becomes 1,
  // automatic.
  if (!cui_bndml_ask_user_plane(&c.plane_type, c.plane_origin, c.plane_matrix))
    c.plane_type = c.boundary ? BND_classic_header(c.boundary)->plane_type : 1;
}

// Leaves the run on every way out: the selection emptied, the section gone,
// a point polygon erased after Cancel or Back, an unfinished boundary
// discarded, the point frame freed, the help context popped.
class CrRunGuard {
 public:
  explicit CrRunGuard(CrRun& run) : run_(run) {}
  ~CrRunGuard() {
    CUI_BNDML_create_context_s& c = *run_.c;
    SEL_free_list(&run_.selection, 1);
    if (run_.sc.section) {
      ZQS::SI::ICSManager::RemoveAssociationWithObject(run_.sc.section);
      UI_SC_section_hide(run_.sc.section, 0);
      UPDATE_delete_objects_immediately(run_.sc.section);
      run_.sc.section = nullptr;
    }
    UI_SEL_deactivate(&run_.frame);
    if (c.boundary) {
      // After OK, cr_finish has already erased the polygon, so erasing is left to the other ways
      // out.
      if (run_.points && answer != -2 && c.boundary->count > 0) BNDDrawBoundary(c.boundary, -1);
      BND_classic_delete(c.boundary);
      c.boundary = nullptr;
    }
    c.dialog = nullptr;
  }
  CrRunGuard(const CrRunGuard&) = delete;
  CrRunGuard& operator=(const CrRunGuard&) = delete;
  // Starts as Cancel, so a run left by an exception before the first answer is cleaned up as a
  // cancelled one.
  int answer = UI_CAM_kAnswerCancel;

 private:
  CrRun& run_;
  platform::HelpContextGuard help_{kCrHelp};  // popped after the run is left
};

int cr_loop(CrRun& run, CrRunGuard& guard) {
  CUI_BNDML_create_context_s& c = *run.c;
  bool load_values = true;
  for (;;) {
    cr_prompt(run);
    // The context's values are loaded for the first dialog alone. Later rounds keep what the user
    // typed in the run's fields.
    if (load_values) cr_values_from_context(run);
    load_values = false;
    cr_build(run);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int toolkit_answer = mtDialogExtended(c.prompt, "Create Boundary", static_cast<int>(run.items.size()),
                                                run.items.data(), &attrs);
    // The dialog is gone at this point. The steps below may call cr_sensitivities or
    // cr_read_member_data, which must not reach for it.
    run.dialog = nullptr;
    c.dialog = nullptr;
    int answer = UI_CAM_answer_of_toolkit(toolkit_answer);
    if (answer == kCrNoMore) answer = -2;
    guard.answer = answer;
    if (answer == -2 || answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) return answer;
    APP_BND_MEMBER& m = c.member_data;
    switch (answer) {
      case CUI_BNDML_kAnswerRetrieveStart:
        cui_bndml_retrieve_post_command_set(c.code, &m.start_post_set, &m.use_start_post);
        break;
      case CUI_BNDML_kAnswerRetrieveEnd:
        cui_bndml_retrieve_post_command_set(c.code, &m.end_post_set, &m.use_end_post);
        break;
      case CUI_BNDML_kAnswerEditStart:
        cui_bndml_edit_post_command_set(c.boundary, c.code, &m.start_post_set, &m.use_start_post);
        break;
      case CUI_BNDML_kAnswerEditEnd:
        cui_bndml_edit_post_command_set(c.boundary, c.code, &m.end_post_set, &m.use_end_post);
        break;
      case kCrConstruct: cr_construct_points(run); break;
      case kCrPlane: cr_user_plane(run); break;
      case kCrChaining: cr_chaining(run); break;
      default: break;
    }
    // The test takes the four post-command answers as one consecutive range. Retrieving or editing
    // a set changes its use flag in the member data, and the toggles have to show that in the next
    // dialog.
    if (answer >= CUI_BNDML_kAnswerRetrieveStart && answer <= CUI_BNDML_kAnswerEditEnd) {
      run.use_start = m.use_start_post == 1;
      run.use_end = m.use_end_post == 1;
    }
    // The plane type may have changed or been put back by cr_user_plane, so the menu takes it from
    // the context before the next build.
    run.plane_index = c.plane_type;
  }
}

}  // namespace

const char* const* cui_bndml_feed_unit_labels(int part_unit) {
  return cui_bndml_feed_unit_labels_of(CUI_BNDML_kFeedUnitsCreate, part_unit);
}

int cui_bndml_create_boundary(RING_header_s* part_geometry, int code, int kind, int purpose, int maximum, int flags,
                              CUI_BNDML_create_context_s* context, unsigned char point_construction,
                              const APP_BND_DEFAULT* defaults) {
  CUI_BNDML_create_context_s local;
  // Without a caller's context a local one is filled from the arguments. With one, the part
  // geometry, code, kind, purpose, maximum, flags and defaults passed here are not read. The local
  // is declared before the run and the guard, so it outlives both.
  if (!context) {
    cui_bndml_init_create_context(&local, part_geometry, code, kind, purpose, 0, maximum, flags, nullptr, defaults);
    context = &local;
  }
  CUI_BNDML_create_context_s& c = *context;
  CrRun run;
  run.c = context;
  run.points = point_construction != 0;
  c.point_construction = point_construction;
  UI_SC_init_sc_data(&run.sc, &run.selection, UI_SC_getAllWireMethodMask());
  // Member data start from the boundary's.
  APP_BND_MEMBER& m = c.member_data;
  m = APP_BND_MEMBER{};
  m.intol = c.boundary_data.intol;
  m.outtol = c.boundary_data.outtol;
  m.stock = c.boundary_data.stock;
  m.cut_feed = c.boundary_data.cut_feed;
  c.chain_state = 0;
  c.member_data_shown = 0;
  m.tool_position = c.kind == GEOM_TYPE_TRIM || c.kind == GEOM_TYPE_CHECK || c.code == CUI_BNDML_kCodeFaceKind
                        ? 1
                        : CCD_ask_bnd_app_tl_pos();
  // A boundary that the caller brings in is continued and belongs to the run from here on: it is
  // either inserted into the part geometry or deleted by the guard, and the context's pointer is
  // null on return.
  if (c.boundary)
    c.color = cui_bndml_boundary_color(c.code, c.boundary);
  else
    c.boundary = cr_new_ring(c);
  if (!run.points) {
    SEL_set_defaults(&run.selection, kCrPointScope, 0, nullptr, cr_selection_cb, &run);
    run.selection.mode = kCrGestures;
    run.selection.options = kCrOptions;
    SEL_clear_filter(&run.selection);
    SEL_enable_wires_and_edges(&run.selection);
  }
  if (c.purpose != 2) BNDDisplayPartGeometry(c.part_geometry, nullptr, c.list_color);
  // Declared after the run, so its cleanup happens while the run's selection, section and point
  // frame still exist.
  CrRunGuard guard(run);
  return cr_loop(run, guard);
}
