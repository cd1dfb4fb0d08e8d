/*
 * Builds a card whose web view fills it and loads the import page. The constructor registers the
 * view's contents, so a lookup by contents leads to the card and through it to the window; the
 * destructor ends that registration before the members go.
 */
#include "halvex/browser/window/shell_import_dialog.h"

#include <memory>
#include <utility>

#include "base/location.h"
#include "ui/views/controls/webview/web_view.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// The platform's address of the import page (shown as halvex://import).
constexpr char kImportPageUrl[] = "chrome://import/";

}  // namespace

ShellImportCard::ShellImportCard(content::BrowserContext* browser_context,
                                 ShellWindow* window,
                                 base::RepeatingClosure close_closure)
    : window_(window), close_closure_(std::move(close_closure)) {
  web_view_ = AddChildView(std::make_unique<views::WebView>(browser_context));
  content::WebContents* contents = web_view_->GetWebContents(FROM_HERE);
  if (contents) {
    registration_ =
        std::make_unique<ShellPageCardRegistration<ShellImportCard>>(contents,
                                                                     this);
  }
  // Loaded after the registration, so a lookup made during the load already finds the card.
  web_view_->LoadInitialURL(GURL(kImportPageUrl));
}

ShellImportCard::~ShellImportCard() {
  // The entry this card made goes, even when its web view shows other
  // contents by now.
  registration_.reset();
  close_closure_.Reset();
  window_ = nullptr;
}

// static
ShellImportCard* ShellImportCard::FromWebContents(
    const content::WebContents* contents) {
  return ShellPageCardRegistration<ShellImportCard>::Find(contents);
}

// Only runs the closure and keeps it, so the card stays until its owner removes it, and a second
// call asks again.
void ShellImportCard::Close() {
  if (close_closure_) {
    close_closure_.Run();
  }
}

void ShellImportCard::FocusPage() {
  web_view_->RequestFocus();
}

const char* ShellImportCard::GetClassName() const {
  return "ShellImportCard";
}

void ShellImportCard::Layout() {
  web_view_->SetBoundsRect(GetLocalBounds());
}

}  // namespace halvex
