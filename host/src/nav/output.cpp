/*
 * Turns a tree list into an HTML page or comma-separated text, writes that to a numbered file in
 * the temporary directory and asks the toolkit to display it. Both formats take their columns from
 * one helper and walk the rows in the list's own order, showing tree depth by indenting column 0.
 * The text is built completely before a file number is taken or anything is written. The numbers
 * live in the host context, so they keep rising from one export to the next.
 */
#include "host/nav/output.hpp"

#include <string>
#include <vector>

#include "adapters.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/treelist.hpp"
#include "host/toolkit/web_browser.hpp"
#include "host/xml/xml.hpp"

namespace {

std::string escaped(std::string_view text) { return host::xml::escape_markup(text); }

// Pages and sheets are numbered separately: the first of each is navigator_1, with its own
// extension.
struct ExportCount {
  int pages = 0;
  int sheets = 0;
};

// Text without special characters passes unchanged; otherwise the field is wrapped in quotes and
// inner quotes are doubled, so 5" pipe becomes "5"" pipe".
std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n<&") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Column 0 is included even when it isn't marked as shown, because it carries the tree indent. The
// result is therefore empty only for a list without columns.
std::vector<int> shown_columns(TL_tree_list* list) {
  std::vector<int> shown;
  for (int c = 0; c < TL_ask_column_count(list); ++c)
    if (c == 0 || TL_ask_column_property(list, c, TL_COLUMN_SHOWN)) shown.push_back(c);
  return shown;
}

// Writes the text into the temporary directory and shows it; a file error
// is told to the user in a box with the command's title.
int export_file(const std::string& name, const std::string& text, const char* command) {
  try {
    const auto path = host::temp_directory() / name;
    host::write_file_atomically(path, text);
    MT_display_url(("file://" + path.string()).c_str());
  } catch (const host::Error& e) {
    // Only file errors become a return code; any other error goes on to the caller.
    if (e.code() != host::kFileError) throw;
    mtErrorDialog(command, {e.message()});
    return host::kFileError;
  }
  return 0;
}

}  // namespace

namespace host::nav {

std::string html_page(TL_tree_list* list, const char* title) {
  const std::string heading = escaped(title ? title : "");
  std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + heading +
                    "</title>\n</head>\n<body>\n<h1>" + heading + "</h1>\n<table border=\"1\">\n<tr>";
  const std::vector<int> shown = shown_columns(list);
  for (int c : shown) out += "<th>" + escaped(display_label(TL_ask_column_title(list, c))) + "</th>";
  out += "</tr>\n";
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row)) {
    const std::string color = TL_ask_item_color(list, row);
    out += color.empty() ? "<tr>" : "<tr style=\"color:" + escaped(color) + "\">";
    // A list without columns still gets one cell per row, read from column 0.
    if (shown.empty()) out += "<td>" + escaped(TL_ask_cell_text(list, row, 0)) + "</td>";
    for (int c : shown) {
      const std::string text = escaped(TL_ask_cell_text(list, row, c));
      if (c == 0) {
        // Each level adds 2em, so a row at depth 3 is padded by 6em.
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

std::string spreadsheet(TL_tree_list* list, const char* title) {
  std::string out = csv_field(title ? title : "") + "\r\n";
  const std::vector<int> shown = shown_columns(list);
  for (std::size_t i = 0; i < shown.size(); ++i)
    out += (i ? "," : "") + csv_field(display_label(TL_ask_column_title(list, shown[i])));
  out += "\r\n";
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row)) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
      std::string text = TL_ask_cell_text(list, row, shown[i]);
      // The indent goes in before quoting, so it ends up inside the quotes; depth 2 gives four
      // spaces.
      if (shown[i] == 0) text = std::string(2 * TL_ask_depth(list, row), ' ') + text;
      out += (i ? "," : "") + csv_field(text);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace host::nav

int NAV_output_html(TL_tree_list* list, const char* title) {
  const std::string page = host::nav::html_page(list, title);
  const int number = ++host::context().slot<ExportCount>().pages;
  return export_file("navigator_" + std::to_string(number) + ".html", page, "Export to Browser");
}

int NAV_output_spreadsheet(TL_tree_list* list, const char* title) {
  const std::string sheet = host::nav::spreadsheet(list, title);
  // The number is used up even if the write then fails, so a later export gets a new name.
  const int number = ++host::context().slot<ExportCount>().sheets;
  return export_file("navigator_" + std::to_string(number) + ".csv", sheet, "Export to Spreadsheet");
}
