// The extensions menu anchored under a pane bar's extensions button: a
// grid of the tab's extensions, a foldable line of the turned-off ones, a
// site-access line with Allow or Settings, and the manage and store links;
// its grid cells; the pinned extension buttons of the pane bars; and the
// badge both draw.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_EXTENSIONS_MENU_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_EXTENSIONS_MENU_MAC_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/ui/mac/shell_bar_popup_mac.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/foundation/ns_geometry.h"
#include "mac/foundation/ns_object.h"

class NSView;

namespace halvex {

// Images compare as equal when both are empty, share their pixels or hold
// the same pixels.
bool SameExtensionImage(const gfx::Image& a, const gfx::Image& b);
bool SameExtensionItem(const ShellExtensionItem& a,
                       const ShellExtensionItem& b);
bool SameExtensionsMenu(const ShellExtensionsMenu& a,
                        const ShellExtensionsMenu& b);

// Draws `image` into `rect` at `alpha`; an empty image draws a rounded
// placeholder.
void DrawExtensionIcon(const gfx::Image& image, NSRect rect, double alpha);

// The badge text over an extension's icon, in a ring of the window
// background.
class HalvexExtensionBadge : public NSView {
 public:
  explicit HalvexExtensionBadge(NSRect frame = NSRect{});

  const std::u16string& text() const { return text_; }
  uint32_t background() const { return background_; }
  uint32_t foreground() const { return foreground_; }
  void setText(const std::u16string& text,
               uint32_t background,
               uint32_t foreground);
  // The text's width rounded up plus 6 (at least 13), plus 3 for the ring,
  // by 14.
  NSSize fittingSizeWithRing() const;
  NSTextAttributes textAttributes() const;

  // NSView:
  bool isFlipped() const override { return true; }
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void drawRect(NSRect dirty) override;

 private:
  std::u16string text_;
  uint32_t background_ = 0;
  uint32_t foreground_ = 0;
};

// One cell of the menu's grid, 72 x 72.
class HalvexExtensionCell : public HalvexExtensionPressable {
 public:
  explicit HalvexExtensionCell(NSRect frame = NSRect{});

  const ShellExtensionItem& item() const { return item_; }
  void setItem(const ShellExtensionItem& item);
  NSRect iconRect() const;
  // The icon's rectangle on the screen; empty outside a window.
  NSRect iconInScreen() const;
  NSTextField* name() const { return name_.get(); }
  HalvexExtensionBadge* badge() const { return badge_.get(); }

  // NSView:
  void layout() override;
  void drawRect(NSRect dirty) override;

 private:
  ShellExtensionItem item_;
  mac::Strong<NSTextField> name_;
  mac::Strong<HalvexExtensionBadge> badge_;
};

// A pinned extension's button on a pane bar.
class HalvexExtensionButton : public HalvexExtensionPressable {
 public:
  explicit HalvexExtensionButton(NSRect frame = NSRect{});
  ~HalvexExtensionButton() override;

  // An item equal to the one shown only redraws.
  void setItem(const ShellExtensionItem& item);
  const ShellExtensionItem& item() const { return item_; }
  HalvexExtensionBadge* badge() const { return badge_.get(); }
  // Times the item changed, for tests.
  int itemChanges() const { return item_changes_; }

  // NSView:
  void layout() override;
  void drawRect(NSRect dirty) override;

 private:
  ShellExtensionItem item_;
  mac::Strong<HalvexExtensionBadge> badge_;
  int item_changes_ = 0;
};

class HalvexExtensionsMenu : public NSObject {
 public:
  // An extension's button in the menu; its screen rectangle anchors what
  // follows.
  using Clicked = base::RepeatingCallback<void(const std::string& extension_id,
                                               NSRect screen_anchor)>;
  using Command =
      base::RepeatingCallback<void(int action,
                                   const std::string& extension_id)>;

  // The codes `command` sends.
  enum Code {
    kAllow = 0,
    kSiteSettings = 1,
    kManage = 2,
    kStore = 3,
    kTurnOn = 4,
  };

  static constexpr double kWidth = 300;
  static constexpr double kCell = 72;
  static constexpr int kColumns = 4;

  HalvexExtensionsMenu();
  ~HalvexExtensionsMenu() override;

  void setClicked(Clicked clicked) { clicked_ = std::move(clicked); }
  void setContextClicked(Clicked clicked) {
    context_clicked_ = std::move(clicked);
  }
  void setCommand(Command command) { command_ = std::move(command); }

  virtual void showUnder(NSView* anchor, const ShellExtensionsMenu& menu);
  // Only while shown, and only a record that differs from the shown one.
  virtual void setMenu(const ShellExtensionsMenu& menu);
  virtual bool isShown() const;
  // The anchor while shown, else null.
  virtual NSView* button() const;
  virtual void close();

  // The steps behind the menu's clicks and layout.
  void toggleDisabled();
  void runCommand(int code, const std::string& id);
  void cellClicked(HalvexExtensionCell* cell, bool context);
  double layoutCells(std::vector<mac::Strong<HalvexExtensionCell>>* cells,
                     const std::vector<ShellExtensionItem>& items,
                     bool show,
                     double y);
  double layoutContent();

  HalvexBarPopup* popup() const { return popup_.get(); }
  const ShellExtensionsMenu& menu() const { return menu_; }
  bool unfolded() const { return unfolded_; }
  const std::vector<mac::Strong<HalvexExtensionCell>>& cells() const {
    return cells_;
  }
  const std::vector<mac::Strong<HalvexExtensionCell>>& disabledCells() const {
    return disabled_cells_;
  }
  NSTextField* emptyLabel() const { return empty_.get(); }
  HalvexPanelButton* disabledLine() const { return disabled_line_.get(); }
  NSView* separator() const { return separator_.get(); }
  NSView* notice() const { return notice_.get(); }
  NSTextField* siteTitle() const { return site_title_.get(); }
  NSTextField* siteDetail() const { return site_detail_.get(); }
  HalvexPanelButton* allow() const { return allow_.get(); }
  HalvexPanelButton* settings() const { return settings_.get(); }
  HalvexPanelButton* manage() const { return manage_.get(); }
  HalvexPanelButton* store() const { return store_.get(); }
  // Cells made so far, for measuring reuse.
  int cellsMade() const { return cells_made_; }

 protected:
  const Clicked& clicked() const { return clicked_; }
  const Clicked& contextClicked() const { return context_clicked_; }
  const Command& command() const { return command_; }

 private:
  Clicked clicked_;
  Clicked context_clicked_;
  Command command_;
  mac::Strong<HalvexBarPopup> popup_;
  ShellExtensionsMenu menu_;
  bool unfolded_ = false;
  std::vector<mac::Strong<HalvexExtensionCell>> cells_;
  std::vector<mac::Strong<HalvexExtensionCell>> disabled_cells_;
  mac::Strong<NSTextField> empty_;
  mac::Strong<HalvexPanelButton> disabled_line_;
  mac::Strong<HalvexPanelSeparator> separator_;
  mac::Strong<NSView> notice_;
  mac::Strong<NSTextField> site_title_;
  mac::Strong<NSTextField> site_detail_;
  mac::Strong<HalvexPanelButton> allow_;
  mac::Strong<HalvexPanelButton> settings_;
  mac::Strong<HalvexPanelButton> manage_;
  mac::Strong<HalvexPanelButton> store_;
  int cells_made_ = 0;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_EXTENSIONS_MENU_MAC_H_
