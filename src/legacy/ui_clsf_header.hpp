// The header lines of a new BCL or ISO CL source file, the BCL part-number
// prompt, and the message of a CL pass result. Every argument goes by
// address, as in the legacy modules.
#pragma once

// The most characters a BCL part number may have (the header field's width).
inline constexpr int CLSF_BCL_PART_NUMBER_MAX = 55;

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
