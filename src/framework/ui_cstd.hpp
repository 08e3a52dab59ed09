// The custom-item dialog class UI_CSTD: the root descriptor class of every
// item dialog of the library. A dialog is a list of item ids; each id is served
// by five operations (create data, load, build toolkit entries, store,
// activate) reached through the class table, and the class runs the dialog
// over them. Derived classes copy this table, override entries and append
// their own after entry 112.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/cam/items_list.hpp"
#include "host/object.hpp"
#include "host/pool.hpp"
#include "host/toolkit/items.hpp"

// ---------------------------------------------------------------------------
// Item lists

// Entries of item lists (CAM_item_id_s) and the lists (CAM_items_list_s)
// are records passed between libraries: host/cam/items_list.hpp.

// Generic layout and value items of every dialog.
enum UI_CSTD_generic_item_t : int {
  UI_CSTD_ITEM_SEPARATOR = 1000,
  UI_CSTD_ITEM_CENTER_LABEL = 1001,
  UI_CSTD_ITEM_START_SCROLL = 1002,
  UI_CSTD_ITEM_END_SCROLL = 1003,
  UI_CSTD_ITEM_START_GROUP = 1004,
  UI_CSTD_ITEM_END_GROUP = 1005,
  UI_CSTD_ITEM_INTEGER = 1006,
  UI_CSTD_ITEM_DOUBLE = 1007,
  UI_CSTD_ITEM_STRING = 1008,
  UI_CSTD_ITEM_TOGGLE = 1009,
  UI_CSTD_ITEM_START_PAGE = 1010,
  UI_CSTD_ITEM_END_PAGE = 1011,
  UI_CSTD_ITEM_START_MORE_LESS = 1012,
  UI_CSTD_ITEM_END_MORE_LESS = 1013,
  UI_CSTD_ITEM_ALL_PARAMETERS = 1014,
  UI_CSTD_ITEM_PICTURE = 1015,
  UI_CSTD_ITEM_CENTER_PIXMAP = 1016,
  UI_CSTD_ITEM_START_COLLAPSIBLE = 1017,
  UI_CSTD_ITEM_END_COLLAPSIBLE = 1018,
  UI_CSTD_ITEM_START_COLLAPSIBLE_2 = 1019,
};

// Parameter items that the run loop looks for.
constexpr int UI_PARAM_ITEM_MCS = 4003;
constexpr int UI_PARAM_ITEM_PATH_ACTIONS = 4127;
constexpr int UI_PARAM_ITEM_AUTO_AUX_FLOOR = 4199;
constexpr int UI_GM_ITEM_IGNORE_MEMBERS = 59;

// Group editing of operation dialogs: the run shows the four "Select ...
// Group" items of a list as one "Group Editing - Tool, Geometry, Method" item.
constexpr int UI_OPER_ITEM_GROUP_EDITING = 2024;
constexpr int UI_OPER_ITEM_SELECT_PROGRAM_GROUP = 2028;
constexpr int UI_OPER_ITEM_SELECT_METHOD_GROUP = 2029;
constexpr int UI_OPER_ITEM_SELECT_TOOL_GROUP = 2030;
constexpr int UI_OPER_ITEM_SELECT_GEOMETRY_GROUP = 2031;

inline bool UI_OPER_is_group_select_item(int id) {
  return id >= UI_OPER_ITEM_SELECT_PROGRAM_GROUP && id <= UI_OPER_ITEM_SELECT_GEOMETRY_GROUP;
}

constexpr int UI_CSTD_kClassNumber = 54;
constexpr int UI_CSTD_kEntries = 113;
constexpr int UI_CSTD_kMaxDialogItems = 400;   // toolkit entries a dialog may hold
constexpr int UI_CSTD_kRunEntries = 410;       // size of the run's toolkit entry array
constexpr int UI_CSTD_kNoIndex = -939;         // toolkit index not set
constexpr int UI_CSTD_kLabelSize = 132;
constexpr int UI_CSTD_kDefaultMaxItems = 100;

// Dialog-level callback reasons of entry 66.
using ZQUI_CB_REASON = int;
using ZQUI_CB_RESPONSE = int;
constexpr ZQUI_CB_REASON ZQUI_CB_REASON_OK_APPLY = 7;  // OK or Apply; a callback answering 0 refuses it
constexpr ZQUI_CB_REASON ZQUI_CB_REASON_SETUP = 23;    // the dialog is set up and about to be shown

// ---------------------------------------------------------------------------
// Instances

struct UI_CSTD_custom_item_s {
  CAM_item_id_s* id;  // entry of the caller's list (not copied: it must outlive the run)
  int first_index;
  int last_index;
  void* data;
  unsigned char modified;
  int created;
};

using UI_CSTD_callback_fn = int (*)(DLG_cb_data_s* cb_data, void* client_data, MT_call_data_s* call_data);

struct UI_CSTD_callback_s {
  int reason;
  UI_CSTD_callback_fn callback;
  void* client_data;
  UI_CSTD_callback_s* next;
};

struct UI_CSTD_s {
  DescriptorWord* descriptor;
  UI_CSTD_custom_item_s* items;
  int item_count;
  int max_items;
  CMEM_pool_s* pool;
  unsigned char has_container;
  unsigned char rebuild_dialog;
  int active_page;
  UI_CSTD_callback_s* callback_list;
  DLG_cb_data_s* cb_data;
};

using UI_CSTD_descriptor_s = DescriptorTable<UI_CSTD_kEntries>;
using UI_CSTD_trailer_fn = int (*)(UI_CSTD_s* dialog, MT_item_s* entries, int index);

// ---------------------------------------------------------------------------
// Typed class-table entries: DescriptorEntry<N>::type is the signature of
// entry N. Derived classes add specialisations for the entries they append.

// Entries from 120 on belong to a family of classes (operations, tools): the
// same number means a different operation in each, so a family's entries are
// specialised under its own tag and read with it.
struct UI_CSTD_class_entries;

template <int N, class Family = UI_CSTD_class_entries>
struct DescriptorEntry;

#define UI_CSTD_DEFINE_ENTRY(N, ...) \
  template <>                        \
  struct DescriptorEntry<N> {        \
    using type = __VA_ARGS__;        \
  }
#define UI_CSTD_DEFINE_FAMILY_ENTRY(Family, N, ...) \
  template <>                                       \
  struct DescriptorEntry<N, Family> {               \
    using type = __VA_ARGS__;                       \
  }

UI_CSTD_DEFINE_ENTRY(1, int (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_ENTRY(2, void (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_ENTRY(26, UI_CSTD_s* (*)(UI_CSTD_s*, CMEM_pool_s*));
UI_CSTD_DEFINE_ENTRY(48, void (*)(UI_CSTD_s*, int max_items, CMEM_pool_s*));
UI_CSTD_DEFINE_ENTRY(49, UI_CSTD_custom_item_s* (*)(UI_CSTD_s*, int item_id));
UI_CSTD_DEFINE_ENTRY(50, int (*)(UI_CSTD_s*, CAM_item_id_s*, int count, UI_CSTD_trailer_fn, const char* title,
                                 const char* cue, const char* help_context));
UI_CSTD_DEFINE_ENTRY(51, int (*)(UI_CSTD_s*, const char* title, const char* cue, const char* help_context));
UI_CSTD_DEFINE_ENTRY(52, int (*)(UI_CSTD_s*, CAM_item_id_s*, int count));
UI_CSTD_DEFINE_ENTRY(54, void* (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_ENTRY(55, CAM_items_list_s* (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_ENTRY(56, bool (*)(UI_CSTD_s*, int item_id, int* first_index, int* last_index, void** data));
UI_CSTD_DEFINE_ENTRY(57, int (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_ENTRY(58, int (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_ENTRY(59, void* (*)(UI_CSTD_s*, int item_id));
UI_CSTD_DEFINE_ENTRY(60, bool (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_ENTRY(61, void (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_ENTRY(62, int (*)(UI_CSTD_s*, int item_id, char* label /* 132 characters */));
UI_CSTD_DEFINE_ENTRY(63, UI_CSTD_custom_item_s* (*)(UI_CSTD_s*, int index));
UI_CSTD_DEFINE_ENTRY(64, int (*)(UI_CSTD_s*, CAM_item_id_s*, int count, UI_CSTD_trailer_fn, const char* title,
                                 const char* cue, const char* help_context));
UI_CSTD_DEFINE_ENTRY(65, void (*)(UI_CSTD_s*, int answer));
UI_CSTD_DEFINE_ENTRY(66, bool (*)(UI_CSTD_s*, ZQUI_CB_REASON, UI_CSTD_callback_fn, void* client_data));
UI_CSTD_DEFINE_ENTRY(80, int (*)(UI_CSTD_s*, MT_item_s* entries, int index, int* answer));
UI_CSTD_DEFINE_ENTRY(81, int (*)(UI_CSTD_s*, MT_item_s* entries, int index));
UI_CSTD_DEFINE_ENTRY(82, void* (*)(UI_CSTD_s*, UI_CSTD_custom_item_s*));
UI_CSTD_DEFINE_ENTRY(83, int (*)(UI_CSTD_s*, UI_CSTD_custom_item_s*));
UI_CSTD_DEFINE_ENTRY(84, int (*)(UI_CSTD_s*, UI_CSTD_custom_item_s*));
UI_CSTD_DEFINE_ENTRY(85, int (*)(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s*, int index));
UI_CSTD_DEFINE_ENTRY(86, int (*)(UI_CSTD_s*, UI_CSTD_custom_item_s*, int answer));
UI_CSTD_DEFINE_ENTRY(87, int (*)(UI_CSTD_s*, CAM_item_id_s*, int count));
UI_CSTD_DEFINE_ENTRY(88, void (*)(UI_CSTD_s*, int error_code));
UI_CSTD_DEFINE_ENTRY(89, void (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_ENTRY(90, void (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_ENTRY(91, int (*)(UI_CSTD_s*, MT_item_s* entries, int index));
UI_CSTD_DEFINE_ENTRY(92, void (*)(UI_CSTD_s*));

// Entry 1, the list operation of the class (and of other descriptor classes
// derived from the base object class, which place it in their own tables):
// runs the base object class's list operation on the object and answers its
// result.
extern "C" int UI_CSTD__list(UI_CSTD_s* object);

// Entry N of a class table, typed; null when the class offers none.
template <int N, class Family = UI_CSTD_class_entries>
typename DescriptorEntry<N, Family>::type descriptor_entry(const DescriptorWord* table) {
  return reinterpret_cast<typename DescriptorEntry<N, Family>::type>(table[N].operation);
}

template <int N, class Family = UI_CSTD_class_entries>
void set_descriptor_entry(DescriptorWord* table, typename DescriptorEntry<N, Family>::type fn) {
  table[N].operation = reinterpret_cast<void (*)()>(fn);
}

// Entry N of the instance's own class.
template <int N, class Family = UI_CSTD_class_entries>
typename DescriptorEntry<N, Family>::type UI_CSTD_entry(const UI_CSTD_s* dialog) {
  return descriptor_entry<N, Family>(dialog->descriptor);
}

// Steps 1 and 3-5 of a class set-up (the caller sets its parent up first):
// answers false when the class was already set up; otherwise copies the
// parent's entries, writes the class number, notes the parent in the host's
// chain of classes (so that a dialog's ancestry is known from its table
// alone), sets the initialised flag and answers true, after which the caller
// writes its own entries. Classes of other libraries use it too.
template <std::size_t N>
bool begin_class_setup(DescriptorTable<N>& table, const DescriptorWord* parent, std::size_t parent_entries,
                       int class_number) {
  if (table.initialised) return false;
  std::memcpy(table.entries, parent, sizeof(DescriptorWord) * (parent_entries < N ? parent_entries : N));
  table.entries[0].class_number = class_number;
  host::note_class_parent(table.entries, parent);
  table.initialised = 1;
  return true;
}

// ---------------------------------------------------------------------------
// Class functions and services

// Exported with C names: other libraries (and the host) derive their dialog
// classes from this table after loading the library.
extern "C" void UI_CSTD_init_class();
extern "C" UI_CSTD_descriptor_s* UI_CSTD_ask_descriptor();

// Allocates an instance record of type T (a UI_CSTD_s head followed by the
// class's own fields) in the pool dedicated to the dialog, pointing at the
// class table, with `max_items` 100.
template <class T>
T* UI_CSTD_new_instance(CMEM_pool_s* pool, DescriptorWord* table, const char* file, int line) {
  T* instance = host::pool_new<T>(pool, file, line);
  UI_CSTD_s* head = reinterpret_cast<UI_CSTD_s*>(instance);
  head->descriptor = table;
  head->pool = pool;
  head->max_items = UI_CSTD_kDefaultMaxItems;
  head->active_page = -1;
  return instance;
}

UI_CSTD_custom_item_s* UI_CSTD__ask_item_by_index(UI_CSTD_s* dialog, int index);
int UI_CSTD__ask_item_first_index(UI_CSTD_s* dialog, int item_id);
// The position of the custom item that refused the dialog's last store of
// all values (entry 57); -1 when every item stored or it is not known.
int UI_CSTD__refused_store_item(const UI_CSTD_s* dialog);
ZQUI_CB_RESPONSE UI_CSTD__execute_callbacks(UI_CSTD_s* dialog, DLG_cb_data_s* cb_data, MT_call_data_s* call_data,
                                            ZQUI_CB_REASON reason);

// The UI_CSTD entries as plain functions, for derived classes' tables and
// for overrides that reach the inherited behaviour through this class.
int UI_CSTD_run(UI_CSTD_s* dialog, CAM_item_id_s* items, int count, UI_CSTD_trailer_fn trailer, const char* title,
                const char* cue, const char* help_context);
int UI_CSTD_run_simple(UI_CSTD_s* dialog, CAM_item_id_s* items, int count, UI_CSTD_trailer_fn trailer,
                       const char* title, const char* cue, const char* help_context);
int UI_CSTD_run_display_only(UI_CSTD_s* dialog, CAM_item_id_s* items, int count);

// Sets a list entry's id and label (label cut to 131 characters).
void UI_CSTD_set_item_id(CAM_item_id_s* entry, int id, const char* label);

// Dialog-level Apply hooks of items. The area that serves an item acting on
// the dialog's Apply registers the hook (its class's init does); a run whose
// item list holds the item adds the hook as a toolkit Apply callback with the
// dialog as client data, once however often the item is listed. Registering
// again replaces the hook; null takes the registration back.
void UI_CSTD_register_apply_hook(int item_id, MT_callback_fn hook);
MT_callback_fn UI_CSTD_ask_apply_hook(int item_id);
