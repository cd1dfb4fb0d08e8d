// The save prompt: a small card hung under a rectangle of the screen that
// asks whether to save or update an address or a card, or lets the user
// pick an account. It shows one ShellSavePrompt record at a time and
// reports exactly one answer per showing (none when closed quietly or
// destroyed).
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SAVE_PROMPT_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SAVE_PROMPT_MAC_H_

#include <cstdint>
#include <string>

#include "base/functional/callback.h"
#include "halvex/browser/ui/mac/shell_bar_popup_mac.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/window/shell_autofill_bubbles.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"
#include "mac/appkit/ns_window.h"

namespace halvex {

// The flipped content view.
class HalvexSavePromptView : public NSView {
 public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
};

// The grey box behind the address lines.
class HalvexSavePromptBox : public NSView {
 public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
  void drawRect(NSRect dirty) override;
};

class HalvexSavePromptButton : public HalvexExtensionPressable {
 public:
  HalvexSavePromptButton(const std::u16string& title, bool accent);

  const std::u16string& title() const { return title_; }
  bool accent() const { return accent_; }
  NSTextAttributes textAttributes() const;

  // NSView:
  void drawRect(NSRect dirty) override;
  std::u16string accessibilityLabel() const override { return title_; }
  bool isAccessibilityElement() const override { return true; }

 private:
  const std::u16string title_;
  const bool accent_;
};

// A 24 by 24 symbol tool: back, close or edit.
class HalvexSavePromptTool : public HalvexExtensionPressable {
 public:
  HalvexSavePromptTool(const std::string& symbol, const std::u16string& label);

  const std::u16string& label() const { return label_; }
  NSImageView* imageView() const { return image_view_.get(); }

  // NSView:
  void drawRect(NSRect dirty) override;
  std::u16string accessibilityLabel() const override { return label_; }

 private:
  const std::u16string label_;
  mac::Strong<NSImageView> image_view_;
};

// One chooser row made from a page-dialog item.
class HalvexSavePromptRow : public HalvexExtensionPressable {
 public:
  HalvexSavePromptRow(const ShellPageDialogItem& item, double width);

  const std::u16string& label() const { return label_; }
  const NSImage& image() const { return image_; }
  const std::u16string& letter() const { return letter_; }
  const NSColor& color() const { return color_; }
  NSTextField* titleLabel() const { return title_.get(); }
  NSTextField* detailLabel() const { return detail_.get(); }
  NSTextField* noteLabel() const { return note_.get(); }

  // NSView:
  void drawRect(NSRect dirty) override;
  std::u16string accessibilityLabel() const override { return label_; }
  std::string accessibilityRole() const override {
    return NSAccessibilityButtonRole;
  }

 private:
  std::u16string label_;
  NSImage image_;
  std::u16string letter_;
  NSColor color_;
  mac::Strong<NSTextField> title_;
  mac::Strong<NSTextField> detail_;
  mac::Strong<NSTextField> note_;
};

// Gives a plain button a block action: its action `fire:` runs the block.
class HalvexSavePromptRowTarget : public NSObject {
 public:
  const base::RepeatingClosure& action() const { return action_; }
  void setAction(base::RepeatingClosure action) { action_ = std::move(action); }
  void fire(NSObject* sender);

  // NSObject:
  bool performAction(SEL action, NSObject* sender) override;

 private:
  base::RepeatingClosure action_;
};

class HalvexSavePrompt : public NSObject {
 public:
  // Gets (tab id, answer, row) once per showing.
  using Answered =
      base::RepeatingCallback<void(int tab_id, int answer, int row)>;

  HalvexSavePrompt();
  ~HalvexSavePrompt() override;

  bool isShown() const;
  int tabId() const { return tab_id_; }
  // Shows `prompt` under `rect` (screen coordinates) of `window`. A prompt
  // shown for another tab is closed first and reports a dismissal.
  void showUnderRect(NSRect rect,
                     NSWindow* window,
                     const ShellSavePrompt* prompt);
  // Closes without reporting an answer.
  void closeQuietly();
  // Only while shown: keeps the answer and closes, which reports it.
  void answer(int answer);
  void answer(int answer, int row);
  // Rebuilds the content for `prompt`; returns its height.
  double layout(const ShellSavePrompt* prompt);
  const Answered& answered() const { return answered_; }
  void setAnswered(Answered answered) { answered_ = std::move(answered); }

  HalvexBarPopup* popup() const { return popup_.get(); }
  HalvexSavePromptView* view() const { return view_.get(); }
  double width() const { return width_; }

 private:
  // The popup closed: reports the showing's answer unless closing quietly.
  void OnClosed();

  mac::Strong<HalvexBarPopup> popup_;
  mac::Strong<HalvexSavePromptView> view_;
  int tab_id_ = 0;
  bool has_answer_ = false;
  int answer_ = 0;
  int row_ = -1;
  double width_ = 264;
  bool quiet_ = false;
  Answered answered_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SAVE_PROMPT_MAC_H_
