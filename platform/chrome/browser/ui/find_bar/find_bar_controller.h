// Drives a browser's find bar for one page at a time: shows and hides it,
// passes the page's results to it and ends the page's find session.
#ifndef CHROME_BROWSER_UI_FIND_BAR_FIND_BAR_CONTROLLER_H_
#define CHROME_BROWSER_UI_FIND_BAR_FIND_BAR_CONTROLLER_H_

#include <memory>
#include <string>

#include "base/scoped_observation.h"
#include "components/find_in_page/find_tab_helper.h"
#include "components/find_in_page/find_types.h"

class FindBar;

namespace content {
class WebContents;
}

class FindBarController : public find_in_page::FindResultObserver {
 public:
  explicit FindBarController(std::unique_ptr<FindBar> find_bar);
  FindBarController(const FindBarController&) = delete;
  FindBarController& operator=(const FindBarController&) = delete;
  ~FindBarController() override;

  // Opens the bar on the current page (its field focused).
  void Show();
  // Ends the page's find session and hides the bar; kClear forgets the
  // results shown.
  void EndFindSession(find_in_page::SelectionAction selection_action,
                      find_in_page::ResultAction result_action);
  // The bar now works on |contents| (may be null).
  void ChangeWebContents(content::WebContents* contents);
  // The user typed in the find field.
  void OnUserChangedFindText(std::u16string text);

  content::WebContents* web_contents() const { return web_contents_; }
  FindBar* find_bar() const { return find_bar_.get(); }
  bool has_user_modified_text() const { return has_user_modified_text_; }

  // find_in_page::FindResultObserver:
  void OnFindResultAvailable(content::WebContents* web_contents) override;
  void OnFindTabHelperDestroyed(find_in_page::FindTabHelper* helper) override;

 private:
  std::unique_ptr<FindBar> find_bar_;
  content::WebContents* web_contents_ = nullptr;
  bool has_user_modified_text_ = false;
  base::ScopedObservation<find_in_page::FindTabHelper,
                          find_in_page::FindResultObserver>
      observation_{this};
};

#endif  // CHROME_BROWSER_UI_FIND_BAR_FIND_BAR_CONTROLLER_H_
