/*
 * Shows legacy messages in the host's dialogs and status area, and rewrites counted texts for
 * legacy callers. A text comes in as a C_MSG_PTR, is read into a std::string by read_counted and,
 * where a routine answers with a text, goes back through write_counted. Both can refuse, and an
 * output text then stays as it was. A '*' inside a text separates lines. The two counters live in
 * slots of the host context, where signals and display_refreshes read them back.
 */
#include "host/legacy/messages.hpp"

#include <string>
#include <vector>

#include "adapters.hpp"
#include "host/context.hpp"
#include "host/last_error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "legacy/counted_text.hpp"

namespace {

constexpr const char* kNoReasonGiven = "The operation failed; no reason was given for it.";

struct SignalCount {
  int count = 0;
};

// The message's text, or the report of a text that cannot be read.
bool message_text(const C_MSG_PTR* message, std::string& text) {
  // On false the error dialog is already up and text is empty, so callers just return.
  if (host::legacy::read_counted(message, text)) return true;
  mtErrorDialog("Error", {"Invalid Message Text"});
  return false;
}

// Empty pieces are kept, so n stars give n + 1 lines: "A**B" gives "A", "" and "B". An empty text
// gives one empty line.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t star; (star = text.find('*', from)) != std::string::npos; from = star + 1)
    lines.push_back(text.substr(from, star - from));
  lines.push_back(text.substr(from));
  return lines;
}

}  // namespace

void gt112(const C_MSG_PTR* message) {
  std::string text;
  if (message_text(message, text)) mtInformationDialog("Message", {text});
}

void gt112a(const C_MSG_PTR* message) {
  std::string text;
  if (!message_text(message, text)) return;
  // The first '*' starts the second line; later ones are shown as they stand.
  std::size_t star = text.find('*');
  // "A*B*C" is shown as the two lines "A" and "B*C".
  if (star == std::string::npos)
    mtInformationDialog("Message", {text});
  else
    mtInformationDialog("Message", {text.substr(0, star), text.substr(star + 1)});
}

// All three texts are read before title is written, so title may be the same text as one of them.
// If one cannot be read, or the joined text is longer than C_MSG_CHARS, title keeps its old
// content.
void gt250(const C_MSG_PTR* first, const C_MSG_PTR* second, const C_MSG_PTR* third, C_MSG_PTR* title) {
  std::string a, b, c;
  if (!host::legacy::read_counted(first, a) || !host::legacy::read_counted(second, b) ||
      !host::legacy::read_counted(third, c))
    return;
  host::legacy::write_counted(title, a + "*" + b + "*" + c);
}

void gt231() { ++host::context().slot<SignalCount>().count; }

int host::legacy::signals() { return host::context().slot<SignalCount>().count; }

namespace {
// A type of its own, though shaped like SignalCount, so that slot<>() keeps the two counts apart.
struct DisplayRefreshes {
  int count = 0;
};
}  // namespace

void gt200(const int*) { ++host::context().slot<DisplayRefreshes>().count; }

int host::legacy::display_refreshes() { return host::context().slot<DisplayRefreshes>().count; }

void gt201(const C_MSG_PTR* text) {
  std::string line;
  if (message_text(text, line)) mtStatusAreaImmediate(line);
}

// Negative codes alone are reported; zero, a positive code or a null pointer returns without a
// dialog.
void zqerr(const C_MSG_PTR* message, const int* code) {
  if (!code || *code >= 0) return;
  std::vector<std::string> lines;
  std::string text;
  // A failed read leaves text empty, so the search for the reason below finds nothing in it and
  // the reason is still added.
  if (host::legacy::read_counted(message, text)) {
    if (!text.empty()) lines.push_back(text);
  } else {
    lines.push_back("Invalid Message Text");
  }
  // What failed and why, in words: the reason the failing routine noted,
  // unless the message says it already.
  const std::string reason = ERROR_take_status_reason(*code);
  if (!reason.empty() && text.find(reason) == std::string::npos) lines.push_back(reason);
  if (lines.empty()) lines.push_back(kNoReasonGiven);
  // The code comes last, after at least one line of words: for -5 the dialog ends with "Error Code
  // -5".
  lines.push_back("Error Code " + std::to_string(*code));
  mtErrorDialog("Error", lines);
}

// Each line is translated by itself, so the stars survive and an empty line keeps its place. A
// translation that outgrows C_MSG_CHARS is not written, and the caller's text stays untranslated.
void nat100(C_MSG_PTR* text) {
  std::string value;
  if (!host::legacy::read_counted(text, value)) return;
  std::string out;
  const std::vector<std::string> lines = split_lines(value);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '*';
    if (!lines[i].empty()) out += host::translate(lines[i]);
  }
  host::legacy::write_counted(text, out);
}

// A catalog label ("##595None") is translated as the label it shows.
std::string nat110(const char* text) { return text ? host::display_label(text) : std::string(); }

// Just the first line of the caller's title is taken over: head "A" with caller title "B*C" gives
// "A*B".
void fe299(const C_MSG_PTR* head, const C_MSG_PTR* caller_title, C_MSG_PTR* title) {
  std::string h, caller;
  if (!host::legacy::read_counted(head, h) || !host::legacy::read_counted(caller_title, caller)) return;
  host::legacy::write_counted(title, h + "*" + host::legacy::split_title(caller).title);
}

void gt336(const int* what) {
  if (what && *what == 2) mtStatusAreaImmediate("EDITING CLSF IN WORK AREA");
}

void s002() { mtStatusAreaImmediate(""); }
