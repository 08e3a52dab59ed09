// Dialog bars and entries set apart: a bar stays up while modal dialogs come
// and go, takes values confirmed at once, is reached by its title whether a
// dialog waits or not, and goes when its owner closes it; an entry set apart
// (attribute 11) reports the user entering it before the value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/dialog_bar.hpp"
#include "host_test.hpp"

// Named, not anonymous: the test sources of an area are built as one unit.
namespace dialog_bar_tests {

// What the callbacks saw: "<client> <reason> <value in storage>".
struct Log {
  std::vector<std::string> lines;
  double* storage = nullptr;
};

struct Client {
  Log* log;
  const char* name;
};

int record(DLG_cb_data_s*, void* client_data, MT_call_data_s* call) {
  const auto* client = static_cast<const Client*>(client_data);
  const double stored = client->log->storage ? *client->log->storage : 0.0;
  client->log->lines.push_back(std::string(client->name) + " " + std::to_string(call->reason) + " " +
                               std::to_string(static_cast<int>(stored)));
  return 1;
}

class DialogBarTest : public host::testing::HostTest {
 protected:
  // One modal dialog with a real field; the script works it.
  int run_modal() {
    double value = 0.0;
    MT_item_s field;
    MT_initialize_item(&field, MT_KIND_REAL, "Depth");
    field.real_value = &value;
    return mtDialogExtended("cue", "Modal", 1, &field, nullptr);
  }

  MT_dialog_s* make_bar(double values[2]) {
    MT_item_s fields[2];
    const char* labels[2] = {"Lead", "Tilt"};
    for (int i = 0; i < 2; ++i) {
      MT_initialize_item(&fields[i], MT_KIND_REAL, labels[i]);
      fields[i].real_value = &values[i];
      MT_add_callback(&fields[i], MT_REASON_ACTIVATED, record, &confirmed);
      mtAddExtendedCallbackAttribute(&fields[i], MT_ATTR_CENTER, record, &entered);
    }
    return MT_create_dialog_bar("Tool Position", 2, fields);
  }

  Log log;
  Client confirmed{&log, "confirmed"};
  Client entered{&log, "entered"};
};

TEST_F(DialogBarTest, AnEntrySetApartReportsTheUserEnteringItBeforeTheValueChanges) {
  double values[2] = {0.0, 0.0};
  log.storage = &values[0];
  Client changed{&log, "changed"};
  MT_item_s fields[2];
  MT_initialize_item(&fields[0], MT_KIND_REAL, "Apart");
  fields[0].real_value = &values[0];
  mtAddExtendedCallbackAttribute(&fields[0], MT_ATTR_CENTER, record, &entered);
  MT_add_callback(&fields[0], MT_REASON_VALUE_CHANGED, record, &changed);
  MT_initialize_item(&fields[1], MT_KIND_REAL, "Plain");
  fields[1].real_value = &values[1];
  MT_add_callback(&fields[1], MT_REASON_VALUE_CHANGED, record, &changed);
  ASSERT_EQ(fields[0].ext_attrs.size(), 1u);
  EXPECT_EQ(fields[0].ext_attrs[0].code, MT_ATTR_CENTER);

  ui.set("Apart", 4).set("Plain", 6).ok();
  ASSERT_EQ(mtDialogExtended("cue", "Fields", 2, fields, nullptr), MT_ANSWER_OK);
  // A modal dialog keeps typed values until OK: storage is still 0 in the callbacks.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"entered 11 0", "changed 1 0", "changed 1 0"}));
  EXPECT_EQ(values[0], 4.0);
  EXPECT_EQ(values[1], 6.0);
}

TEST_F(DialogBarTest, ABarStaysUpBesideModalDialogsTakesConfirmedValuesAtOnceAndGoesWhenClosed) {
  double values[2] = {1.0, 2.0};
  log.storage = &values[0];
  MT_dialog_s* bar = make_bar(values);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(host::dialog_bars(), std::vector<MT_dialog_s*>{bar});
  EXPECT_FALSE(MT_is_dialog_open());
  EXPECT_EQ(bar->title(), "Tool Position");

  // While a modal dialog waits: entered, then confirmed with the value kept.
  ui.script("in \"Tool Position\" set Lead 5\nok");
  ASSERT_EQ(run_modal(), MT_ANSWER_OK);
  EXPECT_EQ(values[0], 5.0);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"entered 11 1", "confirmed 13 5"}));

  // With no dialog up, the application's event loop serves the bar.
  log.storage = &values[1];
  ui.script("in \"Tool Position\" set Tilt 7");
  UI_APP_event_loop();
  EXPECT_EQ(values[1], 7.0);
  EXPECT_EQ(log.lines.back(), "confirmed 13 7");
  EXPECT_EQ(bar->widget(1).real_value, 7.0);

  MT_close_dialog_bar(bar);
  EXPECT_TRUE(host::dialog_bars().empty());
  EXPECT_EQ(host::find_open_dialog("Tool Position"), nullptr);
  EXPECT_THROW(MT_close_dialog_bar(bar), host::Error);
  // A step for the bar now names a dialog that is not up.
  ui.script("in \"Tool Position\" set Lead 9\nok");
  EXPECT_THROW(run_modal(), host::UsageError);
  ASSERT_EQ(run_modal(), MT_ANSWER_OK);  // the OK left over
  EXPECT_EQ(values[0], 5.0);
}

TEST_F(DialogBarTest, ABarWithoutEntriesIsRefused) {
  MT_item_s field;
  MT_initialize_item(&field, MT_KIND_REAL, "Lead");
  EXPECT_THROW(MT_create_dialog_bar("Empty", 0, &field), host::Error);
  EXPECT_THROW(MT_create_dialog_bar("Empty", 1, nullptr), host::Error);
  EXPECT_TRUE(host::dialog_bars().empty());
}

}  // namespace dialog_bar_tests
