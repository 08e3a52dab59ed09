#include "demo_session.hpp"

#include <cstring>
#include <ostream>

#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/object_ids.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"

namespace demo {
namespace {

// The library's entry points, looked up by name: the demo host does not link it.
struct SessionEntries {
  void (*install_session)(UI_ZID_arssion_s*) = nullptr;
  UI_CAM_ui_objects_s* (*ask_index_att)() = nullptr;
  UI_PARAM_s* (*create_ui_obj)(PARAM*, CMEM_pool_s*) = nullptr;
  void (*param_init_class)() = nullptr;
  UI_PARAM_descriptor_s* (*param_ask_descriptor)() = nullptr;
};

SessionEntries g_entries;

template <class F>
bool look_up(const SymbolLookup& symbol, const char* name, F& function) {
  function = reinterpret_cast<F>(symbol(name));
  return function != nullptr;
}

// The host's creator of parameter dialogs: a UI_PARAM dialog over the object,
// in the pool the caller gives.
UI_PARAM_s* create_param_dialog(CMEM_pool_s* pool, PARAM* object) {
  g_entries.param_init_class();
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, g_entries.param_ask_descriptor()->entries, __FILE__, __LINE__);
  dialog->param = object;
  return dialog;
}

struct CreatorRow {
  int class_id;
  const char* icon;
  UI_CAM_creator_fn creator;
};

// What the host registers at start-up: groups and milling operations get
// parameter dialogs, tools only an icon.
constexpr CreatorRow kCreatorRows[] = {
    {CAM_CLASS_NCGRP, "group", create_param_dialog},
    {CAM_CLASS_MILL_OPER, "mill_planar", create_param_dialog},
    {CAM_CLASS_CUTTER, "mill_tool", nullptr},
};

void fill_creator_table(UI_CAM_ui_objects_s* table) {
  int row = 0;
  for (const auto& r : kCreatorRows) {
    table[row].class_id = r.class_id;
    host::copy_bounded(table[row].icon, sizeof table[row].icon, r.icon);
    table[row].creator = r.creator;
    ++row;
  }
  table[row].class_id = UI_CAM_kEndRow;
}

void create_and_report(PARAM* object, CMEM_pool_s* pool, std::ostream& out) {
  UI_PARAM_s* dialog = g_entries.create_ui_obj(object, pool);
  out << "dialog object of " << object->name() << ": ";
  if (!dialog) {
    out << "none (no creator for its class)\n";
    return;
  }
  out << "class " << dialog->head.descriptor[0].class_number << ", edits "
      << (dialog->param ? dialog->param->name() : std::string("nothing")) << "\n";
}

}  // namespace

bool run_session_demonstration(const SymbolLookup& symbol, std::ostream& out) {
  UI_CAM_ui_objects_s* (*ask_index_att)() = nullptr;
  if (!look_up(symbol, "UI_ZID_art_session", g_entries.install_session) ||
      !look_up(symbol, "UI_ZID_arssion_ask_index_att", ask_index_att) ||
      !look_up(symbol, "UI_CAM_create_ui_obj", g_entries.create_ui_obj) ||
      !look_up(symbol, "UI_PARAM_init_class", g_entries.param_init_class) ||
      !look_up(symbol, "UI_PARAM_ask_descriptor", g_entries.param_ask_descriptor)) {
    out << "the library does not offer the CAM session entry points\n";
    return false;
  }
  g_entries.ask_index_att = ask_index_att;

  UI_SETUP_s setup_record{};
  UI_ZID_arssion_s session{};
  session.ui_setup = &setup_record;
  g_entries.install_session(&session);
  fill_creator_table(g_entries.ask_index_att());
  out << "CAM session installed, " << std::size(kCreatorRows) << " classes in the creator table\n";

  PARAM* operation = PARAM_create(CAM_CLASS_MILL_OPER);
  operation->set_name("FACE_MILLING");
  PARAM* tool = PARAM_create(CAM_CLASS_CUTTER);
  tool->set_name("END_MILL_D10");
  {
    host::PoolGuard pool("demo session dialogs");
    create_and_report(operation, pool.get(), out);
    create_and_report(tool, pool.get(), out);
  }
  OM_delete_object(tool);
  OM_delete_object(operation);
  g_entries.install_session(nullptr);
  return true;
}

}  // namespace demo
