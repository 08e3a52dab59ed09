#include "host/cam/session.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "host/context.hpp"

namespace {

struct CamSession {
  SETUP* current_setup = nullptr;
  std::vector<std::pair<int, std::string>> marks;
  int next_mark = 1;
  int run_wizard = 0;
};

CamSession& session() { return host::context().slot<CamSession>(); }

}  // namespace

SETUP* SETUP_ask_current_setup() { return session().current_setup; }
void SETUP_set_current_setup(SETUP* setup) { session().current_setup = setup; }

int ZID_arssion_set_mark(const char* name) {
  CamSession& s = session();
  s.marks.emplace_back(s.next_mark, name ? name : "");
  return s.next_mark++;
}

void ZID_arssion_undo_mark(int mark) {
  std::erase_if(session().marks, [&](const auto& m) { return m.first > mark; });
}

const char* ZID_arssion_ask_mark_name(int mark) {
  for (const auto& m : session().marks)
    if (m.first == mark) return m.second.c_str();
  return nullptr;
}

int CP_ask_run_wizard() { return session().run_wizard; }
void CP_set_run_wizard(int on) { session().run_wizard = on; }
