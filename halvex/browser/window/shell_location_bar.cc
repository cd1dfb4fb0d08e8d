/*
 * Answers from the browser and anchor view handed to the constructor; both are held as plain
 * pointers, neither owned nor checked for null, so they must outlive this object.
 */
#include "halvex/browser/window/shell_location_bar.h"

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"

namespace halvex {

ShellLocationBar::ShellLocationBar(Browser* browser, views::View* anchor_view)
    : LocationBar(browser->command_controller()),
      browser_(browser),
      anchor_view_(anchor_view) {}

ShellLocationBar::~ShellLocationBar() = default;

content::WebContents* ShellLocationBar::GetWebContents() {
  // Looked up on each call, so the answer follows tab switches; null while the strip has no active
  // tab.
  return browser_->tab_strip_model()->GetActiveWebContents();
}

Browser* ShellLocationBar::GetBrowser() {
  return browser_;
}

Profile* ShellLocationBar::GetProfile() {
  return browser_->profile();
}

std::optional<LocationBar::BubbleAnchor> ShellLocationBar::GetBubbleAnchor() {
  BubbleAnchor anchor;
  // The optional always holds an anchor, even if this view is null.
  anchor.view = anchor_view_;
  anchor.arrow = 0;
  anchor.inset = 0;
  anchor.insets_from_view = 1;
  return anchor;
}

bool ShellLocationBar::ShowingPageAddress() const {
  return true;
}

}  // namespace halvex
