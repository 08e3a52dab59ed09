// The Postprocess command of the current CLSF and its two dialogs: ACL/BCL
// Generation for a CLSF of ACL or BCL output, NC Postprocessing otherwise.
#include <array>
#include <string>

#include "framework/ui_cam_items.hpp"
#include "host/cam/clsf.hpp"
#include "host/context.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/units.hpp"
#include "legacy/ui_clsf_postproc.hpp"
#include "legacy/ui_legacy_text.hpp"
#include "platform/guards.hpp"

namespace {

// The menu-state word while the command runs, and after.
constexpr int kPostprocMenuState = 113;
constexpr int kPostprocIdleMenuState = 4;
// A value for the cl_mode word; it equals the idle menu state by number, but the two go to
// different words and are independent.
constexpr int kPostprocClModePrepared = 4;

// A toolkit answer that leaves a dialog, as this module numbers it (1 Back,
// 2 Cancel, 3 OK); 0 for any other answer.
int postproc_leaving_answer(int toolkit_answer) {
  // The result 0 keeps the calling dialog loop running. Item numbers such as ACL_GENERATE arrive
  // through the same parameter and end in the default branch.
  switch (toolkit_answer) {
    case MT_ANSWER_BACK: return legacy_menu::kBack;
    case MT_ANSWER_CANCEL: return legacy_menu::kCancel;
    case MT_ANSWER_OK: return legacy_menu::kOk;
    default: return 0;
  }
}

// Runs a dialog callback of this module from the toolkit.
template <int (*Fn)(MT_dialog_s*)>
int postproc_callback(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  // The function is a template argument, so each instantiation is a plain callback that needs no
  // user data, and the wrapped function's answer goes back to the toolkit unchanged.
  return Fn(cb->dialog);
}

// ---- ACL/BCL Generation ------------------------------------------------------------------------

enum PostprocAclBclItem : int {
  // The enumerators serve as indexes into the items array, as item numbers in the mtAskItemInt and
  // mtChangeItemLabel calls, and as the values the dialog's answer is compared with. A new item
  // goes before ACL_ITEM_COUNT and must also be filled in the dialog's loop.
  ACL_OUTPUT_TYPE,
  ACL_FEED_MODE,
  ACL_INPUT_HEAD,
  ACL_INPUT_NAME,
  ACL_INPUT_SPECIFY,
  ACL_OUTPUT_HEAD,
  ACL_OUTPUT_NAME,
  ACL_OUTPUT_SPECIFY,
  ACL_SEPARATOR,
  ACL_GENERATE,
  ACL_LIST,
  ACL_ITEM_COUNT
};

// Type 0 is ACL and any other value counts as BCL, as in the list label below.
const char* postproc_generate_label(int output_type) { return output_type != 0 ? "Generate BCL" : "Generate ACL"; }
const char* postproc_list_label(int output_type) { return output_type != 0 ? "List BCL" : "List ACL"; }

// Whether the ACL/BCL output exists; unchanged when its name is not valid
// (reported once).
void postproc_check_acl_bcl_output(bool* exists) {
  postproc_state_s& r = *postproc_state();
  const int type = postproc_ask_cl_type();
  // The name is completed on a copy, so the record keeps the name as the user gave it.
  FSPEC output = r.acl_bcl_output;
  int status = FM_OK;
  fm1831(&output, &type, &status);
  bool usable = status == FM_OK;
  // ACL gets its extension from this module's own helper, which fails when the longer name would
  // not fit; other types go through fm1830 with the type code.
  if (usable && type == POSTPROC_TYPE_ACL) {
    usable = postproc_ensure_extension(&output, ".acl");
  } else if (usable) {
    fm1830(&output, &type, &status);
    usable = status == FM_OK;
  }
  // The start value -5 doubles as the mark of an invalid name: when a step above failed, pp02 is
  // skipped and the -5 stays, so both kinds of failure reach the one message below.
  int found = -5;
  if (usable) pp02(&output, &found);
  if (found == -5) {
    const int invalid = 99;
    postproc_file_error(&invalid);
    // Leaving here without writing keeps the caller's earlier result, and with it the state of the
    // List button.
    return;
  }
  *exists = found == 0;
}

}  // namespace

int postproc_output_type_changed(MT_dialog_s* dialog) {
  // The new type is read from the open dialog, and both button labels are changed in place. The
  // loop that builds the items would otherwise correct them only after the dialog had returned.
  const int type = mtAskItemInt(dialog, ACL_OUTPUT_TYPE);
  mtChangeItemLabel(dialog, ACL_GENERATE, postproc_generate_label(type));
  mtChangeItemLabel(dialog, ACL_LIST, postproc_list_label(type));
  return 0;
}

// Works on the session's record in a loop: build the items, show the dialog, act on the button
// pressed, hand the choices over, and repeat until Back, Cancel or OK. The two choice pointers are
// only read; edits go into the record and leave through m154.
void postproc_acl_bcl_dialog(const FSPEC* input, int* output_type, int* feed_rate_mode, int* answer) {
  postproc_state_s& r = *postproc_state();
  // Set before anything else uses the record, because the file boxes and Generate behave according
  // to the dialog that owns it. It is not cleared on return; the NC dialog writes 0 when it opens.
  r.acl_bcl = 1;
  postproc_set_input_box_kind(BUI_FILEBOX_CLSF);
  r.input = *input;
  // A length outside 0 to FSPEC_MAX_LENGTH becomes 0, an empty name, so that the terminator on the
  // next line is written inside the text.
  if (r.input.length < 0 || r.input.length > FSPEC_MAX_LENGTH) r.input.length = 0;
  r.input.text[r.input.length] = '\0';
  r.acl_bcl_output_type = *output_type;
  r.feed_rate_mode = *feed_rate_mode;
  // The output name starts as the input name and is then passed through fm1831 with the CLSF type;
  // the user can change it later with its own Specify button.
  r.acl_bcl_output = r.input;
  int status = FM_OK;
  const int clsf = POSTPROC_TYPE_CLSF;
  fm1831(&r.acl_bcl_output, &clsf, &status);
  postproc_update_shown_names();
  // Both labels open with the same name. This must follow the update above, which makes the
  // input's shown name from the record and would overwrite it.
  postproc_set_shown_name(POSTPROC_SHOWN_INPUT, postproc_shown_name(POSTPROC_SHOWN_ACL_BCL_OUTPUT));
  legacy_menu::set_answer(answer, 0);

  bool output_exists = false;
  int last = 0;
  bool first = true;
  while (true) {
    // The check can put up a message, so it runs on the first pass and after the two buttons that
    // name or write the output; other passes reuse the last result. The separate flag is needed
    // because the initial 0 in last is also the number of ACL_OUTPUT_TYPE.
    if (first || last == ACL_OUTPUT_SPECIFY || last == ACL_GENERATE) postproc_check_acl_bcl_output(&output_exists);
    first = false;

    // The items are built anew on each pass, which is how a name chosen in the previous pass
    // reaches its label.
    std::array<MT_item_s, ACL_ITEM_COUNT> items;
    items[ACL_OUTPUT_TYPE] = UI_CAM_item(MT_KIND_ICON_RADIO, "Output Type");
    items[ACL_OUTPUT_TYPE].options = {"ACL", "BCL"};
    // The control is bound to the record, which outlives the items, so the choice carries over
    // from one pass to the next.
    items[ACL_OUTPUT_TYPE].int_value = &r.acl_bcl_output_type;
    MT_add_callback(&items[ACL_OUTPUT_TYPE], MT_REASON_VALUE_CHANGED,
                    postproc_callback<postproc_output_type_changed>, nullptr);
    items[ACL_FEED_MODE] = UI_CAM_item(MT_KIND_ICON_RADIO, "Feed Rate Output Mode");
    items[ACL_FEED_MODE].options = {"Same as CLS", "FPM/FPR"};
    items[ACL_FEED_MODE].int_value = &r.feed_rate_mode;
    items[ACL_INPUT_HEAD] = UI_CAM_item(MT_KIND_LABEL, "Input File Name");
    items[ACL_INPUT_NAME] = UI_CAM_item(MT_KIND_LABEL, postproc_shown_name(POSTPROC_SHOWN_INPUT).c_str());
    items[ACL_INPUT_SPECIFY] = UI_CAM_item(MT_KIND_BUTTON, "Specify");
    items[ACL_OUTPUT_HEAD] = UI_CAM_item(MT_KIND_LABEL, "Output File Name");
    items[ACL_OUTPUT_NAME] =
        UI_CAM_item(MT_KIND_LABEL, postproc_shown_name(POSTPROC_SHOWN_ACL_BCL_OUTPUT).c_str());
    items[ACL_OUTPUT_SPECIFY] = UI_CAM_item(MT_KIND_BUTTON, "Specify");
    items[ACL_SEPARATOR] = UI_CAM_item(MT_KIND_SEPARATOR, "");
    // This label is right for the type at the time of building; the callback on the output type
    // keeps it right while the dialog is open.
    items[ACL_GENERATE] = UI_CAM_item(MT_KIND_BUTTON, postproc_generate_label(r.acl_bcl_output_type));
    items[ACL_LIST] = UI_CAM_item(MT_KIND_BUTTON, postproc_list_label(r.acl_bcl_output_type));
    // Listing is offered only once the output has been found to exist.
    items[ACL_LIST].sensitive = output_exists;

    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    // The buttons here have no callbacks: pressing one ends the call with its item number, and the
    // switch below does the work between two showings of the dialog.
    last = mtDialogExtended("Edit ACL/BCL generation parameters", "ACL/BCL Generation", ACL_ITEM_COUNT,
                            items.data(), &attrs);
    const int leaving = postproc_leaving_answer(last);
    switch (last) {
      case ACL_INPUT_SPECIFY:
        // The label follows on the next pass.
        postproc_ask_input_file(nullptr);
        break;
      case ACL_OUTPUT_SPECIFY: postproc_ask_acl_bcl_output(); break;
      case ACL_GENERATE: postproc_generate(); break;
      case ACL_LIST: postproc_list_file(); break;
      default: break;
    }
    // The platform always learns the choices, the leaving answers included.
    const int cl_type = 1;
    // The 1 is the same CL type for which postproc_command opens this dialog. The call comes
    // before the test for leaving, so Back and Cancel hand over the choices too.
    m154(&cl_type, &r.acl_bcl_output_type, &r.feed_rate_mode);
    if (leaving != 0) {
      legacy_menu::set_answer(answer, leaving);
      return;
    }
  }
}

// ---- NC Postprocessing -------------------------------------------------------------------------

namespace {

// As in the ACL/BCL dialog, these are array indexes and item numbers at once. The callbacks
// address their items by them, so the order here and the filling of the array must stay in step.
enum PostprocNcItem : int {
  NC_POST_HEAD,
  NC_POST_NAME,
  NC_POST_SPECIFY,
  NC_INPUT_HEAD,
  NC_INPUT_NAME,
  NC_INPUT_SPECIFY,
  NC_MDF_HEAD,
  NC_MDF_NAME,
  NC_MDF_SPECIFY,
  NC_SEPARATOR_1,
  NC_OUTPUT_CHOICE,
  NC_OUTPUT_NAME,
  NC_OUTPUT_FILE,
  NC_LISTING_CHOICE,
  NC_LISTING_NAME,
  NC_LISTING_FILE,
  NC_SEPARATOR_2,
  NC_UNITS,
  NC_SEPARATOR_3,
  NC_OPTIONS_HEAD,
  NC_FORMAT,
  NC_COMMENTARY,
  NC_SEPARATOR_4,
  NC_LIST_OR_RESET,
  NC_GENERATE,
  NC_POSTPROCESS,
  NC_OK_HOOK,
  NC_ITEM_COUNT
};

// Units codes of the postprocessing parameters.
constexpr int kPostprocUnitsInches = 5;
constexpr int kPostprocUnitsMillimeters = 6;
// Stored for any menu value other than 0 and 1. A code other than 5 or 6 opens as MDF Defined, so
// a units code of 0 becomes menu value 2 and is handed back as 7.
constexpr int kPostprocUnitsMdfDefined = 7;

// The files and choices the NC dialog opened with, for Reset.
struct PostprocOpening {
  // The files are held by value, so later edits of the record do not reach them. The member order
  // matters: the NC dialog fills the struct with a positional list.
  FSPEC postprocessor{}, input{}, mdf{}, nc_output{}, listing_output{};
  int nc_output_choice = 0, listing_choice = 0, input_units = 0, format = 0, commentary = 0;
};
// Kept in the host context, not in the dialog function, so that postproc_reset can reach it
// without a parameter. Each opening of the NC dialog overwrites it.
PostprocOpening& ui_clsf_postproc_dialogs_state() { return host::context().slot<PostprocOpening>(); }

// A file of the caller, terminated at its length (an empty name for a
// length outside the record).
FSPEC postproc_terminated_copy(const FSPEC* spec) {
  FSPEC copy = *spec;
  // A length equal to FSPEC_MAX_LENGTH is kept, and the terminator then goes to the position just
  // after the last character.
  if (copy.length < 0 || copy.length > FSPEC_MAX_LENGTH) copy.length = 0;
  copy.text[copy.length] = '\0';
  return copy;
}

// The option values shown by the dialog read into the record.
void postproc_read_listing_options(MT_dialog_s* dialog) {
  postproc_state_s& r = *postproc_state();
  // Units, format and commentary have no change callback, so they are fetched here before the
  // record is used. The NC and listing output choices are missing because their own callbacks
  // write them at once.
  r.input_units = mtAskItemInt(dialog, NC_UNITS);
  r.format = mtAskItemInt(dialog, NC_FORMAT);
  r.commentary = mtAskItemInt(dialog, NC_COMMENTARY);
}

// A 1-based number of the parameters as the 0-based value of an option menu
// of `count` values; one outside them shows the first.
int postproc_choice_of(int number, int count) { return number >= 1 && number <= count ? number - 1 : 0; }

// Has its own wrapper because postproc_generate takes no dialog and so does not fit
// postproc_callback.
int postproc_generate_button(DLG_cb_data_s*, void*, MT_call_data_s*) { return postproc_generate(); }

int postproc_ok_hook(DLG_cb_data_s* cb, void*, MT_call_data_s*) { return postproc_ok_cb(cb->dialog); }

}  // namespace

int postproc_part_units() {
  // The 0 for other units is neither 5 nor 6, so the NC dialog opens with MDF Defined.
  switch (PART_ask_units()) {
    case PART_UNITS_MM: return kPostprocUnitsMillimeters;
    case PART_UNITS_INCH: return kPostprocUnitsInches;
    default: return 0;
  }
}

int postproc_nc_output_changed(MT_dialog_s* dialog) {
  const int value = mtAskItemInt(dialog, NC_OUTPUT_CHOICE);
  // Written at once, since postproc_store_params takes this choice from the record and
  // postproc_read_listing_options does not fetch it.
  postproc_state()->nc_output_choice = value;
  // Only choice 0, File, needs a file name; for Paper Tape, None and MDF Defined the button is
  // disabled.
  mtChangeItemSensitivity(dialog, NC_OUTPUT_FILE, value == 0);
  return 1;
}

int postproc_listing_output_changed(MT_dialog_s* dialog) {
  const int value = mtAskItemInt(dialog, NC_LISTING_CHOICE);
  postproc_state()->listing_choice = value;
  // The same rule as for the NC output: the List File button works only while the listing goes to
  // a file.
  mtChangeItemSensitivity(dialog, NC_LISTING_FILE, value == 0);
  return 1;
}

int postproc_ok_cb(MT_dialog_s* dialog) {
  // Must come before the store, which sees the record and not the dialog.
  postproc_read_listing_options(dialog);
  postproc_store_params(postproc_state());
  return 1;
}

int postproc_postprocess_cb(MT_dialog_s* dialog) {
  // Takes the same two steps as OK, so the run works with the values now on the screen even though
  // the dialog stays open. The parameters are stored before the run starts.
  postproc_read_listing_options(dialog);
  postproc_state_s& r = *postproc_state();
  // An incomplete name is reported and the run goes on with it.
  int found = -5;
  pp02(&r.postprocessor, &found);
  // Only a negative result is reported; 0 and positive results pass without a message.
  if (found < 0) legacy_menu::report("", found);
  postproc_store_params(&r);
  int status = 0;
  postproc_run(&status);
  return 0;
}

void postproc_store_params(const postproc_state_s* state) {
  // The core is given copies of the five files, so nothing it does to them can change the caller's
  // record.
  FSPEC postprocessor = state->postprocessor, input = state->input, mdf = state->mdf;
  FSPEC nc_output = state->nc_output, listing_output = state->listing_output;
  // The record counts menu values from 0 and the parameters count from 1: MDF Defined is 3 in the
  // record's NC output and goes out as 4. postproc_choice_of does the reverse when the dialog
  // opens.
  const int nc_choice = state->nc_output_choice + 1;
  const int listing_choice = state->listing_choice + 1;
  const int format = state->format + 1;
  const int commentary = state->commentary + 1;
  const int units = state->input_units == 0   ? kPostprocUnitsInches
                    : state->input_units == 1 ? kPostprocUnitsMillimeters
                                              : kPostprocUnitsMdfDefined;
  pp05(&postprocessor, &input, &mdf, &nc_choice, &nc_output, &listing_choice, &listing_output, &format,
       &commentary, &units);
}

void postproc_reset() {
  postproc_state_s& r = *postproc_state();
  // The snapshot is only read, so Reset can be used repeatedly and returns to the same opening
  // state. Nothing is handed to the core here; that waits for OK or Postprocess.
  const PostprocOpening& o = ui_clsf_postproc_dialogs_state();
  r.postprocessor = o.postprocessor;
  r.input = o.input;
  r.mdf = o.mdf;
  r.nc_output = o.nc_output;
  r.listing_output = o.listing_output;
  r.nc_output_choice = o.nc_output_choice;
  r.listing_choice = o.listing_choice;
  r.input_units = o.input_units;
  r.format = o.format;
  r.commentary = o.commentary;
  // The labels are built from the shown names and not from the record, so without this call they
  // would keep the names from before the reset.
  postproc_update_shown_names();
}

void postproc_nc_dialog(const FSPEC* postprocessor, const FSPEC* input, const FSPEC* mdf, const int* nc_choice,
                        const FSPEC* nc_output, const int* listing_choice, const FSPEC* listing_output,
                        const int* format, const int* commentary, const int* units, int* answer) {
  platform::HelpContextGuard help("UI_CAM_POSTPROC");
  postproc_state_s& r = *postproc_state();
  r.postprocessor = postproc_terminated_copy(postprocessor);
  r.input = postproc_terminated_copy(input);
  r.mdf = postproc_terminated_copy(mdf);
  // Gives the record to this dialog, even if the ACL/BCL dialog had it before.
  r.acl_bcl = 0;
  r.input_units = *units == kPostprocUnitsInches ? 0 : *units == kPostprocUnitsMillimeters ? 1 : 2;
  // The counts 4, 5, 3 and 3 must match the option lists built below. For the NC output, 4 gives
  // value 3, while 0 or 5 falls back to value 0, File.
  r.nc_output_choice = postproc_choice_of(*nc_choice, 4);
  r.listing_choice = postproc_choice_of(*listing_choice, 5);
  r.format = postproc_choice_of(*format, 3);
  r.commentary = postproc_choice_of(*commentary, 3);
  r.nc_output = postproc_terminated_copy(nc_output);
  r.listing_output = postproc_terminated_copy(listing_output);

  PostprocOpening& o = ui_clsf_postproc_dialogs_state();
  // Taken after the parameters were terminated and mapped, so Reset restores record values, not
  // the caller's raw numbers. The list must follow the member order of PostprocOpening.
  o = {r.postprocessor, r.input, r.mdf, r.nc_output, r.listing_output,
       r.nc_output_choice, r.listing_choice, r.input_units, r.format, r.commentary};

  // The CL type is asked once per opening and decides both the kind of the input box and the label
  // of the Generate button.
  const bool iso = postproc_ask_cl_type() == POSTPROC_TYPE_ISO;
  postproc_set_input_box_kind(iso ? BUI_FILEBOX_ISO_INPUT : BUI_FILEBOX_CL_INPUT);
  const char* generate = iso ? "Generate ISO CLF" : "Generate STD CLF";
  const bool local = POSTP_is_local();
  const char* list_or_reset = local ? "List CL File" : "Reset";
  postproc_update_shown_names();
  legacy_menu::set_answer(answer, 0);

  while (true) {
    std::array<MT_item_s, NC_ITEM_COUNT> items;
    // Gives a Specify button its callback, so the file box runs while this dialog stays open and
    // can update the label through the dialog pointer.
    auto specify = [&items](int index, MT_callback_fn cb) {
      items[index] = UI_CAM_item(MT_KIND_BUTTON, "Specify");
      MT_add_callback(&items[index], MT_REASON_ACTIVATED, cb, nullptr);
    };
    auto label = [&items](int index, const std::string& text) {
      items[index] = UI_CAM_item(MT_KIND_LABEL, text.c_str());
    };
    label(NC_POST_HEAD, "Postprocessor Name");
    label(NC_POST_NAME, postproc_shown_name(POSTPROC_SHOWN_POSTPROCESSOR));
    specify(NC_POST_SPECIFY, postproc_callback<postproc_ask_postprocessor>);
    label(NC_INPUT_HEAD, "Input File Name");
    label(NC_INPUT_NAME, postproc_shown_name(POSTPROC_SHOWN_INPUT));
    specify(NC_INPUT_SPECIFY, postproc_callback<postproc_ask_input_file>);
    label(NC_MDF_HEAD, "MDF Name");
    label(NC_MDF_NAME, postproc_shown_name(POSTPROC_SHOWN_MDF));
    specify(NC_MDF_SPECIFY, postproc_callback<postproc_ask_mdf>);
    items[NC_SEPARATOR_1] = UI_CAM_item(MT_KIND_SEPARATOR, "");
    items[NC_OUTPUT_CHOICE] = UI_CAM_item(MT_KIND_OPTION_MENU, "NC Output");
    items[NC_OUTPUT_CHOICE].options = {"File", "Paper Tape", "##278None", "MDF Defined"};
    items[NC_OUTPUT_CHOICE].int_value = &r.nc_output_choice;
    MT_add_callback(&items[NC_OUTPUT_CHOICE], MT_REASON_VALUE_CHANGED,
                    postproc_callback<postproc_nc_output_changed>, nullptr);
    label(NC_OUTPUT_NAME, postproc_shown_name(POSTPROC_SHOWN_NC_OUTPUT));
    items[NC_OUTPUT_FILE] = UI_CAM_item(MT_KIND_BUTTON, "Output File");
    // Sets the state for the first showing and after each rebuild; the change callback of the
    // choice above maintains it in between.
    items[NC_OUTPUT_FILE].sensitive = r.nc_output_choice == 0;
    MT_add_callback(&items[NC_OUTPUT_FILE], MT_REASON_ACTIVATED, postproc_callback<postproc_ask_nc_output>,
                    nullptr);
    items[NC_LISTING_CHOICE] = UI_CAM_item(MT_KIND_OPTION_MENU, "Listing Output");
    items[NC_LISTING_CHOICE].options = {"File", "Line Printer", "Terminal", "##279None", "MDF Defined"};
    items[NC_LISTING_CHOICE].int_value = &r.listing_choice;
    MT_add_callback(&items[NC_LISTING_CHOICE], MT_REASON_VALUE_CHANGED,
                    postproc_callback<postproc_listing_output_changed>, nullptr);
    label(NC_LISTING_NAME, postproc_shown_name(POSTPROC_SHOWN_LISTING_OUTPUT));
    items[NC_LISTING_FILE] = UI_CAM_item(MT_KIND_BUTTON, "List File");
    items[NC_LISTING_FILE].sensitive = r.listing_choice == 0;
    MT_add_callback(&items[NC_LISTING_FILE], MT_REASON_ACTIVATED, postproc_callback<postproc_ask_listing_file>,
                    nullptr);
    items[NC_SEPARATOR_2] = UI_CAM_item(MT_KIND_SEPARATOR, "");
    items[NC_UNITS] = UI_CAM_item(MT_KIND_OPTION_MENU, "Input Units");
    items[NC_UNITS].options = {"Inches", "Millimeters", "MDF Defined"};
    items[NC_UNITS].int_value = &r.input_units;
    items[NC_SEPARATOR_3] = UI_CAM_item(MT_KIND_SEPARATOR, "");
    label(NC_OPTIONS_HEAD, "Listing Options");
    items[NC_FORMAT] = UI_CAM_item(MT_KIND_OPTION_MENU, "Format");
    items[NC_FORMAT].options = {"Packed", "Column", "MDF Defined"};
    items[NC_FORMAT].int_value = &r.format;
    items[NC_COMMENTARY] = UI_CAM_item(MT_KIND_OPTION_MENU, "Commentary");
    items[NC_COMMENTARY].options = {"Yes", "##31No", "MDF Defined"};
    items[NC_COMMENTARY].int_value = &r.commentary;
    items[NC_SEPARATOR_4] = UI_CAM_item(MT_KIND_SEPARATOR, "");
    items[NC_LIST_OR_RESET] = UI_CAM_item(MT_KIND_BUTTON, list_or_reset);
    items[NC_GENERATE] = UI_CAM_item(MT_KIND_BUTTON, generate);
    items[NC_POSTPROCESS] = UI_CAM_item(MT_KIND_BUTTON, "Postprocess");
    // Generate and Postprocess act through callbacks with the dialog open. The List or Reset
    // button has none, so it ends the showing and is handled after the call.
    MT_add_callback(&items[NC_GENERATE], MT_REASON_ACTIVATED, postproc_generate_button, nullptr);
    MT_add_callback(&items[NC_POSTPROCESS], MT_REASON_ACTIVATED, postproc_callback<postproc_postprocess_cb>, nullptr);
    items[NC_OK_HOOK] = UI_CAM_item(MT_KIND_OK_HOOK, "");
    // The hook is what saves the parameters on OK; the leaving path below only passes the answer
    // on, so Back and Cancel store nothing there.
    items[NC_OK_HOOK].dialog_fn = postproc_ok_hook;

    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int shown = mtDialogExtended("Edit postprocessing parameters or postprocess", "NC Postprocessing",
                                       NC_ITEM_COUNT, items.data(), &attrs);
    if (const int leaving = postproc_leaving_answer(shown); leaving != 0) {
      legacy_menu::set_answer(answer, leaving);
      return;
    }
    // The same test chose the button's label. After Reset the next pass rebuilds the items from
    // the restored record, which refreshes every control at once.
    if (shown == NC_LIST_OR_RESET) POSTP_is_local() ? postproc_list_file() : postproc_reset();
  }
}

void postproc_command() {
  acom_s& a = acom();
  a.menu_state = kPostprocMenuState;
  // The destructor puts the menu state back however the function is left.
  struct RestoreMenuState {
    ~RestoreMenuState() { acom().menu_state = kPostprocIdleMenuState; }
  } restore;
  struct FirstCall {
    bool pending = true;
  };
  // The flag lives in the host context, so pp01 runs once per context and not on each command. It
  // is cleared after the call, so an exception from pp01 would leave the call pending.
  FirstCall& first = host::context().slot<FirstCall>();
  if (first.pending) {
    pp01();
    first.pending = false;
  }
  ppcomc_s& pp = ppcomc();
  clsave_s& cl = clsave();
  // CL type 1 gives code 74, 2 gives 96 and any other gives 21. ACL has no code of its own here;
  // postproc_ask_cl_type tells it from BCL by the record's output type.
  pp.cl_type_code = cl.cl_type == 1 ? POSTPROC_TYPE_BCL : cl.cl_type == 2 ? POSTPROC_TYPE_ISO : POSTPROC_TYPE_CL;
  a.cl_mode = kPostprocClModePrepared;

  FSPEC current{};
  pp50(&current);
  int status = FM_OK;
  const int none = POSTPROC_TYPE_NONE, clsf = POSTPROC_TYPE_CLSF;
  fm1820(&current, &none, &status);
  fm1831(&current, &clsf, &status);
  // The input, NC output and listing all start from the current CLSF's name on each command,
  // replacing earlier names. The postprocessor and MDF are not touched here and keep what the
  // parameters hold.
  pp.input = postproc_terminated_copy(&current);
  pp.nc_output = pp.input;
  pp.listing_output = pp.input;

  int answer = 0;
  // Answers 1 to 3 end the command; the initial 0 lets the first dialog open.
  while (answer < legacy_menu::kBack || answer > legacy_menu::kOk) {
    if (clsave().cl_type == 1) {
      postproc_acl_bcl_dialog(&pp.input, &cl.output_type, &cl.feed_rate_mode, &answer);
    } else {
      // Overwrites the stored units code, so the dialog opens with the part's units and not with
      // those chosen last time.
      pp.units_code = postproc_part_units();
      postproc_nc_dialog(&pp.postprocessor, &pp.input, &pp.mdf, &pp.nc_output_choice, &pp.nc_output,
                         &pp.listing_choice, &pp.listing_output, &pp.format, &pp.commentary, &pp.units_code,
                         &answer);
    }
  }
}
