// Values reaching the Tcl interpreters: a text set as a variable comes back
// as it went in, is split as a list, and names a command without ever being
// run as a script.
// The input is the text; its first line also stands for a variable's name.
#include "fuzz_common.hpp"
#include "host/error.hpp"
#include "host/tcl/zad_tcl.hpp"

#include <cstdlib>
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
  try {
    tcl.eval_command(text);
  } catch (const host::Error&) {
  }
  // Only the command's own name runs it.
  if (probed != (text == "probe")) std::abort();
  return 0;
}
