// What the CAM core tells about an object's attributes: their description
// (the core's type number and label), the object's parameter components, the
// attributes it may inherit, and the listing of a tool's attributes.
#pragma once

#include <string>
#include <vector>

#include "host/cam/param.hpp"

// Attribute types as the CAM core numbers them in its descriptions.
enum CAM_att_type_t : int {
  CAM_ATT_LOGICAL = 0,
  CAM_ATT_SHORT = 2,
  CAM_ATT_INT = 3,
  CAM_ATT_FEED = 4,        // feed value object
  CAM_ATT_FLOAT = 5,       // single precision
  CAM_ATT_REAL = 6,
  CAM_ATT_TAG = 9,
  CAM_ATT_TEXT = 10,
  CAM_ATT_POINT = 11,
  CAM_ATT_VECTOR = 12,
  CAM_ATT_REAL_LIST = 13,
  CAM_ATT_INT_LIST = 14,
  CAM_ATT_TAG_LIST = 15,
  CAM_ATT_REAL_KIND = 16,  // a length, or a real of a further kind (angles, percentages)
  CAM_ATT_POINT_KIND = 17,
  CAM_ATT_VECTOR_KIND = 18,
  CAM_ATT_REAL_LIST_KIND = 19,
  CAM_ATT_OBJECT = 20,     // any other sub-object
};

struct PARAM_att_description_s {
  int type = CAM_ATT_OBJECT;
  std::string label;
};

// 0 and the description; 1 for an index the catalogue does not know.
int PARAM_ask_att_description(const ZQS::PARAM* param, int index, PARAM_att_description_s* description);

// Whether objects of the class have the attribute: each class of the CAM
// core has its own attributes and those of the classes it derives from (an
// operation the operations' values and those of its kind, a group the
// values its operations take from it, a tool the tools'). Classes the core
// does not know, and attributes added at run time, answer true.
bool PARAM_class_has_attribute(int class_id, int index);
// The object's parameter components, in order; an object without components
// of its own has one of the catalogue attributes its class has.
std::vector<ZQS::PARAM_component_s> PARAM_ask_components(const ZQS::PARAM* param);
// The tool's listing of its attributes: appends the indexes of all its components.
void CUTTER_list_attributes(const ZQS::PARAM* tool, std::vector<int>& indexes);
// The attributes the object can inherit from its groups (of those its class
// has), ascending.
std::vector<int> PARAM_ask_inheritable_attributes(const ZQS::PARAM* param);
// Whether the object is a tool (the tool class or one derived from it).
bool PARAM_is_cutter(const ZQS::PARAM* param);
