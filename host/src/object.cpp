#include "host/object.hpp"

namespace {
OBJECT_descriptor_s g_object_descriptor;

int check_instance_entry(OBJECT_s* instance) { return OBJECT_check_instance(instance); }
}  // namespace

void OBJECT_init_class() {
  if (g_object_descriptor.initialised) return;
  g_object_descriptor.entries[0].class_number = OBJECT_kClassNumber;
  g_object_descriptor.initialised = 1;
  g_object_descriptor.entries[1].operation = reinterpret_cast<void (*)()>(&check_instance_entry);
}

OBJECT_descriptor_s* OBJECT_ask_descriptor() {
  OBJECT_init_class();
  return &g_object_descriptor;
}

int OBJECT_check_instance(OBJECT_s* instance) {
  return instance && instance->descriptor && instance->descriptor[0].class_number != 0 ? 1 : 0;
}
