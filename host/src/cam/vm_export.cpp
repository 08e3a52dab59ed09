/*
 * Registers two object classes at load time and creates their instances through the object
 * factory: a data object holding an output directory and a file name, and a builder that edits a
 * copy of both. The builder's Init copies the data's current values in, its setters change only
 * the copy, and Commit writes them back. Both classes use the same two checking helpers, so a
 * refused value leaves the former one in place on either side.
 */
#include "host/cam/vm_export.hpp"

#include <utility>

namespace {

using ZQS::Cam::VmExportData;
using ZQS::CamBuilder::VmExportBuilder;

// The constant exists for its initializer, which registers both classes during static
// initialization.
const bool kVmExportRegistered = [] {
  OM_register_host_class(CAM_CLASS_VM_EXPORT_DATA, "ZQS::Cam::VmExportData", "ZQS::OM::TaggedObject",
                         ZQS::OM::create_in_place<VmExportData>, ZQS::OM::size_of_class<VmExportData>);
  OM_register_host_class(CAM_CLASS_VM_EXPORT_BUILDER, "ZQS::CamBuilder::VmExportBuilder",
                         "ZQS::CamBuilder::CamBuilder", ZQS::OM::create_in_place<VmExportBuilder>,
                         ZQS::OM::size_of_class<VmExportBuilder>);
  return true;
}();

template <class T>
T* make_vm_object(int class_id) {
  // The cast is unchecked, so class_id has to be the id under which T was registered above.
  return static_cast<T*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
}

bool set_directory(std::string& field, std::string directory) {
  if (directory.empty()) return false;
  field = std::move(directory);
  return true;
}

bool set_file_name(std::string& field, std::string name) {
  if (!ZQS::Cam::VmExport_is_file_name(name)) return false;
  field = std::move(name);
  return true;
}

}  // namespace

namespace ZQS::Cam {

// Both slash styles count as separators, so "a/b" and "a\b" are refused on any platform, while
// "part.1" passes. "." and ".." are refused because they name directories.
bool VmExport_is_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

bool VmExportData::SetOutputDirectory(std::string directory) { return set_directory(directory_, std::move(directory)); }
bool VmExportData::SetFileName(std::string name) { return set_file_name(file_name_, std::move(name)); }

VmExportData* VmExportDataFactory::Create(SETUP* setup) {
  if (!setup) return nullptr;
  auto* data = make_vm_object<VmExportData>(CAM_CLASS_VM_EXPORT_DATA);
  data->Init(setup);
  return data;
}

}  // namespace ZQS::Cam

namespace ZQS::CamBuilder {

bool VmExportBuilder::SetOutputDirectory(std::string directory) {
  return set_directory(directory_, std::move(directory));
}
bool VmExportBuilder::SetFileName(std::string name) { return set_file_name(file_name_, std::move(name)); }

// An empty field means the builder has nothing to write, so the data keeps its own value.
int VmExportBuilder::Commit() {
  if (!data_) return 0;
  // The builder holds only values the data accepts.
  if (!directory_.empty()) data_->SetOutputDirectory(directory_);
  if (!file_name_.empty()) data_->SetFileName(file_name_);
  return 0;
}

// Reads through data at once, so it must not be null; the factory checks that before it calls.
void VmExportBuilder::Init(ZQS::Cam::VmExportData* data) {
  data_ = data;
  directory_ = data->GetOutputDirectory();
  file_name_ = data->GetFileName();
}

VmExportBuilder* VmExportBuilderFactory::Create(ZQS::Cam::VmExportData* data) {
  if (!data) return nullptr;
  auto* builder = make_vm_object<VmExportBuilder>(CAM_CLASS_VM_EXPORT_BUILDER);
  builder->Init(data);
  return builder;
}

}  // namespace ZQS::CamBuilder
