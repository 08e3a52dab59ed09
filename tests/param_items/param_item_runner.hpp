// For the item tests: runs a parameter dialog over a list of items as the
// framework runs every parameter dialog (create, load, build, show, store,
// activate), keeps the running dialog at hand for host code run while it
// waits, and provides numbered preview pictures whose height tells their
// number.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui_cstd_picture.hpp"
#include "framework/ui_param.hpp"
#include "host/cam/param.hpp"
#include "host/env.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/transcript.hpp"
#include "tiff_writer.hpp"

namespace param_item_test {

using ItemList = std::vector<std::pair<int, const char*>>;

// The dialog run_items shows; null when none is up.
inline UI_PARAM_s*& running_dialog() {
  static UI_PARAM_s* dialog = nullptr;
  return dialog;
}

// The toolkit handle of the running dialog once it is shown; null otherwise.
inline MT_dialog_s* running_handle() {
  UI_PARAM_s* dialog = running_dialog();
  return dialog && dialog->head.cb_data ? dialog->head.cb_data->dialog : nullptr;
}

// The custom item of an id in the running dialog (entry 49); null when none.
inline UI_CSTD_custom_item_s* running_item(int id) {
  UI_PARAM_s* dialog = running_dialog();
  return dialog ? UI_CSTD_entry<49>(&dialog->head)(&dialog->head, id) : nullptr;
}

// Runs the items in a dialog made (with its pool) for the run, which deletes
// it, under the title.
inline int run_items_in(UI_PARAM_s* dialog, const ItemList& items, const char* title = "Items") {
  std::vector<CAM_item_id_s> list(items.size());
  for (std::size_t k = 0; k < items.size(); ++k) UI_CSTD_set_item_id(&list[k], items[k].first, items[k].second);
  // The dialog goes on every way out, a failed script step's too.
  struct Running {
    UI_PARAM_s* dialog;
    ~Running() {
      running_dialog() = nullptr;
      UI_CSTD_entry<2>(&dialog->head)(&dialog->head);
    }
  } running{dialog};
  running_dialog() = dialog;
  return UI_CSTD_entry<50>(&dialog->head)(&dialog->head, list.data(), static_cast<int>(list.size()), nullptr,
                                          title, "Specify values", nullptr);
}

// Runs the items over the object in a dialog of the class (UI_PARAM when null)
// under the title.
inline int run_items(ZQS::PARAM* object, const ItemList& items, DescriptorWord* cls = nullptr,
                     const char* title = "Items") {
  CMEM_pool_s* pool = CMEM_private_create_pool("item test", 1024);
  auto* dialog =
      UI_CSTD_new_instance<UI_PARAM_s>(pool, cls ? cls : UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
  dialog->param = object;
  return run_items_in(dialog, items, title);
}

// The entries the items built, without the dialog-level hooks of the run.
inline std::vector<host::EntrySnapshot> inputs(const std::vector<host::EntrySnapshot>& entries) {
  std::vector<host::EntrySnapshot> out;
  for (const auto& e : entries)
    if (e.kind < MT_KIND_APPLY_HOOK || e.kind == MT_KIND_COMPONENT) out.push_back(e);
  return out;
}

// Picture files 0..182 as the dialogs find them: each 20 pixels wide and
// 10 + its number high, so that what a picture entry shows tells the number.
class PictureFiles {
 public:
  explicit PictureFiles(std::initializer_list<int> numbers) {
    const std::filesystem::path images = aux_.path() / "images";
    std::filesystem::create_directories(images);
    host::env_set_overlay("ZQII_CAM_AUXILIARY_DIR", aux_.path().string());
    for (int number : numbers) {
      host::testing::TiffLayout layout;
      layout.width = 20;
      layout.height = 10 + number;
      host::testing::write_file(images / UI_CSTD_picture_file(number), host::testing::tiff_bytes(layout));
    }
  }
  // What the picture entry shows for a number.
  static std::string shown(int number) { return "20x" + std::to_string(10 + number); }

 private:
  host::testing::ScratchDir aux_;
};

}  // namespace param_item_test
