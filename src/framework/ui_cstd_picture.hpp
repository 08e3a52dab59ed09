// The preview picture of a dialog (item 1015): a picture entry of the
// toolkit's picture component showing one of the numbered dialog pictures
// from the auxiliary directory's "images" folder, chosen by the items of the
// current page.
#pragma once

#include <string>

#include "framework/ui_cstd.hpp"

constexpr int UI_CSTD_kPictureWidth = 250;
constexpr int UI_CSTD_kPictureHeight = 200;
constexpr int UI_CSTD_kPictureCount = 183;  // numbers 0 to 182
constexpr int UI_CSTD_kNoPicture = 0;      // "cd_no_picture.tif", also the fallback

struct UI_CSTD_picture_data_s {
  int picture;     // picture number, 0 = none chosen yet
  int index;       // toolkit index of the picture entry
  int shown_item;  // toolkit index of the item whose picture is shown, 0 = not yet set
  std::string directory;
  UI_CSTD_s* dialog;
};

// File name of a picture number; null outside 0 to 182.
const char* UI_CSTD_picture_file(int picture);

// The picture directory: ZQII_CAM_AUXILIARY_DIR + "/images/", empty when the variable is not set.
std::string UI_CSTD_picture_directory();

UI_CSTD_picture_data_s* UI_CSTD_create_picture_data(UI_CSTD_s* dialog);
int UI_CSTD_build_picture(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_picture_data_s* data, int index);

// Shows picture `picture` for the item at toolkit index `item_index` in the
// picture entry that serves the current page. A number outside 0 to 182
// shows the no-picture image.
void UI_CSTD_preview_picture(MT_dialog_s* session, UI_CSTD_s* dialog, int item_index, int picture);

// A property page starting at toolkit index `page_start` was switched to:
// places the focus and the picture of that page.
void UI_CSTD__page_switch(MT_dialog_s* session, UI_CSTD_s* dialog, int page_start);
