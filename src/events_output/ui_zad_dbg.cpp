/*
 * Runs a form whose buttons and text entries act on one output manager object, held by current().
 * The object has to be created first: the variable, event, command and dump callbacks call
 * need_object() and stop when there is none. They read their entries from the dialog when they
 * fire, and event and command results go line by line to the information window. Errors raised
 * inside guarded() become a message, so the form carries on. The form is shown again after each
 * answer but Cancel, and the object lives on between showings.
 */
#include "events_output/ui_zad_dbg.hpp"

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/output_manager.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "platform/error.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace {

// Each value is an index into the vector made by build_entries(). The numbers skipped here (1, 7,
// 8, 9, 13, 15) are the separators, so moving an entry means changing that list as well.
enum ZadDbgEntry : int {
  kSubclass = 0,
  kDefinition = 2,
  kHandler = 3,
  kOutput = 4,
  kCreate = 5,
  kDump = 6,
  kSetLabel = 10,
  kName = 11,
  kValue = 12,
  kEvent = 14,
  kCommand = 16,
  kOkHook = 17,
  kApplyHook = 18,
  kCancelHook = 19,
  kButtonArea = 20,
  kZadDbgEntryCount = 21,
};
// The values are positions in the option menu's list "Dbc", "Doc", "Post", so both must keep the
// same order.
enum Subclass : int { kDbc = 0, kDoc = 1, kPost = 2 };

constexpr const char* kErrorTitle = "Zad Debug Error";

// The current object, kept for the life of the process.
std::unique_ptr<ZQS::ZAD_OBJECT>& current() {
  // Handed out by reference, so callers test, fill and reset this one pointer in place; null means
  // no object.
  static std::unique_ptr<ZQS::ZAD_OBJECT> object;
  return object;
}

void error(const char* text) { mtErrorDialog(kErrorTitle, {platform::translate(text)}); }

// An error raised while the dialog works: where it was raised and its text.
int report(const host::Error& raised) {
  // The error arrives as const, so the stamp goes on a copy.
  host::Error e = raised;
  e.stamp("ui_zad_dbg", __LINE__);
  return mtErrorDialog(kErrorTitle,
                       {platform::format("ERROR_raise in file: %s, at line: %d, error code %d", e.file().c_str(), e.line(),
                                     e.code()),
                        platform::format("Error Message: %s", ERROR_decode(e.code()).c_str())});
}

// The lines of a text into the information window.
void list_text(const std::string& text) {
  // Empty lines inside the text are kept, but a final newline adds none: "a\n\nb\n" gives "a", ""
  // and "b".
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) listUIaddLine(line.c_str());
}

// Runs a callback's work; an error it raises is shown, and the dialog stays.
template <typename Work>
int guarded(Work work) {
  // The answer is 0 whether or not the work raised an error, so a callback's result does not tell
  // failure from success.
  platform::callback_boundary("ui_zad_dbg", __LINE__, work, [](const host::Error& e) { report(e); });
  return 0;
}

// Shows the message itself, so a caller only has to return on false.
bool need_object() {
  if (current()) return true;
  error("You must first create an Object.");
  return false;
}

int create_object(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  return guarded([cb] {
    if (current()) {
      MT_BUTTONS_t buttons{};
      buttons.button[0] = {true, "&Yes", MT_ANSWER_OK};
      buttons.button[1] = {true, "&No", UI_CAM_kAnswerCancel};
      const int answer = MT_message_box(MT_MESSAGE_WARNING, "ZAD Debug",
                                        {platform::translate("A ZAD Object currently exists."),
                                         platform::translate("Do you want to delete it and create a new one?")},
                                        buttons);
      // Any answer but Yes leaves the existing object untouched.
      if (answer != MT_ANSWER_OK) return;
    }
    // The old object goes before the entries are checked, so a missing file name below leaves no
    // current object.
    current().reset();
    MT_dialog_s* dialog = cb->dialog;
    const int subclass = mtAskItemInt(dialog, kSubclass);
    const std::string definition = mtAskItemText(dialog, kDefinition);
    const std::string handler = mtAskItemText(dialog, kHandler);
    const std::string output = mtAskItemText(dialog, kOutput);
    if (definition.empty()) return error("You must have a definition file name.");
    if (handler.empty()) return error("You must have a event handler file name.");
    // This kind takes no output file, so it is handled before the output name is required.
    if (subclass == kDbc) {
      current() = DBC_create(definition.c_str(), handler.c_str());
      return;
    }
    if (output.empty()) return error("You must have an output file name.");
    if (subclass == kDoc)
      current() = ZAD_DOC_create(definition.c_str(), handler.c_str(), output.c_str(), true);
    else if (subclass == kPost)
      current() = ZAD_POST_create(definition.c_str(), handler.c_str(), output.c_str());
    else
      error("You must choose a ZAD subclass.");
  });
}

int dump_object(DLG_cb_data_s*, void*, MT_call_data_s*) {
  if (!need_object()) return 0;
  current()->dump([](const std::string& line) { std::printf("%s\n", line.c_str()); });
  // Standard output may be buffered when it goes to a pipe or file; the flush makes the dump
  // appear at once.
  std::fflush(stdout);
  return 0;
}

// Hangs on the Value entry alone, so Name has to be filled in first: with Name "x", entering "5"
// as Value sets x to "5". Changing Name by itself sets nothing.
int set_variable(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  return guarded([cb] {
    if (!need_object()) return;
    const std::string name = mtAskItemText(cb->dialog, kName);
    const std::string value = mtAskItemText(cb->dialog, kValue);
    if (name.empty()) return error("You must have a variable name.");
    if (value.empty()) return error("You must have a variable value.");
    current()->set_variable(name, value);
  });
}

int do_event(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  return guarded([cb] {
    if (!need_object()) return;
    const std::string event = mtAskItemText(cb->dialog, kEvent);
    if (event.empty()) return error("You must have an event name.");
    current()->run_event(event);
    if (!current()->event_output().empty()) list_text(current()->event_output());
  });
}

int execute_command(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  return guarded([cb] {
    if (!need_object()) return;
    const std::string command = mtAskItemText(cb->dialog, kCommand);
    if (command.empty()) return error("You must have a TCL command.");
    const std::string result = current()->evaluate(command);
    if (!result.empty()) list_text(result);
  });
}

// Drops the object only on a cancel answer; a null call record or another answer keeps it.
int cancel_hook(DLG_cb_data_s*, void*, MT_call_data_s* call) {
  if (call && call->int_value == MT_ANSWER_CANCEL) current().reset();
  return 1;
}

// The items point into this record, so it must outlive the dialog that shows them.
struct Values {
  int subclass = kDbc;
  std::string definition, handler, output;
  std::string name, value, event, command;
};

std::vector<MT_item_s> build_entries(Values& v) {
  // Sized once and never grown, because init() hands out pointers to the elements.
  std::vector<MT_item_s> items(kZadDbgEntryCount);
  const auto init = [&items](int index, int type, const char* label) {
    MT_initialize_item(&items[static_cast<std::size_t>(index)], type, label);
    return &items[static_cast<std::size_t>(index)];
  };
  MT_item_s* subclass = init(kSubclass, MT_KIND_OPTION_MENU, "ZAD Subclass");
  subclass->options = {"Dbc", "Doc", "Post"};
  subclass->int_value = &v.subclass;
  for (int separator : {1, 7, 8, 9, 13, 15}) init(separator, MT_KIND_SEPARATOR, "");
  // A null fn makes an entry that does nothing when changed; the three file entries are read only
  // when Create Object is pressed.
  const auto text = [&init](int index, const char* label, std::string* storage, MT_callback_fn fn) {
    MT_item_s* item = init(index, MT_KIND_TEXT, label);
    item->text_value = storage;
    if (fn) MT_add_callback(item, MT_REASON_VALUE_CHANGED, fn, nullptr);
  };
  text(kDefinition, "Definition File", &v.definition, nullptr);
  text(kHandler, "Event Handler File", &v.handler, nullptr);
  text(kOutput, "Output File Name", &v.output, nullptr);
  MT_add_callback(init(kCreate, MT_KIND_BUTTON, "Create Object"), MT_REASON_ACTIVATED, create_object, nullptr);
  MT_add_callback(init(kDump, MT_KIND_BUTTON, "Dump Object to Stdout"), MT_REASON_ACTIVATED, dump_object, nullptr);
  init(kSetLabel, MT_KIND_LABEL, "Set A TCL Variable");
  text(kName, "Name", &v.name, nullptr);
  text(kValue, "Value", &v.value, set_variable);
  text(kEvent, "Do Event", &v.event, do_event);
  text(kCommand, "Execute A TCL Command", &v.command, execute_command);
  init(kOkHook, MT_KIND_OK_HOOK, "");
  init(kApplyHook, MT_KIND_APPLY_HOOK, "");
  MT_item_s* cancel = init(kCancelHook, MT_KIND_CANCEL_HOOK, "");
  cancel->dialog_fn = cancel_hook;
  init(kButtonArea, MT_KIND_SETUP_HOOK, "");
  return items;
}

}  // namespace

void UI_ZAD_DBG__create_dialog() {
  // Keeps its value between calls, so the modules are set up only the first time the dialog is
  // opened.
  static bool modules = false;
  if (!modules) {
    modules = true;
    ZAD_POST_init_module();
    ZAD_DOC_init_module();
    ZAD_TCL_init_module();
    ZAD_init_module();
    DBC_init_module();
  }
  // Declared outside the loop, so the subclass, variable, event and command entries carry over to
  // the next showing.
  Values values;
  for (;;) {
    // The file fields start empty each time the dialog is shown.
    values.definition.clear();
    values.handler.clear();
    values.output.clear();
    // Built afresh for each showing, with pointers to the same values.
    std::vector<MT_item_s> items = build_entries(values);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int answer = mtDialogExtended("", "Zad Debug", kZadDbgEntryCount, items.data(), &attrs);
    // The toolkit's answer is translated before the comparison, as the two sets of answer codes
    // are separate.
    if (UI_CAM_answer_of_toolkit(answer) == UI_CAM_kAnswerCancel) return;
  }
}

bool ui_zad_dbg_has_object() { return current() != nullptr; }
// Does nothing when no object is held, so it can be called at any point between runs.
void ui_zad_dbg_forget_object() { current().reset(); }
