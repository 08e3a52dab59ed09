// The details panel of the feature navigator: its three views, the
// attribute rows of "Feature Details" (the attributes the selected features
// share), their in-place editing as attribute overrides inside an undo mark,
// the re-framing of a feature's coordinate system after a position or
// orientation edit, and the toggle of rows without a value.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfm_mach_data.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "feature_navigator/ui_mfnav_properties.hpp"
#include "framework/CamUI_Schema.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/features.hpp"
#include "host/cam/undo.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/geom/update.hpp"
#include "host/geom/xform.hpp"
#include "host/legacy/library_entries.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/transient.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "host/toolkit/treelist.hpp"
#include "host/uifw.hpp"
#include "platform/error.hpp"
#include "platform/translate.hpp"

namespace ZQS::CamUI {

namespace {

// The command numbers used in kDetailsMenu. OnMenuCommand compares the chosen id with two of them,
// and InitCreate of the "Feature Details" view registers its toggle command under kHideUndefined,
// so the table entry and the command must keep the same number.
constexpr int kExportToBrowser = 12201;
constexpr int kExportToSpreadsheet = 12202;
constexpr int kHideUndefined = 12203;
constexpr int kProperties = 19610;
constexpr unsigned kNotAvailable = 0x40;
// Cells are editable only in this column. The number matches the order in which CreateColumns adds
// its columns: "Attribute" is 0 and "Value" is 1, so a column put in front of "Value" needs this
// constant changed too.
constexpr int kValueColumn = 1;
constexpr int kDefaultDecimals = 10;
// One tolerance serves three decisions: whether two reals or points count as equal, whether a
// typed real equals the original value, and whether a value is near enough to zero to print
// without its sign.
constexpr double kRealTolerance = 1e-10;
constexpr int kChangedFlag = 0x40000;
constexpr const char* kFeatureDetails = "Feature Details";

// The table must end with a TL_MENU_END entry, because GetContextMenu walks it until it meets that
// type and has no count to stop it.
TL_menu_entry_s kDetailsMenu[] = {
    {TL_MENU_COMMAND, 0, kExportToBrowser, "Export to Browser", nullptr, nullptr},
    {TL_MENU_COMMAND, 0, kExportToSpreadsheet, "Export to Spreadsheet", nullptr, nullptr},
    {TL_MENU_SEPARATOR, 0, 0, nullptr, nullptr, nullptr},
    {TL_MENU_COMMAND, 0, kHideUndefined, "Hide Undefined Attributes", nullptr, nullptr},
    {TL_MENU_SEPARATOR, 0, 0, nullptr, nullptr, nullptr},
    {TL_MENU_COMMAND, 0, kProperties, "Properties...", nullptr, nullptr},
    {TL_MENU_END, 0, 0, nullptr, nullptr, nullptr},
};

// Hands out the one static table, not a copy. Callers share it, write their flags into it and must
// not free it.
TL_menu_entry_s* details_menu() {
  ZQTL_load_and_translate_menu(kDetailsMenu);
  return kDetailsMenu;
}

// Builds the keys for the name maps in AddItems. The cast to unsigned char is needed because
// std::tolower is undefined for negative char values, which bytes above 127 have where char is
// signed.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool same_name_ignoring_case(const std::string& a, const std::string& b) {
  return UI_MFM_is_same_str(a.c_str(), b.c_str());
}

// The six attributes that place a feature's coordinate system.
constexpr std::array<const char*, 6> kFrameAttributes = {"X_POSITION",      "Y_POSITION",      "Z_POSITION",
                                                         "X_ORIENTATION_D", "Y_ORIENTATION_D", "Z_ORIENTATION_D"};
// Tells the edits that move a feature's coordinate system from those that only change a value.
// ApplyData calls reframe_feature after such an edit, and OnEndLabelEdit checks the frame before
// it.
bool is_frame_attribute(const std::string& name) {
  return std::any_of(kFrameAttributes.begin(), kFrameAttributes.end(),
                     [&](const char* f) { return same_name_ignoring_case(name, f); });
}

// A feature's frame from its six current values: origin, x and y; false
// when one of the values is missing.
struct FeatureFrame {
  double origin[3];
  double x[3];
  double y[3];
  bool perpendicular_found;
};
bool feature_frame(const NCFEAT* feature, FeatureFrame* frame) {
  // The values are read in the order of kFrameAttributes, so v[0] to v[2] are the position and
  // v[3] to v[5] the orientation. Reordering that array would mix the two without any error. On a
  // false return the frame may not be used, as it is filled only after all six reads succeed.
  double v[6] = {};
  for (std::size_t i = 0; i < kFrameAttributes.size(); ++i)
    if (!feature->ask_attribute_double_value(kFrameAttributes[i], &v[i])) return false;
  // z along the negated orientation, x perpendicular to it, y = z x x.
  const double d[3] = {-v[3], -v[4], -v[5]};
  frame->perpendicular_found = VEC3_ask_perpendicular(d, frame->x) == 0;
  // The cross product of d and x, which makes x, y and d right-handed. With orientation (0, 0, 1),
  // d is (0, 0, -1); if x is then (1, 0, 0), y becomes (0, -1, 0), and x cross y gives d again.
  frame->y[0] = d[1] * frame->x[2] - d[2] * frame->x[1];
  frame->y[1] = d[2] * frame->x[0] - d[0] * frame->x[2];
  frame->y[2] = d[0] * frame->x[1] - d[1] * frame->x[0];
  std::copy(v, v + 3, frame->origin);
  return true;
}

// The present frame of the feature, checked by making a temporary
// coordinate system from it; a failure is shown to the user at once.
void check_feature_frame(NCFEAT* feature) {
  // A missing feature or an incomplete set of six values ends the check without a message, since
  // there is no frame to test.
  FeatureFrame frame{};
  if (!feature || !feature_frame(feature, &frame)) return;
  tag_t xform = NULL_TAG, csys = NULL_TAG;
  // An exception is held back here instead of leaving the function, so that the temporary objects
  // below are deleted first. The tags start as NULL_TAG, which lets the clean-up see which of the
  // two were made.
  const std::optional<host::Error> kept = platform::error_of(__FILE__, __LINE__, [&] {
    int status = XFORM_create_doubles(feature->GetTag(), frame.origin, frame.x, frame.y, 1.0, &xform);
    if (status == 0) status = CSYSTEM_xform_create(xform, 2, &csys);
    if (status != 0)
      UIFW_display_error(status, platform::translate("The position and orientation of the feature give no coordinate system.")
                                     .c_str());
  });
  if (csys) OBJ_delete(csys);
  if (xform) OBJ_delete(xform);
  // Rethrown only after both deletions, so the caller sees the failure and no temporary object
  // stays in the part.
  if (kept) throw *kept;
}

// The feature's coordinate system placed at its position, z along its
// negated orientation.
void reframe_feature(NCFEAT* feature) {
  FeatureFrame frame{};
  if (!feature_frame(feature, &frame)) return;
  // The transform that already belongs to the feature's coordinate system is changed in place, so
  // the coordinate system keeps its identity and no new object is made.
  const tag_t xform = CSYSTEM_ask_xform(feature->GetCsys());
  if (!xform) return;
  // The directions are set before the point. The || stops at the first call that fails, so the
  // point is not touched when the directions were refused.
  if (XFORM_set_xy_directions(xform, frame.x, frame.y) != 0 || XFORM_set_point(xform, frame.origin) != 0)
    ERROR_raise(MFM_kBadAttributeValue, __FILE__, __LINE__,
                "the coordinate system of " + feature->GetName() + " cannot take its position and orientation");
}

// Integer edits: digits only, within the int range.
bool read_integer(const std::string& text, int* value) {
  // The digit test comes first, so text with a sign or a decimal point is refused before any
  // conversion. The conversion's own result then decides, which is how "99999999999" fails
  // although it is all digits.
  return STR_is_all_digits(text.c_str()) && TEXT_atoi(text, value);
}
// Anything other than TRUE reads as false. This relies on valid_edit having refused every text but
// TRUE and FALSE beforehand.
bool read_logical(const std::string& text) { return UI_MFM_is_same_str(text.c_str(), "TRUE"); }

// Whether the typed text passes the check of the attribute's type.
bool valid_edit(int type, const std::string& text) {
  // The converted numbers are thrown away; only success counts here, and write_edit converts the
  // text again when it is applied.
  int i = 0;
  double r = 0.0;
  switch (type) {
    case Cam::kAttributeInteger: return read_integer(text, &i);
    case Cam::kAttributeReal: return TEXT_atof(text, &r);
    case Cam::kAttributeText: return true;
    case Cam::kAttributeLogical:
      return UI_MFM_is_same_str(text.c_str(), "TRUE") || UI_MFM_is_same_str(text.c_str(), "FALSE");
    // Types without a text form, such as points and vectors, cannot be edited in a cell, so every
    // text typed for them is refused.
    default: return false;
  }
}

// Writes one edited text to one attribute through "CAM.CAMAttribute";
// nothing when the override would stay as it is.
void write_edit(Cam::AttributeOverride* attribute, const std::string& text) {
  auto* journal = MfNav_journal<CAM::CAMAttribute>("CAM.CAMAttribute");
  // Two values decide the result: the attribute's own value and the override held now. With own
  // value 5 and override 7, typing "5" removes the override, "7" changes nothing, and "8" sets a
  // new override. Typing "5" with no override held writes nothing either.
  const Cam::AttributeValue* own = attribute->GetValue();
  const bool own_set = own && own->set;
  const Cam::AttributeValue* held = attribute->GetOverride();
  // Removing is a journal call of its own, so it is made only when an override is there to remove.
  const auto remove = [&] {
    if (held) journal->RemoveOverride(attribute);
  };
  const auto set = [&](const Cam::AttributeValue& value) {
    // An override equal to the new value is left alone, which keeps a repeated edit out of the
    // journal.
    if (held && held->SameAs(value)) return;
    switch (value.type) {
      case Cam::kAttributeInteger: journal->SetIntegerOverride(attribute, std::get<int>(value.value)); break;
      case Cam::kAttributeReal: journal->SetRealOverride(attribute, std::get<double>(value.value)); break;
      case Cam::kAttributeText: journal->SetStringOverride(attribute, std::get<std::string>(value.value)); break;
      // Reached only for logical values: the switch below calls set with integer, real, text and
      // logical values and returns for every other type.
      default: journal->SetLogicalOverride(attribute, std::get<bool>(value.value)); break;
    }
  };
  // Clearing the cell means going back to the original value, whatever the type. It must be tested
  // before the switch, where an empty text would fail as a number or, for a text attribute, become
  // an override with an empty string.
  if (text.empty()) return remove();
  switch (attribute->GetType()) {
    case Cam::kAttributeInteger: {
      int v = 0;
      if (!read_integer(text, &v)) return;
      if (own_set && own->type == Cam::kAttributeInteger && std::get<int>(own->value) == v) return remove();
      return set(Cam::AttributeValue::Integer(v));
    }
    case Cam::kAttributeReal: {
      double v = 0.0;
      if (!TEXT_atof(text, &v)) return;
      // Reals are compared within the tolerance, not as text, so typing "2.50" for an original 2.5
      // removes the override instead of adding an equal one.
      if (own_set && own->type == Cam::kAttributeReal && std::fabs(std::get<double>(own->value) - v) <= kRealTolerance)
        return remove();
      return set(Cam::AttributeValue::Real(v));
    }
    case Cam::kAttributeText:
      // Only an exact match is the original value: a change of case is a change.
      if (own_set && own->type == Cam::kAttributeText && std::get<std::string>(own->value) == text) return remove();
      return set(Cam::AttributeValue::Text(text));
    case Cam::kAttributeLogical: {
      const bool v = read_logical(text);
      if (own_set && own->type == Cam::kAttributeLogical && std::get<bool>(own->value) == v) return remove();
      return set(Cam::AttributeValue::Logical(v));
    }
    default: return;
  }
}

// The operation navigator's parameter details view ("Param Details"), made
// by its class name: the operation navigator's area stands above this one.
Nav::NavigatorView* param_details_view(Nav::Navigator* navigator) {
  const int class_id = OM_ask_class_id("ZQS::UI_ONT_ParamDetailsView");
  // When the class name is not known, the panel does without this view; CreateViews skips the null
  // pointer.
  if (class_id < 0) return nullptr;
  return UI_CAM_create_initialised<Nav::NavigatorView>(
      class_id, [navigator](Nav::NavigatorView* v) { v->InitCreate(navigator, "Param Details"); });
}

MfNavDetailsPanel* panel_of(Nav::NavigatorView* view) {
  return view ? dynamic_cast<MfNavDetailsPanel*>(view->GetNavigator()) : nullptr;
}

template <class Column>
void add_column(Nav::NavigatorView* view, const char* title, int kind, bool icon) {
  // The cast to the base class makes its InitCreate the one that is called, even if a column class
  // declares another of that name that would hide it.
  UI_CAM_create_initialised<Column>(Column::ThisClassId, [&](Column* c) {
    static_cast<Nav::NavigatorColumn*>(c)->InitCreate(view, title, kind, nullptr, icon);
  });
}

}  // namespace

// The objects come in the order of the selection, and a tag that no longer leads to an object is
// dropped. The order matters, because the first object is the one that GetCommonAttributes
// compares the others with.
std::vector<OM::Object*> MfNav_selected_objects() {
  std::vector<OM::Object*> objects;
  if (MfNavApp* app = UI_CAM_ask_MFN())
    for (std::uint32_t tag : app->GetSelectedTags())
      if (OM::Object* object = OM_ask_object_of_tag(tag)) objects.push_back(object);
  return objects;
}

// ---------------------------------------------------------------------------
// Cell texts.

const Cam::AttributeValue* MfNav_current_value(const Cam::IAttribute* attribute) {
  if (!attribute) return nullptr;
  // The first value that is set wins: the override, then the attribute's own value, then the
  // default. With an unset override, own value 3 and default 1, the result is 3. The pointer
  // refers to the attribute's data and is not the caller's to delete.
  for (const Cam::AttributeValue* v : {attribute->GetOverride(), attribute->GetValue(), attribute->GetDefault()})
    if (v && v->set) return v;
  return nullptr;
}

std::string MfNav_value_text(const Cam::AttributeValue* value) {
  if (!value || !value->set) return {};
  // The type field must agree with what the variant holds; otherwise std::get throws
  // std::bad_variant_access. Types without a case here give an empty cell.
  switch (value->type) {
    case Cam::kAttributeInteger: return std::to_string(std::get<int>(value->value));
    case Cam::kAttributeReal: {
      int decimals = kDefaultDecimals;
      // The default is set again when the call fails, because the call may have written to the
      // variable before failing.
      if (!CP_ask_dialog_decimal_places(&decimals)) decimals = kDefaultDecimals;
      double v = std::get<double>(value->value);
      // A value next to zero prints without its sign.
      if (std::fabs(v) <= kRealTolerance) v = std::fabs(v);
      // The format is built in two steps: %% becomes a single percent sign and %d the number of
      // decimals, so 10 gives "%.10f".
      char format[16];
      std::snprintf(format, sizeof format, "%%.%df", decimals);
      // The largest doubles have 309 digits before the decimal point, so this size leaves room for
      // about 200 decimals. A longer text would be cut off by snprintf, not written past the end.
      char text[512];
      std::snprintf(text, sizeof text, format, v);
      return text;
    }
    case Cam::kAttributeText: return std::get<std::string>(value->value);
    case Cam::kAttributeLogical: return std::get<bool>(value->value) ? "TRUE" : "FALSE";
    default: return {};
  }
}

bool MfNav_is_overridden(const Cam::IAttribute* attribute) {
  const Cam::AttributeValue* over = attribute ? attribute->GetOverride() : nullptr;
  if (!over || !over->set) return false;
  const Cam::AttributeValue* own = attribute->GetValue();
  // An override that equals the attribute's own value does not count, so the row carries no mark
  // although an override exists. Without an own value, any override that is set counts.
  return !own || !over->SameAs(*own);
}

bool MfNav_same_attribute(const Cam::IAttribute* a, const Cam::IAttribute* b) {
  if (!a || !b || a->GetName() != b->GetName() || a->GetType() != b->GetType()) return false;
  const Cam::AttributeValue* x = MfNav_current_value(a);
  const Cam::AttributeValue* y = MfNav_current_value(b);
  // Two attributes that both lack a value are the same; one with and one without a value differ. A
  // shared but undefined attribute therefore stays in the common set, and AddItems decides whether
  // to show it.
  if (!x || !y) return !x && !y;
  if (x->type != y->type) return false;
  switch (a->GetType()) {
    case Cam::kAttributeInteger:
    case Cam::kAttributeText:
    case Cam::kAttributeLogical: return x->value == y->value;
    case Cam::kAttributeReal:
      return std::fabs(std::get<double>(x->value) - std::get<double>(y->value)) <= kRealTolerance;
    case Cam::kAttributePoint:
    case Cam::kAttributeVector: {
      const auto& p = std::get<std::array<double, 3>>(x->value);
      const auto& q = std::get<std::array<double, 3>>(y->value);
      const double dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
      // Points and vectors are compared by the distance between them, not per component. (0, 0, 0)
      // and (0, 0, 5e-11) count as the same.
      return std::sqrt(dx * dx + dy * dy + dz * dz) <= kRealTolerance;
    }
    default: return false;
  }
}

void MfNavAttributeNameColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  SetItemValueText(item, item ? item->GetDisplayName() : "");
}

void MfNavAttributeValueColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  auto* row = dynamic_cast<MfNavDetailsItem*>(item);
  SetItemValueText(item, MfNav_value_text(MfNav_current_value(row ? row->GetAttribute() : nullptr)).c_str());
}

void MfNavAttributeOverriddenColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  auto* row = dynamic_cast<MfNavDetailsItem*>(item);
  // This column is made as an icon column, so the text "check" stands for the mark in the cell and
  // an empty text for none.
  SetItemValueText(item, row && MfNav_is_overridden(row->GetAttribute()) ? "check" : "");
}

void MfNavAttributeOriginalValueColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  auto* row = dynamic_cast<MfNavDetailsItem*>(item);
  // Reads the attribute's own value only, without falling back to the default as the "Value"
  // column does. A row can thus show a default under "Value" and nothing here.
  const Cam::AttributeOverride* attribute = row ? row->GetAttribute() : nullptr;
  SetItemValueText(item, MfNav_value_text(attribute ? attribute->GetValue() : nullptr).c_str());
}

// ---------------------------------------------------------------------------
// The panel.

MfNavDetailsPanel* MfNavDetailsPanelFactory::Create(DLG_cb_data_s* cb, int flags) {
  return UI_CAM_create_initialised<MfNavDetailsPanel>(MfNavDetailsPanel::ThisClassId,
                                                      [&](MfNavDetailsPanel* p) { p->InitCreate(cb, flags); });
}

void MfNavDetailsPanel::InitCreate(DLG_cb_data_s* cb, int flags) {
  Nav::NavigatorDialog::InitCreate(cb ? cb->dialog : nullptr, flags);
  // The pane's window: one list per view, the active view's shown.
  if (!GetTreeManager()) SetTreeManager(ZQTL_create_tree_manager(this));
  // Rows without a value are hidden from the start; the toggle command changes this setting later.
  SetHideUndefinedAttributes(true);
}

const char* MfNavDetailsPanel::ShortName() { return "MFN_DP"; }
const char* MfNavDetailsPanel::Identifier() { return "MFNDP"; }
const char* MfNavDetailsPanel::LongName() {
  // The translated text is kept in a member because the caller gets only a pointer into it. The
  // pointer is good until the next call replaces the text or the panel goes away.
  long_name_ = platform::translate("Machining Feature Navigator - Details Panel");
  return long_name_.c_str();
}

void MfNavDetailsPanel::CreateViews() {
  Nav::NavigatorView* views[3] = {
      UI_CAM_create_initialised<MfNavFeatureDetails>(MfNavFeatureDetails::ThisClassId,
                                                     [this](MfNavFeatureDetails* v) { v->InitCreate(this); }),
      UI_CAM_create_initialised<MfNavPMIDetails>(MfNavPMIDetails::ThisClassId,
                                                 [this](MfNavPMIDetails* v) { v->InitCreate(this); }),
      param_details_view(this)};
  // Every view is set up before one is made active. The null check is needed for the parameter
  // view, whose class may not be known.
  for (Nav::NavigatorView* view : views)
    if (view) view->OnInitialUpdate();
  SetActiveView(views[0]);
}

void MfNavDetailsPanel::Clear() {
  TL_tree_list* list = GetTreeList();
  if (!list) return;
  // Redrawing is held off while the views are emptied, so the list is drawn once afterwards and
  // not for each row removed.
  ZQTL_prevent_redraw(list, true);
  ClearAllViews();
  ZQTL_prevent_redraw(list, false);
}

std::string MfNavDetailsPanel::GetFeatureType() const { return GetString(m_featureTypeAttId); }
void MfNavDetailsPanel::SetFeatureType(const std::string& type) {
  // The object is logged before it is changed, and only if that has not happened yet. The setters
  // of the panel, the rows and the column entries all keep this order.
  if (!IsLogged()) OM__log(this);
  SetString(m_featureTypeAttId, type.c_str());
}
bool MfNavDetailsPanel::GetHideUndefinedAttributes() const { return GetLogical(m_bHideUndefinedAtributesAttId); }
void MfNavDetailsPanel::SetHideUndefinedAttributes(bool hide) {
  if (!IsLogged()) OM__log(this);
  SetLogical(m_bHideUndefinedAtributesAttId, hide);
}

// Returns the number of entries and, if asked, a new array of pointers to them. The caller frees
// the array, as AddItems does with SM_free, but not the entries, which the panel still refers to.
// With no entries the array pointer is null; a null argument asks for the count alone.
int MfNavDetailsPanel::GetAttrData(MfNavColumn*** attrs) {
  const int count = GetArrayLength(m_attrsAttId);
  if (attrs) *attrs = nullptr;
  if (count == 0 || !attrs) return count;
  auto* out = static_cast<MfNavColumn**>(
      CMEM_private_alloc_persistent(sizeof(MfNavColumn*) * static_cast<std::size_t>(count), __FILE__, __LINE__));
  // A slot whose object is missing or of another class gives a null pointer, so the count stays
  // true to the array length and callers must check each entry.
  for (int i = 0; i < count; ++i) out[i] = dynamic_cast<MfNavColumn*>(GetReferencedObjectAt(m_attrsAttId, i));
  *attrs = out;
  return count;
}

// With delete_old the entries not given again are destroyed; without it they are only dropped from
// the list. AddItems passes false because its new list contains all the old entries.
void MfNavDetailsPanel::SetAttrData(MfNavColumn** attrs, int count, bool delete_old) {
  if (!IsLogged()) OM__log(this);
  if (delete_old) {
    std::vector<OM::Object*> old;
    // The old entries are collected before the length is set to zero, since they could not be
    // reached through the array afterwards. They are deleted only once the panel no longer refers
    // to them.
    for (int i = 0; i < GetArrayLength(m_attrsAttId); ++i)
      if (OM::Object* o = GetReferencedObjectAt(m_attrsAttId, i)) old.push_back(o);
    SetArrayLength(m_attrsAttId, 0);
    // An entry given again is kept.
    for (OM::Object* o : old)
      if (!attrs || std::find(attrs, attrs + std::max(count, 0), o) == attrs + std::max(count, 0)) OM_delete_object(o);
  }
  SetArrayLength(m_attrsAttId, std::max(count, 0));
  for (int i = 0; i < count && attrs; ++i) SetReferencedObjectAt(m_attrsAttId, i, attrs[i]);
}

void MfNavDetailsPanel::cascade_destroy() {
  // The panel destroys its column entries with itself, and does so before the base class takes
  // down the object that holds the references.
  SetAttrData(nullptr, 0, true);
  Nav::NavigatorDialog::cascade_destroy();
}

TL_menu_entry_s* MfNavDetailsPanel::GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) {
  (void)list;
  (void)point;
  TL_menu_entry_s* menu = details_menu();
  Nav::NavigatorView* view = GetActiveView();
  auto* details = dynamic_cast<MfNavFeatureDetails*>(view);
  // For the other views "Properties..." is marked as not available; only the "Feature Details"
  // view has its entries updated through OnUpdateContextMenu.
  if (!details) {
    for (TL_menu_entry_s* e = menu; e->type != TL_MENU_END; ++e)
      if (e->id == kProperties) e->flags |= kNotAvailable;
    return menu;
  }
  // A click outside any cell is passed on as column -1.
  const int column = cell ? cell->column : -1;
  (void)OnUpdateContextMenu(details, column, menu);
  return menu;
}

void MfNavDetailsPanel::OnMenuCommand(TL_tree_list* list, TL_cell_t* cell, int id, void* data) {
  (void)list;
  // A registered command that handles the id ends the work here. Only ids that nobody took go on
  // to the main menu bar and the two exports.
  if (OnCommand(id, cell, data)) return;
  MB_activate_button(MB_ask_main_menubar(), id);
  if (id == kExportToBrowser) ExportToBrowser(LongName());
  if (id == kExportToSpreadsheet) ExportToSpreadsheet(LongName());
}

void MfNavDetailsPanel::ApplyData() {
  MfNavApp* app = UI_CAM_ask_MFN();
  // The tags are copied because the selection is cleared and then restored from them at the end of
  // this method.
  const std::vector<std::uint32_t> tags = app ? app->GetSelectedTags() : std::vector<std::uint32_t>{};
  Nav::NavigatorView* view = GetActiveView();
  std::optional<host::Error> kept;
  for (std::uint32_t tag : tags) {
    // The edited values of one feature written to it.
    const auto apply = [&] {
      NCFEAT* feature = MFM_ask_feature(tag);
      // Thrown inside the boundary, so a tag without a feature is reported and the remaining
      // features are still edited.
      if (!feature) OM::ThrowBadObjectError(tag);
      for (Nav::NavigatorItem* item : view ? view->GetItems() : std::vector<Nav::NavigatorItem*>{}) {
        auto* row = dynamic_cast<MfNavDetailsItem*>(item);
        if (!row || !row->IsValueChanged()) continue;
        const std::string text = row->GetEditedValue();
        const std::string name = row->GetDisplayName();
        // The row holds the attribute of the first feature only, so the attribute of each selected
        // feature is looked up again by name. That is how one edit reaches all the features of the
        // selection.
        auto* attribute = dynamic_cast<Cam::AttributeOverride*>(feature->FindAttribute(name));
        HOST_ASSERT_TEXT(attribute != nullptr, "pAttributeOverride != NULL");
        if (!attribute) continue;
        // The order matters: the override is written first, then logged as changed, then shown in
        // the row. The coordinate system comes last because it is computed from the values just
        // written.
        write_edit(attribute, text);
        UPDATE_log_object_changed(attribute->GetTag(), kChangedFlag);
        view->UpdateColumns(row);
        if (is_frame_attribute(name)) reframe_feature(feature);
      }
    };
    // Every failure is noted and the next feature follows; a failure while
    // noting ends the loop and goes on after the update.
    kept = platform::error_of(__FILE__, __LINE__,
                              [&] { platform::callback_boundary(__FILE__, __LINE__, apply, platform::report); });
    if (kept) break;
  }
  // Runs once after all the features, and also when the loop ended early, so the edits already
  // written are brought up to date.
  UPDATE_do_update();
  if (app) {
    // Selecting the same tags again makes the view load its objects afresh, which replaces the
    // rows. No row pointer from before this point may be used afterwards, including by the caller.
    app->DeselectAll();
    app->SelectObjects(tags);
    app->OnSelectionChanged();
  }
  if (kept) throw *kept;
}

// ---------------------------------------------------------------------------
// The view "Feature Details".

void MfNavFeatureDetails::InitCreate(Nav::Navigator* navigator) {
  Nav::NavigatorView::InitCreate(navigator, kFeatureDetails);
  auto* command = MfNav_create_command<MfNavHideUndefinedAttributes>(
      this, kHideUndefined, platform::translate("Hide Undefined Values").c_str());
  if (navigator && command) navigator->AddCommand(command);
}

void MfNavFeatureDetails::OnInitialUpdate() { Nav::NavigatorView::OnInitialUpdate(); }

void MfNavFeatureDetails::Save() { UI_MFNAV_details_save_columns(); }

void MfNavFeatureDetails::CreateColumns() {
  // The columns are added once; a second call finds them and leaves them alone.
  if (GetNumberOfCols() > 0) return;
  add_column<MfNavAttributeNameColumn>(this, platform::translate("Attribute").c_str(), 2, false);
  add_column<MfNavAttributeValueColumn>(this, platform::translate("Value").c_str(), 2, false);
  add_column<MfNavAttributeOverriddenColumn>(this, platform::translate("Overridden").c_str(), 3, true);
  add_column<MfNavAttributeOriginalValueColumn>(this, "Original Value", 3, false);
}

void MfNavFeatureDetails::LoadObjects(std::vector<OM::Object*>& objects) { objects = MfNav_selected_objects(); }

TL_menu_entry_s* MfNavFeatureDetails::GetContextMenu(TL_tree_list* list, TL_cell_t* cell) {
  (void)list;
  (void)cell;
  return details_menu();
}

void MfNavFeatureDetails::HighlightObject(OM::Object* object, bool on) {
  (void)object;
  (void)on;
}

void MfNavFeatureDetails::GetCommonAttributes(const std::vector<OM::Object*>& features,
                                              std::vector<Cam::IAttribute*>& out) {
  out.clear();
  const auto* first = features.empty() ? nullptr : dynamic_cast<const NCFEAT*>(features.front());
  // The result is empty when there is no selection or its first object is not a feature. The
  // output was cleared before this, so nothing remains from an earlier call.
  if (!first) return;
  // Each shared attribute with its place in the first feature: features of
  // one type mostly hold their attributes in one order, so the attribute at
  // that place in another feature is tried first (names are unique within a
  // feature), and its index by name only when the names differ. The index
  // is a table of its own per feature: skipping it keeps a feature's reads
  // to its attributes.
  struct Shared {
    Cam::IAttribute* attribute;
    int place;
  };
  // Starts with all attributes of the first feature and only ever shrinks. If the first has A, B
  // and C and the second has the same A and C but another B, A and C remain and keep the order of
  // the first feature.
  std::vector<Shared> shared;
  shared.reserve(static_cast<std::size_t>(first->GetAttributeCount()));
  for (int i = 0; i < first->GetAttributeCount(); ++i)
    if (Cam::IAttribute* a = first->GetAttribute(i)) shared.push_back({a, i});
  const auto same_in = [](const NCFEAT* other, const Shared& s) {
    const Cam::IAttribute* at = other->GetAttribute(s.place);
    // The name found at the expected place is checked before it is used, so a feature with another
    // order costs a lookup but gives the same result. FindAttribute may find nothing, which
    // MfNav_same_attribute treats as different.
    if (!at || at->GetName() != s.attribute->GetName()) at = other->FindAttribute(s.attribute->GetName());
    return MfNav_same_attribute(s.attribute, at);
  };
  const auto feature_at = [&](std::size_t k) {
    return k < features.size() ? dynamic_cast<const NCFEAT*>(features[k]) : nullptr;
  };
  const NCFEAT* other = feature_at(1);
  // Stops as soon as nothing is shared, since later features can only remove attributes. With a
  // single feature the loop does not run and all its attributes are returned.
  for (std::size_t k = 1; k < features.size() && !shared.empty(); ++k) {
    // An object that is not a feature, or a feature of another type, means nothing is shared. The
    // output is filled only after the loop, so it is still empty here.
    if (!other || !same_name_ignoring_case(other->GetTypeName(), first->GetTypeName())) return;
    // Far beyond the cache, each feature's attributes would be waited for
    // one by one: the next feature's are asked for while this one's are compared.
    const NCFEAT* next = feature_at(k + 1);
    if (next) next->AskAttributesAhead();
    std::erase_if(shared, [&](const Shared& s) { return !same_in(other, s); });
    other = next;
  }
  out.reserve(shared.size());
  for (const Shared& s : shared) out.push_back(s.attribute);
}

// Rebuilds the rows from the selection in three steps: find the shared attributes, merge them into
// the panel's list of column entries, then make a row for each entry that is shown and present.
// The rows follow the order of that list, not the order of the attributes in the feature.
void MfNavFeatureDetails::AddItems(const std::vector<OM::Object*>& objects) {
  MfNavDetailsPanel* panel = panel_of(this);
  const auto* first = objects.empty() ? nullptr : dynamic_cast<const NCFEAT*>(objects.front());
  // A selection that is not of features (a PMI, a parameter object) leaves
  // the attribute list as it is: its view is another.
  if (!panel || !first) return;
  std::vector<Cam::IAttribute*> common;
  GetCommonAttributes(objects, common);
  if (common.empty()) {
    panel->SetAttrData(nullptr, 0, true);
    return;
  }
  // The entries are loaded for one feature type. They are loaded again only when the type changes,
  // so the list stays as it is while features of the same type are selected in turn. The type is
  // set first so that the loading code finds the new one in the panel.
  if (panel->GetFeatureType().empty() || !same_name_ignoring_case(panel->GetFeatureType(), first->GetTypeName())) {
    panel->SetFeatureType(first->GetTypeName());
    UI_MFNAV_details_load_columns(panel);
  }
  // The list merged with the set: entries by name (letter case ignored).
  MfNavColumn** attrs = nullptr;
  const int count = panel->GetAttrData(&attrs);
  std::vector<MfNavColumn*> list(attrs, attrs + count);
  SM_free(attrs);
  std::unordered_map<std::string, MfNavColumn*> by_name;
  for (MfNavColumn* entry : list) {
    if (!entry) continue;
    // Every entry is first marked as absent, and the loop over the shared attributes marks those
    // it finds. Without this reset, marks from the previous selection would remain.
    entry->SetExist(false);
    const char* title = entry->ask_utf_title();
    // emplace keeps the first entry under a key, so if two titles differ only in letter case, the
    // later one is not matched.
    by_name.emplace(lower(title ? title : ""), entry);
  }
  std::unordered_map<std::string, Cam::IAttribute*> set_by_name;
  for (Cam::IAttribute* a : common) {
    const std::string key = lower(a->GetName());
    set_by_name.emplace(key, a);
    if (auto it = by_name.find(key); it != by_name.end()) {
      it->second->SetExist(true);
      continue;
    }
    // An attribute without an entry gets a new one at the end of the list, shown by default. It is
    // also added to by_name, so a second attribute of the same name would find it and not make
    // another.
    MfNavColumn* entry = MfNavColumnEntryFactory::Create(a->GetName().c_str(), true, NAV_column::kDefaultWidth);
    entry->SetExist(true);
    list.push_back(entry);
    by_name.emplace(key, entry);
  }
  // Entries that are absent from this selection are stored too, so their place and their shown
  // setting survive until a selection has them again.
  panel->SetAttrData(list.data(), static_cast<int>(list.size()), false);
  // The features each row refers to: those still known by their tags,
  // looked up once, in one list all the rows share.
  auto linked = std::make_shared<std::vector<std::uint32_t>>();
  linked->reserve(objects.size());
  for (OM::Object* f : objects)
    if (f && OM_ask_object_of_tag(f->GetTag()) == f) linked->push_back(f->GetTag());
  const MfNavDetailsItem::FeatureTags linked_tags = std::move(linked);
  for (MfNavColumn* entry : list) {
    if (!entry || !entry->ask_shown() || !entry->GetExist()) continue;
    const char* title = entry->ask_utf_title();
    auto it = set_by_name.find(lower(title ? title : ""));
    if (it == set_by_name.end()) continue;
    Cam::IAttribute* attribute = it->second;
    const Cam::AttributeValue* own = attribute->GetValue();
    const Cam::AttributeValue* over = attribute->GetOverride();
    // A default does not count as a value here. An attribute with nothing but a default is hidden
    // while the setting is on; with the setting off, its row shows the default.
    if (panel->GetHideUndefinedAttributes() && !(own && own->set) && !(over && over->set)) continue;
    // The attribute comes from the first feature, so the row displays and edits through that one,
    // while the shared tag list stands for all the selected features.
    MfNavDetailsItem* row =
        MfNavDetailsItemFactory::Create(this, linked_tags, dynamic_cast<Cam::AttributeOverride*>(attribute));
    if (!row) continue;
    AddItem(row);
    UpdateColumns(row);
  }
}

// ---------------------------------------------------------------------------
// Rows.

MfNavDetailsItem* MfNavDetailsItemFactory::Create(Nav::NavigatorView* view, const std::vector<OM::Object*>& features,
                                                  Cam::AttributeOverride* attribute) {
  return UI_CAM_create_initialised<MfNavDetailsItem>(
      MfNavDetailsItem::ThisClassId, [&](MfNavDetailsItem* item) { item->InitCreate(view, features, attribute); });
}

MfNavDetailsItem* MfNavDetailsItemFactory::Create(Nav::NavigatorView* view, MfNavDetailsItem::FeatureTags features,
                                                  Cam::AttributeOverride* attribute) {
  return UI_CAM_create_initialised<MfNavDetailsItem>(MfNavDetailsItem::ThisClassId, [&](MfNavDetailsItem* item) {
    item->InitCreate(view, std::move(features), attribute);
  });
}

MfNavDetailsItem::FeatureTags MfNavDetailsItem::TagsOf(const std::vector<OM::Object*>& features) {
  auto tags = std::make_shared<std::vector<std::uint32_t>>();
  tags->reserve(features.size());
  // A null feature is stored as tag 0 and not left out, so positions in the tag list match those
  // in the given list.
  for (const OM::Object* f : features) tags->push_back(f ? f->GetTag() : 0);
  return tags;
}

void MfNavDetailsItem::InitCreate(Nav::NavigatorView* view, const std::vector<OM::Object*>& features,
                                  Cam::AttributeOverride* attribute) {
  InitCreate(view, TagsOf(features), attribute);
}

void MfNavDetailsItem::InitCreate(Nav::NavigatorView* view, FeatureTags features, Cam::AttributeOverride* attribute) {
  Nav::NavigatorItem::InitCreate(attribute, view, nullptr);
  SetDisplayName(attribute ? attribute->GetName().c_str() : "");
  if (!IsLogged()) OM__log(this);
  // The features are live objects (the view looks them up once for all its
  // rows); each is found again by its tag, so one deleted since reads as none.
  features_ = features ? std::move(features) : std::make_shared<const std::vector<std::uint32_t>>();
}

void MfNavDetailsItem::cascade_destroy() {
  // The row is removed from the tree while it is still whole, before the base class destroys it.
  ZQ_TRCOL_remove(this);
  Nav::NavigatorItem::cascade_destroy();
}

Cam::AttributeOverride* MfNavDetailsItem::GetAttribute() const {
  return dynamic_cast<Cam::AttributeOverride*>(GetObject());
}
int MfNavDetailsItem::GetFeatureCount() const { return features_ ? static_cast<int>(features_->size()) : 0; }
NCFEAT* MfNavDetailsItem::GetFeature(int index) const {
  // An index out of range gives null, as does a feature that has been deleted since, so callers
  // need a single check. OnBeginLabelEdit relies on this for a row without features.
  if (index < 0 || index >= GetFeatureCount()) return nullptr;
  return dynamic_cast<NCFEAT*>(OM_ask_object_of_tag((*features_)[static_cast<std::size_t>(index)]));
}
std::string MfNavDetailsItem::GetEditedValue() const { return GetWideString(m_strEditValueAttId); }
void MfNavDetailsItem::SetEditedValue(const std::string& text) {
  if (!IsLogged()) OM__log(this);
  SetWideString(m_strEditValueAttId, text.c_str());
}
bool MfNavDetailsItem::IsValueChanged() const { return GetLogical(m_valueChangedAttId); }
void MfNavDetailsItem::SetValueChanged(bool changed) {
  if (!IsLogged()) OM__log(this);
  SetLogical(m_valueChangedAttId, changed);
}

void* MfNavDetailsItem::OnBeginLabelEdit(TL_tree_list* list, TL_cell_t* cell) {
  (void)list;
  if (!cell || cell->column != kValueColumn) return nullptr;
  // The first feature stands for the whole row: if it is gone, inactive or obsolete, editing does
  // not begin, whatever the state of the others.
  const NCFEAT* feature = GetFeature(0);
  if (!feature || !feature->IsActive() || feature->GetStatus() == NCFEAT::kStatusObsolete) return nullptr;
  return this;
}

int MfNavDetailsItem::OnEndLabelEdit(TL_tree_list* list, TL_cell_t* cell, const char* typed) {
  (void)list;
  (void)cell;
  const std::string text = typed ? typed : "";
  Cam::AttributeOverride* attribute = GetAttribute();
  if (!attribute) return TL_LABEL_EDIT_REFUSED;
  // An empty text skips the type check because it means that the override is to be removed, which
  // is allowed for every type.
  if (!text.empty() && !valid_edit(attribute->GetType(), text)) return TL_LABEL_EDIT_REFUSED;
  // The same text as the cell shows changes nothing.
  if (text == MfNav_value_text(MfNav_current_value(attribute))) return TL_LABEL_EDIT_ACCEPTED;
  if (attribute->GetType() == Cam::kAttributeReal && is_frame_attribute(attribute->GetName()))
    check_feature_frame(GetFeature(0));
  // The view is fetched now, before ApplyData replaces the rows, and the code after the boundary
  // touches neither it nor this row.
  Nav::NavigatorView* view = GetView();
  SetEditedValue(text);
  SetValueChanged(true);
  if (view) view->UpdateColumns(this);
  auto* panel = dynamic_cast<MfNavDetailsPanel*>(GetNavigator());
  if (!panel) return TL_LABEL_EDIT_ACCEPTED;
  // The mark is set before the edit is applied, so that one undo step covers the edits of all the
  // selected features. Its name carries the attribute, for example "Edit X_POSITION".
  const std::string mark_name = platform::translate("Edit") + " " + GetDisplayName();
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, mark_name.c_str());
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    SetEditedValue(text);
    SetValueChanged(true);
    if (view) view->UpdateColumns(this);
    // The reselection that ends ApplyData makes the rows again: this row
    // is gone after it.
    panel->ApplyData();
  }, [&](const host::Error& error) {
    ERROR_report(error);
    // Reached only by failures that ApplyData passes on; those of a single feature are reported
    // inside it and the mark stays. The mark goes because the edit was not completed. The text is
    // still accepted, as the error has already been reported.
    UNDO_ZQ_delete_mark(mark, nullptr);
  });
  return TL_LABEL_EDIT_ACCEPTED;
}

// ---------------------------------------------------------------------------
// "Hide Undefined Values".

bool MfNavHideUndefinedAttributes::IsChecked(Nav::NavigatorView* view, int column) {
  (void)column;
  // The given view is used first and the command's own view stands in for a missing one. If
  // neither leads to this panel, the command reads as not checked.
  MfNavDetailsPanel* panel = panel_of(view ? view : GetView());
  return panel && panel->GetHideUndefinedAttributes();
}

bool MfNavHideUndefinedAttributes::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  MfNavDetailsPanel* panel = panel_of(view ? view : GetView());
  if (!panel) return false;
  const bool hide = !panel->GetHideUndefinedAttributes();
  panel->SetHideUndefinedAttributes(hide);
  // After a toggle the text names the opposite action: with undefined attributes now hidden, the
  // command offers to show them. The panel is refreshed last, because AddItems reads the new
  // setting while it rebuilds the rows.
  SetDisplayText(platform::translate(hide ? "Show Undefined Attributes" : "Hide Undefined Attributes").c_str());
  panel->Refresh();
  return true;
}

}  // namespace ZQS::CamUI

ZQS::CamUI::MfNavDetailsPanel* UI_MFNAV_make_details_panel(DLG_cb_data_s* cb) {
  ZQS::CamUI::MfNavDetailsPanel* panel = ZQS::CamUI::MfNavDetailsPanelFactory::Create(cb, 0);
  // Initialize is called on the finished object, after the factory has run InitCreate. A panel
  // that could not be made is returned as null.
  if (panel) panel->Initialize();
  return panel;
}

namespace ZQS::CamUI {

bool MfNavColumn::GetExist() const { return GetLogical(m_existAttId); }
void MfNavColumn::SetExist(bool exist) {
  if (!IsLogged()) OM__log(this);
  SetLogical(m_existAttId, exist);
}
int MfNavColumn::GetIndex() const { return GetInt(m_indexAttId); }
void MfNavColumn::SetIndex(int index) {
  if (!IsLogged()) OM__log(this);
  SetInt(m_indexAttId, index);
}

MfNavColumn* MfNavColumnEntryFactory::Create(const char* title, bool shown, int width) {
  auto* entry = static_cast<MfNavColumn*>(OM::ObjectFactory::CreateObject(MfNavColumn::ThisClassId, OM::kObjectMemory));
  if (!entry) return nullptr;
  // Both titles are set from the same text. AddItems matches entries by the second one, so an
  // entry made without a title has no name to be matched by.
  if (title) {
    entry->set_title(title);
    entry->set_utf_title(title);
  }
  entry->set_shown(shown);
  entry->set_width(width);
  entry->set_can_be_first(true);
  // A new entry counts as absent and has no position, shown by -1. The caller marks it as present
  // when the current selection has the attribute, as AddItems does right after creating one.
  entry->SetExist(false);
  entry->SetIndex(-1);
  return entry;
}

}  // namespace ZQS::CamUI
