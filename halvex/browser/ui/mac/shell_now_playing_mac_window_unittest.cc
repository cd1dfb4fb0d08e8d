// The now-playing line and the devices layer in the Mac sidebar of a shell
// window over the running program's views, fed by real pages and by another
// device's snapshot in the sync folder, used as the user does.
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/json/json_writer.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/browser/media/media_session_impl.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/device_snapshot.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/sync_folder_switch.h"
#include "halvex/browser/ui/mac/shell_devices_layer_mac.h"
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"
#include "halvex/browser/ui/mac/shell_now_playing_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_container_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/shell_space_bar_mac.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/shell_window_mac_test_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_devices_layer.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/menu_chooser.h"
#include "mac/test/window_png.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Fixture with one visible shell window on a space called "Work", driven by generated mouse and
// key events. The tests reach views through the window and its sidebar content, and compare what
// those show with the tab strip and the page objects. Time is simulated, so animations, delayed
// updates and folder reads happen when a test moves the clock forward.
class ShellNowPlayingWindowMacTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
    device_tabs_ = DeviceTabs::CreateForTesting(&library());
    // Handed over before CreateAdapter() makes the window, so the sidebar is built with the device
    // tabs already in place.
    neighbours_->set_device_tabs(device_tabs_.get());
    space_ = library().CreateSpace(u"Work", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    window_ = adapter_->GetShellWindow();
    window_->widget()->SetBounds(gfx::Rect(40, 60, 900, 700));
    window_->widget()->Show();
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
    // Made last, once the window is on screen and pending tasks have run, so events meet settled
    // views.
    generator_ =
        std::make_unique<mac::test::EventGenerator>(&task_environment());
  }
  // Undoes SetUp() in an order that matters: the event generator works on the task environment, so
  // it goes first; windows close while the device tabs their sidebar shows still exist; the device
  // tabs go before the base class takes down the library they were created with.
  void TearDown() override {
    generator_.reset();
    CloseAllWindows();
    device_tabs_.reset();
    ShellWindowTestBase::TearDown();
    mac::test::ResetAppKitForTesting();
  }

  NSWindow* ns_window() { return NSWindowOf(window_); }
  HalvexSidebarContent* content() { return SidebarContentOf(window_); }
  TabStripModel* tabs() { return adapter_->browser()->tab_strip_model(); }
  // Adds a tab to the test's space. The cast gives tests the implementation class, whose media and
  // title notifications they call directly instead of loading a page that plays something.
  content::WebContentsImpl* Page(const std::string& url) {
    return static_cast<content::WebContentsImpl*>(
        AddTab(adapter_, GURL(url), space_));
  }
  // Sends a real click to the middle of `view`, so it must be laid out and visible at that moment.
  // `modifiers` go with the press. The queued events run first, then the tasks they posted, so
  // callers can check the outcome on the next line.
  void Click(NSView* view, uint64_t modifiers = 0) {
    generator_->MoveTo(mac::test::EventGenerator::CenterOf(view));
    generator_->PressLeft(modifiers);
    generator_->ReleaseLeft();
    generator_->Run();
    RunUntilIdle();
  }
  // Layout comes first so that drawing uses current frames; tests call this before they read the
  // display list or click views that have just changed.
  void Display() {
    content()->layoutSubtreeIfNeeded();
    ns_window()->display();
  }

  // A sync folder holding another Mac's snapshot with `urls` open, read by
  // the device tabs as the sync cycle does.
  void ShowOtherDevice(const std::vector<std::string>& urls) {
    const base::FilePath sync = temp_.GetPath().Append("Sync");
    ASSERT_TRUE(base::CreateDirectory(sync.Append("tabs")));
    // Stays empty until the reply arrives, which lets the check below tell "no answer" from any
    // result code. A failed ASSERT here leaves this helper but not the test that called it.
    std::optional<int32_t> result;
    library().MoveTo(sync, static_cast<int32_t>(SyncFolderMode::kUseAsFound),
                     base::BindOnce([](std::optional<int32_t>* out,
                                       int32_t code) { *out = code; },
                                    &result));
    RunUntilIdle();
    ASSERT_TRUE(result.has_value());
    base::DictValue object;
    object.Set("schema", 1);
    object.Set("name", "Studio Mac");
    // Two minutes before the current simulated time: a recent snapshot that does not lie in the
    // future.
    object.Set("updated_at",
               FormatSnapshotTime(base::Time::Now() - base::Minutes(2)));
    object.Set("state", "running");
    object.Set("recording", true);
    object.Set("platform", "mac");
    base::ListValue list;
    int n = 0;
    for (const std::string& url : urls) {
      base::DictValue tab;
      // Numbering starts at 1, so the first URL becomes id "tb_000000000001" with the title "Page
      // 1". A tenth URL would make the id one digit longer.
      tab.Set("id", "tb_00000000000" + std::to_string(++n));
      tab.Set("url", url);
      tab.Set("title", "Page " + std::to_string(n));
      tab.Set("window", 0);
      list.Append(std::move(tab));
    }
    object.Set("tabs", std::move(list));
    ASSERT_TRUE(
        base::WriteFile(sync.Append("tabs").Append("dv_00000001-000.tabs.json"),
                        *base::WriteJson(object)));
    // The file was written straight to disk, without telling the library, so simulated time has to
    // pass before the device tabs pick it up.
    task_environment().FastForwardBy(base::Seconds(6));
    RunUntilIdle();
  }

  // A member rather than a local of SetUp(), so it is in force before the window is created and
  // until after TearDown().
  ScopedRealShellMacViews real_views_;
  std::unique_ptr<DeviceTabs> device_tabs_;
  std::string space_;
  // Plain pointers that the fixture does not own; neither is used after CloseAllWindows().
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  std::unique_ptr<mac::test::EventGenerator> generator_;
};

// Follows the line from hidden, to one playing page, to that page paused, to two pages, and ends
// with the jump to a page. The state carries over between the steps, so their order matters.
TEST_F(ShellNowPlayingWindowMacTest, AudiblePagesShowInTheLine) {
  content::WebContentsImpl* music = Page("https://www.music.test/album");
  content::WebContentsImpl* talk = Page("https://talk.test/");
  content::WebContentsImpl* shown = Page("https://shown.test/");
  music->UpdateTitleForEntry(nullptr, u"Night Drive - Album");
  talk->UpdateTitleForEntry(nullptr, u"Morning Talk");
  // The page added last is in front, so both pages that make sound below do so from background
  // tabs.
  ASSERT_EQ(shown, tabs()->GetActiveWebContents());
  HalvexNowPlayingLine* line = content()->nowPlayingLine();
  EXPECT_TRUE(line->isHidden());

  // This page is reported both as audible and as having started media; the talk page further down
  // gets the audio signal alone.
  music->OnAudioStateChanged(true);
  music->MediaStartedPlaying();
  RunUntilIdle();
  ASSERT_FALSE(line->isHidden());
  // The page's title, then its site without "www.".
  const std::u16string shown_text = line->textField()->stringValue();
  const std::u16string site = u" · music.test";
  // Must be an ASSERT: with a text shorter than the site, the unsigned subtraction below would
  // wrap around and substr() would be given a position past the end.
  ASSERT_GE(shown_text.size(), site.size());
  EXPECT_EQ(site, shown_text.substr(shown_text.size() - site.size()))
      << base::UTF16ToUTF8(shown_text);
  EXPECT_EQ(music->GetTitle() + site, shown_text);
  EXPECT_FALSE(line->pipButton()->isHidden()) << "the page played a video";
  EXPECT_TRUE(line->countButton()->isHidden());
  Display();
  // Drawn in the window, truncated to the room left of the buttons.
  bool drawn = false;
  for (const std::u16string& text : ns_window()->displayList().Texts()) {
    // Comparing just the start lets the check pass when the end of the title is cut off.
    drawn = drawn || text.starts_with(u"Night Drive");
  }
  EXPECT_TRUE(drawn);
  mac::test::MaybeWriteWindowPng(ns_window(), "now_playing_playing");

  // The pause button pauses it through its media session.
  Click(line->playButton());
  auto* session = content::MediaSessionImpl::FromWebContents(music);
  ASSERT_TRUE(session);
  // The whole call list is compared, so a repeated suspend or an additional call would fail as
  // well.
  EXPECT_EQ((std::vector<std::string>{"suspend ui"}), session->calls());
  // The bars and the button follow the session with a delay, hence the second of simulated time.
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(line->bars()->playing());
  EXPECT_EQ("play.fill", line->playButton()->image().name());
  Display();
  mac::test::MaybeWriteWindowPng(ns_window(), "now_playing_paused");

  // A second page: the count menu lists both, newest first.
  talk->OnAudioStateChanged(true);
  task_environment().FastForwardBy(base::Seconds(1));
  ASSERT_FALSE(line->countButton()->isHidden());
  // The paused music page still counts, as it was not reported silent after the pause.
  EXPECT_EQ(u"2", line->countButton()->title());
  Display();
  mac::test::MenuChooser chooser;
  // Set up before the click, because the menu opens while the click is being handled.
  chooser.ChooseNext({});
  Click(line->countButton());
  ASSERT_EQ(1, chooser.popUps());
  ASSERT_EQ(2, chooser.lastMenu()->numberOfItems());
  EXPECT_NE(std::u16string::npos,
            chooser.lastMenu()->itemAtIndex(0)->title().find(u"talk.test"));
  EXPECT_NE(std::u16string::npos,
            chooser.lastMenu()->itemAtIndex(1)->title().find(u"music.test"));
  Display();
  mac::test::MaybeWriteWindowPng(ns_window(), "now_playing_two");

  // A click on the line goes to the page it names.
  generator_->MoveTo(mac::test::EventGenerator::CenterOf(line->textField()));
  generator_->PressLeft();
  generator_->ReleaseLeft();
  generator_->Run();
  RunUntilIdle();
  // Until this click `shown` was the active tab, so the result proves a switch, and to the newer
  // of the two listed pages.
  EXPECT_EQ(talk, tabs()->GetActiveWebContents());
}

// Walks through the layer's states in one window: empty, filled from a snapshot, taller, selecting
// and closed by Escape. Tab counts are compared with values taken just before a step, so earlier
// steps do not disturb later ones.
TEST_F(ShellNowPlayingWindowMacTest, DevicesLayerOpensTabsOfAnotherDevice) {
  Page("https://here.test/");
  HalvexSidebarContent* sidebar = content();
  HalvexDeviceLayerClip* clip = sidebar->deviceClip();
  HalvexDeviceButton* button = sidebar->spaceBar()->devicesButton();
  // No sync folder yet: the empty state with its settings button.
  Click(button);
  ASSERT_TRUE(clip->isOpen());
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(clip->panel()->isHidden());
  EXPECT_FALSE(clip->panel()->settingsButton()->isHidden());
  Display();
  mac::test::MaybeWriteWindowPng(ns_window(), "devices_layer_empty");
  Click(clip->panel()->closeButton());
  // The layer counts as closed right after the click, while the panel is expected to be hidden
  // once the closing time has passed.
  EXPECT_FALSE(clip->isOpen());
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(clip->panel()->isHidden());

  ShowOtherDevice({"https://one.test/", "https://two.test/",
                   "https://three.test/", "https://four.test/",
                   "https://five.test/"});
  Click(button);
  ASSERT_TRUE(clip->isOpen());
  task_environment().FastForwardBy(base::Seconds(1));
  Display();
  HalvexDeviceLayerView* panel = clip->panel();
  // One device row and five tab rows could be listed; four are enough for the indexes 0 to 2 used
  // next, whatever fits at this height.
  ASSERT_GE(panel->rows().size(), 4u);
  EXPECT_TRUE(panel->rows()[0]->isDevice());
  EXPECT_EQ(u"Studio Mac", panel->rows()[0]->row().title);
  mac::test::MaybeWriteWindowPng(ns_window(), "devices_layer_half");

  // A click on a tab row opens its address in the active space, in front;
  // with Command in the background.
  const int before = tabs()->count();
  Click(panel->rows()[1].get());
  ASSERT_EQ(before + 1, tabs()->count());
  EXPECT_EQ(GURL("https://one.test/"),
            tabs()->GetActiveWebContents()->GetVisibleURL());
  EXPECT_EQ(space_, GetTabSpaceIdOrEmpty(tabs()->GetActiveWebContents()));
  // Remembered to show that the Command click below adds a tab without changing the one in front.
  content::WebContents* front = tabs()->GetActiveWebContents();
  // Opening a tab may or may not close the layer; the test accepts both and clicks the button just
  // when it has to be opened again.
  if (!clip->isOpen()) {
    Click(button);
  }
  Click(panel->rows()[2].get(), NSEventModifierFlagCommand);
  ASSERT_EQ(before + 2, tabs()->count());
  EXPECT_EQ(front, tabs()->GetActiveWebContents());
  // The background tab is looked up at the end of the strip, where a new tab is expected.
  EXPECT_EQ(GURL("https://two.test/"),
            tabs()->GetWebContentsAt(tabs()->count() - 1)->GetVisibleURL());

  // Taller.
  if (!clip->isOpen()) {
    Click(button);
  }
  Click(panel->heightButton());
  task_environment().FastForwardBy(base::Seconds(1));
  Display();
  EXPECT_TRUE(panel->deviceLayer().tall);
  mac::test::MaybeWriteWindowPng(ns_window(), "devices_layer_tall");

  // Selection mode: check two tabs and open them.
  Click(panel->selectButton());
  ASSERT_TRUE(panel->deviceLayer().batch);
  Display();
  ASSERT_FALSE(panel->foot()->isHidden());
  const int selecting = tabs()->count();
  // Borrowed pointers to rows that the panel owns; they go stale as soon as the panel makes its
  // rows again. With the device row left out, index 0 is one.test, 3 is four.test and 4 is
  // five.test.
  std::vector<HalvexDeviceRowView*> tab_rows;
  for (const auto& row : panel->rows()) {
    if (!row->isDevice()) {
      tab_rows.push_back(row.get());
    }
  }
  ASSERT_EQ(5u, tab_rows.size());
  // Two tabs not open here yet; rows are made again on each check, so they
  // are looked up afresh.
  Click(tab_rows[3]);
  Display();
  std::vector<HalvexDeviceRowView*> again;
  for (const auto& row : panel->rows()) {
    if (!row->isDevice()) {
      again.push_back(row.get());
    }
  }
  ASSERT_EQ(5u, again.size());
  EXPECT_EQ(2, again[3]->row().check);
  Click(again[4]);
  Display();
  EXPECT_TRUE(panel->openPickedButton()->isEnabled());
  mac::test::MaybeWriteWindowPng(ns_window(), "devices_layer_selecting");
  Click(panel->openPickedButton());
  // Exactly two more: the picked tabs are four.test and five.test, while the earlier clicks opened
  // one.test and two.test.
  EXPECT_EQ(selecting + 2, tabs()->count());

  // Escape in another window leaves it; in its own window it steps back.
  if (!clip->isOpen()) {
    Click(button);
  }
  ASSERT_TRUE(clip->isOpen());
  // Making a second window key sends the next Escape there, which shows that the layer's monitor
  // tells windows apart.
  mac::Strong<NSWindow> other = mac::Make<NSWindow>(NSMakeRect(0, 0, 200, 200));
  other->makeKeyAndOrderFront(nullptr);
  generator_->PressKey(kVK_Escape);
  RunUntilIdle();
  EXPECT_TRUE(clip->isOpen());
  ns_window()->makeKeyAndOrderFront(nullptr);
  // How many steps back are needed depends on the state the selection left behind. The limit of
  // three makes a layer that does not close fail the check below instead of looping forever.
  for (int i = 0; i < 3 && clip->isOpen(); ++i) {
    generator_->PressKey(kVK_Escape);
    RunUntilIdle();
  }
  EXPECT_FALSE(clip->isOpen());
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(clip->panel()->isHidden());
  // A monitor left installed after closing would go on seeing key presses meant for other views.
  EXPECT_FALSE(clip->hasEscapeMonitor());
}

}  // namespace
}  // namespace halvex
