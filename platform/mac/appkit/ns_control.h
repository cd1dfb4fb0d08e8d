// Controls: text fields (plain and secure) with the window's field editor,
// push, checkbox and link buttons, segmented controls, image views and
// spinners. Sizes come from one metrics table.
#ifndef MAC_APPKIT_NS_CONTROL_H_
#define MAC_APPKIT_NS_CONTROL_H_

#include <cstddef>
#include <string>
#include <vector>

#include "mac/appkit/ns_graphics.h"
#include "mac/appkit/ns_view.h"
#include "mac/foundation/ns_notification_center.h"

class NSTextField;
class NSTextView;

enum class NSControlSize { kMini, kSmall, kRegular, kLarge };

enum NSControlStateValue {
  NSControlStateValueOff = 0,
  NSControlStateValueOn = 1
};

class NSControl : public NSView {
 public:
  using NSView::NSView;

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  NSObject* target() const { return target_.get(); }
  void setTarget(NSObject* target) { target_ = target; }
  SEL action() const { return action_; }
  void setAction(SEL action) { action_ = action; }
  // Sends the action to the target; false when there is none to take it.
  bool sendAction();
  // A number the owner tells controls apart by.
  NSInteger tag() const { return tag_; }
  void setTag(NSInteger tag) { tag_ = tag; }

  const std::u16string& stringValue() const { return string_value_; }
  virtual void setStringValue(const std::u16string& value);
  const NSFont& font() const { return font_; }
  void setFont(NSFont font) { font_ = font; }
  NSTextAlignment alignment() const { return alignment_; }
  void setAlignment(NSTextAlignment alignment) { alignment_ = alignment; }
  NSControlSize controlSize() const { return control_size_; }
  void setControlSize(NSControlSize size) { control_size_ = size; }
  NSLineBreakMode lineBreakMode() const { return line_break_; }
  void setLineBreakMode(NSLineBreakMode mode) { line_break_ = mode; }
  // The frame takes the fitting size, its origin kept.
  void sizeToFit() { setFrameSize(fittingSize()); }

 protected:
  std::u16string string_value_;

 private:
  bool enabled_ = true;
  NSInteger tag_ = 0;
  mac::Weak<NSObject> target_;
  SEL action_;
  NSFont font_ = NSFont::systemFontOfSize(13);
  NSTextAlignment alignment_ = NSTextAlignmentNatural;
  NSControlSize control_size_ = NSControlSize::kRegular;
  NSLineBreakMode line_break_ = NSLineBreakByWordWrapping;
};

// A span of UTF-16 units of a text.
struct NSRange {
  size_t location = 0;
  size_t length = 0;
  size_t end() const { return location + length; }
  friend bool operator==(const NSRange&, const NSRange&) = default;
};
inline NSRange NSMakeRange(size_t location, size_t length) {
  return NSRange{location, length};
}

inline constexpr char NSControlTextDidChangeNotification[] =
    "NSControlTextDidChangeNotification";
inline constexpr char NSControlTextDidEndEditingNotification[] =
    "NSControlTextDidEndEditingNotification";

// The delegate of a text field. `controlTextDidChange` follows every edit
// made through the field editor (marked text included; setStringValue
// never reports); `controlTextDidEndEditing` follows the editor giving the
// field up. The notification's object is the field. `doCommandBySelector`
// is the field editor's command while the field is edited; true handles
// it.
class NSTextFieldDelegate {
 public:
  virtual void controlTextDidChange(const NSNotification& note) {}
  virtual void controlTextDidEndEditing(const NSNotification& note) {}
  virtual bool controlTextViewDoCommandBySelector(NSControl* control,
                                                  NSTextView* text_view,
                                                  SEL command) = 0;

 protected:
  virtual ~NSTextFieldDelegate() = default;
};

class NSTextField : public NSControl {
 public:
  explicit NSTextField(NSRect frame = NSRect{});
  // A label on one line, and a label that wraps.
  static mac::Strong<NSTextField> labelWithString(const std::u16string& text);
  static mac::Strong<NSTextField> wrappingLabelWithString(
      const std::u16string& text);

  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  bool isBezeled() const { return bezeled_; }
  void setBezeled(bool bezeled) { bezeled_ = bezeled; }
  bool drawsBackground() const { return draws_background_; }
  void setDrawsBackground(bool draws) { draws_background_ = draws; }
  const NSColor& textColor() const { return text_color_; }
  void setTextColor(NSColor color) { text_color_ = std::move(color); }
  int maximumNumberOfLines() const { return max_lines_; }
  void setMaximumNumberOfLines(int lines) { max_lines_ = lines; }
  bool isScrollable() const { return scrollable_; }
  void setScrollable(bool scrollable) { scrollable_ = scrollable; }
  NSTextFieldDelegate* delegate() const { return delegate_; }
  void setDelegate(NSTextFieldDelegate* delegate) { delegate_ = delegate; }
  // Shown, in the placeholder colour, while the value is empty.
  const std::u16string& placeholderString() const { return placeholder_; }
  void setPlaceholderString(const std::u16string& text);
  // A single-line field never takes a line break.
  bool usesSingleLineMode() const { return single_line_; }
  void setUsesSingleLineMode(bool on) { single_line_ = on; }
  // The field editor while it edits this field and holds the keys.
  NSTextView* currentEditor() const;

  // Makes the field first responder and selects its whole text.
  void selectText(NSObject* sender);
  // The size the text needs within `bounds`' width (wrapping labels wrap).
  NSSize cellSizeForBounds(NSRect bounds) const;
  // The text as drawn (a secure field shows bullets).
  virtual std::u16string DisplayedText() const { return string_value_; }
  // An attributed value: the runs' texts joined are the string value, each
  // drawn in its own colour; an attachment stands in it as U+FFFC and is
  // drawn inline. Setting a plain value drops the runs.
  void setAttributedStringValue(std::vector<NSTextRun> runs);
  const std::vector<NSTextRun>& attributedRuns() const { return runs_; }

  // NSView:
  void drawRect(NSRect dirty) override;
  bool acceptsFirstResponder() const override { return editable_; }
  bool becomeFirstResponder() override;
  bool needsPanelToBecomeKey() const override { return editable_; }
  NSSize fittingSize() const override;
  std::u16string accessibilityValue() const override { return string_value_; }

  // NSControl: replacing the value while it is edited puts the editor's
  // caret at its end and drops marked text.
  void setStringValue(const std::u16string& value) override;

  // The field editor writes what is typed.
  void SetStringFromEditor(const std::u16string& value);

 private:
  NSTextAttributes Attributes() const;
  // Draws the runs in a line, attachments inline.
  void DrawRunsWithAttachments() const;

  bool editable_ = true;
  bool selectable_ = true;
  bool bezeled_ = true;
  bool draws_background_ = true;
  NSColor text_color_ = NSColor::labelColor();
  int max_lines_ = 0;
  bool scrollable_ = false;
  NSTextFieldDelegate* delegate_ = nullptr;
  std::u16string placeholder_;
  bool single_line_ = false;
  std::vector<NSTextRun> runs_;
  bool from_editor_ = false;
};

// Its value is shown as bullets and overwritten before it is replaced or
// freed.
class NSSecureTextField : public NSTextField {
 public:
  using NSTextField::NSTextField;
  ~NSSecureTextField() override;
  void setStringValue(const std::u16string& value) override;
  std::u16string DisplayedText() const override;
  std::u16string accessibilityValue() const override { return u""; }
  // Overwrites and empties the value.
  void Wipe();
};

// The field editor: edits the text field that holds the keys. The text is
// the field's; the selection and the marked (composing) text are ranges of
// UTF-16 units that never split a surrogate pair. Keys become commands
// (arrows moveUp: moveDown: moveLeft: moveRight:, Delete deleteBackward:,
// Return insertNewline:, Option-Return insertNewlineIgnoringFieldEditor:,
// Control-Return insertLineBreak:, Tab insertTab:, Shift-Tab
// insertBacktab:, Escape cancelOperation:) that the field's delegate sees
// first; what it does not handle gets the default editing. While an input
// method composes, the marked text is part of the string, and Return
// (commit) and Escape (abandon) end the composition instead.
class NSTextView : public NSView {
 public:
  using NSView::NSView;

  NSTextField* editedField() const { return field_.get(); }
  // Starts editing `field` with the caret at the end of its text; a field
  // edited before is given up first.
  void BeginEditing(NSTextField* field);
  const std::u16string& string() const;

  NSRange selectedRange() const { return selection_; }
  // Clamped to the text; an end inside a surrogate pair moves outwards.
  void setSelectedRange(NSRange range);
  bool allSelected() const;
  void selectAll(NSObject* sender);

  bool hasMarkedText() const { return marked_.length > 0; }
  NSRange markedRange() const { return marked_; }
  // The input method's composition: `text` replaces the marked text, or
  // the selection when there is none, and stays marked, caret at its end.
  // An empty text removes the marked text.
  void setMarkedText(const std::u16string& text);
  // Commits the marked text as typed.
  void unmarkText();
  // Drops the marked text from the string.
  void AbandonMarkedText();
  // Typing: replaces the marked text, or else the selection.
  void insertText(const std::u16string& text);

  // The field's value was replaced from outside.
  void FieldValueReplaced();

  // NSResponder:
  bool acceptsFirstResponder() const override { return true; }
  bool resignFirstResponder() override;
  void keyDown(NSEvent* event) override;
  void doCommandBySelector(SEL selector) override;
  NSResponder* nextResponder() const override;

 private:
  // Replaces `range` of the text with `text`; the caret goes after it.
  // Reports the change to the field's delegate.
  void Replace(NSRange range, const std::u16string& text);
  // The default editing of a command; false when it has none.
  bool DefaultCommand(SEL selector);
  // Commits any marked text and lets the field go, telling its delegate.
  void EndEditing();

  mac::Weak<NSTextField> field_;
  NSRange selection_;
  NSRange marked_;
};

// The field editor's commands by name.
SEL MoveUpSelector();
SEL MoveDownSelector();
SEL MoveLeftSelector();
SEL MoveRightSelector();
SEL DeleteBackwardSelector();
SEL InsertLineBreakSelector();
SEL InsertNewlineIgnoringFieldEditorSelector();

enum class NSButtonType { kMomentaryPushIn, kSwitch };
enum class NSBezelStyle { kPush, kInline, kRegularSquare };

class NSButton : public NSControl {
 public:
  explicit NSButton(NSRect frame = NSRect{});
  static mac::Strong<NSButton> buttonWithTitle(const std::u16string& title,
                                               NSObject* target,
                                               SEL action);
  static mac::Strong<NSButton> checkboxWithTitle(const std::u16string& title,
                                                 NSObject* target,
                                                 SEL action);

  const std::u16string& title() const { return title_; }
  void setTitle(const std::u16string& title) { title_ = title; }
  // A title drawn with its own font and colour (link buttons).
  void setAttributedTitle(const std::u16string& title,
                          NSFont font,
                          NSColor color);
  const NSColor& titleColor() const { return title_color_; }
  NSButtonType buttonType() const { return type_; }
  void setButtonType(NSButtonType type) { type_ = type; }
  NSBezelStyle bezelStyle() const { return bezel_; }
  void setBezelStyle(NSBezelStyle style) { bezel_ = style; }
  // A push button's bezel in this colour (its title then in the selected
  // text colour); null: the standard bezel.
  const NSColor& bezelColor() const { return bezel_color_; }
  void setBezelColor(NSColor color) {
    bezel_color_ = std::move(color);
    setNeedsDisplay(true);
  }
  bool isBordered() const { return bordered_; }
  void setBordered(bool bordered) { bordered_ = bordered; }
  const std::u16string& keyEquivalent() const { return key_equivalent_; }
  void setKeyEquivalent(const std::u16string& key) { key_equivalent_ = key; }
  // The button destroys something (its title is drawn in red).
  bool hasDestructiveAction() const { return destructive_; }
  void setHasDestructiveAction(bool destructive) {
    destructive_ = destructive;
    setNeedsDisplay(true);
  }
  NSControlStateValue state() const { return state_; }
  void setState(NSControlStateValue state) { state_ = state; }
  // An image drawn centred in the button, template images in the tint.
  const NSImage& image() const { return image_; }
  void setImage(NSImage image) {
    image_ = std::move(image);
    setNeedsDisplay(true);
  }
  const NSColor& contentTintColor() const { return tint_; }
  void setContentTintColor(NSColor tint) {
    tint_ = std::move(tint);
    setNeedsDisplay(true);
  }
  // Set while a press tracks inside the button (the pointer down on it);
  // drawing may show it.
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  // Only the image shows, never the title.
  bool imageOnly() const { return image_only_; }
  void setImageOnly(bool image_only) { image_only_ = image_only; }

  // Toggles a checkbox, then sends the action; nothing while disabled.
  void performClick(NSObject* sender);
  // The size the button needs at `width` (a wrapping checkbox wraps).
  NSSize cellSizeForBounds(NSRect bounds) const;

  // NSView:
  void mouseDown(NSEvent* event) override;
  void drawRect(NSRect dirty) override;
  NSSize fittingSize() const override;
  NSRect alignmentRectInsets() const override;
  bool isAccessibilityElement() const override { return true; }
  // The role set on the button, else the button role.
  std::string accessibilityRole() const override {
    const std::string role = NSView::accessibilityRole();
    return role.empty() ? NSAccessibilityButtonRole : role;
  }
  std::u16string accessibilityLabel() const override;
  bool accessibilityPerformPress() override;

 private:
  std::u16string title_;
  NSColor title_color_;
  NSButtonType type_ = NSButtonType::kMomentaryPushIn;
  NSBezelStyle bezel_ = NSBezelStyle::kPush;
  NSColor bezel_color_;
  bool bordered_ = true;
  std::u16string key_equivalent_;
  bool destructive_ = false;
  NSControlStateValue state_ = NSControlStateValueOff;
  NSImage image_;
  NSColor tint_;
  bool image_only_ = false;
  bool highlighted_ = false;
};

enum class NSSegmentSwitchTracking { kSelectOne, kSelectAny, kMomentary };
enum class NSSegmentDistribution {
  kFit,
  kFill,
  kFillEqually,
  kFillProportionally
};

class NSSegmentedControl : public NSControl {
 public:
  using NSControl::NSControl;
  static mac::Strong<NSSegmentedControl> segmentedControlWithLabels(
      const std::vector<std::u16string>& labels,
      NSSegmentSwitchTracking tracking,
      NSObject* target,
      SEL action);

  int segmentCount() const { return static_cast<int>(labels_.size()); }
  const std::u16string& labelForSegment(int segment) const;
  // -1 selects none; out-of-range values select none.
  int selectedSegment() const { return selected_; }
  void setSelectedSegment(int segment);
  NSSegmentDistribution segmentDistribution() const { return distribution_; }
  void setSegmentDistribution(NSSegmentDistribution d) { distribution_ = d; }
  NSSegmentSwitchTracking trackingMode() const { return tracking_; }

  // NSView:
  void mouseDown(NSEvent* event) override;
  void drawRect(NSRect dirty) override;
  NSSize fittingSize() const override;

 private:
  std::vector<std::u16string> labels_;
  int selected_ = -1;
  NSSegmentDistribution distribution_ = NSSegmentDistribution::kFit;
  NSSegmentSwitchTracking tracking_ = NSSegmentSwitchTracking::kSelectOne;
};

enum class NSImageScaling {
  kNone,
  kProportionallyDown,
  kAxesIndependently,
  kProportionallyUpOrDown
};

class NSImageView : public NSControl {
 public:
  using NSControl::NSControl;
  const NSImage& image() const { return image_; }
  void setImage(NSImage image) { image_ = std::move(image); }
  NSImageScaling imageScaling() const { return scaling_; }
  void setImageScaling(NSImageScaling scaling) { scaling_ = scaling; }
  // Template images are drawn in it.
  const NSColor& contentTintColor() const { return tint_; }
  void setContentTintColor(NSColor tint) { tint_ = std::move(tint); }
  void drawRect(NSRect dirty) override;

 private:
  NSColor tint_;
  NSImage image_;
  NSImageScaling scaling_ = NSImageScaling::kProportionallyDown;
};

// The rectangle an image of `size` takes when scaled to fit `rect`, aspect
// kept and centred.
NSRect FitImageRect(NSSize size, NSRect rect);

enum class NSProgressIndicatorStyle { kBar, kSpinning };

class NSProgressIndicator : public NSView {
 public:
  using NSView::NSView;
  NSProgressIndicatorStyle style() const { return style_; }
  void setStyle(NSProgressIndicatorStyle style) { style_ = style; }
  NSControlSize controlSize() const { return size_; }
  void setControlSize(NSControlSize size) { size_ = size; }
  bool isDisplayedWhenStopped() const { return displayed_when_stopped_; }
  void setDisplayedWhenStopped(bool on) { displayed_when_stopped_ = on; }
  // A determinate bar shows doubleValue between minValue and maxValue;
  // values outside are held at the ends, NaN at the minimum.
  double minValue() const { return min_; }
  void setMinValue(double value) { min_ = value; }
  double maxValue() const { return max_; }
  void setMaxValue(double value) { max_ = value; }
  double doubleValue() const { return value_; }
  void setDoubleValue(double value);
  bool isIndeterminate() const { return indeterminate_; }
  void setIndeterminate(bool on) { indeterminate_ = on; }
  // The filled share of the bar, 0 to 1.
  double FilledFraction() const;
  void startAnimation(NSObject* sender) { animating_ = true; }
  void stopAnimation(NSObject* sender) { animating_ = false; }
  bool isAnimating() const { return animating_; }
  void drawRect(NSRect dirty) override;

 private:
  NSProgressIndicatorStyle style_ = NSProgressIndicatorStyle::kBar;
  NSControlSize size_ = NSControlSize::kRegular;
  bool displayed_when_stopped_ = true;
  bool animating_ = false;
  double min_ = 0;
  double max_ = 100;
  double value_ = 0;
  bool indeterminate_ = true;
};

// The metrics table of the standard controls.
struct ControlMetrics {
  // The frame height a control of this kind fits.
  double height;
  // The alignment rectangle's insets (left, top, right, bottom).
  double inset_left, inset_top, inset_right, inset_bottom;
  // Added to the title's width.
  double padding;
  double min_width;
};
enum class ControlKind {
  kPushButton,
  kCheckbox,
  kLinkButton,
  kSegmented,
  kTextField
};
const ControlMetrics& GetControlMetrics(ControlKind kind, NSControlSize size);

#endif  // MAC_APPKIT_NS_CONTROL_H_
