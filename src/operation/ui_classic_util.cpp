#include "operation/ui_classic_util.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/ui_cam_answers.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/message.hpp"
#include "platform/counted_text.hpp"

namespace {

// --- Library Retrieval Options ----------------------------------------------

constexpr int kAutoScale = 0;
constexpr int kNoScale = 1;

// --- Geometry Interface file dialog -------------------------------------------

constexpr int kGeometryToReadKind = 2126;
constexpr int kModeOffset = 100;
constexpr int kAnswerLeft = 2;
constexpr int kAnswerAccepted = 3;
constexpr int kAnswerReplace = 6;
constexpr int kAnswerAppend = 7;
// The choices offered for a file that exists, as the menu shows them.
constexpr const char* kExistsChoices = "Use Other Name*                    Replace It*                    Append To It*";
constexpr const char* kExistsTitle = "File Exists";
// The name typed into the box must fit a file-name record (as FSPEC_set
// fills one, never cut) and the caller's counted text alike; the box refuses
// a longer one.
constexpr int kPathRoom = (FSPEC_MAX_LENGTH - 1) < C_MSG_CHARS ? FSPEC_MAX_LENGTH - 1 : C_MSG_CHARS;

enum class Verdict { Accept, Again, Leave };

// Mode 2: the file must exist; mode 3: it must be possible to write it. The
// checks open the file and close it again; an existing file is opened so that
// nothing of it is lost (for reading, or for writing after what it holds), a
// new one made for the check is deleted again.
int check_readable(const FSPEC* path_name) {
  const int none = 0, read = FM_READ, keep = 0;
  int unit = 0, status = 0, close_status = 0;
  fm1000(path_name, &read, &unit, &status);
  if (status < 0) return status;
  fm1400(&unit, &keep, &close_status);
  return close_status < 0 ? close_status : none;
}

int check_writable(const FSPEC* path_name) {
  const int no_type = 0;
  int exists = 0;
  fm1500(path_name, &no_type, &exists);
  if (exists < 0) return exists;
  const int open_mode = exists == FM_OK ? FM_APPEND : FM_WRITE;
  const int delete_after = exists == FM_OK ? 0 : 1;
  int unit = 0, status = 0, close_status = 0;
  fm1000(path_name, &open_mode, &unit, &status);
  if (status < 0) return status;
  fm1400(&unit, &delete_after, &close_status);
  return close_status < 0 ? close_status : 0;
}

// Asks what to do with a file that exists: the menu's answer.
int ask_about_existing(int mode) {
  const C_MSG_PTR title = platform::counted(kExistsTitle);
  C_LIST choices = platform::list_of(kExistsChoices);
  choices.count = mode == 5 ? 3 : 2;
  const int default_entry = 0, flags = 0;
  int answer = 0;
  gt101(&title, &choices, &default_entry, &flags, &answer);
  return answer;
}

// Judges a chosen name by the mode. `answer` holds the dialog's answer on
// acceptance; a failing check is reported by its status.
Verdict judge(const FSPEC* path_name, int mode, int* answer) {
  const int no_type = 0;
  int status = 0;
  *answer = kAnswerAccepted;
  switch (mode) {
    case 2:
      fm1500(path_name, &no_type, &status);
      if (status > 0) status = -1;
      if (status == 0) status = check_readable(path_name);
      break;
    case 3:
      status = check_writable(path_name);
      break;
    case 4:
    case 5: {
      fm1500(path_name, &no_type, &status);
      if (status != FM_OK) break;  // a new file is taken as it is; a bad name is an error
      const int chosen = ask_about_existing(mode);
      if (chosen == kAnswerLeft) {
        *answer = kAnswerLeft;
        return Verdict::Leave;
      }
      if (chosen == kAnswerReplace || chosen == kAnswerAppend) {
        *answer = chosen;
        return Verdict::Accept;
      }
      if (chosen >= 1 && chosen <= 5) return Verdict::Again;
      status = -1;  // an answer the menu does not give
      break;
    }
    default:
      fm1800(path_name, &no_type, &status);
      if (status > 0) status = 0;
      break;
  }
  if (status >= 0) return Verdict::Accept;
  const C_MSG_PTR no_message{};
  zqerr(&no_message, &status);
  return Verdict::Again;
}

}  // namespace

int cui_units_scale() {
  MT_item_s items[2];
  MT_initialize_item(&items[kAutoScale], MT_KIND_BUTTON, "Auto Scale");
  MT_initialize_item(&items[kNoScale], MT_KIND_BUTTON, "No   Scale");
  for (MT_item_s& item : items) MT_add_callback(&item, MT_REASON_ACTIVATED, CUI_end_eventloop_cb, nullptr);
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer =
      mtDialogExtended("Library entry unit conflict with part units", "Library Retrieval Options", 2, items, &attrs);
  if (answer == MT_ANSWER_OK) return kAutoScale;
  return UI_CAM_answer_of_toolkit(answer);
}

int CUI_end_eventloop_cb(DLG_cb_data_s* dialog, void*, MT_call_data_s*) {
  if (dialog && dialog->dialog) mtEndEventLoop(dialog->dialog, dialog->index);
  return 1;
}

int CUI_toggle_sensitivity_cb(DLG_cb_data_s* dialog, void* record, MT_call_data_s* value) {
  const auto* r = static_cast<const CUI_toggle_sensitivity_s*>(record);
  if (!dialog || !dialog->dialog || !r || !value || !r->indexes || !r->values) return 0;
  for (int i = 0; i < r->count; ++i)
    mtChangeItemSensitivity(dialog->dialog, r->indexes[i], value->int_value == r->values[i]);
  return 0;
}

int CUI_split_file_spec(FSPEC* path_name, FSPEC* directory, FSPEC* name, int* mode, int* status) {
  int local = 0;
  int* out = status ? status : &local;
  if (!path_name || !directory || !name || !mode) {
    *out = -1;
    return 0;
  }
  fm1800(path_name, mode, out);
  if (*out == 0) fm1500(path_name, mode, out);
  if (*out == 0) fm1861(path_name, mode, directory, name, out);
  if (*out == 0) fm1831(name, mode, out);
  if (*out != 0) return 0;
  directory->text[directory->length] = '\0';
  name->text[name->length] = '\0';
  return name->length;
}

bool CUI_pattern_file_name_part(const std::string& name, std::size_t max_chars, std::string* part) {
  if (name.size() > max_chars || name.size() >= static_cast<std::size_t>(FSPEC_MAX_LENGTH)) return false;
  FSPEC path_name{}, directory{}, file{};
  FSPEC_set(&path_name, name);
  int mode = 2, status = 0;
  CUI_split_file_spec(&path_name, &directory, &file, &mode, &status);
  if (status != 0) return false;
  if (part) *part = file.text;
  return true;
}

bool CUI_choose_pattern_file(std::string* path, std::size_t max_chars, const char* error_title, std::string* part) {
  if (!path) return false;
  std::string buffer(max_chars + 1, '\0');
  path->copy(buffer.data(), std::min(path->size(), max_chars));
  while (true) {
    if (BUI_create_filebox(BUI_FILEBOX_PATTERN, "Pattern File", "Choose a pattern file to retrieve", buffer.data(),
                           static_cast<int>(buffer.size())) != MT_ANSWER_OK)
      return false;
    const std::string chosen(buffer.c_str());
    std::string chosen_part;
    if (!CUI_pattern_file_name_part(chosen, max_chars, &chosen_part)) {
      mtErrorDialog(error_title, {"File name is wrong. Please enter the file name again."});
      continue;
    }
    *path = chosen;
    if (part) *part = chosen_part;
    return true;
  }
}

void cui_extverify_read(const C_MSG_PTR* cue, const int* mode, const int* kind, C_MSG_PTR* path_name, int* answer) {
  int local_answer = 0;
  int* out = answer ? answer : &local_answer;
  *out = kAnswerLeft;
  if (!path_name || !mode) return;
  std::string cue_text, start;
  if (cue) platform::read_counted(cue, cue_text);
  if (path_name->length > 0 && path_name->length <= kPathRoom) platform::read_counted(path_name, start);
  const int box_kind = kind && *kind == kGeometryToReadKind ? BUI_FILEBOX_GEOMETRY_IN : BUI_FILEBOX_GEOMETRY_OUT;
  const int judged_mode = *mode >= kModeOffset ? *mode - kModeOffset : *mode;

  char path[kPathRoom + 1] = {};
  std::memcpy(path, start.data(), start.size());
  while (true) {
    if (BUI_create_filebox(box_kind, "Geometry Interface", cue_text.c_str(), path, sizeof path) != MT_ANSWER_OK) {
      *out = kAnswerLeft;
      return;
    }
    const std::string chosen(path);
    if (chosen.empty()) continue;
    FSPEC name{};
    FSPEC_set(&name, chosen);
    int verdict_answer = kAnswerAccepted;
    const Verdict verdict = judge(&name, judged_mode, &verdict_answer);
    if (verdict == Verdict::Again) continue;
    *out = verdict_answer;
    if (verdict == Verdict::Leave) return;
    platform::write_counted(path_name, chosen);
    return;
  }
}
