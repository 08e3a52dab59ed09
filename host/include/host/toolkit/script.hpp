// What a user does, as steps that a test queues or a person types:
//   set <sel> <value> | press <sel> | page <sel> | hover <sel>
//   ok | apply | back | cancel | answer <button> | expect <title> | resize <width>
//   builder ok|cancel   (answers the next builder dialog of the interface framework)
//   point x y z | vector i j k | pick <name|tag> [x y z]   (graphics-window requests)
//   preselect <name|tag> [x y z]   (the cursor rests on an object: the dialog's
//                           selection with preselection highlighting reports it)
//   click <row> | ctrl-click <row> | double-click <row> | expand <row> | collapse <row>
//   double-click <list> <row>   (a row of a list of the dialog that waits)
//   menu <row> [<entry>] | bgmenu [<entry> [<column>]] | tip <row> [<column>]
//   rename <row> <text> | drag <row> <target> | sort <column>   (tree-list gestures,
//   host/toolkit/tree_gestures.hpp)
//   check <row>             (clicks the check box of a row of the tree list)
//   tree <sel>              (the user turns to the tree list of the dialog's tree
//                            entry <sel>, or the first tree below the label or page
//                            <sel>: the tree-list gestures that follow act on it,
//                            its rows' check boxes and in-place renames included)
//   balloon <sel> <entry>   (the pointer rests on an entry of an icon palette)
//   rebuild <reason>        (the host asks the dialogs that are up to rebuild)
//   idle [<n>]              (the event loop is idle n times, 1 to 100000: its work procedures run)
//   wait <ms>               (the event loop runs 1 to 600000 milliseconds: its work procedures
//                            run at their pace, without waiting on the real clock)
//   file <path>             (the file box takes the path; ok keeps the path shown)
//   suppress [<button>]     (a message the user may switch off: ticks "do not show
//                            this message again" and answers with the button, the first by default)
//   handle move dx dy dz | handle turn x|y|z <degrees> | handle xform <9 rotation> <3 translation>
//                           (drags the manipulator handle the dialog shows)
//   snap <type> <object> [<object>] x y z [<angle>] | snap constructor
//                           (a snap to the part's curves and faces in the graphics
//                            window, or the snap toolbar's point constructor, for a
//                            dialog whose selection step takes them; `pick <object>`
//                            there picks the object)
//   in <title> <step>       (the step is for the dialog of that title, which is up
//                            behind the one that waits: a modeless dialog beside a modal one)
//   entry <number|label> | <number> | alt | name <text> | text [<text>]
//                           (a numbered legacy menu: chooses an entry by its number
//                            from 1 or its label, takes the alternate action, types
//                            into its text field and presses Enter; `pick` there
//                            picks an object in the graphics window)
// A selector names an entry by its label ("Intol", "Intol#2" for the second
// match), by toolkit index ("@17"), by kind ("kind:7#1"), or within a page
// ("Cutting/Intol"). A component's parts follow its selector: "Intol:state"
// is its state button, "Intol:option" the option menu beside its value.
// `press` also presses a button of a button row by its label ("Edit#2" the
// second button of that label among the rows).
// `set` on a state button chooses an entry of its drop-down list by label.
// `press` also presses a button of a button box by its label ("Display#2"
// the second button so labelled); when an entry has the same label, the one
// higher in the dialog is pressed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZQS::OM { class Object; }
#include "host/toolkit/pick.hpp"

namespace host {

class DialogSession;

struct Action {
  enum class Verb {
    Set, Press, Page, Hover, Ok, Apply, Back, Cancel, Answer, Expect, Builder, Point, Vector, Pick, Resize,
    // Tree-list gestures: the selector names the row (the entry for bgmenu,
    // the column for sort); the value holds the second operand.
    Click, CtrlClick, DoubleClick, Expand, Collapse, Menu, BackgroundMenu, Tip, Rename, Drag, Sort,
    Balloon, Rebuild, File, Suppress,
    // Numbered legacy menus.
    Entry, Alt, Name, Text,
    // Host code run while a dialog waits (tests only; no script word): the
    // selector says what it stands for, `run` does it.
    Run,
    // Drags the manipulator handle of the dialog (host/toolkit/manipulator.hpp).
    Handle,
    // A snap in the graphics window (host/toolkit/gestures.hpp).
    Snap,
    // The event loop is idle (n times, 1 when not given): the work
    // procedures run (host/toolkit/event_loop.hpp).
    Idle,
    // The event loop runs for a time: the work procedures run at their pace.
    Wait,
    // The cursor rests on an object in the graphics window (preselection).
    Preselect,
    // Clicks the check box of a tree-list row (host::tl::toggle_box).
    Check,
    // Turns to the tree list of a tree entry of the dialog that waits.
    Tree,
  };
  Verb verb = Verb::Ok;
  std::string selector;  // entry selector, button label, dialog title or row
  std::string value;     // the value of Set; the second operand of a gesture
  // Builder: edits made in the dialog to its data object before it is answered.
  std::function<void(ZQS::OM::Object*)> edit = {};
  // The title of the dialog the step is for when it is not the one that waits.
  std::string target = {};
  std::function<void()> run = {};
};

std::string to_string(const Action& action);

// Splits a line into words as steps are read: blanks separate words, double
// quotes group words with blanks ("Merge Distance" is one word). False, with
// the reason, for an unterminated quote.
bool split_words(std::string_view line, std::vector<std::string>& words, std::string* error);

// Whether the word (in any case) names a step, such as "set" or "rename".
bool is_step_verb(std::string_view word);

// Parses one line; a blank line or a '#' comment gives nullopt with no error.
// Quoted words ("Merge Distance") keep their blanks.
std::optional<Action> parse_action(std::string_view line, std::string* error);

// Finds the entry a selector names; -1 when there is none.
int resolve_selector(const DialogSession& session, std::string_view selector);

// Serves an `idle` step: the event loop is idle as often as it says, and a
// `wait` step: the loop runs for that many milliseconds (host::run_idle_for).
// Throws UsageError for a count that is not a number from 1 to 100000, or a
// time that is not one from 1 to 600000.
void run_idle_step(const Action& action);

// Applies a dialog action; throws UsageError when it cannot be done.
void apply_action(DialogSession& session, const Action& action);

// Picks the button of a message box that an Answer names (by label, case
// insensitive, or by 1-based position); -1 when none matches.
int match_button(const std::vector<std::string>& buttons, std::string_view name);

// Whether the step answers a graphics-window request (point, vector, pick,
// or ok/back/cancel).
bool answers_pick(const Action& action);
// The reply a step gives to a request; throws UsageError when the step does
// not fit the request (a point for a pick, a malformed number).
PickReply reply_to_pick(const PickRequest& request, const Action& action);

}  // namespace host
