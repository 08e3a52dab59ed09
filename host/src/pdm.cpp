#include "host/pdm.hpp"

#include <cctype>
#include <set>
#include <string_view>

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

// ---- part specifications given on the command line ---------------------------

namespace {

constexpr std::string_view kMarker = "@DB/";

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool starts_with_marker(std::string_view text) {
  if (text.size() < kMarker.size()) return false;
  for (std::size_t i = 0; i < kMarker.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != kMarker[i]) return false;
  return true;
}

}  // namespace

int ZQMGR_decode_cli_part_file(const char* cli_name, std::string* decoded) {
  if (!cli_name || !decoded) return ZQMGR_ERROR_BAD_PART_SPEC;
  const std::string_view name = trim(cli_name);
  if (!starts_with_marker(name)) {
    *decoded = cli_name;
    return 0;
  }
  // "item/revision" after the marker: both present, one slash between them.
  const std::string_view rest = name.substr(kMarker.size());
  const std::size_t slash = rest.find('/');
  if (slash == 0 || slash == std::string_view::npos || slash + 1 == rest.size() ||
      rest.find('/', slash + 1) != std::string_view::npos)
    return ZQMGR_ERROR_BAD_PART_SPEC;
  *decoded = std::string(kMarker) + std::string(rest);
  return 0;
}

// ---- parts held in the database -----------------------------------------------

namespace {
struct PdmParts {
  std::set<std::string> specs;
};
PdmParts& pdm_parts() { return host::context().slot<PdmParts>(); }
}  // namespace

namespace host::pdm {
void add_part(const std::string& spec) { pdm_parts().specs.insert(spec); }
bool has_part(const std::string& spec) { return pdm_parts().specs.contains(spec); }
}  // namespace host::pdm
