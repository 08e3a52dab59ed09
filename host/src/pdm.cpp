/*
 * Keeps the part-manager settings of the current host context, adds the manager's Tcl commands to
 * interpreters, and parses part names of the form "@DB/item/revision". Settings, recorded command
 * runs and registered parts live in context slots, so the setters in host::pdm and the ZQMGR
 * queries meet in the same state. The two decoders differ in what they check: the command-line one
 * looks at the form alone, while the file-name one also consults the registered parts when it is
 * given a path on disk.
 */
#include "host/pdm.hpp"

#include <cctype>
#include <map>
#include <string_view>

#include "host/context.hpp"
#include "host/tcl/zad_tcl.hpp"

namespace {
struct PdmState {
  bool active = false;
  bool qd_quorradinized = false;
  bool v101_template_file = false;
  bool qd_post_environment = false;
  bool new_shopdoc = false;
  std::string cam_template_dir;
  std::vector<host::pdm::TemplateCommandRun> runs;
  std::vector<const ZAD_TCL*> setup_extended;
  std::vector<const ZAD_TCL*> inclass_extended;
};
PdmState& pdm() { return host::context().slot<PdmState>(); }

constexpr const char* kTemplatePathVariable = "quorradine_temp_path";
constexpr const char* kTemplateCommands[] = {"load_template_data", "assign_cam_component_types"};
constexpr const char* kInclassCommand = "zqmgr_inclass";
}  // namespace

bool RTENV_ask_zqmanager_active() { return pdm().active; }

namespace host::pdm {
// The leading :: is needed: inside host::pdm the bare name pdm finds the namespace, not the
// accessor function.
void set_active(bool active) { ::pdm().active = active; }
}  // namespace host::pdm

// --- The PDM's template settings and its Tcl extensions.

bool ZQMGR_ask_qd_is_quorradinized() { return pdm().qd_quorradinized; }
bool ZQMGR_cam_is_v101_template_file() { return pdm().v101_template_file; }
bool ZQMGR_IsQDPostEnvironment() { return pdm().qd_post_environment; }
bool ZQMGR_cam_support_new_shopdoc() { return pdm().new_shopdoc; }
std::string ZQMGR_ask_cam_template_dir() { return pdm().cam_template_dir; }

void ZQMGR_setup_extend_interpreter(ZAD_TCL* interpreter) {
  if (!interpreter) return;
  for (const char* name : kTemplateCommands) {
    const std::string command = name;
    // The lambda keeps its own copy of the name because the loop's string is gone by the time a
    // script runs the command. The path variable is read at that moment too, so two runs with
    // different paths leave two different records.
    interpreter->create_command(command, [command](ZAD_TCL& self, const std::vector<std::string>&) {
      pdm().runs.push_back({command, self.ask_variable(kTemplatePathVariable)});
      return std::string();
    });
  }
  // The list holds plain pointers and owns nothing; an interpreter extended twice is listed twice.
  pdm().setup_extended.push_back(interpreter);
}

void ZQMGR_inclass_extend_interpreter(ZAD_TCL* interpreter) {
  if (!interpreter) return;
  // The answer is worked out when the script calls the command, so a later set_active(false) turns
  // "1" into "0" without extending the interpreter again.
  interpreter->create_command(kInclassCommand, [](ZAD_TCL&, const std::vector<std::string>&) {
    return std::string(RTENV_ask_zqmanager_active() ? "1" : "0");
  });
  pdm().inclass_extended.push_back(interpreter);
}

namespace host::pdm {
void set_qd_quorradinized(bool on) { ::pdm().qd_quorradinized = on; }
void set_v101_template_file(bool on) { ::pdm().v101_template_file = on; }
void set_qd_post_environment(bool on) { ::pdm().qd_post_environment = on; }
void set_new_shopdoc(bool on) { ::pdm().new_shopdoc = on; }
void set_cam_template_dir(std::string directory) { ::pdm().cam_template_dir = std::move(directory); }
// This and the two lists below are handed out by reference to the live state, so later runs or
// registrations show up in them and may invalidate iterators.
const std::vector<TemplateCommandRun>& template_command_runs() { return ::pdm().runs; }
const std::vector<const ZAD_TCL*>& setup_extended() { return ::pdm().setup_extended; }
const std::vector<const ZAD_TCL*>& inclass_extended() { return ::pdm().inclass_extended; }
}  // namespace host::pdm

// ---- part specs given on the command line ---------------------------

namespace {

constexpr std::string_view kMarker = "@DB/";

// The result is a view into the caller's text, which must outlive it. The casts keep isspace
// within its defined range for bytes above 127.
std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Raising the text to upper case makes "@db/" match too; this relies on kMarker itself being
// written in upper case.
bool starts_with_marker(std::string_view text) {
  if (text.size() < kMarker.size()) return false;
  for (std::size_t i = 0; i < kMarker.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != kMarker[i]) return false;
  return true;
}

}  // namespace

// A name without the marker is passed on exactly as given, surrounding blanks included. "
// @db/bracket/A " comes out as "@DB/bracket/A", while "@DB/bracket" and "@DB/bracket/A/2" are
// refused and leave *decoded untouched.
int ZQMGR_decode_cli_part_file(const char* cli_name, std::string* decoded) {
  if (!cli_name || !decoded) return ZQMGR_ERROR_BAD_PART_NAME;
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
    return ZQMGR_ERROR_BAD_PART_NAME;
  *decoded = std::string(kMarker) + std::string(rest);
  return 0;
}

// ---- parts held in the database -----------------------------------------------

namespace {
struct PdmParts {
  std::map<std::string, int> specs;  // with their units
};
PdmParts& pdm_parts() { return host::context().slot<PdmParts>(); }
}  // namespace

namespace host::pdm {
// Adding a known spec again replaces its units. The key is the exact text, so
// ZQMGR_decode_part_filename finds a part on disk only if it was added with the upper-case marker.
void add_part(const std::string& spec, int units) { pdm_parts().specs[spec] = units; }
bool has_part(const std::string& spec) { return pdm_parts().specs.contains(spec); }
int part_units(const std::string& spec) {
  auto it = pdm_parts().specs.find(spec);
  return it == pdm_parts().specs.end() ? PART_UNITS_UNKNOWN : it->second;
}
}  // namespace host::pdm

namespace {
// "item/revision": both present, one slash between them.
bool split_item(std::string_view rest, std::string* item, std::string* revision) {
  const std::size_t slash = rest.find('/');
  if (slash == 0 || slash == std::string_view::npos || slash + 1 == rest.size() ||
      rest.find('/', slash + 1) != std::string_view::npos)
    return false;
  // Outputs are written after the checks, so a refused name leaves both as they were; either may
  // be null. "bracket/A" has its slash at 7 and gives "bracket" and "A".
  if (item) *item = std::string(rest.substr(0, slash));
  if (revision) *revision = std::string(rest.substr(slash + 1));
  return true;
}
}  // namespace

// The marker must match exactly here, unlike on the command line: "@db/bracket/A" is no spec until
// it has been decoded.
bool ZQMGR_is_zqmanager_part_spec(const char* name) {
  return name && std::string_view(name).starts_with(kMarker) &&
         split_item(std::string_view(name).substr(kMarker.size()), nullptr, nullptr);
}

int ZQMGR_decode_part_filename(const char* file_name, std::string* item, std::string* revision) {
  if (!file_name) return ZQMGR_ERROR_BAD_PART_NAME;
  std::string_view name = file_name;
  if (name.starts_with(kMarker)) {
    return split_item(name.substr(kMarker.size()), item, revision) ? 0 : ZQMGR_ERROR_BAD_PART_NAME;
  }
  // A part checked out to disk: ".../item/revision.prt".
  if (!name.ends_with(".prt")) return ZQMGR_ERROR_BAD_PART_NAME;
  name.remove_suffix(4);
  const std::size_t last = name.rfind('/');
  // A slash at position 0 is refused because last - 1 below would wrap around to a huge index.
  if (last == std::string_view::npos || last == 0) return ZQMGR_ERROR_BAD_PART_NAME;
  const std::size_t before = name.rfind('/', last - 1);
  // For "/work/bracket/A.prt" the shortened name has last = 13 and before = 5, so the tail is
  // "bracket/A". "bracket/A.prt" has no earlier slash, and its tail starts at 0.
  const std::string_view tail = name.substr(before == std::string_view::npos ? 0 : before + 1);
  // Only a part the database holds was checked out from it.
  if (!host::pdm::has_part(std::string(kMarker) + std::string(tail))) return ZQMGR_ERROR_BAD_PART_NAME;
  return split_item(tail, item, revision) ? 0 : ZQMGR_ERROR_BAD_PART_NAME;
}
