// Verbs of the non-cutting moves: an operation's information listing (its
// lines come out through the tool paths' watcher), and the Collision Check
// and Tool Control dialogs of one of its moves. Cases and moves are named as
// the editor names them: Initial, Final, Check, Local, Reposition, Default;
// Engage, Retract, Departure, Approach.
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "events_output/ui_ncm_edit.hpp"
#include "host/cam/noncutting_moves.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

using ZQS::PARAM;

// The operation named and its master; null (refused) when there is none.
HAND_s* master_of(Console& console, const std::string& name, PARAM** operation) {
  // With no current setup the lookup is skipped and object stays null, so an absent setup, an
  // unknown name and an object that is not an operation all end in the same refusal.
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* object = setup ? setup->find(name) : nullptr;
  if (!object || !OPR_is_operation(object)) {
    console.refuse("the setup has no operation named '" + platform::excerpt(name) + "'");
    return nullptr;
  }
  // An operation without a master is refused here too, yet `*operation` is still set below.
  // Callers must therefore test the returned master, not the operation, before they go on.
  HAND_s* master = OPR_ask_ncm_master(object);
  if (!master) console.refuse(object->name() + " has no non-cutting moves");
  *operation = object;
  return master;
}

// Searches from the front with an exact, case-sensitive comparison and gives the position, or -1
// when the name is absent. In kCases, "Local" gives 3 while "local" gives -1.
template <std::size_t N>
int index_of(const std::array<const char*, N>& names, const std::string& name) {
  for (std::size_t k = 0; k < N; ++k)
    if (name == names[k]) return static_cast<int>(k);
  return -1;
}

// The order is part of the meaning: read_pair passes a name's position on as the case number, so
// "Initial" is 0 and "Default" is 5. Moving an entry would make the same word open another case.
constexpr std::array<const char*, 6> kCases = {"Initial", "Final", "Check", "Local", "Reposition", "Default"};

void info(Console& console, const std::vector<std::string>& operands) {
  PARAM* operation = nullptr;
  HAND_s* master = master_of(console, operands[0], &operation);
  if (!master) return;
  ui_ncm_list_information(operation, master);
}

// Reads the pair named by the operands (OPERATION CASE MOVE) into `state`;
// false (refused) when they name none.
bool read_pair(Console& console, const std::vector<std::string>& operands, const std::vector<std::string>& moves,
               UI_NCM_dialog_s& state) {
  // The operands are checked in the order they are typed, operation, case, then move, and the
  // first wrong one gives the only refusal.
  PARAM* operation = nullptr;
  HAND_s* master = master_of(console, operands[0], &operation);
  if (!master) return false;
  const int ncm_case = index_of(kCases, operands[1]);
  if (ncm_case < 0) {
    console.refuse("'" + platform::excerpt(operands[1]) + "' is no case: Initial, Final, Check, Local, Reposition, Default");
    return false;
  }
  // Pairs each move's word with the row constant the editor's functions take. The table knows all
  // four moves; which of them a verb accepts is decided by the caller's `moves`.
  static const std::vector<std::pair<std::string, int>> kMoves = {{"Engage", UI_NCM_MOVE_ENGAGE},
                                                                  {"Retract", UI_NCM_MOVE_RETRACT},
                                                                  {"Departure", UI_NCM_MOVE_DEPARTURE},
                                                                  {"Approach", UI_NCM_MOVE_APPROACH}};
  // A move is found only when the operand is both in the table and among the moves offered. For
  // tool-control, which offers Departure and Approach, "Engage" matches a table row but no offered
  // name, so move stays -1 and is refused.
  int move = -1;
  for (const auto& [name, row] : kMoves)
    for (const std::string& offered : moves)
      if (operands[2] == name && name == offered) move = row;
  if (move < 0) {
    std::string names;
    for (const std::string& offered : moves) names += (names.empty() ? "" : ", ") + offered;
    console.refuse("'" + platform::excerpt(operands[2]) + "' is not one of " + names);
    return false;
  }
  // The state is written only once every operand has passed, so a refusal leaves the caller's
  // record as it was. Operation, master, case and move are all in place before the data of the
  // pair is read into the same record.
  state.operation = operation;
  state.master = master;
  state.ncm_case = ncm_case;
  state.move = move;
  ui_ncm_read_data(ncm_case, move, &state);
  return true;
}

// An answer of 0 is told apart from the others because here it means that the move had nothing to
// edit; any other answer is printed as the dialog gave it.
void report(Console& console, const char* title, int answer) {
  if (answer == 0)
    console.out() << title << ": nothing to edit for this move\n";
  else
    console.out() << title << ": answer " << answer << "\n";
}

// Takes all four moves, but they are served by two dialogs: engage and retract go to one function,
// departure and approach to the transfer one. The choice rests on the row that read_pair stored,
// not on the typed word.
void collision(Console& console, const std::vector<std::string>& operands) {
  UI_NCM_dialog_s state;
  if (!read_pair(console, operands, {"Engage", "Retract", "Departure", "Approach"}, state)) return;
  const bool engret = state.move == UI_NCM_MOVE_ENGAGE || state.move == UI_NCM_MOVE_RETRACT;
  report(console, "Collision Check", engret ? ui_ncm_edit_collision(&state) : ui_ncm_edit_transfer_collision(&state));
}

// Only the transfer moves are offered, so Engage or Retract is refused by read_pair before a
// dialog opens.
void tool_control(Console& console, const std::vector<std::string>& operands) {
  UI_NCM_dialog_s state;
  if (!read_pair(console, operands, {"Departure", "Approach"}, state)) return;
  report(console, "Tool Control", ui_ncm_edit_tool_control(&state));
}

// The Edit Non-cutting Moves dialog of the operation (axis mode 1 or 2),
// under an undo mark of its own so that the undo button takes it back.
void edit(Console& console, const std::string& name, const std::string& axis) {
  PARAM* operation = nullptr;
  HAND_s* master = master_of(console, name, &operation);
  if (!master) return;
  // Both the operation and the axis mode are checked before the undo mark is set, so a refused
  // command leaves no mark behind.
  if (axis != "1" && axis != "2") {
    console.refuse("the axis mode is 1 or 2, not '" + platform::excerpt(axis) + "'");
    return;
  }
  // The mode is kept in a variable because the editor takes it by address. After the check above,
  // anything but "2" can only be "1".
  const int axis_mode = axis == "2" ? 2 : 1;
  UNDO_ZQ_set_mark(UNDO_VISIBLE, "Non-cutting Moves");
  FEED_content_s approach;
  FEED_content_s departure;
  const int answer = UI_NCM_edit_noncut(operation, &axis_mode, master, approach, departure);
  console.out() << "Non-cutting Moves: answer " << answer << "\n";
}

// A case's engage or retract in the Edit Engage / Edit Retract dialog.
void engret(Console& console, const std::vector<std::string>& operands) {
  UI_NCM_dialog_s state;
  if (!read_pair(console, operands, {"Engage", "Retract"}, state)) return;
  // The mark comes after the operands are accepted and before the dialog opens, so it stands ahead
  // of whatever the dialog stores.
  UNDO_ZQ_set_mark(UNDO_VISIBLE, "Engage/Retract");
  const bool engage = state.move == UI_NCM_MOVE_ENGAGE;
  // One function serves both dialogs: the flag is 1 for an engage and 0 for a retract. The handle
  // comes out of the state that read_pair prepared, so this call must follow a successful read.
  report(console, engage ? "Engage" : "Retract",
         UI_NCM_edit_engage_retract(state.engret.handle, engage ? 1 : 0, state.master));
}

// "ncm OPERATION [AXIS]", "ncm info OPERATION", "ncm collision OPERATION CASE MOVE",
// "ncm tool-control OPERATION CASE MOVE", "ncm engret OPERATION CASE MOVE".
void ncm(Console& console, const std::vector<std::string>& operands) {
  // The first operand is either one of four command words or an operation's name. The words are
  // compared first, so any other text is looked up as an operation.
  const std::string& what = operands[0];
  if (what != "info" && what != "collision" && what != "tool-control" && what != "engret") {
    // The verb's table lets up to four operands through for the longer forms, so this form needs
    // its own limit: "ncm NAME 2" passes with two, a third is refused. Without an axis the mode is
    // "1".
    if (operands.size() > 2) {
      console.refuse("'ncm OPERATION' takes the operation and at most its axis mode");
      return;
    }
    edit(console, what, operands.size() == 2 ? operands[1] : "1");
    return;
  }
  // Dropping the command word lets the handlers count from the operation: for "collision NAME
  // Final Engage" they get NAME at 0, Final at 1 and Engage at 2. The count is checked here
  // because they index without checking.
  const std::vector<std::string> rest(operands.begin() + 1, operands.end());
  const std::size_t needed = what == "info" ? 1 : 3;
  if (rest.size() != needed) {
    console.refuse(
        "'ncm' takes OPERATION [AXIS], info OPERATION, collision OPERATION CASE MOVE, tool-control OPERATION CASE "
        "MOVE or engret OPERATION CASE MOVE");
    return;
  }
  if (what == "info")
    info(console, rest);
  else if (what == "collision")
    collision(console, rest);
  else if (what == "engret")
    engret(console, rest);
  else
    tool_control(console, rest);
}

// The limits 1 and 4 span all the forms: a bare operation is one operand, and a command word with
// OPERATION CASE MOVE is four. A longer form needs the upper limit raised as well as a branch in
// ncm.
const VerbArea kNoncuttingMoves(
    "Non-cutting moves",
    {
        {"ncm",
         "OPERATION [AXIS] | info OPERATION | collision OPERATION CASE MOVE | tool-control OPERATION CASE MOVE | "
         "engret OPERATION CASE MOVE",
         "the operation's non-cutting moves: OPERATION alone opens the Edit Non-cutting Moves dialog (AXIS 1 or 2, "
         "default 1; the undo button takes its changes back); info lists them all and shows the clearance geometry; "
         "collision and tool-control open the Collision Check or Tool Control dialog of a move, engret the Edit "
         "Engage / Edit Retract dialog (CASE: Initial, Final, Check, Local, Reposition, Default; MOVE: Engage, "
         "Retract, Departure, Approach) and OK stores it",
         1, 4, ncm},
    },
    "  info lists the From and Gohome points, the engages, retracts and transfers, and draws the clearance\n"
    "  geometry; CAVITY_MILL's moves own their data\n"
    "  Edit Non-cutting Moves: the Case menu, the move rows, the point, the engage/retract and departure/approach\n"
    "  groups; Clearance opens the clearance-geometry editor, Traverse the End/Intermediate Traverse dialogs,\n"
    "  Info the listing; it works under an undo mark that the undo button takes back\n");

}  // namespace
}  // namespace demo
