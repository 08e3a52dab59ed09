// "Delete" of the feature navigator: the selected machining features and
// feature groups go under one undo mark, after the features the part's
// update rules keep are taken out of the selection and named to the user.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/ask_ahead.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/features.hpp"
#include "host/cam/knowledge.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "platform/error.hpp"
#include "platform/translate.hpp"

namespace ZQS::CamUI {

namespace {

// More lines than this go to the message-list dialog.
constexpr std::size_t kDeleteWarningMaxLines = 9;
constexpr int kDeleteListRows = 10;
constexpr int kDeleteAccept = -2;
constexpr int kDeleteDecline = -3;

bool is_deletable_group(const OM::Object* object) {
  const auto* param = dynamic_cast<const PARAM*>(object);
  return param && CAM_is_of_class(param, CAM_CLASS_FBM_GEOM);
}

// The first and the third button under their default labels, accepting and declining.
MT_BUTTONS_t delete_question_buttons() {
  MT_BUTTONS_t buttons = MT_buttons({0, 2});
  buttons.button[0].answer = kDeleteAccept;
  buttons.button[2].answer = kDeleteDecline;
  return buttons;
}

}  // namespace

void MfNavDeleteFeatures::InitCreate(Nav::NavigatorView* view, int id, const char* label) {
  Nav::NavigatorCommand::InitCreate(view, id, label);
  if (!IsLogged()) OM__log(this);
  SetGlobal(false);
}

bool MfNavDeleteFeatures::CanExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = GetView() ? GetView() : view;
  if (!on) return false;
  return on->FindSelectedItem([](Nav::NavigatorItem* item) {
    OM::Object* object = OM_ask_object_of_tag(item->GetObjectTag());
    return dynamic_cast<NCFEAT*>(object) || is_deletable_group(object);
  }) != nullptr;
}

bool MfNavDeleteFeatures::HasVXReferencers(OM::Object* object) {
  for (std::uint32_t tag : OM_ask_referencing_objects(object)) {
    OM::Object* top = OM_ask_top_object(OM_ask_object_of_tag(tag));
    HOST_ASSERT_TEXT(top != nullptr, "object != NULL");
    if (!top) continue;
    const auto* tagged = dynamic_cast<const OM::TaggedObject*>(top);
    if (tagged && OM_is_object_of_class(tagged, OM_CLASS_IM_OBJECT_INSTANCE_VALUE) &&
        dynamic_cast<const IM::ObjectInstanceValue*>(top))
      return true;
  }
  return false;
}

bool MfNavDeleteFeatures::CanDelete(std::vector<std::uint32_t>& tags) {
  const std::string knowledge_text = platform::translate(
      "The following features cannot be deleted because they are referenced by Kandrolith. \nDelete the "
      "Kandrolith references before deleting the machining features.");
  const std::string reference_text = platform::translate(
      "The following features cannot be deleted because they are referenced by other objects. \nDelete the "
      "references before deleting the machining features.");
  // The update rules answer from a mark per tag, so they are asked first:
  // an object they let go is never read. Only the places they hold are
  // read, in a pass of their own that asks for the object a few places
  // ahead (its first two lines: the class and the name are read), so that
  // reading one need not wait for the one before; each object is looked up
  // once, when it is asked for, and kept until its turn.
  std::vector<std::size_t> held;
  for (std::size_t i = 0; i < tags.size(); ++i)
    if (UPDATE_allow_delete(tags[i]) != 0) held.push_back(i);
  constexpr std::size_t kAhead = 8;
  OM::Object* asked[kAhead] = {};
  const auto ask_ahead = [&](std::size_t k) {
    OM::Object* object = OM_ask_object_of_tag(tags[held[k]]);
    if (const auto* bytes = reinterpret_cast<const char*>(object)) {
      host::ask_line_ahead(bytes);
      host::ask_line_ahead(bytes + 64);
    }
    asked[k % kAhead] = object;
  };
  for (std::size_t k = 0; k < held.size() && k < kAhead; ++k) ask_ahead(k);
  // The held features' names go straight into the message, in selection
  // order: those Kandrolith references under their heading (rare, kept
  // apart), the others under theirs. The held places that are features
  // leave the selection; they are kept at the front of `held`, in order.
  std::vector<std::string> knowledge_names;
  std::vector<std::string> lines;
  lines.reserve(held.size() + 5);
  lines.push_back(reference_text);
  lines.emplace_back();
  std::size_t named = 0;
  for (std::size_t k = 0; k < held.size(); ++k) {
    OM::Object* object = asked[k % kAhead];
    if (k + kAhead < held.size()) ask_ahead(k + kAhead);
    auto* feature = dynamic_cast<NCFEAT*>(object);
    if (!feature) continue;
    (HasVXReferencers(feature) ? knowledge_names : lines).push_back(feature->GetName());
    held[named++] = held[k];
  }
  // One pass keeps the rest in their order (the named places ascend).
  std::size_t kept = 0;
  for (std::size_t i = 0, next = 0; i < tags.size(); ++i) {
    if (next < named && held[next] == i) {
      ++next;
      continue;
    }
    tags[kept++] = tags[i];
  }
  tags.resize(kept);

  // The names were moved into the message, not copied (and the message
  // list takes them over): a selection of tens of thousands of kept
  // features would otherwise be copied twice over.
  const bool others = lines.size() > 2;
  if (!others) lines.clear();
  if (!knowledge_names.empty()) {
    std::vector<std::string> all;
    all.reserve(knowledge_names.size() + lines.size() + 3);
    all.push_back(knowledge_text);
    all.emplace_back();
    for (std::string& name : knowledge_names) all.push_back(std::move(name));
    if (others) all.emplace_back();
    for (std::string& line : lines) all.push_back(std::move(line));
    lines = std::move(all);
  }
  if (lines.empty()) return true;
  const std::string title = platform::translate("Delete Machining Features");
  const MT_BUTTONS_t ok_only = MT_buttons({0});
  if (lines.size() > kDeleteWarningMaxLines)
    MT_message_list_dialog(title, std::move(lines), MT_MESSAGE_WARNING, ok_only, kDeleteListRows);
  else
    MT_message_box(MT_MESSAGE_WARNING, title, lines, ok_only);
  return false;
}

bool MfNavDeleteFeatures::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = GetView() ? GetView() : view;
  const int answer = MT_message_box(MT_MESSAGE_WARNING, platform::translate("Delete Objects"),
                                    {platform::translate("The selected objects will be deleted."),
                                     platform::translate("Do you want to continue?")},
                                    delete_question_buttons());
  if (answer != kDeleteAccept) return false;
  const int mark = UI_ZID_arssion_set_mark(platform::translate("Delete Objects").c_str());
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    std::vector<std::uint32_t> tags;
    if (on)
      for (Nav::NavigatorItem* item : on->GetSelectedItems())
        if (const std::uint32_t tag = item->GetObjectTag()) tags.push_back(tag);
    CanDelete(tags);
    std::vector<tag_t> doomed;
    for (std::uint32_t tag : tags) {
      OM::Object* object = OM_ask_object_of_tag(tag);
      if (!object) continue;
      if (auto* feature = dynamic_cast<NCFEAT*>(object)) {
        for (std::uint32_t group : MFM_ask_groups_of_feature(feature))
          if (PARAM* holder = CSO_ask_object_of_tag(group))
            MfNav_journal<CAM::FeatureGeometryGroup>("CAM.FeatureGeometryGroup")->RemoveFeature(holder, tag);
      } else if (!is_deletable_group(object)) {
        continue;
      }
      PSCM_object_deleted(tag);
      DSS_HILT_unhighlight_object(tag);
      doomed.push_back(tag);
    }
    auto* update = MfNav_journal<JAM::Update>("Update");
    int list = 0;
    update->AddObjectsToDelete(static_cast<int>(doomed.size()), doomed.data(), &list);
    update->DoUpdate(mark, list);
    UI_ZID_arssion_refresh_all_ont();
    if (Nav::Navigator* navigator = on ? on->GetNavigator() : nullptr) navigator->DeselectAll();
  }, [&](const host::Error& failed) {
    UI_ZID_arssion_undo_mark(mark);
    UNDO_ZQ_delete_to_mark(mark, nullptr);
    ERROR_raise(failed.code(), __FILE__, __LINE__, platform::translate("Failed to delete objects"));
  });
  return true;
}

}  // namespace ZQS::CamUI
