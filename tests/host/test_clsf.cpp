// The current CLSF of the CAM core: its path list and path changes, saving,
// the CL output settings, file completion and the platform services the
// CLSF modules call.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/cam/clsf.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/env.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/pool.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "legacy/counted_text.hpp"
#include "sandbox.hpp"
#include "text_files.hpp"

namespace {

using ::testing::ElementsAre;

// Holds the sample CLSF and the golden copy. Tests write to their sandbox instead, so these stay
// as they are.
const std::string kData = HOST_TEST_DATA_DIR;

FSPEC spec_of(const std::string& path) {
  FSPEC spec{};
  FSPEC_set(&spec, path);
  return spec;
}

std::string text_of(const FSPEC& spec) {
  std::string text;
  host::legacy_fspec_text(&spec, &text);
  return text;
}

// The sample CLSF loaded as the current one, a copy in a sandbox, and an
// object over it in a pool.
class ClsfTest : public host::testing::HostTest {
 protected:
  // The order matters: the file must exist before it is loaded, and make() needs both the loaded
  // CLSF and the pool. Working on a copy lets tests save without changing the sample.
  void SetUp() override {
    host::testing::write_text_file(box.path("sample.cls"), host::testing::read_text_file(kData + "/sample.cls"));
    load(box.path("sample.cls"));
    pool = CMEM_private_create_pool("clsf test", 4096);
    make();
  }
  // The object was made in the pool, so it goes before the pool does.
  void TearDown() override {
    CLSF_delete_object(clsf);
    CMEM_private_delete_pool(pool);
  }
  // Replaces the current work area. An ASSERT here ends this helper and not the test that called
  // it, though the test is still marked as failed.
  void load(const std::string& path) {
    const FSPEC spec = spec_of(path);
    const int unit = 1, kind = 0;
    int status = 99;
    ed2000(&unit, &spec, &kind, &status);
    ASSERT_EQ(status, ED_OK) << host::work_area_load_message();
  }
  // Puts a new object over the CLSF as it stands now; on the first call there is no old one and
  // null is passed for deletion. The list pointer changes with it, so paths and nodes must be
  // looked up again afterwards.
  void make() {
    CLSF_delete_object(clsf);
    clsf = CLSF_create_object(pool);
    ASSERT_NE(clsf, nullptr);
    paths = CLSF_ask_path_list(clsf);
  }
  // Walks the unfiltered list, so a path that the filter refuses is still found. A missing name
  // fails the test and gives null; with equal names the first one wins.
  CLSF_TP_t* path(const std::string& name) {
    for (RING_node_s* n = SLIST_get_next_in_list(paths, nullptr); n; n = SLIST_get_next_in_list(paths, n))
      if (name == SLIST_path(n)->name) return SLIST_path(n);
    ADD_FAILURE() << "no path " << name;
    return nullptr;
  }
  // The same walk, but a missing name gives null without a failure.
  RING_node_s* node(const std::string& name) {
    for (RING_node_s* n = SLIST_get_next_in_list(paths, nullptr); n; n = SLIST_get_next_in_list(paths, n))
      if (name == SLIST_path(n)->name) return n;
    return nullptr;
  }
  // The filtered walk passes over paths refused at the last filtering; the other one shows the
  // whole list in its order.
  static std::vector<std::string> names(RING_header_s* list, bool filtered) {
    std::vector<std::string> out;
    for (RING_node_s* n = filtered ? SLIST_get_next(list, nullptr) : SLIST_get_next_in_list(list, nullptr); n;
         n = filtered ? SLIST_get_next(list, n) : SLIST_get_next_in_list(list, n))
      out.push_back(SLIST_path(n)->name);
    return out;
  }
  // The tool-path start records of the work area, in file order.
  static std::vector<std::string> starts() {
    std::vector<std::string> out;
    // The prefix is 10 characters long, so "TOOL PATH/ROUGH,TOOL,EM20" leaves "ROUGH,TOOL,EM20".
    // An orphan's record has the name alone.
    for (const auto& r : host::work_area_records(1))
      if (r.text.rfind("TOOL PATH/", 0) == 0) out.push_back(r.text.substr(10));
    return out;
  }

  host::testing::Sandbox box;
  CMEM_pool_s* pool = nullptr;
  CLSF_t* clsf = nullptr;
  RING_header_s* paths = nullptr;
};

TEST_F(ClsfTest, ThePathListHoldsEveryToolPathWithItsToolRangeAndNurbsMark) {
  EXPECT_TRUE(CLSF_exists());
  EXPECT_EQ(std::string(CLSF_get_name()), box.path("sample.cls"));
  EXPECT_THAT(names(paths, false), ElementsAre("ROUGH", "ORPHAN", "FINISH", "SPOT"));
  struct Case {
    const char* name;
    const char* tool;
    int first, last;
    int nurbs;
    const char* row;
  };
  // The ranges adjoin: ROUGH ends at record 9 and ORPHAN starts at 10, up to SPOT's last record
  // 20. Records 1 and 2 come before the first path and belong to none. A path without a tool is
  // shown as an orphan.
  const Case cases[] = {{"ROUGH", "EM20", 3, 9, 0, "ROUGH  Tool: EM20"},
                        {"ORPHAN", "", 10, 12, 0, "ORPHAN  Orphan"},
                        {"FINISH", "BALL6", 13, 17, 1, "FINISH  Tool: BALL6"},
                        {"SPOT", "DRILL", 18, 20, 0, "SPOT  Tool: DRILL"}};
  for (const Case& c : cases) {
    const CLSF_TP_t* p = path(c.name);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->tool, c.tool);
    EXPECT_EQ(p->record_range[0], c.first) << c.name;
    EXPECT_EQ(p->record_range[1], c.last) << c.name;
    EXPECT_EQ(p->nurbs, c.nurbs) << c.name;
    char row[CLSF_TP_STRING_CHARS];
    CLSF_TP_as_string(p, row, sizeof row);
    EXPECT_STREQ(row, c.row);
  }
  // Six characters hold five letters and the terminator.
  char small[6];
  CLSF_TP_as_string(path("FINISH"), small, sizeof small);
  EXPECT_STREQ(small, "FINIS") << "a row is cut to its buffer";
  CLSF_retrieve_s found;
  CLSF_retrieve(&found);
  EXPECT_EQ(found.path_count, 4);
  EXPECT_EQ(found.status, 0);
}

// Cutting takes the records out of the work area at once, but the path object stays valid and
// holds what pasting needs. The second argument of the paste names the path to go behind, and null
// means in front of the first path.
TEST_F(ClsfTest, CutAndPasteMoveAPathsRecordsAndResequenceNumbersThemAgain) {
  CLSF_TP_t* finish = path("FINISH");
  CLSF_TP_t* rough = path("ROUGH");
  ASSERT_TRUE(CLSF_cut_path(clsf, finish));
  EXPECT_THAT(starts(), ElementsAre("ROUGH,TOOL,EM20", "ORPHAN", "SPOT,TOOL,DRILL"));
  EXPECT_FALSE(CLSF_cut_path(clsf, finish)) << "a cut path cannot be cut again";
  EXPECT_FALSE(CLSF_paste_path(clsf, finish, rough)) << "only a cut path is pasted";
  ASSERT_TRUE(CLSF_paste_path(clsf, nullptr, finish));  // at the start of the tool paths
  EXPECT_THAT(starts(), ElementsAre("FINISH,TOOL,BALL6", "ROUGH,TOOL,EM20", "ORPHAN", "SPOT,TOOL,DRILL"));
  // Being pasted at the start does not put a path before the file's own settings record.
  const auto records = host::work_area_records(1);
  EXPECT_EQ(records[0].text, "$$CLSF/DECIMALS,3,CLTYPE,0") << "the settings stay first";
  ASSERT_TRUE(CLSF_cut_path(clsf, rough));
  ASSERT_TRUE(CLSF_paste_path(clsf, path("SPOT"), rough));  // after the last path
  EXPECT_THAT(starts(), ElementsAre("FINISH,TOOL,BALL6", "ORPHAN", "SPOT,TOOL,DRILL", "ROUGH,TOOL,EM20"));
  // ROUGH now closes the file, so its end record had to move along with its start.
  EXPECT_EQ(host::work_area_records(1).back().text, "END-OF-PATH");
  // Start and step are both 10, so the records become 10, 20, 30 and so on without gaps from the
  // moves. A step of zero would give them all the same number and is refused.
  ASSERT_TRUE(CLSF_resequence(10.0, 10.0));
  const auto after = host::work_area_records(1);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].number, 10.0 * static_cast<double>(i + 1));
  EXPECT_FALSE(CLSF_resequence(10.0, 0.0));
}

TEST_F(ClsfTest, DeletedPathsLeaveTheFileAndHiddenMarksOutliveTheObject) {
  ASSERT_TRUE(CLSF_delete_path(clsf, path("ORPHAN")));
  EXPECT_THAT(starts(), ElementsAre("ROUGH,TOOL,EM20", "FINISH,TOOL,BALL6", "SPOT,TOOL,DRILL"));
  // The deleted path can still be found in this object's list, since path() would fail the test
  // otherwise. The operation is refused because its records are gone.
  EXPECT_FALSE(CLSF_delete_path(clsf, path("ORPHAN")));
  EXPECT_FALSE(CLSF_blank_path(clsf, path("ORPHAN"))) << "a deleted path has nothing to hide";
  ASSERT_TRUE(CLSF_blank_path(clsf, path("SPOT")));
  ASSERT_TRUE(CLSF_blank_path(clsf, path("ROUGH")));
  ASSERT_TRUE(CLSF_unblank_path(clsf, path("ROUGH")));
  // The new object is built from the work area, so ORPHAN is missing from it. SPOT's hidden mark
  // must be kept outside the old object to be seen here, while ROUGH was hidden and shown again
  // and is back to visible.
  make();  // the manager reloads after its actions
  EXPECT_THAT(names(paths, false), ElementsAre("ROUGH", "FINISH", "SPOT"));
  EXPECT_TRUE(CLSF_path_is_blanked(clsf, path("SPOT")));
  EXPECT_EQ(path("SPOT")->hidden, 1);
  EXPECT_FALSE(CLSF_path_is_blanked(clsf, path("ROUGH")));
  // Closing leaves the object itself in place, and TearDown deletes it later. Saving now reports
  // that there is no CLSF, a different answer from one that has no name.
  CLSF_close();
  EXPECT_FALSE(CLSF_exists());
  EXPECT_STREQ(CLSF_get_name(), "");
  EXPECT_EQ(CLSF_save(), CLSF_SAVE_NO_CLSF);
}

// Two objects over one CLSF: each acts on its own paths only (the first and
// the last of its list among them), and a path cut by an object that then
// goes may still be read until the pool goes.
TEST_F(ClsfTest, AnObjectActsOnItsOwnPathsOnlyAndACutPathOutlivesItsObject) {
  // Made in the same pool, so the memory of its paths outlasts the object.
  CLSF_t* other = CLSF_create_object(pool);
  ASSERT_NE(other, nullptr);
  RING_header_s* others = CLSF_ask_path_list(other);
  EXPECT_EQ(names(others, false), names(paths, false));
  CLSF_TP_t* cut = nullptr;
  // The two lists hold different path objects with equal names, so a check by name would let a
  // foreign path through. Hiding and then showing each own path leaves the marks as they were.
  for (RING_node_s* n = SLIST_get_next_in_list(others, nullptr); n; n = SLIST_get_next_in_list(others, n)) {
    CLSF_TP_t* own = SLIST_path(n);
    CLSF_TP_t* mine = path(own->name);
    SCOPED_TRACE(own->name);
    ASSERT_NE(own, mine);
    EXPECT_FALSE(CLSF_blank_path(clsf, own));
    EXPECT_FALSE(CLSF_blank_path(other, mine));
    EXPECT_TRUE(CLSF_blank_path(other, own));
    EXPECT_TRUE(CLSF_unblank_path(other, own));
    if (std::string(own->name) == "FINISH") cut = own;
  }
  ASSERT_NE(cut, nullptr);
  EXPECT_FALSE(CLSF_cut_path(clsf, cut));
  ASSERT_TRUE(CLSF_cut_path(other, cut));
  // From here the cut path is read after its object has gone. That holds until TearDown deletes
  // the pool.
  CLSF_delete_object(other);
  EXPECT_STREQ(cut->name, "FINISH");
  EXPECT_STREQ(cut->tool, "BALL6");
}

// Keeps only orphans, as the manager's "Orphans" filter does.
bool orphans_only(void* calls, CLSF_TP_t* path) {
  // The client data must point to an int while this filter is set. Counting the calls shows
  // whether a filtering asked about a path or reused an earlier answer.
  ++*static_cast<int*>(calls);
  return path->tool[0] == '\0';
}

// Setting a filter and applying it are separate steps: the number returned, and the marks that the
// filtered walk follows, come from SLIST_apply_filter.
TEST_F(ClsfTest, FilteredListsSelectionsAndMoves) {
  EXPECT_EQ(SLIST_apply_filter(paths), 4) << "without a filter every path passes";
  int calls = 0;
  SLIST_filter_using(paths, &calls, orphans_only);
  EXPECT_EQ(SLIST_apply_filter(paths), 1);
  EXPECT_EQ(calls, 4);
  EXPECT_THAT(names(paths, true), ElementsAre("ORPHAN"));
  SLIST_filter_using(paths, nullptr, nullptr);
  EXPECT_EQ(SLIST_apply_filter(paths), 4);

  const int rows[] = {3, 1, 7, -1};  // out-of-range rows are ignored
  // Rows count from 0: in ROUGH, ORPHAN, FINISH, SPOT the rows 3 and 1 are SPOT and ORPHAN. The
  // selected walk then gives them in list order and not in the order of the rows.
  EXPECT_EQ(SLIST_select_nodes(paths, 4, rows), 2);
  std::vector<std::string> selected;
  for (RING_node_s* n = SLIST_get_next_selected(paths, nullptr); n; n = SLIST_get_next_selected(paths, n))
    selected.push_back(SLIST_path(n)->name);
  EXPECT_THAT(selected, ElementsAre("ORPHAN", "SPOT"));
  // Positions count from 1, unlike the rows above: position 3 is FINISH, and 5 is past the end of
  // four paths.
  EXPECT_EQ(SLIST_path(SLIST_get_node_by_position(paths, 3)), path("FINISH"));
  EXPECT_EQ(SLIST_get_node_by_position(paths, 5), nullptr);
  // Going back from null starts at the end of the list.
  EXPECT_EQ(SLIST_path(SLIST_get_prev(paths, nullptr)), path("SPOT"));
  SLIST_clear_all_selected(paths);
  EXPECT_EQ(SLIST_get_next_selected(paths, nullptr), nullptr);

  RING_header_s* cut = SLIST_create(pool);
  // A null place puts the node at the front and a given node puts it right behind that one. FINISH
  // goes in first and ROUGH after it, leaving ORPHAN and SPOT; the next move brings FINISH back
  // behind ORPHAN.
  SLIST_move(cut, nullptr, paths, node("FINISH"));
  SLIST_move(cut, cut->last, paths, node("ROUGH"));
  EXPECT_THAT(names(cut, false), ElementsAre("FINISH", "ROUGH"));
  EXPECT_THAT(names(paths, false), ElementsAre("ORPHAN", "SPOT"));
  SLIST_move(paths, node("ORPHAN"), cut, cut->first);
  EXPECT_THAT(names(paths, false), ElementsAre("ORPHAN", "FINISH", "SPOT"));
  SLIST_delete(paths, node("ORPHAN"));
  EXPECT_THAT(names(paths, false), ElementsAre("FINISH", "SPOT"));
  EXPECT_EQ(RING_count(paths), 2);
  EXPECT_EQ(RING_count(cut), 1);
  SLIST_free(cut);
}

// A refiltering answers for the list as it is now: paths moved in or out,
// deleted or appended since the last filtering, and paths whose own text
// changed meanwhile; a node's selection and its filtered-out mark are
// independent of each other.
TEST_F(ClsfTest, RefilteringFollowsTheListAsItIsNow) {
  // The counter matters as much as the result here: four calls on an unchanged list show that the
  // earlier answers were not reused.
  int calls = 0;
  SLIST_filter_using(paths, &calls, orphans_only);
  ASSERT_EQ(SLIST_apply_filter(paths), 1);
  ASSERT_THAT(names(paths, true), ElementsAre("ORPHAN"));

  // The same list again, nothing changed: every path is asked again.
  calls = 0;
  EXPECT_EQ(SLIST_apply_filter(paths), 1);
  EXPECT_EQ(calls, 4);

  // A path that became an orphan passes; one that got a tool no longer does.
  path("SPOT")->tool[0] = '\0';
  // Both changes are written straight into the path objects and the list is not told of them, so
  // the filtering has to read the text anew.
  std::strcpy(path("ORPHAN")->tool, "T9");
  EXPECT_EQ(SLIST_apply_filter(paths), 1);
  EXPECT_THAT(names(paths, true), ElementsAre("SPOT"));
  std::strcpy(path("ORPHAN")->tool, "");

  // Moved out to another list and back to another place.
  RING_header_s* cut = SLIST_create(pool);
  // SPOT and ORPHAN are both without a tool now, but with SPOT in the other list just ORPHAN is
  // left to pass.
  SLIST_move(cut, nullptr, paths, node("SPOT"));
  EXPECT_EQ(SLIST_apply_filter(paths), 1);
  EXPECT_THAT(names(paths, true), ElementsAre("ORPHAN"));
  // SPOT comes back at the front, so it now precedes ORPHAN in the filtered walk too.
  SLIST_move(paths, nullptr, cut, cut->first);
  EXPECT_EQ(SLIST_apply_filter(paths), 2);
  EXPECT_THAT(names(paths, true), ElementsAre("SPOT", "ORPHAN"));

  // Deleted, then a new path appended: the count and order follow.
  SLIST_delete(paths, node("ORPHAN"));
  EXPECT_EQ(SLIST_apply_filter(paths), 1);
  // Its tool is not set here, yet it is expected to pass as an orphan, so the new path must start
  // with empty text.
  auto* added = host::pool_new<CLSF_TP_t>(pool, __FILE__, __LINE__);
  std::strcpy(added->name, "ADDED");
  SLIST_append(paths, added);
  calls = 0;
  EXPECT_EQ(SLIST_apply_filter(paths), 2);
  // SPOT, ROUGH, FINISH and ADDED were asked; the deleted ORPHAN was not.
  EXPECT_EQ(calls, 4);
  EXPECT_THAT(names(paths, true), ElementsAre("SPOT", "ADDED"));

  // A selected path that the filter refuses stays selected and is skipped
  // by the filtered walk; passing again, it is seen again.
  RING_node_s* rough = node("ROUGH");
  SLIST_set_is_selected(rough, true);
  EXPECT_FALSE(SLIST_passes(rough));
  EXPECT_TRUE(SLIST_is_selected(rough));
  // The walk over selected nodes does not look at the filter's mark, so it finds a path that the
  // filtered walk skips.
  EXPECT_EQ(SLIST_get_next_selected(paths, nullptr), rough);
  // Without its tool ROUGH is an orphan, which makes three with SPOT and ADDED.
  path("ROUGH")->tool[0] = '\0';
  EXPECT_EQ(SLIST_apply_filter(paths), 3);
  EXPECT_TRUE(SLIST_passes(rough));
  EXPECT_TRUE(SLIST_is_selected(rough));
  SLIST_set_is_selected(rough, false);
  EXPECT_TRUE(SLIST_passes(rough)) << "clearing the selection leaves the filter's mark";
  EXPECT_FALSE(SLIST_is_selected(rough));

  // Without a filter every path passes again.
  SLIST_filter_using(paths, nullptr, nullptr);
  EXPECT_EQ(SLIST_apply_filter(paths), 4);
  EXPECT_THAT(names(paths, true), ElementsAre("SPOT", "ROUGH", "FINISH", "ADDED"));

  // The filter back on: the paths it refused before, and refuses again, are
  // skipped again, though the list did not change in between.
  SLIST_filter_using(paths, &calls, orphans_only);
  // FINISH is the one path that still has a tool, so it alone is refused.
  EXPECT_EQ(SLIST_apply_filter(paths), 3);
  EXPECT_THAT(names(paths, true), ElementsAre("SPOT", "ROUGH", "ADDED"));
  SLIST_free(cut);
}

// A filter on the paths' text: it is given each path with that path's own
// name and tool (the ones the list keeps for it), in list order; the text
// follows the list's order through moves, deletions and appends, the hidden
// mark is the path's own at each filtering, and setting either kind of
// filter replaces the other.
struct TextSeen {
  std::vector<std::string> rows;  // "name/tool" as given
  int mismatched = 0;             // text not the path's own
  bool hidden_only = false;
};

// Notes what the list handed over before it decides. Normally a path with a tool passes, the
// reverse of orphans_only; with hidden_only set, the path's own mark decides and the text is
// ignored. The texts are compared by content, since the list may keep its own copy.
bool text_seen(void* seen, CLSF_TP_t* path, const SLIST_path_text& text) {
  auto* s = static_cast<TextSeen*>(seen);
  s->rows.push_back(std::string(text.name) + "/" + text.tool);
  if (std::strcmp(text.name, path->name) != 0 || std::strcmp(text.tool, path->tool) != 0) ++s->mismatched;
  return s->hidden_only ? path->hidden != 0 : text.tool[0] != '\0';
}

TEST_F(ClsfTest, ATextFilterMatchesEachPathsOwnNameAndToolAsTheListChanges) {
  TextSeen seen;
  SLIST_filter_text_using(paths, &seen, text_seen);
  // All but ORPHAN have a tool. The refused path is still among the rows, because it had to be
  // asked.
  EXPECT_EQ(SLIST_apply_filter(paths), 3);
  EXPECT_THAT(seen.rows, ElementsAre("ROUGH/EM20", "ORPHAN/", "FINISH/BALL6", "SPOT/DRILL"));
  EXPECT_THAT(names(paths, true), ElementsAre("ROUGH", "FINISH", "SPOT"));

  // Moved out, moved back elsewhere, deleted and appended: each path keeps its own text.
  RING_header_s* cut = SLIST_create(pool);
  SLIST_move(cut, nullptr, paths, node("ROUGH"));
  // Emptied before a filtering so that the rows compared afterwards come from that one alone.
  seen.rows.clear();
  EXPECT_EQ(SLIST_apply_filter(paths), 2);
  EXPECT_THAT(seen.rows, ElementsAre("ORPHAN/", "FINISH/BALL6", "SPOT/DRILL"));
  // ROUGH goes behind SPOT and FINISH is deleted, which with the appended path makes ORPHAN, SPOT,
  // ROUGH, ADDED. A text kept under the old position would show up as a mismatch.
  SLIST_move(paths, node("SPOT"), cut, cut->first);
  SLIST_delete(paths, node("FINISH"));
  auto* added = host::pool_new<CLSF_TP_t>(pool, __FILE__, __LINE__);
  std::strcpy(added->name, "ADDED");
  std::strcpy(added->tool, "T1");
  SLIST_append(paths, added);
  seen.rows.clear();
  EXPECT_EQ(SLIST_apply_filter(paths), 3);
  EXPECT_THAT(seen.rows, ElementsAre("ORPHAN/", "SPOT/DRILL", "ROUGH/EM20", "ADDED/T1"));
  EXPECT_THAT(names(paths, true), ElementsAre("SPOT", "ROUGH", "ADDED"));

  // The hidden mark changes while the order stays: each filtering reads it.
  seen.hidden_only = true;
  path("SPOT")->hidden = 1;
  // Between these two filterings nothing but the marks changes, so a result kept from the last one
  // would still name SPOT.
  EXPECT_EQ(SLIST_apply_filter(paths), 1);
  EXPECT_THAT(names(paths, true), ElementsAre("SPOT"));
  path("SPOT")->hidden = 0;
  path("ADDED")->hidden = 1;
  EXPECT_EQ(SLIST_apply_filter(paths), 1);
  EXPECT_THAT(names(paths, true), ElementsAre("ADDED"));
  seen.hidden_only = false;

  // A path filter in its place, then the text filter again (the text read anew).
  int calls = 0;
  // ORPHAN is the one path without a tool at this point, and the four calls show that the path
  // filter was asked about the whole list.
  SLIST_filter_using(paths, &calls, orphans_only);
  seen.rows.clear();
  EXPECT_EQ(SLIST_apply_filter(paths), 1);
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(seen.rows.empty()) << "the path filter replaced the text filter";
  // The tool is removed while the text filter is not in place. Once set again, it must be given
  // "ADDED/" and not the earlier "ADDED/T1", which leaves SPOT and ROUGH to pass.
  std::strcpy(added->tool, "");
  SLIST_filter_text_using(paths, &seen, text_seen);
  EXPECT_EQ(SLIST_apply_filter(paths), 2);
  EXPECT_THAT(seen.rows, ElementsAre("ORPHAN/", "SPOT/DRILL", "ROUGH/EM20", "ADDED/"));
  EXPECT_EQ(calls, 4) << "the text filter replaced the path filter";
  SLIST_filter_text_using(paths, nullptr, nullptr);
  EXPECT_EQ(SLIST_apply_filter(paths), 4);
  // Counted over the whole test, so a single wrong text in any of the filterings is caught here.
  EXPECT_EQ(seen.mismatched, 0);
  SLIST_free(cut);
}

// Goes through the outcomes of a save: written, refused for lack of access, and nowhere to go. The
// file on disk is read back, since the status alone would not show that the deleted path is gone
// from it.
TEST_F(ClsfTest, SavingWritesTheFileOrTellsWhyNot) {
  ASSERT_TRUE(CLSF_delete_path(clsf, path("SPOT")));
  EXPECT_EQ(CLSF_save(), 0);
  const std::string saved = host::testing::read_text_file(box.path("sample.cls"));
  EXPECT_EQ(saved.find("SPOT"), std::string::npos);
  EXPECT_NE(saved.find("FINISH"), std::string::npos);
  host::set_clsf_write_refused(true);
  EXPECT_EQ(CLSF_save(), CLSF_SAVE_NO_WRITE_ACCESS);
  host::set_clsf_write_refused(false);
  // A work area made without a name has nowhere to go.
  char blank[ED_NAME_CHARS];
  // The name is a field of fixed length filled with blanks and has no terminator; a field of
  // blanks alone counts as no name.
  std::memset(blank, ' ', sizeof blank);
  const int unit = 1, kind = ED_KIND_CLSF;
  int status = 99;
  ed01(&unit, blank, &kind, &status);
  EXPECT_STREQ(CLSF_get_name(), "");
  EXPECT_EQ(CLSF_save(), CLSF_SAVE_NO_NAME);
}

// Moves a path to the front, adds a record by the low-level editing calls, numbers the records
// again and saves. The file must equal the golden copy to the byte and, loaded again, give the
// same records.
TEST_F(ClsfTest, ARoundTripThroughTheFileMatchesItsGoldenCopy) {
  ASSERT_TRUE(CLSF_cut_path(clsf, path("FINISH")));
  ASSERT_TRUE(CLSF_paste_path(clsf, nullptr, path("FINISH")));
  // A move added at the end of the last path, before its END-OF-PATH.
  ED_descriptor d{};
  const int unit = 1;
  int kind = 0, status = 99;
  ed02(&unit, &d, &kind);
  double position[2] = {0.0, 1.0};
  ED_handle record;
  double exact = 0.0;
  const double line = 190.0;
  // Looks the record up by its number, 190. The handle goes on to ed09, and ed29 uses the same
  // position, so these calls have to keep their order.
  ed31(&unit, &line, &record, &exact, &status);
  ed09(&unit, &d, &record, position, &status);
  // The word holds other mode bits as well, so the insertion bit is added with an OR below and the
  // rest stay as they are.
  int* bits = &host::legacy_menu_state()[LEGACY_MODE_BITS_WORD];
  *bits |= 1 << LEGACY_INSERTION_BIT;
  ed11(&unit, &d, &status);
  const int goto6 = 2;
  // Six values of a GOTO: the point (5, 5, -2.5) and the tool axis (0, 0, 1).
  const double values[6] = {5.0, 5.0, -2.5, 0.0, 0.0, 1.0};
  ed29(&unit, &d, position, &goto6, values, &status);
  ASSERT_EQ(status, ED_OK);
  ed12(&unit, &d, &status);
  ed03(&unit, &d, &status);
  // The record numbers are written to the file, so this must come before the save for the golden
  // copy to match.
  ASSERT_TRUE(CLSF_resequence(10.0, 10.0));
  ASSERT_EQ(CLSF_save(), 0);
  const std::string golden = host::testing::read_text_file(kData + "/round_trip.cls");
  // Tells a golden file that is absent or empty apart from a real difference in the text.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(host::testing::read_text_file(box.path("sample.cls")), golden);
  // Taken before the load, which replaces the work area. The sizes are then compared with an
  // ASSERT because the loop indexes both lists.
  const auto before = host::work_area_records(1);
  load(box.path("sample.cls"));
  const auto after = host::work_area_records(1);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].text, before[i].text);
    EXPECT_EQ(after[i].number, before[i].number);
  }
}

TEST_F(ClsfTest, ClOutputTypeOfAFileAndTheCurrentSettings) {
  struct Case {
    const char* first;
    const char* second;
    int cl_type;
  };
  // The settings record gives its type as a number, while the BCL header stands for 1 and the ISO
  // header for 2. A file that starts with neither, or with a plain comment, has type 0.
  const Case cases[] = {{"$$CLSF/DECIMALS,4,CLTYPE,2", "TOOL PATH/A", 2},
                        {"$$BCL   Eia494 a Pri", "Partno  X1", 1},
                        {"$$ISO", "Units/Mm", 2},
                        {"TOOL PATH/A", "$$ISO", 0},  // headers come first
                        {"$$ comment", "TOOL PATH/A", 0}};
  for (const Case& c : cases) {
    host::testing::write_text_file(box.path("t.cls"), std::string(c.first) + "\n" + c.second + "\n");
    load(box.path("t.cls"));
    const int unit = 1;
    // Starts outside the range 0-2, so an expected 0 must have been written by the call.
    int cl_type = -1, status = 99;
    m151(&unit, &cl_type, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(cl_type, c.cl_type) << c.first;
  }
  const int set[3] = {1, 7, 2};
  m154(&set[0], &set[1], &set[2]);
  int got[3] = {};
  m153(&got[0], &got[1], &got[2]);
  EXPECT_THAT(got, ElementsAre(1, 7, 2));
  const int bad = 5;
  m154(&bad, &set[1], &set[2]);
  m153(&got[0], &got[1], &got[2]);
  EXPECT_EQ(got[0], 1) << "a type outside 0-2 is refused";
  EXPECT_EQ(CP_ask_clsf_decimal_place(), 4);
  // 6 is taken and 10 is refused, and the refused value leaves the earlier one in force.
  CP_set_clsf_decimal_place(6);
  CP_set_clsf_decimal_place(10);
  EXPECT_EQ(CP_ask_clsf_decimal_place(), 6);
}

// A bare name is looked for directly in the utility directory and under mach/ in the base
// directory. A name that is found nowhere is completed against the current directory and reported
// with -1.
TEST_F(ClsfTest, Pp02CompletesNamesAndFindsProgramsByBareName) {
  host::testing::write_text_file(box.path("util/cls2clf"), "program");
  host::testing::write_text_file(box.path("base/mach/wsd"), "program");
  host::ScopedEnv util("ZQII_UTIL", box.path("util"));
  host::ScopedEnv base("ZQII_BASE_DIR", box.path("base"));
  // Taken out of the environment so that a setting on the machine running the test cannot
  // influence the search. The earlier value returns when the object goes out of scope.
  host::ScopedEnv root("ZQII_ROOT_DIR", std::nullopt);
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    std::string name;
    int status;
    std::string completed;
  };
  // A control character in the name gives -5, and the text stays as it was instead of being
  // completed.
  const Case cases[] = {
      {"cls2clf", 0, box.path("util/cls2clf")},
      {"wsd", 0, box.path("base/mach/wsd")},
      {box.path("sample.cls"), 0, box.path("sample.cls")},
      {box.path("./x/../sample.cls"), -1, box.path("sample.cls")},  // x does not exist: a missing file
      {"no-such-program-here", -1, here + "/no-such-program-here"},
      {std::string("bad\001name"), -5, std::string("bad\001name")},
  };
  for (const Case& c : cases) {
    // The completed name replaces the given one in the same record, so each case starts with a new
    // one.
    FSPEC spec = spec_of(c.name);
    int status = 99;
    pp02(&spec, &status);
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(text_of(spec), c.completed) << c.name;
  }
}

TEST_F(ClsfTest, PostprocessingParametersAndTheCurrentClsf) {
  FSPEC current{};
  pp50(&current);
  EXPECT_EQ(text_of(current), box.path("sample.cls"));
  EXPECT_TRUE(POSTP_is_clsf_current(&current));
  const FSPEC other = spec_of(box.path("other.cls"));
  EXPECT_FALSE(POSTP_is_clsf_current(&other));
  EXPECT_TRUE(POSTP_is_local());

  // Starts from fresh parameters, so the first check finds no postprocessor and answers 1.
  pp01();
  host::testing::write_text_file(box.path("post"), "program");
  const FSPEC post = spec_of(box.path("post")), input = spec_of(box.path("sample.cls"));
  const FSPEC mdf = spec_of("m.mdf"), nc = spec_of("out.ptp"), list = spec_of("out.lst");
  const int nc_choice = 2, list_choice = 1, format = 1, commentary = 2, units = 6;
  int answer = 99;
  // Used as the input of the check, and further down as a units code that must not be stored.
  const int zero = 0;
  pp150(&zero, &answer);
  EXPECT_EQ(answer, 1) << "no postprocessor named";
  pp05(&post, &input, &mdf, &nc_choice, &nc, &list_choice, &list, &format, &commentary, &units);
  EXPECT_EQ(ppcomc().units_code, 6);
  EXPECT_EQ(ppcomc().nc_output_choice, 2);
  pp150(&zero, &answer);
  EXPECT_EQ(answer, 0);
  // The base is the input's name without its extension: sample.cls becomes sample.
  EXPECT_EQ(text_of(ppcomc().input_base), box.path("sample"));
  FSPEC broken = post;
  // The text is still good but the length is not. The units stay 6 instead of becoming 0, so one
  // bad record makes the call refuse the other values as well.
  broken.length = 999;
  pp05(&broken, &input, &mdf, &nc_choice, &nc, &list_choice, &list, &format, &commentary, &zero);
  EXPECT_EQ(ppcomc().units_code, 6) << "a bad file-name record stores nothing";
}

TEST_F(ClsfTest, ClAndBclListingsShowTheFileOrSayWhyNot) {
  // One line ends in CR LF and the other in LF; the listing must show neither ending.
  host::testing::write_text_file(box.path("part.clf"), "RECORD 1\r\nRECORD 2\n");
  const FSPEC clf = spec_of(box.path("part.clf"));
  EXPECT_EQ(clf00(&clf), 0);
  EXPECT_THAT(host::listing_lines(),
              testing::ElementsAre("CL FILE " + box.path("part.clf"), "RECORD 1", "RECORD 2"));
  // The count is back at zero, so the listing was closed again after its last line.
  EXPECT_EQ(host::legacy_listings_open(), 0);
  host::clear_listing();
  EXPECT_EQ(bcl00(&clf), 0);
  EXPECT_EQ(host::listing_lines().front(), "BCL FILE " + box.path("part.clf"));

  const FSPEC missing = spec_of(box.path("none.clf")), directory = spec_of(box.root().string());
  // 1 means that there is no such file to list, 2 that the listing itself could not be opened.
  EXPECT_EQ(clf00(&missing), 1);
  EXPECT_EQ(bcl00(&directory), 1) << "a directory is not a file to list";
  host::set_listing_refused(true);
  EXPECT_EQ(clf00(&clf), 2);
  host::set_listing_refused(false);

  host::clear_listing();
  // The heading counts as the first line, so none of the records appear. Being stopped is not an
  // error, and the result is still 0.
  host::stop_listing_after(1);
  EXPECT_EQ(clf00(&clf), 0);
  EXPECT_EQ(host::listing_lines().size(), 1u) << "the user's stop ends the listing";
}

TEST_F(ClsfTest, ClockAbortRequestAndPageLength) {
  host::set_clock(1700000000);  // 14 November 2023
  std::int64_t now = 0;
  clkrd(&now);
  EXPECT_EQ(now, 1700000000);
  // Ten characters for day, month and year, and the terminator.
  char date[11] = {};
  clkds(&now, date);
  EXPECT_STREQ(date, "14-11-2023");
  host::set_version_text("Version 7");
  EXPECT_STREQ(ENV_ask_version(), "Version 7");

  abtcl();
  // Two polls pass before the request appears. It then stays until abtcl clears it, so a further
  // poll still sees it.
  host::abort_after_polls(2);
  std::vector<int> polls;
  for (int i = 0; i < 4; ++i) {
    int requested = -1;
    abtrq(&requested);
    polls.push_back(requested);
  }
  EXPECT_THAT(polls, ElementsAre(0, 0, 1, 1));
  abtcl();
  int requested = -1;
  abtrq(&requested);
  EXPECT_EQ(requested, 0);

  EXPECT_EQ(LISTING_ask_page_length(), 60);
  // A page of no lines is not accepted, and the length remains 60.
  host::set_listing_page_length(0);
  EXPECT_EQ(LISTING_ask_page_length(), 60);
  host::set_listing_page_length(40);
  EXPECT_EQ(LISTING_ask_page_length(), 40);
}

// The order is open, buffer, write, flush, close. The text is passed with its length, and nothing
// reaches the listing before the flush.
TEST_F(ClsfTest, BufferedListingLinesWaitForTheFlush) {
  int status = 99;
  g510(&status);
  ASSERT_EQ(status, LISTING_OPEN);
  listui_ftn_buffer_text();
  const std::string line = "TOOL PATH/ROUGH";
  const int length = static_cast<int>(line.size());
  int stop = 99;
  g512(line.c_str(), &length, &stop);
  EXPECT_TRUE(host::listing_lines().empty()) << "held until the flush";
  listui_ftn_flush_text();
  EXPECT_THAT(host::listing_lines(), ElementsAre("TOOL PATH/ROUGH"));
  g511();
}

TEST_F(ClsfTest, MacroFilesAreFoundByNameAndOnlyOpenedForReading) {
  host::testing::write_text_file(box.path("macros/drill.cls"), "GOTO/1,2,3\n");
  const int read = FM_READ, write = FM_WRITE, type = 49, flags = 2;
  int unit = 0, status = 99;
  // The file on disk is drill.cls, so this name is wrong in its letter case and lacks the
  // extension.
  const std::string upper = box.path("macros/DRILL");
  CFI_open_file_try_lower_name(upper.c_str(), &read, &type, &flags, &unit, &status);
  EXPECT_EQ(status, FM_OK) << "the lower-case name with the type's extension";
  const int keep = 0;
  // Closes the unit before the same variable is used for the next open.
  fm1400(&unit, &keep, &status);
  CFI_open_file_try_lower_name(upper.c_str(), &write, &type, &flags, &unit, &status);
  EXPECT_EQ(status, FM_BAD_MODE);
  CFI_open_file_try_lower_name("missing", &read, &type, &flags, &unit, &status);
  // Just the sign is checked: a negative status means that the file was not opened.
  EXPECT_LT(status, 0);

  // The merged text belongs to the caller and is released with CFI_free. A name that does not fit,
  // such as the one of 300 characters below, gives null.
  char* merged = CFI_merge_filespec(box.path("macros").c_str(), "drill", &type);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(std::string(merged), box.path("macros/drill.cls"));
  CFI_free(merged);
  EXPECT_EQ(CFI_merge_filespec("dir", std::string(300, 'a').c_str(), &type), nullptr);

  // The blanks at the end imitate a padded field; they must not end up in the directory.
  const C_MSG_PTR name = host::legacy::counted(box.path("macros/drill.cls") + "   ");
  C_MSG_PTR directory;
  const int kind = 3;
  CFI_ask_directory(&name, &kind, &directory);
  std::string dir;
  host::legacy::read_counted(&directory, dir);
  EXPECT_EQ(dir, box.path("macros"));
}

TEST_F(ClsfTest, TheWorkPartsFileName) {
  FSPEC spec = spec_of("unchanged");
  int status = 99;
  // On failure the record keeps its old text, so the status has to be read before the name is
  // used.
  PART_ask_fspec_of_part(NULL_TAG, &spec, &status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(text_of(spec), "unchanged");
  const tag_t part = host::geom::set_work_part(box.path("bracket.prt"));
  PART_ask_fspec_of_part(part, &spec, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text_of(spec), box.path("bracket.prt"));
  PART_ask_fspec_of_part(part + 1000, &spec, &status);
  EXPECT_EQ(status, -1) << "a tag that is not the work part";
  // 305 characters are more than the record can hold. That gives -2 and not a shortened name,
  // which would point to a different file.
  const tag_t long_named = host::geom::set_work_part("/" + std::string(300, 'p') + ".prt");
  spec = spec_of("unchanged");
  PART_ask_fspec_of_part(long_named, &spec, &status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(text_of(spec), "unchanged");
}

// Copies the lines out, so the result does not depend on the pool behind the messages.
std::vector<std::string> lines_of(const CLSF_import_message_s& messages) {
  std::vector<std::string> out;
  for (int i = 0; i < messages.line_count; ++i) out.emplace_back(messages.lines[i]);
  return out;
}

TEST_F(ClsfTest, ImportMakesAnOperationPerToolPathWithItsMovesAndLeavesTheCurrentClsf) {
  CLSF_import_message_s refused{pool};
  // Without a work part the import answers -1 and explains itself in one line.
  EXPECT_EQ(CLSF_import(NULL_TAG, box.path("sample.cls").c_str(), &refused), -1);
  EXPECT_THAT(lines_of(refused), ElementsAre("Nothing imported: there is no work part with a CAM setup."));

  SETUP setup;
  // The setup is a local of this test, so it is taken out again at the end, before it is
  // destroyed.
  SETUP_set_current_setup(&setup);
  const tag_t part = host::geom::set_work_part(box.path("bracket.prt"));
  const auto before = host::work_area_records(1);
  CLSF_import_message_s messages{pool};
  ASSERT_EQ(CLSF_import(part, box.path("sample.cls").c_str(), &messages), 4);
  EXPECT_THAT(lines_of(messages),
              ElementsAre("Imported ROUGH: 3 moves, tool EM20", "Imported ORPHAN: 0 moves, orphan",
                          "Imported FINISH: 1 moves, tool BALL6", "Imported SPOT: 1 moves, tool DRILL"));
  // The new operations land in the program view's null group in the order of the file, so index 0
  // is ROUGH and index 2 is FINISH.
  const std::vector<PARAM*>& unused = setup.members(setup.null_group(CAM_VIEW_PROGRAM));
  ASSERT_EQ(unused.size(), 4u);
  const CAM_tool_path* rough = OPR_ask_tool_path(unused[0]);
  ASSERT_NE(rough, nullptr);
  ASSERT_EQ(rough->size(), 3u);
  const PATH_event_s* e = rough->first();
  EXPECT_EQ(e->end.z, 10.0);
  EXPECT_EQ(e->value, 250.0) << "the feed of FEDRAT";
  e = CAM_tool_path::next(e);
  EXPECT_EQ(e->end.x, 50.0);
  e = CAM_tool_path::next(e);
  EXPECT_EQ(e->end.z, 5.0) << "GODLTA moves from the last point";
  EXPECT_EQ(OPR_ask_tool_path(unused[2])->first()->motion_type, PATH_MOTION_RAPID) << "RAPID before FINISH's move";
  EXPECT_EQ(host::work_area_records(1).size(), before.size()) << "the current CLSF is not changed";

  host::testing::write_text_file(box.path("bad.cls"), "10\tGOTO/1,2\n");
  CLSF_import_message_s bad{pool};
  EXPECT_EQ(CLSF_import(part, box.path("bad.cls").c_str(), &bad), -1);
  EXPECT_THAT(lines_of(bad), ElementsAre(::testing::StartsWith("Nothing imported: Line 1:")));
  SETUP_set_current_setup(nullptr);
}

}  // namespace
