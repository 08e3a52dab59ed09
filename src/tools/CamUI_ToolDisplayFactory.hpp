// The factories of the tool displays: MillToolDisplay or TurnToolDisplay by
// the tool's type, the machining mode of a legacy record, or an explicit
// ToolMachiningMode. Every tool display is made here.
#pragma once

#include <cstddef>

#include "tools/CamUI_MillToolDisplay.hpp"
#include "tools/CamUI_TurnToolDisplay.hpp"

namespace ZQS::CamUI {

class MillToolDisplayFactory {
 public:
  static MillToolDisplay* Create(ZQS::PARAM* cutter, int mode);
  static MillToolDisplay* Create(TOOL_s* record, int mode);
};

class TurnToolDisplayFactory {
 public:
  static TurnToolDisplay* Create(ZQS::PARAM* cutter, int mode);
  static TurnToolDisplay* Create(TOOL_s* record, int mode);
};

class ToolDisplayFactory {
 public:
  // Turning for tool types 3, 4, 5 and 9, milling for every other type.
  static ToolDisplay* Create(ZQS::PARAM* cutter, int mode);
  // Turning for machining modes 2 and 5, milling for every other mode.
  static ToolDisplay* Create(TOOL_s* record, int machining_mode, int mode);
  // 0: by the tool's type; 1: turning; any other: milling.
  static ToolDisplay* Create(ZQS::PARAM* cutter, int mode, int machining_mode);

  // The object memory the construct-in-place callbacks use.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, int memory_type);
  static void* operator new(std::size_t /*size*/, void* place) { return place; }
  static void operator delete(void* memory, int memory_type);
  static void operator delete(void* memory);
};

}  // namespace ZQS::CamUI
