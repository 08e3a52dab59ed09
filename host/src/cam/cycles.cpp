/*
 * Reads a line-based text of cycle, event, format and block definitions into a ZAD_POST, keeps one
 * such post per host context, and uses it to build cycle objects and to print output lines.
 * Loading parses into a separate post and replaces the session's only when the whole text is good.
 * Once a text is read, the words of each block are tied to their formats by position, and the
 * block formatter relies on those positions to avoid a search per word. The same context state
 * owns the entities made by the factory and logs the parameter update calls.
 */
#include "host/cam/cycles.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/file.hpp"

namespace {

// The constant exists so that its initializer registers the class during static initialization.
// The entity constructor adopts its objects under this class id.
const bool kCyclesRegistered = [] {
  OM_register_host_class(CAM_CLASS_PATH_UD_ENTITY, "ZQS::PATH_ud_entity", "ZQS::OM::TaggedObject", nullptr,
                         ZQS::OM::size_of_class<ZQS::PATH_ud_entity>);
  return true;
}();

struct Cycles {
  ZQS::ZAD_POST post;
  // Owns the entities; callers hold plain pointers, which end when an undo erases the entry or the
  // context's state goes.
  std::vector<std::unique_ptr<ZQS::PATH_ud_entity>> entities;
  std::vector<host::cam::udc_update_s> updates;
  bool fail_updates = false;
};

Cycles& cycles() { return host::context().slot<Cycles>(); }

// The match is exact, and the result points into the post's own vector, so it must not be kept
// across a reload of the definitions.
const ZQS::ZAD_POST_cycle_s* find_cycle(const ZQS::ZAD_POST* post, const std::string& name) {
  if (!post) return nullptr;
  auto it = std::find_if(post->cycles.begin(), post->cycles.end(),
                         [&name](const ZQS::ZAD_POST_cycle_s& c) { return c.name == name; });
  return it == post->cycles.end() ? nullptr : &*it;
}

// Carriage returns are stripped too, so text with CR LF line ends reads the same as text with LF
// alone. Text of blanks only gives an empty string.
std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool known_type(char letter) { return std::string_view("bdiopsv").find(letter) != std::string_view::npos; }

// Reads one parameter statement (the text after "param"); answers an empty
// text, or what is wrong with it.
std::string read_param(const std::string& rest, ZQS::PATH_ude_param_s& param) {
  std::string head = rest, value;
  const auto equals = rest.find('=');
  const bool has_value = equals != std::string::npos;
  // Only the first '=' splits the statement: "s note = a=b" gives the head "s note " and the value
  // "a=b".
  if (has_value) {
    head = rest.substr(0, equals);
    value = trim(rest.substr(equals + 1));
  }
  std::istringstream words(head);
  std::string letter, name, flag, extra;
  // Words that are not there stay empty, which the checks below use. A fourth word of any kind
  // lands in extra and is refused.
  words >> letter >> name >> flag >> extra;
  if (letter.size() != 1) return "a parameter needs a one-letter type";
  if (name.empty()) return "a parameter needs a name";
  if (!flag.empty() && flag != "status") return "\"" + flag + "\" is neither \"status\" nor \"=\"";
  if (!extra.empty()) return "unexpected \"" + extra + "\" after the parameter";
  param.type = letter[0];
  param.label = name;
  param.optional = flag == "status";
  // Without '=' the parameter keeps the start values its struct came with. Options are the
  // exception, since there would be nothing to choose from.
  if (!has_value) return param.type == 'o' ? "an option parameter needs its options" : "";
  switch (param.type) {
    case 'b':
    case 'i': {
      // strtol reports overflow only through errno and does not clear it on success, so an old
      // error would otherwise refuse a good number.
      errno = 0;
      char* end = nullptr;
      const long number = std::strtol(value.c_str(), &end, 10);
      // The end pointer catches trailing text, as in "12x". The empty value needs its own test,
      // because there the end pointer already stands on the terminator. The range is symmetric, so
      // -2147483648 is refused.
      if (value.empty() || *end != '\0' || errno != 0 || number < -2147483647L || number > 2147483647L)
        return "\"" + value + "\" is not a whole number";
      param.int_value = static_cast<int>(number);
      return "";
    }
    case 'd': {
      errno = 0;
      char* end = nullptr;
      const double number = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || errno != 0) return "\"" + value + "\" is not a number";
      param.real_value = number;
      return "";
    }
    case 'o': {
      std::istringstream options(value);
      // "a | b" gives the options "a" and "b", while "a||b" is refused for its empty middle. A
      // single trailing '|' adds no option, because getline finds nothing after it.
      for (std::string option; std::getline(options, option, '|');) {
        option = trim(option);
        if (option.empty()) return "an option parameter has an empty option";
        param.options.push_back(option);
      }
      if (param.options.empty()) return "an option parameter needs its options";
      // The first option listed becomes the start value.
      param.text = param.options.front();
      return "";
    }
    case 's':
      param.text = value;
      return "";
    case 'p':
    case 'v':
      return "a point or vector parameter takes no start value";
    default:
      return "";  // unknown letters are skipped by the caller
  }
}

}  // namespace

namespace ZQS {

// An entity made without a host context is not adopted. The flag remembers this, so that the
// destructor forgets only what was really adopted.
PATH_ud_entity::PATH_ud_entity() {
  if (host::has_context()) {
    OM_adopt_object(this, CAM_CLASS_PATH_UD_ENTITY);
    adopted_ = true;
  }
}

PATH_ud_entity::~PATH_ud_entity() {
  if (adopted_) OM_forget_object(this);
}

// The new entity belongs to the context's list, and the logged undo action takes it out again,
// which destroys it. The action searches by address and not by position, since other entries may
// have been erased in between; if the entity is already gone it does nothing.
PATH_ud_entity* PATH_ud_entityFactory::object(tag_t, int, bool) {
  auto& entities = cycles().entities;
  entities.push_back(std::make_unique<PATH_ud_entity>());
  PATH_ud_entity* made = entities.back().get();
  UNDO_log_action(made, [made] {
    auto& all = cycles().entities;
    all.erase(std::remove_if(all.begin(), all.end(), [made](const auto& e) { return e.get() == made; }), all.end());
  });
  return made;
}

// Answers null when the post is null or has no cycle of that name. The entity argument plays no
// part.
std::unique_ptr<PATH_udc> PATH_udcFactory::cycle_from_def_file(PATH_ud_entity*, const ZAD_POST* post,
                                                               const std::string& name) {
  const ZAD_POST_cycle_s* cycle = find_cycle(post, name);
  if (!cycle) return nullptr;
  return std::make_unique<PATH_udc>(cycle->name, cycle->params);
}

}  // namespace ZQS

// The address stays the same across reloads, since load_cycle_definitions assigns into this post;
// pointers to its cycles do not.
ZQS::ZAD_POST* ZAD_POST_ask_session_post() { return &cycles().post; }

// The names may be null when only the count is wanted. With a null post the names are left as they
// were, not cleared.
int ZAD_POST__ask_cycle_names(const ZQS::ZAD_POST* post, std::vector<std::string>* names) {
  if (!post) return 0;
  if (names) {
    names->clear();
    for (const auto& cycle : post->cycles) names->push_back(cycle.name);
  }
  return static_cast<int>(post->cycles.size());
}

// Gives the cycle's label, which the reader sets to the name when the statement has none. An empty
// result therefore means the cycle was not found.
std::string ZAD_POST__ask_cycle_data(const ZQS::ZAD_POST* post, const std::string& name) {
  const ZQS::ZAD_POST_cycle_s* cycle = find_cycle(post, name);
  return cycle ? cycle->label : std::string();
}

// The dynamic cast turns a tag that belongs to an object of another class into null.
ZQS::PATH_ud_entity* PATH_ud_entity_ask(ZQS::Tag tag) {
  if (tag == 0) return nullptr;
  return dynamic_cast<ZQS::PATH_ud_entity*>(OM_ask_object_of_tag(tag));
}

void PARAM_udc_update_param_from_vx(ZQS::PARAM* object) {
  if (cycles().fail_updates) ERROR_raise(1, __FILE__, __LINE__, "The cycle parameters could not be brought up to date");
  // A null object is logged with tag 0, so the log still shows the call.
  cycles().updates.push_back({host::cam::udc_update_s::FromVx, object ? object->GetTag() : 0});
}

// Only logs the call; the switch set by fail_cycle_updates acts on the opposite direction alone.
void PARAM_udc_update_vx(ZQS::PARAM* object) {
  cycles().updates.push_back({host::cam::udc_update_s::ToVx, object ? object->GetTag() : 0});
}

namespace host::cam {

// Answers an empty text on success, otherwise what is wrong. Reading into a local post first keeps
// the session's definitions whole when the new text has an error.
std::string load_cycle_definitions(const std::string& text) {
  ZQS::ZAD_POST read;
  if (std::string wrong = ZAD_POST_read_definitions(text, &read); !wrong.empty()) return wrong;
  cycles().post = std::move(read);
  return {};
}

std::string load_cycle_definition_file(const std::string& path) {
  host::FileReadProblem problem;
  const std::optional<std::string> text = host::read_whole_file(path, &problem);
  // A refused file brings its own reason; the message after this one covers a file that could not
  // be read for other causes.
  if (problem.refused()) return "Cycle definitions: \"" + path + "\" " + problem.text + ".";
  if (!text) return "Cycle definitions: cannot read \"" + path + "\".";
  return load_cycle_definitions(*text);
}

const std::vector<udc_update_s>& udc_updates() { return cycles().updates; }
void fail_cycle_updates(bool fail) { cycles().fail_updates = fail; }
int cycle_entity_count() { return static_cast<int>(cycles().entities.size()); }

}  // namespace host::cam

namespace {

// The counts of one line of a bracketed block: escaped brackets ("\\[",
// "\\]") do not count.
void count_brackets(const std::string& line, long* open, long* close) {
  // Adds to the caller's counts without resetting them, so a block can be summed over several
  // lines. The line "[a \\[ b]" counts one open and one close.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '[' || line[i + 1] == ']')) {
      ++i;
      continue;
    }
    if (line[i] == '[') ++*open;
    if (line[i] == ']') ++*close;
  }
}

bool is_word(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

// Reads the text line by line and stops at the first error, returning it with its line number. At
// most one cycle or event is open at a time, and its parameters and categories go to the last
// entry of the matching list. The result is built locally and handed over only at the end, so a
// failure leaves the target untouched.
std::string ZAD_POST_read_definitions(const std::string& text, ZQS::ZAD_POST* into) {
  ZQS::ZAD_POST read;
  enum class Open { none, cycle, event } open = Open::none;
  // Being non-empty is also the sign that a block is still open; it starts with '[' and so cannot
  // be empty by chance.
  std::string block;  // a bracketed block being read
  long block_open = 0, block_close = 0;
  std::istringstream lines(text);
  int number = 0;
  const auto fail = [&number](const std::string& what) {
    return "Cycle definitions, line " + std::to_string(number) + ": " + what + ".";
  };
  for (std::string line; std::getline(lines, line);) {
    ++number;
    line = trim(line);
    // This comes before the test for blank and '#' lines, so inside a bracketed block such lines
    // are part of its text.
    if (!block.empty()) {
      block += ' ';
      block += line;
      if (block.size() > ZAD_POST_kMaxBlockChars) return fail("a bracketed block is longer than " + std::to_string(ZAD_POST_kMaxBlockChars) + " characters");
      count_brackets(line, &block_open, &block_close);
      // The block ends on the line where the closing brackets catch up: after "[ [a]" the counts
      // are 2 and 1, and a following "]" completes it.
      if (block_close >= block_open) {
        read.cycle_object_blocks.push_back(std::move(block));
        // A moved-from string has no guaranteed content, so it is cleared to make sure the next
        // line is not taken as part of this block.
        block.clear();
      }
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      if (open != Open::none) return fail("a bracketed block inside a statement");
      block = line;
      block_open = block_close = 0;
      count_brackets(line, &block_open, &block_close);
      if (block_close >= block_open) {
        read.cycle_object_blocks.push_back(std::move(block));
        block.clear();
      }
      continue;
    }
    // For a line of one word, such as "end", the position is npos and substr takes the whole line
    // as the keyword.
    const auto space = line.find_first_of(" \t");
    const std::string keyword = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : trim(line.substr(space));
    if (keyword == "cycle" || keyword == "event") {
      if (open != Open::none) return fail("a " + keyword + " starts before the previous one ends");
      std::istringstream words(rest);
      std::string name, label;
      words >> name;
      if (name.empty()) return fail("a " + keyword + " needs a name");
      // Everything after the name is the label: "cycle drill Deep hole" gives the name "drill" and
      // the label "Deep hole".
      std::getline(words, label);
      label = trim(label);
      if (keyword == "cycle") {
        // Only a cycle falls back to its name; an event without a label keeps an empty one. Names
        // are checked within their own list, so a cycle and an event may share one.
        if (label.empty()) label = name;
        for (const auto& other : read.cycles)
          if (other.name == name) return fail("cycle \"" + name + "\" is defined twice");
        read.cycles.push_back({name, label, {}});
        open = Open::cycle;
      } else {
        for (const auto& other : read.events)
          if (other.name == name) return fail("event \"" + name + "\" is defined twice");
        read.events.emplace_back(name, std::vector<int>{}, label);
        open = Open::event;
      }
    } else if (keyword == "param") {
      if (open == Open::none) return fail("a parameter outside a cycle");
      ZQS::PATH_ude_param_s param;
      if (std::string wrong = read_param(rest, param); !wrong.empty()) return fail(wrong);
      // A parameter with an unknown letter still has to be well formed, but is then dropped
      // without an error.
      if (known_type(param.type)) {
        auto& params = open == Open::cycle ? read.cycles.back().params : read.events.back().params;
        params.push_back(std::move(param));
      }
    } else if (keyword == "category") {
      if (open != Open::event) return fail("categories outside an event");
      std::istringstream words(rest);
      for (std::string word; words >> word;) {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(word.c_str(), &end, 10);
        // Categories run from 0 to 1000. An empty word cannot get here, since the stream
        // extraction gives only non-empty ones.
        if (*end || errno || value < 0 || value > 1000) return fail("\"" + word + "\" is not a category");
        read.events.back().categories.push_back(static_cast<int>(value));
      }
    } else if (keyword == "end") {
      if (open == Open::none) return fail("\"end\" without a cycle");
      if (!rest.empty()) return fail("unexpected \"" + rest + "\" after \"end\"");
      open = Open::none;
    } else if (keyword == "format") {
      if (open != Open::none) return fail("a format inside a statement");
      std::istringstream words(rest);
      ZQS::ZAD_POST_format_s format;
      std::string decimals, extra;
      words >> format.word >> format.variable >> decimals;
      if (!is_word(format.word) || !is_word(format.variable)) return fail("a format needs a word and a variable");
      // Exactly one digit is accepted, so the decimals are 0 to 9; "10" or a further word after
      // the digit is refused.
      if (decimals.size() != 1 || decimals[0] < '0' || decimals[0] > '9' || (words >> extra))
        return fail("a format's decimal places are one digit");
      format.decimals = decimals[0] - '0';
      for (const auto& other : read.formats)
        if (other.word == format.word) return fail("format \"" + format.word + "\" is defined twice");
      read.formats.push_back(std::move(format));
    } else if (keyword == "block") {
      if (open != Open::none) return fail("a block inside a statement");
      std::istringstream words(rest);
      std::string event;
      words >> event;
      if (!is_word(event)) return fail("a block needs an event name");
      std::vector<std::string> parts;
      for (std::string word; words >> word;) parts.push_back(word);
      if (parts.empty()) return fail("block \"" + event + "\" is empty");
      if (read.blocks.count(event)) return fail("block \"" + event + "\" is defined twice");
      // The format positions stay empty here, because formats may still follow; they are filled
      // after the last line.
      read.blocks.emplace(event, ZQS::ZAD_POST_block_s{std::move(parts), {}});
    } else {
      return fail("unknown statement \"" + keyword + "\"");
    }
  }
  if (!block.empty()) return fail("a bracketed block has no closing \"]\"");
  if (open != Open::none) {
    ++number;
    return fail(open == Open::cycle ? "cycle \"" + read.cycles.back().name + "\" has no \"end\""
                                    : "event \"" + read.events.back().name + "\" has no \"end\"");
  }
  // Each block's words find their formats once (a format may follow the
  // blocks that use it).
  for (auto& [event, template_block] : read.blocks) {
    template_block.formats.clear();
    for (const std::string& word : template_block.words) {
      const auto format = std::find_if(read.formats.begin(), read.formats.end(),
                                       [&word](const ZQS::ZAD_POST_format_s& f) { return f.word == word; });
      // Positions are stored and not pointers, so they stay right when the post is moved or copied
      // together with its formats.
      template_block.formats.push_back(format == read.formats.end()
                                  ? ZQS::ZAD_POST_block_s::kLiteral
                                  : static_cast<std::size_t>(format - read.formats.begin()));
    }
  }
  // A null target makes the call a pure check of the text.
  if (into) *into = std::move(read);
  return {};
}

namespace {

// The digits of a whole number of units of the last decimal, with its
// sign and the decimal point before the last `decimals` digits.
void append_units(std::string& out, bool negative, std::uint64_t units, int decimals) {
  // The digits are written backwards from the end of the buffer. Units 12345 with 3 decimals give
  // "12.345".
  char digits[32];
  char* const end = digits + sizeof digits;
  char* at = end;
  for (int i = 0; i < decimals; ++i, units /= 10) *--at = static_cast<char>('0' + units % 10);
  if (decimals > 0) *--at = '.';
  // Runs at least once, so a value below one still gets its leading zero: units 5 with 3 decimals
  // give "0.005".
  do {
    *--at = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units != 0);
  // The sign comes from the number and not from the units, so -0.001 with 2 decimals prints
  // "-0.00", just as "%.*f" does.
  if (negative) *--at = '-';
  out.append(at, end);
}

// Appends the word: its address and its number with the format's decimals,
// as "%.*f" prints them; false when the value is no (finite) number.
bool append_word(std::string& out, const ZQS::ZAD_POST_format_s& format, const ZAD_TCL::Value& value) {
  double number = 0.0;
  if (value.kind == ZAD_TCL::Value::Kind::number) {
    number = value.number;
    if (!std::isfinite(number)) return false;
    // A number the host set stands for its nine-decimal text. Rounded to
    // a few decimals, the number and that text give the same digits unless
    // it lies within a hair of a half of the last decimal: only then (or
    // for many decimals, or a large number) is it read through the text.
    // Away from a half, the nearest whole number of last decimals is the
    // rounding "%.*f" makes (the product's error is far below the hair).
    constexpr double kScale[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    // The scale table ends at six decimals, so the index must be checked before it is used.
    const bool few = format.decimals >= 0 && format.decimals <= 6;
    const double scaled = few ? std::fabs(number) * kScale[format.decimals] : 0.0;
    // With 3 decimals, 12.3456 scales to 12345.6, a tenth away from the half, and prints as
    // "12.346" here. 0.0625 scales to 62.5, exactly on the half, and goes the slower way. The
    // limit of 1e12 also keeps the units well inside 64 bits.
    if (few && scaled < 1e12 && std::fabs(scaled - std::floor(scaled) - 0.5) > 1e-3) {
      out += format.word;
      append_units(out, std::signbit(number), static_cast<std::uint64_t>(std::floor(scaled + 0.5)), format.decimals);
      return true;
    }
    number = std::strtod(ZAD_TCL::number_text(number).c_str(), nullptr);
  } else {
    const std::string text(value.text);
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    // The whole text must be a number: an empty text, trailing characters, infinity and NaN all
    // fail, before anything is appended.
    if (end == text.c_str() || *end || !std::isfinite(number)) return false;
  }
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.*f", format.decimals, number);
  out += format.word;
  out += digits;
  return true;
}

// The format of a block's word: at the place found when the definition
// was read, checked against the word (the place of another format is never
// used; a block made without places is searched by name); null for a word
// put out as written.
const ZQS::ZAD_POST_format_s* format_of(const ZQS::ZAD_POST& post, const ZQS::ZAD_POST_block_s& block,
                                       std::size_t word) {
  const std::string& text = block.words[word];
  if (word < block.formats.size()) {
    const std::size_t place = block.formats[word];
    // The literal mark is final: there is no search by name, so a format added to the post after
    // reading does not affect this word.
    if (place == ZQS::ZAD_POST_block_s::kLiteral) return nullptr;
    if (place < post.formats.size() && post.formats[place].word == text) return &post.formats[place];
  }
  const auto found = std::find_if(post.formats.begin(), post.formats.end(),
                                  [&text](const ZQS::ZAD_POST_format_s& f) { return f.word == text; });
  return found == post.formats.end() ? nullptr : &*found;
}

}  // namespace

// Appends the block's words to whatever the text already holds and tells whether anything was
// added. Text that is already there is separated from the first word by a space.
bool ZAD_POST_append_block(std::string& out, const ZQS::ZAD_POST& post, const ZQS::ZAD_POST_block_s& block,
                           const ZAD_POST_value_of& value_of) {
  const std::size_t before = out.size();
  for (std::size_t word = 0; word < block.words.size(); ++word) {
    const std::size_t blank = out.size();
    if (blank != 0) out += ' ';
    const ZQS::ZAD_POST_format_s* format = format_of(post, block, word);
    if (!format) {
      out += block.words[word];
      continue;
    }
    const ZAD_TCL::Value value = value_of(*format);
    // A word whose variable is not set, or not a number, is left out.
    if (value.kind == ZAD_TCL::Value::Kind::unset || !append_word(out, *format, value)) out.resize(blank);
  }
  return out.size() != before;
}

// An unknown event gives an empty text, the same as a block whose words were all left out.
std::string ZAD_POST_format_block(const ZQS::ZAD_POST& post, const std::string& event,
                                  const ZAD_POST_value_of& value_of) {
  std::string out;
  if (const auto found = post.blocks.find(event); found != post.blocks.end())
    ZAD_POST_append_block(out, post, found->second, value_of);
  return out;
}
