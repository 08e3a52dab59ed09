/*
 * Keeps bitmap names as a set in the host's context; a null name is not added and never found.
 */
#include "host/toolkit/bitmaps.hpp"

#include <set>
#include <string>

#include "host/context.hpp"

namespace {

struct Bitmaps {
  std::set<std::string> names;
};

Bitmaps& bitmaps() { return host::context().slot<Bitmaps>(); }

}  // namespace

bool MT_ask_if_bitmap_exist(const char* name) { return name && bitmaps().names.contains(name); }
void MT_add_bitmap(const char* name) {
  if (name) bitmaps().names.insert(name);
}
