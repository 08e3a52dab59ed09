// Requests of the graphics-window constructors to the user (through the
// driver): a point, a vector, or the pick of an object or of one offered
// choice. Scripts answer with `point x y z`, `vector i j k`,
// `pick <name|tag> [x y z]` (the optional position is where the object was
// picked), or `ok`, `back`, `cancel`.
#pragma once

#include <string>

namespace host {

enum class PickKind { Point, Vector, Object };

const char* pick_kind_name(PickKind kind);

// Responses of the host's interactive functions.
enum UiResponse : int {
  UI_RESP_BACK = 1,
  UI_RESP_CANCEL = 2,
  UI_RESP_OK = 3,
  UI_RESP_OBJECT = 4,    // an object was selected
  UI_RESP_LOCATION = 5,  // a location (point or vector) was given
};

struct PickRequest {
  PickKind kind = PickKind::Point;
  std::string cue;
};

struct PickReply {
  int response = UI_RESP_CANCEL;
  double value[3] = {0, 0, 0};  // the point or the vector
  std::string object;           // picked object: a name or a tag number
  bool has_position = false;
  double position[3] = {0, 0, 0};  // where the object was picked (absolute)
};

}  // namespace host
