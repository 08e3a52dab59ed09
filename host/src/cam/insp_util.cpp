/*
 * Answers look-ups on a setup's inspection objects and keeps machine data for each setup. A
 * CmmFeatUtil reads the setup's objects once, in its constructor, and sorts features, tolerances
 * and outputs into name indexes, from which its look-ups are answered afterwards. Rotary tables,
 * axis angles and the current probe lie in a slot of the host context, keyed by the setup's
 * address. The functions in host::cam put tables and probe there, and InspMachUtil, the search for
 * a previous alignment and the group tags read them. A table has to be added before its axes can
 * be turned.
 */
#include "host/cam/insp_util.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "host/ask_ahead.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"

namespace {

using ZQS::Cam::InspAlignOp;

// The names of the axes a table turns about. Either may be empty, and add_rotary_table then keeps
// no angle for it.
struct RotaryTable {
  std::string primary;
  std::string secondary;
};

struct MachineState {
  bool kinematics_copy = false;
  std::map<std::string, RotaryTable> tables;
  // Angles hang on the axis name and not on the table, so two tables that name the same axis share
  // one angle.
  std::map<std::string, double> angles;  // by axis
  // Not owned. InspGetProbeTag checks that the setup still holds it before it takes the tag.
  const PARAM* probe = nullptr;
};

struct InspectionState {
  std::map<const SETUP*, MachineState> machines;
};
InspectionState& insp_util_state() { return host::context().slot<InspectionState>(); }
// Makes an empty record for a setup not met before, so even a question may add one. The map's
// nodes do not move, so the reference stays good while records of other setups are added.
MachineState& machine(const SETUP* setup) { return insp_util_state().machines[setup]; }

// Points into the map, or is null for an unknown table. Adding a table of the same name again
// rewrites the strings behind the pointer.
const RotaryTable* table_of(const SETUP* setup, const std::string& table) {
  auto& tables = machine(setup).tables;
  const auto it = tables.find(table);
  return it == tables.end() ? nullptr : &it->second;
}

// Every object below the program root, depth first in program order.
std::vector<PARAM*> program_order(const SETUP& setup) {
  std::vector<PARAM*> out;
  // A std::function, because the lambda has to call itself by name. A group goes in before its
  // members: group A with operations 1 and 2, then group B, gives A, 1, 2, B.
  std::function<void(const PARAM*)> walk = [&](const PARAM* group) {
    for (PARAM* member : setup.members(group)) {
      out.push_back(member);
      walk(member);
    }
  };
  // The walk starts with the root's members, so the root itself is not in the list.
  walk(setup.program_root());
  return out;
}

// The functions that tell an index which text of an object is its key. They return references, so
// the constructor can also take the text's address to ask for its memory ahead.
template <class T>
const std::string& indexed_name(const T* op) {
  return op->name();
}
const std::string& indexed_datum(const ZQS::Cam::InspFeatOp* feature) { return feature->datum_label; }
const std::string& indexed_tolerance_name(const ZQS::Cam::InspOutputOp* output) { return output->AskToleranceName(); }

}  // namespace

namespace ZQS::Cam {

// Different names may share a hash, so the hash is compared first as the cheap test and the text
// decides. Returning true from the lambda marks the entry as the one sought.
template <class T>
T* CmmFeatUtil::NameIndex<T>::in_run(std::string_view name, std::size_t hash) const {
  T* found = nullptr;
  entries_.find_in_run(hash, [&](const Entry& entry) {
    // The names lie end to end in one string, and an entry keeps its place and length. After "ab"
    // and "cde" the second entry has place 2 and length 3.
    if (entry.hash != hash || std::string_view(names_).substr(entry.at, entry.length) != name) return false;
    found = entry.op;
    return true;
  });
  return found;
}

template <class T>
void CmmFeatUtil::NameIndex<T>::add(T* op) {
  const std::string& name = name_of_(op);
  // Nameless objects are left out, so a look-up of an empty name gives null.
  if (name.empty()) return;
  const std::size_t hash = std::hash<std::string_view>{}(name);
  if (in_run(name, hash)) return;  // the first of a name wins
  // The place is the length of names_ before the name is appended, so this must come before the
  // next line. Places stay right when the string moves as it grows, which pointers into it would
  // not.
  entries_.insert({hash, op, static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(name.size())});
  names_ += name;
}

template <class T>
T* CmmFeatUtil::NameIndex<T>::find(const std::string& name) const {
  return in_run(name, std::hash<std::string_view>{}(name));
}

// A null setup leaves the indexes empty, and the look-ups then find nothing.
CmmFeatUtil::CmmFeatUtil(const SETUP* setup)
    : features_(indexed_name<InspFeatOp>),
      tolerances_(indexed_name<InspTolOp>),
      outputs_(indexed_tolerance_name),
      datums_(indexed_datum) {
  if (!setup) return;
  // What the index takes of an object depends on its dynamic type only, and
  // a setup's thousands of objects are of a few types: each type is cast
  // once, the objects of a type seen before are told by their type's
  // address alone.
  enum class Indexed { none, feature, tolerance, output };
  std::vector<std::pair<const std::type_info*, Indexed>> types;
  // Needs an object that is not null, as typeid reads its dynamic type. Were one type to have two
  // type_info addresses, it would merely be cast twice, with the same result.
  auto indexed_as = [&types](PARAM* object) {
    const std::type_info* type = &typeid(*object);
    for (const auto& [known, as] : types)
      if (known == type) return as;
    const Indexed as = dynamic_cast<InspFeatOp*>(object)     ? Indexed::feature
                       : dynamic_cast<InspTolOp*>(object)    ? Indexed::tolerance
                       : dynamic_cast<InspOutputOp*>(object) ? Indexed::output
                                                             : Indexed::none;
    types.emplace_back(type, as);
    return as;
  };
  // The objects lie a record apart: their first lines (type and name) are
  // asked for some objects ahead (SETUP_ask_ahead), and once an object's
  // type is known, a few objects ahead, the line of its datum label or of
  // its tolerance's name too.
  constexpr std::size_t kTypesAhead = 4;
  const std::vector<PARAM*> objects = setup->objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SETUP_ask_ahead(objects.data(), objects.size(), i, SETUP_READS_FIRST_LINE);
    // With 10 objects the look-ahead runs up to i = 5, which asks for object 9. It only warms
    // memory: the switch below classifies each object for itself, so the first and last few are
    // indexed like the others.
    if (i + kTypesAhead < objects.size()) {
      PARAM* ahead = objects[i + kTypesAhead];
      const Indexed as = indexed_as(ahead);
      if (as == Indexed::feature) host::ask_line_ahead(&indexed_datum(static_cast<InspFeatOp*>(ahead)));
      if (as == Indexed::output) host::ask_line_ahead(&indexed_tolerance_name(static_cast<InspOutputOp*>(ahead)));
    }
    PARAM* object = objects[i];
    switch (indexed_as(object)) {
      case Indexed::feature:
        // A feature is entered twice, by name and by datum label. A feature without a label is
        // dropped by add from the second index alone.
        features_.add(static_cast<InspFeatOp*>(object));
        datums_.add(static_cast<InspFeatOp*>(object));
        break;
      case Indexed::tolerance: tolerances_.add(static_cast<InspTolOp*>(object)); break;
      case Indexed::output: outputs_.add(static_cast<InspOutputOp*>(object)); break;
      case Indexed::none: break;
    }
  }
}

// Where features share a name, this gives the one that came first in the setup's object list.
InspFeatOp* CmmFeatUtil::Cmm_GetFeatOpFromName(const std::string& name) const { return features_.find(name); }
InspTolOp* CmmFeatUtil::Cmm_GetTolOpFromName(const std::string& name) const { return tolerances_.find(name); }
InspFeatOp* CmmFeatUtil::GetFeatOpFromDatum(const std::string& datum) const { return datums_.find(datum); }

// The caller may pass null when it only wants to know whether there is one. Otherwise the pointer
// is written on a miss too, as null.
bool CmmFeatUtil::Cmm_OutputOpExists(const std::string& tolerance_name, InspOutputOp** output) const {
  InspOutputOp* found = outputs_.find(tolerance_name);
  if (output) *output = found;
  return found != nullptr;
}

// Both strings are overwritten on a miss as well, with empty text, so no older value of the
// caller's survives.
bool CmmFeatUtil::Cmm_GetFeatOpNameFromTolName(const std::string& tolerance_name, std::string* first,
                                               std::string* second) const {
  const InspTolOp* tolerance = tolerances_.find(tolerance_name);
  if (first) *first = tolerance ? tolerance->feature_names[0] : "";
  if (second) *second = tolerance ? tolerance->feature_names[1] : "";
  return tolerance != nullptr;
}

// Keeps each answer by the tolerance's address, so the names are resolved once per tolerance. An
// answer without features is kept too and is not searched again.
CmmFeatUtil::TolFeatures CmmFeatUtil::Cmm_GetFeatOpsOfTol(const InspTolOp* tolerance) const {
  if (!tolerance) return {};
  TolFeatures features;
  // The look-up knows the address alone and passes empty features. The hash must therefore depend
  // on nothing but the tolerance, or a kept entry would not be found again.
  const std::size_t home = KeptHome{}({tolerance, {}});
  const bool known = kept_.find_in_run(home, [&](const KeptFeatures& kept) {
    if (kept.tolerance != tolerance) return false;
    features = kept.features;
    return true;
  });
  if (known) return features;
  // By the tolerance's name, as the look-ups by name answer: where two
  // tolerances share a name, the first one's features.
  if (const InspTolOp* named = tolerances_.find(tolerance->name())) {
    features.first = features_.find(named->feature_names[0]);
    features.second = features_.find(named->feature_names[1]);
  }
  // Room at once for every tolerance of the index: a run of highlights asks
  // for most of them.
  if (kept_.empty()) kept_.reserve(tolerances_.size());
  kept_.insert({tolerance, features});
  return features;
}

// Walks the program up to the given alignment and remembers the latest one of kind 9 whose rotary
// table has the axis. If a1 turns table T with axis "C", a2 turns a table without it, and a3 is
// asked about, the answer is a1.
InspAlignOp* InspAlignOp::GetPrevAlignRtOp(const InspAlignOp* alignment, const std::string& axis) {
  if (!alignment || axis.empty() || !alignment->setup()) return nullptr;
  const SETUP* setup = alignment->setup();
  InspAlignOp* previous = nullptr;
  for (PARAM* object : program_order(*setup)) {
    // Tested before anything else, so the alignment is not taken for its own predecessor.
    if (object == alignment) return previous;
    auto* other = dynamic_cast<InspAlignOp*>(object);
    if (!other || other->kind != 9) continue;
    const RotaryTable* table = table_of(setup, other->rotary_table);
    if (table && (table->primary == axis || table->secondary == axis)) previous = other;
  }
  return nullptr;  // the alignment is not in program order
}

bool InspMachUtil::isKimCopy(const SETUP* setup) { return setup && machine(setup).kinematics_copy; }

void InspMachUtil::CreateKimCopy(const SETUP* setup) {
  if (setup) machine(setup).kinematics_copy = true;
}

// An unknown table and a table without a primary axis both give empty text, so the caller cannot
// tell them apart by this.
std::string InspMachUtil::GetRotaryTablePrimaryName(const SETUP* setup, const std::string& table) {
  const RotaryTable* t = setup ? table_of(setup, table) : nullptr;
  return t ? t->primary : "";
}

std::string InspMachUtil::GetRotaryTableSecondaryName(const SETUP* setup, const std::string& table) {
  const RotaryTable* t = setup ? table_of(setup, table) : nullptr;
  return t ? t->secondary : "";
}

// Sets the angle and does not add to it: 30 and then 45 leaves 45. An axis that no table has
// brought in is refused, not created.
bool InspMachUtil::RotateRotaryTable(const SETUP* setup, const std::string& axis, double angle) {
  if (!setup || axis.empty()) return false;
  MachineState& m = machine(setup);
  const auto it = m.angles.find(axis);
  if (it == m.angles.end()) return false;
  it->second = angle;
  return true;
}

// An unknown axis reads 0.0, the same as one that has not been turned yet.
double InspMachUtil::AskAxisAngle(const SETUP* setup, const std::string& axis) {
  if (!setup) return 0.0;
  const auto& angles = machine(setup).angles;
  const auto it = angles.find(axis);
  return it == angles.end() ? 0.0 : it->second;
}

// The places are fixed: setup, program group, method, probe or else the empty machine group,
// geometry. The tags are zeroed first, so a call without a setup leaves five zeros.
bool InspGetGroupTags(const SETUP* setup, const char* group, tag_t tags[5]) {
  for (int i = 0; i < 5; ++i) tags[i] = 0;
  if (!setup) return false;
  const PARAM* program = group && *group ? setup->find(group) : nullptr;
  // A name that is missing, unknown or belongs to a group of another view falls back to the
  // program root.
  if (!program || SETUP::home_view(program) != CAM_VIEW_PROGRAM) program = setup->program_root();
  const tag_t probe = InspGetProbeTag(setup);
  tags[0] = setup->tag();
  tags[1] = program->GetTag();
  tags[2] = setup->null_group(CAM_VIEW_METHOD)->GetTag();
  tags[3] = probe ? probe : setup->null_group(CAM_VIEW_MACHINE)->GetTag();
  tags[4] = setup->null_group(CAM_VIEW_GEOMETRY)->GetTag();
  return true;
}

const char* InspGetTemplateTypeName() { return "cmm_insp"; }

// Numbers not in the table, such as 4 and 6, get the general name.
const char* InspAskFeatTemplateName(int type) {
  struct Row {
    int type;
    const char* name;
  };
  static constexpr Row kNames[] = {{1, "INSP_CIRCLE"},   {2, "INSP_POINT"}, {3, "INSP_SPHERE"},
                                   {5, "INSP_PATTERN"},  {7, "INSP_CYLINDER"}, {8, "INSP_CONE"},
                                   {9, "INSP_PLANE"},    {10, "INSP_LINE"}};
  for (const Row& row : kNames)
    if (row.type == type) return row.name;
  return "INSP_FEATURE";
}

// The cast of a null pointer gives null, so a null feature ends here with tag 0 like an object of
// another class.
tag_t InspGetMethodTag(const PARAM* feature) {
  if (!dynamic_cast<const InspFeatOp*>(feature) || !feature->setup()) return 0;
  const PARAM* method = feature->setup()->parent(feature, CAM_VIEW_METHOD);
  return method ? method->GetTag() : 0;
}

tag_t InspGetProbeTag(const SETUP* setup) {
  if (!setup) return 0;
  const PARAM* probe = machine(setup).probe;
  return probe && setup->holds(probe) ? probe->GetTag() : 0;
}

// Returns false for a tag that leads to no path operation, and then counts nothing.
bool InspUpdateSensor(tag_t path) {
  auto* op = dynamic_cast<InspPathOp*>(CSO_ask_object_of_tag(path));
  if (!op) return false;
  ++op->sensor_updates;
  return true;
}

}  // namespace ZQS::Cam

namespace host::cam {

// Adding a known table again replaces its axis names, but emplace leaves an existing angle alone:
// an axis turned to 30 stays at 30.
void add_rotary_table(const SETUP* setup, const std::string& table, const std::string& primary,
                      const std::string& secondary) {
  MachineState& m = machine(setup);
  m.tables[table] = {primary, secondary};
  for (const std::string& axis : {primary, secondary})
    if (!axis.empty()) m.angles.emplace(axis, 0.0);
}

void set_current_probe(const SETUP* setup, const PARAM* probe) { machine(setup).probe = probe; }

}  // namespace host::cam
