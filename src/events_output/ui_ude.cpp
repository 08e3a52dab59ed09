#include "events_output/ui_ude.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "host/cam/events.hpp"
#include "host/cam/hole_geometry.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/templates.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"

namespace {

using ZQS::PARAM;

constexpr int kStartEvents = 1;
constexpr int kAnyMode = 0;
constexpr int kMillMode = 2;
constexpr int kMillTurnMode = 5;  // also offered what the milling mode is
constexpr int kSubtypesShown = 30;
constexpr int kShowAgain = 3;  // the source dialog's answer after another type was chosen

// Entries of the event list dialog.
enum ListEntry : int { kEventsMenu, kDeleteButton, kNewMenu, kAddButton, kListEntryCount };

bool offered_for(const ZAD_POST_ude_s& event, int mode) {
  if (event.categories.empty()) return true;
  return std::any_of(event.categories.begin(), event.categories.end(), [mode](int category) {
    return category == mode || category == kAnyMode || (category == kMillMode && mode == kMillTurnMode);
  });
}

// The postprocessor's events for the mode, each once, in its order.
std::vector<std::string> offered_names(int mode) {
  std::vector<std::string> names;
  for (const ZAD_POST_ude_s& event : ZAD_POST_ask_udes())
    if (offered_for(event, mode) && std::find(names.begin(), names.end(), event.name) == names.end())
      names.push_back(event.name);
  return names;
}

// Shows the list until OK, Cancel or Back and answers which; the buttons act
// on the set and show it again. Cancel and Back put the events back as they were.
int run_event_list(ZQS::UDE_set& set, const std::vector<std::string>& offered) {
  ZQS::UDE_set::Contents before = set.contents();
  int chosen = 0;
  int wanted = 0;
  for (;;) {
    std::vector<MT_item_s> items(kListEntryCount);
    MT_initialize_item(&items[kEventsMenu], MT_KIND_OPTION_MENU, "Events");
    items[kEventsMenu].options = set.events();
    items[kEventsMenu].int_value = &chosen;
    items[kEventsMenu].sensitive = set.count() > 0;
    MT_initialize_item(&items[kDeleteButton], MT_KIND_BUTTON, "Delete");
    items[kDeleteButton].sensitive = set.count() > 0;
    MT_initialize_item(&items[kNewMenu], MT_KIND_OPTION_MENU, "New");
    items[kNewMenu].options = offered;
    items[kNewMenu].int_value = &wanted;
    items[kNewMenu].sensitive = !offered.empty();
    MT_initialize_item(&items[kAddButton], MT_KIND_BUTTON, "Add");
    items[kAddButton].sensitive = !offered.empty();
    chosen = std::clamp(chosen, 0, std::max(set.count() - 1, 0));
    const int answer = mtDialogExtended("New", "User Defined Events", kListEntryCount, items.data(), nullptr);
    if (answer == MT_ANSWER_CANCEL || answer == MT_ANSWER_BACK) {
      set.restore(std::move(before));
      return answer;
    }
    if (answer == kDeleteButton) {
      set.remove_event(chosen);
    } else if (answer == kAddButton) {
      if (wanted >= 0 && wanted < static_cast<int>(offered.size())) set.add_event(offered[wanted]);
    } else {
      return answer;
    }
  }
}

ZQS::JAM::Session& journalled_session() {
  auto* session = dynamic_cast<ZQS::JAM::Session*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("Session"));
  if (!session) ERROR_internal(__FILE__, __LINE__, "The journalled Session interface is missing");
  return *session;
}

// The editing's own undo mark: undone on request or when an error passes,
// deleted (keeping what is left) at every exit.
class EditMark {
 public:
  EditMark() : session_(journalled_session()) {
    session_.SetUndoMark(ZQS::JAM::Session::kInvisible, nullptr, &mark_);
    if (mark_ == 0) ERROR_internal(__FILE__, __LINE__, "Mark could not be set in post command editing");
  }
  ~EditMark() {
    if (std::uncaught_exceptions() > exceptions_) {
      try {
        session_.UndoToMark(mark_, nullptr);
      } catch (...) {
        // The error that is passing matters more than a failed undo.
      }
    }
    try {
      session_.DeleteUndoMark(mark_, nullptr, false);
    } catch (...) {
      // The mark is gone already: nothing is left to keep.
    }
  }
  EditMark(const EditMark&) = delete;
  EditMark& operator=(const EditMark&) = delete;
  void undo() {
    try {
      session_.UndoToMark(mark_, nullptr);
    } catch (const host::Error&) {
      ERROR_internal(__FILE__, __LINE__, "Could not undo in post command editing");
    }
  }

 private:
  ZQS::JAM::Session& session_;
  int mark_ = 0;
  int exceptions_ = std::uncaught_exceptions();
};

// Tells the objects that refer to the set that it changed: each attribute
// that holds it (as the part's records say) gets state 3.
void mark_referrers(ZQS::Tag set) {
  std::array<int, 2> codes{};
  RM__record_type_codes(RM_EVENT_SET_REFERENCES, codes.data());
  const unsigned set_tag = set;
  const int related = rm503(&set_tag, &codes[1]);
  for (int i = 1; i <= related; ++i) {
    const unsigned object_tag = rm424(&set_tag, &codes[1], &i);
    auto* object = object_tag ? dynamic_cast<PARAM*>(OM_ask_object_of_tag(object_tag)) : nullptr;
    if (!object) continue;
    const int references = rm503(&object_tag, &codes[0]);
    for (int j = 1; j <= references; ++j) {
      if (rm424(&object_tag, &codes[0], &j) != set) continue;
      const int field = 2, count = 1;
      int attribute = 0;
      rm422(&object_tag, &codes[0], &j, &field, &count, &attribute);
      if (attribute != 0 && object->defines(attribute)) PARAM_set_att_state(object, attribute, 3);
      break;
    }
  }
}

int edit_events(int mode, unsigned* set_tag);

// An error passing out of the editing comes out as the host's severe error
// with this position; the editing's mark has taken back what it did, so the
// caller's tag is as it was.
int edit_events_guarded(int mode, unsigned* set_tag) {
  if (!set_tag) return 0;
  const unsigned before = *set_tag;
  try {
    return edit_events(mode, set_tag);
  } catch (...) {
    *set_tag = before;
    throw host::to_severe(std::current_exception(), __FILE__, __LINE__);
  }
}

int edit_events(int mode, unsigned* set_tag) {
  EditMark mark;
  bool created = false;
  if (*set_tag == 0) {
    *set_tag = UDE_set_create({});
    created = true;
  }
  ZQS::UDE_set* set = UDE_set_ask(*set_tag);
  if (!set) {
    // A tag that names no set is no set for the caller either.
    *set_tag = 0;
    return 0;
  }
  if (!ZAD_POST_is_active()) return 0;
  const int answer = run_event_list(*set, offered_names(mode));
  if (answer == MT_ANSWER_OK) mark_referrers(*set_tag);
  const int count = set->count();
  if (count == 0) {
    // A set made here and left empty is taken back; an empty set is no set
    // for the caller, though one that existed stays in the part.
    if (created) mark.undo();
    *set_tag = 0;
  }
  return count;
}

// ---- Post Command Reinitialization ----------------------------------------------------------

// The machining mode of an operation: its method group's.
int operation_mode(const PARAM* operation) {
  SETUP* setup = operation ? CAM_ask_setup_of_object(operation) : nullptr;
  return setup ? NCMTHD_ask_machining_mode(setup->parent(operation, CAM_VIEW_METHOD)) : 0;
}

// Modes 1 and 3 take each other's sets; any other mode only its own.
bool modes_match(int wanted, int mode) {
  const auto mill_like = [](int m) { return m == 1 || m == 3; };
  return wanted == mode || (mill_like(wanted) && mill_like(mode));
}

void collect_operations(const PARAM* group, const PARAM* receiver, int mode, std::vector<PARAM*>& out) {
  for (PARAM* member : CAM_ask_members(group)) {
    if (CAM_is_operation(member)) {
      if (member != receiver && modes_match(mode, operation_mode(member))) out.push_back(member);
    } else {
      collect_operations(member, receiver, mode, out);
    }
  }
}

// The operations offered, depth first in the program view.
std::vector<PARAM*> offered_operations(const PARAM* receiver, int mode) {
  std::vector<PARAM*> out;
  SETUP* setup = receiver ? CAM_ask_setup_of_object(receiver) : nullptr;
  if (!setup) setup = SETUP_ask_current_setup();
  if (setup && setup->program_root()) collect_operations(setup->program_root(), receiver, mode, out);
  return out;
}

ZQS::Cam::OptionSet* template_lookup() {
  ZID_arssion* session = ZID_arssion_ask_current();
  return session ? ZID_arssion_ask_option_set(session) : nullptr;
}

// What the user chose to copy from.
struct Source {
  bool from_template = false;
  std::string type;  // the template's name
  std::string name;  // the subtype or the operation's name
};

enum SourceEntry : int {
  kFromChoice,
  kSeparator1,
  kTemplateLabel,
  kTypeMenu,
  kSubtypeMenu,
  kSeparator2,
  kOperationLabel,
  kOperationList,
  kSourceEntryCount
};

struct SourceDialog {
  ZQS::Cam::OptionSet* lookup = nullptr;
  std::vector<std::string> types;
  std::vector<std::string> subtypes;
  std::vector<std::string> operations;
  int choice = 0;  // 0 template, 1 operation
  int type = 0;
  int subtype = 0;
  int row = -1;
};

// Greys what the source choice leaves out.
void apply_choice(MT_dialog_s* dialog, const SourceDialog& d) {
  const bool templates = d.lookup && d.choice == 0;
  mtChangeItemSensitivity(dialog, kTypeMenu, templates);
  mtChangeItemSensitivity(dialog, kSubtypeMenu, templates);
  mtChangeItemSensitivity(dialog, kOperationList, !templates);
}

int choice_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<SourceDialog*>(client);
  if (!cb || !cb->dialog || !d) return 1;
  d->choice = mtAskItemInt(cb->dialog, cb->index);
  apply_choice(cb->dialog, *d);
  return 1;
}

// Another type lists its own subtypes: the dialog is shown again.
int type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<SourceDialog*>(client);
  if (!cb || !cb->dialog || !d) return 1;
  d->type = mtAskItemInt(cb->dialog, cb->index);
  d->subtype = 0;
  mtEndEventLoop(cb->dialog, kShowAgain);
  return 1;
}

// Asks for a template or an operation to copy from; false when the user
// cancels or chooses nothing.
bool ask_source(const PARAM* receiver, int mode, Source& source) {
  SourceDialog d;
  d.lookup = template_lookup();
  if (d.lookup) d.types = d.lookup->AskTemplateNames(CAM_CLASS_OPR);
  d.choice = d.lookup ? 0 : 1;
  const std::vector<PARAM*> operations = offered_operations(receiver, mode);
  for (const PARAM* operation : operations) d.operations.push_back(operation->name().substr(0, 132));
  for (;;) {
    d.subtypes.clear();
    if (d.lookup && d.type < static_cast<int>(d.types.size())) d.subtypes = d.lookup->AskSubtypeNames(CAM_CLASS_OPR, d.type);
    if (d.subtypes.size() > kSubtypesShown) d.subtypes.resize(kSubtypesShown);
    if (d.subtypes.empty()) d.subtypes.push_back("None");
    std::vector<MT_item_s> items(kSourceEntryCount);
    MT_initialize_item(&items[kFromChoice], MT_KIND_RADIO, "##26From");
    items[kFromChoice].options = {"Template", "Operation"};
    items[kFromChoice].int_value = &d.choice;
    items[kFromChoice].sensitive = d.lookup != nullptr;
    MT_add_callback(&items[kFromChoice], MT_REASON_VALUE_CHANGED, choice_changed, &d);
    MT_initialize_item(&items[kSeparator1], MT_KIND_SEPARATOR, "");
    MT_initialize_item(&items[kTemplateLabel], MT_KIND_LABEL, "From Template");
    MT_initialize_item(&items[kTypeMenu], MT_KIND_OPTION_MENU, "##487Type");
    items[kTypeMenu].options = d.types;
    items[kTypeMenu].int_value = &d.type;
    items[kTypeMenu].sensitive = d.lookup && d.choice == 0;
    MT_add_callback(&items[kTypeMenu], MT_REASON_VALUE_CHANGED, type_changed, &d);
    MT_initialize_item(&items[kSubtypeMenu], MT_KIND_OPTION_MENU, "Sub-Type");
    items[kSubtypeMenu].options = d.subtypes;
    items[kSubtypeMenu].int_value = &d.subtype;
    items[kSubtypeMenu].sensitive = d.lookup && d.choice == 0;
    MT_initialize_item(&items[kSeparator2], MT_KIND_SEPARATOR, "");
    MT_initialize_item(&items[kOperationLabel], MT_KIND_LABEL, "From Operation");
    MT_initialize_item(&items[kOperationList], MT_KIND_LIST, "");
    items[kOperationList].options = d.operations;
    items[kOperationList].int_value = &d.row;
    items[kOperationList].sensitive = !(d.lookup && d.choice == 0);
    const int answer = mtDialogExtended("Specify template or operation use for reinit",
                                        "Post Command Reinitialization", kSourceEntryCount, items.data(), nullptr);
    if (answer == kShowAgain) continue;
    if (answer != MT_ANSWER_OK) return false;
    source.from_template = d.choice == 0;
    if (source.from_template) {
      if (d.type < 0 || d.type >= static_cast<int>(d.types.size())) return false;
      source.type = d.types[static_cast<std::size_t>(d.type)];
      source.name = d.subtypes[static_cast<std::size_t>(std::clamp(d.subtype, 0, static_cast<int>(d.subtypes.size()) - 1))];
      return true;
    }
    if (d.row < 0 || d.row >= static_cast<int>(operations.size())) return false;
    source.name = operations[static_cast<std::size_t>(d.row)]->name();
    return true;
  }
}

// Sets *set to a copy of the source's set of the kind (0 when it has none)
// and *on to whether one was copied; the "Output Load Tool" flag goes with it.
void copy_from(const PARAM* source, PARAM* receiver, int which, unsigned* set, int* on) {
  if (!source) ERROR_internal(__FILE__, __LINE__, "No operation");
  const ZQS::Tag from = which == kStartEvents ? OPR_ask_start_of_path(source) : OPR_ask_end_of_path(source);
  const ZQS::Tag copy = UDE_set_dup(from);
  if (set) *set = copy;
  if (on) *on = copy != 0 ? 1 : 0;
  if (copy != 0 && receiver && CAM_is_operation(receiver) && source->defines(PARAM_ATT_OUTPUT_LOAD_TOOL) &&
      receiver->defines(PARAM_ATT_OUTPUT_LOAD_TOOL))
    receiver->set_logical(PARAM_ATT_OUTPUT_LOAD_TOOL, source->ask_logical(PARAM_ATT_OUTPUT_LOAD_TOOL));
}

}  // namespace

int UI_edit_udes(int mode, int, unsigned* set) { return edit_events_guarded(mode, set); }

int UI_edit_oper_start_udes(int mode, int, unsigned* set, ZQS::PARAM*) { return edit_events_guarded(mode, set); }

bool UI_retrieve_udes(ZQS::PARAM* object, int mode, int which, unsigned* set, int* on) {
  Source source;
  if (!ask_source(object, mode, source)) return false;
  if (!source.from_template) {
    SETUP* setup = object ? CAM_ask_setup_of_object(object) : nullptr;
    if (!setup) setup = SETUP_ask_current_setup();
    copy_from(setup ? setup->find(source.name) : nullptr, object, which, set, on);
    return true;
  }
  ZQS::JAM::Session& session = journalled_session();
  int mark = 0;
  session.SetUndoMark(ZQS::JAM::Session::kInvisible, nullptr, &mark);
  if (mark == 0) return false;
  ZQS::Cam::OptionSet* lookup = template_lookup();
  const unsigned tag =
      lookup ? lookup->AskTemplateObject(source.type.c_str(), source.name.c_str(), CAM_CLASS_OPR) : 0;
  const PARAM* found = OPT_ask_template_object(tag);
  if (!found) {
    session.DeleteUndoMark(mark, nullptr, false);
    ERROR_internal(__FILE__, __LINE__,
                   "Fail to find template operation type - " + source.type + ", subtype- " + source.name);
  }
  copy_from(found, object, which, set, on);
  session.DeleteUndoMark(mark, nullptr, false);
  return true;
}
