// Alerts shown as sheets: a bold message, an informative text below it and
// buttons, the first one answering NSAlertFirstButtonReturn, the second
// NSAlertSecondButtonReturn and so on. The first button added takes Return;
// a later one titled "Cancel" takes Escape. Clicking a button (or its key)
// ends the sheet with that button's answer.
#ifndef MAC_APPKIT_NS_ALERT_H_
#define MAC_APPKIT_NS_ALERT_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_object.h"

inline constexpr NSModalResponse NSAlertFirstButtonReturn = 1000;
inline constexpr NSModalResponse NSAlertSecondButtonReturn = 1001;
inline constexpr NSModalResponse NSAlertThirdButtonReturn = 1002;

enum class NSAlertStyle { kWarning, kInformational, kCritical };

class NSAlert : public NSObject {
 public:
  NSAlert();
  ~NSAlert() override;

  const std::u16string& messageText() const { return message_text_; }
  void setMessageText(std::u16string text) { message_text_ = std::move(text); }
  const std::u16string& informativeText() const { return informative_text_; }
  void setInformativeText(std::u16string text) {
    informative_text_ = std::move(text);
  }
  NSAlertStyle alertStyle() const { return style_; }
  void setAlertStyle(NSAlertStyle style) { style_ = style; }

  // Adds a button after the others and returns it.
  NSButton* addButtonWithTitle(const std::u16string& title);
  // The buttons, first added first.
  std::vector<NSButton*> buttons() const;

  // The panel the alert shows in.
  NSWindow* window() const { return window_.get(); }
  // Lays the panel out for the texts and buttons (done when the sheet
  // begins).
  void layout();

  // Lays out and shows the alert as a sheet on `window` (see
  // NSWindow::beginSheet); `handler` gets the answer. The alert lives at
  // least until the handler ran.
  void beginSheetModalForWindow(
      NSWindow* window,
      base::OnceCallback<void(NSModalResponse)> handler);

  // The alert whose panel `window` is; null for another window.
  static NSAlert* AlertOfWindow(NSWindow* window);

  // NSObject: a button's action ends the sheet with its answer.
  bool performAction(SEL action, NSObject* sender) override;

 private:
  std::u16string message_text_;
  std::u16string informative_text_;
  NSAlertStyle style_ = NSAlertStyle::kWarning;
  mac::Strong<NSWindow> window_;
  mac::Strong<NSTextField> message_field_;
  mac::Strong<NSTextField> informative_field_;
  std::vector<mac::Strong<NSButton>> buttons_;
};

#endif  // MAC_APPKIT_NS_ALERT_H_
