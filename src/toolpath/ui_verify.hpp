// The tool-path visualisation object (descriptor class 213) as the
// operation dialogs use it: made in a pool, given the object (or the list
// of objects) to visualise, run to its end and destroyed. This is its least
// form: its dialog lists the objects and replays their paths on request.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/object.hpp"
#include "host/pool.hpp"

constexpr int UI_VERIFY_kClassNumber = 213;
constexpr int UI_VERIFY_kEntries = 52;

struct UI_VERIFY_object_s {
  ZQS::PARAM* object;
  UI_VERIFY_object_s* next;
};

struct UI_VERIFY_s {
  DescriptorWord* descriptor;
  CMEM_pool_s* pool;
  ZQS::PARAM* object;         // entry 50
  UI_VERIFY_object_s* list;   // entry 51, in the order added
  int list_count;
};

using UI_VERIFY_descriptor_s = DescriptorTable<UI_VERIFY_kEntries>;

// The entries' signatures (each takes the object first).
using UI_VERIFY_destroy_fn = void (*)(UI_VERIFY_s*);                    // entry 2
using UI_VERIFY_run_fn = int (*)(UI_VERIFY_s*);                         // entry 48: the final answer
using UI_VERIFY_set_object_fn = void (*)(UI_VERIFY_s*, ZQS::PARAM*);    // entry 50
using UI_VERIFY_add_object_fn = void (*)(UI_VERIFY_s*, ZQS::PARAM*);    // entry 51

extern "C" UI_VERIFY_descriptor_s* UI_VERIFY_ask_descriptor();
// A new visualisation object in the pool; null without a pool or when the
// pool has no memory for it.
extern "C" UI_VERIFY_s* UI_VERIFY_create(CMEM_pool_s* pool);

// Calls through the object's own table.
inline void UI_VERIFY_destroy(UI_VERIFY_s* v) {
  reinterpret_cast<UI_VERIFY_destroy_fn>(v->descriptor[2].operation)(v);
}
inline int UI_VERIFY_run(UI_VERIFY_s* v) { return reinterpret_cast<UI_VERIFY_run_fn>(v->descriptor[48].operation)(v); }
inline void UI_VERIFY_set_object(UI_VERIFY_s* v, ZQS::PARAM* object) {
  reinterpret_cast<UI_VERIFY_set_object_fn>(v->descriptor[50].operation)(v, object);
}
inline void UI_VERIFY_add_object(UI_VERIFY_s* v, ZQS::PARAM* object) {
  reinterpret_cast<UI_VERIFY_add_object_fn>(v->descriptor[51].operation)(v, object);
}
