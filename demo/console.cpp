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
  out += host::excerpt(word);
  out += "'";
  return out;
}

}  // namespace

VerbArea::VerbArea(const char* name, std::vector<Verb> verbs, const char* notes, Watcher watcher, Closer closer) {
  for (const Verb& verb : verbs) {
    if (find_verb(verb.name)) {
      std::fprintf(stderr, "camui_demo: the verb '%s' of the area %s is registered already\n", verb.name, name);
      std::abort();
    }
  }
  VerbAreaInfo info{name, std::move(verbs), notes, watcher, closer};
  auto& all = areas();
  auto place = std::find_if(all.begin(), all.end(), [&](const VerbAreaInfo& a) { return a.name > info.name; });
  all.insert(place, std::move(info));
}

const std::vector<VerbAreaInfo>& verb_areas() { return areas(); }

Console::Console(host::ConsoleDriver& driver, std::ostream& out) : driver_(driver), out_(out) {}

void Console::refuse(std::string_view message) {
  // One line: a longer text (a gesture's picture of the list) keeps its
  // first, cut at kRefusalLength: a message that quotes a long input or path
  // in full still fits the line.
  out_ << "!! " << host::excerpt(message.substr(0, message.find('\n')), kRefusalLength) << "\n";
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
