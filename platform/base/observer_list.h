// ObserverList: a list of observers to notify, safe to change while it is
// being walked.
//
//   class Model {
//    public:
//     class Observer : public base::CheckedObserver {
//      public:
//       virtual void OnChanged() = 0;
//     };
//     void AddObserver(Observer* o) { observers_.AddObserver(o); }
//     void RemoveObserver(Observer* o) { observers_.RemoveObserver(o); }
//     void Change() {
//       for (Observer& observer : observers_) observer.OnChanged();
//     }
//    private:
//     base::ObserverList<Observer> observers_;
//   };
//
// While the list is walked, a removed observer is no longer visited and an
// added one is first visited by the next walk. The list may even be
// destroyed during a walk, which then ends. ObserverList<T> needs T to
// derive from base::CheckedObserver and fails a CHECK when it would notify
// an observer destroyed without being removed; ObserverList<T>::Unchecked
// holds plain pointers. With `check_empty`, the list must be empty when it
// is destroyed. Use on one sequence.
#ifndef BASE_OBSERVER_LIST_H_
#define BASE_OBSERVER_LIST_H_

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list_internal.h"
#include "base/observer_list_types.h"

namespace base {

template <class ObserverType,
          bool check_empty = false,
          bool allow_reentrancy = true,
          class ObserverStorageType = internal::CheckedObserverAdapter>
class ObserverList {
 public:
  using Unchecked = ObserverList<ObserverType,
                                 check_empty,
                                 allow_reentrancy,
                                 internal::UncheckedObserverAdapter>;

  // Walks the observers that were in the list when it began, skipping those
  // removed since.
  template <class ContainerType>
  class Iter {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::conditional_t<std::is_const_v<ContainerType>,
                                          const ObserverType,
                                          ObserverType>;
    using difference_type = std::ptrdiff_t;
    using pointer = value_type*;
    using reference = value_type&;

    Iter() = default;
    explicit Iter(ContainerType* list)
        : list_(list->weak_factory_.GetWeakPtr()),
          max_index_(list->observers_.size()) {
      Begin();
      EnsureValidIndex();
    }
    Iter(const Iter& other)
        : list_(other.list_),
          index_(other.index_),
          max_index_(other.max_index_) {
      Begin();
    }
    Iter& operator=(const Iter& other) {
      if (this != &other) {
        End();
        list_ = other.list_;
        index_ = other.index_;
        max_index_ = other.max_index_;
        Begin();
      }
      return *this;
    }
    ~Iter() { End(); }

    bool operator==(const Iter& other) const {
      if (IsAtEnd() || other.IsAtEnd()) {
        return IsAtEnd() == other.IsAtEnd();
      }
      return list_.get() == other.list_.get() && index_ == other.index_;
    }

    Iter& operator++() {
      if (list_) {
        ++index_;
        EnsureValidIndex();
      }
      return *this;
    }
    Iter operator++(int) {
      Iter it(*this);
      ++(*this);
      return it;
    }

    reference operator*() const { return *GetCurrent(); }
    pointer operator->() const { return GetCurrent(); }

    pointer GetCurrent() const {
      CHECK(!IsAtEnd());
      return ObserverStorageType::template Get<ObserverType>(
          list_->observers_[index_]);
    }

   private:
    friend class ObserverList;

    void Begin() {
      if (list_) {
        ++list_->live_iterators_;
      }
    }
    void End() {
      if (list_ && --list_->live_iterators_ == 0) {
        list_->Compact();
      }
    }

    bool IsAtEnd() const { return !list_ || index_ >= ClampedMaxIndex(); }
    size_t ClampedMaxIndex() const {
      return std::min(max_index_, list_->observers_.size());
    }
    void EnsureValidIndex() {
      if (!list_) {
        return;
      }
      const size_t max_index = ClampedMaxIndex();
      while (index_ < max_index &&
             list_->observers_[index_].IsMarkedForRemoval()) {
        ++index_;
      }
    }

    WeakPtr<ObserverList> list_;
    size_t index_ = 0;
    size_t max_index_ = 0;
  };

  using iterator = Iter<ObserverList>;
  using const_iterator = Iter<const ObserverList>;
  using value_type = ObserverType;

  ObserverList() = default;
  ObserverList(const ObserverList&) = delete;
  ObserverList& operator=(const ObserverList&) = delete;
  ~ObserverList() {
    // Walks still running end here.
    weak_factory_.InvalidateWeakPtrs();
    if constexpr (check_empty) {
      Compact();
      CHECK(observers_.empty()) << "ObserverList destroyed with observers";
    }
  }

  const_iterator begin() const {
    CheckReentrancy();
    return const_iterator(this);
  }
  const_iterator end() const { return const_iterator(); }
  iterator begin() {
    CheckReentrancy();
    return iterator(this);
  }
  iterator end() { return iterator(); }

  void AddObserver(ObserverType* observer) {
    static_assert(
        !std::is_same_v<ObserverStorageType,
                        internal::CheckedObserverAdapter> ||
            std::is_base_of_v<CheckedObserver, ObserverType>,
        "ObserverList<T> needs T to derive from base::CheckedObserver; use "
        "ObserverList<T>::Unchecked for other observers");
    CHECK(observer);
    CHECK(!HasObserver(observer)) << "Observers can only be added once!";
    observers_.emplace_back(observer);
  }

  // Removing an observer that is not in the list does nothing.
  void RemoveObserver(const ObserverType* observer) {
    CHECK(observer);
    const auto it = std::find_if(
        observers_.begin(), observers_.end(),
        [observer](const auto& entry) { return entry.IsEqual(observer); });
    if (it == observers_.end()) {
      return;
    }
    if (live_iterators_ > 0) {
      it->MarkForRemoval();
    } else {
      observers_.erase(it);
    }
  }

  bool HasObserver(const ObserverType* observer) const {
    return std::any_of(
        observers_.begin(), observers_.end(),
        [observer](const auto& entry) { return entry.IsEqual(observer); });
  }

  void Clear() {
    if (live_iterators_ > 0) {
      for (auto& entry : observers_) {
        entry.MarkForRemoval();
      }
    } else {
      observers_.clear();
    }
  }

  // True when no observer is in the list (one destroyed without removal
  // still counts).
  bool empty() const {
    return std::all_of(
        observers_.begin(), observers_.end(),
        [](const auto& entry) { return entry.IsMarkedForRemoval(); });
  }

  // Calls `method` with `args` on every observer.
  template <typename Method, typename... Args>
  void Notify(Method method, const Args&... args) {
    for (ObserverType& observer : *this) {
      std::invoke(method, observer, args...);
    }
  }

 private:
  void Compact() {
    std::erase_if(observers_,
                  [](const auto& entry) { return entry.IsMarkedForRemoval(); });
  }

  void CheckReentrancy() const {
    if constexpr (!allow_reentrancy) {
      CHECK_EQ(live_iterators_, 0) << "Reentrant walk of an ObserverList";
    }
  }

  mutable std::vector<ObserverStorageType> observers_;
  mutable int live_iterators_ = 0;
  mutable WeakPtrFactory<ObserverList> weak_factory_{this};
};

}  // namespace base

#endif  // BASE_OBSERVER_LIST_H_
