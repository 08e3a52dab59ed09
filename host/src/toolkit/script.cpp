/*
 * Turns a line of step text into an Action and carries an Action out on an open dialog.
 * parse_action looks the first word up in kVerbs and fills selector and value by the operand
 * counts found there; to_string writes a step back from the same table. apply_action finds the
 * entry a selector names with resolve_selector and calls the matching DialogSession method, while
 * run_idle_step and reply_to_pick serve steps that run the event loop or answer a graphics-window
 * request. Bad syntax comes back as an empty optional with an error text; a step that cannot be
 * carried out throws UsageError.
 */
#include "host/toolkit/script.hpp"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "adapters.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/gestures.hpp"
#include "host/toolkit/treelist.hpp"
#include "toolkit/typed_input.hpp"

namespace host {
namespace {

// One row of the step grammar, shared by parsing, printing and is_step_verb. Where least is below
// operands the trailing operands are optional: double-click (2, 1) may omit its value, bgmenu (2,
// 0) both.
struct VerbName {
  Action::Verb verb;
  const char* name;
  int operands;  // most operands: 0, 1 (selector) or 2 (selector and value)
  int least;     // operands that must be given
};

// Names must be in lower case, because a typed word is lowered before it is compared with them.
// Run has no row: it carries a function, so parse_action never yields it and to_string writes it
// apart.
constexpr VerbName kVerbs[] = {
    {Action::Verb::Set, "set", 2, 2},         {Action::Verb::Press, "press", 1, 1},
    {Action::Verb::Page, "page", 1, 1},       {Action::Verb::Hover, "hover", 1, 1},
    {Action::Verb::Ok, "ok", 0, 0},           {Action::Verb::Apply, "apply", 0, 0},
    {Action::Verb::Back, "back", 0, 0},       {Action::Verb::Cancel, "cancel", 0, 0},
    {Action::Verb::Answer, "answer", 1, 1},   {Action::Verb::Expect, "expect", 1, 1},
    {Action::Verb::Builder, "builder", 1, 1}, {Action::Verb::Point, "point", 1, 1},
    {Action::Verb::Vector, "vector", 1, 1},   {Action::Verb::Pick, "pick", 1, 1},
    {Action::Verb::Preselect, "preselect", 1, 1},
    {Action::Verb::Resize, "resize", 1, 1},
    {Action::Verb::Click, "click", 1, 1},     {Action::Verb::CtrlClick, "ctrl-click", 1, 1},
    {Action::Verb::DoubleClick, "double-click", 2, 1},
    {Action::Verb::Expand, "expand", 1, 1},   {Action::Verb::Collapse, "collapse", 1, 1},
    {Action::Verb::Menu, "menu", 2, 1},       {Action::Verb::BackgroundMenu, "bgmenu", 2, 0},
    {Action::Verb::Tip, "tip", 2, 1},         {Action::Verb::Rename, "rename", 2, 2},
    {Action::Verb::Drag, "drag", 2, 2},       {Action::Verb::Sort, "sort", 1, 1},
    {Action::Verb::Balloon, "balloon", 2, 2}, {Action::Verb::Rebuild, "rebuild", 1, 1},
    {Action::Verb::File, "file", 1, 1},       {Action::Verb::Suppress, "suppress", 1, 0},
    {Action::Verb::Entry, "entry", 1, 1},     {Action::Verb::Alt, "alt", 0, 0},
    {Action::Verb::Name, "name", 1, 1},       {Action::Verb::Text, "text", 1, 0},
    {Action::Verb::Handle, "handle", 1, 1},
    {Action::Verb::Snap, "snap", 1, 1},
    {Action::Verb::Idle, "idle", 1, 0},
    {Action::Verb::Wait, "wait", 1, 1},
    {Action::Verb::Check, "check", 1, 1},
    {Action::Verb::Tree, "tree", 1, 1},
};

// Gives the noun phrase for the error about too few operands. Verbs that need two name both, so
// `set Length` is told that set needs an entry and a value.
const char* operands_wanted(Action::Verb verb, int least) {
  if (least < 2) return "an operand";
  switch (verb) {
    case Action::Verb::Rename: return "a row and a text";
    case Action::Verb::Drag: return "a row and a target row";
    case Action::Verb::Balloon: return "a palette and one of its entries";
    default: return "an entry and a value";
  }
}

// Returns null for a verb without a row, such as Run, so test the result before reading its name
// or counts.
const VerbName* find_verb(Action::Verb verb) {
  for (const auto& v : kVerbs)
    if (v.verb == verb) return &v;
  return nullptr;
}

// Works byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values other than EOF, which a plain char above 127 may become.
std::string lowered(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Numbers in selectors and button positions are read as typed integers are.
bool parse_number(std::string_view text, int& out) {
  // The reader's own explanation is dropped; callers throw a message that names the step instead.
  std::string problem;
  return read_typed_int(text, out, problem);
}

}  // namespace

// Splits a line into words; double quotes group words with blanks.
bool split_words(std::string_view line, std::vector<std::string>& words, std::string* error) {
  // Appends to words without clearing it, so words read before an unterminated quote stay there. A
  // quote groups only at the start of a word: `a"b c"` gives `a"b` and `c"`, while `""` gives one
  // empty word.
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Blanks at the end of the line must not produce a last, empty word.
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      std::size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) {
        if (error) *error = "unterminated quote";
        return false;
      }
      word = std::string(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      // The word is copied once, whatever its length.
      const std::size_t begin = i;
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      word = std::string(line.substr(begin, i - begin));
    }
    words.push_back(std::move(word));
  }
  return true;
}

// Writes the step as a script line: target `Block`, verb set, selector `Length` and value `12`
// give `in Block set Length 12`. ScriptedDriver::eventLoop parses this text again for tree
// gestures, so the form has to stay one that parse_action reads.
std::string to_string(const Action& action) {
  const VerbName* v = find_verb(action.verb);
  // Empty text is quoted as well, since without the quotes split_words would see no word there at
  // all.
  auto quoted = [](const std::string& s) { return s.find(' ') == std::string::npos && !s.empty() ? s : "\"" + s + "\""; };
  std::string out;
  if (!action.target.empty()) out.append("in ").append(quoted(action.target)).append(" ");
  // The selector of a Run step is only a description for the reader, so it is written without
  // quotes.
  if (action.verb == Action::Verb::Run) return out.append("run ").append(action.selector);
  out.append(v ? v->name : "?");
  // Appended piece by piece: `" " + temporary` trips a false -Wrestrict of GCC 12 at -O3.
  // Optional operands are written only when given.
  const bool optional_value = v && v->least < 2;
  // A required selector is written even when empty, as `press ""`, to keep the number of words
  // that the table asks for.
  if (v && v->operands >= 1 && (v->least >= 1 || !action.selector.empty()))
    out.append(" ").append(quoted(action.selector));
  // With least 2 an empty value still appears: `set Name ""` reads back as a step that empties the
  // entry, where `set Name` would be refused. For menu, with least 1, an empty value is left out.
  if (v && v->operands >= 2 && (!optional_value || !action.value.empty()))
    out.append(" ").append(quoted(action.value));
  return out;
}

// Knows only the words in the table, in any case. `in` and a bare number are accepted by
// parse_action but give false here.
bool is_step_verb(std::string_view word) {
  const std::string verb = lowered(word);
  return std::any_of(std::begin(kVerbs), std::end(kVerbs), [&](const VerbName& v) { return verb == v.name; });
}

namespace {

// The line after its first `n` words (quoted words count as one).
std::string_view after_words(std::string_view line, int n) {
  // Skips words by the same rules as split_words, so both count alike. The rest keeps its quotes:
  // for `in "My Dialog" set A "b c"` and n = 2 it is ` set A "b c"`, ready to be split once more.
  std::size_t i = 0;
  for (int k = 0; k < n; ++k) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i < line.size() && line[i] == '"') {
      std::size_t end = line.find('"', i + 1);
      // Without the npos case, end + 1 would wrap round to 0 and the scan would start again at the
      // beginning of the line.
      i = end == std::string_view::npos ? line.size() : end + 1;
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
  }
  return line.substr(i);
}

}  // namespace

// Returns nothing both for a line without a step (blank or comment) and for a faulty one. Only a
// faulty line leaves text in error, so callers tell the two apart by whether error is empty.
std::optional<Action> parse_action(std::string_view line, std::string* error) {
  if (error) error->clear();
  std::vector<std::string> words;
  if (!split_words(line, words, error)) return std::nullopt;
  // For an empty quoted first word, index 0 reads the terminating null of the string, so the
  // comparison is simply false.
  if (words.empty() || words[0][0] == '#') return std::nullopt;
  std::string verb = lowered(words[0]);
  if (verb == "in") {
    // Three words are the least: `in`, the title and the verb of the step.
    if (words.size() < 3) {
      if (error) *error = "'in' needs a dialog title and a step";
      return std::nullopt;
    }
    // The step is parsed from the original line and not from words, because words has lost the
    // quotes that group its operands.
    auto step = parse_action(after_words(line, 2), error);
    if (!step) {
      // The inner call gives no error text for a comment, as in `in Block #x`, so that case needs
      // its own message.
      if (error && error->empty()) *error = "'in' needs a step after the dialog title";
      return std::nullopt;
    }
    // The inner call has already filled target when the step itself began with `in`.
    if (!step->target.empty()) {
      if (error) *error = "'in' cannot be given twice";
      return std::nullopt;
    }
    step->target = words[1];
    return step;
  }
  for (const auto& v : kVerbs) {
    if (verb != v.name) continue;
    // The first word is the verb and does not count: `rename Row1` has one operand where two are
    // needed.
    if (static_cast<int>(words.size()) - 1 < v.least) {
      if (error) *error = std::string("'") + v.name + "' needs " + operands_wanted(v.verb, v.least);
      return std::nullopt;
    }
    Action a;
    a.verb = v.verb;
    // With two operands only one word goes to the selector, so a label with blanks needs quotes:
    // `set Start Point 5` gives selector `Start` and value `Point 5`.
    if (v.operands >= 1 && words.size() > 1) a.selector = words[1];
    if (v.operands == 2) {
      // The value is the rest of the line.
      if (words.size() > 2) a.value = words[2];
      // Words are joined by a single blank, so wider gaps shrink to one unless they stood inside
      // quotes.
      for (std::size_t k = 3; k < words.size(); ++k) a.value += " " + words[k];
    } else if (v.operands == 1) {
      // A verb with one operand takes the rest of the line as its selector, so `press Save As`
      // needs no quotes.
      for (std::size_t k = 2; k < words.size(); ++k) a.selector += " " + words[k];
    }
    return a;
  }
  // A bare number chooses that entry of a numbered menu, as a user types it.
  if (int number = 0; words.size() == 1 && parse_number(words[0], number)) {
    Action a;
    a.verb = Action::Verb::Entry;
    // The number stays text here; numbered_entry reads it and checks its range when the step is
    // applied, since only then is the dialog known.
    a.selector = words[0];
    return a;
  }
  if (error) *error = "unknown step '" + excerpt(words[0]) + "'";
  return std::nullopt;
}

// Tries the forms of a selector in a fixed order: component part, `@index`, `kind:n`,
// `Page/Label`, the whole label, and last a page title. An entry therefore wins over a page of the
// same name. Returns -1 when nothing matches, and callers must test for it.
int resolve_selector(const DialogSession& session, std::string_view selector) {
  if (selector.empty()) return -1;
  // A part of a component: "Intol:state", "Intol:option".
  for (const char* part : {"state", "option"}) {
    std::string suffix = std::string(":") + part;
    // The selector must be longer than the suffix, so `:state` alone is not a part of an unnamed
    // entry but is looked up as a label.
    if (selector.size() <= suffix.size() || selector.substr(selector.size() - suffix.size()) != suffix) continue;
    int base = resolve_selector(session, selector.substr(0, selector.size() - suffix.size()));
    // If the text before the colon names nothing, the search goes on with the whole selector, so a
    // label that itself ends in `:state` can still be found.
    if (base >= 0) return session.componentPart(base, part);
  }
  if (selector[0] == '@') {
    int index = -1;
    // The index counts from 0 over all widgets: with five of them `@4` is the last and `@5` gives
    // -1.
    if (!parse_number(selector.substr(1), index) || index < 0 || index >= session.count()) return -1;
    return index;
  }
  // Occurrence suffix "#n".
  int occurrence = 1;
  std::string_view name = selector;
  // The last # is taken, and only a positive number after it is an occurrence: `Item#2` is the
  // second `Item`. Otherwise the # remains part of the label.
  if (auto hash = name.rfind('#'); hash != std::string_view::npos && hash + 1 < name.size()) {
    int n = 0;
    if (parse_number(name.substr(hash + 1), n) && n > 0) {
      occurrence = n;
      name = name.substr(0, hash);
    }
  }
  // The occurrence has been split off by now, so `kind:7#2` means the second widget whose kind is
  // 7.
  if (name.substr(0, 5) == "kind:") {
    int kind = 0;
    if (!parse_number(name.substr(5), kind)) return -1;
    for (const auto& w : session.widgets())
      if (w.kind == kind && --occurrence == 0) return w.index;
    return -1;
  }
  // Optional page prefix "Page/Label".
  std::string page;
  std::string label(name);
  if (auto slash = name.find('/'); slash != std::string_view::npos) {
    page = lowered(name.substr(0, slash));
    label = std::string(name.substr(slash + 1));
  }
  std::string wanted = lowered(label);
  // The loop below counts occurrence down, and the later search for the whole label has to start
  // again from the full count.
  const int first_occurrence = occurrence;
  for (const auto& w : session.widgets()) {
    // Pages are passed over here, so that an entry is found before a page with the same title.
    if (w.kind == MT_KIND_PAGE_BEGIN || lowered(w.label) != wanted) continue;
    // page is the index of the page widget that holds the entry. It is negative outside the pages,
    // which must be ruled out before the widget is read.
    if (!page.empty() && (w.page < 0 || lowered(session.widget(w.page).label) != page)) continue;
    // Only matching entries lower the count, so occurrence 2 passes the first match and returns
    // the second.
    if (--occurrence == 0) return w.index;
  }
  // No page of that title holds it: a label with a slash of its own
  // ("Save Layout/Layer") is taken whole.
  if (!page.empty()) {
    const std::string whole = lowered(name);
    occurrence = first_occurrence;
    for (const auto& w : session.widgets())
      if (w.kind != MT_KIND_PAGE_BEGIN && lowered(w.label) == whole && --occurrence == 0) return w.index;
  }
  // A page is selected by its title.
  if (page.empty())
    for (const auto& w : session.widgets())
      if (w.kind == MT_KIND_PAGE_BEGIN && lowered(w.label) == wanted) return w.index;
  return -1;
}

namespace {

// The numbered entry a step names: its number from 1, or its label (any case).
int numbered_entry(const DialogSession& session, const std::string& word) {
  const MT_dialog_attrs_s& a = session.attributes();
  if (a.numbered_first < 0)
    throw UsageError("dialog \"" + session.title() + "\" has no numbered entries");
  int number = 0;
  // A word that reads as a number is taken as a position and not compared with labels, so an entry
  // labelled with another number is not found by it.
  if (parse_number(word, number)) {
    if (number < 1 || number > a.numbered_count)
      throw UsageError("dialog \"" + session.title() + "\" has no entry " + excerpt(word) + " (it has " +
                       std::to_string(a.numbered_count) + ")");
    // Numbered entries take consecutive indexes: with numbered_first 4, entry `3` is index 6.
    return a.numbered_first + number - 1;
  }
  const std::string wanted = lowered(word);
  for (int k = 0; k < a.numbered_count; ++k)
    if (lowered(session.widget(a.numbered_first + k).label) == wanted) return a.numbered_first + k;
  throw UsageError("dialog \"" + session.title() + "\" has no entry \"" + excerpt(word) + "\"");
}

// Types into a field of a numbered menu and presses Enter (the menu's OK).
void type_and_enter(DialogSession& session, int field, const std::string& text, const char* what) {
  // A negative index in the attributes means that the dialog offers no such field; the test comes
  // first so that nothing is typed or closed in that case.
  if (field < 0) throw UsageError("dialog \"" + session.title() + "\" has no " + what);
  session.setValue(field, text);
  // The text must be in the field before OK closes the dialog with it.
  session.close(MT_ANSWER_OK);
}

}  // namespace

namespace {

// Reads exactly three numbers from the words, as a value field reads them.
bool three_numbers(const std::vector<std::string>& words, std::size_t from, double out[3]) {
  // The words from `from` on must be exactly three, so a fourth is refused and not ignored. After
  // a failure out may already hold some of the numbers.
  if (words.size() != from + 3) return false;
  std::string problem;
  for (int i = 0; i < 3; ++i)
    if (!read_typed_real(words[from + i], out[i], problem)) return false;
  return true;
}

// The rigid transform of a `handle move` or `handle xform` step; a `handle
// turn` step answers its axis (0 x, 1 y, 2 z) and angle instead, for the
// handle turns about its own axis. Throws UsageError for a malformed step.
int handle_transform(const Action& action, double rotation[9], double translation[3], double* degrees) {
  // Writes only the outputs of the form it finds: move leaves rotation alone and turn sets just
  // degrees. The caller must preset the others. The result is -1 for a transform and 0 to 2 for
  // the axis of a turn.
  std::vector<std::string> words;
  split_words(action.selector, words, nullptr);
  const std::string how = words.empty() ? std::string() : lowered(words[0]);
  std::string problem;
  auto numbers = [&](std::size_t count, double* out) {
    if (words.size() != count + 1) return false;
    for (std::size_t i = 0; i < count; ++i)
      if (!read_typed_real(words[i + 1], out[i], problem)) return false;
    return true;
  };
  if (how == "move") {
    if (!numbers(3, translation)) throw UsageError("'handle move' needs three distances");
    return -1;
  }
  if (how == "xform") {
    // A local array takes all twelve numbers first, so a bad one leaves rotation and translation
    // as they were.
    double values[12];
    if (!numbers(12, values)) throw UsageError("'handle xform' needs nine rotation values and three distances");
    std::copy(values, values + 9, rotation);
    std::copy(values + 9, values + 12, translation);
    return -1;
  }
  if (how == "turn") {
    // The axis stays empty unless there are exactly three words, so the test below also ensures
    // that words[2] exists.
    const std::string axis = words.size() == 3 ? lowered(words[1]) : std::string();
    if (axis != "x" && axis != "y" && axis != "z")
      throw UsageError("'handle turn' needs an axis x, y or z and an angle");
    if (!read_typed_real(words[2], *degrees, problem)) throw UsageError("'handle turn' needs an angle in degrees");
    // The letters follow each other in the character set, so y gives 1 and z gives 2.
    return axis[0] - 'x';
  }
  throw UsageError("'handle' needs move, turn or xform");
}

}  // namespace

void apply_action(DialogSession& session, const Action& action) {
  const MT_dialog_attrs_s& attrs = session.attributes();
  // Run only by the cases that act on an entry, since steps such as ok have no selector to
  // resolve.
  auto entry = [&]() {
    int index = resolve_selector(session, action.selector);
    if (index < 0)
      throw UsageError("dialog \"" + session.title() + "\" has no entry \"" + excerpt(action.selector) + "\"");
    return index;
  };
  // These steps act on the host and not on an entry, so they are let through while the dialog is
  // insensitive; a script can then wait until it takes steps again.
  const bool host_event = action.verb == Action::Verb::Run || action.verb == Action::Verb::Rebuild ||
                          action.verb == Action::Verb::Idle || action.verb == Action::Verb::Wait;
  if (!session.dialogSensitive() && !host_event)
    throw UsageError("dialog \"" + session.title() + "\" is insensitive: it takes no step now");
  switch (action.verb) {
    case Action::Verb::Set: session.setValue(entry(), action.value); break;
    case Action::Verb::Press: {
      // A button of a button box is pressed by its own label; where an entry
      // has the same label, the one higher in the dialog is meant.
      int box = -1, button = -1;
      // A missing entry is no error yet, because the label may belong to a button only. With the
      // box at index 3, an entry of that label at 7 loses to the button and one at 2 wins.
      const int named = resolve_selector(session, action.selector);
      if (session.findBoxButton(action.selector, &box, &button) && (named < 0 || box < named)) {
        session.pressButton(box, button);
        break;
      }
      // Reached with a named entry or with no match at all; in the second case entry() throws.
      session.press(entry());
      break;
    }
    case Action::Verb::Page: session.switchPage(entry()); break;
    case Action::Verb::DoubleClick: session.doubleClick(entry(), action.value); break;
    case Action::Verb::Hover: session.hover(entry()); break;
    case Action::Verb::Ok: session.close(MT_ANSWER_OK); break;
    case Action::Verb::Apply: session.close(MT_ANSWER_APPLY); break;
    case Action::Verb::Back: session.close(MT_ANSWER_BACK); break;
    case Action::Verb::Cancel: session.close(MT_ANSWER_CANCEL); break;
    case Action::Verb::Resize: {
      int width = 0;
      if (!parse_number(action.selector, width) || width <= 0)
        throw UsageError("\"" + excerpt(action.selector) + "\" is not a width in pixels for the dialog \"" +
                         session.title() + "\"");
      if (!session.resizable())
        throw UsageError("the dialog \"" + session.title() + "\" is kept at its size and cannot be resized");
      session.setWidth(width);
      break;
    }
    case Action::Verb::Balloon: session.balloonTip(entry(), action.value); break;
    case Action::Verb::Tree: {
      // The tree list of a tree entry becomes the one the gestures act on.
      // A label or a page names the first tree entry below it.
      int index = entry();
      // The walk below stops at the last entry when no tree follows, and the type test after it
      // then refuses the step.
      const int kind = session.item(index).type;
      if (kind == MT_KIND_LABEL || kind == MT_KIND_PAGE_BEGIN || kind == MT_KIND_GROUP_BEGIN) {
        while (index + 1 < session.count() && session.item(index).type != MT_KIND_TREE) ++index;
      }
      const Widget& shown = session.widget(index);
      if (session.item(index).type != MT_KIND_TREE)
        throw UsageError("the entry \"" + excerpt(action.selector) + "\" of \"" + session.title() + "\" is not a tree");
      if (!shown.visible || !shown.sensitive)
        throw UsageError("the tree \"" + excerpt(action.selector) + "\" cannot be used now");
      TL_tree_list* list = MT_ask_tree_control(&session, index);
      if (!list) throw UsageError("the tree \"" + excerpt(action.selector) + "\" shows no list");
      ZQTL_show_window(TL_ask_manager(list));
      break;
    }
    case Action::Verb::Rebuild: {
      int reason = 0;
      if (!parse_number(action.selector, reason))
        throw UsageError("\"" + excerpt(action.selector) + "\" is not a rebuild reason (a number)");
      MT_request_dialog_rebuild(reason);
      break;
    }
    case Action::Verb::Run:
      // Calling an empty std::function would throw std::bad_function_call, so a step without a
      // function does nothing.
      if (action.run) action.run();
      break;
    case Action::Verb::Idle:
    case Action::Verb::Wait: run_idle_step(action); break;
    case Action::Verb::Entry: session.press(numbered_entry(session, action.selector)); break;
    case Action::Verb::Alt:
      if (attrs.alternate_entry < 0)
        throw UsageError("dialog \"" + session.title() + "\" offers no alternate action");
      session.press(attrs.alternate_entry);
      break;
    case Action::Verb::Name:
    case Action::Verb::Text: type_and_enter(session, attrs.text_entry, action.selector, "text field"); break;
    case Action::Verb::Snap: script_snap(action.selector); break;
    case Action::Verb::Preselect: {
      std::vector<std::string> words;
      split_words(action.selector, words, nullptr);
      double at[3] = {};
      // One word is an object alone and four are an object with a place; two or three words are
      // refused.
      if (words.empty() || (words.size() != 1 && !three_numbers(words, 1, at)))
        throw UsageError("a preselection names an object and may give where: preselect <name|tag> [x y z]");
      session.preselectObject(words[0], words.size() == 1 ? nullptr : at);
      break;
    }
    case Action::Verb::Pick: {
      // A pick is offered in turn to the menu's pick field, to script_pick and to the dialog's
      // object selection. What none of them takes is read as a place in the view.
      if (attrs.pick_entry >= 0) {
        type_and_enter(session, attrs.pick_entry, action.selector, "pick");
        break;
      }
      // A selection step in the graphics window takes the pick first.
      if (script_pick(action.selector)) break;
      // An object named or given by its tag (not a place, which takes three
      // numbers): the dialog's selection of objects takes it.
      std::vector<std::string> words;
      split_words(action.selector, words, nullptr);
      double unused = 0.0, at[3] = {};
      std::string problem;
      // One word is an object even when it is a number: `45` is a tag. With more words the first
      // decides: `Face1 0 0 5` is an object with a place, `0 0 5` a place.
      if (!words.empty() && (words.size() == 1 || !read_typed_real(words[0], unused, problem))) {
        if (words.size() != 1 && !three_numbers(words, 1, at))
          throw UsageError("a pick names an object and may give where: pick <name|tag> [x y z]");
        session.pickObject(words[0], words.size() == 1 ? nullptr : at);
        break;
      }
      // An empty pick also goes on from here and is refused, as it does not give three numbers.
      [[fallthrough]];
    }
    case Action::Verb::Answer:
    case Action::Verb::Expect:
    case Action::Verb::File:
    case Action::Verb::Point: {
      // A pick in the graphics window while the dialog waits.
      std::vector<std::string> words;
      split_words(action.selector, words, nullptr);
      double cursor[3] = {};
      if (!three_numbers(words, 0, cursor))
        throw UsageError("'" + excerpt(to_string(action)) + "' needs three numbers");
      session.pickInView(cursor);
      break;
    }
    case Action::Verb::Handle: {
      // Starts from the identity and no shift, because `handle move` fills in the translation
      // only.
      double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
      double translation[3] = {};
      double degrees = 0.0;
      const int axis = handle_transform(action, rotation, translation, &degrees);
      if (axis >= 0)
        session.turnHandle(axis, degrees);
      else
        session.dragHandle(rotation, translation);
      break;
    }
    case Action::Verb::Suppress:
    case Action::Verb::Builder:
    case Action::Verb::Vector:
    // Verbs without a case of their own, such as click or sort, are refused here as well.
    default:
      throw UsageError("'" + excerpt(to_string(action)) + "' is not a step for the dialog \"" + session.title() + "\"");
  }
}

void run_idle_step(const Action& action) {
  if (action.verb == Action::Verb::Wait) {
    // One wait may last ten minutes at most.
    constexpr int kMostWait = 600000;
    int ms = 0;
    if (!parse_number(action.selector, ms) || ms < 1 || ms > kMostWait)
      throw UsageError("'wait' takes milliseconds from 1 to " + std::to_string(kMostWait) + ", not \"" +
                       excerpt(action.selector) + "\"");
    run_idle_for(ms);
    return;
  }
  constexpr int kMostIdle = 100000;
  int times = 1;
  // `idle` without a count keeps times at 1.
  if (!action.selector.empty() && (!parse_number(action.selector, times) || times < 1 || times > kMostIdle))
    throw UsageError("'idle' takes a count from 1 to " + std::to_string(kMostIdle) + ", not \"" +
                     excerpt(action.selector) + "\"");
  run_idle(times);
}

// Labels are tried before positions, so a button labelled `2` is found by its label first.
// Positions are typed from 1 but returned from 0: with buttons Yes and No, `2` gives 1.
int match_button(const std::vector<std::string>& buttons, std::string_view name) {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (lowered(buttons[i]) == lowered(name)) return static_cast<int>(i);
  int position = 0;
  if (parse_number(name, position) && position >= 1 && position <= static_cast<int>(buttons.size())) return position - 1;
  return -1;
}

// Tells by the verb alone whether a step can answer a request. ScriptedDriver::pick asks this
// before it takes the step from the queue; operands and request kind are checked later in
// reply_to_pick.
bool answers_pick(const Action& action) {
  switch (action.verb) {
    case Action::Verb::Point:
    case Action::Verb::Vector:
    case Action::Verb::Pick:
    case Action::Verb::Ok:
    case Action::Verb::Back:
    case Action::Verb::Cancel:
      return true;
    default:
      return false;
  }
}

// Builds the reply from the request and the step alone, without a dialog. The response says which
// fields count: value for a location, object and perhaps position for an object.
PickReply reply_to_pick(const PickRequest& request, const Action& action) {
  PickReply reply;
  // Returns the exception and does not throw it, so that each `throw refuse(...)` shows plainly
  // where a case ends.
  auto refuse = [&](const std::string& why) {
    return UsageError("the step '" + excerpt(to_string(action)) + "' cannot answer the " +
                      pick_kind_name(request.kind) + " request \"" + request.cue + "\": " + why);
  };
  std::vector<std::string> words;
  split_words(action.selector, words, nullptr);
  switch (action.verb) {
    case Action::Verb::Back: reply.response = UI_RESP_BACK; return reply;
    case Action::Verb::Cancel: reply.response = UI_RESP_CANCEL; return reply;
    case Action::Verb::Ok: reply.response = UI_RESP_OK; return reply;
    case Action::Verb::Point:
    case Action::Verb::Vector: {
      PickKind wanted = action.verb == Action::Verb::Point ? PickKind::Point : PickKind::Vector;
      // The verb must fit the request: three numbers given with `point` do not answer a request
      // for a vector.
      if (request.kind != wanted) throw refuse("a " + std::string(pick_kind_name(request.kind)) + " is asked for");
      if (!three_numbers(words, 0, reply.value)) throw refuse("three numbers are needed");
      reply.response = UI_RESP_LOCATION;
      return reply;
    }
    case Action::Verb::Pick:
      // An existing point may be picked where a point is asked for.
      if (request.kind == PickKind::Vector) throw refuse("an object cannot be given here");
      if (words.empty()) throw refuse("no object named");
      reply.object = words[0];
      // Anything after the name must be a full position: `pick Face1 0 0 5` sets has_position,
      // `pick Face1 0 0` is refused.
      if (words.size() > 1) {
        if (!three_numbers(words, 1, reply.position)) throw refuse("the pick position needs three numbers");
        reply.has_position = true;
      }
      reply.response = UI_RESP_OBJECT;
      return reply;
    default:
      throw refuse("not a graphics-window step");
  }
}

// The switch has no default, so a compiler can warn when a new kind lacks a name; the last return
// covers values outside the enumeration.
const char* pick_kind_name(PickKind kind) {
  switch (kind) {
    case PickKind::Point: return "point";
    case PickKind::Vector: return "vector";
    case PickKind::Object: return "selection";
  }
  return "?";
}

}  // namespace host
