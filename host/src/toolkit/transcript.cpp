/*
 * Records what dialogs showed and how they ended, both as data and as readable text.
 * Transcript::beginDialog takes a snapshot of the session, adds a rendered page to the lines and
 * returns an index; Transcript::endDialog needs that index to complete the same record with the
 * closing state and answer. Snapshots cover every widget, while the rendered text leaves out
 * hidden ones and kinds that draw nothing.
 */
#include <algorithm>
#include "host/toolkit/transcript.hpp"

#include <sstream>

#include "adapters.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/driver.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/picture.hpp"

namespace host {
namespace {

// Occurrences count from 1, and only matching labels use up the count. With labels A, B, A,
// occurrence 2 of A gives the third entry; occurrence 0 finds nothing. The pointer refers into
// entries and lasts only as long as that vector is unchanged.
const EntrySnapshot* find_entry(const std::vector<EntrySnapshot>& entries, const std::string& label, int occurrence) {
  for (const auto& e : entries)
    if (e.label == label && --occurrence == 0) return &e;
  return nullptr;
}

// Several kinds share one name on purpose of display, such as the three text kinds. For a null
// result render_dialog prints neither a name nor a value.
const char* kind_name(int kind) {
  switch (kind) {
    case MT_KIND_INTEGER: return "int";
    case MT_KIND_COLOR_BUTTON: return "colour";
    case MT_KIND_REAL: return "real";
    case MT_KIND_TEXT: return "text";
    case MT_KIND_STRING: return "text";
    case MT_KIND_TOGGLE: return "toggle";
    case MT_KIND_OPTION_MENU: return "option";
    case MT_KIND_RADIO: return "radio";
    case MT_KIND_BUTTON: return "button";
    case MT_KIND_ICON_RADIO: return "icons";
    case MT_KIND_LIST: return "list";
    case MT_KIND_EDIT_LIST: return "list";
    case MT_KIND_SCALE: return "scale";
    case MT_KIND_PIXMAP: return "pixmap";
    case MT_KIND_SELECTION: return "selection";
    case MT_KIND_BUTTON_BOX: return "buttons";
    case MT_KIND_MULTILINE: return "text";
    case MT_KIND_STATE_BUTTON: return "state";
    case MT_KIND_COMPONENT: return "component";
    default: return nullptr;
  }
}

// Hooks and closing markers take a place among the widgets but get no line. The beginning of a
// page counts as rendered, since render_dialog prints a heading for it, and so does any kind not
// listed here.
bool rendered(int kind) {
  switch (kind) {
    case MT_KIND_APPLY_HOOK: case MT_KIND_VALUE_CHANGED_HOOK: case MT_KIND_CONFIRM_HOOK: case MT_KIND_BACK_HOOK:
    case MT_KIND_EXIT_HOOK: case MT_KIND_SUSPEND_HOOK:
    case MT_KIND_CREATED_HOOK: case MT_KIND_SHOW_HOOK: case MT_KIND_OK_HOOK:
    case MT_KIND_CLOSE_HOOK: case MT_KIND_SETUP_HOOK: case MT_KIND_CANCEL_HOOK: case MT_KIND_PAGE_SWITCH_HOOK:
    case MT_KIND_UNMAP_HOOK: case MT_KIND_MAP_HOOK: case MT_KIND_DESTROY_HOOK: case MT_KIND_REBUILD_HOOK:
    case MT_KIND_PART_CHANGE_HOOK: case MT_KIND_HOST_BUSY_HOOK:
    case MT_KIND_TAB_BEGIN: case MT_KIND_TAB_END: case MT_KIND_PAGE_END: case MT_KIND_FRAME_END:
    case MT_KIND_NONE:
      return false;
    default:
      return true;
  }
}

// The parts of a component beside its value are shown under the selector
// that names them ("Intol:state", "Intol:option"), so that a user sees whose
// they are; other entries under their own label.
std::string shown_label(const DialogSession& session, const Widget& w) {
  int owner = session.componentEntry(w.index);
  // An entry outside a component, or the selector itself, keeps its own label. So does a part that
  // is neither the state nor the option.
  if (owner < 0 || owner == w.index) return w.label;
  for (const char* part : {"state", "option"})
    if (session.componentPart(owner, part) == w.index) return session.widget(owner).label + ":" + part;
  return w.label;
}

// What an entry shows as its value. A state button shows the state it
// stands for: its tooltip, else its label, without the mnemonic marks.
std::string shown_value(const DialogSession& session, const Widget& w) {
  if (w.kind != MT_KIND_STATE_BUTTON) return widget_value_text(session.item(w.index), w);
  std::string state;
  // The tooltip wins when there is one. Every ampersand is dropped, so a displayed "&Front" reads
  // "Front".
  for (char c : display_label(w.extras().tooltip.empty() ? w.label : w.extras().tooltip))
    if (c != '&') state += c;
  return state;
}

}  // namespace

const EntrySnapshot* DialogRecord::shown(const std::string& label, int occurrence) const {
  return find_entry(at_show, label, occurrence);
}
const EntrySnapshot* DialogRecord::closed(const std::string& label, int occurrence) const {
  return find_entry(at_close, label, occurrence);
}
std::vector<int> DialogRecord::kinds() const {
  std::vector<int> out;
  for (const auto& e : at_show) out.push_back(e.kind);
  return out;
}

// Copies the values out, so a record does not change when the session moves on. Hidden widgets and
// hooks are included, with their visibility noted.
std::vector<EntrySnapshot> snapshot(const DialogSession& session) {
  std::vector<EntrySnapshot> out;
  for (const auto& w : session.widgets()) {
    EntrySnapshot e;
    e.index = w.index;
    e.kind = w.kind;
    e.label = w.label;
    // A state button keeps its plain widget value here; the state name from shown_value appears
    // only in the rendered text.
    e.value = widget_value_text(session.item(w.index), w);
    e.sensitive = w.sensitive;
    e.visible = w.visible;
    e.editable = w.editable;
    e.page = w.page;
    e.attached_below = w.attached_below;
    e.tooltip = w.extras().tooltip;
    e.pixmap = w.extras().pixmap;
    const MT_item_s& item = session.item(w.index);
    if (w.kind == MT_KIND_OPTION_MENU || w.kind == MT_KIND_RADIO || w.kind == MT_KIND_ICON_RADIO ||
        w.kind == MT_KIND_LIST || w.kind == MT_KIND_EDIT_LIST || w.kind == MT_KIND_BUTTON_BOX) {
      for (const std::string& option : item.options) e.choices.push_back(display_label(option));
      // Palettes, and option menus that show a picture per choice.
      if (w.kind == MT_KIND_ICON_RADIO || (w.kind == MT_KIND_OPTION_MENU && !item.option_bitmaps.empty())) {
        e.choice_bitmaps = item.option_bitmaps;
        // Keeps bitmaps and choices the same length so that one index serves both: three options
        // with two bitmaps get an empty third entry.
        e.choice_bitmaps.resize(item.options.size());
      }
      e.insensitive_choices = w.extras().insensitive_options;
      e.hidden_choices = w.extras().hidden_options;
      e.list_top = w.list_top;
      e.list_selection = w.list_selection;
    }
    out.push_back(std::move(e));
  }
  return out;
}

std::size_t Transcript::beginDialog(const DialogSession& session) {
  DialogRecord r;
  r.title = session.title();
  r.cue = session.cue();
  r.help_context = session.helpContext();
  r.help_stack = host::help_stack();
  r.layout_mode = session.attributes().layout_mode;
  r.active_page = session.activePage();
  r.picture_placement = session.attributes().picture_placement;
  r.flags = session.attributes().flags;
  r.menu_flags = session.attributes().menu_flags;
  r.at_show = snapshot(session);
  r.focus_at_show = session.focus();
  r.width_at_show = session.width();
  dialogs.push_back(std::move(r));
  lines.push_back(render_dialog(session));
  // An index stays right when further dialogs are added before this one ends, whereas a pointer
  // into the container might not.
  return dialogs.size() - 1;
}

void Transcript::endDialog(std::size_t record, const DialogSession& session) {
  // The index must be one that beginDialog returned for this session.
  DialogRecord& r = dialogs.at(record);
  r.at_close = snapshot(session);
  r.answer = session.answer();
  r.refusals = session.refusals();
  r.focus_at_close = session.focus();
  r.width_at_close = session.width();
  lines.push_back("--> answer " + std::to_string(session.answer()));
}

std::string Transcript::toText() const {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

std::string render_dialog(const DialogSession& session) {
  std::ostringstream os;
  os << "=== " << session.title() << " ===";
  if (!session.cue().empty()) os << "  (" << session.cue() << ")";
  if (!session.helpContext().empty()) os << "  help: " << session.helpContext();
  const MT_dialog_attrs_s& attrs = session.attributes();
  // A numbered menu shows its flags even when they are 0; other dialogs show them only when some
  // are set.
  if (attrs.numbered_first >= 0 || attrs.menu_flags != 0) {
    // A separate stream keeps std::hex away from os, where it would stick and print entry 10
    // further down as @a.
    std::ostringstream flags;
    flags << std::hex << attrs.menu_flags;
    os << "  flags: 0x" << flags.str();
  }
  os << "\n";
  for (const auto& w : session.widgets()) {
    if (!w.visible || !rendered(w.kind)) continue;
    if (w.kind == MT_KIND_PAGE_BEGIN) {
      os << " [" << w.label << "] page" << (w.index == session.activePage() ? " (shown)" : "") << "\n";
      continue;
    }
    if (w.kind == MT_KIND_SEPARATOR) {
      os << "  ----\n";
      continue;
    }
    // Entries on a page are indented further than those outside one. The number after @ is the
    // widget index, while menu numbers count from 1: with numbered_first 4 and numbered_count 3,
    // entries @4 to @6 show 1) to 3).
    os << (w.page >= 0 ? "    " : "  ") << "@" << w.index;
    // A numbered menu's entries show the number a user answers with.
    if (int k = w.index - attrs.numbered_first; attrs.numbered_first >= 0 && k >= 0 && k < attrs.numbered_count)
      os << "  " << k + 1 << ")";
    if (w.index == attrs.alternate_entry) os << "  alt)";
    if (std::string label = shown_label(session, w); !label.empty()) os << "  " << label;
    // A picture item is named as such whatever its kind, so this test comes before kind_name.
    const char* name = MT_is_picture_item(session.item(w.index)) ? "picture" : kind_name(w.kind);
    if (name) {
      os << "  [" << name << "]";
      std::string value = shown_value(session, w);
      if (!value.empty()) os << " " << value;
    }
    // State buttons and pictures show the bitmap they draw.
    if ((w.kind == MT_KIND_STATE_BUTTON || w.kind == MT_KIND_PIXMAP) && !w.extras().pixmap.empty()) os << "  <" << w.extras().pixmap << ">";
    if (!w.sensitive) os << "  (insensitive)";
    if (!w.editable) os << "  (read-only)";
    os << "\n";
    // A list shows each row: its position and text, chosen rows marked.
    if (w.kind == MT_KIND_LIST || w.kind == MT_KIND_EDIT_LIST) {
      const MT_item_s& item = session.item(w.index);
      for (std::size_t k = 0; k < item.options.size(); ++k) {
        // Rows count from 0, and several may be chosen: a list_selection of 0 and 2 marks the
        // first and third rows.
        const bool chosen = std::find(w.list_selection.begin(), w.list_selection.end(), static_cast<int>(k)) !=
                            w.list_selection.end();
        os << (w.page >= 0 ? "      " : "    ") << (chosen ? "* " : "  ") << k << " " << display_label(item.options[k])
           << "\n";
      }
    }
    // An icon palette shows each entry: its position, bitmap and text.
    if (w.kind == MT_KIND_ICON_RADIO) {
      const MT_item_s& item = session.item(w.index);
      for (std::size_t k = 0; k < item.options.size(); ++k) {
        // Unlike a list, a palette has a single chosen entry, given by int_value.
        os << (w.page >= 0 ? "      " : "    ") << (static_cast<int>(k) == w.int_value ? "* " : "  ") << k;
        // There may be fewer bitmaps than options, so the index is checked before the lookup.
        if (k < item.option_bitmaps.size() && !item.option_bitmaps[k].empty())
          os << " <" << item.option_bitmaps[k] << ">";
        os << " " << display_label(item.options[k]);
        // Insensitive and hidden choices are still printed with a mark, which keeps the printed
        // positions equal to the option indices.
        if (!session.optionSensitive(w.index, static_cast<int>(k))) os << "  (insensitive)";
        if (!session.optionVisible(w.index, static_cast<int>(k))) os << "  (hidden)";
        os << "\n";
      }
    }
  }
  // The closing line lists the steps a user can answer with. A numbered menu returns early with
  // its own set, offering alt, name and pick only when the matching entry index is not negative.
  // No newline ends the text, because Transcript::toText adds one.
  if (attrs.numbered_first >= 0) {
    // A numbered menu is answered by number or label first of all.
    os << " steps: <number> | entry <number|label>";
    if (attrs.alternate_entry >= 0) os << " | alt";
    if (attrs.text_entry >= 0) os << " | name <text>";
    if (attrs.pick_entry >= 0) os << " | pick <object>";
    os << " | ok | back | cancel";
    return os.str();
  }
  os << " steps: set <entry> <value> | press <entry> | page <page> | ok | apply | back | cancel";
  return os.str();
}

}  // namespace host
