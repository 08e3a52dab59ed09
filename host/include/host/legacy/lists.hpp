// The list builders of the legacy modules: each copies one entry of a
// template into a fixed-width slot of a list, filling its placeholder, so a
// menu list is built at run time slot by slot.
//
// Arguments: the list, the slot (from 1), the slot width, the template (a
// counted text), the template entry to use (from 1 in a '*'-list such as
// "Units - %C*Feedrate - %.4F*"; 0 uses the whole template as one entry),
// then the value. Every occurrence of the builder's placeholder takes the
// value; no text from the template or the data is ever read as a format.
// The filled entry is blank-filled to the width and cut at it; slots skipped
// are left blank; the list's count grows to the slot. Nothing changes when
// the slot or width is out of range, the slot does not fit the list's buffer,
// the list already has slots of another width, or the template cannot be read.
#pragma once

#include "host/legacy/text.hpp"

// Copies the entry as it stands.
void m052(C_LIST* list, const int* slot, const int* width, const C_MSG_PTR* templ, const int* item);
// "%I" takes an integer.
void m055(C_LIST* list, const int* slot, const int* width, const C_MSG_PTR* templ, const int* item,
          const int* value);
// "%.4F" takes a real, written with four decimals.
void m060(C_LIST* list, const int* slot, const int* width, const C_MSG_PTR* templ, const int* item,
          const double* value);
// "%C" takes a counted text.
void m066(C_LIST* list, const int* slot, const int* width, const C_MSG_PTR* templ, const int* item,
          const C_MSG_PTR* text);
// "%C" takes the entry of a '*' value list that `value` names (0 the first);
// a value outside the list is shown as its number.
void m067(C_LIST* list, const int* slot, const int* width, const C_MSG_PTR* templ, const int* item,
          const C_MSG_PTR* values, const int* value);
// Each "%C" in turn takes the next entry of a '*' value list ("TMARK*SET/ADJUST*").
void xledit(C_LIST* list, const int* slot, const int* width, const C_MSG_PTR* templ, const int* item,
            const C_MSG_PTR* values);
