// Modal item dialogs. mtDialogExtended turns an MT_item_s array into a
// DialogSession and hands it to the installed driver (scripted in tests, a
// text console in the demo host), which works it like a user and closes it.
// Widget values are kept apart from the bound storage of the entries.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "host/toolkit/component.hpp"
#include "host/toolkit/items.hpp"

int mtDialogExtended(const char* cue, const char* title, int count, MT_item_s* items,
                     const MT_dialog_attrs_s* attrs);
// The tree list of a tree entry (MT_KIND_TREE) of a dialog that is up, made
// on first ask and kept while the dialog is up; null for an entry of
// another kind. A dialog that is not up raises MT_ERROR_USAGE.
struct TL_tree_list;
TL_tree_list* MT_ask_tree_control(MT_dialog_s* dialog, int index);
namespace host {
// The dialog is taken down: its tree entries' lists go.
void drop_tree_controls(MT_dialog_s* dialog);
}  // namespace host

// Whether an item dialog (the toolkit's dialogs of the second kind) is up:
// true from the start of mtDialogExtended until it answers, in its callbacks
// too. A modeless dialog (MT_DLG_FLAG_MODELESS) does not count.
bool MT_is_dialog_open();

// Toolkit errors: a call that names a dialog that is not up, or hands over
// choices that cannot be (a negative count, missing labels). Nothing changes.
constexpr int MT_ERROR_USAGE = 1570101;

// The host asks every dialog that is up to rebuild itself: their rebuild
// hooks (MT_KIND_REBUILD_HOOK) run with the reason in the call data, the
// innermost dialog first. Answers how many dialogs were asked.
int MT_request_dialog_rebuild(int reason);

// A host notification to every dialog that is up: their hooks of `kind`
// (MT_KIND_REBUILD_HOOK, MT_KIND_PART_CHANGE_HOOK, MT_KIND_HOST_BUSY_HOOK or
// MT_KIND_MAP_HOOK) run with `state` in the call data's int_value (and in
// its reason), the innermost dialog first. Answers how many dialogs were
// notified; another kind raises MT_ERROR_USAGE.
int MT_notify_dialogs(int kind, int state);

// The application's event loop. The library runs it after it opened a
// modeless dialog from a navigator command: the user's steps that need no
// dialog (navigator gestures and host events) are served until the next
// step is for a dialog or none is left.
void UI_APP_event_loop();

// Calls available while a dialog is up (from its callbacks).
// Ends the dialog's event loop with the answer. It may come from outside the
// dialog (a navigator callback, a host event): the dialog then ends as soon
// as that step is done. A dialog that is not up raises MT_ERROR_USAGE.
void mtEndEventLoop(MT_dialog_s* dialog, int answer);
void mtChangeItemSensitivity(MT_dialog_s* dialog, int index, bool sensitive);
void mtChangeItemVisibility(MT_dialog_s* dialog, int index, bool visible);
void mtChangeItemLabel(MT_dialog_s* dialog, int index, const char* label);
// Shows another picture in a picture entry (or on a button) while the dialog is up.
void MT_change_item_pixmap(MT_dialog_s* dialog, int index, const char* pixmap);
// Replaces the choices of an option menu, radio box, icon palette or list (or
// the buttons of a button box)
// while the dialog is up; a chosen value beyond the new choices falls back to
// the first. Every choice is kept, however many (no per-menu limit). An icon
// palette's entries lose their bitmaps and become sensitive again. A negative
// count, or labels missing for a positive count, raises MT_ERROR_USAGE.
void MT_change_option_menu_options(MT_dialog_s* dialog, int index, int count, const char* const* labels);
// Changes the label of one choice of an option menu or radio box (the
// choice, the value and the other labels stay); a choice outside the item's
// raises MT_ERROR_USAGE.
void MT_change_label_within_item(MT_dialog_s* dialog, int index, int option, const char* label);
// The choices an option menu, radio box, icon palette or list shows now.
std::vector<std::string> MT_ask_option_menu_options(MT_dialog_s* dialog, int index);
// Sensitivity of one entry of an icon palette (or option menu, or one button
// of a button box): an
// insensitive entry is shown greyed and cannot be chosen.
void MT_set_option_sensitivity(MT_dialog_s* dialog, int index, int option, bool sensitive);
bool MT_ask_option_sensitivity(MT_dialog_s* dialog, int index, int option);
// Visibility of one entry of an icon palette (or option menu): a hidden entry
// is not shown and cannot be chosen.
void MT_set_option_visibility(MT_dialog_s* dialog, int index, int option, bool visible);
bool MT_ask_option_visibility(MT_dialog_s* dialog, int index, int option);
// The toolkit's older spelling of the same call.
inline void MT_change_vis_within_item(MT_dialog_s* dialog, int index, int option, bool visible) {
  MT_set_option_visibility(dialog, index, option, visible);
}
int mtAskItemInt(MT_dialog_s* dialog, int index);
double mtAskItemReal(MT_dialog_s* dialog, int index);
std::string mtAskItemText(MT_dialog_s* dialog, int index);
void mtSetItemInt(MT_dialog_s* dialog, int index, int value);
void mtSetItemReal(MT_dialog_s* dialog, int index, double value);
void mtSetItemText(MT_dialog_s* dialog, int index, const char* value);
void MT_update_dialog_data(MT_dialog_s* dialog);  // widgets -> bound storage
void mtUpdateItemValues(MT_dialog_s* dialog);     // bound storage -> widgets
// Widgets -> bound storage for the entries of the active property page only
// (nothing when no page is active).
void MT_update_property_page_data(MT_dialog_s* dialog);
void MT_set_active_property_page(MT_dialog_s* dialog, int page_index);
void MT_set_navigation_sensitivity(MT_dialog_s* dialog, int button, bool sensitive);
// Whether the user may resize the dialog (true for a new dialog): a dialog
// kept at a fixed size refuses a `resize` step and keeps its width.
void mtChangeDialogResizePolicy(MT_dialog_s* dialog, bool resizable);
// Shows a new title on the dialog (null changes nothing).
void mtChangeDialogTitle(MT_dialog_s* dialog, const char* title);
// Width of the dialog in pixels, as the user left it (a `resize` step) or
// the program set it; a width of 0 or less is ignored.
int MT_ask_dialog_width(MT_dialog_s* dialog);
void MT_set_dialog_width(MT_dialog_s* dialog, int width);
// Keyboard focus: the entry that has it, and whether the dialog takes input focus at all.
void mtSetItemFocus(MT_dialog_s* dialog, int index);
// Moves the keyboard focus to the entry (as the user tabbing to it).
void mtTraverseToItem(MT_dialog_s* dialog, int index);
// The whole dialog sensitive or not: an insensitive dialog takes no step
// of the user (host::UsageError) until it is made sensitive again.
void mtSetDialogSensitivity(MT_dialog_s* dialog, bool sensitive);
void mtSetInputFocus(MT_dialog_s* dialog, bool on);
// Re-attaches an entry below another one while the dialog is up (form layout).
void mtAttachItemBelow(MT_dialog_s* dialog, int index, int upper);
// The limits of a scale while the dialog is up: the user moves it between
// them from then on. Refused (MT_ERROR_USAGE) for an entry that is not a
// scale and for a lower limit above the upper one.
void MT_set_scale_limits(MT_dialog_s* dialog, int index, double lower, double upper);

// A scale's value and its limits as reals, changed together (each rounded to
// the scale's decimal places); the value is kept within the new limits.
void mtChangeScaleValueAndLimits(MT_dialog_s* dialog, int index, double value, double minimum, double maximum);
// A scale's value as a real (its int value over its decimal places).
double MT_ask_scale_value(MT_dialog_s* dialog, int index);

struct MT_list_query_s {
  int rows = 0;
  std::vector<int> selected;  // selected rows, ascending
};
int mtQueryList(MT_dialog_s* dialog, int index, MT_list_query_s** query);
void mtFreeListQuery(MT_list_query_s* query);
// Empties a list (its rows and selection) while the dialog is up.
void mtDeleteAllListItems(MT_dialog_s* dialog, int index);
// Replaces the rows of a list while the dialog is up (what a list procedure
// fills); the selection is kept where the rows still hold it.
void MT_set_list_rows(MT_dialog_s* dialog, int index, std::vector<std::string> rows);
void mtSetListPosition(MT_dialog_s* dialog, int index, int top_row);
// Selects exactly these rows of a list (rows outside it are left out; none
// deselects it). Runs no callback.
void MT_set_list_selection(MT_dialog_s* dialog, int index, const std::vector<int>& rows);

// The per-entry tests of a dialog that is up (MT_KIND_SENSITIVITY_TEST,
// MT_KIND_ITEM_TEST) asked again at once, as after a step of the user.
void MT_evaluate_item_tests(MT_dialog_s* dialog);
// The answer the dialog's default action gives (the button a Return
// presses): MT_ANSWER_OK, MT_ANSWER_APPLY, ...; 0 until one is set.
void MT_set_default_action(MT_dialog_s* dialog, int answer);
int MT_ask_default_action(MT_dialog_s* dialog);

namespace host {

class DialogSession;
// The dialogs up at this moment, outermost first (modeless ones included).
const std::vector<DialogSession*>& open_dialogs();
// The innermost dialog up with that title; null when none.
DialogSession* find_open_dialog(const std::string& title);

// The parts of an entry that few entries use (pictures, drop-down lists,
// choices switched off, balloon tips, picked objects), kept apart so that a
// dialog's entries stay small and are quick to make.
struct WidgetExtras {
  // Picture components: the image shown (0 x 0 and no pixels when cleared).
  int picture_width = 0;
  int picture_height = 0;
  std::vector<std::uint32_t> picture_pixels;
  std::string tooltip;
  std::string pixmap;
  std::vector<DYN_POP_item_s> pulldown;  // drop-down list of a button
  // Choices of an option menu or icon palette that cannot be chosen now.
  std::vector<int> insensitive_options;
  // Choices of an option menu or icon palette that are not shown now.
  std::vector<int> hidden_options;
  // The balloon tip shown last over an entry of an icon palette.
  bool balloon_shown = false;
  MT_balloon_tip_s balloon;
  // A selection of objects: the objects picked and not cleared, oldest first.
  std::vector<unsigned> selected_objects;
  // A step selection: the active step (from 0) and the objects of each step.
  int active_step = 0;
  std::vector<std::vector<unsigned>> step_objects;
};

// One entry of a running dialog as the user sees it.
struct Widget {
  int index = 0;
  int kind = 0;
  std::string label;  // as shown: translated, without its "##NN" prefix
  int int_value = 0;
  double real_value = 0.0;
  std::string text;
  std::vector<int> list_selection;
  int list_top = 0;
  bool sensitive = true;
  bool visible = true;
  bool editable = true;  // a read-only value field takes no typing
  int page = -1;  // toolkit index of the page begin entry holding it, -1 outside pages
  int attached_below = -1;  // entry whose bottom this entry's top is attached to, -1 none
  int component = -1;  // the component the entry belongs to (position in the session), -1 none

  // The entry's rarely used parts: all empty (defaults) until written.
  const WidgetExtras& extras() const;
  // The same to write, made on first use.
  WidgetExtras& extrasRef();

 private:
  std::unique_ptr<WidgetExtras> extras_;
};

// A value as text: what a widget shows and what a user types.
std::string widget_value_text(const MT_item_s& item, const Widget& widget);

class DialogSession {
 public:
  DialogSession(std::string cue, std::string title, std::string help_context, int count, MT_item_s* items,
                const MT_dialog_attrs_s& attrs);
  ~DialogSession();
  DialogSession(const DialogSession&) = delete;
  DialogSession& operator=(const DialogSession&) = delete;

  const std::string& title() const { return title_; }
  // The program changes the title while the dialog is up.
  void setTitle(std::string title) { title_ = std::move(title); }
  const std::string& cue() const { return cue_; }
  const std::string& helpContext() const { return help_context_; }
  const MT_dialog_attrs_s& attributes() const { return attrs_; }
  // Entries shown: the dialog's entries, then the further items of its
  // components. The entry of a component shows the component's main item.
  int count() const { return static_cast<int>(widgets_.size()); }
  const Widget& widget(int index) const;
  const MT_item_s& item(int index) const;
  // The entry the dialog gave at that index (a component's own entry).
  MT_item_s& entry(int index);
  // A named part of the component shown at `index`: "state" (its state
  // button) or "option" (its option menu beside the value); -1 when none.
  int componentPart(int index, const std::string& part) const;
  // The toolkit index of a component's item by position; -1 when none.
  int componentItem(int any_index, int position) const;
  // The toolkit index of the entry (and main item) of the component that
  // owns `any_index`; -1 when it belongs to none.
  int componentEntry(int any_index) const;
  // Sends an event to the component of the entry; 0 when there is none.
  int sendComponentEvent(int index, MT_component_event_s& event);
  // Runs the callbacks of the component's own entry for the call's reason,
  // from an item of the component at `index`; 1 when there are none.
  int passOnComponentCallback(int index, MT_call_data_s& call);
  const std::vector<Widget>& widgets() const { return widgets_; }
  int activePage() const { return active_page_; }
  // Kinds the user works with (values, toggles, buttons, lists, components).
  static bool isInputKind(int kind);

  // Fires the creation and show hooks; called once by mtDialogExtended.
  void open();
  // Fires the unmap (kind 23) and destroy (25) hooks and the items' destroyed
  // callbacks once mtDialogExtended ends, or as a callback's error leaves it.
  void takeDown();
  bool modeless() const { return (attrs_.flags & MT_DLG_FLAG_MODELESS) != 0; }
  // Ends the dialog when its event loop was ended from outside its own
  // callbacks (mtEndEventLoop from a navigator callback or a host event).
  // Drivers call it after every step.
  void settle();
  // Runs the rebuild hooks with the reason.
  void requestRebuild(int reason);
  // A host notification: the hooks of `kind` run with the state.
  void notify(int kind, int state);

  // What the user does. Each throws host::UsageError when the entry cannot
  // take the action (insensitive, hidden, wrong kind, out of range).
  void setValue(int index, const std::string& value);
  void press(int index);
  // Presses one button (by position) of a button box.
  void pressButton(int index, int button);
  // The button box holding a button of that label (any case) and the
  // button's position; false when none does. "Label#2" names the second
  // button of that label among the dialog's boxes.
  bool findBoxButton(const std::string& label, int* index, int* button) const;
  // A pick in the graphics window at the cursor position: the pick callback
  // of the dialog's first visible, sensitive selection item runs. Throws
  // UsageError when the dialog has none.
  void pickInView(const double cursor[3]);
  // Drags the manipulator handle the dialog shows (a selection entry bound
  // to a manipulator that is up) by a rigid transform; throws UsageError
  // when there is none or the transform is refused.
  void dragHandle(const double rotation[9], const double translation[3]);
  // Turns the handle by `degrees` about its own axis (0 x, 1 y, 2 z) at its origin.
  void turnHandle(int axis, double degrees);
  // Picks an object (by name or tag number) in the graphics window for the
  // dialog's selection of objects: it is added to the entry's selected
  // objects and the entry's pick callback runs with where it was picked (the
  // object's own point when `position` is null). Throws UsageError when the
  // dialog has no such selection or the entry does not take that object.
  void pickObject(const std::string& object, const double* position);
  // The cursor rests on an object: the first selection entry bound to a
  // selection record reports it (SEL_preselect_into_record). Throws
  // UsageError when the dialog has no such entry.
  void preselectObject(const std::string& object, const double* position);
  // The objects selected in a selection entry, and emptying them.
  const std::vector<unsigned>& selectedObjects(int index) const;
  // A step selection: the program makes a step active (no callback runs);
  // the objects of a step (empty for a step it does not have).
  void setActiveStep(int index, int step);
  std::vector<unsigned> stepObjects(int index, int step) const;
  void clearSelectedObjects(int index);
  void switchPage(int page_index);
  void hover(int index);
  // A mouse click on the entry with the toolkit's flags.
  void mouse(int index, int flags);
  // A double click on a row of a list (by its text or position): a row not
  // selected becomes the selection; a selected one keeps the selection.
  // Then the list's double-click callbacks run with the row.
  void doubleClick(int index, const std::string& row);
  // Chooses an entry of the entry's drop-down list by its label (the "&"
  // mnemonic marks are ignored); the list is dropped down first.
  void choose(int index, const std::string& label);
  // The pointer rests on an entry of an icon palette (by its text or
  // position): its balloon-tip callback fills the tip, which is kept in the
  // widget. Without a callback the tip is the entry's text.
  const MT_balloon_tip_s& balloonTip(int index, const std::string& entry);
  // OK, Apply, Back, Cancel. OK and Apply run the OK hooks (kind 26) first;
  // a hook that answers 0 keeps the dialog open (the refusal is recorded) and
  // nothing else runs. An accepted Apply then copies the widget values to
  // bound storage and runs the Apply hooks (kind 18), whose answers are not
  // read; OK never runs them. An Apply that an OK hook answered with
  // MT_ANSWER_APPLY (-5) was applied and keeps the dialog up. Back and
  // Cancel run the close hooks.
  void close(int answer);

  bool ended() const { return ended_; }
  int answer() const { return answer_; }
  // Refusals of OK or Apply by the dialog's OK hooks, in order.
  int refusals() const { return refusals_; }
  // Navigation buttons (MT_NAV_*): an insensitive one cannot close the dialog.
  bool navigationSensitive(int button) const;
  // The dialog's width; a new dialog has the toolkit's natural width.
  static constexpr int kNaturalWidth = 400;
  int width() const { return width_; }
  void setWidth(int width);
  bool resizable() const { return resizable_; }
  void setResizable(bool resizable) { resizable_ = resizable; }
  void setNavigationSensitivity(int button, bool sensitive);

  // Toolkit calls from callbacks.
  void endEventLoop(int answer);
  void setSensitivity(int index, bool sensitive);
  void setVisibility(int index, bool visible);
  void setLabel(int index, const std::string& label);
  void setOptions(int index, std::vector<std::string> options);
  void setOptionSensitivity(int index, int option, bool sensitive);
  bool optionSensitive(int index, int option) const;
  void setOptionVisibility(int index, int option, bool visible);
  bool optionVisible(int index, int option) const;
  // The choice of an option menu, radio box or icon palette that a word
  // names (its text in any case, or its position); -1 when none.
  int optionOf(int index, const std::string& word) const;
  Widget& widgetRef(int index);
  void updateDialogData();    // widgets -> storage
  void updatePageData();      // widgets -> storage, the active page's entries only
  void updateItemValues();    // storage -> widgets
  void setActivePage(int page_index);
  void setFocus(int index);
  int focus() const { return focus_; }
  void setInputFocus(bool on) { input_focus_ = on; }
  // The whole dialog's sensitivity (mtSetDialogSensitivity).
  void setDialogSensitive(bool on) { dialog_sensitive_ = on; }
  bool dialogSensitive() const { return dialog_sensitive_; }
  // The host's events (see suspend_dialogs, shut_dialog).
  int suspend(int channel, bool suspended);
  void shutDown();
  void refillList(int index);
  bool inputFocus() const { return input_focus_; }
  void attachBelow(int index, int upper);
  // The per-entry tests (MT_KIND_SENSITIVITY_TEST, MT_KIND_ITEM_TEST).
  void evaluateItemTests();
  void setDefaultAction(int answer) { default_action_ = answer; }
  int defaultAction() const { return default_action_; }
  void setPulldown(int index, const DYN_POP_list_s& list);
  void popupPulldown(int index);
  // The entry whose list was last dropped down by the program; -1 none.
  int poppedUp() const { return popped_up_; }

 private:
  struct Component {
    int entry = -1;  // toolkit index of the component's entry (and main item)
    int type = 0;
    void* instance = nullptr;
    std::vector<MT_item_s> items;
    std::vector<int> indexes;  // toolkit index of each item
  };
  void expandComponents(int entries);
  MT_component_event_s eventFor(const Component& c, int event);
  void checkIndex(int index) const;
  void loadWidget(int index);
  void storeWidget(int index);
  int fireItem(int index, int reason, MT_call_data_s& call);
  void fireDialogHooks(int kind, MT_call_data_s& call);
  bool runOkHooks(int answer);
  void runApplyHooks();
  void finish(int answer);
  void afterUserChange(int index);

  std::string cue_, title_, help_context_;
  MT_item_s* items_;
  int entry_count_ = 0;
  std::vector<MT_item_s*> shown_;  // the item behind each toolkit index
  std::vector<Component> components_;
  int popped_up_ = -1;
  MT_dialog_attrs_s attrs_;
  std::vector<Widget> widgets_;
  int active_page_ = -1;
  bool ended_ = false;
  int pending_end_ = 0;
  bool has_pending_end_ = false;
  int answer_ = 0;
  int refusals_ = 0;
  bool nav_sensitive_[4] = {true, true, true, true};
  int focus_ = -1;
  bool input_focus_ = true;
  bool dialog_sensitive_ = true;
  int width_ = kNaturalWidth;
  bool resizable_ = true;
  int default_action_ = 0;
  bool applied_stays_up_ = false;
};

// Host events of the dialogs that are up. suspend_dialogs runs the suspend
// hooks (MT_KIND_SUSPEND_HOOK) of the channel (0-3) of every dialog up,
// innermost first, and answers how many ran; another channel is refused
// (UsageError). shut_dialog shuts a dialog down as the host does when it
// closes: its exit hooks run with exit reason 2 and it ends with Cancel.
// request_list_refill asks a list of a dialog that is up to fill its rows
// again (its MT_REASON_LIST_REFILL callbacks run).
int suspend_dialogs(int channel, bool suspended);
void shut_dialog(DialogSession& dialog);
void request_list_refill(DialogSession& dialog, int index);

// A driver or script asked for something a user could not do.
class UsageError : public std::exception {
 public:
  explicit UsageError(std::string what) : what_(std::move(what)) {}
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string what_;
};

}  // namespace host

// The toolkit's list box: the rows in a list titled `list_title` under the
// cue, in a dialog titled `title`. Answers the dialog's answer; on OK
// `chosen` is the row chosen, -1 when none was.
int MT_list_box(const std::string& title, const std::string& cue, const std::string& list_title,
                const std::vector<std::string>& rows, int* chosen);
