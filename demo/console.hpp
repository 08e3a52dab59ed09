// The console session of the demo host: it reads the user's steps, one per
// line, from the terminal or a script, and does each one. A step is a verb
// of the verb table, or else a tree-list gesture of the console driver
// (click, expand, menu, bgmenu, tip, ... on the shown tree list); anything
// else is refused with a one-line message and changes nothing. After each
// step the console prints what the status and prompt areas showed, then
// what each area's watcher reports, then the shown tree list again when
// what it shows changed.
//
// Each area of the demo registers its verbs in a file of its own
// (demo/<area>_verbs.cpp) with a namespace-scope VerbArea, so that adding an
// area's verbs touches no other file.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class ConsoleDriver;
}

namespace demo {

class Console;

// One verb: its name, its operands and what it does as help shows them, the
// number of operands it takes, and its action.
struct Verb {
  static constexpr int kAny = -1;  // `most` for a verb without a limit
  const char* name;
  const char* operands;
  const char* summary;
  int least;
  int most;
  void (*run)(Console& console, const std::vector<std::string>& operands);
};

// What an area reports after each step (such as what a step changed that
// the tree does not show). Called once with `start` true before the first
// step, to take note of the state the session starts in.
using Watcher = void (*)(Console& console, bool start);
// What an area closes when the session ends (the windows it opened), while
// the host is still there.
using Closer = void (*)();

// An area's verbs, in the order help lists them, with notes help prints
// after them (other roads the area offers, such as gestures), its watcher
// (may be null) and the source file that registers it.
struct VerbAreaInfo {
  std::string name;
  std::vector<Verb> verbs;
  std::string notes;
  Watcher watcher = nullptr;
  Closer closer = nullptr;
  std::string file;
};

// Registers an area's verbs when the program starts. A verb name taken by
// another area is a fault of the program: it stops at once, saying which.
// `file` is the registering source file, named in the verb reference.
class VerbArea {
 public:
  VerbArea(const char* name, std::vector<Verb> verbs, const char* notes = "", Watcher watcher = nullptr,
           Closer closer = nullptr, const char* file = __builtin_FILE());
};

// The registered areas, by name.
const std::vector<VerbAreaInfo>& verb_areas();

// The verb reference: every area's verbs with their notes, then the
// gestures and steps the console takes besides. `help` prints it as text;
// `camui_demo --help=markdown` prints it as Markdown, the text of the
// committed docs/demo-verbs.md (a ctest keeps the two alike).
void print_verb_reference(std::ostream& out);
void print_verb_reference_markdown(std::ostream& out);

class Console {
 public:
  Console(host::ConsoleDriver& driver, std::ostream& out);

  std::ostream& out() { return out_; }
  // Refuses a step: "!! " and the message on one line of at most
  // kRefusalLength bytes (and "..." when it was cut); input the message
  // quotes is cut to platform::kExcerptLength first (platform::excerpt).
  static constexpr std::size_t kRefusalLength = 240;
  void refuse(std::string_view message);
  // Ends the session after the current step.
  void quit() { quit_ = true; }
  // Prints the shown tree list: always, or only when what it shows changed
  // since it was printed last.
  void showTree(bool always);
  // Does the user's steps until `quit` or the end of the input; answers
  // false at the end of the input. The areas' closers run before it returns.
  bool run();
  // Does one step.
  void step(const std::string& line);
  // Prints what the step left to report: the status and prompt areas, the
  // areas' watchers, the tree list when it changed.
  void report();

 private:
  host::ConsoleDriver& driver_;
  std::ostream& out_;
  bool quit_ = false;
  std::string shown_;  // the tree list as printed last
};

// A number as the verbs print it: %g, the shortest form that still reads
// back (30, 0.5, 1e-06).
std::string short_number(double value);

}  // namespace demo
