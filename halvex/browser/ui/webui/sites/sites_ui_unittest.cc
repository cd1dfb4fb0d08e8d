/*
 * Exercises the sites page through a real shell window and its pipes, through a permission prompt,
 * and through profiles kept on disk. Pushes to the page land in a recording page, which the tests
 * read after running the loop until idle, because messages over a pipe arrive asynchronously.
 * Tests that count pushes first drain and zero those from start-up. Tests of persistence read
 * state back through a new profile or a newly built model, so that nothing held in memory can
 * answer for the disk.
 */
#include "halvex/browser/ui/webui/sites/sites_ui.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/test/test_future.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/profiles/profile_impl.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/permissions/permission_request_manager.h"
#include "components/prefs/test/testing_pref_service.h"
#include "content/public/browser/host_zoom_map.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/test/page_storage_writer.h"
#include "content/public/test/test_page_driver.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/sites/test/fake_sites_data.h"
#include "halvex/browser/window/shell_permission_prompt.h"
#include "halvex/browser/window/test/shell_prompt_test.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/gurl.h"

namespace halvex {
namespace {

namespace mojom = sites::mojom;

// Takes the place of the page's script. It keeps the newest snapshot and drops older ones; `last`
// is null until the first push, so a test must know that one came before it reads through it.
class RecordingPage : public mojom::Page {
 public:
  void OnChanged(mojom::SnapshotPtr snapshot) override {
    ++pushes;
    last = std::move(snapshot);
  }
  int pushes = 0;
  mojom::SnapshotPtr last;
};

// Flattens a site's permissions to "type=setting" strings made of the enums' numbers, in snapshot
// order. An unlisted site and a listed one without permissions both give an empty vector, so an
// empty result does not tell whether the site is listed.
std::vector<std::string> PermissionsOf(const mojom::Snapshot& snapshot,
                                       const std::string& site) {
  std::vector<std::string> found;
  for (const mojom::SitePtr& listed : snapshot.sites) {
    if (listed->site != site) {
      continue;
    }
    for (const mojom::PermissionPtr& permission : listed->permissions) {
      found.push_back(std::to_string(static_cast<int>(permission->type)) + "=" +
                      std::to_string(static_cast<int>(permission->setting)));
    }
  }
  return found;
}

// A real shell window opens halvex://sites/site/example.com: the page's
// controller serves its markup for that address and binds its factory
// through the frame's binders as its script would.
class SitesPageEndToEndTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    // The config map is shared by the whole process, so it is emptied before the configs are
    // registered and again in TearDown().
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    RegisterChromeWebUIConfigs();
    LibraryModel::SetForTesting(&library());
    // The space comes before the window, which is created on its id.
    space_ = library().CreateSpace(u"Work", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    RunUntilIdle();
  }
  void TearDown() override {
    // The page's ends of the pipes close while the window still stands, and the loop runs so that
    // the disconnects are delivered. The windows then close while the library is still set, and
    // the global pointer to it is cleared after that.
    handler_.reset();
    page_receiver_.reset();
    factory_.reset();
    RunUntilIdle();
    CloseAllWindows();
    RunUntilIdle();
    LibraryModel::SetForTesting(nullptr);
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    ShellWindowTestBase::TearDown();
  }

  std::string space_;
  ShellBrowserWindow* adapter_ = nullptr;
  // `page_receiver_` holds a pointer to this object, so it is declared first and destroyed after
  // the receiver.
  RecordingPage page_;
  mojo::Receiver<mojom::Page> page_receiver_{&page_};
  mojo::Remote<mojom::PageHandlerFactory> factory_;
  mojo::Remote<mojom::PageHandler> handler_;
};

TEST_F(SitesPageEndToEndTest, ASitesAddressServesThePage) {
  content::WebContents* tab =
      AddTab(adapter_, GURL("halvex://sites/site/example.com"), space_);
  RunUntilIdle();
  content::RenderFrameHost* frame = tab->GetPrimaryMainFrame();
  ASSERT_TRUE(frame->GetWebUI());
  // The static_cast below checks nothing at run time; this assertion on the controller's type is
  // what makes it valid.
  ASSERT_EQ(&SitesUI::kWebUIControllerType_,
            frame->GetWebUI()->GetController()->GetType());
  auto* controller = static_cast<SitesUI*>(frame->GetWebUI()->GetController());

  content::WebUIDataSource* source =
      content::WebUIDataSource::Get(tab->GetBrowserContext(), "sites");
  ASSERT_TRUE(source);
  ASSERT_TRUE(source->GetResourceId("index.html"));
  // The index page must also be the default resource: that is what lets an address naming no
  // resource still serve the page.
  const int index = *source->GetResourceId("index.html");
  EXPECT_EQ(index, source->default_resource());
  for (const char* name :
       {"index.css", "index.js", "sites_bindings.js", "sites.mojom-webui.js"}) {
    EXPECT_TRUE(source->GetResourceId(name)) << name;
  }
  // The bare host, a site's address, and one with further path and query must all answer with the
  // same bytes as index.html.
  for (const char* path : {"", "site/example.com", "site/a.test/x?y=1"}) {
    std::optional<content::WebUIDataResponse> response =
        content::WebUIDataSource::ServeRequest(
            tab->GetBrowserContext(),
            GURL(std::string("chrome://sites/") + path));
    ASSERT_TRUE(response) << path;
    EXPECT_EQ(ui::ResourceBundle::GetRawDataResource(index), response->data)
        << path;
  }

  content::TestPageDriver driver(frame);
  factory_ = driver.BindInterface<mojom::PageHandlerFactory>();
  // A call on the remote queues a message, so the controller has its handler after the loop has
  // run, not when this returns.
  factory_->CreatePageHandler(page_receiver_.BindNewPipeAndPassRemote(),
                              handler_.BindNewPipeAndPassReceiver());
  RunUntilIdle();
  ASSERT_TRUE(driver.bound());
  SitesPageHandler* first = controller->page_handler();
  ASSERT_TRUE(first);
  base::test::TestFuture<mojom::SnapshotPtr> snapshot;
  handler_->GetSnapshot(snapshot.GetCallback());
  ASSERT_TRUE(snapshot.Wait());
  EXPECT_EQ(13u, snapshot.Get()->defaults.size());
  // A second handler replaces the first.
  mojo::Remote<mojom::PageHandler> second;
  // Declared before its receiver, which points to it, so that it outlives the receiver at the end
  // of the test.
  RecordingPage second_page;
  mojo::Receiver<mojom::Page> second_receiver(&second_page);
  factory_->CreatePageHandler(second_receiver.BindNewPipeAndPassRemote(),
                              second.BindNewPipeAndPassReceiver());
  RunUntilIdle();
  // `first` points to a destroyed handler by now, so its value is compared but never followed. The
  // addresses must differ: CreatePageHandler() builds the new handler while the old one still
  // occupies its memory.
  EXPECT_NE(first, controller->page_handler());
}

// The page sees what the landed permission prompt stores.
class SitesPromptTest : public ShellPromptTest {
 protected:
  // CHECK is used because gtest's ASSERT macros return from the function and cannot be used in a
  // constructor. The browser process must exist before the local state is handed to it, and the
  // prefs are registered before anything can read them.
  SitesPromptTest() {
    CHECK(temp_.CreateUniqueTempDir());
    TestingBrowserProcess::CreateInstance();
    RegisterLocalState(local_state_.registry());
    TestingBrowserProcess::GetGlobal()->SetLocalState(&local_state_);
    library_ = LibraryModel::CreateForTesting(temp_.GetPath());
    LibraryModel::SetForTesting(library_.get());
    task_environment_.RunUntilIdle();
  }
  // Undoes the set-up from the user down: the handler goes first, while the library and local
  // state are still there, and the loop runs what it left queued. Each global pointer is cleared
  // before the object behind it is destroyed.
  ~SitesPromptTest() override {
    handler_.reset();
    task_environment_.RunUntilIdle();
    LibraryModel::SetForTesting(nullptr);
    library_.reset();
    TestingBrowserProcess::GetGlobal()->SetLocalState(nullptr);
    TestingBrowserProcess::DeleteInstance();
  }

  base::ScopedTempDir temp_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<LibraryModel> library_;
  // Builder() binds an unretained pointer to this object, so it must outlive any handler or
  // callback that was given that builder.
  FakeSitesData data_;
  RecordingPage page_;
  mojo::Receiver<mojom::Page> page_receiver_{&page_};
  mojo::Remote<mojom::PageHandler> remote_;
  std::unique_ptr<SitesPageHandler> handler_;
};

// The test never finishes a build of `data_`, so any build the handler asks for stays pending and
// the push counted below cannot come from stored data.
TEST_F(SitesPromptTest, AnAnsweredPromptShowsInTheNextPush) {
  handler_ = std::make_unique<SitesPageHandler>(
      &profile_, data_.Builder(), remote_.BindNewPipeAndPassReceiver(),
      page_receiver_.BindNewPipeAndPassRemote());
  task_environment_.RunUntilIdle();
  // Drops the pushes of the handler's start-up from the count, so that the 1 expected below
  // belongs to the answered prompt.
  page_.pushes = 0;
  content::WebContents* contents = AddShellTab("a");
  Request(contents, {permissions::RequestType::kGeolocation});
  ASSERT_TRUE(
      ShellPermissionPrompt::Answer(contents, ShellPermissionPrompt::kAllow));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1, page_.pushes);
  // Location (3) allowed (2) for the tab's host.
  EXPECT_EQ(std::vector<std::string>{"3=2"},
            PermissionsOf(*page_.last, "a.test"));
  // A grant for this visit only is no rule of the site's.
  content::WebContents* other = AddShellTab("b");
  Request(other, {permissions::RequestType::kMicStream});
  ASSERT_TRUE(ShellPermissionPrompt::Answer(
      other, ShellPermissionPrompt::kAllowThisTime));
  task_environment_.RunUntilIdle();
  // Whether or not the second answer causes a push, the newest snapshot must hold no permission
  // for b.test.
  EXPECT_TRUE(PermissionsOf(*page_.last, "b.test").empty());
}

// Rules, defaults and zooms set from the page are there after a restart.
TEST_F(SitesPromptTest, ARestartKeepsRulesDefaultsAndZooms) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  {
    // This profile has a scope of its own, because it must be gone before a second one opens the
    // same directory. Leaving the scope destroys the handler first, then the profile it points to.
    ProfileImpl profile(dir.GetPath(), "en-US");
    // The pipes are empty because the test calls the handler's methods directly and reads the
    // result from BuildSnapshot().
    SitesPageHandler handler(&profile, data_.Builder(),
                             mojo::PendingReceiver<mojom::PageHandler>(),
                             mojo::PendingRemote<mojom::Page>());
    handler.SetPermission("a.test", mojom::PermissionType::kCamera,
                          mojom::PermissionSetting::kBlock);
    // The rule allows cookies for c.test while the default set below blocks them, so the restart
    // shows that the two are stored apart and neither overwrites the other.
    handler.SetPermission("c.test", mojom::PermissionType::kCookies,
                          mojom::PermissionSetting::kAllow);
    handler.SetDefaultPermission(mojom::PermissionType::kSound,
                                 mojom::PermissionSetting::kBlock);
    handler.SetDefaultPermission(mojom::PermissionType::kCookies,
                                 mojom::PermissionSetting::kBlock);
    handler.SetZoom("z.test", 150);
    handler.SetAutoRevoke(false);
    // Runs the work queued by the setters while the profile still exists; the run after the scope
    // does the same for what its destruction queues.
    task_environment_.RunUntilIdle();
  }
  task_environment_.RunUntilIdle();
  ProfileImpl profile(dir.GetPath(), "en-US");
  SitesPageHandler handler(&profile, data_.Builder(),
                           mojo::PendingReceiver<mojom::PageHandler>(),
                           mojo::PendingRemote<mojom::Page>());
  const mojom::SnapshotPtr snapshot = handler.BuildSnapshot();
  // Camera (1) blocked (3) for a.test; below, cookies (9) allowed (2) for c.test.
  EXPECT_EQ(std::vector<std::string>{"1=3"},
            PermissionsOf(*snapshot, "a.test"));
  EXPECT_EQ(std::vector<std::string>{"9=2"},
            PermissionsOf(*snapshot, "c.test"));
  // Two sites come from rules and z.test from its zoom alone: a site without any permission rule
  // is listed too. The size is asserted first because index 2 is read next.
  ASSERT_EQ(3u, snapshot->sites.size());
  EXPECT_EQ("z.test", snapshot->sites[2]->site);
  EXPECT_EQ(150, snapshot->sites[2]->zoom);
  // Index 7 is sound's place in the list of defaults. Cookies come last, although their enum
  // number is 9 and the list has 13 entries, so a position in this list is not the permission's
  // number.
  EXPECT_EQ(mojom::PermissionSetting::kBlock, snapshot->defaults[7]->setting);
  EXPECT_EQ(mojom::PermissionSetting::kBlock,
            snapshot->defaults.back()->setting);
  EXPECT_FALSE(snapshot->auto_revoke);
}

// What the profile's stores hold now, read afresh from disk: bytes by
// owner host.
std::map<std::string, uint64_t> StoredBytes(Profile* profile) {
  // Each call builds a new model, so the result does not depend on one that a handler already
  // holds. Take() runs the loop until the builder has answered.
  base::test::TestFuture<std::unique_ptr<SitesDataModel>> built;
  MakeSitesDataModelBuilder(profile).Run(built.GetCallback());
  std::unique_ptr<SitesDataModel> model = built.Take();
  std::map<std::string, uint64_t> bytes;
  for (const SitesDataEntry& entry : model->entries()) {
    // One host can own several entries, so their sizes are summed; operator[] starts a new host at
    // 0.
    bytes[entry.host] += entry.bytes;
  }
  return bytes;
}

// ClearData removes the site's files and cookies from disk, and only the
// site's: a subdomain keeps its own. The empty site clears every owner.
TEST_F(SitesPromptTest, ClearDataRemovesTheFilesFromDisk) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  ProfileImpl profile(dir.GetPath(), "en-US");
  content::PageStorageWriter writer(profile.GetDefaultStoragePartition());
  ASSERT_TRUE(writer.SetLocalStorageItem(
      content::StorageKeyForTesting("https://a.test"), "k", "value"));
  ASSERT_TRUE(writer.WriteFile(content::StorageKeyForTesting("https://a.test"),
                               "notes.txt", "some notes"));
  // Max-Age makes this a persistent cookie, here for an hour; without it, it would be a session
  // cookie.
  ASSERT_TRUE(writer.SetCookie(GURL("https://a.test/"), "id=1; Max-Age=3600"));
  ASSERT_TRUE(writer.PutCacheEntry(
      content::StorageKeyForTesting("https://sub.a.test"), "cache",
      GURL("https://sub.a.test/x"), "cached body"));
  ASSERT_TRUE(writer.WriteFile(content::StorageKeyForTesting("https://b.test"),
                               "f", "b's data"));
  std::map<std::string, uint64_t> before = StoredBytes(&profile);
  // Proves that the writes reached the stores. Without this, the check that a.test is gone
  // afterwards could pass with nothing ever written.
  ASSERT_GT(before["a.test"], 0u);
  ASSERT_GT(before["sub.a.test"], 0u);
  ASSERT_GT(before["b.test"], 0u);

  // Uses the real builder rather than `data_`, so that clearing works on this profile's own
  // stores.
  handler_ = std::make_unique<SitesPageHandler>(
      &profile, MakeSitesDataModelBuilder(&profile),
      remote_.BindNewPipeAndPassReceiver(),
      page_receiver_.BindNewPipeAndPassRemote());
  base::test::TestFuture<mojom::SnapshotPtr> snapshot;
  remote_->GetSnapshot(snapshot.GetCallback());
  ASSERT_EQ(3u, snapshot.Get()->sites.size());
  // Compared as doubles, which hold whole numbers exactly up to 2^53, far above the sizes written
  // here.
  EXPECT_EQ(static_cast<double>(before["a.test"]),
            snapshot.Get()->sites[0]->data_bytes);
  task_environment_.RunUntilIdle();
  // Start-up pushes have been delivered by now; zeroing the count leaves just those that
  // ClearData() causes.
  page_.pushes = 0;

  base::test::TestFuture<bool> cleared;
  remote_->ClearData("a.test", cleared.GetCallback());
  EXPECT_TRUE(cleared.Get());
  // Get() returns once the reply is in, but the push is a separate message, so the loop runs
  // before it is counted.
  task_environment_.RunUntilIdle();
  // Local storage, a file and a cookie are removed for a.test, yet the page gets a single push for
  // the whole clearing.
  EXPECT_EQ(1, page_.pushes);
  std::map<std::string, uint64_t> after = StoredBytes(&profile);
  // contains() is used because operator[] would insert a.test with 0 bytes and hide the difference
  // between no entry and an empty one.
  EXPECT_FALSE(after.contains("a.test"));
  EXPECT_EQ(before["sub.a.test"], after["sub.a.test"]);
  EXPECT_EQ(before["b.test"], after["b.test"]);
  // What remains is b.test and sub.a.test, with b.test first.
  ASSERT_EQ(2u, page_.last->sites.size());
  EXPECT_EQ("b.test", page_.last->sites[0]->site);

  base::test::TestFuture<bool> all;
  remote_->ClearData("", all.GetCallback());
  EXPECT_TRUE(all.Get());
  task_environment_.RunUntilIdle();
  // An empty map means that no owner has an entry left, which is stricter than every size being 0.
  EXPECT_TRUE(StoredBytes(&profile).empty());
  EXPECT_TRUE(page_.last->sites.empty());
  // `handler_` belongs to the fixture but points to this test's local profile, so it must go
  // before the profile does at the end of the test.
  handler_.reset();
  task_environment_.RunUntilIdle();
}

}  // namespace
}  // namespace halvex
