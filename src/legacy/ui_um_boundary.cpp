/*
 * Lists, hides, shows and creates the part's classic boundaries through modal legacy menus, and
 * registers these commands with two dialogs at the end. Listing and numbering both read names from
 * a work file that NameFile fills, rewinds and releases. Creating runs in CreateMenu, which starts
 * a boundary object, lets the menu answers change its members and the shared bedat settings, has
 * the legacy module complete it and starts the next one. The end of that loop goes through
 * clean_up, which deletes a boundary left unfinished. UI_UM_boundary_edit sets up bedat and the
 * module before the loop and picks the module's ending by the result.
 */
#include "legacy/ui_um_boundary.hpp"

#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "boundary/cui_bndml_geom.hpp"
#include "boundary/ui_bndman.hpp"
#include "framework/ui_cam_load_registration.hpp"
#include "framework/ui_cam_util.hpp"
#include "host/geom/display.hpp"
#include "host/geom/update.hpp"
#include "host/legacy/boundary_module.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/pickers.hpp"
#include "host/legacy/text.hpp"
#include "host/legacy/work_files.hpp"
#include "legacy/ui_legacy_text.hpp"
#include "platform/counted_text.hpp"
#include "platform/name_record.hpp"

namespace {

using legacy_menu::counted;

// The MDFIL work file for one listing: released on every way out.
class NameFile {
 public:
  // status_ starts as WF_BAD_CHANNEL and becomes WF_OK only when wf101 succeeds, so open() and the
  // destructor can tell a usable channel from a failed one.
  NameFile() {
    const int record_length = host::kNameRecordWords, fresh = 0;
    wf101("MDFIL   ", &record_length, &fresh, &channel_, &status_);
  }
  ~NameFile() {
    if (status_ != WF_OK) return;
    int status = 0;
    wf131(&channel_, &status);
  }
  // A copy would release the same channel a second time.
  NameFile(const NameFile&) = delete;
  NameFile& operator=(const NameFile&) = delete;
  bool open() const { return status_ == WF_OK; }
  // Fills the file with every object of the type: answers the count, and
  // `status` 1 when there were none.
  int fill(int type, int* status) {
    const int all = 1;
    int count = 0;
    um081b(&channel_, &type, &all, &count, status);
    // Rewinding after the write lets next_name start at the first record, so fill has to run
    // before the first next_name.
    int rewind = 0;
    wf243(&channel_, &rewind);
    return count;
  }
  // The name of the next record; false at the end.
  bool next_name(std::string* name) {
    std::array<std::int32_t, host::kNameRecordWords> record{};
    const int size = host::kNameRecordWords;
    int words = 0, read = 0;
    WF_read_record(&channel_, record.data(), &size, &words, &read);
    // Any status but WF_OK ends the reading, a read error just like the end of the file, and
    // leaves the caller's name as it was.
    if (read != WF_OK) return false;
    *name = platform::legacy_record_name(record);
    return true;
  }

 private:
  int channel_ = 0;
  int status_ = WF_BAD_CHANNEL;
};

// The entity list of the Show menu: closed on every way out.
class EntityList {
 public:
  EntityList() { LM_open_list(&list_); }
  ~EntityList() { LM_close_list(&list_); }
  EntityList(const EntityList&) = delete;
  EntityList& operator=(const EntityList&) = delete;
  void add(tag_t tag) { LM_add_to_list(&list_, &tag); }
  int count() const {
    int n = 0;
    LM_ask_list(&list_, &n, nullptr);
    return n;
  }
  // Passes the whole list on in one call. The entries stay in the list, so a caller that goes on
  // collecting has to clear it first.
  void show() const {
    int n = 0;
    const tag_t* tags = nullptr;
    LM_ask_list(&list_, &n, &tags);
    gt315(&n, tags);
  }
  void clear() { LM_clear_list(&list_); }

 private:
  int list_ = 0;
};

// Writes one listing line; answers whether the listing may go on.
bool list_line(const std::string& text) {
  const int length = static_cast<int>(text.size());
  int stop = 0;
  g512(text.c_str(), &length, &stop);
  return stop == 0;
}

// The number after a leading "B" (as far as digits go); -1 when there is
// none or it does not fit an int below INT_MAX (its successor must fit).
int boundary_number(const std::string& name) {
  // "B12" gives 12 and "B7-A" gives 7, while "B" and "BX" give -1.
  if (name.size() < 2 || name[0] != 'B' || name[1] < '0' || name[1] > '9') return -1;
  long long value = 0;
  for (std::size_t i = 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    value = value * 10 + (name[i] - '0');
    // Testing after each digit keeps value far inside the range of long long, however long the
    // name is. The largest number accepted is 2147483646, whose successor is still an int.
    if (value >= INT_MAX) return -1;
  }
  return static_cast<int>(value);
}

// The Show menu's answers (gt1050: 6 a typed name, 6 + k entry k).
constexpr int kShowOk = 3, kShowName = 6, kShowAll = 7;

}  // namespace

void um0170() {
  NameFile file;
  if (!file.open()) return;
  int status = 0;
  const int count = file.fill(LEGACY_BOUNDARY_TYPE, &status);
  // Tested before g510, so that a part without boundaries opens no listing window.
  if (status == 1) {
    legacy_menu::show("No Boundaries in Part");
    return;
  }
  int open = 0;
  g510(&open);
  // This return has to stay ahead of g511, which closes only a listing that was opened.
  if (open != LISTING_OPEN) return;
  if (list_line("Boundaries") && list_line(" ")) {
    std::string name;
    // The loop ends at the count, at the first failed read or when the listing asks to stop; each
    // of these ways still reaches g511.
    for (int i = 0; i < count && file.next_name(&name); ++i)
      if (!list_line(name)) break;
  }
  g511();
}

void UI_UM_boundary_select_entities() {
  b120();
  const int boundary = LEGACY_BOUNDARY_TYPE;
  b123(&boundary);
  const int flags = 0x2001000, accepted = 5;
  int answer = 0;
  b108("Hide Boundary  ", &flags, &answer);
  if (answer != accepted) return;
  int count = 0;
  b231(&count);
  gt30b(&count);
  const tag_t wcs = WCS_ask_object();
  for (int i = 0; i < count; ++i) {
    tag_t tag = NULL_TAG;
    // Each b232 call gives the next selected object, so it is called exactly once per pass. gt310
    // runs for every object, gt314 only for those that pass the test below.
    b232(&tag);
    gt310(&tag);
    int type = 0, subtype = 0;
    rm515(&tag, &type, &subtype);
    if (type == LEGACY_BOUNDARY_TYPE && tag != wcs) gt314(&tag);
  }
  gt30e();
  cg009();
  b233();
}

void UI_UM_boundary_show_select_method() {
  // "Show Boundary" in a 21-character field, then "Select Method" as the cue.
  C_MSG_PTR title = counted(legacy_menu::field("Show Boundary", 41));
  const int after = 21, star = '*';
  xlas(&title, &after, &star);
  std::string text = legacy_menu::text_of(&title);
  // The star stands at index 21, so the cue starts at index 22, and 13 is the length of "Select
  // Method". The text must have at least 22 characters here, or replace throws.
  text.replace(22, 13, "Select Method");
  title = counted(text);
  EntityList listed;
  const C_LIST choices = platform::list_of("All Boundaries*");
  const C_MSG_PTR prompt = counted("Name     =  ");
  const int none = 0, flags = 193, name_length = legacy_menu::kObjectNameLength;
  // Only a typed name brings the menu up again. The other answers return, and the destructor of
  // EntityList closes the list.
  for (;;) {
    int answer = 0;
    C_MSG_PTR name{};
    gt1050(&title, &choices, &none, &flags, &name_length, &prompt, &answer, &name);
    if (answer == kShowOk) {
      listed.show();
      return;
    }
    if (answer == kShowName) {
      const std::string typed = legacy_menu::text_of(&name);
      const int length = static_cast<int>(typed.size());
      int added = 0;
      // at111 takes the previous match in tag and puts the next one there, so tag starts as
      // NULL_TAG and must not be changed inside the loop. Several objects can carry the same name,
      // and each match that passes both checks is added.
      for (tag_t tag = NULL_TAG;;) {
        at111(typed.c_str(), &length, &tag);
        if (tag == NULL_TAG) break;
        int exists = 0, status = 1;
        es0007(&tag, &exists);
        b236(&tag, &status);
        if (exists == 1 && status == 0) {
          listed.add(tag);
          ++added;
        }
      }
      if (added == 0) legacy_menu::show("Name Not Found");
      listed.show();
      // Emptied so that the next typed name shows its own matches alone.
      listed.clear();
      continue;
    }
    if (answer == kShowAll) {
      const int start = 1;
      tag_t tag = NULL_TAG;
      // The first es0065 call starts the walk through the object range with 1; the calls at the
      // end of the body go on with 2 from the current tag until it becomes NULL_TAG.
      for (es0065(&start, acom().object_range, &tag); tag != NULL_TAG;) {
        int exists = 0;
        es0007(&tag, &exists);
        if (exists == 1) listed.add(tag);
        const int next = 2;
        es0065(&next, acom().object_range, &tag);
      }
      listed.show();
      return;
    }
    // Back, Cancel, the alternate action and anything else end the menu.
    return;
  }
}

int UI_UM_next_boundary_number() {
  int next = 1;
  NameFile file;
  // Without a work file the numbering falls back to 1.
  if (!file.open()) return next;
  int status = 0;
  const int count = file.fill(LEGACY_BOUNDARY_TYPE, &status);
  std::string name;
  for (int i = 0; i < count && file.next_name(&name); ++i) {
    const int number = boundary_number(name);
    // Keeps one above the highest number and fills no gaps: B1, B7 and SLOT give 8.
    if (number >= next) next = number + 1;
  }
  return next;
}

namespace {

// Create-menu answers (b218: 5 a pick, 6 + k entry k).
enum CreateAnswer : int {
  // Back, Cancel and OK are also the values handed out as the result, so they must stay 1, 2 and
  // 3. The values from kCreateChaining on follow the order of items_: item 1 answers 7, item 4
  // answers 10.
  kCreateBack = 1,
  kCreateCancel = 2,
  kCreateOk = 3,
  kCreateChangeName = 4,
  kCreatePick = 5,
  kCreatePickToo = 6,
  kCreateChaining = 7,
  kCreateToolPosition = 8,
  kCreatePlane = 9,
  kCreateType = 10,
};
constexpr int kNameLength = 20;
constexpr int kSelectFlags = 0x146 | 0x8000;
constexpr int kChainFlags = 0x146;
// These tables are indexed by the stored settings: tool_position 0 is On and boundary_type 0 is
// Closed. plane_choice_ counts from 1, so it is lowered by 1 before the lookup.
constexpr const char* kToolPositions[] = {"On", "Tanto"};
constexpr const char* kPlaneChoices[] = {"XC-YC", "User Defined"};
constexpr const char* kBoundaryTypes[] = {"Closed", "Open"};
constexpr int kItemWidth = 40;

// One run of the create menu, holding the boundary under construction and what Back needs to undo
// its members. The result pointer must not be null, whereas the counter may be. Tool position,
// type and plane live in the shared bedat, so changes to them outlast the object.
class CreateMenu {
 public:
  CreateMenu(int* counter, int* result) : counter_(counter), result_(result) {}

  // The result starts as OK, so it has a valid value even before the first answer. The next number
  // is read from the part once, and make counts it up from there.
  void run() {
    *result_ = kCreateOk;
    ccd_ftn_ask_bnd_typ(&b_.boundary_type);
    be109(&b_.boundary_type);
    next_ = UI_UM_next_boundary_number();
    globap().next_boundary_number = next_;
    for (;;) {
      start_boundary();
      switch (edit_boundary()) {
        case Outcome::kMade:
          continue;
        case Outcome::kNotMade:
          clean_up(false);
          return;
        case Outcome::kLeft:
          clean_up(true);
          return;
      }
    }
  }

 private:
  enum class Outcome { kMade, kNotMade, kLeft };

  // Creates the boundary object before the user has picked anything, so leaving the menu at once
  // still leaves an object for clean_up to remove. The plane choice and the bedat settings carry
  // over from the boundary before.
  void start_boundary() {
    boundary_ = NULL_TAG;
    count_ = 0;
    chain_start_ = 0;
    const int one = 1;
    es1400(&boundary_);
    es0040(&boundary_, &one);
    es1401(&boundary_, &b_.boundary_type, b_.plane_matrix, b_.plane_origin, b_.tolerances, b_.creation_data);
    items_ = legacy_menu::ItemList(kItemWidth);
    items_.add("Chaining");
    build_items();
  }

  // Renews items 2 to 4 after a setting has changed; item 1, Chaining, shows no value.
  void build_items() {
    using legacy_menu::fill;
    using legacy_menu::word;
    items_.set(2, fill("Tool Position  - %C", {word(legacy_menu::word_of(kToolPositions, b_.tool_position))}));
    items_.set(3, fill("Boundary Plane - %C", {word(legacy_menu::word_of(kPlaneChoices, plane_choice_ - 1))}));
    items_.set(4, fill("Boundary Type  - %C", {word(legacy_menu::word_of(kBoundaryTypes, b_.boundary_type))}));
  }

  // Shows the menu until the boundary is completed or the menu is left. Title and selection filter
  // are renewed on every pass, because the answers change the name and the member count, and
  // chain() changes the filter. With two members the title asks for object 3.
  Outcome edit_boundary() {
    for (;;) {
      // The default name follows next_, for example B4 for 4, until ask_name sets a name for this
      // boundary.
      if (!custom_name_) name_ = "B" + std::to_string(next_);
      const C_MSG_PTR title = counted(legacy_menu::fill("Create Boundary %C*Select Object - %I*Change Name",
                                                        {name_, std::to_string(count_ + 1)}));
      restrict_selection();
      const int none = -1, flags = kSelectFlags;
      int answer = 0;
      tag_t entity = NULL_TAG;
      double position[3] = {};
      b218(&title, items_.get(), &none, &flags, &answer, &entity, position);
      // Picks and menu entries leave the result as it was; only Back, Cancel and OK replace it.
      if (answer >= kCreateBack && answer <= kCreateOk) *result_ = answer;
      switch (answer) {
        case kCreateBack:
          if (!step_back()) return Outcome::kLeft;
          break;
        case kCreateCancel:
          return Outcome::kLeft;
        case kCreateOk:
          if (!make()) return Outcome::kNotMade;
          return Outcome::kMade;
        case kCreatePick:
        case kCreatePickToo:
          if (entity != NULL_TAG) add_pick(entity, position);
          break;
        case kCreateChaining:
          if (!chain()) return Outcome::kLeft;
          break;
        case kCreateToolPosition:
          // Switches between 0 and 1, which relies on the stored value being one of the two.
          b_.tool_position = 1 - b_.tool_position;
          build_items();
          break;
        case kCreatePlane:
          if (!ask_plane()) return Outcome::kLeft;
          break;
        case kCreateType:
          b_.boundary_type = 1 - b_.boundary_type;
          build_items();
          break;
        default:
          // Change Name, and any answer not handled above, asks for a name.
          ask_name();
          break;
      }
    }
  }

  static void restrict_selection() {
    b120();
    for (const int type : {3, 5, 6, 9}) b123(&type);
    for (const int code : {11, 73}) b1271(&code);
  }

  // Back: the last chain, else the last member; answers false when there
  // was no member to take back (the menu is left).
  bool step_back() {
    if (chain_start_ > 0) {
      // With chain_start_ 3 and count_ 5, members 5, 4 and 3 go and count_ becomes 2. Going
      // downwards keeps the numbers of the members still to be removed valid. If the chain added
      // nothing, the loop does not run and Back merely forgets the chain.
      for (int member = count_; member >= chain_start_; --member) remove_member(member);
      count_ = chain_start_ - 1;
      chain_start_ = 0;
      return true;
    }
    if (count_ == 0) return false;
    remove_member(count_);
    --count_;
    return true;
  }

  // The entity is read before its member is deleted, since the number no longer leads to it
  // afterwards. be107 is asked after the deletion, so its answer concerns the boundary without
  // this member; the same entity can still be in it at another place.
  void remove_member(int member) {
    tag_t entity = NULL_TAG;
    es1414(&boundary_, &member, &entity);
    es1435(&boundary_, &member);
    int state = 0;
    be107(&boundary_, &entity, &state);
    if (state == 2) gt310(&entity);
  }

  void add_pick(tag_t entity, const double position[3]) {
    if (count_ > 0) {
      tag_t last = NULL_TAG;
      es1414(&boundary_, &count_, &last);
      // Only the last member is compared: A, B, A is accepted, A, A is refused.
      if (last == entity) {
        legacy_menu::show("Object Cannot Be Selected Twice in a Row");
        return;
      }
    }
    // A single pick ends the chain, so the next Back takes back this pick alone.
    chain_start_ = 0;
    int view = 0;
    double matrix[9] = {};
    dsp599(&view);
    dsp412(&view, matrix);
    gt311(&entity);
    be101(&boundary_, &entity, position);
    ++count_;
  }

  bool chain() {
    // Noted before be106 changes count_: with two members present, the chain starts at member 3.
    chain_start_ = count_ + 1;
    const int solid_topology = 73;
    b1261(&solid_topology);
    const C_MSG_PTR title = counted("Create Boundary");
    const int flags = kChainFlags;
    int answer = 0;
    be106(&title, &boundary_, &flags, &count_, &answer);
    // After Back from chaining there is no chain to undo as a whole, so a later Back removes one
    // member at a time.
    if (answer == kCreateBack) chain_start_ = 0;
    if (answer == kCreateCancel) {
      *result_ = kCreateCancel;
      return false;
    }
    return true;
  }

  bool ask_plane() {
    // The constructor takes the title as counted text and the module's two
    // menu-state words.
    C_MSG_PTR title = counted("Boundary Plane");
    int state[LEGACY_MENU_STATE_WORDS] = {};
    mbtex(state);
    int response = 0;
    double matrix[9] = {}, origin[3] = {};
    UI_CAM_plane_contructor(reinterpret_cast<int*>(&title), state, &response, matrix, origin);
    // Back keeps the former plane and returns to the create menu, while Cancel leaves that menu
    // too. bedat is written only after both tests.
    if (response == kCreateBack) return true;
    if (response == kCreateCancel) return false;
    std::copy(matrix, matrix + 9, b_.plane_matrix);
    std::copy(origin, origin + 3, b_.plane_origin);
    plane_choice_ = 2;
    build_items();
    return true;
  }

  void ask_name() {
    const C_MSG_PTR title = counted("Enter Boundary Name");
    const int length = kNameLength;
    for (;;) {
      int answer = 0;
      C_MSG_PTR text{};
      at110(&title, &length, &answer, &text);
      std::string typed = legacy_menu::text_of(&text);
      // Leaving the entry or typing nothing keeps the present name.
      if (answer != legacy_menu::kEntered || typed.empty()) return;
      // A name with '*' would split the title "Create Boundary %C*..." and
      // the boundary lists: refused as the other typed names are.
      if (!legacy_menu::accept_typed_name(typed, "Boundary Name")) continue;
      const int typed_length = static_cast<int>(typed.size()), type = LEGACY_BOUNDARY_TYPE;
      tag_t existing = NULL_TAG;
      // Only boundaries are searched, so a name used by another type of object does not count as
      // taken.
      um0998(typed.c_str(), &typed_length, &type, &existing);
      if (existing != NULL_TAG) {
        legacy_menu::show("Name Already Exists ");
        continue;
      }
      name_ = typed;
      // Keeps edit_boundary from putting the default name back on its next pass.
      custom_name_ = true;
      return;
    }
  }

  // OK: the module completes the boundary. Answers false when it could not.
  bool make() {
    const int option = 1;
    int report = 0;
    be104(&b_, &option, &report);
    if (report != 0) {
      // Report 1 asks for an update, which clean_up runs later; every report other than 0 ends the
      // create loop.
      if (report == 1) update_needed_ = true;
      return false;
    }
    if (counter_) ++*counter_;
    gt319();
    const int length = static_cast<int>(name_.size());
    BND_legacy_set_name(&boundary_, name_.c_str(), &length);
    // Only a default name uses up a number: after B4 the next one is B5, but after a boundary
    // named by the user it is still B4. The shared counter in globap is kept equal to next_.
    if (!custom_name_) globap().next_boundary_number = ++next_;
    custom_name_ = false;
    // The finished boundary is forgotten here, so nothing later in this class can change or delete
    // it.
    boundary_ = NULL_TAG;
    return true;
  }

  // The end of the menu. A boundary still under construction goes unless
  // the module listed it, also when the module failed to complete it (else
  // a boundary the module never took would stay in the part).
  void clean_up(bool left_by_user) {
    if (left_by_user) {
      globat().boundary_menu_left = 1;
      gt319();
    }
    if (boundary_ != NULL_TAG && !listed_by_module(boundary_)) {
      // This only logs the deletion; UPDATE_do_update below carries it out, hence the flag.
      UPDATE_log_entity_to_delete(boundary_);
      update_needed_ = true;
    }
    acom().boundary_active = 0;
    // Also runs when make asked for an update and there is nothing to delete.
    if (update_needed_) UPDATE_do_update();
  }

  static bool listed_by_module(tag_t boundary) {
    int count = 0;
    be222(&count);
    // The module's list is numbered from 1.
    for (int k = 1; k <= count; ++k) {
      tag_t listed = NULL_TAG;
      be221(&k, &listed);
      if (listed == boundary) return true;
    }
    return false;
  }

  bedat_s& b_ = bedat();
  int* counter_;
  int* result_;
  int next_ = 1;
  // Counts from 1: 1 is XC-YC, 2 is User Defined.
  int plane_choice_ = 1;
  tag_t boundary_ = NULL_TAG;
  int count_ = 0;
  // Number of the first member of the last chain, counted from 1; 0 when Back should remove a
  // single member.
  int chain_start_ = 0;
  bool custom_name_ = false;
  bool update_needed_ = false;
  std::string name_;
  legacy_menu::ItemList items_{kItemWidth};
};

}  // namespace

// The boundary manager's road passes mode 1 alone: the mode is not read.
void UI_UM_boundary_create_loop(int* /*mode*/, int* counter, int* result) {
  int ignored = 0;
  // CreateMenu writes its result without a test, so a null pointer is replaced by a local.
  if (!result) result = &ignored;
  CreateMenu(counter, result).run();
}

void UI_UM_boundary_edit() {
  bedat_s& b = bedat();
  // Set before be109 passes the type on, so each Create starts from these values whatever was
  // chosen last time.
  b.tool_position = 1;
  b.boundary_type = 0;
  be109(&b.boundary_type);
  be200();
  be210();
  be211();
  int mode = 1, counter = 0, result = 0;
  UI_UM_boundary_create_loop(&mode, &counter, &result);
  // The create loop's result selects the module's ending. Cancel returns at once and skips the two
  // closing calls, which Back and OK share.
  if (result == kCreateBack) {
    be212();
  } else if (result == kCreateCancel) {
    be108(&result);
    return;
  } else {
    be111();
  }
  d7390();
  const int one = 1;
  k1402(&one);
}

namespace {

// "List Boundaries" of the Boundary Geometry dialog lists the part's
// boundaries with um0170.
const UI_CAM_load_registration boundary_list_registration{[] { cui_bndml_register_list_boundaries(um0170); },
                                                          [] { cui_bndml_register_list_boundaries(nullptr); }};

// The Boundary Manager's Create, Hide, Show and List.
constexpr UI_BNDMAN_actions_s kBoundaryManagerActions{UI_UM_boundary_edit, UI_UM_boundary_select_entities,
                                                      UI_UM_boundary_show_select_method, um0170};
// The actions are registered by address, so the table has to be a static object; registering null
// takes them back.
const UI_CAM_load_registration boundary_manager_registration{
    [] { UI_BNDMAN_register_actions(&kBoundaryManagerActions); }, [] { UI_BNDMAN_register_actions(nullptr); }};

}  // namespace
