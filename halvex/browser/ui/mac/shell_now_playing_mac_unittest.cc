/*
 * Drives the now-playing line through its public methods, simulated mouse events and menu choices.
 * The fixture places a 300 by 37 line in a window and binds its three callbacks to one log, so a
 * test can check order and tab id through strings such as "chosen 7". Tables of cases reuse the
 * same line, so each case sets its own state again before checking. Frames and bar layers are
 * current only after a layout, which the tests run by Lay() or a direct layout() call. The closing
 * tests cover odd lists, unset callbacks and objects that outlive their owner.
 */
#include "halvex/browser/ui/mac/shell_now_playing_mac.h"

#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_sidebar_delegate.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/test/event_generator.h"
#include "mac/test/menu_chooser.h"

namespace halvex {
namespace {

ShellNowPlaying Page(int32_t tab_id,
                     std::u16string title,
                     std::u16string site,
                     bool playing = true,
                     bool video = false,
                     bool pip = false) {
  ShellNowPlaying page;
  page.tab_id = tab_id;
  page.title = std::move(title);
  page.site = std::move(site);
  page.playing = playing;
  page.has_video = video;
  page.in_picture_in_picture = pip;
  return page;
}

// Tab ids and song numbers start at 1 but sites at 0, so the first page is tab 1, "Song 1",
// "site0.test". Even indexes play, so the first page is always a playing one and the second a
// paused one.
std::vector<ShellNowPlaying> Pages(size_t count) {
  std::vector<ShellNowPlaying> pages;
  for (size_t i = 0; i < count; ++i) {
    pages.push_back(Page(
        static_cast<int32_t>(i + 1), u"Song " + base::NumberToString16(i + 1),
        u"site" + base::NumberToString16(i) + u".test", i % 2 == 0));
  }
  return pages;
}

class NowPlayingLineTest : public testing::Test {
 protected:
  void SetUp() override {
    // Run here before the fixture builds its views and in TearDown after it has released them, so
    // neither reset happens under a view the fixture still holds.
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 200));
    window_->makeKeyAndOrderFront(nullptr);
    holder_ = mac::Make<HalvexFlippedView>(NSMakeRect(0, 0, 300, 200));
    window_->contentView()->addSubview(holder_.get());
    line_ = mac::Make<HalvexNowPlayingLine>(NSMakeRect(0, 100, 300, 37));
    holder_->addSubview(line_.get());
    // Captures nothing, as BindRepeating requires; the log and the word are bound as arguments
    // instead. The bound pointer to log_ stays good because TearDown releases line_ while log_
    // still exists.
    auto record = [](std::vector<std::string>* log, const char* what,
                     int32_t tab_id) {
      log->push_back(std::string(what) + " " + base::NumberToString(tab_id));
    };
    line_->setChosen(base::BindRepeating(record, &log_, "chosen"));
    line_->setPlayPause(base::BindRepeating(record, &log_, "play"));
    line_->setPictureInPicture(base::BindRepeating(record, &log_, "pip"));
  }
  void TearDown() override {
    line_.reset();
    holder_.reset();
    window_.reset();
    mac::test::ResetAppKitForTesting();
  }
  // Does work only when a layout is pending, which setItems sees to.
  void Lay() { line_->layoutSubtreeIfNeeded(); }

  // Mock time lets the bars test skip a minute without waiting. It has to be declared before
  // generator_, which takes its address when constructed.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexFlippedView> holder_;
  mac::Strong<HalvexNowPlayingLine> line_;
  std::vector<std::string> log_;
};

// What the line says and offers for a record, in both languages.
TEST_F(NowPlayingLineTest, TextsAndButtonsFollowTheFirstRecord) {
  // `count` includes the page itself, so 3 means two others and a tooltip of "2 more". The
  // picture-in-picture words and the count title are expected even where their button is hidden,
  // since setItems fills them in either way.
  struct Case {
    const char* locale;
    ShellNowPlaying page;
    size_t count;
    std::u16string text;
    std::u16string play;
    std::string play_symbol;
    bool pip_shown;
    std::u16string pip;
    std::u16string count_title;
    std::u16string count_tip;
    std::u16string label;
  } cases[] = {
      {"en", Page(1, u"Song", u"music.test"), 1, u"Song · music.test", u"Pause",
       "pause.fill", false, u"Picture in Picture", u"1",
       u"0 more pages playing sound", u"Now playing: Song, music.test"},
      {"en", Page(1, u"Film", u"video.test", false, true), 2,
       u"Film · video.test", u"Play", "play.fill", true, u"Picture in Picture",
       u"2", u"1 more pages playing sound", u"Now playing: Film, video.test"},
      {"en", Page(1, u"Film", u"", true, true, true), 3, u"Film", u"Pause",
       "pause.fill", true, u"Bring Back from Picture in Picture", u"3",
       u"2 more pages playing sound", u"Now playing: Film, "},
      {"zh-CN", Page(1, u"歌", u"music.test", true), 2, u"歌 · music.test",
       u"暂停", "pause.fill", false, u"画中画", u"2", u"还有 1 个网页在出声",
       u"正在播放：歌，music.test"},
      {"zh-CN", Page(1, u"片", u"v.test", false, true, true), 1, u"片 · v.test",
       u"播放", "play.fill", true, u"收回画中画", u"1", u"还有 0 个网页在出声",
       u"正在播放：片，v.test"},
      // Titles and sites are never read as formats.
      {"en", Page(1, u"%@ %zu %s", u"%@.test"), 2, u"%@ %zu %s · %@.test",
       u"Pause", "pause.fill", false, u"Picture in Picture", u"2",
       u"1 more pages playing sound", u"Now playing: %@ %zu %s, %@.test"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::UTF16ToUTF8(c.text));
    // The words are picked inside setItems, so the locale has to be in place before that call.
    test::ScopedUiLocale locale(c.locale);
    std::vector<ShellNowPlaying> pages = {c.page};
    // Fillers get ids from 11 up, clear of the tab 1 under test.
    for (size_t i = 1; i < c.count; ++i) {
      pages.push_back(Page(static_cast<int32_t>(10 + i), u"Other", u"o.test"));
    }
    line_->setItems(pages);
    EXPECT_EQ(c.text, line_->textField()->stringValue());
    EXPECT_EQ(c.play, line_->playButton()->toolTip());
    EXPECT_EQ(c.play, line_->playButton()->accessibilityLabel());
    EXPECT_EQ(c.play_symbol, line_->playButton()->image().name());
    EXPECT_EQ(!c.pip_shown, line_->pipButton()->isHidden());
    EXPECT_EQ(c.pip, line_->pipButton()->toolTip());
    EXPECT_EQ(c.pip, line_->pipButton()->accessibilityLabel());
    EXPECT_EQ(c.page.in_picture_in_picture ? NSColor::controlAccentColor()
                                           : NSColor::secondaryLabelColor(),
              line_->pipButton()->contentTintColor());
    EXPECT_EQ(c.count < 2, line_->countButton()->isHidden());
    EXPECT_EQ(c.count_title, line_->countButton()->title());
    EXPECT_EQ(c.count_tip, line_->countButton()->toolTip());
    EXPECT_TRUE(line_->countButton()->font().monospacedDigits);
    EXPECT_EQ(10.5, line_->countButton()->font().pointSize);
    EXPECT_EQ(c.label, line_->accessibilityLabel());
    EXPECT_EQ(c.page.playing, line_->bars()->playing());
    // The site in the secondary colour after the title.
    const auto& runs = line_->textField()->attributedRuns();
    // An assertion rather than an expectation, because the runs are indexed next. A page without a
    // site must give one run, with no dangling separator.
    ASSERT_EQ(c.page.site.empty() ? 1u : 2u, runs.size());
    EXPECT_EQ(NSColor::labelColor(), runs[0].color);
    if (runs.size() == 2) {
      EXPECT_EQ(NSColor::secondaryLabelColor(), runs[1].color);
    }
  }
  // An empty list changes nothing else.
  line_->setItems({});
  // The last case had two pages, so its text and its visible count button are what must survive
  // the empty list.
  EXPECT_FALSE(line_->hasItems());
  EXPECT_EQ(u"%@ %zu %s · %@.test", line_->textField()->stringValue());
  EXPECT_FALSE(line_->countButton()->isHidden());
}

// From the right: picture in picture, play, count, then the text.
TEST_F(NowPlayingLineTest, LayoutFromTheRightEdge) {
  // `count_right` is checked only for rows with two or more pages and `text_width` only for a
  // single page, because with a count button the text width depends on how wide the digits
  // measure. The zeros in the other rows are fillers.
  struct Case {
    double width;
    size_t count;
    bool video;
    NSRect pip;
    NSRect play;
    double count_right;
    double text_width;
  } cases[] = {
      {300, 1, false, NSRect{}, NSMakeRect(266, 6.5, 24, 24), 0, 222},
      {300, 1, true, NSMakeRect(266, 6.5, 24, 24), NSMakeRect(240, 6.5, 24, 24),
       0, 196},
      {300, 2, true, NSMakeRect(266, 6.5, 24, 24), NSMakeRect(240, 6.5, 24, 24),
       236, 0},
      {300, 500, false, NSRect{}, NSMakeRect(266, 6.5, 24, 24), 262, 0},
      // Too narrow: the text takes no room, never a negative one.
      {40, 2, true, NSMakeRect(6, 6.5, 24, 24), NSMakeRect(-20, 6.5, 24, 24),
       -24, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // A height of 37 puts the middle at 18.5, hence y 10.5 for items 16 tall and 6.5 for the
    // 24-point buttons.
    line_->setFrame(NSMakeRect(0, 100, c.width, 37));
    std::vector<ShellNowPlaying> pages = Pages(c.count);
    // Pages() makes records without video, so the first one is switched here to show or hide
    // picture in picture.
    pages[0].has_video = c.video;
    line_->setItems(pages);
    line_->layout();
    EXPECT_EQ(NSMakeRect(16, 10.5, 16, 16), line_->bars()->frame());
    if (c.video) {
      EXPECT_EQ(c.pip, line_->pipButton()->frame());
    }
    // In the 40-point row the free edge starts at 30: picture in picture takes 6 to 30, play -20
    // to 4, and the count button ends at -24. Buttons may leave the row; only the text is clamped.
    EXPECT_EQ(c.play, line_->playButton()->frame());
    const NSRect text = line_->textField()->frame();
    EXPECT_EQ(40, text.origin.x);
    EXPECT_GE(text.size.width, 0);
    if (c.count >= 2) {
      const NSRect count = line_->countButton()->frame();
      EXPECT_EQ(c.count_right, NSMaxX(count));
      EXPECT_GE(count.size.width, 18);
      EXPECT_EQ(10.5, count.origin.y);
      EXPECT_EQ(16, count.size.height);
      // The same 6-point gap and left edge of 40 that layout uses; in the narrow row the
      // difference is negative and becomes 0.
      EXPECT_EQ(std::max(NSMinX(count) - 6 - 40, 0.0), text.size.width);
      // Three digits need more than the 18-point minimum.
      if (c.count == 500) {
        EXPECT_GT(count.size.width, 18);
      }
    } else {
      EXPECT_EQ(c.text_width, text.size.width);
    }
  }
}

// The bars: heights, places and colours, animated only while playing with
// motion allowed.
TEST_F(NowPlayingLineTest, BarsAnimateOnlyWhilePlayingWithMotion) {
  struct Case {
    bool playing;
    bool reduce_motion;
    bool animated;
  } cases[] = {
      {true, false, true},
      {true, true, false},
      {false, false, false},
      {false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.playing << c.reduce_motion);
    // Set before the layout below, which is where the setting is read.
    NSWorkspace::sharedWorkspace()->SetReduceMotion(c.reduce_motion);
    HalvexSoundBars* bars = line_->bars();
    bars->setPlaying(c.playing);
    // setPlaying only requests a layout, so it is run here to bring the layers up to date before
    // they are read.
    bars->layout();
    // The bars hold a resolved sRGB value, so both sides are resolved under the same appearance to
    // compare.
    const SRGBA color = (c.playing ? NSColor::controlAccentColor()
                                   : NSColor::secondaryLabelColor())
                            .Resolve(bars->effectiveAppearance());
    const double heights[] = {5, 9, 7};
    for (size_t i = 0; i < 3; ++i) {
      CALayer* bar = bars->bar(i);
      EXPECT_EQ(NSMakeRect(0, 0, 3, heights[i]), bar->bounds);
      EXPECT_EQ(3.5 + 5.0 * i, bar->position.x);
      EXPECT_EQ(2, bar->position.y);
      EXPECT_EQ(color,
                bar->backgroundColor.Resolve(bars->effectiveAppearance()));
      auto* sound =
          static_cast<CABasicAnimation*>(bar->animationForKey("sound"));
      // Stops the test on a mismatch, before the pointer is used.
      ASSERT_EQ(c.animated, sound != nullptr);
      // The cases reuse the same three layers, so this also shows that earlier layouts leave no
      // animation behind.
      EXPECT_EQ(c.animated ? 1u : 0u, bar->animationKeys().size());
      if (!sound) {
        continue;
      }
      EXPECT_EQ("bounds.size.height", sound->keyPath);
      EXPECT_EQ(4, sound->fromValue);
      EXPECT_EQ(12, sound->toValue);
      EXPECT_EQ(0.45, sound->duration);
      EXPECT_TRUE(sound->autoreverses);
      EXPECT_TRUE(std::isinf(sound->repeatCount));
      // Phases of 0, 0.3 and 0.6 s, computed in floating point, hence the tolerant comparison.
      EXPECT_DOUBLE_EQ(0.3 * i, sound->timeOffset);
      EXPECT_EQ(CAMediaTimingFunction::functionWithName(
                    CAMediaTimingFunctionName::kEaseInEaseOut),
                sound->timingFunction);
    }
  }
  // Endless while it plays: still there a minute later; pausing stops them.
  NSWorkspace::sharedWorkspace()->SetReduceMotion(false);
  // Motion has to be allowed again first, as the last case in the table left it reduced and
  // nothing would animate.
  line_->setItems(Pages(1));
  line_->bars()->layout();
  // A minute is over 66 cycles of 0.9 s, so an animation with a small repeat count would have
  // ended by now.
  task_environment_.FastForwardBy(base::Minutes(1));
  EXPECT_TRUE(line_->bars()->bar(1)->animationForKey("sound"));
  std::vector<ShellNowPlaying> paused = Pages(1);
  paused[0].playing = false;
  line_->setItems(paused);
  line_->bars()->layout();
  EXPECT_FALSE(line_->bars()->bar(1)->animationForKey("sound"));
}

// A press counts only when it starts and ends inside the line.
TEST_F(NowPlayingLineTest, AClickGoesToTheFirstPage) {
  // Two pages with different ids, so going to the wrong one would show up as 8 in the log.
  line_->setItems({Page(7, u"Song", u"s.test"), Page(8, u"B", u"b.test")});
  Lay();
  const NSPoint inside = window_->convertPointToScreen(
      line_->convertPointToView(NSPoint{60, 18}, nullptr));
  // x 60 lies over the text, which starts at 40; y 80 is well past the line's height of 37.
  const NSPoint outside = window_->convertPointToScreen(
      line_->convertPointToView(NSPoint{60, 80}, nullptr));
  generator_.MoveTo(inside);
  generator_.PressLeft();
  generator_.ReleaseLeft();
  // The second press starts inside but is released outside, so the log below holds a single entry
  // for the two presses.
  generator_.PressLeft();
  generator_.MoveTo(outside);
  generator_.ReleaseLeft();
  generator_.Run();
  EXPECT_EQ((std::vector<std::string>{"chosen 7"}), log_);
  EXPECT_TRUE(line_->accessibilityPerformPress());
  line_->playClicked();
  // This page has no video, yet the callback runs: pipClicked doesn't check for video, it relies
  // on the button and menu item being absent.
  line_->pipClicked();
  EXPECT_EQ(
      (std::vector<std::string>{"chosen 7", "chosen 7", "play 7", "pip 7"}),
      log_);
  // The buttons reach the blocks through their actions.
  log_.clear();
  // The exact match also shows that a click on the button doesn't count as a click on the line,
  // which would add "chosen 7".
  generator_.ClickView(line_->playButton());
  EXPECT_EQ((std::vector<std::string>{"play 7"}), log_);
}

// The count menu lists every page; a choice goes to its page by tab id,
// and only while that page is still listed, even when the list changed
// while the menu was open.
TEST_F(NowPlayingLineTest, CountMenuGoesToThePageChosen) {
  // The middle page has no site and is paused, which covers a menu title without a separator and
  // the pause symbol.
  std::vector<ShellNowPlaying> pages = {Page(4, u"A", u"a.test", true),
                                        Page(5, u"B", u"", false),
                                        Page(6, u"C", u"c.test", true)};
  line_->setItems(pages);
  Lay();
  mac::test::MenuChooser chooser;
  // The choice is arranged beforehand, because countClicked returns only once the menu has been
  // dealt with.
  chooser.ChooseNext({u"B"});
  line_->countClicked();
  ASSERT_EQ(1, chooser.popUps());
  NSMenu* menu = chooser.lastMenu();
  EXPECT_EQ((std::vector<std::u16string>{u"A · a.test", u"B", u"C · c.test"}),
            menu->itemTitles());
  EXPECT_EQ("speaker.wave.2.fill", menu->itemAtIndex(0)->image().name());
  EXPECT_EQ("pause.fill", menu->itemAtIndex(1)->image().name());
  // The place is given in the line's own coordinates, which are those of the button's frame.
  EXPECT_EQ(line_->countButton()->frame().origin, chooser.lastLocation());
  EXPECT_FALSE(NSMenu::PopUpsForTesting().back().positioned);
  EXPECT_EQ((std::vector<std::string>{"chosen 5"}), log_);

  // The 1 s refresh replaces the list while the menu is open: the choice
  // follows the page, not its old place.
  log_.clear();
  // Item 2 of the open menu is C, tab 6, but index 2 of the new list is A, tab 4. Choosing by
  // place would log "chosen 4".
  mac::SetMenuTrackingHookForTesting(base::BindRepeating(
      [](HalvexNowPlayingLine* line, const mac::MenuPopUp& pop_up) {
        line->setItems({Page(6, u"C", u"c.test"), Page(9, u"New", u"n.test"),
                        Page(4, u"A", u"a.test")});
        pop_up.menu->performActionForItemAtIndex(2);
        return true;
      },
      line_.get()));
  line_->countClicked();
  EXPECT_EQ((std::vector<std::string>{"chosen 6"}), log_);
  // A page no longer listed goes nowhere.
  log_.clear();
  // This menu was built from the list the previous hook left, so its item 0 is tab 6. The new list
  // holds only 9 and 10; choosing by place would log "chosen 9".
  mac::SetMenuTrackingHookForTesting(base::BindRepeating(
      [](HalvexNowPlayingLine* line, const mac::MenuPopUp& pop_up) {
        line->setItems({Page(9, u"New", u"n.test"), Page(10, u"X", u"")});
        pop_up.menu->performActionForItemAtIndex(0);
        return true;
      },
      line_.get()));
  line_->countClicked();
  EXPECT_TRUE(log_.empty());
  // The hook carries a plain pointer to the line, so it is removed before TearDown releases the
  // line.
  mac::SetMenuTrackingHookForTesting(mac::MenuTrackingHook());
}

// The context menu: go, play or pause, and picture in picture for video.
TEST_F(NowPlayingLineTest, ContextMenuOffersTheLinesActions) {
  // A null event is fine here, as menuForEvent never looks at it.
  EXPECT_FALSE(line_->menuForEvent(nullptr)) << "none for an empty list";
  struct Case {
    const char* locale;
    ShellNowPlaying page;
    std::vector<std::u16string> titles;
  } cases[] = {
      {"en", Page(3, u"S", u"s.test", true), {u"Go to This Page", u"Pause"}},
      {"en",
       Page(3, u"S", u"s.test", false, true),
       {u"Go to This Page", u"Play", u"Picture in Picture"}},
      {"en",
       Page(3, u"S", u"s.test", true, true, true),
       {u"Go to This Page", u"Pause", u"Bring Back from Picture in Picture"}},
      {"zh-CN",
       Page(3, u"S", u"s.test", false, true, true),
       {u"回到这个网页", u"播放", u"收回画中画"}},
  };
  for (const Case& c : cases) {
    // Applies to one case only; the earlier locale returns at the end of each pass.
    test::ScopedUiLocale locale(c.locale);
    line_->setItems({c.page});
    mac::Strong<NSMenu> menu = line_->menuForEvent(nullptr);
    ASSERT_TRUE(menu);
    EXPECT_EQ(c.titles, menu->itemTitles());
    for (int i = 0; i < menu->numberOfItems(); ++i) {
      EXPECT_EQ(u"", menu->itemAtIndex(i)->keyEquivalent());
    }
  }
  // A right click shows it; each item calls its block.
  log_.clear();
  Lay();
  mac::test::MenuChooser chooser;
  // The line still holds the last case, paused and in picture in picture, whose items were set
  // under Chinese. The English titles match because the menu is built afresh at each right click.
  for (const char16_t* title :
       {u"Go to This Page", u"Play", u"Bring Back from Picture in Picture"}) {
    chooser.ChooseNext({std::u16string(title)});
    generator_.MoveTo(mac::test::EventGenerator::CenterOf(line_.get()));
    generator_.PressRight();
    generator_.Run();
  }
  EXPECT_EQ((std::vector<std::string>{"chosen 3", "play 3", "pip 3"}), log_);
}

// Bad lists: none, hundreds, huge texts, bidi controls, tab id 0; blocks
// left unset do nothing.
TEST_F(NowPlayingLineTest, OddListsAreShownSafely) {
  std::vector<ShellNowPlaying> many = Pages(500);
  line_->setItems(many);
  EXPECT_EQ(u"500", line_->countButton()->title());
  EXPECT_EQ(u"499 more pages playing sound", line_->countButton()->toolTip());
  // The menu includes the page already shown, so it has one item more than the tooltip's 499.
  EXPECT_EQ(500, line_->countMenu()->numberOfItems());
  const std::u16string huge(100000, u'x');
  // Both records share tab id 0, so the id must be accepted as a real one and duplicates must not
  // matter.
  line_->setItems({Page(0, huge, huge), Page(0, u"\u202eevil\u202c", u"")});
  Lay();
  EXPECT_EQ(huge + u" · " + huge, line_->textField()->stringValue());
  // The text field gets only the width left over, however long its string is.
  EXPECT_LE(NSMaxX(line_->textField()->frame()), 300);
  line_->choose(0);
  line_->choose(1);
  // Index 2 is just past the end of a two-page list, so it adds nothing to the log.
  line_->choose(2);
  EXPECT_EQ((std::vector<std::string>{"chosen 0", "chosen 0"}), log_);
  line_->setItems({Page(1, u"", u"")});
  EXPECT_EQ(u"", line_->textField()->stringValue());

  // A line whose blocks were never set runs nothing.
  mac::Strong<HalvexNowPlayingLine> bare = mac::Make<HalvexNowPlayingLine>();
  // Run twice on purpose: with no items the empty list stops the calls, and after setItems only
  // the check for an unset block does.
  bare->choose(0);
  bare->playClicked();
  bare->pipClicked();
  bare->setItems(Pages(2));
  bare->choose(0);
  bare->playClicked();
  bare->pipClicked();
  // Held by the test, so the menu outlives the line that built it.
  mac::Strong<NSMenu> menu = bare->countMenu();
  menu->performActionForItemAtIndex(0);
  bare.reset();
  // The menu's target is held weakly: choosing after the line is gone does
  // nothing.
  menu->performActionForItemAtIndex(1);
  EXPECT_EQ(2u, log_.size());
}

// The host's blocks hold the sidebar content weakly: a line that outlives
// its content reaches no window.
TEST_F(NowPlayingLineTest, BlocksAfterTheContentIsGoneDoNothing) {
  FakeShellSidebarDelegate delegate;
  mac::Strong<HalvexSidebarContent> content =
      mac::Make<HalvexSidebarContent>(&delegate);
  // Playing and with video, so every action the line offers has a page to act on.
  content->setNowPlaying({Page(3, u"Song", u"s.test", true, true)});
  mac::Strong<HalvexNowPlayingLine> line(content->nowPlayingLine());
  // Proves the path to the delegate works while the content exists; without it, the empty log at
  // the end would show nothing.
  line->choose(0);
  EXPECT_EQ((std::vector<std::string>{"GoToNowPlaying(3)"}), delegate.calls());
  delegate.ClearCalls();
  content.reset();
  // The line still lists tab 3, so each of these calls gets as far as running its block, and it is
  // the block that must do nothing.
  line->choose(0);
  line->playClicked();
  line->pipClicked();
  line->accessibilityPerformPress();
  mac::Strong<NSMenu> menu = line->countMenu();
  menu->performActionForItemAtIndex(0);
  EXPECT_TRUE(delegate.calls().empty());
}

}  // namespace
}  // namespace halvex
