// Schema of the sub-operation editor's eleven classes, each its own module
// named like the class: the class-id variables, the attribute identifiers,
// the attribute tables and the registrant builders (the library's schema
// registry builds the registrants at load and destroys them at unload).
#include <iterator>
#include <span>

#include "framework/CamUI_Schema.hpp"
#include "framework/CamUI_SchemaModules.hpp"
#include "toolpath/CamUI_GMCSubopTreeRoot.hpp"
#include "toolpath/CamUI_MoveSubop.hpp"
#include "toolpath/CamUI_PathDisplay.hpp"
#include "toolpath/CamUI_SubopContainer.hpp"
#include "toolpath/CamUI_SubopProc.hpp"
#include "toolpath/CamUI_SubopTreeApp.hpp"
#include "toolpath/CamUI_SubopTreeItem.hpp"
#include "toolpath/CamUI_TeachmodeSubopTreeRoot.hpp"
#include "toolpath/CamUI_ToolPathEditor.hpp"

namespace ZQS::CamUI {

using ZQS::OM::AttributeId;
using ZQS::OM::ClassAttributeStruct;
using ZQS::OM::ClassRegistrant;

// The ids start at zero and are used here only by address: the attribute records keep a const
// pointer to them and the builders pass a writable one to the registrant. The tables can therefore
// be initialized at compile time, before an id has its final value.
int SubopClassId = 0;
int SubopTreeRootClassId = 0;
int GMCSubopTreeRootClassId = 0;
int TeachmodeSubopTreeRootClassId = 0;
int ToolPathEditorClassId = 0;
int MoveSubopClassId = 0;
int SubopContainerClassId = 0;
int SubopProcClassId = 0;
int PathDisplayClassId = 0;
int SubopTreeAppClassId = 0;
int SubopTreeItemClassId = 0;

// The static attribute identifiers are defined here and handed to the records by address, like the
// class ids. GMCSubopTreeRoot, TeachmodeSubopTreeRoot and ToolPathEditor have none, because they
// register no attributes of their own.
AttributeId Subop::m_subopAttId;
AttributeId SubopTreeRoot::m_availableSubopListAttId, SubopTreeRoot::m_processorAttId, SubopTreeRoot::m_rootObjectAttId;
AttributeId MoveSubop::m_moveTypeAttId, MoveSubop::m_isNeedToRebuildTreeAttId;
AttributeId SubopContainer::m_firstSubopUiAttId, SubopContainer::m_lastSubopUiAttId;
AttributeId SubopProc::m_oprAttId, SubopProc::m_basePathAttId, SubopProc::m_initialPathAttId, SubopProc::m_newPathAttId,
    SubopProc::m_updatePathAttId, SubopProc::m_initialPathDisplayAttId, SubopProc::m_newPathDisplayAttId,
    SubopProc::m_updatePathDisplayAttId, SubopProc::m_fromPosAttId;
AttributeId PathDisplay::m_spikeTolAttId, PathDisplay::m_pathIndexAttId, PathDisplay::m_pathOwnerAttId,
    PathDisplay::m_toolPathAttId, PathDisplay::m_currentSubopsAttId, PathDisplay::m_numSegsAttId,
    PathDisplay::m_modeAttId, PathDisplay::m_markSpikesAttId, PathDisplay::m_markExtendableAttId,
    PathDisplay::m_highlightAttId, PathDisplay::m_createdInitLinkAttId;
AttributeId SubopTreeApp::m_rootSubopAttId, SubopTreeApp::m_treeCompAttId, SubopTreeApp::m_insertActionAttId,
    SubopTreeApp::m_editActionAttId, SubopTreeApp::m_deleteActionAttId, SubopTreeApp::m_cutActionAttId,
    SubopTreeApp::m_copyActionAttId, SubopTreeApp::m_pasteActionAttId, SubopTreeApp::m_allowInsertAttId,
    SubopTreeApp::m_allowEditAttId, SubopTreeApp::m_allowDeleteAttId, SubopTreeApp::m_allowMoveAttId,
    SubopTreeApp::m_allowPasteAttId;
AttributeId SubopTreeItem::m_subopUIObjectAttId;

namespace {

using namespace ZQS::OM;
using Schema::record;

// Every record carries the storage word 1, except the variable-length
// array of current sub-operations.
constexpr int kStorage = kStoragePlain;
// Goes together with kReferenceList: m_currentSubops is the one record that uses either, and it
// calls record() directly because the two helpers below fix the storage word to kStorage.
constexpr int kVariableReferencesStorage = 0x404201;

// Type words combine a kind with an optional second argument: kTwoReals passes the count 2,
// kReferenceList passes kArrayVariable, and the others leave it at its default.
constexpr std::int32_t kLogical = type_word(kKindLogical);
constexpr std::int32_t kInt = type_word(kKindInt);
constexpr std::int32_t kPointer = type_word(kKindPointer);
constexpr std::int32_t kReference = type_word(kKindReference);
constexpr std::int32_t kTwoReals = type_word(kKindReal, 2);
constexpr std::int32_t kReferenceList = type_word(kKindReference, kArrayVariable);

// The records store the address of these pointers, not the text itself. They must stay objects
// with static storage, since a constant-initialized table cannot hold the address of a temporary.
const char* const kMethodicObject = "ZQS::OM::MethodicObject";
const char* const kSubopProcName = "ZQS::CamUI::SubopProc";
const char* const kRootContainer = "ZQS::CamBuilder::SubopRootContainer";
const char* const kTreeItem = "ZQS::CamUI::ISubopTreeItem";
const char* const kOpr = "ZQS::OPR";
const char* const kPathIndex = "ZQS::PTHDSP";
const char* const kPathOwner = "ZQS::CamBuilder::ISubopRootContainer";
const char* const kPathEntity = "ZQS::PATH_entity";
const char* const kCoreSubop = "ZQS::Cam::ISubop";
const char* const kTreeControl = "ZQS::UICOMP_tree_control";
const char* const kButton = "ZQS::UICOMP_button";

// A reference attribute (number, place) to the named class.
constexpr ClassAttributeStruct reference(const int* owner, AttributeId* id, const char* name, int number, int place,
                                         const char* const* referenced) {
  // The reference type, the reference flag and the class name are set together here, so a table
  // row cannot give one without the others. The caller passes the address of one of the name
  // constants above.
  return record(owner, id, name, number, place, kReference, kStorage, kFlagReference, nullptr, referenced);
}
constexpr ClassAttributeStruct value(const int* owner, AttributeId* id, const char* name, int number, int place,
                                     std::int32_t type) {
  // No flag and no referenced class: a kPointer attribute made this way records nothing about what
  // it points to, which is the visible difference from reference().
  return record(owner, id, name, number, place, type, kStorage, 0);
}

// Tables by place in the object; the second number is the attribute's
// number in its class.
constinit ClassAttributeStruct kSubopAttributes[] = {
    reference(&SubopClassId, &Subop::m_subopAttId, "m_subop", 0, 0, &kMethodicObject),
};

// The list of available sub-operations is recorded as a bare pointer, while the processor and the
// root object name their classes. The processor's class name has to match the name under which
// SubopProc is registered below.
constinit ClassAttributeStruct kSubopTreeRootAttributes[] = {
    value(&SubopTreeRootClassId, &SubopTreeRoot::m_availableSubopListAttId, "m_availableSubopList", 0, 0, kPointer),
    reference(&SubopTreeRootClassId, &SubopTreeRoot::m_processorAttId, "m_processor", 1, 1, &kSubopProcName),
    reference(&SubopTreeRootClassId, &SubopTreeRoot::m_rootObjectAttId, "m_rootObject", 2, 2, &kRootContainer),
};

// Numbers and places begin at 0 again although the base class Subop already has an attribute 0.
// Both count within one class, so adding an attribute to Subop does not shift these rows.
constinit ClassAttributeStruct kMoveSubopAttributes[] = {
    value(&MoveSubopClassId, &MoveSubop::m_moveTypeAttId, "m_moveType", 0, 0, kInt),
    value(&MoveSubopClassId, &MoveSubop::m_isNeedToRebuildTreeAttId, "m_isNeedToRebuildTree", 1, 1, kLogical),
};

// Both ends of the container's children are typed by the tree item interface ISubopTreeItem, not
// by the SubopTreeItem class registered in this file.
constinit ClassAttributeStruct kSubopContainerAttributes[] = {
    reference(&SubopContainerClassId, &SubopContainer::m_firstSubopUiAttId, "m_firstSubopUi", 0, 0, &kTreeItem),
    reference(&SubopContainerClassId, &SubopContainer::m_lastSubopUiAttId, "m_lastSubopUi", 1, 1, &kTreeItem),
};

// Only the operation is a typed reference. The four paths, their three displays and the start
// position are bare pointers, so the schema names no class for them. Number and place agree in
// this table, unlike in the path display's.
constinit ClassAttributeStruct kSubopProcAttributes[] = {
    reference(&SubopProcClassId, &SubopProc::m_oprAttId, "m_opr", 0, 0, &kOpr),
    value(&SubopProcClassId, &SubopProc::m_basePathAttId, "m_basePath", 1, 1, kPointer),
    value(&SubopProcClassId, &SubopProc::m_initialPathAttId, "m_initialPath", 2, 2, kPointer),
    value(&SubopProcClassId, &SubopProc::m_newPathAttId, "m_newPath", 3, 3, kPointer),
    value(&SubopProcClassId, &SubopProc::m_updatePathAttId, "m_updatePath", 4, 4, kPointer),
    value(&SubopProcClassId, &SubopProc::m_initialPathDisplayAttId, "m_initialPathDisplay", 5, 5, kPointer),
    value(&SubopProcClassId, &SubopProc::m_newPathDisplayAttId, "m_newPathDisplay", 6, 6, kPointer),
    value(&SubopProcClassId, &SubopProc::m_updatePathDisplayAttId, "m_updatePathDisplay", 7, 7, kPointer),
    value(&SubopProcClassId, &SubopProc::m_fromPosAttId, "m_fromPos", 8, 8, kPointer),
};

// The place order of the path display differs from its numbering.
constinit ClassAttributeStruct kPathDisplayAttributes[] = {
    value(&PathDisplayClassId, &PathDisplay::m_spikeTolAttId, "m_spikeTol", 6, 0, kTwoReals),
    reference(&PathDisplayClassId, &PathDisplay::m_pathIndexAttId, "m_pathIndex", 0, 1, &kPathIndex),
    reference(&PathDisplayClassId, &PathDisplay::m_pathOwnerAttId, "m_pathOwner", 1, 2, &kPathOwner),
    reference(&PathDisplayClassId, &PathDisplay::m_toolPathAttId, "m_toolPath", 2, 3, &kPathEntity),
    record(&PathDisplayClassId, &PathDisplay::m_currentSubopsAttId, "m_currentSubops", 10, 4, kReferenceList,
           kVariableReferencesStorage, kFlagReference, nullptr, &kCoreSubop),
    value(&PathDisplayClassId, &PathDisplay::m_numSegsAttId, "m_numSegs", 3, 5, kInt),
    value(&PathDisplayClassId, &PathDisplay::m_modeAttId, "m_mode", 9, 6, kInt),
    value(&PathDisplayClassId, &PathDisplay::m_markSpikesAttId, "m_markSpikes", 4, 7, kLogical),
    value(&PathDisplayClassId, &PathDisplay::m_markExtendableAttId, "m_markExtendable", 5, 8, kLogical),
    value(&PathDisplayClassId, &PathDisplay::m_highlightAttId, "m_highlight", 7, 9, kLogical),
    value(&PathDisplayClassId, &PathDisplay::m_createdInitLinkAttId, "m_createdInitLink", 8, 10, kLogical),
};

// Thirteen rows, places 0 to 12: eight references (the root item, the tree control and six
// buttons) followed by five logicals. A new row also needs an AttributeId member and its
// definition above, because the row stores that member's address.
constinit ClassAttributeStruct kSubopTreeAppAttributes[] = {
    reference(&SubopTreeAppClassId, &SubopTreeApp::m_rootSubopAttId, "m_rootSubop", 0, 0, &kTreeItem),
    reference(&SubopTreeAppClassId, &SubopTreeApp::m_treeCompAttId, "m_treeComp", 1, 1, &kTreeControl),
    reference(&SubopTreeAppClassId, &SubopTreeApp::m_insertActionAttId, "m_insertAction", 2, 2, &kButton),
    reference(&SubopTreeAppClassId, &SubopTreeApp::m_editActionAttId, "m_editAction", 3, 3, &kButton),
    reference(&SubopTreeAppClassId, &SubopTreeApp::m_deleteActionAttId, "m_deleteAction", 4, 4, &kButton),
    reference(&SubopTreeAppClassId, &SubopTreeApp::m_cutActionAttId, "m_cutAction", 5, 5, &kButton),
    reference(&SubopTreeAppClassId, &SubopTreeApp::m_copyActionAttId, "m_copyAction", 6, 6, &kButton),
    reference(&SubopTreeAppClassId, &SubopTreeApp::m_pasteActionAttId, "m_pasteAction", 7, 7, &kButton),
    value(&SubopTreeAppClassId, &SubopTreeApp::m_allowInsertAttId, "m_allowInsert", 8, 8, kLogical),
    value(&SubopTreeAppClassId, &SubopTreeApp::m_allowEditAttId, "m_allowEdit", 9, 9, kLogical),
    value(&SubopTreeAppClassId, &SubopTreeApp::m_allowDeleteAttId, "m_allowDelete", 10, 10, kLogical),
    value(&SubopTreeAppClassId, &SubopTreeApp::m_allowMoveAttId, "m_allowMove", 11, 11, kLogical),
    value(&SubopTreeAppClassId, &SubopTreeApp::m_allowPasteAttId, "m_allowPaste", 12, 12, kLogical),
};

// The UI object is registered under the general class MethodicObject. Code that needs a Subop has
// to cast, as ToolPathEditor::EditSubops does with a dynamic_cast that may answer null.
constinit ClassAttributeStruct kSubopTreeItemAttributes[] = {
    reference(&SubopTreeItemClassId, &SubopTreeItem::m_subopUIObjectAttId, "m_subopUIObject", 0, 0, &kMethodicObject),
};

// Second words of the registrants: the two bases that no object is made of
// carry 4097, the classes of which objects are made 4096.
constexpr int kBaseClassWord = 4097;
// 4096, so the base word 4097 is this value plus one. The word is chosen by the builder:
// build_made always passes this one, and the two base classes call build directly with the other.
constexpr int kMadeClassWord = kRegistrantVersion;

// One registrant: the class is its own module; the registration number is
// the number of the class's attributes.
ClassRegistrant* build(const char* name, int* class_id, int second_word, std::span<ClassAttributeStruct> attributes,
                       const char* base, ClassRegistrant::CreateCallback create, ClassRegistrant::SizeCallback size) {
  // The class name is given twice, as the class and as its module. The attribute count comes from
  // the span, so adding a row changes the registration number too: 11 for PathDisplay, 13 for
  // SubopTreeApp, 0 for ToolPathEditor.
  const Schema::ClassDescription description{name, {}, static_cast<int>(attributes.size()), attributes, base, name, {}};
  // The span in the description points into the static tables above. These are constinit but not
  // const, since the description takes a span of writable records.
  return Schema::make_registrant(description, class_id, second_word, create, size);
}

// The template argument supplies both the in-place constructor and the size, so the two cannot
// disagree. The name string, the id and the table are matched to T by hand at each call, and the
// compiler does not notice a wrong pairing.
template <class T>
ClassRegistrant* build_made(const char* name, int* class_id, std::span<ClassAttributeStruct> attributes,
                            const char* base) {
  // Creation and size callbacks are passed together here, while the base classes below pass a
  // creation callback with a null size.
  return build(name, class_id, kMadeClassWord, attributes, base, create_in_place<T>, size_of_class<T>);
}

// Subop is the base named by SubopTreeRoot, MoveSubop and SubopContainer, so its name string here
// is repeated in their builders and must be renamed along with them.
ClassRegistrant* CreateSubopRegistrant() {
  return build("ZQS::CamUI::Subop", &SubopClassId, kBaseClassWord, kSubopAttributes, kMethodicObject,
               create_in_place<Subop>, nullptr);
}
// The second class with the base word and a null size callback. Its attributes are those the three
// tree roots below share through their base name.
ClassRegistrant* CreateSubopTreeRootRegistrant() {
  return build("ZQS::CamUI::SubopTreeRoot", &SubopTreeRootClassId, kBaseClassWord, kSubopTreeRootAttributes,
               "ZQS::CamUI::Subop", create_in_place<SubopTreeRoot>, nullptr);
}
// The empty span gives the registration number 0: the class adds no attributes to those of
// SubopTreeRoot.
ClassRegistrant* CreateGMCSubopTreeRootRegistrant() {
  return build_made<GMCSubopTreeRoot>("ZQS::CamUI::GMCSubopTreeRoot", &GMCSubopTreeRootClassId, {},
                                      "ZQS::CamUI::SubopTreeRoot");
}
// The id registered here is the one TeachmodeSubopTreeRootFactory::Create hands to CreateRoot, so
// the factory depends on this registration.
ClassRegistrant* CreateTeachmodeSubopTreeRootRegistrant() {
  return build_made<TeachmodeSubopTreeRoot>("ZQS::CamUI::TeachmodeSubopTreeRoot", &TeachmodeSubopTreeRootClassId, {},
                                            "ZQS::CamUI::SubopTreeRoot");
}
// Likewise, ToolPathEditorFactory::Create asks CreateRoot for an object of this id and casts the
// answer to ToolPathEditor without a check. The template argument and the id must therefore stay
// paired.
ClassRegistrant* CreateToolPathEditorRegistrant() {
  return build_made<ToolPathEditor>("ZQS::CamUI::ToolPathEditor", &ToolPathEditorClassId, {},
                                    "ZQS::CamUI::SubopTreeRoot");
}
// Derives from Subop directly, so the schema gives it m_subop but none of the tree root's
// attributes.
ClassRegistrant* CreateMoveSubopRegistrant() {
  return build_made<MoveSubop>("ZQS::CamUI::MoveSubop", &MoveSubopClassId, kMoveSubopAttributes, "ZQS::CamUI::Subop");
}
// Also a direct child of Subop: the links to the first and last child are its own, and m_subop
// comes from the base.
ClassRegistrant* CreateSubopContainerRegistrant() {
  return build_made<SubopContainer>("ZQS::CamUI::SubopContainer", &SubopContainerClassId, kSubopContainerAttributes,
                                    "ZQS::CamUI::Subop");
}
// Its name must equal kSubopProcName, which SubopTreeRoot's m_processor refers to; the literal is
// written out a second time here.
ClassRegistrant* CreateSubopProcRegistrant() {
  return build_made<SubopProc>("ZQS::CamUI::SubopProc", &SubopProcClassId, kSubopProcAttributes, kMethodicObject);
}
// Passes the table whose rows run by place. The order of the rows is independent of the attribute
// numbers, which start with 6 for m_spikeTol and then 0.
ClassRegistrant* CreatePathDisplayRegistrant() {
  return build_made<PathDisplay>("ZQS::CamUI::PathDisplay", &PathDisplayClassId, kPathDisplayAttributes,
                                 kMethodicObject);
}
// The base is a class of the tree list toolkit and is registered by name only; no entry for it
// stands among the modules below.
ClassRegistrant* CreateSubopTreeAppRegistrant() {
  return build_made<SubopTreeApp>("ZQS::CamUI::SubopTreeApp", &SubopTreeAppClassId, kSubopTreeAppAttributes,
                                  "ZQS::ZQTL_tree_list_application");
}
// As with the tree application, the base ZQTL_node comes from the toolkit and not from this
// schema.
ClassRegistrant* CreateSubopTreeItemRegistrant() {
  return build_made<SubopTreeItem>("ZQS::CamUI::SubopTreeItem", &SubopTreeItemClassId, kSubopTreeItemAttributes,
                                   "ZQS::ZQTL_node");
}

// One slot per class, null at the start. The code here never assigns or reads the slots; it only
// puts their addresses into the class entries.
ClassRegistrant* subop_registrant = nullptr;
ClassRegistrant* subop_tree_root_registrant = nullptr;
ClassRegistrant* gmc_subop_tree_root_registrant = nullptr;
ClassRegistrant* teachmode_subop_tree_root_registrant = nullptr;
ClassRegistrant* tool_path_editor_registrant = nullptr;
ClassRegistrant* move_subop_registrant = nullptr;
ClassRegistrant* subop_container_registrant = nullptr;
ClassRegistrant* subop_proc_registrant = nullptr;
ClassRegistrant* path_display_registrant = nullptr;
ClassRegistrant* subop_tree_app_registrant = nullptr;
ClassRegistrant* subop_tree_item_registrant = nullptr;

// An entry joins the class name, the registrant's slot and its builder. It is an array of one
// because a module row takes an array and a count, given as 1 below. The name thus appears in the
// builder, the entry and the module row, and a rename has to reach all three.
constexpr Schema::ClassEntry kSubop[] = {{"ZQS::CamUI::Subop", &subop_registrant, CreateSubopRegistrant}};
constexpr Schema::ClassEntry kSubopTreeRoot[] = {
    {"ZQS::CamUI::SubopTreeRoot", &subop_tree_root_registrant, CreateSubopTreeRootRegistrant}};
constexpr Schema::ClassEntry kGMCSubopTreeRoot[] = {
    {"ZQS::CamUI::GMCSubopTreeRoot", &gmc_subop_tree_root_registrant, CreateGMCSubopTreeRootRegistrant}};
// The builder and the slot in an entry must belong to the same class; all builders have the same
// signature, so a mixed-up pair would still compile.
constexpr Schema::ClassEntry kTeachmodeSubopTreeRoot[] = {{"ZQS::CamUI::TeachmodeSubopTreeRoot",
                                                           &teachmode_subop_tree_root_registrant,
                                                           CreateTeachmodeSubopTreeRootRegistrant}};
constexpr Schema::ClassEntry kToolPathEditor[] = {
    {"ZQS::CamUI::ToolPathEditor", &tool_path_editor_registrant, CreateToolPathEditorRegistrant}};
constexpr Schema::ClassEntry kMoveSubop[] = {
    {"ZQS::CamUI::MoveSubop", &move_subop_registrant, CreateMoveSubopRegistrant}};
constexpr Schema::ClassEntry kSubopContainer[] = {
    {"ZQS::CamUI::SubopContainer", &subop_container_registrant, CreateSubopContainerRegistrant}};
constexpr Schema::ClassEntry kSubopProc[] = {
    {"ZQS::CamUI::SubopProc", &subop_proc_registrant, CreateSubopProcRegistrant}};
constexpr Schema::ClassEntry kPathDisplay[] = {
    {"ZQS::CamUI::PathDisplay", &path_display_registrant, CreatePathDisplayRegistrant}};
constexpr Schema::ClassEntry kSubopTreeApp[] = {
    {"ZQS::CamUI::SubopTreeApp", &subop_tree_app_registrant, CreateSubopTreeAppRegistrant}};
// The last entry. A further class needs an entry like this one, a row in kSubopModules, and a
// kSubopModuleCount that covers the row, as the array's size is fixed by that constant.
constexpr Schema::ClassEntry kSubopTreeItem[] = {
    {"ZQS::CamUI::SubopTreeItem", &subop_tree_item_registrant, CreateSubopTreeItemRegistrant}};

}  // namespace

// Each class is its own module, named like the class.
constinit const Schema::ModuleEntry Schema::kSubopModules[kSubopModuleCount] = {
    {"ZQS::CamUI::Subop", kSubop, 1},
    {"ZQS::CamUI::SubopTreeRoot", kSubopTreeRoot, 1},
    {"ZQS::CamUI::GMCSubopTreeRoot", kGMCSubopTreeRoot, 1},
    {"ZQS::CamUI::TeachmodeSubopTreeRoot", kTeachmodeSubopTreeRoot, 1},
    {"ZQS::CamUI::ToolPathEditor", kToolPathEditor, 1},
    {"ZQS::CamUI::MoveSubop", kMoveSubop, 1},
    {"ZQS::CamUI::SubopContainer", kSubopContainer, 1},
    {"ZQS::CamUI::SubopProc", kSubopProc, 1},
    {"ZQS::CamUI::PathDisplay", kPathDisplay, 1},
    {"ZQS::CamUI::SubopTreeApp", kSubopTreeApp, 1},
    {"ZQS::CamUI::SubopTreeItem", kSubopTreeItem, 1},
};

}  // namespace ZQS::CamUI
