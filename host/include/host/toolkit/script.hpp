// What a user does, as steps that a test queues or a person types:
//   set <sel> <value> | press <sel> | page <sel> | hover <sel>
//   ok | apply | back | cancel | answer <button> | expect <title>
// A selector names an entry by its label ("Intol", "Intol#2" for the second
// match), by toolkit index ("@17"), by kind ("kind:7#1"), or within a page
// ("Cutting/Intol"). A component's parts follow its selector: "Intol:state"
// is its state button, "Intol:option" the option menu beside its value.
// `set` on a state button chooses an entry of its drop-down list by label.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class DialogSession;

struct Action {
  enum class Verb { Set, Press, Page, Hover, Ok, Apply, Back, Cancel, Answer, Expect };
  Verb verb = Verb::Ok;
  std::string selector;  // entry selector, button label or dialog title
  std::string value;     // the value of Set
};

std::string to_string(const Action& action);

// Parses one line; a blank line or a '#' comment gives nullopt with no error.
// Quoted words ("Merge Distance") keep their blanks.
std::optional<Action> parse_action(std::string_view line, std::string* error);

// Finds the entry a selector names; -1 when there is none.
int resolve_selector(const DialogSession& session, std::string_view selector);

// Applies a dialog action; throws UsageError when it cannot be done.
void apply_action(DialogSession& session, const Action& action);

// Picks the button of a message box that an Answer names (by label, case
// insensitive, or by 1-based position); -1 when none matches.
int match_button(const std::vector<std::string>& buttons, std::string_view name);

}  // namespace host
