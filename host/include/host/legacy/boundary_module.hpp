// The legacy boundary module's view of the part's classic boundaries: part
// objects of entity type 14, each named ("B1", "B2", ...), and the routines
// the boundary manager's Create, List, Hide and Show buttons use over them.
// Every argument goes by address.
#pragma once

#include <string>
#include <vector>

#include "host/geom/part.hpp"
#include "host/legacy/name_lists.hpp"
#include "host/legacy/text.hpp"

inline constexpr int LEGACY_BOUNDARY_TYPE = 14;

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

// The boundary manager's Delete: the user selects boundaries under the cue
// "Delete Boundary" (the class selection under the boundary type) and OK
// deletes them from the part; the work coordinate system is never deleted.
// Back, Cancel or OK with nothing selected deletes nothing.
void um0160();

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

// --- Creation. The module builds one boundary at a time: es1400 makes it
// (an unnamed boundary of the part), es0040 makes it the current one, es1401
// gives it its header, be101 adds members, be104 completes it. The module
// keeps a list of the boundaries it completed (be222 the count, be221 the
// k-th from 1). Each routine's call is recorded (boundary_module_calls).
struct bedat_s;
void es1400(tag_t* boundary);
void es0040(const tag_t* boundary, const int* flag);
// The header: boundary type (0 closed, 1 open), the plane (matrix, then
// origin), four tolerances and the further creation block of eight words.
void es1401(const tag_t* boundary, const int* type, const double plane_matrix[9], const double plane_origin[3],
            const double tolerances[4], const int creation_data[8]);
// Adds the entity as the next member, picked at the position.
void be101(const tag_t* boundary, const tag_t* entity, const double position[3]);
// The entity of member `member` (from 1; NULL_TAG outside the members) and
// deleting that member.
void es1414(const tag_t* boundary, const int* member, tag_t* entity);
void es1435(const tag_t* boundary, const int* member);
// The number of members.
int BND_legacy_member_count(tag_t boundary);
// Whether the entity is still a member of the boundary: `state` 1, or 2 when
// it is not (the caller unhighlights it).
void be107(const tag_t* boundary, const tag_t* entity, int* state);
// Completes the current boundary from the creation block with the option
// word: `report` 0 when it was made (the module lists it), else the failure
// the host set (1: the part needs an update). A boundary without members is
// refused with the message "Boundary Has No Members" and BE_NO_MEMBERS.
void be104(const bedat_s* block, const int* option, int* report);
inline constexpr int BE_NO_MEMBERS = 2;
// Chaining: picks curves one after another under the title (b218 with the
// flags), each added as a member with `count` increased; OK answers 3, Back
// 1, Cancel 2.
void be106(const C_MSG_PTR* title, const tag_t* boundary, const int* flags, int* count, int* answer);
// The module's boundary type, its set-up and its endings.
void be109(const int* type);
void be200();
void be210();
void be211();
void be108(const int* result);
void be111();
void be212();
void be221(const int* index, tag_t* boundary);
void be222(int* count);
// The customer default boundary type (0 closed, 1 open).
void ccd_ftn_ask_bnd_typ(int* type);
// The current view and its matrix.
void dsp599(int* view);
void dsp412(const int* view, double matrix[9]);
// After creation: the display's bookkeeping and the selection's reset.
void d7390();
void k1402(const int* flag);
// Names the boundary (`length` characters).
void BND_legacy_set_name(const tag_t* boundary, const char* name, const int* length);

namespace host::legacy {
// Host side: the next be104 reports `report`; `listed` says whether the
// module lists the boundary all the same.
void fail_next_boundary(int report, bool listed);
void set_default_boundary_type(int type);
// "es1400 <tag>", "be104 <report> <option>", "be109 <type>", "be200", ...
const std::vector<std::string>& boundary_module_calls();
// Host side: makes a boundary of the name in the part (answers its tag).
tag_t create_classic_boundary(const std::string& name);
void set_wcs_object(tag_t tag);
// The display batches ended so far, and the lists still open.
int display_batches();
int open_entity_lists();
}  // namespace host::legacy
