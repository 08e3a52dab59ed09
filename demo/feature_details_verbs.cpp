// Verbs of the feature navigator's details panel: `details` opens the
// navigator's "Details" pane (the panel made by its creation hook) over the
// sample's features with their attributes, prints the active details view,
// edits a Value cell in place, toggles the undefined rows, prints the
// panel's menu, and runs "Details Panel Properties" and "Machining Feature
// Navigator Properties" (their steps follow in the script).
#include <cstdio>
#include <string>
#include <vector>

#include "console.hpp"
#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_properties.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/features.hpp"
#include "host/geom/xform.hpp"
#include "host/nav/preview.hpp"
#include "host/strings.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "host/toolkit/treelist.hpp"
#include "platform/text.hpp"
#include "sample_features.hpp"

namespace demo {
namespace {

using ZQS::CamUI::MfNavApp;
using ZQS::CamUI::MfNavDetailsPanel;

// The pane number given to NAV_show_pane when the navigator has no details panel yet.
constexpr int kDetailsPane = 47;

// Null means the refusal has already been shown, so the caller just returns. A navigator that
// exists but is not initialised is treated like none.
MfNavApp* details_navigator(Console& console) {
  MfNavApp* app = UI_CAM_ask_MFN();
  if (!app || !app->IsInitialized()) console.refuse("open the feature navigator first (features)");
  return app && app->IsInitialized() ? app : nullptr;
}

// The sample's features get their attributes once.
void give_attributes() {
  // The flag is set at the very end, so a call that finds the sample incomplete leaves it false
  // and a later call tries again.
  static bool given = false;
  if (given) return;
  host::testing::SampleFeatures f;
  for (ZQS::NCFEAT* feature : MFM_ask_features_of_part(0)) {
    // The length test keeps longer names such as HOLE_12 out, and the digit test keeps the index
    // within 0 to 3: HOLE_3 gives '3' - '1' = 2. If two features share a name, the later one is
    // kept.
    const std::string& name = feature->GetName();
    if (name.size() == 6 && name.compare(0, 5, "HOLE_") == 0 && name[5] >= '1' && name[5] <= '4')
      f.holes[static_cast<std::size_t>(name[5] - '1')] = feature;
    if (name == "POCKET_1") f.pocket = feature;
  }
  // One missing hole or a missing pocket means no attributes are added at all.
  for (ZQS::NCFEAT* hole : f.holes)
    if (!hole) return;
  if (!f.pocket) return;
  host::testing::add_sample_feature_attributes(f);
  given = true;
}

// The panel, made by the pane's creation hook as the host shows the pane.
MfNavDetailsPanel* details_panel(Console& console, MfNavApp* app) {
  // The attributes are added before the pane is shown, so a panel created here is made over
  // features that already have them.
  give_attributes();
  // Showing the pane is what makes the panel, so the panel is asked for again afterwards and may
  // still be null.
  if (!app->GetDetailsPanel()) NAV_show_pane(app->GetTreeManager(), kDetailsPane);
  MfNavDetailsPanel* panel = app->GetDetailsPanel();
  if (!panel) console.refuse("the navigator has no details panel");
  return panel;
}

void show_details(Console& console, MfNavDetailsPanel* panel) {
  // Without an active view the heading reads "(none)" and the method stops before the table.
  ZQS::Nav::NavigatorView* view = panel->GetActiveView();
  console.out() << "=== " << panel->LongName() << " - " << (view ? view->GetName() : "(none)") << " ===\n";
  TL_tree_list* list = view ? view->GetTreeList() : nullptr;
  if (!list) return;
  console.out() << " ";
  // Titles and cells are separated the same way: a space before column 0 and " | " before each
  // later one.
  for (int c = 0; c < TL_ask_column_count(list); ++c)
    console.out() << (c ? " | " : " ") << TL_ask_column_title(list, c);
  console.out() << "\n";
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row)) {
    console.out() << " ";
    for (int c = 0; c < TL_ask_column_count(list); ++c)
      console.out() << (c ? " | " : " ") << TL_ask_cell_text(list, row, c);
    console.out() << "\n";
  }
  if (!TL_ask_first_item(list)) console.out() << "  (no rows)\n";
}

// Types the text into the row's Value cell, as a double click and typing do.
void edit_value(Console& console, MfNavDetailsPanel* panel, const std::string& name, const std::string& text) {
  // The view is looked up by name, so an edit goes to "Feature Details" even while another view is
  // the active one.
  ZQS::Nav::NavigatorView* view = panel->FindView("Feature Details");
  TL_tree_list* list = view ? view->GetTreeList() : nullptr;
  TL_item_s* found = nullptr;
  // The row is found by an exact match on column 0, and the first match ends the search. A missing
  // view gives a null list and ends in the same refusal as a missing row.
  for (TL_item_s* row = list ? TL_ask_first_item(list) : nullptr; row && !found; row = TL_ask_next_item(list, row))
    if (name == TL_ask_cell_text(list, row, 0)) found = row;
  if (!found) return console.refuse("the details panel has no row \"" + platform::excerpt(name) + "\"");
  // The edit must be opened on column 1, the value, before a text can be handed over; a cell that
  // does not open is refused here.
  if (!TL_begin_label_edit(list, found, 1)) return console.refuse("the value of \"" + name + "\" cannot be edited");
  // Ending the edit hands over the text and returns the verdict. A rejected text is reported as
  // "refused" in the output, not through console.refuse.
  const int answer = TL_end_label_edit(list, text.c_str());
  console.out() << (answer == TL_LABEL_EDIT_ACCEPTED ? "accepted" : "refused") << ": " << name << " = \"" << text
                << "\"\n";
}

void show_panel_menu(Console& console, MfNavDetailsPanel* panel) {
  TL_menu_entry_s* menu = panel->GetContextMenu(panel->GetTreeList(), nullptr, nullptr);
  console.out() << "context menu of the details panel:\n";
  // The menu is an array without a count, so the TL_MENU_END entry is what stops the loop.
  for (TL_menu_entry_s* e = menu; e->type != TL_MENU_END; ++e) {
    if (e->type == TL_MENU_SEPARATOR) {
      console.out() << "  ----\n";
      continue;
    }
    // An entry with neither flag gets no mark, which sets plain commands apart from switches that
    // are off.
    const char* mark = (e->flags & TL_MENU_CHECKED) ? "[x] " : (e->flags & TL_MENU_UNCHECKED) ? "[ ] " : "";
    console.out() << "  " << mark << e->label << " (" << e->id << ")" << ((e->flags & 0x40u) ? " not available" : "")
                  << "\n";
  }
}

std::string number(double v) {
  char text[64];
  // Negative zero equals 0.0, so the test replaces it and "0" is printed instead of "-0". The %g
  // form keeps six significant digits: 12.5 stays "12.5" and 1234567 becomes "1.23457e+06".
  std::snprintf(text, sizeof text, "%g", v == 0.0 ? 0.0 : v);
  return text;
}

void show_frame(Console& console, const std::string& name) {
  for (ZQS::NCFEAT* feature : MFM_ask_features_of_part(0)) {
    // A feature of the right name but without a coordinate system is passed over, so a later one
    // of the same name can still answer.
    if (feature->GetName() != name || !feature->GetCsys()) continue;
    double p[3] = {}, z[3] = {};
    XFORM_ask_point(feature->GetCsys(), p);
    XFORM_ask_z_direction(feature->GetCsys(), z);
    console.out() << "coordinate system of " << name << ": origin " << number(p[0]) << ","
                  << number(p[1]) << "," << number(p[2]) << " z " << number(z[0])
                  << "," << number(z[1]) << "," << number(z[2]) << "\n";
    return;
  }
  console.refuse("no feature \"" + platform::excerpt(name) + "\" with a coordinate system");
}

void details(Console& console, const std::vector<std::string>& operands) {
  MfNavApp* app = details_navigator(console);
  if (!app) return;
  MfNavDetailsPanel* panel = details_panel(console, app);
  if (!panel) return;
  // From here a branch either returns with its own output or falls through to the table at the
  // end.
  const std::string what = operands.empty() ? "show" : operands[0];
  if (what == "show") {
    panel->Refresh();
  } else if (what == "edit" || what == "clear") {
    // The row is operands[1] and the value starts at operands[2], so edit needs three operands and
    // clear two.
    if (operands.size() < 2 || (what == "edit" && operands.size() < 3))
      return console.refuse("'details edit' takes a row and a value, 'details clear' a row");
    std::string text;
    // The remaining operands are joined by single spaces: edit DEPTH 12 mm sends "12 mm" to row
    // DEPTH. For clear ROW the loop does not run, and the empty text is what edit_value passes on.
    for (std::size_t i = 2; i < operands.size(); ++i) text += (i > 2 ? " " : "") + operands[i];
    edit_value(console, panel, operands[1], text);
  } else if (what == "hide") {
    ZQS::Nav::NavigatorCommand* command = panel->FindCommand(12203);
    if (!command) return console.refuse("the details panel has no command 12203");
    // Executing the command flips the setting, so the state and the entry's text are read after it
    // and describe the new situation.
    command->Execute(panel->GetActiveView(), -1);
    console.out() << "undefined attributes " << (panel->GetHideUndefinedAttributes() ? "hidden" : "shown")
                  << " (the entry now reads \"" << command->GetDisplayText() << "\")\n";
  } else if (what == "menu") {
    return show_panel_menu(console, panel);
  } else if (what == "frame") {
    if (operands.size() != 2) return console.refuse("'details frame' takes one feature");
    return show_frame(console, operands[1]);
  } else if (what == "properties") {
    std::string text;
    for (std::size_t i = 1; i < operands.size(); ++i) text += (i > 1 ? " " : "") + operands[i];
    UI_MFNAV_details_properties(text.c_str());
  } else if (what == "navigator-properties") {
    // This dialog changes the navigator and not the panel, so the columns of view 0 are printed
    // and the panel's table is skipped.
    UI_MFNAV_properties();
    ZQS::Nav::NavigatorView* view = app->GetView(0);
    console.out() << "feature view columns:";
    for (int i = 0; i < view->GetNumberOfCols(); ++i)
      console.out() << (i ? ", " : " ") << view->GetColumn(i)->ask_title()
                    << (view->GetColumn(i)->ask_shown() ? "" : " (hidden)");
    console.out() << "\n";
    return;
  } else {
    return console.refuse(
        "'details' takes show, edit ROW VALUE, clear ROW, hide, menu, frame FEATURE, properties [TEXT] or "
        "navigator-properties, not '" +
        platform::excerpt(what) + "'");
  }
  // Reached after show, edit, clear, hide and properties. Since edit_value returns nothing, the
  // table is also printed after an edit that was refused.
  show_details(console, panel);
}

// The table accepts any number of operands from 0 up, so details() checks the counts for each word
// itself.
const VerbArea kDetails("Feature details panel",
                        {
                            {"details",
                             "[show|edit ROW VALUE|clear ROW|hide|menu|frame FEATURE|properties [TEXT]|"
                             "navigator-properties]",
                             "the feature navigator's details panel (open the navigator with `features` and select "
                             "features first): the attributes the selected features share with their values, a "
                             "value typed into a row (stored as an override of every selected feature under one "
                             "undo step; `undo` takes it back), an override cleared, rows without a value hidden or "
                             "shown, the panel's menu, a feature's coordinate system, and the properties dialogs "
                             "of the panel and of the navigator (their steps follow)",
                             0, Verb::kAny, details},
                        },
                        "  the sample's features get attributes; each row shows the value, the overridden mark and\n"
                        "    the original value; an edit is the undo step \"Edit ROW\", a text of the wrong kind is\n"
                        "    refused; frame moves with X_POSITION and the other place attributes\n"
                        "  \"Details Panel Properties\" and \"Machining Feature Navigator Properties\": set\n"
                        "    Attributes/NAME off, set Column NAME, press \"Move Up\", ok\n");

}  // namespace
}  // namespace demo
