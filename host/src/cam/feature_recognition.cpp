/*
 * Runs feature recognition and process creation through builders addressed by tag, and writes
 * report lines to the listing window or a file. SetupOperations makes a builder, the interface
 * setters fill it and record a journal line, and Recognize or CreateProcesses then acts on what
 * was set. Results, output settings, refusal codes and the list of recognizable features share one
 * RecognitionState in the host context, which the functions in host::cam set and read.
 */
#include "host/cam/feature_recognition.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "host/cam/features.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/context.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/listing.hpp"

namespace {

struct RecognitionState {
  std::optional<std::string> template_default;
  // Pairs of feature type and feature name, in the order in which Recognize creates them.
  std::vector<std::pair<std::string, std::string>> recognizable;
  // Bodies by the tag of the workpiece object.
  std::map<std::uint32_t, std::vector<tag_t>> workpiece_geometry;
  int process_status = 0;
  // A nonzero refusal code is returned as the result of the call it blocks; 0 lets the call
  // through.
  int refuse_creation = 0;
  int refuse_builders = 0;
  std::vector<host::cam::ProcessCreation> creations;
  int recognitions = 0;
  int output_mode = 0;
  std::string output_file;
  std::filesystem::path private_directory;
  // Number of the last file name tried; it goes on counting across calls.
  int next_file = 0;
};
RecognitionState& recognition_state() { return host::context().slot<RecognitionState>(); }

// Registers the builder classes and the journal interfaces during static initialization; the
// constant itself carries no information.
const bool kFeatureRecognitionRegistered = [] {
  OM_register_host_class(CAM_CLASS_FEATURE_RECOGNITION_BUILDER, "ZQS::CamBuilder::FeatureRecognitionBuilder",
                         "ZQS::CamBuilder::CamBuilder",
                         ZQS::OM::create_in_place<ZQS::CamBuilder::FeatureRecognitionBuilder>,
                         ZQS::OM::size_of_class<ZQS::CamBuilder::FeatureRecognitionBuilder>);
  OM_register_host_class(CAM_CLASS_FEATURE_PROCESS_BUILDER, "ZQS::CamBuilder::FeatureProcessBuilder",
                         "ZQS::CamBuilder::CamBuilder", ZQS::OM::create_in_place<ZQS::CamBuilder::FeatureProcessBuilder>,
                         ZQS::OM::size_of_class<ZQS::CamBuilder::FeatureProcessBuilder>);
  host::register_builtin_journal_interface("CAM.FeatureProcessBuilder", [] {
    return std::make_unique<ZQS::JAM::FeatureProcessBuilderInterface>();
  });
  host::register_builtin_journal_interface("FeatureProcessBuilderStatus", [] {
    return std::make_unique<ZQS::JAM::FeatureProcessBuilderStatus>();
  });
  host::register_builtin_journal_interface("ListingWindow",
                                           [] { return std::make_unique<ZQS::JAM::ListingWindow>(); });
  return true;
}();

// An unknown tag and a tag of another class both end in the same error, since the cast yields null
// for either. The return relies on ERROR_raise not coming back.
ZQS::CamBuilder::FeatureRecognitionBuilder& recognition_builder(std::uint32_t tag) {
  auto* builder = dynamic_cast<ZQS::CamBuilder::FeatureRecognitionBuilder*>(OM_ask_object_of_tag(tag));
  if (!builder) ERROR_raise(MFM_kNoBuilder, __FILE__, __LINE__, "no feature-recognition builder has the tag " + std::to_string(tag));
  return *builder;
}

ZQS::CamBuilder::FeatureProcessBuilder& process_builder(std::uint32_t tag) {
  auto* builder = dynamic_cast<ZQS::CamBuilder::FeatureProcessBuilder*>(OM_ask_object_of_tag(tag));
  if (!builder) ERROR_raise(MFM_kNoBuilder, __FILE__, __LINE__, "no feature-process builder has the tag " + std::to_string(tag));
  return *builder;
}

std::string on_off(bool on) { return on ? "true" : "false"; }

// A builder of the class for a setup through "CAM.CAMSetup".
template <class Builder>
int make_feature_builder(int class_id, tag_t setup, tag_t* out) {
  // Cleared before any check, so a caller whose request fails reads tag 0 and not a stale value.
  if (out) *out = 0;
  // The refusal is tested before the setup, so its code wins even when the setup tag is bad too.
  if (const int code = recognition_state().refuse_builders) return code;
  if (!SETUP_ask_setup_of_tag(setup)) return CAM_kSetupError;
  // The cast is unchecked: class_id has to be the one registered for Builder.
  auto* builder = static_cast<Builder*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
  builder->setup = setup;
  if (out) *out = builder->GetTag();
  return 0;
}

}  // namespace

namespace ZQS::CamBuilder {
// Returns a copy of the bodies; a null object and one without an entry both give an empty list.
std::vector<tag_t> FeatureRecognitionBuilder::GetGeometryFromWorkpiece(const PARAM* object) {
  if (!object) return {};
  auto it = recognition_state().workpiece_geometry.find(object->GetTag());
  return it == recognition_state().workpiece_geometry.end() ? std::vector<tag_t>{} : it->second;
}
}  // namespace ZQS::CamBuilder

namespace ZQS::JAM {

int SetupOperations::CreateFeatureRecognitionBuilder(tag_t setup, int flag, tag_t* builder) {
  const int code = make_feature_builder<CamBuilder::FeatureRecognitionBuilder>(CAM_CLASS_FEATURE_RECOGNITION_BUILDER,
                                                                               setup, builder);
  // Only a successful creation reaches the journal. The flag goes into the recorded line and has
  // no effect on the builder.
  if (code == 0)
    Record(std::string(name_) + ".CreateFeatureRecognitionBuilder(" + std::to_string(setup) + ", " +
           std::to_string(flag) + ")");
  return code;
}

int SetupOperations::CreateFeatureProcessBuilder(tag_t setup, int flag, tag_t* builder) {
  const int code =
      make_feature_builder<CamBuilder::FeatureProcessBuilder>(CAM_CLASS_FEATURE_PROCESS_BUILDER, setup, builder);
  if (code == 0)
    Record(std::string(name_) + ".CreateFeatureProcessBuilder(" + std::to_string(setup) + ", " +
           std::to_string(flag) + ")");
  return code;
}

void FeatureRecognitionBuilderInterface::SetRecognitionType(std::uint32_t builder, int type) {
  // The builder is looked up before anything is recorded, so a bad tag raises and leaves no
  // journal line. The other setters keep the same order.
  recognition_builder(builder).recognition_type = type;
  Record("CAM.FeatureRecognitionBuilder.SetRecognitionType(" + std::to_string(type) + ")");
}
void FeatureRecognitionBuilderInterface::SetUseFeatureNameAsType(std::uint32_t builder, bool on) {
  recognition_builder(builder).use_feature_name_as_type = on;
  Record("CAM.FeatureRecognitionBuilder.SetUseFeatureNameAsType(" + on_off(on) + ")");
}
// Gives each type once, in order of first appearance: HOLE, HOLE, SLOT becomes HOLE, SLOT. The
// builder is looked up only to reject a bad tag.
std::vector<std::string> FeatureRecognitionBuilderInterface::AskDefaultFeatureTypes(std::uint32_t builder) {
  (void)recognition_builder(builder);
  std::vector<std::string> types;
  for (const auto& [type, name] : recognition_state().recognizable)
    if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
  return types;
}
void FeatureRecognitionBuilderInterface::SetFeatureTypes(std::uint32_t builder, const std::vector<std::string>& types) {
  recognition_builder(builder).types.SetParametricTypes(types);
  std::string line = "CAM.FeatureRecognitionBuilder.SetFeatureTypes(";
  // The separator depends on the index, so two types are recorded as "A", "B" and an empty list
  // leaves bare parentheses.
  for (std::size_t i = 0; i < types.size(); ++i) line += (i ? ", \"" : "\"") + types[i] + "\"";
  Record(line + ")");
}
void FeatureRecognitionBuilderInterface::SetSearchBodiesType(std::uint32_t builder, int type) {
  recognition_builder(builder).search_bodies_type = type;
  Record("CAM.FeatureRecognitionBuilder.SetSearchBodiesType(" + std::to_string(type) + ")");
}
void FeatureRecognitionBuilderInterface::SetSearchBodies(std::uint32_t builder, const std::vector<std::uint32_t>& bodies) {
  recognition_builder(builder).search_bodies = bodies;
  std::string line = "CAM.FeatureRecognitionBuilder.SetSearchBodies(";
  for (std::size_t i = 0; i < bodies.size(); ++i) line += (i ? ", " : "") + std::to_string(bodies[i]);
  Record(line + ")");
}
void FeatureRecognitionBuilderInterface::SetAssignColorAttribute(std::uint32_t builder, bool on) {
  recognition_builder(builder).assign_color_attribute = on;
  Record("CAM.FeatureRecognitionBuilder.SetAssignColorAttribute(" + on_off(on) + ")");
}
void FeatureRecognitionBuilderInterface::SetMapFeatures(std::uint32_t builder, bool on) {
  recognition_builder(builder).map_features = on;
  Record("CAM.FeatureRecognitionBuilder.SetMapFeatures(" + on_off(on) + ")");
}
// Creates a feature for each recognizable pair whose type is wanted and whose name is not yet in
// the part, and returns only the newly created ones. A second run over an unchanged part and list
// therefore finds nothing new.
std::vector<std::uint32_t> FeatureRecognitionBuilderInterface::Recognize(std::uint32_t builder) {
  CamBuilder::FeatureRecognitionBuilder& b = recognition_builder(builder);
  Record("CAM.FeatureRecognitionBuilder.Recognize()");
  // Recognition is long work: the user's abort request stops it.
  CERR_raise_on_abort();
  ++recognition_state().recognitions;
  std::vector<std::uint32_t> found;
  const std::vector<std::string>& wanted = b.types.ParametricTypes();
  for (const auto& entry : recognition_state().recognizable) {
    const std::string& type = entry.first;
    const std::string& name = entry.second;
    // An empty list of wanted types means no restriction, not that nothing is wanted.
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), type) == wanted.end()) continue;
    // Asked again on each pass, so features created earlier in this loop are seen as well and a
    // name listed twice is created once.
    const std::vector<ZQS::NCFEAT*> existing = MFM_ask_features_of_part(0);
    if (std::any_of(existing.begin(), existing.end(), [&](const ZQS::NCFEAT* f) { return f->GetName() == name; }))
      continue;
    found.push_back(MFM_create_feature(type, name));
  }
  return found;
}

void FeatureProcessBuilderInterface::SetCreationType(tag_t builder, int type) {
  process_builder(builder).creation_type = type;
  Record("CAM.FeatureProcessBuilder.SetCreationType(" + std::to_string(type) + ")");
}
void FeatureProcessBuilderInterface::SetTemplateFile(tag_t builder, const char* file) {
  // A null file is stored as an empty name and recorded the same way.
  process_builder(builder).template_file = file ? file : "";
  Record("CAM.FeatureProcessBuilder.SetTemplateFile(\"" + std::string(file ? file : "") + "\")");
}
void FeatureProcessBuilderInterface::SetGroupProcessFeatures(tag_t builder, bool on) {
  process_builder(builder).group_process_features = on;
  Record("CAM.FeatureProcessBuilder.SetGroupProcessFeatures(" + on_off(on) + ")");
}
void FeatureProcessBuilderInterface::SetParentGroupName(tag_t builder, const char* name) {
  process_builder(builder).parent_group_name = name ? name : "";
  Record("CAM.FeatureProcessBuilder.SetParentGroupName(\"" + std::string(name ? name : "") + "\")");
}
// Keeps a record of the request, which process_creations returns, and copies the preset status
// into the builder for AskStatus. The journal line comes first, so a refused call is recorded too,
// but it adds no creation and leaves the status as it was.
int FeatureProcessBuilderInterface::CreateProcesses(tag_t builder, int count, const tag_t* features) {
  CamBuilder::FeatureProcessBuilder& b = process_builder(builder);
  Record("CAM.FeatureProcessBuilder.CreateProcesses(" + std::to_string(count) + ")");
  if (const int code = recognition_state().refuse_creation) return code;
  // The values are matched by position, so their order must follow the fields of ProcessCreation;
  // the empty braces are the feature list filled below.
  host::cam::ProcessCreation creation{b.parent_group_name, {}, b.template_file, b.creation_type,
                                      b.group_process_features};
  // A null array or a count of zero or less gives a creation without features.
  for (int i = 0; i < count && features; ++i) creation.features.push_back(features[i]);
  recognition_state().creations.push_back(std::move(creation));
  b.status = recognition_state().process_status;
  return 0;
}

int FeatureProcessBuilderStatus::AskStatus(tag_t builder) { return process_builder(builder).status; }
void FeatureProcessBuilderStatus::Release(tag_t builder) { (void)process_builder(builder); }

void ListingWindow::WriteLine(const char* line) {
  RecognitionState& s = recognition_state();
  const std::string text = line ? line : "";
  // Mode 0 writes to the window only, mode 1 to the file only, and any other mode to both.
  if (s.output_mode != 1) base_ListWin_OutputLine(text.c_str());
  if (s.output_mode != 0 && !s.output_file.empty()) {
    // Opened for each line in append mode, so earlier lines stay and a changed file name takes
    // effect at once. A file that cannot be opened leaves the stream failed, and the test below
    // raises the error.
    std::ofstream file(s.output_file, std::ios::app);
    file << text << "\n";
    if (!file) ERROR_raise(host::kFileError, __FILE__, __LINE__, "the report line could not be written");
  }
}
// Only stores the settings; the file is not touched until a line is written.
void ListingWindow::SetOutput(int mode, const char* file) {
  recognition_state().output_mode = mode;
  recognition_state().output_file = file ? file : "";
}
void ListingWindow::Open() { BASE_LISTWIN_open_device(); }
void ListingWindow::Close() { BASE_LISTWIN_close_device(); }
bool ListingWindow::IsOpen() { return host::listing_device_open(); }

}  // namespace ZQS::JAM

bool LISTUI_ask_wj_lwin_open() { return host::listing_device_open(); }

int MFM_create_unique_file(const char* base, int kind, std::string* path) {
  (void)kind;
  if (path) path->clear();
  RecognitionState& s = recognition_state();
  if (s.private_directory.empty()) s.private_directory = host::temp_directory();
  const std::string stem = base && *base ? base : "report";
  // A slash would let the name lead out of the chosen directory.
  if (stem.find('/') != std::string::npos) return host::kFileError;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::filesystem::path candidate = s.private_directory / (stem + "_" + std::to_string(++s.next_file) + ".txt");
    // O_EXCL makes the check and the creation one step: the open fails if the name exists, so no
    // existing file is reused. Mode 0600 limits access to the owner.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Any failure moves on to the next number, so a directory that cannot be written uses up all
    // 1000 attempts before the error is returned.
    if (fd < 0) continue;
    ::close(fd);
    if (path) *path = candidate.string();
    return 0;
  }
  return host::kFileError;
}

// The second argument is the value used when the customer default is not set.
int CCD_ask_display_info_window() { return host::customer_default_int("display_info_window", 0); }
int CCD_ask_ftr_use_feature_name_as_type() { return host::customer_default_int("ftr_use_feature_name_as_type", 0); }
int CCD_ask_ftr_assign_color_attribute() { return host::customer_default_int("ftr_assign_color_attribute", 0); }
int CCD_ask_ftr_map_features() { return host::customer_default_int("ftr_map_features", 0); }
int CCD_ask_feature_create_process_type() { return host::customer_default_int("feature_create_process_type", 1); }
int CCD_ask_feature_group_process_features() {
  return host::customer_default_int("feature_group_process_features", 0);
}
// An empty optional means that no default template was set, which differs from a template with an
// empty name.
std::optional<std::string> CCD_ask_feature_create_process_template() { return recognition_state().template_default; }
int CP_ask_ftr_recognition_type() { return host::customer_default_int("ftr_recognition_type", 0); }
int CP_ask_ftr_search_bodies_type() { return host::customer_default_int("ftr_search_bodies_type", 1); }

namespace host::cam {
void set_process_template_default(std::optional<std::string> file) {
  recognition_state().template_default = std::move(file);
}
void set_recognizable_features(std::vector<std::pair<std::string, std::string>> features) {
  recognition_state().recognizable = std::move(features);
}
// Replaces the bodies stored earlier for the object; a null object is ignored.
void set_workpiece_geometry(const PARAM* object, std::vector<tag_t> bodies) {
  if (object) recognition_state().workpiece_geometry[object->GetTag()] = std::move(bodies);
}
// Reaches a builder only at its next accepted CreateProcesses; builders that already ran keep
// their status.
void set_process_builder_status(int status) { recognition_state().process_status = status; }
void refuse_process_creation(int code) { recognition_state().refuse_creation = code; }
void refuse_feature_builders(int code) { recognition_state().refuse_builders = code; }
// Refers to the live list, which later CreateProcesses calls extend, so references to single
// elements may not outlast them.
const std::vector<ProcessCreation>& process_creations() { return recognition_state().creations; }
int recognition_count() { return recognition_state().recognitions; }
int listing_output_mode() { return recognition_state().output_mode; }
const std::string& listing_output_file() { return recognition_state().output_file; }
}  // namespace host::cam
