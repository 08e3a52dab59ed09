#include "host/context.hpp"

#include <iostream>
#include <map>
#include <mutex>
#include <typeindex>

#include "context_state.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/pool.hpp"

namespace host {
HostContext* detail::current_context = nullptr;

// Pool bookkeeping lives in pool.cpp; the context only asks for the report and
// frees what is left at its end.
std::vector<std::string> pool_leak_lines(const ContextState& state);
void pool_release_all(ContextState& state);

HostContext::HostContext(UiDriver& driver) : driver_(&driver), state_(new ContextState) { prepare_process_for_files(); }

HostContext::~HostContext() {
  // A module's state may reach other modules while it is destroyed (an object
  // store destroying objects that tell the undo log): empty the slots in
  // rounds, so a slot made again meanwhile is destroyed too.
  while (!state_->slots.empty()) {
    auto slots = std::move(state_->slots);
    state_->slots.clear();
    slot_index_.clear();
    slots.clear();
  }
  for (const auto& line : leakReport()) std::cerr << "host leak report: " << line << '\n';
  pool_release_all(*state_);
  delete state_;
}

bool HostContext::debugFlag(const std::string& name) const { return state_->debug_flags.count(name) != 0; }

void HostContext::setDebugFlag(const std::string& name, bool on) {
  if (on)
    state_->debug_flags.insert(name);
  else
    state_->debug_flags.erase(name);
}

std::size_t HostContext::slotNumber(const std::type_info& type) {
  // Never destroyed: a context ending during the program's exit may still
  // number a type.
  static auto* guard = new std::mutex;
  static auto* numbers = new std::map<std::type_index, std::size_t>;
  const std::lock_guard<std::mutex> lock(*guard);
  return numbers->try_emplace(type, numbers->size()).first->second;
}

void* HostContext::slotFor(std::size_t number, const std::type_info& type, SlotMake make, SlotFree free) {
  auto& index = slot_index_;
  if (number < index.size() && index[number]) return index[number];
  auto found = state_->slots.find(type);
  void* made = found != state_->slots.end() ? found->second.get()
                                            : state_->slots.emplace(type, ContextState::Slot(make(), free)).first->second.get();
  if (number >= index.size()) index.resize(number + 1, nullptr);
  index[number] = made;
  return made;
}

const std::vector<std::string>& HostContext::log() const { return state_->log; }
void HostContext::appendLog(std::string line) { state_->log.push_back(std::move(line)); }

std::vector<std::string> HostContext::leakReport() const {
  auto lines = pool_leak_lines(*state_);
  for (const auto& ctx : state_->help_stack) lines.push_back("help context still pushed: " + ctx);
  return lines;
}

unsigned int new_tag() { return context().state().next_tag++; }

void detail::no_context_installed() {
  throw Error(kSevereErrorCode, "no host context is installed", __FILE__, __LINE__, true);
}

ScopedHost::ScopedHost(UiDriver& driver) : ctx_(new HostContext(driver)), previous_(detail::current_context) {
  detail::current_context = ctx_;
}

// The context stays current while it ends, so that the per-context state of
// the modules can give back what it holds (pools) to this context.
ScopedHost::~ScopedHost() {
  delete ctx_;
  detail::current_context = previous_;
}

}  // namespace host

int MACH__checking_level() { return host::has_context() ? host::context().checkingLevel() : 0; }
bool RDEBUG_ask_flag(const char* name) { return host::has_context() && host::context().debugFlag(name); }
bool ZQUI_is_display_debug() { return RDEBUG_ask_flag("display_debug"); }

namespace {
struct CurrentApplication {
  int number = 0;
};
}  // namespace

int UI_ask_current_application() {
  return host::has_context() ? host::context().slot<CurrentApplication>().number : 0;
}
void host::set_current_application(int number) { host::context().slot<CurrentApplication>().number = number; }
