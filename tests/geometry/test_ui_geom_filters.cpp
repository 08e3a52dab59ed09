// Selection in the milling geometry dialog by filter method: what each
// method lets the user pick (features, bodies, facet bodies, faces, curves,
// the hidden feature method), suppressed features refused, the option and
// method chosen first from the geometry type the CAM core prefers, and drive
// surfaces that do not fit the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/ui_geom.hpp"
#include "geometry/ui_geom_internal.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/facets.hpp"
#include "host/custdef.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"
#include "sample_topology.hpp"

namespace milling_geom_filter_tests {

using host::geom::find_by_name;

// Holds a hand-built geom wired to a list, its pool and a set of defaults, so the filter and
// default-option functions can be called directly without opening a dialog. The two drive surface
// tests leave geom alone and run the whole drive dialog on the same list, with the user's steps
// queued in ui beforehand. The box supplies faces that tests can pick by tag or by names such as
// BX_TOP.
class MillGeomFilters : public host::testing::HostTest {
 protected:
  MillGeomFilters()
      : pool(CMEM_private_create_pool("milling geometry filters", 0)),
        list(CAMGEOM_create_list_in_pool(pool, pool)),
        box(host::testing::make_sample_box({0, 0, 0}, {10, 10, 10}, "BX")) {
    geom.list = list;
    geom.pool = pool;
    geom.defaults = &defaults;
  }
  // The list was created in this pool, so it needs no delete of its own and must not be used after
  // this.
  ~MillGeomFilters() override { CMEM_private_delete_pool(pool); }

  // Gives the entity names in list order, which is how the drive tests compare what was kept and
  // in what sequence. The result of find is dereferenced directly, so a listed tag must still name
  // an existing entity.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const RING_node_s* n = list->first; n; n = n->next) out.push_back(host::geom::find(CAMGEOM_ask_item_tag(n))->name);
    return out;
  }

  // Must stay declared before list: members are initialised in declaration order, and the list is
  // created from the pool.
  CMEM_pool_s* pool;
  RING_header_s* list;
  host::testing::SampleBox box;
  // geom keeps a pointer to this member, so both have to live equally long.
  UI_GEOM_defaults_s defaults;
  UI_GEOM_s geom;
};

// Appending: faces and bodies once each; feature records always, except
// suppressed ones from detail 40 on; other objects always.
TEST_F(MillGeomFilters, AppendFilterRefusesDuplicatesAndSuppressedFeatures) {
  const tag_t body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "BODY");
  const tag_t low = host::geom::create_feature_record(12, "LOW_FEATURE");
  const tag_t pocket = host::geom::create_feature_record(40, "POCKET");
  const tag_t slot = host::geom::create_feature_record(55, "SLOT");
  SUP_set_suppress_frec(slot, true);
  SUP_set_suppress_frec(low, true);  // below 40: not looked at
  const tag_t line = host::geom::create_line({0, 0, 0}, {1, 0, 0}, "LINE");
  // One face and the body go in beforehand, so picking them again below counts as a duplicate,
  // while faces[1] is still free.
  CAMGEOM_append_item(list, box.faces[0]);
  CAMGEOM_append_item(list, body);
  struct Case {
    tag_t object;
    int takes;
  };
  // LOW_FEATURE and SLOT are both suppressed, but the first has detail 12 and is taken while the
  // second has detail 55 and is refused. POCKET sits exactly on the limit of 40 and is taken
  // because it is not suppressed.
  const Case cases[] = {{box.faces[0], 0}, {box.faces[1], 1}, {body, 0},  {low, 1},
                        {pocket, 1},       {slot, 0},         {line, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(host::geom::find(c.object)->name);
    EXPECT_EQ(UI_GEOM_selection_filter(&geom.selection, c.object, &geom), c.takes);
  }
  EXPECT_TRUE(SUP_ask_suppress_frec(slot));
  EXPECT_FALSE(SUP_ask_suppress_frec(box.faces[0])) << "a face is no feature record";
  SUP_set_suppress_frec(slot, false);
  EXPECT_EQ(UI_GEOM_selection_filter(&geom.selection, slot, &geom), 1) << "restored, it can be picked";
}

// What the selection takes by filter method (part kind, appending, mask 0).
TEST_F(MillGeomFilters, EachMethodTakesItsObjects) {
  const tag_t body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "BODY");
  const tag_t low = host::geom::create_feature_record(12, "LOW_FEATURE");
  const tag_t feature = host::geom::create_feature_record(40, "POCKET");
  const tag_t facets = host::geom::create_entity(ENTITY_FACET_MODEL, 0, "FACETS");
  const tag_t line = host::geom::create_line({0, 0, 0}, {1, 0, 0}, "LINE");
  const tag_t plane = host::geom::create_entity(ENTITY_PLANE, 0, "PLANE");
  const tag_t group = host::geom::create_group({line}, "GROUP");
  const tag_t face = box.faces[0];
  struct Case {
    int method;
    std::vector<tag_t> taken;
  };
  // The group is in each row because these selections have type 32, which admits groups. Method 0
  // leaves out the feature record with detail 12 and method 7 takes it as well, so the two differ
  // in LOW_FEATURE alone.
  const Case cases[] = {
      {0, {feature, group}},
      {1, {body, group}},
      {2, {facets, group}},
      {3, {face, group}},
      {4, {face, line, group}},
      {5, {line, group}},
      {6, {body, face, line, plane, group}},
      {7, {low, feature, group}},
      {9, {face, line, group}},  // outside the methods: as 4
  };
  // Fixes the order of comparison. Both taken and expected are built by walking this vector, so
  // the order of tags inside a row of the table does not matter.
  const std::vector<tag_t> all = {body, low, feature, facets, face, line, plane, group};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    geom.filter_method = c.method;
    // The selection is built from filter_method here, so it has to be set up again after each
    // change of method, option, kind or mask.
    ui_geom_setup_selection(&geom);
    std::vector<tag_t> taken;
    for (tag_t object : all)
      if (SEL_filter_takes(&geom.selection, object)) taken.push_back(object);
    std::vector<tag_t> expected;
    for (tag_t object : all)
      if (std::find(c.taken.begin(), c.taken.end(), object) != c.taken.end()) expected.push_back(object);
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(geom.selection.type, 32);
  }
  // The last row ran with method 9. The setup writes the method it fell back to into geom, so
  // later code sees 4 and not the number out of range.
  EXPECT_EQ(geom.filter_method, 4);
  // Features (140) and "Some" loops (4) take no groups.
  geom.option = 1;
  geom.filter_method = 0;
  ui_geom_setup_selection(&geom);
  EXPECT_EQ(geom.selection.type, 140);
  EXPECT_FALSE(SEL_filter_takes(&geom.selection, group));
  geom.option = 0;
  // Option 0 alone would give type 32, as in the loop above; the loops choice 2 is what narrows
  // the selection to type 4.
  geom.values.loops_choice = 2;
  ui_geom_setup_selection(&geom);
  EXPECT_EQ(geom.selection.type, 4);
  EXPECT_FALSE(SEL_filter_takes(&geom.selection, group));
}

// With Flip Material Side the planes are not offered under "More.."; the drive kind gets no bodies.
TEST_F(MillGeomFilters, MoreDependsOnKindAndMask) {
  const tag_t body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "BODY");
  const tag_t plane = host::geom::create_entity(ENTITY_PLANE, 0, "PLANE");
  const tag_t line = host::geom::create_line({0, 0, 0}, {1, 0, 0}, "LINE");
  geom.filter_method = 6;
  // The mask stays set for the rest of the test, so the drive and cut area kinds below are checked
  // with it too.
  geom.mask = UI_GEOM_OPTION_FLIP;
  ui_geom_setup_selection(&geom);
  EXPECT_FALSE(SEL_filter_takes(&geom.selection, plane));
  EXPECT_TRUE(SEL_filter_takes(&geom.selection, body));
  geom.kind = UI_GEOM_KIND_DRIVE;
  ui_geom_setup_selection(&geom);
  EXPECT_FALSE(SEL_filter_takes(&geom.selection, body));
  geom.kind = UI_GEOM_KIND_CUT_AREA;
  ui_geom_setup_selection(&geom);
  EXPECT_FALSE(SEL_filter_takes(&geom.selection, line)) << "area kinds take no curves";
  // A face is still taken, which shows that the refusals above come from the kind and not from a
  // selection that takes nothing.
  EXPECT_TRUE(SEL_filter_takes(&geom.selection, box.faces[0]));
}

// Appending into an empty list: the option and method from the preferred geometry type.
TEST_F(MillGeomFilters, PreferredTypesChooseOptionAndMethod) {
  struct Case {
    int kind;
    const char* setting;
    int type;
    int option;
    int method;
  };
  // The same number means different things per setting and kind. Type 5 gives option 1 with method
  // 7 for the part but option 2 with method 2 for the blank, and type 8 gives option 2 for kind 0
  // but option 0 for kind 8.
  const Case cases[] = {
      {0, "part_geom_type", 0, 0, 1},  {0, "part_geom_type", 5, 1, 7},  {0, "part_geom_type", 12, 1, 0},
      {0, "part_geom_type", 8, 2, 2},  {0, "part_geom_type", 2, 0, 5},  {0, "part_geom_type", 4, 0, 3},
      {8, "part_geom_type", 8, 0, 1},  // bodies only: Facets is not offered
      {3, "blank_geom_type", 6, 1, 7}, {3, "blank_geom_type", 5, 2, 2}, {3, "blank_geom_type", 2, 0, 3},
      {2, "check_geom_type", 3, 0, 5}, {5, "cut_area_geom_type", 3, 1, 0}, {5, "cut_area_geom_type", 2, 0, 3},
      {7, "wall_geom_type", 3, 1, 0},  {7, "wall_geom_type", 2, 0, 3},  {10, "aux_floor_geom_type", 2, 0, 3},
      {11, "cut_area_geom_type", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " " + std::to_string(c.type) + " kind " + std::to_string(c.kind));
    // Customer defaults outlast a pass of the loop, so the six settings are cleared first;
    // otherwise a type set by an earlier row could decide a later one.
    for (const char* setting : {"part_geom_type", "blank_geom_type", "check_geom_type", "cut_area_geom_type",
                                "wall_geom_type", "aux_floor_geom_type"})
      host::set_customer_default(setting, 0);
    host::set_customer_default(c.setting, c.type);
    geom.kind = c.kind;
    // Put back to 0 so that an option left by the previous row cannot pass for this row's result.
    geom.option = 0;
    ui_geom_default_option(&geom);
    ui_geom_default_filter(&geom);
    EXPECT_EQ(geom.option, c.option);
    EXPECT_EQ(geom.filter_method, c.method);
  }
}

// Editing: the list's type gives the option; an unknown type is noted and taken as geometry.
TEST_F(MillGeomFilters, EditingTakesTheOptionFromTheListType) {
  const tag_t feature = host::geom::create_feature_record(40, "POCKET");
  CAMGEOM_create_item(list, feature);
  EXPECT_EQ(CAMGEOM_ask_list_type(list), 2) << "a first feature makes a feature list";
  // With editing on, the option is read from the list and not from the customer defaults: list
  // type 2 gives option 1.
  geom.editing = 1;
  ui_geom_default_option(&geom);
  EXPECT_EQ(geom.option, 1);
  CAMGEOM_set_list_type(list, 7);
  ui_geom_default_option(&geom);
  // The option was 1 from the call before, so the 0 shows that the unknown type 7 resets it and
  // does not leave the old value standing.
  EXPECT_EQ(geom.option, 0);
  EXPECT_NE(host::context().log().back().find("Invalid geometry list type"), std::string::npos);
}

// ---- drive surfaces that do not fit the grid ----------------------------------------------------

// Row 1: the top, then the bottom (10 away: no common edge) does not fit.
TEST_F(MillGeomFilters, AMismatchedDriveSurfaceIsAskedAbout) {
  UI_GEOM_sc_data_s sc{};
  struct Case {
    const char* name;
    std::vector<std::string> steps;  // after the mismatch
    double tolerance;                // the chaining tolerance while asked
    std::vector<std::string> kept;
    std::vector<std::string> messages;
  };
  // The surfaces lie 10 apart. A tolerance of 20 covers that, so after Yes the bottom is kept.
  // With the tolerance still 0, Yes only brings the message and the question again, and the No
  // that follows drops the bottom.
  const Case cases[] = {
      {"No", {"No"}, 0, {"BX_TOP"}, {}},
      {"Yes with a larger tolerance", {"Yes"}, 20, {"BX_TOP", "BX_BOTTOM"}, {}},
      {"Yes unchanged, then No", {"Yes", "No"}, 0, {"BX_TOP"}, {"Please change chaining tolerance"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one list and one chaining tolerance. Both are reset, as the second case
    // leaves two surfaces and a tolerance of 20 behind.
    CAMGEOM_delete_list(list);
    acom().chaining_tolerance = 0;
    // The dialog and message records grow over the cases, so this case's entries are found by
    // counting from here.
    const std::size_t first = ui.dialogs().size();
    const std::size_t messages = ui.messages().size();
    ui.pick("BX_TOP").pick("BX_BOTTOM");
    const double tolerance = c.tolerance;
    // Queued after the picks, so the tolerance changes while the mismatch question is open. Set
    // any earlier, 20 would let the bottom fit at once and nothing would be asked.
    ui.run("tolerance", [tolerance] { acom().chaining_tolerance = tolerance; });
    for (const std::string& step : c.steps) ui.entry(step);
    ui.ok();
    EXPECT_EQ(UI_GEOM_edit_drive(list, 1.0, &sc, nullptr, nullptr), UI_GEOM_ANSWER_OK);
    EXPECT_EQ(names(), c.kept);
    // Guards the index below: entry first is the drive dialog and first + 1 the question about the
    // mismatch.
    ASSERT_GT(ui.dialogs().size(), first + 1);
    EXPECT_EQ(ui.dialogs()[first + 1].title, "MISMATCHED SURFACES");
    std::vector<std::string> shown;
    for (std::size_t k = messages; k < ui.messages().size(); ++k)
      for (const std::string& line : ui.messages()[k].lines) shown.push_back(line);
    EXPECT_EQ(shown, c.messages);
    // A kept surface moves the count on to #3; a refused one leaves its place free, so #2 is asked
    // for again.
    const std::string status = c.kept.size() == 2 ? "Select Surface #3/Row #1" : "Select Surface #2/Row #1";
    EXPECT_EQ(host::status_area_log().back(), status);
  }
}

// The front shares an edge with the top, so the first row needs no question, and the second row is
// begun by the button. The list holds the surfaces in the order picked, without showing where a
// row ends.
TEST_F(MillGeomFilters, NeighbouringDriveSurfacesFitAtOnce) {
  UI_GEOM_sc_data_s sc{};
  ui.pick("BX_TOP").pick("BX_FRONT").press("Select Next Row").pick("BX_BACK").pick("BX_LEFT").ok();
  EXPECT_EQ(UI_GEOM_edit_drive(list, 1.0, &sc, nullptr, nullptr), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(names(), (std::vector<std::string>{"BX_TOP", "BX_FRONT", "BX_BACK", "BX_LEFT"}));
  // A mismatch question would appear here under its own title, so equal titles show that none was
  // asked.
  for (const auto& shown : ui.dialogs()) EXPECT_EQ(shown.title, "Drive Geometry");
}

}  // namespace milling_geom_filter_tests
