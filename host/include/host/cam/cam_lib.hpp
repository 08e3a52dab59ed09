// The CAM library's classes of template parts: a class is named by a class
// spec "CLASS|definition file|event handler file" (the files are
// looked for as CAM files, host/file.hpp CAM_find_file), and holds template
// parts, each with its library reference, its part file (a file of the disk
// or a PDM spec), its type template and the simple name the
// library shows for it.
#pragma once

#include <string>
#include <vector>

// Splits a class spec into the class name and its two files
// (either empty when the class spec does not give it) and answers 0; the
// definition and event handler files are found on the CAM file search path
// and answered as full paths, empty when not found. A null or empty
// spec answers CAM_LIB_ERROR_BAD_CLASS_NAME with the outputs cleared.
constexpr int CAM_LIB_ERROR_BAD_CLASS_NAME = 1740020;
int CAM_LIB_parse_library_name(const char* spec, std::string* class_name, std::string* definition_file,
                               std::string* event_handler_file);

// The template parts of a class, in the library's order; answers their
// number (0 for a class the library does not hold).
struct CAM_LIB_content_s {
  std::vector<std::string> library_references;
  std::vector<std::string> files;
  std::vector<std::string> type_templates;
};
int CAM_LIB_get_library_content(const char* class_name, CAM_LIB_content_s* content);
// The simple name of a template part, by its library reference ("" when the
// library gives it none).
std::string CAM_LIB_get_simple_name(const char* library_reference);

namespace host::cam {
struct LibraryTemplatePart {
  std::string library_reference;
  std::string file;
  std::string type_template;
  std::string simple_name;
};
// Host side: the template parts of a class (replacing any it held).
void set_library_class(const std::string& class_name, std::vector<LibraryTemplatePart> parts);
}  // namespace host::cam
