// The manufacturing output dialog.
#include "events_output/ui_zad.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "events_output/ui_zad_internal.hpp"
#include "events_output/ui_zad_output.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_selection.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/application.hpp"
#include "host/cam/cammat.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/output_manager.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam_file.hpp"
#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/journal.hpp"
#include "host/parts.hpp"
#include "host/pdm.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"
#include "platform/env.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/ring.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace {

// The dialog's 22 toolkit entries.
enum DocEntry : int {
  // The values index the item vector of build_entries and are the entry numbers the callbacks pass
  // to the toolkit. Group begin and end entries enclose what lies between them, so moving an entry
  // over such a border changes its group. Three numbers come from the internal header, because
  // other code addresses those entries too.
  kListGroup = 0,
  kList = UI_ZAD_kListEntry,
  kBrowsePostLabel = 2,
  kBrowsePost = 3,
  kListGroupEnd = 4,
  kOutputGroup = 5,
  kFileLabel = 6,
  kFileName = UI_ZAD_kFileNameEntry,
  kBrowseFileLabel = 8,
  kBrowseFile = 9,
  kExtensionLabel = 10,
  kExtension = UI_ZAD_kExtensionEntry,
  kOutputGroupEnd = 12,
  kSettingsGroup = 13,
  kUnitsEntry = 14,
  kListToggle = 15,
  kWarnings = 16,
  kReview = 17,
  kSettingsGroupEnd = 18,
  kApplyHook = 19,
  kOkHook = 20,
  kShownHook = 21,
  kEntryCount = 22,
};

// The longest file name or extension taken from the dialog, without the terminator.
constexpr std::size_t kTextChars = 256;
constexpr int kOutputDefaultDirectory = 1;
constexpr int kNavigatorItemSelected = 83;
// Answered to the navigator when it reports a selection but has no last selected object.
constexpr int kNavigatorNoObject = 1986001;
constexpr std::size_t kOverwriteTextChars = 265;
// The longest name of one directory or file the system takes (NAME_MAX).
constexpr std::size_t kSystemNameChars = 255;

// Values that outlive one dialog call. last_index is the row selected when the dialog comes up, -1
// for none. list_value is the row read at the last OK or Apply; write_output takes the template
// name from it, so it must be set before any output runs.
struct Statics {
  int last_index = -1;
  bool ptp_browser_read = false;
  std::string ptp_browser;
  UI_ZAD_list_value_s list_value;
};
Statics& statics() {
  // Built on first use, so no other static's construction order matters.
  static Statics s;
  return s;
}

const char* help_context(int kind) {
  switch (kind) {
    case UI_SETUP_OUTPUT_CLSF: return "UI_CAM_OUTPUT_CLSF";
    case UI_SETUP_OUTPUT_POSTPROCESS:
    case UI_SETUP_OUTPUT_POST_OBJECTS: return "UI_CAM_OUTPUT_POST_PROCESS";
    // Every kind not named above, shop documentation included, gets this context.
    default: return "UI_CAM_OUTPUT_SHOP_DOC";
  }
}

// The dialog's option index as the journalled methods take it: 1 -> 0, 2 -> 1, 0 -> 2, above 2 -> 1.
int mapped(int index) {
  if (index == 0) return 2;
  if (index == 1) return 0;
  return 1;
}

std::string cut(std::string text, std::size_t chars = kTextChars) {
  if (text.size() > chars) text.resize(chars);
  return text;
}

std::string lower(std::string text) {
  // The cast to unsigned char is needed: tolower is undefined for a negative char, which a byte
  // above 127 can be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void set_text(char* field, std::size_t size, const std::string& text) { platform::copy_bounded(field, size, text); }
template <std::size_t N>
void set_text(char (&field)[N], const std::string& text) {
  set_text(field, N, text);
}

// A program name as an output file: lower case with the default extension,
// both within 256 characters.
std::string file_of_program(const std::string& program, const char* extension) {
  // Reads at most six characters of the extension, whether or not a terminator comes sooner.
  // Program "PROG1" with ".ptp" gives "prog1.ptp"; with that extension the program part is cut at
  // 252 characters, so the extension survives whole.
  const std::string ext = extension ? std::string(extension, strnlen(extension, 6)) : std::string();
  return cut(lower(program), kTextChars > ext.size() ? kTextChars - ext.size() : 0) + ext;
}

std::string file_name_part(const std::string& path) {
  std::string name;
  CFI_split_filespec(path.c_str(), nullptr, &name);
  return name;
}

std::string without_extension(const std::string& path) {
  // A dot counts only after the last slash: "a.b/c" comes back unchanged, while "a.b/c.ptp" gives
  // "a.b/c".
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// The extension the user typed, appended to a name: with a dot unless it
// has one; "." alone adds nothing.
std::string with_extension(const std::string& name, const std::string& extension) {
  // "part" with "ptp" and "part" with ".ptp" both give "part.ptp".
  if (extension.empty() || extension == ".") return name;
  return name + (extension.front() == '.' ? extension : "." + extension);
}

// A text as a sentence: its first letter upper case, a full stop at the end.
std::string sentence(std::string text) {
  if (!text.empty()) text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

// An output file name that is refused: why, and that nothing was written.
void refuse_output_file(const std::string& file, const std::string& why) {
  mtErrorDialog(platform::translate("Invalid Output file"),
                {platform::translate_fill("The output file %s %s.", {file, why}), platform::translate("Nothing was written.")});
}

// Why the output cannot go to the file before anything is asked or
// written: a name longer than the record holds or than the system takes,
// or something there that is not a regular file (a directory, a FIFO, a
// device); "" when it can.
std::string output_file_problem(const std::string& file) {
  if (file.size() > kTextChars) return "is longer than " + std::to_string(kTextChars) + " characters";
  // Measures each part between slashes. In "/ab/c" the parts are 0, 2 and 1 characters long; after
  // the last one start passes the end of the string and the loop stops, because min turns a
  // missing slash into the length.
  for (std::size_t start = 0; start < file.size();) {
    const std::size_t slash = std::min(file.find('/', start), file.size());
    if (slash - start > kSystemNameChars)
      return "has a part longer than the system's " + std::to_string(kSystemNameChars) + " characters";
    start = slash + 1;
  }
  return host::regular_file_refusal(file);
}

// Null when the named interface is not of this type, so each caller tests the result before using
// it.
ZQS::JAM::SetupOperations* setup_interface(const char* name) {
  return dynamic_cast<ZQS::JAM::SetupOperations*>(ZQS::JAM::ClassInitializer::GetJournalledInterface(name));
}

// What the callbacks share for one call of the dialog.
struct Context {
  // The caller's record. The OK hook writes the accepted values into it and each showing is filled
  // from it, so it carries the user's entries from one Apply to the next.
  doc_dialog_param* record = nullptr;
  int kind = 0;
  UI_ZAD_check_fn check = nullptr;
  UI_ZAD_output_fn output = nullptr;
  RING_header_s* caller_list = nullptr;
  std::shared_ptr<const ZAD_template_list_s> list;
  // Rows below this number come from the template list, rows from it on are browsed
  // postprocessors; write_output chooses its path by that border.
  int listed = 0;  // entries of the template list
  ZAD_TCL* tcl = nullptr;
  // Set in run_dialog when an output interpreter and the setup's data are present. It hides the
  // output file browse row, has the path formed by the managed rules and leaves only the file name
  // in the record afterwards.
  bool managed = false;
  // The files of the entry chosen at the last OK or Apply.
  std::string handler;
  std::string definition;
  // Navigator.
  UI_ONT_s* ont = nullptr;
  // True while the navigator holds this context as its client; run_dialog must take the callback
  // back before the context goes.
  bool registered = false;
  MT_dialog_s* dialog = nullptr;
  // What the function answers if an error cuts the work short: Cancel until the dialog has been
  // answered once, then that answer.
  int last_answer = UI_CAM_kAnswerCancel;  // as the function answers
  // Storage of the widgets.
  std::string file_text;
  // The widgets are given the addresses of these members, so the context must not move while the
  // dialog is up.
  std::string extension_text;
  int units = 0;
  int list_output = 0;
  int warnings = 0;
  int review = 0;
};

bool program_name_conditions(const Context& c) {
  // The three together decide whether the chosen template may rename the shop documentation file.
  return ZID_arssion_has_setup_dbc() && RTENV_ask_zqmanager_active() && c.tcl;
}

// ---- callbacks while the dialog is up ---------------------------------------------

int take_values(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  // Runs for OK and Apply. Answer 1 lets the dialog end, 0 keeps it up so that the user can
  // correct the entry. The values go into the record field by field, so a refusal leaves those
  // already taken.
  Context& c = *static_cast<Context*>(client);
  doc_dialog_param& r = *c.record;
  MT_dialog_s* dialog = cb->dialog;
  statics().list_value = ui_zad_read_list_value(dialog);
  r.selected_entry = statics().list_value.index;
  ui_zad_set_output_template_name(statics().list_value.name.c_str());
  // The paths are collected in locals first, so a refused entry leaves the handler and definition
  // of the last good one in the context.
  std::string handler, definition, refusal;
  if (!ui_zad_ask_entry_files(statics().list_value.index, statics().list_value.name.c_str(), &handler, &definition,
                              &refusal)) {
    if (refusal.empty()) return 1;  // no entry: nothing is taken over
    // A refused entry keeps the dialog up with the reason: OK never closes
    // as if it had written.
    mtErrorDialog(r.title, {sentence(refusal), platform::translate("Nothing was written.")});
    return 0;
  }
  c.handler = handler;
  c.definition = definition;
  const std::string file = mtAskItemText(dialog, kFileName);
  if (file.empty() || std::isspace(static_cast<unsigned char>(file.front()))) {
    mtErrorDialog(platform::translate("Invalid Output file"), {platform::translate("Output file does not exists")});
    // The dialog may still end with OK, but run_dialog writes nothing unless this flag is 1.
    r.output_file_valid = 0;
    return 1;
  }
  // A name the field cannot hold is refused, never cut to another one.
  if (file.size() > kTextChars) {
    refuse_output_file(file, "is longer than " + std::to_string(kTextChars) + " characters");
    return 0;
  }
  // Set only after the name passed the length check, so the copy below stores it whole.
  r.output_file_valid = 1;
  set_text(r.output_file, file);
  r.units = mtAskItemInt(dialog, kUnitsEntry);
  r.list_output = mtAskItemInt(dialog, kListToggle);
  // The other kinds do not show these fields, so the record keeps the values the caller gave.
  if (c.kind == UI_SETUP_OUTPUT_POSTPROCESS) {
    const std::string extension = mtAskItemText(dialog, kExtension);
    if (extension.size() > kTextChars) {
      mtErrorDialog(platform::translate("Invalid Output file"),
                    {platform::translate_fill("The file extension %s is longer than %s characters.",
                                          {extension, std::to_string(kTextChars)}),
                     platform::translate("Nothing was written.")});
      return 0;
    }
    set_text(r.extension, extension);
    r.output_warnings = mtAskItemInt(dialog, kWarnings);
  }
  // Read for the post objects kind nowhere: there the record's review value stays, and
  // write_output passes 0 instead.
  if (c.kind == UI_SETUP_OUTPUT_POSTPROCESS || c.kind == UI_SETUP_OUTPUT_SHOP_DOC)
    r.review_tool = mtAskItemInt(dialog, kReview);
  return 1;
}

// Kind 1: the entry's suffix into the extension field and the record.
void show_suffix(Context& c, MT_dialog_s* dialog, const UI_ZAD_list_value_s* value) {
  std::string suffix;
  // An entry without a suffix leaves both the field and the record as they were.
  if (!ui_zad_ask_output_suffix(dialog, value, &suffix)) return;
  mtSetItemText(dialog, kExtension, suffix.c_str());
  set_text(c.record->extension, suffix);
}

int list_selected(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  Context& c = *static_cast<Context*>(client);
  MT_dialog_s* dialog = cb->dialog;
  const UI_ZAD_list_value_s value = ui_zad_read_list_value(dialog);
  // With the output data present the name follows the record's current file, without its
  // extension; otherwise it is the base name the caller set.
  std::string name = ZID_arssion_has_output_dbc() ? without_extension(c.record->output_file) : c.record->base_name;
  if (c.kind == UI_SETUP_OUTPUT_POSTPROCESS) show_suffix(c, dialog, &value);
  if (c.kind == UI_SETUP_OUTPUT_SHOP_DOC && program_name_conditions(c)) {
    // When the template cycles over the selected view the record's name is kept, otherwise the
    // work part's leaf name replaces it. Either way the interpreter's program_name is set to what
    // the field will show.
    if (ui_zad_template_cycles_selected_view(dialog, &value)) {
      c.tcl->set_variable("program_name", name);
    } else {
      name = PART_get_os_stripped_leaf(CONTEXT_ask_work_part());
      c.tcl->set_variable("program_name", name);
    }
  }
  // Cut so that the proposal fits the length take_values accepts.
  mtSetItemText(dialog, kFileName, cut(name).c_str());
  return 0;
}

int browse_postprocessor(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  ui_zad_browse_postprocessor(cb->dialog, static_cast<Context*>(client)->record);
  return 0;
}

int browse_output_file(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  Context& c = *static_cast<Context*>(client);
  doc_dialog_param& r = *c.record;
  MT_dialog_s* dialog = cb->dialog;
  std::string start = r.output_file;
  // The box starts from the full name: file "part" with extension "ptp" opens on "part.ptp".
  if (c.kind == UI_SETUP_OUTPUT_POSTPROCESS) start = with_extension(start, mtAskItemText(dialog, kExtension));
  // 256 characters and the terminator.
  char path[257];
  set_text(path, cut(start));
  if (BUI_create_filebox(r.file_box_kind, r.file_box_title, r.file_box_cue, path, sizeof path) != MT_ANSWER_OK)
    return 0;
  ui_zad_remember_file_box_directory(path, r.file_box_kind);
  std::string name = path;
  if (c.kind == UI_SETUP_OUTPUT_POSTPROCESS) {
    const std::string stem = without_extension(name);
    // Splits the chosen path back into the two fields: "part.ptp" has a stem of 4, and 4 + 1 is
    // below 8, so "ptp" goes to the extension. "part." has nothing after its dot and stays whole
    // in the name field.
    if (stem.size() + 1 < name.size()) {
      const std::string extension = name.substr(stem.size() + 1);
      mtSetItemText(dialog, kExtension, extension.c_str());
      set_text(r.extension, extension);
      name = stem;
    }
  }
  mtSetItemText(dialog, kFileName, name.c_str());
  set_text(r.output_file, name);
  return 0;
}

// Callback 49 of the navigator: a program group selected names the file.
int navigator_selection(UI_ONT_s* ont) {
  const UI_CAM_navigator_services_s* services = UI_CAM_ask_navigator_services();
  if (!services || !ZID_arssion_has_output_dbc()) return 0;
  int reason = 0;
  void* client = nullptr;
  services->running_callback(ont, &reason, &client);
  // Other reasons, and a callback without its client, are ignored without an error.
  if (reason != kNavigatorItemSelected || !client) return 0;
  Context& c = *static_cast<Context*>(client);
  PARAM* object = services->last_selected(ont);
  if (!object) return kNavigatorNoObject;
  // Objects other than program groups leave the file name alone.
  if (NCTASK_is_program(object)) {
    const std::string file =
        file_of_program(ZQS::TemporaryFileNameString(object->name()), c.record->default_extension);
    // Written twice on purpose: the record keeps the name, and file_text is the widget's storage,
    // from which the update below redraws the field.
    set_text(c.record->output_file, file);
    c.file_text = file;
    if (c.dialog) mtUpdateItemValues(c.dialog);
  }
  return 0;
}

int dialog_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  Context& c = *static_cast<Context*>(client);
  MT_dialog_s* dialog = cb->dialog;
  const int index = statics().last_index;
  // A negative index means no row was remembered; the dialog then comes up without a selection and
  // without touching the fields.
  if (index >= 0) {
    MT_set_list_selection(dialog, kList, {index});
    mtSetItemFocus(dialog, kList);
    const UI_ZAD_list_value_s value = ui_zad_read_list_value(dialog);
    // The remembered row gets the same suffix and program name treatment as a row the user picks
    // in list_selected, so both ways of selecting show matching fields.
    if (c.kind == UI_SETUP_OUTPUT_POSTPROCESS) show_suffix(c, dialog, &value);
    if (c.kind == UI_SETUP_OUTPUT_SHOP_DOC && program_name_conditions(c) &&
        !ui_zad_template_cycles_selected_view(dialog, &value)) {
      const std::string name = PART_get_os_stripped_leaf(CONTEXT_ask_work_part());
      c.tcl->set_variable("program_name", name);
      mtSetItemText(dialog, kFileName, name.c_str());
    }
  }
  // Set before the navigator callback is registered, since that callback refreshes the dialog
  // through this pointer.
  c.dialog = dialog;
  const UI_CAM_navigator_services_s* services = UI_CAM_ask_navigator_services();
  if (c.ont && services) {
    services->register_selection_callback(c.ont, navigator_selection, &c);
    c.registered = true;
  }
  return 0;
}

// ---- the dialog's entries -----------------------------------------------------------

std::vector<MT_item_s> build_entries(Context& c, const std::vector<std::string>& rows, bool browse_row) {
  const doc_dialog_param& r = *c.record;
  const int kind = c.kind;
  const bool postprocess = kind == UI_SETUP_OUTPUT_POSTPROCESS || kind == UI_SETUP_OUTPUT_POST_OBJECTS;
  // When false, the template list and its browse button are hidden, but their entries still exist,
  // so the numbering holds.
  const bool configurable = ZQS::Cam::Application::IsPostProcessorConfigurable();
  // The name is then decided by the managed rules, so the two text fields are shown greyed.
  const bool input_refused = c.managed && RTENV_ask_zqmanager_active();
  std::vector<MT_item_s> items(kEntryCount);
  // The returned pointers stay valid because the vector has its final size already; adding to it
  // later would break them.
  const auto init = [&items](int index, int type, const char* label) {
    MT_initialize_item(&items[static_cast<std::size_t>(index)], type, label);
    return &items[static_cast<std::size_t>(index)];
  };
  init(kListGroup, MT_KIND_GROUP_BEGIN, r.list_label)->visible = configurable;
  MT_item_s* list = init(kList, MT_KIND_LIST, "");
  list->options = rows;
  list->single_selection = true;
  list->visible = configurable;
  MT_add_callback(list, MT_REASON_VALUE_CHANGED, list_selected, &c);
  init(kBrowsePostLabel, MT_KIND_LABEL, "Browse for a Postprocessor")->visible = configurable && browse_row;
  MT_item_s* browse_post = init(kBrowsePost, MT_KIND_BUTTON, "Browse for a Postprocessor");
  browse_post->pixmap = "fileopen";
  browse_post->visible = configurable && browse_row;
  MT_add_callback(browse_post, MT_REASON_ACTIVATED, browse_postprocessor, &c);
  init(kListGroupEnd, MT_KIND_GROUP_END, "");
  init(kOutputGroup, MT_KIND_GROUP_BEGIN, "Output File");
  init(kFileLabel, MT_KIND_LABEL, "File Name");
  MT_item_s* file = init(kFileName, MT_KIND_TEXT, "File Name");
  file->text_value = &c.file_text;
  file->sensitive = !input_refused;
  init(kBrowseFileLabel, MT_KIND_LABEL, "Browse for an Output File")->visible = !c.managed;
  MT_item_s* browse_file = init(kBrowseFile, MT_KIND_BUTTON, "Browse for an Output File");
  browse_file->pixmap = "fileopen";
  browse_file->visible = !c.managed;
  MT_add_callback(browse_file, MT_REASON_ACTIVATED, browse_output_file, &c);
  init(kExtensionLabel, MT_KIND_LABEL, "File Extension")->visible = postprocess;
  MT_item_s* extension = init(kExtension, MT_KIND_TEXT, "File Extension");
  extension->text_value = &c.extension_text;
  extension->visible = postprocess;
  extension->sensitive = !input_refused;
  init(kOutputGroupEnd, MT_KIND_GROUP_END, "");
  init(kSettingsGroup, MT_KIND_GROUP_BEGIN, platform::translate("Settings").c_str());
  MT_item_s* units = init(kUnitsEntry, MT_KIND_OPTION_MENU, "Units");
  // The three positions mean the same in both variants, so the stored number does not depend on
  // the part's units; only the mark "/PART" moves.
  units->options = PART_ask_units() == PART_UNITS_INCH
                       ? std::vector<std::string>{"Post Defined", "Inch/PART", "Metric"}
                       : std::vector<std::string>{"Post Defined", "Inch", "Metric/PART"};
  units->int_value = &c.units;
  units->visible = kind != UI_SETUP_OUTPUT_SHOP_DOC;
  MT_item_s* toggle = init(kListToggle, MT_KIND_TOGGLE, r.toggle_label);
  toggle->int_value = &c.list_output;
  MT_item_s* warnings = init(kWarnings, MT_KIND_OPTION_MENU, "Output Warnings");
  warnings->options = {"Post Defined", "Yes", "No"};
  warnings->int_value = &c.warnings;
  warnings->visible = postprocess;
  MT_item_s* review = init(kReview, MT_KIND_OPTION_MENU, "Review Tool");
  // Position 1 is "On" in both menus, but 0 is "Off" for shop documentation and "Post Defined"
  // elsewhere, so a stored value must be read together with the kind.
  review->options = kind == UI_SETUP_OUTPUT_SHOP_DOC ? std::vector<std::string>{"Off", "On"}
                                                     : std::vector<std::string>{"Post Defined", "On", "Off"};
  review->int_value = &c.review;
  review->visible =
      kind == UI_SETUP_OUTPUT_SHOP_DOC || (postprocess && CCD_ask_pst_dsp_review_tool());
  init(kSettingsGroupEnd, MT_KIND_GROUP_END, "");
  init(kApplyHook, MT_KIND_APPLY_HOOK, "");  // the OK hook took the values; Apply ends with -5
  MT_item_s* ok = init(kOkHook, MT_KIND_OK_HOOK, "");
  // The hook copies the values before mtDialogExtended answers, so run_dialog can work from the
  // record alone.
  ok->dialog_fn = take_values;
  ok->dialog_client = &c;
  MT_item_s* shown = init(kShownHook, MT_KIND_SHOW_HOOK, "");
  shown->dialog_fn = dialog_shown;
  shown->dialog_client = &c;
  // The output-file browse row stands below the extension row for the
  // postprocess kinds, else below File Name.
  mtVaAddExtendedAttributes(&items[kBrowseFileLabel],
                            {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_TOP, postprocess ? kExtensionLabel : kFileLabel}}});
  return items;
}

// ---- after a run --------------------------------------------------------------------

// The objects of the output: the caller's list, else the navigator's selection.
class ObjectList {
 public:
  // The caller's list is used only when it was both enabled and given; otherwise the selection is
  // read. It is freed by this class in either case.
  ObjectList(RING_header_s* caller, bool use_caller) : caller_(caller), use_caller_(use_caller && caller) {}
  ~ObjectList() { free(); }
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;
  // Asked after each run: the selection may have changed meanwhile.
  RING_header_s* ask() {
    if (use_caller_) return caller_;
    // Resetting frees the list of the previous run, so a pointer from an earlier ask is dead after
    // the next one when the selection is used.
    own_.reset(RING_create_private(__FILE__, __LINE__));
    for (PARAM* object : UI_CAM_ask_selected_objects()) RING_append(own_.get(), RING_KIND_OBJECT, object);
    return own_.get();
  }
  RING_header_s* caller() const { return caller_; }
  // The lists go once, the caller's too.
  void free() {
    own_.reset();
    // Emptying the pointer while deleting makes a second call harmless: the error path frees early
    // and the destructor calls again.
    if (caller_) RING_delete(std::exchange(caller_, nullptr));
  }

 private:
  RING_header_s* caller_;
  bool use_caller_;
  platform::RingPtr own_;
};

std::vector<tag_t> tags_of(RING_header_s* objects) {
  std::vector<tag_t> tags;
  // A null list gives no tags. Every node's data is taken for a PARAM, so the list may hold
  // nothing else.
  for (RING_node_s* node = objects ? objects->first : nullptr; node; node = node->next)
    tags.push_back(static_cast<PARAM*>(node->app_data)->GetTag());
  return tags;
}

void report_missing_output(const Context& c) {
  ERROR_note(__FILE__, __LINE__, "the output dialog of kind " + std::to_string(c.kind) + " has no output function");
  mtErrorDialog(platform::translate("Internal Error"),
                {platform::translate("No output function was given for this output; nothing was written.")});
}

// Writes the output (the dispatch of the kinds).
void write_output(Context& c, RING_header_s* objects, const std::string& file) {
  const doc_dialog_param& r = *c.record;
  const std::string& name = statics().list_value.name;
  // With 5 template entries, row 4 counts as listed and row 5 is the first browsed postprocessor.
  const bool listed = r.selected_entry >= 0 && r.selected_entry < c.listed;
  const auto callback = [&](RING_header_s* list, int warnings, int review) {
    // The single test for a missing output function; the branches that go through the setup never
    // need one.
    if (!c.output) return report_missing_output(c);
    c.output(list, c.handler.c_str(), c.definition.c_str(), file.c_str(), r.units, warnings, review);
  };
  const SETUP* setup = SETUP_ask_current_setup();
  const tag_t setup_tag = SETUP_ask_tag(setup);
  std::vector<tag_t> tags = tags_of(objects);
  const int count = static_cast<int>(tags.size());
  switch (c.kind) {
    case UI_SETUP_OUTPUT_CLSF:
      if (auto* setup_ops = setup_interface("CAM.CAMSetup"))
        setup_ops->OutputClsf(setup_tag, count, tags.data(), name.c_str(), file.c_str(), mapped(r.units));
      return;
    case UI_SETUP_OUTPUT_POSTPROCESS:
      // The setup methods take a template by name, and a browsed postprocessor is not in the
      // template list, so it goes to the output function with its files instead.
      if (!listed) return callback(objects, r.output_warnings, r.review_tool);
      if (auto* setup_ops = setup_interface(ZQS::Cam::InspectionApplication::IsInspectionApplication()
                                                ? "CAM.InspectionSetup"
                                                : "CAM.CAMSetup"))
        setup_ops->Postprocess(setup_tag, count, tags.data(), name.c_str(), file.c_str(), mapped(r.units),
                               mapped(r.output_warnings), mapped(r.review_tool));
      return;
    // The caller's list wins here even when it was not enabled for the other kinds; the selection
    // serves only when none was given.
    case UI_SETUP_OUTPUT_POST_OBJECTS: return callback(c.caller_list ? c.caller_list : objects, 0, 0);
    case UI_SETUP_OUTPUT_SHOP_DOC: return callback(objects, 0, r.review_tool);
    default: return callback(objects, 0, 0);
  }
}

void list_output(const Context& c, const std::string& file) {
  const int type = CFI_get_file_type(file.c_str());
  const std::size_t dot = file.rfind('.');
  const bool shop_doc = c.kind == UI_SETUP_OUTPUT_SHOP_DOC;
  // HTML output is opened only for shop documentation; for other kinds nothing is listed. The name
  // test further down catches files that end in ".html" but are not recognised by their type.
  // Everything else goes to the listing.
  if (type == CFI_FILE_TYPE_HTML || type == CFI_FILE_TYPE_HTM) {
    if (shop_doc && dot != std::string::npos) ui_zad_open_in_browser(file.c_str());
  } else if (dot != std::string::npos && file.compare(dot, std::string::npos, ".html") == 0) {
    if (shop_doc) ui_zad_open_in_browser(file.c_str());
  } else {
    UI_ZAD_output_to_ld(file.c_str());
  }
}

// The default directory 1 kept for a scope.
class DefaultDirectoryKept {
 public:
  DefaultDirectoryKept() : saved_(CFI_get_default_directory(kOutputDefaultDirectory)) {}
  // Put back on every way out of the scope, exceptions included. Copying is forbidden, since a
  // copy would restore the directory a second time.
  ~DefaultDirectoryKept() { CFI_set_default_directory(kOutputDefaultDirectory, saved_.c_str()); }
  DefaultDirectoryKept(const DefaultDirectoryKept&) = delete;
  DefaultDirectoryKept& operator=(const DefaultDirectoryKept&) = delete;

 private:
  std::string saved_;
};

// Steps 3 to 12 after an OK or Apply with a valid name; answers whether the
// dialog is to be shown again (an invalid directory).
bool produce_output(Context& c, RING_header_s* list, const std::string& file_at_start) {
  doc_dialog_param& r = *c.record;
  // Kept as typed, to tell later whether the user changed the proposed name.
  const std::string typed_file = r.output_file;
  std::string file = typed_file;
  std::string directory, name;
  CFI_split_filespec(file.c_str(), &directory, &name);
  // The directory is settled here only without an interpreter; with one, a name without a
  // directory goes on as it is.
  if (!c.tcl) {
    // An empty directory, or one starting with a blank, means the default directory. If the merge
    // fails the typed name is kept.
    if (directory.empty() || std::isspace(static_cast<unsigned char>(directory.front()))) {
      std::string merged;
      if (CFI_merge_filespec(CFI_get_default_directory(kOutputDefaultDirectory).c_str(), name.c_str(), &merged) == 0)
        file = merged;
      directory = CFI_get_default_directory(kOutputDefaultDirectory);
    } else if (CFI_ask_directory_exist(directory.c_str()) != 0) {
      // The record still holds the typed name, so the dialog comes back with it for correction.
      mtWarningDialog(platform::translate("Invalid directory"), {platform::translate("Specified path does not exist")});
      return true;
    }
  }
  if (c.kind == UI_SETUP_OUTPUT_CLSF && CFI_get_file_type(file.c_str()) != CFI_FILE_TYPE_CLSF && !directory.empty()) {
    // A name the user typed with a dot keeps its own extension. Otherwise ".cls" is appended:
    // "part" becomes "part.cls", and an untouched proposal "part.v2" becomes "part.v2.cls" rather
    // than losing its ending.
    const bool typed = typed_file != file_at_start && name.find('.') != std::string::npos;
    if (!typed) CFI_merge_filespec(directory.c_str(), (name + ".cls").c_str(), &file);
  }
  // Refused before any question: a name too long to hold (never cut to
  // another name) or a directory, FIFO or device of that name.
  if (const std::string problem = output_file_problem(file); !problem.empty()) {
    refuse_output_file(file, problem);
    return false;
  }
  // Fits after the check above; the record now holds the complete path.
  set_text(r.output_file, file);
  if (c.managed) {
    ui_zad_form_managed_output_path(&file);
    if (!RTENV_ask_zqmanager_active() && c.tcl && c.tcl->has_variable("customize_output_dir")) {
      const std::string customize = c.tcl->ask_variable("customize_output_dir");
      // "2" takes the interpreter's output_directory if it is set, "0" leaves the default
      // directory alone, and any other value uses the part's directory.
      if (customize == "2") {
        if (c.tcl->has_variable("output_directory"))
          CFI_set_default_directory(kOutputDefaultDirectory, c.tcl->ask_variable("output_directory").c_str());
      } else if (customize != "0") {
        ui_zad_use_part_directory();
      }
    }
    // Checked a second time because forming the managed path may have made another name.
    if (const std::string problem = output_file_problem(file); !problem.empty()) {
      refuse_output_file(file, problem);
      set_text(r.output_file, file_name_part(r.output_file));
      return false;
    }
    set_text(r.output_file, file);
  }
  // The common way out from here on. Once the name was prepared, a postprocess run puts the saved
  // one back, so "part" does not return to the field as "part.ptp" with the extension in its own
  // field too. Managed output keeps only the name part. The answer false means the dialog is not
  // asked for again.
  const auto finish = [&](bool prepared, const std::string& saved) {
    if (c.kind == UI_SETUP_OUTPUT_POSTPROCESS && prepared) set_text(r.output_file, saved);
    if (c.managed) set_text(r.output_file, file_name_part(r.output_file));
    return false;
  };
  // Any answer but 0 stops the run before the file is touched; the name was not prepared yet, so
  // there is nothing to put back.
  if (c.check && c.check(list, c.handler.c_str(), c.definition.c_str(), file.c_str(), r.units) != 0)
    return finish(false, {});
  // Must be taken before the preparation, which changes the file name.
  const std::string saved = r.output_file;
  const bool prepares = c.kind == UI_SETUP_OUTPUT_POSTPROCESS || c.kind == UI_SETUP_OUTPUT_POST_OBJECTS ||
                        c.kind == UI_SETUP_OUTPUT_SHOP_DOC;
  if (prepares) {
    const int answer = ui_zad_prepare_output_file(c.definition, c.handler, &file, r.extension, r.units, c.kind);
    // The name with its extension or suffix is checked again.
    const std::string problem = output_file_problem(file);
    // Stored only when it passed, so the record never holds a cut name; the failure itself is
    // reported after the answer was looked at, so a cancelled question shows no second box.
    if (problem.empty()) set_text(r.output_file, file);
    if (answer != MT_ANSWER_OK) return finish(true, saved);
    if (!problem.empty()) {
      refuse_output_file(file, problem);
      return finish(true, saved);
    }
  }
  // An empty location means no file of that name exists and nothing needs asking.
  const std::string location = CAM_FILE_ask_location(file.c_str());
  if (!location.empty()) {
    MT_BUTTONS_t buttons{};
    buttons.button[0] = {true, "Yes", MT_ANSWER_OK};
    buttons.button[1] = {true, "No", UI_CAM_kAnswerCancel};
    const std::string text = cut(
        platform::translate_fill("A file of the same name already exists.\n\n%s\n\nDo you want to overwrite the file?",
                             {location}),
        kOverwriteTextChars);
    const int answer =
        MT_user_controlled_message("Manufacturing_Output_OverwriteFile", MT_MESSAGE_WARNING, "Output File",
                                   text.c_str(), &buttons);
    // A message that was not shown counts as Yes; No and every other answer leave the existing
    // file as it is.
    if (answer != MT_ANSWER_OK && answer != MT_USER_MESSAGE_NOT_SHOWN) return finish(prepares, saved);
  }
  if (c.managed && RTENV_ask_zqmanager_active()) {
    {
      // The default directory is restored when this block ends, whatever creating the directory
      // did to it.
      DefaultDirectoryKept kept;
      UI_ZAD_create_directory((file + "_").c_str(), "");
    }
    // Comes after the overwrite question, so a file the user wanted to keep is not removed.
    CAM_FILE_remove(file.c_str());
  }
  write_output(c, list, file);
  // Uses the local path, because finish may shorten the record's name afterwards.
  if (r.list_output) list_output(c, file);
  return finish(prepares, saved);
}

int run_dialog(Context& c, ObjectList& objects, int* last_index) {
  doc_dialog_param& r = *c.record;
  // Program name.
  const bool ptp_browser = (c.kind == UI_SETUP_OUTPUT_POSTPROCESS || c.kind == UI_SETUP_OUTPUT_POST_OBJECTS) &&
                           statics().ptp_browser == "1";
  if (!ptp_browser && c.tcl && ZID_arssion_has_setup_dbc()) {
    c.managed = true;
    if (c.tcl->has_variable("program_name"))
      set_text(r.output_file, file_of_program(c.tcl->ask_variable("program_name"), r.default_extension));
    else
      set_text(r.output_file, file_name_part(r.output_file));
  }
  // Template list.
  std::shared_ptr<const ZAD_template_list_s> read = ZAD_ask_template_list(r.template_file);
  if (ZQS::Cam::InspectionApplication::IsInspectionApplication()) {
    // The list is shared and const, so the entries are removed from a copy. The order of the two
    // tests matters: "CMM_DMIS_PLUGIN", "DMIS", "X" leaves "X", whereas with the first two swapped
    // only "DMIS" would go.
    auto trimmed = std::make_shared<ZAD_template_list_s>(*read);
    auto& entries = trimmed->entries;
    if (!entries.empty() && entries.front().name == "CMM_DMIS_PLUGIN") entries.erase(entries.begin());
    if (!entries.empty() && entries.front().name == "DMIS") entries.erase(entries.begin());
    read = trimmed;
  }
  c.list = read;
  c.listed = static_cast<int>(read->entries.size());
  // Gives the list and kind to the helpers that look entries up by row; it must happen before the
  // dialog comes up, and the guard in UI_ZAD_create_doc_dialog takes them back.
  ui_zad_set_open_dialog(read, c.kind);
  statics().last_index = last_index ? *last_index : -1;
  std::vector<std::string> rows;
  for (const ZAD_template_entry_s& entry : read->entries) rows.push_back(entry.name);
  const bool postprocess = c.kind == UI_SETUP_OUTPUT_POSTPROCESS || c.kind == UI_SETUP_OUTPUT_POST_OBJECTS;
  // Browsed postprocessors always follow the template rows, which keeps row numbers below listed
  // meaning template entries.
  if (postprocess)
    for (const UI_ZAD_browsed_s& browsed : ui_zad_browsed_postprocessors()) rows.push_back(browsed.name);
  const bool browse_row =
      postprocess && !(RTENV_ask_zqmanager_active() && c.managed && ZQMGR_IsQDPostEnvironment());
  // Taken after the program name was filled in, so that an untouched proposal is not mistaken for
  // a typed name.
  const std::string file_at_start = r.output_file;

  int answer = MT_ANSWER_CANCEL;
  for (;;) {
    // Filled again for every showing, since the last run may have changed the record.
    c.file_text = r.output_file;
    c.extension_text = r.extension;
    c.units = r.units;
    c.list_output = r.list_output;
    c.warnings = r.output_warnings;
    c.review = r.review_tool;
    c.registered = false;
    c.dialog = nullptr;
    std::vector<MT_item_s> items = build_entries(c, rows, browse_row);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    {
      // The help context is in force only while the dialog is up, not during the output.
      platform::HelpContextGuard help(help_context(c.kind));
      answer = mtDialogExtended(r.cue, r.title, kEntryCount, items.data(), &attrs);
    }
    c.last_answer = UI_CAM_answer_of_toolkit(answer);
    RING_header_s* list = objects.ask();
    // Taken back before the output runs, so a selection made meanwhile cannot rewrite the record's
    // file name. The next pass registers again when the dialog is shown.
    if (c.registered) {
      if (const UI_CAM_navigator_services_s* services = UI_CAM_ask_navigator_services())
        services->register_selection_callback(c.ont, nullptr, nullptr);
      c.registered = false;
    }
    // The browsed postprocessors may have grown while the dialog was up.
    if (postprocess) {
      // Drops the old browsed rows and appends the current ones, so none appears twice.
      rows.resize(static_cast<std::size_t>(c.listed));
      for (const UI_ZAD_browsed_s& browsed : ui_zad_browsed_postprocessors()) rows.push_back(browsed.name);
    }
    bool again = false;
    // Cancel and Back write nothing, and neither does an OK whose file name was found empty.
    if ((answer == MT_ANSWER_OK || answer == MT_ANSWER_APPLY) && r.output_file_valid == 1)
      again = produce_output(c, list, file_at_start);
    // The chosen row is remembered here for the next showing and handed to the caller for the next
    // call.
    statics().last_index = r.selected_entry;
    if (last_index) *last_index = r.selected_entry;
    // Apply shows the dialog again in any case, OK only after an invalid directory.
    if (answer != MT_ANSWER_APPLY && !again) break;
  }
  return UI_CAM_answer_of_toolkit(answer);
}

}  // namespace

void ui_zad_forget_statics() {
  // The environment value will be read afresh at the next dialog.
  statics() = Statics{};
  ui_zad_forget_browse_pattern();
}

int UI_ZAD_create_doc_dialog(doc_dialog_param* record, UI_ZAD_check_fn check, void* enable_list,
                             UI_ZAD_output_fn output, RING_header_s* objects, int* last_index, int kind) {
  // Read once and kept: a later change of the variable has no effect until the statics are
  // forgotten.
  if (!statics().ptp_browser_read) {
    statics().ptp_browser_read = true;
    const std::optional<std::string> value = platform::env_get("ZQII_CAM_PTP_BROWSER");
    statics().ptp_browser = value.value_or("");
  }
  // enable_list is used only as a flag. The objects belong to this list from here on and the
  // caller must not free them.
  ObjectList list(objects, enable_list != nullptr);
  Context c;
  c.record = record;
  c.kind = kind;
  c.check = check;
  c.output = output;
  c.caller_list = objects;
  c.ont = UI_CAM_ask_navigation();
  c.tcl = CAM_ask_output_interpreter(ZID_arssion_ask_current());
  // The dialog's statics hold this call's list only while it runs.
  struct OpenGuard {
    // Declared after the list and the context, so it runs before either is destroyed, also when an
    // error passes through.
    ~OpenGuard() { ui_zad_set_open_dialog(nullptr, -1); }
  } open_guard;
  // Any error that leaves the dialog's work is the host's error, stamped
  // with where it left it; the lists go once.
  return platform::callback_boundary("ui_zad", __LINE__, [&] { return run_dialog(c, list, last_index); },
                                     [&](const host::Error& error) {
    // Freed before the error is passed on or shown; the destructor then finds nothing left.
    list.free();
    // Only a template file that cannot be opened is shown here; any other error goes on to the
    // caller.
    if (error.code() != ZAD_kCannotOpenTemplate) throw error;
    // The box names the file and why it was refused, after the system's line.
    const std::string heading = platform::translate(ZAD_kCannotOpenTemplateText);
    const std::string prefix = std::string(ZAD_kCannotOpenTemplateText) + ": ";
    std::string detail = error.message();
    // The message may begin with the heading's own text; it is removed so that the box does not
    // say it twice, and only the reason follows the heading.
    if (detail.rfind(prefix, 0) == 0) detail.erase(0, prefix.size());
    std::vector<std::string> lines{heading};
    if (!detail.empty()) lines.push_back(sentence(detail));
    mtErrorDialog(platform::translate("Postprocess"), lines);
    // Cancel when the list failed before the first showing, otherwise the last answer the user
    // gave.
    return c.last_answer;
  });
}
