#include "host/cam/undo.hpp"

#include <algorithm>
#include <vector>

#include "host/cam/param.hpp"
#include "host/context.hpp"

namespace {

// An attribute's old value, or an action that undoes another change.
struct Record {
  ZQS::PARAM* param = nullptr;
  int index = 0;
  ZQS::AttributeValue before;  // monostate: the object held no value of its own
  const void* owner = nullptr;
  std::function<void()> undo;  // set for actions
};

struct Mark {
  UNDO_mark_t id;
  std::string name;
  std::size_t first_record;
};

struct UndoState {
  std::vector<Record> records;
  std::vector<Mark> marks;
  UNDO_mark_t next_id = 1;
  int ui_undo_off = 0;
};

UndoState& state() { return host::context().slot<UndoState>(); }

std::vector<Mark>::iterator find_mark(UndoState& s, UNDO_mark_t mark) {
  return std::find_if(s.marks.begin(), s.marks.end(), [mark](const Mark& m) { return m.id == mark; });
}

}  // namespace

UNDO_mark_t UNDO_set_mark(const std::string& name) {
  UndoState& s = state();
  s.marks.push_back({s.next_id, name, s.records.size()});
  return s.next_id++;
}

void UNDO_undo_to_mark(UNDO_mark_t mark) {
  UndoState& s = state();
  auto it = find_mark(s, mark);
  if (it == s.marks.end()) return;
  std::size_t first = it->first_record;
  // Taken out of the log first: an action may add nothing to it, but must not
  // see its own records either.
  std::vector<Record> undone(s.records.begin() + static_cast<std::ptrdiff_t>(first), s.records.end());
  s.records.resize(first);
  for (std::size_t i = undone.size(); i > 0; --i) {
    const Record& r = undone[i - 1];
    if (r.undo)
      r.undo();
    else
      r.param->restore_own_value(r.index, r.before);
  }
  s.marks.erase(it + 1, s.marks.end());
}

void UNDO_delete_mark(UNDO_mark_t mark) {
  UndoState& s = state();
  auto it = find_mark(s, mark);
  if (it == s.marks.end()) return;
  s.marks.erase(it, s.marks.end());
  if (s.marks.empty()) s.records.clear();
}

int UNDO_ask_mark_count() { return static_cast<int>(state().marks.size()); }

void UNDO_log_attribute(ZQS::PARAM* param, int index) {
  if (!host::has_context()) return;
  UndoState& s = state();
  if (s.marks.empty()) return;  // nothing to undo to
  s.records.push_back({param, index, param->own_value(index), nullptr, {}});
}

void UNDO_log_action(const void* owner, std::function<void()> undo) {
  if (!host::has_context() || !undo) return;
  UndoState& s = state();
  if (s.marks.empty()) return;
  s.records.push_back({nullptr, 0, {}, owner, std::move(undo)});
}

const char* UNDO_ask_mark_name(UNDO_mark_t mark) {
  UndoState& s = state();
  auto it = find_mark(s, mark);
  return it == s.marks.end() ? nullptr : it->name.c_str();
}

void UNDO_forget_owner(const void* owner) {
  if (!host::has_context() || !owner) return;
  std::erase_if(state().records, [owner](const Record& r) { return r.owner == owner; });
}

void UNDO_forget_object(const ZQS::PARAM* param) {
  if (!host::has_context()) return;
  std::erase_if(state().records, [param](const Record& r) { return r.param == param || r.owner == param; });
}

void UNDO_ZQ_disable_ui_undo() { ++state().ui_undo_off; }
void UNDO_ZQ_enable_ui_undo() {
  UndoState& s = state();
  if (s.ui_undo_off > 0) --s.ui_undo_off;
}
bool UNDO_ZQ_ask_ui_undo_enabled() { return state().ui_undo_off == 0; }
