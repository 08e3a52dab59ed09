#include "host/cam/clsf.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "adapters.hpp"
#include "geom/vector_ops.hpp"
#include "host/ask_ahead.hpp"
#include "host/cam/cl_grammar.hpp"
#include "legacy/counted_text.hpp"
#include "toolkit/listing_device.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/last_error.hpp"
#include "host/file.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/listing.hpp"

namespace {

constexpr int kUnit = 1;
constexpr int kKindPath = 1201;  // ring data kind of a path node
// A path list's marks on its nodes: refused by the last filtering, selected.
constexpr unsigned kMarkRefused = 1u << 0;
constexpr unsigned kMarkSelected = 1u << 1;
constexpr int kKeyFilter = 1204;
constexpr int kDefaultDecimals = 4;
// The listing's expansion modes (as the CLSF listing reads them).
constexpr int CLSF_EXPAND_MODE_NONE = 1;
constexpr int CLSF_EXPAND_MODE_MACROS = 2;
constexpr int CLSF_EXPAND_MODE_PATHS = 3;
constexpr int CLSF_EXPAND_MODE_BOTH = 4;
constexpr int kDefaultPageLength = 60;
const char* const kDefaultVersion = "CAM 1.0";

struct CoreState {
  std::set<std::string, std::less<>> blanked;  // hidden paths by name
  std::string name;               // CLSF_get_name's text
  int decimals = kDefaultDecimals;
  std::int64_t clock = 0;
  std::string version = kDefaultVersion;
  int abort_polls = -1;
  int page_length = kDefaultPageLength;
  bool local = true;
  bool write_refused = false;
  int retrievals = 0;
  CLSF_retrieve_s retrieved;
  host::ClsfPreparations preparations;
  bool part_programming = false;
  bool batch = false;
  clscon_s control;
  std::vector<std::string> ordering_errors;
  std::vector<std::string> wf110_names;
};

CoreState& core() { return host::context().slot<CoreState>(); }

// A path list's filter, and the list as its last filtering found it: the
// paths in order with their refused marks, each in a flat array of its own,
// and the nodes beside them, kept while the list's order is unchanged (its
// edit count). Refiltering walks the paths and the marks (nine bytes a path,
// so that the arrays of a long list stay in the cache), reads each path
// once, and reads and writes a node only when its mark changes. A text
// filter reads the paths' names and tools from one array of text instead
// (a path's record is some three hundred bytes, of which the filter reads a
// few: a long list's records do not stay in the cache, their text does).
struct Filter {
  void* context = nullptr;
  SLIST_filter_t filter = nullptr;
  SLIST_text_filter_t text_filter = nullptr;
  std::vector<CLSF_TP_t*> paths;
  std::vector<unsigned char> refused;
  std::vector<RING_node_s*> nodes;
  std::vector<std::size_t> changed;  // places whose mark the last filtering changed
  std::vector<char> text;  // each place's name and tool, each terminated, place after place
  std::uint64_t order_edits = 0;
  bool order_known = false;
  bool text_known = false;

  bool active() const { return filter || text_filter; }

  // The text of the paths in their places, read once for the places as
  // they are now.
  void follow_text() {
    if (text_known) return;
    text.clear();
    for (const CLSF_TP_t* path : paths) {
      for (const char* field : {path->name, path->tool})
        text.insert(text.end(), field, field + std::strlen(field) + 1);
    }
    text_known = true;
  }

  // Asks `passes` about each place in order (it is given the place's
  // index); answers how many pass and notes the places whose mark turns.
  template <class Passes>
  int judge(Passes passes) {
    int passing = 0;
    changed.clear();
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const unsigned char now = passes(i) ? 0 : 1;
      passing += 1 - now;
      if (now != refused[i]) changed.push_back(i);
    }
    return passing;
  }

  // The arrays, read again from the list when its order changed.
  void follow(const RING_header_s* list) {
    if (order_known && order_edits == list->edits) return;
    text_known = false;
    const auto count = static_cast<std::size_t>(list->count);
    paths.clear();
    refused.clear();
    nodes.clear();
    paths.reserve(count);
    refused.reserve(count);
    nodes.reserve(count);
    for (RING_node_s* n = list->first; n; n = n->next) {
      paths.push_back(static_cast<CLSF_TP_t*>(n->app_data));
      refused.push_back((n->marks & kMarkRefused) != 0 ? 1 : 0);
      nodes.push_back(n);
    }
    order_edits = list->edits;
    order_known = true;
  }
};

// Records of a cut path, held by its object until pasted.
struct Held {
  std::unordered_map<const CLSF_TP_t*, std::vector<std::string>> cut;
  std::vector<std::string>* find(const CLSF_TP_t* path) {
    const auto it = cut.find(path);
    return it == cut.end() ? nullptr : &it->second;
  }
  void drop(const CLSF_TP_t* path) { cut.erase(path); }
};

// The object's private part, made in its pool beside it: the records of its
// cut paths and the paths it made, side by side in one block of the pool (a
// path of another object is refused).
struct Object : CLSF_t {
  Held held;
  CLSF_TP_t* made = nullptr;
  std::size_t made_count = 0;
  bool made_here(const CLSF_TP_t* path) const {
    const std::less<const CLSF_TP_t*> before;
    return made && !before(path, made) && before(path, made + made_count);
  }
};

Object* object_of(CLSF_t* clsf) { return static_cast<Object*>(clsf); }

bool starts_with(std::string_view text, host::cl::Word word) { return host::cl::word_of(text) == word; }

void copy_field(char* field, std::string_view text) {
  const std::size_t n = std::min<std::size_t>(text.size(), CLSF_TP_NAME_CHARS);
  if (n > 0) std::memcpy(field, text.data(), n);  // an empty field may have no characters at all
  field[n] = '\0';
}

bool is_start(std::string_view text) { return host::cl::is_path_start(host::cl::word_of(text)); }

// Name and tool of a tool-path start record.
void read_start(std::string_view text, CLSF_TP_t* path) {
  const host::cl::PathStart start = host::cl::path_start(text);
  copy_field(path->name, start.name);
  copy_field(path->tool, start.tool);
}

bool path_live(const CLSF_TP_t* path) { return path && path->start.slot != 0; }

// The list a node of a path list belongs to (kept under its own key, so
// that no check walks the list).
constexpr int kKeyOwner = 1205;
bool node_in(const RING_header_s* list, const RING_node_s* node) {
  return list && node && APP_DATA__ask_app_data(&node->app_list, kKeyOwner) == list;
}

bool owns(CLSF_t* clsf, const CLSF_TP_t* path) { return clsf && object_of(clsf)->made_here(path); }

}  // namespace

// Path lists.

RING_header_s* SLIST_create(CMEM_pool_s* pool) {
  return pool ? RING_create_in_pool_private(pool, __FILE__, __LINE__) : RING_create_private(__FILE__, __LINE__);
}

void SLIST_free(RING_header_s* list) {
  if (!list) return;
  auto* filter = static_cast<Filter*>(APP_DATA__ask_app_data(&list->app_list, kKeyFilter));
  if (filter) {
    if (list->pool)
      CMEM_private_free_in_pool(list->pool, filter);
    else
      delete filter;
  }
  RING_delete(list);
}

void SLIST_filter_using(RING_header_s* list, void* context, SLIST_filter_t filter) {
  if (!list) return;
  auto* f = static_cast<Filter*>(APP_DATA__ask_app_data(&list->app_list, kKeyFilter));
  if (!f) {
    f = list->pool ? host::pool_new<Filter>(list->pool, __FILE__, __LINE__) : new Filter();
    if (!f) return;
    APP_DATA__set_app_data(&list->app_list, kKeyFilter, f);
  }
  f->context = context;
  f->filter = filter;
  f->text_filter = nullptr;
}

void SLIST_filter_text_using(RING_header_s* list, void* context, SLIST_text_filter_t filter) {
  if (!list) return;
  SLIST_filter_using(list, context, nullptr);
  auto* f = static_cast<Filter*>(APP_DATA__ask_app_data(&list->app_list, kKeyFilter));
  if (!f) return;
  f->text_filter = filter;
  f->text_known = false;
}

int SLIST_apply_filter(RING_header_s* list) {
  if (!list) return 0;
  auto* f = static_cast<Filter*>(APP_DATA__ask_app_data(&list->app_list, kKeyFilter));
  if (!f || !f->active()) {
    for (RING_node_s* n = list->first; n; n = n->next) n->marks &= ~kMarkRefused;
    // The marks kept beside the nodes no longer hold: the next filtering reads the nodes again.
    if (f) f->order_known = false;
    return list->count;
  }
  f->follow(list);
  // The paths lie apart in memory; asking for one rows ahead lets its read
  // overlap the filtering of the rows before it (a text filter reads the
  // list's own text instead, one place after the other). A row's filtering
  // takes a few nanoseconds and a read from memory about a hundred, so they
  // are asked for 32 rows ahead (8 covered only a read from the cache). The
  // nodes whose mark changes are written afterwards, in a pass of their own
  // that asks for them ahead too, instead of one write waiting on its node
  // at a time.
  constexpr std::size_t kAhead = 32;
  const std::vector<CLSF_TP_t*>& paths = f->paths;
  std::vector<unsigned char>& refused = f->refused;
  int passing = 0;
  if (f->text_filter) {
    f->follow_text();
    // The places' text lies in their order: each name after the tool before it.
    const char* at = f->text.data();
    passing = f->judge([&](std::size_t i) {
      SLIST_path_text text{at, nullptr};
      text.tool = text.name + std::strlen(text.name) + 1;
      at = text.tool + std::strlen(text.tool) + 1;
      return f->text_filter(f->context, paths[i], text);
    });
  } else {
    passing = f->judge([&](std::size_t i) {
      if (i + kAhead < paths.size()) host::ask_line_ahead(paths[i + kAhead]);
      return f->filter(f->context, paths[i]);
    });
  }
  // Each changed place turns over, in the array and on its node together.
  const std::vector<std::size_t>& changed = f->changed;
  for (std::size_t k = 0; k < changed.size(); ++k) {
    if (k + kAhead < changed.size()) host::ask_line_ahead_for_write(f->nodes[changed[k + kAhead]]);
    const std::size_t i = changed[k];
    refused[i] = refused[i] ? 0 : 1;
    RING_node_s* node = f->nodes[i];
    node->marks = refused[i] ? node->marks | kMarkRefused : node->marks & ~kMarkRefused;
  }
  return passing;
}

// A node passes unless the last filtering refused it.
bool SLIST_passes(const RING_node_s* node) { return node && !(node->marks & kMarkRefused); }

RING_node_s* SLIST_get_next(RING_header_s* list, RING_node_s* node) {
  RING_node_s* n = node ? node->next : (list ? list->first : nullptr);
  while (n && !SLIST_passes(n)) n = n->next;
  return n;
}

RING_node_s* SLIST_get_prev(RING_header_s* list, RING_node_s* node) {
  RING_node_s* n = node ? node->previous : (list ? list->last : nullptr);
  while (n && !SLIST_passes(n)) n = n->previous;
  return n;
}

RING_node_s* SLIST_get_next_in_list(RING_header_s* list, RING_node_s* node) {
  return node ? node->next : (list ? list->first : nullptr);
}

RING_node_s* SLIST_get_next_selected(RING_header_s* list, RING_node_s* node) {
  RING_node_s* n = node ? node->next : (list ? list->first : nullptr);
  while (n && !SLIST_is_selected(n)) n = n->next;
  return n;
}

RING_node_s* SLIST_get_node_by_position(RING_header_s* list, int position) {
  if (position <= 0) return nullptr;
  RING_node_s* n = SLIST_get_next(list, nullptr);
  for (int i = 1; n && i < position; ++i) n = SLIST_get_next(list, n);
  return n;
}

CLSF_TP_t* SLIST_path(const RING_node_s* node) { return node ? static_cast<CLSF_TP_t*>(node->app_data) : nullptr; }

bool SLIST_is_selected(const RING_node_s* node) {
  return node && (node->marks & kMarkSelected);
}

void SLIST_set_is_selected(RING_node_s* node, bool selected) {
  if (node) node->marks = selected ? node->marks | kMarkSelected : node->marks & ~kMarkSelected;
}

void SLIST_clear_all_selected(RING_header_s* list) {
  for (RING_node_s* n = list ? list->first : nullptr; n; n = n->next) SLIST_set_is_selected(n, false);
}

int SLIST_select_nodes(RING_header_s* list, int count, const int* rows) {
  if (!list || count <= 0 || !rows) return 0;
  std::vector<int> wanted(rows, rows + count);
  std::sort(wanted.begin(), wanted.end());
  int first = 0, position = 0;
  std::size_t next = 0;
  for (RING_node_s* n = SLIST_get_next(list, nullptr); n && next < wanted.size(); n = SLIST_get_next(list, n)) {
    while (next < wanted.size() && wanted[next] < position) ++next;
    if (next < wanted.size() && wanted[next] == position) {
      SLIST_set_is_selected(n, true);
      if (first == 0) first = position + 1;
    }
    ++position;
  }
  return first;
}

void SLIST_move(RING_header_s* to, RING_node_s* after, RING_header_s* from, RING_node_s* node) {
  if (!to || !from || !node || node == after || !node_in(from, node) || (after && !node_in(to, after))) return;
  // Re-linked, not copied: the node keeps its data. Both lists must share
  // an allocator for the node to be freed by either.
  if (to->pool != from->pool) return;
  (node->previous ? node->previous->next : from->first) = node->next;
  (node->next ? node->next->previous : from->last) = node->previous;
  --from->count;
  node->previous = after;
  node->next = after ? after->next : to->first;
  (node->next ? node->next->previous : to->last) = node;
  (after ? after->next : to->first) = node;
  ++to->count;
  ++from->edits;
  ++to->edits;
  APP_DATA__set_app_data(&node->app_list, kKeyOwner, to);
}

void SLIST_delete(RING_header_s* list, RING_node_s* node) {
  if (list && node && node_in(list, node)) RING_disconnect_node(list, node);
}

RING_node_s* SLIST_append(RING_header_s* list, CLSF_TP_t* path) {
  RING_node_s* node = list ? RING_append(list, kKindPath, path) : nullptr;
  if (node) APP_DATA__set_app_data(&node->app_list, kKeyOwner, list);
  return node;
}

// The object.

CLSF_t* CLSF_create_object(CMEM_pool_s* pool) {
  if (!pool) return nullptr;
  Object* object = host::pool_new<Object>(pool, __FILE__, __LINE__);
  if (!object) return nullptr;
  object->pool = pool;
  object->paths = SLIST_create(pool);
  // The paths are read first and then placed side by side in one block of
  // the pool, in list order: a walk of the list (a refiltering reads every
  // path's name) reads them one after the other, not a pool block apart.
  std::vector<CLSF_TP_t> read;
  bool open = false;
  int position = 0;
  host::work_area_visit(kUnit, [&](const host::WorkRecordView& r) {
    ++position;
    if (is_start(r.text)) {
      CLSF_TP_t& path = read.emplace_back();
      read_start(r.text, &path);
      path.start = path.end = r.handle;
      path.record_range[0] = path.record_range[1] = position;
      path.hidden = core().blanked.count(std::string_view(path.name)) ? 1 : 0;
      open = true;
      return true;
    }
    if (!open) return true;
    CLSF_TP_t& path = read.back();
    path.end = r.handle;
    path.record_range[1] = position;
    const host::cl::Word word = host::cl::word_of(r.text);
    if (word == host::cl::Word::nurbs) path.nurbs = 1;
    if (word == host::cl::Word::end_of_path) open = false;
    return true;
  });
  if (read.empty()) return object;
  CLSF_TP_t* made = host::pool_new_array<CLSF_TP_t>(pool, read.size(), __FILE__, __LINE__);
  if (!made) return object;
  std::copy(read.begin(), read.end(), made);
  object->made = made;
  object->made_count = read.size();
  for (std::size_t i = 0; i < read.size(); ++i) SLIST_append(object->paths, made + i);
  return object;
}

RING_header_s* CLSF_ask_path_list(CLSF_t* clsf) { return clsf ? clsf->paths : nullptr; }

void CLSF_delete_object(CLSF_t* clsf) {
  if (!clsf || !clsf->pool) return;
  CMEM_pool_s* pool = clsf->pool;
  Object* object = object_of(clsf);
  // The paths belong to the pool; the list and the object go now, with the
  // block of the paths made here and any other path of the list. A path
  // still cut may be read until the pool goes: its block stays until then.
  std::vector<CLSF_TP_t*> others;
  for (RING_node_s* n = clsf->paths ? clsf->paths->first : nullptr; n; n = n->next) {
    auto* path = static_cast<CLSF_TP_t*>(n->app_data);
    if (!object->made_here(path)) others.push_back(path);
  }
  SLIST_free(clsf->paths);
  for (CLSF_TP_t* p : others) CMEM_private_free_in_pool(pool, p);
  if (object->made && object->held.cut.empty()) CMEM_private_free_in_pool(pool, object->made);
  CMEM_private_free_in_pool(pool, object);
}

bool CLSF_exists() { return host::work_area_kind(kUnit) == ED_KIND_CLSF; }

void CLSF_close() {
  host::work_area_close(kUnit);
  core().blanked.clear();
  core().name.clear();
}

const char* CLSF_get_name() {
  core().name = CLSF_exists() ? host::work_area_name(kUnit) : std::string();
  return core().name.c_str();
}

int CLSF_save() {
  // Each refusal notes why, in words, for the message that reports it.
  const auto refuse = [](int status, const std::string& why) {
    ERROR_note_status_reason(status, why);
    return status;
  };
  if (!CLSF_exists()) return refuse(CLSF_SAVE_NO_CLSF, "There is no CLSF to save.");
  const std::string name = host::work_area_name(kUnit);
  if (name.empty()) return refuse(CLSF_SAVE_NO_NAME, "The CLSF has no name to be saved under.");
  FSPEC spec{};
  if (FSPEC_set(&spec, name) != static_cast<int>(name.size()))
    return refuse(FM_TOO_LONG, "The CLSF's name \"" + name + "\" is too long.");
  int check = FM_OK;
  fm1810(&spec, &check);
  if (check != FM_OK) return check;
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path file(name);
  const bool exists = fs::exists(file, error);
  const fs::path directory = file.has_parent_path() ? file.parent_path() : fs::path(".");
  // The file is replaced through a new file in its directory: both must be
  // writable, by their permission bits (for the superuser too, so that a
  // site's read-only CLSF stays as it is).
  const std::string cannot = "The CLSF cannot be saved as \"" + name + "\": ";
  if (core().write_refused) return refuse(CLSF_SAVE_NO_WRITE_ACCESS, cannot + "it may not be written.");
  if (CFI_ask_directory_exist(directory.c_str()) != 0)
    return refuse(CLSF_SAVE_NO_WRITE_ACCESS, cannot + "its directory \"" + directory.string() + "\" does not exist.");
  if (!CFI_ask_write_access(directory.c_str()))
    return refuse(CLSF_SAVE_NO_WRITE_ACCESS,
                  cannot + "its directory \"" + directory.string() + "\" may not be written.");
  if (exists && !CFI_ask_write_access(name.c_str())) return refuse(CLSF_SAVE_NO_WRITE_ACCESS, cannot + "the file may not be written.");
  return host::write_work_area(kUnit, name);
}

bool CLSF_cut_path(CLSF_t* clsf, CLSF_TP_t* path) {
  if (!clsf || !path_live(path) || !owns(clsf, path)) return false;
  std::vector<std::string> texts;
  ED_handle h = path->start;
  char buffer[ED_TEXT_CHARS];
  const int size = ED_TEXT_CHARS;
  for (;;) {
    int length = 0, status = 0;
    double number = 0.0;
    ed17(&kUnit, &h, buffer, &size, &length, &number, &status);
    if (status != ED_OK) return false;
    texts.emplace_back(buffer, static_cast<std::size_t>(length));
    if (h == path->end) break;
    ED_handle next, previous;
    ed15(&kUnit, &h, &next, &previous, &number, &status);
    h = next;
  }
  ED_descriptor d{};
  int kind = 0, status = 0;
  ed02(&kUnit, &d, &kind);
  ed35(&kUnit, &d, &path->start, &path->end, &status);
  if (status != ED_OK) return false;
  ed03(&kUnit, &d, &status);
  object_of(clsf)->held.cut[path] = std::move(texts);
  path->start = path->end = ED_handle{};
  path->record_range[0] = path->record_range[1] = 0;
  return true;
}

bool CLSF_paste_path(CLSF_t* clsf, CLSF_TP_t* after, CLSF_TP_t* path) {
  if (!clsf || !path || (after && !path_live(after))) return false;
  std::vector<std::string>* texts = object_of(clsf)->held.find(path);
  if (!texts || texts->empty()) return false;
  ED_handle at;
  if (after) {
    at = after->end;
  } else {
    // Before the first tool path: after the record that precedes it.
    ED_descriptor d{};
    int kind = 0;
    ed02(&kUnit, &d, &kind);
    if (kind != ED_KIND_CLSF) return false;
    at = d.head;
    host::work_area_visit(kUnit, [&](const host::WorkRecordView& r) {
      if (is_start(r.text)) return false;
      at = r.handle;
      return true;
    });
  }
  // The records take small steps at the start of the gap after `at`, so
  // that paths pasted one after the other at one place leave room for the
  // next ones (halving the gap would use it up after a few dozen records and
  // make the work area renumber everything after it for each insertion).
  ED_handle next, previous;
  double low = 0.0, high = 0.0;
  int found = 0;
  ed15(&kUnit, &at, &next, &previous, &low, &found);
  ED_handle after_next, before_next;
  ed15(&kUnit, &next, &after_next, &before_next, &high, &found);
  const double count = static_cast<double>(texts->size());
  const bool bounded = next.slot != 0 && high > low;
  const double step = bounded ? (high - low) * 1e-3 / (count + 1.0) : 10.0;
  ED_handle made;
  for (std::size_t i = 0; i < texts->size(); ++i) {
    const double wanted = low + step * static_cast<double>(i + 1);
    if (!host::work_area_insert_after(kUnit, at, (*texts)[i], &made, wanted)) return false;
    if (i == 0) path->start = made;
    at = made;
  }
  path->end = made;
  object_of(clsf)->held.drop(path);
  return true;
}

bool CLSF_delete_path(CLSF_t* clsf, CLSF_TP_t* path) {
  if (!clsf || !path_live(path) || !owns(clsf, path)) return false;
  ED_descriptor d{};
  int kind = 0, status = 0;
  ed02(&kUnit, &d, &kind);
  ed35(&kUnit, &d, &path->start, &path->end, &status);
  if (status != ED_OK) return false;
  ed03(&kUnit, &d, &status);
  core().blanked.erase(path->name);
  path->start = path->end = ED_handle{};
  path->record_range[0] = path->record_range[1] = 0;
  return true;
}

bool CLSF_blank_path(CLSF_t* clsf, CLSF_TP_t* path) {
  if (!clsf || !path_live(path) || !owns(clsf, path)) return false;
  core().blanked.insert(path->name);
  return true;
}

bool CLSF_unblank_path(CLSF_t* clsf, CLSF_TP_t* path) {
  if (!clsf || !path_live(path) || !owns(clsf, path)) return false;
  core().blanked.erase(path->name);
  return true;
}

bool CLSF_path_is_blanked(CLSF_t* clsf, const CLSF_TP_t* path) {
  if (!clsf || !path) return false;
  // Asked of every path when the manager's list is rebuilt: with nothing
  // hidden no path is read, and a name is looked up as it is (no string made).
  const auto& blanked = core().blanked;
  return !blanked.empty() && blanked.count(std::string_view(path->name)) > 0;
}

bool CLSF_any_path_blanked(CLSF_t* clsf) { return clsf && !core().blanked.empty(); }

bool CLSF_resequence(double start, double increment) {
  ED_descriptor d{};
  int kind = 0, status = 0;
  ed02(&kUnit, &d, &kind);
  if (kind != ED_KIND_CLSF) return false;
  double position[2] = {0.0, increment};
  ed33(&kUnit, &d, position, &start, &increment, &status);
  if (status != ED_OK) return false;
  ed03(&kUnit, &d, &status);
  return true;
}

void CLSF_TP_as_string(const CLSF_TP_t* path, char* text, int size) {
  if (!text || size <= 0) return;
  text[0] = '\0';
  if (!path) return;
  std::string row = path->name;
  row += path->tool[0] ? std::string("  Tool: ") + path->tool : std::string("  Orphan");
  const int limit = std::min(size, CLSF_TP_STRING_CHARS) - 1;
  const std::size_t n = std::min<std::size_t>(row.size(), static_cast<std::size_t>(std::max(limit, 0)));
  std::memcpy(text, row.data(), n);
  text[n] = '\0';
}

void CLSF_retrieve(CLSF_retrieve_s* record) {
  if (!record) return;
  *record = CLSF_retrieve_s{};
  ++core().retrievals;
  if (!CLSF_exists()) {
    record->status = -1;
    core().retrieved = *record;
    return;
  }
  bool open = false;
  host::work_area_visit(kUnit, [&](const host::WorkRecordView& r) {
    if (is_start(r.text)) {
      if (open) record->status = 3;
      open = true;
      ++record->path_count;
    } else if (starts_with(r.text, host::cl::Word::end_of_path)) {
      open = false;
    }
    return true;
  });
  if (open) record->status = 3;
  core().retrieved = *record;
}

// Import.

namespace {

void add_line(CLSF_import_message_s* messages, const std::string& line) {
  CLSF_import_message_s* block = messages;
  while (block->next) block = block->next;
  auto** lines =
      host::pool_new_array<char*>(block->pool, static_cast<std::size_t>(block->line_count) + 1, __FILE__, __LINE__);
  char* text = host::pool_new_array<char>(block->pool, line.size() + 1, __FILE__, __LINE__);
  if (!lines || !text) return;
  std::copy(block->lines, block->lines + block->line_count, lines);
  std::memcpy(text, line.c_str(), line.size() + 1);
  lines[block->line_count] = text;
  if (block->lines) CMEM_private_free_in_pool(block->pool, block->lines);
  block->lines = lines;
  ++block->line_count;
}

// The moves of one tool path's records.
struct PathReader {
  host::geom::Frame frame;
  host::geom::Vec3 origin;
  host::geom::Vec3 at;
  bool rapid = false;
  double feed = 0.0;
  std::unique_ptr<CAM_tool_path> path = std::make_unique<CAM_tool_path>();
  int motions = 0;

  void read(std::string_view text) {
    const host::cl::Word word = host::cl::word_of(text);
    if (word == host::cl::Word::rapid) {
      rapid = true;
      return;
    }
    if (word == host::cl::Word::fedrat) {
      // The feed's value (a unit before or after it); a feed that is not a
      // number leaves the last one.
      host::cl::read_number(host::cl::feed_of(text).value, &feed);
      return;
    }
    host::cl::Motion m;
    if (host::cl::read_motion(text, &m) <= 0) return;
    const double* v = m.values;
    const int kind = m.kind;
    using host::geom::Vec3;
    if (kind == 9) {
      origin = {v[0], v[1], v[2]};
      frame.x = host::geom::unitise(Vec3{v[3], v[4], v[5]}, 0.0);
      frame.y = host::geom::unitise(Vec3{v[6], v[7], v[8]}, 0.0);
      frame.z = host::geom::cross(frame.x, frame.y);
      return;
    }
    PATH_event_s motion;
    motion.motion_kind = PATH_MOTION_LINE;
    motion.motion_type = rapid ? PATH_MOTION_RAPID : PATH_MOTION_CUT;
    motion.value = feed;
    if (kind == 3)
      at = at + frame.toGlobal(Vec3{v[0], v[1], v[2]});
    else
      at = origin + frame.toGlobal(Vec3{v[0], v[1], v[2]});
    if (kind == 2) motion.axis = host::geom::unitise(frame.toGlobal(Vec3{v[3], v[4], v[5]}), 0.0);
    motion.end = at;
    path->append(motion);
    rapid = false;
    ++motions;
  }
};

}  // namespace

int CLSF_import(tag_t part, const char* name, CLSF_import_message_s* messages) {
  if (!messages || !messages->pool) return -1;
  SETUP* setup = SETUP_ask_current_setup();
  if (part == NULL_TAG || part != PART_ask_work_part() || !setup) {
    add_line(messages, "Nothing imported: there is no work part with a CAM setup.");
    return -1;
  }
  FSPEC spec{};
  const std::string file = name ? name : "";
  if (file.empty() || file.size() >= static_cast<std::size_t>(FSPEC_MAX_LENGTH)) {
    add_line(messages, "Nothing imported: the CLSF file name is not valid.");
    return -1;
  }
  FSPEC_set(&spec, file);
  const int kind = ED_KIND_CLSF;
  int status = 0;
  // The file is read into a scratch work area, dropped afterwards; the
  // current CLSF (unit 1) stays as it is.
  const int unit = 2;
  const bool unit_taken = host::work_area_kind(unit) != 0;
  if (unit_taken) {
    add_line(messages, "Nothing imported: the import work area is in use.");
    return -1;
  }
  ed2000(&unit, &spec, &kind, &status);
  if (status != ED_OK) {
    add_line(messages, "Nothing imported: " + host::work_area_load_message());
    host::work_area_close(unit);
    return -1;
  }
  int imported = 0;
  std::unique_ptr<PathReader> reader;
  CLSF_TP_t current;
  auto finish = [&] {
    if (!reader) return;
    PARAM* operation = setup->create_operation(CAM_CLASS_GMCOP, current.name, nullptr, nullptr, nullptr, nullptr);
    const int motions = reader->motions;
    OPR_set_tool_path(operation, std::move(reader->path));
    std::string line = std::string("Imported ") + current.name + ": " + std::to_string(motions) + " moves";
    line += current.tool[0] ? std::string(", tool ") + current.tool : std::string(", orphan");
    add_line(messages, line);
    ++imported;
    reader.reset();
  };
  host::work_area_visit(unit, [&](const host::WorkRecordView& r) {
    if (is_start(r.text)) {
      finish();
      current = CLSF_TP_t{};
      read_start(r.text, &current);
      reader = std::make_unique<PathReader>();
    } else if (reader && starts_with(r.text, host::cl::Word::end_of_path)) {
      finish();
    } else if (reader) {
      reader->read(r.text);
    }
    return true;
  });
  finish();
  host::work_area_close(unit);
  if (imported == 0) add_line(messages, "No Tool Paths in CLSF");
  return imported;
}

void CLSF_import_output_log(const CLSF_import_message_s* messages) {
  for (const CLSF_import_message_s* block = messages; block; block = block->next)
    for (int i = 0; i < block->line_count; ++i)
      if (block->lines[i]) host::context().appendLog(block->lines[i]);
}

// CL output settings.

void m151(const int* unit, int* cl_type, int* status) {
  if (!cl_type || !status) return;
  *cl_type = 0;
  if (!unit || host::work_area_kind(*unit) == 0) {
    *status = ED_BAD_UNIT;
    return;
  }
  *status = 0;
  // Only the header records at the start of the file are read.
  host::work_area_visit(*unit, [&](const host::WorkRecordView& r) {
    if (!r.text.starts_with("$$") && !r.text.starts_with("Partno") && !r.text.starts_with("Units/")) return false;
    if (const int type = host::cl::settings_of(r.text).cl_type; type >= 0) {
      *cl_type = type;
      return false;
    }
    if (starts_with(r.text, host::cl::Word::bcl_header)) *cl_type = 1;
    if (starts_with(r.text, host::cl::Word::iso_header)) *cl_type = 2;
    return true;
  });
}

void m153(int* cl_type, int* output_type, int* feed_mode) {
  const clsave_s& block = clsave();
  if (cl_type) *cl_type = block.cl_type;
  if (output_type) *output_type = block.output_type;
  if (feed_mode) *feed_mode = block.feed_rate_mode;
}

void m154(const int* cl_type, const int* output_type, const int* feed_mode) {
  if (!cl_type || !output_type || !feed_mode || *cl_type < 0 || *cl_type > 2) {
    ERROR_note(__FILE__, __LINE__, "m154: a CL output type outside 0-2 is refused");
    return;
  }
  clsave_s& block = clsave();
  block.cl_type = *cl_type;
  block.output_type = *output_type;
  block.feed_rate_mode = *feed_mode;
}

int CP_ask_clsf_decimal_place() { return core().decimals; }

void CP_set_clsf_decimal_place(int places) {
  if (places < 0 || places > 9) {
    ERROR_note(__FILE__, __LINE__, "CP_set_clsf_decimal_place: decimal places outside 0-9 are refused");
    return;
  }
  core().decimals = places;
}

// Postprocessing.

namespace {

std::string spec_text(const FSPEC* spec) {
  std::string text;
  if (!host::legacy_fspec_text(spec, &text)) return {};
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool exists_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

void pp02(FSPEC* spec, int* status) {
  if (!status) return;
  *status = -5;
  if (!spec) return;
  // A status other than 0 comes with its reason in words, for the report.
  const auto refuse = [status](int code, const std::string& why) {
    *status = code;
    ERROR_note_status_reason(code, why);
  };
  int check = FM_OK;
  fm1810(spec, &check);
  if (check != FM_OK) return refuse(-5, "The name \"" + host::excerpt(spec_text(spec)) + "\" is not a valid file name.");
  namespace fs = std::filesystem;
  const std::string name = spec_text(spec);
  std::error_code error;
  fs::path found;
  std::string searched;
  if (name.find('/') == std::string::npos) {
    std::vector<fs::path> places = {fs::current_path(error)};
    if (const auto base = host::env_get("ZQII_BASE_DIR")) places.push_back(fs::path(*base) / "mach");
    for (const char* variable : {"ZQII_UTIL", "ZQII_ROOT_DIR"})
      if (const auto dir = host::env_get(variable)) places.push_back(*dir);
    for (const fs::path& place : places) {
      searched += (searched.empty() ? "" : ", ") + place.string();
      if (!place.empty() && exists_file(place / name)) {
        found = place / name;
        break;
      }
    }
    if (found.empty()) found = places.front() / name;
  } else {
    found = fs::absolute(name, error);
  }
  const std::string completed = found.lexically_normal().string();
  if (completed.size() >= static_cast<std::size_t>(FSPEC_MAX_LENGTH))
    return refuse(-5, "The name \"" + host::excerpt(completed) + "\" is too long for a file name.");
  FSPEC_set(spec, completed);
  *status = 0;
  if (exists_file(found)) return;
  refuse(-1, searched.empty() ? "The file \"" + completed + "\" does not exist."
                              : "No file \"" + name + "\" was found in " + searched + ".");
}

void pp01() {
  // No names yet; every choice at its first value, the units those of the
  // MDF, the postprocessor waited for.
  ppcomc_s& block = ppcomc();
  block = ppcomc_s{};
  block.nc_output_choice = block.listing_choice = block.format = block.commentary = 1;
  block.units_code = 7;
  block.run_mode = 1;
}

void pp05(const FSPEC* postprocessor, const FSPEC* input, const FSPEC* mdf, const int* nc_choice,
          const FSPEC* nc_output, const int* listing_choice, const FSPEC* listing_output, const int* format,
          const int* commentary, const int* units) {
  const FSPEC* specs[] = {postprocessor, input, mdf, nc_output, listing_output};
  for (const FSPEC* spec : specs) {
    std::string text;
    if (!spec || !host::legacy_fspec_text(spec, &text)) {
      ERROR_note(__FILE__, __LINE__, "pp05: a file name is missing or too long; nothing is stored");
      return;
    }
  }
  if (!nc_choice || !listing_choice || !format || !commentary || !units) {
    ERROR_note(__FILE__, __LINE__, "pp05: a value is missing; nothing is stored");
    return;
  }
  ppcomc_s& block = ppcomc();
  block.postprocessor = *postprocessor;
  block.input = *input;
  block.mdf = *mdf;
  block.nc_output_choice = *nc_choice;
  block.nc_output = *nc_output;
  block.listing_choice = *listing_choice;
  block.listing_output = *listing_output;
  block.format = *format;
  block.commentary = *commentary;
  block.units_code = *units;
}

void pp50(FSPEC* spec) {
  if (!spec) return;
  if (CLSF_exists()) {
    FSPEC_set(spec, host::work_area_name(kUnit));
    return;
  }
  m157(spec);
}

namespace {
// The graphics window's title shows the CL source file's name (pp50).
const bool kTitleNameSourceRegistered = (host::set_clsf_name_source(pp50), true);
}  // namespace

void pp150(const int* /*argument*/, int* answer) {
  if (!answer) return;
  ppcomc_s& block = ppcomc();
  const std::string post = spec_text(&block.postprocessor);
  const std::string input = spec_text(&block.input);
  if (post.empty() || !exists_file(post)) {
    *answer = 1;
    return;
  }
  if (input.empty() || !exists_file(input)) {
    *answer = 2;
    return;
  }
  const std::size_t dot = input.rfind('.');
  const std::size_t slash = input.rfind('/');
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  FSPEC_set(&block.input_base, has_extension ? input.substr(0, dot) : input);
  *answer = 0;
  // The environment file the postprocessor reads its parameters from.
  const auto auxiliary = host::env_get("ZQII_CAM_AUXILIARY_DIR");
  if (!auxiliary || auxiliary->empty() || auxiliary->front() != '/') return;
  std::string text;
  auto line = [&text](const char* key, const std::string& value) { text += std::string(key) + "=" + value + "\n"; };
  line("POSTPROCESSOR", post);
  line("INPUT", input);
  line("INPUT_BASE", spec_text(&block.input_base));
  line("MDF", spec_text(&block.mdf));
  line("NC_OUTPUT", std::to_string(block.nc_output_choice));
  line("NC_FILE", spec_text(&block.nc_output));
  line("LISTING_OUTPUT", std::to_string(block.listing_choice));
  line("LISTING_FILE", spec_text(&block.listing_output));
  line("UNITS", std::to_string(block.units_code));
  line("FORMAT", std::to_string(block.format));
  line("COMMENTARY", std::to_string(block.commentary));
  if (CLSF_exists()) line("CLSF", host::work_area_name(kUnit));
  try {
    host::write_file_atomically(std::filesystem::path(*auxiliary) / "wsd_env.dat", text);
  } catch (const host::Error&) {
    *answer = 3;
  }
}

bool POSTP_is_clsf_current(const FSPEC* spec) {
  if (!spec || !CLSF_exists()) return false;
  const std::string name = spec_text(spec);
  if (name.empty()) return false;
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path a = fs::absolute(name, error).lexically_normal();
  const fs::path b = fs::absolute(host::work_area_name(kUnit), error).lexically_normal();
  return a == b;
}

bool POSTP_is_local() { return core().local; }

namespace {

int list_cl_output_file(const FSPEC* spec, const char* heading) {
  const std::string name = spec ? spec_text(spec) : std::string();
  if (name.empty() || !exists_file(name)) return 1;
  std::ifstream in(name, std::ios::binary);
  if (!in) return 1;
  int status = 0;
  g510(&status);
  if (status != LISTING_OPEN) return 2;
  struct Close {
    ~Close() { g511(); }
  } close;
  int stop = 0;
  auto put = [&stop](const std::string& line) {
    const int length = static_cast<int>(line.size());
    g512(line.c_str(), &length, &stop);
    return stop == 0;
  };
  if (!put(std::string(heading) + " " + name)) return 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!put(line)) break;
  }
  return 0;
}

}  // namespace

int clf00(const FSPEC* spec) { return list_cl_output_file(spec, "CL FILE"); }
int bcl00(const FSPEC* spec) { return list_cl_output_file(spec, "BCL FILE"); }

// Platform services.

void clkrd(std::int64_t* clock) {
  if (!clock) return;
  const std::int64_t set = core().clock;
  *clock = set != 0
               ? set
               : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                     .count();
}

void clkds(const std::int64_t* clock, char* text) {
  if (!clock || !text) return;
  const std::time_t t = static_cast<std::time_t>(*clock);
  std::tm parts{};
  char out[40] = "00-00-0000";
  if (gmtime_r(&t, &parts) && parts.tm_year + 1900 >= 0 && parts.tm_year + 1900 <= 9999)
    std::snprintf(out, sizeof out, "%02d-%02d-%04d", parts.tm_mday, parts.tm_mon + 1, parts.tm_year + 1900);
  std::memcpy(text, out, 10);
}

const char* ENV_ask_version() { return core().version.c_str(); }

void abtrq(int* requested) {
  if (!requested) return;
  int& polls = core().abort_polls;
  if (polls >= 0) {
    if (polls == 0) ABORT_request_abort();
    --polls;
  }
  *requested = ABORT_ask_abort() ? 1 : 0;
}

void abtcl() {
  ABORT_clear_abort();
  core().abort_polls = -1;
}

void listui_ftn_buffer_text() { LISTUI_buffer_text(); }
void listui_ftn_flush_text() { LISTUI_flush_text(); }

int LISTING_ask_page_length() { return core().page_length; }

// Macro files.

void CFI_ask_directory(const C_MSG_PTR* name, const int* /*kind*/, C_MSG_PTR* directory) {
  if (!directory) return;
  std::string text;
  host::legacy::read_counted(name, text);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  const std::size_t slash = text.rfind('/');
  host::legacy::write_counted(directory, slash == std::string::npos ? std::string() : text.substr(0, slash));
}

void CFI_open_file_try_lower_name(const char* name, const int* mode, const int* type, const int* /*flags*/, int* unit,
                                  int* status) {
  if (!status) return;
  if (!unit || !name || !type) {
    *status = FM_EMPTY;
    return;
  }
  // Macro names come from file contents: they are only ever read.
  if (!mode || *mode != FM_READ) {
    *status = FM_BAD_MODE;
    return;
  }
  std::string text(name);
  // Only the file name is tried in lower case; the directory stays as given.
  std::string lower = text;
  const std::size_t base = lower.rfind('/') == std::string::npos ? 0 : lower.rfind('/') + 1;
  std::transform(lower.begin() + static_cast<std::ptrdiff_t>(base), lower.end(),
                 lower.begin() + static_cast<std::ptrdiff_t>(base), [](unsigned char c) { return std::tolower(c); });
  for (const std::string& candidate : {text, lower}) {
    FSPEC spec{};
    if (candidate.size() >= static_cast<std::size_t>(FSPEC_MAX_LENGTH)) {
      *status = FM_TOO_LONG;
      return;
    }
    FSPEC_set(&spec, candidate);
    const std::size_t slash = candidate.rfind('/');
    const bool has_extension = candidate.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
    int check = FM_OK;
    if (!has_extension) fm1830(&spec, type, &check);
    const int read = FM_READ, no_type = 0;
    fm1010(&spec, &read, &no_type, unit, status);
    if (*status == FM_OK || candidate == lower) return;
  }
}

char* CFI_merge_filespec(const char* directory, const char* name, const int* type) {
  if (!directory || !name || !type || !*name) return nullptr;
  std::string merged = std::string(directory).empty() ? std::string(name) : std::string(directory) + "/" + name;
  FSPEC spec{};
  if (merged.size() >= static_cast<std::size_t>(FSPEC_MAX_LENGTH)) return nullptr;
  FSPEC_set(&spec, merged);
  int check = FM_OK;
  fm1810(&spec, &check);
  if (check != FM_OK) return nullptr;
  const std::size_t slash = merged.rfind('/');
  if (merged.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) {
    fm1830(&spec, type, &check);
    if (check != FM_OK) return nullptr;
  }
  std::string text;
  host::legacy_fspec_text(&spec, &text);
  char* out = new char[text.size() + 1];
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

void CFI_free(char* text) { delete[] text; }

void PART_ask_fspec_of_part(tag_t part, FSPEC* spec, int* status) {
  if (!status) return;
  if (!spec || part == NULL_TAG || part != PART_ask_work_part()) {
    *status = -1;
    return;
  }
  const std::string name = PART_ask_display_name(part, PART_DISPLAY_FULL);
  if (name.size() >= static_cast<std::size_t>(FSPEC_MAX_LENGTH)) {
    *status = -2;
    return;
  }
  FSPEC_set(spec, name);
  *status = 0;
}

clscon_s& clscon() { return core().control; }

namespace {

struct ClsfOrderedPath {
  std::string tool;
  std::vector<std::string> records;  // start through END-OF-PATH
  bool closed = false;
};

bool clsf_is_motion(std::string_view text) { return host::cl::is_move(host::cl::word_of(text)); }

// Puts the texts in place of every record of the work area, numbered by it.
void clsf_replace_texts(const std::vector<std::string>& texts) {
  ED_descriptor d{};
  int kind = 0, status = 0;
  ed02(&kUnit, &d, &kind);
  const std::vector<host::WorkRecord> old = host::work_area_records(kUnit);
  if (!old.empty()) ed35(&kUnit, &d, &old.front().handle, &old.back().handle, &status);
  ed03(&kUnit, &d, &status);
  ED_handle at = d.head, made;
  for (const std::string& text : texts) {
    if (!host::work_area_insert_after(kUnit, at, text, &made)) return;
    at = made;
  }
  CLSF_resequence(10.0, 10.0);
}

}  // namespace

void cls500(int* status) {
  if (!status) return;
  if (!CLSF_exists()) {
    *status = CLS500_WORK_FILE;
    return;
  }
  std::vector<std::string> head, tail;
  std::vector<ClsfOrderedPath> paths;
  host::work_area_visit(kUnit, [&](const host::WorkRecordView& r) {
    const std::string text(r.text);
    if (is_start(r.text)) {
      ClsfOrderedPath path;
      CLSF_TP_t fields;
      read_start(r.text, &fields);
      path.tool = fields.tool;
      path.records.push_back(text);
      paths.push_back(std::move(path));
    } else if (!paths.empty() && !paths.back().closed) {
      paths.back().records.push_back(text);
      if (starts_with(r.text, host::cl::Word::end_of_path)) paths.back().closed = true;
    } else {
      (paths.empty() ? head : tail).push_back(text);
    }
    return true;
  });
  if (paths.empty()) {
    *status = CLS500_NO_PATHS;
    return;
  }
  for (const ClsfOrderedPath& p : paths)
    if (!p.closed) {
      *status = CLS500_MISSING_EOP;
      return;
    }
  const clscon_s& c = core().control;
  std::vector<std::string>& errors = core().ordering_errors;
  errors.clear();
  // Which paths change the tool.
  std::vector<bool> change(paths.size(), false);
  std::string loaded;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (paths[i].tool.empty()) continue;
    change[i] = paths[i].tool != loaded;
    loaded = paths[i].tool;
  }
  auto next_change = [&](std::size_t i) -> std::string {
    for (std::size_t k = i + 1; k < paths.size(); ++k)
      if (change[k]) return paths[k].tool;
    return {};
  };
  std::vector<std::string> out = head;
  const std::size_t last = paths.size() - 1;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    ClsfOrderedPath& p = paths[i];
    if (p.tool.empty())
      for (const std::string& r : p.records)
        if (clsf_is_motion(r)) {
          CLSF_TP_t fields;
          read_start(p.records.front(), &fields);
          errors.push_back(std::string("ORPHAN ") + fields.name + ": MOTION WITHOUT A TOOL");
          break;
        }
    // The end-of-path commands: after the last motion, before END-OF-PATH.
    std::size_t last_motion = 0;
    for (std::size_t k = 0; k < p.records.size(); ++k)
      if (clsf_is_motion(p.records[k])) last_motion = k;
    const bool followed_by_change = i < last && change[i + 1];
    bool keep_end = true;
    switch (c.end_of_path) {
      case 1: keep_end = i != last; break;
      case 2: keep_end = followed_by_change; break;
      case 3: keep_end = followed_by_change || i == last; break;
      case 4: keep_end = i == last; break;
      case 5: keep_end = false; break;
      default: break;
    }
    for (std::size_t k = 0; k < p.records.size(); ++k) {
      const std::string& r = p.records[k];
      const bool end_command = last_motion > 0 && k > last_motion && k + 1 < p.records.size();
      if (end_command && !keep_end) continue;
      if (!change[i] && starts_with(r, host::cl::Word::load_tool)) {
        if (c.duplicates == 1) continue;
        if (c.duplicates == 3) out.push_back("TMARK");
        if (c.duplicates == 2 || c.duplicates == 3) {
          out.push_back("SET/ADJUST");
          continue;
        }
      }
      out.push_back(r);
      if (k == 0 && change[i]) {
        const std::string next = next_change(i);
        if (!next.empty() && (c.preselection == 1 || (c.preselection == 2 && i != 0)))
          out.push_back("SELECT/TOOL," + next);
        if (c.verify == 1) out.push_back("VERIFY/TOOL," + p.tool);
      }
    }
  }
  out.insert(out.end(), tail.begin(), tail.end());
  clsf_replace_texts(out);
  core().control.file_flag = 1;
  const std::string name = host::work_area_name(kUnit);
  const std::size_t n = std::min<std::size_t>(name.size(), ED_NAME_CHARS);
  std::memcpy(core().control.file_name, name.data(), n);
  core().control.file_name[n] = '\0';
  *status = errors.empty() ? CLS500_DONE : CLS500_ERRORS;
}

void cls595() {
  host::ListingDevice device;
  listUIaddLine("OPTIMIZATION/ORDERING ERRORS");
  for (const std::string& e : core().ordering_errors) listUIaddLine(e);
}

void wf110(const char* name) { core().wf110_names.emplace_back(name ? name : ""); }

void cls001() { ++core().preparations.cls001; }
void um0001() { ++core().preparations.um0001; }

void CP_set_toolpath_listing_mode(bool full_macro, bool full_tool_path) {
  const int first = LEGACY_EXPANSION_FIRST_BIT, width = LEGACY_EXPANSION_WIDTH;
  const int mode = full_macro && full_tool_path ? CLSF_EXPAND_MODE_BOTH
                   : full_macro                 ? CLSF_EXPAND_MODE_MACROS
                   : full_tool_path             ? CLSF_EXPAND_MODE_PATHS
                                                : CLSF_EXPAND_MODE_NONE;
  mbtin(&first, &width, &mode);
}

int invesk() { return core().part_programming ? 1 : 0; }
bool VESK_in_batch() { return core().part_programming && core().batch; }

namespace host {

const std::vector<std::string>& wf110_names() { return core().wf110_names; }
ClsfPreparations clsf_preparations() { return core().preparations; }
void set_part_programming(bool running, bool batch) {
  core().part_programming = running;
  core().batch = running && batch;
}

void set_clock(std::int64_t seconds) { core().clock = seconds; }
void set_version_text(const std::string& version) { core().version = version; }
void abort_after_polls(int polls) { core().abort_polls = polls < 0 ? -1 : polls; }
void set_listing_page_length(int lines) {
  if (lines < 1) {
    ERROR_note(__FILE__, __LINE__, "set_listing_page_length: a page holds at least one line");
    return;
  }
  core().page_length = lines;
}
void set_postprocessing_local(bool local) { core().local = local; }
void set_clsf_write_refused(bool refused) { core().write_refused = refused; }
int clsf_retrievals() { return core().retrievals; }
CLSF_retrieve_s last_clsf_retrieval() { return core().retrieved; }

}  // namespace host
