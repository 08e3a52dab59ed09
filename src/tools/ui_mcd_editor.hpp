// "Edit Machining Data Libraries": the command with which the user edits
// the feeds-and-speeds libraries of the current CAM session in one modal
// dialog of seven pages over the machining-data store: machining data per
// cut method, part material and tool material (the filter), the cut
// methods, tool materials and part materials, the tool machining data, the
// rigidity of the machines, and the imports. Insert and Modify end the
// dialog with a row number, the record dialog runs, and the dialog is shown
// again; OK and Apply write all six libraries.
#pragma once

#include <array>
#include <exception>
#include <string>
#include <vector>

#include "tools/ui_mcd_store.hpp"

struct CMEM_pool_s;
struct TL_tree_list;
struct TL_item_s;
namespace host {
class DialogSession;
}
namespace ZQS {
class EASYTL_app;
}

// Positions of the editor's pages (their toolkit indexes).
inline constexpr int UI_MCD_kPageMachData = 1;
inline constexpr int UI_MCD_kPageCutMethods = 19;
inline constexpr int UI_MCD_kPageToolMaterials = 23;
inline constexpr int UI_MCD_kPagePartMaterials = 27;
inline constexpr int UI_MCD_kPageToolMachData = 31;
inline constexpr int UI_MCD_kPageMachines = 36;
inline constexpr int UI_MCD_kPageImport = 40;
// Commands of the button row (its buttons 0, 1, 2).
inline constexpr int UI_MCD_kInsert = 0;
inline constexpr int UI_MCD_kModify = 1;
inline constexpr int UI_MCD_kDelete = 2;

// What the Machining Data page shows: the input units (0 inches, 1
// millimetres), the option index of the cut method, the list indexes of the
// part and tool material, and their references.
struct UI_MCD_filter_s {
  int units = 0;
  int cut_method_index = 0;
  int part_material_index = 0;
  int tool_material_index = 0;
  std::string cut_method, part_material, tool_material;
};

// One table of the editor: its kind (0 machining data, 1 cut methods, 2 tool
// materials, 3 part materials, 4 machines, 5 tool machining data), made
// anew each time the dialog comes up.
struct UI_MCD_table_s {
  int kind = 0;
  ZQS::EASYTL_app* app = nullptr;
};

// One run of the editor.
struct UI_MCD_editor_s {
  CMEM_pool_s* pool = nullptr;
  std::vector<UI_MCD_record_s*>* current_list = nullptr;  // the group of the filter
  host::DialogSession* dialog = nullptr;
  int current_page = UI_MCD_kPageMachData;
  int last_command = UI_MCD_kInsert;
  int decimals = 6;
  UI_MCD_filter_s filter;
  UI_MCD_filter_s saved;
  int tool_units = 0;  // the Tool Machining Data page's units
  bool first_display = true;
  bool defaults_set = false;
  int mach_rows = 0;  // rows of the Machining Data table
  // The choices the three option menus show (tool material, cut method, part material).
  int tool_material_choice = 0, cut_method_choice = 0, part_material_choice = 0;
  std::vector<std::string> cut_method_options, tool_material_options, part_material_options;
  std::array<UI_MCD_table_s, 6> tables{};
  // A failure raised in a callback, raised again once the dialog is down.
  std::exception_ptr failure;
};

// A cell of the machining-data tables as a number (0 for a text that is
// none): the tables' columns after the first sort by it, numbers equal
// within UI_MCD_kTolerance (a tree list's column numbers).
struct TL_tree_list;
struct TL_item_s;
double ui_mcd_cell_number(TL_tree_list* list, TL_item_s* row, int column, void* data);

// The running editor; null when none.
UI_MCD_editor_s* ui_mcd_running_editor();

// The exported command: creates the store and runs the editor under the
// help context "UI_EDIT_MACHINING_DATA_LIBS", then hands control back to
// the application's event loop. Answers 0. A library update that fails
// (host errors 1740012-1740015) is shown as "Library Update" after the
// clean-up; any other failure passes on after it.
int UI_MCD_edit_mach_data();

// Loads the libraries and runs the dialog loop until OK, Cancel or Back;
// then releases the libraries. The store exists already.
void ui_mcd_run_editor(UI_MCD_editor_s* editor);
