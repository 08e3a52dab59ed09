/*
 * Adds two references to the data object of a dialog, a parameter builder and a tool display, and
 * describes both to the object model. The class id and attribute ids are statics whose addresses
 * go into the schema tables, and the accessors reach their values through them, so the class must
 * be registered before an object is created. The factory creates the object first and then runs
 * InitCreate, which has the base fill in the parameter object taken from the builder. The setters
 * log for undo before they write, while InitCreate writes without logging.
 */
#include "framework/CamUI_CstdBuilderDataObject.hpp"

#include <string>

#include "framework/CamUI_Schema.hpp"
#include "framework/CamUI_SchemaModules.hpp"
#include "host/error.hpp"

namespace ZQS::CamUI {

using ZQS::OM::AttributeId;

int CstdBuilderDataObject::ThisClassId = 0;
AttributeId CstdBuilderDataObject::m_builderAttId, CstdBuilderDataObject::m_toolDisplayAttId;

// ---------------------------------------------------------------------------
// Schema of the module ZQS::CamUI::CstdBuilderDataObject

namespace {

using namespace ZQS::OM;
using Schema::attribute;

constexpr const char* kToolDisplayClass = "ZQS::CamUI::ToolDisplay";
const char* const kParamBuilderClassName = "ZQS::CamBuilder::ParamBuilder";
const char* const kToolDisplayClassName = kToolDisplayClass;

constinit ClassAttributeStruct kAttributes[] = {
    attribute(&CstdBuilderDataObject::ThisClassId, &CstdBuilderDataObject::m_builderAttId, "m_builder", 0, 0,
              kKindReference, nullptr, &kParamBuilderClassName),
    attribute(&CstdBuilderDataObject::ThisClassId, &CstdBuilderDataObject::m_toolDisplayAttId, "m_toolDisplay", 1, 1,
              kKindReference, nullptr, &kToolDisplayClassName),
};
// The two attributes use kSchemaBase + 0 and + 1, and the class word becomes kSchemaBase + 2. A
// third attribute would take number 2 and move this constant to 3.
constexpr int kClassSchemaNumber = 2;  // after its 2 attributes

constexpr Schema::ClassDescription kDescription{
    "ZQS::CamUI::CstdBuilderDataObject", {}, kClassSchemaNumber, kAttributes, "ZQS::CamUI::CstdDataObject",
    "ZQS::CamUI::CstdBuilderDataObject", {}};

ClassRegistrant* registrant = nullptr;
constexpr Schema::ClassEntry kClasses[] = {
    {"ZQS::CamUI::CstdBuilderDataObject", &registrant, Schema::registrant_of<CstdBuilderDataObject, kDescription>}};

constexpr int kNotAToolDisplayError = 1520004;

}  // namespace

constinit const Schema::ModuleEntry Schema::kCstdBuilderDataObjectModule{"ZQS::CamUI::CstdBuilderDataObject", kClasses,
                                                                         static_cast<int>(std::size(kClasses))};

// ---------------------------------------------------------------------------

ZQS::CamBuilder::ParamBuilder* CstdBuilderDataObject::GetBuilder() const {
  return static_cast<ZQS::CamBuilder::ParamBuilder*>(GetReferencedObject(m_builderAttId));
}

void CstdBuilderDataObject::SetBuilder(ZQS::CamBuilder::ParamBuilder* builder) {
  LogForUndo();
  SetReferencedObject(m_builderAttId, builder);
}

Object* CstdBuilderDataObject::GetToolDisplayObject() const { return GetReferencedObject(m_toolDisplayAttId); }

void CstdBuilderDataObject::SetToolDisplayObject(Object* display) {
  // Null passes and clears the reference. The check comes before the logging, so a refused object
  // leaves neither an undo record nor a changed attribute. GetToolDisplay casts without a check of
  // its own and relies on this one.
  if (display && !OM_is_object_of_class(display, OM_ask_class_id(kToolDisplayClass)))
    ERROR_raise(kNotAToolDisplayError, __FILE__, __LINE__,
                std::string("the tool display must be an object of class ") + kToolDisplayClass);
  LogForUndo();
  SetReferencedObject(m_toolDisplayAttId, display);
}

void CstdBuilderDataObject::InitCreate(ZQS::CamBuilder::ParamBuilder* builder) {
  // The conditional has type PARAM* even when the builder is null, which selects the base's PARAM
  // overload and not the CamBuilder one. The builder itself goes into m_builder; the base's
  // m_builderObject is not written.
  CstdDataObject::InitCreate(builder ? builder->GetParamObject() : nullptr);
  SetReferencedObject(m_builderAttId, builder);
  SetReferencedObject(m_toolDisplayAttId, nullptr);
}

void CstdBuilderDataObject::InitCreate(ZQS::CamBuilder::ParamBuilder* builder, CAM_items_list_s* items) {
  // Here the base stores the parameter object even when it is null, whereas its one-argument form
  // leaves the attribute untouched.
  CstdDataObject::InitCreate(builder ? builder->GetParamObject() : nullptr, items);
  SetReferencedObject(m_builderAttId, builder);
  SetReferencedObject(m_toolDisplayAttId, nullptr);
}

namespace {
CstdBuilderDataObject* create_builder_data_object() {
  return static_cast<CstdBuilderDataObject*>(
      ObjectFactory::CreateObject(CstdBuilderDataObject::ThisClassId, kObjectMemory));
}
}  // namespace

CstdBuilderDataObject* CstdBuilderDataObjectFactory::Create(ZQS::CamBuilder::ParamBuilder* builder) {
  CstdBuilderDataObject* object = create_builder_data_object();
  object->InitCreate(builder);
  return object;
}

CstdBuilderDataObject* CstdBuilderDataObjectFactory::Create(ZQS::CamBuilder::ParamBuilder* builder,
                                                            CAM_items_list_s* items) {
  CstdBuilderDataObject* object = create_builder_data_object();
  object->InitCreate(builder, items);
  return object;
}

}  // namespace ZQS::CamUI
