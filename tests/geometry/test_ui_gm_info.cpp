// The information listing of the boundary-list dialog: the custom data of a
// boundary and its members as listing lines, list items by their kind, the
// "cam_dump" section and the geometry index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_list_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/listing.hpp"
#include "host/units.hpp"
#include "host_test.hpp"

namespace gm_info_tests {

using Lines = std::vector<std::string>;
// The expected lists below build on this text, so they follow the listing's separator if the macro
// changes.
const std::string kSep = LISTWIN_kSeparator;

// A boundary of one 80 long line member in a part list.
class GmInfo : public host::testing::HostTest {
 protected:
  // The body adds to `list`, which already exists because the member initialisers below run before
  // it.
  GmInfo() {
    boundary = BND_create(BND_plane_s{});
    const double at[3] = {0, 0, 0}, view[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    line = host::geom::create_line({0, 0, 0}, {80, 0, 0}, "L80");
    // The member must be added before the boundary goes into the list. Its node and
    // `boundary->members` are the two handles the tests pass to the setters and to the member
    // callback.
    member = BND_add_item(boundary, line, at, view, nullptr, nullptr);
    ring = boundary->members;
    item = GM_add_bnd_to_list(list, nullptr, boundary);
  }
  // The fixture's list comes from this pool, and so does the second list one test creates, so
  // neither may be used once the pool is deleted.
  ~GmInfo() override { CMEM_private_delete_pool(pool); }

  // Clears the listing first, so the result holds the lines of this one call and nothing from
  // earlier steps of the test. It also checks that the callback answers 1, even when the member
  // has nothing to list.
  Lines member_lines() {
    host::clear_listing();
    EXPECT_EQ(UI_GM_member_info_cb(ring, member, nullptr), 1);
    return host::listing_lines();
  }

  // Must stay declared above `list`: members are initialised in declaration order, and `list` is
  // created from this pool.
  CMEM_pool_s* pool = CMEM_private_create_pool("gm info", 1024);
  RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
  BND_boundary_s* boundary;  // kept by the core once in the list
  tag_t line;
  RING_node_s* member;
  RING_header_s* ring;
  RING_node_s* item;
};

TEST_F(GmInfo, BoundaryDataLinesInOrderWithFeedUnitsOfThePartsUnits) {
  GM_APP_set_stock_to_list(ring, 0.5);
  GM_APP_set_ignore_fine_finish_offset_to_list(ring, 1);
  // Unit 1 is the per-minute code. The same code reads MMPM here and IPM once the part is switched
  // to inches, as the cases below show.
  GM_APP_set_cut_feedrate_to_list(ring, 250.0, 1);
  GM_APP_set_offset_to_list(ring, 0.25);
  host::clear_listing();
  EXPECT_EQ(UI_GM_bnd_info_cb(ring, nullptr), 1);
  EXPECT_EQ(host::listing_lines(),
            (Lines{"Boundary Stock = 0.500000", "Ignore Fine Finish Offset: On = ",
                   "Boundary Cut Feed Rate = 250.000000", "Boundary Cut Feed Rate Unit:  = MMPM",
                   "Boundary Offset = 0.250000"}));
  struct Case {
    int units, unit;
    const char* text;
  };
  // The stored code does not change with the part units, only its text does: 2 reads MMPR in
  // millimetres and IPR in inches.
  const Case cases[] = {{PART_UNITS_MM, 2, "MMPR"}, {PART_UNITS_INCH, 1, "IPM"}, {PART_UNITS_INCH, 2, "IPR"},
                        {PART_UNITS_INCH, 0, "None"}};  // "##767None" without its prefix
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    host::set_part_units(c.units);
    GM_APP_set_cut_feedrate_to_list(ring, 1.0, c.unit);
    host::clear_listing();
    UI_GM_bnd_info_cb(ring, nullptr);
    // Index 3 is the unit line only while stock, the ignore flag and the feed rate are listed
    // before it, so those must stay set throughout the loop. With fewer lines `at` throws instead
    // of reading past the end.
    EXPECT_EQ(host::listing_lines().at(3), std::string("Boundary Cut Feed Rate Unit:  = ") + c.text);
  }

  // Only what is present; the entity line only at a checking level above 0.
  GM_APP_delete_stock_on_list(ring);
  // The three attributes go in two ways: stock and feed are deleted, while the ignore flag is set
  // to 0. Both have to drop the line, which leaves the offset alone.
  GM_APP_delete_cut_feedrate_on_list(ring);
  GM_APP_set_ignore_fine_finish_offset_to_list(ring, 0);
  host::clear_listing();
  UI_GM_bnd_info_cb(ring, nullptr);
  EXPECT_EQ(host::listing_lines(), (Lines{"Boundary Offset = 0.250000"}));
  ctx().setCheckingLevel(1);
  host::clear_listing();
  UI_GM_bnd_info_cb(ring, nullptr);
  // Checking only the last line ties the test to the entity line's place at the end, after the
  // custom data.
  EXPECT_EQ(host::listing_lines().back(),
            "CAM Boundary Entity = " + std::to_string(GM_ask_boundary_tag(boundary)));
}

// Sets data of each kind first and the ignore flag last, then compares the listing with and
// without the flag. The values stay on the member the whole time, so the difference comes from the
// flag alone.
TEST_F(GmInfo, AnIgnoredMemberListsOnlyItsPlainValuesAndTheEntityLine) {
  GM_APP_set_tool_position_to_item(ring, member, 1);
  GM_APP_set_stock_to_item(ring, member, 0.3);
  GM_APP_set_cut_feedrate_to_item(ring, member, 100.0, 1);
  GM_APP_set_start_post_to_item(ring, member, 1, 42);
  GM_APP_ofs_s stock;
  GM_APP_init_ofs_data(&stock);
  // This record is separate from the plain stock value set above, though both hold 0.3. The plain
  // value gives "Member Stock = 0.300000" and the record gives the method, mode and "Member Stock
  // = 0.300000" lines, with two spaces before the sign.
  stock.on = 1, stock.method = 1, stock.mode = 1, stock.value = 0.3;
  GM_APP_set_stock_data_to_item(ring, member, &stock);
  const int ignored = 1;
  GM_APP_set_ignore_member_per_oper_to_item(ring, member, &ignored);
  // The stock record, the feed of 100 and the start command are already on the member here but
  // must not show.
  EXPECT_EQ(member_lines(), (Lines{kSep, "Tool Position:  = Tanto", kSep, "Member Stock = 0.300000", kSep,
                                   "Ignore Member: On = "}));
  ctx().setCheckingLevel(1);
  EXPECT_EQ(member_lines(), (Lines{kSep, "Tool Position:  = Tanto", kSep, "Member Stock = 0.300000", kSep,
                                   "Ignore Member: On = ", kSep, "CAM Member Entity = " + std::to_string(line)}));

  // Not ignored: the record, the feed and the command follow.
  GM_APP_delete_ignore_member_per_oper_on_item(member);
  // The level goes back to 0 so that the entity line drops out again. No value has been set since
  // the flag was removed, so the extra lines below show that the data was kept while the member
  // was ignored.
  ctx().setCheckingLevel(0);
  EXPECT_EQ(member_lines(),
            (Lines{kSep, "Tool Position:  = Tanto", kSep, "Member Stock = 0.300000", kSep,
                   "Member Stock Method:  = General", "Member Stock Mode:  = Constant",
                   "Member Stock  = 0.300000", kSep, "Member Cut Feed Rate = 100.000000",
                   "Member Cut Feed Rate Unit:  = MMPM", kSep, "Member Start Post Command = "}));
}

// Fills the fields of all the modes once and then changes only the mode and the position mode. A
// line from another mode's fields would therefore show up as an extra line.
TEST_F(GmInfo, RecordModesListTheirOwnValues) {
  GM_APP_ofs_s offset;
  GM_APP_init_ofs_data(&offset);
  // Method 3 is the one listed as "Tolerance", which is why that line opens the expected list of
  // each case.
  offset.on = 1, offset.method = 3;
  struct Case {
    const char* what;
    int mode, position_mode;
    Lines tail;
  };
  // The numbers are the mode and the position mode. The second matters for mode 5 only, which is
  // run once with 1 for percentage and once with 0 for length.
  const Case cases[] = {
      {"axial and radial: the first distance is the axial one", 2, 0,
       {"Member Offset Mode:  = Axial and Radial", "Member Offset Axial = 1.000000",
        "Member Offset Radial = 2.000000"}},
      {"vector and distance", 3, 0,
       {"Member Offset Mode:  = Vector and Distance", "Member Offset  = 0.400000", "Member Offset Vector Tag = 9"}},
      {"conical", 4, 0,
       {"Member Offset Mode:  = Conical", "Member Offset Conical Start = 3.000000",
        "Member Offset Conical End = 4.000000"}},
      {"variable in percentage", 5, 1,
       {"Member Offset Mode:  = Variable", "Position Mode:  = Percentage", "Item = 1", "Position = 0.000000",
        "Distance = 0.100000", "Item = 2", "Position = 50.000000", "Distance = 0.200000",
        "Feed Rate = 30.000000", "Feed Rate Unit:  = per revolution"}},
      {"variable in length on a member 80 long", 5, 0,
       {"Member Offset Mode:  = Variable", "Position Mode:  = Length", "Item = 1", "Position = 0.000000",
        "Distance = 0.100000", "Item = 2", "Position = 40.000000", "Distance = 0.200000",
        "Feed Rate = 30.000000", "Feed Rate Unit:  = per revolution"}},
  };
  // The values differ from each other on purpose: if the axial line read the second distance, it
  // would print 2.000000 instead of 1.000000.
  offset.first_distance = 1.0, offset.second_distance = 2.0;
  offset.value = 0.4, offset.direction = 9;
  offset.conical_start = 3.0, offset.conical_end = 4.0;
  offset.variable.count = 2;
  offset.variable.entries[0] = {0.0, 0.1, 0.0, 0, 0};  // no feed: no feed lines
  // The position is stored as a fraction of the member. In percentage 0.5 lists as 50.000000, and
  // in length it is multiplied by the 80 long line and lists as 40.000000. The feed of 30 with
  // unit 2 brings the two feed lines, "per revolution".
  offset.variable.entries[1] = {0.5, 0.2, 30.0, 2, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    offset.mode = c.mode;
    offset.variable.position_mode = c.position_mode;
    // The record is set again on each pass, so the listing is made from the mode just chosen.
    GM_APP_set_offset_data_to_item(ring, member, &offset);
    Lines expected{kSep, "Member Offset Method:  = Tolerance"};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(member_lines(), expected);
  }
  // A count beyond the table lists the table only.
  offset.variable.count = 1000;
  // The record still has mode 5 from the last case, so the count applies to the variable table.
  // The table ends at 100 entries, hence one "Item = 100" and no "Item = 101" although the count
  // says 1000.
  GM_APP_set_offset_data_to_item(ring, member, &offset);
  const Lines lines = member_lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Item = 100"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Item = 101"), 0);
}

// One corner record with all its values filled is listed under different control types. The
// control type decides whether the value reads as a distance, as a radius or not at all.
TEST_F(GmInfo, CornersListWhatTheirControlUses) {
  GM_APP_main_corner_data_s corner;
  GM_APP_init_main_corner_data(&corner);
  // Angles are stored in radians and listed in degrees: pi / 4 must come out as 45.000000.
  corner.type = 3, corner.control_on = 1, corner.value = 1.5, corner.angle = std::acos(-1.0) / 4;
  corner.angle_on = 1, corner.at_next_segment = 1;
  // These three lines are the same for each control type. The second separator divides the corner
  // type from what its control lists.
  const Lines head{kSep, "Corner 2 Type:  = Constant Radius/Chamfer", kSep};
  struct Case {
    int control;
    Lines tail;
  };
  // The value 1.5 is a distance for controls 8 and 6, a radius for 7 and 9, and is left out for 1.
  // The custom angle and segment lines belong to control 8 only, although both fields are set in
  // each case. The last two literals of the first case join into a single line, not two.
  const Case cases[] = {
      {8,
       {"Corner 2 Control Type:  = Break Edge (Part)", "  Distance  = 1.500000", "  Custom Angle  = 45.000000",
        "  = " "  At next segment"}},
      {6, {"Corner 2 Control Type:  = Break Edge", "  Distance  = 1.500000"}},
      {7, {"Corner 2 Control Type:  = Round Edge", "  Radius  = 1.500000"}},
      {9, {"Corner 2 Control Type:  = Round Edge (Part)", "  Radius  = 1.500000"}},
      {1, {"Corner 2 Control Type:  = Add Arc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    corner.control_type = c.control;
    GM_APP_set_stock_corner_data_to_item(ring, member, &corner);
    Lines expected = head;
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(member_lines(), expected);
  }
  // The corner feed in the part's units.
  corner.control_type = 1, corner.feed_on = 1, corner.feed_rate = 5.0, corner.feed_unit = 2;
  GM_APP_set_stock_corner_data_to_item(ring, member, &corner);
  const Lines lines = member_lines();
  // Unit 2 in a millimetre part reads MMPR, the same text as for the boundary feed. It is the last
  // line, so the corner feed closes the listing.
  EXPECT_EQ(lines.back(), "  Feed Rate Unit:  = MMPR");

  // An offset corner only under an offset record of method Tolerance.
  GM_APP_delete_stock_corner_data_on_item(member);
  corner.feed_on = 0;
  // The stock corner was deleted just before, so whatever is listed from here on can come only
  // from the offset side.
  GM_APP_set_offset_corner_data_to_item(ring, member, &corner);
  EXPECT_TRUE(member_lines().empty()) << "no offset record";
  GM_APP_ofs_s offset;
  GM_APP_init_ofs_data(&offset);
  offset.on = 1, offset.method = 1, offset.mode = 1;
  GM_APP_set_offset_data_to_item(ring, member, &offset);
  // The four lines are the separator, the method, the mode and the value. A listed corner would
  // add more.
  EXPECT_EQ(member_lines().size(), 4u) << "a General offset: its record only";
  offset.method = 3;
  GM_APP_set_offset_data_to_item(ring, member, &offset);
  // With method 3 the record still takes indexes 0 to 3. Index 4 is the separator that opens the
  // corner's lines and index 5 is its type.
  EXPECT_EQ(member_lines().at(5), "Corner 2 Type:  = Constant Radius/Chamfer");
}

TEST_F(GmInfo, FineFinishCornersListTheirTypeAndOnlyAngularLinesMore) {
  GM_APP_ffnsh_ofs_s fine;
  GM_APP_init_fine_finish_ofs_data(&fine);
  fine.on = 1, fine.value = 0.02;
  GM_APP_set_fine_finish_stock_data_to_item(ring, member, &fine);
  GM_APP_fine_finish_corner_data_s corner;
  GM_APP_init_fine_finish_corner_data(&corner);
  // Clean-up and the angle are filled in although type 7 lists neither, so the expected two lines
  // show that they are held back by the type.
  corner.type = 7, corner.cleanup_on = 1, corner.angle = 1.0;
  GM_APP_set_fine_finish_stock_corner_data_to_item(ring, member, &corner);
  EXPECT_EQ(member_lines(), (Lines{kSep, "Fine Finish Stock  = 0.020000",
                                   "  Fine Finish Corner 2 Type:  = Tangential Line"}));
  // The angle of pi / 2 radians lists as 90.000000. The two zeros are listed as well, as "At
  // current segment" and "Manual", so a zero here is a choice and not an absent value.
  corner.type = 6, corner.angle = std::acos(-1.0) / 2, corner.at_next_segment = 0, corner.automatic = 0;
  GM_APP_set_fine_finish_stock_corner_data_to_item(ring, member, &corner);
  EXPECT_EQ(member_lines(), (Lines{kSep, "Fine Finish Stock  = 0.020000",
                                   "  Fine Finish Corner 2 Type:  = Angular Line", "  Angle  = 90.000000",
                                   "  =   At current segment", "  =   Manual", "  =   Adjust Distance"}));
  // Without its record on, the corner is not listed.
  fine.on = 0;
  // The corner data is still on the member. Switching its record off hides both, and not even a
  // separator is left.
  GM_APP_set_fine_finish_stock_data_to_item(ring, member, &fine);
  EXPECT_TRUE(member_lines().empty());
}

TEST_F(GmInfo, ListingAnItemTwiceGivesTheSameLinesAndChangesNothing) {
  GM_APP_set_stock_to_list(ring, 0.5);
  GM_APP_set_tool_position_to_item(ring, member, 0);
  GM_APP_main_corner_data_s corner;
  GM_APP_init_main_corner_data(&corner);
  // Type 2 is listed as "Legacy". The type and the segment flag are read back at the end, to see
  // that listing the corner did not alter what is stored.
  corner.type = 2, corner.at_next_segment = 1;
  GM_APP_set_stock_corner_data_to_item(ring, member, &corner);
  host::clear_listing();
  // The opening count keeps running, so the checks compare with the value taken here and not with
  // a fixed number.
  const int opened = host::listing_device_opened();
  UI_GM_list_info(list, item, true);
  // This has to be a copy, because the listing is cleared before the second run.
  const Lines first = host::listing_lines();
  EXPECT_EQ(host::listing_device_opened(), opened + 1);
  EXPECT_FALSE(host::listing_device_open()) << "closed again";
  host::clear_listing();
  UI_GM_list_info(list, item, false);
  EXPECT_EQ(host::listing_lines(), first);
  EXPECT_EQ(host::listing_device_opened(), opened + 1) << "not opened when not asked";
  // These three lines guard the comparison above, which would also hold if both runs had listed
  // nothing.
  ASSERT_NE(std::find(first.begin(), first.end(), "Boundary Stock = 0.500000"), first.end());
  ASSERT_NE(std::find(first.begin(), first.end(), "Tool Position:  = On"), first.end());
  ASSERT_NE(std::find(first.begin(), first.end(), "Corner 2 Type:  = Legacy"), first.end());
  GM_APP_main_corner_data_s back;
  ASSERT_TRUE(GM_APP_ask_stock_corner_data_on_item(member, &back));
  EXPECT_EQ(back.at_next_segment, 1);
  EXPECT_EQ(back.type, 2);

  // An item not in the list lists nothing.
  host::clear_listing();
  // The item belongs to `list`, and this second list is empty. The call must find that out before
  // it prints, even though it is asked to open the listing.
  RING_header_s* other = GM_create_list(pool, GM_LIST_PART);
  UI_GM_list_info(other, item, true);
  EXPECT_TRUE(host::listing_lines().empty());
}

TEST_F(GmInfo, OtherItemsListTheirGeometryType) {
  // The line break in the text makes two "Text" lines, and the point given here comes back as the
  // origin.
  const tag_t note = host::geom::create_note({1, 2, 3}, "FIRST\nSECOND", "N1", DRAFTING_NOTE);
  const tag_t label = host::geom::create_note({0, 0, 0}, "L", "LB", DRAFTING_LABEL);
  const tag_t body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "B1");
  RING_node_s* note_item = GM_add_note_to_list(list, item, note);
  RING_node_s* label_item = GM_add_note_to_list(list, note_item, label);
  RING_node_s* body_item = GM_add_body_to_list(list, label_item, body);
  // The body is added a second time only to get a list node, which the next two lines turn into a
  // four-axis pair. With no entity left on it, the listing must name it by its item type.
  RING_node_s* pair = GM_add_body_to_list(list, body_item, body);
  GM_ask_item(pair)->type = GM_ITEM_FOUR_AXIS_PAIR;
  GM_ask_item(pair)->entity = NULL_TAG;
  struct Case {
    RING_node_s* item;
    Lines lines;
  };
  const Case cases[] = {
      {note_item,
       {"Geometry Type = Drafting Note", "Annotation Type = Note", "Text = FIRST", "Text = SECOND",
        "Origin = 1.000000 2.000000 3.000000"}},
      {label_item, {"Geometry Type = Drafting Label", "Annotation Type = Label", "Text = L",
                    "Origin = 0.000000 0.000000 0.000000"}},
      {body_item, {"Geometry Type = Body"}},
      {pair, {"Geometry Type = 4-Axis Face Boundary"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    host::clear_listing();
    UI_GM_list_info(list, c.item, true);
    EXPECT_EQ(host::listing_lines(), c.lines);
  }
}

// The fixture's boundary, the body and the note make the total of 3, with one counted in each
// group. The body is passed as the current item, so its tag and its type must appear, not those of
// the last item added.
TEST_F(GmInfo, CamDumpSectionCountsTheListAndNamesTheCurrentItem) {
  const tag_t body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "B1");
  RING_node_s* body_item = GM_add_body_to_list(list, item, body);
  GM_add_note_to_list(list, body_item, host::geom::create_note({0, 0, 0}, "N", "N1", DRAFTING_NOTE));
  ctx().setDebugFlag("cam_dump", true);
  host::clear_listing();
  UI_GM_list_info(list, body_item, true);
  // The debug section comes first and the item's usual lines follow its last separator. The line
  // with the tag carries its own line break inside the one listing entry.
  const Lines expected{"",
                       "Start section of CAM debug output",
                       kSep,
                       "Total items in list = 3",
                       "  Count of bodies = 1",
                       "  Count of bnds = 1",
                       "  Count of drafting objects = 1",
                       kSep,
                       "Eid of current item: " + std::to_string(body) + "\n",
                       "End section of CAM debug output",
                       "",
                       kSep,
                       "Geometry Type = Body"};
  EXPECT_EQ(host::listing_lines(), expected);
}

TEST_F(GmInfo, GeometryIndexByListTypeAndOfferedKinds) {
  // The dialog context gets a pool of its own, and the same pool must be handed to `UI_GM_delete`.
  // The lists still come from the fixture's pool.
  CMEM_pool_s* context_pool = CMEM_private_create_pool("index", 1024);
  UI_GM_s* gm = UI_GM_create(context_pool);
  const int bodies = UI_GM_FILTER_BODY, faces = UI_GM_FILTER_FACE, curves = UI_GM_FILTER_CURVE,
            points = UI_GM_FILTER_POINT, notes = UI_GM_FILTER_NOTE;
  struct Case {
    int type, flags, index;
  };
  // Each row is list type, offered kinds and expected index, with -1 where there is no index. For
  // type 1, bodies alone give 3000 but bodies with faces give -1, while faces, curves and points
  // together share 3003. For type 2, adding notes to bodies still gives 3001.
  const Case cases[] = {
      {1, bodies | faces, -1},          {1, bodies, 3000},           {1, faces | curves | points, 3003},
      {1, notes, -1},                   {2, bodies | notes, 3001},   {2, points, 3004},
      {3, bodies, 3002},                {3, curves, 3005},           {4, bodies, -1},
      {4, faces, 3006},                 {5, bodies, 3008},           {5, faces, -1},
      {6, bodies, -1},                  {6, curves, -1},             {0, bodies, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.flags));
    // Type 0 is not passed to `GM_create_list`: the list is created with type 1 and the field is
    // overwritten afterwards.
    RING_header_s* typed = GM_create_list(pool, c.type == 0 ? 1 : c.type);
    if (c.type == 0) typed->list_type = 0;
    gm->filter_flags = c.flags;
    EXPECT_EQ(UI_GM_geometry_index(gm, typed), c.index);
  }
  UI_GM_delete(context_pool, gm);
}

}  // namespace gm_info_tests
