// What the machining-data fuzz targets share: a CAM session made current for
// one input and the machining-data store over copies of the sample
// libraries, made and loaded; the store ends and the session stops being
// current when it goes.
#pragma once

#include <filesystem>

#include "host/cam/session.hpp"
#include "sample_libraries.hpp"
#include "tools/ui_mcd_store.hpp"

namespace camui::fuzz {

class SampleMcdStore {
 public:
  // The sample libraries are copied into "libraries" below `directory`.
  explicit SampleMcdStore(const std::filesystem::path& directory) {
    ZID_arssion_set_current(&session_);
    host::testing::use_sample_data_libraries(directory / "libraries");
    ui_mcd_create_store();
    loaded_ = ui_mcd_load_all();
  }
  ~SampleMcdStore() {
    ui_mcd_delete_store();
    ZID_arssion_set_current(nullptr);
  }
  SampleMcdStore(const SampleMcdStore&) = delete;
  SampleMcdStore& operator=(const SampleMcdStore&) = delete;

  // Whether the libraries loaded into a usable store.
  bool loaded() const { return loaded_; }

 private:
  ZID_arssion session_;
  bool loaded_ = false;
};

}  // namespace camui::fuzz
