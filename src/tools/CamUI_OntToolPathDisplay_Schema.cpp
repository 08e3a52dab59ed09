// Schema of the navigator's tool-path display classes: their attribute
// records and registrants, registered at load with the library's other
// schema modules.
#include <iterator>

#include "framework/CamUI_Schema.hpp"
#include "framework/CamUI_SchemaModules.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"

namespace ZQS::CamUI {

namespace {

using namespace ZQS::OM;
using Schema::attribute;

// The attribute rows below take the address of these pointers, not the text itself, so each name
// has to stay a variable that lives as long as the tables do.
const char* const kOprClassName = "ZQS::OPR";
const char* const kPathIndexClassName = "ZQS::PTHDSP";
const char* const kPathEntityClassName = "ZQS::PATH_entity";
const char* const kNcoptimClassName = "ZQS::NCOPTIM";
// The expanded path is owned by the display: it goes when the display goes.
constexpr std::int32_t kOwnedReferenceStorage = 0x4001;

// The rows are numbered 0 to 3 in table order, and a new attribute goes at the end with the next
// number. The expanded path is spelled out through Schema::record because it needs its own storage
// word; the other rows take the shorter attribute helper.
constinit ClassAttributeStruct kOntAttributes[] = {
    attribute(&OntToolPathDisplay::ThisClassId, &OntToolPathDisplay::m_oprObjectAttId, "m_oprObject", 0, 0,
              kKindReference, nullptr, &kOprClassName),
    attribute(&OntToolPathDisplay::ThisClassId, &OntToolPathDisplay::m_pathIndexAttId, "m_pathIndex", 1, 1,
              kKindReference, nullptr, &kPathIndexClassName),
    Schema::record(&OntToolPathDisplay::ThisClassId, &OntToolPathDisplay::m_expandedPathAttId, "m_expandedPath", 2, 2,
                   type_word(kKindReference), kOwnedReferenceStorage, kFlagReference, nullptr, &kPathEntityClassName),
    attribute(&OntToolPathDisplay::ThisClassId, &OntToolPathDisplay::m_tempDisplayLabelAttId, "m_tempDisplayLabel", 3,
              3, kKindInt),
};

// Only the attribute this class adds is listed, and the numbering starts again at 0; the four of
// the parent class come in through the parent name in the description.
constinit ClassAttributeStruct kNcoptimAttributes[] = {
    attribute(&NcoptimToolPathDisplay::ThisClassId, &NcoptimToolPathDisplay::m_ncprgObjectAttId, "m_ncprgObject", 0, 0,
              kKindReference, nullptr, &kNcoptimClassName),
};

// The count is taken from the table with std::size, so a row added above is counted without a
// change here.
constexpr Schema::ClassDescription kOntDescription{"ZQS::CamUI::OntToolPathDisplay",
                                                   {},
                                                   static_cast<int>(std::size(kOntAttributes)),
                                                   kOntAttributes,
                                                   "ZQS::OM::TaggedObject",
                                                   "ZQS::CamUI::OntToolPathDisplay",
                                                   {}};
// The parent named here is the display class described above, not TaggedObject, which is how a
// program display also gets the operation, index, path and label attributes.
constexpr Schema::ClassDescription kNcoptimDescription{"ZQS::CamUI::NcoptimToolPathDisplay",
                                                       {},
                                                       static_cast<int>(std::size(kNcoptimAttributes)),
                                                       kNcoptimAttributes,
                                                       "ZQS::CamUI::OntToolPathDisplay",
                                                       "ZQS::CamUI::NcoptimToolPathDisplay",
                                                       {}};

// Both start as null; the class entries below carry their addresses, so these variables must
// outlive the entries.
ClassRegistrant* ont_registrant = nullptr;
ClassRegistrant* ncoptim_registrant = nullptr;
// The parent class stands before the class that derives from it; keep that order when adding an
// entry.
constexpr Schema::ClassEntry kClasses[] = {
    {"ZQS::CamUI::OntToolPathDisplay", &ont_registrant, Schema::registrant_of<OntToolPathDisplay, kOntDescription>},
    {"ZQS::CamUI::NcoptimToolPathDisplay", &ncoptim_registrant,
     Schema::registrant_of<NcoptimToolPathDisplay, kNcoptimDescription>},
};

}  // namespace

// Constant initialisation means the entry is complete before any dynamic initialiser runs, so
// load-time registration can read it whatever the order of the source files.
constinit const Schema::ModuleEntry Schema::kOntToolPathDisplayModule{"ZQS::CamUI::OntToolPathDisplay", kClasses,
                                                                      static_cast<int>(std::size(kClasses))};

}  // namespace ZQS::CamUI
