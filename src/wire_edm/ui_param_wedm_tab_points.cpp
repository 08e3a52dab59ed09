// Tab Points (4069) of wire-EDM operation dialogs and its "Tab Point"
// sub-dialog. The item lists the operation's tabs as temporary markers,
// removes them all, sets the traversal method, and opens the sub-dialog to
// add a tab (specify mode) or to edit the tabs one by one (edit mode). The
// sub-dialog writes the operation's tabs on OK and Apply; the item writes
// the number of tabs and the traversal method on the dialog's OK.
#include <cstdio>
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_items.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wire_edm_cut_path.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "host/units.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "wire_edm/ui_param_wedm_cut_path.hpp"
#include "wire_edm/ui_wedm_shown.hpp"

namespace {

using ZQS::PARAM;

constexpr int kTabNoTabsCutType = 2;  // the cut type without tabs
constexpr int kTabRemovedAll = 11;     // the sub-dialog's answer when its only tab was removed
constexpr int kTabShowAgain = 1000;    // private answer: build and show the sub-dialog again
// These three numbers follow the order of the row's options in UI_PARAM__bld_wedm_tab_points
// (Specify, Remove All, Edit); reordering that list means renumbering them.
constexpr int kTabSpecifyButton = 0;
constexpr int kTabRemoveAllButton = 1;
constexpr int kTabEditButton = 2;

// Entries of the Tab Point sub-dialog.
enum TabEntry : int {
  // The values are positions in TabRun::items. The gaps 6, 10 and 12 are separators, and 15 to 17
  // are the OK, Apply and show hooks that tab_build sets by bare number. The numbers of the point
  // buttons also serve as the dialog's answer.
  kTabMethod = 0,
  kTabStartLabel = 1,
  kTabStart = 2,
  kTabEndLabel = 3,
  kTabEnd = 4,
  kTabWidth = 5,
  kTabThreadLabel = 7,
  kTabThreadMethod = 8,
  kTabThread = 9,
  kTabInfoRow = 11,
  kTabPrevious = 13,
  kTabNext = 14,
  kTabEntries = 18,
};

// A failed type query counts as "not a point", so callers can pass a null tag or a tag of another
// type and simply get false.
bool tab_names_point(tag_t tag) {
  int type = 0, subtype = 0;
  return tag != NULL_TAG && RM_ask_entity_type_and_subtype(tag, &type, &subtype) == 0 && type == ENTITY_POINT;
}

// A marker and its text at each given point, under a new temporary label.
struct TabMark {
  tag_t point;
  const char* text;
};
// Returns 0 when no mark has a drawable point, so no empty label is opened; tab_delete_label takes
// 0 as "nothing drawn".
int tab_draw(const std::vector<TabMark>& marks) {
  bool any = false;
  for (const TabMark& m : marks) any = any || tab_names_point(m.point);
  if (!any) return 0;
  const int label = DSS_TEMP_new_label();
  DSS_TEMP_attrib_s attrib;
  attrib.view = DSS_TEMP_VIEW_ALL;
  for (const TabMark& m : marks) {
    if (!tab_names_point(m.point)) continue;
    double at[3] = {0, 0, 0};
    ES_ask_coordinates_of_point(m.point, at);
    DSS_TEMP_display_markers(0, 1, at, attrib);
    DSS_TEMP_display_text(attrib, at, m.text, 0.1);
  }
  DSS_TEMP_end_label();
  return label;
}

// Setting the label back to 0 makes a second call harmless, which matters because several
// callbacks and a destructor may release the same display.
void tab_delete_label(int* label) {
  if (!label || *label == 0) return;
  DSS_TEMP_view_spec_s view;
  view.option = DSS_TEMP_VIEW_ALL;
  DSS_TEMP_delete_by_label(view, *label, true);
  *label = 0;
}

// The operation's tab start points as marks " Tab".
void tab_add_operation_marks(const PARAM* op, std::vector<TabMark>& marks) {
  // Start points may be null here, since tab_draw skips marks that name no point.
  for (const WEOP_tab_s& tab : WEOP__ask_tabs(op)) marks.push_back({tab.start_point, " Tab"});
}

UI_WEDM_tab_points_s* tab_data(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<UI_WEDM_tab_points_s*>(item->data) : nullptr;
}

// A count above zero is not enough: with the cut type without tabs the item behaves as if it had
// none, though num_tabs keeps its value.
bool tab_item_has_tabs(const UI_WEDM_tab_points_s* d) { return d->num_tabs > 0 && d->cut_type != kTabNoTabsCutType; }

// The button row came up: its buttons' sensitivity and the tab markers.
int tab_row_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_WEDM_tab_points_s*>(client);
  if (!d || !cb || !cb->dialog) return 1;
  const bool has = tab_item_has_tabs(d);
  MT_set_option_sensitivity(cb->dialog, d->row_index, kTabSpecifyButton, d->cut_type != kTabNoTabsCutType);
  MT_set_option_sensitivity(cb->dialog, d->row_index, kTabRemoveAllButton, has);
  MT_set_option_sensitivity(cb->dialog, d->row_index, kTabEditButton, has);
  tab_delete_label(&d->marker_label);
  // The marks come from the operation, while the decision to draw comes from the item. After
  // Remove All the operation keeps its tabs until the dialog's OK, so testing the item's count is
  // what keeps the removed tabs off the screen.
  if (has) {
    std::vector<TabMark> marks;
    tab_add_operation_marks(d->operation, marks);
    d->marker_label = tab_draw(marks);
  }
  return 1;
}

int tab_row_gone(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  if (auto* d = static_cast<UI_WEDM_tab_points_s*>(client)) tab_delete_label(&d->marker_label);
  return 1;
}

int tab_row_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_WEDM_tab_points_s*>(client);
  if (!d || !cb || !cb->dialog || !call) return 1;
  // Removal changes just the item's count; UI_PARAM__mfr_wedm_tab_points later passes the 0 to the
  // operation. The dialog stays up, so the buttons and the traversal menu are turned off here by
  // hand.
  if (call->int_value == kTabRemoveAllButton) {
    d->num_tabs = 0;
    tab_delete_label(&d->marker_label);
    MT_set_option_sensitivity(cb->dialog, d->row_index, kTabRemoveAllButton, false);
    MT_set_option_sensitivity(cb->dialog, d->row_index, kTabEditButton, false);
    mtChangeItemSensitivity(cb->dialog, d->menu_index, false);
    return 1;
  }
  // The mode must be stored before the event loop ends, because UI_PARAM__act_wedm_tab_points
  // reads it when it is called with the row's index and opens the sub-dialog.
  d->edit_mode = call->int_value == kTabEditButton ? 1 : 0;
  mtEndEventLoop(cb->dialog, d->row_index);
  return 1;
}

// ---- the Tab Point sub-dialog ------------------------------------------------------------------

struct TabRun {
  // The dialog entries and callbacks hold the address of this object and of its fields, so it must
  // stay in place while the sub-dialog is up.
  PARAM* op = nullptr;
  bool edit = false;
  // Working copies of the tabs; the operation is untouched until tab_store. In specify mode the
  // ring holds one new tab.
  std::vector<UI_WEDM_tab_point_s> ring;
  std::size_t current = 0;
  // What the entries of the tab method, the width and the thread method are
  // bound to: the current tab's values when the dialog is built.
  int method = 1;
  double width = 0.0;
  int thread_method = 0;
  int label = 0;  // temporary display of the sub-dialog
  std::vector<MT_item_s> items;
};

// Needs a ring that is not empty and current below its size, as there is no bounds check. Code
// that erases from the ring has to restore this before the next call.
UI_WEDM_tab_point_s& tab_current(TabRun& run) { return run.ring[run.current]; }

// The values are given by position: three points, thread method, width, method. A change to the
// field order of UI_WEDM_tab_point_s must be followed here and where the new tab is created in
// ui_param_wedm_tab_points.
UI_WEDM_tab_point_s tab_of(const WEOP_tab_s& t) {
  return {t.start_point, t.end_point, t.thread_point, t.thread_method, t.width, t.method};
}
WEOP_tab_s tab_to(const UI_WEDM_tab_point_s& t) {
  WEOP_tab_s out;
  out.start_point = t.start_point;
  out.end_point = t.end_point;
  out.thread_point = t.thread_point;
  out.thread_method = t.thread_method;
  out.width = t.width;
  out.method = t.method;
  return out;
}

// A tab's method or thread method outside its menu shows as the first
// choice, and stays while the menu shows that choice in its place.
int tab_menu_value(int value, int choices) { return wedm_shown::menu_choice(value, choices).shown; }

// Copies the three entries that carry values, without checking them. The points have no such
// entry: tab_ask_point puts them straight into the tab. Passing the old code to menu_code lets a
// code outside the menu survive an untouched menu.
void tab_read(TabRun& run, MT_dialog_s* dialog) {
  UI_WEDM_tab_point_s& tab = tab_current(run);
  tab.method = wedm_shown::menu_code(tab.method, mtAskItemInt(dialog, kTabMethod), 2);
  tab.width = mtAskItemReal(dialog, kTabWidth);
  tab.thread_method = wedm_shown::menu_code(tab.thread_method, mtAskItemInt(dialog, kTabThreadMethod), 3);
}

// The check of a tab: null when it may be kept, else its two lines.
const char* const* tab_problem(const UI_WEDM_tab_point_s& tab) {
  // The message arrays are static because the function returns a pointer to them that the caller
  // uses afterwards.
  static const char* const kNoPoint[] = {"A tab point is required to define the tab.",
                                         "Please specify a valid tab point."};
  static const char* const kWidth[] = {"Invalid tab width specified!", "Please enter a value larger than zero"};
  static const char* const kNoStart[] = {"A tab start point is required to define the tab.",
                                         "Please specify a valid tab start point."};
  static const char* const kNoEnd[] = {"A tab end point is required to define the tab.",
                                       "Please specify a valid tab end point."};
  static const char* const kNoThread[] = {"A tab thread point is required to define the tab.",
                                          "Please specify a valid tab thread point."};
  if (tab.method == 1) {
    if (tab.start_point == NULL_TAG) return kNoPoint;
    // Written as a negated comparison so that a width that is not a number is refused as well as
    // one below the length tolerance.
    if (!(tab.width >= EQ_ask_length_tolerance())) return kWidth;
  } else {
    // With start and end points the width plays no part, so it is not checked here.
    if (tab.start_point == NULL_TAG) return kNoStart;
    if (tab.end_point == NULL_TAG) return kNoEnd;
  }
  // Thread methods 0 and 2 need no point of their own; only 1, "User Defined", does.
  if (tab.thread_method == 1 && tab.thread_point == NULL_TAG) return kNoThread;
  return nullptr;
}

// Reads the entries into the current tab and checks it; a refused tab gets
// its former values back (in the entries too) and the error is shown.
bool tab_read_and_check(TabRun& run, MT_dialog_s* dialog) {
  // A full copy is taken before reading, because tab_read overwrites the tab in the ring and a
  // refusal must be able to undo that.
  const UI_WEDM_tab_point_s before = tab_current(run);
  tab_read(run, dialog);
  const char* const* lines = tab_problem(tab_current(run));
  if (!lines) return true;
  tab_current(run) = before;
  mtSetItemInt(dialog, kTabMethod, before.method);
  mtSetItemReal(dialog, kTabWidth, before.width);
  mtSetItemInt(dialog, kTabThreadMethod, before.thread_method);
  mtErrorDialog("Error", {lines[0], lines[1]});
  return false;
}

// Writes the ring to the operation: edit mode its tabs exactly, specify mode
// the one tab after the operation's tabs.
void tab_store(TabRun& run) {
  // In specify mode the list starts with the operation's tabs, so each call appends: with 2 tabs
  // stored, one call leaves 3 and a second call would leave 4. Callers must therefore store a new
  // tab once. In edit mode repeated calls give the same result.
  std::vector<WEOP_tab_s> tabs;
  if (!run.edit) tabs = WEOP__ask_tabs(run.op);
  for (const UI_WEDM_tab_point_s& t : run.ring) tabs.push_back(tab_to(t));
  WEOP__set_num_tabs(run.op, static_cast<int>(tabs.size()));
  WEOP__set_tab_arrays(run.op, tabs);
}

// Brings the whole dialog in line with the current tab: labels, thread choices, sensitivities and
// markers. It does not read the entries, so typed values must go through tab_read first if they
// are to count.
void tab_refresh(TabRun& run, MT_dialog_s* dialog) {
  const UI_WEDM_tab_point_s& tab = tab_current(run);
  const bool by_width = tab.method == 1;
  mtChangeItemLabel(dialog, kTabStartLabel, by_width ? "Tab Point" : "Tab Start Point");
  const char* const by_width_threads[] = {"Same as Tab Point", "User Defined", "Thread at Lead In"};
  const char* const by_ends_threads[] = {"Same as Tab Start Point", "User Defined", "Thread at Lead In"};
  MT_change_option_menu_options(dialog, kTabThreadMethod, 3, by_width ? by_width_threads : by_ends_threads);
  mtSetItemInt(dialog, kTabThreadMethod, tab_menu_value(tab.thread_method, 3));
  mtChangeItemLabel(dialog, kTabStart, tab.start_point != NULL_TAG ? "Respecify" : "Specify");
  mtChangeItemLabel(dialog, kTabEnd, tab.end_point != NULL_TAG ? "Respecify" : "Specify");
  mtChangeItemLabel(dialog, kTabThread, tab.thread_point != NULL_TAG ? "Respecify" : "Specify");
  mtChangeItemSensitivity(dialog, kTabEndLabel, !by_width);
  mtChangeItemSensitivity(dialog, kTabEnd, !by_width);
  mtChangeItemSensitivity(dialog, kTabWidth, by_width);
  mtChangeItemSensitivity(dialog, kTabThread, tab.thread_method == 1);
  // With 3 tabs, current 0 turns Previous off, current 1 leaves both arrows on, and current 2
  // turns Next off because 2 + 1 is not below 3.
  mtChangeItemSensitivity(dialog, kTabPrevious, run.current > 0);
  mtChangeItemSensitivity(dialog, kTabNext, run.current + 1 < run.ring.size());
  tab_delete_label(&run.label);
  std::vector<TabMark> marks;
  // Specify mode also shows the tabs already stored, whereas edit mode shows just the tab being
  // edited.
  if (!run.edit) tab_add_operation_marks(run.op, marks);
  marks.push_back({tab.start_point, by_width ? " Tab" : " Tab Start Pt"});
  if (!by_width) marks.push_back({tab.end_point, " Tab End Pt"});
  if (tab.thread_method == 1) marks.push_back({tab.thread_point, " Tab Thread Pt"});
  run.label = tab_draw(marks);
}

TabRun* tab_run_of(void* client) { return static_cast<TabRun*>(client); }

// tab_build gives the buttons fixed "Specify" labels and sets no sensitivities, so this refresh at
// show time is what makes the entries match the tab.
int tab_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  if (cb && cb->dialog) tab_refresh(*tab_run_of(client), cb->dialog);
  return 1;
}

// The values are read before the refresh, which would otherwise work from the old method. There is
// no check, so the method can be switched before points have been chosen.
int tab_menu_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  TabRun& run = *tab_run_of(client);
  tab_read(run, cb->dialog);
  tab_refresh(run, cb->dialog);
  return 1;
}

int tab_step_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  TabRun& run = *tab_run_of(client);
  // A refused tab keeps the user on it, so a step never leaves an invalid tab behind.
  if (!tab_read_and_check(run, cb->dialog)) return 1;
  if (cb->index == kTabPrevious && run.current > 0) --run.current;
  if (cb->index == kTabNext && run.current + 1 < run.ring.size()) ++run.current;
  // The entries are bound to the values of the tab that was current at build time, so moving to
  // another tab needs a rebuilt dialog and not just a refresh.
  mtEndEventLoop(cb->dialog, kTabShowAgain);
  return 1;
}

void tab_list_point(tag_t point) {
  if (!tab_names_point(point)) {
    base_ListWin_OutputLine(platform::translate("        Not defined\n").c_str());
    return;
  }
  double at[3] = {0, 0, 0};
  ES_ask_coordinates_of_point(point, at);
  const char* const formats[] = {"        X = %10.6f", "        Y = %10.6f", "        Z = %10.6f\n\n"};
  // The translated text is itself the format, so a translation must keep its single floating-point
  // conversion. snprintf cuts longer output to the 63 characters that fit.
  for (int k = 0; k < 3; ++k) {
    char line[64];
    std::snprintf(line, sizeof line, platform::translate(formats[k]).c_str(), at[k]);
    base_ListWin_OutputLine(line);
  }
}

void tab_info(const UI_WEDM_tab_point_s& tab) {
  platform::ListingDevice device;
  const bool by_width = tab.method == 1;
  base_ListWin_OutputLine(platform::translate(by_width ? "    Tab Point:\n" : "    Tab Start Point:\n").c_str());
  tab_list_point(tab.start_point);
  if (!by_width) {
    base_ListWin_OutputLine(platform::translate("    Tab End Point:\n").c_str());
    tab_list_point(tab.end_point);
  }
  base_ListWin_OutputLine(platform::translate("    Tab Thread Point:\n").c_str());
  // Codes other than 0 and 2 list the thread point, so a code outside the menu is listed like
  // "User Defined".
  if (tab.thread_method == 0)
    base_ListWin_OutputLine(platform::translate("        Same as tab point\n").c_str());
  else if (tab.thread_method == 2)
    base_ListWin_OutputLine(platform::translate("        Thread at Lead In\n").c_str());
  else
    tab_list_point(tab.thread_point);
  base_ListWin_OutputLine(" ");
}

int tab_row2_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  TabRun& run = *tab_run_of(client);
  if (!call) return 1;
  // 0 is Info and the other button is Remove Current, after the order of row.options. Info reads
  // the entries first so that the listing shows what is on the screen, even if it would not pass
  // the check.
  if (call->int_value == 0) {
    tab_read(run, cb->dialog);
    tab_info(tab_current(run));
    return 1;
  }
  // The entries are not read or checked, since the tab is being dropped. The operation keeps its
  // tab until OK or Apply, except when the ring becomes empty.
  run.ring.erase(run.ring.begin() + static_cast<std::ptrdiff_t>(run.current));
  // With an empty ring there is no current tab, so the dialog must end here without another read,
  // refresh or build.
  if (run.ring.empty()) {
    run.current = 0;
    mtEndEventLoop(cb->dialog, kTabRemovedAll);
    return 1;
  }
  // Keeps current inside the shorter ring: removing index 2 of 3 leaves 2 tabs and shows index 1.
  // Removing index 0 leaves current at 0, which is now the former second tab.
  if (run.current > 0) --run.current;
  mtEndEventLoop(cb->dialog, kTabShowAgain);
  return 1;
}

int tab_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  TabRun& run = *tab_run_of(client);
  if (!tab_read_and_check(run, cb->dialog)) return 0;
  // This hook also runs for Apply, and then leaves the writing to tab_apply. Storing in both would
  // append a new tab twice in specify mode.
  if (!call || call->int_value != MT_ANSWER_APPLY) tab_store(run);
  return 1;
}

// Apply (after the OK hook accepted the tab): stores it; in specify mode the
// dialog is then ready for the next tab.
int tab_apply(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  TabRun& run = *tab_run_of(client);
  tab_store(run);
  if (!run.edit) {
    UI_WEDM_tab_point_s& tab = tab_current(run);
    // The width, method and thread method stay as they are, so the next tab starts with the
    // settings of the one just stored.
    tab.start_point = tab.end_point = tab.thread_point = NULL_TAG;
  }
  // Runs after the store, so in specify mode the tab just added is drawn among the operation's
  // marks.
  tab_refresh(run, cb->dialog);
  return 1;
}

// The index must be below kTabEntries, and the returned reference holds until tab_build assigns
// the items again.
MT_item_s& tab_entry(TabRun& run, int index, int type, const char* label) {
  MT_initialize_item(&run.items[static_cast<std::size_t>(index)], type, label);
  return run.items[static_cast<std::size_t>(index)];
}

void tab_build(TabRun& run) {
  // Replaces all items, so this may run only between two showings of the dialog, not from a
  // callback.
  run.items.assign(kTabEntries, MT_item_s{});
  const UI_WEDM_tab_point_s& tab = tab_current(run);
  run.method = tab_menu_value(tab.method, 2);
  run.width = tab.width;
  run.thread_method = tab_menu_value(tab.thread_method, 3);
  const bool by_width = run.method == 1;
  MT_item_s& method = tab_entry(run, kTabMethod, MT_KIND_OPTION_MENU, "Method");
  // The position is the method code: 0 is start and end points, 1 is point and width, which is
  // what the tests for method == 1 rely on.
  method.options = {"Start & End Points", "Point & Tab Width"};
  method.int_value = &run.method;
  MT_add_callback(&method, MT_REASON_VALUE_CHANGED, tab_menu_changed, &run);
  tab_entry(run, kTabStartLabel, MT_KIND_LABEL, by_width ? "Tab Point" : "Tab Start Point");
  // The point buttons get no callback here. Pressing one ends the dialog with its entry number,
  // and ui_param_wedm_tab_points then asks for the point.
  tab_entry(run, kTabStart, MT_KIND_BUTTON, "Specify");
  tab_entry(run, kTabEndLabel, MT_KIND_LABEL, "Tab End Point");
  tab_entry(run, kTabEnd, MT_KIND_BUTTON, "Specify");
  UI_CAM_STATUS_add_real(&run.items[kTabWidth], &run.width, "Glue Tab Width", nullptr, 0, 0);
  tab_entry(run, 6, MT_KIND_SEPARATOR, "");
  tab_entry(run, kTabThreadLabel, MT_KIND_LABEL, "Tab Thread Point");
  MT_item_s& thread = tab_entry(run, kTabThreadMethod, MT_KIND_OPTION_MENU, "");
  thread.options = {by_width ? "Same as Tab Point" : "Same as Tab Start Point", "User Defined", "Thread at Lead In"};
  thread.int_value = &run.thread_method;
  MT_add_callback(&thread, MT_REASON_VALUE_CHANGED, tab_menu_changed, &run);
  tab_entry(run, kTabThread, MT_KIND_BUTTON, "Specify");
  tab_entry(run, 10, MT_KIND_SEPARATOR, "");
  MT_item_s& row = tab_entry(run, kTabInfoRow, MT_KIND_BUTTON_BOX, "");
  row.options = {"Info", "Remove Current"};
  MT_add_callback(&row, MT_REASON_ACTIVATED, tab_row2_pressed, &run);
  tab_entry(run, 12, MT_KIND_SEPARATOR, "");
  MT_item_s& previous = tab_entry(run, kTabPrevious, MT_KIND_BUTTON, "##33Previous");
  previous.pixmap = UI_CAM_kLeftArrow;
  MT_add_callback(&previous, MT_REASON_ACTIVATED, tab_step_pressed, &run);
  MT_item_s& next = tab_entry(run, kTabNext, MT_KIND_BUTTON, "##37Next");
  next.pixmap = UI_CAM_kRightArrow;
  MT_add_callback(&next, MT_REASON_ACTIVATED, tab_step_pressed, &run);
  MT_item_s& ok = tab_entry(run, 15, MT_KIND_OK_HOOK, "");
  ok.dialog_fn = tab_ok;
  ok.dialog_client = &run;
  MT_item_s& apply = tab_entry(run, 16, MT_KIND_APPLY_HOOK, "Apply");
  apply.dialog_fn = tab_apply;
  apply.dialog_client = &run;
  MT_item_s& shown = tab_entry(run, 17, MT_KIND_SHOW_HOOK, "");
  shown.dialog_fn = tab_shown;
  shown.dialog_client = &run;
}

// A point for the start (entry 2), end (4) or thread (9) of the current tab.
void tab_ask_point(TabRun& run, int entry) {
  UI_WEDM_tab_point_s& tab = tab_current(run);
  const char* cue = entry == kTabThread ? "Specify tab thread point"
                    : entry == kTabEnd  ? (tab.method == 1 ? "Specify tab point" : "Specify tab end point")
                                        : (tab.method == 1 ? "Specify tab point" : "Specify tab start point");
  UI_POINT_options_s options;
  UI_POINT_init_options(&options);
  options.cue = platform::translate(cue);
  tag_t point = NULL_TAG;
  // A cancelled or empty selection returns before anything is assigned, so a point chosen earlier
  // stays.
  if (UI_POINT_construct(&options, &point) != UI_POINT_RESPONSE_OK || point == NULL_TAG) return;
  // An existing point that is not a smart object is replaced by one extracted from it; other
  // points go into the tab as they are.
  if (RM_ask_entity_state(point) == ENTITY_STATE_EXISTING && !SMART_is_smart_object(point))
    point = POINT_create_extracted(point, 2);
  (entry == kTabThread ? tab.thread_point : entry == kTabEnd ? tab.end_point : tab.start_point) = point;
}

// The width of a new tab: the operation's last tab's when it has no end
// point, else 5.08 in a metric part and 0.2 in an inch part.
double tab_default_width(const PARAM* op) {
  const std::vector<WEOP_tab_s> tabs = WEOP__ask_tabs(op);
  // A missing end point is the sign that the last tab was defined by its width, so its width is
  // worth reusing.
  if (!tabs.empty() && tabs.back().end_point == NULL_TAG) return tabs.back().width;
  // Both defaults are the same length: 0.2 inch times 25.4 is 5.08 mm.
  return PART_ask_units() == PART_UNITS_MM ? 5.08 : 0.2;
}

// Takes the temporary display of the run away on every way out.
struct TabRunDisplay {
  TabRun& run;
  ~TabRunDisplay() { tab_delete_label(&run.label); }
};

}  // namespace

int ui_param_wedm_tab_points(PARAM* operation, int edit_mode) {
  TabRun run;
  run.op = operation;
  run.edit = edit_mode == 1;
  if (run.edit) {
    for (const WEOP_tab_s& t : WEOP__ask_tabs(operation)) run.ring.push_back(tab_of(t));
    if (run.ring.empty()) return UI_CAM_kAnswerCancel;  // nothing to edit
  } else {
    // A new tab starts with no points, the thread same as the tab point (0) and the point and
    // width method (1).
    run.ring.push_back({NULL_TAG, NULL_TAG, NULL_TAG, 0, tab_default_width(operation), 1});
  }
  // Declared after run, so it is destroyed first and its reference is still valid when it deletes
  // the display.
  TabRunDisplay display{run};
  const std::string cue = platform::translate(run.edit ? "Edit tab points" : "Specify tab point");
  for (;;) {
    // Each pass rebuilds the entries from the current tab; kTabShowAgain matches none of the tests
    // below and simply comes back here.
    tab_build(run);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    attrs.flags = MT_DLG_FLAG_STANDARD;
    const int answer = UI_CAM_answer_of_toolkit(
        mtDialogExtended(cue.c_str(), "Tab Point", kTabEntries, run.items.data(), &attrs));
    // On OK the hook has already stored the tabs, so nothing is written here. Cancel and Back drop
    // the ring but do not take back tabs written by Apply.
    if (answer == MT_ANSWER_OK || answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) return answer;
    if (answer == kTabRemovedAll) {
      // No hook stores an emptied ring, so the operation is cleared here. In specify mode the
      // removed tab was a new one, and the operation's own tabs stay.
      if (run.edit) WEOP__set_num_tabs(operation, 0);
      return answer;
    }
    // Only the point buttons may copy the bound values back. After a step, current already names
    // another tab while run.method and its neighbours still hold the values of the tab that was
    // left.
    if (answer == kTabStart || answer == kTabEnd || answer == kTabThread) {
      // The entries' values reached their storage when the button ended the dialog.
      UI_WEDM_tab_point_s& tab = tab_current(run);
      tab.method = wedm_shown::menu_code(tab.method, run.method, 2);
      tab.width = run.width;
      tab.thread_method = wedm_shown::menu_code(tab.thread_method, run.thread_method, 3);
      tab_ask_point(run, answer);
    }
  }
}

// ---- the item -------------------------------------------------------------------------------------

void* UI_PARAM__cre_wedm_tab_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (item) item->created = 3;
  auto* d = UI_PARAM_NEW_ITEM_DATA(UI_WEDM_tab_points_s, dialog);
  // A failed allocation is passed on as null; the other item functions get the data through
  // tab_data and do nothing when it is null.
  if (d) d->operation = UI_PARAM_item_object(dialog);
  return d;
}

int UI_PARAM__mto_wedm_tab_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_WEDM_tab_points_s* d = tab_data(item);
  if (!d) return 1;
  d->operation = UI_PARAM_item_object(dialog);
  d->num_tabs = WEOP__ask_num_tabs(d->operation);
  // The menu has two choices, so a nonzero region method is shown as 1, "Region First". Without
  // tabs the next line selects that choice too.
  d->traversal = WEOP__ask_region_method(d->operation) == 0 ? 0 : 1;
  if (d->num_tabs == 0) d->traversal = 1;
  d->cut_type = WEOP__ask_cut_type(d->operation);
  d->marker_label = 0;
  return 1;
}

int UI_PARAM__mfr_wedm_tab_points(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  UI_WEDM_tab_points_s* d = tab_data(item);
  PARAM* op = d ? d->operation : nullptr;
  if (!op) return 1;
  // This check comes before the setters, so a refusal leaves the operation unchanged. All
  // conditions must hold: for example, cut type 0 with 2 tabs, Pass First (0) and cut direction 0
  // is refused, while the same with no tabs passes.
  if ((d->cut_type == 0 || d->cut_type == 1) && d->num_tabs > 0 && d->traversal == 0 &&
      WEOP__ask_cut_direction(op) == 0) {
    mtErrorDialog("Error", {"Cannot specify Pass First and alternate movements together."});
    return 0;
  }
  if (d->traversal != WEOP__ask_region_method(op)) WEOP__set_region_method(op, d->traversal);
  // Setters are called only for a changed value. After Remove All on an operation with 3 tabs, 0
  // differs from 3 and the count is written.
  if (d->num_tabs != WEOP__ask_num_tabs(op)) WEOP__set_num_tabs(op, d->num_tabs);
  return 1;
}

// Fills three consecutive entries from index on, so the array must have room for them, and returns
// the next free index. Without item data it adds nothing and returns index unchanged.
int UI_PARAM__bld_wedm_tab_points(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_WEDM_tab_points_s* d = tab_data(item);
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_LABEL, "Tab Points");
  MT_item_s& row = entries[index + 1];
  MT_initialize_item(&row, MT_KIND_BUTTON_BOX, "");
  row.options = {"Specify", "Remove All", "Edit"};
  MT_add_callback(&row, MT_REASON_ACTIVATED, tab_row_pressed, d);
  // Tying the markers to the row's creation and destruction makes them appear and vanish with the
  // row.
  MT_add_callback(&row, MT_REASON_CREATED, tab_row_shown, d);
  MT_add_callback(&row, MT_REASON_DESTROYED, tab_row_gone, d);
  MT_item_s& menu = entries[index + 2];
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, "Traversal Method");
  menu.options = {"Pass First", "Region First"};
  menu.int_value = &d->traversal;
  // Stricter than the buttons: cut type 3 with 2 tabs leaves Edit and Remove All on but this menu
  // off.
  menu.sensitive = d->num_tabs > 0 && d->cut_type != 2 && d->cut_type != 3;
  d->label_index = index;
  d->row_index = index + 1;
  d->menu_index = index + 2;
  return index + 3;
}

int UI_PARAM__act_wedm_tab_points(UI_CSTD_s*, UI_CSTD_custom_item_s* item, int index) {
  UI_WEDM_tab_points_s* d = tab_data(item);
  // Only the button row opens the sub-dialog. Its answer is dropped, since its hooks have written
  // the tabs by then, and the item reports OK even after a cancel.
  if (d && d->operation && index == d->row_index) ui_param_wedm_tab_points(d->operation, d->edit_mode);
  return MT_ANSWER_OK;
}
