// Machine control of wire-EDM operations: the "Machine Control" dialog of
// an operation (arc output, wire status, start and end post commands,
// cutter compensation), "In-Path Machine Control" (post commands at the
// start and end of each pass) and "Machine Control/Member" (post commands of
// one boundary member, for all passes or per pass). Each answers -2 OK, -3
// Cancel or -4 Back.
#pragma once

#include <string>

#include "host/cam/param_fwd.hpp"
#include "host/toolkit/items.hpp"

struct CMEM_pool_s;
struct RING_node_s;

// Whether the event set of the tag holds any event.
bool UI_WEDM_set_has_events(unsigned tag);

// What a per-pass post-command dialog shows of its current pass: the entries
// of its pass label, toggles and Previous button, the pass and the pass
// count, the start and end sets with their flags. The records of "In-Path
// Machine Control" and "Machine Control/Member" start with it; `record`
// writes the current tags and flags into the dialog's pass list and `read`
// reads the current pass's tags and flags from it.
struct UI_WEDM_shown_pass_s {
  int label_index = -1;
  int start_toggle_index = -1;
  int end_toggle_index = -1;
  int previous_index = -1;
  int pass = 1;
  int passes = 1;
  unsigned start_tag = 0;
  unsigned end_tag = 0;
  int start_flag = 0;
  int end_flag = 0;
  std::string label;  // the pass label, sized to its text
  void (*record)(UI_WEDM_shown_pass_s& shown) = nullptr;
  void (*read)(UI_WEDM_shown_pass_s& shown) = nullptr;
};

// Gives the shown pass its entries (pass label, start and end toggles,
// Previous button) and hooks; answers it, the client of the Previous and
// Next buttons.
UI_WEDM_shown_pass_s* UI_WEDM_bind_shown_pass(UI_WEDM_shown_pass_s& shown, int label_index, int start_toggle_index,
                                              int end_toggle_index, int previous_index,
                                              void (*record)(UI_WEDM_shown_pass_s&),
                                              void (*read)(UI_WEDM_shown_pass_s&));
// The two toggles made sensitive where their set holds events.
void UI_WEDM_shown_toggle_sensitivity(MT_dialog_s* dialog, const UI_WEDM_shown_pass_s& shown);
// The toggles' values taken as the flags, then recorded.
void UI_WEDM_store_shown_pass(MT_dialog_s* dialog, UI_WEDM_shown_pass_s& shown);
// The Previous and Next buttons of a per-pass dialog: their labels, arrows
// and the step callback below with the shown pass.
void UI_WEDM_pass_step_buttons(MT_item_s& previous, MT_item_s& next, const char* previous_label,
                               const char* next_label, UI_WEDM_shown_pass_s* shown);
// The Previous and Next buttons' callback (client: the record): stores the
// shown pass, steps one pass back (the Previous entry) or forward (any other
// entry), relabels, reads the new pass and shows its flags.
int UI_WEDM_pass_step_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);

// "Machine Control" on the operation: writes the operation only on OK (the
// event sets made or edited meanwhile stay in the part whatever the answer).
int UI_WEDM_machine_control_dialog(ZQS::PARAM* operation);

// "In-Path Machine Control" on the operation: the pass list reaches the
// operation's data object only on OK.
int UI_WE_mce_inpath_dialog(ZQS::PARAM* operation);

// "Machine Control/Member" on one member (a node of a boundary's member ring
// whose application data 54 holds its pass list) of the operation; the
// pool is the caller's, made the operation memory pool while a set is
// retrieved. Every Retrieve, Edit, Previous, Next and OK writes into the
// member's pass list at once; Back and Cancel do not take it back.
int UI_WE_member_mc_dialog(CMEM_pool_s* pool, RING_node_s* member, ZQS::PARAM* operation);
