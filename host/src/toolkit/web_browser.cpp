#include "host/toolkit/web_browser.hpp"

#include "host/context.hpp"

namespace {

struct BrowserState {
  int active = 0;
  std::vector<host::BrowserRecord> shown;
};

BrowserState& web_browser_state() { return host::context().slot<BrowserState>(); }

}  // namespace

void MT_activate_web_browser(int browser) { web_browser_state().active = browser; }

void MT_display_url(const char* url) { web_browser_state().shown.push_back({web_browser_state().active, url ? url : ""}); }

const std::vector<host::BrowserRecord>& host::shown_urls() { return web_browser_state().shown; }
