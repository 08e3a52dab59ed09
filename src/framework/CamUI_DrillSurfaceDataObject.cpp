/*
 * Stores the builder, parameter object and parameter index of a drill-surface selection as
 * object-model attributes, reached through ids that the schema tables expose to registration. The
 * class therefore has to be registered before the factory is used. Create makes the object and
 * hands it to InitCreate, which writes the builder and index without logging. Later changes go
 * through the setters, which log the object for undo before they write.
 */
#include "framework/CamUI_DrillSurfaceDataObject.hpp"

#include "framework/CamUI_Schema.hpp"
#include "framework/CamUI_SchemaModules.hpp"

namespace ZQS::CamUI {

using ZQS::OM::AttributeId;

int DrillSurfaceDataObject::ThisClassId = 0;
// These ids belong to this class alone. It derives from MethodicObject directly, so its
// m_paramObject is a different attribute from the one of the same name in CstdDataObject, and the
// ids cannot be exchanged.
AttributeId DrillSurfaceDataObject::m_paramObjectAttId, DrillSurfaceDataObject::m_drillSurfaceBuilderAttId,
    DrillSurfaceDataObject::m_paramIndexAttId;

// ---------------------------------------------------------------------------
// Schema of the module ZQS::CamUI::DrillSurfaceDataObject

namespace {

using namespace ZQS::OM;
using Schema::attribute;

const char* const kDrillSurfaceParamClass = "ZQS::PARAM";
const char* const kDrillSurfaceBuilderClass = "ZQS::CamBuilder::DrillSurfaceBuilder";

constinit ClassAttributeStruct kDrillSurfaceAttributes[] = {
    attribute(&DrillSurfaceDataObject::ThisClassId, &DrillSurfaceDataObject::m_paramObjectAttId, "m_paramObject", 0, 0,
              kKindReference, nullptr, &kDrillSurfaceParamClass),
    attribute(&DrillSurfaceDataObject::ThisClassId, &DrillSurfaceDataObject::m_drillSurfaceBuilderAttId,
              "m_drillSurfaceBuilder", 1, 1, kKindReference, nullptr, &kDrillSurfaceBuilderClass),
    attribute(&DrillSurfaceDataObject::ThisClassId, &DrillSurfaceDataObject::m_paramIndexAttId, "m_paramIndex", 2, 2,
              kKindInt),
};
// Follows the last attribute number: m_paramIndex has 2, so the class word is kSchemaBase + 3.
// Adding an attribute means raising this as well.
constexpr int kDrillSurfaceSchemaNumber = 3;  // after its 3 attributes

constexpr Schema::ClassDescription kDrillSurfaceDescription{
    "ZQS::CamUI::DrillSurfaceDataObject", {}, kDrillSurfaceSchemaNumber, kDrillSurfaceAttributes,
    "ZQS::OM::MethodicObject", "ZQS::CamUI::DrillSurfaceDataObject", {}};

ClassRegistrant* drill_surface_registrant = nullptr;
constexpr Schema::ClassEntry kDrillSurfaceClasses[] = {
    {"ZQS::CamUI::DrillSurfaceDataObject", &drill_surface_registrant,
     Schema::registrant_of<DrillSurfaceDataObject, kDrillSurfaceDescription>}};

}  // namespace

constinit const Schema::ModuleEntry Schema::kDrillSurfaceDataObjectModule{
    "ZQS::CamUI::DrillSurfaceDataObject", kDrillSurfaceClasses, static_cast<int>(std::size(kDrillSurfaceClasses))};

// ---------------------------------------------------------------------------

void DrillSurfaceDataObject::LogForUndo() {
  // Logs at most once per step, however many setters run, so the record keeps the values from
  // before the first change.
  if (!IsLogged()) OM__log(this);
}

PARAM* DrillSurfaceDataObject::GetParamObject() const {
  return static_cast<PARAM*>(GetReferencedObject(m_paramObjectAttId));
}
void DrillSurfaceDataObject::SetParamObject(PARAM* param) {
  LogForUndo();
  SetReferencedObject(m_paramObjectAttId, param);
}
ZQS::CamBuilder::DrillSurfaceBuilder* DrillSurfaceDataObject::GetDrillSurfaceBuilder() const {
  return static_cast<ZQS::CamBuilder::DrillSurfaceBuilder*>(GetReferencedObject(m_drillSurfaceBuilderAttId));
}
void DrillSurfaceDataObject::SetDrillSurfaceBuilder(ZQS::CamBuilder::DrillSurfaceBuilder* builder) {
  LogForUndo();
  SetReferencedObject(m_drillSurfaceBuilderAttId, builder);
}
int DrillSurfaceDataObject::GetParamIndex() const { return GetInt(m_paramIndexAttId); }
void DrillSurfaceDataObject::SetParamIndex(int index) {
  LogForUndo();
  SetInt(m_paramIndexAttId, index);
}

// The parameter object is not set here and is not taken from the builder either; a caller that
// needs it calls SetParamObject after creation. A null builder is written like any other value.
void DrillSurfaceDataObject::InitCreate(ZQS::CamBuilder::DrillSurfaceBuilder* builder, int param_index) {
  SetReferencedObject(m_drillSurfaceBuilderAttId, builder);
  SetInt(m_paramIndexAttId, param_index);
}

DrillSurfaceDataObject* DrillSurfaceDataObjectFactory::Create(ZQS::CamBuilder::DrillSurfaceBuilder* builder,
                                                              int param_index) {
  // InitCreate has to follow at once, since creation by class id passes neither the builder nor
  // the index.
  auto* object = static_cast<DrillSurfaceDataObject*>(
      ObjectFactory::CreateObject(DrillSurfaceDataObject::ThisClassId, kObjectMemory));
  object->InitCreate(builder, param_index);
  return object;
}

}  // namespace ZQS::CamUI
