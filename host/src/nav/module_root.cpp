/*
 * Passes news of objects, undo and updates on to navigators and views. Observers either register
 * with a module root or watch a class or a tagged object; once some watch matches an object, its
 * watchers are told first and the registered observers after them. A root enters a list kept per
 * context with its first callback, and undo notices and pending refreshes walk a copy of that
 * list, checking that a root is still there before using it. cascade_destroy takes the root out
 * again.
 */
#include "host/nav/module_root.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/call_record.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/geom/update.hpp"
#include "host/nav/navigator.hpp"

namespace {

// The module roots that registered their undo callbacks in this context.
struct UndoListeners {
  std::vector<ZQS::Nav::NavigatorModuleRoot*> roots;
};
UndoListeners& listeners() { return host::context().slot<UndoListeners>(); }

// The undo log and the update stand below the navigators: the module roots
// hear of the user's undo, and the roots with a pending refresh refresh after
// an update, through what they register when the host loads.
const bool kRegisteredWithUndoAndUpdate = [] {
  UNDO_set_user_undo_listener(NAV_notify_undo);
  host::geom::set_after_update(NAV_refresh_pending);
  return true;
}();

}  // namespace

namespace ZQS::Nav {

void NavigatorModuleRoot::RegisterCallback(int reason, CALLBACK_function_t handler) {
  CALLBACK_handle_t handle = CALLBACK_add_function(reason, handler, this);
  if (!handle) return;
  // An empty callbacks_ means the root is not listed yet; testing it before the push below keeps
  // the root in the list once, however many reasons it registers.
  if (callbacks_.empty()) listeners().roots.push_back(this);
  callbacks_.push_back({reason, handle});
}

std::vector<int> NavigatorModuleRoot::RegisteredReasons() const {
  std::vector<int> reasons;
  for (const Callback& c : callbacks_) reasons.push_back(c.reason);
  return reasons;
}

void NavigatorModuleRoot::RegisterObserver(UI::IObserver* observer) {
  if (!observer || IsRegisteredObserver(observer)) return;
  observers_.push_back(observer);
  const auto* view = dynamic_cast<const NavigatorView*>(observer);
  host::note_call(std::string("RegisterObserver ") + (view ? view->GetName() : "navigator"));
}

void NavigatorModuleRoot::UnregisterObserver(UI::IObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

bool NavigatorModuleRoot::IsRegisteredObserver(const UI::IObserver* observer) const {
  return std::find(observers_.begin(), observers_.end(), observer) != observers_.end();
}

void NavigatorModuleRoot::ObserveClass(int class_id, UI::IObserver* observer) {
  // Tag 0 marks a watch on a class and class id -1 a watch on an object. The same observer and
  // class are kept once, so one stop call ends the watch.
  for (const Watch& w : watches_)
    if (w.observer == observer && w.class_id == class_id && w.tag == 0) return;
  watches_.push_back({observer, class_id, 0});
  host::note_call("ObserveClass " + std::to_string(class_id));
}

void NavigatorModuleRoot::StopObservingClass(int class_id, UI::IObserver* observer) {
  std::erase_if(watches_, [&](const Watch& w) { return w.observer == observer && w.class_id == class_id && !w.tag; });
}

void NavigatorModuleRoot::ObserveObject(std::uint32_t tag, UI::IObserver* observer) {
  // A watch with tag 0 would be read as a watch on a class.
  if (!tag) return;
  for (const Watch& w : watches_)
    if (w.observer == observer && w.tag == tag) return;
  watches_.push_back({observer, -1, tag});
  host::note_call("ObserveObject " + std::to_string(tag));
}

void NavigatorModuleRoot::StopObservingObject(std::uint32_t tag, UI::IObserver* observer) {
  std::erase_if(watches_, [&](const Watch& w) { return w.observer == observer && w.tag == tag; });
}

// A null observer asks whether anyone at all watches the object.
bool NavigatorModuleRoot::watches(const UI::IObserver* observer, const OM::TaggedObject* object) const {
  for (const Watch& w : watches_) {
    if (observer && w.observer != observer) continue;
    // A watch with a tag compares tags and ignores the class; one without asks the object model
    // whether the object is of the class.
    if (w.tag ? w.tag == object->GetTag() : OM_is_object_of_class(object, w.class_id)) return true;
  }
  return false;
}

bool NavigatorModuleRoot::IsObservedObject(std::uint32_t tag) const {
  auto* object = dynamic_cast<OM::TaggedObject*>(OM_ask_object_of_tag(tag));
  // Without an object to ask, the class watches cannot be tested, so what counts is a watch on the
  // tag itself.
  if (!object) {
    for (const Watch& w : watches_)
      if (w.tag == tag) return true;
    return false;
  }
  return watches(nullptr, object);
}

std::vector<int> NavigatorModuleRoot::ObservedClasses(const UI::IObserver* observer) const {
  std::vector<int> classes;
  for (const Watch& w : watches_)
    if (w.observer == observer && !w.tag) classes.push_back(w.class_id);
  return classes;
}

std::vector<std::uint32_t> NavigatorModuleRoot::ObservedObjects(const UI::IObserver* observer) const {
  std::vector<std::uint32_t> tags;
  for (const Watch& w : watches_)
    if (w.observer == observer && w.tag) tags.push_back(w.tag);
  return tags;
}

template <class Call>
void NavigatorModuleRoot::notify(OM::TaggedObject* object, Call call) {
  // An object that no watch matches is told to no one, not even to the registered observers.
  if (!object || !watches(nullptr, object)) return;
  // Observers may come and go while they are told: each is told once.
  std::vector<UI::IObserver*> told;
  // The copy keeps the loop valid while a call changes the watches, and the second test uses the
  // live list: if A and B watch the object and A's handler stops B's watch, B is not told.
  for (const Watch& w : std::vector<Watch>(watches_)) {
    if (std::find(told.begin(), told.end(), w.observer) != told.end()) continue;
    if (!watches(w.observer, object)) continue;
    told.push_back(w.observer);
    call(w.observer);
  }
  // Registered observers come second; one already told as a watcher is passed over, as is one
  // unregistered in the meantime.
  for (UI::IObserver* o : std::vector<UI::IObserver*>(observers_)) {
    if (std::find(told.begin(), told.end(), o) != told.end() || !IsRegisteredObserver(o)) continue;
    told.push_back(o);
    call(o);
  }
}

void NavigatorModuleRoot::NotifyObjectCreated(OM::TaggedObject* object) {
  notify(object, [object](UI::IObserver* o) { o->OnObjectCreated(object); });
}
void NavigatorModuleRoot::NotifyObjectChanged(OM::TaggedObject* object, unsigned flags) {
  notify(object, [object, flags](UI::IObserver* o) { o->OnObjectChanged(object, flags); });
}
void NavigatorModuleRoot::NotifyObjectDeleted(OM::TaggedObject* object) {
  notify(object, [object](UI::IObserver* o) { o->OnObjectDeleted(object); });
}

// A null identifier finds nothing; of several navigators with the same identifier the one added
// first is answered.
Navigator* NavigatorModuleRoot::GetNavigator(const char* identifier) const {
  for (Navigator* n : navigators_)
    if (identifier && std::strcmp(n->Identifier(), identifier) == 0) return n;
  return nullptr;
}

void NavigatorModuleRoot::AddNavigator(Navigator* navigator) {
  if (navigator && std::find(navigators_.begin(), navigators_.end(), navigator) == navigators_.end())
    navigators_.push_back(navigator);
}

void NavigatorModuleRoot::RemoveNavigator(Navigator* navigator) { std::erase(navigators_, navigator); }

// The listener list lives in the context, so the root is taken out and the handles are given back
// while there is one. callbacks_ is emptied in either case, so a second call removes no handle
// twice.
void NavigatorModuleRoot::cascade_destroy() {
  if (!callbacks_.empty() && host::has_context()) {
    std::erase(listeners().roots, this);
    for (const Callback& c : callbacks_) CALLBACK_remove_function(c.handle);
  }
  callbacks_.clear();
  pending_refresh_ = false;
  observers_.clear();
  watches_.clear();
  navigators_.clear();
  OM::MethodicObject::cascade_destroy();
}

}  // namespace ZQS::Nav

void NAV_notify_undo(int mark, bool pre) {
  for (ZQS::Nav::NavigatorModuleRoot* root : std::vector(listeners().roots)) {
    // A root that went while another was told is not told.
    const auto& now = listeners().roots;
    if (std::find(now.begin(), now.end(), root) == now.end()) continue;
    if (pre)
      root->OnPreUndo(mark, nullptr);
    else
      root->OnPostUndo(mark, nullptr);
  }
}

void NAV_refresh_pending() {
  // During an update nothing is refreshed and the flags stay set, so a later call still finds the
  // requests.
  if (!host::has_context() || UPDATE_is_update_in_progress()) return;
  for (ZQS::Nav::NavigatorModuleRoot* root : std::vector(listeners().roots)) {
    const auto& now = listeners().roots;
    if (std::find(now.begin(), now.end(), root) == now.end() || !root->IsPendingRefresh()) continue;
    // Cleared before the navigators refresh, so that a request raised by the refresh itself stays
    // for the next call.
    root->SetPendingRefresh(false);
    for (ZQS::Nav::Navigator* navigator : std::vector(root->Navigators()))
      if (navigator->IsInitialized()) navigator->Refresh();
  }
}
