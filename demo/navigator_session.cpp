#include "navigator_session.hpp"

#include <cstddef>
#include <ostream>

#include "console.hpp"
#include "demo_session.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/om/object_model.hpp"
#include "host/registry.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/web_browser.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"
#include "sample_setup.hpp"

namespace demo {
namespace {

std::ostream* g_out = nullptr;  // where the host's commands report, while the session runs

void switch_view(UI_ONT_s* ont, int view) { UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(view)); }

// The page the browser shows after the export, or a note that it showed none.
void export_to_browser(UI_ONT_s* ont) {
  const std::size_t before = host::shown_urls().size();
  UI_ONT_export_to_browser(ont);
  if (host::shown_urls().size() == before) {
    *g_out << "(nothing was exported)\n";
    return;
  }
  *g_out << "the browser shows " << host::shown_urls().back().url << "\n";
}

// What the host runs for the main menubar's navigator buttons.
struct ButtonCommand {
  int button;
  const char* label;
  void (*run)(UI_ONT_s* ont);  // null: the demo host offers no such command
};

constexpr ButtonCommand kButtonCommands[] = {
    {19459, "Program Order View", [](UI_ONT_s* ont) { switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW); }},
    {19460, "Machining Method View", [](UI_ONT_s* ont) { switch_view(ont, UI_ONT_MACHINING_METHOD_VIEW); }},
    {19461, "Geometry View", [](UI_ONT_s* ont) { switch_view(ont, UI_ONT_GEOMETRY_VIEW); }},
    {19462, "Machine Tool View", [](UI_ONT_s* ont) { switch_view(ont, UI_ONT_MACHINE_TOOL_VIEW); }},
    {19463, "Configure...", [](UI_ONT_s*) { UI_ONT_properties(UI_ONT_PROPERTY_PAGE_COLUMNS); }},
    {19466, "Properties", [](UI_ONT_s*) { UI_ONT_properties(UI_ONT_PROPERTY_PAGE_GENERAL); }},
    {19553, "Expand All", [](UI_ONT_s* ont) { UI_ONT_do_expand_all_nodes(ont, true); }},
    {19554, "Collapse All", [](UI_ONT_s* ont) { UI_ONT_do_expand_all_nodes(ont, false); }},
    {19555, "Export to Browser", export_to_browser},
    {19481, "Find Object", nullptr},
    {19510, "Create Filter", nullptr},
    {19511, "Apply Filter", nullptr},
    {19561, "Export to Spreadsheet", nullptr},
};

void run_button(int button) {
  for (const ButtonCommand& command : kButtonCommands) {
    if (command.button != button) continue;
    if (command.run)
      command.run(UI_CAM_ask_navigation());
    else
      *g_out << "(the demo host offers no \"" << command.label << "\" command)\n";
    return;
  }
}

// The buttons' commands bound for the session; a button without a command
// is made insensitive, so that the navigator's menus leave it out.
class MenubarCommands {
 public:
  explicit MenubarCommands(std::ostream& out) {
    g_out = &out;
    for (const ButtonCommand& command : kButtonCommands) {
      host::set_menubar_command(command.button, run_button);
      if (!command.run) MB_set_sensitivity(MB_ask_main_menubar(), command.button, false);
    }
  }
  ~MenubarCommands() {
    for (const ButtonCommand& command : kButtonCommands) host::set_menubar_command(command.button, {});
    g_out = nullptr;
  }
  MenubarCommands(const MenubarCommands&) = delete;
  MenubarCommands& operator=(const MenubarCommands&) = delete;
};

// The navigator of the setup, found through the setup's interface record
// while it lives.
class Navigator {
 public:
  Navigator(SETUP& setup, UI_SETUP_s& record) : record_(record), app_(ZQS::UI_ONT_appFactory::create(&setup)) {
    record_.ont = app_->Ask_UI_ONT();
  }
  ~Navigator() {
    record_.ont = nullptr;
    OM_delete_object(app_);
  }
  Navigator(const Navigator&) = delete;
  Navigator& operator=(const Navigator&) = delete;
  ZQS::UI_ONT_app* app() const { return app_; }
  UI_ONT_s* handle() const { return app_->Ask_UI_ONT(); }

 private:
  UI_SETUP_s& record_;
  ZQS::UI_ONT_app* app_;
};

// Where the layouts went: the registry file, or the hive in memory.
void report_storage(std::ostream& out) {
  const auto file = host::registry_file();
  out << "column layouts stored in ";
  if (!file)
    out << "the registry in memory only (" << host::kRegistryDirVariable << " is not set)\n";
  else if (!host::registry_file_writable())
    out << "the registry in memory only (the file " << file->string() << " could not be read)\n";
  else
    out << file->string() << "\n";
}

}  // namespace

int run_navigator_session(Console& console) {
  std::ostream& out = console.out();
  host::testing::SampleSession sample;
  CamUiSession session(sample.record());
  MenubarCommands commands(out);
  Navigator navigator(sample.setup(), sample.record());
  UI_ONT_reset_setup(navigator.handle(), &sample.setup());
  UI_CAM_show_navigation();
  out << "CAM session: the sample setup with its Operation Navigator (type help)\n";
  console.showTree(true);

  if (!console.run()) out << "(end of input: the session closes)\n";
  navigator.app()->StoreStatus();
  report_storage(out);
  return 0;
}

}  // namespace demo
