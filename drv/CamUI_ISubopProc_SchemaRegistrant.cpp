// Generated interface code of ZQS::CamUI::ISubopProc: the bodies of its
// abstract operations, each raising the abstract-method error from here.
#include "framework/CamUI_AbstractMethod.hpp"
#include "toolpath/CamUI_ISubopProc.hpp"

namespace ZQS::CamUI {

namespace {
// Turns a call to an operation that an implementing class left without its own body into an error
// naming the interface, the operation and the line in this source, with no path built, displayed
// or returned.
constexpr const char* kInterface = "ISubopProc";
constexpr const char* kSource = "CamUI_ISubopProc_SchemaRegistrant";
}  // namespace

Cam::IMotionPath* ISubopProc::GetInitialPath() const {
  // __LINE__ expands where it is written, so the line reported is the one in this body; moving the
  // call into a shared wrapper function would report the same line for every operation.
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "GetInitialPath");
}
Cam::IMotionPath* ISubopProc::GetNewPath() const {
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "GetNewPath");
}
void ISubopProc::BuildPathsForAppend() {
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "BuildPathsForAppend");
}
// The event stays unnamed because it is not read, so a null one raises just the same.
void ISubopProc::BuildPathsForInsert(PATH_event_s*) {
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "BuildPathsForInsert");
}
void ISubopProc::DisplayInitialPath() {
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "DisplayInitialPath");
}
void ISubopProc::DisplayNewPath() { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "DisplayNewPath"); }
void ISubopProc::DisplayUpdatePath() { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "DisplayUpdatePath"); }
void ISubopProc::BuildUpdatePath(Cam::Subop*) {
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "BuildUpdatePath");
}
Cam::INCPos* ISubopProc::GetFromPos() const { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "GetFromPos"); }
ISubopProc::~ISubopProc() = default;

}  // namespace ZQS::CamUI
