// The navigator framework's module root, which tells observers of the
// model's objects, its preview box, and a navigator's filters by name.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/cam/features.hpp"
#include "host/nav/module_root.hpp"
#include "host/nav/navigator.hpp"
#include "host/nav/preview.hpp"
#include "host/om/framework_classes.hpp"
#include "host_test.hpp"

namespace {

using host::testing::HostTest;

// An observer that writes down what it heard.
struct Listener : ZQS::UI::IObserver {
  std::vector<std::string> heard;
  void OnObjectCreated(ZQS::OM::TaggedObject* object) override { note("created", object); }
  void OnObjectChanged(ZQS::OM::TaggedObject* object) override { note("changed", object); }
  void OnObjectDeleted(ZQS::OM::TaggedObject* object) override { note("deleted", object); }
  void note(const char* what, const ZQS::OM::TaggedObject* object) {
    heard.push_back(std::string(what) + " " + std::to_string(object->GetTag()));
  }
};

class NavModuleRootTest : public HostTest {
 protected:
  NavModuleRootTest()
      : root(static_cast<ZQS::Nav::NavigatorModuleRoot*>(
            ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_NAV_MODULE_ROOT, ZQS::OM::kObjectMemory))) {}
  ~NavModuleRootTest() override { OM_delete_object(root); }
  ZQS::Nav::NavigatorModuleRoot* root;
};

TEST_F(NavModuleRootTest, AnObjectSomeoneWatchesReachesItsWatchersThenTheOtherObservers) {
  Listener by_class, by_object, bystander;
  root->RegisterObserver(&bystander);
  root->ObserveClass(OM_CLASS_NCFEAT, &by_class);
  ZQS::NCFEAT* hole = MFM_ask_feature(MFM_create_feature("HOLE", "HOLE_1"));
  ZQS::NCFEAT* pocket = MFM_ask_feature(MFM_create_feature("POCKET", "POCKET_1"));
  root->ObserveObject(pocket->GetTag(), &by_object);
  const std::string h = std::to_string(hole->GetTag()), p = std::to_string(pocket->GetTag());

  root->NotifyObjectCreated(hole);
  root->NotifyObjectChanged(pocket);
  root->NotifyObjectDeleted(pocket);
  EXPECT_EQ(by_class.heard, (std::vector<std::string>{"created " + h, "changed " + p, "deleted " + p}));
  EXPECT_EQ(by_object.heard, (std::vector<std::string>{"changed " + p, "deleted " + p}));
  EXPECT_EQ(bystander.heard, by_class.heard) << "a registered observer hears what anyone watches";
  EXPECT_TRUE(root->IsObservedObject(hole->GetTag()));

  // Nobody watches the features' class any more: the hole reaches no one.
  root->StopObservingClass(OM_CLASS_NCFEAT, &by_class);
  root->NotifyObjectChanged(hole);
  EXPECT_EQ(bystander.heard.size(), 3u);
  EXPECT_FALSE(root->IsObservedObject(hole->GetTag()));
  EXPECT_TRUE(root->IsObservedObject(pocket->GetTag()));
  root->StopObservingObject(pocket->GetTag(), &by_object);
  EXPECT_TRUE(root->ObservedObjects(&by_object).empty());
  EXPECT_FALSE(root->IsObservedObject(pocket->GetTag()));
}

TEST_F(HostTest, ThePreviewBoxShowsAPostedImageOrAPartsPreviewAndIgnoresADeletedBox) {
  NAV_preview_s* box = NAV_create_preview_dialog(nullptr);
  EXPECT_EQ(host::nav::preview_box_count(), 1);
  NAV_preview_part(box, "/parts/block.prt", "images/preview");
  EXPECT_EQ(host::nav::preview_state(box).image, "/parts/images/preview/block.jpg");
  EXPECT_EQ(host::nav::preview_state(box).part_file, "/parts/block.prt");
  NAV_preview_post_part(box, "/images/HOLE.tif");
  EXPECT_EQ(host::nav::preview_state(box).image, "/images/HOLE.tif");
  EXPECT_EQ(host::nav::preview_state(box).part_file, "");
  NAV_clear_preview(box);
  EXPECT_EQ(host::nav::preview_state(box).image, "");
  EXPECT_EQ(host::nav::preview_state(box).clears, 1);
  NAV_delete_preview_dialog(box);
  EXPECT_EQ(host::nav::preview_box_count(), 0);
  // A box that is gone is nobody's to draw in (the sanitizer build reports
  // any write into it).
  NAV_preview_post_part(box, "/images/HOLE.tif");
  NAV_clear_preview(box);
}

TEST_F(HostTest, ANavigatorFindsItsFiltersByTheirNameAsTheyAreNowTheFirstAddedFirst) {
  auto* nav = static_cast<ZQS::Nav::Navigator*>(
      ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_NAV_NAVIGATOR, ZQS::OM::kObjectMemory));
  auto make = [](const char* name) {
    auto* f = static_cast<ZQS::Nav::NavigatorFilter*>(
        ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_NAV_FILTER, ZQS::OM::kObjectMemory));
    f->InitCreate(name);
    return f;
  };
  ZQS::Nav::NavigatorFilter* mill = make("MCS_MILL");
  ZQS::Nav::NavigatorFilter* side = make("MCS_SIDE");
  ZQS::Nav::NavigatorFilter* loose = make("LOOSE");
  nav->AddFilter(mill);
  nav->AddFilter(side);
  nav->AddFilter(mill);  // added once only
  EXPECT_EQ(nav->GetNumberOfFilters(), 2);
  EXPECT_EQ(nav->FindFilter("MCS_MILL"), mill);
  EXPECT_EQ(nav->FindFilter("MCS_SIDE"), side);
  EXPECT_EQ(nav->FindFilter("LOOSE"), nullptr) << "a filter not added is no navigator's";
  EXPECT_EQ(nav->FindFilter(nullptr), nullptr);

  // Renamed: found by its new name only; two of one name: the first added.
  side->SetName("MCS_MILL");
  EXPECT_EQ(nav->FindFilter("MCS_SIDE"), nullptr);
  EXPECT_EQ(nav->FindFilter("MCS_MILL"), mill);
  mill->SetName("MCS_OLD");
  EXPECT_EQ(nav->FindFilter("MCS_MILL"), side);
  mill->SetName("MCS_MILL");
  EXPECT_EQ(nav->FindFilter("MCS_MILL"), mill) << "the first added wins whatever the order of renames";
  nav->RemoveFilter(mill);
  EXPECT_EQ(nav->FindFilter("MCS_MILL"), side);
  mill->SetName("MCS_GONE");  // no longer the navigator's: nothing to find
  EXPECT_EQ(nav->FindFilter("MCS_GONE"), nullptr);
  nav->RemoveFilter(loose);  // not added: nothing happens
  EXPECT_EQ(nav->GetNumberOfFilters(), 1);
  OM_delete_object(mill);
  OM_delete_object(loose);
  OM_delete_object(nav);  // takes its filters along
}

// A view finds its columns by title: the first placed of a title, the one
// given a title last when it is set again, by a title one column gives up
// the first other column holding it, else none; a column given the title it
// has (a header set with each row) stays found.
TEST_F(HostTest, AViewFindsAColumnByTheTitleItWasLastGiven) {
  auto* view = static_cast<ZQS::Nav::NavigatorView*>(
      ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_NAV_NAVIGATOR_VIEW, ZQS::OM::kObjectMemory));
  view->InitCreate(nullptr, "Columns");
  auto make = [view](const char* title) {
    auto* c = static_cast<ZQS::Nav::NavigatorColumn*>(
        ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_NAV_NAVIGATOR_COLUMN, ZQS::OM::kObjectMemory));
    c->InitCreate(view, title, 0);
    return c;
  };
  ZQS::Nav::NavigatorColumn* name = make("Name");
  ZQS::Nav::NavigatorColumn* tool = make("Tool");
  ZQS::Nav::NavigatorColumn* again = make("Name");
  constexpr int kTitle = ZQS::Nav::NavigatorView::kColumnDataTitle;
  EXPECT_EQ(view->FindColumn("Name"), name) << "the first placed of a title";

  // (column, title given, then the column found by each title)
  struct Step {
    int column;
    const char* title;
    std::vector<std::pair<const char*, ZQS::Nav::NavigatorColumn*>> found;
  };
  const Step steps[] = {
      {0, "Name", {{"Name", name}, {"Tool", tool}}},        // its own title, again and again
      {0, "Name", {{"Name", name}}},
      {2, "Name", {{"Name", again}}},                       // the same title set on the other: it takes it
      {2, "Name", {{"Name", again}}},
      {0, "Name", {{"Name", name}}},                        // and back
      {1, "Time", {{"Tool", nullptr}, {"Time", tool}}},     // a new title: the old one gone
      {1, nullptr, {{"Time", nullptr}, {"", tool}}},        // none: an empty title
      {1, "Tool", {{"", nullptr}, {"Tool", tool}}},
      {2, "Name", {{"Name", again}}},                       // the other takes the title once more,
      {2, "Other", {{"Name", name}, {"Other", again}}},     // then gives it up: the first still holding it is found
      {0, "First", {{"Name", nullptr}, {"First", name}}},
  };
  for (const Step& step : steps) {
    view->SetColumnData(step.column, step.title, kTitle);
    EXPECT_STREQ(view->GetColumn(step.column)->ask_title(), step.title ? step.title : "");
    for (const auto& [title, column] : step.found)
      EXPECT_EQ(view->FindColumn(title), column) << "after column " << step.column << " took "
                                                 << (step.title ? step.title : "(none)") << ", " << title;
  }
  // Without the title in the mask, or outside the columns: nothing changes.
  view->SetColumnData(1, "Speed", 0);
  view->SetColumnData(3, "Speed", kTitle);
  EXPECT_STREQ(tool->ask_title(), "Tool");
  EXPECT_EQ(view->FindColumn("Speed"), nullptr);
  EXPECT_EQ(view->FindColumn("Tool"), tool);
  OM_delete_object(view);  // takes its columns along
}

}  // namespace
