/*
 * Collects the interop options of a command line, then starts the interop layer with them and
 * reports the outcome. The caller's vector links the two steps: one function appends to it, the
 * other turns it into the host's options before the library's start-up runs. The host's records of
 * opens, updates and shown pages are counted before that start-up, so the report covers the
 * entries added since.
 */
#include "interop_start.hpp"

#include <ostream>
#include <string_view>

#include "framework/ui_cam_interop.hpp"
#include "host/callback.hpp"
#include "host/geom/part.hpp"
#include "host/interop.hpp"
#include "host/parts.hpp"
#include "host/toolkit/web_browser.hpp"

namespace demo {
namespace {

constexpr std::string_view kDvOption = "-cam_dv";
constexpr std::string_view kQuotedDvOption = "\"-cam_dv";
constexpr const char* kInteropCallbackList = "QY_QUELVARD_CAM";

}  // namespace

// A true result means the argument was recognised, even when its file is missing, so the caller
// must also look at the error text.
bool take_interop_option(int argc, char** argv, int& index, std::vector<std::string>& interop, std::string& error) {
  const std::string_view arg = argv[index];
  const bool quoted = arg.starts_with(kQuotedDvOption);
  if (arg != kDvOption && !quoted) return false;
  interop.emplace_back(arg);
  // The quoted pair in one argument ("\"-cam_dv FILE\"") holds its file.
  if (quoted && arg.find(' ') != std::string_view::npos) return true;
  if (index + 1 >= argc) {
    error = std::string(arg) + " needs a part file";
    return true;
  }
  // The index ends on the file, not after it: with the option at 1 and its file at 2 it is left at
  // 2, and the caller's loop has to step on.
  interop.emplace_back(argv[++index]);
  return true;
}

void start_interop(const std::vector<std::string>& arguments, std::ostream& out) {
  // The host has the interop callback list when it runs with the companion product.
  host::define_callback_list(kInteropCallbackList);
  host::interop::set_options(host::interop::options_from_command_line(arguments));
  const std::size_t opens = host::parts::opens().size();
  const std::size_t updates = host::interop::updates().size();
  const std::size_t pages = host::shown_urls().size();
  UI_CAM_init_interop(host::interop::interop());
  for (std::size_t i = opens; i < host::parts::opens().size(); ++i) {
    const auto& open = host::parts::opens()[i];
    out << "part opened: " << open.part_name << " (from " << open.name << ")\n";
  }
  for (std::size_t i = updates; i < host::interop::updates().size(); ++i)
    out << "part updated: " << PART_ask_display_name(host::interop::updates()[i].part, PART_DISPLAY_FULL)
        << " (from " << host::interop::updates()[i].foreign_name << ")\n";
  const tag_t work = PART_ask_work_part();
  out << "work part: " << (work != NULL_TAG ? PART_ask_display_name(work, PART_DISPLAY_FULL) : "(none)") << "\n";
  for (std::size_t i = pages; i < host::shown_urls().size(); ++i)
    out << "welcome page: " << host::shown_urls()[i].url << "\n";
  // An unchanged count means that the start-up showed no page.
  if (host::shown_urls().size() == pages) out << "welcome page: (none shown)\n";
}

}  // namespace demo
