// Export of the selected machining features to the KOVXML exchange format:
// per feature an instance element with its placement and an enumerated
// feature element with its type, its parameters and its geometry groups.
#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "Cam_AttributeValueUtils.hpp"
#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/display.hpp"
#include "host/parts.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"
#include "host/xml/kovxml.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace ZQS::CamUI {

namespace {

constexpr std::size_t kExportTextLength = 132;  // type and group names
// Room for the name the user gives: any path the system takes.
constexpr int kExportNameRoom = 4096;

std::string export_text(const std::string& text) { return std::string(platform::utf8_prefix(text, kExportTextLength)); }

// Appends a number as "%.10g " writes it: to_chars with a precision is
// printf's conversion in the "C" locale, without the parsing of a format
// (sixteen numbers a placement).
void append_number(std::string& text, double value) {
  char digits[32];  // "-1.234567891e-308" at the longest
  text.append(digits, std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 10).ptr);
  text += ' ';
}

// The sixteen numbers of the placement: the orientation of the first
// direction by columns, then the first origin, each followed by one blank.
std::string placement_text(const std::array<double, 3>& direction, const std::array<double, 3>& origin) {
  double m[9];
  MTX3_init_z(direction.data(), m);
  std::string text;
  text.reserve(16 * 18);
  for (const double value : {m[0], m[3], m[6], 0.0, m[1], m[4], m[7], 0.0, m[2], m[5], m[8], 0.0, origin[0],
                             origin[1], origin[2], 1.0})
    append_number(text, value);
  return text;
}

void export_parameter(const ZQKOVXML_vtbl_s& xml, ZQKOVXML_element_t enum_feature, const Cam::IAttribute& attribute) {
  using namespace Cam::AttributeValueUtils;
  ZQKOVXML_element_t parameter = xml.add_child(enum_feature, "Parameter");
  xml.set_wide_attribute(parameter, "title", attribute.GetName());
  // A typed parameter without a value gets an empty value text.
  switch (attribute.GetType()) {
    case Cam::kAttributeInteger: {
      int value = 0;
      const std::string text = GetInteger(&attribute, &value) ? std::to_string(value) + " " : std::string();
      xml.set_attribute(parameter, "type", "int");
      xml.set_attribute(parameter, "value", text.c_str());
      break;
    }
    case Cam::kAttributeReal: {
      double value = 0.0;
      std::string text;
      if (GetReal(&attribute, &value)) append_number(text, value);
      xml.set_attribute(parameter, "type", "real");
      xml.set_attribute(parameter, "value", text.c_str());
      break;
    }
    case Cam::kAttributeText: {
      std::string value;
      GetText(&attribute, &value);
      xml.set_attribute(parameter, "type", "string");
      xml.set_wide_attribute(parameter, "value", value);
      break;
    }
    case Cam::kAttributeLogical: {
      bool value = false;
      const bool known = GetLogical(&attribute, &value);
      xml.set_attribute(parameter, "type", "boolean");
      xml.set_attribute(parameter, "value", known ? (value ? "true" : "false") : "");
      break;
    }
    default: break;  // another kind keeps only its title
  }
}

void export_feature(const ZQKOVXML_vtbl_s& xml, ZQKOVXML_document_s* document, ZQKOVXML_element_t root,
                    const std::string& unit, const NCFEAT& feature) {
  ZQKOVXML_element_t instance = xml.add_child(root, "GDEInstance");
  ZQKOVXML_element_t enum_feature = xml.add_child(root, "EnumFeature");
  const std::string reference = "#" + xml.set_identifier(document, enum_feature, "id");
  const std::string type = export_text(feature.GetTypeName());
  xml.set_wide_attribute(instance, "name", feature.GetName());
  xml.set_attribute(instance, "unitRef", unit.c_str());
  xml.set_attribute(instance, "instanceType", type.c_str());
  xml.set_attribute(instance, "instancedRef", reference.c_str());
  xml.set_attribute(xml.add_child(enum_feature, "Type"), "value", type.c_str());

  std::vector<std::array<double, 3>> directions, origins;
  feature.AskDirectionsAndOrigins(&directions, &origins);
  if (!directions.empty()) {
    ZQKOVXML_element_t transform = xml.add_child(instance, "Transform");
    xml.set_attribute(transform, "type", "general");
    xml.set_text(transform, placement_text(directions[0], origins[0]).c_str());
  }
  for (int i = 0; i < feature.GetAttributeCount(); ++i)
    if (const Cam::IAttribute* attribute = feature.GetAttribute(i)) export_parameter(xml, enum_feature, *attribute);
  for (std::uint32_t tag : MFM_ask_groups_of_feature(&feature)) {
    const PARAM* group = CSO_ask_object_of_tag(tag);
    if (!group) continue;
    ZQKOVXML_element_t parameter = xml.add_child(enum_feature, "Parameter");
    xml.set_attribute(parameter, "title", "Geometric Group");
    xml.set_attribute(parameter, "type", "string");
    xml.set_wide_attribute(parameter, "value", export_text(group->name()));
  }
}

// Frees the document on every path.
struct KovxmlDocument {
  const ZQKOVXML_vtbl_s& xml;
  ZQKOVXML_document_s* document;
  ~KovxmlDocument() { xml.free_document(document); }
};

// Frees the feature list on every path.
struct SelectedFeatures {
  int count = 0;
  unsigned int* tags = nullptr;
  SelectedFeatures() { MFM_ask_selected_fea_list(&count, &tags); }
  ~SelectedFeatures() {
    if (tags) SM_free(tags);
  }
  SelectedFeatures(const SelectedFeatures&) = delete;
  SelectedFeatures& operator=(const SelectedFeatures&) = delete;
};

}  // namespace

void MfNav_write_feature_export(const std::string& file_name, bool english) {
  ZQKOVXML_init();
  const ZQKOVXML_vtbl_s& xml = *ZQKOVXML_ask_pvtbl();
  ZQKOVXML_element_t root;
  KovxmlDocument made{xml, xml.create_document(&root)};
  xml.set_wide_attribute(root, "author", MACH_ask_username());
  ZQKOVXML_element_t unit_element = xml.add_child(root, "Unit");
  const std::string unit = xml.set_identifier(made.document, unit_element, "id");
  xml.set_attribute(unit_element, "name", english ? "English" : "Metric");
  {
    SelectedFeatures selected;
    for (int i = 0; i < selected.count; ++i)
      if (const auto* feature = dynamic_cast<const NCFEAT*>(OM_ask_object_of_tag(selected.tags[i])))
        export_feature(xml, made.document, root, unit, *feature);
  }
  xml.write(made.document, file_name.c_str());
}

void MfNavApp::OnExportFeatures() {
  const tag_t root_part = CONTEXT_ask_user_root_part();
  if (root_part == NULL_TAG) return;
  // The default name is kept whole (no fixed-size buffer cuts it); one that
  // the file box cannot hold starts the box empty.
  std::string name = PART_ask_filename_of_tag(root_part);
  CFI_remove_extension(&name, 2);
  const bool english = PART_ask_units() != 0;
  std::vector<char> buffer(kExportNameRoom, '\0');
  if (name.size() < buffer.size()) platform::copy_bounded(buffer.data(), buffer.size(), name);
  const std::string title = platform::translate("Export Machining Feature");
  if (BUI_create_filebox(BUI_FILEBOX_FEATURE_EXPORT, title.c_str(), platform::translate("Enter name of export file").c_str(),
                         buffer.data(), kExportNameRoom) != MT_ANSWER_OK)
    return;
  try {
    MfNav_write_feature_export(buffer.data(), english);
  } catch (const host::Error& error) {
    // A file that cannot be written is said so; the former file stays whole.
    mtErrorDialog(title, {error.message()});
  }
}

}  // namespace ZQS::CamUI
