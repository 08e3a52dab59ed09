// Item 4140 "Inner Boundary" and its dialogs "Create Inner Boundary", "Edit
// Inner Boundary" and "Edit Boundary Member". The dialogs work on copies of
// the operation's inner boundaries in a part geometry of the activate; the
// operation changes only when the top dialog answers -2.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "boundary/cui_bndml_bnd.hpp"
#include "boundary/cui_bndml_create.hpp"
#include "boundary/cui_bndml_geom.hpp"
#include "boundary/cui_bndml_member.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_items.hpp"
#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/classic_boundary.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection_record.hpp"
#include "param_items/ui_param_action_row.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"

namespace {

using ZQS::PARAM;

// Lets the user pick, chain, edit and remove boundaries on a scratch ring that the activate
// creates and, on OK, writes to the operation. Each dialog is a flat list of items, and the
// callbacks address items by their place in that list, so adding or moving an item means changing
// those numbers too. The run records CreateRun, BoundaryEdit and MemberEdit live on the stack of
// the function that runs the dialog and carry state between its callbacks. Create and Edit Inner
// Boundary run in loops: a button ends the dialog, its task runs, and the dialog is built again.
// Tolerances and stock reach a member or boundary only after inner_check has passed.
constexpr int kInnerGestures = 12;
constexpr unsigned kInnerOptions = 0x1000100;
constexpr int kInnerChainGestures = 4;
constexpr unsigned kInnerChainOptions = 0x1000000;
constexpr int kInnerKind = 3;
// Private answers of Edit Inner Boundary's buttons.
constexpr int kInnerAnswerEdit = 1000;
constexpr int kInnerAnswerAppend = 1001;
// Ends the dialog after Remove has taken the last boundary; edit_inner_dialog turns it into OK, so
// the empty ring is written to the operation.
constexpr int kInnerAnswerEmptied = 1002;

// A zero tag means no inner boundary; a null operation has none either.
bool inner_has(const PARAM* operation) { return operation && operation->ask_tag(WEOP_ATT_INNER_BND) != 0; }

// The part geometry of one run; freed with it.
struct InnerGeometry {
  RING_header_s* ring = BND_classic_create_part_geometry();
  ~InnerGeometry() { BND_classic_delete_part_geometry(ring); }
  InnerGeometry() = default;
  // Not copyable, because two copies would delete the same ring twice.
  InnerGeometry(const InnerGeometry&) = delete;
  InnerGeometry& operator=(const InnerGeometry&) = delete;
};

void inner_show(RING_header_s* part_geometry) {
  const int colour = CP_ask_blank_geom_color();
  // A null part geometry draws nothing, and boundaries without members are passed over.
  for (RING_node_s* n = part_geometry ? part_geometry->first : nullptr; n; n = n->next)
    if (RING_header_s* b = BND_boundary_of_node(n); b && RING_count(b) > 0) BNDDrawBoundary(b, colour);
}

// Reads a tolerances/stock group from the dialog values: false, with the
// message shown, when a tolerance switched on is below the length tolerance.
bool inner_check(int tolerances_on, double intol, double outtol) {
  // With the switch off the two values are not looked at, whatever they hold.
  if (!tolerances_on) return true;
  const double least = EQ_ask_length_tolerance();
  // With a length tolerance of 0.001, an intol of 0.0005 is refused and one of exactly 0.001
  // passes. When both values are too small, only Intol is named.
  const char* line = intol < least ? "Intol must be positive" : outtol < least ? "Outtol must be positive" : nullptr;
  if (!line) return true;
  mtErrorDialog(platform::translate("Invalid Parameters"), {platform::translate(line)});
  return false;
}

// The dialog's OK and shown hooks, both with the run's record.
void add_inner_hooks(std::vector<MT_item_s>& items, MT_callback_fn on_ok, MT_callback_fn on_shown, void* client) {
  // The hooks are items too. Callers add them last, so the places of the visible items, which the
  // callbacks use as numbers, do not shift.
  for (auto [kind, fn] : {std::pair{MT_KIND_OK_HOOK, on_ok}, std::pair{MT_KIND_SHOW_HOOK, on_shown}}) {
    MT_item_s hook = UI_CAM_item(kind, "");
    hook.dialog_fn = fn;
    hook.dialog_client = client;
    items.push_back(hook);
  }
}

// Previous and Next with their arrows; one callback tells them apart by the item.
void add_inner_step_buttons(std::vector<MT_item_s>& items, const char* previous_label, const char* next_label,
                            MT_callback_fn on_step, void* client) {
  UI_CAM_item_builder builder(items);
  builder.arrow(previous_label, UI_CAM_kLeftArrow, on_step, client);
  builder.arrow(next_label, UI_CAM_kRightArrow, on_step, client);
}

// ---- Create Inner Boundary --------------------------------------------------------------------------

struct CreateRun {
  // Borrowed from the caller; its boundary is the one under construction, and finished ones move
  // to its part geometry.
  CUI_BNDML_create_context_s* c = nullptr;
  ZQUI_selection_s selection;
  // Null while no dialog is up; the shown hook sets it and create_inner_dialog clears it after
  // each pass.
  MT_dialog_s* dialog = nullptr;
};

void create_sense(CreateRun& run) {
  if (!run.dialog) return;
  const bool members = run.c->boundary && RING_count(run.c->boundary) > 0;
  // Counting from the selection item as 0, 9 is Remove Last Member and 10 is Create Next Boundary.
  // Neither has anything to work on until the boundary has a member.
  mtChangeItemSensitivity(run.dialog, 9, members);
  mtChangeItemSensitivity(run.dialog, 10, members);
}

void create_new_ring(CUI_BNDML_create_context_s& c) {
  // A ring already under construction is kept, so each pick can call this without losing earlier
  // members.
  if (!c.boundary) c.boundary = cui_bndml_create_boundary_ring(&c, NULL_TAG, c.kind, 0, 0);
}

// Finishes the boundary under construction (a boundary without members stays).
void create_finish(CreateRun& run) {
  CUI_BNDML_create_context_s& c = *run.c;
  if (!c.boundary) return;
  SEL_free_list(&run.selection, 0);
  // The empty ring stays in the context, where create_new_ring finds it again instead of making
  // another.
  if (RING_count(c.boundary) == 0) return;
  BND_classic_header_s* h = BND_classic_header(c.boundary);
  h->boundary_type = 0;
  double origin[3], matrix[9];
  // The plane is worked out from the members and the context's plane into locals, then stored by
  // the update call. This has to wait until the boundary has members, hence the return above.
  BNDFindBoundaryPlane(c.boundary, 1, c.plane_origin, c.plane_matrix, origin, matrix);
  BNDUpdateBoundaryPlane(c.boundary, 1, origin, matrix);
  h->material_side = 1;
  BNDHandleFirstLastMemberParams(c.boundary);
  BNDTrimBoundary(c.boundary);
  cui_bndml_insert_boundary_in_part_geom(c.boundary, &c);
  BNDDrawBoundary(c.boundary, CP_ask_blank_geom_color());
  // The part geometry holds the boundary now. If the pointer stayed, create_inner_dialog would
  // delete that same boundary at its end, and the next finish would insert it a second time.
  c.boundary = nullptr;
}

void create_add(CreateRun& run, tag_t object) {
  CUI_BNDML_create_context_s& c = *run.c;
  APP_BND_MEMBER& m = c.member_data;
  // Brings values still being typed into member_data, so that this member gets what the dialog
  // shows.
  if (run.dialog) MT_update_dialog_data(run.dialog);
  // A refused pick is taken back completely: highlight and list entry go, and no member is made.
  if (!inner_check(m.use_tolerances, m.intol, m.outtol)) {
    DISP_unhighlight(object);
    SEL_remove_from_list(&run.selection, object);
    return;
  }
  double matrix[9];
  // The matrix of the view the pick was made in, passed to BNDAddMember along with the pick
  // position.
  DSS_VIEW_ask_3x3(DISPLAY_ask_tag_of_active_vseq(run.selection.pick_view), matrix);
  // The connect boundary serves only to find the plane: its plane is copied into the header before
  // the member is added, and then it is deleted.
  if (RING_header_s* connect = BNDCreateConnectMember(c.boundary, object)) {
    double origin[3], plane[9];
    BNDFindBoundaryPlane(connect, 1, c.plane_origin, c.plane_matrix, origin, plane);
    BND_classic_header_s* h = BND_classic_header(c.boundary);
    for (int k = 0; k < 3; ++k) h->plane_origin[k] = origin[k];
    for (int k = 0; k < 9; ++k) h->plane_matrix[k] = plane[k];
    BND_classic_delete(connect);
  }
  RING_node_s* member = BNDAddMember(c.boundary, object, m.tool_position, run.selection.pick_position, matrix);
  if (!member) {
    // Keeps the list in step with the ring: an object that gave no member must not stay selected.
    SEL_remove_from_list(&run.selection, object);
    return;
  }
  // The settings go to this member only, so values changed in the dialog later apply to later
  // picks and not to members already added.
  BNDPutMemberAppTolerances(c.boundary, member, m.use_tolerances, m.intol, m.outtol);
  BNDPutMemberAppStock(c.boundary, member, m.use_stock, m.stock);
}

int create_picked(ZQUI_selection_s* selection, void* client) {
  CreateRun& run = *static_cast<CreateRun*>(client);
  // Other selection events add nothing and only bring the buttons up to date.
  if (selection->state == SEL_STATE_SELECTED && !selection->pick.empty()) {
    // Must come before create_add, which adds to c.boundary without making one.
    create_new_ring(*run.c);
    create_add(run, selection->pick.back().tag);
    // The pick is used up here, so the next call does not find it again.
    SEL_empty_pick(selection);
  }
  create_sense(run);
  return 0;
}

int create_remove_last(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  CreateRun& run = *static_cast<CreateRun*>(client);
  RING_header_s* b = run.c->boundary;
  RING_node_s* last = b ? b->last : nullptr;
  const BND_classic_member_s* m = last ? BND_classic_member(last) : nullptr;
  const tag_t entity = m ? static_cast<tag_t>(m->eid) : NULL_TAG;
  // The list entry and the ring member go together. A last member whose entity is not on the list
  // is left alone, and an empty or missing boundary gives NULL_TAG and does nothing.
  if (entity && SEL_is_on_list(&run.selection, entity)) {
    DISP_unhighlight(entity);
    SEL_remove_from_list(&run.selection, entity);
    BND_remove_member_data(b, last);
  }
  create_sense(run);
  return 0;
}

int create_next(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  CreateRun& run = *static_cast<CreateRun*>(client);
  // Finishing first clears c.boundary, so the call after it makes a fresh ring; if the boundary
  // had no members, the same ring is used on.
  create_finish(run);
  create_new_ring(*run.c);
  create_sense(run);
  return 0;
}

int create_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  CreateRun& run = *static_cast<CreateRun*>(client);
  // The switches must be read from the dialog before they decide the sensitivity: 3 and 4 are
  // Intol and Outtol, 6 is the stock value.
  MT_update_dialog_data(cb->dialog);
  mtChangeItemSensitivity(cb->dialog, 3, run.c->member_data.use_tolerances != 0);
  mtChangeItemSensitivity(cb->dialog, 4, run.c->member_data.use_tolerances != 0);
  mtChangeItemSensitivity(cb->dialog, 6, run.c->member_data.use_stock != 0);
  return 0;
}

int create_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  CreateRun& run = *static_cast<CreateRun*>(client);
  // Set before create_sense, which does nothing without a dialog.
  run.dialog = cb->dialog;
  create_toggled(cb, client, nullptr);
  create_sense(run);
  return 0;
}

int create_accept(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  // OK has to finish the boundary being built; otherwise the clean-up in create_inner_dialog would
  // delete it. Tolerances need no check here, since create_add checked them for each picked
  // member.
  create_finish(*static_cast<CreateRun*>(client));
  return 1;
}

int create_inner_dialog(CUI_BNDML_create_context_s* context) {
  CreateRun run;
  run.c = context;
  CUI_BNDML_create_context_s& c = *context;
  create_new_ring(c);
  // The selection keeps a pointer to run, so both have to stay in this frame until the loop is
  // over.
  SEL_set_defaults(&run.selection, 0, 0, nullptr, create_picked, &run);
  run.selection.mode = kInnerGestures;
  run.selection.options = kInnerOptions;
  SEL_clear_filter(&run.selection);
  SEL_enable_wires_and_edges(&run.selection);
  APP_BND_MEMBER& m = c.member_data;
  int answer = MT_ANSWER_OK;
  for (;;) {
    // The list is built again for each pass, but the items point into member_data, so typed values
    // and switches outlive a round of chaining.
    std::vector<MT_item_s> items;
    MT_item_s selection = UI_CAM_item(MT_KIND_SELECTION, "");
    SEL_bind_selection_item(&selection, &run.selection);
    items.push_back(selection);
    items.push_back(UI_CAM_item(MT_KIND_LABEL, "Custom Member Data"));
    MT_item_s tol = UI_CAM_item(MT_KIND_TOGGLE, "Tolerances");
    tol.int_value = &m.use_tolerances;
    MT_add_callback(&tol, MT_REASON_VALUE_CHANGED, create_toggled, &run);
    items.push_back(tol);
    MT_item_s intol = UI_CAM_item(MT_KIND_REAL, "Intol");
    intol.real_value = &m.intol;
    items.push_back(intol);
    MT_item_s outtol = UI_CAM_item(MT_KIND_REAL, "Outtol");
    outtol.real_value = &m.outtol;
    items.push_back(outtol);
    MT_item_s stock_on = UI_CAM_item(MT_KIND_TOGGLE, "##54Stock");
    stock_on.int_value = &m.use_stock;
    MT_add_callback(&stock_on, MT_REASON_VALUE_CHANGED, create_toggled, &run);
    items.push_back(stock_on);
    MT_item_s stock = UI_CAM_item(MT_KIND_REAL, "");
    stock.real_value = &m.stock;
    items.push_back(stock);
    items.push_back(UI_CAM_item(MT_KIND_SEPARATOR, ""));
    items.push_back(UI_CAM_item(MT_KIND_BUTTON, "Chaining"));
    MT_item_s remove = UI_CAM_item(MT_KIND_BUTTON, "Remove Last Member");
    MT_add_callback(&remove, MT_REASON_ACTIVATED, create_remove_last, &run);
    items.push_back(remove);
    MT_item_s next = UI_CAM_item(MT_KIND_BUTTON, "Create Next Boundary");
    MT_add_callback(&next, MT_REASON_ACTIVATED, create_next, &run);
    items.push_back(next);
    add_inner_hooks(items, create_accept, create_shown, &run);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    answer = UI_CAM_answer_of_toolkit(mtDialogExtended(platform::translate("Select inner boundary").c_str(),
                                                       "Create Inner Boundary", static_cast<int>(items.size()),
                                                       items.data(), &attrs));
    // The dialog has ended; with a null here, create_sense and create_add leave its items alone.
    run.dialog = nullptr;
    // 8 is the place of the Chaining button: selection 0, label 1, tolerances 2 to 4, stock 5 and
    // 6, separator 7. It is the one button without a callback, and its answer is the one that
    // continues the loop.
    if (answer != 8) break;
    // Chaining: the wires and edges chained join the boundary (no custom data).
    run.selection.mode = kInnerChainGestures;
    run.selection.options = kInnerChainOptions;
    // Without this, create_picked could add the chained objects one by one as single picks,
    // besides the chain being added as a whole below.
    run.selection.callback = nullptr;
    if (SEL_select_chaining(&run.selection, platform::translate("Inner Boundary").c_str(), EQ_ask_length_tolerance()) > 0)
      cui_bndml_add_chain_members(&c, &run.selection);
    // The settings for single picks come back before the dialog is shown again.
    run.selection.mode = kInnerGestures;
    run.selection.options = kInnerOptions;
    run.selection.callback = create_picked;
  }
  SEL_free_list(&run.selection, 1);
  // What is left here was never finished: an empty ring after OK, or the boundary in progress
  // after a cancel. Finished ones belong to the part geometry and are not touched.
  if (c.boundary) {
    BND_classic_delete(c.boundary);
    c.boundary = nullptr;
  }
  return answer;
}

// ---- Edit Boundary Member ----------------------------------------------------------------------------

struct GroupValues {
  // The dialogs work on this copy, so a value that fails the check never reaches the member or
  // boundary data.
  int tolerances_on = 0;
  double intol = 0.0;
  double outtol = 0.0;
  int stock_on = 0;
  double stock = 0.0;
};

int group_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* v = static_cast<GroupValues*>(client);
  MT_update_dialog_data(cb->dialog);
  // These places hold only while group_items fills the first six entries, so it has to run before
  // any other item is added.
  mtChangeItemSensitivity(cb->dialog, 2, v->tolerances_on != 0);
  mtChangeItemSensitivity(cb->dialog, 3, v->tolerances_on != 0);
  mtChangeItemSensitivity(cb->dialog, 5, v->stock_on != 0);
  return 0;
}

// Entries 0-5 of both edit dialogs: label, Tolerances, Intol, Outtol, the stock toggle, stock.
void group_items(std::vector<MT_item_s>& items, GroupValues& v, const char* label, const char* stock_label) {
  items.push_back(UI_CAM_item(MT_KIND_LABEL, label));
  MT_item_s tol = UI_CAM_item(MT_KIND_TOGGLE, "Tolerances");
  tol.int_value = &v.tolerances_on;
  // The client is the group itself and not the edit record, which lets both edit dialogs share the
  // callback.
  MT_add_callback(&tol, MT_REASON_VALUE_CHANGED, group_toggled, &v);
  items.push_back(tol);
  MT_item_s intol = UI_CAM_item(MT_KIND_REAL, "Intol");
  intol.real_value = &v.intol;
  items.push_back(intol);
  MT_item_s outtol = UI_CAM_item(MT_KIND_REAL, "Outtol");
  outtol.real_value = &v.outtol;
  items.push_back(outtol);
  MT_item_s stock_on = UI_CAM_item(MT_KIND_TOGGLE, stock_label);
  stock_on.int_value = &v.stock_on;
  MT_add_callback(&stock_on, MT_REASON_VALUE_CHANGED, group_toggled, &v);
  items.push_back(stock_on);
  MT_item_s stock = UI_CAM_item(MT_KIND_REAL, "");
  stock.real_value = &v.stock;
  items.push_back(stock);
}

// With a length tolerance of 0.001, 0.010 and 0.0105 count as equal, so so small a change is not
// stored.
bool differs(double a, double b) { return std::abs(a - b) > EQ_ask_length_tolerance(); }

// State of one run of the member dialog. Boundary and member are borrowed from the edit context, v
// holds what the items show, and dialog stays null until a callback sets it.
struct MemberEdit {
  RING_header_s* boundary = nullptr;
  RING_node_s* member = nullptr;
  GroupValues v;
  MT_dialog_s* dialog = nullptr;
};

void member_load(MemberEdit& e) {
  // A member without custom data leaves v as it is; on the first load those are the boundary's
  // values set by edit_member_dialog.
  if (const APP_BND_MEMBER* d = BND_classic_member_app_data(e.member)) {
    e.v = {d->use_tolerances, d->intol, d->outtol, d->use_stock, d->stock};
  }
  // The first load runs before the items exist, so there is nothing to update yet.
  if (e.dialog) mtUpdateItemValues(e.dialog);
}

bool member_store(MemberEdit& e) {
  if (e.dialog) MT_update_dialog_data(e.dialog);
  // Checked before anything is written, so a refused group leaves tolerances and stock both as
  // they were.
  if (!inner_check(e.v.tolerances_on, e.v.intol, e.v.outtol)) return false;
  const APP_BND_MEMBER* d = BND_classic_member_app_data(e.member);
  // A member without custom data is compared with a default record, so values that match the
  // defaults do not create data for it.
  const APP_BND_MEMBER old = d ? *d : APP_BND_MEMBER{};
  // Tolerances and stock are compared and written separately; changing the stock alone leaves the
  // tolerances unwritten.
  if (old.use_tolerances != e.v.tolerances_on || differs(old.intol, e.v.intol) || differs(old.outtol, e.v.outtol))
    BNDPutMemberAppTolerances(e.boundary, e.member, e.v.tolerances_on, e.v.intol, e.v.outtol);
  if (old.use_stock != e.v.stock_on || differs(old.stock, e.v.stock))
    BNDPutMemberAppStock(e.boundary, e.member, e.v.stock_on, e.v.stock);
  return true;
}

int member_step(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  MemberEdit& e = *static_cast<MemberEdit*>(client);
  e.dialog = cb->dialog;
  // Values that fail the check keep the user on the same member.
  if (!member_store(e)) return 0;
  // Group 0 to 5, separator 6, Previous 7, Next 8: an index of 7 steps back, and 8 steps forward.
  e.member = cui_bndml_ring_step(e.boundary, e.member, cb->index != 7);
  member_load(e);
  BNDDisplayBoundaryAndMember(e.boundary, e.member, CP_ask_blank_geom_color(), 2);
  // Comes after member_load has filled the items, because it reads them back and sets the
  // sensitivity from the new member's switches.
  group_toggled(cb, &e.v, nullptr);
  return 0;
}

int member_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  MemberEdit& e = *static_cast<MemberEdit*>(client);
  e.dialog = cb->dialog;
  // A failed check returns 0 instead of 1, so that OK does not close the dialog over values that
  // were refused.
  return member_store(e) ? 1 : 0;
}

int member_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  MemberEdit& e = *static_cast<MemberEdit*>(client);
  e.dialog = cb->dialog;
  BNDDisplayBoundaryAndMember(e.boundary, e.member, CP_ask_blank_geom_color(), 2);
  group_toggled(cb, &e.v, nullptr);
  return 0;
}

// Walks the members of the current boundary, starting at the first. Each step and OK write to the
// boundary in the scratch ring, so a cancel here does not take back members already stored; they
// reach the operation only if Edit Inner Boundary ends with OK.
int edit_member_dialog(CUI_BNDML_edit_context_s& ctx) {
  MemberEdit e;
  e.boundary = ctx.boundary;
  e.member = ctx.boundary ? ctx.boundary->first : nullptr;
  if (!e.member) return MT_ANSWER_OK;
  // The boundary's own values come first, as a start for a first member that has no custom data;
  // member_load replaces them if it has some.
  e.v = {ctx.boundary_data.use_tolerances, ctx.boundary_data.intol, ctx.boundary_data.outtol,
         ctx.boundary_data.use_stock, ctx.boundary_data.stock};
  member_load(e);
  std::vector<MT_item_s> items;
  group_items(items, e.v, "Custom Member Data", "##55Stock");
  items.push_back(UI_CAM_item(MT_KIND_SEPARATOR, ""));
  add_inner_step_buttons(items, "##32Previous", "##36Next", member_step, &e);
  add_inner_hooks(items, member_ok, member_shown, &e);
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer = UI_CAM_answer_of_toolkit(mtDialogExtended(platform::translate("Edit inner boundary member").c_str(),
                                                               "Edit Boundary Member", static_cast<int>(items.size()),
                                                               items.data(), &attrs));
  // No item of this dialog ends it with a private answer, so anything else is an internal error.
  if (answer != MT_ANSWER_OK && answer != UI_CAM_kAnswerCancel && answer != UI_CAM_kAnswerBack)
    ERROR_internal(__FILE__, __LINE__, "You are not suppose to come here.");
  return answer;
}

// ---- Edit Inner Boundary -----------------------------------------------------------------------------

struct BoundaryEdit {
  // Borrowed from the activate; its node is the current boundary's place in the part geometry.
  CUI_BNDML_edit_context_s* ctx = nullptr;
  GroupValues v;
  MT_dialog_s* dialog = nullptr;
  int pressed = 0;
};

// Makes the context follow its node: callers move c.node first, then call this to bring the
// boundary, its data and the shown values in line.
void boundary_load(BoundaryEdit& e) {
  CUI_BNDML_edit_context_s& c = *e.ctx;
  c.boundary = BND_boundary_of_node(c.node);
  // The context's copy is renewed as well, because edit_member_dialog takes its starting values
  // from it.
  if (const APP_BND* d = c.boundary ? BND_classic_app_data(c.boundary) : nullptr) c.boundary_data = *d;
  e.v = {c.boundary_data.use_tolerances, c.boundary_data.intol, c.boundary_data.outtol, c.boundary_data.use_stock,
         c.boundary_data.stock};
  if (e.dialog) mtUpdateItemValues(e.dialog);
}

bool boundary_store(BoundaryEdit& e) {
  if (e.dialog) MT_update_dialog_data(e.dialog);
  if (!inner_check(e.v.tolerances_on, e.v.intol, e.v.outtol)) return false;
  RING_header_s* b = e.ctx->boundary;
  const APP_BND* d = b ? BND_classic_app_data(b) : nullptr;
  const APP_BND old = d ? *d : APP_BND{};
  // The same test as in member_store, made against the boundary's data; members keep their own
  // values.
  if (old.use_tolerances != e.v.tolerances_on || differs(old.intol, e.v.intol) || differs(old.outtol, e.v.outtol))
    BNDPutBoundaryAppTolerances(b, e.v.tolerances_on, e.v.intol, e.v.outtol);
  if (old.use_stock != e.v.stock_on || differs(old.stock, e.v.stock)) BNDPutBoundaryAppStock(b, e.v.stock_on, e.v.stock);
  return true;
}

void boundary_display(BoundaryEdit& e, DLG_cb_data_s* cb) {
  group_toggled(cb, &e.v, nullptr);
  // Refreshing comes before drawing, or it would wipe what was drawn. The current boundary is
  // drawn last, in colour 0, over the common colour that inner_show gave it.
  DSS_REFRSH_refresh_display();
  inner_show(e.ctx->part_geometry);
  if (e.ctx->boundary) BNDDrawBoundary(e.ctx->boundary, 0);
}

int boundary_step(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  BoundaryEdit& e = *static_cast<BoundaryEdit*>(client);
  e.dialog = cb->dialog;
  // The store has to come before the step, since it writes to the boundary the context still
  // points to.
  if (!boundary_store(e)) return 0;
  // The button row and a second separator take 7 and 8 here, so Previous is 9 and Next is 10.
  e.ctx->node = cui_bndml_ring_step(e.ctx->part_geometry, e.ctx->node, cb->index != 9);
  boundary_load(e);
  boundary_display(e, cb);
  return 0;
}

int boundary_buttons(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  BoundaryEdit& e = *static_cast<BoundaryEdit*>(client);
  e.dialog = cb->dialog;
  // Numbers are places in row.options: Edit 0, Remove 1, Append 2. A call without data counts as
  // Edit.
  const int button = call ? call->int_value : 0;
  if (button == 0) {
    // The member dialog is run by the loop in edit_inner_dialog, so this dialog has to end first.
    mtEndEventLoop(cb->dialog, kInnerAnswerEdit);
  } else if (button == 1) {
    CUI_BNDML_edit_context_s& c = *e.ctx;
    RING_node_s* gone = c.node;
    // Chosen before the node leaves the ring. With A, B, C, removing B goes to A and removing A
    // goes to B; removing the last one left gives null.
    RING_node_s* next = gone->previous ? gone->previous : gone->next;
    RING_header_s* b = BND_boundary_of_node(gone);
    // The node leaves the ring before its boundary is deleted, so the ring does not lead to a
    // deleted boundary.
    RING_disconnect_node(c.part_geometry, gone);
    BND_classic_delete(b);
    c.node = next;
    // The context still points to the deleted boundary at this point: with no neighbour the
    // pointer is cleared here, otherwise boundary_load below replaces it.
    if (!next) {
      c.boundary = nullptr;
      DSS_REFRSH_refresh_display();
      mtEndEventLoop(cb->dialog, kInnerAnswerEmptied);
      return 0;
    }
    boundary_load(e);
    boundary_display(e, cb);
  } else if (button == 2) {
    mtEndEventLoop(cb->dialog, kInnerAnswerAppend);
  }
  return 0;
}

int boundary_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  BoundaryEdit& e = *static_cast<BoundaryEdit*>(client);
  e.dialog = cb->dialog;
  return boundary_store(e) ? 1 : 0;
}

int boundary_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  BoundaryEdit& e = *static_cast<BoundaryEdit*>(client);
  e.dialog = cb->dialog;
  boundary_display(e, cb);
  return 0;
}

// Shared by Select and by Append in the edit dialog. The ring passed in becomes the target of
// finished boundaries, so both add to the caller's scratch ring.
void init_create_context(CUI_BNDML_create_context_s* c, RING_header_s* ring, PARAM* operation) {
  APP_BND_DEFAULT defaults;
  WEOP_set_default_app_bnd(operation, &defaults);
  cui_bndml_init_create_context(c, ring, WEOP_ask_operation_code(operation), kInnerKind, 0, 1, 0, 0, nullptr,
                                &defaults);
  APP_BND_MEMBER& m = c->member_data;
  // Set back to a default member, then given the boundary's values, so the fields show sensible
  // numbers before their switches are turned on.
  m = APP_BND_MEMBER{};
  m.intol = c->boundary_data.intol;
  m.outtol = c->boundary_data.outtol;
  m.stock = c->boundary_data.stock;
  m.cut_feed = c->boundary_data.cut_feed;
  m.tool_position = 0;
  c->member_data_shown = 0;
}

// Keeps showing the dialog until OK, cancel, back or the removal of the last boundary. Edit and
// Append end it, run their own dialog and come back here, and the answers of those dialogs are not
// passed on.
int edit_inner_dialog(CUI_BNDML_edit_context_s* ctx, PARAM* operation) {
  BoundaryEdit e;
  e.ctx = ctx;
  ctx->node = ctx->part_geometry->first;
  if (!ctx->node) return MT_ANSWER_OK;
  boundary_load(e);
  for (;;) {
    // Only the items are new in each pass; e keeps the values and ctx the current boundary.
    std::vector<MT_item_s> items;
    group_items(items, e.v, "Custom Boundary Data", "##53Stock");
    items.push_back(UI_CAM_item(MT_KIND_SEPARATOR, ""));
    MT_item_s row = UI_CAM_item(MT_KIND_BUTTON_BOX, "");
    row.options = {"Edit", "Remove", "Append", "Information"};
    MT_add_callback(&row, MT_REASON_ACTIVATED, boundary_buttons, &e);
    items.push_back(row);
    items.push_back(UI_CAM_item(MT_KIND_SEPARATOR, ""));
    add_inner_step_buttons(items, "##31Previous", "##35Next", boundary_step, &e);
    add_inner_hooks(items, boundary_ok, boundary_shown, &e);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int answer = UI_CAM_answer_of_toolkit(mtDialogExtended(platform::translate("Edit inner boundary").c_str(),
                                                                 "Edit Inner Boundary", static_cast<int>(items.size()),
                                                                 items.data(), &attrs));
    // The items are gone, and boundary_load and boundary_store take a null dialog as having none
    // to read or update.
    e.dialog = nullptr;
    if (answer == MT_ANSWER_OK || answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) return answer;
    if (answer == kInnerAnswerEmptied) return MT_ANSWER_OK;
    if (answer == kInnerAnswerEdit) {
      edit_member_dialog(*ctx);
    } else if (answer == kInnerAnswerAppend) {
      CUI_BNDML_create_context_s create;
      init_create_context(&create, ctx->part_geometry, operation);
      create.current_node = ctx->node;
      // Whatever the answer, boundaries finished in there are already in the part geometry. The
      // current node has not moved, so the dialog returns to the same boundary.
      create_inner_dialog(&create);
    } else {
      ERROR_internal(__FILE__, __LINE__, "You are not supposed to come here.");
    }
  }
}

// ---- the item ---------------------------------------------------------------------------------------

UI_WEDM_geom_s* inner_data(void* client) { return static_cast<UI_WEDM_geom_s*>(client); }

int inner_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_WEDM_geom_s* d = inner_data(client);
  const bool has = inner_has(UI_PARAM_item_object(d->dialog));
  // Select stays on without a boundary because it is the way to make the first one; the others
  // need something to work on.
  UI_PARAM_refresh_action_row(cb->dialog, d->box_index, {.reselect = has, .edit = has, .select = true, .display = has});
  return 0;
}

void inner_display(const PARAM* operation) {
  // The guard comes first, so the geometry below is deleted while the pool guard is still in
  // place. The activate keeps the same order.
  platform::PoolGuard pool("Pool for display inner bnd");
  InnerGeometry geometry;
  WE_read_inner_bnd(operation, geometry.ring);
  inner_show(geometry.ring);
}

int inner_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_WEDM_geom_s* d = inner_data(client);
  // The lambda holds the button's work so that its errors reach the handler below and do not pass
  // straight through the toolkit's callback.
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    const PARAM* operation = UI_PARAM_item_object(d->dialog);
    d->button = call ? call->int_value : 0;
    if (d->button == UI_PARAM_ACTION_EDIT) {
      mtEndEventLoop(cb->dialog, d->box_index);
    } else if (d->button == UI_PARAM_ACTION_SELECT) {
      if (inner_has(operation)) {
        const int answer = MT_message_dialog(host::MessageKind::Warning, "Geometry Selection Warning",
                                             {"You are about to delete existing inner boundary!"}, {"OK", "Cancel"});
        // Leaves the lambda only: the dialog stays up and the boundaries are kept.
        if (answer != MT_ANSWER_OK) return;
        DSS_REFRSH_refresh_display();
      }
      mtEndEventLoop(cb->dialog, d->box_index);
    } else if (d->button == UI_PARAM_ACTION_DISPLAY) {
      // Drawn from a temporary copy while the dialog keeps running; Edit and Select have to end
      // the loop instead.
      inner_display(operation);
    }
  }, [](const host::Error& error) {
    // As in the geometry item, only the severe code is reported here and other errors go on to the
    // caller.
    if (error.code() != host::kSevereErrorCode) throw error;
    ERROR_report(error);
  });
  return 0;
}

}  // namespace

void* UI_PARAM__cre_wedm_inner_bnd(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (item) item->created = 2;
  UI_WEDM_geom_s* d = UI_PARAM_NEW_ITEM_DATA(UI_WEDM_geom_s, dialog);
  if (d) d->dialog = dialog;
  return d;
}

int UI_PARAM__mto_wedm_inner_bnd(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  // Nothing is read from the operation at load; each run reads the boundaries itself. Only an old
  // press is cleared.
  if (UI_WEDM_geom_s* d = item ? inner_data(item->data) : nullptr) d->button = 0;
  return 1;
}

int UI_PARAM__bld_wedm_inner_bnd(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_WEDM_geom_s* d = item ? inner_data(item->data) : nullptr;
  if (!d) return index;
  index = UI_CSTD_add_center_label(dialog, entries, "Inner Boundary", index);
  UI_PARAM_init_action_row(entries[index], &d->button, inner_shown, inner_pressed, d);
  // Taken after the label has moved the index on, so inner_shown and inner_pressed address the row
  // itself.
  d->box_index = index;
  return index + 1;
}

int UI_PARAM__act_wedm_inner_bnd(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  UI_WEDM_geom_s* d = item ? inner_data(item->data) : nullptr;
  PARAM* operation = UI_PARAM_item_object(dialog);
  platform::PoolGuard pool("WEDM Inner Boundary");
  InnerGeometry geometry;
  int answer = MT_ANSWER_OK;
  // Missing item data gives -1 and ends in the internal error below, as does a button without a
  // case.
  switch (d ? d->button : -1) {
    case UI_PARAM_ACTION_EDIT: {
      WE_read_inner_bnd(operation, geometry.ring);
      CUI_BNDML_edit_context_s ctx;
      ctx.part_geometry = geometry.ring;
      // The defaults must be filled before the next call copies them into the boundary and member
      // data.
      WEOP_set_default_app_bnd(operation, &ctx.defaults);
      cui_bndml_copy_boundary_defaults(&ctx.boundary_data, &ctx.member_data, &ctx.defaults);
      ctx.code = WEOP_ask_operation_code(operation);
      ctx.plane_type = 1;
      bndwcs(ctx.plane_origin, ctx.plane_matrix);
      ctx.list_color = BNDML_GetBoundaryListColor(ctx.code);
      ctx.extra = 3;
      ctx.member_end = 1;
      answer = edit_inner_dialog(&ctx, operation);
      // Any other answer drops the edited copies together with geometry, and the item is not
      // marked as modified.
      if (answer == MT_ANSWER_OK) {
        WE_write_inner_bnd(operation, geometry.ring);
        inner_show(geometry.ring);
        if (item) item->modified = 1;
      }
      break;
    }
    case UI_PARAM_ACTION_SELECT: {
      CUI_BNDML_create_context_s create;
      // The ring is still empty here: the existing boundaries are not read, so the write on OK
      // puts the new ones in their place, as the warning in inner_pressed announces.
      init_create_context(&create, geometry.ring, operation);
      answer = create_inner_dialog(&create);
      if (answer == MT_ANSWER_OK) {
        WE_write_inner_bnd(operation, geometry.ring);
        if (item) item->modified = 1;
      }
      break;
    }
    case UI_PARAM_ACTION_DISPLAY:
      WE_read_inner_bnd(operation, geometry.ring);
      inner_show(geometry.ring);
      // Display changes nothing, so it answers cancel instead of an OK and leaves the modified
      // mark alone.
      answer = UI_CAM_kAnswerCancel;
      break;
    default:
      ERROR_internal(__FILE__, __LINE__, "Incorrect type encountered.");
  }
  return answer;
}
