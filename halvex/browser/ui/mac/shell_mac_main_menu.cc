#include "halvex/browser/ui/mac/shell_mac_main_menu.h"

#include <utility>

#include "base/functional/bind.h"

#include "mac/appkit/ns_application.h"

namespace halvex {

namespace {

ShellMainMenuSource*& InstalledSource() {
  static ShellMainMenuSource* source = nullptr;
  return source;
}

}  // namespace

void InstallMacMainMenu(ShellMainMenuSource* source) {
  if (InstalledSource() || !source) {
    return;
  }
  InstalledSource() = source;
  mac::Strong<NSMenu> menu_bar = mac::Make<NSMenu>(u"");
  for (const ShellTopMenu& top : source->TopMenus()) {
    NSMenuItem* item = menu_bar->addItemWithTitle(top.title);
    item->setRepresentedObject(top.id);
    item->setSubmenu(mac::Make<NSMenu>(top.title));
  }
  NSApplication::sharedApplication()->setMainMenu(std::move(menu_bar));
}

ShellMainMenuSource* GetInstalledMacMainMenuSource() {
  return InstalledSource();
}

void UpdateMacTopMenu(NSMenu* menu) {
  ShellMainMenuSource* source = InstalledSource();
  if (!source || !menu || !menu->supermenuItem()) {
    return;
  }
  menu->removeAllItems();
  AppendMacMenuEntries(
      source->MenuItems(menu->supermenuItem()->representedObject()), menu);
}

mac::Strong<NSMenu> BuildShellDockMenu() {
  ShellMainMenuSource* source = InstalledSource();
  if (!source) {
    return nullptr;
  }
  mac::Strong<NSMenu> menu = mac::Make<NSMenu>(u"");
  menu->setAutoenablesItems(true);
  AppendMacMenuEntries(source->MenuItems("dock"), menu.get());
  return menu;
}

void AppendMacMenuEntries(const std::vector<ShellMenuEntry>& entries,
                          NSMenu* menu) {
  for (const ShellMenuEntry& entry : entries) {
    if (entry.kind == ShellMenuEntry::kSeparator) {
      menu->addItem(NSMenuItem::separatorItem());
      continue;
    }
    NSMenuItem* item = menu->addItemWithTitle(entry.title, entry.command_id);
    item->setRepresentedObject(entry.id);
    item->setEnabled(entry.enabled && entry.kind == ShellMenuEntry::kItem);
    // The product's own entries run through the source; platform commands
    // and "sys:" entries are carried out by the native layer.
    if (entry.command_id == 0 && !entry.id.empty() &&
        !entry.id.starts_with("sys:") && entry.children.empty()) {
      item->setAction(base::BindRepeating(
          [](const ShellMenuEntry& entry) {
            if (ShellMainMenuSource* source = InstalledSource()) {
              source->RunEntry(entry);
            }
          },
          entry));
    }
    if (!entry.children.empty()) {
      mac::Strong<NSMenu> submenu = mac::Make<NSMenu>(entry.title);
      AppendMacMenuEntries(entry.children, submenu.get());
      item->setSubmenu(std::move(submenu));
    }
  }
}

void ResetMacMainMenuForTesting() {
  InstalledSource() = nullptr;
  NSApplication::sharedApplication()->setMainMenu(nullptr);
}

}  // namespace halvex
