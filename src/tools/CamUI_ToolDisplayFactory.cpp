/*
 * Makes the tool displays and picks their class. The ToolDisplayFactory overloads only decide
 * between turning and milling and then hand over to the matching concrete factory. That one has
 * the object model construct the display by its class id and then calls InitCreate, because
 * construction through the object model takes no cutter, record or mode.
 */
#include "tools/CamUI_ToolDisplayFactory.hpp"

#include <algorithm>
#include <iterator>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/pool.hpp"

namespace ZQS::CamUI {

namespace {

// Type 2 is absent although TurnToolDisplay can draw it, so a choice by type gives such a tool a
// milling display.
constexpr int kTurningToolTypes[] = {3, 4, 5, 9};
constexpr int kTurningMachiningModes[] = {2, 5};

template <class T>
T* create_object() {
  // The cast is unchecked: it holds as long as the callback registered under T's class id
  // constructs a T.
  return static_cast<T*>(ZQS::OM::ObjectFactory::CreateObject(T::ThisClassId, ZQS::OM::kObjectMemory));
}

bool is_turning_tool(const ZQS::PARAM* cutter) {
  const int type = CUTTER_ask_type(cutter);
  return std::find(std::begin(kTurningToolTypes), std::end(kTurningToolTypes), type) != std::end(kTurningToolTypes);
}

}  // namespace

MillToolDisplay* MillToolDisplayFactory::Create(ZQS::PARAM* cutter, int mode) {
  MillToolDisplay* display = create_object<MillToolDisplay>();
  display->InitCreate(cutter, mode);
  return display;
}

MillToolDisplay* MillToolDisplayFactory::Create(TOOL_s* record, int mode) {
  MillToolDisplay* display = create_object<MillToolDisplay>();
  display->InitCreate(record, mode);
  return display;
}

TurnToolDisplay* TurnToolDisplayFactory::Create(ZQS::PARAM* cutter, int mode) {
  TurnToolDisplay* display = create_object<TurnToolDisplay>();
  display->InitCreate(cutter, mode);
  return display;
}

TurnToolDisplay* TurnToolDisplayFactory::Create(TOOL_s* record, int mode) {
  TurnToolDisplay* display = create_object<TurnToolDisplay>();
  display->InitCreate(record, mode);
  return display;
}

ToolDisplay* ToolDisplayFactory::Create(ZQS::PARAM* cutter, int mode) {
  return Create(cutter, mode, ToolDisplay::kByToolType);
}

// The machining mode comes before the display mode here, the reverse of the cutter overload, and
// both are ints, so swapped arguments still compile. The numbering differs too: 2 is turning here
// but milling in ToolMachiningMode.
ToolDisplay* ToolDisplayFactory::Create(TOOL_s* record, int machining_mode, int mode) {
  const bool turning = std::find(std::begin(kTurningMachiningModes), std::end(kTurningMachiningModes),
                                 machining_mode) != std::end(kTurningMachiningModes);
  if (turning) return TurnToolDisplayFactory::Create(record, mode);
  return MillToolDisplayFactory::Create(record, mode);
}

ToolDisplay* ToolDisplayFactory::Create(ZQS::PARAM* cutter, int mode, int machining_mode) {
  // The tool's type is asked only for mode 0: a tool of type 4 gets a turning display with 0 or 1
  // and a milling display with 2.
  const bool turning = machining_mode == ToolDisplay::kByToolType ? is_turning_tool(cutter)
                                                                   : machining_mode == ToolDisplay::kTurning;
  if (turning) return TurnToolDisplayFactory::Create(cutter, mode);
  return MillToolDisplayFactory::Create(cutter, mode);
}

void* ToolDisplayFactory::operator new(std::size_t size) {
  return CMEM_private_alloc_persistent(size, __FILE__, __LINE__);
}
void* ToolDisplayFactory::operator new(std::size_t size, int /*memory_type*/) {
  return CMEM_private_alloc_persistent(size, __FILE__, __LINE__);
}
// Pairs with operator new(size, int): the language calls this form when a constructor throws after
// that allocation.
void ToolDisplayFactory::operator delete(void* memory, int /*memory_type*/) { CMEM_private_delete_object(memory); }
void ToolDisplayFactory::operator delete(void* memory) { CMEM_private_delete_object(memory); }

}  // namespace ZQS::CamUI
