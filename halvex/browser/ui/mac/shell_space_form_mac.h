// The New Space / Edit Space form: a popup above the space bar with the
// space's name, one of 24 icons (the name's initial or a symbol), one of
// nine colours and the profile the space belongs to, or a new profile by
// name. It reports the user's choice through `chosen` and the manage link
// through `manage`; nothing else leaves it.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SPACE_FORM_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SPACE_FORM_MAC_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/ui/mac/shell_bar_popup_mac.h"
#include "halvex/browser/ui/mac/shell_space_icons_mac.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_menu.h"

namespace halvex {

class HalvexNewSpaceForm : public NSObject, public NSTextFieldDelegate {
 public:
  using Chosen = base::RepeatingCallback<void(const ShellSpaceFormResult&)>;

  static constexpr int kIconCount = 24;
  static constexpr int kSwatchCount = 9;

  HalvexNewSpaceForm();
  ~HalvexNewSpaceForm() override;

  void setChosen(Chosen chosen) { chosen_ = std::move(chosen); }
  void setManage(base::RepeatingClosure manage) { manage_ = std::move(manage); }

  // Rebuilds the form from `form` and shows it above `anchor`.
  void showAbove(NSView* anchor, const ShellSpaceForm* form);
  bool isShown() const { return popup_->isShown(); }
  void close() { popup_->close(); }

  void iconClicked(NSButton* cell);
  void swatchClicked(HalvexColorSwatch* swatch);
  void swatchStep(NSInteger step);
  void profileChanged();
  void manageClicked();
  void cancel();
  void create();

  bool newProfileChosen() const;
  double height() const;
  static std::u16string trimmed(const NSTextField* field);
  std::string chosenIcon() const;
  bool valid() const;
  void validate();
  void updateIcon();
  void updateColor();
  void layoutBelow();

  // The pieces, for the owner and tests.
  HalvexBarPopup* popup() const { return popup_.get(); }
  NSTextField* titleLabel() const { return title_.get(); }
  NSTextField* nameField() const { return name_.get(); }
  NSTextField* profileNameField() const { return profile_name_.get(); }
  NSTextField* hintLabel() const { return hint_.get(); }
  NSButton* iconCell(int index) const;
  HalvexColorSwatch* swatch(int index) const;
  NSPopUpButton* profilePopUp() const { return profile_popup_.get(); }
  NSButton* createButton() const { return create_.get(); }
  NSButton* cancelButton() const { return cancel_.get(); }
  NSButton* manageLink() const { return manage_link_.get(); }
  int icon() const { return icon_; }
  const std::string& color() const { return color_; }

  // NSObject: the actions of the form's controls.
  bool performAction(SEL action, NSObject* sender) override;

  // NSTextFieldDelegate:
  void controlTextDidChange(const NSNotification& note) override;
  bool controlTextViewDoCommandBySelector(NSControl* control,
                                          NSTextView* text_view,
                                          SEL command) override;

 private:
  void Rebuild(const ShellSpaceForm& form);

  mac::Strong<HalvexBarPopup> popup_;
  Chosen chosen_;
  base::RepeatingClosure manage_;
  std::vector<ShellNewSpaceProfile> profiles_;
  mac::Strong<NSTextField> title_;
  mac::Strong<NSTextField> name_;
  mac::Strong<NSTextField> profile_name_;
  mac::Strong<NSTextField> hint_;
  std::vector<mac::Strong<NSButton>> icon_cells_;
  std::vector<mac::Strong<HalvexColorSwatch>> swatches_;
  mac::Strong<NSPopUpButton> profile_popup_;
  mac::Strong<NSButton> create_;
  mac::Strong<NSButton> cancel_;
  mac::Strong<NSButton> manage_link_;
  double below_top_ = 0;
  int icon_ = 0;
  std::string color_;
  std::string space_id_;
  std::string kept_icon_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SPACE_FORM_MAC_H_
