// Start-up from the companion product: the option "-cam_dv" read from the
// start-up options, the foreign part opened or updated with the import
// preferences of the customer defaults, the welcome page, the load status,
// and the interop callback forwarded to the sibling library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui_cam_interop.hpp"
#include "host/callback.hpp"
#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/interop.hpp"
#include "host/journal.hpp"
#include "host/loader.hpp"
#include "host/parts.hpp"
#include "host/pdm.hpp"
#include "host/toolkit/roles.hpp"
#include "host/toolkit/web_browser.hpp"
#include "host_test.hpp"

namespace {

using host::interop::Option;

// Fixture with a directory of its own for foreign parts and a welcome page for the current role.
// The interop handler outlives a host context, so the destructor drops it; otherwise the next
// test's first initialisation would find a handler and leave its options unprocessed.
class Interop : public host::testing::HostTest {
 protected:
  Interop() {
    dir_ = host::temp_directory() / "interop";
    // The stream below does not create folders, so the whole path has to exist before the page is
    // written.
    std::filesystem::create_directories(dir_ / "html_files" / "english");
    welcome_ = (dir_ / "html_files" / "english" / "machinist.html").string();
    std::ofstream(welcome_) << "<html></html>";
    use_role();
  }
  // The role whose welcome page the connection shows (per context).
  void use_role() {
    host::env_set_overlay("ZQII_CAM_BASE_DIR", dir_.string() + "/");
    // With no language set, the page is taken from the "english" folder, which is where the
    // constructor puts it.
    host::env_unset_overlay("ZQII_LANG");
    // The base name of the role file selects the page: "machinist.mtx" leads to "machinist.html".
    LAYUI_set_last_role_filename("/roles/machinist.mtx");
  }
  ~Interop() override { UI_CAM_interop_forget_handler_for_testing(); }

  // A file of the companion product in the test's directory.
  std::string foreign(const std::string& leaf) {
    const std::filesystem::path path = dir_ / leaf;
    // The leaf may itself contain folders, as the long names in the tests do, so its parent is
    // created first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "part";
    return path.string();
  }
  void start(std::vector<Option> options) {
    // The options must be in place before initialisation, which reads them during the call.
    host::interop::set_options(std::move(options));
    UI_CAM_init_interop(host::interop::interop());
  }
  // Lists the names in the order of opening, as they were passed in and not as mapped part names.
  static std::vector<std::string> opened() {
    std::vector<std::string> names;
    for (const auto& open : host::parts::opens()) names.push_back(open.name);
    return names;
  }

  std::filesystem::path dir_;
  std::string welcome_;
};

// --- the start-up options ---------------------------------------------------

struct OptionCase {
  const char* what;
  std::vector<Option> options;       // "%" in a value stands for the test's directory
  std::vector<std::string> opened;   // likewise
  bool pdm = false;
};

// Replaces the first '%' only, which is enough because no value holds more than one. Text without
// it, such as "@DB/4711/A", comes back unchanged.
std::string in_dir(const std::string& text, const std::string& dir) {
  const std::size_t at = text.find('%');
  return at == std::string::npos ? text : text.substr(0, at) + dir + text.substr(at + 1);
}

TEST_F(Interop, OptionsConnectTheForeignPartsTheyName) {
  // Makes 305 characters even before the directory is added. They are split over a folder and a
  // file because common file systems limit a single name to 255.
  const std::string long_leaf = std::string(200, 'd') + "/" + std::string(100, 'l') + ".dvp";
  // In the cases where an option stops the later ones, "b.dvp" exists and would open if the loop
  // merely skipped the bad value, so an empty expected list tells stopping from skipping. The
  // option name has to match as a whole, after at most one leading quote character: "-cam_dvx" and
  // "--cam_dv" are passed over.
  const std::vector<OptionCase> cases = {
      {"plain option", {{"-cam_dv", "%/a.dvp"}}, {"%/a.dvp"}},
      {"quoted option loses its closing quote", {{"\"-cam_dv", "%/a.dvp\""}}, {"%/a.dvp"}},
      {"quoted option loses exactly one character", {{"'-cam_dv", "%/a.dvpx"}}, {"%/a.dvp"}},
      {"a plain value keeps a trailing quote, so names no foreign file", {{"-cam_dv", "%/a.dvp\""}}, {}},
      {"empty value stops later options", {{"-cam_dv", ""}, {"-cam_dv", "%/b.dvp"}}, {}},
      {"missing value stops later options", {{"-cam_dv", std::nullopt}, {"-cam_dv", "%/b.dvp"}}, {}},
      {"a quote alone is an empty value", {{"\"-cam_dv", "\""}, {"-cam_dv", "%/b.dvp"}}, {}},
      {"non-foreign value skipped", {{"-cam_dv", "%/notes.txt"}, {"-cam_dv", "%/b.dvp"}}, {"%/b.dvp"}},
      {"other options skipped, even empty ones",
       {{"-geometry", ""}, {"-cam_dvx", "%/a.dvp"}, {"--cam_dv", "%/a.dvp"}, {"-cam_dv", "%/b.dvp"}},
       {"%/b.dvp"}},
      {"each option in turn", {{"-cam_dv", "%/a.dvp"}, {"-cam_dv", "%/b.dvp"}}, {"%/a.dvp", "%/b.dvp"}},
      {"a value beyond 256 characters is kept whole", {{"-cam_dv", "%/" + long_leaf}}, {"%/" + long_leaf}},
      {"PDM-marked value connected in its decoded form", {{"-cam_dv", " @DB/4711/A "}}, {"@DB/4711/A"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a host context of its own, so that opened parts and shown pages start from
    // zero. The role settings belong to the context and have to be made again, and the handler of
    // the previous case must be forgotten or this case's options would not be read.
    host::ScopedHost fresh(ui);
    UI_CAM_interop_forget_handler_for_testing();
    use_role();
    for (const char* leaf : {"a.dvp", "b.dvp", "notes.txt"}) foreign(leaf);
    foreign(long_leaf);
    // Only the last case runs with the PDM active. Its value has a blank at either end, and the
    // name that reaches the open call has none.
    host::pdm::set_active(c.pdm);
    host::pdm::add_part("@DB/4711/A");
    std::vector<Option> options = c.options;
    // Works on a copy, because the table is constant and keeps its placeholders.
    for (auto& o : options)
      if (o.value) o.value = in_dir(*o.value, dir_.string());
    start(options);
    std::vector<std::string> expected;
    for (const auto& e : c.opened) expected.push_back(in_dir(e, dir_.string()));
    EXPECT_EQ(opened(), expected);
    EXPECT_EQ(host::shown_urls().size(), expected.size()) << "the welcome page after each connection";
  }
  UI_CAM_interop_forget_handler_for_testing();
}

TEST_F(Interop, ThePartOpensAsTheWorkPartUnderItsMappedNameAndTheWelcomePageShows) {
  const std::string file = foreign("bracket.dvp");
  start({{"-cam_dv", file}});
  ASSERT_EQ(host::parts::opens().size(), 1u);
  const tag_t part = PART_ask_work_part();
  EXPECT_EQ(host::parts::opens()[0].part, part);
  // The part carries the mapped name, with ".prt" in place of ".dvp" in the same directory, while
  // the journal below shows that the open call received the foreign name.
  EXPECT_EQ(PART_ask_display_name(part, PART_DISPLAY_FULL), (dir_ / "bracket.prt").string());
  ASSERT_EQ(host::shown_urls().size(), 1u);
  EXPECT_EQ(host::shown_urls()[0].url, welcome_);
  EXPECT_TRUE(ui.messages().empty()) << "a part that loaded reports no load status";
  EXPECT_EQ(host::parts::live_load_statuses(), 0) << "the load status is freed";
  // The whole journal is compared, so the status must be freed after the open and no other
  // journalled call may slip in.
  EXPECT_EQ(host::journal(), (std::vector<std::string>{"PartCollection.Open(\"" + file + "\")", "PartLoadStatus.Free"}));
}

TEST_F(Interop, APartLoadedAlreadyIsUpdatedNotOpenedTwice) {
  const std::string bracket = foreign(std::string(200, 'd') + "/" + std::string(100, 'b') + ".dvp");  // the work part's name beyond 256 characters
  const std::string plate = foreign("plate.dvp");
  // The connection takes a writable character pointer. A temporary copy supplies it and lives
  // until the call is over, so `bracket` stays intact for the comparisons below.
  ASSERT_EQ(UI_CAM_dv_connection(std::string(bracket).data()), 0);
  const tag_t bracket_part = PART_ask_work_part();
  // The mapped name now belongs to the work part, which sends the call down the update path
  // instead of the open path.
  ASSERT_EQ(UI_CAM_dv_connection(std::string(bracket).data()), 0);
  EXPECT_EQ(host::parts::opens().size(), 1u) << "the work part is updated, not opened again";
  ASSERT_EQ(host::interop::updates().size(), 1u);
  EXPECT_EQ(host::interop::updates()[0].part, bracket_part);
  EXPECT_EQ(host::interop::updates()[0].foreign_name, bracket);
  EXPECT_TRUE(host::interop::updates()[0].close_file);
  EXPECT_TRUE(host::interop::updates()[0].close_components);

  // Opening the plate makes it the work part while the bracket stays loaded. The next call can
  // then find the bracket only among the loaded parts.
  ASSERT_EQ(UI_CAM_dv_connection(std::string(plate).data()), 0);
  ASSERT_NE(PART_ask_work_part(), bracket_part);
  ASSERT_EQ(UI_CAM_dv_connection(std::string(bracket).data()), 0);
  EXPECT_EQ(host::parts::opens().size(), 2u) << "a loaded part that is not the work part is updated too";
  ASSERT_EQ(host::interop::updates().size(), 2u);
  EXPECT_EQ(host::interop::updates()[1].part, bracket_part);
  // Two opens and two updates make four pages.
  EXPECT_EQ(host::shown_urls().size(), 4u) << "the welcome page after every connection";
  EXPECT_EQ(host::parts::live_load_statuses(), 0);
}

TEST_F(Interop, AMappingOrUpdateFailureIsReturned) {
  EXPECT_EQ(UI_CAM_dv_connection(std::string("").data()), PART_ERROR_BAD_FOREIGN_NAME);
  // Nothing stands before the extension here, so no part name can be derived, just as with the
  // empty string above.
  EXPECT_EQ(UI_CAM_dv_connection(std::string(dir_.string() + "/.dvp").data()), PART_ERROR_BAD_FOREIGN_NAME);
  EXPECT_TRUE(host::shown_urls().empty()) << "a name that cannot be mapped stops at once";
  const std::string file = foreign("gone.dvp");
  ASSERT_EQ(UI_CAM_dv_connection(std::string(file).data()), 0);
  // The part stays loaded after its file is gone, so the next call chooses to update and fails
  // there, with the update error and not the error for a missing file.
  std::filesystem::remove(file);
  EXPECT_EQ(UI_CAM_dv_connection(std::string(file).data()), PART_ERROR_UPDATE_FAILED);
  EXPECT_TRUE(host::interop::updates().empty());
}

// --- import preferences -----------------------------------------------------

struct Preferences {
  bool pmi, design_only, construction;
  bool operator==(const Preferences&) const = default;
};

Preferences current_preferences() {
  return {PART_ask_dv_import_pmi(), PART_ask_dv_import_design_parts_only(),
          PART_ask_dv_import_construction_geometry()};
}

TEST_F(Interop, TheDefaultsSetTheImportPreferencesWhileThePartLoadsAndTheyAreRestoredAfter) {
  struct Case {
    const char* what;
    Preferences user;      // the user's preferences before
    Preferences defaults;  // the customer defaults
    int keep;              // keep_preferences
    Preferences at_load;
  };
  // A default works in one direction only. The first two switches are on at load time if either
  // the user or the default has them on; the third is on only if both have. So {false, false,
  // true} with defaults {true, true, false} loads as {true, true, false}, while {true, true,
  // false} with defaults {false, false, true} stays as it was.
  const std::vector<Case> cases = {
      {"defaults switch on the first two and off the third", {false, false, true}, {true, true, false}, 0,
       {true, true, false}},
      {"defaults at their built-in values change nothing", {false, false, true}, {false, false, true}, 0,
       {false, false, true}},
      {"a default that is off never switches a preference off", {true, true, false}, {false, false, true}, 0,
       {true, true, false}},
      {"the third default on never switches it on", {false, false, false}, {false, false, true}, 0,
       {false, false, false}},
      {"kept preferences ignore the defaults", {false, false, true}, {true, true, false}, 1, {false, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host::ScopedHost fresh(ui);
    use_role();
    // The user's state is set before the call, because this is what the connection has to bring
    // back afterwards.
    PART_set_dv_import_pmi(c.user.pmi);
    PART_set_dv_import_design_parts_only(c.user.design_only);
    PART_set_dv_import_construction_geometry(c.user.construction);
    host::set_customer_default("dv_default_load_pmi", c.defaults.pmi);
    host::set_customer_default("dv_default_design_parts_only", c.defaults.design_only);
    host::set_customer_default("dv_default_construction_geometry", c.defaults.construction);
    ASSERT_EQ(foreign_part_connection(c.keep, std::string(foreign("cover.dvp")).data()), 0);
    ASSERT_EQ(host::parts::opens().size(), 1u);
    // The record keeps the switches as they were at the moment of opening. By now they have been
    // restored, so reading the current preferences could not show what the load used.
    const auto& open = host::parts::opens()[0];
    // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
    EXPECT_EQ((Preferences{open.import_pmi, open.import_design_parts_only, open.import_construction_geometry}),
              c.at_load);
    EXPECT_EQ(current_preferences(), c.user) << "restored after the load";
  }
}

TEST_F(Interop, ThePreferencesAreRestoredWhenTheLoadFails) {
  host::set_customer_default("dv_default_load_pmi", 1);
  // The script expects a different message, so showing the load status throws. This puts the
  // exception after the preferences were changed and the status was created, where the clean-up
  // has to work during unwinding.
  ui.expect("Not the load status");  // the load status message raises the toolkit's error
  EXPECT_ANY_THROW(UI_CAM_dv_connection(std::string(dir_.string() + "/missing.dvp").data()));
  EXPECT_FALSE(PART_ask_dv_import_pmi());
  EXPECT_EQ(host::parts::live_load_statuses(), 0) << "freed on the way out";
}

// --- load status ------------------------------------------------------------

TEST_F(Interop, AFailedLoadIsReportedAndItsStatusFreed) {
  // Never created on disk, so the name maps to a part but the open fails.
  const std::string missing = dir_.string() + "/missing.dvp";
  EXPECT_EQ(UI_CAM_dv_connection(std::string(missing).data()), PART_ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].kind, host::MessageKind::Error);
  EXPECT_EQ(ui.messages()[0].title, "Load Status");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{missing + ": File not found"}));
  // Processing and freeing are counted apart: the status must have been examined once and must
  // also be gone.
  EXPECT_EQ(host::parts::processed_load_statuses(), 1);
  EXPECT_EQ(host::parts::live_load_statuses(), 0);
  EXPECT_EQ(PART_ask_work_part(), NULL_TAG);
  EXPECT_EQ(host::shown_urls().size(), 1u) << "the welcome page shows after a failed open too";
  EXPECT_EQ(host::journal().back(), "PartLoadStatus.Free");
}

TEST_F(Interop, APdmPartIsOpenedOnlyWhenTheDatabaseHoldsIt) {
  host::pdm::set_active(true);
  // The PDM is active but does not hold this part, so the open fails and its status is processed
  // as for a missing file.
  EXPECT_EQ(UI_CAM_dv_connection(std::string("@DB/0815/B").data()), PART_ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(host::parts::processed_load_statuses(), 1);
  host::pdm::add_part("@DB/0815/B");
  // Written with a lower-case "@db", the name still finds the part, which then reports the
  // spelling the database holds.
  EXPECT_EQ(UI_CAM_dv_connection(std::string("@db/0815/B").data()), 0);
  EXPECT_EQ(PART_ask_display_name(PART_ask_work_part(), PART_DISPLAY_FULL), "@DB/0815/B");
}

// --- character checking -----------------------------------------------------

TEST_F(Interop, CharacterCheckingIsOffWhileOptionsAreProcessedAndRestoredAfter) {
  const std::string spaced = foreign("with blank.dvp");
  // Initialisation turns the checking off while it works through the options, which is what lets a
  // name with a blank through.
  start({{"-cam_dv", spaced}});
  EXPECT_EQ(opened(), (std::vector<std::string>{spaced})) << "a name with a blank loads while checking is off";
  EXPECT_TRUE(CFI_is_character_checking_on());
  // The layer refuses such a name while the checking is on.
  EXPECT_EQ(UI_CAM_dv_connection(std::string(spaced).data()), 0) << "loaded already: updated, not opened";
  // The collection is called directly from here on, so no connection code turns the checking off
  // or frees the status; the test does the latter itself.
  PART_load_status_s* status = nullptr;
  tag_t part = NULL_TAG;
  auto* collection =
      dynamic_cast<ZQS::JAM::PartCollection*>(ZQS::JAM::ClassInitializer::GetUnjournalledInterface("PartCollection"));
  ASSERT_NE(collection, nullptr);
  // A second name is needed, since the first is loaded already. It is refused while the checking
  // is on, which shows that the earlier open depended on the checking being off.
  EXPECT_EQ(collection->Open(foreign("other blank.dvp").c_str(), &part, &status), PART_ERROR_BAD_CHARACTERS);
  dynamic_cast<ZQS::JAM::PartLoadStatus*>(ZQS::JAM::ClassInitializer::GetUnjournalledInterface("PartLoadStatus"))
      ->Free(status);
}

TEST_F(Interop, CharacterCheckingIsRestoredAfterAnException) {
  // Both starting states are tried, because restoring means going back to the earlier value and
  // not simply switching the checking on.
  for (const bool before : {true, false}) {
    SCOPED_TRACE(before ? "checking on before" : "checking off before");
    host::ScopedHost fresh(ui);
    UI_CAM_interop_forget_handler_for_testing();
    CFI_enable_character_checking(before ? 1 : 0);
    ui.expect("Not the load status");  // the message of the failed load raises the toolkit's error
    // The first option fails and throws. The second names a file that exists and would open if the
    // loop carried on, so an empty list of opens proves that it ended.
    host::interop::set_options({{"-cam_dv", dir_.string() + "/missing.dvp"}, {"-cam_dv", foreign("b.dvp")}});
    try {
      UI_CAM_init_interop(host::interop::interop());
      // Reached only if nothing was thrown; without it the test would pass without entering the
      // handler below.
      ADD_FAILURE() << "the exception must pass";
    } catch (const host::Error& e) {
      EXPECT_TRUE(e.severe()) << "a standard exception becomes the host's severe error";
      EXPECT_NE(e.file().find("ui_cam_interop"), std::string::npos);
    }
    EXPECT_EQ(CFI_is_character_checking_on(), before);
    EXPECT_TRUE(host::parts::opens().empty()) << "the exception ends the loop";
    EXPECT_EQ(host::parts::live_load_statuses(), 0);
  }
  UI_CAM_interop_forget_handler_for_testing();
}

// --- initialisation and the interop callback --------------------------------

TEST_F(Interop, OneHandlerHoweverOftenInitRuns) {
  start({{"-cam_dv", foreign("a.dvp")}});
  // The later calls find the handler of the first and register no second one.
  UI_CAM_init_interop(host::interop::interop());
  UI_CAM_init_interop(host::interop::interop());
  ASSERT_EQ(host::interop::registered_handlers().size(), 1u);
  EXPECT_TRUE(OM_is_object_of_class(host::interop::registered_handlers()[0], ZQS::UI_CAM_option_handler::ThisClassId));
  EXPECT_EQ(host::parts::opens().size(), 1u) << "the options are processed once";
}

// Test double for the sibling library. It records the arguments of each call and answers with the
// address of its own member, so the test can tell by pointer identity that the result is handed
// through unchanged.
struct InteropSibling : ZQS::System::ILibPellandrit {
  struct Call {
    int value;
    void* first;
    void* second;
  };
  std::vector<Call> calls;
  int answer = 42;
  void RefreshAfterUndo(int) override {}
  void* ServeInteropCallback(int value, void* first, void* second) override {
    calls.push_back({value, first, second});
    return &answer;
  }
};

TEST_F(Interop, TheCallbackAnswersTheSiblingsResultAndNullWithoutIt) {
  // The list has to exist before initialisation, which adds its callback only to a list it can
  // find.
  const int reason = host::define_callback_list("QY_QUELVARD_CAM");
  UI_CAM_init_interop(host::interop::interop());
  ASSERT_EQ(CALLBACK_ask_function_count(reason), 1u);
  int first = 1, second = 2;
  EXPECT_EQ(host::call_result_list(reason, 7, &first, &second), nullptr) << "no sibling library";
  InteropSibling sibling;
  // Registered only after initialisation, yet the next call reaches it: the callback looks the
  // interface up when it is called and keeps no earlier result.
  ZQS::System::LibraryCallbackRegistrant::RegisterInterface("libpellandrit", "ZQS::System::ILibPellandrit", &sibling);
  EXPECT_EQ(host::call_result_list(reason, 7, &first, &second), &sibling.answer);
  ASSERT_EQ(sibling.calls.size(), 1u);
  EXPECT_EQ(sibling.calls[0].value, 7);
  EXPECT_EQ(sibling.calls[0].first, &first);
  EXPECT_EQ(sibling.calls[0].second, &second);
  // The double is a local object, so it is withdrawn before it goes out of scope; the registrant
  // would otherwise keep a dangling pointer.
  ZQS::System::LibraryCallbackRegistrant::RegisterInterface("libpellandrit", "ZQS::System::ILibPellandrit", nullptr);
}

TEST_F(Interop, WithoutTheListNoCallbackIsAdded) {
  // An undefined list has reason number 0, and that is the state in which initialisation runs
  // here.
  ASSERT_EQ(CALLBACK_ask_reason_number("QY_QUELVARD_CAM"), 0);
  UI_CAM_init_interop(host::interop::interop());
  // Defining the list afterwards does not make up for it: the callback is not added later.
  const int reason = host::define_callback_list("QY_QUELVARD_CAM");
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 0u);
  EXPECT_EQ(host::interop::registered_handlers().size(), 1u) << "the handler is made all the same";
}

}  // namespace
