// Schema of the module ZQS::CamUI::ToolDisplay: the tool display classes and
// the navigator's tool-path display classes as the object model registers them (the registrants are built by the
// library's schema registry at load).
#include <cstddef>
#include <iterator>
#include <new>

#include "framework/CamUI_Schema.hpp"
#include "framework/CamUI_SchemaModules.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"
#include "tools/CamUI_ToolDisplayFactory.hpp"

namespace ZQS::CamUI {

namespace {

using namespace ZQS::OM;
using Schema::record;
using TD = ToolDisplay;

// The m_cutter row stores the address of this pointer, not the text itself, so the name has to be
// an object with static storage.
const char* const kCutterClassName = "ZQS::CUTTER";
// Storage word of the two registered-object lists; the other tool display attributes use
// kStoragePlain.
constexpr int kListStorage = 0x201;

// Shared by the position, the tool axis and the tool offset, so a change here alters all three
// attributes.
constexpr std::int32_t kThreeReals = type_word(kKindReal, 3);
// Sixteen reals, the length of the array that GetTransformation and SetTransformation pass.
constexpr std::int32_t kMatrix = type_word(kKindReal, 16);
// The length is variable because the setters of the registered lists append when they write at the
// current length.
constexpr std::int32_t kPointerList = type_word(kKindPointer, kArrayVariable);

// By place in the object; the schema number is the declaration index.
constinit ClassAttributeStruct kToolDisplayAttributes[] = {
    record(&TD::ThisClassId, &TD::m_transformAttId, "m_transform", 4, 0, kMatrix, kStoragePlain, 0),
    record(&TD::ThisClassId, &TD::m_positionAttId, "m_position", 5, 1, kThreeReals, kStoragePlain, 0),
    record(&TD::ThisClassId, &TD::m_toolAxisAttId, "m_toolAxis", 6, 2, kThreeReals, kStoragePlain, 0),
    record(&TD::ThisClassId, &TD::m_toolOffsetAttId, "m_toolOffset", 16, 3, kThreeReals, kStoragePlain, 0),
    record(&TD::ThisClassId, &TD::m_cutterAttId, "m_cutter", 0, 4, type_word(kKindReference), kStoragePlain,
           kFlagReference, nullptr, &kCutterClassName),
    record(&TD::ThisClassId, &TD::m_toolAttId, "m_tool", 2, 5, type_word(kKindPointer), kStoragePlain, 0),
    record(&TD::ThisClassId, &TD::m_operationAttId, "m_operation", 3, 6, type_word(kKindPointer), kStoragePlain, 0),
    record(&TD::ThisClassId, &TD::m_uiToolAttId, "m_uiTool", 8, 7, type_word(kKindPointer), kStoragePlain, 0),
    record(&TD::ThisClassId, &TD::m_toolDspObjAttId, "m_toolDspObj", 9, 8, type_word(kKindPointer), kStoragePlain, 0),
    record(&TD::ThisClassId, &TD::m_toolDisplayDataAttId, "m_toolDisplayData", 10, 9, type_word(kKindPointer),
           kStoragePlain, 0),
    record(&TD::ThisClassId, &TD::m_cutterDisplayParamAttId, "m_cutterDisplayParam", 11, 10, type_word(kKindPointer),
           kStoragePlain, 0),
    record(&TD::ThisClassId, &TD::m_memoryPoolAttId, "m_memoryPool", 13, 11, type_word(kKindPointer), kStoragePlain,
           0),
    record(&TD::ThisClassId, &TD::m_registeredTldspObjListAttId, "m_registeredTldspObjList", 18, 12, kPointerList,
           kListStorage, 0),
    record(&TD::ThisClassId, &TD::m_registeredUiCutterListAttId, "m_registeredUiCutterList", 19, 13, kPointerList,
           kListStorage, 0),
    record(&TD::ThisClassId, &TD::m_displayModeAttId, "m_displayMode", 7, 14, type_word(kKindInt), kStoragePlain, 0),
    record(&TD::ThisClassId, &TD::m_colorAttId, "m_color", 12, 15, type_word(kKindInt), kStoragePlain, 0),
    record(&TD::ThisClassId, &TD::m_moveCounterAttId, "m_moveCounter", 15, 16, type_word(kKindInt), kStoragePlain, 0),
    record(&TD::ThisClassId, &TD::m_speedAttId, "m_speed", 14, 17, type_word(kKindCharacter), kStoragePlain, 0),
    record(&TD::ThisClassId, &TD::m_deleteCutterAttId, "m_deleteCutter", 1, 18, type_word(kKindLogical),
           kStoragePlain, 0),
    record(&TD::ThisClassId, &TD::m_isVisibleAttId, "m_isVisible", 17, 19, type_word(kKindLogical), kStoragePlain, 0),
};

// Construct-in-place: null memory gives null. The object factory gives the
// memory back when the construction throws.
template <class T>
Object* create_display(void* memory) {
  if (!memory) return nullptr;
  // The new T is returned as an Object*, and create_object in the factory casts it back to T. Each
  // callback must therefore be registered under the class id of the type it constructs.
  return new (memory) T();
}
Object* CreateToolDisplayCallback(void* memory) { return create_display<ToolDisplay>(memory); }
Object* CreateMillToolDisplayCallback(void* memory) { return create_display<MillToolDisplay>(memory); }
Object* CreateTurnToolDisplayCallback(void* memory) { return create_display<TurnToolDisplay>(memory); }
// Both concrete displays add no attributes: they are the size of a ToolDisplay.
std::size_t ToolDisplaySize() { return sizeof(ToolDisplay); }

// Fills in the registrant arguments that the three tool display classes have in common. The count
// is used twice, in the class word and as the length of the attribute table, so it must be the
// table's real length, or 0 with a null table.
ClassRegistrant* build(const char* name, int* class_id, int count, ClassAttributeStruct* attributes, const char* base,
                       ClassRegistrant::CreateCallback create, ClassRegistrant::SizeCallback size) {
  return new ClassRegistrant(name, 0, nullptr, class_id, Schema::class_word(count), kRegistrantVersion, count,
                             attributes, base, name, 0, nullptr, 0, create, size, nullptr, nullptr);
}

// The base is given by name, and the spelling must match the name BuildToolDisplay registers. No
// attributes are passed, as the shared ones are described once, for the base. A data member added
// to MillToolDisplay would need a size callback of its own, since ToolDisplaySize reports
// sizeof(ToolDisplay).
ClassRegistrant* BuildMillToolDisplay() {
  return build("ZQS::CamUI::MillToolDisplay", &MillToolDisplay::ThisClassId, 0, nullptr, "ZQS::CamUI::ToolDisplay",
               CreateMillToolDisplayCallback, ToolDisplaySize);
}
ClassRegistrant* BuildToolDisplay() {
  // The count comes from the table itself, now 20 rows at places 0 to 19, so an added row is
  // counted without a change here.
  return build("ZQS::CamUI::ToolDisplay", &ToolDisplay::ThisClassId,
               static_cast<int>(std::size(kToolDisplayAttributes)), kToolDisplayAttributes, "ZQS::OM::MethodicObject",
               CreateToolDisplayCallback, nullptr);
}
ClassRegistrant* BuildTurnToolDisplay() {
  // Registered under the id that TurnToolDisplayFactory passes to the object model, so the
  // registration has to come before the first Create. The size rule of the milling display holds
  // here too.
  return build("ZQS::CamUI::TurnToolDisplay", &TurnToolDisplay::ThisClassId, 0, nullptr, "ZQS::CamUI::ToolDisplay",
               CreateTurnToolDisplayCallback, ToolDisplaySize);
}

// The navigator's tool-path displays.
const char* const kOprClassName = "ZQS::OPR";
// As with kCutterClassName, the attribute rows keep the address of the pointer, so these names
// cannot be written as literals in the tables.
const char* const kPathIndexClassName = "ZQS::PTHDSP";
const char* const kPathEntityClassName = "ZQS::PATH_entity";
const char* const kNcoptimClassName = "ZQS::NCOPTIM";
// The expanded path is owned by the display: it goes when the display goes.
constexpr std::int32_t kOwnedReferenceStorage = 0x4001;

// The m_expandedPath row is written with Schema::record because it has to name its own storage
// word; the other rows use the shorter Schema::attribute. Both numbers agree in each row here,
// unlike the tool display table, where m_transform has schema number 4 at place 0.
constinit ClassAttributeStruct kOntAttributes[] = {
    Schema::attribute(&OntToolPathDisplay::ThisClassId, &OntToolPathDisplay::m_oprObjectAttId, "m_oprObject", 0, 0,
              kKindReference, nullptr, &kOprClassName),
    Schema::attribute(&OntToolPathDisplay::ThisClassId, &OntToolPathDisplay::m_pathIndexAttId, "m_pathIndex", 1, 1,
              kKindReference, nullptr, &kPathIndexClassName),
    Schema::record(&OntToolPathDisplay::ThisClassId, &OntToolPathDisplay::m_expandedPathAttId, "m_expandedPath", 2, 2,
                   type_word(kKindReference), kOwnedReferenceStorage, kFlagReference, nullptr, &kPathEntityClassName),
    Schema::attribute(&OntToolPathDisplay::ThisClassId, &OntToolPathDisplay::m_tempDisplayLabelAttId, "m_tempDisplayLabel", 3,
              3, kKindInt),
};

// Lists only what this class adds to OntToolPathDisplay. The numbering starts at 0 again, although
// the base already uses 0 to 3 for its own attributes.
constinit ClassAttributeStruct kNcoptimAttributes[] = {
    Schema::attribute(&NcoptimToolPathDisplay::ThisClassId, &NcoptimToolPathDisplay::m_ncprgObjectAttId, "m_ncprgObject", 0, 0,
              kKindReference, nullptr, &kNcoptimClassName),
};

// Kept as a constant at namespace scope because kClasses passes it to registrant_of as a template
// argument. The class derives from TaggedObject, not from ToolDisplay: it shares the module but
// has none of the tool display attributes.
constexpr Schema::ClassDescription kOntDescription{"ZQS::CamUI::OntToolPathDisplay",
                                                   {},
                                                   static_cast<int>(std::size(kOntAttributes)),
                                                   kOntAttributes,
                                                   "ZQS::OM::TaggedObject",
                                                   "ZQS::CamUI::ToolDisplay",
                                                   {}};
// With OntToolPathDisplay as the base, an object of this class has the four inherited attributes
// and its own m_ncprgObject.
constexpr Schema::ClassDescription kNcoptimDescription{"ZQS::CamUI::NcoptimToolPathDisplay",
                                                       {},
                                                       static_cast<int>(std::size(kNcoptimAttributes)),
                                                       kNcoptimAttributes,
                                                       "ZQS::CamUI::OntToolPathDisplay",
                                                       "ZQS::CamUI::ToolDisplay",
                                                       {}};

// The registrant slots start as null. kClasses pairs the address of each slot with the builder of
// its class, so a slot and its builder must be changed together.
ClassRegistrant* mill_registrant = nullptr;
ClassRegistrant* tool_registrant = nullptr;
ClassRegistrant* turn_registrant = nullptr;
ClassRegistrant* ont_registrant = nullptr;
ClassRegistrant* ncoptim_registrant = nullptr;

// In class-name order: the tool displays and the navigator's tool-path displays.
constexpr Schema::ClassEntry kClasses[] = {
    {"ZQS::CamUI::MillToolDisplay", &mill_registrant, BuildMillToolDisplay},
    {"ZQS::CamUI::NcoptimToolPathDisplay", &ncoptim_registrant,
     Schema::registrant_of<NcoptimToolPathDisplay, kNcoptimDescription>},
    {"ZQS::CamUI::OntToolPathDisplay", &ont_registrant, Schema::registrant_of<OntToolPathDisplay, kOntDescription>},
    {"ZQS::CamUI::ToolDisplay", &tool_registrant, BuildToolDisplay},
    {"ZQS::CamUI::TurnToolDisplay", &turn_registrant, BuildTurnToolDisplay},
};

}  // namespace

// Constant initialisation matters here: this entry and the tables it points to are complete before
// any dynamic initialiser runs, so a registry working at load does not depend on the order in
// which source files are initialised. A new class needs a registrant slot and a row in kClasses at
// its place in class-name order; the count, now five, follows from the table.
constinit const Schema::ModuleEntry Schema::kToolDisplayModule{"ZQS::CamUI::ToolDisplay", kClasses,
                                                               static_cast<int>(std::size(kClasses))};

}  // namespace ZQS::CamUI
