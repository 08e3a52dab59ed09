// An unchanged OK changes nothing: every dialog the host registers for the
// sample's objects (the operation classes of CAVITY_MILL, FLOOR_FINISH and
// DRILLING, the group dialog of its programs, methods and workpiece and the
// MCS dialog; the tool dialog's test is the tools' own), opened and closed with OK without a change,
// leaves the setup exactly as it was (its full dump) and asks the object
// model for no attribute write at all (the host's write log, which also
// records the writes the core drops because they equal an inherited value).
#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/param_writes.hpp"
#include "host/cam/setup.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "operation/ui_oper.hpp"
#include "sample_dialogs.hpp"
#include "sample_setup.hpp"
#include "setup_dump.hpp"

namespace oper_unchanged_ok_test {
namespace {

// A list of item ids as the run loop reads it (entry 113, whatever the mode).
struct ItemList {
  std::vector<CAM_item_id_s> records;
  CAM_items_list_s list{};
  template <class Row>
  void fill(const Row* rows, std::size_t count) {
    records.assign(count, CAM_item_id_s{});
    for (std::size_t i = 0; i < count; ++i) {
      if constexpr (std::is_same_v<Row, int>)
        UI_CSTD_set_item_id(&records[i], rows[i], "");
      else
        UI_CSTD_set_item_id(&records[i], rows[i].id, rows[i].label);
    }
    list = {records.data(), static_cast<int>(records.size())};
  }
};
ItemList g_list;
CAM_items_list_s* list_of_class(UI_CSTD_s*, int) { return &g_list.list; }

// An operation class derived from UI_OPER and a parameter-dialog class,
// each listing the items of the list above.
DescriptorWord* operation_class() {
  static UI_OPER_descriptor_s table;
  UI_OPER_init_class();
  if (begin_class_setup(table, UI_OPER_ask_descriptor()->entries, UI_OPER_kEntries, 9020))
    set_descriptor_entry<113>(table.entries, list_of_class);
  return table.entries;
}
DescriptorWord* param_class() {
  static UI_PARAM_descriptor_s table;
  UI_PARAM_init_class();
  if (begin_class_setup(table, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, 9021))
    set_descriptor_entry<113>(table.entries, list_of_class);
  return table.entries;
}

std::string describe(const std::deque<PARAM_write_s>& writes) {
  std::ostringstream out;
  for (const PARAM_write_s& w : writes) {
    const auto* object = dynamic_cast<const PARAM*>(OM_ask_object_of_tag(w.object));
    out << "\n  " << (object ? object->name() : "?") << " attribute " << w.index;
  }
  return out.str();
}

enum class Kind { Operation, Group };

class UnchangedOkTest : public host::testing::HostTest {
 protected:
  // Opens the object's dialog of its kind, answers OK at once; answers the run's answer.
  int open_and_ok(PARAM* object, Kind kind) {
    CMEM_pool_s* pool = CMEM_private_create_pool("UnchangedOkTest", 1024);
    UI_CSTD_s* head = nullptr;
    if (kind == Kind::Operation) {
      auto* dialog = UI_CSTD_new_instance<UI_OPER_s>(pool, operation_class(), __FILE__, __LINE__);
      dialog->param.param = object;
      dialog->operation = object;
      head = &dialog->param.head;
    } else {
      auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, param_class(), __FILE__, __LINE__);
      dialog->param = object;
      head = &dialog->head;
    }
    ui.ok();
    const int answer = UI_CSTD_entry<118>(head)(head, "Edit", "Specify parameters", nullptr);
    UI_CSTD_entry<2>(head)(head);
    return answer;
  }

  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
};

TEST_F(UnchangedOkTest, EveryDialogOfTheSampleChangesNothing) {
  struct Case {
    const char* what;
    PARAM* object;
    Kind kind;
    void (*list)();
  };
  const Case cases[] = {
      {"CAVITY_MILL", o.cavity_mill, Kind::Operation,
       [] { g_list.fill(host::testing::kSamplePlanarMillingItems, std::size(host::testing::kSamplePlanarMillingItems)); }},
      {"FLOOR_FINISH", o.floor_finish, Kind::Operation,
       [] { g_list.fill(host::testing::kSamplePlanarMillingItems, std::size(host::testing::kSamplePlanarMillingItems)); }},
      {"DRILLING", o.drilling, Kind::Operation,
       [] { g_list.fill(host::testing::kSampleDrillingItems, std::size(host::testing::kSampleDrillingItems)); }},
      {"PROGRAM", o.program, Kind::Group,
       [] { g_list.fill(host::testing::kSampleGroupItems, std::size(host::testing::kSampleGroupItems)); }},
      {"MILL_ROUGH", o.mill_rough, Kind::Group,
       [] { g_list.fill(host::testing::kSampleGroupItems, std::size(host::testing::kSampleGroupItems)); }},
      {"WORKPIECE", o.workpiece, Kind::Group,
       [] { g_list.fill(host::testing::kSampleGroupItems, std::size(host::testing::kSampleGroupItems)); }},
      {"MCS_MILL", o.mcs_mill, Kind::Group,
       [] { g_list.fill(host::testing::kSampleCsysItems, std::size(host::testing::kSampleCsysItems)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.list();
    const std::string before = host::testing::dump_setup(sample.setup());
    PARAM_clear_writes();
    EXPECT_EQ(open_and_ok(c.object, c.kind), MT_ANSWER_OK);
    EXPECT_TRUE(PARAM_ask_writes().empty()) << "written:" << describe(PARAM_ask_writes());
    EXPECT_EQ(host::testing::dump_setup(sample.setup()), before);
  }
  // The navigator's Tool Number of CAVITY_MILL comes from its tool.
  EXPECT_FALSE(o.cavity_mill->has_own(PARAM_ATT_TOOL_NUMBER));
  EXPECT_EQ(o.mill_d12->ask_int(PARAM_ATT_TOOL_NUMBER), 1);
}

}  // namespace
}  // namespace oper_unchanged_ok_test
