// The infobars of one tab, in the order they were added, and the
// observers that hear when one comes, goes or is replaced.
#ifndef COMPONENTS_INFOBARS_CORE_INFOBAR_MANAGER_H_
#define COMPONENTS_INFOBARS_CORE_INFOBAR_MANAGER_H_

#include <memory>
#include <vector>

#include "base/observer_list.h"
#include "base/observer_list_types.h"

namespace infobars {

class InfoBar;

class InfoBarManager {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnInfoBarAdded(InfoBar* infobar) {}
    virtual void OnInfoBarRemoved(InfoBar* infobar, bool animate) {}
    virtual void OnInfoBarReplaced(InfoBar* old_infobar, InfoBar* new_infobar) {
    }
    virtual void OnManagerShuttingDown(InfoBarManager* manager) {}

   protected:
    ~Observer() override;
  };

  InfoBarManager();
  InfoBarManager(const InfoBarManager&) = delete;
  InfoBarManager& operator=(const InfoBarManager&) = delete;
  virtual ~InfoBarManager();

  // Adds |infobar| at the end and returns it; null (and |infobar| is
  // destroyed) when an equal infobar is shown already. With
  // |replace_existing| the equal one is replaced instead.
  InfoBar* AddInfoBar(std::unique_ptr<InfoBar> infobar,
                      bool replace_existing = false);
  // Removes and destroys |infobar| when it is one of this manager's.
  void RemoveInfoBar(InfoBar* infobar);
  void RemoveAllInfoBars(bool animate);
  // Puts |new_infobar| in |old_infobar|'s place; returns it, or null when
  // |old_infobar| is not here.
  InfoBar* ReplaceInfoBar(InfoBar* old_infobar,
                          std::unique_ptr<InfoBar> new_infobar);

  const std::vector<std::unique_ptr<InfoBar>>& infobars() const {
    return infobars_;
  }
  size_t infobars_count() const { return infobars_.size(); }
  InfoBar* infobar_at(size_t index) const { return infobars_[index].get(); }

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 protected:
  // Removes every infobar and tells the observers that the manager goes.
  void ShutDown();

 private:
  std::vector<std::unique_ptr<InfoBar>> infobars_;
  base::ObserverList<Observer> observers_;
  bool shut_down_ = false;
};

}  // namespace infobars

#endif  // COMPONENTS_INFOBARS_CORE_INFOBAR_MANAGER_H_
