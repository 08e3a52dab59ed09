// The operation dialog class UI_OPER over UI_PARAM: the dialogs of machining
// operations. Concrete operation dialogs of other libraries derive from this
// table (UI_OPER_init_class, then a copy of UI_OPER_ask_descriptor) and
// register their creators in the session's class-to-creator table.
#pragma once

#include "framework/ui_param.hpp"

struct RING_header_s;

constexpr int UI_OPER_kClassNumber = 10;
constexpr int UI_OPER_kEntries = 136;

// The instance: the parameter dialog's fields, then the operation edited
// (the creators of derived classes set it to the edited parameter object)
// and four flags.
struct UI_OPER_s {
  UI_PARAM_s param;
  ZQS::PARAM* operation;
  unsigned char generated_in_dialog;  // Generate ran in this dialog
  unsigned char has_path;             // the operation holds a path generated in this dialog
  unsigned char refresh_pending;      // a temporary display waits for the next display refresh
  unsigned char closed;               // the run's clean-up is done
};

inline UI_OPER_s* UI_OPER_of(UI_CSTD_s* dialog) { return reinterpret_cast<UI_OPER_s*>(dialog); }

using UI_OPER_descriptor_s = DescriptorTable<UI_OPER_kEntries>;

// The operation classes' own entries (from 120 on).
struct UI_OPER_class_entries;
template <int N>
typename DescriptorEntry<N, UI_OPER_class_entries>::type UI_OPER_entry(const UI_CSTD_s* dialog) {
  return UI_CSTD_entry<N, UI_OPER_class_entries>(dialog);
}

// Entry 121: tool selection, meaningful only in the tool dialog class; the
// int is the caller's source line.
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_OPER_class_entries, 121, void (*)(UI_CSTD_s*, int));
// Entry 125: the analysis tools of the operation; answers -3 when there is
// nothing to show.
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_OPER_class_entries, 125, int (*)(UI_CSTD_s*));
// Entry 126: adds the operation's replay filters to a motion-filter list.
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_OPER_class_entries, 126, void (*)(UI_CSTD_s*, RING_header_s*));
// Entry 127: shows the 2D in-process workpiece of the edited operation; the
// three flags go to the operation's workpiece query, the fourth is not used.
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_OPER_class_entries, 127, void (*)(UI_CSTD_s*, bool, bool, bool, bool));
// Entry 129: the operation's parameter check; 0 stops a generation.
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_OPER_class_entries, 129, int (*)(UI_CSTD_s*));

constexpr int UI_OPER_kNothingToShow = -3;  // answer of entry 125

extern "C" void UI_OPER_init_class();
extern "C" UI_OPER_descriptor_s* UI_OPER_ask_descriptor();

// Copies `count` item ids into `out` without the first occurrence of
// `remove_id`; `out` holds `count` entries. The out count is count - 1 when
// the id occurs, else count.
extern "C" void UI_OPER_copy_ci_array(const int ids[], int count, int remove_id, int out[], int* out_count);

// The entry-127 operation of this class, for derived classes that want the
// inherited behaviour.
void UI_OPER_show_2d_workpiece(UI_CSTD_s* dialog, bool first, bool second, bool third, bool unused);

// Whether the dialog's class is UI_OPER or derived from it (so that its
// table holds the entries of this class).
bool UI_OPER_is_oper_dialog(const UI_CSTD_s* dialog);

// Writes the label of an operation item id into the buffer (133 characters);
// false, buffer untouched, for ids this class does not label.
bool UI_OPER_ask_label(int item_id, char* buffer);

// The tool-path actions (ui_oper_path_actions.cpp): the class table's path
// entries, written by UI_OPER_init_class, and the item functions of the
// tool-path actions item (4127), whose data is one int, the chosen action
// (-1 none).
void UI_OPER__set_path_entries(UI_OPER_descriptor_s& table);
void* UI_OPER__cre_path_actions(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__mto_path_actions(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__mfr_path_actions(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__bld_path_actions(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_OPER__act_path_actions(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
