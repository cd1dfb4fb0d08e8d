/*
 * Turns a ShellSiteInfoRow into a view with its icon, texts and controls, and reports what the
 * user does with them. The constructor creates the subviews that the row's kind and contents call
 * for; layoutWithWidth then places them and returns the height the row needs. Buttons, switches
 * and check boxes drawn here call back through weak pointers, while system buttons and the pop-up
 * go through performAction by selector. Both routes end in Send, which hands an action, a value
 * and an index to the act_ callback. The row keeps its own copy of the data and stores no setting
 * itself, so an outside handler has to apply the change.
 */
#include "halvex/browser/ui/mac/shell_site_info_rows_mac.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "base/functional/bind.h"
#include "mac/appkit/ns_text.h"

namespace halvex {

namespace {

// Lower bound for rows other than requests. A lone title 16 high gives 7 + 16 + 7 = 30, which is
// raised to 36.
constexpr double kRowMinHeight = 36;
constexpr double kIconSize = 16;
// The pop-up button's choice is reported with this action.
constexpr int kChoiceAction = 17;

// Each control's action is matched against these names in performAction, so a new selector needs a
// branch there or it falls through to the base class.
const char kRevokeSelector[] = "revoked:";
const char kChoseSelector[] = "chose:";
const char kPressedSelector[] = "pressed:";
const char kLinkedSelector[] = "linked:";

NSImage Symbol(const std::string& name,
               double size,
               NSFontWeight weight,
               NSColor color = NSColor()) {
  return NSImage::imageWithSystemSymbolName(
      name, NSImageSymbolConfiguration{size, weight, std::move(color)});
}

// The 12 by 12 frame matches the size layoutWithWidth gives the arrow and chevron. With scaling
// off, the symbol keeps the point size it was made with.
mac::Strong<NSImageView> SymbolView(const NSImage& image, NSColor tint) {
  auto view = mac::Make<NSImageView>(NSMakeRect(0, 0, 12, 12));
  view->setImage(image);
  view->setImageScaling(NSImageScaling::kNone);
  view->setContentTintColor(std::move(tint));
  return view;
}

// Centres `view` vertically on a row of `height`.
void CentreVertically(NSView* view, double height) {
  // Lets the layout pass its whole list of optional controls, most of which a given row lacks.
  if (!view) {
    return;
  }
  NSRect frame = view->frame();
  // Rounds to a whole point: a switch 19 high in a row of 36 gets 18 - 9.5 = 8.5, so y is 9.
  frame.origin.y = std::round(height / 2 - frame.size.height / 2);
  view->setFrame(frame);
}

// False for an empty list whatever the index is, so callers need no separate check for emptiness.
bool InRange(int index, size_t size) {
  return index >= 0 && static_cast<size_t>(index) < size;
}

}  // namespace

// `icon` is a position in this table, so the order of entries matters and SiteInfoIconTint relies
// on the same numbers. Each entry lists symbol names in order of preference. Entries 3 and 4 share
// a symbol and differ in tint alone, orange against red. The returned reference stays valid
// because the table is static.
const std::vector<std::string>& SiteInfoIconSymbols(int icon) {
  static const std::array<std::vector<std::string>, 31> kSymbols = {{
      {},
      {"lock.fill"},
      {"lock.open.fill"},
      {"exclamationmark.triangle.fill"},
      {"exclamationmark.triangle.fill"},
      {"info.circle"},
      {"translate", "character.bubble", "globe"},
      {"checkmark.seal"},
      {"circle.grid.3x3.fill", "circle.grid.3x3"},
      {"gearshape"},
      {"hand.raised"},
      {"location.fill"},
      {"video.fill"},
      {"mic.fill"},
      {"bell.fill"},
      {"curlybraces"},
      {"photo"},
      {"macwindow.on.rectangle", "macwindow"},
      {"speaker.wave.2.fill"},
      {"doc.on.clipboard"},
      {"arrow.down.circle"},
      {"pianokeys"},
      {"gyroscope", "move.3d"},
      {"cable.connector", "externaldrive"},
      {"antenna.radiowaves.left.and.right"},
      {"visionpro", "eyeglasses"},
      {"rectangle.3.group", "macwindow"},
      {"textformat"},
      {"pip"},
      {"doc.badge.gearshape", "doc"},
      {"building.2", "building"},
  }};
  // An unknown number, negative or too large, gets the empty first entry and so ends up as a row
  // without an icon.
  if (icon < 0 || static_cast<size_t>(icon) >= kSymbols.size()) {
    return kSymbols[0];
  }
  return kSymbols[static_cast<size_t>(icon)];
}

// Tries the names in turn and returns the first that yields an image, so later names serve systems
// that lack the earlier symbol.
NSImage SiteInfoIconImage(int icon) {
  for (const std::string& name : SiteInfoIconSymbols(icon)) {
    NSImage image = Symbol(name, 14, NSFontWeightMedium);
    if (!image.IsNull()) {
      return image;
    }
  }
  // Reached for an empty list or when no name resolves; the row's constructor tests for the null
  // image and creates no icon view.
  return NSImage();
}

// The row's kind wins over its icon number: danger rows need white on their red fill, and request
// rows are coloured by request_tone. The icon number decides for the remaining kinds.
NSColor SiteInfoIconTint(const ShellSiteInfoRow& row) {
  if (row.kind == kSiteInfoRowDanger) {
    return NSColor::whiteColor();
  }
  if (row.kind == kSiteInfoRowRequest) {
    switch (row.request_tone) {
      case 1:
        return NSColor::systemGreenColor();
      case 2:
        return NSColor::secondaryLabelColor();
      default:
        return NSColor::systemYellowColor();
    }
  }
  switch (row.icon) {
    case 1:
      return NSColor::systemGreenColor();
    case 2:
    case 3:
      return NSColor::systemOrangeColor();
    case 4:
      return NSColor::systemRedColor();
    default:
      return NSColor::secondaryLabelColor();
  }
}

// Button.

HalvexSiteInfoButton::HalvexSiteInfoButton(const std::u16string& title,
                                           int style,
                                           double font_size,
                                           double pad_x,
                                           double height)
    : title_(title),
      style_(style),
      font_size_(font_size),
      pad_x_(pad_x),
      height_(height) {
  setTrackAlways(true);
}

// Style 0 has white text for its accent fill. sizeToFit and drawRect both take the font from here,
// so the measured width fits the text that is drawn.
NSTextAttributes HalvexSiteInfoButton::titleAttributes() const {
  NSTextAttributes attributes;
  attributes.font = NSFont::systemFontOfSize(
      font_size_, style_ == 0 ? NSFontWeightSemibold : NSFontWeightMedium);
  attributes.color =
      style_ == 0 ? NSColor::whiteColor() : NSColor::labelColor();
  attributes.lineBreak = NSLineBreakByClipping;
  return attributes;
}

// Rounds the text up before adding padding on both sides: a title 41.3 wide with a padding of 10
// gives 42 + 20 = 62. The height is fixed at construction.
void HalvexSiteInfoButton::sizeToFit() {
  const double width =
      std::ceil(mac::SizeOfText(title_, titleAttributes().font).width) +
      2 * pad_x_;
  setFrameSize(NSSize{width, height_});
}

void HalvexSiteInfoButton::drawRect(NSRect) {
  const NSRect box = bounds();
  // At the heights used here, 24 and 32, the radius is 7. Below a height of 14 the half-height
  // takes over and the ends become round.
  const double radius = std::min(box.size.height / 2, 7.0);
  const NSBezierPath shape =
      NSBezierPath::bezierPathWithRoundedRect(box, radius, radius);
  const bool active = hovered() || pressed();
  switch (style_) {
    case 0:
      NSColor::controlAccentColor().set();
      shape.fill();
      // A black veil over the accent fill darkens it, more strongly when pressed. Pressed is
      // tested first, so it wins when the pointer is also over the button.
      if (active) {
        NSColor::blackColor()
            .colorWithAlphaComponent(pressed() ? 0.18 : 0.08)
            .set();
        shape.fill();
      }
      break;
    case 1:
      NSColor::labelColor()
          .colorWithAlphaComponent(pressed()   ? 0.2
                                   : hovered() ? 0.15
                                               : 0.1)
          .set();
      shape.fill();
      break;
    case 2: {
      if (active) {
        NSColor::labelColor()
            .colorWithAlphaComponent(pressed() ? 0.1 : 0.05)
            .set();
        shape.fill();
      }
      // A half-point stroke reaches 0.25 to each side of its path, so this inset keeps the outline
      // inside the bounds instead of being clipped.
      NSBezierPath outline = NSBezierPath::bezierPathWithRoundedRect(
          NSInsetRect(box, 0.25, 0.25), radius, radius);
      outline.lineWidth = 0.5;
      NSColor::labelColor().colorWithAlphaComponent(0.16).set();
      outline.stroke();
      break;
    }
    default:
      break;
  }
  const NSTextAttributes attributes = titleAttributes();
  const NSSize text = mac::SizeOfText(title_, attributes.font);
  // Centres the title in whole points: 41.3 wide text in a box of 62 leaves 20.7, half of which
  // rounds to 10.
  mac::DrawTextAtPoint(
      title_, attributes,
      NSPoint{std::round((box.size.width - text.width) / 2),
              std::round((box.size.height - text.height) / 2)});
}

// Switch and check box.

HalvexSiteInfoToggle::HalvexSiteInfoToggle(NSSize size)
    : HalvexSiteInfoControl(NSRect{NSPoint{}, size}) {
  setTrackAlways(true);
  // The toggle stores this callback itself, so a strong pointer would keep it alive for good.
  // Lock() holds it for the length of the flip.
  setAction(base::BindRepeating(
      [](const mac::Weak<HalvexSiteInfoToggle>& weak) {
        if (mac::Strong<HalvexSiteInfoToggle> toggle = weak.Lock()) {
          toggle->Flip();
        }
      },
      mac::Weak<HalvexSiteInfoToggle>(this)));
}

// Does not run changed_, so the row can set the starting state without reporting it as a user's
// choice.
void HalvexSiteInfoToggle::setOn(bool on) {
  on_ = on;
  setNeedsDisplay(true);
}

// Dims the control as well as blocking it; Flip() reads enabled_, so a disabled toggle ignores
// clicks on itself and on its row.
void HalvexSiteInfoToggle::setEnabled(bool enabled) {
  enabled_ = enabled;
  setAlphaValue(enabled ? 1 : 0.45);
  setNeedsDisplay(true);
}

// The one path by which a user changes the state. The new state is stored first, so the callback
// receives the value after the change.
void HalvexSiteInfoToggle::Flip() {
  if (!enabled_) {
    return;
  }
  setOn(!on_);
  if (changed_) {
    // The callback may lead to the panel being rebuilt and changed_ being replaced or destroyed,
    // so a local copy is run.
    const Changed changed = changed_;
    changed.Run(on_);
  }
}

// The frame argument is ignored; the size is fixed, and the layout reads it back from the frame.
HalvexSiteInfoSwitch::HalvexSiteInfoSwitch(NSRect)
    : HalvexSiteInfoToggle(NSSize{32, 19}) {}

void HalvexSiteInfoSwitch::drawRect(NSRect) {
  const NSRect box = bounds();
  const double height = box.size.height;
  (on() ? NSColor::systemGreenColor()
        : NSColor::labelColor().colorWithAlphaComponent(0.22))
      .set();
  NSBezierPath::bezierPathWithRoundedRect(box, height / 2, height / 2).fill();
  // At a height of 19 the knob is 16 across with a margin of 1.5. It sits at x = 1.5 when off and
  // at 32 - 1.5 - 16 = 14.5 when on.
  const double diameter = height - 3;
  const double x = on() ? NSMaxX(box) - 1.5 - diameter : 1.5;
  const NSRect knob = NSMakeRect(x, 1.5, diameter, diameter);
  // The shadow is painted first, half a point off, so the white knob covers all of it but a thin
  // edge.
  NSColor::blackColor().colorWithAlphaComponent(0.18).set();
  NSBezierPath::bezierPathWithOvalInRect(NSOffsetRect(knob, 0, 0.5)).fill();
  NSColor::whiteColor().set();
  NSBezierPath::bezierPathWithOvalInRect(knob).fill();
}

HalvexSiteInfoCheck::HalvexSiteInfoCheck(NSRect)
    : HalvexSiteInfoToggle(NSSize{14, 14}) {}

void HalvexSiteInfoCheck::drawRect(NSRect) {
  const NSBezierPath box = NSBezierPath::bezierPathWithRoundedRect(
      NSInsetRect(bounds(), 0.25, 0.25), 4, 4);
  if (on()) {
    NSColor::controlAccentColor().set();
    box.fill();
    // The points are fixed for the 14 by 14 box and do not scale. The middle point, with the
    // largest y, is the foot of the tick, so y has to grow downwards.
    NSBezierPath mark;
    mark.moveToPoint(NSPoint{3.5, 7.2});
    mark.lineToPoint(NSPoint{6, 9.8});
    mark.lineToPoint(NSPoint{10.6, 4.4});
    mark.lineWidth = 1.6;
    mark.lineCapStyle = NSLineCapStyleRound;
    mark.lineJoinStyle = NSLineJoinStyleRound;
    NSColor::whiteColor().set();
    mark.stroke();
    return;
  }
  NSColor::labelColor().colorWithAlphaComponent(0.1).set();
  box.fill();
  NSBezierPath outline = box;
  outline.lineWidth = 0.5;
  NSColor::labelColor().colorWithAlphaComponent(0.16).set();
  outline.stroke();
}

// Row.

HalvexSiteInfoRowView::HalvexSiteInfoRowView(const ShellSiteInfoRow& row,
                                             bool child,
                                             bool fold)
    : row_(row), child_(child), fold_(fold) {
  setTrackAlways(true);
  // Danger rows are painted solid red by drawRect, hence the white texts.
  const bool danger = row_.kind == kSiteInfoRowDanger;
  const NSColor text_color =
      danger ? NSColor::whiteColor() : NSColor::labelColor();
  const NSColor secondary =
      danger ? NSColor::whiteColor().colorWithAlphaComponent(0.85)
             : NSColor::secondaryLabelColor();
  const mac::Weak<HalvexSiteInfoRowView> weak(this);
  // Shared by the switch and the check box. The row owns those controls, so a strong pointer back
  // to the row would form a cycle.
  const auto report = base::BindRepeating(
      [](const mac::Weak<HalvexSiteInfoRowView>& weak, bool on) {
        if (mac::Strong<HalvexSiteInfoRowView> row = weak.Lock()) {
          row->report(on);
        }
      },
      weak);

  // The check box takes the place of the icon, and check_ being set is what later tells the layout
  // to use the narrower left margin.
  if (row_.kind == kSiteInfoRowCheckbox) {
    check_ = mac::Make<HalvexSiteInfoCheck>();
    check_->setOn(row_.on);
    check_->setEnabled(row_.enabled);
    check_->setChanged(report);
    addSubview(check_.get());
    title_ =
        PanelLineLabel(row_.title, NSFont::systemFontOfSize(12), text_color);
  } else {
    // Reload rows have a fixed symbol and ignore the row's icon number.
    const NSImage image =
        row_.kind == kSiteInfoRowReload
            ? Symbol("arrow.clockwise", 14, NSFontWeightMedium)
            : SiteInfoIconImage(row_.icon);
    // Without an image no view is made, but the title keeps its indent, because the layout looks
    // at check_ and not at icon_.
    if (!image.IsNull()) {
      icon_ = mac::Make<NSImageView>(NSMakeRect(0, 0, kIconSize, kIconSize));
      icon_->setImage(image);
      icon_->setImageScaling(NSImageScaling::kNone);
      icon_->setContentTintColor(SiteInfoIconTint(row_));
      addSubview(icon_.get());
    }
    // These two kinds may wrap their title over several lines. The layout has to measure them with
    // PanelWrappedHeight and the single-line titles with PanelLabelHeight.
    if (row_.kind == kSiteInfoRowRequest || row_.kind == kSiteInfoRowReload) {
      title_ = PanelWrappingLabel(
          row_.title,
          NSFont::systemFontOfSize(13, row_.kind == kSiteInfoRowRequest
                                           ? NSFontWeightSemibold
                                           : NSFontWeightRegular),
          text_color);
    } else {
      NSColor color = text_color;
      if (row_.kind == kSiteInfoRowLink) {
        color = NSColor::controlAccentColor();
      } else if (row_.kind == kSiteInfoRowSwitch && !row_.enabled) {
        color = NSColor::secondaryLabelColor();
      }
      title_ = PanelLineLabel(
          row_.title,
          NSFont::systemFontOfSize(
              13, danger ? NSFontWeightSemibold : NSFontWeightRegular),
          color);
      // A row with children but no fold gets a trailing angle mark after its title; a fold row
      // shows a chevron view instead.
      if (!row_.children.empty() && !fold_) {
        title_->setAttributedStringValue(
            {{row_.title, color}, {u" \u203a", NSColor::tertiaryLabelColor()}});
      }
    }
  }
  addSubview(title_.get());

  if (!row_.detail.empty()) {
    detail_ = PanelWrappingLabel(row_.detail, NSFont::systemFontOfSize(11),
                                 secondary);
    addSubview(detail_.get());
  }
  // A request row's hint is not shown; its place below the texts goes to the progress line when
  // there is a busy text.
  if (row_.kind != kSiteInfoRowRequest && !row_.hint.empty()) {
    hint_ = PanelWrappingLabel(row_.hint,
                               NSFont::systemFontOfSize(11, NSFontWeightMedium),
                               NSColor::controlAccentColor());
    addSubview(hint_.get());
  } else if (row_.kind == kSiteInfoRowRequest && !row_.busy_text.empty()) {
    // spinner_ and busy_ are created together. layoutRequestWithWidth tests the spinner alone
    // before it uses both, so keep them paired.
    spinner_ =
        mac::Make<NSProgressIndicator>(NSMakeRect(0, 0, kIconSize, kIconSize));
    spinner_->setStyle(NSProgressIndicatorStyle::kSpinning);
    spinner_->setControlSize(NSControlSize::kSmall);
    spinner_->startAnimation(nullptr);
    addSubview(spinner_.get());
    busy_ =
        PanelLineLabel(row_.busy_text, NSFont::systemFontOfSize(12), secondary);
    addSubview(busy_.get());
  }

  switch (row_.kind) {
    case kSiteInfoRowSwitch:
      switch_ = mac::Make<HalvexSiteInfoSwitch>();
      switch_->setOn(row_.on);
      switch_->setEnabled(row_.enabled);
      switch_->setChanged(report);
      addSubview(switch_.get());
      break;
    case kSiteInfoRowLink:
      arrow_ = SymbolView(Symbol("arrow.up.forward", 11, NSFontWeightMedium),
                          NSColor::secondaryLabelColor());
      addSubview(arrow_.get());
      break;
    case kSiteInfoRowDevice:
      // A device that cannot be changed gets no revoke button, so its absence, not a disabled
      // state, marks the row as fixed.
      if (row_.enabled) {
        revoke_ = mac::Make<NSButton>(NSMakeRect(0, 0, 22, 22));
        revoke_->setBordered(false);
        revoke_->setImageOnly(true);
        revoke_->setImage(Symbol("xmark.circle", 14, NSFontWeightMedium));
        revoke_->setContentTintColor(NSColor::secondaryLabelColor());
        revoke_->setToolTip(row_.detail);
        revoke_->setTarget(this);
        revoke_->setAction(SEL(kRevokeSelector));
        addSubview(revoke_.get());
      }
      break;
    case kSiteInfoRowChoice:
      choice_ = mac::Make<NSPopUpButton>();
      choice_->setControlSize(NSControlSize::kSmall);
      choice_->setFont(NSFont::systemFontOfSize(11));
      for (const std::u16string& option : row_.options) {
        choice_->addItemWithTitle(option);
      }
      // Guards the pop-up against an index outside its items, including any index when there are
      // no options.
      if (InRange(row_.selected, row_.options.size())) {
        choice_->selectItemAtIndex(row_.selected);
      }
      choice_->setEnabled(row_.enabled);
      choice_->setTarget(this);
      choice_->setAction(SEL(kChoseSelector));
      addSubview(choice_.get());
      break;
    default:
      break;
  }

  if (fold_) {
    chevron_ = SymbolView(Symbol("chevron.right", 10, NSFontWeightSemibold),
                          NSColor::secondaryLabelColor());
    // setUnfolded turns the chevron through its layer and does nothing if there is none.
    chevron_->setWantsLayer(true);
    addSubview(chevron_.get());
  }
  BuildButtons(text_color);
  BuildLinks();
  // Runs for clicks on the row itself; hitTest gives clicks on controls to those controls.
  setAction(base::BindRepeating(
      [](const mac::Weak<HalvexSiteInfoRowView>& weak) {
        if (mac::Strong<HalvexSiteInfoRowView> row = weak.Lock()) {
          row->clicked();
        }
      },
      weak));
}

HalvexSiteInfoRowView::~HalvexSiteInfoRowView() = default;

// Danger rows get system push buttons, the rest get HalvexSiteInfoButton. Every entry adds exactly
// one view, so buttons_[i] belongs to row_.buttons[i].
void HalvexSiteInfoRowView::BuildButtons(const NSColor& text_color) {
  const bool request = row_.kind == kSiteInfoRowRequest;
  for (size_t i = 0; i < row_.buttons.size(); ++i) {
    const ShellSiteInfoButton& spec = row_.buttons[i];
    if (row_.kind == kSiteInfoRowDanger) {
      auto button = mac::Make<NSButton>();
      button->setTitle(spec.label);
      button->setBezelStyle(NSBezelStyle::kPush);
      button->setControlSize(NSControlSize::kSmall);
      button->setFont(NSFont::systemFontOfSize(11));
      // The tag carries the position that pressed() uses to find the action again.
      button->setTag(static_cast<int>(i));
      button->setTarget(this);
      button->setAction(SEL(kPressedSelector));
      addSubview(button.get());
      buttons_.push_back(std::move(button));
      continue;
    }
    // Primary takes precedence: a button marked both primary and outline gets style 0.
    const int style = spec.primary ? 0 : spec.outline ? 2 : 1;
    auto button =
        mac::Make<HalvexSiteInfoButton>(spec.label, style, request ? 13 : 12,
                                        request ? 12 : 10, request ? 32 : 24);
    button->setIndex(static_cast<int>(i));
    // The index is bound rather than the action, and it is checked against the list again when the
    // click arrives.
    button->setAction(base::BindRepeating(
        [](const mac::Weak<HalvexSiteInfoRowView>& weak, int index) {
          mac::Strong<HalvexSiteInfoRowView> row = weak.Lock();
          if (row && InRange(index, row->row_.buttons.size())) {
            row->Send(row->row_.buttons[static_cast<size_t>(index)].action, 0,
                      0);
          }
        },
        mac::Weak<HalvexSiteInfoRowView>(this), static_cast<int>(i)));
    // A note row has room for its first button only.
    if (row_.kind == kSiteInfoRowReload && i > 0) {
      // The button stays in buttons_ so positions still match; hitTest skips hidden views.
      button->setHidden(true);
    }
    addSubview(button.get());
    buttons_.push_back(std::move(button));
  }
}

// Links find their action by tag in linked(), so the tag must stay equal to the position in
// row_.links.
void HalvexSiteInfoRowView::BuildLinks() {
  for (size_t i = 0; i < row_.links.size(); ++i) {
    auto link = mac::Make<NSButton>();
    link->setBordered(false);
    link->setAttributedTitle(row_.links[i].label, NSFont::systemFontOfSize(11),
                             NSColor::controlAccentColor());
    link->setTag(static_cast<int>(i));
    link->setTarget(this);
    link->setAction(SEL(kLinkedSelector));
    addSubview(link.get());
    links_.push_back(std::move(link));
  }
}

// Works in three passes. Trailing controls are placed from the right edge inwards at y = 0, moving
// `right` left each time; texts, links and buttons are then stacked downwards; once the height is
// known, the trailing controls are centred on it. Returns that height and leaves the row's own
// frame alone.
double HalvexSiteInfoRowView::layoutWithWidth(double width) {
  if (row_.kind == kSiteInfoRowRequest) {
    return layoutRequestWithWidth(width);
  }
  const bool has_check = static_cast<bool>(check_);
  // 34 is the icon's x of 8 plus its width of 16 and a gap of 10. With a check box the title
  // starts 22 further in, at 30.
  const double left = has_check ? 8 : 34;
  double right = width - 8;
  // Takes 12 for the chevron and 8 for the gap, the same as the link arrow below.
  if (chevron_) {
    chevron_->setFrame(NSMakeRect(right - 12, 0, 12, 12));
    right -= 20;
  }
  if (switch_) {
    const NSSize size = switch_->frame().size;
    switch_->setFrame(
        NSMakeRect(right - size.width, 0, size.width, size.height));
    right -= size.width + 8;
  }
  if (arrow_) {
    arrow_->setFrame(NSMakeRect(right - 12, 0, 12, 12));
    right -= 20;
  }
  if (revoke_) {
    revoke_->setFrame(NSMakeRect(right - 22, 0, 22, 22));
    right -= 30;
  }
  if (choice_) {
    const NSSize fitted = choice_->fittingSize();
    // Long options may not crowd out the title: in a row of 340 the pop-up is at most (340 - 34) *
    // 0.55 = 168.3 wide.
    const double choice_width =
        std::max(0.0, std::min((width - left) * 0.55, fitted.width));
    choice_->setFrame(
        NSMakeRect(right - choice_width, 0, choice_width, fitted.height));
    right -= choice_width + 8;
  }
  NSView* note_button = nullptr;
  if (row_.kind == kSiteInfoRowReload && !buttons_.empty()) {
    // The unchecked cast holds because BuildButtons makes system buttons for danger rows alone.
    auto* button = static_cast<HalvexSiteInfoButton*>(buttons_[0].get());
    button->sizeToFit();
    const double button_width = button->frame().size.width;
    button->setFrame(NSMakeRect(right - button_width, 0, button_width, 24));
    right -= button_width + 10;
    note_button = button;
  }
  // A row of 324 with a switch leaves right = 316 - 32 - 8 = 276 and a text width of 276 - 34 =
  // 242. The floor of 40 keeps the width used for wrapping positive in very narrow rows.
  const double text_width = std::max(right - left, 40.0);

  double title_height = 0;
  if (row_.kind == kSiteInfoRowReload) {
    // The extra point makes up for this title starting at 8 instead of 7, so `y` below still lands
    // on the bottom of the text.
    title_height = PanelWrappedHeight(*title_, text_width) + 1;
    title_->setFrame(NSMakeRect(left, 8, text_width, title_height));
  } else if (!has_check) {
    title_height = PanelLabelHeight(*title_);
    title_->setFrame(NSMakeRect(left, 7, text_width, title_height));
  } else {
    title_height = PanelLabelHeight(*title_);
    title_->setFrame(
        NSMakeRect(left + 22, 7, std::max(0.0, text_width - 22), title_height));
    // Centres the box on the title line rather than the row, so a detail text below does not pull
    // it down. For a title 15 high the offset is 0.5, rounded to 1, and y is 8.
    const NSSize check = check_->frame().size;
    check_->setFrame(
        NSMakeRect(left, std::round((title_height - check.height) / 2) + 7,
                   check.width, check.height));
  }
  title_height_ = title_height;
  double y = title_height + 7;

  if (detail_) {
    const double detail_width =
        std::max(0.0, has_check ? text_width - 22 : text_width);
    const double height = PanelWrappedHeight(*detail_, detail_width);
    detail_->setFrame(
        NSMakeRect(has_check ? left + 22 : left, y + 1, detail_width, height));
    y += height + 1;
  }
  if (hint_) {
    const double height = PanelWrappedHeight(*hint_, text_width);
    hint_->setFrame(NSMakeRect(left, y + 2, text_width, height));
    y += height + 2;
  }
  if (!links_.empty()) {
    y += 3;
    double x = left;
    double line_height = 0;
    for (const mac::Strong<NSButton>& link : links_) {
      const NSSize size = link->fittingSize();
      // The test for x > left keeps a link wider than the line on its own line instead of first
      // adding an empty one.
      if (x > left && x + size.width > right) {
        y += line_height;
        x = left;
        line_height = 0;
      }
      link->setFrame(NSMakeRect(x - 2, y, size.width, size.height));
      line_height = std::max(line_height, size.height);
      x += size.width + 10;
    }
    y += line_height;
  }
  if (row_.kind != kSiteInfoRowReload && !buttons_.empty()) {
    y += 8;
    double x = left;
    for (const mac::Strong<NSView>& view : buttons_) {
      double button_width = 0;
      // The buttons drawn here size themselves; the system buttons of a danger row report a
      // fitting size instead.
      if (auto* button = dynamic_cast<HalvexSiteInfoButton*>(view.get())) {
        button->sizeToFit();
        button_width = button->frame().size.width;
      } else {
        button_width = view->fittingSize().width;
      }
      // A button that fits in 62 becomes 68 wide, so from left = 34 the next one starts at 34 + 68
      // + 8 = 110. Lines are 30 apart: 24 for the button and 6 between.
      button_width += 6;
      if (x > left && x + button_width > width - 8) {
        y += 30;
        x = left;
      }
      view->setFrame(NSMakeRect(x, y, button_width, 24));
      x += button_width + 8;
    }
    y += 24;
  }

  const double height = std::max(y + 7, kRowMinHeight);
  if (icon_) {
    // By default the icon sits in the middle of the row. A danger row with more content centres it
    // on the title: for a height of 16, 23 / 2 + 3.5 = 15, the same as 7 + 8. Other rows with a
    // detail or hint put it lower, at 16 + 5 = 21, towards the text below.
    double centre = height / 2;
    if (row_.kind == kSiteInfoRowDanger) {
      if (detail_ || hint_ || !buttons_.empty()) {
        centre = (title_height + 7) / 2 + 3.5;
      }
    } else if (row_.kind != kSiteInfoRowReload && (detail_ || hint_)) {
      centre = title_height + 5;
    }
    icon_->setFrame(
        NSMakeRect(8, std::round(centre - 8), kIconSize, kIconSize));
  }
  // These were placed at y = 0 because the height was not yet known. Controls the row lacks are
  // null and skipped.
  for (NSView* view :
       {static_cast<NSView*>(chevron_.get()),
        static_cast<NSView*>(switch_.get()), static_cast<NSView*>(arrow_.get()),
        static_cast<NSView*>(revoke_.get()),
        static_cast<NSView*>(choice_.get()), note_button}) {
    CentreVertically(view, height);
  }
  // The chevron's frame has just moved, so its layer position and rotation are set again for the
  // current state.
  setUnfolded(unfolded_);
  return height;
}

// Requests use a card layout: texts start at 40 and end 14 before the right edge, hence width -
// 54, and the buttons fill the width below. The minimum row height does not apply.
double HalvexSiteInfoRowView::layoutRequestWithWidth(double width) {
  const double text_width = std::max(width - 54, 40.0);
  const double title_height = PanelWrappedHeight(*title_, text_width);
  title_->setFrame(NSMakeRect(40, 10, text_width, title_height));
  title_height_ = title_height;
  double y = 10 + title_height;
  if (detail_) {
    const double height = PanelWrappedHeight(*detail_, text_width);
    detail_->setFrame(NSMakeRect(40, y + 2, text_width, height));
    y += height + 2;
  }
  if (icon_) {
    // Aligns the icon with the first line of a title that may wrap, using the height of one line
    // of its font. A line of 16 puts the icon at y = 10, level with the title's top.
    const NSFont& font = title_->font();
    const double line =
        std::ceil(font.ascender() - font.descender() + font.leading());
    icon_->setFrame(NSMakeRect(14, std::round((line - kIconSize) / 2) + 10,
                               kIconSize, kIconSize));
  }
  if (spinner_) {
    spinner_->setFrame(NSMakeRect(40, y + 10, kIconSize, kIconSize));
    const double busy_height = PanelLabelHeight(*busy_);
    busy_->setFrame(
        NSMakeRect(64, y + 10 + std::round((kIconSize - busy_height) / 2),
                   std::max(0.0, text_width - 24), busy_height));
    // A gap of 10 plus the spinner's height of 16.
    y += 26;
  }
  // A request card shows no links, though BuildLinks has created them.
  for (const mac::Strong<NSButton>& link : links_) {
    link->setHidden(true);
  }
  double bottom = y;
  // Each button is 32 high with 8 between. From y = 60, two buttons cover 74 to 106 and 114 to
  // 146, and the row returns 146 + 12 = 158; with no buttons it returns 72.
  double b = y + 14;
  for (const mac::Strong<NSView>& button : buttons_) {
    button->setFrame(NSMakeRect(14, b, std::max(0.0, width - 28), 32));
    bottom = b + 40 - 8;
    b += 40;
  }
  return bottom + 12;
}

// Records the state and turns the chevron but reports nothing, so the layout can call it freely;
// clicked() does the reporting.
void HalvexSiteInfoRowView::setUnfolded(bool unfolded) {
  unfolded_ = unfolded;
  if (!chevron_) {
    return;
  }
  CALayer* layer = chevron_->layer();
  if (!layer) {
    return;
  }
  const NSRect frame = chevron_->frame();
  // The rotation turns about the anchor point. Position refers to that same point, so it must be
  // the middle of the frame or the chevron would shift.
  layer->anchorPoint = NSPoint{0.5, 0.5};
  layer->position = NSPoint{NSMidX(frame), NSMidY(frame)};
  layer->zRotation = unfolded ? std::numbers::pi / 2 : 0;
}

// Decides whether drawRect shows the hover highlight. clicked() makes its own checks, so a change
// to one needs a matching change to the other.
bool HalvexSiteInfoRowView::clickable() const {
  const bool children = !row_.children.empty();
  if (fold_) {
    return true;
  }
  switch (row_.kind) {
    case kSiteInfoRowCheckbox:
      return row_.enabled;
    case kSiteInfoRowSwitch:
      // A disabled switch row can still open its children.
      return row_.enabled || children;
    // These kinds act through their own controls, so the row as a whole responds only when it has
    // children to open.
    case kSiteInfoRowDevice:
    case kSiteInfoRowRequest:
    case kSiteInfoRowReload:
    case kSiteInfoRowDanger:
    case kSiteInfoRowChoice:
      return children;
    default:
      return children || row_.action != 0;
  }
}

void HalvexSiteInfoRowView::Send(int action, int value, int index) {
  if (!act_) {
    return;
  }
  // The handler may rebuild the panel and drop this row; both stay alive
  // until it returns.
  mac::Strong<HalvexSiteInfoRowView> hold(this);
  // Run from a copy, so the callback survives even if the handler replaces act_ while it is
  // running.
  const Act act = act_;
  act.Run(action, value, index);
}

// Opening comes first: on a switch row with children, a click on the row unfolds it, and only a
// click on the switch itself flips it.
void HalvexSiteInfoRowView::clicked() {
  if (fold_ || !row_.children.empty()) {
    setUnfolded(!unfolded_);
    // Action 0 stands for a fold change, with the value 1 for open and 0 for closed.
    Send(0, unfolded_ ? 1 : 0, 0);
    return;
  }
  if (row_.kind == kSiteInfoRowSwitch || row_.kind == kSiteInfoRowCheckbox) {
    if (!row_.enabled) {
      return;
    }
    // Each of the two kinds creates one of these controls. Flip() then reports through the same
    // callback as a direct click on it.
    HalvexSiteInfoToggle* toggle =
        switch_ ? static_cast<HalvexSiteInfoToggle*>(switch_.get())
                : static_cast<HalvexSiteInfoToggle*>(check_.get());
    if (toggle) {
      toggle->Flip();
    }
    return;
  }
  // Here 0 means that the row has no action, so nothing is sent and the click is not mistaken for
  // a fold change.
  if (row_.action != 0) {
    Send(row_.action, 0, 0);
  }
}

// Receives the toggle's new state and sends it as 1 or 0 with the row's own action.
void HalvexSiteInfoRowView::report(bool value) {
  Send(row_.action, value ? 1 : 0, 0);
}

void HalvexSiteInfoRowView::revoked() {
  Send(row_.action, 0, 0);
}

// Sends the fixed choice action instead of the row's own and passes the chosen item in the third
// argument. Without a pop-up the index is 0.
void HalvexSiteInfoRowView::chose(NSPopUpButton* pop_up) {
  Send(kChoiceAction, 0, pop_up ? pop_up->indexOfSelectedItem() : 0);
}

void HalvexSiteInfoRowView::pressed(NSButton* button) {
  if (button && InRange(button->tag(), row_.buttons.size())) {
    Send(row_.buttons[static_cast<size_t>(button->tag())].action, 0, 0);
  }
}

void HalvexSiteInfoRowView::linked(NSButton* button) {
  if (button && InRange(button->tag(), row_.links.size())) {
    Send(row_.links[static_cast<size_t>(button->tag())].action, 0, 0);
  }
}

// Returns true for the four selectors set up in this class, even if the sender turns out to have
// the wrong type; pressed() and linked() ignore the null that the cast then gives. Other selectors
// go to the base class.
bool HalvexSiteInfoRowView::performAction(SEL action, NSObject* sender) {
  if (action == SEL(kRevokeSelector)) {
    revoked();
  } else if (action == SEL(kChoseSelector)) {
    chose(dynamic_cast<NSPopUpButton*>(sender));
  } else if (action == SEL(kPressedSelector)) {
    pressed(dynamic_cast<NSButton*>(sender));
  } else if (action == SEL(kLinkedSelector)) {
    linked(dynamic_cast<NSButton*>(sender));
  } else {
    return HalvexExtensionPressable::performAction(action, sender);
  }
  return true;
}

// `point` is in the superview's coordinates, while the children's frames are in the row's, so it
// is converted first. Direct children that are controls get the click; any other spot inside the
// bounds belongs to the row.
NSView* HalvexSiteInfoRowView::hitTest(NSPoint point) {
  const NSPoint local =
      superview() ? convertPointFromView(point, superview()) : point;
  if (isHidden() || !NSPointInRect(local, bounds())) {
    return nullptr;
  }
  const std::vector<mac::Strong<NSView>>& views = subviews();
  // Goes backwards because later subviews lie on top, so the uppermost control wins where frames
  // overlap.
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    NSView* view = it->get();
    const bool control = dynamic_cast<NSControl*>(view) ||
                         dynamic_cast<HalvexSiteInfoControl*>(view);
    if (control && !view->isHidden() && NSPointInRect(local, view->frame())) {
      return view;
    }
  }
  return this;
}

// Reload and danger rows paint their own background and return early, so they show no hover
// highlight even when they can be clicked.
void HalvexSiteInfoRowView::drawRect(NSRect) {
  if (row_.kind == kSiteInfoRowReload) {
    NSColor::labelColor().colorWithAlphaComponent(0.06).set();
    NSBezierPath::bezierPathWithRoundedRect(bounds(), 8, 8).fill();
    return;
  }
  if (row_.kind == kSiteInfoRowDanger) {
    NSColor::systemRedColor().set();
    NSBezierPath::bezierPathWithRoundedRect(bounds(), 8, 8).fill();
    return;
  }
  if (clickable()) {
    drawHoverWithRadius(8);
  }
}

}  // namespace halvex
