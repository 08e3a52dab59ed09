// Template parts and the option set over their directory: each part's
// description read when the directory is loaded, then the templates and
// subtypes it offers asked for every class, and the set exported as a
// manufacturing template XML file, which must read again as XML.
#include "framework/ui_cam_xml_template.hpp"
#include "fuzz_common.hpp"
#include "host/error.hpp"
#include "host/xml/xml.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/templates.hpp"
#include "host/file.hpp"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const auto path = session.write_file("fuzz.prt", camui::fuzz::as_text(data, size));
  bool part = false;
  int status = 0;
  OPT_load_template_part(path.c_str(), &part, &status);
  ZQS::Cam::OptionSet* set = OPT_create("fuzz");
  set->LoadTemplateDirectory(host::temp_directory().string());
  for (int class_id = CAM_CLASS_PARAM; class_id <= CAM_CLASS_PARAM + 40; ++class_id) {
    const auto names = set->AskTemplateNames(class_id);
    for (int t = 0; t < static_cast<int>(names.size()); ++t)
      for (const std::string& subtype : set->AskSubtypeNames(class_id, t))
        set->AskTemplateObject(names[static_cast<std::size_t>(t)].c_str(), subtype.c_str(), class_id);
  }
  const auto exported = host::temp_directory() / "templates.xml";
  try {
    UI_CAM_XML_write_template_file(exported.string(), *set);
    host::xml::Document document;
    if (!host::xml::read_document(exported, document).ok()) std::abort();
  } catch (const host::Error&) {
  }
  OPT_free(set);
  return 0;
}
