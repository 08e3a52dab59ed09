// The toolkit's web browser: activated by number, then shown at a URL. The
// stand-in records what was shown.
#pragma once

#include <string>
#include <vector>

void MT_activate_web_browser(int browser);
void MT_display_url(const char* url);

namespace host {

struct BrowserRecord {
  int browser = 0;  // the browser activated before the URL was shown
  std::string url;
};

// What the browser showed in this context, oldest first.
const std::vector<BrowserRecord>& shown_urls();

}  // namespace host
