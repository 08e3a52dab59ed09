/*
 * Sets up the host that one fuzz input runs in, and writes files, runs dialogs and builds work
 * files for the targets. A Session ties a driver to a ScopedHost when built and asks for the leak
 * report when destroyed, so a target must release its objects before then.
 */
#include "fuzz_common.hpp"

#include <cstring>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "framework/ui_param.hpp"
#include "host/cam/undo.hpp"
#include "host/file.hpp"
#include "host/loader.hpp"
#include "param_dialog_run.hpp"

namespace camui::fuzz {

Session::Session() : host_(std::make_unique<host::ScopedHost>(ui)) {
  host::set_module_directory(CAMHOST_MODULE_DIR);
  ui.endOfInput();
}

// The members are declared in this order too: the console driver refers to the two streams, and
// the host to the driver.
Session::Session(std::string console_input)
    : console_in_(std::move(console_input)),
      console_(std::make_unique<host::ConsoleDriver>(console_in_, console_out_, false)),
      host_(std::make_unique<host::ScopedHost>(*console_)) {
  host::set_module_directory(CAMHOST_MODULE_DIR);
}

Session::~Session() {
  // Must come before the leak report, which reads the state left after the marks are gone.
  UNDO_ZQ_delete_all_marks();
  const auto leaks = (*host_)->leakReport();
  for (const auto& line : leaks) std::fprintf(stderr, "left alive: %s\n", line.c_str());
  if (!leaks.empty()) std::abort();
  host_.reset();
}

std::filesystem::path Session::write_file(const std::string& name, std::string_view bytes) {
  const auto path = host::temp_directory() / name;
  // Binary mode keeps line ends as given; the stream closes on return, so the caller can read the
  // file at once.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

int run_param_dialog(ZQS::PARAM* object, const CAM_item_id_s* items, int count) {
  return param_dialog::run(object, const_cast<CAM_item_id_s*>(items), count, "Items", "Specify values");
}

ED_descriptor make_work_file(int kind, const std::vector<std::string>& lines) {
  const int unit = 1;
  char field[ED_NAME_CHARS];
  // The name field is blank-filled and has no terminating NUL.
  std::memset(field, ' ', sizeof field);
  int status = 0;
  ed01(&unit, field, &kind, &status);
  ED_descriptor descriptor{};
  int opened = 0;
  ed02(&unit, &descriptor, &opened);
  double position[2] = {0.0, 10.0};
  ed11(&unit, &descriptor, &status);
  for (const std::string& line : lines) {
    const int length = static_cast<int>(line.size());
    const double number = 0.0;
    // The status is not tested, so a refused line does not stop the later ones.
    ed28(&unit, &descriptor, position, line.data(), &length, &number, &status);
  }
  ed12(&unit, &descriptor, &status);
  ed03(&unit, &descriptor, &status);
  return descriptor;
}

}  // namespace camui::fuzz
