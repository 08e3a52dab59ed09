// Verbs of the manufacturing palette: the palette of a library class lists
// its template parts with their labels and images; dropping an entry shows
// whether the Manufacturing application starts with it, and with what.
// The library class "MILL_TEMPLATES" holds the sample template parts.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "framework/ui_cam_pal.hpp"
#include "host/cam/cam_lib.hpp"
#include "host/palette/palette.hpp"
#include "host/pool.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"
#include "sample_templates.hpp"

namespace demo {
namespace {

constexpr int kManufacturingButton = 12303;

PAL__window_info_s* g_window = nullptr;

// The palette module, registered once the first palette opens (as the host
// calls the library's start-up once), with the sample library class.
void start_palette() {
  static bool started = false;
  if (started) return;
  started = true;
  const std::string dir = host::testing::sample_template_dir("metric");
  host::cam::set_library_class("MILL_TEMPLATES", {{"TPL_GENERAL", dir + "/general.prt", "mill_general", "General"},
                                                  {"TPL_HOLES", dir + "/hole_making.prt", "hole_making", "Hole Making"},
                                                  {"TPL_CONTOUR", dir + "/mill_contour.prt", "mill_contour", "Contour Mill"}});
  host::add_menubar_button({kManufacturingButton, "Manufacturing", "Manufacturing"});
  UI_CAM_pal_init_module();
}

void palette(Console& console, const std::vector<std::string>& operands) {
  start_palette();
  std::string spec = operands[0];
  PAL__window_info_s* window = UI_CAM_pal_setup_palette(spec.data());
  if (!window) {
    console.out() << "(no palette opened)\n";
    return;
  }
  g_window = window;
  const host::xml::Node root = window->document.root();
  console.out() << "palette \"" << root.attribute("title").value_or("") << "\"\n";
  const auto entries = host::palette::entries(window);
  if (entries.empty()) console.out() << "  (no entries)\n";
  for (const host::xml::Node& entry : entries)
    console.out() << "  " << entry.attribute("id").value_or("?") << "  " << entry.attribute("label").value_or("")
                  << "  image " << entry.attribute("image").value_or("")
                  << (entry.attribute("imageType") ? " (" + *entry.attribute("imageType") + ")" : std::string()) << "\n";
}

void drop(Console& console, const std::vector<std::string>& operands) {
  if (!g_window) {
    console.refuse("no palette is open (type: palette CLASS|definition|handler)");
    return;
  }
  const int answer = host::palette::drop(g_window, operands[0]);
  if (answer == PAL_ERROR_NO_ENTRY) {
    console.refuse("the palette has no entry \"" + platform::excerpt(operands[0]) + "\"");
    return;
  }
  if (answer != 0) {
    console.out() << "drop refused\n";
    return;
  }
  // The Manufacturing application's start-up takes the template.
  char* file = nullptr;
  char* reference = nullptr;
  char* type = nullptr;
  if (!UI_CAM_pal_get_dropped_node(&file, &reference, &type)) {
    console.out() << "(nothing dropped)\n";
    return;
  }
  std::unique_ptr<char, void (*)(void*)> f(file, SM_free), r(reference, SM_free), t(type, SM_free);
  console.out() << "Manufacturing starts with the template " << f.get() << " (library reference " << r.get()
                << ", type template " << t.get() << ")\n";
}

const VerbArea kPalette(
    "Palette",
    {
        {"palette", "CLASS|definition|handler",
         "open the manufacturing palette of a library class and list its entries (labels with units, preview "
         "images)",
         1, 1, palette},
        {"drop", "ENTRY",
         "drop a palette entry (its id or label) on the work part: the Manufacturing application starts with that "
         "template, or the drop is refused with the library's message",
         1, 1, drop},
    },
    "  the definition and handler files are found on $ZQII_CAM_RESOURCE_DIR\n");

}  // namespace
}  // namespace demo
