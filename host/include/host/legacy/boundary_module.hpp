// The legacy boundary module's view of the part's classic boundaries: part
// objects of entity type 14, each named ("B1", "B2", ...), and the routines
// the boundary manager's List, Hide and Show buttons use over them. Every
// argument goes by address.
#pragma once

#include <string>
#include <vector>

#include "host/geom/part.hpp"

inline constexpr int LEGACY_BOUNDARY_TYPE = 14;

// Fills the open work file of the channel with one name record
// (host::legacy_name_record: tag, kind, name) per object of the entity type
// in the part, in the order they were made. `mode` 1 takes every object of
// the type; any other mode takes none. `count` receives the number of
// records, `status` 0, or 1 when there were none.
void um081b(const int* channel, const int* type, const int* mode, int* count, int* status);

// The part's boundaries in tag order: `code` 1 starts the walk (`tag` is
// ignored), any other code continues after `tag`. `range` limits the tags
// walked (first and last; a last of 0 means no limit). `tag` receives the
// next boundary, NULL_TAG at the end.
void es0065(const int* code, const int range[2], tag_t* tag);
// Whether the tag names an object of the part: `exists` 1, else 0.
void es0007(const tag_t* tag, int* exists);
// Whether an object may be shown again by the boundary menus: `status` 0
// for a boundary, 1 for anything else.
void b236(const tag_t* tag, int* status);

// A display batch: objects blanked or shown between gt30b (with the number
// expected) and gt30e are drawn together at gt30e.
void gt30b(const int* count);
void gt30e();

// The host's entity list: tags collected for one display request. Opening
// gives a fresh empty list (its number in `list`); tags added once each.
void LM_open_list(int* list);
void LM_add_to_list(const int* list, const tag_t* tag);
// The tags of the list, in the order added.
void LM_ask_list(const int* list, int* count, const tag_t** tags);
void LM_clear_list(const int* list);
void LM_close_list(const int* list);

// The tag standing for the work coordinate system among the part's objects
// (NULL_TAG until the host gives one).
tag_t WCS_ask_object();

namespace host::legacy {
// Host side: makes a boundary of the name in the part (answers its tag).
tag_t create_classic_boundary(const std::string& name);
void set_wcs_object(tag_t tag);
// The display batches ended so far, and the lists still open.
int display_batches();
int open_entity_lists();
}  // namespace host::legacy
