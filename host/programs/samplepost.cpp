// samplepost: the sample postprocessor. Started with no arguments, it takes
// its parameters from the environment file named by ZQII_ENV_FILE (the
// "KEY=value" lines the CAM core writes, host/cam/clsf.hpp pp150), reads the
// CL input (a CL source file, or a CL or ISO file of the converter), and runs
// the output manager's postprocessor service over its path events: the MDF
// is the definition file and the event handler is the ".tcl" file of the
// same name beside it (host/cam/output_manager.hpp).
//
// It writes <input base>.ptp (the NC program; NC Output File, Paper Tape or
// MDF Defined) and <input base>.lis (the listing; Listing Output File or MDF
// Defined), both or neither. The listing gives each CL record (Commentary
// Yes) and the blocks it made, Packed or in Column format.
//
// Exit status: 0 done, 2 no usable environment file, 3 an input that cannot
// be read, 4 a handler or definition that fails, 5 outputs that cannot be
// written.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/cam/output_manager.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace {

constexpr std::size_t kMaxEnvironmentBytes = 64 * 1024;
constexpr std::size_t kMaxLineBytes = 4096;
constexpr int kExitEnvironment = 2;
constexpr int kExitInput = 3;
constexpr int kExitHandler = 4;
constexpr int kExitOutput = 5;

struct Failure {
  int code;
  std::string message;
};

// The parameters of the environment file: known keys only, each at most once.
std::map<std::string, std::string> read_environment(const char* name) {
  if (!name || !*name) throw Failure{kExitEnvironment, "ZQII_ENV_FILE is not set"};
  if (!CFI_is_file(name)) throw Failure{kExitEnvironment, std::string("no environment file ") + name};
  std::ifstream in(name, std::ios::binary);
  std::string text(kMaxEnvironmentBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxEnvironmentBytes) throw Failure{kExitEnvironment, "the environment file is too large"};
  static const char* const kKeys[] = {"POSTPROCESSOR", "INPUT",        "INPUT_BASE", "MDF",
                                      "NC_OUTPUT",     "NC_FILE",      "LISTING_OUTPUT", "LISTING_FILE",
                                      "UNITS",         "FORMAT",       "COMMENTARY"};
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty()) continue;
    const std::size_t equals = line.find('=');
    const std::string key = line.substr(0, equals);
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (equals == std::string::npos || !known)
      throw Failure{kExitEnvironment, "environment file line " + std::to_string(number) + " is not understood"};
    if (!values.emplace(key, line.substr(equals + 1)).second)
      throw Failure{kExitEnvironment, "environment file line " + std::to_string(number) + " repeats " + key};
  }
  for (const char* needed : {"INPUT", "INPUT_BASE", "MDF"})
    if (values[needed].empty()) throw Failure{kExitEnvironment, std::string("the environment file names no ") + needed};
  return values;
}

int number_of(const std::map<std::string, std::string>& values, const char* key, int fallback) {
  const auto found = values.find(key);
  if (found == values.end() || found->second.size() != 1 || found->second[0] < '0' || found->second[0] > '9')
    return fallback;
  return found->second[0] - '0';
}

// A CL record of any of the inputs: the text after a CLSF line number and
// TAB, a CL file's sequence number or an ISO block number.
std::string record_text(const std::string& line) {
  const std::size_t tab = line.find('\t');
  if (tab != std::string::npos) return line.substr(tab + 1);
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string::npos) return {};
  if (line[i] == 'N' && i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) ++i;
  const std::size_t digits = line.find_first_not_of("0123456789", i);
  if (digits != i && digits != std::string::npos && line[digits] == ' ') return line.substr(digits + 1);
  return line.substr(line.find_first_not_of(' '));
}

std::vector<std::string> split_values(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    out.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

struct Outputs {
  std::string program;
  std::string listing;
};

Outputs postprocess(const std::map<std::string, std::string>& env) {
  const std::string mdf = env.at("MDF");
  const std::size_t dot = mdf.rfind('.');
  const std::size_t slash = mdf.rfind('/');
  const std::string handler =
      (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? mdf.substr(0, dot) : mdf) + ".tcl";
  std::unique_ptr<ZQS::ZAD_POSTPROCESSOR> post;
  try {
    post = ZAD_POST_create_without_debug(mdf.c_str(), handler.c_str(), "");
  } catch (const host::Error& e) {
    throw Failure{kExitHandler, e.what()};
  }
  const int units = number_of(env, "UNITS", 7);
  const bool column = number_of(env, "FORMAT", 1) == 2;
  const bool commentary = number_of(env, "COMMENTARY", 1) == 1;
  post->set_variable("mom_output_unit", units == 5 ? "IN" : "MM");

  const std::string input = env.at("INPUT");
  if (!CFI_is_file(input.c_str())) throw Failure{kExitInput, "the CL input " + input + " cannot be read"};
  std::ifstream in(input, std::ios::binary);
  Outputs out;
  long record = 0;
  auto run = [&](const char* event, const std::string& cl) {
    try {
      post->run_event(event);
    } catch (const host::Error& e) {
      throw Failure{kExitHandler, "record " + std::to_string(record) + ": " + e.what()};
    }
    const std::string& blocks = post->event_output();
    out.program += blocks;
    if (commentary && !cl.empty()) out.listing += "(" + cl + ")\n";
    std::istringstream made(blocks);
    std::string block;
    while (std::getline(made, block)) {
      if (column) {
        std::string numbered = std::to_string(record);
        numbered.insert(0, numbered.size() < 8 ? 8 - numbered.size() : 0, ' ');
        out.listing += numbered + "  " + block + "\n";
      } else {
        out.listing += block + "\n";
      }
    }
  };
  run("Start_of_Program", "");
  bool rapid = false;
  std::string line;
  while (std::getline(in, line)) {
    ++record;
    if (line.size() > kMaxLineBytes) throw Failure{kExitInput, "record " + std::to_string(record) + " is too long"};
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string text = record_text(line);
    const std::size_t slash_at = text.find('/');
    const std::string word = text.substr(0, slash_at);
    const std::vector<std::string> values =
        slash_at == std::string::npos ? std::vector<std::string>{} : split_values(std::string_view(text).substr(slash_at + 1));
    if (word == "TOOL PATH" || word == "SUBPATH") {
      post->set_variable("mom_operation_name", values.empty() ? "" : values[0]);
      post->set_variable("mom_tool_name", values.size() >= 3 ? values[2] : "");
      run("Start_of_Path", text);
    } else if (word == "END-OF-PATH") {
      run("End_of_Path", text);
    } else if (word == "RAPID") {
      rapid = true;
    } else if (word == "FEDRAT" && !values.empty()) {
      post->set_variable("mom_feed_rate", values[0] == "FPM" || values[0] == "FPR" ? values.at(1) : values[0]);
      run("Feed_Change", text);
    } else if (word == "GOTO" && values.size() >= 3) {
      post->set_variable("mom_pos_x", values[0]);
      post->set_variable("mom_pos_y", values[1]);
      post->set_variable("mom_pos_z", values[2]);
      run(rapid ? "Rapid_Move" : "Linear_Move", text);
      rapid = false;
    }
  }
  if (in.bad()) throw Failure{kExitInput, "the CL input " + input + " cannot be read"};
  run("End_of_Program", "");
  return out;
}

}  // namespace

int main() {
  host::ScriptedDriver driver;
  host::ScopedHost scoped(driver);
  try {
    const std::map<std::string, std::string> env = read_environment(std::getenv("ZQII_ENV_FILE"));
    const Outputs outputs = postprocess(env);
    const int nc = number_of(env, "NC_OUTPUT", 1);
    const int listing = number_of(env, "LISTING_OUTPUT", 1);
    const std::string base = env.at("INPUT_BASE");
    std::vector<host::FileWrite> files;
    if (nc == 1 || nc == 2 || nc == 4) files.push_back({base + ".ptp", outputs.program});
    if (listing == 1 || listing == 5) files.push_back({base + ".lis", outputs.listing});
    if (listing == 2 || listing == 3) std::cout << outputs.listing;
    try {
      host::write_files_together(files);
    } catch (const host::Error& e) {
      throw Failure{kExitOutput, e.what()};
    }
  } catch (const Failure& f) {
    std::cerr << "samplepost: " << f.message << "\n";
    return f.code;
  }
  return 0;
}
