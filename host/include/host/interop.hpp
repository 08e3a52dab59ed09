// The host's interoperability layer with its companion CAD product: the
// start-up options of the command line and the option handlers that read
// them, the character checking of file names, the test for the companion
// product's part files, the mapping of their names to the host's part
// names, and the update of a loaded part from such a file.
//
// Files of the companion product are known by the extension ".dvp" (in any
// letter case); the host's part of such a file is the same path with ".prt".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/geom/part.hpp"
#include "host/om/object_model.hpp"

// The host's interop object (one per context).
struct INTEROP;

// Host class id of the option handlers' base.
constexpr int OM_CLASS_INTEROP_OPTION_HANDLER = 137;

namespace ZQS {

// An option handler of the interop layer (host/interop.hpp): made for the
// host's interop object, it is handed the start-up options once registered.
class INTEROP_option_handler : public OM::MethodicObject {
 public:
  // Reads the start-up options (AskInterop); the base reads none.
  virtual void process_options() {}
  INTEROP* AskInterop() const { return interop_; }

 protected:
  void SetInterop(INTEROP* interop) { interop_ = interop; }

 private:
  INTEROP* interop_ = nullptr;
};

}  // namespace ZQS

// ---- start-up options ---------------------------------------------------------

// The number of options the host was started with.
int INTEROP_ask_option_count(const INTEROP* interop);
// The name and value of the option at `index` (from 0); the value is null
// for an option given without one. False, and nothing written, outside the count.
bool INTEROP_ask_option(const INTEROP* interop, int index, const char** name, const char** value);
// Registers an option handler with the interop layer, which at once hands it
// the start-up options (its process_options). A handler registered already
// is not registered again; a null interop object or handler is ignored.
void INTEROP_register_option_handler(INTEROP* interop, ZQS::INTEROP_option_handler* handler);

namespace host::interop {

struct Option {
  std::string name;
  std::optional<std::string> value;
};
// The interop object of this context.
INTEROP* interop();
// Host side: the start-up options of this context.
void set_options(std::vector<Option> options);
// The options of a command line: an argument that starts with "-" (or with
// a double quote and "-") is an option name, and the argument after it is
// its value unless it is itself a name. An argument that starts with a
// double quote and "-" and holds a blank ("\"-name value\"", as a shell
// passes the quoted pair) is split at its first blank into the name and
// the value, both keeping their quote. Other arguments are skipped.
std::vector<Option> options_from_command_line(const std::vector<std::string>& arguments);
// The handlers registered in this context, oldest first.
const std::vector<ZQS::INTEROP_option_handler*>& registered_handlers();

}  // namespace host::interop

// ---- character checking of file names -----------------------------------------

// While the checking is on (as it is by default) the host refuses to open a
// part whose file name holds characters other than letters, digits and
// "/._-+~@" (PART_ERROR_BAD_CHARACTERS). Switches the checking on (non-0)
// or off (0) and answers the former state (1 on, 0 off).
int CFI_enable_character_checking(int on);
bool CFI_is_character_checking_on();

// ---- the companion product's files ----------------------------------------------

// True when the name (the file need not exist) ends in ".dvp", in any case.
bool CFI_is_drevanto_file(const char* name);

// A name that cannot be mapped: empty, null, or with no file name after its
// last separator.
constexpr int PART_ERROR_BAD_FOREIGN_NAME = 1560030;
// Maps the companion product's file name to the host's part name: its
// ".dvp" replaced by ".prt"; any other name (the host's own parts, the
// PDM's specs) is its own part name. Answers 0 with `part_name`
// set, or PART_ERROR_BAD_FOREIGN_NAME with it untouched.
int PART_map_foreign_name(const char* foreign_name, std::string* part_name);

// A loaded part cannot be updated from a file that does not exist (a PDM
// spec the PDM does not hold) or from a part that is not loaded.
constexpr int PART_ERROR_UPDATE_FAILED = 1560031;
// Updates the loaded part from the companion product's file. The two
// closure flags close the foreign file, and the components it loaded, after
// the update. Answers 0, or PART_ERROR_UPDATE_FAILED with nothing changed.
int PART_interop_update_part(tag_t part, const char* foreign_name, bool close_file, bool close_components);

namespace host::interop {

struct Update {
  tag_t part = NULL_TAG;
  std::string foreign_name;
  bool close_file = false;
  bool close_components = false;
};
// The updates made in this context, oldest first.
const std::vector<Update>& updates();

}  // namespace host::interop
