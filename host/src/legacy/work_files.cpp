/*
 * Keeps numbered in-memory files of integer records in the host context, found by name or by
 * channel. wf101 opens a file, which is then filled and read record by record and may be divided
 * into groups, each a run of consecutive records. Closing the groups appends a record with their
 * total; after that groups can no longer be opened or dropped, and only then can wf130 colour the
 * entities whose tags lead the grouped records. The functions in namespace host build name records
 * and copy a file's contents out.
 */
#include "host/legacy/work_files.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "legacy/name_records.hpp"
#include "legacy/status.hpp"

namespace {

using host::legacy::set_status;

// Groups are stored as start indexes only, so one ends where the next begins. With one record
// ahead of two groups of 2 and 3 records, groups is {1, 3} and, once closed, total_at is 6.
struct WorkFile {
  std::string name;
  int record_length = 0;  // 0: any
  std::vector<std::vector<std::int32_t>> records;
  std::size_t position = 0;         // the record read next
  std::vector<std::size_t> groups;  // the first record of each group
  bool closed = false;              // the total is written: no more groups
  std::size_t total_at = 0;         // the record holding the total, once closed
};

struct WorkFiles {
  std::map<int, WorkFile> channels;
  // Numbers start at 1 so that 0 can mean not found. They only rise, so a channel deleted by wf131
  // is refused later rather than leading to another file.
  int next_channel = 1;
};

WorkFiles& work_files() { return host::context().slot<WorkFiles>(); }

// The name as the files know it; false when it is empty or too long.
bool file_name(const char* given, std::string* name) {
  if (!given) return false;
  // One character past the limit is read, so that a name with one non-blank character too many
  // fails the size test below instead of being cut to fit.
  std::string text(given, ::strnlen(given, WF_NAME_LENGTH + 1));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty() || text.size() > static_cast<std::size_t>(WF_NAME_LENGTH)) return false;
  *name = text;
  return true;
}

// The pointer leads into the map and holds until that channel is erased; adding other channels
// does not move it.
WorkFile* channel_file(const int* channel) {
  if (!channel) return nullptr;
  auto found = work_files().channels.find(*channel);
  return found == work_files().channels.end() ? nullptr : &found->second;
}

int find_channel(const std::string& name) {
  for (const auto& [number, file] : work_files().channels)
    if (file.name == name) return number;
  return 0;
}

// The record of `count` words, padded to the record length; false when it does not fit.
bool make_record(const WorkFile& file, const std::int32_t* words, const int* count, std::vector<std::int32_t>* record) {
  // A count of 0 needs no words and gives an empty record, or one of zeros when the file has a
  // fixed length.
  if (!count || *count < 0 || (*count > 0 && !words)) return false;
  if (file.record_length > 0 && *count > file.record_length) return false;
  record->assign(words, words + *count);
  if (file.record_length > 0) record->resize(static_cast<std::size_t>(file.record_length), 0);
  return true;
}

// The records in groups: from the first group to the end (the total is not written yet).
std::size_t grouped_records(const WorkFile& file) {
  return file.groups.empty() ? 0 : file.records.size() - file.groups.front();
}

// Where group `g` ends (one past its last record).
std::size_t group_end(const WorkFile& file, std::size_t g) {
  if (g + 1 < file.groups.size()) return file.groups[g + 1];
  // Once closed, the last group stops at the total, so records written after it join no group.
  return file.closed ? file.total_at : file.records.size();
}

}  // namespace

void wf101(const char* name, const int* record_length, const int* options, int* channel, int* status) {
  std::string key;
  if (!file_name(name, &key)) return set_status(status, WF_BAD_NAME);
  if (!channel || !record_length || *record_length < 0) return set_status(status, WF_BAD_RECORD);
  const bool keep = options && *options == 1;
  int number = find_channel(key);
  // An existing file is kept as it is, with its own record length even when another was asked for.
  if (number != 0 && keep) {
    *channel = number;
    return set_status(status, WF_OK);
  }
  if (number == 0) number = work_files().next_channel++;
  WorkFile& file = work_files().channels[number];
  // Without keep, a known name is emptied under its old number, so channels already held for it
  // stay valid and lead to the new file.
  file = WorkFile{};
  file.name = key;
  file.record_length = *record_length;
  *channel = number;
  set_status(status, WF_OK);
}

void wf131(const int* channel, int* status) {
  if (!channel_file(channel)) return set_status(status, WF_BAD_CHANNEL);
  work_files().channels.erase(*channel);
  set_status(status, WF_OK);
}

void wf142(const char* name, int* channel, int* status) {
  std::string key;
  if (!file_name(name, &key)) return set_status(status, WF_BAD_NAME);
  const int number = find_channel(key);
  if (number == 0) return set_status(status, WF_NOT_FOUND);
  if (channel) *channel = number;
  set_status(status, WF_OK);
}

void wf243(const int* channel, int* status) {
  WorkFile* file = channel_file(channel);
  if (!file) return set_status(status, WF_BAD_CHANNEL);
  file->position = 0;
  set_status(status, WF_OK);
}

void wf212(const int* channel, const int* item, int* value, int* status) {
  const WorkFile* file = channel_file(channel);
  if (!file) return set_status(status, WF_BAD_CHANNEL);
  if (!item || !value) return set_status(status, WF_BAD_ITEM);
  switch (*item) {
    case 1:
      *value = file->record_length;
      break;
    case 2:
      *value = static_cast<int>(file->records.size());
      break;
    // Counted from 1: after wf243 this is 1, and at the end of the file it is one more than the
    // record count.
    case 3:
      *value = static_cast<int>(file->position) + 1;
      break;
    case 4:
      *value = static_cast<int>(file->groups.size());
      break;
    case 5: {
      const bool header = !file->records.empty() && file->records.front().size() >= 2;
      *value = header ? file->records.front()[0] + file->records.front()[1] : 0;
      break;
    }
    default:
      return set_status(status, WF_BAD_ITEM);
  }
  set_status(status, WF_OK);
}

void WF_write_record(const int* channel, const std::int32_t* words, const int* count, int* status) {
  WorkFile* file = channel_file(channel);
  if (!file) return set_status(status, WF_BAD_CHANNEL);
  std::vector<std::int32_t> record;
  if (!make_record(*file, words, count, &record)) return set_status(status, WF_BAD_RECORD);
  file->records.push_back(std::move(record));
  set_status(status, WF_OK);
}

// Records are numbered from 1 here. Replacing one in place leaves the group starts and total_at
// right, though the total record itself can be overwritten, which wf130 checks for.
void WF_rewrite_record(const int* channel, const int* number, const std::int32_t* words, const int* count,
                       int* status) {
  WorkFile* file = channel_file(channel);
  if (!file) return set_status(status, WF_BAD_CHANNEL);
  if (!number || *number < 1 || static_cast<std::size_t>(*number) > file->records.size())
    return set_status(status, WF_END_OF_FILE);
  std::vector<std::int32_t> record;
  if (!make_record(*file, words, count, &record)) return set_status(status, WF_BAD_RECORD);
  file->records[static_cast<std::size_t>(*number) - 1] = std::move(record);
  set_status(status, WF_OK);
}

void WF_read_record(const int* channel, std::int32_t* words, const int* size, int* count, int* status) {
  WorkFile* file = channel_file(channel);
  if (!file) return set_status(status, WF_BAD_CHANNEL);
  if (file->position >= file->records.size()) return set_status(status, WF_END_OF_FILE);
  // Tested before the position moves, so a bad size does not use up the record.
  if (!size || *size < 0 || (*size > 0 && !words)) return set_status(status, WF_BAD_RECORD);
  // The position moves on even when the record does not fit, so the words past *size are not given
  // by the next read.
  const std::vector<std::int32_t>& record = file->records[file->position++];
  const std::size_t given = std::min(record.size(), static_cast<std::size_t>(*size));
  std::copy_n(record.begin(), given, words);
  if (count) *count = static_cast<int>(given);
  set_status(status, given < record.size() ? WF_RECORD_TOO_LONG : WF_OK);
}

// Each double takes two words, so a file with record length 6 holds up to three in a record. If
// two are written there, the rest is padded with zero words and WF_read_doubles can give back
// three, the last 0.0.
void WF_write_doubles(const int* channel, const double* values, const int* count, int* status) {
  if (!count || *count < 0 || (*count > 0 && !values)) return set_status(status, WF_BAD_RECORD);
  std::vector<std::int32_t> words(static_cast<std::size_t>(*count) * 2);
  if (!words.empty()) std::memcpy(words.data(), values, words.size() * sizeof(std::int32_t));
  const int word_count = static_cast<int>(words.size());
  WF_write_record(channel, words.data(), &word_count, status);
}

void WF_read_doubles(const int* channel, double* values, const int* size, int* count, int* status) {
  if (!size || *size < 0 || (*size > 0 && !values)) return set_status(status, WF_BAD_RECORD);
  std::vector<std::int32_t> words(static_cast<std::size_t>(*size) * 2);
  const int room = static_cast<int>(words.size());
  // Stays 0 when the read fails, so a caller without a status gets a count of 0 and no values.
  int given = 0;
  WF_read_record(channel, words.data(), &room, &given, status);
  if (status && *status != WF_OK && *status != WF_RECORD_TOO_LONG) return;
  // Only whole doubles are given.
  const int doubles = given / 2;
  if (doubles > 0) std::memcpy(values, words.data(), static_cast<std::size_t>(doubles) * sizeof(double));
  if (count) *count = doubles;
}

void WF_open_group(const int* channel, int* status) {
  WorkFile* file = channel_file(channel);
  if (!file) return set_status(status, WF_BAD_CHANNEL);
  if (file->closed) return set_status(status, WF_CLOSED);
  file->groups.push_back(file->records.size());
  set_status(status, WF_OK);
}

void WF_drop_last_group(const int* channel, int* dropped, int* status) {
  WorkFile* file = channel_file(channel);
  if (!file) return set_status(status, WF_BAD_CHANNEL);
  if (file->closed) return set_status(status, WF_CLOSED);
  if (file->groups.empty()) return set_status(status, WF_NO_GROUP);
  const std::size_t first = file->groups.back();
  if (dropped) *dropped = static_cast<int>(file->records.size() - first);
  file->records.resize(first);
  file->groups.pop_back();
  // A position past the new end would skip records written later, so it is drawn back: after
  // reading 5 records and dropping to 3 it becomes 3.
  file->position = std::min(file->position, file->records.size());
  set_status(status, WF_OK);
}

void WF_close_groups(const int* channel, int* total, int* status) {
  WorkFile* file = channel_file(channel);
  if (!file) return set_status(status, WF_BAD_CHANNEL);
  if (file->closed) return set_status(status, WF_CLOSED);
  // Counted before the total record is added, as that record is not part of the count. One leading
  // record and groups of 2 and 3 give 5, stored as {5, 0, 0} at record length 3.
  const std::int32_t count = static_cast<std::int32_t>(grouped_records(*file));
  file->closed = true;
  // Taken before the push below, so it is the index of the total record itself.
  file->total_at = file->records.size();
  std::vector<std::int32_t> record{count};
  if (file->record_length > 0) record.resize(static_cast<std::size_t>(file->record_length), 0);
  file->records.push_back(std::move(record));
  if (total) *total = count;
  set_status(status, WF_OK);
}

// Opens a group and writes one record per tag in a single call. The arguments are checked before
// the group is opened, so a refused call leaves no empty group behind; a count of 0 does make one.
void wf222(const int* channel, const std::int32_t* tags, const int* count, int* status) {
  WorkFile* file = channel_file(channel);
  if (!file) return set_status(status, WF_BAD_CHANNEL);
  if (file->closed) return set_status(status, WF_CLOSED);
  if (!count || *count < 0 || (*count > 0 && !tags)) return set_status(status, WF_BAD_RECORD);
  file->groups.push_back(file->records.size());
  for (int k = 0; k < *count; ++k) {
    std::vector<std::int32_t> record{tags[k]};
    if (file->record_length > 0) record.resize(static_cast<std::size_t>(file->record_length), 0);
    file->records.push_back(std::move(record));
  }
  set_status(status, WF_OK);
}

void wf225(const int* channel, int* total, int* status) { WF_close_groups(channel, total, status); }

void wf130(const int* channel, const int* colour, int* changed, int* status) {
  if (changed) *changed = 0;
  WorkFile* file = channel_file(channel);
  if (!file) return set_status(status, WF_BAD_CHANNEL);
  if (!file->closed) return set_status(status, WF_CLOSED);
  int rgb[3];
  if (!colour || !COLOR_ask_rgb(*colour, rgb)) return set_status(status, WF_BAD_ITEM);
  // The total record must still count the grouped records (a rewrite may have changed it).
  const std::size_t grouped = file->groups.empty() ? 0 : file->total_at - file->groups.front();
  // The index stays in range because a closed file refuses to drop groups.
  const std::vector<std::int32_t>& total = file->records[file->total_at];
  if (total.empty() || total[0] != static_cast<std::int32_t>(grouped)) return set_status(status, WF_BAD_RECORD);
  int count = 0;
  for (std::size_t g = 0; g < file->groups.size(); ++g)
    for (std::size_t r = file->groups[g]; r < group_end(*file, g); ++r) {
      if (file->records[r].empty()) continue;
      // The first word of the record is taken as a tag. A tag that finds nothing, or an entity not
      // in the existing state, is passed over and not counted; a tag listed twice is counted
      // twice.
      host::geom::Entity* entity = host::geom::find(static_cast<tag_t>(file->records[r][0]));
      if (!entity || entity->state != ENTITY_STATE_EXISTING) continue;
      entity->color = *colour;
      ++count;
    }
  if (changed) *changed = count;
  set_status(status, WF_OK);
}

namespace host {

// Words 0 to 2 hold the tag, the kind and the name length, and the characters start at word 3. A
// longer name is cut to kNameRecordCharacters, and unused words stay zero.
std::array<std::int32_t, kNameRecordWords> legacy_name_record(int tag, int kind, std::string_view name) {
  std::array<std::int32_t, kNameRecordWords> record{};
  const std::size_t length = std::min(name.size(), static_cast<std::size_t>(kNameRecordCharacters));
  record[0] = tag;
  record[1] = kind;
  record[2] = static_cast<std::int32_t>(length);
  std::memcpy(&record[3], name.data(), length);
  return record;
}

std::string legacy_record_name(const std::array<std::int32_t, kNameRecordWords>& record) {
  // The length is read from the record, so it is clamped to the space for characters; -4 gives an
  // empty name.
  const std::size_t length = static_cast<std::size_t>(std::clamp(record[2], 0, kNameRecordCharacters));
  return std::string(reinterpret_cast<const char*>(&record[3]), length);
}

// Gives a copy and does not move the read position. An unknown name gives the same empty result as
// an empty file.
std::vector<std::vector<std::int32_t>> work_file_records(std::string_view name) {
  std::string key;
  if (!file_name(std::string(name).c_str(), &key)) return {};
  const int number = find_channel(key);
  return number == 0 ? std::vector<std::vector<std::int32_t>>{} : work_files().channels[number].records;
}

// Gives one list of first words per group. An empty group stays as an empty list, which keeps
// later groups at their index.
std::vector<std::vector<std::int32_t>> work_file_groups(std::string_view name) {
  std::string key;
  if (!file_name(std::string(name).c_str(), &key)) return {};
  const int number = find_channel(key);
  if (number == 0) return {};
  const WorkFile& file = work_files().channels[number];
  std::vector<std::vector<std::int32_t>> groups;
  for (std::size_t g = 0; g < file.groups.size(); ++g) {
    std::vector<std::int32_t> tags;
    for (std::size_t r = file.groups[g]; r < group_end(file, g); ++r)
      if (!file.records[r].empty()) tags.push_back(file.records[r][0]);
    groups.push_back(std::move(tags));
  }
  return groups;
}

}  // namespace host
