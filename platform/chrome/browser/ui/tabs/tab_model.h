// The tab strip model's own record of one tab: it owns the tab's contents
// and knows its strip, pin, opener, split and selection.
#ifndef CHROME_BROWSER_UI_TABS_TAB_MODEL_H_
#define CHROME_BROWSER_UI_TABS_TAB_MODEL_H_

#include <memory>

#include "chrome/browser/ui/tabs/tab_interface.h"

class TabStripModel;

namespace tabs {

class TabModel : public TabInterface {
 public:
  TabModel(std::unique_ptr<content::WebContents> contents,
           TabStripModel* owning_model);
  TabModel(const TabModel&) = delete;
  TabModel& operator=(const TabModel&) = delete;
  // Forgets the handle; destroys the contents unless it was taken.
  ~TabModel() override;

  // Hands the contents to the caller; the tab is then empty and goes.
  std::unique_ptr<content::WebContents> TakeContents();

  // TabInterface:
  TabHandle GetHandle() const override;
  content::WebContents* GetContents() const override;
  Browser* GetBrowser() const override;
  bool IsActivated() const override;
  bool IsPinned() const override;
  bool IsSplit() const override;
  int GetSplit() const override;

  TabStripModel* owning_model() const { return owning_model_; }
  void set_pinned(bool pinned) { pinned_ = pinned; }
  content::WebContents* opener() const { return opener_; }
  void set_opener(content::WebContents* opener) { opener_ = opener; }
  void set_split(int split_id) { split_id_ = split_id; }
  bool selected() const { return selected_; }
  void set_selected(bool selected) { selected_ = selected; }

 private:
  const TabHandle handle_;
  std::unique_ptr<content::WebContents> contents_;
  TabStripModel* const owning_model_;
  bool pinned_ = false;
  content::WebContents* opener_ = nullptr;
  int split_id_ = 0;
  bool selected_ = false;
};

}  // namespace tabs

#endif  // CHROME_BROWSER_UI_TABS_TAB_MODEL_H_
