// The numbered menus and entries of the legacy modules. Each is a real
// toolkit dialog worked by the installed driver (a test's script or the
// console), with every argument by address. The title is a counted text
// split at '*' into the dialog's title, its cue and the label of the
// alternate action, which is offered when the flags hold the bit 2. The
// user answers by entry number (from 1) or label, `alt`, `ok`, `back`,
// `cancel`, a typed name or text, `set` on a value field, or a pick.
//
// Each menu pushes its help context (the routine's name) and pops it on every
// way out. A title or list that cannot be read (a negative length, one beyond
// its buffer) is reported as "Invalid Menu Text" and answers 2 (Cancel) with
// nothing changed. A list shows the entries its text holds, at most its count;
// a default outside them shows as "none".
#pragma once

#include "host/geom/part.hpp"
#include "host/legacy/text.hpp"

// Choice menus: 1 Back, 2 Cancel, 3 OK without a choice, 4 the alternate
// action, 4 + k entry k. `default_entry` is the entry shown as the default
// (0 or outside the list: none).
void gt101(const C_MSG_PTR* title, const C_LIST* list, const int* default_entry, const int* flags, int* answer);
void gt151(const C_MSG_PTR* title, const C_LIST* list, const int* default_entry, const int* flags, int* answer);

// Selection menu with a name field of at most `name_length` characters
// labelled by `prompt`: 1 Back, 2 Cancel, 3 OK with the field empty, 4 the
// alternate action, 6 a typed name (in `name`), 6 + k entry k. A name longer
// than the field is refused and the menu stays up.
void gt1050(const C_MSG_PTR* title, const C_LIST* list, const int* default_entry, const int* flags,
            const int* name_length, const C_MSG_PTR* prompt, int* answer, C_MSG_PTR* name);
// The same with picks: 5 an object picked in the graphics window (its tag and
// absolute pick position), 6 a typed name, 6 + k entry k. The tag is 0 unless
// the answer is 5.
void gt1052(const C_MSG_PTR* title, const C_LIST* list, const int* default_entry, const int* flags,
            const int* name_length, const C_MSG_PTR* prompt, int* answer, C_MSG_PTR* name, tag_t* tag,
            double position[3]);
// Selection by picks without a name field: 1 Back, 2 Cancel, 3 OK, 4 the
// alternate action, 5 a pick (tag and absolute position), 6 + k entry k.
void b218(const C_MSG_PTR* title, const C_LIST* list, const int* default_entry, const int* flags, int* answer,
          tag_t* tag, double position[3]);
// A pick with choices: 1 Back, 2 Cancel, 3 OK, 4 the alternate action, 5 a
// pick (its tag), 5 + k option k (the first option answers 6).
void b104(const C_MSG_PTR* title, const int* flags, const C_LIST* options, int* answer, tag_t* tag);

// Value entries: one labelled field per label of the list (a lowered count
// shows fewer), edited in place: the caller's values hold what the fields
// show when the entry closes, on every answer, Back and Cancel too. Answers
// 1 Back, 2 Cancel, 3 OK, 4 the alternate action. A typed number that does
// not parse or does not fit the field's type is refused and the entry asks
// again. gt116 edits integers; gt107 one real; gt117 and gt118 reals.
void gt116(const C_MSG_PTR* title, const C_LIST* labels, const int* flags, int* answer, int* values);
void gt107(const C_MSG_PTR* title, const C_LIST* labels, const int* flags, int* answer, double* value);
void gt117(const C_MSG_PTR* title, const C_LIST* labels, const int* flags, int* answer, double* values);
void gt118(const C_MSG_PTR* title, const C_LIST* labels, const int* flags, int* answer, double* values);

// Text entries: one field of at most `max_length` characters. The caller's
// text holds the field's text when the entry closes, on every answer. Answers
// 1 Back, 2 Cancel, 4 the alternate action, 5 a text entered (OK with the
// field changed from what it showed; its length may be 0 when it was
// cleared), 3 OK with the field as shown. A text longer than the field is
// refused and the entry stays up.
// gt103 and at110 show an empty field; gt109 shows the caller's text as its
// default; gt104 an empty field. The `value` word of gt104 and gt109 is the
// caller's and is passed through unchanged. gt113 shows the line number it
// is given beside the field.
void gt103(const C_MSG_PTR* title, const int* max_length, int* answer, C_MSG_PTR* text);
void gt104(const C_MSG_PTR* title, const int* max_length, int* value, const int* flags, int* answer, C_MSG_PTR* text);
void gt109(const C_MSG_PTR* title, const int* max_length, int* value, const int* flags, int* answer, C_MSG_PTR* text);
void gt113(const C_MSG_PTR* title, const double* line_number, int* answer, C_MSG_PTR* text);
void at110(const C_MSG_PTR* title, const int* max_length, int* answer, C_MSG_PTR* text);

// A face pick with choices, as b104 but offering faces only: 1 Back, 2
// Cancel, 3 OK, 4 the alternate action, 5 a face picked (its tag), 5 + k
// option k. The caller's selection mask is back on every way out; a pick of
// another object is refused as the graphics window refuses it.
void b1070(const C_MSG_PTR* title, const int* flags, const C_LIST* options, int* answer, tag_t* face);
