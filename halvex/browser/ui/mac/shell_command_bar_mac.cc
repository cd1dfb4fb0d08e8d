/*
 * Draws and drives a command bar: a panel with a text field, result rows and a footer. The bridge
 * forwards its calls to one reference-counted bar, and the bar reports typing, choices and
 * dismissal to the delegate, which can answer with a state, results or a completion. rows_ and
 * headings_ follow results_ index for index, and place() lays out whatever they hold.
 * showWithMode() has to come first, since states and results that arrive while the bar is not
 * shown are dropped. Work that must wait for the current event is posted with a weak pointer to
 * the bar.
 */
#include "halvex/browser/ui/mac/shell_command_bar_mac.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_native_view_mac.h"
#include "halvex/browser/ui/mac/shell_page_dialog_list_mac.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/window/shell_command_bar_footer.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_visual_effect_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"

namespace halvex {

namespace {

constexpr double kCornerRadius = 16;
// place() and keepSelectedInView() both compute with these heights. A change in one place alone
// would make the scrolling disagree with the rows really shown.
constexpr double kFieldRowHeight = 48;
constexpr double kFooterHeight = 28;
constexpr double kRowHeight = 44;
constexpr double kHeadingHeight = 22;
// States reach the bar as plain numbers through setState(). 0 is the state a freshly shown bar
// starts in, and the one state from which row actions can be opened.
constexpr int kSiteSearchState = 2;
constexpr int kRowActionsState = 3;
constexpr int32_t kSiteSearchOfferKind = 5;
// Within this time of showing, a lost focus is taken back.
constexpr base::TimeDelta kFocusGrace = base::Milliseconds(500);

// Used both to draw the footer and to measure its text in fitFooter(), so that the measured width
// matches what is drawn.
NSFont FooterFont() {
  return NSFont::systemFontOfSize(11);
}

mac::Strong<NSBox> Separator() {
  mac::Strong<NSBox> box = mac::Make<NSBox>(NSRect{});
  box->setBoxType(NSBoxType::kSeparator);
  return box;
}

// Return with a modifier can arrive under another selector than plain Return, so all three count
// as a newline and the modifiers are read separately.
bool IsNewline(SEL command) {
  return command == InsertNewlineSelector() ||
         command == InsertLineBreakSelector() ||
         command == InsertNewlineIgnoringFieldEditorSelector();
}

// A command selector carries no modifier keys, so they are taken from the event being handled.
// Without an event the result is 0, which leads to the plain disposition.
uint64_t CurrentModifiers() {
  NSEvent* event = NSApp->currentEvent();
  return event ? event->modifierFlags() : 0;
}

}  // namespace

// The first match wins, in the order Shift, Option, Command: Command with Shift gives 3, Command
// with Option gives 2 and Command alone gives 1. performKeyEquivalent() repeats this order and
// must stay in step with it.
int CommandBarDisposition(uint64_t modifier_flags) {
  if (modifier_flags & NSEventModifierFlagShift) {
    return 3;
  }
  if (modifier_flags & NSEventModifierFlagOption) {
    return 2;
  }
  if (modifier_flags & NSEventModifierFlagCommand) {
    return 1;
  }
  return 0;
}

// Builds the views once, and they stay for the life of the bar; only the result rows come and go.
// The panel starts hidden until showWithMode().
HalvexCommandBar::HalvexCommandBar(ShellCommandBarDelegate* delegate)
    : NSView(NSRect{}), delegate_(delegate) {
  content_ = mac::Make<NSView>(NSRect{});
  panel_ = MakeRoundedPanel(content_.get(), kCornerRadius,
                            NSVisualEffectMaterial::kPopover);
  panel_->setHidden(true);
  addSubview(panel_.get());

  search_icon_ = mac::Make<NSImageView>(NSRect{});
  search_icon_->setImage(NSImage::imageWithSystemSymbolName(
      "magnifyingglass", NSImageSymbolConfiguration{15, NSFontWeightRegular}));
  search_icon_->setContentTintColor(NSColor::secondaryLabelColor());
  content_->addSubview(search_icon_.get());

  chip_ = mac::Make<HalvexCommandChip>(NSRect{});
  chip_->setHidden(true);
  content_->addSubview(chip_.get());

  input_ = mac::Make<NSTextField>(NSRect{});
  input_->setBezeled(false);
  input_->setDrawsBackground(false);
  input_->setFont(NSFont::systemFontOfSize(17));
  input_->setUsesSingleLineMode(true);
  input_->setScrollable(true);
  input_->setLineBreakMode(NSLineBreakByClipping);
  input_->setDelegate(this);
  content_->addSubview(input_.get());

  separator_ = Separator();
  content_->addSubview(separator_.get());
  footer_separator_ = Separator();
  content_->addSubview(footer_separator_.get());

  footer_ = NSTextField::labelWithString(u"");
  footer_->setFont(FooterFont());
  footer_->setTextColor(NSColor::secondaryLabelColor());
  footer_->setLineBreakMode(NSLineBreakByTruncatingTail);
  content_->addSubview(footer_.get());

  // Has to come last: it ends in place(), which uses the icon, chip, field, separators and footer
  // made above.
  updateChip(u"");
}

HalvexCommandBar::~HalvexCommandBar() {
  // Something else may still hold the field, which must not call back into a destroyed bar.
  input_->setDelegate(nullptr);
}

// The bar is reference-counted and can outlive its bridge, for instance through a host view. From
// here on the null checks before the delegate calls turn them into no-ops.
void HalvexCommandBar::detachDelegate() {
  delegate_ = nullptr;
}

// Raising the serial also cancels a completion that is posted but not yet applied, because
// applyCompletion() compares the serial it was given with the current one.
void HalvexCommandBar::dropCompletion() {
  completion_.clear();
  completion_typed_.clear();
  ++completion_serial_;
}

// Starts a fresh session: state, tip, completion, remembered selection and results of the previous
// one are cleared before the field takes the focus.
void HalvexCommandBar::showWithMode(int mode, const std::u16string& text) {
  mac::Strong<HalvexCommandBar> hold(this);
  mode_ = mode;
  shown_ = true;
  shown_at_ = base::TimeTicks::Now();
  panel_->setHidden(false);
  input_->setStringValue(text);

  dropCompletion();
  // Set directly, not through setState(), which would empty the field just filled above if the
  // last session ended in site search.
  state_ = 0;
  restore_selection_ = -1;
  tip_.clear();

  updateFooter();
  updateChip(u"");
  results_.clear();
  rebuildRows();

  // Native views join the window in the order their hosts do; the bar
  // goes in front of the page overlay, the box card and the sidebar.
  if (NSView* parent = superview();
      parent && parent->subviews().back().get() != this) {
    parent->addSubview(this);
  }
  input_->selectText(nullptr);

  // Looks at the focus once more after the current event, in case something later in the same
  // event took it. The weak pointer lets the task do nothing if the bar is gone by then.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](const mac::Weak<HalvexCommandBar>& bar) {
                       if (mac::Strong<HalvexCommandBar> self = bar.Lock()) {
                         self->keepFocus();
                       }
                     },
                     mac::Weak<HalvexCommandBar>(this)));
}

// Hides the bar without telling the delegate, so the owner can call it through the bridge.
// Dismissals that start with the user go through userDismissed(), which also reports them.
void HalvexCommandBar::dismiss() {
  shown_ = false;
  dropCompletion();
  panel_->setHidden(true);
  results_.clear();
  rebuildRows();
}

void HalvexCommandBar::userDismissed() {
  // The delegate may release its last reference to the bar in the callback, so this one keeps it
  // alive until the method returns.
  mac::Strong<HalvexCommandBar> hold(this);
  dismiss();
  if (delegate_) {
    delegate_->OnCommandBarDismissed();
  }
}

void HalvexCommandBar::setState(int state, const std::u16string& chip) {
  if (!shown_) {
    return;
  }
  // Entering or leaving site search empties the field, as the text before and after means
  // different things. Going from 0 to 2 clears it, while going from 3 to 0 keeps what was typed.
  if ((state == kSiteSearchState) != (state_ == kSiteSearchState)) {
    dropCompletion();
    input_->setStringValue(u"");
  }
  state_ = state;
  updateFooter();
  updateChip(state == kSiteSearchState ? chip : u"");
}

void HalvexCommandBar::setResults(
    const std::vector<ShellCommandResult>& results,
    const std::map<std::string, gfx::Image>& favicons) {
  if (!shown_) {
    return;
  }
  results_ = results;
  const int64_t count = static_cast<int64_t>(results_.size());
  selected_ = count ? 0 : -1;
  // Coming back from the row actions selects the row they were opened from, if the new list still
  // reaches that far. The state must already have left row actions when the results arrive;
  // otherwise the remembered row is dropped and the first one selected.
  if (restore_selection_ >= 0 && restore_selection_ < count &&
      state_ != kRowActionsState) {
    selected_ = restore_selection_;
  }
  restore_selection_ = -1;
  first_row_ = 0;
  // Makes rows_ and headings_ as long as results_, which the indexing in the loop below relies on.
  rebuildRows();
  for (size_t i = 0; i < results_.size(); ++i) {
    const ShellCommandResult& result = results_[i];
    auto favicon = favicons.find(result.favicon_key);
    rows_[i]->setResult(result, favicon == favicons.end()
                                    ? NSImage()
                                    : NSImageFromImage(favicon->second));
    // A heading stands only above the first row of a run with the same section: sections A, A, B
    // give the headings A, empty, B. The empty string is what place() and heightOfRowsFrom() take
    // to mean no heading.
    const bool same_section =
        i > 0 && result.section == results_[i - 1].section;
    headings_[i]->setStringValue(same_section ? u"" : result.section);
  }
  // Must precede updateSelection(), which reads the panel's new height to decide how far to
  // scroll.
  place();
  updateSelection();
}

// Reuses the rows there are and adds or removes at the end only. A row's index therefore never
// changes, and the index bound into its click callback stays right.
void HalvexCommandBar::rebuildRows() {
  while (rows_.size() > results_.size()) {
    rows_.back()->removeFromSuperview();
    rows_.pop_back();
    headings_.back()->removeFromSuperview();
    headings_.pop_back();
  }
  while (rows_.size() < results_.size()) {
    const int64_t index = static_cast<int64_t>(rows_.size());
    mac::Strong<HalvexCommandRow> row = mac::Make<HalvexCommandRow>(NSRect{});
    // The bar owns its rows, so a strong pointer in the callback would form a cycle and keep both
    // alive.
    row->setClicked(base::BindRepeating(
        [](const mac::Weak<HalvexCommandBar>& bar, int64_t index,
           uint64_t flags) {
          if (mac::Strong<HalvexCommandBar> self = bar.Lock()) {
            self->choose(index, CommandBarDisposition(flags));
          }
        },
        mac::Weak<HalvexCommandBar>(this), index));
    mac::Strong<NSTextField> heading = NSTextField::labelWithString(u"");
    heading->setFont(NSFont::systemFontOfSize(11, NSFontWeightMedium));
    heading->setTextColor(NSColor::secondaryLabelColor());
    content_->addSubview(row.get());
    content_->addSubview(heading.get());
    rows_.push_back(std::move(row));
    headings_.push_back(std::move(heading));
    // Counts rows created, not rows present: removing a row does not lower it, and a reused row
    // does not raise it.
    ++rows_made_;
  }
}

// Takes `top` as the distance down from the content's upper edge and turns it into a y measured
// from the bottom. In a content 242 high, an 18 high icon at top 15 gets y = 242 - 15 - 18 = 209.
void HalvexCommandBar::placeInContent(NSView* view,
                                      double x,
                                      double top,
                                      double w,
                                      double h) {
  const double content_height = content_->bounds().size.height;
  view->setFrame(NSMakeRect(x, content_height - top - h, w, h));
}

// Lays out the whole bar from its bounds, insets, chip, headings and first_row_. It changes none
// of these, so it can be called again whenever one of them changes.
void HalvexCommandBar::place() {
  const double width = bounds().size.width;
  const double height = bounds().size.height;
  const double leading = std::min(width, leading_inset_);
  const double available = std::max(width - leading - trailing_inset_, 0.0);
  // At most 600 wide, with 24 free on both sides when space is short. With a width of 1200 and a
  // leading inset of 200, 1000 is available, the panel is 600 wide and its left edge is 200 + 200
  // = 400.
  const double panel_width = std::max(std::min(available - 48, 600.0), 0.0);
  const double panel_left = leading + std::round((available - panel_width) / 2);
  const double panel_top = std::round(height * 0.16);

  double content_height = 0;
  if (!rows_.empty()) {
    // The 12 is 6 above the first row and 6 below the last.
    content_height = static_cast<double>(rows_.size()) * kRowHeight + 12;
  }
  for (const auto& heading : headings_) {
    if (!heading->stringValue().empty()) {
      content_height += kHeadingHeight;
    }
  }
  // Three rows with one heading need 3 * 44 + 12 + 22 = 166, plus 48 and 28, so 242. The panel
  // stops 16 short of the bar's far edge, and the lower bound of 76 is the field row plus the
  // footer.
  const double panel_height =
      std::max(std::min(height - panel_top - 16,
                        content_height + kFieldRowHeight + kFooterHeight),
               76.0);
  panel_->setFrame(
      NSMakeRect(panel_left, panel_top, panel_width, panel_height));
  // Comes before the placeInContent() calls, since each of them reads the content's height.
  content_->setFrame(NSMakeRect(0, 0, panel_width, panel_height));

  // The field row: every control centred 24 below the panel's top.
  placeInContent(search_icon_.get(), 16, 24 - 9, 18, 18);
  double field_x = 42;
  if (!chip_->isHidden()) {
    // The chip takes at most half of the room between the icon and the right margin, so a long
    // name still leaves space for typing. In a panel 600 wide that is (600 - 58) / 2 = 271.
    const double chip_width = std::min(
        std::max((panel_width - 42 - 16) / 2, 0.0), chip_->fittingWidth());
    placeInContent(chip_.get(), 42, 24 - 11, chip_width, 22);
    field_x = 42 + chip_width + 8;
  }
  placeInContent(input_.get(), field_x, 24 - 12,
                 std::max(panel_width - 16 - field_x, 0.0), 24);
  placeInContent(separator_.get(), 0, kFieldRowHeight - 1, panel_width, 1);

  // The footer.
  placeInContent(footer_separator_.get(), 0, panel_height - kFooterHeight - 1,
                 panel_width, 1);
  footer_separator_->setHidden(results_.empty());
  placeInContent(footer_.get(), 16, panel_height - 7 - 14,
                 std::max(panel_width - 32, 0.0), 14);
  // Needs the footer's frame set just above, because the text is chosen to fit that width.
  fitFooter();

  // The rows, from the first one scrolled to.
  double top = kFieldRowHeight + 6;
  const double rows_bottom = panel_height - kFooterHeight;
  for (size_t i = 0; i < rows_.size(); ++i) {
    HalvexCommandRow* row = rows_[i].get();
    NSTextField* heading = headings_[i].get();
    // Rows scrolled past are hidden and skipped without moving `top`, so the first visible row
    // starts right under the field.
    if (static_cast<int64_t>(i) < first_row_) {
      row->setHidden(true);
      heading->setHidden(true);
      continue;
    }
    const bool has_heading = !heading->stringValue().empty();
    if (has_heading) {
      placeInContent(heading, 18, top + 4, std::max(panel_width - 36, 0.0), 16);
      top += kHeadingHeight;
    }
    placeInContent(row, 6, top, std::max(panel_width - 12, 0.0), kRowHeight);
    top += kRowHeight;
    // A row that would run into the footer is hidden whole, not cut off, and its heading goes with
    // it. As `top` only grows, the rows after it are hidden too.
    const bool row_shown = top <= rows_bottom;
    row->setHidden(!row_shown);
    heading->setHidden(!(row_shown && has_heading));
  }
}

void HalvexCommandBar::updateSelection() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    rows_[i]->setSelected(static_cast<int64_t>(i) == selected_);
  }
  keepSelectedInView();
}

// Height of the rows from `from` to `to`, both included, headings counted. Two rows of which the
// first has a heading give 22 + 44 + 44 = 110. It has to match the steps place() takes.
double HalvexCommandBar::heightOfRowsFrom(int64_t from, int64_t to) const {
  double total = 0;
  for (int64_t i = std::max<int64_t>(from, 0);
       i <= to && i < static_cast<int64_t>(headings_.size()); ++i) {
    total += headings_[i]->stringValue().empty() ? kRowHeight
                                                 : kRowHeight + kHeadingHeight;
  }
  return total;
}

// Moves first_row_ as little as needed. A selection above the view becomes the first row; one
// below pushes the first row down until the span fits. With a limit of 160 and no headings,
// selecting row 3 from first row 0 spans 176, so the first row becomes 1, for 132.
void HalvexCommandBar::keepSelectedInView() {
  if (selected_ < 0 || selected_ >= static_cast<int64_t>(results_.size())) {
    return;
  }
  const double limit =
      panel_->frame().size.height - kFieldRowHeight - 6 - kFooterHeight;
  int64_t first = std::min(selected_, first_row_);
  // Ends at the selected row at the latest, even when the panel is too low for a single row.
  while (first < selected_ && heightOfRowsFrom(first, selected_) > limit) {
    ++first;
  }
  if (first != first_row_) {
    first_row_ = first;
    place();
  }
}

void HalvexCommandBar::updateFooter() {
  footer_items_ = CommandBarFooterItems(mode_, state_, true);
  fitFooter();
}

// A tip replaces the usual items until it is emptied or the bar is shown again. Otherwise the
// items are fitted to the footer's current width, which is why place() calls this after each
// layout.
void HalvexCommandBar::fitFooter() {
  if (!tip_.empty()) {
    std::vector<NSTextRun> runs;
    NSImage bulb = NSImage::imageWithSystemSymbolName(
        "lightbulb",
        NSImageSymbolConfiguration{10, NSFontWeightRegular,
                                   NSColor::secondaryLabelColor()});
    if (!bulb.IsNull()) {
      runs.push_back({u"", NSColor::secondaryLabelColor(), bulb});
    }
    runs.push_back({u" " + tip_, NSColor::secondaryLabelColor(), NSImage()});
    footer_->setAttributedStringValue(std::move(runs));
    footer_->setToolTip(tip_);
    return;
  }
  footer_->setToolTip(u"");
  const int width = static_cast<int>(footer_->frame().size.width);
  footer_->setStringValue(FitCommandBarFooter(
      footer_items_, u"    ", width,
      base::BindRepeating([](const std::u16string& text) {
        // Rounded up, so that a fraction of a point is not lost and the text taken to fit when it
        // does not.
        return static_cast<int>(
            std::ceil(mac::SizeOfText(text, FooterFont()).width));
      })));
}

void HalvexCommandBar::updateChip(const std::u16string& text) {
  chip_->setText(text);
  chip_->setHidden(text.empty());
  input_->setPlaceholderString(
      text.empty() ? Localized(u"Search or enter address", u"搜索或输入网址")
                   : Localized(u"Type what to search for", u"输入要搜的内容"));
  // Showing, hiding or resizing the chip moves the left edge of the text field.
  place();
}

// Applies the completion in a later task, not inside the text change that may have led to it. The
// serial makes the latest request win: a newer one, or dropCompletion(), leaves the older task
// without effect.
void HalvexCommandBar::setCompletion(const std::u16string& completion,
                                     const std::u16string& typed) {
  const uint64_t serial = ++completion_serial_;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](const mac::Weak<HalvexCommandBar>& bar,
             const std::u16string& completion, const std::u16string& typed,
             uint64_t serial) {
            if (mac::Strong<HalvexCommandBar> self = bar.Lock()) {
              self->applyCompletion(completion, typed, serial);
            }
          },
          mac::Weak<HalvexCommandBar>(this), completion, typed, serial));
}

void HalvexCommandBar::applyCompletion(const std::u16string& completion,
                                       const std::u16string& typed,
                                       uint64_t serial) {
  NSTextView* field_editor = editor();
  // Text still being composed by an input method is left alone, since replacing the string would
  // disturb the composition.
  if (!shown_ || serial != completion_serial_ || !field_editor ||
      field_editor->hasMarkedText()) {
    return;
  }
  const bool showing = showsCompletion();
  // The completion is valid only for the text it was computed for. If one is already shown, the
  // field holds typed text plus completion, so the remembered typed part is compared; otherwise
  // the field's own text is, and the caret must be at its end.
  std::u16string compared;
  if (showing) {
    compared = completion_typed_;
  } else {
    compared = input_->stringValue();
    const NSRange selection = field_editor->selectedRange();
    if (selection.length > 0 || selection.location != compared.size()) {
      return;
    }
  }
  if (compared != typed) {
    return;
  }
  if (!completion.empty()) {
    completion_typed_ = typed;
    completion_ = completion;
    input_->setStringValue(typed + completion);
    // Selects just the added part, so the next typed character replaces it. "gi" with the
    // completion "thub.com" shows "github.com" with the range at 2 of length 8 selected.
    field_editor->setSelectedRange(
        NSMakeRange(typed.size(), completion.size()));
    return;
  }
  if (showing) {
    input_->setStringValue(typed);
  }
  completion_.clear();
  completion_typed_.clear();
}

// Judged from the field itself: both text and selection must be exactly as applyCompletion() left
// them. Moving the caret is enough to make this false, though completion_ is still set.
bool HalvexCommandBar::showsCompletion() const {
  NSTextView* field_editor = editor();
  if (completion_.empty() || !field_editor) {
    return false;
  }
  return input_->stringValue() == completion_typed_ + completion_ &&
         field_editor->selectedRange() ==
             NSMakeRange(completion_typed_.size(), completion_.size());
}

void HalvexCommandBar::setTip(const std::u16string& tip) {
  tip_ = tip;
  updateFooter();
}

void HalvexCommandBar::setLeadingInset(double inset) {
  if (inset == leading_inset_) {
    return;
  }
  leading_inset_ = inset;
  place();
}

void HalvexCommandBar::setTrailingInset(double inset) {
  if (inset == trailing_inset_) {
    return;
  }
  trailing_inset_ = inset;
  place();
}

NSTextView* HalvexCommandBar::editor() const {
  return input_->currentEditor();
}

bool HalvexCommandBar::composing() const {
  NSTextView* field_editor = editor();
  return field_editor && field_editor->hasMarkedText();
}

// While a field is edited, the window's first responder is normally its field editor, a text view,
// and not the field. Both cases are checked.
bool HalvexCommandBar::inputHasFocus() const {
  NSWindow* w = window();
  if (!w) {
    return false;
  }
  NSResponder* responder = w->firstResponder();
  if (responder == input_.get()) {
    return true;
  }
  auto* text_view = dynamic_cast<NSTextView*>(responder);
  return text_view && text_view->editedField() == input_.get();
}

void HalvexCommandBar::keepFocus() {
  if (shown_ && !inputHasFocus()) {
    input_->selectText(nullptr);
  }
}

// Rejects an index outside the results, including the -1 that stands for no selection.
void HalvexCommandBar::choose(int64_t index, int disposition) {
  if (index < 0 || index >= static_cast<int64_t>(results_.size()) ||
      !delegate_) {
    return;
  }
  mac::Strong<HalvexCommandBar> hold(this);
  // A copy, because the delegate may replace results_ while it handles the choice.
  const ShellCommandResult result = results_[index];
  delegate_->OnCommandBarResultChosen(result, mode_, disposition);
}

// The first site search offer in the list goes before a shown completion. Without an offer, the
// completion is accepted by moving the caret to the end, which keeps the text and drops the
// selection.
void HalvexCommandBar::tab() {
  for (size_t i = 0; i < results_.size(); ++i) {
    if (results_[i].kind == kSiteSearchOfferKind) {
      choose(static_cast<int64_t>(i), 0);
      return;
    }
  }
  if (showsCompletion()) {
    editor()->setSelectedRange(NSMakeRange(input_->stringValue().size(), 0));
  }
}

// Right arrow opens the actions of the selected row only when the caret has nowhere left to go. In
// the other cases false hands the key back to the field editor, which moves the caret or ends the
// selection of a completion.
bool HalvexCommandBar::requestRowActions() {
  NSTextView* field_editor = editor();
  if (!field_editor || !delegate_ || state_ != 0 ||
      field_editor->hasMarkedText() || showsCompletion()) {
    return false;
  }
  const NSRange selection = field_editor->selectedRange();
  if (selection.length > 0 ||
      selection.location != input_->stringValue().size() || selected_ < 0 ||
      selected_ >= static_cast<int64_t>(results_.size())) {
    return false;
  }
  mac::Strong<HalvexCommandBar> hold(this);
  // Taken before the delegate call, during which new results may reset selected_.
  const int64_t selected = selected_;
  const ShellCommandResult result = results_[selected];
  delegate_->OnCommandBarRowActionsRequested(result);
  // The model answers at once: the actions are open when the state is.
  if (state_ == kRowActionsState) {
    actions_from_ = selected;
    return true;
  }
  return false;
}

void HalvexCommandBar::leaveRowActions() {
  // Set before the delegate is called, as setResults() may run inside that call and uses the value
  // up.
  restore_selection_ = actions_from_;
  if (delegate_) {
    mac::Strong<HalvexCommandBar> hold(this);
    delegate_->OnCommandBarBack();
  }
}

// The bar's view can still cover the page when its panel is hidden; returning null lets clicks
// through to what lies below.
NSView* HalvexCommandBar::hitTest(NSPoint point) {
  if (!shown_) {
    return nullptr;
  }
  return NSView::hitTest(point);
}

// Clicks beside the panel land on the bar itself while it is shown, and count as dismissing it.
void HalvexCommandBar::mouseDown(NSEvent* event) {
  const NSPoint point =
      convertPointFromView(event->locationInWindow(), nullptr);
  if (!NSPointInRect(point, panel_->frame())) {
    userDismissed();
  }
}

void HalvexCommandBar::setFrame(NSRect frame) {
  NSView::setFrame(frame);
  place();
}

// Return with Command is caught here as a key equivalent. Command is known to be down, so the
// lowest disposition is 1.
bool HalvexCommandBar::performKeyEquivalent(NSEvent* event) {
  const uint64_t flags = event->modifierFlags();
  if (shown_ && (flags & NSEventModifierFlagCommand)) {
    const uint16_t code = event->keyCode();
    if (code == kVK_Return || code == kVK_ANSI_KeypadEnter ||
        event->charactersIgnoringModifiers() == u"\r") {
      const int disposition = (flags & NSEventModifierFlagShift)    ? 3
                              : (flags & NSEventModifierFlagOption) ? 2
                                                                    : 1;
      choose(selected_, disposition);
      return true;
    }
  }
  return NSView::performKeyEquivalent(event);
}

void HalvexCommandBar::controlTextDidChange(const NSNotification&) {
  mac::Strong<HalvexCommandBar> hold(this);
  dropCompletion();
  // The remembered row belonged to the list for the old text.
  restore_selection_ = -1;
  if (delegate_) {
    delegate_->OnCommandBarTextChanged(input_->stringValue(), mode_,
                                       composing());
  }
}

// Decides in a later task, when the window's first responder has settled. Focus lost 200 ms after
// showing is taken back; lost after 800 ms, with the window still key, it dismisses the bar.
void HalvexCommandBar::controlTextDidEndEditing(const NSNotification&) {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](const mac::Weak<HalvexCommandBar>& bar) {
            mac::Strong<HalvexCommandBar> self = bar.Lock();
            if (!self || !self->shown() || self->inputHasFocus()) {
              return;
            }
            NSWindow* w = self->window();
            // Another application took the keys: the bar waits open.
            if (!w || !w->isKeyWindow()) {
              return;
            }
            if (base::TimeTicks::Now() - self->shown_at_ < kFocusGrace) {
              self->keepFocus();
            } else {
              self->userDismissed();
            }
          },
          mac::Weak<HalvexCommandBar>(this)));
}

// Returning true means the command is dealt with, and false leaves it to the field editor.
bool HalvexCommandBar::controlTextViewDoCommandBySelector(NSControl*,
                                                          NSTextView*,
                                                          SEL command) {
  mac::Strong<HalvexCommandBar> hold(this);
  const int64_t count = static_cast<int64_t>(results_.size());
  if (command == MoveUpSelector() || command == MoveDownSelector()) {
    if (count > 0) {
      const int64_t step = command == MoveUpSelector() ? -1 : 1;
      // Adding count keeps the left side of % from going negative, so the selection wraps: with 5
      // rows, up from 0 gives 4 and down from 4 gives 0.
      selected_ = (count + selected_ + step) % count;
      updateSelection();
    }
    return true;
  }
  if (IsNewline(command)) {
    // During composition Return chooses nothing, but it is still consumed.
    if (!composing()) {
      choose(selected_, CommandBarDisposition(CurrentModifiers()));
    }
    return true;
  }
  if (command == MoveRightSelector()) {
    return requestRowActions();
  }
  if (command == MoveLeftSelector()) {
    if (state_ != kRowActionsState) {
      return false;
    }
    leaveRowActions();
    return true;
  }
  if (command == InsertTabSelector()) {
    if (!composing()) {
      tab();
    }
    return true;
  }
  if (command == InsertBacktabSelector()) {
    return true;
  }
  if (command == DeleteBackwardSelector()) {
    // Backspace leaves site search only from an empty field; before that it deletes text as usual.
    if (state_ != kSiteSearchState || !input_->stringValue().empty()) {
      return false;
    }
    if (delegate_) {
      delegate_->OnCommandBarBack();
    }
    return true;
  }
  if (command == CancelOperationSelector()) {
    // Escape goes back one level at a time: out of site search or the row actions first, and out
    // of the bar only from elsewhere.
    if (state_ == kSiteSearchState) {
      if (delegate_) {
        delegate_->OnCommandBarBack();
      }
    } else if (state_ == kRowActionsState) {
      leaveRowActions();
    } else {
      userDismissed();
    }
    return true;
  }
  return false;
}

// Host view.

ShellCommandBarHostView::ShellCommandBarHostView(HalvexCommandBar* bar)
    : native_view_(std::make_unique<ShellNativeViewMac>(bar)) {}

ShellCommandBarHostView::~ShellCommandBarHostView() {
  // Detaches while the native view still exists. Members are destroyed before the base class,
  // which would otherwise be left attached to a destroyed view.
  Detach();
  native_view_.reset();
}

const char* ShellCommandBarHostView::GetClassName() const {
  return "ShellCommandBarHostView";
}

// Attaching needs a widget, so it waits until here. The check avoids attaching a second time when
// the host is added to a widget again.
void ShellCommandBarHostView::AddedToWidget() {
  NativeViewHost::AddedToWidget();
  if (!native_view()) {
    Attach(native_view_.get());
  }
}

// Bridge.

ShellCommandBarBridgeMac::ShellCommandBarBridgeMac(
    ShellCommandBarDelegate* delegate)
    : bar_(mac::Make<HalvexCommandBar>(delegate)) {}

ShellCommandBarBridgeMac::~ShellCommandBarBridgeMac() {
  // Host views may keep the bar alive after the bridge, and the delegate pointer must not be used
  // from then on.
  bar_->detachDelegate();
}

views::View* ShellCommandBarBridgeMac::CreateHostView() {
  // Nothing here keeps the pointer, so the caller has to take ownership of the host view. The host
  // wraps the bridge's one bar and does not make its own.
  return new ShellCommandBarHostView(bar_.get());
}

void ShellCommandBarBridgeMac::SetResults(
    const std::vector<ShellCommandResult>& results,
    const std::map<std::string, gfx::Image>& favicons) {
  bar_->setResults(results, favicons);
}

void ShellCommandBarBridgeMac::SetCompletion(const std::u16string& typed_text,
                                             const std::u16string& completion) {
  // The bar takes these two in the opposite order. Both are strings, so the compiler would not
  // notice a swap.
  bar_->setCompletion(completion, typed_text);
}

void ShellCommandBarBridgeMac::SetState(int state, const std::u16string& chip) {
  bar_->setState(state, chip);
}

void ShellCommandBarBridgeMac::Show(int mode, const std::u16string& text) {
  bar_->showWithMode(mode, text);
}

void ShellCommandBarBridgeMac::SetTip(const std::u16string& tip) {
  bar_->setTip(tip);
}

bool ShellCommandBarBridgeMac::IsShown() {
  return bar_->shown();
}

void ShellCommandBarBridgeMac::Dismiss() {
  bar_->dismiss();
}

void ShellCommandBarBridgeMac::SetLeadingInset(int inset) {
  bar_->setLeadingInset(inset);
}

void ShellCommandBarBridgeMac::SetTrailingInset(int inset) {
  bar_->setTrailingInset(inset);
}

std::unique_ptr<ShellCommandBarBridge> CreateShellCommandBarBridgeMac(
    ShellCommandBarDelegate* delegate) {
  return std::make_unique<ShellCommandBarBridgeMac>(delegate);
}

}  // namespace halvex
