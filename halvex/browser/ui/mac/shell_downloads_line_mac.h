// The sidebar's downloads line: one line of text summing up the downloads
// of its presenter, above the space bar. A click opens or closes the
// presenter's list above the line.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_DOWNLOADS_LINE_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_DOWNLOADS_LINE_MAC_H_

#include "halvex/browser/ui/mac/shell_downloads_list_mac.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"

namespace halvex {

class HalvexDownloadsLine : public NSView {
 public:
  // initWithPresenter: the line keeps the presenter.
  explicit HalvexDownloadsLine(HalvexDownloadsPresenter* presenter);
  ~HalvexDownloadsLine() override;

  HalvexDownloadsPresenter* presenter() const { return presenter_.get(); }
  // Redraws the line from the presenter's downloads.
  void update();
  // The text shown now.
  const std::u16string& text() const { return text_->stringValue(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void layout() override;
  void mouseDown(NSEvent* event) override;
  void mouseUp(NSEvent* event) override;
  bool accessibilityPerformPress() override;

 private:
  mac::Strong<HalvexDownloadsPresenter> presenter_;
  mac::Strong<NSImageView> icon_;
  mac::Strong<NSTextField> text_;
  bool pressed_ = false;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_DOWNLOADS_LINE_MAC_H_
