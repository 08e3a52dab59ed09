// The features library's navigator configuration of the work part: two
// ordered lists of filter records (the part's own filters and the holders of
// the geometry criteria of the user's other filters), kept with the part.
// And the feature-recognition builder's list of parametric feature types,
// reached through the interface "CAM.FeatureRecognitionBuilder".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/journal.hpp"

struct SETUP;

namespace ZQS {

// One test of a filter: every field of the interface library's criterion
// but its selection.
class MFM_filter_criterion {
 public:
  const std::string& AskName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int AskValueKind() const { return value_kind_; }
  void SetValueKind(int kind) { value_kind_ = kind; }
  int AskOperator() const { return operator_; }
  void SetOperator(int op) { operator_ = op; }
  double AskRealValue() const { return real_; }
  void SetRealValue(double value) { real_ = value; }
  int AskIntegerValue() const { return integer_; }
  void SetIntegerValue(int value) { integer_ = value; }
  bool AskLogicalValue() const { return logical_; }
  void SetLogicalValue(bool value) { logical_ = value; }
  const std::string& AskStringValue() const { return string_; }
  void SetStringValue(std::string value) { string_ = std::move(value); }
  std::uint32_t AskObjectTag() const { return tag_; }
  void SetObjectTag(std::uint32_t tag) { tag_ = tag; }
  const std::string& AskDisplayText() const { return display_; }
  void SetDisplayText(std::string text) { display_ = std::move(text); }
  void AskDirection(double direction[3]) const;
  void SetDirection(const double direction[3]);

 private:
  std::string name_;
  int value_kind_ = 2;
  int operator_ = -1;
  double real_ = 0;
  int integer_ = 0;
  bool logical_ = false;
  std::string string_;
  std::uint32_t tag_ = 0;
  std::string display_;
  double direction_[3] = {0, 0, 0};
};

// One setting of a filter: a name, its Yes flag and its criteria.
class MFM_type_filter_setting {
 public:
  const std::string& AskName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool AskYes() const { return yes_; }
  void SetYes(bool yes) { yes_ = yes; }
  // Set replaces the list by `count` items (null items are passed over).
  void SetCriteria(int count, MFM_filter_criterion* const* criteria);
  const std::vector<MFM_filter_criterion*>& AskCriteria() const { return criteria_; }

 private:
  std::string name_;
  bool yes_ = false;
  std::vector<MFM_filter_criterion*> criteria_;
};

// One filter: a name and its settings.
class MFM_filter_setting {
 public:
  const std::string& AskName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  void SetTypeSettings(int count, MFM_type_filter_setting* const* settings);
  const std::vector<MFM_type_filter_setting*>& AskTypeSettings() const { return settings_; }

 private:
  std::string name_;
  std::vector<MFM_type_filter_setting*> settings_;
};

// The configuration of the work part.
class MFM_config {
 public:
  void SetPartFilters(int count, MFM_filter_setting* const* filters);
  const std::vector<MFM_filter_setting*>& AskPartFilters() const { return part_filters_; }
  void AddPartFilter(MFM_filter_setting* filter);
  void SetGeometryHolders(int count, MFM_filter_setting* const* holders);
  const std::vector<MFM_filter_setting*>& AskGeometryHolders() const { return holders_; }
  void AddGeometryHolder(MFM_filter_setting* holder);

 private:
  std::vector<MFM_filter_setting*> part_filters_;
  std::vector<MFM_filter_setting*> holders_;
};

// The factories make an object in the setup's part (null without a setup).
// The objects live as long as the host context.
struct MFM_filter_settingFactory {
  static MFM_filter_setting* object(SETUP* setup);
};
struct MFM_type_filter_settingFactory {
  static MFM_type_filter_setting* object(SETUP* setup);
};
struct MFM_filter_criterionFactory {
  static MFM_filter_criterion* object(SETUP* setup);
};

// The feature-recognition builder of the Find Features dialog: the
// parametric feature types it looks for, in order.
class FeatureRecognitionBuilder {
 public:
  explicit FeatureRecognitionBuilder(std::vector<std::string> types) : types_(std::move(types)) {}
  const std::vector<std::string>& ParametricTypes() const { return types_; }
  void SetParametricTypes(std::vector<std::string> types) { types_ = std::move(types); }

 private:
  std::vector<std::string> types_;
};

namespace JAM {
// The interface "CAM.FeatureRecognitionBuilder": the builder's parametric
// types asked (1) and set (2). A null builder raises host::Error
// (MFM_kNoBuilder) and changes nothing.
class FeatureRecognitionBuilderInterface : public Interface {
 public:
  virtual std::vector<std::string> GetParametricTypes(FeatureRecognitionBuilder* builder);
  virtual void SetParametricTypes(FeatureRecognitionBuilder* builder, const std::vector<std::string>& types);

  // The settings of a recognition builder a setup made (by tag;
  // host/cam/feature_recognition.hpp) and its run. A tag that names no
  // recognition builder raises host::Error (MFM_kNoBuilder).
  virtual void SetRecognitionType(std::uint32_t builder, int type);
  virtual void SetUseFeatureNameAsType(std::uint32_t builder, bool on);
  // The feature types the builder looks for by default (asked unjournalled).
  virtual std::vector<std::string> AskDefaultFeatureTypes(std::uint32_t builder);
  virtual void SetFeatureTypes(std::uint32_t builder, const std::vector<std::string>& types);
  virtual void SetSearchBodiesType(std::uint32_t builder, int type);
  virtual void SetSearchBodies(std::uint32_t builder, const std::vector<std::uint32_t>& bodies);
  virtual void SetAssignColorAttribute(std::uint32_t builder, bool on);
  virtual void SetMapFeatures(std::uint32_t builder, bool on);
  // Runs the recognition; answers the features it found that the part did
  // not have yet.
  virtual std::vector<std::uint32_t> Recognize(std::uint32_t builder);
};
}  // namespace JAM

}  // namespace ZQS

constexpr int MFM_kNoBuilder = 1985006;
constexpr int MFM_kBadConfigurationFile = 1985007;

// The configuration of the work part; null when there is no work part or
// the host has none (host::cam::set_mfn_configuration_available).
ZQS::MFM_config* MFM_ask_mfn_configuration();

// The configuration kept with the part on disk: saving writes the whole of
// it to the file (all or nothing: an exclusive temporary beside it, then a
// rename); answers 0, or MFM_kBadConfigurationFile when the file cannot be
// written (nothing changed). Loading reads the file back into new objects
// that replace the configuration's lists; a file that cannot be read or is
// damaged answers MFM_kBadConfigurationFile with the reason noted
// (ERROR_ask_fail_message) and changes nothing.
int MFM_save_configuration_with_part(const char* path);
int MFM_load_configuration_of_part(const char* path);

namespace host::cam {
void set_mfn_configuration_available(bool available);
// The configuration as the part file holds it, and its reading: new objects
// replace the lists only when the whole text reads; otherwise false, the
// reason in `error`, nothing changed.
std::string mfn_configuration_text();
bool mfn_configuration_from_text(std::string_view text, std::string* error);
}  // namespace host::cam
