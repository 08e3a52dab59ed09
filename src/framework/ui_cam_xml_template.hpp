// Export of the template parts of the work part's unit system for an
// external template-building tool: one XML file, "manufacturing_template.xml",
// listing per template part the template objects it offers (operations,
// programs, tools, geometry, methods) with an object-kind number (ObjectID)
// each, and per ObjectID the dialog items a user may customise.
#pragma once

#include <string>

#include "host/cam/param_fwd.hpp"

namespace ZQS::Cam {
class OptionSet;
}

// The file the export writes in the chosen directory.
inline constexpr const char* UI_CAM_XML_kTemplateFileName = "manufacturing_template.xml";
// The document could not be made.
inline constexpr int UI_CAM_XML_kDomError = 3550006;

// The command: asks for the template tool's directory and writes the file
// there (asking before it replaces one). The directory is offered again by
// the next export of the session once an export has written its file.
void UI_CAM_XML_export_wizard_template();

// The ObjectID of a template object by its exact class (a subclass does not
// take its base's number) and, for some classes, its kind; -1 when the table
// has none.
int UI_CAM_XML_ask_object_id(const ZQS::PARAM* object);

// Writes the file of the option set's template parts to `path`, through a
// temporary file and a rename. When building the document fails the error is
// raised and `path` stays as it was.
void UI_CAM_XML_write_template_file(const std::string& path, const ZQS::Cam::OptionSet& option_set);
