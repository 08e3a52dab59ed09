/*
 * Lists text files in the listing window, proposes output file names, makes output directories,
 * opens results in the browser and keeps the file boxes' directories up to date. The functions
 * keep no state of their own: what lasts, such as a file box's directory or the default directory,
 * is held by the host. They report failure differently: an unopened listing is skipped silently, a
 * name that does not fit returns an error code, a directory that cannot be made raises a host
 * error, and a browser that does not start brings up a dialog.
 */
#include "events_output/ui_zad_output.hpp"

#include <cstddef>
#include <cstring>
#include <string>

#include "host/cam/cammat.hpp"
#include "host/cam_file.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/parts.hpp"
#include "host/pdm.hpp"
#include "host/strings.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/web_browser.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace {

constexpr const char* kSearchPath = "$ZQII_CAM_FILE_SEARCH_PATH";
constexpr std::size_t kLineBufferSize = 1040;

using platform::ListingDevice;

// Owns one open file for a scope. get() is null when the name is null, is not found on the search
// path or cannot be opened, so callers test it before reading. Copying is deleted because two
// owners would close the same handle twice.
class TextFile {
 public:
  explicit TextFile(const char* name) {
    std::string path;
    if (!name || CAM_FILE_make_filename(kSearchPath, name, &path) != CAM_FILE_kOk) return;
    if (CAM_FILE_open_text(path.c_str(), CAM_FILE_READ, &file_) != CAM_FILE_kOk) file_ = nullptr;
  }
  ~TextFile() { CAM_FILE_close(file_); }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  CAM_FILE_s* get() const { return file_; }

 private:
  CAM_FILE_s* file_ = nullptr;
};

}  // namespace

void UI_ZAD_output_to_ld(const char* file_name) {
  ListingDevice device;
  TextFile file(file_name);
  if (!file.get()) return;

  LISTUI_scroll_up();
  LISTUI_buffer_text();
  char buffer[kLineBufferSize];
  int count = 0;
  while (CAM_FILE_read_text(file.get(), buffer, sizeof buffer) == CAM_FILE_kOk) {
    // Counted before the newline is stripped, so empty lines count too: "a", "" and "b" report 3.
    ++count;
    std::size_t length = std::strlen(buffer);
    // A last line without a newline is listed unchanged.
    if (length > 0 && buffer[length - 1] == '\n') buffer[--length] = '\0';
    // The file's text is the locale's encoding (UTF-8) already: listed as read.
    listUIaddLine(buffer);
  }
  LISTUI_flush_text();
  mtStatusAreaImmediate(platform::translate_fill("Tool Path Listing has %d lines.", {std::to_string(count)}));
}

namespace {
// The longest message of a directory that cannot be made.
constexpr std::size_t kDirectoryMessageChars = 599;
// The host's default directory of output files named without a directory.
constexpr int kOutputDefaultDirectory = 1;
}  // namespace

int UI_ZAD_get_default_file(char* buffer, int buffer_size, const char* variable) {
  const tag_t part = CONTEXT_ask_work_part();
  std::string file = PART_get_os_stripped_leaf(part);
  // In a PDM session the bare name is the whole proposal. Otherwise part "bracket" with the
  // variable set to "/out" gives "/out/bracket"; if the merge fails, the bare name stays.
  if (!RTENV_ask_zqmanager_active()) {
    const char* value = variable ? ENV_translate_variable(variable) : nullptr;
    const std::string directory = value ? value : PART_get_part_directory(part);
    std::string merged;
    if (CFI_merge_filespec(directory.c_str(), file.c_str(), &merged) == 0) file = std::move(merged);
  }
  if (!buffer || buffer_size < 1) return CFI_ERROR_NAME_TOO_LONG;
  // The terminator needs a byte too: a name of 10 characters needs a buffer_size of at least 11.
  if (file.size() >= static_cast<std::size_t>(buffer_size)) {
    buffer[0] = '\0';
    return CFI_ERROR_NAME_TOO_LONG;
  }
  platform::copy_bounded(buffer, static_cast<std::size_t>(buffer_size), file);
  return 0;
}

UI_ZAD_dir_t UI_ZAD_create_directory(const char* path, const char* /*text*/) {
  if (!path || !*path) return UI_ZAD_DIR_NO_NAME;
  if (CFI_ask_directory_exist(path) == 0) return UI_ZAD_DIR_EXISTS;
  const int status = CFI_create_directory(path);
  if (status == 0) return UI_ZAD_DIR_CREATED;
  std::string reason = CFI_get_error_text(status);
  if (reason.empty()) reason = "unknown";
  const std::string message = platform::format("%s. \n  Status: %d,  Reason: %s.", path, status, reason.c_str());
  // No value is returned after this call, so the function relies on ERROR_raise not coming back.
  ERROR_raise(host::kInternalErrorCode, "ui_zad", __LINE__,
              std::string(platform::utf8_prefix(message, kDirectoryMessageChars)));
}

void ui_zad_open_in_browser(const char* path) {
  platform::WorkingIndicatorOn working;
  mtStatusAreaImmediate(platform::translate("Starting Browser"));
  if (HELP__display_inbrowser(path) == 1) return;
  mtErrorDialog(platform::translate("Browser"),
                {platform::translate("Unable to start browser."),
                 platform::translate("Exported file is ") + (path ? path : "")});
}

void ui_zad_remember_file_box_directory(const char* path, int kind) {
  std::string directory;
  CFI_split_filespec(path ? path : "", &directory, nullptr);
  ui_zad_remember_directory(directory, kind);
}

void ui_zad_remember_directory(const std::string& directory, int kind) {
  bui_Util_SetDFRPath(kind, directory.c_str());
  // The filter path: the same directory with the kind's pattern.
  std::string filter_path = directory.empty() ? std::string() : directory + "/";
  filter_path += bui_Util_AskDFR(kind).filter;
  bui_Util_SetDFRFilterPath(kind, filter_path.c_str());
}

void ui_zad_use_part_directory() {
  CFI_set_default_directory(kOutputDefaultDirectory, PART_get_part_directory(CONTEXT_ask_work_part()).c_str());
}
