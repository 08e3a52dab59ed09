// The navigators' column layouts in the user's registry: the column list
// and the frozen columns of each stored view, read when a navigator opens
// (the operation navigator's views, then the inspection navigator's).
// Input: one line per value, first the four operation navigator views'
// column lists, then the inspection navigator's four, then the frozen
// columns of the eight in the same order.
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
  host::testing::SampleSession sample;
  UI_ZID_arssion_s cam_session{};
  cam_session.ui_setup = &sample.record();
  UI_ZID_art_session(&cam_session);
  open_and_show(sample, ZQS::UI_ONT_appFactory::create(&sample.setup()));
  open_and_show(sample, ZQS::CamUI::InspOntFactory::Create(&sample.setup()));
  UI_ZID_art_session(nullptr);
  return 0;
}
