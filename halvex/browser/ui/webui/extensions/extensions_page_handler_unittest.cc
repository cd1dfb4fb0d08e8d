/*
 * Drives an ExtensionsPageHandler over real mojo pipes against a testing profile, and checks its
 * replies, its snapshots and what it leaves in the extension registry and prefs. A typical test
 * installs generated extensions, calls MakeHandler(), sends calls through remote_ and reads the
 * result back with a fresh snapshot. Calls without a reply take effect only when the task loop
 * runs, so env_.RunUntilIdle() has to come before the state is checked. The registry, the prefs
 * and the policy object are shared by the test and the handler, so a test can change them behind
 * the handler's back. UI locale, command line and the suspended-shortcuts page outlive a single
 * fixture and must be put back.
 */
#include "halvex/browser/ui/webui/extensions/extensions_page_handler.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_util.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "chrome/browser/extensions/api/commands/command_service.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/profiles/profile_impl.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/test/testing_pref_service.h"
#include "content/public/browser/web_contents.h"
#include "extensions/browser/disable_reason.h"
#include "extensions/browser/extension_icon_source.h"
#include "extensions/browser/extension_prefs.h"
#include "extensions/browser/extension_registrar.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_system.h"
#include "extensions/browser/permissions_manager.h"
#include "extensions/common/switches.h"
#include "extensions/test/test_extension_dir.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace halvex {
namespace {

namespace ext = ::extensions;
namespace mojom = extensions::mojom;
using ext::mojom::ManifestLocation;

// Keeps the pushed snapshots in order of arrival, so a test can count pushes as well as read them.
// Replies to GetSnapshot() do not land here.
class RecordingPage : public mojom::Page {
 public:
  void OnChanged(mojom::SnapshotPtr snapshot) override {
    pushes.push_back(std::move(snapshot));
  }
  std::vector<mojom::SnapshotPtr> pushes;
};

// A policy that refuses what the test says.
class TestPolicy : public ext::ManagementPolicy::Provider {
 public:
  // The answer is read from the field at call time, so a test can change the policy between two
  // calls to the same handler.
  bool UserMayModifySettings(const ext::Extension*, std::u16string*) override {
    return may_modify;
  }
  bool MustRemainEnabled(const ext::Extension*, std::u16string*) override {
    return must_stay;
  }
  // The two defaults together refuse nothing, so tests that never touch policy_ run as if no
  // policy were there.
  bool may_modify = true;
  bool must_stay = false;
};

// Builds the manifest by pasting text, without JSON escaping, so a quote or backslash in the name
// would break it. The extra text is one or more raw members without outer braces or leading comma:
// "App" with "app": {} gives {"manifest_version": 3, "version": "1.0", "name": "App", "app": {}}.
std::string Manifest(const std::string& name, const std::string& extra = "") {
  return R"({"manifest_version": 3, "version": "1.0", "name": ")" + name +
         "\"" + (extra.empty() ? "" : ", " + extra) + "}";
}

class ExtensionsPageHandlerTest : public testing::Test {
 protected:
  ExtensionsPageHandlerTest() {
    // Both the profile manager and the library take this path below, so going on without the
    // folder would make no sense; CHECK ends the run instead.
    CHECK(temp_.CreateUniqueTempDir());
    TestingBrowserProcess::CreateInstance();
    RegisterLocalState(local_state_.registry());
    // The browser process gets a plain pointer to a member of the fixture. The destructor sets it
    // back to null before local_state_ is destroyed.
    TestingBrowserProcess::GetGlobal()->SetLocalState(&local_state_);
    TestingBrowserProcess::GetGlobal()->SetProfileManager(
        std::make_unique<ProfileManager>(temp_.GetPath()));
    // Expected texts are in English unless a test switches the locale itself, so the language of
    // the machine must not leak in.
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    library_ = LibraryModel::CreateForTesting(temp_.GetPath());
    // library_ keeps ownership and only the pointer is published, which is why the destructor
    // clears the pointer before it resets library_.
    LibraryModel::SetForTesting(library_.get());
    env_.RunUntilIdle();
    contents_ = content::WebContents::Create(
        content::WebContents::CreateParams(&profile_));
    // The policy is registered by address, so it has to be unregistered while both the profile and
    // policy_ still exist.
    ext::ExtensionSystem::Get(&profile_)->management_policy()->RegisterProvider(
        &policy_);
  }
  // Takes things down roughly in the reverse order of the constructor. The body runs before the
  // members are destroyed, so the profile is still there for the calls below.
  ~ExtensionsPageHandlerTest() override {
    handler_.reset();
    // Tasks that the handler had already posted run out here, while the contents, library and
    // profile they might touch are still alive.
    env_.RunUntilIdle();
    ext::ExtensionSystem::Get(&profile_)
        ->management_policy()
        ->UnregisterProvider(&policy_);
    // The suspended page is held outside the fixture. Clearing it keeps a test that ended while
    // suspended from affecting the next one.
    SetShellShortcutsSuspended(nullptr);
    contents_.reset();
    LibraryModel::SetForTesting(nullptr);
    library_.reset();
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    TestingBrowserProcess::GetGlobal()->SetProfileManager(nullptr);
    TestingBrowserProcess::GetGlobal()->SetLocalState(nullptr);
    TestingBrowserProcess::DeleteInstance();
  }

  // Connects a fresh handler to page_ and remote_. It may be called again in the same test, which
  // then acts like a page reload: the old handler goes first, then both pipe ends are unbound,
  // because binding an end that is still bound is an error. Recorded pushes are dropped too, so
  // later counts belong to the new handler.
  void MakeHandler() {
    handler_.reset();
    page_receiver_.reset();
    remote_.reset();
    page_.pushes.clear();
    handler_ = std::make_unique<ExtensionsPageHandler>(
        &profile_, contents_.get(), page_receiver_.BindNewPipeAndPassRemote(),
        remote_.BindNewPipeAndPassReceiver());
  }

  // Loads an extension from a folder of its own and adds it to the registry as enabled. The folder
  // stays in dirs_ until the fixture ends, because sizes are read from disk later. A failed load
  // is recorded without stopping the test and returns null, so a caller that uses the result at
  // once would crash after the message.
  scoped_refptr<const ext::Extension> Install(
      const std::string& manifest,
      ManifestLocation location = ManifestLocation::kUnpacked,
      int flags = ext::Extension::NO_FLAGS) {
    dirs_.push_back(std::make_unique<ext::TestExtensionDir>());
    dirs_.back()->WriteManifest(manifest);
    std::string error;
    scoped_refptr<const ext::Extension> extension =
        dirs_.back()->Load(&error, location, flags);
    EXPECT_TRUE(extension) << error;
    if (extension) {
      registrar()->AddExtension(extension);
    }
    return extension;
  }

  // Asks for the current state and runs the loop until the reply comes. Messages on one pipe keep
  // their order, so calls sent earlier through remote_ reach the handler before this one.
  // MakeHandler() must have run first.
  mojom::SnapshotPtr Snapshot() {
    base::test::TestFuture<mojom::SnapshotPtr> snapshot;
    remote_->GetSnapshot(snapshot.GetCallback());
    return snapshot.Take();
  }

  // Takes a new snapshot at each call, so the record shows the state of that moment. It returns
  // null for an id that is not listed, such as a hidden component extension.
  mojom::ExtensionPtr Record(const std::string& id) {
    mojom::SnapshotPtr snapshot = Snapshot();
    for (mojom::ExtensionPtr& record : snapshot->extensions) {
      if (record->id == id) {
        // The records are move-only; taking one out is fine because the snapshot is a local that
        // ends with this method.
        return std::move(record);
      }
    }
    return nullptr;
  }

  // Returns the text of the error, empty when the site was added.
  std::string AddSite(const std::string& id, const std::string& site) {
    base::test::TestFuture<std::string> error;
    remote_->AddSite(id, site, error.GetCallback());
    return error.Get();
  }

  // Sends a shortcut and returns the error text; by default Command is the one modifier. An empty
  // reply does not prove that a key was stored, since an unknown id or an index out of range gives
  // it as well. Use Keys() to see what was kept.
  std::string SetKey(const std::string& id,
                     int32_t index,
                     const std::string& key,
                     bool command = true,
                     bool control = false,
                     bool alt = false,
                     bool shift = false) {
    base::test::TestFuture<std::string> error;
    auto shortcut = mojom::Shortcut::New();
    shortcut->key = key;
    shortcut->command = command;
    shortcut->control = control;
    shortcut->alt = alt;
    shortcut->shift = shift;
    remote_->SetCommandKey(id, index, std::move(shortcut), error.GetCallback());
    return error.Get();
  }

  // An empty list means that the command exists but has no key. A missing record or an index past
  // the end gives {"missing"} instead, so the two cases cannot be mixed up in a check.
  std::vector<std::string> Keys(const std::string& id, size_t index) {
    mojom::ExtensionPtr record = Record(id);
    return record && index < record->commands.size()
               ? record->commands[index]->keys
               : std::vector<std::string>{"missing"};
  }

  ext::ExtensionRegistrar* registrar() {
    return ext::ExtensionRegistrar::Get(&profile_);
  }
  ext::ExtensionRegistry* registry() {
    return ext::ExtensionRegistry::Get(&profile_);
  }
  ext::ExtensionPrefs* prefs() { return ext::ExtensionPrefs::Get(&profile_); }

  // Declared first so that it is destroyed last: the profile, the pipes and the handler need a
  // task environment for as long as they live. With mock time, RunUntilIdle() runs what is due but
  // does not move the clock forward.
  base::test::TaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<LibraryModel> library_;
  TestingProfile profile_;
  std::unique_ptr<content::WebContents> contents_;
  TestPolicy policy_;
  std::vector<std::unique_ptr<ext::TestExtensionDir>> dirs_;
  RecordingPage page_;
  // Holds the address of page_, so page_ has to stay declared above it.
  mojo::Receiver<mojom::Page> page_receiver_{&page_};
  mojo::Remote<mojom::PageHandler> remote_;
  std::unique_ptr<ExtensionsPageHandler> handler_;
};

TEST(HostPatternFromTextTest, Table) {
  const struct {
    std::string text;
    std::string pattern;  // "" when refused.
  } kCases[] = {
      {" HTTPS://Example.COM/p?q ", "*://example.com/*"},
      {"http://a.com#x", "*://a.com/*"},
      {"*.a.com", "*://*.a.com/*"},
      {"*", ""},
      {"", ""},
      {"   ", ""},
      {"a.com:8080", ""},
      {"ftp://a.com", ""},
      {"exämple.com", ""},
      {"user@a.com", ""},
      {"*.", ""},
      {"a.*.com", ""},
      {std::string(1 << 20, 'a') + ".com",
       "*://" + std::string(1 << 20, 'a') + ".com/*"},
  };
  for (const auto& c : kCases) {
    std::optional<ext::URLPattern> pattern = HostPatternFromText(c.text);
    // A refusal is an empty optional and is turned into "" to fit the table. The message is cut to
    // 40 characters because one input is over a million characters long.
    EXPECT_EQ(c.pattern, pattern ? pattern->text() : "")
        << c.text.substr(0, 40);
  }
}

// Letters must already be upper case: "K" passes and "k" is refused. Some names change on the way,
// such as "ArrowLeft" to "Left" and "," to "Comma". An empty result means that the key cannot be
// used, which also covers empty and very long input.
TEST(ShortcutKeyNameTest, NamesAndRefusals) {
  const std::pair<std::string, std::string> kCases[] = {
      {"K", "K"},
      {"7", "7"},
      {"k", ""},
      {"Tab", ""},
      {"F1", ""},
      {"Escape", ""},
      {"", ""},
      {",", "Comma"},
      {" ", "Space"},
      {"ArrowLeft", "Left"},
      {"PageDown", "PageDown"},
      {"MediaTrackPrevious", "MediaPrevTrack"},
      {std::string(1 << 20, 'K'), ""},
  };
  for (const auto& [key, name] : kCases) {
    EXPECT_EQ(name, ShortcutKeyName(key)) << key.substr(0, 20);
  }
}

// The registry set is weighed together with the disable reasons. Blocklisted wins over a user's
// own disabling, and a permissions increase wins over a user action set at the same time. The
// "blocked" set is reported as kDisabled, not as kBlocked, and a terminated extension still counts
// as enabled.
TEST_F(ExtensionsPageHandlerTest, StateFollowsRegistrySetAndDisableReasons) {
  const struct {
    const char* set;
    int reasons;
    mojom::ExtensionState state;
  } kCases[] = {
      {"enabled", 0, mojom::ExtensionState::kEnabled},
      {"terminated", 0, mojom::ExtensionState::kEnabled},
      {"blocklisted", ext::disable_reason::DISABLE_USER_ACTION,
       mojom::ExtensionState::kBlocked},
      {"disabled", ext::disable_reason::DISABLE_CORRUPTED,
       mojom::ExtensionState::kBlocked},
      {"disabled", ext::disable_reason::DISABLE_UNSUPPORTED_MANIFEST_VERSION,
       mojom::ExtensionState::kBlocked},
      {"disabled",
       ext::disable_reason::DISABLE_PERMISSIONS_INCREASE |
           ext::disable_reason::DISABLE_USER_ACTION,
       mojom::ExtensionState::kNeedsApproval},
      {"disabled", ext::disable_reason::DISABLE_USER_ACTION,
       mojom::ExtensionState::kDisabled},
      {"blocked", 0, mojom::ExtensionState::kDisabled},
  };
  MakeHandler();
  int n = 0;
  for (const auto& c : kCases) {
    scoped_refptr<const ext::Extension> extension =
        Install(Manifest("E" + std::to_string(n++)));
    const std::string id = extension->id();
    // Install() has put the extension among the enabled ones. It has to leave that set first, or
    // it would be in two sets at once.
    registry()->RemoveEnabled(id);
    // A std::string makes the comparisons below compare text; with const char* they would compare
    // addresses.
    const std::string set = c.set;
    if (set == "enabled") {
      registry()->AddEnabled(extension);
    } else if (set == "terminated") {
      registry()->AddTerminated(extension);
    } else if (set == "blocklisted") {
      registry()->AddBlocklisted(extension);
    } else if (set == "blocked") {
      registry()->AddBlocked(extension);
    } else {
      // Takes "disabled", but also any name not listed above, so a misspelt set in the table would
      // end up here without notice.
      registry()->AddDisabled(extension);
    }
    prefs()->SetDisableReasons(id, c.reasons);
    mojom::ExtensionPtr record = Record(id);
    ASSERT_TRUE(record) << set;
    EXPECT_EQ(c.state, record->state) << set << " " << c.reasons;
    // The grey icon goes with every state but kEnabled, so the URL changes with the state and the
    // page needs no rule of its own.
    EXPECT_EQ(c.state != mojom::ExtensionState::kEnabled,
              base::EndsWith(record->icon_url.spec(), "?grayscale=true"))
        << record->icon_url.spec();
    EXPECT_TRUE(base::StartsWith(record->icon_url.spec(),
                                 "chrome://extension-icon/" + id + "/48/1"));
  }
}

// Reads the same record twice from one handler, once per language. This shows that the source text
// is chosen when the snapshot is made and not when the handler is created.
TEST_F(ExtensionsPageHandlerTest,
       SourceTextsByLocationAndStoreFlagBothLanguages) {
  const struct {
    ManifestLocation location;
    int flags;
    const char* english;
    const char* chinese;
  } kCases[] = {
      {ManifestLocation::kExternalPref, 0, "Installed by another app",
       "其他应用安装"},
      {ManifestLocation::kUnpacked, 0, "Loaded from a folder", "从文件夹加载"},
      {ManifestLocation::kExternalPolicy, 0, "Installed by your administrator",
       "管理员安装"},
      {ManifestLocation::kCommandLine, 0, "From the command line", "启动参数"},
      {ManifestLocation::kInternal, ext::Extension::FROM_WEBSTORE,
       "Chrome Web Store", "Chrome 应用商店"},
      {ManifestLocation::kInternal, 0, "Installed another way", "其他方式安装"},
  };
  MakeHandler();
  for (const auto& c : kCases) {
    scoped_refptr<const ext::Extension> extension =
        Install(Manifest(c.english), c.location, c.flags);
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    EXPECT_EQ(c.english, Record(extension->id())->source);
    test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
    mojom::ExtensionPtr record = Record(extension->id());
    EXPECT_EQ(c.chinese, record->source);
    // Only the web store row has a flag, so from_store must be true there and false for the other
    // kInternal row, which has the same location.
    EXPECT_EQ(c.flags != 0, record->from_store);
  }
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
  // Unpacked and command-line extensions count as the developer's.
  EXPECT_EQ(2, Snapshot()->developer_count);
}

// Names are compared by character code and not by alphabet: "B" (0x42) comes before "Same" (0x53),
// and "b" (0x62) comes last. Equal names fall back to the id, which keeps the list from jumping
// between snapshots.
TEST_F(ExtensionsPageHandlerTest,
       ShownListSkipsAppsThemesAndComponentsAndOrdersTiesById) {
  Install(Manifest("b"));
  Install(Manifest("B"));
  scoped_refptr<const ext::Extension> twin1 = Install(Manifest("Same"));
  scoped_refptr<const ext::Extension> twin2 = Install(Manifest("Same"));
  Install(Manifest("App", R"("app": {})"));
  Install(Manifest("Theme", R"("theme": {})"));
  scoped_refptr<const ext::Extension> component =
      Install(Manifest("Own"), ManifestLocation::kComponent);
  MakeHandler();
  std::vector<std::string> names;
  std::vector<std::string> twins;
  mojom::SnapshotPtr snapshot = Snapshot();
  for (const mojom::ExtensionPtr& record : snapshot->extensions) {
    names.push_back(record->name);
    if (record->name == "Same") {
      twins.push_back(record->id);
    }
  }
  // The App, Theme and component extensions were installed as well and must not appear among the
  // names.
  EXPECT_EQ((std::vector<std::string>{"B", "Same", "Same", "b"}), names);
  // Which twin has the smaller id does not depend on the order of installing, so the expected
  // order is worked out with min and max.
  EXPECT_EQ((std::vector<std::string>{std::min(twin1->id(), twin2->id()),
                                      std::max(twin1->id(), twin2->id())}),
            twins);
  // A hidden component extension cannot be addressed.
  remote_->SetEnabled(component->id(), false);
  env_.RunUntilIdle();
  EXPECT_TRUE(registry()->enabled_extensions().Contains(component->id()));

  base::CommandLine::ForCurrentProcess()->AppendSwitch(
      ext::switches::kShowComponentExtensionOptions);
  // The handler was made before the switch was set, so the switch must be looked at for each
  // snapshot and not once at the start.
  EXPECT_TRUE(Record(component->id()));
  // The command line belongs to the whole process; a switch left behind would make component
  // extensions show up in later tests.
  base::CommandLine::ForCurrentProcess()->RemoveSwitch(
      ext::switches::kShowComponentExtensionOptions);
}

// Walks one extension through the three kinds of access. The steps build on each other: the sites
// granted in one are the starting point of the next.
TEST_F(ExtensionsPageHandlerTest, SiteAccessFromWithholdingAndGrants) {
  scoped_refptr<const ext::Extension> extension = Install(Manifest(
      "Sites", R"("host_permissions": ["https://b.com/*", "*://*.a.com/*"])"));
  const std::string id = extension->id();
  MakeHandler();
  mojom::ExtensionPtr record = Record(id);
  EXPECT_TRUE(record->can_change_site_access);
  EXPECT_EQ(mojom::SiteAccess::kOnAllSites, record->site_access);

  // Specific sites with no grants starts with the first withheld host.
  remote_->SetSiteAccess(id, mojom::SiteAccess::kOnSpecificSites);
  env_.RunUntilIdle();
  record = Record(id);
  EXPECT_EQ(mojom::SiteAccess::kOnSpecificSites, record->site_access);
  // The manifest names b.com first, yet *.a.com is the one granted, so "first" does not follow the
  // order in the manifest.
  EXPECT_EQ((std::vector<std::string>{"*.a.com"}), record->sites);

  // The rows run in order on the same list. A duplicate means the same pattern, not a covered
  // host: "a.com" is accepted although "*.a.com" is listed already. "B.com/x" is reduced to b.com
  // before it is compared, and c.com is refused because the manifest asks for no such host.
  const struct {
    const char* site;
    const char* reply;
  } kAdds[] = {
      {"*.a.com", "This site is already in the list"},
      {"a.com", ""},
      {"B.com/x", ""},
      {"c.com", "This extension doesn't run on this site"},
      {"a.com:1", "Enter a site, for example example.com or *.example.com"},
  };
  for (const auto& add : kAdds) {
    EXPECT_EQ(add.reply, AddSite(id, add.site)) << add.site;
  }
  EXPECT_EQ((std::vector<std::string>{"*.a.com", "a.com", "b.com"}),
            Record(id)->sites);

  remote_->RemoveSite(id, "a.com");
  // Removing a site that was never listed must change nothing; the check below still finds the
  // other two.
  remote_->RemoveSite(id, "never.com");
  env_.RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"*.a.com", "b.com"}), Record(id)->sites);

  remote_->SetSiteAccess(id, mojom::SiteAccess::kOnClick);
  env_.RunUntilIdle();
  record = Record(id);
  EXPECT_EQ(mojom::SiteAccess::kOnClick, record->site_access);
  // Going back to on-click drops the granted sites and does not keep them for later.
  EXPECT_TRUE(record->sites.empty());

  // The stored state is what the toolbar reads too.
  EXPECT_EQ(ext::SiteInteraction::kWithheld,
            ext::PermissionsManager::Get(&profile_)->GetSiteInteraction(
                *extension, GURL("https://b.com/")));
  // Adding a site while access is on-click works too, and it grants that one host straight away.
  EXPECT_EQ("", AddSite(id, "b.com"));
  EXPECT_EQ(ext::SiteInteraction::kGranted,
            ext::PermissionsManager::Get(&profile_)->GetSiteInteraction(
                *extension, GURL("https://b.com/")));
}

// Three ids for which site access is fixed: no host permissions, installed by policy, and unknown.
// They share one error text.
TEST_F(ExtensionsPageHandlerTest, SiteAccessRefusedWhereItCannotChange) {
  scoped_refptr<const ext::Extension> no_hosts =
      Install(Manifest("Plain", R"("permissions": ["storage"])"));
  scoped_refptr<const ext::Extension> policy =
      Install(Manifest("Policy", R"("host_permissions": ["https://a.com/*"])"),
              ManifestLocation::kExternalPolicy);
  MakeHandler();
  // The explicit std::string gives the three list elements one type; a bare literal would stop the
  // list from being deduced.
  for (const std::string& id :
       {no_hosts->id(), policy->id(), std::string("unknown")}) {
    EXPECT_EQ("This extension's site access can't be changed here",
              AddSite(id, "a.com"));
    // This call has no reply, so a refusal can be seen only in the records read after the loop has
    // run.
    remote_->SetSiteAccess(id, mojom::SiteAccess::kOnClick);
  }
  env_.RunUntilIdle();
  mojom::ExtensionPtr record = Record(no_hosts->id());
  EXPECT_FALSE(record->can_change_site_access);
  // An extension without hosts still reports kOnAllSites; can_change_site_access tells the page
  // that the value is not a choice.
  EXPECT_EQ(mojom::SiteAccess::kOnAllSites, record->site_access);
  EXPECT_EQ(mojom::SiteAccess::kOnAllSites, Record(policy->id())->site_access);
}

// Uses two extensions so that clashes inside one extension and between two can be told apart. The
// first has commands 0 (the action), 1 (a-one, with a suggested key) and 2 (b-two, without one).
TEST_F(ExtensionsPageHandlerTest, SetCommandKeyChecksInOrder) {
  scoped_refptr<const ext::Extension> first =
      Install(Manifest("First", R"("action": {}, "commands": {
        "a-one": {"description": "One",
                  "suggested_key": {"default": "Ctrl+Shift+1"}},
        "b-two": {"description": "Two"}})"));
  scoped_refptr<const ext::Extension> second = Install(
      Manifest("Second", R"("commands": {"go": {"description": "Go"}})"));
  MakeHandler();
  const std::string id = first->id();
  // Commands: the action first, then the named ones by name.
  mojom::ExtensionPtr record = Record(id);
  ASSERT_EQ(3u, record->commands.size());
  EXPECT_EQ("Activate the extension", record->commands[0]->description);
  EXPECT_EQ("One", record->commands[1]->description);

  // Rows run in order and keep what earlier rows stored. Only 0 to 2 are valid indexes; -1, 3 and
  // the two int32 limits get an empty reply like a success, and must not crash. The "1" row with
  // Control and Shift meets the suggested key of a-one. The last two rows set the same key twice,
  // which shows that a command does not clash with itself.
  const struct {
    const char* key;
    bool command, control, alt, shift;
    int index;
    const char* reply;
  } kCases[] = {
      {"K", true, false, false, false, -1, ""},
      {"K", true, false, false, false, INT32_MIN, ""},
      {"K", true, false, false, false, INT32_MAX, ""},
      {"K", true, false, false, false, 3, ""},
      {"k", true, false, false, false, 2,
       "This key can't be used as a shortcut"},
      {"Tab", true, false, false, false, 2,
       "This key can't be used as a shortcut"},
      {"F1", true, false, false, false, 2,
       "This key can't be used as a shortcut"},
      {"Escape", true, false, false, false, 2,
       "This key can't be used as a shortcut"},
      {"", true, false, false, false, 2,
       "This key can't be used as a shortcut"},
      {"K", false, false, false, true, 2, "Include ⌘, ⌥ or ⌃"},
      {"K", false, false, false, false, 2, "Include ⌘, ⌥ or ⌃"},
      {"K", true, true, true, true, 2,
       "This combination can't be used as a shortcut"},
      {"1", false, true, false, true, 2,
       "Another command of this extension already uses it"},
      {"K", false, true, false, false, 2, ""},
      // Setting the key it has again is accepted.
      {"K", false, true, false, false, 2, ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.reply,
              SetKey(id, c.index, c.key, c.command, c.control, c.alt, c.shift))
        << c.key << " " << c.index;
  }
  // Proves that the last accepted row was really stored, which an empty reply alone does not.
  EXPECT_EQ((std::vector<std::string>{"⌃", "K"}), Keys(id, 2));
  // Control+K now belongs to the first extension, so the second is refused, and the reply names
  // the holder by its extension name.
  EXPECT_EQ("“First” already uses it",
            SetKey(second->id(), 0, "K", false, true));
  test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
  EXPECT_EQ("「First」已经在用", SetKey(second->id(), 0, "K", false, true));
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
  // A media key needs no modifier.
  EXPECT_EQ("", SetKey(second->id(), 0, "MediaPlayPause", false));
  EXPECT_EQ((std::vector<std::string>{"Play/Pause"}), Keys(second->id(), 0));
  // Unknown ids store nothing.
  EXPECT_EQ("", SetKey("unknown", 0, "J", true));

  // The index -1 must be passed over without touching another command. The check of command 1
  // below would notice if it did.
  remote_->ClearCommandKey(id, 2);
  remote_->ClearCommandKey(id, -1);
  env_.RunUntilIdle();
  // Empty and not {"missing"}: clearing takes the key away but leaves the command in the list.
  EXPECT_TRUE(Keys(id, 2).empty());
  EXPECT_EQ((std::vector<std::string>{"⌃", "⇧", "1"}), Keys(id, 1));
}

// No extension holds a key here, so the refusal cannot come from a clash between commands. It has
// to come from the check against the browser's own shortcuts.
TEST_F(ExtensionsPageHandlerTest, BrowserShortcutsAreRefused) {
  scoped_refptr<const ext::Extension> extension =
      Install(Manifest("Keys", R"("action": {})"));
  MakeHandler();
  EXPECT_EQ("This is one of the browser's own shortcuts",
            SetKey(extension->id(), 0, "Q", true));
  EXPECT_EQ("This is one of the browser's own shortcuts",
            SetKey(extension->id(), 0, "W", true));
}

// An action alone is enough for one command at index 0, so the user can give it a key even when
// the manifest names no commands.
TEST_F(ExtensionsPageHandlerTest, ActionWithoutCommandsHasOneActionCommand) {
  scoped_refptr<const ext::Extension> extension =
      Install(Manifest("Action", R"("action": {})"));
  MakeHandler();
  mojom::ExtensionPtr record = Record(extension->id());
  ASSERT_EQ(1u, record->commands.size());
  EXPECT_TRUE(record->commands[0]->keys.empty());
  EXPECT_EQ("Activate the extension", record->commands[0]->description);
  // Called directly and not through the pipe, because the snapshot shows only the description and
  // not the internal name.
  EXPECT_EQ((std::vector<std::string>{"_execute_action"}),
            handler_->ListCommandNames(*extension));
}

TEST_F(ExtensionsPageHandlerTest,
       OneBurstIsOnePushAndAGoneHandlerSendsNothing) {
  scoped_refptr<const ext::Extension> extension = Install(Manifest("Burst"));
  MakeHandler();
  // Lets the pushes that follow the start of a handler arrive, then drops them, so that the count
  // below belongs to the burst alone.
  env_.RunUntilIdle();
  page_.pushes.clear();
  for (int i = 0; i < 100; ++i) {
    prefs()->SetWithholdingPermissions(extension->id(), i % 2 == 0);
  }
  // The pending flag is up before the loop has run, so the changes are noticed at once and only
  // the sending waits. That is how 100 changes end in one push.
  EXPECT_TRUE(handler_->change_pending_for_testing());
  env_.RunUntilIdle();
  EXPECT_EQ(1u, page_.pushes.size());

  // Replaced while a push is posted: only the new handler pushes (once,
  // for the sizes it calculates again).
  prefs()->SetWithholdingPermissions(extension->id(), false);
  // The last round of the loop (i = 99) had left the setting at false already; writing the same
  // value again is still expected to leave a push pending.
  EXPECT_TRUE(handler_->change_pending_for_testing());
  MakeHandler();
  env_.RunUntilIdle();
  env_.RunUntilIdle();
  EXPECT_EQ(1u, page_.pushes.size());
}

TEST_F(ExtensionsPageHandlerTest,
       FolderSizesArriveAndAreDroppedWithTheExtension) {
  scoped_refptr<const ext::Extension> small = Install(Manifest("Small"));
  scoped_refptr<const ext::Extension> large = Install(Manifest("Large"));
  // 3 * 1024 * 1024 is 3,145,728 bytes. The small manifest beside it does not change the rounded
  // text.
  ASSERT_TRUE(base::WriteFile(large->path().AppendASCII("big.bin"),
                              std::string(3 * 1024 * 1024, 'x')));
  // A link loop is not followed.
  ASSERT_EQ(0, symlink(small->path().value().c_str(),
                       small->path().AppendASCII("loop").value().c_str()));
  MakeHandler();
  env_.RunUntilIdle();
  env_.RunUntilIdle();
  // The page has asked for nothing so far, so this shows that finished sizes are pushed to it.
  ASSERT_FALSE(page_.pushes.empty());
  // The unit is 1024 * 1024 bytes: 3,145,728 bytes give 3.0, while a unit of 1,000,000 would give
  // 3.1.
  EXPECT_EQ("3.0 MB", Record(large->id())->size);
  EXPECT_EQ("< 1 MB", Record(small->id())->size);

  registrar()->UninstallExtension(large->id(),
                                  ext::UNINSTALL_REASON_USER_INITIATED);
  // Checked before the loop runs again, so the text has to be dropped during the uninstall itself
  // and not in a later task.
  EXPECT_FALSE(handler_->size_texts_for_testing().count(large->id()));
  env_.RunUntilIdle();

  // Uninstalled while its size is calculated, with the handler gone before
  // the result: nothing runs for either.
  scoped_refptr<const ext::Extension> late = Install(Manifest("Late"));
  MakeHandler();
  registrar()->UninstallExtension(late->id(),
                                  ext::UNINSTALL_REASON_USER_INITIATED);
  EXPECT_FALSE(handler_->size_texts_for_testing().count(late->id()));
  // The handler goes while results may still be on their way; the loop then runs with nobody left
  // to receive them.
  handler_.reset();
  env_.RunUntilIdle();
}

// Checks that the policy is asked at each call and that the state of the extension limits which
// calls have an effect.
TEST_F(ExtensionsPageHandlerTest, MethodsFollowStateAndPolicy) {
  scoped_refptr<const ext::Extension> extension = Install(Manifest(
      "Policy", R"("options_ui": {"page": "o.html", "open_in_tab": true})"));
  const std::string id = extension->id();
  MakeHandler();
  mojom::ExtensionPtr record = Record(id);
  EXPECT_TRUE(record->has_options);
  EXPECT_TRUE(record->options_in_tab);

  // The rows run in order on one extension, and the one that allows the change is last, so the
  // earlier two start from an enabled extension. It also leaves the extension disabled for the
  // steps after the loop.
  const struct {
    bool may_modify;
    bool must_stay;
    bool disabled_after;
  } kCases[] = {
      {false, false, false}, {true, true, false}, {true, false, true}};
  for (const auto& c : kCases) {
    policy_.may_modify = c.may_modify;
    policy_.must_stay = c.must_stay;
    remote_->SetEnabled(id, false);
    remote_->SetFileAccess(id, true);
    env_.RunUntilIdle();
    // The same flag is the expected value for both calls: the extension is disabled and gets file
    // access in the last row, and neither happens in the rows before.
    EXPECT_EQ(c.disabled_after, !registry()->enabled_extensions().Contains(id));
    EXPECT_EQ(c.disabled_after, prefs()->AllowFileAccess(id));
  }
  EXPECT_EQ(mojom::ExtensionState::kDisabled, Record(id)->state);
  // Grant-and-enable only acts for an extension that needs approval.
  remote_->GrantPermissionsAndEnable(id);
  env_.RunUntilIdle();
  EXPECT_FALSE(registry()->enabled_extensions().Contains(id));
  prefs()->SetDisableReasons(id,
                             ext::disable_reason::DISABLE_PERMISSIONS_INCREASE);
  // Plain enabling must not get past a permissions increase. The extension stays off until
  // GrantPermissionsAndEnable() is called.
  remote_->SetEnabled(id, true);
  env_.RunUntilIdle();
  EXPECT_FALSE(registry()->enabled_extensions().Contains(id));
  remote_->GrantPermissionsAndEnable(id);
  env_.RunUntilIdle();
  EXPECT_TRUE(registry()->enabled_extensions().Contains(id));

  policy_.may_modify = false;
  remote_->Uninstall(id);
  env_.RunUntilIdle();
  // Looks through all registry sets, so an extension that was merely disabled would still be
  // found; null later therefore means that it is really gone.
  EXPECT_TRUE(registry()->GetInstalledExtension(id));
  policy_.may_modify = true;
  remote_->Uninstall(id);
  env_.RunUntilIdle();
  EXPECT_FALSE(registry()->GetInstalledExtension(id));
  EXPECT_TRUE(Snapshot()->extensions.empty());
  EXPECT_EQ(0, Snapshot()->developer_count);
}

// There is one slot for the suspended page, shared by all handlers. Whoever sends true takes it
// and whoever sends false empties it, but a handler that is destroyed empties it only when its own
// page is in it.
TEST_F(ExtensionsPageHandlerTest, AGoneHandlerEndsOnlyItsOwnSuspension) {
  scoped_refptr<const ext::Extension> extension = Install(Manifest("S"));
  MakeHandler();
  remote_->SetShortcutHandlingSuspended(true);
  env_.RunUntilIdle();
  EXPECT_EQ(contents_.get(), GetShellShortcutsSuspendedPage());

  // A second page's false ends the first page's suspension.
  std::unique_ptr<content::WebContents> other = content::WebContents::Create(
      content::WebContents::CreateParams(&profile_));
  // A second page with its own pipes, built by hand because MakeHandler() would replace the first
  // one. other_page comes before the receiver that points to it.
  RecordingPage other_page;
  mojo::Receiver<mojom::Page> other_receiver(&other_page);
  mojo::Remote<mojom::PageHandler> other_remote;
  auto other_handler = std::make_unique<ExtensionsPageHandler>(
      &profile_, other.get(), other_receiver.BindNewPipeAndPassRemote(),
      other_remote.BindNewPipeAndPassReceiver());
  other_remote->SetShortcutHandlingSuspended(false);
  env_.RunUntilIdle();
  EXPECT_EQ(nullptr, GetShellShortcutsSuspendedPage());

  // The other page records; this page's handler going leaves that alone.
  other_remote->SetShortcutHandlingSuspended(true);
  env_.RunUntilIdle();
  handler_.reset();
  // The slot holds the second page at this point, so the end of the first handler finds a page
  // that is not its own and leaves it.
  EXPECT_EQ(other.get(), GetShellShortcutsSuspendedPage());
  // Its own handler going (a reload while recording) ends it.
  other_handler.reset();
  EXPECT_EQ(nullptr, GetShellShortcutsSuspendedPage());

  // The tab closed while suspended.
  MakeHandler();
  remote_->SetShortcutHandlingSuspended(true);
  env_.RunUntilIdle();
  handler_.reset();
  other_remote.reset();
  // Set directly, with no handler alive for this page, so the slot can be emptied only by the end
  // of the web contents.
  SetShellShortcutsSuspended(other.get());
  other.reset();
  // The slot must give null once its page is destroyed, and not a pointer to freed memory.
  EXPECT_EQ(nullptr, GetShellShortcutsSuspendedPage());
}

TEST_F(ExtensionsPageHandlerTest, PermissionKindsFollowIds) {
  const struct {
    const char* permissions;
    mojom::PermissionKind kind;
  } kCases[] = {
      {R"(["bookmarks"])", mojom::PermissionKind::kBrowsingActivity},
      {R"(["nativeMessaging"])", mojom::PermissionKind::kNativeApps},
      {R"(["debugger"])", mojom::PermissionKind::kSiteData},
      {R"(["webRequest"])", mojom::PermissionKind::kSiteData},
  };
  // The handler is made before the extensions are installed, so their records must come from the
  // current registry and not from a list taken at the start.
  MakeHandler();
  int n = 0;
  for (const auto& c : kCases) {
    scoped_refptr<const ext::Extension> extension =
        Install(Manifest("K" + std::to_string(n++),
                         std::string(R"("permissions": )") + c.permissions));
    mojom::ExtensionPtr record = Record(extension->id());
    // Each permission is chosen to give exactly one entry. Reading index 0 without this check
    // could crash on an empty list.
    ASSERT_EQ(1u, record->permissions.size()) << c.permissions;
    EXPECT_EQ(c.kind, record->permissions[0]->kind) << c.permissions;
  }
  scoped_refptr<const ext::Extension> hosts =
      Install(Manifest("Hosts", R"("host_permissions": ["<all_urls>"])"));
  mojom::ExtensionPtr record = Record(hosts->id());
  ASSERT_EQ(1u, record->permissions.size());
  EXPECT_EQ(mojom::PermissionKind::kSiteData, record->permissions[0]->kind);
  EXPECT_EQ("Read and change all your data on all websites",
            record->permissions[0]->text);
}

// Uses names and host lists far bigger than usual, and text that looks like markup, to show that
// the handler passes them on unchanged and still answers.
TEST_F(ExtensionsPageHandlerTest, HostileManifestsAreShownAsText) {
  // A manifest of more than the loader's limit is refused with a clear
  // error and leaves the list as it was.
  dirs_.push_back(std::make_unique<ext::TestExtensionDir>());
  // The name alone is 1,048,576 characters. Install() is not used because it would count the
  // expected failure as a test error.
  dirs_.back()->WriteManifest(Manifest(std::string(1 << 20, 'n')));
  std::string error;
  EXPECT_FALSE(dirs_.back()->Load(&error));
  EXPECT_FALSE(error.empty());

  // 204,800 characters here and about 219,000 for the 10,000 hosts below add up to less than half
  // of the manifest refused above, so this one still loads.
  const std::string long_name(200 * 1024, 'n');
  std::string hosts;
  for (int i = 0; i < 10000; ++i) {
    // The comma goes before each entry but the first, since JSON allows none at the end.
    hosts += std::string(i ? "," : "") + "\"https://h" + std::to_string(i) +
             ".com/*\"";
  }
  scoped_refptr<const ext::Extension> extension = Install(
      Manifest("<b>\u200fX</b>" + long_name,
               R"("description": "<script>x</script>", "host_permissions": [)" +
                   hosts + "]"));
  ASSERT_TRUE(extension);
  MakeHandler();
  remote_->SetSiteAccess(extension->id(), mojom::SiteAccess::kOnSpecificSites);
  env_.RunUntilIdle();
  mojom::ExtensionPtr record = Record(extension->id());
  ASSERT_TRUE(record);
  // Tags and the right-to-left mark come back as they were, neither escaped, removed nor
  // shortened. Whoever displays the name must therefore treat it as plain text.
  EXPECT_EQ("<b>\u200fX</b>" + long_name, record->name);
  EXPECT_EQ("<script>x</script>", record->description);
  // With 10,000 hosts withheld, choosing specific sites still grants just one to begin with.
  EXPECT_EQ((std::vector<std::string>{"h0.com"}), record->sites);
  // One entry, so the refused manifest has left nothing in the list.
  EXPECT_EQ(1u, Snapshot()->extensions.size());
}

// Asks the icon source directly, so no handler is made. The path is the extension id, the size and
// the match mode, as in the icon URLs of the records.
TEST_F(ExtensionsPageHandlerTest,
       IconSourceServesTheNextBiggerIconGreyOnRequest) {
  dirs_.push_back(std::make_unique<ext::TestExtensionDir>());
  ext::TestExtensionDir& dir = *dirs_.back();
  // The colour has alpha first: 0xFFFF0000 is opaque red. Written before Load(), so the icon named
  // by the manifest is already in the folder.
  dir.WriteFile("icon128.png", ext::EncodeTestPng(128, 128, 0xFFFF0000));
  dir.WriteManifest(Manifest("Icon", R"("icons": {"128": "icon128.png"})"));
  scoped_refptr<const ext::Extension> extension = dir.Load();
  ASSERT_TRUE(extension);
  registrar()->AddExtension(extension);
  const std::string id = extension->id();

  std::optional<std::string> colour =
      ext::ExtensionIconSource::GetIconPng(&profile_, id + "/48/1");
  ASSERT_TRUE(colour);
  // The 128 px file answers the request for 48 px and is not scaled down.
  EXPECT_EQ(ext::EncodeTestPng(128, 128, 0xFFFF0000), *colour);
  std::optional<std::string> grey = ext::ExtensionIconSource::GetIconPng(
      &profile_, id + "/48/1?grayscale=true");
  ASSERT_TRUE(grey);
  // Red (255, 0, 0) has luma 76.
  EXPECT_EQ(ext::EncodeTestPng(128, 128, 0xFF4C4C4C), *grey);
  // Saves the grey icon for a look by eye when the variable names a folder. Without it nothing is
  // written and the checks are the same.
  if (const char* folder = std::getenv("HALVEX_TEST_PNG_DIR")) {
    ASSERT_TRUE(base::CreateDirectory(base::FilePath(folder)));
    ASSERT_TRUE(base::WriteFile(
        base::FilePath(folder).AppendASCII("extension-icon-grey.png"), *grey));
  }

  // Exactly 48 px is missing; unknown ids, bad paths and damaged files
  // give nothing.
  EXPECT_FALSE(ext::ExtensionIconSource::GetIconPng(&profile_, id + "/48/0"));
  EXPECT_FALSE(ext::ExtensionIconSource::GetIconPng(&profile_, "nope/48/1"));
  EXPECT_FALSE(ext::ExtensionIconSource::GetIconPng(&profile_, id + "/x/1"));
  EXPECT_FALSE(ext::ExtensionIconSource::GetIconPng(&profile_, id + "/48/9"));
  EXPECT_FALSE(ext::ExtensionIconSource::ToGrayscalePng("not a png"));
}

// Turned off, with listed sites and a shortcut, the extension is the same
// after the profile is closed and opened again and the extension is loaded
// anew (as --load-extension does at every start).
TEST_F(ExtensionsPageHandlerTest, SettingsSurviveARestart) {
  // Both runs use this directory, which is how the second profile finds the prefs that the first
  // one wrote.
  const base::FilePath profile_dir = temp_.GetPath().Append("Restarted");
  // One folder for both runs: the id of an unpacked extension without a key comes from its path,
  // and the stored settings are found by id.
  ext::TestExtensionDir folder;
  folder.WriteManifest(Manifest("Kept", R"("action": {},
      "host_permissions": ["https://a.com/*", "https://b.com/*"])"));
  // One start of the browser, from opening the profile to closing it. The profile is declared
  // first and so is destroyed last, after the pipes and the handler. An ASSERT in here leaves only
  // the lambda, so a failed first run does not stop the second.
  auto run = [&](auto body) {
    ProfileImpl profile(profile_dir, "en-US");
    scoped_refptr<const ext::Extension> extension = folder.Load();
    ASSERT_TRUE(extension);
    ext::ExtensionRegistrar::Get(&profile)->AddExtension(extension);
    RecordingPage page;
    mojo::Receiver<mojom::Page> receiver(&page);
    mojo::Remote<mojom::PageHandler> remote;
    auto handler = std::make_unique<ExtensionsPageHandler>(
        &profile, contents_.get(), receiver.BindNewPipeAndPassRemote(),
        remote.BindNewPipeAndPassReceiver());
    body(remote, *extension);
    // The body may end with a call that has no reply. It has to reach the handler before the
    // handler is destroyed, or the change would be lost.
    env_.RunUntilIdle();
    handler.reset();
    env_.RunUntilIdle();
  };
  run([&](mojo::Remote<mojom::PageHandler>& remote,
          const ext::Extension& extension) {
    // With nothing granted yet this puts a.com in the list, so adding b.com below makes the two
    // sites that the second run expects.
    remote->SetSiteAccess(extension.id(), mojom::SiteAccess::kOnSpecificSites);
    base::test::TestFuture<std::string> added;
    remote->AddSite(extension.id(), "b.com", added.GetCallback());
    EXPECT_EQ("", added.Get());
    auto key = mojom::Shortcut::New();
    key->key = "J";
    key->alt = true;
    base::test::TestFuture<std::string> set;
    remote->SetCommandKey(extension.id(), 0, std::move(key), set.GetCallback());
    EXPECT_EQ("", set.Get());
    // Sent last and without a reply; the loop run after the body carries it out.
    remote->SetEnabled(extension.id(), false);
  });
  run([&](mojo::Remote<mojom::PageHandler>& remote,
          const ext::Extension& extension) {
    // Snapshot() would ask the fixture's own handler and profile, so the request is made by hand
    // on the pipe of this run.
    base::test::TestFuture<mojom::SnapshotPtr> snapshot;
    remote->GetSnapshot(snapshot.GetCallback());
    mojom::SnapshotPtr taken = snapshot.Take();
    ASSERT_EQ(1u, taken->extensions.size());
    const mojom::ExtensionPtr& record = taken->extensions[0];
    // Nothing was set in this run, so the values from here on can come only from what the first
    // run stored. AddExtension() must not have turned the extension on again.
    EXPECT_EQ(mojom::ExtensionState::kDisabled, record->state);
    EXPECT_TRUE(base::EndsWith(record->icon_url.spec(), "?grayscale=true"));
    EXPECT_EQ(mojom::SiteAccess::kOnSpecificSites, record->site_access);
    EXPECT_EQ((std::vector<std::string>{"a.com", "b.com"}), record->sites);
    ASSERT_EQ(1u, record->commands.size());
    EXPECT_EQ((std::vector<std::string>{"⌥", "J"}), record->commands[0]->keys);
  });
}

}  // namespace
}  // namespace halvex
