// cls2clf: the converter of CL source files (CLSF) into CL output files.
//
//   cls2clf -E -<option>=<output file> <CLSF>
//
// Options: oa= a standard CL file, oi= an ISO CL file, ub=/ob= a BCL file and
// us=/os= an ACL file, feed rates as in the CLSF (u) or as FPM/FPR (o). The
// CLSF (".cls" added to a name without extension that names no file) is
// read with the CAM core's work-file reader; the output is written
// whole or not at all (an exclusive temporary file renamed into place).
// With -E, warnings and errors go to <dir><user>_cls_err.log, where <dir> is
// $ZQII_TMP_DIR with its '/' (the current directory when it is not set) and
// <user> the login name made a plain file name; without -E to stderr.
//
// Exit status: 0 converted (warnings do not count), 2 arguments that are not
// understood, 3 a CLSF that cannot be read, 4 an output that cannot be written.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/cam/cl_grammar.hpp"
#include "host/cam/output_manager.hpp"
#include "host/cam/work_area.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/legacy/files.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitInput = 3;
constexpr int kExitOutput = 4;

enum class Output { Cl, Iso, Bcl, Acl };
struct Request {
  Output output = Output::Cl;
  bool fpm = false;
  std::string output_file;
  std::string input_file;
  bool to_log = false;
};

bool parse(const std::vector<std::string>& args, Request* r) {
  std::vector<std::string> rest;
  for (const std::string& arg : args) {
    if (arg == "-E") {
      r->to_log = true;
      continue;
    }
    rest.push_back(arg);
  }
  if (rest.size() != 2 || rest[0].size() < 5 || rest[0][0] != '-' || rest[0][3] != '=') return false;
  const std::string option = rest[0].substr(1, 2);
  static const struct {
    const char* option;
    Output output;
    bool fpm;
  } kOptions[] = {{"oa", Output::Cl, false},  {"oi", Output::Iso, false}, {"ub", Output::Bcl, false},
                  {"ob", Output::Bcl, true},  {"us", Output::Acl, false}, {"os", Output::Acl, true}};
  bool known = false;
  for (const auto& o : kOptions)
    if (option == o.option) {
      r->output = o.output;
      r->fpm = o.fpm;
      known = true;
    }
  r->output_file = rest[0].substr(4);
  r->input_file = rest[1];
  return known && !r->output_file.empty() && !r->input_file.empty();
}

std::string log_name() {
  std::string directory;
  if (const char* dir = ENV_translate_variable("ZQII_TMP_DIR")) {
    directory = dir;
    CFI_append_delimiter(&directory);
  }
  std::string user = ZQS::TemporaryFileNameString(MACH_ask_username());
  if (user.empty()) user = "user";
  return directory + user + "_cls_err.log";
}

// A FEDRAT record in the FPM/FPR form: "FEDRAT/FPM,<value>" for feeds per
// minute (or without a unit), "FEDRAT/FPR,<value>" per revolution; the
// record's unit may come after its value or before it.
std::string fpm_feed(std::string_view text) {
  const host::cl::Feed feed = host::cl::feed_of(text);
  return std::string(host::cl::spelling(host::cl::Word::fedrat)) +
         (host::cl::per_revolution(feed.unit) ? "FPR," : "FPM,") + std::string(feed.value);
}

// The CLSF to read: the name as given, else with ".cls" when its file name
// has no extension.
std::string input_name(const std::string& given) {
  std::error_code error;
  if (std::filesystem::exists(given, error)) return given;
  const std::string name = given.substr(given.rfind('/') == std::string::npos ? 0 : given.rfind('/') + 1);
  return name.find('.') == std::string::npos ? given + ".cls" : given;
}

int convert(const Request& r, std::vector<std::string>* messages) {
  FSPEC input{};
  const std::string input_file = input_name(r.input_file);
  if (FSPEC_set(&input, input_file) != static_cast<int>(input_file.size())) {
    messages->push_back("ERROR: the CLSF name is too long: " + r.input_file);
    return kExitInput;
  }
  const int unit = 1, kind = ED_KIND_CLSF;
  int status = ED_OK;
  ed2000(&unit, &input, &kind, &status);
  if (status != ED_OK) {
    std::string why = host::work_area_load_message();
    messages->push_back("ERROR: the CLSF " + r.input_file + " cannot be read" + (why.empty() ? "" : ": " + why));
    return kExitInput;
  }
  try {
    host::StreamingFileWrite out(r.output_file);
    const char* feeds = r.fpm ? "FPM" : "CLS";
    switch (r.output) {
      case Output::Cl: out.write("$$CLF\n"); break;
      case Output::Iso: out.write("$$ISO\n"); break;
      case Output::Bcl: out.write(std::string("$$BCL FEEDS/") + feeds + "\n"); break;
      case Output::Acl: out.write(std::string("$$ACL FEEDS/") + feeds + "\n"); break;
    }
    long isn = 0;
    std::string open_path;
    std::string line;
    host::work_area_visit(unit, [&](const host::WorkRecordView& record) {
      const std::string_view text = record.text;
      ++isn;
      using host::cl::Word;
      const Word word = host::cl::word_of(text);
      if (word == Word::settings) return true;  // the file's own settings
      if (host::cl::is_path_start(word)) {
        if (!open_path.empty())
          messages->push_back("WARNING record " + std::to_string(isn) + ": the tool path " + open_path +
                              " has no END-OF-PATH");
        open_path = std::string(host::cl::after_word(text, word));
      } else if (text == host::cl::spelling(Word::end_of_path)) {
        open_path.clear();
      } else if (host::cl::is_move(word) && open_path.empty()) {
        messages->push_back("WARNING record " + std::to_string(isn) + ": a move outside a tool path");
      }
      const std::string converted = r.fpm && word == Word::fedrat ? fpm_feed(text) : std::string(text);
      line.clear();
      if (r.output == Output::Cl) {
        line = std::to_string(isn);
        line.insert(0, line.size() < 6 ? 6 - line.size() : 0, ' ');
        line += ' ';
      } else if (r.output == Output::Iso) {
        line = "N" + std::to_string(isn) + ' ';
      }
      line += converted;
      line += '\n';
      out.write(line);
      return true;
    });
    if (!open_path.empty()) messages->push_back("WARNING: the tool path " + open_path + " has no END-OF-PATH");
    out.commit();
  } catch (const host::Error& e) {
    messages->push_back(std::string("ERROR: the output cannot be written: ") + e.what());
    return kExitOutput;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  host::ScriptedDriver driver;
  host::ScopedHost scoped(driver);
  Request request;
  std::vector<std::string> messages;
  int code = 0;
  if (!parse(std::vector<std::string>(argv + 1, argv + argc), &request)) {
    messages.push_back("ERROR: usage: cls2clf -E -<oa|oi|ub|ob|us|os>=<output> <CLSF>");
    code = kExitUsage;
    request.to_log = true;
  } else {
    code = convert(request, &messages);
  }
  if (messages.empty()) return code;
  std::string text;
  for (const std::string& m : messages) text += m + "\n";
  if (!request.to_log) {
    std::cerr << text;
    return code;
  }
  try {
    host::write_file_atomically(log_name(), text);
  } catch (const host::Error& e) {
    std::cerr << text << "cls2clf: the log cannot be written: " << e.what() << "\n";
  }
  return code;
}
