/*
 * Runs the dialog that edits the machining data libraries, with a page and a table for each kind
 * of record. Insert and Modify end the dialog with a row number; the run then edits that record in
 * its own dialog and shows the main one again with the saved filter. Each fill of a table numbers
 * its records from 1, and that number is the key linking table rows to records. The callbacks
 * share one editor and the store, which must exist before a run, and a failure in them is kept
 * until the dialog is down.
 */
#include "tools/ui_mcd_editor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/machining_data_io.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/last_error.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/easy_tree_list.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/treelist.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "tools/ui_mcd_import.hpp"
#include "tools/ui_mcd_modify.hpp"
#include "tools/ui_ncmct_retrieve.hpp"

namespace {

// Positions of the editor's dialog.
enum McdEditorItem : int {
  // Indexes into the item array, used to build the items and later to address them in the shown
  // dialog. A number changed here must match build_items, or a callback would act on a different
  // item.
  kEdPageSet = 0, kEdToolMenu = 5, kEdCutMenu = 7, kEdPartMenu = 9, kEdUnits = 12, kEdMachTable = 14,
  kEdSpindleLabel = 17, kEdCutTable = 21, kEdToolTable = 25, kEdPartTable = 29, kEdToolUnits = 32,
  kEdToolDataTable = 34, kEdMachinesTable = 38, kEdImportButtons = 42, kEdPageSetEnd = 44, kEdCommands = 45,
  kEdOkHook = 46, kEdApplyHook = 47, kEdShownHook = 48, kEdItemCount = 49
};
// Table kinds.
enum McdTableKind : int { kMachData = 0, kCutMethods = 1, kToolMaterials = 2, kPartMaterials = 3, kMachines = 4, kToolMachData = 5 };
// Indexed by table kind, so the order is that of the kinds and not of the pages: the machines
// table comes before the tool data table here, although its position in the dialog is the later
// one.
constexpr int kTablePositions[6] = {kEdMachTable, kEdCutTable, kEdToolTable, kEdPartTable, kEdMachinesTable, kEdToolDataTable};

// The editor of the current run, borrowed and not owned. It lets table events and the store's
// hook, which get no editor passed in, find the one to work on.
struct McdEditorState {
  UI_MCD_editor_s* running = nullptr;
};
McdEditorState& ui_mcd_editor_state() { return host::context().slot<McdEditorState>(); }

// Follows the pointer without a test, so it may be used only while the store exists.
// ui_mcd_run_editor makes sure of that before a run begins.
UI_MCD_store_s& editor_store() { return *ui_mcd_store(); }

// The import page has no table and gives -1, so the result must be tested before it is used as an
// index into the editor's tables.
int table_of_page(int page) {
  switch (page) {
    case UI_MCD_kPageMachData: return kMachData;
    case UI_MCD_kPageCutMethods: return kCutMethods;
    case UI_MCD_kPageToolMaterials: return kToolMaterials;
    case UI_MCD_kPagePartMaterials: return kPartMaterials;
    case UI_MCD_kPageMachines: return kMachines;
    case UI_MCD_kPageToolMachData: return kToolMachData;
    default: return -1;
  }
}

// The number of records of a page's list.
std::size_t page_list_size(const UI_MCD_editor_s& editor, int page) {
  const UI_MCD_store_s& store = editor_store();
  switch (table_of_page(page)) {
    // Counts only the group that the filter selects, not all machining records. A missing group
    // counts as empty.
    case kMachData: return editor.current_list ? editor.current_list->size() : 0;
    case kCutMethods: return store.cut_methods.size();
    case kToolMaterials: return store.tool_materials.size();
    case kPartMaterials: return store.part_materials.size();
    case kMachines: return store.machines.size();
    case kToolMachData: return store.tool_mach_data.size();
    default: return 0;
  }
}

// Does nothing unless a dialog is up: the pointer is set by the show hook and cleared when the
// dialog has returned.
void set_command(UI_MCD_editor_s& editor, int button, bool sensitive) {
  if (editor.dialog) MT_set_option_sensitivity(editor.dialog, kEdCommands, button, sensitive);
}

// Insert, Modify and Delete as the page allows them.
void command_sensitivity(UI_MCD_editor_s& editor) {
  // Machines can be modified but neither added nor removed, and the import page takes none of the
  // three commands. On the other pages Insert is open even for an empty list, while Modify and
  // Delete need at least one record.
  const int page = editor.current_page;
  if (page == UI_MCD_kPageMachines) {
    set_command(editor, UI_MCD_kInsert, false);
    set_command(editor, UI_MCD_kModify, true);
    set_command(editor, UI_MCD_kDelete, false);
  } else if (page == UI_MCD_kPageImport) {
    for (int button : {UI_MCD_kInsert, UI_MCD_kModify, UI_MCD_kDelete}) set_command(editor, button, false);
  } else {
    const bool rows = page_list_size(editor, page) > 0;
    set_command(editor, UI_MCD_kInsert, true);
    set_command(editor, UI_MCD_kModify, rows);
    set_command(editor, UI_MCD_kDelete, rows);
  }
}

// Saving and restoring copy the references and indexes, never the units.
void copy_filter(UI_MCD_filter_s& to, const UI_MCD_filter_s& from) {
  // The units radio is bound to the filter's units directly. Leaving them out here keeps the
  // user's choice of units when an older filter is put back.
  to.cut_method = from.cut_method;
  to.part_material = from.part_material;
  to.tool_material = from.tool_material;
  to.cut_method_index = from.cut_method_index;
  to.part_material_index = from.part_material_index;
  to.tool_material_index = from.tool_material_index;
}

// Reads the number at the start of a text, so "12 mm" gives 12. Null, empty or other unreadable
// text gives 0, and so do infinite and NaN values, which keeps them out of the speed calculation
// and the sorting.
double editor_number(const char* text) {
  const double value = std::strtod(text ? text : "", nullptr);
  return std::isfinite(value) ? value : 0.0;
}


// The first column holds the reference, so this leads from a table key back to a record's
// reference. A missing table or an unknown key gives an empty text.
std::string first_cell(const UI_MCD_table_s& table, std::uint32_t key) {
  if (!table.app) return {};
  TL_item_s* row = table.app->FindRow(key);
  return row ? TL_ask_cell_text(table.app->List(), row, 0) : std::string();
}

// Finds the record behind a table key. The numbers hold only until the list is next filled, and a
// deleted record leaves a gap, so a row is not a position in the list.
template <class T>
T* by_row(const std::vector<T*>& list, int row) {
  for (T* entry : list)
    if (entry->row == row) return entry;
  return nullptr;
}
// The first match wins, so this suits lists in which a reference names one record. Tool machining
// data may repeat a reference and is looked up by row instead.
template <class T>
T* by_libref(const std::vector<T*>& list, const std::string& libref) {
  for (T* entry : list)
    if (entry->libref == libref) return entry;
  return nullptr;
}
// Gives the position that take_tool_material and take_part_material expect; they ignore the -1 of
// an entry that is not found.
template <class T>
int index_of(const std::vector<T*>& list, const T* entry) {
  const auto found = std::find(list.begin(), list.end(), entry);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// The first option whose text begins with the reference; -1 for none.
int option_beginning(const std::vector<std::string>& options, const std::string& libref) {
  // Every text begins with an empty one, so without this test an empty reference would pick the
  // first option.
  if (libref.empty()) return -1;
  for (std::size_t k = 0; k < options.size(); ++k)
    if (options[k].compare(0, libref.size(), libref) == 0) return static_cast<int>(k);
  return -1;
}

// The tool and part options follow the order of the store's lists, so a menu position is also a
// list index; take_tool_material and take_part_material rely on that. Cut methods are matched
// through their option_index instead. The options must be built again after a record has been
// added, renamed or removed.
void build_options(UI_MCD_editor_s& editor) {
  UI_MCD_store_s& store = editor_store();
  editor.cut_method_options = ui_mcd_cut_method_options();
  editor.tool_material_options.clear();
  for (const UI_MCD_tool_material_s* material : store.tool_materials)
    editor.tool_material_options.push_back(ui_mcd_tool_material_option(*material));
  editor.part_material_options.clear();
  for (const UI_MCD_part_material_s* material : store.part_materials)
    editor.part_material_options.push_back(ui_mcd_part_material_option(*material));
}

// Relies on the metric value standing directly after its inch twin: with units 1 the index of the
// inch diameter plus one leads to the diameter in millimeters.
std::string real_shown(const UI_MCD_record_s& record, int inch_twin, int units) {
  return record.reals[static_cast<std::size_t>(inch_twin + (units == 1 ? 1 : 0))];
}

// The Machining Data table: the group of the filter.
void refresh_mach_table(UI_MCD_editor_s& editor) {
  // A pointer to the store's own group, not a copy: records added to or removed from it change the
  // library data.
  editor.current_list = &ui_mcd_find_group(editor.filter.cut_method, editor.filter.part_material,
                                           editor.filter.tool_material);
  ZQS::EASYTL_app* app = editor.tables[kMachData].app;
  int row = 0;
  if (app) TL_delete_all_items(app->List());
  for (UI_MCD_record_s* record : *editor.current_list) {
    // Numbered even when there is no table, so by_row and the row count work the same without one.
    record->row = ++row;
    if (!app) continue;
    // The row's cells through the row itself: filling stays linear.
    TL_item_s* item = app->AddRow(static_cast<std::uint32_t>(row), record->libref.c_str());
    // Column 0 has the reference from AddRow. The six values and then the percentages have to
    // follow the column order given in fill_tables, since the cells are set by number alone.
    int column = 1;
    for (int twin : {UI_MCD_DIAM_IN, UI_MCD_LENGTH_IN, UI_MCD_DEPTH_IN, UI_MCD_STEPOVER_IN, UI_MCD_SPEED_IN, UI_MCD_FEED_IN})
      TL_set_cell_text(app->List(), item, column++, real_shown(*record, twin, editor.filter.units).c_str());
    for (const std::string& percent : record->percents) TL_set_cell_text(app->List(), item, column++, percent.c_str());
  }
  editor.mach_rows = row;
  // The command buttons are shared by all pages, so the size of this table may change them only
  // while its own page is in front.
  if (editor.current_page == UI_MCD_kPageMachData) {
    set_command(editor, UI_MCD_kModify, row > 0);
    set_command(editor, UI_MCD_kDelete, row > 0);
  }
}

// Fills like the table above, but with four values instead of six and with the units of its own
// page, so switching one radio leaves the other table alone. The row count is stored because
// insert_record continues the numbering from it.
void refill_tool_data_table(UI_MCD_editor_s& editor) {
  UI_MCD_store_s& store = editor_store();
  ZQS::EASYTL_app* app = editor.tables[kToolMachData].app;
  if (app) TL_delete_all_items(app->List());
  int row = 0;
  for (UI_MCD_record_s* record : store.tool_mach_data) {
    record->row = ++row;
    if (!app) continue;
    TL_item_s* item = app->AddRow(static_cast<std::uint32_t>(row), record->libref.c_str());
    int column = 1;
    for (int twin : {UI_MCD_DEPTH_IN, UI_MCD_STEPOVER_IN, UI_MCD_SPEED_IN, UI_MCD_FEED_IN})
      TL_set_cell_text(app->List(), item, column++, real_shown(*record, twin, editor.tool_units).c_str());
    for (const std::string& percent : record->percents) TL_set_cell_text(app->List(), item, column++, percent.c_str());
  }
  store.table_rows[kToolMachData] = row;
}

void ui_mcd_table_event(void* client, int event, std::uint32_t key);

// Makes the table of one kind on the tree control of the shown dialog. Without such a control it
// answers null and leaves the editor's entry as it was; the functions that fill the tables then
// only number the records.
ZQS::EASYTL_app* make_table(UI_MCD_editor_s& editor, int kind, const std::vector<std::pair<const char*, int>>& columns) {
  TL_tree_list* list = MT_ask_tree_control(editor.dialog, kTablePositions[kind]);
  if (!list) return nullptr;
  TL_delete_all_items(list);
  ZQS::EASYTL_options_s options;
  options.owner = editor.dialog;
  ZQS::EASYTL_app* app =
      ZQS::EASYTL_appFactory::Create(list, platform::translate("Libref").c_str(), nullptr, options, &editor.tables[kind]);
  if (kind != kMachines) TL_set_column_width(list, 0, 80);
  // Every column sorts: by text, and numerically after the first in the
  // two machining-data tables.
  TL_set_column_property(list, 0, TL_COLUMN_SORTABLE, 1);
  for (const auto& [title, width] : columns) {
    const int column = app->AddColumn(platform::translate(title).c_str(), width);
    TL_set_column_property(list, column, TL_COLUMN_SORTABLE, 1);
    // As text, 10 would sort before 9. Here the cells are compared as numbers, and one that cannot
    // be read counts as 0.
    if (kind == kMachData || kind == kToolMachData)
      TL_set_column_numbers(list, column, ui_mcd_cell_number, UI_MCD_kTolerance, nullptr);
  }
  editor.tables[kind].kind = kind;
  editor.tables[kind].app = app;
  // The client is the table's entry and not the editor, so that the handler can tell the kind. The
  // entry therefore has to outlive the table, which it does as a member of the editor.
  app->SetEventCallback(ui_mcd_table_event, &editor.tables[kind]);
  return app;
}

// Numbers the records, adds a row for each and selects the one whose reference is `chosen`, or the
// first when none has it. `cells` answers pointers to the record's own texts in column order,
// starting with the column after the reference.
template <class T, class Cells>
void fill_list_table(UI_MCD_editor_s& editor, int kind, const std::vector<T*>& list, const std::string& chosen,
                     Cells cells) {
  ZQS::EASYTL_app* app = editor.tables[kind].app;
  int row = 0;
  std::uint32_t selected = 1;
  for (T* entry : list) {
    entry->row = ++row;
    const auto key = static_cast<std::uint32_t>(row);
    if (entry->libref == chosen) selected = key;
    if (!app) continue;
    TL_item_s* item = app->AddRow(key, entry->libref.c_str());
    int column = 1;
    for (const std::string* text : cells(*entry)) TL_set_cell_text(app->List(), item, column++, text->c_str());
  }
  editor_store().table_rows[static_cast<std::size_t>(kind)] = row;
  // An empty list has no row 1 to select.
  if (app && row > 0) app->SelectRow(selected);
}

// Needed each time the dialog is shown, because delete_tables has taken down the tables of the
// pass before. Titles and cells are matched by position alone, so a new column needs its text at
// the same place in the cell list.
void fill_tables(UI_MCD_editor_s& editor) {
  UI_MCD_store_s& store = editor_store();
  make_table(editor, kMachData,
             {{"Diameter", 75}, {"Length", 75}, {"Cut Depth", 75}, {"Stepover", 75}, {"Surface Speed", 90},
              {"Feed per Tooth", 90}, {"Approach %", 80}, {"Engage %", 70}, {"First Cut %", 70}, {"Stepover %", 80},
              {"Retract %", 70}, {"Return %", 70}, {"Departure %", 85}});
  refresh_mach_table(editor);
  make_table(editor, kCutMethods, {{"Mode", 100}, {"Name", 100}, {"Description", 100}});
  fill_list_table(editor, kCutMethods, store.cut_methods, editor.filter.cut_method, [](const UI_MCD_cut_method_s& m) {
    return std::vector<const std::string*>{&m.mode, &m.name, &m.description};
  });
  make_table(editor, kToolMaterials, {{"Name", 100}, {"Description", 300}});
  fill_list_table(editor, kToolMaterials, store.tool_materials, editor.filter.tool_material,
                  [](const UI_MCD_tool_material_s& m) { return std::vector<const std::string*>{&m.name, &m.description}; });
  make_table(editor, kPartMaterials, {{"Code", 75}, {"Name", 100}, {"Description", 250}, {"Hardness", 100}});
  fill_list_table(editor, kPartMaterials, store.part_materials, editor.filter.part_material,
                  [](const UI_MCD_part_material_s& m) {
                    return std::vector<const std::string*>{&m.code, &m.name, &m.description, &m.hardness};
                  });
  // Without machines the page is hidden and no table is made, which also keeps front() below from
  // being called on an empty list.
  if (store.machines.empty()) {
    mtChangeItemVisibility(editor.dialog, UI_MCD_kPageMachines, false);
  } else {
    std::vector<std::pair<const char*, int>> columns = {{"Type", 50},         {"Description", 150}, {"Manufacturer", 100},
                                                        {"Controller", 100},  {"Rigidity", 100},    {"Post Processor", 100}};
    // The column and its cell depend on the same flag, so the number of cells stays equal to the
    // number of columns.
    if (store.libraries.has_part_file_path) columns.push_back({"Part File", 100});
    make_table(editor, kMachines, columns);
    const bool part_file = store.libraries.has_part_file_path;
    fill_list_table(editor, kMachines, store.machines, store.machines.front()->libref,
                    [part_file](const UI_MCD_machine_s& m) {
                      std::vector<const std::string*> cells = {&m.type,     &m.description, &m.manufacturer,
                                                               &m.controller, &m.rigidity,  &m.config_file};
                      if (part_file) cells.push_back(&m.part_file_path);
                      return cells;
                    });
  }
  make_table(editor, kToolMachData,
             {{"Cut Depth", 75}, {"Stepover", 75}, {"Surface Speed", 90}, {"Feed per Tooth", 90}, {"Approach %", 80},
              {"Engage %", 70}, {"First Cut %", 70}, {"Stepover %", 80}, {"Retract %", 70}, {"Return %", 70},
              {"Departure %", 85}});
  refill_tool_data_table(editor);
}

// Has to run after a dialog has ended and before the next one makes its tables. The pointers are
// cleared, so a second call does nothing and the fill functions see that there is no table.
void delete_tables(UI_MCD_editor_s& editor) {
  for (UI_MCD_table_s& table : editor.tables) {
    if (table.app) table.app->Delete();
    table.app = nullptr;
  }
}

UI_MCD_editor_s& editor_of(void* client) { return *static_cast<UI_MCD_editor_s*>(client); }

// Runs a callback's work; a failure is kept and ends the dialog, to be
// raised again once the dialog is down.
template <class Work>
int guarded(UI_MCD_editor_s& editor, DLG_cb_data_s* cb, Work work) {
  try {
    return work();
  } catch (...) {
    // ui_mcd_run_editor raises it again after the tables are deleted. Ending the dialog with
    // Cancel makes sure that the run gets there.
    editor.failure = std::current_exception();
    if (cb && cb->dialog) mtEndEventLoop(cb->dialog, MT_ANSWER_CANCEL);
    return 1;
  }
}

// The cut method chosen at an option position (else the one of option 0).
UI_MCD_cut_method_s* cut_method_at_option(int position) {
  // The position in the list is no guide to the position in the menu, so option_index is compared.
  // The method of option 0 is remembered on the way; null comes back only when neither it nor the
  // wanted one exists.
  UI_MCD_cut_method_s* zero = nullptr;
  for (UI_MCD_cut_method_s* method : editor_store().cut_methods) {
    if (method->option_index == position) return method;
    if (method->option_index == 0 && !zero) zero = method;
  }
  return zero;
}

// An index outside the list, -1 included, leaves the filter untouched. Reference and index are set
// together, so both keep naming the same material.
void take_tool_material(UI_MCD_editor_s& editor, int index) {
  const auto& list = editor_store().tool_materials;
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  editor.filter.tool_material = list[static_cast<std::size_t>(index)]->libref;
  editor.filter.tool_material_index = index;
}
void take_part_material(UI_MCD_editor_s& editor, int index) {
  const auto& list = editor_store().part_materials;
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  editor.filter.part_material = list[static_cast<std::size_t>(index)]->libref;
  editor.filter.part_material_index = index;
}
void take_cut_method(UI_MCD_editor_s& editor, int position) {
  if (const UI_MCD_cut_method_s* method = cut_method_at_option(position)) {
    editor.filter.cut_method = method->libref;
    editor.filter.cut_method_index = position;
  }
}

// The three option menus into the filter, in the order tool material, part material, cut method.
void read_option_menus(UI_MCD_editor_s& editor) {
  take_tool_material(editor, editor.tool_material_choice);
  take_part_material(editor, editor.part_material_choice);
  take_cut_method(editor, editor.cut_method_choice);
}

// Serves all three filter menus. The bound choices are read only after MT_update_dialog_data, and
// the item index tells which menu changed, so the other two parts of the filter stay as they are.
// The table is then filled with the group of the new filter.
int ui_mcd_option_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_MCD_editor_s& editor = editor_of(client);
  return guarded(editor, cb, [&] {
    MT_update_dialog_data(cb->dialog);
    if (cb->index == kEdToolMenu) take_tool_material(editor, editor.tool_material_choice);
    if (cb->index == kEdPartMenu) take_part_material(editor, editor.part_material_choice);
    if (cb->index == kEdCutMenu) take_cut_method(editor, editor.cut_method_choice);
    refresh_mach_table(editor);
    mtUpdateItemValues(cb->dialog);
    return 1;
  });
}

// One callback for both units radios, told apart by the item index. No value is converted: a
// record holds its figures in both units, and filling the table again picks the other twin.
int ui_mcd_units_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_MCD_editor_s& editor = editor_of(client);
  return guarded(editor, cb, [&] {
    MT_update_dialog_data(cb->dialog);
    if (cb->index == kEdUnits) refresh_mach_table(editor);
    if (cb->index == kEdToolUnits) refill_tool_data_table(editor);
    return 1;
  });
}

int ui_mcd_page_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_MCD_editor_s& editor = editor_of(client);
  return guarded(editor, cb, [&] {
    // A call without a page, or with a negative one, keeps the current page. The buttons are set
    // again either way.
    if (call && call->page_index >= 0) editor.current_page = call->page_index;
    command_sensitivity(editor);
    return 1;
  });
}

// The option menu of a kind shows the first option beginning with the reference.
void show_option(UI_MCD_editor_s& editor, int menu, int* choice, const std::vector<std::string>& options,
                 const std::string& libref) {
  // With no matching option both the menu and the bound choice keep their value. When there is
  // one, both are set, so that the next reading of the choice agrees with what is shown.
  const int found = option_beginning(options, libref);
  if (found < 0) return;
  *choice = found;
  if (editor.dialog) mtSetItemInt(editor.dialog, menu, found);
}

// Acts on selections only. A row chosen in the cut method, tool material or part material table
// becomes the store's current record, moves the filter menu and fills the Machining Data table for
// the new filter. A row chosen in the Machining Data table only changes the spindle speed label,
// and the remaining tables have no reaction.
void ui_mcd_table_event(void* client, int event, std::uint32_t key) {
  if (event != ZQS::EASYTL_app::kEventSelected) return;
  const UI_MCD_table_s& table = *static_cast<const UI_MCD_table_s*>(client);
  UI_MCD_editor_s* running = ui_mcd_running_editor();
  if (!running) return;
  UI_MCD_editor_s& editor = *running;
  UI_MCD_store_s& store = editor_store();
  const std::string libref = first_cell(table, key);
  switch (table.kind) {
    case kMachData: {
      const UI_MCD_record_s* record = editor.current_list ? by_libref(*editor.current_list, libref) : nullptr;
      if (!record) return;
      const bool metric = editor.filter.units == 1;
      const double diameter = editor_number(record->reals[metric ? UI_MCD_DIAM_MM : UI_MCD_DIAM_IN].c_str());
      const double speed = editor_number(record->reals[metric ? UI_MCD_SPEED_MM : UI_MCD_SPEED_IN].c_str());
      // The factor, the speed and the diameter must all belong to the same units, so each is
      // chosen by `metric`. A diameter that is zero, negative or unreadable gives 0 without a
      // calculation.
      const double n = diameter > 0 ? ui_mcd_spindle_speed(metric ? 1000.0 : 12.0, speed, diameter) : 0.0;
      // The cast cuts the fraction off and does not round: 1909.8 is shown as 1909.
      const std::string label = platform::translate("Spindle Speed (RPM) - ") + std::to_string(static_cast<int>(n));
      mtChangeItemLabel(editor.dialog, kEdSpindleLabel, label.c_str());
      return;
    }
    case kCutMethods: {
      UI_MCD_cut_method_s* method = by_libref(store.cut_methods, libref);
      if (!method) return;
      store.current_cut_method = method;
      show_option(editor, kEdCutMenu, &editor.cut_method_choice, editor.cut_method_options, method->libref);
      // Counts the methods before this one but leaves out those of mode LATHE: in a list of MILL,
      // LATHE, MILL the third method gets index 1.
      int before = 0;
      for (const UI_MCD_cut_method_s* other : store.cut_methods) {
        if (other == method) break;
        if (other->mode != "LATHE") ++before;
      }
      editor.filter.cut_method = method->libref;
      editor.filter.cut_method_index = before;
      refresh_mach_table(editor);
      return;
    }
    case kToolMaterials: {
      UI_MCD_tool_material_s* material = by_libref(store.tool_materials, libref);
      if (!material) return;
      store.current_tool_material = material;
      show_option(editor, kEdToolMenu, &editor.tool_material_choice, editor.tool_material_options, material->libref);
      // The index comes from the list and not from the menu, so the filter follows the selected
      // row even when no option matched it.
      take_tool_material(editor, index_of(store.tool_materials, material));
      refresh_mach_table(editor);
      return;
    }
    case kPartMaterials: {
      UI_MCD_part_material_s* material = by_libref(store.part_materials, libref);
      if (!material) return;
      store.current_part_material = material;
      show_option(editor, kEdPartMenu, &editor.part_material_choice, editor.part_material_options, material->libref);
      take_part_material(editor, index_of(store.part_materials, material));
      refresh_mach_table(editor);
      return;
    }
    default:
      return;
  }
}

// After a guarded delete the first record of the kind is selected in its table.
void ui_mcd_select_first(int kind, void* record) {
  UI_MCD_editor_s* editor = ui_mcd_running_editor();
  // Only kinds 1 to 3 are served. The same number picks the table and the type that the untyped
  // record is cast to, so the store's record kinds and the table kinds must agree.
  if (!editor || kind < 1 || kind > 3 || !record) return;
  ZQS::EASYTL_app* app = editor->tables[static_cast<std::size_t>(kind)].app;
  int row = -1;
  if (kind == UI_MCD_CUT_METHOD) row = static_cast<UI_MCD_cut_method_s*>(record)->row;
  if (kind == UI_MCD_TOOL_MATERIAL) row = static_cast<UI_MCD_tool_material_s*>(record)->row;
  if (kind == UI_MCD_PART_MATERIAL) row = static_cast<UI_MCD_part_material_s*>(record)->row;
  if (app && row > 0) app->SelectRow(static_cast<std::uint32_t>(row));
}

// An option menu rebuilt after a delete: the same option when it is still
// there, else the first; the filter follows the chosen record.
void rebuild_option_menu(UI_MCD_editor_s& editor, int kind) {
  const int menu = kind == UI_MCD_CUT_METHOD ? kEdCutMenu : kind == UI_MCD_TOOL_MATERIAL ? kEdToolMenu : kEdPartMenu;
  int* choice = kind == UI_MCD_CUT_METHOD      ? &editor.cut_method_choice
                : kind == UI_MCD_TOOL_MATERIAL ? &editor.tool_material_choice
                                               : &editor.part_material_choice;
  // The text of the chosen option is read from the dialog before the options are rebuilt. A delete
  // shifts the positions, but the text still names the option: with the first of three gone, the
  // former option 2 is found again at 1.
  const std::vector<std::string> shown = MT_ask_option_menu_options(editor.dialog, menu);
  const int was = mtAskItemInt(editor.dialog, menu);
  const std::string old_text = was >= 0 && static_cast<std::size_t>(was) < shown.size() ? shown[static_cast<std::size_t>(was)] : "";
  build_options(editor);
  const std::vector<std::string>& options = kind == UI_MCD_CUT_METHOD      ? editor.cut_method_options
                                            : kind == UI_MCD_TOOL_MATERIAL ? editor.tool_material_options
                                                                           : editor.part_material_options;
  std::vector<const char*> labels;
  for (const std::string& option : options) labels.push_back(option.c_str());
  // The labels point into the editor's option strings, so those must not be rebuilt between
  // filling `labels` and this call.
  MT_change_option_menu_options(editor.dialog, menu, static_cast<int>(labels.size()), labels.data());
  const auto same = std::find(options.begin(), options.end(), old_text);
  *choice = same == options.end() ? 0 : static_cast<int>(same - options.begin());
  mtSetItemInt(editor.dialog, menu, *choice);
  // With no option left there is no text to take a reference from; the filter and the table stay
  // as they are.
  if (options.empty()) return;
  const std::string& text = options[static_cast<std::size_t>(*choice)];
  // An option begins with the reference, followed by " - ". Without that separator the whole text
  // is taken, since find then gives the largest length.
  const std::string libref = text.substr(0, text.find(" - "));
  UI_MCD_store_s& store = editor_store();
  if (kind == UI_MCD_CUT_METHOD) {
    if (const UI_MCD_cut_method_s* method = by_libref(store.cut_methods, libref)) {
      editor.filter.cut_method = method->libref;
      editor.filter.cut_method_index = method->option_index;
    }
  } else if (kind == UI_MCD_TOOL_MATERIAL) {
    take_tool_material(editor, *choice);
  } else {
    take_part_material(editor, *choice);
  }
  refresh_mach_table(editor);
}

// Makes a record of a named kind with a fresh reference and the next row number, so that the row
// can end the dialog and lead back to the record. A failed allocation is raised before the list is
// touched.
template <class T>
T* new_entry(UI_MCD_store_s& store, int kind, std::vector<T*>& list) {
  T* entry = HOST_POOL_NEW(T, store.pool);
  if (!entry) ERROR_raise(host::kSevereErrorCode, __FILE__, __LINE__, "The machining-data editor is out of memory");
  entry->libref = ui_mcd_new_libref(kind);
  entry->row = ++store.table_rows[static_cast<std::size_t>(kind)];
  list.push_back(entry);
  return entry;
}

// Insert: a new record of the page, ending the dialog with its row number.
void insert_record(UI_MCD_editor_s& editor, int page, std::uint32_t selected) {
  // The record joins the store before the user has edited it, with the selected record's values as
  // a start. Its row number ends the dialog, handle_row finds it by that number and takes it out
  // again if the edit is cancelled. No table row is added here, because the tables are filled anew
  // when the dialog comes back.
  UI_MCD_store_s& store = editor_store();
  int row = -1;
  switch (table_of_page(page)) {
    case kMachData: {
      UI_MCD_record_s* record = ui_mcd_new_record(true);
      // Key 0 stands for no selection; the record then keeps the values it was made with.
      if (selected && editor.current_list)
        if (const UI_MCD_record_s* from = by_row(*editor.current_list, static_cast<int>(selected)))
          ui_mcd_copy_values(*record, *from);
      // The group is that of the filter in force now, which is saved below. A duplicate found
      // after the edit is removed from the group of the saved filter for that reason.
      ui_mcd_add_to_group(record, editor.filter.cut_method, editor.filter.part_material, editor.filter.tool_material);
      row = ++editor.mach_rows;
      record->row = row;
      break;
    }
    case kCutMethods: {
      UI_MCD_cut_method_s* method = new_entry(store, UI_MCD_CUT_METHOD, store.cut_methods);
      // The source is the store's current method, which selecting a row in this table sets. The
      // reference is not copied, so the new method keeps the one from new_entry.
      if (selected && store.current_cut_method) {
        method->description = store.current_cut_method->description;
        method->mode = store.current_cut_method->mode;
        method->name = store.current_cut_method->name;
      }
      row = method->row;
      break;
    }
    case kToolMaterials: {
      UI_MCD_tool_material_s* material = new_entry(store, UI_MCD_TOOL_MATERIAL, store.tool_materials);
      if (selected && store.current_tool_material) {
        material->description = store.current_tool_material->description;
        material->name = store.current_tool_material->name;
      }
      row = material->row;
      break;
    }
    case kPartMaterials: {
      UI_MCD_part_material_s* material = new_entry(store, UI_MCD_PART_MATERIAL, store.part_materials);
      if (selected && store.current_part_material) {
        material->description = store.current_part_material->description;
        material->name = store.current_part_material->name;
        material->code = store.current_part_material->code;
        material->hardness = store.current_part_material->hardness;
      }
      row = material->row;
      break;
    }
    case kToolMachData: {
      UI_MCD_record_s* record = ui_mcd_new_record(false);
      // Stands in until handle_row puts the picked tool's reference here, or removes the record
      // when no tool is picked.
      record->libref = "NEW_REC";
      if (selected)
        if (const UI_MCD_record_s* from = by_row(store.tool_mach_data, static_cast<int>(selected)))
          ui_mcd_copy_values(*record, *from);
      store.tool_mach_data.push_back(record);
      row = ++store.table_rows[kToolMachData];
      record->row = row;
      break;
    }
    default:
      return;
  }
  // Has to happen before the dialog ends: the edit that follows works with the saved filter, and
  // the next display restores it.
  copy_filter(editor.saved, editor.filter);
  mtEndEventLoop(editor.dialog, row);
}

// Removes one record (by its row) from a list of records and frees it.
void remove_record(std::vector<UI_MCD_record_s*>& list, UI_MCD_record_s* record) {
  // Taken out of the list before it is freed, so the list does not hold a freed record. A record
  // that is not in the list is left alone and not freed.
  const auto found = std::find(list.begin(), list.end(), record);
  if (found == list.end()) return;
  list.erase(found);
  ui_mcd_free_record(record);
}

// Works in place while the dialog stays up, unlike Insert and Modify. The page must have a table,
// which ui_mcd_command_cb checks before the call, because the kind is used as an index at once.
void delete_record(UI_MCD_editor_s& editor, int page, std::uint32_t selected) {
  UI_MCD_store_s& store = editor_store();
  const int kind = table_of_page(page);
  UI_MCD_table_s& table = editor.tables[static_cast<std::size_t>(kind)];
  // Read while the table row still exists; once it is deleted, the key no longer leads to a
  // reference.
  const std::string libref = first_cell(table, selected);
  const int row = static_cast<int>(selected);
  if (kind == kMachData || kind == kToolMachData) {
    // The row's own record: tool machining data may share a reference.
    std::vector<UI_MCD_record_s*>& list = kind == kMachData ? *editor.current_list : store.tool_mach_data;
    if (UI_MCD_record_s* record = by_row(list, row)) remove_record(list, record);
    if (table.app) table.app->DeleteRow(selected);
    if (kind == kMachData) --editor.mach_rows;
    return;
  }
  // Stays -1 for a kind without a delete function, such as machines, so that nothing is removed
  // below.
  int deleted = -1;
  if (kind == kCutMethods) deleted = ui_mcd_delete_cut_method(libref, true);
  if (kind == kToolMaterials) deleted = ui_mcd_delete_tool_material(libref, true);
  if (kind == kPartMaterials) deleted = ui_mcd_delete_part_material(libref, true);
  // Only 0 counts as deleted. After any other answer the table row, the menu and the filter stay
  // as they were.
  if (deleted != 0) return;
  if (table.app) table.app->DeleteRow(selected);
  rebuild_option_menu(editor, kind);
  // The first remaining record is the current one: its row is selected.
  if (kind == kCutMethods) ui_mcd_select_first(kind, store.current_cut_method);
  if (kind == kToolMaterials) ui_mcd_select_first(kind, store.current_tool_material);
  if (kind == kPartMaterials) ui_mcd_select_first(kind, store.current_part_material);
}

int ui_mcd_command_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_MCD_editor_s& editor = editor_of(client);
  return guarded(editor, cb, [&] {
    MT_update_dialog_data(cb->dialog);
    const int page = cb->dialog->activePage();
    // Asked of the dialog itself, so that the command acts on the page in view. A negative answer
    // keeps the page known so far.
    if (page >= 0) editor.current_page = page;
    const int command = call ? call->int_value : -1;
    // Relies on the three command numbers following one another, with Insert first and Delete
    // last.
    if (command < UI_MCD_kInsert || command > UI_MCD_kDelete) return 1;
    editor.last_command = command;
    const int kind = table_of_page(editor.current_page);
    const ZQS::EASYTL_app* app = kind >= 0 ? editor.tables[static_cast<std::size_t>(kind)].app : nullptr;
    // 0 can stand for no selection because the rows are numbered from 1.
    const std::uint32_t selected = app ? app->SelectedKey() : 0;
    if (command == UI_MCD_kInsert) {
      insert_record(editor, editor.current_page, selected);
    } else if (command == UI_MCD_kModify) {
      // Without a selected row there is nothing to modify, and the dialog stays up. Otherwise the
      // filter is saved before the dialog ends, as for Insert.
      if (selected) {
        copy_filter(editor.saved, editor.filter);
        mtEndEventLoop(cb->dialog, static_cast<int>(selected));
      }
    } else if (selected && kind >= 0) {
      delete_record(editor, editor.current_page, selected);
    }
    // Set again because a delete may just have removed the last record. The two pages that never
    // allow Delete are named here, since a list of machines has a size above zero.
    set_command(editor, UI_MCD_kDelete,
                page_list_size(editor, editor.current_page) > 0 && editor.current_page != UI_MCD_kPageMachines &&
                    editor.current_page != UI_MCD_kPageImport);
    return 1;
  });
}

// The buttons answer 0 to 2 in the order of their options. The table is filled again after each of
// them, so that it shows whatever an import has added to the group in view.
int ui_mcd_import_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_MCD_editor_s& editor = editor_of(client);
  return guarded(editor, cb, [&] {
    const int button = call ? call->int_value : -1;
    if (button == 0) ui_mcd_import_text_file(&editor);
    if (button == 1) ui_mcd_import_feeds_speeds(&editor);
    if (button == 2) ui_mcd_import_library_file(&editor);
    refresh_mach_table(editor);
    return 1;
  });
}

int ui_mcd_ok_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_MCD_editor_s& editor = editor_of(client);
  // Apply stores in its own procedure.
  if (call && call->int_value != MT_ANSWER_OK) return 1;
  return guarded(editor, cb, [&] {
    // An exception from here is kept by the guard, ends the dialog and is raised again by the run.
    // UI_MCD_edit_mach_data then shows it if it is an update error.
    ui_mcd_store_all(true);
    return 1;
  });
}

int ui_mcd_apply_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_MCD_editor_s& editor = editor_of(client);
  return guarded(editor, cb, [&] {
    // Comes before the filter is saved, so that the saved one names the options chosen in the
    // menus.
    read_option_menus(editor);
    ui_mcd_store_all(false);
    // The toolkit takes the dialog down after Apply and the run shows it
    // again: the filter of the Apply is the one it shows.
    copy_filter(editor.saved, editor.filter);
    return 1;
  });
}

int ui_mcd_shown_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_MCD_editor_s& editor = editor_of(client);
  return guarded(editor, cb, [&] {
    // From here on the helpers that test for a dialog act on it. It has to be set before the
    // tables are filled, because their tree controls are asked from it.
    editor.dialog = cb->dialog;
    // At the first display the filter already holds what the run starts with. Later the saved one
    // is put back, so the user returns to the group the command was given in.
    if (!editor.first_display) copy_filter(editor.filter, editor.saved);
    editor.first_display = false;
    fill_tables(editor);
    // An edit may have renamed a record or moved the options, so the positions are looked up again
    // by reference.
    show_option(editor, kEdToolMenu, &editor.tool_material_choice, editor.tool_material_options,
                editor.filter.tool_material);
    show_option(editor, kEdPartMenu, &editor.part_material_choice, editor.part_material_options,
                editor.filter.part_material);
    show_option(editor, kEdCutMenu, &editor.cut_method_choice, editor.cut_method_options, editor.filter.cut_method);
    MT_set_active_property_page(cb->dialog, editor.current_page);
    command_sensitivity(editor);
    mtUpdateItemValues(cb->dialog);
    return 1;
  });
}

// The choice is bound by address and the editor is passed to the callback, so both have to live as
// long as the dialog is up.
void option_menu_item(MT_item_s& item, const std::vector<std::string>& options, int* choice, UI_MCD_editor_s* editor) {
  MT_initialize_item(&item, MT_KIND_OPTION_MENU, "");
  item.options = options;
  item.int_value = choice;
  MT_add_callback(&item, MT_REASON_VALUE_CHANGED, ui_mcd_option_cb, editor);
}

// The 49 items of the editor's dialog.
void build_items(UI_MCD_editor_s& editor, MT_item_s* items) {
  // The item values point into the editor and the callbacks receive it, so it must stay in place
  // while the dialog is shown. Begin and end items have to pair up: the tab encloses the pages,
  // and the group encloses the labels and menus of the filter.
  UI_MCD_editor_s* e = &editor;
  const auto page = [&](int at, const char* label) { MT_initialize_item(&items[at], MT_KIND_PAGE_BEGIN, label); };
  const auto label = [&](int at, const char* text) { MT_initialize_item(&items[at], MT_KIND_LABEL, text); };
  const auto end = [&](int at) { MT_initialize_item(&items[at], MT_KIND_PAGE_END, ""); };
  const auto tree = [&](int at) { MT_initialize_item(&items[at], MT_KIND_TREE, ""); };
  MT_initialize_item(&items[kEdPageSet], MT_KIND_TAB_BEGIN, "");
  MT_add_callback(&items[kEdPageSet], MT_REASON_PAGE_SWITCH, ui_mcd_page_cb, e);
  page(1, "Machining Data");
  label(2, "Primary Filters");
  MT_initialize_item(&items[3], MT_KIND_GROUP_BEGIN, "");
  // Two columns put each label beside the menu that follows it, which is why they alternate here.
  items[3].columns = 2;
  label(4, "Tool Material");
  option_menu_item(items[kEdToolMenu], editor.tool_material_options, &editor.tool_material_choice, e);
  label(6, "##09Cut Method");
  option_menu_item(items[kEdCutMenu], editor.cut_method_options, &editor.cut_method_choice, e);
  label(8, "Part Material");
  option_menu_item(items[kEdPartMenu], editor.part_material_options, &editor.part_material_choice, e);
  MT_initialize_item(&items[10], MT_KIND_GROUP_END, "");
  MT_initialize_item(&items[11], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kEdUnits], MT_KIND_RADIO, "Input Units");
  items[kEdUnits].options = {"Inches", "Millimeters"};
  // The radio writes straight into the filter: 0 for inches and 1 for millimeters, the numbering
  // real_shown works with.
  items[kEdUnits].int_value = &editor.filter.units;
  MT_add_callback(&items[kEdUnits], MT_REASON_VALUE_CHANGED, ui_mcd_units_cb, e);
  label(13, "Matching Records");
  tree(kEdMachTable);
  MT_initialize_item(&items[15], MT_KIND_SEPARATOR, "");
  label(16, "Calculated Values");
  label(kEdSpindleLabel, "Spindle Speed (RPM)");
  end(18);
  page(19, "##08Cut Method");
  label(20, "##08Cut Method");
  tree(kEdCutTable);
  end(22);
  page(23, "Tool Material");
  label(24, "Tool Material");
  tree(kEdToolTable);
  end(26);
  page(27, "Part Material");
  label(28, "Part Material");
  tree(kEdPartTable);
  end(30);
  page(31, "Tool Machining Data");
  MT_initialize_item(&items[kEdToolUnits], MT_KIND_RADIO, "Input Units");
  items[kEdToolUnits].options = {"Inches", "Millimeters"};
  items[kEdToolUnits].int_value = &editor.tool_units;
  MT_add_callback(&items[kEdToolUnits], MT_REASON_VALUE_CHANGED, ui_mcd_units_cb, e);
  label(33, "Tool Machining Data");
  tree(kEdToolDataTable);
  end(35);
  page(36, "Machines");
  label(37, "Machines");
  tree(kEdMachinesTable);
  end(39);
  page(40, "Import");
  label(41, "Import");
  MT_initialize_item(&items[kEdImportButtons], MT_KIND_BUTTON_BOX, "");
  // The order fixes the button numbers that ui_mcd_import_cb tests.
  items[kEdImportButtons].options = {"Import Text File", "Import Feeds and Speeds", "Import Machining Data"};
  MT_add_callback(&items[kEdImportButtons], MT_REASON_ACTIVATED, ui_mcd_import_cb, e);
  end(43);
  MT_initialize_item(&items[kEdPageSetEnd], MT_KIND_TAB_END, "");
  MT_initialize_item(&items[kEdCommands], MT_KIND_BUTTON_BOX, "");
  // The order has to match the Insert, Modify and Delete numbers, which serve both as button
  // positions in set_command and as answers in ui_mcd_command_cb.
  items[kEdCommands].options = {"##32Insert", "Modify", "Delete"};
  MT_add_callback(&items[kEdCommands], MT_REASON_ACTIVATED, ui_mcd_command_cb, e);
  MT_initialize_item(&items[kEdOkHook], MT_KIND_OK_HOOK, "");
  items[kEdOkHook].dialog_fn = ui_mcd_ok_cb;
  items[kEdOkHook].dialog_client = e;
  MT_initialize_item(&items[kEdApplyHook], MT_KIND_APPLY_HOOK, "");
  items[kEdApplyHook].dialog_fn = ui_mcd_apply_cb;
  items[kEdApplyHook].dialog_client = e;
  MT_initialize_item(&items[kEdShownHook], MT_KIND_SHOW_HOOK, "");
  items[kEdShownHook].dialog_fn = ui_mcd_shown_cb;
  items[kEdShownHook].dialog_client = e;
}

// The defaults of a run's first pass: the units of the work part, the cut
// method of option 0 and the first part and tool material.
void set_defaults(UI_MCD_editor_s& editor) {
  UI_MCD_store_s& store = editor_store();
  // The two radios start from separate values of the store, so they need not agree.
  editor.filter.units = store.filter_units;
  editor.tool_units = store.input_units;
  if (UI_MCD_cut_method_s* method = cut_method_at_option(0)) {
    editor.filter.cut_method = method->libref;
    store.current_cut_method = method;
  }
  // Index and choice start at 0 even if there is no method to take; the reference is then left as
  // it was.
  editor.filter.cut_method_index = 0;
  editor.cut_method_choice = 0;
  if (!store.part_materials.empty()) {
    store.current_part_material = store.part_materials.front();
    editor.filter.part_material = store.current_part_material->libref;
  }
  if (!store.tool_materials.empty()) {
    store.current_tool_material = store.tool_materials.front();
    editor.filter.tool_material = store.current_tool_material->libref;
  }
  editor.filter.part_material_index = editor.filter.tool_material_index = 0;
  editor.part_material_choice = editor.tool_material_choice = 0;
  copy_filter(editor.saved, editor.filter);
}

// The record dialog's answer after Insert or Modify on the Machining Data page.
void handle_mach_data(UI_MCD_editor_s& editor, int row) {
  if (!editor.current_list) return;
  UI_MCD_record_s* record = by_row(*editor.current_list, row);
  if (!record) return;
  // The edit works on the record itself, so a full copy is needed to bring the old values back
  // when the result turns out to be a duplicate.
  const UI_MCD_record_s before = *record;
  const int answer = ui_mcd_edit_record(record, &editor, UI_MCD_kModeNormal, &editor.filter.units);
  if (answer == UI_CAM_kAnswerCancel) {
    // An inserted record was in the group before its dialog opened, so a cancelled Insert has to
    // remove it. After a cancelled Modify the record stays.
    if (editor.last_command == UI_MCD_kInsert) remove_record(*editor.current_list, record);
    return;
  }
  // A true answer accepts the record. Only after a false one does the user get the message, and
  // the insert or the changes are undone.
  if (ui_mcd_check_duplicate(*record, editor.saved.cut_method, editor.saved.part_material, editor.saved.tool_material))
    return;
  const std::string duplicates = platform::translate("This record duplicates the selection values of another record.");
  if (editor.last_command == UI_MCD_kInsert) {
    mtInformationDialog(platform::translate("Insert Record"), {duplicates, platform::translate("This record will be deleted.")});
    // The group of the saved filter holds it (the filter the Insert was made in).
    std::vector<UI_MCD_record_s*>& group =
        ui_mcd_find_group(editor.saved.cut_method, editor.saved.part_material, editor.saved.tool_material);
    remove_record(group, record);
  } else {
    mtInformationDialog(platform::translate("Modify Record"), {duplicates, platform::translate("The changes will be rejected.")});
    // The values come back; a reference changed in the same edit stays.
    record->reals = before.reals;
    record->percents = before.percents;
  }
}

// Finds the record whose row number ended the dialog and opens the dialog for its kind. The
// numbers still hold, because no table has been filled since. On the pages that allow Insert, a
// cancelled one removes the new record again, while a cancelled Modify does not.
void handle_row(UI_MCD_editor_s& editor, int row) {
  UI_MCD_store_s& store = editor_store();
  const bool inserted = editor.last_command == UI_MCD_kInsert;
  switch (table_of_page(editor.current_page)) {
    case kMachData:
      handle_mach_data(editor, row);
      return;
    case kCutMethods: {
      UI_MCD_cut_method_s* method = by_row(store.cut_methods, row);
      if (!method) return;
      // Copied before the edit changes the reference in place, because the groups are still filed
      // under the old one.
      const std::string old_libref = method->libref;
      const int answer = ui_mcd_edit_cut_method(method, &editor);
      if (answer == UI_CAM_kAnswerCancel && inserted) {
        ui_mcd_delete_cut_method(method->libref, false);
      } else if (answer == MT_ANSWER_OK && !inserted && method->libref != old_libref) {
        // A group is looked up by its cut method's reference, so a new reference has to be passed
        // on to the groups. The saved filter follows it, or the next display would ask for a group
        // under the old reference.
        ui_mcd_rekey_cut_method(old_libref, editor.saved.part_material, editor.saved.tool_material, method->libref);
        editor.saved.cut_method = method->libref;
      }
      return;
    }
    case kToolMaterials: {
      UI_MCD_tool_material_s* material = by_row(store.tool_materials, row);
      // The dialog is opened inside the condition. `inserted` is tested last so that Modify opens
      // it too; standing first, it would let only an Insert through.
      if (material && ui_mcd_edit_tool_material(material, &editor) == UI_CAM_kAnswerCancel && inserted)
        ui_mcd_delete_tool_material(material->libref, false);
      return;
    }
    case kPartMaterials: {
      UI_MCD_part_material_s* material = by_row(store.part_materials, row);
      if (material && ui_mcd_edit_part_material(material, &editor) == UI_CAM_kAnswerCancel && inserted)
        ui_mcd_delete_part_material(material->libref, false);
      return;
    }
    case kToolMachData: {
      UI_MCD_record_s* record = by_row(store.tool_mach_data, row);
      if (!record) return;
      // Starts as Cancel, so an Insert for which no tool was picked is removed below in the same
      // way as one cancelled in the record dialog.
      int answer = UI_CAM_kAnswerCancel;
      if (inserted) {
        // The tool is picked from the tool library; none picked counts as Cancel.
        const std::vector<std::string> picked = ncmct_tool_search_dialogs(nullptr);
        if (!picked.empty()) {
          record->libref = picked.front();
          answer = ui_mcd_edit_record(record, &editor, UI_MCD_kModeTool, &editor.tool_units);
        }
      } else {
        answer = ui_mcd_edit_record(record, &editor, UI_MCD_kModeTool, &editor.tool_units);
      }
      if (answer == UI_CAM_kAnswerCancel && inserted) remove_record(store.tool_mach_data, record);
      return;
    }
    case kMachines:
      // Machines cannot be inserted, so no record has to be removed whatever the answer is.
      if (UI_MCD_machine_s* machine = by_row(store.machines, row)) ui_mcd_edit_machine(machine, &editor);
      return;
    default:
      return;
  }
}

// Makes the editor the running one for its run.
class RunningEditor {
 public:
  // Remembers the editor that was running before and gives it back at the end, on an early return
  // or an exception as well. The hook lets the store select a row in the editor's tables.
  explicit RunningEditor(UI_MCD_editor_s* editor) : before_(ui_mcd_editor_state().running) {
    ui_mcd_editor_state().running = editor;
    if (UI_MCD_store_s* store = ui_mcd_store()) store->select_first = ui_mcd_select_first;
  }
  ~RunningEditor() {
    ui_mcd_editor_state().running = before_;
    if (UI_MCD_store_s* store = ui_mcd_store()) store->select_first = nullptr;
  }
  RunningEditor(const RunningEditor&) = delete;
  RunningEditor& operator=(const RunningEditor&) = delete;

 private:
  UI_MCD_editor_s* before_;
};

// Relies on the update errors being one unbroken range of codes between these two.
bool is_update_error(int code) { return code >= LIB_kUpdateWriteFailed && code <= LIB_kUpdateRefused; }

}  // namespace

double ui_mcd_cell_number(TL_tree_list* list, TL_item_s* row, int column, void*) {
  return editor_number(TL_ask_cell_text(list, row, column));
}

UI_MCD_editor_s* ui_mcd_running_editor() { return ui_mcd_editor_state().running; }

// Each pass builds options and items, shows the dialog, takes the tables down and then acts on the
// answer: a row is edited and the dialog shown again, while OK, Back or Cancel ends the run. The
// editor belongs to the caller and keeps its filter and page between the passes.
void ui_mcd_run_editor(UI_MCD_editor_s* editor) {
  if (!editor || !ui_mcd_store()) return;
  // Made before the libraries are loaded, so the early return for a failed load also ends the
  // editor's time as the running one.
  RunningEditor running(editor);
  if (!ui_mcd_load_all()) {
    // A library the editor cannot work without: what is wrong is told.
    std::vector<std::string> lines = {platform::translate("The machining data libraries cannot be edited:")};
    for (const std::string& problem : ui_mcd_store()->problems) lines.push_back(problem);
    mtErrorDialog(platform::translate("Edit Machining Data Libraries"), lines);
    ui_mcd_release_libraries();
    return;
  }
  editor->pool = ui_mcd_store()->pool;
  // Tells the first show hook to keep the filter as it stands instead of restoring the saved one.
  editor->first_display = true;
  MT_item_s items[kEdItemCount];
  while (true) {
    build_options(*editor);
    // Done once for an editor and not once for a run, so an editor that is run again keeps its
    // filter and choices.
    if (!editor->defaults_set) {
      set_defaults(*editor);
      editor->defaults_set = true;
    }
    // The array is used again in each pass, so the items are emptied first; otherwise values and
    // callbacks of the last pass could be left in them.
    for (MT_item_s& item : items) item = MT_item_s{};
    build_items(*editor, items);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    attrs.active_page = editor->current_page;
    int answer = 0;
    try {
      answer = mtDialogExtended("Select row to edit entry or choose Insert to create new entry",
                                "Edit Machining Data Libraries", kEdItemCount, items, &attrs);
    } catch (...) {
      // The same clearing as on the normal way out: no table may outlive its dialog, and with a
      // null dialog the helpers stop acting on it.
      delete_tables(*editor);
      editor->dialog = nullptr;
      throw;
    }
    delete_tables(*editor);
    editor->dialog = nullptr;
    // The kept failure is cleared as it is raised, so another run with the same editor does not
    // raise it a second time. The tables and the dialog pointer have been cleared by now.
    if (editor->failure) std::rethrow_exception(std::exchange(editor->failure, nullptr));
    // Rows and the toolkit's own answers share one number, so OK, Back and Cancel have to be
    // negative for this test to tell them apart.
    if (answer >= 0) {
      handle_row(*editor, answer);
      // Comes after the edit, because handle_row may have put a changed cut method reference into
      // the saved filter.
      copy_filter(editor->filter, editor->saved);
      continue;
    }
    // Any other negative answer, as after Apply, shows the dialog again.
    if (answer == MT_ANSWER_OK || answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL) break;
  }
  ui_mcd_release_libraries();
}

int UI_MCD_edit_mach_data() {
  // Without a store there is nothing to edit, and only the event loop call at the end remains.
  if (ui_mcd_create_store()) {
    try {
      platform::HelpContextGuard help("UI_EDIT_MACHINING_DATA_LIBS");
      UI_MCD_editor_s editor;
      ui_mcd_run_editor(&editor);
      ui_mcd_delete_store();
    } catch (const host::Error& error) {
      // The store is deleted on each way out of the try block: after a normal run, before the
      // message and before an exception goes on.
      ui_mcd_delete_store();
      // Failures in updating a library file are told to the user and end here. Other errors go on
      // to the caller.
      if (!is_update_error(error.code())) throw;
      mtErrorDialog(platform::translate("Library Update"),
                    {platform::translate("An error occurred updating one of the library files."), "",
                     ERROR_ask_last_error()});
    } catch (...) {
      ui_mcd_delete_store();
      throw;
    }
  }
  // Also reached after an update error has been shown, but not when an exception goes on to the
  // caller.
  UI_APP_event_loop();
  return 0;
}
