// A navigator over the sample setup, as the host makes one: the CAM UI
// session holds the setup's interface record, the record holds the
// navigator handle, and the views are built from the setup.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/param.hpp"
#include "host/ring.hpp"
#include "host/toolkit/tree_render.hpp"
#include "host/toolkit/treelist.hpp"
#include "host_test.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_ont_item.hpp"
#include "platform/ring.hpp"
#include "sample_setup.hpp"

namespace navigator_testing {

// A ring of the objects, in the order given.
inline platform::RingPtr ring_of(std::initializer_list<PARAM*> objects) {
  platform::RingPtr ring(RING_create_private(__FILE__, __LINE__));
  for (PARAM* object : objects) RING_append(ring.get(), RING_KIND_OBJECT, object);
  return ring;
}

class NavigatorTest : public host::testing::HostTest {
 protected:
  explicit NavigatorTest(bool build = true) {
    session.ui_setup = &sample.record();
    UI_ZID_art_session(&session);
    if (build) Open();
  }
  ~NavigatorTest() override {
    Close();
    UI_ZID_art_session(nullptr);
  }
  void Open() {
    app = ZQS::UI_ONT_appFactory::create(&sample.setup());
    ont = app->Ask_UI_ONT();
    sample.record().ont = ont;
    UI_ONT_reset_setup(ont, &sample.setup());
  }
  void Close() {
    if (!app) return;
    sample.record().ont = nullptr;
    OM_delete_object(app);
    app = nullptr;
    ont = nullptr;
  }

  TL_tree_list* list(int view) const { return app->AskTreeList(view); }
  // Shows the view and selects exactly the objects there, in the order given.
  void select_in_view(int view, std::initializer_list<PARAM*> objects) {
    UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(view));
    ont->view = view;
    ASSERT_EQ(UI_ONT_select_nodes(ont, ring_of(objects).get(), false), 0);
  }
  TL_item_s* row(int view, const PARAM* object) const { return app->AskRowOfObject(view, object); }
  std::string render(int view) const { return host::tl::render_tree_list(list(view)); }
  // The names shown by a row's children, in order.
  std::vector<std::string> children(int view, const PARAM* object) const {
    std::vector<std::string> out;
    TL_tree_list* l = list(view);
    for (TL_item_s* child = TL_ask_first_child(l, row(view, object)); child; child = TL_ask_next_sibling(l, child))
      out.push_back(TL_ask_cell_text(l, child, 0));
    return out;
  }
  const host::testing::SampleObjects& objects() { return sample.objects(); }
  SETUP& setup() { return sample.setup(); }

  host::testing::SampleSession sample;
  UI_ZID_arssion_s session{};
  ZQS::UI_ONT_app* app = nullptr;
  UI_ONT_s* ont = nullptr;
};

}  // namespace navigator_testing
