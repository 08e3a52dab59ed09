// The operation filter: its predicate (which operations the views show while
// the filter is active), the "Operation Filter" dialog that sets its
// criteria, and the rebuilds of the views that follow a change of them.
// Objects other than operations always pass; an operation passes when every
// criterion that is on holds.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_column_values.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

using ZQS::UI_ONT_app;

namespace {

constexpr const char* kFilterTitle = "Operation Filter";
constexpr const char* kFilterCue = "Set filter options";
constexpr const char* kHelpContext = "UI_CAM_CREATE_FILTER";
constexpr const char* kRefused = "You must leave current dialog to make filter available";
constexpr const char* kGeneratedOn = "GENERATED ON";

// The name match of the host's text pattern match: letters without case.
constexpr int kIgnoreCase = 1;

// Choices of the operation-type menu: "All" and at most this many types.
constexpr int kMostTypes = 31;
constexpr int kTypeNameSize = 64;
// Marks entry 0 of the type menu and stays inside the dialog: store() writes 0 for that entry, and
// the predicate takes a type of 0 or less as no criterion.
constexpr int kAllTypes = -1;

// Edit-status choices.
enum EditChoice : int {
  // Each value is at once the position in the menu, the number stored in the app and the criterion
  // tested, so the order must match kEditChoices and "All" must stay 0, which means off.
  EDIT_ALL = 0,
  EDIT_NEEDS_REGENERATE = 1,
  EDIT_GENERATED = 2,
  EDIT_NEEDS_REPOST = 3,
  EDIT_APPROVED = 4,
  EDIT_COMPLETE = 5,
};
constexpr const char* kEditChoices[] = {"All",      "Needs to Regenerate", "Generated", "Needs to Repost",
                                        "Approved", "##14Complete"};

// Path-status choices.
enum PathChoice : int {
  // Follows the same rule as EditChoice, with kPathChoices as its menu. These are not the path
  // status codes, which come in another order and are mapped below.
  PATH_ALL = 0,
  PATH_GENERATED = 1,
  PATH_IMPORTED = 2,
  PATH_EDITED = 3,
  PATH_NONE = 4,
  PATH_SUSPECT = 5,
  PATH_TRANSFORMED = 6,
  PATH_SUPPRESSED = 7,
  PATH_EMPTY = 8,
  PATH_LOCKED = 9,
};
constexpr const char* kPathChoices[] = {"All",     "Generated",   "Imported",       "Edited", "##812None",
                                        "Suspect", "Transformed", "##19Suppressed", "Empty",  "Locked"};

// The edit-status choice an operation's status falls under.
int edit_choice_of_status(int status) {
  switch (status) {
    case CAM_STATUS_REGENERATE:
      return EDIT_NEEDS_REGENERATE;
    case CAM_STATUS_REPOST:
      return EDIT_NEEDS_REPOST;
    case CAM_STATUS_APPROVED:
      return EDIT_APPROVED;
    case CAM_STATUS_COMPLETE:
      return EDIT_COMPLETE;
    // EDIT_ALL equals no criterion that is on, since the predicate asks only about choices above
    // 0. EDIT_GENERATED is not returned by any case; matches_edit_status works it out from the
    // path as well.
    default:
      return EDIT_ALL;
  }
}

// The path-status choice of each path status code (UI_ONT_path_status_t).
constexpr std::array<int, 9> kPathChoiceOfStatus = {PATH_NONE,        PATH_GENERATED, PATH_IMPORTED,
                                                    PATH_EDITED,      PATH_SUSPECT,   PATH_SUPPRESSED,
                                                    PATH_TRANSFORMED, PATH_EMPTY,     PATH_LOCKED};

int path_choice_of_status(int path_status) {
  // A code outside the table becomes PATH_ALL, so such an operation fails whichever path criterion
  // is on. Inside it the numbers can differ: code 5 maps to choice 7, PATH_SUPPRESSED, and code 0
  // to choice 4, PATH_NONE.
  if (path_status < 0 || path_status >= static_cast<int>(kPathChoiceOfStatus.size())) return PATH_ALL;
  return kPathChoiceOfStatus[static_cast<std::size_t>(path_status)];
}

bool matches_tool(const std::string& pattern, PARAM* operation) {
  const PARAM* tool = OPR_ask_tool(operation);
  // An operation without a tool passes only for the pattern that is exactly "*"; a longer pattern
  // of wildcards does not count.
  if (!tool) return pattern == "*";
  return l1021a_text(pattern.c_str(), tool->name().c_str(), kIgnoreCase) == 1;
}

// The "GENERATED ON" value matched as a whole, then from each following
// word on; a remainder of one character ends the search.
bool matches_some_word(const char* pattern, const std::string& value) {
  // For "AB 12 C" the pattern is tried on "AB 12 C" and "12 C"; the remainder "C" is one character
  // long and ends the search. The whole value is tried once even when it is that short. A trailing
  // blank leaves a remainder of 0, which ends the search too.
  std::size_t from = 0;
  while (true) {
    if (ZQ_STRING_standard_filter(pattern, value.c_str() + from)) return true;
    const std::size_t space = value.find(' ', from);
    if (space == std::string::npos) return false;
    from = space + 1;
    if (value.size() - from <= 1) return false;
  }
}

bool matches_release(const std::string& pattern, PARAM* operation) {
  // With an empty pattern the criterion holds even for an operation that lacks the attribute; with
  // any other pattern a missing attribute means no match.
  if (pattern.empty()) return true;
  const tag_t tag = operation->GetTag();
  const int count = ES_find_attribute_count(tag, ES_ATTRIBUTE_STRING);
  for (int index = 0; index < count; ++index) {
    std::string title;
    // A title that cannot be read is skipped like a different one; the comparison is exact,
    // including case.
    if (!ES_read_attribute_title(tag, ES_ATTRIBUTE_STRING, index, &title) || title != kGeneratedOn) continue;
    std::string value;
    // The first attribute with the title decides. If its value cannot be read or does not match,
    // later attributes are not looked at.
    return ES_read_attribute_value(tag, ES_ATTRIBUTE_STRING, index, &value) &&
           matches_some_word(pattern.c_str(), value);
  }
  return false;
}

bool matches_edit_status(int choice, PARAM* operation) {
  const int status = CAM_ask_status(operation);
  if (edit_choice_of_status(status) == choice) return true;
  // The other choices are settled by the status alone. "Generated" is wider and overlaps them: an
  // operation with status complete and a generated path matches both "Complete" and "Generated".
  if (choice != EDIT_GENERATED) return false;
  const int path = UI_ONT__ask_path_status(operation);
  // Only these three path states count as having a path here, so an imported, edited or empty one
  // does not make the operation "Generated".
  const bool has_path = path == UI_ONT_PATH_GENERATED || path == UI_ONT_PATH_SUSPECT || path == UI_ONT_PATH_SUPPRESSED;
  const bool current = status == CAM_STATUS_COMPLETE || status == CAM_STATUS_REPOST || status == CAM_STATUS_APPROVED;
  return has_path && current;
}

// ---------------------------------------------------------------------------
// The dialog.

struct TypeChoice {
  int type;
  char name[kTypeNameSize];
};

// "All", then the distinct types of the program's operations from the last
// operation to the first, at most kMostTypes of them.
std::vector<TypeChoice> operation_type_choices() {
  // Entry 0 exists even when there are no operations, so a menu index of 0 can stand for "All".
  std::vector<TypeChoice> choices(1);
  choices[0].type = kAllTypes;
  platform::copy_bounded(choices[0].name, sizeof choices[0].name, "All");
  std::vector<PARAM*> operations;
  UI_ONT_build_operation_array(CAM_ask_tree_root(UI_ONT_PROGRAM_ORDER_VIEW), &operations);
  for (auto it = operations.rbegin(); it != operations.rend(); ++it) {
    // The size includes "All": the loop stops once there are 32 entries, that is "All" and 31
    // types. Types met only in earlier operations are then left out of the menu.
    if (static_cast<int>(choices.size()) > kMostTypes) break;
    const int type = OPR_ask_type(*it);
    // The search starts behind "All", so its marker is not compared with the types of operations.
    const bool known = std::any_of(choices.begin() + 1, choices.end(),
                                   [type](const TypeChoice& choice) { return choice.type == type; });
    if (known) continue;
    TypeChoice choice{};
    choice.type = type;
    platform::copy_bounded(choice.name, sizeof choice.name, OPR_ask_type_name(type));
    choices.push_back(choice);
  }
  return choices;
}

// One criterion switched by a toggle, with its text.
struct TextCriterion {
  // An int because the toggle entry writes through an int pointer; store() takes exactly 1 as on.
  int on = 0;
  std::string text;
  // Positions of the two entries in the dialog's item list, -1 until add_criterion has made them.
  // The callbacks use them to find the entries again.
  int toggle_item = -1;
  int text_item = -1;
};

// What the dialog edits, bound to its entries.
struct FilterForm {
  // The entries hold pointers to the fields below, so the form must stay in place, neither moved
  // nor destroyed, while the dialog is up.
  UI_ONT_s* ont = nullptr;
  std::vector<TypeChoice> types;
  int type_index = 0;
  int edit_index = 0;
  int path_index = 0;
  TextCriterion by_name;
  TextCriterion by_tool;
  TextCriterion by_release;
  bool applied = false;  // the apply action stored the criteria
};

// Lets the set-up and the callback wiring treat the three alike; the pointers are good only as
// long as the form.
std::array<TextCriterion*, 3> criteria(FilterForm& form) { return {&form.by_name, &form.by_tool, &form.by_release}; }

// Stores the criteria and shows the views as they now filter.
void store(FilterForm& form) {
  UI_ONT_app* app = form.ont->app;
  // Index 0 and an index outside the list both store type 0, so the marker of "All" does not reach
  // the app. With three entries, only 1 and 2 give a real type.
  const bool known_type = form.type_index > 0 && form.type_index < static_cast<int>(form.types.size());
  const int type = known_type ? form.types[static_cast<std::size_t>(form.type_index)].type : 0;
  // A negative menu index is stored as 0, which is "All".
  const int edit = std::max(form.edit_index, 0);
  const int path = std::max(form.path_index, 0);
  app->SetFilterOperType(type);
  app->SetFilterEditType(edit);
  app->SetFilterDomainType(path);
  app->SetFilterByName(form.by_name.on == 1);
  app->SetFilterByTool(form.by_tool.on == 1);
  app->SetFilterByRel(form.by_release.on == 1);
  // One buffer serves the three patterns in turn, so each is handed to the app before the next
  // overwrites it. They are stored even when their toggles are off, and the next opening of the
  // dialog shows them again, in upper case.
  char text[UI_ONT_kPatternSize];
  UI_ONT__stored_pattern(form.by_name.text, text);
  app->SetFilterNameStr(text);
  UI_ONT__stored_pattern(form.by_tool.text, text);
  app->SetFilterToolStr(text);
  UI_ONT__stored_pattern(form.by_release.text, text);
  app->SetFilterRelStr(text);
  // A pattern alone does not activate the filter: its toggle must be on, or one of the three menus
  // must stand on something other than "All".
  const bool active =
      form.by_tool.on == 1 || form.by_name.on == 1 || form.by_release.on == 1 || path > 0 || type > 0 || edit > 0;
  if (active) {
    app->SetFilterActivity(true);
    UI_ONT__apply_filter_to_tree(form.ont);
  } else {
    // Activity is still on during this refresh, but the criteria stored above are all off by now,
    // so the predicate lets every operation pass.
    UI_ONT__show_all_nodes(form.ont);
    app->SetFilterActivity(false);
  }
}

// A text is sensitive only while its toggle is on.
int on_setup(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  // The client is the whole form here, while on_toggle gets a single criterion. The toggles are
  // read from the dialog's entries, not from the form.
  for (TextCriterion* criterion : criteria(*static_cast<FilterForm*>(client)))
    mtChangeItemSensitivity(cb->dialog, criterion->text_item, mtAskItemInt(cb->dialog, criterion->toggle_item) != 0);
  return 1;
}

int on_toggle(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  const auto* criterion = static_cast<TextCriterion*>(client);
  const bool on = call->int_value != 0;
  mtChangeItemSensitivity(cb->dialog, criterion->text_item, on);
  // The focus moves only when the toggle goes on, after the text has become sensitive and can take
  // input.
  if (on) mtSetItemFocus(cb->dialog, criterion->text_item);
  return 1;
}

// The apply action: the entries' values are in the form by now.
int on_apply(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* form = static_cast<FilterForm*>(client);
  store(*form);
  // Tells UI_ONT__filter_dialog that an apply answer has been dealt with, so that it does not
  // store and rebuild the views a second time.
  form->applied = true;
  return 1;
}

// Returns a position and not a pointer, because a later addition may make the vector move its
// items.
int add(std::vector<MT_item_s>& items, int kind, const char* label) {
  items.emplace_back();
  MT_initialize_item(&items.back(), kind, label);
  return static_cast<int>(items.size()) - 1;
}

// The text entry gets no label, as the toggle before it carries the name. Both entries are bound
// to the criterion's own fields, so it must outlive the items.
void add_criterion(std::vector<MT_item_s>& items, const char* label, TextCriterion& criterion) {
  criterion.toggle_item = add(items, MT_KIND_TOGGLE, label);
  items.back().int_value = &criterion.on;
  criterion.text_item = add(items, MT_KIND_TEXT, "");
  items.back().text_value = &criterion.text;
}

}  // namespace

// ---------------------------------------------------------------------------
// The predicate and the rebuilds.

bool UI_ONT__passes_filter(UI_ONT_app* app, PARAM* object) {
  // Whether the filter is active is not asked here; that is up to the caller, as
  // UI_ONT__find_matches does. A null app lets everything pass.
  if (!app || !UI_ONT__is_operation(object)) return true;
  // Only a result of 1 is a match; any other result fails the operation. The tests end at the
  // first criterion that does not hold.
  if (app->AskFilterByName() && l1021a_text(app->AskFilterNameStr().c_str(), object->name().c_str(), kIgnoreCase) != 1)
    return false;
  if (app->AskFilterByTool() && !matches_tool(app->AskFilterToolStr(), object)) return false;
  if (app->AskFilterByRel() && !matches_release(app->AskFilterRelStr(), object)) return false;
  const int type = app->AskFilterOperType();
  if (type > 0 && OPR_ask_type(object) != type) return false;
  const int edit = app->AskFilterEditType();
  if (edit > 0 && !matches_edit_status(edit, object)) return false;
  const int path = app->AskFilterDomainType();
  // The raw path status goes through the mapping first, since the stored criterion is a menu
  // position and not a status code.
  if (path > 0 && path_choice_of_status(UI_ONT__ask_path_status(object)) != path) return false;
  return true;
}

// The buffer must hold UI_ONT_kPatternSize characters. The Find dialog prepares its pattern here
// as well, so a change affects both.
void UI_ONT__stored_pattern(std::string_view text, char* out) {
  // A cut text never ends inside a UTF-8 character.
  const std::size_t length = platform::utf8_prefix(text, UI_ONT_kPatternSize - 1).size();
  // Works byte by byte. The cast to unsigned char is needed because toupper is undefined for the
  // negative values that a char above 127 can have. At most UI_ONT_kPatternSize - 1 bytes are
  // written, which leaves room for the terminator.
  for (std::size_t k = 0; k < length; ++k)
    out[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[k])));
  out[length] = '\0';
}

void UI_ONT__apply_filter_to_tree(UI_ONT_s* ont) {
  if (!ont || !ont->app) return;
  for (int view :
       {UI_ONT_PROGRAM_ORDER_VIEW, UI_ONT_MACHINING_METHOD_VIEW, UI_ONT_GEOMETRY_VIEW, UI_ONT_MACHINE_TOOL_VIEW}) {
    // A new scope for each view; it ends before the next view's begins.
    ViewScope scope(ont, view);
    UI_ONT__force_refresh_tree(ont, nullptr);
  }
}

void UI_ONT__show_all_nodes(UI_ONT_s* ont) {
  if (!ont || !ont->app) return;
  // The same four views as in UI_ONT__apply_filter_to_tree, but with the program order view last.
  // The clipboard view is in neither list.
  for (int view :
       {UI_ONT_MACHINING_METHOD_VIEW, UI_ONT_GEOMETRY_VIEW, UI_ONT_MACHINE_TOOL_VIEW, UI_ONT_PROGRAM_ORDER_VIEW}) {
    ViewScope scope(ont, view);
    UI_ONT__force_refresh_tree(ont, nullptr);
  }
}

void UI_ONT__filter_dialog(UI_ONT_s* ont) {
  if (!ont || !ont->app) return;
  if (smUIinState(SM_UI_STATE_SPECIAL) || smUIinState(SM_UI_STATE_EXCEPTION)) {
    mtStatusAreaImmediate(platform::translate(kRefused));
    return;
  }
  mtClearStatusArea();
  UI_ONT_app* app = ont->app;

  FilterForm form;
  form.ont = ont;
  form.types = operation_type_choices();
  const int type = app->AskFilterOperType();
  // Turns the stored type back into a menu position, starting behind "All". A type that no listed
  // operation has leaves the index at 0, so the menu shows "All" and OK then stores that.
  for (std::size_t k = 1; k < form.types.size(); ++k)
    if (form.types[k].type == type) form.type_index = static_cast<int>(k);
  // The edit and path criteria are stored as menu positions and need no search.
  form.edit_index = app->AskFilterEditType();
  form.path_index = app->AskFilterDomainType();
  // Sets only the toggle and the text; the item positions keep their -1 until the entries are
  // added.
  form.by_name = {app->AskFilterByName() ? 1 : 0, app->AskFilterNameStr()};
  form.by_tool = {app->AskFilterByTool() ? 1 : 0, app->AskFilterToolStr()};
  form.by_release = {app->AskFilterByRel() ? 1 : 0, app->AskFilterRelStr()};

  std::vector<MT_item_s> items;
  add(items, MT_KIND_LABEL, "##449Type");
  add(items, MT_KIND_OPTION_MENU, "");
  // After each add, back() is the entry just made, so its bindings must be set before the next one
  // is added.
  items.back().int_value = &form.type_index;
  for (const TypeChoice& choice : form.types) items.back().options.emplace_back(choice.name);
  add(items, MT_KIND_LABEL, "Edit Status");
  add(items, MT_KIND_OPTION_MENU, "");
  items.back().int_value = &form.edit_index;
  items.back().options.assign(std::begin(kEditChoices), std::end(kEditChoices));
  add(items, MT_KIND_OPTION_MENU, "##21Path");
  items.back().int_value = &form.path_index;
  items.back().options.assign(std::begin(kPathChoices), std::end(kPathChoices));
  add_criterion(items, "By Name", form.by_name);
  add_criterion(items, "By Tool", form.by_tool);
  add_criterion(items, "By Release", form.by_release);
  const int apply = add(items, MT_KIND_APPLY_HOOK, "");
  items[static_cast<std::size_t>(apply)].dialog_fn = on_apply;
  items[static_cast<std::size_t>(apply)].dialog_client = &form;
  const int setup = add(items, MT_KIND_SETUP_HOOK, "");
  items[static_cast<std::size_t>(setup)].dialog_fn = on_setup;
  items[static_cast<std::size_t>(setup)].dialog_client = &form;
  // The client is the criterion inside the form, not an item, so on_toggle can tell which text
  // belongs to the toggle that changed.
  for (TextCriterion* criterion : criteria(form))
    MT_add_callback(&items[static_cast<std::size_t>(criterion->toggle_item)], MT_REASON_VALUE_CHANGED, on_toggle,
                    criterion);

  int answer = 0;
  {
    // The inner block ends both guards before the answer is handled, so the store() for OK runs
    // outside them; one made by the apply hook runs inside.
    platform::HelpContextGuard help(kHelpContext);
    platform::UiSpecialBracket special;
    answer = mtDialogExtended(kFilterCue, kFilterTitle, static_cast<int>(items.size()), items.data(), nullptr);
  }
  // OK stores even after an earlier apply, since the entries may have changed in between.
  if (answer == MT_ANSWER_OK || (answer == MT_ANSWER_APPLY && !form.applied)) {
    store(form);
    return;
  }
  // Back and cancel store nothing, but criteria that were applied earlier in the same dialog stay
  // in force.
  if (answer == MT_ANSWER_APPLY || answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL) return;
  HOST_ASSERT_TEXT(false, "unexpected answer of the Operation Filter dialog");
}
