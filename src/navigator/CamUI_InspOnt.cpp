/*
 * Makes the inspection navigator and its row items as objects of the host's object model and
 * describes both classes to it. The navigator's factory runs init_create on the new object;
 * InitData runs the base's start and then walks the operations in program order to prepare the
 * features among them. Column layouts are handed on to the UI_INSPONT__ column functions. The
 * constant tables at the end tie the two classes and the item's stored string to the static ids
 * that the factories and accessors here use.
 */
#include "navigator/CamUI_InspOnt.hpp"


#include "framework/CamUI_Schema.hpp"
#include "framework/CamUI_SchemaModules.hpp"
#include <cstring>
#include <string>
#include <vector>

#include "host/cam/insp_operations.hpp"
#include "host/cam/setup.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "navigator/ui_inspont_columns.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "platform/translate.hpp"

namespace ZQS::CamUI {

int InspOnt::ThisClassId = 0;
int InspOntItem::ThisClassId = 0;
ZQS::OM::AttributeId InspOntItem::m_stringOrginalTolNameAttId;

InspOnt* InspOntFactory::Create(SETUP* setup) {
  return UI_CAM_create_initialised<InspOnt>(InspOnt::ThisClassId, [setup](InspOnt* app) { app->init_create(setup); });
}

const char* InspOnt::ShortName() { return "ION"; }
const char* InspOnt::Identifier() { return "ION"; }
const char* InspOnt::LongName() {
  // Kept per thread, so the returned pointer stays good until the next call on the same thread
  // replaces the text.
  thread_local std::string name;
  name = platform::translate("Inspection Navigator");
  return name.c_str();
}

// Logical parameters of a feature's data that end the start-up scan.
constexpr int kScanEndLogicals[] = {1723, 12070};

void InspOnt::InitData(SETUP* setup) {
  UI_ONT_app::InitData(setup);
  // Without a setup or a program root the scan is left out; the base's start has already run by
  // then.
  PARAM* program = setup ? SETUP_ask_root(setup, UI_ONT_PROGRAM_ORDER_VIEW) : nullptr;
  if (!program) return;
  std::vector<PARAM*> operations;
  operations.reserve(100);
  UI_ONT_build_operation_array(program, &operations);
  for (PARAM* object : operations) {
    // Exactly features: classes derived from them are passed over.
    if (!object || object->class_id() != ZQS::Cam::InspFeatOpClassId) continue;
    auto* feature = static_cast<ZQS::Cam::InspFeatOp*>(object);
    // A feature without data cannot end the scan and is still prepared. The return leaves the
    // whole method: with features A, B, C and logical 12070 set on B, A is prepared, B and C are
    // not.
    if (const ZQS::Cam::InspFeatOpData* data = feature->AskData())
      for (int index : kScanEndLogicals)
        if (data->AskLogical(index)) return;
    feature->PrepareForNavigator();
  }
}

void InspOnt::StoreStatus() { UI_INSPONT__store_all_columns(); }
void InspOnt::StoreStatusOfView(int view) { UI_INSPONT__store_view_columns(view); }
void InspOnt::RestoreStatus() { UI_INSPONT__restore_columns(this); }

InspOntItem* InspOntItemFactory::Create(const char* name) {
  auto* item = static_cast<InspOntItem*>(OM::ObjectFactory::CreateObject(InspOntItem::ThisClassId, OM::kObjectMemory));
  // The object already exists when init_create runs, so a throw there must delete it first, or a
  // half-made item would stay behind.
  try {
    item->init_create(name);
  } catch (...) {
    OM_delete_object(item);
    throw;
  }
  return item;
}

namespace {

struct StateIcon {
  int state;
  const char* name;
};
constexpr StateIcon kStateIcons[] = {
    {UI_ONT_STATE_COMPLETE, "checkgreen"},
    {UI_ONT_STATE_REPOST, "exclamationyellow"},
    {UI_ONT_STATE_REGENERATE, "none"},
    {UI_ONT_STATE_INCOMPLETE, "cam_incomplete_status"},
    {UI_ONT_STATE_APPROVED, "greencheck_user"},
};

char* persistent_icon_copy(const char* text) {
  // The size counts the closing null, so "none" takes 5 bytes.
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(CMEM_private_alloc_persistent(size, __FILE__, __LINE__));
  std::memcpy(copy, text, size);
  return copy;
}

}  // namespace

// The answer is a newly allocated copy on each call, not a pointer into the table. A state without
// a row gives an empty string, whereas the regenerate state gives the text "none".
char* InspOntItem::GetStateIconName(int state) {
  for (const StateIcon& icon : kStateIcons)
    if (icon.state == state) return persistent_icon_copy(icon.name);
  return persistent_icon_copy("");
}

const char* InspOntItem::GetOrginalStringTolName() { return GetString(m_stringOrginalTolNameAttId); }

void InspOntItem::SetOrginalStringTolName(const char* name) {
  // Logged first, so that undo gives back the previous text.
  if (!IsLogged()) OM__log(this);
  SetString(m_stringOrginalTolNameAttId, name);
}

// ---------------------------------------------------------------------------
// Schema of the module ZQS::CamUI::InspOnt: the item's attribute is number 0,
// the application class 1 and the item class 2.

namespace {

using namespace ZQS::OM;
using Schema::attribute;

constinit ClassAttributeStruct kItemAttributes[] = {
    attribute(&InspOntItem::ThisClassId, &InspOntItem::m_stringOrginalTolNameAttId, "m_stringOrginalTolName", 0, 0,
              kKindString),
};
constexpr int kInspOntNumber = 1;
constexpr int kInspOntItemNumber = 2;

// The application adds nothing to its base.
static_assert(sizeof(InspOnt) == sizeof(ZQS::UI_ONT_app), "the inspection navigator adds no data");

constexpr const char* kModule = "ZQS::CamUI::InspOnt";

constexpr Schema::ClassDescription kInspOntDescription{
    "ZQS::CamUI::InspOnt", {}, kInspOntNumber, {}, "ZQS::UI_ONT_app", kModule, {}};
constexpr Schema::ClassDescription kInspOntItemDescription{
    "ZQS::CamUI::InspOntItem", {}, kInspOntItemNumber, kItemAttributes, "ZQS::UI_ONT_item", kModule, {}};

// One slot for each entry of kClasses. The module's class count follows kClasses by itself, but
// this size does not: a third class needs a third slot here.
ClassRegistrant* registrants[2] = {};
constexpr Schema::ClassEntry kClasses[] = {
    {"ZQS::CamUI::InspOnt", &registrants[0], Schema::registrant_of<InspOnt, kInspOntDescription>},
    {"ZQS::CamUI::InspOntItem", &registrants[1], Schema::registrant_of<InspOntItem, kInspOntItemDescription>}};

}  // namespace

constinit const Schema::ModuleEntry Schema::kInspOntModule{kModule, kClasses, static_cast<int>(std::size(kClasses))};

}  // namespace ZQS::CamUI
