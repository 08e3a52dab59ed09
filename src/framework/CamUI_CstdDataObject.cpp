/*
 * Keeps the state of a dialog as object-model attributes instead of C++ data members, so that
 * changes can be logged for undo. The schema tables give the registry the addresses of the class
 * id and attribute id statics, and the accessors pass those ids to the object model, which makes
 * registration a precondition of creating or using an object. A factory call creates the object
 * and then runs the matching InitCreate, which writes without logging; the setters call LogForUndo
 * first. On destruction the custom data is released through the function stored beside it, before
 * the base class takes over.
 */
#include "framework/CamUI_CstdDataObject.hpp"

#include "framework/CamUI_Schema.hpp"
#include "framework/CamUI_SchemaModules.hpp"

namespace ZQS::CamUI {

using ZQS::OM::AttributeId;

int CstdDataObject::ThisClassId = 0;
AttributeId CstdDataObject::m_paramObjectAttId, CstdDataObject::m_builderObjectAttId, CstdDataObject::m_itemListAttId,
    CstdDataObject::m_dialogTitleAttId, CstdDataObject::m_dialogCueAttId, CstdDataObject::m_helpContextAttId,
    CstdDataObject::m_rebuildDialogAttId, CstdDataObject::m_activeTabPageAttId,
    CstdDataObject::m_convertDialogTitleAttId, CstdDataObject::m_uiClassNameAttId,
    CstdDataObject::m_commitBuilderOnApplyAttId, CstdDataObject::m_inPreviewModeAttId,
    CstdDataObject::m_userExitPendingAttId, CstdDataObject::m_undoEnabledAttId,
    CstdDataObject::m_unloadFromBuilderDestroyAttId, CstdDataObject::m_customDataAttId,
    CstdDataObject::m_dialogTypeAttId, CstdDataObject::m_freeCustomDataFnAttId;

// ---------------------------------------------------------------------------
// Schema of the module ZQS::CamUI::CstdDataObject

namespace {

using namespace ZQS::OM;
using Schema::attribute;

// The attribute records keep the address of these pointers, not the text, so they must be objects
// that live as long as the table.
const char* const kParamClass = "ZQS::PARAM";
const char* const kCamBuilderClass = "ZQS::CamBuilder::CamBuilder";
// Defaults are passed by address because a null pointer means no default. m_undoEnabled points at
// kFalse and is flagged kFlagDefault, while m_inPreviewMode passes nothing and gets flag word 0.
const unsigned char kTrue = 1;
const unsigned char kFalse = 0;
const int kZero = 0;

// The two numbers after each name are the schema number and the place in the object, both running
// from 0 to 17 here. The helper derives the other words: m_dialogTitle is a string without a
// default and gets kStorageString with flag word 0, and m_paramObject names a class and gets
// kFlagReference.
constinit ClassAttributeStruct kAttributes[] = {
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_paramObjectAttId, "m_paramObject", 0, 0, kKindReference,
              nullptr, &kParamClass),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_builderObjectAttId, "m_builderObject", 1, 1,
              kKindReference, nullptr, &kCamBuilderClass),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_itemListAttId, "m_itemList", 2, 2, kKindPointer),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_dialogTitleAttId, "m_dialogTitle", 3, 3, kKindString),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_dialogCueAttId, "m_dialogCue", 4, 4, kKindString),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_helpContextAttId, "m_helpContext", 5, 5, kKindString),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_rebuildDialogAttId, "m_rebuildDialog", 6, 6,
              kKindLogical),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_activeTabPageAttId, "m_activeTabPage", 7, 7, kKindInt),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_convertDialogTitleAttId, "m_convertDialogTitle", 8, 8,
              kKindLogical, &kTrue),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_uiClassNameAttId, "m_uiClassName", 9, 9, kKindString),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_commitBuilderOnApplyAttId, "m_commitBuilderOnApply", 10,
              10, kKindLogical, &kTrue),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_inPreviewModeAttId, "m_inPreviewMode", 11, 11,
              kKindLogical),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_userExitPendingAttId, "m_userExitPending", 12, 12,
              kKindLogical),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_undoEnabledAttId, "m_undoEnabled", 13, 13, kKindLogical,
              &kFalse),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_unloadFromBuilderDestroyAttId,
              "m_unloadFromBuilderDestroy", 14, 14, kKindInt, &kZero),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_customDataAttId, "m_customData", 15, 15, kKindPointer),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_dialogTypeAttId, "m_dialogType", 16, 16, kKindInt,
              &kZero),
    attribute(&CstdDataObject::ThisClassId, &CstdDataObject::m_freeCustomDataFnAttId, "m_freeCustomDataFn", 17, 17,
              kKindFunction),
};
constexpr int kClassSchemaNumber = 18;  // after its 18 attributes

constexpr Schema::ClassDescription kDescription{
    "ZQS::CamUI::CstdDataObject", {}, kClassSchemaNumber, kAttributes, "ZQS::OM::MethodicObject",
    "ZQS::CamUI::CstdDataObject", {}};

ClassRegistrant* registrant = nullptr;
constexpr Schema::ClassEntry kClasses[] = {
    {"ZQS::CamUI::CstdDataObject", &registrant, Schema::registrant_of<CstdDataObject, kDescription>}};

}  // namespace

// Constant initialisation lets the registry read this entry at load, whatever order the static
// initialisers run in. By schema file name the CstdBuilderDataObject module sorts before this one,
// B before D, so the derived class is registered first; that works because bases are resolved by
// name.
constinit const Schema::ModuleEntry Schema::kCstdDataObjectModule{"ZQS::CamUI::CstdDataObject", kClasses,
                                                                  static_cast<int>(std::size(kClasses))};

// ---------------------------------------------------------------------------

void CstdDataObject::LogForUndo() {
  // The log must be taken before the change, since it has to hold the old values; a second setter
  // in the same step finds the object logged and skips it. The m_undoEnabled attribute plays no
  // part in this test.
  if (!IsLogged()) OM__log(this);
}

// Without a free function the custom data is left alone and stays with whoever supplied it. With
// one, the function is called even if no data was set, so it has to accept null. The pointer is
// cleared afterwards but the function stays, so a repeated run passes null instead of the released
// data.
void CstdDataObject::implement_destroy() {
  const OM_function_s free_fn = GetFreeCustomDataFn();
  if (!free_fn.function) return;
  free_fn.function(GetCustomData());
  SetPointer(m_customDataAttId, nullptr);
}

void CstdDataObject::cascade_destroy() {
  // Must come before the base call, because it still reads this object's attributes.
  implement_destroy();
  MethodicObject::cascade_destroy();
}

PARAM* CstdDataObject::GetParamObject() const { return static_cast<PARAM*>(GetReferencedObject(m_paramObjectAttId)); }
ZQS::CamBuilder::CamBuilder* CstdDataObject::GetBuilderObject() const {
  return static_cast<ZQS::CamBuilder::CamBuilder*>(GetReferencedObject(m_builderObjectAttId));
}
CAM_items_list_s* CstdDataObject::GetItemList() { return static_cast<CAM_items_list_s*>(GetPointer(m_itemListAttId)); }

// Each use defines one getter and one setter; going through the macro is what gives every string
// setter its undo log ahead of the write.
#define CSTD_STRING_ACCESSORS(Get, Set, att)                         \
  const char* CstdDataObject::Get() const { return GetString(att); } \
  void CstdDataObject::Set(const char* value) {                      \
    LogForUndo();                                                    \
    SetString(att, value);                                           \
  }
#define CSTD_LOGICAL_ACCESSORS(Get, Set, att)                  \
  bool CstdDataObject::Get() const { return GetLogical(att); } \
  void CstdDataObject::Set(bool value) {                       \
    LogForUndo();                                              \
    SetLogical(att, value);                                    \
  }

CSTD_STRING_ACCESSORS(GetDialogTitle, SetDialogTitle, m_dialogTitleAttId)
CSTD_STRING_ACCESSORS(GetDialogCue, SetDialogCue, m_dialogCueAttId)
CSTD_STRING_ACCESSORS(GetHelpContext, SetHelpContext, m_helpContextAttId)
CSTD_STRING_ACCESSORS(GetUiClassName, SetUiClassName, m_uiClassNameAttId)
CSTD_LOGICAL_ACCESSORS(IsRebuildDialog, SetRebuildDialog, m_rebuildDialogAttId)
CSTD_LOGICAL_ACCESSORS(CanConvertDialogTitle, SetConvertDialogTitle, m_convertDialogTitleAttId)
CSTD_LOGICAL_ACCESSORS(CanCommitBuilderOnApply, SetCommitBuilderOnApply, m_commitBuilderOnApplyAttId)
CSTD_LOGICAL_ACCESSORS(IsInPreviewMode, SetInPreviewMode, m_inPreviewModeAttId)
CSTD_LOGICAL_ACCESSORS(IsUserExitPending, SetUserExitPending, m_userExitPendingAttId)
CSTD_LOGICAL_ACCESSORS(IsUndoEnabled, SetUndoEnabled, m_undoEnabledAttId)

int CstdDataObject::GetActiveTabPage() const { return GetInt(m_activeTabPageAttId); }
void CstdDataObject::SetActiveTabPage(int page) {
  LogForUndo();
  SetInt(m_activeTabPageAttId, page);
}
CstdDataObject::UnloadFromBuilderStatus CstdDataObject::GetUnloadStatus() const {
  // The enum has int as its underlying type, so a stored number without an enumerator survives
  // this cast unchanged. Callers should not assume that only the named value can come back.
  return static_cast<UnloadFromBuilderStatus>(GetInt(m_unloadFromBuilderDestroyAttId));
}
void CstdDataObject::SetUnloadStatus(UnloadFromBuilderStatus status) {
  LogForUndo();
  SetInt(m_unloadFromBuilderDestroyAttId, status);
}
void* CstdDataObject::GetCustomData() const { return GetPointer(m_customDataAttId); }
// Only swaps the pointer. The free function is not run on the previous data, so whoever replaces
// it remains responsible for it.
void CstdDataObject::SetCustomData(void* data) {
  LogForUndo();
  SetPointer(m_customDataAttId, data);
}
CstdDataObject::DialogType CstdDataObject::GetDialogType() const {
  return static_cast<DialogType>(GetInt(m_dialogTypeAttId));
}
void CstdDataObject::SetDialogType(DialogType type) {
  LogForUndo();
  SetInt(m_dialogTypeAttId, type);
}
OM_function_s CstdDataObject::GetFreeCustomDataFn() const { return GetFunction(m_freeCustomDataFnAttId); }
void CstdDataObject::SetFreeCustomDataFn(OM_function_s function) {
  LogForUndo();
  SetFunction(m_freeCustomDataFnAttId, function);
}

// A bare nullptr matches both this overload and the CamBuilder one and does not compile; pass a
// typed pointer. The same holds for the factory's one-argument Create.
void CstdDataObject::InitCreate(PARAM* param) {
  if (param) SetReferencedObject(m_paramObjectAttId, param);
}
void CstdDataObject::InitCreate(PARAM* param, CAM_items_list_s* items) {
  // Both values are written unconditionally, so a null parameter object is stored as such.
  SetReferencedObject(m_paramObjectAttId, param);
  SetPointer(m_itemListAttId, items);
}
void CstdDataObject::InitCreate(ZQS::CamBuilder::CamBuilder* builder) {
  if (builder) SetReferencedObject(m_builderObjectAttId, builder);
}

namespace {
// The cast relies on registration: the class's registrant carries the create and size callbacks of
// CstdDataObject, so the object made for this id has that type.
CstdDataObject* create_data_object() {
  return static_cast<CstdDataObject*>(ObjectFactory::CreateObject(CstdDataObject::ThisClassId, kObjectMemory));
}
}  // namespace

CstdDataObject* CstdDataObjectFactory::Create(PARAM* param) {
  CstdDataObject* object = create_data_object();
  object->InitCreate(param);
  return object;
}
CstdDataObject* CstdDataObjectFactory::Create(PARAM* param, CAM_items_list_s* items) {
  CstdDataObject* object = create_data_object();
  object->InitCreate(param, items);
  return object;
}
CstdDataObject* CstdDataObjectFactory::Create(ZQS::CamBuilder::CamBuilder* builder) {
  CstdDataObject* object = create_data_object();
  object->InitCreate(builder);
  return object;
}

}  // namespace ZQS::CamUI
