#include "operation/ui_oper_setup_journal.hpp"

#include <string>

#include "host/cam/setup_journal.hpp"
#include "host/error.hpp"

namespace {

int journalled_move(const char* interface, tag_t setup, int view, int count, const tag_t* tags, tag_t reference,
                    int placement) {
  auto* operations =
      dynamic_cast<ZQS::JAM::SetupOperations*>(ZQS::JAM::ClassInitializer::GetJournalledInterface(interface));
  if (!operations) ERROR_internal(__FILE__, __LINE__, std::string("the interface ") + interface + " is missing");
  return operations->Move(setup, view, count, tags, reference, placement);
}

}  // namespace

int UI_SETUP_journal_zid_artup_paste(tag_t setup, int view, int count, const tag_t* tags, tag_t reference,
                                     int placement) {
  return journalled_move("CAM.CAMSetup", setup, view, count, tags, reference, placement);
}

int UI_SETUP_journal_inspection_setup_paste(tag_t setup, int view, int count, const tag_t* tags, tag_t reference,
                                            int placement) {
  return journalled_move("CAM.InspectionSetup", setup, view, count, tags, reference, placement);
}
