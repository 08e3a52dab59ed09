// What the feature navigator's own files share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/cam/param_fwd.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/toolkit/items.hpp"

struct TL_tree_list;
namespace ZQS::Cam {
struct AttributeValue;
class IAttribute;
}  // namespace ZQS::Cam
namespace ZQS::OM {
class Object;
}
namespace ZQS::Nav {
class NavigatorCommand;
class NavigatorFilter;
}
namespace ZQS::CamUI {
class MfNavApp;
class MfNavDetailsPanel;

// The setup MCS list: the machining objects of the user's root part (type
// 105) of subtype 30 that are parameter objects with attribute 59, in the
// part's cycle order.
constexpr int kMcsEntitySubtype = 30;
constexpr int kMcsAttribute = 59;
std::vector<PARAM*> MfNav_setup_mcs_list();

// Writes the features the features library reports as selected to the file
// in the KOVXML exchange format, with the units word "English" or "Metric"
// (through a temporary file and a rename: host::Error kFileError when it
// cannot be written, the former file kept whole).
void MfNav_write_feature_export(const std::string& file_name, bool english);

// The host's update lock for a scope: the previous state comes back on every
// path; with `update_after`, the host's hidden update runs after it.
class MfNavUpdateLock {
 public:
  explicit MfNavUpdateLock(bool update_after) : previous_(UPDATE_lock(true)), update_after_(update_after) {}
  ~MfNavUpdateLock() {
    UPDATE_lock(previous_);
    if (update_after_) UPDATE_do_update_hidden();
  }
  MfNavUpdateLock(const MfNavUpdateLock&) = delete;
  MfNavUpdateLock& operator=(const MfNavUpdateLock&) = delete;

 private:
  bool previous_;
  bool update_after_;
};

// The busy state of the navigator around a command's modal dialog: its
// m_da1Open set, its selection client dropped (picks in the dialog do not
// reach it) and the toolkit's special mode entered; undone in reverse order
// on every path out, before a failure travels on.
class MfNavBusyGuard {
 public:
  explicit MfNavBusyGuard(MfNavApp* app);
  ~MfNavBusyGuard();
  MfNavBusyGuard(const MfNavBusyGuard&) = delete;
  MfNavBusyGuard& operator=(const MfNavBusyGuard&) = delete;

 private:
  MfNavApp* app_;
};

// The journalled interface of that name, as the commands call it; a
// missing one is an internal error.
template <class Journal>
Journal* MfNav_journal(const char* name) {
  auto* journal = dynamic_cast<Journal*>(JAM::ClassInitializer::GetJournalledInterface(name));
  if (!journal) ERROR_internal(__FILE__, __LINE__, std::string("The journalled interface is missing: ") + name);
  return journal;
}

// The objects of the feature navigator's selected rows (what the details
// panel's views show); none without a navigator.
std::vector<OM::Object*> MfNav_selected_objects();

// The details panel's cell texts of an attribute: its current value (the
// override, the own value, the default: the first that is set; null for
// none), a value as text ("%d"; reals with the dialog's decimal places, 10
// without a preference, a magnitude up to 1e-10 without sign; "TRUE" or
// "FALSE"; "" for points, vectors and values not set), whether it is
// overridden (an override set that differs from the own value), and whether
// two attributes match (name, type and current value: reals and coordinates
// within 1e-10; two values not set match).
const Cam::AttributeValue* MfNav_current_value(const Cam::IAttribute* attribute);
std::string MfNav_value_text(const Cam::AttributeValue* value);
bool MfNav_is_overridden(const Cam::IAttribute* attribute);
bool MfNav_same_attribute(const Cam::IAttribute* a, const Cam::IAttribute* b);

// Every row of a view's list expanded (the views' "expand all nodes").
void MfNav_expand_all(TL_tree_list* list);

// A copy of the text in persistent memory, for the toolkit to free (menu
// labels, tooltips, state-icon names).
char* MfNav_persistent_text(const std::string& text);

// The framework's Freeze Column (true) or Unfreeze Column command.
Nav::NavigatorCommand* MfNav_make_framework_command(bool freeze, int id, const char* label);
}  // namespace ZQS::CamUI

// The details panel the details pane makes (initialised: its three views).
ZQS::CamUI::MfNavDetailsPanel* UI_MFNAV_make_details_panel(DLG_cb_data_s* cb);
// Makes the panel's view of that name (translated) active; nothing without
// a panel or such a view.
void UI_MFNAV_activate_details_view(ZQS::CamUI::MfNavDetailsPanel* panel, const char* name);
// The state image of every row asked again from its item.
void UI_MFNAV_refresh_state_images(ZQS::CamUI::MfNavApp* app);
// The id of a filter's toggle command: the hash of its name plus 195870, modulo 2^32.
std::uint32_t UI_MFNAV_filter_command_id(const char* name);
// A saved filter added to (or removed from) the navigator: its record is
// copied into (or taken out of) the data record's list of its saved type.
// True for a saved filter.
bool UI_MFNAV_record_saved_filter(ZQS::CamUI::MfNavApp* app, ZQS::Nav::NavigatorFilter* filter, bool added);
// Drops the selection client of a navigator that is going away.
void UI_MFNAV_pscm_deregister_for(ZQS::CamUI::MfNavApp* app);

// The host's "enabled" test of an environment variable (read once per
// session by the host): set, not empty and not "0". The navigator reads
// ZQII_CAM_CUT_VOLUME_PREVIEW and ZQII_CAM_FEATURE_REFRESH_NAVIGATOR so.
bool UI_MFNAV_env_enabled(const char* name);

// The preview image of a feature type: the first of the candidates that
// exists, "%s%s.tif" of each directory of ZQII_BITMAP_PATH, of
// ZQII_CAM_FEATURE_IMAGES_DIR, and of ZQII_CAM_FEATURE_DATA_DIR + "images"
// with a delimiter appended; "" when none does. Only absolute candidates
// are looked at, and a type that holds a '/' or is ".." has none.
std::string UI_MFNAV_feature_image(const std::string& type);
// The library of the feature-tagging plug-in: ZQII_CAM_TAGGING_DLL_DIR +
// "cam_tagging" + the platform's library extension; "" when the variable is
// unset or empty.
std::string UI_MFNAV_tagging_library();
