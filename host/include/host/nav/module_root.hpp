// The module root of a navigator application: the object through which the
// host tells the application's navigators and views of the model. Observers
// are registered with it; each says which objects it wants to hear of, by
// class (subclasses included) or one by one. A notification of an object
// reaches every observer that watches the object or its class, in the order
// they were registered, and every registered observer when anyone watches it.
// The root registers functions on the host's callback lists
// (RegisterCallback), each called with the root as client data; they are
// removed when the root goes. Once it has registered one, the host's undo
// button reaches the root too (OnPreUndo before the undo to the mark,
// OnPostUndo after it, the mark still set).
//
// Pending refresh: a root that cannot refresh its navigators now (a model
// update runs, a dialog is up) sets the flag; when a part update has ended
// the framework refreshes the root's initialised navigators and clears it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/callback.hpp"
#include "host/nav/observer.hpp"
#include "host/om/object_model.hpp"

namespace ZQS::Nav {

class Navigator;

class NavigatorModuleRoot : public OM::MethodicObject {
 public:
  // Adds the handler to the host's list of the reason with the root as its
  // client data; nothing for a reason that names no list or a null handler.
  void RegisterCallback(int reason, CALLBACK_function_t handler);
  bool IsCallbackRegistered() const { return !callbacks_.empty(); }
  // The reasons registered, in order (host side, for the record).
  std::vector<int> RegisteredReasons() const;

  void SetPendingRefresh(bool pending) { pending_refresh_ = pending; }
  bool IsPendingRefresh() const { return pending_refresh_; }

  void RegisterObserver(UI::IObserver* observer);
  void UnregisterObserver(UI::IObserver* observer);
  bool IsRegisteredObserver(const UI::IObserver* observer) const;
  void ObserveClass(int class_id, UI::IObserver* observer);
  void StopObservingClass(int class_id, UI::IObserver* observer);
  void ObserveObject(std::uint32_t tag, UI::IObserver* observer);
  void StopObservingObject(std::uint32_t tag, UI::IObserver* observer);
  // Whether anyone watches the object (by tag or by class).
  bool IsObservedObject(std::uint32_t tag) const;
  // What an observer watches (host side, for the record).
  std::vector<int> ObservedClasses(const UI::IObserver* observer) const;
  std::vector<std::uint32_t> ObservedObjects(const UI::IObserver* observer) const;

  void NotifyObjectCreated(OM::TaggedObject* object);
  void NotifyObjectChanged(OM::TaggedObject* object, unsigned flags = 0);
  void NotifyObjectDeleted(OM::TaggedObject* object);

  // The host's undo to the mark is about to run, and has run; both answer 0.
  virtual int OnPreUndo(int mark, void* data) {
    (void)mark;
    (void)data;
    return 0;
  }
  virtual int OnPostUndo(int mark, void* data) {
    (void)mark;
    (void)data;
    return 0;
  }

  // The navigator of that identifier among those made with this root.
  Navigator* GetNavigator(const char* identifier) const;
  const std::vector<Navigator*>& Navigators() const { return navigators_; }
  void AddNavigator(Navigator* navigator);
  void RemoveNavigator(Navigator* navigator);

  void cascade_destroy() override;

 private:
  struct Watch {
    UI::IObserver* observer;
    int class_id;        // -1: an object
    std::uint32_t tag;   // 0: a class
  };
  bool watches(const UI::IObserver* observer, const OM::TaggedObject* object) const;
  template <class Call>
  void notify(OM::TaggedObject* object, Call call);
  std::vector<UI::IObserver*> observers_;
  std::vector<Watch> watches_;
  std::vector<Navigator*> navigators_;
  struct Callback {
    int reason;
    CALLBACK_handle_t handle;
  };
  std::vector<Callback> callbacks_;
  bool pending_refresh_ = false;
};

}  // namespace ZQS::Nav

// Host side: runs the undo hooks of every module root that registered a
// callback, before (pre) or after the undo to the mark.
void NAV_notify_undo(int mark, bool pre);
// Host side: a part update has ended; the roots with a pending refresh
// refresh their initialised navigators (nothing while an update still runs).
void NAV_refresh_pending();
