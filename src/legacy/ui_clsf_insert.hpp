// Insertion of commands into the work file (unit 1) at the editor's
// insertion record: the descriptor's current record while the insertion
// flag is set, else the last record. Every argument goes by address.
#pragma once

#include "host/cam/work_area.hpp"

// An insertion into the unit's work file (ed11), ended (ed12) on every way
// out when it was begun.
class ClsfInsertion {
 public:
  ClsfInsertion(const int* unit, ED_descriptor* descriptor);
  ~ClsfInsertion();
  bool open() const { return open_; }
  // Ends the insertion and stores the descriptor back (m320): `status` 2
  // when the work file is full, else 0.
  void finish(int* status);
  ClsfInsertion(const ClsfInsertion&) = delete;
  ClsfInsertion& operator=(const ClsfInsertion&) = delete;

 private:
  const int* unit_;
  ED_descriptor* descriptor_;
  bool open_ = false;
};

// The insertion flag set for a scope, so that insertions go after the
// current record; its former value is given back on every way out.
class ClsfInsertionFlag {
 public:
  ClsfInsertionFlag();
  ~ClsfInsertionFlag();
  ClsfInsertionFlag(const ClsfInsertionFlag&) = delete;
  ClsfInsertionFlag& operator=(const ClsfInsertionFlag&) = delete;

 private:
  int saved_ = 0;
};

// The insertion record of the unit's work file and its line number.
void clsf_insertion_record(const int* unit, const ED_descriptor* descriptor, ED_handle* record, double* number);

// The "Insert Commands" menu: typed commands ("Enter Command", on a CL
// source file only; another file shows "Bad File - M160" and ends with
// status 2), GOTO points ("Goto", ui_clsf_goto.hpp) and GODLTA steps
// ("Godlta"). `status` 3 at first; 1 or 2 when the menu was left by Back or
// Cancel. Typed lines are numbered by `increment` (10 when null), as the
// editor's position gives it (1 after INSERT).
void clsf_insert_commands(int* status, const double* increment);

// Typed commands: "KEY IN COMMAND" offers the insertion record's number plus
// the increment and inserts each typed line with it, the number growing by
// the increment; an empty entry or any answer but a typed text ends.
void clsf_edit_key_in(const int* unit, ED_descriptor* descriptor, double position[2]);

// The error code of the escape raised when the work file overflows.
inline constexpr int CLSF_INSERT_OVERFLOW = 895170;

// GODLTA insertion: from the tool position at the insertion record, asks
// increments ("Godlta": DX, DY, Dz, the last ones offered) and inserts a
// GODLTA record for each, drawing the move from the last absolute position
// to the new one, until the prompt is left. Nothing is asked when the
// insertion point has no tool position. A work file that overflows shows
// "CLSF Overflow" and raises the escape CLSF_INSERT_OVERFLOW. The records
// are numbered by `increment` (10 when null), as the editor's position gives
// it.
void m107(const int* unit, ED_descriptor* work, const double* increment);

// The tool position at `line`: the last absolute position (GOTO, or an
// absolute move) at or before it plus every relative move after it up to
// the line, in the file's coordinates. Status 1 found; 2 no absolute
// position ("ERROR* GOTO MISSING"); 3 a line within the first increment of
// the numbering ("ERROR* ILLEGAL LINE NO.").
void clsf_last_tool_position(const int* unit, ED_descriptor* descriptor, double position[2], double* line,
                             double point[3], int* status);

// The coordinate system in effect at the descriptor's current record: the
// nine values (origin, x axis, y axis) of the last MSYS record at or before
// it, else the work coordinate system's. An MSYS record without nine
// numbers shows "BAD MSYS--ED251" and the work coordinate system is given.
void clsf_find_msys(const int* unit, ED_descriptor* descriptor, double position[2], const int* flag,
                    double values[9]);

// The coordinate system in effect at the insertion point for the GOTO
// insertion: as clsf_find_msys, with `state` 2 when an MSYS record gave it
// and 1 when it is the work coordinate system's (an MSYS record without nine
// numbers shows "INVALID MSYS FOUND").
void clsf_find_msys_goto(const int* unit, ED_descriptor* descriptor, int* state, double values[9]);
