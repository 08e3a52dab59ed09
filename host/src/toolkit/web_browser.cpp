/*
 * Records the addresses to be shown, each with the browser number active at that moment, in a list
 * kept in the host context; nothing here opens a browser.
 */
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

BrowserState& web_browser_state() { return host::context().slot<BrowserState>(); }

}  // namespace

void MT_activate_web_browser(int browser) { web_browser_state().active = browser; }

void MT_display_url(const char* url) { web_browser_state().shown.push_back({web_browser_state().active, url ? url : ""}); }

int HELP__display_inbrowser(const char* file) {
  std::error_code ec;
  // The unavailable flag stops only this call, not MT_display_url; the error_code form makes a
  // failed check answer 0 instead of throwing.
  if (!file || !*file || web_browser_state().unavailable || !std::filesystem::is_regular_file(file, ec)) return 0;
  const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  if (ec) return 0;
  web_browser_state().shown.push_back({web_browser_state().active, "file://" + absolute.lexically_normal().string()});
  return 1;
}

void host::set_browser_unavailable(bool unavailable) { web_browser_state().unavailable = unavailable; }

const std::vector<host::BrowserRecord>& host::shown_urls() { return web_browser_state().shown; }
