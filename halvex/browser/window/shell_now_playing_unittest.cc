/*
 * Checks the now-playing list with a made-up clock and hand-built pages, so no real tab or waiting
 * is involved. The scripted test runs chains of updates, feeding the memory of one result into the
 * next, and compares the order and the playing or paused state after each step. The other two
 * tests look at what the scripts leave out: the contents of a record with its text description,
 * and the delay until the next update.
 */
#include "halvex/browser/window/shell_now_playing.h"

#include <map>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

// One tab as an update sees it.
struct Tab {
  int32_t id;
  // "p" playing, "s" silent; "v" adds a playing video, "i" in view.
  std::string state;
  std::string url = "";
};

// One update of a script: how long after the previous one it runs, the
// tabs it visits, and the list it gives ("3" playing, "3p" paused).
struct Step {
  // Zero in the first step of a script, which runs at the start time itself.
  base::TimeDelta after;
  // The order matters, as it decides between equal starts. A tab left out of a step counts as
  // closed.
  std::vector<Tab> tabs;
  std::vector<std::string> list;
};

// The default address depends on the id alone, so a tab stays on the same page from step to step
// and navigates only where a step gives another address.
std::string Url(const Tab& tab) {
  return tab.url.empty() ? "https://t" + base::NumberToString(tab.id) + ".test/"
                         : tab.url;
}

// Keeps the order of the records, so comparing the result checks places as well as states.
std::vector<std::string> Describe(const std::vector<ShellNowPlaying>& list) {
  std::vector<std::string> out;
  for (const ShellNowPlaying& record : list) {
    out.push_back(base::NumberToString(record.tab_id) +
                  (record.playing ? "" : "p"));
  }
  return out;
}

// The limits are met exactly as well as passed. In the 29 minute script tab 1 is last heard at
// 0:00 and tab 2 at 0:01. At 30:01 tab 1 has been silent for 30:01 and leaves, while tab 2, at
// exactly 30:00, stays until the next step. In the script with the 4 s gap tab 2 is heard at 3 s,
// silent at 4 s and heard again at 7 s, so its start becomes 7 s and it passes tab 1, which
// started at 1 s.
TEST(NowPlayingOrderTest, Scripts) {
  struct Script {
    const char* name;
    std::vector<Step> steps;
  } scripts[] = {
      {"two pages starting together keep the tab order",
       {{{}, {{1, "p"}, {2, "p"}}, {"1", "2"}}}},
      {"a page starting later comes first",
       {{{}, {{1, "p"}, {2, "s"}}, {"1"}},
        {base::Seconds(1), {{1, "p"}, {2, "p"}}, {"2", "1"}}}},
      {"a page heard again 2 s after it was last heard keeps its place, "
       "after 4 s it moves to the front",
       {{{}, {{1, "s"}, {2, "p"}}, {"2"}},
        {base::Seconds(1), {{1, "p"}, {2, "p"}}, {"1", "2"}},
        {base::Seconds(1), {{1, "p"}, {2, "s"}}, {"1", "2p"}},
        {base::Seconds(1), {{1, "p"}, {2, "p"}}, {"1", "2"}},
        {base::Seconds(1), {{1, "p"}, {2, "s"}}, {"1", "2p"}},
        {base::Seconds(3), {{1, "p"}, {2, "p"}}, {"2", "1"}}}},
      {"a page heard again exactly 3 s later keeps its place",
       {{{}, {{1, "p"}, {2, "s"}}, {"1"}},
        {base::Seconds(1), {{1, "s"}, {2, "p"}}, {"2", "1p"}},
        {base::Seconds(2), {{1, "p"}, {2, "p"}}, {"2", "1"}},
        {base::Seconds(10), {{1, "s"}, {2, "s"}}, {"2p", "1p"}},
        {base::Minutes(10), {{1, "p"}, {2, "s"}}, {"1", "2p"}}}},
      {"silent for 29 minutes stays, for 31 leaves",
       {{{}, {{1, "p"}, {2, "p"}}, {"1", "2"}},
        {base::Seconds(1), {{1, "s"}, {2, "p"}}, {"1p", "2"}},
        {base::Minutes(29), {{1, "s"}, {2, "s"}}, {"1p", "2p"}},
        {base::Minutes(1), {{1, "s"}, {2, "s"}}, {"2p"}},
        {base::Minutes(2), {{1, "s"}, {2, "s"}}, {}}}},
      {"a silent page that navigates leaves at once",
       {{{}, {{1, "p"}}, {"1"}},
        {base::Seconds(1), {{1, "s", "https://elsewhere.test/"}}, {}}}},
      {"a page that navigates while playing starts anew",
       {{{}, {{1, "p"}, {2, "s"}}, {"1"}},
        {base::Seconds(1), {{1, "p"}, {2, "p"}}, {"2", "1"}},
        {base::Seconds(1),
         {{1, "p", "https://next.test/"}, {2, "p"}},
         {"1", "2"}}}},
      {"a page in view is left out but remembered",
       {{{}, {{1, "pi"}, {2, "s"}}, {}},
        {base::Seconds(1), {{1, "pi"}, {2, "p"}}, {"2"}},
        {base::Seconds(1), {{1, "p"}, {2, "p"}}, {"2", "1"}}}},
      {"a closed tab is forgotten",
       {{{}, {{1, "p"}, {2, "p"}}, {"1", "2"}},
        {base::Seconds(1), {{2, "p"}}, {"2"}},
        {base::Seconds(1), {{1, "p"}, {2, "p"}}, {"1", "2"}}}},
  };
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.name);
    std::map<int32_t, NowPlayingTabState> memory;
    // Not zero: a zero TimeTicks is null, and the update takes a null start as not set, so a page
    // first heard at that moment would get a new start when heard again.
    base::TimeTicks now = base::TimeTicks() + base::Hours(1);
    int step_number = 0;
    for (const Step& step : script.steps) {
      // Names the failing step, counted from 0, next to the script's name.
      SCOPED_TRACE(step_number++);
      now += step.after;
      std::vector<NowPlayingPage> pages;
      for (const Tab& tab : step.tabs) {
        NowPlayingPage page;
        page.tab_id = tab.id;
        page.url = GURL(Url(tab));
        // Silence is just the missing "p"; the "s" is there for the reader.
        page.audible = tab.state.find('p') != std::string::npos;
        page.playing_video = tab.state.find('v') != std::string::npos;
        page.in_view = tab.state.find('i') != std::string::npos;
        pages.push_back(page);
      }
      NowPlayingResult result = UpdateNowPlayingList(pages, memory, now);
      EXPECT_EQ(step.list, Describe(result.records));
      // Replaces the old memory rather than merging into it, otherwise closed or expired tabs
      // would live on into later steps.
      memory = std::move(result.memory);
    }
  }
}

// The same page goes through two updates 1 s apart, so what comes from memory can be told from
// what is read anew each time.
TEST(NowPlayingOrderTest, RecordsCarryTheSiteAndTheVideoMemory) {
  struct Case {
    const char* url;
    const char16_t* site;
  } cases[] = {
      {"https://www.music.test/album", u"music.test"},
      {"https://music.test/", u"music.test"},
      {"https://wwwx.test/", u"wwwx.test"},
      {"data:audio/ogg;base64,AAAA", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(c.site, NowPlayingSite(GURL(c.url)));
  }

  NowPlayingPage page;
  page.tab_id = 4;
  page.url = GURL("https://www.video.test/watch");
  page.title = u"Clip";
  page.audible = true;
  page.playing_video = true;
  page.in_picture_in_picture = true;
  const base::TimeTicks start = base::TimeTicks() + base::Hours(1);
  NowPlayingResult first = UpdateNowPlayingList({page}, {}, start);
  // Stops the test here if the list is empty, as the next check reads the first record.
  ASSERT_EQ(1u, first.records.size());
  EXPECT_EQ((ShellNowPlaying{4, u"Clip", u"video.test", true, true, true}),
            first.records[0]);
  // The video stopped, the mark stays while the memory lasts.
  page.playing_video = false;
  page.in_picture_in_picture = false;
  // The address is unchanged, so the video mark comes over from the first memory, while
  // picture-in-picture is taken from the page and turns false.
  NowPlayingResult second =
      UpdateNowPlayingList({page}, first.memory, start + base::Seconds(1));
  EXPECT_TRUE(second.records[0].has_video);
  EXPECT_FALSE(second.records[0].in_picture_in_picture);
  EXPECT_EQ("now playing: 1 page(s), first tab 4 playing, video",
            DescribeNowPlaying(second.records));
  EXPECT_EQ("now playing: 0 page(s)", DescribeNowPlaying({}));
}

// Follows one page from playing to silent to forgotten, giving a delay of 1 s, then 5 s, then
// none.
TEST(NowPlayingOrderTest, TheNextUpdateWaitsOnlyWhileSomethingIsLeft) {
  const base::TimeTicks start = base::TimeTicks() + base::Hours(1);
  NowPlayingPage page;
  page.tab_id = 1;
  page.url = GURL("https://a.test/");
  page.audible = true;
  // Playing in view still needs the quick update: it may leave the view.
  page.in_view = true;
  NowPlayingResult playing = UpdateNowPlayingList({page}, {}, start);
  EXPECT_EQ(kNowPlayingPlayingDelay, playing.next_update);
  page.audible = false;
  // The list is empty here as the page is still in view; the remembered entry alone asks for the
  // slower update.
  NowPlayingResult paused =
      UpdateNowPlayingList({page}, playing.memory, start + base::Seconds(1));
  EXPECT_EQ(kNowPlayingRememberedDelay, paused.next_update);
  // The silence counts from `start`, when the page was last heard, and not from the paused update:
  // 31 minutes is over the limit of 30, so the entry goes and no update is due.
  NowPlayingResult gone =
      UpdateNowPlayingList({page}, paused.memory, start + base::Minutes(31));
  EXPECT_FALSE(gone.next_update.has_value());
  EXPECT_TRUE(gone.memory.empty());
  EXPECT_FALSE(UpdateNowPlayingList({}, {}, start).next_update.has_value());
}

}  // namespace
}  // namespace halvex
