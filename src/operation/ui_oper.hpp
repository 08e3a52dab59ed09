// The operation dialog class UI_OPER over UI_PARAM: the dialogs of machining
// operations. Concrete operation dialogs of other libraries derive from this
// table (UI_OPER_init_class, then a copy of UI_OPER_ask_descriptor) and
// register their creators in the session's class-to-creator table.
#pragma once

#include "framework/ui_param.hpp"

constexpr int UI_OPER_kClassNumber = 10;
constexpr int UI_OPER_kEntries = 136;

struct UI_OPER_s {
  UI_PARAM_s param;
  // Set when Generate ran in this dialog, and when it left a path.
  unsigned char generated_in_dialog;
  unsigned char has_path;
};

using UI_OPER_descriptor_s = DescriptorTable<UI_OPER_kEntries>;

// Entry 127: shows the 2D in-process workpiece of the edited operation; the
// three flags go to the operation's workpiece query, the fourth is not used.
UI_CSTD_DEFINE_ENTRY(127, void (*)(UI_CSTD_s*, bool, bool, bool, bool));

extern "C" void UI_OPER_init_class();
extern "C" UI_OPER_descriptor_s* UI_OPER_ask_descriptor();

// The entry-127 operation of this class, for derived classes that want the
// inherited behaviour.
void UI_OPER_show_2d_workpiece(UI_CSTD_s* dialog, bool first, bool second, bool third, bool unused);

// Whether the dialog's class is UI_OPER or derived from it (so that its
// table holds the entries of this class).
bool UI_OPER_is_oper_dialog(const UI_CSTD_s* dialog);
