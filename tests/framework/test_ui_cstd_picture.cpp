/*
 * Runs a small sample dialog through the scripted toolkit and checks which picture file its
 * picture entries hold. The fixture points the auxiliary directory at a scratch directory and
 * writes a few TIFF files there, each ten rows high and with its own width, so a value such as
 * "30x10" tells which file was loaded. A test queues the user's actions on ui first, then runs the
 * list, then reads the entry values recorded when the dialog came up and when it closed. The cases
 * cover the file name table, page switches, numbers out of range, unreadable files and pictures
 * turned off.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/ui_cstd_picture.hpp"
#include "host/context.hpp"
#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host_test.hpp"
#include "sample_dialog.hpp"
#include "tiff_writer.hpp"

namespace {

using host::testing::ScratchDir;

// Pictures of distinct widths, so that the entry's value tells which was shown.
void write_picture(const std::filesystem::path& images, int number, int width) {
  host::testing::TiffLayout layout;
  layout.width = width;
  layout.height = 10;
  host::testing::write_file(images / UI_CSTD_picture_file(number), host::testing::tiff_bytes(layout));
}

class PictureTest : public host::testing::HostTest {
 protected:
  PictureTest() {
    std::filesystem::create_directories(images);
    // Must be in place before a dialog runs, since the picture directory is taken from it; once it
    // is unset the directory is an empty string.
    host::env_set_overlay("ZQII_CAM_AUXILIARY_DIR", aux.path().string());
    write_picture(images, UI_CSTD_kNoPicture, 10);
    write_picture(images, 3, 20);
    write_picture(images, 4, 30);
    write_picture(images, 182, 40);
  }
  // Entries: @0 page Strategy, @1 Value, @2 Pattern, @3 picture, @4 page end,
  //          @5 page Stock, @6 Toggle, @7 picture, @8 page end.
  std::vector<CAM_item_id_s> paged(const char* first_picture = "3") {
    // The label of the Pictured item is its base picture number, and the index of the chosen
    // option is added to it: "3" with Second, option 1, asks for picture 4, which is 30 wide.
    return sample::items({{UI_CSTD_ITEM_START_PAGE, "Strategy"},
                          {sample::kValue, ""},
                          {sample::kPictured, first_picture},
                          {UI_CSTD_ITEM_PICTURE, ""},
                          {UI_CSTD_ITEM_END_PAGE, ""},
                          {UI_CSTD_ITEM_START_PAGE, "Stock"},
                          {sample::kToggle, "Use Stock"},
                          {UI_CSTD_ITEM_PICTURE, ""},
                          {UI_CSTD_ITEM_END_PAGE, ""}});
  }
  std::string value_at_close(std::size_t dialog, int index) { return ui.dialogs().at(dialog).at_close.at(index).value; }
  std::string value_at_show(std::size_t dialog, int index) { return ui.dialogs().at(dialog).at_show.at(index).value; }

  ScratchDir aux;
  // Initialised from aux, so it has to stay declared after it: members are built in the order of
  // their declaration.
  std::filesystem::path images = aux.path() / "images";
  sample::DialogFixture f;
};

TEST_F(PictureTest, PictureFileTableHoldsTheNumberedNames) {
  std::set<std::string> names;
  for (int i = 0; i < UI_CSTD_kPictureCount; ++i) {
    std::string name = UI_CSTD_picture_file(i);
    EXPECT_EQ(name.substr(0, 3), "cd_");
    EXPECT_EQ(name.substr(name.size() - 4), ".tif");
    names.insert(name);
  }
  // The set drops duplicates, so this size also proves that no two numbers share a file name.
  EXPECT_EQ(names.size(), 183u);
  struct Case {
    int number;
    const char* name;
  } cases[] = {{0, "cd_no_picture.tif"},        {3, "cd_cut_direction_0.tif"},
               {7, "cd_cut_direction_4.tif"},   {12, "cd_cut_angle.tif"},
               {49, "cd_wall_cleanup_3.tif"},   {93, "cd_stepover_type_5.tif"},
               {179, "cd_simplify_shape_0.tif"}, {182, "cd_new_picture.tif"}};
  for (const Case& c : cases) EXPECT_STREQ(UI_CSTD_picture_file(c.number), c.name) << c.number;
  EXPECT_EQ(UI_CSTD_picture_file(-1), nullptr);
  EXPECT_EQ(UI_CSTD_picture_file(183), nullptr);
}

TEST_F(PictureTest, EachPageShowsThePictureOfItsOwnItems) {
  auto list = paged();
  ui.set("Pattern", "Second").page("Stock").page("Strategy").ok();
  f.run(list);
  const auto& r = ui.dialogs()[0];
  EXPECT_EQ(r.at_show[3].kind, MT_KIND_COMPONENT);
  EXPECT_EQ(value_at_show(0, 3), "10x10");  // nothing chosen yet: the no-picture image
  EXPECT_EQ(value_at_show(0, 7), "10x10");
  EXPECT_EQ(r.focus_at_show, 1);
  EXPECT_EQ(value_at_close(0, 3), "30x10");  // picture 3 + option 1
  EXPECT_EQ(value_at_close(0, 7), "10x10");
  EXPECT_EQ(r.focus_at_close, 2);  // back on the page: the item whose picture is shown
}

TEST_F(PictureTest, SwitchedPageFocusesItsFirstSensitiveInput) {
  auto list = paged();
  ui.page("Stock").ok();
  f.run(list);
  EXPECT_EQ(ui.dialogs()[0].focus_at_close, 6);
  EXPECT_EQ(value_at_close(0, 7), "10x10");
}

TEST_F(PictureTest, PreviewOfAnItemOffTheCurrentPageChangesNothing) {
  auto list = paged();
  // Stock is the current page by now, so the change to Pattern over on Strategy must leave both
  // picture entries as they were.
  ui.page("Stock").set("Pattern", "Second").ok();
  f.run(list);
  EXPECT_EQ(value_at_close(0, 3), "10x10");
  EXPECT_EQ(value_at_close(0, 7), "10x10");
}

TEST_F(PictureTest, NumbersPastTheTableShowTheNoPictureImage) {
  auto list = paged("181");
  ui.set("Pattern", "Second").ok();  // 182, the last picture
  f.run(list);
  EXPECT_EQ(value_at_close(0, 3), "40x10");
  ui.set("Pattern", "Third").ok();  // 183: not a picture number
  f.run(list);
  EXPECT_EQ(value_at_close(1, 3), "10x10");
  bool noted = false;
  // The fallback has to leave a trace: some log line must name the rejected number.
  for (const auto& line : ctx().log()) noted = noted || line.find("183") != std::string::npos;
  EXPECT_TRUE(noted);
}

TEST_F(PictureTest, UnreadablePictureFallsBackAndThenClears) {
  host::testing::write_file(images / UI_CSTD_picture_file(4), {'I', 'I', 42, 0, 8, 0, 0});  // truncated
  auto list = paged();
  ui.set("Pattern", "Second").ok();
  f.run(list);
  // Picture 4 cannot be read, so the entry gets the no-picture image of width 10 instead.
  EXPECT_EQ(value_at_close(0, 3), "10x10");

  std::filesystem::remove(images / UI_CSTD_picture_file(UI_CSTD_kNoPicture));
  // First asks for picture 3, whose file is still intact, before Second asks for the truncated
  // picture 4. An empty value at close therefore means that a failed load also removes what was
  // there before.
  ui.set("Pattern", "First").set("Pattern", "Second").ok();
  f.run(list);
  EXPECT_EQ(value_at_show(1, 3), "");  // nothing readable: the picture is cleared
  EXPECT_EQ(value_at_close(1, 3), "");
}

TEST_F(PictureTest, WithoutAuxiliaryDirectoryThePictureStaysEmpty) {
  host::env_unset_overlay("ZQII_CAM_AUXILIARY_DIR");
  EXPECT_EQ(UI_CSTD_picture_directory(), "");
  auto list = paged();
  ui.set("Pattern", "Second").ok();
  f.run(list);
  EXPECT_EQ(value_at_close(0, 3), "");
}

TEST_F(PictureTest, PicturesSwitchedOffAddNoEntryAndPreviewDoesNothing) {
  // Has to be set before the run, because it decides whether picture entries are added while the
  // dialog is built.
  host::set_customer_default("dialog_show_pics", 0);
  auto list = paged();
  ui.set("Pattern", "Second").page("Stock").ok();
  f.run(list);
  for (int kind : ui.dialogs()[0].kinds()) EXPECT_NE(kind, MT_KIND_COMPONENT);
  // The option change and the page switch must still work with no picture entry to update.
  EXPECT_EQ(ui.dialogs()[0].answer, MT_ANSWER_OK);
}

}  // namespace
