// Export of a setup to the machine simulation: the export data (the setup
// and where the export goes), the builder behind the export options dialog,
// and the entry points of the simulation library, a module of the host
// (host/modules/camvm) that the interface library opens on first use.
#pragma once

#include <string>

#include "host/cam/builder.hpp"
#include "host/cam/kinematics.hpp"
#include "host/uifw.hpp"

struct SETUP;

// Host class ids of the export data and its builder.
constexpr int CAM_CLASS_VM_EXPORT_DATA = 118;
constexpr int CAM_CLASS_VM_EXPORT_BUILDER = 129;

namespace ZQS::Cam {

// Whether a text may name the export file: not empty, no directory part,
// not "." or "..".
bool VmExport_is_file_name(const std::string& name);

// What one export does: the setup it exports, the directory the export file
// goes into and the file's name. The simulation library fills in the
// defaults (CamVm_InitDefaults); the options dialog changes them through its
// builder. A value that cannot be used is refused (false) and changes nothing.
class VmExportData : public ZQS::OM::TaggedObject {
 public:
  SETUP* GetSetup() const { return setup_; }
  const std::string& GetOutputDirectory() const { return directory_; }
  const std::string& GetFileName() const { return file_name_; }
  // Refuses an empty directory.
  bool SetOutputDirectory(std::string directory);
  // Refuses what VmExport_is_file_name refuses.
  bool SetFileName(std::string name);
  void Init(SETUP* setup) { setup_ = setup; }

 private:
  SETUP* setup_ = nullptr;
  std::string directory_;
  std::string file_name_;
};

struct VmExportDataFactory {
  // New export data of the setup, without defaults yet (delete it with
  // OM_delete_object); null for a null setup.
  static VmExportData* Create(SETUP* setup);
};

}  // namespace ZQS::Cam

namespace ZQS::CamBuilder {

// The builder behind the dialog "ZQS::CamUI::VmExport": the export's output
// directory and file name, taken from the data when it is made and given
// back to the data when the dialog commits it (OK). The same values are
// refused as by the data.
class VmExportBuilder : public CamBuilder, public ZQS::UIFW::IBuilderCommit {
 public:
  ZQS::Cam::VmExportData* GetData() const { return data_; }
  const std::string& GetOutputDirectory() const { return directory_; }
  const std::string& GetFileName() const { return file_name_; }
  bool SetOutputDirectory(std::string directory);
  bool SetFileName(std::string name);
  // Gives the values to the data; answers 0.
  int Commit() override;
  void Init(ZQS::Cam::VmExportData* data);

 private:
  ZQS::Cam::VmExportData* data_ = nullptr;
  std::string directory_;
  std::string file_name_;
};

struct VmExportBuilderFactory {
  // A new builder of the data (delete it with OM_delete_object, before the
  // data); null for null data.
  static VmExportBuilder* Create(ZQS::Cam::VmExportData* data);
};

}  // namespace ZQS::CamBuilder

// The entry points of the simulation library, as it exports them (C names):
//   CamVm_InitDefaults             fills new export data with the defaults;
//   CamVm_GetMachineRootComponent  the root component of the current
//                                  setup's machine model, null when there is none;
//   CamVm_Export                   writes the export the data describes, and
//                                  raises the export's errors (4060000-4064999).
using CamVm_InitDefaults_fn = void (*)(ZQS::Cam::VmExportData* data);
using CamVm_GetMachineRootComponent_fn = ZQS::Cam::KinematicComponent* (*)();
using CamVm_Export_fn = void (*)(ZQS::Cam::VmExportData* data);
