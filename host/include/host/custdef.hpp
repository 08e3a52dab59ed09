// Customer defaults: the site's settings that dialogs start from.
#pragma once

#include <string>

namespace host {

// Defaults not set in the context take the built-in value given by the caller.
int customer_default_int(const std::string& name, int fallback);
void set_customer_default(const std::string& name, int value);

}  // namespace host

// Whether dialogs show their pictures ("dialog_show_pics", on by default).
bool CP_ask_dialog_show_pics();
