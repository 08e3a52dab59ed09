#include "host/cam/param_describe.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>

#include "host/cam/object_ids.hpp"
#include "host/cam/teach_mode.hpp"
#include "host/om/object_model.hpp"

namespace {

struct Description {
  int index;
  int type;
  const char* label;
};

// Labels and core types of the catalogue; attributes without a row are
// described from their storage type and named by their catalogue name.
constexpr Description kDescriptions[] = {
    {4, CAM_ATT_REAL_KIND, "Stepover Percent"},
    {8, CAM_ATT_INT, "Tool Display"},
    {9, CAM_ATT_FEED, "Side Cut Feed"},
    {17, CAM_ATT_FEED, "Cut Feed"},
    {265, CAM_ATT_REAL, "Part Stock"},
    {366, CAM_ATT_REAL_KIND, "Steep Angle"},
    {1313, CAM_ATT_REAL, "Intol"},
    {1314, CAM_ATT_REAL, "Outtol"},
    {6114, CAM_ATT_INT, "Cut Pattern"},
    {6115, CAM_ATT_SHORT, "Number of Passes"},
    {6116, CAM_ATT_OBJECT, "Path Display"},
    {6117, CAM_ATT_TEXT, "Remark"},
    {6118, CAM_ATT_LOGICAL, "Use Tool Holder"},
    {121, CAM_ATT_TAG, "Start of Path Events"},
    {122, CAM_ATT_TAG, "End of Path Events"},
    {130, CAM_ATT_TAG_LIST, "Geometry Members"},
    {6100, CAM_ATT_FLOAT, "Engage Height"},
    {6101, CAM_ATT_TEXT, "Post Text"},
    {6102, CAM_ATT_TAG, "Clearance Plane"},
    {6103, CAM_ATT_POINT, "From Point"},
    {6104, CAM_ATT_VECTOR, "Tool Axis Vector"},
    {6105, CAM_ATT_REAL_LIST, "Cut Levels"},
    {6106, CAM_ATT_INT_LIST, "Level Types"},
    {6107, CAM_ATT_TAG_LIST, "Check Geometry"},
    {6108, CAM_ATT_POINT_KIND, "Return Point"},
    {6109, CAM_ATT_VECTOR_KIND, "Gohome Vector"},
    {6110, CAM_ATT_REAL_LIST_KIND, "Level Depths"},
    {6111, CAM_ATT_REAL, "Tool Diameter"},
    {6112, CAM_ATT_INT, "Tool Number"},
};

int type_of_storage(const ZQS::PARAM_att_def_s& def) {
  switch (def.type) {
    case ZQS::PARAM_ATT_INT: return CAM_ATT_INT;
    case ZQS::PARAM_ATT_REAL: return CAM_ATT_REAL;
    // A length is a real of a further kind: read and written as a length.
    case ZQS::PARAM_ATT_LENGTH: return CAM_ATT_REAL_KIND;
    case ZQS::PARAM_ATT_LOGICAL: return CAM_ATT_LOGICAL;
    case ZQS::PARAM_ATT_TAG: return CAM_ATT_TAG;
    case ZQS::PARAM_ATT_STRING: return CAM_ATT_TEXT;
    case ZQS::PARAM_ATT_TAG_LIST: return CAM_ATT_TAG_LIST;
    case ZQS::PARAM_ATT_POINT: return CAM_ATT_POINT;
    case ZQS::PARAM_ATT_REAL_LIST: return CAM_ATT_REAL_LIST;
    case ZQS::PARAM_ATT_INT_LIST: return CAM_ATT_INT_LIST;
    default: return CAM_ATT_OBJECT;
  }
}

// Which classes have which attributes of the catalogue, as the CAM core's
// classes declare theirs: each row names the classes that bring a family of
// attributes (a class has the attributes of its own rows and of the rows of
// the classes it derives from). An operation has the values of operations
// and those of its kind (milling, wire EDM, turning, drilling); a group has
// the values its operations take from it; a tool has the tool's; every
// object has its display layout and tool-library query.
struct ClassFamily {
  std::initializer_list<std::int16_t> classes;
  std::initializer_list<int> indexes;
};

const ClassFamily kClassFamilies[] = {
    // Every object: its saved display layout and its tool-library query.
    {{CAM_CLASS_PARAM}, {3101, 3102, 3103, 3105, 3106, 5600, 5601}},
    // Feeds, speeds and the cut-feed percentages: operations, method groups
    // and the items of teach mode.
    {{CAM_CLASS_OPR, CAM_CLASS_NCMTHD, CAM_CLASS_TTMOPR_ITEM},
     {9,    10,   11,   12,   13,   14,   15,   16,   17,   18,   19,   4003, 4004, 4005, 4006, 4007,
      4008, 4009, 4010, 4011, 4012, 4013, 4014, 4015, 4071, 4072, 4073, 4074, 4075, 4076, 4077}},
    // Tolerances and stocks: operations and the method and geometry groups.
    {{CAM_CLASS_OPR, CAM_CLASS_NCMTHD, CAM_CLASS_NCGEOM}, {1313, 1314, 265, 109}},
    // What an operation takes from its method: the display objects, cut
    // depths, the machining data and the samples' own values.
    {{CAM_CLASS_OPR, CAM_CLASS_NCMTHD},
     {5,    6,    7,    8,    259,  267,  340,  341,  344,  264,  6113, 6100, 6101, 6102, 6103, 6104, 6105, 6106,
      6107, 6108, 6109, 6110, 6111, 6112, 6114, 6115, 6116, 6117, 6118, 6119, 307,  308,  309,  325,  4000, 4017,
      4018, 4019, 4020}},
    // An operation's own: its path, events, avoidance, output and checks.
    {{CAM_CLASS_OPR},
     {116,  130,  124,  125,  27,   29,   30,   32,   33,   34,   36,   45,   47,   220,  221,  226,  229,  1200,
      1201, 1203, 1204, 1205, 1206, 1215, 1216, 126,  127,  142,  143,  144,  145,  146,  147,  7200, 5763, 5764,
      5765, 5766, 351,  327,  230,  2401, 2402, 1061, 5761, 5762, 5708, 5709, 5220, 5221, 5230, 1822, 1823, 1104,
      1105, 1107, 1108, 1155, 1157, 1158, 1159, 1160, 1161, 1162, 2764, 2765, 2766, 2767, 5209, 280,  1202, 5229,
      3013, 3025, 3026, 56,   57,   58,   1066, 55}},
    // Events at the start and end of the path: operations and programs.
    {{CAM_CLASS_OPR, CAM_CLASS_NCTASK}, {114, 115, 117, 1600, 121, 122}},
    // The tool number and channel: tools, the machine's objects and the
    // operations that output their own.
    {{CAM_CLASS_OPR, CAM_CLASS_CUTTER, CAM_CLASS_CUTTER_ASSM, CAM_CLASS_NCMCT, CAM_CLASS_NCMCT_HEAD,
      CAM_CLASS_NCMCT_TURRET, CAM_CLASS_NCMCT_POCKET},
     {1038, 2033}},
    // Machining geometry and its offsets: operations and geometry groups.
    {{CAM_CLASS_OPR, CAM_CLASS_NCGEOM},
     {380,  7430, 3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3017, 3020, 3030, 3009, 3014, 3015, 3016,
      381,  382,  1786, 5225}},
    // Coordinate systems: the groups that hold one.
    {{CAM_CLASS_MILL_ORIENT, CAM_CLASS_TURN_ORIENT, CAM_CLASS_WEDM_ORIENT}, {41, 59, 60, 62, 66, 67}},
    // Milling: how milling operations cut, and their methods and workpieces.
    {{CAM_CLASS_MILL_OPER, CAM_CLASS_SCOPR, CAM_CLASS_GMCOP, CAM_CLASS_OLDOPR, CAM_CLASS_HMOP, CAM_CLASS_MMCOP,
      CAM_CLASS_UDMOP, CAM_CLASS_MILL_MTHD, CAM_CLASS_MILL_GEOM},
     {4,    3018, 342,  312,  336,  349,  350,  355,  356,  366,  370,  383,  393,  395,  400,  428,  1825,
      3031, 5202, 5204, 5213, 5550, 429,  430,  431,  432,  433,  434,  397,  398,  399,  5700, 5701, 5702,
      390,  391,  392,  454,  455,  456,  450,  451,  452,  453,  300,  270,  272,  273,  277,  291,  1713,
      302,  5721, 4002, 240,  244,  250,  254,  5223, 5224, 377,  375,  5705, 5706, 5707, 343}},
    // Feature-based machining: hole making and its geometry.
    {{CAM_CLASS_MILL_OPER, CAM_CLASS_HMOP, CAM_CLASS_FBM_GEOM},
     {5200, 5206, 5211, 5214, 5215, 5217, 5218, 5219, 851,  852,  5228, 5500, 5501, 5502, 5503, 5231, 5232,
      5504, 5505, 5506, 5507, 3024, 2034, 5226}},
    // Point-to-point operations: the hole geometry, surfaces and cycle.
    {{CAM_CLASS_OLDOPR, CAM_CLASS_HMOP, CAM_CLASS_DRILL_MTHD, CAM_CLASS_DRILL_GEOM},
     {3010, 856, 857, 3011, 3012, 5208}},
    // Wire EDM: its operations, methods and orientations.
    {{CAM_CLASS_WEOP, CAM_CLASS_WEMCOP, CAM_CLASS_UDWOP, CAM_CLASS_WEDM_MTHD, CAM_CLASS_WEDM_ORIENT},
     {935,  936,  952,  953,  958,  959,  954,  955,  956,  963,  967,  968,  957,  960,  918,  919,  970,  971,
      979,  980,  981,  983,  984,  962,  969,  4390, 901,  902,  903,  905,  906,  907,  908,  913,  914,  915,
      916,  922,  923,  930,  931,  951,  964,  966,  345,  274,  275,  917,  972,  973,  9901, 9902, 9903, 9904,
      9905, 9906, 9907, 9911, 9912, 9913, 9914, 9915, 9916, 9917, 9918, 9919, 9921, 9922, 9923, 9924, 9925, 9926,
      9927, 9928, 9931, 9932, 9933, 9941, 9942, 9943, 9951, 9952}},
    // Turning: the orientation and control options.
    {{CAM_CLASS_TTDOPR, CAM_CLASS_TOPR, CAM_CLASS_OLDOPR, CAM_CLASS_LMCOP, CAM_CLASS_UDLOP, CAM_CLASS_LATHE_MTHD,
      CAM_CLASS_TURN_MTHD, CAM_CLASS_TURN_ORIENT, CAM_CLASS_TURN_AVOIDANCE, CAM_CLASS_TURN_FEATR,
      CAM_CLASS_TURN_GEOM, CAM_CLASS_TURN_BND},
     {50, 51, 52, 427, 599, 5216}},
    // Turning feeds: turning operations, their methods and teach-mode items.
    {{CAM_CLASS_TTDOPR, CAM_CLASS_TOPR, CAM_CLASS_OLDOPR, CAM_CLASS_LMCOP, CAM_CLASS_UDLOP, CAM_CLASS_LATHE_MTHD,
      CAM_CLASS_TURN_MTHD, CAM_CLASS_TTMOPR_ITEM},
     {4111, 4112, 4113, 4114, 4115, 4116, 4117, 4118, 4119, 4120, 4121, 4122, 4123, 4124, 4125, 4126,
      4127, 4128, 4129, 4130, 4131, 4132, 4133, 4134, 4135, 4136, 4137, 4138, 4139, 4140, 4141, 4142}},
    // Tools: their dimensions, shapes, holders, inserts, tracking points,
    // texts and library references.
    {{CAM_CLASS_CUTTER, CAM_CLASS_CUTTER_ASSM},
     {2050, 1000, 1017, 1018, 1001, 1002, 1003, 1004, 1005, 1086, 1087, 1063, 2101, 1006, 1007, 1008, 1009, 1010,
      1011, 1012, 1013, 1014, 1015, 1016, 1024, 1034, 1035, 1040, 1041, 1042, 1080, 1081, 1082, 1102, 1156, 1176,
      1177, 1178, 1179, 1181, 1182, 1184, 1185, 1187, 1189, 1195, 4001, 2103, 1037, 1110, 1100, 1101, 1030, 1031,
      1133, 1138, 1135, 1140, 1137, 1142, 1148, 1150, 1147, 1149, 1152, 1154, 1151, 1153, 1134, 1139, 1136, 1141,
      1029, 1044, 1175, 1020, 1026, 1027, 1028, 1046, 1060, 1036, 1067, 1043, 1180, 1064, 1068, 1183, 6000, 6001,
      6002, 6003, 6004, 1085, 1069, 1132, 1019, 1021, 1022, 1023, 1025, 1032, 1045, 1070, 1071, 1072, 1074, 1073,
      1075, 1076, 1077, 1079, 1083, 1106, 1115, 1033, 1051, 1186, 1103, 1111, 1112, 1113, 1114, 1116, 1117, 1118,
      1119, 1120, 1121, 1122, 1130, 1131, 1143, 1144, 1145, 1146, 1170, 1171, 1172, 1174, 1190, 1191, 1192, 1193,
      1194, 1049, 1062}},
    // The machine tool: carriers, pockets and their preloads.
    {{CAM_CLASS_NCMCT, CAM_CLASS_NCMCT_HEAD, CAM_CLASS_NCMCT_TURRET, CAM_CLASS_NCMCT_POCKET}, {2010, 2020, 2028}},
    // Traverse optimisation.
    {{CAM_CLASS_NCOPTIM, CAM_CLASS_NCOPTIM_TRAV}, {9740}},
};

// The classes that bring each attribute of the fixed catalogue.
const std::unordered_map<int, std::vector<std::int16_t>>& classes_of_attributes() {
  static const std::unordered_map<int, std::vector<std::int16_t>> classes = [] {
    std::unordered_map<int, std::vector<std::int16_t>> out;
    for (const ClassFamily& family : kClassFamilies)
      for (int index : family.indexes) out[index].insert(out[index].end(), family.classes);
    return out;
  }();
  return classes;
}

bool is_fixed_row(int index) {
  const auto& catalogue = ZQS::PARAM_att_catalogue();
  return std::any_of(catalogue.begin(), catalogue.end(), [index](const auto& def) { return def.index == index; });
}

}  // namespace

namespace {
bool class_brings(int class_id, const std::vector<std::int16_t>& owners) {
  return std::any_of(owners.begin(), owners.end(),
                     [class_id](std::int16_t owner) { return class_id == owner || OM_is_subclass(class_id, owner); });
}

// The attributes of the fixed catalogue a class of the host has, worked out
// once per class: the host's classes (ids below 1000) and their bases stay
// as they are for the life of the process.
constexpr int kFirstLibraryClassId = 1000;
const std::unordered_set<int>& fixed_attributes_of(int class_id) {
  static std::unordered_map<int, std::unordered_set<int>> known;
  const auto found = known.find(class_id);
  if (found != known.end()) return found->second;
  std::unordered_set<int>& attributes = known[class_id];
  for (const auto& [index, owners] : classes_of_attributes())
    if (class_brings(class_id, owners)) attributes.insert(index);
  return attributes;
}
}  // namespace

bool PARAM_class_has_attribute(int class_id, int index) {
  // Objects of classes the core does not know (the tests' own) have every
  // attribute, as do the attributes added at run time.
  if (class_id != CAM_CLASS_PARAM && !OM_is_subclass(class_id, CAM_CLASS_PARAM)) return true;
  const auto& classes = classes_of_attributes();
  const auto found = classes.find(index);
  if (found == classes.end()) return !is_fixed_row(index);
  // Classes of loaded libraries may come and go: asked anew.
  if (class_id >= kFirstLibraryClassId) return class_brings(class_id, found->second);
  return fixed_attributes_of(class_id).count(index) != 0;
}

int PARAM_ask_att_description(const ZQS::PARAM*, int index, PARAM_att_description_s* description) {
  const ZQS::PARAM_att_def_s* def = ZQS::PARAM_find_att_def(index);
  if (!def || !description) return 1;
  for (const auto& d : kDescriptions) {
    if (d.index != index) continue;
    description->type = d.type;
    description->label = d.label;
    return 0;
  }
  description->type = type_of_storage(*def);
  description->label = def->name;
  return 0;
}

std::vector<ZQS::PARAM_component_s> PARAM_ask_components(const ZQS::PARAM* param) {
  if (!param) return {};
  if (!param->components.empty()) return param->components;
  ZQS::PARAM_component_s own;
  for (const auto& def : ZQS::PARAM_att_catalogue())
    if (PARAM_class_has_attribute(param->class_id(), def.index)) own.indexes.push_back(def.index);
  return {own};
}

void CUTTER_list_attributes(const ZQS::PARAM* tool, std::vector<int>& indexes) {
  for (const auto& component : PARAM_ask_components(tool))
    indexes.insert(indexes.end(), component.indexes.begin(), component.indexes.end());
}

std::vector<int> PARAM_ask_inheritable_attributes(const ZQS::PARAM* param) {
  std::vector<int> out;
  if (!param) return out;
  for (const auto& def : ZQS::PARAM_att_catalogue())
    if (param->can_inherit(def.index) && PARAM_class_has_attribute(param->class_id(), def.index))
      out.push_back(def.index);
  for (const auto* def : ZQS::PARAM_added_att_defs())
    if (param->can_inherit(def->index)) out.push_back(def->index);
  std::sort(out.begin(), out.end());
  return out;
}

bool PARAM_is_cutter(const ZQS::PARAM* param) {
  if (!param) return false;
  int id = PARAM_ask_class_id(param);
  return id == CAM_CLASS_CUTTER || OM_is_subclass(id, CAM_CLASS_CUTTER);
}
