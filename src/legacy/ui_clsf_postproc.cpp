// The shared state of CL output, its file boxes and messages, and the
// listing of a generated file.
#include "legacy/ui_clsf_postproc.hpp"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "host/cam/clsf.hpp"
#include "host/context.hpp"
#include "host/legacy/listing.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "legacy/ui_legacy_text.hpp"

namespace {

constexpr const char* kPostprocNotSpecified = "Not Specified";

// Codes of postproc_file_error.
constexpr int kPostprocErrorPostprocessor = 0;
// Also the message shown for a null or unknown code, see postproc_file_error.
constexpr int kPostprocErrorInput = 1;
constexpr int kPostprocErrorMdf = 2;
constexpr int kPostprocErrorInvalid = 99;

// pp02's answer for a name that is not a valid file name.
constexpr int kPostprocInvalidName = -5;

// The record holds the file names themselves, and the shown array holds their display texts.
// Nothing ties the two together: code that changes a name in the record must also set its shown
// text or call postproc_update_shown_names.
struct PostprocSession {
  postproc_state_s record{};
  std::array<std::string, POSTPROC_SHOWN_COUNT> shown;
  int input_box_kind = BUI_FILEBOX_CL_INPUT;
};
PostprocSession& ui_clsf_postproc_state() { return host::context().slot<PostprocSession>(); }

using legacy_menu::fspec_text;
using legacy_menu::store_fspec;

// pp02 on the name in place; its status.
int postproc_complete(FSPEC* spec) {
  // Preset to the invalid code, so a name counts as refused unless pp02 sets another status.
  int status = kPostprocInvalidName;
  pp02(spec, &status);
  return status;
}

// pp02 on a copy: the completed copy when the file exists.
bool postproc_found(const FSPEC& spec, FSPEC* completed) {
  // Working on a copy leaves the caller's name alone when the file is missing, and allows both
  // arguments to be the same record, as postproc_accept_input passes them.
  FSPEC copy = spec;
  if (postproc_complete(&copy) < 0) return false;
  *completed = copy;
  return true;
}

bool postproc_remove_extension(FSPEC* spec, int type) {
  int status = FM_OK;
  fm1831(spec, &type, &status);
  return status == FM_OK;
}
bool postproc_add_extension(FSPEC* spec, int type) {
  int status = FM_OK;
  fm1830(spec, &type, &status);
  return status == FM_OK;
}
// The name given its type's extension: removed and added again, the ACL
// extension by this module's own rule.
bool postproc_normalise_extension(FSPEC* spec, int type) {
  // On false the name may already have lost its extension, because the removal is not undone when
  // adding fails. Callers therefore pass a working copy.
  if (!postproc_remove_extension(spec, type)) return false;
  return type == POSTPROC_TYPE_ACL ? postproc_ensure_extension(spec, ".acl") : postproc_add_extension(spec, type);
}

// The name part of a path: after the last '/', else after the last ']'.
std::string_view postproc_name_part(std::string_view text) {
  // "/u/p/a.cls" and "[DIR]A.CLS" give "a.cls" and "A.CLS"; a text with neither mark comes back
  // whole. The result is a view into the argument, whose text must outlive it.
  std::size_t cut = text.rfind('/');
  if (cut == std::string_view::npos) cut = text.rfind(']');
  return cut == std::string_view::npos ? text : text.substr(cut + 1);
}

// Expects `lower` in lower case and matches it anywhere in the text, in wholly lower or wholly
// upper case: "A.CLS" holds ".cls", "a.Cls" does not.
bool postproc_holds_either_case(std::string_view text, std::string_view lower) {
  std::string upper(lower);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for non-ASCII letters.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text.find(lower) != std::string_view::npos || text.find(upper) != std::string_view::npos;
}

// Remembers the directory of a name as the box kind's directory.
void postproc_remember_directory(int kind, const FSPEC& spec) {
  std::string directory;
  mtFileSplitFilter(fspec_text(spec), &directory, nullptr);
  bui_Util_SetDFRDirectory(kind, directory.c_str());
}

// Shows the file box of `kind` on the name; on OK the chosen path replaces
// it (the box takes no longer path than the record holds).
bool postproc_run_box(int kind, const char* cue, const char* title, FSPEC* spec) {
  // Zero-filled and one byte longer than the longest name, so the copied text is terminated
  // without copying a terminator. The copy has no check of its own and relies on the name fitting
  // FSPEC_MAX_LENGTH.
  char path[FSPEC_MAX_LENGTH + 1] = {};
  const std::string shown = fspec_text(*spec);
  std::memcpy(path, shown.data(), shown.size());
  if (BUI_create_filebox(kind, cue, title, path, sizeof path) != MT_ANSWER_OK) return false;
  store_fspec(spec, path);
  return true;
}

void postproc_show_code(int code) { postproc_file_error(&code); }

// The shown name of a file: its fm1850 form, or "Not Specified" for an
// empty one where the label says so.
std::string postproc_shown_of(const FSPEC& spec, int type, bool may_be_unspecified) {
  // Asked before fm1850, so an empty name gets the fixed words where allowed. When fm1850 fails,
  // the stored text is shown as it is.
  if (may_be_unspecified && fspec_text(spec).empty()) return kPostprocNotSpecified;
  FSPEC shown{};
  int status = FM_OK;
  fm1850(&spec, &type, &shown, &status);
  return status == FM_OK ? fspec_text(shown) : fspec_text(spec);
}

// ---- the Specify buttons of the record's files ------------------------------------------------------

// What a member accepts once the name is valid: true with the name to store.
using PostprocAcceptFn = bool (*)(FSPEC* completed, int status);

// The postprocessor has to exist: a negative status is reported first as a code, then in the
// dialog that asks for another file.
bool postproc_accept_existing_postprocessor(FSPEC*, int status) {
  if (status >= 0) return true;
  legacy_menu::report("", status);
  postproc_show_code(kPostprocErrorPostprocessor);
  return false;
}

// Used for the NC and listing outputs, which need not exist yet. Names that pp02 calls invalid are
// turned away by postproc_ask_member before this is asked.
bool postproc_accept_any_name(FSPEC*, int) { return true; }

// The input: a CL source, CL or ISO file by its extension, else the first
// of them that exists; the current CLSF is accepted without the disk.
bool postproc_accept_input(FSPEC* completed, int status) {
  // Looks at the name part alone, so a directory called "old.cls" does not decide the type. The
  // copy is needed because the view may point into a temporary that ends with this statement.
  const std::string name(postproc_name_part(fspec_text(*completed)));
  int type = POSTPROC_TYPE_NONE;
  if (postproc_holds_either_case(name, ".cls"))
    type = POSTPROC_TYPE_CLSF;
  else if (postproc_holds_either_case(name, ".clf"))
    type = POSTPROC_TYPE_CL;
  else if (postproc_holds_either_case(name, ".iso"))
    type = POSTPROC_TYPE_ISO;
  if (type != POSTPROC_TYPE_NONE) {
    if (type == POSTPROC_TYPE_CLSF && POSTP_is_clsf_current(completed)) return true;
    // A name with a known extension is looked up only as typed; the other two types are not tried
    // for it.
    if (status >= 0 || postproc_found(*completed, completed)) return true;
    postproc_show_code(kPostprocErrorInput);
    return false;
  }
  // The extensions are tried on a copy, so a name that matches nothing keeps the form it had.
  FSPEC attempt = *completed;
  if (!postproc_add_extension(&attempt, POSTPROC_TYPE_CLSF)) {
    postproc_show_code(kPostprocErrorInvalid);  // no room for an extension
    return false;
  }
  if (POSTP_is_clsf_current(&attempt) || postproc_found(attempt, &attempt)) {
    *completed = attempt;
    return true;
  }
  // The extension tried last has to come off before the next goes on, or they would pile up. For
  // "part" the CLSF form was tried above; the CL form follows, then the ISO form, and the first
  // file found wins.
  int previous = POSTPROC_TYPE_CLSF;
  for (const int next : {POSTPROC_TYPE_CL, POSTPROC_TYPE_ISO}) {
    if (!postproc_remove_extension(&attempt, previous) || !postproc_add_extension(&attempt, next)) break;
    previous = next;
    FSPEC hit{};
    if (postproc_found(attempt, &hit)) {
      *completed = hit;
      return true;
    }
  }
  postproc_show_code(kPostprocErrorInput);
  return false;
}

// The MDF: as given, else with the MDF extension and "a", else with the
// extension alone.
bool postproc_accept_mdf(FSPEC* completed, int status) {
  if (status >= 0) return true;
  FSPEC with_a = *completed;
  // The length test keeps room for the added letter, so the terminator lands at index
  // FSPEC_MAX_LENGTH at the latest. A name without that room skips this form and goes on to the
  // plain one.
  if (postproc_add_extension(&with_a, POSTPROC_TYPE_MDF) && with_a.length < FSPEC_MAX_LENGTH) {
    with_a.text[with_a.length++] = 'a';
    with_a.text[with_a.length] = '\0';
    if (postproc_found(with_a, completed)) return true;
  }
  // Starts again from the given name, since with_a already carries the extension and the letter.
  FSPEC plain = *completed;
  if (postproc_add_extension(&plain, POSTPROC_TYPE_MDF) && postproc_found(plain, completed)) return true;
  postproc_show_code(kPostprocErrorMdf);
  return false;
}

// Describes one file of the record for postproc_ask_member: how to ask for it, where its name and
// shown text are stored, which dialog item displays it and which test it must pass. The member
// pointer lets one loop serve all five files.
struct PostprocBoxMember {
  int kind;  // 0: the input box kind of the moment
  const char* title;
  const char* cue;
  FSPEC postproc_state_s::*field;
  int shown;
  int label_item;
  PostprocAcceptFn accept;
};

constexpr PostprocBoxMember kPostprocPostprocessorBox{BUI_FILEBOX_WSD,        "Specify Postprocess Name",
                                      "Enter name for postprocess", &postproc_state_s::postprocessor,
                                      POSTPROC_SHOWN_POSTPROCESSOR, 1, postproc_accept_existing_postprocessor};
constexpr PostprocBoxMember kPostprocInputBox{0,
                              "Specify Input Name",
                              "Enter name for input file",
                              &postproc_state_s::input,
                              POSTPROC_SHOWN_INPUT,
                              4,
                              postproc_accept_input};
constexpr PostprocBoxMember kPostprocMdfBox{BUI_FILEBOX_MDF,       "Specify MDF Name", "Enter name for MDF", &postproc_state_s::mdf,
                            POSTPROC_SHOWN_MDF, 7,                  postproc_accept_mdf};
constexpr PostprocBoxMember kPostprocNcOutputBox{BUI_FILEBOX_NC_OUTPUT,     "NC Output File", "Enter file name for NC output",
                                 &postproc_state_s::nc_output, POSTPROC_SHOWN_NC_OUTPUT, 11, postproc_accept_any_name};
constexpr PostprocBoxMember kPostprocListingBox{BUI_FILEBOX_LISTING,
                                "Listing Output File",
                                "Enter file name for listing output",
                                &postproc_state_s::listing_output,
                                POSTPROC_SHOWN_LISTING_OUTPUT,
                                14,
                                postproc_accept_any_name};

// Asks one file of the record until a usable name is accepted or the user
// leaves the box (the record then unchanged). Each new showing starts from
// the stored name.
int postproc_ask_member(const PostprocBoxMember& member, MT_dialog_s* dialog) {
  // Both ways out return 1, so the result does not tell a cancelled box from an accepted name.
  PostprocSession& session = ui_clsf_postproc_state();
  FSPEC& stored = session.record.*member.field;
  while (true) {
    // Kind 0 stands for the session's input box kind, looked up on every showing.
    const int kind = member.kind != 0 ? member.kind : session.input_box_kind;
    FSPEC edited = stored;
    if (!postproc_run_box(kind, member.cue, member.title, &edited)) return 1;
    const int status = postproc_complete(&edited);
    if (status == kPostprocInvalidName) {
      postproc_show_code(kPostprocErrorInvalid);
      continue;
    }
    // Done before the acceptance test, so the directory is remembered even for a file that is then
    // refused. An invalid name does not get this far.
    postproc_remember_directory(kind, edited);
    // The accept function shows its own message when it refuses, and may replace `edited` by the
    // form that exists, such as the name with an extension added. That is why the name is stored
    // only afterwards.
    if (!member.accept(&edited, status)) continue;
    stored = edited;
    const bool postprocessor = member.field == &postproc_state_s::postprocessor;
    const bool may_be_unspecified = member.field != &postproc_state_s::input;
    std::string& shown = session.shown[member.shown];
    shown = postproc_shown_of(stored, postprocessor ? POSTPROC_TYPE_PROGRAM : POSTPROC_TYPE_NONE, may_be_unspecified);
    // With acl_bcl set, a new input name updates the record and the shown text but not the label
    // in the dialog. A null dialog skips the label for any file.
    const bool labelled = member.field != &postproc_state_s::input || !session.record.acl_bcl;
    if (dialog && labelled) mtChangeItemLabel(dialog, member.label_item, shown.c_str());
    return 1;
  }
}

// Title, box kind and the word of the cue of an output file type.
struct PostprocOutputBox {
  int type;
  const char* title;
  int kind;
  const char* word;
};
// The CL row must stay first, because postproc_output_box_of falls back to it for a type without a
// row.
constexpr PostprocOutputBox kPostprocOutputBoxes[] = {
    {POSTPROC_TYPE_CL, "Specify CLF File", BUI_FILEBOX_CLF, "CLF"},
    {POSTPROC_TYPE_ISO, "Specify ISO File", BUI_FILEBOX_ISO, "ISO"},
    {POSTPROC_TYPE_BCL, "Specify BCL File", BUI_FILEBOX_BCL, "BCL"},
    {POSTPROC_TYPE_ACL, "Specify ACL File", BUI_FILEBOX_ACL, "ACL"},
};
const PostprocOutputBox& postproc_output_box_of(int type) {
  for (const PostprocOutputBox& box : kPostprocOutputBoxes)
    if (box.type == type) return box;
  return kPostprocOutputBoxes[0];
}

// The ".acl"/".bcl" extension of an ACL/BCL file by the output type.
const char* postproc_acl_bcl_extension(int output_type) { return output_type == 1 ? ".bcl" : ".acl"; }

}  // namespace

// Gives direct access to the live record, so a caller who changes a name through it has to refresh
// the shown text as well.
postproc_state_s* postproc_state() { return &ui_clsf_postproc_state().record; }

// Returns a reference to the live entry, whose text changes with later updates. An index outside
// the range gets a static empty string, so the reference is valid in that case too.
const std::string& postproc_shown_name(int which) {
  static const std::string none;
  if (which < 0 || which >= POSTPROC_SHOWN_COUNT) return none;
  return ui_clsf_postproc_state().shown[static_cast<std::size_t>(which)];
}

// An index out of range is ignored without notice.
void postproc_set_shown_name(int which, const std::string& shown) {
  if (which >= 0 && which < POSTPROC_SHOWN_COUNT) ui_clsf_postproc_state().shown[static_cast<std::size_t>(which)] = shown;
}

int postproc_input_box_kind() { return ui_clsf_postproc_state().input_box_kind; }
// Takes effect at the next showing of the input box, even inside a running retry loop, because the
// kind is read anew each time.
void postproc_set_input_box_kind(int kind) { ui_clsf_postproc_state().input_box_kind = kind; }

// Rebuilds all the shown texts from the record, but touches no dialog labels. The input and the
// ACL/BCL output are the two that do not turn into "Not Specified" when empty.
void postproc_update_shown_names() {
  PostprocSession& session = ui_clsf_postproc_state();
  const postproc_state_s& r = session.record;
  session.shown[POSTPROC_SHOWN_POSTPROCESSOR] = postproc_shown_of(r.postprocessor, POSTPROC_TYPE_PROGRAM, true);
  session.shown[POSTPROC_SHOWN_INPUT] = postproc_shown_of(r.input, POSTPROC_TYPE_NONE, false);
  session.shown[POSTPROC_SHOWN_ACL_BCL_OUTPUT] = postproc_shown_of(r.acl_bcl_output, POSTPROC_TYPE_NONE, false);
  session.shown[POSTPROC_SHOWN_MDF] = postproc_shown_of(r.mdf, POSTPROC_TYPE_NONE, true);
  session.shown[POSTPROC_SHOWN_NC_OUTPUT] = postproc_shown_of(r.nc_output, POSTPROC_TYPE_NONE, true);
  session.shown[POSTPROC_SHOWN_LISTING_OUTPUT] = postproc_shown_of(r.listing_output, POSTPROC_TYPE_NONE, true);
}

// Maps the first value from m153: 0 is CL, 2 is ISO, and any other value is BCL or ACL by the
// record's output type, where 1 means BCL. The other two values are fetched only because the call
// takes them.
int postproc_ask_cl_type() {
  int cl_type = 0, output_type = 0, feed_mode = 0;
  m153(&cl_type, &output_type, &feed_mode);
  if (cl_type == 0) return POSTPROC_TYPE_CL;
  if (cl_type == 2) return POSTPROC_TYPE_ISO;
  return postproc_state()->acl_bcl_output_type == 1 ? POSTPROC_TYPE_BCL : POSTPROC_TYPE_ACL;
}

// "part" with ".acl" becomes "part.acl", while "PART.ACL" stays as it is. Pass the extension in
// lower case with its dot; the result is that of store_fspec when something had to be added.
bool postproc_ensure_extension(FSPEC* spec, const char* extension) {
  const std::string text = fspec_text(*spec);
  if (postproc_holds_either_case(postproc_name_part(text), extension)) return true;
  return store_fspec(spec, text + extension);
}

// ---- messages ----------------------------------------------------------------------------------

void postproc_file_error(const int* code) {
  // A null code is treated as the missing input file, and so is any code without a case of its
  // own.
  const int c = code ? *code : kPostprocErrorInput;
  switch (c) {
    case kPostprocErrorPostprocessor:
      mtErrorDialog("File Not Found", {"The postprocessor file you have specified does not exist.",
                                       "Choose a different postprocessor file."});
      return;
    case kPostprocErrorMdf:
      mtErrorDialog("File Not Found", {"The MDF you have specified does not exist.", "Choose a different MDF."});
      return;
    case kPostprocErrorInvalid:
      mtErrorDialog("File Name",
                    {"The file you have specified is not valid.", "Choose a different name."});
      return;
    default:
      mtErrorDialog("File Not Found",
                    {"The input file you have specified does not exist.", "Choose a different input file."});
  }
}

void postproc_clsf_not_found() {
  mtErrorDialog("CLSF Not Found", {"The CLSF you have specified does not exist.", "Specify a different CLSF."});
}

// The answer is 2 for replace and 1 for keep. Anything but the Yes button counts as keep, so
// closing the box does not overwrite a file.
void postproc_confirm_replace(int* answer) {
  struct Replace {
    int type;
    const char* title;
    const char* line;
  };
  static constexpr Replace kReplace[] = {
      {POSTPROC_TYPE_CL, "CL File", "The CL file you have specified already exists."},
      {POSTPROC_TYPE_BCL, "BCL File", "The BCL file you have specified already exists."},
      {POSTPROC_TYPE_ACL, "ACL File", "The ACL file you have specified already exists."},
      {POSTPROC_TYPE_ISO, "ISO File", "The ISO file you have specified already exists."},
  };
  // The wording follows the current CL type settings; the file name itself is not looked at.
  const int type = postproc_ask_cl_type();
  int result = 1;
  for (const Replace& r : kReplace) {
    if (r.type != type) continue;
    const int button = MT_message_dialog(host::MessageKind::Warning, r.title,
                                         {r.line, "Do you want to replace it?"}, {"&Yes", "&No"});
    result = button == MT_ANSWER_OK ? 2 : 1;
  }
  legacy_menu::set_answer(answer, result);
}

// ---- the boxes ---------------------------------------------------------------------------------

int postproc_ask_postprocessor(MT_dialog_s* dialog) { return postproc_ask_member(kPostprocPostprocessorBox, dialog); }
int postproc_ask_input_file(MT_dialog_s* dialog) { return postproc_ask_member(kPostprocInputBox, dialog); }
int postproc_ask_mdf(MT_dialog_s* dialog) { return postproc_ask_member(kPostprocMdfBox, dialog); }
int postproc_ask_nc_output(MT_dialog_s* dialog) { return postproc_ask_member(kPostprocNcOutputBox, dialog); }
int postproc_ask_listing_file(MT_dialog_s* dialog) { return postproc_ask_member(kPostprocListingBox, dialog); }

// Mode 2 asks for an existing file, as listing needs; other modes also take a new name. The answer
// is Cancel from the start, so the early returns need not set it.
void postproc_ask_output_file(FSPEC* spec, int* answer, int mode) {
  legacy_menu::set_answer(answer, legacy_menu::kCancel);
  const int type = postproc_ask_cl_type();
  const PostprocOutputBox& box = postproc_output_box_of(type);
  const std::string cue = mode == 2 ? std::string("Choose existing ") + box.word
                                    : std::string("Enter new or choose existing ") + box.word;
  FSPEC chosen = *spec;
  // Takes off both the CLSF extension and that of the output type, so an input "part.cls" is
  // offered as "part" and gets the output extension after the box.
  if (!postproc_remove_extension(&chosen, POSTPROC_TYPE_CLSF) || !postproc_remove_extension(&chosen, type)) return;
  // In mode 2 the box keeps the proposed name only if the file with the output extension exists;
  // otherwise it opens empty.
  if (mode == 2) {
    FSPEC existing = chosen;
    FSPEC hit{};
    if (!postproc_normalise_extension(&existing, type) || !postproc_found(existing, &hit)) store_fspec(&chosen, "");
  }
  // The result is only kept here, since the steps below run after a cancelled box as well and
  // rewrite *spec. Callers must test the answer before they use the name.
  const bool accepted = postproc_run_box(box.kind, cue.c_str(), box.title, &chosen);
  if (!postproc_normalise_extension(&chosen, type)) {
    // An extension that does not fit the record: the name is not usable.
    postproc_show_code(kPostprocErrorInvalid);
    return;
  }
  // The status is dropped on purpose of the call's contract: a new output file need not exist.
  // postproc_ask_acl_bcl_output completes the name again to catch an invalid one.
  postproc_complete(&chosen);
  *spec = chosen;
  postproc_remember_directory(box.kind, chosen);
  if (accepted) legacy_menu::set_answer(answer, legacy_menu::kOk);
}

void postproc_ask_clsf(FSPEC* spec, int* answer) {
  legacy_menu::set_answer(answer, legacy_menu::kCancel);
  // Every retry begins from this name without extension, not from the one just refused. *spec
  // changes only on acceptance.
  FSPEC start = *spec;
  if (!postproc_remove_extension(&start, POSTPROC_TYPE_CLSF)) return;
  while (true) {
    FSPEC chosen = start;
    if (!postproc_run_box(BUI_FILEBOX_CLSF, "Enter existing CLSF to be used for CL generation", "Specify CLSF Name", &chosen))
      return;
    if (!postproc_normalise_extension(&chosen, POSTPROC_TYPE_CLSF)) {
      postproc_show_code(kPostprocErrorInvalid);
      continue;
    }
    const int status = postproc_complete(&chosen);
    if (status == kPostprocInvalidName) {
      postproc_show_code(kPostprocErrorInvalid);
      continue;
    }
    // The current CLSF is accepted whatever the status says, and without touching the remembered
    // directory. For any other file only status 0 will do, which is stricter than postproc_found,
    // where positive values pass too.
    if (!POSTP_is_clsf_current(&chosen)) {
      postproc_remember_directory(BUI_FILEBOX_CLSF, chosen);
      if (status != 0) {
        postproc_clsf_not_found();
        continue;
      }
    }
    *spec = chosen;
    legacy_menu::set_answer(answer, legacy_menu::kOk);
    return;
  }
}

int postproc_ask_acl_bcl_output() {
  PostprocSession& session = ui_clsf_postproc_state();
  const int type = postproc_ask_cl_type();
  // The proposal starts as the input name, and each further round starts from the name chosen
  // last, so after an invalid name or a No the user can edit it.
  FSPEC chosen = session.record.input;
  while (true) {
    int answer = legacy_menu::kCancel;
    postproc_ask_output_file(&chosen, &answer, 1);
    if (answer != legacy_menu::kOk) return 1;
    // Needed because postproc_ask_output_file answers OK without looking at the status of the
    // completion.
    if (postproc_complete(&chosen) == kPostprocInvalidName) {
      postproc_show_code(kPostprocErrorInvalid);
      continue;
    }
    // Completion may have changed the text, so the extension is settled again before the file is
    // looked up.
    if (!postproc_normalise_extension(&chosen, type)) {
      postproc_show_code(kPostprocErrorInvalid);
      continue;
    }
    FSPEC existing{};
    if (postproc_found(chosen, &existing)) {
      chosen = existing;
      int replace = 1;
      postproc_confirm_replace(&replace);
      // Only 2 means replace; with any other answer the box returns and the record still holds the
      // old output name.
      if (replace != 2) continue;
    } else {
      postproc_complete(&chosen);
    }
    // The name and its shown text are set together, which keeps them in step; a dialog label is
    // left to the caller.
    session.record.acl_bcl_output = chosen;
    session.shown[POSTPROC_SHOWN_ACL_BCL_OUTPUT] = postproc_shown_of(chosen, POSTPROC_TYPE_NONE, false);
    return 1;
  }
}

// ---- listing a generated file ----------------------------------------------------------------------

void postproc_list_unit(const int* unit) {
  // The result decides the end of the routine: the device is closed only when this call returned
  // 1, otherwise it stays open.
  const int opened = BASE_LISTWIN_open_device();
  char line[1024];
  // One byte less than the buffer, 1023 of 1024, is offered to the reader, so the last byte is
  // never filled by it.
  const int size = static_cast<int>(sizeof line) - 1;
  int stop = 0, status = FM_OK;
  // g512 can end the listing early by setting stop; the closing steps after the loop run in that
  // case too.
  while (stop == 0) {
    int length = 0;
    fm1110(unit, line, &size, &length, &status);
    // A line longer than the buffer is listed cut; the end of the file or a
    // failed read ends the listing.
    if (status < 0 && status != FM_LINE_TOO_LONG) break;
    g512(line, &length, &stop);
  }
  g513(&opened);
  if (opened == 1) BASE_LISTWIN_close_device();
}

namespace {

// Copies the lines of a text file into the information window; false when
// the file cannot be opened.
bool postproc_copy_to_listing(const FSPEC& file) {
  const int mode = FM_READ;
  const int type = POSTPROC_TYPE_ACL;  // ISO and ACL files are read as text alike
  int unit = 0, status = FM_OK;
  fm1010(&file, &mode, &type, &unit, &status);
  if (status != FM_OK) return false;
  postproc_list_unit(&unit);
  const int keep = 0;
  // Reached however the listing ended. The status is not passed on, so true says that the file
  // could be opened, not that it was listed to its end.
  fm1400(&unit, &keep, &status);
  return true;
}

}  // namespace

void postproc_list_file() {
  const postproc_state_s& r = *postproc_state();
  const int type = postproc_ask_cl_type();
  FSPEC file{};
  // For ACL/BCL output the file is already known from the record and no box is shown. The
  // extension goes onto a local copy, so the stored name does not change.
  if (r.acl_bcl) {
    file = r.acl_bcl_output;
    if (!postproc_ensure_extension(&file, postproc_acl_bcl_extension(r.acl_bcl_output_type))) {
      postproc_show_code(kPostprocErrorInvalid);
      return;
    }
  } else {
    file = r.input;
    int answer = legacy_menu::kCancel;
    postproc_ask_output_file(&file, &answer, 2);
    if (answer != legacy_menu::kOk) return;
    // Takes the completed name if the file is found. If not, the chosen name is kept and the
    // listing step below reports the failure.
    FSPEC existing = file;
    FSPEC hit{};
    if (postproc_normalise_extension(&existing, type) && postproc_found(existing, &hit)) file = hit;
  }
  // CL and BCL files go to their own listing routines, where a nonzero result means failure; ISO
  // and ACL files are copied line by line as text.
  if (type == POSTPROC_TYPE_CL || type == POSTPROC_TYPE_BCL) {
    const int result = type == POSTPROC_TYPE_CL ? clf00(&file) : bcl00(&file);
    if (result != 0) mtErrorDialog("List File", {"Could not open the Information window."});
    return;
  }
  if (!postproc_copy_to_listing(file)) mtInformationDialog("List File", {"Could not find the file."});
}
