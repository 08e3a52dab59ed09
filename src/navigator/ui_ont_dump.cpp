/*
 * Prints two tables about the parameter object behind a tag, one of its stored values and one of
 * its required indices. Both entry points turn the tag into an object first and return before a
 * ListingDevice exists when there is nothing to list. The value table takes two passes over the
 * set, one to measure the name column and one to print; the required table sorts and thins its own
 * copy of the indices. The attributes behind an index are asked for again for each row, and the
 * number-to-name tables and value_texts turn what comes back into text.
 */
#include "navigator/ui_ont_dump.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "host/cam/param_set.hpp"
#include "host/error.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/listing.hpp"
#include "platform/guards.hpp"

namespace {

// Indexed directly by an item's source, so the order is fixed by the source numbers; a name put in
// the middle would shift those after it.
constexpr std::array<const char*, 6> kSourceNames = {"User Defined",   "VX Rule",        "Library Value",
                                                     "Calculated",     "Tool Dependent", "Cut Depth Dependent"};
constexpr std::array<const char*, 23> kTypeNames = {
    "PARAM_type_logical",    "PARAM_type_char",          "PARAM_type_short",      "PARAM_type_int",
    "PARAM_type_pointer",    "PARAM_type_float",         "PARAM_type_double",     "PARAM_type_byte",
    "PARAM_type_date",       "PARAM_type_tag",           "PARAM_type_string",     "PARAM_type_2d",
    "PARAM_type_3d",         "PARAM_type_vla_real",      "PARAM_type_vla_int",    "PARAM_type_vla_tag",
    "PARAM_type_double_length", "PARAM_type_2d_length",  "PARAM_type_3d_length",  "PARAM_type_vla_length",
    "PARAM_type_vla_string", "PARAM_type_object",        "PARAM_type_vla_length_composite"};
constexpr std::array<const char*, 7> kGenLevelNames = {"PARAM_gen_none",    "PARAM_repost",   "PARAM_regen",
                                                       "PARAM_gen_all",     "PARAM_approved", "PARAM_gen_pending",
                                                       "PARAM_gen_active"};

// A name of a table; "" for a number outside it.
template <std::size_t N>
const char* name_in(const std::array<const char*, N>& table, int number) {
  // With the 6 source names, 5 gives "Cut Depth Dependent", while 6 and -1 both give "", so an
  // unexpected number prints as a blank cell.
  return number >= 0 && static_cast<std::size_t>(number) < N ? table[static_cast<std::size_t>(number)] : "";
}

constexpr const char* kUndefinedName = "Undefined Parameter";
// Counted by hand: 9 letters, a blank and 9 letters. It must change together with the text, or the
// rows no longer line up.
constexpr int kUndefinedWidth = 19;  // the width of kUndefinedName
constexpr int kParamNameWidth = 10;  // the header's "Param Name"
// The length of the longest source name, "Cut Depth Dependent"; a longer name in the table would
// push its value out of line.
constexpr int kSourceWidth = 19;

// The arguments pass through C varargs, so they must be plain types that fit the pattern; a
// std::string has to be handed over as c_str().
template <class... Args>
std::string format(const char* pattern, Args... args) {
  const int size = std::snprintf(nullptr, 0, pattern, args...);
  // One character more than measured, for the terminator that snprintf writes and resize then
  // drops: 120 under "%d" measures 3, gets a buffer of 4 and returns 3. A failed measurement is
  // negative, counts as 0 and gives an empty text.
  std::string out(static_cast<std::size_t>(std::max(size, 0)) + 1, '\0');
  std::snprintf(out.data(), out.size(), pattern, args...);
  out.resize(static_cast<std::size_t>(std::max(size, 0)));
  return out;
}

// Null when the object is of another class as well as when the lookup returns null.
ZQS::PARAM* param_of_tag(std::uint32_t tag) { return dynamic_cast<ZQS::PARAM*>(OM_ask_object_of_tag(tag)); }

// Describes the index; false for an undefined parameter. Any other error is
// passed on with this position added.
bool describe(int index, PARAM_att_info_s* info, const char* file, int line) {
  try {
    PARAM_ask_att_by_index(index, info);
    return true;
  } catch (host::Error& error) {
    // The info is not to be read after false. The file and line are parameters so that the stamp
    // names the caller's position, not this helper's.
    if (error.code() == PARAM_kUndefinedParameter) return false;
    error.stamp(file, line);
    throw;
  }
}

using platform::ListingDevice;

// The texts of an item's value in its type's format: the first stands on the
// row, each further one on a continuation line. None for an empty array, a
// date, a composite, an unknown type or a value not of the type.
std::vector<std::string> value_texts(int type, const ZQS::PARAM_item_value& value) {
  std::vector<std::string> out;
  // get_if gives null when the value holds another alternative, so a mismatch leaves the list
  // empty instead of throwing.
  const auto* reals = std::get_if<std::vector<double>>(&value);
  switch (type) {
    case PARAM_type_logical:
      if (const bool* b = std::get_if<bool>(&value)) out.emplace_back(*b ? "TRUE" : "FALSE");
      break;
    case PARAM_type_char:
      if (const char* c = std::get_if<char>(&value)) out.push_back(format("%c", *c));
      break;
    // These four types share the int alternative of the value, so one format serves them.
    case PARAM_type_short:
    case PARAM_type_int:
    case PARAM_type_byte:
    case PARAM_type_tag:
      if (const int* i = std::get_if<int>(&value)) out.push_back(format("%d", *i));
      break;
    case PARAM_type_pointer:
    case PARAM_type_object:
      if (const auto* p = std::get_if<const void*>(&value)) out.push_back(format("%8ph", *p));
      break;
    case PARAM_type_float:
    case PARAM_type_double:
    case PARAM_type_double_length:
      // "%g" keeps six significant digits: 0.1234567 shows as 0.123457.
      if (const double* d = std::get_if<double>(&value)) out.push_back(format("%g", *d));
      break;
    case PARAM_type_string:
      if (const auto* s = std::get_if<std::string>(&value)) out.push_back(*s);
      break;
    case PARAM_type_2d:
    case PARAM_type_2d_length:
    case PARAM_type_3d:
    case PARAM_type_3d_length: {
      // The smaller of this count and the stored size bounds the loop, so a 3d value that holds
      // only two numbers gives two texts.
      const std::size_t count = type == PARAM_type_2d || type == PARAM_type_2d_length ? 2 : 3;
      if (reals)
        for (std::size_t i = 0; i < std::min(count, reals->size()); ++i) out.push_back(format("%g", (*reals)[i]));
      break;
    }
    case PARAM_type_vla_real:
    case PARAM_type_vla_length:
      if (reals)
        for (double d : *reals) out.push_back(format("%g", d));
      break;
    case PARAM_type_vla_int:
    case PARAM_type_vla_tag:
      if (const auto* ints = std::get_if<std::vector<int>>(&value))
        for (int i : *ints) out.push_back(format("%d", i));
      break;
    case PARAM_type_vla_string:
      if (const auto* texts = std::get_if<std::vector<std::string>>(&value)) out = *texts;
      break;
    default:  // dates, composites and unknown types show no value
      break;
  }
  return out;
}

}  // namespace

void UI_ONT__dump_param_set(std::uint32_t tag) {
  ZQS::PARAM* param = param_of_tag(tag);
  const std::vector<ZQS::PARAM_item>* set = PARAM_ask_param_set(param);
  if (!set) return;
  // The name column is as wide as the widest name, and never narrower than
  // its header, so that rows and header line up.
  int width = kParamNameWidth;
  // Since this pass describes every index, an error other than an undefined parameter surfaces
  // here before a line is written.
  for (const ZQS::PARAM_item& item : *set) {
    PARAM_att_info_s info;
    if (describe(item.index, &info, __FILE__, __LINE__))
      width = std::max(width, static_cast<int>(info.name.size()));
    else
      width = std::max(width, kUndefinedWidth);
  }
  // Lives to the end of the function, and is released too when describe() throws in the loop
  // below.
  ListingDevice device;
  base_ListWin_OutputLine(format("Object Param Set Dump: object id %d ", static_cast<int>(tag)).c_str());
  base_ListWin_OutputLine(" ");
  // The empty strings only pad. A width of 19 puts 9 blanks after "Param Name", and 13 blanks
  // bring the 6 letters of "Source" to kSourceWidth.
  base_ListWin_OutputLine(
      format("   Index    Param Name%-*s    Source%-*s    Value", width - kParamNameWidth, "", 13, "").c_str());
  base_ListWin_OutputSeparator();
  // Blanks up to the value column: 12 for the index part, the name width, 4, then 19 for the
  // source, and the last 4 from the pattern. A width of 19 starts the values at column 58.
  const std::string continuation = format("%-*s    ", width + 35, "");
  for (const ZQS::PARAM_item& item : *set) {
    PARAM_att_info_s info;
    if (!describe(item.index, &info, __FILE__, __LINE__)) {
      // The source shown is that of PARAM_SOURCE_USER whatever the item holds, and the value stays
      // blank; the listing then goes on with the next item.
      base_ListWin_OutputLine(format("    %4d    %-*s    %-*s    %s", item.index, width, kUndefinedName, kSourceWidth,
                                     name_in(kSourceNames, PARAM_SOURCE_USER), " ")
                                  .c_str());
      continue;
    }
    const std::string row = format("    %4d    %-*s    %-*s    ", item.index, width, info.name.c_str(), kSourceWidth,
                                   name_in(kSourceNames, item.source));
    const std::vector<std::string> values = value_texts(info.type, item.value);
    // A value without texts still gets its row, with nothing after the source.
    base_ListWin_OutputLine((row + (values.empty() ? std::string() : values.front())).c_str());
    for (std::size_t i = 1; i < values.size(); ++i) base_ListWin_OutputLine((continuation + values[i]).c_str());
  }
}

void UI_ONT__dump_required_list(std::uint32_t tag) {
  ZQS::PARAM* param = param_of_tag(tag);
  if (!param) return;
  std::vector<int> indices = PARAM_ask_required_list(param);
  // unique() removes only neighbouring duplicates, so the sort must come first: 7, 3, 7 becomes 3,
  // 7 and the count in the heading is 2.
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  ListingDevice device;
  base_ListWin_OutputLine(format("Object Required List Dump: object id %d  count: %d", static_cast<int>(tag),
                                 static_cast<int>(indices.size()))
                              .c_str());
  for (int index : indices) {
    PARAM_att_info_s info;
    // Here an undefined parameter gets no row of its own: each host::Error is stamped and ends the
    // listing after the rows already written.
    try {
      PARAM_ask_att_by_index(index, &info);
    } catch (host::Error& error) {
      error.stamp(__FILE__, __LINE__);
      throw;
    }
    // 31 is the length of the longest type name, "PARAM_type_vla_length_composite". A parameter
    // name over 27 characters is not cut but shifts the rest of its row.
    base_ListWin_OutputLine(format("%5d: %-27s  %-31s  %s", index, info.name.c_str(), name_in(kTypeNames, info.type),
                                   name_in(kGenLevelNames, info.gen_level))
                                .c_str());
  }
}
