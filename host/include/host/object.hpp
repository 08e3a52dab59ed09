// The host's base object class of descriptor classes: a class is a table of
// pointer-sized entries, entry 0 holding the class number, followed by the
// class's one-byte initialised flag. Instances point at their table first.
#pragma once

#include <cstddef>
#include <cstdint>

// One entry of a class table: the class number (entry 0) or an operation.
union DescriptorWord {
  std::intptr_t class_number;
  void (*operation)();
};

template <std::size_t N>
struct DescriptorTable {
  static constexpr std::size_t kEntries = N;
  DescriptorWord entries[N] = {};
  unsigned char initialised = 0;
};

constexpr std::size_t OBJECT_kEntries = 48;
constexpr int OBJECT_kClassNumber = 1;
using OBJECT_descriptor_s = DescriptorTable<OBJECT_kEntries>;

// Head of every instance of a descriptor class.
struct OBJECT_s {
  DescriptorWord* descriptor;
};

void OBJECT_init_class();
OBJECT_descriptor_s* OBJECT_ask_descriptor();

// Base-class entry 1: answers 1 when the instance is well formed (it points
// at a table whose class number is set), 0 otherwise.
int OBJECT_check_instance(OBJECT_s* instance);

namespace host {

// The chain of descriptor classes, for the whole process (class tables are
// process-wide): a class set up by copying its parent's table notes that
// parent here, whichever library it lives in.
void note_class_parent(const DescriptorWord* table, const DescriptorWord* parent);
// True when `table` is `ancestor` or was set up from it, directly or further
// down the chain. A table never noted has no parent.
bool class_derives_from(const DescriptorWord* table, const DescriptorWord* ancestor);

}  // namespace host
