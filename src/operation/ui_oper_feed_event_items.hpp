// Feed, event and command items of the operation dialogs: the cut, rapid and
// engage feeds, the start and end events of the operation's path, and the
// one-button items that open another dialog or run a command (Feed Rates,
// Machine Control, Avoidance Geometry, Set Machining Data).
#pragma once

#include "framework/ui_cstd.hpp"
#include "host/toolkit/items.hpp"

// The data of the Start Events (2009) and End Events (2010) items.
struct UI_OPER_ci_events_data_s {
  int action;  // the pressed button of the row: 0 Retrieve, 1 Edit
  int status;  // the toggle: whether the operation outputs the set
  unsigned event_set;  // tag of the operation's set; 0 when it has none
};

// The data of Cut Feed (2011): the field's value and the feed as the dialog
// loaded it.
struct UI_OPER_ci_cut_feed_s {
  double value;
  double loaded;
};

// Operations of the items, by role; the operation dialog's dispatch puts
// them into its item rows.
void* UI_OPER__cre_feed(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);  // 2012, 2013: a real, marked
void* UI_OPER__cre_cut_feed(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);  // 2011, marked
int UI_OPER__mto_cut_feed(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__mfr_cut_feed(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__bld_cut_feed(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_OPER__mto_global_feed(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);  // 2012, 2013
int UI_OPER__mfr_global_feed(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__bld_global_feed(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// Start Events (2009) and End Events (2010).
void* UI_OPER__cre_events(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__mto_events(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__mfr_events(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__bld_events(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_OPER__act_events(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);

// One push button labelled as the item (2001, 2002, 2016, 2027).
int UI_OPER__bld_button(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_OPER__act_machine_control(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);  // its argument
// The avoidance button (2016) runs the lathe avoidance menu for lathe
// operations: the legacy layer registers it when the library loads (null
// unregisters); without one the button only marks the item modified.
int UI_OPER__act_avoidance(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
using UI_OPER_avoidance_menu_fn = void (*)();
void UI_OPER_register_lathe_avoidance_menu(UI_OPER_avoidance_menu_fn menu);
int UI_OPER__act_set_mach_data(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
