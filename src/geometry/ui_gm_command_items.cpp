// The start-up (22) and end-of-path (23) command items of the boundary-list
// dialog: a set of post commands on the member, retrieved from a template or
// an operation (through the retrieval the user-defined events area
// registers) or edited in the event-set builder's dialog.
#include <cstdint>

#include "geometry/ui_gm.hpp"
#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_turn_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/events.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/ude_set_builder.hpp"
#include "host/journal.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/uifw.hpp"

namespace {

// The event kind the retrieval and the builder's offer are asked for.
constexpr int kCommandEventKind = 3;

// Null until UI_GM_register_retrieve_udes is called. Until then Retrieve changes no set and just
// writes the item's own set and flag back to the working data.
UI_GM_retrieve_udes_fn g_retrieve_udes = nullptr;

// Null for a null context and for a kind the dialog does not hold, so callers test the result
// before reading its data.
UI_CSTD_custom_item_s* command_item(UI_GM_s* gm, int kind) {
  return gm ? UI_CSTD_entry<49>(&gm->base)(&gm->base, kind) : nullptr;
}
// The toolkit indexes in the item data mean something only once the item has been laid out, so
// toolkit calls are made behind this test.
bool command_item_built(const UI_CSTD_custom_item_s* item) { return item && item->first_index != UI_CSTD_kNoIndex; }

// Tag 0 means no set and is not looked up. A tag that yields no set object counts as empty, just
// like a set with zero events.
bool set_has_events(std::uint32_t set) {
  const ZQS::UDE_set* s = set != 0 ? UDE_set_ask(set) : nullptr;
  return s && s->count() > 0;
}

// The working custom data's tag and flag of the kind.
struct CommandFields {
  // Both members are references into the working custom data, so assigning to them changes the
  // dialog's working copy directly.
  int& on;
  std::uint32_t& set;
};
// Any kind other than end-of-path gets the start-up fields. The context's working data must exist,
// as it is dereferenced without a test.
CommandFields command_fields(UI_GM_s* gm, int kind) {
  GM_APP_machine_data_s& w = *gm->working_data;
  return kind == UI_GM_END_COMMANDS ? CommandFields{w.end_on, w.end_set} : CommandFields{w.start_on, w.start_set};
}

// Whether a member of a boundary of the dialog's list holds the set as its
// start-up or end-of-path set: such a set is never deleted here.
bool held_by_a_member(UI_GM_s* gm, std::uint32_t set) {
  // Answering false lets retrieve_commands delete the set, so a holder overlooked here would be
  // left with the tag of a deleted set.
  if (!gm->list || set == 0) return false;
  for (RING_node_s* n = gm->list->first; n; n = n->next) {
    BND_boundary_s* b = GM_ask_item_boundary(n);
    if (!b) continue;
    for (RING_node_s* m = b->members->first; m; m = m->next) {
      // The on flag is fetched because the calls answer it, but it plays no part: a set held with
      // its flag off still counts as held.
      int on = 0;
      std::uint32_t held = 0;
      if (GM_APP_ask_start_post_on_item(b->members, m, &on, &held) && held == set) return true;
      if (GM_APP_ask_end_post_on_item(b->members, m, &on, &held) && held == set) return true;
    }
  }
  return false;
}

// Takes a snapshot of the working data's flag and set into the item data. The buttons then work on
// the snapshot and write it back, so the two agree again after each activation.
void* create_commands(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int kind) {
  auto* d = HOST_POOL_NEW(UI_GM_commands_item_s, dialog->pool);
  if (!d) return nullptr;
  *d = UI_GM_commands_item_s{};
  d->gm = UI_GM_of(dialog);
  d->kind = kind;
  // -1 marks rows not built yet; UI_GM_read_commands_item falls back to the item's own flag while
  // the toggle index is negative.
  d->toggle_index = d->buttons_index = -1;
  const CommandFields f = command_fields(d->gm, kind);
  d->on = f.on;
  d->set = f.set;
  if (item) item->created = 2;
  return d;
}

// Remembers which button ended the event loop, since activate_commands gets no button itself: 0 is
// Retrieve and 1 is Edit, in the order of the box's options. A missing call record counts as
// Retrieve.
int command_button_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_commands_item_s*>(client);
  d->pressed = call ? call->int_value : 0;
  // The run loop stores the items, activates this kind and shows the dialog again.
  mtEndEventLoop(cb->dialog, d->buttons_index);
  return 1;
}

// Lays out two rows and answers the next free index: from index 10 the toggle is row 10, the
// buttons row 11 and the answer 12. Without item data nothing is added and the index comes back
// unchanged.
int build_commands(MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = static_cast<UI_GM_commands_item_s*>(item->data);
  if (!d) return index;
  MT_item_s& toggle = entries[index];
  MT_initialize_item(&toggle, MT_KIND_TOGGLE, d->kind == UI_GM_END_COMMANDS ? "End-of-Path Commands" : "Startup Commands");
  // The toggle is bound to the item's flag and not to the working data, so the item data has to
  // live as long as the dialog shows it.
  toggle.int_value = &d->on;
  toggle.sensitive = set_has_events(d->set);
  MT_item_s& buttons = entries[index + 1];
  MT_initialize_item(&buttons, MT_KIND_BUTTON_BOX, "");
  buttons.options = {"Retrieve", "Edit"};
  MT_add_callback(&buttons, MT_REASON_ACTIVATED, command_button_pressed, d);
  d->toggle_index = index;
  d->buttons_index = index + 1;
  return index + 2;
}

// Asks the registered retrieval for a set, replaces the held one with it and turns the flag on
// when the new set has events. A refused retrieval leaves the held set in place.
void retrieve_commands(UI_GM_commands_item_s* d) {
  UI_GM_s* gm = d->gm;
  CommandFields f = command_fields(gm, d->kind);
  // Local copies are handed out, so a retrieval that is refused cannot disturb the working fields.
  unsigned set = f.set;
  int on = f.on;
  const int mode = gm->default_data_custom ? gm->default_data_custom->mode : 0;
  if (g_retrieve_udes && g_retrieve_udes(nullptr, mode, kCommandEventKind, &set, &on)) {
    d->on = 0;
    if (set != 0) {
      d->on = 1;
      if (!set_has_events(set)) {
        // A retrieved set without events is of no use: deleted at once.
        UDE_set_delete(set);
        set = 0;
        d->on = 0;
      }
    }
    // The set held before goes unless a member still holds it.
    if (d->set != 0 && d->set != set && !held_by_a_member(gm, d->set)) UDE_set_delete(d->set);
    d->set = set;
  }
  // Written on every path, so a flag the user toggled before pressing Retrieve reaches the working
  // data even when the retrieval is refused.
  f.set = d->set;
  f.on = d->on;
}

// Journal recording paused for the edit, resumed on every way out.
class CommandJournalPause {
 public:
  CommandJournalPause() { ZQS::JAM::JournalPauser::AddPause(); }
  ~CommandJournalPause() { ZQS::JAM::JournalPauser::RemovePause(); }
  // A copy would call RemovePause a second time for a single AddPause, so copying is ruled out.
  CommandJournalPause(const CommandJournalPause&) = delete;
  CommandJournalPause& operator=(const CommandJournalPause&) = delete;
};

// Loads the held set into an event-set builder, runs the builder's dialog and takes over the
// committed set. The flag then follows the number of events, with one exception decided by `keep`.
void edit_commands(UI_GM_commands_item_s* d) {
  UI_GM_s* gm = d->gm;
  CommandFields f = command_fields(gm, d->kind);
  // Decided before the edit changes anything. It is false only for a set with events whose flag is
  // off: editing such a set leaves it off. Starting from no set and adding two events turns the
  // flag on.
  const bool keep = f.set == 0 || !set_has_events(f.set) || d->on != 0;
  // Starts as the held set, so leaving the dialog without OK, or having no builder, keeps that
  // set.
  std::uint32_t tag = f.set;
  int events = -1;  // no builder: the flag stays
  {
    // The pause covers creating, editing and committing the builder, and ends with this block
    // before the fields are written.
    CommandJournalPause pause;
    auto* cam_setup =
        dynamic_cast<ZQS::JAM::CAMSetup*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("CAM.CAMSetup"));
    const SETUP* setup = SETUP_ask_current_setup();
    const int event_kind = d->kind == UI_GM_END_COMMANDS ? 1 : 0;
    // Needs both the journalled setup interface and a current setup; lacking either, the tag is 0
    // and no builder is created.
    const tag_t builder_tag = cam_setup && setup ? cam_setup->CreateUdeSetBuilder(setup->tag(), 1, &event_kind, nullptr) : 0;
    // A builder left uncommitted is the builder library's to free.
    if (auto* builder = dynamic_cast<ZQS::CamBuilder::UdeSet*>(OM_ask_object_of_tag(builder_tag))) {
      // The held set is loaded only into a builder that has neither a set nor events, so content
      // it already has is not overwritten.
      if (f.set != 0 && builder->AskSet() == 0 && builder->CountEvents() == 0) builder->SyncBuiderToPath(f.set);
      const int mode = gm->default_data_custom ? gm->default_data_custom->mode : 0;
      // Offers the same event kind that the retrieval is asked for, so both buttons draw on one
      // kind of command.
      ZQS::CamBuilder::UdeSet::ReinitAvailableSet(builder, mode, kCommandEventKind);
      const int answer = UIFW_edit_command("ZQS::CamUI::UdeSet", builder);
      events = builder->CountEvents();
      if (answer == UIFW_ANSWER_OK)
        if (auto* commit =
                dynamic_cast<ZQS::JAM::Builder*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("Builder")))
          tag = commit->Commit(builder_tag);
    }
  }
  // With events still -1 neither branch applies and the flag stays as it was; zero events always
  // turn it off.
  if (events > 0 && keep) d->on = 1;
  else if (events == 0) d->on = 0;
  d->set = tag;
  f.set = d->set;
  f.on = d->on;
}

// Runs after the event loop has ended and relies on the button command_button_pressed stored.
int activate_commands(UI_CSTD_custom_item_s* item) {
  auto* d = item ? static_cast<UI_GM_commands_item_s*>(item->data) : nullptr;
  if (!d) return 0;
  if (d->pressed == 1) edit_commands(d);
  else retrieve_commands(d);
  return 0;
}

}  // namespace

// A later registration replaces the earlier one, and null takes the retrieval away again.
void UI_GM_register_retrieve_udes(UI_GM_retrieve_udes_fn retrieve) { g_retrieve_udes = retrieve; }

void* UI_GM__cre_custom_start(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_commands(dialog, item, UI_GM_START_COMMANDS);
}
int UI_GM__bld_custom_start(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_commands(entries, item, index);
}
int UI_GM__act_custom_start(UI_CSTD_s*, UI_CSTD_custom_item_s* item, int) { return activate_commands(item); }
void* UI_GM__cre_custom_end(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_commands(dialog, item, UI_GM_END_COMMANDS);
}
int UI_GM__bld_custom_end(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_commands(entries, item, index);
}
int UI_GM__act_custom_end(UI_CSTD_s*, UI_CSTD_custom_item_s* item, int) { return activate_commands(item); }

// An ignored member greys both rows. Otherwise the buttons are free, while the toggle also needs a
// set with events, as there is nothing to switch on without one.
void UI_GM_set_commands_sens(MT_dialog_s* dialog, UI_GM_s* gm, int kind) {
  UI_CSTD_custom_item_s* item = command_item(gm, kind);
  auto* d = item ? static_cast<UI_GM_commands_item_s*>(item->data) : nullptr;
  if (!dialog || !d || !command_item_built(item)) return;
  const bool free = UI_GM_ask_member_ignore(dialog, gm) == 0;
  mtChangeItemSensitivity(dialog, d->toggle_index, free && set_has_events(command_fields(gm, kind).set));
  mtChangeItemSensitivity(dialog, d->buttons_index, free);
}

// Answers what the item holds now without changing the working data. For another kind, or one the
// dialog does not hold, it answers false and leaves both outputs untouched.
bool UI_GM_read_commands_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, std::uint32_t* set) {
  if (kind != UI_GM_START_COMMANDS && kind != UI_GM_END_COMMANDS) return false;
  UI_CSTD_custom_item_s* item = command_item(gm, kind);
  auto* d = item ? static_cast<UI_GM_commands_item_s*>(item->data) : nullptr;
  if (!d) return false;
  // The toggle may have been changed since the item data was last stored, so a built item is read
  // from the toolkit. The set changes only through the buttons and is taken from the item data.
  if (on) *on = dialog && command_item_built(item) && d->toggle_index >= 0 ? mtAskItemInt(dialog, d->toggle_index) : d->on;
  if (set) *set = d->set;
  return true;
}
