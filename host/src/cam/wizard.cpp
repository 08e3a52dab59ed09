/*
 * Answers lookups of named integers, reals and texts from maps held by the object, and keeps the
 * wizard library's init count, run list and preset answer in one record in the host context's
 * slot.
 */
#include "host/cam/wizard.hpp"

#include "host/context.hpp"
#include "host/toolkit/items.hpp"

namespace ZQS {

// An unknown name reads as 0, the same as a stored 0.
int UI_WIZD::ask_integer(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

double UI_WIZD::ask_real(const std::string& name) const {
  auto it = reals_.find(name);
  return it == reals_.end() ? 0.0 : it->second;
}

// Only `status` tells a missing name (1) from a stored empty text (0); it may be null.
std::string UI_WIZD::ask_text(const std::string& name, int* status) const {
  auto it = texts_.find(name);
  if (status) *status = it == texts_.end() ? 1 : 0;
  return it == texts_.end() ? std::string() : it->second;
}

int UI_WIZD::edit(PARAM*) {
  ++edits_;
  return MT_ANSWER_OK;
}

}  // namespace ZQS


// ---- the wizard library's modules ----------------------------------------------

namespace {
struct WizardModules {
  int inits = 0;
  std::vector<host::cam::WizardRun> runs;
  int answer = 0;
};
WizardModules& wizard_modules() { return host::context().slot<WizardModules>(); }
}  // namespace

namespace host::cam {
void note_wizard_init() { ++wizard_modules().inits; }
void note_wizard_run(WizardRun run) { wizard_modules().runs.push_back(std::move(run)); }
int wizard_inits() { return wizard_modules().inits; }
// Refers to the live list: a later note_wizard_run can move its elements, so hold no references to
// them across one.
const std::vector<WizardRun>& wizard_runs() { return wizard_modules().runs; }
void set_wizard_answer(int answer) { wizard_modules().answer = answer; }
int wizard_answer() { return wizard_modules().answer; }
}  // namespace host::cam
