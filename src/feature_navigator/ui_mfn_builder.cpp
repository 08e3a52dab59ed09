/*
 * Hands a builder's destruction to the journalled interface, which takes the tag.
 */
#include "feature_navigator/ui_mfn_builder.hpp"

#include "feature_navigator/ui_mfnav_internal.hpp"
#include "host/cam/setup_journal.hpp"

void CAM_destroy_builder_by_tag(std::uint32_t builder) {
  ZQS::CamUI::MfNav_journal<ZQS::JAM::Builder>("Builder")->Destroy(builder);
}
