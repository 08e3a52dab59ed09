// Verbs of the console session itself: help, show, registry and quit.
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/registry.hpp"

namespace demo {
namespace {

void help(Console& console, const std::vector<std::string>&) { print_verb_reference(console.out()); }

void show(Console& console, const std::vector<std::string>&) { console.showTree(true); }

void registry(Console& console, const std::vector<std::string>&) {
  std::ostream& out = console.out();
  // The path is printed even when the file cannot be used, with a note that the registry then
  // lives in memory; without a file, the other branch names the variable that would provide one.
  if (auto file = host::registry_file())
    out << "registry file: " << file->string()
        << (host::registry_file_writable() ? "" : " (unreadable: kept in memory)") << "\n";
  else
    out << "registry in memory only (set " << host::kRegistryDirVariable << " to keep it)\n";
  // The dump follows in both cases, since the keys exist whether or not a file holds them.
  out << host::registry_dump();
}

void quit(Console& console, const std::vector<std::string>&) { console.quit(); }

// The two numbers in each row bound the operand count, so with 0, 0 the handlers ignore their
// operand lists.
const VerbArea kSession(
    "Session",
    {
        {"help", "", "list the verbs and gestures", 0, 0, help},
        {"show", "", "print the shown tree list", 0, 0, show},
        {"registry", "", "print the user's registry (where it is kept, then its keys: the navigator's column layouts)",
         0, 0, registry},
        {"quit", "", "close the session as the host closes it (its windows store their settings)", 0, 0, quit},
    });

}  // namespace
}  // namespace demo
