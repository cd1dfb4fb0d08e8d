// The now-playing list of a shell window: which pages that play sound out
// of view the sidebar names, in which order, and the small memory kept per
// tab between two updates so that a paused page keeps its place.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_NOW_PLAYING_H_
#define HALVEX_BROWSER_WINDOW_SHELL_NOW_PLAYING_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "halvex/browser/window/shell_view_records.h"
#include "url/gurl.h"

namespace halvex {

// What the window remembers of a tab that played sound.
struct NowPlayingTabState {
  // When the page was first seen playing sound at its current address.
  base::TimeTicks since;
  base::TimeTicks last_audible;
  GURL url;
  // Stays set once the page had a playing video since `since`.
  bool has_video = false;
};

// One page the list may name, built in each update: the record the sidebar
// gets and when the page's sound started.
struct NowPlayingCandidate {
  base::TimeTicks since;
  ShellNowPlaying record;
};

// What an update reads of one tab, in the order the window visits them.
struct NowPlayingPage {
  int32_t tab_id = 0;
  GURL url;
  std::u16string title;
  bool audible = false;
  bool playing_video = false;
  bool in_picture_in_picture = false;
  // Shown in a pane or as the open Temporary Box page: never listed, but
  // its memory goes on.
  bool in_view = false;
};

// The outcome of one update.
struct NowPlayingResult {
  NowPlayingResult();
  NowPlayingResult(NowPlayingResult&&) noexcept;
  NowPlayingResult& operator=(NowPlayingResult&&) noexcept;
  ~NowPlayingResult();

  // Replaces the window's memory.
  std::map<int32_t, NowPlayingTabState> memory;
  // Latest sound first; equal starts in visiting order.
  std::vector<ShellNowPlaying> records;
  // When the next update should run: 1 s while a page plays sound, 5 s
  // while only remembered pages are left, none when nothing is left.
  std::optional<base::TimeDelta> next_update;
};

// A page heard again after a silence longer than this starts over (and
// moves to the front); after a shorter one it keeps its place.
inline constexpr base::TimeDelta kNowPlayingResumeGap = base::Seconds(3);
// A page silent for longer than this leaves the list.
inline constexpr base::TimeDelta kNowPlayingSilenceLimit = base::Minutes(30);
inline constexpr base::TimeDelta kNowPlayingPlayingDelay = base::Seconds(1);
inline constexpr base::TimeDelta kNowPlayingRememberedDelay = base::Seconds(5);

// The host without a leading "www."; empty without a host.
std::u16string NowPlayingSite(const GURL& url);

NowPlayingResult UpdateNowPlayingList(
    const std::vector<NowPlayingPage>& pages,
    const std::map<int32_t, NowPlayingTabState>& memory,
    base::TimeTicks now);

// "now playing: 2 page(s), first tab 7 playing, video".
std::string DescribeNowPlaying(const std::vector<ShellNowPlaying>& records);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_NOW_PLAYING_H_
