// Values reaching the Tcl interpreters: a text set as a variable comes back
// as it went in, is split as a list, and names a command without ever being
// run as a script; the interpreter stays a safe one whatever it is given.
// The input is the text; its first line also stands for a variable's name.
#include "fuzz_common.hpp"
#include "host/error.hpp"
#include "host/tcl/zad_tcl.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const std::string text(camui::fuzz::as_text(data, size));
  ZAD_TCL tcl;
  bool probed = false;
  tcl.create_command("probe", [&probed](ZAD_TCL&, const std::vector<std::string>&) {
    probed = true;
    return std::string();
  });
  tcl.set_variable("value", text);
  if (tcl.ask_variable("value") != text) std::abort();
  // A name Tcl does not take (such as "a{::") is refused with the host's error.
  const std::string name = text.substr(0, text.find('\n'));
  try {
    tcl.set_variable(name, text);
    if (tcl.ask_variable(name) != text) std::abort();
  } catch (const host::Error&) {
  }
  try {
    const std::vector<std::string> items = tcl.split_list(text);
    tcl.set_list_variable("rows", {items});
    const auto rows = tcl.ask_list_variable("rows");
    if (rows.size() != 1 || rows[0] != items) std::abort();
  } catch (const host::Error&) {
  }
  // The text names a command of a safe interpreter: only the command of
  // that name runs, and none reaches the process, its files or the network
  // (the text may well be "exit" or "cd /").
  const std::filesystem::path directory = std::filesystem::current_path();
  try {
    tcl.eval_command(text);
  } catch (const host::Error&) {
  }
  if (probed != (text == "probe")) std::abort();
  for (const char* unsafe : {"exit", "cd", "exec", "open", "socket", "source", "load", "file", "glob", "pwd"})
    if (tcl.has_command(unsafe)) std::abort();
  if (std::filesystem::current_path() != directory) std::abort();
  return 0;
}
