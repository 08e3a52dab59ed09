// The sample postprocessor (host/cam/sample_postprocessor.hpp).
#include "host/cam/sample_postprocessor.hpp"

#include <cctype>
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
#include "host/cam/sample_postprocessor.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/file.hpp"

namespace {

constexpr std::size_t kSamplePostMaxEnvironmentBytes = 64 * 1024;
constexpr std::size_t kSamplePostMaxLineBytes = 4096;

struct SamplePostFailure {
  int code;
  std::string message;
};

std::map<std::string, std::string> samplepost_parse_environment(const std::string& text) {
  if (text.size() > kSamplePostMaxEnvironmentBytes) throw SamplePostFailure{SAMPLE_POST_EXIT_ENVIRONMENT, "the environment file is too large"};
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
      throw SamplePostFailure{SAMPLE_POST_EXIT_ENVIRONMENT, "environment file line " + std::to_string(number) + " is not understood"};
    if (!values.emplace(key, line.substr(equals + 1)).second)
      throw SamplePostFailure{SAMPLE_POST_EXIT_ENVIRONMENT, "environment file line " + std::to_string(number) + " repeats " + key};
  }
  for (const char* needed : {"INPUT", "INPUT_BASE", "MDF"})
    if (values[needed].empty()) throw SamplePostFailure{SAMPLE_POST_EXIT_ENVIRONMENT, std::string("the environment file names no ") + needed};
  return values;
}

std::map<std::string, std::string> samplepost_read_environment(const char* name) {
  if (!name || !*name) throw SamplePostFailure{SAMPLE_POST_EXIT_ENVIRONMENT, "ZQII_ENV_FILE is not set"};
  if (!CFI_is_file(name)) throw SamplePostFailure{SAMPLE_POST_EXIT_ENVIRONMENT, std::string("no environment file ") + name};
  std::ifstream in(name, std::ios::binary);
  std::string text(kSamplePostMaxEnvironmentBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return samplepost_parse_environment(text);
}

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
  if (tab != std::string::npos) return line.substr(tab + 1);
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string::npos) return {};
  if (line[i] == 'N' && i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) ++i;
  const std::size_t digits = line.find_first_not_of("0123456789", i);
  if (digits != i && digits != std::string::npos && line[digits] == ' ') return line.substr(digits + 1);
  return line.substr(line.find_first_not_of(' '));
}

std::vector<std::string> samplepost_values(std::string_view text) {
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

struct SamplePostOutputs {
  std::string program;
  std::string listing;
};

SamplePostOutputs samplepost_postprocess(const std::map<std::string, std::string>& env) {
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
  const int units = samplepost_number(env, "UNITS", 7);
  const bool column = samplepost_number(env, "FORMAT", 1) == 2;
  const bool commentary = samplepost_number(env, "COMMENTARY", 1) == 1;
  post->set_variable("mom_output_unit", units == 5 ? "IN" : "MM");

  const std::string input = env.at("INPUT");
  if (!CFI_is_file(input.c_str())) throw SamplePostFailure{SAMPLE_POST_EXIT_INPUT, "the CL input " + input + " cannot be read"};
  std::ifstream in(input, std::ios::binary);
  SamplePostOutputs out;
  long record = 0;
  auto run = [&](const char* event, const std::string& cl) {
    try {
      post->run_event(event);
    } catch (const host::Error& e) {
      throw SamplePostFailure{SAMPLE_POST_EXIT_HANDLER, "record " + std::to_string(record) + ": " + e.what()};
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
    if (line.size() > kSamplePostMaxLineBytes) throw SamplePostFailure{SAMPLE_POST_EXIT_INPUT, "record " + std::to_string(record) + " is too long"};
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string text = samplepost_record_text(line);
    const std::size_t slash_at = text.find('/');
    const std::string word = text.substr(0, slash_at);
    const std::vector<std::string> values =
        slash_at == std::string::npos ? std::vector<std::string>{} : samplepost_values(std::string_view(text).substr(slash_at + 1));
    if (word == "TOOL PATH" || word == "SUBPATH") {
      post->set_variable("mom_operation_name", values.empty() ? "" : values[0]);
      post->set_variable("mom_tool_name", values.size() >= 3 ? values[2] : "");
      run("Start_of_Path", text);
    } else if (word == "END-OF-PATH") {
      run("End_of_Path", text);
    } else if (word == "RAPID") {
      rapid = true;
    } else if (word == "FEDRAT" && !values.empty()) {
      const bool worded = (values[0] == "FPM" || values[0] == "FPR") && values.size() > 1;
      post->set_variable("mom_feed_rate", worded ? values[1] : values[0]);
      run("Feed_Change", text);
    } else if (word == "GOTO" && values.size() >= 3) {
      post->set_variable("mom_pos_x", values[0]);
      post->set_variable("mom_pos_y", values[1]);
      post->set_variable("mom_pos_z", values[2]);
      run(rapid ? "Rapid_Move" : "Linear_Move", text);
      rapid = false;
    }
  }
  if (in.bad()) throw SamplePostFailure{SAMPLE_POST_EXIT_INPUT, "the CL input " + input + " cannot be read"};
  run("End_of_Program", "");
  return out;
}

}  // namespace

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
    const SamplePostOutputs outputs = samplepost_postprocess(env);
    const int nc = samplepost_number(env, "NC_OUTPUT", 1);
    const int listing = samplepost_number(env, "LISTING_OUTPUT", 1);
    const std::string base = env.at("INPUT_BASE");
    std::vector<host::FileWrite> files;
    if (nc == 1 || nc == 2 || nc == 4) files.push_back({base + ".ptp", outputs.program});
    if (listing == 1 || listing == 5) files.push_back({base + ".lis", outputs.listing});
    if (listing == 2 || listing == 3) std::cout << outputs.listing;
    try {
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
