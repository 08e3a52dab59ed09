// The columns of the feature view and the feature-group view. Each fills
// its cell of a row; the name columns also give the row its icon, state
// image and text colour, and the feature view's name column marks its
// header while a filter is on.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <cstdlib>
#include <string>

#include "Cam_AttributeValueUtils.hpp"
#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "framework/CamUI_Schema.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/pmi.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/occurrence.hpp"
#include "host/geom/update.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "platform/translate.hpp"

namespace ZQS::CamUI {

namespace {

// Text colours that carry a row's state: the first marks an active feature or a visible component,
// the second an inactive feature, a hidden component or one whose part is not loaded.
constexpr const char* kActiveColor = "#000000";
constexpr const char* kInactiveColor = "#a0a0a0";
// These two codes are the only difference between the queries of the start and end event columns;
// both go to MFM_has_members_with_udes as its last argument.
constexpr int kStartEvents = 5;
constexpr int kEndEvents = 6;
// The header text is cut to this many bytes.
constexpr std::size_t kHeaderSize = 132;

// Gives null while the column has no view, so callers test the result before they touch the tree
// list.
TL_tree_list* list_of(const Nav::NavigatorColumn* column) {
  return column->GetView() ? column->GetView()->GetTreeList() : nullptr;
}

// Gives null for a null item, for a row without an object and for a row whose object is of another
// class. The columns use that one null test to tell feature rows from the rest.
const NCFEAT* feature_object(const Nav::NavigatorItem* item) {
  return item ? dynamic_cast<const NCFEAT*>(item->GetObject()) : nullptr;
}

// Does nothing when the column has no tree list or the item has no tree item yet. The item itself
// must not be null.
void set_color(const Nav::NavigatorColumn* column, Nav::NavigatorItem* item, const char* color) {
  if (TL_tree_list* list = list_of(column); list && item->GetTreeItem()) TL_set_item_color(list, item->GetTreeItem(), color);
}

// The row's icon and state image, as its item reports them.
void decorate_row(const Nav::NavigatorColumn* column, Nav::NavigatorItem* item) {
  TL_tree_list* list = list_of(column);
  if (!list || !item->GetTreeItem()) return;
  // The name is held in a local so that both pointers passed to the next call stay valid; one name
  // serves for both icon arguments.
  const std::string icon = item->GetItemIcon();
  TL_set_item_icons(list, item->GetTreeItem(), icon.c_str(), icon.c_str());
  TL_set_state_image(list, item->GetTreeItem(), item->GetItemState());
}

// The name of a PMI row, then the PMI's feature is brought up to date when
// it does not reference the PMI's smart model yet.
void pmi_name_and_update(Nav::NavigatorColumn* column, Nav::NavigatorItem* item) {
  // The row class, the object and the tag are tested in this order, so the tag is read only from
  // an existing object. Any other row is left untouched, which lets callers use this as their last
  // case.
  if (!dynamic_cast<MfNavPMIItem*>(item) || !item->GetObject() || !PMI_is_pmi(item->GetObject()->GetTag())) return;
  const std::uint32_t pmi = item->GetObject()->GetTag();
  column->SetItemValueText(item, PMI_ask_system_name(pmi, 0).c_str());
  // The feature is taken from the row directly above the PMI row. When that parent is no MfNavItem
  // or carries no feature, the name is already set and nothing more happens.
  const auto* parent = dynamic_cast<const MfNavItem*>(item->GetParent());
  const NCFEAT* feature = parent ? parent->GetNcfeat() : nullptr;
  // A feature already logged for deletion or for update is left alone, so filling the cell neither
  // logs it a second time nor starts an update on its account.
  if (!feature || UPDATE_is_object_logged_to_delete(feature->GetTag()) || UPDATE_is_object_logged(feature->GetTag()))
    return;
  const std::uint32_t smart_model = PMI_ask_pmi_smrt_model(pmi);
  HOST_ASSERT_TEXT(smart_model != 0, "tagSM != NULL_TAG");
  // The null tag is still handled after the assertion, so the lookup is never made with it should
  // execution continue past the assert.
  const OM::Object* model = smart_model ? OM_ask_object_of_tag(smart_model) : nullptr;
  if (!model) return;
  // Ends the work once the feature references the model. Without this test a later fill of the
  // same cell would log the feature and run an update again.
  if (feature->GetAssociatedObjects().contains(model)) return;
  UPDATE_log_object_to_update(feature->GetTag());
  // The update runs at once, in the middle of filling a cell. Neither caller uses the item or its
  // feature after this helper returns; keep it that way, since the update may change them.
  UPDATE_do_update();
}

// Shared by the columns whose title is fixed. The qualified call goes straight to the base class's
// InitCreate with no virtual dispatch, and the null argument means that these columns bring no
// compare function of their own. The translated string is a temporary that lives until the call
// ends.
void fixed_init(Nav::NavigatorColumn* column, Nav::NavigatorView* view, const char* title, int kind, bool icon) {
  column->Nav::NavigatorColumn::InitCreate(view, platform::translate(title).c_str(), kind, nullptr, icon);
}

}  // namespace

// ---------------------------------------------------------------------------
// InitCreate of the fixed columns: title (translated), kind, icon cells.

void MfNavFeatureNameColumn::InitCreate(Nav::NavigatorView* view) {
  fixed_init(this, view, "Features", Cam::kAttributeText, false);
}
void MfNavFeatureGroupNameColumn::InitCreate(Nav::NavigatorView* view) {
  fixed_init(this, view, "Features", Cam::kAttributeText, false);
}
void MfNavFeatureTypeColumn::InitCreate(Nav::NavigatorView* view) {
  fixed_init(this, view, "Feature Type", Cam::kAttributeText, false);
}
void MfNavFeatureOperationStatusColumn::InitCreate(Nav::NavigatorView* view) {
  // The last argument asks for icon cells, because the texts this column sets are icon names such
  // as "checkgreen" and not words to be read.
  fixed_init(this, view, "Operation Status", Cam::kAttributeText, true);
}
void MfNavFeatureSourceColumn::InitCreate(Nav::NavigatorView* view) {
  fixed_init(this, view, "Source", Cam::kAttributeText, false);
}
void MfNavFeatureAttributeOverriddenColumn::InitCreate(Nav::NavigatorView* view) {
  fixed_init(this, view, "Overridden", Cam::kAttributeLogical, false);
}
void MfNavStartUDEColumn::InitCreate(Nav::NavigatorView* view) {
  fixed_init(this, view, "Start Events", Cam::kAttributeText, true);
}
void MfNavEndUDEColumn::InitCreate(Nav::NavigatorView* view) {
  fixed_init(this, view, "End Events", Cam::kAttributeText, true);
}
void MfNavMultiGroupsColumn::InitCreate(Nav::NavigatorView* view) {
  fixed_init(this, view, "Multiple Groups", Cam::kAttributeText, true);
}
void MfNavFeatureGroupOperationsColumn::InitCreate(Nav::NavigatorView* view) {
  fixed_init(this, view, "Operations", Cam::kAttributeText, true);
}

// The title is the attribute's own name, untranslated, because SetColumnItemValue later finds the
// attribute by that title. A null attribute gives a text column with an empty title.
void MfNavFeatureAttributeColumn::InitCreate(Nav::NavigatorView* view, Cam::IAttribute* attribute) {
  const std::string name = attribute ? attribute->GetName() : std::string();
  const int type = attribute ? attribute->GetType() : Cam::kAttributeText;
  // The cast turns a negative type into a very large number, so one comparison accepts only types
  // from 0 up to kAttributeReal. Only those columns get CompareNumbers.
  const bool numeric = static_cast<unsigned>(type) <= Cam::kAttributeReal;
  constexpr std::string_view kStatus = "Operation Status";
  // Compares without regard to case, so "operation status" also gets icon cells. The sizes must be
  // compared first, since this form of std::equal takes no end for the second range, and the
  // unsigned char casts keep std::tolower defined for bytes above 127.
  const bool icon = name.size() == kStatus.size() &&
                    std::equal(name.begin(), name.end(), kStatus.begin(), [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
  Nav::NavigatorColumn::InitCreate(view, name.c_str(), type, numeric ? &CompareNumbers : nullptr, icon);
  set_utf_title(name.c_str());
  set_can_be_first(false);
  set_is_attribute(true);
}

// ---------------------------------------------------------------------------
// Cells.

void MfNavFeatureOperationStatusColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  const NCFEAT* feature = feature_object(item);
  if (!feature) return;
  static const char* const kIcons[] = {"", "none", "cam_incomplete_status", "checkgreen", "questionmark"};
  const int code = feature->GetOperationStatus();
  // The range test guards the array index: code 3 gives "checkgreen", while 0 or 5 gives an empty
  // cell. Adding an icon means extending both the array and the upper bound.
  SetItemValueText(item, code >= 1 && code <= 4 ? kIcons[code] : "");
}

void MfNavFeatureTypeColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  if (const NCFEAT* feature = feature_object(item)) SetItemValueText(item, feature->GetTypeName().c_str());
}

void MfNavFeatureSourceColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  if (const NCFEAT* feature = feature_object(item)) SetItemValueText(item, feature->GetSource().c_str());
}

void MfNavFeatureAttributeOverriddenColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  if (const NCFEAT* feature = feature_object(item))
    SetItemValueText(item, feature->GetOverriddenAttributes().empty() ? "NO" : "YES");
}

// The class id settles the NCFEAT case without a dynamic cast. Other objects are still accepted
// when they implement Cam::IFeature, and a null object gives null.
const Cam::IFeature* MfNavFeatureAttributeColumn::FeatureOf(const OM::Object* object) {
  if (object && object->GetClassId() == OM_CLASS_NCFEAT) return static_cast<const NCFEAT*>(object);
  return dynamic_cast<const Cam::IFeature*>(object);
}

void MfNavFeatureAttributeColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  const Cam::IFeature* feature = item ? FeatureOf(item->GetObject()) : nullptr;
  // The title doubles as the lookup key, with the UTF title preferred when there is one. Changing
  // the title of such a column would make it look for another attribute.
  const char* title = ask_utf_title() ? ask_utf_title() : ask_title();
  const Cam::IAttribute* attribute = feature ? feature->FindAttribute(title) : nullptr;
  if (!attribute) {
    SetItemValueText(item, "");
    return;
  }
  // A value that cannot be read leaves the cell as it is.
  switch (attribute->GetType()) {
    // The case follows the type of the attribute found on this feature, not the kind the column
    // was created with, so the reader and the setter always match.
    case Cam::kAttributeInteger:
      if (int v = 0; Cam::AttributeValueUtils::GetInteger(attribute, &v)) SetItemValueInteger(item, v);
      return;
    case Cam::kAttributeReal:
      if (double v = 0; Cam::AttributeValueUtils::GetReal(attribute, &v)) SetItemValueDouble(item, v);
      return;
    case Cam::kAttributeText:
      if (std::string v; Cam::AttributeValueUtils::GetText(attribute, &v)) SetItemValueText(item, v.c_str());
      return;
    case Cam::kAttributeLogical:
      if (bool v = false; Cam::AttributeValueUtils::GetLogical(attribute, &v)) SetItemValueBoolean(item, v);
      return;
    default: return;
  }
}

// Orders cells by number, with cells without text first, then empty ones, then the filled ones.
// Two cells of the same sort count as equal unless both hold numbers that differ.
int MfNavFeatureAttributeColumn::CompareNumbers(TL_tree_list* list, TL_item_s* a, TL_item_s* b, int column,
                                                void* data) {
  (void)data;
  const char* x = a ? TL_ask_cell_text(list, a, column) : nullptr;
  const char* y = b ? TL_ask_cell_text(list, b, column) : nullptr;
  if (!x) return y ? -1 : 0;
  if (!y) return 1;
  // Reached only when both texts exist. With "" against "5" the result is -1, with "5" against ""
  // it is 1, and two empty texts give 0.
  if (!*x || !*y) return *x ? 1 : (*y ? -1 : 0);
  // Comparing as numbers puts "9" before "10", which a text comparison would reverse. A text that
  // does not begin with a number counts as 0.
  const double u = std::atof(x), v = std::atof(y);
  return u > v ? 1 : (u < v ? -1 : 0);
}

void MfNavStartUDEColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  // The row's feature and its group are both handed over, so the same code serves either kind of
  // row. A row that is no MfNavItem keeps its cell as it is.
  if (auto* row = dynamic_cast<MfNavItem*>(item))
    SetItemValueText(item, MFM_has_members_with_udes(row->GetNcfeat(), row->GetFbmGeom(), kStartEvents)
                               ? "machine_control"
                               : "");
}

void MfNavEndUDEColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  if (auto* row = dynamic_cast<MfNavItem*>(item))
    SetItemValueText(item, MFM_has_members_with_udes(row->GetNcfeat(), row->GetFbmGeom(), kEndEvents)
                               ? "machine_control"
                               : "");
}

void MfNavMultiGroupsColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  const NCFEAT* feature = feature_object(item);
  SetItemValueText(item, feature && !MFM_ask_groups_of_feature(feature).empty() ? "checkgreen" : "");
}

void MfNavFeatureGroupOperationsColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  auto* row = dynamic_cast<MfNavItem*>(item);
  if (!row) return;
  PARAM* group = row->GetFbmGeom();
  // Only a row with a group and no feature can get the check mark; a feature row is cleared even
  // when it also carries a group.
  if (!group || row->GetNcfeat()) {
    SetItemValueText(item, "");
    return;
  }
  SetItemValueText(item, FBM_geom_ask_process_objects(group).empty() ? "" : "checkgreen");
}

void MfNavFeatureNameColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  if (!item) return;
  decorate_row(this, item);
  // The cases run from feature row to occurrence, part and PMI, and the first match wins. A row
  // that carries a feature never falls through to the later cases, even if its object is no
  // NCFEAT.
  if (auto* row = dynamic_cast<MfNavItem*>(item); row && row->GetNcfeat()) {
    if (const NCFEAT* feature = feature_object(item)) {
      HOST_ASSERT_TEXT(!feature->GetName().empty(), "!strName.empty()");
      SetItemValueText(item, feature->GetName().c_str());
      set_color(this, item, feature->IsActive() ? kActiveColor : kInactiveColor);
    }
  } else if (const tag_t occurrence = item->GetObject() ? item->GetObject()->GetTag() : NULL_TAG;
             occurrence != NULL_TAG && OCC_is_part_occurrence(occurrence)) {
    // A component: its part's name, greyed while hidden; a part not loaded
    // is named from the occurrence's record and always greyed.
    const tag_t part = OCC_ask_prototype_of_occ_p(occurrence);
    if (OCC_is_part_of_part_occ_loaded(occurrence)) {
      SetItemValueText(item, PART_name_for_display(5, part).c_str());
      set_color(this, item, ASSY_is_geom_visible(occurrence) ? kActiveColor : kInactiveColor);
    } else {
      // Without a prototype part there is no name to ask for, so the text stays as it was, but the
      // row is still greyed.
      if (part != NULL_TAG) SetItemValueText(item, PART_ask_name_of_occ_part(PART_DISPLAY_FILE_NAME, part).c_str());
      set_color(this, item, kInactiveColor);
    }
  } else if (auto* part = dynamic_cast<const PART_part*>(item->GetObject())) {
    SetItemValueText(item, part->GetName().c_str());
  } else if (item->GetObject() && PMI_is_pmi(item->GetObject()->GetTag())) {
    // The helper repeats the PMI test and also requires a MfNavPMIItem, so a PMI object shown by
    // another row class gets no name here.
    pmi_name_and_update(this, item);
  }
  // The header tells whether a filter is on.
  char header[kHeaderSize + 1];
  // This part runs for every row filled, whatever its kind, so the header follows the filter
  // without a separate notification. With the filter on, an untranslated title reads "Features
  // (filtered)".
  const std::string title = platform::translate("Features");
  Nav::Navigator* navigator = GetView() ? GetView()->GetNavigator() : nullptr;
  if (navigator && navigator->IsFilterActive())
    std::snprintf(header, sizeof header, "%s (%s)", title.c_str(), platform::translate("filtered").c_str());
  else
    std::snprintf(header, sizeof header, "%s", title.c_str());
  // The title is sent only when it differs from the current one, which spares the view a change
  // for each row. A negative column index means there is no list column to address.
  if (GetView() && ask_tl_column() >= 0 && std::string(header) != ask_title())
    GetView()->SetColumnData(ask_tl_column(), header, Nav::NavigatorView::kColumnDataTitle);
}

void MfNavFeatureGroupNameColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  if (!item) return;
  // Must come before the cases below, because a process row replaces the state image set here with
  // its own.
  decorate_row(this, item);
  if (auto* row = dynamic_cast<MfNavItem*>(item); row && row->GetNcfeat()) {
    const NCFEAT* feature = row->GetNcfeat();
    HOST_ASSERT_TEXT(item->GetTreeItem() != nullptr, "pTreeItem != NULL");
    SetItemValueText(item, feature->GetName().c_str());
    set_color(this, item, feature->IsActive() ? kActiveColor : kInactiveColor);
  } else if (auto* param_row = dynamic_cast<MfNavParamItem*>(item)) {
    if (auto* object = dynamic_cast<PARAM*>(item->GetObject())) {
      auto* app = dynamic_cast<MfNavApp*>(item->GetNavigator());
      SETUP* setup = app ? app->GetSetup() : nullptr;
      // The setup's null group in the geometry view is recognised by its tag and shown as "Unused
      // Items". Without an app or a setup there is nothing to compare with, and the group appears
      // under its own name.
      const PARAM* unused = setup ? setup->null_group(CAM_VIEW_GEOMETRY) : nullptr;
      SetItemValueText(item, unused && unused->GetTag() == object->GetTag() ? platform::translate("Unused Items").c_str()
                                                                            : object->name().c_str());
    }
    // Process rows are a special case of parameter rows: they get their name above like the
    // others, and then their process state as the state image.
    if (auto* process = dynamic_cast<MfNavFeatureProcessItem*>(param_row); process && list_of(this))
      TL_set_state_image(list_of(this), item->GetTreeItem(), process->GetProcessState());
  } else {
    pmi_name_and_update(this, item);
  }
}

// ---------------------------------------------------------------------------
// Factories.

template <class Column>
Column* MfNavColumnFactory<Column>::Create(Nav::NavigatorView* view) {
  // The template's body is in this source file only, so other sources can link only to the
  // instantiations listed below. A new column class needs its own line there.
  return UI_CAM_create_initialised<Column>(Column::ThisClassId, [view](Column* c) { c->InitCreate(view); });
}
template struct MfNavColumnFactory<MfNavFeatureNameColumn>;
template struct MfNavColumnFactory<MfNavFeatureTypeColumn>;
template struct MfNavColumnFactory<MfNavFeatureOperationStatusColumn>;
template struct MfNavColumnFactory<MfNavFeatureSourceColumn>;
template struct MfNavColumnFactory<MfNavFeatureAttributeOverriddenColumn>;
template struct MfNavColumnFactory<MfNavFeatureGroupNameColumn>;
template struct MfNavColumnFactory<MfNavStartUDEColumn>;
template struct MfNavColumnFactory<MfNavEndUDEColumn>;
template struct MfNavColumnFactory<MfNavMultiGroupsColumn>;
template struct MfNavColumnFactory<MfNavFeatureGroupOperationsColumn>;
// The CAM assembly view's columns (CamUI_MfNavCamAssembly.cpp).
template struct MfNavColumnFactory<MfNavCamAssemblyNameColumn>;
template struct MfNavColumnFactory<MfNavCamAssemblyStatusColumn>;
template struct MfNavColumnFactory<MfNavCamAssemblyFeatureNameColumn>;
template struct MfNavColumnFactory<MfNavCamAssemblyOperationNameColumn>;
template struct MfNavColumnFactory<MfNavCamAssemblyInstanceColumn>;
template struct MfNavColumnFactory<MfNavCamAssemblyMCSColumn>;
template struct MfNavColumnFactory<MfNavCamAssemblyProgramColumn>;

// Separate from the template because this column's InitCreate also needs the attribute.
MfNavFeatureAttributeColumn* MfNavFeatureAttributeColumnFactory::Create(Nav::NavigatorView* view,
                                                                        Cam::IAttribute* attribute) {
  // The lambda refers to Create's own parameters, so it must have run before Create returns and
  // must not be stored.
  return UI_CAM_create_initialised<MfNavFeatureAttributeColumn>(
      MfNavFeatureAttributeColumn::ThisClassId, [&](MfNavFeatureAttributeColumn* c) { c->InitCreate(view, attribute); });
}

}  // namespace ZQS::CamUI
