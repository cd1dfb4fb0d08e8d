// The welcome: whether a new main window greets the user with the welcome
// card, the end of the welcome, and the card itself, which shows the
// welcome page (halvex://welcome) in a web view over the window. The
// decision lives in local state's "halvex.welcome.state": 0 not decided
// yet, 1 show the card, 2 done.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_WELCOME_H_
#define HALVEX_BROWSER_WINDOW_SHELL_WELCOME_H_

#include <memory>

#include "base/functional/callback.h"
#include "halvex/browser/window/shell_page_card_map.h"
#include "halvex/browser/window/shell_window_neighbours.h"

class Profile;

namespace content {
class BrowserContext;
class WebContents;
}  // namespace content

namespace views {
class WebView;
}

namespace halvex {

// Brings the welcome back at every decision, also after it was finished.
inline constexpr char kShowWelcomeSwitch[] = "halvex-show-welcome";

// Whether a new main window of `profile` (may be null) shows the welcome
// card. The first decision stores 1 for a new profile and 2 otherwise;
// false without local state.
bool ShouldShowWelcome(Profile* profile);
// The user has finished the welcome: no window shows it on its own again.
void MarkWelcomeDone();
// The welcome is due again and shows in every main window now.
void ShowWelcomeAgain();

class ShellWelcomeCard : public ShellPageCard {
  METADATA_HEADER(ShellWelcomeCard, ShellPageCard)

 public:
  // `done_callback` asks the window to close the card, with whether to open
  // the command bar after; it may run more than once.
  using DoneCallback = base::RepeatingCallback<void(bool open_command_bar)>;

  ShellWelcomeCard(content::BrowserContext* browser_context,
                   DoneCallback done_callback);
  ShellWelcomeCard(const ShellWelcomeCard&) = delete;
  ShellWelcomeCard& operator=(const ShellWelcomeCard&) = delete;
  ~ShellWelcomeCard() override;

  // The card whose page is `contents`, or null (the page in a tab).
  static ShellWelcomeCard* FromWebContents(
      const content::WebContents* contents);

  // End the welcome (stored as done), then ask the window to close the
  // card, opening the command bar or not.
  void FinishAndOpenCommandBar();
  void Finish();
  // Whether this is the first welcome card of the run, true only the first
  // time it is asked.
  bool TakeFirstShow();
  // Asks the window to show the import card; nothing when unset.
  void OpenImport();
  void set_open_import(base::RepeatingClosure open_import) {
    open_import_ = std::move(open_import);
  }
  views::WebView* web_view() const { return web_view_; }
  // The next card made counts as the run's first again.
  static void ResetFirstShowForTesting();

  // ShellPageCard:
  void FocusPage() override;
  // views::View:
  const char* GetClassName() const override;
  void Layout() override;

 private:
  void End(bool open_command_bar);

  views::WebView* web_view_ = nullptr;
  DoneCallback done_callback_;
  base::RepeatingClosure open_import_;
  bool first_show_ = false;
  std::unique_ptr<ShellPageCardRegistration<ShellWelcomeCard>> registration_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_WELCOME_H_
