// The import card: the import page (halvex://import) in a web view that
// covers a card over a shell window. The window owns the card's widget; the
// card holds the page, lets the page's handler find the card and its window
// from the page's contents, and hands the page's close request to the
// window.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_IMPORT_DIALOG_H_
#define HALVEX_BROWSER_WINDOW_SHELL_IMPORT_DIALOG_H_

#include <memory>

#include "base/functional/callback.h"
#include "halvex/browser/window/shell_page_card_map.h"
#include "halvex/browser/window/shell_window_neighbours.h"

namespace content {
class BrowserContext;
class WebContents;
}  // namespace content

namespace views {
class WebView;
}

namespace halvex {

class ShellWindow;

class ShellImportCard : public ShellPageCard {
  METADATA_HEADER(ShellImportCard, ShellPageCard)

 public:
  // `window` may be null; `close_closure` asks the window to close the
  // card.
  ShellImportCard(content::BrowserContext* browser_context,
                  ShellWindow* window,
                  base::RepeatingClosure close_closure);
  ShellImportCard(const ShellImportCard&) = delete;
  ShellImportCard& operator=(const ShellImportCard&) = delete;
  ~ShellImportCard() override;

  // The card whose page is `contents`, or null (the page in a tab).
  static ShellImportCard* FromWebContents(const content::WebContents* contents);

  ShellWindow* window() const { return window_; }
  views::WebView* web_view() const { return web_view_; }
  // Asks the window to close the card.
  void Close();

  // ShellPageCard:
  void FocusPage() override;
  // views::View:
  const char* GetClassName() const override;
  void Layout() override;

 private:
  views::WebView* web_view_ = nullptr;
  ShellWindow* window_ = nullptr;
  base::RepeatingClosure close_closure_;
  std::unique_ptr<ShellPageCardRegistration<ShellImportCard>> registration_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_IMPORT_DIALOG_H_
