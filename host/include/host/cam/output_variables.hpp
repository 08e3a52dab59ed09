// Names of output-manager variables. Texts that people write (item texts of
// customised dialogs, labels) are turned into variable names by one rule, so
// that a dialog field and the output templates that read the variable agree.
#pragma once

#include <string>
#include <string_view>

// The longest variable name the output manager takes.
inline constexpr std::size_t PARAM_kZadVarNameLength = 128;

// The variable name of a text:
//  - letters become lower case, digits stay;
//  - every run of other characters (blanks, punctuation, anything outside
//    ASCII) becomes one '_', except at the start and the end, where it is
//    dropped;
//  - a name that would start with a digit gets a '_' in front;
//  - the name is cut to PARAM_kZadVarNameLength characters, and a '_' left
//    at the end by the cut is dropped.
// "  Part Name: " gives "part_name", "3D Tolerance" gives "_3d_tolerance".
// A text without letters or digits gives the empty name, which names no
// variable.
std::string PARAM_convert_to_zad_var_name(std::string_view text);
