// Verbs of the machining-data library store: the session's six
// machining-data libraries (copies of the sample files in a private
// directory, so the demo changes only the copies), read into the store and
// listed, a record added under the store's rules, a cut method or material
// deleted with its questions, and a library file as the store wrote it.
// Each verb makes the store, works on it and ends it, as one run of the
// editor does.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "console.hpp"
#include "host/cam/library_db.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/strings.hpp"
#include "demo_data_libraries.hpp"
#include "platform/text.hpp"
#include "sample_libraries.hpp"
#include "tools/ui_mcd_editor.hpp"
#include "tools/ui_mcd_store.hpp"

namespace demo {
namespace {

// The private copies of the sample libraries, removed when the demo ends.
struct McdCopies {
  // Empty until sample_data_library_copies first makes the directory; the destructor and that
  // function both read an empty path as "nothing made yet".
  std::filesystem::path dir;
  ~McdCopies() {
    // The error_code form of remove_all reports a failed removal through this variable instead of
    // throwing a filesystem error out of the destructor.
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
  }
};
// The local static is built on the first call and destroyed at normal program exit, which is when
// the directory is removed.
McdCopies& mcd_copies() {
  static McdCopies copies;
  return copies;
}

const std::filesystem::path& mcd_directory() { return sample_data_library_copies(); }

// Makes and loads the store; false (the store ended, the problems told) when it is not usable.
bool open_store(Console& console) {
  // Called for its effect: the private copies must be in use before the store reads the libraries.
  mcd_directory();
  if (!ui_mcd_create_store()) {
    console.refuse("the machining-data store cannot be made");
    return false;
  }
  if (ui_mcd_load_all()) return true;
  // The problems belong to the store, so they are printed before it is deleted.
  for (const std::string& problem : ui_mcd_store()->problems) console.out() << "problem: " << problem << "\n";
  ui_mcd_delete_store();
  console.refuse("the machining-data libraries cannot be edited");
  return false;
}

// Stores the six libraries back and ends the store.
void store_and_close(Console& console) {
  // Used by the verbs that changed something. A host error while storing is printed and not passed
  // on, so the store is ended on that path too.
  try {
    ui_mcd_store_all(true);
    console.out() << "stored the six libraries\n";
  } catch (const host::Error& error) {
    console.out() << "not stored: " << error.message() << "\n";
  }
  ui_mcd_delete_store();
}

// Only reads: the store is ended without being written back, so listing leaves the library files
// as they were.
void mcd_show(Console& console, const std::vector<std::string>&) {
  if (!open_store(console)) return;
  const UI_MCD_store_s& store = *ui_mcd_store();
  std::ostream& out = console.out();
  const std::vector<std::string> options = ui_mcd_cut_method_options();
  out << "cut methods:\n";
  // A negative option index means the method has no option; any other value indexes the option
  // texts fetched above.
  for (const UI_MCD_cut_method_s* method : store.cut_methods)
    out << "  " << method->libref << "  " << method->mode << "  " << method->name << "  option "
        << (method->option_index < 0 ? std::string("none")
                                     : "\"" + options[static_cast<std::size_t>(method->option_index)] + "\"")
        << "\n";
  out << "tool materials:\n";
  for (const UI_MCD_tool_material_s* material : store.tool_materials)
    out << "  \"" << ui_mcd_tool_material_option(*material) << "\"\n";
  out << "part materials:\n";
  for (const UI_MCD_part_material_s* material : store.part_materials)
    out << "  \"" << ui_mcd_part_material_option(*material) << "\"\n";
  out << "machining data (cut method / part material / tool material):\n";
  // A group is identified by its cut method, part material and tool material together, and its
  // records are listed beneath that heading.
  for (const UI_MCD_group_s* group : store.groups) {
    out << "  " << group->cut_method << " / " << group->part_material << " / " << group->tool_material << "\n";
    for (const UI_MCD_record_s* record : group->records)
      out << "    " << record->libref << "  diameter " << record->reals[UI_MCD_DIAM_IN] << " in "
          << record->reals[UI_MCD_DIAM_MM] << " mm  length " << record->reals[UI_MCD_LENGTH_IN] << " in "
          << record->reals[UI_MCD_LENGTH_MM] << " mm  approach \"" << record->percents[0] << "\"\n";
  }
  out << "machines:\n";
  for (const UI_MCD_machine_s* machine : store.machines)
    out << "  " << machine->libref << "  " << machine->description << "  rigidity " << machine->rigidity << "\n";
  out << "tool machining data:\n";
  for (const UI_MCD_record_s* record : store.tool_mach_data)
    out << "  " << record->libref << "  speed " << record->reals[UI_MCD_SPEED_MM] << " m/min\n";
  // The next free references are worked out from the loaded store, so they are asked for before it
  // is deleted.
  out << "next references: " << ui_mcd_new_libref(UI_MCD_MACH_DATA) << " " << ui_mcd_new_libref(UI_MCD_CUT_METHOD)
      << " " << ui_mcd_new_libref(UI_MCD_TOOL_MATERIAL) << " " << ui_mcd_new_libref(UI_MCD_PART_MATERIAL) << "\n";
  ui_mcd_delete_store();
}

// Operands 0 to 2 name the group and 3 to 6 give the sizes. The record is checked for valid
// values, then for a duplicate in its group, and joins the group only if both pass.
void mcd_add(Console& console, const std::vector<std::string>& operands) {
  if (!open_store(console)) return;
  UI_MCD_record_s* record = ui_mcd_new_record(true);
  // Operands 3, 4, 5 and 6 fill reals 0, 1, 2 and 3: with "mcd-add C P T 0.5 12.7 2 50.8",
  // reals[1] comes from "12.7".
  for (std::size_t k = 0; k < 4; ++k) record->reals[k] = ui_mcd_real_text(operands[3 + k]);
  if (!ui_mcd_values_valid(*record)) {
    console.out() << "not added: a diameter or length below 0\n";
  } else if (!ui_mcd_check_duplicate(*record, operands[0], operands[1], operands[2])) {
    console.out() << "not added: the group has a record of that diameter and length\n";
  } else {
    ui_mcd_add_to_group(record, operands[0], operands[1], operands[2]);
    // The reference is printed before store_and_close, which ends the store.
    console.out() << "added " << record->libref << "\n";
    store_and_close(console);
    return;
  }
  // Reached only when the record was turned down; the store ends without writing, so the files
  // stay unchanged.
  ui_mcd_delete_store();
}

void mcd_delete(Console& console, const std::vector<std::string>& operands) {
  const std::string& kind = operands[0];
  // The kind is settled before the store is opened, which also lets the last branch of the choice
  // below stand for part-material without a further test.
  if (kind != "cut-method" && kind != "tool-material" && kind != "part-material") {
    console.refuse("the kind is cut-method, tool-material or part-material");
    return;
  }
  if (!open_store(console)) return;
  const int result = kind == "cut-method"      ? ui_mcd_delete_cut_method(operands[1], false)
                     : kind == "tool-material" ? ui_mcd_delete_tool_material(operands[1], false)
                                               : ui_mcd_delete_part_material(operands[1], false);
  console.out() << "delete " << kind << " " << operands[1] << ": " << result << "\n";
  // Only a result of 0 writes the libraries back; with any other result the store is dropped and
  // the files keep their contents.
  if (result == 0) {
    store_and_close(console);
    return;
  }
  ui_mcd_delete_store();
}

void mcd_file(Console& console, const std::vector<std::string>& operands) {
  static const char* const kNames[] = {"machining_data", "cut_methods", "tool_materials",
                                       "part_materials", "machines",    "tool_machining_data"};
  for (const char* name : kNames) {
    // Only a name from the list becomes part of the path: "machines" opens mcd_machines.dat in the
    // copies' directory, and an operand holding a path matches nothing.
    if (operands[0] != name) continue;
    // Read from disk rather than through a store, so it shows what the last storing verb or editor
    // run left there.
    std::ifstream in(mcd_directory() / ("mcd_" + operands[0] + ".dat"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    console.out() << text.str();
    return;
  }
  console.refuse("no machining-data library '" + platform::excerpt(operands[0]) + "'");
}

// The machining-data editor on the copies of the sample libraries; the
// script's steps that follow work its dialogs.
void machining_data(Console& console, const std::vector<std::string>&) {
  // The editor is opened without open_store, so the copies have to be put in place here first.
  mcd_directory();
  try {
    UI_MCD_edit_mach_data();
  } catch (const host::Error& error) {
    console.out() << "the editor failed: " << error.message() << "\n";
    return;
  }
  console.out() << "machining-data editor closed\n";
}

// A comma-separated file to import, written whole with one line per
// operand: a bare file name ending in ".csv" in the working directory.
void mcd_csv(Console& console, const std::vector<std::string>& operands) {
  const std::string& name = operands[0];
  // The length test comes before the subtraction, which would wrap for a name shorter than 4
  // characters. At least 5 means one character before the ending: "a.csv" passes, ".csv" does not.
  // Refusing every slash keeps the file in the working directory.
  if (name.find('/') != std::string::npos || name.size() < 5 || name.compare(name.size() - 4, 4, ".csv") != 0) {
    console.refuse("the file is a bare name ending in .csv");
    return;
  }
  std::string text;
  // Operand 0 is the file name, so lines start at 1: "a,b" and "1,2" become two lines, each ended
  // by a newline, the last one included.
  for (std::size_t k = 1; k < operands.size(); ++k) text += operands[k] + "\n";
  try {
    host::write_file_atomically(name, text);
  } catch (const host::Error& error) {
    console.refuse(error.message());
    return;
  }
  console.out() << "wrote " << name << " (" << operands.size() - 1 << " lines)\n";
}

// The counts carry the functions' assumptions: exactly 7 for mcd-add covers its highest index, 6,
// and at least 2 for mcd-csv means a file has one line or more.
const VerbArea kMcdStore(
    "Machining-data libraries",
    {
        {"mcd-show", "", "read the six machining-data libraries into the store and list them", 0, 0, mcd_show},
        {"mcd-add", "CUT PART TOOL DIA_IN DIA_MM LEN_IN LEN_MM",
         "add a machining-data record to a group (checked, then all six libraries stored)", 7, 7, mcd_add},
        {"mcd-delete", "KIND REF", "delete a cut-method, tool-material or part-material (asks first)", 2, 2,
         mcd_delete},
        {"mcd-file", "LIBRARY", "print a library file (machining_data, cut_methods, tool_materials, ...)", 1, 1,
         mcd_file},
        {"machining-data", "",
         "open \"Edit Machining Data Libraries\" on the libraries (seven pages, record dialogs with inch/metric "
         "twins, imports from a text file, the feeds-and-speeds library or a library file with its .def; OK and "
         "Apply store all six)",
         0, 0, machining_data},
        {"mcd-csv", "FILE LINE...", "write a comma-separated file to import (a bare name ending in .csv)", 2,
         Verb::kAny, mcd_csv},
    },
    "  the libraries are copies of the six sample files (host/testing/libraries/mcd_*.dat); each verb is one\n"
    "  run of the store; mcd-add keeps the duplicate and validity rules\n");

}  // namespace
// Declared outside the unnamed namespace, so other sources can share the same copies. The first
// call makes the directory and fills it; later calls return the same path, so changes made by
// earlier verbs remain.
const std::filesystem::path& sample_data_library_copies() {
  McdCopies& copies = mcd_copies();
  if (copies.dir.empty()) {
    // The path is recorded before the libraries are set up in it, so the destructor knows the
    // directory even if that next step throws.
    copies.dir = host::make_private_directory("mcd-libraries-");
    host::testing::use_sample_data_libraries(copies.dir);
  }
  return copies.dir;
}

}  // namespace demo
