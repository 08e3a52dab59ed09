// The CAM core's feature-operation manager of a setup that machines several
// parts together, and its instance manager. The instance manager lists the
// objects of each part instance (one per operation linked to a machining
// feature); the feature-operation manager makes one entry per such object,
// arranges the entries under a root group by a grouping (an ordered list of
// property indices), hides the entries that its active filter does not keep
// while the filter is applied, and allocates entries.
//
// Entries are objects of the object model (so navigator rows can stand for
// them). Entries and groups replaced by a rebuild or a regroup stay alive
// (rows shown until the next refresh may still stand for them) until the
// context's object world goes. The filter and its criteria are plain
// objects the manager owns.
//
// Property indices of an entry: 0 instance name, 1 MCS, 2 feature name,
// 3 operation name, 4 program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/om/object_model.hpp"

struct SETUP;
namespace ZQS {
class PARAM;
}

inline constexpr int OM_CLASS_NAVUTILS_GROUP_ENTRY = 871;
inline constexpr int OM_CLASS_CAM_FEATURE_OPERATION_ENTRY = 872;

namespace ZQS::NavUtils {

inline constexpr int kPropertyCount = 5;

// An entry of a manager's tree.
class IEntry {
 public:
  virtual ~IEntry() = default;
  virtual std::string GetName() const = 0;
  // A feature-operation entry is a leaf; a group is not.
  virtual bool IsLeaf() const = 0;
  // Whether the entry is hidden now: while the filter is applied, a leaf the
  // filter does not keep, and a group all of whose entries are hidden.
  virtual bool IsHidden() const = 0;
};

class IGroupEntry : public IEntry {
 public:
  virtual int GetChildCount() const = 0;
  virtual IEntry* GetChild(int index) const = 0;
};

// A group of entries: its name and its child entries, in order.
class GroupEntry : public OM::TaggedObject, public IGroupEntry {
 public:
  std::string GetName() const override { return name_; }
  bool IsLeaf() const override { return false; }
  bool IsHidden() const override;
  int GetChildCount() const override { return static_cast<int>(children_.size()); }
  IEntry* GetChild(int index) const override;
  // Host side (the manager builds its groups).
  void SetName(std::string name) { name_ = std::move(name); }
  void AddChild(IEntry* child) { children_.push_back(child); }
  void ClearChildren() { children_.clear(); }
  const std::vector<IEntry*>& Children() const { return children_; }

 private:
  std::string name_;
  std::vector<IEntry*> children_;
};

// One text criterion of a filter: a property index, an operator (1 include,
// 0 exclude) and the text, kept as typed. The text is matched against the
// entry's property as a wildcard pattern of the manager's own ('*' any run
// of characters, '?' one character, letter case ignored); it is never used
// as a format or a pattern of another language.
class IFilterCriterion {
 public:
  virtual ~IFilterCriterion() = default;
  virtual int GetPropertyIndex() const = 0;
  virtual int GetOperator() const = 0;
  virtual std::string GetFilterString() const = 0;
};
inline constexpr int kExclude = 0;
inline constexpr int kInclude = 1;

class StringFilterCriterion : public IFilterCriterion {
 public:
  StringFilterCriterion(int property, int op, std::string text)
      : property_(property), operator_(op), text_(std::move(text)) {}
  int GetPropertyIndex() const override { return property_; }
  int GetOperator() const override { return operator_; }
  std::string GetFilterString() const override { return text_; }

 private:
  int property_;
  int operator_;
  std::string text_;
};
struct StringFilterCriterionFactory {
  static std::unique_ptr<IFilterCriterion> Create(int property, int op, const std::string& text);
};

// A named, ordered list of criteria. An entry is kept when it matches one of
// the including criteria (or there is none) and none of the excluding ones.
class IFilter {
 public:
  virtual ~IFilter() = default;
  virtual std::string GetName() const = 0;
  virtual int GetCount() const = 0;
  // Null outside 0 .. count-1.
  virtual IFilterCriterion* Get(int position) const = 0;
  // Takes the criterion out (null outside); the caller owns it.
  virtual std::unique_ptr<IFilterCriterion> Take(int position) = 0;
  // Inserts at the position (clamped to 0 .. count).
  virtual void Insert(int position, std::unique_ptr<IFilterCriterion> criterion) = 0;
  // Removes and deletes it (nothing outside).
  virtual void Remove(int position) = 0;
  virtual void Add(std::unique_ptr<IFilterCriterion> criterion) = 0;
  // Whether an entry with these property texts is kept.
  virtual bool Keeps(const std::vector<std::string>& properties) const = 0;
  virtual std::unique_ptr<IFilter> Clone() const = 0;
};

class Filter : public IFilter {
 public:
  explicit Filter(std::string name) : name_(std::move(name)) {}
  std::string GetName() const override { return name_; }
  int GetCount() const override { return static_cast<int>(criteria_.size()); }
  IFilterCriterion* Get(int position) const override;
  std::unique_ptr<IFilterCriterion> Take(int position) override;
  void Insert(int position, std::unique_ptr<IFilterCriterion> criterion) override;
  void Remove(int position) override;
  void Add(std::unique_ptr<IFilterCriterion> criterion) override;
  bool Keeps(const std::vector<std::string>& properties) const override;
  std::unique_ptr<IFilter> Clone() const override;

 private:
  std::string name_;
  std::vector<std::unique_ptr<IFilterCriterion>> criteria_;
};
struct FilterFactory {
  static std::unique_ptr<IFilter> Create(const std::string& name);
};

// The wildcard match of the filters ('*', '?', letter case ignored), in time
// bounded by the product of the lengths.
bool WildcardMatch(const std::string& pattern, const std::string& text);

// What a manager offers through its group interface: the root group, the
// active filter, applying and removing it, the grouping and regrouping.
class IGroupManager {
 public:
  virtual ~IGroupManager() = default;
  virtual IGroupEntry* GetRootGroup() = 0;
  virtual IFilter* GetActiveFilter() = 0;
  virtual void SetActiveFilter(std::unique_ptr<IFilter> filter) = 0;
  virtual void ApplyFilter() = 0;
  virtual void RemoveFilter() = 0;
  virtual std::vector<int> GetGrouping() const = 0;
  virtual void SetGrouping(const std::vector<int>& grouping) = 0;
  // Builds the groups below the root from the entries by the grouping.
  virtual void Regroup() = 0;
};

}  // namespace ZQS::NavUtils

namespace ZQS::Cam {

// One object of a part instance: the instance (a part occurrence), an
// operation and the machining feature it machines.
struct MPInstanceObject {
  std::uint32_t instance = 0;
  PARAM* operation = nullptr;
  std::uint32_t feature = 0;
};

// A feature-operation entry: its name, the property texts, the allocated
// flag, its operation, the instance it stands in (handed on when its
// display copy is made) and, once shown, its display operation.
class FeatureOperationEntry : public OM::TaggedObject, public NavUtils::IEntry {
 public:
  std::string GetName() const override { return name_; }
  bool IsLeaf() const override { return true; }
  bool IsHidden() const override { return hidden_; }
  // "" outside 0-4.
  std::string GetProperty(int index) const;
  const std::vector<std::string>& GetProperties() const { return properties_; }
  bool IsAllocated() const { return allocated_; }
  std::uint32_t GetOperation() const { return operation_; }
  std::uint32_t GetSecondValue() const { return instance_; }
  std::uint32_t GetDisplayOperation() const { return display_operation_; }
  void SetDisplayOperation(std::uint32_t operation) { display_operation_ = operation; }
  // Host side.
  void Fill(std::string name, std::vector<std::string> properties, std::uint32_t operation, std::uint32_t instance);
  void SetAllocated(bool allocated) { allocated_ = allocated; }
  void SetHidden(bool hidden) { hidden_ = hidden; }

 private:
  std::string name_;
  std::vector<std::string> properties_;
  std::uint32_t operation_ = 0;
  std::uint32_t instance_ = 0;
  std::uint32_t display_operation_ = 0;
  bool allocated_ = false;
  bool hidden_ = false;
};

class FeatureOperationManager : public NavUtils::IGroupManager {
 public:
  explicit FeatureOperationManager(SETUP* setup);
  ~FeatureOperationManager() override;
  FeatureOperationManager(const FeatureOperationManager&) = delete;
  FeatureOperationManager& operator=(const FeatureOperationManager&) = delete;

  NavUtils::IGroupManager* GetGroupInterface() { return this; }
  NavUtils::IGroupEntry* GetRootGroup() override { return root_; }
  NavUtils::IFilter* GetActiveFilter() override { return filter_.get(); }
  void SetActiveFilter(std::unique_ptr<NavUtils::IFilter> filter) override;
  void ApplyFilter() override;
  void RemoveFilter() override;
  std::vector<int> GetGrouping() const override { return grouping_; }
  void SetGrouping(const std::vector<int>& grouping) override;
  void Regroup() override;

  // The logical filter-applied state the navigator reads and toggles.
  bool IsFilterApplied() const { return filter_applied_; }
  void SetFilterApplied(bool applied) { filter_applied_ = applied; }
  // Records the manager's settings (filter, its applied state, grouping,
  // allocated flags) in the undo log: undoing past it brings them back.
  void LogForUndo();
  // Takes the groups below the root away (the entries stay), before a regroup.
  void ClearGroups();
  // Allocates an entry: a feature-operation entry, or every one below a
  // group. The four further arguments are the core's options (none used).
  void Allocate(NavUtils::IEntry* entry, void* a, void* b, void* c, void* d);
  // Replaces the entries by one per object of the list and regroups.
  void Rebuild(const std::vector<MPInstanceObject>& objects);
  // Deletes the entries and groups taken out since the last call (by
  // Rebuild, ClearGroups and Regroup). The rows of a view may still point at
  // them until the view is refreshed: call it once no view shows them.
  void DeleteRetired();
  // The entries and groups taken out and not deleted yet (tests).
  std::size_t RetiredCount() const { return retired_.size(); }
  const std::vector<FeatureOperationEntry*>& Entries() const { return entries_; }
  // How often Allocate, ApplyFilter, RemoveFilter and Regroup ran (tests).
  int allocations() const { return allocations_; }
  int applies() const { return applies_; }
  int removals() const { return removals_; }
  int regroups() const { return regroups_; }

 private:
  void rehide();
  SETUP* setup_;
  NavUtils::GroupEntry* root_ = nullptr;
  std::vector<NavUtils::GroupEntry*> groups_;
  std::vector<FeatureOperationEntry*> entries_;
  std::vector<OM::Object*> retired_;  // replaced entries and groups, until DeleteRetired
  std::unique_ptr<NavUtils::IFilter> filter_;
  std::vector<int> grouping_;
  bool filter_applied_ = false;
  bool filter_in_force_ = false;
  int allocations_ = 0, applies_ = 0, removals_ = 0, regroups_ = 0;
};

// The instance manager: the objects of each instance of the setup's parts.
class MPInstanceManager {
 public:
  explicit MPInstanceManager(SETUP* setup) : setup_(setup) {}
  // Appends the objects of the instance: one per feature of each operation
  // of the setup that machines features, in the setup's order.
  void AppendInstanceObjects(std::uint32_t instance, std::vector<MPInstanceObject>& list) const;

 private:
  SETUP* setup_;
};

struct FeatureOperationManagerFactory {
  static FeatureOperationManager* Create(SETUP* setup);
};
struct MPInstanceManagerFactory {
  static MPInstanceManager* Create(SETUP* setup);
};

}  // namespace ZQS::Cam

// The managers of a setup (null until they are set); the setup owns what it
// is given. Setting is recorded in the undo log.
ZQS::Cam::FeatureOperationManager* SETUP_ask_feature_operation_manager(const SETUP* setup);
void SETUP_set_feature_operation_manager(SETUP* setup, ZQS::Cam::FeatureOperationManager* manager);
ZQS::Cam::MPInstanceManager* SETUP_ask_mp_instance_manager(const SETUP* setup);
void SETUP_set_mp_instance_manager(SETUP* setup, ZQS::Cam::MPInstanceManager* manager);

// The name of an instance (a part occurrence) as the entries show it: the
// name the host gave it, else its part's file name.
std::string MP_ask_instance_name(std::uint32_t instance);
namespace host::cam {
void set_mp_instance_name(std::uint32_t instance, const std::string& name);
}  // namespace host::cam

// A display-only copy of an operation: a new operation of the same class
// named `name`, held by the operation's setup but placed in none of its
// views, with the operation's values and a copy of its tool path; `instance`
// is the part instance it is shown for. Answers the copy (null for an
// operation that no setup holds).
ZQS::PARAM* OPR_create_display_copy(ZQS::PARAM* operation, const char* name, std::uint32_t instance);
// The instance a display copy was made for; 0 for any other object.
std::uint32_t OPR_ask_display_copy_instance(const ZQS::PARAM* copy);
