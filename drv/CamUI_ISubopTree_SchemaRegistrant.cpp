// Generated interface code of ZQS::CamUI::ISubopTree: the bodies of its
// abstract operations, each raising the abstract-method error from here.
#include "framework/CamUI_AbstractMethod.hpp"
#include "toolpath/CamUI_ISubopTree.hpp"

namespace ZQS::CamUI {

namespace {
// Answers calls to tree operations that an implementing class has not overridden by raising an
// error instead of giving a value. Each raising body hands the object, the two constants, its own
// line and its operation name to one helper. The bodies do not call one another and share no
// changing state, so no order of calls matters here.
constexpr const char* kInterface = "ISubopTree";
// Passed where __FILE__ could stand, so the source reported is this fixed name, without directory
// or extension.
constexpr const char* kSource = "CamUI_ISubopTree_SchemaRegistrant";
}  // namespace

void ISubopTree::CreateColumns(TL_tree_list*) const {
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "CreateColumns");
}
// There is no default answer: a tree class that leaves this out gets the error, not false.
bool ISubopTree::ShowHeader() const { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "ShowHeader"); }
bool ISubopTree::ShowColumns() const { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "ShowColumns"); }
bool ISubopTree::ShowToolTips() const { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "ShowToolTips"); }
bool ISubopTree::ShowLinesAtRoot() const {
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "ShowLinesAtRoot");
}
bool ISubopTree::AllowMultipleSelection() const {
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "AllowMultipleSelection");
}
bool ISubopTree::SortRootNodes() const { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "SortRootNodes"); }
const char* ISubopTree::ShortName() const { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "ShortName"); }
const char* ISubopTree::LongName() const { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "LongName"); }
const char* ISubopTree::Identifier() const { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "Identifier"); }
void ISubopTree::OnTreeUpdate() { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "OnTreeUpdate"); }
ZQS::OM::MethodicObject* ISubopTree::GetProcessor() const {
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "GetProcessor");
}
// The return type needs its ISubopTree:: prefix because it stands before the function's own class
// scope begins.
ISubopTree::SubopSelectType ISubopTree::GetSelectionType() const {
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "GetSelectionType");
}
ISubopTree::SubopAnimateType ISubopTree::GetAnimationType() const {
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "GetAnimationType");
}
ISubopTree::SubopDisplayType ISubopTree::GetDisplayType() const {
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "GetDisplayType");
}
CamBuilder::SubopRootContainer* ISubopTree::GetRootObject() const {
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "GetRootObject");
}
void ISubopTree::RebuildTree(TL_tree_list*) { RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "RebuildTree"); }
ISubopTree::SubopSelectionExtensionType ISubopTree::GetSelectionExtensionType() const {
  // The compiler does not check this string against the function's name, so a rename has to change
  // both.
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "GetSelectionExtensionType");
}
bool ISubopTree::IsAppendSelectionEnabled() const {
  RaiseAbstractMethod(this, kSource, __LINE__, kInterface, "IsAppendSelectionEnabled");
}
// Must stay free of the raise: it runs whenever a derived object is destroyed, and an exception
// leaving a destructor, noexcept by default, would terminate the program.
ISubopTree::~ISubopTree() = default;

}  // namespace ZQS::CamUI
