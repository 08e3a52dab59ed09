// The host's name-list routines over the work part's named objects of one
// legacy type (boundaries 14, library entries 64, operations 100,
// parameter/post sets 107, tools 109). Every argument goes by address.
#pragma once

#include "host/geom/part.hpp"
#include "host/legacy/text.hpp"

#include <string>

namespace host::legacy {
// A name of `length` characters as the legacy routines pass it: it ends at
// the first NUL within the length, trailing blanks dropped.
std::string trimmed_name(const char* name, const int* length);
}  // namespace host::legacy

// Fills the open work file of the channel with one name record
// (host::legacy_name_record: tag, kind, name) per named object of the type
// in the part, in the order they were made. The kind word is an entry's kind,
// a tool's or set's type code, and the object type for the rest. `mode` 1
// takes every object of the type; any other mode takes none. `count`
// receives the number of records, `status` 0, or 1 when there were none.
void um081b(const int* channel, const int* type, const int* mode, int* count, int* status);

// Finds an object of the type by name (`length` characters; trailing blanks
// dropped): `tag` NULL_TAG when there is none.
void um0998(const char* name, const int* length, const int* type, tag_t* tag);

// Offers the names of the type's objects under the title and subtitle:
// answer 1 Back, 2 Cancel (also when there are none), 3 with the chosen name
// written to `name`. `mode` is passed on.
void um081a(const C_MSG_PTR* title, const C_MSG_PTR* subtitle, const int* type, const int* mode, int* answer,
            C_MSG_PTR* name);
