#include <cstring>
#include <string>

#include "host/cam/clsf.hpp"
#include "host/legacy/menu_state.hpp"

namespace {

constexpr const char* kEndOfPath = "END-OF-PATH";
constexpr const char* kOrphanHeader = "TOOL PATH/ORPHAN";

// Whether a tool path is open after `record`: the nearest tool-path record
// at or before it is a start.
bool path_open_after(const int* unit, ED_handle record) {
  char text[ED_TEXT_CHARS + 1];
  const int size = ED_TEXT_CHARS, channel = 0, expand = 0;
  for (;;) {
    int length = 0, status = 0;
    double number = 0.0;
    ed17(unit, &record, text, &size, &length, &number, &status);
    if (status != ED_OK) return false;  // the head: no path before
    int record_class = ED_CLASS_OTHER, macro_length = 0;
    ed42(text, &length, &channel, &expand, &record_class, nullptr, nullptr, &macro_length);
    if (record_class == ED_CLASS_PATH_START || record_class == ED_CLASS_SUBPATH_START) return true;
    if (record_class == ED_CLASS_PATH_END) return false;
    ED_handle next, previous;
    ed15(unit, &record, &next, &previous, &number, &status);
    if (previous == record) return false;
    record = previous;
  }
}

}  // namespace

void CLSF_add_header_or_eop(const int* unit, ED_descriptor* descriptor, double* position, const int* mode,
                            int* status) {
  int ignored = 0;
  int* out = status ? status : &ignored;
  if (!unit || !descriptor || !position || !mode || *mode != CLSF_HEADER_OR_EOP_MODE) {
    *out = ED_BAD_MODE;
    return;
  }
  // The record that ed28 inserts after: the current one with the insertion
  // flag set, else the last one.
  int first = LEGACY_INSERTION_BIT, width = 1, flag = 0;
  mbtex(&first, &width, &flag);
  ED_handle after = descriptor->current;
  if (flag != 1) {
    ED_handle next;
    double number = 0.0;
    ed15(unit, &descriptor->tail, &next, &after, &number, out);
  }
  const char* text = path_open_after(unit, after) ? kEndOfPath : kOrphanHeader;
  const int length = static_cast<int>(std::strlen(text));
  const double number = 0.0;
  // Within the caller's insertion when one is open, else within one of its own.
  int begun = 0;
  ed11(unit, descriptor, &begun);
  ed28(unit, descriptor, position, text, &length, &number, out);
  if (begun == ED_OK) ed12(unit, descriptor, &begun);
}

void CLSF_add_orphan_header(const int* unit, ED_descriptor* descriptor, double* position, const double* number,
                            const int* mode, int* status) {
  int ignored = 0;
  int* out = status ? status : &ignored;
  if (!unit || !descriptor || !position || !number || !mode || *mode != 0) {
    *out = ED_BAD_MODE;
    return;
  }
  const int length = static_cast<int>(std::strlen(kOrphanHeader));
  int begun = 0;
  ed11(unit, descriptor, &begun);
  ed28(unit, descriptor, position, kOrphanHeader, &length, number, out);
  if (begun == ED_OK) ed12(unit, descriptor, &begun);
}
