/*
 * Offers the part's objects to legacy callers by name. um081b writes a record for each named
 * object of a type to an open work file, um0998 finds the tag for a name and type, and um081a lets
 * the user choose from a menu. The records and the menu follow the order in which entities_of_type
 * yields the objects. In um081a that order also ties a menu answer back to its tag, so the tag
 * list and the menu text must be built from the same sequence.
 */
#include "host/legacy/name_lists.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "host/ask_ahead.hpp"
#include "host/cam/name_iterator.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/library_entries.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/work_files.hpp"
#include "legacy/counted_text.hpp"
#include "legacy/name_records.hpp"

namespace {

// The named objects of a legacy type in the part, in the order made.
std::vector<tag_t> named_objects_of_type(int type) {
  std::vector<tag_t> tags;
  for (tag_t t : host::geom::entities_of_type(type))
    if (!host::geom::find(t)->name.empty()) tags.push_back(t);
  return tags;
}

// The kind word of a name record.
int kind_word(tag_t tag, int type) {
  // The kind starts as the type itself, so types without a rule below keep it, and so does a tool
  // or parameter set whose routine leaves kind alone.
  int kind = type, status = 0;
  if (type == LEGACY_TYPE_LIBRARY_ENTRY) kind = host::geom::find(tag)->subtype;
  if (type == LEGACY_TYPE_TOOL) et0931(&tag, &kind, &status);
  if (type == LEGACY_TYPE_PARAMETER_SET) et0731(&tag, &kind, &status);
  return kind;
}

}  // namespace

std::string host::legacy::trimmed_name(const char* name, const int* length) {
  // The length is an upper bound: a zero byte before it ends the name early. "AB  " with length 4
  // gives "AB"; a null pointer or a length of zero or less gives an empty name.
  if (!name || !length || *length <= 0) return {};
  std::string text(name, ::strnlen(name, static_cast<std::size_t>(*length)));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A mode other than 1 or a missing type writes nothing and answers count 0, status 1. The channel
// must already be open for writing.
void um081b(const int* channel, const int* type, const int* mode, int* count, int* status) {
  int written = 0;
  if (type && mode && *mode == 1) {
    // One pass over the objects of the type, in the order made: each named
    // one's record is written while its entity is at hand, not looked up
    // again after a first pass over all; the name of an entity a few ahead
    // is asked from memory meanwhile (the entities lie 512 bytes apart).
    const std::vector<tag_t> tags = host::geom::entities_of_type(*type);
    constexpr std::size_t kAhead = 8;
    const host::geom::PartReader part;
    for (std::size_t i = 0; i < tags.size(); ++i) {
      // With 20 tags, round 0 asks for the name of tag 8; the last eight rounds have nothing left
      // to ask for.
      if (i + kAhead < tags.size())
        if (const host::geom::Entity* ahead = part.find(tags[i + kAhead]).entity) host::ask_line_ahead(&ahead->name);
      const tag_t tag = tags[i];
      const host::geom::Entity* e = part.find(tag).entity;
      if (!e || e->name.empty()) continue;
      const auto record = host::legacy_name_record(static_cast<int>(tag), kind_word(tag, *type), e->name);
      const int words = host::kNameRecordWords;
      int write_status = 0;
      WF_write_record(channel, record.data(), &words, &write_status);
      // The first failed write ends the list. The records before it stay counted, so the status is
      // still 0 if at least one got through.
      if (write_status != WF_OK) break;
      ++written;
    }
  }
  if (count) *count = written;
  if (status) *status = written == 0 ? 1 : 0;
}

void um0998(const char* name, const int* length, const int* type, tag_t* tag) {
  if (!tag) return;
  *tag = NULL_TAG;
  const std::string wanted = host::legacy::trimmed_name(name, length);
  if (wanted.empty() || !type) return;
  // Operations are looked up through the CAM name iterator, and its first hit is the answer.
  if (*type == LEGACY_TYPE_OPERATION) {
    ZQS::Part::UserNameIterator it(CAM_NAME_TYPE_OPERATION, wanted);
    *tag = it.Next();
    return;
  }
  // Objects of different types may share a name, so the walk goes on from each hit until one has
  // the wanted type. If none has it, tag stays NULL_TAG from above.
  for (tag_t t = host::geom::next_by_name(wanted, NULL_TAG); t != NULL_TAG; t = host::geom::next_by_name(wanted, t)) {
    const host::geom::Entity* e = host::geom::find(t);
    if (e && e->type == *type) {
      *tag = t;
      return;
    }
  }
}

// Answers 3 with name filled when an object is chosen, 1 or 2 as the menu gave them, and 2 without
// opening a menu when there is nothing to list or the names do not fit in a C_LIST. The name is
// written for answer 3 alone.
void um081a(const C_MSG_PTR* title, const C_MSG_PTR* subtitle, const int* type, const int*, int* answer,
            C_MSG_PTR* name) {
  std::string head, cue, entries;
  host::legacy::read_counted(title, head);
  host::legacy::read_counted(subtitle, cue);
  const auto tags = named_objects_of_type(*type);
  // Each name ends with a star because write_list counts stars as entries: "A*B*" makes two.
  for (tag_t t : tags) entries += host::geom::find(t)->name + "*";
  C_LIST list{};
  if (tags.empty() || !host::legacy::write_list(&list, entries)) {
    *answer = 2;
    return;
  }
  const C_MSG_PTR menu_title = host::legacy::counted(head + "*" + cue);
  const int none = 0, flags = 0x8000;
  int chosen = 0;
  gt101(&menu_title, &list, &none, &flags, &chosen);
  if (chosen == 1 || chosen == 2) {
    *answer = chosen;
    return;
  }
  // Menu answers for entries start at 5: 5 is tags[0], 6 is tags[1]. Answers below 5 or past the
  // last tag become 1, which also keeps the index below in range.
  if (chosen < 5 || chosen - 5 >= static_cast<int>(tags.size())) {
    *answer = 1;
    return;
  }
  host::legacy::write_counted(name, host::geom::find(tags[static_cast<std::size_t>(chosen - 5)])->name);
  *answer = 3;
}
