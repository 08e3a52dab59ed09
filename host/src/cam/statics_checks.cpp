/*
 * Runs static checks by name: each entry point passes its own name to run_check, which notes it
 * and calls the function registered under it. The registered functions and the list of names run
 * share one context slot, so both belong to the current context.
 */
#include "host/cam/statics_checks.hpp"

#include <map>

#include "host/context.hpp"

namespace host::cam {
namespace {
struct StaticsState {
  std::map<std::string, std::function<int()>> checks;
  std::vector<std::string> run;
};
StaticsState& statics_checks_state() { return context().slot<StaticsState>(); }

int run_check(const char* name) {
  StaticsState& s = statics_checks_state();
  // The name is noted before the lookup, so a check with nothing registered still shows up in the
  // list.
  s.run.emplace_back(name);
  auto it = s.checks.find(name);
  // An empty function counts as none and gives 0, since calling an empty std::function throws.
  return it != s.checks.end() && it->second ? it->second() : 0;
}
}  // namespace

// Setting a name again replaces its earlier function.
void set_statics_check(const std::string& name, std::function<int()> check) { statics_checks_state().checks[name] = std::move(check); }
const std::vector<std::string>& statics_checks_run() { return statics_checks_state().run; }

}  // namespace host::cam

int CMEM_check_statics() { return host::cam::run_check("CMEM_check_statics"); }
int OPR_check_statics() { return host::cam::run_check("OPR_check_statics"); }
int RING_check_statics() { return host::cam::run_check("RING_check_statics"); }
int PTP_check_statics() { return host::cam::run_check("PTP_check_statics"); }
int WE_check_static_pointers() { return host::cam::run_check("WE_check_static_pointers"); }
int BND_check_statics() { return host::cam::run_check("BND_check_statics"); }
int SUBOP_check_statics() { return host::cam::run_check("SUBOP_check_statics"); }
int MF_check_statics() { return host::cam::run_check("MF_check_statics"); }
int CLSF_check_statics() { return host::cam::run_check("CLSF_check_statics"); }
int MCE_check_statics() { return host::cam::run_check("MCE_check_statics"); }
