/*
 * Decides from an integer in local state whether a new main window greets the user, and implements
 * the card that shows the welcome page in a web view. ShouldShowWelcome reads the integer and
 * settles it when it is first asked; MarkWelcomeDone and ShowWelcomeAgain move it later. The card
 * registers itself under its web contents, so FromWebContents can lead from the page back to the
 * card. Both ways of finishing go through End, which stores the done state and then runs the
 * window's callback. A flag for the whole process tells the run's first card from later ones.
 */
#include "halvex/browser/window/shell_welcome.h"

#include <memory>
#include <utility>

#include "base/command_line.h"
#include "base/location.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/render_widget_host_view.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/window/shell_window.h"
#include "third_party/skia/include/core/SkColor.h"
#include "ui/views/controls/webview/web_view.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// The numbers are stored and read back at a later start, so changing one would give states already
// on disk another meaning.
enum WelcomeState {
  kWelcomeUndecided = 0,
  kWelcomeShow = 1,
  kWelcomeDone = 2,
};

// The platform's address of the welcome page (shown as halvex://welcome).
constexpr char kWelcomePageUrl[] = "chrome://welcome/";

// Null without a browser process as well as without local state; both callers test for it and then
// store nothing.
PrefService* GetLocalState() {
  return g_browser_process ? g_browser_process->local_state() : nullptr;
}

void SetWelcomeState(WelcomeState state) {
  if (PrefService* local_state = GetLocalState()) {
    local_state->SetInteger(prefs::kWelcomeState, state);
  }
}

// Whether a welcome card was made in this run.
bool g_welcome_card_made = false;

}  // namespace

bool ShouldShowWelcome(Profile* profile) {
  PrefService* local_state = GetLocalState();
  if (!local_state) {
    return false;
  }
  // The switch overwrites the stored state, so a 2 becomes 1 here and the read below returns true.
  // This happens at every call while the switch is present.
  if (base::CommandLine::ForCurrentProcess()->HasSwitch(kShowWelcomeSwitch)) {
    local_state->SetInteger(prefs::kWelcomeState, kWelcomeShow);
  }
  const int state = local_state->GetInteger(prefs::kWelcomeState);
  if (state == kWelcomeShow) {
    return true;
  }
  // Apart from 2, an unknown number such as 7 or -1 also ends here and stays stored unchanged.
  if (state != kWelcomeUndecided) {
    return false;
  }
  // The first decision: only a new profile is greeted.
  const bool is_new = profile && profile->IsNewProfile();
  // Storing the answer settles it: 1 keeps the card due for later windows until it is finished, 2
  // keeps it away.
  local_state->SetInteger(prefs::kWelcomeState,
                          is_new ? kWelcomeShow : kWelcomeDone);
  return is_new;
}

void MarkWelcomeDone() {
  SetWelcomeState(kWelcomeDone);
}

void ShowWelcomeAgain() {
  SetWelcomeState(kWelcomeShow);
  for (ShellWindow* window : ShellWindow::GetMainWindows()) {
    window->ShowWelcome();
  }
}

ShellWelcomeCard::ShellWelcomeCard(content::BrowserContext* browser_context,
                                   DoneCallback done_callback)
    : done_callback_(std::move(done_callback)),
      first_show_(!g_welcome_card_made) {
  // Set only after the initializer list has read it, so just the card that found it false is the
  // first.
  g_welcome_card_made = true;
  web_view_ = AddChildView(std::make_unique<views::WebView>(browser_context));
  content::WebContents* contents = web_view_->GetWebContents(FROM_HERE);
  if (contents) {
    registration_ =
        std::make_unique<ShellPageCardRegistration<ShellWelcomeCard>>(contents,
                                                                      this);
  }
  web_view_->LoadInitialURL(GURL(kWelcomePageUrl));
  // Where the page paints nothing the card's widget shows through.
  if (content::RenderWidgetHostView* view =
          contents ? contents->GetRenderWidgetHostView() : nullptr) {
    view->SetBackgroundColor(SK_ColorTRANSPARENT);
  }
}

ShellWelcomeCard::~ShellWelcomeCard() {
  // The entry this card made goes, even when its web view shows other
  // contents by now.
  registration_.reset();
  done_callback_.Reset();
  open_import_.Reset();
}

// static
ShellWelcomeCard* ShellWelcomeCard::FromWebContents(
    const content::WebContents* contents) {
  return ShellPageCardRegistration<ShellWelcomeCard>::Find(contents);
}

void ShellWelcomeCard::FinishAndOpenCommandBar() {
  End(true);
}

void ShellWelcomeCard::Finish() {
  End(false);
}

void ShellWelcomeCard::End(bool open_command_bar) {
  // Stored first: the window may close the card at once.
  MarkWelcomeDone();
  if (done_callback_) {
    // The last step, because the card may be gone once the window has heard.
    done_callback_.Run(open_command_bar);
  }
}

// static
void ShellWelcomeCard::ResetFirstShowForTesting() {
  g_welcome_card_made = false;
}

bool ShellWelcomeCard::TakeFirstShow() {
  const bool first = first_show_;
  first_show_ = false;
  return first;
}

void ShellWelcomeCard::OpenImport() {
  if (open_import_) {
    open_import_.Run();
  }
}

void ShellWelcomeCard::FocusPage() {
  web_view_->RequestFocus();
}

const char* ShellWelcomeCard::GetClassName() const {
  return "ShellWelcomeCard";
}

void ShellWelcomeCard::Layout() {
  web_view_->SetBoundsRect(GetLocalBounds());
}

}  // namespace halvex
