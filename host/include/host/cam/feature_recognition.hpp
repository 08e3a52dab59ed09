// Feature recognition and feature-process creation of the CAM core, as a
// batch run drives them: the recognition builder and the process builder a
// setup makes ("CAM.CAMSetup", host/cam/setup_journal.hpp), their
// interfaces "CAM.FeatureRecognitionBuilder" (host/cam/feature_filter_config.hpp),
// "CAM.FeatureProcessBuilder" and "FeatureProcessBuilderStatus", the
// settings that start them (customer defaults and CAM preferences), the
// unjournalled "ListingWindow" that writes a report into a file, and the
// report file itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/cam/feature_filter_config.hpp"
#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"
#include "host/journal.hpp"

constexpr int CAM_CLASS_FEATURE_RECOGNITION_BUILDER = 378;
constexpr int CAM_CLASS_FEATURE_PROCESS_BUILDER = 379;

namespace ZQS::CamBuilder {

class FeatureRecognitionBuilder : public CamBuilder {
 public:
  // The workpiece geometry (body tags) the recognition finds for a
  // parameter object, as the host set it (host::cam::set_workpiece_geometry);
  // empty for none.
  static std::vector<tag_t> GetGeometryFromWorkpiece(const PARAM* object);

  ::ZQS::FeatureRecognitionBuilder types{{}};
  std::uint32_t setup = 0;
  int recognition_type = 0;
  bool use_feature_name_as_type = false;
  int search_bodies_type = 0;
  std::vector<tag_t> search_bodies;
  bool assign_color_attribute = false;
  bool map_features = false;
};

class FeatureProcessBuilder : public CamBuilder {
 public:
  std::uint32_t setup = 0;
  int creation_type = 0;
  std::optional<std::string> template_file;  // none until set
  bool group_process_features = false;
  std::string parent_group_name;
  int status = 0;  // of the latest creation: 0 done, 1 with warnings, 2 failed
};

}  // namespace ZQS::CamBuilder

namespace ZQS::JAM {

// "CAM.FeatureProcessBuilder": the settings of a process builder (by tag)
// and the creation. A tag that names no process builder raises host::Error
// (MFM_kNoBuilder) and changes nothing.
class FeatureProcessBuilderInterface : public Interface {
 public:
  virtual void SetCreationType(tag_t builder, int type);
  virtual void SetTemplateFile(tag_t builder, const char* file);
  virtual void SetGroupProcessFeatures(tag_t builder, bool on);
  virtual void SetParentGroupName(tag_t builder, const char* name);
  // Makes the processes of the features from the builder's template:
  // answers 0 (the outcome is the builder's status) or the code the host
  // set to refuse it (host::cam::refuse_process_creation).
  virtual int CreateProcesses(tag_t builder, int count, const tag_t* features);
};

// "FeatureProcessBuilderStatus": the status of the builder's latest
// creation, asked and then released.
class FeatureProcessBuilderStatus : public Interface {
 public:
  virtual int AskStatus(tag_t builder);
  virtual void Release(tag_t builder);
};

// The unjournalled "ListingWindow": the information window as a report
// writer. Output modes: 0 the window only, 1 the file only, 2 the window
// and the file. Lines go to the file (appended) while a file is set.
class ListingWindow : public Interface {
 public:
  virtual void WriteLine(const char* line);
  virtual void SetOutput(int mode, const char* file);
  virtual void Open();
  virtual void Close();
  virtual bool IsOpen();
};

}  // namespace ZQS::JAM

// Whether the information window is open.
bool LISTUI_ask_wj_lwin_open();

// A new report file of a kind, made exclusively (never over an existing
// file, never through a link) in the context's private directory
// (host::temp_directory): "<base>_<n>.txt". Answers 0 and
// the path, or a non-zero code and "" when it cannot be made.
int MFM_create_unique_file(const char* base, int kind, std::string* path);

// Customer defaults of feature recognition and process creation.
int CCD_ask_display_info_window();                   // "display_info_window", 0
int CCD_ask_ftr_use_feature_name_as_type();          // "ftr_use_feature_name_as_type", 0
int CCD_ask_ftr_assign_color_attribute();            // "ftr_assign_color_attribute", 0
int CCD_ask_ftr_map_features();                      // "ftr_map_features", 0
int CCD_ask_feature_create_process_type();           // "feature_create_process_type", 1
int CCD_ask_feature_group_process_features();        // "feature_group_process_features", 0
// The default template file; none when it is not set.
std::optional<std::string> CCD_ask_feature_create_process_template();
// CAM preferences of feature recognition.
int CP_ask_ftr_recognition_type();    // "ftr_recognition_type", 0
int CP_ask_ftr_search_bodies_type();  // "ftr_search_bodies_type", 1

namespace host::cam {
// Host side: the default template file (none: unset).
void set_process_template_default(std::optional<std::string> file);
// Host side: the features the recognition finds in the part (type and
// name); those the part has not yet are made (MFM_create_feature) and are
// the new ones.
void set_recognizable_features(std::vector<std::pair<std::string, std::string>> features);
// Host side: the workpiece geometry found for a parameter object.
void set_workpiece_geometry(const PARAM* object, std::vector<tag_t> bodies);
// Host side: the status the next creations leave (0, 1 or 2), and a code
// that refuses them (0: none).
void set_process_builder_status(int status);
void refuse_process_creation(int code);
// Host side: a code that refuses making builders through "CAM.CAMSetup" (0: none).
void refuse_feature_builders(int code);
// One creation: the parent group name, the features, the template.
struct ProcessCreation {
  std::string parent_group_name;
  std::vector<tag_t> features;
  std::optional<std::string> template_file;
  int creation_type = 0;
  bool group_process_features = false;
};
const std::vector<ProcessCreation>& process_creations();
// The recognitions run and the settings of the latest recognition builder.
int recognition_count();
// The listing window's output now (mode and file).
int listing_output_mode();
const std::string& listing_output_file();
}  // namespace host::cam
