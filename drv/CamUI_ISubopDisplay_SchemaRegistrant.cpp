// Generated interface code of ZQS::CamUI::ISubopDisplay: the bodies of its
// abstract operations, each raising the abstract-method error from here.
#include "framework/CamUI_AbstractMethod.hpp"
#include "toolpath/CamUI_ISubopDisplay.hpp"

namespace ZQS::CamUI {

namespace {
// Gives the operations below a body that ends in an error, so a call that no override takes is
// reported under the operation's name; nothing here keeps state or reads its arguments.
constexpr const char* kInterface = "ISubopDisplay";
constexpr const char* kSource = "CamUI_ISubopDisplay_SchemaRegistrant";
}  // namespace

void ISubopDisplay::SetDisplayMode(int) { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "SetDisplayMode"); }
// No return follows, so the helper must not come back: flowing off the end of an int function is
// undefined behaviour.
int ISubopDisplay::GetDisplayMode() { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "GetDisplayMode"); }
void ISubopDisplay::SetCurrentDisplayObjects(Cam::SubopList*) {
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "SetCurrentDisplayObjects");
}
void ISubopDisplay::DoDisplay() { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "DoDisplay"); }
void ISubopDisplay::ResetDisplay() { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "ResetDisplay"); }
void ISubopDisplay::EmptyDisplay() { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "EmptyDisplay"); }
void ISubopDisplay::HideDisplay() { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "HideDisplay"); }
void ISubopDisplay::RestoreDisplay() { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "RestoreDisplay"); }
// The one member here that does not raise, because destroying an implementing object also runs
// this base destructor.
ISubopDisplay::~ISubopDisplay() = default;

}  // namespace ZQS::CamUI
