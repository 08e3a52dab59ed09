// The gesture side of a selection record: the owner's mask and callback,
// the event data the objects of its lists carry, the preselected object.
#include <algorithm>
#include <utility>

#include "host/geom/display.hpp"
#include "host/toolkit/selection_record.hpp"

namespace {

// Keeps the gesture state of a selection record and passes gestures on to the one callback
// registered there. SEL_report_gesture turns a gesture into a mask bit through SEL_gesture_bit and
// runs the callback only when the registered mask has that bit. Event data is a list of object and
// events pairs searched from the front by tag; the setter replaces an existing entry, so an object
// has one at most. The lookup below does not check for a null selection, so its callers do that
// first.
std::vector<std::pair<tag_t, std::vector<PATH_event_s*>>>::iterator gesture_data_of(ZQUI_selection_s* selection,
                                                                                   tag_t object) {
  auto& data = selection->gestures.event_data;
  return std::find_if(data.begin(), data.end(), [object](const auto& entry) { return entry.first == object; });
}

}  // namespace

unsigned SEL_gesture_bit(int gesture) {
  switch (gesture) {
    // Picking and unpicking share one bit, so a mask cannot ask for one alone; the callback tells
    // them apart by the gesture it is given.
    case SEL_GESTURE_PICK:
    case SEL_GESTURE_UNPICK:
      return SEL_GESTURE_BIT_SINGLE;
    case SEL_GESTURE_PICK_MANY:
      return SEL_GESTURE_BIT_PICK_MANY;
    case SEL_GESTURE_UNPICK_MANY:
      return SEL_GESTURE_BIT_UNPICK_MANY;
    case SEL_GESTURE_PRESELECT_END:
    case SEL_GESTURE_PRESELECT:
    case SEL_GESTURE_PRESELECT_LEAVE:
      return SEL_GESTURE_BIT_PRESELECT;
    case SEL_GESTURE_PRESELECT_CLEAR:
      return SEL_GESTURE_BIT_CLEAR;
    default:
      return 0;
  }
}

void SEL_register_gesture_cb(ZQUI_selection_s* selection, unsigned gesture_mask, SEL_gesture_cb_fn callback,
                             void* context) {
  if (!selection) return;
  // Registering again replaces mask, callback and context together; a null callback turns
  // reporting off.
  selection->gestures.gesture_mask = gesture_mask;
  selection->gestures.callback = callback;
  selection->gestures.context = context;
}

void SEL_set_options_mask(ZQUI_selection_s* selection, unsigned mask) {
  if (selection) selection->gestures.options_mask = mask;
}

void SEL_set_confirm(ZQUI_selection_s* selection, bool confirm) {
  if (selection) selection->gestures.confirm = confirm;
}

const std::vector<PATH_event_s*>* SEL_ask_event_data(const ZQUI_selection_s* selection, tag_t object) {
  if (!selection) return nullptr;
  // The cast only shares the lookup; nothing is written. The pointer returned leads into the list,
  // so it must not be kept across a later set or free of event data on this record.
  auto it = gesture_data_of(const_cast<ZQUI_selection_s*>(selection), object);
  return it == selection->gestures.event_data.end() ? nullptr : &it->second;
}

void SEL_set_event_data(ZQUI_selection_s* selection, tag_t object, std::vector<PATH_event_s*> events) {
  if (!selection || object == NULL_TAG) return;
  auto it = gesture_data_of(selection, object);
  if (it != selection->gestures.event_data.end())
    it->second = std::move(events);
  else
    selection->gestures.event_data.emplace_back(object, std::move(events));
}

void SEL_free_event_data(ZQUI_selection_s* selection, tag_t object) {
  if (!selection) return;
  auto it = gesture_data_of(selection, object);
  if (it != selection->gestures.event_data.end()) selection->gestures.event_data.erase(it);
}

tag_t SEL_ask_preselected(const ZQUI_selection_s* selection) {
  return selection ? selection->gestures.preselected : NULL_TAG;
}

void SEL_set_preselected(ZQUI_selection_s* selection, tag_t object) {
  if (selection) selection->gestures.preselected = object;
}

void SEL_highlight_strong(ZQUI_selection_s* selection, tag_t object) {
  if (!selection || object == NULL_TAG) return;
  selection->gestures.strong = object;
  ++selection->gestures.strong_highlights;
}

// Answers -1 when the gesture is not passed on, otherwise whatever the callback answers.
int SEL_report_gesture(ZQUI_selection_s* selection, int gesture) {
  if (!selection || !selection->gestures.callback) return -1;
  const unsigned bit = SEL_gesture_bit(gesture);
  if (bit == 0 || (selection->gestures.gesture_mask & bit) == 0) return -1;
  // Set before the call so that the callback can read it from the record, and back to 0
  // afterwards.
  selection->gestures.last_gesture = gesture;
  ++selection->gestures.gestures_reported;
  const int answer = selection->gestures.callback(selection, gesture, selection->gestures.context);
  selection->gestures.last_gesture = 0;
  return answer;
}
