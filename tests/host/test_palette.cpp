// The palette framework (registrations, windows, the drop gesture), part
// headers, PDM part specs, the type cycle of a part, and the event
// loop's event callbacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/file.hpp"
#include "host/geom/part.hpp"
#include "host/palette/palette.hpp"
#include "host/part_file.hpp"
#include "host/pdm.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/units.hpp"
#include "host_test.hpp"

namespace {

using PaletteFramework = host::testing::HostTest;

// Filename texts received by take, in drop order. It is a global that outlives a test, so the test
// that reads it clears it first.
std::vector<std::string> g_dropped;

// Drop handler: it records the Filename below the dropped node. PAL_ask_node_text leaves its
// output alone when the text is missing, so a node without Filename would record an empty string.
int take(PAL_node_t data) {
  std::string file;
  PAL_ask_node_text(data, "Filename", &file);
  g_dropped.push_back(file);
  return 0;
}
// Content builder for one entry. Its ObjectData names the class that a drop looks up and holds the
// Filename that take reads. The spec "orphan" yields a class no test registers, so dropping its
// entry finds no handler.
int builds(host::xml::Document* document, const char* spec) {
  PAL_node_t root = PAL_create_empty_palette(document, "Title", spec, "apps");
  PAL_node_t entry = root.append(PAL_create_entry_node(document, "e1", "Entry", "img", nullptr));
  PAL_node_t data = entry.append(document->create_element("ObjectData"));
  data.set_attribute("class", std::string(spec) == "orphan" ? "Unknown" : "Things");
  data.append(document->create_element("Filename")).append(document->create_text("/p/" + std::string(spec)));
  return 0;
}
// A nonzero status tells the framework that the content could not be built.
int fails(host::xml::Document*, const char*) { return 1; }

// The same struct is completed one field at a time, so each status depends on the field just
// filled in.
TEST_F(PaletteFramework, RegistrationsRefuseIncompleteDataAndSecondNames) {
  PAL_entry_class_data_s entry;
  PAL_init_entry_class_data(&entry);
  EXPECT_EQ(PAL_register_entry_class(&entry), PAL_ERROR_BAD_DATA);
  entry.name = "Things";
  EXPECT_EQ(PAL_register_entry_class(&entry), PAL_ERROR_BAD_DATA) << "no drop handler";
  entry.drop_handler = &take;
  EXPECT_EQ(PAL_register_entry_class(&entry), 0);
  EXPECT_EQ(PAL_register_entry_class(&entry), PAL_ERROR_EXISTS);
  PAL_dynamic_module_data_s module;
  PAL_init_dynamic_module_data(&module);
  module.name = "MOD";
  EXPECT_EQ(PAL_register_dynamic_palette_module(&module, 1), PAL_ERROR_BAD_DATA) << "no content builder";
  module.content_builder = &builds;
  EXPECT_EQ(PAL_register_dynamic_palette_module(&module, 1), 0);
  EXPECT_TRUE(host::palette::module_available("MOD")) << "no availability test: always offered";
  EXPECT_FALSE(host::palette::module_available("NONE"));
}

TEST_F(PaletteFramework, WindowsAreBuiltByTheirModuleAndEntriesDropOnTheirClass) {
  PAL_entry_class_data_s entry;
  PAL_init_entry_class_data(&entry);
  entry.name = "Things";
  entry.drop_handler = &take;
  PAL_register_entry_class(&entry);
  PAL_dynamic_module_data_s module;
  PAL_init_dynamic_module_data(&module);
  module.name = "MOD";
  module.content_builder = &builds;
  PAL_register_dynamic_palette_module(&module, 1);
  // Reusing the struct for a second module relies on the registration keeping its own copy: MOD
  // must still build with builds after these two assignments.
  module.name = "BROKEN";
  module.content_builder = &fails;
  PAL_register_dynamic_palette_module(&module, 1);

  EXPECT_EQ(PAL_create_dynamic_window("NONE", "x"), nullptr);
  EXPECT_EQ(PAL_create_dynamic_window("BROKEN", "x"), nullptr);
  // A failed creation leaves no window listed, even when the module exists and its builder has
  // already run.
  EXPECT_TRUE(host::palette::windows().empty());
  PAL__window_info_s* window = PAL_create_dynamic_window("MOD", "part.prt");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(host::palette::windows().size(), 1u);
  g_dropped.clear();
  // An entry is found by its label as well as by its id, so both drops reach the same node and
  // record the same file.
  EXPECT_EQ(host::palette::drop(window, "Entry"), 0);
  EXPECT_EQ(host::palette::drop(window, "e1"), 0);
  EXPECT_EQ(g_dropped, (std::vector<std::string>{"/p/part.prt", "/p/part.prt"}));
  EXPECT_EQ(host::palette::drop(window, "e2"), PAL_ERROR_NO_ENTRY);
  PAL__window_info_s* orphan = PAL_create_dynamic_window("MOD", "orphan");
  // The missing class is reported without running a handler, which is why the count below stays at
  // 2.
  EXPECT_EQ(host::palette::drop(orphan, "e1"), PAL_ERROR_NO_CLASS);
  EXPECT_EQ(g_dropped.size(), 2u);
  std::string text = "kept";
  EXPECT_FALSE(PAL_ask_node_text(host::palette::entries(window)[0], "Libref", &text));
  EXPECT_EQ(text, "kept");
}

TEST_F(PaletteFramework, PartHeadersGiveTheUnits) {
  const auto dir = host::temp_directory();
  struct Case {
    const char* text;
    int units;
  };
  const Case cases[] = {
      {"CAM template part\nunits = inch\n", PART_UNITS_INCH},
      {"CAM template part\n  units=metric  \n[OPR X]\n", PART_UNITS_MM},
      {"CAM template part\n[OPR X]\nunits = inch\n", PART_UNITS_UNKNOWN},  // after the first object: not the header
      {"CAM template part\nunits = furlong\n", PART_UNITS_UNKNOWN},
  };
  for (const auto& c : cases) {
    const auto path = dir / "header.prt";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the part is opened. Each case overwrites the previous file.
    std::ofstream(path) << c.text;
    PFEDIT_part_s* part = nullptr;
    ASSERT_EQ(PFEDIT_open_part(path.c_str(), &part), 0);
    PFEDIT_header_s header;
    // An unknown or absent unit is still a successful read; only the units field tells it apart.
    EXPECT_EQ(PFEDIT_ask_header_info(part, &header), 0);
    EXPECT_EQ(header.units, c.units) << c.text;
    PFEDIT_close_part(part);
  }
  PFEDIT_part_s* part = nullptr;
  EXPECT_EQ(PFEDIT_open_part((dir / "none.prt").c_str(), &part), PART_ERROR_NO_FILE);
  EXPECT_EQ(part, nullptr);
}

TEST_F(PaletteFramework, PdmSpecsAndCheckedOutFilesDecode) {
  // A spec needs the upper-case prefix, an item and a revision: "@DB/4711" has no revision and
  // "@DB//A" has an empty item.
  for (const char* spec : {"@DB/4711/A", "@DB/x/y"}) EXPECT_TRUE(ZQMGR_is_zqmanager_part_spec(spec)) << spec;
  for (const char* spec : {"@db/4711/A", "@DB/4711", "/p/a.prt", "", "@DB//A"})
    EXPECT_FALSE(ZQMGR_is_zqmanager_part_spec(spec)) << spec;
  host::pdm::add_part("@DB/4711/A");
  struct Case {
    const char* name;
    int status;
    const char* item;
  };
  const Case cases[] = {
      {"@DB/4711/A", 0, "4711"},
      {"/pdm/cache/4711/A.prt", 0, "4711"},
      {"/pdm/cache/0815/B.prt", ZQMGR_ERROR_BAD_PART_NAME, "unchanged"},  // not held by the database
      {"/pdm/cache/4711/A.txt", ZQMGR_ERROR_BAD_PART_NAME, "unchanged"},
  };
  for (const auto& c : cases) {
    // The item starts with a marker text, so a refused name also shows that the output was left
    // untouched.
    std::string item = "unchanged", revision;
    EXPECT_EQ(ZQMGR_decode_part_filename(c.name, &item, &revision), c.status) << c.name;
    EXPECT_EQ(item, c.item) << c.name;
  }
}

TEST_F(PaletteFramework, TheTypeCycleFindsTheFirstObjectOfTheWorkPart) {
  EXPECT_EQ(RM_start_type_cycle_in_part(NULL_TAG, 122), NULL_TAG);
  const tag_t part = host::geom::set_work_part("/p/block.prt");
  EXPECT_EQ(RM_start_type_cycle_in_part(part, 122), NULL_TAG);
  // The point comes first, so the cycle has to pass over an object of another type before it
  // reaches setup. The later entity of type 122 must not be returned.
  host::geom::create_point({0, 0, 0});
  const tag_t setup = host::geom::create_entity(122, 1);
  host::geom::create_entity(122, 0);
  EXPECT_EQ(RM_start_type_cycle_in_part(part, 122), setup);
  EXPECT_EQ(RM_start_type_cycle_in_part(part + 100, 122), NULL_TAG) << "not the work part";
}

int g_events = 0;
// Filled in after removes_second is registered; the callback reads it only when an event runs, so
// the id is known by then.
EVT_event_cb_id_t g_second = 0;
void counts(int, void*) { ++g_events; }
// Removes a callback that stands later in the list while the dispatch is still going through that
// list.
void removes_second(int, void*) {
  ++g_events;
  EVT_remove_event_cb(g_second);
}

TEST_F(PaletteFramework, EventCallbacksRunAtEachEventAndMayRemoveOthers) {
  g_events = 0;
  EXPECT_FALSE(MT_is_initialized());
  EXPECT_EQ(EVT_loop_ask_current_context(), 0);
  // A null callback is refused with 0 in place of an id and adds nothing to the pending count.
  EXPECT_EQ(EVT_add_event_cb(EVT_CALLBACK_EVENT, nullptr, nullptr), 0);
  EVT_add_event_cb(EVT_CALLBACK_EVENT, &removes_second, nullptr);
  g_second = EVT_add_event_cb(EVT_CALLBACK_EVENT, &counts, nullptr);
  EVT_add_event_cb(2, &counts, nullptr);  // another type: not run by events
  host::dispatch_event();
  EXPECT_EQ(g_events, 1) << "the second was removed before its turn";
  // Three callbacks were accepted and one was removed, leaving removes_second and the one of type
  // 2, which counts as pending although the event did not run it.
  EXPECT_EQ(host::pending_event_callbacks(), 2);
}

}  // namespace
