// The object-model classes of the inspection navigator (schema module
// ZQS::CamUI::InspOnt): the application and its row item, derived from the
// operation navigator's classes.
#pragma once

#include "navigator/ui_ont_schema.hpp"

namespace ZQS::CamUI {

class InspOnt : public ZQS::UI_ONT_app {
 public:
  static int ThisClassId;
};

class InspOntItem : public ZQS::UI_ONT_item {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId m_stringOrginalTolNameAttId;
};

}  // namespace ZQS::CamUI
