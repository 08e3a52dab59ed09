// Start-up from the companion CAD product: the option handler through which
// the interop layer hands the start-up options to the CAM interface (schema
// module ZQS::UI_CAM_INTEROP), the connection of a foreign part named by the
// option "-cam_dv", and the host's CAM interop callback, which is forwarded
// to the sibling CAM interface library.
#pragma once

#include "host/interop.hpp"
#include "host/om/framework_classes.hpp"

namespace ZQS {

class UI_CAM_option_handler : public INTEROP_option_handler {
 public:
  static int ThisClassId;
  // Connects the part of each "-cam_dv" option (or its quoted form) that
  // names a file of the companion product or a part of the PDM's database.
  void process_options() override;

 protected:
  friend class UI_CAM_option_handlerFactory;
  void init_create(INTEROP* interop);
};

class UI_CAM_option_handlerFactory {
 public:
  static UI_CAM_option_handler* object(INTEROP* interop);
};

}  // namespace ZQS

// Called once by the host: adds the interop callback "QY_QUELVARD_CAM" (when
// the host has that list) and, the first time, makes and registers the
// option handler, which processes the start-up options at once.
void UI_CAM_init_interop(INTEROP* interop);
// foreign_part_connection with the import preferences of the customer defaults.
int UI_CAM_dv_connection(char* part_name);
// Opens the foreign part, or updates it when it is loaded already (the work
// part among them), then shows the welcome page of the current role. With
// `keep_preferences` 0 the import preferences are taken from the customer
// defaults while the part loads. Answers 0 or the failure's status.
int foreign_part_connection(int keep_preferences, char* part_name);

// The option handler is made once per process and belongs to the host
// context it was made in. Tests, which give each case a new context, forget
// it here between cases; nothing else calls this.
void UI_CAM_interop_forget_handler_for_testing();
