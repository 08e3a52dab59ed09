/*
 * Keeps the start-up options, their handlers, the character checking switch and the requested part
 * updates of a context, and maps foreign file names to part names. Options are parsed from the
 * command line and stored with set_options; a handler is asked to process them at the moment it
 * registers, so the options have to be stored first. Part updates are checked and recorded here,
 * and updates() lists them.
 */
#include "host/interop.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <utility>

#include "host/context.hpp"
#include "host/om/object_model.hpp"
#include "host/parts.hpp"
#include "host/pdm.hpp"
#include "interop_internal.hpp"

namespace {

// The option handlers' base, known to the object model before any library loads.
const bool kOptionHandlerClassRegistered = [] {
  // The lambda is there for its side effect: initialising the constant performs the registration
  // without a caller.
  OM_register_host_class(OM_CLASS_INTEROP_OPTION_HANDLER, "ZQS::INTEROP_option_handler", "ZQS::OM::MethodicObject",
                         ZQS::OM::create_in_place<ZQS::INTEROP_option_handler>,
                         ZQS::OM::size_of_class<ZQS::INTEROP_option_handler>);
  return true;
}();

}  // namespace

struct INTEROP {
  std::vector<host::interop::Option> options;
  // Borrowed pointers: nothing here deletes a handler or takes it off the list.
  std::vector<ZQS::INTEROP_option_handler*> handlers;
  std::vector<host::interop::Update> updates;
  bool character_checking = true;
};

namespace {

INTEROP& interop_state() { return host::context().slot<INTEROP>(); }

constexpr std::string_view kForeignExtension = ".dvp";
constexpr std::string_view kPartExtension = ".prt";

bool is_name(std::string_view argument) {
  if (argument.starts_with('-')) return true;
  // Also accepts a name behind an opening quote, as in "-part; the size test protects the read of
  // the second character.
  return argument.size() > 1 && argument[0] == '"' && argument[1] == '-';
}

bool ends_with_foreign_extension(std::string_view name) {
  if (name.size() < kForeignExtension.size()) return false;
  const std::string_view tail = name.substr(name.size() - kForeignExtension.size());
  return std::equal(tail.begin(), tail.end(), kForeignExtension.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

// ---- start-up options ---------------------------------------------------------

int INTEROP_ask_option_count(const INTEROP* interop) {
  return interop ? static_cast<int>(interop->options.size()) : 0;
}

bool INTEROP_ask_option(const INTEROP* interop, int index, const char** name, const char** value) {
  if (!interop || index < 0 || index >= INTEROP_ask_option_count(interop)) return false;
  // The pointers handed out lead into the stored option and hold until set_options replaces the
  // list. An option without a value gives a null value, which differs from an empty one.
  const host::interop::Option& option = interop->options[static_cast<std::size_t>(index)];
  if (name) *name = option.name.c_str();
  if (value) *value = option.value ? option.value->c_str() : nullptr;
  return true;
}

void INTEROP_register_option_handler(INTEROP* interop, ZQS::INTEROP_option_handler* handler) {
  if (!interop || !handler) return;
  auto& handlers = interop->handlers;
  // A second registration of the same handler is ignored, so its options are not processed twice.
  if (std::find(handlers.begin(), handlers.end(), handler) != handlers.end()) return;
  handlers.push_back(handler);
  // Called once the handler is on the list. A later set_options does not call it again.
  handler->process_options();
}

namespace host::interop {

INTEROP* interop() { return &interop_state(); }
void set_options(std::vector<Option> options) { interop_state().options = std::move(options); }

// For run -part a.prt -batch the result is -part with the value a.prt, then -batch with none; run
// is dropped, as it follows no name.
std::vector<Option> options_from_command_line(const std::vector<std::string>& arguments) {
  std::vector<Option> options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!is_name(argument)) continue;
    const std::size_t blank = argument.find(' ');
    // Name and value arrived as one quoted argument and are split at the first blank. The quotes
    // stay in the two pieces.
    if (argument.starts_with('"') && blank != std::string::npos) {
      options.push_back({argument.substr(0, blank), argument.substr(blank + 1)});
      continue;
    }
    Option option{argument, std::nullopt};
    // The increment consumes the value, so the loop does not visit it again. A following argument
    // that begins with a dash, even -5, counts as the next name.
    if (i + 1 < arguments.size() && !is_name(arguments[i + 1])) option.value = arguments[++i];
    options.push_back(std::move(option));
  }
  return options;
}

const std::vector<ZQS::INTEROP_option_handler*>& registered_handlers() { return interop_state().handlers; }
const std::vector<Update>& updates() { return interop_state().updates; }

}  // namespace host::interop

// ---- character checking of file names -----------------------------------------

int CFI_enable_character_checking(int on) {
  // Returns the former setting as 1 or 0, so that a caller can put it back.
  const int former = interop_state().character_checking ? 1 : 0;
  interop_state().character_checking = on != 0;
  return former;
}

bool CFI_is_character_checking_on() { return interop_state().character_checking; }

// ---- the companion product's files ----------------------------------------------

bool CFI_is_drevanto_file(const char* name) { return name && ends_with_foreign_extension(name); }

// Maps dir/wheel.dvp to dir/wheel.prt and passes names with another ending through unchanged. On
// an error the output is not touched.
int PART_map_foreign_name(const char* foreign_name, std::string* part_name) {
  if (!foreign_name || !part_name) return PART_ERROR_BAD_FOREIGN_NAME;
  const std::string_view name = foreign_name;
  if (name.empty() || name.ends_with('/')) return PART_ERROR_BAD_FOREIGN_NAME;
  if (!ends_with_foreign_extension(name)) {
    *part_name = std::string(name);
    return 0;
  }
  const std::string_view stem = name.substr(0, name.size() - kForeignExtension.size());
  // A bare extension, as in dir/.dvp, leaves no name to build on.
  if (stem.empty() || stem.ends_with('/')) return PART_ERROR_BAD_FOREIGN_NAME;
  *part_name = std::string(stem) + std::string(kPartExtension);
  return 0;
}

namespace host::interop {

// Whether the file (or the PDM's part) exists to be read.
bool foreign_source_exists(const std::string& name) {
  // Names of this form are looked up in the PDM alone, and they count as missing while the manager
  // is inactive.
  if (name.starts_with("@DB/")) return RTENV_ask_zqmanager_active() && host::pdm::has_part(name);
  // With an error code the query answers false on a file system error instead of throwing.
  std::error_code ignored;
  return std::filesystem::is_regular_file(name, ignored);
}

}  // namespace host::interop

int PART_interop_update_part(tag_t part, const char* foreign_name, bool close_file, bool close_components) {
  if (part == NULL_TAG || !foreign_name || !host::interop::foreign_source_exists(foreign_name))
    return PART_ERROR_UPDATE_FAILED;
  // The part must be the work part or among the open ones; a valid tag alone is not enough.
  bool loaded = part == PART_ask_work_part();
  for (const auto& open : host::parts::opens()) loaded = loaded || open.part == part;
  if (!loaded) return PART_ERROR_UPDATE_FAILED;
  // Records the request with its flags as given; this function itself neither reads the foreign
  // file nor closes anything.
  interop_state().updates.push_back({part, foreign_name, close_file, close_components});
  return 0;
}
