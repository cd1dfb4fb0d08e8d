// The openers of the downloads list and what goes with them: the
// sidebar's downloads line (icon, summary text, percentage, progress bar,
// dot or alert mark) and the page overlay's round downloads button, both
// summing the downloads up the same way and playing the start effect when
// a download begins; and the modal card that asks whether to stop
// unfinished downloads.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_DOWNLOADS_LINE_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_DOWNLOADS_LINE_MAC_H_

#include <string>

#include "base/functional/callback.h"
#include "halvex/browser/ui/mac/shell_downloads_list_mac.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"
#include "mac/appkit/ns_window.h"

namespace halvex {

struct DownloadsSummary {
  std::u16string text;
  // -1: none.
  int32_t percent = -1;
  bool show_progress = false;
  bool paused = false;
  // Downloads wait for review.
  bool alert = false;
  // The button shows `text` as its tool tip.
  bool text_as_tip = false;
  // Null: no dot.
  NSColor dot_color;
};

DownloadsSummary SummarizeDownloads(const ShellDownloads& downloads);

// Plays the start effect on `view`: with Reduce Motion a 0.7 s fade of a
// tint of the view's shape, else a fold flight from each origin of the
// record to the view.
void AnimateDownloadStarted(NSView* view,
                            const ShellDownloads& downloads,
                            double radius);

// Shows the confirmation card over `parent` and answers 1 (confirm), 0
// (cancel, Escape, the parent closing, or no answer) or 2 (merge).
int RunDownloadsConfirmPanel(NSWindow* parent,
                             const ShellConfirmRequest& texts);

class HalvexDownloadsLine : public NSView {
 public:
  // initWithPresenter: the line keeps the presenter.
  explicit HalvexDownloadsLine(HalvexDownloadsPresenter* presenter);
  ~HalvexDownloadsLine() override;

  HalvexDownloadsPresenter* presenter() const { return presenter_.get(); }
  // Shows the presenter's downloads; plays the start effect for a new
  // start counter while visible.
  void update();
  // The text shown now.
  const std::u16string& text() const { return text_->stringValue(); }
  NSImageView* icon() const { return icon_.get(); }
  NSTextField* textField() const { return text_.get(); }
  NSTextField* percentField() const { return percent_.get(); }
  HalvexDownloadBar* progress() const { return progress_.get(); }
  NSView* dot() const { return dot_.get(); }
  HalvexDownloadBang* bang() const { return bang_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void layout() override;
  void mouseDown(NSEvent* event) override;
  void mouseUp(NSEvent* event) override;
  bool accessibilityPerformPress() override;
  bool isAccessibilityElement() const override { return true; }
  bool accessibilityIsIgnored() const override { return false; }

 private:
  mac::Strong<HalvexDownloadsPresenter> presenter_;
  mac::Strong<NSImageView> icon_;
  mac::Strong<NSTextField> text_;
  mac::Strong<NSTextField> percent_;
  mac::Strong<HalvexDownloadBar> progress_;
  mac::Strong<NSView> dot_;
  mac::Strong<HalvexDownloadBang> bang_;
  uint32_t started_ = 0;
  bool pressed_ = false;
};

class HalvexDownloadsButton : public NSView {
 public:
  explicit HalvexDownloadsButton(HalvexDownloadsPresenter* presenter);
  ~HalvexDownloadsButton() override;

  HalvexDownloadsPresenter* presenter() const { return presenter_.get(); }
  void update();
  NSView* background() const { return background_.get(); }
  NSView* dot() const { return dot_.get(); }
  HalvexDownloadBang* bang() const { return bang_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override;
  void mouseDown(NSEvent* event) override;
  void mouseUp(NSEvent* event) override;
  bool accessibilityPerformPress() override;
  bool isAccessibilityElement() const override { return true; }
  bool accessibilityIsIgnored() const override { return false; }

 private:
  mac::Strong<HalvexDownloadsPresenter> presenter_;
  mac::Strong<NSView> background_;
  mac::Strong<NSImageView> icon_;
  mac::Strong<NSView> dot_;
  mac::Strong<HalvexDownloadBang> bang_;
  uint32_t started_ = 0;
  bool pressed_ = false;
};

class HalvexDownloadsConfirmPanel : public NSPanel {
 public:
  explicit HalvexDownloadsConfirmPanel(NSRect frame);

  const base::RepeatingClosure& defaultKey() const { return default_key_; }
  void setDefaultKey(base::RepeatingClosure key) {
    default_key_ = std::move(key);
  }
  const base::RepeatingClosure& cancelKey() const { return cancel_key_; }
  void setCancelKey(base::RepeatingClosure key) {
    cancel_key_ = std::move(key);
  }

  // NSWindow:
  bool canBecomeKeyWindow() const override { return true; }
  bool canBecomeMainWindow() const override { return false; }
  void keyDown(NSEvent* event) override;
  void cancelOperation(NSObject* sender) override;

 private:
  base::RepeatingClosure default_key_;
  base::RepeatingClosure cancel_key_;
};

// The confirmation panel of one request, laid out but not shown, for
// tests and for RunDownloadsConfirmPanel. `answer` receives each answer.
struct DownloadsConfirmCard {
  mac::Strong<HalvexDownloadsConfirmPanel> panel;
  // The card's rectangle in screen coordinates.
  NSRect card;
  mac::Strong<NSTextField> title;
  mac::Strong<NSTextField> message;
  mac::Strong<HalvexDownloadPill> confirm;
  mac::Strong<HalvexDownloadPill> cancel;
  mac::Strong<HalvexDownloadPill> merge;
};
DownloadsConfirmCard MakeDownloadsConfirmCard(
    NSWindow* parent,
    const ShellConfirmRequest& texts,
    base::RepeatingCallback<void(int)> answer);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_DOWNLOADS_LINE_MAC_H_
