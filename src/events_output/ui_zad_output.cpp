#include "events_output/ui_zad_output.hpp"

#include <cstddef>
#include <cstring>
#include <string>

#include "host/cam_file.hpp"
#include "host/strings.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"

namespace {

constexpr const char* kSearchPath = "$ZQII_CAM_FILE_SEARCH_PATH";
constexpr std::size_t kLineBufferSize = 1040;

using host::ListingDevice;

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
    ++count;
    std::size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == '\n') buffer[--length] = '\0';
    // The file's text is the locale's encoding (UTF-8) already: listed as read.
    listUIaddLine(buffer);
  }
  LISTUI_flush_text();
  mtStatusAreaImmediate(host::translate_fill("Tool Path Listing has %d lines.", {std::to_string(count)}));
}
