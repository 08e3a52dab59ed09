// Insertion of commands into the work file (unit 1) at the editor's
// insertion record: the descriptor's current record while the insertion
// flag is set, else the last record. Every argument goes by address.
#pragma once

#include "host/cam/work_area.hpp"

// The insertion record of the unit's work file and its line number.
void clsf_insertion_record(const int* unit, const ED_descriptor* descriptor, ED_handle* record, double* number);

// The "Insert Commands" menu: typed commands ("Enter Command", on a CL
// source file only; another file shows "Bad File - M160" and ends with
// status 2). `status` 3 at first; 1 or 2 when the menu was left by Back or
// Cancel. Typed lines are numbered by `increment` (10 when null), as the
// editor's position gives it (1 after INSERT).
void clsf_insert_commands(int* status, const double* increment);

// Typed commands: "KEY IN COMMAND" offers the insertion record's number plus
// the increment and inserts each typed line with it, the number growing by
// the increment; an empty entry or any answer but a typed text ends.
void clsf_edit_key_in(const int* unit, ED_descriptor* descriptor, double position[2]);
