// Verbs of the tool class query: the tool library class an object's tool is
// searched in and the query over it, as the "Tool Class Query" item's two
// buttons edit them (Class opens the library's class selection, Query the
// Query Builder, after the class selection when no class is chosen yet),
// and what the object holds afterwards.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/strings.hpp"
#include "param_items/ui_param_class_query.hpp"

namespace demo {
namespace {

constexpr int kClassText = 5209;
constexpr int kQuery = 5600;

PARAM* find_object(Console& console, const std::string& name) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* object = setup ? setup->find(name) : nullptr;
  if (!object) console.refuse("the setup has no object named '" + host::excerpt(name) + "'");
  return object;
}

void show_query(Console& console, PARAM* object) {
  std::ostream& out = console.out();
  const std::string cls = object->ask_string(kClassText);
  out << object->name() << " tool class: " << (cls.empty() ? "none" : cls) << "\n";
  const auto query = std::dynamic_pointer_cast<ZQS::QRY>(object->ask_subobject(kQuery));
  if (!query) {
    out << "  no query\n";
    return;
  }
  out << "  query: " << query->ask_text() << "\n";
  out << "  sort order: " << (query->ask_sort_sequence().empty() ? "none" : query->ask_sort_sequence()) << "\n";
  // Units the user never chose follow the work part.
  const bool own_units = object->has_attribute(5601);
  out << "  units: " << (!own_units ? "as the part" : object->ask_int(5601) == 1 ? "Millimeters" : "Inches") << "\n";
}

void tool_class(Console& console, const std::vector<std::string>& operands) {
  PARAM* object = find_object(console, operands[0]);
  if (!object) return;
  char text[UI_PARAM_kClassTextSize] = {};
  UI_PARAM_class_dialog(object, text);
  show_query(console, object);
}

void tool_query(Console& console, const std::vector<std::string>& operands) {
  PARAM* object = find_object(console, operands[0]);
  if (!object) return;
  char text[UI_PARAM_kClassTextSize] = {};
  if (UI_PARAM_is_class_specified(object, text) || UI_PARAM_class_dialog(object, text))
    UI_PARAM_query_dialog(object, text);
  show_query(console, object);
}

void query_of(Console& console, const std::vector<std::string>& operands) {
  if (PARAM* object = find_object(console, operands[0])) show_query(console, object);
}

const VerbArea kToolQuery(
    "Tool class query",
    {
        {"tool-class", "OBJECT", "choose the tool library class the object's tool is searched in", 1, 1,
         tool_class},
        {"tool-query", "OBJECT", "write the object's query over its tool class in the Query Builder", 1, 1,
         tool_query},
        {"show-query", "OBJECT", "print the object's tool class, query and sort order", 1, 1, query_of},
    },
    "  tool-class and tool-query do what the Class and Query buttons of the \"Tool Class Query\" item do\n");

}  // namespace
}  // namespace demo
