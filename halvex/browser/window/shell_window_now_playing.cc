// The shell window's now-playing update: it visits the pages of its
// browsers, keeps each tab's memory, and sends the sidebar the list of
// pages playing sound out of view when it changed.
#include "base/logging.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/media_session.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_now_playing.h"
#include "halvex/browser/window/shell_window.h"
#include "ui/views/controls/webview/web_view.h"

namespace halvex {

// Samples the pages, lets UpdateNowPlayingList merge them with the memory of the last run, and
// rearms its own timer for as long as the result names a next update. A popup or closing window
// keeps its list and memory as they are and just stops the timer.
void ShellWindow::UpdateNowPlaying() {
  if (is_popup() || closing_) {
    now_playing_timer_.Stop();
    return;
  }
  std::set<int> in_view;
  for (views::WebView* view : {left_page_view_, right_page_view_}) {
    if (content::WebContents* page = view ? view->GetWebContents() : nullptr) {
      in_view.insert(TabIdOf(page));
    }
  }
  // The box's page counts as seen while the box is in state 1 outside fullscreen; otherwise it is
  // treated like a background tab and may be listed.
  if (box_state_ == 1 && box_tab_ != 0 && !fullscreen_) {
    in_view.insert(box_tab_);
  }
  std::vector<NowPlayingPage> pages;
  for (ShellBrowserWindow* adapter : browser_windows_) {
    if (IsLeavingBrowserWindow(adapter)) {
      continue;
    }
    TabStripModel* tab_strip = adapter->browser()->tab_strip_model();
    for (int index = 0; index < tab_strip->count(); ++index) {
      content::WebContents* contents = tab_strip->GetWebContentsAt(index);
      NowPlayingPage page;
      page.tab_id = TabIdOf(contents);
      page.url = contents->GetLastCommittedURL();
      page.title = contents->GetTitle();
      page.audible = contents->IsCurrentlyAudible();
      page.playing_video = contents->GetCurrentlyPlayingVideoCount() > 0;
      page.in_picture_in_picture = contents->HasPictureInPictureVideo() ||
                                   contents->HasPictureInPictureDocument();
      page.in_view = in_view.contains(page.tab_id);
      pages.push_back(std::move(page));
    }
  }
  NowPlayingResult result =
      UpdateNowPlayingList(pages, now_playing_tabs_, base::TimeTicks::Now());
  now_playing_tabs_ = std::move(result.memory);
  // A running timer with the same delay is left alone, because Start would begin the countdown
  // again and frequent calls could keep pushing the update back. The timer is a member, so
  // destroying the window drops the unretained callback with it.
  if (!result.next_update) {
    now_playing_timer_.Stop();
  } else if (!now_playing_timer_.IsRunning() ||
             now_playing_timer_.GetCurrentDelay() != *result.next_update) {
    now_playing_timer_.Start(
        FROM_HERE, *result.next_update,
        base::BindOnce(&ShellWindow::UpdateNowPlaying, base::Unretained(this)));
  }
  // Memory and timer are already up to date at this point, so returning here skips just the log
  // line and the bridge call.
  if (result.records == now_playing_) {
    return;
  }
  VLOG(1) << DescribeNowPlaying(result.records);
  now_playing_ = std::move(result.records);
  mac_views_.sidebar->SetNowPlaying(now_playing_);
}

void ShellWindow::GoToNowPlaying(int tab_id) {
  GoToTab(tab_id);
  // Runs now rather than at the next tick, so the list reflects the page that has just come
  // forward.
  UpdateNowPlaying();
}

void ShellWindow::ToggleNowPlayingPaused(int tab_id) {
  content::WebContents* page = FindWindowPage(tab_id);
  if (!page) {
    return;
  }
  // The user interface's kind, so that a page that handles play and pause
  // itself gets the action.
  content::MediaSession* session = content::MediaSession::Get(page);
  // Sound decides the direction: an audible page is suspended and a silent one is resumed.
  if (page->IsCurrentlyAudible()) {
    session->Suspend(content::MediaSession::SuspendType::kUI);
  } else {
    session->Resume(content::MediaSession::SuspendType::kUI);
  }
}

void ShellWindow::ToggleNowPlayingPictureInPicture(int tab_id) {
  if (content::WebContents* page = FindWindowPage(tab_id)) {
    TogglePictureInPictureOf(page);
  }
}

}  // namespace halvex
