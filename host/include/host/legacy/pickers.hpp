// Legacy pickers: the selection mask, single and class selection, the point
// and vector constructors, a view position, and look-ups by name and type.
// They ask the user through the context's driver (as the graphics-window
// constructors of host/toolkit/selection.hpp do), so a script answers them
// with `pick`, `point`, `vector`, `ok`, `back` and `cancel`, and the
// transcript records each request. Every argument goes by address.
//
// Answer words:
//   1 Back, 2 Cancel, 3 OK without a new object or value (what was given
//   stays as it was), 5 an object, point, vector or position was given.
#pragma once

#include "host/geom/part.hpp"

enum LEGACY_pick_answer_t : int {
  LEGACY_PICK_BACK = 1,
  LEGACY_PICK_CANCEL = 2,
  LEGACY_PICK_OK = 3,
  LEGACY_PICK_GIVEN = 5,
};

// --- The selection mask (the host's mask of selectable entity types).
// b120 resets it: no restriction until a type is allowed. b121 is the same
// reset, called before selections that go by name.
void b120();
void b121();
// b123 allows an entity type; b122 takes one out (from an unrestricted mask:
// every type the part knows but that one).
void b122(const int* type);
void b123(const int* type);
// b124 sets the mask to the point and curve types: points, lines, arcs and
// conics (b123 and b122 then add or take out one).
void b124();
// Selection codes beside the entity types (73 offers solid topology; 11 is
// passed on as given): b1271 allows one, b1261 takes one out.
void b1261(const int* code);
void b1271(const int* code);

// --- Single selection: one object under the mask. `mode` is passed on as
// given. Answers 1, 2, 3 (the tag stays), or 5 with the tag.
void b100(const char* cue, const int* mode, int* answer, tag_t* tag);

// --- Class selection: objects picked one after another until OK; each is
// highlighted and held in the class selection (a repeated pick counts
// once). Answers 5 (OK with objects held), 3 (OK with none), 1 or 2 (Back
// or Cancel: the objects picked by this call are let go and unhighlighted).
// `flags` are passed on as given.
void b108(const char* cue, const int* flags, int* answer);
// The number of objects held.
void b231(int* count);
// Takes the first object out of the class selection (NULL_TAG when none).
void b232(tag_t* tag);
// Releases the class selection: nothing held.
void b233();
// Saves (action 1: `handle` receives a number), restores and frees (2), or
// frees (3) the state of the class selection and the mask. `status`: 0, or
// -1 for an unknown handle or action.
void b1250(const int* action, int* handle, int* status);

// --- Constructors. The point and vector are edited in place.
// b401: answers 1, 2, 3 (the point stays), 5 a point (a location, or the
// coordinates of a picked point). `mode` and `flags` are passed on.
void b401(const char* cue, const int* mode, const int* flags, int* answer, double point[3]);
// b600: answers 1, 2, 3 (the vector stays), 5 a vector given. `options`,
// `selected` and `method` are passed on.
void b600(const char* title, const int* options, const int* selected, const int* method, double vector[3], int* answer);
// v7040_old: the plane constructor (origin, then normal). Answers 1, 2
// (`plane` and `point` stay), or 5 with the plane's axes in `plane` (X, Y
// and its normal as Z, three values each) and its origin in `point`. The
// plane made for the answer is not kept. `mode` is passed on.
void v7040_old(const char* title, const int* mode, int* answer, double plane[9], double point[3]);
// A position in the view: answers 1, 2, 3, or 5 with the position in the
// active view's coordinates (as map02 gives them). `option` is passed on.
void gt131(const char* cue, const int* option, int* answer, double position[3]);

// --- Vector definitions: each defines a vector by one method and gives the
// point it starts at (its base point). `status`: 1 Back (also OK with nothing
// given: the caller asks again), 2 Cancel, 3 defined (vector and base point
// written). On 1 and 2 both stay as they were.
// b603: a line picked; the vector runs along it to the end nearer the pick,
// from the other end (the base point).
void b603(double vector[3], double base[3], int* status);
// b604: from a first point (the base point) to a second.
void b604(double vector[3], double base[3], int* status);
// By the tangent, component and spherical-angle subfunctions; the base point
// is the absolute origin.
void UI_VEC_define_tangent(double vector[3], double base[3], int* status);
void UI_VEC_define_ijk(double vector[3], double base[3], int* status);
void UI_VEC_define_spherical(double vector[3], double base[3], int* status);

// --- Look-ups.
// Walks the objects of a name (`length` characters of `name`, trailing
// blanks dropped): `tag` holds the previous one (0 to start) and receives
// the next, or 0 when there is no more.
void at111(const char* name, const int* length, tag_t* tag);
// The same walk for a whole name (NUL-terminated, trailing blanks dropped).
void at111a(const char* name, tag_t* tag);
// The entity type and subtype of an object (0 and 0 when the tag names none).
void rm515(const tag_t* tag, int* type, int* subtype);
// The entity type of an object alone (0 when the tag names none): 70 for
// the bodies, faces and edges of solids.
void es0001(const tag_t* tag, int* type);
