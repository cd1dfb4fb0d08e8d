// The native command bar: a view over the whole page area whose floating
// panel holds the search field (with the mode chip), the result rows under
// their section headings and a footer of key hints or a tip. The shell
// window drives it through its bridge; it answers through
// ShellCommandBarDelegate. A click outside the panel closes it.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_COMMAND_BAR_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_COMMAND_BAR_MAC_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "halvex/browser/ui/mac/shell_command_bar_bridge.h"
#include "halvex/browser/ui/mac/shell_command_bar_rows_mac.h"
#include "halvex/browser/window/shell_command_result.h"
#include "mac/appkit/ns_box.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"
#include "ui/gfx/image/image.h"
#include "ui/views/controls/native/native_view_host.h"

namespace halvex {

class ShellCommandBarDelegate;
class ShellNativeViewMac;

// The disposition of a choice made with these modifiers: Shift 3 over
// Option 2 over Command 1; none 0.
int CommandBarDisposition(uint64_t modifier_flags);

class HalvexCommandBar : public NSView, public NSTextFieldDelegate {
 public:
  // Made hidden (panel hidden) for `delegate`, which it does not own.
  explicit HalvexCommandBar(ShellCommandBarDelegate* delegate);
  ~HalvexCommandBar() override;

  // No delegate call is made after this.
  void detachDelegate();
  void showWithMode(int mode, const std::u16string& text);
  void dismiss();
  bool shown() const { return shown_; }
  void setState(int state, const std::u16string& chip);
  void setResults(const std::vector<ShellCommandResult>& results,
                  const std::map<std::string, gfx::Image>& favicons);
  void setCompletion(const std::u16string& completion,
                     const std::u16string& typed);
  void setTip(const std::u16string& tip);
  void setLeadingInset(double inset);
  void setTrailingInset(double inset);

  // Layout and the parts it reads.
  void place();
  void rebuildRows();
  void updateSelection();
  void keepSelectedInView();
  // 66 for a row under a heading, 44 for one without, over [from, to].
  double heightOfRowsFrom(int64_t from, int64_t to) const;
  void updateFooter();
  void fitFooter();
  void updateChip(const std::u16string& text);
  // True when the model opened the selected row's actions.
  bool requestRowActions();
  void leaveRowActions();
  void tab();
  void choose(int64_t index, int disposition);
  NSTextView* editor() const;
  bool composing() const;
  bool showsCompletion() const;
  void applyCompletion(const std::u16string& completion,
                       const std::u16string& typed,
                       uint64_t serial);
  bool inputHasFocus() const;
  void keepFocus();

  // For tests and the benchmarks.
  NSView* panel() const { return panel_.get(); }
  NSTextField* input() const { return input_.get(); }
  HalvexCommandChip* chip() const { return chip_.get(); }
  NSTextField* footer() const { return footer_.get(); }
  NSBox* footerSeparator() const { return footer_separator_.get(); }
  NSImageView* searchIcon() const { return search_icon_.get(); }
  const std::vector<mac::Strong<HalvexCommandRow>>& rows() const {
    return rows_;
  }
  const std::vector<mac::Strong<NSTextField>>& headings() const {
    return headings_;
  }
  int state() const { return state_; }
  int mode() const { return mode_; }
  const std::vector<ShellCommandResult>& results() const { return results_; }
  int64_t selected() const { return selected_; }
  int64_t firstRow() const { return first_row_; }
  uint64_t completionSerial() const { return completion_serial_; }
  const std::u16string& completion() const { return completion_; }
  const std::vector<std::u16string>& footerItems() const {
    return footer_items_;
  }
  // Row views made since the bar was, for the benchmarks.
  int rowsMade() const { return rows_made_; }

  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override;
  void mouseDown(NSEvent* event) override;
  void setFrame(NSRect frame) override;
  bool performKeyEquivalent(NSEvent* event) override;

  // NSTextFieldDelegate:
  void controlTextDidChange(const NSNotification& note) override;
  void controlTextDidEndEditing(const NSNotification& note) override;
  bool controlTextViewDoCommandBySelector(NSControl* control,
                                          NSTextView* text_view,
                                          SEL command) override;

 private:
  // Clears the inline completion and makes a pending one stale.
  void dropCompletion();
  // Frames `view` from its top in the panel (the content is not flipped).
  void placeInContent(NSView* view, double x, double top, double w, double h);
  void userDismissed();

  ShellCommandBarDelegate* delegate_;
  mac::Strong<NSView> panel_;
  mac::Strong<NSView> content_;
  mac::Strong<NSImageView> search_icon_;
  mac::Strong<NSTextField> input_;
  mac::Strong<HalvexCommandChip> chip_;
  mac::Strong<NSBox> separator_;
  mac::Strong<NSBox> footer_separator_;
  mac::Strong<NSTextField> footer_;
  std::vector<mac::Strong<HalvexCommandRow>> rows_;
  std::vector<mac::Strong<NSTextField>> headings_;
  bool shown_ = false;
  int mode_ = 0;
  base::TimeTicks shown_at_;
  int state_ = 0;
  std::u16string completion_;
  std::u16string completion_typed_;
  uint64_t completion_serial_ = 0;
  int64_t restore_selection_ = -1;
  int64_t actions_from_ = -1;
  std::u16string tip_;
  std::vector<ShellCommandResult> results_;
  std::vector<std::u16string> footer_items_;
  int64_t selected_ = -1;
  int64_t first_row_ = 0;
  double leading_inset_ = 0;
  double trailing_inset_ = 0;
  int rows_made_ = 0;
};

// Holds the bar view and attaches it once it is in a widget.
class ShellCommandBarHostView : public views::NativeViewHost {
 public:
  explicit ShellCommandBarHostView(HalvexCommandBar* bar);
  ~ShellCommandBarHostView() override;

  // views::View:
  const char* GetClassName() const override;
  void AddedToWidget() override;

 private:
  std::unique_ptr<ShellNativeViewMac> native_view_;
};

class ShellCommandBarBridgeMac : public ShellCommandBarBridge {
 public:
  explicit ShellCommandBarBridgeMac(ShellCommandBarDelegate* delegate);
  ShellCommandBarBridgeMac(const ShellCommandBarBridgeMac&) = delete;
  ShellCommandBarBridgeMac& operator=(const ShellCommandBarBridgeMac&) = delete;
  ~ShellCommandBarBridgeMac() override;

  HalvexCommandBar* bar() const { return bar_.get(); }

  // ShellCommandBarBridge:
  views::View* CreateHostView() override;
  void SetResults(const std::vector<ShellCommandResult>& results,
                  const std::map<std::string, gfx::Image>& favicons) override;
  void SetCompletion(const std::u16string& typed_text,
                     const std::u16string& completion) override;
  void SetState(int state, const std::u16string& chip) override;
  void Show(int mode, const std::u16string& text) override;
  void SetTip(const std::u16string& tip) override;
  bool IsShown() override;
  void Dismiss() override;
  void SetLeadingInset(int inset) override;
  void SetTrailingInset(int inset) override;

 private:
  mac::Strong<HalvexCommandBar> bar_;
};

std::unique_ptr<ShellCommandBarBridge> CreateShellCommandBarBridgeMac(
    ShellCommandBarDelegate* delegate);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_COMMAND_BAR_MAC_H_
