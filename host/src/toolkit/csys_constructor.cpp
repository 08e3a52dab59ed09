/*
 * Builds a coordinate system or a plane from values the user picks one after another through the
 * context's driver. Each request is turned into one code: -2 carries a value, -3 is Cancel and -4
 * is Back, and the last two are returned to the caller at once. The origin is asked for once,
 * while directions that give no valid transform are reported and asked for again.
 */
#include "host/toolkit/csys_constructor.hpp"

#include "host/context.hpp"
#include "host/geom/math.hpp"
#include "host/geom/xform.hpp"
#include "host/toolkit/driver.hpp"
#include "host/toolkit/message.hpp"

namespace {

using host::PickKind;

// The host answer of a request: -2 with the value, -3 Cancel, -4 Back (OK
// without a value counts as Cancel: nothing was given).
int ask(PickKind kind, const std::string& cue, double out[3]) {
  const host::PickReply reply = host::context().driver().pick(host::PickRequest{kind, cue});
  if (reply.response == host::UI_RESP_LOCATION) {
    // The caller's array is written only for a location reply, so it must not be read after -3 or
    // -4.
    for (int k = 0; k < 3; ++k) out[k] = reply.value[k];
    return -2;
  }
  return reply.response == host::UI_RESP_BACK ? -4 : -3;
}

}  // namespace

void UI_XFORM_init_options(UI_XFORM_options_s* options) {
  if (options) *options = UI_XFORM_options_s{};
}

namespace {
UI_XFORM_options_s& last_xform_options() { return host::context().slot<UI_XFORM_options_s>(); }
}  // namespace

const UI_XFORM_options_s& UI_XFORM_last_options() { return last_xform_options(); }

int UI_XFORM_construct(const UI_XFORM_options_s* options, tag_t* xform) {
  if (xform) *xform = NULL_TAG;
  // Stored before the first question, so UI_XFORM_last_options tells the options of the latest
  // call even when the user cancels it. Null options store the defaults.
  last_xform_options() = options ? *options : UI_XFORM_options_s{};
  const std::string title = options ? options->title : "CSYS";
  double origin[3], x_axis[3], y_axis[3];
  if (int r = ask(PickKind::Point, title + ": Specify origin", origin); r != -2) return r;
  // Only the axes are asked for again: the origin cannot be the cause of a refusal, so the user
  // keeps it. The result is written on success alone and stays NULL_TAG on every other way out.
  for (;;) {
    if (int r = ask(PickKind::Vector, title + ": Specify X axis", x_axis); r != -2) return r;
    if (int r = ask(PickKind::Vector, title + ": Specify Y axis", y_axis); r != -2) return r;
    tag_t made = NULL_TAG;
    if (XFORM_create_doubles(NULL_TAG, origin, x_axis, y_axis, 1.0, &made) == 0) {
      if (xform) *xform = made;
      return -2;
    }
    mtErrorDialog("Error", {"The X and Y axes must be neither zero nor parallel."});
  }
}

int UI_PLANE_construct_old(const char* title, const UI_PLANE_options_s* options, tag_t* xform) {
  static_cast<void>(options);  // the defaults: the plane is given by its origin and normal
  if (xform) *xform = NULL_TAG;
  const std::string cue = title ? title : "Plane";
  double origin[3], normal[3];
  if (int r = ask(PickKind::Point, cue + ": Specify origin", origin); r != -2) return r;
  for (;;) {
    if (int r = ask(PickKind::Vector, cue + ": Specify normal", normal); r != -2) return r;
    double axes[9];
    double unit[3], length = 0.0;
    // The normal must have a usable length before axes are derived from it. One that cannot be
    // brought to unit length falls through to the error and a new request.
    if (VEC3_unitize(normal, EQ_ask_number_tolerance(), &length, unit) == 0) {
      h099(unit, axes);
      tag_t made = NULL_TAG;
      // The first three numbers of axes serve as the X axis and the next three as the Y axis of
      // the plane's transform.
      if (XFORM_create_doubles(NULL_TAG, origin, axes, axes + 3, 1.0, &made) == 0) {
        if (xform) *xform = made;
        return -2;
      }
    }
    mtErrorDialog("Error", {"The plane normal must not be a zero vector."});
  }
}
