/*
 * Registers the classes of a set of schema modules and takes them back again. A Registry sorts the
 * modules by the schema file name made from each module name, runs each class's builder into its
 * slot, and remembers the entry. The destructor empties the slots in reverse order. For the
 * library itself, the module table is copied into one vector, which a namespace-scope constant
 * registers during static initialisation.
 */
#include <algorithm>
#include <cctype>

#include "framework/CamUI_Schema.hpp"
#include "framework/CamUI_SchemaModules.hpp"

namespace ZQS::CamUI::Schema {

std::string schema_file_name(std::string_view module) {
  std::string name;
  for (std::size_t i = 0; i < module.size(); ++i) {
    // "ZQS::UI_CAM_INTEROP" gives "ZQS_UI_CAM_INTEROP_Schema"; a single colon is copied as it is.
    if (module.compare(i, 2, "::") == 0) {
      name += '_';
      ++i;
      continue;
    }
    name += module[i];
  }
  return name + "_Schema";
}

namespace {

// Rank of one character: '_' after every letter and digit.
int rank(char c) {
  // 0x100 lies above every byte value, so "AB_Schema" sorts before "A_Schema": at the second
  // character 'b' (98) meets '_' (256).
  if (c == '_') return 0x100;
  return std::tolower(static_cast<unsigned char>(c));
}

}  // namespace

bool schema_file_before(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return rank(x) < rank(y); });
}

Registry::Registry(std::span<const ModuleEntry> modules) {
  std::vector<const ModuleEntry*> ordered;
  for (const auto& m : modules) ordered.push_back(&m);
  std::stable_sort(ordered.begin(), ordered.end(), [](const ModuleEntry* x, const ModuleEntry* y) {
    return schema_file_before(schema_file_name(x->module), schema_file_name(y->module));
  });
  try {
    for (const ModuleEntry* m : ordered) {
      for (int i = 0; i < m->class_count; ++i) {
        const ClassEntry& c = m->classes[i];
        *c.slot = c.build();
        registered_.push_back(&c);
      }
    }
  } catch (...) {
    // No destructor runs for an object whose constructor throws, so the classes registered so far
    // are taken back here.
    unregister_all();
    throw;
  }
}

Registry::~Registry() { unregister_all(); }

void Registry::unregister_all() noexcept {
  // Later classes go first, and each slot is nulled so that no destroyed registrant stays
  // reachable through it.
  for (auto it = registered_.rbegin(); it != registered_.rend(); ++it) {
    ZQS::OM::ClassRegistrant::Destroy(*(*it)->slot);
    *(*it)->slot = nullptr;
  }
  registered_.clear();
}

namespace {

// The library's schema modules; the registry puts them in order.
const ModuleEntry* const kLibraryModules[] = {
    &kCstdBuilderDataObjectModule, &kCstdDataObjectModule, &kDrillSurfaceDataObjectModule, &kInspOntModule,
    &kUiCamInteropModule,          &kUiOntModule,                 &kToolDisplayModule,
    &kMfNavModule,                 &kMfNavCommandsModule,         &kMfNavCamAssemblyViewModule,
    &kMfNavCamAssemblyCommandsModule,
    &kIpwNodeModule,
};

std::vector<ModuleEntry> library_module_list() {
  std::vector<ModuleEntry> list;
  for (const ModuleEntry* m : kLibraryModules) list.push_back(*m);
  for (const ModuleEntry& m : kSubopModules) list.push_back(m);
  return list;
}

// Must stay above kRegistry: constants of one source file are initialised in the order they are
// defined.
const std::vector<ModuleEntry> kModules = library_module_list();
// Registers the library's classes while the library is loaded.
const Registry kRegistry(kModules);

}  // namespace

std::span<const ModuleEntry> library_modules() { return kModules; }
const Registry& library_registry() { return kRegistry; }

}  // namespace ZQS::CamUI::Schema
