// Host pieces the feature navigator's export, report and events use: the
// case-blind text comparison, appending to XML elements, the KOVXML writer
// table, joining a leaf to a directory, the exclusive report file, and the
// listing window's output modes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "host/cam/feature_recognition.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/journal.hpp"
#include "host/part_file.hpp"
#include "host/strings.hpp"
#include "host/toolkit/listing.hpp"
#include "host/xml/kovxml.hpp"
#include "host/xml/xml.hpp"
#include "host_test.hpp"
#include "tiff_writer.hpp"

namespace {

// Checks small host services one by one, each through its public calls and then through what it
// leaves behind: a serialised document, a file on disk, or lines in the listing. The XML writer
// and listing tests read their files back from disk and do not trust the return value alone. Files
// are made in scratch or context directories, and the listing test reuses the unique-file call to
// get its output file.
int sign_of(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

TEST(FeatureHostStrings, CompareIgnoresTheCaseOfAsciiLettersOnly) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // Null counts as an empty text, and a prefix sorts before the longer text ("ab" before "abc").
  // The accented letters share their first byte and differ in the second, 0xA9 against 0x89, hence
  // 1. '[' and '{' lie 0x20 apart just as 'A' and 'a' do, so folding by that bit alone would
  // wrongly make them equal.
  const Case cases[] = {
      {"HOLE", "hole", 0},     {"Hole_1", "HOLE_1", 0}, {"abc", "abd", -1}, {"ABD", "abc", 1},
      {"ab", "abc", -1},       {"abc", "AB", 1},        {nullptr, "", 0},    {nullptr, "a", -1},
      {"a", nullptr, 1},       {nullptr, nullptr, 0},   {"\xc3\xa9", "\xc3\x89", 1},  // é and É differ
      {"[", "{", -1},  // '[' and '{' are no letters: compared as bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " / " + (c.b ? c.b : "(null)"));
    // The sign alone is compared; the size of the result is left free.
    EXPECT_EQ(sign_of(STR_compare_i(c.a, c.b)), c.sign);
  }
}

TEST(FeatureHostXml, AppendedElementsAndTextsKeepTheirOrder) {
  host::xml::Document document;
  document.set_root(document.create_element("R"));
  host::xml::Node root = document.root();
  host::xml::Node first = root.append_element("A");
  first.append_text("x<y");
  root.append_text(" & ");
  host::xml::Node second = root.append_element("B");
  second.set_attribute("k", "v\"w");
  // The handle to the first element is still usable after its parent has been given more children.
  EXPECT_EQ(first.parent().name(), "R");
  // Text placed between two elements stays between them. '<' and '&' are escaped in text, the
  // quote in an attribute value, and an element without content is written in its short form.
  EXPECT_EQ(document.to_string(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R><A>x&lt;y</A> &amp; <B k=\"v&quot;w\"/></R>\n");
}

class FeatureKovxmlTest : public host::testing::HostTest {};

TEST_F(FeatureKovxmlTest, IdentifiersCountPerDocumentAndTextIsReplaced) {
  // The writer is initialised before its table is fetched, and every call below goes through that
  // table.
  ASSERT_EQ(ZQKOVXML_init(), 0);
  const ZQKOVXML_vtbl_s* table = ZQKOVXML_ask_pvtbl();
  ZQKOVXML_element_t root;
  ZQKOVXML_document_s* first = table->create_document(&root);
  ZQKOVXML_element_t unit = table->add_child(root, "Unit");
  EXPECT_EQ(table->set_identifier(first, unit, "id"), "id1");
  ZQKOVXML_element_t value = table->add_child(root, "Value");
  // The count runs over the document and not per element name: Unit takes id1, so Value takes id2.
  EXPECT_EQ(table->set_identifier(first, value, "id"), "id2");
  table->set_text(value, "old");
  table->set_text(value, "new");
  table->set_wide_attribute(value, "name", "caf\xc3\xa9");
  ZQKOVXML_element_t other_root;
  ZQKOVXML_document_s* second = table->create_document(&other_root);
  // The first document is still alive and stands at 2, so a counter shared between documents would
  // give id3 here.
  EXPECT_EQ(table->set_identifier(second, table->add_child(other_root, "Unit"), "id"), "id1")
      << "a new document counts from 1";

  host::testing::ScratchDir dir;
  const std::filesystem::path path = dir.path() / "out.xml";
  table->write(first, path.c_str());
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Shows three things at once: the root name comes from create_document, the second set_text left
  // no trace of "old", and the accented name is written as the same UTF-8 bytes.
  EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KOVXML><Unit id=\"id1\"/><Value id=\"id2\" "
                  "name=\"caf\xc3\xa9\">new</Value></KOVXML>\n");
  try {
    // A directory cannot be opened as a file, so write has to report it by raising; a silent
    // return is recorded as a failure.
    table->write(first, dir.path().c_str());
    ADD_FAILURE() << "a directory at the name is refused";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), host::kFileError);
  }
  // The caller owns both documents and frees them through the table, after the last write that
  // uses them.
  table->free_document(first);
  table->free_document(second);
}

TEST(FeatureHostPaths, AddLeafJoinsWithOneSlash) {
  EXPECT_EQ(PART_add_leaf("/templates", "hole.prt"), "/templates/hole.prt");
  EXPECT_EQ(PART_add_leaf("/templates/", "hole.prt"), "/templates/hole.prt");
  // An empty directory adds no slash, as that would turn a relative name into one at the root. The
  // root itself keeps its single slash in the next check.
  EXPECT_EQ(PART_add_leaf("", "hole.prt"), "hole.prt");
  EXPECT_EQ(PART_add_leaf("/", "hole.prt"), "/hole.prt");
}

class FeatureReportTest : public host::testing::HostTest {};

TEST_F(FeatureReportTest, UniqueFilesAreNewPrivateFilesOfTheContext) {
  std::set<std::string> made;
  for (int i = 0; i < 3; ++i) {
    std::string path;
    ASSERT_EQ(MFM_create_unique_file("fbm_process", 47, &path), 0);
    EXPECT_EQ(std::filesystem::path(path).parent_path(), host::temp_directory());
    EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("fbm_process_", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions: 0600 is read and write for the
    // owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the owner's alone";
    made.insert(path);
  }
  EXPECT_EQ(made.size(), 3u) << "never the same file twice";
  // A name taken already (even by a link) is passed over.
  const std::filesystem::path next = host::temp_directory() / "fbm_process_4.txt";
  // The test expects the fourth file to want this name. The link's target does not exist, so a
  // check that follows links would call the name free; creating the file exclusively does not.
  std::filesystem::create_symlink("/nonexistent-target", next);
  std::string path;
  ASSERT_EQ(MFM_create_unique_file("fbm_process", 47, &path), 0);
  EXPECT_NE(path, next.string());
  EXPECT_EQ(MFM_create_unique_file("../escape", 47, &path), host::kFileError) << "a base with a directory";
  // On failure the output is emptied, so the path from the successful call before it cannot be
  // mistaken for a new file.
  EXPECT_EQ(path, "");
}

TEST_F(FeatureReportTest, ListingOutputModesDecideWhereLinesGo) {
  auto* window = dynamic_cast<ZQS::JAM::ListingWindow*>(ZQS::JAM::ClassInitializer::GetUnjournalledInterface("ListingWindow"));
  ASSERT_NE(window, nullptr);
  std::string file;
  ASSERT_EQ(MFM_create_unique_file("report", 47, &file), 0);
  struct Case {
    int mode;
    const char* line;
    bool in_window;
    bool in_file;
  };
  // Each row writes a different text. The file is not emptied between rows, so a repeated text
  // could be found there from an earlier row.
  const Case cases[] = {{0, "window only", true, false}, {1, "file only", false, true}, {2, "both", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    window->SetOutput(c.mode, c.mode == 0 ? "" : file.c_str());
    // Without this the listing would still hold earlier lines, and the comparison with exactly one
    // line would fail.
    host::clear_listing();
    window->WriteLine(c.line);
    EXPECT_EQ(host::listing_lines() == std::vector<std::string>{c.line}, c.in_window);
    // Read while the window still has the file as its output, so a line must have reached the file
    // when WriteLine returns.
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(std::string(c.line) + "\n") != std::string::npos, c.in_file);
  }
  // Three lines have been written by now: writing does not open the window, that takes an explicit
  // Open.
  EXPECT_FALSE(window->IsOpen());
  window->Open();
  EXPECT_TRUE(window->IsOpen());
  EXPECT_TRUE(LISTUI_ask_wj_lwin_open());
  window->Close();
  EXPECT_FALSE(LISTUI_ask_wj_lwin_open());
}

}  // namespace
