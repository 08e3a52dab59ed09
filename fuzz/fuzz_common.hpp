// What every fuzz target shares: a fresh host context per input, with a
// scripted driver or with the console driver over a given text (which
// cancels a waiting dialog and takes a message box's first button when its
// input ends, so that no input can hang a target), the input written to a
// file for the readers that take a path, and a parameter dialog run the way
// the framework runs every one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/cam/items_list.hpp"
#include "host/cam/work_area.hpp"
#include "host/context.hpp"
#include "host/toolkit/console_driver.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace ZQS {
class PARAM;
}

namespace camui::fuzz {

// The input as text.
inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Takes the input's first line (without its '\n') off the input.
inline std::string take_line(std::string_view& input) {
  const std::size_t end = input.find('\n');
  const std::string_view line = input.substr(0, end);
  input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  return std::string(line);
}

// A fresh host context for one input; with `console_input`, the console
// driver reads its steps from that text, otherwise the scripted driver
// serves the dialogs, and the steps a target queues are all the user types:
// a prompt that asks again after them (a refused entry) meets the end of the
// input and is cancelled, as it would be for a person who stopped typing. When it ends, anything the reader left alive (pools,
// objects) is a leak: the target aborts so that libFuzzer keeps the input.
class Session {
 public:
  Session();
  explicit Session(std::string console_input);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  host::ScriptedDriver ui;
  host::HostContext& ctx() { return **host_; }

  // Writes `bytes` as the file `name` in the context's private temporary
  // directory and answers its path.
  std::filesystem::path write_file(const std::string& name, std::string_view bytes);

 private:
  std::istringstream console_in_;
  std::ostringstream console_out_;
  std::unique_ptr<host::ConsoleDriver> console_;
  std::unique_ptr<host::ScopedHost> host_;
};

// Runs a parameter dialog over `object` with the items, as the framework
// runs each one (create, load, build, show, store); answers the dialog's
// answer.
int run_param_dialog(ZQS::PARAM* object, const CAM_item_id_s* items, int count);

// Makes the work file of unit 1 (of `kind`, unnamed) holding `lines`,
// numbered by the work area with the position's increment 10 (lines the
// work area refuses are left out), saved with its current record the last
// line; answers its descriptor.
ED_descriptor make_work_file(int kind, const std::vector<std::string>& lines);

}  // namespace camui::fuzz
