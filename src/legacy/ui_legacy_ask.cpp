#include "legacy/ui_legacy_ask.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "host/legacy/common_blocks.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/pickers.hpp"
#include "host/legacy/text.hpp"
#include "host/legacy/messages.hpp"
#include "platform/counted_text.hpp"

namespace {

// The words of acom that the plane constructor may change: the integer words
// from the edit kind on (the editor's words, colours, replay range and
// counters, the chaining choice) and the coordinate system (12 reals). They
// are put back on every way out, an exception's included.
class AcomWordsSave {
 public:
  AcomWordsSave() : saved_(acom()) {}
  ~AcomWordsSave() {
    acom_s& now = acom();
    now.edit_kind = saved_.edit_kind;
    now.edit_kind_copy = saved_.edit_kind_copy;
    now.editor_exit = saved_.editor_exit;
    now.calling_command = saved_.calling_command;
    now.direct_entry = saved_.direct_entry;
    std::copy_n(saved_.wcs_origin, 3, now.wcs_origin);
    std::copy_n(saved_.wcs_matrix, 9, now.wcs_matrix);
    now.current_color = saved_.current_color;
    now.numbering_color = saved_.numbering_color;
    std::copy_n(saved_.record_range, 2, now.record_range);
    now.current_record = saved_.current_record;
    now.warning_count = saved_.warning_count;
    std::copy_n(saved_.object_range, 2, now.object_range);
    now.selection_count = saved_.selection_count;
    now.boundary_active = saved_.boundary_active;
    now.chained_curve = saved_.chained_curve;
    now.chaining_option = saved_.chaining_option;
  }
  AcomWordsSave(const AcomWordsSave&) = delete;
  AcomWordsSave& operator=(const AcomWordsSave&) = delete;

 private:
  acom_s saved_;
};

// Answers of the plane constructor as the entry reads them.
constexpr int kPlaneBack = 1;
constexpr int kPlaneCancel = 2;
constexpr int kPlaneAskAgain = 4;

// Status words of the increment entry.
constexpr int kStatusOk = 1;
constexpr int kStatusBack = 2;
constexpr int kStatusCancel = 3;

int pairs_within_limit(const int* count) { return count ? std::clamp(*count, 0, LEGACY_INCREMENT_PAIRS) : 0; }

// Whether a value the entry holds may become an int without overflow.
bool fits_int(double value) {
  return std::isfinite(value) && value > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
         value < static_cast<double>(std::numeric_limits<int>::max()) + 1.0;
}

}  // namespace

void legacy_ask_plane(const C_MSG_PTR* title, double point[3], double normal[3], int* answer) {
  AcomWordsSave words;
  std::string cue;
  platform::read_counted(title, cue);  // an unreadable title shows none
  const int mode = 0;
  for (;;) {
    int response = kPlaneCancel;
    double plane[9] = {};
    double origin[3] = {};
    v7040_old(cue.c_str(), &mode, &response, plane, origin);
    if (response == kPlaneBack || response == kPlaneCancel) {
      if (answer) *answer = response;
      return;
    }
    if (response == kPlaneAskAgain) continue;
    if (point) std::copy_n(origin, 3, point);
    if (normal) std::copy_n(plane + 6, 3, normal);
    if (answer) *answer = 3;
    return;
  }
}

void legacy_ask_increments(const C_MSG_PTR* title, const int* increment_count, double increments[],
                           const int* repeat_count, int repeats[], int* status) {
  if (status) *status = kStatusOk;
  const int n_increments = increments ? pairs_within_limit(increment_count) : 0;
  const int n_repeats = repeats ? pairs_within_limit(repeat_count) : 0;
  // Increment i (from 0) is value 2i, repeat j value 2j + 1: the fields
  // alternate as their labels do.
  double values[2 * LEGACY_INCREMENT_PAIRS] = {};
  for (int i = 0; i < n_increments; ++i) values[2 * i] = increments[i];
  for (int j = 0; j < n_repeats; ++j) values[2 * j + 1] = static_cast<double>(repeats[j]);

  C_LIST labels{};
  std::string pattern;
  for (int k = 0; k < LEGACY_INCREMENT_PAIRS; ++k) pattern += "Increment*Repeat*";
  platform::write_list(&labels, pattern);
  labels.count = n_increments + n_repeats;

  const int flags = 0;
  int answer = 0;
  for (;;) {
    gt118(title, &labels, &flags, &answer, values);
    if (answer == 1) {
      if (status) *status = kStatusBack;
      return;
    }
    if (answer == 2) {
      if (status) *status = kStatusCancel;
      return;
    }
    if (answer == 4) continue;
    bool repeats_fit = true;
    for (int j = 0; j < n_repeats; ++j) repeats_fit = repeats_fit && fits_int(values[2 * j + 1]);
    if (!repeats_fit) {
      const C_MSG_PTR message = platform::counted("Repeat out of range");
      gt112(&message);
      continue;
    }
    break;
  }
  for (int i = 0; i < n_increments; ++i) increments[i] = values[2 * i];
  for (int j = 0; j < n_repeats; ++j) repeats[j] = static_cast<int>(values[2 * j + 1]);
  if (status) *status = kStatusOk;
}
