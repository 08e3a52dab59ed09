// The display layout an object remembers: its views saved under names made
// from the object's name, the layout under a name the user gave and,
// optionally, the work layer and the layer masks, in attributes of the
// object; and bringing that state back.
#pragma once

namespace ZQS {
class PARAM;
}

// Attributes of the saved state.
inline constexpr int PARAM_kViewWorkLayer = 3101;
inline constexpr int PARAM_kViewSelectableMask = 3102;
inline constexpr int PARAM_kViewVisibleMask = 3103;
inline constexpr int PARAM_kViewLayoutName = 3105;
inline constexpr int PARAM_kViewSavedViews = 3106;
inline constexpr int PARAM_kErrorSavingLayout = 1845007;

// Saves the current layout's views as "<object>_VIEW<n>" (the first free n
// from 1), the layout under `name` (an existing layout of that name is
// replaced; the current layout keeps its name) and, with save_layers, the
// layers; deletes the views saved for the object before. Answers 1. Raises
// PARAM_kErrorSavingLayout "Error Saving Layout" when a view or the layout
// cannot be saved, and a canned layout of that name is never replaced; on
// every failure the part is as it was (the undo mark set for the save is
// undone and removed) and the error goes on to the caller. A null object or
// an empty name saves nothing and answers 0.
int PARAM_save_view_state(ZQS::PARAM* object, char* name, int save_layers);

// Opens the object's saved layout (when the part still holds it) and makes
// its work layer current; its selectable mask, and with it its visible mask,
// only when the selectable mask differs from the current one.
void PARAM_restore_view_state(ZQS::PARAM* object);
