// The session's Tcl interpreters: values reach Tcl unchanged, commands run by
// name, library records load from their files, broken files are refused with
// the file and line, the PDM's extensions, interpreters end with their
// session or context, and outside text stops at its time limit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "host/cam/library.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/error.hpp"
#include "host/pdm.hpp"
#include "host/tcl/zad_tcl.hpp"
#include "host_test.hpp"
#include "sample_libraries.hpp"

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Texts Tcl would act on if they were ever parsed as a script.
const std::vector<std::string> kAwkwardValues = {
    "/tmp/cam templates/[set injected 1]/template_qd.dat",
    "$env(HOME)/x",
    "{unbalanced",
    "a \"quoted\" word; set injected 2",
    "back\\slash\\n",
    "",
    std::string("a NUL\0inside", 12),
    "\xad\xff not UTF-8",
};

class TclTest : public host::testing::HostTest {
 protected:
  ZAD_TCL tcl;
};

TEST_F(TclTest, VariablesHoldTheValueAsGivenAndNothingInItRuns) {
  tcl.create_command("show path", [](ZAD_TCL& self, const std::vector<std::string>&) {
    return self.ask_variable("path");
  });
  for (const auto& value : kAwkwardValues) {
    tcl.set_variable("path", value);
    EXPECT_EQ(tcl.ask_variable("path"), value);
    EXPECT_EQ(tcl.eval_command("show path"), value);
  }
  EXPECT_FALSE(tcl.has_variable("injected"));
  // A variable name holding a NUL is refused: Tcl would take the name before it.
  EXPECT_THROW(tcl.set_variable(std::string("path\0x", 6), "other"), host::Error);
  EXPECT_THROW(tcl.set_list_variable(std::string("path\0x", 6), {}), host::Error);
  EXPECT_EQ(tcl.ask_variable("path"), kAwkwardValues.back());
  EXPECT_FALSE(tcl.has_variable(std::string("path\0x", 6)));
  EXPECT_FALSE(tcl.has_variable("never set"));
  EXPECT_EQ(tcl.ask_variable("never set"), "");
  // Unsetting removes the variable; one never set is left alone.
  tcl.unset_variable("path");
  EXPECT_FALSE(tcl.has_variable("path"));
  tcl.unset_variable("never set");
  EXPECT_FALSE(tcl.has_variable("never set"));
}

TEST_F(TclTest, NamesLookedUpOnceSetValuesAndFollowTheirCommands) {
  const ZAD_TCL::Name text = tcl.name("text");
  for (const auto& value : kAwkwardValues) {
    tcl.set_variable(text, value);
    EXPECT_EQ(tcl.ask_variable("text"), value);
  }
  EXPECT_FALSE(tcl.has_variable("injected"));
  EXPECT_THROW(tcl.name(std::string("text\0x", 6)), host::Error);
  // A number is kept as a number; a script reads it as its nine-decimal
  // text, and computes with that text's number.
  const ZAD_TCL::Name x = tcl.name("x");
  const double third = 1.0 / 3.0;
  tcl.set_number(x, third);
  EXPECT_EQ(ZAD_TCL::number_text(third), "0.333333333");
  // A large number keeps every digit and its nine decimals.
  EXPECT_EQ(ZAD_TCL::number_text(1e80).size(), 81u + 10u);
  ZAD_TCL::Value value = tcl.ask_value(x);
  EXPECT_EQ(value.kind, ZAD_TCL::Value::Kind::number);
  EXPECT_EQ(value.number, third);
  EXPECT_EQ(tcl.evaluate("expr {$x == 0.333333333}"), "1");
  EXPECT_EQ(tcl.evaluate("string length $x"), "11");
  EXPECT_EQ(tcl.ask_variable("x"), "0.333333333");
  tcl.set_number(x, -4e-10);
  EXPECT_EQ(tcl.evaluate("set y $x; append y mm"), "-0.000000000mm");
  EXPECT_EQ(tcl.ask_variable("x"), "-0.000000000") << "a copy changed leaves the variable as it was";
  tcl.evaluate("set x 2.5");
  value = tcl.ask_value(x);
  EXPECT_EQ(value.kind, ZAD_TCL::Value::Kind::text);
  EXPECT_EQ(value.text, "2.5");
  tcl.unset_variable("x");
  EXPECT_EQ(tcl.ask_value(x).kind, ZAD_TCL::Value::Kind::unset);
  // Numbers set one after another are what a script then reads, whatever
  // it wrote or unset in between, and wherever it reads them from.
  tcl.evaluate("proc show {} { global x; return \"x=$x\" }");
  const std::pair<const char*, const char*> between[] = {
      {"", ""}, {"set x text", "x=text"}, {"unset x", "can't read \"x\": no such variable"}, {"set x", "x=15.000000000"}};
  double next = 1.0;
  for (const auto& [script, expected] : between) {
    SCOPED_TRACE(script);
    tcl.set_number(x, next);
    tcl.set_number(x, next + 1.0);
    tcl.set_number(x, next + 2.0);
    if (*script) {
      EXPECT_EQ(tcl.evaluate(std::string(script) + "; catch show m; set m"), expected);
    }
    tcl.set_number(x, next + 3.0);
    EXPECT_EQ(tcl.ask_value(x).number, next + 3.0);
    EXPECT_EQ(tcl.call("show", {}), "x=" + ZAD_TCL::number_text(next + 3.0));
    EXPECT_EQ(tcl.ask_variable("x"), ZAD_TCL::number_text(next + 3.0));
    next += 4.0;
  }
  const ZAD_TCL::Name n = tcl.name("n");
  tcl.set_integer(n, -42);
  EXPECT_EQ(tcl.ask_variable("n"), std::to_string(-42));
  EXPECT_EQ(tcl.evaluate("incr n"), "-41");
  // A command's name looked up once finds what the name stands for now.
  const ZAD_TCL::Name step = tcl.name("step");
  EXPECT_FALSE(tcl.has_command(step));
  tcl.evaluate("proc step {} { incr ::steps }");
  ASSERT_TRUE(tcl.has_command(step));
  tcl.run_procedure(step);
  tcl.run_procedure(step);
  EXPECT_EQ(tcl.ask_variable("steps"), "2");
  tcl.evaluate("rename step {}");
  EXPECT_FALSE(tcl.has_command(step));
  tcl.evaluate("proc step {} { error {no more steps} }");
  try {
    tcl.run_procedure(step);
    ADD_FAILURE() << "the failing procedure passed";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), ZAD_TCL_kCommandFailed);
    EXPECT_EQ(e.message(), "the Tcl command \"step\" failed: no more steps");
  }
}

// A name that named no command is not looked up again until Tcl code may
// have run; whatever way that code ran (a script or procedure, a host
// command, a trace on a variable the host sets or reads), a command it
// defined is found.
TEST_F(TclTest, ACommandNamedAfterAMissIsFoundWhateverRanTheCodeDefiningIt) {
  struct Case {
    const char* command;
    std::string prepare;  // a host script run before the miss
    std::function<void(ZAD_TCL&)> act;
  };
  // A trace on the variable whose operation defines the command.
  const auto defines = [](const char* variable, const char* operation, const char* command) {
    return std::string("trace add variable ") + variable + " " + operation + " {apply {args {proc " + command +
           " {} {}}}}";
  };
  const Case cases[] = {
      {"c1", "", [](ZAD_TCL& t) { t.evaluate("proc c1 {} {}"); }},
      {"c2", "proc make2 {} { proc c2 {} {} }", [](ZAD_TCL& t) { t.call("make2", {}); }},
      {"c3", "proc make3 {} { proc c3 {} {} }", [](ZAD_TCL& t) { t.run_procedure(t.name("make3")); }},
      {"c4", "", [](ZAD_TCL& t) { t.run_host_script("proc c4 {} {}"); }},
      {"c5", "proc make5 {} { proc c5 {} {} }", [](ZAD_TCL& t) { t.eval_command("make5"); }},
      {"c6", "", [](ZAD_TCL& t) { t.create_command("c6", [](ZAD_TCL&, const std::vector<std::string>&) { return ""; }); }},
      {"c7", defines("v7", "write", "c7"), [](ZAD_TCL& t) { t.set_variable("v7", "x"); }},
      {"c8", defines("v8", "write", "c8"), [](ZAD_TCL& t) { t.set_variable(t.name("v8"), "x"); }},
      {"c9", defines("v9", "write", "c9"), [](ZAD_TCL& t) { t.set_number(t.name("v9"), 1.5); }},
      {"c10", defines("v10", "write", "c10"), [](ZAD_TCL& t) { t.set_integer(t.name("v10"), 2); }},
      {"c11", defines("v11", "write", "c11"), [](ZAD_TCL& t) { t.set_list_variable("v11", {{"a"}}); }},
      {"c12", "set v12 1; " + defines("v12", "read", "c12"), [](ZAD_TCL& t) { t.ask_variable("v12"); }},
      {"c13", "set v13 1; " + defines("v13", "read", "c13"), [](ZAD_TCL& t) { t.ask_value(t.name("v13")); }},
      {"c14", "set v14 1; " + defines("v14", "read", "c14"), [](ZAD_TCL& t) { t.has_variable("v14"); }},
      {"c15", "set v15 {a b}; " + defines("v15", "read", "c15"), [](ZAD_TCL& t) { t.ask_list("v15"); }},
      {"c16", "set v16 {a b}; " + defines("v16", "read", "c16"), [](ZAD_TCL& t) { t.ask_list_variable("v16"); }},
      {"c17", "set v17 1; " + defines("v17", "unset", "c17"), [](ZAD_TCL& t) { t.unset_variable("v17"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    if (!c.prepare.empty()) tcl.run_host_script(c.prepare);
    const ZAD_TCL::Name command = tcl.name(c.command);
    EXPECT_FALSE(tcl.has_command(command));
    EXPECT_FALSE(tcl.has_command(command)) << "the miss remembered";
    c.act(tcl);
    EXPECT_TRUE(tcl.has_command(command));
  }
  // A host command a script calls after defining one finds it.
  const ZAD_TCL::Name later = tcl.name("later");
  bool found_inside = false;
  tcl.create_command("probe", [&](ZAD_TCL& t, const std::vector<std::string>&) {
    found_inside = t.has_command(later);
    return std::string();
  });
  EXPECT_FALSE(tcl.has_command(later));
  tcl.evaluate("proc later {} {}; probe");
  EXPECT_TRUE(found_inside);
  // And one renamed away is missed again.
  tcl.evaluate("rename later {}");
  EXPECT_FALSE(tcl.has_command(later));
}

TEST_F(TclTest, CommandsRunByNameAndTheirFailuresComeBackAsHostErrors) {
  std::vector<std::vector<std::string>> calls;
  tcl.create_command("count", [&calls](ZAD_TCL&, const std::vector<std::string>& arguments) {
    calls.push_back(arguments);
    return std::to_string(calls.size());
  });
  tcl.create_command("fails", [](ZAD_TCL&, const std::vector<std::string>&) -> std::string {
    ERROR_raise(42, __FILE__, __LINE__, "the data is gone");
  });
  EXPECT_TRUE(tcl.has_command("count"));
  EXPECT_EQ(tcl.eval_command("count"), "1");
  EXPECT_EQ(tcl.eval_command("count"), "2");
  EXPECT_EQ(calls, (Rows{{}, {}}));

  struct Case {
    std::string name;
    const char* message;
  };
  // Tcl would read a name only up to a NUL: one holding a NUL names no command.
  const Case cases[] = {{"fails", "the data is gone"},
                        {"no_such_command", "invalid command name \"no_such_command\""},
                        {"count; count", "invalid command name \"count; count\""},
                        {std::string("count\0 more", 10), "holds a NUL"}};
  for (const auto& c : cases) {
    try {
      tcl.eval_command(c.name);
      ADD_FAILURE() << c.name << " ran";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), ZAD_TCL_kCommandFailed) << c.name;
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.message();
    }
  }
  EXPECT_EQ(calls.size(), 2u);
}

// The interpreters are safe ones: what reaches the process, its files or
// the network is not there to be run, by name or from a host script, and a
// library record naming it stays text.
TEST_F(TclTest, TheInterpreterIsSafeWhateverItIsGiven) {
  const std::filesystem::path directory = std::filesystem::current_path();
  for (const char* command : {"exit", "cd", "exec", "open", "source", "socket", "load", "file", "glob"}) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(tcl.has_command(command));
    try {
      tcl.eval_command(command);
      ADD_FAILURE() << "it ran";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), ZAD_TCL_kCommandFailed);
      EXPECT_NE(e.message().find("invalid command name"), std::string::npos) << e.message();
    }
    EXPECT_THROW(tcl.run_host_script(std::string(command) + " /"), host::Error);
  }
  EXPECT_EQ(std::filesystem::current_path(), directory);
  EXPECT_EQ(tcl.split_list("{[exit]} [cd /] {[source x]}"),
            (std::vector<std::string>{"[exit]", "[cd", "/]", "[source x]"}));
}

TEST_F(TclTest, ListVariablesKeepEveryTextWhole) {
  const Rows rows = {{"A 1", "{x", "$y"}, {}, {"[z]", std::string("nul\0x", 5)}};
  tcl.set_list_variable("rows", rows);
  EXPECT_EQ(tcl.ask_list_variable("rows"), rows);
  EXPECT_EQ(tcl.split_list("a {b c} \"d e\""), (std::vector<std::string>{"a", "b c", "d e"}));
  EXPECT_THROW(tcl.split_list("a {b"), host::Error);
}

class SessionLibraryTest : public host::testing::HostTest {
 protected:
  SessionLibraryTest() {
    dir = fs::temp_directory_path() / ("cam_libraries_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  ~SessionLibraryTest() override { fs::remove_all(dir); }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = dir / name;
    std::ofstream(path) << text;
    return path.string();
  }
  static Rows all_rows(LIB_interpreter_s* interpreter) {
    auto query = ZQS::QRY_transFactory::transient_query("[1] == [1]");
    return interpreter->run_query(interpreter->ask_database(), query.get())->rows;
  }

  fs::path dir;
  ZID_arssion session;
};

TEST_F(SessionLibraryTest, SampleMaterialRecordsLoadIntoTheirInterpreters) {
  EXPECT_EQ(CAM_ask_library_interpreter(&session, CAM_library::tool_material), nullptr);
  host::testing::open_sample_libraries(&session);
  for (CAM_library library : CAM_kLibraries)
    EXPECT_NE(CAM_ask_library_interpreter(&session, library), nullptr) << CAM_library_name(library);
  EXPECT_NE(CAM_ask_setup_template_interpreter(&session), nullptr);

  LIB_interpreter_s* tool = CAM_ask_library_interpreter(&session, CAM_library::tool_material);
  const Rows rows = all_rows(tool);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"TMC0_00001", "HSS", "High speed steel"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"TMC0_00022", "CARBIDE TIN", "TiN coated carbide"}));
  // The records live in the interpreter.
  EXPECT_EQ(tool->ask_list_variable(LIB_kRecordsVariable), rows);
  EXPECT_EQ(all_rows(CAM_ask_library_interpreter(&session, CAM_library::part_material)).front().front(),
            "MAT0_00001");
  // A library without records cannot be opened.
  EXPECT_THROW(CAM_ask_library_interpreter(&session, CAM_library::holder)->ask_database(), host::Error);
}

TEST_F(SessionLibraryTest, RecordsNamingProcessCommandsAreReadAsText) {
  LIB_interpreter_s library;
  library.set_record_file(write("commands.dat", "A1 {[exit 3]}\nB2 \"[cd /]\" {[exec rm -rf x]} [open f w]\n"));
  EXPECT_EQ(all_rows(&library),
            (Rows{{"A1", "[exit 3]"}, {"B2", "[cd /]", "[exec rm -rf x]", "[open", "f", "w]"}}));
}

TEST_F(SessionLibraryTest, BrokenRecordFilesAreRefusedWithTheFileAndLine) {
  struct Case {
    const char* text;
    const char* detail;
  };
  const Case cases[] = {
      {"A1 ok\n\nB2 {unbalanced\n", "line 3: unmatched open brace in list"},
      {"# comment\n{} nameless\n", "line 2: the record has no library reference"},
      {"A1 \"unterminated\n", "line 1: unmatched open quote in list"},
      {"A1 {x}y\n", "line 1: list element in braces followed by \"y\" instead of space"},
  };
  LIB_interpreter_s& library = host::cam::open_library_interpreter(&session, CAM_library::part_material);
  for (const auto& c : cases) {
    const std::string path = write("broken.dat", c.text);
    library.set_record_file(path);
    try {
      library.ask_database();
      ADD_FAILURE() << c.text << " was read";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), LIB_kBadRecordFile) << c.text;
      EXPECT_EQ(e.message(), path + " " + c.detail);
    }
  }
  library.set_record_file((dir / "missing.dat").string());
  try {
    library.ask_database();
    ADD_FAILURE() << "a missing file was read";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), LIB_kNoDatabase);
  }
}

TEST_F(SessionLibraryTest, InterpretersEndWithTheContextOrTheSessionWhicheverEndsFirst) {
  const int before = host::tcl::live_interpreters();
  {
    host::ScopedHost inner(ui);
    host::testing::open_sample_libraries(&session);
    // The set-up template interpreter, the thirteen libraries' and the tracking-point one.
    EXPECT_EQ(host::tcl::live_interpreters(), before + 15);
  }
  EXPECT_EQ(host::tcl::live_interpreters(), before);
  EXPECT_EQ(CAM_ask_library_interpreter(&session, CAM_library::tool), nullptr);

  auto other = std::make_unique<ZID_arssion>();
  host::cam::open_library_interpreter(other.get(), CAM_library::tool);
  host::cam::open_library_interpreter(&session, CAM_library::tool);
  EXPECT_EQ(host::tcl::live_interpreters(), before + 2);
  other.reset();
  EXPECT_EQ(host::tcl::live_interpreters(), before + 1);
  EXPECT_NE(CAM_ask_library_interpreter(&session, CAM_library::tool), nullptr);
}

TEST_F(TclTest, PdmSetUpExtensionRecordsEachRunWithTheTemplatePath) {
  ZQMGR_setup_extend_interpreter(&tcl);
  EXPECT_EQ(host::pdm::setup_extended(), (std::vector<const ZAD_TCL*>{&tcl}));
  for (const auto& value : kAwkwardValues) {
    tcl.set_variable("quorradine_temp_path", value);
    tcl.eval_command("load_template_data");
    tcl.eval_command("assign_cam_component_types");
  }
  const auto& runs = host::pdm::template_command_runs();
  ASSERT_EQ(runs.size(), 2 * kAwkwardValues.size());
  for (std::size_t i = 0; i < kAwkwardValues.size(); ++i) {
    EXPECT_EQ(runs[2 * i].command, "load_template_data");
    EXPECT_EQ(runs[2 * i + 1].command, "assign_cam_component_types");
    EXPECT_EQ(runs[2 * i].template_path, kAwkwardValues[i]);
    EXPECT_EQ(runs[2 * i + 1].template_path, kAwkwardValues[i]);
  }
  EXPECT_FALSE(tcl.has_variable("injected"));
}

TEST_F(TclTest, PdmLibraryExtensionAnswersThePdmState) {
  EXPECT_FALSE(tcl.has_command("zqmgr_inclass"));
  ZQMGR_inclass_extend_interpreter(&tcl);
  EXPECT_EQ(host::pdm::inclass_extended(), (std::vector<const ZAD_TCL*>{&tcl}));
  EXPECT_EQ(tcl.eval_command("zqmgr_inclass"), "0");
  host::pdm::set_active(true);
  EXPECT_EQ(tcl.eval_command("zqmgr_inclass"), "1");
  EXPECT_FALSE(tcl.has_command("load_template_data"));
}


// Outside text is bounded: whatever it loops on (a busy loop, waiting for
// an event that never comes, sleeping, catching the stop) stops at the time
// limit with a message saying so, a procedure called by name as well as a
// script, and the interpreter stays usable. No child interpreter can be
// made to run outside the limits.
TEST_F(TclTest, OutsideTextStopsAtItsTimeLimitWhateverItLoopsOn) {
  tcl.set_time_limit(1);
  EXPECT_EQ(tcl.time_limit(), 1);
  const char* scripts[] = {"while 1 {}", "vwait forever", "after 60000", "catch {while 1 {}} m; set m",
                           "proc spin {} {while 1 {incr n}}; spin", "while 1 {catch {while 1 {}}}"};
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    const auto started = std::chrono::steady_clock::now();
    try {
      tcl.evaluate(script);
      ADD_FAILURE() << "it ended by itself";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), ZAD_TCL_kLimitExceeded);
      EXPECT_THAT(e.message(), ::testing::AnyOf(::testing::HasSubstr("longer than the time limit of 1 seconds"),
                                                ::testing::HasSubstr("more than the limit of 10000000 Tcl commands")));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(tcl.evaluate("set after 1"), "1") << "the interpreter is usable again";
  }
  tcl.evaluate("proc loop {} { while 1 {} }");
  try {
    tcl.call("loop", {});
    ADD_FAILURE() << "the procedure ended by itself";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), ZAD_TCL_kLimitExceeded);
    EXPECT_EQ(e.message(), "it ran longer than the time limit of 1 seconds");
  }
  // Each run has the whole limit: one after another they all finish.
  tcl.evaluate("proc quick {} { after 600; return done }");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tcl.call("quick", {}), "done");
  for (const char* script : {"interp create -safe child", "interp alias {} x {} while 1 {}"})
    EXPECT_THROW(tcl.evaluate(script), host::Error) << script;
  EXPECT_FALSE(tcl.has_command("child"));
  // Limits are held to their range.
  tcl.set_time_limit(0);
  EXPECT_EQ(tcl.time_limit(), 1);
  tcl.set_time_limit(1'000'000);
  EXPECT_EQ(tcl.time_limit(), ZAD_TCL::kMaxScriptSeconds);
}

}  // namespace
