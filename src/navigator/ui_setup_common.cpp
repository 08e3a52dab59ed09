/*
 * Builds the bounded texts, dialog titles and warnings of the setup commands and refreshes the
 * navigator's other views after a change. Message texts are translated first and then, where they
 * carry an object's name, cut to a byte limit. The warnings only inform; stopping the command is
 * left to the caller. The refresh borrows the handle's view field for each tree and gives it back
 * at the end.
 */
#include <initializer_list>

#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_setup.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

// The size includes room for a terminator, as in a character buffer: with size 10 a text of 9
// bytes is returned whole and one of 10 is cut to at most 9. Zero is handled first because `size -
// 1` would wrap around.
std::string UI_SETUP__bounded_message(std::string_view message, std::initializer_list<std::string_view> args,
                                      std::size_t size) {
  std::string text = platform::translate_fill(message, args);
  if (size == 0) return {};
  if (text.size() < size) return text;
  return std::string(platform::utf8_prefix(text, size - 1));
}

// The object's name is the fallback, and the size limit applies only to it; a title of the
// object's own is returned uncut.
std::string UI_SETUP__dialog_title(PARAM* object) {
  if (!object) return {};
  std::string title = PARAM_ask_dialog_title(object);
  if (title.empty()) title = UI_SETUP__bounded_message("%s", {object->name()}, UI_SETUP_kMessageSize);
  return title;
}

int UI_SETUP_no_obj_warning(void) {
  return mtInformationDialog(
      platform::translate("No Object"),
      {platform::translate("No object is selected in the Operation Navigator.\nSelect an object to perform this action.")});
}

int UI_SETUP_clipboard_warning(void) {
  return mtInformationDialog(platform::translate("Clipboard"),
                             {platform::translate("Cannot perform Cut/Paste/Copy/Delete on objects in Clipboard.")});
}

// True means that a warning was shown. The search stops at the first system object, so a selection
// with several brings up one dialog.
bool UI_SETUP_system_obj_warning(RING_header_s* selection) {
  if (!selection) return false;
  for (RING_node_s* node = selection->first; node; node = node->next) {
    auto* object = static_cast<PARAM*>(node->app_data);
    if (!object || !CAM_is_system_object(object)) continue;
    mtInformationDialog(platform::translate("System Object"),
                        {UI_SETUP__bounded_message("Cannot perform Cut/Copy/Delete/Adopt on\n%s\nsince this is a system object.",
                                                   {object->name()}, UI_SETUP_kSystemMessageSize)});
    return true;
  }
  return false;
}

// The clipboard is refreshed in every case, even when it is the current view. The group views
// follow only if the current view is one of them, and that one is left out. The handle's client
// data must be the setup's interface record.
void UI_SETUP__refresh_all_views_but(UI_ONT_s* ont) {
  if (!ont || !ont->client_data) return;
  const SETUP* setup = static_cast<UI_SETUP_s*>(ont->client_data)->setup;
  const int saved = ont->view;
  ViewScope restore(ont, saved);
  auto refresh = [&](int view) {
    ont->view = view;
    UI_ONT_refresh_tree(ont, SETUP_ask_root(setup, view));
  };
  refresh(UI_ONT_CLIPBOARD_VIEW);
  if (saved < UI_ONT_PROGRAM_ORDER_VIEW || saved >= UI_ONT_CLIPBOARD_VIEW) return;
  for (int view = UI_ONT_PROGRAM_ORDER_VIEW; view < UI_ONT_CLIPBOARD_VIEW; ++view)
    if (view != saved) refresh(view);
}
