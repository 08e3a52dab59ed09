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
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/listing.hpp"
#include "host/pool.hpp"
#include "host/process.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "legacy/ui_clsf_open.hpp"
#include "legacy/ui_clsf_postproc.hpp"
#include "legacy/ui_legacy_text.hpp"

namespace {

constexpr int kConverterUnit = 1;  // the active CLSF's work area
constexpr int kLogType = 47;
constexpr int kCopyMode = 17;
constexpr int kSystemName = 12;  // fm1920 item: the user's name
constexpr const char* kConverter = "cls2clf";
constexpr const char* kGenerateTitle = "Generate CLSF";

std::string run_text(const FSPEC& spec) {
  std::string text;
  host::legacy_fspec_text(&spec, &text);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool run_store(FSPEC* spec, const std::string& text) {
  if (text.size() > static_cast<std::size_t>(FSPEC_MAX_LENGTH)) return false;
  spec->length = static_cast<std::int32_t>(text.size());
  std::memcpy(spec->text, text.data(), text.size());
  spec->text[text.size()] = '\0';
  return true;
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
    mtErrorDialog(kGenerateTitle, {"The temporary directory ZQII_TMP_DIR (" + dir + ") cannot be used: " + why + ".",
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
std::string converter_name() {
  char text[FSPEC_MAX_LENGTH] = {};
  const int item = kSystemName, size = FSPEC_MAX_LENGTH;
  int length = 0;
  fm1920(&item, text, &size, &length);
  const std::string name = ZQS::TemporaryFileNameString(std::string(text, static_cast<std::size_t>(length)));
  return name.empty() ? "user" : name;
}

// Makes `path` as a new file of this user's, refusing a name that exists
// (a link included); the file is left empty for the writer that follows.
bool make_exclusively(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// The option of the converter's output and the CL type code it stands for.
struct ConverterOption {
  const char* option;
  int cl_type_code;
};
ConverterOption converter_option(int cl_type, int output_type, int feed_mode) {
  if (cl_type == 2) return {"oi=", POSTPROC_TYPE_ISO};
  if (cl_type != 1) return {"oa=", POSTPROC_TYPE_CL};
  if (output_type == 1) return {feed_mode == 1 ? "ob=" : "ub=", POSTPROC_TYPE_BCL};
  return {feed_mode == 1 ? "os=" : "us=", POSTPROC_TYPE_BCL};
}

void append_argument(const std::string& text) {
  const int kind = 2, length = static_cast<int>(text.size());
  int status = 0;
  fm2320(&kind, text.c_str(), &length, &status);
}

// The Part's "last four characters" of a name, or "" for a shorter one.
std::string_view last_four(std::string_view text) {
  return text.size() < 4 ? std::string_view() : text.substr(text.size() - 4);
}

}  // namespace

int postproc_map_spawn_result(int result) {
  if (result >= CFI_SPAWN_ERROR_BASE + 1 && result <= CFI_SPAWN_ERROR_BASE + 188) return CFI_SPAWN_ERROR_BASE - result;
  return result;
}

int postproc_spawn_program(const FSPEC* program, bool wait) {
  const std::string name = run_text(*program);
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
  result = postproc_map_spawn_result(result);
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
  const std::string name = converter_name();
  const std::string copy = directory + name + "_tmpcl_s.cls";
  if (!run_store(error_log, directory + name + "_cls_err.log") || !usable_directory) {
    if (usable_directory) postproc_file_error(&POSTPROC_INVALID_NAME_CODE);
    return POSTPROC_CONVERT_NOT_RUN;
  }

  FSPEC converter{};
  run_store(&converter, kConverter);
  int found = -5;
  pp02(&converter, &found);
  if (found != 0) {
    mtErrorDialog(kGenerateTitle, {"**cls2clf not found in: local dir, ZQII_BASE_DIR/mach, ZQII_UTIL, ZQII_ROOT_DIR"});
    return POSTPROC_CONVERT_NOT_RUN;
  }

  const clsave_s& cl = clsave();
  const ConverterOption option = converter_option(cl.cl_type, *output_type, *feed_mode);
  ppcomc().cl_type_code = option.cl_type_code;
  acom().cl_mode = 4;
  const std::string output_argument = std::string("-") + option.option + run_text(*output);

  FSPEC current{};
  pp50(&current);
  int status = FM_OK;
  const int none = POSTPROC_TYPE_NONE;
  fm1820(&current, &none, &status);
  fm1820(input, &none, &status);
  const std::string current_text = run_text(current);
  const std::string input_text = run_text(*input);
  std::string compared = input_text;
  const std::string_view tail = last_four(input_text);
  if (tail != ".cls" && tail != ".CLS") compared += last_four(current_text);

  int cleared = 0;
  fm2310(&cleared);
  append_argument("-E");
  append_argument(output_argument);

  bool made_copy = false;
  if (!current_text.empty() && compared == current_text) {
    // The converter reads the active CLSF, unsaved edits included, from a
    // copy that this run makes and alone deletes.
    if (!make_exclusively(copy)) {
      mtErrorDialog(kGenerateTitle, {"The file " + copy + " is in the way of the copy of the CLSF.",
                                     "Remove it and generate again."});
      return POSTPROC_CONVERT_NOT_RUN;
    }
    made_copy = true;
    FSPEC copy_spec{};
    run_store(&copy_spec, copy);
    const int type = POSTPROC_TYPE_CLSF, mode = kCopyMode;
    int written = ED_OK;
    ed2010(&kConverterUnit, &copy_spec, &type, &mode, &written);
    if (written != ED_OK) {
      ::unlink(copy.c_str());
      legacy_menu::report("The CLSF could not be copied for the converter.", written < 0 ? written : -1);
      return POSTPROC_CONVERT_NOT_RUN;
    }
    append_argument(copy);
  } else {
    append_argument(input_text);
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
  const int mode = FM_READ, type = kLogType;
  int unit = 0, status = FM_OK;
  if (!run_text(log).empty()) fm1010(&log, &mode, &type, &unit, &status);
  if (run_text(log).empty() || status != FM_OK) {
    // Without a log only a run that succeeded is announced.
    if (result != 0 || show_finish <= 0) return;
    const int cl_type = postproc_ask_cl_type();
    const char* line = cl_type == POSTPROC_TYPE_CL    ? "Finished CLF generation."
                       : cl_type == POSTPROC_TYPE_ISO ? "Finished ISO generation."
                       : *output_type == 1            ? "Finished BCL generation."
                                                      : "Finished ACL generation.";
    mtInformationDialog(kGenerateTitle, {line});
    return;
  }
  const int answer = MT_message_dialog(host::MessageKind::Warning, kGenerateTitle,
                                       {"CLSF warnings and/or errors occured.", "Do you want to list them?"},
                                       {"&Yes", "&No"});
  if (answer == MT_ANSWER_OK) {
    const int opened = BASE_LISTWIN_open_device();
    char line[1024];
    const int size = static_cast<int>(sizeof line) - 1;
    int stop = 0;
    while (stop == 0) {
      int length = 0;
      fm1110(&unit, line, &size, &length, &status);
      if (status < 0) break;
      g512(line, &length, &stop);
    }
    g513(&opened);
    if (opened == 1) BASE_LISTWIN_close_device();
  }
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
