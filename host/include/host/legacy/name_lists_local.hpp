// Temporary: removed when the boundary module's name lists (um081a, um081b, um0998) land.
// The host's name routines over the part's named objects of one legacy type:
// um0998 finds one by name, um081b writes them all to a name-record work
// file, um081a offers their names in a choice menu.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/cam/name_iterator.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/library_entries.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/work_files.hpp"

namespace host::legacy::name_lists {

// The live named objects of a legacy type in the work part, in the order made.
inline std::vector<tag_t> objects_of_type(int type) {
  std::vector<tag_t> tags;
  const tag_t part = PART_ask_work_part();
  for (tag_t t = RM_start_type_cycle_in_part(part, type); t; t = RM_cycle_by_type(part, type, t))
    if (!host::geom::find(t)->name.empty()) tags.push_back(t);
  return tags;
}

// The kind word of a name record: an entry's kind, a tool's or set's type code.
inline int kind_word(tag_t tag, int type) {
  int kind = 0, status = 0;
  if (type == LEGACY_TYPE_LIBRARY_ENTRY) kind = host::geom::find(tag)->subtype;
  if (type == LEGACY_TYPE_TOOL) et0931(&tag, &kind, &status);
  if (type == LEGACY_TYPE_PARAMETER_SET) et0731(&tag, &kind, &status);
  return kind;
}

inline std::string trimmed(const char* name, const int* length) {
  if (!name || !length || *length <= 0) return {};
  std::string text(name, ::strnlen(name, static_cast<std::size_t>(*length)));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace host::legacy::name_lists

// Finds the object of the type by name (`length` characters); 0 when none.
inline void um0998(const char* name, const int* length, const int* type, tag_t* tag) {
  *tag = NULL_TAG;
  const std::string text = host::legacy::name_lists::trimmed(name, length);
  if (text.empty() || !type) return;
  if (*type == LEGACY_TYPE_OPERATION) {
    ZQS::Part::UserNameIterator it(CAM_NAME_TYPE_OPERATION, text);
    *tag = it.Next();
    return;
  }
  for (tag_t t = host::geom::next_by_name(text, NULL_TAG); t; t = host::geom::next_by_name(text, t))
    if (host::geom::find(t)->type == *type) {
      *tag = t;
      return;
    }
}

// Writes one name record per named object of the type to the work file;
// status 1 when there is none, 0 otherwise. `mode` is passed on.
inline void um081b(const int* channel, const int* type, const int*, int* status) {
  const auto tags = host::legacy::name_lists::objects_of_type(*type);
  *status = tags.empty() ? 1 : 0;
  for (tag_t t : tags) {
    const auto record = host::legacy_name_record(static_cast<int>(t), host::legacy::name_lists::kind_word(t, *type),
                                                 host::geom::find(t)->name);
    const int count = host::kNameRecordWords;
    int st = 0;
    WF_write_record(channel, record.data(), &count, &st);
  }
}

// Offers the names of the type's objects: answer 1 Back, 2 Cancel (also
// when there are none), 3 with the chosen name. `mode` is passed on.
inline void um081a(const C_MSG_PTR* title, const C_MSG_PTR* subtitle, const int* type, const int*, int* answer,
                   C_MSG_PTR* name) {
  std::string head, cue, entries;
  host::legacy::read_counted(title, head);
  host::legacy::read_counted(subtitle, cue);
  const auto tags = host::legacy::name_lists::objects_of_type(*type);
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
  if (chosen < 5 || chosen - 5 >= static_cast<int>(tags.size())) {
    *answer = 1;
    return;
  }
  host::legacy::write_counted(name, host::geom::find(tags[static_cast<std::size_t>(chosen - 5)])->name);
  *answer = 3;
}
