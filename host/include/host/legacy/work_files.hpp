// Work files of the legacy modules: named files of records kept in memory
// per host context, addressed by a channel number once opened.
//
// A name has up to 8 characters; trailing blanks and anything from a NUL on
// are not part of it, so "PREDRL  " and "PREDRL" name the same file. A
// record is a row of 32-bit words; a file opened with a record length
// takes records of at most that many words (shorter ones are padded with
// zeros), one opened with length 0 takes records of any length.
//
// The files the modules share:
//   "NLIST   "  the listing channel of the CL source listing;
//   "MDFIL   "  name records of 18 words: tag, kind, name length, then up to
//               60 name characters (legacy_name_record below);
//   "SELECT"    tags of chosen objects, one per record, in groups, closed by
//               one record holding the total;
//   "PREDRL  "  predrill points: a header of five words (the first two add
//               up to the number of points, the third is a used flag), then
//               one record of three doubles (x, y, z) per point.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Status words of the work-file routines.
enum WF_status_t : int {
  WF_OK = 0,
  WF_NOT_FOUND = 1,         // wf142: no work file of that name
  WF_BAD_NAME = -3,         // empty, or longer than 8 characters
  WF_BAD_RECORD = -4,       // a record longer than the file's record length, or a negative count
  WF_RECORD_TOO_LONG = -5,  // a read: the record did not fit the buffer (the part that fits is given)
  WF_BAD_CHANNEL = -7,      // no open work file of that channel
  WF_BAD_ITEM = -8,         // wf212: an item number it does not know
  WF_NO_GROUP = -9,         // no group to drop
  WF_CLOSED = -10,          // the groups are closed: none opened or dropped, no second total
  WF_END_OF_FILE = -23,     // a read past the last record
};

constexpr int WF_NAME_LENGTH = 8;

// Opens the work file `name` with a record length (0: any) and answers its
// channel. Options 0: a new, empty file, replacing one of that name (its
// channel stays the same); options 1: one of that name is kept as it is
// (its record length too).
void wf101(const char* name, const int* record_length, const int* options, int* channel, int* status);
// Releases the work file: its records and its name are gone.
void wf131(const int* channel, int* status);
// Finds the work file `name`: WF_OK with its channel, or WF_NOT_FOUND.
void wf142(const char* name, int* channel, int* status);
// Rewinds: the next read gives the first record.
void wf243(const int* channel, int* status);
// Asks an item of the file: 1 record length, 2 number of records, 3 the
// number of the record read next, 4 number of groups, 5 number of points
// (the first two words of the first record added, as a point file's header
// holds them; 0 when that record is shorter).
void wf212(const int* channel, const int* item, int* value, int* status);

// Appends a record of `count` words.
void WF_write_record(const int* channel, const std::int32_t* words, const int* count, int* status);
// Replaces record `number` (1 for the first) with `count` words.
void WF_rewrite_record(const int* channel, const int* number, const std::int32_t* words, const int* count, int* status);
// Reads the record at the position into `words` (room for `size`) and moves
// on; `count` is the number of words given.
void WF_read_record(const int* channel, std::int32_t* words, const int* size, int* count, int* status);
// The same for records of doubles (each double takes two words).
void WF_write_doubles(const int* channel, const double* values, const int* count, int* status);
void WF_read_doubles(const int* channel, double* values, const int* size, int* count, int* status);

// Groups: records written after WF_open_group belong to that group until
// the next one opens. WF_drop_last_group removes the last group and its
// records (`dropped`: how many). WF_close_groups ends the grouping and
// appends one record holding the number of records in all groups (`total`;
// 0 when no group was opened); after it, records may still be written but
// no group opened or dropped.
void WF_open_group(const int* channel, int* status);
void WF_drop_last_group(const int* channel, int* dropped, int* status);
void WF_close_groups(const int* channel, int* total, int* status);

// The selection routines over a grouped file ("SELECT"): wf222 opens a
// group holding the `count` tags, one record each (WF_BAD_RECORD for a
// negative count or null tags with a count); wf225 ends the selection
// (WF_close_groups: the total record); wf130 gives every existing entity
// the closed file's groups name the colour (a palette index,
// COLOR_ask_rgb), answering in `changed` how many it changed. wf130 refuses
// a file that is not closed (WF_CLOSED), whose total does not match its
// groups (WF_BAD_RECORD) or a colour outside the palette (WF_BAD_ITEM).
void wf222(const int* channel, const std::int32_t* tags, const int* count, int* status);
void wf225(const int* channel, int* total, int* status);
void wf130(const int* channel, const int* colour, int* changed, int* status);

namespace host {

constexpr int kNameRecordWords = 18;
constexpr int kNameRecordCharacters = 60;

// Host and test side: the records of a work file by name (empty when there
// is none), and the groups of a grouped one (tags of each group in order).
std::vector<std::vector<std::int32_t>> work_file_records(std::string_view name);
std::vector<std::vector<std::int32_t>> work_file_groups(std::string_view name);

}  // namespace host
