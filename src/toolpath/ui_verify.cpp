#include "toolpath/ui_verify.hpp"

#include <exception>
#include <string>
#include <vector>

#include "host/cam/param.hpp"
#include "host/cam/toolpath.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/items.hpp"

namespace {

UI_VERIFY_descriptor_s g_descriptor;

constexpr const char* kTitle = "Tool Path Visualization";
constexpr const char* kCue = "Replay the tool paths";

template <class Fn>
void set_entry(int entry, Fn fn) {
  g_descriptor.entries[entry].operation = reinterpret_cast<void (*)()>(fn);
}

void free_list(UI_VERIFY_s* v) {
  for (UI_VERIFY_object_s* node = v->list; node;) {
    UI_VERIFY_object_s* next = node->next;
    CMEM_private_free_in_pool(v->pool, node);
    node = next;
  }
  v->list = nullptr;
  v->list_count = 0;
}

void destroy(UI_VERIFY_s* v) {
  if (!v) return;
  free_list(v);
  CMEM_private_free_in_pool(v->pool, v);
}

void set_object(UI_VERIFY_s* v, ZQS::PARAM* object) {
  if (v) v->object = object;
}

// The first call starts the list: a set object gives way to it.
void add_object(UI_VERIFY_s* v, ZQS::PARAM* object) {
  if (!v || !object) return;
  auto* node = HOST_POOL_NEW(UI_VERIFY_object_s, v->pool, UI_VERIFY_object_s{object, nullptr});
  UI_VERIFY_object_s** end = &v->list;
  while (*end) end = &(*end)->next;
  *end = node;
  ++v->list_count;
}

std::vector<ZQS::PARAM*> objects_of(const UI_VERIFY_s* v) {
  std::vector<ZQS::PARAM*> out;
  for (const UI_VERIFY_object_s* node = v->list; node; node = node->next) out.push_back(node->object);
  if (out.empty() && v->object) out.push_back(v->object);
  return out;
}

// Entry 48: shows the objects with a "Replay" button until the user ends
// the dialog; every Replay draws their paths again.
int run(UI_VERIFY_s* v) {
  if (!v) return MT_ANSWER_BACK;
  const std::vector<ZQS::PARAM*> objects = objects_of(v);
  std::vector<MT_item_s> entries(objects.size() + 1);
  for (std::size_t i = 0; i < objects.size(); ++i)
    MT_initialize_item(&entries[i], MT_KIND_LABEL, objects[i]->name().c_str());
  const int replay = static_cast<int>(objects.size());
  MT_initialize_item(&entries[replay], MT_KIND_BUTTON, host::translate("Replay").c_str());
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  for (;;) {
    const int answer = mtDialogExtended(kCue, kTitle, static_cast<int>(entries.size()), entries.data(), &attrs);
    if (answer != replay) return answer;
    try {
      for (ZQS::PARAM* object : objects) OPR_replay_path(object);
    } catch (...) {
      // A path that cannot be replayed is reported; the dialog stays.
      ERROR_report(host::to_severe(std::current_exception(), __FILE__, __LINE__));
    }
  }
}

}  // namespace

UI_VERIFY_descriptor_s* UI_VERIFY_ask_descriptor() {
  if (!g_descriptor.initialised) {
    g_descriptor.entries[0].class_number = UI_VERIFY_kClassNumber;
    set_entry(2, destroy);
    set_entry(48, run);
    set_entry(50, set_object);
    set_entry(51, add_object);
    g_descriptor.initialised = 1;
  }
  return &g_descriptor;
}

UI_VERIFY_s* UI_VERIFY_create(CMEM_pool_s* pool) {
  if (!pool) return nullptr;
  UI_VERIFY_s* v = HOST_POOL_NEW(UI_VERIFY_s, pool, UI_VERIFY_s{});
  if (!v) return nullptr;  // the pool is out of memory
  v->descriptor = UI_VERIFY_ask_descriptor()->entries;
  v->pool = pool;
  return v;
}
