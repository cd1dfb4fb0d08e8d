// A page dialog as a card centred over its page, inside a borderless child
// window that covers the page and dims it. The controller turns one record
// into the window and its controls, lays it out for the page's size, moves
// and refreshes it, hands it the keyboard and reports the user's answer,
// link presses, selection and segment changes through four blocks.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_PAGE_DIALOG_CARD_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_PAGE_DIALOG_CARD_MAC_H_

#include <string>

#include "base/functional/callback.h"
#include "halvex/browser/ui/mac/shell_page_dialog_list_mac.h"
#include "halvex/browser/ui/mac/shell_pip_window_mac.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_scroll_view.h"
#include "mac/appkit/ns_window.h"

namespace halvex {

// The first try is made at once and the others follow 50 ms apart, so the tenth and last comes 9 *
// 50 = 450 ms after the first.
inline constexpr int kPageDialogKeyboardTries = 10;
inline constexpr base::TimeDelta kPageDialogKeyboardRetry =
    base::Milliseconds(50);

class HalvexPageDialogWindow : public NSPanel {
 public:
  HalvexPageDialogWindow(NSRect content, unsigned style_mask);
  void setEscape(base::RepeatingClosure escape) { escape_ = std::move(escape); }
  // AppKit refuses key status to a borderless window by default, and without it the card's field
  // and buttons would get no keys.
  bool canBecomeKeyWindow() const override { return true; }
  // The page's window can stay the main window while the card has the keyboard.
  bool canBecomeMainWindow() const override { return false; }
  void cancelOperation(NSObject* sender) override;

 private:
  base::RepeatingClosure escape_;
};

// The window's content: dims the page and keeps its clicks from it.
class HalvexPageDialogScrim : public HalvexPageDialogFlippedView {
 public:
  using HalvexPageDialogFlippedView::HalvexPageDialogFlippedView;
  // The dim depends on the appearance: black at 0.18 is not enough on a dark page, so the alpha
  // rises to 0.32 there.
  void drawRect(NSRect dirty) override;
  void viewDidChangeEffectiveAppearance() override { setNeedsDisplay(true); }
  // Lets the click that arrives while the window is not key reach mouseDown, instead of being
  // spent on activation alone.
  bool acceptsFirstMouse(NSEvent* event) override { return true; }
  void mouseDown(NSEvent* event) override;
  // These empty handlers end the event here. NSView's own versions would pass it up the responder
  // chain.
  void rightMouseDown(NSEvent* event) override {}
  void otherMouseDown(NSEvent* event) override {}
  void scrollWheel(NSEvent* event) override {}
};

class HalvexPageDialogCard : public HalvexPageDialogFlippedView {
 public:
  explicit HalvexPageDialogCard(NSRect frame);
  // Makes AppKit call updateLayer in place of drawRect, so the card's look is set on its layer.
  bool wantsUpdateLayer() const override { return true; }
  void updateLayer() override;
  void mouseDown(NSEvent* event) override;
};

class HalvexPageDialogIcon : public NSView {
 public:
  // Takes the same four values as DrawPageDialogIcon, which uses the letter and colour only when
  // the image is null.
  HalvexPageDialogIcon(NSImage image,
                       std::u16string letter,
                       uint32_t color,
                       double radius);
  // Keeps the picture out of the accessibility tree.
  bool isAccessibilityElement() const override { return false; }
  void drawRect(NSRect dirty) override;

 private:
  const NSImage image_;
  const std::u16string letter_;
  const uint32_t color_;
  const double radius_;
};

// The expected order is to construct it, set the blocks, call showOverPage, then takeKeyboard, and
// at last close. An answer does not close the card, so its owner has to call close, and a second
// answer can arrive before that.
class HalvexPageDialogController : public NSObject, public NSTextFieldDelegate {
 public:
  using AnswerBlock =
      base::RepeatingCallback<void(const ShellPageDialogAnswer*)>;
  using IndexBlock = base::RepeatingCallback<void(int)>;

  explicit HalvexPageDialogController(const ShellPageDialog& dialog);
  ~HalvexPageDialogController() override;

  void showOverPage(NSRect page, NSWindow* parent);
  void moveToPage(NSRect page);
  // Refreshes the items, their status, the link and the accept title, then lays the card out
  // again. A changed title in the new record is ignored.
  void update(const ShellPageDialog& dialog);
  // While the window cannot become key, the window itself stays first responder and the attempt is
  // repeated. The last try gives the field the focus even if the window is still not key.
  void takeKeyboard();
  void takeKeyboardTries(int tries);
  // Zero once the card is closed.
  long windowNumber() const;
  std::u16string text() const;
  // True when the card's window was the key window.
  bool close();
  // An accept is dropped while a selectable list has no selection, even when called directly and
  // not through the button. With an unselectable list the answer carries -1 as its selection.
  void answer(bool accept);
  void answer(bool accept, bool escaped);
  void escapePressed();

  void setAnswered(AnswerBlock block) { answered_ = std::move(block); }
  // The index is -1 when the card's own link button was pressed.
  void setLinked(IndexBlock block) { linked_ = std::move(block); }
  void setSelectionChanged(IndexBlock block) {
    selection_changed_ = std::move(block);
  }
  void setSegmentChanged(IndexBlock block) {
    segment_changed_ = std::move(block);
  }
  bool compact() const { return dialog_.layout == 0; }

  // The views, for tests; null when the record asks for none.
  HalvexPageDialogWindow* window() const { return window_.get(); }
  HalvexPageDialogCard* card() const { return card_.get(); }
  NSView* icon() const { return icon_.get(); }
  NSTextField* originLabel() const { return origin_.get(); }
  NSTextField* titleLabel() const { return title_.get(); }
  NSScrollView* bodyScroll() const { return body_scroll_.get(); }
  NSTextField* bodyLabel() const { return body_.get(); }
  NSView* imageTile() const { return image_tile_.get(); }
  NSView* symbolTile() const { return symbol_.get(); }
  NSSegmentedControl* segments() const { return segments_.get(); }
  NSView* previewBox() const { return preview_box_.get(); }
  HalvexPageDialogListBox* listBox() const { return list_box_.get(); }
  HalvexPageDialogList* list() const { return list_.get(); }
  NSTextField* field() const { return field_.get(); }
  NSTextField* fieldLabel() const { return field_label_.get(); }
  NSSecureTextField* password() const { return password_.get(); }
  NSTextField* errorLabel() const { return error_.get(); }
  NSButton* checkbox() const { return checkbox_.get(); }
  NSButton* acceptButton() const { return accept_.get(); }
  NSButton* cancelButton() const { return cancel_.get(); }
  // Exists even when the record has no link text; it is hidden then, so a later update can show
  // it.
  NSButton* linkButton() const { return link_.get(); }
  HalvexPipGuard* pipGuard() const { return pip_guard_.get(); }

  // NSObject:
  bool performAction(SEL action, NSObject* sender) override;
  // NSTextFieldDelegate:
  bool controlTextViewDoCommandBySelector(NSControl* control,
                                          NSTextView* text_view,
                                          SEL command) override;

 private:
  void build();
  // The width depends on the layout, is capped at the page less 24 and never falls below 200. The
  // height budget is 60 % of the page but at least 160: a page 600 high allows 360, one 100 high
  // allows 160. A body too long for the budget scrolls.
  void layoutForPage(NSSize page);
  // Has to follow each selection change, since a selectable list without a selection disables the
  // accept button.
  void updateAccept();
  void setLinkTitle(const std::u16string& text);
  void setPreview();
  mac::Strong<NSTextField> Label(const std::u16string& text,
                                 double size,
                                 NSColor color);

  // The controller's own record, held by value, so it does not rely on the caller's staying alive.
  ShellPageDialog dialog_;
  mac::Strong<HalvexPageDialogWindow> window_;
  // Weak, so an open card does not keep the page's window alive.
  mac::Weak<NSWindow> parent_;
  mac::Strong<HalvexPageDialogCard> card_;
  mac::Strong<HalvexPipGuard> pip_guard_;
  mac::Strong<HalvexPageDialogIcon> icon_;
  mac::Strong<NSTextField> origin_;
  mac::Strong<NSTextField> title_;
  mac::Strong<NSScrollView> body_scroll_;
  mac::Strong<NSTextField> body_;
  mac::Strong<NSView> image_tile_;
  mac::Strong<NSView> symbol_;
  mac::Strong<NSSegmentedControl> segments_;
  mac::Strong<NSView> preview_box_;
  mac::Strong<NSImageView> preview_image_;
  mac::Strong<NSTextField> preview_caption_;
  IndexBlock segment_changed_;
  mac::Strong<HalvexPageDialogListBox> list_box_;
  mac::Strong<HalvexPageDialogList> list_;
  mac::Strong<NSTextField> field_;
  mac::Strong<NSTextField> field_label_;
  mac::Strong<NSSecureTextField> password_;
  mac::Strong<NSTextField> password_label_;
  mac::Strong<NSTextField> error_;
  mac::Strong<NSButton> checkbox_;
  mac::Strong<NSButton> accept_;
  mac::Strong<NSButton> cancel_;
  mac::Strong<NSButton> link_;
  AnswerBlock answered_;
  IndexBlock linked_;
  IndexBlock selection_changed_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_PAGE_DIALOG_CARD_MAC_H_
