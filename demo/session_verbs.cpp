// Verbs of the console session itself: help, show, registry and quit.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/registry.hpp"

namespace demo {
namespace {

constexpr const char* kGestures =
    "  tree-list gestures on the shown list (rows by name, NAME#2, path A/B or @n; columns by title or @n):\n"
    "    click <row> | ctrl-click <row> | double-click <row> | expand <row> | collapse <row>\n"
    "    menu <row> [<entry>] | bgmenu [<entry> [<column>]] | tip <row> [<column>]\n"
    "    rename <row> <text> | drag <row> <target row> | sort <column> | tree\n"
    "  while a dialog is up: set, press, page, hover, ok, apply, back, cancel, show (that dialog's help lists them)\n"
    "  double quotes keep blanks in a word: column \"Tool Number\" on; # starts a comment\n";

void help(Console& console, const std::vector<std::string>&) {
  std::ostream& out = console.out();
  for (const VerbAreaInfo& area : verb_areas()) {
    out << area.name << ":\n";
    std::size_t width = 0;
    for (const Verb& verb : area.verbs)
      width = std::max(width, std::string(verb.name).size() + 1 + std::string(verb.operands).size());
    for (const Verb& verb : area.verbs) {
      std::string call = std::string(verb.name) + (*verb.operands ? " " : "") + verb.operands;
      call.resize(std::max(call.size(), width), ' ');
      out << "  " << call << "  " << verb.summary << "\n";
    }
    out << area.notes;
  }
  out << kGestures;
}

void show(Console& console, const std::vector<std::string>&) { console.showTree(true); }

void registry(Console& console, const std::vector<std::string>&) {
  std::ostream& out = console.out();
  if (auto file = host::registry_file())
    out << "registry file: " << file->string()
        << (host::registry_file_writable() ? "" : " (unreadable: kept in memory)") << "\n";
  else
    out << "registry in memory only (set " << host::kRegistryDirVariable << " to keep it)\n";
  out << host::registry_dump();
}

void quit(Console& console, const std::vector<std::string>&) { console.quit(); }

const VerbArea kSession(
    "Session",
    {
        {"help", "", "list the verbs and gestures", 0, 0, help},
        {"show", "", "print the shown tree list", 0, 0, show},
        {"registry", "", "print the user's registry (where it is kept, then its keys)", 0, 0, registry},
        {"quit", "", "close the session as the host closes it (its windows store their settings)", 0, 0, quit},
    });

}  // namespace
}  // namespace demo
