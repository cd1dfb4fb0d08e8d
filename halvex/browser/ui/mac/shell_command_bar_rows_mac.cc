/*
 * Turns a command result into a row of labels and picks the symbol shown when the result brings no
 * favicon. setResult stores the texts and asks for a layout; layout then works from the right edge
 * inward, so the key and the chip take their room first and the title and address share what is
 * left. Selecting a row changes the chip's text and the tinted background behind the labels. A
 * second, smaller view draws one text inside a capsule and reports the width it needs for that.
 */
#include "halvex/browser/ui/mac/shell_command_bar_rows_mac.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

#include "mac/appkit/ns_text.h"

namespace halvex {

namespace {

// The short icon names of the results and the symbols they stand for.
constexpr std::pair<std::string_view, std::string_view> kIconSymbols[] = {
    {"address", "globe"},
    {"box", "macwindow.on.rectangle"},
    {"close", "xmark"},
    {"closed", "arrow.uturn.backward"},
    {"command", "command"},
    {"copy", "doc.on.doc"},
    {"developer", "hammer"},
    {"device", "laptopcomputer.and.iphone"},
    {"download", "arrow.down.circle"},
    {"entry", "star"},
    {"extension", "puzzlepiece.extension"},
    {"fullscreen", "arrow.up.left.and.arrow.down.right"},
    {"history", "clock"},
    {"move", "arrow.right.square"},
    {"mute", "speaker.slash"},
    {"overview", "square.grid.2x2"},
    {"pip", "pip"},
    {"print", "printer"},
    {"private", "eye.slash"},
    {"reload", "arrow.clockwise"},
    {"search", "magnifyingglass"},
    {"settings", "gearshape"},
    {"sidebar", "sidebar.left"},
    {"source", "chevron.left.forwardslash.chevron.right"},
    {"space", "square.stack"},
    {"split", "rectangle.split.2x1"},
    {"tab", "square.on.square"},
    {"toolbar", "menubar.rectangle"},
    {"translate", "translate"},
    {"unmute", "speaker.wave.2"},
    {"window", "macwindow"},
    {"zoom.in", "plus.magnifyingglass"},
    {"zoom.out", "minus.magnifyingglass"},
    {"zoom.reset", "1.magnifyingglass"},
};

// The symbol of each result kind, 0 to 10.
constexpr std::string_view kKindSymbols[] = {
    "globe",
    "magnifyingglass",
    "square.on.square",
    "star",
    "command",
    "magnifyingglass",
    "magnifyingglass",
    "clock",
    "macwindow.on.rectangle",
    "laptopcomputer.and.iphone",
    "arrow.uturn.backward",
};

// The literal 38 in layout, where the texts start, is a margin of 12 plus this size plus a gap of
// 10, so a new size means changing 38 there as well.
constexpr double kRowIconSize = 16;

// The image is null when the system has no symbol of that name, so the caller has to check it.
NSImage Symbol(const std::string& name) {
  return NSImage::imageWithSystemSymbolName(
      name, NSImageSymbolConfiguration{13, NSFontWeightRegular});
}

mac::Strong<NSTextField> RowLabel(NSFont font,
                                  NSColor color,
                                  NSLineBreakMode mode) {
  mac::Strong<NSTextField> label = NSTextField::labelWithString(u"");
  label->setFont(font);
  label->setTextColor(std::move(color));
  label->setLineBreakMode(mode);
  return label;
}

// A label's width for its text, rounded up.
double TextWidth(const NSTextField& label) {
  // Rounding up matters because a frame even a fraction of a point too narrow makes the label
  // truncate its text.
  return std::ceil(mac::SizeOfText(label.stringValue(), label.font()).width);
}

}  // namespace

std::string CommandIconSymbol(const std::string& icon) {
  // The match is exact and case-sensitive: "tab" is found, "Tab" is not and leaves the choice to
  // the result's kind.
  for (const auto& [name, symbol] : kIconSymbols) {
    if (name == icon) {
      return std::string(symbol);
    }
  }
  return std::string();
}

std::string CommandKindSymbol(int32_t kind) {
  // Kinds index the table directly, so both ends are checked first: with 11 entries, 10 is the
  // last kind accepted and -1 or 11 gives an empty name.
  if (kind < 0 || kind >= static_cast<int32_t>(std::size(kKindSymbols))) {
    return std::string();
  }
  return std::string(kKindSymbols[kind]);
}

NSImage CommandRowSymbolImage(const std::string& icon, int32_t kind) {
  std::string name = CommandIconSymbol(icon);
  // The kind is consulted only when the name is not in the table. A known name whose symbol the
  // system lacks goes straight to "command" below, not to the symbol of its kind.
  if (name.empty()) {
    name = CommandKindSymbol(kind);
  }
  NSImage image = name.empty() ? NSImage() : Symbol(name);
  return image.IsNull() ? Symbol("command") : image;
}

HalvexCommandRow::HalvexCommandRow(NSRect frame) : NSView(frame) {
  icon_ = mac::Make<NSImageView>(NSMakeRect(0, 0, kRowIconSize, kRowIconSize));
  icon_->setImageScaling(NSImageScaling::kProportionallyDown);
  icon_->setContentTintColor(NSColor::secondaryLabelColor());
  title_ = RowLabel(NSFont::systemFontOfSize(14, NSFontWeightMedium),
                    NSColor::labelColor(), NSLineBreakByTruncatingTail);
  address_ =
      RowLabel(NSFont::systemFontOfSize(11), NSColor::secondaryLabelColor(),
               NSLineBreakByTruncatingMiddle);
  chip_ = RowLabel(NSFont::systemFontOfSize(11), NSColor::secondaryLabelColor(),
                   NSLineBreakByTruncatingTail);
  chip_->setAlignment(NSTextAlignmentRight);
  key_ =
      RowLabel(NSFont::monospacedDigitSystemFontOfSize(11, NSFontWeightRegular),
               NSColor::secondaryLabelColor(), NSLineBreakByTruncatingTail);
  key_->setAlignment(NSTextAlignmentRight);
  for (NSView* view :
       {static_cast<NSView*>(icon_.get()), static_cast<NSView*>(title_.get()),
        static_cast<NSView*>(address_.get()), static_cast<NSView*>(chip_.get()),
        static_cast<NSView*>(key_.get())}) {
    addSubview(view);
  }
}

HalvexCommandRow::~HalvexCommandRow() = default;

void HalvexCommandRow::setResult(const ShellCommandResult& result,
                                 const NSImage& icon) {
  icon_->setImage(
      icon.IsNull() ? CommandRowSymbolImage(result.icon, result.kind) : icon);
  title_->setStringValue(result.title);
  address_->setStringValue(result.address);
  key_->setStringValue(result.key);
  // Both texts are kept beside the label because updateChip chooses between them again on each
  // change of selection. They must be stored before it is called.
  chip_text_ = result.badge;
  detail_text_ = result.hint;
  updateChip();
  setAccessibilityLabel(result.title);
  setNeedsLayout(true);
}

void HalvexCommandRow::setSelected(bool selected) {
  if (selected_ == selected) {
    return;
  }
  selected_ = selected;
  updateChip();
  setNeedsDisplay(true);
}

void HalvexCommandRow::updateChip() {
  chip_->setStringValue(selected_ && !detail_text_.empty() ? detail_text_
                                                           : chip_text_);
  // The chip's width follows its text and the title gets the remainder, so a new text moves more
  // than the chip.
  setNeedsLayout(true);
}

// For a width of 250, no key and a very long chip: `right` starts at 238, the chip is held to (250
// - 50) * 0.45 = 90 and spans 148 to 238, `right` becomes 138, and the title gets 138 - 38 = 100.
void HalvexCommandRow::layout() {
  const double width = bounds().size.width;
  const double middle = bounds().size.height / 2;
  icon_->setFrame(
      NSMakeRect(12, middle - kRowIconSize / 2, kRowIconSize, kRowIconSize));
  // Chip, key and address are all set at 11 points, so the chip's line height serves for the three
  // of them.
  const double h = std::ceil(chip_->fittingSize().height);
  double right = width - 12;

  // Hiding is decided before any room is taken, so an empty key costs neither its width nor its
  // gap.
  key_->setHidden(key_->stringValue().empty());
  if (!key_->isHidden()) {
    const double key_width = TextWidth(*key_) + 4;
    key_->setFrame(NSMakeRect(right - key_width, middle - h / 2, key_width, h));
    right -= key_width + 8;
  }

  chip_->setHidden(chip_->stringValue().empty());
  if (!chip_->isHidden()) {
    // A row narrower than 50 points leaves the chip no room at all.
    const double limit = std::max((width - 50) * 0.45, 0.0);
    const double chip_width = std::min(TextWidth(*chip_) + 4, limit);
    chip_->setFrame(
        NSMakeRect(right - chip_width, middle - h / 2, chip_width, h));
    right -= chip_width + 10;
  }

  // In a very narrow row `right` can fall below 38, even below zero; the texts then get no width
  // instead of a negative one.
  const double text_width = std::max(right - 38, 0.0);
  const double t = std::ceil(title_->fittingSize().height);
  address_->setHidden(address_->stringValue().empty());
  if (address_->isHidden()) {
    title_->setFrame(NSMakeRect(38, middle - t / 2, text_width, t));
    return;
  }
  // Title and address are centred together as one block. The view is flipped, so adding the
  // title's height puts the address below it.
  const double top = middle - (t + h) / 2;
  title_->setFrame(NSMakeRect(38, top, text_width, t));
  address_->setFrame(NSMakeRect(38, top + t, text_width, h));
}

void HalvexCommandRow::drawRect(NSRect) {
  if (!selected_) {
    return;
  }
  NSColor::labelColor().colorWithAlphaComponent(0.1).set();
  NSBezierPath::bezierPathWithRoundedRect(bounds(), 8, 8).fill();
}

void HalvexCommandRow::mouseUp(NSEvent* event) {
  if (!clicked_) {
    return;
  }
  // The callback may drop the last other reference to this row or set a new callback, so the row
  // is held and the callback copied until Run returns.
  mac::Strong<HalvexCommandRow> hold(this);
  Clicked clicked = clicked_;
  clicked.Run(event->modifierFlags());
}

void HalvexCommandChip::setText(const std::u16string& text) {
  text_ = text;
  setAccessibilityLabel(text);
  setNeedsDisplay(true);
}

NSTextAttributes HalvexCommandChip::attributes() const {
  NSTextAttributes attributes;
  attributes.font = NSFont::systemFontOfSize(12);
  attributes.color = NSColor::labelColor();
  attributes.lineBreak = NSLineBreakByClipping;
  return attributes;
}

double HalvexCommandChip::fittingWidth() const {
  if (text_.empty()) {
    return 0;
  }
  // The 16 is 8 points of padding on each side and belongs with the 8 at which drawRect starts the
  // text. A text 41.3 wide gives 42 + 16 = 58.
  return std::ceil(mac::SizeOfText(text_, attributes().font).width) + 16;
}

void HalvexCommandChip::drawRect(NSRect) {
  if (text_.empty()) {
    return;
  }
  const double height = bounds().size.height;
  NSColor::labelColor().colorWithAlphaComponent(0.1).set();
  // Half the height as radius turns the ends into half circles at whatever height the view is
  // given.
  NSBezierPath::bezierPathWithRoundedRect(bounds(), height / 2, height / 2)
      .fill();
  const double text_height = mac::SizeOfText(text_, attributes().font).height;
  mac::DrawTextAtPoint(text_, attributes(),
                       NSPoint{8, std::round((height - text_height) / 2)});
}

}  // namespace halvex
