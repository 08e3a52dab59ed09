/*
 * Reads template parts, text files that describe template objects by class and subtype, and keeps
 * the objects made from them in option sets. parse turns the text into a Description or raises
 * Malformed; LoadTemplatePart checks that description against the work part, builds a PARAM for
 * each object and adds the part to the set. A session gets its set on the first ask, filled from
 * the directory that an environment variable names. The Ask methods then look through the loaded
 * parts. parts_ gives their order, while owned_ keeps parts alive even after a reload replaced
 * them.
 */
#include "host/cam/templates.hpp"

#include "adapters.hpp"
#include "host/cam/insp_operations.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/part.hpp"
#include "host/units.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader = "CAM template part";
constexpr const char* kExtension = ".prt";

struct ClassName {
  const char* name;
  std::int16_t id;
};
// Ties the class names allowed in object headers to class ids. The names are matched exactly, with
// case, so MILL_OPER is found and mill_oper is not; a class left out here cannot be used in a
// template file.
constexpr ClassName kClasses[] = {
    {"OLDOPR", CAM_CLASS_OLDOPR},
    {"SCOPR", CAM_CLASS_SCOPR},
    {"GMCOP", CAM_CLASS_GMCOP},
    {"UDOP", CAM_CLASS_UDOP},
    {"MILL_OPER", CAM_CLASS_MILL_OPER},
    {"PMOP_FC", CAM_CLASS_PMOP_FC},
    {"PMOP_CV", CAM_CLASS_PMOP_CV},
    {"PMOP_FB", CAM_CLASS_PMOP_FB},
    {"HMOP", CAM_CLASS_HMOP},
    {"WEOP", CAM_CLASS_WEOP},
    {"TOPR", CAM_CLASS_TOPR},
    {"TTD_TURN", CAM_CLASS_TTD_TURN},
    {"NCTASK", CAM_CLASS_NCTASK},
    {"NCOPTIM_TRAV", CAM_CLASS_NCOPTIM_TRAV},
    {"NCMTHD", CAM_CLASS_NCMTHD},
    {"NCGEOM", CAM_CLASS_NCGEOM},
    {"MILL_ORIENT", CAM_CLASS_MILL_ORIENT},
    {"MILL_GEOM", CAM_CLASS_MILL_GEOM},
    {"FBM_GEOM", CAM_CLASS_FBM_GEOM},
    {"TURN_ORIENT", CAM_CLASS_TURN_ORIENT},
    {"TURN_AVOIDANCE", CAM_CLASS_TURN_AVOIDANCE},
    {"TURN_FEATR", CAM_CLASS_TURN_FEATR},
    {"CUTTER", CAM_CLASS_CUTTER},
    {"CUTTER_ASSM", CAM_CLASS_CUTTER_ASSM},
    {"NCMCT_HEAD", CAM_CLASS_NCMCT_HEAD},
    {"NCMCT_TURRET", CAM_CLASS_NCMCT_TURRET},
    {"NCMCT_POCKET", CAM_CLASS_NCMCT_POCKET},
    {"PMOP", CAM_CLASS_PMOP},
    {"PMOP_PM", CAM_CLASS_PMOP_PM},
    {"PMOP_VL", CAM_CLASS_PMOP_VL},
    {"PMOP_ZL", CAM_CLASS_PMOP_ZL},
    {"PMOP_PME", CAM_CLASS_PMOP_PME},
    {"PMOP_PL", CAM_CLASS_PMOP_PL},
    {"PMOP_VAZL", CAM_CLASS_PMOP_VAZL},
    {"ThreadMilling", CAM_CLASS_THREAD_MILLING},
    {"CylinderMilling", CAM_CLASS_CYLINDER_MILLING},
    {"LMCOP", CAM_CLASS_LMCOP},
    {"MMCOP", CAM_CLASS_MMCOP},
    {"WEMCOP", CAM_CLASS_WEMCOP},
    {"UDMOP", CAM_CLASS_UDMOP},
    {"UDLOP", CAM_CLASS_UDLOP},
    {"UDWOP", CAM_CLASS_UDWOP},
    {"WEDM_EXT", CAM_CLASS_WEDM_EXT},
    {"WEDM_FEATURE", CAM_CLASS_WEDM_FEATURE},
    {"WEDM_INT", CAM_CLASS_WEDM_INT},
    {"WEDM_OPEN", CAM_CLASS_WEDM_OPEN},
    {"WEDM_NOCORE", CAM_CLASS_WEDM_NOCORE},
    {"TTDOPR", CAM_CLASS_TTDOPR},
    {"TROPR", CAM_CLASS_TROPR},
    {"TFOPR", CAM_CLASS_TFOPR},
    {"TCDOPR", CAM_CLASS_TCDOPR},
    {"TTMOPR", CAM_CLASS_TTMOPR},
    {"MILL_MTHD", CAM_CLASS_MILL_MTHD},
    {"DRILL_MTHD", CAM_CLASS_DRILL_MTHD},
    {"WEDM_MTHD", CAM_CLASS_WEDM_MTHD},
    {"LATHE_MTHD", CAM_CLASS_LATHE_MTHD},
    {"TURN_MTHD", CAM_CLASS_TURN_MTHD},
    {"MILL_BND", CAM_CLASS_MILL_BND},
    {"MILL_VOLUME", CAM_CLASS_MILL_VOLUME},
    {"MILL_AREA", CAM_CLASS_MILL_AREA},
    {"MILL_TEXT", CAM_CLASS_MILL_TEXT},
    {"DRILL_GEOM", CAM_CLASS_DRILL_GEOM},
    {"TURN_GEOM", CAM_CLASS_TURN_GEOM},
    {"TURN_BND", CAM_CLASS_TURN_BND},
    {"WEDM_ORIENT", CAM_CLASS_WEDM_ORIENT},
    {"BladeGeom", CAM_CLASS_BLADE_GEOM},
    {"CylindricalGeometry", CAM_CLASS_CYLINDRICAL_GEOMETRY},
    {"FeatureProcessGeometry", CAM_CLASS_FEATURE_PROCESS_GEOMETRY},
    {"SETUP", CAM_CLASS_SETUP_OBJECT},
    {"NCMCT", CAM_CLASS_NCMCT},
    {"InspFeatOp", ZQS::Cam::InspFeatOpClassId},
    {"InspTolOp", ZQS::Cam::InspTolOpClassId},
    {"InspAlignOp", ZQS::Cam::InspAlignOpClassId},
    {"InspConstructOp", ZQS::Cam::InspConstructOpClassId},
    {"InspPathOp", ZQS::Cam::InspPathOpClassId},
    {"InspOutputOp", ZQS::Cam::InspOutputOpClassId},
    {"InspMiscOp", ZQS::Cam::InspMiscOpClassId},
    {"InspSensorOp", ZQS::Cam::InspSensorOpClassId},
};

constexpr const char* kTipTitles[] = {"CAM_ICON", "CAM_TOOLTIP", "CAM_PICTURE", "CAM_TEXT", "CAM_TEXT2"};

std::optional<std::int16_t> class_of_name(const std::string& name) {
  for (const auto& c : kClasses)
    if (name == c.name) return c.id;
  return std::nullopt;
}

// Carriage returns are cut as well, so files with Windows line ends read the same. Text of blanks
// only gives an empty string.
std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A description that breaks its form: the file, the line and what is wrong.
struct Malformed {
  std::string message;
};

struct ObjectDescription {
  std::int16_t class_id = 0;
  std::string subtype;
  std::vector<std::pair<std::string, std::string>> tips;  // CAM_ attributes in file order
  std::string description;
  std::string dialog;  // the builder dialog's interface class name
  bool needs_part_geometry = false;
  // Facts of tools and operations (PARAM's fields of the same meaning).
  int tool_type = 0;
  int tool_subtype = 0;
  // Comes from the key subtype in the object's body, while the field subtype above is the name
  // from its header.
  int operation_subtype = 0;
  int profile_kind = 0;
  int wire_cut_type = 0;
  bool wire_cutoff = false;
  bool wire_backburn = false;
  host::cam::FeatureGeometryFacts feature;
  bool has_feature_keys = false;
};

struct Description {
  std::optional<int> units;  // PART_units_t
  std::vector<ObjectDescription> objects;
};

// Takes the value only if std::stoi used all of it. For "12mm" it stops after 2 of 4 characters,
// which is refused; an empty, non-numeric or too large value throws in std::stoi and ends with
// used at 0, which is refused too. A sign is allowed, so -3 passes.
int whole_number(const std::string& value, const std::string& where) {
  std::size_t used = 0;
  int number = 0;
  try {
    number = std::stoi(value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != value.size()) throw Malformed{where + "\"" + value + "\" is not a whole number"};
  return number;
}

struct ProfileName {
  const char* name;
  int kind;
};
constexpr ProfileName kProfiles[] = {{"none", PARAM_PROFILE_NONE},
                                     {"2d_single", PARAM_PROFILE_2D_SINGLE},
                                     {"drive_point", PARAM_PROFILE_DRIVE_POINT},
                                     {"3d_curve", PARAM_PROFILE_3D_CURVE}};

int profile_kind(const std::string& value, const std::string& where) {
  for (const ProfileName& p : kProfiles)
    if (value == p.name) return p.kind;
  throw Malformed{where + "the profile is none, 2d_single, drive_point or 3d_curve, not \"" + value + "\""};
}

bool yes_no(const std::string& value, const std::string& where) {
  if (value == "yes") return true;
  if (value == "no") return false;
  throw Malformed{where + "\"" + value + "\" is neither yes nor no"};
}

// Blank items are dropped: "a, ,b," gives a and b.
std::vector<std::string> comma_list(const std::string& value) {
  std::vector<std::string> items;
  std::stringstream in(value);
  for (std::string item; std::getline(in, item, ',');)
    if (!trim(item).empty()) items.push_back(trim(item));
  return items;
}

// Reads a description. No header: nullopt (the file has no manufacturing
// environment). A line that breaks the form raises Malformed.
std::optional<Description> parse(std::istream& in, const std::string& file) {
  Description d;
  bool header = false;
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    const std::string where = file + ":" + std::to_string(number) + ": ";
    if (!header) {
      if (line != kHeader) return std::nullopt;
      header = true;
      continue;
    }
    if (line.front() == '[') {
      // This check also ensures that the line has at least two characters, so the length
      // line.size() - 2 below cannot wrap around: a lone [ ends here, and [] goes on to fail for
      // want of a subtype.
      if (line.back() != ']') throw Malformed{where + "an object header must end with ']'"};
      std::stringstream words(line.substr(1, line.size() - 2));
      std::string class_name, subtype, extra;
      words >> class_name >> subtype;
      if (subtype.empty() || (words >> extra)) throw Malformed{where + "an object header is \"[CLASS SUBTYPE]\""};
      const auto class_id = class_of_name(class_name);
      if (!class_id) throw Malformed{where + "\"" + class_name + "\" is not a class of template objects"};
      // With this rule every object in a Description has known units, and a units line after an
      // object can only be a second one.
      if (!d.units) throw Malformed{where + "the units must be given before the first object"};
      // Only the pair of class and subtype must be unique, so two classes may use the same subtype
      // name.
      for (const auto& o : d.objects)
        if (o.class_id == *class_id && o.subtype == subtype)
          throw Malformed{where + "the subtype \"" + subtype + "\" of " + class_name + " is given twice"};
      d.objects.push_back({});
      d.objects.back().class_id = *class_id;
      d.objects.back().subtype = subtype;
      continue;
    }
    // Splits at the first equals sign, so "description = a=b" has the value a=b.
    const auto equals = line.find('=');
    if (equals == std::string::npos) throw Malformed{where + "expected \"key = value\" or \"[CLASS SUBTYPE]\""};
    const std::string key = trim(line.substr(0, equals));
    const std::string value = trim(line.substr(equals + 1));
    if (key == "units") {
      if (d.units) throw Malformed{where + "the units are given twice"};
      if (value == "metric")
        d.units = PART_UNITS_MM;
      else if (value == "inch")
        d.units = PART_UNITS_INCH;
      else
        throw Malformed{where + "the units are \"metric\" or \"inch\", not \"" + value + "\""};
      continue;
    }
    if (d.objects.empty()) throw Malformed{where + "\"" + key + "\" stands before the first object"};
    // Keys belong to the last object header read. A tip key that is repeated adds another entry,
    // while the other keys overwrite the earlier value.
    ObjectDescription& o = d.objects.back();
    if (std::find(std::begin(kTipTitles), std::end(kTipTitles), key) != std::end(kTipTitles)) {
      o.tips.emplace_back(key, value);
    } else if (key == "description") {
      o.description = value;
    } else if (key == "dialog") {
      o.dialog = value;
    } else if (key == "needs_part_geometry") {
      o.needs_part_geometry = yes_no(value, where);
    } else if (key == "tool_type") {
      o.tool_type = whole_number(value, where);
    } else if (key == "tool_subtype") {
      o.tool_subtype = whole_number(value, where);
    } else if (key == "subtype") {
      o.operation_subtype = whole_number(value, where);
    } else if (key == "profile") {
      o.profile_kind = profile_kind(value, where);
    } else if (key == "wire_cut_type") {
      o.wire_cut_type = whole_number(value, where);
    } else if (key == "wire_cutoff") {
      o.wire_cutoff = yes_no(value, where);
    } else if (key == "wire_backburn") {
      o.wire_backburn = yes_no(value, where);
    } else if (key == "feature_type") {
      o.feature.type = value;
      o.has_feature_keys = true;
    } else if (key == "feature_types") {
      o.feature.more_types = comma_list(value);
      o.has_feature_keys = true;
    } else if (key == "generic") {
      o.feature.generic = yes_no(value, where);
      o.has_feature_keys = true;
    } else if (key == "needs_features") {
      o.feature.needs_features = yes_no(value, where);
      o.has_feature_keys = true;
    } else {
      throw Malformed{where + "\"" + key + "\" is not a key of template objects"};
    }
    if (o.has_feature_keys && o.class_id != CAM_CLASS_FBM_GEOM)
      throw Malformed{where + "\"" + key + "\" belongs to feature geometry (FBM_GEOM) only"};
  }
  if (!header) return std::nullopt;
  if (!d.units) throw Malformed{file + ": the units are not given"};
  return d;
}

struct TemplateFlags {
  // Holds an entry for each template object that was loaded, also when the value is false:
  // OPT_ask_template_object takes the presence of a tag as the sign of a template object.
  std::map<unsigned int, bool> needs_part_geometry;
};

}  // namespace

namespace ZQS::Cam {

// One loaded file and its objects. The path is in canonical form, since parts are told apart by
// comparing it as text; the name is the bare file name for parts of the template directory and the
// full path for others.
struct OptionSet::Part {
  std::string name;  // template name
  std::string path;  // full path of the file
  int units = OPT_UNITS_METRIC;
  std::vector<std::unique_ptr<PARAM>> objects;
};

OptionSet::OptionSet() = default;
OptionSet::~OptionSet() = default;

const OptionSet::Part* OptionSet::find_part(const std::string& template_name) const {
  for (const Part* part : parts_)
    if (part->name == template_name) return part;
  return nullptr;
}

// Gives the names of all parts as soon as one of them has an object of the class, not just the
// matching ones. The positions thus agree with parts_ whatever the class: if only the second of
// two parts has such objects, both names come back and index 0 leads to an empty subtype list.
std::vector<std::string> OptionSet::AskTemplateNames(int class_id) const {
  const bool any = std::any_of(parts_.begin(), parts_.end(), [&](const Part* part) {
    return std::any_of(part->objects.begin(), part->objects.end(),
                       [&](const auto& o) { return OPT_template_is_of_class(o.get(), class_id); });
  });
  return any ? AskTemplatePartNames() : std::vector<std::string>();
}

// template_index is a position in the list that AskTemplateNames gives for the same class; an
// index outside it gives an empty list. The result of find_part needs no null check because the
// name was just taken from parts_.
std::vector<std::string> OptionSet::AskSubtypeNames(int class_id, int template_index) const {
  const std::vector<std::string> templates = AskTemplateNames(class_id);
  if (template_index < 0 || template_index >= static_cast<int>(templates.size())) return {};
  std::vector<std::string> names;
  for (const auto& o : find_part(templates[static_cast<std::size_t>(template_index)])->objects)
    if (OPT_template_is_of_class(o.get(), class_id)) names.push_back(o->name());
  return names;
}

unsigned int OptionSet::AskTemplateObject(const char* template_name, const char* subtype_name, int class_id) const {
  if (!template_name || !subtype_name) return 0;
  const Part* part = find_part(template_name);
  if (!part) return 0;
  for (const auto& o : part->objects)
    if (o->name() == subtype_name && OPT_template_is_of_class(o.get(), class_id)) return o->GetTag();
  return 0;
}

// Gives the path of the active part, not its name, and an empty string while active_ names no
// loaded part.
std::string OptionSet::AskActiveTemplateSetName() const {
  const Part* part = find_part(active_);
  return part ? part->path : std::string();
}

bool OptionSet::SetActiveTemplatePart(const char* template_name) {
  if (!template_name || !find_part(template_name)) return false;
  active_ = template_name;
  return true;
}

std::vector<OptionSet::TemplatePart> OptionSet::AskTemplateParts() const {
  std::vector<TemplatePart> out;
  for (const Part* part : parts_) out.push_back({part->name, fs::path(part->path).stem().string(), part->units});
  return out;
}

std::vector<std::string> OptionSet::AskTemplatePartNames() const {
  std::vector<std::string> names;
  for (const Part* part : parts_) names.push_back(part->name);
  return names;
}

namespace {

// The file of a part name in a directory (empty: the template directory).
fs::path part_file(const std::string& template_directory, const char* directory, const char* name) {
  const std::string dir = directory && *directory ? directory : template_directory;
  // The extension is appended as text and replaces nothing, so "a.b" becomes a.b.prt.
  return fs::path(dir) / (std::string(name) + kExtension);
}

// Makes paths comparable as text by resolving links and dot segments; weakly_canonical also
// accepts a file that does not exist. If it fails, the path is only tidied as text, without
// following links.
std::string canonical_text(const fs::path& path) {
  std::error_code ec;
  const fs::path c = fs::weakly_canonical(path, ec);
  return ec ? path.lexically_normal().string() : c.string();
}

bool bad_name(const char* name) {
  if (!name || !*name) return true;
  const std::string n = name;
  return n == "." || n == ".." || n.find('/') != std::string::npos || n.find('\\') != std::string::npos;
}

// The work part's file name without directory and extension ("" for none).
std::string work_part_stem() {
  const tag_t part = PART_ask_work_part();
  if (part == NULL_TAG) return {};
  return fs::path(PART_ask_display_name(part, PART_DISPLAY_FILE_NAME)).stem().string();
}

int fail(int code, const std::string& message) {
  host::note_fail_message(code, message);
  ERROR_note(__FILE__, __LINE__, message);
  return code;
}

}  // namespace

int OptionSet::AskTemplatePartLoaded(const char* directory, const char* name) const {
  if (bad_name(name)) return 0;
  const std::string path = canonical_text(part_file(directory_, directory, name));
  for (const Part* part : parts_)
    if (part->path == path) return OPT_TEMPLATE_IS_LOADED;
  return 0;
}

// All checks come before the first change to parts_, so a load that fails leaves the set as it
// was. Their order decides which code is returned when several problems apply: name, reading, form
// or environment, units, then the clash with the work part.
int OptionSet::LoadTemplatePart(const char* directory, const char* name) {
  if (bad_name(name))
    return fail(OPT_TEMPLATE_BAD_NAME, "\"" + std::string(name ? name : "") + "\" is not the name of a template part");
  const fs::path file = part_file(directory_, directory, name);
  const std::string path = canonical_text(file);
  host::FileReadProblem problem;
  const std::optional<std::string> text = host::read_whole_file(file, &problem);
  if (problem.kind == host::FileReadProblem::kTooLarge)
    return fail(OPT_TEMPLATE_NOT_READABLE, "The template part " + path + " " + problem.text + ".");
  if (!text) return fail(OPT_TEMPLATE_NOT_READABLE, "The template part " + path + " does not exist or cannot be read.");
  std::istringstream in(*text);

  std::optional<Description> description;
  try {
    description = parse(in, path);
  } catch (const Malformed& m) {
    return fail(OPT_TEMPLATE_MALFORMED, m.message);
  }
  if (!description)
    return fail(OPT_TEMPLATE_NO_CAM_ENVIRONMENT, "The part " + path + " has no manufacturing environment.");
  // The units are present here, since parse raises Malformed for a file with a header but without
  // units.
  if (*description->units != PART_ask_units())
    return fail(OPT_TEMPLATE_UNITS_MISMATCH, "The units of the template part " + path + " are not the work part's.");
  const std::string stem = name;
  // The name of the work part is accepted only if both are the very same file; without a work part
  // name the check does not apply.
  if (!work_part_stem().empty() && stem == work_part_stem() &&
      canonical_text(PART_ask_display_name(PART_ask_work_part(), PART_DISPLAY_FULL)) != path)
    return fail(OPT_TEMPLATE_SAME_NAME_AS_WORK_PART,
                "The template part " + path + " has the name of the work part but is another part.");

  auto part = std::make_unique<Part>();
  part->path = path;
  part->units = *description->units == PART_UNITS_INCH ? OPT_UNITS_ENGLISH : OPT_UNITS_METRIC;
  // Parts of the template directory go by their short name and others by the full path, which
  // keeps equal file names apart: with the template directory /t, the part /t/mill.prt is named
  // mill, and the one in /u is named /u/mill.prt.
  const bool in_template_directory =
      !directory_.empty() && canonical_text(file.parent_path()) == canonical_text(fs::path(directory_));
  part->name = in_template_directory ? stem : path;
  for (const ObjectDescription& o : description->objects) {
    auto object = std::make_unique<PARAM>(o.subtype, static_cast<std::uint16_t>(o.class_id));
    object->description = o.description;
    object->tool_type = o.tool_type;
    object->tool_subtype = o.tool_subtype;
    object->subtype = o.operation_subtype;
    object->profile_kind = o.profile_kind;
    object->wire_cut_type = o.wire_cut_type;
    if (o.wire_cutoff) WEOP__set_cutoff_flag(object.get(), 1);
    if (o.wire_backburn) WEOP__set_backburn_flag(object.get(), 1);
    if (!o.dialog.empty()) object->set_builder_dialog_class(o.dialog);
    for (const auto& [title, value] : o.tips) ES_set_string_attribute(object->GetTag(), title, value);
    if (o.class_id == CAM_CLASS_FBM_GEOM) host::cam::set_feature_geometry_facts(object->GetTag(), o.feature);
    host::context().slot<TemplateFlags>().needs_part_geometry[object->GetTag()] = o.needs_part_geometry;
    part->objects.push_back(std::move(object));
  }

  int code = OPT_TEMPLATE_LOADED;
  // A part with the same path is replaced at its place in parts_, so the positions that callers
  // use as template index stay the same.
  auto same = std::find_if(parts_.begin(), parts_.end(), [&](const Part* p) { return p->path == path; });
  if (same != parts_.end()) {
    *same = part.get();  // read anew; the old objects stay valid for whoever holds them
    code = OPT_TEMPLATE_RELOADED;
  } else {
    if (std::any_of(parts_.begin(), parts_.end(),
                    [&](const Part* p) { return fs::path(p->path).stem().string() == stem; }))
      code = OPT_TEMPLATE_SAME_NAME_LOADED;
    parts_.push_back(part.get());
  }
  // Moving the unique_ptr does not move the Part, so the pointer already put in parts_ stays
  // valid. Replaced parts remain in owned_ until the set is destroyed.
  owned_.push_back(std::move(part));
  return code;
}

void OptionSet::LoadTemplateDirectory(const std::string& directory) {
  // Set before loading, because LoadTemplatePart compares against it to give the parts their short
  // names.
  directory_ = directory;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == kExtension) files.push_back(it->path());
  if (ec) ERROR_note(__FILE__, __LINE__, "the template directory " + directory + " cannot be read: " + ec.message());
  // The order of a directory iterator is unspecified, so sorting fixes the order of parts_ and
  // with it which part becomes active.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const int code = LoadTemplatePart(directory.c_str(), file.stem().string().c_str());
    // A file that fails is left out and the others still load. In a new set, if a.prt is malformed
    // and b.prt and c.prt load, b becomes active: it was just added at the back while active_ was
    // still empty.
    if (code != OPT_TEMPLATE_LOADED && code != OPT_TEMPLATE_SAME_NAME_LOADED && code != OPT_TEMPLATE_RELOADED)
      continue;
    if (active_.empty()) active_ = parts_.back()->name;
  }
}

}  // namespace ZQS::Cam

namespace {

struct OptionSets {
  std::map<const ZID_arssion*, std::unique_ptr<ZQS::Cam::OptionSet>> by_session;
};

}  // namespace

// Makes the set on the first ask and returns the same one from then on. The units at that moment
// choose the directory variable, so a later change of units does not bring in other templates. If
// the variable is unset or empty, the set without templates is kept as well.
ZQS::Cam::OptionSet* ZID_arssion_ask_option_set(const ZID_arssion* session) {
  if (!session) return nullptr;
  auto& slot = host::context().slot<OptionSets>().by_session[session];
  if (slot) return slot.get();
  slot = std::make_unique<ZQS::Cam::OptionSet>();
  const char* variable =
      PART_ask_units() == PART_UNITS_INCH ? "ZQII_CAM_TEMPLATE_PART_ENGLISH_DIR" : "ZQII_CAM_TEMPLATE_PART_METRIC_DIR";
  if (const auto directory = host::env_get(variable); directory && !directory->empty())
    slot->LoadTemplateDirectory(*directory);
  else
    ERROR_note(__FILE__, __LINE__, std::string(variable) + " is not set: the option set has no templates");
  return slot.get();
}

// Only tags found in TemplateFlags are resolved, so an object that was not loaded from a template
// part gives null even if its tag is valid.
ZQS::PARAM* OPT_ask_template_object(unsigned int tag) {
  const auto& flags = host::context().slot<TemplateFlags>().needs_part_geometry;
  return flags.contains(tag) ? CSO_ask_object_of_tag(tag) : nullptr;
}

bool OPT_ask_needs_part_geometry(unsigned int tag) {
  const auto& flags = host::context().slot<TemplateFlags>().needs_part_geometry;
  auto it = flags.find(tag);
  return it != flags.end() && it->second;
}

// Class NCMCT also takes in objects of other classes whose home view is the machine view, which is
// why the template lookups ask here and not CAM_is_of_class directly.
bool OPT_template_is_of_class(const ZQS::PARAM* object, int class_id) {
  if (CAM_is_of_class(object, class_id)) return true;
  return object && class_id == CAM_CLASS_NCMCT && SETUP::home_view(object) == CAM_VIEW_MACHINE;
}

// The caller owns the set and gives it back with OPT_free. A set from ZID_arssion_ask_option_set
// must not be freed that way, since the OptionSets map owns it.
ZQS::Cam::OptionSet* OPT_create(const char* name) {
  auto* set = new ZQS::Cam::OptionSet();
  set->SetName(name ? name : "");
  return set;
}

void OPT_free(ZQS::Cam::OptionSet* set) { delete set; }

// Adds a slash only where one is needed: "t" and "t/" with mill both give t/mill.prt, and a null
// or empty directory gives mill.prt. The output is left alone when the arguments are refused.
int OPT_merge_filespec(const char* directory, const char* name, std::string* path) {
  if (!name || !*name || !path) return OPT_TEMPLATE_BAD_NAME;
  std::string joined = directory ? directory : "";
  if (!joined.empty() && joined.back() != '/') joined += '/';
  *path = joined + name + kExtension;
  return 0;
}

// Only tests whether a file can be read as a template part; no objects are made and no option set
// changes. A readable file without a manufacturing environment still returns 0 with part true, and
// the difference shows in load_status. For an unreadable or malformed file part stays false and
// load_status 0.
int OPT_load_template_part(const char* path, bool* part, int* load_status) {
  if (part) *part = false;
  if (load_status) *load_status = 0;
  const fs::path file = path ? path : "";
  host::FileReadProblem problem;
  const std::optional<std::string> text = file.empty() ? std::nullopt : host::read_whole_file(file, &problem);
  if (problem.kind == host::FileReadProblem::kTooLarge)
    return ZQS::Cam::fail(OPT_TEMPLATE_NOT_READABLE, "The template part " + file.string() + " " + problem.text + ".");
  if (!text)
    return ZQS::Cam::fail(OPT_TEMPLATE_NOT_READABLE,
                          "The template part " + file.string() + " does not exist or cannot be read.");
  std::istringstream in(*text);
  try {
    const std::optional<Description> description = parse(in, file.string());
    if (part) *part = true;
    if (load_status) *load_status = description ? OPT_TEMPLATE_LOADED : OPT_TEMPLATE_NO_CAM_ENVIRONMENT;
  } catch (const Malformed& m) {
    return ZQS::Cam::fail(OPT_TEMPLATE_MALFORMED, m.message);
  }
  return 0;
}

int OPT_add_template_part(ZQS::Cam::OptionSet* set, const char* directory, const char* name) {
  if (!set) return OPT_TEMPLATE_BAD_NAME;
  return set->LoadTemplatePart(directory, name);
}
