// The header lines of a new BCL or ISO CL source file, the BCL part-number
// prompt, and the message of a CL pass result. Every argument goes by
// address, as in the legacy modules.
#pragma once

#include "host/cam/work_area.hpp"

// The most characters a BCL part number may have (the header field's width).
inline constexpr int CLSF_BCL_PART_NUMBER_MAX = 55;

// The first line of a BCL header: all 20 characters are kept.
inline constexpr const char* CLSF_BCL_FIRST_LINE = "$$BCL   Eia494 a Pri";

// Inserts the header lines of the CL output kind of the current CLSF (the
// first word of clsave: 1 BCL, 2 ISO; any other kind inserts nothing) at the
// insertion point of the unit's work file: after the descriptor's current
// record when the insertion flag is set, else at the end. BCL: the first
// line, then "Partno  <part number>" asked from the user ("Partno" when
// empty); ISO: "$$ISO". Then the units line: units 2 "Units/Inches", else
// "Units/Mm"; units 0 take the part's. Status is set to 0.
void clsf_add_output_header(const int* unit, int* status, ED_descriptor* descriptor, double position[2],
                            const int* units);

// Inserts the record that closes the tool path open at the insertion point
// ("END-OF-PATH"), or an orphan tool-path header when none is open, through
// the core's CLSF_add_header_or_eop.
void clsf_add_header_or_eop(const int* unit, ED_descriptor* descriptor, double* position);

// Asks the BCL part number in the dialog "BCL Part Number" until the user
// accepts a text (Back and Cancel do not leave it; an empty text is
// accepted). A text over CLSF_BCL_PART_NUMBER_MAX characters is refused with
// a message and the dialog is shown again. `text` receives the characters
// (not terminated; it must hold CLSF_BCL_PART_NUMBER_MAX) and `length` their
// number.
void clsf_ask_bcl_part_number(int* length, char text[]);

// Shows the message of a CL pass result (the record's first int is its code;
// `value` fills the message): 2 "No Passes Generated", 3 "<value> Warnings
// Generated", any other "File Overflow - Pun <value>". Nothing is shown when
// acom's non-interactive flag is set.
void clsf_report_pass_status(const int* result, const int* value);
