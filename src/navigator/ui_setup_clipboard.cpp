#include "navigator/ui_setup_clipboard.hpp"

#include <vector>

void UI_SETUP__enable_cut_menu(UI_ONT_s* ont, bool enable) {
  if (!ont) return;
  std::vector<UI_ONT_app_types_cb_t> entries{UI_ONT_CB_CUT, UI_ONT_CB_COPY};
  // The switch to the view shown stays; in the clipboard view the switches
  // are only ever enabled.
  for (int view = 0; view < UI_ONT_CLIPBOARD_VIEW; ++view) {
    if (view == ont->view || (ont->view == UI_ONT_CLIPBOARD_VIEW && !enable)) continue;
    entries.push_back(static_cast<UI_ONT_app_types_cb_t>(UI_ONT_CB_SWITCH_TO_PROGRAM_ORDER + view));
  }
  UI_ONT_enable_menu_entry(ont, entries.data(), static_cast<int>(entries.size()), enable);
  UI_ONT_app_types_cb_t paste = UI_ONT_CB_PASTE;
  UI_ONT_enable_menu_entry(ont, &paste, 1, !enable);
}
