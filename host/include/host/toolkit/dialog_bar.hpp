// Dialog bars: a row of entries beside the graphics window that stays up
// while modal dialogs come and go, until its owner closes it. A bar is a
// modeless dialog (it does not count as an open item dialog) without OK or
// Cancel: a value typed into one of its fields is confirmed at once (the
// field's callbacks of reason 13 run after those of reason 1) and copied to
// the field's storage. The user reaches a bar by its title: `in <title>
// <step>` while a dialog waits, and the same step when none does.
#pragma once

#include <vector>

#include "host/toolkit/items.hpp"

// Puts the entries (copied) in a new bar with the title; answers the bar.
// A count below 1 or missing entries raise MT_ERROR_USAGE.
MT_dialog_s* MT_create_dialog_bar(const char* title, int count, const MT_item_s* items);
// Takes the bar down; a bar that is not up raises MT_ERROR_USAGE.
void MT_close_dialog_bar(MT_dialog_s* bar);

namespace host {
// The bars up now, oldest first.
std::vector<MT_dialog_s*> dialog_bars();
}  // namespace host
