// How a base::ObserverList stores its observers.
#ifndef BASE_OBSERVER_LIST_INTERNAL_H_
#define BASE_OBSERVER_LIST_INTERNAL_H_

#include <type_traits>

#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list_types.h"

namespace base::internal {

// A raw pointer; the observer must remove itself before it is destroyed.
class UncheckedObserverAdapter {
 public:
  template <class ObserverType>
  explicit UncheckedObserverAdapter(ObserverType* observer)
      : observer_(observer) {}

  void MarkForRemoval() { observer_ = nullptr; }
  bool IsMarkedForRemoval() const { return !observer_; }
  bool IsEqual(const void* observer) const { return observer_ == observer; }

  template <class ObserverType>
  static ObserverType* Get(const UncheckedObserverAdapter& adapter) {
    return static_cast<ObserverType*>(adapter.observer_);
  }

 private:
  void* observer_;
};

// A weak reference to a CheckedObserver, which turns null when the
// observer is destroyed.
class CheckedObserverAdapter {
 public:
  template <class ObserverType>
  explicit CheckedObserverAdapter(ObserverType* observer)
      : weak_(static_cast<CheckedObserver*>(observer)->factory_.GetWeakPtr()),
        observer_(observer) {}

  void MarkForRemoval() {
    weak_.reset();
    observer_ = nullptr;
    removed_ = true;
  }
  bool IsMarkedForRemoval() const { return removed_; }
  // A destroyed observer equals nothing, so its address can be reused.
  bool IsEqual(const void* observer) const {
    return !removed_ && weak_ && observer_ == observer;
  }

  template <class ObserverType>
  static ObserverType* Get(const CheckedObserverAdapter& adapter) {
    CHECK(adapter.weak_) << "An observer was destroyed while still in an "
                            "ObserverList: it must remove itself first";
    return static_cast<ObserverType*>(adapter.observer_);
  }

 private:
  WeakPtr<CheckedObserver> weak_;
  // The observer as the list's type, which may sit at another address
  // than its CheckedObserver base.
  void* observer_;
  bool removed_ = false;
};

}  // namespace base::internal

#endif  // BASE_OBSERVER_LIST_INTERNAL_H_
