/*
 * Shows where the attributes of a CAM object get their values and lets the user switch them
 * between own and inherited. Indexes gathered from the object's components and its tool are
 * deduplicated, filtered and sorted, then handed to the caller or turned into rows of a dialog.
 * The dialog's items point into those rows, so the rows must stay in place while it runs. Changes
 * reach the object in the OK hook, which reads the toggles and fields back. The checking level
 * decides how much is shown and what can be edited.
 */
#include "framework/ui_param_inheritance.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <limits>
#include <string>

#include "framework/ui_cstd_generic.hpp"
#include "host/cam/param_describe.hpp"
#include "host/context.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

using ZQS::PARAM;

namespace {

constexpr int kToolComponent = 3;  // position of the component that may be the tool
constexpr std::size_t kTitleNameLength = 132;
constexpr const char* kSeparator = " :: ";
constexpr const char* kDefaultValue = "Default Value";
constexpr const char* kCutter = "Cutter";
constexpr const char* kHelpContext = "UI_CAM_INHERITANCE_LIST";
constexpr int kAttachTop = 1;

// A checking level of 1 or more unlocks real tag values, points and lists, and makes the value
// fields of non-fixed types editable.
bool developer() { return MACH__checking_level() >= 1; }

// Types outside this set get neither a dialog row nor an entry. The range test relies on the
// numeric order of the CAM_ATT_ constants, so a constant added between its two ends is listed as
// well.
bool is_listed_type(int type) {
  switch (type) {
    case CAM_ATT_LOGICAL:
    case CAM_ATT_SHORT:
    case CAM_ATT_INT:
    case CAM_ATT_FEED:
    case CAM_ATT_FLOAT:
    case CAM_ATT_REAL:
    case CAM_ATT_TAG:
    case CAM_ATT_TEXT:
      return true;
    default:
      return type >= CAM_ATT_POINT && type <= CAM_ATT_REAL_LIST_KIND;
  }
}

// These groupings steer both reading and editing: a type in neither the integer nor the real group
// is not swapped by the toggle and its typed value is not remembered.
bool is_integer_type(int type) { return type == CAM_ATT_LOGICAL || type == CAM_ATT_SHORT || type == CAM_ATT_INT; }
bool is_real_type(int type) { return type == CAM_ATT_FLOAT || type == CAM_ATT_REAL || type == CAM_ATT_REAL_KIND; }
bool is_point_type(int type) {
  return type == CAM_ATT_POINT || type == CAM_ATT_VECTOR || type == CAM_ATT_POINT_KIND || type == CAM_ATT_VECTOR_KIND;
}
bool is_real_list_type(int type) { return type == CAM_ATT_REAL_LIST || type == CAM_ATT_REAL_LIST_KIND; }
// Values that only a developer may see edited, and never in the dialog.
bool is_fixed_type(int type) {
  return type == CAM_ATT_FEED || type == CAM_ATT_TAG || (type >= CAM_ATT_POINT && type <= CAM_ATT_TAG_LIST) ||
         type == CAM_ATT_POINT_KIND || type == CAM_ATT_VECTOR_KIND || type == CAM_ATT_REAL_LIST_KIND;
}

// The tool of an object: its fourth component when that is a tool.
const PARAM* tool_of(const PARAM* object) {
  // The size is tested before the fixed position is used, so an object with three or fewer
  // components simply has no tool.
  auto components = PARAM_ask_components(object);
  if (static_cast<int>(components.size()) <= kToolComponent) return nullptr;
  const PARAM* tool = components[kToolComponent].tool;
  return PARAM_is_cutter(tool) ? tool : nullptr;
}

std::string lower(std::string text) {
  // The cast to unsigned char matters because std::tolower is undefined for negative values, which
  // plain char can yield for non-ASCII letters.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string label_of(const PARAM* object, int index) {
  if (index == UI_PARAM_kToolMarker) return platform::translate(kCutter);
  PARAM_att_description_s description;
  // An attribute without a description falls back to its number, so it still has a usable sort
  // key; fill_row later gives it no row.
  if (PARAM_ask_att_description(object, index, &description) != 0) return std::to_string(index);
  return platform::translate(description.label);
}

// Source part of the sort key: "0" set on the object, "~" the default, else the source's name.
std::string source_key(const PARAM* object, const PARAM* tool, int index) {
  // The marker is not an attribute of the object, so it must be answered before the state and
  // source are asked by index.
  if (index == UI_PARAM_kToolMarker) return tool ? tool->name() : std::string("~");
  if (object->ask_state(index) == ZQS::PARAM_STATE_OWN) return "0";
  const PARAM* source = object->ask_inheritance_source(index);
  return source ? source->name() : std::string("~");
}

// Duplicates removed (first kept), only inheritable attributes and the tool
// marker kept, then sorted by source and label without regard to case.
std::vector<int> prepare(const PARAM* object, std::vector<int> indexes) {
  // The quadratic search keeps the first occurrence of each index in its original order, which
  // later decides between equal sort keys.
  std::vector<int> unique;
  for (int index : indexes)
    if (std::find(unique.begin(), unique.end(), index) == unique.end()) unique.push_back(index);

  // The binary search below needs this list in ascending order; an unsorted list would make
  // attributes drop out at random.
  std::vector<int> inheritable = PARAM_ask_inheritable_attributes(object);
  auto keeps = [&](int index) {
    return index == UI_PARAM_kToolMarker || std::binary_search(inheritable.begin(), inheritable.end(), index);
  };
  // A dropped index takes the last entry that stays; the sort restores an order.
  std::size_t end = unique.size();
  // Compacts in place. With a, X, b, Y where X and Y are to be dropped, X at position 1 makes the
  // end step back over Y, b moves into position 1 and the end becomes 2, leaving a, b. If nothing
  // after i stays, the end shrinks to i and the loop stops.
  for (std::size_t i = 0; i < end;) {
    if (keeps(unique[i])) {
      ++i;
      continue;
    }
    while (end > i + 1 && !keeps(unique[end - 1])) --end;
    unique[i] = unique[end - 1];
    --end;
  }
  unique.resize(end);

  const PARAM* tool = tool_of(object);
  std::vector<std::pair<std::string, int>> keyed;
  keyed.reserve(unique.size());
  // Each key is built once here instead of in every comparison. A label "Depth" gives "0depth"
  // when set on the object, "milldepth" when inherited from "MILL" and "~depth" for the default,
  // so own values come before sources that start with a letter, and defaults after them.
  for (int index : unique) keyed.emplace_back(lower(source_key(object, tool, index) + label_of(object, index)), index);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> sorted;
  sorted.reserve(keyed.size());
  for (const auto& k : keyed) sorted.push_back(k.second);
  return sorted;
}

// Gathers raw indexes in component order, possibly with duplicates; prepare must run on the result
// before it is shown. A tool in the tool position contributes the marker and its own attributes in
// place of the component's index list.
std::vector<int> collect(const PARAM* object) {
  std::vector<int> indexes;
  auto components = PARAM_ask_components(object);
  for (std::size_t i = 0; i < components.size(); ++i) {
    const auto& component = components[i];
    if (static_cast<int>(i) == kToolComponent && PARAM_is_cutter(component.tool)) {
      indexes.push_back(UI_PARAM_kToolMarker);
      CUTTER_list_attributes(component.tool, indexes);
      continue;
    }
    indexes.insert(indexes.end(), component.indexes.begin(), component.indexes.end());
  }
  return indexes;
}

std::string format_int(long long value) { return std::to_string(value); }
std::string format_real(double value) {
  // "%f" gives six decimals, so 0.25 becomes "0.250000"; snprintf cuts anything longer than 63
  // characters instead of overrunning the buffer.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", value);
  return buffer;
}

// The feed value held by (or inherited into) the attribute; shared, so it
// stays alive while the caller reads it.
std::shared_ptr<const ZQS::CPARAM_feed_value> feed_of(const PARAM* object, int index) {
  // The cast yields null when the attribute holds no feed value, and both callers test for that.
  return std::dynamic_pointer_cast<const ZQS::CPARAM_feed_value>(object->ask_subobject(index));
}

// Gives the value as text for an entry. Points and lists are represented by their first element
// alone, and types without a branch give an empty string.
std::string value_text(const PARAM* object, int index, int type) {
  switch (type) {
    case CAM_ATT_LOGICAL: return format_int(object->ask_logical(index) ? 1 : 0);
    case CAM_ATT_SHORT:
    case CAM_ATT_INT: return format_int(object->ask_int(index));
    case CAM_ATT_FEED: {
      const auto feed = feed_of(object, index);
      return feed ? format_real(feed->value()) : std::string();
    }
    case CAM_ATT_FLOAT:
    case CAM_ATT_REAL:
    case CAM_ATT_REAL_KIND: return format_real(object->ask_real(index));
    case CAM_ATT_TEXT: return object->ask_string(index);
    // In normal use a tag reads "0", so the entry still has a value but the real number stays
    // hidden.
    case CAM_ATT_TAG: return developer() ? format_int(object->ask_tag(index)) : "0";
    case CAM_ATT_TAG_LIST: {
      auto tags = object->ask_tag_list(index);
      return developer() && !tags.empty() ? format_int(tags.front()) : "0";
    }
    default: break;
  }
  // Everything handled below is for developers; logicals, numbers, feeds, texts and tags have
  // already returned.
  if (!developer()) return {};
  if (is_point_type(type)) return format_real(object->ask_point(index)[0]);
  if (is_real_list_type(type)) {
    auto list = object->ask_real_list(index);
    return list.empty() ? "empty list" : format_real(list.front());
  }
  if (type == CAM_ATT_INT_LIST) {
    auto list = object->ask_int_list(index);
    return list.empty() ? "empty list" : format_int(list.front());
  }
  return {};
}

// ---- the dialog -----------------------------------------------------------------------

enum class Field { Integer, Real, Text };

// Backs one toggle and its value field. The toolkit items and callbacks hold addresses inside the
// row, so it must neither move nor be destroyed while the dialog is open.
struct Row {
  int index = 0;
  int toggle = 0;     // toolkit index of the toggle; the value field follows it
  int inherited = 0;  // the toggle's value
  bool was_own = false;
  int type = 0;
  Field field = Field::Text;
  // The first value is shown while the toggle is on, the local one when it is switched off;
  // value_entered updates the local one, so an entry survives switching back and forth.
  int int_value = 0, local_int = 0;
  double real_value = 0.0, local_real = 0.0;
  std::string text;
  std::string label;
};

struct InheritanceDialog {
  PARAM* object = nullptr;
  std::vector<Row> rows;
  std::vector<MT_item_s> items;
};

// Fills a row from the object; false for an attribute that gets no row.
bool fill_row(const PARAM* object, const PARAM* tool, int index, Row& row) {
  row.index = index;
  if (index == UI_PARAM_kToolMarker) {
    // Without a tool the marker gets no row, so the dialog can have fewer rows than the indexes it
    // was given.
    if (!tool) return false;
    row.type = CAM_ATT_TAG;
    row.inherited = 1;
    row.label = platform::translate(kCutter) + kSeparator + tool->name();
    row.field = Field::Integer;
    row.int_value = static_cast<int>(tool->GetTag());
    row.local_int = row.int_value;
    return true;
  }
  PARAM_att_description_s description;
  // Failure to describe the attribute or an unlisted type drops the row without a message.
  if (PARAM_ask_att_description(object, index, &description) != 0 || !is_listed_type(description.type)) return false;
  row.type = description.type;
  row.was_own = object->ask_state(index) == ZQS::PARAM_STATE_OWN;
  row.inherited = row.was_own ? 0 : 1;
  row.label = platform::translate(description.label);
  if (row.inherited) {
    const PARAM* source = object->ask_inheritance_source(index);
    row.label += kSeparator + (source ? source->name() : platform::translate(kDefaultValue));
  }
  const int t = row.type;
  if (is_integer_type(t)) {
    row.field = Field::Integer;
    row.int_value = t == CAM_ATT_LOGICAL ? (object->ask_logical(index) ? 1 : 0) : object->ask_int(index);
  } else if (t == CAM_ATT_TAG) {
    row.field = Field::Integer;
    row.int_value = developer() ? static_cast<int>(object->ask_tag(index)) : 0;
  } else if (t == CAM_ATT_TAG_LIST) {
    row.field = Field::Integer;
    auto tags = object->ask_tag_list(index);
    row.int_value = developer() && !tags.empty() ? static_cast<int>(tags.front()) : 0;
  } else if (is_real_type(t)) {
    row.field = Field::Real;
    row.real_value = object->ask_real(index);
  } else if (t == CAM_ATT_FEED) {
    const auto feed = feed_of(object, index);
    // With no feed value behind the attribute the row becomes an empty text field, so that no
    // misleading 0 is displayed.
    row.field = feed ? Field::Real : Field::Text;
    row.real_value = feed ? feed->value() : 0.0;
  } else if (t == CAM_ATT_TEXT) {
    row.field = Field::Text;
    row.text = object->ask_string(index);
  } else if (!developer()) {
    row.field = Field::Text;  // points, vectors and lists stay empty in normal use
  } else if (is_point_type(t)) {
    row.field = Field::Real;
    // A single field stands for the whole point, so it holds the first coordinate; the type is
    // fixed and write_row does not store it.
    row.real_value = object->ask_point(index)[0];
  } else if (is_real_list_type(t)) {
    row.field = Field::Real;
    auto list = object->ask_real_list(index);
    row.real_value = list.empty() ? 0.0 : list.front();
  } else if (t == CAM_ATT_INT_LIST) {
    row.field = Field::Integer;
    auto list = object->ask_int_list(index);
    row.int_value = list.empty() ? 0 : list.front();
  }
  // What the user gets back on switching the toggle off starts as the value shown.
  row.local_int = row.int_value;
  row.local_real = row.real_value;
  return true;
}

// Keeps the row in step with the toggle and swaps the number in the field beside it. Other types
// have no local value to swap, so their field is not touched.
int toggle_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* row = static_cast<Row*>(client);
  row->inherited = call->int_value ? 1 : 0;
  const int value = row->toggle + 1;
  if (is_integer_type(row->type)) mtSetItemInt(cb->dialog, value, row->inherited ? row->int_value : row->local_int);
  if (is_real_type(row->type)) mtSetItemReal(cb->dialog, value, row->inherited ? row->real_value : row->local_real);
  return 1;
}

int value_entered(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* row = static_cast<Row*>(client);
  if (is_integer_type(row->type)) row->local_int = call->int_value;
  if (is_real_type(row->type)) row->local_real = call->real_value;
  return 1;
}

// Clamps instead of wrapping: 40000 becomes 32767 and -40000 becomes -32768.
short to_short(int value) {
  return static_cast<short>(
      std::clamp(value, int{std::numeric_limits<short>::min()}, int{std::numeric_limits<short>::max()}));
}

// Stores the field's current value as the object's own. Types without a case are left unwritten
// even when their toggle is off.
void write_row(PARAM* object, const Row& row, MT_dialog_s* dialog) {
  const int value = row.toggle + 1;
  switch (row.type) {
    case CAM_ATT_LOGICAL: object->set_logical(row.index, mtAskItemInt(dialog, value) > 0); break;
    case CAM_ATT_SHORT: object->set_int(row.index, to_short(mtAskItemInt(dialog, value))); break;
    case CAM_ATT_INT: object->set_int(row.index, mtAskItemInt(dialog, value)); break;
    case CAM_ATT_FLOAT:
      // Passing through float rounds to the precision of the attribute's type, so 0.1 is stored as
      // about 0.1000000015.
      object->set_real(row.index, static_cast<double>(static_cast<float>(mtAskItemReal(dialog, value))));
      break;
    case CAM_ATT_REAL:
    case CAM_ATT_REAL_KIND: object->set_real(row.index, mtAskItemReal(dialog, value)); break;
    case CAM_ATT_TEXT: object->set_string(row.index, mtAskItemText(dialog, value)); break;
    default: break;  // values the dialog never edits
  }
}

// Applies the rows one after another. Toggle off writes the field, whether or not the value was
// own before; toggle on removes a value that was own; a row that was inherited and stays so is not
// touched.
int ok_check(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* state = static_cast<InheritanceDialog*>(client);
  for (const Row& row : state->rows) {
    // The marker is no attribute index, so it must not reach the calls that set or remove values.
    if (row.index == UI_PARAM_kToolMarker) continue;
    bool inherit = mtAskItemInt(cb->dialog, row.toggle) != 0;
    if (!inherit)
      write_row(state->object, row, cb->dialog);
    else if (row.was_own)
      state->object->remove_own(row.index);
  }
  return 1;
}

void build(InheritanceDialog& d, const std::vector<int>& indexes) {
  const PARAM* tool = tool_of(d.object);
  d.rows.clear();
  d.rows.reserve(indexes.size());
  for (int index : indexes) {
    Row row;
    // All rows are added before an item takes an address inside one; a later push_back could move
    // them and leave the items with dangling pointers.
    if (fill_row(d.object, tool, index, row)) d.rows.push_back(std::move(row));
  }
  // Sized to the rows: a toggle and a value field each, the scrolled window's
  // two ends and the OK check.
  d.items.assign(2 * d.rows.size() + 3, MT_item_s{});
  int n = 0;
  MT_initialize_item(&d.items[n], MT_KIND_SCROLL_BEGIN, "");
  d.items[n++].upper = UI_PARAM_kVisibleInheritanceRows;
  const bool dev = developer();
  int previous_toggle = -1;
  for (Row& row : d.rows) {
    // The position in the item array is also the index used to query the dialog, and the callbacks
    // find the value field at this number plus one.
    row.toggle = n;
    MT_item_s& toggle = d.items[n++];
    MT_initialize_item(&toggle, MT_KIND_TOGGLE, row.label.c_str());
    toggle.int_value = &row.inherited;
    // An own value can be switched to inherited by anyone, even for a fixed type. Turning an
    // inherited one into an own value takes a developer and a type that can be edited.
    toggle.sensitive = !row.inherited || (!is_fixed_type(row.type) && dev);
    MT_add_callback(&toggle, MT_REASON_VALUE_CHANGED, toggle_changed, &row);

    MT_item_s& value = d.items[n++];
    const int kind = row.field == Field::Integer ? MT_KIND_INTEGER : row.field == Field::Real ? MT_KIND_REAL : MT_KIND_TEXT;
    MT_initialize_item(&value, kind, "");
    if (kind == MT_KIND_INTEGER) value.int_value = &row.int_value;
    if (kind == MT_KIND_REAL) value.real_value = &row.real_value;
    if (kind == MT_KIND_TEXT) value.text_value = &row.text;
    value.sensitive = !is_fixed_type(row.type) && dev;
    MT_add_callback(&value, MT_REASON_VALUE_CHANGED, value_entered, &row);
    // The toggle and value of a row both hang below the previous row's toggle, which keeps them
    // level; the first row has nothing above it to attach to.
    if (previous_toggle >= 0) {
      mtVaAddExtendedAttributes(&toggle, {{MT_ATTR_ATTACH_TOP_WIDGET, {kAttachTop, previous_toggle}}});
      mtVaAddExtendedAttributes(&value, {{MT_ATTR_ATTACH_TOP_WIDGET, {kAttachTop, previous_toggle}}});
    }
    previous_toggle = row.toggle;
  }
  MT_initialize_item(&d.items[n++], MT_KIND_SCROLL_END, "");
  MT_item_s& check = d.items[n++];
  MT_initialize_item(&check, MT_KIND_OK_HOOK, "");
  check.dialog_fn = ok_check;
  // The hook receives the address of this structure, so the caller must build it in its final
  // place and keep it alive until the dialog returns.
  check.dialog_client = &d;
}

// Runs the dialog until it is answered with OK, Back or Cancel, and returns that answer.
int show(PARAM* object, const std::vector<int>& indexes) {
  std::string title = object->name().substr(0, kTitleNameLength) + platform::translate(" Parameter Inheritance");
  platform::HelpContextGuard help(kHelpContext);
  while (true) {
    // Any other answer comes round to here, and the rows are read afresh from the object,
    // including whatever the hook has already written. The index order stays as passed in, even if
    // a source has changed meanwhile.
    InheritanceDialog dialog;
    dialog.object = object;
    build(dialog, indexes);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    int answer = mtDialogExtended("Change parameter inheritance", title.c_str(), static_cast<int>(dialog.items.size()),
                                  dialog.items.data(), &attrs);
    if (answer == MT_ANSWER_OK || answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL) return answer;
  }
}

}  // namespace

std::vector<int> UI_PARAM_ask_inherited_attributes(const PARAM* object) {
  if (!object) return {};
  std::vector<int> list = prepare(object, collect(object));
  // The cut comes after the sort, so the entries lost are those sorting last. It also guarantees
  // that the list fits the fixed-size array of the overload below.
  if (list.size() > static_cast<std::size_t>(UI_PARAM_kMaxAttributes)) list.resize(UI_PARAM_kMaxAttributes);
  return list;
}

void UI_PARAM_ask_inherited_attributes(PARAM* object, int** indexes, int* count) {
  // The outputs are cleared first, so every early return leaves a null list and a zero count in
  // those the caller supplied.
  if (indexes) *indexes = nullptr;
  if (count) *count = 0;
  if (!object || !indexes || !count) return;
  std::vector<int> list = UI_PARAM_ask_inherited_attributes(static_cast<const PARAM*>(object));
  // The array has room for the maximum whatever the list's length, so an object with no attributes
  // still yields an array, with count 0. It is handed over to the caller and not released here.
  auto* array = static_cast<int*>(
      CMEM_private_alloc_persistent(sizeof(int) * UI_PARAM_kMaxAttributes, __FILE__, __LINE__));
  if (!array) return;  // out of memory: no list
  std::copy(list.begin(), list.end(), array);
  *indexes = array;
  *count = static_cast<int>(list.size());
}

// Fills the entry for one attribute and answers 1, or 0 for a null argument, an attribute without
// a description or an unlisted type.
int UI_PARAM_ask_inheritance_entry(const PARAM* object, int index, UI_PARAM_inheritance_entry_s* entry) {
  if (!object || !entry) return 0;
  *entry = UI_PARAM_inheritance_entry_s{};
  if (index == UI_PARAM_kToolMarker) {
    const PARAM* tool = tool_of(object);
    entry->type = CAM_ATT_TAG;
    entry->inherited = 1;
    platform::copy_bounded(entry->name, sizeof entry->name, platform::translate(kCutter));
    // The marker is answered with 1 even when the object has no tool; source and value then keep
    // their initial state.
    if (tool) {
      platform::copy_bounded(entry->source, sizeof entry->source, tool->name());
      platform::copy_bounded(entry->value, sizeof entry->value, format_int(tool->GetTag()));
    }
    return 1;
  }
  PARAM_att_description_s description;
  if (PARAM_ask_att_description(object, index, &description) != 0 || !is_listed_type(description.type)) return 0;
  entry->type = description.type;
  entry->inherited = object->ask_state(index) == ZQS::PARAM_STATE_OWN ? 0 : 1;
  platform::copy_bounded(entry->name, sizeof entry->name, platform::translate(description.label));
  // For a value set on the object the source is left as initialised, which tells it apart from a
  // default, whose source is the translated default text.
  if (entry->inherited) {
    const PARAM* source = object->ask_inheritance_source(index);
    platform::copy_bounded(entry->source, sizeof entry->source, source ? source->name() : platform::translate(kDefaultValue));
  }
  platform::copy_bounded(entry->value, sizeof entry->value, value_text(object, index, description.type));
  return 1;
}

int UI_PARAM_list(PARAM* object, int count, const int* indexes) {
  if (!object || count <= 0 || !indexes) return MT_ANSWER_CANCEL;
  // The caller's indexes pass through the same filter as collected ones, so duplicates and
  // attributes that cannot be inherited get no row.
  return show(object, prepare(object, std::vector<int>(indexes, indexes + count)));
}

void UI_PARAM_inheritance(RING_header_s* objects) {
  if (!objects) return;
  int n = 0;
  // The walk ends at a null link or after count nodes, whichever comes first, so it also stops if
  // the last node links back to the first. Nodes without an object are skipped but still counted.
  for (RING_node_s* node = objects->first; node && n < objects->count; node = node->next, ++n) {
    auto* object = static_cast<PARAM*>(node->app_data);
    if (!object) continue;
    std::vector<int> list = UI_PARAM_ask_inherited_attributes(object);
    // The answer is not used: the next object's dialog opens even after Cancel. Objects with
    // nothing to list open no dialog.
    if (!list.empty()) show(object, list);
  }
}
