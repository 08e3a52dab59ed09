// The machine-simulation library of the host: exports a setup for the
// machine simulation as one XML file, listing the machine model's components,
// the workholding geometry the machine tool configurator assigned, and the
// setup's operations in program order with their programs and tools.
//
// It is a module (opened by bare name from the host's module directory) and
// works through the host's public functions only. Failures are raised as
// host errors of the export's range, with the texts ERROR_decode gives for
// them (the interface library registers those texts):
//   before anything is written: no machine model (4060002), no blank
//   geometry (4060010), no operation (4060003), a directory that cannot be
//   made (4060004), a file that cannot be written (4060005), and the user's
//   abort while the abort lock level is 0 (950001);
//   after the file is written, as warnings: tools without a valid diameter
//   (4060008), then no part geometry (4060011), then no fixture geometry
//   (4060012), whichever comes first.
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <string>
#include <system_error>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/vm_export.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/om/object_model.hpp"
#include "host/strings.hpp"
#include "host/toolkit/abort.hpp"
#include "host/xml/xml.hpp"

namespace {

using ZQS::Cam::KinematicComponent;
using ZQS::Cam::KinematicModel;
using ZQS::Cam::VmExportData;
using Mounted = KinematicModel::Mounted;

constexpr int kNoMachine = 4060002;
constexpr int kNoOperation = 4060003;
constexpr int kDirectoryFailed = 4060004;
constexpr int kWriteFailed = 4060005;
constexpr int kToolsWithoutParameters = 4060008;
constexpr int kNoBlank = 4060010;
constexpr int kNoPart = 4060011;
constexpr int kNoFixture = 4060012;

// Where the export goes unless the user chooses otherwise: the directory the
// host's variable names, else "vm_export" in the session's temporary
// directory.
constexpr const char* kDirectoryVariable = "ZQII_CAM_VM_EXPORT_DIR";
constexpr const char* kDefaultFileName = "machine_export.xml";

[[noreturn]] void raise(int code, const std::string& text, int line) { ERROR_raise(code, __FILE__, line, text); }
[[noreturn]] void raise(int code, int line) { raise(code, ERROR_decode(code), line); }

KinematicModel* machine_of(const SETUP* setup) { return setup ? setup->kinematics() : nullptr; }

std::string name_of(const PARAM* object) { return object ? object->name() : std::string(); }

// The setup's operations below the program order root, depth first in
// member order (each member, then its own members).
std::vector<PARAM*> operations_of(const SETUP& setup) {
  std::vector<PARAM*> found;
  std::vector<PARAM*> pending{setup.program_root()};
  while (!pending.empty()) {
    PARAM* object = pending.back();
    pending.pop_back();
    if (OPR_is_operation(object)) found.push_back(object);
    const std::vector<PARAM*>& members = setup.members(object);
    pending.insert(pending.end(), members.rbegin(), members.rend());
  }
  return found;
}

PARAM* tool_of(const SETUP& setup, const PARAM* operation) {
  PARAM* tool = setup.parent(operation, CAM_VIEW_MACHINE);
  return CUTTER_is_tool(tool) ? tool : nullptr;
}

// The user may stop the export between operations while the lock level is 0.
void poll_abort() {
  if (ABORT_ask_lock_level() == 0 && UI_ask_user_abort()) raise(UI_kUserAbort, "Export stopped by the user", __LINE__);
}

// Appends a child element on a line of its own, indented two blanks per
// level (the document model adds no whitespace: the indentation is text).
host::xml::Node add_element(host::xml::Document& document, host::xml::Node parent, int depth, const char* name,
                            std::initializer_list<std::pair<const char*, std::string>> attributes) {
  parent.append(document.create_text("\n" + std::string(2 * static_cast<std::size_t>(depth), ' ')));
  host::xml::Node element = parent.append(document.create_element(name));
  for (const auto& [key, value] : attributes) element.set_attribute(key, value);
  return element;
}

// Closes an element whose children stand on lines of their own.
void close_element(host::xml::Document& document, host::xml::Node element, int depth) {
  element.append(document.create_text("\n" + std::string(2 * static_cast<std::size_t>(depth), ' ')));
}

std::string compose(const SETUP& setup, const KinematicModel& machine, const std::vector<PARAM*>& operations) {
  host::xml::Document document;
  host::xml::Node root = document.create_element("vm_export");
  document.set_root(root);
  host::xml::Node machine_node = add_element(document, root, 1, "machine", {{"root", machine.root()->name()}});
  for (const KinematicComponent* component : machine.components()) {
    host::xml::Node node = add_element(document, machine_node, 2, "component", {{"name", component->name()}});
    if (component->parent()) node.set_attribute("parent", component->parent()->name());
    if (const auto* object = dynamic_cast<const PARAM*>(OM_ask_object_of_tag(component->object())))
      node.set_attribute("object", object->name());
  }
  close_element(document, machine_node, 1);
  add_element(document, root, 1, "workholding",
              {{"blank", std::to_string(machine.mounted_geometry(Mounted::Blank).size())},
               {"part", std::to_string(machine.mounted_geometry(Mounted::Part).size())},
               {"fixture", std::to_string(machine.mounted_geometry(Mounted::Fixture).size())}});
  host::xml::Node list = add_element(document, root, 1, "operations", {{"count", std::to_string(operations.size())}});
  for (const PARAM* operation : operations) {
    poll_abort();
    add_element(document, list, 2, "operation",
                {{"name", operation->name()},
                 {"program", name_of(setup.parent(operation, CAM_VIEW_PROGRAM))},
                 {"tool", name_of(tool_of(setup, operation))}});
  }
  close_element(document, list, 1);
  close_element(document, root, 0);
  return document.to_string();
}

// The tools of the operations, once each in the order first used, whose
// diameter is not positive: the simulation cannot model them.
std::vector<std::string> tools_without_parameters(const SETUP& setup, const std::vector<PARAM*>& operations) {
  std::vector<const PARAM*> seen;
  std::vector<std::string> names;
  for (const PARAM* operation : operations) {
    const PARAM* tool = tool_of(setup, operation);
    if (!tool || std::find(seen.begin(), seen.end(), tool) != seen.end()) continue;
    seen.push_back(tool);
    if (!(tool->ask_real(PARAM_ATT_TOOL_DIAMETER) > 0.0)) names.push_back(tool->name());
  }
  return names;
}

void write_export(const VmExportData& data, const std::string& text) {
  const std::filesystem::path directory = data.GetOutputDirectory();
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec || !std::filesystem::is_directory(directory, ec))
    raise(kDirectoryFailed, host::fill_message(ERROR_decode(kDirectoryFailed), {directory.string()}), __LINE__);
  try {
    host::write_file_atomically(directory / data.GetFileName(), text);
  } catch (const host::Error& e) {
    ERROR_note(__FILE__, __LINE__, e.message());
    raise(kWriteFailed, __LINE__);
  }
}

void warn_after_export(const SETUP& setup, const KinematicModel& machine, const std::vector<PARAM*>& operations) {
  const std::vector<std::string> tools = tools_without_parameters(setup, operations);
  if (!tools.empty()) {
    std::string text = ERROR_decode(kToolsWithoutParameters);
    for (const std::string& tool : tools) text += "\n  " + tool;
    raise(kToolsWithoutParameters, text, __LINE__);
  }
  if (machine.mounted_geometry(Mounted::Part).empty()) raise(kNoPart, __LINE__);
  if (machine.mounted_geometry(Mounted::Fixture).empty()) raise(kNoFixture, __LINE__);
}

}  // namespace

extern "C" {

void CamVm_InitDefaults(VmExportData* data) {
  if (!data) return;
  const char* directory = ENV_translate_variable(kDirectoryVariable);
  data->SetOutputDirectory(directory && *directory ? std::string(directory)
                                                   : (host::temp_directory() / "vm_export").string());
  data->SetFileName(kDefaultFileName);
}

KinematicComponent* CamVm_GetMachineRootComponent() {
  KinematicModel* machine = machine_of(SETUP_ask_current_setup());
  return machine ? machine->root() : nullptr;
}

void CamVm_Export(VmExportData* data) {
  const SETUP* setup = data ? data->GetSetup() : nullptr;
  const KinematicModel* machine = machine_of(setup);
  if (!machine || !machine->root()) raise(kNoMachine, __LINE__);
  if (machine->mounted_geometry(Mounted::Blank).empty()) raise(kNoBlank, __LINE__);
  const std::vector<PARAM*> operations = operations_of(*setup);
  if (operations.empty()) raise(kNoOperation, __LINE__);
  write_export(*data, compose(*setup, *machine, operations));
  warn_after_export(*setup, *machine, operations);
}

}  // extern "C"
