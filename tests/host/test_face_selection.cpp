// Faces of the sample part selected in a dialog: picked by name into a
// selection entry that takes faces only, looked up by name, asked for their
// kernel type; attention displays cleared all at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_builder.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/selection.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace {

using host::testing::DialogBuilder;

// Scripts picks on the fixture's ui, shows a dialog that plays them, and compares what the
// selection callback saw with the tags of the sample part. The script has to be queued before
// show, which runs until an ok or a cancel ends it. The other tests skip the dialog and call name
// lookup, face type and display functions directly on the same part.
class FaceSelection : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  // Bound to the session above, so it has to be declared after it: members are initialised in
  // order of declaration.
  const host::testing::SamplePart& part = sample.part();
};

// Keeps a copy of the selection and the height of the picked point for each callback, to be
// compared after the dialog has closed.
struct Seen {
  std::vector<std::vector<tag_t>> selections;
  std::vector<double> heights;
  // Static, so it can be passed as a plain function pointer; the Seen object arrives through the
  // client pointer given to SEL_set_defaults.
  static void record(MT_dialog_s* dialog, void* client, const double at[3]) {
    auto* seen = static_cast<Seen*>(client);
    seen->selections.push_back(SEL_ask_selected(dialog, 0));
    seen->heights.push_back(at[2]);
    // Clears from inside the callback, after the copy was stored. The recorded sizes are therefore
    // 1, 2 and 1: the third pick starts from an empty selection.
    if (seen->selections.size() == 2) SEL_clear_selection(dialog, 0);
  }
};

TEST_F(FaceSelection, APickInTheDialogSelectsFacesOnly) {
  Seen seen;
  DialogBuilder d;
  const int selection = d.add(MT_KIND_SELECTION);
  SEL_set_defaults(&d[selection], &Seen::record, &seen);
  SEL_enable_rm_types(&d[selection], {SEL_TYPE_FACE});
  SEL_enable_all_faces(&d[selection], false);
  ui.pick("TOP").pick("POCKET_FLOOR", 60, 40, 20).pick("HOLE_1").ok();
  EXPECT_EQ(d.show("Faces"), MT_ANSWER_OK);
  ASSERT_EQ(seen.selections.size(), 3u);
  EXPECT_EQ(seen.selections[1], (std::vector<tag_t>{part.top, part.pocket_floor}));
  EXPECT_EQ(seen.selections[2], (std::vector<tag_t>{part.holes[0]})) << "the callback emptied the selection";
  // One height per pick, in order: 20 is the z of the point scripted for the pocket floor, while
  // 30 and 0 belong to picks scripted without a point.
  EXPECT_EQ(seen.heights, (std::vector<double>{30.0, 20.0, 0.0}));

  // What the entry does not take is refused and selects nothing.
  for (const char* object : {"BLOCK", "NO_SUCH_OBJECT"}) {
    ui.pick(object);
    EXPECT_THROW(d.show("Faces"), host::UsageError) << object;
    // Showing the dialog once more, ended by a cancel, must not throw: the refused pick is not
    // played again.
    ui.cancel();
    d.show("Faces");
  }
  EXPECT_EQ(seen.selections.size(), 3u);
}

TEST_F(FaceSelection, FacesAreFoundByNameAndKnownByTheirKernelType) {
  tag_t found = 99;
  EXPECT_EQ(SEL_process_name_selection("POCKET_FLOOR", {SEL_TYPE_FACE}, &found), 1);
  EXPECT_EQ(found, part.pocket_floor);
  // The lookup before left a real tag in found, so these rows also show that a miss overwrites the
  // output with NULL_TAG.
  for (const char* name : {"BLOCK", "", "NOPE"}) {
    EXPECT_EQ(SEL_process_name_selection(name, {SEL_TYPE_FACE}, &found), 0) << name;
    EXPECT_EQ(found, NULL_TAG) << name;
  }
  struct Row {
    tag_t tag;
    int type;
  };
  // A body and tag 0 are no faces and give type 0 instead of an error.
  const Row rows[] = {{part.top, PX_FACE_PLANAR}, {part.holes[2], PX_FACE_CYLINDRICAL}, {part.body, 0}, {0, 0}};
  for (const Row& row : rows) EXPECT_EQ(PX_face_ask_type(row.tag), row.type) << row.tag;
}

TEST_F(FaceSelection, ClearingTheAttentionDisplayTakesHighlightsAndTemporaryShapesAway) {
  DSS_HILT_highlight_object(part.top);
  DSS_HILT_highlight_object(part.holes[0]);
  const double origin[3] = {0, 0, 5}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  DSS_TEMP_display_plane(DSS_TEMP_view_spec_s{}, origin, matrix, 0.3);
  // Fatal, since the next line reads element 0.
  ASSERT_EQ(host::geom::temp_displays().size(), 1u);
  EXPECT_EQ(host::geom::temp_displays()[0].kind, host::geom::TempDisplay::Kind::Plane);
  DSS_ATTN_clear_all();
  EXPECT_FALSE(host::geom::is_highlighted(part.top));
  EXPECT_FALSE(host::geom::is_highlighted(part.holes[0]));
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Unhighlight), 2) << "one record per highlight taken off";
  EXPECT_TRUE(host::geom::temp_displays().empty());
}

}  // namespace
