// The host's XML service: the document model, its writing, and the guarded
// event parser (no DTDs, no entities, no network, bounded size).
#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/error.hpp"
#include "host/file.hpp"
#include "host/xml/xml.hpp"
#include "host_test.hpp"
#include "tiff_writer.hpp"
#include "text_files.hpp"

namespace {

namespace fs = std::filesystem;
namespace xml = host::xml;
using host::testing::ScratchDir;



// Elements nested `depth` deep.
std::string nested(int depth) {
  std::string text;
  // Opening tags first, then as many closing ones: a depth of 2 gives "<n><n></n></n>", and 0
  // gives an empty string, which is no document.
  for (int i = 0; i < depth; ++i) text += "<n>";
  for (int i = 0; i < depth; ++i) text += "</n>";
  return text;
}

// The newline belongs to the declaration, so expected texts continue directly with the root's
// start tag. The newline after the root's end is separate, and each expectation adds it itself.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Every event a parse delivered, as text, in order.
struct Recorder {
  // A start is "<" with the name and its attributes, an end is "/" with the name, and text has a
  // leading apostrophe. Values stand as delivered, without quotes or escaping.
  std::vector<std::string> events;
  // The callbacks hold a pointer to this Recorder, so it must outlive the handler and stay at the
  // same address while a parse uses it.
  xml::Handler handler() {
    xml::Handler h;
    h.element_start = [this](const std::string& name, const xml::Attributes& attributes) {
      std::string event = "<" + name;
      for (const auto& [key, value] : attributes) event += " " + key + "=" + value;
      events.push_back(event);
      // True lets the parse go on, so a Recorder sees the document through to its end.
      return true;
    };
    h.element_end = [this](const std::string& name) { events.push_back("/" + name); };
    // The view is copied into a string because the event is kept after the callback returns. Each
    // call makes one event, so text delivered in pieces shows up as pieces.
    h.characters = [this](std::string_view text) { events.push_back("'" + std::string(text)); };
    return h;
  }
};

// GoogleTest builds a new fixture object for each test, so files made in `dir` by one test are not
// shared with another through this member.
class XmlTest : public host::testing::HostTest {
 protected:
  ScratchDir dir;
  // Tests that loop over cases pass the same name again and again, so they rely on each write
  // replacing the previous content.
  fs::path file(const std::string& name, const std::string& text) {
    fs::path path = dir.path() / name;
    host::testing::write_text_file(path, text);
    return path;
  }
};

TEST_F(XmlTest, WritesOnlyTheTreeAndReadsItBack) {
  xml::Document doc;
  xml::Node root = doc.create_element("TemplateData");
  doc.set_root(root);
  // Line breaks between elements exist only as text nodes like this one. The writer adds no
  // indentation, so without this node the expected text would have no newline after the root's
  // start tag.
  root.append(doc.create_text("\n"));
  xml::Node part = root.append(doc.create_element("TemplatePart"));
  part.set_attribute("PartName", "mill_planar");
  part.set_attribute("Units", "Metric");
  part.set_attribute("Units", "English");  // replaced in place, order kept
  part.append(doc.create_element("Operations"));
  root.append(doc.create_text("Fr\xC3\xA4s \xE2\x82\xAC"));

  const std::string expected = std::string(kDeclaration) +
                               "<TemplateData>\n<TemplatePart PartName=\"mill_planar\" Units=\"English\">"
                               "<Operations/></TemplatePart>Fr\xC3\xA4s \xE2\x82\xAC</TemplateData>\n";
  EXPECT_EQ(doc.to_string(), expected);

  const fs::path path = dir.path() / "out.xml";
  doc.write(path);
  EXPECT_EQ(host::testing::read_text_file(path), expected);

  xml::Document back;
  // A fatal check, because the lines below use nodes of `back` that exist only after a complete
  // read.
  ASSERT_EQ(xml::read_document(path, back).result, xml::ReadResult::kComplete);
  xml::Node back_root = back.root();
  ASSERT_TRUE(back_root);
  EXPECT_EQ(back_root.name(), "TemplateData");
  // The three are the newline text, TemplatePart and the closing text. A reader that dropped text
  // made only of whitespace would give two and shift the indexes used below.
  ASSERT_EQ(back_root.children().size(), 3u);
  EXPECT_EQ(back_root.children()[0].text(), "\n");
  xml::Node back_part = back_root.first_child_element("TemplatePart");
  ASSERT_TRUE(back_part);
  // The list is compared in order, so this also shows that setting Units a second time neither
  // moved it nor added a second entry.
  EXPECT_EQ(back_part.attributes(), (xml::Attributes{{"PartName", "mill_planar"}, {"Units", "English"}}));
  EXPECT_EQ(back_part.child_elements().size(), 1u);
  EXPECT_EQ(back_root.children()[2].text(), "Fr\xC3\xA4s \xE2\x82\xAC");
  EXPECT_EQ(back.to_string(), expected);
}

TEST_F(XmlTest, EscapesMarkupInTextAndAttributesAndReadsTheSameBack) {
  struct Case {
    std::string value;
    std::string in_attribute;
    std::string in_text;
  };
  // The two contexts differ for a double quote, escaped only inside an attribute, and for a
  // newline. XML turns a raw newline in an attribute value into a space on reading, so it is
  // written as &#10; there. Text that already looks escaped has its ampersand escaped again:
  // "&#38;" becomes "&amp;#38;" and reads back as the same five characters.
  const std::vector<Case> cases = {
      {"a<b", "a&lt;b", "a&lt;b"},
      {"R&D", "R&amp;D", "R&amp;D"},
      {"&#38; is '&'", "&amp;#38; is '&amp;'", "&amp;#38; is '&amp;'"},
      {"say \"hi\"", "say &quot;hi&quot;", "say \"hi\""},
      {"it's", "it's", "it's"},
      {"x>y", "x&gt;y", "x&gt;y"},
      {"two\nlines", "two&#10;lines", "two\nlines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    xml::Document doc;
    xml::Node root = doc.create_element("r");
    doc.set_root(root);
    root.set_attribute("v", c.value);
    root.append(doc.create_text(c.value));
    const std::string text = doc.to_string();
    EXPECT_EQ(text, std::string(kDeclaration) + "<r v=\"" + c.in_attribute + "\">" + c.in_text + "</r>\n");

    const fs::path path = dir.path() / "escaped.xml";
    doc.write(path);
    xml::Document back;
    ASSERT_TRUE(xml::read_document(path, back).ok());
    EXPECT_EQ(back.root().attribute("v"), c.value);
    EXPECT_EQ(back.root().text(), c.value);
  }
}

// Markup written by hand stays well formed whatever the text holds: its
// markup characters escaped, what is no XML character replaced.
TEST_F(XmlTest, MarkupEscapedByHandIsWellFormedWhateverTheText) {
  // U+FFFD, the replacement character, as its three UTF-8 bytes.
  const std::string kReplacement = "\xEF\xBF\xBD";
  // Each byte that belongs to no valid character gets its own replacement: "cut " followed by the
  // first two bytes of a three-byte character ends in two of them. Both kinds of quote are escaped
  // here, whereas the document writer leaves an apostrophe alone. Tab and newline are valid XML
  // characters and stay.
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"A<B & \"C\" 'D'>", "A&lt;B &amp; &quot;C&quot; &#39;D&#39;&gt;"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},  // UTF-8 kept
      {"a\xF7\xFF\xFFz", "a" + kReplacement + kReplacement + kReplacement + "z"},
      {"cut \xE2\x82", "cut " + kReplacement + kReplacement},
      {std::string("bell\x07 nul") + '\0' + "!", "bell" + kReplacement + " nul" + kReplacement + "!"},
      {"tab\tline\n", "tab\tline\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string escaped = xml::escape_markup(c.text);
    EXPECT_EQ(escaped, c.escaped);
    const fs::path path = dir.path() / "by_hand.xml";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // read_document opens the file.
    std::ofstream(path, std::ios::binary) << "<r>" << escaped << "</r>";
    xml::Document back;
    EXPECT_TRUE(xml::read_document(path, back).ok()) << "well formed";
  }
}

TEST_F(XmlTest, RefusesBadNamesTextsAndTreeMisuse) {
  xml::Document doc;
  xml::Node root = doc.create_element("r");
  doc.set_root(root);
  xml::Node child = root.append(doc.create_element("c"));
  xml::Node text = root.append(doc.create_text("t"));
  xml::Document other;
  // This element belongs to `other`, which makes appending it under `root` a move across
  // documents.
  xml::Node foreign = other.create_element("f");

  struct Case {
    const char* what;
    std::function<void()> act;
  };
  // Strings holding a control character or NUL are built with an explicit length, since a plain C
  // string would end at the NUL and "a\0b" would arrive as a valid "a". The bytes C0 AF are a
  // two-byte spelling of "/", which UTF-8 allows only as one byte.
  const std::vector<Case> cases = {
      {"empty element name", [&] { doc.create_element(""); }},
      {"element name with a blank", [&] { doc.create_element("a b"); }},
      {"element name starting with a digit", [&] { doc.create_element("1a"); }},
      {"attribute name with '<'", [&] { root.set_attribute("a<", "v"); }},
      {"broken UTF-8 in a text", [&] { doc.create_text("ab\xC3"); }},
      {"overlong UTF-8 in a value", [&] { root.set_attribute("a", "\xC0\xAF"); }},
      {"control character in a text", [&] { doc.create_text(std::string("a\x01", 2)); }},
      {"NUL inside a value", [&] { root.set_attribute("a", std::string("a\0b", 3)); }},
      {"attribute on a text node", [&] { text.set_attribute("a", "v"); }},
      {"append into a text node", [&] { text.append(doc.create_element("x")); }},
      {"append across documents", [&] { root.append(foreign); }},
      {"append an element into itself", [&] { root.append(root); }},
      {"append an element into its descendant", [&] { child.append(root); }},
      {"append a null node", [&] { root.append(xml::Node()); }},
  };
  // Taken after the valid tree is built and before the first refused call, so the comparison after
  // the loop catches a call that changed the tree and then threw.
  const std::string before = doc.to_string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.act();
      // This failure is not fatal, so the remaining cases still run. An exception of another type
      // is not caught here and fails the whole test.
      ADD_FAILURE() << "accepted";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), xml::kXmlError);
    }
  }
  EXPECT_EQ(doc.to_string(), before) << "refusals change nothing";
  EXPECT_FALSE(root.attribute("a"));
}

// What libxml2 writes for the same tree: the tree copied into a libxml2
// document and dumped as UTF-8 without formatting. The host's writer must
// give these bytes exactly.
xmlNodePtr reference_node(xmlDocPtr doc, const xml::Node& node) {
  // Content goes in raw and libxml2 escapes it when dumping. Passing it as the last argument of
  // xmlNewDocNode instead would have it parsed for entity references, so that argument is null
  // below.
  if (node.is_text()) return xmlNewDocText(doc, BAD_CAST node.text().c_str());
  xmlNodePtr made = xmlNewDocNode(doc, nullptr, BAD_CAST node.name().c_str(), nullptr);
  for (const auto& [name, value] : node.attributes()) xmlNewProp(made, BAD_CAST name.c_str(), BAD_CAST value.c_str());
  // xmlAddChild may merge a text node into a text sibling before it and free the one passed in, so
  // the child's pointer is not used after the call. The recursion goes one level down per nested
  // element.
  for (const xml::Node& child : node.children()) xmlAddChild(made, reference_node(doc, child));
  return made;
}

std::string libxml2_text(const xml::Document& document) {
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  // A document without a root is left empty, and libxml2 then dumps the declaration alone.
  if (document.root()) xmlDocSetRootElement(doc, reference_node(doc, document.root()));
  xmlChar* memory = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(doc, &memory, &size, "UTF-8");
  // The length comes from the dump itself. The copy must be made before the buffer is released
  // with xmlFree; xmlFreeDoc then frees the document with the nodes attached to it.
  std::string text(reinterpret_cast<const char*>(memory), static_cast<std::size_t>(size));
  xmlFree(memory);
  xmlFreeDoc(doc);
  return text;
}

// Texts that every escape, byte width and boundary of the writer meets.
const std::vector<std::string>& awkward_texts() {
  // Built on the first call and kept until the program ends, so callers may hold the returned
  // reference. The last entry is 8003 bytes long and grows further when its ampersand and 3000 "<"
  // are escaped.
  static const std::vector<std::string> texts = {
      "",
      "plain",
      " ",
      "<>&\"'",
      "a<b>c&d\"e'f",
      "&amp; &#38; &lt;",
      "]]>",
      "tab\there",
      "line\nfeed\r\ncarriage\rreturn",
      "\t\n\r",
      "\xC3\xA9t\xC3\xA9",                   // two-byte characters
      "\xE2\x82\xAC 100",                     // three bytes
      "\xF0\x9F\x94\xA7 tool",                // four bytes
      "\xEE\x80\x80\xEF\xBF\xBD",             // U+E000 and U+FFFD, the edges of a range
      "\xF4\x8F\xBF\xBF",                     // U+10FFFF, the last character
      "end with escape <",
      "> start with escape",
      std::string(5000, 'x') + "&" + std::string(3000, '<') + "\xC3\xA9",  // past libxml2's buffer chunks
  };
  return texts;
}

TEST_F(XmlTest, WritesTheBytesLibxml2WritesForATableOfAwkwardDocuments) {
  struct Case {
    const char* what;
    std::function<void(xml::Document&)> build;
  };
  // Each function fills an empty document. The expected bytes are not written down here: they come
  // from libxml2_text on the same tree, so a case needs only a shape worth comparing.
  const std::vector<Case> cases = {
      {"no root", [](xml::Document&) {}},
      {"a root alone", [](xml::Document& d) { d.set_root(d.create_element("r")); }},
      {"names of every kind",
       [](xml::Document& d) {
         xml::Node root = d.create_element("_r-1.x");
         d.set_root(root);
         root.set_attribute("p:q", "1");
         root.append_element("\xC3\xA9l\xC3\xA9ment").set_attribute("\xC3\xA9", "2");
         root.append_element("a:b");
       }},
      {"an empty text makes an end tag",
       [](xml::Document& d) {
         xml::Node root = d.create_element("r");
         d.set_root(root);
         // An element holding an empty text node has a child and is written as "<e></e>", while
         // the element below, which has only an attribute, is written as "<f empty=\"\"/>".
         root.append_element("e").append_text("");
         root.append_element("f").set_attribute("empty", "");
       }},
      {"texts side by side, empty ones among them",
       [](xml::Document& d) {
         xml::Node root = d.create_element("r");
         d.set_root(root);
         root.append_text("a");
         root.append_text("");
         root.append_text("<b>");
         root.append_element("c");
         root.append_text("");
       }},
      {"attributes replaced and removed keep their order",
       [](xml::Document& d) {
         xml::Node root = d.create_element("r");
         d.set_root(root);
         // The names go in as z, a, m, b. After the replacement and the removal the order must be
         // z, a, b.
         for (const char* name : {"z", "a", "m", "b"}) root.set_attribute(name, name);
         root.set_attribute("a", "again & again");
         root.remove_attribute("m");
       }},
      {"moved and detached nodes",
       [](xml::Document& d) {
         xml::Node root = d.create_element("r");
         d.set_root(root);
         xml::Node a = root.append_element("a");
         xml::Node b = root.append_element("b");
         b.append_text("in b");
         // Moves b with its text out of the root and under a. The detached and the never placed
         // elements stay out of the output, leaving "<r><a><b>in b</b></a></r>".
         a.append(b);
         root.append_element("gone").detach();
         d.create_element("never").append_text("placed");
       }},
      {"nested a thousand deep",
       [](xml::Document& d) {
         xml::Node node = d.create_element("n");
         d.set_root(node);
         // Each step goes down into the element just made, starting with "m" under the root "n",
         // so the text ends up inside 1001 open elements.
         for (int i = 0; i < 1000; ++i) node = node.append_element(i % 2 ? "n" : "m");
         node.append_text("bottom & end");
       }},
      {"every awkward text in attributes and texts",
       [](xml::Document& d) {
         xml::Node root = d.create_element("r");
         d.set_root(root);
         int i = 0;
         for (const std::string& text : awkward_texts()) {
           xml::Node e = root.append_element("e");
           e.set_attribute("v" + std::to_string(i++), text);
           // Doubling puts the end of a text against its own start, so a character needing an
           // escape at one edge also meets a neighbour from the other edge.
           e.set_attribute("w", text + text);
           e.append_text(text);
           // Also places the text between elements, directly under the root, where it follows each
           // "e".
           root.append_text(text);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xml::Document doc;
    c.build(doc);
    const std::string expected = libxml2_text(doc);
    EXPECT_EQ(doc.to_string(), expected);
    const fs::path path = dir.path() / "awkward.xml";
    doc.write(path);
    EXPECT_EQ(host::testing::read_text_file(path), expected);
  }
}

// Documents made at random from the awkward texts and a few names, shaped
// as no table would think of: the same bytes as libxml2 every time.
TEST_F(XmlTest, WritesTheBytesLibxml2WritesForRandomDocuments) {
  const std::vector<std::string>& texts = awkward_texts();
  const char* const names[] = {"a", "b", "Parameter", "x:y", "\xC3\xA9"};
  // The fixed seed makes a failing round repeatable. The engine's sequence is set by the C++
  // standard but the distribution's algorithm is not, so another standard library may build other
  // documents.
  std::mt19937 engine(20240611);
  // Gives an index from 0 to count - 1. The count must be at least 1, because 0 would wrap around
  // in the subtraction.
  const auto pick = [&](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(engine); };
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    xml::Document doc;
    // Holds each element made so far, so later steps can land at any depth. It starts with the
    // root and only grows, so picking from it is valid from the first step.
    std::vector<xml::Node> elements = {doc.create_element(names[pick(std::size(names))])};
    doc.set_root(elements.front());
    const std::size_t steps = pick(40);
    for (std::size_t step = 0; step < steps; ++step) {
      // A copy of the handle rather than a reference into the vector, whose storage may move when
      // an element is added below.
      xml::Node at = elements[pick(elements.size())];
      switch (pick(3)) {
        case 0: elements.push_back(at.append_element(names[pick(std::size(names))])); break;
        case 1: at.append_text(texts[pick(texts.size())]); break;
        // With only five names, the same attribute is often set twice on one element, which
        // exercises replacement as well.
        default: at.set_attribute(names[pick(std::size(names))], texts[pick(texts.size())]); break;
      }
    }
    EXPECT_EQ(doc.to_string(), libxml2_text(doc));
  }
}

// Element and attribute names are taken or refused as libxml2's own check
// of a name takes or refuses them, ASCII or not.
TEST_F(XmlTest, NamesAreTakenExactlyWhenLibxml2TakesThem) {
  // The literal "\xC2\xB7" "a" is split because a hex escape takes in as many hex digits as
  // follow, and "a" is one of them.
  const std::vector<std::string> names = {
      "a", "Z9", "_", ":", "a:b", "a-b.c_d:e",                           // taken at the ASCII glance
      "-a", ".a", "9a", "a b", "a/b", "a>", "a=", "a\"", "a'", "a!", "a?",  // refused
      "", "a;", "a,", "a@", "a\t",
      "\xC3\xA9", "a\xC3\xA9", "a\xC2\xB7", "\xC2\xB7" "a",  // letters, an extender after and before
      "a\xE2\x80\xBF", "\xCC\x80", "\xF0\x90\x80\x80",     // a combining mark, one first, a plane 1 letter
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // xmlValidateName returns 0 for a valid name. The second argument 0 allows no blanks around
    // it.
    const bool valid = xmlValidateName(BAD_CAST name.c_str(), 0) == 0;
    xml::Document doc;
    xml::Node root = doc.create_element("r");
    bool element_taken = true;
    bool attribute_taken = true;
    try {
      doc.create_element(name);
    } catch (const host::Error&) {
      element_taken = false;
    }
    try {
      // Set on an element whose own name is valid, so the attribute check gives its answer even
      // when the element above was refused.
      root.set_attribute(name, "v");
    } catch (const host::Error&) {
      attribute_taken = false;
    }
    EXPECT_EQ(element_taken, valid);
    EXPECT_EQ(attribute_taken, valid);
  }
}

TEST_F(XmlTest, MovingAndDetachingNodesKeepsTheTreeConsistent) {
  xml::Document doc;
  xml::Node root = doc.create_element("r");
  doc.set_root(root);
  xml::Node a = root.append(doc.create_element("a"));
  xml::Node b = root.append(doc.create_element("b"));
  a.append(b);  // moved, not copied
  EXPECT_EQ(root.child_elements().size(), 1u);
  // The handle b still refers to the moved node, and handles compare equal when they stand for the
  // same node.
  EXPECT_EQ(b.parent(), a);
  b.detach();
  EXPECT_FALSE(b.parent());
  EXPECT_TRUE(a.children().empty());
  // A detached node can be placed again through the same handle. It goes to the end, after a, as
  // the output below shows.
  root.append(b);
  EXPECT_EQ(doc.to_string(), std::string(kDeclaration) + "<r><a/><b/></r>\n");
  // Removing an attribute that is not there does nothing and does not throw.
  root.remove_attribute("none");
  b.set_attribute("k", "1");
  b.remove_attribute("k");
  EXPECT_TRUE(b.attributes().empty());
}

TEST_F(XmlTest, DeliversEventsInOrderWithDecodedValues) {
  const fs::path path = file("events.xml",
                             "<?xml version=\"1.0\"?>\n<a x=\"1 &amp; 2\" xmlns:p=\"urn:p\">"
                             "<p:b y=\"&lt;&#65;\">t&amp;x</p:b><![CDATA[<raw>]]></a>");
  Recorder recorder;
  const xml::ReadStatus status = xml::parse_file(path, recorder.handler());
  EXPECT_EQ(status.result, xml::ReadResult::kComplete);
  // The namespace declaration comes as an attribute ahead of x, although x stands first in the
  // file. Names keep their prefix, "&lt;&#65;" arrives as "<A", and "t&amp;x" comes as three text
  // events because the reference is delivered apart from its neighbours. CDATA content arrives as
  // ordinary text.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"<a xmlns:p=urn:p x=1 & 2", "<p:b y=<A", "'t", "'&", "'x",
                                                       "/p:b", "'<raw>", "/a"}));
}

TEST_F(XmlTest, RefusesDocumentTypesEntitiesAndMalformedDocumentsBeforeAnyEvent) {
  // The file really exists, so the refusal of the entities that name it cannot be put down to a
  // missing file.
  const fs::path secret = file("secret.txt", "top secret");
  struct Case {
    const char* what;
    std::string text;
    xml::ReadResult result;
  };
  // Several cases hold good elements before the fault, so an empty event list shows that the whole
  // text is checked before the first event goes out. The nested entities would grow tenfold per
  // level, making 1000 copies of "lol" for each use of lol3. Where an error comes ahead of the
  // DOCTYPE, the result is kMalformed.
  const std::vector<Case> cases = {
      {"plain DOCTYPE", "<!DOCTYPE r><r/>", xml::ReadResult::kHasDoctype},
      {"billion laughs",
       "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
       "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
       "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">"
       "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
       "<lolz a=\"&lol3;\">&lol3;</lolz>",
       xml::ReadResult::kHasDoctype},
      {"external entity naming a file",
       "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret.string() + "\">]><r>&x;</r>", xml::ReadResult::kHasDoctype},
      {"external DTD", "<!DOCTYPE r SYSTEM \"http://example.invalid/r.dtd\"><r/>", xml::ReadResult::kHasDoctype},
      {"parameter entity", "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + secret.string() + "\"> %p;]><r/>",
       xml::ReadResult::kHasDoctype},
      {"DOCTYPE after good elements would follow", "<!DOCTYPE a><a><b/></a>", xml::ReadResult::kHasDoctype},
      // After the first error libxml2 keeps an entity's declaration in a
      // document of its own, which the reader must free.
      {"entity declared after an error", "<?xml vezsion=\"1.0\"?><!DOCTYPE r [<!ENTITY e \">",
       xml::ReadResult::kMalformed},
      {"undefined entity", "<r>&x;</r>", xml::ReadResult::kMalformed},
      {"unclosed element after good ones", "<r><a/><b/>", xml::ReadResult::kMalformed},
      {"garbage after the root", "<r><a/></r><s/>", xml::ReadResult::kMalformed},
      {"mismatched end", "<r><a></b></r>", xml::ReadResult::kMalformed},
      {"not XML at all", "role=manufacturing", xml::ReadResult::kMalformed},
      {"empty file", "", xml::ReadResult::kMalformed},
      {"bad UTF-8", "<r>\xC3(</r>", xml::ReadResult::kMalformed},
      {"nested deeper than the parser allows", nested(5000), xml::ReadResult::kMalformed},
      // Names are read by the same rules the writer checks them by: a name
      // character only later editions allow is refused, not thrown.
      {"element name with a later edition's letter", "<r\xC8\xA0/>", xml::ReadResult::kMalformed},
      {"attribute name with a later edition's letter", "<r a\xC8\xA0=\"1\"/>", xml::ReadResult::kMalformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = file("refused.xml", c.text);
    Recorder recorder;
    const xml::ReadStatus status = xml::parse_file(path, recorder.handler());
    EXPECT_EQ(status.result, c.result);
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status.message.empty());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(recorder.events.empty()) << "first event: " << recorder.events.front();
    xml::Document doc;
    // The root is set before the read, so a reader that cleared or partly filled the document
    // ahead of refusing would be noticed.
    doc.set_root(doc.create_element("kept"));
    EXPECT_EQ(xml::read_document(path, doc).result, c.result);
    EXPECT_EQ(doc.root().name(), "kept") << "a refused read leaves the document as it was";
  }
}

TEST_F(XmlTest, RefusesFilesAboveTheSizeLimitAndReadsOneAtIt) {
  const std::string head = "<r><!--";
  const std::string tail = "--></r>";
  // The padding sits in a comment, which yields no event, so only the root's start and end are
  // expected. Head and tail take 7 bytes each, leaving the limit less 14 for the filler.
  std::string at_limit = head + std::string(xml::kMaxDocumentBytes - head.size() - tail.size(), 'x') + tail;
  ASSERT_EQ(at_limit.size(), xml::kMaxDocumentBytes);
  Recorder recorder;
  EXPECT_EQ(xml::parse_file(file("limit.xml", at_limit), recorder.handler()).result, xml::ReadResult::kComplete);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"<r", "/r"}));

  // One more byte inside the comment keeps the document well formed, so its size is the only
  // ground for refusal.
  at_limit.insert(head.size(), "x");
  recorder.events.clear();
  EXPECT_EQ(xml::parse_file(file("over.xml", at_limit), recorder.handler()).result, xml::ReadResult::kTooLarge);
  EXPECT_TRUE(recorder.events.empty());

  const fs::path sparse = dir.path() / "sparse.xml";
  host::testing::write_text_file(sparse, "<r/>");
  // Extends the file to 4 GiB without writing that much data where the file system supports holes.
  // A size cut to 32 bits would be 0 and pass as small.
  fs::resize_file(sparse, std::uintmax_t{1} << 32);
  EXPECT_EQ(xml::parse_file(sparse, recorder.handler()).result, xml::ReadResult::kTooLarge);
}

TEST_F(XmlTest, UnreadableFilesGiveAResultAndDoNotBlock) {
  const fs::path fifo = dir.path() / "fifo.xml";
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a reader
  // that opened it that way would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& path : {dir.path() / "missing.xml", dir.path(), fifo}) {
    SCOPED_TRACE(path.string());
    Recorder recorder;
    const xml::ReadStatus status = xml::parse_file(path, recorder.handler());
    EXPECT_EQ(status.result, xml::ReadResult::kUnreadable);
    EXPECT_NE(status.message.find(path.string()), std::string::npos);
  }
}

TEST_F(XmlTest, AHandlerStopsTheParseOrThrowsOutOfIt) {
  const fs::path path = file("stop.xml", "<r><a v=\"1\"/><b/><c/></r>");
  std::vector<std::string> seen;
  xml::Handler stopping;
  stopping.element_start = [&](const std::string& name, const xml::Attributes&) {
    seen.push_back(name);
    // Returns false at "a", which stops the parse. Not even the end of "a" is delivered, though
    // the end callback would record it.
    return name != "a";
  };
  stopping.element_end = [&](const std::string& name) { seen.push_back("/" + name); };
  EXPECT_EQ(xml::parse_file(path, stopping).result, xml::ReadResult::kStopped);
  EXPECT_EQ(seen, (std::vector<std::string>{"r", "a"})) << "nothing after the stop";

  seen.clear();
  xml::Handler throwing;
  throwing.element_start = [&](const std::string& name, const xml::Attributes&) -> bool {
    seen.push_back(name);
    if (name == "b") throw std::runtime_error("handler failed");
    return true;
  };
  // The exception must reach the caller with its own type, not turned into a status or a
  // host::Error. The names show that no start followed the throw.
  EXPECT_THROW(xml::parse_file(path, throwing), std::runtime_error);
  EXPECT_EQ(seen, (std::vector<std::string>{"r", "a", "b"}));

  // Only element starts: ends and text may be left unset.
  seen.clear();
  xml::Handler starts_only;
  // The copied callback still refers to the same `seen`. It would stop at an element "a", but this
  // document has none, so the parse completes.
  starts_only.element_start = stopping.element_start;
  EXPECT_EQ(xml::parse_file(file("text.xml", "<r>text<x/></r>"), starts_only).result, xml::ReadResult::kComplete);
  EXPECT_EQ(seen, (std::vector<std::string>{"r", "x"}));
}

TEST_F(XmlTest, WritingReplacesAFileWholeOrFailsWithAFileError) {
  const fs::path path = file("kept.xml", "<old/>");
  xml::Document doc;
  doc.set_root(doc.create_element("new"));
  // A directory stands where the document is to go, so the write cannot put a file there and must
  // fail.
  fs::create_directory(dir.path() / "taken");
  // The inner handler checks the error code and rethrows the same exception, so the outer macro
  // can still check its type.
  EXPECT_THROW(
      try { doc.write(dir.path() / "taken"); } catch (const host::Error& e) {
        EXPECT_EQ(e.code(), host::kFileError);
        throw;
      },
      host::Error);
  EXPECT_EQ(host::testing::read_text_file(path), "<old/>");
  doc.write(path);
  EXPECT_EQ(host::testing::read_text_file(path), std::string(kDeclaration) + "<new/>\n");
  // The two entries are kept.xml and the directory "taken". Counting after both writes covers
  // leftovers from the failed one as well as the successful one.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
      << "no temporary file left beside the two";
}

}  // namespace
