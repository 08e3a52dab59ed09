/*
 * Splits library class specifications of the form name|definition|handler and serves the template
 * parts registered under a class name. The parts live in a map kept in the host context's slot, so
 * set_library_class has to fill it before the content and simple-name lookups can find anything.
 * Parsing does not touch that map; it resolves its two file fields through CAM_find_file.
 */
#include "host/cam/cam_lib.hpp"

#include <map>
#include <string_view>
#include <utility>

#include "host/context.hpp"
#include "host/file.hpp"

namespace {

struct LibraryClasses {
  std::map<std::string, std::vector<host::cam::LibraryTemplatePart>> classes;
};
LibraryClasses& library() { return host::context().slot<LibraryClasses>(); }

// An empty name skips the search, and a non-zero result of the search counts as not found; both
// give an empty path.
std::string found(std::string_view name) {
  std::string path;
  if (name.empty() || CAM_find_file(std::string(name).c_str(), false, &path) != 0) return {};
  return path;
}

}  // namespace

int CAM_LIB_parse_library_name(const char* spec, std::string* class_name, std::string* definition_file,
                               std::string* event_handler_file) {
  // The outputs are cleared before the spec is checked, so a failed parse leaves no old text
  // behind. Any of the three may be null.
  for (std::string* out : {class_name, definition_file, event_handler_file})
    if (out) out->clear();
  if (!spec || !*spec) return CAM_LIB_ERROR_BAD_CLASS_NAME;
  const std::string_view s = spec;
  const std::size_t first = s.find('|');
  const std::string_view name = s.substr(0, first);
  std::string_view definition, handler;
  if (first != std::string_view::npos) {
    const std::string_view rest = s.substr(first + 1);
    const std::size_t second = rest.find('|');
    definition = rest.substr(0, second);
    // "A|b|c" gives class A, definition b and handler c; "A" alone leaves both file fields empty.
    // A third bar would stay inside the handler text.
    if (second != std::string_view::npos) handler = rest.substr(second + 1);
  }
  if (class_name) *class_name = std::string(name);
  if (definition_file) *definition_file = found(definition);
  if (event_handler_file) *event_handler_file = found(handler);
  return 0;
}

int CAM_LIB_get_library_content(const char* class_name, CAM_LIB_content_s* content) {
  if (content) *content = {};
  if (!class_name || !content) return 0;
  auto it = library().classes.find(class_name);
  if (it == library().classes.end()) return 0;
  for (const auto& part : it->second) {
    // The three lists run in parallel: one index means the same part in all of them.
    content->library_references.push_back(part.library_reference);
    content->files.push_back(part.file);
    content->type_templates.push_back(part.type_template);
  }
  return static_cast<int>(it->second.size());
}

std::string CAM_LIB_get_simple_name(const char* library_reference) {
  if (!library_reference) return {};
  // The map is walked in class name order, so a reference held by several classes gets the simple
  // name from the first of them.
  for (const auto& [name, parts] : library().classes)
    for (const auto& part : parts)
      if (part.library_reference == library_reference) return part.simple_name;
  return {};
}

namespace host::cam {
void set_library_class(const std::string& class_name, std::vector<LibraryTemplatePart> parts) {
  library().classes[class_name] = std::move(parts);
}
}  // namespace host::cam
