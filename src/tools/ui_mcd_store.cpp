/*
 * Holds the editor's working copy of six machining libraries between loading and saving. Each
 * loader queries a library, keeps the result set and turns its rows into entries allocated in the
 * store's pool; saving rewrites the kept result sets from those entries and hands them over
 * together. Machining-data records lie in groups keyed by cut method, part material and tool
 * material, with an index of groups and a count per reference that must change along with the
 * records. Apart from a few functions that accept its absence, the code needs ui_mcd_create_store
 * to have run first. The duplicate rule comes in two forms, a direct scan of a group and a
 * bucketed index for many records, which share the same final comparison.
 */
#include "tools/ui_mcd_store.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "host/cam/cammat.hpp"
#include "host/cam/library.hpp"
#include "host/cam/machining_data_io.hpp"
#include "host/cam/session.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/items.hpp"
#include "host/units.hpp"
#include "platform/translate.hpp"

namespace {

// Indexed by the kind of reference: machining data, cut method, tool material, part material.
// Reordering them would give new references the wrong prefix.
constexpr const char* kPrefixes[4] = {"THSO_", "OPD0_", "TMC0_", "MAT0_"};
// The highest number a new reference takes (nine digits, well inside an
// int); a loaded reference counts at most one below it.
constexpr long kMostNumber = 999999999;

// Owns the store object itself; the entries its lists point to belong to the pool and are not
// freed by this pointer.
struct McdStoreState {
  std::unique_ptr<UI_MCD_store_s> store;
};
McdStoreState& mcd_store_state() { return host::context().slot<McdStoreState>(); }

// For functions that make no sense without a store: a missing one is raised as an internal error
// instead of being passed on as null.
UI_MCD_store_s& running_store() {
  UI_MCD_store_s* store = ui_mcd_store();
  if (!store) ERROR_internal(__FILE__, __LINE__, "no machining-data store is running");
  return *store;
}

template <class T>
T* new_in_pool(UI_MCD_store_s& store) {
  // Callers use the result without a test, because running out of memory is raised here. The
  // object goes back through CMEM_private_free_in_pool, or with the whole pool.
  T* made = HOST_POOL_NEW(T, store.pool);
  if (!made) ERROR_raise(host::kSevereErrorCode, __FILE__, __LINE__, "The machining-data store is out of memory");
  return made;
}

std::string group_key(const std::string& cut_method, const std::string& part_material, const std::string& tool_material) {
  std::string key;
  key.reserve(cut_method.size() + part_material.size() + tool_material.size() + 2);
  key += cut_method;
  // The zero characters keep the parts apart: without them "A" with "BC" and "AB" with "C" would
  // make the same key and mix two groups.
  key += '\0';
  key += part_material;
  key += '\0';
  key += tool_material;
  return key;
}

// The number after the kind's prefix (its leading digits; 0 without the prefix or digits).
int mcd_reference_number(const std::string& libref, int kind) {
  // For kind 3, "MAT0_00123" gives 123 and "MAT0_12x" gives 12. References with a foreign prefix
  // give 0 and so do not influence the numbering.
  const std::string prefix = kPrefixes[kind];
  if (libref.compare(0, prefix.size(), prefix) != 0) return 0;
  long number = 0;
  for (std::size_t at = prefix.size(); at < libref.size() && std::isdigit(static_cast<unsigned char>(libref[at]));
       ++at) {
    number = number * 10 + (libref[at] - '0');
    // Longer numbers are held at 999999998, which leaves ui_mcd_new_libref a step up to its
    // highest number.
    if (number >= kMostNumber) return static_cast<int>(kMostNumber - 1);
  }
  return static_cast<int>(number);
}

void count_reference(UI_MCD_store_s& store, const std::string& libref, int kind) {
  // The counter can rise but not fall, so new references start above the highest one loaded: after
  // 3, 17 and 5 the next is 18.
  store.counters[static_cast<std::size_t>(kind)] =
      std::max(store.counters[static_cast<std::size_t>(kind)], mcd_reference_number(libref, kind));
}

double real_of(const std::string& text) {
  // Text that is no number counts as 0, as do infinities and NaN, so comparisons further down need
  // no special case for them.
  const double value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

bool reals_equal(const std::string& a, const std::string& b) {
  // Compares values and not spelling: "0.5" and "0.500000" are equal.
  return std::fabs(real_of(a) - real_of(b)) <= UI_MCD_kTolerance;
}

// Unsigned bytes, ascending.
template <class T>
void sort_by_libref(std::vector<T*>& list) {
  // memcmp makes the order independent of the locale and of the sign of char. When one reference
  // begins with the other the shorter comes first, as "MAT0_1" before "MAT0_10"; equal references
  // keep their order.
  std::stable_sort(list.begin(), list.end(), [](const T* a, const T* b) {
    const std::size_t n = std::min(a->libref.size(), b->libref.size());
    const int order = std::memcmp(a->libref.data(), b->libref.data(), n);
    return order != 0 ? order < 0 : a->libref.size() < b->libref.size();
  });
}

// The cell of a row as text (RSET_kCellSize characters at most); none
// when the result set has no such column.
std::optional<std::string> cell(const ZQS::RSET& result, int row, const char* keyword) {
  char buffer[ZQS::RSET_kCellSize];
  if (result.ask_cell(row, keyword, buffer) != 0) return std::nullopt;
  return std::string(buffer);
}

void read_into(std::string& field, const ZQS::RSET& result, int row, const char* keyword) {
  // Without the column the field keeps what it held before, which is how defaults set by
  // new_record survive.
  if (std::optional<std::string> text = cell(result, row, keyword)) field = std::move(*text);
}

// Asks the session's library and runs "[1] == [1]" over its first class,
// the cut methods for every machine mode. Null (and a problem noted when
// the library is unusable) when there is nothing to read.
std::unique_ptr<ZQS::RSET> query_library(UI_MCD_store_s& store, CAM_data_library kind) {
  ZID_arssion* session = ZID_arssion_ask_current();
  // No session and no library both return null without a problem being noted; the problems listed
  // further down concern a library that exists but cannot be used.
  if (!session) return nullptr;
  const std::string what = CAM_data_library_name(kind);
  try {
    ZQS::DBC* library = ZID_arssion_ask_data_library(session, kind);
    if (!library) return nullptr;
    const std::vector<ZQS::DBC_class_s*> classes = library->classes();
    if (classes.empty()) {
      store.problems.push_back("The " + what + " library has no class of records.");
      return nullptr;
    }
    if (library->ask_attribute_names(classes.front()).empty()) {
      store.problems.push_back("The " + what + " library's records have no columns.");
      return nullptr;
    }
    if (kind == CAM_data_library::cut_method) library->set_text_variable("machine_mode", "ALL");
    LIB_query_ptr query = ZQS::QRY_transFactory::transient_query("[1] == [1]");
    std::unique_ptr<ZQS::RSET> result = library->query(classes.front(), query.get());
    // Set once the query has succeeded, so a library that failed on the way here is not
    // remembered.
    store.libraries.library[static_cast<std::size_t>(kind)] = library;
    return result;
  } catch (const host::Error& error) {
    // The error ends here, so one unreadable library does not prevent the others from loading.
    store.problems.push_back("The " + what + " library cannot be read: " + error.message());
  }
  return nullptr;
}

// Keeps the result set in the library set.
const ZQS::RSET& keep(UI_MCD_store_s& store, CAM_data_library kind, std::unique_ptr<ZQS::RSET> result) {
  // The store takes over the result set because ui_mcd_store_all writes into the same one later.
  // The returned reference holds until the libraries are released or the slot is filled again.
  auto& slot = store.libraries.result[static_cast<std::size_t>(kind)];
  slot = std::move(result);
  return *slot;
}

void index_add(UI_MCD_store_s& store, UI_MCD_record_s* record) {
  // A count and not a set, because loaded records may share a reference; removing one of them must
  // not make the reference look free.
  ++store.libref_index[record->libref];
  record->in_group = true;
}

void index_remove(UI_MCD_store_s& store, const UI_MCD_record_s* record) {
  // Records outside the groups, such as tool machining data, were not counted and must not lower
  // the count of a grouped record with the same reference. The flag itself is left as it is.
  if (!record->in_group) return;
  const auto found = store.libref_index.find(record->libref);
  // The entry goes when its count reaches 0, because the uniqueness test looks for the presence of
  // the key and not for its count.
  if (found != store.libref_index.end() && --found->second <= 0) store.libref_index.erase(found);
}

void free_record(UI_MCD_store_s& store, UI_MCD_record_s* record) {
  // The index is corrected first since that reads the record's reference. The caller has to take
  // the pointer out of its list; nothing here does.
  index_remove(store, record);
  CMEM_private_free_in_pool(store.pool, record);
}

// Writes one list into its result set: every row deleted (last first),
// then one row per entry from 0.
// A record's row is made even when the result set has none of the
// record's keywords, so that no record is lost.
void begin_row(ZQS::RSET& result, int row) {
  // Writing to the row just past the end creates it. The first keyword is used because it surely
  // exists, so the result set must have at least one column.
  if (row == result.ask_num_rows()) result.write_cell(row, result.ask_keywords().front().c_str(), "");
}

template <class T, class Write>
void rewrite(ZQS::RSET& result, const std::vector<T*>& list, Write write) {
  // Deleting from the end keeps the numbers of the rows still to be deleted unchanged.
  for (int row = result.ask_num_rows() - 1; row >= 0; --row) result.delete_row(row);
  int row = 0;
  for (const T* entry : list) {
    begin_row(result, row);
    write(row++, *entry);
  }
}

void write_cell(ZQS::RSET& result, int row, const char* keyword, const std::string& value) {
  // A keyword the result set lacks is skipped.
  result.write_cell(row, keyword, value);
}

void write_values(ZQS::RSET& result, int row, const UI_MCD_record_s& record, int first_real) {
  // The starting index lets tool machining data leave out diameter and length, which precede the
  // depth in the list.
  for (int k = first_real; k < UI_MCD_kReals; ++k)
    write_cell(result, row, UI_MCD_kRealKeywords[static_cast<std::size_t>(k)], record.reals[static_cast<std::size_t>(k)]);
  for (std::size_t k = 0; k < UI_MCD_kPercents; ++k)
    write_cell(result, row, UI_MCD_kPercentKeywords[k], record.percents[k]);
}

// What the guarded deletes share: the list, its kind's word and the key of
// a group that refers to a record of the kind.
template <class T>
int guarded_delete(UI_MCD_store_s& store, std::vector<T*>& list, T*& current, int kind, const char* word,
                   const std::string& libref, bool select, std::string UI_MCD_group_s::*key) {
  // Tested before the reference is looked up, so a list with one entry refuses any deletion.
  if (list.size() == 1) {
    mtInformationDialog(platform::translate_fill("Delete %s", {platform::translate(word)}),
                        {platform::translate_fill("You may not delete all of the %ss.", {platform::translate(word)}),
                         platform::translate("At least one is required to calculate machining data.")});
    return -1;
  }
  const auto found = std::find_if(list.begin(), list.end(), [&](const T* entry) { return entry->libref == libref; });
  if (found == list.end()) return -1;
  // Counts the records that would vanish along with the entry. The member pointer selects which of
  // the three group keys is compared, so one function serves three kinds.
  std::size_t count = 0;
  for (const UI_MCD_group_s* group : store.groups)
    if (group->*key == libref) count += group->records.size();
  if (count > 0) {
    const int answer = MT_message_dialog(
        host::MessageKind::Warning, platform::translate("Delete Record"),
        {platform::translate_fill("Deleting record %s will result in %d", {libref, std::to_string(count)}),
         platform::translate("records being deleted from the Machining"), platform::translate("Data library."),
         platform::translate("Do you want to continue?")},
        {"YES", "##12NO"});
    // Any other answer is passed to the caller before anything has been changed.
    if (answer != MT_ANSWER_OK) return answer;
    // Runs from the end because groups are erased on the way: an erase at g moves only groups that
    // have been visited already.
    for (std::size_t g = store.groups.size(); g-- > 0;) {
      UI_MCD_group_s* group = store.groups[g];
      if (group->*key != libref) continue;
      for (std::size_t r = group->records.size(); r-- > 0;) free_record(store, group->records[r]);
      group->records.clear();
      // The key is built from the group's own texts, so the index entry must go before the group
      // is freed; left behind, it would point to freed memory.
      store.group_index.erase(group_key(group->cut_method, group->part_material, group->tool_material));
      store.groups.erase(store.groups.begin() + static_cast<std::ptrdiff_t>(g));
      CMEM_private_free_in_pool(store.pool, group);
    }
  }
  // The reference parameter is not read from here on, so it may be the text of the very entry that
  // is freed.
  T* removed = *found;
  list.erase(std::find(list.begin(), list.end(), removed));
  CMEM_private_free_in_pool(store.pool, removed);
  // The list cannot be empty: a single entry was refused above, and in an empty list nothing would
  // have been found. The first entry becomes current even when another one than the current was
  // deleted.
  current = list.front();
  if (select && store.select_first) store.select_first(kind, current);
  return 0;
}

// The percentages of a new record: the machining-data library's variables
// ("%6d"), "0" for one that cannot be read.
std::array<std::string, UI_MCD_kPercents> default_percents(const UI_MCD_store_s& store) {
  std::array<std::string, UI_MCD_kPercents> percents;
  // Null when the machining-data library was not loaded or has been released; each percentage is
  // then "0".
  const ZQS::DBC* library = store.libraries.library[static_cast<std::size_t>(CAM_data_library::machining_data)];
  for (std::size_t k = 0; k < UI_MCD_kPercents; ++k) {
    int value = 0;
    if (library && library->ask_int_variable(UI_MCD_kPercentVariables[k], &value) == 0) {
      char text[16];
      std::snprintf(text, sizeof text, "%6d", value);
      percents[k] = text;
    } else {
      percents[k] = "0";
    }
  }
  return percents;
}

UI_MCD_record_s* new_record(UI_MCD_store_s& store, bool with_libref,
                            const std::array<std::string, UI_MCD_kPercents>& percents) {
  auto* record = new_in_pool<UI_MCD_record_s>(store);
  // Taking a reference advances the counter for good, so loaders pass false and fill in the one
  // from the row.
  if (with_libref) record->libref = ui_mcd_new_libref(UI_MCD_MACH_DATA);
  record->reals.fill("0.000000");
  // Passed in by the caller so that a loader asks the library once and not again for each row.
  record->percents = percents;
  return record;
}

std::string cut_option(std::string text) {
  // The limit counts bytes and applies to the joined text, so a long description at the end is
  // what gets cut first.
  if (text.size() > UI_MCD_kOptionLength) text.resize(UI_MCD_kOptionLength);
  return text;
}

}  // namespace

// Returns null when no store exists, for callers that must cope with both cases.
UI_MCD_store_s* ui_mcd_store() { return mcd_store_state().store.get(); }

std::size_t ui_mcd_group_record_count() {
  const UI_MCD_store_s* store = ui_mcd_store();
  // Counts the records in groups; tool machining data is not included, and without a store the
  // result is 0.
  std::size_t count = 0;
  if (store)
    for (const UI_MCD_group_s* group : store->groups) count += group->records.size();
  return count;
}

int ui_mcd_create_store() {
  McdStoreState& state = mcd_store_state();
  // The answer is 1 when this call made the store and 0 when there was one already or no pool
  // could be had. Creating the pool first means a failure leaves no half-made store.
  if (state.store) return 0;
  CMEM_pool_s* pool = CMEM_private_create_pool(UI_MCD_kPoolName, 4096);
  if (!pool) return 0;
  state.store = std::make_unique<UI_MCD_store_s>();
  state.store->pool = pool;
  // The units of the current part decide the first choice for input and filter: 0 for inches, 1
  // for any other.
  const int units = PART_ask_units() == PART_UNITS_INCH ? 0 : 1;
  state.store->input_units = units;
  state.store->filter_units = units;
  return 1;
}

void ui_mcd_delete_store() {
  McdStoreState& state = mcd_store_state();
  if (!state.store) return;
  // The result sets go first, then the pool with all entries, then the object whose lists pointed
  // into it. Pointers to records and duplicate indexes filled from this store must not be used
  // afterwards.
  ui_mcd_release_libraries();
  CMEM_private_delete_pool(state.store->pool);
  state.store.reset();
}

bool ui_mcd_load_cut_methods() {
  UI_MCD_store_s& store = running_store();
  std::unique_ptr<ZQS::RSET> queried = query_library(store, CAM_data_library::cut_method);
  // An empty result is not kept, so ui_mcd_store_all passes over this library; both material
  // loaders do the same.
  if (!queried || queried->ask_num_rows() == 0) return false;
  const ZQS::RSET& result = keep(store, CAM_data_library::cut_method, std::move(queried));
  for (int row = 0; row < result.ask_num_rows(); ++row) {
    auto* method = new_in_pool<UI_MCD_cut_method_s>(store);
    read_into(method->libref, result, row, "libref");
    read_into(method->name, result, row, "name");
    read_into(method->mode, result, row, "mode");
    read_into(method->description, result, row, "description");
    count_reference(store, method->libref, UI_MCD_CUT_METHOD);
    // This is the first row as the library delivers it. As the list is sorted afterwards, the
    // current entry need not be the first in the list.
    if (!store.current_cut_method) store.current_cut_method = method;
    store.cut_methods.push_back(method);
  }
  sort_by_libref(store.cut_methods);
  return true;
}

bool ui_mcd_load_tool_materials() {
  UI_MCD_store_s& store = running_store();
  std::unique_ptr<ZQS::RSET> queried = query_library(store, CAM_data_library::tool_material);
  if (!queried || queried->ask_num_rows() == 0) return false;
  // The result is moved into the store here, so the rows must be read through the returned
  // reference and no longer through the local pointer.
  const ZQS::RSET& result = keep(store, CAM_data_library::tool_material, std::move(queried));
  for (int row = 0; row < result.ask_num_rows(); ++row) {
    auto* material = new_in_pool<UI_MCD_tool_material_s>(store);
    // This library has its own column names; the reference is in "matno", and saving must use the
    // same three names.
    read_into(material->libref, result, row, "matno");
    read_into(material->description, result, row, "matdesc");
    read_into(material->name, result, row, "matnam");
    count_reference(store, material->libref, UI_MCD_TOOL_MATERIAL);
    if (!store.current_tool_material) store.current_tool_material = material;
    store.tool_materials.push_back(material);
  }
  sort_by_libref(store.tool_materials);
  return true;
}

bool ui_mcd_load_part_materials() {
  UI_MCD_store_s& store = running_store();
  std::unique_ptr<ZQS::RSET> queried = query_library(store, CAM_data_library::part_material);
  if (!queried || queried->ask_num_rows() == 0) return false;
  const ZQS::RSET& result = keep(store, CAM_data_library::part_material, std::move(queried));
  for (int row = 0; row < result.ask_num_rows(); ++row) {
    auto* material = new_in_pool<UI_MCD_part_material_s>(store);
    read_into(material->libref, result, row, "libref");
    // The description comes from "partmat" and the name from "matname"; ui_mcd_store_all mirrors
    // this mapping, so the two must change together.
    read_into(material->description, result, row, "partmat");
    read_into(material->hardness, result, row, "hardness");
    read_into(material->code, result, row, "matcode");
    read_into(material->name, result, row, "matname");
    count_reference(store, material->libref, UI_MCD_PART_MATERIAL);
    if (!store.current_part_material) store.current_part_material = material;
    store.part_materials.push_back(material);
  }
  sort_by_libref(store.part_materials);
  return true;
}

bool ui_mcd_load_mach_data() {
  UI_MCD_store_s& store = running_store();
  std::unique_ptr<ZQS::RSET> queried = query_library(store, CAM_data_library::machining_data);
  if (!queried) return false;
  for (const char* required : {"libref", "optype", "ptmtl", "tlmtl"}) {
    if (queried->has_keyword(required)) continue;
    // Records without their keys cannot be grouped, and storing would lose them.
    store.problems.push_back(platform::translate_fill("The machining data library has no column \"%s\".", {required}));
    // With the pointer cleared and the result not kept, this library is neither asked for default
    // percentages nor written when the store is saved.
    store.libraries.library[static_cast<std::size_t>(CAM_data_library::machining_data)] = nullptr;
    return false;
  }
  // Kept before the test for rows, unlike in the material loaders, so that records added to an
  // empty library can still be saved.
  const ZQS::RSET& result = keep(store, CAM_data_library::machining_data, std::move(queried));
  if (result.ask_num_rows() == 0) return false;
  std::array<bool, UI_MCD_kReals> has_real{};
  std::array<bool, UI_MCD_kPercents> has_percent{};
  // The columns are the same for each row, so they are looked up once. The flags also guard the
  // dereference of the optional cell below, which would be empty without the column.
  for (std::size_t k = 0; k < UI_MCD_kReals; ++k) has_real[k] = result.has_keyword(UI_MCD_kRealKeywords[k]);
  for (std::size_t k = 0; k < UI_MCD_kPercents; ++k) has_percent[k] = result.has_keyword(UI_MCD_kPercentKeywords[k]);
  // Reused from row to row; each row overwrites them, since the three columns were checked above.
  std::string cut_method, part_material, tool_material;
  const std::array<std::string, UI_MCD_kPercents> percents = default_percents(store);
  for (int row = 0; row < result.ask_num_rows(); ++row) {
    UI_MCD_record_s* record = new_record(store, false, percents);
    read_into(record->libref, result, row, "libref");
    read_into(cut_method, result, row, "optype");
    read_into(part_material, result, row, "ptmtl");
    read_into(tool_material, result, row, "tlmtl");
    // Values are brought to six decimals, so "12.7" becomes "12.700000"; without the column the
    // default "0.000000" stays.
    for (std::size_t k = 0; k < UI_MCD_kReals; ++k)
      if (has_real[k]) record->reals[k] = ui_mcd_real_text(*cell(result, row, UI_MCD_kRealKeywords[k]));
    for (std::size_t k = 0; k < UI_MCD_kPercents; ++k)
      if (has_percent[k]) record->percents[k] = ui_mcd_percent_text(*cell(result, row, UI_MCD_kPercentKeywords[k]));
    count_reference(store, record->libref, UI_MCD_MACH_DATA);
    // Makes the group when its keys turn up for the first time. Neither repeated references nor
    // duplicate sizes are refused on loading.
    ui_mcd_add_to_group(record, cut_method, part_material, tool_material);
  }
  return true;
}

bool ui_mcd_load_machines() {
  UI_MCD_store_s& store = running_store();
  std::unique_ptr<ZQS::RSET> queried = query_library(store, CAM_data_library::machine);
  if (!queried) return false;
  const ZQS::RSET& result = keep(store, CAM_data_library::machine, std::move(queried));
  // Remembered for saving, and set even when the library turns out to have no rows.
  store.libraries.has_part_file_path = result.has_keyword("part_file_path");
  if (result.ask_num_rows() == 0) return false;
  for (int row = 0; row < result.ask_num_rows(); ++row) {
    auto* machine = new_in_pool<UI_MCD_machine_s>(store);
    read_into(machine->libref, result, row, "libref");
    read_into(machine->description, result, row, "Description");
    read_into(machine->type, result, row, "Type");
    read_into(machine->manufacturer, result, row, "Manufacturer");
    read_into(machine->controller, result, row, "Control");
    read_into(machine->config_file, result, row, "config_file");
    read_into(machine->rigidity, result, row, "rigidity");
    read_into(machine->part_file_path, result, row, "part_file_path");
    // Machines have no kind of reference and no counter, so their references are not counted.
    store.machines.push_back(machine);
  }
  sort_by_libref(store.machines);
  return true;
}

bool ui_mcd_load_tool_mach_data() {
  UI_MCD_store_s& store = running_store();
  std::unique_ptr<ZQS::RSET> queried = query_library(store, CAM_data_library::tool_machining_data);
  if (!queried) return false;
  const ZQS::RSET& result = keep(store, CAM_data_library::tool_machining_data, std::move(queried));
  if (result.ask_num_rows() == 0) return false;
  const std::array<std::string, UI_MCD_kPercents> percents = default_percents(store);
  for (int row = 0; row < result.ask_num_rows(); ++row) {
    UI_MCD_record_s* record = new_record(store, false, percents);
    // These records do not enter a group or the reference index, so their references do not clash
    // with those of machining data.
    read_into(record->libref, result, row, "libref");
    // Depth, stepover, speed and feed; the diameter and length are the tool's.
    for (std::size_t k = UI_MCD_DEPTH_IN; k < UI_MCD_kReals; ++k)
      read_into(record->reals[k], result, row, UI_MCD_kRealKeywords[k]);
    // A column that is missing leaves the default percentage. The cells are taken as they are,
    // without the formatting applied to machining data.
    for (std::size_t k = 0; k < UI_MCD_kPercents; ++k)
      read_into(record->percents[k], result, row, UI_MCD_kPercentKeywords[k]);
    store.tool_mach_data.push_back(record);
  }
  return true;
}

bool ui_mcd_load_all() {
  UI_MCD_store_s& store = running_store();
  // Each library is announced in the status area while it loads.
  const std::pair<const char*, bool (*)()> loads[] = {
      {"Loading Cut Methods Library", ui_mcd_load_cut_methods},
      {"Loading Tool Materials Library", ui_mcd_load_tool_materials},
      {"Loading Part Materials Library", ui_mcd_load_part_materials},
      {"Loading Machining Data Library", ui_mcd_load_mach_data},
      {"Loading Machine Library", ui_mcd_load_machines},
      {"Loading Tool Machining Data Library", ui_mcd_load_tool_mach_data}};
  // Machining data has to load before tool machining data, whose default percentages are asked
  // from the machining-data library. The loaders' own results are dropped: what counts is the list
  // of problems and the checks below.
  for (const auto& [announce, load] : loads) {
    mtStatusAreaImmediate(platform::translate(announce));
    load();
  }
  mtClearStatusArea();
  // These three lists are needed to choose a record's keys, so their being empty counts as a
  // problem even when no error occurred. Empty machining data or an empty machine list does not.
  if (store.cut_methods.empty()) store.problems.push_back(platform::translate("The cut method library has no record."));
  if (store.tool_materials.empty())
    store.problems.push_back(platform::translate("The tool material library has no record."));
  if (store.part_materials.empty())
    store.problems.push_back(platform::translate("The part material library has no record."));
  return store.problems.empty();
}

void ui_mcd_store_all(bool release) {
  UI_MCD_store_s& store = running_store();
  // Null for a library whose result was not kept or has been released; that library is then left
  // out of the save.
  auto result_of = [&](CAM_data_library kind) {
    return store.libraries.result[static_cast<std::size_t>(kind)].get();
  };
  // Collects the pairs first and writes the libraries at the end, so up to that call only the
  // result sets in memory have changed.
  std::vector<std::pair<ZQS::DBC*, const ZQS::RSET*>> stores;
  auto add = [&](CAM_data_library kind, ZQS::RSET* result) {
    stores.emplace_back(store.libraries.library[static_cast<std::size_t>(kind)], result);
  };
  if (ZQS::RSET* result = result_of(CAM_data_library::cut_method)) {
    rewrite(*result, store.cut_methods, [&](int row, const UI_MCD_cut_method_s& method) {
      write_cell(*result, row, "libref", method.libref);
      write_cell(*result, row, "mode", method.mode);
      write_cell(*result, row, "name", method.name);
      write_cell(*result, row, "description", method.description);
    });
    add(CAM_data_library::cut_method, result);
  }
  if (ZQS::RSET* result = result_of(CAM_data_library::part_material)) {
    rewrite(*result, store.part_materials, [&](int row, const UI_MCD_part_material_s& material) {
      write_cell(*result, row, "matcode", material.code);
      write_cell(*result, row, "matname", material.name);
      write_cell(*result, row, "partmat", material.description);
      write_cell(*result, row, "hardness", material.hardness);
      write_cell(*result, row, "libref", material.libref);
    });
    add(CAM_data_library::part_material, result);
  }
  if (ZQS::RSET* result = result_of(CAM_data_library::tool_material)) {
    rewrite(*result, store.tool_materials, [&](int row, const UI_MCD_tool_material_s& material) {
      write_cell(*result, row, "matno", material.libref);
      write_cell(*result, row, "matnam", material.name);
      write_cell(*result, row, "matdesc", material.description);
    });
    add(CAM_data_library::tool_material, result);
  }
  // An empty machine library is not written.
  if (ZQS::RSET* result = result_of(CAM_data_library::machine); result && result->ask_num_rows() > 0) {
    // The condition above looks at the rows of the result set and not at the list of machines.
    rewrite(*result, store.machines, [&](int row, const UI_MCD_machine_s& machine) {
      write_cell(*result, row, "libref", machine.libref);
      write_cell(*result, row, "Description", machine.description);
      write_cell(*result, row, "Type", machine.type);
      write_cell(*result, row, "Manufacturer", machine.manufacturer);
      write_cell(*result, row, "Control", machine.controller);
      write_cell(*result, row, "config_file", machine.config_file);
      write_cell(*result, row, "rigidity", machine.rigidity);
      if (store.libraries.has_part_file_path) write_cell(*result, row, "part_file_path", machine.part_file_path);
    });
    add(CAM_data_library::machine, result);
  }
  if (ZQS::RSET* result = result_of(CAM_data_library::tool_machining_data)) {
    rewrite(*result, store.tool_mach_data, [&](int row, const UI_MCD_record_s& record) {
      write_cell(*result, row, "libref", record.libref);
      // Starts at the depth, matching the loader, which does not read diameter and length for
      // these records.
      write_values(*result, row, record, UI_MCD_DEPTH_IN);
    });
    add(CAM_data_library::tool_machining_data, result);
  }
  if (ZQS::RSET* result = result_of(CAM_data_library::machining_data)) {
    // The records are spread over the groups, so the shared helper for plain lists does not fit;
    // the same steps are done here by hand.
    for (int row = result->ask_num_rows() - 1; row >= 0; --row) result->delete_row(row);
    // Runs on across the groups. Two groups with 3 and 2 records fill rows 0 to 4, and an empty
    // group leaves no row.
    int row = 0;
    for (const UI_MCD_group_s* group : store.groups) {
      for (const UI_MCD_record_s* record : group->records) {
        begin_row(*result, row);
        write_cell(*result, row, "libref", record->libref);
        // The three keys come from the group, since a record does not carry them. Moving a record
        // to another group is therefore what changes its keys in the library.
        write_cell(*result, row, "optype", group->cut_method);
        write_cell(*result, row, "ptmtl", group->part_material);
        write_cell(*result, row, "tlmtl", group->tool_material);
        write_values(*result, row, *record, UI_MCD_DIAM_IN);
        ++row;
      }
    }
    add(CAM_data_library::machining_data, result);
  }
  // The six libraries change together or not at all.
  host::cam::store_data_libraries(stores);
  // After a release a further save finds no result sets and rewrites none, although the entries
  // stay in the store.
  if (release) ui_mcd_release_libraries();
}

void ui_mcd_release_libraries() {
  UI_MCD_store_s* store = ui_mcd_store();
  if (!store) return;
  // Frees the result sets but merely forgets the library pointers, which the store does not own.
  // Lists, groups and counters are untouched.
  for (auto& result : store->libraries.result) result.reset();
  store->libraries.library.fill(nullptr);
  store->libraries.has_part_file_path = false;
}

std::vector<UI_MCD_record_s*>& ui_mcd_find_group(const std::string& cut_method, const std::string& part_material,
                                                 const std::string& tool_material) {
  UI_MCD_store_s& store = running_store();
  // Looking up a missing key inserts an empty slot, which the code below fills through this
  // reference. A mere search thus creates an empty group.
  UI_MCD_group_s*& group = store.group_index[group_key(cut_method, part_material, tool_material)];
  if (!group) {
    group = new_in_pool<UI_MCD_group_s>(store);
    group->cut_method = cut_method;
    group->part_material = part_material;
    group->tool_material = tool_material;
    group->records.reserve(20);
    store.groups.push_back(group);
  }
  // The group is a separate pool object, so this reference stays good while other groups are
  // added; it ends when the group is deleted or merged.
  return group->records;
}

void ui_mcd_add_to_group(UI_MCD_record_s* record, const std::string& cut_method, const std::string& part_material,
                         const std::string& tool_material) {
  UI_MCD_store_s& store = running_store();
  // The record must not be in a group already, or it would be listed and counted twice.
  ui_mcd_find_group(cut_method, part_material, tool_material).push_back(record);
  index_add(store, record);
}

std::string ui_mcd_new_libref(int kind) {
  UI_MCD_store_s& store = running_store();
  // Checked before the kind is used as an index into the counters and prefixes.
  if (kind < 0 || kind > 3) ERROR_internal(__FILE__, __LINE__, "no such kind of machining-data reference");
  int& counter = store.counters[static_cast<std::size_t>(kind)];
  // The number is used up even if the caller drops the reference. Once the highest number is
  // reached it is given out again on each further call.
  if (counter < kMostNumber) ++counter;
  char text[32];
  // Five digits are a minimum: kind 3 with a counter of 123 gives "MAT0_00123", and longer numbers
  // are written in full.
  std::snprintf(text, sizeof text, "%s%05d", kPrefixes[kind], counter);
  return text;
}

bool ui_mcd_libref_unique(const std::string& libref, int kind) {
  UI_MCD_store_s& store = running_store();
  const auto same = [&](const auto* entry) { return entry->libref == libref; };
  switch (kind) {
    // Machining data can be numerous, so it is looked up in the index; the other three kinds are
    // scanned. Tool machining data is not considered.
    case UI_MCD_MACH_DATA: return store.libref_index.find(libref) == store.libref_index.end();
    case UI_MCD_CUT_METHOD: return std::none_of(store.cut_methods.begin(), store.cut_methods.end(), same);
    case UI_MCD_TOOL_MATERIAL: return std::none_of(store.tool_materials.begin(), store.tool_materials.end(), same);
    case UI_MCD_PART_MATERIAL: return std::none_of(store.part_materials.begin(), store.part_materials.end(), same);
    default: return true;
  }
}

UI_MCD_record_s* ui_mcd_new_record(bool with_libref) {
  UI_MCD_store_s& store = running_store();
  // The new record is in no list yet. The caller must either add it to a group or list, or give it
  // back with ui_mcd_free_record.
  return new_record(store, with_libref, default_percents(store));
}

namespace {

// The duplicate rule's two halves: a record whose diameters and lengths are
// all 0 is never a duplicate; another duplicates it when their diameters are
// equal in inches or in millimetres and so are their lengths (a record is
// never its own duplicate).
bool never_duplicate(const UI_MCD_record_s& record) {
  // Values within the tolerance of 0 count as zero, and so does text that cannot be read as a
  // number.
  const auto zero = [&](int k) { return std::fabs(real_of(record.reals[static_cast<std::size_t>(k)])) <= UI_MCD_kTolerance; };
  return zero(UI_MCD_DIAM_IN) && zero(UI_MCD_DIAM_MM) && zero(UI_MCD_LENGTH_IN) && zero(UI_MCD_LENGTH_MM);
}

bool duplicates(const UI_MCD_record_s& record, const UI_MCD_record_s& other) {
  // Records are told apart by reference, not by address, so two different records with the same
  // reference do not count as duplicates.
  if (other.libref == record.libref) return false;
  const auto equal = [&](int k) {
    return reals_equal(record.reals[static_cast<std::size_t>(k)], other.reals[static_cast<std::size_t>(k)]);
  };
  // One agreeing twin is enough because the other may differ by rounding: 10 mm may be paired with
  // 0.393701 inch in one record and 0.3937 in another.
  return (equal(UI_MCD_DIAM_IN) || equal(UI_MCD_DIAM_MM)) && (equal(UI_MCD_LENGTH_IN) || equal(UI_MCD_LENGTH_MM));
}

}  // namespace

bool ui_mcd_check_duplicate(const UI_MCD_record_s& record, const std::string& cut_method,
                            const std::string& part_material, const std::string& tool_material) {
  // The result is true when the record may be stored and false when a duplicate was found, which
  // the function's name does not tell.
  if (never_duplicate(record)) return true;
  for (const UI_MCD_record_s* other : ui_mcd_find_group(cut_method, part_material, tool_material))
    if (duplicates(record, *other)) return false;
  return true;
}

// ---- the duplicate rule for many records at once -----------------------------------

namespace {

// Equal reals (within the tolerance, far below a millionth) fall into the
// same millionth, or, near its edge, into the next one; beyond 10^12 two
// different doubles are never that close, so there a value is its own
// bucket.
struct McdBucket {
  // Set when value holds the bits of the double itself and not a bucket number; it is part of the
  // key so that the two sorts cannot be confused.
  bool whole = false;
  std::int64_t value = 0;
};
constexpr double kBucketWidth = 1e-6;
// Divided by the bucket width this gives 10^18, which still fits a 64-bit integer.
constexpr double kBucketedBelow = 1e12;
// Nearer a bucket's edge than this (the tolerance and the rounding of the
// division with a wide margin), a value is looked for beside it as well.
constexpr double kBucketEdge = 1e-3;

// The value's bucket and, when it lies at an edge, the bucket beside it
// (`count` 1 or 2).
struct McdBuckets {
  McdBucket bucket[2];
  int count = 1;
};
McdBuckets mcd_buckets(double value) {
  McdBuckets out;
  // Written as a negation so that NaN would also land here and not reach the conversion to an
  // integer.
  if (!(std::fabs(value) < kBucketedBelow)) {
    out.bucket[0].whole = true;
    // Copies the bits, so equal large values get the same key without a conversion that could
    // overflow.
    std::memcpy(&out.bucket[0].value, &value, sizeof value);
    return out;
  }
  const double scaled = value / kBucketWidth;
  const double floor = std::floor(scaled);
  out.bucket[0].value = static_cast<std::int64_t>(floor);
  // A value of 0.5 scales to about 500000, right on an edge, and is looked for in buckets 499999
  // and 500000 whichever side rounding puts it. Values with six decimals generally lie on such an
  // edge, so two buckets are the usual case.
  if (scaled - floor < kBucketEdge) out.bucket[out.count++].value = out.bucket[0].value - 1;
  else if (floor + 1 - scaled < kBucketEdge) out.bucket[out.count++].value = out.bucket[0].value + 1;
  return out;
}

// A record's diameters and lengths as numbers (inch, then metric).
struct McdSizes {
  // Position 0 is inch and 1 is metric; the loops over the four kinds rely on this through kind /
  // 2 and kind % 2.
  double diameter[2];
  double length[2];
};
McdSizes mcd_sizes(const UI_MCD_record_s& record) {
  return {{real_of(record.reals[UI_MCD_DIAM_IN]), real_of(record.reals[UI_MCD_DIAM_MM])},
          {real_of(record.reals[UI_MCD_LENGTH_IN]), real_of(record.reals[UI_MCD_LENGTH_MM])}};
}

}  // namespace

std::size_t UI_MCD_duplicate_index::KeyHash::operator()(const Key& key) const {
  // Mixes both bucket numbers and the kind; unsigned arithmetic wraps by definition. The two flags
  // are left out, which can cost a collision but does not make equal keys hash differently.
  std::size_t hash = static_cast<std::size_t>(key.diameter) * 0x9E3779B97F4A7C15ull;
  hash ^= static_cast<std::size_t>(key.length) + 0x7F4A7C159E3779B9ull + (hash << 6) + (hash >> 2);
  return hash ^ (static_cast<std::size_t>(key.kind) << 1);
}

UI_MCD_duplicate_index::Group& UI_MCD_duplicate_index::group(const std::string& cut_method,
                                                             const std::string& part_material,
                                                             const std::string& tool_material) {
  const std::string key = group_key(cut_method, part_material, tool_material);
  // A group is read from the store at its first use here. Records stored later are not noticed, so
  // each one must be reported through add.
  auto [found, made] = groups_.try_emplace(key);
  if (made) {
    // The group's records as the store holds them now.
    const UI_MCD_store_s& store = running_store();
    // Uses find on the store's index and not ui_mcd_find_group, so asking about a group does not
    // create it.
    if (const auto stored = store.group_index.find(key); stored != store.group_index.end())
      for (const UI_MCD_record_s* record : stored->second->records) enter(found->second, *record);
  }
  return found->second;
}

// A record is entered under its own buckets, one key for each pairing of
// its diameter (inch or metric) with its length (inch or metric).
void UI_MCD_duplicate_index::enter(Group& into, const UI_MCD_record_s& record) {
  const McdSizes sizes = mcd_sizes(record);
  // Kind 0 pairs inch with inch, 1 inch diameter with metric length, 2 the reverse, 3 metric with
  // metric. These are the four ways the duplicate rule can be met.
  for (int kind = 0; kind < 4; ++kind) {
    const McdBucket d = mcd_buckets(sizes.diameter[kind / 2]).bucket[0];
    const McdBucket l = mcd_buckets(sizes.length[kind % 2]).bucket[0];
    // Stores a pointer, so the record must stay alive with unchanged sizes as long as the index is
    // in use.
    into.emplace(Key{kind, d.whole, l.whole, d.value, l.value}, &record);
  }
}

bool UI_MCD_duplicate_index::unique(const UI_MCD_record_s& record, const std::string& cut_method,
                                    const std::string& part_material, const std::string& tool_material) {
  // Must match the first step of ui_mcd_check_duplicate, so that both forms of the rule give the
  // same answer.
  if (never_duplicate(record)) return true;
  const Group& members = group(cut_method, part_material, tool_material);
  const McdSizes sizes = mcd_sizes(record);
  for (int kind = 0; kind < 4; ++kind) {
    const McdBuckets ds = mcd_buckets(sizes.diameter[kind / 2]);
    const McdBuckets ls = mcd_buckets(sizes.length[kind % 2]);
    // Entries lie under one bucket per value, so the neighbours are tried on this side: at most
    // two by two lookups for each of the four kinds.
    for (int i = 0; i < ds.count; ++i) {
      for (int j = 0; j < ls.count; ++j) {
        const McdBucket& d = ds.bucket[i];
        const McdBucket& l = ls.bucket[j];
        const auto [first, last] = members.equal_range(Key{kind, d.whole, l.whole, d.value, l.value});
        // Sharing a bucket is no proof, as values in it can differ by almost a millionth. Each
        // candidate is therefore confirmed by the exact rule.
        for (auto it = first; it != last; ++it)
          if (duplicates(record, *it->second)) return false;
      }
    }
  }
  return true;
}

void UI_MCD_duplicate_index::add(const UI_MCD_record_s& record, const std::string& cut_method,
                                 const std::string& part_material, const std::string& tool_material) {
  // If this is the first use of the group and the store already holds the record, it is entered
  // twice; that costs a repeated comparison and changes no answer.
  enter(group(cut_method, part_material, tool_material), record);
}

bool ui_mcd_values_valid(const UI_MCD_record_s& record) {
  // Checks the first eight reals and leaves the rest unexamined. Zero passes, as does a negative
  // value within the tolerance.
  for (std::size_t k = 0; k < 8; ++k)
    if (real_of(record.reals[k]) < -UI_MCD_kTolerance) return false;
  return true;
}

void ui_mcd_copy_values(UI_MCD_record_s& to, const UI_MCD_record_s& from) {
  // The reference and the group flag are left out on purpose of keeping the index right: the
  // target stays the same record under the same name.
  to.reals = from.reals;
  to.percents = from.percents;
}

bool ui_mcd_delete_record(std::vector<UI_MCD_record_s*>& list, const std::string& libref) {
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const UI_MCD_record_s* record) { return record->libref == libref; });
  // The first record with the reference is taken; when there is none, nothing changes.
  if (found == list.end()) return false;
  // The pointer is saved because erasing makes the iterator unusable. The list may be a group's
  // records or the tool machining data, as free_record adjusts the index for counted records
  // alone.
  UI_MCD_record_s* record = *found;
  list.erase(found);
  free_record(running_store(), record);
  return true;
}

void ui_mcd_rekey_cut_method(const std::string& old_cut_method, const std::string& part_material,
                             const std::string& tool_material, const std::string& new_cut_method) {
  UI_MCD_store_s& store = running_store();
  if (old_cut_method == new_cut_method) return;
  const auto found = store.group_index.find(group_key(old_cut_method, part_material, tool_material));
  if (found == store.group_index.end()) return;
  UI_MCD_group_s* group = found->second;
  // The old key must go, whether the group is renamed or merged; otherwise it would still lead to
  // this group.
  store.group_index.erase(found);
  const auto target = store.group_index.find(group_key(new_cut_method, part_material, tool_material));
  if (target == store.group_index.end()) {
    // The simple case: the same group object goes on under a new key, so references to its record
    // list stay good.
    group->cut_method = new_cut_method;
    store.group_index[group_key(new_cut_method, part_material, tool_material)] = group;
    return;
  }
  // A group of the new keys exists already: it takes the records, so that
  // no two groups share their keys.
  std::vector<UI_MCD_record_s*>& records = target->second->records;
  // The records are appended without a duplicate check, and their references do not change, so the
  // count of references needs no correction.
  records.insert(records.end(), group->records.begin(), group->records.end());
  // The emptied group leaves the list before it is freed. A reference to its records obtained
  // earlier must not be used after this.
  store.groups.erase(std::find(store.groups.begin(), store.groups.end(), group));
  CMEM_private_free_in_pool(store.pool, group);
}

void ui_mcd_set_record_libref(UI_MCD_record_s* record, const std::string& libref) {
  if (!record || record->libref == libref) return;
  UI_MCD_store_s& store = running_store();
  const bool indexed = record->in_group;
  // The old reference has to leave the index before the text changes, because the lookup uses the
  // text in the record. Uniqueness is not checked here; that is up to the caller.
  index_remove(store, record);
  record->libref = libref;
  // A record that was not counted before stays uncounted; it just gets its new text.
  if (indexed) index_add(store, record);
}

void ui_mcd_free_record(UI_MCD_record_s* record) {
  // Null is accepted. The record must already be out of its group or list, which would otherwise
  // keep a pointer to freed memory.
  if (record) free_record(running_store(), record);
}

int ui_mcd_delete_cut_method(const std::string& libref, bool select) {
  UI_MCD_store_s& store = running_store();
  // Returns 0 after a deletion, -1 when the reference is unknown or the last entry would go, and
  // otherwise the answer of the warning. The same holds for both materials.
  return guarded_delete(store, store.cut_methods, store.current_cut_method, UI_MCD_CUT_METHOD, "Cut Method", libref,
                        select, &UI_MCD_group_s::cut_method);
}

int ui_mcd_delete_tool_material(const std::string& libref, bool select) {
  UI_MCD_store_s& store = running_store();
  return guarded_delete(store, store.tool_materials, store.current_tool_material, UI_MCD_TOOL_MATERIAL,
                        "Tool Material", libref, select, &UI_MCD_group_s::tool_material);
}

int ui_mcd_delete_part_material(const std::string& libref, bool select) {
  UI_MCD_store_s& store = running_store();
  return guarded_delete(store, store.part_materials, store.current_part_material, UI_MCD_PART_MATERIAL,
                        "Part Material", libref, select, &UI_MCD_group_s::part_material);
}

std::vector<std::string> ui_mcd_cut_method_options() {
  UI_MCD_store_s& store = running_store();
  std::vector<std::string> options;
  for (UI_MCD_cut_method_s* method : store.cut_methods) {
    if (method->mode == "LATHE") {
      // Lathe methods are not offered, so -1 marks them and the others are numbered without gaps:
      // mill, lathe, mill gives 0, -1, 1. The indexes hold for this call's list and go stale when
      // cut methods are added, removed or reordered.
      method->option_index = -1;
      continue;
    }
    method->option_index = static_cast<int>(options.size());
    options.push_back(cut_option(method->libref + " - " + method->mode + " - " + method->name));
  }
  return options;
}

std::string ui_mcd_tool_material_option(const UI_MCD_tool_material_s& material) {
  return cut_option(material.libref + " - " + material.name + " - " + material.description);
}

std::string ui_mcd_part_material_option(const UI_MCD_part_material_s& material) {
  return cut_option(material.libref + " - " + material.code + " - " + material.name + " - " + material.description);
}

std::string ui_mcd_real_text(const std::string& text) {
  char out[512];
  // "12.7" becomes "12.700000", and text without a number becomes "0.000000". The buffer holds
  // even the largest double written out in full.
  std::snprintf(out, sizeof out, "%.*f", 6, real_of(text));
  return out;
}

std::string ui_mcd_percent_text(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  // Bounded before the cast, because a long may exceed an int; "75" is then written with four
  // leading blanks.
  const int bounded = static_cast<int>(std::clamp(value, static_cast<long>(INT_MIN), static_cast<long>(INT_MAX)));
  char out[32];
  std::snprintf(out, sizeof out, "%6d", bounded);
  return out;
}

int ui_mcd_next_table_row(int table) {
  UI_MCD_store_s& store = running_store();
  if (table < 0 || table >= static_cast<int>(store.table_rows.size())) return -1;
  // The counter moves first and the new value is returned, so successive calls for one table give
  // successive rows; an unknown table gives -1 and changes nothing.
  return ++store.table_rows[static_cast<std::size_t>(table)];
}
