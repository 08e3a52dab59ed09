// CL generation: the converter run from a CL source file to a CL, ISO, BCL
// or ACL file, the Generate buttons around it, and the start of the
// programs of CL output.
//
// Programs are started from an argument vector (never a command line), so a
// name the user typed reaches them as one argument whatever it holds. The
// environment file is named to the child alone: the host's ZQII_ENV_FILE
// stays as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "host/cam/clsf.hpp"
#include "host/cam/output_manager.hpp"
#include "host/cam/work_area.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/last_error.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/files.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/messages.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/pool.hpp"
#include "host/process.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "legacy/ui_clsf_open.hpp"
#include "legacy/ui_clsf_postproc.hpp"
#include "legacy/ui_legacy_text.hpp"

namespace {

constexpr int kPostprocClsfUnit = 1;  // the active CLSF's work area
constexpr int kPostprocLogType = 47;
constexpr int kPostprocCopyMode = 17;
constexpr int kPostprocSystemName = 12;  // fm1920 item: the user's name
constexpr const char* kPostprocConverter = "cls2clf";
constexpr const char* kPostprocGenerateTitle = "Generate CLSF";

// A name's text without the blanks that pad it.
std::string postproc_run_text(const FSPEC& spec) {
  std::string text = legacy_menu::fspec_text(spec);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

bool postproc_converter_directory(std::string* directory) {
  directory->clear();
  const char* value = ENV_translate_variable("ZQII_TMP_DIR");
  if (!value) return true;
  const std::string dir = value;
  std::string why;
  struct stat info {};
  if (dir.empty() || dir.front() != '/')
    why = "it is not an absolute path";
  else if (::stat(dir.c_str(), &info) != 0)
    why = "it does not exist";
  else if (!S_ISDIR(info.st_mode))
    why = "it is not a directory";
  else if (!CFI_ask_write_access(dir.c_str()))
    why = "it may not be written";
  if (!why.empty()) {
    mtErrorDialog(kPostprocGenerateTitle, {"The temporary directory ZQII_TMP_DIR (" + dir + ") cannot be used: " + why + ".",
                                   "Nothing was run."});
    return false;
  }
  *directory = dir;
  CFI_append_delimiter(directory);
  return true;
}

bool postproc_environment_file(std::string* path) {
  const char* auxiliary = ENV_translate_variable("ZQII_CAM_AUXILIARY_DIR");
  return auxiliary && auxiliary[0] == '/' && CFI_merge_filespec(auxiliary, "wsd_env.dat", path) == 0;
}

namespace {

// The user's name made a plain file name: no directory part, no blank or
// other character that is not a letter, a digit, '-', '_' or '.'.
std::string postproc_converter_name() {
  char text[FSPEC_MAX_LENGTH] = {};
  const int item = kPostprocSystemName, size = FSPEC_MAX_LENGTH;
  int length = 0;
  fm1920(&item, text, &size, &length);
  const std::string name = ZQS::TemporaryFileNameString(std::string(text, static_cast<std::size_t>(length)));
  return name.empty() ? "user" : name;
}

// Makes `path` as a new file of this user's, refusing a name that exists
// (a link included); the file is left empty for the writer that follows.
bool postproc_make_exclusively(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// The option of the converter's output and the CL type code it stands for.
struct PostprocConverterOption {
  const char* option;
  int cl_type_code;
};
PostprocConverterOption postproc_converter_option(int cl_type, int output_type, int feed_mode) {
  if (cl_type == 2) return {"oi=", POSTPROC_TYPE_ISO};
  if (cl_type != 1) return {"oa=", POSTPROC_TYPE_CL};
  if (output_type == 1) return {feed_mode == 1 ? "ob=" : "ub=", POSTPROC_TYPE_BCL};
  return {feed_mode == 1 ? "os=" : "us=", POSTPROC_TYPE_BCL};
}

void postproc_append_argument(const std::string& text) {
  const int kind = 2, length = static_cast<int>(text.size());
  int status = 0;
  fm2320(&kind, text.c_str(), &length, &status);
}

// The Part's "last four characters" of a name, or "" for a shorter one.
std::string_view postproc_last_four(std::string_view text) {
  return text.size() < 4 ? std::string_view() : text.substr(text.size() - 4);
}

}  // namespace

int postproc_map_spawn_result(int result) {
  if (result >= CFI_SPAWN_ERROR_BASE + 1 && result <= CFI_SPAWN_ERROR_BASE + 188) return CFI_SPAWN_ERROR_BASE - result;
  return result;
}

int postproc_spawn_program(const FSPEC* program, bool wait) {
  const std::string name = postproc_run_text(*program);
  char* command = nullptr;
  int result = CFI_spawn_format_program_name(name.c_str(), 3, false, &command);
  CFI_process_t process = 0;
  if (result == 0) {
    CFI_spawn_options_s options;
    CFI_spawn_initialize_options(&options);
    options.no_wait = !wait;
    // The child learns the environment file only from an absolute directory;
    // the host's own value never reaches it in its place.
    std::string env_file;
    if (postproc_environment_file(&env_file))
      CFI_spawn_set_environment(&options, "ZQII_ENV_FILE", env_file.c_str());
    else
      CFI_spawn_set_environment(&options, "ZQII_ENV_FILE", nullptr);
    int second = 0;
    result = CFI_spawn(command, &options, &process, &second);
  }
  SM_free(command);
  const int raw = result;
  result = postproc_map_spawn_result(result);
  // The reason the start was refused goes with the code it is reported under.
  if (result != raw) ERROR_note_status_reason(result, ERROR_take_status_reason(raw));
  if (result < 0) {
    legacy_menu::report("", result);
    return result;
  }
  if (result > 0) {
    // A start that failed with a code outside the system's numbers is a
    // failure all the same.
    mtErrorDialog("Error", {"The program " + name + " could not be started.", "Error Code " + std::to_string(result)});
    return result;
  }
  if (!wait) return 0;
  int status = 0;
  fm2301(&process, &status);
  legacy_menu::report("", status);
  return status;
}

int postproc_convert_cls(const FSPEC* output, FSPEC* input, const int* output_type, const int* feed_mode,
                         FSPEC* error_log) {
  std::string directory;
  const bool usable_directory = postproc_converter_directory(&directory);
  const std::string name = postproc_converter_name();
  const std::string copy = directory + name + "_tmpcl_s.cls";
  if (!legacy_menu::store_fspec(error_log, directory + name + "_cls_err.log") || !usable_directory) {
    if (usable_directory) postproc_file_error(&POSTPROC_INVALID_NAME_CODE);
    return POSTPROC_CONVERT_NOT_RUN;
  }

  FSPEC converter{};
  legacy_menu::store_fspec(&converter, kPostprocConverter);
  int found = -5;
  pp02(&converter, &found);
  if (found != 0) {
    mtErrorDialog(kPostprocGenerateTitle, {"**cls2clf not found in: local dir, ZQII_BASE_DIR/mach, ZQII_UTIL, ZQII_ROOT_DIR"});
    return POSTPROC_CONVERT_NOT_RUN;
  }

  const clsave_s& cl = clsave();
  const PostprocConverterOption option = postproc_converter_option(cl.cl_type, *output_type, *feed_mode);
  ppcomc().cl_type_code = option.cl_type_code;
  acom().cl_mode = 4;
  const std::string output_argument = std::string("-") + option.option + postproc_run_text(*output);

  FSPEC current{};
  pp50(&current);
  int status = FM_OK;
  const int none = POSTPROC_TYPE_NONE;
  fm1820(&current, &none, &status);
  fm1820(input, &none, &status);
  const std::string current_text = postproc_run_text(current);
  const std::string input_text = postproc_run_text(*input);
  std::string compared = input_text;
  const std::string_view tail = postproc_last_four(input_text);
  if (tail != ".cls" && tail != ".CLS") compared += postproc_last_four(current_text);

  int cleared = 0;
  fm2310(&cleared);
  postproc_append_argument("-E");
  postproc_append_argument(output_argument);

  bool made_copy = false;
  if (!current_text.empty() && compared == current_text) {
    // The converter reads the active CLSF, unsaved edits included, from a
    // copy that this run makes and alone deletes.
    if (!postproc_make_exclusively(copy)) {
      mtErrorDialog(kPostprocGenerateTitle, {"The file " + copy + " is in the way of the copy of the CLSF.",
                                     "Remove it and generate again."});
      return POSTPROC_CONVERT_NOT_RUN;
    }
    made_copy = true;
    FSPEC copy_spec{};
    legacy_menu::store_fspec(&copy_spec, copy);
    const int type = POSTPROC_TYPE_CLSF, mode = kPostprocCopyMode;
    int written = ED_OK;
    ed2010(&kPostprocClsfUnit, &copy_spec, &type, &mode, &written);
    if (written != ED_OK) {
      ::unlink(copy.c_str());
      legacy_menu::report("The CLSF could not be copied for the converter.", written < 0 ? written : -1);
      return POSTPROC_CONVERT_NOT_RUN;
    }
    postproc_append_argument(copy);
  } else {
    postproc_append_argument(input_text);
  }

  int exit_status = 0;
  clsf_exit_output(&converter, &exit_status);
  int result = POSTPROC_CONVERT_NOT_RUN;
  if (exit_status == 0) result = postproc_spawn_program(&converter, true);
  if (made_copy) ::unlink(copy.c_str());
  return result;
}

void runclfgen(FSPEC* output, FSPEC* input, int* output_type, int* feed_mode, int show_finish) {
  FSPEC log{};
  const int result = postproc_convert_cls(output, input, output_type, feed_mode, &log);
  const int mode = FM_READ, type = kPostprocLogType;
  int unit = 0, status = FM_OK;
  if (!postproc_run_text(log).empty()) fm1010(&log, &mode, &type, &unit, &status);
  if (postproc_run_text(log).empty() || status != FM_OK) {
    // Without a log only a run that succeeded is announced.
    if (result != 0 || show_finish <= 0) return;
    const int cl_type = postproc_ask_cl_type();
    const char* line = cl_type == POSTPROC_TYPE_CL    ? "Finished CLF generation."
                       : cl_type == POSTPROC_TYPE_ISO ? "Finished ISO generation."
                       : *output_type == 1            ? "Finished BCL generation."
                                                      : "Finished ACL generation.";
    mtInformationDialog(kPostprocGenerateTitle, {line});
    return;
  }
  const int answer = MT_message_dialog(host::MessageKind::Warning, kPostprocGenerateTitle,
                                       {"CLSF warnings and/or errors occured.", "Do you want to list them?"},
                                       {"&Yes", "&No"});
  if (answer == MT_ANSWER_OK) postproc_list_unit(&unit);
  const int keep = 0;
  fm1400(&unit, &keep, &status);
  fm1510(&log, &type, &status);
}

int postproc_generate() {
  postproc_state_s& r = *postproc_state();
  if (r.acl_bcl) {
    FSPEC output = r.acl_bcl_output;
    FSPEC input = r.input;
    if (!postproc_ensure_extension(&output, r.acl_bcl_output_type != 0 ? ".bcl" : ".acl") ||
        !postproc_ensure_extension(&input, ".cls")) {
      postproc_file_error(&POSTPROC_INVALID_NAME_CODE);
      return 1;
    }
    runclfgen(&output, &input, &r.acl_bcl_output_type, &r.feed_rate_mode, 1);
    return 1;
  }
  const int type = postproc_ask_cl_type();
  FSPEC clsf{};
  m157(&clsf);
  int answer = 0;
  postproc_ask_clsf(&clsf, &answer);
  if (answer != 3) return 1;
  FSPEC output = clsf;
  while (true) {
    postproc_ask_output_file(&output, &answer, 1);
    if (answer != 3) return 1;
    FSPEC checked = output;
    int status = FM_OK;
    fm1831(&checked, &type, &status);
    if (status == FM_OK) fm1830(&checked, &type, &status);
    int found = -5;
    if (status == FM_OK) pp02(&checked, &found);
    if (found == -5) {
      postproc_file_error(&POSTPROC_INVALID_NAME_CODE);
      continue;
    }
    if (found == 0) {
      int replace = 1;
      postproc_confirm_replace(&replace);
      if (replace != 2) continue;
    }
    break;
  }
  runclfgen(&output, &clsf, &r.acl_bcl_output_type, &r.feed_rate_mode, 1);
  return 1;
}

// ---- the postprocessor run ---------------------------------------------------------------------------

namespace {

constexpr std::size_t kPostprocOverwriteMessageChars = 389;

// The name part of a path: after its last '/'.
std::string_view postproc_path_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Where the base of a name ends: before the first CL extension after its
// last '/' (its whole length when it has none).
std::size_t postproc_base_end(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t from = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t end = path.size();
  for (const char* extension : {".CLS", ".cls", ".CLF", ".clf", ".ISO", ".iso"}) {
    const std::size_t at = path.find(extension, from);
    if (at != std::string_view::npos && at < end) end = at;
  }
  return end;
}

// One step of the copy's path (a name's shown form, its directory) for the
// CLSF type; answers the step's status.
int postproc_copy_step(void (*step)(FSPEC*, const int*, int*), FSPEC* spec) {
  const int type = POSTPROC_TYPE_CLSF;
  int status = FM_OK;
  step(spec, &type, &status);
  return status;
}

// The extension of a directory entry: from its last '.', the search
// stopping at '/' or ':'; "" for none.
std::string postproc_entry_extension(std::string_view entry) {
  for (std::size_t i = entry.size(); i > 0; --i) {
    const char c = entry[i - 1];
    if (c == '/' || c == ':') return {};
    if (c == '.') return std::string(entry.substr(i - 1));
  }
  return {};
}

bool postproc_kept_in_temporary_directory(std::string_view extension) {
  const std::string_view head = extension.substr(0, 4);
  for (const char* skip : {".cls", ".CLS", ".mdf", ".MDF", ".prt", ".PRT"})
    if (head == skip) return true;
  return false;
}

// Moves what the postprocessor left in the temporary directory under the
// CLSF's name next to the input, under the input's base.
void postproc_transfer_outputs(const std::string& pattern, const std::string& input_base) {
  FSPEC listing{};
  if (!legacy_menu::store_fspec(&listing, pattern)) return;
  const int mode = 0x3000, none = POSTPROC_TYPE_NONE, acl = POSTPROC_TYPE_ACL, move = 18;
  int unit = 0, status = FM_OK;
  fm1060(&listing, &mode, &none, &unit, &status);
  if (status != FM_OK) return;
  char* entry = nullptr;
  while (CFI_read_next_directory_entry(&unit, &entry) == 0) {
    const std::string name = entry;
    SM_free(entry);
    FSPEC from{};
    legacy_menu::store_fspec(&from, name);
    fm1860(&from, &acl, &status);
    const std::string extension = postproc_entry_extension(name);
    if (status != FM_OK || postproc_kept_in_temporary_directory(extension)) continue;
    FSPEC to{};
    if (!legacy_menu::store_fspec(&to, input_base + extension)) continue;
    fm1700(&from, &to, &move, &none, &none, &status);
    if (status != FM_OK)
      legacy_menu::report("The postprocessor's output " + postproc_run_text(from) + " could not be moved.", -1);
  }
  const int keep = 0;
  fm1400(&unit, &keep, &status);
}

}  // namespace

void postproc_spawn_postprocessor() {
  ppcomc_s& pp = ppcomc();
  const bool wait = pp.run_mode == 1 || pp.run_mode == 5;
  FSPEC current{};
  pp50(&current);
  int status = 0;
  clsf_exit_output(&current, &status);
  if (status == 0) clsf_exit_post(&current, &status);
  if (status == 0) {
    int cleared = 0;
    fm2310(&cleared);  // the postprocessor takes no arguments
    postproc_spawn_program(&pp.postprocessor, wait);
  }
  const int refresh = 0;
  gt200(&refresh);
  gt231();
}

void postproc_run_postprocessor(int* status) {
  legacy_menu::set_answer(status, 3);
  ppcomc_s& pp = ppcomc();
  acom().cl_mode = 4;
  FSPEC post = pp.postprocessor;
  int found = -5;
  pp02(&post, &found);
  if (found < 0) legacy_menu::report("", found);
  if (found != -5) pp.postprocessor = post;
  if (pp.postprocessor.length >= 0 && pp.postprocessor.length <= FSPEC_MAX_LENGTH)
    pp.postprocessor.text[pp.postprocessor.length] = '\0';
  foldwn(pp.postprocessor.text);
  const int argument = 0;
  int prepared = -1;
  pp150(&argument, &prepared);
  if (prepared == 0) {
    postproc_spawn_postprocessor();
    return;
  }
  // The start could not be prepared: say why rather than nothing.
  const std::string why = prepared == 1   ? "The postprocessor " + postproc_run_text(pp.postprocessor) + " does not exist."
                          : prepared == 2 ? "The input file " + postproc_run_text(pp.input) + " does not exist."
                                          : "The environment file of the postprocessor could not be written.";
  mtErrorDialog("Postprocess", {why, "The postprocessor was not started."});
}

void postproc_run(int* status) {
  ppcomc_s& pp = ppcomc();
  acom().cl_mode = 4;
  pp.cl_type_code = clsave().cl_type == 2 ? POSTPROC_TYPE_ISO : POSTPROC_TYPE_CL;
  int checked = FM_OK;
  const int none = POSTPROC_TYPE_NONE;
  fm1820(&pp.input, &none, &checked);
  const FSPEC remembered = pp.input;
  const std::string input = postproc_run_text(remembered);

  // The copy of the active CLSF: its name in this user's own temporary directory.
  FSPEC current{};
  pp50(&current);
  const std::string current_text = postproc_run_text(current);
  FSPEC copy = current, shown{};
  const int clsf = POSTPROC_TYPE_CLSF;
  int step = postproc_copy_step(fm1820, &copy);
  if (step == FM_OK) {
    fm1850(&copy, &clsf, &shown, &step);
    copy = shown;
  }
  if (step == FM_OK) step = postproc_copy_step(fm1830, &copy);
  // The temporary directory is the user's own: one another user made, or a
  // link planted in its place, is refused (FM_NOT_DONE) and nothing is written.
  const int placed = step == FM_OK ? postproc_copy_step(fm1860, &copy) : step;
  if (placed == FM_OK) step = postproc_copy_step(fm1820, &copy);
  const bool copy_named = placed == FM_OK && step == FM_OK;
  const std::string copy_text = postproc_run_text(copy);
  std::size_t cut = copy_text.rfind(".cls");
  if (cut == std::string::npos) cut = copy_text.rfind(".CLS");
  const std::string pattern = copy_text.substr(0, cut) + "*";

  const std::string input_base = input.substr(0, postproc_base_end(input));
  legacy_menu::store_fspec(&pp.input_base, input_base);

  const std::string_view in_name = postproc_path_name(input);
  const std::size_t in_base_size = postproc_path_name(input_base).size();
  const std::string_view cur_name = postproc_path_name(current_text);
  const std::string_view cur_base = cur_name.substr(0, postproc_base_end(cur_name));
  const bool same = in_name.size() > in_base_size ? in_name.substr(0, in_base_size + 4) == cur_name
                                                  : !in_name.empty() && in_name == cur_base;

  bool delete_copy = false;
  if (same) {
    if (!copy_named) {
      const std::string why = placed == FM_NOT_DONE
                                  ? "The temporary directory \"" + host::legacy_temp_directory() +
                                        "\" is not the user's own: the temporary copy of the CLSF was not made."
                                  : "The temporary copy of the CLSF cannot be made.";
      mtErrorDialog("Postprocess", {why, "The postprocessor was not started."});
      legacy_menu::set_answer(status, 3);
      return;
    }
    int exists = FM_MISSING;
    fm1500(&copy, &clsf, &exists);
    if (exists == FM_OK) {
      std::string message = nat110("OVERWRITING %s  BY ACTIVE CLS");
      const std::size_t at = message.find("%s");
      if (at != std::string::npos) message.replace(at, 2, copy_text);
      if (message.size() > kPostprocOverwriteMessageChars) message.resize(kPostprocOverwriteMessageChars);
      legacy_menu::show(message);
    } else {
      delete_copy = true;
    }
    const int mode = kPostprocCopyMode;
    int written = ED_OK;
    ed2010(&kPostprocClsfUnit, &copy, &clsf, &mode, &written);
    if (written != ED_OK) {
      legacy_menu::report("The CLSF could not be copied for the postprocessor.", written < 0 ? written : -1);
      legacy_menu::set_answer(status, 3);
      return;
    }
    pp.input = copy;
  } else {
    FSPEC completed = pp.input;
    int found = -5;
    pp02(&completed, &found);
    if (found != 0) {
      pp.input = remembered;
      legacy_menu::report("", -1);
      legacy_menu::set_answer(status, -1);
      return;
    }
    pp.input = completed;
  }

  postproc_run_postprocessor(status);
  pp.input = remembered;
  if (pp.run_mode != 1 && pp.run_mode != 5) {
    // A postprocessor that runs on may still read the copy and write beside
    // it: both stay where they are, and the user is told where.
    std::string directory;
    mtFileSplitFilter(copy_text, &directory, nullptr);
    mtInformationDialog("Postprocess", {"The postprocessor runs on; its output stays in " + directory + "."});
    return;
  }
  if (delete_copy) {
    int deleted = FM_OK;
    fm1510(&copy, &clsf, &deleted);
  }
  // Only a run from the copy leaves its outputs in the temporary directory;
  // a named input has them beside it already, and what an earlier run left
  // there must not replace them.
  if (same) postproc_transfer_outputs(pattern, input_base);
}
