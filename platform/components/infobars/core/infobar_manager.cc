/*
 * Owns a tab's infobars in a vector and reports each change to observers. Every path updates the
 * vector and the infobar's owner before it notifies, so observers see the new state. An infobar
 * that leaves is held in a local until the observers have run, then destroyed. ShutDown empties
 * the manager for good, and adding fails from then on.
 */
#include "components/infobars/core/infobar_manager.h"

#include <algorithm>
#include <utility>

#include "components/infobars/core/infobar.h"

namespace infobars {

InfoBarManager::Observer::~Observer() = default;

InfoBarManager::InfoBarManager() = default;

InfoBarManager::~InfoBarManager() {
  ShutDown();
}

InfoBar* InfoBarManager::AddInfoBar(std::unique_ptr<InfoBar> infobar,
                                    bool replace_existing) {
  if (!infobar || shut_down_) {
    return nullptr;
  }
  for (const std::unique_ptr<InfoBar>& shown : infobars_) {
    if (shown->delegate()->EqualsDelegate(infobar->delegate())) {
      // The shown infobar's delegate decides equality, and the first match ends the search. On
      // refusal the new infobar is destroyed with the parameter.
      return replace_existing ? ReplaceInfoBar(shown.get(), std::move(infobar))
                              : nullptr;
    }
  }
  InfoBar* added = infobar.get();
  added->set_owner(this);
  infobars_.push_back(std::move(infobar));
  for (Observer& observer : observers_) {
    observer.OnInfoBarAdded(added);
  }
  return added;
}

void InfoBarManager::RemoveInfoBar(InfoBar* infobar) {
  auto it = std::find_if(infobars_.begin(), infobars_.end(),
                         [infobar](const std::unique_ptr<InfoBar>& shown) {
                           return shown.get() == infobar;
                         });
  // An infobar that is not in this manager is left untouched, and observers hear nothing.
  if (it == infobars_.end()) {
    return;
  }
  std::unique_ptr<InfoBar> removed = std::move(*it);
  infobars_.erase(it);
  removed->set_owner(nullptr);
  for (Observer& observer : observers_) {
    observer.OnInfoBarRemoved(removed.get(), /*animate=*/true);
  }
}

void InfoBarManager::RemoveAllInfoBars(bool animate) {
  // Goes from the newest to the oldest, checking the vector afresh each round because observers
  // run in between.
  while (!infobars_.empty()) {
    std::unique_ptr<InfoBar> removed = std::move(infobars_.back());
    infobars_.pop_back();
    removed->set_owner(nullptr);
    for (Observer& observer : observers_) {
      observer.OnInfoBarRemoved(removed.get(), animate);
    }
  }
}

InfoBar* InfoBarManager::ReplaceInfoBar(InfoBar* old_infobar,
                                        std::unique_ptr<InfoBar> new_infobar) {
  auto it = std::find_if(infobars_.begin(), infobars_.end(),
                         [old_infobar](const std::unique_ptr<InfoBar>& shown) {
                           return shown.get() == old_infobar;
                         });
  if (it == infobars_.end() || !new_infobar) {
    return nullptr;
  }
  // The new infobar takes the same slot, so the order holds. Observers get one replaced call
  // instead of a removal and an addition.
  std::unique_ptr<InfoBar> old = std::move(*it);
  InfoBar* added = new_infobar.get();
  added->set_owner(this);
  *it = std::move(new_infobar);
  old->set_owner(nullptr);
  for (Observer& observer : observers_) {
    observer.OnInfoBarReplaced(old.get(), added);
  }
  return added;
}

void InfoBarManager::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void InfoBarManager::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void InfoBarManager::ShutDown() {
  if (shut_down_) {
    return;
  }
  // Set before the removals, so an observer that reacts by adding an infobar gets null and the
  // loop can finish.
  shut_down_ = true;
  RemoveAllInfoBars(false);
  for (Observer& observer : observers_) {
    observer.OnManagerShuttingDown(this);
  }
}

}  // namespace infobars
