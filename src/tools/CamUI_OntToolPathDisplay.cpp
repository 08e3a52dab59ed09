#include "tools/CamUI_OntToolPathDisplay.hpp"

#include <memory>

#include "host/cam/param.hpp"
#include "host/geom/display.hpp"
#include "tools/CamUI_ToolDisplay.hpp"

namespace ZQS::CamUI {

void OntToolPathDisplay::InitCreate(ZQS::PARAM* operation) {
  if (operation) operation_tag_ = operation->GetTag();
}

ZQS::PARAM* OntToolPathDisplay::GetOprObject() const {
  return static_cast<ZQS::PARAM*>(operation_tag_ ? OM_ask_object_of_tag(operation_tag_) : nullptr);
}

void OntToolPathDisplay::DoDisplay() {
  if (!GetOprObject()) return;
  DISP_show_tool_path(operation_tag_);
  shown_ = true;
}

void OntToolPathDisplay::DeleteDisplay() {
  if (!shown_) return;
  DISP_remove_tool_path(operation_tag_);
  shown_ = false;
}

// The program's path is the one it gives its operation: shown under the program.
void NcoptimToolPathDisplay::InitCreate(ZQS::PARAM* program) {
  if (!program) return;
  program_tag_ = program->GetTag();
  OntToolPathDisplay::InitCreate(program);
}

ZQS::PARAM* NcoptimToolPathDisplay::GetNcprgObject() const {
  return static_cast<ZQS::PARAM*>(program_tag_ ? OM_ask_object_of_tag(program_tag_) : nullptr);
}

OntToolPathDisplay* OntToolPathDisplayFactory::Create(ZQS::PARAM* operation) {
  auto* display = static_cast<OntToolPathDisplay*>(AdoptDisplayObject(std::make_unique<OntToolPathDisplay>()));
  display->InitCreate(operation);
  return display;
}

NcoptimToolPathDisplay* NcoptimToolPathDisplayFactory::Create(ZQS::PARAM* program) {
  auto* display = static_cast<NcoptimToolPathDisplay*>(AdoptDisplayObject(std::make_unique<NcoptimToolPathDisplay>()));
  display->InitCreate(program);
  return display;
}

}  // namespace ZQS::CamUI
