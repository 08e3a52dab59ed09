/*
 * Runs a dialog over a small record through a class that replaces five entries of its parent's
 * descriptor table. For each value item, create makes a slot, load fills it from the record, build
 * ties it to a toolkit item, and store checks it and writes it back. Two constant tables, one of
 * items and one of refusal rules, drive these steps, so the functions hold no code for single
 * fields. Ids outside the tables and the two buttons go to the parent's entry. The class must be
 * set up before a dialog object is made from its table.
 */
#include "demo_dialog.hpp"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "demo_session.hpp"
#include "framework/ui_cstd.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

// What the dialog edits.
struct Record {
  double depth_per_cut = 1.5;
  int passes = 3;
  int stepover = 0;
  int climb = 1;
  int rapid_back = 0;
  int check_gouges = 1;
  double tolerance = 0.03;
  int colour = 2;
};

// The ids count up from 9101 in the order written, so kColour is 9110 and an id put in the middle
// shifts those after it. kPreview and kReset are buttons and have no row among the value items.
enum ItemId : int {
  kDepth = 9101,
  kPasses,
  kStepover,
  kClimb,
  kRapidBack,
  kGouges,
  kPreview,
  kReset,
  kTolerance,
  kColour,
};

// The value items, as data: id, label, toolkit kind, the field they edit.
struct ValueItem {
  // A row sets one of the two field pointers and leaves the other null. The kind must agree with
  // it: build and check_on_ok use the real value for MT_KIND_REAL and the integer for every other
  // kind.
  int id;
  const char* label;
  int kind;
  int Record::*int_field;
  double Record::*real_field;
  std::vector<std::string> options;
};

const std::vector<ValueItem>& value_items() {
  // The vector is static and constant, so the row pointers that value_item answers stay valid.
  static const std::vector<ValueItem> items = {
      {kDepth, "Depth per Cut", MT_KIND_REAL, nullptr, &Record::depth_per_cut, {}},
      {kPasses, "Number of Passes", MT_KIND_INTEGER, &Record::passes, nullptr, {}},
      {kStepover, "Stepover", MT_KIND_OPTION_MENU, &Record::stepover, nullptr, {"Constant", "Scallop", "% Tool Flat"}},
      {kClimb, "Climb Cut", MT_KIND_TOGGLE, &Record::climb, nullptr, {}},
      {kRapidBack, "Rapid Back", MT_KIND_TOGGLE, &Record::rapid_back, nullptr, {}},
      {kGouges, "Check Gouges", MT_KIND_TOGGLE, &Record::check_gouges, nullptr, {}},
      {kTolerance, "Tolerance", MT_KIND_REAL, nullptr, &Record::tolerance, {}},
      {kColour, "Colour", MT_KIND_OPTION_MENU, &Record::colour, nullptr, {"Red", "Green", "Blue", "Yellow"}},
  };
  return items;
}

const ValueItem* value_item(int id) {
  for (const auto& v : value_items())
    if (v.id == id) return &v;
  return nullptr;
}

// The working value of one item between the record and the screen. The toolkit item holds a
// pointer into it, which is why it is made in the dialog's pool and not on the stack.
struct Slot {
  int i = 0;
  double r = 0.0;
};

// Values the record cannot take, and what the user is told.
struct ValueRule {
  int id;
  bool (*refuses)(const Slot& value);
  const char* message;
};

constexpr ValueRule kRules[] = {
    {kDepth, [](const Slot& v) { return v.r <= 0.0; }, "Depth per Cut must be positive"},
    {kPasses, [](const Slot& v) { return v.i < 1; }, "Number of Passes must be at least 1"},
    {kTolerance, [](const Slot& v) { return v.r <= 0.0; }, "Tolerance must be positive"},
};

const ValueRule* rule_of(int id) {
  for (const auto& rule : kRules)
    if (rule.id == id) return &rule;
  return nullptr;
}

// Shows why the value is refused; true when it is.
bool refused(int id, const Slot& value) {
  const ValueRule* rule = rule_of(id);
  if (!rule || !rule->refuses(value)) return false;
  mtErrorDialog("Input Error", {rule->message});
  return true;
}

// The head must stay the first member, because record_of casts the head's address back to the
// whole object.
struct DemoDialog_s {
  UI_CSTD_s head;
  Record* record;
  std::ostream* out;
};

UI_CSTD_descriptor_s g_table;

Record& record_of(UI_CSTD_s* d) { return *reinterpret_cast<DemoDialog_s*>(d)->record; }
DescriptorWord* parent() { return UI_CSTD_ask_descriptor()->entries; }

// The slot answered here is what load, store and build expect in item->data, so all four must
// agree on its type. Buttons, page marks and groups have no slot of this class and take the
// parent's way.
void* create(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  if (value_item(item->id->id)) {
    item->created = 1;
    return HOST_POOL_NEW(Slot, d->pool);
  }
  return descriptor_entry<82>(parent())(d, item);
}

int load(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  Record& r = record_of(d);
  if (const ValueItem* v = value_item(item->id->id)) {
    auto* slot = static_cast<Slot*>(item->data);
    if (v->int_field) slot->i = r.*(v->int_field);
    if (v->real_field) slot->r = r.*(v->real_field);
    return 1;
  }
  return descriptor_entry<83>(parent())(d, item);
}

// A refused value is not stored (a button pressed with it does not act).
int store(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  Record& r = record_of(d);
  if (const ValueItem* v = value_item(item->id->id)) {
    auto* slot = static_cast<Slot*>(item->data);
    // The check comes before both writes, so the record keeps its earlier value when 0 is
    // answered.
    if (refused(v->id, *slot)) return 0;
    if (v->int_field) r.*(v->int_field) = slot->i;
    if (v->real_field) r.*(v->real_field) = slot->r;
    return 1;
  }
  return descriptor_entry<84>(parent())(d, item);
}

// OK and Apply check the values as typed and keep the dialog up while one is
// refused: storing alone could not, since OK ends the dialog even when an
// item refuses to store.
int check_on_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* item = static_cast<UI_CSTD_custom_item_s*>(client);
  const ValueItem* v = value_item(item->id->id);
  // Answering 1 lets OK go on. An item with no index has no entry in the dialog to read a value
  // from.
  if (!v || !cb || !cb->dialog || item->first_index == UI_CSTD_kNoIndex) return 1;
  // The typed value goes into a temporary slot, so a check alone alters neither the item's slot
  // nor the record.
  Slot typed;
  if (v->kind == MT_KIND_REAL)
    typed.r = mtAskItemReal(cb->dialog, item->first_index);
  else
    typed.i = mtAskItemInt(cb->dialog, item->first_index);
  if (!refused(v->id, typed)) return 1;
  mtSetItemFocus(cb->dialog, item->first_index);
  return 0;
}

// Answers the index of the next free entry: an item built at 4 answers 5. Each item of this class
// takes one entry.
int build(UI_CSTD_s* d, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  int id = item->id->id;
  if (const ValueItem* v = value_item(id)) {
    MT_item_s& e = entries[index];
    MT_initialize_item(&e, v->kind, v->label);
    auto* slot = static_cast<Slot*>(item->data);
    if (v->kind == MT_KIND_REAL)
      e.real_value = &slot->r;
    else
      e.int_value = &slot->i;
    e.options = v->options;
    // Just the items with a rule are checked on OK and Apply. The item is passed as client data,
    // and check_on_ok casts it back to the same type.
    if (rule_of(id)) UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_OK_APPLY, check_on_ok, item);
    return index + 1;
  }
  if (id == kPreview || id == kReset) {
    MT_initialize_item(&entries[index], MT_KIND_BUTTON, id == kPreview ? "Preview" : "Reset");
    return index + 1;
  }
  return descriptor_entry<85>(parent())(d, entries, item, index);
}

int activate(UI_CSTD_s* d, UI_CSTD_custom_item_s* item, int answer) {
  Record& r = record_of(d);
  switch (item->id->id) {
    case kPreview: {
      char line[120];
      // The text comes from the record, not from the slots, so it shows the values last stored. An
      // untouched record gives "3 passes of 1.500, climb cut".
      std::snprintf(line, sizeof line, "%d passes of %.3f, %s", r.passes, r.depth_per_cut,
                    r.climb ? "climb cut" : "conventional cut");
      mtInformationDialog("Preview", {line});
      return MT_ANSWER_OK;
    }
    case kReset:
      // The whole record returns to its member defaults, tolerance and colour on the second page
      // included.
      r = Record{};
      return MT_ANSWER_OK;
    default:
      return descriptor_entry<86>(parent())(d, item, answer);
  }
}

void set_up_class() {
  // The parent class is initialised first because its entries are handed to begin_class_setup.
  // When that answers false, the table is left as it stands.
  UI_CSTD_init_class();
  if (!begin_class_setup(g_table, parent(), UI_CSTD_kEntries, 9100)) return;
  set_descriptor_entry<82>(g_table.entries, create);
  set_descriptor_entry<83>(g_table.entries, load);
  set_descriptor_entry<84>(g_table.entries, store);
  set_descriptor_entry<85>(g_table.entries, build);
  set_descriptor_entry<86>(g_table.entries, activate);
}

CAM_item_id_s entry(int id, const char* label = "") {
  CAM_item_id_s e{};
  e.id = id;
  platform::copy_bounded(e.label, sizeof e.label, label);
  return e;
}

void print(std::ostream& out, const char* heading, const Record& r) {
  out << heading << ": depth per cut " << r.depth_per_cut << ", passes " << r.passes << ", stepover " << r.stepover
      << ", climb " << r.climb << ", rapid back " << r.rapid_back << ", check gouges " << r.check_gouges
      << ", tolerance " << r.tolerance << ", colour " << r.colour << "\n";
}

}  // namespace

int run_dialog_demonstration(std::ostream& out) {
  run_session_demonstration(out);
  set_up_class();
  Record record;
  // The order here is the order of the pages, and each start mark needs its end mark. The group
  // sits inside the first page, and the more/less section inside the second.
  std::vector<CAM_item_id_s> list = {
      entry(UI_CSTD_ITEM_START_PAGE, "Cutting"), entry(kDepth), entry(kPasses), entry(kStepover),
      entry(UI_CSTD_ITEM_START_GROUP), entry(kClimb), entry(kRapidBack), entry(kGouges), entry(kPreview),
      entry(kReset), entry(UI_CSTD_ITEM_END_GROUP), entry(UI_CSTD_ITEM_END_PAGE),
      entry(UI_CSTD_ITEM_START_PAGE, "More"), entry(UI_CSTD_ITEM_PICTURE), entry(UI_CSTD_ITEM_START_MORE_LESS),
      entry(kTolerance), entry(kColour), entry(UI_CSTD_ITEM_END_MORE_LESS), entry(UI_CSTD_ITEM_END_PAGE)};

  print(out, "record before", record);
  platform::PoolGuard pool("demo dialog");
  auto* dialog = UI_CSTD_new_instance<DemoDialog_s>(pool.get(), g_table.entries, __FILE__, __LINE__);
  // The record must be set before the dialog runs, since load and store reach it through this
  // pointer without a null test.
  dialog->record = &record;
  dialog->out = &out;
  UI_CSTD_s* d = &dialog->head;
  int answer = descriptor_entry<50>(g_table.entries)(d, list.data(), static_cast<int>(list.size()), nullptr,
                                                      "Demo Cutting Parameters", "Specify cutting parameters", nullptr);
  // The answer is only printed; the exit code is 0 after Cancel as well.
  out << "dialog answer: " << answer << "\n";
  print(out, "record after", record);
  return 0;
}

}  // namespace demo
