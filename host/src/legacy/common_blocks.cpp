/*
 * Provides the legacy common blocks as one structure of each type per context, reached through
 * accessors that return references, so callers share and change the same data. The unit word of
 * acom is the exception, being set from the work part on each access. The helpers below fill or
 * reset fields of globat and globap.
 */
#include "host/legacy/common_blocks.hpp"

#include <algorithm>
#include <iterator>

#include "host/context.hpp"
#include "host/units.hpp"

namespace {

// Legacy unit words of acom.
constexpr int kAcomInch = 2;
constexpr int kAcomMetric = 1;

template <class Block>
Block& block() {
  return host::context().slot<Block>();
}

}  // namespace

acom_s& acom() {
  acom_s& a = block<acom_s>();
  // The work part holds the units; this word only mirrors them.
  a.units = PART_ask_units() == PART_UNITS_INCH ? kAcomInch : kAcomMetric;
  // A unit word written through this reference lasts only until the next acom() call.
  return a;
}

globat_s& globat() { return block<globat_s>(); }
globap_s& globap() { return block<globap_s>(); }
clsave_s& clsave() { return block<clsave_s>(); }
ppcomc_s& ppcomc() { return block<ppcomc_s>(); }
pt2ptp_s& pt2ptp() { return block<pt2ptp_s>(); }
pt2ptt_s& pt2ptt() { return block<pt2ptt_s>(); }
millgp_s& millgp() { return block<millgp_s>(); }
lathep_s& lathep() { return block<lathep_s>(); }
lathet_s& lathet() { return block<lathet_s>(); }
campe_s& campe() { return block<campe_s>(); }
edblkp_s& edblkp() { return block<edblkp_s>(); }
lathcs_s& lathcs() { return block<lathcs_s>(); }
mdcmt_s& mdcmt() { return block<mdcmt_s>(); }
bedat_s& bedat() { return block<bedat_s>(); }
pockep_s& pockep() { return block<pockep_s>(); }
rsyscm_s& rsyscm() { return block<rsyscm_s>(); }

void globat_clear_menu_word() {
  globat_s& g = globat();
  g.back = 0;
  g.cancel = 0;
}

// Cuts the text to leave room for a closing zero and clears the rest of the field: "abcdef" into 4
// bytes stores "abc" and returns 3.
int legacy_copy_text(char* field, std::size_t size, std::string_view text) {
  if (!field || size == 0) return 0;
  const std::size_t kept = std::min(text.size(), size - 1);
  std::copy_n(text.data(), kept, field);
  std::fill(field + kept, field + size, '\0');
  return static_cast<int>(kept);
}

void globat_set_path_name(std::string_view name) {
  globat_s& g = globat();
  g.path_name_length = legacy_copy_text(g.path_name, name);
}

void mhome(const int* kind) {
  globap_s& g = globap();
  // Only status 3 takes the home point from the from point; the axis and its status follow only
  // for kind 1.
  if (g.gohome_status != 3) return;
  std::copy(std::begin(g.from_point), std::end(g.from_point), g.gohome_point);
  if (!kind || *kind != 1) return;
  g.gohome_axis_status = g.from_axis_status;
  std::copy(std::begin(g.from_axis), std::end(g.from_axis), g.gohome_axis);
}
