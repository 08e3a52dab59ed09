// The display's objects and tool paths, what it can draw, and the
// selection-synchronisation service between the graphics window and the
// navigators.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/cam/param.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "host_test.hpp"

namespace {

using host::geom::DisplayRecord;
using Kind = DisplayRecord::Kind;

class DisplayTest : public host::testing::HostTest {};

// Each row pairs a tag with the answer expected for it. A tag counts as displayable when it names
// an entity of the part or was registered through set_displayable, as tag 7 is with type 100 and
// subtype 1.
TEST_F(DisplayTest, ThePartsEntitiesAndObjectsMadeDisplayableCanBeDrawn) {
  const tag_t point = host::geom::create_point({1, 2, 3});
  const tag_t face = host::geom::create_entity(ENTITY_SOLID, SOLID_FACE);
  const tag_t gone = host::geom::create_point({0, 0, 0});
  host::geom::delete_entity(gone);
  const tag_t cam_object = 7;  // a CAM object with a display of its own
  host::geom::set_displayable(cam_object, 100, 1);
  const struct {
    tag_t tag;
    bool displayable;
    int type, subtype;
    const char* what;
  } cases[] = {
      {point, true, ENTITY_POINT, 0, "a point of the part"},
      {face, true, ENTITY_SOLID, SOLID_FACE, "a face"},
      {cam_object, true, 100, 1, "made displayable by the host"},
      {gone, false, -1, -1, "deleted"},
      {NULL_TAG, false, -1, -1, "no tag"},
      {4242, false, -1, -1, "nothing"},
  };
  for (const auto& c : cases) {
    // Both outputs start at -1, a value no displayable row expects. The last three rows therefore
    // also require that a refused tag leaves no type or subtype behind.
    int type = -1, subtype = -1;
    EXPECT_EQ(DISP_ask_displayable(c.tag, &type, &subtype), c.displayable) << c.what;
    EXPECT_EQ(type, c.type) << c.what;
    EXPECT_EQ(subtype, c.subtype) << c.what;
  }
  // The two outputs are optional, so a caller that only needs the yes or no may pass null for
  // both.
  EXPECT_TRUE(DISP_ask_displayable(point, nullptr, nullptr));
}

TEST_F(DisplayTest, ObjectsAndEntitiesNeverShareATag) {
  // Many CAM objects first, then entities, then objects again: each tag names one thing.
  std::vector<std::unique_ptr<ZQS::PARAM>> objects;
  std::vector<tag_t> entities;
  // The vector owns the objects until the test ends. All 1201 are alive together when the tags are
  // compared, so a repeated tag cannot come from an object that is already gone.
  for (int i = 0; i < 1200; ++i) objects.push_back(std::make_unique<ZQS::PARAM>("OP" + std::to_string(i), 100));
  for (int i = 0; i < 10; ++i) entities.push_back(host::geom::create_point({double(i), 0, 0}));
  // One more object is made after the entities, to show that object tags still keep clear of
  // entity tags when the two kinds are created in turns.
  objects.push_back(std::make_unique<ZQS::PARAM>("LAST", 100));
  // The set starts with the entity tags. As insert reports false for a tag already there, the one
  // loop below catches both an object that clashes with an entity and one that clashes with an
  // earlier object.
  std::set<tag_t> tags(entities.begin(), entities.end());
  for (const auto& o : objects) {
    EXPECT_TRUE(tags.insert(o->GetTag()).second) << "tag " << o->GetTag() << " used twice";
    EXPECT_FALSE(DISP_ask_displayable(o->GetTag(), nullptr, nullptr)) << o->name() << " is no entity of the part";
  }
}

// Tool paths and objects are tracked apart, each under its own tag: showing path 31 must not make
// object 31 count as shown. What is shown survives a refresh and ends only with the matching
// remove call.
TEST_F(DisplayTest, ObjectsAndToolPathsStayShownUntilTakenAway) {
  DISP_show_tool_path(31);
  DISP_show_object(12);
  DSS_REFRSH_refresh_display();
  EXPECT_TRUE(host::geom::is_tool_path_shown(31));
  EXPECT_TRUE(host::geom::is_object_shown(12)) << "a refresh draws them again";
  EXPECT_FALSE(host::geom::is_object_shown(31)) << "a tool path is not the object";
  DISP_remove_tool_path(31);
  DISP_remove_object(12);
  DSS_REFRSH_refresh_display();
  EXPECT_FALSE(host::geom::is_tool_path_shown(31));
  EXPECT_FALSE(host::geom::is_object_shown(12));
  // Comparing the whole sequence of kinds checks the order and also that nothing else was logged:
  // six calls give exactly six records, two of them refreshes.
  std::vector<Kind> kinds;
  for (const auto& r : host::geom::display_log()) kinds.push_back(r.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::ShowToolPath, Kind::ShowObject, Kind::Refresh, Kind::RemoveToolPath,
                                      Kind::RemoveObject, Kind::Refresh}));
  EXPECT_EQ(host::geom::display_count(Kind::Refresh), 2);
  EXPECT_EQ(host::geom::display_log()[0].tag, 31u);
}

// A client of the service that remembers what it was told.
struct Listener {
  // Put at the front of each line heard, so that the lines of two listeners sharing one callback
  // can be told apart.
  std::string name;
  std::vector<std::string> heard;
  int unregister_on_notice = 0;  // a client to remove when told
};

// Callback shared by the clients. The data pointer is the Listener given at registration, and each
// notice becomes one line, such as "part navigator #3 selected 12" for client 3 and tag 12.
void hear(int client, tag_t tag, bool selected, void* data) {
  auto* l = static_cast<Listener*>(data);
  l->heard.push_back(l->name + " #" + std::to_string(client) + (selected ? " selected " : " deselected ") +
                     std::to_string(tag));
  // The field is set to 0 before the unregister call runs, so the removal is asked for once only,
  // even if another notice arrives later. A value of 0 means there is nobody to remove.
  if (l->unregister_on_notice) PSCM_unregister_client(std::exchange(l->unregister_on_notice, 0));
}

class SelectionSyncTest : public host::testing::HostTest {
 protected:
  // The listeners must stay declared ahead of the registrations: members are initialised in
  // declaration order, and the two calls below hand out their addresses.
  Listener navigator{"navigator", {}, 0}, part_navigator{"part navigator", {}, 0};
  int nav = PSCM_register_client("ONT", hear, &navigator);
  int parts = PSCM_register_client("PNV", hear, &part_navigator);
  tag_t face = host::geom::create_entity(ENTITY_SOLID, SOLID_FACE);
  tag_t point = host::geom::create_point({0, 0, 0});
};

// Follows one selection in both directions: first from a navigator to the other clients, then from
// the graphics window to both navigators.
TEST_F(SelectionSyncTest, ASelectionReportedByOneClientReachesTheOthersAndTheGraphicsWindow) {
  EXPECT_EQ(nav, 2) << "the graphics window is client 1";
  EXPECT_EQ(parts, 3);
  ASSERT_EQ(PSCM_report_selected(nav, face, ENTITY_SOLID, SOLID_FACE), 0);
  EXPECT_TRUE(PSCM_is_on_list(PSCM_LIST_SELECTED, face));
  EXPECT_FALSE(PSCM_is_on_list(2, face)) << "one list";
  EXPECT_TRUE(host::geom::is_highlighted(face)) << "the graphics window shows the selection";
  EXPECT_TRUE(navigator.heard.empty()) << "the reporter is not told";
  EXPECT_EQ(part_navigator.heard, std::vector<std::string>{"part navigator #3 selected " + std::to_string(face)});
  ASSERT_EQ(host::selection_reports().size(), 1u);
  EXPECT_EQ(host::selection_reports()[0].client, nav);
  EXPECT_EQ(host::selection_reports()[0].type, ENTITY_SOLID);
  EXPECT_EQ(host::selection_reports()[0].subtype, SOLID_FACE);

  // Reported again, or deselected while not selected: nothing happens, nobody is told.
  part_navigator.heard.clear();
  // The repeat comes from the other client on purpose. What counts is whether the object is on the
  // list, not who put it there, so the call succeeds without a notice or a new report.
  EXPECT_EQ(PSCM_report_selected(parts, face, ENTITY_SOLID, SOLID_FACE), 0);
  EXPECT_EQ(PSCM_report_deselected(nav, point), 0);
  EXPECT_TRUE(navigator.heard.empty());
  EXPECT_TRUE(part_navigator.heard.empty());
  EXPECT_EQ(host::selection_reports().size(), 1u);

  // And back: the user picks in the graphics window; both navigators follow.
  ASSERT_EQ(host::graphics_window_select(point, true), 0);
  ASSERT_EQ(host::graphics_window_select(face, false), 0);
  EXPECT_EQ(navigator.heard, (std::vector<std::string>{"navigator #2 selected " + std::to_string(point),
                                                       "navigator #2 deselected " + std::to_string(face)}));
  EXPECT_EQ(part_navigator.heard.size(), 2u);
  EXPECT_FALSE(host::geom::is_highlighted(face));
  EXPECT_EQ(host::selection_list(PSCM_LIST_SELECTED), std::vector<tag_t>{point});
  EXPECT_EQ(host::active_selection_client(), host::kGraphicsWindowClient);
}

// The list runs face, point, edge; then face, edge; then face, edge, point; and ends as edge,
// point. An object that comes back joins at the end instead of taking its old place.
TEST_F(SelectionSyncTest, TheListKeepsTheOrderOfSelectionWhenObjectsLeaveAndComeBack) {
  const tag_t edge = host::geom::create_entity(ENTITY_SOLID, SOLID_EDGE);
  for (tag_t tag : {face, point, edge}) ASSERT_EQ(PSCM_report_selected(nav, tag, ENTITY_SOLID, 0), 0);
  ASSERT_EQ(PSCM_report_deselected(nav, point), 0);
  EXPECT_FALSE(PSCM_is_on_list(PSCM_LIST_SELECTED, point));
  EXPECT_EQ(host::selection_list(PSCM_LIST_SELECTED), (std::vector<tag_t>{face, edge}));
  ASSERT_EQ(PSCM_report_selected(nav, point, ENTITY_POINT, 0), 0);
  ASSERT_EQ(PSCM_report_deselected(nav, face), 0);
  EXPECT_EQ(host::selection_list(PSCM_LIST_SELECTED), (std::vector<tag_t>{edge, point}));
  EXPECT_EQ(PSCM_report_deselected(nav, face), 0) << "deselected twice: nothing happens";
  // Three selections, the point's deselection and return, and the face's first deselection make
  // six reports. The second deselection of the face adds none.
  EXPECT_EQ(host::selection_reports().size(), 6u);
}

// An unknown object and an unregistered client (99) get different error codes. The checks after
// the calls make sure that a refusal leaves no trace in the list, the reports, the notices or the
// highlighting.
TEST_F(SelectionSyncTest, BadReportsAreRefusedAndChangeNothing) {
  const tag_t nothing = 4242;
  EXPECT_EQ(PSCM_report_selected(nav, nothing, ENTITY_POINT, 0), PSCM_ERROR_NOT_DISPLAYABLE);
  EXPECT_EQ(PSCM_report_selected(99, face, ENTITY_SOLID, SOLID_FACE), PSCM_ERROR_NO_CLIENT);
  EXPECT_EQ(PSCM_report_deselected(99, face), PSCM_ERROR_NO_CLIENT);
  EXPECT_EQ(PSCM_user_event(99), PSCM_ERROR_NO_CLIENT);
  EXPECT_EQ(host::graphics_window_select(nothing, true), PSCM_ERROR_NOT_DISPLAYABLE);
  EXPECT_TRUE(host::selection_list(PSCM_LIST_SELECTED).empty());
  EXPECT_TRUE(host::selection_reports().empty());
  EXPECT_TRUE(part_navigator.heard.empty());
  EXPECT_FALSE(host::geom::is_highlighted(face));
}

TEST_F(SelectionSyncTest, ADeletedObjectLeavesTheListWithoutAClientBeingTold) {
  ASSERT_EQ(PSCM_report_selected(nav, face, ENTITY_SOLID, SOLID_FACE), 0);
  ASSERT_EQ(PSCM_report_selected(nav, point, ENTITY_POINT, 0), 0);
  // Forgets the notices of the two selections, so that anything heard from here on could only come
  // from the deletions.
  part_navigator.heard.clear();
  PSCM_object_deleted(face);
  PSCM_object_deleted(4242);  // never selected
  EXPECT_EQ(host::selection_list(PSCM_LIST_SELECTED), std::vector<tag_t>{point});
  EXPECT_FALSE(host::geom::is_highlighted(face));
  EXPECT_TRUE(part_navigator.heard.empty());
  EXPECT_TRUE(navigator.heard.empty());
  // The deletion log takes every tag it is given, even 4242, which was not on the list. The
  // selection reports stay at the two selections.
  EXPECT_EQ(host::deleted_reports(), (std::vector<tag_t>{face, 4242}));
  EXPECT_EQ(host::selection_reports().size(), 2u) << "a deletion is no deselection";
}

TEST_F(SelectionSyncTest, UserEventsMakeAClientActiveAndRemovedClientsHearNothing) {
  // No client is active until one reports an event, and 0 stands for that state.
  EXPECT_EQ(host::active_selection_client(), 0);
  EXPECT_EQ(PSCM_user_event(nav), 0);
  EXPECT_EQ(host::active_selection_client(), nav);
  // The part navigator goes away while the navigator is told of a change.
  navigator.unregister_on_notice = parts;
  ASSERT_EQ(host::graphics_window_select(face, true), 0);
  EXPECT_EQ(navigator.heard.size(), 1u);
  EXPECT_TRUE(part_navigator.heard.empty()) << "removed before its turn";
  EXPECT_EQ(host::active_selection_client(), host::kGraphicsWindowClient);
  EXPECT_EQ(PSCM_report_selected(parts, point, ENTITY_POINT, 0), PSCM_ERROR_NO_CLIENT);
  PSCM_unregister_client(nav);
  EXPECT_EQ(PSCM_user_event(nav), PSCM_ERROR_NO_CLIENT);
  // Both navigators are gone by now. The call to remove the window's client has no effect, which
  // the next selection proves by still returning 0.
  PSCM_unregister_client(host::kGraphicsWindowClient);  // the host's own client stays
  EXPECT_EQ(host::graphics_window_select(face, false), 0);
}

}  // namespace
