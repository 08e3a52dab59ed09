#include "feature_navigator/ui_mfm_mach_data.hpp"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "platform/error.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace {

// Errors of these services carry the source name of the navigator's utilities.
constexpr const char* kMachDataSource = "ui_mfnav_utils";
constexpr int kListFromLines = 11;
constexpr int kListedRows = 10;
constexpr std::size_t kNameLength = 30;
constexpr int kShowDetailsAnswer = -4;  // the second button's answer

// The operation's name cut to 30 characters (never inside a UTF-8
// character); an operation deleted since the map was filled is named by its
// tag.
std::string listed_operation_name(unsigned int tag) {
  const PARAM* operation = CSO_ask_object_of_tag(tag);
  if (!operation) return "<" + std::to_string(tag) + ">";
  return std::string(platform::utf8_prefix(operation->name(), kNameLength));
}

// The error as the host's severe error, stamped with the source name of
// these services and the line (a coded error keeps its code and text).
host::Error stamped(const host::Error& error, int line) {
  return host::Error(error.code(), error.message(), kMachDataSource, line, true);
}

// Deletes the pool on every way out of the report.
class ReportPool {
 public:
  ReportPool() : pool_(CMEM_private_create_pool("Set mach data error pool", 64)) {}
  ~ReportPool() {
    if (pool_) CMEM_private_delete_pool(pool_);
  }
  ReportPool(const ReportPool&) = delete;
  ReportPool& operator=(const ReportPool&) = delete;
  CMEM_pool_s* get() const { return pool_; }

 private:
  CMEM_pool_s* pool_;
};

}  // namespace

void UI_MFM_set_mach_data(const std::set<unsigned int>& objects, std::map<unsigned int, int>* failed) {
  platform::callback_boundary(kMachDataSource, __LINE__, [&] {
    // A std::set iterates in ascending order.
    for (unsigned int object : objects) MFM_set_mach_data(object, failed);
  }, [](const host::Error& error) { ERROR_report(stamped(error, __LINE__)); });
}

void UI_MFM_report_set_mach_data_errors(const std::map<unsigned int, int>& failed) {
  std::optional<host::Error> error;
  {
    ReportPool pool;
    if (!pool.get()) return;
    error = platform::error_of(kMachDataSource, __LINE__, [&] {
      const std::size_t count = failed.size() + 2;
      std::string* lines = host::pool_new_array<std::string>(pool.get(), count, kMachDataSource, __LINE__);
      if (!lines) throw std::bad_alloc();
      lines[0] = platform::translate("The machining data was not set for the following operations");
      std::size_t at = 2;
      for (const auto& entry : failed) lines[at++] = listed_operation_name(entry.first);

      const std::vector<std::string> shown(lines, lines + count);
      const std::string title = platform::translate("Set Machining Data");
      MT_BUTTONS_t buttons = mtMsgBoxDefaultOptions();
      buttons.button[1].shown = true;
      buttons.button[1].label = platform::translate("&Show Details");
      buttons.button[1].answer = kShowDetailsAnswer;
      const int answer = static_cast<int>(count) < kListFromLines
                             ? MT_message_box(MT_MESSAGE_WARNING, title, shown, buttons)
                             : MT_message_list_dialog(title, shown, MT_MESSAGE_WARNING, buttons, kListedRows);
      if (answer == kShowDetailsAnswer) OPR_dump_set_mach_data_error(failed);
    });
  }  // the pool is deleted before the error is reported
  if (error) ERROR_report(stamped(*error, __LINE__));
}

bool UI_MFM_is_same_str(const char* a, const char* b) { return STR_compare_i(a, b) == 0; }
