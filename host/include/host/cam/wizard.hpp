// The manufacturing wizard (wizard library, loaded at run time): variables by
// name and an edit operation for parameter objects. The running wizard is the
// one the CAM UI session holds while the wizard preference is on.
#pragma once

#include <map>
#include <string>

namespace ZQS {

class PARAM;

class UI_WIZD {
 public:
  virtual ~UI_WIZD() = default;
  int ask_integer(const std::string& name) const;
  double ask_real(const std::string& name) const;
  // Status 0 when the variable exists.
  std::string ask_text(const std::string& name, int* status) const;
  void set_integer(const std::string& name, int value) { ints_[name] = value; }
  void set_real(const std::string& name, double value) { reals_[name] = value; }
  void set_text(const std::string& name, std::string value) { texts_[name] = std::move(value); }
  // Edits the object the wizard's way; answers a dialog answer.
  virtual int edit(PARAM* param);
  int edits() const { return edits_; }

 private:
  std::map<std::string, int> ints_;
  std::map<std::string, double> reals_;
  std::map<std::string, std::string> texts_;
  int edits_ = 0;
};

}  // namespace ZQS


// ---- the wizard library's modules ----------------------------------------------
//
// The wizard library is two modules of the host's module directory
// (host/loader.hpp), opened in this order: "wizard_support" (the checks of a
// request) and "wizard_cam", which needs the support module's symbols and
// exports the two entry points
//   void WIZCAM_init_module();
//   int  WIZCAM_ask_wizard(const char* data, const char* configuration, const char* template_spec);
// The entry points report to the host context below. The wizard answers
// the host's configured answer (0 by default); a request without data
// answers WIZCAM_NO_DATA.
#include <vector>

constexpr int WIZCAM_NO_DATA = -2;
using WIZCAM_init_module_fn = void (*)();
using WIZCAM_ask_wizard_fn = int (*)(const char* data, const char* configuration, const char* template_spec);

namespace host::cam {

struct WizardRun {
  std::string data;
  std::string configuration;
  std::string template_spec;
};
// Called by the modules.
void note_wizard_init();
void note_wizard_run(WizardRun run);
// What the wizard did in this context.
int wizard_inits();
const std::vector<WizardRun>& wizard_runs();
void set_wizard_answer(int answer);
int wizard_answer();

}  // namespace host::cam
