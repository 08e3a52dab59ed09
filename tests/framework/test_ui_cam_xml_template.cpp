// The template export: the ObjectID of each class of template objects, the
// file written from a directory of template parts, and the command's checks
// of the chosen directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "framework/ui_cam_xml_template.hpp"
#include "framework/ui_cstd.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/insp_operations.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/templates.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/message.hpp"
#include "host/xml/xml.hpp"
#include "host_test.hpp"
#include "tiff_writer.hpp"
#include "text_files.hpp"

namespace {

namespace fs = std::filesystem;
using host::testing::ScratchDir;

// Found through the path the compiler was given for this source, so the tests need the source tree
// still in that place.
const fs::path kData = fs::path(__FILE__).parent_path() / "data" / "xml_template";


// ---- the ObjectID table ---------------------------------------------------

struct Facts {
  // The defaults describe a plain object, so a case names just the facts it varies.
  int tool_type = 0;
  int tool_subtype = 0;
  int subtype = 0;
  int profile = PARAM_PROFILE_NONE;
  int cut = 0;
  bool cutoff = false;
  bool backburn = false;
};
struct IdCase {
  std::int16_t class_id;
  Facts facts;
  // -1 stands for a class or kind without an ObjectID.
  int expected;
};

class ObjectIdTest : public host::testing::HostTest {
 protected:
  // Sets every fact whatever the class, so a case can also show that a fact is ignored by classes
  // it does not concern.
  int id_of(const IdCase& c) {
    PARAM* object = PARAM_create(c.class_id);
    object->tool_type = c.facts.tool_type;
    object->tool_subtype = c.facts.tool_subtype;
    object->subtype = c.facts.subtype;
    object->profile_kind = c.facts.profile;
    object->wire_cut_type = c.facts.cut;
    WEOP__set_cutoff_flag(object, c.facts.cutoff ? 1 : 0);
    WEOP__set_backburn_flag(object, c.facts.backburn ? 1 : 0);
    const int id = UI_CAM_XML_ask_object_id(object);
    // The number has been saved by now; deleting here keeps the objects of a long table from
    // piling up.
    OM_delete_object(object);
    return id;
  }
  // Uses EXPECT so that one wrong number does not hide the others, and prints all facts because
  // many cases share a class.
  void check(const std::vector<IdCase>& cases) {
    for (const IdCase& c : cases)
      EXPECT_EQ(id_of(c), c.expected) << OM_ask_class_name(c.class_id) << " tool " << c.facts.tool_type << "/"
                                      << c.facts.tool_subtype << " subtype " << c.facts.subtype << " profile "
                                      << c.facts.profile << " cut " << c.facts.cut << (c.facts.cutoff ? " cutoff" : "")
                                      << (c.facts.backburn ? " backburn" : "");
  }
};

// These objects keep their default facts, so the class id alone decides the number.
TEST_F(ObjectIdTest, ClassesWithANumberOfTheirOwn) {
  check({
      {CAM_CLASS_GMCOP, {}, 1045},
      {CAM_CLASS_LMCOP, {}, 1040},
      {CAM_CLASS_MMCOP, {}, 1003},
      {CAM_CLASS_WEMCOP, {}, 1041},
      {CAM_CLASS_SCOPR, {}, 1007},
      {CAM_CLASS_MILL_MTHD, {}, 1301},
      {CAM_CLASS_UDMOP, {}, 1004},
      {CAM_CLASS_UDLOP, {}, 1042},
      {CAM_CLASS_UDWOP, {}, 1043},
      {CAM_CLASS_PMOP_CV, {}, 1005},
      {CAM_CLASS_PMOP_FC, {}, 1002},
      {CAM_CLASS_PMOP_VL, {}, 1021},
      {CAM_CLASS_WEDM_EXT, {}, 1024},
      {CAM_CLASS_WEDM_FEATURE, {}, 1025},
      {CAM_CLASS_WEDM_INT, {}, 1026},
      {CAM_CLASS_WEDM_OPEN, {}, 1027},
      {CAM_CLASS_WEDM_NOCORE, {}, 1028},
      {CAM_CLASS_DRILL_MTHD, {}, 1302},
      {CAM_CLASS_WEDM_MTHD, {}, 1303},
      {CAM_CLASS_LATHE_MTHD, {}, 1304},
      {CAM_CLASS_NCMCT, {}, 1218},
      {CAM_CLASS_MILL_GEOM, {}, 1402},
      {CAM_CLASS_MILL_BND, {}, 1403},
      {CAM_CLASS_MILL_ORIENT, {}, 1401},
      {CAM_CLASS_TROPR, {}, 1034},
      {CAM_CLASS_TFOPR, {}, 1035},
      {CAM_CLASS_TURN_GEOM, {}, 1406},
      {CAM_CLASS_TURN_BND, {}, 1407},
      {CAM_CLASS_TURN_ORIENT, {}, 1408},
      {CAM_CLASS_TURN_MTHD, {}, 1305},
      {CAM_CLASS_TCDOPR, {}, 1036},
      {CAM_CLASS_TURN_FEATR, {}, 1409},
      {CAM_CLASS_TURN_AVOIDANCE, {}, 1414},
      {CAM_CLASS_SETUP_OBJECT, {}, 1102},
      {CAM_CLASS_TTMOPR, {}, 1037},
      {CAM_CLASS_TTDOPR, {}, 1038},
      {CAM_CLASS_MILL_VOLUME, {}, 1410},
      {CAM_CLASS_PMOP_ZL, {}, 1006},
      {CAM_CLASS_NCTASK, {}, 1101},
      {CAM_CLASS_NCMCT_POCKET, {}, 1206},
      {CAM_CLASS_NCMCT_TURRET, {}, 1207},
      {CAM_CLASS_MILL_AREA, {}, 1404},
      {CAM_CLASS_WEDM_ORIENT, {}, 1411},
      {CAM_CLASS_DRILL_GEOM, {}, 1412},
      {CAM_CLASS_HMOP, {}, 1039},
      {CAM_CLASS_NCOPTIM_TRAV, {}, 1105},
      {CAM_CLASS_FBM_GEOM, {}, 1413},
      {CAM_CLASS_PMOP_FB, {}, 1022},
      {CAM_CLASS_PMOP_PME, {}, 1023},
      {CAM_CLASS_PMOP_PL, {}, 1044},
      {CAM_CLASS_MILL_TEXT, {}, 1405},
      {CAM_CLASS_NCMCT_HEAD, {}, 1205},
      {CAM_CLASS_THREAD_MILLING, {}, 1046},
      {CAM_CLASS_CYLINDER_MILLING, {}, 1048},
      {CAM_CLASS_PMOP_VAZL, {}, 1047},
      {CAM_CLASS_BLADE_GEOM, {}, 1415},
      {CAM_CLASS_CYLINDRICAL_GEOMETRY, {}, 1416},
      {CAM_CLASS_FEATURE_PROCESS_GEOMETRY, {}, 1417},
  });
}

// Here one class has several numbers. Planar milling goes by profile: none gives 1001, single and
// drive point share 1019, and a 3D curve gives 1020.
TEST_F(ObjectIdTest, ClassesNumberedByKind) {
  Facts none;
  Facts single;
  single.profile = PARAM_PROFILE_2D_SINGLE;
  Facts drive;
  drive.profile = PARAM_PROFILE_DRIVE_POINT;
  Facts curve;
  curve.profile = PARAM_PROFILE_3D_CURVE;
  std::vector<IdCase> cases = {
      // Planar milling by profile.
      {CAM_CLASS_PMOP_PM, none, 1001},
      {CAM_CLASS_PMOP_PM, single, 1019},
      {CAM_CLASS_PMOP_PM, drive, 1019},
      {CAM_CLASS_PMOP_PM, curve, 1020},
      // Profiles of other planar milling classes do not change their numbers.
      {CAM_CLASS_PMOP_ZL, curve, 1006},
  };
  // Classic operations by subtype.
  const std::pair<int, int> classic[] = {{220, 1016}, {240, 1018}, {310, 1009}, {320, 1010}, {330, 1011},
                                         {340, 1012}, {350, 1013}, {450, 1015}, {461, 1017}, {0, -1},
                                         {230, -1},   {460, -1},   {462, -1}};
  // Subtypes must match exactly: 461 has a number while its neighbours 460 and 462 have none, so
  // there are no ranges and no fallback.
  for (const auto& [subtype, id] : classic) {
    Facts f;
    f.subtype = subtype;
    cases.push_back({CAM_CLASS_OLDOPR, f, id});
  }
  // Wire-EDM by cut type and its cutoff or backburn pass.
  struct Wire {
    int cut;
    bool cutoff;
    bool backburn;
    int id;
  };
  // Each flag matters for one cut type alone. Cut 0 gives 1032, or 1029 with cutoff, and ignores
  // backburn; cut 1 gives 1033, or 1029 with backburn, and ignores cutoff. Cuts 2 and 3 ignore
  // both flags, and values outside 0 to 3 give 1029.
  const Wire wire[] = {{0, false, false, 1032}, {0, true, false, 1029},  {0, false, true, 1032},
                       {1, false, true, 1029},  {1, false, false, 1033}, {1, true, false, 1033},
                       {2, true, true, 1030},   {2, false, false, 1030}, {3, false, false, 1031},
                       {3, true, true, 1031},   {4, false, false, 1029}, {-1, false, false, 1029}};
  for (const Wire& w : wire) {
    Facts f;
    f.cut = w.cut;
    f.cutoff = w.cutoff;
    f.backburn = w.backburn;
    cases.push_back({CAM_CLASS_WEOP, f, w.id});
  }
  // Tools by type and subtype.
  struct Tool {
    int type;
    int subtype;
    int id;
  };
  // Types 1 and 2 fall back to the number of subtype 0 for a subtype they do not know: {1, 5}
  // gives 1201 and {2, 13} gives 1219. Type 11 has no such fallback, so {11, 2} has no number.
  // Type 3 gives 1213 for both subtypes tried, and types without an entry give -1.
  const Tool tools[] = {
      {1, 0, 1201},  {1, 1, 1201},  {1, 2, 1210}, {1, 3, 1211}, {1, 4, 1202},  {1, 5, 1201},
      {2, 0, 1219},  {2, 1, 1220},  {2, 2, 1221}, {2, 3, 1225}, {2, 4, 1224},  {2, 5, 1230},
      {2, 6, 1222},  {2, 7, 1223},  {2, 8, 1226}, {2, 9, 1227}, {2, 10, 1228}, {2, 11, 1229},
      {2, 12, 1231}, {2, 13, 1219}, {3, 0, 1213}, {3, 7, 1213}, {4, 1, 1214},  {5, 0, 1215},
      {6, 0, 1217},  {7, 3, 1204},  {8, 0, 1203}, {9, 2, 1216}, {11, 0, 1233}, {11, 1, 1234},
      {11, 2, -1},   {15, 4, 1232}, {0, 0, -1},   {10, 0, -1},  {12, 0, -1},   {16, 0, -1},
  };
  for (const Tool& t : tools) {
    Facts f;
    f.tool_type = t.type;
    f.tool_subtype = t.subtype;
    cases.push_back({CAM_CLASS_CUTTER, f, t.id});
  }
  check(cases);
}

TEST_F(ObjectIdTest, SubclassesAndOtherClassesHaveNone) {
  // These facts would yield a number in the right class: tool type 1 gives 1201 for a cutter and
  // cut 2 gives 1030 for a WEOP object. On the related classes below they must yield none, as the
  // class has to match exactly and inheritance does not count.
  Facts drive;
  drive.profile = PARAM_PROFILE_DRIVE_POINT;
  Facts cut;
  cut.cut = 2;
  Facts tool;
  tool.tool_type = 1;
  check({
      {CAM_CLASS_PMOP, drive, -1},  // the base of the planar milling classes
      {CAM_CLASS_MILL_OPER, {}, -1},
      {CAM_CLASS_TTD_TURN, {}, -1},  // a tool-table driven operation's subclass
      {CAM_CLASS_UDOP, {}, -1},      // base of the user-defined operations
      {CAM_CLASS_NCMTHD, {}, -1},
      {CAM_CLASS_NCGEOM, {}, -1},
      {CAM_CLASS_NCGRP, tool, -1},
      {CAM_CLASS_CUTTER_ASSM, tool, -1},
      {CAM_CLASS_TOPR, cut, -1},
      {ZQS::Cam::InspFeatOpClassId, {}, -1},
  });
  EXPECT_EQ(UI_CAM_XML_ask_object_id(nullptr), -1);
}

// ---- the file ------------------------------------------------------------------

// The dialog class of the export's operations: its mode-0 list by the
// object's class; every mode asked is noted.
std::vector<int> g_modes;
// Kept at file scope because the listing callback is a plain function that receives nothing but
// the dialog and the mode.
std::vector<CAM_item_id_s> g_operation_items;
std::vector<CAM_item_id_s> g_hole_items;
// Returned by address, so it has to outlive the call; each call overwrites the result of the one
// before.
CAM_items_list_s g_list;

CAM_item_id_s item(int id, const char* label) {
  CAM_item_id_s entry{};
  UI_CSTD_set_item_id(&entry, id, label);
  return entry;
}

CAM_items_list_s* listing(UI_CSTD_s* head, int mode) {
  // Noted ahead of the mode check, so that a request for another mode is seen by the test too.
  g_modes.push_back(mode);
  if (mode != UI_PARAM_LIST_AVAILABLE) return nullptr;
  // One callback serves all listing dialogs and picks the items by the class of the object the
  // dialog was made for.
  std::vector<CAM_item_id_s>& items =
      PARAM_ask_class_id(UI_PARAM_of(head)->param) == CAM_CLASS_HMOP ? g_hole_items : g_operation_items;
  // Points into the vector without copying, so the items must not be reassigned while a list is in
  // use.
  g_list = {items.data(), static_cast<int>(items.size())};
  return &g_list;
}

UI_PARAM_descriptor_s g_listing_class;

UI_PARAM_s* create_listing_dialog(CMEM_pool_s* pool, PARAM* object) {
  // The base class has to be set up first because its entries are the starting point of the ones
  // made here.
  UI_PARAM_init_class();
  // The entries start from those of the base class, and the one that answers list requests is then
  // replaced by the callback above.
  if (begin_class_setup(g_listing_class, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, 9161))
    set_descriptor_entry<113>(g_listing_class.entries, listing);
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, g_listing_class.entries, __FILE__, __LINE__);
  // The callback reads this to choose its items, so it must be set before the dialog is asked for
  // a list.
  dialog->param = object;
  return dialog;
}

// Uses the base entries unchanged, so the callback above is not reached through such a dialog.
UI_PARAM_s* create_plain_dialog(CMEM_pool_s* pool, PARAM* object) {
  UI_PARAM_init_class();
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
  dialog->param = object;
  return dialog;
}

// A work part in metric units, the fixture's template directory, dialog
// objects for some classes (tools get one without items; programs,
// geometry and methods none), and a directory to export into.
class ExportTest : public host::testing::HostTest {
 protected:
  ExportTest() {
    host::geom::set_work_part("/parts/block.prt");
    host::env_set_overlay("ZQII_CAM_TEMPLATE_PART_METRIC_DIR", (kData / "metric").string());
    const struct {
      std::int16_t class_id;
      UI_CAM_creator_fn creator;
    } rows[] = {{CAM_CLASS_PMOP_FC, create_listing_dialog},
                {CAM_CLASS_MILL_OPER, create_listing_dialog},
                {CAM_CLASS_HMOP, create_listing_dialog},
                {CAM_CLASS_CUTTER, create_plain_dialog},
                {CAM_CLASS_NCTASK, nullptr}};
    // The creator table is shared by the whole process and not owned by the fixture; it is
    // rewritten here and emptied again in the destructor.
    UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
    std::memset(table, 0, sizeof(UI_CAM_ui_objects_s) * UI_CAM_kCreatorRows);
    int row = 0;
    for (const auto& r : rows) {
      table[row].class_id = r.class_id;
      table[row].creator = r.creator;
      ++row;
    }
    // Marks the end of the filled rows. The class id has to be set explicitly, since the clearing
    // above left zero there.
    table[row].class_id = UI_CAM_kEndRow;
    // The globals outlive a test, so modes noted by an earlier one would spoil the counts.
    g_modes.clear();
    // The last label holds the characters that XML has to escape.
    g_operation_items = {item(4004, "Intol"), item(4118, "Start Events"), item(4119, "End Events"),
                         item(4200, "Depth & <Cut> \"max\"")};
    g_hole_items = {item(4012, "Cycle Type")};
  }
  // Leaves the table with nothing but its end mark, so later tests do not find the creators of
  // this file. The directory gets its full permissions back before the member that owns it is
  // destroyed, as a test may have left it without write access.
  ~ExportTest() override {
    UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
    std::memset(table, 0, sizeof(UI_CAM_ui_objects_s) * UI_CAM_kCreatorRows);
    table[0].class_id = UI_CAM_kEndRow;
    ::chmod(out.path().c_str(), 0700);
  }
  // The user chooses only a directory; the file name is fixed.
  fs::path target() const { return out.path() / UI_CAM_XML_kTemplateFileName; }
  // The chooser's records of this test.
  const std::vector<host::FileBoxRecord>& choosers() const { return ui.transcript().file_boxes; }

  ScratchDir out;
};

TEST_F(ExportTest, WritesTheFileOfTheTemplatePartsThatLoad) {
  ui.file(out.path().string());
  UI_CAM_XML_export_wizard_template();
  // Compared as whole text, so order, escaping and layout all count.
  EXPECT_EQ(host::testing::read_text_file(target()), host::testing::read_text_file(kData / "expected.xml"));
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(host::working_indicator_shown_count(), 1);
  // Shown once during the export and off again at its end.
  EXPECT_FALSE(host::working_indicator());
  for (int mode : g_modes) EXPECT_EQ(mode, UI_PARAM_LIST_AVAILABLE);
  EXPECT_EQ(g_modes.size(), 3u) << "one list per ObjectID with a listing dialog";
  ASSERT_EQ(choosers().size(), 1u);
  EXPECT_EQ(choosers()[0].mode, CFI_DIRECTORY_CHOOSER_MODE);
  EXPECT_EQ(choosers()[0].title, "Template Wizard Directory");

  // The file reads back as the tree it describes.
  host::xml::Document document;
  // Reads the file back with the parser as well, which shows that the escaped text returns as the
  // original characters.
  ASSERT_EQ(host::xml::read_document(target(), document).result, host::xml::ReadResult::kComplete);
  const std::vector<host::xml::Node> parts = document.root().first_child_element("Content").child_elements();
  ASSERT_EQ(parts.size(), 2u);
  // The third operation of the second part, whose name contains markup characters.
  const host::xml::Node odd = parts[1].first_child_element("Operations").child_elements()[2];
  EXPECT_EQ(odd.attribute("Name"), "R&D<\"1\">");
}

TEST_F(ExportTest, TheDirectoryIsOfferedAgainOnlyAfterAnExportThatWrote) {
  // The temporary stream is destroyed at the end of this statement, so the content is on disk
  // before the command looks at the file.
  std::ofstream(target()) << "<kept/>";
  // Asked to overwrite, the user says no: nothing written, nothing remembered.
  ui.file(out.path().string()).answer("&No");
  UI_CAM_XML_export_wizard_template();
  EXPECT_EQ(host::testing::read_text_file(target()), "<kept/>");
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Export Wizard Template");
  // The question arrives as a single element with its line breaks inside, not split into lines.
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"A wizard template file already exists in the\n"
                                      "specified directory.\n\nDo you want to overwrite it ?"}));
  EXPECT_EQ(ui.messages()[0].buttons, (std::vector<std::string>{"&Yes", "&No"}));
  // OK without choosing takes the directory offered: none yet.
  ui.ok().cancel();
  // Nothing has been exported yet, so the directory taken by OK is empty and is reported as
  // missing; the refused overwrite did not store its directory.
  UI_CAM_XML_export_wizard_template();
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[1].lines[0], "The directory does not exist:");

  ui.file(out.path().string()).answer("&Yes");
  UI_CAM_XML_export_wizard_template();
  EXPECT_EQ(host::testing::read_text_file(target()), host::testing::read_text_file(kData / "expected.xml"));
  // With the file gone there is no overwrite question, so the OK for the chooser is the one answer
  // needed.
  fs::remove(target());
  ui.ok();
  UI_CAM_XML_export_wizard_template();
  EXPECT_EQ(host::testing::read_text_file(target()), host::testing::read_text_file(kData / "expected.xml")) << "the remembered directory";
}

TEST_F(ExportTest, RefusalsAndEmptyTemplateDirectoriesLeaveTheFileAlone) {
  const fs::path empty_dir = out.path() / "no_templates";
  fs::create_directory(empty_dir);
  // Makes the directory non-empty, so it is the missing .prt extension that counts and not an
  // empty listing.
  std::ofstream(empty_dir / "readme.txt") << "no parts";
  struct Case {
    const char* what;
    std::function<void()> arrange;
    // Rows with a text are refused before the overwrite question. In the others the question is
    // asked and answered Yes, and still nothing may be written.
    const char* message;  // null: none
  };
  const std::vector<Case> cases = {
      {"the file may not be written", [&] { fs::permissions(target(), fs::perms::owner_read | fs::perms::group_read); },
       "A wizard template file already exists in the\nspecified directory, but has no write access."},
      {"the directory takes no new files", [&] { ::chmod(out.path().c_str(), 0500); },
       "The specified directory has no write access."},
      {"no .prt file in the template directory",
       [&] { host::env_set_overlay("ZQII_CAM_TEMPLATE_PART_METRIC_DIR", empty_dir.string()); }, nullptr},
      {"no template directory", [&] { host::env_unset_overlay("ZQII_CAM_TEMPLATE_PART_METRIC_DIR"); }, nullptr},
      {"no work part", [&] { host::geom::set_work_part(""); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::chmod(out.path().c_str(), 0700);
    // Needs the full permissions just restored, since a directory of mode 0500 does not let its
    // entries be removed.
    fs::remove(target());
    std::ofstream(target()) << "<kept/>";
    // Work part and template directory are put back for each row, because the later rows take one
    // of them away.
    host::geom::set_work_part("/parts/block.prt");
    host::env_set_overlay("ZQII_CAM_TEMPLATE_PART_METRIC_DIR", (kData / "metric").string());
    c.arrange();
    const std::size_t messages = ui.messages().size();
    ui.file(out.path().string());
    // Queued just for the rows that get as far as the question.
    if (!c.message) ui.answer("&Yes");
    UI_CAM_XML_export_wizard_template();
    ::chmod(out.path().c_str(), 0700);
    // Undoes the read-only mode of the first row before the content is checked.
    fs::permissions(target(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(host::testing::read_text_file(target()), "<kept/>");
    // Exactly one new message: either the refusal or the question, never both.
    ASSERT_EQ(ui.messages().size(), messages + 1);
    const host::MessageRecord& shown = ui.messages().back();
    EXPECT_EQ(shown.title, "Export Wizard Template");
    if (c.message) {
      EXPECT_EQ(shown.kind, host::MessageKind::Error);
      EXPECT_EQ(shown.lines, std::vector<std::string>{c.message});
    } else {
      EXPECT_EQ(shown.kind, host::MessageKind::Warning) << "only the overwrite question";
    }
  }
  // A new file in a directory that takes none: refused, nothing made.
  fs::remove(target());
  ::chmod(out.path().c_str(), 0500);
  ui.file(out.path().string());
  UI_CAM_XML_export_wizard_template();
  ::chmod(out.path().c_str(), 0700);
  // Without a file in place there is nothing to overwrite, so this covers the check of the
  // directory itself.
  EXPECT_FALSE(fs::exists(target()));
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"The specified directory has no write access."});
  // Cancel or Back in the chooser ends the command.
  ui.cancel();
  UI_CAM_XML_export_wizard_template();
  ui.back();
  UI_CAM_XML_export_wizard_template();
  // Both ways out of the chooser leave the directory without an export, although it is writable
  // again.
  EXPECT_FALSE(fs::exists(target()));
}

// A FIFO, a symbolic link, a directory or a device node where the file goes
// is not replaced: the write is refused with the reason, the error reaches
// the caller and no temporary file is left. The device node is the test's
// own, made in its directory (skipped where nodes cannot be made).
TEST_F(ExportTest, WhatIsNotARegularFileInPlaceOfTheFileIsRefusedAndKept) {
  // The target of the symbolic link. Its content must survive, which shows that the write did not
  // go through the link.
  const fs::path elsewhere = out.path() / "elsewhere.xml";
  std::ofstream(elsewhere) << "<kept/>";
  struct Row {
    const char* what;
    // Returns false when the object could not be made on this system.
    std::function<bool()> place;
    const char* reason;
    // The type that must still be found in place after the refusal.
    fs::file_type still;
  };
  const Row rows[] = {
      {"FIFO", [&] { return ::mkfifo(target().c_str(), 0600) == 0; }, "it is a FIFO", fs::file_type::fifo},
      {"symbolic link", [&] { fs::create_symlink(elsewhere, target()); return true; }, "it is a symbolic link",
       fs::file_type::symlink},
      {"directory", [&] { return fs::create_directory(target()); }, "it is a directory", fs::file_type::directory},
      {"device", [&] { return ::mknod(target().c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }, "it is a device",
       fs::file_type::character},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (!row.place()) {
      // Turns a failure to make any of the other objects into a test failure, so a row cannot be
      // skipped unnoticed.
      ASSERT_STREQ(row.what, "device") << "only a device node may be beyond this test's privileges";
      continue;
    }
    // The overwrite is confirmed, so the refusal comes from the write and not from the user's
    // answer.
    ui.file(out.path().string()).answer("&Yes");
    try {
      UI_CAM_XML_export_wizard_template();
      ADD_FAILURE() << "the file was written";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), host::kFileError);
      EXPECT_NE(e.message().find(row.reason), std::string::npos) << e.message();
    }
    // symlink_status looks at the link itself; status would follow it and report the regular file
    // behind it.
    EXPECT_EQ(fs::symlink_status(target()).type(), row.still);
    EXPECT_EQ(host::testing::read_text_file(elsewhere), "<kept/>");
    // The two entries are elsewhere.xml and the object under test.
    EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 2) << "no temporary file";
    // Makes room for the next row. For the link this removes the link and not the file it points
    // to.
    fs::remove(target());
  }
}

TEST_F(ExportTest, AFailureWhileBuildingKeepsTheFileThatWasThere) {
  std::ofstream(target()) << "<kept/>";
  // A label that is not text: the document cannot hold it.
  g_hole_items = {item(4012, "Cycle \x01 Type")};
  ui.file(out.path().string()).answer("&Yes");
  try {
    UI_CAM_XML_export_wizard_template();
    ADD_FAILURE() << "no error";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), host::xml::kXmlError);
    EXPECT_FALSE(e.file().empty()) << "stamped with the source position";
  }
  EXPECT_EQ(host::testing::read_text_file(target()), "<kept/>");
  // The single entry is the kept file itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 1) << "no temporary file";
  EXPECT_FALSE(host::working_indicator()) << "off again on the error's way out";
  // Nothing was remembered: OK offers no directory.
  ui.ok().cancel();
  UI_CAM_XML_export_wizard_template();
  // The directory is stored only after a successful write, so the failed export leaves the chooser
  // with nothing to offer.
  EXPECT_EQ(ui.messages().back().lines[0], "The directory does not exist:");
}

}  // namespace
