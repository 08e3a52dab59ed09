// What the manufacturing output dialog asks of the output manager: the
// postprocessors the user browsed for, the files of a list entry, a
// postprocessor's output suffix, the output file before a postprocess or
// documentation run (units and suffix), whether a documentation template
// cycles over the selected view, the output path the session's interpreter
// manages and the chosen template's name. Internal to the dialog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/toolkit/items.hpp"

struct ZAD_template_list_s;
struct doc_dialog_param;

// Toolkit entries of the output dialog that these operations read and set.
inline constexpr int UI_ZAD_kListEntry = 1;
inline constexpr int UI_ZAD_kFileNameEntry = 7;
inline constexpr int UI_ZAD_kExtensionEntry = 11;

// A value of the dialog's list: the selected index and its entry's text.
struct UI_ZAD_list_value_s {
  int index = -1;
  std::string name;
};

// A postprocessor the user browsed for: its name (the file's name without
// directory and extension) and its directory.
struct UI_ZAD_browsed_s {
  std::string name;
  std::string directory;
};
inline constexpr std::size_t UI_ZAD_kMaxBrowsed = 25;
// Kept for the life of the process.
std::vector<UI_ZAD_browsed_s>& ui_zad_browsed_postprocessors();

// The process's statics of the output dialog back as at the start (the
// last index, the environment read once, the browsed postprocessors and
// the browse pattern): for tests, which run many dialogs in one process.
void ui_zad_forget_statics();
void ui_zad_forget_browse_pattern();

// The template list and kind of the dialog that is open (null, -1 when none).
void ui_zad_set_open_dialog(std::shared_ptr<const ZAD_template_list_s> list, int kind);
const ZAD_template_list_s* ui_zad_open_template_list();
int ui_zad_open_kind();

// The list's value now (entry 1 of the dialog).
UI_ZAD_list_value_s ui_zad_read_list_value(MT_dialog_s* dialog);

// The entry's event handler and definition files; false when the entry
// does not resolve: one of its files leaves the template directory, or is
// longer than the dialog's texts hold (256 characters: refused, never cut),
// with `refusal` (may be null) saying so in words naming the entry and the
// file; also false, with nothing to say, for no entry (a negative index).
bool ui_zad_ask_entry_files(int index, const char* name, std::string* handler, std::string* definition,
                            std::string* refusal = nullptr);
// The suffix of the entry's postprocessor ("sys_output_file_suffix"); false
// when it has none or the entry does not resolve. Without `value` the
// dialog's list is read.
bool ui_zad_ask_output_suffix(MT_dialog_s* dialog, const UI_ZAD_list_value_s* value, std::string* suffix);
// Before a postprocess or documentation run: asks about units that do not
// match the postprocessor's and completes the output file's name with the
// extension or suffix. Answers -2 to go on, or the user's other answer.
int ui_zad_prepare_output_file(const std::string& definition, const std::string& handler, std::string* output_file,
                               const std::string& extension, int units, int kind);
// Whether the entry's definition file cycles over SELECTED_VIEW objects.
bool ui_zad_template_cycles_selected_view(MT_dialog_s* dialog, const UI_ZAD_list_value_s* value);
// The scan itself over a definition file: a "[ZAD_cycle_objects ...]" block
// naming SELECTED_VIEW outside quotes. False for a file that cannot be read.
bool ui_zad_definition_cycles_selected_view(const std::string& definition_file);
// The output path the session's interpreter manages.
void ui_zad_form_managed_output_path(std::string* output_file);
// The entry's name for the interpreter: letters and digits kept, blanks and
// '_' as '_', everything else dropped ("Shop Doc (HTML)!" -> "Shop_Doc_HTML").
std::string ui_zad_template_name_for_tcl(const std::string& entry_name);
void ui_zad_set_output_template_name(const char* entry_name);
// The "Browse for a Postprocessor" button.
void ui_zad_browse_postprocessor(MT_dialog_s* dialog, doc_dialog_param* record);
