/*
 * Keeps the list of observers and passes two kinds of news to them, value changes and the end of
 * loading. Both notifiers walk a copy of the list but look each observer up in the live one before
 * calling it, so one removed midway is skipped.
 */
#include "components/prefs/pref_store.h"

#include <algorithm>

PrefStore::PrefStore() = default;
PrefStore::~PrefStore() = default;

void PrefStore::AddObserver(Observer* observer) {
  // A repeated registration is dropped, so a single RemoveObserver call is enough to undo it.
  if (std::find(observers_.begin(), observers_.end(), observer) ==
      observers_.end()) {
    observers_.push_back(observer);
  }
}

void PrefStore::RemoveObserver(Observer* observer) {
  std::erase(observers_, observer);
}

bool PrefStore::IsInitializationComplete() const {
  return true;
}

void PrefStore::NotifyPrefValueChanged(std::string_view key) {
  // An observer may remove itself (or another) while it is told.
  std::vector<Observer*> observers = observers_;
  for (Observer* observer : observers) {
    if (std::find(observers_.begin(), observers_.end(), observer) !=
        observers_.end()) {
      observer->OnPrefValueChanged(key);
    }
  }
}

void PrefStore::NotifyInitializationCompleted(bool succeeded) {
  std::vector<Observer*> observers = observers_;
  for (Observer* observer : observers) {
    if (std::find(observers_.begin(), observers_.end(), observer) !=
        observers_.end()) {
      observer->OnInitializationCompleted(succeeded);
    }
  }
}
