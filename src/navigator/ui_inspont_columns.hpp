// Column layouts of the inspection navigator in the user's registry, under
// the navigator's own key ("ION"), one key per view (views 0 to 3; the
// clipboard view is never stored). The column kinds, titles, default lists
// and set-up are the operation navigator's; id 29 has no keyword here.
#pragma once

namespace ZQS::CamUI {
class InspOnt;
}

// The registry keyword of a column id: true for ids 0 to 28, false (keyword
// null) for any other.
bool UI_INSPONT__column_keyword(int id, const char** keyword);
// The id of a keyword, compared exactly; a null keyword is an internal error.
bool UI_INSPONT__column_from_keyword(const char* keyword, int* id);
// The registry key of a view 0 to 3; any other view is an internal error.
const char* UI_INSPONT__registry_key(int view);

// Writes one view's columns when the current navigator is the inspection
// navigator; an unknown view is an internal error.
void UI_INSPONT__store_view_columns(int view);
// Writes views 0, 1, 2 and 3 in that order.
void UI_INSPONT__store_all_columns();
// Reads every stored view into the navigator, repairing silently; a view
// with nothing stored keeps its columns. A null navigator does nothing.
void UI_INSPONT__restore_columns(ZQS::CamUI::InspOnt* app);
