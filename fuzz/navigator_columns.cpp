// The navigators' column layouts in the user's registry: the column list
// and the frozen columns of each stored view, read when a navigator opens
// (the operation navigator's views, then the inspection navigator's).
// Input: one line per value, first the four operation navigator views'
// column lists, then the inspection navigator's four, then the frozen
// columns of the eight in the same order. A further line is the feature
// navigator's details-panel "Column Headers" value: its entries, written
// again and read back, must be the same entries.
#include "feature_navigator/ui_mfnav_properties.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "fuzz_common.hpp"
#include "host/om/object_model.hpp"
#include "host/registry.hpp"
#include "host/toolkit/tree_render.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_inspont_columns.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "sample_setup.hpp"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kViews = 4;

std::string key_of(int k) { return k < kViews ? UI_ONT__registry_key(k) : UI_INSPONT__registry_key(k - kViews); }

template <typename App>
void open_and_show(host::testing::SampleSession& sample, App* app) {
  UI_ONT_s* ont = app->Ask_UI_ONT();
  sample.record().ont = ont;
  UI_ONT_reset_setup(ont, &sample.setup());
  for (int view = 0; view < kViews; ++view)
    if (TL_tree_list* list = app->AskTreeList(view)) host::tl::render_tree_list(list);
  sample.record().ont = nullptr;
  OM_delete_object(app);
}

// The details panel's entries read, written and read again: the same.
void check_details_headers(const std::string& value) {
  const std::vector<UI_MFNAV_column_header_s> read = UI_MFNAV_parse_column_headers(value);
  std::vector<UI_MFNAV_column_header_s> titled;
  for (const UI_MFNAV_column_header_s& e : read)
    if (e.has_title) titled.push_back(e);
  const std::vector<UI_MFNAV_column_header_s> again =
      UI_MFNAV_parse_column_headers(UI_MFNAV_format_column_headers(titled));
  bool same = again.size() == titled.size();
  for (std::size_t i = 0; same && i < again.size(); ++i)
    same = again[i].title == titled[i].title && again[i].shown == titled[i].shown && again[i].width == titled[i].width;
  if (!same) {
    std::fprintf(stderr, "details column headers do not read back: %s\n", value.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  std::istringstream in{std::string(camui::fuzz::as_text(data, size))};
  std::string line;
  for (int k = 0; k < 4 * kViews && std::getline(in, line); ++k) {
    const int view = k % (2 * kViews);
    if (k < 2 * kViews) {
      REG_store_string(key_of(view), "Column Headers", line);
    } else {
      char* end = nullptr;
      const long frozen = std::strtol(line.c_str(), &end, 10);
      if (end != line.c_str()) REG_store_int(key_of(view), "FrozenColumns", static_cast<int>(frozen));
    }
  }
  if (std::getline(in, line)) check_details_headers(line);
  host::testing::SampleSession sample;
  UI_ZID_arssion_s cam_session{};
  cam_session.ui_setup = &sample.record();
  UI_ZID_art_session(&cam_session);
  open_and_show(sample, ZQS::UI_ONT_appFactory::create(&sample.setup()));
  open_and_show(sample, ZQS::CamUI::InspOntFactory::Create(&sample.setup()));
  UI_ZID_art_session(nullptr);
  return 0;
}
