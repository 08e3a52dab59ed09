#include "host/toolkit/roles.hpp"

#include <optional>
#include <string>

#include "host/context.hpp"

namespace {

struct RoleState {
  std::optional<std::string> last_role;
};

RoleState& state() { return host::context().slot<RoleState>(); }

}  // namespace

const char* LAYUI_ask_last_role_filename() { return state().last_role ? state().last_role->c_str() : nullptr; }

void LAYUI_set_last_role_filename(const char* path) {
  if (path)
    state().last_role = path;
  else
    state().last_role.reset();
}
