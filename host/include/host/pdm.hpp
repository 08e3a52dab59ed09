// The product data manager (PDM) session of the host: whether one is active.
// Parts stored in the PDM's database are named by specifications that carry
// its database marker ("@DB/item/revision"). One home for the PDM's queries.
#pragma once

// True while the host runs under a PDM session.
bool RTENV_ask_zqmanager_active();

namespace host::pdm {
// Host side: starts or ends the PDM session of this context (off by default).
void set_active(bool active);
}  // namespace host::pdm
