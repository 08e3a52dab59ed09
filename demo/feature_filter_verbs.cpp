// Verbs of the feature navigator's saved filters: `filter edit` opens the
// "Filter" editor (its steps follow in the input); `filter new NAME` builds
// the filter "Operation Status != Generated" over every feature type of the
// part (as the filter editor would) and saves it in the user's registry (or
// the part); `filter apply NAME` turns it and the navigator's filtering on
// and prints the feature view filtered; `filter generated FEATURE` has the
// features library report the feature's operations generated. Filters kept
// in the registry come back when the navigator opens in a later run on the
// same registry directory.
#include <string>
#include <vector>

#include "console.hpp"
#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_filter.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/feature_filter_config.hpp"
#include "host/cam/features.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/registry.hpp"
#include "host/strings.hpp"
#include "host/toolkit/treelist.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

using ZQS::CamUI::MfNavApp;
using ZQS::CamUI::MfNavRegistryFilter;

// The operands from `from` up to `end` (the last when 0) joined by spaces.
std::string joined(const std::vector<std::string>& operands, std::size_t from, std::size_t end = 0) {
  std::string text;
  // An end of 0 stands for the whole list. With new, My, Filter, part and the range 1 to 3 the
  // result is "My Filter".
  if (end == 0) end = operands.size();
  for (std::size_t i = from; i < end; ++i) text += (i > from ? " " : "") + operands[i];
  return text;
}

// Prints the rows the tree holds at this moment, so a caller that changed the filtering must
// refresh the navigator first.
void print_feature_view(Console& console, MfNavApp* app) {
  ZQS::Nav::NavigatorView* view = app->GetView(0);
  TL_tree_list* list = view->GetTreeList();
  console.out() << "=== " << view->GetName() << (app->IsFilterActive() ? " (filtered)" : "") << " ===\n";
  // The indent is 2 + 2 * depth, so a row at depth 1 starts after four spaces.
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row))
    console.out() << std::string(static_cast<std::size_t>(2 + 2 * TL_ask_depth(list, row)), ' ')
                  << TL_ask_cell_text(list, row, 0) << "\n";
}

void list_filters(Console& console, MfNavApp* app) {
  console.out() << "filters of the feature navigator" << (app->IsFilterActive() ? " (filtering on)" : "") << ":\n";
  for (int i = 0; i < app->GetNumberOfFilters(); ++i) {
    ZQS::Nav::NavigatorFilter* filter = app->GetFilter(i);
    // The cast sorts the filters: one that is not an MfNavRegistryFilter is listed as built in,
    // and the others are told apart by their type.
    const auto* saved = dynamic_cast<MfNavRegistryFilter*>(filter);
    // GetType is called through a const_cast because saved points to a const object.
    const char* kind = !saved ? "built in"
                       : const_cast<MfNavRegistryFilter*>(saved)->GetType() == UI_MFM_FILTER_SAVED_PART ? "part"
                                                                                                         : "registry";
    console.out() << "  " << filter->GetName() << " [" << kind << "]" << (filter->IsActive() ? " on" : "") << "\n";
  }
}

// "Operation Status != Generated", the other common settings off, every
// feature type of the part shown.
std::vector<UI_MFM_filter_setting_t> not_generated_settings() {
  std::vector<UI_MFM_filter_setting_t> settings;
  // The pool serves just to build the type records; they are read into the settings before it is
  // deleted, and the pointers in types must not be used after that.
  CMEM_pool_s* pool = CMEM_private_create_pool("demo filter types", 128);
  std::vector<UI_MFM_filter_type_t*> types;
  UI_MFM_filter_build_ring_types(pool, types);
  // A setting starts enabled when its type has features in the part and disabled when it has none.
  for (const UI_MFM_filter_type_t* type : types) settings.push_back({type->name, !type->features.empty(), {}});
  CMEM_private_delete_pool(pool);
  UI_MFM_filter_criterion_t c;
  c.name = UI_MFM_kOperationStatus;
  c.operator_index = 1;  // Not Equal To in the common attributes' menu
  c.string_value = "Generated";
  c.display_text = std::string(UI_MFM_kOperationStatus) + " != Generated";
  // The criterion belongs to the first setting, which is switched on explicitly because the loop
  // above enables by features alone. The list must hold at least one setting for this to be valid.
  settings[0].enabled = true;
  settings[0].criteria = {c};
  return settings;
}

// Called after a filter was added or removed, so that the stored filters follow the navigator's
// own list. The flag chooses which of the two stores is written.
void save_filters(Console& console, MfNavApp* app, bool part) {
  UI_MFM_data_t* data = app->GetDialogData();
  if (part) {
    UI_MFM_save_part_filters(data);
    console.out() << "part filters saved in the part's navigator configuration\n";
    return;
  }
  // The second argument is the index of the last filter. Casting before subtracting makes it -1
  // for an empty list, as after the last filter was removed; an unsigned size would wrap round.
  UI_MFM_write_registry_filters(data->registry_filters, static_cast<int>(data->registry_filters.size()) - 1);
  UI_MFM_save_geometry_criteria(data, data->registry_filters);
  for (std::size_t i = 0; i < data->registry_filters.size(); ++i) {
    std::string text;
    // The text is read back from the registry and not taken from memory, so the printout shows
    // what was really stored under filter_0, filter_1 and so on.
    REG_ask_binary_string(UI_MFM_kFiltersKey, "filter_" + std::to_string(i), "", &text);
    console.out() << "registry filter_" << i << ": " << text << "\n";
  }
}

void filter(Console& console, const std::vector<std::string>& operands) {
  auto* app = UI_CAM_ask_MFN();
  // The dialog data is required along with the navigator because save_filters reads the registry
  // filters from it.
  if (!app || !app->GetDialogData()) return console.refuse("the feature navigator is not open (open it with 'features')");
  const std::string what = operands.empty() ? "list" : operands[0];
  if (what == "list") return list_filters(console, app);
  if (what == "edit") {
    // The "Filter" editor: its steps come from the input as any dialog's.
    if (!UI_MFNAV_filter()) return console.refuse("the Filter editor failed");
    console.out() << "the Filter editor closed\n";
    return list_filters(console, app);
  }
  if (what == "off") {
    // The switch is changed first and the view rebuilt after it, so the rows printed next are the
    // unfiltered ones. The filters' own active marks are left alone.
    app->SetFilterActive(false);
    app->Refresh();
    return print_feature_view(console, app);
  }
  // The words that need no name have returned by now. An unknown word standing alone is therefore
  // told that it needs a name, and with a second operand it reaches the refusal at the end.
  if (operands.size() < 2) return console.refuse("'filter " + platform::excerpt(what) + "' needs a name");
  if (what == "new") {
    // The last word means the part store just when a name comes before it: new My Filter part
    // makes "My Filter" in the part, while new part makes a registry filter called "part".
    const bool part = operands.back() == "part" && operands.size() > 2;
    const std::string name = joined(operands, 1, part ? operands.size() - 1 : 0);
    // Names are checked before anything is made, across the filters FindFilter knows, because
    // apply and remove pick a filter by name alone.
    if (app->FindFilter(name.c_str())) return console.refuse("a filter \"" + platform::excerpt(name) + "\" exists already");
    const std::vector<UI_MFM_filter_setting_t> settings = not_generated_settings();
    MfNavRegistryFilter* made = part ? app->AddPartFilter(name, settings) : app->AddRegistryFilter(name, settings);
    if (!made) return console.refuse("the filter could not be made");
    // The settings shared by all features are subtracted from the total, leaving the number of
    // feature types.
    console.out() << "filter \"" << name << "\": " << settings[0].criteria[0].display_text << ", "
                  << settings.size() - UI_MFM_kCommonSettings << " feature type(s) shown\n";
    return save_filters(console, app, part);
  }
  if (what == "apply") {
    const std::string name = joined(operands, 1);
    ZQS::Nav::NavigatorFilter* chosen = app->FindFilter(name.c_str());
    if (!chosen) return console.refuse("no filter \"" + platform::excerpt(name) + "\"");
    // Two switches are needed: the filter's own mark and the navigator's filtering as a whole.
    // Other filters that are already on stay on.
    chosen->SetIsActive(true);
    app->SetFilterActive(true);
    app->Refresh();
    return print_feature_view(console, app);
  }
  if (what == "remove") {
    const std::string name = joined(operands, 1);
    // The cast gives null for an unknown name and for a built-in filter alike, so a built-in one
    // cannot be removed here.
    auto* saved = dynamic_cast<MfNavRegistryFilter*>(app->FindFilter(name.c_str()));
    if (!saved) return console.refuse("no saved filter \"" + platform::excerpt(name) + "\"");
    // The order matters: the type is read while the object exists, the navigator lets go of the
    // filter before it is deleted, and the store is written last, from the shortened list.
    const bool part = saved->GetType() == UI_MFM_FILTER_SAVED_PART;
    app->RemoveFilter(saved);
    OM_delete_object(saved);
    console.out() << "filter \"" << name << "\" removed\n";
    return save_filters(console, app, part);
  }
  if (what == "generated") {
    const std::string name = joined(operands, 1);
    for (ZQS::NCFEAT* feature : MFM_ask_features_of_part(PART_ask_work_part())) {
      // The first feature with the name is used and the search ends there, whether its operations
      // are marked or it has none and the verb is refused.
      if (feature->GetName() != name) continue;
      std::vector<std::uint32_t> operations;
      feature->AskOperations(operations);
      if (operations.empty()) return console.refuse(name + " has no operations to generate");
      // The status is kept for a pair of feature and operation, so it is set once per operation of
      // this feature.
      for (std::uint32_t operation : operations)
        host::cam::set_machined_status(feature, operation, MFM_MACHINED_STATUS_GENERATED);
      console.out() << name << ": " << operations.size() << " operation(s) generated\n";
      return;
    }
    return console.refuse("no feature \"" + platform::excerpt(name) + "\"");
  }
  console.refuse("'filter' takes list, edit, new NAME [part], apply NAME, off, remove NAME or generated FEATURE, not '" +
                 platform::excerpt(what) + "'");
}

// With 0 to any number of operands allowed, the bare verb lists the filters and filter() makes the
// other count checks.
const VerbArea kFeatureFilters(
    "Feature filters",
    {
        {"filter", "[list|edit|new NAME [part]|apply NAME|off|remove NAME|generated FEATURE]",
         "the feature navigator's saved filters: list them, open the Filter editor, make \"Operation Status != Generated\" over every "
         "feature type and save it in the registry (or the part), apply one (the feature view printed "
         "filtered), turn filtering off, remove one, or have a feature's operations generated",
         0, Verb::kAny, filter},
    },
    "  open the navigator with features first; a filter made with new is printed as stored, and one saved in\n"
    "  the registry is there again in a later run on the same $CAMHOST_REGISTRY_DIR\n"
    "  the Filter editor: tree \"Active Filters\", click / check a type, set @12 \"Not Equal To\", press Or,\n"
    "  press Save, tree Saved, rename \"New Filter 1\" NAME, back\n");

}  // namespace
}  // namespace demo
