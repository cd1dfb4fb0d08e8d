/*
 * Turns the entries of one ShellMainMenuSource into native menu items and sends the chosen ones
 * back to it. InstallMacMainMenu() stores the source in state shared by the whole process, moves
 * the old Edit item to a new bar and gives each other top menu a controller; BuildShellDockMenu()
 * depends on that stored source and so has to come later. When a menu is about to open,
 * menuNeedsUpdate() leads to refresh(), which compares a signature of the entries with the last
 * one before it replaces items. itemFor() settles where a click goes: to the command dispatcher,
 * to a system selector, or through runEntry() to the source.
 */
#include "halvex/browser/ui/mac/shell_mac_main_menu.h"

#include <string_view>
#include <utility>

#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/ui/cocoa/main_menu_builder.h"
#include "halvex/browser/ui/mac/shell_space_icons_mac.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_workspace.h"
#include "ui/base/accelerators/platform_accelerator_cocoa.h"
#include "ui/base/cocoa/command_dispatcher.h"

namespace halvex {

namespace {

// Tags the system knows the menu bar's items by.
constexpr std::pair<std::string_view, int> kTopMenuTags[] = {
    {"app", 57325},
    {"file", 57326},
    {"window", 57321},
    {"help", 57330},
};

// An inset of 1 on each side of the 16 by 16 image leaves a plate of 14 by 14, centred on (8, 8).
constexpr double kBadgeSize = 16;
constexpr double kBadgeInset = 1;
constexpr double kBadgeRadius = 4;
constexpr double kBadgeFontSize = 9;

// Section headers are the system's own from macOS 14.
constexpr int kSectionHeaderMacOS = 14;

// Maps the name after the "sys:" prefix to a selector, its receiver and a tag. For kFirstResponder
// itemFor() sets no target, so AppKit looks for the receiver along the responder chain.
struct SystemAction {
  std::string_view name;
  enum class Target { kApplication, kDelegate, kFirstResponder } target;
  const char* selector;
  int tag;
};

constexpr SystemAction kSystemActions[] = {
    {"hide", SystemAction::Target::kApplication, "hide:", 44003},
    {"quit", SystemAction::Target::kApplication, "terminate:", 34031},
    {"hide_others", SystemAction::Target::kApplication,
     "hideOtherApplications:", 0},
    {"show_all", SystemAction::Target::kApplication,
     "unhideAllApplications:", 0},
    {"preferences", SystemAction::Target::kDelegate, "showPreferences:", 40015},
    {"minimize", SystemAction::Target::kFirstResponder,
     "performMiniaturize:", 34046},
    {"zoom", SystemAction::Target::kFirstResponder, "performZoom:", 0},
    {"fullscreen", SystemAction::Target::kFirstResponder,
     "toggleFullScreen:", 34030},
    {"front", SystemAction::Target::kApplication, "arrangeInFront:", 0},
};

// Has to stay an array: itemFor() takes its length with sizeof, which on a pointer would give the
// pointer's size.
constexpr char kSystemPrefix[] = "sys:";
constexpr char kServicesName[] = "services";

// One per process. The source is not owned and must outlive the controllers, each of which keeps
// its own pointer to it. The controllers hold their menus weakly, so the menus live through the
// bar or through whoever asked for the Dock menu.
struct MenuBarState {
  ShellMainMenuSource* source = nullptr;
  // Exists once the menu bar is installed.
  std::optional<std::vector<mac::Strong<HalvexMainMenu>>> top_menus;
  mac::Strong<HalvexMainMenu> dock;
};

MenuBarState& State() {
  static base::NoDestructor<MenuBarState> state;
  return *state;
}

const SEL& RunEntrySelector() {
  static const SEL selector("runEntry:");
  return selector;
}

// The item lets go of the Services menu, so that it can hang elsewhere.
void LetGoOfServices(NSMenuItem* item) {
  if (item->submenu() && item->submenu() == NSApp->servicesMenu()) {
    item->setSubmenu(nullptr);
  }
}

// 42 becomes "42;".
void AppendNumber(int64_t value, std::string* out) {
  out->append(base::NumberToString(value));
  out->push_back(';');
}

// The length counts code units, not bytes: u"ab" gives "2;" and then four bytes. The bytes go in
// as they lie in memory, so a signature is good for comparing within the process, not for storing
// or showing.
template <typename String>
void AppendText(const String& text, std::string* out) {
  AppendNumber(static_cast<int64_t>(text.size()), out);
  out->append(reinterpret_cast<const char*>(text.data()),
              text.size() * sizeof(typename String::value_type));
}

bool IsDark(const NSAppearance& appearance) {
  return appearance.dark;
}

// The drawing code runs when the image is drawn, not here, so it picks light or dark at that
// moment. The badge and color are bound as copies, since the entry they came from may be gone by
// then.
NSImage BadgeImage(const std::u16string& badge, const std::string& color) {
  return NSImage::imageWithSize(
      {kBadgeSize, kBadgeSize}, /*flipped=*/false,
      base::BindRepeating(
          [](const std::u16string& badge, const std::string& color,
             NSRect rect) {
            const NSAppearance appearance = IsDark(NSApp->effectiveAppearance())
                                                ? NSAppearance::DarkAqua()
                                                : NSAppearance::Aqua();
            NSColor fill = SpaceColor(color, appearance);
            // A color that SpaceColor() cannot resolve falls back to the system accent, so the
            // white text still has a plate behind it.
            if (fill.IsNull()) {
              fill = NSColor::controlAccentColor();
            }
            NSGraphicsContext::currentContext()->setFillColor(fill);
            const NSRect plate = NSInsetRect(rect, kBadgeInset, kBadgeInset);
            NSBezierPath::bezierPathWithRoundedRect(plate, kBadgeRadius,
                                                    kBadgeRadius)
                .fill();
            NSTextAttributes attributes;
            attributes.font = NSFont::boldSystemFontOfSize(kBadgeFontSize);
            attributes.color = NSColor::whiteColor();
            attributes.lineBreak = NSLineBreakByClipping;
            const NSSize size = mac::SizeOfText(badge, attributes.font);
            // Centres the text on the plate: text 10 wide starts at x = 8 - 5 = 3.
            mac::DrawTextAtPoint(badge, attributes,
                                 {NSMidX(plate) - size.width / 2,
                                  NSMidY(plate) - size.height / 2});
            return true;
          },
          badge, color));
}

}  // namespace

void AppendShellMenuSignature(const std::vector<ShellMenuEntry>& entries,
                              std::string* out) {
  // Every field is a number closed by ';' or a text preceded by its length,
  // and children by their count, so no title or id can pass for a field
  // boundary.
  AppendNumber(static_cast<int64_t>(entries.size()), out);
  for (const ShellMenuEntry& entry : entries) {
    AppendNumber(entry.kind, out);
    AppendText(entry.title, out);
    AppendNumber(entry.command_id, out);
    AppendText(entry.id, out);
    AppendText(entry.argument, out);
    AppendNumber(entry.accelerator.key_code(), out);
    AppendNumber(entry.accelerator.modifiers(), out);
    // Three flags share one number: enabled and checked give 3, a disabled alternate gives 4.
    AppendNumber((entry.enabled ? 1 : 0) | (entry.checked ? 2 : 0) |
                     (entry.alternate ? 4 : 0),
                 out);
    AppendText(entry.icon, out);
    AppendText(entry.color, out);
    // An entry without children adds "0;" here, so a nested list always states its length, and
    // moving an entry from child to sibling changes the signature.
    AppendShellMenuSignature(entry.children, out);
  }
}

std::string ShellMenuSignature(const std::vector<ShellMenuEntry>& entries) {
  std::string signature;
  AppendShellMenuSignature(entries, &signature);
  return signature;
}

HalvexMenuEntry::HalvexMenuEntry(const ShellMenuEntry& entry) : entry_(entry) {}

HalvexMainMenu::HalvexMainMenu(ShellMainMenuSource* source,
                               std::string top,
                               NSMenu* menu)
    : source_(source), top_(std::move(top)), menu_(menu) {
  // Without a menu the controller is inert: refresh() finds nothing to lock and returns.
  if (menu) {
    menu->setDelegate(this);
  }
}

HalvexMainMenu::~HalvexMainMenu() = default;

void HalvexMainMenu::refresh() {
  mac::Strong<NSMenu> menu = menu_.Lock();
  if (!menu || !source_) {
    return;
  }
  const std::vector<ShellMenuEntry> entries = source_->MenuItems(top_);
  std::string signature = ShellMenuSignature(entries);
  // The signature is never empty, so the first refresh always builds.
  if (signature == signature_) {
    return;
  }
  signature_ = std::move(signature);
  for (const mac::Strong<NSMenuItem>& item : items_) {
    // The Services menu is shared and can hang on one item only. It must be off the old item
    // before itemFor() hangs it on a new one below.
    LetGoOfServices(item.get());
    menu->removeItem(item.get());
  }
  items_.clear();
  // By now this controller's own items are gone. In the Help menu the new ones go after what the
  // system left there: with two items remaining they start at index 2. Elsewhere they start at 0,
  // ahead of whatever the system added.
  int index = menu.get() == NSApp->helpMenu() ? menu->numberOfItems() : 0;
  for (const ShellMenuEntry& entry : entries) {
    mac::Strong<NSMenuItem> item = itemFor(entry);
    menu->insertItem(item, index++);
    items_.push_back(std::move(item));
  }
}

// The order of the checks decides: a command id wins over a "sys:" id, and either wins over
// children, which are then ignored. Calls itself for children, which belong to their submenu and
// are not listed in items_.
mac::Strong<NSMenuItem> HalvexMainMenu::itemFor(const ShellMenuEntry& entry) {
  if (entry.kind == ShellMenuEntry::kSectionHeader) {
    if (mac::MacOSMajorVersion() >= kSectionHeaderMacOS) {
      return NSMenuItem::sectionHeaderWithTitle(entry.title);
    }
    mac::Strong<NSMenuItem> header = mac::Make<NSMenuItem>(entry.title);
    header->setEnabled(false);
    return header;
  }
  if (entry.kind == ShellMenuEntry::kSeparator) {
    return NSMenuItem::separatorItem();
  }
  mac::Strong<NSMenuItem> item = mac::Make<NSMenuItem>(entry.title);
  if (entry.accelerator.key_code() != ui::VKEY_UNKNOWN) {
    std::u16string key;
    uint64_t mask = 0;
    ui::GetKeyEquivalentAndModifierMaskFromAccelerator(entry.accelerator, &key,
                                                       &mask);
    item->setKeyEquivalent(std::move(key));
    item->setKeyEquivalentModifierMask(mask);
  }
  item->setAlternate(entry.alternate);
  item->setState(entry.checked ? NSControlStateValueOn
                               : NSControlStateValueOff);
  if (!entry.icon.empty()) {
    item->setImage(BadgeImage(entry.icon, entry.color));
  }
  // 0 means no command. These items carry no entry and no target of ours: the dispatcher reads the
  // command from the tag, and runEntry() is not involved.
  if (entry.command_id != 0) {
    item->setActionSelector(ui::CommandDispatchSelector());
    item->setTag(entry.command_id);
    return item;
  }
  if (entry.id.starts_with(kSystemPrefix)) {
    // sizeof counts the closing zero, so 5 - 1 = 4 characters are cut and "sys:quit" leaves
    // "quit".
    const std::string_view name =
        std::string_view(entry.id).substr(sizeof(kSystemPrefix) - 1);
    if (name == kServicesName) {
      item->setSubmenu(mac::Strong<NSMenu>(NSApp->servicesMenu()));
      return item;
    }
    for (const SystemAction& action : kSystemActions) {
      if (action.name != name) {
        continue;
      }
      item->setActionSelector(SEL(action.selector));
      item->setTag(action.tag);
      if (action.target == SystemAction::Target::kApplication) {
        item->setTarget(NSApp->applicationTarget());
      } else if (action.target == SystemAction::Target::kDelegate) {
        item->setTarget(NSApp->delegate());
      }
      break;
    }
    // A name that is not in the table ends here too, as an item with a title but no action.
    return item;
  }
  if (!entry.children.empty()) {
    mac::Strong<NSMenu> submenu = mac::Make<NSMenu>(entry.title);
    for (const ShellMenuEntry& child : entry.children) {
      submenu->addItem(itemFor(child));
    }
    item->setSubmenu(std::move(submenu));
    // An enabled parent only opens its submenu and needs no action. A disabled one goes on to
    // carry its entry, so that validateMenuItem() can answer false for it.
    if (entry.enabled) {
      return item;
    }
  }
  item->setTarget(this);
  item->setActionSelector(RunEntrySelector());
  item->setRepresentedObject(mac::Make<HalvexMenuEntry>(entry));
  return item;
}

void HalvexMainMenu::runEntry(NSMenuItem* sender) {
  auto* carried =
      sender ? dynamic_cast<HalvexMenuEntry*>(sender->representedNSObject())
             : nullptr;
  if (!carried || !source_) {
    return;
  }
  // The item may go while the entry runs.
  mac::Strong<HalvexMenuEntry> hold(carried);
  source_->RunEntry(hold->entry());
}

bool HalvexMainMenu::validateMenuItem(NSMenuItem* item) {
  auto* carried =
      item ? dynamic_cast<HalvexMenuEntry*>(item->representedNSObject())
           : nullptr;
  return carried && carried->entry().enabled;
}

void HalvexMainMenu::menuNeedsUpdate(NSMenu* menu) {
  refresh();
}

// Claims only the selector itemFor() sets on entry items. A sender that is not a menu item becomes
// null in the cast, which runEntry() ignores.
bool HalvexMainMenu::performAction(SEL action, NSObject* sender) {
  if (action != RunEntrySelector()) {
    return false;
  }
  runEntry(dynamic_cast<NSMenuItem*>(sender));
  return true;
}

void InstallMacMainMenu(ShellMainMenuSource* source) {
  MenuBarState& state = State();
  if (!source || state.top_menus) {
    return;
  }
  state.source = source;
  // Set before any menu is built and kept even if the source has no top menus, as this, not the
  // source, is what blocks a second install.
  state.top_menus.emplace();

  mac::Strong<NSMenu> old_bar(NSApp->mainMenu());
  mac::Strong<NSMenuItem> edit;
  if (old_bar) {
    // Held strongly, because removing the item from the old bar could otherwise drop its last
    // reference before the new bar takes it.
    edit = mac::Strong<NSMenuItem>(old_bar->itemWithTag(chrome::kEditMenuTag));
  }
  if (edit) {
    old_bar->removeItem(edit.get());
    if (NSMenu* edit_menu = edit->submenu()) {
      for (int i = 0; i < edit_menu->numberOfItems(); ++i) {
        NSMenu* submenu = edit_menu->itemAtIndex(i)->submenu();
        NSMenuItem* dictation =
            submenu ? submenu->itemWithTag(chrome::kStartDictationTag)
                    : nullptr;
        if (!dictation) {
          continue;
        }
        // Taken before the removal, after which the same index names the item that followed: with
        // dictation at 3 and a separator at 4, the separator moves to 3 and goes as well.
        const int at = submenu->indexOfItem(dictation);
        submenu->removeItem(dictation);
        if (NSMenuItem* next = submenu->itemAtIndex(at);
            next && next->isSeparatorItem()) {
          submenu->removeItem(next);
        }
      }
    }
  }
  if (old_bar) {
    // Frees the Services menu from the old bar before the refresh() calls below may hang it in the
    // new one. The search covers the direct items of each top menu.
    for (int i = 0; i < old_bar->numberOfItems(); ++i) {
      NSMenu* submenu = old_bar->itemAtIndex(i)->submenu();
      for (int j = 0; submenu && j < submenu->numberOfItems(); ++j) {
        LetGoOfServices(submenu->itemAtIndex(j));
      }
    }
  }

  mac::Strong<NSMenu> bar = mac::Make<NSMenu>(u"");
  for (const ShellTopMenu& top : source->TopMenus()) {
    // The Edit menu keeps the platform's items and gets no controller. Its place in the bar comes
    // from the source; if the old bar had none, it is left out.
    if (top.id == "edit") {
      if (edit) {
        bar->addItem(edit);
      }
      continue;
    }
    NSMenuItem* item = bar->addItemWithTitle(top.title);
    for (const auto& [id, tag] : kTopMenuTags) {
      if (id == top.id) {
        item->setTag(tag);
      }
    }
    item->setSubmenu(mac::Make<NSMenu>(top.title));
    NSMenu* submenu = item->submenu();
    // The Help menu must be registered before refresh() runs, which compares against
    // NSApp->helpMenu() to choose where to insert.
    if (top.id == "window") {
      NSApp->setWindowsMenu(submenu);
    } else if (top.id == "help") {
      NSApp->setHelpMenu(submenu);
    }
    mac::Strong<HalvexMainMenu> controller =
        mac::Make<HalvexMainMenu>(source, top.id, submenu);
    // Filled at once while the main loop runs. At browser start, before the
    // loop and the services the entries are read from exist, each menu
    // fills when it first opens.
    if (base::SequencedTaskRunner::HasCurrentDefault()) {
      controller->refresh();
    }
    state.top_menus->push_back(std::move(controller));
  }
  NSApp->setMainMenu(std::move(bar));
}

ShellMainMenuSource* GetInstalledMacMainMenuSource() {
  return State().source;
}

mac::Strong<NSMenu> BuildShellDockMenu() {
  MenuBarState& state = State();
  if (!state.source) {
    return nullptr;
  }
  mac::Strong<NSMenu> menu = mac::Make<NSMenu>(u"");
  menu->setAutoenablesItems(true);
  // A new controller has an empty signature, so the refresh below always builds. It holds the menu
  // weakly; the returned reference keeps the menu alive.
  state.dock = mac::Make<HalvexMainMenu>(state.source, "dock", menu.get());
  state.dock->refresh();
  return menu;
}

void UpdatePlatformWindowMenu(views::Widget* widget,
                              ShellMainMenuSource* source) {}

// The result is a reference, so before an install it needs a lasting empty list to refer to. After
// an install it refers to the live list, which ResetMacMainMenuForTesting() destroys.
const std::vector<mac::Strong<HalvexMainMenu>>& GetMacTopMenusForTesting() {
  static base::NoDestructor<std::vector<mac::Strong<HalvexMainMenu>>> none;
  return State().top_menus ? *State().top_menus : *none;
}

HalvexMainMenu* GetMacDockMenuForTesting() {
  return State().dock.get();
}

void ResetMacMainMenuForTesting() {
  MenuBarState& state = State();
  state.source = nullptr;
  state.top_menus.reset();
  state.dock = nullptr;
  NSApp->setMainMenu(nullptr);
}

}  // namespace halvex
