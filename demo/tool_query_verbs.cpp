// Verbs of the tool class query: the tool library class an object's tool is
// searched in and the query over it, as the "Tool Class Query" item's two
// buttons edit them (Class opens the library's class selection, Query the
// Query Builder, after the class selection when no class is chosen yet),
// and what the object holds afterwards; the hits of the object's query over
// the session's tool library in its sort order, and a hit retrieved as a
// tool of the setup.
#include <charconv>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_library.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "param_items/ui_param_class_query.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

constexpr int kClassText = 5209;
constexpr int kQuery = 5600;

PARAM* find_object(Console& console, const std::string& name) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* object = setup ? setup->find(name) : nullptr;
  if (!object) console.refuse("the setup has no object named '" + platform::excerpt(name) + "'");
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

// The hits of the object's query over its class, in its sort order; none
// (after a message) when the object names no class or its query cannot run.
std::optional<std::vector<ZQS::DBC_record_s>> hits_of(Console& console, PARAM* object) {
  ZQS::DBC* dbc = ZID_arssion_ask_tool_database(ZID_arssion_ask_current());
  const std::string class_text = object->ask_string(kClassText);
  ZQS::DBC_class_s* cls = dbc ? dbc->find_class(class_text.c_str()) : nullptr;
  if (!cls) {
    console.refuse(object->name() + " names no tool library class");
    return std::nullopt;
  }
  const auto query = std::dynamic_pointer_cast<ZQS::QRY>(object->ask_subobject(kQuery));
  try {
    return dbc->run_query(cls, query ? query->ask_text() : "", query ? query->ask_sort_sequence() : "");
  } catch (const host::Error& error) {
    console.refuse(error.message());
  }
  return std::nullopt;
}

void query_hits(Console& console, const std::vector<std::string>& operands) {
  PARAM* object = find_object(console, operands[0]);
  if (!object) return;
  const auto hits = hits_of(console, object);
  if (!hits) return;
  std::ostream& out = console.out();
  out << object->name() << ": " << hits->size() << " tool(s) found\n";
  for (std::size_t k = 0; k < hits->size(); ++k) {
    const auto& values = (*hits)[k].values;
    auto value = [&](const char* name) {
      const auto found = values.find(name);
      return found == values.end() ? std::string() : found->second;
    };
    out << "  " << k + 1 << " " << value("LIBRF") << "  " << value("Name") << "  Dia " << value("Dia") << "\n";
  }
}

void query_retrieve(Console& console, const std::vector<std::string>& operands) {
  PARAM* object = find_object(console, operands[0]);
  if (!object) return;
  const auto hits = hits_of(console, object);
  if (!hits) return;
  const std::string& text = operands[1];
  int number = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (status != std::errc() || end != text.data() + text.size() || number < 1 ||
      static_cast<std::size_t>(number) > hits->size()) {
    console.refuse("there is no hit " + platform::excerpt(operands[1]) + " (" + std::to_string(hits->size()) +
                   " found)");
    return;
  }
  const std::string libref = (*hits)[static_cast<std::size_t>(number - 1)].values.at("LIBRF");
  SETUP* setup = SETUP_ask_current_setup();
  try {
    for (const TLIB_retrieved_s& made : TLIB_retrieve_tools(setup->machine_root(), {libref}))
      console.out() << libref << " retrieved as " << made.tool->name() << " under " << made.group->name() << "\n";
  } catch (const host::Error& error) {
    console.refuse(error.message());
  }
}

const VerbArea kToolQuery(
    "Tool class query",
    {
        {"tool-class", "OBJECT",
         "choose the tool library class the object's tool is searched in (another class removes its query)", 1, 1,
         tool_class},
        {"tool-query", "OBJECT",
         "write the object's query over its tool class in the Query Builder (the class selection comes first when "
         "no class is chosen)",
         1, 1, tool_query},
        {"show-query", "OBJECT", "print the object's tool class text, query, sort order and units", 1, 1, query_of},
        {"query-hits", "OBJECT",
         "run the object's query over the sample tool library and list the hits in its sort order", 1, 1,
         query_hits},
        {"query-retrieve", "OBJECT N", "retrieve the query's N-th hit as a tool of the setup", 2, 2,
         query_retrieve},
    },
    "  tool-class and tool-query do what the Class and Query buttons of the \"Tool Class Query\" item do\n");

}  // namespace
}  // namespace demo
