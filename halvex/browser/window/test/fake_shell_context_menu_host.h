// Stands for the shell window of a browser in page context-menu tests: it
// answers a set availability and records the actions asked of it.
#ifndef HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_CONTEXT_MENU_HOST_H_
#define HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_CONTEXT_MENU_HOST_H_

#include <string>
#include <vector>

#include "halvex/browser/window/shell_context_menu_additions.h"

namespace halvex {

class FakeShellContextMenuHost : public ShellContextMenuHost {
 public:
  // Registers itself for `browser` until destroyed.
  explicit FakeShellContextMenuHost(Browser* browser);
  ~FakeShellContextMenuHost() override;

  ShellPageMenuAvailability& availability() { return availability_; }
  // One line per action: its name and its argument.
  const std::vector<std::string>& actions() const { return actions_; }

  ShellPageMenuAvailability ComputePageMenuAvailability(
      content::WebContents* contents) override;
  void OpenOnTheRight(const GURL& link) override;
  void OpenInBox(const std::vector<GURL>& links) override;
  void OpenInPrivateSpace(const GURL& link) override;
  void OpenLinkInSpace(const GURL& link, const std::string& space_id) override;
  void AddLinkToFavorites(const GURL& link,
                          const std::u16string& title) override;
  void AddPageToFavorites(content::WebContents* contents) override;
  void RemovePageFromFavorites(content::WebContents* contents) override;
  void CopyAddress(const GURL& display_url) override;
  void OpenSettings(const GURL& settings_url) override;

 private:
  Browser* const browser_;
  ShellPageMenuAvailability availability_;
  std::vector<std::string> actions_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_CONTEXT_MENU_HOST_H_
