/*
 * Offers manufacturing setup templates in a palette and starts the manufacturing wizard. The
 * module registers a palette whose content is built from a template library class, and an entry
 * class whose drop handler checks the dropped template. A drop, or a wizard requested outside
 * Manufacturing, is parked in a static and the Manufacturing button is activated; the getters then
 * hand the parked strings out as copies. Inside Manufacturing the wizard starts at once, after its
 * library is loaded and its template is active in the current option set.
 */
#include "framework/ui_cam_pal.hpp"
#include "framework/ui_cam_pal_internal.hpp"
#include "platform/text.hpp"

#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ui_cam_util.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/application.hpp"
#include "host/cam/cam_lib.hpp"
#include "host/cam/session.hpp"
#include "host/cam/templates.hpp"
#include "host/cam/wizard.hpp"
#include "host/cam_file.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/part.hpp"
#include "host/loader.hpp"
#include "host/part_file.hpp"
#include "host/parts.hpp"
#include "host/pdm.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"
#include "platform/error.hpp"
#include "platform/translate.hpp"

namespace {

namespace fs = std::filesystem;

// Written into the object data of each entry and registered with drop_template as its handler;
// both uses must agree for a drop to reach that handler.
constexpr const char* kEntryClass = "CAMTemplate";
constexpr const char* kModule = "CAM_PAL";
constexpr const char* kPaletteTitle = "Manufacturing Palette";
constexpr const char* kWizardTitle = "Manufacturing Wizard";
constexpr const char* kImage = "toolpath_generate";
// The same three applications appear here as text for the palette document and below as an array
// for palette_available, so a change to one list belongs in the other too.
constexpr const char* kApplications = "ZQ_APP_KARVEL, ZQ_APP_MODELING, ZQ_APP_MANUFACTURING";
constexpr const char* kManufacturing = "ZQ_APP_MANUFACTURING";
constexpr const char* kPaletteApplications[] = {"ZQ_APP_KARVEL", "ZQ_APP_MODELING", kManufacturing};
constexpr int kManufacturingButton = 12303;
constexpr int kInteractionDrag = 1;
constexpr int kSetupType = 122;
constexpr int kLabelLimit = 127;
constexpr std::size_t kSpecLimit = 164;
constexpr int kPreviewImageKind = CFI_FILE_TYPE_PREVIEW_IMAGE;
constexpr int kWizardNotFound = 3575008;
constexpr const char* kSupportModule = "wizard_support";
constexpr const char* kCamModule = "wizard_cam";
constexpr const char* kNoWizardTemplate = "The template file specified for the wizard\ndoes not exist.";
constexpr const char* kNoWizardLibrary = "The manufacturing wizard library could not be loaded.";

// ---- statics ---------------------------------------------------------------

struct DroppedTemplate {
  std::string file, library_reference, type_template;
  // Tells a parked drop from the empty initial state; the getter tests this flag and not the
  // strings.
  bool dropped = false;
};
struct DroppedWizard {
  std::string data;
  // Stays empty when no valid configuration file was found, and is then handed out as a null
  // pointer rather than an empty string.
  std::optional<std::string> configuration;
  std::string template_spec;
  bool dropped = false;
};
// The four members are set together after a complete load, so a non-null init and ask also mean
// that both modules are held.
struct WizardLibrary {
  LDR_handle_t support = nullptr;
  LDR_handle_t cam = nullptr;
  WIZCAM_init_module_fn init = nullptr;
  WIZCAM_ask_wizard_fn ask = nullptr;
};

DroppedTemplate g_template;
DroppedWizard g_wizard;
WizardLibrary g_library;

// A string the caller owns (freed with SM_free).
char* handed_over(const std::string& text) {
  // One extra byte holds the terminating zero, which the copy below takes along; an empty text
  // therefore still gives a valid one-byte string.
  auto* copy = static_cast<char*>(CMEM_private_alloc_persistent(text.size() + 1, __FILE__, __LINE__));
  std::memcpy(copy, text.data(), text.size() + 1);
  return copy;
}

void set_out(char** out, const std::string& text) {
  // A null out pointer means the caller does not want this string, and nothing is allocated for
  // it.
  if (out) *out = handed_over(text);
}

std::vector<std::string> lines(const std::string& text) { return UI_CAM_message_lines(text); }

void error_box(const char* title, const std::string& text) { mtErrorDialog(title, lines(text)); }
void information_box(const char* title, const std::string& text) { mtInformationDialog(title, lines(text)); }

// ---- the palette -------------------------------------------------------------

struct LibraryClass {
  std::string name, definition, handler;
};

// Splits and checks a class spec; shows why when either file is missing.
std::optional<LibraryClass> checked_class(const char* spec) {
  LibraryClass c;
  CAM_LIB_parse_library_name(spec, &c.name, &c.definition, &c.handler);
  // Both parts have to be present; if either is empty the user sees the class name in a message
  // and the caller gets nullopt.
  if (!c.definition.empty() && !c.handler.empty()) return c;
  mtErrorDialog(kPaletteTitle, {"Unable to load the Manufacturing Palette\n", c.name,
                                "\nThe corresponding definition or\nevent handler could not be loaded."});
  return std::nullopt;
}

bool palette_available() {
  // A running task environment hides the palette whatever the application is. Otherwise the
  // current application must be one of the three listed and the application settings must allow
  // the palette.
  if (UI_APP_ask_task_environment_name()) return false;
  const std::string_view current = UI_APP_ask_current_application_name();
  bool known = false;
  for (const char* app : kPaletteApplications) known = known || current == app;
  return known && ZQS::Cam::Application::AllowTemplatePalette();
}

// The PDM's standard template parts: their local file name and the two PDM
// items of each (inch and metric), revision A.
constexpr const char* kPdmTemplates[] = {"DieMold_Vestran", "Turning_Vestran", "Machinery_Vestran",
                                         "MultiAxis_Vestran", "MillTurn_Vestran"};

// Matches the whole spec exactly: "@DB/Turning_Vestran_metric/A" gives "Turning_Vestran", while
// the same item with another revision gives nullopt.
std::optional<std::string> pdm_local_name(const std::string& spec) {
  for (const char* local : kPdmTemplates)
    for (const char* suffix : {"_inch", "_metric"})
      if (spec == std::string("@DB/") + local + suffix + "/A") return std::string(local);
  return std::nullopt;
}

// The units of a template part (PART_units_t; PART_UNITS_UNKNOWN unknown).
int template_units(const std::string& file) {
  // With the manager active the part has to be loaded to learn its units, and is unloaded again at
  // once. Otherwise reading the file header is enough. A part that cannot be opened counts as
  // unknown units and does not stop the palette from being built.
  if (RTENV_ask_zqmanager_active()) {
    tag_t part = NULL_TAG;
    if (PART_load(file.c_str(), &part) != 0) return PART_UNITS_UNKNOWN;
    const int units = PART_ask_units_of_part(part);
    PART_unload(part);
    return units;
  }
  PFEDIT_part_s* header_file = nullptr;
  if (PFEDIT_open_part(file.c_str(), &header_file) != 0) return PART_UNITS_UNKNOWN;
  PFEDIT_header_s header;
  PFEDIT_ask_header_info(header_file, &header);
  PFEDIT_close_part(header_file);
  return header.units;
}

std::string unit_label(int units) {
  switch (units) {
    case PART_UNITS_MM: return platform::translate("(Millimeter)");
    case PART_UNITS_INCH: return platform::translate("(Inch)");
    default: return platform::translate("(Unknown)");
  }
}

// The preview image base of a template part (its file without extension;
// for a PDM spec, the local resource file of the standard templates).
std::string preview_base(const std::string& file, int units) {
  const fs::path path(file);
  // A file such as "dir/mill.prt" becomes "dir/mill", to which the caller adds the preview
  // extension. A spec without extension is kept as it is unless the manager is active and it names
  // a standard template.
  if (path.has_extension()) return fs::path(file).replace_extension().string();
  if (!RTENV_ask_zqmanager_active()) return file;
  const std::optional<std::string> local = pdm_local_name(file);
  if (!local) return file;
  const char* base = ENV_translate_variable("ZQII_CAM_BASE_DIR");
  const char separator = fs::path::preferred_separator;
  // The variable's value is joined directly to "resource", so it must bring its own trailing
  // separator. "@DB/Turning_Vestran_inch/A" ends in english/Turning_Vestran; units other than
  // inch, unknown ones included, select the metric directory.
  return std::string(base ? base : "") + "resource" + separator + "template_part" + separator +
         (units == PART_UNITS_INCH ? "english" : "metric") + separator + *local;
}

void add_child_text(host::xml::Document* document, PAL_node_t parent, const char* name, const std::string& text) {
  PAL_node_t child = parent.append(document->create_element(name));
  child.append(document->create_text(text));
}

void add_entry(host::xml::Document* document, const std::string& name, const std::string& library_reference,
               const std::string& file, const std::string& type_template) {
  PAL_node_t palette = document->root();
  // Every entry is numbered again, so ids stay dense after a removal.
  int count = 0;
  for (PAL_node_t entry : palette.child_elements("PaletteEntry"))
    entry.set_attribute("id", "id" + std::to_string(count++));
  // After the loop count is the number of existing entries: with three of them, renumbered id0 to
  // id2, the new entry becomes id3.
  const std::string id = "id" + std::to_string(count);

  const int units = template_units(file);
  // Cut at a character boundary: half a UTF-8 character is no text the
  // palette document takes.
  const std::string label(platform::utf8_prefix(name + " " + unit_label(units), kLabelLimit));

  char preview[1024];
  const std::string base = preview_base(file, units);
  // The part file itself serves as the image until a preview file is found; the type is then
  // cleared, since the image is no longer a part.
  std::string image = file;
  const char* image_type = "ZQPart";
  // Guards the copy into the fixed buffer: a base of up to 1023 bytes fits with its terminator,
  // and a longer one keeps the part as the image.
  if (base.size() < sizeof preview) {
    std::strcpy(preview, base.c_str());
    std::error_code ignored;
    // The extension is added in place, so preview names the complete file when the test runs. The
    // error code overload makes an unreadable path count as no preview instead of throwing.
    if (CFI_add_extension(preview, sizeof preview, kPreviewImageKind) == 0 && fs::is_regular_file(preview, ignored)) {
      image = preview;
      image_type = nullptr;
    }
  }
  PAL_node_t entry = PAL_create_entry_node(document, id.c_str(), label.c_str(), image.c_str(), image_type);
  palette.append(entry);
  PAL_node_t presentation = entry.append(document->create_element("Presentation"));
  presentation.set_attribute("stretch", "no");
  // drop_template reads these children back by the same element names, so a renamed element must
  // be changed in both places.
  PAL_node_t data = entry.append(document->create_element("ObjectData"));
  data.set_attribute("class", kEntryClass);
  add_child_text(document, data, "Filename", file);
  add_child_text(document, data, "Libref", library_reference);
  add_child_text(document, data, "TypeTemplate", type_template);
}

// Answers 0 for a usable palette and 1 for a failure. The entries are added to the document's
// root, so the empty palette has to be created before the first add_entry.
int build_content(host::xml::Document* document, const char* spec) {
  if (!document || !spec) return 1;
  const std::optional<LibraryClass> c = checked_class(spec);
  if (!c) return 1;
  const std::string_view s = spec;
  // The title takes the spec up to the first bar: "mill|a|b" gives "Manufacturing - mill". Without
  // a bar find answers npos and the whole spec is used.
  const std::string title = "Manufacturing - " + std::string(s.substr(0, s.find('|')));
  PAL_node_t palette = PAL_create_empty_palette(document, title.c_str(), spec, kApplications);
  PAL_set_palette_image(palette, "rb_manufacturing_palette");
  // Without a work part the palette stays empty, which counts as success; the library is not
  // asked.
  if (PART_ask_work_part() == NULL_TAG) return 0;
  CAM_LIB_content_s content;
  // Here 0 means that the class was not found, the reverse of the status calls elsewhere in this
  // code.
  if (CAM_LIB_get_library_content(c->name.c_str(), &content) == 0) {
    mtErrorDialog(kPaletteTitle, {platform::translate_fill("Unable to load Manufacturing Palette for class\n\n%s\n",
                                                       {c->name}),
                                  "The specified class does not exist in the library."});
    return 1;
  }
  // The content lists run in parallel: index i of files, library_references and type_templates
  // describes one template.
  for (std::size_t i = 0; i < content.files.size(); ++i) {
    std::string name = CAM_LIB_get_simple_name(content.library_references[i].c_str());
    // With the manager active a library reference may give no simple name; the leaf of the part
    // file then serves as the label.
    if (name.empty() && RTENV_ask_zqmanager_active()) {
      std::string directory;
      PART_get_leaf(content.files[i].c_str(), &directory, &name);
    }
    add_entry(document, name, content.library_references[i], content.files[i], content.type_templates[i]);
  }
  return 0;
}

// Answers 0 when the drop is accepted and 1 when it is refused with a message. All checks work on
// a local copy, so a refused drop leaves an earlier parked one untouched.
int drop_template(PAL_node_t object_data) {
  const tag_t part = PART_ask_work_part();
  // A work part that already holds a setup cannot take another template. The setup's subtype only
  // chooses the message: 0 points to Manufacturing, other values to Inspection.
  if (const tag_t setup = RM_start_type_cycle_in_part(part, kSetupType); setup != NULL_TAG) {
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(setup, &type, &subtype);
    information_box("Template initialization",
                    subtype == 0 ? "The work part has already been initialized\nwith a manufacturing template.\n\n"
                                   "Use Application -> Manufacturing to switch\nto the Manufacturing module."
                                 : "The work part has already been initialized\nwith an inspection template.\n\n"
                                   "Use Application -> Inspection to switch\nto the Inspection module.");
    return 1;
  }
  DroppedTemplate dropped;
  // The file name is the one field that must be present. The results of the next two reads are not
  // tested, so an entry without them is still accepted.
  if (!PAL_ask_node_text(object_data, "Filename", &dropped.file) || dropped.file.empty()) {
    information_box(kPaletteTitle, "The palette entry does not contain a valid filename.\n");
    return 1;
  }
  PAL_ask_node_text(object_data, "Libref", &dropped.library_reference);
  PAL_ask_node_text(object_data, "TypeTemplate", &dropped.type_template);
  if (RTENV_ask_zqmanager_active()) {
    std::string decoded;
    // The name must both decode and turn out to be a managed part spec; a plain file path is
    // refused while the manager is active.
    if (ZQMGR_decode_cli_part_file(dropped.file.c_str(), &decoded) != 0 ||
        !ZQMGR_is_zqmanager_part_spec(decoded.c_str())) {
      information_box(kPaletteTitle,
                      "The palette entry refers to a part file outside Quorradine\nwhich cannot be opened in this session.");
      return 1;
    }
  }
  dropped.dropped = true;
  g_template = std::move(dropped);  // a second drop replaces the first
  // Comes after the template is parked, so that whatever the button starts can already fetch it.
  MB_activate_button(MB_ask_main_menubar(), kManufacturingButton);
  return 0;
}

// The welcome page at the first event of the main loop, once the toolkit is
// up; the callback then removes itself.
EVT_event_cb_id_t g_first_event = 0;

void first_event(int /*type*/, void* /*data*/) {
  // Returning here keeps the callback registered, so the test is repeated at the next event until
  // the toolkit is ready and the main context is current.
  if (!MT_is_initialized() || EVT_loop_ask_current_context() != 1) return;
  // Removed before the welcome screen opens, so that events handled during the opening cannot come
  // back here and open it twice.
  EVT_remove_event_cb(g_first_event);
  g_first_event = 0;
  UI_CAM_activate_welcome_screen();
}

// ---- the wizard ------------------------------------------------------------------

// Loads the wizard library once: the support module first, then the CAM
// module with the two entry points. False (and nothing kept) when either
// module or entry point is missing.
bool load_wizard_library() {
  if (g_library.init && g_library.ask) return true;
  std::string error;
  LDR_handle_t support = LDR_load_image(kSupportModule, &error);
  // The CAM module is tried only when the support module was loaded; otherwise both entry points
  // are expected to be missing and the failure branch follows.
  LDR_handle_t cam = support ? LDR_load_image(kCamModule, &error) : nullptr;
  auto init = reinterpret_cast<WIZCAM_init_module_fn>(LDR_FindSymbol(cam, "WIZCAM_init_module"));
  auto ask = reinterpret_cast<WIZCAM_ask_wizard_fn>(LDR_FindSymbol(cam, "WIZCAM_ask_wizard"));
  if (!init || !ask) {
    // Unloads in the reverse order of loading. g_library is still empty at this point, so a later
    // call tries the whole load again.
    if (cam) LDR_unload_image(cam);
    if (support) LDR_unload_image(support);
    ERROR_note(__FILE__, __LINE__, "the wizard library cannot be loaded: " + error);
    return false;
  }
  g_library = {support, cam, init, ask};
  return true;
}

// The template part spec of a name; nullopt when there is none.
std::optional<std::string> real_template_name(const char* template_name) {
  if (!template_name || !*template_name) return std::nullopt;
  // The part units choose the directory, so one template name can stand for an inch part or a
  // metric part.
  const char* directory = PART_ask_units() == PART_UNITS_INCH ? "$ZQII_CAM_TEMPLATE_PART_ENGLISH_DIR"
                                                               : "$ZQII_CAM_TEMPLATE_PART_METRIC_DIR";
  std::string file = template_name;
  // The extension is needed to find the file and is dropped again from the result: "mill" is
  // looked up as "mill.prt" and gives the directory path ending in "mill".
  if (!fs::path(file).has_extension()) file += ".prt";
  std::string path;
  if (CAM_FILE_make_filename(directory, file.c_str(), &path) != CAM_FILE_kOk) return std::nullopt;
  std::string spec = fs::path(path).replace_extension().string();
  if (RTENV_ask_zqmanager_active()) {
    std::string item, revision;
    // A managed part is named by item and revision, for example "item/A", cut to 164 bytes. If
    // decoding fails or either half is empty, the path without extension stays in use.
    if (ZQMGR_decode_part_filename(path.c_str(), &item, &revision) == 0 && !item.empty() && !revision.empty()) {
      spec = item + "/" + revision;
      if (spec.size() > kSpecLimit) spec.resize(kSpecLimit);
    }
  }
  return spec;
}

// The configuration file: the name in the custom directory, else in the
// configuration directory; nullopt when neither holds a valid file.
std::optional<std::string> configuration_file(const char* name) {
  if (!name || !*name) return std::nullopt;
  for (const char* directory : {"$ZQII_CAM_CUSTOM_DIR", "$ZQII_CAM_CONFIG_DIR"}) {
    std::string path;
    if (CAM_FILE_make_filename(directory, name, &path) == CAM_FILE_kOk && CAM_validate_file_spec(path.c_str()) == CAM_FILE_kOk)
      return path;
  }
  return std::nullopt;
}

// The option set's template name of a spec ("dir/name"): the name
// for a part of the set's template directory, else the part file's path.
std::string option_set_name(const ZQS::Cam::OptionSet& set, const fs::path& spec) {
  std::error_code ignored;
  // Canonical paths make different spellings of one directory compare equal. With the set's
  // directory "/t/metric", the spec "/t/metric/mill" gives "mill", whereas "/u/mill" gives
  // "/u/mill.prt".
  const fs::path dir = fs::weakly_canonical(spec.parent_path(), ignored);
  if (!set.AskTemplateDirectory().empty() && dir == fs::weakly_canonical(set.AskTemplateDirectory(), ignored))
    return spec.filename().string();
  return fs::weakly_canonical(fs::path(spec.string() + ".prt"), ignored).string();
}

}  // namespace

// ---- interfaces ------------------------------------------------------------------

void UI_CAM_pal__add_entry(host::xml::Document* document, const std::string& name,
                           const std::string& library_reference, const std::string& file,
                           const std::string& type_template) {
  add_entry(document, name, library_reference, file, type_template);
}

void UI_CAM_pal_init_module() {
  PAL_entry_class_data_s entry;
  PAL_init_entry_class_data(&entry);
  entry.name = kEntryClass;
  entry.description = "Manufacturing Setup Templates";
  entry.image = kImage;
  entry.drop_handler = &drop_template;
  PAL_register_entry_class(&entry);

  PAL_dynamic_module_data_s module;
  PAL_init_dynamic_module_data(&module);
  module.name = kModule;
  module.presentation = "CAMPalPresentation";
  module.image = kImage;
  module.availability = &palette_available;
  module.content_builder = &build_content;
  PAL_register_dynamic_palette_module(&module, kInteractionDrag);

  // The id is kept because first_event needs it to remove its own registration.
  g_first_event = EVT_add_event_cb(EVT_CALLBACK_EVENT, &first_event, nullptr);
}

PAL__window_info_s* UI_CAM_pal_setup_palette(char* class_spec) {
  // Checks the class before a window is created. checked_class has already named the class in its
  // own message, so a second box follows here. build_content repeats the check when it fills the
  // palette.
  if (!checked_class(class_spec)) {
    mtErrorDialog(kPaletteTitle, {"Unable to load Manufacturing palette."});
    return nullptr;
  }
  return PAL_create_dynamic_window(kModule, class_spec);
}

// Hands a parked drop out once: the strings are copied and the static is cleared, so a second call
// answers false. On false the out pointers are not written. The caller owns the copies.
bool UI_CAM_pal_get_dropped_node(char** file, char** library_reference, char** type_template) {
  if (!g_template.dropped) return false;
  set_out(file, g_template.file);
  set_out(library_reference, g_template.library_reference);
  set_out(type_template, g_template.type_template);
  g_template = {};
  return true;
}

int UI_CAM_pal_handle_wizard(char* data, char* configuration, char* template_name) {
  return platform::callback_boundary(__FILE__, __LINE__, [&] {
    // A failed load shows no message at this point; UI_CAM_pal_start_wizard tries again and
    // reports it.
    if (load_wizard_library()) g_library.init();
    if (std::string_view(UI_APP_ask_current_application_name()) == kManufacturing)
      return UI_CAM_pal_start_wizard(data, configuration, template_name);
    // Outside Manufacturing the request is filled locally and parked only once the template is
    // known to exist, so a bad name answers -1 and keeps an earlier request.
    DroppedWizard request;
    request.data = data ? data : "";
    request.configuration = configuration_file(configuration);
    const std::optional<std::string> spec = real_template_name(template_name);
    if (!spec) {
      error_box(kWizardTitle, kNoWizardTemplate);
      return -1;
    }
    request.template_spec = *spec;
    request.dropped = true;
    g_wizard = std::move(request);
    MB_activate_button(MB_ask_main_menubar(), kManufacturingButton);
    return 0;
  }, [](const host::Error& error) {
    // After an error that is not severe the wizard application is reset and the parked request
    // dropped, so that a half-started wizard is not picked up later. A severe error skips this.
    if (error.code() != host::kSevereErrorCode) {
      UI_ZID_art_wizard_app(nullptr);
      g_wizard = {};
    }
  });
}

// Answers kWizardNotFound when the template name cannot be resolved, 0 when the library or the
// template cannot be loaded, and otherwise what the wizard library's ask function returns.
int UI_CAM_pal_start_wizard(char* data, char* configuration, char* template_name) {
  const std::optional<std::string> spec = real_template_name(template_name);
  if (!spec) {
    error_box(kWizardTitle, kNoWizardTemplate);
    return kWizardNotFound;
  }
  if (!load_wizard_library()) {
    error_box(kWizardTitle, kNoWizardLibrary);
    return 0;
  }
  ZQS::Cam::OptionSet* set = ZID_arssion_ask_option_set(ZID_arssion_ask_current());
  const fs::path spec_path(*spec);
  int result = 0;
  if (set) {
    const std::string directory = spec_path.parent_path().string();
    const std::string name = spec_path.filename().string();
    // Asks first, so that a template already loaded is not loaded a second time.
    result = set->AskTemplatePartLoaded(directory.c_str(), name.c_str());
    if (result != OPT_TEMPLATE_IS_LOADED) result = set->LoadTemplatePart(directory.c_str(), name.c_str());
  }
  switch (result) {
    case OPT_TEMPLATE_LOADED:
    case OPT_TEMPLATE_IS_LOADED:
    case OPT_TEMPLATE_SAME_NAME_LOADED:
    case OPT_TEMPLATE_RELOADED:
      // All four results above mean that the set holds the template. It is made active before the
      // wizard is asked, under the name the option set uses, while the wizard gets the full spec.
      set->SetActiveTemplatePart(option_set_name(*set, spec_path).c_str());
      return g_library.ask(data, configuration, spec->c_str());
    default:
      error_box(kWizardTitle, kNoWizardTemplate);
      return 0;
  }
}

// Leaves the request parked, so repeated calls give fresh copies, each owned by the caller. Use
// the variant with reset to consume it.
bool UI_CAM_pal_get_dropped_wizard(char** data, char** configuration, char** template_name) {
  if (!g_wizard.dropped) return false;
  set_out(data, g_wizard.data);
  if (configuration) *configuration = g_wizard.configuration ? handed_over(*g_wizard.configuration) : nullptr;
  set_out(template_name, g_wizard.template_spec);
  return true;
}

bool UI_CAM_pal_get_dropped_wizard_and_reset(char** data, char** configuration, char** template_name) {
  if (!UI_CAM_pal_get_dropped_wizard(data, configuration, template_name)) return false;
  // Cleared only after the copies were made; a call without a parked request changes nothing.
  g_wizard = {};
  return true;
}

char* UI_CAM_pal_get_real_template_name(const char* template_name) {
  const std::optional<std::string> spec = real_template_name(template_name);
  // Null means that the name was empty or no file name could be made from it; otherwise the caller
  // frees the string.
  return spec ? handed_over(*spec) : nullptr;
}

void UI_CAM_pal_forget_for_testing() {
  g_template = {};
  g_wizard = {};
  // The CAM module goes before the support module it was loaded after. Clearing g_library makes
  // the next use load both again.
  if (g_library.cam) LDR_unload_image(g_library.cam);
  if (g_library.support) LDR_unload_image(g_library.support);
  g_library = {};
  g_first_event = 0;
}
