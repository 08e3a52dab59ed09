#include "legacy/ui_um_boundary.hpp"

#include <array>
#include <cstdint>
#include <string>

#include "host/geom/display.hpp"
#include "host/legacy/boundary_module.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/pickers.hpp"
#include "host/legacy/text.hpp"
#include "host/legacy/work_files.hpp"
#include "legacy/ui_legacy_text.hpp"

namespace {

using legacy_menu::counted;

// The MDFIL work file for one listing: released on every way out.
class NameFile {
 public:
  NameFile() {
    const int record_length = host::kNameRecordWords, fresh = 0;
    wf101("MDFIL   ", &record_length, &fresh, &channel_, &status_);
  }
  ~NameFile() {
    if (status_ != WF_OK) return;
    int status = 0;
    wf131(&channel_, &status);
  }
  NameFile(const NameFile&) = delete;
  NameFile& operator=(const NameFile&) = delete;
  bool open() const { return status_ == WF_OK; }
  const int* channel() const { return &channel_; }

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

void message(const char* text) {
  const C_MSG_PTR m = counted(text);
  gt112(&m);
}

// Writes one listing line; answers whether the listing may go on.
bool list_line(const std::string& text) {
  const int length = static_cast<int>(text.size());
  int stop = 0;
  g512(text.c_str(), &length, &stop);
  return stop == 0;
}

// The Show menu's answers (gt1050: 6 a typed name, 6 + k entry k).
constexpr int kShowOk = 3, kShowName = 6, kShowAll = 7;
constexpr int kShowNameLength = 30;

}  // namespace

void um0170() {
  const NameFile file;
  if (!file.open()) return;
  const int type = LEGACY_BOUNDARY_TYPE, all = 1;
  int count = 0, status = 0;
  um081b(file.channel(), &type, &all, &count, &status);
  if (status == 1) {
    message("No Boundaries in Part");
    return;
  }
  int open = 0;
  g510(&open);
  if (open != LISTING_OPEN) return;
  if (list_line("Boundaries") && list_line(" ")) {
    int rewind = 0;
    wf243(file.channel(), &rewind);
    for (int i = 0; i < count; ++i) {
      std::array<std::int32_t, host::kNameRecordWords> record{};
      const int size = host::kNameRecordWords;
      int words = 0, read = 0;
      WF_read_record(file.channel(), record.data(), &size, &words, &read);
      if (read != WF_OK || !list_line(host::legacy_record_name(record))) break;
    }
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
  text.replace(22, 13, "Select Method");
  title = counted(text);
  EntityList listed;
  const C_LIST choices = host::legacy::list_of("All Boundaries*");
  const C_MSG_PTR prompt = counted("Name     =  ");
  const int none = 0, flags = 193, name_length = kShowNameLength;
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
      if (added == 0) message("Name Not Found");
      listed.show();
      listed.clear();
      continue;
    }
    if (answer == kShowAll) {
      const int start = 1;
      tag_t tag = NULL_TAG;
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
