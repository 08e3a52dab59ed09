// The showings of the create dialogs: the steps both dialog kinds share.
#include "navigator/ui_ont_create_build.hpp"
#include "navigator/ui_ont_create_operation.hpp"
#include "platform/text.hpp"

#include <exception>

#include "framework/ui_param_util.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/application.hpp"
#include "host/cam/collections.hpp"
#include "host/cam/session.hpp"
#include "host/cam/templates.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "platform/error.hpp"
#include "platform/translate.hpp"

namespace ui_ont_create {

namespace {

// Name buffers of the state are written through here, so one size, UI_ONT_kCreateNameSize, must
// fit each of them.
void copy_name(char* target, const std::string& text) { platform::copy_bounded(target, UI_ONT_kCreateNameSize, text); }

}  // namespace

// Looks the template up by the state's template name, subtype name and class, so those must be
// current before the call. Gives 0 when there is no current option set.
unsigned int template_tag(const UI_ONT_creation_state_s* state) {
  ZQS::Cam::OptionSet* options = ZID_arssion_ask_option_set(ZID_arssion_ask_current());
  return options ? options->AskTemplateObject(state->template_name, state->subtype_name, state->class_id) : 0;
}

PARAM* template_object(const UI_ONT_creation_state_s* state) { return OPT_ask_template_object(template_tag(state)); }

// Reads the subtypes of the current template; if it has none, asks the user whether to search the
// others and raises kDeclinedCode on any answer but OK. True guarantees a non-empty subtype list
// and a template name that matches template_index. After false the list is empty and the state
// stays on the last template tried.
bool choose_template_with_subtypes(UI_ONT_creation_state_s* state, const std::vector<std::string>& types,
                                   const char* question, const char* declined, const char* none_anywhere,
                                   const std::function<std::vector<std::string>(bool retry)>& read) {
  state->subtype_names = read(false);
  if (state->subtype_names.empty()) {
    const int answer = MT_message_box(MT_MESSAGE_ERROR, platform::translate("Template error"),
                                      {platform::translate(question)}, MT_buttons({0, 2}));
    if (answer != MT_ANSWER_OK) ERROR_raise(kDeclinedCode, __FILE__, __LINE__, platform::translate(declined));
    // Every template but the Browse entry, from the first on.
    const int templates = state->template_count - (ZQS::Application::IsSME() ? 0 : 1);
    // With a template_count of 5 outside SME, indices 0 to 3 are tried and the last entry, Browse,
    // is skipped. The loop stops at the first template with subtypes, leaving template_index on
    // it.
    for (int i = 0; i < templates && state->subtype_names.empty(); ++i) {
      state->template_index = i;
      copy_name(state->template_name, types[static_cast<std::size_t>(i)]);
      // Index and name are stored before this call because the reader is passed only the retry
      // flag; the candidate is found in the state.
      state->subtype_names = read(true);
    }
    if (state->subtype_names.empty()) {
      mtErrorDialog(platform::translate("Template error"), {platform::translate(none_anywhere)});
      return false;
    }
  }
  copy_name(state->template_name, types[static_cast<std::size_t>(state->template_index)]);
  return true;
}

// Expects at least one subtype name in the state, as choose_template_with_subtypes leaves it when
// it returns true. On failure the palette is not touched.
bool read_subtype_palette(UI_ONT_creation_state_s* state, Palette* palette) {
  UI_PARAM_name_array names;
  *names.names_out() = UI_PARAM_alloc_names(state->subtype_count());
  *names.count_out() = state->subtype_count();
  for (int i = 0; i < state->subtype_count(); ++i)
    UI_PARAM_copy_name(names.get()[i], state->subtype_names[static_cast<std::size_t>(i)]);
  UI_PARAM_name_array icons, texts;
  // The call receives no place for the icon and text counts, so both are set afterwards to the
  // number of names; strings() is read only after that.
  const int read = UI_PARAM_get_subtype_tips(state->class_id, state->template_name, names.count(), names.get(),
                                             icons.names_out(), texts.names_out(), &state->tips);
  *icons.count_out() = *texts.count_out() = names.count();
  if (read == UI_PARAM_kNoNames) {
    UI_ONT__template_error(kUnreadableText, state);
    return false;
  }
  palette->icons = icons.strings();
  palette->texts = texts.strings();
  // An index kept from a longer list falls back to the first subtype: index 7 with 4 subtypes
  // becomes 0. The name is then copied so that it agrees with the index.
  if (state->subtype_index < 0 || state->subtype_index >= state->subtype_count()) state->subtype_index = 0;
  copy_name(state->subtype_name, state->subtype_names[static_cast<std::size_t>(state->subtype_index)]);
  return true;
}

// The position is taken before the item is added, so it is that of the opening item, not of the
// group's first member.
void DialogItems::group(int /*which*/, const char* label, int* position) {
  *position = builder_.next();
  builder_.add(MT_KIND_COLLAPSIBLE_BEGIN, label);
}

void DialogItems::end_group() { builder_.add(MT_KIND_COLLAPSIBLE_END, ""); }

// The item keeps the value pointer, so the integer must stay alive until run() has returned.
void DialogItems::option_menu(const char* label, const std::vector<std::string>& options, int* value,
                              int* position) {
  *position = builder_.next();
  MT_item_s& item = builder_.add(MT_KIND_OPTION_MENU, label);
  item.options = options;
  item.int_value = value;
}

void DialogItems::palette(const Palette& palette) {
  state_->positions.subtype_palette = builder_.next();
  MT_item_s& item = builder_.add(MT_KIND_ICON_RADIO, "");
  item.options = palette.texts;
  item.option_bitmaps = palette.icons;
  item.int_value = &state_->subtype_index;
}

void DialogItems::location_menu(const char* label, int list_class, PARAM* root, PARAM* object, int* index,
                                char* name, int* position) {
  std::vector<std::string> names = UI_ONT__location_names(root, object);
  // The list is shortened before the initial location is chosen, so that choice is made among the
  // entries the menu will show.
  names.resize(static_cast<std::size_t>(UI_ONT__limit_group_list(static_cast<long long>(names.size()))));
  UI_ONT__choose_initial_location(state_, list_class, names, index, name);
  option_menu(label, names, index, position);
}

// Names and shown texts are cut to the same length and stay parallel, so the chosen index
// identifies a name even when descriptions are displayed.
void DialogItems::tool_menu(const char* label, PARAM* root, PARAM* object, int* index, char* name, int* position,
                            bool descriptions) {
  std::vector<std::string> names, shown;
  UI_ONT__tool_location_names(root, object, &names, &shown);
  const auto kept = static_cast<std::size_t>(UI_ONT__limit_group_list(static_cast<long long>(names.size())));
  names.resize(kept);
  shown.resize(kept);
  UI_ONT__choose_initial_location(state_, CAM_CLASS_NCMCT, names, index, name);
  option_menu(label, descriptions ? shown : names, index, position);
  // The move comes last: option_menu may still have to copy these names, and moving them earlier
  // would empty the menu.
  UI_ONT__set_tool_location_names(state_, std::move(names));
}

void DialogItems::button(const char* bitmap, int* position) {
  *position = builder_.next();
  MT_item_s& item = builder_.add(MT_KIND_BUTTON, "");
  item.pixmap = bitmap;
}

void DialogItems::label(const char* text) { builder_.add(MT_KIND_LABEL, platform::translate(text).c_str()); }

void DialogItems::name_group() {
  group(UI_ONT_CREATE_GROUP_NAME, "Name", &state_->positions.name_group);
  // A default is asked for only when the name is empty, so a name already entered survives a
  // reopened dialog.
  if (state_->name[0] == '\0') {
    char name[CAM_kDefaultNameSize] = {};
    CAM_ask_default_name(state_->class_id, state_->subtype_name, name);
    copy_name(state_->name, name);
  }
  name_text_ = state_->name;
  state_->positions.name_field = builder_.next();
  builder_.add(MT_KIND_TEXT, "").text_value = &name_text_;
  end_group();
}

// The handler items and attributes must be in place before the item count and data pointer are
// passed to the dialog.
int DialogItems::run(const char* cue, const char* title) {
  UI_ONT__append_creation_handler_items(&items_, state_, state_->ont ? state_->ont->app : nullptr);
  UI_ONT__attach_creation_attributes(&items_, state_);
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  attrs.flags |= MT_DLG_FLAG_MODELESS;
  const int answer = mtDialogExtended(platform::translate(cue).c_str(), platform::translate(title).c_str(),
                                      static_cast<int>(items_.size()), items_.data(), &attrs);
  // Back and Cancel discard the edited name. A negative position means this showing placed no name
  // field, so there is no text to take over.
  if (answer != MT_ANSWER_BACK && answer != MT_ANSWER_CANCEL && state_->positions.name_field >= 0)
    copy_name(state_->name, name_text_);
  return answer;
}

// An index outside its list leaves the corresponding name as it was.
void copy_chosen_names(UI_ONT_creation_state_s* state, const std::vector<std::string>& types) {
  if (state->subtype_index >= 0 && state->subtype_index < state->subtype_count())
    copy_name(state->subtype_name, state->subtype_names[static_cast<std::size_t>(state->subtype_index)]);
  if (state->template_index >= 0 && state->template_index < static_cast<int>(types.size()))
    copy_name(state->template_name, types[static_cast<std::size_t>(state->template_index)]);
}

// Turns the dialog's answer into the next step: setting reopen makes run_showings show the dialog
// again, while leaving it false ends the loop. After OK or Apply, only a failed check sets it
// here.
void follow_answer(UI_ONT_creation_state_s* state, int answer, const std::vector<std::string>& types,
                   int (*check_and_create)(UI_ONT_creation_state_s*), bool browse_starts_afresh, const char* dialog) {
  // Emptying the name makes name_group ask for a new default, which depends on the subtype.
  const auto start_afresh = [state] {
    state->name[0] = '\0';
    state->subtype_index = 0;
  };
  switch (answer) {
    case UI_ONT_CREATE_OK:
    case UI_ONT_CREATE_APPLY:
      copy_chosen_names(state, types);
      if (check_and_create(state) == UI_ONT_CREATE_CHECK_FAILED) state->reopen = true;
      break;
    case UI_ONT_CREATE_BROWSE:
      UI_ONT__browse_template_part(state);
      if (browse_starts_afresh) start_afresh();
      state->reopen = true;
      break;
    case UI_ONT_CREATE_TYPE_CHANGED:
      start_afresh();
      state->reopen = true;
      break;
    case UI_ONT_CREATE_REOPEN:
      state->reopen = true;
      break;
    case UI_ONT_CREATE_REBUILD_CLOSED:
    case MT_ANSWER_BACK:
    case MT_ANSWER_CANCEL:
      break;
    default:
      HOST_ASSERT_TEXT(false, (std::string("unexpected answer of ") + dialog).c_str());
      break;
  }
}

// Shows nothing unless reopen is already set on entry. The flag is cleared before each showing, so
// another round follows only if that showing requests it.
void run_showings(UI_ONT_creation_state_s* state, const std::function<void(UI_ONT_creation_state_s*)>& show) {
  while (state->reopen) {
    state->reopen = false;
    // Each showing places its own items: an item it leaves out has no position.
    const int library_group = state->positions.library_group;
    state->positions = {};
    // The library group's position is the one value carried over from the previous showing.
    state->positions.library_group = library_group;
    const bool shown = platform::callback_boundary(__FILE__, __LINE__, [&] {
      show(state);
      return true;
    }, [&](const host::Error& error) {
      // An error the template handler does not accept is thrown on to the caller; an accepted one
      // ends the loop, even if reopen was set before it occurred.
      if (!UI_ONT__handle_template_error(error.code(), state, nullptr)) throw error;
      return false;
    });
    if (!shown) return;
  }
}

// Runs on every way out of the scope, exceptions included, so the state must outlive this object.
// The lists, tips and dialog pointer are dropped; the chosen names and indices stay.
ClosingRelease::~ClosingRelease() {
  if (clear_status_) mtClearStatusArea();
  state_->subtype_names.clear();
  state_->tool_location_names.clear();
  state_->tips = {};
  state_->dialog = nullptr;
}

}  // namespace ui_ont_create
