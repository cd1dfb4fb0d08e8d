// The downloads list: one presenter per opener of the list (the sidebar's
// downloads line, the page overlay's downloads button) keeps the last
// downloads record and the borrowed delegate and shows the list, a view
// controller, in a popup above its opener: a header, group titles, one row
// per download with its actions, drag-out and context menu, and what the
// previous run left unfinished. Also the small controls the downloads
// views share: an action symbol, a text pill, a progress bar and an alert
// mark.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_DOWNLOADS_LIST_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_DOWNLOADS_LIST_MAC_H_

#include <map>
#include <string>
#include <vector>

#include "halvex/browser/ui/mac/shell_bar_popup_mac.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/window/shell_downloads.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_dragging.h"
#include "mac/appkit/ns_menu.h"
#include "mac/appkit/ns_scroll_view.h"
#include "mac/appkit/ns_view.h"
#include "mac/appkit/ns_view_controller.h"

namespace halvex {

class HalvexDownloadsList;
class ShellDownloadsDelegate;

// The list's texts in the UI language.
std::u16string DownloadsTitleText();

class HalvexDownloadsPresenter : public NSObject {
 public:
  HalvexDownloadsPresenter();
  ~HalvexDownloadsPresenter() override;

  // Borrowed; null detaches, and every delegate call is skipped then.
  ShellDownloadsDelegate* delegate() const { return delegate_; }
  void setDelegate(ShellDownloadsDelegate* delegate) { delegate_ = delegate; }

  // The record last set; empty at first.
  const ShellDownloads* downloads() const { return &downloads_; }
  // Keeps a copy; an open list follows it and closes once nothing is left
  // to list.
  void setDownloads(const ShellDownloads& downloads);

  // Opens the list above `anchor` unless it is shown, there is nothing to
  // list, or the anchor is in no window. Showing marks the downloads seen
  // and tells the delegate the list is shown.
  void showFromView(NSView* anchor);
  // Closes the list when shown, else shows it from `anchor`.
  void toggleFromView(NSView* anchor);
  void closeList();
  bool isShown() const;
  // The popup's closed callback: tells the delegate.
  void listClosed();

  // Made on the first show; null before.
  HalvexBarPopup* popup() const { return popup_.get(); }
  HalvexDownloadsList* list() const { return list_.get(); }

 private:
  // Something to list: downloads or unfinished ones of the previous run.
  bool HasAnything() const;
  void FitPopupToList();

  ShellDownloadsDelegate* delegate_ = nullptr;
  ShellDownloads downloads_;
  mac::Strong<HalvexDownloadsList> list_;
  mac::Strong<HalvexBarPopup> popup_;
};

// The symbol buttons of the list: an image inset by 4 with a round hover.
class HalvexDownloadAct : public HalvexExtensionPressable {
 public:
  explicit HalvexDownloadAct(NSRect frame = NSRect{});
  // Replaces the image only for a new symbol; the tip is the tool tip and
  // the accessibility label.
  void setSymbol(const std::string& symbol, const std::u16string& tip);
  const std::string& symbol() const { return symbol_; }
  NSImageView* image() const { return image_.get(); }

  // NSView:
  void layout() override;
  void drawRect(NSRect dirty) override;

 private:
  mac::Strong<NSImageView> image_;
  std::string symbol_;
};

// A capsule with a text: accent-filled when primary, else grey.
class HalvexDownloadPill : public HalvexExtensionPressable {
 public:
  HalvexDownloadPill(const std::u16string& text, bool primary);
  const std::u16string& text() const { return text_; }
  bool primary() const { return primary_; }
  NSTextAttributes attributes() const;

  // NSView:
  NSSize fittingSize() const override;
  void drawRect(NSRect dirty) override;

 private:
  const std::u16string text_;
  const bool primary_;
};

// A thin progress bar; a negative percent shows a moving piece unless
// paused.
class HalvexDownloadBar : public NSView {
 public:
  explicit HalvexDownloadBar(NSRect frame = NSRect{});
  void setPercent(int percent, bool paused);
  int percent() const { return percent_; }
  bool paused() const { return paused_; }
  CALayer* piece() const { return piece_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void layout() override;
  void drawRect(NSRect dirty) override;

 private:
  int percent_ = 0;
  bool paused_ = false;
  mac::Strong<CALayer> piece_;
};

// An orange disc with a white "!".
class HalvexDownloadBang : public NSView {
 public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void drawRect(NSRect dirty) override;
};

class HalvexDownloadRow : public NSView, public NSDraggingSource {
 public:
  explicit HalvexDownloadRow(HalvexDownloadsPresenter* presenter);
  ~HalvexDownloadRow() override;

  void setItem(const ShellDownloadItem& item);
  const ShellDownloadItem& item() const { return item_; }
  void setHovered(bool hovered);
  bool hovered() const { return hovered_; }
  double textWidth() const;
  double wantedHeight() const;
  void updateCloseShown();
  // The row's context menu; null without delegate, menu source or items.
  mac::Strong<NSMenu> downloadMenu();

  void firstClicked();
  void closeClicked();
  void keepClicked();
  void discardClicked();

  NSImageView* icon() const { return icon_.get(); }
  NSTextField* name() const { return name_.get(); }
  NSTextField* detail() const { return detail_.get(); }
  HalvexDownloadBar* bar() const { return bar_.get(); }
  HalvexDownloadAct* first() const { return first_.get(); }
  HalvexDownloadAct* closeButton() const { return close_.get(); }
  HalvexDownloadPill* keep() const { return keep_.get(); }
  HalvexDownloadPill* discard() const { return discard_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  bool mouseDownCanMoveWindow() const override { return false; }
  void layout() override;
  void drawRect(NSRect dirty) override;
  void mouseDown(NSEvent* event) override;
  void mouseDragged(NSEvent* event) override;
  void mouseUp(NSEvent* event) override;
  void rightMouseDown(NSEvent* event) override;
  bool accessibilityPerformShowMenu() override;

  // NSDraggingSource:
  NSDragOperation draggingSessionSourceOperationMask(
      NSDraggingSession* session,
      NSDraggingContext context) override;

 private:
  ShellDownloadsDelegate* Delegate() const;
  // Runs `call` on the delegate with the download's id.
  void CallDelegate(void (ShellDownloadsDelegate::*call)(uint64_t));
  bool PopUpMenuAt(NSPoint location);

  mac::Weak<HalvexDownloadsPresenter> presenter_;
  ShellDownloadItem item_;
  mac::Strong<NSImageView> icon_;
  mac::Strong<NSTextField> name_;
  mac::Strong<NSTextField> detail_;
  mac::Strong<HalvexDownloadBar> bar_;
  mac::Strong<HalvexDownloadAct> first_;
  mac::Strong<HalvexDownloadAct> close_;
  mac::Strong<HalvexDownloadPill> keep_;
  mac::Strong<HalvexDownloadPill> discard_;
  bool hovered_ = false;
  NSPoint down_;
  bool dragged_ = false;
};

class HalvexDownloadGroupTitle : public HalvexExtensionPressable {
 public:
  explicit HalvexDownloadGroupTitle(NSRect frame = NSRect{});
  void setGroup(const ShellDownloadGroup& group);
  NSImageView* arrow() const { return arrow_.get(); }
  NSTextField* name() const { return name_.get(); }
  NSTextField* summary() const { return summary_.get(); }
  void layout() override;

 private:
  mac::Strong<NSImageView> arrow_;
  mac::Strong<NSTextField> name_;
  mac::Strong<NSTextField> summary_;
};

class HalvexDownloadsFlipped : public NSView {
 public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
};

class HalvexDownloadsList : public NSViewController {
 public:
  explicit HalvexDownloadsList(HalvexDownloadsPresenter* presenter);
  ~HalvexDownloadsList() override;

  void reload();
  void refreshHover();
  void clearClicked();
  void resumeAllClicked();
  // How many rows were ever made, for tests and benchmarks.
  int rows_made() const { return rows_made_; }

  NSTextField* title() const { return title_.get(); }
  HalvexDownloadAct* allButton() const { return all_.get(); }
  NSButton* clearButton() const { return clear_.get(); }
  NSButton* resumeAllButton() const { return resume_all_.get(); }
  NSScrollView* scroll() const { return scroll_.get(); }
  NSView* rows() const { return rows_.get(); }
  NSTextField* unfinishedTitle() const { return unfinished_title_.get(); }
  // The rows and titles on show, in order.
  std::vector<HalvexDownloadRow*> RowViews() const;
  std::vector<HalvexDownloadGroupTitle*> TitleViews() const;

  // NSViewController:
  void loadView() override;
  // NSResponder:
  void mouseEntered(NSEvent* event) override;
  void mouseMoved(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  bool performAction(SEL action, NSObject* sender) override;

 private:
  // Rows are kept by download id; a record may list one id more than once
  // (in two groups, or in a group and the unfinished ones), and each
  // occurrence gets a row of its own.
  using RowMap =
      std::map<uint64_t, std::vector<mac::Strong<HalvexDownloadRow>>>;
  using TitleMap = std::map<std::string, mac::Strong<HalvexDownloadGroupTitle>>;

  void LayOutRow(const ShellDownloadItem& item, RowMap& old_rows, double* y);

  mac::Weak<HalvexDownloadsPresenter> presenter_;
  mac::Strong<NSTextField> title_;
  mac::Strong<HalvexDownloadAct> all_;
  mac::Strong<NSButton> clear_;
  mac::Strong<NSButton> resume_all_;
  mac::Strong<NSScrollView> scroll_;
  mac::Strong<HalvexDownloadsFlipped> rows_;
  mac::Strong<NSTextField> unfinished_title_;
  mac::Strong<NSTrackingArea> tracking_;
  RowMap row_views_;
  TitleMap titles_;
  std::vector<mac::Weak<NSView>> order_;
  int rows_made_ = 0;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_DOWNLOADS_LIST_MAC_H_
