// The customize builders and the framework's create command: the custom
// list a Customize dialog makes from the available and default items, what
// it refuses, and the object's stored custom list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/cam/builder.hpp"
#include "host/cam/undo.hpp"
#include "host/om/object_model.hpp"
#include "host/uifw.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace customize_builder_test {

using ZQS::CamBuilder::CustomizeBuilder;
using ZQS::CamBuilder::CustomizeBuilderFactory;
using ZQS::CamBuilder::CustomizeSubops;
using ZQS::CamBuilder::CustomizeSubopsFactory;
using ::testing::ElementsAre;

// Runs the customize builders on three item lists: what is available, what is the default and what
// is current. A factory copies the lists into a builder, the Add, Move, Remove and Reset calls or
// a scripted dialog then edit its custom list, and the tests compare the resulting ids in order.
// Each test frees the builders it got with OM_delete_object. The last test needs no builder: it
// stores lists on the operation itself and undoes them.
CAM_item_id_s item(int id, const char* label) {
  CAM_item_id_s record{};
  record.id = id;
  // A label that fills the field gets no terminator from strncpy. Copying one character less
  // leaves the last byte at the zero set by record{}, so a long label is cut but still ends.
  std::strncpy(record.label, label, sizeof record.label - 1);
  return record;
}

std::vector<int> ids(const std::vector<CAM_item_id_s>& items) {
  std::vector<int> out;
  for (const CAM_item_id_s& i : items) out.push_back(i.id);
  return out;
}

class CustomizeBuilderTest : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  PARAM* op = sample.objects().cavity_mill;
  std::vector<CAM_item_id_s> available{item(4001, "Geometry"), item(4002, "Tool"), item(4003, "MCS"),
                                       item(4010, "Cut Levels")};
  std::vector<CAM_item_id_s> defaults{item(4001, "Geometry"), item(4002, "Tool")};
  std::vector<CAM_item_id_s> current{item(4002, "Tool"), item(4003, "MCS")};
  // These lists only point into the vectors above, with the size taken at this moment. They must
  // be declared after the vectors, and go stale when a vector is changed later.
  CAM_items_list_s available_list{available.data(), static_cast<int>(available.size())};
  CAM_items_list_s default_list{defaults.data(), static_cast<int>(defaults.size())};
  CAM_items_list_s current_list{current.data(), static_cast<int>(current.size())};
};

TEST_F(CustomizeBuilderTest, TheCustomListStartsAsTheCurrentListOrTheDefaultOne) {
  CustomizeBuilder* from_current = CustomizeBuilderFactory::Create(op, &available_list, &default_list, &current_list);
  ASSERT_NE(from_current, nullptr);
  EXPECT_EQ(from_current->GetObject(), op);
  EXPECT_THAT(ids(from_current->GetCustomList()), ElementsAre(4002, 4003));
  CAM_items_list_s empty{nullptr, 0};
  // A current list with no items counts as no customisation, so the default items 4001 and 4002
  // are taken instead.
  CustomizeBuilder* from_default = CustomizeBuilderFactory::Create(op, &available_list, &default_list, &empty);
  EXPECT_THAT(ids(from_default->GetCustomList()), ElementsAre(4001, 4002));
  // The builder keeps copies: the caller's lists may go.
  current.clear();
  EXPECT_THAT(ids(from_current->GetCustomList()), ElementsAre(4002, 4003));
  OM_delete_object(from_current);
  OM_delete_object(from_default);
}

TEST_F(CustomizeBuilderTest, NothingAvailableGivesNoBuilder) {
  CAM_items_list_s empty{nullptr, 0};
  // A null list and a list with a count of 0 are treated alike: without available items there is
  // nothing to choose from.
  EXPECT_EQ(CustomizeBuilderFactory::Create(op, nullptr, &default_list, &current_list), nullptr);
  EXPECT_EQ(CustomizeBuilderFactory::Create(op, &empty, &default_list, &current_list), nullptr);
  EXPECT_EQ(CustomizeSubopsFactory::Create(op, &empty, &default_list, &current_list), nullptr);
}

TEST_F(CustomizeBuilderTest, TheUsersChangesKeepToTheAvailableItems) {
  CustomizeBuilder* b = CustomizeBuilderFactory::Create(op, &available_list, &default_list, &current_list);
  EXPECT_FALSE(b->AddItem(4999)) << "not available";
  EXPECT_FALSE(b->AddItem(4002)) << "listed already";
  // From {4002, 4003}, position 0 puts 4010 at the front, while the next call gives no position
  // and so appends 4001 at the end.
  EXPECT_TRUE(b->AddItem(4010, 0));
  EXPECT_TRUE(b->AddItem(4001));
  EXPECT_THAT(ids(b->GetCustomList()), ElementsAre(4010, 4002, 4003, 4001));
  // The position counts in the resulting list: 4001 leaves index 3 and comes in at index 1, giving
  // {4010, 4001, 4002, 4003}.
  EXPECT_TRUE(b->MoveItem(4001, 1));
  EXPECT_FALSE(b->MoveItem(4999, 0));
  EXPECT_TRUE(b->RemoveItem(4003));
  EXPECT_FALSE(b->RemoveItem(4003));
  EXPECT_THAT(ids(b->GetCustomList()), ElementsAre(4010, 4001, 4002));
  CAM_item_id_s* items = nullptr;
  int count = 0;
  b->AskCustomList(&items, &count);
  // An ASSERT, because items[1] may be read only when the list has that many entries.
  ASSERT_EQ(count, 3);
  EXPECT_EQ(items[1].id, 4001);
  EXPECT_STREQ(items[1].label, "Geometry");
  // Replaces the whole list, so the added 4010 goes and the removed order does not matter: just
  // the default items remain.
  b->ResetToDefault();
  EXPECT_THAT(ids(b->GetCustomList()), ElementsAre(4001, 4002));
  OM_delete_object(b);
}

TEST_F(CustomizeBuilderTest, SubOperationsMayBeListedMoreThanOnce) {
  CustomizeSubops* b = CustomizeSubopsFactory::Create(op, &available_list, &default_list, &current_list);
  ASSERT_NE(b, nullptr);
  // A sub-operations builder also counts as an object of the general customize class, so a check
  // for that class accepts both kinds.
  EXPECT_TRUE(OM_is_object_of_class(b, CAM_CLASS_CUSTOMIZE_BUILDER));
  // The plain builder refuses 4002 when it is already listed; this one appends it a second time.
  EXPECT_TRUE(b->AddItem(4002));
  EXPECT_THAT(ids(b->GetCustomList()), ElementsAre(4002, 4003, 4002));
  OM_delete_object(b);
}

// The create command hands the builder to the dialog; what the user did
// there is in the builder when the command answers.
TEST_F(CustomizeBuilderTest, TheCreateCommandRunsTheDialogOnTheBuilder) {
  CustomizeBuilder* b = CustomizeBuilderFactory::Create(op, &available_list, &default_list, &current_list);
  // The answers are queued in order, one for each create command: the first dialog adds an item
  // and is accepted, the second is cancelled. The cast holds because the dialog is given the same
  // builder that is passed to the command.
  ui.builder(true, [](ZQS::OM::Object* data) { static_cast<CustomizeBuilder*>(data)->AddItem(4010); });
  ui.builder(false);
  UIFW_set_mode(UIFW_MODE_BUILDER_COMMAND);
  EXPECT_EQ(UIFW_create_command("ZQS::CamUI::Customize", b, nullptr), UIFW_ANSWER_OK);
  EXPECT_EQ(UIFW_create_command("ZQS::CamUI::Customize", b, nullptr), UIFW_ANSWER_CANCEL);
  // Read after both commands: the cancelled dialog changed nothing, and it did not take back the
  // 4010 added by the accepted one.
  EXPECT_THAT(ids(b->GetCustomList()), ElementsAre(4002, 4003, 4010));
  ASSERT_EQ(ui.builders().size(), 2u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::Customize");
  EXPECT_TRUE(ui.builders()[0].create);
  EXPECT_EQ(ui.builders()[0].mode, UIFW_MODE_BUILDER_COMMAND);
  OM_delete_object(b);
}

TEST_F(CustomizeBuilderTest, TheObjectsCustomListIsStoredAndUndone) {
  const int mark = UNDO_set_mark("Customize");
  op->set_custom_list(current.data(), static_cast<int>(current.size()));
  EXPECT_THAT(ids(op->custom_list()), ElementsAre(4002, 4003));
  op->set_custom_list(nullptr, 0);
  EXPECT_TRUE(op->custom_list().empty());
  // The count of 1 stores only the first default item. The list is therefore not empty just before
  // the undo, so finding it empty afterwards shows that the undo went back past all three changes.
  op->set_custom_list(defaults.data(), 1);
  UNDO_undo_to_mark(mark);
  EXPECT_TRUE(op->custom_list().empty());
}

}  // namespace customize_builder_test
