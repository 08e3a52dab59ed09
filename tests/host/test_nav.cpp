// What the navigator framework offers: column objects, the HTML export of a
// tree list, and the column page of a properties dialog.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialog_builder.hpp"
#include "host/file.hpp"
#include "host/nav/column.hpp"
#include "host/nav/column_page.hpp"
#include "host/nav/output.hpp"
#include "host/om/framework_classes.hpp"
#include "host/toolkit/web_browser.hpp"
#include "tree_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using host::testing::DialogBuilder;
using host::testing::HostTest;
using host::testing::TreeTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ZQS::NAV_column;
using ZQS::NAV_columnFactory;

// Checks column objects, the exports of a tree list to HTML and CSV, and the column page of a
// properties dialog. The export tests build a small tree with a hidden column, run an export and
// read the written file back through the URL handed to the browser. The column page tests play the
// application: plain callback functions reach the running fixture through a global pointer, log
// their calls and store the applied columns. Their dialog forwards its setup, OK and close hooks
// to the page set, so a test scripts choices, runs the dialog and compares log and columns. A
// colour button is tried last.
class NavColumnTest : public TreeTest {};

TEST_F(NavColumnTest, ANewColumnHasTheDefaultsAndACloneCopiesEverySetting) {
  NAV_column* column = NAV_columnFactory::object();
  EXPECT_EQ(column->GetClassId(), OM_CLASS_NAV_COLUMN);
  EXPECT_EQ(column->ask_type(), -1);
  EXPECT_STREQ(column->ask_title(), "");
  // The plain title starts as an empty string but this one as null, so a reader of a fresh column
  // has to allow for both.
  EXPECT_EQ(column->ask_utf_title(), nullptr);
  EXPECT_EQ(column->ask_width(), NAV_column::kDefaultWidth);
  EXPECT_FALSE(column->ask_shown());
  EXPECT_FALSE(column->ask_sortable());
  EXPECT_FALSE(column->ask_can_be_first());
  // -1 stands for a column that has no place in a tree list.
  EXPECT_EQ(column->ask_tl_column(), -1);

  column->set_type(3);
  column->set_title("Path");
  column->set_utf_title("Path");
  column->set_width(150);
  column->set_shown(true);
  column->set_sortable(true);
  column->set_can_be_first(true);
  column->set_tl_column(2);
  NAV_column* copy = NAV_columnFactory::clone(column);
  EXPECT_NE(copy, column);
  EXPECT_EQ(copy->ask_type(), 3);
  EXPECT_STREQ(copy->ask_title(), "Path");
  EXPECT_STREQ(copy->ask_utf_title(), "Path");
  EXPECT_EQ(copy->ask_width(), 150);
  EXPECT_TRUE(copy->ask_shown() && copy->ask_sortable() && copy->ask_can_be_first());
  // The place is copied too, so until it is set anew the clone names the same list column as its
  // source.
  EXPECT_EQ(copy->ask_tl_column(), 2);
  // Both are object-model objects of the framework's class.
  EXPECT_TRUE(OM_is_object_of_class(copy, OM_CLASS_NAV_COLUMN));
  EXPECT_TRUE(OM_is_subclass(OM_CLASS_NAV_NAVIGATOR_COLUMN, OM_CLASS_NAV_COLUMN));
  // The clone is an object of its own and is deleted separately from its source.
  OM_delete_object(copy);
  OM_delete_object(column);
}

TEST_F(NavColumnTest, TheWidthIsRecordedFromTheColumnsPlaceInTheList) {
  const int tool = TL_insert_column(list, 0, "Tool", 4, 90);
  TL_set_column_width(list, tool, 123);
  NAV_column* column = NAV_columnFactory::object();
  // A fresh column's place is -1, so there is no list width to take and the default stays.
  NAV_record_column_width(column, list);  // not placed
  EXPECT_EQ(column->ask_width(), NAV_column::kDefaultWidth);
  column->set_tl_column(tool);
  NAV_record_column_width(column, list);
  EXPECT_EQ(column->ask_width(), 123);
  column->set_tl_column(9);  // beyond the list's columns
  // 7 is neither the default nor the recorded 123, so a width written by the next call would be
  // noticed.
  column->set_width(7);
  NAV_record_column_width(column, list);
  EXPECT_EQ(column->ask_width(), 7);

  char* utf = NAV_really_convert_string_to_utf8("Tool Number");
  EXPECT_STREQ(utf, "Tool Number");
  // The converted string belongs to the caller, who releases it with SM_free; a null input gives
  // null and leaves nothing to release.
  SM_free(utf);
  EXPECT_EQ(NAV_really_convert_string_to_utf8(nullptr), nullptr);
}

class NavOutputTest : public TreeTest {
 protected:
  NavOutputTest() {
    // Both exports head this column with plain "Path"; the leading "##20" does not reach the
    // output.
    const int path = TL_insert_column(list, 0, "##20Path", 3, 60);
    const int hidden = TL_insert_column(list, path, "Description", 1, 90);
    // As an icon column its cell becomes a span of class "icon" in the HTML page, while the
    // spreadsheet carries the bare cell text.
    TL_set_column_property(list, path, TL_COLUMN_ICON, 1);
    // A column that is not shown loses its header and its cells in both exports.
    TL_set_column_property(list, hidden, TL_COLUMN_SHOWN, 0);
    // The angle brackets, ampersand and quotes need escaping in HTML, and the quotes need doubling
    // in CSV; the apostrophe of the next row is escaped in HTML only.
    TL_item_s* program = add(nullptr, "PROGRAM <main> & \"rest\"");
    TL_item_s* op = add(program, "O'HARA");
    TL_set_cell_text(list, op, path, "checkgreen");
    TL_set_cell_text(list, op, hidden, "not exported");
    // The colour becomes a style on the HTML row; the CSV has no trace of it.
    TL_set_item_color(list, op, "#FF0000");
    add(op, "UNDER_COLLAPSED");  // exported although not shown
  }
};

std::string read_page(const fs::path& file) {
  // Copying the stream buffer keeps blanks and line breaks, which the exact comparisons need. A
  // file that does not open gives an empty string.
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(NavOutputTest, ThePageHoldsEveryRowWithEscapedTextsAndIsShownInTheBrowser) {
  ASSERT_EQ(NAV_output_html(list, "Operation Navigator - Program Order <part & co>"), 0);
  ASSERT_EQ(host::shown_urls().size(), 1u);
  const std::string url = host::shown_urls().back().url;
  ASSERT_EQ(url.rfind("file://", 0), 0u);
  const fs::path file = url.substr(7);
  EXPECT_EQ(file.parent_path(), host::temp_directory());
  const std::string page = read_page(file);
  EXPECT_EQ(page, host::nav::html_page(list, "Operation Navigator - Program Order <part & co>"));
  EXPECT_THAT(page, HasSubstr("<title>Operation Navigator - Program Order &lt;part &amp; co&gt;</title>"));
  EXPECT_THAT(page, HasSubstr("<tr><th>Name</th><th>Path</th></tr>"));
  EXPECT_THAT(page, HasSubstr("<td style=\"padding-left:0em\">PROGRAM &lt;main&gt; &amp; &quot;rest&quot;</td>"));
  // The indent is 2em for each level: PROGRAM at the top has 0em, and its child O'HARA 2em.
  EXPECT_THAT(page, HasSubstr("<tr style=\"color:#FF0000\"><td style=\"padding-left:2em\">O&#39;HARA</td>"
                              "<td><span class=\"icon\">checkgreen</span></td></tr>"));
  EXPECT_THAT(page, HasSubstr(">UNDER_COLLAPSED</td>"));
  EXPECT_THAT(page, Not(HasSubstr("not exported")));
}

TEST_F(NavOutputTest, TheSpreadsheetHoldsEveryShownCellWithSpecialTextsQuoted) {
  TL_item_s* multi = add(nullptr, "two\nlines, and <more>");
  // Column 1 is Path, the first after the name column.
  TL_set_cell_text(list, multi, 1, "a \"quoted\" & b");
  ASSERT_EQ(NAV_output_spreadsheet(list, "Operation Navigator - Details, <x>"), 0);
  ASSERT_EQ(host::shown_urls().size(), 1u);
  const std::string url = host::shown_urls().back().url;
  const fs::path file = url.substr(7);
  EXPECT_EQ(file.extension(), ".csv");
  EXPECT_EQ(file.parent_path(), host::temp_directory());
  // A text with a comma, a quote or a line break is put in quotes and its own quotes are doubled;
  // O'HARA stays bare. Each level indents by two blanks, so UNDER_COLLAPSED, two levels down, gets
  // four. An empty cell still leaves its comma. Rows end in CR LF, while the break inside a cell
  // stays a single LF.
  EXPECT_EQ(read_page(file),
            "\"Operation Navigator - Details, <x>\"\r\n"
            "Name,Path\r\n"
            "\"PROGRAM <main> & \"\"rest\"\"\",\r\n"
            "  O'HARA,checkgreen\r\n"
            "    UNDER_COLLAPSED,\r\n"
            "\"two\nlines, and <more>\",\"a \"\"quoted\"\" & b\"\r\n");
}

TEST_F(NavOutputTest, AnUnwritableSpreadsheetIsReportedWithTheCommandsTitle) {
  // The directory occupies the name the export is about to use, which relies on the first export
  // of a test being numbered 1.
  fs::create_directory(host::temp_directory() / "navigator_1.csv");  // the rename fails
  // The error message waits for an answer, so one is queued before the export runs.
  ui.answer("OK");
  EXPECT_EQ(NAV_output_spreadsheet(list, "Navigator"), host::kFileError);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Export to Spreadsheet");
  EXPECT_THAT(ui.messages()[0].lines.at(0), HasSubstr("navigator_1.csv"));
  EXPECT_TRUE(host::shown_urls().empty());
}

TEST_F(NavOutputTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothingBehind) {
  fs::create_directory(host::temp_directory() / "navigator_1.html");  // the rename fails
  ui.answer("OK");
  EXPECT_EQ(NAV_output_html(list, "Navigator"), host::kFileError);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Export to Browser");
  EXPECT_THAT(ui.messages()[0].lines.at(0), HasSubstr("navigator_1.html"));
  EXPECT_TRUE(host::shown_urls().empty());
  int files = 0;
  // Only regular files count: the directory made above is passed over, while a temporary file left
  // by the failed rename would make this 1.
  for (const auto& entry : fs::directory_iterator(host::temp_directory())) files += entry.is_regular_file();
  EXPECT_EQ(files, 0);
}

// A navigator with two views of columns, as an application keeps them.
struct Views {
  // Indexed by page, then by position in the view.
  std::vector<std::vector<NAV_column*>> columns;
  // The page for which load_columns returns true; 1 is "Machine Tool", so the dialog opens on that
  // view.
  int current = 1;
  std::vector<std::string> calls;
  // -1 matches no page, so by default every apply is accepted.
  int refuse = -1;  // the page whose apply is refused
};
// The callbacks get only a page and a list, so they find the fixture through this pointer. It is
// set by the fixture's constructor and cleared by its destructor; the callbacks dereference it
// unchecked and must run in between.
Views* g_views = nullptr;

bool load_columns(int page, NAV_column_list_s* list) {
  g_views->calls.push_back("load " + std::to_string(page));
  // The view's own column pointers go into the list, not clones, so a flag changed through the
  // list changes the view's column as well.
  for (NAV_column* c : g_views->columns[page]) NAV_column_list_append(list, c);
  return page == g_views->current;
}

int apply_columns(int page, NAV_column_list_s* list) {
  std::string text = "apply " + std::to_string(page) + ":";
  for (int i = 0; i < NAV_column_list_count(list); ++i) {
    NAV_column* c = NAV_column_list_ask(list, i);
    text += std::string(" ") + c->ask_title() + (c->ask_shown() ? "+" : "-");
  }
  g_views->calls.push_back(text);
  // The call is logged even when refused, but the view keeps its order. Shown flags sit in the
  // shared column objects, so giving those back is left to the page.
  if (page == g_views->refuse) return 0;
  // Takes over the pointers in the list's order, which is how a move on the page reaches the view.
  g_views->columns[page].assign(list->columns.begin(), list->columns.end());
  return 1;
}

// Only logs: current stays 1 after a switch.
void page_change(int page) { g_views->calls.push_back("switch " + std::to_string(page)); }

class ColumnPageTest : public HostTest {
 protected:
  ColumnPageTest() {
    g_views = &views;
    views.columns.resize(2);
    // Only the first element spells out the tuple type; the others are converted to it. Page 0
    // gets two columns and page 1 three.
    for (auto [page, title, shown] :
         {std::tuple{0, "Name", true}, {0, "Path", true}, {1, "Name", true}, {1, "Tool", false}, {1, "Pocket", true}}) {
      NAV_column* c = NAV_columnFactory::object();
      c->set_title(title);
      c->set_shown(shown);
      // The width tells the position within the page: on page 1, Name has 100, Tool 101 and Pocket
      // 102.
      c->set_width(100 + static_cast<int>(views.columns[page].size()));
      views.columns[page].push_back(c);
    }
    NAV_init_column_page_data(&columns);
    columns.page_count = 2;
    columns.page_names = kNames;
    columns.bitmap = "ont_views.ubm";
    columns.load_columns = load_columns;
    columns.apply_columns = apply_columns;
    columns.page_change = page_change;
    // The page set refers to columns rather than copying it, so a callback cleared in columns
    // later on is seen through pages.
    NAV_init_page_data(&pages, &columns);
  }
  ~ColumnPageTest() override { g_views = nullptr; }

  // The page in a dialog whose start, Apply, OK and Cancel drive the page set.
  int run(std::vector<int>* applied = nullptr) {
    // Three items more than the page fills; the copying loop below stops at the first one whose
    // type is still MT_KIND_NONE.
    std::vector<MT_item_s> items(NAV_COLUMN_PAGE_ITEMS + 3);
    EXPECT_EQ(NAV_add_column_props(&pages, items.data(), 0, static_cast<int>(items.size())), NAV_COLUMN_PAGE_ITEMS);
    DialogBuilder d;
    for (const MT_item_s& item : items) {
      if (item.type == MT_KIND_NONE) break;
      // Adding the entry passes on only its type and label, so the whole item is then assigned
      // over it to bring the page's other settings along.
      d[d.add(item.type, item.label.c_str())] = item;
    }
    d.hook(MT_KIND_SETUP_HOOK, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
      pages.started = pages.start(cb->dialog, pages.user_data) == 1;
      return 1;
    });
    d.hook(MT_KIND_OK_HOOK, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
      const int result = pages.apply(cb->dialog, pages.user_data);
      if (applied) applied->push_back(result);
      // The hook returns 1 even if the page set refused, so the dialog still closes with OK; the
      // refusal is seen only in applied.
      return 1;
    });
    d.hook(MT_KIND_CLOSE_HOOK,
           [&](DLG_cb_data_s* cb, MT_call_data_s*) { return pages.close(cb->dialog, pages.user_data); });
    const int answer = d.show("Operation Navigator Properties");
    // After OK the page set is closed by hand, with a null dialog because the dialog is already
    // gone.
    if (answer == MT_ANSWER_OK) pages.close(nullptr, pages.user_data);
    return answer;
  }
  std::vector<std::string> titles(int page) {
    std::vector<std::string> out;
    for (NAV_column* c : views.columns[page]) out.push_back(std::string(c->ask_title()) + (c->ask_shown() ? "+" : "-"));
    return out;
  }

  // columns.page_names points at this array, so it has to outlive the page data; static storage
  // sees to that.
  static constexpr const char* kNames[] = {"Program Order", "Machine Tool"};
  Views views;
  NAV_column_page_data_s columns;
  NAV_page_data_s pages;
};

TEST_F(ColumnPageTest, ThePageShowsTheCurrentViewsColumnsWithTheirShownStateAndWidth) {
  ui.cancel();
  EXPECT_EQ(run(), MT_ANSWER_CANCEL);
  const auto& shown = ui.dialogs().at(0).at_show;
  // Describes one entry as it was when the dialog came up. The occurrence picks among entries
  // sharing a label, such as the Width of each column; "none" means there is no such entry.
  auto entry = [&](const std::string& label, int occurrence = 1) {
    const host::EntrySnapshot* e = ui.dialogs().at(0).shown(label, occurrence);
    return e ? e->value + (e->visible ? "" : " (hidden)") : std::string("none");
  };
  EXPECT_EQ(entry("View"), "Machine Tool");
  EXPECT_EQ(entry("Name"), "on");
  EXPECT_EQ(entry("Tool"), "off");
  EXPECT_EQ(entry("Pocket"), "on");
  // The second Width is that of Tool, the second column of page 1: 100 + 1.
  EXPECT_EQ(entry("Width", 2), "101");
  EXPECT_FALSE(ui.dialogs().at(0).shown("Width", 4)->visible);  // no fourth column in this view
  EXPECT_EQ(entry("Column"), "Name");
  EXPECT_EQ(shown.at(1).pixmap, "ont_views.ubm");
  // Every view was loaded; none was switched to or applied.
  EXPECT_THAT(views.calls, ElementsAre("load 0", "load 1"));
}

TEST_F(ColumnPageTest, ChoicesReachTheColumnsOnlyWhenApplied) {
  ui.set("Columns/Tool", "on")
      .set("Columns/Name", "off")
      .set("Column", "Pocket")
      .press("Move Up")
      .set("View", "Program Order")
      .ok();
  std::vector<int> applied;
  EXPECT_EQ(run(&applied), MT_ANSWER_OK);
  // The switch is reported as soon as the view is chosen, the apply only at OK. Page 1 is applied
  // although page 0 is in front, because it is the one that changed, and it is loaded again
  // afterwards.
  EXPECT_THAT(views.calls, ElementsAre("load 0", "load 1", "switch 0", "apply 1: Name- Pocket+ Tool+", "load 1"));
  EXPECT_THAT(titles(1), ElementsAre("Name-", "Pocket+", "Tool+"));
  EXPECT_THAT(titles(0), ElementsAre("Name+", "Path+"));  // unchanged view: not applied
  EXPECT_THAT(applied, ElementsAre(1));
}

TEST_F(ColumnPageTest, ARefusedViewKeepsItsColumnsAndThePageKeepsTheChoice) {
  views.refuse = 1;
  ui.set("Columns/Name", "off").ok();
  std::vector<int> applied;
  EXPECT_EQ(run(&applied), MT_ANSWER_OK);
  // The page set reports 0 for the refusal while the dialog's answer is still OK.
  EXPECT_THAT(applied, ElementsAre(0));
  EXPECT_THAT(titles(1), ElementsAre("Name+", "Tool-", "Pocket+"));  // shown flags given back
  const host::EntrySnapshot* name = ui.dialogs().at(0).closed("Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->value, "off");
}

TEST_F(ColumnPageTest, MovesStopAtTheEndsAndPageDataWithoutCallbacksAddNothing) {
  // Name is already the first column, so there is nowhere to move it.
  ui.set("Column", "Name").press("Move Up").cancel();
  EXPECT_EQ(run(), MT_ANSWER_CANCEL);
  EXPECT_THAT(titles(1), ElementsAre("Name+", "Tool-", "Pocket+"));
  std::vector<MT_item_s> items(NAV_COLUMN_PAGE_ITEMS);
  columns.apply_columns = nullptr;
  EXPECT_EQ(NAV_add_column_props(&pages, items.data(), 0, NAV_COLUMN_PAGE_ITEMS), 0);
  // Put back so that the next call can fail for lack of room alone.
  columns.apply_columns = apply_columns;
  // Starting at item 1 leaves one item fewer than the page needs, and nothing is added rather than
  // a part of it.
  EXPECT_EQ(NAV_add_column_props(&pages, items.data(), 1, NAV_COLUMN_PAGE_ITEMS), 0);  // no room
}

TEST_F(HostTest, AColourButtonTakesAColourOfThePalette) {
  int colour = 6;
  DialogBuilder d;
  const int button = d.integer(MT_KIND_COLOR_BUTTON, "Toolchange", &colour);
  int changed = 0;
  d.on(button, MT_REASON_VALUE_CHANGED, [&](DLG_cb_data_s*, MT_call_data_s* call) {
    changed = call->int_value;
    return 1;
  });
  // One past the range, one below it, and a text that is no number.
  for (const char* wrong : {"217", "0", "red"}) {
    ui.set("Toolchange", wrong);
    try {
      d.show("Operation Navigator Properties");
      ADD_FAILURE() << wrong << ": taken";
    } catch (const host::UsageError& e) {
      EXPECT_THAT(e.what(), HasSubstr("\"" + std::string(wrong) + "\"")) << wrong;
      // Only the numbers are held to the message with the range. The cast is needed because
      // isdigit is undefined for negative char values.
      if (std::isdigit(static_cast<unsigned char>(wrong[0]))) {
        EXPECT_THAT(e.what(), HasSubstr("is not a colour of the palette for \"Toolchange\": it takes 1 to 216"));
      }
    }
    // A refused value must leave the bound variable as it was, on each round.
    EXPECT_EQ(colour, 6) << wrong;
  }
  ui.set("Toolchange", "186").ok();
  d.show("Operation Navigator Properties");
  EXPECT_EQ(colour, 186);
  EXPECT_EQ(changed, 186);
  // The snapshot dates from before the step was served, so it holds the old colour.
  EXPECT_EQ(ui.dialogs().back().at_show.at(0).value, "6");
}

}  // namespace
