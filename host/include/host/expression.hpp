// The host's expression service as far as the interface library asks it for
// a number: a text of decimal numbers, + - * / ^ (power, right-associative,
// above unary minus: "-2^2" is -4), parentheses and unary signs, evaluated
// in double precision. The evaluation answers a status, never throws, and
// nests at most EXP_MAX_DEPTH parentheses or signs deep, so a hostile text
// costs no deep recursion.
#pragma once

constexpr int EXP_OK = 0;
constexpr int EXP_ERROR_SYNTAX = 1580001;     // not an expression (garbage, empty, unbalanced)
constexpr int EXP_ERROR_RANGE = 1580002;      // division by zero, overflow, no real result
constexpr int EXP_ERROR_TOO_DEEP = 1580003;   // nested deeper than EXP_MAX_DEPTH
constexpr int EXP_MAX_DEPTH = 256;

// Evaluates the text; on EXP_OK `value` holds the finite result, otherwise
// it is left as it was. A null text is a syntax error.
int EXP_ask_value_of_exp_str_safe(const char* text, double* value);
