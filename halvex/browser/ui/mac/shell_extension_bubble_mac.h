// The card under a pane bar's extensions button before and after an
// extension install: the confirm form lists what the extension may do and
// asks to add it; the info form says it was installed and offers to pin it
// or open its settings. Both share one popup, so an accepted confirmation
// turns into the installed notice in place.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_EXTENSION_BUBBLE_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_EXTENSION_BUBBLE_MAC_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/ui/mac/shell_bar_popup_mac.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_scroll_view.h"
#include "mac/foundation/ns_object.h"

class NSView;

namespace halvex {

class HalvexExtensionInstalledBubble : public NSObject {
 public:
  using ExtensionCallback =
      base::RepeatingCallback<void(const std::string& extension_id)>;
  // Whether the answer was taken; an accepted confirmation turns to its
  // installing state only then.
  using Confirm = base::RepeatingCallback<bool(const std::string& extension_id,
                                               bool accepted)>;

  static constexpr double kInfoWidth = 300;
  static constexpr double kConfirmWidth = 320;

  HalvexExtensionInstalledBubble();
  ~HalvexExtensionInstalledBubble() override;

  void setPin(ExtensionCallback pin) { pin_ = std::move(pin); }
  void setManage(ExtensionCallback manage) { manage_ = std::move(manage); }
  void setConfirm(Confirm confirm) { confirm_ = std::move(confirm); }

  virtual void showUnder(NSView* anchor,
                         const ShellExtensionInstalledInfo& info);
  // A confirmation for the extension whose form is open and waiting
  // refreshes the form in place and answers nothing; any other closes the
  // card first, answering a waiting confirmation with false.
  virtual void showUnder(NSView* anchor, const ShellExtensionConfirm& confirm);
  virtual void iconChanged();
  virtual void close();

  // The steps behind the forms.
  void showConfirmViews(bool confirm);
  void acceptConfirm();
  void popupClosed();
  // Lays out the icon, title and text between `x0` and `x1`; returns the y
  // below them.
  double layoutTopRowFrom(double x0, double x1);

  HalvexBarPopup* popup() const { return popup_.get(); }
  const std::string& extensionId() const { return id_; }
  bool managing() const { return managing_; }
  bool confirming() const { return confirming_; }
  bool adding() const { return adding_; }
  NSImageView* iconView() const { return icon_view_.get(); }
  NSTextField* title() const { return title_.get(); }
  NSTextField* text() const { return text_.get(); }
  HalvexPanelButton* ok() const { return ok_.get(); }
  HalvexPanelButton* pinButton() const { return pin_button_.get(); }
  NSTextField* heading() const { return heading_.get(); }
  NSScrollView* list() const { return list_.get(); }
  HalvexFlippedView* listDocument() const { return list_doc_.get(); }
  HalvexPanelButton* cancel() const { return cancel_.get(); }
  HalvexPanelButton* add() const { return add_.get(); }

 protected:
  const ExtensionCallback& pin() const { return pin_; }
  const ExtensionCallback& manage() const { return manage_; }
  const Confirm& confirm() const { return confirm_; }

 private:
  void PinPressed();
  void SetIcon(const gfx::Image& icon, bool keep_when_empty);
  // Rebuilds the permission list; returns its document's height.
  double BuildList(const std::vector<ShellExtensionConfirmLine>& lines);
  // The list's room on the screen under the anchor.
  double RoomUnder(NSView* anchor) const;

  ExtensionCallback pin_;
  ExtensionCallback manage_;
  mac::Strong<HalvexBarPopup> popup_;
  std::string id_;
  bool managing_ = false;
  gfx::Image icon_;
  mac::Strong<NSImageView> icon_view_;
  mac::Strong<NSTextField> title_;
  mac::Strong<NSTextField> text_;
  mac::Strong<HalvexPanelButton> ok_;
  mac::Strong<HalvexPanelButton> pin_button_;
  Confirm confirm_;
  bool confirming_ = false;
  bool adding_ = false;
  std::u16string adding_text_;
  mac::Strong<NSTextField> heading_;
  mac::Strong<NSScrollView> list_;
  mac::Strong<HalvexFlippedView> list_doc_;
  mac::Strong<HalvexPanelButton> cancel_;
  mac::Strong<HalvexPanelButton> add_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_EXTENSION_BUBBLE_MAC_H_
