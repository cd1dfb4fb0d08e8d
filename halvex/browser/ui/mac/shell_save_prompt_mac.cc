/*
 * Builds a popup from a save prompt record and turns whatever ends it into an answer for the
 * owner. showUnderRect() copies the record, closes an earlier showing, rebuilds the views in
 * layout() and opens the popup at the height that returns. The controls' actions lead to answer(),
 * which just stores the choice and closes the popup; the popup's closed callback then runs
 * OnClosed(), which reports the stored choice or derives one from how the popup closed. Since
 * reporting hangs on closing, state such as the tab id and the answer must be right before close()
 * is called, and closeQuietly() has to mute it.
 */
#include "halvex/browser/ui/mac/shell_save_prompt_mac.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "halvex/browser/ui/mac/shell_page_dialog_list_mac.h"
#include "mac/appkit/ns_text.h"

namespace halvex {

namespace {

constexpr double kAddressWidth = 264;
constexpr double kListWidth = 320;
constexpr double kRowHeight = 40;
// Values of the record's `kind`, which choose the width and the middle section. Another value gets
// the address width and no middle section.
constexpr int kListKind = 2;
constexpr int kCardKind = 1;
constexpr int kAddressKind = 0;

// The key under which a link button keeps its target.
constexpr char kLinkTargetKey = 0;

NSImage TintedSymbol(const std::string& name) {
  return NSImage::imageWithSystemSymbolName(
      name, NSImageSymbolConfiguration{13, NSFontWeightRegular,
                                       NSColor::secondaryLabelColor()});
}

// An action that sends the prompt `answer` and `row`, holding it weakly.
base::RepeatingClosure AnswerAction(HalvexSavePrompt* prompt,
                                    int answer,
                                    int row) {
  // The prompt owns the views that hold these actions, so a strong reference would form a cycle
  // and neither would be freed. Locking also keeps the prompt alive while the answer is handled.
  return base::BindRepeating(
      [](const mac::Weak<HalvexSavePrompt>& weak, int answer, int row) {
        if (mac::Strong<HalvexSavePrompt> prompt = weak.Lock()) {
          prompt->answer(answer, row);
        }
      },
      mac::Weak<HalvexSavePrompt>(prompt), answer, row);
}

}  // namespace

void HalvexSavePromptBox::drawRect(NSRect) {
  NSColor::labelColor().colorWithAlphaComponent(0.06).set();
  NSBezierPath::bezierPathWithRoundedRect(bounds(), 8, 8).fill();
}

// Sizes itself to its title, and layout() reads that width back to place the buttons from the
// right. Text 41.3 wide gives 42 + 24 = 66, about 12 points on each side.
HalvexSavePromptButton::HalvexSavePromptButton(const std::u16string& title,
                                               bool accent)
    : HalvexExtensionPressable(NSRect{}), title_(title), accent_(accent) {
  setTrackAlways(true);
  const double width =
      std::ceil(mac::SizeOfText(title_, textAttributes().font).width) + 24;
  setFrame(NSMakeRect(0, 0, width, 24));
}

// Used both for measuring in the constructor and for drawing, so the frame fits the weight really
// drawn; the accent button's semibold text needs its own measure.
NSTextAttributes HalvexSavePromptButton::textAttributes() const {
  NSTextAttributes attributes;
  attributes.font = NSFont::systemFontOfSize(
      13, accent_ ? NSFontWeightSemibold : NSFontWeightRegular);
  attributes.color = accent_ ? NSColor::whiteColor() : NSColor::labelColor();
  attributes.lineBreak = NSLineBreakByClipping;
  return attributes;
}

void HalvexSavePromptButton::drawRect(NSRect) {
  const NSBezierPath shape =
      NSBezierPath::bezierPathWithRoundedRect(bounds(), 6, 6);
  if (accent_) {
    NSColor::controlAccentColor().set();
    shape.fill();
    // The accent colour is darkened by a second fill over the first, whereas the plain button
    // varies the alpha of a single fill. In both, pressed wins over hovered.
    if (hovered() || pressed()) {
      NSColor::blackColor()
          .colorWithAlphaComponent(pressed() ? 0.18 : 0.08)
          .set();
      shape.fill();
    }
  } else {
    NSColor::labelColor()
        .colorWithAlphaComponent(pressed()   ? 0.2
                                 : hovered() ? 0.15
                                             : 0.1)
        .set();
    shape.fill();
  }
  const NSTextAttributes attributes = textAttributes();
  const NSSize text = mac::SizeOfText(title_, attributes.font);
  mac::DrawTextAtPoint(
      title_, attributes,
      NSPoint{std::round((bounds().size.width - text.width) / 2),
              std::round((bounds().size.height - text.height) / 2)});
}

HalvexSavePromptTool::HalvexSavePromptTool(const std::string& symbol,
                                           const std::u16string& label)
    : HalvexExtensionPressable(NSMakeRect(0, 0, 24, 24)), label_(label) {
  setTrackAlways(true);
  setToolTip(label);
  image_view_ = mac::Make<NSImageView>(NSMakeRect(0, 0, 24, 24));
  image_view_->setImage(NSImage::imageWithSystemSymbolName(
      symbol, NSImageSymbolConfiguration{13, NSFontWeightRegular}));
  image_view_->setContentTintColor(NSColor::secondaryLabelColor());
  // Keeps the symbol at its 13-point size, centred in the 24-point view, instead of scaling it to
  // fit.
  image_view_->setImageScaling(NSImageScaling::kNone);
  addSubview(image_view_.get());
}

void HalvexSavePromptTool::drawRect(NSRect) {
  drawHoverWithRadius(6);
}

// Works from the right: the note takes the width it needs, and the title and detail share what
// remains from x 45. In a 308-point row, a note 30 wide sits at 270 and leaves 262 - 45 = 217 for
// the text; without a note it is 255.
HalvexSavePromptRow::HalvexSavePromptRow(const ShellPageDialogItem& item,
                                         double width)
    : HalvexExtensionPressable(NSMakeRect(0, 0, width, kRowHeight)) {
  setTrackAlways(true);
  image_ = NSImageFromImage(item.icon);
  letter_ = item.icon_letter;
  color_ = NSColor::colorWithARGB(item.icon_color);

  double right = width - 8;
  if (!item.note.empty()) {
    note_ = PanelLineLabel(item.note, NSFont::systemFontOfSize(11),
                           NSColor::secondaryLabelColor());
    const NSSize size = note_->fittingSize();
    note_->setFrame(NSMakeRect(right - size.width,
                               std::round((kRowHeight - size.height) / 2),
                               size.width, size.height));
    addSubview(note_.get());
    right = note_->frame().origin.x - 8;
  }
  // A note that takes nearly the whole row would make this negative, so it stops at zero.
  const double text_width = std::max(right - 45, 0.0);
  title_ = PanelLineLabel(item.title,
                          NSFont::systemFontOfSize(13, NSFontWeightMedium),
                          NSColor::labelColor());
  const double title_height = PanelLabelHeight(*title_);
  double detail_height = 0;
  if (!item.detail.empty()) {
    detail_ = PanelLineLabel(item.detail, NSFont::systemFontOfSize(11),
                             NSColor::secondaryLabelColor());
    detail_height = PanelLabelHeight(*detail_);
  }
  // Title and detail are centred as one block. Heights of 16 and 14 give a top of 5 and put the
  // detail at 21; with no detail the title alone is centred at 12.
  const double top =
      std::round((kRowHeight - title_height - detail_height) / 2);
  title_->setFrame(NSMakeRect(45, top, text_width, title_height));
  addSubview(title_.get());
  if (detail_) {
    detail_->setFrame(
        NSMakeRect(45, top + title_height, text_width, detail_height));
    addSubview(detail_.get());
  }
  label_ = item.detail.empty() ? item.title : item.title + u", " + item.detail;
}

void HalvexSavePromptRow::drawRect(NSRect) {
  drawHoverWithRadius(6);
  const NSRect circle = NSMakeRect(8, 6, 28, 28);
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  if (!image_.IsNull()) {
    // The clip trims a square image to the circle. It stays in force for later drawing, so the
    // hover background is drawn before it and the method returns right after the image.
    NSBezierPath::bezierPathWithOvalInRect(circle).addClip();
    context->DrawImage(image_, circle);
    return;
  }
  color_.set();
  NSBezierPath::bezierPathWithOvalInRect(circle).fill();
  // With neither an image nor a letter, the row shows a plain coloured disc.
  if (letter_.empty()) {
    return;
  }
  NSTextAttributes attributes;
  attributes.font = NSFont::systemFontOfSize(13, NSFontWeightSemibold);
  attributes.color = NSColor::whiteColor();
  const NSSize size = mac::SizeOfText(letter_, attributes.font);
  // (22, 20) is the circle's centre: 8 + 14 across and 6 + 14 down.
  mac::DrawTextAtPoint(letter_, attributes,
                       NSPoint{22 - size.width / 2, 20 - size.height / 2});
}

void HalvexSavePromptRowTarget::fire(NSObject*) {
  if (action_) {
    // Runs a copy, because the answer may lead to a new showing whose layout() removes the link
    // and, with it, this target and its stored action.
    base::RepeatingClosure action = action_;
    action.Run();
  }
}

// Maps the selector set on the link button to fire(); other selectors go on to the base class.
bool HalvexSavePromptRowTarget::performAction(SEL action, NSObject* sender) {
  if (action == SEL("fire:")) {
    fire(sender);
    return true;
  }
  return NSObject::performAction(action, sender);
}

HalvexSavePrompt::HalvexSavePrompt() {
  popup_ = mac::Make<HalvexBarPopup>();
  popup_->setWidth(kAddressWidth);
  popup_->setTakesKeyboard(false);
  view_ = mac::Make<HalvexSavePromptView>(NSRect{});
  view_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  popup_->content()->addSubview(view_.get());
  // The prompt owns the popup, so the popup's callback refers back to it weakly to avoid a cycle.
  popup_->setClosed(base::BindRepeating(
      [](const mac::Weak<HalvexSavePrompt>& weak) {
        if (mac::Strong<HalvexSavePrompt> prompt = weak.Lock()) {
          prompt->OnClosed();
        }
      },
      mac::Weak<HalvexSavePrompt>(this)));
}

HalvexSavePrompt::~HalvexSavePrompt() {
  // Going away reports nothing.
  popup_->setClosed(base::RepeatingClosure());
  // Closed after the callback is cleared, so that there is nothing left for it to call.
  popup_->close();
}

bool HalvexSavePrompt::isShown() const {
  return popup_->isShown();
}

// A null record changes nothing, and a prompt already on screen stays there.
void HalvexSavePrompt::showUnderRect(NSRect rect,
                                     NSWindow* window,
                                     const ShellSavePrompt* prompt) {
  if (!prompt) {
    return;
  }
  // Closing the earlier showing can run the answer sink, which may drop the last outside reference
  // to this prompt.
  mac::Strong<HalvexSavePrompt> hold(this);
  // The answer sink of a previous showing may replace or free the record
  // the caller passed; the showing works on its own copy.
  const ShellSavePrompt record = *prompt;
  if (popup_->isShown()) {
    // A new record for the same tab replaces the old one without an answer. For another tab the
    // earlier prompt really ends, so its tab is told through the normal close.
    if (tab_id_ == record.tab_id) {
      closeQuietly();
    } else {
      popup_->close();
    }
  }
  // Set after the close above, since OnClosed() reports with the tab id stored at that moment.
  tab_id_ = record.tab_id;
  has_answer_ = false;
  width_ = record.kind == kListKind ? kListWidth : kAddressWidth;
  popup_->setWidth(width_);
  popup_->setPersistent(record.persistent);
  // layout() reads width_ and returns the height the popup needs to open, so it comes between the
  // two.
  const double height = layout(&record);
  popup_->showUnderRect(rect, window, height);
  // Set again because the view resizes along with the popup's content, whose size may have changed
  // in showing.
  view_->setFrame(NSMakeRect(0, 0, width_, height));
}

// Relies on OnClosed() running inside close(), as the flag is lowered straight afterwards.
void HalvexSavePrompt::closeQuietly() {
  mac::Strong<HalvexSavePrompt> hold(this);
  quiet_ = true;
  popup_->close();
  quiet_ = false;
}

void HalvexSavePrompt::answer(int answer) {
  this->answer(answer, -1);
}

// Does nothing once the popup is closed, so a second click can't send a second answer. The choice
// is stored before close(), because OnClosed() reads it during that call.
void HalvexSavePrompt::answer(int answer, int row) {
  if (!popup_->isShown()) {
    return;
  }
  mac::Strong<HalvexSavePrompt> hold(this);
  has_answer_ = true;
  answer_ = answer;
  row_ = row;
  popup_->close();
}

void HalvexSavePrompt::OnClosed() {
  // A stored answer comes first, then Escape counts as kClose, and any other way of closing as
  // kDismiss. The row is passed on for kRow alone; other answers report -1.
  const int answer = has_answer_ ? answer_
                     : popup_->closedByEscape()
                         ? static_cast<int>(ShellSavePromptAnswer::kClose)
                         : static_cast<int>(ShellSavePromptAnswer::kDismiss);
  const int row =
      answer == static_cast<int>(ShellSavePromptAnswer::kRow) ? row_ : -1;
  // Cleared even when nothing is reported, so that a later close can't pick up an old choice.
  has_answer_ = false;
  if (quiet_ || !answered_) {
    return;
  }
  // The sink may replace itself while it runs, so a copy is called.
  Answered answered = answered_;
  answered.Run(tab_id_, answer, row);
}

// Rebuilds the content from nothing and returns its height. A running y goes from the header to
// the buttons, and each section adds its own height and the gap after it, so an absent section
// takes no room.
double HalvexSavePrompt::layout(const ShellSavePrompt* prompt) {
  const double w = width_;
  const double inner = w - 24;
  // A copy of the list, since removing a view changes the list being walked.
  const std::vector<mac::Strong<NSView>> old = view_->subviews();
  for (const auto& subview : old) {
    subview->removeFromSuperview();
  }
  auto add = [this](NSView* view, NSRect frame) {
    view->setFrame(frame);
    view_->addSubview(view);
  };
  auto action = [this](int answer, int row = -1) {
    return AnswerAction(this, answer, row);
  };

  // Header: tools and the title.
  double title_x = 12;
  double header_min = 0;
  bool right_tool = false;
  if (!prompt->back.empty()) {
    auto tool = mac::Make<HalvexSavePromptTool>("chevron.left", prompt->back);
    tool->setAction(action(static_cast<int>(ShellSavePromptAnswer::kBack)));
    add(tool.get(), NSMakeRect(8, 8, 24, 24));
    // The title starts 4 points after the back tool, which ends at 8 + 24 = 32.
    title_x = 36;
    header_min = 16;
  }
  if (!prompt->close.empty()) {
    auto tool = mac::Make<HalvexSavePromptTool>("xmark", prompt->close);
    tool->setAction(action(static_cast<int>(ShellSavePromptAnswer::kClose)));
    add(tool.get(), NSMakeRect(w - 32, 8, 24, 24));
    header_min = 16;
    right_tool = true;
  }
  if (!prompt->edit.empty()) {
    auto tool = mac::Make<HalvexSavePromptTool>("pencil", prompt->edit);
    tool->setAction(action(static_cast<int>(ShellSavePromptAnswer::kEdit)));
    add(tool.get(), NSMakeRect(w - 32, 8, 24, 24));
    header_min = 16;
    right_tool = true;
  }
  // At a width of 264 the title gets 240 with no tools, 216 beside the back tool alone, and 264 -
  // 40 - 36 = 188 between tools on both sides.
  const double title_width =
      std::max(right_tool ? w - 40 - title_x : inner - (title_x - 12), 0.0);
  auto title = PanelWrappingLabel(
      prompt->title, NSFont::systemFontOfSize(13, NSFontWeightSemibold),
      NSColor::labelColor());
  const double title_height = PanelWrappedHeight(*title, title_width);
  // The minimum of 16 puts a short title's centre at 12 + 8 = 20, level with the centre of the
  // 24-point tools at y 8. Titles that wrap make the header taller.
  const double header = std::max(header_min, title_height);
  add(title.get(),
      NSMakeRect(title_x, 12 + std::round((header - title_height) / 2),
                 title_width, title_height));
  double y = header + 21;

  // The card.
  if (prompt->kind == kCardKind) {
    const double text_width = std::max(w - 53, 0.0);
    auto label = PanelLineLabel(
        prompt->card_label, NSFont::systemFontOfSize(13, NSFontWeightMedium),
        NSColor::labelColor());
    const double label_height = PanelLabelHeight(*label);
    mac::Strong<NSTextField> detail;
    double detail_height = 0;
    if (!prompt->card_detail.empty()) {
      detail = PanelLineLabel(prompt->card_detail, NSFont::systemFontOfSize(11),
                              NSColor::secondaryLabelColor());
      detail_height = PanelLabelHeight(*detail);
    }
    // At least 28 high, with the text centred in it. Labels of 16 and 14 give a block of 36 with
    // the text 3 down; a lone 16-point label gives 28 with the text 6 down.
    const double block = std::max(label_height + detail_height + 6, 28.0);
    const double top =
        y + std::round((block - label_height - detail_height) / 2);
    add(label.get(), NSMakeRect(39, top, text_width, label_height));
    if (detail) {
      add(detail.get(),
          NSMakeRect(39, top + label_height, text_width, detail_height));
    }
    auto icon = mac::Make<NSImageView>(NSRect{});
    const NSImage image = NSImageFromImage(prompt->image);
    // Records without an image show a card symbol instead.
    icon->setImage(image.IsNull() ? TintedSymbol("creditcard") : image);
    icon->setImageScaling(NSImageScaling::kProportionallyDown);
    add(icon.get(), NSMakeRect(14, y + std::round((block - 16) / 2), 16, 16));
    y += block + 9;
  }

  // The address lines in their box.
  if (prompt->kind == kAddressKind && !prompt->lines.empty()) {
    auto box = mac::Make<HalvexSavePromptBox>(NSRect{});
    const double line_width = std::max(inner - 20, 0.0);
    double line_top = 8;
    double bottom = 0;
    std::vector<mac::Strong<NSTextField>> labels;
    for (const ShellSavePromptLine& line : prompt->lines) {
      auto label = PanelWrappingLabel(
          line.text,
          NSFont::systemFontOfSize(
              13, line.strong ? NSFontWeightSemibold : NSFontWeightRegular),
          NSColor::labelColor());
      const double height = PanelWrappedHeight(*label, line_width);
      label->setFrame(NSMakeRect(10, line_top, line_width, height));
      box->addSubview(label.get());
      bottom = line_top + height;
      // One point separates the lines, and 8 points of padding lie above the first and below the
      // last. Two lines of 16 run from 8 to 24 and from 25 to 41, so the box is 49 high.
      line_top = bottom + 1;
    }
    const double box_height = bottom + 8;
    add(box.get(), NSMakeRect(12, y, std::max(inner, 0.0), box_height));
    y += box_height + 9;
  }

  // The chooser rows.
  if (prompt->kind == kListKind && !prompt->items.empty()) {
    const double row_width = std::max(w - 12, 0.0);
    for (size_t i = 0; i < prompt->items.size(); ++i) {
      auto row = mac::Make<HalvexSavePromptRow>(prompt->items[i], row_width);
      // The row's index in the record's items is what the sink receives, so rows must be made in
      // that order.
      row->setAction(action(static_cast<int>(ShellSavePromptAnswer::kRow),
                            static_cast<int>(i)));
      add(row.get(), NSMakeRect(6, y, row_width, kRowHeight));
      y += kRowHeight;
    }
    y += 5;
  }

  // The body.
  if (!prompt->body.empty()) {
    auto body = PanelWrappingLabel(prompt->body, NSFont::systemFontOfSize(11),
                                   NSColor::secondaryLabelColor());
    const double height = PanelWrappedHeight(*body, inner);
    add(body.get(), NSMakeRect(12, y, std::max(inner, 0.0), height));
    y += height + 9;
  }

  // The link.
  if (!prompt->link.empty()) {
    auto link = mac::Make<NSButton>(NSRect{});
    link->setTitle(u"");
    link->setBordered(false);
    link->setAttributedTitle(prompt->link, NSFont::systemFontOfSize(11),
                             NSColor::linkColor());
    const NSSize size = link->fittingSize();
    auto target = mac::Make<HalvexSavePromptRowTarget>();
    target->setAction(action(static_cast<int>(ShellSavePromptAnswer::kLink)));
    link->setTarget(target.get());
    link->setAction(SEL("fire:"));
    // A button doesn't keep its target alive. Tying the target to the link makes it live exactly
    // as long as the link needs it.
    mac::SetAssociatedObject(link.get(), &kLinkTargetKey, target.get());
    // The link is raised by 2 points and y grows by its height plus 7, which leaves the usual gap
    // of 9: a link 14 high ends at y + 12 and the next section starts at y + 21.
    add(link.get(),
        NSMakeRect(12, y - 2, std::min(size.width, inner), size.height));
    y += size.height + 7;
  }

  // The buttons.
  double height = y + 3;
  // Both buttons depend on the accept text: without it the decline text is ignored too, and the
  // height ends 3 points below the last gap.
  if (!prompt->accept.empty()) {
    y += 2;
    auto accept = mac::Make<HalvexSavePromptButton>(prompt->accept, true);
    const double accept_width = accept->frame().size.width;
    // While busy, the accept button is dimmed and gets no action; decline still works.
    if (prompt->busy) {
      accept->setAlphaValue(0.5);
    } else {
      accept->setAction(
          action(static_cast<int>(ShellSavePromptAnswer::kAccept)));
    }
    // Buttons are placed from the right edge. At a width of 264, an accept button 66 wide starts
    // at 186, and a decline button 60 wide starts at 186 - 8 - 60 = 118.
    add(accept.get(), NSMakeRect(w - 12 - accept_width, y, accept_width, 24));
    if (!prompt->decline.empty()) {
      auto decline = mac::Make<HalvexSavePromptButton>(prompt->decline, false);
      const double decline_width = decline->frame().size.width;
      decline->setAction(
          action(static_cast<int>(ShellSavePromptAnswer::kDecline)));
      add(decline.get(), NSMakeRect(w - 12 - accept_width - 8 - decline_width,
                                    y, decline_width, 24));
    }
    // The button's 24 points and a bottom margin of 12.
    height = y + 36;
  }
  view_->setFrame(NSMakeRect(0, 0, w, height));
  return height;
}

}  // namespace halvex
