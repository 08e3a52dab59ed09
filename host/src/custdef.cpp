#include "host/custdef.hpp"

#include "context_state.hpp"
#include "host/context.hpp"

namespace host {

int customer_default_int(const std::string& name, int fallback) {
  const auto& table = context().state().customer_defaults;
  auto it = table.find(name);
  return it == table.end() ? fallback : it->second;
}

void set_customer_default(const std::string& name, int value) { context().state().customer_defaults[name] = value; }

}  // namespace host

bool CP_ask_dialog_show_pics() { return host::customer_default_int("dialog_show_pics", 1) != 0; }
