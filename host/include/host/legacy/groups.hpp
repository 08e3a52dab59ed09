// Groups as the legacy modules read them: the number of members of a group
// and its members in batches. Every argument goes by address.
#pragma once

#include "host/geom/part.hpp"

// The number of members of a group; 0 for a tag that is not a group.
void es1530(const tag_t* group, int* count);
// Reads up to `most` members of a group starting at the 1-based member
// `first` into `members`; `read` answers how many were written (0 past the
// last member, for a tag that is not a group, or for `most` below 1).
void es1510(const tag_t* group, const int* first, const int* most, tag_t* members, int* read);
