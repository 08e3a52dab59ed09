#include "host/toolkit/web_browser.hpp"

#include "host/context.hpp"

namespace {

struct BrowserState {
  int active = 0;
  std::vector<host::BrowserRecord> shown;
};

BrowserState& state() { return host::context().slot<BrowserState>(); }

}  // namespace

void MT_activate_web_browser(int browser) { state().active = browser; }

void MT_display_url(const char* url) { state().shown.push_back({state().active, url ? url : ""}); }

const std::vector<host::BrowserRecord>& host::shown_urls() { return state().shown; }
