/*
 * Tests the overview strip by reading back frames, drawn items, the first responder and the lines
 * a fake delegate logs. Most cases put a bare strip of 1000 by 600 in a window, fill it with
 * setCards and then show it; the last goes through the bridge. Filling a hidden strip places its
 * cards but logs nothing. Showing it reports the near cards to the delegate, so tests that check a
 * click or a key clear the log after show() and before the action. Most expected numbers follow
 * from cards 208 wide in a visible part 976 wide.
 */
#include "halvex/browser/ui/mac/shell_overview_bridge_mac.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_native_view_mac.h"
#include "halvex/browser/ui/mac/shell_space_icons_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_visual_effect_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/test/event_generator.h"
#include "ui/gfx/image/image.h"

namespace halvex {
namespace {

constexpr uint16_t kEscape = 53;
constexpr uint16_t kKeyA = 0;

// Writes each call as one line in the order of arrival, so comparing the whole log also proves
// that nothing else was called. An empty viewport list would log the bare word "viewport".
class FakeOverviewDelegate : public ShellOverviewDelegate {
 public:
  void ChooseTab(int tab_id) override {
    log.push_back("choose " + base::NumberToString(tab_id));
  }
  void DismissFromUser() override { log.push_back("dismiss"); }
  void ReportViewport(const std::vector<int>& tab_ids) override {
    std::string line = "viewport";
    for (int id : tab_ids) {
      line += " " + base::NumberToString(id);
    }
    log.push_back(line);
  }
  std::vector<std::string> log;
};

// Sets no icon key and no flags, so a card made here has no favicon or badge until a test asks for
// one.
ShellOverviewCard Card(int tab_id, size_t group = 0) {
  ShellOverviewCard card;
  card.tab_id = tab_id;
  card.title = u"Page " + base::NumberToString16(tab_id);
  card.url = u"https://p" + base::NumberToString16(tab_id) + u".test/";
  card.group = group;
  return card;
}

// Ids start at 1 while indexes start at 0: cards[15] is tab 16, and tab n starts at x 208 * (n -
// 1) when there are no groups.
std::vector<ShellOverviewCard> Cards(int count) {
  std::vector<ShellOverviewCard> cards;
  for (int i = 1; i <= count; ++i) {
    cards.push_back(Card(i));
  }
  return cards;
}

ShellOverviewGroup Group(const std::u16string& name,
                         const std::string& icon = "") {
  ShellOverviewGroup group;
  group.name = name;
  group.icon = icon;
  return group;
}

// Shared edges count as inside, so a card flush with the edge of the visible part passes.
bool Contains(NSRect outer, NSRect inner) {
  return NSMinX(inner) >= NSMinX(outer) && NSMaxX(inner) <= NSMaxX(outer) &&
         NSMinY(inner) >= NSMinY(outer) && NSMaxY(inner) <= NSMaxY(outer);
}

// The tests only ask whether a thumbnail is there, so any picture that is not null will do. 4 by 4
// pixels of four bytes each make 64 bytes.
NSImage Picture() {
  auto rgba = std::make_shared<std::vector<uint8_t>>(4 * 4 * 4, 200);
  return NSImage::imageWithRGBA(4, 4, rgba);
}

class OverviewTest : public testing::Test {
 protected:
  // AppKit's shared state is reset before the first window is made, so that nothing carries over
  // from an earlier test. The strip fills the window: 1000 less 8 on both sides for the panel and
  // 4 on both sides for the scroll view leaves 976 visible.
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 1000, 600));
    field_ = mac::Make<NSTextField>(NSMakeRect(0, 0, 100, 22));
    field_->setEditable(true);
    window_->contentView()->addSubview(field_.get());
    overview_ = mac::Make<HalvexOverview>(&delegate_);
    overview_->setFrame(NSMakeRect(0, 0, 1000, 600));
    window_->contentView()->addSubview(overview_.get());
    window_->makeKeyAndOrderFront(nullptr);
  }
  // The window still holds the strip as a subview after overview_ is reset, so the strip may live
  // on for a while. Detaching first means that late work run by RunUntilIdle cannot reach the
  // delegate.
  void TearDown() override {
    overview_->detachDelegate();
    overview_.reset();
    task_environment_.RunUntilIdle();
    mac::test::ResetAppKitForTesting();
  }

  void Set(const std::vector<ShellOverviewCard>& cards,
           const std::vector<ShellOverviewGroup>& groups = {},
           const std::map<std::string, gfx::Image>& favicons = {}) {
    overview_->setCards(cards, groups, favicons);
  }
  // In the document's coordinates, so scrolling does not change it. A tab without a card gives an
  // empty rectangle, which fails a comparison instead of crashing.
  NSRect CardFrame(int tab_id) {
    HalvexOverviewCard* card = overview_->cardForTab(tab_id);
    return card ? card->frame() : NSRect{};
  }
  // The scroll offset: the document x shown at the left edge of the visible part.
  double ClipX() {
    return overview_->scroll()->contentView()->bounds().origin.x;
  }

  // Members are destroyed in reverse order, so the task environment goes last and the delegate
  // outlives the window and the strip that point to it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FakeOverviewDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<NSTextField> field_;
  mac::Strong<HalvexOverview> overview_;
};

// An "emoji:" spec wins over the name, but with no text after the prefix it falls back to the
// name, as a symbol spec does. A letter with a combining accent and an emoji joined from several
// code points each count as one character; cutting by code unit would split them.
TEST(OverviewHeadingGlyphTest, Texts) {
  struct Case {
    std::u16string name;
    std::string icon;
    std::u16string glyph;
  } cases[] = {
      {u"Work", "", u"W"},
      {u"", "", u"?"},
      {u"", "emoji:🚀", u"🚀"},
      {u"Work", "emoji:", u"W"},
      {u"Work", "symbol:star", u"W"},
      {u"e\u0301clair", "", u"e\u0301"},
      {u"👩‍💻 Code", "", u"👩‍💻"},
  };
  for (const Case& c : cases) {
    ShellOverviewGroup group = Group(c.name, c.icon);
    EXPECT_EQ(c.glyph, OverviewHeadingGlyph(group))
        << base::UTF16ToUTF8(c.name) << " " << c.icon;
  }
}

// The panel is 176 high, or 200 with the heading band of 24, and sits 8 above the bottom: 600 - 8
// - 176 = 416. Widths stop at 0 (10 - 16 would be -6), but y may go negative: 0 - 8 - 200 = -208.
TEST_F(OverviewTest, PanelAndScrollFrames) {
  struct Case {
    double w;
    double h;
    bool groups;
    NSRect panel;
    NSRect scroll;
  } cases[] = {
      {1000, 600, false, {{8, 416}, {984, 176}}, {{4, 4}, {976, 168}}},
      {1000, 600, true, {{8, 392}, {984, 200}}, {{4, 4}, {976, 192}}},
      {10, 300, false, {{8, 116}, {0, 176}}, {{4, 4}, {0, 168}}},
      {0, 0, true, {{8, -208}, {0, 200}}, {{4, 4}, {0, 192}}},
  };
  for (const Case& c : cases) {
    Set(Cards(2), c.groups ? std::vector<ShellOverviewGroup>{Group(u"A")}
                           : std::vector<ShellOverviewGroup>{});
    // The cards go in before the frame changes, so a case with a new size needs setFrame itself to
    // place the panel again.
    overview_->setFrame(NSMakeRect(0, 0, c.w, c.h));
    EXPECT_EQ(c.panel, overview_->panel()->frame()) << c.w << " " << c.groups;
    EXPECT_EQ(c.scroll, overview_->scroll()->frame()) << c.w << " " << c.groups;
  }
}

TEST_F(OverviewTest, CardsHeadingsAndSeparators) {
  // Two groups: 13 points and a separator between them; each heading runs
  // from 6 past its first card to 6 short of its last card's right edge.
  std::vector<ShellOverviewCard> cards = {Card(1, 0), Card(2, 0), Card(3, 1)};
  // Card 3 starts at 2 * 208 + 13 = 429, and y 24 leaves room for the heading band. The first
  // heading runs from 6 to 416 - 6 = 410, hence 404 wide; the second from 435 to 637 - 6 = 631,
  // hence 196.
  Set(cards, {Group(u"A"), Group(u"B")});
  EXPECT_EQ(NSMakeRect(0, 24, 208, 152), CardFrame(1));
  EXPECT_EQ(NSMakeRect(208, 24, 208, 152), CardFrame(2));
  EXPECT_EQ(NSMakeRect(429, 24, 208, 152), CardFrame(3));
  ASSERT_EQ(2u, overview_->headings().size());
  EXPECT_EQ(NSMakeRect(6, 6, 404, 18), overview_->headings()[0]->frame());
  EXPECT_EQ(NSMakeRect(435, 6, 196, 18), overview_->headings()[1]->frame());
  ASSERT_EQ(1u, overview_->separators().size());
  // The separator stands 7.5 before the group's first card, 429 - 7.5, and reaches from y 6 down
  // to the cards' bottom edge at 24 + 152 = 176.
  EXPECT_EQ(NSMakeRect(421.5, 6, 1, 170), overview_->separators()[0]->frame());
  // The first 22 points of a heading are left to its icon, and the label takes the rest: 404 - 22
  // = 382.
  EXPECT_EQ(22, overview_->headingLabel(0)->frame().origin.x);
  EXPECT_EQ(382, overview_->headingLabel(0)->frame().size.width);
  // The document is at least as wide as the clip.
  EXPECT_EQ(976, NSWidth(overview_->document()->frame()));
  std::vector<ShellOverviewCard> many = Cards(6);
  many[5].group = 1;
  Set(many, {Group(u"A"), Group(u"B")});
  // 1248 for six cards plus one gap of 13 is 1261, more than the 976 visible, so here the content
  // decides the width.
  EXPECT_EQ(6 * 208 + 13, NSWidth(overview_->document()->frame()));

  // Without groups: no band, cards at y 0, the document at least as wide
  // as the clip.
  Set(Cards(2));
  EXPECT_TRUE(overview_->headings().empty());
  EXPECT_EQ(NSMakeRect(208, 0, 208, 152), CardFrame(2));
  EXPECT_EQ(976, NSWidth(overview_->document()->frame()));

  // No cards: nothing placed, the clip's width.
  Set({}, {Group(u"A")});
  EXPECT_EQ(976, NSWidth(overview_->document()->frame()));
}

TEST_F(OverviewTest, GroupsMetAgainAndOutOfRange) {
  // Cards going back to group 0 touch no separator for it (there is none
  // before the first group), and the heading keeps its later run.
  Set({Card(1, 0), Card(2, 1), Card(3, 0)}, {Group(u"A"), Group(u"B")});
  // Each change of group adds the gap of 13, also when going back: 208 + 13 = 221, then 221 + 208
  // + 13 = 442. Heading 0 moves to the later run at 442 + 6 = 448, leaving card 1 without one
  // above it.
  EXPECT_EQ(NSMakeRect(221, 24, 208, 152), CardFrame(2));
  EXPECT_EQ(NSMakeRect(442, 24, 208, 152), CardFrame(3));
  EXPECT_EQ(NSMakeRect(448, 6, 196, 18), overview_->headings()[0]->frame());
  EXPECT_EQ(NSMakeRect(227, 6, 196, 18), overview_->headings()[1]->frame());
  EXPECT_EQ(NSMakeRect(213.5, 6, 1, 170), overview_->separators()[0]->frame());

  // A group past the last is the last; SIZE_MAX too.
  Set({Card(1, 0), Card(2, 7), Card(3, std::numeric_limits<size_t>::max())},
      {Group(u"A"), Group(u"B")});
  // Both cards end up in group B, so there is one gap before card 2 and none before card 3: 221 +
  // 208 = 429.
  EXPECT_EQ(NSMakeRect(221, 24, 208, 152), CardFrame(2));
  EXPECT_EQ(NSMakeRect(429, 24, 208, 152), CardFrame(3));

  // Without groups, group numbers change nothing.
  Set({Card(1, 3), Card(2, 0)});
  EXPECT_EQ(NSMakeRect(208, 0, 208, 152), CardFrame(2));
}

TEST_F(OverviewTest, HeadingsNeverNarrowerThanSixteenAndRebuiltOnlyOnChange) {
  Set({Card(1, 0)}, {Group(u"A"), Group(u"B")});
  // A copy that holds references. The old headings stay alive, so a new heading cannot get the
  // address of an old one and spoil the pointer comparisons below.
  const auto first = overview_->headings();
  // Group B has no card: its heading is never placed; A spans its card.
  EXPECT_EQ(196, NSWidth(first[0]->frame()));
  Set({Card(1, 0), Card(2, 0)}, {Group(u"A"), Group(u"B")});
  // The cards changed but the groups did not, so the same heading view is kept and only placed
  // again.
  EXPECT_EQ(first[0].get(), overview_->headings()[0].get());
  Set({Card(1, 0)}, {Group(u"A"), Group(u"C")});
  // Renaming the second group replaces the first group's heading as well: headings are rebuilt
  // together, not one by one.
  EXPECT_NE(first[0].get(), overview_->headings()[0].get());
  EXPECT_EQ(u"C", overview_->headingLabel(1)->stringValue());
  EXPECT_EQ(NSAccessibilityStaticTextRole,
            overview_->headings()[1]->accessibilityRole());
}

// An icon is drawn as two items, a tinted fill and then the symbol or text on top, so index 0 is
// the background and index 1 the sign. The tint depends on the group's color and on whether the
// group is current.
TEST_F(OverviewTest, HeadingIcons) {
  ShellOverviewGroup current = Group(u"Work", "symbol:star");
  current.current = true;
  current.color = "blue";
  Set({Card(1, 0), Card(2, 1)}, {current, Group(u"", "emoji:🚀")});
  std::vector<NSDisplayItem> star =
      overview_->headingIcon(0)->image().DrawnItems();
  ASSERT_EQ(2u, star.size());
  EXPECT_EQ(NSDisplayItem::Kind::kFill, star[0].kind);
  EXPECT_EQ(SpaceTintColor("blue", true, NSAppearance::Aqua()), star[0].color);
  EXPECT_EQ(NSDisplayItem::Kind::kImage, star[1].kind);
  EXPECT_EQ(NSColor::whiteColor(), star[1].color);
  std::vector<NSDisplayItem> emoji =
      overview_->headingIcon(1)->image().DrawnItems();
  ASSERT_EQ(2u, emoji.size());
  EXPECT_EQ(u"🚀", emoji[1].text);
  EXPECT_EQ(SpaceTintColor("", false, NSAppearance::Aqua()), emoji[0].color);
}

// A card that is both audible and sleeping shows the audio badge, so audio wins. The badge text
// also joins the accessibility label, but not the tooltip, which stays the plain title.
TEST_F(OverviewTest, CardContents) {
  test::ScopedUiLocale locale("en-US");
  ShellOverviewCard audible = Card(1);
  audible.audible = true;
  audible.sleeping = true;
  ShellOverviewCard sleeping = Card(2);
  sleeping.sleeping = true;
  ShellOverviewCard untitled = Card(3);
  untitled.title = u"";
  ShellOverviewCard with_icon = Card(4);
  with_icon.icon_key = "t:4";
  ShellOverviewCard missing_icon = Card(5);
  missing_icon.icon_key = "t:missing";
  std::map<std::string, gfx::Image> favicons = {
      {"t:4",
       gfx::Image::CreateFromRGBA(16, 16, std::vector<uint8_t>(16 * 16 * 4))}};
  Set({audible, sleeping, untitled, with_icon, missing_icon}, {}, favicons);

  HalvexOverviewCard* card = overview_->cardForTab(1);
  EXPECT_EQ(u"Playing audio", card->badge()->stringValue());
  EXPECT_EQ(u"Page 1, Playing audio", card->accessibilityLabel());
  EXPECT_EQ(u"Page 1", card->toolTip());
  // Frames are set in layout(), so it is called by hand before they are read.
  card->layout();
  const double b = NSWidth(card->badge()->frame());
  // The badge ends 6 short of the card's right edge, 208 - 6 = 202. The title starts at 26, after
  // the icon's 6 + 14 and a gap of 6, and stops 6 before the badge, with its width held at 0 or
  // more when the badge is long.
  EXPECT_EQ(202 - b, NSMinX(card->badge()->frame()));
  EXPECT_EQ(std::max(202 - (b + 6) - 26, 0.0), NSWidth(card->title()->frame()));
  EXPECT_EQ(NSMakeRect(6, 136, 14, 14), card->icon()->frame());
  // A drawing handler marks the letter drawn from the title. A favicon is a plain bitmap and has
  // none, which is how cards 4 and 5 are told apart below.
  EXPECT_TRUE(card->icon()->image().hasDrawingHandler());

  EXPECT_EQ(u"Sleeping", overview_->cardForTab(2)->badge()->stringValue());
  HalvexOverviewCard* plain = overview_->cardForTab(3);
  EXPECT_TRUE(plain->badge()->isHidden());
  plain->layout();
  // A hidden badge takes no room: 202 - 26 = 176.
  EXPECT_EQ(176, NSWidth(plain->title()->frame()));
  // An empty title gives the globe even though the card has a url; no letter is taken from the
  // url.
  EXPECT_EQ("globe", plain->icon()->image().name());
  EXPECT_FALSE(overview_->cardForTab(4)->icon()->image().hasDrawingHandler());
  // A key that is not in the favicon map is treated like no key at all and gets the letter.
  EXPECT_TRUE(overview_->cardForTab(5)->icon()->image().hasDrawingHandler());

  locale.Use("zh-CN");
  // The cards are set again after the language change so that the badges are filled with the new
  // texts.
  Set({audible, sleeping});
  EXPECT_EQ(u"播放声音", overview_->cardForTab(1)->badge()->stringValue());
  EXPECT_EQ(u"已休眠", overview_->cardForTab(2)->badge()->stringValue());
}

// The target's double ring replaces the current card's single one, so a card that is both looks
// like a target. Its two strokes are 3 wide with radii 3 apart, 12.5 and 9.5, and the outer one is
// drawn first.
TEST_F(OverviewTest, CardRings) {
  struct Case {
    bool current;
    bool target;
    bool hovered;
    std::vector<double> widths;
    std::vector<double> radii;
  } cases[] = {
      {false, false, false, {0.5}, {8}},
      {true, false, false, {2}, {9}},
      {true, true, false, {3, 3}, {12.5, 9.5}},
      {false, true, true, {3, 3}, {12.5, 9.5}},
  };
  for (const Case& c : cases) {
    ShellOverviewCard card = Card(1);
    card.current = c.current;
    card.target = c.target;
    Set({card});
    HalvexOverviewCard* view = overview_->cardForTab(1);
    if (c.hovered) {
      view->mouseEntered(nullptr);
    } else {
      // The same view serves tab 1 in all the cases, so hover would carry over from one case to
      // the next if it were not cleared.
      view->clearHover();
    }
    NSDisplayList list;
    NSGraphicsContext::BeginRecording(&list);
    view->Record(&list, 0);
    NSGraphicsContext::EndRecording();
    std::vector<double> widths;
    std::vector<double> radii;
    int hover_fills = 0;
    for (const NSDisplayItem& item :
         list.GroupsOf("HalvexOverviewCard")[0]->items) {
      if (item.kind == NSDisplayItem::Kind::kStroke) {
        widths.push_back(item.path.lineWidth);
        radii.push_back(item.path.shapes[0].x_radius);
      } else if (item.kind == NSDisplayItem::Kind::kFill && !item.shadow) {
        ++hover_fills;
      }
    }
    EXPECT_EQ(c.widths, widths) << c.current << c.target;
    EXPECT_EQ(c.radii, radii) << c.current << c.target;
    EXPECT_EQ(c.hovered ? 1 : 0, hover_fills);
  }
}

TEST_F(OverviewTest, CardsReusedByTabId) {
  Set(Cards(3));
  HalvexOverviewCard* second = overview_->cardForTab(2);
  Set({Card(2), Card(4)});
  EXPECT_EQ(second, overview_->cardForTab(2));
  EXPECT_EQ(nullptr, overview_->cardForTab(1));
  // Tabs 1 and 3 are gone from the list, so their views must leave the document too and not just
  // the lookup by id.
  EXPECT_EQ(2u, overview_->document()->subviews().size());
  // A repeated id keeps one view, filled from its first card.
  ShellOverviewCard again = Card(2);
  again.title = u"Again";
  Set({Card(2), again, Card(5)});
  EXPECT_EQ(2u, overview_->cards().size());
  EXPECT_EQ(2u, overview_->document()->subviews().size());
  EXPECT_EQ(u"Page 2", overview_->cardForTab(2)->title()->stringValue());
  // The repeated card takes no place in the row, so tab 5 is second, at 208, not third at 416.
  EXPECT_EQ(NSMakeRect(208, 0, 208, 152), CardFrame(5));
}

TEST_F(OverviewTest, ViewportIsReportedOnlyOnChange) {
  // An empty list shown reports nothing: it equals the emptied list.
  overview_->show();
  EXPECT_TRUE(delegate_.log.empty());
  overview_->hide();

  Set(Cards(20));
  EXPECT_TRUE(delegate_.log.empty()) << "hidden";
  overview_->show();
  // The clip is 976 wide: cards up to x 976 + 208 are near.
  EXPECT_EQ(std::vector<std::string>{"viewport 1 2 3 4 5 6"}, delegate_.log);
  Set(Cards(20));
  EXPECT_EQ(1u, delegate_.log.size()) << "the same near set";
  // Moving the clip view directly, with no wheel event, is enough to cause a report. The near part
  // is now 1792 to 3184: card 9 ends at 1872 and card 16 starts at 3120, so both just touch it.
  overview_->scroll()->contentView()->scrollToPoint({2000, 0});
  EXPECT_EQ("viewport 9 10 11 12 13 14 15 16", delegate_.log.back());
  overview_->hide();
  // The remembered list is emptied on hide, so the next show compares with nothing and reports its
  // cards again.
  EXPECT_TRUE(overview_->reported().empty());
}

TEST_F(OverviewTest, ThumbnailsKeptNearTheVisiblePart) {
  Set(Cards(20));
  overview_->show();
  overview_->setThumbnail(Picture(), 1);
  overview_->setThumbnail(Picture(), 3);
  // Tab 99 has no card, so its picture is dropped and not stored for later; the count stays at 2.
  overview_->setThumbnail(Picture(), 99);
  EXPECT_EQ(2u, overview_->thumbnailCountForTesting());
  EXPECT_FALSE(overview_->cardForTab(1)->thumbnail().IsNull());
  // A null image clears the card's thumbnail.
  overview_->setThumbnail(NSImage(), 3);
  EXPECT_TRUE(overview_->cardForTab(3)->thumbnail().IsNull());
  EXPECT_EQ(1u, overview_->thumbnailCountForTesting());
  // Scrolled far away, card 1 loses its thumbnail.
  overview_->scroll()->contentView()->scrollToPoint({3000, 0});
  EXPECT_EQ(0u, overview_->thumbnailCountForTesting());
  EXPECT_TRUE(overview_->cardForTab(1)->thumbnail().IsNull());
  // A kept thumbnail follows its card across new lists; hiding drops all.
  overview_->setThumbnail(Picture(), 15);
  Set(Cards(20));
  EXPECT_FALSE(overview_->cardForTab(15)->thumbnail().IsNull());
  overview_->hide();
  EXPECT_EQ(0u, overview_->thumbnailCountForTesting());
  EXPECT_TRUE(overview_->cardForTab(15)->thumbnail().IsNull());
}

TEST_F(OverviewTest, WheelScrollsSideways) {
  Set(Cards(20));  // 4160 wide, 976 visible: at most 3184.
  overview_->show();
  mac::test::EventGenerator generator(&task_environment_);
  // The pointer rests on a card, so the wheel events have to find their way from the card to the
  // scroll view around it.
  generator.MoveTo(
      mac::test::EventGenerator::CenterOf(overview_->cardForTab(2)));
  struct Step {
    double dx;
    double dy;
    bool precise;
    double x;
  } steps[] = {
      {0, -10, false, 240},  // ten classic lines
      {0, -30.5, true, 270.5},
      {0, 20, false, 0},       // clamped at the start
      {0, -1e9, false, 3184},  // and at the end
      {-50, 10, true, 3184},   // mostly sideways: the scroll view's own way
      {0, std::nan(""), false, 3184},
  };
  // Each step starts where the last one ended: 10 * 24 = 240, then 240 + 30.5 = 270.5, then 270.5
  // - 480 is held at 0. The far end is 4160 - 976 = 3184. A delta that is not a number must leave
  // the offset alone, since it would spoil all later sums.
  for (const Step& step : steps) {
    generator.Scroll(step.dx, step.dy, step.precise, false);
    generator.Run();
    EXPECT_EQ(step.x, ClipX()) << step.dx << " " << step.dy;
  }
}

TEST_F(OverviewTest, EscapeAndCancelDismissOnlyWithoutModifiers) {
  Set(Cards(2));
  const uint64_t modifiers[] = {
      NSEventModifierFlagShift, NSEventModifierFlagControl,
      NSEventModifierFlagOption, NSEventModifierFlagCommand};
  mac::test::EventGenerator generator(&task_environment_);
  overview_->show();
  // Key presses go to the first responder, so the presses below test the strip only if show() has
  // given it the keys.
  EXPECT_EQ(overview_.get(), window_->firstResponder());
  for (uint64_t m : modifiers) {
    generator.PressKey(kEscape, u"\x1b", m);
    EXPECT_TRUE(overview_->shown()) << m;
  }
  generator.PressKey(kKeyA, u"a");
  EXPECT_TRUE(overview_->shown());
  delegate_.log.clear();
  generator.PressKey(kEscape, u"\x1b");
  EXPECT_FALSE(overview_->shown());
  EXPECT_EQ(std::vector<std::string>{"dismiss"}, delegate_.log);

  overview_->show();
  delegate_.log.clear();
  // Called directly, the cancel command takes the same way out as Escape and tells the delegate
  // once.
  overview_->cancelOperation(nullptr);
  EXPECT_EQ(std::vector<std::string>{"dismiss"}, delegate_.log);
}

TEST_F(OverviewTest, ClicksChooseDismissOrDoNothing) {
  Set(Cards(3));
  mac::test::EventGenerator generator(&task_environment_);
  // Hidden: no clicks at all.
  EXPECT_EQ(nullptr, overview_->hitTest({500, 500}));
  generator.ClickView(overview_->cardForTab(2));
  EXPECT_TRUE(delegate_.log.empty());
  // chooseTab has its own check for a hidden strip; it does not rely on hitTest keeping clicks
  // away.
  overview_->chooseTab(2);
  EXPECT_TRUE(delegate_.log.empty());

  overview_->show();
  delegate_.log.clear();
  // A press on a card released outside it chooses nothing.
  generator.MoveTo(
      mac::test::EventGenerator::CenterOf(overview_->cardForTab(1)));
  generator.PressLeft();
  // The release lands off the card while the strip is still shown. It must also end the pressed
  // state, or the card would go on being drawn as pressed.
  generator.MoveTo({900, 500});
  generator.ReleaseLeft();
  generator.Run();
  EXPECT_TRUE(overview_->shown());
  EXPECT_TRUE(delegate_.log.empty());
  EXPECT_FALSE(overview_->cardForTab(1)->pressed());

  generator.ClickView(overview_->cardForTab(2));
  // Choosing hides the strip without a "dismiss", so the delegate can tell a choice from a cancel.
  EXPECT_FALSE(overview_->shown());
  EXPECT_EQ(std::vector<std::string>{"choose 2"}, delegate_.log);

  // A click outside the panel (above it: the panel sits at the bottom)
  // dismisses.
  overview_->show();
  delegate_.log.clear();
  // The strip is flipped, with its panel at y 416 to 592 from the top. A window point 500 up from
  // the bottom is about 100 from the top, well clear of it.
  generator.MoveTo({500, 500});
  generator.PressLeft();
  generator.ReleaseLeft();
  generator.Run();
  EXPECT_FALSE(overview_->shown());
  EXPECT_EQ(std::vector<std::string>{"dismiss"}, delegate_.log);

  // Accessibility presses choose too; a detached delegate hears nothing.
  overview_->show();
  delegate_.log.clear();
  EXPECT_TRUE(overview_->cardForTab(3)->accessibilityPerformPress());
  EXPECT_EQ(std::vector<std::string>{"choose 3"}, delegate_.log);
  overview_->show();
  // Detached while shown, so the click and the cancel both reach a live strip that has nobody left
  // to tell.
  overview_->detachDelegate();
  delegate_.log.clear();
  generator.ClickView(overview_->cardForTab(1));
  overview_->cancelOperation(nullptr);
  EXPECT_TRUE(delegate_.log.empty());
}

// A view that takes the keys.
class KeyView : public NSView {
 public:
  using NSView::NSView;
  // A plain NSView refuses the keys, and makeFirstResponder would then not leave this view as the
  // first responder.
  bool acceptsFirstResponder() const override { return true; }
};

TEST_F(OverviewTest, FocusGoesBackWhereItWas) {
  Set(Cards(2));
  auto key_view = mac::Make<KeyView>(NSMakeRect(0, 0, 10, 10));
  window_->contentView()->addSubview(key_view.get());
  window_->makeFirstResponder(key_view.get());
  NSResponder* editing = window_->firstResponder();
  ASSERT_EQ(key_view.get(), editing);
  overview_->show();
  EXPECT_EQ(overview_.get(), window_->firstResponder());
  overview_->hide();
  EXPECT_EQ(editing, window_->firstResponder());

  // Shown without keys: the keyboard stays.
  overview_->showWithoutKeys();
  // With nothing taken there is nothing to give back, and the hide that follows must leave the
  // same responder in place.
  EXPECT_EQ(editing, window_->firstResponder());
  overview_->hide();

  // The remembered view went to another window: the window takes the keys.
  overview_->show();
  auto other = mac::Make<NSWindow>(NSMakeRect(0, 0, 100, 100));
  // Adding the view to another window takes it out of the first. It is still alive, so the weak
  // reference is not null, and hide() has to notice that the view belongs elsewhere.
  other->contentView()->addSubview(key_view.get());
  overview_->hide();
  EXPECT_EQ(window_.get(), window_->firstResponder());
}

TEST_F(OverviewTest, ScrollsToTheTargetBeforeTheCurrentCard) {
  std::vector<ShellOverviewCard> cards = Cards(20);
  cards[2].current = true;
  cards[15].target = true;
  Set(cards);
  overview_->show();
  const NSRect visible = overview_->scroll()->contentView()->bounds();
  // Tab 16 spans 3120 to 3328, and 3108 to 3340 with 12 more on both sides, so the offset must lie
  // between 2364 and 3108. Current tab 3, at 416 to 624, is out of sight there.
  EXPECT_TRUE(Contains(visible, NSInsetRect(CardFrame(16), -12, 0)));
  // Without a target, the current card.
  cards[15].target = false;
  Set(cards);
  // Shown anew from an offset near the old target, the strip has to scroll back to bring tab 3
  // into view.
  overview_->hide();
  overview_->show();
  EXPECT_TRUE(
      Contains(overview_->scroll()->contentView()->bounds(), CardFrame(3)));
}

TEST_F(OverviewTest, ManyCardsAndOddTexts) {
  std::vector<ShellOverviewCard> cards = Cards(5000);
  cards[0].title = std::u16string(10000, u'x');
  // Half of a surrogate pair is not valid UTF-16; the title, and the letter drawn from it, must
  // cope with it.
  cards[1].title = u"\xd800 lone";
  Set(cards, {Group(std::u16string(10000, u'y'))});
  EXPECT_EQ(5000u, overview_->cards().size());
  // The very long heading does not widen the document; the cards alone give 1,040,000.
  EXPECT_EQ(5000 * 208.0, NSWidth(overview_->document()->frame()));
  overview_->show();
  // Only the cards near the visible part are reported.
  EXPECT_EQ("viewport 1 2 3 4 5 6", delegate_.log.back());
  Set({});
  EXPECT_TRUE(overview_->document()->subviews().size() <= 1);
}

TEST(OverviewBridgeTest, NativeViewAndTeardown) {
  base::test::TaskEnvironment task_environment(
      base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  mac::test::ResetAppKitForTesting();
  FakeOverviewDelegate delegate;
  // A second reference that outlives the bridge, so the strip can still be examined after the
  // bridge has gone.
  mac::Strong<HalvexOverview> kept;
  {
    auto bridge = CreateShellOverviewBridgeMac(&delegate);
    auto* mac_bridge = static_cast<ShellOverviewBridgeMac*>(bridge.get());
    EXPECT_EQ(mac_bridge->overview(),
              ShellNativeViewMac::ViewOf(bridge->GetNativeView()));
    kept = mac::Strong<HalvexOverview>(mac_bridge->overview());
    bridge->SetCards(Cards(2), {}, {});
    bridge->Show();
    EXPECT_TRUE(bridge->IsShown());
    bridge->SetThumbnail(
        1, gfx::Image::CreateFromRGBA(8, 8, std::vector<uint8_t>(8 * 8 * 4)));
    EXPECT_FALSE(kept->cardForTab(1)->thumbnail().IsNull());
    // An empty gfx::Image has to arrive at the strip as a null picture, which clears the thumbnail
    // instead of showing a blank one.
    bridge->SetThumbnail(1, gfx::Image());
    EXPECT_TRUE(kept->cardForTab(1)->thumbnail().IsNull());
  }
  // The bridge leaves the view as it was but detached from its delegate.
  EXPECT_TRUE(kept->shown());
  delegate.log.clear();
  // The strip is still shown, so this press would log "choose 2" if the bridge had not detached
  // the delegate on its way out.
  kept->cardForTab(2)->accessibilityPerformPress();
  EXPECT_TRUE(delegate.log.empty());
  mac::test::ResetAppKitForTesting();
}

}  // namespace
}  // namespace halvex
