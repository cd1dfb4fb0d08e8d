/*
 * Shows a popup form for making or editing a space, holds the user's picks and hands them over as
 * one result. showAbove() copies the record into members, rebuilds the controls, marks the icon
 * and colour, places the lower rows and only then uses height(), which is read from the placed
 * Create button. Control actions arrive through performAction() and text edits through
 * controlTextDidChange(); both end in update methods that redraw from the members. create() checks
 * valid() again, closes the popup and then runs the callback, holding a strong reference to the
 * form meanwhile.
 */
#include "halvex/browser/ui/mac/shell_space_form_mac.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "mac/appkit/ns_accessibility.h"
#include "mac/appkit/ns_box.h"
#include "mac/appkit/ns_window.h"
#include "mac/quartz/ca_layer.h"

namespace halvex {

namespace {

// With kWidth this puts the content between x = 12 and x = 288, centred in the 300-point popup.
// The literal 288 used further down is that right edge, so it has to change together with these
// two and the popup's width.
constexpr double kMargin = 12;
constexpr double kWidth = 276;
constexpr char kSymbolPrefix[] = "symbol:";
// The swatches' colour keys; the first is the default colour.
constexpr const char* kSwatchKeys[HalvexNewSpaceForm::kSwatchCount] = {
    "", "amber", "cyan", "blue", "green", "red", "violet", "pink", "teal"};

mac::Strong<NSTextField> Label(const std::u16string& text,
                               NSRect frame,
                               double size,
                               NSFontWeight weight,
                               NSColor color) {
  mac::Strong<NSTextField> label = NSTextField::labelWithString(text);
  label->setFont(NSFont::systemFontOfSize(size, weight));
  label->setTextColor(std::move(color));
  label->setFrame(frame);
  return label;
}

// The field doesn't own its delegate, as is usual in AppKit, so whoever passes one in must clear
// it before the delegate goes away. The destructor and Rebuild() do so.
mac::Strong<NSTextField> Field(NSRect frame, NSTextFieldDelegate* delegate) {
  mac::Strong<NSTextField> field = mac::Make<NSTextField>(frame);
  field->setEditable(true);
  field->setBezeled(true);
  field->setUsesSingleLineMode(true);
  field->setDelegate(delegate);
  return field;
}

}  // namespace

HalvexNewSpaceForm::HalvexNewSpaceForm() : popup_(mac::Make<HalvexBarPopup>()) {
  popup_->setWidth(300);
  popup_->setTakesKeyboard(true);
  // The form owns the popup and the popup keeps this callback, so a strong reference here would be
  // a cycle that keeps both alive. The lock also covers the whole of create().
  popup_->setReturnKey(base::BindRepeating(
      [](mac::Weak<HalvexNewSpaceForm> weak) {
        if (mac::Strong<HalvexNewSpaceForm> form = weak.Lock()) {
          form->create();
        }
      },
      mac::Weak<HalvexNewSpaceForm>(this)));
}

// The fields and the popup are reference counted and may outlive the form if someone else holds
// them. Cutting the delegates and the return key first leaves them no way back into a dead object.
// Both fields are null if the form was never shown.
HalvexNewSpaceForm::~HalvexNewSpaceForm() {
  if (name_) {
    name_->setDelegate(nullptr);
  }
  if (profile_name_) {
    profile_name_->setDelegate(nullptr);
  }
  popup_->setReturnKey({});
  popup_->close();
}

NSButton* HalvexNewSpaceForm::iconCell(int index) const {
  return index >= 0 && index < static_cast<int>(icon_cells_.size())
             ? icon_cells_[index].get()
             : nullptr;
}

HalvexColorSwatch* HalvexNewSpaceForm::swatch(int index) const {
  return index >= 0 && index < static_cast<int>(swatches_.size())
             ? swatches_[index].get()
             : nullptr;
}

// A null anchor or record still closes a popup that is up, and leaves the members as they were.
// The strong hold keeps the form alive through whatever the close sets off.
void HalvexNewSpaceForm::showAbove(NSView* anchor, const ShellSpaceForm* form) {
  mac::Strong<HalvexNewSpaceForm> hold(this);
  popup_->close();
  if (!anchor || !form) {
    return;
  }
  profiles_ = form->profiles;
  space_id_ = form->id;
  // A colour key that resolves to 0 falls back to the default, so an unknown key in the record is
  // not reported back by create().
  color_ = GetSpaceColorArgb(form->color, false) != 0 ? form->color : "";
  kept_icon_ = form->icon;
  // -1 stands for an icon that has no cell: the loop below leaves it so when no spec matches, and
  // chosenIcon() then returns kept_icon_ unchanged. An empty spec means the initial, cell 0, which
  // is why the search starts at 1.
  icon_ = kept_icon_.empty() ? 0 : -1;
  for (int index = 1; index < kIconCount; ++index) {
    if (SpaceIconSpecAt(index) == kept_icon_) {
      icon_ = index;
    }
  }
  Rebuild(*form);
  updateIcon();
  updateColor();
  // Must come after Rebuild(), which makes the buttons without a final position, and before the
  // popup is shown, because height() is taken from the Create button's frame.
  layoutBelow();
  popup_->showAbove(anchor, height());
  if (NSWindow* window = name_->window()) {
    window->makeFirstResponder(name_.get());
  }
  // With the old name selected, the first keystroke replaces it.
  name_->selectText(nullptr);
}

// Reads profiles_ and space_id_, so showAbove() sets those first. All controls are made anew on
// each showing, which also picks up a changed locale; pointers from the earlier showing's
// accessors no longer belong to the form.
void HalvexNewSpaceForm::Rebuild(const ShellSpaceForm& form) {
  NSView* content = popup_->content();
  if (name_) {
    name_->setDelegate(nullptr);
  }
  if (profile_name_) {
    profile_name_->setDelegate(nullptr);
  }
  // A copy of the list, since taking a view out of its parent changes the parent's own list during
  // the loop.
  const std::vector<mac::Strong<NSView>> old = content->subviews();
  for (const auto& view : old) {
    view->removeFromSuperview();
  }
  icon_cells_.clear();
  swatches_.clear();
  // Only an existing space has an id; it decides the title here and the Save or Create button
  // below.
  const bool editing = !space_id_.empty();

  title_ = Label(editing ? Localized(u"Edit Space", u"编辑空间")
                         : Localized(u"New Space", u"新建空间"),
                 NSMakeRect(kMargin, 12, kWidth, 16), 13, NSFontWeightSemibold,
                 NSColor::labelColor());
  title_->setLineBreakMode(NSLineBreakByTruncatingTail);
  content->addSubview(title_.get());

  name_ = Field(NSMakeRect(kMargin, 36, kWidth, 22), this);
  name_->setStringValue(form.name);
  name_->setAccessibilityLabel(Localized(u"Space name", u"空间的名字"));
  content->addSubview(name_.get());

  content->addSubview(Label(Localized(u"Icon", u"图标"),
                            NSMakeRect(kMargin, 70, kWidth, 14), 11,
                            NSFontWeightMedium, NSColor::secondaryLabelColor())
                          .get());
  // Six cells to a row, 140/3 points apart and 128/3 wide, which leaves gaps of 4 and ends the
  // sixth at 12 + 700/3 + 128/3 = 288. Cell 23 lands in column 5 of row 3, at y = 90 + 3 * 36 =
  // 198.
  for (int i = 0; i < kIconCount; ++i) {
    mac::Strong<NSButton> cell = mac::Make<NSButton>(NSMakeRect(
        kMargin + (i % 6) * 140.0 / 3, 90 + (i / 6) * 36, 128.0 / 3, 32));
    cell->setBordered(false);
    cell->setTitle(u"");
    cell->setWantsLayer(true);
    cell->layer()->cornerRadius = 8;
    // The tag is the icon's index; iconClicked() stores it and updateIcon() compares against it.
    cell->setTag(i);
    cell->setTarget(this);
    cell->setAction(SEL("iconClicked:"));
    if (i == 0) {
      cell->setAccessibilityLabel(
          Localized(u"The name's initial", u"名字的第一个字"));
    } else {
      // The spoken label is the spec without its seven-character prefix, so "symbol:sun" is read
      // as "sun". This relies on each spec from index 1 up starting with that prefix; substr()
      // would be out of range on one shorter than it.
      const std::string spec = SpaceIconSpecAt(i);
      cell->setImage(SpaceSymbolImage(spec, 14));
      cell->setImageOnly(true);
      cell->setAccessibilityLabel(base::UTF8ToUTF16(
          std::string_view(spec).substr(sizeof(kSymbolPrefix) - 1)));
    }
    content->addSubview(cell.get());
    icon_cells_.push_back(cell);
  }

  content->addSubview(Label(Localized(u"Color", u"颜色"),
                            NSMakeRect(kMargin, 240, kWidth, 14), 11,
                            NSFontWeightMedium, NSColor::secondaryLabelColor())
                          .get());
  // Nine swatches 31.5 points apart, rounded to whole points: the fourth goes from 106.5 to 107,
  // and the last starts at 264 and ends at the right edge, 288.
  for (int i = 0; i < kSwatchCount; ++i) {
    mac::Strong<HalvexColorSwatch> swatch = mac::Make<HalvexColorSwatch>(
        NSMakeRect(std::round(kMargin + i * 31.5), 260, 24, 24));
    swatch->setTitle(u"");
    swatch->setBordered(false);
    swatch->setTag(i);
    swatch->setTarget(this);
    swatch->setAction(SEL("swatchClicked:"));
    // Weak for the same reason as the return key: the form owns the swatches.
    swatch->setStepped(base::BindRepeating(
        [](mac::Weak<HalvexNewSpaceForm> weak, NSInteger step) {
          if (mac::Strong<HalvexNewSpaceForm> form = weak.Lock()) {
            form->swatchStep(step);
          }
        },
        mac::Weak<HalvexNewSpaceForm>(this)));
    swatch->setColor(kSwatchKeys[i]);
    swatch->setAccessibilityRole(NSAccessibilityRadioButtonRole);
    const std::u16string label = GetSpaceColorLabel(kSwatchKeys[i]);
    swatch->setAccessibilityLabel(label);
    swatch->setToolTip(label);
    content->addSubview(swatch.get());
    swatches_.push_back(swatch);
  }

  mac::Strong<NSBox> line =
      mac::Make<NSBox>(NSMakeRect(kMargin, 292, kWidth, 1));
  line->setBoxType(NSBoxType::kSeparator);
  content->addSubview(line.get());

  content->addSubview(Label(u"Profile", NSMakeRect(kMargin, 304, 80, 16), 13,
                            NSFontWeightMedium, NSColor::labelColor())
                          .get());

  profile_popup_ = mac::Make<NSPopUpButton>();
  profile_popup_->setControlSize(NSControlSize::kSmall);
  profile_popup_->setFont(NSFont::systemFontOfSize(11));
  // Each item's tag is its index in profiles_, so two profiles with the same display name remain
  // distinct. The loop doesn't stop at a match, so the last profile with the wanted directory
  // wins.
  int match = -1;
  for (size_t i = 0; i < profiles_.size(); ++i) {
    profile_popup_->addItemWithTitle(profiles_[i].name);
    profile_popup_->lastItem()->setTag(static_cast<int>(i));
    if (profiles_[i].dir == form.profile) {
      match = static_cast<int>(i);
    }
  }
  if (!profiles_.empty()) {
    profile_popup_->menu()->addItem(NSMenuItem::separatorItem());
  }
  profile_popup_->addItemWithTitle(
      Localized(u"New Profile\u2026", u"新建 Profile\u2026"));
  // -1 can't clash with an index, and newProfileChosen() tests for it.
  profile_popup_->lastItem()->setTag(-1);
  // If the record's profile isn't offered, the first one is chosen; with no profiles at all, the
  // new-profile item is the only choice.
  profile_popup_->selectItemWithTag(match >= 0          ? match
                                    : profiles_.empty() ? -1
                                                        : 0);
  profile_popup_->setTarget(this);
  profile_popup_->setAction(SEL("profileChanged:"));
  profile_popup_->setAccessibilityLabel(u"Profile");
  profile_popup_->sizeToFit();
  const NSSize fitted = profile_popup_->frame().size;
  // At 186 points the menu starts at x = 102, clear of the label that ends at 92. Longer profile
  // names don't widen it further.
  const double popup_width = std::clamp(fitted.width, 100.0, 186.0);
  profile_popup_->setFrame(
      NSMakeRect(288 - popup_width, 301, popup_width, fitted.height));
  content->addSubview(profile_popup_.get());

  const double hint_y = std::max(fitted.height, 22.0) + 2 + 301;
  hint_ = NSTextField::wrappingLabelWithString(
      Localized(u"Spaces in one Profile share sign-ins, extensions and history",
                u"同一个 Profile 的空间共用登录状态、扩展和历史"));
  hint_->setFont(NSFont::systemFontOfSize(11));
  hint_->setTextColor(NSColor::secondaryLabelColor());
  hint_->setLineBreakMode(NSLineBreakByWordWrapping);
  hint_->setMaximumNumberOfLines(2);
  // The hint's height depends on the language and on wrapping, so it is measured and rounded up to
  // whole points, and the rows underneath start from the result.
  const double hint_height =
      std::ceil(hint_->cellSizeForBounds(NSMakeRect(0, 0, kWidth, 100)).height);
  hint_->setFrame(NSMakeRect(kMargin, hint_y, kWidth, hint_height));
  content->addSubview(hint_.get());

  // Where the movable rows begin. With a menu up to 22 points high and a hint of 28, this is 325 +
  // 28 + 8 = 361.
  below_top_ = hint_y + hint_height + 8;
  profile_name_ = Field(NSMakeRect(kMargin, below_top_, kWidth, 22), this);
  const std::u16string placeholder =
      Localized(u"New Profile's name", u"新 Profile 的名字");
  profile_name_->setPlaceholderString(placeholder);
  profile_name_->setAccessibilityLabel(placeholder);
  content->addSubview(profile_name_.get());

  cancel_ = NSButton::buttonWithTitle(Localized(u"Cancel", u"取消"), this,
                                      SEL("cancel:"));
  cancel_->sizeToFit();
  content->addSubview(cancel_.get());
  create_ = NSButton::buttonWithTitle(
      editing ? Localized(u"Save", u"存储") : Localized(u"Create", u"创建"),
      this, SEL("create:"));
  create_->setKeyEquivalent(u"\r");
  create_->sizeToFit();
  content->addSubview(create_.get());
  manage_link_ = mac::Make<NSButton>();
  manage_link_->setBordered(false);
  manage_link_->setAttributedTitle(
      Localized(u"Manage Spaces and Profiles\u2026",
                u"管理空间与 Profile\u2026"),
      NSFont::systemFontOfSize(11), NSColor::linkColor());
  manage_link_->setTarget(this);
  manage_link_->setAction(SEL("manageClicked:"));
  manage_link_->sizeToFit();
  content->addSubview(manage_link_.get());
}

// The hold keeps the form alive until the action returns, even if a callback run by create() or
// manageClicked() drops the owner's reference. A sender of the wrong type becomes null in the
// casts, and the handlers ignore null.
bool HalvexNewSpaceForm::performAction(SEL action, NSObject* sender) {
  mac::Strong<HalvexNewSpaceForm> hold(this);
  const std::string_view name = action.name();
  if (name == "iconClicked:") {
    iconClicked(dynamic_cast<NSButton*>(sender));
  } else if (name == "swatchClicked:") {
    swatchClicked(dynamic_cast<HalvexColorSwatch*>(sender));
  } else if (name == "profileChanged:") {
    profileChanged();
  } else if (name == "manageClicked:") {
    manageClicked();
  } else if (name == "cancel:") {
    cancel();
  } else if (name == "create:") {
    create();
  } else {
    return NSObject::performAction(action, sender);
  }
  return true;
}

void HalvexNewSpaceForm::iconClicked(NSButton* cell) {
  if (!cell) {
    return;
  }
  icon_ = static_cast<int>(cell->tag());
  updateIcon();
}

void HalvexNewSpaceForm::swatchClicked(HalvexColorSwatch* swatch) {
  if (!swatch) {
    return;
  }
  color_ = swatch->color();
  updateColor();
}

// Moves the choice by `step` from the chosen swatch, or from the first if none is chosen, and
// stops at the ends instead of wrapping: from 8, a step of 1 stays at 8 and a step of -2 gives 6,
// "violet". The swatches must exist, so the form has to have been shown once.
void HalvexNewSpaceForm::swatchStep(NSInteger step) {
  NSInteger from = 0;
  for (const auto& swatch : swatches_) {
    if (swatch->chosen()) {
      from = swatch->tag();
      break;
    }
  }
  const NSInteger to = std::clamp<NSInteger>(from + step, 0, kSwatchCount - 1);
  color_ = kSwatchKeys[to];
  updateColor();
  if (NSWindow* window = swatches_[to]->window()) {
    window->makeFirstResponder(swatches_[to].get());
  }
}

void HalvexNewSpaceForm::profileChanged() {
  // The layout comes first: height() reads the frames it sets, and the name field has to be
  // unhidden before it can take the focus.
  layoutBelow();
  popup_->setHeight(height());
  if (newProfileChosen()) {
    if (NSWindow* window = profile_name_->window()) {
      window->makeFirstResponder(profile_name_.get());
    }
  }
}

void HalvexNewSpaceForm::manageClicked() {
  // Closing before running the callback lets the owner open something else at once. The hold keeps
  // manage_ valid if the owner lets go of the form on the way.
  mac::Strong<HalvexNewSpaceForm> hold(this);
  popup_->close();
  if (manage_) {
    manage_.Run();
  }
}

void HalvexNewSpaceForm::cancel() {
  popup_->close();
}

// Invalid input leaves the popup open and reports nothing. The check is needed here because the
// popup's return key calls this directly, whatever the Create button's state.
void HalvexNewSpaceForm::create() {
  mac::Strong<HalvexNewSpaceForm> hold(this);
  if (!name_ || !valid()) {
    return;
  }
  ShellSpaceFormResult result;
  result.id = space_id_;
  result.name = trimmed(name_.get());
  result.icon = chosenIcon();
  result.color = color_;
  // Just one of the two profile fields is filled, which tells the receiver whether to use an
  // existing profile or make a new one.
  if (newProfileChosen()) {
    result.new_profile_name = trimmed(profile_name_.get());
  } else {
    const int tag = profile_popup_->selectedTag();
    if (tag >= 0 && tag < static_cast<int>(profiles_.size())) {
      result.profile = profiles_[tag].dir;
    }
  }
  popup_->close();
  if (chosen_) {
    chosen_.Run(result);
  }
}

// False before the first showing, when there is no menu yet.
bool HalvexNewSpaceForm::newProfileChosen() const {
  return profile_popup_ && profile_popup_->selectedTag() == -1;
}

// The Create button is in the lowest row, so its bottom edge plus a 12-point margin is the full
// height. It is 0 until the controls exist.
double HalvexNewSpaceForm::height() const {
  return create_ ? NSMaxY(create_->frame()) + 12 : 0;
}

// static
std::u16string HalvexNewSpaceForm::trimmed(const NSTextField* field) {
  std::u16string text;
  if (field) {
    base::TrimWhitespace(field->stringValue(), base::TRIM_ALL, &text);
  }
  return text;
}

std::string HalvexNewSpaceForm::chosenIcon() const {
  return icon_ == -1 ? kept_icon_ : SpaceIconSpecAt(icon_);
}

// Needs a space name that isn't blank, and either an offered profile or a new profile name that
// none of the offered ones has. The new name is trimmed and then compared exactly, so " Work  "
// clashes with "Work" but "work" doesn't.
bool HalvexNewSpaceForm::valid() const {
  if (trimmed(name_.get()).empty()) {
    return false;
  }
  if (!newProfileChosen()) {
    return !profiles_.empty();
  }
  const std::u16string name = trimmed(profile_name_.get());
  if (name.empty()) {
    return false;
  }
  return std::none_of(profiles_.begin(), profiles_.end(),
                      [&](const ShellNewSpaceProfile& profile) {
                        return profile.name == name;
                      });
}

void HalvexNewSpaceForm::validate() {
  if (create_) {
    create_->setEnabled(valid());
  }
}

// Runs on each change of the name as well as of the icon, because cell 0 shows the name's initial,
// or "?" for a blank name. When icon_ is -1 no cell is marked.
void HalvexNewSpaceForm::updateIcon() {
  const std::u16string initial = GetIconLetter(trimmed(name_.get()));
  for (const auto& cell : icon_cells_) {
    const bool chosen = cell->tag() == icon_;
    cell->layer()->backgroundColor =
        chosen ? NSColor::controlAccentColor() : NSColor();
    cell->setContentTintColor(chosen ? NSColor::whiteColor()
                                     : NSColor::secondaryLabelColor());
    if (cell->tag() == 0) {
      cell->setAttributedTitle(
          initial.empty() ? u"?" : initial,
          NSFont::systemFontOfSize(12, NSFontWeightSemibold),
          chosen ? NSColor::whiteColor() : NSColor::secondaryLabelColor());
    }
    cell->setAccessibilityValue(chosen ? u"1" : u"0");
    cell->setNeedsDisplay(true);
  }
}

void HalvexNewSpaceForm::updateColor() {
  for (const auto& swatch : swatches_) {
    swatch->setChosen(swatch->color() == color_);
  }
}

// Places what lies under the hint. The new profile's name takes 22 points plus a gap of 10, so
// choosing it pushes the link and the buttons down by 32. Ends with validate(), since a change of
// profile can change whether the form may be sent.
void HalvexNewSpaceForm::layoutBelow() {
  if (!create_) {
    return;
  }
  const bool new_profile = newProfileChosen();
  profile_name_->setHidden(!new_profile);
  double y = below_top_ + (new_profile ? 32 : 0);
  const NSSize link = manage_link_->fittingSize();
  manage_link_->setFrame(NSMakeRect(kMargin, y, link.width, link.height));
  y += link.height + 8;
  const NSSize create = create_->fittingSize();
  const NSSize cancel = cancel_->fittingSize();
  // The buttons are set from the right edge leftwards: a 70-point Create starts at 218 and Cancel
  // ends at 210. Cancel borrows Create's height so that the two line up.
  const double create_x = 288 - create.width;
  create_->setFrame(NSMakeRect(create_x, y, create.width, create.height));
  cancel_->setFrame(
      NSMakeRect(create_x - 8 - cancel.width, y, cancel.width, create.height));
  validate();
}

// Both fields report here, but only the space's name affects the initial; either one can change
// validity.
void HalvexNewSpaceForm::controlTextDidChange(const NSNotification& note) {
  if (note.object == name_.get()) {
    updateIcon();
  }
  validate();
}

bool HalvexNewSpaceForm::controlTextViewDoCommandBySelector(NSControl*,
                                                            NSTextView*,
                                                            SEL) {
  // False tells AppKit that the command wasn't handled, so the field editor carries out its usual
  // behaviour.
  return false;
}

}  // namespace halvex
