// Views and layouts of the work part, and its layers.
//
// A view is a named object of type 60; a layout (type 61) is a named
// arrangement of views, one of which is current: the screen shows its
// arrangement when it is opened, and saving a layout stores what the
// screen shows. Canned layouts and views
// are the host's predefined ones ("L1" with TOP, FRONT, RIGHT and TFR-ISO is
// current in a fresh context). Names are unique per type and compared as
// written; the name index finds one in constant time. Creations, deletions
// and changes of the current layout are recorded in the undo log.
//
// Layers: the work layer and two masks of LAYER_MASK_WORDS ints each (the
// selectable and the visible layers), read and set through the calls below
// and the legacy routines of host/legacy/layers.hpp.
#pragma once

#include <string>
#include <vector>

#include "host/geom/part.hpp"

inline constexpr int VIEW_OBJECT_TYPE = 60;
inline constexpr int LAYOUT_OBJECT_TYPE = 61;
inline constexpr int LAYER_MASK_WORDS = 17;
// The class of layouts, as the CAM core's name check knows it.
inline constexpr int LAYOUT_baseClassId = 61;

// View lists of base_View_GetObjects.
inline constexpr int VIEW_LIST_CURRENT_LAYOUT = 5;
inline constexpr int VIEW_LIST_PART = 10;

tag_t DISPLAY_ask_current_layout();
// The number of views of a layout (0 for a tag that is no layout).
int LAYOUT_ask_num_views_in_layout(tag_t layout);
// The views of a list kind: those the screen shows in their places, or
// every view of the part in the order made; empty for another kind.
std::vector<tag_t> base_View_GetObjects(int kind);
// Saves the view under a new name: a new view of that name takes the view's
// place on the screen. Answers 0, or 1 (nothing saved) for a name
// in use, an empty name or a tag that is no view. The three flags are the
// host's save options; they change nothing here.
int DSS_VIEW_save_as(tag_t view, const char* name, int keep_clipping, int keep_scale, int replace_in_layout);
// Whether a view is marked deleted (it goes at the next update).
void DSS_VIEW_ask_delete_status(tag_t view, bool* deleted);
// Deletes a view at once (not one the screen shows): 0, or 1.
int DSS_VIEW_delete(tag_t view);
// The layout of that name; 0 with the tag, 1 and NULL_TAG when none.
int ES_find_layout_from_name(const char* name, tag_t* layout);
// Saves the arrangement the screen shows under the name: into the layout
// `layout` when given (it must carry that name), else into a new layout of
// that name, which becomes current. Answers 0, or 1 (nothing saved) for an
// empty name, a name another layout holds, or a canned layout.
int LAYOUT_save_layout(tag_t layout, const char* name);
bool LAYOUT_is_canned(tag_t layout);
// Makes the layout current, the screen showing its arrangement: 0, or 1
// for a tag that is no layout. The flags
// and the scale are the host's fit options; they change nothing here.
int DSS_LYT_open_layout(tag_t layout, int fit, double scale, int redraw);

void LAYER_ask_global_work(int* layer);
// The work layer of the display.
int DISP_ask_work_layer();
void LAYER_ask_global_selectable_mask(int mask[LAYER_MASK_WORDS]);
void LAYER_ask_global_visible_mask(int mask[LAYER_MASK_WORDS]);
// Draws the layers of the visible mask again.
void DSS_LAYER_update_global_mask();
// Brings the work space display up to date at once.
void DSS_update_ws_immediate();
// Tells the occurrences of the assembly that the visible mask changed.
void OCC_ChangeGlobalLayerVisMask(const int old_mask[LAYER_MASK_WORDS], const int new_mask[LAYER_MASK_WORDS]);

namespace host::geom {

// Host side.
// A view or layout of that type and name (made by the host: recorded in no
// undo log); the layout holds the views in their places.
tag_t add_view(const std::string& name);
tag_t add_layout(const std::string& name, const std::vector<tag_t>& views, bool canned);
// The object of that type and name; NULL_TAG when none. Constant time.
tag_t find_display_object(int type, const std::string& name);
std::string display_object_name(tag_t object);
bool display_object_exists(tag_t object);
// The views a layout holds saved, in their places.
std::vector<tag_t> layout_views(tag_t layout);
// Marks a view deleted (as a pending delete of the host would).
void mark_view_deleted(tag_t view);
// How many views and layouts the part holds.
int display_object_count(int type);
// Fault injection: the save of a view `after` saves from now on (0 the next
// one) saves nothing and answers 0 as if it had; -1 stops that. The next
// layout saves answer 1 while `fail` is set.
void fail_view_save(int after);
void fail_layout_save(bool fail);

// The layers: set by the routines of the legacy layer (the work layer, 1 at
// first, by dsp461); the counts of the display calls above, for the record.
void set_work_layer(int layer);
void set_layer_masks(const int selectable[LAYER_MASK_WORDS], const int visible[LAYER_MASK_WORDS]);
void set_selectable_mask(const int mask[LAYER_MASK_WORDS]);
void set_visible_mask(const int mask[LAYER_MASK_WORDS]);
struct LayerCalls {
  int mask_updates = 0;       // DSS_LAYER_update_global_mask
  int work_space_updates = 0; // DSS_update_ws_immediate
  std::vector<std::vector<int>> occurrence_changes;  // the new mask of each OCC_ChangeGlobalLayerVisMask
};
const LayerCalls& layer_calls();

}  // namespace host::geom
