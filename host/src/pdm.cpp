#include "host/pdm.hpp"

#include "host/context.hpp"

namespace {
struct PdmState {
  bool active = false;
};
PdmState& pdm() { return host::context().slot<PdmState>(); }
}  // namespace

bool RTENV_ask_zqmanager_active() { return pdm().active; }

namespace host::pdm {
void set_active(bool active) { ::pdm().active = active; }
}  // namespace host::pdm
