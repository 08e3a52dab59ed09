/*
 * Serves the legacy calls on library entries, which are named lists of tools or parameter sets,
 * and on the tools and sets themselves. The host's entity table holds the names and members, while
 * a context slot adds what the legacy calls ask for, keyed by tag. Creating or changing an entry
 * takes its members from the "SELECT" work file, which must be written first and is checked by
 * selected before anything changes. The create and set functions at the end fill the slot, and the
 * counters there record sorts, marks and renames.
 */
#include "host/legacy/library_entries.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "adapters.hpp"
#include "legacy/name_records.hpp"
#include "toolkit/listing_device.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/work_files.hpp"
#include "host/toolkit/listing.hpp"

namespace {

// What the host's entity does not hold about a tool or parameter set. Some fields have a different
// meaning for each, so object_of always asks for the expected type.
struct ObjectData {
  int type_code = 0;  // tools: tool type; sets: legacy operation type
  int subtype = 0;
  int uses = 0;       // sets: operations using it; tools: operations referring to it
  int pocket_method = 0;
  int post_kinds[2] = {};
  bool query_fails = false;
};

struct LibraryEntries {
  std::map<tag_t, ObjectData> objects;
  std::map<tag_t, int> operation_entities;
  std::map<tag_t, ZQS::Assy::ReferenceSet> reference_sets;
  int sorts = 0;
  int marks_opened = 0;
  int marks_closed = 0;
  int renames = 0;
};

LibraryEntries& data() { return host::context().slot<LibraryEntries>(); }

void set(int* out, int value) {
  if (out) *out = value;
}

// The object's data when the tag names a live part object of the type.
const ObjectData* object_of(const tag_t* tag, int type) {
  if (!tag) return nullptr;
  const host::geom::Entity* e = host::geom::find(*tag);
  if (!e || e->type != type) return nullptr;
  const auto found = data().objects.find(*tag);
  return found == data().objects.end() ? nullptr : &found->second;
}

host::geom::Entity* entry_of(const tag_t* tag) {
  if (!tag) return nullptr;
  host::geom::Entity* e = host::geom::find(*tag);
  return e && e->type == LEGACY_TYPE_LIBRARY_ENTRY ? e : nullptr;
}

// Takes at most length characters, stops at a NUL and drops the trailing blanks that fill up
// fixed-length names. A null name or a length of 0 or less gives an empty string.
std::string name_of(const char* name, const int* length) {
  if (!name || !length || *length <= 0) return {};
  std::string text(name, ::strnlen(name, static_cast<std::size_t>(*length)));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The tags of the "SELECT" file's groups; false when there is no file or
// its closing total does not match them.
bool selected(std::vector<tag_t>* tags) {
  const auto groups = host::work_file_groups("SELECT");
  const auto records = host::work_file_records("SELECT");
  if (records.empty()) return false;
  std::size_t in_groups = 0;
  for (const auto& g : groups) {
    in_groups += g.size();
    for (std::int32_t t : g) tags->push_back(static_cast<tag_t>(t));
  }
  const auto& last = records.back();
  // The first word of the last record is the expected total: groups of 3 and 2 tags need a 5
  // there. Tags are already in the list when this fails, so callers must not use them after false.
  return !last.empty() && last[0] >= 0 && static_cast<std::size_t>(last[0]) == in_groups;
}

int member_type(int kind) { return kind == 1 ? LEGACY_TYPE_TOOL : LEGACY_TYPE_PARAMETER_SET; }

}  // namespace

// Status is 0 on success and 1 otherwise, when the type also becomes 0. Both a missing object and
// one marked by set_object_query_fails count as failures.
void et0931(const tag_t* tool, int* type, int* status) {
  const ObjectData* d = object_of(tool, LEGACY_TYPE_TOOL);
  const bool ok = d && !d->query_fails;
  set(type, ok ? d->type_code : 0);
  set(status, ok ? 0 : 1);
}

void gmi935(const tag_t* tool) {
  const ObjectData* d = object_of(tool, LEGACY_TYPE_TOOL);
  mdcmt().tool_subtype = d ? d->subtype : 0;
}

void et0731(const tag_t* set_tag, int* type, int* status) {
  const ObjectData* d = object_of(set_tag, LEGACY_TYPE_PARAMETER_SET);
  const bool ok = d && !d->query_fails;
  set(type, ok ? d->type_code : 0);
  set(status, ok ? 0 : 1);
}

void pe0000(const tag_t* set_tag) {
  const ObjectData* d = object_of(set_tag, LEGACY_TYPE_PARAMETER_SET);
  pockep().pocket_method = d ? d->pocket_method : 0;
}

void mce_ftn_get_posttypes_ents(const tag_t* set_tag, int* first, int* second) {
  const ObjectData* d = object_of(set_tag, LEGACY_TYPE_PARAMETER_SET);
  set(first, d ? d->post_kinds[0] : 0);
  set(second, d ? d->post_kinds[1] : 0);
}

void et0054(const tag_t* set_tag, int* uses) {
  const ObjectData* d = object_of(set_tag, LEGACY_TYPE_PARAMETER_SET);
  set(uses, d ? d->uses : 0);
}

// Gives a count only when asked about operations; another type, or an object that is not a tool,
// gives 0.
void um0816(const tag_t* object, const int* type, int* references) {
  const ObjectData* d = object_of(object, LEGACY_TYPE_TOOL);
  set(references, d && type && *type == LEGACY_TYPE_OPERATION ? d->uses : 0);
}

void opt_ftn_is_library_member(const tag_t* object, int* member) {
  set(member, 0);
  if (!object || *object == NULL_TAG) return;
  // Searches the entries of both kinds one after the other and stops at the first that holds the
  // object.
  for (int kind : {1, 2})
    for (tag_t entry : host::geom::entities_of_type(LEGACY_TYPE_LIBRARY_ENTRY, kind)) {
      const auto& members = host::geom::find(entry)->members;
      if (std::find(members.begin(), members.end(), *object) != members.end()) return set(member, 1);
    }
}

int OPR_ask_legacy_entity_of_tag(tag_t operation) {
  const auto found = data().operation_entities.find(operation);
  return found == data().operation_entities.end() ? 0 : found->second;
}

void v6051(double matrix[9], double origin[3]) {
  // Indices 0, 4 and 8 are the diagonal, which makes this the identity matrix.
  for (int i = 0; i < 9; ++i) matrix[i] = (i % 4 == 0) ? 1.0 : 0.0;
  for (int i = 0; i < 3; ++i) origin[i] = 0.0;
}

// Makes a new entry from the selection. All checks come before the creation, so a failure creates
// nothing and leaves entry at NULL_TAG.
void k6411(const char* name, const int* length, const double*, const double*, const int* kind, tag_t* entry,
           int* status) {
  set(status, LIBENT_OK);
  if (entry) *entry = NULL_TAG;
  const std::string text = name_of(name, length);
  const bool taken = [&] {
    // Walks through everything with this name, since only another library entry blocks it; a tool
    // or set may share the name.
    for (tag_t t = host::geom::next_by_name(text, NULL_TAG); t; t = host::geom::next_by_name(text, t))
      if (entry_of(&t)) return true;
    return false;
  }();
  if (text.empty() || text.size() > LIBENT_NAME_LENGTH || taken) return set(status, LIBENT_BAD_NAME);
  if (!kind || (*kind != 1 && *kind != 2)) return set(status, LIBENT_WRONG_KIND);
  std::vector<tag_t> tags;
  if (!selected(&tags)) return set(status, LIBENT_NO_SELECT);
  for (tag_t t : tags)
    if (!object_of(&t, member_type(*kind))) return set(status, LIBENT_WRONG_KIND);
  const tag_t made = host::legacy::create_library_entry(text, *kind, tags);
  if (entry) *entry = made;
}

// Adds the selection to an entry. Every tag is checked before the first is added, so one wrong
// object leaves the entry unchanged.
void k6412(const tag_t* entry, int* status) {
  host::geom::Entity* e = entry_of(entry);
  if (!e) return set(status, LIBENT_NOT_ENTRY);
  std::vector<tag_t> tags;
  if (!selected(&tags)) return set(status, LIBENT_NO_SELECT);
  for (tag_t t : tags)
    if (!object_of(&t, member_type(e->subtype))) return set(status, LIBENT_WRONG_KIND);
  // Tags already present are skipped, which also covers a tag selected twice.
  for (tag_t t : tags)
    if (std::find(e->members.begin(), e->members.end(), t) == e->members.end()) e->members.push_back(t);
  set(status, LIBENT_OK);
}

// Takes the selection out of an entry. Object types are not checked, and tags that are not members
// are ignored.
void k6413(const tag_t* entry, int* status) {
  host::geom::Entity* e = entry_of(entry);
  if (!e) return set(status, LIBENT_NOT_ENTRY);
  std::vector<tag_t> tags;
  if (!selected(&tags)) return set(status, LIBENT_NO_SELECT);
  std::erase_if(e->members, [&](tag_t m) { return std::find(tags.begin(), tags.end(), m) != tags.end(); });
  set(status, LIBENT_OK);
}

void es6403(const tag_t* entry) {
  if (!entry_of(entry)) return;
  // The reference set goes together with the entity, so no stored set is left behind for the
  // deleted tag.
  data().reference_sets.erase(*entry);
  host::geom::delete_entity(*entry);
}

void es6410(const tag_t* entry, int* has_members) {
  const host::geom::Entity* e = entry_of(entry);
  set(has_members, e && !e->members.empty() ? 1 : 0);
}

void es6412(const tag_t* entry, const tag_t* object, int* member) {
  const host::geom::Entity* e = entry_of(entry);
  set(member, e && object && std::find(e->members.begin(), e->members.end(), *object) != e->members.end() ? 1 : 0);
}

// Lists an entry in the listing window. The title uses the name passed in, so it appears even when
// the tag is not an entry.
void mr1006(const tag_t* entry, const int* length, const char* name, const int* kind) {
  const host::geom::Entity* e = entry_of(entry);
  host::ListingDevice device;
  base_ListWin_OutputString("Library Entry", name_of(name, length).c_str());
  if (!e) {
    base_ListWin_OutputLine("Not a library entry");
    return;
  }
  base_ListWin_OutputString("Kind", kind && *kind == 1 ? "Tools" : "Parameter/Post Sets");
  base_ListWin_OutputInteger("Members", static_cast<int>(e->members.size()));
  for (tag_t m : e->members) {
    const host::geom::Entity* member = host::geom::find(m);
    // Members are stored as bare tags and may outlive their objects, so each is looked up again
    // and a missing one is shown as deleted; the count above includes those.
    base_ListWin_OutputLine(member ? ("  " + member->name).c_str() : "  (deleted)");
  }
}

void at020(const tag_t* object) {
  if (object && host::geom::exists(*object)) ++data().renames;
}

void lm100(const int*) { ++data().marks_opened; }
void lm02() { ++data().marks_closed; }

// Sorts the name records of a work file by name. All records are read into memory before the first
// is written back, so a failed read leaves the file as it was.
void umsort(const int* channel, int* status) {
  int count = 0, st = 0;
  const int item = 2;
  wf212(channel, &item, &count, &st);
  if (st != WF_OK) return set(status, st);
  using Record = std::array<std::int32_t, host::kNameRecordWords>;
  std::vector<Record> records(static_cast<std::size_t>(count));
  wf243(channel, &st);
  const int size = host::kNameRecordWords;
  for (Record& r : records) {
    int got = 0;
    WF_read_record(channel, r.data(), &size, &got, &st);
    if (st != WF_OK) return set(status, st);
  }
  // Sorts names with their record positions instead of moving the records, so each name is worked
  // out only once.
  std::vector<std::pair<std::string, std::size_t>> keys;
  keys.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) keys.emplace_back(host::legacy_record_name(records[i]), i);
  // Equal names are ordered by the record's first word. Names B, A, A with first words 7, 9, 4 end
  // up as A 4, A 9, B 7.
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    return std::tie(a.first, records[a.second][0]) < std::tie(b.first, records[b.second][0]);
  });
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Record numbers in the file count from 1, positions in the vector from 0.
    const int number = static_cast<int>(i) + 1;
    WF_rewrite_record(channel, &number, records[keys[i].second].data(), &size, &st);
  }
  wf243(channel, &st);
  ++data().sorts;
  set(status, WF_OK);
}

// Looks the entry up on each call, so changes by k6412 and k6413 show at once, and a deleted entry
// gives an empty list.
std::vector<tag_t> ZQS::Assy::ReferenceSet::AskMembers() const {
  const host::geom::Entity* e = entry_of(&tag_);
  return e ? e->members : std::vector<tag_t>{};
}

bool ZQS::Attr::UserName::Set(tag_t object, const std::string& name) {
  host::geom::Entity* e = host::geom::find(object);
  if (!e) return false;
  e->name = name;
  return true;
}

void ZQS::OM::ThrowDeletedTagError(tag_t tag) {
  ERROR_raise(kDeletedTagError, __FILE__, __LINE__, "Tag " + std::to_string(tag) + " has been deleted");
}

void ZQS::OM::ThrowBadObjectError(tag_t tag) {
  ERROR_raise(kBadObjectError, __FILE__, __LINE__, "Tag " + std::to_string(tag) + " is not of the expected class");
}

ZQS::Assy::ReferenceSet* OM_ask_reference_set(tag_t tag) {
  auto& sets = data().reference_sets;
  const auto found = sets.find(tag);
  // The set may still be stored for an entry deleted by other means than es6403, hence the check
  // that the tag is alive. The pointer leads into the map and ends with es6403.
  if (found != sets.end()) return host::geom::exists(tag) ? &found->second : nullptr;
  return nullptr;
}

void OM_check_tag_class(tag_t tag, int type) {
  const host::geom::Entity* e = host::geom::find(tag);
  // Raises an error only for a live object of another type; a tag with no object passes quietly.
  if (e && e->type != type) ZQS::OM::ThrowBadObjectError(tag);
}

namespace host::legacy {

// Objects have to be made here or in create_parameter_set to be known to the queries, since the
// entity alone carries no legacy data.
tag_t create_tool(const std::string& name, int tool_type, int subtype) {
  const tag_t tag = host::geom::create_entity(LEGACY_TYPE_TOOL, 0, name);
  data().objects[tag] = ObjectData{.type_code = tool_type, .subtype = subtype};
  return tag;
}

tag_t create_parameter_set(const std::string& name, int operation_type, int uses) {
  const tag_t tag = host::geom::create_entity(LEGACY_TYPE_PARAMETER_SET, 0, name);
  data().objects[tag] = ObjectData{.type_code = operation_type, .uses = uses};
  return tag;
}

// Like the setters below, this creates empty data for an unknown tag, but object_of still finds it
// only if a live object of the right type has that tag.
void set_object_query_fails(tag_t object) { data().objects[object].query_fails = true; }
void set_pocket_method(tag_t set_tag, int method) { data().objects[set_tag].pocket_method = method; }
void set_post_kinds(tag_t set_tag, int first, int second) {
  data().objects[set_tag].post_kinds[0] = first;
  data().objects[set_tag].post_kinds[1] = second;
}
// Stored in the same field as a parameter set's uses; for a tool, um0816 reads it.
void set_operation_references(tag_t tool, int references) { data().objects[tool].uses = references; }
void set_operation_legacy_entity(tag_t operation, int entity) { data().operation_entities[operation] = entity; }

// Does no checks of its own; k6411 makes them first. The kind becomes the entity's subtype, which
// k6412 later reads to decide what may be added. The reference set stores just the tag and reads
// the members from the entity.
tag_t create_library_entry(const std::string& name, int kind, const std::vector<tag_t>& members) {
  const tag_t tag = host::geom::create_entity(LEGACY_TYPE_LIBRARY_ENTRY, kind, name);
  host::geom::find(tag)->members = members;
  data().reference_sets.emplace(tag, ZQS::Assy::ReferenceSet(tag));
  return tag;
}

std::vector<tag_t> library_entry_members(tag_t entry) {
  const host::geom::Entity* e = entry_of(&entry);
  return e ? e->members : std::vector<tag_t>{};
}

int sorts_run() { return data().sorts; }
int undo_marks_opened() { return data().marks_opened; }
int undo_marks_closed() { return data().marks_closed; }
int names_changed() { return data().renames; }

}  // namespace host::legacy
