// The base descriptor class every descriptor class copies its table from.
#include <gtest/gtest.h>

#include <cstring>

#include "host/object.hpp"
#include "host_test.hpp"

namespace {

using host::testing::HostTest;

using CheckEntry = int (*)(OBJECT_s*);

// The table keeps its operations under one common pointer type, so entry 1 must be cast back to
// the signature of the check before a test can call it.
CheckEntry entry_1(const OBJECT_descriptor_s* table) {
  return reinterpret_cast<CheckEntry>(table->entries[1].operation);
}

class ObjectTest : public HostTest {};

TEST_F(ObjectTest, BaseTableHas48EntriesAndItsClassNumber) {
  static_assert(OBJECT_descriptor_s::kEntries == 48);
  // A class number and an operation must both fit in the space of one pointer: with 8-byte
  // pointers the table takes 384 bytes.
  static_assert(sizeof(OBJECT_descriptor_s{}.entries) == 48 * sizeof(void*));
  const OBJECT_descriptor_s* table = OBJECT_ask_descriptor();
  EXPECT_EQ(table->entries[0].class_number, OBJECT_kClassNumber);
  EXPECT_EQ(table->initialised, 1);
  EXPECT_NE(table->entries[1].operation, nullptr);
  // Entry 0 holds the class number and entry 1 the check, which leaves entries 2 to 47.
  for (std::size_t i = 2; i < OBJECT_kEntries; ++i)
    EXPECT_EQ(table->entries[i].operation, nullptr) << "entry " << i << " of the base class is empty";
}

TEST_F(ObjectTest, EntryOneChecksTheInstance) {
  OBJECT_descriptor_s* table = OBJECT_ask_descriptor();
  CheckEntry check = entry_1(table);
  ASSERT_NE(check, nullptr);

  // An instance names its class by pointing at the entries, not at the descriptor around them.
  OBJECT_s well_formed{table->entries};
  EXPECT_EQ(check(&well_formed), 1);
  EXPECT_EQ(check(nullptr), 0);

  OBJECT_s without_table{nullptr};
  EXPECT_EQ(check(&without_table), 0);

  // The table pointer is not null here, so the check must tell more than null from non-null.
  OBJECT_descriptor_s unset{};  // a table whose class was never initialised
  OBJECT_s of_unset_class{unset.entries};
  EXPECT_EQ(check(&of_unset_class), 0);
  EXPECT_EQ(OBJECT_check_instance(&well_formed), 1);
}

TEST_F(ObjectTest, InitialisingTwiceChangesNothing) {
  OBJECT_init_class();
  // A copy by value, so the comparison below is with the entries as they stood before the repeated
  // calls.
  OBJECT_descriptor_s before = *OBJECT_ask_descriptor();
  OBJECT_descriptor_s* address = OBJECT_ask_descriptor();
  OBJECT_init_class();
  OBJECT_init_class();
  EXPECT_EQ(OBJECT_ask_descriptor(), address);
  EXPECT_EQ(std::memcmp(before.entries, OBJECT_ask_descriptor()->entries, sizeof before.entries), 0);
  EXPECT_EQ(OBJECT_ask_descriptor()->initialised, 1);

  // A second initialisation does not rewrite the table: what was set in it stays.
  OBJECT_descriptor_s* table = OBJECT_ask_descriptor();
  // The table is shared with the other tests, so entry 1 is put back at the end; EXPECT rather
  // than ASSERT lets a failure still reach that line.
  auto saved = table->entries[1];
  table->entries[1].operation = nullptr;
  OBJECT_init_class();
  EXPECT_EQ(table->entries[1].operation, nullptr);
  table->entries[1] = saved;
}

TEST_F(ObjectTest, ChainOfClassesIsWalkedUpFromAnyTable) {
  // Static, so the addresses being noted stay valid after the test ends.
  static OBJECT_descriptor_s parent, child, grandchild, stranger, loop_a, loop_b;
  host::note_class_parent(parent.entries, OBJECT_ask_descriptor()->entries);
  host::note_class_parent(child.entries, parent.entries);
  host::note_class_parent(grandchild.entries, child.entries);
  EXPECT_TRUE(host::class_derives_from(grandchild.entries, parent.entries));
  EXPECT_TRUE(host::class_derives_from(grandchild.entries, OBJECT_ask_descriptor()->entries));
  // A class counts as derived from itself.
  EXPECT_TRUE(host::class_derives_from(child.entries, child.entries));
  EXPECT_FALSE(host::class_derives_from(parent.entries, child.entries)) << "only upwards";
  EXPECT_FALSE(host::class_derives_from(stranger.entries, parent.entries)) << "never noted: no parent";
  EXPECT_FALSE(host::class_derives_from(nullptr, parent.entries));
  EXPECT_FALSE(host::class_derives_from(child.entries, nullptr));
  // A table noted as its own ancestor through another one ends the walk.
  host::note_class_parent(loop_a.entries, loop_b.entries);
  // This closes the circle loop_a, loop_b, loop_a. The parent asked for is not on it, so the walk
  // must stop by itself and answer false.
  host::note_class_parent(loop_b.entries, loop_a.entries);
  EXPECT_FALSE(host::class_derives_from(loop_a.entries, parent.entries));
}

}  // namespace
