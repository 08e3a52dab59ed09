#include "host/nav/output.hpp"

#include <string>
#include <vector>

#include "host/context.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/treelist.hpp"
#include "host/toolkit/web_browser.hpp"

namespace {

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

struct ExportCount {
  int pages = 0;
};

}  // namespace

namespace host::nav {

std::string html_page(TL_tree_list* list, const char* title) {
  const std::string heading = escaped(title ? title : "");
  std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + heading +
                    "</title>\n</head>\n<body>\n<h1>" + heading + "</h1>\n<table border=\"1\">\n<tr>";
  std::vector<int> shown;
  for (int c = 0; c < TL_ask_column_count(list); ++c)
    if (c == 0 || TL_ask_column_property(list, c, TL_COLUMN_SHOWN)) shown.push_back(c);
  for (int c : shown) out += "<th>" + escaped(display_label(TL_ask_column_title(list, c))) + "</th>";
  out += "</tr>\n";
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row)) {
    const std::string color = TL_ask_item_color(list, row);
    out += color.empty() ? "<tr>" : "<tr style=\"color:" + escaped(color) + "\">";
    if (shown.empty()) out += "<td>" + escaped(TL_ask_cell_text(list, row, 0)) + "</td>";
    for (int c : shown) {
      const std::string text = escaped(TL_ask_cell_text(list, row, c));
      if (c == 0) {
        out += "<td style=\"padding-left:" + std::to_string(2 * TL_ask_depth(list, row)) + "em\">" + text + "</td>";
      } else if (!text.empty() && TL_ask_column_property(list, c, TL_COLUMN_ICON)) {
        out += "<td><span class=\"icon\">" + text + "</span></td>";
      } else {
        out += "<td>" + text + "</td>";
      }
    }
    out += "</tr>\n";
  }
  out += "</table>\n</body>\n</html>\n";
  return out;
}

}  // namespace host::nav

int NAV_output_html(TL_tree_list* list, const char* title) {
  const std::string page = host::nav::html_page(list, title);
  const int number = ++host::context().slot<ExportCount>().pages;
  try {
    const auto path = host::temp_directory() / ("navigator_" + std::to_string(number) + ".html");
    host::write_file_atomically(path, page);
    MT_display_url(("file://" + path.string()).c_str());
  } catch (const host::Error& e) {
    if (e.code() != host::kFileError) throw;
    mtErrorDialog("Export to Browser", {e.message()});
    return host::kFileError;
  }
  return 0;
}
