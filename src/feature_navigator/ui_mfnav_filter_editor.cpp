// The "Filter" editor of the feature navigator's saved filters: a tree of
// criterion types with check boxes, the criteria all selected types share,
// the fields that make a criterion, and the lists of the filters saved in the
// registry and in the part (renamed in place, applied, deleted). Closing
// writes the registry and the part when their filters changed.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <strings.h>
#include <utility>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_filter.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/ask_ahead.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "host/toolkit/tree_app.hpp"
#include "host/toolkit/tree_dialog.hpp"
#include "host/toolkit/treelist.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

using ZQS::CamUI::MfNavApp;
using ZQS::CamUI::MfNavRegistryFilter;

namespace mfnav_filter_editor {

// Names this editor as the source of errors to the callback boundary in UI_MFNAV_filter.
constexpr const char* kSource = "ui_mfnav_filter";
constexpr const char* kNewFilter = "New Filter ";
// Used as an index into a name, so it has to follow any change of kNewFilter: index 11 is the
// first character behind "New Filter ", the "7" of "New Filter 7".
constexpr int kNewFilterPrefix = 11;  // the length of "New Filter "
// A number after "New Filter " above this is not counted (its successor
// could not be written).
constexpr long kLargestFilterNumber = 999999999;

// Items of the dialog.
enum Item : int {
  // The values are positions in the item array that build_items fills, so the order here and the
  // order of its rows have to change together. Code also walks kAttribute to kVectorMethod as one
  // range to show or hide the criterion fields; an item put between them joins that treatment.
  kCurrentGroup = 0,
  kCurrentLabel = 1,
  kActiveFiltersLabel = 2,
  kTypeTree = 3,
  kApplyChanges = 4,
  kSave = 5,
  kSaveInPart = 6,
  kCriteriaLabel = 7,
  kDeleteCriteria = 8,
  kClearFilter = 9,
  kCriteriaList = 10,
  kAttribute = 11,
  kOperator = 12,
  kValueText = 13,
  kValueWord = 14,
  kAnd = 15,
  kOr = 16,
  kVectorMethod = 17,
  kCurrentEnd = 18,
  kSavedGroup = 19,
  kRegistryList = 20,
  kRegistryApply = 21,
  kRegistryDelete = 22,
  kSavedEnd = 23,
  kPartGroup = 24,
  kPartList = 25,
  kPartApply = 26,
  kPartDelete = 27,
  kPartEnd = 28,
  kShowHook = 29,
  // The faces and bodies picked for "Geometry" (shown with that type only).
  kGeometrySelection = 30,
  // Sizes both the row table and the item array handed to the dialog, so it stays one more than
  // the last item.
  kItemCount = 31,
};

// Runs parallel to kSymbols: a criterion's operator index picks the menu word here and the symbol
// there. Index 3 is "Greater Than or Equal To" and " >= ".
constexpr const char* kOperators[] = {"Equal To",  "Greater Than", "Less Than", "Greater Than or Equal To",
                                      "Less Than or Equal To", "Not Equal To"};
constexpr const char* kSymbols[] = {" == ", " > ", " < ", " >= ", " <= ", " != "};
// These words are stored in criteria as they stand here and translated only for the menu, so a
// saved criterion does not depend on the language of the session. The position in the list is the
// position in the menu.
constexpr const char* kStatusWords[] = {"None", "Generated", "Incomplete", "Not Generated"};
constexpr const char* kOverriddenWords[] = {"Yes", "No"};
constexpr const char* kAxesWords[] = {"Not Available", "1", "2"};
constexpr int kUnchecked = 1, kChecked = 2;  // state images of the type tree's check boxes
// The two root rows carry negative numbers because a node's type is otherwise an index into the
// context's types; testing for type >= 0 is what keeps the roots out of that vector.
constexpr int kRootCommon = -2, kRootFeatures = -1;

std::string translated(const char* text) { return platform::translate(text); }

// Ignores case, unlike the exact comparison used for the names of saved filters.
bool same_name(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace mfnav_filter_editor

// The editor's state while its dialog is up.
struct UI_MFNAV_filter_context_t {
  // Holds the entries that types points to; PoolOwner in UI_MFNAV_filter deletes it when the
  // editor ends.
  CMEM_pool_s* pool = nullptr;
  // Set by shown and null again once the dialog has returned. The helpers that change items test
  // it, so settling a pending name after closing leaves the items alone.
  MT_dialog_s* dialog = nullptr;
  TL_tree_list* type_tree = nullptr;
  TL_tree_list* criteria_list = nullptr;
  // The first five are the common attributes, in the order of the settings; the feature types
  // follow. The selected flag of each entry is the editor's record of the tree's selection and
  // survives a refill of the tree.
  std::vector<UI_MFM_filter_type_t*> types;
  // The navigator's own record, edited in place: applying, renaming and deleting change it at
  // once, while the registry and the part are written only on closing.
  UI_MFM_data_t* data = nullptr;
  MfNavApp* app = nullptr;
  std::set<std::pair<std::string, int>, UI_MFM_attribute_less> attributes;
  std::vector<std::pair<std::string, int>> attribute_options;  // item 11's options, in the set's order
  std::string current_name;
  // The settings being edited, a copy apart from the saved filters. commit copies them into the
  // current filter; applying or deleting a saved filter replaces them.
  std::vector<UI_MFM_filter_setting_t> filter_settings;
  // The direction last constructed with "Vector Method", 0 for none. It becomes a criterion only
  // when the user presses "Or" or applies the changes.
  tag_t picked_direction = 0;
  TL_tree_list* registry_list = nullptr;
  // Counted from 1, with 0 for no row, so the filter of a row is at row - 1. While a new filter
  // waits for its name the row lies one past the filters in the record.
  int registry_row = 0;
  // True from save_new until the name is settled: the row is in the list, but the filter behind it
  // has not been made yet. Whoever makes the filter clears the flag first, so that it is made
  // once.
  bool new_registry_name_pending = false;
  // The settings differ from the current filter since they were last applied, loaded or saved.
  // This is about the edited settings; registry_changed and part_changed are about what has to be
  // written on closing.
  bool modified = false;
  bool registry_changed = false;
  // Copies of the criteria shared by the selected types, one per row of the criteria list at the
  // same position. Which rows are selected is kept here and is lost when rebuild_criteria makes
  // the list anew.
  std::vector<UI_MFM_filter_criterion_t> listed_criteria;
  TL_tree_list* part_list = nullptr;
  int part_row = 0;
  bool new_part_name_pending = false;
  bool part_changed = false;
  // 0 until a filter is applied, saved or deleted, then the kind of the filter worked on. Together
  // with current_name it identifies the current filter, and it is handed to the data record on
  // closing.
  int current_kind = 0;
  bool has_current = false;
  // True while fill_fields copies a criterion into the fields, so that the text and word fields
  // changing under the program do not count as the user's edits.
  bool loading = false;
  // What the selected criteria show: a direction's temporary display, highlighted faces and bodies.
  std::vector<int> temp_labels;
  // Objects highlighted by the editor, kept so that remove_highlights can undo exactly these.
  std::vector<tag_t> highlighted;
};

namespace mfnav_filter_editor {

using Context = UI_MFNAV_filter_context_t;

// ---------------------------------------------------------------------------
// Settings and criteria.

// The setting of a type: the common attributes by position, a feature type
// by the setting of the same name; null when there is none.
UI_MFM_filter_setting_t* setting_of(Context& c, int type) {
  // Root rows (-1, -2) and a missing selection (-1) end here, so callers may pass a type without
  // testing it first.
  if (type < 0 || type >= static_cast<int>(c.types.size())) return nullptr;
  if (type < UI_MFM_kCommonSettings)
    return type < static_cast<int>(c.filter_settings.size()) ? &c.filter_settings[type] : nullptr;
  // Feature types are matched by name, not position, because the settings of a saved filter may
  // come from a session with other features: they can lack a type of the work part or hold more
  // types than it has. The pointer returned is into filter_settings and does not outlive a
  // push_back to it.
  for (UI_MFM_filter_setting_t& s : c.filter_settings)
    if (s.name == c.types[type]->name) return &s;
  return nullptr;
}

// Gives indexes into c.types in ascending order; several are possible only among feature types,
// since TypeNode::OnSelected lets a common attribute stand alone.
std::vector<int> selected_types(const Context& c) {
  std::vector<int> out;
  for (std::size_t i = 0; i < c.types.size(); ++i)
    if (c.types[i]->selected) out.push_back(static_cast<int>(i));
  return out;
}

// Decides which fields are shown and what kind of criterion they make. With several feature types
// selected, the lowest index stands for all of them, which works because they share the same
// fields.
int first_selected_type(const Context& c) {
  for (std::size_t i = 0; i < c.types.size(); ++i)
    if (c.types[i]->selected) return static_cast<int>(i);
  return -1;
}

bool is_common(int type) { return type >= 0 && type < UI_MFM_kCommonSettings; }

std::string filter_name_at(const std::vector<UI_MFM_registry_filter_t>& filters, int row) {
  return row >= 1 && row <= static_cast<int>(filters.size()) ? filters[static_cast<std::size_t>(row - 1)].name
                                                              : std::string();
}

// Looks in both the registry and the part filters: a runtime filter is found by name alone, so one
// name in both lists could not be told apart. The comparison is exact, so names differing only in
// case count as different.
bool filter_name_exists(const UI_MFM_data_t& data, const std::string& name) {
  for (const auto* list : {&data.registry_filters, &data.part_filters})
    for (const UI_MFM_registry_filter_t& f : *list)
      if (f.name == name) return true;
  return false;
}

// Used to number new filters across both kinds. The pointers are into the data record's vectors
// and hold only until a filter is added or removed.
std::vector<const UI_MFM_registry_filter_t*> all_filters(const UI_MFM_data_t& data) {
  std::vector<const UI_MFM_registry_filter_t*> out;
  for (const auto* list : {&data.registry_filters, &data.part_filters})
    for (const UI_MFM_registry_filter_t& f : *list) out.push_back(&f);
  return out;
}

// ---------------------------------------------------------------------------
// Geometry shown for the selected criteria.

void remove_highlights(Context& c) {
  // Both lists are emptied after their display is undone, so calling this twice in a row is
  // harmless and callers do so freely before drawing a new selection.
  for (int label : c.temp_labels)
    DSS_TEMP_delete_by_label(DSS_TEMP_get_view_spec_from_opt(DSS_TEMP_VIEW_WORK), label, false);
  c.temp_labels.clear();
  for (tag_t tag : c.highlighted) DISP_unhighlight(tag);
  c.highlighted.clear();
}

void highlight(Context& c, const UI_MFM_filter_criterion_t& criterion) {
  // Only direction and geometry criteria get an object from the editor; the others keep tag 0 and
  // have nothing to display.
  if (criterion.object_tag == 0) return;
  if (criterion.name == UI_MFM_kDirection) {
    // An arrow along the direction from the origin, in the direction object's colour.
    DSS_TEMP_attrib_s attrib;
    attrib.color = OBJ_ask_color(criterion.object_tag);
    const double origin[3] = {0, 0, 0};
    const int label = DSS_TEMP_new_label();
    DSS_TEMP_display_coneheads(attrib, 5.0, 25.0, 0.5, 0, 1, origin, criterion.direction);
    DSS_TEMP_end_label();
    c.temp_labels.push_back(label);
  } else if (criterion.name == UI_MFM_kGeometry) {
    DISP_highlight(criterion.object_tag);
    c.highlighted.push_back(criterion.object_tag);
  }
}

// ---------------------------------------------------------------------------
// The dialog's items.

void set_sensitive(Context& c, int item, bool on) {
  if (c.dialog) mtChangeItemSensitivity(c.dialog, item, on);
}
void set_visible(Context& c, int item, bool on) {
  if (c.dialog) mtChangeItemVisibility(c.dialog, item, on);
}

// Both conditions are needed: commit writes into a saved filter, so without a current one there is
// nowhere for the changes to go, however much was edited.
void update_apply_changes(Context& c) { set_sensitive(c, kApplyChanges, c.modified && c.has_current); }

void set_modified(Context& c) {
  c.modified = true;
  update_apply_changes(c);
}

// Item 1: the current filter's name, hidden when it is empty.
void show_current_name(Context& c) {
  if (!c.dialog) return;
  if (c.current_name.empty()) {
    set_visible(c, kCurrentLabel, false);
    return;
  }
  // A part filter reads "Current Filter: New Filter 3 (part)"; a registry filter has no suffix.
  std::string label = translated("Current Filter") + ": " + c.current_name;
  if (c.current_kind == UI_MFM_FILTER_SAVED_PART) label += " (" + translated("part") + ")";
  mtChangeItemLabel(c.dialog, kCurrentLabel, label.c_str());
  set_visible(c, kCurrentLabel, true);
}

void set_options(Context& c, int item, const std::vector<std::string>& options) {
  // Holds pointers into the strings of options, so those strings have to live until the menu has
  // been filled; callers pass temporaries, which last until the call returns.
  std::vector<const char*> labels;
  for (const std::string& o : options) labels.push_back(o.c_str());
  MT_change_option_menu_options(c.dialog, item, static_cast<int>(labels.size()), labels.data());
}

// Taking the array by reference gives the length from its type, so a word added to one of the
// lists reaches its menu without a count to adjust.
template <std::size_t N>
std::vector<std::string> words(const char* const (&list)[N]) {
  std::vector<std::string> out;
  for (const char* w : list) out.push_back(translated(w));
  return out;
}

// Item 12: six operators, or "Equal To" alone for a text or logical
// attribute or none.
void fill_operators(Context& c, int attribute) {
  // The range is tested before the kind is read, so -1 (no attribute) or a menu position beyond
  // the options gives the narrow menu instead of reading past the vector.
  const bool narrow = attribute < 0 || attribute >= static_cast<int>(c.attribute_options.size()) ||
                      c.attribute_options[static_cast<std::size_t>(attribute)].second == UI_MFM_VALUE_TEXT ||
                      c.attribute_options[static_cast<std::size_t>(attribute)].second == UI_MFM_VALUE_LOGICAL;
  if (narrow) {
    set_options(c, kOperator, {translated(kOperators[0])});
  } else {
    set_options(c, kOperator, words(kOperators));
  }
  // Position 0 is "Equal To" in both menus, so a position left over from the longer menu does not
  // point past the shorter one. Callers that want another operator have to set it after this.
  mtSetItemInt(c.dialog, kOperator, 0);
}

// The attributes common to the selected feature types (names ignoring case).
void collect_attributes(Context& c) {
  // Starts with the attributes of the first selected feature type and strikes out what the next
  // ones lack. With {Depth, Diameter} and {DIAMETER, Width}, Diameter remains. The set compares
  // names only, so the value kind kept is that of the first type.
  c.attributes.clear();
  bool first = true;
  for (int type : selected_types(c)) {
    if (is_common(type)) continue;
    const auto& own = c.types[static_cast<std::size_t>(type)]->attributes;
    if (first) {
      c.attributes.insert(own.begin(), own.end());
      first = false;
      continue;
    }
    for (auto it = c.attributes.begin(); it != c.attributes.end();)
      it = own.count(*it) ? std::next(it) : c.attributes.erase(it);
  }
  // The menu is filled from this vector in the same order, so the position of the attribute menu
  // is an index into it.
  c.attribute_options.assign(c.attributes.begin(), c.attributes.end());
}

// The fields of the first selected type.
void show_fields(Context& c) {
  // With no type selected, shown stays empty and the loops at the end hide every criterion field.
  const int type = first_selected_type(c);
  std::vector<int> shown;
  if (type >= 0) {
    const std::string& name = c.types[static_cast<std::size_t>(type)]->name;
    const bool status = name == UI_MFM_kOperationStatus;
    if (status || name == UI_MFM_kOverridden || name == UI_MFM_kNumberOfAxes) {
      set_options(c, kAttribute, {translated(name.c_str())});
      // This menu has two entries, so position 1 means "Not Equal To" here, while in the six-entry
      // menu of a feature attribute position 1 means "Greater Than". A stored operator index can
      // be read only together with the attribute it belongs to.
      set_options(c, kOperator, {translated(kOperators[0]), translated(kOperators[5])});
      set_options(c, kValueWord, status                          ? words(kStatusWords)
                                 : name == UI_MFM_kOverridden ? words(kOverriddenWords)
                                                              : words(kAxesWords));
      shown = {kAttribute, kOperator, kValueWord, status ? kOr : kAnd};
    } else if (name == UI_MFM_kDirection) {
      shown = {kOr, kVectorMethod};
      mtPromptArea(translated("Select vector as direction filter criterion"));
    } else if (name == UI_MFM_kGeometry) {
      shown = {kOr, kGeometrySelection};
      mtPromptArea(translated("Select bodies or faces as geometry filter criteria"));
    } else {
      // Has to come before the menus are filled, since both the attribute names and the operators
      // for the first attribute are taken from attribute_options.
      collect_attributes(c);
      std::vector<std::string> names;
      for (const auto& a : c.attribute_options) names.push_back(a.first);
      set_options(c, kAttribute, names);
      mtSetItemInt(c.dialog, kAttribute, 0);
      fill_operators(c, c.attribute_options.empty() ? -1 : 0);
      shown = {kAttribute, kOperator, kValueText, kAnd};
    }
  }
  // Items 11 to 17 lie side by side and are handled as a range; the geometry selection is item 30,
  // outside it, and needs its own call.
  for (int item = kAttribute; item <= kVectorMethod; ++item)
    set_visible(c, item, std::find(shown.begin(), shown.end(), item) != shown.end());
  set_visible(c, kGeometrySelection, std::find(shown.begin(), shown.end(), kGeometrySelection) != shown.end());
}

// ---------------------------------------------------------------------------
// Tree nodes.

class TypeNode : public ZQS::ZQTL_node {
 public:
  // Nodes are made with new as their row is inserted and delete themselves when the tree removes
  // the row. No pointer to one may be kept across TL_delete_all_items, and OnRemoveFromTree may
  // not touch a member after the delete.
  TypeNode(Context* c, int type) : c_(c), type_(type) {}
  void OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) override;
  void OnStateChange(TL_tree_list* list, TL_item_s* item, unsigned old_state, unsigned new_state) override;
  char* GetStateIconName(int state) override {
    return ZQS::CamUI::MfNav_persistent_text(state == kChecked ? "checked" : state == kUnchecked ? "unchecked" : "");
  }
  void OnRemoveFromTree(TL_tree_list*, TL_item_s*) override {
    destroy();
    delete this;
  }
  int Type() const { return type_; }

 private:
  Context* c_;
  int type_;
};

class CriterionNode : public ZQS::ZQTL_node {
 public:
  // The position is an index into listed_criteria at the time the rows were filled, so the rows
  // have to be refilled whenever that vector is replaced; rebuild_criteria does both.
  CriterionNode(Context* c, int position) : c_(c), position_(position) {}
  void OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) override;
  void OnRemoveFromTree(TL_tree_list*, TL_item_s*) override {
    destroy();
    delete this;
  }

 private:
  Context* c_;
  int position_;
};

class SavedNode : public ZQS::ZQTL_node {
 public:
  // One class serves both saved lists; the kind picks the list, row, flags and buttons through
  // helpers such as list_of and row_of.
  SavedNode(Context* c, int kind) : c_(c), kind_(kind) {}
  void OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) override;
  // Returning null keeps an edit from starting; only a cell of the first column, the name, can be
  // edited.
  void* OnBeginLabelEdit(TL_tree_list*, TL_cell_t* cell) override { return cell && cell->column == 0 ? this : nullptr; }
  int OnEndLabelEdit(TL_tree_list* list, TL_cell_t* cell, const char* text) override;
  void OnRemoveFromTree(TL_tree_list*, TL_item_s*) override {
    destroy();
    delete this;
  }

 private:
  Context* c_;
  int kind_;
};

// Null when the row's data is not a TypeNode, which callers test before using it.
TypeNode* type_node(TL_tree_list* list, TL_item_s* row) { return dynamic_cast<TypeNode*>(TL_ask_item_data(list, row)); }

// ---------------------------------------------------------------------------
// The criteria list (item 10).

void fill_criteria_rows(Context& c) {
  if (!c.criteria_list) return;
  TL_delete_all_items(c.criteria_list);
  const std::vector<int> selected = selected_types(c);
  // The icon follows the button that adds criteria for the type: "or" for status, direction and
  // geometry, where show_fields offers "Or", and a plus for the types that offer "And". Several
  // selected types are feature types and get the plus.
  bool single_or = false;
  if (selected.size() == 1) {
    const std::string& name = c.types[static_cast<std::size_t>(selected[0])]->name;
    single_or = name == UI_MFM_kOperationStatus || name == UI_MFM_kDirection || name == UI_MFM_kGeometry;
  }
  for (std::size_t i = 0; i < c.listed_criteria.size(); ++i) {
    TL_item_s* row = TL_insert_item(c.criteria_list, TL_ITEM_ROOT, TL_ITEM_LAST, c.listed_criteria[i].display_text.c_str(),
                                    new CriterionNode(&c, static_cast<int>(i)));
    const char* icon = single_or ? "operator_or" : "plus";
    TL_set_item_icons(c.criteria_list, row, icon, icon);
  }
}

void rebuild_criteria(Context& c) {
  // The displayed objects belong to the selected rows, and the new list starts with none selected,
  // so the display is undone first.
  remove_highlights(c);
  std::vector<const std::vector<UI_MFM_filter_criterion_t>*> lists;
  // Stands in for a selected type that has no setting. It is static because lists keeps its
  // address, and being empty it makes the shared criteria empty too: a type without criteria
  // shares none.
  static const std::vector<UI_MFM_filter_criterion_t> kNone;
  for (int type : selected_types(c)) {
    const UI_MFM_filter_setting_t* s = setting_of(c, type);
    lists.push_back(s ? &s->criteria : &kNone);
  }
  // For types with {Depth > 5, Diameter == 8} and {Diameter == 8}, the list shows "Diameter == 8"
  // alone. The result is a copy, so changes to it do not reach the settings by themselves.
  c.listed_criteria = UI_MFM_filter_common_criteria(lists);
  fill_criteria_rows(c);
  // No row is selected after a refill, so there is nothing to delete, and the fields disabled by a
  // multiple selection become usable again.
  set_sensitive(c, kDeleteCriteria, false);
  set_sensitive(c, kClearFilter, !c.listed_criteria.empty());
  for (int item : {kAttribute, kOperator, kValueText}) set_sensitive(c, item, true);
}

// ---------------------------------------------------------------------------
// The type tree (item 3).

void fill_type_tree(Context& c) {
  TL_tree_list* list = c.type_tree;
  if (!list) return;
  TL_delete_all_items(list);
  TL_item_s* common = TL_insert_item(list, TL_ITEM_ROOT, TL_ITEM_LAST, translated("Common Attributes").c_str(),
                                     new TypeNode(&c, kRootCommon));
  TL_item_s* features = TL_insert_item(list, TL_ITEM_ROOT, TL_ITEM_LAST, translated("Feature Types").c_str(),
                                       new TypeNode(&c, kRootFeatures));
  // The rows are marked only after the whole tree stands and its branches are open.
  std::vector<std::pair<TL_item_s*, int>> selected;
  for (std::size_t i = 0; i < c.types.size(); ++i) {
    UI_MFM_filter_type_t* type = c.types[i];
    // A type without features is one of the five common attributes, so this picks the branch
    // without looking at the index.
    const bool common_type = type->features.empty();
    TL_item_s* row = TL_insert_item(list, common_type ? common : features, TL_ITEM_LAST,
                                    translated(type->name.c_str()).c_str(), new TypeNode(&c, static_cast<int>(i)));
    const UI_MFM_filter_setting_t* s = setting_of(c, static_cast<int>(i));
    // The check box follows the settings, not the other way round, so refilling the tree after
    // another filter was loaded shows that filter's types. A type the filter has no setting for
    // comes up unchecked.
    type->checked = s && s->enabled;
    TL_set_state_image(list, row, type->checked ? kChecked : kUnchecked);
    if (type->selected) selected.push_back({row, static_cast<int>(i)});
  }
  TL_expand_item(list, common, TL_EXPAND);
  // The feature branch can be empty when the work part has no features, and is then left alone.
  if (TL_ask_first_child(list, features)) TL_expand_item(list, features, TL_EXPAND);
  // The program's selection: the types keep their flags, nothing is rebuilt for each row.
  for (const auto& [row, type] : selected) TL_set_item_state(list, row, TL_STATE_SELECTED, TL_STATE_SELECTED);
}

void TypeNode::OnSelected(TL_tree_list* list, TL_cell_t*, bool selected) {
  Context& c = *c_;
  // Deselecting narrows the selection, so the shared attributes and criteria are worked out again;
  // with two feature types, dropping one may bring back criteria that only the other has.
  if (!selected) {
    if (type_ >= 0) c.types[static_cast<std::size_t>(type_)]->selected = false;
    show_fields(c);
    rebuild_criteria(c);
    return;
  }
  // A feature type goes with other feature types; a common attribute or a root stands alone.
  const bool feature_type = type_ >= UI_MFM_kCommonSettings;
  // The rows are gathered before any is deselected, because taking a row out of the selection
  // while walking it would upset the walk. Picking "Overridden" with two feature types selected
  // puts both in here; picking a third feature type puts in none.
  std::vector<TL_item_s*> others;
  for (TL_item_s* r = TL_ask_first_selected_item(list); r; r = TL_ask_next_selected_item(list, r)) {
    TypeNode* node = type_node(list, r);
    if (!node || node == this) continue;
    if (!feature_type || node->Type() < UI_MFM_kCommonSettings) others.push_back(r);
  }
  for (TL_item_s* r : others) {
    // The flag is cleared directly as well as the tree's state, so c.types agrees with the tree
    // whether or not the state change calls back.
    if (TypeNode* node = type_node(list, r); node && node->Type() >= 0)
      c.types[static_cast<std::size_t>(node->Type())]->selected = false;
    TL_set_item_state(list, r, 0, TL_STATE_SELECTED);
  }
  if (type_ >= 0) c.types[static_cast<std::size_t>(type_)]->selected = true;
  show_fields(c);
  rebuild_criteria(c);
}

void TypeNode::OnStateChange(TL_tree_list* list, TL_item_s* item, unsigned, unsigned new_state) {
  Context& c = *c_;
  // The two roots have no setting, so a click on them changes nothing.
  if (type_ < 0) return;
  const bool checked = new_state == kChecked;
  // Keeps three things in step for one row: the type's flag, the enabled flag of its setting and
  // the image shown. A type without a setting changes only its flag and image.
  auto check = [&](TL_item_s* row, int type) {
    c.types[static_cast<std::size_t>(type)]->checked = checked;
    if (UI_MFM_filter_setting_t* s = setting_of(c, type)) s->enabled = checked;
    TL_set_state_image(list, row, checked ? kChecked : kUnchecked);
  };
  check(item, type_);
  // A click on one box gives its new state to the other selected rows too, so several feature
  // types can be switched on or off at once. They take the clicked state and are not each toggled.
  for (TL_item_s* r = TL_ask_first_selected_item(list); r; r = TL_ask_next_selected_item(list, r))
    if (TypeNode* node = type_node(list, r); node && node != this && node->Type() >= 0) check(r, node->Type());
  set_modified(c);
}

// ---------------------------------------------------------------------------
// Selecting criteria.

int position_of(const char* const* list, int count, const std::string& word) {
  for (int i = 0; i < count; ++i)
    if (same_name(word, list[i])) return i;
  // An unknown word falls back to the first entry, so the menu is left with a valid position.
  return 0;
}

void fill_fields(Context& c, const UI_MFM_filter_criterion_t& criterion) {
  // The fields set below can report a value change; value_changed looks at this flag before
  // marking the text or word as edited.
  c.loading = true;
  const int type = first_selected_type(c);
  const std::string name = type >= 0 ? c.types[static_cast<std::size_t>(type)]->name : std::string();
  if (name == UI_MFM_kOperationStatus) {
    mtSetItemInt(c.dialog, kValueWord, position_of(kStatusWords, 4, criterion.string_value));
  } else if (name == UI_MFM_kOverridden) {
    mtSetItemInt(c.dialog, kValueWord, same_name(criterion.string_value, "Yes") ? 0 : 1);
  } else if (name == UI_MFM_kNumberOfAxes) {
    mtSetItemInt(c.dialog, kValueWord,
                 criterion.string_value == "1" ? 1 : criterion.string_value == "2" ? 2 : 0);
  } else if (!is_common(type) && type >= 0) {
    // The names are compared ignoring case, as they are in the attribute set, so a criterion finds
    // its entry even if another feature type writes the attribute differently.
    for (std::size_t i = 0; i < c.attribute_options.size(); ++i)
      if (same_name(c.attribute_options[i].first, criterion.name.c_str())) {
        mtSetItemInt(c.dialog, kAttribute, static_cast<int>(i));
        fill_operators(c, static_cast<int>(i));
      }
  }
  // Has to follow the attribute: fill_operators puts the operator back to position 0, which would
  // lose the criterion's own. Direction and geometry criteria have no operator field.
  if (name != UI_MFM_kDirection && name != UI_MFM_kGeometry && criterion.operator_index >= 0)
    mtSetItemInt(c.dialog, kOperator, criterion.operator_index);
  std::string text = criterion.string_value;
  // A criterion without its written text shows its stored value instead: an integer 8 as "8", a
  // real 12.5 as "12.500000", a logical as "TRUE" or "FALSE".
  if (text.empty()) {
    char buffer[64] = "";
    switch (criterion.value_kind) {
      case UI_MFM_VALUE_INTEGER: std::snprintf(buffer, sizeof buffer, "%d", criterion.integer_value); break;
      case UI_MFM_VALUE_REAL: std::snprintf(buffer, sizeof buffer, "%f", criterion.real_value); break;
      case UI_MFM_VALUE_LOGICAL: std::snprintf(buffer, sizeof buffer, "%s", criterion.logical_value ? "TRUE" : "FALSE"); break;
      default: break;
    }
    text = buffer;
  }
  mtSetItemText(c.dialog, kValueText, text.c_str());
  c.loading = false;
}

void CriterionNode::OnSelected(TL_tree_list* list, TL_cell_t*, bool selected) {
  Context& c = *c_;
  // listed_criteria can be shorter than the rows for a moment: delete_saved empties it and
  // rebuild_criteria replaces it before the old rows are removed. A row reporting then is ignored.
  if (position_ < 0 || position_ >= static_cast<int>(c.listed_criteria.size())) return;
  UI_MFM_filter_criterion_t& criterion = c.listed_criteria[static_cast<std::size_t>(position_)];
  criterion.selected = selected;
  // What the selection shows is drawn again for the rows selected now.
  remove_highlights(c);
  for (const UI_MFM_filter_criterion_t& listed : c.listed_criteria)
    if (listed.selected) highlight(c, listed);
  if (selected) fill_fields(c, criterion);
  // Asked from the tree, so it counts the other rows too: any selected row allows deleting, while
  // two or more disable the fields, which can show and change just one criterion.
  const int count = TL_ask_selected_count(list);
  set_sensitive(c, kDeleteCriteria, count > 0);
  for (int item : {kAttribute, kOperator, kValueText}) set_sensitive(c, item, count < 2);
}

// ---------------------------------------------------------------------------
// Making criteria from the fields.

void refuse_value() {
  mtErrorDialog(translated("Filter"), {translated("The value does not match the attribute's type.")});
}

// A criterion of a common attribute with a word.
UI_MFM_filter_criterion_t word_criterion(Context& c, const std::string& name) {
  UI_MFM_filter_criterion_t out;
  out.name = name;
  out.value_kind = UI_MFM_VALUE_TEXT;
  // The position in the two-entry menu: 0 is "Equal To" and 1 "Not Equal To". It is stored as it
  // is, which is why the text below takes kSymbols[5] for anything but 0.
  out.operator_index = mtAskItemInt(c.dialog, kOperator);
  const char* const* list = name == UI_MFM_kOperationStatus ? kStatusWords
                            : name == UI_MFM_kOverridden   ? kOverriddenWords
                                                           : kAxesWords;
  // The lists differ in length, and the clamp below keeps a position outside the chosen list from
  // reading past its end.
  const int count = name == UI_MFM_kOperationStatus ? 4 : name == UI_MFM_kOverridden ? 2 : 3;
  const int word = std::clamp(mtAskItemInt(c.dialog, kValueWord), 0, count - 1);
  out.string_value = list[word];
  // With status, position 1 and "Generated" this gives "Operation Status != Generated". This text
  // is also how add_criterion and delete_criteria recognise a criterion in the settings.
  out.display_text = name + (out.operator_index == 0 ? kSymbols[0] : kSymbols[5]) + out.string_value;
  return out;
}

// What the fields made: nothing (no value, no direction picked), a
// criterion, or a value refused with a message.
enum Made : int { kMadeNothing = 0, kMadeCriterion = 1, kMadeRefused = 2 };

// A criterion of a feature type's attribute from items 11 to 13: nothing for
// an empty text or no attribute; refused (after the message) when the text
// does not read as the attribute's kind.
int attribute_criterion(Context& c, UI_MFM_filter_criterion_t* out) {
  const std::string text = mtAskItemText(c.dialog, kValueText);
  const int attribute = mtAskItemInt(c.dialog, kAttribute);
  // An empty text gives nothing without a message, so pressing "And" or applying with an empty
  // field is not treated as a mistake.
  if (text.empty() || attribute < 0 || attribute >= static_cast<int>(c.attribute_options.size())) return kMadeNothing;
  const auto& [name, kind] = c.attribute_options[static_cast<std::size_t>(attribute)];
  UI_MFM_filter_criterion_t made;
  // Values are read and shown in upper case, so "true" is taken as TRUE, "1e3" as the real 1E3,
  // and "h7" and "H7" make the same criterion text.
  const std::string upper = UI_MFM_upper_cased(text);
  if (!UI_MFM_filter_read_value(upper, kind, &made)) {
    refuse_value();
    return kMadeRefused;
  }
  // The value was read into a local criterion first, so the caller's is left untouched when the
  // text is refused.
  made.name = name;
  made.value_kind = kind;
  int op = mtAskItemInt(c.dialog, kOperator);
  if (op < 0 || op > 5) op = 0;
  made.operator_index = op;
  // A real attribute Depth with operator 3 and the text 12.5 gives "Depth >= 12.5". The text keeps
  // what was typed, so 5 and 5.0 make two different criteria.
  made.display_text = name + kSymbols[op] + upper;
  *out = std::move(made);
  return kMadeCriterion;
}

// A direction criterion of the picked direction.
bool direction_criterion(Context& c, UI_MFM_filter_criterion_t* out) {
  // 0 means that no direction has been constructed in this editor yet.
  if (c.picked_direction == 0) return false;
  UI_MFM_filter_criterion_t made;
  made.name = UI_MFM_kDirection;
  made.value_kind = UI_MFM_VALUE_DIRECTION;
  made.operator_index = UI_MFM_OPERATOR_NONE;
  // The vector is read once and kept next to the tag, so the text and the displayed arrow use the
  // numbers as they were when the criterion was made.
  DIRR_ask_direction(c.picked_direction, made.direction);
  made.object_tag = c.picked_direction;
  char buffer[160];
  // Shows three decimals, so the Z direction reads "Direction == (0.000 0.000 1.000)"; the
  // criterion itself keeps the full values.
  std::snprintf(buffer, sizeof buffer, "Direction == (%.3f %.3f %.3f)", made.direction[0], made.direction[1],
                made.direction[2]);
  made.display_text = buffer;
  *out = std::move(made);
  return true;
}

// The criterion the fields make for the first selected type.
int criterion_from_fields(Context& c, int type, UI_MFM_filter_criterion_t* out) {
  // Branches on the name in the same groups as show_fields, since it reads the items which that
  // function filled and made visible. A new common attribute has to be added in both.
  const std::string& name = c.types[static_cast<std::size_t>(type)]->name;
  if (name == UI_MFM_kOperationStatus || name == UI_MFM_kOverridden || name == UI_MFM_kNumberOfAxes) {
    *out = word_criterion(c, name);
    return kMadeCriterion;
  }
  if (name == UI_MFM_kDirection) return direction_criterion(c, out) ? kMadeCriterion : kMadeNothing;
  // Geometry comes from the selection item and can give several criteria at once, so add_geometry
  // makes them and the fields give nothing.
  if (name == UI_MFM_kGeometry) return kMadeNothing;
  return attribute_criterion(c, out);
}

// One "Geometry" criterion per face or body picked, appended to the
// "Geometry" setting and the list; the selection is emptied.
void add_geometry(Context& c) {
  const std::vector<tag_t> picked = SEL_ask_selected(c.dialog, kGeometrySelection);
  // Without a pick nothing counts as changed, so "Or" with an empty selection does not enable
  // "Apply Changes".
  if (picked.empty()) return;
  // 3 is the position of "Geometry" among the common attributes.
  UI_MFM_filter_setting_t* geometry = setting_of(c, 3);
  for (tag_t object : picked) {
    UI_MFM_filter_criterion_t made;
    made.name = UI_MFM_kGeometry;
    made.operator_index = UI_MFM_OPERATOR_NONE;
    made.object_tag = object;
    int type = 0, subtype = 0;
    made.display_text = DISP_ask_displayable(object, &type, &subtype) && subtype == 2 ? "face" : "body";
    if (geometry) geometry->criteria.push_back(made);
    c.listed_criteria.push_back(made);
  }
  // Emptied once the objects are stored, so that a later "Or" or "Apply Changes" does not add the
  // same objects again.
  SEL_clear_selection(c.dialog, kGeometrySelection);
  rebuild_criteria(c);
  set_modified(c);
}

void add_criterion(Context& c) {
  // The settings are filled from the types before the dialog opens and replaced as a whole by a
  // saved filter's.
  HOST_ASSERT_TEXT(!c.filter_settings.empty(), "!ui_mfnav_filter->filter_settings.empty()");
  const int type = first_selected_type(c);
  if (type < 0) return;
  if (c.types[static_cast<std::size_t>(type)]->name == UI_MFM_kGeometry) {
    add_geometry(c);
    return;
  }
  UI_MFM_filter_criterion_t made;
  // Nothing made and a refused value end the same way here; the message for a refusal has been
  // shown already.
  if (criterion_from_fields(c, type, &made) != kMadeCriterion) return;
  if (made.name == UI_MFM_kDirection) {
    if (UI_MFM_filter_setting_t* s = setting_of(c, 2)) s->criteria.push_back(made);
  }
  c.listed_criteria.push_back(made);
  // Every selected feature type gets its own copy, because the list shows only criteria that all
  // selected types share; one added to a single type would vanish from it again.
  for (int t : selected_types(c)) {
    const std::string& name = c.types[static_cast<std::size_t>(t)]->name;
    if (name == UI_MFM_kDirection || name == UI_MFM_kGeometry) continue;
    UI_MFM_filter_setting_t* s = setting_of(c, t);
    // A filter loaded from storage may know nothing of a type of this part. The type then gets an
    // enabled setting. The pointer is taken again after push_back, which may move the settings.
    if (!s) {
      c.filter_settings.push_back({name, true, {}});
      s = &c.filter_settings.back();
    }
    // A criterion that one of the types already has is not added to it twice, while the other
    // types still receive it. Texts are compared, so "Depth > 5" and "Depth > 5.0" count as
    // different.
    const bool there = std::any_of(s->criteria.begin(), s->criteria.end(),
                                   [&](const UI_MFM_filter_criterion_t& k) { return k.display_text == made.display_text; });
    if (!there) s->criteria.push_back(made);
  }
  rebuild_criteria(c);
  set_modified(c);
}

// Removes the criteria from the settings of every selected type (the first
// of the same display text in each).
void delete_criteria(Context& c, bool selected_only) {
  // The criteria are copied out first because they are looked up once in each selected type. They
  // come from the list, so clearing with two types selected removes what both share; a criterion
  // only one of them has stays in its setting.
  std::vector<UI_MFM_filter_criterion_t> gone;
  for (const UI_MFM_filter_criterion_t& k : c.listed_criteria)
    if (!selected_only || k.selected) gone.push_back(k);
  for (int t : selected_types(c)) {
    UI_MFM_filter_setting_t* s = setting_of(c, t);
    if (!s) continue;
    for (const UI_MFM_filter_criterion_t& k : gone) {
      auto it = std::find_if(s->criteria.begin(), s->criteria.end(),
                             [&](const UI_MFM_filter_criterion_t& h) { return h.display_text == k.display_text; });
      if (it != s->criteria.end()) s->criteria.erase(it);
    }
  }
  remove_highlights(c);
  set_modified(c);
  // Builds the list from the shortened settings, which also drops the selection and disables
  // "Delete" again.
  rebuild_criteria(c);
}

// ---------------------------------------------------------------------------
// Saved filters.

std::vector<UI_MFM_registry_filter_t>& filters_of(Context& c, int kind) {
  // This and the helpers below turn a kind into the matching member or item, so that saving,
  // applying and deleting are written once for both lists. Anything other than the part kind is
  // treated as the registry.
  return kind == UI_MFM_FILTER_SAVED_PART ? c.data->part_filters : c.data->registry_filters;
}
TL_tree_list* list_of(Context& c, int kind) { return kind == UI_MFM_FILTER_SAVED_PART ? c.part_list : c.registry_list; }
int& row_of(Context& c, int kind) { return kind == UI_MFM_FILTER_SAVED_PART ? c.part_row : c.registry_row; }
bool& pending_of(Context& c, int kind) {
  return kind == UI_MFM_FILTER_SAVED_PART ? c.new_part_name_pending : c.new_registry_name_pending;
}
bool& changed_of(Context& c, int kind) { return kind == UI_MFM_FILTER_SAVED_PART ? c.part_changed : c.registry_changed; }
int apply_item(int kind) { return kind == UI_MFM_FILTER_SAVED_PART ? kPartApply : kRegistryApply; }
int delete_item(int kind) { return kind == UI_MFM_FILTER_SAVED_PART ? kPartDelete : kRegistryDelete; }

// Null when the navigator has no filter of this name or it is of another class. The lookup goes by
// name, so a rename has to reach the runtime filter and the record together.
MfNavRegistryFilter* runtime_filter(Context& c, const std::string& name) {
  return dynamic_cast<MfNavRegistryFilter*>(c.app->FindFilter(name.c_str()));
}

// The list box of a kind: one row per filter, the row of its current row selected.
void fill_saved_list(Context& c, int kind) {
  TL_tree_list* list = list_of(c, kind);
  if (!list) return;
  TL_delete_all_items(list);
  const auto& filters = filters_of(c, kind);
  int& row = row_of(c, kind);
  // Brings a row left over from a longer list back into range: row 4 with three filters becomes 3,
  // and an empty list gives 0, which also disables both buttons.
  row = std::clamp(row, 0, static_cast<int>(filters.size()));
  for (std::size_t i = 0; i < filters.size(); ++i) {
    TL_item_s* item = TL_insert_item(list, TL_ITEM_ROOT, TL_ITEM_LAST, filters[i].name.c_str(), new SavedNode(&c, kind));
    if (static_cast<int>(i) + 1 == row) TL_set_item_state(list, item, TL_STATE_SELECTED, TL_STATE_SELECTED);
  }
  set_sensitive(c, apply_item(kind), row > 0);
  set_sensitive(c, delete_item(kind), row > 0);
}

// The edited settings become the current filter of the context's kind: in
// the data record and in the navigator's runtime filter of that name.
void commit(Context& c) {
  // A kind that is not the registry counts as the part, so the 0 of an editor without a current
  // filter gives the part as well; the row then decides whether there is a filter.
  const int kind = c.current_kind == UI_MFM_FILTER_SAVED_REGISTRY ? UI_MFM_FILTER_SAVED_REGISTRY : UI_MFM_FILTER_SAVED_PART;
  // The target is the row selected in the list of that kind, so the row has to be right before
  // this is called. Row 0 asks for index -1, for which no filter is expected.
  const int row = row_of(c, kind);
  UI_MFM_registry_filter_t* filter =
      kind == UI_MFM_FILTER_SAVED_REGISTRY ? c.data->GetRegistryFilter(row - 1) : c.data->GetPartFilter(row - 1);
  HOST_ASSERT_TEXT(filter != nullptr, "pFilter != NULL");
  if (!filter) return;
  if (kind == UI_MFM_FILTER_SAVED_REGISTRY) {
    c.data->current_registry_filter = row - 1;
  } else {
    c.data->current_part_filter = row - 1;
  }
  // Three copies are brought into step: the settings in force, the saved filter in the record and
  // the runtime filter's own record. apply_saved reads the last one back over the second, so
  // leaving it out would undo the change on the next "Apply".
  c.data->applied_settings = c.filter_settings;
  filter->filter_settings = c.filter_settings;
  if (MfNavRegistryFilter* runtime = runtime_filter(c, filter->name))
    if (UI_MFM_registry_filter_t* record = runtime->GetRegistryFilter()) record->filter_settings = c.filter_settings;
}

void apply_changes(Context& c) {
  // Repeats the condition of the button, since commit relies on there being a current filter.
  if (!c.modified || !c.has_current) return;
  const int type = first_selected_type(c);
  // Faces and bodies picked for "Geometry" are added as when adding.
  if (type >= 0 && c.types[static_cast<std::size_t>(type)]->name == UI_MFM_kGeometry) add_geometry(c);
  if (type >= 0) {
    UI_MFM_filter_criterion_t made;
    const int outcome = criterion_from_fields(c, type, &made);
    // A value text that does not read as the attribute's kind was refused: nothing changes.
    if (outcome == kMadeRefused) return;
    const bool built = outcome == kMadeCriterion;
    // The first selected criterion is the one the fields replace. With none selected, or nothing
    // made from the fields, the settings are committed as they already stand, for instance after
    // only check boxes changed.
    auto row = std::find_if(c.listed_criteria.begin(), c.listed_criteria.end(),
                            [](const UI_MFM_filter_criterion_t& k) { return k.selected; });
    if (built && row != c.listed_criteria.end()) {
      for (int t : selected_types(c)) {
        UI_MFM_filter_setting_t* s = setting_of(c, t);
        if (!s) continue;
        auto same = std::find_if(s->criteria.begin(), s->criteria.end(),
                                 [&](const UI_MFM_filter_criterion_t& k) { return k.name == row->name; });
        if (same != s->criteria.end()) *same = made;
      }
      *row = made;
    }
  }
  rebuild_criteria(c);
  changed_of(c, c.current_kind == UI_MFM_FILTER_SAVED_REGISTRY ? UI_MFM_FILTER_SAVED_REGISTRY : UI_MFM_FILTER_SAVED_PART) =
      true;
  // Comes after the criteria have reached filter_settings, which is what gets copied into the
  // filter.
  commit(c);
  c.modified = false;
  update_apply_changes(c);
}

// A filter whose row waits for its name is made under the name the row shows
// when the user goes on to something else (the edit is left unfinished).
void settle_pending(Context& c) {
  for (int kind : {UI_MFM_FILTER_SAVED_REGISTRY, UI_MFM_FILTER_SAVED_PART}) {
    bool& pending = pending_of(c, kind);
    if (!pending) continue;
    // Cleared before the edit is cancelled: OnEndLabelEdit reads the same flag and would make the
    // filter a second time if the cancel reached it.
    pending = false;
    TL_tree_list* list = list_of(c, kind);
    if (list) TL_cancel_label_edit(list);
    std::string name = c.current_name;
    // The name was free when the row was made, but another filter may have taken it since; the
    // next free number is used then.
    if (filter_name_exists(*c.data, name)) name = UI_MFM_filter_new_name(all_filters(*c.data));
    if (kind == UI_MFM_FILTER_SAVED_PART) {
      c.app->AddPartFilter(name, c.filter_settings);
    } else {
      c.app->AddRegistryFilter(name, c.filter_settings);
    }
    c.current_name = name;
    fill_saved_list(c, kind);
    show_current_name(c);
  }
}

void save_new(Context& c, int kind) {
  // A row still waiting for its name is finished first, so that at most one waits at a time and
  // its name counts when the new number is chosen.
  settle_pending(c);
  const std::string name = UI_MFM_filter_new_name(all_filters(*c.data));
  TL_tree_list* list = list_of(c, kind);
  if (!list) return;
  TL_item_s* row = TL_insert_item(list, TL_ITEM_ROOT, TL_ITEM_LAST, name.c_str(), new SavedNode(&c, kind));
  // The row is shown before its filter exists, so its position is one past the filters in the
  // record. The filter itself is made by OnEndLabelEdit, or by settle_pending when the edit is
  // left.
  const int position = static_cast<int>(filters_of(c, kind).size()) + 1;
  row_of(c, kind) = position;
  MT_set_active_property_page(c.dialog, kind == UI_MFM_FILTER_SAVED_PART ? kPartGroup : kSavedGroup);
  TL_select_item(list, row, TL_SELECT_ONLY);
  row_of(c, kind) = position;
  TL_begin_label_edit(list, row, 0);
  pending_of(c, kind) = true;
  // Set now although the filter is made later: each way of ending the edit makes it, and closing
  // settles it before anything is written.
  changed_of(c, kind) = true;
  c.modified = false;
  // The new filter is the current one from here on, so later edits are applied to it, and the
  // settings it is made from are those being edited now.
  c.current_kind = kind;
  c.has_current = true;
  if (kind == UI_MFM_FILTER_SAVED_PART) {
    c.data->current_part_filter = position - 1;
  } else {
    c.data->current_registry_filter = position - 1;
  }
  c.data->current_saved_type = static_cast<UI_MFM_filter_saved_type_e>(kind);
  c.current_name = name;
  show_current_name(c);
  update_apply_changes(c);
}

void SavedNode::OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) {
  Context& c = *c_;
  // Deselecting leaves the row as it was, so the buttons still know which filter is meant when the
  // focus goes elsewhere.
  if (!selected || !cell || !cell->item) return;
  // The tree counts children from 0 and the context counts rows from 1.
  row_of(c, kind_) = TL_ask_child_position(list, cell->item) + 1;
  set_sensitive(c, apply_item(kind_), true);
  set_sensitive(c, delete_item(kind_), true);
}

int SavedNode::OnEndLabelEdit(TL_tree_list* list, TL_cell_t* cell, const char* text) {
  Context& c = *c_;
  if (!cell || !cell->item) return TL_LABEL_EDIT_REFUSED;
  const std::string typed = text ? text : "";
  // Also true when the name was left unchanged, since the filter itself carries it; the rename is
  // then refused and the row keeps its text.
  const bool exists = filter_name_exists(*c.data, typed);
  bool& pending = pending_of(c, kind_);
  // The first edit of a new row makes the filter; later edits of the row rename one that exists.
  if (pending) {
    pending = false;
    const std::string name = exists ? UI_MFM_filter_new_name(all_filters(*c.data)) : typed;
    if (kind_ == UI_MFM_FILTER_SAVED_PART) {
      c.app->AddPartFilter(name, c.filter_settings);
    } else {
      c.app->AddRegistryFilter(name, c.filter_settings);
    }
    c.current_name = name;
    show_current_name(c);
    if (exists) {
      // A taken name is replaced by a numbered one. The edit is refused so that the tree keeps the
      // text set here and not the one typed.
      TL_set_cell_text(list, cell->item, 0, name.c_str());
      return TL_LABEL_EDIT_REFUSED;
    }
    return TL_LABEL_EDIT_ACCEPTED;
  }
  if (exists) return TL_LABEL_EDIT_REFUSED;
  const int position = TL_ask_child_position(list, cell->item);
  auto& filters = filters_of(c, kind_);
  if (position < 0 || position >= static_cast<int>(filters.size())) return TL_LABEL_EDIT_REFUSED;
  // Copied, because the name in the record is overwritten below while the old one is still needed
  // to recognise the current filter.
  const std::string old = filters[static_cast<std::size_t>(position)].name;
  changed_of(c, kind_) = true;
  // The runtime filter is looked up by its old name, so this has to come before any renaming. Its
  // command, the filter and its record take the new name together; otherwise later lookups by name
  // would miss one of them.
  if (MfNavRegistryFilter* runtime = runtime_filter(c, old)) {
    if (ZQS::Nav::NavigatorCommand* toggle = c.app->FindCommandByName(old.c_str())) toggle->SetCommandName(typed.c_str());
    runtime->SetName(typed.c_str());
    if (UI_MFM_registry_filter_t* record = runtime->GetRegistryFilter()) record->name = typed;
  }
  filters[static_cast<std::size_t>(position)].name = typed;
  if (c.current_kind == kind_ && c.current_name == old) {
    c.current_name = typed;
    show_current_name(c);
  }
  return TL_LABEL_EDIT_ACCEPTED;
}

void apply_saved(Context& c, int kind) {
  // Finishing a pending row can change the row numbers and the current name, so it comes before
  // the row is read.
  settle_pending(c);
  const int row = row_of(c, kind);
  auto& filters = filters_of(c, kind);
  if (row < 1 || row > static_cast<int>(filters.size())) return;
  remove_highlights(c);
  c.has_current = true;
  c.current_kind = kind;
  UI_MFM_registry_filter_t& saved = filters[static_cast<std::size_t>(row - 1)];
  // The runtime filter's record goes before the saved copy, so what is applied is what the
  // navigator uses; without a runtime filter the saved copy is taken as it is.
  if (MfNavRegistryFilter* runtime = runtime_filter(c, saved.name))
    if (const UI_MFM_registry_filter_t* record = runtime->GetRegistryFilter()) saved = *record;
  c.filter_settings = saved.filter_settings;
  c.current_name = saved.name;
  MT_set_active_property_page(c.dialog, kCurrentGroup);
  // Uses the types selected now with the settings just loaded, so the selection in the tree stays
  // and only the criteria and check boxes change.
  rebuild_criteria(c);
  fill_type_tree(c);
  commit(c);
  // Reset after the lists and the tree were refilled: the settings now equal the saved filter,
  // whatever the refill reported.
  c.modified = false;
  c.data->current_saved_type = static_cast<UI_MFM_filter_saved_type_e>(kind);
  show_current_name(c);
  update_apply_changes(c);
}

void delete_saved(Context& c, int kind) {
  settle_pending(c);
  // A reference into the context, so the adjustment below is what fill_saved_list and commit see.
  int& row = row_of(c, kind);
  auto& filters = filters_of(c, kind);
  if (row < 1 || row > static_cast<int>(filters.size())) return;
  // Copied because removing the filter destroys the string it came from.
  const std::string name = filters[static_cast<std::size_t>(row - 1)].name;
  if (ZQS::Nav::NavigatorFilter* filter = c.app->FindFilter(name.c_str())) {
    // Removing it drops its record from the data record's filters of its kind.
    c.app->RemoveFilter(filter);
    OM_delete_object(filter);
  }
  // A record without runtime filter goes as well.
  if (filter_name_exists(*c.data, name)) {
    if (kind == UI_MFM_FILTER_SAVED_PART) {
      c.data->RemovePartFilter(name);
    } else {
      c.data->RemoveRegistryFilter(name);
    }
  }
  const int left = static_cast<int>(filters.size());
  // Deleting row 3 of 3 moves to row 2, the new last one; deleting row 1 of 3 stays on row 1,
  // which now names the former second filter. An empty list gives 0.
  row = std::min(row, left);
  if (c.current_kind == kind && c.current_name == name) {
    c.current_name.clear();
    c.has_current = false;
    show_current_name(c);
    c.listed_criteria.clear();
  }
  // Read only now, after the removal. With a valid index and filters left, the filter that moved
  // into the row becomes current and is committed; the row is at least 1 then, so row - 1 is a
  // valid index. Otherwise the editor returns to its default settings.
  const int current = kind == UI_MFM_FILTER_SAVED_PART ? c.data->current_part_filter : c.data->current_registry_filter;
  if (left > 0 && current >= 0 && current < left) {
    c.filter_settings = filters[static_cast<std::size_t>(row - 1)].filter_settings;
    c.current_kind = kind;
    commit(c);
  } else {
    c.filter_settings = UI_MFM_filter_default_settings(c.types);
    c.current_kind = kind;
    if (kind == UI_MFM_FILTER_SAVED_PART) {
      c.data->current_part_filter = left > 0 ? row - 1 : -1;
    } else {
      c.data->current_registry_filter = left > 0 ? row - 1 : -1;
    }
  }
  c.modified = false;
  fill_saved_list(c, kind);
  rebuild_criteria(c);
  fill_type_tree(c);
  // Makes close_editor write the shorter list; without it the deleted filter would come back from
  // storage.
  changed_of(c, kind) = true;
  update_apply_changes(c);
}

// ---------------------------------------------------------------------------
// Callbacks of the items.

Context* context_of(void* client) { return static_cast<Context*>(client); }

// Serves all buttons of the dialog; the item's index tells which one was pressed, so a new button
// needs a case here besides its row in build_items.
int pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  Context& c = *context_of(client);
  switch (cb->index) {
    case kApplyChanges: apply_changes(c); break;
    case kSave: save_new(c, UI_MFM_FILTER_SAVED_REGISTRY); break;
    case kSaveInPart: save_new(c, UI_MFM_FILTER_SAVED_PART); break;
    case kDeleteCriteria: delete_criteria(c, true); break;
    case kClearFilter: delete_criteria(c, false); break;
    // Both buttons do the same; show_fields shows one of them, depending on the type.
    case kAnd:
    case kOr: add_criterion(c); break;
    case kVectorMethod: {
      UI_DIRR_options_s options;
      UI_DIRR_init_options(&options);
      tag_t direction = 0;
      if (UI_DIRR_construct(translated("Select vector as direction filter criterion").c_str(), &options, &direction) ==
              MT_ANSWER_OK &&
          direction != 0) {
        // Only remembered here; a cancelled or empty construction keeps the direction picked
        // before.
        c.picked_direction = direction;
        set_modified(c);
      }
      break;
    }
    case kRegistryApply: apply_saved(c, UI_MFM_FILTER_SAVED_REGISTRY); break;
    case kPartApply: apply_saved(c, UI_MFM_FILTER_SAVED_PART); break;
    case kRegistryDelete: delete_saved(c, UI_MFM_FILTER_SAVED_REGISTRY); break;
    case kPartDelete: delete_saved(c, UI_MFM_FILTER_SAVED_PART); break;
    default: break;
  }
  return 1;
}

int value_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  Context& c = *context_of(client);
  switch (cb->index) {
    case kAttribute:
      // The new attribute may be of another kind, and a text or logical one offers "Equal To"
      // alone, so the operator menu is made again.
      fill_operators(c, mtAskItemInt(c.dialog, kAttribute));
      set_modified(c);
      break;
    case kOperator: {
      auto row = std::find_if(c.listed_criteria.begin(), c.listed_criteria.end(),
                              [](const UI_MFM_filter_criterion_t& k) { return k.selected; });
      if (row != c.listed_criteria.end()) row->operator_index = mtAskItemInt(c.dialog, kOperator);
      set_modified(c);
      break;
    }
    default:
      if (!c.loading) set_modified(c);
      break;
  }
  return 1;
}

TL_tree_list* make_list(Context& c, int item, const char* column) {
  TL_tree_list* list = MT_ask_tree_control(c.dialog, item);
  if (!list) return nullptr;
  // The dialog can be shown several times during one run of the editor, so old rows are dropped
  // and the column is added only when the list has none.
  TL_delete_all_items(list);
  if (TL_ask_column_count(list) == 0) TL_insert_column(list, -1, translated(column).c_str(), 0, 400);
  return list;
}

// The dialog comes up (also when it is shown again after an answer that does not close it).
int shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  Context& c = *context_of(client);
  // Has to come first: the helpers that change items do nothing while the dialog is null.
  c.dialog = cb->dialog;
  for (int item : {kRegistryApply, kRegistryDelete, kPartApply, kPartDelete}) set_sensitive(c, item, false);
  set_sensitive(c, kDeleteCriteria, false);
  set_sensitive(c, kClearFilter, false);
  // The fields start hidden, and show_fields brings back those that suit the selected type;
  // without a selected type they stay hidden.
  for (int item = kAttribute; item <= kVectorMethod; ++item) set_visible(c, item, false);
  set_visible(c, kGeometrySelection, false);
  show_current_name(c);
  c.criteria_list = make_list(c, kCriteriaList, "Filter Criteria");
  c.type_tree = make_list(c, kTypeTree, "Name");
  c.registry_list = make_list(c, kRegistryList, "Tree Name");
  c.part_list = make_list(c, kPartList, "Tree Name");
  // Several feature types can be selected together, which is what the shared attributes and
  // criteria are for; TypeNode::OnSelected then limits the mix.
  if (c.type_tree) {
    TL_options_s options;
    options.multiple_selection = true;
    TL_set_options(c.type_tree, &options);
  }
  if (c.criteria_list) {
    TL_options_s options;
    options.multiple_selection = true;
    TL_set_options(c.criteria_list, &options);
  }
  fill_type_tree(c);
  fill_saved_list(c, UI_MFM_FILTER_SAVED_REGISTRY);
  fill_saved_list(c, UI_MFM_FILTER_SAVED_PART);
  // The selected flags outlive the dialog, so when it is shown again the fields and criteria of
  // the earlier selection come back.
  if (first_selected_type(c) >= 0) {
    show_fields(c);
    rebuild_criteria(c);
  }
  update_apply_changes(c);
  MT_set_dialog_width(c.dialog, 480);
  return 1;
}

void build_items(Context& c, MT_item_s* items) {
  struct Row {
    int kind;
    const char* label;
    const char* icon;
  };
  // One row per value of Item, in the same order; the row's position is the item's number. Leaving
  // one out shifts all later items away from their constants.
  const Row rows[kItemCount] = {
      {MT_KIND_PAGE_BEGIN, "Current", nullptr},     {MT_KIND_LABEL, "Current Filter:", nullptr},
      {MT_KIND_LABEL, "Active Filters", nullptr},   {MT_KIND_TREE, "", nullptr},
      {MT_KIND_BUTTON, "Apply Changes", "ok"},      {MT_KIND_BUTTON, "Save", "filesave"},
      {MT_KIND_BUTTON, "Save in Part", "workpiece_show_saveas"},
      {MT_KIND_LABEL, "Filter Criteria", nullptr},  {MT_KIND_BUTTON, "Delete", "delete"},
      {MT_KIND_BUTTON, "Clear Filter", "clear"},    {MT_KIND_TREE, "", nullptr},
      {MT_KIND_OPTION_MENU, "", nullptr},           {MT_KIND_OPTION_MENU, "", nullptr},
      {MT_KIND_TEXT, "", nullptr},                  {MT_KIND_OPTION_MENU, "", nullptr},
      {MT_KIND_BUTTON, "And", "plus"},              {MT_KIND_BUTTON, "Or", "or"},
      {MT_KIND_BUTTON, "Vector Method", nullptr},   {MT_KIND_PAGE_END, "", nullptr},
      {MT_KIND_PAGE_BEGIN, "Saved", nullptr},       {MT_KIND_TREE, "", nullptr},
      {MT_KIND_BUTTON, "Apply", "apply"},           {MT_KIND_BUTTON, "Delete", "delete"},
      {MT_KIND_PAGE_END, "", nullptr},              {MT_KIND_PAGE_BEGIN, "Saved in Part", nullptr},
      {MT_KIND_TREE, "", nullptr},                  {MT_KIND_BUTTON, "Apply", "apply"},
      {MT_KIND_BUTTON, "Delete", "delete"},         {MT_KIND_PAGE_END, "", nullptr},
      {MT_KIND_SHOW_HOOK, "", nullptr},              {MT_KIND_SELECTION, "", nullptr},
  };
  for (int i = 0; i < kItemCount; ++i) {
    MT_initialize_item(&items[i], rows[i].kind, rows[i].label);
    if (rows[i].icon) items[i].pixmap = rows[i].icon;
    if (rows[i].kind == MT_KIND_BUTTON) MT_add_callback(&items[i], MT_REASON_ACTIVATED, pressed, &c);
  }
  for (int item : {kAttribute, kOperator, kValueText, kValueWord})
    MT_add_callback(&items[item], MT_REASON_VALUE_CHANGED, value_changed, &c);
  SEL_set_defaults(&items[kGeometrySelection], nullptr, nullptr);
  SEL_enable_rm_types(&items[kGeometrySelection], {SEL_TYPE_FACE, ENTITY_SOLID});
  items[kShowHook].dialog_fn = shown;
  // The items keep the address of the context, which therefore has to outlive the dialog;
  // UI_MFNAV_filter holds it until the editor has closed.
  items[kShowHook].dialog_client = &c;
}

// Closing with unapplied changes of a current filter asks first; true closes.
bool may_close(Context& c) {
  // Edits without a current filter belong to no saved filter, so closing does not ask about them.
  if (!c.has_current || !c.modified) return true;
  MT_BUTTONS_t buttons = MT_buttons({0, 1});
  buttons.button[0].label = "Yes";
  buttons.button[1].label = "##189No";
  const int answer = MT_message_box(MT_MESSAGE_WARNING, translated("Save Filter"),
                                    {translated("Changes to the current filter will not be saved."), " ",
                                     translated("Do you want to continue?")},
                                    buttons);
  return answer == buttons.button[0].answer;
}

void close_editor(Context& c) {
  // A new filter still waiting for its name has to be made before the lists are written, or it
  // would be missing from the registry or the part. The dialog is gone by now, so only the data
  // and the navigator change.
  settle_pending(c);
  remove_highlights(c);
  // Renaming, deleting, saving and applying changes set this; merely applying a saved filter does
  // not, and then nothing is written.
  if (c.registry_changed) {
    UI_MFM_write_registry_filters(c.data->registry_filters, c.data->current_registry_filter);
    UI_MFM_save_geometry_criteria(c.data, c.data->registry_filters);
  }
  if (c.part_changed) UI_MFM_save_part_filters(c.data);
  c.data->current_saved_type = static_cast<UI_MFM_filter_saved_type_e>(c.current_kind);
  // An active filter may have been edited or deleted, so the navigator is brought up to date after
  // the data is final.
  if (c.app->IsFilterActive()) c.app->Refresh();
}

// Deletes the pool on every way out of the editor, exceptions included.
struct PoolOwner {
  CMEM_pool_s* pool;
  ~PoolOwner() {
    if (pool) CMEM_private_delete_pool(pool);
  }
};

}  // namespace mfnav_filter_editor

// ---------------------------------------------------------------------------

using namespace mfnav_filter_editor;

std::string UI_MFM_upper_cased(const std::string& text) {
  std::string out = text;
  // Goes byte by byte; the cast to unsigned char is needed because toupper is undefined for
  // negative values, which a plain char may hold.
  for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}

bool UI_MFM_filter_read_value(const std::string& text, int kind, UI_MFM_filter_criterion_t* criterion) {
  UI_MFM_filter_criterion_t& out = *criterion;
  out.string_value = text;
  switch (kind) {
    case UI_MFM_VALUE_INTEGER: {
      // Nine digits reach 999999999 at most, which fits a 32-bit int, so atoi cannot overflow. A
      // sign is not a digit, so "-5" is refused, as are "1.5" and "".
      if (text.empty() || text.size() > 9 ||
          !std::all_of(text.begin(), text.end(), [](unsigned char ch) { return std::isdigit(ch) != 0; }))
        return false;
      out.integer_value = std::atoi(text.c_str());
      return true;
    }
    case UI_MFM_VALUE_REAL: {
      if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) != 0 ||
          text.find('\0') != std::string::npos)
        return false;
      // Only a written number: no "nan", "inf" or hexadecimal form.
      const bool plain = std::all_of(text.begin(), text.end(), [](unsigned char ch) {
        // Only the capital E is accepted as exponent mark, so the text has to be upper-cased
        // before it comes here.
        return std::isdigit(ch) != 0 || ch == '.' || ch == '-' || ch == '+' || ch == 'E';
      });
      if (!plain) return false;
      errno = 0;
      char* end = nullptr;
      const double value = std::strtod(text.c_str(), &end);
      // The whole text has to be used up: "1.5.2" stops after "1.5" and "-" reads nothing, so both
      // are refused. "1E400" is out of range and is refused too, while "1E3" gives 1000.
      if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return false;
      out.real_value = value;
      return true;
    }
    case UI_MFM_VALUE_LOGICAL:
      // Compared exactly, so here as well the caller has to upper-case the text first.
      if (text != "TRUE" && text != "FALSE") return false;
      out.logical_value = text == "TRUE";
      return true;
    case UI_MFM_VALUE_TEXT: return true;
    default: return false;
  }
}

std::vector<UI_MFM_filter_criterion_t> UI_MFM_filter_common_criteria(
    const std::vector<const std::vector<UI_MFM_filter_criterion_t>*>& lists) {
  using Criterion = UI_MFM_filter_criterion_t;
  // Each list is sorted and intersected as small keys side by side: the
  // first 16 characters of the text folded to lower case (as strcasecmp
  // folds them, up to a NUL), packed so that comparing two numbers compares
  // the folded characters in order, and the criterion they stand for. A
  // text of at most 16 characters, no NUL, whose only characters folding
  // changes are the capitals A to Z ("short") also keeps which characters
  // are capitals and its tag: two short texts folded alike differ first
  // where one has a capital and the other its small letter, and the one
  // with the capital comes first byte by byte; so two short keys are
  // ordered by the keys alone. Only keys with equal prefixes of which one
  // is not short read the criteria (the editor's whole order). A criterion
  // with no text is never listed, so it is left out at once.
  struct Key {
    // Characters 0 to 7, the first in the highest byte; low holds characters 8 to 15 likewise.
    // "Ab" gives high 0x6162000000000000 and capitals 0x8000. Unused bytes stay 0, so a text sorts
    // before a longer one that begins with it.
    std::uint64_t high;
    std::uint64_t low;
    // Points into the caller's list, so the lists have to stay unchanged until the result has been
    // copied.
    const Criterion* criterion;
    tag_t tag;
    std::uint16_t capitals;  // bit 15 - i: character i is a capital
    bool short_text;
  };
  // Folding asks the locale once per character value, not once per
  // character of every text (a call into the C library each).
  std::array<unsigned char, 256> fold{};
  for (std::size_t ch = 0; ch < fold.size(); ++ch)
    fold[ch] = static_cast<unsigned char>(std::tolower(static_cast<int>(ch)));
  const auto key_of = [&fold](const Criterion& k) {
    Key key{0, 0, &k, k.object_tag, 0, true};
    const std::string& text = k.display_text;
    std::size_t i = 0;
    for (; i < 16 && i < text.size() && text[i] != '\0'; ++i) {
      const auto ch = static_cast<unsigned char>(text[i]);
      const unsigned char folded = fold[ch];
      if (folded != ch) {
        if (ch >= 'A' && ch <= 'Z' && folded == ch - 'A' + 'a')
          key.capitals = static_cast<std::uint16_t>(key.capitals | (1u << (15 - i)));
        else
          key.short_text = false;
      }
      std::uint64_t& word = i < 8 ? key.high : key.low;
      word |= std::uint64_t{folded} << (8 * (7 - i % 8));
    }
    // The loop stopped before the end, so the text is longer than 16 characters or holds a NUL,
    // and its key alone cannot decide between equal prefixes.
    if (i != text.size()) key.short_text = false;
    return key;
  };
  const auto less = [](const Key& a, const Key& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    if (a.short_text && b.short_text) {
      // The larger mask comes first because a capital sorts before its small letter: "AB"
      // (0xC000), "Ab" (0x8000), "aB" (0x4000), "ab" (0), the same order as byte by byte.
      if (a.capitals != b.capitals) return a.capitals > b.capitals;
      return a.tag < b.tag;
    }
    return UI_MFM_filter_criterion_less(*a.criterion, *b.criterion);
  };
  // Equal criteria keep their order in the list (the first of equal ones
  // is the one kept): the keys are made in list order and sorted stably. A
  // long list is sorted by its packed prefixes digit by digit, from the
  // last character to the first (each pass stable, one pass over the keys
  // for every character that differs among them; a character the same in
  // all keys is skipped): its time grows with the list, not faster. Keys
  // with equal prefixes then lie side by side in list order, and such a run
  // is sorted by the whole order.
  const auto sorted = [&](const std::vector<Criterion>& list) {
    std::vector<Key> keys;
    keys.reserve(list.size());
    for (const Criterion& k : list)
      if (!k.display_text.empty()) keys.push_back(key_of(k));
    constexpr std::size_t kFewestForDigits = 256;
    if (keys.size() < kFewestForDigits) {
      std::stable_sort(keys.begin(), keys.end(), less);
      return keys;
    }
    // Digit d (0: the last character) of a key.
    const auto digit = [](const Key& k, int d) {
      const std::uint64_t word = d < 8 ? k.low : k.high;
      // Digit 0 is the lowest byte of low, character 15; digit 8 is the lowest byte of high,
      // character 7; digit 15 is character 0.
      return static_cast<std::size_t>((word >> (8 * (d % 8))) & 0xFF);
    };
    // How often a value occurs at a digit does not depend on the order of the keys, so one count
    // made up front serves all sixteen passes.
    std::vector<std::array<std::size_t, 256>> counts(16);
    for (const Key& k : keys)
      for (int d = 0; d < 16; ++d) ++counts[static_cast<std::size_t>(d)][digit(k, d)];
    std::vector<Key> other(keys.size());
    for (int d = 0; d < 16; ++d) {
      std::array<std::size_t, 256>& count = counts[static_cast<std::size_t>(d)];
      // If one value was counted for every key, the pass would leave the order unchanged. Short
      // texts gain most, since their unused places are 0 in all keys.
      if (std::find(count.begin(), count.end(), keys.size()) != count.end()) continue;
      std::size_t place = 0;
      // Turns counts into first places: 2, 0, 3 becomes 0, 2, 2. Each entry takes the sum of the
      // ones before it, and the old count is added to the sum.
      for (std::size_t& c : count) place += std::exchange(c, place);
      // Keys are placed in their present order, and the place moves on by one each time, so keys
      // with the same digit keep the order the earlier passes gave them. The sort depends on that.
      for (const Key& k : keys) other[count[digit(k, d)]++] = k;
      keys.swap(other);
    }
    for (auto run = keys.begin(); run != keys.end();) {
      const auto end = std::find_if(run + 1, keys.end(),
                                    [&](const Key& k) { return k.high != run->high || k.low != run->low; });
      if (end - run > 1) std::stable_sort(run, end, less);
      run = end;
    }
    return keys;
  };
  if (lists.empty() || !lists.front()) return {};
  std::vector<Key> common = sorted(*lists.front());
  // Stops as soon as nothing is shared any more; a null list ends it with an empty result, as no
  // criterion can be in it.
  for (std::size_t i = 1; i < lists.size() && !common.empty(); ++i) {
    if (!lists[i]) return {};
    const std::vector<Key> other = sorted(*lists[i]);
    std::vector<Key> both;
    // Both sides have to be sorted by the very order used here. The keys kept come from common, so
    // the criteria copied in the end are those of the first list. With a text twice in one list
    // and once in the other, it is kept once.
    std::set_intersection(common.begin(), common.end(), other.begin(), other.end(), std::back_inserter(both), less);
    common = std::move(both);
  }
  // The criteria lie in the order of their list, not the sorted one: each
  // is asked for a few places ahead (its three lines), so that copying one
  // need not wait for the one before.
  constexpr std::size_t kAhead = 8;
  const auto ask_ahead = [&](std::size_t k) { host::ask_lines_ahead(common[k].criterion, sizeof(Criterion)); };
  for (std::size_t k = 0; k < common.size() && k < kAhead; ++k) ask_ahead(k);
  std::vector<Criterion> out;
  out.reserve(common.size());
  for (std::size_t k = 0; k < common.size(); ++k) {
    if (k + kAhead < common.size()) ask_ahead(k + kAhead);
    out.push_back(*common[k].criterion);
    // A selection mark in the source list says nothing about the new rows, which start unselected.
    out.back().selected = false;
  }
  return out;
}

std::vector<UI_MFM_filter_setting_t> UI_MFM_filter_default_settings(std::vector<UI_MFM_filter_type_t*>& types) {
  std::vector<UI_MFM_filter_setting_t> settings;
  for (std::size_t i = 0; i < types.size(); ++i) {
    // The settings come in the order of the types, which setting_of relies on for the first five.
    // With seven types, settings 0 to 4 are disabled and 5 and 6 enabled, and type 5 is selected
    // below.
    settings.push_back({types[i]->name, i >= static_cast<std::size_t>(UI_MFM_kCommonSettings), {}});
    types[i]->selected = false;
  }
  if (!types.empty()) types[types.size() > 5 ? 5 : 0]->selected = true;
  return settings;
}

std::string UI_MFM_filter_new_name(const std::vector<const UI_MFM_registry_filter_t*>& filters) {
  long largest = 0;
  for (const UI_MFM_registry_filter_t* f : filters) {
    // A name of eleven characters or fewer has nothing behind the prefix and cannot hold a number.
    if (!f || f->name.find(kNewFilter) == std::string::npos || f->name.size() <= kNewFilterPrefix) continue;
    // The digits from the twelfth character on (none: 0).
    long number = 0;
    for (std::size_t i = kNewFilterPrefix; i < f->name.size() && std::isdigit(static_cast<unsigned char>(f->name[i])); ++i) {
      number = number * 10 + (f->name[i] - '0');
      if (number > kLargestFilterNumber) break;
    }
    // Such a name is left out entirely, not counted as the largest number.
    if (number > kLargestFilterNumber) continue;
    largest = std::max(largest, number);
  }
  char buffer[64];
  // For "New Filter 3", "New Filter 7b" and "Holes" the numbers read are 3 and 7, and the result
  // is "New Filter 8". Gaps are not filled, so 1 and 2 stay unused here.
  std::snprintf(buffer, sizeof buffer, "%s%ld", kNewFilter, largest + 1);
  return buffer;
}

bool UI_MFNAV_filter() {
  MfNavApp* app = UI_CAM_ask_MFN();
  HOST_ASSERT_TEXT(app != nullptr, "mfnav");
  if (!app || !app->GetDialogData()) return false;
  // Becomes true as the last step of the body, so leaving it early through an error returns false.
  bool result = false;
  platform::callback_boundary(kSource, __LINE__, [&] {
    auto c = std::make_unique<Context>();
    c->pool = CMEM_private_create_pool("UI_MFNAV_FILTER", 100);
    const PoolOwner owner{c->pool};
    c->app = app;
    c->data = app->GetDialogData();
    const int registry = c->data->current_registry_filter;
    // Turns the stored index, counted from 0, into a row counted from 1: index 2 of three filters
    // gives row 3. An index outside the filters, such as -1, gives 0 for no row.
    c->registry_row = registry >= 0 && registry < static_cast<int>(c->data->registry_filters.size()) ? registry + 1 : 0;
    const int part = c->data->current_part_filter;
    c->part_row = part >= 0 && part < static_cast<int>(c->data->part_filters.size()) ? part + 1 : 0;
    UI_MFM_filter_build_ring_types(c->pool, c->types);
    // Needs the types just built and marks one of them as selected, so the dialog opens with
    // fields to show.
    c->filter_settings = UI_MFM_filter_default_settings(c->types);
    c->modified = false;
    MT_item_s items[kItemCount];
    build_items(*c, items);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    attrs.layout_mode = 31;
    attrs.active_page = kCurrentGroup;
    const platform::HelpContextGuard help("UI_CAM_FBM_MANAGER_FILTER");
    while (true) {
      const int answer = mtDialogExtended("", translated("Filter").c_str(), kItemCount, items, &attrs);
      // The dialog and its lists are not to be used after it returns. Clearing the pointers makes
      // the helpers skip them until shown sets them again, also while close_editor settles a
      // pending name.
      c->dialog = nullptr;
      c->type_tree = c->criteria_list = c->registry_list = c->part_list = nullptr;
      // Only back or cancel ends the editor. Any other answer, and a refusal in may_close, shows
      // the dialog again with the same context, so the edits are kept.
      if (answer != MT_ANSWER_BACK && answer != MT_ANSWER_CANCEL) continue;
      if (may_close(*c)) break;
    }
    close_editor(*c);
    result = true;
  }, platform::report);
  return result;
}
