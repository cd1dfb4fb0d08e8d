/*
 * Exercises the shell's menu bar and Dock menu on an AppKit that can be reset, with entries from a
 * source the test owns. A test fills the source's menus, installs the bar, then reads back the
 * items built from them. Calling menuWillOpen stands for the user opening a menu: the menu
 * compares the source's current entries with those it was built from and rebuilds if they differ.
 * Running an item ends in the source's record, or for system ids in the application or its
 * delegate. Installation works once per process, so the fixture resets it around each test.
 */
#include "halvex/browser/ui/mac/shell_mac_main_menu.h"

#include <map>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "chrome/browser/ui/cocoa/main_menu_builder.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/test/event_generator.h"
#include "ui/base/cocoa/command_dispatcher.h"

namespace halvex {
namespace {

// Leaves the other fields at their defaults, so a test sets by hand only the fields it checks.
ShellMenuEntry Item(std::u16string title, std::string id) {
  ShellMenuEntry entry;
  entry.title = std::move(title);
  entry.id = std::move(id);
  return entry;
}

// Shows up as "-" when a test lists the titles of the built menu.
ShellMenuEntry Separator() {
  ShellMenuEntry entry;
  entry.kind = ShellMenuEntry::kSeparator;
  return entry;
}

// A source whose menus the test sets; it counts what it is asked and
// records what runs.
class TestSource : public ShellMainMenuSource {
 public:
  std::vector<ShellTopMenu> TopMenus() override {
    ++top_menu_calls;
    return tops;
  }
  // Indexing the map creates an empty list for an id no test has set, so such a menu is simply
  // built without entries.
  std::vector<ShellMenuEntry> MenuItems(const std::string& top_id) override {
    return menus[top_id];
  }
  // Keeps the id and the argument in one string: id "open.left" with no argument gives
  // "open.left()", and argument "2" would give "open.left(2)".
  void RunEntry(const ShellMenuEntry& entry) override {
    ran.push_back(entry.id + "(" + entry.argument + ")");
  }
  std::vector<ShellMenuEntry> AllMenus() override { return {}; }

  // The order here is the order of the bar. The "edit" place is taken by the platform's own Edit
  // item, and is dropped when there is none.
  std::vector<ShellTopMenu> tops = {
      {"app", u"Halvex"},    {"file", u"File"},     {"edit", u"Edit"},
      {"spaces", u"Spaces"}, {"window", u"Window"}, {"help", u"Help"}};
  std::map<std::string, std::vector<ShellMenuEntry>> menus;
  std::vector<std::string> ran;
  int top_menu_calls = 0;
};

// Records what the application's delegate is sent.
class Delegate : public NSObject {
 public:
  // Accepts every selector, so whatever is sent to the delegate ends up in the log.
  bool performAction(SEL action, NSObject*) override {
    log.push_back(action.name());
    return true;
  }
  std::vector<std::string> log;
};

class ShellMacMainMenuTest : public testing::Test {
 protected:
  // The order matters: AppKit is cleared first, then the shell's installed state, and the
  // browser's bar is set last because the installation takes its Edit item from the bar it finds.
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    ResetMacMainMenuForTesting();
    NSApp->setMainMenu(chrome::BuildMainMenu());
    source_.menus["file"] = {Item(u"New Tab", "tab.new"), Separator(),
                             Item(u"Close", "tab.close")};
    source_.menus["help"] = {Item(u"Halvex Help", "help.open")};
  }
  // Undoes the setup from the shell's side first. This runs before source_ is destroyed, so no
  // installed menu is left pointing at a dead source.
  void TearDown() override {
    ResetMacMainMenuForTesting();
    mac::test::ResetAppKitForTesting();
  }

  // Null when the bar has no such item or the item has no submenu. It looks at the current bar, so
  // call it after the installation.
  static NSMenu* Top(const std::u16string& title) {
    NSMenuItem* item = NSApp->mainMenu()->itemWithTitle(title);
    return item ? item->submenu() : nullptr;
  }
  static int IndexOf(NSMenu* menu, const std::u16string& title) {
    NSMenuItem* item = menu->itemWithTitle(title);
    return item ? menu->indexOfItem(item) : -1;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestSource source_;
};

TEST_F(ShellMacMainMenuTest, InstallReplacesTheMenuBarKeepingEdit) {
  // Taken before the installation so that the pointer can show later that this very item was moved
  // into the new bar, not copied.
  NSMenuItem* platform_edit =
      NSApp->mainMenu()->itemWithTag(chrome::kEditMenuTag);
  ASSERT_TRUE(platform_edit);
  InstallMacMainMenu(&source_);
  // Fetched only now, because the installation puts a new menu in place of the browser's.
  NSMenu* bar = NSApp->mainMenu();
  EXPECT_EQ(bar->itemTitles(),
            (std::vector<std::u16string>{u"Halvex", u"File", u"Edit", u"Spaces",
                                         u"Window", u"Help"}));
  // The Edit item is the platform's own, without its dictation item and the
  // separator after it.
  EXPECT_EQ(bar->itemAtIndex(2), platform_edit);
  NSMenu* speech =
      platform_edit->submenu()->itemWithTitle(u"Speech")->submenu();
  EXPECT_EQ(speech->itemTitles(),
            (std::vector<std::u16string>{u"Start Speaking", u"Stop Speaking"}));
  // Tags and the system's menus.
  EXPECT_EQ(bar->itemAtIndex(0)->tag(), 57325);
  EXPECT_EQ(bar->itemAtIndex(1)->tag(), 57326);
  // Spaces is the one menu among those checked that carries no tag.
  EXPECT_EQ(bar->itemAtIndex(3)->tag(), 0);
  EXPECT_EQ(bar->itemAtIndex(4)->tag(), 57321);
  EXPECT_EQ(bar->itemAtIndex(5)->tag(), 57330);
  EXPECT_EQ(NSApp->windowsMenu(), Top(u"Window"));
  EXPECT_EQ(NSApp->helpMenu(), Top(u"Help"));
  // Filled at once; in Help after the system's search.
  EXPECT_EQ(Top(u"File")->itemTitles(),
            (std::vector<std::u16string>{u"New Tab", u"-", u"Close"}));
  EXPECT_EQ(Top(u"Help")->itemTitles(),
            (std::vector<std::u16string>{NSApplication::kHelpSearchTitle,
                                         u"Halvex Help"}));
  // The old menu bar let go of the Services menu.
  EXPECT_EQ(NSApp->servicesMenu()->supermenuItem(), nullptr);

  // Once per process.
  InstallMacMainMenu(&source_);
  // The same bar and a single request for the top menus show that the second call returned before
  // it asked the source for anything.
  EXPECT_EQ(NSApp->mainMenu(), bar);
  EXPECT_EQ(source_.top_menu_calls, 1);
}

TEST_F(ShellMacMainMenuTest, NullSourceAndNoEditItem) {
  // A null source installs nothing and does not use up the one installation, so the later call
  // with a real source still builds the bar.
  InstallMacMainMenu(nullptr);
  EXPECT_EQ(GetInstalledMacMainMenuSource(), nullptr);
  EXPECT_FALSE(BuildShellDockMenu());
  // Without a bar there is no platform Edit item to take over, so the six top menus of the source
  // become five titles.
  NSApp->setMainMenu(nullptr);
  InstallMacMainMenu(&source_);
  EXPECT_EQ(NSApp->mainMenu()->itemTitles(),
            (std::vector<std::u16string>{u"Halvex", u"File", u"Spaces",
                                         u"Window", u"Help"}));
}

TEST_F(ShellMacMainMenuTest, RefreshRebuildsOnlyOnChangeAndKeepsSystemItems) {
  InstallMacMainMenu(&source_);
  NSMenu* file = Top(u"File");
  // A system item the menu got on its own stays through rebuilds.
  file->addItemWithTitle(u"System");
  // Items are compared by pointer: the same object after opening means the menu was left alone, a
  // different one means it was rebuilt.
  NSMenuItem* first = file->itemAtIndex(0);
  file->menuWillOpen();
  EXPECT_EQ(file->itemAtIndex(0), first);

  // The source does not announce the change. The menu finds it the next time it opens.
  source_.menus["file"][0].title = u"New Tab Here";
  file->menuWillOpen();
  EXPECT_NE(file->itemAtIndex(0), first);
  EXPECT_EQ(file->itemTitles(),
            (std::vector<std::u16string>{u"New Tab Here", u"-", u"Close",
                                         u"System"}));
}

TEST_F(ShellMacMainMenuTest, SignatureTellsApartFieldsThatJoinAlike) {
  // Titles and ids with the characters a joined form would use as
  // separators: each pair used to sign alike.
  ShellMenuEntry a = Item(u"A\n1", "x");
  ShellMenuEntry b = Item(u"A", "\n1x");
  EXPECT_NE(ShellMenuSignature({a}), ShellMenuSignature({b}));
  ShellMenuEntry parent = Item(u"P", "p");
  // One entry with a child against two entries side by side: the nesting itself has to show in the
  // signature, even where the titles and ids read alike.
  parent.children = {Item(u"c}", "d")};
  ShellMenuEntry flat = Item(u"P", "p");
  ShellMenuEntry sibling = Item(u"c", "d");
  EXPECT_NE(ShellMenuSignature({parent}), ShellMenuSignature({flat, sibling}));
  // Braces inside a title and an id must not pass for the bounds of a list of children.
  ShellMenuEntry braces = Item(u"P{", "p}");
  EXPECT_NE(ShellMenuSignature({braces}), ShellMenuSignature({parent}));
  // Every field counts.
  const ShellMenuEntry base = Item(u"T", "t");
  // Ten copies of one entry, each then changed in a single field, so a field left out of the
  // signature fails on its own. Titles and ids are covered by the pairs above.
  std::vector<ShellMenuEntry> changed(10, base);
  changed[0].kind = ShellMenuEntry::kSectionHeader;
  changed[1].command_id = 5;
  changed[2].argument = "a";
  changed[3].accelerator = ui::Accelerator(ui::VKEY_T, ui::EF_COMMAND_DOWN);
  changed[4].enabled = false;
  changed[5].checked = true;
  changed[6].alternate = true;
  changed[7].icon = u"W";
  changed[8].color = "blue";
  changed[9].children = {base};
  for (const ShellMenuEntry& entry : changed) {
    EXPECT_NE(ShellMenuSignature({entry}), ShellMenuSignature({base}));
  }
  // Equal content in separate objects has to sign alike, or each opening would rebuild the menu.
  EXPECT_EQ(ShellMenuSignature({base}), ShellMenuSignature({Item(u"T", "t")}));
}

TEST_F(ShellMacMainMenuTest, RenamedEntriesThatSignedAlikeAreRebuilt) {
  // Synced names with a line break: the stale items would run the old
  // entries.
  source_.menus["spaces"] = {Item(u"Work\nx", "space.a")};
  source_.menus["spaces"][0].argument = "1";
  InstallMacMainMenu(&source_);
  NSMenu* spaces = Top(u"Spaces");
  // Title and id joined are "Work\nxspace.a" both before and after this change. The arguments 1
  // and 2 tell which entry an item runs.
  source_.menus["spaces"] = {Item(u"Work", "\nxspace.a")};
  source_.menus["spaces"][0].argument = "2";
  spaces->menuWillOpen();
  // An item left over from the first build would record "space.a(1)" here.
  spaces->performActionForItemAtIndex(0);
  EXPECT_EQ(source_.ran, std::vector<std::string>{"\nxspace.a(2)"});
}

TEST_F(ShellMacMainMenuTest, ItemsFromEntries) {
  ShellMenuEntry header;
  header.kind = ShellMenuEntry::kSectionHeader;
  header.title = u"Recent";
  ShellMenuEntry keyed = Item(u"Find", "find");
  keyed.accelerator =
      ui::Accelerator(ui::VKEY_F, ui::EF_COMMAND_DOWN | ui::EF_SHIFT_DOWN);
  keyed.checked = true;
  ShellMenuEntry alternate = Item(u"Find All", "find.all");
  alternate.alternate = true;
  // Carries both a system id and a platform command, to show which of the two decides the item's
  // action.
  ShellMenuEntry command = Item(u"New Window", "sys:quit");
  command.command_id = 34000;
  ShellMenuEntry badge = Item(u"Work", "space");
  badge.icon = u"W";
  // A colour name that cannot be resolved, so the badge has to fall back to the accent colour.
  badge.color = "no such colour";
  ShellMenuEntry disabled_parent = Item(u"Move To", "move");
  disabled_parent.enabled = false;
  disabled_parent.children = {Item(u"Home", "move.home")};
  ShellMenuEntry enabled_parent = Item(u"Open In", "open");
  enabled_parent.children = {Item(u"Left", "open.left")};
  source_.menus["spaces"] = {header, keyed,           alternate,     command,
                             badge,  disabled_parent, enabled_parent};

  // Runs the same entries on both sides of the version where section headers appear. The reset
  // lets the installation run again, and the version is set before it because the items are built
  // during the installation.
  for (int os : {13, 14}) {
    SCOPED_TRACE(os);
    ResetMacMainMenuForTesting();
    mac::SetMacOSMajorVersionForTesting(os);
    InstallMacMainMenu(&source_);
    NSMenu* spaces = Top(u"Spaces");
    ASSERT_EQ(spaces->numberOfItems(), 7);
    NSMenuItem* h = spaces->itemAtIndex(0);
    // From 14 on the header is a real section header; on 13 it is an ordinary item that is
    // disabled. The title is the same either way.
    EXPECT_EQ(h->isSectionHeader(), os >= 14);
    EXPECT_FALSE(h->isEnabled());
    EXPECT_EQ(h->title(), u"Recent");

    NSMenuItem* k = spaces->itemAtIndex(1);
    // The key is the lower-case letter, with Shift carried in the modifier mask and not by a
    // capital F.
    EXPECT_EQ(k->keyEquivalent(), u"f");
    EXPECT_EQ(k->keyEquivalentModifierMask(),
              NSEventModifierFlagCommand | NSEventModifierFlagShift);
    EXPECT_EQ(k->state(), NSControlStateValueOn);
    EXPECT_TRUE(spaces->itemAtIndex(2)->isAlternate());
    EXPECT_EQ(spaces->itemAtIndex(2)->keyEquivalent(), u"");

    // The platform command wins over the "sys:" id.
    NSMenuItem* c = spaces->itemAtIndex(3);
    // The command travels as the item's tag. With a null target AppKit looks for a handler along
    // the responder chain.
    EXPECT_EQ(c->actionSelector(), ui::CommandDispatchSelector());
    EXPECT_EQ(c->tag(), 34000);
    EXPECT_EQ(c->target(), nullptr);

    // The badge: a 16 x 16 plate in the accent colour with white bold text.
    const NSImage& image = spaces->itemAtIndex(4)->image();
    EXPECT_EQ(image.size(), (NSSize{16, 16}));
    EXPECT_FALSE(image.isFlipped());
    const std::vector<NSDisplayItem> drawn = image.DrawnItems();
    ASSERT_EQ(drawn.size(), 2u);
    // Items are listed in drawing order, the plate before the letter. The plate is inset by one
    // point on each side: 16 - 2 = 14.
    EXPECT_EQ(drawn[0].path.bounds(), NSMakeRect(1, 1, 14, 14));
    EXPECT_EQ(drawn[0].color, NSColor::controlAccentColor());
    EXPECT_EQ(drawn[1].text, u"W");
    EXPECT_EQ(drawn[1].font, NSFont::boldSystemFontOfSize(9));
    EXPECT_EQ(drawn[1].color, NSColor::whiteColor());

    // A disabled parent validates NO and runs nothing; an enabled one only
    // opens its submenu.
    NSMenuItem* dp = spaces->itemAtIndex(5);
    ASSERT_TRUE(dp->submenu());
    EXPECT_EQ(dp->submenu()->itemTitles(),
              std::vector<std::u16string>{u"Home"});
    // Runs the validation, which is what sets the enabled state read next.
    spaces->update();
    EXPECT_FALSE(dp->isEnabled());
    NSMenuItem* ep = spaces->itemAtIndex(6);
    EXPECT_FALSE(ep->actionSelector());
    EXPECT_TRUE(ep->isEnabled());
    // Performing either parent must leave the record empty; only the child below reaches the
    // source.
    spaces->performActionForItemAtIndex(5);
    spaces->performActionForItemAtIndex(6);
    EXPECT_TRUE(source_.ran.empty());
    ep->submenu()->performActionForItemAtIndex(0);
    EXPECT_EQ(source_.ran, std::vector<std::string>{"open.left()"});
    // The record outlives the loop pass, and the next version again expects it to start empty.
    source_.ran.clear();
  }
}

TEST_F(ShellMacMainMenuTest, SystemActionsGoToTheirTargets) {
  Delegate delegate;
  // Set before the installation, so that the items built then can take the delegate as their
  // target.
  NSApp->setDelegate(&delegate);
  // kResponder and kNone both expect a null target. They differ in the selector: a responder item
  // has one, while an item with an unknown system id has none and so does nothing.
  enum To { kApp, kDelegate, kResponder, kNone };
  const struct {
    const char* id;
    const char* selector;
    int tag;
    To target;
  } cases[] = {
      {"sys:hide", "hide:", 44003, kApp},
      {"sys:quit", "terminate:", 34031, kApp},
      {"sys:hide_others", "hideOtherApplications:", 0, kApp},
      {"sys:show_all", "unhideAllApplications:", 0, kApp},
      {"sys:preferences", "showPreferences:", 40015, kDelegate},
      {"sys:minimize", "performMiniaturize:", 34046, kResponder},
      {"sys:zoom", "performZoom:", 0, kResponder},
      {"sys:fullscreen", "toggleFullScreen:", 34030, kResponder},
      {"sys:front", "arrangeInFront:", 0, kApp},
      {"sys:", "", 0, kNone},
      {"sys:unknown", "", 0, kNone},
  };
  for (const auto& c : cases) {
    // One entry per case in table order, so the item at index i belongs to case i.
    source_.menus["app"].push_back(Item(u"x", c.id));
  }
  InstallMacMainMenu(&source_);
  NSMenu* app = Top(u"Halvex");
  ASSERT_EQ(app->numberOfItems(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].id);
    NSMenuItem* item = app->itemAtIndex(static_cast<int>(i));
    EXPECT_EQ(std::string(item->actionSelector().name()), cases[i].selector);
    EXPECT_EQ(item->tag(), cases[i].tag);
    EXPECT_EQ(item->target(), cases[i].target == kApp
                                  ? NSApp->applicationTarget()
                              : cases[i].target == kDelegate ? &delegate
                                                             : nullptr);
    // System items carry no object of their own; target, selector and tag are all they need.
    EXPECT_EQ(item->representedNSObject(), nullptr);
  }
  // Indexes 0, 1 and 4 are hide, quit and preferences: the first two must reach the application
  // and the third the delegate, with nothing run by the source.
  app->performActionForItemAtIndex(0);
  app->performActionForItemAtIndex(1);
  app->performActionForItemAtIndex(4);
  EXPECT_EQ(NSApp->SystemActionsForTesting(),
            (std::vector<std::string>{"hide:", "terminate:"}));
  EXPECT_EQ(NSApp->terminate_count(), 1);
  EXPECT_EQ(delegate.log, std::vector<std::string>{"showPreferences:"});
  EXPECT_TRUE(source_.ran.empty());
}

TEST_F(ShellMacMainMenuTest, ServicesMoveToTheNewestItem) {
  // The About entry is there to be renamed, which forces a rebuild while the Services entry stays
  // the same.
  source_.menus["app"] = {Item(u"Services", "sys:services"), Separator(),
                          Item(u"About", "about")};
  InstallMacMainMenu(&source_);
  NSMenu* app = Top(u"Halvex");
  NSMenu* services = NSApp->servicesMenu();
  EXPECT_EQ(app->itemAtIndex(0)->submenu(), services);
  EXPECT_EQ(services->supermenuItem(), app->itemAtIndex(0));
  // A menu can hang under only one item at a time, so each rebuild has to take the Services menu
  // off the old item before the new one gets it. Several rounds show that this also works on items
  // that came from a rebuild.
  for (int round = 0; round < 3; ++round) {
    // Held weakly so the test does not keep the old item alive. A raw pointer could equal a new
    // item placed at the same address.
    mac::Weak<NSMenuItem> old_item(app->itemAtIndex(0));
    // Gives "About 0", "About 1" and "About 2", so the menu differs from its last build in each
    // round.
    source_.menus["app"][2].title = u"About " + std::u16string(1, u'0' + round);
    app->menuWillOpen();
    EXPECT_NE(app->itemAtIndex(0), old_item.get());
    EXPECT_EQ(app->itemAtIndex(0)->submenu(), services);
    EXPECT_EQ(services->supermenuItem(), app->itemAtIndex(0));
    EXPECT_EQ(NSApp->servicesMenu(), services);
  }
}

TEST_F(ShellMacMainMenuTest, DockMenuIsBuiltAfreshAndOldItemsRunNothing) {
  // Nothing is installed yet, so there is no source to ask and no menu.
  EXPECT_FALSE(BuildShellDockMenu());
  source_.menus["dock"] = {Item(u"New Window", "window.new"), Separator(),
                           Item(u"Work", "dock.space")};
  InstallMacMainMenu(&source_);
  // Held strongly so that this menu is still there to be clicked after the next one has been
  // built.
  mac::Strong<NSMenu> old_dock = BuildShellDockMenu();
  ASSERT_TRUE(old_dock);
  EXPECT_EQ(old_dock->title(), u"");
  EXPECT_TRUE(old_dock->autoenablesItems());
  EXPECT_EQ(old_dock->itemTitles(),
            (std::vector<std::u16string>{u"New Window", u"-", u"Work"}));
  mac::Strong<NSMenu> dock = BuildShellDockMenu();
  EXPECT_NE(dock, old_dock);
  // The menu's delegate is the controller of the newest Dock menu; building a menu replaces the
  // controller of the one before.
  EXPECT_EQ(GetMacDockMenuForTesting(), dock->delegate());

  // The old menu's controller is gone: its items run nothing.
  old_dock->performActionForItemAtIndex(2);
  EXPECT_TRUE(source_.ran.empty());
  dock->performActionForItemAtIndex(2);
  EXPECT_EQ(source_.ran, std::vector<std::string>{"dock.space()"});

  // Validation follows the entries.
  source_.menus["dock"][0].enabled = false;
  dock->menuWillOpen();
  EXPECT_FALSE(dock->itemAtIndex(0)->isEnabled());
  EXPECT_TRUE(dock->itemAtIndex(2)->isEnabled());
  // Performing a disabled item runs nothing, so the record keeps its single entry from before.
  dock->performActionForItemAtIndex(0);
  EXPECT_EQ(source_.ran.size(), 1u);
}

TEST_F(ShellMacMainMenuTest, HugeMenusBuildAndRefresh) {
  // 1 MB titles with line breaks and braces, 5,000 entries, 30 deep.
  const std::u16string huge(1 << 19, u'{');
  std::vector<ShellMenuEntry> entries;
  for (int i = 0; i < 5000; ++i) {
    entries.push_back(Item(i == 0 ? huge + u"\n}" : u"e", "id"));
  }
  ShellMenuEntry deep = Item(u"leaf", "leaf");
  // Wraps the leaf from the inside out, so the last value of deep is the outermost of 30 levels.
  for (int i = 0; i < 30; ++i) {
    ShellMenuEntry parent = Item(u"level", "level");
    parent.children = {deep};
    deep = parent;
  }
  entries.push_back(deep);
  source_.menus["spaces"] = entries;
  InstallMacMainMenu(&source_);
  NSMenu* spaces = Top(u"Spaces");
  EXPECT_EQ(spaces->numberOfItems(), 5001);
  NSMenu* menu = spaces->itemAtIndex(5000)->submenu();
  // The submenu taken above is the first level, so 29 more steps reach the thirtieth, which holds
  // the leaf. The loop stops early on a missing submenu, and the assertion after it then fails.
  for (int i = 0; i < 29 && menu; ++i) {
    menu = menu->itemAtIndex(0)->submenu();
  }
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->itemTitles(), std::vector<std::u16string>{u"leaf"});
  NSMenuItem* first = spaces->itemAtIndex(0);
  // Nothing has changed, so even a menu of this size must sign the same twice and keep its items.
  spaces->menuWillOpen();
  EXPECT_EQ(spaces->itemAtIndex(0), first);
}

}  // namespace
}  // namespace halvex
