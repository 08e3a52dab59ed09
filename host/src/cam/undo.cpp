/*
 * Keeps an undo log: a list of records, each able to put one change back, and a list of marks that
 * remember where in the log they were set. Undoing to a mark runs the records after it from newest
 * to oldest, then takes the object model back to the step the mark began; the mark itself stays.
 * Deleting marks undoes nothing and drops records only when no earlier mark is left to use them.
 * Changes are logged only while a mark exists and no undo is running.
 */
#include "host/cam/undo.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "host/callback.hpp"
#include "host/context.hpp"
#include "host/om/object_model.hpp"

namespace {

// A registered handler; owns its data until it ran or was dropped.
class HandlerRecord {
 public:
  HandlerRecord(UNDO_handler_fn_t handler, void* data, UNDO_release_fn_t release)
      : handler_(handler), data_(data), release_(release) {}
  // The release function moves out of the source, so its destructor frees nothing and the data is
  // released once, by the new owner.
  HandlerRecord(HandlerRecord&& other) noexcept
      : handler_(other.handler_), data_(other.data_), release_(std::exchange(other.release_, nullptr)) {}
  HandlerRecord& operator=(HandlerRecord&& other) noexcept {
    if (this != &other) {
      // The data held so far is released before the other record's data takes its place, or it
      // would leak.
      free();
      handler_ = other.handler_;
      data_ = other.data_;
      release_ = std::exchange(other.release_, nullptr);
    }
    return *this;
  }
  HandlerRecord(const HandlerRecord&) = delete;
  HandlerRecord& operator=(const HandlerRecord&) = delete;
  ~HandlerRecord() { free(); }
  void run() const {
    if (handler_) handler_(data_);
  }

 private:
  void free() {
    // The pointer is cleared before the call, so a second free() finds nothing to release.
    if (release_) std::exchange(release_, nullptr)(data_);
  }
  UNDO_handler_fn_t handler_;
  void* data_;
  UNDO_release_fn_t release_;
};

// A change (an attribute of a parameter object, a name, the setup's
// structure, ...), with the action that puts it back.
struct ActionRecord {
  const void* owner;  // the changed object, or the setup whose structure changed
  std::function<void()> undo;
};

using Record = std::variant<ActionRecord, HandlerRecord>;

struct Mark {
  UNDO_mark_t id;
  std::string name;
  int visibility;
  // Taken from the size of the log when the mark is set: undoing to the mark runs the records from
  // this index on.
  std::size_t first_record;
  int object_step;  // the object model's undo step that the mark started
  bool important = false;
  std::vector<bool> saved_importance;  // what each set_mark_importance found, latest last
};

struct UndoState {
  std::vector<Record> records;
  std::vector<Mark> marks;
  // Only ever counts up, so the id of a deleted mark is not given out again.
  UNDO_mark_t next_id = 1;
  int ui_undo_off = 0;
  // A count rather than a flag, because a handler may itself start an undo; recording resumes when
  // the outermost one ends.
  int backing = 0;
  bool button_locked = false;
};

UndoState& undo_state() { return host::context().slot<UndoState>(); }

std::vector<Mark>::iterator find_mark(UndoState& s, UNDO_mark_t mark) {
  return std::find_if(s.marks.begin(), s.marks.end(), [mark](const Mark& m) { return m.id == mark; });
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  // Sizes are compared first, so std::equal cannot run past the end of b. The characters are taken
  // as unsigned because std::tolower is undefined for negative values other than EOF.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The mark named by id, or by name (the latest of that name) when the id is none.
std::vector<Mark>::iterator find_mark(UndoState& s, UNDO_mark_t mark, const char* name) {
  // An id wins over a name: if the id is unknown, the name is not tried.
  if (mark != UNDO_kNoMark) return find_mark(s, mark);
  if (!name) return s.marks.end();
  auto latest = std::find_if(s.marks.rbegin(), s.marks.rend(),
                             [name](const Mark& m) { return same_ignoring_case(m.name, name); });
  // A reverse iterator's base() lies one past its element, so one step back gives the same mark.
  return latest == s.marks.rend() ? s.marks.end() : std::prev(latest.base());
}

// Whether a change made now is recorded: there is a mark to undo to, and the
// change is not itself part of undoing (that would undo it twice later).
bool recording(const UndoState& s) { return !s.marks.empty() && s.backing == 0; }

// Holds the backing count up for the length of a scope, so it falls again even when an undo action
// throws.
class Backing {
 public:
  explicit Backing(UndoState& s) : s_(s) { ++s_.backing; }
  ~Backing() { --s_.backing; }
  Backing(const Backing&) = delete;
  Backing& operator=(const Backing&) = delete;

 private:
  UndoState& s_;
};

}  // namespace

UNDO_mark_t UNDO_ZQ_set_mark(int visibility, const char* name) {
  UndoState& s = undo_state();
  s.marks.push_back({s.next_id, name ? name : "", visibility, s.records.size(), OM_undo_begin_step(), false, {}});
  return s.next_id++;
}

// Returns 1 when the mark was found and 0 when not, unlike the delete functions, where 0 means
// success.
int UNDO_ZQ_undo_to_mark(UNDO_mark_t mark, const char* name) {
  UndoState& s = undo_state();
  auto it = find_mark(s, mark, name);
  if (it == s.marks.end()) return 0;
  // Copied now, as a handler run below may change the marks and leave the iterator dangling.
  const int object_step = it->object_step;
  Backing backing(s);
  // Taken out of the log first: a handler may use the log while it runs.
  std::vector<Record> undone(std::make_move_iterator(s.records.begin() + static_cast<long>(it->first_record)),
                             std::make_move_iterator(s.records.end()));
  s.records.resize(it->first_record);
  s.marks.erase(it + 1, s.marks.end());
  // Newest first: if a value went from 1 to 2 to 3, the log holds "back to 1" and then "back to
  // 2", and only the reverse order ends at 1.
  for (auto r = undone.rbegin(); r != undone.rend(); ++r) {
    if (auto* action = std::get_if<ActionRecord>(&*r))
      action->undo();
    else
      HandlerRecord(std::move(std::get<HandlerRecord>(*r))).run();  // released right after it ran
  }
  // Comes after the records have run, so their actions still meet the object model as it was
  // before the step back.
  OM_undo_to_step(object_step);
  return 1;
}

// With an earlier mark present only the mark goes, and its records now count towards that earlier
// mark.
int UNDO_ZQ_delete_mark(UNDO_mark_t mark, const char* name) {
  UndoState& s = undo_state();
  auto it = find_mark(s, mark, name);
  if (it == s.marks.end()) return UNDO_kNoSuchMark;
  if (it == s.marks.begin()) {
    // No mark before it: what changed up to the next mark can no longer be undone.
    const std::size_t end = it + 1 == s.marks.end() ? s.records.size() : (it + 1)->first_record;
    const std::size_t dropped = end - it->first_record;
    s.records.erase(s.records.begin() + static_cast<long>(it->first_record),
                    s.records.begin() + static_cast<long>(end));
    // The later marks move down with the log. With marks at 0, 3 and 5, deleting the first drops
    // three records and leaves the others at 0 and 2.
    for (auto later = it + 1; later != s.marks.end(); ++later) later->first_record -= dropped;
  }
  s.marks.erase(it);
  return 0;
}

// Removes the mark and all later ones without undoing. The records stay for the earlier marks and
// are cleared when none remain.
int UNDO_ZQ_delete_to_mark(UNDO_mark_t mark, const char* name) {
  UndoState& s = undo_state();
  auto it = find_mark(s, mark, name);
  if (it == s.marks.end()) return UNDO_kNoSuchMark;
  s.marks.erase(it, s.marks.end());
  if (s.marks.empty()) s.records.clear();
  return 0;
}

int UNDO_ZQ_delete_all_marks() {
  UndoState& s = undo_state();
  s.marks.clear();
  s.records.clear();
  return 0;
}

UNDO_mark_t UNDO_ZQ_find_mark(const char* name) {
  UndoState& s = undo_state();
  auto it = find_mark(s, UNDO_kNoMark, name);
  return it == s.marks.end() ? UNDO_kNoMark : it->id;
}

UNDO_mark_t UNDO_set_mark(const std::string& name) { return UNDO_ZQ_set_mark(UNDO_VISIBLE, name.c_str()); }
void UNDO_undo_to_mark(UNDO_mark_t mark) {
  if (mark != UNDO_kNoMark) UNDO_ZQ_undo_to_mark(mark, nullptr);
}
// Goes through UNDO_ZQ_delete_to_mark, so the marks set after this one are deleted too.
void UNDO_delete_mark(UNDO_mark_t mark) {
  if (mark != UNDO_kNoMark) UNDO_ZQ_delete_to_mark(mark, nullptr);
}

int UNDO_ask_mark_count() { return static_cast<int>(undo_state().marks.size()); }

// The context is tested first, since the state lives in it.
bool UNDO_is_recording() { return host::has_context() && recording(undo_state()); }

void UNDO_log_action(const void* owner, std::function<void()> undo) {
  if (!host::has_context() || !undo) return;
  UndoState& s = undo_state();
  if (!recording(s)) return;
  s.records.emplace_back(ActionRecord{owner, std::move(undo)});
}

// Must be called before the bytes change, and the address must still be valid when the undo runs.
// The saved copy belongs to the logged action. Plain memcpy puts it back, so this suits only data
// that may be copied byte by byte.
void UNDO_save_bytes(void* address, std::size_t length) {
  if (!address || length == 0) return;
  const auto* bytes = static_cast<const unsigned char*>(address);
  std::vector<unsigned char> copy(bytes, bytes + length);
  UNDO_log_action(address, [address, copy = std::move(copy)] { std::memcpy(address, copy.data(), copy.size()); });
}

// The pointer goes into the mark's own string: setting or deleting marks may invalidate it.
const char* UNDO_ask_mark_name(UNDO_mark_t mark) {
  UndoState& s = undo_state();
  auto it = find_mark(s, mark);
  return it == s.marks.end() ? nullptr : it->name.c_str();
}

int UNDO_ZQ_set_mark_importance(UNDO_mark_t mark) {
  UndoState& s = undo_state();
  auto it = find_mark(s, mark);
  if (it == s.marks.end()) return UNDO_kNoSuchMark;
  // The old value is stacked so that set and restore calls can nest: after two sets on an
  // unimportant mark, the first restore leaves it important and the second does not.
  it->saved_importance.push_back(it->important);
  it->important = true;
  return 0;
}

int UNDO_ZQ_restore_mark_importance(UNDO_mark_t mark) {
  UndoState& s = undo_state();
  auto it = find_mark(s, mark);
  if (it == s.marks.end()) return UNDO_kNoSuchMark;
  if (it->saved_importance.empty()) return UNDO_kBadRequest;
  it->important = it->saved_importance.back();
  it->saved_importance.pop_back();
  return 0;
}

// Gives -1 for an unknown mark, otherwise 1 or 0.
int UNDO_ask_mark_importance(UNDO_mark_t mark) {
  UndoState& s = undo_state();
  auto it = find_mark(s, mark);
  return it == s.marks.end() ? -1 : it->important ? 1 : 0;
}

int UNDO_ask_mark_visibility(UNDO_mark_t mark) {
  UndoState& s = undo_state();
  auto it = find_mark(s, mark);
  return it == s.marks.end() ? -1 : it->visibility;
}

void UNDO_forget_owner(const void* owner) {
  if (!host::has_context() || !owner) return;
  std::erase_if(undo_state().records, [owner](const Record& r) {
    const auto* action = std::get_if<ActionRecord>(&r);
    return action && action->owner == owner;
  });
}

void UNDO_ZQ_register_undo_handler(UNDO_handler_fn_t handler, void* data, UNDO_release_fn_t release) {
  // Takes over the data before the recording test, so the caller has given it up on both paths.
  HandlerRecord record(handler, data, release);
  UndoState& s = undo_state();
  if (!recording(s)) return;  // nothing to undo to: the record frees its data
  s.records.emplace_back(std::move(record));
}

bool UNDO_is_backing() { return undo_state().backing > 0; }

// True only for the caller that took the lock; if it was held already, the old value is true and
// the result false. Locks are not counted, so one unlock opens it.
bool lock_undo_button() { return !std::exchange(undo_state().button_locked, true); }
void unlock_undo_button() { undo_state().button_locked = false; }
bool UNDO_ask_undo_button_locked() { return undo_state().button_locked; }

namespace {
// Lives outside the context's state, so one listener serves all contexts.
UNDO_user_undo_listener_t user_undo_listener = nullptr;
}  // namespace

void UNDO_set_user_undo_listener(UNDO_user_undo_listener_t listener) { user_undo_listener = listener; }

// Goes back to the latest visible mark, taking along whatever was done under invisible marks set
// after it. False means the button is locked or no visible mark exists.
bool UNDO_user_undo() {
  UndoState& s = undo_state();
  if (s.button_locked) return false;
  auto visible =
      std::find_if(s.marks.rbegin(), s.marks.rend(), [](const Mark& m) { return m.visibility == UNDO_VISIBLE; });
  if (visible == s.marks.rend()) return false;
  // The id is kept rather than the iterator, which the listener could invalidate by changing the
  // marks.
  const UNDO_mark_t mark = visible->id;
  // The listener (the navigators' module roots) hears of the user's undo
  // before it and after it, while the mark is still set.
  if (user_undo_listener) user_undo_listener(mark, true);
  UNDO_ZQ_undo_to_mark(mark, nullptr);
  if (user_undo_listener) user_undo_listener(mark, false);
  // The mark has to go, or the next user undo would find it again instead of the visible mark
  // before it.
  UNDO_ZQ_delete_to_mark(mark, nullptr);
  CALLBACK_call_list(ZQUI_UNDO_ask_post_user_undo_reason(), nullptr);
  return true;
}

void UNDO_ZQ_disable_ui_undo() { ++undo_state().ui_undo_off; }
void UNDO_ZQ_enable_ui_undo() {
  UndoState& s = undo_state();
  // Stops at zero, so a surplus enable does not cancel a later disable.
  if (s.ui_undo_off > 0) --s.ui_undo_off;
}
bool UNDO_ZQ_ask_ui_undo_enabled() { return undo_state().ui_undo_off == 0; }

namespace host {

std::vector<UndoMark> undo_marks() {
  std::vector<UndoMark> out;
  for (const Mark& m : undo_state().marks) out.push_back({m.id, m.name, m.visibility});
  return out;
}

}  // namespace host
