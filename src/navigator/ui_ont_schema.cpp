/*
 * Describes the classes and attributes of the ZQS::UI_ONT module to the object framework as
 * constant-initialized tables, and implements three setters of UI_ONT_app on top of them. Control
 * starts at the module entry, which points to a list of classes; each entry there pairs a
 * registrant slot with a registrant_of instance built from that class's description, and the
 * description leads to its attribute records. Those records hold the addresses of the static class
 * and attribute ids defined first. The setters reach their data through the same attribute ids
 * instead of C++ fields, so the ids have to be in place before a setter is called.
 */
#include "navigator/ui_ont_schema.hpp"

#include <new>

#include "framework/CamUI_Schema.hpp"
#include "framework/CamUI_SchemaModules.hpp"

namespace ZQS {

using ZQS::OM::AttributeId;

// Starts at 0. The attribute records take the address of this static, not its value, so the tables
// can be built at compile time and a class id stored here later is seen through the same pointer.
int UI_ONT_app::ThisClassId = 0;
// One id per attribute, 51 in all, listed in the same order as the rows of kUI_ONT_appAttributes.
// An attribute needs both parts: the static here and a row that points to it. A row pointing to
// the wrong static would still compile, since the statics all have the same type, so the pairing
// has to be checked by eye.
AttributeId UI_ONT_app::callback_functionAttId, UI_ONT_app::last_selected_itemAttId, UI_ONT_app::tree_managerAttId,
    UI_ONT_app::tree_pointersAttId, UI_ONT_app::ui_ont_pointerAttId, UI_ONT_app::dialog_dataAttId,
    UI_ONT_app::mem_poolAttId, UI_ONT_app::temp_selected_pointerAttId, UI_ONT_app::temp_expanded_pointerAttId,
    UI_ONT_app::temp_ring_pointerAttId, UI_ONT_app::callback_client_dataAttId, UI_ONT_app::active_dialog_dataAttId,
    UI_ONT_app::callback_structAttId, UI_ONT_app::beginFileOpCBAttId, UI_ONT_app::endFileOpCBAttId,
    UI_ONT_app::closePartCBAttId, UI_ONT_app::journalEndCBAttId, UI_ONT_app::columnsAttId,
    UI_ONT_app::dependency_windowAttId, UI_ONT_app::inheritance_windowAttId, UI_ONT_app::m_nonOperationsSelectedAttId,
    UI_ONT_app::m_registeredToolDisplayListAttId, UI_ONT_app::startSaveAsCBAttId, UI_ONT_app::m_frozenColumnsAttId,
    UI_ONT_app::refresh_treeAttId, UI_ONT_app::visible_treeAttId, UI_ONT_app::column_idsAttId,
    UI_ONT_app::callback_reasonAttId, UI_ONT_app::callback_indexAttId, UI_ONT_app::filter_oper_typeAttId,
    UI_ONT_app::filter_edit_typeAttId, UI_ONT_app::filter_domain_typeAttId, UI_ONT_app::m_nPSCMClientIDAttId,
    UI_ONT_app::m_partUsedForTreeAttId, UI_ONT_app::filter_name_strAttId, UI_ONT_app::filter_tool_strAttId,
    UI_ONT_app::filter_rel_strAttId, UI_ONT_app::needs_refreshAttId, UI_ONT_app::column_availabilityAttId,
    UI_ONT_app::is_initializedAttId, UI_ONT_app::callback_activeAttId, UI_ONT_app::menu_entry_sensAttId,
    UI_ONT_app::filter_by_nameAttId, UI_ONT_app::filter_by_toolAttId, UI_ONT_app::filter_by_relAttId,
    UI_ONT_app::filter_is_activeAttId, UI_ONT_app::isDA2openAttId, UI_ONT_app::populate_secondary_windowsAttId,
    UI_ONT_app::m_doSelectionInAllViewsAttId, UI_ONT_app::m_doSelectionsVisibleInViewAttId,
    UI_ONT_app::m_suppressMenuUpdateAttId;
// A class id of its own is needed for every class, because each record names its owner by the
// address of this variable. Rows of two classes that share an attribute name, such as name or
// tl_item, are told apart this way.
int UI_ONT_item::ThisClassId = 0;
AttributeId UI_ONT_item::nameAttId, UI_ONT_item::param_objAttId, UI_ONT_item::applicationAttId,
    UI_ONT_item::tl_itemAttId, UI_ONT_item::m_temporarySuppressDisplayAttId;
int UI_ONT_dependency_panel::ThisClassId = 0;
// The panel has an application attribute of its own, separate from the one in UI_ONT_item and the
// one in UI_ONT_dependency_item. The three share a name and a target class but have different ids
// and different numbers: 53, 57 and 62.
AttributeId UI_ONT_dependency_panel::treeAttId, UI_ONT_dependency_panel::applicationAttId,
    UI_ONT_dependency_panel::detailed_viewAttId, UI_ONT_dependency_panel::dialog_existsAttId;
int UI_ONT_dependency_item::ThisClassId = 0;
AttributeId UI_ONT_dependency_item::nameAttId, UI_ONT_dependency_item::param_objAttId,
    UI_ONT_dependency_item::applicationAttId, UI_ONT_dependency_item::tl_itemAttId, UI_ONT_dependency_item::panelAttId,
    UI_ONT_dependency_item::typeAttId;
int UI_ONT_inheritance_panel::ThisClassId = 0;
AttributeId UI_ONT_inheritance_panel::okIndexAttId, UI_ONT_inheritance_panel::dialog_existsAttId,
    UI_ONT_inheritance_panel::ok_availableAttId;
int UI_ONT_inheritance_item::ThisClassId = 0;
// Definition order follows the table rows, not the module numbers: panel (73) comes before type
// (72), and index (77) before checked (76).
AttributeId UI_ONT_inheritance_item::nameAttId, UI_ONT_inheritance_item::inherited_fromAttId,
    UI_ONT_inheritance_item::tl_itemAttId, UI_ONT_inheritance_item::panelAttId,
    UI_ONT_inheritance_item::string_valueAttId, UI_ONT_inheritance_item::new_string_valueAttId,
    UI_ONT_inheritance_item::typeAttId, UI_ONT_inheritance_item::indexAttId, UI_ONT_inheritance_item::checkedAttId;
// This class and the three column classes after it have a class id but no attribute ids, which
// matches the empty attribute lists in their descriptions.
int UI_ONT_ParamDetailsView::ThisClassId = 0;
int UI_ONT_ParameterColumn::ThisClassId = 0;
int UI_ONT_InheritedFromColumn::ThisClassId = 0;
int UI_ONT_ValueColumn::ThisClassId = 0;

// ---------------------------------------------------------------------------
// Schema of the module ZQS::UI_ONT. Attributes and classes share one
// numbering: attributes 0 to 77, classes 78 to 87. A fixed two-dimensional
// array gives its whole length in the type word; one with a variable second
// dimension gives its first dimension, and its storage word says the rows
// are variable.

namespace {

using namespace ZQS::OM;
using CamUI::Schema::record;

// First dimension of the per-view arrays. Rows such as tree_pointers, m_frozenColumns,
// needs_refresh and columns all use it, so one view index fits each of them, and a change here
// resizes them together.
constexpr int kRowsOfViews = 5;
// Multiplied by kRowsOfViews for the two flattened arrays, column_ids and column_availability: 5 *
// 28 gives a length of 140 for each. Both must keep the same shape so that one view and column
// pair finds matching entries in the two.
constexpr int kColumnsPerView = 28;
// Shared by callback_function, callback_client_data and menu_entry_sens. These are parallel
// arrays, so they have to stay the same length for one index to be valid in all three.
constexpr int kCallbacks = 75;
// Length in characters of the three filter text attributes: name, tool and rel.
constexpr int kFilterText = 257;
// Takes the place of a real length in the type word of an array whose size is set at run time.
// Only m_registeredToolDisplayList uses it, which is why the setters below can change that array's
// length.
constexpr int kVariable = 65535;

// Records take a pointer to the default value, so the defaults need objects with static storage
// instead of literals. A row that supplies one also sets kFlagDefault; rows without a default pass
// a null pointer and leave the flag out.
const unsigned char kTrue = 1;
// The same object serves several rows: m_doSelectionInAllViews, m_suppressMenuUpdate and
// m_temporarySuppressDisplay. Changing its value would change the default of all of them, so a row
// that needs another default should point to another object.
const unsigned char kFalse = 0;

// Names of the classes that reference attributes point to. A record stores the address of the
// pointer, not the string itself, so these must be named variables at namespace scope. Each
// reference row sets kFlagReference and passes one of them; other rows pass null. Because targets
// are given by name, classes can refer to each other in a circle, as UI_ONT_app and
// UI_ONT_dependency_panel do, without any order among the tables.
const char* const kRefToolDisplay = "ZQS::CamUI::ToolDisplay";
const char* const kRefNAVcolumn = "ZQS::NAV_column";
// Target of param_obj in both UI_ONT_item and UI_ONT_dependency_item.
const char* const kRefPARAM = "ZQS::PARAM";
const char* const kRefUIONTapp = "ZQS::UI_ONT_app";
// Used from two sides: the application's dependency_window points to the panel, and each
// dependency item points back to it through its panel attribute.
const char* const kRefUIONTdependencypanel = "ZQS::UI_ONT_dependency_panel";
const char* const kRefUIONTinheritancepanel = "ZQS::UI_ONT_inheritance_panel";
const char* const kRefUIONTitem = "ZQS::UI_ONT_item";

// Each row carries two numbers after the name. The first is the attribute's number within the
// module, the second its position in this table: callback_function has number 20 but position 0.
// Rows are grouped by kind, with function, reference and pointer rows first, then integers, the
// tag, characters and logicals, and numbers rise within each group. The positions run from 0 to 50
// without gaps, so a row inserted in the middle shifts all the later ones. A length of 0 in
// type_word means a single value. constinit makes the compiler reject any row that is not a
// constant expression.
constinit ClassAttributeStruct kUI_ONT_appAttributes[] = {
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::callback_functionAttId, "callback_function", 20, 0,
           type_word(kKindFunction, kCallbacks), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::last_selected_itemAttId, "last_selected_item", 0, 1,
           type_word(kKindReference, 0), 0x1, kFlagReference, nullptr, &kRefUIONTitem),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::tree_managerAttId, "tree_manager", 1, 2, type_word(kKindPointer, 0),
           0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::tree_pointersAttId, "tree_pointers", 2, 3,
           type_word(kKindPointer, kRowsOfViews), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::ui_ont_pointerAttId, "ui_ont_pointer", 4, 4,
           type_word(kKindPointer, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::dialog_dataAttId, "dialog_data", 5, 5, type_word(kKindPointer, 0),
           0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::mem_poolAttId, "mem_pool", 6, 6, type_word(kKindPointer, 0), 0x1, 0,
           nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::temp_selected_pointerAttId, "temp_selected_pointer", 7, 7,
           type_word(kKindPointer, kRowsOfViews), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::temp_expanded_pointerAttId, "temp_expanded_pointer", 8, 8,
           type_word(kKindPointer, kRowsOfViews), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::temp_ring_pointerAttId, "temp_ring_pointer", 9, 9,
           type_word(kKindPointer, kRowsOfViews), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::callback_client_dataAttId, "callback_client_data", 19, 10,
           type_word(kKindPointer, kCallbacks), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::active_dialog_dataAttId, "active_dialog_data", 32, 11,
           type_word(kKindPointer, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::callback_structAttId, "callback_struct", 33, 12,
           type_word(kKindPointer, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::beginFileOpCBAttId, "beginFileOpCB", 35, 13,
           type_word(kKindPointer, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::endFileOpCBAttId, "endFileOpCB", 36, 14, type_word(kKindPointer, 0),
           0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::closePartCBAttId, "closePartCB", 37, 15, type_word(kKindPointer, 0),
           0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::journalEndCBAttId, "journalEndCB", 38, 16, type_word(kKindPointer, 0),
           0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::columnsAttId, "columns", 39, 17,
           type_word(kKindReference, kRowsOfViews), 0x800201, kFlagReference, nullptr, &kRefNAVcolumn),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::dependency_windowAttId, "dependency_window", 40, 18,
           type_word(kKindReference, 0), 0x1, kFlagReference, nullptr, &kRefUIONTdependencypanel),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::inheritance_windowAttId, "inheritance_window", 41, 19,
           type_word(kKindReference, 0), 0x1, kFlagReference, nullptr, &kRefUIONTinheritancepanel),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::m_nonOperationsSelectedAttId, "m_nonOperationsSelected", 46, 20,
           type_word(kKindPointer, kRowsOfViews), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::m_registeredToolDisplayListAttId, "m_registeredToolDisplayList", 48,
           21, type_word(kKindReference, kVariable), 0x201, kFlagReference, nullptr, &kRefToolDisplay),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::startSaveAsCBAttId, "startSaveAsCB", 49, 22,
           type_word(kKindPointer, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::m_frozenColumnsAttId, "m_frozenColumns", 3, 23,
           type_word(kKindInt, kRowsOfViews), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::refresh_treeAttId, "refresh_tree", 11, 24, type_word(kKindInt, 0),
           0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::visible_treeAttId, "visible_tree", 12, 25, type_word(kKindInt, 0),
           0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::column_idsAttId, "column_ids", 13, 26,
           type_word(kKindInt, kRowsOfViews* kColumnsPerView), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::callback_reasonAttId, "callback_reason", 17, 27,
           type_word(kKindInt, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::callback_indexAttId, "callback_index", 18, 28, type_word(kKindInt, 0),
           0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::filter_oper_typeAttId, "filter_oper_type", 28, 29,
           type_word(kKindInt, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::filter_edit_typeAttId, "filter_edit_type", 29, 30,
           type_word(kKindInt, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::filter_domain_typeAttId, "filter_domain_type", 30, 31,
           type_word(kKindInt, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::m_nPSCMClientIDAttId, "m_nPSCMClientID", 47, 32,
           type_word(kKindInt, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::m_partUsedForTreeAttId, "m_partUsedForTree", 50, 33,
           type_word(kKindTag, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::filter_name_strAttId, "filter_name_str", 25, 34,
           type_word(kKindCharacter, kFilterText), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::filter_tool_strAttId, "filter_tool_str", 26, 35,
           type_word(kKindCharacter, kFilterText), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::filter_rel_strAttId, "filter_rel_str", 27, 36,
           type_word(kKindCharacter, kFilterText), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::needs_refreshAttId, "needs_refresh", 10, 37,
           type_word(kKindLogical, kRowsOfViews), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::column_availabilityAttId, "column_availability", 14, 38,
           type_word(kKindLogical, kRowsOfViews* kColumnsPerView), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::is_initializedAttId, "is_initialized", 15, 39,
           type_word(kKindLogical, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::callback_activeAttId, "callback_active", 16, 40,
           type_word(kKindLogical, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::menu_entry_sensAttId, "menu_entry_sens", 21, 41,
           type_word(kKindLogical, kCallbacks), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::filter_by_nameAttId, "filter_by_name", 22, 42,
           type_word(kKindLogical, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::filter_by_toolAttId, "filter_by_tool", 23, 43,
           type_word(kKindLogical, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::filter_by_relAttId, "filter_by_rel", 24, 44,
           type_word(kKindLogical, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::filter_is_activeAttId, "filter_is_active", 31, 45,
           type_word(kKindLogical, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::isDA2openAttId, "isDA2open", 34, 46, type_word(kKindLogical, 0), 0x1,
           0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::populate_secondary_windowsAttId, "populate_secondary_windows", 42, 47,
           type_word(kKindLogical, 0), 0x1, kFlagDefault, &kTrue, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::m_doSelectionInAllViewsAttId, "m_doSelectionInAllViews", 43, 48,
           type_word(kKindLogical, 0), 0x1, kFlagDefault, &kFalse, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::m_doSelectionsVisibleInViewAttId, "m_doSelectionsVisibleInView", 44,
           49, type_word(kKindLogical, kRowsOfViews), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_app::ThisClassId, &UI_ONT_app::m_suppressMenuUpdateAttId, "m_suppressMenuUpdate", 45, 50,
           type_word(kKindLogical, 0), 0x1, kFlagDefault, &kFalse, nullptr),
};

// Module numbers continue at 51, directly after the last application attribute, while positions
// start again at 0. The storage word of param_obj differs here from the one in the
// UI_ONT_dependency_item row of the same name, so rows cannot be copied between the two tables
// unchanged. The string row uses 0x201, the same storage word as the application's variable-length
// list, where single pointers and logicals use 0x1.
constinit ClassAttributeStruct kUI_ONT_itemAttributes[] = {
    record(&UI_ONT_item::ThisClassId, &UI_ONT_item::nameAttId, "name", 51, 0, type_word(kKindString, 0), 0x201, 0,
           nullptr, nullptr),
    record(&UI_ONT_item::ThisClassId, &UI_ONT_item::param_objAttId, "param_obj", 52, 1, type_word(kKindReference, 0),
           0x404001, kFlagReference, nullptr, &kRefPARAM),
    record(&UI_ONT_item::ThisClassId, &UI_ONT_item::applicationAttId, "application", 53, 2,
           type_word(kKindReference, 0), 0x1, kFlagReference, nullptr, &kRefUIONTapp),
    record(&UI_ONT_item::ThisClassId, &UI_ONT_item::tl_itemAttId, "tl_item", 54, 3, type_word(kKindPointer, 0), 0x1, 0,
           nullptr, nullptr),
    record(&UI_ONT_item::ThisClassId, &UI_ONT_item::m_temporarySuppressDisplayAttId, "m_temporarySuppressDisplay", 55,
           4, type_word(kKindLogical, 0), 0x1, kFlagDefault, &kFalse, nullptr),
};

// Takes numbers 56 to 59. Neither logical has a default here: kFlagDefault is absent and the
// default pointer is null, unlike m_temporarySuppressDisplay in the item table.
constinit ClassAttributeStruct kUI_ONT_dependency_panelAttributes[] = {
    record(&UI_ONT_dependency_panel::ThisClassId, &UI_ONT_dependency_panel::treeAttId, "tree", 56, 0,
           type_word(kKindPointer, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_dependency_panel::ThisClassId, &UI_ONT_dependency_panel::applicationAttId, "application", 57, 1,
           type_word(kKindReference, 0), 0x1, kFlagReference, nullptr, &kRefUIONTapp),
    record(&UI_ONT_dependency_panel::ThisClassId, &UI_ONT_dependency_panel::detailed_viewAttId, "detailed_view", 58, 2,
           type_word(kKindLogical, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_dependency_panel::ThisClassId, &UI_ONT_dependency_panel::dialog_existsAttId, "dialog_exists", 59, 3,
           type_word(kKindLogical, 0), 0x1, 0, nullptr, nullptr),
};

// Takes numbers 60 to 65. The panel row (65) stands before type (64) because references and
// pointers are placed ahead of integers; the position column still counts 0 to 5. Sorting the rows
// by module number would break that grouping.
constinit ClassAttributeStruct kUI_ONT_dependency_itemAttributes[] = {
    record(&UI_ONT_dependency_item::ThisClassId, &UI_ONT_dependency_item::nameAttId, "name", 60, 0,
           type_word(kKindString, 0), 0x201, 0, nullptr, nullptr),
    record(&UI_ONT_dependency_item::ThisClassId, &UI_ONT_dependency_item::param_objAttId, "param_obj", 61, 1,
           type_word(kKindReference, 0), 0x1, kFlagReference, nullptr, &kRefPARAM),
    record(&UI_ONT_dependency_item::ThisClassId, &UI_ONT_dependency_item::applicationAttId, "application", 62, 2,
           type_word(kKindReference, 0), 0x1, kFlagReference, nullptr, &kRefUIONTapp),
    record(&UI_ONT_dependency_item::ThisClassId, &UI_ONT_dependency_item::tl_itemAttId, "tl_item", 63, 3,
           type_word(kKindPointer, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_dependency_item::ThisClassId, &UI_ONT_dependency_item::panelAttId, "panel", 65, 4,
           type_word(kKindReference, 0), 0x1, kFlagReference, nullptr, &kRefUIONTdependencypanel),
    record(&UI_ONT_dependency_item::ThisClassId, &UI_ONT_dependency_item::typeAttId, "type", 64, 5,
           type_word(kKindInt, 0), 0x1, 0, nullptr, nullptr),
};

// Takes numbers 66 to 68. Unlike the dependency panel, this one has no application attribute, so a
// reference back to UI_ONT_app is not available through its own schema; the link runs from the
// application's inheritance_window to the panel.
constinit ClassAttributeStruct kUI_ONT_inheritance_panelAttributes[] = {
    record(&UI_ONT_inheritance_panel::ThisClassId, &UI_ONT_inheritance_panel::okIndexAttId, "okIndex", 66, 0,
           type_word(kKindInt, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_inheritance_panel::ThisClassId, &UI_ONT_inheritance_panel::dialog_existsAttId, "dialog_exists", 67,
           1, type_word(kKindLogical, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_inheritance_panel::ThisClassId, &UI_ONT_inheritance_panel::ok_availableAttId, "ok_available", 68, 2,
           type_word(kKindLogical, 0), 0x1, 0, nullptr, nullptr),
};

// Takes numbers 69 to 77, the last attribute numbers of the module. The next number, 78, already
// belongs to the class UI_ONT_app (0x4e), so an attribute added here cannot simply take it: the
// class numbers would have to move as well. string_value and new_string_value are separate string
// attributes, so storing a new value does not overwrite the other.
constinit ClassAttributeStruct kUI_ONT_inheritance_itemAttributes[] = {
    record(&UI_ONT_inheritance_item::ThisClassId, &UI_ONT_inheritance_item::nameAttId, "name", 69, 0,
           type_word(kKindString, 0), 0x201, 0, nullptr, nullptr),
    record(&UI_ONT_inheritance_item::ThisClassId, &UI_ONT_inheritance_item::inherited_fromAttId, "inherited_from", 70,
           1, type_word(kKindString, 0), 0x201, 0, nullptr, nullptr),
    record(&UI_ONT_inheritance_item::ThisClassId, &UI_ONT_inheritance_item::tl_itemAttId, "tl_item", 71, 2,
           type_word(kKindPointer, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_inheritance_item::ThisClassId, &UI_ONT_inheritance_item::panelAttId, "panel", 73, 3,
           type_word(kKindReference, 0), 0x1, kFlagReference, nullptr, &kRefUIONTinheritancepanel),
    record(&UI_ONT_inheritance_item::ThisClassId, &UI_ONT_inheritance_item::string_valueAttId, "string_value", 74, 4,
           type_word(kKindString, 0), 0x201, 0, nullptr, nullptr),
    record(&UI_ONT_inheritance_item::ThisClassId, &UI_ONT_inheritance_item::new_string_valueAttId, "new_string_value",
           75, 5, type_word(kKindString, 0), 0x201, 0, nullptr, nullptr),
    record(&UI_ONT_inheritance_item::ThisClassId, &UI_ONT_inheritance_item::typeAttId, "type", 72, 6,
           type_word(kKindInt, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_inheritance_item::ThisClassId, &UI_ONT_inheritance_item::indexAttId, "index", 77, 7,
           type_word(kKindInt, 0), 0x1, 0, nullptr, nullptr),
    record(&UI_ONT_inheritance_item::ThisClassId, &UI_ONT_inheritance_item::checkedAttId, "checked", 76, 8,
           type_word(kKindLogical, 0), 0x1, 0, nullptr, nullptr),
};

// Given to every class description below, so that the ten classes name the same module.
constexpr const char* kModule = "ZQS::UI_ONT";
// The qualified module name comes first and the short one second. All class descriptions share
// this one array.
const char* const kUiOntModuleNames[] = {"ZQS::UI_ONT", "UI_ONT"};

// Each description takes its short names as an array, so even a single name is wrapped in one. The
// arrays sit at namespace scope because the constexpr descriptions refer to them and need
// addresses that are constant.
const char* const kUI_ONT_appShort[] = {"UI_ONT_app"};
const char* const kUI_ONT_itemShort[] = {"UI_ONT_item"};
const char* const kUI_ONT_dependency_panelShort[] = {"UI_ONT_dependency_panel"};
const char* const kUI_ONT_dependency_itemShort[] = {"UI_ONT_dependency_item"};
const char* const kUI_ONT_inheritance_panelShort[] = {"UI_ONT_inheritance_panel"};
const char* const kUI_ONT_inheritance_itemShort[] = {"UI_ONT_inheritance_item"};
// Needed even for a class without attributes, since the short name belongs to the class and not to
// its attribute table.
const char* const kUI_ONT_ParamDetailsViewShort[] = {"UI_ONT_ParamDetailsView"};
const char* const kUI_ONT_ParameterColumnShort[] = {"UI_ONT_ParameterColumn"};
const char* const kUI_ONT_InheritedFromColumnShort[] = {"UI_ONT_InheritedFromColumn"};
const char* const kUI_ONT_ValueColumnShort[] = {"UI_ONT_ValueColumn"};

// Each class is also known by its short name; all belong to one module.
constexpr CamUI::Schema::ClassDescription kUI_ONT_app{
    "ZQS::UI_ONT_app", kUI_ONT_appShort, 0x4e, kUI_ONT_appAttributes, "ZQS::ZQTL_tree_list_application",
    kModule,           kUiOntModuleNames};
// The number is in hexadecimal and continues the attribute numbering: 0x4f is 79, one above
// UI_ONT_app at 0x4e, or 78. The attribute table is not const, but its address is a constant,
// which is all that a constexpr description needs to refer to it.
constexpr CamUI::Schema::ClassDescription kUI_ONT_item{
    "ZQS::UI_ONT_item", kUI_ONT_itemShort, 0x4f, kUI_ONT_itemAttributes, "ZQS::ZQTL_node", kModule, kUiOntModuleNames};
// Names the same framework class, ZQS::ZQTL_tree_list_application, as the description of
// UI_ONT_app does, whereas the inheritance panel names ZQS::Nav::NavigatorDialog. The two panels
// therefore rest on different parts of the framework, despite their similar attributes.
constexpr CamUI::Schema::ClassDescription kUI_ONT_dependency_panel{"ZQS::UI_ONT_dependency_panel",
                                                                   kUI_ONT_dependency_panelShort,
                                                                   0x50,
                                                                   kUI_ONT_dependency_panelAttributes,
                                                                   "ZQS::ZQTL_tree_list_application",
                                                                   kModule,
                                                                   kUiOntModuleNames};
// Names ZQS::ZQTL_node, as UI_ONT_item does, but has its own number and attribute table.
// Attributes that look shared by the two item classes are declared twice and have to be maintained
// in both tables.
constexpr CamUI::Schema::ClassDescription kUI_ONT_dependency_item{"ZQS::UI_ONT_dependency_item",
                                                                  kUI_ONT_dependency_itemShort,
                                                                  0x51,
                                                                  kUI_ONT_dependency_itemAttributes,
                                                                  "ZQS::ZQTL_node",
                                                                  kModule,
                                                                  kUiOntModuleNames};
constexpr CamUI::Schema::ClassDescription kUI_ONT_inheritance_panel{"ZQS::UI_ONT_inheritance_panel",
                                                                    kUI_ONT_inheritance_panelShort,
                                                                    0x52,
                                                                    kUI_ONT_inheritance_panelAttributes,
                                                                    "ZQS::Nav::NavigatorDialog",
                                                                    kModule,
                                                                    kUiOntModuleNames};
// The inheritance classes name types from ZQS::Nav: a dialog, an item, a view and columns. They do
// not use the ZQTL types named by the application and the dependency classes.
constexpr CamUI::Schema::ClassDescription kUI_ONT_inheritance_item{"ZQS::UI_ONT_inheritance_item",
                                                                   kUI_ONT_inheritance_itemShort,
                                                                   0x53,
                                                                   kUI_ONT_inheritance_itemAttributes,
                                                                   "ZQS::Nav::NavigatorItem",
                                                                   kModule,
                                                                   kUiOntModuleNames};
// The empty braces stand for an attribute list with no entries. Such a class still takes a number,
// 0x54 or 84, and still needs its own registrant slot.
constexpr CamUI::Schema::ClassDescription kUI_ONT_ParamDetailsView{"ZQS::UI_ONT_ParamDetailsView",
                                                                   kUI_ONT_ParamDetailsViewShort,
                                                                   0x54,
                                                                   {},
                                                                   "ZQS::Nav::NavigatorView",
                                                                   kModule,
                                                                   kUiOntModuleNames};
// The three column classes name the same framework class and have no attributes, so only their
// names and numbers (0x55 to 0x57) tell their descriptions apart.
constexpr CamUI::Schema::ClassDescription kUI_ONT_ParameterColumn{"ZQS::UI_ONT_ParameterColumn",
                                                                  kUI_ONT_ParameterColumnShort,
                                                                  0x55,
                                                                  {},
                                                                  "ZQS::Nav::NavigatorColumn",
                                                                  kModule,
                                                                  kUiOntModuleNames};
constexpr CamUI::Schema::ClassDescription kUI_ONT_InheritedFromColumn{"ZQS::UI_ONT_InheritedFromColumn",
                                                                      kUI_ONT_InheritedFromColumnShort,
                                                                      0x56,
                                                                      {},
                                                                      "ZQS::Nav::NavigatorColumn",
                                                                      kModule,
                                                                      kUiOntModuleNames};
// Holds 0x57, or 87, the highest number in the module. A further class would continue at 88 and
// would also need a registrant slot and a row in kUiOntClasses.
constexpr CamUI::Schema::ClassDescription kUI_ONT_ValueColumn{
    "ZQS::UI_ONT_ValueColumn", kUI_ONT_ValueColumnShort, 0x57, {}, "ZQS::Nav::NavigatorColumn", kModule, kUiOntModuleNames};

// One slot per class, all null at the start. The class table stores the address of each slot, so
// the array has to be writable and must not move. A slot's index is the class number minus 78:
// UI_ONT_item, 0x4f or 79, uses slot 1, and UI_ONT_ValueColumn, 87, uses slot 9. The size is
// written by hand and has to grow along with kUiOntClasses.
ClassRegistrant* registrants[10] = {};

// Ties together the qualified name, the slot and the registrant_of instance for each class. The
// C++ type and its description are template arguments, which the constexpr descriptions at
// namespace scope make possible. Name, slot index, type and description must agree within a row: a
// slot index used twice would make two classes share one registrant pointer. Building the table
// runs no registration code; it only records where to find it.
constexpr CamUI::Schema::ClassEntry kUiOntClasses[] = {
    {"ZQS::UI_ONT_app", &registrants[0], CamUI::Schema::registrant_of<UI_ONT_app, kUI_ONT_app>},
    {"ZQS::UI_ONT_item", &registrants[1], CamUI::Schema::registrant_of<UI_ONT_item, kUI_ONT_item>},
    {"ZQS::UI_ONT_dependency_panel", &registrants[2],
     CamUI::Schema::registrant_of<UI_ONT_dependency_panel, kUI_ONT_dependency_panel>},
    {"ZQS::UI_ONT_dependency_item", &registrants[3],
     CamUI::Schema::registrant_of<UI_ONT_dependency_item, kUI_ONT_dependency_item>},
    {"ZQS::UI_ONT_inheritance_panel", &registrants[4],
     CamUI::Schema::registrant_of<UI_ONT_inheritance_panel, kUI_ONT_inheritance_panel>},
    {"ZQS::UI_ONT_inheritance_item", &registrants[5],
     CamUI::Schema::registrant_of<UI_ONT_inheritance_item, kUI_ONT_inheritance_item>},
    {"ZQS::UI_ONT_ParamDetailsView", &registrants[6],
     CamUI::Schema::registrant_of<UI_ONT_ParamDetailsView, kUI_ONT_ParamDetailsView>},
    {"ZQS::UI_ONT_ParameterColumn", &registrants[7],
     CamUI::Schema::registrant_of<UI_ONT_ParameterColumn, kUI_ONT_ParameterColumn>},
    {"ZQS::UI_ONT_InheritedFromColumn", &registrants[8],
     CamUI::Schema::registrant_of<UI_ONT_InheritedFromColumn, kUI_ONT_InheritedFromColumn>},
    {"ZQS::UI_ONT_ValueColumn", &registrants[9], CamUI::Schema::registrant_of<UI_ONT_ValueColumn, kUI_ONT_ValueColumn>},
};

}  // namespace

// Defined after the unnamed namespace is closed, because a qualified definition like this one is
// allowed only in a namespace that encloses CamUI::Schema. It is the way in from other source
// files to the tables above, which have internal linkage. The count is taken from the array, ten
// at present, so a new row in kUiOntClasses is included without a change here; the cast turns the
// std::size result into the int the entry expects.
constinit const CamUI::Schema::ModuleEntry CamUI::Schema::kUiOntModule{"ZQS::UI_ONT", kUiOntClasses,
                                                                       static_cast<int>(std::size(kUiOntClasses))};

// ---------------------------------------------------------------------------

void UI_ONT_app::SetNumberOfRegisteredToolDisplayObj(int count) {
  // Works because the list is declared with kVariable instead of a fixed length. Calling this
  // first with the expected total lets SetRegisteredToolDisplayObject fill positions 0 to count -
  // 1 without growing the list at each step.
  SetArrayLength(m_registeredToolDisplayListAttId, count);
}

// The attribute is declared with kKindTag, so it is written through the tag setter and not the
// integer one. The value is stored as given, with no check on the part and no refresh of the tree
// from here.
void UI_ONT_app::SetPartUsedForTree(std::uint32_t part) { SetTagValue(m_partUsedForTreeAttId, part); }

void UI_ONT_app::SetRegisteredToolDisplayObject(int index, ZQS::OM::Object* display) {
  // Read before anything is changed, since the comparison that follows depends on the length as it
  // was on entry.
  const int length = GetArrayLength(m_registeredToolDisplayListAttId);
  // An index equal to the length means append, so the list grows by exactly one. With length 3,
  // index 3 makes it 4 and the display goes into the new last position, while index 1 replaces an
  // existing entry and leaves the length at 3. Starting from an empty list, calls with 0, 1, 2 in
  // that order build it up one by one. Callers should keep the index between 0 and the current
  // length, as a larger one does not extend the list.
  if (index == length) SetArrayLength(m_registeredToolDisplayListAttId, length + 1);
  // Has to come after the growth step, because an appended position exists only once the length
  // has been raised. The list is declared as references to ZQS::CamUI::ToolDisplay, but the
  // parameter is a plain Object pointer, so the compiler does not hold callers to that type.
  SetReferencedObjectAt(m_registeredToolDisplayListAttId, index, display);
}

}  // namespace ZQS
