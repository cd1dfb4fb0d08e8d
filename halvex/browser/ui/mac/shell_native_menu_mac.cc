/*
 * Turns a tree of ShellContextMenuItem records into an NSMenu tree. FillNativeMenu measures the
 * titles of one level and then adds its items; MakeNativeMenuItem calls it again for a submenu, so
 * the recursion follows the nesting of the records. A command item carries a HalvexMenuChoice
 * holding its own copy of the command, argument and callback, so the records can go away once the
 * menu is built. When the item is chosen, performAction receives the selector and choose runs the
 * callback.
 */
#include "halvex/browser/ui/mac/shell_native_menu_mac.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_attributed_string.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_text.h"

namespace halvex {

namespace {

// The values of ShellContextMenuItem::kind that are handled here; any other value takes the
// default branch in MakeNativeMenuItem.
constexpr int kSeparatorKind = 1;
constexpr int kSubmenuKind = 2;
constexpr int kDisabledKind = 3;
constexpr int kCommandKind = 0;

SEL ChooseSelector() {
  static const SEL selector("choose:");
  return selector;
}

mac::Strong<NSMenu> NewMenu() {
  mac::Strong<NSMenu> menu = mac::Make<NSMenu>(u"");
  // With automatic enabling on, AppKit works out the enabled state itself and would override the
  // setEnabled calls made for each item.
  menu->setAutoenablesItems(false);
  return menu;
}

double WidestTitle(const std::vector<ShellContextMenuItem>& items,
                   const NSFont& font) {
  double widest = 0;
  for (const ShellContextMenuItem& item : items) {
    // A separator is measured as empty text, so a title it happens to carry can't push the
    // shortcut column out. The conditional yields a temporary string, which the const reference
    // keeps alive for the iteration.
    const std::u16string& title =
        item.kind == kSeparatorKind ? std::u16string() : item.title;
    widest = std::max(widest, std::ceil(mac::SizeOfText(title, font).width));
  }
  return widest;
}

}  // namespace

HalvexMenuChoice::HalvexMenuChoice(std::string command,
                                   std::string arg,
                                   ShellMenuChosenCallback chosen)
    : command_(std::move(command)),
      arg_(std::move(arg)),
      chosen_(std::move(chosen)) {}

HalvexMenuChoice::~HalvexMenuChoice() = default;

void HalvexMenuChoice::choose(NSObject* sender) {
  if (chosen_) {
    chosen_.Run(command_, arg_);
  }
}

bool HalvexMenuChoice::performAction(SEL action, NSObject* sender) {
  if (action == ChooseSelector()) {
    // The callback may drop the menu that holds this choice.
    mac::Strong<NSObject> self(this);
    choose(sender);
    return true;
  }
  return NSObject::performAction(action, sender);
}

mac::Strong<NSMenu> BuildNativeMenu(
    const std::vector<ShellContextMenuItem>& items,
    const ShellMenuChosenCallback& chosen,
    const ShellMenuImageSource& image_source) {
  // Null is for the top level alone. An empty submenu goes straight to FillNativeMenu and still
  // becomes a menu, under a disabled item.
  if (items.empty()) {
    return nullptr;
  }
  mac::Strong<NSMenu> menu = NewMenu();
  FillNativeMenu(menu.get(), items, chosen, image_source);
  return menu;
}

void FillNativeMenu(NSMenu* menu,
                    const std::vector<ShellContextMenuItem>& items,
                    const ShellMenuChosenCallback& chosen,
                    const ShellMenuImageSource& image_source) {
  const NSFont font = NSFont::menuFontOfSize(0);
  // Needed before the first item is made, because each shortcut's tab stop depends on the whole
  // level.
  const double widest = WidestTitle(items, font);
  for (const ShellContextMenuItem& item : items) {
    if (item.kind == kSeparatorKind) {
      menu->addItem(NSMenuItem::separatorItem());
      // Skips the alternates too, so those of a separator are dropped.
      continue;
    }
    menu->addItem(MakeNativeMenuItem(item, font, chosen, image_source, widest));
    for (const ShellContextMenuItem& alternate : item.alternates) {
      mac::Strong<NSMenuItem> shown =
          MakeNativeMenuItem(alternate, font, chosen, image_source, widest);
      // AppKit swaps an alternate with the item it follows, so alternates are added directly after
      // theirs. Alternates of an alternate aren't read.
      shown->setAlternate(true);
      shown->setKeyEquivalentModifierMask(NSEventModifierFlagOption);
      menu->addItem(std::move(shown));
    }
  }
}

mac::Strong<NSMenuItem> MakeNativeMenuItem(
    const ShellContextMenuItem& item,
    const NSFont& font,
    const ShellMenuChosenCallback& chosen,
    const ShellMenuImageSource& image_source,
    double widest_title) {
  mac::Strong<NSMenuItem> shown = mac::Make<NSMenuItem>(item.title);
  switch (item.kind) {
    case kCommandKind: {
      mac::Strong<HalvexMenuChoice> choice =
          mac::Make<HalvexMenuChoice>(item.command, item.arg, chosen);
      shown->setTarget(choice.get());
      shown->setActionSelector(ChooseSelector());
      // Hands over the strong reference and empties `choice`, so the target has to be set before
      // this.
      shown->setRepresentedObject(mac::Strong<NSObject>(std::move(choice)));
      shown->setEnabled(item.enabled);
      break;
    }
    case kSubmenuKind: {
      mac::Strong<NSMenu> submenu = NewMenu();
      FillNativeMenu(submenu.get(), item.submenu, chosen, image_source);
      // Read before the submenu is moved away. Separators count, so a submenu holding one
      // separator stays enabled.
      const bool has_items = submenu->numberOfItems() > 0;
      shown->setSubmenu(std::move(submenu));
      shown->setEnabled(item.enabled && has_items);
      break;
    }
    case kDisabledKind:
      shown->setEnabled(false);
      break;
    default:
      break;
  }
  shown->setState(item.check_mark ? NSControlStateValueOn
                                  : NSControlStateValueOff);
  if (!item.tooltip.empty()) {
    shown->setToolTip(item.tooltip);
  }
  if (image_source && !item.icon.empty()) {
    shown->setImage(image_source.Run(item));
  }
  NSAttributedString title;
  if (!item.shortcut.empty()) {
    NSParagraphStyle style;
    // With a widest title of 120 points the right-aligned stop is at 120 + 90 = 210, the same for
    // every shortcut on this level.
    style.tabStops.push_back(
        NSTextTab{NSTextAlignmentRight, widest_title + kNativeMenuShortcutGap});
    title = NSAttributedString(item.title + u"\t", font, NSColor::labelColor(),
                               style);
    title.appendAttributedString(NSAttributedString(
        item.shortcut, font, NSColor::tertiaryLabelColor(), style));
  }
  if (item.destructive) {
    if (title.empty()) {
      title = NSAttributedString(item.title, font);
    }
    // The range stops at the title's length: for "Close" it is 0 to 5, leaving the tab at index 5
    // and the shortcut in their own colours.
    title.addColor(NSColor::systemRedColor(), 0, item.title.size());
  }
  if (!title.empty()) {
    shown->setAttributedTitle(std::move(title));
  }
  return shown;
}

}  // namespace halvex
