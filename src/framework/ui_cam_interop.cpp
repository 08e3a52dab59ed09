#include "framework/ui_cam_interop.hpp"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "framework/CamUI_Schema.hpp"
#include "framework/CamUI_SchemaModules.hpp"
#include "framework/ui_cam_util.hpp"
#include "host/callback.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host/loader.hpp"
#include "host/parts.hpp"
#include "host/pdm.hpp"
#include "platform/error.hpp"

namespace ZQS {

int UI_CAM_option_handler::ThisClassId = 0;

// ---------------------------------------------------------------------------
// Schema of the module ZQS::UI_CAM_INTEROP: one class, no attributes.

namespace {

using namespace ZQS::OM;

constexpr int kOptionHandlerNumber = 0;
const char* const kOptionHandlerShortName[] = {"UI_CAM_option_handler"};
const char* const kInteropModuleNames[] = {"ZQS::UI_CAM_INTEROP", "UI_CAM_INTEROP"};

constexpr CamUI::Schema::ClassDescription kOptionHandlerDescription{
    "ZQS::UI_CAM_option_handler", kOptionHandlerShortName, kOptionHandlerNumber, {}, "ZQS::INTEROP_option_handler",
    "ZQS::UI_CAM_INTEROP",        kInteropModuleNames};

ClassRegistrant* option_handler_registrant = nullptr;
constexpr CamUI::Schema::ClassEntry kInteropClasses[] = {
    {"ZQS::UI_CAM_option_handler", &option_handler_registrant,
     CamUI::Schema::registrant_of<UI_CAM_option_handler, kOptionHandlerDescription>}};

}  // namespace

// The table is named for this file alone: the definition below is looked up
// from the library namespace first, where a neighbour's file-local table of a
// batched build would otherwise be found instead.
constinit const CamUI::Schema::ModuleEntry CamUI::Schema::kUiCamInteropModule{
    "ZQS::UI_CAM_INTEROP", kInteropClasses, static_cast<int>(std::size(kInteropClasses))};

// ---------------------------------------------------------------------------
// The option handler.

namespace {

constexpr std::string_view kDvOption = "-cam_dv";
constexpr std::string_view kPdmMarker = "@DB";

// The part named by an option, or nothing when the option is not "-cam_dv".
// The quoted form (one character, then "-cam_dv") drops the value's last
// character, its closing quote. `stop` is set for an empty or missing value.
// Values are kept whole, however long: a name cut to a buffer's length
// would name another file.
bool dv_value(const char* name, const char* value, std::string* part, bool* stop) {
  if (!name) return false;
  const std::string_view n = name;
  const bool quoted = n.size() == kDvOption.size() + 1 && n.substr(1) == kDvOption;
  if (!quoted && n != kDvOption) return false;
  std::string v = value ? value : "";
  if (quoted && !v.empty()) v.pop_back();
  *stop = v.empty();
  *part = std::move(v);
  return true;
}

// Puts the character checking of file names back as it was, on every path.
class CharacterCheckingOff {
 public:
  CharacterCheckingOff() : former_(CFI_enable_character_checking(0)) {}
  ~CharacterCheckingOff() { CFI_enable_character_checking(former_); }
  CharacterCheckingOff(const CharacterCheckingOff&) = delete;
  CharacterCheckingOff& operator=(const CharacterCheckingOff&) = delete;

 private:
  int former_;
};

}  // namespace

void UI_CAM_option_handler::process_options() {
  std::optional<host::Error> failure;
  {
    CharacterCheckingOff checking;
    failure = platform::error_of(__FILE__, __LINE__, [&] {
      const INTEROP* interop = AskInterop();
      const int count = INTEROP_ask_option_count(interop);
      for (int i = 0; i < count; ++i) {
        const char* name = nullptr;
        const char* value = nullptr;
        INTEROP_ask_option(interop, i, &name, &value);
        std::string part;
        bool stop = false;
        if (!dv_value(name, value, &part, &stop)) continue;
        if (stop) break;
        if (CFI_is_drevanto_file(part.c_str()) || part.find(kPdmMarker) != std::string::npos)
          UI_CAM_dv_connection(part.data());
      }
    });
  }
  // The character checking is back on before the error goes on.
  if (failure) throw *failure;
}

void UI_CAM_option_handler::init_create(INTEROP* interop) { SetInterop(interop); }

UI_CAM_option_handler* UI_CAM_option_handlerFactory::object(INTEROP* interop) {
  auto* handler = static_cast<UI_CAM_option_handler*>(
      OM::ObjectFactory::CreateObject(UI_CAM_option_handler::ThisClassId, OM::kObjectMemory));
  handler->init_create(interop);
  return handler;
}

}  // namespace ZQS

// ---------------------------------------------------------------------------
// Initialisation and the interop callback.

namespace {

constexpr const char* kInteropReason = "QY_QUELVARD_CAM";
constexpr const char* kSiblingLibrary = "libpellandrit";
constexpr const char* kSiblingInterface = "ZQS::System::ILibPellandrit";

// At most one per process (see UI_CAM_interop_forget_handler_for_testing).
ZQS::UI_CAM_option_handler* g_option_handler = nullptr;

void* interop_callback(int value, void* first, void* second) {
  auto* sibling = static_cast<ZQS::System::ILibPellandrit*>(
      ZQS::System::LibraryCallbackRegistrant::GetInterfaceInternal(kSiblingLibrary, kSiblingInterface));
  return sibling ? sibling->ServeInteropCallback(value, first, second) : nullptr;
}

}  // namespace

void UI_CAM_init_interop(INTEROP* interop) {
  const int reason = CALLBACK_ask_reason_number(kInteropReason);
  if (reason > 0) CALLBACK_add_function(reason, &interop_callback, nullptr);
  if (g_option_handler) return;
  g_option_handler = ZQS::UI_CAM_option_handlerFactory::object(interop);
  HOST_ASSERT(OM_is_object_of_class(g_option_handler, ZQS::UI_CAM_option_handler::ThisClassId));
  INTEROP_register_option_handler(interop, g_option_handler);
}

void UI_CAM_interop_forget_handler_for_testing() { g_option_handler = nullptr; }

int UI_CAM_dv_connection(char* part_name) { return foreign_part_connection(0, part_name); }

// ---------------------------------------------------------------------------
// Connecting a foreign part.

namespace {

// The companion product's import preferences, taken from the customer
// defaults while a part loads and put back on every path out.
class ImportPreferencesFromDefaults {
 public:
  ImportPreferencesFromDefaults()
      : pmi_(PART_ask_dv_import_pmi()),
        design_only_(PART_ask_dv_import_design_parts_only()),
        construction_(PART_ask_dv_import_construction_geometry()) {
    if (CCD_ask_dv_load_pmi()) set(PART_set_dv_import_pmi, true);
    if (CCD_ask_dv_import_design_parts_only()) set(PART_set_dv_import_design_parts_only, true);
    if (!CCD_ask_dv_load_construction_geometry()) set(PART_set_dv_import_construction_geometry, false);
  }
  ~ImportPreferencesFromDefaults() {
    if (!changed_) return;
    PART_set_dv_import_pmi(pmi_);
    PART_set_dv_import_design_parts_only(design_only_);
    PART_set_dv_import_construction_geometry(construction_);
  }
  ImportPreferencesFromDefaults(const ImportPreferencesFromDefaults&) = delete;
  ImportPreferencesFromDefaults& operator=(const ImportPreferencesFromDefaults&) = delete;

 private:
  void set(void (*setter)(bool), bool on) {
    setter(on);
    changed_ = true;
  }
  bool pmi_, design_only_, construction_;
  bool changed_ = false;
};

// Frees the load status of an open through "PartLoadStatus" on every path out.
class LoadStatusHolder {
 public:
  LoadStatusHolder() = default;
  ~LoadStatusHolder() {
    if (!status_) return;
    auto* free = dynamic_cast<ZQS::JAM::PartLoadStatus*>(
        ZQS::JAM::ClassInitializer::GetJournalledInterface("PartLoadStatus"));
    if (free) free->Free(status_);
  }
  LoadStatusHolder(const LoadStatusHolder&) = delete;
  LoadStatusHolder& operator=(const LoadStatusHolder&) = delete;
  PART_load_status_s** out() { return &status_; }
  PART_load_status_s* get() const { return status_; }

 private:
  PART_load_status_s* status_ = nullptr;
};

constexpr int kInterfaceMissingError = 1540002;  // a host interface the call needs is missing

int open_part(const std::string& name, bool keep_preferences, LoadStatusHolder& status) {
  std::optional<ImportPreferencesFromDefaults> preferences;
  if (!keep_preferences) preferences.emplace();
  auto* collection =
      dynamic_cast<ZQS::JAM::PartCollection*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("PartCollection"));
  if (!collection) ERROR_raise(kInterfaceMissingError, __FILE__, __LINE__, "the interface PartCollection is missing");
  tag_t part = NULL_TAG;
  const int result = collection->Open(name.c_str(), &part, status.out());
  if (status.get() && (part == NULL_TAG || !status.get()->failures.empty())) PART_process_load_status(status.get());
  return result;
}

}  // namespace

int foreign_part_connection(int keep_preferences, char* part_name) {
  // The work part's file name is kept whole, however long: cut, it would
  // not match the mapped name and the part would be opened a second time.
  const tag_t work = PART_ask_work_part();
  const std::string work_file = work != NULL_TAG ? PART_ask_display_name(work, PART_DISPLAY_FULL) : std::string();

  std::string name = part_name ? part_name : "";
  if (RTENV_ask_zqmanager_active()) {
    std::string decoded;
    if (ZQMGR_decode_cli_part_file(name.c_str(), &decoded) == 0) name = std::move(decoded);
  }
  std::string mapped;
  if (const int status = PART_map_foreign_name(name.c_str(), &mapped); status != 0) return status;

  tag_t loaded = NULL_TAG;
  if (!mapped.empty() && PART_ask_load_status(mapped.c_str()) == PART_FULLY_LOADED)
    loaded = PART_ask_part_of_filename(mapped.c_str());

  LoadStatusHolder load_status;
  int status = 0;
  if (work != NULL_TAG && mapped == work_file)
    status = PART_interop_update_part(work, name.c_str(), true, true);
  else if (loaded != NULL_TAG)
    status = PART_interop_update_part(loaded, name.c_str(), true, true);
  else
    status = open_part(name, keep_preferences != 0, load_status);
  UI_CAM_activate_welcome_screen();
  return status;
}
