// The views the command bar fills its panel with: one result row (icon,
// title over address, chip text and key hint) and the rounded mode chip in
// front of the field. A result without a favicon gets a symbol by its short
// icon name, else by its kind.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_COMMAND_BAR_ROWS_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_COMMAND_BAR_ROWS_MAC_H_

#include <cstdint>
#include <string>

#include "base/functional/callback.h"
#include "halvex/browser/window/shell_command_result.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"

namespace halvex {

// The system symbol for a result's short icon name; empty for a name the
// table lacks.
std::string CommandIconSymbol(const std::string& icon);
// The system symbol for a result kind; empty for a kind outside 0 to 10.
std::string CommandKindSymbol(int32_t kind);
// A row's icon without a favicon: the symbol of the icon name, else of the
// kind, at 13 pt regular; the "command" symbol when neither makes an image.
NSImage CommandRowSymbolImage(const std::string& icon, int32_t kind);

class HalvexCommandRow : public NSView {
 public:
  // Gets the click's modifier flags.
  using Clicked = base::RepeatingCallback<void(uint64_t modifier_flags)>;

  explicit HalvexCommandRow(NSRect frame = NSRect{});
  ~HalvexCommandRow() override;

  // Shows `result`; `icon` is its favicon, or a null image for none.
  void setResult(const ShellCommandResult& result, const NSImage& icon);
  bool selected() const { return selected_; }
  void setSelected(bool selected);
  const Clicked& clicked() const { return clicked_; }
  void setClicked(Clicked clicked) { clicked_ = std::move(clicked); }
  // The chip label shows the action text while selected, else the chip.
  void updateChip();

  NSImageView* icon() const { return icon_.get(); }
  NSTextField* title() const { return title_.get(); }
  NSTextField* address() const { return address_.get(); }
  NSTextField* chip() const { return chip_.get(); }
  NSTextField* key() const { return key_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void layout() override;
  void drawRect(NSRect dirty) override;
  void mouseDown(NSEvent* event) override {}
  void mouseUp(NSEvent* event) override;

 private:
  mac::Strong<NSImageView> icon_;
  mac::Strong<NSTextField> title_;
  mac::Strong<NSTextField> address_;
  mac::Strong<NSTextField> chip_;
  mac::Strong<NSTextField> key_;
  bool selected_ = false;
  std::u16string detail_text_;
  std::u16string chip_text_;
  Clicked clicked_;
};

class HalvexCommandChip : public NSView {
 public:
  using NSView::NSView;

  const std::u16string& text() const { return text_; }
  void setText(const std::u16string& text);
  NSTextAttributes attributes() const;
  // 0 for no text, else the text's width rounded up plus 16.
  double fittingWidth() const;

  // NSView:
  void drawRect(NSRect dirty) override;

 private:
  std::u16string text_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_COMMAND_BAR_ROWS_MAC_H_
