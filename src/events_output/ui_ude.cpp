#include "events_output/ui_ude.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "events_output/ui_ude_internal.hpp"
#include "events_output/ui_ude_list.hpp"
#include "events_output/ui_ude_reinit.hpp"
#include "host/cam/cycles.hpp"
#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/hole_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/error.hpp"
#include "platform/error.hpp"

namespace {

using ZQS::PARAM;

constexpr int kAnyMode = 0;
constexpr int kMillMode = 2;
constexpr int kMillTurnMode = 5;  // also offered what the milling mode is
constexpr int kNotDefined = ZQS::PARAM_STATE_NOT_DEFINED;
constexpr const char* kTitle = "User Defined Events";
constexpr const char* kCue = "New";
constexpr const char* kReinitTitle = "Post Command Reinitialization";
constexpr const char* kReinitCue = "Specify template or operation use for reinit";

bool offered_for(const ZAD_POST_ude_s& event, int mode) {
  if (event.categories.empty()) return true;
  return std::any_of(event.categories.begin(), event.categories.end(), [mode](int category) {
    return category == mode || category == kAnyMode || (category == kMillMode && mode == kMillTurnMode);
  });
}

// The postprocessor's events for the mode, each once, in its order, then
// the CAM core's system events of the kind.
std::vector<std::string> offered_names(int mode, int kind) {
  std::vector<std::string> names;
  for (const ZAD_POST_ude_s& event : ZAD_POST_ask_udes())
    if (offered_for(event, mode) && std::find(names.begin(), names.end(), event.name) == names.end())
      names.push_back(event.name);
  PATH_ude_system_event_names(kind, &names);
  return names;
}

// Tells the objects that refer to the set that it changed: each attribute
// that holds it (as the part's records say) gets state 3.
// Both lists are walked record by record up to the first index that names
// nothing (no record names tag 0), not counted first: counting would read the
// whole setup once more for the set's list, and each referrer's references
// once more for its own.
void mark_referrers(ZQS::Tag set) {
  std::array<int, 2> codes{};
  RM__record_type_codes(RM_EVENT_SET_REFERENCES, codes.data());
  const unsigned set_tag = set;
  for (int i = 1;; ++i) {
    const unsigned object_tag = rm424(&set_tag, &codes[1], &i);
    if (object_tag == 0) break;
    auto* object = dynamic_cast<PARAM*>(OM_ask_object_of_tag(object_tag));
    if (!object) continue;
    for (int j = 1;; ++j) {
      const unsigned named = rm424(&object_tag, &codes[0], &j);
      if (named == 0) break;
      if (named != set) continue;
      const int field = 2, count = 1;
      int attribute = 0;
      rm422(&object_tag, &codes[0], &j, &field, &count, &attribute);
      if (attribute != 0 && object->defines(attribute)) PARAM_set_att_state(object, attribute, 3);
      break;
    }
  }
}

// What a set holds: its events in order, each with its parameters. An OK
// that leaves it as it was is an unchanged OK: nobody is told of a change.
using SetContents = std::vector<std::pair<const ZQS::PATH_ude*, std::vector<ZQS::PATH_ude_param_s>>>;

SetContents contents_of(const ZQS::UDE_set& set) {
  SetContents out;
  out.reserve(static_cast<std::size_t>(set.count()));
  for (int k = 0; k < set.count(); ++k) {
    const ZQS::PATH_ude* event = set.event(k);
    std::vector<ZQS::PATH_ude_param_s> params;
    for (int p = 0; p < event->param_count(); ++p) params.push_back(*event->param(p));
    out.emplace_back(event, std::move(params));
  }
  return out;
}

int edit_events(int mode, int kind, unsigned* set_tag, PARAM* operation) {
  ui_ude::Mark mark("Mark could not be set in post command editing");
  bool created = false;
  if (*set_tag == 0) {
    *set_tag = UDE_set_create({}, kind);
    created = true;
  }
  ZQS::UDE_set* set = UDE_set_ask(*set_tag);
  if (!set) {
    // A tag that names no set is no set for the caller either.
    *set_tag = 0;
    return 0;
  }
  // Without a postprocessor no dialog opens; a set made here stays.
  if (!ZAD_POST_is_active()) return 0;
  const SetContents before = contents_of(*set);
  const int answer = UI_UDE_list_dialog(offered_names(mode, kind), ZAD_POST_ask_session_post(), set, kTitle, kCue,
                                        operation);
  // Referring objects are told of a changed set only: an unchanged OK
  // changes nothing, not even the state of the attributes that hold the set.
  if (answer == ui_ude::kAnswerOk && *set_tag != 0 && contents_of(*set) != before) mark_referrers(*set_tag);
  const int count = set->count();
  if (count == 0) {
    // A set made here and left empty is taken back; an empty set is no set
    // for the caller, though one that existed stays in the part.
    if (created) mark.undo();
    *set_tag = 0;
  }
  return count;
}

// An error passing out of the editing comes out as the host's severe error
// with this position; the editing's mark has taken back what it did, so the
// caller's tag is as it was.
int edit_events_guarded(int mode, int kind, unsigned* set_tag, PARAM* operation) {
  if (!set_tag) return 0;
  const unsigned before = *set_tag;
  return platform::callback_boundary(__FILE__, __LINE__, [&] { return edit_events(mode, kind, set_tag, operation); },
                                     [&](const host::Error&) { *set_tag = before; });
}

// Where a source keeps its set of the kind: 1600 for every kind when it
// keeps one there, else 114 for start of path and in-path, 115 for end of
// path. (Classes define every attribute here unless they say otherwise, so
// an object that defines 1600 but holds its sets in 114 and 115 is read
// there.)
ZQS::Tag set_of_source(const PARAM* source, int kind) {
  if (source->ask_state(PARAM_ATT_START_EVENTS) != kNotDefined && UDE_set_ask(source->ask_tag(PARAM_ATT_START_EVENTS)))
    return source->ask_tag(PARAM_ATT_START_EVENTS);
  if (kind == ui_ude::kStartOfPath || kind == ui_ude::kInPath) return source->ask_tag(PARAM_ATT_START_EVENTS_MC);
  if (kind == ui_ude::kEndOfPath) return source->ask_tag(PARAM_ATT_END_EVENTS_MC);
  return 0;
}

// Sets *set to a copy of the source's set of the kind (0 when it has none)
// and *found to whether one was copied; an operation receiving it takes the
// source's "Output Load Tool" flag too.
void copy_from(const PARAM* source, PARAM* receiver, int kind, unsigned* set, int* found) {
  if (!source) ERROR_internal(__FILE__, __LINE__, "No operation");
  const ZQS::Tag from = set_of_source(source, kind);
  if (!UDE_set_ask(from)) {
    *set = 0;
    *found = 0;
    return;
  }
  *set = UDE_set_dup(from, kind);
  *found = 1;
  if (receiver && CAM_is_operation(receiver) && source->ask_state(PARAM_ATT_OUTPUT_LOAD_TOOL) != kNotDefined &&
      receiver->defines(PARAM_ATT_OUTPUT_LOAD_TOOL))
    receiver->set_logical(PARAM_ATT_OUTPUT_LOAD_TOOL, source->ask_logical(PARAM_ATT_OUTPUT_LOAD_TOOL));
}

}  // namespace

int UI_edit_udes(int mode, int which, unsigned* set) { return edit_events_guarded(mode, which, set, nullptr); }

int UI_edit_oper_start_udes(int mode, int which, unsigned* set, ZQS::PARAM* operation) {
  return edit_events_guarded(mode, which, set, operation);
}

bool UI_retrieve_udes(ZQS::PARAM* object, int mode, int which, unsigned* set, int* on) {
  UI_UDE_reinit_source_s source;
  if (!UI_UDE_reinit_dialog(object, mode, which, kReinitTitle, kReinitCue, &source)) return false;
  unsigned copied = 0;
  int found = 0;
  if (!source.from_template) {
    copy_from(source.name_cut ? nullptr : UI_UDE_reinit_named_operation(source.name), object, which, &copied, &found);
  } else {
    ui_ude::Mark mark(nullptr);
    if (!mark.set()) return false;
    copy_from(UI_UDE_reinit_template_operation(source.type, source.name), object, which, &copied, &found);
  }
  if (set) *set = copied;
  if (on) *on = found;
  return true;
}
