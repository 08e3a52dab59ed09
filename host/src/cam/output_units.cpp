#include "host/cam/output_units.hpp"

#include "host/units.hpp"

namespace {

// Per quantity: whether it is a length.
constexpr bool kIsLength[CL_QUANTITY_COUNT] = {
    true,   // position
    true,   // GODLTA step
    true,   // arc centre
    true,   // arc offset
    true,   // radius
    true,   // feed per minute
    true,   // feed per revolution
    true,   // cycle depth
    true,   // cycle clearance
    true,   // cycle peck
    false,  // spindle speed
    false,  // dwell
    false,  // tool axis
};

}  // namespace

bool CL_is_length_quantity(CL_quantity_t quantity) {
  return quantity >= 0 && quantity < CL_QUANTITY_COUNT && kIsLength[quantity];
}

double CL_convert(CL_quantity_t quantity, double value, int from, int to) {
  if (from == to || !CL_is_length_quantity(quantity)) return value;
  return to == CL_UNITS_INCH ? value / CL_kMillimetresPerInch : value * CL_kMillimetresPerInch;
}

const char* CL_feed_word(int units, bool per_revolution) {
  if (units == CL_UNITS_INCH) return per_revolution ? "IPR" : "IPM";
  return per_revolution ? "MMPR" : "MMPM";
}

bool CL_read_feed_word(const std::string& word, int* units, bool* per_revolution) {
  static const struct {
    const char* word;
    int units;
    bool per_revolution;
  } kWords[] = {{"MMPM", CL_UNITS_MM, false}, {"MMPR", CL_UNITS_MM, true},
                {"IPM", CL_UNITS_INCH, false}, {"IPR", CL_UNITS_INCH, true}};
  for (const auto& w : kWords) {
    if (word != w.word) continue;
    if (units) *units = w.units;
    if (per_revolution) *per_revolution = w.per_revolution;
    return true;
  }
  return false;
}

const char* CL_units_record(int units) { return units == CL_UNITS_INCH ? "UNITS/INCHES" : "UNITS/MM"; }
const char* CL_unit_text(int units) { return units == CL_UNITS_INCH ? "IN" : "MM"; }

int CL_part_units() { return PART_ask_units() == PART_UNITS_INCH ? CL_UNITS_INCH : CL_UNITS_MM; }

int CL_output_units(int setup_units, const std::string& post_unit) {
  // SETUP_part_units_e: 0 inch, 1 metric, 2 defined by the postprocessor.
  if (setup_units == 0) return CL_UNITS_INCH;
  if (setup_units == 1) return CL_UNITS_MM;
  if (post_unit == "IN") return CL_UNITS_INCH;
  if (post_unit == "MM") return CL_UNITS_MM;
  return CL_part_units();
}
