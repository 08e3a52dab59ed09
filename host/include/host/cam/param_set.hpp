// The parameter set of a CAM object as the core stores it: items of a
// parameter index, a source code and one value of the index's type. The
// core describes each index by a name, a type number and the generation
// level that a change of it calls for; an index it does not know raises its
// undefined-parameter error. An object also has a required list: the
// indices its processor needs, in no particular order, repeats allowed.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "host/cam/param.hpp"

// Type numbers of the core's parameter descriptions.
enum PARAM_type_t : int {
  PARAM_type_logical = 0,
  PARAM_type_char = 1,
  PARAM_type_short = 2,
  PARAM_type_int = 3,
  PARAM_type_pointer = 4,
  PARAM_type_float = 5,
  PARAM_type_double = 6,
  PARAM_type_byte = 7,
  PARAM_type_date = 8,
  PARAM_type_tag = 9,
  PARAM_type_string = 10,
  PARAM_type_2d = 11,
  PARAM_type_3d = 12,
  PARAM_type_vla_real = 13,
  PARAM_type_vla_int = 14,
  PARAM_type_vla_tag = 15,
  PARAM_type_double_length = 16,
  PARAM_type_2d_length = 17,
  PARAM_type_3d_length = 18,
  PARAM_type_vla_length = 19,
  PARAM_type_vla_string = 20,
  PARAM_type_object = 21,
  PARAM_type_vla_length_composite = 22,
};

// Generation levels: what a change of the parameter makes the operation need.
enum PARAM_gen_level_t : int {
  PARAM_gen_none = 0,
  PARAM_repost = 1,
  PARAM_regen = 2,
  PARAM_gen_all = 3,
  PARAM_approved = 4,
  PARAM_gen_pending = 5,
  PARAM_gen_active = 6,
};

// Where an item's value came from.
enum PARAM_source_t : int {
  PARAM_SOURCE_USER = 0,
  PARAM_SOURCE_RULE = 1,
  PARAM_SOURCE_LIBRARY = 2,
  PARAM_SOURCE_CALCULATED = 3,
  PARAM_SOURCE_TOOL = 4,
  PARAM_SOURCE_CUT_DEPTH = 5,
};

// The core's error for a parameter index it does not know.
inline constexpr int PARAM_kUndefinedParameter = 1845000;

namespace ZQS {

// One member of a parameter set. The value alternative follows the index's
// type: bool (logical), char, int (short, int, byte, tag, date), a pointer
// (pointer, object), double (float, double, length), text, a list of reals
// (2d, 3d and their lengths, real and length arrays), a list of ints (int
// and tag arrays), a list of texts; monostate for none.
using PARAM_item_value = std::variant<std::monostate, bool, char, int, const void*, double, std::string,
                                      std::vector<double>, std::vector<int>, std::vector<std::string>>;

struct PARAM_item {
  int index = 0;
  int source = PARAM_SOURCE_USER;
  PARAM_item_value value;
};

}  // namespace ZQS

struct PARAM_att_info_s {
  std::string name;
  int type = PARAM_type_logical;
  int gen_level = PARAM_gen_none;
};

// Describes a parameter index; raises host::Error with PARAM_kUndefinedParameter
// for an index the core does not know (and whatever error the host was told
// to raise for it).
void PARAM_ask_att_by_index(int index, PARAM_att_info_s* info);
// The object's parameter set in set order; null when the object has none.
const std::vector<ZQS::PARAM_item>* PARAM_ask_param_set(const ZQS::PARAM* param);
// The object's required list as the object gives it (unsorted, repeats kept).
std::vector<int> PARAM_ask_required_list(const ZQS::PARAM* param);

namespace host {
// Host side: the core's description of an index.
void define_parameter(int index, std::string name, int type, int gen_level);
// Host side: describing the index raises this error (0 undoes it).
void fail_parameter_description(int index, int code);
// Host side: gives the object a parameter set and a required list.
void set_param_set(const ZQS::PARAM* param, std::vector<ZQS::PARAM_item> items);
void set_required_list(const ZQS::PARAM* param, std::vector<int> indices);
// Host side: the object's parameter set also carries these attributes, with
// the values the object has when the set is asked for (its own or the ones
// it inherits), after the items set_param_set gave. Each index is described
// by its catalogue name and a type after its kind, unless described already.
void add_live_param_items(const ZQS::PARAM* param, std::vector<int> attributes);
}  // namespace host
