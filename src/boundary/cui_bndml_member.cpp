// Edit Member. The member values are checked and stored before a member is
// left (Previous, Next, a pick, OK). Post-command sets that Retrieve or Edit
// replace stay until the member's new tag is stored; sets made in this run
// that no member took are deleted when the dialog ends.
#include "boundary/cui_bndml_member.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "boundary/cui_bndml_bnd_internal.hpp"
#include "boundary/cui_bndml_items.hpp"
#include "boundary/cui_bndml_stpt.hpp"
#include "boundary/ui_bnd_custom_group.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_member_stepper.hpp"
#include "host/cam/events.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "platform/error.hpp"
#include "platform/translate.hpp"
#include "platform/typed_input.hpp"

namespace {

// Private answers that end the event loop.
constexpr int kMemStartPoint = 1005;
constexpr int kMemEndPoint = 1006;
constexpr int kMemShowMember = 1010;  // another member is loaded: items set from it

constexpr const char* kMemCue = "Select member near its mid-point";
constexpr const char* kMemSource = "cui_bndml_member";
constexpr int kMemSourceLine = 669;

// Declared ahead of MemRun because register_refresh and unregister_refresh pass this function
// together with the run's address. Both calls must give the same pair, or the callback would stay
// registered for a run that is gone.
void mem_refresh(void* client);

// Toolkit indexes of the entries of one build; 0 for an absent entry (the
// selection always holds index 0).
struct MemItems {
  int tool = 0;
  UI_BND_tolerance_rows_s tolerances;
  int stock_toggle = 0, stock = 0, feed_toggle = 0, unit = 0, feed = 0, start_toggle = 0, start_row = 0,
      end_toggle = 0, end_row = 0, points = 0, first_member = 0, method = 0;
};

// The state of one dialog run, handed to the callbacks as their client pointer. Toolkit items hold
// the addresses of the bound values below, so the object has to stay where it is while a dialog
// built from it is up.
struct MemRun {
  CUI_BNDML_edit_context_s* ctx = nullptr;
  // Set by mem_shown when the dialog appears and cleared as soon as mtDialogExtended returns.
  // Helpers that touch items test it for null first.
  MT_dialog_s* dialog = nullptr;
  MemItems idx;
  std::vector<MT_item_s> items;
  UI_CAM_member_stepper stepper;  // Selection Method, Previous, Next and OK
  // Bound values.
  int tool_index = 1, use_tolerances = 0, use_stock = 0, use_feed = 0, feed_unit = 0, use_start = 0, use_end = 0,
      method_index = 0;
  std::string intol, outtol, stock, feed;
  RING_node_s* show = nullptr;  // the member to load on kMemShowMember
  // Makes registering and unregistering repeatable: mem_loop registers on every pass, while the
  // start or end point dialog and the guard both take the callback back.
  bool refresh_registered = false;
  // Sets Retrieve and Edit made in this run.
  std::vector<unsigned> made_sets;

  // Whether the custom data group is open. While it is closed, mem_check and mem_store handle the
  // tool position alone for a single member.
  bool shown() const { return ctx->member_data_shown != 0; }
  CUI_BNDML_edit_context_s& context() const { return *ctx; }
  bool check_or_trim() const { return ctx->kind == GEOM_TYPE_CHECK || ctx->kind == GEOM_TYPE_TRIM; }
  bool blank310() const { return ctx->kind == GEOM_TYPE_BLANK && ctx->code == CUI_BNDML_kCodeBlankFirst; }
  const BND_classic_header_s* header() const { return BND_classic_header(ctx->boundary); }
  bool from_points() const { return header() && header()->from_points != 0; }
  bool open() const { return header() && header()->boundary_type == 1; }
  void register_refresh() {
    if (refresh_registered) return;
    DISP_add_refresh_callback(mem_refresh, this);
    refresh_registered = true;
  }
  void unregister_refresh() {
    if (!refresh_registered) return;
    DISP_remove_refresh_callback(mem_refresh, this);
    refresh_registered = false;
  }
};

MemRun* mem_of(void* client) { return static_cast<MemRun*>(client); }

// Draws the whole chain once both of its ends are known. With no chain, or with just its start
// picked, the current member is drawn by itself.
void mem_draw(MemRun& run) {
  CUI_BNDML_edit_context_s& c = *run.ctx;
  const int tpd = BND_get_tool_position_display(c.code);
  BNDClearDisplayOnTantoOfBnd(c.boundary);
  if (c.chain_start && c.chain_end)
    BNDDisplayBoundaryAndSeqMember(c.boundary, c.chain_start, c.chain_end, c.color, tpd);
  else
    BNDDisplayBoundaryAndMember(c.boundary, c.member, c.color, tpd);
}

void mem_refresh(void* client) {
  MemRun& run = *mem_of(client);
  BNDDisplayPartGeometry(run.ctx->part_geometry, run.ctx->boundary, 0);
  mem_draw(run);
}

// --- members -------------------------------------------------------------------------

void mem_load(MemRun& run, RING_node_s* member) {
  CUI_BNDML_edit_context_s& c = *run.ctx;
  // The node becomes current before its data is looked at, so a member without application data is
  // still the one drawn and stepped from.
  c.member = member;
  const APP_BND_MEMBER* d = BND_classic_member_app_data(member);
  if (!d) return;
  // The block is a copy. What is typed or retrieved changes the block first and reaches the member
  // through mem_store, so leaving by Cancel drops it.
  APP_BND_MEMBER& m = c.member_data;
  m.tool_position = d->tool_position;
  m.use_tolerances = d->use_tolerances;
  m.intol = d->intol;
  m.outtol = d->outtol;
  m.use_stock = d->use_stock;
  m.stock = d->stock;
  m.use_cut_feed = d->use_cut_feed;
  m.cut_feed = d->cut_feed;
  m.start_post_set = d->start_post_set;
  m.use_start_post = d->use_start_post;
  m.end_post_set = d->end_post_set;
  m.use_end_post = d->use_end_post;
}

// The next or previous member that is not an extension; the current member
// when there is none.
RING_node_s* mem_step(const MemRun& run, bool forward) {
  const RING_header_s* b = run.ctx->boundary;
  RING_node_s* current = run.ctx->member;
  if (!b || b->count == 0) return current;
  const bool open_points = run.open() && run.from_points();
  RING_node_s* from = current;
  // An open boundary made from points ends at its next-to-last member: the
  // walk wraps from there to the first, and back from the first to it.
  if (forward && open_points && current && b->count >= 2 && current == b->last->previous) from = b->last;
  // Take members A, B, C, D with no extensions. Forward from C starts at D and wraps to A; back
  // from A starts at D and gives C. D is passed over at both turns.
  if (!forward && open_points && current && current == b->first) from = b->last;
  RING_node_s* n = from;
  // At most one full turn, so a boundary made up entirely of extensions cannot loop for ever. With
  // a null start the first forward step gives the first node, which is how the dialog finds its
  // opening member.
  for (int i = 0; i < b->count; ++i) {
    n = cui_bndml_ring_step(b, n, forward);
    if (!BNDMemberIsExtended(n)) return n;
  }
  return current;
}

// Decides whether the dialog opens with the custom data group shown. Just the value 1 counts as in
// use, so the 2 that mem_store writes for a chain does not open it, and a post command needs a
// nonzero set as well as its flag.
bool mem_group_in_use(const RING_header_s* b) {
  for (RING_node_s* n = b ? b->first : nullptr; n; n = n->next) {
    if (BNDMemberIsExtended(n)) continue;
    const APP_BND_MEMBER* d = BND_classic_member_app_data(n);
    if (!d) continue;
    if (d->use_tolerances == 1 || d->use_stock == 1 || d->use_cut_feed == 1) return true;
    if ((d->use_start_post == 1 && d->start_post_set != 0) || (d->use_end_post == 1 && d->end_post_set != 0))
      return true;
  }
  return false;
}

// Whether any member of the boundary names the set.
bool mem_set_named(const RING_header_s* b, unsigned set) {
  // Goes by the tag alone: a set counts as named even if its use flag is off, and extension
  // members are searched too, since they may share a set. Deleting on a weaker test would leave a
  // member with a dead tag.
  for (RING_node_s* n = b ? b->first : nullptr; n; n = n->next)
    if (const APP_BND_MEMBER* d = BND_classic_member_app_data(n); d && (d->start_post_set == set || d->end_post_set == set))
      return true;
  return false;
}

// --- values --------------------------------------------------------------------------

void mem_values_from_context(MemRun& run) {
  // Second half of showing a member: mem_load fills the block from the member, and this passes the
  // block on to the values bound to the items. It must run before mem_build for the new dialog to
  // start with them.
  cui_bndml_show_member_data(run, run.ctx->member_data);
}

// Reads and checks the dialog's values into the context's member block;
// false (with the message shown) on the first failure.
bool mem_check(MemRun& run) {
  // Brings what is in the fields into the bound values first; without it the checks would read the
  // values from before the last typing.
  if (run.dialog) MT_update_dialog_data(run.dialog);
  APP_BND_MEMBER& m = run.ctx->member_data;
  // With the group closed there are no typed values to read, so the rest of the block stays as it
  // was loaded.
  if (!run.shown()) {
    m.tool_position = run.tool_index;
    return true;
  }
  if (const int code = cui_bndml_store_typed_member_data(run, &m); code != 0) {
    mtErrorDialog(platform::translate("Invalid Parameters"), {platform::translate(cui_bndml_custom_data_message(code))});
    return false;
  }
  // Taken over after the typed values have passed, so a refused value leaves the block's tool
  // position alone.
  m.tool_position = run.tool_index;
  return true;
}

// A set the member named before is deleted once it is replaced and no
// member names it any more.
void mem_drop_replaced(MemRun& run, unsigned old_set) {
  // Tag 0 stands for no set. Call this after the new tags are stored: before that the member
  // itself still names the old set and nothing would be deleted.
  if (old_set == 0 || mem_set_named(run.ctx->boundary, old_set)) return;
  UDE_set_delete(old_set);
  // The tag also leaves made_sets, otherwise MemRunGuard would delete the same set a second time.
  run.made_sets.erase(std::remove(run.made_sets.begin(), run.made_sets.end(), old_set), run.made_sets.end());
}

// Writes the block to the chain when both ends are set, otherwise to the current member. The
// values must have passed mem_check, since nothing is checked here.
void mem_store(MemRun& run) {
  CUI_BNDML_edit_context_s& c = *run.ctx;
  RING_header_s* b = c.boundary;
  APP_BND_MEMBER& m = c.member_data;
  if (c.chain_start && c.chain_end) {
    // A chain is written from a local copy, so the flags changed for a closed group do not get
    // back into the context's block.
    APP_BND_MEMBER data = m;
    if (!run.shown()) data.use_tolerances = data.use_stock = data.use_cut_feed = 2;
    BNDPutSeqMembersAppData(b, c.chain_start, c.chain_end, &data);
    // The chain is used up by the store. Its last member becomes current, so a following Next goes
    // on from the end of the chain, and clearing both ends makes the next store a single one.
    c.member = c.chain_end;
    c.chain_start = c.chain_end = nullptr;
    c.member_state = 0;
    return;
  }
  RING_node_s* member = c.member;
  if (!member) return;
  BNDPutMemberAppToolPosition(b, member, m.tool_position);
  if (!run.shown()) return;
  BNDPutMemberAppTolerances(b, member, m.use_tolerances, m.intol, m.outtol);
  BNDPutMemberAppStock(b, member, m.use_stock, m.stock);
  BNDPutMemberAppCutFeed(b, member, m.use_cut_feed, m.cut_feed);
  // Reached with a chain start picked but no end yet, when Previous, Next or OK is pressed. The
  // post-command sets are then left as they are.
  if (c.chain_start) return;
  // The old tags are read before the puts below, because afterwards the member's data holds the
  // new ones and the replaced sets could no longer be found.
  const APP_BND_MEMBER* stored = BND_classic_member_app_data(member);
  const unsigned old_start = stored ? stored->start_post_set : 0;
  const unsigned old_end = stored ? stored->end_post_set : 0;
  BNDPutMemberAppPostSet(b, member, 1, m.start_post_set, m.use_start_post);
  BNDPutMemberAppPostSet(b, member, 2, m.end_post_set, m.use_end_post);
  // Both ends are stored before either old set is dropped. A set that moved from the start to the
  // end is then still found by mem_set_named and kept.
  if (old_start != m.start_post_set) mem_drop_replaced(run, old_start);
  if (old_end != m.end_post_set) mem_drop_replaced(run, old_end);
}

// The gate for leaving a member: on a refused value nothing is written and the callers stay where
// they are.
bool mem_check_and_store(MemRun& run) {
  if (!mem_check(run)) return false;
  mem_store(run);
  return true;
}

// --- sensitivities -------------------------------------------------------------------

void mem_set_member_items(MemRun& run, bool on) {
  if (!run.dialog) return;
  const auto set = [&](int index, bool value) {
    // Index 0 marks an entry this build did not add. Without the test the call would hit the
    // selection entry, which sits at 0.
    if (index) mtChangeItemSensitivity(run.dialog, index, value);
  };
  set(run.idx.points, on);
  set(run.idx.first_member, on);
  set(run.idx.start_row, on);
  set(run.idx.end_row, on);
  set(run.idx.start_toggle, on && cui_bndml_post_set_has_events(run.ctx->member_data.start_post_set));
  set(run.idx.end_toggle, on && cui_bndml_post_set_has_events(run.ctx->member_data.end_post_set));
}

// --- callbacks -----------------------------------------------------------------------

int mem_end_with(DLG_cb_data_s* cb, int answer) {
  // The answer given here comes back as the result of mtDialogExtended, and mem_loop acts on it
  // after the dialog has closed.
  mtEndEventLoop(cb->dialog, answer);
  return 0;
}

void mem_first_member(MemRun& run) {
  CUI_BNDML_edit_context_s& c = *run.ctx;
  RING_header_s* b = c.boundary;
  if (!b || !c.member) return;
  BNDDrawBoundary(b, 0);
  // Kept because the call below changes b->first. The old first member then follows the old last
  // one; if both lie on one curve and carry equal data, the merge folds it into its predecessor.
  // The current member is first by then, so its node is not the one removed.
  RING_node_s* old_first = b->first;
  BNDSetFirstMemberOfBoundary(b, c.member);
  if (old_first != b->first) BNDMergeFirstLastMember(b, &old_first);
  mem_draw(run);
}

int mem_points_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  MemRun& run = *mem_of(client);
  // Button 0 is Start Point. Button 1 is End Point on an open boundary and First Member on a
  // closed one, matching the labels set in mem_build. First Member acts in place and keeps the
  // dialog up.
  const int button = call ? call->int_value : 0;
  if (button == 0) return mem_end_with(cb, kMemStartPoint);
  if (run.open()) return mem_end_with(cb, kMemEndPoint);
  mem_first_member(run);
  return 0;
}

int mem_first_pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  mem_first_member(*mem_of(client));
  return 0;
}

// Returns selection to single members, both in the bound value and in the menu on screen, and
// forgets a chain that was begun or finished.
void mem_after_store(MemRun& run) {
  run.ctx->member_state = 0;
  run.method_index = 0;
  if (run.dialog && run.idx.method) mtSetItemInt(run.dialog, run.idx.method, 0);
  mtPromptArea(platform::translate(kMemCue));
  run.ctx->chain_start = run.ctx->chain_end = nullptr;
}

// Previous, Next and OK leave the member once its values are stored.
bool mem_leave(void* client, int /*direction*/) {
  MemRun& run = *mem_of(client);
  // A refusal returns before mem_after_store, so the chain state and the selection method survive
  // and the user can correct the value.
  if (!mem_check_and_store(run)) return false;
  mem_after_store(run);
  return true;
}

int mem_step_to(DLG_cb_data_s* cb, void* client, bool forward) {
  MemRun& run = *mem_of(client);
  // Just notes the target; mem_loop loads it after the dialog has ended. The values of the member
  // being left are stored by mem_leave, not here.
  run.show = mem_step(run, forward);
  run.ctx->member_end = 1;
  return mem_end_with(cb, kMemShowMember);
}

void mem_method_changed(DLG_cb_data_s*, void* client, bool chaining) {
  MemRun& run = *mem_of(client);
  CUI_BNDML_edit_context_s& c = *run.ctx;
  run.method_index = chaining ? 1 : 0;
  c.chain_start = c.chain_end = nullptr;
  // The states are 0 for single selection, 1 while a chain start is awaited and 2 while its end is
  // awaited. Changing the method always drops the chain ends picked so far.
  c.member_state = chaining ? 1 : 0;
  mtPromptArea(platform::translate(chaining ? "Chain Start - Select member near its mid-point" : kMemCue));
  // The point, first member and post-command entries act on one member, so they are off while a
  // chain is being picked.
  mem_set_member_items(run, !chaining);
  mem_draw(run);
}

int mem_toggle_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  MemRun& run = *mem_of(client);
  MT_update_dialog_data(cb->dialog);
  cui_bndml_sense_member_data(cb->dialog, run);
  return 0;
}

// One pick handler for all three states. State 0 moves to the picked member, state 1 also makes it
// the chain start, and state 2 completes the chain. A pick that finds no member changes nothing.
void mem_pick(MT_dialog_s* dialog, void* client, const double cursor[3]) {
  MemRun& run = *mem_of(client);
  CUI_BNDML_edit_context_s& c = *run.ctx;
  double distance = 0.0;
  RING_node_s* picked = BNDFindClosestMember(c.boundary, cursor, &distance);
  if (!picked) return;
  // The chain end is taken without a check or a store. The start member is loaded again to supply
  // the values, which mem_store later writes to the whole range.
  if (c.member_state == 2) {
    c.chain_end = picked;
    c.member_state = 0;
    mtPromptArea(platform::translate(kMemCue));
    run.show = c.chain_start;
    c.member_end = 1;
    mtEndEventLoop(dialog, kMemShowMember);
    return;
  }
  if (!mem_check_and_store(run)) return;
  run.show = picked;
  // Remembers the end of the member the pick was made at. It becomes the reference end of the
  // start or end point dialog: 1 for the member's start, 0 for its end.
  c.member_end = BNDFindClosestEndPointsMember(c.boundary, picked, cursor) == 1 ? 1 : 0;
  if (c.member_state == 1) {
    // Set after the store above, not before it: with a chain start set, mem_store would skip the
    // post-command sets of the member being left.
    c.chain_start = picked;
    c.member_state = 2;
    mtPromptArea(platform::translate("Chain End - Select member near its mid-point"));
  }
  mtEndEventLoop(dialog, kMemShowMember);
}

int mem_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  MemRun& run = *mem_of(client);
  run.dialog = cb->dialog;
  // Covers a chain in progress and also a completed one, where the state is back at 0 but the
  // start is still set until the values are stored.
  const bool single = run.ctx->member_state == 0 && !run.ctx->chain_start;
  mem_set_member_items(run, single);
  mem_toggle_changed(cb, client, nullptr);
  return 0;
}

// --- building ------------------------------------------------------------------------

void mem_build(MemRun& run) {
  const CUI_BNDML_edit_context_s& c = *run.ctx;
  // All indexes go back to 0, so an entry left out of this build is not addressed through its
  // place in the last one.
  run.idx = MemItems{};
  run.items.clear();
  UI_CAM_item_builder items(run.items);
  // Fill an entry before adding the next one: the list is a vector, and growing it may move the
  // elements that earlier references point to.
  MT_item_s& selection = items.add(MT_KIND_SELECTION);
  selection.pick_fn = mem_pick;
  selection.pick_client = &run;
  MT_item_s& tool = items.add(MT_KIND_OPTION_MENU, "Tool Position");
  tool.options = {"##27On", "Tanto"};
  if (cui_bndml_is_drive_code(c.code)) tool.options.emplace_back("Contact");
  // Without Contact there are two options, so an index of 2 is brought down to 1 and stays inside
  // the menu.
  run.tool_index = std::min(run.tool_index, static_cast<int>(tool.options.size()) - 1);
  tool.int_value = &run.tool_index;
  tool.sensitive = c.code != CUI_BNDML_kCodeFaceKind && !run.check_or_trim();
  run.idx.tool = items.last();
  items.separator();
  if (!run.check_or_trim()) {
    run.idx.tolerances =
        cui_bndml_add_custom_group(items, run, "Custom Member Data", run.shown(), cui_bndml_open_member_group<MemRun>,
                                   mem_toggle_changed);
    if (run.shown() && !run.blank310())
      cui_bndml_add_member_data_rows(run.items, run, "##47Stock", CUI_BNDML_kFeedUnitsMember, mem_toggle_changed);
    items.separator();
  }
  // A boundary not made from points gets both buttons, a closed one made from points gets First
  // Member alone, and an open one made from points gets neither.
  if (!run.from_points()) {
    MT_item_s& points = items.add(MT_KIND_BUTTON_BOX);
    points.options = {"Start Point", run.open() ? "##08End Point" : "First Member"};
    MT_add_callback(&points, MT_REASON_ACTIVATED, mem_points_pressed, &run);
    run.idx.points = items.last();
    items.separator();
  } else if (!run.open()) {
    run.idx.first_member = items.button("First Member", mem_first_pressed, &run);
    items.separator();
  }
  run.stepper = UI_CAM_member_stepper({&run, mem_leave, mem_step_to, mem_method_changed});
  if (!run.check_or_trim() && (c.code != CUI_BNDML_kCodeFaceKind || run.shown())) {
    run.idx.method = run.stepper.add_method(items, "Selection Method", "Chaining", &run.method_index);
    items.separator();
  }
  run.stepper.add_arrows(items, "##07Previous", "##07Next");
  run.stepper.add_ok(items);
  items.hook(MT_KIND_SHOW_HOOK, mem_shown, &run);
}

// Post-command sets: the context's tag replaced by Retrieve or Edit. The
// tag the member holds stays (it is deleted when the new one is stored); a
// set made earlier in this run that no member holds goes at once.
void mem_post_set(MemRun& run, bool start, bool edit) {
  CUI_BNDML_edit_context_s& c = *run.ctx;
  // References to the fields of the chosen end, so that one body serves both the start and the
  // end.
  unsigned& set = start ? c.member_data.start_post_set : c.member_data.end_post_set;
  int& use = start ? c.member_data.use_start_post : c.member_data.use_end_post;
  const unsigned before = set;
  if (edit)
    cui_bndml_edit_post_command_set_kept(c.boundary, c.code, &set, &use);
  else
    cui_bndml_retrieve_post_command_set_kept(c.code, &set, &use);
  // Each new tag is noted once, since the guard deletes by walking this list and a repeated tag
  // would be deleted twice.
  if (set != 0 && set != before && std::find(run.made_sets.begin(), run.made_sets.end(), set) == run.made_sets.end())
    run.made_sets.push_back(set);
  (start ? run.use_start : run.use_end) = use == 1;
  // Example: the member holds set 10, and Retrieve gives 20 and then 30. Set 10 was not made in
  // this run, so it stays until the store; set 20 was, and no member names it, so it goes when 30
  // replaces it.
  if (before != set && before != 0 &&
      std::find(run.made_sets.begin(), run.made_sets.end(), before) != run.made_sets.end() &&
      !mem_set_named(c.boundary, before)) {
    UDE_set_delete(before);
    run.made_sets.erase(std::remove(run.made_sets.begin(), run.made_sets.end(), before), run.made_sets.end());
  }
}

// Leaves the run on every way out: the refresh callback taken back, sets no
// member took deleted.
class MemRunGuard {
 public:
  explicit MemRunGuard(MemRun& run) : run_(run) {}
  ~MemRunGuard() {
    // The callback holds the address of the run, so it must be taken back before the run ends. The
    // guard is declared after the run and is therefore destroyed first.
    run_.unregister_refresh();
    // Sets that were stored are named by a member and survive; the ones left over come from values
    // that were never stored.
    for (unsigned set : run_.made_sets)
      if (!mem_set_named(run_.ctx->boundary, set)) UDE_set_delete(set);
    run_.made_sets.clear();
    CUI_BNDML_edit_context_s& c = *run_.ctx;
    // The context outlives the run, so its tags are cleared; some of them may belong to the sets
    // just deleted.
    c.member_data.start_post_set = c.member_data.end_post_set = 0;
    c.member_data.use_start_post = c.member_data.use_end_post = 0;
  }
  MemRunGuard(const MemRunGuard&) = delete;
  MemRunGuard& operator=(const MemRunGuard&) = delete;

 private:
  MemRun& run_;
};

// Each pass builds the items, runs the dialog once and acts on its answer. Work that needs another
// dialog or another member is done between passes, so the entries are always built for the current
// state.
int mem_loop(MemRun& run) {
  CUI_BNDML_edit_context_s& c = *run.ctx;
  // The items show the member's values when it is loaded; otherwise what
  // the user left in them (the toolkit keeps them on a private answer).
  bool load_values = true;
  for (;;) {
    mem_draw(run);
    if (load_values) mem_values_from_context(run);
    load_values = false;
    mem_build(run);
    run.register_refresh();
    mtClearStatusArea();
    run.show = nullptr;
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int toolkit_answer = mtDialogExtended(platform::translate(kMemCue).c_str(), "Edit Member",
                                                static_cast<int>(run.items.size()), run.items.data(), &attrs);
    run.dialog = nullptr;
    const int answer = UI_CAM_answer_of_toolkit(toolkit_answer);
    // OK has already stored the member through mem_leave. Cancel and Back drop what is in the
    // fields, but members stored earlier in the run keep their values.
    if (answer == -2 || answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) return answer;
    switch (answer) {
      // These four change the post-command part of the block and leave load_values false, so
      // values typed but not yet stored are still in the rebuilt dialog.
      case CUI_BNDML_kAnswerRetrieveStart: mem_post_set(run, true, false); break;
      case CUI_BNDML_kAnswerEditStart: mem_post_set(run, true, true); break;
      case CUI_BNDML_kAnswerRetrieveEnd: mem_post_set(run, false, false); break;
      case CUI_BNDML_kAnswerEditEnd: mem_post_set(run, false, true); break;
      case kMemStartPoint:
      case kMemEndPoint: {
        RING_node_s* member = c.member;
        // The other dialog can remove or replace members, so mem_refresh must not draw from
        // c.member meanwhile. The next pass registers it again.
        run.unregister_refresh();
        const int result = cui_bndml_modify_start_end_point(c.part_geometry, c.boundary, &member, c.color,
                                                            answer == kMemStartPoint ? 1 : 0, c.member_end,
                                                            BND_get_tool_position_display(c.code));
        if (result == 0) {
          mem_load(run, member);
          load_values = true;
        } else if (member) {
          // A Cancel after Apply commits too: the member that carries the
          // modified end stays current (the one shown may have been merged).
          c.member = member;
        }
        BNDDisplayPartGeometry(c.part_geometry, c.boundary, 0);
        break;
      }
      case kMemShowMember:
        if (run.show) mem_load(run, run.show);
        load_values = true;
        break;
      default: break;
    }
  }
}

}  // namespace

int cui_bndml_check_member_data(const CUI_BNDML_member_text_s& text, APP_BND_MEMBER* data) {
  // All changes go to this copy and are written back after the last check, so an early return
  // leaves the caller's data whole. A group that is switched off keeps its old numbers.
  APP_BND_MEMBER out = *data;
  std::string problem;
  out.use_tolerances = text.use_tolerances;
  out.use_stock = text.use_stock;
  out.use_cut_feed = text.use_feed;
  // A value left as the field showed it keeps the member's number.
  if (text.use_tolerances) {
    if (!UI_BND_read_value(text.intol, data->intol, out.intol, problem)) return 2;
    if (out.intol < 0) return 4;
    if (!UI_BND_read_value(text.outtol, data->outtol, out.outtol, problem)) return 3;
    if (out.outtol < 0) return 5;
    // One of the two may be zero, but not both: 0.01 with 0 passes, while 0 with 0 gives code 6.
    if (out.intol + out.outtol == 0) return 6;
  }
  if (text.use_stock && !UI_BND_read_value(text.stock, data->stock, out.stock, problem)) return 7;
  if (text.use_feed) {
    if (!UI_BND_read_value(text.feed, data->cut_feed.value, out.cut_feed.value, problem)) return 8;
    // A feed has to be above zero when it is switched on, unlike stock, which has no range check.
    if (out.cut_feed.value <= 0) return 9;
    out.cut_feed.unit = text.feed_unit;
  }
  *data = out;
  return 0;
}

int cui_bndml_edit_member_dialog(CUI_BNDML_edit_context_s* context) {
  if (!context || !context->boundary) return UI_CAM_kAnswerCancel;
  MemRun run;
  run.ctx = context;
  CUI_BNDML_edit_context_s& c = *context;
  c.member_end = 1;
  c.member_data_shown = 0;
  c.member_data.start_post_set = c.member_data.end_post_set = 0;
  c.member_data.use_start_post = c.member_data.use_end_post = 0;
  c.chain_start = c.chain_end = nullptr;
  c.member_state = 0;
  c.member = nullptr;
  // c.member is null here, so the step begins at the first node and gives the first member that is
  // not an extension, or null if there is none.
  RING_node_s* first = mem_step(run, true);
  if (!first || BNDMemberIsExtended(first)) return UI_CAM_kAnswerCancel;
  mem_load(run, first);
  if (mem_group_in_use(c.boundary)) c.member_data_shown = 1;
  // Made after the early returns, which have neither registered a callback nor made a set.
  MemRunGuard guard(run);
  return platform::callback_boundary(kMemSource, kMemSourceLine, [&] {
    const int answer = mem_loop(run);
    mtClearStatusArea();
    return answer;
  });
}

RING_node_s* cui_bndml_ring_step(const RING_header_s* ring, RING_node_s* from, bool forward) {
  if (!from) return forward ? ring->first : ring->last;
  // The ring's links end in null on both sides, so the wrap is made here through the header's
  // first and last.
  if (forward) return from->next ? from->next : ring->first;
  return from->previous ? from->previous : ring->last;
}
