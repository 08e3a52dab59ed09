// The sample postprocessor (host/cam/sample_postprocessor.hpp).
#include "host/cam/sample_postprocessor.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/cam/nc_program.hpp"
#include "host/cam/output_manager.hpp"
#include "host/cam/output_units.hpp"
#include "host/cam/sample_postprocessor.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/file.hpp"

namespace {

// Also passed as the limit when a macro file is read.
constexpr std::size_t kSamplePostMaxEnvironmentBytes = 64 * 1024;
constexpr std::size_t kSamplePostMaxLineBytes = 4096;

// Ends the run: it is thrown from anywhere below and caught in the two public functions, which
// return the code and hand out the message.
struct SamplePostFailure {
  int code;
  std::string message;
};

// Reads KEY=value lines with a fixed set of keys and refuses unknown or repeated ones. The split
// is at the first equals sign, so INPUT=a=b gives the value a=b. Empty lines are skipped but still
// counted, which keeps the line numbers in the messages true to the file.
std::map<std::string, std::string> samplepost_parse_environment(const std::string& text) {
  if (text.size() > kSamplePostMaxEnvironmentBytes) throw SamplePostFailure{SAMPLE_POST_EXIT_ENVIRONMENT, "the environment file is too large"};
  static const char* const kKeys[] = {"POSTPROCESSOR", "INPUT",        "INPUT_BASE", "MDF",
                                      "NC_OUTPUT",     "NC_FILE",      "LISTING_OUTPUT", "LISTING_FILE",
                                      "UNITS",         "FORMAT",       "COMMENTARY", "CLSF"};
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty()) continue;
    const std::size_t equals = line.find('=');
    // Without an equals sign the whole line becomes the key, and the npos test below then refuses
    // it even if it spells a known key.
    const std::string key = line.substr(0, equals);
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (equals == std::string::npos || !known)
      throw SamplePostFailure{SAMPLE_POST_EXIT_ENVIRONMENT, "environment file line " + std::to_string(number) + " is not understood"};
    if (!values.emplace(key, line.substr(equals + 1)).second)
      throw SamplePostFailure{SAMPLE_POST_EXIT_ENVIRONMENT, "environment file line " + std::to_string(number) + " repeats " + key};
  }
  // Once this loop has passed, these three keys exist with a value, which is what lets the later
  // code use env.at on them without a check.
  for (const char* needed : {"INPUT", "INPUT_BASE", "MDF"})
    if (values[needed].empty()) throw SamplePostFailure{SAMPLE_POST_EXIT_ENVIRONMENT, std::string("the environment file names no ") + needed};
  return values;
}

std::map<std::string, std::string> samplepost_read_environment(const char* name) {
  if (!name || !*name) throw SamplePostFailure{SAMPLE_POST_EXIT_ENVIRONMENT, "ZQII_ENV_FILE is not set"};
  if (!CFI_is_file(name)) throw SamplePostFailure{SAMPLE_POST_EXIT_ENVIRONMENT, std::string("no environment file ") + name};
  std::ifstream in(name, std::ios::binary);
  // One byte more than the limit is asked for, so a file that is too large arrives with 65537
  // bytes and is refused by the parser instead of being cut short unnoticed.
  std::string text(kSamplePostMaxEnvironmentBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return samplepost_parse_environment(text);
}

// Accepts a single digit and nothing else: 5 gives 5, while 12, an empty value or a missing key
// give the fallback.
int samplepost_number(const std::map<std::string, std::string>& values, const char* key, int fallback) {
  const auto found = values.find(key);
  if (found == values.end() || found->second.size() != 1 || found->second[0] < '0' || found->second[0] > '9')
    return fallback;
  return found->second[0] - '0';
}

// A CL record of any of the inputs: the text after a CLSF line number and
// TAB, a CL file's sequence number or an ISO block number.
std::string samplepost_record_text(const std::string& line) {
  const std::size_t tab = line.find('\t');
  // The tab is looked for first, so in a numbered CLSF line everything before it is dropped
  // whatever it holds.
  if (tab != std::string::npos) return line.substr(tab + 1);
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string::npos) return {};
  // For N10 GOTO/1,2,3 the N is stepped over because a digit follows, the digits end at the blank,
  // and GOTO/1,2,3 is returned. A word such as NAME keeps its N.
  if (line[i] == 'N' && i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) ++i;
  const std::size_t digits = line.find_first_not_of("0123456789", i);
  // A leading number counts as a sequence number only if a blank follows it directly. A line
  // holding just 10 is returned whole.
  if (digits != i && digits != std::string::npos && line[digits] == ' ') return line.substr(digits + 1);
  return line.substr(line.find_first_not_of(' '));
}

std::vector<std::string> samplepost_values(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The comparison includes the end of the text so that a trailing comma yields a last empty
  // value: 1, gives two values, and an empty text gives one empty value rather than none. Callers
  // thus see a record ending in its slash as having one blank value.
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    out.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

struct SamplePostOutputs {
  std::string program;
  std::string listing;
};

// A number of a CL record; nullopt when the text is none.
std::optional<double> samplepost_number_of(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const char* begin = text.c_str() + first;
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  // strtod also reads words such as inf and nan, which the finite test turns away.
  if (end == begin || !std::isfinite(value)) return std::nullopt;
  while (*end == ' ') ++end;
  // Anything but blanks after the number makes the text no number, so 12 with trailing blanks is
  // read and 12mm is not.
  if (*end) return std::nullopt;
  return value;
}

// The first `count` values of a record as numbers; false when one is missing or no number.
bool samplepost_numbers(const std::vector<std::string>& values, std::size_t count, double* out) {
  // Values beyond the count are ignored. On false, the first entries of out may already have been
  // written.
  if (values.size() < count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<double> v = samplepost_number_of(values[i]);
    if (!v) return false;
    out[i] = *v;
  }
  return true;
}

// Strips blanks at both ends and keeps those inside, so TOOL PATH stays one word. Tabs are not
// stripped.
std::string samplepost_word(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A record that cannot be put out as it is.
struct SamplePostRefusal {
  // SamplePostReader::read catches this and turns it into a failure that names the record.
  std::string why;
};

// The macro file a CALL names: <name>.cls beside the CLSF the input was made
// from (the input may be a copy of it elsewhere), else beside the input.
std::optional<std::string> samplepost_macro_text(const std::string& name, const std::map<std::string, std::string>& env) {
  // Names with a slash or two dots in a row are refused, so the file is looked for directly in the
  // directory of the CLSF or of the input.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return std::nullopt;
  for (const char* key : {"CLSF", "INPUT"}) {
    const auto given = env.find(key);
    if (given == env.end() || given->second.empty()) continue;
    const std::string& path = given->second;
    const std::size_t slash = path.rfind('/');
    // With the path /jobs/part.cls and the name HOLE this gives /jobs/HOLE.cls; a path without a
    // slash gives a name relative to the working directory. If reading fails, the next key is
    // tried.
    const std::string file = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + name + ".cls";
    host::FileReadProblem problem;
    if (std::optional<std::string> text = host::read_whole_file(file, &problem, kSamplePostMaxEnvironmentBytes))
      return text;
  }
  return std::nullopt;
}

// Reads the CL records into the NC program.
class SamplePostReader {
 public:
  // Keeps references to env and out, so both must outlive the reader. The output callback captures
  // this, so the reader has to stay at the address where it was built.
  SamplePostReader(ZQS::ZAD_POSTPROCESSOR& post, const std::map<std::string, std::string>& env, int cl_units,
                   int output_units, SamplePostOutputs& out)
      : env_(env),
        cl_units_(cl_units),
        out_(out),
        column_(samplepost_number(env, "FORMAT", 1) == 2),
        commentary_(samplepost_number(env, "COMMENTARY", 1) == 1),
        program_(post, post_name(env), cl_units, output_units, [this](const std::string& blocks) { take(blocks); }) {}

  void start() { program_.start_program(); }
  void finish() {
    // An input that stops without END-OF-PATH still gets its path closed before the program ends.
    if (in_path_) program_.end_path();
    program_.end_program();
  }

  // One record: line `record` of the input (`text` without its number).
  void read(long record, const std::string& text, int depth = 0) {
    // Set before the dispatch because take and note use both to label what comes out while the
    // record is handled.
    record_ = record;
    cl_ = text;
    try {
      dispatch(text, depth);
    } catch (const SamplePostRefusal& r) {
      throw SamplePostFailure{SAMPLE_POST_EXIT_INPUT, "record " + std::to_string(record) + " (" + text + "): " + r.why};
    } catch (const host::Error& e) {
      // An error raised because the record was refused is the input's fault; other host errors are
      // put down to the event handler, and the exit code tells the two apart.
      const int code = e.code() == ZAD_kRecordRefused ? SAMPLE_POST_EXIT_INPUT : SAMPLE_POST_EXIT_HANDLER;
      throw SamplePostFailure{code, "record " + std::to_string(record) + " (" + text + "): " + e.message()};
    }
  }

 private:
  static std::string post_name(const std::map<std::string, std::string>& env) {
    const std::string& mdf = env.at("MDF");
    const std::size_t slash = mdf.rfind('/');
    std::string name = slash == std::string::npos ? mdf : mdf.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // /posts/mill3.def gives mill3. A dot in first place starts the name rather than an extension,
    // so .def is kept whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  }

  // What an event put out: into the program, and into the listing under its CL record.
  void take(const std::string& blocks) {
    out_.program += blocks;
    // The CL text heads its first output only, however many times one record puts something out. A
    // following record with the same text gets no heading of its own.
    if (commentary_ && !cl_.empty() && cl_ != listed_cl_) {
      out_.listing += "(" + cl_ + ")\n";
      listed_cl_ = cl_;
    }
    std::istringstream made(blocks);
    for (std::string block; std::getline(made, block);) {
      if (column_) {
        std::string numbered = std::to_string(record_);
        // Right-aligns the record number in eight columns: 42 gets six blanks in front. Numbers of
        // eight digits or more are left as they are.
        numbered.insert(0, numbered.size() < 8 ? 8 - numbered.size() : 0, ' ');
        out_.listing += numbered + "  " + block + "\n";
      } else {
        out_.listing += block + "\n";
      }
    }
  }
  void note(const std::string& text) { out_.listing += "*** record " + std::to_string(record_) + ": " + text + "\n"; }

  double feed_in_cl_units(double value, const std::string& word) const {
    int units = cl_units_;
    bool per_rev = false;
    // The units start as those of the input and the feed as per minute, which hold unless the word
    // changes them. The per-revolution flag then picks the quantity, since the two kinds of feed
    // convert differently.
    CL_read_feed_word(word, &units, &per_rev);
    return CL_convert(per_rev ? CL_QUANTITY_FEED_PER_REV : CL_QUANTITY_FEED_PER_MINUTE, value, units, cl_units_);
  }
  static bool per_revolution(const std::string& word) {
    bool per_rev = word == "FPR";
    int units = 0;
    CL_read_feed_word(word, &units, &per_rev);
    return per_rev;
  }

  // Splits a record at its first slash into a word and comma-separated values, then acts on the
  // word; GOTO/1,2,3 gives GOTO and three values. Depth is 0 for records of the input and 1 for
  // those of a macro.
  void dispatch(const std::string& text, int depth) {
    const std::size_t slash_at = text.find('/');
    const std::string word = samplepost_word(text.substr(0, slash_at));
    const std::vector<std::string> values =
        slash_at == std::string::npos ? std::vector<std::string>{}
                                      : samplepost_values(std::string_view(text).substr(slash_at + 1));
    if (text.empty() || text.rfind("$$", 0) == 0) return;  // comments and the file's own settings
    if (word == "TOOL PATH" || word == "SUBPATH") {
      // A new path closes one still open, so starts and ends reach the program in pairs. The name
      // is the first value and the tool the third.
      if (in_path_) program_.end_path();
      const std::string tool = values.size() >= 3 ? samplepost_word(values[2]) : std::string();
      program_.start_path(values.empty() ? "" : samplepost_word(values[0]), tool);
      in_path_ = true;
      // Only a tool that differs from the current one asks for a change. It stays pending until
      // LOAD/TOOL settles it or the first move forces it.
      if (!tool.empty() && tool != tool_) {
        tool_ = tool;
        tool_pending_ = true;
      }
    } else if (word == "END-OF-PATH") {
      if (in_path_) program_.end_path();
      in_path_ = false;
    } else if (word == "LOAD" && !values.empty() && samplepost_word(values[0]) == "TOOL") {
      double number = 0;
      // The upper limit keeps the number within the range of int for the cast below, which drops
      // any fraction.
      if (values.size() < 2 || !samplepost_numbers({values[1]}, 1, &number) || number < 0 || number > 1e6)
        throw SamplePostRefusal{"LOAD/TOOL needs the tool's number"};
      program_.tool_change(static_cast<int>(number), tool_);
      tool_pending_ = false;
    } else if (word == "SPINDL") {
      spindle(values);
    } else if (word == "COOLNT") {
      const std::string mode = values.empty() ? "" : samplepost_word(values[0]);
      if (mode == "ON" || mode == "FLOOD") program_.coolant("FLOOD");
      else if (mode == "MIST" || mode == "THRU" || mode == "OFF") program_.coolant(mode);
      else throw SamplePostRefusal{"COOLNT takes ON, FLOOD, MIST, THRU or OFF"};
    } else if (word == "FEDRAT") {
      feed(values);
    } else if (word == "RAPID") {
      // Only a flag: it applies to the next move, which clears it again.
      rapid_ = true;
    } else if (word == "GOTO" || word == "GODLTA") {
      double p[3];
      if (!samplepost_numbers(values, 3, p)) throw SamplePostRefusal{word + " needs three numbers"};
      host::geom::Vec3 point{p[0], p[1], p[2]};
      if (word == "GODLTA") {
        if (!program_.position()) throw SamplePostRefusal{"GODLTA with no position to step from"};
        // From 10,0,5 a GODLTA/0,0,-2 gives the point 10,0,3, so from here on both words are
        // handled as absolute moves.
        point = *program_.position() + point;
      }
      move(point);
    } else if (word == "CIRCLE") {
      double c[7];
      if (!samplepost_numbers(values, 7, c))
        throw SamplePostRefusal{"CIRCLE needs its centre, its axis and its radius (seven numbers)"};
      // Nothing is put out yet, as the record lacks the end of the arc; the next point supplies it
      // in move.
      circle_ = Circle{{c[0], c[1], c[2]}, {c[3], c[4], c[5]}, c[6]};
    } else if (word == "CYCLE") {
      cycle(values);
    } else if (word == "CALL") {
      call(values.empty() ? "" : samplepost_word(values[0]), depth);
    } else if (word == "UNITS") {
      // The units were taken before the first record (samplepost_cl_units).
    } else if (word == "TLAXIS") {
      double a[3];
      // The direction is what counts, not the length: 0,0,2 passes, while a tilt above 1e-9 in x
      // or y, or a z that is not positive, is refused.
      if (!samplepost_numbers(values, 3, a) || std::fabs(a[0]) > 1e-9 || std::fabs(a[1]) > 1e-9 || a[2] <= 0)
        throw SamplePostRefusal{"this three-axis postprocessor takes the tool axis 0,0,1 only"};
      program_.tool_axis({a[0], a[1], a[2]});
    } else if (word == "UDE") {
      program_.user_event(values.empty() ? "" : samplepost_word(values[0]));
    } else {
      // Unknown records do not stop the run; they leave a line in the listing.
      note("\"" + host_excerpt(text) + "\" is not a record this postprocessor knows: skipped");
    }
  }

  static std::string host_excerpt(const std::string& text) { return text.size() > 60 ? text.substr(0, 60) + "..." : text; }

  // The values may come in any order, so SPINDL/RPM,1200,CLW and SPINDL/1200,CLW mean the same,
  // and the direction is clockwise unless CCLW is given. OFF takes effect as soon as it is met.
  void spindle(const std::vector<std::string>& values) {
    double rpm = 0;
    bool clockwise = true, have = false;
    for (const std::string& raw : values) {
      const std::string v = samplepost_word(raw);
      if (v == "OFF") {
        program_.spindle_off();
        return;
      }
      if (v == "CLW") clockwise = true;
      else if (v == "CCLW") clockwise = false;
      else if (v == "RPM") continue;
      else if (const std::optional<double> n = samplepost_number_of(v); n && !have) rpm = *n, have = true;
      else throw SamplePostRefusal{"SPINDL takes a speed, RPM, CLW or CCLW, or OFF"};
    }
    if (!have || !(rpm > 0)) throw SamplePostRefusal{"SPINDL needs a speed above 0"};
    program_.spindle(rpm, clockwise);
  }

  // FEDRAT/<value>[,<word>] or FEDRAT/<word>,<value>.
  void feed(const std::vector<std::string>& values) {
    std::string word;
    std::optional<double> value;
    for (const std::string& raw : values) {
      const std::string v = samplepost_word(raw);
      // The first number is the rate and whatever else appears is the word, the last one winning,
      // which is how both orders of value and word are read by one loop.
      if (const std::optional<double> n = samplepost_number_of(v); n && !value) value = n;
      else word = v;
    }
    if (!value) throw SamplePostRefusal{"FEDRAT needs a feed rate"};
    program_.feed(feed_in_cl_units(*value, word), per_revolution(word));
  }

  // CYCLE/DRILL|DEEP,<depth>,<feed word>,<feed>[,STEP,<peck>][,RAPTO,<clearance>]; CYCLE/OFF.
  void cycle(const std::vector<std::string>& values) {
    const std::string kind = values.empty() ? "" : samplepost_word(values[0]);
    if (kind == "OFF") {
      program_.cycle_off();
      return;
    }
    if (kind != "DRILL" && kind != "DEEP") throw SamplePostRefusal{"CYCLE takes DRILL, DEEP or OFF"};
    host::cam::NcDrillCycle c;
    c.deep = kind == "DEEP";
    double n[2];
    // The braces pass one value at a time because the depth and the feed are not neighbours: the
    // feed word stands between them.
    if (values.size() < 4 || !samplepost_numbers({values[1]}, 1, &n[0]) || !samplepost_numbers({values[3]}, 1, &n[1]))
      throw SamplePostRefusal{"CYCLE/" + kind + " needs its depth, a feed word and the feed rate"};
    const std::string feed_word = samplepost_word(values[2]);
    c.depth = n[0];
    c.feed = feed_in_cl_units(n[1], feed_word);
    c.per_revolution = per_revolution(feed_word);
    // From the fifth value on, options come as pairs of key and number. In
    // CYCLE/DEEP,12,MMPM,100,STEP,3,RAPTO,2 the keys are at 4 and 6, giving a peck of 3 and a
    // clearance of 2. A key without its number is refused.
    for (std::size_t i = 4; i < values.size(); i += 2) {
      const std::string key = samplepost_word(values[i]);
      double v = 0;
      if (i + 1 >= values.size() || !samplepost_numbers({values[i + 1]}, 1, &v))
        throw SamplePostRefusal{"CYCLE/" + kind + ": " + key + " needs a value"};
      if (key == "RAPTO") c.clearance = v;
      else if (key == "STEP") c.peck = v;
      else throw SamplePostRefusal{"CYCLE/" + kind + " takes STEP and RAPTO, not " + key};
    }
    // This only sets the cycle up. The points that follow go to cycle_point in move for as long as
    // the program reports the cycle active.
    program_.cycle(c);
  }

  // Runs a macro's records as if they stood in place of the CALL. The depth test stops a macro
  // from calling another or itself, so the nesting cannot run on without end.
  void call(const std::string& name, int depth) {
    if (depth > 0) throw SamplePostRefusal{"a macro calls another macro"};
    const std::optional<std::string> text = samplepost_macro_text(name, env_);
    if (!text) throw SamplePostRefusal{"the macro \"" + name + "\" (" + name + ".cls beside the CLSF or the CL input) cannot be read"};
    const long record = record_;
    const std::string cl = cl_;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::string inner = samplepost_record_text(line);
      if (inner.empty()) continue;
      // The listing shows the macro's own record as heading, while record_ keeps the number of the
      // CALL. A failure inside the macro is reported under the CALL record, as read builds its
      // message from its own arguments.
      cl_ = inner;
      dispatch(inner, depth + 1);
    }
    record_ = record;
    cl_ = cl;
  }

  void move(const host::geom::Vec3& point) {
    // The tool change has to come before the motion, or the first move would still be made with
    // the previous tool.
    if (tool_pending_) {
      // A new tool without LOAD/TOOL: numbered by its order among the tools of the input.
      auto known = std::find(tools_numbered_.begin(), tools_numbered_.end(), tool_);
      // Only tools that arrive here are listed, so one loaded by LOAD/TOOL takes no number from
      // this count. Tools A, B and A again without LOAD/TOOL become T1, T2 and T1.
      if (known == tools_numbered_.end()) known = tools_numbered_.insert(tools_numbered_.end(), tool_);
      const int number = static_cast<int>(known - tools_numbered_.begin()) + 1;
      note("the tool " + tool_ + " comes with no LOAD/TOOL: T" + std::to_string(number) + " by its order");
      program_.tool_change(number, tool_);
      tool_pending_ = false;
    }
    // A waiting circle goes before an active cycle, and a cycle before RAPID. Each of these
    // branches clears the rapid flag, so a RAPID that was overruled does not carry over to a later
    // move.
    if (circle_) {
      const Circle c = *circle_;
      // Copied and cleared before the arc is put out, so one CIRCLE record serves exactly one
      // move.
      circle_.reset();
      rapid_ = false;
      program_.arc(point, c.centre, c.axis, c.radius);
    } else if (program_.cycle_active()) {
      rapid_ = false;
      program_.cycle_point(point);
    } else if (rapid_) {
      rapid_ = false;
      program_.rapid(point);
    } else {
      program_.linear(point);
    }
  }

  struct Circle {
    host::geom::Vec3 centre, axis;
    double radius = 0;
  };
  const std::map<std::string, std::string>& env_;
  int cl_units_;
  SamplePostOutputs& out_;
  bool column_, commentary_;
  // Built before the members declared below it, which the output callback uses; nothing may be put
  // out until the constructor is done, which is why the program begins in start and not there.
  host::cam::NcProgram program_;
  long record_ = 0;
  std::string cl_, listed_cl_;
  bool in_path_ = false;
  bool rapid_ = false;
  std::string tool_;
  bool tool_pending_ = false;
  std::vector<std::string> tools_numbered_;
  std::optional<Circle> circle_;
};

// The units of the CL input: the dialog's Input Units (5 inches, 6
// millimetres), or for MDF Defined the input's UNITS record (millimetres
// without one).
int samplepost_cl_units(const std::map<std::string, std::string>& env, const std::string& input) {
  // A missing or unreadable setting falls back to 7, which like other values than 5 and 6 leads to
  // the search of the input.
  const int units = samplepost_number(env, "UNITS", 7);
  if (units == 5) return CL_UNITS_INCH;
  if (units == 6) return CL_UNITS_MM;
  std::ifstream in(input, std::ios::binary);
  std::string line;
  // Looks at the first 64 lines only. The first UNITS record found decides, and it means
  // millimetres unless it contains INCH.
  for (int n = 0; n < 64 && std::getline(in, line); ++n) {
    const std::string text = samplepost_record_text(line);
    if (text.rfind("UNITS/", 0) == 0) return text.find("INCH") != std::string::npos ? CL_UNITS_INCH : CL_UNITS_MM;
  }
  return CL_UNITS_MM;
}

SamplePostOutputs samplepost_postprocess(const std::map<std::string, std::string>& env) {
  // The event handler is expected beside the MDF under the same name: /posts/mill.def gives
  // /posts/mill.tcl. A dot before the last slash belongs to a directory, so /posts.v2/mill becomes
  // /posts.v2/mill.tcl.
  const std::string mdf = env.at("MDF");
  const std::size_t dot = mdf.rfind('.');
  const std::size_t slash = mdf.rfind('/');
  const std::string handler =
      (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? mdf.substr(0, dot) : mdf) + ".tcl";
  std::unique_ptr<ZQS::ZAD_POSTPROCESSOR> post;
  try {
    post = ZAD_POST_create_without_debug(mdf.c_str(), handler.c_str(), "");
  } catch (const host::Error& e) {
    throw SamplePostFailure{SAMPLE_POST_EXIT_HANDLER, e.what()};
  }
  const std::string input = env.at("INPUT");
  if (!CFI_is_file(input.c_str())) throw SamplePostFailure{SAMPLE_POST_EXIT_INPUT, "the CL input " + input + " cannot be read"};
  const int cl_units = samplepost_cl_units(env, input);
  // The postprocessor's output unit, else the CL input's.
  std::string unit;
  post->ask_variable("kin_output_unit", &unit);
  // Only the exact texts IN and MM count.
  const int output_units = unit == "IN" ? CL_UNITS_INCH : unit == "MM" ? CL_UNITS_MM : cl_units;

  std::ifstream in(input, std::ios::binary);
  SamplePostOutputs out;
  SamplePostReader reader(*post, env, cl_units, output_units, out);
  try {
    reader.start();
  } catch (const host::Error& e) {
    throw SamplePostFailure{SAMPLE_POST_EXIT_HANDLER, e.what()};
  }
  long record = 0;
  std::string line;
  while (std::getline(in, line)) {
    // Counts every line, blank ones and comments included, so a record number in a message or the
    // listing is the line number in the input.
    ++record;
    // Checked before the carriage return is removed, so that character counts towards the limit.
    if (line.size() > kSamplePostMaxLineBytes) throw SamplePostFailure{SAMPLE_POST_EXIT_INPUT, "record " + std::to_string(record) + " is too long"};
    if (!line.empty() && line.back() == '\r') line.pop_back();
    reader.read(record, samplepost_record_text(line));
  }
  // The loop ends the same way at the end of the file and on a read error; this test keeps a
  // partly read input from passing as a complete program.
  if (in.bad()) throw SamplePostFailure{SAMPLE_POST_EXIT_INPUT, "the CL input " + input + " cannot be read"};
  try {
    reader.finish();
  } catch (const host::Error& e) {
    throw SamplePostFailure{SAMPLE_POST_EXIT_HANDLER, e.what()};
  }
  return out;
}

}  // namespace

// Parses the text only and does not look at whether the files it names exist. Returns 0 or the
// exit code; error may be null and is left untouched on success.
int sample_postprocessor_check_environment(const std::string& text, std::string* error) {
  try {
    samplepost_parse_environment(text);
  } catch (const SamplePostFailure& f) {
    if (error) *error = f.message;
    return f.code;
  }
  return 0;
}

int sample_postprocessor_run(const char* environment_file, std::string* error) {
  try {
    const std::map<std::string, std::string> env = samplepost_read_environment(environment_file);
    // The whole input is processed in memory before anything is written, so a refused record
    // leaves no new output files behind.
    const SamplePostOutputs outputs = samplepost_postprocess(env);
    const int nc = samplepost_number(env, "NC_OUTPUT", 1);
    const int listing = samplepost_number(env, "LISTING_OUTPUT", 1);
    const std::string base = env.at("INPUT_BASE");
    std::vector<host::FileWrite> files;
    // Settings outside these sets put out nothing for that part. With both left at their fallback
    // of 1 and INPUT_BASE=/jobs/part, the files are /jobs/part.ptp and /jobs/part.lis.
    if (nc == 1 || nc == 2 || nc == 4) files.push_back({base + ".ptp", outputs.program});
    if (listing == 1 || listing == 5) files.push_back({base + ".lis", outputs.listing});
    if (listing == 2 || listing == 3) std::cout << outputs.listing;
    try {
      // The files go out in one call, and a host error from it is given its own exit code, apart
      // from those for the input and the handler.
      host::write_files_together(files);
    } catch (const host::Error& e) {
      throw SamplePostFailure{SAMPLE_POST_EXIT_OUTPUT, e.what()};
    }
  } catch (const SamplePostFailure& f) {
    if (error) *error = f.message;
    return f.code;
  }
  return 0;
}
