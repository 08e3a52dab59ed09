// The Query Builder and its Sort Order dialog through the scripted driver:
// what the dialogs show, how pieces go into the query text, OK with an empty
// or an unparsable query, Cancel after Sort Order, the units written at once,
// and the sort sequence read and written.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/cam/library_db.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/expression.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "param_items/ui_qrybld.hpp"

namespace qrybld_test {

using ZQS::PARAM;

// Queues scripted user steps on the driver, opens the query builder or the sort order dialog
// through a fixture's run(), then checks the returned answer and strings against the dialogs and
// messages the driver recorded. Steps have to be queued before run(), because the dialog consumes
// them while that call is in progress. The builder tests share one set of sample classes, an
// operation object and the part expressions; the sort order tests need only three attribute names.
// Items without a convenient label are addressed by position, so "@5" is the sixth item of the
// dialog.
constexpr int kUnits = 5601;

// MILLING and DRILLING name TOOL as their parent, and the tests rely on inheritance: MILLING
// offers Flutes as well as TOOL's LIBRF and Dia, while DRILLING, with empty lists of its own,
// still offers LIBRF and Dia.
std::vector<ZQS::DBC::ClassDef> sample_classes() {
  return {{"TOOL", "", "", {"LIBRF", "Dia"}, {"LIBRF", "Dia"}},
          {"MILLING", "TOOL", "qry:milling.png", {"Flutes"}, {"Flutes"}},
          {"DRILLING", "TOOL", "", {}, {}}};
}

// What a run of the builder gave back (nullopt for a null text).
struct Outcome {
  // The tests see -2 for OK, -3 for Cancel and -4 for Back; a call refused for a missing argument
  // also gives -3.
  int answer = 0;
  std::optional<std::string> query;
  std::optional<std::string> sort;
};

class QueryBuilderTest : public host::testing::HostTest {
 protected:
  // The expressions must exist before a test picks "p10" from the list under "Expressions".
  QueryBuilderTest() {
    host::set_part_expressions({{"p2", "4"}, {"p10", "2"}, {"depth", "p2*2"}});
  }

  // Passes heap copies of both texts in and collects what comes back. The original pointers are
  // remembered so that the ownership rule can be checked: after Cancel or Back the caller still
  // holds the same two strings, after OK it may hold different ones.
  Outcome run(const char* query, const char* sort, const char* cls = "MILLING",
              UI_QRYBLD_param_e support = UI_QRYBLD_SUPPORT_PARAM,
              UI_QRYBLD_special_e special = UI_QRYBLD_DONT_MAKE_SPECIAL) {
    char* q = copy(query);
    char* s = copy(sort);
    char* const q_in = q;
    char* const s_in = s;
    Outcome out;
    out.answer = UI_QRYBLD__create_dialog(&dbc, dbc.find_class(cls), cls, &op, support, special, &q, &s);
    if (out.answer != MT_ANSWER_OK) {
      // Cancel and Back hand the caller's own strings back untouched.
      EXPECT_EQ(q, q_in);
      EXPECT_EQ(s, s_in);
    }
    // The texts are copied into the outcome before the buffers behind them are released below.
    if (q) out.query = q;
    if (s) out.sort = s;
    SM_free(q);
    SM_free(s);
    if (out.answer == MT_ANSWER_OK) {
      // After OK a replaced input string still belongs to the caller and is released here; the
      // comparison prevents a second free when the pointer came back unchanged. With "[Dia] > 5"
      // passed in and the query emptied, q is null and q_in is freed on this line.
      if (q != q_in) SM_free(q_in);
      if (s != s_in) SM_free(s_in);
    }
    return out;
  }
  // Null stays null, so a test can start without a text. The buffer comes from the CMEM allocator
  // because run() releases it with SM_free, and n counts the terminating NUL.
  static char* copy(const char* text) {
    if (!text) return nullptr;
    const std::size_t n = std::char_traits<char>::length(text) + 1;
    auto* p = static_cast<char*>(CMEM_private_alloc_persistent(n, __FILE__, __LINE__));
    std::copy(text, text + n, p);
    return p;
  }
  // Filters by title, so messages from other sources do not disturb the counts the tests compare.
  std::vector<host::MessageRecord> parse_results() const {
    std::vector<host::MessageRecord> out;
    for (const auto& m : ui.messages())
      if (m.title == "Parse Results") out.push_back(m);
    return out;
  }

  ZQS::DBC dbc{sample_classes()};
  PARAM op{"OP1", CAM_CLASS_PMOP_CV};
};

TEST_F(QueryBuilderTest, ShowsItsItemsWithAndWithoutParameterSupport) {
  struct Case {
    const char* cls;
    UI_QRYBLD_param_e support;
    std::vector<int> kinds;
    std::size_t variable_types;
    std::vector<std::string> attributes;
  };
  // Without parameter support, separators stand where the pixmap and the radio would be. The head
  // is four items long either way, which keeps the list at index 5, the operator buttons at 6 and
  // the query text at 7.
  const std::vector<int> head_with = {MT_KIND_PIXMAP, MT_KIND_SEPARATOR, MT_KIND_RADIO, MT_KIND_SEPARATOR};
  const std::vector<int> head_without = {MT_KIND_SEPARATOR, MT_KIND_SEPARATOR, MT_KIND_SEPARATOR, MT_KIND_SEPARATOR};
  const std::vector<Case> cases = {
      {"MILLING", UI_QRYBLD_SUPPORT_PARAM, head_with, 6, {"Dia", "Flutes", "LIBRF"}},
      {"DRILLING", UI_QRYBLD_DONT_SUPPORT_PARAM, head_without, 5, {"Dia", "LIBRF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    ui.cancel();
    EXPECT_EQ(run("[Dia] > 5", nullptr, c.cls, c.support).answer, -3);
    const host::DialogRecord& d = ui.dialogs().back();
    EXPECT_EQ(d.title, c.cls);
    EXPECT_EQ(d.cue, "");
    EXPECT_EQ(d.help_context, "UI_CAM_HM_TOOL_QUERY");
    std::vector<int> kinds = c.kinds;
    for (int k : {MT_KIND_OPTION_MENU, MT_KIND_LIST, MT_KIND_BUTTON_BOX, MT_KIND_MULTILINE, MT_KIND_BUTTON,
                  MT_KIND_BUTTON, MT_KIND_SETUP_HOOK, MT_KIND_OK_HOOK, MT_KIND_APPLY_HOOK})
      kinds.push_back(k);
    EXPECT_EQ(d.kinds(), kinds);
    // Four head items plus the nine appended above, the three hooks included.
    ASSERT_EQ(d.at_show.size(), 13u);
    EXPECT_EQ(d.shown("Variable Type")->choices.size(), c.variable_types);
    EXPECT_EQ(d.shown("Variable Type")->value, "Database Attributes");
    // The builder lists attributes alphabetically, not in the order the classes declare them.
    EXPECT_EQ(d.at_show[5].choices, c.attributes);
    EXPECT_EQ(d.shown("Query")->value, "[Dia] > 5");
    EXPECT_EQ(d.at_show[6].choices,
              (std::vector<std::string>{">", ">=", "<", "<=", "==", "!=", "SE", "SNE", "AND", "OR"}));
    EXPECT_EQ(d.focus_at_show, 7);
  }
  // The first dialog belongs to the MILLING case; its "qry:milling.png" is shown without the
  // "qry:" prefix.
  EXPECT_EQ(ui.dialogs().front().at_show[0].pixmap, "milling.png");
}

TEST_F(QueryBuilderTest, PiecesGoInWithOneBlankAndTheVariableTypeNeverChangesTheText) {
  op.add_kbe_attribute("tool_query_units");
  op.add_kbe_attribute("tool_library_query");
  // The variable type must be set before an entry is picked, since it decides what the list at
  // "@5" holds. The kind of entry decides its wrapping: Dia becomes [Dia], p10 becomes {p10} and a
  // KBE attribute becomes VX(name), while the AND button inserts &&. Switching among these three
  // types adds nothing to the text.
  ui.set("@5", "Dia")
      .press(">=")
      .set("Variable Type", "Expressions")
      .set("@5", "p10")
      .press("AND")
      .set("Variable Type", "Database Attributes")
      .set("@5", "Flutes")
      .press("==")
      .set("Variable Type", "KBE Attributes")
      .set("@5", "tool_query_units")
      .ok();
  const Outcome out = run(nullptr, nullptr);
  EXPECT_EQ(out.answer, -2);
  EXPECT_EQ(out.query, "[Dia] >= {p10} && [Flutes] == VX(tool_query_units)");
  EXPECT_EQ(out.sort, std::nullopt);
  const host::DialogRecord& d = ui.dialogs().back();
  // Sorted by name, although tool_query_units was added to the object first.
  EXPECT_EQ(d.at_close[5].choices, (std::vector<std::string>{"tool_library_query", "tool_query_units"}));
  EXPECT_EQ(d.focus_at_close, 7);
  EXPECT_TRUE(parse_results().empty());
}

TEST_F(QueryBuilderTest, ParamIndicesAndRulesInsertTheirPieces) {
  op.set_string(5209, "TOOL;MILLING");
  op.set_int(5601, 1);
  // A picked index goes in as OBJ(name). The two rule types behave differently: choosing the type
  // itself inserts the opening of a call, and the list stays empty because the user types the
  // rest.
  ui.set("Variable Type", "Param Indices")
      .set("@5", "tool_library_query")
      .set("Variable Type", "KBE Rule")
      .set("Variable Type", "KBE Query Rule")
      .cancel();
  EXPECT_EQ(run(nullptr, nullptr).answer, -3);
  const host::DialogRecord& d = ui.dialogs().back();
  // The text is read from the dialog as it closed, since Cancel hands back the caller's null
  // instead.
  EXPECT_EQ(d.closed("Query")->value, "OBJ(tool_library_query) &VXR( &VXRQ(");
  EXPECT_TRUE(d.at_close[5].choices.empty());
}

TEST_F(QueryBuilderTest, LinesAreJoinedWithoutSeparator) {
  // The line breaks vanish without a blank in their place, so ">" and "10" end up touching as
  // ">10". Blanks typed within a line survive.
  ui.set("Query", "[Dia] >\n10 &&\n[Flutes] == 4").ok();
  EXPECT_EQ(run(nullptr, nullptr).query, "[Dia] >10 &&[Flutes] == 4");
}

TEST_F(QueryBuilderTest, AnEmptyQueryGivesNullAndTheSortSequenceComesBack) {
  ui.set("Query", "").ok();
  const Outcome out = run("[Dia] > 5", "Dia/a,");
  // An empty query is accepted by OK without a parse and comes back as null, not as an empty
  // string; the untouched sort sequence is returned as it was.
  EXPECT_EQ(out.answer, -2);
  EXPECT_EQ(out.query, std::nullopt);
  EXPECT_EQ(out.sort, "Dia/a,");
  EXPECT_TRUE(parse_results().empty());
}

TEST_F(QueryBuilderTest, AQueryThatDoesNotParseKeepsTheDialogOpen) {
  // The first OK fails to parse and the dialog is shown again, so the script carries steps for a
  // second showing. Only the failure produces a message; the OK that succeeds closes silently.
  ui.set("Query", "[Dia] >").ok().set("Query", "[Dia] > 5").ok();
  const Outcome out = run(nullptr, nullptr);
  EXPECT_EQ(out.answer, -2);
  EXPECT_EQ(out.query, "[Dia] > 5");
  ASSERT_EQ(parse_results().size(), 1u);
  EXPECT_EQ(parse_results()[0].lines, (std::vector<std::string>{"Parsing failed, see details in syslog."}));
  EXPECT_EQ(ui.dialogs().size(), 2u);
  // The second showing keeps the text as the user left it.
  EXPECT_EQ(ui.dialogs()[1].shown("Query")->value, "[Dia] >");
  const auto& log = ctx().log();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                          [](const std::string& line) { return line.find("Query parse error") != std::string::npos; }));
}

TEST_F(QueryBuilderTest, CheckQuerySyntaxAndApplyReportTheParse) {
  // Apply runs the same check as the button and leaves the dialog open. Three checks are
  // requested, but only two report.
  ui.set("Query", "[Dia] > 5 || ([Flutes] == 2)")
      .press("Check Query Syntax")
      .set("Query", "[Dia] > > 5")
      .apply()
      .set("Query", "")
      .press("Check Query Syntax")
      .cancel();
  EXPECT_EQ(run(nullptr, nullptr).answer, -3);
  const auto results = parse_results();
  ASSERT_EQ(results.size(), 2u);  // an empty query is not checked
  EXPECT_EQ(results[0].lines, (std::vector<std::string>{"Parsing succeeded, see detail in syslog."}));
  EXPECT_EQ(results[1].lines, (std::vector<std::string>{"Parsing failed, see details in syslog."}));
}

TEST_F(QueryBuilderTest, CancelAndBackLeaveTheCallersTextsAlsoAfterSortOrder) {
  for (const int expected : {-3, -4}) {
    SCOPED_TRACE(expected);
    // Both texts are changed before the builder is left, and the sort order is even confirmed with
    // its own OK. That result has to stay pending inside the builder until the builder itself is
    // closed with OK.
    ui.set("Query", "[Dia] < 3").press("Sort Order").expect("Sort Order").set("@1", "Dia").set("@2", "Ascending").ok();
    ui.expect("MILLING");
    if (expected == -3)
      ui.cancel();
    else
      ui.back();
    const Outcome out = run("[Dia] > 5", "LIBRF/d,");
    EXPECT_EQ(out.answer, expected);
    EXPECT_EQ(out.query, "[Dia] > 5");
    EXPECT_EQ(out.sort, "LIBRF/d,");
  }
}

TEST_F(QueryBuilderTest, SortOrderResultIsHandedBackOnOk) {
  // "@1" and "@2" are the attribute and direction of the first row, "@4" the attribute of the
  // second. The second direction is left alone, so Dia gets the preset Descending and comes out as
  // "Dia/d,".
  ui.press("Sort Order").expect("Sort Order").set("@1", "Flutes").set("@2", "Ascending").set("@4", "Dia").ok();
  ui.expect("MILLING").ok();
  const Outcome out = run("[Dia] > 5", nullptr);
  EXPECT_EQ(out.sort, "Flutes/a,Dia/d,");
  EXPECT_EQ(out.query, "[Dia] > 5");
  // The sort order offers the class's sortable attributes after "(None)".
  const host::DialogRecord& sort = ui.dialogs()[1];
  EXPECT_EQ(sort.title, "Sort Order");
  // Inherited attributes come first here, in declaration order, unlike the alphabetical list of
  // the builder.
  EXPECT_EQ(sort.at_show[1].choices, (std::vector<std::string>{"(None)", "LIBRF", "Dia", "Flutes"}));
}

TEST_F(QueryBuilderTest, UnitsFollowThePartOrTheObjectAndAreWrittenAtOnce) {
  ui.cancel();
  run(nullptr, nullptr);
  // The object has no units of its own yet, so the part's units are shown.
  EXPECT_EQ(ui.dialogs().back().shown("Units")->value, PART_ask_units() == PART_UNITS_MM ? "Millimeters" : "Inches");

  // A stored 1 shows as Millimeters whatever the part uses, and choosing Inches stores 0.
  op.set_int(kUnits, 1);
  ui.set("Units", "Inches").cancel();
  run(nullptr, nullptr);
  EXPECT_EQ(ui.dialogs().back().shown("Units")->value, "Millimeters");
  EXPECT_EQ(op.ask_int(kUnits), 0);  // written when chosen, kept after Cancel
}

TEST_F(QueryBuilderTest, TheSpecialBracketHoldsTheBuilderAndItsSortOrder) {
  for (const UI_QRYBLD_special_e special : {UI_QRYBLD_MAKE_SPECIAL, UI_QRYBLD_DONT_MAKE_SPECIAL}) {
    SCOPED_TRACE(special);
    std::vector<bool> held;
    const auto note = [&held] { held.push_back(smUIinState(SM_UI_STATE_SPECIAL)); };
    // One note is taken in each dialog. The first cancel closes the sort order and the second
    // closes the builder, after which the state must be released even though the builder ended
    // with Cancel.
    ui.run("in the builder", note).press("Sort Order").run("in the sort order", note).cancel();
    ui.cancel();
    EXPECT_EQ(run(nullptr, nullptr, "MILLING", UI_QRYBLD_SUPPORT_PARAM, special).answer, -3);
    const bool expected = special == UI_QRYBLD_MAKE_SPECIAL;
    EXPECT_EQ(held, (std::vector<bool>{expected, expected}));
    EXPECT_FALSE(smUIinState(SM_UI_STATE_SPECIAL));
  }
}

TEST_F(QueryBuilderTest, MissingArgumentsAreRefusedWithAMessage) {
  char* query = nullptr;
  char* sort = nullptr;
  // With a null class the call returns before any dialog opens and leaves both output pointers
  // null.
  EXPECT_EQ(UI_QRYBLD__create_dialog(&dbc, nullptr, "MILLING", &op, UI_QRYBLD_SUPPORT_PARAM,
                                     UI_QRYBLD_DONT_MAKE_SPECIAL, &query, &sort),
            -3);
  EXPECT_EQ(query, nullptr);
  EXPECT_TRUE(ui.dialogs().empty());
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().title, "Query Builder");
}

// ---- the sort order ----------------------------------------------------------

class SortOrderTest : public host::testing::HostTest {
 protected:
  // Runs the dialog over LIBRF, Dia, Flutes; nullopt for a null result.
  std::optional<std::string> run(const char* sequence, int* answer = nullptr) {
    // The pointers passed to the dialog point into these strings, so the vector must be complete
    // before they are taken and must outlive the call.
    std::vector<std::string> names = {"LIBRF", "Dia", "Flutes"};
    std::vector<char*> pointers;
    for (std::string& n : names) pointers.push_back(n.data());
    char* result = nullptr;
    const int a = UI_QRYBLD__sort_order_dialog(3, pointers.data(), sequence, &result);
    if (answer) *answer = a;
    std::optional<std::string> out;
    // Keeps a null result apart from an empty one: null means the dialog was left without OK, an
    // empty text means OK with no row chosen.
    if (result) out = result;
    SM_free(result);
    return out;
  }
  // The three rows as shown: attribute and direction.
  std::vector<std::string> rows_shown() const {
    const host::DialogRecord& d = ui.dialogs().back();
    std::vector<std::string> rows;
    // A row takes three items: label, attribute, direction. Row 2 is therefore read from items 7
    // and 8.
    for (int r = 0; r < 3; ++r) rows.push_back(d.at_show[r * 3 + 1].value + " " + d.at_show[r * 3 + 2].value);
    return rows;
  }
};

TEST_F(SortOrderTest, ShowsThreeRowsPresetFromTheSequence) {
  struct Case {
    const char* sequence;
    std::vector<std::string> rows;
  };
  // A missing or unknown direction counts as Descending, and a fourth entry is dropped. An unknown
  // name keeps its row and direction but shows "(None)", so "Nose/a,Dia/a," leaves Dia in the
  // second row. An empty entry ends the reading: in "Dia/a,,Flutes/a," Flutes is not reached.
  const std::vector<Case> cases = {
      {"Dia/a,Flutes/d,", {"Dia Ascending", "Flutes Descending", "(None) Descending"}},
      {"Dia", {"Dia Descending", "(None) Descending", "(None) Descending"}},
      {"LIBRF/a,Dia/a,Flutes/a,LIBRF/d,", {"LIBRF Ascending", "Dia Ascending", "Flutes Ascending"}},
      {"Nose/a,Dia/a,", {"(None) Ascending", "Dia Ascending", "(None) Descending"}},
      {"Dia/a,,Flutes/a,", {"Dia Ascending", "(None) Descending", "(None) Descending"}},
      {"Dia/x,", {"Dia Descending", "(None) Descending", "(None) Descending"}},
      {nullptr, {"(None) Descending", "(None) Descending", "(None) Descending"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence ? c.sequence : "(null)");
    ui.cancel();
    int answer = 0;
    EXPECT_EQ(run(c.sequence, &answer), std::nullopt);
    EXPECT_EQ(answer, -3);
    EXPECT_EQ(rows_shown(), c.rows);
  }
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.title, "Sort Order");
  EXPECT_EQ(d.cue, "Choose sort order for Record Set");
  EXPECT_EQ(d.help_context, "UI_CAM_HM_SORT_ORDER");
  EXPECT_EQ(d.kinds(), (std::vector<int>{MT_KIND_LABEL, MT_KIND_OPTION_MENU, MT_KIND_RADIO, MT_KIND_LABEL,
                                         MT_KIND_OPTION_MENU, MT_KIND_RADIO, MT_KIND_LABEL, MT_KIND_OPTION_MENU,
                                         MT_KIND_RADIO, MT_KIND_BUTTON_ROW}));
  EXPECT_EQ(d.at_show[0].label, "Sort by");
  EXPECT_EQ(d.at_show[3].label, "Then by");
}

TEST_F(SortOrderTest, OkWritesTheChosenRowsInOrder) {
  // A row at "(None)" between two chosen ones is skipped.
  ui.set("@1", "Flutes").set("@2", "Ascending").set("@4", "(None)").set("@7", "LIBRF").ok();
  EXPECT_EQ(run("Dia/a,Dia/a,"), "Flutes/a,LIBRF/d,");
  // An unknown name is dropped; all rows at "(None)" give an empty text.
  ui.ok();
  EXPECT_EQ(run("Nose/a,"), "");
  ui.back();
  int answer = 0;
  EXPECT_EQ(run("Dia/a,", &answer), std::nullopt);
  EXPECT_EQ(answer, -4);
}

}  // namespace qrybld_test
