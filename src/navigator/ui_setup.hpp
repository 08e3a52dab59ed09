// What the setup commands of the navigator share: the warnings that stop a
// command before it changes anything, and the refresh of the views the user
// is not looking at after a command changed the setup.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "navigator/ui_ont.hpp"

struct RING_header_s;

// Limits of the texts the commands format (bytes, the terminator included).
constexpr std::size_t UI_SETUP_kMessageSize = 133;
constexpr std::size_t UI_SETUP_kSystemMessageSize = 134;

extern "C" {

// "No Object": nothing is selected in the navigator; answers the dialog's answer.
int UI_SETUP_no_obj_warning(void);
// "Clipboard": the command cannot act on objects in the clipboard view;
// answers the dialog's answer.
int UI_SETUP_clipboard_warning(void);
// True, after telling the user about the first one, when the selection
// holds a system object (a view root or a group of unused objects).
bool UI_SETUP_system_obj_warning(RING_header_s* selection);
// Refreshes the clipboard view, then every view 0-3 except the current one
// in ascending order, each from its own root; the current view is restored.
// Nothing when the handle carries no setup record (client_data).
void UI_SETUP__refresh_all_views_but(UI_ONT_s* ont);

}  // extern "C"

// The title of an object's dialog: the core's title for it, else the
// object's name (within the commands' message size), so that no dialog
// comes up untitled.
std::string UI_SETUP__dialog_title(PARAM* object);

// The translated message filled with the texts, cut to fit a buffer of
// `size` bytes as the commands' fixed message buffers do (never inside a
// UTF-8 character).
std::string UI_SETUP__bounded_message(std::string_view message, std::initializer_list<std::string_view> args,
                                      std::size_t size);
