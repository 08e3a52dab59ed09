/*
 * Lets the user edit a library query and its sort order in a modal dialog and gives both back as
 * new strings. UI_QRYBLD__create_dialog copies the input into a BuilderState, publishes it through
 * g_builder for the callbacks, and shows the dialog again until the user accepts, goes back or
 * cancels. The items are rebuilt on each pass, so the query text survives only through the state:
 * callbacks read it from the dialog before the dialog ends, and the setup hook puts it back.
 * Choices of variables and operators insert text at the query item, and the sort order runs in a
 * second dialog of its own between two passes.
 */
#include "param_items/ui_qrybld.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/knowledge.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/param.hpp"
#include "host/error.hpp"
#include "host/expression.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/multi_line.hpp"
#include "host/units.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"

namespace {

using ZQS::PARAM;

// Holds 1 for millimetres and 0 for inches, which matches the option order of the Units radio.
constexpr int kUnitsAttribute = 5601;
constexpr const char* kTitle = "Query Builder";
constexpr const char* kParseTitle = "Parse Results";
constexpr const char* kParseSucceeded = "Parsing succeeded, see detail in syslog.";
constexpr const char* kParseFailed = "Parsing failed, see details in syslog.";
constexpr const char* kNone = "(None)";

// Answers the dialog ends with besides the toolkit's own.
constexpr int kAnswerCheckSyntax = 8;
constexpr int kAnswerSortOrder = 9;

// Toolkit indexes of the Query Builder's items.
enum Item : int {
  // Each value is the item's position in the vector made by build_items. Positions 1 and 3 hold
  // separators and have no name; a new item means renumbering those after it and kItemCount.
  kPicture = 0,
  kUnits = 2,
  kVariableType = 4,
  kVariables = 5,
  kOperators = 6,
  kQuery = 7,
  kCheckSyntax = 8,
  kSortOrder = 9,
  kSetupHook = 10,
  kOkHook = 11,
  kApplyHook = 12,
  kItemCount = 13,
};

enum VariableType : int {
  // These values are also positions in kVariableTypes, so both must change together. Param Indices
  // has to stay last, because build_items leaves out the last label when parameters are not
  // supported.
  kDatabaseAttributes = 0,
  kExpressions = 1,
  kKbeAttributes = 2,
  kKbeRule = 3,
  kKbeQueryRule = 4,
  kParamIndices = 5,
};
constexpr const char* kVariableTypes[] = {"Database Attributes", "Expressions", "KBE Attributes",
                                          "KBE Rule",            "KBE Query Rule", "Param Indices"};

struct OperatorButton {
  const char* label;
  const char* text;
};
// The toolkit reports a button by its position in this table. The label is what the button shows
// and the text is what enters the query: SE inserts "&=" and SNE inserts "&!".
constexpr OperatorButton kOperatorButtons[] = {
    {">", ">"},   {">=", ">="},   {"<", "<"},    {"<=", "<="},   {"==", "=="},
    {"!=", "!="}, {"SE", "&="}, {"SNE", "&!"}, {"AND", "&&"}, {"OR", "||"},
};

// The builder's state while its dialog runs: one Query Builder at a time.
struct BuilderState {
  // The three pointers are the caller's and are only borrowed for the run.
  ZQS::DBC* dbc = nullptr;
  ZQS::DBC_class_s* cls = nullptr;
  ZQS::OM::Object* object = nullptr;
  // When false, the dialog has neither the Units radio nor the Param Indices choice.
  bool support_param = true;
  std::string query;          // as last read from the query item
  std::string sort_sequence;  // "" for none
  bool accept = false;        // the OK hook's verdict
};
BuilderState* g_builder = nullptr;

// Installs the state for the run and puts back what was there on every way out.
class BuilderScope {
 public:
  // The previous pointer is kept rather than assumed to be null, so the state of an outer run
  // would come back when an inner one ends.
  explicit BuilderScope(BuilderState* state) : previous_(std::exchange(g_builder, state)) {}
  ~BuilderScope() { g_builder = previous_; }
  BuilderScope(const BuilderScope&) = delete;
  BuilderScope& operator=(const BuilderScope&) = delete;

 private:
  BuilderState* previous_;
};

// A string in persistent memory for the caller (null for an empty text).
char* persistent_copy(const std::string& text, bool keep_empty = false) {
  // keep_empty tells two outcomes apart for the sort order: an accepted dialog with no attribute
  // chosen gives "", while null means that there was no acceptance.
  if (text.empty() && !keep_empty) return nullptr;
  auto* copy = static_cast<char*>(CMEM_private_alloc_persistent(text.size() + 1, __FILE__, __LINE__));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Null when the edited object is not a PARAM; the callers then do without its units and indexes.
PARAM* edited_param(const BuilderState& s) { return dynamic_cast<PARAM*>(s.object); }

void fill_list(MT_dialog_s* dialog, std::vector<std::string> names, bool sort) {
  // Sorting comes before the label pointers are taken, because it moves the strings about. The
  // names are held by value, so the pointers stay good for the call below.
  if (sort) std::sort(names.begin(), names.end());
  std::vector<const char*> labels;
  for (const std::string& name : names) labels.push_back(name.c_str());
  MT_change_option_menu_options(dialog, kVariables, static_cast<int>(labels.size()), labels.data());
  // Leaves the list at -1, a value that var_list_act ignores.
  mtSetItemInt(dialog, kVariables, -1);
}

void read_query_text(MT_dialog_s* dialog) {
  if (!g_builder) return;
  std::string joined;
  // Lines are joined with nothing between them: "A >" and "5" become "A >5". Blanks that matter
  // must be in the lines themselves.
  for (const std::string& line : MT_ask_multi_line_text(dialog, kQuery)) joined += line;
  g_builder->query = std::move(joined);
}

void insert_text(MT_dialog_s* dialog, const char* piece, bool no_blank) {
  HOST_ASSERT_TEXT(piece != nullptr, "str != NULL");
  if (!piece) return;
  bool has_text = false;
  // A blank is put in front only when some line already has text. Inserting X and then ">=" into
  // an empty field thus gives "X >=", with no leading blank.
  for (const std::string& line : MT_ask_multi_line_text(dialog, kQuery)) has_text = has_text || !line.empty();
  if (has_text && !no_blank) MT_insert_multi_line_text(dialog, kQuery, " ");
  MT_insert_multi_line_text(dialog, kQuery, piece);
}

// Parses the stored query; false (with the error reported to the log) when
// it does not parse.
bool parses(const std::string& text) {
  // The boundary turns an exception into the answer false, so true is reached only if the query
  // was created and parse() returned normally. This also keeps exceptions from passing through the
  // toolkit's callbacks.
  return platform::callback_boundary("ui_qrybld_cbs", __LINE__, [&] {
    std::unique_ptr<ZQS::QRY_trans> query = ZQS::QRY_transFactory::transient_query(text.c_str(), nullptr);
    if (!query) ERROR_internal(__FILE__, __LINE__, "UI_QRYBLD__check_syntax: no transient query");
    query->parse(false);
    return true;
  }, platform::report_and_answer(false));
}

void check_syntax() {
  // Works on the stored text, not on the dialog, so read_query_text must run first. An empty query
  // is not parsed and shows no message.
  if (!g_builder || g_builder->query.empty()) return;
  mtInformationDialog(kParseTitle, {parses(g_builder->query) ? kParseSucceeded : kParseFailed});
}

void set_units(MT_dialog_s* dialog) {
  // Without parameter support the same index holds a separator, which has no value to set.
  if (!g_builder || dialog->item(kUnits).type != MT_KIND_RADIO) return;
  // The part's units are only the default; the object's own attribute wins if it has one. In an
  // inch part, an object with the value 1 shows Millimeters.
  int millimetres = PART_ask_units() == PART_UNITS_MM ? 1 : 0;
  if (const PARAM* param = edited_param(*g_builder); param && param->has_attribute(kUnitsAttribute))
    millimetres = param->ask_int(kUnitsAttribute) == 1 ? 1 : 0;
  mtSetItemInt(dialog, kUnits, millimetres);
}

// Steps 1 to 3 of the set-up: Database Attributes, the units, the class's attributes.
void show_database_attributes(MT_dialog_s* dialog) {
  mtSetItemInt(dialog, kVariableType, kDatabaseAttributes);
  set_units(dialog);
  // g_builder is used without a test here; both callers have checked it before.
  std::vector<std::string> names = g_builder->dbc->ask_attribute_names(g_builder->cls);
  if (!names.empty()) fill_list(dialog, std::move(names), true);
}

std::vector<std::string> kbe_attribute_names(const ZQS::OM::Object* object) {
  DFK_name_t* names = nullptr;
  int* types = nullptr;
  const int count = KLINK_ask_kbe_attributes_of_zq_object(object, &names, &types);
  std::vector<std::string> out;
  // The names are copied into strings before the arrays are released below, so the result does not
  // depend on them. Entries without a text are skipped.
  for (int k = 0; k < count && names; ++k)
    if (const char* text = DFK_ask_string(names[k])) out.emplace_back(text);
  SM_free(names);
  SM_free(types);
  return out;
}

std::vector<std::string> param_index_names(const PARAM* param) {
  std::vector<std::string> out;
  if (!param) return out;
  // Indexes for which no KBE name is known are left out, so the list can be shorter than the
  // object's set of indexes.
  for (int index : param->own_indexes())
    if (const char* name = PARAM_ask_kbe_name_of_index(index)) out.emplace_back(name);
  return out;
}

// ---- callbacks ------------------------------------------------------------------

int var_type_menu_act(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  // Refills the variable list to suit the chosen source, or, for the two rule types, empties it
  // and starts a call in the query text.
  if (!g_builder || !cb || !call) return 1;
  MT_dialog_s* dialog = cb->dialog;
  switch (call->int_value) {
    case kDatabaseAttributes:
      show_database_attributes(dialog);
      break;
    case kExpressions: {
      std::vector<std::string> names;
      // These names arrive sorted from the call, so fill_list is told to keep their order.
      for (const ZQS::EXP_generic* e : EXP_ask_sorted_exps(0)) names.push_back(e->GetVarName());
      fill_list(dialog, std::move(names), false);
      break;
    }
    case kKbeAttributes:
      fill_list(dialog, kbe_attribute_names(g_builder->object), true);
      break;
    case kKbeRule:
      fill_list(dialog, {}, false);
      // The parenthesis is left open for the user to type the rule and close it; a check of the
      // syntax before that sees the unfinished text.
      insert_text(dialog, "&VXR(", false);
      break;
    case kKbeQueryRule:
      fill_list(dialog, {}, false);
      insert_text(dialog, "&VXRQ(", false);
      break;
    case kParamIndices:
      fill_list(dialog, param_index_names(edited_param(*g_builder)), true);
      break;
    default:
      ERROR_internal("ui_qrybld_cbs", __LINE__,
                     "UI_QRYBLD__var_type_menu_act passed unknown option menu value: " +
                         std::to_string(call->int_value));
  }
  // The focus goes back to the query after each choice, so that typing can go on there.
  mtSetItemFocus(dialog, kQuery);
  return 1;
}

int var_list_act(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  if (!g_builder || !cb || !call) return 1;
  MT_dialog_s* dialog = cb->dialog;
  // The rows are read back from the dialog because fill_list may have sorted them; the reported
  // index refers to the order shown.
  const std::vector<std::string> rows = MT_ask_option_menu_options(dialog, kVariables);
  if (call->int_value < 0 || call->int_value >= static_cast<int>(rows.size())) return 1;
  const std::string& name = rows[static_cast<std::size_t>(call->int_value)];
  const int type = mtAskItemInt(dialog, kVariableType);
  std::string piece;
  switch (type) {
    case kDatabaseAttributes:
    case kExpressions: {
      std::string prefix;
      std::string suffix;
      // The library decides how a reference is written, depending on whether the name is a
      // database attribute or an expression.
      g_builder->dbc->ask_reference_affixes(&prefix, &suffix, type);
      piece = prefix + name + suffix;
      break;
    }
    case kKbeAttributes:
      // An attribute named DEPTH goes into the query as VX(DEPTH); a parameter index of that name
      // would become OBJ(DEPTH).
      piece = "VX(" + name + ")";
      break;
    case kParamIndices:
      piece = "OBJ(" + name + ")";
      break;
    case kKbeRule:
    case kKbeQueryRule:
      // The list is empty for the rule types, so the piece stays empty and nothing is inserted.
      break;
    default:
      ERROR_internal("ui_qrybld_cbs", __LINE__,
                     "UI_QRYBLD__var_list_act passed unknown option menu value: " + std::to_string(type));
  }
  if (!piece.empty()) insert_text(dialog, piece.c_str(), false);
  mtSetItemFocus(dialog, kQuery);
  return 1;
}

int relop_boolop_buttons_act(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  if (!cb || !call) return 1;
  // The range is tested before the value is used as an index into the table; valid values run from
  // 0 to 9.
  if (call->int_value < 0 || call->int_value >= static_cast<int>(std::size(kOperatorButtons)))
    ERROR_internal("ui_qrybld_cbs", __LINE__,
                   "UI_QRYBLD__relop_boolop_buttons_act passed unknown option menu value: " +
                       std::to_string(call->int_value));
  insert_text(cb->dialog, kOperatorButtons[call->int_value].text, false);
  mtSetItemFocus(cb->dialog, kQuery);
  return 1;
}

int check_syntax_act(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (!cb) return 1;
  // Brings the stored query up to date first, since check_syntax looks at nothing else.
  read_query_text(cb->dialog);
  check_syntax();
  mtSetItemFocus(cb->dialog, kQuery);
  return 1;
}

int sort_order_act(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (!cb) return 1;
  // Must come before the loop ends: the dialog is rebuilt after the sort order, and text not read
  // here would be lost.
  read_query_text(cb->dialog);
  mtSetItemFocus(cb->dialog, kQuery);
  mtEndEventLoop(cb->dialog, kAnswerSortOrder);
  return 1;
}

int units_act(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  // The client pointer was registered as an OM::Object, so it is cast back to exactly that type
  // before the dynamic cast looks for a PARAM.
  auto* param = dynamic_cast<PARAM*>(static_cast<ZQS::OM::Object*>(client));
  if (!param || !call || param->ask_state(kUnitsAttribute) == ZQS::PARAM_STATE_NOT_DEFINED) return 1;
  // The choice goes into the object at once, not when the dialog is accepted.
  param->set_int(kUnitsAttribute, call->int_value == 1 ? 1 : 0);
  return 1;
}

int init_act(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (!g_builder || !cb) return 1;
  show_database_attributes(cb->dialog);
  // Runs as the setup hook of each pass, so edits made before a detour to the sort order or a
  // refused OK show up again. The whole query is set as one line.
  if (!g_builder->query.empty()) {
    const char* line = g_builder->query.c_str();
    MT_set_multi_line_text(cb->dialog, kQuery, 1, &line);
  }
  mtSetItemFocus(cb->dialog, kQuery);
  return 1;
}

int ok_act(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  if (!g_builder || !cb) return 1;
  read_query_text(cb->dialog);
  // This toolkit runs the OK hooks on Apply too: the Apply hook checks then.
  if (call && call->int_value == MT_ANSWER_APPLY) return 1;
  // An empty query is accepted without parsing; any other text must parse, or the verdict is
  // withdrawn below.
  g_builder->accept = true;
  if (g_builder->query.empty()) return 1;
  if (!parses(g_builder->query)) {
    g_builder->accept = false;
    mtInformationDialog(kParseTitle, {kParseFailed});
  }
  // The dialog ends either way; the run loop shows it again when refused.
  return 1;
}

int apply_act(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (!cb) return 1;
  // Apply reports the result of the check but leaves the verdict alone, so it can never end the
  // run.
  read_query_text(cb->dialog);
  check_syntax();
  return 1;
}

// The two int pointers are bound to items and must stay valid until the dialog has ended; the run
// loop owns them.
std::vector<MT_item_s> build_items(const BuilderState& s, int* units, int* variable_type) {
  std::vector<MT_item_s> items(kItemCount);
  char picture[133] = {};
  const std::string picture_text = s.dbc->ask_picture_text(s.cls);
  if (UI_LIB_extract_filename("qry", picture_text.c_str(), picture) == 1) {
    MT_initialize_item(&items[kPicture], MT_KIND_PIXMAP, "");
    items[kPicture].pixmap = picture;
  } else {
    MT_initialize_item(&items[kPicture], MT_KIND_SEPARATOR, "");
  }
  MT_initialize_item(&items[1], MT_KIND_SEPARATOR, "");
  if (s.support_param) {
    MT_initialize_item(&items[kUnits], MT_KIND_RADIO, "Units");
    items[kUnits].options = {"Inches", "Millimeters"};
    items[kUnits].int_value = units;
    MT_add_callback(&items[kUnits], MT_REASON_VALUE_CHANGED, units_act, s.object);
  } else {
    // A separator takes the place of the radio, so that the indexes of all later items stay the
    // same.
    MT_initialize_item(&items[kUnits], MT_KIND_SEPARATOR, "");
  }
  MT_initialize_item(&items[3], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kVariableType], MT_KIND_OPTION_MENU, "Variable Type");
  // Yields six labels with parameter support and five without, the dropped one being Param
  // Indices.
  items[kVariableType].options.assign(std::begin(kVariableTypes), std::end(kVariableTypes) - (s.support_param ? 0 : 1));
  items[kVariableType].int_value = variable_type;
  // This toolkit reports a choice of an option menu or list as a changed value.
  MT_add_callback(&items[kVariableType], MT_REASON_VALUE_CHANGED, var_type_menu_act, nullptr);
  MT_initialize_item(&items[kVariables], MT_KIND_LIST, "");
  MT_add_callback(&items[kVariables], MT_REASON_VALUE_CHANGED, var_list_act, nullptr);
  MT_initialize_item(&items[kOperators], MT_KIND_BUTTON_BOX, "");
  // Labels are added in table order, which makes the button's number the index used by
  // relop_boolop_buttons_act.
  for (const OperatorButton& b : kOperatorButtons) items[kOperators].options.emplace_back(b.label);
  items[kOperators].columns = 5;
  MT_add_callback(&items[kOperators], MT_REASON_ACTIVATED, relop_boolop_buttons_act, nullptr);
  MT_initialize_item(&items[kQuery], MT_KIND_MULTILINE, "Query");
  MT_initialize_item(&items[kCheckSyntax], MT_KIND_BUTTON, "Check Query Syntax");
  MT_add_callback(&items[kCheckSyntax], MT_REASON_ACTIVATED, check_syntax_act, nullptr);
  MT_initialize_item(&items[kSortOrder], MT_KIND_BUTTON, "Sort Order");
  MT_add_callback(&items[kSortOrder], MT_REASON_ACTIVATED, sort_order_act, nullptr);
  MT_initialize_item(&items[kSetupHook], MT_KIND_SETUP_HOOK, "");
  items[kSetupHook].dialog_fn = init_act;
  MT_initialize_item(&items[kOkHook], MT_KIND_OK_HOOK, "");
  items[kOkHook].dialog_fn = ok_act;
  MT_initialize_item(&items[kApplyHook], MT_KIND_APPLY_HOOK, "");
  items[kApplyHook].dialog_fn = apply_act;
  return items;
}

// Runs the sort order over the class's sortable names from the stored sequence.
void edit_sort_order(BuilderState& s, bool special) {
  std::vector<std::string> names = s.dbc->ask_sortable_names(s.cls);
  std::vector<char*> pointers;
  // The pointers refer to the strings in names, which must not be changed or destroyed before the
  // dialog returns.
  for (std::string& name : names) pointers.push_back(name.data());
  char* result = nullptr;
  int answer = 0;
  {
    std::optional<platform::UiSpecialBracket> bracket;
    // The bracket is made only on request and ends with this block, so it spans just the dialog.
    if (special) bracket.emplace();
    answer = UI_QRYBLD__sort_order_dialog(static_cast<int>(pointers.size()), pointers.data(),
                                          s.sort_sequence.empty() ? nullptr : s.sort_sequence.c_str(), &result);
  }
  // Only OK changes the stored sequence; an empty result then clears it, while Back or Cancel
  // keeps the old one.
  if (answer == MT_ANSWER_OK) s.sort_sequence = result ? result : "";
  SM_free(result);
}

// ---- the sort order ------------------------------------------------------------

constexpr int kQueryRows = 3;
constexpr int kAscending = 0;
constexpr int kDescending = 1;

struct SortRow {
  int attribute = 0;  // index into the choice list, 0 "(None)"
  int direction = kDescending;
};

// Presets the rows from a sequence: at most three entries, up to the first empty one.
void preset_rows(const std::string& sequence, const std::vector<std::string>& choices, SortRow rows[kQueryRows]) {
  std::size_t start = 0;
  for (int row = 0; row < kQueryRows && start < sequence.size(); ++row) {
    const std::size_t comma = sequence.find(',', start);
    const std::string segment =
        sequence.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (segment.empty()) break;
    std::string name = segment;
    if (const std::size_t slash = segment.find('/'); slash != std::string::npos) {
      name = segment.substr(0, slash);
      // Only an "a" after the slash means ascending; another letter, or nothing, means descending,
      // and so does an entry without a slash.
      rows[row].direction = slash + 1 < segment.size() && segment[slash + 1] == 'a' ? kAscending : kDescending;
    }
    const auto found = std::find(choices.begin(), choices.end(), name);
    // A name that is not among the choices leaves the row at "(None)", so it drops out of the
    // sequence when the user accepts.
    if (found != choices.end()) rows[row].attribute = static_cast<int>(found - choices.begin());
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

}  // namespace

int UI_QRYBLD__sort_order_dialog(int count, char** names, const char* sequence, char** result) {
  // Cleared first, so the caller finds null on every way out but OK.
  if (result) *result = nullptr;
  if (!result || count < 0 || (count > 0 && !names)) {
    mtErrorDialog("Sort Order", {"No sortable attributes were given for the sort order."});
    return -3;
  }
  // "(None)" takes index 0, so the attribute names[k] is choice k + 1. A null name becomes an
  // empty label instead of being skipped, which keeps that relation.
  std::vector<std::string> choices{kNone};
  for (int k = 0; k < count; ++k) choices.emplace_back(names[k] ? names[k] : "");
  SortRow rows[kQueryRows];
  preset_rows(sequence ? sequence : "", choices, rows);

  // Three items for each of the three rows and one button row make ten. The items point into rows,
  // so the user's choices are read from there after the dialog ends.
  MT_item_s items[kQueryRows * 3 + 1];
  for (int row = 0; row < kQueryRows; ++row) {
    MT_initialize_item(&items[row * 3], MT_KIND_LABEL, row == 0 ? "Sort by" : "Then by");
    MT_initialize_item(&items[row * 3 + 1], MT_KIND_OPTION_MENU, "");
    items[row * 3 + 1].options = choices;
    items[row * 3 + 1].int_value = &rows[row].attribute;
    MT_initialize_item(&items[row * 3 + 2], MT_KIND_RADIO, "");
    items[row * 3 + 2].options = {"Ascending", "Descending"};
    items[row * 3 + 2].int_value = &rows[row].direction;
  }
  MT_initialize_item(&items[kQueryRows * 3], MT_KIND_BUTTON_ROW, "");
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  int answer = 0;
  {
    platform::HelpContextGuard help("UI_CAM_HM_SORT_ORDER");
    answer = mtDialogExtended("Choose sort order for Record Set", "Sort Order", kQueryRows * 3 + 1, items, &attrs);
  }
  if (answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL) return UI_CAM_answer_of_toolkit(answer);
  if (answer != MT_ANSWER_OK) {
    HOST_ASSERT_TEXT(false, "FALSE");
    return answer;
  }
  std::string text;
  for (const SortRow& row : rows) {
    // Rows left at "(None)" are skipped and later ones move up: "(None)" followed by LEN
    // descending gives "LEN/d,".
    if (row.attribute <= 0 || row.attribute >= static_cast<int>(choices.size())) continue;
    const std::string& name = choices[static_cast<std::size_t>(row.attribute)];
    if (name == kNone) continue;
    // Every entry ends in a comma, the last one too; preset_rows stops cleanly at such an ending.
    text += name + (row.direction == kDescending ? "/d," : "/a,");
  }
  *result = persistent_copy(text, true);
  return MT_ANSWER_OK;
}

int UI_QRYBLD__create_dialog(ZQS::DBC* dbc, void* dbc_class, const char* class_name, ZQS::OM::Object* om_object,
                             UI_QRYBLD_param_e support_param, UI_QRYBLD_special_e special_dialog, char** query,
                             char** rset_sequence) {
  HOST_ASSERT_TEXT(dbc != nullptr, "dbc != NULL");
  HOST_ASSERT_TEXT(dbc_class != nullptr, "dbc_class != NULL");
  HOST_ASSERT_TEXT(om_object != nullptr, "om_object != NULL");
  const bool param_ok = support_param == UI_QRYBLD_SUPPORT_PARAM || support_param == UI_QRYBLD_DONT_SUPPORT_PARAM;
  const bool special_ok =
      special_dialog == UI_QRYBLD_MAKE_SPECIAL || special_dialog == UI_QRYBLD_DONT_MAKE_SPECIAL;
  HOST_ASSERT_TEXT(param_ok, "support_param == UI_QRYBLD_SUPPORT_PARAM || support_param == UI_QRYBLD_DONT_SUPPORT_PARAM");
  HOST_ASSERT_TEXT(special_ok,
                   "special_dialog == UI_QRYBLD_MAKE_SPECIAL || special_dialog == UI_QRYBLD_DONT_MAKE_SPECIAL");
  HOST_ASSERT_TEXT(query != nullptr, "query != NULL");
  HOST_ASSERT_TEXT(rset_sequence != nullptr, "rset_sequence != NULL");
  // Repeats the asserted conditions, so that a run which gets past them returns -3 before a null
  // pointer is used.
  if (!dbc || !dbc_class || !om_object || !param_ok || !special_ok || !query || !rset_sequence) {
    mtErrorDialog(kTitle, {"The query cannot be edited: no library class or object was given."});
    return -3;
  }

  BuilderState state;
  state.dbc = dbc;
  state.cls = static_cast<ZQS::DBC_class_s*>(dbc_class);
  state.object = om_object;
  state.support_param = support_param == UI_QRYBLD_SUPPORT_PARAM;
  // Null input is taken as an empty text. The edits go to these copies, so the caller's strings
  // stay as they were unless the user accepts.
  state.query = *query ? *query : "";
  state.sort_sequence = *rset_sequence ? *rset_sequence : "";
  const BuilderScope scope(&state);
  const bool special = special_dialog == UI_QRYBLD_MAKE_SPECIAL;

  for (;;) {
    int units = 0;
    int variable_type = kDatabaseAttributes;
    // Items, units and variable type are made anew for each pass; only what is in state carries
    // over.
    std::vector<MT_item_s> items = build_items(state, &units, &variable_type);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    int answer = 0;
    {
      std::optional<platform::UiSpecialBracket> bracket;
      if (special) bracket.emplace();
      platform::HelpContextGuard help("UI_CAM_HM_TOOL_QUERY");
      // Cleared before each run, so an OK from an earlier pass cannot count for this one.
      state.accept = false;
      answer = mtDialogExtended("", class_name ? class_name : kTitle, kItemCount, items.data(), &attrs);
    }
    // Leaves before the outputs are written, so the caller keeps its query and sequence.
    if (answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL) return UI_CAM_answer_of_toolkit(answer);
    if (answer == kAnswerCheckSyntax) {
      check_syntax();
      continue;
    }
    if (answer == kAnswerSortOrder) {
      edit_sort_order(state, special);
      continue;
    }
    if (answer == MT_ANSWER_OK) {
      // Only the OK hook's verdict ends the loop; a refused query comes back into the dialog
      // through the setup hook for correction.
      if (state.accept) break;
      continue;
    }
    // Apply has checked the query (its hook); the dialog comes back.
    if (answer == MT_ANSWER_APPLY) continue;
    HOST_ASSERT_TEXT(false, "FALSE");
  }
  *query = persistent_copy(state.query);
  *rset_sequence = persistent_copy(state.sort_sequence);
  // An empty query or sequence has been handed back as null rather than as "", so callers must
  // expect null even after OK.
  return MT_ANSWER_OK;
}
