// The rows of the site information panel and their small controls: each
// ShellSiteInfoRow becomes one HalvexSiteInfoRowView, built by kind (plain,
// switch, check, navigation, revocable, request, note, danger banner,
// choice), laid out for a width, drawn, and reporting every gesture through
// its `act` callback. The controls are a text button in three styles, a
// switch and a check box.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SITE_INFO_ROWS_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SITE_INFO_ROWS_MAC_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/window/shell_site_info.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_menu.h"

namespace halvex {

// The symbol names of row icon `icon`, in order of preference; empty for 0
// and numbers outside 1 to 30.
const std::vector<std::string>& SiteInfoIconSymbols(int icon);
// The first of those the system has, at 14 pt medium; null for none.
NSImage SiteInfoIconImage(int icon);
// The icon's tint in `row`.
NSColor SiteInfoIconTint(const ShellSiteInfoRow& row);

// The common class by which a row tells its own controls from its labels.
class HalvexSiteInfoControl : public HalvexExtensionPressable {
 public:
  using HalvexExtensionPressable::HalvexExtensionPressable;
};

// A text button: style 0 filled with the accent, 1 tinted, 2 outlined,
// anything else without a background.
class HalvexSiteInfoButton : public HalvexSiteInfoControl {
 public:
  HalvexSiteInfoButton(const std::u16string& title,
                       int style,
                       double font_size,
                       double pad_x,
                       double height);

  const std::u16string& title() const { return title_; }
  int style() const { return style_; }
  int index() const { return index_; }
  void setIndex(int index) { index_ = index; }
  // The title's width rounded up plus the side insets, by the height.
  void sizeToFit();
  NSTextAttributes titleAttributes() const;

  // NSView:
  void drawRect(NSRect dirty) override;
  std::u16string accessibilityLabel() const override { return title_; }

 private:
  const std::u16string title_;
  const int style_;
  const double font_size_;
  const double pad_x_;
  const double height_;
  int index_ = 0;
};

// The behaviour the switch and the check box share: a click flips `on`
// while enabled and reports the new state.
class HalvexSiteInfoToggle : public HalvexSiteInfoControl {
 public:
  using Changed = base::RepeatingCallback<void(bool on)>;

  explicit HalvexSiteInfoToggle(NSSize size);

  bool on() const { return on_; }
  void setOn(bool on);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  void setChanged(Changed changed) { changed_ = std::move(changed); }
  // Flips the state and reports it; nothing while disabled.
  void Flip();

  // NSView:
  std::string accessibilityRole() const override {
    return NSAccessibilityCheckBoxRole;
  }
  std::u16string accessibilityValue() const override {
    return on_ ? u"1" : u"0";
  }

 private:
  bool on_ = false;
  bool enabled_ = true;
  Changed changed_;
};

// 32 x 19, whatever frame it is given.
class HalvexSiteInfoSwitch : public HalvexSiteInfoToggle {
 public:
  explicit HalvexSiteInfoSwitch(NSRect frame = NSRect{});
  void drawRect(NSRect dirty) override;
};

// 14 x 14, whatever frame it is given.
class HalvexSiteInfoCheck : public HalvexSiteInfoToggle {
 public:
  explicit HalvexSiteInfoCheck(NSRect frame = NSRect{});
  void drawRect(NSRect dirty) override;
};

class HalvexSiteInfoRowView : public HalvexExtensionPressable {
 public:
  // (action, value, index).
  using Act = base::RepeatingCallback<void(int action, int value, int index)>;

  HalvexSiteInfoRowView(const ShellSiteInfoRow& row, bool child, bool fold);
  ~HalvexSiteInfoRowView() override;

  const ShellSiteInfoRow& row() const { return row_; }
  bool child() const { return child_; }
  bool fold() const { return fold_; }
  bool unfolded() const { return unfolded_; }
  void setUnfolded(bool unfolded);
  void setAct(Act act) { act_ = std::move(act); }

  // Places the subviews for `width` and returns the row's height; request
  // rows use the request layout.
  double layoutWithWidth(double width);
  double layoutRequestWithWidth(double width);
  bool clickable() const;

  // What the controls send.
  void report(bool value);
  void revoked();
  void chose(NSPopUpButton* pop_up);
  void pressed(NSButton* button);
  void linked(NSButton* button);
  // The row's own click.
  void clicked();

  // The subviews, null where the row has none.
  NSImageView* icon() const { return icon_.get(); }
  NSTextField* titleLabel() const { return title_.get(); }
  NSTextField* detailLabel() const { return detail_.get(); }
  NSTextField* hintLabel() const { return hint_.get(); }
  NSProgressIndicator* spinner() const { return spinner_.get(); }
  NSTextField* busyLabel() const { return busy_.get(); }
  HalvexSiteInfoCheck* check() const { return check_.get(); }
  HalvexSiteInfoSwitch* toggle() const { return switch_.get(); }
  NSImageView* arrow() const { return arrow_.get(); }
  NSButton* revoke() const { return revoke_.get(); }
  NSPopUpButton* choice() const { return choice_.get(); }
  NSImageView* chevron() const { return chevron_.get(); }
  const std::vector<mac::Strong<NSView>>& buttons() const { return buttons_; }
  const std::vector<mac::Strong<NSButton>>& links() const { return links_; }

  // NSObject: the controls' targets.
  bool performAction(SEL action, NSObject* sender) override;
  // NSView:
  NSView* hitTest(NSPoint point) override;
  void drawRect(NSRect dirty) override;
  bool isAccessibilityElement() const override { return clickable(); }
  bool accessibilityIsIgnored() const override { return !clickable(); }
  std::u16string accessibilityLabel() const override { return row_.title; }
  std::u16string accessibilityHelp() const override { return row_.hint; }

 private:
  void Send(int action, int value, int index);
  void BuildButtons(const NSColor& text_color);
  void BuildLinks();

  const ShellSiteInfoRow row_;
  const bool child_;
  const bool fold_;
  bool unfolded_ = false;
  Act act_;
  double title_height_ = 0;

  mac::Strong<NSImageView> icon_;
  mac::Strong<NSTextField> title_;
  mac::Strong<NSTextField> detail_;
  mac::Strong<NSTextField> hint_;
  mac::Strong<NSProgressIndicator> spinner_;
  mac::Strong<NSTextField> busy_;
  mac::Strong<HalvexSiteInfoCheck> check_;
  mac::Strong<HalvexSiteInfoSwitch> switch_;
  mac::Strong<NSImageView> arrow_;
  mac::Strong<NSButton> revoke_;
  mac::Strong<NSPopUpButton> choice_;
  mac::Strong<NSImageView> chevron_;
  // HalvexSiteInfoButtons, or standard push buttons in a danger banner.
  std::vector<mac::Strong<NSView>> buttons_;
  std::vector<mac::Strong<NSButton>> links_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SITE_INFO_ROWS_MAC_H_
