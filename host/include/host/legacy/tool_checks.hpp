// The core's legacy checks of the tool editor's values, as this host has
// them: the parameter check of milling, drilling, turning, grooving and
// threading tools, the catalog-text check, and the message texts of their
// codes. The checks and the texts are this stand-in's own small table:
//
//   parameter check (um025r), the first rule that applies:
//     milling, drilling: (D) s1 < 0 -> 1; (L) s3 < 0 -> 3; flute length
//       (milling s6, drilling s5) < 0 -> 6, above the length -> 7; number of
//       flutes (ints[7]) < 0 -> 8
//     turning: nose radius s1 < 0 -> 9
//     grooving, threading: max depth (grooving s4, threading s1) < 0 -> 10
//   catalog check (um0351): a text holding '*' (it would split a legacy
//     list) or a character outside printable ASCII is not acceptable -> 1
//
// The barrel and T-cutter codes of the tool editor's own check (1, 3, 6, 7,
// 8, 86 to 102) share the parameter texts.
#pragma once

#include <string>

// The legacy parameter check: tool kind (type 1 to 5), the 13 parameters,
// the ten integers of the editor's record; `code` 0 when valid, else the
// code of the first rule that applies (other kinds: 0).
void um025r(const int* kind, const double parameters[13], const int integers[10], int* code);
// The text of a parameter code of um025r and of the barrel and T-cutter
// check ("" for a code without one).
std::string um025r_message(int code);
// The catalog check: the text's first `length` characters; `out_length`
// takes the length without trailing blanks, `acceptable` 1 or 0. `work` is
// the core's scratch integer (set to 0).
void um0351(const char* text, const int* length, int* work, int* out_length, int* acceptable);
// The text of a catalog-check code ("" for a code without one).
std::string um025d(int code);
