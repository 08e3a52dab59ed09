// Tool Path Visualization's IPW save at the end of an operation's path: the
// IPW grid kept with the path, the component part faceted, saved and
// unloaded, the messages of a missing component and of an error, and the
// one question that turns the preference on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/cam/facets.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/ipw_save.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/visualize.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/part.hpp"
#include "host/part_file.hpp"
#include "host/parts.hpp"
#include "host/ring.hpp"
#include "host/toolkit/message.hpp"
#include "path_events.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"
#include "toolpath/ui_verify_utils.hpp"
#include "verify_fixture.hpp"

namespace verify_save_test {
namespace {

using host::testing::motion_event;

std::string save_read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool save_status_has(std::size_t from, const std::string& text) {
  const auto& log = host::status_area_log();
  for (std::size_t i = from; i < log.size(); ++i)
    if (log[i] == text) return true;
  return false;
}

class VerifySaveTest : public verify_testing::VerifyFixture {
 protected:
  VerifySaveTest() {
    if (PART_ask_work_part() == NULL_TAG) host::geom::set_work_part("sample_block.prt");
    host::cam::set_ipw_component_directory(host::temp_directory().string());
  }
  void done(UI_VERIFY_s* v) {
    UI_VERIFY__end(v);
    UI_VERIFY_destroy(v);
    made.erase(std::find(made.begin(), made.end(), v));
  }

  // A visualisation of the cavity milling operation on a page.
  UI_VERIFY_s* on_page(int page) {
    UI_VERIFY_s* v = UI_VERIFY_create(pool);
    made.push_back(v);
    UI_VERIFY_add_object(v, o.cavity_mill);
    v->vcr_base = UI_VERIFY_kVcrBaseWithoutStatic;
    v->prefs = UI_VERIFY__read_preferences(v);
    v->prefs->ipw_res_fast = 20, v->prefs->min_box_fast = 3;
    v->prefs->ipw_res_normal = 100, v->prefs->min_box_normal = 2;
    v->prefs->ipw_res_fine = 200, v->prefs->min_box_fine = 1;
    v->page = page;
    v->speed = 10;
    v->ipw_resolution = 1;
    v->displayed_level = -1;
    v->removal_available = 1;
    v->collisions = RING_create_in_pool_private(pool, __FILE__, __LINE__);
    UI_VERIFY__make_current(v, v->objects->first);
    EXPECT_EQ(UI_VERIFY__load_operation(v), 1);
    return v;
  }
  // The 2D engine holds a workpiece (the block's box).
  static void engine_workpiece() {
    const double lower[3] = {0, 0, 0}, upper[3] = {100, 80, 30};
    MKTK_model_s* model = MKTK_CreateModel(nullptr, lower, upper, 20, 3);
    ASSERT_NE(model, nullptr);
    const std::vector<std::uint8_t> bytes = MKTK_SaveModel(model);
    MKTK_DeleteModel(model);
    ASSERT_EQ(NCHSC_initIPW_dynamic(bytes.data(), int(bytes.size()), 6, 0.0, 0.0), 0);
  }
  // The 3D page's milling model of the operation, cut by one plunge.
  static void milling_model(UI_VERIFY_s* v) {
    ASSERT_NE(UI_VERIFY__create_model(v, v->current_oper, 0), nullptr);
    PATH_event_s event = motion_event(PATH_MOTION_CUT, 20, 60, 25);
    const double from[3] = {20, 60, 40}, to[3] = {20, 60, 25}, axis[3] = {0, 0, 1};
    std::memcpy(v->last_position, from, sizeof from);
    std::memcpy(v->last_axis, axis, sizeof axis);
    v->model_current = 1;
    UI_VERIFY__remove_material(&event, 0, 0, 1, to, axis, nullptr, nullptr, false, v);
  }
};

// ---- what is kept ------------------------------------------------------------------------

TEST_F(VerifySaveTest, GridAndComponentAsATableOverPageAndChoices) {
  struct Case {
    const char* name;
    bool in_3d;
    int generate_2d;
    int save_component;
    int ipw_save;
    bool grid;
    bool component;
  };
  const Case cases[] = {
      {"3D Save as Component: component only", true, 0, 0, 2, false, true},
      {"2D, toggle off, IPW None: grid only", false, 1, 0, 0, true, false},
      {"2D, toggle on: grid and component", false, 2, 1, 0, true, true},
      {"2D, toggle off, IPW Save as Component: grid and component", false, 3, 0, 2, true, true},
      {"3D Save: grid only", true, 0, 1, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OPR_edit_path_state(o.cavity_mill).ipw_state = 0;
    UI_VERIFY_s* v = on_page(c.in_3d ? UI_VERIFY_3D : UI_VERIFY_2D);
    if (c.in_3d)
      milling_model(v);
    else
      engine_workpiece();
    v->generate_ipw_2d = c.generate_2d;
    v->save_ipw_component = c.save_component;
    v->ipw_save = c.ipw_save;
    PARAM* op = o.cavity_mill;
    const int brackets = host::cam::change_brackets_begun();
    const int ended = host::cam::change_brackets_ended();
    const int saves = host::cam::ipw_component_saves();
    const tag_t body_before = OPR_ask_ipw_facet_body(op);
    const int loaded = host::parts::loaded_beside_work_part();
    const std::size_t status = host::status_area_log().size();
    UI_VERIFY__save_ipw(v, op, c.in_3d);

    // The grid: the exported bytes with the path, state 2, save flag cleared,
    // inside one change bracket, every export buffer given back.
    EXPECT_EQ(host::cam::ipw_grid_size(op) > 1, c.grid);
    EXPECT_EQ(host::cam::change_brackets_begun() - brackets, c.grid ? 1 : 0);
    EXPECT_EQ(host::cam::change_brackets_ended() - ended, c.grid ? 1 : 0);
    EXPECT_EQ(OPR_ask_path_state(op).ipw_state, c.grid ? 2 : 0);
    EXPECT_EQ(PATH_ask_save_flag(op), !c.grid);
    EXPECT_EQ(host::cam::engine_2d_exports_outstanding(), 0);
    if (c.grid && !c.in_3d) {
      // The grid holds the engine's workpiece: it loads back.
      MKTK_model_s* back = MKTK_LoadModel(PATH_ask_ipw_grid(op)->buffer().data(), PATH_ask_ipw_grid(op)->buffer().size());
      EXPECT_NE(back, nullptr);
      MKTK_DeleteModel(back);
    }

    // The component: faceted, saved as a part file with the facet body,
    // unloaded, and the directory in the status area.
    EXPECT_EQ(host::cam::ipw_component_saves() - saves, c.component ? 1 : 0);
    EXPECT_EQ(host::parts::loaded_beside_work_part(), loaded) << "the component part is unloaded";
    const std::string file = host::cam::ipw_component_file(op);
    if (c.component) {
      ASSERT_FALSE(file.empty());
      const tag_t body = OPR_ask_ipw_facet_body(op);
      ASSERT_NE(body, NULL_TAG);
      EXPECT_GT(FACET_ask_facet_count(body), 0);
      const std::string text = save_read_file(file);
      EXPECT_EQ(text.rfind("units = metric\n[facet_body " + std::to_string(body) + "]\n", 0), 0u) << text.substr(0, 80);
      EXPECT_NE(text.find("facets = " + std::to_string(FACET_ask_facet_count(body)) + "\n"), std::string::npos);
      // Read back through the part loader's header reader.
      PFEDIT_part_s* header_part = nullptr;
      ASSERT_EQ(PFEDIT_open_part(file.c_str(), &header_part), 0);
      PFEDIT_header_s header;
      EXPECT_EQ(PFEDIT_ask_header_info(header_part, &header), 0);
      EXPECT_EQ(header.units, PART_UNITS_MM);
      PFEDIT_close_part(header_part);
      EXPECT_TRUE(save_status_has(status, "Part sucessfully saved in " + host::temp_directory().string()));
      std::filesystem::remove(file);
    } else {
      EXPECT_EQ(OPR_ask_ipw_facet_body(op), body_before) << "no new body registered";
    }
    // The next case starts on a fresh state: a grid kept here is cut to one
    // byte (a grid the next case stores is larger).
    done(v);
    OPR_begin_change(op);
    PATH_set_save_flag(op, true);
    if (ZQS::PATH_ipw_grid* grid = PATH_ask_ipw_grid(op)) {
      const unsigned char one = 0;
      grid->set_buffer(&one, 1);
    }
    OPR_end_change(op);
  }
}

TEST_F(VerifySaveTest, NothingToExportOrATurningOrMissingDisplayEndsTheSave) {
  // 2D without an engine workpiece: size 0, nothing stored even with the toggle on.
  {
    UI_VERIFY_s* v = on_page(UI_VERIFY_2D);
    v->generate_ipw_2d = 1;
    v->save_ipw_component = 1;
    UI_VERIFY__save_ipw(v, o.cavity_mill, false);
    EXPECT_EQ(PATH_ask_ipw_grid(o.cavity_mill), nullptr);
    EXPECT_EQ(host::cam::ipw_component_file(o.cavity_mill), "");
    EXPECT_EQ(host::cam::change_brackets_begun(), 0);
    done(v);
  }
  // 3D Save without a display object.
  {
    UI_VERIFY_s* v = on_page(UI_VERIFY_3D);
    v->ipw_save = 1;
    ASSERT_EQ(UI_VERIFY__current_display(v), nullptr);
    UI_VERIFY__save_ipw(v, o.cavity_mill, true);
    EXPECT_EQ(PATH_ask_ipw_grid(o.cavity_mill), nullptr);
    EXPECT_EQ(host::cam::ipw_component_saves(), 0);
  }
}

TEST_F(VerifySaveTest, AMissingComponentAndAFacetingErrorKeepTheGrid) {
  // No component part: the status-area message, no error, the grid stays.
  {
    UI_VERIFY_s* v = on_page(UI_VERIFY_2D);
    engine_workpiece();
    v->generate_ipw_2d = 1;
    v->save_ipw_component = 1;
    host::cam::set_ipw_component_possible(false);
    const std::size_t status = host::status_area_log().size();
    const std::size_t log = host::context().log().size();
    UI_VERIFY__save_ipw(v, o.cavity_mill, false);
    EXPECT_TRUE(save_status_has(status, "Failed to load or create component for ipw, work part used."));
    EXPECT_GT(host::cam::ipw_grid_size(o.cavity_mill), 0);
    EXPECT_EQ(host::cam::ipw_component_saves(), 0);
    EXPECT_EQ(host::context().log().size(), log) << "a missing component is no error";
    host::cam::set_ipw_component_possible(true);
    done(v);
  }
  // An error while faceting: reported, the grid stays, the part is not left loaded.
  {
    UI_VERIFY_s* v = on_page(UI_VERIFY_2D);
    engine_workpiece();
    v->generate_ipw_2d = 1;
    v->save_ipw_component = 1;
    const int loaded = host::parts::loaded_beside_work_part();
    host::cam::fail_next_facet_export(1234567);
    const std::size_t log = host::context().log().size();
    EXPECT_NO_THROW(UI_VERIFY__save_ipw(v, o.cavity_mill, false));
    EXPECT_GT(host::cam::ipw_grid_size(o.cavity_mill), 0);
    EXPECT_EQ(host::cam::ipw_component_saves(), 0);
    EXPECT_EQ(host::parts::loaded_beside_work_part(), loaded);
    bool reported = false;
    for (std::size_t i = log; i < host::context().log().size(); ++i)
      reported = reported || host::context().log()[i].find("1234567") != std::string::npos;
    EXPECT_TRUE(reported) << "the error is reported";
  }
}

TEST_F(VerifySaveTest, TheComponentFileIsNeverWrittenThroughALink) {
  UI_VERIFY_s* v = on_page(UI_VERIFY_3D);
  milling_model(v);
  v->ipw_save = 2;
  // Where the component's file would go, a link to a file of the user's.
  UI_VERIFY__save_ipw(v, o.cavity_mill, true);
  const std::string file = host::cam::ipw_component_file(o.cavity_mill);
  ASSERT_FALSE(file.empty());
  std::filesystem::remove(file);
  const std::string target = (host::temp_directory() / "precious.txt").string();
  { std::ofstream(target) << "keep me"; }
  std::filesystem::create_symlink(target, file);
  const int saves = host::cam::ipw_component_saves();
  const std::size_t status = host::status_area_log().size();
  UI_VERIFY__save_ipw(v, o.cavity_mill, true);
  EXPECT_EQ(host::cam::ipw_component_saves(), saves);
  EXPECT_TRUE(save_status_has(status, "Failed to load or create component for ipw, work part used."));
  EXPECT_EQ(save_read_file(target), "keep me");
  EXPECT_TRUE(std::filesystem::is_symlink(file));
}

// ---- the preference question -------------------------------------------------------------

TEST_F(VerifySaveTest, ThePreferenceQuestionIsAskedAtMostOncePerProcess) {
  // The flag is never reset while the library is loaded: this test walks
  // the whole sequence (no other test turns the toggle through the callback).
  ASSERT_FALSE(UI_VERIFY__save_component_question_asked());
  UI_VERIFY_s* v = on_page(UI_VERIFY_2D);
  // With the preference on it never asks.
  CP_set_save_ipw_facet_model(true);
  EXPECT_EQ(UI_VERIFY__save_component_cb(nullptr, v, 1), 0);
  EXPECT_EQ(v->save_ipw_component, 1);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_FALSE(UI_VERIFY__save_component_question_asked());
  // Off: turning the toggle off never asks; on asks once; the answer No leaves the preference off.
  CP_set_save_ipw_facet_model(false);
  EXPECT_EQ(UI_VERIFY__save_component_cb(nullptr, v, 0), 0);
  EXPECT_EQ(v->save_ipw_component, 0);
  EXPECT_TRUE(ui.messages().empty());
  ui.answer("&No");
  EXPECT_EQ(UI_VERIFY__save_component_cb(nullptr, v, 1), 0);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Save IPW as Component");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{
                                        "The preference to save the IPW in\na separate part file is not yet set.",
                                        "Do you want to turn it on?"}));
  EXPECT_EQ(ui.messages()[0].buttons, (std::vector<std::string>{"&Yes", "&No"}));
  EXPECT_FALSE(CP_ask_save_ipw_facet_model());
  EXPECT_TRUE(UI_VERIFY__save_component_question_asked());
  // The second time, whatever the first answer, no question.
  EXPECT_EQ(UI_VERIFY__save_component_cb(nullptr, v, 0), 0);
  EXPECT_EQ(UI_VERIFY__save_component_cb(nullptr, v, 1), 0);
  EXPECT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(v->save_ipw_component, 1);
  EXPECT_FALSE(CP_ask_save_ipw_facet_model());
}

TEST_F(VerifySaveTest, TheGridChangesOnlyInsideTheChangeBracket) {
  PARAM* op = o.cavity_mill;
  const int state = OPR_ask_path_state(op).ipw_state;
  ZQS::PATH_ipw_grid* grid = ZQS::PATH_ipw_gridFactory::object(op);
  EXPECT_EQ(ZQS::PATH_ipw_gridFactory::object(op), grid) << "one grid per operation";
  const unsigned char bytes[3] = {1, 2, 3};
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"buffer", [&] { grid->set_buffer(bytes, 3); }},
      {"state", [&] { PATH_set_ipw_state(op, 2); }},
      {"save flag", [&] { PATH_set_save_flag(op, false); }},
      {"end without begin", [&] { OPR_end_change(op); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.change();
      ADD_FAILURE() << "changed outside the bracket";
    } catch (const host::Error& error) {
      EXPECT_EQ(error.code(), OPR_kChangeBracketError);
    }
  }
  EXPECT_TRUE(grid->buffer().empty());
  EXPECT_EQ(OPR_ask_path_state(op).ipw_state, state);
  EXPECT_TRUE(PATH_ask_save_flag(op));
  OPR_begin_change(op);
  grid->set_buffer(bytes, 3);
  EXPECT_THROW(grid->set_buffer(nullptr, 3), host::Error);
  EXPECT_THROW(grid->set_buffer(bytes, 0), host::Error);
  OPR_end_change(op);
  EXPECT_EQ(grid->buffer(), (std::vector<unsigned char>{1, 2, 3}));
}

}  // namespace
}  // namespace verify_save_test
