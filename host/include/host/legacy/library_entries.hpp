// Library entries of the work part and the objects they group: tools (part
// objects of type 109) and parameter/post sets (type 107), with the legacy
// queries the library-entry menus ask of them.
//
// A library entry is a reference set (type 64) whose subtype is its kind
// (1 tools, 2 parameter/post sets; rm515 reports it) and whose members are
// kept in the order added. The entry routines k6411-k6413 read the "SELECT"
// work file: tags in groups closed by one record holding the total; only
// the records of the groups are read, the total is checked against them.
// Every argument goes by address.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/geom/part.hpp"

enum LEGACY_object_type_t : int {
  LEGACY_TYPE_OPERATION = 100,
  LEGACY_TYPE_LIBRARY_ENTRY = 64,
  LEGACY_TYPE_PARAMETER_SET = 107,
  LEGACY_TYPE_TOOL = 109,
};

// Status of the entry routines: 0 done; these otherwise.
enum LIBENT_status_t : int {
  LIBENT_OK = 0,
  LIBENT_NO_SELECT = -1,     // no "SELECT" file, or its total does not match its groups
  LIBENT_NOT_ENTRY = -2,     // the tag names no library entry
  LIBENT_BAD_NAME = -3,      // empty, longer than 30 characters, or taken by another entry
  LIBENT_WRONG_KIND = -4,    // a selected object is not of the entry's kind
};

inline constexpr int LIBENT_NAME_LENGTH = 30;

// --- Tools and sets.
// The tool type of a tool (1 mill, 2 drill, 3 turn, 4 groove, 5 thread, 7
// barrel, 8 T-cutter); status 0, or 1 with type 0 for a tag that is no tool
// or whose type the host cannot read.
void et0931(const tag_t* tool, int* type, int* status);
// Leaves the tool's subtype (turning, grooving and threading tools) in
// mdcmt's tool_subtype; 0 for other tags.
void gmi935(const tag_t* tool);
// The legacy operation type of a parameter/post set; status 0, or 1 with
// type 0 for a tag that is no set or whose type cannot be read.
void et0731(const tag_t* set, int* type, int* status);
// Leaves the pocketing method of a planar milling set in pockep.
void pe0000(const tag_t* set);
// The two post-command kind words of a post-command set (0 and 0 for others).
void mce_ftn_get_posttypes_ents(const tag_t* set, int* first, int* second);
// The number of operations that use a parameter set.
void et0054(const tag_t* set, int* uses);
// The number of objects of `type` (100: operations) that refer to a tool.
void um0816(const tag_t* object, const int* type, int* references);
// 1 when the object is a member of a library entry of the part, else 0.
void opt_ftn_is_library_member(const tag_t* object, int* member);
// The legacy entity number of an operation object (0 for none); um0815
// (host/legacy/entities.hpp) resolves it.
int OPR_ask_legacy_entity_of_tag(tag_t operation);

// --- Library entries.
// The math library's default orientation: an identity matrix and the origin.
void v6051(double matrix[9], double origin[3]);
// Creates an entry of the name (its first `length` characters, trailing
// blanks dropped), orientation, origin and kind from the "SELECT" file;
// `entry` receives its tag (0 on a failure, with the status).
void k6411(const char* name, const int* length, const double matrix[9], const double origin[3], const int* kind,
           tag_t* entry, int* status);
// Adds the selected objects to the entry (one already a member counts once).
void k6412(const tag_t* entry, int* status);
// Takes the selected objects out of the entry.
void k6413(const tag_t* entry, int* status);
// Deletes an entry (its members stay in the part).
void es6403(const tag_t* entry);
// `has_members` 1 when the entry has members, else 0.
void es6410(const tag_t* entry, int* has_members);
// `member` 1 when the object is a member of the entry, else 0.
void es6412(const tag_t* entry, const tag_t* object, int* member);
// The entry's information in the listing window: its name, kind and members.
void mr1006(const tag_t* entry, const int* length, const char* name, const int* kind);
// Notes that an object's name changed (the part's name index follows).
void at020(const tag_t* object);
// The undo mark around a change of the part: lm100 opens it (mode passed on),
// lm02 closes it.
void lm100(const int* mode);
void lm02();
// Sorts the records of a work file of name records by name (then by tag).
void umsort(const int* channel, int* status);

// --- The reference-set object of an entry.
namespace ZQS::Assy {
class ReferenceSet {
 public:
  explicit ReferenceSet(tag_t tag) : tag_(tag) {}
  tag_t Tag() const { return tag_; }
  // The members in the order added (a fresh copy the caller owns).
  std::vector<tag_t> AskMembers() const;

 private:
  tag_t tag_;
};
}  // namespace ZQS::Assy

namespace ZQS::Attr::UserName {
// Sets an object's name; false when the tag names nothing.
bool Set(tag_t object, const std::string& name);
}  // namespace ZQS::Attr::UserName

namespace ZQS::OM {
inline constexpr int kDeletedTagError = 1520011;
inline constexpr int kBadObjectError = 1520012;
// Raise the host's error for a tag without object and for an object of
// another class than the caller expected.
[[noreturn]] void ThrowDeletedTagError(tag_t tag);
[[noreturn]] void ThrowBadObjectError(tag_t tag);
}  // namespace ZQS::OM

// The object of a tag as the object model holds it: null when none.
ZQS::Assy::ReferenceSet* OM_ask_reference_set(tag_t tag);
// Checks a tag against the class it should be of (a checking-level test):
// raises the bad-object error when the tag names an object of another type.
void OM_check_tag_class(tag_t tag, int type);

namespace host::legacy {

// Host side.
tag_t create_tool(const std::string& name, int tool_type, int subtype = 0);
tag_t create_parameter_set(const std::string& name, int operation_type, int uses = 0);
// Sets whose queries fail (the select-all walk skips them).
void set_object_query_fails(tag_t object);
void set_pocket_method(tag_t set, int method);
void set_post_kinds(tag_t set, int first, int second);
void set_operation_references(tag_t tool, int references);
void set_operation_legacy_entity(tag_t operation, int entity);
tag_t create_library_entry(const std::string& name, int kind, const std::vector<tag_t>& members);
std::vector<tag_t> library_entry_members(tag_t entry);
// How often umsort ran, and how many undo marks lm100 opened and lm02 closed.
int sorts_run();
int undo_marks_opened();
int undo_marks_closed();
int names_changed();

}  // namespace host::legacy
