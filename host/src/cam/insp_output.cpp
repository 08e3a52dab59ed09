// The inspection output: a DMIS program of inspection operations.
#include <string>
#include <vector>

#include "adapters.hpp"
#include "host/cam/insp_util.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/units.hpp"

namespace {

using namespace ZQS::Cam;

// Kept in the host context, so the setting lasts from one output to the next and belongs to that
// context.
struct OutputState {
  bool encode_sensors = false;
};
OutputState& insp_output_state() { return host::context().slot<OutputState>(); }

std::string num(double value) { return host::format("%.4f", value); }

std::string xyz(const std::array<double, 3>& v) { return num(v[0]) + "," + num(v[1]) + "," + num(v[2]); }

struct KindWord {
  int kind;
  const char* word;
};
constexpr KindWord kFeatureWords[] = {{1, "CIRCLE"},   {2, "POINT"}, {3, "SPHERE"}, {5, "PATTERN"},
                                      {7, "CYLNDR"},   {8, "CONE"},  {9, "PLANE"},  {10, "LINE"}};

// A kind without a row, including the 0 passed for a feature that was not found, becomes "GEOM".
const char* feature_word(int kind) {
  for (const KindWord& row : kFeatureWords)
    if (row.kind == kind) return row.word;
  return "GEOM";
}

// The kinds are grouped by the data they write: circles and spheres give point, direction and a
// size, while points, planes and lines give only point and direction.
std::string feature_lines(const InspFeatOp& f) {
  const InspNominal& n = f.nominal;
  std::string line = "F(" + f.name() + ")=FEAT/" + feature_word(f.kind);
  switch (f.kind) {
    case 1:
    case 3:
      // An empty size list is written as 0.0000 instead of reading a missing element.
      line += ",INNER,CART," + xyz(n.point) + "," + xyz(n.direction) + "," + num(n.sizes.empty() ? 0 : n.sizes[0]);
      break;
    case 2:
    case 9:
    case 10:
      line += ",CART," + xyz(n.point) + "," + xyz(n.direction);
      break;
    default:
      break;
  }
  return line + "\n";
}

// Tries the inspection classes in turn and writes any other object as a "$$" comment line with its
// name. The object must not be null, since that last step reads the name without a test.
std::string object_lines(const SETUP& setup, PARAM* object) {
  if (const auto* f = dynamic_cast<const InspFeatOp*>(object)) return feature_lines(*f);
  if (const auto* t = dynamic_cast<const InspTolOp*>(object)) {
    std::string text = "T(" + t->name() + ")=TOL/" + (t->type == 1 ? "POS" : "PROFS") + "\n";
    InspOutputOp* output = nullptr;
    // The output line needs both an output operation for this tolerance and a first feature name.
    // It is written here so that it directly follows the tolerance it refers to.
    if (CmmFeatUtil(&setup).Cmm_OutputOpExists(t->name(), &output) && !t->feature_names[0].empty())
      text += "OUTPUT/F(" + t->feature_names[0] + "),T(" + t->name() + ")\n";
    return text;
  }
  if (const auto* a = dynamic_cast<const InspAlignOp*>(object)) {
    if (a->kind == 9) return "ROTAB/RA(" + a->rotary_table + "),ROTABS," + num(a->angle) + "\n";
    return "D(" + a->name() + ")=DATSET/MCS\n";
  }
  if (const auto* p = dynamic_cast<const InspPathOp*>(object)) {
    std::string text;
    const CmmFeatUtil util(&setup);
    for (const std::string& name : p->features) {
      // A feature that is no longer found is still measured under its name, with the general word
      // for its kind.
      const InspFeatOp* f = util.Cmm_GetFeatOpFromName(name);
      text += "MEAS/" + std::string(feature_word(f ? f->kind : 0)) + ",F(" + name + "),1\nENDMES\n";
    }
    return text;
  }
  if (const auto* s = dynamic_cast<const InspSensorOp*>(object)) return "SNSLCT/S(" + s->name() + ")\n";
  if (const auto* m = dynamic_cast<const InspMiscOp*>(object))
    return m->command_kind == 3 ? "GOTO/" + m->name() + "\n" : "$$ " + m->name() + "\n";
  if (dynamic_cast<const InspOutputOp*>(object)) return "";  // written with its tolerance
  return "$$ " + object->name() + "\n";
}

}  // namespace

void INSP_zad_set_encode_snsdef(bool on) { insp_output_state().encode_sensors = on; }
bool INSP_zad_ask_encode_snsdef() { return insp_output_state().encode_sensors; }

std::string host::cam::inspection_output_text(const SETUP& setup, const std::vector<PARAM*>& objects, int units) {
  // The part's units are asked for only when the caller chose the part's own. Any other value that
  // is not inch gives "MM".
  const bool inch = units == INSP_UNITS_INCH || (units == INSP_UNITS_OWN && PART_ask_units() == PART_UNITS_INCH);
  std::string text = "DMISMN/'inspection set-up',05.2\n";
  text += std::string("UNITS/") + (inch ? "INCH" : "MM") + ",ANGDEG\n";
  // Definitions come from all sensors the setup holds, not just the chosen objects, and stand
  // ahead of the lines that select a sensor by name.
  if (INSP_zad_ask_encode_snsdef())
    for (PARAM* object : setup.objects())
      if (const auto* s = dynamic_cast<const InspSensorOp*>(object); s && setup.holds(s))
        text += "S(" + s->name() + ")=SNSDEF/PROBE,INDEX,POL,0,0,0,0,-1," + num(s->tip_diameter) + ",0\n";
  // The lines keep the caller's order, which is therefore the order of the steps in the program.
  for (PARAM* object : objects) text += object_lines(setup, object);
  return text + "ENDFIL\n";
}
