// What the user saw: every dialog (title, cue, help context, entries when
// shown and when closed, answer) and every message box, in order.
#pragma once

#include <string>
#include <vector>

#include "host/toolkit/message.hpp"
#include "host/toolkit/pick.hpp"

namespace host {

class DialogSession;

struct EntrySnapshot {
  int index = 0;
  int kind = 0;
  std::string label;
  std::string value;  // widget value as text; empty for entries without a value
  bool sensitive = true;
  bool visible = true;
  bool editable = true;
  int page = -1;
  int attached_below = -1;
  std::string tooltip;
  std::string pixmap;
  // Option menus, radio boxes, icon palettes and lists: the choices shown,
  // the bitmap of each palette entry (and of each choice of an option menu
  // with pictures), and the entries that cannot be chosen.
  std::vector<std::string> choices = {};
  std::vector<std::string> choice_bitmaps = {};
  std::vector<int> insensitive_choices = {};
  std::vector<int> hidden_choices = {};
  // Lists: the first row shown (as the program scrolled it) and the rows selected.
  int list_top = 0;
  std::vector<int> list_selection = {};
};

struct DialogRecord {
  std::string title;
  std::string cue;
  std::string help_context;
  std::vector<std::string> help_stack;  // the help contexts pushed when it was shown, oldest first
  int layout_mode = 0;
  int active_page = -1;
  int picture_placement = -1;
  unsigned flags = 0;
  int menu_flags = 0;  // a numbered legacy menu's flags word
  std::vector<EntrySnapshot> at_show;
  std::vector<EntrySnapshot> at_close;
  int answer = 0;
  int refusals = 0;
  int focus_at_show = -1;   // entry with the keyboard focus, -1 none
  int focus_at_close = -1;
  int width_at_show = 0;    // the dialog's width
  int width_at_close = 0;

  // First entry with the label (display form) among the entries at show.
  const EntrySnapshot* shown(const std::string& label, int occurrence = 1) const;
  const EntrySnapshot* closed(const std::string& label, int occurrence = 1) const;
  std::vector<int> kinds() const;  // kinds of the entries at show, in order
};

struct MessageRecord {
  MessageKind kind = MessageKind::Information;
  std::string title;
  std::vector<std::string> lines;
  std::vector<std::string> buttons;
  int answer = 0;
  int visible_rows = 0;  // the message-list form: its visible rows; 0 a plain box
  std::string suppress_key = {};  // a message the user may switch off: its key
  bool switched_off = false;      // the user asked not to see it again
};

// One file box and what the user gave it.
struct FileBoxRecord {
  std::string title;
  std::string label;
  int mode = 0;
  int answer = 0;
  std::string path;  // the path given with OK (refused ones too)
  std::string directory = {};  // the directory and filter the box showed
  std::string filter = {};
  std::string initial = {};  // the path the box showed at first
};

// One builder dialog of the interface framework.
struct BuilderRecord {
  std::string class_name;
  bool with_undo = false;
  int mode = 0;
  int answer = 0;
  bool create = false;  // run by the framework's create command
};

// A graphics-window request and how it was answered.
struct PickRecord {
  PickKind kind = PickKind::Point;
  std::string cue;
  int response = 0;
  std::string object;
};

std::vector<EntrySnapshot> snapshot(const DialogSession& session);

class Transcript {
 public:
  std::vector<DialogRecord> dialogs;
  std::vector<MessageRecord> messages;
  std::vector<BuilderRecord> builders;
  std::vector<PickRecord> picks;
  std::vector<FileBoxRecord> file_boxes;
  // Everything in order, as text (the console rendering).
  std::vector<std::string> lines;
  std::string toText() const;

  // Records a dialog as it comes up; answers its position (a callback may
  // open another dialog before this one closes).
  std::size_t beginDialog(const DialogSession& session);
  // Records how the dialog at that position closed.
  void endDialog(std::size_t record, const DialogSession& session);
};

}  // namespace host
