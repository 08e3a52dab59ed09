// Teach Features: the setup makes a feature-teaching builder, its dialog
// runs inside the navigator's busy state, and the builder is destroyed
// afterwards. A failure is shown under "Teach Features" once the navigator
// is no longer busy.
#include <exception>
#include <optional>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfn_builder.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/error.hpp"
#include "host/toolkit/message.hpp"
#include "host/uifw.hpp"
#include "platform/error.hpp"

namespace ZQS::CamUI {

bool MfNavTeachFeatures::IsAvailable(Nav::NavigatorView* view, int column) {
  (void)view;
  (void)column;
  return true;
}

bool MfNavTeachFeatures::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  MfNavApp* app = view ? dynamic_cast<MfNavApp*>(view->GetNavigator()) : nullptr;
  if (!app) return false;
  std::optional<host::Error> failure;
  {
    const MfNavBusyGuard busy(app);
    std::uint32_t builder = 0;
    failure = platform::error_of(__FILE__, __LINE__, [&] {
      const std::uint32_t setup = SETUP_ask_tag(SETUP_ask_current_setup());
      builder = MfNav_journal<JAM::CAMSetup>("CAM.CAMSetup")->CreateFeatureTeachingBuilder(setup, 0);
      OM::Object* data = OM_ask_object_of_tag(builder);
      HOST_ASSERT_TEXT(data != nullptr, "builder != NULL");
      UIFW_create_command("ZQS::CamUI::FeatureTeaching", data, nullptr);
    });
    if (builder) CAM_destroy_builder_by_tag(builder);
  }
  // Reported once the navigator is no longer busy; a failure while
  // reporting goes to the caller.
  if (failure) {
    mtErrorDialog("Teach Features", {ERROR_ask_fail_message(failure->code())});
    ERROR_report(*failure);
  }
  return true;
}

}  // namespace ZQS::CamUI
