// Edit Geometry and Edit Member Data of wire-EDM operations. The member
// entries are checked before every store (OK, Previous, Next); a pick stores
// them unchecked. A chain of members takes the data the first member had
// when it was picked.
#include "wire_edm/ui_we_edit_geometry.hpp"

#include <initializer_list>
#include <string>
#include <vector>

#include "boundary/cui_bndml_member.hpp"
#include "boundary/ui_bnd_custom_group.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_member_stepper.hpp"
#include "geometry/ui_gm.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/classic_boundary.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"
#include "platform/typed_input.hpp"
#include "wire_edm/ui_we_select_geometry.hpp"
#include "wire_edm/ui_wedm_mc.hpp"

namespace {

// The boundary-list dialog's "Edit" opens the member dialog here.
[[maybe_unused]] const bool g_edit_registered = (UI_GM_register_wedm_edit(UI_WEDM_edit_boundary_dialog), true);

constexpr double kEgDefaultTolerance = 0.01;
constexpr int kEgSeparator = 1000;
// Position of the "Edit Post Commands" button in eg_build: label 0, tolerance rows 1 to 3, stock
// toggle 4, stock text 5, separator 6, button 7. The dialog's answer is compared with it, so an
// entry inserted before the button shifts this number and the literal indexes used below.
constexpr int kEgPostCommands = 7;
constexpr const char* kEgCue = "Select Member";

void eg_check_class(const ZQS::PARAM* operation) {
  if (!WEDM_is_wire_edm_operation(operation)) ERROR_internal(__FILE__, __LINE__, "Class type is incorrect");
}

// A boundary whose tolerances the user did not set gets 0.01 on both sides.
void eg_default_tolerances(BND_boundary_s* boundary) {
  WE_BND_app_data_s* data = WE_BND_ask_app_data(boundary);
  // tolerances_on is left as it is, so the boundary still counts as one whose tolerances the user
  // did not set. A boundary without app data is skipped.
  if (data && data->tolerances_on != 1) data->intol = data->outtol = kEgDefaultTolerance;
}

std::vector<CAM_item_id_s> eg_items(std::initializer_list<int> kinds) {
  std::vector<CAM_item_id_s> items(kinds.size());
  std::size_t i = 0;
  for (int kind : kinds) UI_CSTD_set_item_id(&items[i++], kind, "");
  return items;
}

// ---- Edit Member Data ----------------------------------------------------------------------------

struct MemberRun {
  // The dialog items hold pointers to this run, its texts and fields of its context, so the run
  // must stay at one address while a dialog is open.
  UI_WEDM_edit_member_context_s* ctx = nullptr;
  // Set by eg_shown and eg_pick and put back to null when the dialog returns; the helpers test it
  // before touching entries.
  MT_dialog_s* dialog = nullptr;
  std::vector<MT_item_s> items;
  UI_CAM_member_stepper stepper;  // Selection Method, Previous, Next and OK
  // The entries are kept as text, so that input that is not a number can be reported by eg_check
  // or ignored by eg_read_unchecked.
  std::string intol, outtol, stock;
  UI_BND_tolerance_rows_s tolerances;
  int method = 0;
  RING_node_s* search_from = nullptr;  // the member the next search for the current member starts at
};

MemberRun* eg_run(void* client) { return static_cast<MemberRun*>(client); }

RING_header_s* eg_ring(const UI_WEDM_edit_member_context_s& c) { return c.boundary ? c.boundary->members : nullptr; }

// The first member from `from` on (wrapping once) that is not extended; null when all are.
RING_node_s* eg_find_member(const UI_WEDM_edit_member_context_s& c, RING_node_s* from) {
  const RING_header_s* ring = eg_ring(c);
  if (!ring || !from) return nullptr;
  RING_node_s* n = from;
  // The count bounds the walk, so a ring with nothing but extended members ends after one turn. In
  // a ring of four, starting at the third, the order is third, fourth, first, second.
  for (int i = 0; i < ring->count; ++i) {
    if (!BNDMemberIsExtended(n)) return n;
    // A null next is taken as the end of the ring and continues at its first member.
    n = n->next ? n->next : ring->first;
  }
  return nullptr;
}

void eg_display(const UI_WEDM_edit_member_context_s& c) {
  const RING_header_s* ring = eg_ring(c);
  const int tpd = BND_get_tool_position_display(700);
  BNDClearDisplayOnTantoOfBnd(ring);
  // Both ends must be set before a sequence is drawn; with one end or none, the current member is
  // drawn instead.
  if (c.sequence_start && c.sequence_end)
    BNDDisplayBoundaryAndSeqMember(ring, c.sequence_start, c.sequence_end, c.colour, tpd);
  else
    BNDDisplayBoundaryAndMember(ring, c.member, c.colour, tpd);
}

// Loads a member: its data (made when missing) copied into the context, its values read.
void eg_load(MemberRun& run, RING_node_s* member) {
  UI_WEDM_edit_member_context_s& c = *run.ctx;
  WE_MEMBER_app_data_s* data =
      WE_init_member_app_data(c.pool, member, c.operation, WEOP__ask_axis_type(c.operation));
  // The copy is allocated once per context and overwritten by each later load. It is separate from
  // the member's own data, and eg_store hands it to a chain.
  if (!c.data) c.data = HOST_POOL_NEW(WE_MEMBER_app_data_s, c.pool);
  if (c.data && data) *c.data = *data;
  c.tool_position = WE_MEMBER_ask_tool_position(data);
  WE_MEMBER_ask_tolerances(data, &c.tolerances_on, &c.intol, &c.outtol);
  WE_MEMBER_ask_stock(data, &c.stock_on, &c.stock);
  // The entries are bound to these texts, not to the numbers, so the texts have to be renewed with
  // each load.
  run.intol = platform::real_text(c.intol);
  run.outtol = platform::real_text(c.outtol);
  run.stock = platform::real_text(c.stock);
}

void eg_make_current(MemberRun& run, RING_node_s* from) {
  // The result can be null, when the ring is missing or each member is extended; that ends the
  // loop in UI_WEDM_edit_member_dialog.
  run.ctx->member = eg_find_member(*run.ctx, from);
  if (run.ctx->member) eg_load(run, run.ctx->member);
}

// The entries read into the context without checks.
void eg_read_unchecked(MemberRun& run) {
  if (run.dialog) MT_update_dialog_data(run.dialog);
  UI_WEDM_edit_member_context_s& c = *run.ctx;
  std::string problem;
  double value = 0.0;
  // Each text is read on its own, and one that cannot be read keeps the former value. With "abc"
  // for intol and "0.02" for outtol, intol is unchanged and outtol becomes 0.02.
  if (UI_BND_read_value(run.intol, c.intol, value, problem)) c.intol = value;
  if (UI_BND_read_value(run.outtol, c.outtol, value, problem)) c.outtol = value;
  if (UI_BND_read_value(run.stock, c.stock, value, problem)) c.stock = value;
}

// The checks, in order, whatever the toggles: the first failure is shown.
bool eg_check(MemberRun& run) {
  if (run.dialog) MT_update_dialog_data(run.dialog);
  UI_WEDM_edit_member_context_s& c = *run.ctx;
  std::string problem;
  // The values are read into locals and reach the context only when each check has passed, so a
  // failure leaves the context as it was.
  double intol = 0.0, outtol = 0.0, stock = 0.0;
  const char* line = nullptr;
  // The sum is tested after both values are known to be non-negative, so it is zero only when both
  // are: 0 with 0.01 passes, 0 with 0 fails. Stock has no sign check and may be negative.
  if (!UI_BND_read_value(run.intol, c.intol, intol, problem)) line = "Non-numeric data has been entered for intol";
  else if (intol < 0) line = "Intol must be non-negative";
  else if (!UI_BND_read_value(run.outtol, c.outtol, outtol, problem)) line = "Non-numeric data has been entered for outtol";
  else if (outtol < 0) line = "Outtol must be non-negative";
  else if (intol + outtol == 0) line = "Both intol and outtol cannot be zero";
  else if (!UI_BND_read_value(run.stock, c.stock, stock, problem)) line = "Non-numeric data has been entered for stock";
  if (line) {
    mtErrorDialog(platform::translate("Invalid Parameters"), {platform::translate(line)});
    return false;
  }
  c.intol = intol;
  c.outtol = outtol;
  c.stock = stock;
  return true;
}

// Store: a pending sequence takes the copied data, else the current member its values.
void eg_store(MemberRun& run) {
  UI_WEDM_edit_member_context_s& c = *run.ctx;
  if (c.sequence_start && c.sequence_end) {
    // c.data is filled only by eg_load, so values typed into the entries afterwards are not part
    // of what the chain receives.
    WE_MEMBER_set_chain_app(c.boundary, c.sequence_start, c.sequence_end, c.data);
    // The end of the chain becomes the current member, so a step taken after this store starts
    // from there. Clearing both ends makes the next store a single-member one again.
    c.member = c.sequence_end;
    c.sequence_start = c.sequence_end = nullptr;
    c.state = 0;
    return;
  }
  // These calls write to the member's own data; the copy in c.data is not changed. The data exists
  // by now because eg_load makes it when it is missing.
  WE_MEMBER_app_data_s* data = WE_MEMBER_ask_app(c.member);
  WE_MEMBER_set_tool_position(data, c.tool_position);
  WE_MEMBER_set_tolerances(data, c.tolerances_on, c.intol, c.outtol);
  WE_MEMBER_set_stock(data, c.stock_on, c.stock);
}

void eg_sense_values(MemberRun& run, bool all_on) {
  if (!run.dialog) return;
  const UI_WEDM_edit_member_context_s& c = *run.ctx;
  // Fixed positions from eg_build: the tolerance toggle 1, the stock toggle 4, Post Commands 7,
  // Previous 11 and Next 12. The value fields additionally need their own toggle to be on.
  // Selection Method is not in the list, so the user can still leave chain mode.
  for (int index : {1, 4, 7, 11, 12}) mtChangeItemSensitivity(run.dialog, index, all_on);
  UI_BND_sense_tolerance_rows(run.dialog, run.tolerances, all_on && c.tolerances_on);
  mtChangeItemSensitivity(run.dialog, 5, all_on && c.stock_on);
}

int eg_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  MemberRun& run = *eg_run(client);
  // The update comes first because eg_sense_values decides from tolerances_on and stock_on in the
  // context, which the toggles are bound to.
  MT_update_dialog_data(cb->dialog);
  eg_sense_values(run, run.ctx->state == 0);
  return 0;
}

void eg_method(DLG_cb_data_s*, void* client, bool chain) {
  MemberRun& run = *eg_run(client);
  UI_WEDM_edit_member_context_s& c = *run.ctx;
  // Changing the method in either direction drops a sequence that was picked but not yet stored.
  c.sequence_start = c.sequence_end = nullptr;
  if (chain) {
    c.state = 1;
    mtPromptArea(platform::translate("Select Start Sequence Of Members"));
    eg_sense_values(run, false);
  } else {
    c.state = 0;
    mtPromptArea(platform::translate(kEgCue));
    // The member is loaded again from its stored data, so entries typed but not stored are
    // replaced. The dialog stays open here, so the new values are also set entry by entry below.
    eg_make_current(run, c.member);
    if (run.dialog) {
      mtSetItemText(run.dialog, 2, run.intol.c_str());
      mtSetItemText(run.dialog, 3, run.outtol.c_str());
      mtSetItemText(run.dialog, 5, run.stock.c_str());
      mtSetItemInt(run.dialog, 1, c.tolerances_on);
      mtSetItemInt(run.dialog, 4, c.stock_on);
    }
    eg_sense_values(run, true);
  }
  eg_display(c);
}

// Previous, Next and OK store the checked entries before the member is left.
bool eg_leave(void* client, int /*direction*/) {
  MemberRun& run = *eg_run(client);
  // A failed check returns before eg_store, so nothing of the member is changed.
  if (!eg_check(run)) return false;
  eg_store(run);
  return true;
}

// The next search for the current member starts beside it; the loop shows it.
int eg_step(DLG_cb_data_s* cb, void* client, bool forward) {
  MemberRun& run = *eg_run(client);
  UI_WEDM_edit_member_context_s& c = *run.ctx;
  run.search_from = cui_bndml_ring_step(eg_ring(c), c.member, forward);
  // Ending the dialog is what brings the change about: the loop in UI_WEDM_edit_member_dialog sees
  // search_from, loads the member and builds the dialog again.
  mtEndEventLoop(cb->dialog, cb->index);
  return 0;
}

// Picks drive c.state. In state 0 a pick stores the current entries and moves to the picked
// member; in state 1 it sets the start of a chain and goes to 2; in state 2 it sets the end and
// goes back to 0. When no member is found, nothing changes.
void eg_pick(MT_dialog_s* dialog, void* client, const double cursor[3]) {
  MemberRun& run = *eg_run(client);
  UI_WEDM_edit_member_context_s& c = *run.ctx;
  double distance = 0.0;
  RING_node_s* picked = BNDFindClosestMember(eg_ring(c), cursor, &distance);
  if (!picked) return;
  run.dialog = dialog;
  switch (c.state) {
    case 0:
      eg_read_unchecked(run);
      // The test has to come before eg_store, which clears both ends of the sequence.
      if (c.sequence_start && c.sequence_end) mtPromptArea(platform::translate(kEgCue));
      eg_store(run);
      run.method = 0;
      run.search_from = picked;
      // 13 is the position of the selection entry in eg_build, after the arrows at 11 and 12.
      mtEndEventLoop(dialog, 13);
      return;
    case 1:
      c.sequence_start = picked;
      // This load takes the start member's data into c.data. c.member is not changed, and the
      // dialog stays open to wait for the second pick.
      eg_load(run, picked);
      c.state = 2;
      mtPromptArea(platform::translate("Select End Sequence Of Members"));
      BNDDisplayBoundaryAndMember(eg_ring(c), picked, c.colour, BND_get_tool_position_display(700));
      mtSetItemText(dialog, 2, run.intol.c_str());
      mtSetItemText(dialog, 3, run.outtol.c_str());
      mtSetItemText(dialog, 5, run.stock.c_str());
      return;
    default:
      c.sequence_end = picked;
      // State 0 with both ends set means a pending chain. It is not stored here but by the next
      // eg_store, whether that comes from OK, an arrow or another pick.
      c.state = 0;
      run.method = 0;
      run.search_from = c.sequence_start;
      mtPromptArea(platform::translate(kEgCue));
      mtEndEventLoop(dialog, 13);
      return;
  }
}

int eg_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  MemberRun& run = *eg_run(client);
  // Has to be set before eg_sense_values, which returns at once while the dialog is null.
  run.dialog = cb->dialog;
  eg_sense_values(run, run.ctx->state == 0);
  if (run.ctx->state != 0) mtChangeItemSensitivity(cb->dialog, 7, false);
  return 0;
}

// Runs again for each pass of the dialog loop, starting from an empty vector. The order in which
// entries are added fixes the indexes used throughout the member dialog.
void eg_build(MemberRun& run) {
  UI_WEDM_edit_member_context_s& c = *run.ctx;
  run.items.clear();
  UI_CAM_item_builder items(run.items);
  const auto add_toggle = [&](const char* label, int* value) {
    MT_item_s& toggle = items.add(MT_KIND_TOGGLE, label);
    toggle.int_value = value;
    MT_add_callback(&toggle, MT_REASON_VALUE_CHANGED, eg_toggled, &run);
  };
  items.add(MT_KIND_LABEL, "Custom Member Values");
  run.tolerances = UI_BND_add_tolerance_rows(items, UI_BND_kInOutTolerances, &c.tolerances_on, &run.intol, &run.outtol,
                                             eg_toggled, &run);
  add_toggle("##56Stock", &c.stock_on);
  items.add(MT_KIND_TEXT).text_value = &run.stock;
  items.separator();
  items.add(MT_KIND_BUTTON, "Edit Post Commands");
  items.separator();
  run.method = 0;
  run.stepper = UI_CAM_member_stepper({&run, eg_leave, eg_step, eg_method});
  run.stepper.add_method(items, "Selection Method", "Chain", &run.method);
  items.separator();
  run.stepper.add_arrows(items, "##44Previous", "##47Next");
  // The reference is filled in before the next entry is added, because a vector may move its
  // elements when it grows.
  MT_item_s& selection = items.add(MT_KIND_SELECTION);
  selection.pick_fn = eg_pick;
  selection.pick_client = &run;
  run.stepper.add_ok(items);
  items.hook(MT_KIND_SHOW_HOOK, eg_shown, &run);
}

}  // namespace

void UI_WEDM_edit_member_dialog(UI_WEDM_edit_member_context_s* context) {
  if (!context || !context->boundary) return;
  platform::HelpContextGuard help("UI_WE_CAM_EDIT_MEMB");
  MemberRun run;
  run.ctx = context;
  UI_WEDM_edit_member_context_s& c = *context;
  c.sequence_start = c.sequence_end = nullptr;
  c.state = 0;
  c.colour = CP_ask_part_geom_color();
  const RING_header_s* ring = eg_ring(c);
  // A boundary without a ring gives a null member, and the loop below is then not entered.
  eg_make_current(run, ring ? ring->first : nullptr);
  while (c.member) {
    eg_display(c);
    eg_build(run);
    // Cleared for each pass, so that a step or pick from an earlier dialog is not applied again.
    run.search_from = nullptr;
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int answer = UI_CAM_answer_of_toolkit(mtDialogExtended(
        platform::translate(kEgCue).c_str(), "Edit Member Data", static_cast<int>(run.items.size()), run.items.data(),
        &attrs));
    // The dialog is closed at this point, so the pointer must not be used until eg_shown sets it
    // for the next one.
    run.dialog = nullptr;
    // OK needs no store here, since eg_leave has done it. Cancel and Back do not undo what earlier
    // steps or picks stored in the members.
    if (answer == MT_ANSWER_OK || answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) break;
    if (answer == kEgPostCommands) {
      // "Machine Control/Member" of the current member, which stays current.
      UI_WE_member_mc_dialog(c.pool, c.member, c.operation);
      // Skips the reload below, so the texts in the run keep what was typed and the rebuilt dialog
      // shows it again.
      continue;
    }
    // With no search start set, the loop shows the same member again.
    if (run.search_from) eg_make_current(run, run.search_from);
  }
  c.member = nullptr;
}

int UI_WEDM_edit_boundary_dialog(ZQS::PARAM* operation, RING_node_s* item) {
  eg_check_class(operation);
  BND_boundary_s* boundary =
      WEOP__ask_axis_type(operation) == 4 ? WE_pair_boundary(item, 1) : GM_ask_item_boundary(item);
  if (!boundary) return 0;
  ZQS::Cam::IWedmFeatureGeom* geom = ZQS::Cam::AskWedmFeatureGeom(operation);
  WEOP_feature_s* feature = geom ? geom->AskFeature() : nullptr;
  // The run's own copies live in the feature's geometry pool, or (without a
  // feature) in a pool the run owns.
  platform::PoolGuard own_pool("UI_WEDM_edit_boundary_dialog");
  UI_WEDM_edit_member_context_s context;
  context.pool = feature && feature->geometry_pool ? feature->geometry_pool : own_pool.get();
  context.operation = operation;
  context.boundary = boundary;
  // The tolerance default is for a boundary that already has app data; one without it has its data
  // initialised from the operation instead.
  if (WE_BND_ask_app_data(boundary)) eg_default_tolerances(boundary);
  else WE_BND_init_app_data_from_gm(operation, boundary);
  platform::HelpContextGuard help("UI_WE_CAM_EDIT_BOUND");
  UI_WEDM_edit_member_dialog(&context);
  return 0;
}

int UI_WEDM_edit_geometry_dialog(UI_PARAM_s* dialog) {
  ZQS::PARAM* operation = dialog ? dialog->param : nullptr;
  const int colour = CP_ask_part_geom_color();
  eg_check_class(operation);
  RING_header_s* list = GM_create_list(dialog->head.pool, GM_LIST_TYPE_6);
  WE_new_read_geom_to_list(operation, list);
  ZQS::Cam::IWedmFeatureGeom* geom = ZQS::Cam::AskWedmFeatureGeom(operation);
  WEOP_feature_s* feature = geom ? geom->AskFeature() : nullptr;
  // Done before the dialog opens and only when the operation has a feature, so this default is
  // applied whatever the dialog answers.
  if (feature) eg_default_tolerances(WE_ring_boundary_at(feature->lower, 1));
  UI_GM_default_data_s defaults;
  UI_GM_init_default_data(0, 1, &defaults);
  defaults.filter_mode = 1;
  defaults.ignore_holes = 0;
  defaults.ignore_islands = 1;
  defaults.ignore_chamfers = 1;
  defaults.material_side = WEOP__ask_material_side(operation);
  defaults.plane_automatic = 1;
  defaults.boundary_type = 0;
  const int axis_type = WEOP__ask_axis_type(operation);
  // Axis type 2 keeps the filter mode 1 set above; type 3 changes it to 7 and any other type to 6,
  // both with defaults.axis_type 1.
  if (axis_type == 2) {
    defaults.axis_type = 0;
  } else {
    defaults.axis_type = 1;
    defaults.filter_mode = axis_type == 3 ? 7 : 6;
  }
  std::vector<CAM_item_id_s> items;
  // Geometry that is the operation's own, or a tag that is not 0, gives the full set of entries;
  // otherwise just 61, a separator and 1 are offered.
  if (operation->has_own(WEOP_ATT_GEOMETRY) || operation->ask_tag(WEOP_ATT_GEOMETRY) != 0) {
    std::vector<int> kinds = {11};
    // Kind 3 has to go in before the loop appends the rest, so that it lands directly after 11.
    // The list then has 12 entries instead of 11.
    if (WEOP__ask_cut_type(operation) == 3) kinds.push_back(3);
    for (int k : {kEgSeparator, 24, 19, kEgSeparator, 2, 27, 61, 60, kEgSeparator, 1}) kinds.push_back(k);
    // Sized before the ids are set, since each call receives the address of an element.
    items.resize(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) UI_CSTD_set_item_id(&items[i], kinds[i], "");
  } else {
    items = eg_items({61, kEgSeparator, 1});
  }
  std::vector<CAM_item_id_s> members = eg_items({axis_type == 2 ? 0 : 28, 24, 19, 10});
  const int answer = UI_CAM_answer_of_toolkit(UI_GM_edit_dialog(
      items.data(), static_cast<int>(items.size()), members.data(), static_cast<int>(members.size()), &defaults, 14,
      list, colour, nullptr, nullptr, nullptr, operation, "Edit Geometry"));
  // The dialog works on the list, and only an OK answer passes that list on to be stored in the
  // operation.
  if (answer == MT_ANSWER_OK) UI_WEDM_store_geometry_list(list, operation);
  return answer;
}
