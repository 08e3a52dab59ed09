// A navigator over the sample setup with the sample template set, and small
// create dialogs made of the entries the create dialogs share (the groups,
// Type, Subtype, the location menus and Name) followed by the shared handler
// items, shown modelessly beside the navigator.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/session.hpp"
#include "host/toolkit/dialog.hpp"
#include "navigator/ui_ont_create_dialog.hpp"
#include "navigator_fixture.hpp"
#include "sample_templates.hpp"

namespace create_dialog_test {

using navigator_testing::NavigatorTest;

class CreateDialogTest : public NavigatorTest {
 protected:
  CreateDialogTest() {
    host::testing::use_sample_templates();
    ZID_arssion_set_current(&cam_session);
    UI_ONT__release_creation_states();
  }
  ~CreateDialogTest() override {
    UI_ONT__release_creation_states();
    ZID_arssion_set_current(nullptr);
  }

  // What an entry of a test dialog stands for; the state's toolkit
  // positions are set from it.
  enum class Role {
    type_group,
    subtype_group,
    location_group,
    name_group,
    group_end,
    type,
    subtype,
    location,
    geometry,
    tool,
    method,
    name,
  };
  struct Entry {
    Role role;
    std::string label;
    std::vector<std::string> options = {};
    bool sensitive = true;
  };

  // Shows a dialog of the entries and the shared handler items; modeless
  // beside the navigator as the create dialogs are, or modal to stand for
  // an object dialog that is open. The menus are bound to the state's
  // indexes, the palette to subtype_value and the name field to name_value.
  int run_entries(UI_ONT_creation_state_s* state, const std::vector<Entry>& entries, bool modeless = true) {
    state->ont = ont;
    std::vector<MT_item_s> items(entries.size());
    UI_ONT_creation_positions_s& at = state->positions;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      MT_item_s& item = items[i];
      const int index = static_cast<int>(i);
      const auto menu = [&](int* position, int* bound) {
        MT_initialize_item(&item, MT_KIND_OPTION_MENU, e.label.c_str());
        item.options = e.options;
        item.int_value = bound;
        *position = index;
      };
      const auto group = [&](int* position) {
        MT_initialize_item(&item, MT_KIND_COLLAPSIBLE_BEGIN, e.label.c_str());
        *position = index;
      };
      switch (e.role) {
        case Role::type_group: group(&at.type_group); break;
        case Role::subtype_group: group(&at.subtype_group); break;
        case Role::location_group: group(&at.location_group); break;
        case Role::name_group: group(&at.name_group); break;
        case Role::group_end: MT_initialize_item(&item, MT_KIND_COLLAPSIBLE_END, ""); break;
        case Role::type: menu(&at.type_menu, &state->template_index); break;
        case Role::location: menu(&at.location_menu, &state->location_index); break;
        case Role::geometry: menu(&at.geometry_menu, &state->geometry_index); break;
        case Role::tool: menu(&at.tool_menu, &state->tool_index); break;
        case Role::method: menu(&at.method_menu, &state->method_index); break;
        case Role::subtype:
          MT_initialize_item(&item, MT_KIND_ICON_RADIO, e.label.c_str());
          item.options = e.options.empty() ? state->subtype_names : e.options;
          item.int_value = &subtype_value;
          at.subtype_palette = index;
          break;
        case Role::name:
          MT_initialize_item(&item, MT_KIND_TEXT, e.label.c_str());
          item.text_value = &name_value;
          at.name_field = index;
          break;
      }
      item.sensitive = e.sensitive;
    }
    UI_ONT__attach_creation_attributes(&items, state);
    UI_ONT__append_creation_handler_items(&items, state, app);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    if (modeless) attrs.flags |= MT_DLG_FLAG_MODELESS;
    return mtDialogExtended("", "Create Test", static_cast<int>(items.size()), items.data(), &attrs);
  }

  // Type, Subtype, Location and Name.
  int run_dialog(UI_ONT_creation_state_s* state, const std::vector<std::string>& types,
                 const std::vector<std::string>& locations, bool modeless = true) {
    return run_entries(state,
                       {{Role::type, "Type", types},
                        {Role::subtype, "Subtype"},
                        {Role::location, "Location", locations},
                        {Role::name, "Name"}},
                       modeless);
  }

  int subtype_value = 0;
  std::string name_value;
  ZID_arssion cam_session;
};

}  // namespace create_dialog_test
