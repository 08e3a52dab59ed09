/*
 * Writes an XML description of the CAM template objects of the work part's unit system into a
 * directory the user picks. The command checks the target, loads the template parts found into an
 * option set and passes that set to a writer, which builds the whole document in memory before
 * anything goes to disk. Lookup tables turn an object's class, and for some classes its kind, into
 * an ObjectID. That number links the two halves of the document: Content lists the objects part by
 * part, and Customization describes an ObjectID when it first turns up. The directory is kept in
 * the host context between exports.
 */
#include "framework/ui_cam_xml_template.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui_cstd.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/items_list.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/templates.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"
#include "host/xml/xml.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"

namespace {

// ---- the ObjectID table ---------------------------------------------------

// Planar milling: profiles have numbers of their own.
int planar_milling_id(const PARAM* operation) {
  // The profile tests run before the fallback, so 1001 is left for operations that match none of
  // them. An operation that passes both this test and the next gets 1019.
  if (PMOP_is_2d_single_profile(operation) || PMOP_is_profile_drive_point(operation)) return 1019;
  if (PMOP_is_3d_curve_profile(operation)) return 1020;
  return 1001;
}

struct SubtypeId {
  int subtype;
  int object_id;
};
// The subtypes are matched exactly: 320 gives 1010, while 325 has no row and gives -1.
constexpr SubtypeId kClassicOperationIds[] = {{220, 1016}, {240, 1018}, {310, 1009}, {320, 1010}, {330, 1011},
                                              {340, 1012}, {350, 1013}, {450, 1015}, {461, 1017}};

int classic_operation_id(const PARAM* operation) {
  const int subtype = OPR_ask_subtype(operation);
  for (const SubtypeId& row : kClassicOperationIds)
    if (row.subtype == subtype) return row.object_id;
  return -1;
}

// Wire-EDM: by cut type, some told apart by the cutoff or backburn pass.
enum class WireFlag { kNone, kCutoff, kBackburn };
// Both numbers are filled in even where no flag matters. Such rows repeat the same number, so the
// lookup needs no special case for them.
struct WireCutId {
  int cut_type;
  WireFlag flag;
  int with_flag;
  int without_flag;
};
constexpr WireCutId kWireCutIds[] = {{0, WireFlag::kCutoff, 1029, 1032},
                                     {1, WireFlag::kBackburn, 1029, 1033},
                                     {2, WireFlag::kNone, 1030, 1030},
                                     {3, WireFlag::kNone, 1031, 1031}};
// Answer for a cut type without a row. It equals the flagged number of cut types 0 and 1, so 1029
// alone does not tell which case applied.
constexpr int kOtherWireCutId = 1029;

// Cut type 0 gives 1029 with the cutoff flag and 1032 without it; cut type 1 gives 1029 with the
// backburn flag and 1033 without it.
int wire_edm_id(const PARAM* operation) {
  const int cut_type = WEOP__ask_cut_type(operation);
  for (const WireCutId& row : kWireCutIds) {
    if (row.cut_type != cut_type) continue;
    // The short-circuit asks the operation only for the flag its row names; a kNone row asks for
    // neither and ends with without_flag.
    const bool flag = (row.flag == WireFlag::kCutoff && WEOP__ask_cutoff_flag(operation)) ||
                      (row.flag == WireFlag::kBackburn && WEOP__ask_backburn_flag(operation));
    return flag ? row.with_flag : row.without_flag;
  }
  return kOtherWireCutId;
}

// Tools: by type and subtype, the first row that matches.
constexpr int kAnySubtype = -1000;
struct ToolId {
  int type;
  int subtype;
  int object_id;
};
// Within a type, the kAnySubtype row must stay last, because it would hide the rows after it. Type
// 1 with subtype 3 gives 1211, but with subtype 9 it falls through to 1201. Type 11 has numbers
// for subtypes 0 and 1 only; its last row answers -1, the same as a type without a row.
constexpr ToolId kToolIds[] = {
    {1, 2, 1210},           {1, 3, 1211},           {1, 4, 1202},           {1, kAnySubtype, 1201},
    {2, 1, 1220},           {2, 2, 1221},           {2, 3, 1225},           {2, 4, 1224},
    {2, 5, 1230},           {2, 6, 1222},           {2, 7, 1223},           {2, 8, 1226},
    {2, 9, 1227},           {2, 10, 1228},          {2, 11, 1229},          {2, 12, 1231},
    {2, kAnySubtype, 1219}, {3, kAnySubtype, 1213}, {4, kAnySubtype, 1214}, {5, kAnySubtype, 1215},
    {6, kAnySubtype, 1217}, {7, kAnySubtype, 1204}, {8, kAnySubtype, 1203}, {9, kAnySubtype, 1216},
    {11, 0, 1233},          {11, 1, 1234},          {11, kAnySubtype, -1},  {15, kAnySubtype, 1232},
};

int tool_id(const PARAM* tool) {
  const int type = CUTTER_ask_type(tool);
  const int subtype = CUTTER_ask_subtype(tool);
  for (const ToolId& row : kToolIds)
    if (row.type == type && (row.subtype == kAnySubtype || row.subtype == subtype)) return row.object_id;
  return -1;
}

// One row per class, in the order they are compared: the class's number, or
// the function that tells the object's kind.
struct ClassId {
  std::int16_t class_id;
  int object_id;
  // When set, this function decides alone and object_id is not read, which is why those rows carry
  // 0 there.
  int (*by_kind)(const PARAM*);
};
// Class numbers are compared for equality, with no walk up to a parent class, so a class needs a
// row of its own to get a number. The numbers end up in the exported file as ObjectID and ItemID,
// so changing one changes what readers of the file see.
constexpr ClassId kObjectIds[] = {
    {CAM_CLASS_GMCOP, 1045, nullptr},
    {CAM_CLASS_PMOP_PM, 0, planar_milling_id},
    {CAM_CLASS_LMCOP, 1040, nullptr},
    {CAM_CLASS_MMCOP, 1003, nullptr},
    {CAM_CLASS_OLDOPR, 0, classic_operation_id},
    {CAM_CLASS_WEMCOP, 1041, nullptr},
    {CAM_CLASS_SCOPR, 1007, nullptr},
    {CAM_CLASS_MILL_MTHD, 1301, nullptr},
    {CAM_CLASS_UDMOP, 1004, nullptr},
    {CAM_CLASS_UDLOP, 1042, nullptr},
    {CAM_CLASS_UDWOP, 1043, nullptr},
    {CAM_CLASS_PMOP_CV, 1005, nullptr},
    {CAM_CLASS_PMOP_FC, 1002, nullptr},
    {CAM_CLASS_PMOP_VL, 1021, nullptr},
    {CAM_CLASS_WEDM_EXT, 1024, nullptr},
    {CAM_CLASS_WEDM_FEATURE, 1025, nullptr},
    {CAM_CLASS_WEDM_INT, 1026, nullptr},
    {CAM_CLASS_WEDM_OPEN, 1027, nullptr},
    {CAM_CLASS_WEDM_NOCORE, 1028, nullptr},
    {CAM_CLASS_DRILL_MTHD, 1302, nullptr},
    {CAM_CLASS_WEDM_MTHD, 1303, nullptr},
    {CAM_CLASS_LATHE_MTHD, 1304, nullptr},
    {CAM_CLASS_WEOP, 0, wire_edm_id},
    {CAM_CLASS_CUTTER, 0, tool_id},
    {CAM_CLASS_NCMCT, 1218, nullptr},
    {CAM_CLASS_MILL_GEOM, 1402, nullptr},
    {CAM_CLASS_MILL_BND, 1403, nullptr},
    {CAM_CLASS_MILL_ORIENT, 1401, nullptr},
    {CAM_CLASS_TROPR, 1034, nullptr},
    {CAM_CLASS_TFOPR, 1035, nullptr},
    {CAM_CLASS_TURN_GEOM, 1406, nullptr},
    {CAM_CLASS_TURN_BND, 1407, nullptr},
    {CAM_CLASS_TURN_ORIENT, 1408, nullptr},
    {CAM_CLASS_TURN_MTHD, 1305, nullptr},
    {CAM_CLASS_TCDOPR, 1036, nullptr},
    {CAM_CLASS_TURN_FEATR, 1409, nullptr},
    {CAM_CLASS_TURN_AVOIDANCE, 1414, nullptr},
    {CAM_CLASS_SETUP_OBJECT, 1102, nullptr},
    {CAM_CLASS_TTMOPR, 1037, nullptr},
    {CAM_CLASS_TTDOPR, 1038, nullptr},
    {CAM_CLASS_MILL_VOLUME, 1410, nullptr},
    {CAM_CLASS_PMOP_ZL, 1006, nullptr},
    {CAM_CLASS_NCTASK, 1101, nullptr},
    {CAM_CLASS_NCMCT_POCKET, 1206, nullptr},
    {CAM_CLASS_NCMCT_TURRET, 1207, nullptr},
    {CAM_CLASS_MILL_AREA, 1404, nullptr},
    {CAM_CLASS_WEDM_ORIENT, 1411, nullptr},
    {CAM_CLASS_DRILL_GEOM, 1412, nullptr},
    {CAM_CLASS_HMOP, 1039, nullptr},
    {CAM_CLASS_NCOPTIM_TRAV, 1105, nullptr},
    {CAM_CLASS_FBM_GEOM, 1413, nullptr},
    {CAM_CLASS_PMOP_FB, 1022, nullptr},
    {CAM_CLASS_PMOP_PME, 1023, nullptr},
    {CAM_CLASS_PMOP_PL, 1044, nullptr},
    {CAM_CLASS_MILL_TEXT, 1405, nullptr},
    {CAM_CLASS_NCMCT_HEAD, 1205, nullptr},
    {CAM_CLASS_THREAD_MILLING, 1046, nullptr},
    {CAM_CLASS_CYLINDER_MILLING, 1048, nullptr},
    {CAM_CLASS_PMOP_VAZL, 1047, nullptr},
    {CAM_CLASS_BLADE_GEOM, 1415, nullptr},
    {CAM_CLASS_CYLINDRICAL_GEOMETRY, 1416, nullptr},
    {CAM_CLASS_FEATURE_PROCESS_GEOMETRY, 1417, nullptr},
};

// ---- the document ----------------------------------------------------------

// The five categories of a template part, each with the class whose
// template objects it lists.
struct Category {
  const char* element;
  std::int16_t class_id;
};
// The order here is the order of the lists inside each TemplatePart element.
constexpr Category kCategories[] = {{"Operations", CAM_CLASS_OPR},
                                    {"Groups", CAM_CLASS_NCTASK},
                                    {"Tools", CAM_CLASS_NCMCT},
                                    {"Geometry", CAM_CLASS_NCGEOM},
                                    {"Methods", CAM_CLASS_NCMTHD}};

// Items whose labels in the file differ from the dialogs' own.
struct ItemText {
  int item;
  const char* text;
};
constexpr ItemText kItemTexts[] = {{4118, "Start UDE - All events"}, {4119, "End UDE - All events"}};

constexpr const char* kDialogPoolName = "XML Template Output";
// Only the initial capacity of the list of written kinds, not a limit: the vector grows beyond it.
constexpr int kKindsRoom = 32;

const char* units_text(int units) {
  if (units == OPT_UNITS_METRIC) return "Metric";
  if (units == OPT_UNITS_ENGLISH) return "English";
  return "Unknown";
}

// The special texts are tried first, so items 4118 and 4119 never reach CAM_item_label.
std::string item_text(const CAM_item_id_s& item) {
  for (const ItemText& special : kItemTexts)
    if (special.item == item.id) return special.text;
  return std::string(CAM_item_label(item));
}

// Destroys a dialog object (and with it the pool it lives in) on every path.
struct DialogObject {
  UI_PARAM_s* dialog = nullptr;
  // The destroying function is looked up through the object's own head and then called on that
  // same head. A null dialog is skipped, which covers a dialog that could not be made.
  ~DialogObject() {
    if (dialog) UI_CSTD_entry<2> (&dialog->head)(&dialog->head);
  }
};

// Meant for one build() per instance: the list of written kinds is not cleared, and document_
// points to a local of build(). The option set is held by reference and must outlive the writer.
class TemplateWriter {
 public:
  explicit TemplateWriter(const ZQS::Cam::OptionSet& option_set) : option_set_(option_set) {
    written_kinds_.reserve(kKindsRoom);
  }

  // Builds the whole document.
  host::xml::Document build() {
    // The optional lets the document be constructed inside the try block and still live after it,
    // so only a failure of the construction is turned into the DOM error.
    std::optional<host::xml::Document> made;
    try {
      made.emplace();
    } catch (...) {
      // The next step dereferences the optional, so this call must not return.
      ERROR_raise(UI_CAM_XML_kDomError, __FILE__, __LINE__, "Unable to initialize DOM");
    }
    document_ = &*made;
    host::xml::Node root = document_->create_element("TemplateData");
    document_->set_root(root);
    newline(root);
    // Both sections are filled side by side while the parts are walked, and joined to the root
    // only afterwards. That way Content comes first in full, although Customization entries are
    // created in between.
    content_ = document_->create_element("Content");
    customization_ = document_->create_element("Customization");
    for (const ZQS::Cam::OptionSet::TemplatePart& part : option_set_.AskTemplateParts()) write_part(part);
    newline(content_);
    newline(customization_);
    root.append(content_);
    newline(root);
    root.append(customization_);
    // The explicit move is needed because the local is an optional, not the Document itself; a
    // plain return of its content would ask for a copy.
    return std::move(*made);
  }

 private:
  // Line breaks are real text nodes in the tree, so a reader of the file meets them between the
  // elements.
  void newline(host::xml::Node parent) { parent.append(document_->create_text("\n")); }

  host::xml::Node child(host::xml::Node parent, const char* name) {
    return parent.append(document_->create_element(name));
  }

  void write_part(const ZQS::Cam::OptionSet::TemplatePart& part) {
    newline(content_);
    host::xml::Node element = child(content_, "TemplatePart");
    element.set_attribute("PartName", part.name);
    element.set_attribute("Units", units_text(part.units));
    // A category without objects still gets its element, holding just a line break, so a part has
    // the same five lists whatever it offers.
    for (const Category& category : kCategories) {
      newline(element);
      host::xml::Node list = child(element, category.element);
      for (PARAM* object : objects_of(part, category.class_id)) {
        newline(list);
        host::xml::Node entry = child(list, "Object");
        // An object without a known number is still listed, with ObjectID -1. That value is then
        // described like any other, once, from the first such object.
        const int object_id = UI_CAM_XML_ask_object_id(object);
        entry.set_attribute("Name", object->name());
        entry.set_attribute("ObjectID", std::to_string(object_id));
        describe(object_id, object);
      }
      newline(list);
    }
    newline(element);
  }

  // The part's template objects of a class, in the order of its subtype list.
  std::vector<PARAM*> objects_of(const ZQS::Cam::OptionSet::TemplatePart& part, int class_id) const {
    // The subtype names are asked for by the template's position in this list, not by its name, so
    // the index must come from the list of the same class.
    const std::vector<std::string> templates = option_set_.AskTemplateNames(class_id);
    const auto at = std::find(templates.begin(), templates.end(), part.template_name);
    // A part whose template is not listed for the class contributes no objects; this is not an
    // error.
    if (at == templates.end()) return {};
    std::vector<PARAM*> objects;
    const int index = static_cast<int>(at - templates.begin());
    for (const std::string& subtype : option_set_.AskSubtypeNames(class_id, index)) {
      const unsigned int tag = option_set_.AskTemplateObject(part.template_name.c_str(), subtype.c_str(), class_id);
      // Subtypes whose tag leads to no object are passed over, so the result can be shorter than
      // the subtype list.
      if (PARAM* object = OPT_ask_template_object(tag)) objects.push_back(object);
    }
    return objects;
  }

  // The customisable items of an ObjectID, once per file: those of the
  // dialog object of the first object of that kind.
  void describe(int object_id, PARAM* object) {
    if (std::find(written_kinds_.begin(), written_kinds_.end(), object_id) != written_kinds_.end()) return;
    // Recorded before the dialog is made: if that fails, later objects of the same kind do not try
    // again, and the kind keeps an ObjectID element without items.
    written_kinds_.push_back(object_id);
    newline(customization_);
    host::xml::Node kind = child(customization_, "ObjectID");
    kind.set_attribute("ItemID", std::to_string(object_id));

    platform::PoolGuard pool(kDialogPoolName);
    // Declared after the pool guard so that it is destroyed first. A dialog that lives in another
    // pool leaves the guard in charge of this one, and the dialog is then gone before the guard
    // ends.
    DialogObject made;
    made.dialog = UI_CAM_create_ui_obj(object, pool.get());
    if (!made.dialog) return;
    // The dialog object owns the pool it was made in from now on.
    if (made.dialog->head.pool == pool.get()) pool.release();
    UI_CSTD_s* head = &made.dialog->head;
    // Entry 113 is looked up only for a parameter dialog. For another kind of dialog both pointers
    // stay null and the loop below writes no items.
    auto lists = UI_PARAM_is_param_dialog(head) ? UI_CSTD_entry<113>(head) : nullptr;
    const CAM_items_list_s* items = lists ? lists(head, UI_PARAM_LIST_AVAILABLE) : nullptr;
    for (int i = 0; items && items->items && i < items->count; ++i) {
      newline(kind);
      host::xml::Node item = child(kind, "CustomizableItem");
      item.set_attribute("Item", std::to_string(items->items[i].id));
      item.set_attribute("Text", item_text(items->items[i]));
    }
    newline(kind);
  }

  const ZQS::Cam::OptionSet& option_set_;
  host::xml::Document* document_ = nullptr;
  host::xml::Node content_;
  host::xml::Node customization_;
  // ObjectIDs already present under Customization, in order of first appearance; searched
  // linearly.
  std::vector<int> written_kinds_;
};

// ---- the command -------------------------------------------------------------

constexpr const char* kTitle = "Export Wizard Template";
constexpr const char* kChooserTitle = "Template Wizard Directory";
constexpr const char* kChooserCue = "Specify the installation directory of the template wizard";
constexpr const char* kNoFileAccess =
    "A wizard template file already exists in the\nspecified directory, but has no write access.";
constexpr const char* kOverwrite =
    "A wizard template file already exists in the\nspecified directory.\n\nDo you want to overwrite it ?";
constexpr const char* kNoDirectoryAccess = "The specified directory has no write access.";

// The directory of the last export that wrote its file, for the session.
struct ExportMemory {
  // Empty until an export has succeeded; offered as the starting directory of the next chooser.
  std::string last_directory;
};
ExportMemory& export_memory() { return host::context().slot<ExportMemory>(); }

// Lets unique_ptr release the set through OPT_free, also when loading or writing throws.
struct OptionSetFree {
  void operator()(ZQS::Cam::OptionSet* set) const { OPT_free(set); }
};

// Cuts at the last dot only: "mill.metric.prt" gives "mill.metric", and a name without a dot comes
// back unchanged.
std::string without_extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// lstat does not follow a symbolic link, so a link whose target is gone still counts as existing.
// A path that cannot be examined for whatever reason counts as absent.
bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Loads the template parts of the work part's unit system and writes the
// file; false when there was nothing to write (no work part, no template
// directory, no template part file in it).
bool export_templates(const std::string& target) {
  if (PART_ask_work_part() == NULL_TAG) return false;
  // Inch parts use the English directory; any other unit answer uses the metric one. An unset or
  // empty variable ends the export without a file.
  const char* directory = ENV_translate_variable(
      PART_ask_units() == PART_UNITS_INCH ? "ZQII_CAM_TEMPLATE_PART_ENGLISH_DIR" : "ZQII_CAM_TEMPLATE_PART_METRIC_DIR");
  if (!directory || !*directory) return false;
  std::vector<std::string> files;
  if (CFI_list_directory(directory, "*.prt", &files) != 0 || files.empty()) return false;

  std::unique_ptr<ZQS::Cam::OptionSet, OptionSetFree> option_set(OPT_create("no_opt_name"));
  for (const std::string& file : files) {
    std::string part_directory, file_name, part_path;
    // A file whose path cannot be split or merged is skipped, and the rest go on.
    if (CFI_split_filespec(file.c_str(), &part_directory, &file_name) != 0) continue;
    const std::string name = without_extension(file_name);
    if (OPT_merge_filespec(part_directory.c_str(), name.c_str(), &part_path) != 0) continue;
    bool part = false;
    int load_status = 0;
    // Parts that do not load, or hold no manufacturing environment, are left out.
    if (OPT_load_template_part(part_path.c_str(), &part, &load_status) != 0 || !part ||
        load_status == OPT_TEMPLATE_NO_CAM_ENVIRONMENT)
      continue;
    OPT_add_template_part(option_set.get(), part_directory.c_str(), name.c_str());
  }
  // Reached even when every file in the loop was skipped; the document is then written all the
  // same and the export counts as done.
  UI_CAM_XML_write_template_file(target, *option_set);
  return true;
}

}  // namespace

// Gives -1 for a null object, for a class without a row, and where the row's function finds no
// number for the object's kind.
int UI_CAM_XML_ask_object_id(const PARAM* object) {
  if (!object) return -1;
  const std::int16_t class_id = PARAM_ask_class_id(object);
  for (const ClassId& row : kObjectIds)
    if (row.class_id == class_id) return row.by_kind ? row.by_kind(object) : row.object_id;
  return -1;
}

void UI_CAM_XML_write_template_file(const std::string& path, const ZQS::Cam::OptionSet& option_set) {
  // A partial document is dropped: a file already there stays whole.
  const host::xml::Document document =
      platform::callback_boundary(__FILE__, __LINE__, [&] { return TemplateWriter(option_set).build(); });
  // Runs only once the build has finished, so an error while building never touches the target
  // path.
  document.write(path);
}

// The checks run from the existing file to the directory to the overwrite question, so the user is
// asked to confirm only when both can be written. Each refusal returns before any template part is
// loaded.
void UI_CAM_XML_export_wizard_template() {
  ExportMemory& m = export_memory();
  std::string directory;
  if (CFI_choose_directory(kChooserTitle, kChooserCue, m.last_directory.c_str(), &directory) != MT_ANSWER_OK) return;
  std::string target;
  if (CFI_merge_filespec(directory.c_str(), UI_CAM_XML_kTemplateFileName, &target) != 0) return;

  // Taken once and used for both the access check and the overwrite question, so the two agree on
  // whether a file is being replaced.
  const bool replaces = exists(target);
  if (replaces && !CFI_ask_write_access(target.c_str())) {
    mtErrorDialog(kTitle, {kNoFileAccess});
    return;
  }
  // The file is written beside its place and renamed into it: the directory
  // must take new files even when the file itself may be written.
  if (!CFI_ask_write_access(directory.c_str())) {
    mtErrorDialog(kTitle, {kNoDirectoryAccess});
    return;
  }
  // The question is asked only when a file is there; any answer but MT_ANSWER_OK leaves that file
  // as it is.
  if (replaces && MT_message_dialog(host::MessageKind::Warning, kTitle, {kOverwrite}, {"&Yes", "&No"}) != MT_ANSWER_OK)
    return;
  bool written = false;
  {
    // The inner block confines the indicator to the export itself, and its end is reached by an
    // exception too.
    platform::WorkingIndicatorOn working;
    written = export_templates(target);
  }
  // A cancelled, failed or empty export keeps the directory remembered before. No message is shown
  // when there was nothing to write.
  if (written) m.last_directory = directory;
}
