/*
 * Carries out small jobs for the CAM dialogs by calling the host: it runs a component's dialog and
 * the plane dialog, asks for confirmation, opens HTML pages, walks the links behind a plane or
 * component, writes labelled lines to the listing window and warns about bad names. Apart from a
 * constant word table, the functions keep nothing of their own between calls. The dialog mode, the
 * legacy menu state and the journal recording belong to the host, so the mode is set just before a
 * dialog and the other two are put back afterwards. UI_CAM_message_lines splits a finished text
 * into dialog lines, so translation comes before it.
 */
#include "framework/ui_cam_util.hpp"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <iomanip>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/CamUI_CstdDataObject.hpp"
#include "framework/ui_ccsh.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/geometry_display.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/geom/plane.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/toolkit/roles.hpp"
#include "host/toolkit/web_browser.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/uifw.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {

constexpr const char* kBuilderDataObjectClass = "ZQS::CamUI::CstdBuilderDataObject";

// Asking first keeps an object that is already logged from being logged a second time; the dialog
// loop calls this before each round and again after a user exit.
void log_unless_logged(ZQS::CamUI::CstdDataObject* data) {
  if (!data->IsLogged()) OM__log(data);
}

bool is_builder_data_object(const ZQS::CamUI::CstdDataObject* data) {
  const int builder_class = OM_ask_class_id(kBuilderDataObjectClass);
  // A negative class id counts as "not a builder", and the id is tested first so that
  // OM_is_object_of_class is not asked about it.
  return builder_class >= 0 && OM_is_object_of_class(data, builder_class);
}

constexpr const char* kUserExitErrorTitle = "User-Defined Operation Error";

// Runs the user exit of a user-defined operation. An error is shown; the
// operation decides by its code whether it ends the dialog.
void run_user_exit(PARAM* operation) {
  platform::callback_boundary(__FILE__, __LINE__, [&] { UDOP_run_user_exit(operation); }, [&](const host::Error& error) {
    // The message is shown before the operation is asked, so the user sees the reason even when
    // the error then ends the dialog.
    mtErrorDialog(kUserExitErrorTitle, UI_CAM_message_lines(ERROR_decode(error.code())));
    if (UDOP_ask_error_ends_dialog(operation, error.code())) throw error;
  });
}

}  // namespace

namespace {

// The navigator's menubar follows what the dialog may have changed.
void update_navigator_menus() {
  const UI_CAM_navigator_services_s* services = UI_CAM_ask_navigator_services();
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  // The service table, its function pointer and the navigator are each tested, so the refresh is
  // silently left out when one of them is null.
  if (services && services->update_menu_availability && ont) services->update_menu_availability(ont);
}

}  // namespace

// Shows the dialog of the data's parameter object, again and again while a rebuild is asked for,
// and returns the answer of the last round. Missing data or a missing object counts as Cancel.
int UI_CAM_run_component_dialog(ZQS::CamUI::CstdDataObject* data) {
  if (!data) return UIFW_ANSWER_CANCEL;
  PARAM* param = data->GetParamObject();
  if (!param) {
    update_navigator_menus();
    return UIFW_ANSWER_CANCEL;
  }
  const std::string own_class = data->GetUiClassName();
  // A class name set on the data object wins; only an empty one falls back to the name belonging
  // to the parameter object's class.
  const std::string class_name = own_class.empty() ? PARAM_ask_ui_class_name(param) : own_class;
  int answer = UIFW_ANSWER_CANCEL;
  do {
    log_unless_logged(data);
    // Cleared before the dialog opens, so only a request made during this round, by the dialog or
    // the user exit, repeats the loop. A flag left set would show the dialog again without end.
    data->SetRebuildDialog(false);
    UIFW_set_mode(UIFW_MODE_BUILDER_COMMAND);
    answer = data->IsUndoEnabled() ? UIFW_edit_with_undo_command(class_name.c_str(), data)
                                   : UIFW_edit_command(class_name.c_str(), data);
    // The exit runs after the dialog has returned but before the loop condition is read, so a
    // rebuild requested by the exit still brings the dialog back.
    if (data->IsUserExitPending()) {
      // Every user-defined operation class (UDMOP, UDLOP, UDWOP derive from UDOP) has its exit.
      if (CAM_is_of_class(param, CAM_CLASS_UDOP)) run_user_exit(param);
      log_unless_logged(data);
      // Cleared also when the object is no user-defined operation; otherwise the request would
      // still be pending in the next round.
      data->SetUserExitPending(false);
    }
  } while (data->IsRebuildDialog());
  // Only the last answer counts: OK with a rebuild followed by Cancel still unloads. Builder data
  // objects are exempt, and data that is not loaded is left alone.
  if (answer == UIFW_ANSWER_CANCEL && CSO_ask_data_loaded(param) && !is_builder_data_object(data))
    CSO_unload_data(param);
  // Comes after the unloading, so that the menus are worked out from the final state of the
  // object.
  update_navigator_menus();
  return answer;
}

namespace {

constexpr int kFirstToolPathAction = 0;
constexpr int kLastToolPathAction = 3;

ZQS::UIFW::IPathGenerator* open_operation_dialog() {
  // The cast gives null both when no component is open and when the open one is no path generator,
  // so callers need a single test.
  return dynamic_cast<ZQS::UIFW::IPathGenerator*>(UIFW_ask_current_component());
}

}  // namespace

// True means that the action was handed to the open dialog, not that it succeeded. Actions outside
// 0 to 3 are refused before the dialog is looked up.
bool UI_CAM_trigger_toolpath_action(int action) {
  if (action < kFirstToolPathAction || action > kLastToolPathAction) return false;
  ZQS::UIFW::IPathGenerator* dialog = open_operation_dialog();
  if (!dialog) return false;
  dialog->DoToolPathAction(action);
  return true;
}

bool UI_CAM_is_operation_dialog_open() { return open_operation_dialog() != nullptr; }

// A null operation answers true without a warning, so a caller that goes on to use the operation
// still has to test the pointer itself.
bool UI_CAM_is_operation_available(PARAM* operation) {
  if (!operation || !OPR_ask_unavailable(operation)) return true;
  constexpr const char* kIndent = "          ";
  mtWarningDialog("Operation Edit",
                  {platform::translate("The following operation is a type that is not available\n in this release."),
                   kIndent + operation->name(), platform::translate("The operation cannot be edited or generated.")});
  return false;
}

namespace {

constexpr std::size_t kMessageNameLength = 132;
constexpr const char* kUnlinkFormat = "%s instance will be unlinked.";
constexpr const char* kEditAllFormat =
    "All instances of operation %s will be edited.\nTo unlink, set Unlink Instances under Preferences.";

std::string format_with_name(const char* format, const std::string& name) {
  // The limit counts bytes: of a 140-byte name the first 132 go into the text. The view points
  // into the name, which must live until the text is filled.
  return platform::translate_fill(format, {std::string_view(name).substr(0, kMessageNameLength)});
}

const std::vector<std::string> kOkCancel = {"OK", "Cancel"};

}  // namespace

// Tells whether the edit may go on. With unlinking switched on the answer is true in every case,
// and Cancel merely leaves the operation linked; with it switched off, Cancel stops the edit.
bool UI_CAM_confirm_link_instance(PARAM* object) {
  if (CP_ask_if_unlink_instance()) {
    // Objects that are no operations have no instance to unlink here, so they pass without a
    // question.
    if (!OPR_is_operation(object)) return true;
    const int answer = MT_message_dialog(host::MessageKind::Warning, "Unlink",
                                         UI_CAM_message_lines(format_with_name(kUnlinkFormat, object->name())),
                                         kOkCancel);
    if (answer == MT_ANSWER_OK) OPR_unlink_instance(object);
    return true;
  }
  // The null test matters only on this path, where the object's kind has not been checked; a null
  // object puts an empty name into the text.
  const std::string name = object ? object->name() : std::string();
  const int answer = MT_message_dialog(host::MessageKind::Information, "Information",
                                       UI_CAM_message_lines(format_with_name(kEditAllFormat, name)), kOkCancel);
  return answer == MT_ANSWER_OK;
}

namespace {

constexpr int kWebBrowser = 1001;
constexpr const char* kTutorialPage = "cam_vestran";
constexpr const char* kDefaultLanguage = "english";

// The page file under the CAM base directory, in the user's language.
std::string page_file(const std::string& page) {
  const char* base = ENV_translate_variable("ZQII_CAM_BASE_DIR");
  // An empty path is the sign for "no page", which show_page tests before it touches the file
  // system.
  if (!base) return {};
  const char* language = ENV_translate_variable("ZQII_LANG");
  const char separator = std::filesystem::path::preferred_separator;
  // No separator is put after the base directory, so the variable has to end with one: "/cam/" and
  // the page "cam_vestran" give "/cam/html_files/english/cam_vestran.html" when no language is
  // set.
  return std::string(base) + "html_files" + separator + (language ? language : kDefaultLanguage) + separator + page +
         ".html";
}

void show_page(const std::string& page) {
  const std::string file = page_file(page);
  std::error_code ignored;
  // The error_code form reports a failed file query as false instead of throwing, so a page that
  // cannot be found leaves the browser closed.
  if (file.empty() || !std::filesystem::is_regular_file(file, ignored)) return;
  MT_activate_web_browser(kWebBrowser);
  MT_display_url(file.c_str());
}

}  // namespace

void UI_CAM_activate_welcome_screen() {
  const char* role = LAYUI_ask_last_role_filename();
  // The default role is asked for only when the host answers null; an empty name from either
  // source ends the call without a page.
  if (!role) role = ENV_translate_variable("ZQII_DEFAULT_ROLE");
  if (!role || !*role) return;
  // The page is named after the role file without directory and last extension: "roles/mill.abc"
  // asks for the page "mill".
  show_page(std::filesystem::path(role).stem().string());
}

void UI_CAM_activate_tutorial() { show_page(kTutorialPage); }

namespace {

constexpr const char* kPlaneDialogClass = "UICOMP_plane_dialog";
constexpr double kPlaneDisplaySize = 0.3;
constexpr int kLegacyResponseOffset = 5;  // OK -2 gives 3, Back -3 gives 2, Cancel -4 gives 1

constexpr int kUtilInterfaceMissingError = 1540002;  // a host interface the call needs is missing

// The plane belongs to the caller, which has to delete it; UI_CAM_plane_contructor does so after
// pausing the recording around its whole life.
tag_t create_temporary_plane() {
  UI_PLANE_options_s options;
  UI_PLANE_init_options(&options);
  auto* planes =
      dynamic_cast<ZQS::JAM::PlaneCollection*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("PlaneCollection"));
  if (!planes) ERROR_raise(kUtilInterfaceMissingError, __FILE__, __LINE__, "the interface PlaneCollection is missing");
  return planes->CreatePlane(options);
}

}  // namespace

namespace {
// Saves the legacy menu state into the caller's words and makes them the
// current state again on every way out, an exception's included (the
// plane dialog must not leave the caller's menus in another state). A null
// array saves and restores nothing.
class MenuStateSave {
 public:
  // Only the pointer is kept, so the caller's array must outlive this object and still hold the
  // saved words when it is destroyed.
  explicit MenuStateSave(int* state) : state_(state) {
    if (state_) mbtex(state_);
  }
  ~MenuStateSave() {
    if (state_) mbtin(state_);
  }
  // A copy would put the menu state back a second time, at the end of its own life.
  MenuStateSave(const MenuStateSave&) = delete;
  MenuStateSave& operator=(const MenuStateSave&) = delete;

 private:
  int* state_;
};
}  // namespace

// Runs the dialog on an existing plane and returns the raw toolkit answer. The plane stays the
// caller's, whatever the answer is.
int UI_CAM_run_plane_dialog(tag_t plane) {
  ZQS::UICOMP::InitData* data = ZQS::UICOMP::InitDataFactory::Create(plane);
  // Owns the start data, so it is released also when the dialog call throws.
  const OM_owned_ptr<ZQS::OM::Object> delete_data(data);
  UIFW_set_mode(UIFW_MODE_BUILDER_COMMAND);
  const int answer = UIFW_edit_command(kPlaneDialogClass, data);
  if (host::context().debugFlag("SO")) {
    char line[96];
    std::snprintf(line, sizeof line, "SO plane tag of UICOMP_plane (ui_cam_util) is %d", static_cast<int>(plane));
    host::context().appendLog(line);
  }
  return answer;
}


// Lets the user define a plane on a temporary entity and hands back only its numbers; the entity
// is gone on return. The dialog's negative answer is shifted into the positive response of the
// legacy callers.
void UI_CAM_plane_contructor(int* /*unused*/, int* menu_state, int* response, double orientation[9],
                             double origin[3]) {
  // Declared first and so destroyed last: the menus are put back after the plane is deleted and
  // the recording resumed, also when the stored error is thrown.
  MenuStateSave menu(menu_state);
  JAM_pause_recording();
  tag_t plane = NULL_TAG;
  int answer = UIFW_ANSWER_CANCEL;
  // The error is caught and held rather than passed on, because the deletion and
  // JAM_resume_recording below must run on both paths.
  const std::optional<host::Error> failure = platform::error_of(__FILE__, __LINE__, [&] {
    plane = create_temporary_plane();
    answer = UI_CAM_run_plane_dialog(plane);
    // Zeroed once the dialog has returned, so any answer but OK yields zeros. If creating the
    // plane or running the dialog fails, both arrays keep what the caller had in them.
    std::fill_n(origin, 3, 0.0);
    std::fill_n(orientation, 9, 0.0);
    if (answer == UIFW_ANSWER_OK) {
      PLANE_ask_origin_and_matrix(plane, origin, orientation);
      // The caller suppresses the display by a 1 in this word; without a menu array the plane is
      // displayed.
      if (!menu_state || menu_state[LEGACY_DISPLAY_WORD] != 1) CAM_GEOMETRY_TYPE_display(plane, kPlaneDisplaySize);
    }
  });
  // The plane goes and the recording resumes before an error goes on.
  if (plane != NULL_TAG) {
    // Deletion takes two steps: the plane is first noted for deletion, then the noted deletion is
    // carried out. A plane that was never created skips both.
    UPDATE_log_entity_to_delete(plane);
    UPDATE_do_delete_no_update();
  }
  JAM_resume_recording();
  // On this way out the response is not written, so a caller that catches the error must not read
  // it.
  if (failure) throw *failure;
  *response = answer + kLegacyResponseOffset;
}

namespace {

// The linked objects of the component that have a tag.
std::vector<tag_t> linked_objects(UICOMP* component) {
  // Stays empty when the component has no link manager, which callers treat the same as having no
  // links.
  std::vector<tag_t> objects;
  const LinkSelectionManager* links = Comp_GetLinkSelectionManager(component);
  if (!links) return objects;
  for (tag_t object : links->GetLinkedObjects())
    if (object != NULL_TAG) objects.push_back(object);
  return objects;
}

void set_body_visibility(tag_t feature, bool visible) {
  const tag_t body = FREC_ask_body_eid(feature);
  // A feature without a body has nothing to show or hide and is passed over without an error.
  if (body == NULL_TAG) return;
  if (visible)
    DSS_ATTR_unblank_objects(1, &body);
  else
    DSS_ATTR_blank_objects(1, &body);
}

}  // namespace

// Gives every linked object the same name and hides its body. UI_ZID_art_wave_link_visibility can
// show the bodies again.
void UI_ZID_art_wave_link_name(UICOMP* component, const char* name) {
  const std::vector<tag_t> objects = linked_objects(component);
  // Tested before the interface is fetched, so a call with nothing to rename cannot raise the
  // missing-interface error.
  if (objects.empty() || !name) return;
  auto* iqy = dynamic_cast<ZQS::JAM::IQYObject*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("IQYObject"));
  if (!iqy) ERROR_raise(kUtilInterfaceMissingError, __FILE__, __LINE__, "the interface IQYObject is missing");
  for (tag_t object : objects) {
    iqy->SetName(object, name);
    set_body_visibility(object, false);
  }
}

void UI_ZID_art_wave_link_visibility(UICOMP* component, bool visible) {
  for (tag_t object : linked_objects(component)) set_body_visibility(object, visible);
}

// Lists the inter-part links among the objects that generate a plane. A null tag, a failed type
// query and an entity of another type all give an empty list.
std::vector<UI_CAM_plane_link_s> UI_CAM_ask_wave_links_of_plane(tag_t plane) {
  std::vector<UI_CAM_plane_link_s> links;
  int type = 0;
  int subtype = 0;
  if (plane == NULL_TAG || RM_ask_entity_type_and_subtype(plane, &type, &subtype) != 0 || type != ENTITY_PLANE)
    return links;
  auto* planes = dynamic_cast<ZQS::JAM::IPlane*>(ZQS::JAM::ClassInitializer::GetUnjournalledInterface("IPlane"));
  if (!planes) ERROR_raise(kUtilInterfaceMissingError, __FILE__, __LINE__, "the interface IPlane is missing");
  for (tag_t generator : planes->AskGeneratingObjects(plane)) {
    const tag_t feature = MOD_UI_ask_feature_of_gen_obj(generator);
    tag_t linked = NULL_TAG;
    // The order matters: the feature is checked for null before it is asked about its link, and
    // the last call fills in the linked object. A link whose parameters cannot be read is left
    // out.
    if (feature == NULL_TAG || !FREC_is_inter_part_link(feature) || !FREC_ask_link_parameters(feature, &linked))
      continue;
    links.push_back({generator, feature, linked, FREC_ask_referencing_objects(feature)});
  }
  return links;
}

void UI_CAM_clean_wave_link_of_plane(tag_t plane) {
  // The links are found as the cleaning would need them; the cleaning itself
  // is not decided, so the plane, its links and their users stay as they are.
  static_cast<void>(UI_CAM_ask_wave_links_of_plane(plane));
}

void UI_CAM_load_type_template(ZID_arssion* session, SETUP* setup) {
  if (session) session->LoadTypeTemplate(setup);
}

void UI_CAM_remove_mcs_display() {
  bool shown = false;
  // The display goes only when the toggle was read successfully and is off; if the query fails, it
  // stays as it is.
  if (MB_ask_toggle_state(MB_BUTTON_MCS_VISIBILITY, &shown) == 0 && !shown) MCS_remove_display();
}

// Turns an internal name into a readable title: "MILL_mcs_2D" first becomes "Mill Mcs 2d", then
// the known abbreviations are raised to give "Mill MCS 2D".
std::string UI_CAM_convert_name(const std::string& name) {
  // Entries must be spelled as the first loop leaves a word, since the search is case-sensitive: a
  // capital at the start, but a small letter after a digit, as in "2d".
  static const std::vector<std::string> kAbbreviations = {"Mcs", "Wedm", "Hsm", "Fbm", "Od", "Id",
                                                          "2d",  "3d",   "Cb",  "Cs",  "Zz", "Xyzc",
                                                          "Nc",  "Shcs", "Vc",  "Mw",  "Mct"};
  std::string out = name;
  bool word_start = true;
  for (char& c : out) {
    // The character functions of the C library are undefined for negative values, which a plain
    // char can have for bytes outside ASCII.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      c = static_cast<char>(word_start ? std::toupper(u) : std::tolower(u));
      word_start = false;
    } else if (c == '_') {
      c = ' ';
      word_start = true;
    } else if (std::isdigit(u)) {
      // A digit takes up the start of the word, so the letter after it becomes small.
      word_start = false;
    } else {
      // Any other character, such as a dash or a blank, is kept and starts a new word: "face-mill"
      // becomes "Face-Mill".
      word_start = true;
    }
  }
  for (const auto& abbreviation : kAbbreviations) {
    const auto at = out.find(abbreviation);
    if (at == std::string::npos) continue;
    for (std::size_t i = 0; i < abbreviation.size(); ++i)
      out[at + i] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[at + i])));
  }
  return out;
}

namespace {

// One row of a value-to-text table. The texts are untranslated literals; translation happens when
// a line is listed.
struct Choice {
  int value;
  const char* text;
};

// Returns the text of the first row with the value. Callers pass null as the fallback when they
// must tell a missing value from a listed one.
const char* text_of(const Choice* table, std::size_t size, int value, const char* otherwise) {
  for (std::size_t i = 0; i < size; ++i)
    if (table[i].value == value) return table[i].text;
  return otherwise;
}

// Takes the length from the array type, so a row added to a table is searched without a count to
// maintain.
template <std::size_t N>
const char* text_of(const Choice (&table)[N], int value, const char* otherwise) {
  return text_of(table, N, value, otherwise);
}

// Expects raw table texts, since both label and value are converted here; a value that is already
// translated goes to the listing window directly.
void list_string(const char* label, std::string_view value) {
  base_ListWin_OutputString(platform::translate(label).c_str(), platform::display_label(value).c_str());
}

void list_real(const char* label, double value) { base_ListWin_OutputReal(platform::translate(label).c_str(), value); }

constexpr Choice kMaterialSides[] = {{1, "##36Left"}, {2, "##34Right"}};
constexpr Choice kToolLocations[] = {{0, "##129On"}, {1, "Tanto"}, {2, "Contact"}};
// The leading blank separates the unit from the number, because UI_CAM_list_feed_rate joins the
// two without one.
constexpr Choice kFeedUnits[] = {{UI_CAM_FEED_UNIT_NONE, " None"}, {UI_CAM_FEED_UNIT_IPM, " ipm"},
                                 {UI_CAM_FEED_UNIT_IPR, " ipr"}};
constexpr Choice kEntityTypes[] = {{ENTITY_LINE, "Line"}, {ENTITY_ARC, "Arc"}, {ENTITY_CONIC, "Connic"},
                                   {ENTITY_SPLINE, "##42Spline"}};
constexpr Choice kConicSubtypes[] = {{CONIC_ELLIPSE, "Ellipse"}, {CONIC_PARABOLA, "Parabola"},
                                     {CONIC_HYPERBOLA, "Hyperbola"}};
// Edge curves named after the kernel's token of their class.
constexpr Choice kKernelCurves[] = {{PX_CURVE_LINE, "Line"},
                                    {PX_CURVE_CIRCLE, "Circle/Arc"},
                                    {PX_CURVE_ELLIPSE, "Ellipse"},
                                    {PX_CURVE_INTERSECTION, "Intersection Curve"},
                                    {PX_CURVE_BCURVE, "B-curve Spline"},
                                    {PX_CURVE_TOLERANT, "Tolerant Curve"}};
// Kept apart from the kernel curves because these are listed by their text alone, without a class
// token in front.
constexpr Choice kOtherEdgeCurves[] = {{PX_CURVE_FOREIGN, "Foreign Curve"},
                                       {PX_CURVE_CONSTANT_PARAMETER, "Constant Parameter Curve"},
                                       {PX_CURVE_TRIM, "Trim Curve"}};

constexpr const char* kSolidEdge = "##06Edge of a Solid Body";
constexpr const char* kUnknown = "Unknown";
constexpr const char* kFeedLabel = "Cut Feed Rate               ";

constexpr const char* kNameTitle = "Invalid Name";

void list_edge_curve(tag_t edge) {
  int curve_class = PX_curve_ask_type(edge);
  if (const char* kernel = text_of(kKernelCurves, curve_class, nullptr)) {
    // Token and translated name are joined to one value, such as the token followed by " -
    // Circle/Arc". As it is translated already, it bypasses list_string.
    std::string text = std::string(PX_curve_class_token(curve_class)) + " - " + platform::translate(kernel);
    base_ListWin_OutputString(platform::translate("Entity Subtype").c_str(), text.c_str());
    return;
  }
  list_string("Entity Subtype", text_of(kOtherEdgeCurves, curve_class, kUnknown));
}

void show_name_warning(const std::string& text) { mtWarningDialog(kNameTitle, UI_CAM_message_lines(text)); }

}  // namespace

// Splits at line breaks and returns at least one line. Empty lines inside are kept, so "a\n\nb"
// gives three lines.
std::vector<std::string> UI_CAM_message_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      // A break at the very end adds no empty line: "a\n" gives just "a". An empty text still
      // gives one empty line.
      if (start < text.size() || lines.empty()) lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

void UI_CAM_list_material_side(int side) { list_string("Material Side", text_of(kMaterialSides, side, kUnknown)); }
void UI_CAM_list_tool_location(int location) {
  list_string("Tool Location", text_of(kToolLocations, location, kUnknown));
}

void UI_CAM_list_tolerances(double intol, double outtol) {
  list_real("Intol", intol);
  list_real("Outtol", outtol);
}

void UI_CAM_list_side_stock(double stock) { list_real("Side Stock", stock); }
void UI_CAM_list_blank_distance(double distance) { list_real("Blank Distance", distance); }
void UI_CAM_list_eid(int eid) { base_ListWin_OutputInteger(platform::translate("Eid").c_str(), eid); }

void UI_CAM_list_feed_rate(double value, int unit) {
  std::string label = platform::translate(kFeedLabel);
  const char* unit_text = text_of(kFeedUnits, unit, nullptr);
  // For an unknown unit the number is left out as well, as it would mean nothing without its unit.
  if (!unit_text) {
    base_ListWin_OutputLine((label + platform::translate(kUnknown)).c_str());
    return;
  }
  std::string translated_unit = platform::translate(unit_text);
  // The label, the value as "%22.4f", the unit.
  std::ostringstream line;
  // The width applies to the next output only, here the value: 1.5 is printed as 16 blanks and
  // "1.5000", then the unit follows unpadded.
  line << label << std::setw(22) << std::fixed << std::setprecision(4) << value << translated_unit;
  base_ListWin_OutputLine(line.str().c_str());
}

void UI_CAM_list_entity_type(tag_t entity) {
  if (entity == NULL_TAG) return;
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(entity, &type, &subtype);
  if (type == ENTITY_SOLID) {
    // Of solids only edges are listed; for other subtypes nothing is written, not even the type
    // line.
    if (subtype != SOLID_EDGE) return;
    list_string("Entity Type", kSolidEdge);
    list_edge_curve(entity);
    return;
  }
  list_string("Entity Type", text_of(kEntityTypes, type, kUnknown));
  if (type != ENTITY_CONIC) return;
  // An unknown conic subtype drops the line, whereas an unknown edge curve is listed as "Unknown".
  if (const char* conic = text_of(kConicSubtypes, subtype, nullptr)) list_string("Entity Subtype", conic);
}

bool UI_CAM_debug_continue_dialog(const char* title) {
  // Equals the position of "Yes" in the option list below, so the two must be changed together.
  constexpr int kYes = 1;
  int choice = kYes;
  MT_item_s item;
  MT_initialize_item(&item, MT_KIND_RADIO, "Continue ?");
  item.options = {"##179No", "Yes"};
  // The item refers to the local variable, which has to live until the dialog returns; its
  // starting value preselects "Yes".
  item.int_value = &choice;
  std::string shown = title ? title : "UI_CAM Debug";
  // Held in a named variable so that the help context stays in force until the function ends, and
  // so while the dialog is up.
  platform::HelpContextGuard help(UI_CCSH_title_to_context(shown).c_str());
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  int answer = mtDialogExtended("Do you want to continue ?", shown.c_str(), 1, &item, &attrs);
  // Back and Cancel stop even though "Yes" may still be selected, because the choice starts out as
  // "Yes".
  return answer != MT_ANSWER_BACK && answer != MT_ANSWER_CANCEL && choice == kYes;
}

// Must be called with a failed result: each failure returns from its case, while a valid result or
// an unlisted value reaches the internal error at the end.
void UI_CAM_name_error_dialog(CAM_name_result_t result, CAM_name_first_char_t first_char) {
  switch (result) {
    case CAM_NAME_EMPTY: return show_name_warning(platform::translate("No name specified."));
    case CAM_NAME_RESERVED: return show_name_warning(platform::translate("The specified name is reserved."));
    case CAM_NAME_ILLEGAL_CHARACTERS:
      return show_name_warning(
          platform::translate("The specified name contains illegal characters.\nThe name must only consists of letters, "
                          "digits,\nperiods, underscores and dashes."));
    case CAM_NAME_BAD_FIRST_CHARACTER:
      // Only the rule that allows digits has a text of its own; any other rule
      // asks for a letter, as the name check does.
      return show_name_warning(first_char == CAM_NAME_FIRST_LETTER_OR_DIGIT
                                   ? platform::translate("The name must begin with\na letter or a number.")
                                   : platform::translate("The name must begin with a letter."));
    case CAM_NAME_TOO_LONG: {
      return show_name_warning(
          platform::translate_fill("The name must be no more\nthan %d characters.", {std::to_string(CAM_NAME_MAX_LENGTH)}));
    }
    case CAM_NAME_VALID:
      break;
  }
  ERROR_internal(__FILE__, __LINE__, "Not a member of CAM_name_result_t.\n");
}

// More than a query: a refused name also brings up a warning, so callers need not show their own.
bool UI_CAM_is_valid_name(int class_id, const char* name, CAM_name_first_char_t first_char) {
  CAM_name_result_t result = CAM_name_validate(class_id, name, first_char);
  if (result != CAM_NAME_VALID) {
    UI_CAM_name_error_dialog(result, first_char);
    return false;
  }
  // Asked only after the spelling rules have passed, so the user gets one warning at a time and
  // the lookup sees well-formed names.
  if (CAM_name_exists(class_id, name)) {
    show_name_warning(platform::translate("The name you entered has\nalready been used."));
    return false;
  }
  return true;
}
