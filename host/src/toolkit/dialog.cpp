/*
 * Holds the state of item dialogs and runs their callbacks: a session makes one widget for each
 * shown item, takes user steps, fires the callbacks and hooks, and copies values between widgets
 * and the caller's storage. mtDialogExtended builds the session, opens it, gives it to the driver
 * until it has ended and then takes it down. A callback does not end a dialog directly:
 * endEventLoop records the request, and the step that ran the callback carries it out through
 * finish. Live sessions are listed in the context, outermost first, which is how toolkit calls and
 * broadcasts find them.
 */
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/input.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "adapters.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/driver.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/manipulator.hpp"
#include "host/toolkit/selection.hpp"
#include "host/toolkit/selection_record.hpp"
#include "toolkit/typed_input.hpp"

namespace host {
namespace {

// Every dialog session alive in the context, outermost first.
struct LiveDialogs {
  // The pointers are not owned: the session's constructor adds itself here and its destructor
  // takes it out.
  std::vector<DialogSession*> open;
};

// The kinds whose widget number is written back to integer storage. Lists are missing on purpose,
// because storeWidget writes their first chosen row instead.
bool binds_int(int kind) {
  return kind == MT_KIND_INTEGER || kind == MT_KIND_COLOR_BUTTON || kind == MT_KIND_TOGGLE ||
         kind == MT_KIND_OPTION_MENU || kind == MT_KIND_RADIO || kind == MT_KIND_ICON_RADIO || kind == MT_KIND_SCALE ||
         kind == MT_KIND_STATE_BUTTON || kind == MT_KIND_COLLAPSIBLE_BEGIN;
}

// Case does not matter, so "Yes" sets 1 and "OFF" sets 0. For an unknown word the result is false
// and out keeps its value.
bool parse_switch(const std::string& text, int& out) {
  std::string v;
  for (char c : text) v += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (v == "on" || v == "1" || v == "true" || v == "yes" || v == "expanded") {
    out = 1;
    return true;
  }
  if (v == "off" || v == "0" || v == "false" || v == "no" || v == "collapsed") {
    out = 0;
    return true;
  }
  return false;
}

// The entry an attachment record places this one below, -1 when none.
int attachment_of(const MT_item_s& item) {
  // When several records attach the top side, the last one wins. Records with fewer than two
  // values are skipped, since the second value is the entry to sit below.
  int upper = -1;
  for (const auto& attr : item.ext_attrs)
    if (attr.code == MT_ATTR_ATTACH_TOP_WIDGET && attr.values.size() >= 2 && attr.values[0] == MT_ATTACH_SIDE_TOP)
      upper = attr.values[1];
  return upper;
}

bool binds_text(int kind) { return kind == MT_KIND_TEXT || kind == MT_KIND_STRING || kind == MT_KIND_MULTILINE; }

// Lists of both kinds: rows chosen by the user, several at once.
bool is_list(int kind) { return kind == MT_KIND_LIST || kind == MT_KIND_EDIT_LIST; }

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// An integer field whose upper bound lies above its lower bound takes only
// the values between them; the default bounds (0 and 0) leave it open.
bool has_bounds(const MT_item_s& item) { return item.lower < item.upper; }

// The palette of a colour button when its entry gives no bounds.
constexpr int kFirstColor = 1;
constexpr int kLastColor = 216;

// Ten significant digits without trailing zeros: 2.50 shows as 2.5 and a third as 0.3333333333.
std::string format_real(double value) {
  std::ostringstream os;
  os.precision(10);
  os << value;
  return os.str();
}

}  // namespace

// Reading extras of a widget that has none gives one shared empty object, so look-ups allocate
// nothing. Writers must go through extrasRef, which makes the widget's own copy on first use.
const WidgetExtras& Widget::extras() const {
  static const WidgetExtras none;
  return extras_ ? *extras_ : none;
}

WidgetExtras& Widget::extrasRef() {
  if (!extras_) extras_ = std::make_unique<WidgetExtras>();
  return *extras_;
}

std::string widget_value_text(const MT_item_s& item, const Widget& w) {
  switch (item.type) {
    case MT_KIND_SCALE:
      // A scale with decimals keeps a whole number of its smallest steps: 125 with 2 decimals
      // shows as 1.25. Without decimals, real storage decides whether the real or the whole value
      // is shown.
      if (item.decimals > 0) return format_real(w.int_value / std::pow(10.0, item.decimals));
      return item.real_value ? format_real(w.real_value) : std::to_string(w.int_value);
    case MT_KIND_INTEGER:
    case MT_KIND_STATE_BUTTON:
    case MT_KIND_COLOR_BUTTON:
      return std::to_string(w.int_value);
    case MT_KIND_REAL:
      return format_real(w.real_value);
    case MT_KIND_TEXT:
    case MT_KIND_STRING:
    case MT_KIND_MULTILINE:
      return w.text;
    case MT_KIND_TOGGLE:
      return w.int_value ? "on" : "off";
    case MT_KIND_COLLAPSIBLE_BEGIN:
      return w.int_value ? "expanded" : "collapsed";
    case MT_KIND_COMPONENT:
      if (item.component_guid != MT_PICTURE_COMPONENT_GUID || w.extras().picture_pixels.empty()) return {};
      return std::to_string(w.extras().picture_width) + "x" + std::to_string(w.extras().picture_height);
    case MT_KIND_SELECTION: {
      // A manipulator's entry shows its handle while it is up.
      const MANIP_options_s* handle = item.manipulator ? item.manipulator->options : nullptr;
      if (!handle || !handle->active) return {};
      std::ostringstream text;
      text << "handle " << handle->axis_labels[0] << " " << handle->axis_labels[1] << " " << handle->axis_labels[2]
           << " at (" << format_real(handle->origin[0]) << ", " << format_real(handle->origin[1]) << ", "
           << format_real(handle->origin[2]) << ")";
      return text.str();
    }
    case MT_KIND_OPTION_MENU:
    case MT_KIND_RADIO:
    case MT_KIND_ICON_RADIO:
      if (w.int_value >= 0 && w.int_value < static_cast<int>(item.options.size()))
        return display_label(item.options[w.int_value]);
      return std::to_string(w.int_value);
    case MT_KIND_BUTTON_BOX: {
      // The buttons a user presses by their labels.
      std::string out;
      // Two buttons Add and Remove show as "<Add> <Remove>".
      for (const std::string& button : item.options) out += (out.empty() ? "" : " ") + ("<" + display_label(button) + ">");
      return out;
    }
    case MT_KIND_LIST:
    case MT_KIND_EDIT_LIST: {
      std::string out;
      for (int row : w.list_selection) {
        if (!out.empty()) out += ", ";
        // A chosen row that lies outside the present rows shows as its number, so the text never
        // reads past the options.
        out += row >= 0 && row < static_cast<int>(item.options.size()) ? display_label(item.options[row])
                                                                       : std::to_string(row);
      }
      return out;
    }
    default:
      return {};
  }
}

bool DialogSession::isInputKind(int kind) {
  switch (kind) {
    case MT_KIND_INTEGER:
    case MT_KIND_COLOR_BUTTON:
    case MT_KIND_REAL:
    case MT_KIND_TEXT:
    case MT_KIND_STRING:
    case MT_KIND_TOGGLE:
    case MT_KIND_OPTION_MENU:
    case MT_KIND_RADIO:
    case MT_KIND_BUTTON:
    case MT_KIND_ICON_RADIO:
    case MT_KIND_LIST:
    case MT_KIND_EDIT_LIST:
    case MT_KIND_SCALE:
    case MT_KIND_SELECTION:
    case MT_KIND_BUTTON_ROW:
    case MT_KIND_BUTTON_BOX:
    case MT_KIND_MULTILINE:
    case MT_KIND_STATE_BUTTON:
    case MT_KIND_COMPONENT:
    case MT_KIND_COLLAPSIBLE_BEGIN:
    case MT_KIND_STEP_SELECTION:
      return true;
    default:
      return false;
  }
}

// Builds the widgets in an order that matters: component items are added first so that the widget
// count is known, pages are worked out next, then component items take over their entry's page,
// and last the values are loaded. The caller's item array is used in place, not copied, so it must
// live as long as the session.
DialogSession::DialogSession(std::string cue, std::string title, std::string help_context, int count,
                             MT_item_s* items, const MT_dialog_attrs_s& attrs)
    : cue_(std::move(cue)), title_(std::move(title)), help_context_(std::move(help_context)), items_(items),
      entry_count_(count > 0 ? count : 0), attrs_(attrs) {
  // Holds pointers to the items as shown. The first entry_count_ places belong to the caller's
  // entries, where a component may put its main item, and further component items follow after
  // them.
  for (int i = 0; i < entry_count_; ++i) shown_.push_back(&items_[i]);
  expandComponents(entry_count_);
  widgets_.resize(shown_.size());
  std::vector<int> pages;  // open pages; a tab container inside a page holds pages of its own
  int first_page = -1;
  for (int i = 0; i < static_cast<int>(widgets_.size()); ++i) {
    Widget& w = widgets_[i];
    const MT_item_s& item = *shown_[i];
    w.index = i;
    w.kind = item.type;
    w.label = display_label(item.label);
    w.sensitive = item.sensitive;
    w.visible = item.visible;
    w.attached_below = attachment_of(item);
    if (!item.tooltip.empty()) w.extrasRef().tooltip = item.tooltip;
    if (!item.pixmap.empty()) w.extrasRef().pixmap = item.pixmap;
    if (i >= entry_count_) continue;  // items of components take their page below
    if (item.type == MT_KIND_PAGE_BEGIN) {
      pages.push_back(i);
      if (first_page < 0) first_page = i;
    }
    // The innermost open page is taken after a page begin is pushed and before a page end is
    // popped, so both belong to their own page. With a page begin at 0, a text at 1 and a page end
    // at 2, all three get page 0. Entries outside pages get -1.
    w.page = pages.empty() ? -1 : pages.back();
    if (item.type == MT_KIND_PAGE_END && !pages.empty()) pages.pop_back();
  }
  for (std::size_t c = 0; c < components_.size(); ++c)
    for (int index : components_[c].indexes) {
      widgets_[index].component = static_cast<int>(c);
      widgets_[index].page = widgets_[components_[c].entry].page;
    }
  for (int i = 0; i < static_cast<int>(widgets_.size()); ++i) loadWidget(i);
  // The requested page counts only if it is the index of a page begin among the caller's entries.
  // Otherwise the first page is active, or -1 when the dialog has none.
  bool valid_active = attrs_.active_page >= 0 && attrs_.active_page < entry_count_ &&
                      items_[attrs_.active_page].type == MT_KIND_PAGE_BEGIN;
  active_page_ = valid_active ? attrs_.active_page : first_page;
  // Last: a session that failed to build is never listed as up.
  context().slot<LiveDialogs>().open.push_back(this);
}

DialogSession::~DialogSession() {
  // The context may be gone before the session is; then there is no list to leave. Components
  // still get their destroy event, which carries the instance made at creation.
  if (has_context()) std::erase(context().slot<LiveDialogs>().open, this);
  for (const Component& c : components_) {
    MT_component_event_s event = eventFor(c, MT_COMP_EVENT_DESTROY);
    MT_send_component_event(c.type, &event);
  }
}

MT_component_event_s DialogSession::eventFor(const Component& c, int event) {
  MT_component_event_s e;
  e.event = event;
  e.instance = c.instance;
  e.dialog = this;
  // Handlers see the caller's entry, not the item shown in its place.
  e.entry = &items_[c.entry];
  return e;
}

// Each entry of a registered component's type becomes the component's items:
// the main one in the entry's place, the others after the dialog's entries.
void DialogSession::expandComponents(int entries) {
  for (int i = 0; i < entries; ++i) {
    MT_item_s& entry = items_[i];
    if (!MT_is_component_type(entry.type)) continue;
    Component c;
    c.entry = i;
    c.type = entry.type;
    MT_component_event_s event = eventFor(c, MT_COMP_EVENT_CREATE);
    MT_send_component_event(c.type, &event);
    // The create handler leaves its own data in the event, and later events for this component
    // carry it back.
    c.instance = event.instance;
    for (int step : {MT_COMP_EVENT_BIND, MT_COMP_EVENT_LAYOUT}) {
      MT_component_layout_s layout;
      event = eventFor(c, step);
      event.layout = &layout;
      MT_send_component_event(c.type, &event);
    }
    event = eventFor(c, MT_COMP_EVENT_ITEM_COUNT);
    // A negative count from the handler is taken as 0. Such a component stays in the list, so it
    // still gets its destroy event, but its entry is shown unchanged.
    int n = std::max(0, MT_send_component_event(c.type, &event));
    components_.push_back(std::move(c));
    Component& added = components_.back();
    if (n == 0) continue;  // nothing to show: the entry stays as it is
    // Sized once before the build event, because shown_ will hold pointers to these elements.
    // Growing this vector later would leave those pointers dangling.
    added.items.resize(n);
    for (MT_item_s& item : added.items) MT_initialize_item(&item, MT_KIND_NONE, "");
    event = eventFor(added, MT_COMP_EVENT_BUILD);
    event.items = added.items.data();
    event.count = n;
    MT_send_component_event(added.type, &event);
    event = eventFor(added, MT_COMP_EVENT_MAIN_ITEM);
    // The handler's choice is forced into range: with 3 items, an answer of 7 makes item 2 the
    // main one.
    int main = std::clamp(MT_send_component_event(added.type, &event), 0, n - 1);
    // For a dialog of 4 entries with a component of 3 items at entry 1 and main item 0, item 0 is
    // shown at @1 and the others become @4 and @5. The component's indexes are then 1, 4 and 5, in
    // its own item order.
    for (int k = 0; k < n; ++k) {
      if (k == main) {
        added.indexes.push_back(i);
        shown_[i] = &added.items[k];
        continue;
      }
      added.indexes.push_back(static_cast<int>(shown_.size()));
      shown_.push_back(&added.items[k]);
    }
  }
}

// For an index among the caller's entries this is the caller's own item, even where a component
// shows another one there; item() gives the shown one. For plain entries both are the same object.
MT_item_s& DialogSession::entry(int index) {
  checkIndex(index);
  return index < entry_count_ ? items_[index] : *shown_[index];
}

// Any item of a component may be named, not only its entry; position counts in the component's own
// item order. The answer is -1 for entries outside components and for positions it does not have.
int DialogSession::componentItem(int any_index, int position) const {
  if (any_index < 0 || any_index >= count()) return -1;
  int c = widgets_[any_index].component;
  if (c < 0 || position < 0 || position >= static_cast<int>(components_[c].indexes.size())) return -1;
  return components_[c].indexes[position];
}

// Leads from any item of a component back to the index of the caller's entry it was made from.
int DialogSession::componentEntry(int any_index) const {
  if (any_index < 0 || any_index >= count()) return -1;
  int c = widgets_[any_index].component;
  return c < 0 ? -1 : components_[c].entry;
}

int DialogSession::componentPart(int index, const std::string& part) const {
  if (index < 0 || index >= count() || widgets_[index].component < 0) return -1;
  const Component& c = components_[widgets_[index].component];
  int kind = part == "state" ? MT_KIND_STATE_BUTTON : part == "option" ? MT_KIND_OPTION_MENU : MT_KIND_NONE;
  if (kind == MT_KIND_NONE) return -1;
  // The first matching item wins, and the one standing in the entry's own place is skipped, since
  // that one is reached by the entry's index already.
  for (std::size_t k = 0; k < c.items.size(); ++k)
    if (c.items[k].type == kind && c.indexes[k] != c.entry) return c.indexes[k];
  return -1;
}

// The caller fills the kind and values of the event; instance, dialog and entry are set here. An
// entry outside components gives 0 without calling a handler.
int DialogSession::sendComponentEvent(int index, MT_component_event_s& event) {
  if (index < 0 || index >= count() || widgets_[index].component < 0) return 0;
  const Component& c = components_[widgets_[index].component];
  event.instance = c.instance;
  event.dialog = this;
  event.entry = &items_[c.entry];
  return MT_send_component_event(c.type, &event);
}

// Repeats a callback of one of the component's items as if it came from the entry itself: the
// callbacks are those the caller put on the entry, and the callback data names the entry's index.
// They run from a copy, so a callback may change the entry's list. The last result counts, or 1
// when none ran.
int DialogSession::passOnComponentCallback(int index, MT_call_data_s& call) {
  if (index < 0 || index >= count() || widgets_[index].component < 0) return 1;
  int entry_index = components_[widgets_[index].component].entry;
  auto callbacks = items_[entry_index].callbacks;
  DLG_cb_data_s cb{this, entry_index};
  int result = 1;
  for (const auto& c : callbacks)
    if (c.reason == call.reason && c.fn) result = c.fn(&cb, c.client_data, &call);
  return result;
}

const Widget& DialogSession::widget(int index) const {
  checkIndex(index);
  return widgets_[index];
}

Widget& DialogSession::widgetRef(int index) {
  checkIndex(index);
  return widgets_[index];
}

const MT_item_s& DialogSession::item(int index) const {
  checkIndex(index);
  return *shown_[index];
}

// The common guard of the methods that take an index. It covers component items too, since count()
// includes them.
void DialogSession::checkIndex(int index) const {
  if (index < 0 || index >= count())
    throw UsageError("dialog \"" + title_ + "\" has no entry @" + std::to_string(index));
}

// Copies from bound storage to the widget. An entry without storage keeps what the widget holds.
void DialogSession::loadWidget(int i) {
  Widget& w = widgets_[i];
  const MT_item_s& item = *shown_[i];
  if (item.int_value) w.int_value = *item.int_value;
  if (item.real_value) w.real_value = *item.real_value;
  if (item.text_value) w.text = *item.text_value;
  // A list's storage names its first chosen row; -1 (or less) chooses none.
  if (is_list(item.type) && item.int_value) {
    w.list_selection.clear();
    if (*item.int_value >= 0) w.list_selection.push_back(*item.int_value);
  }
}

// The way back from loadWidget, with the kind checked as well: storage is written only where the
// kind uses that sort of value. A list with rows 3 and 5 chosen stores 3, and one with nothing
// chosen stores -1, so the full selection lives in the widget alone.
void DialogSession::storeWidget(int i) {
  Widget& w = widgets_[i];
  MT_item_s& item = *shown_[i];
  if (item.int_value && is_list(item.type))
    *item.int_value = w.list_selection.empty() ? -1 : w.list_selection.front();
  else if (item.int_value && binds_int(item.type))
    *item.int_value = w.int_value;
  if (item.real_value && (item.type == MT_KIND_REAL || item.type == MT_KIND_SCALE)) *item.real_value = w.real_value;
  if (item.text_value && binds_text(item.type)) *item.text_value = w.text;
}

// Runs each callback registered for the reason. The last one's result is returned, or 1 when there
// was none, so an earlier callback's result is overridden by a later one.
int DialogSession::fireItem(int index, int reason, MT_call_data_s& call) {
  int result = 1;
  // Copy: a callback may change the entry's callbacks.
  auto callbacks = shown_[index]->callbacks;
  DLG_cb_data_s cb{this, index};
  call.reason = reason;
  call.index = index;
  for (const auto& c : callbacks)
    if (c.reason == reason && c.fn) result = c.fn(&cb, c.client_data, &call);
  return result;
}

// The callback data names the hook's own entry; the call data keeps what the
// caller set (for the value-changed hook, the entry that changed).
void DialogSession::fireDialogHooks(int kind, MT_call_data_s& call) {
  for (int i = 0; i < count(); ++i) {
    const MT_item_s& item = *shown_[i];
    // Hooks are entries of the dialog like the others, told apart by their kind, and run in entry
    // order. Their results are ignored here; hooks that may refuse are run by their own loops in
    // runOkHooks and close.
    if (item.type != kind || !item.dialog_fn) continue;
    DLG_cb_data_s cb{this, i};
    item.dialog_fn(&cb, item.dialog_client, &call);
  }
}

// Goes through creation before the driver sees the dialog: created hooks, created callbacks, list
// rows, show hooks, setup hooks, then the tests that set sensitivity and visibility. An end
// requested by one of these is carried out last, and mtDialogExtended then skips the driver.
void DialogSession::open() {
  MT_call_data_s call;
  fireDialogHooks(MT_KIND_CREATED_HOOK, call);
  for (int i = 0; i < count(); ++i) {
    MT_call_data_s created;
    fireItem(i, MT_REASON_CREATED, created);
  }
  // Lists take their rows from their load procedures before they show.
  for (int i = 0; i < count(); ++i) {
    const MT_item_s& item = *shown_[i];
    if (is_list(item.type) && item.list_load) item.list_load(this, i, item.list_client);
  }
  MT_call_data_s show;
  fireDialogHooks(MT_KIND_SHOW_HOOK, show);
  MT_call_data_s setup;
  fireDialogHooks(MT_KIND_SETUP_HOOK, setup);
  evaluateItemTests();
  if (has_pending_end_) finish(pending_end_);
}

void DialogSession::evaluateItemTests() {
  for (int t = 0; t < count(); ++t) {
    const MT_item_s& test = *shown_[t];
    if ((test.type != MT_KIND_SENSITIVITY_TEST && test.type != MT_KIND_ITEM_TEST) || !test.dialog_fn) continue;
    for (int i = 0; i < count(); ++i) {
      // The callback data names the test's own entry, while the call data names the entry asked
      // about. A dialog of 10 entries with one test calls it 10 times.
      DLG_cb_data_s cb{this, t};
      MT_call_data_s call;
      call.index = i;
      // The answer overwrites the entry's state, so a sensitivity or visibility set by a program
      // call lasts only until the next evaluation when the dialog has a test of that kind. With
      // several tests of one kind the last one decides.
      const bool on = test.dialog_fn(&cb, test.dialog_client, &call) != 0;
      if (test.type == MT_KIND_SENSITIVITY_TEST)
        widgets_[static_cast<std::size_t>(i)].sensitive = on;
      else
        widgets_[static_cast<std::size_t>(i)].visible = on;
    }
  }
}

// The common end of a user step: the value-changed hooks run first, then the tests, so that these
// see what the hooks changed, and only then a requested end is carried out. A dialog that has
// ended already is not tested again.
void DialogSession::afterUserChange(int index) {
  MT_call_data_s call;
  call.index = index;
  fireDialogHooks(MT_KIND_VALUE_CHANGED_HOOK, call);
  if (!ended_) evaluateItemTests();
  if (has_pending_end_) finish(pending_end_);
}

// Acts as the user typing or choosing a value. The value is checked completely before the widget
// changes, so a refused one leaves the old value standing, and the callbacks run after the change
// so that they read the new one. Programs that set a value without callbacks use widgetRef
// instead.
void DialogSession::setValue(int index, const std::string& value) {
  checkIndex(index);
  Widget& w = widgets_[index];
  const MT_item_s& item = *shown_[index];
  if (!w.visible) throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" is hidden");
  if (!w.sensitive) throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" is insensitive");
  if (item.type == MT_KIND_STATE_BUTTON) {
    // A state button has no value of its own; giving it one chooses from its menu.
    choose(index, value);
    return;
  }
  if (item.type == MT_KIND_STEP_SELECTION) {
    // The user makes a step active by its number (from 1).
    int step = 0;
    std::string problem;
    if (!read_typed_int(value, step, problem)) throw UsageError("\"" + excerpt(value) + "\" " + problem + " for \"" + w.label + "\"");
    if (step < 1 || step > static_cast<int>(item.steps.size()))
      throw UsageError("\"" + w.label + "\" has no step " + excerpt(value));
    // Users count steps from 1, storage and callbacks from 0: typing 2 makes step 1 active and
    // reports 1.
    w.extrasRef().active_step = step - 1;
    MT_call_data_s changed;
    changed.int_value = step - 1;
    fireItem(index, MT_REASON_STEP_CHANGED, changed);
    afterUserChange(index);
    return;
  }
  if (!w.editable) throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" is read-only");
  auto refused = [&](const std::string& problem, const std::string& detail = {}) {
    return UsageError("\"" + excerpt(value) + "\" " + problem + " for \"" + w.label + "\"" + detail);
  };
  // An entry set apart reports the user entering it before anything is typed.
  if (std::any_of(item.ext_attrs.begin(), item.ext_attrs.end(),
                  [](const MT_ext_attr_s& a) { return a.code == MT_ATTR_CENTER; })) {
    // Fired before the value is read, so the callback runs even when the value is refused
    // afterwards.
    MT_call_data_s entered;
    fireItem(index, MT_REASON_ENTERED, entered);
  }
  MT_call_data_s call;
  bool scale_moved = false;
  if (item.type == MT_KIND_SCALE && item.decimals > 0) {
    const double scale = std::pow(10.0, item.decimals);
    char* end = nullptr;
    const double typed = std::strtod(value.c_str(), &end);
    if (value.empty() || !end || *end != '\0' || !std::isfinite(typed)) throw refused("is not a number");
    // The limits of such a scale are held in the same small steps as its value. With 2 decimals
    // and limits 0 and 500, typing 1.25 gives 125 and is taken, while 6 gives 600 and is refused
    // with the message that it takes 0 to 5.
    const double v = std::round(typed * scale);
    if (has_bounds(item) && (v < item.lower || v > item.upper))
      throw refused("is out of range", ": it takes " + format_real(item.lower / scale) + " to " +
                                           format_real(item.upper / scale));
    w.int_value = static_cast<int>(v);
    call.int_value = w.int_value;
    fireItem(index, MT_REASON_VALUE_CHANGED, call);
    afterUserChange(index);
    return;
  }
  switch (item.type) {
    case MT_KIND_SCALE:
      if (item.real_value) {
        // A real scale: its value between its limits; moving it is its own reason.
        double v = 0;
        std::string problem;
        if (!read_typed_real(value, v, problem)) throw refused(problem);
        if (has_bounds(item) && (v < item.lower || v > item.upper))
          throw refused("is out of range", ": it takes " + format_real(item.lower) + " to " + format_real(item.upper));
        w.real_value = v;
        call.real_value = v;
        scale_moved = true;
        break;
      }
      // A scale with neither decimals nor real storage is read as a whole number, with the same
      // bounds check.
      [[fallthrough]];
    case MT_KIND_INTEGER: {
      int v = 0;
      std::string problem;
      if (!read_typed_int(value, v, problem)) throw refused(problem);
      if (has_bounds(item) && (v < item.lower || v > item.upper))
        throw refused("is out of range", ": it takes " + format_real(item.lower) + " to " + format_real(item.upper));
      w.int_value = v;
      call.int_value = v;
      break;
    }
    case MT_KIND_COLOR_BUTTON: {
      int v = 0;
      std::string problem;
      if (!read_typed_int(value, v, problem)) throw refused(problem);
      // Without bounds of its own the button takes the standard palette, 1 to 216.
      const int first = has_bounds(item) ? static_cast<int>(item.lower) : kFirstColor;
      const int last = has_bounds(item) ? static_cast<int>(item.upper) : kLastColor;
      if (v < first || v > last)
        throw refused("is not a colour of the palette",
                      ": it takes " + std::to_string(first) + " to " + std::to_string(last));
      w.int_value = v;
      call.int_value = v;
      break;
    }
    case MT_KIND_REAL: {
      double v = 0;
      std::string problem;
      if (!read_typed_real(value, v, problem)) throw refused(problem);
      w.real_value = v;
      call.real_value = v;
      break;
    }
    case MT_KIND_TEXT:
    case MT_KIND_STRING:
    case MT_KIND_MULTILINE:
      w.text = value;
      call.text = value;
      break;
    case MT_KIND_TOGGLE:
    case MT_KIND_COLLAPSIBLE_BEGIN: {
      int v = 0;
      // The word is read into a local, so a refused one leaves the switch as it is.
      if (!parse_switch(value, v))
        throw UsageError("\"" + excerpt(value) + "\" is not on or off for \"" + w.label + "\"");
      w.int_value = v;
      call.int_value = v;
      break;
    }
    case MT_KIND_OPTION_MENU:
    case MT_KIND_RADIO:
    case MT_KIND_ICON_RADIO:
    case MT_KIND_LIST:
    case MT_KIND_EDIT_LIST: {
      // A list takes several rows separated by commas (none: an empty
      // value deselects every row); the others one choice.
      std::vector<int> chosen;
      std::string rest = value;
      if (is_list(item.type) && value.empty()) {
        w.list_selection.clear();
        call.int_value = -1;
        break;
      }
      while (true) {
        // Only lists are split at commas. For the other kinds the whole text is one choice, so a
        // label such as "Red, dark" can still be given.
        std::size_t comma = is_list(item.type) ? rest.find(',') : std::string::npos;
        std::string word = rest.substr(0, comma);
        while (!word.empty() && word.front() == ' ') word.erase(word.begin());
        while (!word.empty() && word.back() == ' ') word.pop_back();
        int choice = optionOf(index, word);
        if (choice < 0) {
          // An entry without a label is named by its index; the choices are listed.
          const std::string entry = w.label.empty() ? "@" + std::to_string(index) : "\"" + w.label + "\"";
          std::string choices;
          for (const std::string& option : item.options) {
            if (!choices.empty()) choices.append(", ");
            choices.append(display_label(option));
          }
          throw UsageError("\"" + excerpt(word) + "\" is not a choice of " + entry +
                           " (its choices: " + excerpt(choices, 2 * kExcerptLength) + ")");
        }
        // Hidden and insensitive choices are refused as they would be on a screen. Nothing has
        // been written yet, so one bad row in "A, B, C" leaves the earlier selection untouched.
        if (!optionVisible(index, choice))
          throw UsageError("the choice \"" + display_label(item.options[choice]) + "\" of @" + std::to_string(index) +
                           " is hidden");
        if (!optionSensitive(index, choice))
          throw UsageError("the choice \"" + display_label(item.options[choice]) + "\" of @" + std::to_string(index) +
                           " is insensitive");
        chosen.push_back(choice);
        if (comma == std::string::npos) break;
        rest = rest.substr(comma + 1);
      }
      if (is_list(item.type) && item.single_selection && chosen.size() > 1)
        throw UsageError("the list " + (w.label.empty() ? "@" + std::to_string(index) : "\"" + w.label + "\"") +
                         " takes one row only");
      if (is_list(item.type))
        w.list_selection = chosen;
      else
        w.int_value = chosen.front();
      // The callback gets the first chosen row only; one that needs them all reads the widget's
      // selection.
      call.int_value = chosen.front();
      break;
    }
    default:
      throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" takes no value");
  }
  // A real scale given a value moves there (its moved reason) and is let go
  // there (value changed), as a drag ends.
  if (scale_moved) fireItem(index, MT_REASON_SCALE_MOVED, call);
  fireItem(index, MT_REASON_VALUE_CHANGED, call);
  // A bar has no OK: the value is confirmed (reason 13) and kept at once.
  if ((attrs_.flags & MT_DLG_FLAG_BAR) != 0 && !ended_) {
    // The value goes to storage before the activated callback runs, so that a callback reading the
    // bound variable finds the new value. A value-changed callback that has ended the dialog skips
    // both.
    storeWidget(index);
    fireItem(index, MT_REASON_ACTIVATED, call);
  }
  afterUserChange(index);
}

// What a press does depends on the callbacks present. A state button with a pressed callback runs
// that one; other buttons run their activated callbacks; one without an activated callback ends
// the dialog.
void DialogSession::press(int index) {
  checkIndex(index);
  Widget& w = widgets_[index];
  const MT_item_s& item = *shown_[index];
  if (!w.visible) throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" is hidden");
  if (!w.sensitive) throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" is insensitive");
  if (item.type == MT_KIND_TOGGLE) {
    // A toggle goes through setValue, so pressing it runs the same checks and callbacks as giving
    // it a value.
    setValue(index, w.int_value ? "off" : "on");
    return;
  }
  if (item.type != MT_KIND_BUTTON && item.type != MT_KIND_BUTTON_ROW && item.type != MT_KIND_BUTTON_BOX &&
      item.type != MT_KIND_STATE_BUTTON && item.type != MT_KIND_COMPONENT)
    throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" cannot be pressed");
  auto has_reason = [&item](int reason) {
    return std::any_of(item.callbacks.begin(), item.callbacks.end(),
                       [reason](const MT_callback_s& c) { return c.reason == reason; });
  };
  if (item.type == MT_KIND_STATE_BUTTON && has_reason(MT_REASON_PRESSED)) {
    MT_call_data_s call;
    fireItem(index, MT_REASON_PRESSED, call);
    afterUserChange(index);
    return;
  }
  bool has_activate = has_reason(MT_REASON_ACTIVATED);
  if (!has_activate) {
    // A push button without a callback ends the dialog with its index.
    finish(index);
    return;
  }
  MT_call_data_s call;
  fireItem(index, MT_REASON_ACTIVATED, call);
  afterUserChange(index);
}

// Buttons of a box count from 0 here and in the callback's int_value. Messages name them from 1,
// so button 2 is reported as "no button 3".
void DialogSession::pressButton(int index, int button) {
  checkIndex(index);
  const Widget& w = widgets_[index];
  const MT_item_s& item = *shown_[index];
  if (item.type != MT_KIND_BUTTON_BOX)
    throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" is not a button box");
  if (!w.visible) throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" is hidden");
  if (!w.sensitive) throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" is insensitive");
  if (button < 0 || button >= static_cast<int>(item.options.size()))
    throw UsageError("the button box @" + std::to_string(index) + " has no button " + std::to_string(button + 1));
  if (!optionSensitive(index, button))
    throw UsageError("the button \"" + display_label(item.options[button]) + "\" of the button box @" +
                     std::to_string(index) + " is insensitive");
  MT_call_data_s call;
  call.int_value = button;
  fireItem(index, MT_REASON_ACTIVATED, call);
  afterUserChange(index);
}

bool DialogSession::findBoxButton(const std::string& label, int* index, int* button) const {
  // "Display#2": the second button of that label, as selectors count matches.
  std::string wanted = lower(label);
  int occurrence = 1;
  // "add#2" looks for the second button labelled add. A hash that is not followed by a positive
  // number stays part of the label, so a button really named "set#x" can be found. Counting runs
  // over all button boxes together, in entry order.
  if (const auto hash = wanted.rfind('#'); hash != std::string::npos && hash + 1 < wanted.size()) {
    int n = 0;
    std::string problem;
    if (read_typed_int(wanted.substr(hash + 1), n, problem) && n > 0) {
      occurrence = n;
      wanted.erase(hash);
    }
  }
  for (const Widget& w : widgets_) {
    if (w.kind != MT_KIND_BUTTON_BOX) continue;
    const auto& options = shown_[w.index]->options;
    for (std::size_t b = 0; b < options.size(); ++b)
      if (lower(display_label(options[b])) == wanted && --occurrence == 0) {
        *index = w.index;
        *button = static_cast<int>(b);
        return true;
      }
  }
  return false;
}

// The pick goes to the first visible, sensitive selection entry that has a pick function, and no
// further. Without one the step is an error, so a script cannot pick into nothing unnoticed.
void DialogSession::pickInView(const double cursor[3]) {
  for (const Widget& w : widgets_) {
    const MT_item_s& item = *shown_[w.index];
    if (w.kind != MT_KIND_SELECTION || !item.pick_fn || !w.visible || !w.sensitive) continue;
    item.pick_fn(this, item.pick_client, cursor);
    afterUserChange(w.index);
    return;
  }
  throw UsageError("dialog \"" + title_ + "\" takes no pick in the graphics window");
}

namespace {
// The manipulator that is up among the dialog's entries, with its entry; null when none.
MANIP_options_s* handle_up(const std::vector<Widget>& widgets, const std::vector<MT_item_s*>& shown, int* index) {
  for (const Widget& w : widgets) {
    const MT_item_s& item = *shown[w.index];
    // An entry without a manipulator, without options for it, or hidden from view does not count.
    // The first one left whose handle is active is the one the user can drag.
    if (w.kind != MT_KIND_SELECTION || !item.manipulator || !item.manipulator->options || !w.visible) continue;
    if (!item.manipulator->options->active) continue;
    *index = w.index;
    return item.manipulator->options;
  }
  return nullptr;
}
}  // namespace

// Moves the active handle by a rotation and a translation. When the manipulator refuses, its
// reason becomes the error and neither hooks nor tests run.
void DialogSession::dragHandle(const double rotation[9], const double translation[3]) {
  int index = -1;
  MANIP_options_s* handle = handle_up(widgets_, shown_, &index);
  if (!handle) throw UsageError("dialog \"" + title_ + "\" shows no handle in the graphics window");
  std::string why;
  if (!MANIP_drag(handle, rotation, translation, &why)) throw UsageError("the handle refuses the drag: " + why);
  afterUserChange(index);
}

namespace {
// The first shown, sensitive selection entry bound to a selection record; -1 when none.
int bound_selection(const std::vector<Widget>& widgets, const std::vector<MT_item_s*>& shown) {
  for (const Widget& w : widgets)
    if (w.kind == MT_KIND_SELECTION && shown[w.index]->selection && w.visible && w.sensitive) return w.index;
  return -1;
}
}  // namespace

// Takes an object picked in the graphics window and gives it to one entry only. Step selections
// come first, then an entry bound to a selection record, then an entry that lists selectable
// types; within each group the first visible and sensitive entry gets it.
void DialogSession::pickObject(const std::string& object, const double* position) {
  for (Widget& w : widgets_) {
    const MT_item_s& item = *shown_[w.index];
    if (w.kind != MT_KIND_STEP_SELECTION || !w.visible || !w.sensitive || item.steps.empty()) continue;
    const int step = std::clamp(w.extras().active_step, 0, static_cast<int>(item.steps.size()) - 1);
    const MT_step_definition_s& definition = item.steps[static_cast<std::size_t>(step)];
    const tag_t tag = host::resolve_object(object);
    // A step without filters takes every object, and so does a filter that names no types.
    // Otherwise one matching filter is enough.
    bool taken = definition.filters.empty();
    for (const MT_step_filter_s& f : definition.filters) taken = taken || f.types.empty() || SEL_types_take(f.types, tag);
    if (!taken) throw UsageError("step \"" + definition.label + "\" does not take \"" + excerpt(object) + "\"");
    auto& step_objects = w.extrasRef().step_objects;
    // The lists are made at the first pick, one for each step, which is why stepObjects has to
    // cope with there being none.
    step_objects.resize(item.steps.size());
    std::vector<unsigned>& objects = step_objects[static_cast<std::size_t>(step)];
    objects.push_back(tag);
    const int most = std::max(1, definition.max_objects);
    // A full step gives up its oldest object: with a maximum of 1, picking B after A leaves only
    // B. A maximum of 0 or less is treated as 1.
    if (static_cast<int>(objects.size()) > most) objects.erase(objects.begin());
    const int index = w.index;
    MT_call_data_s call;
    call.int_value = step;
    // The callback refuses the object with -1. The list is looked up again and searched for the
    // object, because the callback may have changed it in the meantime.
    if (fireItem(index, MT_REASON_STEP_SELECTED, call) == -1) {
      std::vector<unsigned>& now = widgets_[static_cast<std::size_t>(index)].extrasRef().step_objects[static_cast<std::size_t>(step)];
      if (auto it = std::find(now.begin(), now.end(), tag); it != now.end()) now.erase(it);
    }
    afterUserChange(index);
    return;
  }
  if (const int bound = bound_selection(widgets_, shown_); bound >= 0) {
    SEL_pick_into_record(shown_[bound]->selection, object, position);
    afterUserChange(bound);
    return;
  }
  for (Widget& w : widgets_) {
    const MT_item_s& item = *shown_[w.index];
    if (w.kind != MT_KIND_SELECTION || item.selectable_types.empty() || !w.visible || !w.sensitive) continue;
    double at[3];
    // The position is worked out along with the object and handed to the pick function. The object
    // joins the entry's selection before that call, so the function already finds it there.
    const tag_t tag = SEL_resolve_dialog_pick(item, object, position, at);
    w.extrasRef().selected_objects.push_back(tag);
    if (item.pick_fn) item.pick_fn(this, item.pick_client, at);
    afterUserChange(w.index);
    return;
  }
  throw UsageError("dialog \"" + title_ + "\" selects no objects in the graphics window");
}

// Only an entry bound to a selection record can be preselected into; the other ways pickObject
// offers have no such state.
void DialogSession::preselectObject(const std::string& object, const double* position) {
  if (const int bound = bound_selection(widgets_, shown_); bound >= 0) {
    SEL_preselect_into_record(shown_[bound]->selection, object, position);
    afterUserChange(bound);
    return;
  }
  throw UsageError("dialog \"" + title_ + "\" selects no objects in the graphics window");
}

const std::vector<unsigned>& DialogSession::selectedObjects(int index) const { return widget(index).extras().selected_objects; }

void DialogSession::clearSelectedObjects(int index) { widgetRef(index).extrasRef().selected_objects.clear(); }

// A program call, so no step-changed callback runs. Steps count from 0 here, while the error names
// them from 1.
void DialogSession::setActiveStep(int index, int step) {
  Widget& w = widgetRef(index);
  const MT_item_s& item = *shown_[index];
  if (item.type != MT_KIND_STEP_SELECTION || step < 0 || step >= static_cast<int>(item.steps.size()))
    throw UsageError("entry @" + std::to_string(index) + " has no step " + std::to_string(step + 1));
  w.extrasRef().active_step = step;
}

std::vector<unsigned> DialogSession::stepObjects(int index, int step) const {
  const Widget& w = widget(index);
  const auto& step_objects = w.extras().step_objects;
  // Before the first pick there are no lists at all, and the answer is then empty, not an error.
  if (step < 0 || step >= static_cast<int>(step_objects.size())) return {};
  return step_objects[static_cast<std::size_t>(step)];
}

void DialogSession::turnHandle(int axis, double degrees) {
  int index = -1;
  const MANIP_options_s* handle = handle_up(widgets_, shown_, &index);
  if (!handle || axis < 0 || axis > 2)
    throw UsageError("dialog \"" + title_ + "\" shows no handle in the graphics window");
  // Rodrigues' rotation about the handle's unit axis k, through its origin o: x' = R x + (o - R o).
  const double* k = handle->matrix + 3 * axis;
  const double a = degrees * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
  double r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[3 * i + j] = (i == j ? c : 0.0) + (1.0 - c) * k[i] * k[j];
  // The loop above made the symmetric part; these terms add the sine part. Turning 90 degrees
  // about (0, 0, 1) gives the rows (0, -1, 0), (1, 0, 0) and (0, 0, 1).
  r[1] -= s * k[2], r[2] += s * k[1], r[3] += s * k[2], r[5] -= s * k[0], r[6] -= s * k[1], r[7] += s * k[0];
  double t[3];
  // Keeps the origin in place under the rotation. With the origin at (1, 0, 0) and the quarter
  // turn about z, R o is (0, 1, 0) and the translation becomes (1, -1, 0).
  for (int i = 0; i < 3; ++i)
    t[i] = handle->origin[i] - (r[3 * i] * handle->origin[0] + r[3 * i + 1] * handle->origin[1] +
                                r[3 * i + 2] * handle->origin[2]);
  dragHandle(r, t);
}

// Hovering changes no value, so neither the value-changed hooks nor the tests run; only a
// requested end is looked at.
void DialogSession::hover(int index) {
  checkIndex(index);
  MT_call_data_s call;
  fireItem(index, MT_REASON_HOVER, call);
  if (has_pending_end_) finish(pending_end_);
}

// Behaves as two clicks. If the row is not selected yet, the first click selects it alone and
// reports the change. When that callback asks for the end, the dialog finishes there and the
// double click is not reported.
void DialogSession::doubleClick(int index, const std::string& row) {
  checkIndex(index);
  Widget& w = widgets_[index];
  if (!is_list(shown_[index]->type)) throw UsageError("entry @" + std::to_string(index) + " is no list");
  if (!w.visible) throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" is hidden");
  if (!w.sensitive) throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" is insensitive");
  const int chosen = optionOf(index, row);
  if (chosen < 0) throw UsageError("\"" + excerpt(row) + "\" is not a row of @" + std::to_string(index));
  if (std::find(w.list_selection.begin(), w.list_selection.end(), chosen) == w.list_selection.end()) {
    // The first click of the two selects the row.
    w.list_selection = {chosen};
    MT_call_data_s select;
    select.int_value = chosen;
    fireItem(index, MT_REASON_VALUE_CHANGED, select);
    if (has_pending_end_) {
      finish(pending_end_);
      return;
    }
  }
  MT_call_data_s call;
  call.int_value = chosen;
  fireItem(index, MT_REASON_DOUBLE_CLICK, call);
  if (has_pending_end_) finish(pending_end_);
}

void DialogSession::mouse(int index, int flags) {
  checkIndex(index);
  MT_call_data_s call;
  call.flags = flags;
  fireItem(index, MT_REASON_MOUSE, call);
  if (has_pending_end_) finish(pending_end_);
}

namespace {
// Makes menu labels comparable: case and the & that marks a shortcut letter are dropped, so
// "&Edit" is found by "edit".
std::string menu_label(const std::string& label) {
  std::string out;
  for (char c : display_label(label))
    if (c != '&') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

// Picks an entry from a state button's pulldown list. The activated callback runs first because it
// may build the list. The chosen entry's own function is then called with the entry's id, followed
// by the usual hooks and tests.
void DialogSession::choose(int index, const std::string& label) {
  checkIndex(index);
  Widget& w = widgets_[index];
  if (!w.visible) throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" is hidden");
  if (!w.sensitive) throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" is insensitive");
  MT_call_data_s drop;
  fireItem(index, MT_REASON_ACTIVATED, drop);  // the list is built as it drops down
  // A copy, taken after the activated callback: the entry's function may replace the list while it
  // runs, and the iterator below must stay valid.
  const std::vector<DYN_POP_item_s> list = widgets_[index].extras().pulldown;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const DYN_POP_item_s& e) { return menu_label(e.label) == menu_label(label); });
  if (it == list.end())
    throw UsageError("entry @" + std::to_string(index) + " has no menu entry \"" + excerpt(label) + "\"");
  if (!it->sensitive) throw UsageError("the menu entry \"" + excerpt(label) + "\" is insensitive");
  popped_up_ = -1;
  if (it->fn) {
    MT_call_data_s call;
    call.int_value = it->id;
    // This call does not go through fireItem, so the reason and index it would set are filled in
    // here.
    call.reason = MT_REASON_ACTIVATED;
    call.index = index;
    DLG_cb_data_s cb{this, index};
    it->fn(&cb, it->client_data, &call);
  }
  afterUserChange(index);
}

void DialogSession::setPulldown(int index, const DYN_POP_list_s& list) { widgetRef(index).extrasRef().pulldown = list.items; }

// Builds the list and marks it as dropped down without choosing anything. The mark stays until
// choose clears it or another list is popped up.
void DialogSession::popupPulldown(int index) {
  checkIndex(index);
  MT_call_data_s drop;
  fireItem(index, MT_REASON_ACTIVATED, drop);
  popped_up_ = index;
}

// The user's way to another page: the page becomes active before the callbacks run, so they
// already see the new one. setActivePage is the program's way and runs no callbacks.
void DialogSession::switchPage(int page_index) {
  checkIndex(page_index);
  if (shown_[page_index]->type != MT_KIND_PAGE_BEGIN)
    throw UsageError("entry @" + std::to_string(page_index) + " is not a property page");
  if (!widgets_[page_index].sensitive)
    throw UsageError("the page \"" + widgets_[page_index].label + "\" is insensitive");
  active_page_ = page_index;
  MT_call_data_s call;
  call.page_index = page_index;
  // The page-switch callbacks of the tab container that holds the page,
  // stepping over containers nested in earlier pages.
  for (int i = page_index - 1, depth = 0; i >= 0; --i) {
    // Walking backwards, a tab end opens a nested container and its begin closes it again. With an
    // outer begin at 0, an inner begin at 2, its end at 5 and the page at 7, depth is 1 after
    // entry 5 and 0 after entry 2, so the callbacks of entry 0 run.
    if (shown_[i]->type == MT_KIND_TAB_END) ++depth;
    if (shown_[i]->type != MT_KIND_TAB_BEGIN) continue;
    if (depth-- > 0) continue;
    fireItem(i, MT_REASON_PAGE_SWITCH, call);
    break;
  }
  // Set again because the container's callbacks received the same call data and may have changed
  // it.
  call.page_index = page_index;
  fireDialogHooks(MT_KIND_PAGE_SWITCH_HOOK, call);
  if (!ended_) evaluateItemTests();
  if (has_pending_end_) finish(pending_end_);
}

// OK hooks run in entry order; the first that refuses keeps the dialog open
// and the later ones do not run, so none of them acts on a close that does
// not happen.
bool DialogSession::runOkHooks(int answer) {
  for (int i = 0; i < count(); ++i) {
    const MT_item_s& item = *shown_[i];
    if (item.type != MT_KIND_OK_HOOK || !item.dialog_fn) continue;
    DLG_cb_data_s cb{this, i};
    MT_call_data_s call;
    call.index = i;
    call.int_value = answer;
    const int hook_answer = item.dialog_fn(&cb, item.dialog_client, &call);
    if (hook_answer == 0) return false;
    // A hook that answers Apply to an Apply accepts it and asks for the dialog to stay up. It is
    // enough that one hook does so, as long as no later one refuses.
    if (answer == MT_ANSWER_APPLY && hook_answer == MT_ANSWER_APPLY) applied_stays_up_ = true;
  }
  return true;
}

// The Apply hooks see the applied values both in the widgets and in bound
// storage. The dialog ends with Apply whatever they answer: the OK hooks
// have accepted it already.
void DialogSession::runApplyHooks() {
  // The values are stored first, since the hooks may read the bound variables.
  updateDialogData();
  MT_call_data_s call;
  call.int_value = MT_ANSWER_APPLY;
  fireDialogHooks(MT_KIND_APPLY_HOOK, call);
}

namespace {
// Other answers, such as the index of a pressed button, have no navigation button. They give -1,
// which navigationSensitive treats as allowed.
int navigation_button_of(int answer) {
  switch (answer) {
    case MT_ANSWER_OK: return MT_NAV_OK;
    case MT_ANSWER_APPLY: return MT_NAV_APPLY;
    case MT_ANSWER_BACK: return MT_NAV_BACK;
    case MT_ANSWER_CANCEL: return MT_NAV_CANCEL;
    default: return -1;
  }
}
}  // namespace

bool DialogSession::navigationSensitive(int button) const {
  return button < 0 || button > 3 || nav_sensitive_[button];
}

void DialogSession::setNavigationSensitivity(int button, bool sensitive) {
  if (button >= 0 && button <= 3) nav_sensitive_[button] = sensitive;
}

// The user's way out, and one that can fail. OK and Apply must pass the OK hooks; Cancel and Back
// must pass their guard hooks. A refusal returns with the dialog still up, so callers have to look
// at ended() afterwards. An insensitive button or a dialog that has ended is an error.
void DialogSession::close(int answer) {
  if (ended_) throw UsageError("dialog \"" + title_ + "\" has already ended");
  if (!navigationSensitive(navigation_button_of(answer)))
    throw UsageError("the button for answer " + std::to_string(answer) + " of \"" + title_ + "\" is insensitive");
  if (answer == MT_ANSWER_OK || answer == MT_ANSWER_APPLY) {
    // Requests left from before this close are dropped, so that only the hooks run here can
    // replace the answer of an Apply.
    has_pending_end_ = false;
    applied_stays_up_ = false;
    if (!runOkHooks(answer)) {
      ++refusals_;
      has_pending_end_ = false;
      return;
    }
    if (answer == MT_ANSWER_APPLY) {
      runApplyHooks();
      // An Apply hook that ends the event loop gives the dialog its answer
      // (a create dialog's Apply ends it with its own code to show again).
      if (has_pending_end_) answer = pending_end_;
      // Applied, and the dialog stays up for more.
      if (applied_stays_up_ && !has_pending_end_) {
        // Here the applied values are in storage already and the dialog has not ended. The tests
        // run again because the Apply hooks may have changed what they depend on.
        applied_stays_up_ = false;
        evaluateItemTests();
        return;
      }
    }
  } else {
    if (answer == MT_ANSWER_CANCEL || answer == MT_ANSWER_BACK) {
      // Cancel and Back each have their own kind of guard. One answering 0 returns at once, before
      // the close, cancel and exit hooks could act on a close that does not happen.
      const int guard = answer == MT_ANSWER_CANCEL ? MT_KIND_CONFIRM_HOOK : MT_KIND_BACK_HOOK;
      for (int i = 0; i < count(); ++i) {
        const MT_item_s& hook = *shown_[i];
        if (hook.type != guard || !hook.dialog_fn) continue;
        DLG_cb_data_s cb{this, i};
        MT_call_data_s confirm;
        confirm.index = i;
        confirm.int_value = answer;
        if (hook.dialog_fn(&cb, hook.dialog_client, &confirm) == 0) return;
      }
    }
    MT_call_data_s call;
    call.int_value = answer;  // the close and cancel hooks tell Back from Cancel by it
    fireDialogHooks(MT_KIND_CLOSE_HOOK, call);
    fireDialogHooks(MT_KIND_CANCEL_HOOK, call);
    if (answer == MT_ANSWER_CANCEL || answer == MT_ANSWER_BACK) {
      MT_call_data_s exit;
      // Exit hooks get reason 1 when the user leaves and reason 2 from shutDown.
      exit.reason = 1;
      exit.int_value = answer;
      fireDialogHooks(MT_KIND_EXIT_HOOK, exit);
    }
  }
  finish(answer);
}

// Channels are numbered by position among the suspend hooks, so channel 2 means the third one. A
// hook without a function still takes up its number. The answer is 1 when a hook ran and 0
// otherwise.
int DialogSession::suspend(int channel, bool suspended) {
  int seen = 0;
  for (int i = 0; i < count(); ++i) {
    const MT_item_s& hook = *shown_[i];
    if (hook.type != MT_KIND_SUSPEND_HOOK) continue;
    if (seen++ != channel || !hook.dialog_fn) continue;
    DLG_cb_data_s cb{this, i};
    MT_call_data_s call;
    call.reason = channel;
    call.int_value = suspended ? 1 : 0;
    hook.dialog_fn(&cb, hook.dialog_client, &call);
    return 1;
  }
  return 0;
}

// The program's way to end a dialog: guard, close and cancel hooks are not asked, so nothing can
// refuse it. The answer is Cancel, which leaves the bound storage unwritten.
void DialogSession::shutDown() {
  if (ended_) throw UsageError("dialog \"" + title_ + "\" has already ended");
  MT_call_data_s exit;
  exit.reason = 2;
  exit.int_value = MT_ANSWER_CANCEL;
  fireDialogHooks(MT_KIND_EXIT_HOOK, exit);
  finish(MT_ANSWER_CANCEL);
}

void DialogSession::refillList(int index) {
  checkIndex(index);
  if (!is_list(shown_[index]->type)) throw UsageError("entry @" + std::to_string(index) + " is no list");
  MT_call_data_s call;
  fireItem(index, MT_REASON_LIST_REFILL, call);
  if (has_pending_end_) finish(pending_end_);
}

// The one place where a session ends. The first call decides and later ones do nothing. Every
// answer except Back and Cancel stores the values, and this happens before the dialog counts as
// ended, so store procedures still see it as running.
void DialogSession::finish(int answer) {
  if (ended_) return;
  has_pending_end_ = false;
  if (answer != MT_ANSWER_BACK && answer != MT_ANSWER_CANCEL) updateDialogData();
  ended_ = true;
  answer_ = answer;
}

// Called from inside callbacks, so it only records the wish; the callbacks still due in the step
// run to their end first. When several ask, the last answer counts.
void DialogSession::endEventLoop(int answer) {
  pending_end_ = answer;
  has_pending_end_ = true;
}

void DialogSession::setSensitivity(int index, bool sensitive) { widgetRef(index).sensitive = sensitive; }
void DialogSession::setVisibility(int index, bool visible) { widgetRef(index).visible = visible; }

namespace {
bool has_choices(int kind) {
  return kind == MT_KIND_OPTION_MENU || kind == MT_KIND_RADIO || kind == MT_KIND_ICON_RADIO || is_list(kind) ||
         kind == MT_KIND_BUTTON_BOX;
}
}  // namespace

void DialogSession::setOptions(int index, std::vector<std::string> options) {
  checkIndex(index);
  MT_item_s& item = *shown_[index];
  if (!has_choices(item.type))
    throw UsageError("entry @" + std::to_string(index) + " \"" + widgets_[index].label + "\" has no choices");
  item.options = std::move(options);
  item.option_bitmaps.clear();
  Widget& w = widgets_[index];
  // The marks name choices by position, so they would fall on the wrong ones in the new set. The
  // check avoids making extras for a widget that has none.
  if (const WidgetExtras& extras = w.extras(); !extras.insensitive_options.empty() || !extras.hidden_options.empty()) {
    w.extrasRef().insensitive_options.clear();
    w.extrasRef().hidden_options.clear();
  }
  const int count = static_cast<int>(item.options.size());
  // A choice beyond the new end falls back to the first: with 3 new options, 5 becomes 0, and with
  // none it becomes -1. List rows past the end are dropped from the selection, while the rest keep
  // their numbers.
  if (w.int_value >= count) w.int_value = count > 0 ? 0 : -1;
  std::erase_if(w.list_selection, [count](int row) { return row >= count; });
}
// Labels come before positions and ignore case. With the options "10" and "20", the word "1"
// matches no label and gives position 1; if an option were labelled "1", that one would be taken.
int DialogSession::optionOf(int index, const std::string& word) const {
  const MT_item_s& item = this->item(index);
  const int count = static_cast<int>(item.options.size());
  for (int k = 0; k < count; ++k)
    if (lower(display_label(item.options[k])) == lower(word)) return k;
  int position = -1;
  std::string not_an_index;
  if (read_typed_int(word, position, not_an_index) && position >= 0 && position < count) return position;
  return -1;
}

void DialogSession::setOptionSensitivity(int index, int option, bool sensitive) {
  checkIndex(index);
  if (!has_choices(shown_[index]->type) || option < 0 || option >= static_cast<int>(shown_[index]->options.size()))
    ERROR_raise(MT_ERROR_USAGE, __FILE__, __LINE__,
                "entry @" + std::to_string(index) + " of \"" + title_ + "\" has no choice " + std::to_string(option));
  // Holds the insensitive choices in rising order without repeats. The option is taken out first
  // and then put back at its sorted place, because optionSensitive uses a binary search, which
  // needs that order.
  auto& off = widgets_[index].extrasRef().insensitive_options;
  std::erase(off, option);
  if (!sensitive) off.insert(std::lower_bound(off.begin(), off.end(), option), option);
}

bool DialogSession::optionSensitive(int index, int option) const {
  const auto& off = widget(index).extras().insensitive_options;
  return !std::binary_search(off.begin(), off.end(), option);
}

void DialogSession::setOptionVisibility(int index, int option, bool visible) {
  checkIndex(index);
  if (!has_choices(shown_[index]->type) || option < 0 || option >= static_cast<int>(shown_[index]->options.size()))
    ERROR_raise(MT_ERROR_USAGE, __FILE__, __LINE__,
                "entry @" + std::to_string(index) + " of \"" + title_ + "\" has no choice " + std::to_string(option));
  // The same scheme as for sensitivity: a sorted list of the exceptions, which optionVisible
  // searches.
  auto& hidden = widgets_[index].extrasRef().hidden_options;
  std::erase(hidden, option);
  if (!visible) hidden.insert(std::lower_bound(hidden.begin(), hidden.end(), option), option);
}

bool DialogSession::optionVisible(int index, int option) const {
  const auto& hidden = widget(index).extras().hidden_options;
  return !std::binary_search(hidden.begin(), hidden.end(), option);
}

// Shows the tip of one palette entry as hovering over it would. The entry's balloon function fills
// the tip; without one the option's label is the text. The result stays in the widget's extras, so
// the returned reference holds until the next tip replaces it.
const MT_balloon_tip_s& DialogSession::balloonTip(int index, const std::string& entry) {
  checkIndex(index);
  Widget& w = widgets_[index];
  const MT_item_s& item = *shown_[index];
  if (item.type != MT_KIND_ICON_RADIO)
    throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" is not an icon palette");
  if (!w.visible) throw UsageError("entry @" + std::to_string(index) + " \"" + w.label + "\" is hidden");
  const int option = optionOf(index, entry);
  if (option < 0)
    throw UsageError("\"" + excerpt(entry) + "\" is not an entry of the palette @" + std::to_string(index));
  MT_balloon_tip_s tip;
  tip.subitem = option;
  if (item.balloon_fn)
    item.balloon_fn(this, item.balloon_client, &tip);
  else
    tip.text = display_label(item.options[option]);
  WidgetExtras& extras = w.extrasRef();
  extras.balloon = tip;
  extras.balloon_shown = true;
  if (has_pending_end_) finish(pending_end_);
  return extras.balloon;
}

// Carries out an end that was requested outside a step of this session, such as by a navigator
// callback. Without a request it does nothing, so it can be called after each step.
void DialogSession::settle() {
  if (has_pending_end_) finish(pending_end_);
}

// Tells the dialog it is going away, in the order unmap hooks, destroyed callbacks of the entries,
// destroy hooks. It does not change the answer or store values; both are settled by finish.
void DialogSession::takeDown() {
  MT_call_data_s unmap;
  fireDialogHooks(MT_KIND_UNMAP_HOOK, unmap);
  for (int i = 0; i < count(); ++i) {
    MT_call_data_s gone;
    fireItem(i, MT_REASON_DESTROYED, gone);
  }
  MT_call_data_s destroy;
  fireDialogHooks(MT_KIND_DESTROY_HOOK, destroy);
}

void DialogSession::requestRebuild(int reason) {
  MT_call_data_s call;
  call.reason = reason;
  fireDialogHooks(MT_KIND_REBUILD_HOOK, call);
}

// The state is given both as the reason and as the value, so a hook may read either.
void DialogSession::notify(int kind, int state) {
  MT_call_data_s call;
  call.reason = state;
  call.int_value = state;
  fireDialogHooks(kind, call);
}

void DialogSession::setLabel(int index, const std::string& label) { widgetRef(index).label = display_label(label); }

void DialogSession::setWidth(int width) {
  if (width > 0) width_ = width;
}

void DialogSession::setFocus(int index) {
  checkIndex(index);
  focus_ = index;
}

// Both indexes are checked before anything is written, so an entry is never attached below one
// that does not exist.
void DialogSession::attachBelow(int index, int upper) {
  checkIndex(upper);
  widgetRef(index).attached_below = upper;
}

void DialogSession::updateDialogData() {
  for (int i = 0; i < count(); ++i) storeWidget(i);
  // Then the store procedures of edit lists, which see the stored values.
  for (int i = 0; i < count(); ++i) {
    const MT_item_s& item = *shown_[i];
    if (item.type == MT_KIND_EDIT_LIST && item.list_store) item.list_store(this, i, item.list_client);
  }
}

// A widget knows only its innermost page, so entries on a page nested inside the active one are
// not stored here.
void DialogSession::updatePageData() {
  if (active_page_ < 0) return;
  for (int i = 0; i < count(); ++i)
    if (widgets_[i].page == active_page_) storeWidget(i);
}

void DialogSession::updateItemValues() {
  for (int i = 0; i < count(); ++i) loadWidget(i);
}

// An index that is no page is ignored without an error. No page-switch callbacks run, unlike in
// switchPage.
void DialogSession::setActivePage(int page_index) {
  checkIndex(page_index);
  if (shown_[page_index]->type == MT_KIND_PAGE_BEGIN) active_page_ = page_index;
}

namespace {

// Item dialogs up at this moment (a dialog may open another from its callbacks).
struct OpenDialogs {
  int count = 0;
};

// A modeless dialog does not count: the navigator beside it stays usable.
class DialogOpen {
 public:
  // The count is raised for the time this object lives and lowered in the destructor, so it stays
  // right when a callback raises.
  explicit DialogOpen(bool counts) : count_(context().slot<OpenDialogs>().count), counts_(counts) {
    if (counts_) ++count_;
  }
  ~DialogOpen() {
    if (counts_) --count_;
  }
  DialogOpen(const DialogOpen&) = delete;
  DialogOpen& operator=(const DialogOpen&) = delete;

 private:
  int& count_;
  bool counts_;
};

}  // namespace
}  // namespace host

// Dialogs count while mtDialogExtended runs them; modeless ones do not.
bool MT_is_dialog_open() { return host::context().slot<host::OpenDialogs>().count > 0; }

int mtDialogExtended(const char* cue, const char* title, int count, MT_item_s* items,
                     const MT_dialog_attrs_s* attrs) {
  MT_dialog_attrs_s defaults;
  const MT_dialog_attrs_s& used = attrs ? *attrs : defaults;
  // Declared before the session and so destroyed after it. The guard below is declared last and
  // goes first, which means the session is still alive when it is taken down and its tree controls
  // are dropped.
  host::DialogOpen open((used.flags & MT_DLG_FLAG_MODELESS) == 0);
  host::DialogSession session(host::translate(cue ? cue : ""), host::translate(title ? title : ""),
                              host::help_current_context(), count, items, used);
  // The dialog goes down on every way out, a callback that raises among
  // them: its items and hooks are told (what they made for the dialog, such
  // as a list's application, goes with it) and its tree entries' lists go.
  // The error of the callback goes on; one raised while the dialog goes
  // down after it is dropped.
  class TakenDown {
   public:
    explicit TakenDown(host::DialogSession& dialog) : session_(dialog) {}
    TakenDown(const TakenDown&) = delete;
    TakenDown& operator=(const TakenDown&) = delete;
    void now() {
      // Set before the call: if a hook raises while the dialog goes down, the destructor must not
      // run the hooks a second time.
      done_ = true;
      session_.takeDown();
    }
    ~TakenDown() {
      if (!done_) {
        try {
          session_.takeDown();
        } catch (...) {
        }
      }
      host::drop_tree_controls(&session_);
    }

   private:
    host::DialogSession& session_;
    bool done_ = false;
  } taken_down(session);
  session.open();
  // The dialog may have ended while it was opening; it is then never shown to the driver.
  const int answer = session.ended() ? session.answer() : host::context().driver().runDialog(session);
  taken_down.now();
  return answer;
}

namespace host {

const std::vector<DialogSession*>& open_dialogs() { return context().slot<LiveDialogs>().open; }

DialogSession* find_open_dialog(const std::string& title) {
  const auto& open = open_dialogs();
  // Searched from the innermost outwards, so of two dialogs with one title the one opened last is
  // found. Ended ones are skipped, since they stay listed until they are destroyed.
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if ((*it)->title() == title && !(*it)->ended()) return *it;
  return nullptr;
}

namespace {
// The dialog a toolkit call names, which must be up.
DialogSession& live(MT_dialog_s* dialog, const char* call) {
  // The pointer is only compared with the live ones and not followed, so a dialog that is already
  // gone gives a clear error.
  const auto& open = open_dialogs();
  if (!dialog || std::find(open.begin(), open.end(), dialog) == open.end())
    ERROR_raise(MT_ERROR_USAGE, __FILE__, __LINE__, std::string(call) + ": the dialog is not up");
  return *dialog;
}
}  // namespace

}  // namespace host

namespace host {

int suspend_dialogs(int channel, bool suspended) {
  if (channel < 0 || channel > 3) throw UsageError("no suspension channel " + std::to_string(channel));
  // A copy: a hook may end its dialog.
  const std::vector<DialogSession*> open = open_dialogs();
  int ran = 0;
  // Innermost first. The result counts the hooks that ran, so dialogs without a hook on this
  // channel add nothing.
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (!(*it)->ended()) ran += (*it)->suspend(channel, suspended);
  return ran;
}

void shut_dialog(DialogSession& dialog) { dialog.shutDown(); }

void request_list_refill(DialogSession& dialog, int index) { dialog.refillList(index); }

}  // namespace host

int MT_request_dialog_rebuild(int reason) {
  // A copy: a rebuild hook may end its dialog or open another.
  const std::vector<host::DialogSession*> open = host::open_dialogs();
  int asked = 0;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if ((*it)->ended()) continue;
    (*it)->requestRebuild(reason);
    ++asked;
  }
  return asked;
}

int MT_notify_dialogs(int kind, int state) {
  // Only kinds that carry a plain state may be sent from outside. Others, such as OK or close
  // hooks, belong to the session's own steps.
  if (kind != MT_KIND_REBUILD_HOOK && kind != MT_KIND_PART_CHANGE_HOOK && kind != MT_KIND_HOST_BUSY_HOOK &&
      kind != MT_KIND_MAP_HOOK)
    ERROR_raise(MT_ERROR_USAGE, __FILE__, __LINE__, "MT_notify_dialogs: not a notification kind: " + std::to_string(kind));
  const std::vector<host::DialogSession*> open = host::open_dialogs();
  int notified = 0;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if ((*it)->ended()) continue;
    (*it)->notify(kind, state);
    ++notified;
  }
  return notified;
}

void UI_APP_event_loop() { host::context().driver().eventLoop(); }

// May be asked before a context exists, and the answer is then false.
bool mtInputEnded() { return host::has_context() && host::context().driver().inputEnded(); }

void mtEndEventLoop(MT_dialog_s* dialog, int answer) { host::live(dialog, "mtEndEventLoop").endEventLoop(answer); }
void mtChangeItemSensitivity(MT_dialog_s* dialog, int index, bool sensitive) {
  // The OK button is no entry of the dialog. Its special index is caught here, since
  // setSensitivity would refuse or misread it.
  if (index == MT_ITEM_OK_BUTTON) {
    dialog->setNavigationSensitivity(MT_NAV_OK, sensitive);
    return;
  }
  dialog->setSensitivity(index, sensitive);
}
void mtChangeItemVisibility(MT_dialog_s* dialog, int index, bool visible) { dialog->setVisibility(index, visible); }
void MT_change_option_menu_options(MT_dialog_s* dialog, int index, int count, const char* const* labels) {
  host::DialogSession& session = host::live(dialog, "MT_change_option_menu_options");
  // Checked before the labels are touched: a negative count is an error, and so is a positive one
  // without an array. A count of 0 with null labels is fine and empties the choices.
  if (count < 0 || (count > 0 && !labels))
    ERROR_raise(MT_ERROR_USAGE, __FILE__, __LINE__,
                "MT_change_option_menu_options: " + std::to_string(count) + " choices " +
                    (count < 0 ? "cannot be given" : "given without their labels") + " for entry @" +
                    std::to_string(index) + " of \"" + session.title() + "\"");
  std::vector<std::string> options;
  options.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) options.emplace_back(labels[i] ? labels[i] : "");
  session.setOptions(index, std::move(options));
}

void MT_change_label_within_item(MT_dialog_s* dialog, int index, int option, const char* label) {
  host::DialogSession& session = host::live(dialog, "MT_change_label_within_item");
  // Works on a copy and hands the whole list to setOptions, so the effects of a full replacement
  // apply here too.
  std::vector<std::string> options = session.item(index).options;
  if (option < 0 || static_cast<std::size_t>(option) >= options.size())
    ERROR_raise(MT_ERROR_USAGE, __FILE__, __LINE__,
                "MT_change_label_within_item: no choice " + std::to_string(option) + " in entry @" +
                    std::to_string(index) + " of \"" + session.title() + "\"");
  options[static_cast<std::size_t>(option)] = label ? label : "";
  session.setOptions(index, std::move(options));
}

std::vector<std::string> MT_ask_option_menu_options(MT_dialog_s* dialog, int index) {
  return host::live(dialog, "MT_ask_option_menu_options").item(index).options;
}

void MT_set_option_sensitivity(MT_dialog_s* dialog, int index, int option, bool sensitive) {
  host::live(dialog, "MT_set_option_sensitivity").setOptionSensitivity(index, option, sensitive);
}

bool MT_ask_option_sensitivity(MT_dialog_s* dialog, int index, int option) {
  return host::live(dialog, "MT_ask_option_sensitivity").optionSensitive(index, option);
}

void MT_set_option_visibility(MT_dialog_s* dialog, int index, int option, bool visible) {
  host::live(dialog, "MT_set_option_visibility").setOptionVisibility(index, option, visible);
}

bool MT_ask_option_visibility(MT_dialog_s* dialog, int index, int option) {
  return host::live(dialog, "MT_ask_option_visibility").optionVisible(index, option);
}
void mtChangeItemLabel(MT_dialog_s* dialog, int index, const char* label) {
  dialog->setLabel(index, label ? label : "");
}
void MT_change_item_pixmap(MT_dialog_s* dialog, int index, const char* pixmap) {
  dialog->widgetRef(index).extrasRef().pixmap = pixmap ? pixmap : "";
}
void mtChangeScaleValueAndLimits(MT_dialog_s* dialog, int index, double value, double minimum, double maximum) {
  MT_item_s& item = dialog->entry(index);
  if (item.type != MT_KIND_SCALE) throw host::UsageError("entry @" + std::to_string(index) + " is not a scale");
  // Limits and value are turned into whole steps. With 2 decimals, a value of 1.25 between 0 and 5
  // is kept as 125 between 0 and 500, which is how setValue and the shown text read them.
  const double scale = std::pow(10.0, item.decimals);
  item.lower = std::round(minimum * scale);
  item.upper = std::round(maximum * scale);
  const double v = std::round(value * scale);
  // std::clamp needs its upper end not below its lower one; the inner max ensures that when the
  // limits are given the wrong way round.
  dialog->widgetRef(index).int_value = static_cast<int>(std::clamp(v, item.lower, std::max(item.lower, item.upper)));
}

double MT_ask_scale_value(MT_dialog_s* dialog, int index) {
  const MT_item_s& item = dialog->item(index);
  return dialog->widget(index).int_value / std::pow(10.0, item.decimals);
}

int mtAskItemInt(MT_dialog_s* dialog, int index) { return dialog->widget(index).int_value; }
double mtAskItemReal(MT_dialog_s* dialog, int index) { return dialog->widget(index).real_value; }
std::string mtAskItemText(MT_dialog_s* dialog, int index) { return dialog->widget(index).text; }
// Changes the widget alone: no callbacks or hooks run, and bound storage follows only when the
// values are stored.
void mtSetItemInt(MT_dialog_s* dialog, int index, int value) { dialog->widgetRef(index).int_value = value; }
void mtSetItemReal(MT_dialog_s* dialog, int index, double value) { dialog->widgetRef(index).real_value = value; }
void mtSetItemText(MT_dialog_s* dialog, int index, const char* value) {
  dialog->widgetRef(index).text = value ? value : "";
}
// From the widgets to the bound storage; mtUpdateItemValues goes the other way and overwrites what
// the user has entered since the last store.
void MT_update_dialog_data(MT_dialog_s* dialog) { dialog->updateDialogData(); }
void mtUpdateItemValues(MT_dialog_s* dialog) { dialog->updateItemValues(); }
void MT_update_property_page_data(MT_dialog_s* dialog) {
  host::live(dialog, "MT_update_property_page_data").updatePageData();
}
void MT_set_active_property_page(MT_dialog_s* dialog, int page_index) { dialog->setActivePage(page_index); }
void MT_set_navigation_sensitivity(MT_dialog_s* dialog, int button, bool sensitive) {
  dialog->setNavigationSensitivity(button, sensitive);
}

int MT_ask_dialog_width(MT_dialog_s* dialog) { return dialog->width(); }
void MT_set_dialog_width(MT_dialog_s* dialog, int width) { dialog->setWidth(width); }
void mtChangeDialogResizePolicy(MT_dialog_s* dialog, bool resizable) { dialog->setResizable(resizable); }
void mtChangeDialogTitle(MT_dialog_s* dialog, const char* title) {
  if (dialog && title) dialog->setTitle(title);
}

void mtSetItemFocus(MT_dialog_s* dialog, int index) { dialog->setFocus(index); }
void mtTraverseToItem(MT_dialog_s* dialog, int index) { host::live(dialog, "mtTraverseToItem").setFocus(index); }
void mtSetDialogSensitivity(MT_dialog_s* dialog, bool sensitive) {
  host::live(dialog, "mtSetDialogSensitivity").setDialogSensitive(sensitive);
}
void mtSetInputFocus(MT_dialog_s* dialog, bool on) { dialog->setInputFocus(on); }
void mtAttachItemBelow(MT_dialog_s* dialog, int index, int upper) { dialog->attachBelow(index, upper); }

void MT_set_scale_limits(MT_dialog_s* dialog, int index, double lower, double upper) {
  MT_item_s& item = dialog->entry(index);
  if (item.type != MT_KIND_SCALE || lower > upper)
    ERROR_raise(MT_ERROR_USAGE, __FILE__, __LINE__, "the entry takes no such scale limits");
  item.lower = lower;
  item.upper = upper;
}

int mtQueryList(MT_dialog_s* dialog, int index, MT_list_query_s** query) {
  const auto& w = dialog->widget(index);
  // The caller owns the result and gives it back through mtFreeListQuery. It is a snapshot, so
  // later changes to the list do not show in it.
  auto* q = new MT_list_query_s;
  q->rows = static_cast<int>(dialog->item(index).options.size());
  q->selected = w.list_selection;
  // The widget keeps rows in the order they were chosen, while the query reports them in rising
  // order: 4, 1 comes out as 1, 4.
  std::sort(q->selected.begin(), q->selected.end());
  *query = q;
  return 0;
}

void mtFreeListQuery(MT_list_query_s* query) { delete query; }

void MT_set_list_rows(MT_dialog_s* dialog, int index, std::vector<std::string> rows) {
  MT_dialog_s& live = host::live(dialog, "MT_set_list_rows");
  if (!host::is_list(live.item(index).type))
    throw host::UsageError("entry @" + std::to_string(index) + " is not a list");
  live.setOptions(index, std::move(rows));
}

void mtDeleteAllListItems(MT_dialog_s* dialog, int index) {
  // Goes first because it checks that the dialog is up and the entry is a list; the lines after it
  // use the pointer directly.
  MT_set_list_rows(dialog, index, {});
  dialog->widgetRef(index).list_selection.clear();
  dialog->widgetRef(index).list_top = 0;
}

void mtSetListPosition(MT_dialog_s* dialog, int index, int top_row) { dialog->widgetRef(index).list_top = top_row; }

void MT_set_list_selection(MT_dialog_s* dialog, int index, const std::vector<int>& rows) {
  const int count = static_cast<int>(dialog->item(index).options.size());
  std::vector<int>& selection = dialog->widgetRef(index).list_selection;
  selection.clear();
  // Rows outside the list and repeats are dropped and the order is kept: for a list of 5 rows, 3,
  // 9, 3, 1 becomes 3, 1. No callback runs.
  for (int row : rows)
    if (row >= 0 && row < count && std::find(selection.begin(), selection.end(), row) == selection.end())
      selection.push_back(row);
}

// --- per-entry tests and the default action ----------------------------------

void MT_evaluate_item_tests(MT_dialog_s* dialog) {
  // Lets a program refresh sensitivity and visibility after changing something the tests depend
  // on. A dialog that is null or has ended is passed over.
  if (dialog && !dialog->ended()) dialog->evaluateItemTests();
}
void MT_set_default_action(MT_dialog_s* dialog, int answer) {
  if (dialog) dialog->setDefaultAction(answer);
}
int MT_ask_default_action(MT_dialog_s* dialog) { return dialog ? dialog->defaultAction() : 0; }
