/*
 * Builds two panels beside a navigator, each with a tree manager, a tree list and a panel dialog,
 * and hands both to the application object. The constructor creates and wires them, then publishes
 * the instance through a file-level pointer that current() returns. The destructor withdraws that
 * pointer and the application's references before it deletes the panels, so the application object
 * must outlive this one.
 */
#include "navigator_panels.hpp"

#include "host/om/object_model.hpp"
#include "host/toolkit/panel.hpp"
#include "host/toolkit/tree_dialog.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_dependency.hpp"
#include "navigator/ui_ont_details.hpp"

namespace demo {
namespace {
NavigatorPanels* g_current = nullptr;

// The cast is valid only because the constructor registers this callback with the details panel
// itself as the client data.
void apply_details(TL_tree_list*, void* data) { static_cast<ZQS::UI_ONT_inheritance_panel*>(data)->ApplyData(); }
}  // namespace

struct NavigatorPanels::Panels {
  ZQS::UI_ONT_dependency_panel* dependency = nullptr;
  ZQS::UI_ONT_inheritance_panel* details = nullptr;
};

NavigatorPanels::NavigatorPanels(ZQS::UI_ONT_app* app) : app_(app), panels_(new Panels) {
  // The dependency panel: its tree list in a panel dialog of its own.
  panels_->dependency = ZQS::UI_ONT_dependency_panelFactory::create(app);
  ZQTL_tree_manager_s* dependency_manager = ZQTL_create_tree_manager(panels_->dependency);
  ZQTL_set_title(dependency_manager, "Operation Navigator - Dependencies");
  dependency_list_ = ZQTL_create_tree_list(dependency_manager);
  DLG_cb_data_s cb;
  // The two nulls leave this dialog without an apply callback or client data, unlike the details
  // dialog below.
  cb.dialog = TL_create_panel_dialog(dependency_list_, "Operation Navigator - Dependencies", nullptr, nullptr);
  panels_->dependency->AddDialog(dependency_list_, &cb);
  app->SetDependencyWindow(panels_->dependency);

  // The details panel, with its OK button.
  panels_->details = ZQS::UI_ONT_inheritance_panelFactory::Create(nullptr, 0);
  panels_->details->SetTreeManager(ZQTL_create_tree_manager(panels_->details));
  ZQTL_set_title(panels_->details->GetTreeManager(), "Operation Navigator - Details");
  details_list_ = ZQTL_create_tree_list(panels_->details->GetTreeManager());
  ZQTL_show_tree_list(panels_->details->GetTreeManager(), details_list_);
  TL_create_panel_dialog(details_list_, "Operation Navigator - Details", apply_details, panels_->details);
  panels_->details->SetOkIndex(TL_PANEL_OK_ITEM);
  panels_->details->Initialize();
  app->SetInheritanceWindow(panels_->details);
  app->SetPopulateSecondaryWindows(true);
  // Set last, so current() never returns an instance whose lists are still null.
  g_current = this;
}

NavigatorPanels::~NavigatorPanels() {
  g_current = nullptr;
  // Clearing both windows first keeps the application from holding pointers to the objects deleted
  // below.
  app_->SetDependencyWindow(nullptr);
  app_->SetInheritanceWindow(nullptr);
  TL_delete_panel_dialog(details_list_);
  OM_delete_object(panels_->details);
  OM_delete_object(panels_->dependency);
  delete panels_;
}

NavigatorPanels* NavigatorPanels::current() { return g_current; }

}  // namespace demo
