// What the CAM core lists about an object in the information (listing)
// window: its name, class, tag and description, the group it belongs to in
// each view, and the attribute values it holds of its own.
#pragma once

#include "host/cam/param_fwd.hpp"

// Writes the object's information to the listing window (the caller opens
// and closes the listing device); nothing for null.
void PARAM_list_information(const ZQS::PARAM* object);


#include <cstdint>

#include "host/journal.hpp"

namespace ZQS::JAM {

// The interface "Information": 9 lists the objects of the tags in the
// information window (a CAM object as PARAM_list_information lists it, a
// machining feature by its name and type, anything else by its tag).
class Information : public Interface {
 public:
  virtual void DisplayObjectsInformation(int count, const std::uint32_t* tags);
};

}  // namespace ZQS::JAM
