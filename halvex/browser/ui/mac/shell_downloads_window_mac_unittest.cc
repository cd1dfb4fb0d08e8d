// The downloads line, list and notices stack in the Mac sidebar of a shell
// window over the running program's views, fed by the downloads model over
// fake platform downloads, used as the user does.
#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "components/download/public/common/test/fake_download_item.h"
#include "content/public/browser/download_item_utils.h"
#include "content/public/browser/download_manager.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_downloads_line_mac.h"
#include "halvex/browser/ui/mac/shell_downloads_list_mac.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"
#include "halvex/browser/ui/mac/shell_notices_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_container_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/shell_window_mac_test_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"

namespace halvex {
namespace {

using download::DownloadItem;
using download::test::FakeDownloadItem;

// Expands and folds the stack as the window does, from the same list.
class ExpandingNoticesDelegate : public ShellNoticesDelegate {
 public:
  // Keeps a plain pointer, so the sidebar has to outlive this delegate.
  explicit ExpandingNoticesDelegate(ShellSidebarBridge* sidebar)
      : sidebar_(sidebar) {}
  void PressNoticeButton(const std::string&, int) override {}
  void OpenNoticeLink(const std::string&) override {}
  void CloseNotice(const std::string&) override {}
  // Sends the unchanged `notices` back with only the flag switched, so a change in the number of
  // cards comes from folding and not from new data.
  void SetNoticesExpanded(bool expanded) override {
    sidebar_->SetNotices(notices, expanded);
  }
  void OnNoticeBellClicked() override {}
  std::vector<ShellNotice> notices;

 private:
  ShellSidebarBridge* const sidebar_;
};

// Runs a real shell window over a downloads model that watches the test profile. Tests add fake
// items to the profile's download manager, push the model's list with Refresh, and then act
// through pointer events rather than by calling the views.
class ShellDownloadsWindowMacTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    // Comes before the base SetUp so that windows start from fresh AppKit state; TearDown repeats
    // it as its last step.
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    ShellDownloadsModel::ResetRunStartForTesting();
    model_ = ShellDownloadsModel::CreateForTesting(&library());
    // Installed before the window is created, so code that asks for the shared model while the
    // window is being built gets this one.
    ShellDownloadsModel::SetInstanceForTesting(model_.get());
    // The watcher made for this profile is what LineListOpenAndRemove later asks about removed
    // items.
    model_->WatchProfile(profile());
    const std::string space = library().CreateSpace(u"Work", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space);
    AddTab(adapter_, GURL("https://example.com/"), space);
    window_ = adapter_->GetShellWindow();
    window_->widget()->SetBounds(gfx::Rect(40, 60, 1000, 700));
    window_->widget()->Show();
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
    generator_ =
        std::make_unique<mac::test::EventGenerator>(&task_environment());
  }
  // Takes things down from the user's side inward: the generator, which uses the task environment,
  // goes first, then the windows, then the shared model pointer, and only then the base fixture.
  void TearDown() override {
    generator_.reset();
    CloseAllWindows();
    // The instance is a plain pointer to `model_`, which lives until the fixture is destroyed, so
    // it is cleared while the model still exists.
    ShellDownloadsModel::SetInstanceForTesting(nullptr);
    ShellWindowTestBase::TearDown();
    mac::test::ResetAppKitForTesting();
  }

  // Returns a plain pointer to an item that the manager owns. A test may go on changing its
  // fields, but has to call Refresh before the window can be expected to show them.
  FakeDownloadItem* AddDownload(const std::string& name,
                                DownloadItem::DownloadState state) {
    content::DownloadManager* manager = profile()->GetDownloadManager();
    auto item = std::make_unique<FakeDownloadItem>(manager->GetNextId());
    item->url_chain = {GURL("https://files.test/" + name)};
    // Only the path is set; no file is written there.
    item->target_path = temp_.GetPath().Append(name);
    item->start_time = base::Time::Now();
    item->state = state;
    // The item is tied to the profile before the manager receives it, so whoever hears of the new
    // download can already look up its profile.
    content::DownloadItemUtils::AttachInfoForTesting(item.get(), profile(),
                                                     nullptr);
    // The downcast holds because the manager is handed a FakeDownloadItem just here.
    auto* added = static_cast<FakeDownloadItem*>(
        manager->AddDownloadItem(std::move(item)));
    RunUntilIdle();
    return added;
  }
  // The window shows the model's record now.
  void Refresh() {
    // The list is stored first because UpdateDownloads makes the window fetch it again; the other
    // order would show the previous list.
    neighbours_->set_downloads(model_->GetDownloads(profile()));
    window_->UpdateDownloads();
    RunUntilIdle();
  }

  NSWindow* ns_window() { return NSWindowOf(window_); }
  ShellSidebarBridgeMac* sidebar() {
    // The cast is unchecked and relies on the window having been built with the real Mac views,
    // which `real_views_` is there to provide.
    return static_cast<ShellSidebarBridgeMac*>(
        window_->mac_views().sidebar.get());
  }
  HalvexSidebarContent* content() { return sidebar()->container()->content(); }
  // Aims at the centre of the view, so the view has to be laid out and visible by then. The last
  // wait lets tasks posted by the click finish before the caller checks anything.
  void Click(NSView* view) {
    generator_->MoveTo(mac::test::EventGenerator::CenterOf(view));
    generator_->PressLeft();
    generator_->ReleaseLeft();
    generator_->Run();
    RunUntilIdle();
  }

  // Declared first, so it is in place before SetUp builds the window and is destroyed after the
  // other members here.
  ScopedRealShellMacViews real_views_;
  base::ScopedTempDir temp_;
  std::unique_ptr<ShellDownloadsModel> model_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  std::unique_ptr<mac::test::EventGenerator> generator_;
};

TEST_F(ShellDownloadsWindowMacTest, LineListOpenAndRemove) {
  FakeDownloadItem* done = AddDownload("report.pdf", DownloadItem::COMPLETE);
  FakeDownloadItem* running =
      AddDownload("movie.mp4", DownloadItem::IN_PROGRESS);
  // Set after the item was added, so the 40 of 100 bytes reach the views through the Refresh
  // below.
  running->received_bytes = 40;
  running->total_bytes = 100;
  Refresh();
  HalvexDownloadsLine* line = content()->downloadsLine();
  ASSERT_FALSE(line->isHidden());
  // Compared with the summary of the presenter's own list, so the test checks that line and list
  // agree without fixing the wording.
  EXPECT_EQ(
      line->text(),
      SummarizeDownloads(*content()->downloadsPresenter()->downloads()).text);
  EXPECT_NE(line->text().find(u"movie.mp4"), std::u16string::npos);

  // A click opens the list, a child window above the sidebar.
  Click(line);
  HalvexDownloadsPresenter* presenter = content()->downloadsPresenter();
  ASSERT_TRUE(presenter->isShown());
  EXPECT_EQ(presenter->popup()->panel()->parentWindow(), ns_window());
  std::vector<HalvexDownloadRow*> rows = presenter->list()->RowViews();
  ASSERT_EQ(rows.size(), 2u);
  // The rows may come in either order, so the finished one is found by its state and the other is
  // taken as the running one.
  HalvexDownloadRow* finished = rows[0]->item().state == 2 ? rows[0] : rows[1];
  HalvexDownloadRow* bar_row = finished == rows[0] ? rows[1] : rows[0];
  EXPECT_FALSE(bar_row->bar()->isHidden());

  // Clicking the finished row opens its file.
  Click(finished->name());
  // Comparing the whole call list also fails if the click opened the file twice or did anything
  // else to the item.
  EXPECT_EQ(done->calls(), std::vector<std::string>{"Open"});

  // Remove from List, under the pointer.
  generator_->MoveTo(mac::test::EventGenerator::CenterOf(finished));
  // The pointer has to arrive over the row before the close button is checked, because the button
  // is expected to show on hover.
  generator_->Run();
  ASSERT_FALSE(finished->closeButton()->isHidden());
  EXPECT_EQ(finished->closeButton()->toolTip(), u"Remove from List");
  Click(finished->closeButton());
  EXPECT_TRUE(
      model_->FindWatcherForProfile(profile())->IsRemoved(done->GetId()));
  // Pushes the list without the removed download: two rows become one while the popup stays open.
  Refresh();
  ASSERT_TRUE(presenter->isShown());
  EXPECT_EQ(presenter->list()->RowViews().size(), 1u);
}

TEST_F(ShellDownloadsWindowMacTest, GroupsAndAReviewRowDrawn) {
  // The record as the model gives it, with a second group and a download
  // waiting for review, shown in the real window's list.
  AddDownload("movie.mp4", DownloadItem::IN_PROGRESS);
  Refresh();
  // A copy, so the edits below leave the presenter's list alone until SetDownloads hands over the
  // changed one.
  ShellDownloads downloads = *content()->downloadsPresenter()->downloads();
  ShellDownloadItem review;
  review.id = 99;
  review.name = u"setup.dmg";
  review.state = 5;
  review.detail =
      u"This file may be dangerous. Keep it only if you trust "
      u"where it came from.";
  ShellDownloadGroup second;
  second.id = "private";
  second.name = u"Private";
  second.items = {review};
  downloads.items.push_back(review);
  downloads.needs_review = 1;
  // The model may give a single space without groups. A first group is then made here, since the
  // test expects two titles.
  if (downloads.groups.empty()) {
    ShellDownloadGroup first;
    first.id = "Default";
    first.name = u"Work";
    first.items = downloads.items;
    downloads.groups.push_back(first);
  }
  downloads.groups.push_back(second);
  HalvexDownloadsLine* line = content()->downloadsLine();
  Click(line);
  // Given after the list opened: opening it makes the window send its own.
  sidebar()->SetDownloads(downloads);
  // The review outranks the running movie.mp4 in the line's text.
  EXPECT_EQ(line->text(), u"1 download to review");
  EXPECT_FALSE(line->bang()->isHidden());
  HalvexDownloadsList* list = content()->downloadsPresenter()->list();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->TitleViews().size(), 2u);
  bool review_row = false;
  for (HalvexDownloadRow* row : list->RowViews()) {
    // One row with a visible keep button is enough; the position of the row is left open.
    review_row = review_row || !row->keep()->isHidden();
  }
  EXPECT_TRUE(review_row);
  mac::test::MaybeWriteWindowPng(
      content()->downloadsPresenter()->popup()->panel(), "downloads_list");
}

TEST_F(ShellDownloadsWindowMacTest, NoticesStackExpands) {
  ExpandingNoticesDelegate delegate(sidebar());
  // Only the first notice has a title and buttons, so the stack holds cards of both shapes.
  for (int i = 0; i < 3; ++i) {
    ShellNotice notice;
    notice.id = "n" + base::NumberToString(i);
    notice.icon = 11 + i;
    notice.title = i == 0 ? u"Update ready" : u"";
    notice.text = i == 0 ? u"Restart to finish installing the update."
                         : u"Import finished: 120 favorites.";
    notice.closeable = true;
    if (i == 0) {
      notice.buttons = {{u"Restart", u"", true, true},
                        {u"Later", u"", false, true}};
    }
    delegate.notices.push_back(notice);
  }
  // The delegate is set before the notices, so the stack's button has someone to call when it is
  // clicked.
  sidebar()->SetNoticesDelegate(&delegate);
  sidebar()->SetNotices(delegate.notices, false);
  HalvexNoticesStack* stack = content()->noticesStack();
  ASSERT_FALSE(stack->isHidden());
  // Folded, three notices give two cards, and the button counts the remaining 3 - 2 = 1.
  EXPECT_EQ(stack->cards().size(), 2u);
  ASSERT_TRUE(stack->moreButton());
  EXPECT_EQ(stack->moreButton()->text(), u"1 more notice");
  ns_window()->display();
  // The click reaches SetNoticesExpanded(true) on the delegate, which sends the same three notices
  // back unfolded.
  Click(stack->moreButton());
  EXPECT_EQ(stack->cards().size(), 3u);
  // Asked for again after the click instead of reusing the earlier pointer, as the stack has been
  // given its notices anew.
  ASSERT_TRUE(stack->moreButton());
  EXPECT_EQ(stack->moreButton()->text(), u"Show less");
  ns_window()->display();
  mac::test::MaybeWriteWindowPng(ns_window(), "notices");
  // The delegate is a local of this test while the sidebar lives until TearDown, so the link is
  // cut before the delegate goes away.
  sidebar()->SetNoticesDelegate(nullptr);
}

}  // namespace
}  // namespace halvex
