// New radial boundaries for the radial-cut drive method: "Radial Boundary"
// turns permanent boundaries of the part (picked or named) into radial
// boundaries, "Temporary Boundary" builds them member by member from curves
// and edges, singly or by chaining. Boundaries are appended to the drive
// method as they are made; only "Remove Last Boundary" takes them out again,
// and only those added in the same call.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "boundary/cui_bndml_geom.hpp"
#include "boundary/cui_bndml_items.hpp"
#include "boundary/ui_rcbnd.hpp"
#include "boundary/ui_rcbnd_items.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_bnd.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/boundary_module.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "host/toolkit/selection_record.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace {

// Selection mode in both dialogs; rct_chaining swaps in kRcChainGestures for the length of the
// chain selection and then puts this one back.
constexpr int kRcGestures = 12;
constexpr int kRcChainGestures = 4;
constexpr unsigned kRcPermanentOptions = 0x1000000;
// Differs from the permanent and chain options by the extra bit 0x100, so rct_chaining has to
// restore this value after it has selected with kRcChainOptions.
constexpr unsigned kRcTemporaryOptions = 0x1000100;
constexpr unsigned kRcChainOptions = 0x1000000;
constexpr int kRcScope = 3;
constexpr const char* kRcTemporaryHelp = "UI_CAM_TEMP_BOUND";

// Copies a text into one of the record's 133-character fields (never cut
// inside a UTF-8 character).
void rc_copy_text(char (&to)[UI_RCBND_kTextSize], const std::string& text) {
  // One of the 133 bytes is held back for the terminator, so at most 132 bytes of text are kept
  // and a longer text is cut without notice.
  const std::string_view kept = platform::utf8_prefix(text, UI_RCBND_kTextSize - 1);
  std::copy(kept.begin(), kept.end(), to);
  to[kept.size()] = '\0';
}

// Counted as a difference, so boundaries the drive method had before the call are left out: with
// start_count 3 and 5 boundaries now, 2 were added. As new boundaries are appended, the added ones
// sit at the end of the list, where DPMRC_delete_last_rcnode takes them.
int rc_added(const UI_RCBND_create_data_s& d) { return DPMRC_ask_number_rcnodes(d.dpm) - d.start_count; }

int rc_members(const UI_RCBND_create_data_s& d) { return RCBND_ask_number_members(d.rcbnd); }

// Handed to RCBND_create together with rc_stepover_cb and the drive method, so the boundary can
// ask for the drive method's current defaults instead of holding a copy made here.
void rc_tolerances_cb(const ZQS::DPMRC* dpm, double* right, double* left) {
  *right = DPMRC_ask_def_right_tol(dpm);
  *left = DPMRC_ask_def_left_tol(dpm);
}

void rc_stepover_cb(const ZQS::DPMRC* dpm, int* type, double* value) {
  *type = DPM_ask_stepover_type(dpm);
  *value = DPM_ask_stepover_size(dpm);
}

// The view matrix of the pick's view.
void rc_pick_matrix(const ZQUI_selection_s* selection, double matrix[9]) {
  DSS_VIEW_ask_3x3(DISPLAY_ask_tag_of_active_vseq(selection->pick_view), matrix);
}

// Adapts ui_rcbnd_member_added to the chain routine, whose callback passes the plain boundary; the
// radial boundary that owns the member data is taken from the record instead.
int rc_member_added_in_ring(BND_boundary_s*, RING_node_s* member, void* client) {
  auto* d = static_cast<UI_RCBND_create_data_s*>(client);
  return ui_rcbnd_member_added(d->rcbnd, member, d);
}

// --- Radial Boundary (permanent boundaries) ------------------------------------------------

struct RcpIndexes {
  // Positions in the item vector, filled in by rcp_build. They address items in toolkit calls, and
  // `mode` is also the answer that ends the event loop when the user switches to temporary
  // boundaries.
  int mode = 0, name = 0, list = 0, remove_last = 0;
  UI_RCBND_rows_s rows;
};

// State of one Radial Boundary call. It lives on the stack of ui_rcbnd_select_permanent, and the
// selection, the callbacks and the items hold pointers into it, so it must not be moved or copied
// while the dialog is up.
struct RcpRun {
  UI_RCBND_create_data_s* d = nullptr;
  ZQUI_selection_s selection;
  // Set by the show hook and cleared when mtDialogExtended returns; helpers that can run outside
  // that span test it first.
  MT_dialog_s* dialog = nullptr;
  std::vector<MT_item_s> items;
  RcpIndexes idx;
  UI_RCBND_fields_s fields;
  std::string name;
  // Pushed when a permanent boundary has been turned into a radial one, so back() is the newest,
  // which rcp_selection_cb compares with deselected objects.
  std::vector<tag_t> sources;  // the permanent boundary of each radial boundary this call added
};

RcpRun* rcp_of(void* client) { return static_cast<RcpRun*>(client); }

// Always stores the text in the record, where the next mtDialogExtended call picks it up, and
// writes it to the prompt area only while a dialog is up.
void rcp_prompt(RcpRun& run) {
  UI_RCBND_create_data_s& d = *run.d;
  if (d.dialog_mode == 1) {
    // Twice the field's size, so that the cut to 132 bytes is normally made by rc_copy_text, which
    // respects UTF-8 characters, and not by snprintf, which counts bytes only.
    char text[UI_RCBND_kTextSize * 2];
    std::snprintf(text, sizeof text, "%s - %s", platform::translate("Radial Boundary").c_str(),
                  platform::translate("Select permanent boundary").c_str());
    rc_copy_text(d.prompt, text);
  } else {
    rc_copy_text(d.prompt, platform::translate("Radial Boundary"));
  }
  if (run.dialog) mtPromptArea(d.prompt);
}

bool rcp_remove_sensitive(const RcpRun& run) { return run.d->dialog_mode == 1 && rc_added(*run.d) > 0; }

void rcp_sensitivities(RcpRun& run) {
  if (!run.dialog) return;
  mtChangeItemSensitivity(run.dialog, run.idx.remove_last, rcp_remove_sensitive(run));
  mtChangeItemSensitivity(run.dialog, run.idx.list, run.d->dialog_mode == 1);
  UI_RCBND_row_sensitivities(run.dialog, run.idx.rows, run.fields);
}

// Reads and checks the boundary values typed: 0, or the failure shown.
int rcp_check(RcpRun& run) {
  // Pulls what is typed on the screen into the bound fields; without it the check would judge the
  // values of the last update.
  if (run.dialog) MT_update_dialog_data(run.dialog);
  const int code = UI_RCBND_check_values(run.fields.typed(), &run.d->values);
  if (code != 0) UI_RCBND_show_message(code);
  return code;
}

// A radial boundary from the permanent boundary, when the values are valid.
void rcp_add_permanent(RcpRun& run, tag_t permanent) {
  // The values are checked before anything is built, because ui_rcbnd_new_boundary copies them
  // from the record. On either refusal the object loses its highlight and its place on the
  // selection list, so the list keeps only objects that gave a boundary.
  UI_RCBND_create_data_s& d = *run.d;
  if (rcp_check(run) != 0) {
    DISP_unhighlight(permanent);
    SEL_remove_from_list(&run.selection, permanent);
  } else if (RCBND_s* rcbnd = ui_rcbnd_new_boundary(&d, permanent); RCBND_ask_number_members(rcbnd) == 0) {
    // A permanent boundary that gives no member makes no radial boundary:
    // it is dropped like an object the boundary refuses.
    RCBND_destroy(rcbnd);
    DISP_unhighlight(permanent);
    SEL_remove_from_list(&run.selection, permanent);
  } else {
    // From here the drive method holds the boundary, and as the last of its list it is the one
    // that Remove Last Boundary takes out. The colour used below was set in the record by
    // ui_rcbnd_new_boundary.
    DPMRC_append_rcnode(d.dpm, rcbnd);
    run.sources.push_back(permanent);
    RCBND_display(rcbnd, 0, d.colour);
    rcp_prompt(run);
  }
  rcp_sensitivities(run);
}

// Called by the selection for both picking and deselecting. In dialog mode 0 it does nothing, so
// events that arrive while the dialog is being left for Temporary Boundary neither add nor remove
// a boundary.
int rcp_selection_cb(ZQUI_selection_s* selection, void* client) {
  RcpRun& run = *rcp_of(client);
  UI_RCBND_create_data_s& d = *run.d;
  if (d.dialog_mode != 1) return 0;
  if (selection->state == SEL_STATE_DESELECTED) {
    // The boundary made from the object deselected last goes with it.
    const auto& gone = selection->deselected;
    // Only the newest source is compared, since only the end of the drive method's list can be
    // deleted. With A, B and C picked in that order, deselecting C deletes its boundary, while
    // deselecting A leaves all three.
    if (rc_added(d) > 0 && !run.sources.empty() &&
        std::find(gone.begin(), gone.end(), run.sources.back()) != gone.end()) {
      DPMRC_delete_last_rcnode(d.dpm);
      run.sources.pop_back();
      UI_RCBND_display(d.dpm, nullptr, 0);
    }
    rcp_sensitivities(run);
    return 0;
  }
  if (selection->state != SEL_STATE_SELECTED || selection->objects.empty()) return 0;
  // The object picked last is at the back of the selection list; those before it have been handled
  // by earlier calls.
  rcp_add_permanent(run, selection->objects.back().tag);
  return 0;
}

int rcp_mode_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RcpRun& run = *rcp_of(client);
  // The radio writes its choice to dialog_mode through int_value, so the update must come before
  // the test below: 0 is Create Temporary, 1 is Select Permanent.
  MT_update_dialog_data(cb->dialog);
  if (run.d->dialog_mode == 0) {
    SEL_free_list(&run.selection, 1);
    // The item's index becomes the dialog's answer. The loop in ui_rcbnd_select_permanent
    // recognises it and opens Temporary Boundary once this dialog is gone, so the two are not
    // nested.
    mtEndEventLoop(cb->dialog, run.idx.mode);
    return 0;
  }
  SEL_clear_filter(&run.selection);
  SEL_enable_types(&run.selection, 1, &LEGACY_BOUNDARY_TYPE);
  run.selection.options = kRcPermanentOptions;
  rcp_prompt(run);
  rcp_sensitivities(run);
  return 0;
}

int rcp_list_pressed(DLG_cb_data_s*, void*, MT_call_data_s*) {
  cui_bndml_list_boundaries();
  return 0;
}

// A toggle decides which value rows can be typed in, so its new state has to be read before the
// sensitivities are worked out from the fields.
int rcp_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  MT_update_dialog_data(cb->dialog);
  rcp_sensitivities(*rcp_of(client));
  return 0;
}

int rcp_type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RcpRun& run = *rcp_of(client);
  UI_RCBND_type_changed(cb->dialog, run.idx.rows, run.fields, run.d->remembered, &run.d->value_label, true, nullptr);
  return 0;
}

int rcp_remove_pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  RcpRun& run = *rcp_of(client);
  UI_RCBND_create_data_s& d = *run.d;
  if (DPMRC_ask_number_rcnodes(d.dpm) > 0) {
    // The newest object is taken off the selection together with the boundary, so it is no longer
    // highlighted or listed.
    if (!run.selection.objects.empty()) {
      const tag_t last = run.selection.objects.back().tag;
      DISP_unhighlight(last);
      SEL_remove_from_list(&run.selection, last);
    }
    // Stops at start_count: boundaries that the drive method had before this call are not deleted
    // here, however often the button is pressed.
    if (rc_added(d) > 0) {
      DPMRC_delete_last_rcnode(d.dpm);
      if (!run.sources.empty()) run.sources.pop_back();
    }
    rcp_prompt(run);
    // With no boundary left there is nothing to redraw, so the whole display is refreshed to wipe
    // the deleted one.
    if (DPMRC_ask_number_rcnodes(d.dpm) == 0)
      DSS_REFRSH_refresh_display();
    else
      UI_RCBND_display(d.dpm, nullptr, 0);
  }
  rcp_sensitivities(run);
  return 0;
}

int rcp_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RcpRun& run = *rcp_of(client);
  // The dialog handle is first known here. It must be stored before rcp_sensitivities, which
  // returns at once without it.
  run.dialog = cb->dialog;
  UI_RCBND_show_value(cb->dialog, run.idx.rows, run.fields, &run.d->value_label);
  rcp_sensitivities(run);
  return 0;
}

// OK has two meanings. With a name typed it adds the named boundary and answers 0, which keeps the
// dialog open; with the field empty it finishes, provided the initial mode has its boundary.
int rcp_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RcpRun& run = *rcp_of(client);
  UI_RCBND_create_data_s& d = *run.d;
  MT_update_dialog_data(cb->dialog);
  if (!run.name.empty()) {
    rc_copy_text(d.name, run.name);
    // Both the bound string and the text on the screen are cleared, whether or not the name is
    // found. Otherwise the next OK would take the same name again instead of closing the dialog.
    run.name.clear();
    mtSetItemText(cb->dialog, run.idx.name, "");
    tag_t object = NULL_TAG;
    if (SEL_process_name_selection(d.name, {LEGACY_BOUNDARY_TYPE}, &object) && object != NULL_TAG) {
      mtClearStatusArea();
      if (d.dialog_mode == 1) {
        // Does by hand what a pick does, listing and highlighting the object, so that
        // rcp_add_permanent can undo both if it refuses and Remove Last Boundary finds the object
        // on the list.
        SEL_selected_object_s listed;
        SEL_initialize_selected_object(&listed, object, LEGACY_BOUNDARY_TYPE, 0);
        SEL_add_to_list(&run.selection, listed);
        DISP_highlight(object);
        rcp_add_permanent(run, object);
      }
    }
    return 0;
  }
  // Counts all of the drive method's boundaries, not just those added here, so one that was there
  // before satisfies the rule.
  if (d.mode == UI_RCBND_kInitial && DPMRC_ask_number_rcnodes(d.dpm) == 0) {
    UI_RCBND_show_message(UI_RCBND_kBoundaryNeeded);
    return 0;
  }
  d.keep_running = 0;
  return 1;
}

// Builds the items afresh for each opening, as the loop may come back from Temporary Boundary with
// other counts and values. Sensitivities set here hold for the opening; later changes go through
// rcp_sensitivities.
void rcp_build(RcpRun& run) {
  UI_RCBND_create_data_s& d = *run.d;
  run.idx = RcpIndexes{};
  std::vector<MT_item_s>& items = run.items;
  items.clear();
  items.reserve(16);
  const auto add = [&](MT_item_s item) {
    items.push_back(std::move(item));
    return static_cast<int>(items.size()) - 1;
  };
  MT_item_s mode = UI_RCBND_item(MT_KIND_RADIO, "Mode");
  // The order matters: the option's position is the value stored in dialog_mode.
  mode.options = {"Create Temporary", "Select Permanent"};
  mode.int_value = &d.dialog_mode;
  MT_add_callback(&mode, MT_REASON_VALUE_CHANGED, rcp_mode_changed, &run);
  run.idx.mode = add(mode);
  MT_item_s name = UI_RCBND_item(MT_KIND_TEXT, "Name");
  name.text_value = &run.name;
  run.idx.name = add(name);
  MT_item_s list = UI_RCBND_item(MT_KIND_BUTTON, "List Permanent Boundaries");
  list.sensitive = d.dialog_mode == 1;
  MT_add_callback(&list, MT_REASON_ACTIVATED, rcp_list_pressed, &run);
  run.idx.list = add(list);
  add(UI_RCBND_item(MT_KIND_SEPARATOR, ""));
  add(UI_RCBND_item(MT_KIND_LABEL, "Custom Boundary Data"));
  UI_RCBND_add_rows(items, &run, run.fields, run.idx.rows, rcp_toggled, rcp_type_changed);
  add(UI_RCBND_item(MT_KIND_SEPARATOR, ""));
  MT_item_s remove = UI_RCBND_item(MT_KIND_BUTTON, "Remove Last Boundary");
  remove.sensitive = rcp_remove_sensitive(run);
  MT_add_callback(&remove, MT_REASON_ACTIVATED, rcp_remove_pressed, &run);
  run.idx.remove_last = add(remove);
  MT_item_s selection = UI_RCBND_item(MT_KIND_SELECTION, "");
  SEL_bind_selection_item(&selection, &run.selection);
  add(selection);
  MT_item_s shown = UI_RCBND_item(MT_KIND_SHOW_HOOK, "");
  shown.dialog_fn = rcp_shown;
  shown.dialog_client = &run;
  add(shown);
  MT_item_s ok = UI_RCBND_item(MT_KIND_OK_HOOK, "");
  ok.dialog_fn = rcp_ok;
  ok.dialog_client = &run;
  add(ok);
}

// --- Temporary Boundary ----------------------------------------------------------------------

struct RctIndexes {
  // Item positions as in RcpIndexes. `plane` and `chaining` also serve as answers that make
  // ui_rcbnd_create_temporary do work outside the dialog and then open it again.
  int type = 0, plane = 0, chaining = 0, create_next = 0, remove_member = 0, remove_boundary = 0;
  UI_RCBND_rows_s rows;
};

// State of one Temporary Boundary call, pointed to by the items and callbacks. The selection and
// the boundary under construction outlive a single opening, so asking for a plane or a chain does
// not lose members.
struct RctRun {
  UI_RCBND_create_data_s* d = nullptr;
  ZQUI_selection_s selection;
  MT_dialog_s* dialog = nullptr;
  std::vector<MT_item_s> items;
  RctIndexes idx;
  UI_RCBND_fields_s fields;
};

RctRun* rct_of(void* client) { return static_cast<RctRun*>(client); }

// The number shown is that of the member to be picked next: with 2 members the prompt ends in
// "#3". In chain states 1 and 2 it asks for the chain's start or end instead.
void rct_prompt(RctRun& run) {
  UI_RCBND_create_data_s& d = *run.d;
  const std::string base = platform::translate("Radial Boundary");
  char text[UI_RCBND_kTextSize * 2];
  if (d.chain_state == 1 || d.chain_state == 2)
    std::snprintf(text, sizeof text, "%s - %s", base.c_str(),
                  platform::translate(d.chain_state == 1 ? "Select chain start" : "Select chain end").c_str());
  else
    std::snprintf(text, sizeof text, "%s - %s #%d", base.c_str(), platform::translate("Select object").c_str(),
                  rc_members(d) + 1);
  rc_copy_text(d.prompt, text);
  if (run.dialog) mtPromptArea(d.prompt);
}

// A reselect call replaces one boundary with one, so no next boundary is offered there; in the
// other modes the current one needs a member first.
bool rct_next_sensitive(const RctRun& run) { return run.d->mode != UI_RCBND_kReselect && rc_members(*run.d) > 0; }
bool rct_remove_boundary_sensitive(const RctRun& run) { return run.d->dialog_mode == 0 && rc_added(*run.d) > 0; }

void rct_sensitivities(RctRun& run) {
  if (!run.dialog) return;
  mtChangeItemSensitivity(run.dialog, run.idx.create_next, rct_next_sensitive(run));
  mtChangeItemSensitivity(run.dialog, run.idx.remove_member, rc_members(*run.d) > 0);
  mtChangeItemSensitivity(run.dialog, run.idx.remove_boundary, rct_remove_boundary_sensitive(run));
  UI_RCBND_row_sensitivities(run.dialog, run.idx.rows, run.fields);
}

void rct_refresh(RctRun& run) {
  rct_prompt(run);
  rct_sensitivities(run);
}

// Reads and checks the member values typed: 0, or the failure shown.
int rct_check(RctRun& run) {
  if (run.dialog) MT_update_dialog_data(run.dialog);
  // Goes to member_values, not values: the rows of this dialog describe the members picked from
  // now on, and ui_rcbnd_member_added reads them from there.
  const int code = UI_RCBND_check_values(run.fields.typed(), &run.d->member_values);
  if (code != 0) UI_RCBND_show_message(code);
  return code;
}

void rct_remove_last_member(RctRun& run) {
  UI_RCBND_create_data_s& d = *run.d;
  // The radial data is dropped before the boundary's last item, while that item is still the
  // member the data belongs to.
  RCBND_remove_last_member_data(d.rcbnd);
  BND_deselect_last_item(d.rcbnd->boundary);
}

int rct_selection_cb(ZQUI_selection_s* selection, void* client) {
  RctRun& run = *rct_of(client);
  UI_RCBND_create_data_s& d = *run.d;
  // rct_finish clears the pointer when the drive method takes the boundary over; until the next
  // one is started there is nothing to add to.
  if (!d.rcbnd) return 0;
  if (selection->state == SEL_STATE_DESELECTED) {
    // Deselecting the last member's object takes the member back.
    const RING_header_s* ring = RCBND_ask_member_ring(d.rcbnd);
    // An empty ring gives NULL_TAG, which matches nothing. Deselecting an object other than the
    // last member's leaves the members as they are.
    const tag_t last = ring && ring->last ? RCBND_ask_member_entity(d.rcbnd, ring->last) : NULL_TAG;
    const auto& gone = selection->deselected;
    if (last != NULL_TAG && std::find(gone.begin(), gone.end(), last) != gone.end()) rct_remove_last_member(run);
    rct_refresh(run);
    return 0;
  }
  if (selection->state != SEL_STATE_SELECTED || selection->objects.empty()) return 0;
  const tag_t object = selection->objects.back().tag;
  // Must precede the adding, because the new member receives its tolerances and stepover from the
  // values stored by this check.
  if (rct_check(run) != 0) {
    DISP_unhighlight(object);
    SEL_remove_from_list(&run.selection, object);
  } else if (d.chain_state == 0) {
    double matrix[9];
    rc_pick_matrix(selection, matrix);
    // When the object gives no member it is taken off the list again, so that the list and the
    // member ring stay in step.
    if (!RCBND_add_member_from_pick(d.rcbnd, object, selection->pick_position, matrix, ui_rcbnd_member_added, &d)) {
      DISP_unhighlight(object);
      SEL_remove_from_list(&run.selection, object);
    }
  }
  rct_refresh(run);
  return 0;
}

// Runs between two openings of the dialog. The chain is selected as a whole first, and its items
// are then turned into members in one go, each passing through rc_member_added_in_ring to get its
// radial data.
void rct_chaining(RctRun& run) {
  UI_RCBND_create_data_s& d = *run.d;
  ZQUI_selection_s& s = run.selection;
  rc_copy_text(d.prompt, platform::translate("Radial Boundary"));
  const SEL_selection_cb_fn callback = s.callback;
  // Without this, picks made while chaining would also reach rct_selection_cb and be added as
  // single members. The callback, mode and options are restored below before the dialog opens
  // again.
  s.callback = nullptr;
  s.mode = kRcChainGestures;
  s.options = kRcChainOptions;
  if (SEL_select_chaining(&s, d.prompt, EQ_ask_length_tolerance()) > 0 && d.rcbnd)
    BND_add_selected_chain_items(&s, d.rcbnd->boundary, rc_member_added_in_ring, &d);
  s.callback = callback;
  s.mode = kRcGestures;
  s.options = kRcTemporaryOptions;
}

// Finishes the boundary under construction (Create Next Boundary and OK).
void rct_finish(RctRun& run) {
  UI_RCBND_create_data_s& d = *run.d;
  SEL_free_list(&run.selection, 1);
  // A boundary without members is not handed over. It stays in the record, where Create Next
  // Boundary goes on with it and RctGuard destroys it when the dialog is left.
  if (!d.rcbnd || rc_members(d) == 0) return;
  // Brings in the Type and Plane choices, which RCBND_finish needs.
  if (run.dialog) MT_update_dialog_data(run.dialog);
  RCBND_finish(d.rcbnd, d.type, d.plane_type, d.plane);
  DPMRC_append_rcnode(d.dpm, d.rcbnd);
  RCBND_display(d.rcbnd, 0, d.colour);
  // The drive method has the boundary now. Clearing the pointer keeps RctGuard from destroying it
  // and lets rct_start_boundary make a new one.
  d.rcbnd = nullptr;
}

// Starts a boundary: the member values take the boundary's with both flags off.
void rct_start_boundary(UI_RCBND_create_data_s& d) {
  // With both flags off, ui_rcbnd_member_added stores no tolerance or stepover on a member until
  // the user switches one on; the boundary's numbers only serve as starting values in the fields.
  d.member_values = d.values;
  d.member_values.tolerance_flag = 0;
  d.member_values.stepover_flag = 0;
  d.chain_state = 0;
  if (!d.rcbnd) d.rcbnd = ui_rcbnd_new_boundary(&d, NULL_TAG);
}

int rct_end_with(DLG_cb_data_s* cb, int answer) {
  mtEndEventLoop(cb->dialog, answer);
  return 0;
}

int rct_option_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RctRun& run = *rct_of(client);
  UI_RCBND_create_data_s& d = *run.d;
  // Kept before the update overwrites it. Going from Automatic to User-Defined saves 1 and stores
  // 0; if no plane is then given, ui_rcbnd_create_temporary puts the 1 back.
  const int before = d.plane_type;
  MT_update_dialog_data(cb->dialog);
  if (cb->index == run.idx.plane && d.plane_type == 0) {
    d.saved_plane_type = before;
    return rct_end_with(cb, run.idx.plane);
  }
  return 0;
}

int rct_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  MT_update_dialog_data(cb->dialog);
  rct_sensitivities(*rct_of(client));
  return 0;
}

int rct_type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RctRun& run = *rct_of(client);
  UI_RCBND_type_changed(cb->dialog, run.idx.rows, run.fields, run.d->remembered, &run.d->value_label, true, nullptr);
  return 0;
}

int rct_chaining_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  // Chaining needs the selection for itself, so the dialog is ended with this answer and opened
  // again by the loop after rct_chaining.
  return rct_end_with(cb, rct_of(client)->idx.chaining);
}

int rct_next_pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  RctRun& run = *rct_of(client);
  rct_finish(run);
  // The pointer is still set when rct_finish found no members; that boundary is then kept and its
  // member values are not reset.
  if (!run.d->rcbnd) rct_start_boundary(*run.d);
  rct_refresh(run);
  return 0;
}

int rct_remove_member_pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  RctRun& run = *rct_of(client);
  UI_RCBND_create_data_s& d = *run.d;
  if (rc_members(d) == 0) return 0;
  const tag_t entity = RCBND_ask_member_entity(d.rcbnd, RCBND_ask_member_ring(d.rcbnd)->last);
  // A member whose curve or edge is no longer on the selection list is left alone, so the ring and
  // the list change together or not at all.
  if (!SEL_is_on_list(&run.selection, entity)) return 0;
  DISP_unhighlight(entity);
  SEL_remove_from_list(&run.selection, entity);
  rct_remove_last_member(run);
  rct_refresh(run);
  return 0;
}

// Deletes the last finished boundary, not the one under construction, whose members stay. When the
// record came from Radial Boundary, those added there count as well.
int rct_remove_boundary_pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  RctRun& run = *rct_of(client);
  UI_RCBND_create_data_s& d = *run.d;
  if (DPMRC_ask_number_rcnodes(d.dpm) > 0 && rc_added(d) > 0) {
    DPMRC_delete_last_rcnode(d.dpm);
    rct_prompt(run);
    if (DPMRC_ask_number_rcnodes(d.dpm) == 0)
      DSS_REFRSH_refresh_display();
    else
      UI_RCBND_display(d.dpm, nullptr, 0);
  }
  rct_sensitivities(run);
  return 0;
}

int rct_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RctRun& run = *rct_of(client);
  run.dialog = cb->dialog;
  UI_RCBND_show_value(cb->dialog, run.idx.rows, run.fields, &run.d->value_label);
  rct_sensitivities(run);
  return 0;
}

int rct_ok(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  // OK is accepted without any member too; the empty boundary is then left to RctGuard.
  rct_finish(*rct_of(client));
  return 1;
}

void rct_build(RctRun& run) {
  UI_RCBND_create_data_s& d = *run.d;
  run.idx = RctIndexes{};
  std::vector<MT_item_s>& items = run.items;
  items.clear();
  items.reserve(19);
  const auto add = [&](MT_item_s item) {
    items.push_back(std::move(item));
    return static_cast<int>(items.size()) - 1;
  };
  const auto add_option = [&](const char* label, std::vector<std::string> options, int* value) {
    MT_item_s item = UI_RCBND_item(MT_KIND_OPTION_MENU, label);
    item.options = std::move(options);
    item.int_value = value;
    MT_add_callback(&item, MT_REASON_VALUE_CHANGED, rct_option_changed, &run);
    return add(item);
  };
  const auto add_button = [&](const char* label, MT_callback_fn fn, bool sensitive) {
    MT_item_s item = UI_RCBND_item(MT_KIND_BUTTON, label);
    item.sensitive = sensitive;
    MT_add_callback(&item, MT_REASON_ACTIVATED, fn, &run);
    return add(item);
  };
  // The position of an option is the value stored: type 0 is Closed and 1 Open, and plane type 0
  // is User-Defined and 1 Automatic, the value 0 that rct_option_changed tests for.
  run.idx.type = add_option("##465Type", {"Closed", "##72Open"}, &d.type);
  run.idx.plane = add_option("Plane", {"User-Defined", "Automatic"}, &d.plane_type);
  add(UI_RCBND_item(MT_KIND_SEPARATOR, ""));
  add(UI_RCBND_item(MT_KIND_LABEL, "Custom Member Data"));
  UI_RCBND_add_rows(items, &run, run.fields, run.idx.rows, rct_toggled, rct_type_changed);
  add(UI_RCBND_item(MT_KIND_SEPARATOR, ""));
  run.idx.chaining = add_button("Chaining", rct_chaining_pressed, true);
  run.idx.create_next = add_button("Create Next Boundary", rct_next_pressed, rct_next_sensitive(run));
  run.idx.remove_member = add_button("Remove Last Member", rct_remove_member_pressed, rc_members(d) > 0);
  add(UI_RCBND_item(MT_KIND_SEPARATOR, ""));
  run.idx.remove_boundary =
      add_button("Remove Last Boundary", rct_remove_boundary_pressed, rct_remove_boundary_sensitive(run));
  MT_item_s selection = UI_RCBND_item(MT_KIND_SELECTION, "");
  SEL_bind_selection_item(&selection, &run.selection);
  add(selection);
  MT_item_s shown = UI_RCBND_item(MT_KIND_SHOW_HOOK, "");
  shown.dialog_fn = rct_shown;
  shown.dialog_client = &run;
  add(shown);
  MT_item_s ok = UI_RCBND_item(MT_KIND_OK_HOOK, "");
  ok.dialog_fn = rct_ok;
  ok.dialog_client = &run;
  add(ok);
}

// Leaves a Temporary Boundary run on every way out: the selection emptied,
// an unfinished boundary erased and destroyed, the help context popped.
class RctGuard {
 public:
  explicit RctGuard(RctRun& run) : run_(run) {}
  ~RctGuard() {
    SEL_free_list(&run_.selection, 1);
    if (run_.d->rcbnd) {
      RCBND_erase_and_destroy(run_.d->rcbnd);
      // The record may belong to ui_rcbnd_select_permanent, which passes it in again for the next
      // temporary run. A pointer left here would be reused by rct_start_boundary after the
      // boundary is gone.
      run_.d->rcbnd = nullptr;
    }
  }
  // A copy would free the selection and pop the help context a second time.
  RctGuard(const RctGuard&) = delete;
  RctGuard& operator=(const RctGuard&) = delete;

 private:
  RctRun& run_;
  platform::HelpContextGuard help_{kRcTemporaryHelp};  // popped after the run is left
};

}  // namespace

void UI_RCBND_init_create_data(UI_RCBND_create_data_s* data, ZQS::DPMRC* dpm, int mode, int dialog_mode,
                               CMEM_pool_s* pool) {
  *data = UI_RCBND_create_data_s{};
  UI_RCBND_create_data_s& d = *data;
  d.dpm = dpm;
  d.pool = pool;
  d.mode = mode;
  d.dialog_mode = dialog_mode;
  d.values.right = DPMRC_ask_def_right_tol(dpm);
  d.values.left = DPMRC_ask_def_left_tol(dpm);
  // Types count from 1 and indexes from 0, so type 4 becomes index 3, "% of Tool".
  d.values.stepover_index = UI_RCBND_index_of_type(DPM_ask_stepover_type(dpm));
  d.values.stepover_value = DPM_ask_stepover_size(dpm);
  // Copied only once the boundary values are complete, so both sets start from the drive method's
  // defaults with their flags off.
  d.member_values = d.values;
  UI_RCBND_remembered_values(dpm, d.remembered);
  d.value_label = UI_RCBND_stepover_label[d.values.stepover_index];
  const acom_s& common = acom();
  // The plane starts as the work coordinate system: elements 0 to 2 hold the origin and 3 to 11
  // the matrix, the same split used when the user is asked for a plane.
  std::copy(common.wcs_origin, common.wcs_origin + 3, d.plane);
  std::copy(common.wcs_matrix, common.wcs_matrix + 9, d.plane + 3);
  // Everything appended after this point counts as added by the call and may be removed again, so
  // the record has to be set up before the first boundary is made.
  d.start_count = DPMRC_ask_number_rcnodes(dpm);
}

// Returns a boundary that is not yet in the drive method's list; the caller must append it or
// destroy it. With NULL_TAG it has no members. As a side effect the record's display colour is
// set.
RCBND_s* ui_rcbnd_new_boundary(UI_RCBND_create_data_s* data, tag_t permanent) {
  UI_RCBND_create_data_s& d = *data;
  RCBND_s* rcbnd = RCBND_create(rc_tolerances_cb, rc_stepover_cb, d.dpm, d.pool);
  RCBND_initialise(rcbnd);
  // Values are stored only when their flag is on; otherwise the boundary is left with what the two
  // default callbacks supply.
  if (d.values.tolerance_flag) {
    RCBND_set_tolerance_flag(rcbnd, 1);
    RCBND_set_tolerances(rcbnd, d.values.right, d.values.left);
  }
  if (d.values.stepover_flag) {
    RCBND_set_stepover_flag(rcbnd, 1);
    RCBND_set_stepover(rcbnd, UI_RCBND_type_of_index(d.values.stepover_index), d.values.stepover_value);
  }
  if (permanent != NULL_TAG) RCBND_load_members(rcbnd, permanent, ui_rcbnd_member_added, data);
  d.colour = DPM_ask_default_dr_geom_color(d.dpm);
  return rcbnd;
}

int ui_rcbnd_member_added(RCBND_s* rcbnd, RING_node_s* member, void* data) {
  const UI_RCBND_values_s& m = static_cast<UI_RCBND_create_data_s*>(data)->member_values;
  // Comes before the flags and values, which are kept in this data.
  RCBND_create_member_app_data(rcbnd, member);
  if (m.tolerance_flag) {
    RCBND_set_member_tolerance_flag(rcbnd, member, 1);
    RCBND_set_member_tolerances(rcbnd, member, m.right, m.left);
  }
  if (m.stepover_flag) {
    RCBND_set_member_stepover_flag(rcbnd, member, 1);
    RCBND_set_member_stepover(rcbnd, member, UI_RCBND_type_of_index(m.stepover_index), m.stepover_value);
  }
  return 1;
}

// Shows Radial Boundary until OK, Cancel or Back. A switch to Create Temporary ends the dialog,
// runs the other one on the same record and comes back here; the answer given there is not used.
int ui_rcbnd_select_permanent(ZQS::DPMRC* dpm, int mode, CMEM_pool_s* pool) {
  if (!dpm) return UI_CAM_kAnswerCancel;
  UI_RCBND_create_data_s d;
  UI_RCBND_init_create_data(&d, dpm, mode, 1, pool);
  RcpRun run;
  run.d = &d;
  SEL_set_defaults(&run.selection, kRcScope, 0, nullptr, rcp_selection_cb, &run);
  run.selection.mode = kRcGestures;
  run.selection.options = kRcPermanentOptions;
  SEL_clear_filter(&run.selection);
  SEL_enable_types(&run.selection, 1, &LEGACY_BOUNDARY_TYPE);
  int answer = UI_CAM_kAnswerCancel;
  // Declared after `run`, so it is destroyed first and frees the selection while the run still
  // exists, also when an exception leaves the loop.
  struct Ending {
    RcpRun& run;
    ~Ending() { SEL_free_list(&run.selection, 1); }
  } ending{run};
  while (d.keep_running) {
    rcp_prompt(run);
    // Reloaded for each opening, so values that passed the check are shown again after a trip to
    // Temporary Boundary.
    run.fields.load(d.values);
    rcp_build(run);
    UI_RCBND_display(dpm, nullptr, 0);
    mtClearStatusArea();
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int toolkit_answer =
        mtDialogExtended(d.prompt, "Radial Boundary", static_cast<int>(run.items.size()), run.items.data(), &attrs);
    run.dialog = nullptr;
    answer = UI_CAM_answer_of_toolkit(toolkit_answer);
    // The mode item is the first one built, so its index is 0 and cannot be mistaken for the
    // negative answers of OK, Cancel and Back.
    if (answer == run.idx.mode) {
      ui_rcbnd_create_temporary(dpm, &d, mode, pool);
      // ui_rcbnd_create_temporary left this at 0; with 1 the radio shows Select Permanent again
      // and rcp_selection_cb reacts to picks.
      d.dialog_mode = 1;
      continue;
    }
    if (answer == -2 || answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) break;
  }
  SEL_free_list(&run.selection, 1);
  if (mode == UI_RCBND_kInitial) UI_RCBND_display(dpm, nullptr, 0);
  return answer;
}

// Works on the caller's record when one is given, so its counts and values carry over, and
// otherwise on a local one. The boundary is started before the dialog so that the first pick has
// something to join.
int ui_rcbnd_create_temporary(ZQS::DPMRC* dpm, UI_RCBND_create_data_s* data, int mode, CMEM_pool_s* pool) {
  if (!dpm) return UI_CAM_kAnswerCancel;
  UI_RCBND_create_data_s local;
  if (!data) {
    UI_RCBND_init_create_data(&local, dpm, mode, 0, pool);
    data = &local;
  }
  UI_RCBND_create_data_s& d = *data;
  d.dialog_mode = 0;
  rct_start_boundary(d);
  RctRun run;
  run.d = data;
  SEL_set_defaults(&run.selection, kRcScope, 0, nullptr, rct_selection_cb, &run);
  run.selection.mode = kRcGestures;
  run.selection.options = kRcTemporaryOptions;
  SEL_clear_filter(&run.selection);
  SEL_enable_wires_and_edges(&run.selection);
  // Placed after `run` so that it is destroyed before it; its clean-up still uses the run's
  // selection and record.
  RctGuard guard(run);
  int answer = UI_CAM_kAnswerCancel;
  for (;;) {
    rct_prompt(run);
    // Loads the member values, not the boundary's, and does so on each pass, since the dialog is
    // rebuilt after a plane or a chain.
    run.fields.load(d.member_values);
    rct_build(run);
    if (d.mode == UI_RCBND_kReselect) UI_RCBND_display(dpm, nullptr, 0);
    mtClearStatusArea();
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int toolkit_answer = mtDialogExtended(d.prompt, "Temporary Boundary", static_cast<int>(run.items.size()),
                                                run.items.data(), &attrs);
    run.dialog = nullptr;
    answer = UI_CAM_answer_of_toolkit(toolkit_answer);
    if (answer == -2 || answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) break;
    if (answer == run.idx.plane) {
      // On success the origin and matrix are written to the record for RCBND_finish. If the user
      // gives no plane, the type from before the menu change returns, so the menu does not show
      // User-Defined without one.
      if (!cui_bndml_ask_user_plane(&d.plane_type, d.plane, d.plane + 3)) d.plane_type = d.saved_plane_type;
    } else if (answer == run.idx.chaining) {
      rct_chaining(run);
    }
  }
  return answer;
}
