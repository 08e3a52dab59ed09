// Reads a picture the demo host wrote (`picture FILE.svg`) and checks what a
// user reads in it:
//   camui_picture_check FILE.svg [RULE...]
// Every picture: it is an SVG document with a page (viewBox) that holds
// everything drawn; no drawn shape has a colour that a legend gives another
// meaning; the marks of the checks (gouges, collisions) come after (above)
// the paths, tools, workpiece and fringe cells; texts are dark on the light
// page; no text shows a name the system gave itself (a word beginning with
// '_'); every legend has a title and every entry a label.
// The rules of one picture:
//   --tool-radii R[,R...]  the tools seen from above are circles of exactly these radii
//   --tool-count N         the tools drawn are N circles
//   --no-tool              no tool is drawn
//   --legend TITLE         a legend with this title
//   --entry LABEL          a legend entry (or scale label) with this label
//   --drawn CLASS          at least one shape of this class with an extent
//   --text TEXT            a text that holds TEXT
//   --holds MARKUP         the file holds MARKUP as written (exact geometry)
// Answers 0 when every check holds; else names each that does not and answers 1.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// As the picture's writer estimates a text's width and judges a colour light.
constexpr double kCharWidth = 0.6;
constexpr double kLightest = 150.0;

// Two opposite corners in the picture's own units; y grows downward as in SVG, so y0 is the top
// edge and y1 the bottom.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// One XML element as collect() recorded it. The node pointer is borrowed from the parsed document,
// so an Element is usable only while the Checker that holds the document lives. in_legend is true
// for what lies inside a legend group, not for the group itself.
struct Element {
  xmlNode* node = nullptr;
  std::string name;  // the element's name: polyline, circle, rect, text, g, ...
  std::string cls;
  bool in_legend = false;
};

// Copies the value into a std::string and gives libxml2's buffer back. A missing attribute and an
// empty one both come back as an empty string; has_attribute() tells them apart.
std::string attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

bool has_attribute(xmlNode* node, const char* name) {
  return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

// The whole text has to be one finite number: "12.5" gives 12.5, while "12px", "inf" and an empty
// text give nullopt.
std::optional<double> number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Joins the text of the node and all its descendants, so a label split over nested elements is
// still read as one string.
std::string text_of(xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  if (content) xmlFree(content);
  return text;
}

// "#rrggbb" as three numbers; nullopt for "none" or anything else.
std::optional<std::array<int, 3>> colour(const std::string& text) {
  // Only the seven-character form passes, so colour names and the short "#rgb" form give nullopt
  // as well.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::array<int, 3> rgb{};
  for (int i = 0; i < 3; ++i) {
    // The pairs start at offsets 1, 3 and 5: "#ff8000" splits into "ff", "80" and "00" and gives
    // 255, 128, 0.
    const std::string part = text.substr(1 + 2 * std::size_t(i), 2);
    char* end = nullptr;
    rgb[std::size_t(i)] = int(std::strtol(part.c_str(), &end, 16));
    // strtol stops at the first character that is no hex digit, so a pair such as "0g" leaves end
    // short of the terminator and the colour is refused.
    if (*end != '\0') return std::nullopt;
  }
  return rgb;
}

// Holds one parsed picture and the verdict on it. read() must succeed before the checks run, since
// it fills the page and the element list they work on. The checks return nothing; a failure goes
// through fail().
class Checker {
 public:
  explicit Checker(std::string file) : file_(std::move(file)) {}

  // Reports and carries on instead of stopping, so one run names several faults. failed_ is never
  // cleared again, which lets main ask once at the end.
  void fail(const std::string& what) {
    std::cerr << "picture " << file_ << ": " << what << "\n";
    failed_ = true;
  }
  bool failed() const { return failed_; }

  bool read() {
    // NONET keeps the parser from fetching anything over the network. The other two flags silence
    // libxml2's own messages, so the user sees only the line that fail() prints.
    document_ = xmlReadFile(file_.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!document_) {
      fail("is no well-formed XML document");
      return false;
    }
    xmlNode* root = xmlDocGetRootElement(document_);
    if (!root || std::string(reinterpret_cast<const char*>(root->name)) != "svg") {
      fail("has no <svg> root");
      return false;
    }
    // viewBox holds the origin and the size, not two corners: "10 0 200 100" gives a page from x
    // 10 to 210 and y 0 to 100.
    std::istringstream view(attribute(root, "viewBox"));
    double w = 0, h = 0;
    // Written as !(w > 0) rather than w <= 0 so that a value which compares false with everything
    // is refused too.
    if (!(view >> page_.x0 >> page_.y0 >> w >> h) || !(w > 0) || !(h > 0)) {
      fail("has no viewBox of a positive size");
      return false;
    }
    page_.x1 = page_.x0 + w;
    page_.y1 = page_.y0 + h;
    collect(root, false);
    return true;
  }

  // Frees the whole tree, and with it the nodes that elements_ points to. document_ is still null
  // when parsing failed.
  ~Checker() {
    if (document_) xmlFreeDoc(document_);
  }
  // A copy would hold the same document_ pointer and free the tree a second time.
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;

  // ---- the checks every picture passes -------------------------------------------

  void check_on_page() {
    // The slack grows with the longer side, so rounding in written coordinates does not count as
    // leaving the page: a page of 200 by 100 allows 0.0002.
    const double slack = 1e-6 * std::max(page_.x1 - page_.x0, page_.y1 - page_.y0);
    for (const Element& e : elements_) {
      const std::optional<Box> box = extent(e);
      // Elements without a measurable extent, such as groups, are passed over here; the shapes
      // inside a group are in elements_ themselves and are measured one by one.
      if (!box) continue;
      if (box->x0 < page_.x0 - slack || box->y0 < page_.y0 - slack || box->x1 > page_.x1 + slack ||
          box->y1 > page_.y1 + slack)
        fail("a <" + e.name + " class=\"" + e.cls + "\"> is drawn off the page");
    }
  }

  // Works in two passes: the first gathers what the legends say about each colour, the second
  // holds the drawn shapes against it. The legends have to be read completely first because they
  // may come after the shapes in the file.
  void check_colour_meanings() {
    std::map<std::string, std::string> meaning_of;  // colour -> meaning, from the legends
    for (const Element& e : elements_) {
      if (!e.in_legend || !has_attribute(e.node, "data-meaning")) continue;
      const std::string meaning = attribute(e.node, "data-meaning");
      for (const char* paint : {"fill", "stroke"}) {
        const std::string c = attribute(e.node, paint);
        // Skips "none" and absent paints; otherwise an unfilled legend sample would give "none" a
        // meaning and unfilled shapes would be compared with it.
        if (!colour(c)) continue;
        // emplace keeps the first meaning when the colour is already known. The same meaning
        // repeated, for instance by two legends, is accepted; only a different one is a fault.
        const auto [at, added] = meaning_of.emplace(c, meaning);
        if (!added && at->second != meaning)
          fail("the legend gives the colour " + c + " two meanings: " + at->second + " and " + meaning);
      }
    }
    for (const Element& e : elements_) {
      // The element of class "page" may share a colour with a legend entry without claiming its
      // meaning.
      if (e.in_legend || e.cls == "page") continue;
      for (const char* paint : {"fill", "stroke"}) {
        const auto found = meaning_of.find(attribute(e.node, paint));
        if (found == meaning_of.end()) continue;
        const std::string meaning = attribute(e.node, "data-meaning");
        // A shape without data-meaning has the empty meaning, so using a legend's colour without
        // saying what it shows fails as well.
        if (meaning != found->second)
          fail("a <" + e.name + " class=\"" + e.cls + "\"> is drawn in " + found->first + ", the legend's colour of " +
               found->second + (meaning.empty() ? "" : ", but shows " + meaning));
      }
    }
  }

  // SVG paints in document order and elements_ keeps that order, so a higher index lies on top. It
  // is enough to compare the first mark with the last shape that belongs beneath: path at 3, gouge
  // at 5 and tool at 7 fails because 5 < 7.
  void check_marks_on_top() {
    static const std::set<std::string> beneath = {"path", "rapid", "tool", "holder", "ipw", "fringe", "temporary",
                                                  "outline", "drawing", "marker", "halo", "highlight"};
    static const std::set<std::string> marks = {"gouge", "collision"};
    // With no mark in the picture first_mark stays at the element count, which no index reaches,
    // so the comparison below cannot fail.
    std::size_t last_beneath = 0, first_mark = elements_.size();
    for (std::size_t i = 0; i < elements_.size(); ++i) {
      if (elements_[i].in_legend) continue;
      if (beneath.count(elements_[i].cls)) last_beneath = i;
      if (marks.count(elements_[i].cls)) first_mark = std::min(first_mark, i);
    }
    if (first_mark < last_beneath) fail("a mark of a check is drawn beneath a path, a tool or the workpiece");
  }

  void check_texts() {
    for (const Element& e : elements_) {
      if (e.name != "text") continue;
      const std::string text = text_of(e.node);
      const std::optional<std::array<int, 3>> ink = colour(attribute(e.node, "fill"));
      // Weighted brightness from 0 (black) to 255 (white), with green counting most: #808080 gives
      // 128 and passes, #ffff00 gives about 237 and fails. A text whose fill is not "#rrggbb" is
      // not judged.
      if (ink && 0.2126 * (*ink)[0] + 0.7152 * (*ink)[1] + 0.0722 * (*ink)[2] > kLightest)
        fail("the text \"" + text + "\" is too light to read on the page");
      // Splits at white space, so only an underscore that begins a word is reported: "_tool"
      // fails, "tool_1" does not.
      std::istringstream words(text);
      for (std::string word; words >> word;)
        if (word.front() == '_') fail("the text \"" + text + "\" shows the internal name " + word);
    }
  }

  void check_legends() {
    for (const Element& e : elements_) {
      if (e.name != "g" || e.cls != "legend") continue;
      if (attribute(e.node, "data-title").empty()) fail("a legend has no title");
      // The title is needed twice: data-title is what check_legend() searches, while the
      // legend-title child is what the reader sees.
      if (!has_child_text(e.node, "legend-title"))
        fail("the legend \"" + attribute(e.node, "data-title") + "\" shows no title");
    }
    for (const Element& e : elements_)
      if (e.name == "g" && e.cls == "legend-entry" && !has_child_text(e.node, "legend-label"))
        fail("a legend entry has no label");
  }

  // ---- the rules of one picture -------------------------------------------------

  void check_tool_radii(const std::string& wanted) {
    // Sets, so order and repetition do not matter: circles of radius 5, 3 and 5 match "3,5". How
    // many tools there are is left to check_tool_count().
    std::set<double> radii;
    for (const Element& e : elements_)
      if (!e.in_legend && e.cls == "tool") {
        if (e.name != "circle") {
          fail("a tool is drawn as a <" + e.name + ">, not as a circle");
          continue;
        }
        if (const auto r = number(attribute(e.node, "r"))) radii.insert(*r);
      }
    std::set<double> expected;
    std::istringstream list(wanted);
    for (std::string item; std::getline(list, item, ',');)
      if (const auto r = number(item)) expected.insert(*r);
    // Both sets are sorted, so comparing them pair by pair is enough once the sizes agree. The
    // tolerance of 1e-9 absorbs the last digits of parsed decimals. The size test comes first
    // because std::equal takes its length from the first range alone.
    auto same = [](const std::set<double>& a, const std::set<double>& b) {
      return a.size() == b.size() &&
             std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) { return std::fabs(x - y) < 1e-9; });
    };
    if (!same(radii, expected)) {
      std::string seen;
      for (const double r : radii) seen += (seen.empty() ? "" : ",") + format(r);
      fail("the tools' radii are {" + seen + "}, not {" + wanted + "}");
    }
  }

  void check_tool_count(const std::string& wanted) {
    const auto count = std::count_if(elements_.begin(), elements_.end(),
                                     [](const Element& e) { return !e.in_legend && e.cls == "tool"; });
    // Compared as text, so the count has to be given in plain form: "2" matches two tools, "02"
    // does not.
    if (std::to_string(count) != wanted) fail(std::to_string(count) + " tools are drawn, not " + wanted);
  }

  // A holder alone counts as a tool here, and one message is enough however many there are.
  void check_no_tool() {
    for (const Element& e : elements_)
      if (!e.in_legend && (e.cls == "tool" || e.cls == "holder")) {
        fail("a tool is drawn");
        return;
      }
  }

  void check_legend(const std::string& title) {
    for (const Element& e : elements_)
      if (e.name == "g" && e.cls == "legend" && attribute(e.node, "data-title") == title) return;
    fail("has no legend \"" + title + "\"");
  }

  // Needs the label's complete text, unlike check_text(), which accepts a part of one.
  void check_entry(const std::string& label) {
    for (const Element& e : elements_)
      if (e.in_legend && e.cls == "legend-label" && text_of(e.node) == label) return;
    fail("has no legend entry \"" + label + "\"");
  }

  void check_drawn(const std::string& cls) {
    for (const Element& e : elements_) {
      if (e.in_legend || e.cls != cls) continue;
      const std::optional<Box> box = extent(e);
      // An extent in one direction is enough: a level polyline from 0,5 to 10,5 has no height but
      // counts as drawn, while a single point does not.
      if (box && (box->x1 > box->x0 || box->y1 > box->y0)) return;
    }
    fail("draws nothing of class \"" + cls + "\"");
  }

  void check_text(const std::string& wanted) {
    for (const Element& e : elements_)
      if (e.name == "text" && text_of(e.node).find(wanted) != std::string::npos) return;
    fail("shows no text \"" + wanted + "\"");
  }

  // A piece of the picture's markup as written (a polyline's points, a
  // marker's place), for drawings whose exact geometry is the point.
  void check_holds(const std::string& markup) {
    // Reads the file again as bytes because the parsed tree no longer shows how the markup was
    // spaced and quoted; binary mode leaves the line ends as they are.
    std::ifstream in(file_, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (written.find(markup) == std::string::npos) fail("does not hold " + markup);
  }

 private:
  static std::string format(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
  }

  // Looks at direct children only, so a title or label nested one group deeper is not found.
  bool has_child_text(xmlNode* node, const std::string& cls) const {
    for (xmlNode* child = node->children; child; child = child->next)
      if (child->type == XML_ELEMENT_NODE && attribute(child, "class") == cls && !text_of(child).empty()) return true;
    return false;
  }

  // Walks depth first and records a parent before its children, which gives elements_ the document
  // order that check_marks_on_top() relies on. The root itself is not recorded.
  void collect(xmlNode* node, bool in_legend) {
    for (xmlNode* child = node->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      Element e{child, reinterpret_cast<const char*>(child->name), attribute(child, "class"), in_legend};
      elements_.push_back(e);
      // The flag is handed down and never taken back, so everything below a legend group counts as
      // legend at any depth.
      collect(child, in_legend || (e.name == "g" && e.cls == "legend"));
    }
  }

  // The box of a rect, circle, text or polyline from its own attributes; nullopt for other
  // elements and for a polyline without a usable point. Stroke width is not added.
  std::optional<Box> extent(const Element& e) const {
    // An absent or unreadable attribute counts as 0, which is also SVG's default for x, y, cx and
    // cy.
    auto get = [&](const char* name) { return number(attribute(e.node, name)).value_or(0.0); };
    if (e.name == "rect") return Box{get("x"), get("y"), get("x") + get("width"), get("y") + get("height")};
    if (e.name == "circle") {
      const double r = std::fabs(get("r"));
      return Box{get("cx") - r, get("cy") - r, get("cx") + r, get("cy") + r};
    }
    if (e.name == "text") {
      const double font = get("font-size");
      // An estimate, since no font is loaded: five letters at font size 10 are taken as 0.6 * 10 *
      // 5 = 30 wide. With y, the baseline, at 50 the box runs from 40 to 53, leaving room for
      // descenders.
      const double width = kCharWidth * font * double(text_of(e.node).size());
      return Box{get("x"), get("y") - font, get("x") + width, get("y") + 0.3 * font};
    }
    if (e.name == "polyline") {
      std::istringstream points(attribute(e.node, "points"));
      std::optional<Box> box;
      // Expects points as "x,y" pairs parted by white space; a pair without a comma has no y and
      // is reported.
      for (std::string pair; points >> pair;) {
        const std::size_t comma = pair.find(',');
        const auto x = number(pair.substr(0, comma));
        const auto y = comma == std::string::npos ? std::nullopt : number(pair.substr(comma + 1));
        if (!x || !y) {
          // extent() is const for the checks that only measure, yet a bad point must still set
          // failed_, hence the cast. The remaining points are measured all the same.
          const_cast<Checker*>(this)->fail("a polyline has the point \"" + pair + "\"");
          continue;
        }
        // The first good point opens the box, so the origin is not drawn into it by a default of
        // 0.
        if (!box) box = Box{*x, *y, *x, *y};
        box->x0 = std::min(box->x0, *x), box->x1 = std::max(box->x1, *x);
        box->y0 = std::min(box->y0, *y), box->y1 = std::max(box->y1, *y);
      }
      return box;
    }
    return std::nullopt;
  }

  std::string file_;
  xmlDoc* document_ = nullptr;
  Box page_;
  std::vector<Element> elements_;
  bool failed_ = false;
};

}  // namespace

// Answers 2 for a wrong call and 1 for a picture that fails, so a calling script can tell the two
// apart.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: camui_picture_check FILE.svg [--tool-radii R[,R...] | --tool-count N | --no-tool |"
                 " --legend TITLE | --entry LABEL | --drawn CLASS | --text TEXT |"
                 " --holds MARKUP]...\n";
    return 2;
  }
  Checker checker(argv[1]);
  // Without a root and a page there is nothing to check against; read() has already said why.
  if (!checker.read()) return 1;
  checker.check_on_page();
  checker.check_colour_meanings();
  checker.check_marks_on_top();
  checker.check_texts();
  checker.check_legends();
  for (int i = 2; i < argc; ++i) {
    const std::string rule = argv[i];
    // The one rule without a value, so it is handled before the test that a value follows.
    if (rule == "--no-tool") {
      checker.check_no_tool();
      continue;
    }
    if (i + 1 >= argc) {
      std::cerr << "camui_picture_check: " << rule << " needs a value\n";
      return 2;
    }
    // Steps over the value, so a value that looks like a rule is still taken as a value.
    const std::string value = argv[++i];
    if (rule == "--tool-radii")
      checker.check_tool_radii(value);
    else if (rule == "--tool-count")
      checker.check_tool_count(value);
    else if (rule == "--legend")
      checker.check_legend(value);
    else if (rule == "--entry")
      checker.check_entry(value);
    else if (rule == "--drawn")
      checker.check_drawn(value);
    else if (rule == "--text")
      checker.check_text(value);
    else if (rule == "--holds")
      checker.check_holds(value);
    else {
      std::cerr << "camui_picture_check: unknown rule " << rule << "\n";
      return 2;
    }
  }
  xmlCleanupParser();
  return checker.failed() ? 1 : 0;
}
