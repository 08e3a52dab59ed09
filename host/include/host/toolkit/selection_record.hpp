// A dialog's selection record: what a selection entry of a dialog (toolkit
// kind 20) may select, the objects the user has selected so far (the
// selected-object list, highlighted in the graphics window) and the
// selection callback that each pick runs. A pick (`pick A[,B,...] [x y z]`
// while the dialog waits) puts the objects the filter takes on the pick's
// list and on the selected-object list, highlights them and runs the
// callback; the callback reads the pick's list. Beside it: selection of a
// class of objects and chaining over the record, ordering curves into
// chains, the section collectors of curve selection and their sections.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/geom/part.hpp"
#include "host/geom/tag_set.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/selection_sync.hpp"

struct ZQUI_selection_s;
struct PATH_event_s;

// Gestures of a selection in the graphics window, reported to the gesture
// callback (SEL_register_gesture_cb) after the toolkit did them: pick one
// object, unpick one, pick many (a rectangle), unpick many, the cursor
// coming to rest on an object (preselection), the preselection ending, the
// cursor leaving it, and the preselection being cleared.
inline constexpr int SEL_GESTURE_PICK = 1;
inline constexpr int SEL_GESTURE_UNPICK = 3;
inline constexpr int SEL_GESTURE_PICK_MANY = 5;
inline constexpr int SEL_GESTURE_UNPICK_MANY = 6;
inline constexpr int SEL_GESTURE_PRESELECT_END = 12;
inline constexpr int SEL_GESTURE_PRESELECT = 13;
inline constexpr int SEL_GESTURE_PRESELECT_LEAVE = 15;
inline constexpr int SEL_GESTURE_PRESELECT_CLEAR = 24;
// The bits of the gesture mask that let the gestures through: single picks
// and unpicks, picks and unpicks of many, the preselection (rest, end,
// leave) and its clearing.
inline constexpr unsigned SEL_GESTURE_BIT_SINGLE = 0x4;
inline constexpr unsigned SEL_GESTURE_BIT_PICK_MANY = 0x10;
inline constexpr unsigned SEL_GESTURE_BIT_UNPICK_MANY = 0x20;
inline constexpr unsigned SEL_GESTURE_BIT_PRESELECT = 0x80;
inline constexpr unsigned SEL_GESTURE_BIT_CLEAR = 0x4000000;
// The mask bit a gesture code needs; 0 for a code the host does not know.
unsigned SEL_gesture_bit(int gesture);
// Told after each gesture with the record, the gesture code and the context.
using SEL_gesture_cb_fn = int (*)(ZQUI_selection_s* selection, int gesture, void* context);

// The gesture side of a record: what the owner set up and what the last
// gestures left (the objects of the lists carry the path events picked on
// them as event data until the owner frees them).
struct SEL_gesture_state_s {
  unsigned gesture_mask = 0;         // the gestures the owner takes (bit 1 << code), as given
  unsigned options_mask = 0;         // the selection's options word, as given
  SEL_gesture_cb_fn callback = nullptr;
  void* context = nullptr;           // the owner's context, handed to the callback
  bool confirm = true;               // the selection asks for confirmation
  tag_t preselected = NULL_TAG;      // the object under the cursor
  tag_t strong = NULL_TAG;           // the object highlighted strongly
  int strong_highlights = 0;         // strong highlights made
  int last_gesture = 0;              // the code of the gesture being reported (0 outside)
  int gestures_reported = 0;
  // Event data of the objects of the picked, deselect and preselected lists, by tag.
  std::vector<std::pair<tag_t, std::vector<PATH_event_s*>>> event_data;
};

// Run for every pick with the record and the callback's client data; the answer is kept for the record.
using SEL_selection_cb_fn = int (*)(ZQUI_selection_s* selection, void* client_data);
// An extra test of each object a pick offers; 0 refuses it.
using SEL_filter_cb_fn = int (*)(ZQUI_selection_s* selection, tag_t object, void* client_data);

// Selection codes (SEL_enable_rm_subtypes): solid bodies and features, and drafting
// notes, labels and further annotations.
inline constexpr int SEL_CODE_BODY = 71;
// Feature records of solids (host/geom/part.hpp): all of them, and those
// from detail 40 on (the solid features).
inline constexpr int SEL_CODE_FEATURE_RECORD = 70;
inline constexpr int SEL_CODE_SOLID_FEATURE = 73;
inline constexpr int SEL_CODE_NOTE = 27;
inline constexpr int SEL_CODE_LABEL = 38;
inline constexpr int SEL_CODE_ANNOTATION = 40;
// Faces of solids by the kind of their surface: cylindrical and spherical.
inline constexpr int SEL_CODE_CYLINDER_FACE = 16;
inline constexpr int SEL_CODE_SPHERE_FACE = 18;
// Faces of solids whatever their surface, and facet models.
inline constexpr int SEL_CODE_FACE = 72;
inline constexpr int SEL_CODE_FACET_MODEL = 84;

// The filter block of a record.
struct SEL_filter_s {
  std::vector<int> codes;        // selection codes enabled
  bool faces = false;            // faces of solids
  bool wires_and_edges = false;  // curves and edges of solids
  bool max_loaded = false;       // loaded as the selection's widest filter
  bool all_types = false;        // every entity type (the filter callback still decides)
  std::vector<int> types;        // further entity types selectable
};

struct ZQUI_selection_s {
  int type = 0;
  int scope = 0;
  unsigned options = 0;  // options word, kept as given
  int mode = 0;          // a further mode word, kept as given
  SEL_filter_s filter;
  SEL_filter_cb_fn filter_cb = nullptr;
  SEL_selection_cb_fn callback = nullptr;
  void* client_data = nullptr;
  std::vector<SEL_selected_object_s> objects;  // the selected-object list, oldest first
  host::TagSet on_list;                        // the tags of `objects`, for membership tests
  std::vector<SEL_selected_object_s> pick;     // the objects of the pick being reported
  double pick_position[3] = {0, 0, 0};         // where the pick was made (absolute)
  int pick_view = 1;                           // the view sequence number the pick was made in
  bool thread_curves = false;                  // thread curves may be collected
  int callbacks_run = 0;                       // picks reported to the callback
  // What the pick being reported did (SEL_STATE_*): selected its objects,
  // deselected them, or only preselected the object under the cursor.
  int state = 0;
  bool preselection_highlight = false;  // the cursor resting on an object reports it (SEL_STATE_PRESELECTED)
  // The objects the user deselected (a pick of "-NAME", a shift pick), last first reported.
  std::vector<tag_t> deselected;
  // The objects of the last chain of SEL_select_chain_curves in chain order
  // (the selected-object list holds each object once).
  std::vector<tag_t> chain;
  SEL_gesture_state_s gestures;
};

// ---- gestures ----------------------------------------------------------------------------------

// The owner of the record takes its gestures: the mask, the callback and
// its context (a null callback stops the reports).
void SEL_register_gesture_cb(ZQUI_selection_s* selection, unsigned gesture_mask, SEL_gesture_cb_fn callback,
                             void* context);
void SEL_set_options_mask(ZQUI_selection_s* selection, unsigned mask);
// Confirmation of the selection on (the default) or off.
void SEL_set_confirm(ZQUI_selection_s* selection, bool confirm);
// The path events picked on an object (its event data); null when it carries none.
const std::vector<PATH_event_s*>* SEL_ask_event_data(const ZQUI_selection_s* selection, tag_t object);
// Gives an object event data (replacing any it carries) / frees them.
void SEL_set_event_data(ZQUI_selection_s* selection, tag_t object, std::vector<PATH_event_s*> events);
void SEL_free_event_data(ZQUI_selection_s* selection, tag_t object);
// The object under the cursor (NULL_TAG for none) and setting it.
tag_t SEL_ask_preselected(const ZQUI_selection_s* selection);
void SEL_set_preselected(ZQUI_selection_s* selection, tag_t object);
// Highlights an object strongly (the preselection's look).
void SEL_highlight_strong(ZQUI_selection_s* selection, tag_t object);
// The toolkit reports a gesture to the owner: the callback runs with the
// code when the owner's mask takes it. Answers the callback's answer, or -1
// when nothing was reported.
int SEL_report_gesture(ZQUI_selection_s* selection, int gesture);

inline constexpr int SEL_STATE_SELECTED = 1;
inline constexpr int SEL_STATE_DESELECTED = 2;
inline constexpr int SEL_STATE_PRESELECTED = 3;

// Installs the callbacks and the scope; the filter and lists stay.
void SEL_set_defaults(ZQUI_selection_s* selection, int scope, int flags, SEL_filter_cb_fn filter_cb,
                      SEL_selection_cb_fn callback, void* client_data);
// The filter: cleared (nothing selectable), selection codes enabled, faces,
// curves and edges, and the widest filter loaded.
void SEL_clear_filter(ZQUI_selection_s* selection);
void SEL_enable_rm_subtypes(ZQUI_selection_s* selection, int count, const int* codes);
// Whether an object is selected under a selection code.
bool SEL_code_takes(int code, tag_t object);
void SEL_enable_all_faces(ZQUI_selection_s* selection);
void SEL_enable_wires_and_edges(ZQUI_selection_s* selection);
void SEL_load_maxFilter(ZQUI_selection_s* selection);
// Releases the record's filter (nothing selectable until set up again); the lists stay.
void SEL_terminate_selection(ZQUI_selection_s* selection);
// Entity types: every type, or these types besides what the filter takes.
void SEL_enable_all_types(ZQUI_selection_s* selection);
void SEL_enable_types(ZQUI_selection_s* selection, int count, const int* types);
// Preselection highlighting: with it on, the cursor resting on an object
// the filter takes reports it to the selection callback.
void SEL_set_preselection_highlight(ZQUI_selection_s* selection, bool on);
// Whether the record's filter (and its filter callback) takes the object.
bool SEL_filter_takes(ZQUI_selection_s* selection, tag_t object);

// The objects of the pick being reported, in pick order; answers their number.
int SEL_ask_selected_objects(const ZQUI_selection_s* selection, std::vector<tag_t>* tags);
// Empties the pick's list without telling anybody.
void SEL_empty_pick(ZQUI_selection_s* selection);
// The selected-object list: adding (false when the object is on it already
// or the tag is 0), removing (false when it was not on it), asking, and
// freeing it (with `unhighlight` 1 its objects are unhighlighted).
bool SEL_add_to_list(ZQUI_selection_s* selection, const SEL_selected_object_s& object);
bool SEL_remove_from_list(ZQUI_selection_s* selection, tag_t object);
// Several at once, in one pass over the list; answers how many were on it.
int SEL_remove_from_list(ZQUI_selection_s* selection, const std::vector<tag_t>& objects);
bool SEL_is_on_list(const ZQUI_selection_s* selection, tag_t object);
// The oldest object of the selected-object list; NULL_TAG when it is empty.
tag_t SEL_find_head_of_list(const ZQUI_selection_s* selection);
void SEL_free_list(ZQUI_selection_s* selection, int unhighlight);

// Select All in the work view: every solid body, face and curve of the part
// (in tag order) that the record's filter takes and the selected-object list
// does not hold yet joins it (highlighted). Answers how many joined.
int GIT_select_all(ZQUI_selection_s* selection);

// The filter editor on the record: the dialog "Selection Filters" whose
// toggles "Faces" and "Curves and Edges" show what the filter takes; OK
// applies them (and loads the filter as the widest). Answers the dialog's
// answer (-2, -3 Back, -4).
int SEL_edit_filters(ZQUI_selection_s* selection);

// A selection entry (kind 20) bound to the record; the record of a dialog's
// entry asked and set while the dialog is up (null for another entry).
void SEL_bind_selection_item(MT_item_s* item, ZQUI_selection_s* selection);
ZQUI_selection_s* MT_ask_selection_ptr(MT_dialog_s* dialog, int index);
void mtSetSelectionData(MT_dialog_s* dialog, int index, ZQUI_selection_s* selection);
// The toolkit's side of a pick for a bound entry: `objects` names one object
// or several separated by commas ("0" is a pick that found nothing); a name
// stands for the first object of that name the record takes. Throws
// UsageError for a name that names nothing or an object the filter refuses.
void SEL_pick_into_record(ZQUI_selection_s* selection, const std::string& objects, const double* position);
// The toolkit's side of the cursor resting on an object (`preselect
// <name|tag> [x y z]` while the dialog waits): with preselection
// highlighting on, the object alone is the pick's list and the callback runs
// with SEL_STATE_PRESELECTED; the selected-object list stays. Nothing
// happens with the highlighting off. Throws UsageError as a pick does.
void SEL_preselect_into_record(ZQUI_selection_s* selection, const std::string& object, const double* position);

// Selection of a class of objects over the record's selected-object list:
// each pick the filter takes selects the object, or deselects it when it is
// selected already, until OK (3), Back (1) or Cancel (2). The list keeps
// what the user left, whatever the answer.
int SEL_select_class(ZQUI_selection_s* selection, const char* cue, int scope);
// Chaining: the user picks the curve or edge to start from and, optionally,
// the one to stop at, then OK; the chain runs from the start through the
// curves joined end to end (within `tolerance`) that the filter takes, and
// its objects not yet selected join the selected-object list in chain
// order. Answers how many joined; 0 for Back or Cancel.
int SEL_select_chaining(ZQUI_selection_s* selection, const char* cue, double tolerance);
// Chains of curves one at a time, as the drive-curve selection asks them:
// the user picks the curve to start from and, optionally, the one to stop
// at, then OK. The chain's objects join the selected-object list and are
// the record's `chain` in chain order (a closed chain run round without a
// stop ends with its first object again), `count` receives how many that
// are, and the answer is 4. A pick of something that is no curve the filter
// takes chains nothing: 4 with a count of 0. OK without a pick answers 3,
// Back 1 and Cancel 2, with a count of 0.
inline constexpr int SEL_CHAIN_SELECTED = 4;
int SEL_select_chain_curves(ZQUI_selection_s* selection, const char* cue, double tolerance, int* count);

// Curves and edges ordered into chains: two join when an end of one lies
// within `tolerance` of an end of the other. Chains come in the order of
// their first object in `curves`; each runs from an open end (a closed chain
// from the first of its objects in `curves`). Objects that are no curves
// are left out.
std::vector<std::vector<tag_t>> SC_sort_wireframes(const std::vector<tag_t>& curves, double tolerance);

// ---- section collectors and sections -----------------------------------------------------------

// A section: the curves a collector gathers, as an object of the part.
struct SC_section_s {
  double tolerances[3] = {0, 0, 0};  // chaining, distance and angle
  bool hidden = false;
  bool associated = true;  // associated with the object that made it
  int reuses = 0;          // times it was reset to be given to a collector again
};
struct UI_SC_data_s {
  ZQUI_selection_s* selection = nullptr;
  unsigned wire_methods = 0;
  int settings[3] = {0, 0, 0};
  bool flags[2] = {false, false};
  bool enabled = false;
  SC_section_s* section = nullptr;  // the section the collectors fill
};
void UI_SC_init_sc_data(UI_SC_data_s* data, ZQUI_selection_s* selection = nullptr, unsigned wire_methods = 0);
unsigned UI_SC_getAllWireMethodMask();
void UI_SC_enable_collectors(UI_SC_data_s* data);
void UI_SC_disable_collectors(UI_SC_data_s* data);
void UI_SC_set_allowThreadCrvs(ZQUI_selection_s* selection, int allow);
// Gives the collectors the section.
void UI_SC_collector_enable_section(UI_SC_data_s* data, SC_section_s* section);
void UI_SC_section_hide(SC_section_s* section, int show);
// Empties a section so that a collector can fill it again.
void SC_section_reset(SC_section_s* section);
// Deletes a section at once.
void UPDATE_delete_objects_immediately(SC_section_s* section);
namespace ZQS {
struct SC_sectionFactory {
  // A new section in the part with its tolerances (journalled or not).
  static SC_section_s* object(tag_t part, double chaining, double distance, double angle, bool journal);
};
namespace SI {
struct ICSManager {
  static void RemoveAssociationWithObject(SC_section_s* section);
};
}  // namespace SI
}  // namespace ZQS
namespace host {
// Sections made and not deleted in this context.
int live_sections();
}  // namespace host
