/*
 * Chooses which items a tool dialog shows, and in what order, from constant id tables keyed by
 * tool type and subtype, and turns the chosen ids into a labelled list in the dialog's pool.
 * UI_CUTTER_ask_item_list is the general entry: it sends drilling tools to their own tables,
 * indexed by subtype, and looks the other types up by row. The mode then picks the full list, the
 * list stored with the tool or the default list, and a stored list that is absent or refused gives
 * way to the default. Titles for pages and groups are filled in last, because they go only into
 * labels that are still empty.
 */
#include "tools/ui_cutter_lists.hpp"

#include <array>
#include <cstring>

#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "platform/text.hpp"

namespace {

// Negative so that it cannot be mistaken for one of the subtypes named in the tables, which start
// at 1.
constexpr int kAnySubtype = -1;

// The ids are a view of a constant array at namespace scope, so a row stays valid for the whole
// run and copies nothing. The length comes from the array, so an id can be added to a list without
// changing a count.
struct ListRow {
  int type;
  int subtype;  // kAnySubtype: every subtype without a row of its own
  std::span<const int> ids;
};

// Full lists (mode 0) and default lists by tool type and subtype.
constexpr int kFull1_any[] = {
    8002, 8001, 8003, 8004, 8005, 8006, 8007, 8008, 8021, 8022, 8023, 8092, 8093, 8030, 8032, 8031,
    8033, 8089, 8090, 8091, 8034, 8035, 8036, 8055, 8108, 4118, 4119, 8110, 8109, 8111, 8112, 8113,
    8114, 8122, 8115, 4198, 8120, 8054, 8127, 8128, 8129, 8130, 8126, 8131, 8132, 8133, 8134,
};
// The general type 1 list with 8009 and 8010 added after 8008. A subtype's row replaces the
// general list and is not merged with it, so an item meant for the whole of type 1 has to be added
// to each of its six lists.
constexpr int kFull1_2[] = {
    8002, 8001, 8003, 8004, 8005, 8006, 8007, 8008, 8009, 8010, 8021, 8022, 8023, 8092, 8093, 8030,
    8032, 8031, 8033, 8089, 8090, 8091, 8034, 8035, 8036, 8055, 8108, 4118, 4119, 8110, 8109, 8111,
    8112, 8113, 8114, 8122, 8115, 4198, 8120, 8054, 8127, 8128, 8129, 8130, 8126, 8131, 8132, 8133,
    8134,
};
// Adds 8009 to 8013 to the general type 1 list, and places 8055 before 8036 where the other type 1
// lists have it after.
constexpr int kFull1_3[] = {
    8002, 8001, 8003, 8004, 8005, 8006, 8007, 8008, 8009, 8010, 8011, 8012, 8013, 8021, 8022, 8023,
    8092, 8093, 8030, 8032, 8031, 8033, 8089, 8090, 8091, 8034, 8035, 8055, 8036, 8108, 4118, 4119,
    8110, 8109, 8111, 8112, 8113, 8114, 8122, 8115, 4198, 8120, 8054, 8127, 8128, 8129, 8130, 8126,
    8131, 8132, 8133, 8134,
};
// The general type 1 list without 8004 and 8007.
constexpr int kFull1_4[] = {
    8002, 8001, 8003, 8005, 8006, 8008, 8021, 8022, 8023, 8092, 8093, 8030, 8032, 8031, 8033, 8089,
    8090, 8091, 8034, 8035, 8036, 8055, 8108, 4118, 4119, 8110, 8109, 8111, 8112, 8113, 8114, 8122,
    8115, 4198, 8120, 8054, 8127, 8128, 8129, 8130, 8126, 8131, 8132, 8133, 8134,
};
// Has 8125 in place of the general list's 8007.
constexpr int kFull1_5[] = {
    8002, 8001, 8003, 8004, 8005, 8006, 8008, 8125, 8021, 8022, 8023, 8092, 8093, 8030, 8032, 8031,
    8033, 8089, 8090, 8091, 8034, 8035, 8036, 8055, 8108, 4118, 4119, 8110, 8109, 8111, 8112, 8113,
    8114, 8122, 8115, 4198, 8120, 8054, 8127, 8128, 8129, 8130, 8126, 8131, 8132, 8133, 8134,
};
// Leaves out 8004, 8006 and 8007 of the general type 1 list and has 8016 instead, between 8003 and
// 8005.
constexpr int kFull1_6[] = {
    8002, 8001, 8003, 8016, 8005, 8008, 8021, 8022, 8023, 8092, 8093, 8030, 8032, 8031, 8033, 8089,
    8090, 8091, 8034, 8035, 8036, 8055, 8108, 4118, 4119, 8110, 8109, 8111, 8112, 8113, 8114, 8122,
    8115, 4198, 8120, 8054, 8127, 8128, 8129, 8130, 8126, 8131, 8132, 8133, 8134,
};
// Names the dimension items of the different insert shapes together, since the row is chosen by
// type and subtype and not by shape. Which of them are built for a given shape is a separate
// question, answered by UI_CUTTER_insert_item_shown. Of the limits 8063 to 8067 it offers the
// first three.
constexpr int kFull3_any[] = {
    8002, 8056, 8058, 8059, 8060, 8061, 8062, 8057, 8069, 8070, 8071, 8072, 8063, 8064, 8065, 8106,
    8107, 8033, 8089, 8090, 8091, 8034, 8036, 8035, 8086, 8096, 8097, 8100, 8099, 8121, 8098, 8095,
    8101, 8102, 8103, 8104, 4118, 4119, 8113, 8114, 8115, 8122, 8120, 4198, 8123, 8110, 8109, 8111,
    8112,
};
// Offers all five limits, 8063 to 8067, and the holder dimension 8105, which the type 3 list stops
// short of at 8104.
constexpr int kFull4_any[] = {
    8002, 8056, 8074, 8076, 8077, 8078, 8081, 8082, 8083, 8079, 8080, 8057, 8084, 8068, 8072, 8063,
    8064, 8065, 8066, 8067, 8106, 8107, 8033, 8089, 8090, 8091, 8034, 8036, 8035, 8086, 8096, 8097,
    8100, 8099, 8121, 8098, 8095, 8101, 8102, 8103, 8104, 8105, 4118, 4119, 8113, 8114, 8115, 8122,
    8120, 4198, 8123, 8110, 8109, 8111, 8112,
};
// Of the turn holder's items only 8095 is offered here; the picture, shank type and dimensions
// (8097, 8098, 8101 to 8105) belong to types 3 and 4.
constexpr int kFull5_any[] = {
    8002, 8056, 8059, 8073, 8072, 8082, 8083, 8057, 8081, 8075, 8084, 8068, 8063, 8106, 8107, 8033,
    8089, 8090, 8091, 8034, 8036, 8035, 8086, 8064, 8065, 8095, 4118, 4119, 8113, 8114, 8115, 8122,
    8120, 4198, 8123,
};
constexpr int kFull7_any[] = {
    8002, 8003, 8020, 8017, 8018, 8005, 8008, 8019, 8016, 8021, 8022, 8023, 8092, 8093, 8030, 8032,
    8031, 8033, 8089, 8090, 8091, 8034, 8055, 8035, 8036, 8108, 4118, 4119, 8110, 8109, 8111, 8112,
    8113, 8114, 8122, 8115, 4198, 8120, 8054, 8127, 8128, 8129, 8130, 8126, 8131, 8132, 8133, 8134,
};
// The type 7 list without 8019 and 8020; the two default lists differ in the same way.
constexpr int kFull8_any[] = {
    8002, 8003, 8017, 8018, 8005, 8008, 8016, 8021, 8022, 8023, 8092, 8093, 8030, 8032, 8031, 8033,
    8089, 8090, 8091, 8034, 8055, 8035, 8036, 8108, 4118, 4119, 8110, 8109, 8111, 8112, 8113, 8114,
    8122, 8115, 4198, 8120, 8054, 8127, 8128, 8129, 8130, 8126, 8131, 8132, 8133, 8134,
};
constexpr int kFull9_any[] = {
    8002, 8085, 8057, 8072, 8068, 8063, 8064, 8065, 8066, 8067, 8106, 8107, 8033, 8089, 8090, 8091,
    8034, 8036, 8035, 8086, 8095, 4118, 4119, 8114, 8113, 8115, 8122, 8120, 4198, 8123,
};
// Differs from the general type 11 list in having 8118 where that one has 8119, and in ending
// without 8120. Neither list has 8002; both begin with 8117.
constexpr int kFull11_1[] = {
    8117, 8033, 8089, 8091, 8034, 8035, 8036, 8118, 4118, 4119, 8114, 8113, 8122, 8115, 4198,
};
constexpr int kFull11_any[] = {
    8117, 8033, 8089, 8091, 8034, 8035, 8036, 8119, 4118, 4119, 8114, 8113, 8115, 8122, 4198, 8120,
};
constexpr int kFull15_any[] = {
    8002, 8021, 8022, 8023, 8092, 8093, 8030, 8032, 8031, 8033, 8089, 8090, 8091, 8034, 8035, 8036,
    8055, 8108, 4118, 4119, 8110, 8109, 8111, 8112, 8116, 8114, 8113, 8122, 8115, 4198, 8054, 8008,
    8131, 8132, 8133, 8134,
};
// Default lists mix item ids with layout ids in the 1000s, which the full lists do not contain.
// Their position matters: they divide up the items around them, so moving an item across one
// changes where it appears. Items such as 8054, 8092, 8093 and 8108 are in the full list only, so
// they are available without being shown by default.
constexpr int kDefault1_any[] = {
    8002, 1000, 8001, 1002, 8003, 8004, 8005, 8006, 8007, 8008, 8021, 8022, 1003, 1000, 8030, 8032,
    8031, 8033, 8089, 8090, 8091, 8034, 8023, 8055, 8036, 8035, 8110, 8109, 8111, 8112, 8113, 8114,
    8122, 8115, 8120,
};
constexpr int kDefault1_2[] = {
    8002, 1000, 8001, 1002, 8003, 8004, 8005, 8006, 8007, 8008, 8009, 8010, 8021, 8022, 1003, 1000,
    8030, 8032, 8031, 8033, 8089, 8090, 8091, 8034, 8023, 8055, 8036, 8035, 8110, 8109, 8111, 8112,
    8113, 8114, 8122, 8115, 8120,
};
constexpr int kDefault1_3[] = {
    8002, 1000, 8001, 1002, 8003, 8004, 8005, 8006, 8007, 8008, 8009, 8010, 8011, 8012, 8013, 8021,
    8022, 1003, 1000, 8030, 8032, 8031, 8033, 8089, 8090, 8091, 8034, 8023, 8055, 8036, 8035, 8110,
    8109, 8111, 8112, 8113, 8114, 8122, 8115, 8120,
};
// Besides 8004 and 8007, this leaves out 8089, 8090 and 8091, which kFull1_4 still offers. It also
// has neither 1002 nor 1003, which the general default list uses around its dimension items.
constexpr int kDefault1_4[] = {
    8002, 1000, 8001, 8003, 8005, 8006, 8008, 8021, 8022, 1000, 8030, 8032, 8031, 8033, 8034, 8023,
    8055, 8036, 8035, 8110, 8109, 8111, 8112, 8113, 8114, 8122, 8115, 8120,
};
// Unlike the general default list it goes on after 8120, with 8126 to 8134; kDefault1_6 ends in
// the same way.
constexpr int kDefault1_5[] = {
    8002, 1000, 8001, 1002, 8003, 8004, 8005, 8006, 8008, 8125, 8021, 8022, 1003, 1000, 8030, 8032,
    8031, 8033, 8089, 8090, 8091, 8034, 8023, 8055, 8036, 8035, 8110, 8109, 8111, 8112, 8113, 8114,
    8122, 8115, 8120, 8127, 8128, 8129, 8130, 8126, 8131, 8132, 8133, 8134,
};
constexpr int kDefault1_6[] = {
    8002, 1000, 8001, 8003, 8016, 8005, 8008, 8021, 8022, 1000, 8030, 8032, 8031, 8033, 8034, 8023,
    8055, 8036, 8035, 8110, 8109, 8111, 8112, 8113, 8114, 8122, 8115, 8120, 8127, 8128, 8129, 8130,
    8126, 8131, 8132, 8133, 8134,
};
// Has four stretches from 1010 to 1011, as many as kTurnTitles has titles. Adding or removing one
// calls for the same change in the titles, since they are handed out in order.
constexpr int kDefault3_any[] = {
    1010, 8002, 1000, 8056, 8058, 8059, 8060, 8061, 8062, 8057, 8069, 1000, 8072, 1000, 8033, 8034,
    1011, 1010, 8095, 8106, 8107, 1011, 1010, 8086, 1011, 1010, 8071, 8070, 1000, 8036, 1000, 1011,
    8035, 8113, 8114, 8115, 8122, 8120, 8123,
};
constexpr int kDefault4_any[] = {
    1010, 8002, 1000, 8056, 8074, 8084, 8076, 8077, 8078, 8081, 8082, 8083, 8079, 8080, 8057, 8068,
    1000, 8072, 1000, 8033, 8034, 8036, 1011, 1010, 8095, 8106, 8107, 1011, 1010, 8086, 1011, 1010,
    8063, 1011, 8035, 8113, 8114, 8115, 8122, 8120, 8123,
};
constexpr int kDefault5_any[] = {
    1010, 8002, 1000, 8056, 8082, 8083, 8057, 8059, 8081, 8073, 1000, 8072, 1000, 8033, 8034, 1011,
    1010, 8095, 8106, 8107, 1011, 1010, 8086, 1011, 1010, 8068, 1000, 8036, 1000, 1011, 8035, 8113,
    8114, 8115, 8122, 8120, 8123,
};
constexpr int kDefault7_any[] = {
    8002, 1000, 8003, 8020, 8017, 8018, 8005, 8008, 8019, 8016, 8021, 8022, 1000, 8030, 8032, 8031,
    8033, 8089, 8090, 8091, 8034, 8023, 8055, 8036, 8035, 8110, 8109, 8111, 8112, 8113, 8114, 8122,
    8115, 8120,
};
constexpr int kDefault8_any[] = {
    8002, 1000, 8003, 8017, 8018, 8005, 8008, 8016, 8021, 8022, 1000, 8030, 8032, 8031, 8033, 8089,
    8090, 8091, 8034, 8023, 8055, 8036, 8035, 8110, 8109, 8111, 8112, 8113, 8114, 8122, 8115, 8120,
};
constexpr int kDefault9_any[] = {
    1010, 8002, 1000, 8085, 8057, 1000, 8072, 1000, 8033, 8034, 1011, 1010, 8095, 8106, 8107, 1011,
    1010, 8086, 1011, 1010, 8068, 8036, 1011, 8035, 8114, 8113, 8115, 8122, 8120, 8123,
};
// The 1010, 1017 and 1019 entries number two, three and two, seven together, which is also the
// number of titles in kSolidTitles. The general type 11 list has the same layout, so both subtypes
// can share the one set of titles.
constexpr int kDefault11_1[] = {
    1010, 1017, 8117, 1018, 1017, 8114, 8036, 1018, 1017, 8033, 1018, 1019, 8034, 1018, 1019, 8113,
    8115, 1018, 1011, 1010, 8118, 1011, 8122, 8035,
};
constexpr int kDefault11_any[] = {
    1010, 1017, 8117, 1018, 1017, 8114, 8036, 1018, 1017, 8033, 1018, 1019, 8034, 1018, 1019, 8113,
    8115, 1018, 1011, 1010, 8119, 1011, 8122, 8035, 8120,
};
// Shows the profile item 8116 ahead of the other items, and leaves 8008, 8113 and 8115 to the full
// list.
constexpr int kDefault15_any[] = {
    8002, 1000, 8116, 8021, 8022, 1000, 8030, 8032, 8031, 8033, 8089, 8090, 8091, 8034, 8023, 8055,
    8036, 8035, 8110, 8109, 8111, 8112, 8122, 8114,
};
// The order of rows does not matter for a type with one general row and distinct subtypes, because
// find_list prefers an exact subtype wherever it stands. Drilling has no rows here; its lists are
// indexed by subtype.
constexpr ListRow kFullLists[] = {
    {1, kAnySubtype, kFull1_any},
    {1, 2, kFull1_2},
    {1, 3, kFull1_3},
    {1, 4, kFull1_4},
    {1, 5, kFull1_5},
    {1, 6, kFull1_6},
    {3, kAnySubtype, kFull3_any},
    {4, kAnySubtype, kFull4_any},
    {5, kAnySubtype, kFull5_any},
    {7, kAnySubtype, kFull7_any},
    {8, kAnySubtype, kFull8_any},
    {9, kAnySubtype, kFull9_any},
    {11, 1, kFull11_1},
    {11, kAnySubtype, kFull11_any},
    {15, kAnySubtype, kFull15_any},
};
// Has the same type and subtype pairs as kFullLists. Keep the two in step: a pair found in only
// one table would offer a different choice of items in one mode than in the other, or no list at
// all. UI_CUTTER_ask_item_list also takes a missing row here to mean that the type has no
// customised list.
constexpr ListRow kDefaultLists[] = {
    {1, kAnySubtype, kDefault1_any},
    {1, 2, kDefault1_2},
    {1, 3, kDefault1_3},
    {1, 4, kDefault1_4},
    {1, 5, kDefault1_5},
    {1, 6, kDefault1_6},
    {3, kAnySubtype, kDefault3_any},
    {4, kAnySubtype, kDefault4_any},
    {5, kAnySubtype, kDefault5_any},
    {7, kAnySubtype, kDefault7_any},
    {8, kAnySubtype, kDefault8_any},
    {9, kAnySubtype, kDefault9_any},
    {11, 1, kDefault11_1},
    {11, kAnySubtype, kDefault11_any},
    {15, kAnySubtype, kDefault15_any},
};

// Drilling tools: the all-items and default lists by subtype 0-12.
constexpr int kDrillAll0[] = {
    8002, 8014, 8003, 8005, 8015, 8008, 8021, 8022, 8023, 8092, 8093, 8054, 8028, 8029, 8033, 8089,
    8090, 8091, 8032, 8034, 8035, 8036, 8108, 4118, 4119, 8110, 8109, 8111, 8112, 8113, 8114, 8115,
    8122, 4198, 8120,
};
constexpr int kDrillAll1[] = {
    8002, 8003, 8005, 8039, 8040, 8041, 8037, 8014, 8038, 8015, 8021, 8022, 8042, 8023, 8092, 8093,
    8054, 8028, 8029, 8033, 8089, 8090, 8091, 8032, 8034, 8035, 8036, 8108, 4118, 4119, 8110, 8109,
    8111, 8112, 8113, 8114, 8115, 8122, 4198, 8120,
};
constexpr int kDrillAll2[] = {
    8002, 8003, 8005, 8039, 8037, 8021, 8022, 8023, 8092, 8093, 8054, 8028, 8029, 8033, 8089, 8090,
    8091, 8032, 8034, 8035, 8036, 8108, 4118, 4119, 8110, 8109, 8111, 8112, 8113, 8114, 8115, 8122,
    4198, 8120,
};
constexpr int kDrillAll3[] = {
    8002, 8003, 8014, 8005, 8021, 8022, 8023, 8092, 8093, 8054, 8028, 8029, 8033, 8089, 8090, 8091,
    8032, 8034, 8035, 8036, 8108, 4118, 4119, 8110, 8109, 8111, 8112, 8113, 8114, 8115, 8122, 4198,
    8120,
};
constexpr int kDrillAll4[] = {
    8002, 8003, 8015, 8005, 8021, 8022, 8023, 8092, 8093, 8054, 8028, 8029, 8033, 8089, 8090, 8091,
    8032, 8034, 8035, 8036, 8108, 4118, 4119, 8110, 8109, 8111, 8112, 8113, 8114, 8115, 8122, 4198,
    8120,
};
// The one drilling subtype without 8021, in this list and in its default list. The pilot item 8043
// is offered for subtypes 5, 6, 7 and 9 but is in none of the drilling defaults.
constexpr int kDrillAll5[] = {
    8002, 8016, 8003, 8005, 8014, 8022, 8023, 8092, 8093, 8043, 8054, 8028, 8029, 8033, 8089, 8090,
    8091, 8032, 8034, 8035, 8036, 8108, 4118, 4119, 8110, 8109, 8111, 8112, 8113, 8114, 8115, 8122,
    4198, 8120,
};
constexpr int kDrillAll6[] = {
    8002, 8016, 8003, 8005, 8008, 8006, 8046, 8038, 8021, 8022, 8023, 8092, 8093, 8043, 8054, 8028,
    8029, 8033, 8089, 8090, 8091, 8032, 8034, 8035, 8036, 8108, 4118, 4119, 8110, 8109, 8111, 8112,
    8113, 8114, 8115, 8122, 4198, 8120,
};
constexpr int kDrillAll7[] = {
    8002, 8003, 8005, 8008, 8014, 8021, 8022, 8023, 8092, 8093, 8043, 8054, 8028, 8029, 8033, 8089,
    8090, 8091, 8032, 8034, 8035, 8036, 8108, 4118, 4119, 8110, 8109, 8111, 8112, 8113, 8114, 8115,
    8122, 4198, 8120,
};
// The items of subtype 6 except 8043, with 8047, 8049, 8042 and the tap holder item 8094 added.
// The default list for this subtype leaves 8094 out.
constexpr int kDrillAll8[] = {
    8002, 8016, 8003, 8005, 8008, 8006, 8046, 8038, 8047, 8049, 8021, 8022, 8042, 8094, 8023, 8092,
    8093, 8054, 8028, 8029, 8033, 8089, 8090, 8091, 8032, 8034, 8035, 8036, 8108, 4118, 4119, 8110,
    8109, 8111, 8112, 8113, 8114, 8115, 8122, 4198, 8120,
};
constexpr int kDrillAll9[] = {
    8002, 8003, 8005, 8021, 8022, 8023, 8092, 8093, 8043, 8028, 8029, 8033, 8089, 8090, 8091, 8032,
    8034, 8035, 8036, 8108, 4118, 4119, 8110, 8109, 8111, 8112, 8113, 8114, 8115, 8122, 4198, 8120,
};
constexpr int kDrillAll10[] = {
    8002, 8016, 8003, 8005, 8008, 8047, 8048, 8124, 8021, 8022, 8042, 8023, 8092, 8093, 8054, 8028,
    8029, 8033, 8089, 8090, 8091, 8032, 8031, 8034, 8035, 8036, 8108, 4118, 4119, 8110, 8109, 8111,
    8112, 8113, 8114, 8115, 8122, 4198, 8120,
};
// The order here is not that of the default list: 8014 comes first after 8002, while
// kDrillDefault11 has it after 8003 and 8016.
constexpr int kDrillAll11[] = {
    8002, 8014, 8003, 8016, 8005, 8008, 8021, 8022, 8023, 8092, 8093, 8054, 8028, 8029, 8033, 8089,
    8090, 8091, 8032, 8034, 8035, 8036, 8108, 4118, 4119, 8110, 8109, 8111, 8112, 8113, 8114, 8115,
    8122, 4198, 8120,
};
// Has neither 8003 nor 8005, which the other drilling lists contain, and is the only one with the
// step parameters, 8052, and 8053.
constexpr int kDrillAll12[] = {
    8002, 8037, 8038, 8015, 8014, 8008, 8021, 8022, 8052, 8053, 8023, 8092, 8093, 8054, 8028, 8029,
    8033, 8089, 8090, 8091, 8032, 8034, 8035, 8036, 8108, 4118, 4119, 8110, 8109, 8111, 8112, 8113,
    8114, 8115, 8122, 4198, 8120,
};
constexpr int kDrillDefault0[] = {
    8002, 1000, 8003, 8014, 8005, 8015, 8008, 8021, 8022, 1000, 8028, 8029, 8032, 8033, 8034, 8036,
    8035, 8110, 8109, 8111, 8112, 8113, 8114, 8115, 8120,
};
constexpr int kDrillDefault1[] = {
    8002, 1000, 8003, 8005, 8039, 8040, 8041, 8037, 8038, 8015, 8021, 8022, 8042, 1000, 8028, 8029,
    8032, 8033, 8034, 8036, 8035, 8110, 8109, 8111, 8112, 8113, 8114, 8115, 8120,
};
constexpr int kDrillDefault2[] = {
    8002, 1000, 8003, 8005, 8039, 8037, 8021, 8022, 1000, 8028, 8029, 8032, 8033, 8034, 8036, 8035,
    8110, 8109, 8111, 8112, 8113, 8114, 8115, 8120,
};
constexpr int kDrillDefault3[] = {
    8002, 1000, 8003, 8014, 8005, 8021, 8022, 1000, 8028, 8029, 8032, 8033, 8034, 8036, 8035, 8110,
    8109, 8111, 8112, 8113, 8114, 8115, 8120,
};
constexpr int kDrillDefault4[] = {
    8002, 1000, 8003, 8015, 8005, 8021, 8022, 1000, 8028, 8029, 8032, 8033, 8034, 8036, 8035, 8110,
    8109, 8111, 8112, 8113, 8114, 8115, 8120,
};
constexpr int kDrillDefault5[] = {
    8002, 1000, 8016, 8003, 8005, 8014, 8022, 1000, 8028, 8029, 8032, 8033, 8034, 8036, 8035, 8110,
    8109, 8111, 8112, 8113, 8114, 8115, 8120,
};
constexpr int kDrillDefault6[] = {
    8002, 1000, 8016, 8003, 8005, 8008, 8006, 8046, 8038, 8021, 8022, 1000, 8028, 8029, 8032, 8033,
    8034, 8036, 8035, 8110, 8109, 8111, 8112, 8113, 8114, 8115, 8120,
};
constexpr int kDrillDefault7[] = {
    8002, 1000, 8003, 8005, 8014, 8021, 8022, 1000, 8028, 8029, 8032, 8033, 8034, 8036, 8035, 8110,
    8109, 8111, 8112, 8113, 8114, 8115, 8120,
};
constexpr int kDrillDefault8[] = {
    8002, 1000, 8016, 8003, 8005, 8008, 8006, 8046, 8038, 8047, 8049, 8021, 8022, 8042, 1000, 8028,
    8029, 8032, 8033, 8034, 8036, 8035, 8110, 8109, 8111, 8112, 8113, 8114, 8115, 8120,
};
constexpr int kDrillDefault9[] = {
    8002, 1000, 8003, 8005, 8021, 8022, 1000, 8028, 8029, 8032, 8033, 8034, 8036, 8035, 8110, 8109,
    8111, 8112, 8113, 8114, 8115, 8120,
};
constexpr int kDrillDefault10[] = {
    8002, 1000, 8016, 8003, 8005, 8008, 8047, 8048, 8124, 8021, 8022, 8042, 1000, 8028, 8029, 8032,
    8033, 8034, 8036, 8035, 8110, 8109, 8111, 8112, 8113, 8114, 8115, 8120,
};
constexpr int kDrillDefault11[] = {
    8002, 1000, 8003, 8016, 8014, 8005, 8008, 8021, 8022, 1000, 8028, 8029, 8032, 8033, 8034, 8036,
    8035, 8110, 8109, 8111, 8112, 8113, 8114, 8115, 8120,
};
constexpr int kDrillDefault12[] = {
    8002, 1000, 8037, 8038, 8015, 8014, 8008, 8021, 8022, 8052, 1000, 8053, 8028, 8029, 8032, 8033,
    8034, 8036, 8035, 8110, 8109, 8111, 8112, 8113, 8114, 8120,
};
// The position in the array is the subtype, so an entry must not be dropped or moved without
// renumbering. Both drilling arrays must have kDrillSubtypes entries, because drill_subtype checks
// against that constant and not against the arrays.
constexpr std::span<const int> kDrillAll[] = {
    kDrillAll0, kDrillAll1, kDrillAll2, kDrillAll3, kDrillAll4, kDrillAll5,
    kDrillAll6, kDrillAll7, kDrillAll8, kDrillAll9, kDrillAll10, kDrillAll11,
    kDrillAll12,
};
constexpr std::span<const int> kDrillDefault[] = {
    kDrillDefault0, kDrillDefault1, kDrillDefault2, kDrillDefault3, kDrillDefault4, kDrillDefault5,
    kDrillDefault6, kDrillDefault7, kDrillDefault8, kDrillDefault9, kDrillDefault10, kDrillDefault11,
    kDrillDefault12,
};

// Tab-page and group titles of the default lists, in page order.
constexpr const char* kTurnTitles[] = {"##42Tool", "Holder", "Tracking", "More"};
constexpr const char* kGrooveTitles[] = {"##43Tool", "Holder", "Tracking", "More"};
constexpr const char* kThreadTitles[] = {"##44Tool", "Holder", "Tracking", "More"};
constexpr const char* kFormTitles[] = {"##45Tool", "Holder", "Tracking", "More"};
// One sequence serves pages and groups alike, in the order in which they open: the first title
// goes to a page, the next five to groups within it and the last to the second page.
constexpr const char* kSolidTitles[] = {"##46Tool",    "Mounting Junction", "Description", "##01Numbers",
                                        "Information", "##22Library",       "Tracking"};

struct TitleRow {
  int type;
  std::span<const char* const> titles;
};
// Types without a row here keep the labels that refresh_label gave them.
constexpr TitleRow kTitles[] = {{CUTTER_TYPE_TURN, kTurnTitles},
                                {CUTTER_TYPE_GROOVE, kGrooveTitles},
                                {CUTTER_TYPE_THREAD, kThreadTitles},
                                {CUTTER_TYPE_FORM, kFormTitles},
                                {CUTTER_TYPE_SOLID, kSolidTitles}};

constexpr int kDrillSubtypes = 13;
// Ids that bracket a group like the collapsible markers do, so UI_CUTTER_fill_page_titles treats
// them the same way.
constexpr int kEventsStart = 4118;
constexpr int kEventsEnd = 4119;

// Returns the row for the exact subtype if there is one, otherwise the general row of the type,
// otherwise null. With kFullLists, type 1 and subtype 3 give kFull1_3, type 1 and subtype 0 give
// kFull1_any, and type 6 gives null.
template <std::size_t N>
const ListRow* find_list(const ListRow (&rows)[N], int type, int subtype) {
  const ListRow* any = nullptr;
  for (const ListRow& row : rows) {
    if (row.type != type) continue;
    if (row.subtype == subtype) return &row;
    // Only remembered, not returned: the general row stands before the specific ones in type 1, so
    // returning here would hide them.
    if (row.subtype == kAnySubtype) any = &row;
  }
  return any;
}

ZQS::PARAM* tool_of(UI_CSTD_s* dialog) { return dialog ? UI_PARAM_of(dialog)->param : nullptr; }

// Asks the dialog's function table for the label that belongs to the id. The last character is
// then set to zero, so that the label ends within its buffer even if the call filled it
// completely.
void refresh_label(UI_CSTD_s* dialog, CAM_item_id_s& entry) {
  UI_CSTD_entry<62>(dialog)(dialog, entry.id, entry.label);
  entry.label[UI_CSTD_kLabelSize - 1] = '\0';
}

// Answers null if the tool has no row or the pool gives no memory. The titles are filled after the
// list is made, since they go only to entries whose label lookup left them empty.
CAM_items_list_s* default_list(UI_CSTD_s* dialog) {
  const ZQS::PARAM* tool = tool_of(dialog);
  const int type = CUTTER_ask_type(tool);
  const ListRow* row = find_list(kDefaultLists, type, CUTTER_ask_subtype(tool));
  if (!row) return nullptr;
  CAM_items_list_s* list = UI_CUTTER_make_item_list(dialog, row->ids);
  for (const TitleRow& titles : kTitles)
    if (titles.type == type) UI_CUTTER_fill_page_titles(list, titles.titles);
  return list;
}

// Adds no titles, unlike default_list, as the full tables hold none of the layout ids in the
// 1000s.
CAM_items_list_s* full_list(UI_CSTD_s* dialog) {
  const ZQS::PARAM* tool = tool_of(dialog);
  const ListRow* row = find_list(kFullLists, CUTTER_ask_type(tool), CUTTER_ask_subtype(tool));
  return row ? UI_CUTTER_make_item_list(dialog, row->ids) : nullptr;
}

// Keeps the index within the drilling arrays: 12 stays 12, while 13 or -1 becomes 0, so an unknown
// subtype gets the lists of subtype 0 and not an empty dialog.
int drill_subtype(const ZQS::PARAM* tool) {
  const int subtype = CUTTER_ask_subtype(tool);
  return subtype >= 0 && subtype < kDrillSubtypes ? subtype : 0;
}

// The framework's checks of a customised list, in turn; the first that
// refuses the list has shown its message.
bool passes_list_checks(const CAM_item_id_s* items, int count) {
  // Stopping at the first refusal keeps the user from getting several messages about one list. For
  // this and the following checks only the results named here refuse the list; any other result
  // lets it through.
  const auto scroll = UI_CSTD_check_scroll_items(items, count);
  if (scroll == UI_CSTD_SCROLL_ITEM_MISSING_END || scroll == UI_CSTD_SCROLL_ITEM_MISSING_START) return false;
  const auto group = UI_CSTD_check_group_items(items, count);
  if (group == UI_CSTD_GROUP_ITEM_MISSING_END || group == UI_CSTD_GROUP_ITEM_MISSING_START) return false;
  const auto page = UI_CSTD_check_page_items(items, count);
  if (page == UI_CSTD_PAGE_ITEM_MISSING_END || page == UI_CSTD_PAGE_ITEM_MISSING_START) return false;
  const auto more_less = UI_CSTD_check_more_less_items(items, count);
  if (more_less == UI_CSTD_MORE_LESS_ITEM_MISSING_END || more_less == UI_CSTD_MORE_LESS_ITEM_MISSING_START)
    return false;
  if (UI_CSTD_check_more_less_item_count(items, count) == UI_CSTD_MORE_LESS_ITEM_COUNT_TOO_MANY) return false;
  if (UI_CSTD_check_all_para_item_count(items, count) == UI_CSTD_ALL_PARA_ITEM_COUNT_TOO_MANY) return false;
  if (UI_CSTD_check_nested_items(items, count) == UI_CSTD_NESTED_ITEMS_CROSSED) return false;
  if (UI_CSTD_check_unallowed_item_on_page(items, count) == UI_CSTD_UNSUPPORTED_ITEM_ON_PAGE) return false;
  const auto collapsible = UI_CSTD_check_collapsible_group_items(items, count);
  if (collapsible == UI_CSTD_CG_ITEM_MISSING_END || collapsible == UI_CSTD_CG_ITEM_MISSING_START) return false;
  // This test runs the other way round from those above: only the valid result passes, so a new
  // result code of this check would refuse the list.
  return UI_CSTD_check_page_outside(items, count) == UI_CSTD_PAGE_OUTSIDE_VALID;
}

// The tool's stored customised list, read into the pool. A count of 0 means
// none (null answered); a count the stored record cannot hold (negative, or
// more entries than a dialog holds) is reported and answers null, so that the
// caller falls back to the default list, as does a list that the
// framework's list checks refuse; otherwise every label is refreshed.
CAM_items_list_s* stored_custom_list(UI_CSTD_s* dialog) {
  CAM_items_list_s* list = HOST_POOL_NEW(CAM_items_list_s, dialog->pool);
  if (!list) return nullptr;
  CUTTER_ask_custom_item_list(tool_of(dialog), dialog->pool, list);
  // Must come before the damage test. A tool without a customised list may have no items array
  // either, and would otherwise be reported as damaged.
  if (list->count == 0) return nullptr;
  // The checks and the label loop below read count entries from items, so the count and the
  // pointer have to be verified first.
  if (list->count < 0 || list->count > UI_CSTD_kMaxDialogItems || !list->items) {
    mtErrorDialog("Customize Dialog", {"The customized item list stored with this tool is damaged.\n"
                                       "The default item list is used instead."});
    return nullptr;
  }
  if (!passes_list_checks(list->items, list->count)) return nullptr;
  // Labels are looked up again from the ids, so the stored list needs to be right only in its ids
  // and their order.
  for (int i = 0; i < list->count; ++i) refresh_label(dialog, list->items[i]);
  return list;
}

}  // namespace

// The dialog must not be null, as its pool is used at once. The list and its entries live in that
// pool, so they are not to be freed singly or kept longer than it. Ids are copied in the given
// order, repeats included: 1000 occurs several times in most default lists.
CAM_items_list_s* UI_CUTTER_make_item_list(UI_CSTD_s* dialog, std::span<const int> ids) {
  CAM_items_list_s* list = HOST_POOL_NEW(CAM_items_list_s, dialog->pool);
  if (!list) return nullptr;
  list->items = HOST_POOL_NEW_ARRAY(CAM_item_id_s, dialog->pool, ids.size());
  if (!list->items) return nullptr;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    list->items[i].id = ids[i];
    refresh_label(dialog, list->items[i]);
  }
  // Set last, so the count never covers entries that have not been filled.
  list->count = static_cast<int>(ids.size());
  return list;
}

// Hands out titles in order to the unlabelled page and group markers. Take a page holding five
// groups, then a second page: the first page start uses title 0, the groups use 1 to 5, the page
// end repeats 0, and the second page start uses 6. A null list is accepted, so the result of
// UI_CUTTER_make_item_list can be passed on unchecked.
void UI_CUTTER_fill_page_titles(CAM_items_list_s* list, std::span<const char* const> titles) {
  if (!list || !list->items) return;
  std::size_t taken = 0;              // titles used up so far: the next free one
  const char* page_title = nullptr;   // the current page's title
  auto set = [](CAM_item_id_s& entry, const char* text) { platform::copy_bounded(entry.label, UI_CSTD_kLabelSize, text); };
  // The bound on taken protects the reads of titles below. Once the last title is used up the loop
  // ends, and later entries keep the labels they have.
  for (int i = 0; i < list->count && taken < titles.size(); ++i) {
    CAM_item_id_s& entry = list->items[i];
    // A labelled entry uses up no title, so titles are matched to the unlabelled markers and not
    // to positions in the list.
    if (entry.label[0] != '\0') continue;
    switch (entry.id) {
      case UI_CSTD_ITEM_START_PAGE:
        page_title = titles[taken++];
        set(entry, page_title);
        break;
      case UI_CSTD_ITEM_END_PAGE:
        // The end repeats its page's title without using up another. The title is held in
        // page_title because groups inside the page have moved taken on in the meantime.
        if (page_title) {
          set(entry, page_title);
        } else {
          set(entry, titles[taken++]);
        }
        break;
      // A group start only reads the title and its end uses it up, so both get the same text. This
      // relies on nothing between them taking a title, so groups must not be nested in a list
      // titled here.
      case UI_CSTD_ITEM_START_COLLAPSIBLE:
      case UI_CSTD_ITEM_START_COLLAPSIBLE_2:
      case kEventsStart:
        set(entry, titles[taken]);
        break;
      case UI_CSTD_ITEM_END_COLLAPSIBLE:
      case kEventsEnd:
        set(entry, titles[taken++]);
        break;
      default:
        break;
    }
  }
}

// Answers null for a tool that is not a drilling tool, so its subtype is never used as an index
// into the drilling arrays.
CAM_items_list_s* UI_CUTTER_drill_all_items(UI_CSTD_s* dialog) {
  const ZQS::PARAM* tool = tool_of(dialog);
  if (CUTTER_ask_type(tool) != CUTTER_TYPE_DRILL) return nullptr;
  return UI_CUTTER_make_item_list(dialog, kDrillAll[drill_subtype(tool)]);
}

CAM_items_list_s* UI_CUTTER_drill_default_items(UI_CSTD_s* dialog) {
  const ZQS::PARAM* tool = tool_of(dialog);
  if (CUTTER_ask_type(tool) != CUTTER_TYPE_DRILL) return nullptr;
  return UI_CUTTER_make_item_list(dialog, kDrillDefault[drill_subtype(tool)]);
}

// The stored list comes first and is taken as it is; the test for a drilling tool is made only in
// the fallback.
CAM_items_list_s* UI_CUTTER_drill_custom_items(UI_CSTD_s* dialog) {
  if (CAM_items_list_s* list = stored_custom_list(dialog)) return list;
  return UI_CUTTER_drill_default_items(dialog);
}

// A mode other than the two named here counts as a request for the default list.
CAM_items_list_s* UI_CUTTER_ask_drill_item_list(UI_CSTD_s* dialog, int mode) {
  if (mode == UI_PARAM_LIST_AVAILABLE) return UI_CUTTER_drill_all_items(dialog);
  if (mode == UI_PARAM_LIST_CUSTOMISED) return UI_CUTTER_drill_custom_items(dialog);
  return UI_CUTTER_drill_default_items(dialog);
}

CAM_items_list_s* UI_CUTTER_ask_item_list(UI_CSTD_s* dialog, int mode) {
  if (!dialog) return nullptr;
  const int type = CUTTER_ask_type(tool_of(dialog));
  // Has to come before the row lookups: drilling tools have no rows in those tables and would get
  // null.
  if (type == CUTTER_TYPE_DRILL) return UI_CUTTER_ask_drill_item_list(dialog, mode);
  if (mode == UI_PARAM_LIST_AVAILABLE) return full_list(dialog);
  // A type without lists has no customised list either.
  if (!find_list(kDefaultLists, type, CUTTER_ask_subtype(tool_of(dialog)))) return nullptr;
  // A null from stored_custom_list covers no stored list, a damaged one and one that the checks
  // refuse. In each case control falls through to the default list, so the dialog still gets its
  // items.
  if (mode == UI_PARAM_LIST_CUSTOMISED)
    if (CAM_items_list_s* list = stored_custom_list(dialog)) return list;
  return default_list(dialog);
}
