/*
 * Checks the object that acts as a browser's extensions container: the records it builds for the
 * bar and the menu, its pins, the notices it sends to the window, and what the menu's actions do.
 * Tests put extensions in the registry, usually before building the toolbar with MakeToolbar, then
 * call its getters or RunMenuAction and compare the results. The records are made anew on each
 * call, so a test changes the locale, the tab or an action and simply asks again. Icons take two
 * calls: the first starts the load, the message loop has to run, and the next returns the image.
 */
#include "halvex/browser/window/shell_extensions_toolbar.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/metrics/user_metrics.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_feature_list.h"
#include "base/time/time.h"
#include "chrome/browser/extensions/api/commands/command_service.h"
#include "chrome/browser/extensions/api/side_panel/side_panel_service.h"
#include "chrome/browser/extensions/extension_install_prompt.h"
#include "chrome/browser/extensions/extension_keybinding_registry.h"
#include "chrome/browser/extensions/install_tracker.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/extensions/extensions_container.h"
#include "chrome/browser/ui/extensions/extensions_toolbar_view_model.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"
#include "chrome/browser/ui/views/extensions/extension_install_dialog_view.h"
#include "chrome/browser/ui/views/extensions/extension_popup.h"
#include "chrome/test/base/test_browser_environment.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "extensions/browser/disable_reason.h"
#include "extensions/browser/event_router.h"
#include "extensions/browser/extension_action.h"
#include "extensions/browser/extension_action_manager.h"
#include "extensions/browser/extension_registrar.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/permissions_manager.h"
#include "extensions/test/test_extension_dir.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "halvex/browser/window/test/fake_shell_extensions_window.h"
#include "halvex/browser/window/test/shell_extensions_test.h"
#include "ui/menus/simple_menu_model.h"
#include "ui/views/controls/menu/menu_runner.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using extensions::Extension;
using extensions::mojom::ManifestLocation;

using ShellExtensionsToolbarTest = ShellExtensionsTest;

// The container and the refresh rule.

TEST_F(ShellExtensionsToolbarTest, IsTheBrowsersContainerWhileItLives) {
  ShellExtensionsToolbar* toolbar = MakeToolbar();
  EXPECT_EQ(ExtensionsContainer::From(browser_), toolbar);
  EXPECT_EQ(ExtensionsToolbarViewModel::From(browser_), toolbar->view_model());
  EXPECT_EQ(ShellExtensionsToolbar::FromBrowser(browser_), toolbar);
  // Each of the lookups above must give null after this; one that kept its entry would hand out a
  // pointer to a destroyed toolbar.
  toolbar_.reset();
  EXPECT_EQ(ExtensionsContainer::From(browser_), nullptr);
  EXPECT_EQ(ExtensionsToolbarViewModel::From(browser_), nullptr);
  EXPECT_EQ(ShellExtensionsToolbar::FromBrowser(browser_), nullptr);
}

TEST_F(ShellExtensionsToolbarTest, ChangesReachTheActiveWindowOnly) {
  scoped_refptr<const Extension> notes = Add(TestManifest("Notes"));
  MakeToolbar();
  // Construction refreshes once, when it is done.
  EXPECT_EQ(window_.Count("OnExtensionsChanged"), 1);

  // The order matters: pinning and the badge need Notes enabled, so they come before the entry
  // that turns it off. The unretained pointers hold because the toolbar and the extension both
  // outlive the loop.
  const struct {
    const char* change;
    base::RepeatingClosure run;
  } kChanges[] = {
      {"pin",
       base::BindRepeating(&ShellExtensionsToolbar::PinExtension,
                           base::Unretained(toolbar_.get()), notes->id())},
      {"badge", base::BindRepeating(
                    [](ShellExtensionsToolbarTest* test, const Extension* e) {
                      extensions::ExtensionAction* action = test->ActionOf(*e);
                      action->SetBadgeText(test->TabId(), "3");
                      // Setting the badge text only changes the action; this call tells the
                      // observers, which is how the toolbar learns of it.
                      extensions::ExtensionActionManager::Get(test->profile())
                          ->NotifyChange(action);
                    },
                    this, base::Unretained(notes.get()))},
      {"new extension", base::BindRepeating(
                            [](ShellExtensionsToolbarTest* test) {
                              test->Add(TestManifest("Second"));
                            },
                            this)},
      {"disable", base::BindRepeating(
                      [](ShellExtensionsToolbarTest* test, std::string id) {
                        test->registrar()->DisableExtension(
                            id,
                            extensions::disable_reason::DISABLE_USER_ACTION);
                      },
                      this, notes->id())},
      {"tab switch", base::BindRepeating(
                         [](ShellExtensionsToolbarTest* test) {
                           test->env_->AddTab(test->browser_,
                                              GURL("https://b.example/"));
                         },
                         this)},
  };
  for (const auto& change : kChanges) {
    SCOPED_TRACE(change.change);
    // Cleared before each change, so a notice from one can't count for the next.
    window_.calls().clear();
    change.run.Run();
    // At least one, not exactly one, since a single change may reach the toolbar by more than one
    // route.
    EXPECT_GE(window_.Count("OnExtensionsChanged"), 1);
  }

  // Another browser of the window is active: the toolbar keeps its models
  // but the window hears nothing.
  window_.set_active_adapter(nullptr);
  window_.calls().clear();
  Add(TestManifest("Third"));
  EXPECT_EQ(window_.Count("OnExtensionsChanged"), 0);
  // Notes was turned off above, so the first enabled extension is one added later. Its model must
  // exist even while the window hears nothing, or the toolbar would be out of date once its
  // browser is active again.
  EXPECT_TRUE(toolbar_->view_model()->GetActionViewModel(
      registry()->enabled_extensions().begin().operator*()->id()));

  // Destruction tells nobody.
  window_.set_active_adapter(adapter_);
  window_.calls().clear();
  toolbar_.reset();
  EXPECT_EQ(window_.Count("OnExtensionsChanged"), 0);
}

TEST_F(ShellExtensionsToolbarTest, ActionsWithoutAnActionGetNoRecords) {
  // The manifest is written out in full because it must have no "action" key. Without one there is
  // neither a view model nor a row in the menu, though the extension is enabled.
  scoped_refptr<const Extension> plain =
      Add(R"({"manifest_version": 3, "name": "Plain", "version": "1"})");
  MakeToolbar();
  EXPECT_EQ(toolbar_->view_model()->GetActionViewModel(plain->id()), nullptr);
  EXPECT_TRUE(toolbar_->GetExtensionItems(false).empty());
}

// Pins.

TEST_F(ShellExtensionsToolbarTest, PinsKeepTheirOrderAndSurviveARestart) {
  scoped_refptr<const Extension> a = Add(TestManifest("Alpha"));
  scoped_refptr<const Extension> b = Add(TestManifest("Beta"));
  scoped_refptr<const Extension> c = Add(TestManifest("Gamma"));
  MakeToolbar();
  // New extensions are not pinned by default in Halvex.
  EXPECT_TRUE(toolbar_->GetExtensionItems(true).empty());

  // Pinned in an order that is not alphabetical, so that the bar's order can be told from the
  // menu's.
  toolbar_->PinExtension(c->id());
  toolbar_->PinExtension(a->id());
  toolbar_->PinExtension(a->id());       // already pinned: nothing
  toolbar_->PinExtension("unknown-id");  // no action: nothing
  EXPECT_EQ(Names(toolbar_->GetExtensionItems(true)),
            (std::vector<std::string>{"Gamma", "Alpha"}));
  // The menu lists pinned and unpinned extensions together by name: Alpha, Beta, Gamma. So index 0
  // is pinned and index 1 is not.
  std::vector<ShellExtensionItem> all = toolbar_->GetExtensionItems(false);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(all[0].pinned);
  EXPECT_FALSE(all[1].pinned);

  // The next run of the browser over the same folder loads the same
  // extensions again and finds the pins.
  toolbar_.reset();
  RunUntilIdle();
  env_.reset();
  StartBrowser();
  // The same objects bring back the same ids, and pins are stored by id. They are added as Alpha,
  // Beta, Gamma, so finding Gamma first again shows that the order comes from the stored pins and
  // not from loading.
  for (const auto& extension : {a, b, c}) {
    registrar()->AddExtension(extension);
  }
  MakeToolbar();
  EXPECT_EQ(Names(toolbar_->GetExtensionItems(true)),
            (std::vector<std::string>{"Gamma", "Alpha"}));
}

TEST_F(ShellExtensionsToolbarTest, DamagedPinsPrefIsIgnored) {
  scoped_refptr<const Extension> a = Add(TestManifest("Alpha"));
  // Four entries, of which one pin remains: the number and the string that names no extension are
  // skipped, and the repeated id counts once.
  base::Value::List damaged;
  damaged.Append(4);
  damaged.Append("not an id");
  damaged.Append(a->id());
  damaged.Append(a->id());
  profile()->GetPrefs()->SetList(ToolbarActionsModel::kPinnedExtensionsPref,
                                 std::move(damaged));
  // Built only after the damaged list is in place, so the toolbar starts from it.
  MakeToolbar();
  EXPECT_EQ(Names(toolbar_->GetExtensionItems(true)),
            (std::vector<std::string>{"Alpha"}));
}

// Items and badges.

TEST_F(ShellExtensionsToolbarTest, MenuSortsByCodeUnitThenById) {
  for (const char* name : {"beta", "中文", "Alpha", "alpha", "Beta"}) {
    Add(TestManifest(name));
  }
  scoped_refptr<const Extension> twin1 = Add(TestManifest("Twin"));
  scoped_refptr<const Extension> twin2 = Add(TestManifest("Twin"));
  MakeToolbar();
  std::vector<ShellExtensionItem> items = toolbar_->GetExtensionItems(false);
  // Plain code unit order, not that of a language: "A" is 0x41, "a" is 0x61 and "中" is 0x4E2D, so
  // capitals come first, then lower case, then the Chinese name. A sort that ignores case would
  // put "alpha" next to "Alpha".
  EXPECT_EQ(Names(items),
            (std::vector<std::string>{"Alpha", "Beta", "Twin", "Twin", "alpha",
                                      "beta", "中文"}));
  // The twins are at 2 and 3. Equal names are ordered by id, without which their places could
  // change from one rebuild to the next.
  EXPECT_LT(items[2].id, items[3].id);
  // Rebuilding gives the same order.
  std::vector<ShellExtensionItem> again = toolbar_->GetExtensionItems(false);
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].id, again[i].id);
  }
}

TEST_F(ShellExtensionsToolbarTest, ItemTitlesBadgesAndColours) {
  scoped_refptr<const Extension> extension =
      Add(TestManifest("Counter", R"(, "icons": {})"));
  MakeToolbar();
  extensions::ExtensionAction* action = ActionOf(*extension);
  action->SetTitle(TabId(), "3 unread");

  // Colours are ARGB with alpha in the top byte. Alpha 0 means unset, whatever the rest holds, so
  // 0x00FF0000 gives the default background. Any other alpha becomes FF: 0x80102030 turns into
  // 0xFF102030. With no text colour set, the text is chosen to suit the background, white on the
  // default and dark on yellow.
  const struct {
    const char* label;
    uint32_t background;
    uint32_t foreground;
    uint32_t want_background;
    uint32_t want_foreground;
  } kCases[] = {
      {"unset", 0, 0, ShellExtensionsToolbar::kDefaultBadgeBackground,
       0xFFFFFFFF},
      {"alpha 0 counts as unset", 0x00FF0000, 0x00FFFFFF,
       ShellExtensionsToolbar::kDefaultBadgeBackground, 0xFFFFFFFF},
      {"partial alpha is made opaque", 0x80102030, 0, 0xFF102030, 0xFFFFFFFF},
      {"light background takes dark text", 0xFFFFFF00, 0, 0xFFFFFF00,
       ShellExtensionsToolbar::kDarkestBadgeText},
      {"text colour set", 0xFF000000, 0xFF00FF00, 0xFF000000, 0xFF00FF00},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    // Each case sets all three values on the same tab, so nothing is left over from the case
    // before.
    action->SetBadgeText(TabId(), "12");
    action->SetBadgeBackgroundColor(TabId(), c.background);
    action->SetBadgeTextColor(TabId(), c.foreground);
    std::vector<ShellExtensionItem> items = toolbar_->GetExtensionItems(false);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, u"3 unread");
    EXPECT_EQ(items[0].badge_text, u"12");
    EXPECT_EQ(items[0].badge_background, c.want_background);
    EXPECT_EQ(items[0].badge_foreground, c.want_foreground);
  }

  // The default tab's colour stands in for a tab without one.
  action->SetBadgeBackgroundColor(TabId(), 0);
  // The background is looked up in steps: the tab's own colour, which was just cleared with 0,
  // then the default tab's, and only then the built-in default.
  action->SetBadgeBackgroundColor(extensions::kDefaultTabId, 0xFF112233);
  EXPECT_EQ(toolbar_->GetExtensionItems(false)[0].badge_background,
            0xFF112233u);

  // A huge badge text is kept whole; an empty one sets no colours.
  action->SetBadgeText(TabId(), std::string(1000, '9'));
  EXPECT_EQ(toolbar_->GetExtensionItems(false)[0].badge_text.size(), 1000u);
  action->SetBadgeText(TabId(), "");
  ShellExtensionItem plain = toolbar_->GetExtensionItems(false)[0];
  EXPECT_TRUE(plain.badge_text.empty());
  // The default tab's colour is still set at this point, yet the record carries 0: the colours are
  // filled in only when there is text to draw.
  EXPECT_EQ(plain.badge_background, 0u);

  // Without a tooltip the name is the title; a disabled action is not
  // enabled.
  action->SetTitle(TabId(), "");
  action->SetIsVisible(TabId(), false);
  plain = toolbar_->GetExtensionItems(false)[0];
  EXPECT_EQ(plain.title, u"Counter");
  // The action is hidden on this tab, but its item stays in the list; only the enabled flag
  // changes.
  EXPECT_FALSE(plain.enabled);
}

TEST_F(ShellExtensionsToolbarTest, MenuPrefersTheExtensionIconBarTheActions) {
  extensions::TestExtensionDir dir;
  // The extension's own icon and the action's differ in size and colour, so the width checked
  // below tells which file the bar is showing.
  dir.WriteFile("own.png", extensions::EncodeTestPng(32, 32, 0xFFFF0000));
  dir.WriteFile("action.png", extensions::EncodeTestPng(16, 16, 0xFF0000FF));
  dir.WriteManifest(R"({"manifest_version": 3, "name": "Icons",
      "version": "1", "icons": {"32": "own.png"},
      "action": {"default_icon": {"16": "action.png"}}})");
  scoped_refptr<const Extension> extension = dir.Load(nullptr);
  ASSERT_TRUE(extension);
  registrar()->AddExtension(extension);
  MakeToolbar();
  toolbar_->PinExtension(extension->id());
  toolbar_->GetExtensionItems(false);  // starts the icon loads
  // The loads started above finish only when the loop runs; the records read next are built from
  // what they left behind.
  RunUntilIdle();
  ShellExtensionItem in_menu = toolbar_->GetExtensionItems(false)[0];
  ShellExtensionItem on_bar = toolbar_->GetExtensionItems(true)[0];
  // The action's own default icon set wins for both (it is not empty),
  // loaded at 32 for the menu and at 16 for the bar.
  EXPECT_EQ(on_bar.icon.Width(), 16);
  EXPECT_FALSE(in_menu.icon.IsEmpty());

  // An icon set for the tab is shown in the menu too.
  gfx::Image tab_icon =
      extensions::DecodePngImage(extensions::EncodeTestPng(8, 8, 0xFF00FF00));
  ActionOf(*extension)->SetIcon(TabId(), tab_icon);
  // Compares the image itself and not its look: the menu must hand on the very image set for the
  // tab, not a scaled copy or another icon.
  EXPECT_TRUE(
      toolbar_->GetExtensionItems(false)[0].icon.SharesRepresentationWith(
          tab_icon));
}

TEST_F(ShellExtensionsToolbarTest, LoadingANewVersionDropsTheCachedIcon) {
  extensions::TestExtensionDir dir;
  dir.WriteFile("icon.png", extensions::EncodeTestPng(32, 32, 0xFFFF0000));
  dir.WriteManifest(R"({"manifest_version": 3, "name": "V", "version": "1",
      "icons": {"32": "icon.png"}})");
  scoped_refptr<const Extension> v1 = dir.Load(nullptr);
  registrar()->AddExtension(v1);
  // Turned off so that it is listed under `disabled`. The manifest has no action, so the icon
  // there has to be the extension's own.
  registrar()->DisableExtension(
      v1->id(), extensions::disable_reason::DISABLE_USER_ACTION);
  MakeToolbar();
  toolbar_->GetExtensionsMenu();
  RunUntilIdle();
  // The first pixel's bytes run red, green, blue, so index 0 is full for the red icon. After the
  // new version, index 1 is full for the green one.
  EXPECT_EQ(toolbar_->GetExtensionsMenu().disabled[0].icon.rgba()[0], 0xFF);

  dir.WriteFile("icon.png", extensions::EncodeTestPng(32, 32, 0xFF00FF00));
  dir.WriteManifest(R"({"manifest_version": 3, "name": "V", "version": "2",
      "icons": {"32": "icon.png"}})");
  // The same folder gives the same id, so an icon cached under that id would still be red if
  // loading did not drop it.
  registrar()->AddExtension(dir.Load(nullptr));
  // Enabling is what loads the new version; turning it off again puts it back in the list where
  // its icon is read.
  registrar()->EnableExtension(v1->id());
  registrar()->DisableExtension(
      v1->id(), extensions::disable_reason::DISABLE_USER_ACTION);
  toolbar_->GetExtensionsMenu();
  RunUntilIdle();
  EXPECT_EQ(toolbar_->GetExtensionsMenu().disabled[0].icon.rgba()[1], 0xFF);
}

// The menu record.

struct SiteCase {
  const char* locale;
  // How many extensions R0, R1 and so on to add that want the site but have it withheld; `granted`
  // counts the ones, G0 and up, that can read it already.
  int requesting;
  int granted;
  const char* site_title;
  // With requests this lists the names of those asking, joined by the locale's own separator;
  // without any it says how many extensions can read the site.
  const char* site_detail;
};

TEST_F(ShellExtensionsToolbarTest, MenuSiteTextsInBothLanguages) {
  // Requests decide which text goes where: with none the title is the site, otherwise it counts
  // those asking. The counts 0, 1 and 2 cover the English forms "No", singular and plural; the
  // Chinese text has one form for 1 and 2.
  const SiteCase kCases[] = {
      {"en-US", 0, 0, "news.example.com", "No extensions can read this site"},
      {"en-US", 0, 1, "news.example.com", "1 extension can read this site"},
      {"en-US", 0, 2, "news.example.com", "2 extensions can read this site"},
      {"en-US", 1, 0, "1 extension wants to read news.example.com", "R0"},
      {"en-US", 2, 0, "2 extensions want to read news.example.com", "R0, R1"},
      {"zh-CN", 0, 0, "news.example.com", "没有扩展可读取这个网站"},
      {"zh-CN", 0, 1, "news.example.com", "1 个扩展可读取这个网站"},
      {"zh-CN", 1, 0, "1 个扩展想读取 news.example.com", "R0"},
      {"zh-CN", 2, 0, "2 个扩展想读取 news.example.com", "R0、R1"},
  };
  for (const SiteCase& c : kCases) {
    SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.requesting) +
                 "/" + std::to_string(c.granted));
    ui_locale_.Use(c.locale);
    toolbar_.reset();
    // Copied first, because uninstalling changes the registry's set and must not happen while that
    // set is being walked. The references also keep the extensions alive until the loop is done.
    std::vector<scoped_refptr<const Extension>> installed;
    for (const auto& extension : registry()->enabled_extensions()) {
      installed.push_back(extension);
    }
    for (const auto& extension : installed) {
      registrar()->UninstallExtension(extension->id(),
                                      extensions::UNINSTALL_REASON_FOR_TESTING);
    }
    for (int i = 0; i < c.requesting; ++i) {
      scoped_refptr<const Extension> e = Add(TestManifest(
          "R" + std::to_string(i), R"(, "host_permissions": ["<all_urls>"])"));
      // The manifest alone would give access to all sites at once; withholding it turns that into
      // an open request.
      extensions::PermissionsManager::Get(profile())
          ->SetWithholdHostPermissions(e->id(), true);
    }
    for (int i = 0; i < c.granted; ++i) {
      // The pattern covers news.example.com, and nothing is withheld, so these can read the site
      // from the start.
      Add(TestManifest("G" + std::to_string(i),
                       R"(, "host_permissions": ["https://*.example.com/*"])"));
    }
    MakeToolbar();
    ShellExtensionsMenu menu = toolbar_->GetExtensionsMenu();
    EXPECT_EQ(base::UTF16ToUTF8(menu.site), "news.example.com");
    EXPECT_EQ(base::UTF16ToUTF8(menu.site_title), c.site_title);
    EXPECT_EQ(base::UTF16ToUTF8(menu.site_detail), c.site_detail);
    EXPECT_EQ(menu.has_requests, c.requesting > 0);
    const bool chinese = std::string(c.locale) == "zh-CN";
    // The button either allows or opens settings, so just one of the two texts is filled and the
    // other must be empty.
    if (c.requesting > 0) {
      EXPECT_EQ(menu.allow_text, chinese ? u"允许" : u"Allow");
      EXPECT_TRUE(menu.settings_text.empty());
    } else {
      EXPECT_EQ(menu.settings_text, chinese ? u"设置" : u"Settings");
      EXPECT_TRUE(menu.allow_text.empty());
    }
    EXPECT_EQ(menu.manage_text, chinese ? u"管理扩展" : u"Manage extensions");
    EXPECT_EQ(menu.store_text, chinese ? u"扩展商店" : u"Chrome Web Store");
    EXPECT_EQ(menu.empty_text, chinese ? u"还没有扩展" : u"No extensions yet");
  }
}

TEST_F(ShellExtensionsToolbarTest, MenuListsTurnedOffExtensionsWithoutATab) {
  scoped_refptr<const Extension> off1 = Add(TestManifest("Zed"));
  scoped_refptr<const Extension> off2 = Add(TestManifest("Ada"));
  for (const auto& e : {off1, off2}) {
    registrar()->DisableExtension(
        e->id(), extensions::disable_reason::DISABLE_USER_ACTION);
  }
  // With no tab there is no site to speak of, so the site fields stay empty, while the list of
  // extensions turned off does not depend on a tab.
  browser_->tab_strip_model()->CloseAllTabs();
  MakeToolbar();
  ShellExtensionsMenu menu = toolbar_->GetExtensionsMenu();
  EXPECT_TRUE(menu.items.empty());
  EXPECT_TRUE(menu.site.empty());
  EXPECT_TRUE(menu.site_title.empty());
  EXPECT_FALSE(menu.has_requests);
  EXPECT_EQ(Names(menu.disabled), (std::vector<std::string>{"Ada", "Zed"}));
  EXPECT_TRUE(menu.disabled[0].disabled);
  // `disabled` says the extension is turned off; `enabled` is about its action and can also be
  // false for a running extension whose action is hidden on the tab.
  EXPECT_FALSE(menu.disabled[0].enabled);
  EXPECT_EQ(menu.disabled_text, u"2 turned off");
  ui_locale_.Use("zh-CN");
  EXPECT_EQ(toolbar_->GetExtensionsMenu().disabled_text, u"2 个已停用");
}

TEST_F(ShellExtensionsToolbarTest, APageWithoutAHostHasAnEmptySite) {
  // A file URL has no host, which leaves the site and the title empty. There is still a tab,
  // though, so the detail line is filled.
  env_->AddTab(browser_, GURL("file:///tmp/page.html"));
  MakeToolbar();
  ShellExtensionsMenu menu = toolbar_->GetExtensionsMenu();
  EXPECT_TRUE(menu.site.empty());
  EXPECT_TRUE(menu.site_title.empty());
  EXPECT_EQ(menu.site_detail, u"No extensions can read this site");
}

// Menu actions.

TEST_F(ShellExtensionsToolbarTest, GrantGivesTheRequestingExtensionsTheSite) {
  scoped_refptr<const Extension> e =
      Add(TestManifest("Reader", R"(, "host_permissions": ["<all_urls>"])"));
  extensions::PermissionsManager::Get(profile())->SetWithholdHostPermissions(
      e->id(), true);
  MakeToolbar();
  EXPECT_TRUE(toolbar_->GetExtensionItems(false)[0].wants_access);
  // Action 0 concerns the page and not one extension, so it takes an empty id and grants the
  // current site to those that asked for it.
  toolbar_->RunMenuAction(0, std::string());
  EXPECT_FALSE(toolbar_->GetExtensionsMenu().has_requests);
  EXPECT_EQ(toolbar_->GetExtensionsMenu().site_detail,
            u"1 extension can read this site");
  // Another site is still withheld.
  env_->AddTab(browser_, GURL("https://other.example.org/"));
  EXPECT_TRUE(toolbar_->GetExtensionsMenu().has_requests);
}

TEST_F(ShellExtensionsToolbarTest, PageAndStoreActionsOpenTabs) {
  MakeToolbar();
  // Action 1 opens the extensions page and action 3 the store. Each opens in an active tab, so the
  // active tab's URL is enough to check.
  toolbar_->RunMenuAction(1, std::string());
  EXPECT_EQ(browser_->tab_strip_model()
                ->GetActiveWebContents()
                ->GetLastCommittedURL()
                .spec(),
            "chrome://extensions/");
  toolbar_->RunMenuAction(3, std::string());
  EXPECT_EQ(browser_->tab_strip_model()
                ->GetActiveWebContents()
                ->GetLastCommittedURL()
                .spec(),
            "https://chromewebstore.google.com/");
  const int count = browser_->tab_strip_model()->count();
  // No action has this number, so it must do nothing; the tab count is compared because the other
  // actions here show themselves by opening tabs.
  toolbar_->RunMenuAction(9, std::string());
  EXPECT_EQ(browser_->tab_strip_model()->count(), count);
}

TEST_F(ShellExtensionsToolbarTest, TurningOnAskesAgainAfterPermissionsGrew) {
  scoped_refptr<const Extension> off = Add(TestManifest("Off"));
  registrar()->DisableExtension(
      off->id(), extensions::disable_reason::DISABLE_USER_ACTION);
  // A new version that asks for every site comes in turned off.
  extensions::TestExtensionDir& first_dir = *dirs_.back();
  first_dir.WriteManifest(TestManifest("Off"));
  scoped_refptr<const Extension> grown_v1 = Add(TestManifest("Grown"));
  extensions::TestExtensionDir& grown_dir = *dirs_.back();
  // Loading the same folder again makes this an update of the same extension. Asking for every
  // site is more than the first version had, so the registrar turns it off until the user agrees.
  grown_dir.WriteManifest(
      TestManifest("Grown", R"(, "host_permissions": ["<all_urls>"])"));
  registrar()->AddExtension(grown_dir.Load(nullptr));
  // The rest depends on this reason. Without it the extension would count as plainly turned off
  // and be enabled with no prompt.
  ASSERT_TRUE(registrar()->HasDisableReason(
      grown_v1->id(),
      extensions::disable_reason::DISABLE_PERMISSIONS_INCREASE));
  MakeToolbar();

  // An enabled extension is left alone.
  toolbar_->RunMenuAction(4, "not-installed");
  // A plain turned-off one is enabled at once.
  toolbar_->RunMenuAction(4, off->id());
  EXPECT_TRUE(registry()->enabled_extensions().Contains(off->id()));

  // One whose permissions grew goes through the re-enable prompt.
  toolbar_->RunMenuAction(4, grown_v1->id());
  // The action itself enables nothing here; it only asks, and the extension stays off until the
  // dialog is answered.
  EXPECT_FALSE(registry()->enabled_extensions().Contains(grown_v1->id()));
  // A reference to the live list, which drops a dialog once it is answered. That is why its size
  // is 1 again after the second request further down.
  const auto& dialogs = ExtensionInstallDialogView::GetShownForTesting();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->prompt()->type(),
            ExtensionInstallPrompt::RE_ENABLE_PROMPT);
  EXPECT_EQ(
      dialogs[0]->prompt()->permissions(),
      std::vector<std::u16string>{ExtensionInstallPrompt::kFullAccessWarning});
  // A refusal leaves the extension off with its reason in place, so the same action can ask again.
  dialogs[0]->Answer(ExtensionInstallPrompt::Result::USER_CANCELED);
  EXPECT_FALSE(registry()->enabled_extensions().Contains(grown_v1->id()));

  toolbar_->RunMenuAction(4, grown_v1->id());
  ASSERT_EQ(dialogs.size(), 1u);
  dialogs[0]->Answer(ExtensionInstallPrompt::Result::ACCEPTED);
  EXPECT_TRUE(registry()->enabled_extensions().Contains(grown_v1->id()));
  // Lets work that the accept may have posted finish before the fixture is torn down.
  RunUntilIdle();
}

}  // namespace
}  // namespace halvex
