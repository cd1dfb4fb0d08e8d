/*
 * Opens real page information bubbles over a test page and checks what the row shows, what a click
 * does and how it is laid out. A test puts the wanted state into the fake source first and then
 * calls OpenBubble(), because the row copies its texts and enabled state while it is built. The
 * accessors walk the view tree from the bubble down to the row, its button and its links, so they
 * depend on the order in which the row adds its children. Clicks are read back from the fake's
 * lists of actions and pages, and from the widget's closed state.
 */
#include "halvex/browser/window/shell_translate_row.h"

#include <memory>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "chrome/browser/ui/views/chrome_layout_provider.h"
#include "chrome/browser/ui/views/controls/rich_hover_button.h"
#include "chrome/browser/ui/views/page_info/page_info_bubble_view.h"
#include "chrome/browser/ui/views/page_info/page_info_view_factory.h"
#include "components/vector_icons/vector_icons.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "halvex/browser/window/test/fake_shell_translate_source.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/controls/link.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// A bubble of a class derived from the page information bubble.
class DerivedPageInfoBubble : public PageInfoBubbleView {
  // Gives the class metadata of its own, so the row's class check has to follow the parent chain
  // to accept it.
  METADATA_HEADER(DerivedPageInfoBubble, PageInfoBubbleView)

 public:
  using PageInfoBubbleView::PageInfoBubbleView;
};

// A view that is no page information bubble, with a child like one.
class OtherBubble : public views::View {
  METADATA_HEADER(OtherBubble, views::View)

 public:
  // The child gets this view past the check for an empty bubble, which leaves its class as the
  // reason to refuse it.
  OtherBubble() { AddChildView(std::make_unique<views::View>()); }
};

// The languages are fixed, so expected texts can be spelled out, such as "Always Translate
// French".
ShellTranslateState MakeState(int32_t state,
                              bool can_always,
                              bool can_never,
                              bool always = false) {
  ShellTranslateState result;
  result.state = state;
  result.source = u"French";
  result.target = u"English";
  result.always_translate = always;
  result.can_always_translate = can_always;
  result.can_never_translate_site = can_never;
  return result;
}

// The page information bubble over a test page, with the row that
// AddShellTranslateRow gives it.
class ShellTranslateRowTest : public testing::Test {
 protected:
  ShellTranslateRowTest()
      : contents_(content::WebContents::Create(
            content::WebContents::CreateParams(&context_))) {}

  // Opens the page information bubble for the page and adds the row.
  void OpenBubble() {
    // The assignment replaces the bubble of an earlier call, so one test can open several in turn;
    // pointers into the old one are then dangling. The row is added before the widget is shown.
    widget_ = PageInfoBubbleView::CreatePageInfoBubble(
        gfx::Rect(40, 10, 20, 20), nullptr, contents_.get(),
        GURL("https://a.test/"));
    AddShellTranslateRow(bubble(), contents_.get());
    widget_->ShowInactive();
  }

  PageInfoBubbleView* bubble() const {
    return static_cast<PageInfoBubbleView*>(widget_->GetContentsView());
  }

  // The row at the top of the bubble, or null.
  ShellTranslateRow* row() const {
    // The row is inserted at index 0, so a first child of another class means that none was added.
    views::View* first = bubble()->children().front();
    return views::IsViewClass<ShellTranslateRow>(first)
               ? static_cast<ShellTranslateRow*>(first)
               : nullptr;
  }

  // Needs a row: check row() first, since a null one is dereferenced here.
  RichHoverButton* hover_row() const {
    return static_cast<RichHoverButton*>(row()->children().front());
  }

  // The links of the row, left to right.
  std::vector<views::Link*> links() const {
    std::vector<views::Link*> result;
    // Links are grandchildren of the row, inside the bar. The children of the hover button are
    // visited as well, but the class check passes over them.
    for (views::View* child : row()->children()) {
      for (views::View* item : child->children()) {
        if (views::IsViewClass<views::Link>(item)) {
          result.push_back(static_cast<views::Link*>(item));
        }
      }
    }
    return result;
  }

  std::vector<std::u16string> LinkTexts() const {
    std::vector<std::u16string> texts;
    for (const views::Link* link : links()) {
      texts.push_back(link->GetText());
    }
    return texts;
  }

  // The link whose text is `text`; fails the test when there is none.
  views::Link* LinkNamed(const std::u16string& text) const {
    for (views::Link* link : links()) {
      if (link->GetText() == text) {
        return link;
      }
    }
    // Narrowing each UTF-16 unit to a char keeps the English labels used by the callers readable.
    ADD_FAILURE() << "No link " << std::string(text.begin(), text.end());
    return nullptr;
  }

  // The order of these members matters on destruction, which runs from the bottom up: the widget
  // goes first, then the fake, the page and the browser context the page was created with.
  base::test::TaskEnvironment task_environment_;
  test::ScopedUiLocale ui_locale_{"en-US"};
  content::TestBrowserContext context_;
  std::unique_ptr<content::WebContents> contents_;
  FakeShellTranslateSource translate_;
  std::unique_ptr<views::Widget> widget_;
};

// Both link permissions are set, which shows that state 0 alone is enough to keep the row away.
TEST_F(ShellTranslateRowTest, NothingToOfferAddsNoRow) {
  translate_.state = MakeState(0, true, true);
  OpenBubble();
  EXPECT_FALSE(row());
  ASSERT_EQ(1u, bubble()->children().size());
  EXPECT_EQ(bubble()->page_container(), bubble()->children().front());
}

TEST_F(ShellTranslateRowTest, OnlyPageInformationBubblesWithAPageGetTheRow) {
  translate_.state = MakeState(1, true, true);
  struct Case {
    const char* name;
    std::unique_ptr<views::View> bubble;
    bool with_contents;
    bool expect_row;
  };
  // Removing the container hands back its ownership, and dropping that result destroys it. The
  // bubble is then of the right class but has no children.
  auto emptied = std::make_unique<PageInfoBubbleView>(contents_.get(),
                                                      GURL("https://a.test/"));
  emptied->RemoveChildViewT(emptied->page_container());
  Case cases[] = {
      {"page information bubble",
       std::make_unique<PageInfoBubbleView>(contents_.get(),
                                            GURL("https://a.test/")),
       true, true},
      {"derived bubble",
       std::make_unique<DerivedPageInfoBubble>(contents_.get(),
                                               GURL("https://a.test/")),
       true, true},
      {"other view with a child", std::make_unique<OtherBubble>(), true, false},
      {"bubble without children", std::move(emptied), true, false},
      {"no page",
       std::make_unique<PageInfoBubbleView>(contents_.get(),
                                            GURL("https://a.test/")),
       false, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted before the call because the starting number differs: the emptied bubble has 0
    // children, and the others have at least one.
    const size_t before = c.bubble->children().size();
    AddShellTranslateRow(c.bubble.get(),
                         c.with_contents ? contents_.get() : nullptr);
    ASSERT_EQ(before + (c.expect_row ? 1 : 0), c.bubble->children().size());
    // The empty check comes first, as front() on the emptied bubble would be undefined.
    EXPECT_EQ(c.expect_row, !c.bubble->children().empty() &&
                                views::IsViewClass<ShellTranslateRow>(
                                    c.bubble->children().front()));
  }
  // No bubble at all.
  AddShellTranslateRow(nullptr, contents_.get());
}

// Runs the same states under both locales. The always link appears in states 1 and 3 alone, so
// MakeState(2, true, false) and MakeState(4, true, false) expect no links although the permission
// is set.
TEST_F(ShellTranslateRowTest, ControlsFollowTheStateInBothLanguages) {
  struct Case {
    ShellTranslateState state;
    bool enabled;
    std::vector<std::u16string> english;
    std::vector<std::u16string> chinese;
  };
  const Case cases[] = {
      {MakeState(1, true, true),
       true,
       {u"Always Translate French", u"Never Translate This Site"},
       {u"总是翻译French", u"不翻译这个网站"}},
      {MakeState(1, false, false), true, {}, {}},
      {MakeState(2, true, true),
       false,
       {u"Never Translate This Site"},
       {u"不翻译这个网站"}},
      {MakeState(2, true, false), false, {}, {}},
      {MakeState(3, true, false, /*always=*/true),
       true,
       {u"Stop Always Translating French"},
       {u"不再总是翻译French"}},
      {MakeState(3, true, false),
       true,
       {u"Always Translate French"},
       {u"总是翻译French"}},
      {MakeState(4, true, true),
       true,
       {u"Never Translate This Site"},
       {u"不翻译这个网站"}},
      {MakeState(4, true, false), true, {}, {}},
  };
  for (const char* locale : {"en-US", "zh-CN"}) {
    ui_locale_.Use(locale);
    const bool chinese = std::string(locale) == "zh-CN";
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << locale << " state " << c.state.state << " always "
                   << c.state.always_translate << " can_never "
                   << c.state.can_never_translate_site);
      // Set before the bubble opens; a later change would not reach a row that is already built.
      translate_.state = c.state;
      OpenBubble();
      ASSERT_TRUE(row());
      RichHoverButton* hover = hover_row();
      EXPECT_EQ(ShellTranslateActionText(c.state), hover->GetTitleText());
      EXPECT_EQ(ShellTranslateDetailText(c.state), hover->GetSubTitleText());
      // Compares addresses: the button must use this very icon, not one that looks like it.
      EXPECT_EQ(&vector_icons::kGTranslateIcon,
                hover->GetMainImage().GetVectorIcon());
      EXPECT_FALSE(hover->HasActionIcon());
      EXPECT_FALSE(hover->HasStateIcon());
      EXPECT_EQ(c.enabled, hover->GetEnabled());
      EXPECT_EQ(chinese ? c.chinese : c.english, LinkTexts());
      // The hover row, the link bar when there are links, the separator.
      EXPECT_EQ(c.english.empty() ? 2u : 3u, row()->children().size());
      for (const views::Link* link : links()) {
        EXPECT_EQ(5, link->GetTextContext());
        EXPECT_EQ(4107, link->GetTextStyle());
      }
    }
  }
}

TEST_F(ShellTranslateRowTest, HoverRowTitleIsTheActionInBothLanguages) {
  translate_.state = MakeState(1, false, false);
  OpenBubble();
  EXPECT_EQ(u"Translate to English", hover_row()->GetTitleText());
  EXPECT_EQ(u"This page is in French", hover_row()->GetSubTitleText());
  // The first bubble keeps its English texts; the new locale shows once the second one is built.
  ui_locale_.Use("zh-CN");
  translate_.state = MakeState(3, false, false);
  OpenBubble();
  EXPECT_EQ(u"显示原文", hover_row()->GetTitleText());
}

// Covers the button in the states where it is enabled and both kinds of link, with the always link
// in its two wordings. The wording changes with the state, but both send kToggleAlwaysTranslate.
TEST_F(ShellTranslateRowTest, EveryControlRunsItsActionAndClosesTheBubble) {
  struct Case {
    ShellTranslateState state;
    // The link clicked; the hover row when empty.
    std::u16string link;
    int32_t action;
  };
  const Case cases[] = {
      {MakeState(1, true, true), u"", kTranslate},
      {MakeState(3, true, true), u"", kShowOriginal},
      {MakeState(4, true, true), u"", kTranslate},
      {MakeState(1, true, true), u"Always Translate French",
       kToggleAlwaysTranslate},
      {MakeState(3, true, false, /*always=*/true),
       u"Stop Always Translating French", kToggleAlwaysTranslate},
      {MakeState(1, true, true), u"Never Translate This Site",
       kNeverTranslateSite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "state " << c.state.state << " action " << c.action);
    translate_.state = c.state;
    // The fake is shared by the cases, so its lists are emptied to make the comparison below mean
    // one action from this click.
    translate_.actions.clear();
    translate_.action_pages.clear();
    OpenBubble();
    if (c.link.empty()) {
      hover_row()->NotifyClick();
    } else {
      views::Link* link = LinkNamed(c.link);
      ASSERT_TRUE(link);
      link->NotifyClick();
    }
    EXPECT_EQ(std::vector<int32_t>{c.action}, translate_.actions);
    // The action has to reach the page the bubble was opened for, and just once.
    EXPECT_EQ(std::vector<content::WebContents*>{contents_.get()},
              translate_.action_pages);
    // The test owns the widget, so it can still be asked about its state after it has closed.
    EXPECT_TRUE(widget_->IsClosed());
    EXPECT_FALSE(widget_->IsVisible());
    EXPECT_EQ(views::Widget::ClosedReason::kUnspecified,
              widget_->closed_reason());
  }
}

// State 2 disables the button, so the click reaches neither the action nor the code that closes
// the bubble.
TEST_F(ShellTranslateRowTest, TranslatingRowIgnoresClicks) {
  translate_.state = MakeState(2, true, false);
  OpenBubble();
  hover_row()->NotifyClick();
  EXPECT_TRUE(translate_.actions.empty());
  EXPECT_FALSE(widget_->IsClosed());
}

TEST_F(ShellTranslateRowTest, ClickAfterThePageClosedOnlyClosesTheBubble) {
  translate_.state = MakeState(1, true, true);
  OpenBubble();
  // Destroys the page while the bubble is open, which empties the row's weak pointer. The click
  // must then skip the action and still close the widget.
  contents_.reset();
  LinkNamed(u"Never Translate This Site")->NotifyClick();
  EXPECT_TRUE(translate_.actions.empty());
  EXPECT_TRUE(widget_->IsClosed());
}

// Measures a bubble without the row first, then one with it. The difference in height must be the
// row's preferred height: a plain bubble of 200 with a row of 90 would have to measure 290.
TEST_F(ShellTranslateRowTest, RowSitsAboveThePageAndTheBubbleGrowsForIt) {
  translate_.state = MakeState(0, false, false);
  OpenBubble();
  const int plain_height = widget_->GetWindowBoundsInScreen().height();

  translate_.state = MakeState(1, true, true);
  OpenBubble();
  ASSERT_TRUE(row());
  EXPECT_STREQ("ShellTranslateRow", row()->GetClassMetaData()->type_name());
  // The row's metadata must name views::View as its direct parent.
  EXPECT_EQ(views::View::MetaData(),
            row()->GetClassMetaData()->parent_class_meta_data());
  ASSERT_EQ(2u, bubble()->children().size());
  EXPECT_EQ(bubble()->page_container(), bubble()->children()[1]);
  const gfx::Rect bounds = widget_->GetWindowBoundsInScreen();
  EXPECT_EQ(bubble()->GetPreferredSize().height(), bounds.height());
  EXPECT_EQ(plain_height + row()->GetPreferredSize().height(), bounds.height());
  // The row starts at the top edge and the container starts where the row ends, with no gap or
  // overlap.
  EXPECT_EQ(0, row()->y());
  EXPECT_EQ(row()->height(), bubble()->page_container()->y());
}

TEST_F(ShellTranslateRowTest, LinksLineUpWithTheHoverRowTitle) {
  translate_.state = MakeState(1, true, true);
  OpenBubble();
  const std::vector<views::Link*> row_links = links();
  ASSERT_EQ(2u, row_links.size());
  // The title and the links have different parents, so their own x values cannot be compared; both
  // origins are converted to the row's coordinates first.
  auto x_in_row = [this](const views::View* view) {
    gfx::Point origin;
    views::View::ConvertPointToTarget(view, row(), &origin);
    return origin.x();
  };
  EXPECT_EQ(x_in_row(hover_row()->title()), x_in_row(row_links[0]));
  EXPECT_GT(row_links[0]->width(), 0);
  // The second link follows the first after the links' spacing.
  EXPECT_EQ(row_links[0]->bounds().right() +
                ChromeLayoutProvider::Get()->GetDistanceMetric(
                    DISTANCE_RELATED_LINK_HORIZONTAL),
            row_links[1]->x());
  // Both links are centred on the bar's line.
  EXPECT_EQ(row_links[0]->y(), row_links[1]->y());
}

// Goes from the main page to a subpage and back, checking that the row's visibility follows and
// that its space is given up and taken again.
TEST_F(ShellTranslateRowTest, RowShowsOnTheMainPageOnly) {
  translate_.state = MakeState(1, true, true);
  OpenBubble();
  ASSERT_TRUE(row());
  EXPECT_TRUE(row()->GetVisible());
  const int main_height = widget_->GetWindowBoundsInScreen().height();

  // Puts a page with a back button into the container, which notifies the row through
  // OnChildViewAdded.
  bubble()->OpenSecurityPage();
  EXPECT_FALSE(row()->GetVisible());
  // A hidden row takes no space in the layout, so the container moves up to the top.
  EXPECT_EQ(0, bubble()->page_container()->y());

  // The subpage's back button brings the main page back, and the row.
  views::View* back =
      bubble()->GetViewByID(PageInfoViewFactory::VIEW_ID_PAGE_INFO_BACK_BUTTON);
  ASSERT_TRUE(back);
  static_cast<views::Button*>(back)->NotifyClick();
  EXPECT_TRUE(row()->GetVisible());
  // The subpage has left the view tree, so its back button can no longer be found.
  EXPECT_FALSE(bubble()->GetViewByID(
      PageInfoViewFactory::VIEW_ID_PAGE_INFO_BACK_BUTTON));
  // The same height as before shows that the bubble made room for the row again.
  EXPECT_EQ(main_height, widget_->GetWindowBoundsInScreen().height());
  EXPECT_FALSE(widget_->IsClosed());
}

TEST_F(ShellTranslateRowTest, PageContainerGoneEndsTheObservation) {
  translate_.state = MakeState(1, true, true);
  OpenBubble();
  views::View* container = bubble()->page_container();
  // Confirms that the row is registered, without which the rest of the test would prove nothing.
  ASSERT_TRUE(container->HasObserver(row()));
  // The container goes first; the row must not reach it when it goes.
  bubble()->RemoveChildViewT(container).reset();
  ASSERT_TRUE(row());
  // Losing the container ends the observation but leaves the row's visibility as it was.
  EXPECT_TRUE(row()->GetVisible());
  // Destroys the row inside the test body, after its container. Its destructor resets the
  // observation, which must be empty by now or it would touch the destroyed view.
  widget_.reset();
}

}  // namespace
}  // namespace halvex
