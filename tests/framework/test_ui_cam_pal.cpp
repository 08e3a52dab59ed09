// The manufacturing palette and wizard: the palette of a library class's
// template parts (ids, unit labels, previews, title, class errors,
// availability), dropping an entry, the wizard library and its requests,
// template names, and the welcome page at the first event.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui_cam_pal.hpp"
#include "framework/ui_cam_pal_internal.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/application.hpp"
#include "host/cam/cam_lib.hpp"
#include "host/cam/session.hpp"
#include "host/cam/templates.hpp"
#include "host/cam/wizard.hpp"
#include "host/cam/wizard_app.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/part.hpp"
#include "host/loader.hpp"
#include "host/palette/palette.hpp"
#include "host/parts.hpp"
#include "host/pdm.hpp"
#include "host/pool.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/roles.hpp"
#include "host/toolkit/web_browser.hpp"
#include "host/units.hpp"
#include "host_test.hpp"

namespace {

namespace fs = std::filesystem;

// This is both the name under which the tests register a library class and the first field of the
// class spec. The two must agree, or the palette reports that the class does not exist.
constexpr const char* kClass = "MILL_TEMPLATES";
// The fixture registers a menu bar button with this id, and `activations()` counts its presses. A
// press is how the tests see that the code under test asked for the Manufacturing application.
constexpr int kManufacturingButton = 12303;

// A string handed over by the library, freed on every path.
struct Owned {
  // Starts as null so that a getter which hands nothing over leaves a value the tests can check
  // and the destructor can pass on. The tests give `&text` to the getters as the output argument,
  // or initialise it directly from a returned string.
  char* text = nullptr;
  ~Owned() { SM_free(text); }
  // Building a std::string from a null pointer is undefined, so a missing string reads as "(null)"
  // and shows up as an ordinary mismatch.
  std::string str() const { return text ? text : "(null)"; }
};

// Fixture with a temporary directory for template parts, a class spec whose two files exist, and
// an initialised palette module. It leaves the library class unset, so a test that expects entries
// registers its own class before it calls `open()`.
class Palette : public host::testing::HostTest {
 protected:
  Palette() {
    dir_ = host::temp_directory() / "pal";
    fs::create_directories(dir_ / "templates");
    write(dir_ / "cam.def", "definition");
    write(dir_ / "cam.tcl", "handler");
    // The spec has three fields separated by bars: class name, definition file and event handler
    // file. Both files were written just above, because a spec that lacks one of them gives an
    // error and no window.
    spec_ = std::string(kClass) + "|" + (dir_ / "cam.def").string() + "|" + (dir_ / "cam.tcl").string();
    host::add_menubar_button({kManufacturingButton, "Manufacturing", "Manufacturing"});
    host::geom::set_work_part("/parts/block.prt");
    host::cam::set_current_application_name("ZQ_APP_MODELING");
    UI_CAM_pal_init_module();
  }
  // The module keeps state between calls, such as a dropped entry or a wizard request waiting to
  // be taken. Forgetting it here keeps one test's pending request out of the next test.
  ~Palette() override { UI_CAM_pal_forget_for_testing(); }

  // Creates the parent directories first, since opening an ofstream does not create them and would
  // fail without a word. An existing file is replaced.
  static void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // A template part file of the units ("metric", "inch" or "" for a header without them).
  std::string part(const std::string& name, const std::string& units) {
    // The returned path is what the tests put into the library class as the entry's file. With
    // empty `units` the header line is left out altogether, which the palette labels as
    // "(Unknown)".
    const fs::path path = dir_ / "templates" / (name + ".prt");
    write(path, "CAM template part\n" + (units.empty() ? std::string() : "units = " + units + "\n") +
                    "[PMOP_CV CAVITY_MILL]\n");
    return path.string();
  }
  // Passes the buffer of `spec_` itself because the function takes a plain `char*`. The tests
  // compare the window's "spec" attribute with `spec_` afterwards, so the full text has to survive
  // the call.
  PAL__window_info_s* open() { return UI_CAM_pal_setup_palette(spec_.data()); }
  static std::string attribute(PAL_node_t node, const char* name) { return node.attribute(name).value_or("(none)"); }
  // Counts how often the Manufacturing button was pressed, ignoring other buttons. The comparison
  // adds 1 or 0 for each recorded press.
  int activations() const {
    int n = 0;
    for (int b : host::menubar_activations()) n += b == kManufacturingButton;
    return n;
  }

  fs::path dir_;
  std::string spec_;
};

// --- the palette ------------------------------------------------------------

TEST_F(Palette, EntriesShowTheTemplatePartsWithUnitLabelsAndPreviews) {
  const std::string metric = part("mill_metric", "metric");
  const std::string inch = part("mill_inch", "inch");
  const std::string unknown = part("mill_plain", "");
  // Just the metric part gets a picture beside it. Its entry shows the .jpg and has no image type,
  // while the other two fall back to the part file itself with the type "ZQPart".
  write(dir_ / "templates" / "mill_metric.jpg", "jpeg");
  host::cam::set_library_class(kClass, {{"LIB_1", metric, "mill_planar", "Planar Mill"},
                                        {"LIB_2", inch, "mill_contour", "Contour Mill"},
                                        {"LIB_3", unknown, "mill_multi", "Multi Axis"}});
  PAL__window_info_s* window = open();
  ASSERT_NE(window, nullptr);
  const PAL_node_t root = window->document.root();
  EXPECT_EQ(attribute(root, "title"), "Manufacturing - MILL_TEMPLATES") << "the class spec up to its first |";
  EXPECT_EQ(attribute(root, "spec"), spec_);
  EXPECT_EQ(attribute(root, "applications"), "ZQ_APP_KARVEL, ZQ_APP_MODELING, ZQ_APP_MANUFACTURING");
  EXPECT_EQ(attribute(root, "image"), "rb_manufacturing_palette");
  const auto entries = host::palette::entries(window);
  ASSERT_EQ(entries.size(), 3u);
  struct Expected {
    const char* id;
    const char* label;
    std::string image;
    const char* type;
  };
  const Expected expected[] = {
      {"id0", "Planar Mill (Millimeter)", (dir_ / "templates" / "mill_metric.jpg").string(), "(none)"},
      {"id1", "Contour Mill (Inch)", inch, "ZQPart"},
      {"id2", "Multi Axis (Unknown)", unknown, "ZQPart"},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].label);
    EXPECT_EQ(attribute(entries[i], "id"), expected[i].id);
    EXPECT_EQ(attribute(entries[i], "label"), expected[i].label);
    EXPECT_EQ(attribute(entries[i], "image"), expected[i].image);
    EXPECT_EQ(attribute(entries[i], "imageType"), expected[i].type);
    EXPECT_EQ(attribute(entries[i].first_child_element("Presentation"), "stretch"), "no");
  }
  // The entry carries the data a later drop needs: the file, the library reference and the
  // template type, each as a child element with a text. A drop hands these same three values over.
  const PAL_node_t data = entries[1].first_child_element("ObjectData");
  EXPECT_EQ(attribute(data, "class"), "CAMTemplate");
  std::string text;
  ASSERT_TRUE(PAL_ask_node_text(data, "Filename", &text));
  EXPECT_EQ(text, inch);
  ASSERT_TRUE(PAL_ask_node_text(data, "Libref", &text));
  EXPECT_EQ(text, "LIB_2");
  ASSERT_TRUE(PAL_ask_node_text(data, "TypeTemplate", &text));
  EXPECT_EQ(text, "mill_contour");
}

TEST_F(Palette, IdsAreNumberedAgainAfterARemoval) {
  const std::string file = part("mill", "metric");
  host::xml::Document document;
  PAL_create_empty_palette(&document, "t", "s", "a");
  for (const char* name : {"A", "B", "C"}) UI_CAM_pal__add_entry(&document, name, "LIB", file, "type");
  // Removing B leaves A with id0 and C with id2. Adding D must number the entries afresh as id0,
  // id1, id2, because an id taken from the count of entries alone would give D the id2 that C
  // already has.
  document.root().child_elements("PaletteEntry")[1].detach();
  UI_CAM_pal__add_entry(&document, "D", "LIB", file, "type");
  std::vector<std::string> ids, labels;
  for (PAL_node_t entry : document.root().child_elements("PaletteEntry")) {
    ids.push_back(attribute(entry, "id"));
    labels.push_back(attribute(entry, "label"));
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"id0", "id1", "id2"}));
  EXPECT_EQ(labels, (std::vector<std::string>{"A (Millimeter)", "C (Millimeter)", "D (Millimeter)"}));
  // The name of 200 characters with " (Millimeter)" after it would make 213, so the label is cut
  // to 127 and the unit text is lost here.
  UI_CAM_pal__add_entry(&document, std::string(200, 'n'), "LIB", file, "type");
  EXPECT_EQ(attribute(document.root().child_elements("PaletteEntry").back(), "label").size(), 127u)
      << "labels hold 127 characters at most";
  // A long name of two-byte characters: byte 127 would split one, so the
  // label ends before it, and the entry is made.
  std::string accented;
  // Each character takes two bytes, so the name has 200 bytes. 63 characters fill 126 bytes and
  // the 64th would need bytes 127 and 128, so the label stops at 126 and stays valid UTF-8.
  for (int k = 0; k < 100; ++k) accented += "\xc3\xa9";
  UI_CAM_pal__add_entry(&document, accented, "LIB", file, "type");
  const std::string label = attribute(document.root().child_elements("PaletteEntry").back(), "label");
  EXPECT_EQ(label, accented.substr(0, 126));
  EXPECT_EQ(document.root().child_elements("PaletteEntry").size(), 5u);
}

TEST_F(Palette, PdmTemplatesTakeTheirPreviewFromTheLocalStandardFile) {
  host::pdm::set_active(true);
  host::env_set_overlay("ZQII_CAM_BASE_DIR", dir_.string() + "/");
  // Previews of database parts come from ordinary files below the base directory, in a folder per
  // unit system. For example, "@DB/Turning_Vestran_inch/A" finds english/Turning_Vestran.jpg: the
  // unit ending is dropped from the name and shows up as the folder instead.
  const fs::path previews = dir_ / "resource" / "template_part";
  write(previews / "english" / "Turning_Vestran.jpg", "jpeg");
  write(previews / "metric" / "Turning_Vestran.jpg", "jpeg");
  host::pdm::add_part("@DB/Turning_Vestran_inch/A", PART_UNITS_INCH);
  host::pdm::add_part("@DB/Turning_Vestran_metric/A", PART_UNITS_MM);
  host::pdm::add_part("@DB/Other_Template/A", PART_UNITS_MM);
  host::pdm::add_part("@DB/MillTurn_Vestran_metric/A", PART_UNITS_MM);  // no preview file
  host::cam::set_library_class(kClass, {{"L1", "@DB/Turning_Vestran_inch/A", "turn", "Turning"},
                                        {"L2", "@DB/Turning_Vestran_metric/A", "turn", ""},
                                        {"L3", "@DB/Other_Template/A", "mill", "Other"},
                                        {"L4", "@DB/MillTurn_Vestran_metric/A", "mill", "Mill Turn"},
                                        {"L5", "@DB/Missing/A", "mill", "Missing"}});
  PAL__window_info_s* window = open();
  ASSERT_NE(window, nullptr);
  const auto entries = host::palette::entries(window);
  ASSERT_EQ(entries.size(), 5u);
  struct Expected {
    const char* label;
    std::string image;
    const char* type;
  };
  // The second row has an empty display name in the library, so its label is made from the last
  // piece of the part spec, "A". The last row names a part the database does not hold: it still
  // gets an entry, with unknown units and the spec as its image.
  const Expected expected[] = {
      {"Turning (Inch)", (previews / "english" / "Turning_Vestran.jpg").string(), "(none)"},
      {"A (Millimeter)", (previews / "metric" / "Turning_Vestran.jpg").string(), "(none)"},
      {"Other (Millimeter)", "@DB/Other_Template/A", "ZQPart"},
      {"Mill Turn (Millimeter)", "@DB/MillTurn_Vestran_metric/A", "ZQPart"},
      {"Missing (Unknown)", "@DB/Missing/A", "ZQPart"},
  };
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(expected[i].label);
    EXPECT_EQ(attribute(entries[i], "label"), expected[i].label);
    EXPECT_EQ(attribute(entries[i], "image"), expected[i].image);
    EXPECT_EQ(attribute(entries[i], "imageType"), expected[i].type);
  }
  EXPECT_EQ(host::parts::loaded_beside_work_part(), 0) << "each part is unloaded after its units were asked";
}

TEST_F(Palette, ClassErrorsAreShownAndGiveNoWindow) {
  struct Case {
    const char* what;
    std::string spec;
    std::vector<std::vector<std::string>> messages;
  };
  const std::string def = (dir_ / "cam.def").string();
  const std::string tcl = (dir_ / "cam.tcl").string();
  const std::vector<std::string> no_files = {"Unable to load the Manufacturing Palette\n", "", "\nThe corresponding definition or\nevent handler could not be loaded."};
  // Copies the three message lines and puts the class name into the empty middle one. The message
  // thus names the class alone, even though the spec passed in was longer.
  auto missing = [&](const std::string& name) {
    auto lines = no_files;
    lines[1] = name;
    return lines;
  };
  // Bad files lead to two messages, one naming the class and a general one after it. An unknown
  // class gives a single message, and its files must exist for the check to get that far.
  const std::vector<Case> cases = {
      {"no event handler", "MILL_TEMPLATES|" + def, {missing("MILL_TEMPLATES"), {"Unable to load Manufacturing palette."}}},
      {"a definition that does not exist", "MILL_TEMPLATES|" + def + ".gone|" + tcl,
       {missing("MILL_TEMPLATES"), {"Unable to load Manufacturing palette."}}},
      {"a class the library does not hold", "NO_CLASS|" + def + "|" + tcl,
       {{"Unable to load Manufacturing Palette for class\n\nNO_CLASS\n", "The specified class does not exist in the library."}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorded messages pile up over the cases, so each case looks only at those added after
    // this count.
    const std::size_t before = ui.messages().size();
    std::string spec = c.spec;
    EXPECT_EQ(UI_CAM_pal_setup_palette(spec.data()), nullptr);
    ASSERT_EQ(ui.messages().size() - before, c.messages.size());
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
      EXPECT_EQ(ui.messages()[before + i].title, "Manufacturing Palette");
      EXPECT_EQ(ui.messages()[before + i].kind, host::MessageKind::Error);
      EXPECT_EQ(ui.messages()[before + i].lines, c.messages[i]);
    }
  }
  EXPECT_TRUE(host::palette::windows().empty());
}

TEST_F(Palette, WithoutAWorkPartThePaletteIsEmpty) {
  // An empty name means there is no work part. This test registers no library class either, yet
  // the palette opens empty and without the error that a missing class gives when a work part is
  // present.
  host::geom::set_work_part("");
  PAL__window_info_s* window = open();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(host::palette::entries(window).empty());
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(Palette, AvailabilityFollowsTheApplicationAndTaskEnvironment) {
  struct Case {
    const char* application;
    std::optional<std::string> task;
    bool allow;
    bool available;
  };
  // The palette is available when three conditions hold together: the application is modeling,
  // manufacturing or ZQ_APP_KARVEL, no task environment is set, and template palettes are allowed.
  // The last two rows break one of the latter two conditions each while keeping an application
  // that would do.
  const Case cases[] = {
      {"ZQ_APP_MODELING", std::nullopt, true, true},      {"ZQ_APP_MANUFACTURING", std::nullopt, true, true},
      {"ZQ_APP_KARVEL", std::nullopt, true, true},        {"ZQ_APP_DRAFTING", std::nullopt, true, false},
      {"", std::nullopt, true, false},                     {"ZQ_APP_MODELING", "Quick Turn", true, false},
      {"ZQ_APP_MODELING", std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    // Sets all three inputs in every pass, so that nothing carries over from the row before.
    host::cam::set_current_application_name(c.application);
    host::cam::set_task_environment_name(c.task);
    host::cam::set_allow_template_palette(c.allow);
    EXPECT_EQ(host::palette::module_available("CAM_PAL"), c.available) << c.application << " " << c.task.value_or("");
  }
}

// --- dropping an entry --------------------------------------------------------

TEST_F(Palette, RefusedDropsSayWhyAndLeaveNothingPending) {
  const std::string file = part("mill", "metric");
  host::cam::set_library_class(kClass, {{"LIB", file, "mill", "Mill"}});
  struct Case {
    const char* what;
    int setup_subtype;  // -1: no set-up in the part
    bool pdm;
    const char* title;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"manufacturing set-up", 0, false, "Template initialization",
       "The work part has already been initialized\nwith a manufacturing template.\n\nUse Application -> "
       "Manufacturing to switch\nto the Manufacturing module."},
      {"inspection set-up", 3, false, "Template initialization",
       "The work part has already been initialized\nwith an inspection template.\n\nUse Application -> "
       "Inspection to switch\nto the Inspection module."},
      {"a file outside the PDM", -1, true, "Manufacturing Palette",
       "The palette entry refers to a part file outside Quorradine\nwhich cannot be opened in this session."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives the case a new host state, so the set-up entity or the PDM session of the previous
    // case does not reach it. The button, the work part, the library class and the module set-up
    // from the fixture therefore have to be repeated below.
    host::ScopedHost fresh(ui);
    UI_CAM_pal_forget_for_testing();
    host::add_menubar_button({kManufacturingButton, "Manufacturing", "Manufacturing"});
    host::geom::set_work_part("/parts/block.prt");
    host::cam::set_library_class(kClass, {{"LIB", file, "mill", "Mill"}});
    UI_CAM_pal_init_module();
    PAL__window_info_s* window = open();  // built before the PDM session starts
    ASSERT_NE(window, nullptr);
    // The subtype tells which kind of set-up the part holds: in these cases 0 leads to the
    // manufacturing text and 3 to the inspection text. With -1 no entity is made, and the drop
    // gets as far as the check of the file.
    if (c.setup_subtype >= 0) host::geom::create_entity(122, c.setup_subtype);
    host::pdm::set_active(c.pdm);
    const std::size_t before = ui.messages().size();
    EXPECT_NE(host::palette::drop(window, "id0"), 0);
    ASSERT_EQ(ui.messages().size(), before + 1);
    EXPECT_EQ(ui.messages().back().kind, host::MessageKind::Information);
    EXPECT_EQ(ui.messages().back().title, c.title);
    // Joins the message lines with newlines, so that one string in the table can describe the
    // whole text.
    std::string shown;
    for (std::size_t l = 0; l < ui.messages().back().lines.size(); ++l)
      shown += (l ? "\n" : "") + ui.messages().back().lines[l];
    EXPECT_EQ(shown, c.text);
    EXPECT_EQ(activations(), 0) << "the application does not switch";
    Owned f, l, t;
    EXPECT_FALSE(UI_CAM_pal_get_dropped_node(&f.text, &l.text, &t.text));
  }
  UI_CAM_pal_forget_for_testing();
}

TEST_F(Palette, AnEntryWithoutAFileNameIsRefused) {
  host::xml::Document document;
  PAL_node_t data = document.create_element("ObjectData");
  data.set_attribute("class", "CAMTemplate");
  data.append(document.create_element("Libref")).append(document.create_text("LIB"));
  PAL_node_t empty_name = document.create_element("ObjectData");
  empty_name.append(document.create_element("Filename"));
  PAL__window_info_s window;
  PAL_node_t root = PAL_create_empty_palette(&window.document, "t", "s", "a");
  // Two broken entries are tried: one whose data has no Filename element at all, and one whose
  // Filename is present but has no text. Both must be refused with the same message.
  for (PAL_node_t object_data : {data, empty_name}) {
    PAL_node_t entry = root.append(PAL_create_entry_node(&window.document, "id0", "broken", "img", nullptr));
    PAL_node_t copy = entry.append(window.document.create_element("ObjectData"));
    copy.set_attribute("class", "CAMTemplate");
    // Rebuilds the children by name and text as nodes of the window's own document, since the
    // originals were created by another document. An empty text is left out, so the empty Filename
    // stays without a text node.
    for (PAL_node_t child : object_data.child_elements()) {
      PAL_node_t c = copy.append(window.document.create_element(child.name()));
      if (!child.text().empty()) c.append(window.document.create_text(child.text()));
    }
    EXPECT_NE(host::palette::drop(&window, "id0"), 0);
    // The next case uses id0 again, so this entry has to be gone for the drop to find the right
    // one.
    entry.detach();
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().title, "Manufacturing Palette");
    EXPECT_EQ(ui.messages().back().lines.front(), "The palette entry does not contain a valid filename.");
  }
  EXPECT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(activations(), 0);
}

TEST_F(Palette, ASecondDropReplacesTheFirstAndIsHandedOverOnce) {
  const std::string first = part("first", "metric");
  const std::string second = part("second", "metric");
  host::cam::set_library_class(kClass, {{"LIB_1", first, "t1", "First"}, {"LIB_2", second, "t2", "Second"}});
  PAL__window_info_s* window = open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(host::palette::drop(window, "id0"), 0);
  // This entry is addressed by its label where the first was addressed by its id; the host accepts
  // either. The label includes the unit text that the palette added.
  EXPECT_EQ(host::palette::drop(window, "Second (Millimeter)"), 0);
  EXPECT_EQ(activations(), 2) << "each drop starts the Manufacturing application";
  {
    // The inner block frees the strings at its end and lets the same names be used again below.
    // The second request then starts with null pointers, which shows that a failed call leaves
    // them alone.
    Owned f, l, t;
    ASSERT_TRUE(UI_CAM_pal_get_dropped_node(&f.text, &l.text, &t.text));
    EXPECT_EQ(f.str(), second);
    EXPECT_EQ(l.str(), "LIB_2");
    EXPECT_EQ(t.str(), "t2");
  }
  Owned f, l, t;
  EXPECT_FALSE(UI_CAM_pal_get_dropped_node(&f.text, &l.text, &t.text)) << "handed over once";
  EXPECT_EQ(f.text, nullptr);
}

TEST_F(Palette, APdmPartSpecMayBeDroppedInAPdmSession) {
  host::pdm::set_active(true);
  host::pdm::add_part("@DB/4711/A");
  // The counterpart of the refused file outside the PDM: with a session active, an entry whose
  // file is a "@DB/" spec passes, and the spec is handed over unchanged.
  host::cam::set_library_class(kClass, {{"LIB", "@DB/4711/A", "mill", "PDM Mill"}});
  PAL__window_info_s* window = open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(host::palette::drop(window, "id0"), 0);
  Owned f, l, t;
  ASSERT_TRUE(UI_CAM_pal_get_dropped_node(&f.text, &l.text, &t.text));
  EXPECT_EQ(f.str(), "@DB/4711/A");
}

// --- the welcome page at the first event ------------------------------------------

TEST_F(Palette, TheWelcomePageShowsAtTheFirstEventInTheMainLoop) {
  host::env_set_overlay("ZQII_CAM_BASE_DIR", dir_.string() + "/");
  // With no language set, the page is looked for in the "english" folder. Its name comes from the
  // role file: "/roles/designer.mtx" gives designer.html under html_files/english in the base
  // directory.
  host::env_unset_overlay("ZQII_LANG");
  write(dir_ / "html_files" / "english" / "designer.html", "<html></html>");
  LAYUI_set_last_role_filename("/roles/designer.mtx");
  // The fixture's module set-up has already registered the event callback, so it is included in
  // this count. The check further down expects one fewer once the page has been shown.
  const int callbacks = host::pending_event_callbacks();
  host::dispatch_event();
  EXPECT_TRUE(host::shown_urls().empty()) << "the toolkit is not up yet";
  host::set_toolkit_initialized(true);
  // Context 2 stands for the loop of a modal dialog and context 1 for the main loop. The callback
  // has to stay registered through both early events, or the page would never appear.
  host::set_event_loop_context(2);
  host::dispatch_event();
  EXPECT_TRUE(host::shown_urls().empty()) << "a modal dialog's loop";
  host::set_event_loop_context(1);
  host::dispatch_event();
  ASSERT_EQ(host::shown_urls().size(), 1u);
  EXPECT_EQ(host::shown_urls()[0].url, (dir_ / "html_files" / "english" / "designer.html").string());
  EXPECT_EQ(host::pending_event_callbacks(), callbacks - 1) << "the callback removed itself";
  host::dispatch_event();
  EXPECT_EQ(host::shown_urls().size(), 1u);
}

// --- the wizard ---------------------------------------------------------------------

class Wizard : public Palette {
 protected:
  Wizard() {
    metric_ = dir_ / "tpl" / "metric";
    english_ = dir_ / "tpl" / "english";
    host::env_set_overlay("ZQII_CAM_TEMPLATE_PART_METRIC_DIR", metric_.string());
    host::env_set_overlay("ZQII_CAM_TEMPLATE_PART_ENGLISH_DIR", english_.string());
    host::env_set_overlay("ZQII_CAM_CUSTOM_DIR", (dir_ / "custom").string());
    host::env_set_overlay("ZQII_CAM_CONFIG_DIR", (dir_ / "config").string());
    // The same template name exists in both unit directories, so the path in the answer tells
    // which one was chosen. "broken" exists as a file but lacks the template header, so it passes
    // the check for existence and fails when loaded.
    write(metric_ / "mill_planar.prt", "CAM template part\nunits = metric\n[PMOP_CV CAVITY_MILL]\n");
    write(metric_ / "broken.prt", "not a template\n");
    write(english_ / "mill_planar.prt", "CAM template part\nunits = inch\n[PMOP_CV CAVITY_MILL]\n");
    // The wizard's template goes into the option set of the current session. The destructor takes
    // the session back, because `session_` is a member and the pointer would otherwise outlive it.
    ZID_arssion_set_current(&session_);
  }
  ~Wizard() override { ZID_arssion_set_current(nullptr); }
  // Makes local copies because the function takes writable `char*` arguments. A kept request must
  // hold its own copies, as these strings are gone when the helper returns.
  int handle(const std::string& data, const std::string& config, const std::string& name) {
    std::string d = data, c = config, n = name;
    return UI_CAM_pal_handle_wizard(d.data(), c.data(), n.data());
  }
  // Runs the wizard at once whatever the application is, unlike `handle`, which may keep the
  // request. Data and configuration are fixed because the tests that use it vary just the
  // template.
  int start(const std::string& name) {
    std::string d = "data", c = "config", n = name;
    return UI_CAM_pal_start_wizard(d.data(), c.data(), n.data());
  }

  fs::path metric_, english_;
  ZID_arssion session_;
};

TEST_F(Wizard, TheLibraryIsLoadedOnceAndInitialisedPerRequest) {
  host::cam::set_current_application_name("ZQ_APP_MANUFACTURING");
  // 7 differs from the 0 of a kept request and the -1 of a refused one, so the checks below can
  // tell that the wizard's own answer came through.
  host::cam::set_wizard_answer(7);
  EXPECT_EQ(handle("first", "", "mill_planar"), 7) << "run now: the wizard's answer";
  host::set_module_directory("");  // a second load would fail now
  EXPECT_EQ(handle("second", "", "mill_planar"), 7);
  EXPECT_EQ(host::cam::wizard_inits(), 2);
  ASSERT_EQ(host::cam::wizard_runs().size(), 2u);
  EXPECT_EQ(host::cam::wizard_runs()[0].data, "first");
  EXPECT_EQ(host::cam::wizard_runs()[0].template_spec, (metric_ / "mill_planar").string());
  EXPECT_EQ(activations(), 0) << "the application runs already";
}

TEST_F(Wizard, WithoutTheLibraryNothingRuns) {
  host::set_module_directory("");
  host::cam::set_current_application_name("ZQ_APP_MANUFACTURING");
  // An answer of 0 is also what a kept request gives, so it says little by itself. The empty run
  // list, the missing initialisation and the message below show that the request failed.
  EXPECT_EQ(handle("data", "", "mill_planar"), 0);
  EXPECT_TRUE(host::cam::wizard_runs().empty());
  EXPECT_EQ(host::cam::wizard_inits(), 0);
  // Told as a library that cannot be loaded, not as a missing template.
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().title, "Manufacturing Wizard");
  EXPECT_EQ(ui.messages().back().lines,
            std::vector<std::string>{"The manufacturing wizard library could not be loaded."});
}

TEST_F(Wizard, ARequestOutsideManufacturingIsKeptUntilTaken) {
  // The configuration file has to exist, because a name that is found in neither directory is
  // handed over as a null pointer. The request names just "shop.dat" and gets the full path back.
  write(dir_ / "config" / "shop.dat", "config");
  EXPECT_EQ(handle("wizard data", "shop.dat", "mill_planar"), 0);
  EXPECT_EQ(activations(), 1);
  EXPECT_TRUE(host::cam::wizard_runs().empty());
  // The library is loaded and initialised when the request arrives, although the wizard itself has
  // not run.
  EXPECT_EQ(host::cam::wizard_inits(), 1);
  for (int i = 0; i < 2; ++i) {
    Owned d, c, t;
    ASSERT_TRUE(UI_CAM_pal_get_dropped_wizard(&d.text, &c.text, &t.text)) << "copies, the request stays";
    EXPECT_EQ(d.str(), "wizard data");
    EXPECT_EQ(c.str(), (dir_ / "config" / "shop.dat").string());
    EXPECT_EQ(t.str(), (metric_ / "mill_planar").string());
  }
  {
    Owned d, c, t;
    // This variant hands over the strings and clears the request, so both getters below answer
    // false.
    ASSERT_TRUE(UI_CAM_pal_get_dropped_wizard_and_reset(&d.text, &c.text, &t.text));
    EXPECT_EQ(d.str(), "wizard data");
  }
  Owned d, c, t;
  EXPECT_FALSE(UI_CAM_pal_get_dropped_wizard(&d.text, &c.text, &t.text));
  EXPECT_FALSE(UI_CAM_pal_get_dropped_wizard_and_reset(&d.text, &c.text, &t.text));
}

TEST_F(Wizard, TheConfigurationIsLookedForInTheCustomDirectoryFirst) {
  struct Case {
    const char* what;
    bool custom, config;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"in both", true, true, (dir_ / "custom" / "site.dat").string()},
      {"only in the configuration directory", false, true, (dir_ / "config" / "site.dat").string()},
      {"in neither", false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case wrote. The custom directory is searched first, so a site.dat
    // left there by the first case would be found in the second.
    fs::remove_all(dir_ / "custom");
    fs::remove_all(dir_ / "config");
    if (c.custom) write(dir_ / "custom" / "site.dat", "c");
    if (c.config) write(dir_ / "config" / "site.dat", "c");
    ASSERT_EQ(handle("data", "site.dat", "mill_planar"), 0);
    Owned d, cf, t;
    // Takes the request and clears it, so that the next case sees its own. A configuration that is
    // found nowhere does not refuse the request; its text is simply null.
    ASSERT_TRUE(UI_CAM_pal_get_dropped_wizard_and_reset(&d.text, &cf.text, &t.text));
    if (c.expected) {
      EXPECT_EQ(cf.str(), *c.expected);
    } else {
      EXPECT_EQ(cf.text, nullptr);
    }
  }
}

TEST_F(Wizard, AMissingTemplateIsRefusedWithItsMessage) {
  EXPECT_EQ(handle("data", "", "no_such_template"), -1) << "kept request";
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Manufacturing Wizard");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"The template file specified for the wizard", "does not exist."}));
  Owned d, c, t;
  EXPECT_FALSE(UI_CAM_pal_get_dropped_wizard(&d.text, &c.text, &t.text));
  EXPECT_EQ(activations(), 0);
  // The same missing template gives -1 through `handle` and an error code through `start`. Both
  // calls show the message, hence two in total.
  EXPECT_EQ(start("no_such_template"), 3575008) << "run now";
  EXPECT_EQ(ui.messages().size(), 2u);
}

TEST_F(Wizard, TheTemplateIsLoadedIntoTheOptionSetBeforeTheWizardRuns) {
  host::cam::set_wizard_answer(11);
  ZQS::Cam::OptionSet* set = ZID_arssion_ask_option_set(&session_);
  ASSERT_NE(set, nullptr);
  struct Case {
    const char* what;
    const char* name;
    int answer;
    std::size_t runs;
    std::size_t messages;
  };
  // Runs and messages are running totals over the cases. The third case keeps the 2 runs of the
  // first two and adds one message, which shows that a template that fails to load stops the
  // wizard.
  const Case cases[] = {
      {"loaded now (1981000)", "mill_planar", 11, 1, 0},
      {"loaded already (1981001)", "mill_planar", 11, 2, 0},
      {"not a template part (1981005): the error, no run", "broken", 0, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(start(c.name), c.answer);
    EXPECT_EQ(host::cam::wizard_runs().size(), c.runs);
    EXPECT_EQ(ui.messages().size(), c.messages);
  }
  // The option set names the template by its resolved path with ".prt", while the wizard is given
  // the spec without the ending. The failed load of "broken" just before has not changed the
  // active template.
  EXPECT_EQ(set->AskActiveTemplateSetName(), fs::weakly_canonical(metric_ / "mill_planar.prt").string())
      << "the wizard's template is the current one";
  // A template of the same name from another directory (1981002) runs too.
  const fs::path other = dir_ / "other";
  write(other / "mill_planar.prt", "CAM template part\nunits = metric\n[PMOP_CV CAVITY_MILL]\n");
  host::env_set_overlay("ZQII_CAM_TEMPLATE_PART_METRIC_DIR", other.string());
  EXPECT_EQ(start("mill_planar"), 11);
  EXPECT_EQ(host::cam::wizard_runs().back().template_spec, (other / "mill_planar").string());
  EXPECT_EQ(set->AskActiveTemplateSetName(), fs::weakly_canonical(other / "mill_planar.prt").string());
}

TEST_F(Wizard, AHostErrorDropsTheRequestAndTheWizardApplication) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    bool cleared;
  };
  const std::vector<Case> cases = {
      {"a host error", [] { throw host::Error(4711, "the application cannot start"); }, true},
      {"a standard exception (the host's severe error)", [] { throw std::runtime_error("broken"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZQS::WIZCAM_app app;
    UI_ZID_arssion_s session{};
    session.wizard_app = &app;
    UI_ZID_art_session(&session);
    // The button's command stands in for the start of the application and throws from inside
    // `handle`, at a point where the request has already been stored.
    host::set_menubar_command(kManufacturingButton, [&](int) { c.raise(); });
    try {
      handle("data", "", "mill_planar");
      ADD_FAILURE() << "the exception must pass";
    } catch (const host::Error& e) {
      EXPECT_NE(e.file().find("ui_cam_pal"), std::string::npos) << "stamped with the source position";
    }
    Owned d, cf, t;
    // A host error clears the pending request and the session's wizard application. The standard
    // exception leaves both in place, so the getter still answers true and the application pointer
    // is still `&app`.
    EXPECT_EQ(UI_CAM_pal_get_dropped_wizard(&d.text, &cf.text, &t.text), !c.cleared);
    EXPECT_EQ(UI_CAM_ask_wizard_app(), c.cleared ? nullptr : &app);
    // `session` and `app` end with this pass, so the pointer to them is taken back first. The
    // request kept by the second case is dropped with the rest of the module state.
    UI_ZID_art_session(nullptr);
    UI_CAM_pal_forget_for_testing();
  }
}

TEST_F(Wizard, TemplateNamesFollowTheWorkPartsUnitsAndThePdm) {
  struct Case {
    const char* what;
    int units;
    bool pdm;
    std::string expected;
  };
  // Puts a template on disk under the same item and revision that is added to the database further
  // down. Until then the PDM case finds a file the database does not know and gets the plain path.
  write(metric_ / "4711" / "A.prt", "CAM template part\n");
  const std::vector<Case> cases = {
      {"metric part", PART_UNITS_MM, false, (metric_ / "mill_planar").string()},
      {"inch part", PART_UNITS_INCH, false, (english_ / "mill_planar").string()},
      {"PDM, a file the database does not hold", PART_UNITS_MM, true, (metric_ / "mill_planar").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host::set_part_units(c.units);
    host::pdm::set_active(c.pdm);
    // The function returns a string the caller has to free, so it goes straight into an `Owned`.
    // The answer leaves out ".prt", and a name with no matching file gives null.
    Owned name{UI_CAM_pal_get_real_template_name("mill_planar")};
    EXPECT_EQ(name.str(), c.expected);
  }
  host::set_part_units(PART_UNITS_MM);
  host::pdm::set_active(true);
  host::pdm::add_part("@DB/4711/A");
  Owned pdm{UI_CAM_pal_get_real_template_name("4711/A")};
  EXPECT_EQ(pdm.str(), "4711/A") << "a PDM part checked out to disk: item and revision";
  Owned none{UI_CAM_pal_get_real_template_name("nothing")};
  EXPECT_EQ(none.text, nullptr);
}

}  // namespace
