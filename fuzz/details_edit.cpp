// Values typed into the Value cells of the details panel: the first line of
// the input is typed into every row of HOLE_1's attributes in turn (rows of
// undefined attributes shown), each edit begun and finished as the tree list
// does it. A refused text changes no override and sets no undo mark; an
// accepted one leaves every override of the type of its attribute, a real
// one finite, an integer one not negative.
#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "fuzz_common.hpp"
#include "host/cam/undo.hpp"
#include "host/toolkit/treelist.hpp"
#include "sample_features.hpp"
#include "sample_setup.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Does not return: std::abort ends the process, so a caller can go on as if the condition it
// tested holds.
void fail_details_edit(const char* what, const std::string& text) {
  std::fprintf(stderr, "details edit: %s (%s)\n", what, text.c_str());
  std::abort();
}

// Copies each override by value, in attribute order, with nullopt where an attribute has none. The
// snapshot therefore stays as it was while a later edit changes or removes the override behind the
// pointer.
std::vector<std::optional<ZQS::Cam::AttributeValue>> overrides_of(const ZQS::NCFEAT* feature) {
  std::vector<std::optional<ZQS::Cam::AttributeValue>> out;
  for (int i = 0; i < feature->GetAttributeCount(); ++i) {
    const ZQS::Cam::AttributeValue* v = feature->GetAttribute(i)->GetOverride();
    out.push_back(v ? std::optional<ZQS::Cam::AttributeValue>(*v) : std::nullopt);
  }
  return out;
}

// Compares two snapshots slot by slot. An override that appeared or vanished counts as a
// difference, just as a changed value does: {3, none} against {3, 5} fails at index 1.
bool same_overrides(const std::vector<std::optional<ZQS::Cam::AttributeValue>>& a,
                    const std::vector<std::optional<ZQS::Cam::AttributeValue>>& b) {
  // The loop indexes b by the size of a, so unequal sizes have to leave here first.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].has_value() != b[i].has_value() || (a[i] && !a[i]->SameAs(*b[i]))) return false;
  return true;
}

// Attributes without an override are skipped, as there is nothing to hold against their type. The
// type test comes before std::get, which throws when the variant holds another alternative. An
// integer 0 passes and -1 aborts.
void check_overrides(const ZQS::NCFEAT* feature, const std::string& text) {
  for (int i = 0; i < feature->GetAttributeCount(); ++i) {
    const ZQS::Cam::IAttribute* a = feature->GetAttribute(i);
    const ZQS::Cam::AttributeValue* v = a->GetOverride();
    if (!v) continue;
    if (v->type != a->GetType()) fail_details_edit("an override of another type", text);
    if (v->type == ZQS::Cam::kAttributeReal && !std::isfinite(std::get<double>(v->value)))
      fail_details_edit("a real override that is not finite", text);
    if (v->type == ZQS::Cam::kAttributeInteger && std::get<int>(v->value) < 0)
      fail_details_edit("a negative integer override", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  session.ui.setRecording(false);
  host::testing::SampleSession sample;
  // The session record lives on this stack frame and is installed for the code under test, so it
  // is taken out again before the function returns.
  UI_ZID_arssion_s cam_session{};
  cam_session.ui_setup = &sample.record();
  UI_ZID_art_session(&cam_session);
  const host::testing::SampleFeatures features = host::testing::add_sample_features(sample.setup(), sample.objects());
  host::testing::add_sample_feature_attributes(features);
  ZQS::CamUI::MfNavModuleRoot* root = ZQS::CamUI::MfNavModuleRootFactory::Create();
  ZQS::CamUI::MfNavApp* app = ZQS::CamUI::MfNavAppFactory::Create(root);
  sample.record().mfn = app;
  std::vector<ZQS::OM::Object*> selection(features.holes.begin(), features.holes.end());
  app->SetSelection(selection);
  if (!app->Initialize()) fail_details_edit("the navigator did not open", "");
  ZQS::CamUI::MfNavDetailsPanel* panel = UI_MFNAV_make_details_panel(nullptr);
  app->SetDetailsPanel(panel);
  panel->SetHideUndefinedAttributes(false);
  app->SetActiveView(app->GetView(0));
  app->SelectObjects({features.holes[0]->GetTag()});
  app->OnSelectionChanged();
  std::string_view input = camui::fuzz::as_text(data, size);
  const std::string line = camui::fuzz::take_line(input);
  // What the edit field hands on stops at the first NUL.
  const std::string text = line.c_str();
  ZQS::Nav::NavigatorView* view = panel->FindView("Feature Details");
  // Names are kept across the edits instead of row pointers; the list and the row are looked up
  // afresh for each name, so an edit may rebuild the rows.
  std::vector<std::string> names;
  for (ZQS::Nav::NavigatorItem* item : view->GetItems()) names.push_back(item->GetDisplayName());
  if (names.empty()) fail_details_edit("no rows for HOLE_1", "");
  for (const std::string& name : names) {
    TL_tree_list* list = view->GetTreeList();
    TL_item_s* row = nullptr;
    // Stops at the first row whose column 0 shows the name. If two rows share a name, the first
    // one is edited both times.
    for (TL_item_s* r = TL_ask_first_item(list); r && !row; r = TL_ask_next_item(list, r))
      if (name == TL_ask_cell_text(list, r, 0)) row = r;
    if (!row) continue;  // a row the hidden state left out
    // Both the overrides and the mark count are taken before the edit begins, so a change made by
    // beginning it is caught too.
    const auto before = overrides_of(features.holes[0]);
    const int marks = UNDO_ask_mark_count();
    // Column 1 is the Value cell; column 0, matched above, holds the name.
    if (!TL_begin_label_edit(list, row, 1)) fail_details_edit("a value cell that cannot be edited", name);
    const int answer = TL_end_label_edit(list, line.c_str());
    if (answer == TL_LABEL_EDIT_REFUSED) {
      if (!same_overrides(before, overrides_of(features.holes[0]))) fail_details_edit("a refused text changed", text);
      if (UNDO_ask_mark_count() != marks) fail_details_edit("a refused text set a mark", text);
    } else if (answer != TL_LABEL_EDIT_ACCEPTED) {
      fail_details_edit("neither accepted nor refused", text);
    }
    // Runs after a refusal as well as an acceptance, and over all attributes of the hole, because
    // overrides accepted for earlier rows are still in place.
    check_overrides(features.holes[0], text);
  }
  // The panel is detached from the navigator before it is deleted, and the record's pointer is
  // cleared before the navigator goes, so neither is left pointing at a deleted object.
  app->SetDetailsPanel(nullptr);
  OM_delete_object(panel);
  sample.record().mfn = nullptr;
  OM_delete_object(app);
  OM_delete_object(root);
  UI_ZID_art_session(nullptr);
  return 0;
}
