#include "host/toolkit/web_browser.hpp"

#include <filesystem>
#include <system_error>

#include "host/context.hpp"

namespace {

struct BrowserState {
  int active = 0;
  bool unavailable = false;
  std::vector<host::BrowserRecord> shown;
};

BrowserState& state() { return host::context().slot<BrowserState>(); }

}  // namespace

void MT_activate_web_browser(int browser) { state().active = browser; }

void MT_display_url(const char* url) { state().shown.push_back({state().active, url ? url : ""}); }

int HELP__display_inbrowser(const char* file) {
  std::error_code ec;
  if (!file || !*file || state().unavailable || !std::filesystem::is_regular_file(file, ec)) return 0;
  const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  if (ec) return 0;
  state().shown.push_back({state().active, "file://" + absolute.lexically_normal().string()});
  return 1;
}

void host::set_browser_unavailable(bool unavailable) { state().unavailable = unavailable; }

const std::vector<host::BrowserRecord>& host::shown_urls() { return state().shown; }
