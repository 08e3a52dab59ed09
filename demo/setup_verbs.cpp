// Verbs of the setup's commands: the undo button, the undo steps the
// commands left, an object's parameters and all four views at once. The
// commands themselves are the navigator's (menu <row> Cut, double-click
// <row>, drag <row> <target> ...). The area's watcher prints the undo steps
// whenever a step changed them.
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "demo_oper_dialogs.hpp"
#include "events_output/ui_ude.hpp"
#include "platform/text.hpp"
#include "sample_setup.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/path.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/strings.hpp"
#include "host/toolkit/tree_render.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"
#include "operation/ui_oper_cutcom_items.hpp"

namespace demo {
namespace {

// The undo steps the user can take back, oldest first.
std::vector<std::string> visible_marks() {
  // The names are copied out of the marks, so the list stays usable for comparison after an undo
  // or a new command has changed the marks themselves.
  std::vector<std::string> names;
  for (const host::UndoMark& mark : host::undo_marks())
    if (mark.visibility == UNDO_VISIBLE) names.push_back(mark.name);
  return names;
}

// Each name is quoted so that names with spaces or commas stay distinguishable: the steps Cut and
// Paste Inside give "Cut", "Paste Inside". The separator depends on the text so far being empty,
// which holds only for the first name because even an empty name adds its quotes.
std::string joined_names(const std::vector<std::string>& names) {
  if (names.empty()) return "(none)";
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + ("\"" + name + "\"");
  return text;
}

void undo(Console& console, const std::vector<std::string>&) {
  // The names must be read before the undo, because the step taken back is reported by a name that
  // is no longer expected on the list afterwards.
  const std::vector<std::string> before = visible_marks();
  // One failure result covers two situations, so the lock is asked only after the undo has failed,
  // to choose the right refusal.
  if (!UNDO_user_undo()) {
    console.refuse(UNDO_ask_undo_button_locked() ? "the undo button is locked" : "there is nothing to undo");
    return;
  }
  // The undo may have changed the setup's objects under the open navigators, so they are refreshed
  // before the step is reported.
  UI_ZID_arssion_refresh_all_ont();
  // Marks are listed oldest first, so the last name is the step just undone. Calling back() needs
  // a non-empty list, which rests on a successful undo having had a visible step to take.
  console.out() << "undone: \"" << before.back() << "\"\n";
}

// Null covers both a missing setup and an unknown name. The refusal is already printed by then, so
// callers simply return without a message of their own.
PARAM* object_named(Console& console, const std::string& name) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* object = setup ? setup->find(name) : nullptr;
  if (!object) console.refuse("the setup has no object named '" + platform::excerpt(name) + "'");
  return object;
}

struct ShownValue {
  const char* label;
  int attribute;
};
// The values verb prints these rows in this order. A new row needs an attribute that ask_real can
// read, because the loop there treats all of them as real numbers.
constexpr ShownValue kShownValues[] = {
    {"stepover %", PARAM_ATT_STEPOVER_PERCENT},
    {"depth per cut", PARAM_ATT_DEPTH_PER_CUT},
};

// The edit status as the operation filter names it.
const char* status_text(int status) {
  switch (status) {
    case CAM_STATUS_COMPLETE: return "Complete";
    case CAM_STATUS_REPOST: return "Needs to Repost";
    case CAM_STATUS_REGENERATE: return "Needs to Regenerate";
    case CAM_STATUS_APPROVED: return "Approved";
    case CAM_STATUS_WAITING: return "Waiting for Parallel Generation";
    case CAM_STATUS_GENERATING: return "Generating in Parallel";
    default: return "(unknown)";
  }
}

void values(Console& console, const std::vector<std::string>& operands) {
  PARAM* object = object_named(console, operands[0]);
  if (!object) return;
  std::ostream& out = console.out();
  out << object->name() << ":";
  // Only operations and programs get a status; for other objects the line goes straight from the
  // name to the values.
  if (OPR_is_operation(object) || NCTASK_is_program(object)) out << " status " << status_text(CAM_ask_status(object)) << ",";
  for (const ShownValue& value : kShownValues) {
    out << " " << value.label << " " << object->ask_real(value.attribute);
    // The printed number is the effective one, and this tells where it comes from: the object
    // itself, or the object it is inherited from. When neither applies, the number stands without
    // a source.
    if (object->has_own(value.attribute)) {
      out << " (own)";
    } else if (PARAM* source = object->ask_inheritance_source(value.attribute)) {
      out << " (from " << source->name() << ")";
    }
  }
  out << "\n";
}

// The start (1) or end (2) events that an operand names; 0 for another word.
int event_kind(Console& console, const std::string& word) {
  // The same 1 and 2 are handed on as the kind to the event dialogs and to store_events, so these
  // numbers must stay in step with them. Callers treat 0 as a reason to stop, the message being
  // printed already.
  if (word == "start") return 1;
  if (word == "end") return 2;
  console.out() << "!! \"" << word << "\" is not start or end\n";
  return 0;
}

// The operation's machining mode: its method group's.
int machining_mode(PARAM* object) {
  // Asking for the method parent needs a setup, so an object that belongs to none gets mode 0
  // instead.
  SETUP* setup = CAM_ask_setup_of_object(object);
  return setup ? NCMTHD_ask_machining_mode(setup->parent(object, CAM_VIEW_METHOD)) : 0;
}

// Stores an edited or copied set with the operation (on when it has events).
// Stores nothing when the operation holds that set with that switch already.
void store_events(PARAM* object, int kind, unsigned tag) {
  // A tag without a set counts as an empty one, so the switch goes off both for no set and for a
  // set with no events.
  const int on = UDE_set_ask(tag) && UDE_set_ask(tag)->count() > 0 ? 1 : 0;
  const unsigned held = kind == 1 ? OPR_ask_start_of_path(object) : OPR_ask_end_of_path(object);
  const int held_on = kind == 1 ? OPR_ask_status_of_start(object) : OPR_ask_status_of_end(object);
  // Tag and switch are compared together because a set can be edited in place. If the last event
  // of a held set was removed, the tag is the same but the switch goes from 1 to 0, and the set
  // still has to be stored.
  if (held == tag && held_on == on) return;
  if (kind == 1)
    OPR_set_start_of_path(object, tag, on);
  else
    OPR_set_end_of_path(object, tag, on);
}

void print_events(Console& console, PARAM* object);

// The operation's cut feed and its start and end events, as its dialog
// edits them; with "start" or "end" the "User Defined Events" of that set
// open first.
void feeds_and_events(Console& console, const std::vector<std::string>& operands) {
  PARAM* object = object_named(console, operands[0]);
  if (!object) return;
  // Without the second operand the verb only prints. With it, the edit and the store come first,
  // so the events printed at the end are the new ones.
  if (operands.size() > 1) {
    const int kind = event_kind(console, operands[1]);
    // The word is checked before a sample postprocessor is activated, so a mistyped operand leaves
    // the session as it was.
    if (kind == 0) return;
    // The session's postprocessor offers its events.
    if (!ZAD_POST_is_active()) host::testing::use_sample_post();
    // The tag goes in by address and may come back changed, so the set to store and to print is
    // the one the tag names after the call, not the one held before.
    unsigned tag = kind == 1 ? OPR_ask_start_of_path(object) : OPR_ask_end_of_path(object);
    // Despite the function's name, the kind decides whether the start or the end events are
    // edited.
    const int count = UI_edit_oper_start_udes(machining_mode(object), kind, &tag, object);
    store_events(object, kind, tag);
    console.out() << object->name() << ": " << count << " event(s)\n";
    // The tag may name no set, for instance when the operation has no events, so the listing
    // depends on the lookup succeeding.
    if (const ZQS::UDE_set* set = UDE_set_ask(tag))
      for (int k = 0; k < set->count(); ++k) console.out() << "  " << set->event(k)->text() << "\n";
  }
  print_events(console, object);
}

// "Post Command Reinitialization" of the operation's start or end events.
void reinit_events(Console& console, const std::vector<std::string>& operands) {
  PARAM* object = object_named(console, operands[0]);
  if (!object) return;
  const int kind = event_kind(console, operands[1]);
  if (kind == 0) return;
  unsigned tag = 0;
  int found = 0;
  // The return value and found answer different questions. False leaves the operation's events
  // untouched; true with found at 0 means the source was empty, and the resulting tag is still
  // stored.
  if (!UI_retrieve_udes(object, machining_mode(object), kind, &tag, &found)) {
    console.out() << object->name() << ": nothing copied\n";
    return;
  }
  store_events(object, kind, tag);
  console.out() << object->name() << ": " << (found ? "events copied" : "the source has none") << "\n";
  print_events(console, object);
}

void print_events(Console& console, PARAM* object) {
  std::ostream& out = console.out();
  out << object->name() << ": cut feed ";
  // The cast gives null both when the object has no cut feed and when the subobject is of another
  // type; either way the feed is printed as none.
  const auto feed = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(object->ask_subobject(PARAM_ATT_CUT_FEED));
  if (feed)
    out << feed->value() << (object->has_own(PARAM_ATT_CUT_FEED) ? " (own)" : " (inherited)");
  else
    out << "none";
  // The brackets are printed even without a set, so an operation with no start events shows "start
  // events [] off". The switch is printed as stored, not worked out from the number of events.
  const auto list = [&out](const char* label, ZQS::Tag tag, int status) {
    out << ", " << label << " [";
    if (const ZQS::UDE_set* set = UDE_set_ask(tag))
      for (std::size_t k = 0; k < set->events().size(); ++k) out << (k ? ", " : "") << set->events()[k];
    out << "] " << (status ? "on" : "off");
  };
  list("start events", OPR_ask_start_of_path(object), OPR_ask_status_of_start(object));
  list("end events", OPR_ask_end_of_path(object), OPR_ask_status_of_end(object));
  out << "\n";
}

// The operation's cutter compensation as its dialog stores it, and the tool
// number its tool change outputs (with the status saying it is specified).
void cutcom_and_tool_change(Console& console, const std::vector<std::string>& operands) {
  PARAM* object = object_named(console, operands[0]);
  if (!object) return;
  // The cutter compensation attributes must be defined before the reads below ask the object for
  // them.
  define_cutcom_attributes();
  // The stored status is used as an index into these names, so their order is part of the meaning:
  // 1 prints Engage/Retract.
  constexpr const char* kStatus[] = {"Inactive", "Engage/Retract", "Wall"};
  const int status = object->ask_int(UI_OPER_kCutcomStatusAttribute);
  // The range is checked before indexing, so a status of 3 or a negative one prints a question
  // mark instead of reading outside the array.
  const bool known = status >= 0 && status < static_cast<int>(std::size(kStatus));
  const auto on_off = [object](int attribute) { return object->ask_int(attribute) ? "on" : "off"; };
  console.out() << object->name() << ": cutcom " << (known ? kStatus[status] : "?") << ", minimum move "
                << object->ask_real(kCutcomMinimumMoveAttribute) << ", minimum angle "
                << object->ask_real(kCutcomMinimumAngleAttribute) << ", register "
                << object->ask_int(kCutcomRegisterAttribute) << " output " << on_off(kCutcomRegisterOutputAttribute)
                << ", plane " << on_off(kCutcomPlaneOutputAttribute) << ", tool number " << object->ask_int(1038)
                << " (status " << object->ask_int(1159) << ")\n";
}

// Every view 0-3 in turn, each brought up to date by showing it; the view
// shown before comes back.
void views(Console& console, const std::vector<std::string>&) {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (!ont || !ont->app) {
    console.refuse("no operation navigator is open");
    return;
  }
  // The shown view is remembered before the loop, because each pass switches the navigator to
  // another one.
  const int shown = ont->app->AskVisibleTree();
  // The loop counts through the view numbers, so it relies on the program order view being the
  // first of them and the clipboard view following directly after the last one to print.
  for (int view = UI_ONT_PROGRAM_ORDER_VIEW; view < UI_ONT_CLIPBOARD_VIEW; ++view) {
    UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(view));
    console.out() << host::tl::render_tree_list(ont->app->AskTreeList(view));
  }
  UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(shown));
}

void marks(Console& console, const std::vector<std::string>&) {
  console.out() << "undo steps: " << joined_names(visible_marks()) << "\n";
}

// Prints the undo steps after a step that changed them.
void watch_marks(Console& console, bool start) {
  // The list is kept between calls as the base of the next comparison. At the start it is only
  // filled, so steps that exist already are not announced.
  static std::vector<std::string> last;
  std::vector<std::string> now = visible_marks();
  // Only names and their order are compared: a change that leaves the same names in the same order
  // prints nothing.
  if (!start && now != last) console.out() << "undo steps: " << joined_names(now) << "\n";
  last = std::move(now);
}

// The two numbers after each help text are the least and the most operands. Handlers index their
// required operands without checking, so the lower bound must cover them; events takes 1 to 2 and
// tests the size itself before using the second.
const VerbArea kSetup(
    "Setup commands",
    {
        {"undo", "", "press the undo button: take back the latest undo step", 0, 0, undo},
        {"marks", "", "list the undo steps, oldest first", 0, 0, marks},
        {"values", "OBJECT", "print the object's edit status, stepover and depth per cut (and where each comes from)",
         1, 1, values},
        {"events", "OBJECT [start|end]",
         "print the operation's cut feed and its start and end events (on or off); with start or end, edit that "
         "set in \"User Defined Events\" first",
         1, 2, feeds_and_events},
        {"reinit", "OBJECT start|end",
         "copy the operation's start or end events from a template or another operation (\"Post Command "
         "Reinitialization\")",
         2, 2, reinit_events},
        {"cutcom", "OBJECT",
         "print the operation's cutter compensation (status, minimum move and angle, register and plane output) "
         "and the tool number of its tool change with its status",
         1, 1, cutcom_and_tool_change},
        {"views", "", "print the program order, machining method, geometry and machine tool views", 0, 0, views},
    },
    "  the commands on objects are the navigator's: double-click <row> (edit), menu <row> Cut | Copy | Paste |\n"
    "    \"Paste Inside\" | Delete | Rename | Object/Approve | Object/Unapprove, drag <row> <target row>\n"
    "  after a step that changed them, an undo steps: line lists the undo steps\n"
    "  double-click <row> (or menu <row> Edit...) opens the object's dialog: a group or method the demo host's\n"
    "    group dialog over the library's parameter items; CAVITY_MILL and FLOOR_FINISH a planar-milling dialog,\n"
    "    DRILLING a drilling dialog (both derived from the library's operation dialog class); a tool the\n"
    "    library's tool dialog; other operations the demo's small dialog (stepover, depth per cut); ok keeps the\n"
    "    changes as one undo step \"Edit <name>\", cancel takes them back and leaves none\n"
    "  Cut, Copy, Paste (after the row), \"Paste Inside\" (a group), Delete, Object/Approve, Object/Unapprove\n"
    "    and Object/Adopt act on the selection; drag moves the dragged rows into a target group or after a\n"
    "    target operation; each is one undo step (\"Cut\", \"Copy\", \"Paste\", \"Move\", \"Delete\")\n",
    watch_marks);

}  // namespace
}  // namespace demo
