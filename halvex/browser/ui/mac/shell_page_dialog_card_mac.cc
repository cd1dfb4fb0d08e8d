/*
 * Shows a dialog over a web page as a card centred in a transparent borderless child window, and
 * reports the user's reply through callbacks. The controller builds views just for the parts its
 * ShellPageDialog holds, so a null view later means an absent part. showOverPage() lays the card
 * out and attaches the window to its parent; update() refreshes some views from new data and lays
 * out again. Buttons, Return, Escape and list activation end in answer(), which runs answered_ but
 * does not close the card. close() takes the window down and hands the keyboard back to the
 * parent.
 */
#include "halvex/browser/ui/mac/shell_page_dialog_card_mac.h"

#include <algorithm>
#include <cmath>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/utf_string_conversions.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_text.h"
#include "mac/foundation/ns_run_loop.h"
#include "ui/gfx/paint_vector_icon.h"

namespace halvex {

namespace {

// These selectors are made on first use and shared by build(), which attaches them to controls,
// and performAction(), which compares against them. A control with a new action needs a branch
// there too.
const SEL& AcceptPressed() {
  static const SEL selector("acceptPressed:");
  return selector;
}
const SEL& CancelPressed() {
  static const SEL selector("cancelPressed:");
  return selector;
}
const SEL& LinkPressed() {
  static const SEL selector("linkPressed:");
  return selector;
}
const SEL& SegmentPicked() {
  static const SEL selector("segmentPicked:");
  return selector;
}

// A faint line that contrasts with the card: white at 16% when dark, black at 16% when light.
NSColor EdgeColor(const NSAppearance& appearance) {
  return (appearance.dark ? NSColor::whiteColor() : NSColor::blackColor())
      .colorWithAlphaComponent(0.16);
}

// The height a label needs at `width`.
double WrappedHeight(const NSTextField* label, double width) {
  // The height of 1e6 is in effect no limit, so the width alone decides where the text wraps.
  return label->cellSizeForBounds(NSMakeRect(0, 0, width, 1e6)).height;
}

// The size of a button as fitted, and the height of its alignment rectangle.
NSSize Fitted(const NSButton* button) {
  return button->fittingSize();
}
// The insets arrive in an NSRect whose origin.y and size.height serve here as the two vertical
// insets. A button fitted at 32 with insets of 5 and 7 gives 20.
double AlignmentHeight(const NSButton* button) {
  const NSRect insets = button->alignmentRectInsets();
  return Fitted(button).height - insets.origin.y - insets.size.height;
}

}  // namespace

HalvexPageDialogWindow::HalvexPageDialogWindow(NSRect content,
                                               unsigned style_mask)
    : NSPanel(content, style_mask) {}

// The closure is copied and the window held because the callback may close the dialog and release
// both while it is still running.
void HalvexPageDialogWindow::cancelOperation(NSObject*) {
  base::RepeatingClosure escape = escape_;
  if (escape) {
    mac::Strong<HalvexPageDialogWindow> hold(this);
    escape.Run();
  }
}

// Dims the page, which shows through because the window is not opaque and has a clear background.
// The dark appearance gets the stronger shade.
void HalvexPageDialogScrim::drawRect(NSRect) {
  NSColor::blackColor()
      .colorWithAlphaComponent(effectiveAppearance().dark ? 0.32 : 0.18)
      .set();
  NSRectFillUsingOperation(bounds(), NSCompositingOperationSourceOver);
}

// A click beside the card does not answer the dialog; it just brings the keyboard back to this
// window.
void HalvexPageDialogScrim::mouseDown(NSEvent*) {
  if (NSWindow* w = window()) {
    w->makeKeyWindow();
  }
}

HalvexPageDialogCard::HalvexPageDialogCard(NSRect frame)
    : HalvexPageDialogFlippedView(frame) {
  setWantsLayer(true);
  CALayer* card = layer();
  card->cornerRadius = 13;
  card->borderWidth = 0.5;
  // Clipping to the bounds would cut off the layer's shadow, which lies outside them.
  card->masksToBounds = false;
  card->shadowColor = NSColor::blackColor();
  card->shadowOpacity = 0.3;
  card->shadowRadius = 25;
  card->shadowOffset = {0, -9};
}

// The colours are set here and not in the constructor because they depend on the effective
// appearance, which can change while the card exists.
void HalvexPageDialogCard::updateLayer() {
  layer()->backgroundColor = NSColor::windowBackgroundColor();
  layer()->borderColor = EdgeColor(effectiveAppearance());
}

void HalvexPageDialogCard::mouseDown(NSEvent*) {
  if (NSWindow* w = window()) {
    w->makeKeyWindow();
  }
}

HalvexPageDialogIcon::HalvexPageDialogIcon(NSImage image,
                                           std::u16string letter,
                                           uint32_t color,
                                           double radius)
    : NSView(NSRect{}),
      image_(std::move(image)),
      letter_(std::move(letter)),
      color_(color),
      radius_(radius) {}

void HalvexPageDialogIcon::drawRect(NSRect) {
  DrawPageDialogIcon(bounds(), image_, letter_, color_, radius_);
}

HalvexPageDialogController::HalvexPageDialogController(
    const ShellPageDialog& dialog)
    : dialog_(dialog) {
  build();
}

HalvexPageDialogController::~HalvexPageDialogController() {
  close();
}

// Makes a wrapping label and adds it to the card, so card_ must exist first. Text is centred in
// the compact layout; callers that need another alignment, font or parent change it afterwards.
mac::Strong<NSTextField> HalvexPageDialogController::Label(
    const std::u16string& text,
    double size,
    NSColor color) {
  mac::Strong<NSTextField> label = NSTextField::wrappingLabelWithString(text);
  label->setFont(NSFont::systemFontOfSize(size));
  label->setTextColor(std::move(color));
  label->setSelectable(false);
  label->setAlignment(compact() ? NSTextAlignmentCenter
                                : NSTextAlignmentNatural);
  card_->addSubview(label.get());
  return label;
}

// Creates the views once, in an order that matters: the card comes before anything added to it,
// and updateAccept() runs last because it reads both the list and the accept button. Frames are
// mostly left empty for layoutForPage() to set.
void HalvexPageDialogController::build() {
  // 1. The window, its scrim and card.
  window_ = mac::Make<HalvexPageDialogWindow>(NSMakeRect(0, 0, 330, 200),
                                              NSWindowStyleMaskBorderless);
  // window_ owns the window, so closing it must not release it as well.
  window_->setReleasedWhenClosed(false);
  window_->setOpaque(false);
  window_->setBackgroundColor(NSColor::clearColor());
  // The card's layer casts the shadow; the window itself covers the whole page area.
  window_->setHasShadow(false);
  // Panels hide by default when the application loses focus, which would leave the page without
  // its dialog.
  window_->setHidesOnDeactivate(false);
  window_->setFloatingPanel(false);
  window_->setBecomesKeyOnlyIfNeeded(false);
  window_->setAnimationBehavior(NSWindowAnimationBehavior::kNone);
  window_->setCollectionBehavior(NSWindowCollectionBehaviorFullScreenAuxiliary);
  // The borderless window draws no title bar, but assistive software can read the title. Empty
  // parts are skipped, so an origin "a.test", a title "Sign in" and no body give "a.test, Sign
  // in".
  std::u16string title;
  for (const std::u16string* part :
       {&dialog_.origin, &dialog_.title, &dialog_.body}) {
    if (!part->empty()) {
      title += (title.empty() ? u"" : u", ") + *part;
    }
  }
  window_->setTitle(base::UTF16ToUTF8(title));
  window_->setAccessibilitySubrole(NSAccessibilityDialogSubrole);
  // The controller owns the window and the window owns this closure, so a strong reference would
  // form a cycle and keep both alive. The list callbacks below use a weak one for the same reason.
  mac::Weak<HalvexPageDialogController> weak(this);
  window_->setEscape(base::BindRepeating(
      [](mac::Weak<HalvexPageDialogController> weak) {
        if (mac::Strong<HalvexPageDialogController> self = weak.Lock()) {
          self->escapePressed();
        }
      },
      weak));
  // The size is a placeholder. As the content view, the scrim follows the window when
  // showOverPage() or moveToPage() sets its frame.
  mac::Strong<HalvexPageDialogScrim> scrim =
      mac::Make<HalvexPageDialogScrim>(NSMakeRect(0, 0, 330, 200));
  window_->setContentView(scrim.get());
  card_ = mac::Make<HalvexPageDialogCard>(NSRect{});
  scrim->addSubview(card_.get());

  // 3. Origin and icon.
  if (!dialog_.origin.empty()) {
    icon_ = mac::Make<HalvexPageDialogIcon>(
        NSImageFromImage(dialog_.icon), dialog_.icon_letter, dialog_.icon_color,
        compact() ? 10 : 4);
    card_->addSubview(icon_.get());
    origin_ = Label(dialog_.origin, 11, NSColor::secondaryLabelColor());
  }
  // 4. Symbol tile.
  if (dialog_.symbol) {
    const NSColor tint = dialog_.symbol_alert ? NSColor::systemRedColor()
                                              : NSColor::controlAccentColor();
    symbol_ = mac::Make<NSView>(NSMakeRect(0, 0, 36, 36));
    symbol_->setWantsLayer(true);
    symbol_->layer()->cornerRadius = 9;
    symbol_->layer()->backgroundColor = tint.colorWithAlphaComponent(0.13);
    // Centres the glyph in the tile: 7 + 22 + 7 = 36.
    mac::Strong<NSImageView> glyph =
        mac::Make<NSImageView>(NSMakeRect(7, 7, 22, 22));
    NSImage image =
        NSImageFromImage(gfx::CreateVectorIcon(dialog_.symbol, 22, 0xff000000));
    image.setTemplate(true);
    glyph->setImage(image);
    symbol_->addSubview(glyph.get());
    card_->addSubview(symbol_.get());
  }
  // 5. Title.
  if (!dialog_.title.empty()) {
    title_ = Label(dialog_.title, 13, NSColor::labelColor());
    // Replaces the regular weight that Label() has set.
    title_->setFont(NSFont::systemFontOfSize(13, NSFontWeightSemibold));
  }
  // 6. Segments.
  if (!dialog_.segments.empty()) {
    segments_ = NSSegmentedControl::segmentedControlWithLabels(
        dialog_.segments, NSSegmentSwitchTracking::kSelectOne, this,
        SegmentPicked());
    segments_->setSegmentDistribution(NSSegmentDistribution::kFillEqually);
    segments_->setSelectedSegment(dialog_.segment);
    card_->addSubview(segments_.get());
  }
  // 7. Body in a scroll view.
  if (!dialog_.body.empty()) {
    body_scroll_ = mac::Make<NSScrollView>(NSRect{});
    body_scroll_->setDrawsBackground(false);
    body_scroll_->setBorderType(NSBorderType::kNoBorder);
    body_scroll_->setHasVerticalScroller(true);
    body_scroll_->setAutohidesScrollers(true);
    body_scroll_->setScrollerStyle(NSScrollerStyle::kOverlay);
    // The document view takes the full height of the text while the scroll view shows a part of
    // it, so a long body scrolls instead of stretching the card.
    mac::Strong<HalvexPageDialogFlippedView> document =
        mac::Make<HalvexPageDialogFlippedView>(NSRect{});
    body_scroll_->setDocumentView(document.get());
    body_ = Label(dialog_.body, 12, NSColor::labelColor());
    body_->setSelectable(true);
    // Label() has put the text in the card; adding it here moves it, since a view has one
    // superview.
    document->addSubview(body_.get());
    card_->addSubview(body_scroll_.get());
  }
  // 8. Image tile.
  if (!dialog_.image.IsEmpty()) {
    image_tile_ = mac::Make<NSView>(NSMakeRect(0, 0, 156, 156));
    image_tile_->setWantsLayer(true);
    image_tile_->layer()->backgroundColor = NSColor::whiteColor();
    image_tile_->layer()->cornerRadius = 8;
    image_tile_->layer()->borderWidth = 0.5;
    image_tile_->layer()->borderColor =
        NSColor::blackColor().colorWithAlphaComponent(0.15);
    // The picture keeps a margin of 8 on its white tile: 8 + 140 + 8 = 156.
    mac::Strong<NSImageView> picture =
        mac::Make<NSImageView>(NSMakeRect(8, 8, 140, 140));
    picture->setImageScaling(NSImageScaling::kProportionallyUpOrDown);
    picture->setImage(NSImageFromImage(dialog_.image));
    picture->setAccessibilityLabel(dialog_.title);
    image_tile_->addSubview(picture.get());
    card_->addSubview(image_tile_.get());
  }
  // 9. The item list.
  if (!dialog_.items.empty() || !dialog_.items_status.empty()) {
    list_ = mac::Make<HalvexPageDialogList>(dialog_.items);
    list_->setStatus(dialog_.items_status, dialog_.items_busy);
    list_->setSelectable(dialog_.items_selectable);
    // -1 stands for no selection; updateAccept() and answer() treat negative values that way.
    list_->setSelected(dialog_.items_selectable ? dialog_.selected : -1);
    list_->setSelectionChanged(base::BindRepeating(
        [](mac::Weak<HalvexPageDialogController> weak) {
          mac::Strong<HalvexPageDialogController> self = weak.Lock();
          if (!self) {
            return;
          }
          // The accept button is brought up to date before the outside callback runs, as that
          // callback may close the dialog. The callback is copied first for the same reason.
          self->updateAccept();
          IndexBlock changed = self->selection_changed_;
          if (changed) {
            changed.Run(self->list_->selected());
          }
        },
        weak));
    list_->setActivatesOnClick(dialog_.items_activate);
    list_->setColumns(dialog_.items_columns);
    list_->setActivated(base::BindRepeating(
        [](mac::Weak<HalvexPageDialogController> weak) {
          if (mac::Strong<HalvexPageDialogController> self = weak.Lock()) {
            // Goes through the same checks as a press of the accept button.
            self->answer(true);
          }
        },
        weak));
    list_box_ = mac::Make<HalvexPageDialogListBox>(NSRect{});
    list_box_->setDocumentView(list_.get());
    card_->addSubview(list_box_.get());
  }
  // 10. Preview.
  if (dialog_.has_preview) {
    preview_box_ = mac::Make<NSView>(NSRect{});
    preview_box_->setWantsLayer(true);
    preview_box_->layer()->cornerRadius = 8;
    preview_box_->layer()->backgroundColor = NSColor::colorWithWhite(0.5, 0.12);
    preview_image_ = mac::Make<NSImageView>(NSRect{});
    preview_image_->setImageScaling(NSImageScaling::kProportionallyUpOrDown);
    preview_box_->addSubview(preview_image_.get());
    card_->addSubview(preview_box_.get());
    // The caption belongs to the card, not to the preview box, and layoutForPage() places it below
    // the box.
    preview_caption_ = Label(u"", 11, NSColor::secondaryLabelColor());
    preview_caption_->setAlignment(NSTextAlignmentNatural);
    preview_caption_->setLineBreakMode(NSLineBreakByTruncatingTail);
    preview_caption_->setMaximumNumberOfLines(1);
    // Needs both the image view and the caption, so it comes after they are made.
    setPreview();
  }
  // 11. Text field.
  if (dialog_.has_text) {
    field_ = mac::Make<NSTextField>(NSRect{});
    field_->setStringValue(dialog_.text);
    field_->setFont(NSFont::systemFontOfSize(13));
    // As delegate, the controller receives Return and Escape from the field in
    // controlTextViewDoCommandBySelector().
    field_->setDelegate(this);
    field_->setLineBreakMode(NSLineBreakByClipping);
    field_->setScrollable(true);
    // Without a label of its own the field is announced by the dialog's body text.
    field_->setAccessibilityLabel(
        dialog_.text_label.empty() ? dialog_.body : dialog_.text_label);
    card_->addSubview(field_.get());
    if (!dialog_.text_label.empty()) {
      field_label_ = Label(dialog_.text_label, 12, NSColor::labelColor());
      field_label_->setLineBreakMode(NSLineBreakByTruncatingTail);
      field_label_->setMaximumNumberOfLines(1);
    }
  }
  // 12. Password field.
  if (dialog_.has_password) {
    password_ = mac::Make<NSSecureTextField>(NSRect{});
    password_->setFont(NSFont::systemFontOfSize(13));
    password_->setDelegate(this);
    password_->setAccessibilityLabel(dialog_.password_label);
    card_->addSubview(password_.get());
    if (!dialog_.password_label.empty()) {
      password_label_ =
          Label(dialog_.password_label, 12, NSColor::labelColor());
      password_label_->setLineBreakMode(NSLineBreakByTruncatingTail);
      password_label_->setMaximumNumberOfLines(1);
    }
  }
  // 13. Error.
  if (!dialog_.error.empty()) {
    error_ = Label(dialog_.error, 11, NSColor::systemRedColor());
  }
  // 14. Key views follow the layout.
  window_->setAutorecalculatesKeyViewLoop(true);
  // 15. Checkbox.
  if (!dialog_.checkbox.empty()) {
    // The checkbox has no target or action; answer() reads its state when the user replies.
    checkbox_ = NSButton::checkboxWithTitle(dialog_.checkbox, nullptr, SEL());
    checkbox_->setFont(NSFont::systemFontOfSize(12));
    checkbox_->setState(dialog_.checkbox_checked ? NSControlStateValueOn
                                                 : NSControlStateValueOff);
    checkbox_->setLineBreakMode(NSLineBreakByWordWrapping);
    card_->addSubview(checkbox_.get());
  }
  // 16. Buttons.
  const NSControlSize size =
      compact() ? NSControlSize::kLarge : NSControlSize::kRegular;
  if (!dialog_.accept.empty()) {
    accept_ = NSButton::buttonWithTitle(dialog_.accept, this, AcceptPressed());
    accept_->setControlSize(size);
    card_->addSubview(accept_.get());
  }
  if (!dialog_.cancel.empty()) {
    cancel_ = NSButton::buttonWithTitle(dialog_.cancel, this, CancelPressed());
    cancel_->setControlSize(size);
    card_->addSubview(cancel_.get());
  }
  // One button at most gets Return. When cancel is primary but there is no cancel button, the
  // accept button takes it.
  if (PageDialogCancelIsPrimary(dialog_) && cancel_) {
    cancel_->setKeyEquivalent(u"\r");
  } else if (accept_) {
    accept_->setKeyEquivalent(u"\r");
  }
  // 17. The link.
  link_ = NSButton::buttonWithTitle(u"", this, LinkPressed());
  link_->setBordered(false);
  card_->addSubview(link_.get());
  setLinkTitle(dialog_.link);
  updateAccept();
}

// Places the parts from top to bottom, with y as the lower edge of what has been placed so far.
// The body takes the height that the rest leaves over, so sections 8 and 9 measure everything
// beneath it first. A gap or height changed in the later placement must be changed in that sum as
// well, or the body gets the wrong share.
void HalvexPageDialogController::layoutForPage(NSSize page) {
  const double W = page.width;
  const double H = page.height;
  const bool is_compact = compact();
  const int layout = EffectivePageDialogLayout(dialog_.layout);
  // 1. Constants.
  const double s = is_compact ? 11 : 8;
  const double f = is_compact ? 5 : 8;
  const double top = is_compact ? 20 : 16;
  const double max_width = is_compact    ? 260
                           : layout == 2 ? 460
                           : layout == 3 ? 600
                                         : 330;
  // 2. Widths.
  const double w = std::max(std::min(W - 24, max_width), 200.0);
  const double i = w - 32;
  double y = top;
  // 3. Origin.
  if (origin_) {
    if (is_compact) {
      icon_->setFrame(NSMakeRect(std::round((w - 44) / 2), y, 44, 44));
      const double h = WrappedHeight(origin_.get(), i);
      origin_->setFrame(NSMakeRect(16, y + 52, i, h));
      // The 52 is the icon's 44 and a gap of 8.
      y += 52 + h + 2;
    } else {
      const double h = WrappedHeight(origin_.get(), w - 54);
      // The row is at least as high as the icon, and both parts are centred in it. A label 14 high
      // gives a row of 16 and sits 1 lower.
      const double line = std::max(h, 16.0);
      icon_->setFrame(NSMakeRect(16, y + std::round((line - 16) / 2), 16, 16));
      origin_->setFrame(
          NSMakeRect(38, y + std::round((line - h) / 2), w - 54, h));
      y += line;
    }
  } else {
    // The title adds f before itself, so taking it off here lets a title that comes first start
    // exactly at top.
    y -= f;
  }
  // 4. Symbol.
  if (symbol_) {
    symbol_->setFrame(NSMakeRect(16, y + 2, 36, 36));
    // The tile uses 2 + 36 and a gap of 4. f is subtracted because the title adds it again, which
    // leaves the title 4 below the tile.
    y += 42 - f;
  }
  // 5. Title.
  if (title_) {
    const double h = WrappedHeight(title_.get(), i);
    title_->setFrame(NSMakeRect(16, y + f, i, h));
    y += f + h;
  }
  // 6. Segments.
  if (segments_) {
    const double h = segments_->fittingSize().height;
    segments_->setFrame(NSMakeRect(16, y + f + 2, i, h));
    y += f + 2 + h;
  }
  // 7. List width.
  const double list_width = preview_box_ ? std::floor(i * 0.44) : i;
  const double preview_width = i - list_width - 12;
  // 8. Buttons.
  std::vector<NSButton*> buttons;
  if (cancel_) {
    buttons.push_back(cancel_.get());
  }
  if (accept_) {
    buttons.push_back(accept_.get());
  }
  // The tallest button sets the height of the whole row; without buttons it stays 0.
  double b = 0;
  for (NSButton* button : buttons) {
    b = std::max(b, AlignmentHeight(button));
  }
  // 9. Heights below the body.
  const bool link_shown = !link_->isHidden();
  const NSSize link_size = Fitted(link_.get());
  // The 30 is the 14 above the button row and the 16 below it. A compact link has a row of its own
  // and adds to the sum; otherwise it shares the row with the buttons.
  double below = b + 30;
  if (is_compact && link_shown) {
    below += link_size.height + 8;
  }
  double list_height = 0;
  if (list_) {
    // The width comes first because the heights asked for next are meant for that width.
    list_->setLayoutWidth(list_width);
    list_->setFrameSize({list_width, list_->frame().size.height});
    // A long list ends partway through a row, which shows that there is more to scroll to; a
    // shorter one gets just its natural height.
    list_height =
        std::min(list_->heightOfRows(dialog_.items_columns >= 1 ? 2.3 : 4.5),
                 list_->naturalHeight());
    if (preview_box_) {
      // Keeps the preview from becoming too flat: a width of 307 asks for a height of at least
      // 192.
      list_height = std::max(list_height, std::round(preview_width * 0.625));
    }
    below += s + list_height;
  }
  if (field_) {
    below += s + 22;
  }
  if (password_) {
    // The gap of 8 and the field's 22.
    below += 30;
  }
  double checkbox_height = 0;
  if (checkbox_) {
    checkbox_height =
        checkbox_->cellSizeForBounds(NSMakeRect(0, 0, i, 1e6)).height;
    below += s + checkbox_height;
  }
  double error_height = 0;
  if (error_) {
    error_height = WrappedHeight(error_.get(), i);
    below += f + error_height;
  }
  // 10. Field labels.
  double label_column = 0;
  bool has_label_column = false;
  for (NSTextField* label : {field_label_.get(), password_label_.get()}) {
    if (label) {
      has_label_column = true;
      label_column = std::max(label_column, label->fittingSize().width);
    }
  }
  // Both labels share one column, so the fields line up. It takes at most a third of the inner
  // width: for i = 298 that is 99, and the fields then start at 125, which is 16 + 99 + 10.
  label_column = std::min(std::floor(i / 3), label_column);
  const double field_x = has_label_column ? label_column + 26 : 16;
  // 11. Body column.
  const double body_x = image_tile_ ? 188 : 16;
  const double body_width = w - 16 - body_x;
  // 12. Height budget.
  const double budget =
      std::max(std::min(H - 24, std::floor(H * 60 / 100)), 160.0);
  // 13. Image tile.
  double tile_bottom = y;
  if (image_tile_) {
    y += f;
    image_tile_->setFrame(NSMakeRect(16, y, 156, 156));
    tile_bottom = y + 156;
  }
  // 14. Body.
  if (body_) {
    double body_top = image_tile_ ? y : y + f;
    const double natural = WrappedHeight(body_.get(), body_width);
    // With a budget of 420, body_top at 60 and 70 below, 290 are left: a body of 100 shows in full
    // and one of 500 scrolls. The minimum of 32 holds even if the card then exceeds the budget.
    const double shown =
        std::min(natural, std::max(budget - body_top - below, 32.0));
    if (image_tile_) {
      // Centres a short body against the tile: 56 shown moves it down by 50. A body taller than
      // the tile starts level with it.
      body_top += std::max(0.0, std::round((156 - shown) / 2));
    }
    body_scroll_->setFrame(NSMakeRect(body_x, body_top, body_width, shown));
    body_scroll_->documentView()->setFrame(
        NSMakeRect(0, 0, body_width, natural));
    body_->setFrame(NSMakeRect(0, 0, body_width, natural));
    // Whichever reaches lower, the tile or the body, decides where the next part starts.
    y = std::max(tile_bottom, body_top + shown);
  } else {
    y = tile_bottom;
  }
  // 15. List and preview.
  if (list_) {
    y += s;
    list_box_->setFrame(NSMakeRect(16, y, list_width, list_height));
    // The list fills its box even when it has few rows.
    list_->setFrame(NSMakeRect(0, 0, list_width,
                               std::max(list_->naturalHeight(), list_height)));
    if (preview_box_) {
      // The box gives up 20 at the bottom: 16 for the caption and a gap of 4.
      preview_box_->setFrame(
          NSMakeRect(list_width + 28, y, preview_width, list_height - 20));
      preview_image_->setFrame(NSInsetRect(preview_box_->bounds(), 6, 6));
      preview_caption_->setFrame(
          NSMakeRect(list_width + 28, y + list_height - 16, preview_width, 16));
    }
    y += list_height;
  }
  // 16. Fields.
  auto place_field = [&](NSTextField* field, NSTextField* label) {
    field->setFrame(NSMakeRect(field_x, y, w - 16 - field_x, 22));
    if (label) {
      const double lh = label->fittingSize().height;
      label->setFrame(
          NSMakeRect(16, y + std::round((22 - lh) / 2), label_column, lh));
    }
  };
  if (field_) {
    y += s;
    place_field(field_.get(), field_label_.get());
    y += 22;
  }
  if (password_) {
    y += 8;
    place_field(password_.get(), password_label_.get());
    y += 22;
  }
  // 17. Error and checkbox.
  if (error_) {
    error_->setFrame(NSMakeRect(16, y + f, i, error_height));
    y += f + error_height;
  }
  if (checkbox_) {
    checkbox_->setFrame(NSMakeRect(16, y + s, i, checkbox_height));
    y += s + checkbox_height;
  }
  // 18. The link.
  y += 14;
  if (link_shown) {
    if (is_compact) {
      link_->setFrame(
          NSMakeRect(16, y, std::min(link_size.width, i), link_size.height));
      y += link_size.height + 8;
    } else {
      // Here the link stands at the left of the button row, centred on its height and held to half
      // the inner width.
      link_->setFrame(NSMakeRect(16, y + std::round((b - link_size.height) / 2),
                                 std::min(link_size.width, i / 2),
                                 link_size.height));
    }
  }
  // 19. Buttons.
  if (!buttons.empty()) {
    const double n = static_cast<double>(buttons.size());
    if (is_compact) {
      // The buttons share the row equally. In a card 260 wide, two buttons are (228 - 8) / 2 = 110
      // wide and start at 16 and 134.
      const double each = std::floor((i - 8 * (n - 1)) / n);
      double x = 16;
      for (NSButton* button : buttons) {
        button->setFrame(NSMakeRect(x, y, each, b));
        x += each + 8;
      }
    } else {
      double right = w - 16;
      // Works from the right edge backwards, so accept ends up rightmost with cancel to its left.
      // In a card 330 wide an accept button of 68 starts at 246, and cancel ends at 238.
      for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        const double bw = std::min(std::max(Fitted(*it).width, 68.0), i);
        (*it)->setFrame(NSMakeRect(right - bw, y, bw, b));
        right -= bw + 8;
      }
    }
  }
  // 20. The card.
  const double height = y + b + 16;
  // Centres the card. If it is larger than the page the origin turns negative and it overhangs on
  // both sides.
  card_->setFrame(NSMakeRect(std::round((W - w) / 2),
                             std::round((H - height) / 2), w, height));
}

// The page rectangle is in screen coordinates, as it becomes the window's frame. The window comes
// to the front without taking the keyboard; takeKeyboard() does that.
void HalvexPageDialogController::showOverPage(NSRect page, NSWindow* parent) {
  mac::Strong<HalvexPageDialogController> hold(this);
  parent_ = parent;
  if (parent) {
    window_->setAppearance(parent->effectiveAppearance());
  }
  window_->setFrame(page, false);
  layoutForPage(page.size);
  if (parent) {
    // As a child window it moves with its parent and stays above it.
    parent->addChildWindow(window_.get(), NSWindowOrderingMode::kAbove);
  }
  window_->orderFront(nullptr);
  if (pip_guard_) {
    // A guard from an earlier showing is stopped before a new one replaces it.
    pip_guard_->stop();
  }
  pip_guard_ = mac::Make<HalvexPipGuard>(card_.get());
}

void HalvexPageDialogController::moveToPage(NSRect page) {
  if (!window_->isVisible()) {
    return;
  }
  window_->setFrame(page, false);
  layoutForPage(page.size);
  // Draws at once, so the card does not lag behind the page.
  window_->display();
}

// RefreshPageDialog() merges the new data into dialog_, and the views are then filled from
// dialog_, not from the argument. The text and password fields are not touched, so what the user
// has typed stays.
void HalvexPageDialogController::update(const ShellPageDialog& dialog) {
  ShellPageDialog refreshed = dialog;
  RefreshPageDialog(dialog_, std::move(refreshed));
  setPreview();
  if (list_) {
    list_->setItems(dialog_.items);
    list_->setStatus(dialog_.items_status, dialog_.items_busy);
    list_->setSelectable(dialog_.items_selectable);
    // Follows setItems(), so that the index refers to the new rows.
    list_->setSelected(dialog_.items_selectable ? dialog_.selected : -1);
  }
  setLinkTitle(dialog_.link);
  if (accept_) {
    accept_->setTitle(dialog_.accept);
  }
  updateAccept();
  if (window_->isVisible()) {
    // The window covers the page, so its size stands in for the page's. New rows or a link that
    // appears can change the card's height.
    layoutForPage(window_->frame().size);
    window_->display();
  }
}

void HalvexPageDialogController::takeKeyboard() {
  takeKeyboardTries(kPageDialogKeyboardTries);
}

// Asks for key status and tries again later if it was not granted. Started with 3, it runs with 3,
// 2 and 1 at most, and a hidden window ends the series. The last try sets the focus even without
// key status, so the right view is ready if the window becomes key afterwards.
void HalvexPageDialogController::takeKeyboardTries(int tries) {
  if (!window_->isVisible()) {
    return;
  }
  window_->makeKeyWindow();
  const bool key = window_->isKeyWindow();
  if (key || tries < 2) {
    if (field_) {
      field_->selectText(nullptr);
    } else if (list_ && list_->selectable()) {
      window_->makeFirstResponder(list_.get());
    }
  }
  if (!key && tries >= 2) {
    mac::Weak<HalvexPageDialogController> weak(this);
    mac::DispatchAfterMain(
        FROM_HERE, kPageDialogKeyboardRetry,
        base::BindOnce(
            [](mac::Weak<HalvexPageDialogController> weak, int tries) {
              if (mac::Strong<HalvexPageDialogController> self = weak.Lock()) {
                self->takeKeyboardTries(tries);
              }
            },
            weak, tries - 1));
  }
}

// 0 stands for a card that is not on screen.
long HalvexPageDialogController::windowNumber() const {
  return window_->isVisible() ? window_->windowNumber() : 0;
}

std::u16string HalvexPageDialogController::text() const {
  return field_ ? field_->stringValue() : std::u16string();
}

// Returns whether the card had the keyboard. Calling it again is harmless: with the window hidden
// it returns false after the guard and the password have been dealt with.
bool HalvexPageDialogController::close() {
  mac::Strong<HalvexPageDialogController> hold(this);
  if (pip_guard_) {
    pip_guard_->stop();
    pip_guard_.reset();
  }
  // The typed password never outlives the card on screen.
  if (password_) {
    password_->Wipe();
  }
  if (!window_ || !window_->isVisible()) {
    return false;
  }
  // Read before orderOut(), because a window taken off the screen loses key status.
  const bool was_key = window_->isKeyWindow();
  mac::Strong<NSWindow> parent = parent_.Lock();
  if (parent) {
    parent->removeChildWindow(window_.get());
  }
  window_->orderOut(nullptr);
  // The parent gets the keyboard only if the card had it; otherwise closing would pull it away
  // from another window.
  if (was_key && parent) {
    parent->makeKeyWindow();
  }
  return was_key;
}

void HalvexPageDialogController::answer(bool accept) {
  answer(accept, /*escaped=*/false);
}

// Gathers the reply and passes it to answered_; without that callback it does nothing. A refused
// accept is dropped silently and the card stays up. The reply lives on this stack frame, so the
// callback must take what it needs before it returns.
void HalvexPageDialogController::answer(bool accept, bool escaped) {
  if (!answered_) {
    return;
  }
  mac::Strong<HalvexPageDialogController> hold(this);
  ShellPageDialogAnswer reply;
  reply.accept = accept;
  reply.escaped = escaped;
  reply.text = text();
  if (password_) {
    reply.password = password_->stringValue();
  }
  reply.checked = checkbox_ && checkbox_->state() == NSControlStateValueOn;
  reply.selected = list_ && list_->selectable() ? list_->selected() : -1;
  // Return in a field and list activation do not pass through the accept button, so its disabled
  // state is checked here. Without such a button a selectable list must have a chosen row.
  // Cancelling needs neither.
  const bool may_accept =
      accept_ ? accept_->isEnabled()
              : (list_ && list_->selectable() && list_->selected() >= 0);
  if (accept && !may_accept) {
    return;
  }
  // Copied because the callback may replace or clear answered_ while it runs.
  AnswerBlock answered = answered_;
  answered.Run(&reply);
}

// Reached from the window's cancelOperation() and from the text fields; the escaped flag tells
// this reply from a press of the cancel button.
void HalvexPageDialogController::escapePressed() {
  answer(false, /*escaped=*/true);
}

// Receives the actions of the buttons, the link and the segments. The hold keeps the controller
// alive if a callback drops it; false means that the action is not one of its own.
bool HalvexPageDialogController::performAction(SEL action, NSObject* sender) {
  mac::Strong<HalvexPageDialogController> hold(this);
  if (action == AcceptPressed()) {
    answer(true);
  } else if (action == CancelPressed()) {
    answer(false);
  } else if (action == LinkPressed()) {
    IndexBlock linked = linked_;
    if (linked) {
      linked.Run(list_ ? list_->selected() : -1);
    }
  } else if (action == SegmentPicked()) {
    IndexBlock changed = segment_changed_;
    if (changed && segments_) {
      changed.Run(segments_->selectedSegment());
    }
  } else {
    return false;
  }
  return true;
}

// While a field is being edited, Return and Escape arrive as editing commands. Returning true
// marks them as handled; other commands go on to the field's editor.
bool HalvexPageDialogController::controlTextViewDoCommandBySelector(
    NSControl*,
    NSTextView*,
    SEL command) {
  mac::Strong<HalvexPageDialogController> hold(this);
  if (command == InsertNewlineSelector()) {
    answer(!(dialog_.cancel_is_primary && cancel_));
    return true;
  }
  if (command == CancelOperationSelector()) {
    escapePressed();
    return true;
  }
  return false;
}

// The accept button is disabled in one case: a selectable list with no row chosen. It must run
// after a change to the list's selection or selectability.
void HalvexPageDialogController::updateAccept() {
  if (accept_) {
    accept_->setEnabled(
        !(list_ && list_->selectable() && list_->selected() < 0));
  }
}

// An empty text hides the link, which layoutForPage() then leaves out of its heights. If the card
// is on screen, a layout has to follow, as in update().
void HalvexPageDialogController::setLinkTitle(const std::u16string& text) {
  link_->setHidden(text.empty());
  link_->setAttributedTitle(text, NSFont::systemFontOfSize(12),
                            NSColor::linkColor());
}

// The image view and caption exist whenever the box does, so one check covers the three.
void HalvexPageDialogController::setPreview() {
  if (!preview_box_) {
    return;
  }
  preview_image_->setImage(NSImageFromImage(dialog_.preview));
  preview_caption_->setStringValue(dialog_.preview_caption);
}

}  // namespace halvex
