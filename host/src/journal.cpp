/*
 * Keeps a journal of text lines and a table of named interfaces, both held in the context's
 * JournalState. Built-in interfaces enter a process-wide list during static initialisation, and
 * each new JournalState copies their factories. A lookup by name then makes the instance on first
 * request, and the Session methods do their undo work first and call Record last, so a request
 * that raises leaves no line.
 */
#include "host/journal.hpp"

#include <map>
#include <string>

#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"

namespace {

// Each name has up to two instances, since the journalled flag belongs to the instance: a caller
// of the unjournalled one must not switch recording off for a caller of the other.
struct Offer {
  std::function<std::unique_ptr<ZQS::JAM::Interface>()> make;
  std::unique_ptr<ZQS::JAM::Interface> journalled, unjournalled;
};

// The host's own interfaces, offered in every context.
std::vector<std::pair<std::string, std::function<std::unique_ptr<ZQS::JAM::Interface>()>>>& builtins() {
  // A local static is built on first use, so registrations from static initialisers work whatever
  // order the source files are initialised in.
  static std::vector<std::pair<std::string, std::function<std::unique_ptr<ZQS::JAM::Interface>()>>> list;
  return list;
}

struct JournalState {
  std::map<std::string, Offer> offers;
  std::vector<std::string> lines;
  int pauses = 0;
  // The built-in list is read once, here: a built-in registered later does not reach a state that
  // already exists.
  JournalState() {
    for (const auto& [name, make] : builtins()) offers[name].make = make;
  }
};

JournalState& journal_state() { return host::context().slot<JournalState>(); }

// Returns null for a null or unknown name. The offer keeps ownership, so callers must not delete
// the result.
ZQS::JAM::Interface* look_up(const char* name, bool journalled) {
  if (!name) return nullptr;
  auto it = journal_state().offers.find(name);
  if (it == journal_state().offers.end()) return nullptr;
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
  // Both conditions are needed: the unjournalled instance never writes, and the journalled one is
  // silent while any pause is open.
  if (journalled_ && journal_state().pauses == 0) journal_state().lines.push_back(line);
}

Interface* ClassInitializer::GetJournalledInterface(const char* name) { return look_up(name, true); }
Interface* ClassInitializer::GetUnjournalledInterface(const char* name) { return look_up(name, false); }

}  // namespace ZQS::JAM

// Pauses nest: after two pauses, one resume still leaves recording off. A resume without a pause
// is ignored, so the count never goes below 0.
void JAM_pause_recording() { ++journal_state().pauses; }
void JAM_resume_recording() {
  if (journal_state().pauses > 0) --journal_state().pauses;
}
bool JAM_is_recording_paused() { return journal_state().pauses > 0; }

namespace host {

void register_journal_interface(const std::string& name, std::function<std::unique_ptr<ZQS::JAM::Interface>()> make) {
  Offer& offer = journal_state().offers[name];
  // Registering a name again replaces the factory and destroys both instances, so pointers
  // obtained earlier for that name must no longer be used.
  offer = Offer{std::move(make), nullptr, nullptr};
}

const std::vector<std::string>& journal() { return journal_state().lines; }

// Registers a built-in interface of the host (from its static initialisers).
bool register_builtin_journal_interface(const std::string& name,
                                        std::function<std::unique_ptr<ZQS::JAM::Interface>()> make) {
  builtins().emplace_back(name, std::move(make));
  return true;
}

}  // namespace host

// ---- "Session" ------------------------------------------------------------------

namespace {

// The constant exists for its initialiser, which registers "Session" before any lookup.
const bool kSessionRegistered =
    host::register_builtin_journal_interface("Session", [] { return std::make_unique<ZQS::JAM::Session>(); });

std::string quoted(const char* name) { return std::string("\"") + (name ? name : "") + "\""; }

// A mark number wins over the name: 7 gives "undo mark 7", while UNDO_kNoMark with "start" gives
// the quoted name instead.
std::string mark_text(int mark, const char* name) {
  return mark != UNDO_kNoMark ? "undo mark " + std::to_string(mark) : "undo mark named " + quoted(name);
}

// Raises the log's answer for a mark that is not set.
void check_mark(int answer_code, int mark, const char* name) {
  if (answer_code != 0) ERROR_raise(UNDO_kNoSuchMark, __FILE__, __LINE__, "there is no " + mark_text(mark, name));
}

}  // namespace

namespace ZQS::JAM {

void Session::SetUndoMark(int visibility, const char* name, int* mark) {
  if (visibility != kVisible && visibility != kInvisible)
    ERROR_raise(UNDO_kBadRequest, __FILE__, __LINE__,
                "the visibility of an undo mark is 0 or 1, not " + std::to_string(visibility));
  const int id = UNDO_ZQ_set_mark(visibility == kVisible ? UNDO_VISIBLE : UNDO_INVISIBLE, name);
  if (mark) *mark = id;
  Record("Session.SetUndoMark(" + std::to_string(visibility) + ", " + quoted(name) + ")");
}

void Session::UndoToMarkByName(const char* name) {
  // The name is looked up before undoing, so an unknown one is reported with nothing undone.
  check_mark(UNDO_ZQ_find_mark(name) == UNDO_kNoMark ? 1 : 0, UNDO_kNoMark, name);
  UNDO_ZQ_undo_to_mark(UNDO_kNoMark, name);
  Record("Session.UndoToMarkByName(" + quoted(name) + ")");
}

void Session::UndoToMark(int mark, const char* name) {
  // The undo call answers 1 for success, while check_mark takes 0 as success, hence the swap.
  check_mark(UNDO_ZQ_undo_to_mark(mark, name) == 1 ? 0 : 1, mark, name);
  Record("Session.UndoToMark(" + std::to_string(mark) + ", " + quoted(name) + ")");
}

void Session::DeleteUndoMark(int mark, const char* name, bool later) {
  check_mark(later ? UNDO_ZQ_delete_to_mark(mark, name) : UNDO_ZQ_delete_mark(mark, name), mark, name);
  Record("Session.DeleteUndoMark(" + std::to_string(mark) + ", " + quoted(name) + ", " + (later ? "true" : "false") +
         ")");
}

}  // namespace ZQS::JAM
