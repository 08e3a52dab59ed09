// Records of the dialog toolkit: one MT_item_s per dialog entry, the item
// kinds, answers and callback reasons, extended attributes and the dialog's
// attributes. The numbers are the toolkit's own; library code uses the names.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace host {
class DialogSession;
}
struct ZQUI_selection_s;
using MT_dialog_s = host::DialogSession;
struct MANIP_dialog_data_s;

// Item kinds.
enum MtKind : int {
  MT_KIND_NONE = 0,
  MT_KIND_INTEGER = 1,
  MT_KIND_REAL = 2,
  MT_KIND_STRING = 3,             // one-line text field of the wizard and legacy dialogs
  MT_KIND_TEXT = 4,
  MT_KIND_LABEL = 5,
  MT_KIND_SEPARATOR = 6,
  MT_KIND_TOGGLE = 7,
  MT_KIND_OPTION_MENU = 8,
  MT_KIND_RADIO = 9,
  MT_KIND_BUTTON = 10,
  MT_KIND_ICON_RADIO = 12,
  MT_KIND_LIST = 13,
  // A list whose rows the program keeps: its load procedure fills the rows
  // when the dialog comes up, its store procedure runs when the dialog
  // stores its values (OK, Apply). It is chosen from like MT_KIND_LIST.
  MT_KIND_EDIT_LIST = 14,
  MT_KIND_LAST_CHOICE = 15,       // last of the toolkit's plain choice kinds (7 to 15)
  // Colour button: shows a colour and lets the user pick another from the
  // palette; its value is a colour index (1 to 216 unless `lower`/`upper`
  // give other bounds). The number is this stand-in's.
  MT_KIND_COLOR_BUTTON = 16,
  MT_KIND_SCALE = 17,
  MT_KIND_APPLY_HOOK = 18,        // dialog level: runs on Apply once the OK hooks accepted it
  MT_KIND_PIXMAP = 19,
  MT_KIND_SELECTION = 20,
  MT_KIND_BUTTON_ROW = 21,
  MT_KIND_CREATED_HOOK = 22,      // dialog level: runs once when the dialog is created
  MT_KIND_UNMAP_HOOK = 23,        // dialog level: the dialog is taken off the screen (it ended)
  MT_KIND_SHOW_HOOK = 24,         // dialog level: runs when the dialog comes up
  MT_KIND_DESTROY_HOOK = 25,      // dialog level: the dialog is destroyed, right after its unmap hooks
  MT_KIND_OK_HOOK = 26,           // dialog level: runs on OK and Apply; 0 refuses
  MT_KIND_CLOSE_HOOK = 27,        // dialog level: runs on Back and Cancel
  // Dialog level: the host asks the dialogs that are up to rebuild
  // themselves (MT_request_dialog_rebuild); the call data holds the reason.
  MT_KIND_REBUILD_HOOK = 28,
  MT_KIND_SPIN_CHOICE = 29,
  // Dialog level: the host's work part changes (MT_notify_dialogs); the call
  // data's int_value holds the state, non-zero while the change goes on.
  MT_KIND_PART_CHANGE_HOOK = 30,
  MT_KIND_SETUP_HOOK = 31,        // dialog level: the dialog is set up, about to be shown
  // Dialog level: the host is busy with a command of its own
  // (MT_notify_dialogs); int_value holds the state, non-zero while busy.
  MT_KIND_HOST_BUSY_HOOK = 32,
  // Dialog level: raised only through MT_notify_dialogs (the state in
  // int_value), never when a dialog is shown.
  MT_KIND_MAP_HOOK = 33,
  MT_KIND_BUTTON_BOX = 34,
  MT_KIND_CANCEL_HOOK = 35,
  MT_KIND_SCROLL_BEGIN = 36,      // scrolled window; `upper` holds its visible rows
  MT_KIND_SCROLL_END = 37,
  MT_KIND_MULTILINE = 39,
  MT_KIND_TREE = 43,
  MT_KIND_PAGE_BEGIN = 44,
  MT_KIND_PAGE_END = 45,
  MT_KIND_PAGE_SWITCH_HOOK = 46,  // dialog level: a property page was switched to
  MT_KIND_TAB_BEGIN = 55,
  MT_KIND_TAB_END = 56,
  MT_KIND_FRAME_BEGIN = 58,
  MT_KIND_FRAME_END = 59,
  MT_KIND_STATE_BUTTON = 60,
  MT_KIND_COMPONENT = 61,         // custom component registered by GUID
  MT_KIND_COLLAPSIBLE_BEGIN = 67, // collapsible group; bound int: 1 expanded, 0 collapsed
  MT_KIND_COLLAPSIBLE_END = 68,
  MT_KIND_GROUP_BEGIN = 48,       // a group of entries (its `columns` hold the group's style)
  MT_KIND_GROUP_END = 49,
  // This toolkit's own kind (the host toolkit has none with this number):
  // dialog level, runs after every change the user makes to a value, with
  // the changed entry's toolkit index in the call data.
  MT_KIND_VALUE_CHANGED_HOOK = 900,
  // This toolkit's own kind: dialog level, the classic dialogs' confirmation
  // entry. It guards Cancel: when the user cancels it runs first, and an
  // answer of 0 keeps the dialog open (the close and cancel hooks do not
  // run). OK, Apply and Back do not ask it. (The close and cancel hooks
  // themselves run on Back and Cancel alike, with the answer in the call
  // data's int_value.)
  MT_KIND_CONFIRM_HOOK = 901,
  // This toolkit's own kind: dialog level, the selection dialogs' Back
  // handler. When the user presses Back it runs first; an answer of 0 keeps
  // the dialog open (the handler took back the last selection), any other
  // lets Back end the dialog.
  MT_KIND_BACK_HOOK = 902,
  // This toolkit's own kind: dialog level, the dialog exits. It runs when
  // the user leaves the dialog with Back or Cancel (after the close hooks;
  // exit reason 1) and when the host shuts a dialog down
  // (host::shut_dialog; exit reason 2). The call data's `reason` holds the
  // exit reason, its int_value the answer the dialog gives. Its result is
  // not read.
  MT_KIND_EXIT_HOOK = 903,
  // This toolkit's own kind: dialog level, the host suspends the dialog or
  // resumes it (host::suspend_dialogs). A dialog may have up to four, one
  // per suspension channel (the host's other activities that take over the
  // screen), in the order given; the call data's int_value is 1 on
  // suspension and 0 on resumption, its `reason` the channel (0-3).
  MT_KIND_SUSPEND_HOOK = 904,
  // This toolkit's own kind: a selection of objects in steps (each step its
  // label, cue and filters; host/toolkit/step_selection.hpp). The user
  // makes a step active (`set <entry> <step number>`) and picks objects for
  // the active step (`pick <object>`).
  MT_KIND_STEP_SELECTION = 905,
  // Dialog-level per-entry tests, asked once for each entry of the dialog
  // (the entry's toolkit index in the call data's index) when the dialog is
  // set up, after every step of the user and on MT_evaluate_item_tests. The
  // sensitivity test's answer makes the entry sensitive (non-zero) or not
  // (this toolkit's number); the item test's (entry type 53) shows the entry
  // (non-zero) or hides it.
  MT_KIND_ITEM_TEST = 53,
  MT_KIND_SENSITIVITY_TEST = 906,
};

// Answers of a modal dialog.
enum MtAnswer : int {
  MT_ANSWER_OK = -2,
  MT_ANSWER_BACK = -3,
  MT_ANSWER_CANCEL = -4,
  MT_ANSWER_APPLY = -5,
};

// Item callback reasons.
enum MtReason : int {
  MT_REASON_VALUE_CHANGED = 1,
  MT_REASON_CREATED = 4,
  MT_REASON_DESTROYED = 5,        // the entry goes away with its dialog (every way the dialog ends)
  MT_REASON_HOVER = 10,
  MT_REASON_ENTERED = 11,
  MT_REASON_ACTIVATED = 13,       // buttons; a state button drops its list down
  MT_REASON_PRESSED = 21,         // a state button is pressed
  MT_REASON_FOCUS = 30,
  MT_REASON_PAGE_SWITCH = 31,
  MT_REASON_MOUSE = 42,           // the call's flags hold the mouse flags
  MT_REASON_KEY_PRESS = 45,
  MT_REASON_KEY_RELEASE = 46,
  MT_REASON_SCALE_MOVED = 2,      // a real scale (a scale bound to a real) was moved
  // A row of a list was double clicked (this toolkit's number): the call's
  // int_value holds the row.
  MT_REASON_DOUBLE_CLICK = 44,
  // The toolkit asks a list's owner to fill its rows again
  // (host::request_list_refill; this toolkit's number).
  MT_REASON_LIST_REFILL = 47,
  // A step selection (this toolkit's numbers): the user made another step
  // active (the call's int_value: the step, from 0), or an object was picked
  // for the active step (int_value: the step); a callback of the pick that
  // answers -1 refuses the object (it is taken off the step again).
  MT_REASON_STEP_CHANGED = 48,
  MT_REASON_STEP_SELECTED = 49,
};

// Extended attribute codes used by the library.
enum MtAttribute : int {
  MT_ATTR_ATTACH_TOP_WIDGET = 8,   // (side, index): attach to an earlier entry (side 1: below it)
  MT_ATTR_ATTACH_FORM = 9,         // (side): attach to the form
  MT_ATTR_ATTACH_NONE = 10,
  // Sets the entry apart: centred on a row of its own, and the user entering
  // it (reason 11, before a value is typed into it) is reported to the
  // callbacks given with the attribute (mtAddExtendedCallbackAttribute).
  // Without a callback only the layout changes.
  MT_ATTR_CENTER = 11,
  MT_ATTR_TAB_SHOW_BORDER = 18,
  MT_ATTR_TAB_SCROLLABLE = 20,
  MT_ATTR_TAB_CONTAINER = 28,
  MT_ATTR_LAYOUT_RECORD = 40,      // (record kind, values...): form attachment record
};

// Form attachment records of the picture layout.
enum MtLayoutRecord : int {
  MT_LAYOUT_INPUT = 1,    // (top offset, left offset) of an input beside the picture
  MT_LAYOUT_PICTURE = 2,  // the picture itself
};

// The toolkit's own picture component.
inline constexpr const char* MT_PICTURE_COMPONENT_GUID = "{FE69CCEB-F35C-4360-84B0-8598AC34A439}";

// Sides of MT_ATTR_ATTACH_TOP_WIDGET.
enum MtAttachSide : int { MT_ATTACH_SIDE_TOP = 1, MT_ATTACH_SIDE_LEFT = 2 };

// Navigation buttons of a dialog.
enum MtNavigationButton : int { MT_NAV_OK = 0, MT_NAV_APPLY = 1, MT_NAV_BACK = 2, MT_NAV_CANCEL = 3 };

// Dialog-level flags of MT_dialog_attrs_s.
enum MtDialogFlag : unsigned {
  MT_DLG_FLAG_STANDARD = 1u,            // always set by the custom-item dialogs
  MT_DLG_FLAG_GEOMETRY_FEEDBACK = 2u,   // the dialog shows geometry feedback (MCS, floors, members)
  // A modeless dialog: it stays up beside the navigator in the application's
  // event loop and is not a dialog of the second kind (MT_is_dialog_open).
  MT_DLG_FLAG_MODELESS = 4u,
  // A dialog bar (host/toolkit/dialog_bar.hpp): a value confirmed in one of
  // its fields takes effect at once.
  MT_DLG_FLAG_BAR = 8u,
};

// The choices of an option menu as callers hand them over.
struct MT_options_s {
  int count = 0;
  const char* const* labels = nullptr;
  const char* const* bitmaps = nullptr;  // may be null
};

struct MT_call_data_s {
  int reason = 0;
  int index = -1;
  int int_value = 0;
  double real_value = 0.0;
  std::string text;
  int page_index = -1;  // page switch: toolkit index of the page now shown
  int flags = 0;        // mouse: the button and modifier flags
};

struct DLG_cb_data_s {
  MT_dialog_s* dialog = nullptr;
  int index = -1;
};

using MT_callback_fn = int (*)(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call_data);

struct MT_callback_s {
  int reason;
  MT_callback_fn fn;
  void* client_data;
};

// The balloon tip of one entry of an icon palette, as its balloon-tip
// callback fills it: a picture file, a text, a title and layout flags.
struct MT_balloon_tip_s {
  int subitem = -1;  // the palette entry the pointer rests on
  std::string picture;
  std::string text;
  std::string title;
  int layout = 0;    // 0 the toolkit's default layout
};
// Layout flag of a balloon tip: picture and text one above the other.
inline constexpr int MT_BALLOON_LAYOUT_VERTICAL = 32;
void MT_balloon_tip_set_picture(MT_balloon_tip_s* tip, const char* picture);
void MT_balloon_tip_set_text(MT_balloon_tip_s* tip, const char* text);
void MT_balloon_tip_set_title(MT_balloon_tip_s* tip, const char* title);
void MT_balloon_tip_set_layout(MT_balloon_tip_s* tip, int layout);
using MT_balloon_tip_fn = void (*)(MT_dialog_s* dialog, void* client_data, MT_balloon_tip_s* tip);

// The pick callback of a selection in the graphics window
// (MT_KIND_SELECTION): called with the cursor position of each pick the user
// makes there while the dialog is up (absolute coordinates; a script's
// `point x y z` while the dialog waits).
using MT_pick_fn = void (*)(MT_dialog_s* dialog, void* client_data, const double cursor[3]);

// The toolkit's index of a dialog's OK button: mtChangeItemSensitivity with
// it makes the OK button (navigation button MT_NAV_OK) sensitive or not.
inline constexpr int MT_ITEM_OK_BUTTON = 101;

// The load or store procedure of an edit list (MT_KIND_EDIT_LIST): the
// dialog, the list's toolkit index and the procedure's client data.
using MT_list_proc_fn = void (*)(MT_dialog_s* dialog, int index, void* client_data);

// One step of a step selection: its label, its cue, how many objects it
// takes (a further pick replaces the oldest) and its filters (a filter with
// no entity types takes every object).
struct MT_step_filter_s {
  std::string name;
  std::vector<int> types;
};
struct MT_step_definition_s {
  std::string label;
  std::string cue;
  int max_objects = 1;
  std::vector<MT_step_filter_s> filters;
};

struct MT_ext_attr_s {
  int code;
  std::vector<int> values;
};

struct MT_item_s {
  int type = MT_KIND_NONE;
  std::string label;
  // Bound storage: the toolkit copies widget values here when the dialog
  // closes with an answer other than Back or Cancel, or on MT_update_dialog_data.
  int* int_value = nullptr;      // integer, toggle, option menu, radio, scale
  double* real_value = nullptr;  // real; a scale bound to a real holds a real value
  std::string* text_value = nullptr;
  std::vector<std::string> options;  // option menu, radio and list rows
  bool has_spin = false;
  double lower = 0.0, upper = 0.0, step = 0.0;
  bool sensitive = true;
  bool visible = true;
  std::string tooltip;
  std::string pixmap;
  int width = 0, height = 0;
  std::vector<MT_callback_s> callbacks;  // item-level callbacks by reason
  MT_callback_fn dialog_fn = nullptr;    // dialog-level hooks (kinds 18, 22, 24, 26, 27, 31, 46, 900)
  void* dialog_client = nullptr;
  std::vector<MT_ext_attr_s> ext_attrs;
  std::string component_guid;            // MT_KIND_COMPONENT
  void* component_data = nullptr;
  // Icon palette (MT_KIND_ICON_RADIO), and an option menu with pictures:
  // the bitmap of each entry beside its text in `options` (a missing or
  // empty name shows the text alone); for a palette also
  // the callback that fills the balloon tip of an entry.
  std::vector<std::string> option_bitmaps;
  MT_balloon_tip_fn balloon_fn = nullptr;
  void* balloon_client = nullptr;
  // A selection in the graphics window (MT_KIND_SELECTION): its pick callback.
  MT_pick_fn pick_fn = nullptr;
  void* pick_client = nullptr;
  // A button box (MT_KIND_BUTTON_BOX) shows one button per entry of
  // `options`, `columns` to a row (0: all in one row); pressing one runs the
  // box's activation callbacks with the button's position in the call's
  // int_value (a script presses it by its label).
  int columns = 0;
  // The dynamic manipulator a selection entry shows (host/toolkit/manipulator.hpp).
  MANIP_dialog_data_s* manipulator = nullptr;
  // A selection of objects (MT_KIND_SELECTION): the entity types a pick may
  // select (host/toolkit/selection.hpp; empty: the entry takes cursor
  // positions only) and whether a body's faces may be selected all at once.
  std::vector<int> selectable_types;
  bool select_all_faces = true;
  // A selection entry bound to a dialog's selection record
  // (host/toolkit/selection_record.hpp): picks go through the record.
  ZQUI_selection_s* selection = nullptr;
  // A scale (MT_KIND_SCALE) of `decimals` places: its bound int value and
  // its `lower`/`upper` bounds count hundredths for 2 places, and so on; a
  // user types the value as a real.
  int decimals = 0;
  // A list (MT_KIND_LIST): whether the user may select one row only (a
  // step choosing several is refused), and how many rows it shows at once
  // (0: all).
  bool single_selection = false;
  int visible_rows = 0;
  // A list (MT_KIND_LIST, MT_KIND_EDIT_LIST): its load procedure, run when
  // the dialog comes up, before the show hooks; an edit list's store
  // procedure (null: none); their client data.
  MT_list_proc_fn list_load = nullptr;
  // A step selection (MT_KIND_STEP_SELECTION): its steps.
  std::vector<MT_step_definition_s> steps;
  MT_list_proc_fn list_store = nullptr;
  void* list_client = nullptr;
};

// The list procedures of a list (MT_KIND_LIST or MT_KIND_EDIT_LIST): the
// load procedure fills its rows each time the dialog comes up, the store
// procedure runs when the dialog stores its values. Null leaves one out.
void MT_add_list_procs(MT_item_s* item, MT_list_proc_fn load, MT_list_proc_fn store, void* client_data);

// Resets the entry to a fresh one of the given kind and label.
void MT_initialize_item(MT_item_s* item, int type, const char* label);
void MT_add_callback(MT_item_s* item, int reason, MT_callback_fn fn, void* client_data);
void mtVaAddExtendedAttributes(MT_item_s* item, std::initializer_list<MT_ext_attr_s> attrs);
// Attaches the balloon-tip callback of an icon palette's entries.
void MT_set_balloon_tip_callback(MT_item_s* item, MT_balloon_tip_fn fn, void* client_data);

struct MT_dialog_attrs_s {
  int layout_mode = 0;
  int active_page = -1;        // toolkit index of the page shown first
  int picture_placement = -1;  // -1 none
  unsigned flags = 0;
  // A numbered menu of the legacy modules (host/legacy/menus.hpp) names its
  // parts by toolkit index so that a user answers it by number: its entries
  // (`numbered_count` buttons from `numbered_first`, chosen with
  // `entry <number|label>` or a bare number), its alternate action (`alt`),
  // its one text field (`name <text>` and `text <text>` type into it and
  // press Enter) and its pick field (`pick <object> [x y z]` fills it as the
  // graphics window does and ends the menu). -1 where the dialog has none.
  int numbered_first = -1;
  int numbered_count = 0;
  int alternate_entry = -1;
  int text_entry = -1;
  int pick_entry = -1;
  // The numbered menu's own flags word (bit 2 offers the alternate action),
  // kept for the transcript; the toolkit reads nothing else from it.
  int menu_flags = 0;
};
void MT_init_attributes(MT_dialog_attrs_s* attrs);

// An extended attribute given with a callback: the attribute is attached as
// mtVaAddExtendedAttributes attaches it, and the callback (with its client
// data) runs when what the attribute reports happens. Only MT_ATTR_CENTER
// reports something (the user entering the entry, reason 11); for other
// codes the callback is never run.
void mtAddExtendedCallbackAttribute(MT_item_s* item, int code, MT_callback_fn fn, void* client_data);
