// Verbs of the engage and retract methods: `engret OPERATION` opens the
// legacy overview of the two point-to-point methods for an operation of the
// sample setup; `mill-engage`, `mill-retract`, `turn-engage` and
// `turn-retract` open the milling and turning method menus. Each prints the
// parameter words it left. The console answers the menus (`entry`, `alt`,
// `ok`, `back`, `cancel`, `set`) and the constructors (`vector I J K`,
// `point X Y Z`, a plane by its origin and normal).
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/strings.hpp"
#include "legacy/ui_engage_retract.hpp"
#include "legacy/ui_p2p_engret.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

// Reads three doubles from the array, so the caller must pass at least that many; {0, 0, 1}
// becomes "(0.0000, 0.0000, 1.0000)".
std::string triple(const double v[3]) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", v[0], v[1], v[2]);
  return text;
}

// Prints the fields of the move whichever method is set, so a value the method does not use shows
// up as well.
void print_move(Console& console, const char* group, const millgp_move_s& move) {
  char distance[32];
  std::snprintf(distance, sizeof distance, "%.4f", move.distance);
  console.out() << group << ": method " << move.method << ", vector " << triple(move.vector) << ", distance "
                << distance << ", point " << triple(move.point) << ", plane normal " << triple(move.normal) << "\n";
}

// The operation a verb names, made the one the legacy menus edit (the edit
// block names it); null, with the refusal shown, when the setup has none.
PARAM* edited_operation(Console& console, const std::string& name) {
  // A missing setup and an unknown name end in the same refusal.
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* operation = setup ? setup->find(name) : nullptr;
  if (!operation) {
    console.refuse("the setup has no object named '" + platform::excerpt(name) + "'");
    return nullptr;
  }
  // The menus are called without the operation and find it through this tag, so it must be set
  // before any of them opens. After a refusal the block keeps the object it had.
  edblkp().object = operation->GetTag();
  return operation;
}

void engret(Console& console, const std::vector<std::string>& operands) {
  PARAM* operation = edited_operation(console, operands[0]);
  if (!operation) return;
  int answer = 0;
  // The menu gets just the address for its answer; the chosen methods come back in the millgp
  // block, which is why the two prints below read from there once it has returned.
  pti060(&answer);
  console.out() << "engage and retract of " << operation->name() << ": answer " << answer << "\n";
  print_move(console, "engage", millgp().engage);
  print_move(console, "retract", millgp().retract);
}

// --- The milling and turning method menus.

// A method's word, "unknown" for a value outside the list; "POINT" is the
// group's point method.
std::string method_word(int method, const char* const words[], int count, bool engage) {
  // The range test must precede the lookup, and count must equal the length of words. With the
  // nine milling words, method 9 gives "unknown", while method 7 gives "From a Point" for an
  // engage and "To a Point" for a retract.
  if (method < 0 || method >= count) return "unknown";
  const std::string word = words[method];
  return word != "POINT" ? word : engage ? "From a Point" : "To a Point";
}

void print_mill_move(Console& console, bool engage, const millgp_move_s& move) {
  // The position of a word is its method number, so "not offered" holds place 5 to keep "Tool
  // Axis" at 6. A word added here also needs the count of 9 in the call below changed.
  static const char* const kWords[] = {
      "None",        "Vector Only", "Vector,Plane", "Angle,Angle,Plane", "Angle,Angle,Dist",
      "not offered", "Tool Axis",   "POINT",        "Automatic"};
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "angles %.4f %.4f, distance %.4f", move.angle[0], move.angle[1],
                move.distance);
  console.out() << (engage ? "engage" : "retract") << ": method " << move.method << " "
                << method_word(move.method, kWords, 9, engage) << ", vector " << triple(move.vector) << ", " << numbers
                << ", point " << triple(move.point) << ", plane normal " << triple(move.normal) << "\n";
}

void print_turn_move(Console& console, bool engage, const lathep_move_s& move) {
  // The turning numbers differ from the milling ones: the point method is 4 here and 7 there.
  // Place 3 is held by "not offered", and the count of 6 passed below must match this list.
  static const char* const kWords[] = {"None", "Vector", "Angle/Distance", "not offered", "POINT", "Circular"};
  char numbers[160];
  // The turning vector has two printed components, XM and YM, so triple() does not serve for it;
  // the point is still printed with three.
  std::snprintf(numbers, sizeof numbers, "vector XM %.4f YM %.4f, angle %.4f, distance %.4f, circular %.4f radius %.4f",
                move.vector[0], move.vector[1], move.angle, move.distance, move.circular_angle, move.circular_radius);
  console.out() << (engage ? "engage" : "retract") << ": method " << move.method << " "
                << method_word(move.method, kWords, 6, engage) << ", " << numbers << ", point " << triple(move.point)
                << "\n";
}

// The legacy type a milling menu reads: the one given, else the operation's subtype.
bool legacy_type(Console& console, const char* verb, const std::vector<std::string>& operands, const PARAM& operation,
                 int& type) {
  // Set before the operand is looked at, so a call without TYPE succeeds with the subtype, and a
  // refused TYPE leaves the subtype in place.
  type = operation.subtype;
  if (operands.size() < 2) return true;
  char* end = nullptr;
  const long given = std::strtol(operands[1].c_str(), &end, 10);
  // The empty text is tested by itself because strtol would return 0 with end on the terminator,
  // as if it had read a number. "110" passes, "110x" stops at the x and is refused, "-1" is below
  // the range, and an overflowing number comes back as the largest or smallest long and falls
  // outside it.
  if (operands[1].empty() || *end != '\0' || given < 0 || given > 9999) {
    console.refuse(std::string("'") + verb + "' takes a legacy operation type from 0 to 9999, not '" +
                   platform::excerpt(operands[1]) + "'");
    return false;
  }
  // The cast cannot lose anything, as the value is already known to lie between 0 and 9999.
  type = static_cast<int>(given);
  return true;
}

void mill_menu(Console& console, const std::vector<std::string>& operands, bool engage) {
  const char* verb = engage ? "mill-engage" : "mill-retract";
  PARAM* operation = edited_operation(console, operands[0]);
  int type = 0;
  // The null test must stay first, because the second half dereferences the operation. Either
  // failure has already shown its refusal, so nothing is printed here.
  if (!operation || !legacy_type(console, verb, operands, *operation, type)) return;
  // The type goes to the menus through this shared block, not as an argument, so it must be stored
  // before the call below. It stays there after the verb ends.
  globap().operation_type = type;
  int answer = 0;
  // One of the two menus runs, and the same flag later picks the matching half of millgp to print.
  engage ? um1061(&answer) : um1062(&answer);
  console.out() << "milling " << (engage ? "engage" : "retract") << " of " << operation->name() << " (type " << type
                << "): answer " << answer << "\n";
  print_mill_move(console, engage, engage ? millgp().engage : millgp().retract);
}

// Follows mill_menu, but takes no type and leaves the global operation type untouched.
void turn_menu(Console& console, const std::vector<std::string>& operands, bool engage) {
  PARAM* operation = edited_operation(console, operands[0]);
  if (!operation) return;
  int answer = 0;
  engage ? um4765(&answer) : um4766(&answer);
  console.out() << "turning " << (engage ? "engage" : "retract") << " of " << operation->name() << ": answer " << answer
                << "\n";
  // The menu's result is read from the lathep block after the call, and just the side that was
  // opened is printed.
  print_turn_move(console, engage, engage ? lathep().engage : lathep().retract);
}

// These four wrappers fix the engage flag, giving each verb a function of the two-argument form
// the table takes.
void mill_engage(Console& console, const std::vector<std::string>& operands) { mill_menu(console, operands, true); }
void mill_retract(Console& console, const std::vector<std::string>& operands) { mill_menu(console, operands, false); }
void turn_engage(Console& console, const std::vector<std::string>& operands) { turn_menu(console, operands, true); }
void turn_retract(Console& console, const std::vector<std::string>& operands) { turn_menu(console, operands, false); }

// The numbers after each help text are the fewest and most operands: the milling verbs allow 2 for
// the optional TYPE, the turning verbs just 1. The handlers read operands[0] without a test and
// depend on the minimum.
const VerbArea kEngageRetractMenus(
    "Engage and retract methods",
    {
        {"mill-engage", "OPERATION [TYPE]", "choose the milling engage method of an operation in the legacy menus",
         1, 2, mill_engage},
        {"mill-retract", "OPERATION [TYPE]", "choose the milling retract method of an operation in the legacy menus",
         1, 2, mill_retract},
        {"turn-engage", "OPERATION", "choose the turning engage method of an operation in the legacy menus", 1, 1,
         turn_engage},
        {"turn-retract", "OPERATION", "choose the turning retract method of an operation in the legacy menus", 1, 1,
         turn_retract},
    },
    "  TYPE: the legacy operation type the milling menus read (250 a short menu with the point fourth,\n"
    "  110 offers Automatic; default the operation's subtype);\n"
    "  a method menu: entry <number|label>, alt (verify the milling values), ok, back or cancel;\n"
    "  values by set <label|@index> <value> and ok; a vector by vector I J K, a point by point X Y Z,\n"
    "  a plane by point X Y Z (its origin) and vector I J K (its normal); then the method and the values\n"
    "  stored are printed\n");

const VerbArea kEngageRetract(
    "Point-to-point engage and retract",
    {
        {"engret", "OPERATION",
         "choose the engage and retract methods of a point-to-point operation in the legacy menus and print the "
         "words left",
         1, 1, engret},
    },
    "  the overview: entry 1 (Engage) or entry 2 (Retract), alt (Set to None), ok, back or cancel;\n"
    "  a method menu: entry <1-5|label>; a vector by vector I J K, a point by point X Y Z,\n"
    "  a distance by set Distance <value> and ok\n");

}  // namespace
}  // namespace demo
