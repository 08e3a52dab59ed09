// The product data manager (PDM) session of the host: whether one is active.
// Parts stored in the PDM's database are named by specifications that carry
// its database marker ("@DB/item/revision"). One home for the PDM's queries.
#pragma once

#include <string>

// True while the host runs under a PDM session.
bool RTENV_ask_zqmanager_active();

namespace host::pdm {
// Host side: starts or ends the PDM session of this context (off by default).
void set_active(bool active);
}  // namespace host::pdm

// ---- part specifications given on the command line ---------------------------

// A specification that carries the database marker but no item or revision.
constexpr int ZQMGR_ERROR_BAD_PART_SPEC = 1660001;

// Decodes a part named on the host's command line: a specification of the
// database ("@DB/item/revision"; the marker in any letter case, blanks
// around the whole ignored) gives its standard form "@DB/item/revision"; a
// name without the marker is a file of the disk and is given unchanged.
// Answers 0 with `decoded` set, or ZQMGR_ERROR_BAD_PART_SPEC (also for a
// null name) with `decoded` untouched.
int ZQMGR_decode_cli_part_file(const char* cli_name, std::string* decoded);

// ---- parts held in the database -----------------------------------------------

namespace host::pdm {
// Host side: the database holds a part of that specification ("@DB/item/revision").
void add_part(const std::string& spec);
bool has_part(const std::string& spec);
}  // namespace host::pdm
