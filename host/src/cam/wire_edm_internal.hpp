// The road every wire-EDM value of an operation takes, shared by the
// wire-EDM stand-ins: an attribute is read only from a wire-EDM operation
// (anything else answers 0) and written only to one (a write to anything
// else changes nothing).
#pragma once

#include "host/cam/param.hpp"
#include "host/cam/wire_edm.hpp"

namespace wedm_att {

// The attribute read through `ask` from a wire-EDM operation, else `fallback`.
template <class T>
T ask(const ZQS::PARAM* operation, int attribute, T (ZQS::PARAM::*read)(int) const, T fallback = T{}) {
  return WEOP_is_wire_edm(operation) ? (operation->*read)(attribute) : fallback;
}
// The attribute written through `write` on a wire-EDM operation only.
template <class T>
void set(ZQS::PARAM* operation, int attribute, void (ZQS::PARAM::*write)(int, T), T value) {
  if (WEOP_is_wire_edm(operation)) (operation->*write)(attribute, value);
}

inline int ask_int(const ZQS::PARAM* operation, int attribute) { return ask(operation, attribute, &ZQS::PARAM::ask_int); }
inline void set_int(ZQS::PARAM* operation, int attribute, int value) {
  set(operation, attribute, &ZQS::PARAM::set_int, value);
}
inline double ask_length(const ZQS::PARAM* operation, int attribute) {
  return ask(operation, attribute, &ZQS::PARAM::ask_length);
}
inline void set_length(ZQS::PARAM* operation, int attribute, double value) {
  set(operation, attribute, &ZQS::PARAM::set_length, value);
}
inline double ask_real(const ZQS::PARAM* operation, int attribute) {
  return ask(operation, attribute, &ZQS::PARAM::ask_real);
}
inline void set_real(ZQS::PARAM* operation, int attribute, double value) {
  set(operation, attribute, &ZQS::PARAM::set_real, value);
}
// A stored flag as 0 or 1 (any value but 0 reads 1).
inline int flag(int value) { return value != 0 ? 1 : 0; }

}  // namespace wedm_att

// The two accessors WEOP__ask_<name> and WEOP__set_<name> of one attribute:
// an int, a flag (0 or 1; any value but 0 reads and writes 1), a length or
// an angle (a plain real).
#define WEDM_INT_VALUE(name, attribute)                                                    \
  int WEOP__ask_##name(const ZQS::PARAM* o) { return wedm_att::ask_int(o, attribute); } \
  void WEOP__set_##name(ZQS::PARAM* o, int value) { wedm_att::set_int(o, attribute, value); }
#define WEDM_FLAG_VALUE(name, attribute)                                                                  \
  int WEOP__ask_##name(const ZQS::PARAM* o) { return wedm_att::flag(wedm_att::ask_int(o, attribute)); } \
  void WEOP__set_##name(ZQS::PARAM* o, int value) { wedm_att::set_int(o, attribute, wedm_att::flag(value)); }
#define WEDM_LENGTH_VALUE(name, attribute)                                                        \
  double WEOP__ask_##name(const ZQS::PARAM* o) { return wedm_att::ask_length(o, attribute); } \
  void WEOP__set_##name(ZQS::PARAM* o, double value) { wedm_att::set_length(o, attribute, value); }
#define WEDM_ANGLE_VALUE(name, attribute)                                                       \
  double WEOP__ask_##name(const ZQS::PARAM* o) { return wedm_att::ask_real(o, attribute); } \
  void WEOP__set_##name(ZQS::PARAM* o, double value) { wedm_att::set_real(o, attribute, value); }
