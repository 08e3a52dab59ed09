// The commit every create dialog shares: one undo step named after the
// dialog, the object made through the journalled collection of its class,
// its dialog opened, and the creation taken back when that dialog is
// cancelled. Guards put every switch back on every path out.
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "feature_navigator/ui_mfm_mach_data.hpp"
#include "framework/ui_cam_util.hpp"
#include "host/callback.hpp"
#include "host/cam/application.hpp"
#include "host/cam/collections.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_inspont_commands.hpp"
#include "navigator/ui_inspont_session.hpp"
#include "navigator/ui_ont_create_operation.hpp"
#include "navigator/ui_ont_create_snapshot.hpp"
#include "navigator/ui_setup_edit.hpp"
#include "operation/ui_oper_creation_data.hpp"
#include "operation/ui_oper_setup_journal.hpp"
#include "platform/error.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace {

// Automatic machining data is off while the object is made; it is on again
// before the object's dialog opens, and on every path out.
class MachiningDataOff {
 public:
  MachiningDataOff() : was_on_(CP_ask_autoset_machining_data() == 1) {
    if (was_on_) CP_set_autoset_machining_data(0);
  }
  ~MachiningDataOff() { restore(); }
  MachiningDataOff(const MachiningDataOff&) = delete;
  MachiningDataOff& operator=(const MachiningDataOff&) = delete;
  void restore() {
    if (std::exchange(was_on_, false)) CP_set_autoset_machining_data(1);
  }

 private:
  bool was_on_;
};

// The record of the running commit receives the new-operation user exit's
// report; the registration ends with the commit, so that no later creation
// writes into a record that is gone.
class CreationDataRegistration {
 public:
  explicit CreationDataRegistration(UI_SETUP_creation_data_s* data) {
    const int reason = CALLBACK_ask_reason_number(CALLBACK_OPERATION_CREATION_DATA);
    if (reason <= 0) return;
    if (latest()) CALLBACK_remove_function(std::exchange(latest(), nullptr));
    handle_ = CALLBACK_add_function(reason, UI_OPER_creation_data_cb, data);
    latest() = handle_;
  }
  ~CreationDataRegistration() {
    if (!handle_) return;
    CALLBACK_remove_function(handle_);
    if (latest() == handle_) latest() = nullptr;
  }
  CreationDataRegistration(const CreationDataRegistration&) = delete;
  CreationDataRegistration& operator=(const CreationDataRegistration&) = delete;

 private:
  static CALLBACK_handle_t& latest() {
    static CALLBACK_handle_t handle = nullptr;
    return handle;
  }
  CALLBACK_handle_t handle_ = nullptr;
};

// The creation's undo mark, set through the journalled "Session" interface.
// Unless kept, it is taken back (undone to and deleted) when the commit ends.
class CreationMark {
 public:
  explicit CreationMark(std::string title)
      : title_(std::move(title)), mark_(UI_SESSION_set_undo_mark(ZQS::JAM::Session::kVisible, title_.c_str())) {}
  ~CreationMark() {
    platform::callback_boundary(__FILE__, __LINE__, [&] {
      take_back();
    }, [&](const host::Error& error) {
      ERROR_note(__FILE__, __LINE__, std::string("taking the creation back: ") + error.what());
    });
  }
  CreationMark(const CreationMark&) = delete;
  CreationMark& operator=(const CreationMark&) = delete;
  void keep() { mark_ = 0; }
  void take_back() {
    if (mark_ == 0) return;
    const int mark = std::exchange(mark_, 0);
    UI_SESSION_undo_to_mark(mark, title_.c_str());
    UI_SESSION_delete_undo_mark(mark, title_.c_str(), false);
  }

 private:
  std::string title_;
  int mark_;
};

// The navigator counts the new operation's dialog as an open object dialog.
class ObjectDialogOpen {
 public:
  explicit ObjectDialogOpen(UI_ONT_s* ont) : ont_(ont) { UI_ONT_set_cam_da2_open(ont_, true); }
  ~ObjectDialogOpen() { UI_ONT_set_cam_da2_open(ont_, false); }
  ObjectDialogOpen(const ObjectDialogOpen&) = delete;
  ObjectDialogOpen& operator=(const ObjectDialogOpen&) = delete;

 private:
  UI_ONT_s* ont_;
};

struct FreeFeatures {
  void operator()(unsigned int* features) const { SM_free(features); }
};

tag_t tag_of(const PARAM* object) { return object ? object->GetTag() : 0; }

// The core's next default name for an object of the class being made: an
// operation is named as operations are, a tool as tools are (never by the
// program class's names).
std::string default_name(int class_id, const char* subtype) {
  char name[CAM_kDefaultNameSize] = {};
  CAM_ask_default_name(class_id, subtype, name);
  return name;
}

using GroupMethod = void (ZQS::JAM::GroupCollectionBase::*)(tag_t, tag_t, const char*, const char*, bool,
                                                            const char*, tag_t*);

// The group collection's method of each group class.
struct GroupRoute {
  int class_id;
  GroupMethod method;
};
constexpr GroupRoute kGroupRoutes[] = {
    {CAM_CLASS_NCMCT, &ZQS::JAM::GroupCollectionBase::CreateTool},
    {CAM_CLASS_NCTASK, &ZQS::JAM::GroupCollectionBase::CreateProgram},
    {CAM_CLASS_NCMTHD, &ZQS::JAM::GroupCollectionBase::CreateMethod},
};

const char* group_collection_name() {
  return ZQS::Cam::InspectionApplication::IsInspectionApplication() ? "CAM.InspectionGroupCollection"
                                                                    : "CAM.NCGroupCollection";
}

// Makes the object of the record by the exact class; 0 for a class the
// commit does not make.
tag_t make_object(const UI_ONT_creation_state_s* state, const UI_SETUP_creation_data_s* data, tag_t setup,
                  bool name_is_default, UI_ONT_creation_snapshot_s* snapshot, bool autoset) {
  const char* template_name = state->template_name;
  const char* subtype = state->subtype_name;
  const tag_t parent = tag_of(data->parent);
  tag_t made = 0;
  for (const GroupRoute& route : kGroupRoutes) {
    if (route.class_id != data->class_id) continue;
    (UI_ONT__group_collection(group_collection_name()).*route.method)(setup, parent, template_name, subtype,
                                                                      name_is_default, data->name, &made);
    return made;
  }
  if (data->class_id == CAM_CLASS_NCGEOM) {
    if (autoset) snapshot->take_before();
    int count = 0;
    unsigned int* features = nullptr;
    MFM_ask_selected_fea_list(&count, &features);
    const std::unique_ptr<unsigned int, FreeFeatures> owned(features);
    if (count > 0)
      UI_ONT__create_feature_geometry_group(setup, parent, count, features, template_name, subtype, name_is_default,
                                            data->name, &made);
    else
      UI_ONT__group_collection("CAM.NCGroupCollection")
          .CreateGeometry(setup, parent, template_name, subtype, name_is_default, data->name, &made);
    return made;
  }
  if (data->class_id == CAM_CLASS_OPR) {
    const auto create = ZQS::Cam::InspectionApplication::IsInspectionApplication()
                            ? UI_INSPONT__create_operation
                            : UI_ONT__create_operation;
    create(setup, parent, tag_of(data->method), tag_of(data->tool), tag_of(data->geometry), template_name, subtype,
           name_is_default, data->name, &made);
  }
  return made;
}

// The core's refusals that the commit reports itself.
struct Refusal {
  int code;
  const char* title;
};
constexpr Refusal kRefusals[] = {{CAM_kNameExists, "Name Exists"}, {CAM_kPartGeometry, "Part Geometry"}};

// Sets the machining data of the feature geometry a geometry group brought
// with it, and reports the operations it could not serve.
void set_machining_data_of_new_features(UI_ONT_creation_snapshot_s* snapshot) {
  const std::vector<tag_t> made = snapshot->new_objects(CAM_CLASS_FBM_GEOM);
  if (made.empty()) return;
  std::map<unsigned int, int> failed;
  UI_MFM_set_mach_data(std::set<unsigned int>(made.begin(), made.end()), &failed);
  if (!failed.empty()) UI_MFM_report_set_mach_data_errors(failed);
}

}  // namespace

const char* UI_ONT__creation_title(int class_id) {
  static constexpr struct {
    int base;
    const char* title;
  } kTitles[] = {{CAM_CLASS_OPR, "Create Operation"},
                 {CAM_CLASS_NCTASK, "Create Program"},
                 {CAM_CLASS_NCMCT, "Create Tool"},
                 {CAM_CLASS_NCGEOM, "Create Geometry"},
                 {CAM_CLASS_NCMTHD, "Create Method"}};
  for (const auto& t : kTitles)
    if (OM_is_subclass(class_id, t.base)) return t.title;
  return "Create Object";
}

PARAM* UI_ONT__find_group_by_name(PARAM* root, const char* name) {
  if (!root || !name) return nullptr;
  std::vector<PARAM*> stack{root};
  while (!stack.empty()) {
    PARAM* next = stack.back();
    stack.pop_back();
    if (NCGRP_is_group(next) && next->name() == name) return next;
    const std::vector<PARAM*>& members = CAM_ask_members(next);
    stack.insert(stack.end(), members.rbegin(), members.rend());
  }
  return nullptr;
}

namespace {

// The commit; on every path but an error's the state's name ends as the next
// default name, or empty when the caller starts the next showing afresh
// (the default name is looked for among every object of the setup).
void commit(UI_ONT_creation_state_s* state, UI_SETUP_creation_data_s* data, bool next_default_name) {
  if (!state || !data) return;
  const bool autoset = CP_ask_autoset_machining_data() == 1;
  const tag_t setup = SETUP_ask_tag(SETUP_ask_current_setup());
  const auto finish = [state, next_default_name] {
    if (!next_default_name) {
      state->name[0] = '\0';
      return;
    }
    platform::copy_bounded(state->name, UI_ONT_kCreateNameSize, default_name(state->class_id, state->subtype_name));
  };

  if (data->template_tag == 0) {
    if (UI_SETUP_edit_new_group(data) == MT_ANSWER_OK) state->name[0] = '\0';
    return finish();
  }

  data->set_edit_mark = false;
  const std::string title = platform::translate(UI_ONT__creation_title(state->class_id));
  CreationMark mark(title);
  if (data->name[0] == '\0')
    platform::copy_bounded(data->name, UI_SETUP_kCreationNameSize, default_name(data->class_id, state->subtype_name));
  MachiningDataOff machining_data;
  CreationDataRegistration registration(data);
  UI_ONT_creation_snapshot_s snapshot(CAM_ask_tree_root(UI_ONT_GEOMETRY_VIEW));

  const bool name_is_default = default_name(data->class_id, state->subtype_name) == data->name;
  // The object made; nothing when the core refused it with one of the
  // refusals shown to the user.
  const std::optional<tag_t> outcome = platform::callback_boundary(
      __FILE__, __LINE__,
      [&]() -> std::optional<tag_t> { return make_object(state, data, setup, name_is_default, &snapshot, autoset); },
      [&](const host::Error& error) -> std::optional<tag_t> {
        const Refusal* refusal = nullptr;
        for (const Refusal& r : kRefusals)
          if (r.code == error.code()) refusal = &r;
        if (!refusal) throw error;
        mtErrorDialog(platform::translate(refusal->title), {ERROR_ask_fail_message(refusal->code)});
        return std::nullopt;
      });
  if (!outcome) return finish();  // the mark is taken back: nothing was made
  machining_data.restore();

  const tag_t made = *outcome;
  if (made == 0) return finish();
  data->object = CSO_ask_object_of_tag(made);
  int answer = 0;
  if (data->class_id == CAM_CLASS_OPR) {
    if (UI_CAM_is_operation_available(data->object)) {
      ObjectDialogOpen open(state->ont);
      answer = UI_SETUP_edit_new_operation(data);
    }
  } else {
    answer = UI_SETUP_edit_new_group(data);
    if (answer == MT_ANSWER_OK && data->class_id == CAM_CLASS_NCGEOM && autoset)
      set_machining_data_of_new_features(&snapshot);
  }
  if (answer == MT_ANSWER_OK) {
    mark.keep();
    state->name[0] = '\0';
  } else {
    mark.take_back();
    UI_CAM_remove_mcs_display();
  }
  finish();
}

}  // namespace

void UI_ONT__create_object(UI_ONT_creation_state_s* state, UI_SETUP_creation_data_s* data) {
  commit(state, data, true);
}

void ui_ont_create::create_object_clearing_name(UI_ONT_creation_state_s* state, UI_SETUP_creation_data_s* data) {
  commit(state, data, false);
}
