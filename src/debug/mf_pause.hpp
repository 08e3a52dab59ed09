// The pause-after-display filter of a tool-path replay: a machining filter
// that counts the events at which a display starts and, from the second
// one on, stops in the "Replay Path" dialog so that the user can look at
// what was drawn; it refreshes the display before each display on request.
// Back or Cancel in the dialog ends the replay with the host's abort code.
#pragma once

#include "host/toolkit/abort.hpp"

struct CEVENT_s;
struct RING_header_s;
struct RING_node_s;

// The filter's record, in the MF list's pool under application-data key 22.
struct MF_pause_data_t {
  int count;    // events of type 418 seen so far
  int pause;    // 1: pause at each event of type 418 after the first
  int refresh;  // 1: refresh the display at each event of type 418
};
inline constexpr int MF_kPauseDataKey = 22;
// Raised (with the text "Cancel") when the user leaves the dialog with Back
// or Cancel: the user's abort.
inline constexpr int MF_kPauseCancelCode = UI_kUserAbort;

// Appends the filter to the list; null, adding nothing, for a null list or `on` 0.
RING_node_s* MF_add_display_pause(RING_header_s* list, int on, int pause, int refresh);
// The filter callback; answers 1.
int MF_pause_filter(CEVENT_s* event, RING_node_s* node);
// The "Replay Path" dialog; answers the toolkit's answer. Its toggles change
// the record at once.
int MF_pause_dialog(MF_pause_data_t* record);
