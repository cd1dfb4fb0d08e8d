/*
 * Implements the controls and the text editor that a window lends to its fields. The editor holds
 * a selection and a composition range but no text: it reads the field's value, and its edits go
 * through Replace, which writes the new value to the field and then tells the delegate. Keys
 * become command selectors, offered first to the delegate, then to the editor's defaults, then to
 * the field's action, responder chain or window. Buttons and segmented controls turn clicks into
 * sendAction. Actions and delegates can run code that releases these objects, so strong references
 * are held across such calls.
 */
#include "mac/appkit/ns_control.h"

#include <algorithm>
#include <cmath>

#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"

namespace {

// Characters of keys the field editor turns into commands.

}  // namespace

// Only push buttons vary with the size, and one that is neither large nor regular gets the small
// metrics. The references are to statics, so callers can keep them.
const ControlMetrics& GetControlMetrics(ControlKind kind, NSControlSize size) {
  static const ControlMetrics kPushRegular{32, 6, 4, 6, 7, 40, 68};
  static const ControlMetrics kPushLarge{40, 6, 4, 6, 7, 44, 76};
  static const ControlMetrics kPushSmall{28, 5, 4, 5, 6, 32, 56};
  static const ControlMetrics kCheckbox{18, 0, 1, 0, 1, 22, 0};
  static const ControlMetrics kLink{16, 0, 0, 0, 0, 0, 0};
  static const ControlMetrics kSegmented{24, 2, 1, 2, 1, 20, 0};
  static const ControlMetrics kField{22, 0, 0, 0, 0, 8, 0};
  switch (kind) {
    case ControlKind::kPushButton:
      return size == NSControlSize::kLarge     ? kPushLarge
             : size == NSControlSize::kRegular ? kPushRegular
                                               : kPushSmall;
    case ControlKind::kCheckbox:
      return kCheckbox;
    case ControlKind::kLinkButton:
      return kLink;
    case ControlKind::kSegmented:
      return kSegmented;
    case ControlKind::kTextField:
      return kField;
  }
  // Reached only by a value outside the enumerators.
  return kField;
}

void NSControl::setEnabled(bool enabled) {
  enabled_ = enabled;
  setNeedsDisplay(true);
}

// Returns false when the target is gone or no action is set; otherwise the result is what the
// target's performAction returns.
bool NSControl::sendAction() {
  mac::Strong<NSObject> target = target_.Lock();
  if (!target || !action_) {
    return false;
  }
  // The action may drop the last other reference to this control while it is still running.
  mac::Strong<NSControl> hold(this);
  return target->performAction(action_, this);
}

void NSControl::setStringValue(const std::u16string& value) {
  string_value_ = value;
  setNeedsDisplay(true);
}

NSTextField::NSTextField(NSRect frame) : NSControl(frame) {
  setAccessibilityElement(true);
}

// The frame is empty, so the caller has to size the label, for instance from fittingSize().
mac::Strong<NSTextField> NSTextField::labelWithString(
    const std::u16string& text) {
  mac::Strong<NSTextField> label = mac::Make<NSTextField>(NSRect{});
  label->setStringValue(text);
  label->setEditable(false);
  label->setSelectable(false);
  label->setBezeled(false);
  label->setDrawsBackground(false);
  label->setLineBreakMode(NSLineBreakByClipping);
  label->setMaximumNumberOfLines(1);
  return label;
}

mac::Strong<NSTextField> NSTextField::wrappingLabelWithString(
    const std::u16string& text) {
  // Starts from the one-line label and overrides three settings; a maximum of 0 lines means no
  // limit.
  mac::Strong<NSTextField> label = labelWithString(text);
  label->setSelectable(true);
  label->setLineBreakMode(NSLineBreakByWordWrapping);
  label->setMaximumNumberOfLines(0);
  return label;
}

// Measuring and drawing both take their attributes from here, so that the measured size matches
// what is drawn.
NSTextAttributes NSTextField::Attributes() const {
  NSTextAttributes attributes;
  attributes.font = font();
  attributes.color = text_color_;
  attributes.alignment = alignment();
  attributes.lineBreak = lineBreakMode();
  attributes.maximumNumberOfLines = max_lines_;
  return attributes;
}

NSSize NSTextField::cellSizeForBounds(NSRect bounds) const {
  NSTextAttributes attributes = Attributes();
  // Wrapping needs word wrapping, a line limit other than 1 and a field that is not editable. If
  // one is missing, the width handed to the layout is 0 and word wrapping is swapped for clipping,
  // so the text is not broken to fit `bounds`.
  const bool wraps = attributes.lineBreak == NSLineBreakByWordWrapping &&
                     max_lines_ != 1 && !editable_;
  if (!wraps && attributes.lineBreak == NSLineBreakByWordWrapping) {
    attributes.lineBreak = NSLineBreakByClipping;
  }
  const mac::TextLayout layout = mac::LayoutText(DisplayedText(), attributes,
                                                 wraps ? bounds.size.width : 0);
  return layout.size;
}

NSSize NSTextField::fittingSize() const {
  // An editable field keeps its present width and takes its height from the metrics, so typing
  // does not change its fitting size.
  if (editable_) {
    return {frame().size.width,
            GetControlMetrics(ControlKind::kTextField, controlSize()).height};
  }
  return cellSizeForBounds(NSMakeRect(0, 0, 0, 0));
}

void NSTextField::drawRect(NSRect) {
  // The order of the cases matters: one attachment sends all runs to the piecewise drawing, other
  // runs are laid out as one text, and the placeholder shows only when there are neither runs nor
  // a string.
  if (std::any_of(runs_.begin(), runs_.end(), [](const NSTextRun& run) {
        return !run.attachment.IsNull();
      })) {
    DrawRunsWithAttachments();
    return;
  }
  if (!runs_.empty()) {
    const NSTextAttributes attributes = Attributes();
    const mac::TextLayout layout =
        mac::LayoutText(DisplayedText(), attributes, bounds().size.width);
    NSGraphicsContext::currentContext()->DrawTextRuns(
        runs_, layout.shown, attributes, bounds(), layout.lines);
    return;
  }
  if (string_value_.empty() && !placeholder_.empty()) {
    NSTextAttributes attributes = Attributes();
    attributes.color = NSColor::placeholderTextColor();
    mac::DrawTextInRect(placeholder_, attributes, bounds());
    return;
  }
  mac::DrawTextInRect(DisplayedText(), Attributes(), bounds());
}

void NSTextField::setAttributedStringValue(std::vector<NSTextRun> runs) {
  std::u16string joined;
  for (const NSTextRun& run : runs) {
    // An attachment counts as one object replacement character, so the string keeps a position for
    // it: the runs "ab", an image and "c" give a string of 4 units.
    joined += run.attachment.IsNull() ? run.text : std::u16string(1, u'\ufffc');
  }
  setStringValue(joined);
  // Must follow setStringValue, which clears the runs.
  runs_ = std::move(runs);
}

bool NSTextField::becomeFirstResponder() {
  NSWindow* w = window();
  if (!w || !editable_) {
    return false;
  }
  auto* editor = static_cast<NSTextView*>(w->fieldEditor());
  // The editor takes on the field before it becomes first responder, so it already has text and a
  // caret when it starts to receive keys.
  editor->BeginEditing(this);
  // The result is inverted: false means that the editor was accepted as first responder in the
  // field's place. It does not tell whether editing began, which is why selectText looks at the
  // window's first responder instead.
  return !w->makeFirstResponder(editor);
}

void NSTextField::selectText(NSObject*) {
  NSWindow* w = window();
  if (!w) {
    return;
  }
  // A field being edited keeps its editor; only the selection changes.
  if (NSTextView* editor = currentEditor()) {
    editor->selectAll(nullptr);
    return;
  }
  // Leads to becomeFirstResponder, which puts the editor in the field's place.
  w->makeFirstResponder(this);
  if (auto* editor = dynamic_cast<NSTextView*>(w->firstResponder())) {
    // The change of responder may have been refused, leaving an editor that serves another field,
    // whose selection must stay as it is.
    if (editor->editedField() == this) {
      editor->selectAll(nullptr);
    }
  }
}

void NSTextField::setStringValue(const std::u16string& value) {
  NSControl::setStringValue(value);
  // A plain string replaces styled text, so old runs must not be drawn over the new value.
  runs_.clear();
  // The editor has already placed its caret and composition for its own edit. Telling it here
  // would move the caret to the end after a character typed in the middle.
  if (from_editor_) {
    return;
  }
  if (NSWindow* w = window()) {
    if (auto* editor = dynamic_cast<NSTextView*>(w->fieldEditor())) {
      if (editor->editedField() == this) {
        // Text set by other code makes the editor's ranges stale; this puts the caret at the end
        // and forgets the composition.
        editor->FieldValueReplaced();
      }
    }
  }
}

// The path for the editor's own edits: the flag is up only during the call, so later calls by
// other code reach the editor again.
void NSTextField::SetStringFromEditor(const std::u16string& value) {
  from_editor_ = true;
  setStringValue(value);
  from_editor_ = false;
}

void NSTextField::setPlaceholderString(const std::u16string& text) {
  placeholder_ = text;
  setNeedsDisplay(true);
}

// The editor counts only while it is first responder and serves this field; otherwise the result
// is null.
NSTextView* NSTextField::currentEditor() const {
  NSWindow* w = window();
  if (!w) {
    return nullptr;
  }
  auto* editor = dynamic_cast<NSTextView*>(w->firstResponder());
  return editor && editor->editedField() == this ? editor : nullptr;
}

// Lays the runs out from left to right on one line, with `x` as the left edge of the next run.
void NSTextField::DrawRunsWithAttachments() const {
  double x = 0;
  const double height = bounds().size.height;
  for (const NSTextRun& run : runs_) {
    if (!run.attachment.IsNull()) {
      const NSSize size = run.attachment.size();
      // Centres the image vertically on a whole unit: a height of 22 and an image of 16 give y =
      // 3.
      NSGraphicsContext::currentContext()->DrawImage(
          run.attachment, NSMakeRect(x, std::round((height - size.height) / 2),
                                     size.width, size.height));
      x += size.width;
      continue;
    }
    NSTextAttributes attributes = Attributes();
    if (!run.color.IsNull()) {
      attributes.color = run.color;
    }
    attributes.lineBreak = NSLineBreakByTruncatingTail;
    attributes.maximumNumberOfLines = 1;
    // Text gets the room left up to the field's right edge, and 0 once earlier runs have used it
    // up.
    const double width = std::max(0.0, bounds().size.width - x);
    mac::DrawTextInRect(run.text, attributes, NSMakeRect(x, 0, width, height));
    // Advances by the full width even if the run was truncated, so runs after a truncated one get
    // no room.
    x += mac::SizeOfText(run.text, attributes.font).width;
  }
}

namespace {

void Overwrite(std::u16string& text) {
  // Clearing a string leaves its characters in the buffer, so they are zeroed first. Writing
  // through a volatile pointer keeps the compiler from dropping stores that nothing reads
  // afterwards.
  volatile char16_t* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) {
    p[i] = 0;
  }
  text.clear();
}

}  // namespace

NSSecureTextField::~NSSecureTextField() {
  Wipe();
}

void NSSecureTextField::setStringValue(const std::u16string& value) {
  // Zeroes the old value while its buffer is still held, since the assignment may free it.
  Overwrite(string_value_);
  NSTextField::setStringValue(value);
}

void NSSecureTextField::Wipe() {
  Overwrite(string_value_);
  setNeedsDisplay(true);
}

std::u16string NSSecureTextField::DisplayedText() const {
  // One bullet for each UTF-16 unit, so the shown text is as long as the value and a surrogate
  // pair shows as two bullets.
  return std::u16string(string_value_.size(), u'\u2022');
}

namespace {

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Whether `index` falls between the two halves of a surrogate pair.
bool SplitsPair(const std::u16string& text, size_t index) {
  return index > 0 && index < text.size() && IsHighSurrogate(text[index - 1]) &&
         IsLowSurrogate(text[index]);
}

// The index one character before or after `index`, a pair kept whole.
size_t PreviousIndex(const std::u16string& text, size_t index) {
  if (index == 0) {
    return 0;
  }
  --index;
  // With "a" followed by a pair, index 3 steps to 2, which lies inside the pair, and so to 1.
  return SplitsPair(text, index) ? index - 1 : index;
}

size_t NextIndex(const std::u16string& text, size_t index) {
  if (index >= text.size()) {
    return text.size();
  }
  ++index;
  return SplitsPair(text, index) ? index + 1 : index;
}

// `range` clamped to `text`, widened so that neither end splits a pair.
NSRange ClampRange(const std::u16string& text, NSRange range) {
  size_t start = std::min(range.location, text.size());
  // Compares with the remaining length rather than adding first, which could overflow: 5 units
  // with location 3 and length 10 end at 5.
  size_t end =
      range.length > text.size() - start ? text.size() : start + range.length;
  // Runs after the end is known, so moving the start back widens the range: "a" and a pair with
  // {2, 1} give {1, 2}.
  if (SplitsPair(text, start)) {
    --start;
  }
  // A caret stays a caret: inside a pair it moves in front of it instead of growing into a
  // selection.
  if (range.length == 0) {
    return NSMakeRange(start, 0);
  }
  if (SplitsPair(text, end)) {
    ++end;
  }
  return NSMakeRange(start, end - start);
}

}  // namespace

// The selector is made on the first call, so it does not depend on the order in which static
// objects of different files are set up. The functions below do the same.
SEL MoveUpSelector() {
  static const SEL selector("moveUp:");
  return selector;
}

SEL MoveDownSelector() {
  static const SEL selector("moveDown:");
  return selector;
}

SEL MoveLeftSelector() {
  static const SEL selector("moveLeft:");
  return selector;
}

SEL MoveRightSelector() {
  static const SEL selector("moveRight:");
  return selector;
}

SEL DeleteBackwardSelector() {
  static const SEL selector("deleteBackward:");
  return selector;
}

SEL InsertLineBreakSelector() {
  static const SEL selector("insertLineBreak:");
  return selector;
}

SEL InsertNewlineIgnoringFieldEditorSelector() {
  static const SEL selector("insertNewlineIgnoringFieldEditor:");
  return selector;
}

void NSTextView::BeginEditing(NSTextField* field) {
  if (field_.get() != field) {
    // Ends the earlier field's editing first, with its delegate told, because EndEditing also
    // clears the field and the selection set below.
    EndEditing();
  }
  field_ = field;
  // Reads the new field's text, so `field_` must already be set; the caret goes to the end.
  selection_ = NSMakeRange(string().size(), 0);
  marked_ = NSRange{};
}

// The reference is to the field's own value, so it must not be relied on after an edit; callers
// that edit copy what they still need.
const std::u16string& NSTextView::string() const {
  static const std::u16string kEmpty;
  NSTextField* field = field_.get();
  return field ? field->stringValue() : kEmpty;
}

void NSTextView::setSelectedRange(NSRange range) {
  // Callers may pass ranges past the end or inside a surrogate pair; both are put right here.
  selection_ = ClampRange(string(), range);
}

bool NSTextView::allSelected() const {
  // Empty text does not count as selected, although its selection also equals {0, 0}.
  return !string().empty() && selection_ == NSMakeRange(0, string().size());
}

void NSTextView::selectAll(NSObject*) {
  selection_ = NSMakeRange(0, string().size());
}

void NSTextView::FieldValueReplaced() {
  selection_ = NSMakeRange(string().size(), 0);
  marked_ = NSRange{};
}

// The common path of the edits. In "hello", replacing {1, 3} with "ipp" gives "hippo" and a caret
// at 4.
void NSTextView::Replace(NSRange range, const std::u16string& text) {
  // Keeps the field alive through the delegate call, which may remove it.
  mac::Strong<NSTextField> field = field_.Lock();
  if (!field) {
    return;
  }
  std::u16string value = field->stringValue();
  // The caller's range may be stale, and std::u16string::replace throws when the position is past
  // the end.
  range = ClampRange(value, range);
  value.replace(range.location, range.length, text);
  // Set before the delegate is told, so that it sees the caret behind the new text and a selection
  // it makes itself survives.
  selection_ = NSMakeRange(range.location + text.size(), 0);
  field->SetStringFromEditor(value);
  if (NSTextFieldDelegate* delegate = field->delegate()) {
    delegate->controlTextDidChange(
        NSNotification{NSControlTextDidChangeNotification, field.get()});
  }
}

void NSTextView::setMarkedText(const std::u16string& text) {
  // A composition in progress is replaced as a whole; a new one starts over the selection. With
  // "ab" and the caret at 2, "k" gives "abk" with {2, 1} marked, then "ka" gives "abka" with {2,
  // 2} marked.
  const NSRange target = hasMarkedText() ? marked_ : selection_;
  const size_t start = ClampRange(string(), target).location;
  // Marked before the edit, so a delegate told by Replace finds the composition in place; the
  // clamped start is the one at which Replace inserts.
  marked_ = NSMakeRange(start, text.size());
  Replace(target, text);
  if (text.empty()) {
    marked_ = NSRange{};
  }
}

void NSTextView::unmarkText() {
  if (!hasMarkedText()) {
    return;
  }
  const NSRange committed = ClampRange(string(), marked_);
  const std::u16string text =
      string().substr(committed.location, committed.length);
  marked_ = NSRange{};
  // Puts the same text back: the value stays the same, but the caret moves to the end of the
  // composition and the delegate hears of a change with nothing marked any more.
  Replace(committed, text);
}

void NSTextView::AbandonMarkedText() {
  if (!hasMarkedText()) {
    return;
  }
  const NSRange dropped = marked_;
  // Cleared first, so the delegate sees no marked range over text that is being removed.
  marked_ = NSRange{};
  Replace(dropped, u"");
}

void NSTextView::insertText(const std::u16string& text) {
  const NSRange target = hasMarkedText() ? marked_ : selection_;
  marked_ = NSRange{};
  Replace(target, text);
}

// The composed text already stands in the field's value, so forgetting the marked range is enough
// to commit it.
void NSTextView::EndEditing() {
  mac::Strong<NSTextField> field = field_.Lock();
  if (!field) {
    // The field is already gone, so there is no delegate to tell.
    field_ = nullptr;
    return;
  }
  // Giving the field up commits what was being composed.
  marked_ = NSRange{};
  // Given up before the delegate is told: if it causes another EndEditing, that call finds no
  // field and returns, so the end is not announced twice.
  field_ = nullptr;
  selection_ = NSRange{};
  if (NSTextFieldDelegate* delegate = field->delegate()) {
    delegate->controlTextDidEndEditing(
        NSNotification{NSControlTextDidEndEditingNotification, field.get()});
  }
}

bool NSTextView::resignFirstResponder() {
  // The delegate called from EndEditing may release the editor.
  mac::Strong<NSTextView> hold(this);
  EndEditing();
  return true;
}

// Goes on from the field's place in the chain but skips the field itself, so an unhandled event
// does not come back to the field being edited.
NSResponder* NSTextView::nextResponder() const {
  NSTextField* field = field_.get();
  return field ? field->nextResponder() : nullptr;
}

namespace {

// Function keys (Home, End, F2 …) give characters that type nothing.
bool TypesCharacters(const NSEvent* event) {
  const std::u16string& characters = event->characters();
  // Looks at the first unit alone; a key with no characters types nothing either.
  return !characters.empty() && !(characters[0] >= kFunctionKeyFirst &&
                                  characters[0] <= kFunctionKeyLast);
}

}  // namespace

void NSTextView::keyDown(NSEvent* event) {
  mac::Strong<NSTextView> hold(this);
  const uint16_t code = event->keyCode();
  const uint64_t flags = event->modifierFlags();
  if (hasMarkedText()) {
    // The input method takes the keys: Return commits, Escape abandons,
    // Delete shortens the composition, characters extend it.
    if (code == kVK_Return || code == kVK_ANSI_KeypadEnter) {
      // Return is used up here, so it neither sends the field's action nor reaches the default
      // button.
      unmarkText();
    } else if (code == kVK_Escape) {
      AbandonMarkedText();
    } else if (code == kVK_Delete) {
      const std::u16string& text = string();
      const NSRange marked = ClampRange(text, marked_);
      // Steps back a whole character from the end of the composition: for "abka" with {2, 2}
      // marked the cut is at 3 and "k" remains.
      const size_t cut = PreviousIndex(text, marked.end());
      const std::u16string rest =
          text.substr(marked.location, cut - marked.location);
      if (rest.empty()) {
        // The last character is gone, so the composition ends instead of staying marked with no
        // text.
        AbandonMarkedText();
      } else {
        setMarkedText(rest);
      }
    } else if (TypesCharacters(event)) {
      const NSRange marked = ClampRange(string(), marked_);
      setMarkedText(string().substr(marked.location, marked.length) +
                    event->characters());
    }
    return;
  }
  switch (code) {
    case kVK_Return:
    case kVK_ANSI_KeypadEnter:
      // Option is tested first, so it wins when Control is held too.
      doCommandBySelector((flags & NSEventModifierFlagOption)
                              ? InsertNewlineIgnoringFieldEditorSelector()
                          : (flags & NSEventModifierFlagControl)
                              ? InsertLineBreakSelector()
                              : InsertNewlineSelector());
      return;
    case kVK_Escape:
      doCommandBySelector(CancelOperationSelector());
      return;
    case kVK_Tab:
      doCommandBySelector((flags & NSEventModifierFlagShift)
                              ? InsertBacktabSelector()
                              : InsertTabSelector());
      return;
    case kVK_Delete:
      doCommandBySelector(DeleteBackwardSelector());
      return;
    case kVK_LeftArrow:
      doCommandBySelector(MoveLeftSelector());
      return;
    case kVK_RightArrow:
      doCommandBySelector(MoveRightSelector());
      return;
    case kVK_UpArrow:
      doCommandBySelector(MoveUpSelector());
      return;
    case kVK_DownArrow:
      doCommandBySelector(MoveDownSelector());
      return;
    default:
      // Command and Control keys that no key equivalent took type nothing.
      if (flags & (NSEventModifierFlagCommand | NSEventModifierFlagControl)) {
        return;
      }
      if (TypesCharacters(event)) {
        insertText(event->characters());
      }
  }
}

// Returns true for the commands it knows, even when nothing changes, as for a delete at the start.
// Return, Escape and Tab give false and are left to doCommandBySelector.
bool NSTextView::DefaultCommand(SEL selector) {
  const std::u16string& text = string();
  const NSRange selection = ClampRange(text, selection_);
  if (selector == MoveLeftSelector()) {
    // A selection collapses to its edge instead of moving: from {2, 3}, left gives 2 and right
    // gives 5.
    const size_t caret = selection.length
                             ? selection.location
                             : PreviousIndex(text, selection.location);
    selection_ = NSMakeRange(caret, 0);
  } else if (selector == MoveRightSelector()) {
    const size_t caret = selection.length ? selection.end()
                                          : NextIndex(text, selection.location);
    selection_ = NSMakeRange(caret, 0);
  } else if (selector == MoveUpSelector()) {
    // Up goes to the start of the whole text and down to its end, whatever lines it has.
    selection_ = NSMakeRange(0, 0);
  } else if (selector == MoveDownSelector()) {
    selection_ = NSMakeRange(text.size(), 0);
  } else if (selector == DeleteBackwardSelector()) {
    if (selection.length) {
      Replace(selection, u"");
    } else if (selection.location > 0) {
      const size_t start = PreviousIndex(text, selection.location);
      // The range covers both halves when the character before the caret is a surrogate pair.
      Replace(NSMakeRange(start, selection.location - start), u"");
    }
  } else if (selector == InsertLineBreakSelector() ||
             selector == InsertNewlineIgnoringFieldEditorSelector()) {
    NSTextField* field = field_.get();
    // In single-line mode the command does nothing but still counts as handled, so it goes no
    // further.
    if (field && !field->usesSingleLineMode()) {
      insertText(u"\n");
    }
  } else {
    return false;
  }
  return true;
}

void NSTextView::doCommandBySelector(SEL selector) {
  mac::Strong<NSTextView> hold_editor(this);
  mac::Strong<NSTextField> field = field_.Lock();
  if (!field) {
    return;
  }
  if (NSTextFieldDelegate* delegate = field->delegate()) {
    // True from the delegate means that it dealt with the command, so nothing else happens.
    if (delegate->controlTextViewDoCommandBySelector(field.get(), this,
                                                     selector)) {
      return;
    }
  }
  // The delegate may have ended editing or moved the editor to another field even though it
  // returned false; the command must not then act on the other text.
  if (field_.get() != field.get() || DefaultCommand(selector)) {
    return;
  }
  NSWindow* window = field->window();
  if (!window) {
    return;
  }
  // The action or a responder may close the window while the command is still running.
  mac::Strong<NSWindow> hold(window);
  if (selector == InsertNewlineSelector()) {
    // The action goes out before the key is passed on, so the target is told before a default
    // button acts.
    field->sendAction();
    // Return then reaches the window's default button.
    if (NSEvent* event = NSApp->currentEvent()) {
      if (NSResponder* next = field->nextResponder()) {
        next->keyDown(event);
      }
    }
  } else if (selector == CancelOperationSelector()) {
    if (NSResponder* next = field->nextResponder()) {
      next->cancelOperation(this);
    }
  } else if (selector == InsertTabSelector()) {
    window->selectNextKeyView(this);
  } else if (selector == InsertBacktabSelector()) {
    window->selectPreviousKeyView(this);
  }
}

NSButton::NSButton(NSRect frame) : NSControl(frame) {}

mac::Strong<NSButton> NSButton::buttonWithTitle(const std::u16string& title,
                                                NSObject* target,
                                                SEL action) {
  mac::Strong<NSButton> button = mac::Make<NSButton>(NSRect{});
  button->setTitle(title);
  // The target is held weakly, so the button does not keep it alive; sendAction does nothing once
  // it is gone.
  button->setTarget(target);
  button->setAction(action);
  return button;
}

mac::Strong<NSButton> NSButton::checkboxWithTitle(const std::u16string& title,
                                                  NSObject* target,
                                                  SEL action) {
  mac::Strong<NSButton> button = buttonWithTitle(title, target, action);
  button->setButtonType(NSButtonType::kSwitch);
  button->setLineBreakMode(NSLineBreakByClipping);
  return button;
}

// A null colour means the label colour when drawing, and a default push button replaces the colour
// in any case.
void NSButton::setAttributedTitle(const std::u16string& title,
                                  NSFont font,
                                  NSColor color) {
  title_ = title;
  setFont(font);
  title_color_ = std::move(color);
}

void NSButton::performClick(NSObject*) {
  if (!isEnabled()) {
    return;
  }
  mac::Strong<NSButton> hold(this);
  if (type_ == NSButtonType::kSwitch) {
    // The state changes before the action is sent, so the target reads the new one. A state other
    // than on becomes on.
    state_ = state_ == NSControlStateValueOn ? NSControlStateValueOff
                                             : NSControlStateValueOn;
  }
  sendAction();
}

namespace {

ControlKind KindOf(const NSButton& button) {
  // Tested before the border, so a bordered switch still counts as a checkbox.
  if (button.buttonType() == NSButtonType::kSwitch) {
    return ControlKind::kCheckbox;
  }
  return button.isBordered() ? ControlKind::kPushButton
                             : ControlKind::kLinkButton;
}

}  // namespace

NSSize NSButton::cellSizeForBounds(NSRect bounds) const {
  const ControlMetrics& m = GetControlMetrics(KindOf(*this), controlSize());
  NSTextAttributes attributes;
  attributes.font = font();
  attributes.lineBreak = lineBreakMode();
  // Only a switch with a given width wraps; other titles are measured without a width. This is why
  // fittingSize, with its empty rectangle, gives the unwrapped size.
  const bool wraps = lineBreakMode() == NSLineBreakByWordWrapping &&
                     type_ == NSButtonType::kSwitch && bounds.size.width > 0;
  if (!wraps) {
    attributes.lineBreak = NSLineBreakByClipping;
  }
  const mac::TextLayout text =
      mac::LayoutText(title_, attributes,
                      wraps ? std::max(1.0, bounds.size.width - m.padding) : 0);
  return {std::max(m.min_width, text.size.width + m.padding),
          std::max(m.height, text.size.height + m.inset_top + m.inset_bottom)};
}

NSSize NSButton::fittingSize() const {
  return cellSizeForBounds(NSRect{});
}

NSRect NSButton::alignmentRectInsets() const {
  const ControlMetrics& m = GetControlMetrics(KindOf(*this), controlSize());
  // The rectangle carries four insets rather than an area: x is left, y is top, width is right and
  // height is bottom.
  return NSMakeRect(m.inset_left, m.inset_top, m.inset_right, m.inset_bottom);
}

void NSButton::mouseDown(NSEvent* event) {
  if (!isEnabled()) {
    return;
  }
  // An event handled during tracking, or the action itself, may release the button.
  mac::Strong<NSButton> hold(this);
  // Tracks the press until the button goes up, highlighted while the
  // pointer is inside; a release inside clicks.
  auto inside = [this](NSEvent* e) {
    // Without a window the pointer counts as outside, so a button taken out of its window while
    // pressed does not click.
    NSWindow* w = window();
    return w &&
           NSPointInRect(
               convertPointFromView(
                   w->convertPointFromScreen(e->locationInScreen()), nullptr),
               bounds());
  };
  setHighlighted(true);
  while (true) {
    // Waits with no time limit for a release or a drag; other kinds of event are not asked for.
    mac::Strong<NSEvent> next = NSApp->nextEventMatchingMask(
        NSEventMaskLeftMouseUp | NSEventMaskLeftMouseDragged,
        base::TimeTicks::Max(), NSEventTrackingRunLoopMode, true);
    // No event means that tracking was broken off, so the highlight goes and no click follows.
    if (!next) {
      setHighlighted(false);
      return;
    }
    if (next->type() == NSEventTypeLeftMouseUp) {
      // Cleared before the click, because the action may run for long or remove the button.
      setHighlighted(false);
      if (inside(next.get())) {
        performClick(this);
      }
      return;
    }
    setHighlighted(inside(next.get()));
  }
}

void NSButton::setHighlighted(bool highlighted) {
  // Drags report the same state again and again; only a change asks for a redraw.
  if (highlighted == highlighted_) {
    return;
  }
  highlighted_ = highlighted;
  setNeedsDisplay(true);
}

void NSButton::drawRect(NSRect) {
  // The image is drawn first, and the title follows unless the button is image-only or has no
  // title. An image-only button without an image draws nothing.
  if (!image_.IsNull()) {
    NSGraphicsContext::currentContext()->DrawTintedImage(
        image_, FitImageRect(image_.size(), bounds()), tint_);
    if (image_only_ || title_.empty()) {
      return;
    }
  } else if (image_only_) {
    return;
  }
  NSTextAttributes attributes;
  attributes.font = font();
  attributes.color =
      title_color_.IsNull() ? NSColor::labelColor() : title_color_;
  attributes.lineBreak = lineBreakMode();
  NSRect text = bounds();
  // The button answering to Return is the default one, but loses the accent while disabled.
  const bool is_default = key_equivalent_ == u"\r" && isEnabled();
  if (KindOf(*this) == ControlKind::kPushButton) {
    // The bezel, accented for the default button.
    (is_default ? NSColor::controlAccentColor()
                : NSColor::controlBackgroundColor())
        .set();
    NSBezierPath::bezierPathWithRoundedRect(bounds(), 5, 5).fill();
    if (is_default) {
      attributes.color = NSColor::alternateSelectedControlTextColor();
    }
    attributes.alignment = NSTextAlignmentCenter;
    attributes.lineBreak = NSLineBreakByTruncatingTail;
    const double h = mac::SizeOfText(title_, font()).height;
    // Centres the title with 4 units free at each side: bounds of 100 by 32 and a text height of
    // 16 give y = 8 and a width of 92.
    text = NSMakeRect(4, (bounds().size.height - h) / 2,
                      std::max(0.0, bounds().size.width - 8), h);
  } else if (type_ == NSButtonType::kSwitch) {
    NSColor::controlBackgroundColor().set();
    NSBezierPath::bezierPathWithRoundedRect(NSMakeRect(0, 2, 14, 14), 3, 3)
        .fill();
    if (state_ == NSControlStateValueOn) {
      NSColor::controlAccentColor().set();
      // The mark of 8 units sits in the middle of the 14 unit box, 3 from each edge. The title
      // starts at 20, which leaves a gap of 6.
      NSBezierPath::bezierPathWithRoundedRect(NSMakeRect(3, 5, 8, 8), 2, 2)
          .fill();
    }
    text = NSMakeRect(20, 0, std::max(0.0, bounds().size.width - 20),
                      bounds().size.height);
  }
  mac::DrawTextInRect(title_, attributes, text);
}

std::u16string NSButton::accessibilityLabel() const {
  const std::u16string label = NSView::accessibilityLabel();
  // A label set for accessibility wins over the title.
  return label.empty() ? title_ : label;
}

bool NSButton::accessibilityPerformPress() {
  // Goes the way of a real click, so a disabled button does nothing, though the result is still
  // true.
  performClick(this);
  return true;
}

mac::Strong<NSSegmentedControl> NSSegmentedControl::segmentedControlWithLabels(
    const std::vector<std::u16string>& labels,
    NSSegmentSwitchTracking tracking,
    NSObject* target,
    SEL action) {
  mac::Strong<NSSegmentedControl> control =
      mac::Make<NSSegmentedControl>(NSRect{});
  control->labels_ = labels;
  control->tracking_ = tracking;
  control->setTarget(target);
  control->setAction(action);
  return control;
}

const std::u16string& NSSegmentedControl::labelForSegment(int segment) const {
  // Gives the returned reference something lasting to refer to when the index is out of range.
  static const std::u16string kNone;
  return segment >= 0 && segment < segmentCount() ? labels_[segment] : kNone;
}

void NSSegmentedControl::setSelectedSegment(int segment) {
  // An index out of range clears the selection; -1 stands for none.
  selected_ = segment >= 0 && segment < segmentCount() ? segment : -1;
  setNeedsDisplay(true);
}

void NSSegmentedControl::mouseDown(NSEvent* event) {
  // Having at least one label also keeps the division by the segment count below from dividing by
  // zero.
  if (!isEnabled() || labels_.empty()) {
    return;
  }
  NSWindow* w = window();
  if (!w) {
    return;
  }
  const NSPoint point =
      convertPointFromView(event->locationInWindow(), nullptr);
  const double width = bounds().size.width / segmentCount();
  // Segments are equally wide: at a width of 300 with three of them, x = 250 gives 2. A control
  // without width gives -1 and is ignored.
  const int segment = width > 0 ? static_cast<int>(point.x / width) : -1;
  if (segment < 0 || segment >= segmentCount()) {
    return;
  }
  mac::Strong<NSSegmentedControl> hold(this);
  // Selected before the action, so the target can read the new segment.
  setSelectedSegment(segment);
  sendAction();
}

void NSSegmentedControl::drawRect(NSRect) {
  // The same equal division as in mouseDown, so the drawn cells match the clickable ones.
  const double width =
      labels_.empty() ? 0 : bounds().size.width / segmentCount();
  NSTextAttributes attributes;
  attributes.font = font();
  attributes.lineBreak = NSLineBreakByTruncatingTail;
  for (int i = 0; i < segmentCount(); ++i) {
    const NSRect cell = NSMakeRect(i * width, 0, width, bounds().size.height);
    if (i == selected_) {
      NSColor::controlBackgroundColor().set();
      NSBezierPath::bezierPathWithRoundedRect(NSInsetRect(cell, 1, 1), 5, 5)
          .fill();
    }
    mac::DrawTextInRect(labels_[i], attributes, NSInsetRect(cell, 6, 3));
  }
}

NSSize NSSegmentedControl::fittingSize() const {
  const ControlMetrics& m =
      GetControlMetrics(ControlKind::kSegmented, controlSize());
  double widest = 0;
  for (const auto& label : labels_) {
    widest = std::max(widest, mac::SizeOfText(label, font()).width);
  }
  // All segments get the width of the widest label: a widest of 40 with a padding of 20 and three
  // segments gives 180.
  return {(widest + m.padding) * segmentCount(), m.height};
}

NSRect FitImageRect(NSSize size, NSRect rect) {
  // An empty image would make the divisions below divide by zero.
  if (size.width <= 0 || size.height <= 0 || NSIsEmptyRect(rect)) {
    return NSRect{};
  }
  const double scale =
      std::min(rect.size.width / size.width, rect.size.height / size.height);
  const double w = size.width * scale;
  const double h = size.height * scale;
  return NSMakeRect(rect.origin.x + (rect.size.width - w) / 2,
                    rect.origin.y + (rect.size.height - h) / 2, w, h);
}

void NSImageView::drawRect(NSRect) {
  if (image_.IsNull()) {
    return;
  }
  NSGraphicsContext::currentContext()->DrawTintedImage(
      image_, FitImageRect(image_.size(), bounds()), tint_);
}

void NSProgressIndicator::setDoubleValue(double value) {
  // std::clamp would let a NaN through to the drawing, so it becomes the minimum. Values out of
  // range are stored as they are and clamped in FilledFraction.
  value_ = std::isnan(value) ? min_ : value;
  setNeedsDisplay(true);
}

double NSProgressIndicator::FilledFraction() const {
  // Written as a negation so that equal or reversed limits and NaN all give 0, with no division by
  // zero. Limits of 0 and 200 with a value of 50 give 0.25.
  if (indeterminate_ || !(max_ > min_)) {
    return 0;
  }
  return std::clamp((value_ - min_) / (max_ - min_), 0.0, 1.0);
}

void NSProgressIndicator::drawRect(NSRect) {
  if (!animating_ && !displayed_when_stopped_) {
    return;
  }
  if (style_ == NSProgressIndicatorStyle::kBar && !indeterminate_) {
    // A track with the filled share from the left.
    const NSRect b = bounds();
    const double radius = std::min(b.size.height, 4.0) / 2;
    // The track is 4 units high and centred: a height of 12 puts it 4 from the edge, with ends
    // rounded by 2.
    const NSRect track{b.origin.x, b.origin.y + (b.size.height - 4) / 2,
                       b.size.width, std::min(b.size.height, 4.0)};
    NSColor::labelColor().colorWithAlphaComponent(0.14).set();
    NSBezierPath::bezierPathWithRoundedRect(track, radius, radius).fill();
    const double filled = FilledFraction();
    if (filled > 0) {
      NSColor::controlAccentColor().set();
      NSBezierPath::bezierPathWithRoundedRect(
          {track.origin, {track.size.width * filled, track.size.height}},
          radius, radius)
          .fill();
    }
    return;
  }
  // An indeterminate indicator or one of another style shows a filled oval, which tells nothing
  // about the value.
  NSColor::secondaryLabelColor().set();
  NSBezierPath::bezierPathWithOvalInRect(bounds()).fill();
}
