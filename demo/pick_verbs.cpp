// Verbs of picking single events of a tool path as a motion editor does:
// the operation's path is shown for picking (ten events a range) and the
// user picks, unpicks or rests the cursor on events in the graphics window;
// what is selected is printed as runs of events (numbered from 1), the runs
// drawn highlighted in the picture.
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/strings.hpp"
#include "host/toolkit/selection_record.hpp"
#include "platform/text.hpp"
#include "toolpath/ui_path_sel.hpp"

namespace demo {
namespace {

// Runs a picking session on one operation's tool path and reports which events end up selected.
// Showing the path creates a selection object and a table of the path's events; typed numbers are
// looked up in that table and sent as a gesture to the selection record, and the result is read
// back from the selection object's ranges. A callback notes when the selection code reports
// events. All of this lives in one static state, kept until picking is ended, another operation's
// path is shown or the area's close function runs.
constexpr int kPickSegments = 10;
constexpr std::size_t kPickMostEvents = 1000;

struct PickState {
  PARAM* operation = nullptr;
  ZQS::PATH_entity* path = nullptr;
  // The selection object is given this member's address and gestures are sent to the same address,
  // so the record must stay in place while `sel` exists.
  ZQUI_selection_s selection;
  UI_PATH_SEL_s* sel = nullptr;
  // Event number n is at index n - 1. The pointers are walked out of `path`, so the table is
  // cleared whenever the path is deleted.
  std::vector<PATH_event_s*> events;
  int told = 0;         // selection callbacks
  int told_events = 0;  // events the last one got
};
PickState& pick_state() {
  static PickState state;
  return state;
}

// Keeps only the count of calls and the length of the last array, in the shared state; the verb
// compares the count before and after a gesture to see whether this ran.
void pick_told(CARR_ptrarray_t_tag* events, void*) {
  int length = 0;
  CARR_ptrarray_ask_length(events, &length);
  ++pick_state().told;
  pick_state().told_events = length;
}

void pick_close() {
  PickState& s = pick_state();
  // The selection object was created on the path, so it is deleted before the path. The null
  // checks let this run with no session open, as it does before the first path is shown.
  if (s.sel) UI_PATH_SEL_delete(s.sel);
  if (s.path) OPR_delete_path_and_link(s.path);
  s.sel = nullptr;
  s.path = nullptr;
  s.operation = nullptr;
  s.events.clear();
}

// Finds the event by pointer identity, in a linear search; 0, which is no event's number, means it
// is not in the table.
int pick_number_of(const PATH_event_s* event) {
  const std::vector<PATH_event_s*>& events = pick_state().events;
  for (std::size_t k = 0; k < events.size(); ++k)
    if (events[k] == event) return static_cast<int>(k) + 1;
  return 0;
}

std::string pick_runs() {
  std::string out;
  // Each list element is one run. A run from index 3 to index 6 prints as "4-7", a run of one
  // event at index 8 as "9", and both together as "4-7, 9".
  for (const ZQS::PTHDSP* r = pick_state().sel->ranges->selected; r; r = r->next) {
    const int a = pick_number_of(r->first), b = pick_number_of(r->last);
    out += (out.empty() ? "" : ", ") + std::to_string(a) + (a == b ? "" : "-" + std::to_string(b));
  }
  return out.empty() ? "none" : out;
}

// The operation's path shown for picking (a new object when the operation changes).
bool pick_show(Console& console, const std::string& name) {
  PickState& s = pick_state();
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* operation = setup ? setup->find(name) : nullptr;
  if (!operation || !OPR_is_operation(operation)) {
    console.refuse("the setup has no operation named '" + platform::excerpt(name) + "'");
    return false;
  }
  // The same operation keeps its selection object, so runs selected by earlier commands are still
  // there for the next gesture.
  if (s.operation == operation && s.sel) return true;
  ZQS::PATH_entity* path = OPR_expand_path(operation, 0, 0);
  if (!path) {
    console.refuse(operation->name() + " has no tool path: generate it first");
    return false;
  }
  // The old session is closed only once the new path is in hand, so a refused operation leaves the
  // current one untouched.
  pick_close();
  s.operation = operation;
  s.path = path;
  for (PATH_event_s* e = PATH_ENTITY_ask_first_event(path); e; e = PATH_ENTITY_ask_next_event(path, e))
    s.events.push_back(e);
  // The record is reset before its address goes into the parameters, so nothing from the previous
  // session carries over.
  s.selection = ZQUI_selection_s{};
  UI_PATH_SEL_parms_s parms;
  UI_PATH_SEL_init_create_params(&parms, true, true, kPickSegments, false, false, nullptr, operation, path,
                                 &s.selection, nullptr, nullptr, pick_told);
  s.sel = UI_PATH_SEL_create(nullptr, &parms);
  UI_PATH_SEL_append_to_path(s.sel, nullptr, nullptr);
  UI_PATH_SEL_display_path(s.sel);
  console.out() << operation->name() << ": " << s.events.size() << " events shown for picking\n";
  return true;
}

// "4", "2,3,9": event numbers from 1; false for anything else.
bool pick_numbers(const std::string& text, std::vector<PATH_event_s*>* picked) {
  const std::vector<PATH_event_s*>& events = pick_state().events;
  std::size_t from = 0;
  // The comparison includes the end of the text so that an empty list or a trailing comma yields
  // an empty word, which is refused: for "2," the second round starts at 2, the text's length.
  // "2,3,9" starts at 0, 2 and 4.
  while (from <= text.size()) {
    const std::size_t comma = text.find(',', from);
    const std::string word = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    char* end = nullptr;
    const long n = std::strtol(word.c_str(), &end, 10);
    // The whole word must be a number within the table. The size limit is tested before adding, so
    // 1000 events pass and one more is refused. On failure `picked` may already hold the earlier
    // numbers, and the caller drops it.
    if (word.empty() || *end != '\0' || n < 1 || n > static_cast<long>(events.size()) ||
        picked->size() >= kPickMostEvents)
      return false;
    picked->push_back(events[static_cast<std::size_t>(n - 1)]);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return true;
}

// pick OPERATION [-]N[,N...] | OPERATION hover N | OPERATION debug | done
void pick(Console& console, const std::vector<std::string>& operands) {
  PickState& s = pick_state();
  if (operands[0] == "done") {
    if (!s.sel) return console.refuse("no path is shown for picking");
    // The name is copied first because closing clears the operation pointer.
    const std::string name = s.operation->name();
    pick_close();
    console.out() << name << ": picking ended\n";
    return;
  }
  if (operands.size() < 2) return console.refuse("'pick' takes an operation and event numbers, hover N or debug");
  if (!pick_show(console, operands[0])) return;
  std::string what = operands[1];
  if (what == "debug") {
    const int answer = UI_PATH_SEL_debug_dialog(s.sel);
    console.out() << "debug dialog answered " << answer << "\n";
    return;
  }
  // 0 stands for a pick or unpick whose exact gesture is settled once the events are counted;
  // hover sets its gesture at once.
  int gesture = 0;
  if (what == "hover") {
    if (operands.size() != 3) return console.refuse("'pick OPERATION hover N' takes one event number");
    what = operands[2];
    gesture = SEL_GESTURE_PRESELECT;
  } else if (operands.size() != 2) {
    return console.refuse("'pick OPERATION EVENTS' takes one list of event numbers");
  }
  // One leading minus covers the whole list: "-2,3" unpicks events 2 and 3. With hover the minus
  // stays in the text, and the number is then refused as below 1.
  const bool unpick = gesture == 0 && !what.empty() && what[0] == '-';
  std::vector<PATH_event_s*> picked;
  if (!pick_numbers(unpick ? what.substr(1) : what, &picked))
    return console.refuse("events are numbered 1 to " + std::to_string(s.events.size()) +
                          ", given as N or N,N,... (at most 1000), not '" + platform::excerpt(what) + "'");
  if (gesture == 0) {
    // The count of numbers typed decides, so "4" is a single pick while "2,3,9", and even "2,2",
    // goes as a pick of many.
    if (picked.size() == 1)
      gesture = unpick ? SEL_GESTURE_UNPICK : SEL_GESTURE_PICK;
    else
      gesture = unpick ? SEL_GESTURE_UNPICK_MANY : SEL_GESTURE_PICK_MANY;
  }
  // Taken before the gesture, since the callback can raise the count while the gesture is handled.
  const int told = s.told;
  const int found = host::cam::path_gesture(&s.selection, gesture, picked);
  std::ostream& out = console.out();
  if (gesture == SEL_GESTURE_PRESELECT) {
    // Hover reports only the preselected range, by its first event, and leaves without printing
    // the selected runs.
    const ZQS::PTHDSP* pre = s.sel->ranges->preselected;
    out << s.operation->name() << ": cursor on event " << (pre ? std::to_string(pick_number_of(pre->first)) : "none")
        << "\n";
    return;
  }
  // A gesture that found nothing still goes on to print the runs, so the current selection is
  // shown either way.
  if (found == 0) out << "nothing there to " << (unpick ? "unpick" : "pick") << "\n";
  out << s.operation->name() << ": selected events " << pick_runs();
  if (s.told != told) out << " (the editor was told of " << s.told_events << " events)";
  out << "\n";
}

const VerbArea kPick("Picking tool-path events",
                     {
                         {"pick", "OPERATION [-]N[,N...] | OPERATION hover N | OPERATION debug | done",
                          "pick (or with '-' unpick) events of the operation's path in the graphics window, as a "
                          "motion editor does; hover rests the cursor on an event, debug opens \"UI_PATH_SEL "
                          "Debugging\", done ends the picking",
                          1, 3, pick},
                     },
                     "  one event is a single pick (it replaces the selection), several a rectangle; events\n"
                     "    next to a selected run join it; 'picture FILE.svg' draws the selected runs highlighted\n",
                     nullptr, pick_close);

}  // namespace
}  // namespace demo
