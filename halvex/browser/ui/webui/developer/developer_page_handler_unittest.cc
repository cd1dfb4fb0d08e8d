/*
 * Tests of the developer page's handler against a real testing profile, with the page and the
 * tab's delegate replaced by recorders. A fixture puts data into the profile, makes a handler and
 * talks to it over mojo pipes or by direct calls; the results come back as snapshot replies, as
 * pushes on the recording page, as opened URLs or as opened DevTools targets. Work is posted, so a
 * test runs the task environment until idle before it looks at an outcome. Commands on site data
 * look their target up in the handler's site map, so a snapshot has to be built before they can
 * find anything. Locale, command line and the DevTools target list belong to the whole process and
 * are put back between tests.
 */
#include "halvex/browser/ui/webui/developer/developer_page_handler.h"

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/devtools/devtools_window.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/test/base/scripted_select_file_dialog.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/flags_ui/pref_service_flags_storage.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/test/testing_pref_service.h"
#include "content/public/browser/network_context.h"
#include "content/public/browser/page_navigator.h"
#include "content/public/browser/service_worker_context.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_delegate.h"
#include "content/public/test/page_storage_writer.h"
#include "extensions/browser/disable_reason.h"
#include "extensions/browser/extension_prefs.h"
#include "extensions/browser/extension_registrar.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_util.h"
#include "extensions/test/test_extension_dir.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_model.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/base/schemeful_site.h"
#include "net/cookies/canonical_cookie.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"

namespace halvex {
namespace {

namespace ext = ::extensions;
namespace mojom = developer::mojom;
using ext::mojom::ManifestLocation;

// The page's end of the pipe. It keeps each pushed snapshot in order, so a test can count pushes
// as well as read them. The vector owns the snapshots: a reference into one is dead after
// `pushes.clear()`.
class RecordingPage : public mojom::Page {
 public:
  void OnChanged(mojom::SnapshotPtr snapshot) override {
    pushes.push_back(std::move(snapshot));
  }
  std::vector<mojom::SnapshotPtr> pushes;
};

// Stands in for the browser window: it notes the parameters of a requested navigation and returns
// null, so no tab is opened.
class RecordingDelegate : public content::WebContentsDelegate {
 public:
  content::WebContents* OpenURLFromTab(
      content::WebContents* source,
      const content::OpenURLParams& params) override {
    opened.push_back(params);
    return nullptr;
  }
  std::vector<content::OpenURLParams> opened;
};

// A manifest of version "1.2" with `extra` spliced in as raw JSON members. `extra` brings no
// leading comma of its own: `"theme": {}` becomes `, "theme": {}` before the closing brace.
// Nothing is escaped, so `name` must be free of quotes and backslashes.
std::string Manifest(const std::string& name, const std::string& extra = "") {
  return R"({"manifest_version": 3, "version": "1.2", "name": ")" + name +
         "\"" + (extra.empty() ? "" : ", " + extra) + "}";
}

// A runtime error whose stack has one frame at `url`:`line`, or no frame when `url` is empty;
// `line` is then unused. The source is the same fixed URL either way, which lets a test tell a
// location taken from the frame from one taken from the source.
std::unique_ptr<ext::ExtensionError> RuntimeAt(const std::string& id,
                                               const std::string& message,
                                               const std::u16string& url,
                                               size_t line) {
  ext::StackTrace stack;
  if (!url.empty()) {
    stack.push_back({url, line, 1, u"f"});
  }
  return std::make_unique<ext::RuntimeError>(id, base::UTF8ToUTF16(message),
                                             u"chrome-extension://x/js/bg.js",
                                             std::move(stack));
}

// A new temporary folder's profile folder.
base::FilePath ProfileFolderIn(base::ScopedTempDir& temp) {
  // Runs inside the initializer of the fixture's `profile_`, before the constructor's body, so a
  // failure can't be reported as a test failure and a CHECK stops the run instead.
  CHECK(temp.CreateUniqueTempDir());
  const base::FilePath folder = temp.GetPath().Append("Default");
  CHECK(base::CreateDirectory(folder));
  return folder;
}

// Owns the profile, the tab, the recorders and the handler under test. The handler is not made by
// the constructor: a test first installs extensions or seeds data, then calls MakeHandler, so that
// the first build already sees them.
class DeveloperPageHandlerTest : public testing::Test {
 protected:
  DeveloperPageHandlerTest() {
    TestingBrowserProcess::CreateInstance();
    // The preferences have to be registered before the local state is handed out, since reading an
    // unregistered one is an error.
    RegisterLocalState(local_state_.registry());
    TestingBrowserProcess::GetGlobal()->SetLocalState(&local_state_);
    TestingBrowserProcess::GetGlobal()->SetProfileManager(
        std::make_unique<ProfileManager>(temp_.GetPath()));
    // Tests switch the UI language for the whole process, so each one starts from English whatever
    // ran before it.
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    library_ = LibraryModel::CreateForTesting(temp_.GetPath());
    LibraryModel::SetForTesting(library_.get());
    // Lets the tasks posted by the setup finish, so that they don't run in the middle of a test.
    env_.RunUntilIdle();
    contents_ = content::WebContents::Create(
        content::WebContents::CreateParams(&profile_));
    contents_->SetDelegate(&delegate_);
    DevToolsWindow::ClearOpenedTargetsForTesting();
  }
  ~DeveloperPageHandlerTest() override {
    // The handler holds plain pointers to the profile and the tab, so it goes first; the loop then
    // runs what it left posted while both still exist. The tab goes before the profile, which is a
    // member and outlives this body.
    handler_.reset();
    env_.RunUntilIdle();
    DevToolsWindow::ClearOpenedTargetsForTesting();
    contents_.reset();
    // The global pointer is cleared before the model it points to is destroyed. The browser
    // process below lets go of the local state and the profile manager in the same way before it
    // is deleted.
    LibraryModel::SetForTesting(nullptr);
    library_.reset();
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    TestingBrowserProcess::GetGlobal()->SetProfileManager(nullptr);
    TestingBrowserProcess::GetGlobal()->SetLocalState(nullptr);
    TestingBrowserProcess::DeleteInstance();
  }

  // A new handler; its credits count and first push are in.
  void MakeHandler() {
    // Both ends must be unbound before a new pipe can be bound to them, so a second call in one
    // test works like a page reload. The old handler goes before its pipes do.
    handler_.reset();
    page_receiver_.reset();
    remote_.reset();
    handler_ = std::make_unique<DeveloperPageHandler>(
        &profile_, contents_.get(), page_receiver_.BindNewPipeAndPassRemote(),
        remote_.BindNewPipeAndPassReceiver());
    // The credits count arrives by a task and causes a push of its own. Waiting for it here and
    // dropping it leaves `pushes` empty, so a test counts only the pushes it causes.
    env_.RunUntilIdle();
    page_.pushes.clear();
  }

  // Writes the manifest to a new folder, loads it and adds it to the profile's registry. On a load
  // error the test is marked as failed and null is returned. The defaults give an unpacked
  // extension, which belongs to the developer's block.
  scoped_refptr<const ext::Extension> Install(
      const std::string& manifest,
      ManifestLocation location = ManifestLocation::kUnpacked,
      int flags = ext::Extension::NO_FLAGS) {
    // The folder is deleted with its TestExtensionDir, so `dirs_` keeps it for as long as the
    // fixture lives; a reload needs the files again.
    dirs_.push_back(std::make_unique<ext::TestExtensionDir>());
    dirs_.back()->WriteManifest(manifest);
    std::string error;
    scoped_refptr<const ext::Extension> extension =
        dirs_.back()->Load(&error, location, flags);
    EXPECT_TRUE(extension) << error;
    if (extension) {
      ext::ExtensionRegistrar::Get(&profile_)->AddExtension(extension);
    }
    return extension;
  }

  // Asks over the pipe as the page does and runs the loop until the answer is in. The answer goes
  // to the reply, not to `page_.pushes`; building it also renews the site map that later commands
  // use.
  mojom::SnapshotPtr Snapshot() {
    base::test::TestFuture<mojom::SnapshotPtr> snapshot;
    remote_->GetSnapshot(snapshot.GetCallback());
    return snapshot.Take();
  }

  // Writes the preference itself rather than sending the page's SetDeveloperMode command, so a
  // push that follows shows that the handler watches the preference.
  void SetDeveloperModePref(bool on) {
    profile_.GetPrefs()->SetBoolean(ext::ExtensionPrefs::kDeveloperModePref,
                                    on);
  }

  ext::ErrorConsole* console() { return ext::ErrorConsole::Get(&profile_); }

  // The first member, so it is made before and destroyed after all that posts tasks. With mock
  // time, RunUntilIdle runs what is due now and does not move the clock forward.
  base::test::TaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Must stay above `profile_`, whose initializer creates this folder and whose files live in it.
  base::ScopedTempDir temp_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<LibraryModel> library_;
  // The profile's folder is "Default" inside the temporary one. That name is what the snapshot's
  // profile key and the version block's last row are compared with.
  TestingProfile profile_{ProfileFolderIn(temp_)};
  RecordingDelegate delegate_;
  std::unique_ptr<content::WebContents> contents_;
  std::vector<std::unique_ptr<ext::TestExtensionDir>> dirs_;
  // Declared before the receiver that points to it, so it is still there when the receiver is
  // destroyed.
  RecordingPage page_;
  mojo::Receiver<mojom::Page> page_receiver_{&page_};
  mojo::Remote<mojom::PageHandler> remote_;
  std::unique_ptr<DeveloperPageHandler> handler_;
};

// With nothing installed or stored, lists are empty and counts are 0, but the profile and the
// seven version rows are still filled in: the page can rely on them without a check.
TEST_F(DeveloperPageHandlerTest, AnEmptyProfileGivesAValidSnapshot) {
  MakeHandler();
  mojom::SnapshotPtr snapshot = Snapshot();
  EXPECT_TRUE(snapshot->sites.empty());
  EXPECT_TRUE(snapshot->developer_extensions.empty());
  EXPECT_TRUE(snapshot->other_extensions.empty());
  EXPECT_TRUE(snapshot->other_profiles.empty());
  ASSERT_TRUE(snapshot->profile);
  EXPECT_EQ(snapshot->profile->key, "Default");
  EXPECT_FALSE(snapshot->developer_mode);
  EXPECT_EQ(snapshot->version_rows.size(), 7u);
  EXPECT_EQ(snapshot->flags_count, 0);
  EXPECT_EQ(snapshot->components_count, 0);
}

// Unpacked and command-line extensions go to the developer's block, a store one to the other
// block, and a theme to neither. "Zed tool" is installed before "Alpha" and still comes second, so
// the block is ordered by name and not by installation.
TEST_F(DeveloperPageHandlerTest, ExtensionsSplitIntoDeveloperAndOtherBlocks) {
  auto unpacked = Install(Manifest("Zed tool"));
  auto command_line =
      Install(Manifest("Alpha"), ManifestLocation::kCommandLine);
  auto store = Install(Manifest("Beta store"), ManifestLocation::kInternal,
                       ext::Extension::FROM_WEBSTORE);
  auto theme =
      Install(Manifest("Theme", R"("theme": {})"), ManifestLocation::kInternal);
  auto component = Install(Manifest("Own"), ManifestLocation::kComponent);
  // A disabled extension has left the registry's enabled set. It must stay listed, with `enabled`
  // false and a greyscale icon, or the page would lose it.
  ext::ExtensionRegistrar::Get(&profile_)->DisableExtension(
      unpacked->id(), ext::disable_reason::DISABLE_USER_ACTION);
  MakeHandler();
  mojom::SnapshotPtr snapshot = Snapshot();
  ASSERT_EQ(snapshot->developer_extensions.size(), 2u);
  // `alpha` and `zed` refer into `snapshot` and are dead once it is assigned again further down.
  const mojom::DeveloperExtensionPtr& alpha = snapshot->developer_extensions[0];
  EXPECT_EQ(alpha->name, "Alpha");
  EXPECT_EQ(alpha->version, "1.2");
  EXPECT_EQ(alpha->path, command_line->path().value());
  EXPECT_TRUE(alpha->enabled);
  EXPECT_EQ(alpha->icon_url.spec(),
            "chrome://extension-icon/" + command_line->id() + "/32/1");
  const mojom::DeveloperExtensionPtr& zed = snapshot->developer_extensions[1];
  EXPECT_EQ(zed->id, unpacked->id());
  EXPECT_FALSE(zed->enabled);
  EXPECT_EQ(zed->icon_url.spec(), "chrome://extension-icon/" + unpacked->id() +
                                      "/32/1?grayscale=true");
  // No theme, and the browser's own only with the switch.
  ASSERT_EQ(snapshot->other_extensions.size(), 1u);
  EXPECT_EQ(snapshot->other_extensions[0]->id, store->id());
  EXPECT_EQ(snapshot->other_extensions[0]->installed_by,
            "the Chrome Web Store");

  // The switch is added after the handler was made, and the next snapshot follows it: it is read
  // while building, not kept from construction.
  base::CommandLine::ForCurrentProcess()->AppendSwitch(
      "show-component-extension-options");
  snapshot = Snapshot();
  ASSERT_EQ(snapshot->other_extensions.size(), 2u);
  EXPECT_EQ(snapshot->other_extensions[1]->name, "Own");
  // The command line is shared by the whole test process, so the switch must not stay for later
  // tests.
  base::CommandLine::ForCurrentProcess()->RemoveSwitch(
      "show-component-extension-options");
  (void)theme;
  (void)component;
}

// Covers the mapping from location and flags to the text shown. The store flag decides only
// between the two kInternal rows; a component extension with the same flag is still "another
// source".
TEST_F(DeveloperPageHandlerTest,
       InstalledByNamesWhoInstalledItInBothLanguages) {
  struct Case {
    ManifestLocation location;
    int flags;
    const char* english;
    const char* chinese;
  } cases[] = {
      {ManifestLocation::kExternalPref, 0, "another app", "其他应用安装"},
      {ManifestLocation::kExternalRegistry, 0, "another app", "其他应用安装"},
      {ManifestLocation::kExternalPrefDownload, 0, "another app",
       "其他应用安装"},
      {ManifestLocation::kExternalPolicyDownload, 0, "your administrator",
       "管理员安装"},
      {ManifestLocation::kExternalPolicy, 0, "your administrator",
       "管理员安装"},
      {ManifestLocation::kInternal, ext::Extension::FROM_WEBSTORE,
       "the Chrome Web Store", "Chrome 应用商店"},
      {ManifestLocation::kInternal, 0, "another source", "其他方式安装"},
      {ManifestLocation::kComponent, ext::Extension::FROM_WEBSTORE,
       "another source", "其他方式安装"},
  };
  for (const Case& c : cases) {
    // Loaded but not added to the registry: DeveloperInstalledBy works from the extension object
    // alone and needs no handler.
    dirs_.push_back(std::make_unique<ext::TestExtensionDir>());
    dirs_.back()->WriteManifest(Manifest("E"));
    std::string error;
    auto extension = dirs_.back()->Load(&error, c.location, c.flags);
    ASSERT_TRUE(extension) << error;
    // The text is looked up at each call in the language of that moment, so the same extension
    // gives both texts in turn.
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    EXPECT_EQ(DeveloperInstalledBy(*extension), c.english);
    test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
    EXPECT_EQ(DeveloperInstalledBy(*extension), c.chinese);
  }
}

// The errors are reported while developer mode is off and before a handler exists, and they appear
// once it is on. So the mode hides them in the snapshot; it does not drop what the console has
// recorded.
TEST_F(DeveloperPageHandlerTest, ErrorsShowOnlyInDeveloperMode) {
  auto unpacked = Install(Manifest("Dev"));
  auto policy = Install(Manifest("Policy"), ManifestLocation::kExternalPolicy);
  console()->ReportError(std::make_unique<ext::ManifestError>(
      unpacked->id(), u"Unknown key", u"browser_action"));
  const std::u16string bg =
      u"chrome-extension://" + base::UTF8ToUTF16(unpacked->id()) + u"/js/bg.js";
  // The same error twice: the console merges the two into one entry with two occurrences. The five
  // reports for this extension therefore give four rows.
  console()->ReportError(RuntimeAt(unpacked->id(), "boom", bg, 12));
  console()->ReportError(RuntimeAt(unpacked->id(), "boom", bg, 12));
  // An empty URL gives no stack, so the location falls back to the error's source, shown as the
  // whole URL.
  console()->ReportError(RuntimeAt(unpacked->id(), "no stack", u"", 0));
  // This frame's URL has only the path "/". Without its leading slash nothing is left before ":3".
  console()->ReportError(
      RuntimeAt(unpacked->id(), "bare", u"chrome-extension://x", 3));
  console()->ReportError(RuntimeAt(policy->id(), "p", u"", 0));
  MakeHandler();

  mojom::SnapshotPtr off = Snapshot();
  EXPECT_TRUE(off->developer_extensions[0]->errors.empty());
  EXPECT_EQ(off->other_extensions[0]->error_count, 0);

  SetDeveloperModePref(true);
  mojom::SnapshotPtr on = Snapshot();
  EXPECT_TRUE(on->developer_mode);
  const auto& errors = on->developer_extensions[0]->errors;
  // In the order of reporting: the manifest error, "boom" once, the one without a stack, and
  // "bare".
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0]->message, "Unknown key");
  EXPECT_EQ(errors[0]->location, "manifest.json · browser_action");
  EXPECT_EQ(errors[1]->location, "js/bg.js:12");
  EXPECT_EQ(errors[1]->occurrences, 2);
  EXPECT_EQ(errors[2]->location, "chrome-extension://x/js/bg.js");
  // A frame whose URL has no path beyond "/".
  EXPECT_EQ(errors[3]->location, ":3");
  for (const auto& error : errors) {
    EXPECT_EQ(error->reserved, 0.0);
  }
  // Extensions of the other block carry only a count, not the errors themselves.
  EXPECT_EQ(on->other_extensions[0]->error_count, 1);
  EXPECT_EQ(on->other_extensions[0]->installed_by, "your administrator");
}

// Checks the block's rows and their order in both languages, calling the builder directly. Values
// such as the V8 version stay the same; labels, brackets and the profile's text change with the
// language.
TEST_F(DeveloperPageHandlerTest, VersionRowsInBothLanguages) {
  const std::string folder = profile_.GetPath().BaseName().value();
  for (const char* locale : {"en-US", "zh-CN"}) {
    SCOPED_TRACE(locale);
    test::ScopedUiLocale::UseOnCurrentProcess(locale);
    const bool chinese = std::string(locale) == "zh-CN";
    const auto rows = BuildDeveloperVersionRows(profile_, "Work");
    ASSERT_EQ(rows.size(), 7u);
    std::vector<std::string> labels;
    for (const auto& row : rows) {
      labels.push_back(row->label);
    }
    const std::vector<std::string> expected =
        chinese ? std::vector<std::string>{"浏览器", "修订号",   "JavaScript",
                                           "系统",   "用户代理", "启动参数",
                                           "Profile"}
                : std::vector<std::string>{
                      "Browser",    "Revision",     "JavaScript", "OS",
                      "User agent", "Command line", "Profile"};
    EXPECT_EQ(labels, expected);
    // The architecture depends on the machine that runs the test, so it is read from the row
    // itself; the comparison below then fixes the text around it. Chinese uses full-width brackets
    // with no space before them.
    const std::string arch =
        rows[0]->value.find("arm64") != std::string::npos ? "arm64" : "x86_64";
    EXPECT_EQ(rows[0]->value,
              "Halvex 0.1.0 · Chromium 156.0.8078.114" +
                  (chinese ? "（" + arch + "）" : " (" + arch + ")"));
    EXPECT_EQ(rows[1]->value,
              "0000000000000000000000000000000000000000-"
              "0000000000000000000000000000000000000000");
    EXPECT_EQ(rows[2]->value, "V8 15.6.75.63");
    EXPECT_TRUE(base::StartsWith(rows[3]->value, "Mac OS X "));
    // Two dots mean a version of three numbers, as in 15.6.1; a shorter one such as 15.6 would
    // fail here.
    EXPECT_EQ(std::count(rows[3]->value.begin(), rows[3]->value.end(), '.'), 2);
    EXPECT_TRUE(base::StartsWith(rows[4]->value, "Mozilla/5.0 (Macintosh;"));
    EXPECT_EQ(rows[5]->value,
              base::CommandLine::ForCurrentProcess()->GetCommandLineString());
    // With the fixture's folder the English text is "Work (Default in the app data folder)".
    EXPECT_EQ(rows[6]->value,
              chinese ? "Work（应用数据目录下的 " + folder + "）"
                      : "Work (" + folder + " in the app data folder)");
  }
}

// Makes the handler by hand, because MakeHandler throws away the very push that is looked at here.
TEST_F(DeveloperPageHandlerTest, CountsFlagsAndCredits) {
  // An entry with a chosen option, "first@1", counts as one flag just like a plain one, so the two
  // entries give 2.
  flags_ui::PrefServiceFlagsStorage(&local_state_)
      .SetFlags({"first@1", "second"});
  handler_ = std::make_unique<DeveloperPageHandler>(
      &profile_, contents_.get(), page_receiver_.BindNewPipeAndPassRemote(),
      remote_.BindNewPipeAndPassReceiver());
  // Nothing else changes: the one push is the credits count arriving.
  env_.RunUntilIdle();
  ASSERT_EQ(page_.pushes.size(), 1u);
  EXPECT_EQ(page_.pushes[0]->credits_count, CountCredits());
  EXPECT_GT(CountCredits(), 0);
  EXPECT_EQ(page_.pushes[0]->flags_count, 2);
}

// Five changes from three sources (the preference, the registry and the error console) happen
// before the loop runs. They share one posted refresh, and its snapshot shows the state after the
// last of them.
TEST_F(DeveloperPageHandlerTest, ChangesInOneTaskTurnGiveOnePush) {
  MakeHandler();
  SetDeveloperModePref(true);
  SetDeveloperModePref(false);
  SetDeveloperModePref(true);
  auto extension = Install(Manifest("New"));
  console()->ReportError(RuntimeAt(extension->id(), "e", u"", 0));
  // Read after the changes: a refresh only posts a task, so no build has started for them yet.
  const int before = handler_->builds_started_for_testing();
  env_.RunUntilIdle();
  EXPECT_EQ(handler_->builds_started_for_testing(), before + 1);
  ASSERT_EQ(page_.pushes.size(), 1u);
  EXPECT_TRUE(page_.pushes[0]->developer_mode);
  EXPECT_EQ(page_.pushes[0]->developer_extensions.size(), 1u);
}

// Builds never overlap: a Refresh or a GetSnapshot during a build waits
// for it, and each gets its own build after it, in the order they came.
TEST_F(DeveloperPageHandlerTest, ARefreshDuringABuildGivesOneMoreBuildAfterIt) {
  MakeHandler();
  std::vector<int> events;
  // Notes how many builds had started when the answer came. A reply from build N must see N; a
  // larger number would mean that the next build began before this one had answered.
  auto reply = [this, &events](mojom::SnapshotPtr snapshot) {
    // Each answer comes when its own build is done.
    events.push_back(handler_->builds_started_for_testing());
  };
  const int before = handler_->builds_started_for_testing();
  // Called directly and not through the pipe, so the build starts within this call and the changes
  // below fall into it.
  handler_->GetSnapshot(base::BindLambdaForTesting(reply));
  ASSERT_TRUE(handler_->is_building_for_testing());
  SetDeveloperModePref(true);
  SetDeveloperModePref(false);
  SetDeveloperModePref(true);
  // Queued at once, while the refresh for the three changes is still a posted task. That is why
  // this request comes before the push in the queue.
  handler_->GetSnapshot(base::BindLambdaForTesting(reply));
  // Only the first build has started.
  EXPECT_EQ(handler_->builds_started_for_testing(), before + 1);
  env_.RunUntilIdle();
  // The running build answered, then one build for the later request and
  // one for the refreshes (posted, so queued after it).
  EXPECT_EQ(handler_->builds_started_for_testing(), before + 3);
  // If `before` is 1, the replies come from builds 2 and 3, and build 4 is the push. Three changes
  // of the preference still add only one build.
  EXPECT_EQ(events, (std::vector<int>{before + 1, before + 2}));
  ASSERT_EQ(page_.pushes.size(), 1u);
  EXPECT_TRUE(page_.pushes[0]->developer_mode);
  EXPECT_FALSE(handler_->is_building_for_testing());

  // A refresh arriving while that push's build runs gives exactly one more.
  SetDeveloperModePref(false);
  // No build is running at this point, so the change's refresh starts build `before` + 4 by
  // itself, and its push is the second in the list.
  env_.RunUntilIdle();
  EXPECT_EQ(page_.pushes.size(), 2u);
  EXPECT_EQ(handler_->builds_started_for_testing(), before + 4);
}

// Destroying the handler drops a waiting reply without running it and stops the posted refresh. A
// late task that still reached the old handler would use freed memory.
TEST_F(DeveloperPageHandlerTest, AReplacedHandlerChangesNothingLate) {
  MakeHandler();
  bool replied = false;
  // A direct call, so the callback is a plain one that may be dropped unanswered, and the build is
  // under way before the handler goes.
  handler_->GetSnapshot(base::BindOnce(
      [](bool* replied, mojom::SnapshotPtr) { *replied = true; }, &replied));
  SetDeveloperModePref(true);
  // The page reloads while the build and the refresh wait.
  handler_.reset();
  env_.RunUntilIdle();
  EXPECT_FALSE(replied);
  EXPECT_TRUE(page_.pushes.empty());
}

// Inspecting needs an enabled extension of the developer's block; reloading is refused for a store
// extension and an unknown id. The page sends ids as plain strings, so the handler has to check
// them itself.
TEST_F(DeveloperPageHandlerTest, ReloadAndInspectOnlyDeveloperExtensions) {
  auto page_ext =
      Install(Manifest("Page", R"("background": {"page": "b.html"})"));
  auto worker = Install(
      Manifest("Worker", R"("background": {"service_worker": "sw.js"})"),
      ManifestLocation::kCommandLine);
  auto store =
      Install(Manifest("Store", R"("background": {"service_worker": "sw.js"})"),
              ManifestLocation::kInternal, ext::Extension::FROM_WEBSTORE);
  auto off = Install(Manifest("Off", R"("background": {"page": "b.html"})"));
  ext::ExtensionRegistrar::Get(&profile_)->DisableExtension(
      off->id(), ext::disable_reason::DISABLE_USER_ACTION);
  MakeHandler();

  // In turn: not a developer's extension, a disabled one, an id that doesn't exist and an empty
  // id. The disabled one has a background page, so its state is what stops it.
  for (const std::string& id :
       {store->id(), off->id(), std::string("nope"), std::string()}) {
    remote_->InspectExtension(id);
  }
  remote_->ReloadExtension(store->id());
  remote_->ReloadExtension("unknown");
  env_.RunUntilIdle();
  EXPECT_TRUE(DevToolsWindow::GetOpenedTargets().empty());
  EXPECT_TRUE(page_.pushes.empty());

  // The target's kind follows the manifest: a background page for the first, a service worker for
  // the second.
  remote_->InspectExtension(page_ext->id());
  remote_->InspectExtension(worker->id());
  remote_->ReloadExtension(worker->id());
  env_.RunUntilIdle();
  const auto& opened = DevToolsWindow::GetOpenedTargets();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].target.kind, DevToolsTarget::Kind::kBackgroundPage);
  EXPECT_EQ(opened[0].target.id, page_ext->id());
  EXPECT_EQ(opened[0].opened_by, DevToolsOpenedByAction::kInspectLink);
  EXPECT_EQ(opened[1].target.kind, DevToolsTarget::Kind::kServiceWorker);
  // The reload's unload and load push once.
  EXPECT_EQ(page_.pushes.size(), 1u);
}

// The dialog opens only in developer mode and only one at a time. While a dialog is open further
// commands do nothing, and both choosing and cancelling must free the slot, or the button would be
// dead until the page is reloaded.
TEST_F(DeveloperPageHandlerTest, LoadUnpackedAsksForOneFolderInDeveloperMode) {
  // Takes the place of the platform's dialog while in scope. `dialogs()` keeps every dialog made
  // so far, so the counts below grow from 1 to 4 over the test.
  ui::ScopedSelectFileDialogScript script;
  MakeHandler();
  remote_->LoadUnpacked();
  env_.RunUntilIdle();
  EXPECT_TRUE(script.dialogs().empty());

  SetDeveloperModePref(true);
  // Sent twice before an answer: the second finds the first one's dialog open and makes none.
  remote_->LoadUnpacked();
  remote_->LoadUnpacked();
  env_.RunUntilIdle();
  ASSERT_EQ(script.dialogs().size(), 1u);
  EXPECT_EQ(script.last()->type(),
            ui::SelectFileDialog::SELECT_EXISTING_FOLDER);
  EXPECT_EQ(script.last()->title(), u"Select the extension's folder");
  EXPECT_TRUE(script.last()->default_path().empty());

  ext::TestExtensionDir dir;
  dir.WriteManifest(Manifest("Picked"));
  // Drops the push caused by switching developer mode on; what follows comes from the chosen
  // folder.
  page_.pushes.clear();
  script.last()->Choose(dir.path());
  env_.RunUntilIdle();
  EXPECT_FALSE(handler_->has_open_dialog_for_testing());
  ASSERT_FALSE(page_.pushes.empty());
  ASSERT_EQ(page_.pushes.back()->developer_extensions.size(), 1u);
  EXPECT_EQ(page_.pushes.back()->developer_extensions[0]->name, "Picked");
  // Installed as unpacked, the location that puts it into the developer's block and lets it be
  // reloaded and inspected.
  EXPECT_EQ(ext::ExtensionRegistry::Get(&profile_)
                ->enabled_extensions()
                .GetByID(page_.pushes.back()->developer_extensions[0]->id)
                ->location(),
            ManifestLocation::kUnpacked);

  // A broken folder is logged and lists nothing; a cancel opens the way
  // for the next dialog.
  ext::TestExtensionDir broken;
  broken.WriteManifest("{ not json");
  remote_->LoadUnpacked();
  env_.RunUntilIdle();
  ASSERT_EQ(script.dialogs().size(), 2u);
  script.last()->Choose(broken.path());
  env_.RunUntilIdle();
  // Still 1: "Picked" from before, and nothing for the folder whose manifest doesn't parse. The
  // dialog slot was freed all the same, as the next command gets its dialog.
  EXPECT_EQ(Snapshot()->developer_extensions.size(), 1u);
  remote_->LoadUnpacked();
  env_.RunUntilIdle();
  script.last()->Cancel();
  env_.RunUntilIdle();
  EXPECT_FALSE(handler_->has_open_dialog_for_testing());

  test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
  remote_->LoadUnpacked();
  env_.RunUntilIdle();
  ASSERT_EQ(script.dialogs().size(), 4u);
  EXPECT_EQ(script.last()->title(), u"选择扩展所在的文件夹");
  // The page goes with its dialog open: the dialog's answer reaches no one.
  handler_.reset();
  // The script still holds the dialog, so it can answer after its listener is gone. The handler
  // has to detach itself on destruction, or this would call into a freed object.
  script.last()->Choose(dir.path());
  env_.RunUntilIdle();
}

// Developer mode also decides which extensions report errors. With it off, the unpacked one
// reports and the command-line one does not, although both are shown in the developer's block;
// with it on, even a store extension reports.
TEST_F(DeveloperPageHandlerTest, DeveloperModeSwitchesErrorReporting) {
  auto unpacked = Install(Manifest("Dev"));
  auto command_line = Install(Manifest("Cli"), ManifestLocation::kCommandLine);
  auto store = Install(Manifest("Store"), ManifestLocation::kInternal);
  MakeHandler();
  // Sets a known starting point through the command itself; a push it may cause is dropped so that
  // only the switch to on is counted.
  remote_->SetDeveloperMode(false);
  env_.RunUntilIdle();
  page_.pushes.clear();
  using Type = ext::ExtensionError::Type;
  EXPECT_TRUE(console()->IsReportingEnabledForExtension(unpacked->id(),
                                                        Type::kRuntimeError));
  EXPECT_FALSE(console()->IsReportingEnabledForExtension(command_line->id(),
                                                         Type::kRuntimeError));
  EXPECT_FALSE(console()->IsReportingEnabledForExtension(store->id(),
                                                         Type::kManifestError));
  remote_->SetDeveloperMode(true);
  env_.RunUntilIdle();
  EXPECT_TRUE(ext::util::IsDeveloperModeEnabled(&profile_));
  EXPECT_TRUE(console()->IsReportingEnabledForExtension(store->id(),
                                                        Type::kRuntimeError));
  // Switching on changes the preference and the reporting of the extensions, yet the page gets a
  // single push.
  ASSERT_EQ(page_.pushes.size(), 1u);
  EXPECT_TRUE(page_.pushes[0]->developer_mode);
}

TEST_F(DeveloperPageHandlerTest, OpenSitePageOpensTheSitesPageInANewTab) {
  MakeHandler();
  struct Case {
    const char* site;
    const char* path;
  } cases[] = {
      {"localhost", "/site/localhost"},
      {"a/../b?x#y", "/site/b"},
      {"never.listed", "/site/never.listed"},
  };
  // The second name shows what URL parsing does with it: "/site/a/../b?x#y" loses "a/.." and its
  // query and fragment are split off, which leaves the path "/site/b".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.site);
    delegate_.opened.clear();
    remote_->OpenSitePage(c.site);
    env_.RunUntilIdle();
    ASSERT_EQ(delegate_.opened.size(), 1u);
    const content::OpenURLParams& params = delegate_.opened[0];
    EXPECT_EQ(params.url.scheme(), "halvex");
    EXPECT_EQ(params.url.host(), "sites");
    EXPECT_EQ(params.url.path(), c.path);
    EXPECT_EQ(params.disposition, WindowOpenDisposition::NEW_FOREGROUND_TAB);
    EXPECT_EQ(params.transition, ui::PAGE_TRANSITION_LINK);
    EXPECT_FALSE(params.is_renderer_initiated);
  }
  // Nothing refreshes.
  EXPECT_TRUE(page_.pushes.empty());
}

// Data a local server and two remote sites left on disk, read back into
// the sites block and cleared command by command.
TEST_F(DeveloperPageHandlerTest, SeededSiteDataListsAndClears) {
  content::StoragePartition* partition = profile_.GetDefaultStoragePartition();
  // Writes straight into the profile's storage partition, so the data is there before the
  // handler's first build.
  content::PageStorageWriter writer(partition);
  const blink::StorageKey local =
      content::StorageKeyForTesting("http://localhost:3000");
  ASSERT_TRUE(writer.SetLocalStorageItem(local, "token", "abcdef"));
  // The names end up as "notes" in two buckets and "cache" in one: three databases, but two names
  // in the sorted list.
  ASSERT_TRUE(writer.PutIndexedDbRecord(local, "default", u"notes", "k", "v"));
  ASSERT_TRUE(writer.PutIndexedDbRecord(local, "other", u"notes", "k", "v"));
  ASSERT_TRUE(writer.PutIndexedDbRecord(local, "other", u"cache", "k", "v"));
  ASSERT_TRUE(writer.WriteFile(local, "a.txt", std::string(300, 'x')));
  ASSERT_TRUE(writer.SetLocalStorageItem(
      content::StorageKeyForTesting("https://app.example.com"), "k", "v"));
  // A key embedded on another site, and a scheme that is no web one.
  ASSERT_TRUE(writer.SetLocalStorageItem(
      blink::StorageKey::Create(
          url::Origin::Create(GURL("https://tracker.test")),
          net::SchemefulSite(GURL("https://news.test")),
          blink::mojom::AncestorChainBit::kCrossSite),
      "k", "v"));
  ASSERT_TRUE(writer.SetCookie(GURL("https://app.example.com/"), "a=1"));
  // The Domain attribute puts this cookie under the parent, example.com, although app.example.com
  // set it. It makes a site of its own that has a cookie and no origins.
  ASSERT_TRUE(writer.SetCookie(GURL("https://app.example.com/"),
                               "b=2; Domain=example.com"));
  // Partitioned under news.test, but counted for the host that set it: app.example.com has "a" and
  // "c", 2 in all and 1 of them partitioned.
  ASSERT_TRUE(writer.SetCookie(
      GURL("https://app.example.com/"), "c=3; Secure; Partitioned",
      net::CookiePartitionKey::FromURLForTesting(GURL("https://news.test"))));
  MakeHandler();

  mojom::SnapshotPtr snapshot = Snapshot();
  std::vector<std::string> hosts;
  for (const mojom::SitePtr& site : snapshot->sites) {
    hosts.push_back(site->host);
  }
  // The local site first, the others by name. Neither tracker.test nor news.test appears, since
  // the embedded key belongs to no first-party origin.
  EXPECT_EQ(hosts, (std::vector<std::string>{"localhost", "app.example.com",
                                             "example.com"}));
  const mojom::SitePtr& server = snapshot->sites[0];
  EXPECT_TRUE(server->is_local);
  ASSERT_EQ(server->origins.size(), 1u);
  const mojom::SiteOriginPtr& origin = server->origins[0];
  EXPECT_EQ(origin->port, 3000);
  // Only tested to be above 0, as the exact sizes depend on how each store lays out its files.
  EXPECT_GT(origin->local_storage_bytes, 0);
  EXPECT_GT(origin->indexed_db_bytes, 0);
  EXPECT_GT(origin->file_system_bytes, 0);
  // A name in two buckets is listed once.
  EXPECT_EQ(origin->indexed_db_names,
            (std::vector<std::string>{"cache", "notes"}));
  const mojom::SitePtr& app = snapshot->sites[1];
  EXPECT_EQ(app->cookie_count, 2);
  EXPECT_EQ(app->partitioned_cookie_count, 1);
  EXPECT_EQ(app->origins.size(), 1u);
  EXPECT_EQ(snapshot->sites[2]->cookie_count, 1);
  EXPECT_TRUE(snapshot->sites[2]->origins.empty());

  // Unknown targets do nothing at all.
  page_.pushes.clear();
  // Port 3001 is valid but not listed; the others lie outside 0 to 65535. They must be compared as
  // they are: cut to 16 bits, -1 would become 65535 and 65536 would become 0, which may name
  // another origin.
  remote_->ClearStorage("localhost", 3001);
  remote_->ClearStorage("localhost", -1);
  remote_->ClearStorage("localhost", 65536);
  remote_->ClearStorage("localhost", std::numeric_limits<int32_t>::max());
  remote_->ClearStorage("nowhere.test", 3000);
  // Both hosts have data in the profile only as parts of an embedded key or a cookie partition, so
  // they are not in the site map and nothing is cleared for them.
  remote_->ClearSiteData("tracker.test");
  remote_->ClearNetworkData("news.test", mojom::NetworkDataKind::kCookies);
  remote_->ClearStorageType("localhost", 0, mojom::StorageType::kIndexedDb);
  // Resolved against the origin, "//evil/" names another host and keeps only the scheme. The
  // worker commands must refuse it just like a full URL of another site.
  remote_->UnregisterServiceWorker("localhost", 3000, "//evil/");
  remote_->SetServiceWorkerRunning("localhost", 3000, "https://evil/", true);
  remote_->InspectServiceWorker("localhost", 3000, "");
  env_.RunUntilIdle();
  // A refused command doesn't even refresh, so the page can't mistake it for one that did
  // something.
  EXPECT_TRUE(page_.pushes.empty());
  EXPECT_EQ(Snapshot()->sites.size(), 3u);

  // One kind of one origin: its files go, the others stay.
  remote_->ClearStorageType("localhost", 3000,
                            mojom::StorageType::kLocalStorage);
  env_.RunUntilIdle();
  ASSERT_EQ(page_.pushes.size(), 1u);
  // A reference into the first push, to be used only until the pushes are cleared below.
  const mojom::SiteOriginPtr& after = page_.pushes[0]->sites[0]->origins[0];
  EXPECT_EQ(after->local_storage_bytes, 0);
  EXPECT_FALSE(after->indexed_db_names.empty());

  // The subdomain's cookies go; the parent domain's stays.
  page_.pushes.clear();
  remote_->ClearNetworkData("app.example.com",
                            mojom::NetworkDataKind::kCookies);
  env_.RunUntilIdle();
  ASSERT_EQ(page_.pushes.size(), 1u);
  hosts.clear();
  for (const mojom::SitePtr& site : page_.pushes[0]->sites) {
    hosts.push_back(site->host + ":" +
                    base::NumberToString(site->cookie_count));
  }
  // app.example.com stays listed with 0 cookies because its local storage is still there. The
  // partitioned cookie went along with the plain one, and example.com keeps its own: the match is
  // on the exact domain.
  EXPECT_EQ(hosts, (std::vector<std::string>{"localhost:0", "app.example.com:0",
                                             "example.com:1"}));
  // No cookie left to match: a refresh at once.
  page_.pushes.clear();
  remote_->ClearNetworkData("app.example.com",
                            mojom::NetworkDataKind::kCookies);
  env_.RunUntilIdle();
  EXPECT_EQ(page_.pushes.size(), 1u);

  // All of the server's storage: the site has nothing left to show.
  page_.pushes.clear();
  remote_->ClearSiteData("localhost");
  env_.RunUntilIdle();
  // Clearing a whole site touches several stores and may push more than once, so only the last
  // push is compared.
  ASSERT_FALSE(page_.pushes.empty());
  hosts.clear();
  for (const mojom::SitePtr& site : page_.pushes.back()->sites) {
    hosts.push_back(site->host);
  }
  EXPECT_EQ(hosts,
            (std::vector<std::string>{"app.example.com", "example.com"}));
}

// Workers of a local server: listed with their scopes and scripts, started,
// inspected, all stopped and unregistered; a scope of another origin does
// nothing.
TEST_F(DeveloperPageHandlerTest, ServiceWorkerCommandsOnSeededWorkers) {
  content::StoragePartition* partition = profile_.GetDefaultStoragePartition();
  content::PageStorageWriter writer(partition);
  const blink::StorageKey local =
      content::StorageKeyForTesting("http://localhost:3000");
  const GURL base("http://localhost:3000/");
  ASSERT_TRUE(writer.RegisterServiceWorker(local, base.Resolve("/"),
                                           base.Resolve("/sw.js"), "1"));
  ASSERT_TRUE(writer.RegisterServiceWorker(local, base.Resolve("/app/"),
                                           base.Resolve("/app/sw.js"), "2"));
  MakeHandler();
  // Asks for a new snapshot at each call and renders the first origin's workers as "scope script
  // on" or "off". With no site left it returns an empty list rather than reach into `sites[0]`.
  auto workers = [this]() {
    std::vector<std::string> shown;
    mojom::SnapshotPtr snapshot = Snapshot();
    if (snapshot->sites.empty()) {
      return shown;
    }
    for (const auto& worker : snapshot->sites[0]->origins[0]->service_workers) {
      shown.push_back(worker->scope + " " + worker->script +
                      (worker->running ? " on" : " off"));
    }
    return shown;
  };
  // Registering alone starts nothing, so both are off at first.
  EXPECT_EQ(workers(),
            (std::vector<std::string>{"/ /sw.js off", "/app/ /app/sw.js off"}));

  // Scopes that are no path of this origin start nothing.
  for (const char* scope : {"//evil/", "https://evil/", "", "../x", "app/"}) {
    // The last two would resolve to paths of this origin, and "app/" even to the registered scope
    // "/app/". They are refused because a scope has to begin with "/".
    remote_->SetServiceWorkerRunning("localhost", 3000, scope, true);
    remote_->InspectServiceWorker("localhost", 3000, scope);
    remote_->UnregisterServiceWorker("localhost", 3000, scope);
  }
  // A well-formed path of about ten million characters (10 << 20 is 10,485,760) that matches no
  // registration; it must be turned away like the others.
  remote_->SetServiceWorkerRunning("localhost", 3000,
                                   "/" + std::string(10 << 20, 'a'), true);
  env_.RunUntilIdle();
  // Asks the platform itself, so a worker that was started by mistake is found even if the
  // snapshot didn't show it.
  EXPECT_TRUE(partition->GetServiceWorkerContext()
                  ->GetRunningServiceWorkerInfos()
                  .empty());
  EXPECT_EQ(workers().size(), 2u);

  page_.pushes.clear();
  // One worker is started by command, the other only inspected. Both end up running, because
  // inspecting starts a stopped worker first.
  remote_->SetServiceWorkerRunning("localhost", 3000, "/", true);
  remote_->InspectServiceWorker("localhost", 3000, "/app/");
  env_.RunUntilIdle();
  EXPECT_FALSE(page_.pushes.empty());
  EXPECT_EQ(workers(),
            (std::vector<std::string>{"/ /sw.js on", "/app/ /app/sw.js on"}));
  const auto& opened = DevToolsWindow::GetOpenedTargets();
  // Starting a worker opens no DevTools window; the single one is for the inspected "/app/"
  // worker.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].target.kind, DevToolsTarget::Kind::kServiceWorker);
  EXPECT_EQ(opened[0].target.url, base.Resolve("/app/sw.js"));

  // Stopping names one scope and stops them all.
  remote_->SetServiceWorkerRunning("localhost", 3000, "/app/", false);
  env_.RunUntilIdle();
  EXPECT_EQ(workers(),
            (std::vector<std::string>{"/ /sw.js off", "/app/ /app/sw.js off"}));
  // Unlike stopping, unregistering acts on the named scope alone, so the root worker stays.
  remote_->UnregisterServiceWorker("localhost", 3000, "/app/");
  env_.RunUntilIdle();
  EXPECT_EQ(workers(), std::vector<std::string>{"/ /sw.js off"});
}

// HSTS entries of listed hosts, cleared as the host's dynamic data; a site
// with only cookies is cleared whole.
TEST_F(DeveloperPageHandlerTest, HstsAndCookieOnlySites) {
  content::StoragePartition* partition = profile_.GetDefaultStoragePartition();
  content::PageStorageWriter writer(partition);
  std::string error;
  ASSERT_TRUE(writer.SetCookie(GURL("https://secure.example.org/"),
                               "a=1; Secure", std::nullopt, &error))
      << error;
  ASSERT_TRUE(writer.SetCookie(GURL("https://plain.example.net/"), "b=1"));
  const base::Time expiry = base::Time::FromSecondsSinceUnixEpoch(1900000000);
  base::test::TestFuture<void> added;
  partition->GetNetworkContext()->AddHSTS("secure.example.org", expiry, false,
                                          added.GetCallback());
  // The entry is added asynchronously and must be stored before the handler builds, or the
  // snapshot would show no expiry.
  ASSERT_TRUE(added.Wait());
  MakeHandler();
  mojom::SnapshotPtr snapshot = Snapshot();
  // Sorted by host, so plain.example.net is first and the host with the HSTS entry second. Cookies
  // and HSTS belong to a host and not to an origin, which leaves `origins` empty.
  ASSERT_EQ(snapshot->sites.size(), 2u);
  EXPECT_EQ(snapshot->sites[0]->host, "plain.example.net");
  EXPECT_EQ(snapshot->sites[0]->hsts_expiry, 0);
  // Stored in seconds, sent to the page in milliseconds: 1,900,000,000 becomes 1,900,000,000,000.
  // A host without an entry has 0.
  EXPECT_EQ(snapshot->sites[1]->hsts_expiry, 1900000000.0 * 1000);
  EXPECT_TRUE(snapshot->sites[1]->origins.empty());

  page_.pushes.clear();
  remote_->ClearNetworkData("secure.example.org",
                            mojom::NetworkDataKind::kDynamicData);
  env_.RunUntilIdle();
  ASSERT_EQ(page_.pushes.size(), 1u);
  EXPECT_EQ(page_.pushes[0]->sites[1]->hsts_expiry, 0);
  // Dynamic data and cookies are separate kinds: the entry is gone, the cookie stays and keeps the
  // site in the list.
  EXPECT_EQ(page_.pushes[0]->sites[1]->cookie_count, 1);

  // This site has no origin whose storage could be cleared, so the command has to remove the
  // cookies by host for the site to disappear.
  remote_->ClearSiteData("secure.example.org");
  env_.RunUntilIdle();
  ASSERT_FALSE(page_.pushes.empty());
  ASSERT_EQ(page_.pushes.back()->sites.size(), 1u);
  EXPECT_EQ(page_.pushes.back()->sites[0]->host, "plain.example.net");
}

// The page reloads while cookie, worker and partition answers are pending:
// the old handler's late answers change nothing.
TEST_F(DeveloperPageHandlerTest, AnswersPendingAtAReloadChangeNothing) {
  content::StoragePartition* partition = profile_.GetDefaultStoragePartition();
  content::PageStorageWriter writer(partition);
  const blink::StorageKey local =
      content::StorageKeyForTesting("http://localhost:3000");
  ASSERT_TRUE(
      writer.RegisterServiceWorker(local, GURL("http://localhost:3000/"),
                                   GURL("http://localhost:3000/sw.js"), "1"));
  ASSERT_TRUE(writer.SetCookie(GURL("http://localhost:3000/"), "a=1"));
  auto extension = Install(Manifest("Goes"));
  MakeHandler();
  // Fills the site map. Without it the commands below would find no target, start nothing, and the
  // test would pass without testing anything.
  ASSERT_EQ(Snapshot()->sites.size(), 1u);
  // Direct calls, so each command is already waiting for its answers when the handler goes. Sent
  // through the pipe, they could still be undelivered at the reset.
  handler_->ClearNetworkData("localhost", mojom::NetworkDataKind::kCookies);
  handler_->InspectServiceWorker("localhost", 3000, "/");
  handler_->ClearStorage("localhost", 3000);
  handler_->GetSnapshot(base::BindOnce([](mojom::SnapshotPtr) {
    ADD_FAILURE() << "answered after the handler went";
  }));
  // An extension goes mid-build.
  ext::ExtensionRegistrar::Get(&profile_)->UninstallExtension(
      extension->id(), ext::UNINSTALL_REASON_FOR_TESTING);
  page_.pushes.clear();
  handler_.reset();
  env_.RunUntilIdle();
  EXPECT_TRUE(page_.pushes.empty());
  // The inspection was waiting for its worker to start; a late answer to the old handler would
  // have opened a window here.
  EXPECT_TRUE(DevToolsWindow::GetOpenedTargets().empty());
}

// Stored client hints name their known hints per origin and are cleared
// without waiting for the partition.
TEST_F(DeveloperPageHandlerTest, ClientHintsListKnownHintsAndClearAtOnce) {
  HostContentSettingsMap* map =
      HostContentSettingsMapFactory::GetForProfile(&profile_);
  // Four entries, one of them a string among numbers, of which two names come out below. Entries
  // that are no known hint are left out and don't spoil the rest of the list.
  base::Value::List hints;
  hints.Append(13);
  hints.Append("sec-ch-ua");
  hints.Append(999);
  hints.Append(11);
  base::Value::Dict value;
  value.Set("client_hints", std::move(hints));
  const GURL local("http://localhost:3000/");
  map->SetWebsiteSettingDefaultScope(local, local,
                                     ContentSettingsType::CLIENT_HINTS,
                                     base::Value(value.Clone()));
  // Not a web origin, and a setting without the list.
  map->SetWebsiteSettingDefaultScope(GURL("file:///x"), GURL(),
                                     ContentSettingsType::CLIENT_HINTS,
                                     base::Value(value.Clone()));
  map->SetWebsiteSettingDefaultScope(GURL("https://other.test/"), GURL(),
                                     ContentSettingsType::CLIENT_HINTS,
                                     base::Value(base::Value::Dict()));
  MakeHandler();
  mojom::SnapshotPtr snapshot = Snapshot();
  // The setting without a list and the file one give no site.
  ASSERT_EQ(snapshot->sites.size(), 1u);
  EXPECT_EQ(snapshot->sites[0]->host, "localhost");
  // The names keep the stored order: sorted, "sec-ch-ua" would come first.
  EXPECT_EQ(snapshot->sites[0]->origins[0]->client_hints,
            (std::vector<std::string>{"sec-ch-ua-platform", "sec-ch-ua"}));

  page_.pushes.clear();
  // A direct call with no loop run after it: the map is read right away below, where the file and
  // other.test settings are the 2 left of 3.
  handler_->ClearStorageType("localhost", 3000,
                             mojom::StorageType::kClientHints);
  // Removed before any answer of the platform.
  EXPECT_EQ(
      map->GetSettingsForOneType(ContentSettingsType::CLIENT_HINTS).size(), 2u);
  env_.RunUntilIdle();
  ASSERT_EQ(page_.pushes.size(), 1u);
  // The hints were all that localhost had, so the site leaves the list with them.
  EXPECT_TRUE(page_.pushes[0]->sites.empty());
}

}  // namespace
}  // namespace halvex
