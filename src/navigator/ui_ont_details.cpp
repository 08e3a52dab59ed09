/*
 * Fills a tree with one row per inheritable parameter of an object, lets the user toggle and edit
 * the rows, and writes the outcome back to the object. PopulateTree clears the tree and has
 * UI_ONT_add_param_rows make one item per entry; the columns take their texts from that item.
 * Toggles and label edits touch only the tree and the item's pending text, and make OK available.
 * The panel's ApplyData then reads each row's box and value cell from the tree, and the item
 * converts the text by type and calls the object's setters. Finally the tree is rebuilt from the
 * object.
 */
#include "navigator/ui_ont_details.hpp"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "framework/ui_param_inheritance.hpp"
#include "host/cam/param.hpp"
#include "host/error.hpp"
#include "host/expression.hpp"
#include "host/nav/output.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/panel.hpp"
#include "navigator/ui_ont_schema.hpp"
#include "platform/translate.hpp"

namespace ZQS {
namespace {

constexpr const char* kDetailsTitle = "Operation Navigator - Details";
// Must agree with the order in CreateColumns: Parameter is 0, Inherited From 1, Value 2. Toggles
// write to this cell and ApplyData reads it back, so a column inserted before Value needs a new
// number here.
constexpr int kValueColumn = 2;

// These numbers are compared with the type stored in each inheritance entry, so they can't be
// renumbered freely.
enum Type : int { kLogical = 0, kShort = 2, kInt = 3, kSingle = 5, kReal = 6, kText = 10, kRealKind = 16 };

// Types shown but never editable nor toggled.
bool fixed_type(int type) { return type == 4 || type == 9 || (type >= 11 && type <= 15) || (type >= 17 && type <= 19); }
// Decides whether a cell may be typed into, which is separate from toggling. A type in neither
// list, such as kText, can have its box toggled but its text can't be edited.
bool editable_type(int type) {
  return type == kLogical || type == kShort || type == kInt || type == kSingle || type == kReal || type == kRealKind;
}

char* persistent_text_copy(const std::string& text) {
  // One byte more than the text, because std::string::copy writes no terminator; it is added by
  // hand below.
  char* out = static_cast<char*>(CMEM_private_alloc_persistent(text.size() + 1, __FILE__, __LINE__));
  text.copy(out, text.size());
  out[text.size()] = '\0';
  return out;
}

// A whole value within the integer type's range, or nothing. The lower
// bound is checked as well as the upper: a value below it would be converted
// out of range and a wrong value stored.
bool whole_in_range(double value, int type, int& out) {
  // A double holds the limits of both integer types exactly, so the comparisons below are exact:
  // for kShort 32767 passes and 32768 is refused.
  const double low = type == kShort ? std::numeric_limits<short>::min() : double{INT_MIN};
  const double high = type == kShort ? std::numeric_limits<short>::max() : double{INT_MAX};
  const double whole = std::trunc(value);
  if (std::fabs(value - whole) > 1e-10) {
    // Within 1e-10 of the next whole number above or below.
    const double nearest = std::round(value);
    // Catches values that evaluation left just short of a whole number. For 2.99999999999 trunc
    // gives 2, which is too far away, but round gives 3 at a distance of 1e-11, so 3 is stored.
    // For 2.5 both distances are 0.5 and the value is refused.
    if (std::fabs(value - nearest) > 1e-10) return false;
    if (nearest < low || nearest > high) return false;
    out = static_cast<int>(nearest);
    return true;
  }
  if (whole < low || whole > high) return false;
  out = static_cast<int>(whole);
  return true;
}

// A logical's text: a decimal integer read without overflow; true above 0.
bool logical_of(const char* text) {
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  // Text without a leading number leaves end at text and counts as false. Whatever follows the
  // digits is ignored: "1.0" reads 1 and is true, while "0.5" reads 0 and is false.
  return end != text && v > 0;
}

// One table shared by all panels and handed out by GetContextMenu itself, not as a copy, which is
// why the panel's FreeMenu does nothing. It isn't const because the translating call takes it as
// modifiable. The TL_MENU_END entry must stay last.
TL_menu_entry_s kPanelMenu[] = {
    {TL_MENU_COMMAND, 0, UI_ONT_kExportToBrowser, "Export to Browser", nullptr, nullptr},
    {TL_MENU_COMMAND, 0, UI_ONT_kExportToSpreadsheet, "Export to Spreadsheet", nullptr, nullptr},
    {TL_MENU_END, 0, 0, nullptr, nullptr, nullptr},
};

}  // namespace

// --- panel -----------------------------------------------------------------

UI_ONT_inheritance_panel* UI_ONT_inheritance_panelFactory::Create(MT_dialog_s* dialog, int flags) {
  auto* panel = static_cast<UI_ONT_inheritance_panel*>(
      OM::ObjectFactory::CreateObject(UI_ONT_inheritance_panel::ThisClassId, OM::kObjectMemory));
  panel->InitCreate(dialog, flags);
  return panel;
}

// Logs the object only if that hasn't been done yet, so methods can call it before every attribute
// change at no risk of logging twice.
void UI_ONT_inheritance_panel::Log() {
  if (!IsLogged()) OM__log(this);
}

void UI_ONT_inheritance_panel::InitCreate(MT_dialog_s* dialog, int flags) {
  Nav::NavigatorDialog::InitCreate(dialog, flags);
  Log();
  // A negative index means that no OK button is known yet; SetOkSensitivity then leaves the dialog
  // alone until SetOkIndex supplies one.
  SetInt(okIndexAttId, -1);
  SetLogical(dialog_existsAttId, false);
  SetLogical(ok_availableAttId, false);
}

void UI_ONT_inheritance_panel::SetOkIndex(int index) {
  Log();
  SetInt(okIndexAttId, index);
}

bool UI_ONT_inheritance_panel::Initialize() {
  const bool made = Nav::NavigatorDialog::Initialize();
  // The panel starts hidden whether or not the base class succeeded; the caller still gets the
  // base's result.
  Show(false);
  return made;
}

void UI_ONT_inheritance_panel::CreateViews() {
  UI_ONT_ParamDetailsView* view = UI_ONT_ParamDetailsViewFactory::Create(this);
  if (view) {
    // The view is given its list before its first update, and is made active below because
    // PopulateTree reaches it through GetActiveView.
    view->SetTreeList(GetTreeManager() ? ZQTL_ask_shown_tree_list(GetTreeManager()) : nullptr);
    view->OnInitialUpdate();
  }
  SetActiveView(view);
}

const char* UI_ONT_inheritance_panel::LongName() {
  // Kept in a member because the returned pointer refers to its buffer; a local string would be
  // gone on return. The pointer holds only until the next call assigns the member again.
  long_name_ = platform::translate("Operation Navigator - Inheritance Panel");
  return long_name_.c_str();
}

TL_menu_entry_s* UI_ONT_inheritance_panel::GetContextMenu(TL_tree_list*, TL_cell_t*, const TL_point_s*) {
  ZQTL_load_and_translate_menu(kPanelMenu);
  return kPanelMenu;
}

void UI_ONT_inheritance_panel::OnMenuCommand(TL_tree_list* list, TL_cell_t*, int command, void*) {
  const std::string title = platform::translate(kDetailsTitle);
  switch (command) {
    case UI_ONT_kExportToBrowser: NAV_output_html(list, title.c_str()); return;
    case UI_ONT_kExportToSpreadsheet: NAV_output_spreadsheet(list, title.c_str()); return;
    default: ERROR_internal(__FILE__, __LINE__, "details panel: unknown menu command " + std::to_string(command));
  }
}

void UI_ONT_inheritance_panel::PopulateTree(PARAM* object) {
  TL_tree_list* list = GetTreeManager() ? ZQTL_ask_shown_tree_list(GetTreeManager()) : nullptr;
  // Without a list or an object there is nothing to show, but old rows still have to go and OK has
  // to be switched off, and Clear does both.
  if (!list || !object) {
    Clear();
    return;
  }
  ZQTL_prevent_redraw(list, true);
  Clear();
  if (Nav::NavigatorView* view = GetActiveView()) {
    // The list shown now is set again, since it was last given to the view when the view was
    // created.
    view->SetTreeList(list);
    UI_ONT_add_param_rows(object, view);
  }
  ZQTL_prevent_redraw(list, false);
}

void UI_ONT_inheritance_panel::Clear() {
  TL_tree_list* list = GetTreeList();
  if (list) ZQTL_prevent_redraw(list, true);
  ClearAllViews();
  // Edits not yet applied vanish with the rows, so nothing is left for OK to write.
  SetOkAvailability(false);
  if (list) ZQTL_prevent_redraw(list, false);
}

void UI_ONT_inheritance_panel::ApplyData() {
  TL_tree_list* list = GetTreeList();
  if (!list) return;
  PARAM* first = nullptr;
  // Pending changes are read from the tree, not from the items: the state image tells own from
  // inherited, and the value cell holds the typed text. Rows whose data is another kind of item
  // are skipped.
  for (TL_item_s* row = TL_ask_first_child(list, nullptr); row; row = TL_ask_next_sibling(list, row)) {
    auto* item = dynamic_cast<UI_ONT_inheritance_item*>(TL_ask_item_data(list, row));
    if (!item) continue;
    // Remembers the object, not the item, because rebuilding the tree deletes the items. For the
    // same reason the rebuild waits until the loop has finished.
    if (!first) first = item->AskParamObj();
    item->ApplyData(TL_ask_state_image(list, row), TL_ask_cell_text(list, row, kValueColumn));
  }
  // The rows show what the object holds now; refused values come back.
  if (first) PopulateTree(first);
  // Needed for a tree without rows, where PopulateTree, which would do this through Clear, isn't
  // called.
  SetOkAvailability(false);
}

void UI_ONT_inheritance_panel::SetOkSensitivity(bool sensitive) {
  TL_tree_list* list = GetTreeList();
  if (!list) return;
  MT_dialog_s* dialog = TL_ask_dialog(list);
  // Switching off is possible at any time, but switching on also requires the stored availability
  // flag. A caller can therefore not enable OK while no change is pending.
  if (dialog && AskOkIndex() >= 0 && (!sensitive || IsOkAvailable()))
    mtChangeItemSensitivity(dialog, AskOkIndex(), sensitive);
}

void UI_ONT_inheritance_panel::SetOkAvailability(bool available) {
  Log();
  // The flag is stored first because SetOkSensitivity reads it; in the reverse order, a change
  // from false to true would be refused.
  SetLogical(ok_availableAttId, available);
  SetOkSensitivity(available);
}

// --- rows --------------------------------------------------------------------

void UI_ONT_add_param_rows(PARAM* object, Nav::NavigatorView* view) {
  if (!object || !view) return;
  for (int index : UI_PARAM_ask_inherited_attributes(object)) {
    UI_PARAM_inheritance_entry_s entry;
    // Attributes without an entry get no row, so row positions and attribute indexes can differ.
    // Each item therefore carries its own index.
    if (!UI_PARAM_ask_inheritance_entry(object, index, &entry)) continue;
    auto* item = static_cast<UI_ONT_inheritance_item*>(
        OM::ObjectFactory::CreateObject(UI_ONT_inheritance_item::ThisClassId, OM::kObjectMemory));
    item->init_create(entry.name, entry.source, entry.type, entry.inherited > 0, index, object, view);
    // Has to follow init_create, which resets the value to empty, and come before the columns are
    // updated, since the Value column reads it.
    item->SetStringValue(entry.value);
    view->AddItem(item);
    view->UpdateColumns(item);
  }
}

void UI_ONT_inheritance_item::Log() {
  if (!IsLogged()) OM__log(this);
}

void UI_ONT_inheritance_item::init_create(const char* name, const char* inherited_from, int type, bool checked,
                                          int index, PARAM* object, Nav::NavigatorView* view) {
  Log();
  SetString(nameAttId, name ? name : "");
  SetString(inherited_fromAttId, inherited_from ? inherited_from : "");
  SetInt(typeAttId, type);
  SetLogical(checkedAttId, checked);
  SetInt(indexAttId, index);
  Nav::NavigatorItem::InitCreate(object, view, nullptr);
  SetDisplayName(GetName());
  // In a view of another kind of navigator the cast gives null. OnBeginLabelEdit then refuses to
  // edit, which keeps those rows read-only.
  auto* panel = view ? dynamic_cast<UI_ONT_inheritance_panel*>(view->GetNavigator()) : nullptr;
  SetReferencedObject(panelAttId, panel);
  SetString(string_valueAttId, "");
  // The text shown when an inherited row is switched to its own value before anything was typed. A
  // logical row applied with it reads 0 and becomes false.
  SetString(new_string_valueAttId, "0.0");
}

void UI_ONT_inheritance_item::SetStringValue(const char* text) {
  Log();
  SetString(string_valueAttId, text ? text : "");
}

void UI_ONT_inheritance_item::SetParamObj(PARAM* object) { SetObject(object); }

// Gives null both for no object and for an object that isn't a PARAM; ApplyData checks for that.
PARAM* UI_ONT_inheritance_item::AskParamObj() { return dynamic_cast<PARAM*>(GetObject()); }

void UI_ONT_inheritance_item::SetTLItem(TL_item_s* row) {
  Log();
  SetPointer(tl_itemAttId, row);
}

// An unchecked row shows its own value whatever its type. A checked one can be toggled only if its
// type isn't fixed and the checking level is at least 1; otherwise it gets the dimmed box.
int UI_ONT_inheritance_item::BoxState() const {
  if (!IsChecked()) return UI_ONT_kBoxOwnValue;
  if (!fixed_type(GetType()) && MACH__checking_level() >= 1) return UI_ONT_kBoxInherited;
  return UI_ONT_kBoxInheritedFixed;
}

void UI_ONT_inheritance_item::OnInsertIntoTree(TL_tree_list* list, TL_item_s* row) {
  SetTLItem(row);
  TL_set_state_image(list, row, BoxState());
}

// The item lives exactly as long as its row and deletes itself here, so no pointer to it may be
// used after its row is removed or the tree is cleared.
void UI_ONT_inheritance_item::OnRemoveFromTree(TL_tree_list*, TL_item_s*) { OM_delete_object(this); }

void UI_ONT_inheritance_item::OnStateChange(TL_tree_list* list, TL_item_s* row, unsigned old_state, unsigned) {
  // Decides by the old state and sets the opposite box and its matching text. The checked flag
  // stays as loaded, so that ApplyData can tell what has changed. Rows in any other state, such as
  // the fixed box, return without making OK available.
  if (old_state == UI_ONT_kBoxOwnValue) {
    TL_set_state_image(list, row, UI_ONT_kBoxInherited);
    TL_set_cell_text(list, row, kValueColumn, GetStringValue());
  } else if (old_state == UI_ONT_kBoxInherited) {
    TL_set_state_image(list, row, UI_ONT_kBoxOwnValue);
    TL_set_cell_text(list, row, kValueColumn, GetNewStringValue());
  } else {
    return;
  }
  if (UI_ONT_inheritance_panel* panel = AskPanel()) panel->SetOkAvailability(true);
}

void* UI_ONT_inheritance_item::OnBeginLabelEdit(TL_tree_list* list, TL_cell_t* cell) {
  if (!AskPanel() || MACH__checking_level() <= 0 || !cell || !cell->item) return nullptr;
  const int state = TL_ask_state_image(list, cell->item);
  // Shuts out the fixed box, while inherited rows that can be toggled may be edited too.
  if (state != UI_ONT_kBoxOwnValue && state != UI_ONT_kBoxInherited) return nullptr;
  return editable_type(GetType()) ? this : nullptr;
}

int UI_ONT_inheritance_item::OnEndLabelEdit(TL_tree_list* list, TL_cell_t* cell, const char* text) {
  if (MACH__checking_level() <= 0) return TL_LABEL_EDIT_REFUSED;
  Log();
  // Kept apart from the loaded value, so that toggling to inherited brings back the loaded text
  // and toggling to own brings back the typed one. The box itself doesn't change here.
  SetString(new_string_valueAttId, text ? text : "");
  if (cell && cell->item) TL_set_cell_text(list, cell->item, cell->column, text ? text : "");
  if (UI_ONT_inheritance_panel* panel = AskPanel()) panel->SetOkAvailability(true);
  return TL_LABEL_EDIT_DONE;
}

char* UI_ONT_inheritance_item::GetStateIconName(int state) {
  switch (state) {
    case UI_ONT_kBoxOwnValue: return persistent_text_copy("checkbox_unchecked");
    case UI_ONT_kBoxInherited: return persistent_text_copy("checkbox_redcheck");
    case UI_ONT_kBoxInheritedFixed: return persistent_text_copy("checkbox_dimcheck");
    // An unknown state gives an allocated empty string too, so the caller receives the same kind
    // of buffer in every case.
    default: return persistent_text_copy("");
  }
}

// Combines the box as it is now with the checked flag as loaded. An own box with a changed text is
// written, an own value switched to inherited is removed, and every other pairing leaves the
// object as it is.
void UI_ONT_inheritance_item::ApplyData(int state, const char* text) {
  PARAM* object = AskParamObj();
  if (!object) return;
  const int index = GetIndex();
  const int type = GetType();
  const char* value_text = text ? text : "";
  // An own row still showing the object's value was not changed: the shown
  // text is rounded (reals to six places), so writing it back would cut the
  // value the object holds.
  const bool untouched = state == UI_ONT_kBoxOwnValue && !IsChecked() && GetStringValue() == std::string(value_text);
  // An inherited row switched to own is written even if its text equals the loaded one, because
  // the checked flag rules out untouched; the value then becomes the object's own.
  if (state == UI_ONT_kBoxOwnValue && !untouched) {
    double value = 0.0;
    // Logicals are parsed by logical_of and texts are stored as typed, so neither goes through the
    // expression evaluator.
    const bool evaluates = type != kLogical && type != kText &&
                           EXP_ask_value_of_exp_str_safe(value_text, &value) == EXP_OK;
    int whole = 0;
    switch (type) {
      case kLogical: object->set_logical(index, logical_of(value_text)); break;
      case kShort:
      case kInt:
        // A text that doesn't evaluate, isn't whole or is out of range leaves the object's value
        // as it was, and the rebuilt row shows that value again.
        if (evaluates && whole_in_range(value, type, whole)) object->set_int(index, whole);
        break;
      case kSingle:
        // Checked before the cast, since converting a double beyond float's range is undefined:
        // 1e39 is refused. NaN fails the comparison as well. The cast drops digits that a single
        // can't hold, so 0.1 is stored as about 0.10000000149.
        if (evaluates && std::fabs(value) <= std::numeric_limits<float>::max())
          object->set_real(index, static_cast<double>(static_cast<float>(value)));
        break;
      case kReal:
      case kRealKind:
        if (evaluates) object->set_real(index, value);
        break;
      case kText: object->set_string(index, value_text); break;
      default: break;
    }
  } else if ((state == UI_ONT_kBoxInherited || state == UI_ONT_kBoxInheritedFixed) && !IsChecked()) {
    // Only for rows loaded with an own value; a row that was already inherited has nothing to
    // remove.
    object->remove_own(index);
  }
  if (UI_ONT_inheritance_panel* panel = AskPanel()) panel->SetOkAvailability(false);
}

// --- view and columns --------------------------------------------------------

UI_ONT_ParamDetailsView* UI_ONT_ParamDetailsViewFactory::Create(Nav::Navigator* navigator) {
  auto* view = static_cast<UI_ONT_ParamDetailsView*>(
      OM::ObjectFactory::CreateObject(UI_ONT_ParamDetailsView::ThisClassId, OM::kObjectMemory));
  view->InitCreate(navigator);
  return view;
}

void UI_ONT_ParamDetailsView::InitCreate(Nav::Navigator* navigator) {
  Nav::NavigatorView::InitCreate(navigator, "Param Details");
}

void UI_ONT_ParamDetailsView::CreateColumns() {
  // Keeps a second call from adding the columns again. The order below fixes the numbers that
  // kValueColumn relies on.
  if (GetNumberOfCols() > 0) return;
  UI_ONT_ParameterColumnFactory::Create(this);
  UI_ONT_InheritedFromColumnFactory::Create(this);
  UI_ONT_ValueColumnFactory::Create(this);
}

void UI_ONT_ParamDetailsView::LoadObjects(std::vector<OM::Object*>& objects) {
  if (GetNavigator()) objects = GetNavigator()->GetSelectedObjects();
}

void UI_ONT_ParamDetailsView::AddItems(const std::vector<OM::Object*>& objects) {
  if (objects.empty()) return;
  // Only the front object gets rows; if it isn't a PARAM the view stays empty, even when later
  // objects are.
  if (auto* object = dynamic_cast<PARAM*>(objects.front())) UI_ONT_add_param_rows(object, this);
}

void UI_ONT_ParamDetailsView::OnSelectItem(Nav::NavigatorItem* item, bool selected) {
  TL_tree_list* list = GetTreeList();
  if (!list || !item || !item->GetTreeItem()) return;
  // The last argument limits the change to the selected flag, so the row's other state flags are
  // kept.
  TL_set_item_state(list, item->GetTreeItem(), selected ? TL_STATE_SELECTED : 0u, TL_STATE_SELECTED);
}

namespace {
template <class Column>
Column* make_column(Nav::NavigatorView* view, const char* title) {
  auto* column = static_cast<Column*>(OM::ObjectFactory::CreateObject(Column::ThisClassId, OM::kObjectMemory));
  // The translated title is a temporary that lives only until InitCreate returns.
  column->InitCreate(view, platform::translate(title).c_str(), 0);
  return column;
}
}  // namespace

UI_ONT_ParameterColumn* UI_ONT_ParameterColumnFactory::Create(Nav::NavigatorView* view) {
  return make_column<UI_ONT_ParameterColumn>(view, "Parameter");
}
UI_ONT_InheritedFromColumn* UI_ONT_InheritedFromColumnFactory::Create(Nav::NavigatorView* view) {
  return make_column<UI_ONT_InheritedFromColumn>(view, "Inherited From");
}
UI_ONT_ValueColumn* UI_ONT_ValueColumnFactory::Create(Nav::NavigatorView* view) {
  return make_column<UI_ONT_ValueColumn>(view, "Value");
}

void UI_ONT_ParameterColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  auto* row = dynamic_cast<UI_ONT_inheritance_item*>(item);
  if (!row) return;
  SetItemValueText(row, row->GetName());
  // Updating this column also sets the box again from the checked flag, so a toggle that hasn't
  // been applied is lost from the row.
  if (TL_tree_list* list = GetView() ? GetView()->GetTreeList() : nullptr)
    TL_set_state_image(list, row->GetTreeItem(), row->BoxState());
}

void UI_ONT_InheritedFromColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  if (auto* row = dynamic_cast<UI_ONT_inheritance_item*>(item)) SetItemValueText(row, row->GetInheritedFrom());
}

void UI_ONT_ValueColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  // Shows the loaded value, not the pending text, so an update of this column replaces what was
  // typed.
  if (auto* row = dynamic_cast<UI_ONT_inheritance_item*>(item)) SetItemValueText(row, row->GetStringValue());
}

}  // namespace ZQS
