// The library values Reset from Table reads: each input line is the text of
// one machining-data variable ("surface_speed", "feed_per_tooth", the three
// percentages and the three that default to 100, in that order; a line
// "-" or a missing line leaves its variable unset). The texts reach the
// library interpreter as variables and come back as they went in, never
// run; the reader either takes every value as a number in range or names
// the first that is not and writes nothing.
#include "fuzz_common.hpp"
#include "host/tcl/zad_tcl.hpp"
#include "tools/ui_topr_feeds.hpp"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr const char* kResetVariables[] = {"surface_speed",     "feed_per_tooth",     "engage_percent",
                                           "retract_percent",   "first_cut_percent",  "accelerate_percent",
                                           "decelerate_percent", "profile_percent"};

bool percent_in_range(int value) { return value >= 0 && value <= UI_TOPR_kMaxLibraryPercent; }

bool real_in_range(double value) { return std::isfinite(value) && value >= 0.0 && value <= UI_TOPR_kMaxLibraryValue; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  std::string_view input = camui::fuzz::as_text(data, size);
  ZAD_TCL tcl;
  bool ran = false;
  tcl.create_command("exit", [&ran](ZAD_TCL&, const std::vector<std::string>&) {
    ran = true;
    return std::string();
  });
  for (const char* name : kResetVariables) {
    if (input.empty()) break;
    const std::string text = camui::fuzz::take_line(input);
    if (text == "-") continue;
    tcl.set_variable(name, text);
    if (tcl.ask_variable(name) != text) std::abort();
  }
  UI_TOPR_reset_values_s values;
  values.surface_speed = -7.0;  // a value no successful read leaves
  const std::string error = UI_TOPR_read_reset_values(
      [&tcl](const char* name) -> std::optional<std::string> {
        if (!tcl.has_variable(name)) return std::nullopt;
        return tcl.ask_variable(name);
      },
      &values);
  if (ran) std::abort();  // a value is never run as a command
  if (error.empty()) {
    if (!real_in_range(values.surface_speed) || !real_in_range(values.feed_per_tooth)) std::abort();
    for (int percent : {values.engage_percent, values.retract_percent, values.first_cut_percent,
                        values.accelerate_percent, values.decelerate_percent, values.profile_percent})
      if (!percent_in_range(percent)) std::abort();
    // The arithmetic of the reset stays finite.
    const double cut = values.feed_per_tooth;
    if (!std::isfinite(values.retract_percent * cut / 100.0) || !std::isfinite(values.profile_percent * cut / 100.0))
      std::abort();
  } else {
    if (values.surface_speed != -7.0) std::abort();  // nothing written
    if (error.size() > 200) std::abort();             // the quoted text is cut
  }
  return 0;
}
