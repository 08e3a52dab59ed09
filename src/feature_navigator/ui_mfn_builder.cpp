#include "feature_navigator/ui_mfn_builder.hpp"

#include "host/cam/setup_journal.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"

void CAM_destroy_builder_by_tag(std::uint32_t builder) {
  auto* journal = dynamic_cast<ZQS::JAM::Builder*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("Builder"));
  if (!journal) ERROR_internal(__FILE__, __LINE__, "The journalled Builder interface is missing");
  journal->Destroy(builder);
}
