/*
 * Builds an alert's panel, sizes it to its texts and buttons, and turns a button press into the
 * answer of a sheet. Each button targets the alert and carries its answer as its tag;
 * performAction passes that tag to the parent window's endSheet, which leads to the caller's
 * handler. The alert owns the panel, while the panel points back weakly, so the two do not keep
 * each other alive. While a sheet is pending, the bound handler holds the alert.
 */
#include "mac/appkit/ns_alert.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "mac/appkit/ns_event.h"

namespace {

SEL ButtonAction() {
  return SEL("alertButtonPressed:");
}

constexpr double kWidth = 260;
constexpr double kPadding = 20;
constexpr double kTextGap = 6;
constexpr double kButtonGap = 8;
constexpr double kButtonHeight = 28;

// The alert's panel: Escape presses the button whose key equivalent it is.
class AlertPanel : public NSPanel {
 public:
  explicit AlertPanel(NSAlert* alert)
      : NSPanel(NSMakeRect(0, 0, kWidth, 120), NSWindowStyleMaskTitled),
        alert_(alert) {}

  NSAlert* alert() const { return alert_.get(); }

  void cancelOperation(NSObject* sender) override {
    mac::Strong<NSAlert> alert = alert_.Lock();
    // The locked reference keeps the alert alive through the click below, which can end the sheet
    // and release the other references to it.
    if (!alert) {
      return;
    }
    for (NSButton* button : alert->buttons()) {
      // Without a button that has this key equivalent the loop finds nothing, and Escape leaves
      // the sheet open.
      if (button->keyEquivalent() == u"\x1b") {
        button->performClick(nullptr);
        return;
      }
    }
  }

 private:
  mac::Weak<NSAlert> alert_;
};

}  // namespace

NSAlert::NSAlert() : window_(mac::Make<AlertPanel>(this)) {
  // window_ owns the panel, so closing it must not release it as well.
  window_->setReleasedWhenClosed(false);
  window_->setAnimationBehavior(NSWindowAnimationBehavior::kAlertPanel);
  window_->setContentView(mac::Make<NSView>(window_->frame()).get());
  message_field_ = NSTextField::wrappingLabelWithString(u"");
  message_field_->setFont(NSFont::boldSystemFontOfSize(13));
  message_field_->setAlignment(NSTextAlignmentCenter);
  informative_field_ = NSTextField::wrappingLabelWithString(u"");
  informative_field_->setFont(NSFont::systemFontOfSize(11));
  informative_field_->setAlignment(NSTextAlignmentCenter);
  window_->contentView()->addSubview(message_field_.get());
  window_->contentView()->addSubview(informative_field_.get());
}

NSAlert::~NSAlert() = default;

NSButton* NSAlert::addButtonWithTitle(const std::u16string& title) {
  mac::Strong<NSButton> button =
      NSButton::buttonWithTitle(title, this, ButtonAction());
  // The tag is taken before the button is stored, so the size is its index: the third button gets
  // 1000 + 2 = 1002.
  button->setTag(NSAlertFirstButtonReturn +
                 static_cast<NSModalResponse>(buttons_.size()));
  // Position wins over title: a first button titled "Cancel" takes Return, not Escape.
  if (buttons_.empty()) {
    button->setKeyEquivalent(u"\r");
  } else if (title == u"Cancel") {
    button->setKeyEquivalent(u"\x1b");
  }
  window_->contentView()->addSubview(button.get());
  buttons_.push_back(button);
  return button.get();
}

std::vector<NSButton*> NSAlert::buttons() const {
  std::vector<NSButton*> buttons;
  buttons.reserve(buttons_.size());
  for (const mac::Strong<NSButton>& button : buttons_) {
    buttons.push_back(button.get());
  }
  return buttons;
}

void NSAlert::layout() {
  // An alert without buttons gets an "OK" one.
  if (buttons_.empty()) {
    addButtonWithTitle(u"OK");
  }
  const double text_width = kWidth - 2 * kPadding;
  // The text setters only store strings; they reach the fields here, so a text changed after a
  // layout needs another one to show.
  message_field_->setStringValue(message_text_);
  informative_field_->setStringValue(informative_text_);
  informative_field_->setHidden(informative_text_.empty());
  // The huge height leaves the width as the only limit, so the result is the height of the fully
  // wrapped text.
  const double message_height =
      message_field_->cellSizeForBounds(NSMakeRect(0, 0, text_width, 1e6))
          .height;
  const double informative_height =
      informative_text_.empty()
          ? 0
          : informative_field_
                ->cellSizeForBounds(NSMakeRect(0, 0, text_width, 1e6))
                .height;
  // Two buttons side by side (the first on the right), more one above the
  // other (the first on top).
  const bool side_by_side = buttons_.size() <= 2;
  const size_t rows = side_by_side ? 1 : buttons_.size();
  // Three buttons need 3 * 28 + 2 * 8 = 100. There is at least one button by now, so the unsigned
  // rows - 1 cannot wrap.
  const double buttons_height = rows * kButtonHeight + (rows - 1) * kButtonGap;
  const double height =
      kPadding + message_height +
      (informative_text_.empty() ? 0 : kTextGap + informative_height) +
      kPadding + buttons_height + kPadding;
  const NSRect frame = window_->frame();
  // The origin is the bottom left corner, so it moves down as the height grows and the top edge
  // stays in place.
  window_->setFrame(
      NSMakeRect(frame.origin.x, NSMaxY(frame) - height, kWidth, height),
      false);
  double top = height - kPadding;
  message_field_->setFrame(
      NSMakeRect(kPadding, top - message_height, text_width, message_height));
  top -= message_height;
  if (!informative_text_.empty()) {
    top -= kTextGap;
    informative_field_->setFrame(NSMakeRect(kPadding, top - informative_height,
                                            text_width, informative_height));
  }
  if (side_by_side) {
    const double width =
        buttons_.size() == 1 ? text_width : (text_width - kButtonGap) / 2;
    for (size_t i = 0; i < buttons_.size(); ++i) {
      // Counts from the right edge: with two buttons of width (220 - 8) / 2 = 106, the first lands
      // at x = 20 + 220 - 106 = 134 and the second at 20.
      const double x = kPadding + text_width - (i + 1) * width - i * kButtonGap;
      buttons_[i]->setFrame(NSMakeRect(x, kPadding, width, kButtonHeight));
    }
  } else {
    for (size_t i = 0; i < buttons_.size(); ++i) {
      // With three buttons the first lands at 20 + 2 * 36 = 92, the second at 56 and the last at
      // 20, just above the bottom padding.
      const double y = kPadding + (rows - 1 - i) * (kButtonHeight + kButtonGap);
      buttons_[i]->setFrame(NSMakeRect(kPadding, y, text_width, kButtonHeight));
    }
  }
}

void NSAlert::beginSheetModalForWindow(
    NSWindow* window,
    base::OnceCallback<void(NSModalResponse)> handler) {
  if (!window) {
    return;
  }
  layout();
  // The handler's binding keeps the alert alive while the sheet shows.
  window->beginSheet(window_.get(),
                     base::BindOnce(
                         [](mac::Strong<NSAlert> alert,
                            base::OnceCallback<void(NSModalResponse)> handler,
                            NSModalResponse code) {
                           if (handler) {
                             std::move(handler).Run(code);
                           }
                         },
                         mac::Strong<NSAlert>(this), std::move(handler)));
}

NSAlert* NSAlert::AlertOfWindow(NSWindow* window) {
  // The cast tells an alert's panel from other windows and also yields null for a null window.
  auto* panel = dynamic_cast<AlertPanel*>(window);
  return panel ? panel->alert() : nullptr;
}

bool NSAlert::performAction(SEL action, NSObject* sender) {
  if (action != ButtonAction()) {
    return NSObject::performAction(action, sender);
  }
  auto* button = dynamic_cast<NSButton*>(sender);
  if (!button) {
    return false;
  }
  // Ending the sheet can run the handler and drop the binding's reference, perhaps the last one;
  // this keeps window_ and the button valid until the call returns.
  mac::Strong<NSAlert> hold(this);
  // A press while the panel is not attached as a sheet counts as handled but gives no answer.
  if (NSWindow* parent = window_->sheetParent()) {
    parent->endSheet(window_.get(), button->tag());
  }
  return true;
}
