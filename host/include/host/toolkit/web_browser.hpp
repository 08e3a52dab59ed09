// The toolkit's web browser: activated by number, then shown at a URL. The
// stand-in records what was shown.
#pragma once

#include <string>
#include <vector>

void MT_activate_web_browser(int browser);
void MT_display_url(const char* url);

// Shows a file of the disk in the browser (as a "file://" URL of its
// absolute path). Answers 1 when it was shown, 0 when the file is not
// there or the browser could not be started (nothing is recorded then).
int HELP__display_inbrowser(const char* file);

namespace host {

// Host side: the browser cannot be started from now on (true) or again can.
void set_browser_unavailable(bool unavailable);

struct BrowserRecord {
  int browser = 0;  // the browser activated before the URL was shown
  std::string url;
};

// What the browser showed in this context, oldest first.
const std::vector<BrowserRecord>& shown_urls();

}  // namespace host
