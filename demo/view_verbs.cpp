// Verbs of the display layout an object remembers: its Save View item in a
// dialog of its own (the layout and, on request, the layer settings saved
// under a name), another layout opened or another work layer made, and the
// object's layout restored. The area's watcher prints the current layout,
// its views and the work layer whenever a step changed them.
#include <exception>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console.hpp"
#include "demo_param.hpp"
#include "framework/ui_cstd.hpp"
#include "framework/ui_param.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/layouts.hpp"
#include "host/legacy/layers.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "operation/param_view_state.hpp"
#include "param_items/ui_param_view_state.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

using ZQS::PARAM;

// Console verbs that save, restore and switch what the display shows: layout, views and work
// layer. The object verbs resolve their operand through view_object_named, which refuses on the
// console and returns null, so the caller only has to return. The current state is put into one
// line of text by layout_text, which serves both the layouts verb and the watcher. The watcher
// compares that line with the one it kept from its previous call, so verbs that change the display
// need not report it themselves.
PARAM* view_object_named(Console& console, const std::string& name) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* object = setup ? setup->find(name) : nullptr;
  if (!object) console.refuse("the setup has no object named '" + platform::excerpt(name) + "'");
  return object;
}

// The object's Save View item in a parameter dialog of its own.
void save_view(Console& console, const std::vector<std::string>& operands) {
  PARAM* object = view_object_named(console, operands[0]);
  if (!object) return;
  const std::pair<int, const char*> items[] = {{UI_PARAM_kSaveViewItem, "Save View"}};
  // Kept in a named string because the dialog gets a pointer into it, which has to stay valid
  // until run_item_dialog returns.
  const std::string title = "Save View - " + object->name();
  demo::run_item_dialog(object, items, "save view", title.c_str(), "Save the layout");
  // Reports what the object holds now, not how the dialog was answered, so a layout name saved on
  // an earlier occasion is printed too.
  if (object->has_attribute(PARAM_kViewLayoutName))
    console.out() << object->name() << ": layout " << object->ask_string(PARAM_kViewLayoutName) << "\n";
  else
    console.out() << object->name() << ": no layout saved\n";
}

void restore_view(Console& console, const std::vector<std::string>& operands) {
  PARAM* object = view_object_named(console, operands[0]);
  if (!object) return;
  PARAM_restore_view_state(object);
  console.out() << object->name() << ": view restored\n";
}

void open_layout(Console& console, const std::vector<std::string>& operands) {
  tag_t layout = NULL_TAG;
  // A nonzero result means the name was not found; the tag is used only after a result of 0.
  // Nothing is printed on success, as the watcher shows the new layout.
  if (ES_find_layout_from_name(operands[0].c_str(), &layout) != 0) {
    console.refuse("the part has no layout named '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  DSS_LYT_open_layout(layout, 1, 1.0, 1);
}

void work_layer(Console& console, const std::vector<std::string>& operands) {
  int layer = 0;
  // Text that is no number and a number too large for an int make stoi throw. Both are turned into
  // layer 0, which the range check below refuses, so there is one message for every bad operand.
  try {
    std::size_t used = 0;
    layer = std::stoi(operands[0], &used);
    // stoi stops quietly at the first character it cannot use: "12a" gives 12 with used at 2,
    // while the operand has 3 characters. Without this comparison it would pass as layer 12.
    if (used != operands[0].size()) throw std::invalid_argument("trailing");
  } catch (const std::exception&) {
    layer = 0;
  }
  if (layer < 1 || layer > 256) {
    console.refuse("'work-layer' takes a layer from 1 to 256, not '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  dsp461(&layer);
}

// With views TOP and FRONT in a layout L1 and work layer 5 the text is "layout: L1 (TOP, FRONT),
// work layer 5". The separator is empty for the first view and a comma after that, so a layout
// without views gives empty parentheses. The watcher compares this text as a whole, so whatever is
// added to it also becomes something that triggers a printed line.
std::string layout_text() {
  const tag_t layout = DISPLAY_ask_current_layout();
  std::string text = "layout: " + host::geom::display_object_name(layout) + " (";
  const char* separator = "";
  for (tag_t view : base_View_GetObjects(VIEW_LIST_CURRENT_LAYOUT)) {
    text += separator + host::geom::display_object_name(view);
    separator = ", ";
  }
  int layer = 0;
  dsp451(&layer);
  return text + "), work layer " + std::to_string(layer);
}

// A call with start set records the state silently, as the baseline. Later calls print only when
// the text differs, so going from work layer 1 to 5 gives one line and the next unchanged step
// gives none. The kept text is static, hence shared by all calls.
void watch_layout(Console& console, bool start) {
  static std::string shown;
  const std::string now = layout_text();
  if (!start && now != shown) console.out() << now << "\n";
  shown = now;
}

// Leaves the watcher's kept text alone, so asking for the state does not hide a change from it.
void layouts(Console& console, const std::vector<std::string>&) { console.out() << layout_text() << "\n"; }

// The watcher is handed over as the last argument, next to the verbs whose effects it reports.
const VerbArea kViews(
    "Views and layouts",
    {
        {"layouts", "", "print the current layout, its views and the work layer", 0, 0, layouts},
        {"save-view", "OBJECT",
         "open the object's Save View item in a dialog of its own: the layout, its views (named OBJECT_VIEWn) and "
         "on request the layers saved with the object under a name",
         1, 1, save_view},
        {"open-layout", "NAME", "make the part's layout of that name current", 1, 1, open_layout},
        {"work-layer", "N", "make layer N (1 to 256) the work layer", 1, 1, work_layer},
        {"restore-view", "OBJECT", "bring back the layout and layers the object saved", 1, 1, restore_view},
    },
    "  in Save View: set \"Layout Name\" <name>, set \"Save Layer Settings\" on|off, press \"Save Layout/Layer\",\n"
    "    then ok; after a step, layout: shows the current layout when it changed\n",
    watch_layout);

}  // namespace
}  // namespace demo
