#include "console.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <utility>

#include "host/strings.hpp"
#include "host/toolkit/console_driver.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/script.hpp"
#include "host/toolkit/tree_render.hpp"
#include "host/toolkit/treelist.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

// Filled while the program starts, read-only afterwards.
std::vector<VerbAreaInfo>& areas() {
  static std::vector<VerbAreaInfo> registered;
  return registered;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

const Verb* find_verb(std::string_view name) {
  for (const VerbAreaInfo& area : areas())
    for (const Verb& verb : area.verbs)
      if (name == verb.name) return &verb;
  return nullptr;
}

// Why the operands do not fit the verb; empty when they do.
std::string operand_problem(const Verb& verb, std::size_t given) {
  const int count = static_cast<int>(given);
  if (count < verb.least) return std::string("'") + verb.name + "' needs " + verb.operands;
  if (verb.most != Verb::kAny && count > verb.most) {
    if (verb.most == 0) return std::string("'") + verb.name + "' takes no operands";
    return std::string("'") + verb.name + "' takes only " + verb.operands;
  }
  return {};
}

// A word of the input quoted in a message, cut when it is long. Appended
// piece by piece: `"'" + temporary` trips a false -Wrestrict of GCC 12 at -O3.
std::string quoted(std::string_view word) {
  std::string out = "'";
  out += platform::excerpt(word);
  out += "'";
  return out;
}

// What the console takes besides the verbs, as help lists it last.
constexpr const char* kGestures =
    "  tree-list gestures on the shown list (rows by name, NAME#2, path A/B or @n; columns by title or @n):\n"
    "    click <row> | ctrl-click <row> | double-click <row> | expand <row> | collapse <row>\n"
    "    menu <row> [<entry>] | bgmenu [<entry> [<column>]] | tip <row> [<column>]\n"
    "    rename <row> <text> | drag <row> <target row> | sort <column> | tree\n"
    "  while a dialog is up: set, press, page, hover, ok, apply, back, cancel, show (that dialog's help lists them)\n"
    "  double quotes keep blanks in a word: column \"Tool Number\" on; # starts a comment\n";

// A verb with its operands, as the user types it.
std::string call_of(const Verb& verb) { return std::string(verb.name) + (*verb.operands ? " " : "") + verb.operands; }

// Text set in Markdown as it reads: the characters that would start
// emphasis or an HTML tag are escaped.
std::string markdown_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '*' || c == '<') out += '\\';
    out += c;
  }
  return out;
}

// The anchor a Markdown renderer gives a heading: lower case, blanks made
// dashes, other punctuation dropped.
std::string markdown_anchor(std::string_view heading) {
  std::string out;
  for (char c : heading) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '_')
      out += static_cast<char>(std::tolower(u));
    else if (c == ' ')
      out += '-';
  }
  return out;
}

// Indented help text (notes, gestures) as a Markdown code block, one level
// of indentation taken off.
void markdown_block(std::ostream& out, std::string_view text) {
  out << "```text\n";
  while (!text.empty()) {
    std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(text.size(), line.size() + 1));
    if (line.substr(0, 2) == "  ") line.remove_prefix(2);
    out << line << "\n";
  }
  out << "```\n";
}

}  // namespace

VerbArea::VerbArea(const char* name, std::vector<Verb> verbs, const char* notes, Watcher watcher, Closer closer,
                   const char* file) {
  for (const Verb& verb : verbs) {
    if (find_verb(verb.name)) {
      std::fprintf(stderr, "camui_demo: the verb '%s' of the area %s is registered already\n", verb.name, name);
      std::abort();
    }
  }
  const std::string_view path = file;
  VerbAreaInfo info{name, std::move(verbs), notes, watcher, closer,
                    "demo/" + std::string(path.substr(path.rfind('/') + 1))};
  auto& all = areas();
  auto place = std::find_if(all.begin(), all.end(), [&](const VerbAreaInfo& a) { return a.name > info.name; });
  all.insert(place, std::move(info));
}

const std::vector<VerbAreaInfo>& verb_areas() { return areas(); }

void print_verb_reference(std::ostream& out) {
  for (const VerbAreaInfo& area : areas()) {
    out << area.name << ":\n";
    std::size_t width = 0;
    for (const Verb& verb : area.verbs)
      width = std::max(width, std::string(verb.name).size() + 1 + std::string(verb.operands).size());
    for (const Verb& verb : area.verbs) {
      std::string call = call_of(verb);
      call.resize(std::max(call.size(), width), ' ');
      out << "  " << call << "  " << verb.summary << "\n";
    }
    out << area.notes;
  }
  out << kGestures;
}

void print_verb_reference_markdown(std::ostream& out) {
  out << "<!-- Generated from the demo host's verb table by `camui_demo --help=markdown`: do not edit.\n"
         "     Regenerate it with `cmake --build build/asan --target demo_docs`; a ctest fails while it differs. -->\n"
         "# The demo host's verbs\n\n"
         "The steps of the CAM session of the demo host (`./scripts/run-demo`), area by area, as its `help` lists "
         "them: one step a line, a verb and its operands. A step that is no verb is tried as a gesture on the shown "
         "tree list ([the last section](#gestures-and-dialog-steps)); while a dialog is up, the dialog's own steps "
         "apply ([demo.md](demo.md#steps-in-dialogs-and-tree-lists)). Each area registers its verbs in the file "
         "named under its title.\n\n";
  out << "Areas:";
  const char* separator = " ";
  for (const VerbAreaInfo& area : areas()) {
    out << separator << "[" << area.name << "](#" << markdown_anchor(area.name) << ")";
    separator = ", ";
  }
  out << ".\n";
  for (const VerbAreaInfo& area : areas()) {
    out << "\n## " << area.name << "\n\n`" << area.file << "`\n\n";
    for (const Verb& verb : area.verbs) out << "- `" << call_of(verb) << "`: " << markdown_text(verb.summary) << "\n";
    if (!area.notes.empty()) {
      out << "\n";
      markdown_block(out, area.notes);
    }
  }
  out << "\n## Gestures and dialog steps\n\n";
  markdown_block(out, kGestures);
}

Console::Console(host::ConsoleDriver& driver, std::ostream& out) : driver_(driver), out_(out) {}

void Console::refuse(std::string_view message) {
  // One line: a longer text (a gesture's picture of the list) keeps its
  // first, cut at kRefusalLength: a message that quotes a long input or path
  // in full still fits the line.
  out_ << "!! " << platform::excerpt(message.substr(0, message.find('\n')), kRefusalLength) << "\n";
}

void Console::showTree(bool always) {
  TL_tree_list* list = host::tl::active_tree_list();
  if (!list) {
    if (always) out_ << "(no tree list is shown)\n";
    return;
  }
  std::string now = host::tl::render_tree_list(list);
  if (!always && now == shown_) return;
  out_ << now;
  shown_ = std::move(now);
}

bool Console::run() {
  for (const VerbAreaInfo& area : areas())
    if (area.watcher) area.watcher(*this, true);
  std::string line;
  bool more = true;
  while (!quit_) {
    if (!driver_.readLine(line)) {
      more = false;
      break;
    }
    step(line);
    report();
  }
  for (const VerbAreaInfo& area : areas())
    if (area.closer) area.closer();
  return more;
}

void Console::report() {
  driver_.showAreas();
  for (const VerbAreaInfo& area : areas())
    if (area.watcher) area.watcher(*this, false);
  showTree(false);
}

void Console::step(const std::string& line) {
  std::vector<std::string> words;
  std::string error;
  if (!host::split_words(line, words, &error)) {
    refuse(error);
    return;
  }
  if (words.empty() || words[0][0] == '#') return;
  const std::string name = lower(words[0]);
  if (const Verb* verb = find_verb(name)) {
    std::vector<std::string> operands(words.begin() + 1, words.end());
    if (std::string problem = operand_problem(*verb, operands.size()); !problem.empty()) {
      refuse(problem + " (type help)");
      return;
    }
    try {
      verb->run(*this, operands);
    } catch (const host::UsageError& e) {
      refuse(e.what());
    }
    return;
  }
  if (driver_.treeStep(line)) return;
  std::string wrong;
  if (host::parse_action(line, &wrong))
    refuse(quoted(name) + " is a step of a dialog, and no dialog is open (type help)");
  else if (host::is_step_verb(name))
    refuse(wrong + " (type help)");  // a gesture or dialog step without its operands
  else
    refuse("unknown verb " + quoted(words[0]) + " (type help)");
}

std::string short_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace demo
