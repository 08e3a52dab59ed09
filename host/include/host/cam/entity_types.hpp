// The part's entity types of the CAM core's objects (host/geom/part.hpp):
// the part stands below the CAM core, which registers with it how its
// objects are typed (machining objects, type 105, and the other CAM objects).
#pragma once

namespace host::cam {

// Registers the CAM objects' types with the part, once per process. Every
// CAM object calls it when it is made, so a program that makes CAM objects
// sees their types however it is linked (a program linked from the host's
// static archive pulls in only what it calls).
void register_object_types();

}  // namespace host::cam
