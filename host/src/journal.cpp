#include "host/journal.hpp"

#include <map>

#include "host/context.hpp"

namespace {

struct Offer {
  std::function<std::unique_ptr<ZQS::JAM::Interface>()> make;
  std::unique_ptr<ZQS::JAM::Interface> journalled, unjournalled;
};

// The host's own interfaces, offered in every context.
std::vector<std::pair<std::string, std::function<std::unique_ptr<ZQS::JAM::Interface>()>>>& builtins() {
  static std::vector<std::pair<std::string, std::function<std::unique_ptr<ZQS::JAM::Interface>()>>> list;
  return list;
}

struct JournalState {
  std::map<std::string, Offer> offers;
  std::vector<std::string> lines;
  int pauses = 0;
  JournalState() {
    for (const auto& [name, make] : builtins()) offers[name].make = make;
  }
};

JournalState& state() { return host::context().slot<JournalState>(); }

ZQS::JAM::Interface* look_up(const char* name, bool journalled) {
  if (!name) return nullptr;
  auto it = state().offers.find(name);
  if (it == state().offers.end()) return nullptr;
  auto& instance = journalled ? it->second.journalled : it->second.unjournalled;
  if (!instance) {
    instance = it->second.make();
    instance->SetJournalled(journalled);
  }
  return instance.get();
}

}  // namespace

namespace ZQS::JAM {

void Interface::Record(const std::string& line) const {
  if (journalled_ && state().pauses == 0) state().lines.push_back(line);
}

Interface* ClassInitializer::GetJournalledInterface(const char* name) { return look_up(name, true); }
Interface* ClassInitializer::GetUnjournalledInterface(const char* name) { return look_up(name, false); }

}  // namespace ZQS::JAM

void JAM_pause_recording() { ++state().pauses; }
void JAM_resume_recording() {
  if (state().pauses > 0) --state().pauses;
}
bool JAM_is_recording_paused() { return state().pauses > 0; }

namespace host {

void register_journal_interface(const std::string& name, std::function<std::unique_ptr<ZQS::JAM::Interface>()> make) {
  Offer& offer = state().offers[name];
  offer = Offer{std::move(make), nullptr, nullptr};
}

const std::vector<std::string>& journal() { return state().lines; }

// Registers a built-in interface of the host (from its static initialisers).
bool register_builtin_journal_interface(const std::string& name,
                                        std::function<std::unique_ptr<ZQS::JAM::Interface>()> make) {
  builtins().emplace_back(name, std::move(make));
  return true;
}

}  // namespace host
