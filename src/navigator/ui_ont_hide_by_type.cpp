// Availability of the item menu's entries and the main menubar's buttons by
// what is selected in the navigator: the classes and states of the selected
// objects decide which commands the user may run on them.
//
// One call works through the selection once. What it needs to know of the
// operations below a group (their kinds, the setup's collection of them) is
// worked out once per group and call, so that a selection of a program and
// many objects inside it costs about the size of the program plus the number
// of objects, not their product.
#include <algorithm>
#include <bitset>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/ui_cam_util.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/env.hpp"
#include "host/ring.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_ont_item.hpp"
#include "platform/env.hpp"

namespace {

// ---- main-menubar buttons -------------------------------------------------------

constexpr int kEditButton = 19467;
constexpr int kCutButton = 19468;
constexpr int kCopyButton = 19469;
constexpr int kPasteButton = 19470;
constexpr int kRenameButton = 19471;
constexpr int kDeleteButton = 19472;
constexpr int kTransformButton = 19473;
constexpr int kFeedRatesButton = 19477;
constexpr int kDisplayButton = 19478;
constexpr int kPropertiesButton = 19480;
constexpr int kUpdateListButton = 19483;
constexpr int kStartEventsButton = 19486;
constexpr int kEndEventsButton = 19487;
constexpr int kTemplateSettingsButton = 19488;
constexpr int kThicknessButton = 19492;
constexpr int kSaveAsButton = 19493;
constexpr int kPathEditButton = 19494;
constexpr int kListButton = 19495;
constexpr int kReplayButton = 19496;
constexpr int kGenerateButton = 19497;
constexpr int kParallelGenerateButton = 19498;
constexpr int kVerifyButton = 19500;
constexpr int kDivideButton = 19504;
constexpr int kTiltButton = 19505;
constexpr int kHolderDivideButton = 19506;
constexpr int kSynchronizeButton = 19565;
constexpr int kRemoveSynchronizationButton = 19566;
constexpr int kUpdateSuppressedButton = 19569;
constexpr int kSpinningButton = 19571;
constexpr int kListGougesButton = 19573;
constexpr int kMachiningDataButton = 19630;
constexpr int kOptimizeFeedButton = 19632;
constexpr int kShortestToolButton = 19633;
constexpr int kDeleteTransformationButton = 19635;

// The workpiece display buttons: Show 2D, Show Previous 2D, Show Resulting
// 2D, Show Filled 2D, Show Previous Filled 2D, Show Resulting Filled 2D,
// Show 3D.
constexpr int kWorkpieceButtons[] = {19490, 19626, 19627, 19567, 19628, 19629, 19491};

// The object and tool-path commands whose availability follows the kind of
// selection as a whole (divided piece, null group, anything else). 19474 to
// 19476, 19513 and 19558 have no entry in the item menu.
constexpr int kCustomizeButtons[] = {19484, 19485, 19474, 19475, 19476, 19558, 19489};
constexpr int kToolPathButtons[] = {19494, 19632, 19498, 19501, 19502, 19504, 19505,
                                    19506, 19503, 19508, 19509, 19513, 19512};
constexpr int kOtherCaseOnButtons[] = {19484, 19485, 19474, 19475, 19476, 19558, 19489, 19502,
                                       19503, 19508, 19509, 19513, 19512, 19630, 19633, 19501};
constexpr int kDividedPieceOffButtons[] = {19469, 19498, 19473, 19635, 19630, 19474, 19484, 19485, 19488, 19489};
constexpr int kDividedPieceOnButtons[] = {19494, 19502, 19513, 19512, 19501};

// What a selection of nothing leaves unavailable (besides List, Replay,
// Generate and Verify..., which an open operation dialog keeps).
constexpr int kNothingSelectedButtons[] = {
    19468, 19469, 19478, 19480, 19472, 19471, 19493, 19490, 19626, 19627, 19567, 19628, 19629, 19491,
    19492, 19571, 19467, 19484, 19485, 19474, 19475, 19476, 19558, 19569, 19489, 19494, 19632, 19498,
    19501, 19502, 19504, 19505, 19506, 19573, 19503, 19508, 19509, 19477, 19633, 19486, 19487, 19483,
    19488, 19473, 19635, 19513, 19512, 19630};
constexpr int kSelectionButtons[] = {kStartEventsButton, kEndEventsButton, kUpdateListButton,
                                     kTemplateSettingsButton, kTransformButton, kDeleteTransformationButton};

// ---- item-menu entries -------------------------------------------------------------

constexpr int kDebugEntry = 99;
constexpr int kWorkpieceEntry = 130;  // the Workpiece submenu
constexpr int kDisplayEntry = 201;
constexpr int kDeleteTransformationEntry = 213;
constexpr int kFeedRatesEntry = 252;
constexpr int kListGougesEntry = 310;
constexpr int kDivideEntry = 311;
constexpr int kLockEntry = 312;
constexpr int kHolderDivideEntry = 313;
constexpr int kOptimizeFeedEntry = 314;
constexpr int kParallelGenerateEntry = 316;
constexpr int kStopParallelGenerateEntry = 317;
constexpr int kTiltEntry = 318;
constexpr int kSweptVolumeEntry = 319;
constexpr int kSaveAsEntry = 402;
constexpr int kThicknessEntry = 405;
constexpr int kCutEntry = 800;
constexpr int kCopyEntry = 802;
constexpr int kPasteInsideEntry = 851;
constexpr int kAdoptEntry = 900;
constexpr int kOptimizeEntry = 901;
constexpr int kSynchronizeEntry = 906;
constexpr int kUpdateSuppressedEntry = 907;
constexpr int kApproveEntry = 908;
constexpr int kRemoveSynchronizationEntry = 909;
constexpr int kUpdateToolEntry = 911;
constexpr int kUnapproveEntry = 912;

// Not for busy objects (waiting for or in parallel generation): Edit...,
// Generate, Replay, Post Process, Rename, Tool Path, Cut, Copy, Delete,
// Approve, Parallel Generate.
constexpr int kBusyEntries[] = {200, 300, 301, 500, 804, 120, 800, 802, 805, 808, 908, 316};
constexpr int kNotFeatureGeometryEntries[] = {903, 904};
constexpr int kNotProgramEntries[] = {kOptimizeEntry, kSynchronizeEntry};
constexpr int kSystemEntries[] = {804, 805, kWorkpieceEntry};
constexpr int kNullGroupEntries[] = {200, 205, 905, 201, 900, 904, 901, 906, 909,
                                     207, 120, 300, 301, 316, 317, 130, 252, 500};
constexpr int kWireEdmEntries[] = {kWorkpieceEntry, kFeedRatesEntry};
constexpr int kTurningEntries[] = {kThicknessEntry, kOptimizeFeedEntry};
constexpr int kDividedPieceEntries[] = {802, 300, 316, 317, 160, 206, 213, 900, 907,
                                        205, 905, 209, 207, 212, 211, 252, 311, 318};
constexpr int kGroupPathEntries[] = {303, kDivideEntry, kTiltEntry, kHolderDivideEntry};
constexpr int kSeveralObjectsEntries[] = {804, 902, 906, 909, 303, 311, 318, 313};
constexpr int kSystemClipboardEntries[] = {kCopyEntry, kCutEntry};
constexpr int kMachineItemEntries[] = {800, 802, 805, 804};

// Operation types whose tool path can be divided, and tilted.
constexpr int kDividableTypes[] = {100, 110, 210, 211, 260, 261, 262, 263, 265, 266};
constexpr int kTiltableTypes[] = {100, 210, 263};
constexpr int kNoTransformationType = 460;

constexpr int kMenuIds = 8192;  // every id of the item menu is below

template <class Table>
bool contains(const Table& table, int value) {
  return std::find(std::begin(table), std::end(table), value) != std::end(table);
}

bool is_busy_status(int status) { return status == CAM_STATUS_WAITING || status == CAM_STATUS_GENERATING; }

// Operations whose program can be optimised: hole making and the planar
// milling kinds.
bool is_optimisable_operation(const PARAM* object) {
  for (std::int16_t id : {CAM_CLASS_HMOP, CAM_CLASS_PMOP_FC, CAM_CLASS_PMOP_CV, CAM_CLASS_PMOP_FB})
    if (CAM_is_of_class(object, id)) return true;
  return false;
}

bool has_suppression_expression(const PARAM* operation) {
  return operation->has_attribute(PARAM_ATT_SUPPRESSION_EXPRESSION);
}

// A group with an operation among its direct members that waits for or is in
// parallel generation. (A group's own status is worked out from its members
// and is never one of those.)
bool has_busy_member(const PARAM* group) {
  for (const PARAM* member : CAM_ask_members(group))
    if (!NCGRP_is_group(member) && is_busy_status(CAM_ask_status(member))) return true;
  return false;
}

// ---- facts of what lies below a group, once per group and call -----------------

// The operations anywhere below an object.
struct Below {
  bool optimisable = false;    // one is a hole-making or planar milling operation
  bool suppression = false;    // one holds a suppression expression
  bool divided_piece = false;  // one is a piece of a divided tool path

  void add(const Below& other) {
    optimisable = optimisable || other.optimisable;
    suppression = suppression || other.suppression;
    divided_piece = divided_piece || other.divided_piece;
  }
};

Below below_operation(const PARAM* operation) {
  return {is_optimisable_operation(operation), has_suppression_expression(operation),
          OPR_is_divided_piece(operation)};
}

// The setup's collection for an object: its locks, and the statuses of its
// operations and program groups.
struct Collected {
  bool locked = false;     // a collected object with a tool path is locked
  bool unlocked = false;   // one with a tool path is not
  bool not_plain = false;  // an operation or program group is not complete (status other than 0)
  bool not_ready = false;  // one has a status other than complete and approved (0, 4)

  void add(const Collected& other) {
    locked = locked || other.locked;
    unlocked = unlocked || other.unlocked;
    not_plain = not_plain || other.not_plain;
    not_ready = not_ready || other.not_ready;
  }
  void add_status(int status) {
    not_plain = not_plain || status != CAM_STATUS_COMPLETE;
    not_ready = not_ready || (status != CAM_STATUS_COMPLETE && status != CAM_STATUS_APPROVED);
  }
};

class SubtreeFacts {
 public:
  const Below& below(PARAM* object) {
    if (auto it = below_.find(object); it != below_.end()) return it->second;
    // Post-order with a stack of its own: the depth of the groups is the user's.
    struct Frame {
      PARAM* group;
      std::size_t next;
      Below facts;
    };
    std::vector<Frame> stack{{object, 0, {}}};
    while (true) {
      const std::vector<PARAM*>& members = CAM_ask_members(stack.back().group);
      if (stack.back().next == members.size()) {
        Frame done = std::move(stack.back());
        stack.pop_back();
        const Below& stored = below_.emplace(done.group, done.facts).first->second;
        if (stack.empty()) return stored;
        stack.back().facts.add(stored);
        continue;
      }
      PARAM* member = members[stack.back().next++];
      if (OPR_is_operation(member)) {
        stack.back().facts.add(below_operation(member));
      } else if (!CAM_ask_members(member).empty()) {
        if (auto it = below_.find(member); it != below_.end())
          stack.back().facts.add(it->second);
        else
          stack.push_back({member, 0, {}});
      }
    }
  }

  Collected collected(PARAM* object) {
    if (auto it = collected_.find(object); it != collected_.end()) return it->second;
    Collector collector(collected_);
    SETUP_collect_operations(object, collector);
    return collector.result;
  }

 private:
  // Sums the collection group by group; a group summed before (in this call)
  // is taken as it is and not walked again.
  class Collector : public CAM_operation_collector {
   public:
    explicit Collector(std::unordered_map<const PARAM*, Collected>& memo) : memo_(memo) {}
    bool enter(PARAM* group) override {
      if (auto it = memo_.find(group); it != memo_.end()) {
        current().add(it->second);
        return false;
      }
      open_.push_back({});
      return true;
    }
    void leave(PARAM* group) override {
      Collected facts = open_.back();
      open_.pop_back();
      // A program group's status is worked out from everything below it;
      // it is needed only while nothing below settles the answer already.
      if (NCTASK_is_program(group) && !facts.not_ready) facts.add_status(CAM_ask_status(group));
      memo_.emplace(group, facts);
      current().add(facts);
    }
    void take(PARAM* object) override {
      Collected& facts = current();
      if (OPR_has_path(object)) (OPR_ask_path_state(object).locked ? facts.locked : facts.unlocked) = true;
      if (OPR_is_operation(object)) facts.add_status(CAM_ask_status(object));
    }
    Collected result;

   private:
    Collected& current() { return open_.empty() ? result : open_.back(); }
    std::unordered_map<const PARAM*, Collected>& memo_;
    std::vector<Collected> open_;
  };

  std::unordered_map<const PARAM*, Below> below_;
  std::unordered_map<const PARAM*, Collected> collected_;
};

// ---- one call ------------------------------------------------------------------------

class Availability {
 public:
  Availability(TL_menu_entry_s* menu, RING_header_s* selected, ZQS::UI_ONT_item* item)
      : menu_(menu), selected_(selected), item_(item), count_(RING_count(selected)) {}
  // The menubar's alone, the selected objects given one by one (Add) in the
  // order of the selection.
  Availability() : menu_(nullptr), selected_(nullptr), item_(nullptr), count_(0) {}

  void Run();
  void Add(PARAM* object) {
    ++count_;
    if (CAM_is_of_class(object, CAM_CLASS_PARAM)) Object(object);
  }
  // What follows the objects; false while a selection is in progress.
  bool Begin();
  void End();

 private:
  // The working switches, at their start values.
  struct Switches {
    bool rename = true, remove = true, properties = true, display = true, workpiece = true, spinning = true,
         feed_rates = true, thickness = true, path_edit = true, holder_divide = true, save_as = true, divide = true,
         tilt = true, feed_optimise = true, parallel_generate = true, approve_all = true, all_plain = true;
    bool machine_view = false, synchronize = false, synchronised = false, gouges = false, suppressed_status = false,
         divided_piece = false, null_group = false, system_seen = false, group_seen = false, busy_seen = false,
         machine_item = false;
  };
  enum class Lock { none, locked, unlocked };

  std::vector<PARAM*> Objects() const;
  void AskLock(const std::vector<PARAM*>& objects);
  void Object(PARAM* object);
  void Group(PARAM* group);
  void SystemObject(PARAM* object);
  void Operation(PARAM* operation);
  void Busy();
  void SetButtons();
  void ApplyToMenu();

  void Remove(int id) {
    if (id >= 0 && id < kMenuIds) removed_.set(static_cast<std::size_t>(id));
  }
  template <class Table>
  void Remove(const Table& ids) {
    for (int id : ids) Remove(id);
  }
  void Remove(std::initializer_list<int> ids) { Remove<std::initializer_list<int>>(ids); }
  void Set(int button, bool available) { MB_set_availability(menubar_, button, available); }
  template <class Table>
  void Set(const Table& buttons, bool available) {
    for (int button : buttons) Set(button, available);
  }
  void Set(std::initializer_list<int> buttons, bool available) { Set<std::initializer_list<int>>(buttons, available); }

  TL_menu_entry_s* menu_;
  RING_header_s* selected_;
  ZQS::UI_ONT_item* item_;
  int count_;
  MB_menubar_t menubar_ = MB_ask_main_menubar();
  Switches s_;
  std::bitset<kMenuIds> removed_;
  Lock lock_ = Lock::none;
  bool cut_volume_preview_ = UI_ONT__cut_volume_preview_enabled();
  SubtreeFacts facts_;
};

std::vector<PARAM*> Availability::Objects() const {
  std::vector<PARAM*> objects;
  for (const RING_node_s* node = selected_ ? selected_->first : nullptr; node; node = node->next) {
    auto* object = static_cast<PARAM*>(node->app_data);
    if (CAM_is_of_class(object, CAM_CLASS_PARAM)) objects.push_back(object);
  }
  return objects;
}

// Lock and Unlock are one toggle: checked when every collected object with a
// tool path is locked, unchecked when none is, else not offered.
void Availability::AskLock(const std::vector<PARAM*>& objects) {
  Collected all;
  for (PARAM* object : objects) all.add(facts_.collected(object));
  if (all.locked && !all.unlocked) lock_ = Lock::locked;
  if (all.unlocked && !all.locked) lock_ = Lock::unlocked;
}

bool Availability::Begin() {
  if (UI_ONT_s* ont = UI_CAM_ask_navigation()) {
    if (ont->app && ont->app->IsSuppressMenuUpdate()) return false;
    s_.machine_view = ont->view == UI_ONT_MACHINE_TOOL_VIEW;
  }
  return true;
}

void Availability::Run() {
  if (!Begin()) return;
  const std::vector<PARAM*> objects = Objects();
  // The lock toggle and the approval commands are the menu's alone.
  if (menu_) AskLock(objects);
  for (PARAM* object : objects) Object(object);
  End();
}

void Availability::End() {
  if (count_ == 0 || s_.all_plain)
    Remove({kApproveEntry, kUnapproveEntry});
  else
    Remove(s_.approve_all ? kApproveEntry : kUnapproveEntry);
  if (!s_.machine_view) Remove(kUpdateToolEntry);
  if (item_ && !NCGRP_is_group(item_->AskParamObj())) Remove(kPasteInsideEntry);
  if (count_ > 1) {
    Remove(kSeveralObjectsEntries);
    s_.rename = s_.properties = s_.synchronize = s_.path_edit = s_.holder_divide = s_.tilt = s_.divide = false;
  }
  SetButtons();
  ApplyToMenu();
}

// The objects decide the switches and the item menu's entries; the menubar's
// buttons are set once, after the last object (SetButtons), so that a
// selection worked out object by object as it is made leaves them as one
// worked out at the end.
void Availability::Object(PARAM* object) {
  const bool operation = OPR_is_operation(object);
  const bool group = NCGRP_is_group(object);
  const bool feature_geometry = CAM_is_of_class(object, CAM_CLASS_FBM_GEOM);
  if (!feature_geometry) Remove(kNotFeatureGeometryEntries);
  if (PARAM_ask_class_id(object) == CAM_CLASS_NCTASK) {
    s_.synchronised = s_.synchronised || NCTASK_is_synchronized(object);
    if (menu_ && !facts_.below(object).optimisable) Remove(kOptimizeEntry);
    Remove(kFeedRatesEntry);
    s_.feed_rates = false;
    s_.synchronize = true;
  } else {
    Remove(kNotProgramEntries);
    s_.synchronize = false;
  }
  if (!feature_geometry && !(operation && is_optimisable_operation(object))) Remove(kAdoptEntry);
  if ((NCTASK_is_program(object) || NCMTHD_is_method(object)) && !NCOPTIM_is_program(object)) {
    Remove(kDisplayEntry);
    s_.display = false;
  }
  if (group) Group(object);
  if (CAM_is_system_object(object)) SystemObject(object);
  if (operation)
    Operation(object);
  else
    Remove(kDeleteTransformationEntry);
  if (!s_.suppressed_status)
    s_.suppressed_status = operation ? has_suppression_expression(object) : group && facts_.below(object).suppression;
  if (s_.group_seen) {
    Remove(kGroupPathEntries);
    s_.path_edit = s_.holder_divide = false;
    // What this object holds decides, not what was seen before it.
    s_.divided_piece = group && facts_.below(object).divided_piece;
    if (s_.divided_piece && !s_.machine_view) Remove(kCopyEntry);
    s_.tilt = s_.divide = false;
  }
  // Approve and Unapprove: while every status seen is complete or approved.
  if (menu_ && s_.approve_all) {
    const Collected collected = facts_.collected(object);
    if (collected.not_plain) s_.all_plain = false;
    if (collected.not_ready) s_.approve_all = false;
  }
  if (!(cut_volume_preview_ && operation)) Remove(kSweptVolumeEntry);
}

void Availability::Busy() {
  Remove(kBusyEntries);
  s_.busy_seen = true;
  s_.parallel_generate = false;
}

void Availability::Group(PARAM* group) {
  s_.group_seen = true;
  s_.gouges = true;
  if (!NCTASK_is_program(group) && !NCGEOM_is_geometry(group)) {
    Remove(kParallelGenerateEntry);
    s_.parallel_generate = false;
  }
  if (has_busy_member(group))
    Busy();
  else if (!s_.busy_seen)
    Remove(kStopParallelGenerateEntry);
  if ((NCMCT_is_turret(group) && !NCMCT_is_library_object(group)) || NCMCT_is_pocket(group)) s_.machine_item = true;
}

void Availability::SystemObject(PARAM* object) {
  s_.system_seen = true;
  Remove(kSystemEntries);
  s_.rename = s_.remove = s_.spinning = s_.workpiece = s_.thickness = false;
  if (CAM_is_null_group(object)) {
    s_.null_group = true;
    Remove(kNullGroupEntries);
    s_.display = s_.feed_rates = false;
  }
  s_.save_as = s_.feed_optimise = false;
}

void Availability::Operation(PARAM* operation) {
  const int status = CAM_ask_status(operation);
  if (is_busy_status(status))
    Busy();
  else
    Remove(kStopParallelGenerateEntry);
  if (CAM_is_of_class(operation, CAM_CLASS_WEOP)) {
    Remove(kWireEdmEntries);
    s_.spinning = s_.workpiece = s_.thickness = s_.feed_rates = s_.save_as = s_.feed_optimise = false;
  }
  if (CAM_is_of_class(operation, CAM_CLASS_TOPR)) {
    Remove(kTurningEntries);
    s_.thickness = s_.feed_optimise = false;
  } else {
    // The resulting workpiece of the operation's tool path.
    if (!OPR_has_path(operation) || !OPR_ask_ipw(operation, nullptr)) {
      Remove(kSaveAsEntry);
      s_.save_as = false;
    }
    if (!FRO_isFeedrateOptimzationAllowed(operation)) {
      Remove(kOptimizeFeedEntry);
      s_.feed_optimise = false;
    }
  }
  if (OPR_ask_gouge_check(operation, nullptr, nullptr) != OPR_GOUGE_NOT_CHECKED) s_.gouges = true;
  const int type = OPR_ask_type(operation);
  if (!contains(kDividableTypes, type)) {
    Remove(kDivideEntry);
    s_.divide = false;
  }
  if (!contains(kTiltableTypes, type)) {
    Remove(kTiltEntry);
    s_.tilt = false;
  }
  const bool source = OPR_is_divided_source(operation);
  if (OPR_is_divided_piece(operation)) {
    s_.divided_piece = true;
    Remove(kDividedPieceEntries);
    s_.parallel_generate = s_.tilt = s_.divide = false;
  }
  if (source) {
    Remove(kDivideEntry);
    s_.tilt = s_.divide = false;
  }
  if (source || !OPR_has_path(operation)) {
    Remove(kHolderDivideEntry);
    s_.holder_divide = false;
  }
  if (count_ == 1 && status == CAM_STATUS_COMPLETE) Remove(kApproveEntry);
  if (type == kNoTransformationType || !OPR_ask_path_state(operation).transformed) Remove(kDeleteTransformationEntry);
}

void Availability::SetButtons() {
  if (s_.gouges) {
    Set(kListGougesButton, true);
  } else {
    Remove(kListGougesEntry);
    Set(kListGougesButton, false);
  }
  Set(kUpdateSuppressedButton, s_.suppressed_status);
  if (!s_.suppressed_status) Remove(kUpdateSuppressedEntry);

  Set(kRenameButton, s_.rename);
  Set(kDeleteButton, s_.remove);
  Set(kPropertiesButton, s_.properties);
  Set(kDisplayButton, s_.display);
  Set(kWorkpieceButtons, s_.workpiece);
  Set(kOptimizeFeedButton, s_.feed_optimise);
  Set(kThicknessButton, s_.thickness);
  Set(kSpinningButton, s_.spinning);
  Set(kSaveAsButton, s_.save_as);
  Set(kPasteButton, false);
  Set(kFeedRatesButton, s_.feed_rates);
  Set(kSynchronizeButton, s_.synchronize);
  Set(kRemoveSynchronizationButton, s_.synchronised);
  if (!s_.synchronised) Remove(kRemoveSynchronizationEntry);
  Set(kPathEditButton, s_.path_edit);
  Set(kDivideButton, s_.divide);
  Set(kTiltButton, s_.tilt);
  Set(kHolderDivideButton, s_.holder_divide);

  // The selection as a whole: pieces of a divided tool path, the group of
  // unused objects, or anything else.
  bool list_replay_verify = true;
  bool generate = true;
  if (s_.divided_piece) {
    Set(kEditButton, true);
    Set(kDividedPieceOffButtons, false);
    Set(kDividedPieceOnButtons, true);
    generate = false;
  } else if (s_.null_group) {
    Set(kEditButton, false);
    Set(kCustomizeButtons, false);
    Set(kToolPathButtons, false);
    Set(kMachiningDataButton, true);
    Set(kShortestToolButton, false);
    list_replay_verify = generate = false;
  } else {
    Set(kEditButton, true);
    Set(kOtherCaseOnButtons, true);
  }
  const bool operation_dialog = UI_CAM_is_operation_dialog_open();
  if (!operation_dialog) {
    Set({kListButton, kReplayButton, kVerifyButton}, list_replay_verify);
    Set(kGenerateButton, generate);
  }

  UI_ONT__set_clipboard_menu_availability(menu_);

  if (s_.system_seen) {
    Remove(kSystemClipboardEntries);
    Set(kCutButton, false);
    Set(kCopyButton, false);
  }
  if (s_.divided_piece && !s_.machine_view) Set(kCopyButton, false);

  if (count_ > 0) {
    Set(kSelectionButtons, true);
  } else {
    Set(kNothingSelectedButtons, false);
    if (!operation_dialog) Set({kListButton, kReplayButton, kGenerateButton, kVerifyButton}, false);
  }

  if (s_.machine_item && NCMCT_has_machine_for_isv(SETUP_ask_current_setup())) {
    Remove(kMachineItemEntries);
    Set({kCutButton, kCopyButton, kDeleteButton, kRenameButton}, false);
  }

  // Parallel generation comes last and, while it is on, brings Edit, Cut,
  // Rename and Delete back for any selection (system objects included).
  // Several selected objects keep Rename off: one name cannot be edited for
  // all of them. With a busy object the four go.
  if (s_.parallel_generate) {
    Set({kParallelGenerateButton, kEditButton, kCutButton, kDeleteButton}, true);
    Set(kRenameButton, count_ <= 1);
  } else {
    Set(kParallelGenerateButton, false);
    if (s_.busy_seen) Set({kEditButton, kCutButton, kRenameButton, kDeleteButton}, false);
  }
}

void Availability::ApplyToMenu() {
  if (!menu_) return;
  UI_ONT__walk_menu(menu_, [this](TL_menu_entry_s& e) {
    if (e.type != TL_MENU_COMMAND && e.type != TL_MENU_SUBMENU) return;
    if (e.id >= 0 && e.id < kMenuIds && removed_.test(static_cast<std::size_t>(e.id))) e.flags |= TL_MENU_REMOVED;
    if (e.id != kLockEntry) return;
    e.flags &= ~(TL_MENU_CHECKED | TL_MENU_UNCHECKED);
    if (lock_ == Lock::locked)
      e.flags |= TL_MENU_CHECKED;
    else if (lock_ == Lock::unlocked)
      e.flags |= TL_MENU_UNCHECKED;
    else
      e.flags |= TL_MENU_REMOVED;
  });
}

// In the create-operation state only Debug stays in a row's menu.
void leave_only_debug(TL_menu_entry_s* menu) {
  if (!menu) return;
  for (TL_menu_entry_s* e = menu; e->type != TL_MENU_END; ++e) {
    if (e->id == kDebugEntry && e->type == TL_MENU_SUBMENU)
      e->flags &= ~TL_MENU_REMOVED;
    else
      e->flags |= TL_MENU_REMOVED;
  }
}

}  // namespace

bool UI_ONT__cut_volume_preview_enabled() {
  const std::optional<std::string> value = platform::env_get("ZQII_CAM_CUT_VOLUME_PREVIEW");
  return value && !value->empty() && *value != "0";
}

void UI_ONT_hide_by_type(TL_menu_entry_s* menu, RING_header_s* selected, ZQS::UI_ONT_item* item) {
  if (smUIinState(SM_UI_STATE_CREATE_OPERATION)) {
    leave_only_debug(menu);
    return;
  }
  Availability(menu, selected, item).Run();
}

struct UI_ONT_SelectionMenubar::State {
  virtual ~State() = default;
};

namespace {

struct FoldedAvailability : UI_ONT_SelectionMenubar::State {
  Availability availability;
};

Availability& availability_of(const std::unique_ptr<UI_ONT_SelectionMenubar::State>& state) {
  return static_cast<FoldedAvailability&>(*state).availability;
}

}  // namespace

UI_ONT_SelectionMenubar::UI_ONT_SelectionMenubar() : state_(std::make_unique<FoldedAvailability>()) {}
UI_ONT_SelectionMenubar::~UI_ONT_SelectionMenubar() = default;

void UI_ONT_SelectionMenubar::Add(PARAM* object) { availability_of(state_).Add(object); }

void UI_ONT_SelectionMenubar::Apply() {
  if (smUIinState(SM_UI_STATE_CREATE_OPERATION)) return;
  Availability& availability = availability_of(state_);
  if (availability.Begin()) availability.End();
}
