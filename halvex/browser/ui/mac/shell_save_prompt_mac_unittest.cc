/*
 * Shows save prompts on a test window, works them with generated mouse and key events or direct
 * calls, and compares what they report with what is expected. The fixture's callback appends each
 * report to answers_, so an empty list proves silence and an extra entry a double report. The
 * expected values also record the answer codes: 0 accept, 1 decline, 2 edit, 3 Escape or close, 4
 * a click outside or another tab taking over, 5 a row, 6 back and 7 the link. Kind 0 shows address
 * lines, 1 a card and 2 rows to choose from.
 */
#include "halvex/browser/ui/mac/shell_save_prompt_mac.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_text.h"
#include "mac/test/event_generator.h"
#include "ui/gfx/image/image.h"

namespace halvex {
namespace {

// One report of the answered callback. The row is zero-based for answer 5 and -1 for other
// answers. The defaulted == compares all three members, which lets whole lists be checked at once.
struct Answer {
  int tab;
  int answer;
  int row;
  friend bool operator==(const Answer&, const Answer&) = default;
};

// Lets a failed comparison print an answer as "(7, 5, 1)" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Answer& a) {
  return out << "(" << a.tab << ", " << a.answer << ", " << a.row << ")";
}

// Makes a chooser item whose letter is the first UTF-16 unit of its title: "Ann" gives "A". An
// empty title gives an empty letter, since substr(0, 1) is valid on an empty string.
ShellPageDialogItem Item(const std::u16string& title,
                         const std::u16string& detail = u"",
                         const std::u16string& note = u"") {
  ShellPageDialogItem item;
  item.title = title;
  item.detail = detail;
  item.note = note;
  item.icon_letter = title.substr(0, 1);
  return item;
}

// A prompt with every part that `kind` shows.
ShellSavePrompt Prompt(int tab, int kind) {
  // The parts of all three kinds are filled in whatever `kind` is, so a test can switch kinds
  // without building a new record. Back, edit, busy and persistent keep their defaults; tests that
  // need them set them.
  ShellSavePrompt prompt;
  prompt.tab_id = tab;
  prompt.kind = kind;
  prompt.title = u"Save this?";
  // The flag marks the emphasised line: Layout expects the first in semibold and the second in
  // regular weight.
  prompt.lines = {{u"Ann Example", true},
                  {u"1 Main Street", false},
                  {u"Springfield", false}};
  prompt.card_label = u"Visa •••• 4242";
  prompt.card_detail = u"Expires 04/30";
  // The three items cover a row with a detail, a row with a title alone and a row with a note.
  prompt.items = {Item(u"Ann", u"ann@example.com"), Item(u"Bo"),
                  Item(u"Cy", u"", u"Last used")};
  prompt.body = u"Saved to this device only.";
  prompt.accept = u"Save";
  prompt.decline = u"Not now";
  prompt.link = u"Manage";
  prompt.close = u"Close";
  return prompt;
}

// Collects the direct children of `view` that are a T or derive from it, in subview order. It
// doesn't descend, so labels inside a row or the address box are missing from a search of the
// prompt's view. The pointers are borrowed: they must not be used after the prompt rebuilds its
// content.
template <typename T>
std::vector<T*> Subviews(NSView* view) {
  std::vector<T*> found;
  for (const auto& sub : view->subviews()) {
    if (auto* t = dynamic_cast<T*>(sub.get())) {
      found.push_back(t);
    }
  }
  return found;
}

class SavePromptTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 900, 700));
    window_->makeKeyAndOrderFront(nullptr);
    prompt_ = mac::Make<HalvexSavePrompt>();
    // The callback keeps a plain pointer to answers_, so the prompt must not report after the
    // fixture is gone.
    prompt_->setAnswered(base::BindRepeating(
        [](std::vector<Answer>* answers, int tab, int answer, int row) {
          answers->push_back({tab, answer, row});
        },
        &answers_));
  }
  void TearDown() override {
    // The prompt goes before AppKit is reset, and before answers_, which as the later member would
    // otherwise be destroyed first while the callback still points to it.
    prompt_.reset();
    mac::test::ResetAppKitForTesting();
  }

  // Hangs the prompt under a small square near the top of window_, which spans 100 to 1000 across
  // and 100 to 800 up. Callers may pass a temporary: it lives only until the call returns, so the
  // prompt can't rely on the record afterwards.
  void Show(const ShellSavePrompt& prompt) {
    prompt_->showUnderRect(NSMakeRect(600, 700, 30, 30), window_.get(),
                           &prompt);
  }
  NSView* View() { return prompt_->view(); }

  // Declared before generator_, which is given its address and so must be destroyed first.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexSavePrompt> prompt_;
  std::vector<Answer> answers_;
};

// Performs one act per case on a fresh showing for tab 7 and checks the full list of reports, so a
// missing, wrong or repeated answer fails.
TEST_F(SavePromptTest, Answers) {
  enum Act {
    kEscape,
    kOutside,
    kRow1,
    kBack,
    kClose,
    kEdit,
    kLink,
    kAccept,
    kDecline,
    kQuiet,
    kSameTab,
    kOtherTab,
    kBusyAccept,
  };
  struct Case {
    const char* name;
    int kind;
    Act act;
    std::vector<Answer> answers;
  } cases[] = {
      {"Escape", 0, kEscape, {{7, 3, -1}}},
      {"a click outside", 0, kOutside, {{7, 4, -1}}},
      {"a row", 2, kRow1, {{7, 5, 1}}},
      {"back", 1, kBack, {{7, 6, -1}}},
      {"close", 0, kClose, {{7, 3, -1}}},
      {"edit", 1, kEdit, {{7, 2, -1}}},
      {"link", 0, kLink, {{7, 7, -1}}},
      {"accept", 0, kAccept, {{7, 0, -1}}},
      {"decline", 0, kDecline, {{7, 1, -1}}},
      {"busy accept does nothing", 0, kBusyAccept, {}},
      {"quiet", 0, kQuiet, {}},
      {"the same tab again", 0, kSameTab, {}},
      {"another tab", 0, kOtherTab, {{7, 4, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers_.clear();
    ShellSavePrompt prompt = Prompt(7, c.kind);
    // Prompt() sets no back or edit text, and the lookup below finds tools by label, so these two
    // acts need the texts filled in.
    if (c.act == kBack || c.act == kEdit) {
      prompt.back = u"Back";
      prompt.close.clear();
      prompt.edit = u"Edit";
    }
    prompt.busy = c.act == kBusyAccept;
    Show(prompt);
    ASSERT_TRUE(prompt_->isShown());
    // Finds a tool by its label, or null when the prompt has none with it.
    auto tool = [&](const std::u16string& label) -> NSView* {
      for (HalvexSavePromptTool* t : Subviews<HalvexSavePromptTool>(View())) {
        if (t->label() == label) {
          return t;
        }
      }
      return nullptr;
    };
    // The accent tells the two buttons apart: true finds accept, false finds decline.
    auto button = [&](bool accent) -> NSView* {
      for (auto* b : Subviews<HalvexSavePromptButton>(View())) {
        if (b->accent() == accent) {
          return b;
        }
      }
      return nullptr;
    };
    switch (c.act) {
      case kEscape:
        generator_.PressKey(kVK_Escape);
        break;
      case kOutside:
        // Inside window_ but far from the prompt, which hangs near x 600, so the press counts as
        // outside it.
        generator_.MoveTo(NSPoint{150, 150});
        generator_.PressLeft();
        generator_.ReleaseLeft();
        generator_.Run();
        break;
      case kRow1:
        // The second row, which must be reported as row 1.
        generator_.ClickView(Subviews<HalvexSavePromptRow>(View())[1]);
        break;
      case kBack:
        generator_.ClickView(tool(u"Back"));
        break;
      case kClose:
        generator_.ClickView(tool(u"Close"));
        break;
      case kEdit:
        generator_.ClickView(tool(u"Edit"));
        break;
      case kLink:
        // The link is the first plain button among the content's direct children.
        generator_.ClickView(Subviews<NSButton>(View())[0]);
        break;
      case kAccept:
      case kBusyAccept:
        generator_.ClickView(button(true));
        break;
      case kDecline:
        generator_.ClickView(button(false));
        break;
      case kQuiet:
        prompt_->closeQuietly();
        break;
      case kSameTab:
        // The kind changes from 0 to 1 but the tab doesn't, so the content is replaced without a
        // report and the showing goes on.
        Show(Prompt(7, 1));
        EXPECT_TRUE(prompt_->isShown());
        break;
      case kOtherTab:
        // Tab 7 is dismissed with answer 4 before tab 8 appears; the prompt must end up shown for
        // tab 8.
        Show(Prompt(8, 0));
        EXPECT_TRUE(prompt_->isShown());
        EXPECT_EQ(8, prompt_->tabId());
        break;
    }
    EXPECT_EQ(c.answers, answers_);
    // The ignored click must leave the prompt usable: it is still shown, and decline still works
    // although accept is busy.
    if (c.act == kBusyAccept) {
      EXPECT_TRUE(prompt_->isShown());
      generator_.ClickView(button(false));
      EXPECT_EQ((std::vector<Answer>{{7, 1, -1}}), answers_);
    }
    // Clears away what is still shown before the next case. After most acts the prompt is already
    // closed, so this also shows that a quiet close while hidden doesn't silence the next showing.
    prompt_->closeQuietly();
  }
}

TEST_F(SavePromptTest, OneAnswerPerShowingAndNoneWhileHidden) {
  // Nothing has been shown yet, so there is no showing to answer.
  prompt_->answer(0);
  EXPECT_TRUE(answers_.empty());
  Show(Prompt(3, 0));
  prompt_->closeQuietly();
  prompt_->answer(0, 2);
  EXPECT_TRUE(answers_.empty());
  // After a quiet close, the next showing reports normally.
  Show(Prompt(3, 2));
  prompt_->answer(5, 2);
  // The first answer closed the prompt, so this second one comes while it is hidden and is
  // dropped.
  prompt_->answer(1);
  EXPECT_EQ((std::vector<Answer>{{3, 5, 2}}), answers_);
  // Every answer but a row's carries row -1.
  answers_.clear();
  Show(Prompt(3, 2));
  // The row passed with an answer other than 5 is discarded: (0, 2) is reported as answer 0, row
  // -1.
  prompt_->answer(0, 2);
  EXPECT_EQ((std::vector<Answer>{{3, 0, -1}}), answers_);
}

// Showing a prompt for tab 2 while tab 1 is up reports tab 1's dismissal in the middle of the
// call, and that report may free the very record being shown. The prompt must therefore copy the
// record before it reports.
TEST_F(SavePromptTest, ReshowingCopiesTheRecordBeforeReportingTheLastOne) {
  auto record = std::make_unique<ShellSavePrompt>(Prompt(1, 0));
  Show(*record);
  // The sink answers the previous tab by replacing the record it was asked
  // to show, as a handler that keeps one record per window does.
  *record = Prompt(2, 2);
  record->title = u"Pick an account";
  // The lambda refers to the local `record`, which dies before TearDown releases the prompt. That
  // works because destroying a shown prompt reports nothing.
  prompt_->setAnswered(base::BindLambdaForTesting([&](int tab, int, int) {
    answers_.push_back({tab, 0, 0});
    // Frees the record whose address showUnderRect() was given. Tab 3, kind 1 and the new title
    // make any read of the replacement visible in the checks.
    record = std::make_unique<ShellSavePrompt>(Prompt(3, 1));
    record->title = u"Replaced";
  }));
  prompt_->showUnderRect(NSMakeRect(600, 700, 30, 30), window_.get(),
                         record.get());
  EXPECT_EQ((std::vector<Answer>{{1, 0, 0}}), answers_);
  EXPECT_EQ(2, prompt_->tabId());
  // Width 320 and three rows belong to kind 2, the record passed in; the replacement would give
  // width 264 and no rows.
  EXPECT_EQ(320, prompt_->width());
  EXPECT_EQ(3u, Subviews<HalvexSavePromptRow>(View()).size());
  std::vector<std::u16string> texts;
  for (NSTextField* label : Subviews<NSTextField>(View())) {
    texts.push_back(label->stringValue());
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"Pick an account"),
            texts.end());
}

// A point 12 from the left edge at `y`.
NSPoint NSMakePoint12(double y) {
  return NSPoint{12, y};
}

// Measures text with the same layout routine for a given font and width, rounded up to whole
// points, so that the expected frames don't depend on fixed font metrics.
double WrappedHeight(const std::u16string& text, NSFont font, double width) {
  NSTextAttributes attributes;
  attributes.font = font;
  return std::ceil(mac::LayoutText(text, attributes, width).size.height);
}

// Follows the content from top to bottom with a running `y`, adding each part's height and gap, so
// a shift in one part shows up in the checks of those below it.
TEST_F(SavePromptTest, Layout) {
  struct Case {
    const char* name;
    int kind;
    bool back;
    bool right_tool;
    bool accept;
    double width;
  } cases[] = {
      {"address with close and buttons", 0, false, true, true, 264},
      {"card with back, no buttons", 1, true, false, false, 264},
      {"rows with both tools", 2, true, true, true, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellSavePrompt prompt = Prompt(1, c.kind);
    prompt.back = c.back ? u"Back" : u"";
    prompt.close = c.right_tool ? u"Close" : u"";
    if (!c.accept) {
      prompt.accept.clear();
      prompt.decline.clear();
    }
    Show(prompt);
    const double w = c.width;
    EXPECT_EQ(w, prompt_->width());
    EXPECT_EQ(w, prompt_->popup()->width());
    for (HalvexSavePromptTool* tool : Subviews<HalvexSavePromptTool>(View())) {
      // Back sits 8 from the left edge, close 8 from the right: at width 264 it starts at 232 and
      // ends at 256.
      EXPECT_EQ(tool->label() == u"Back" ? NSMakeRect(8, 8, 24, 24)
                                         : NSMakeRect(w - 32, 8, 24, 24),
                tool->frame());
      EXPECT_EQ(tool->label(), tool->toolTip());
    }
    NSTextField* title = Subviews<NSTextField>(View())[0];
    const double x = c.back ? 36 : 12;
    // With a right-hand tool the title stops 8 short of it: at width 264 and x 12 it is 212 wide
    // and ends at 224. Without one it runs to 12 from the edge: with back, x is 36 and the width
    // 216, which ends at 252.
    const double title_width = c.right_tool ? w - 40 - x : w - 24 - (x - 12);
    const NSFont title_font =
        NSFont::systemFontOfSize(13, NSFontWeightSemibold);
    const double title_height =
        WrappedHeight(prompt.title, title_font, title_width);
    // A tool makes the header at least 16 high, and a shorter title is centred in it. A taller
    // title sets the height itself and starts at 12.
    const double header =
        std::max(c.back || c.right_tool ? 16.0 : 0.0, title_height);
    EXPECT_EQ(NSMakeRect(x, 12 + std::round((header - title_height) / 2),
                         title_width, title_height),
              title->frame());
    // The header starts at 12 and 9 is left under it, hence 21.
    double y = header + 21;
    if (c.kind == 0) {
      auto boxes = Subviews<HalvexSavePromptBox>(View());
      ASSERT_EQ(1u, boxes.size());
      auto lines = Subviews<NSTextField>(boxes[0]);
      ASSERT_EQ(3u, lines.size());
      EXPECT_EQ(NSFontWeightSemibold, lines[0]->font().weight);
      EXPECT_EQ(NSFontWeightRegular, lines[1]->font().weight);
      EXPECT_EQ(8, lines[0]->frame().origin.y);
      for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(NSMaxY(lines[i - 1]->frame()) + 1,
                  lines[i]->frame().origin.y);
        EXPECT_EQ(10, lines[i]->frame().origin.x);
        // The width less 12 on each side for the box and 10 on each side within it: 264 gives 220.
        EXPECT_EQ(w - 44, lines[i]->frame().size.width);
      }
      EXPECT_EQ(NSMaxY(lines[2]->frame()) + 8, boxes[0]->frame().size.height);
      EXPECT_EQ(NSMakePoint12(y), boxes[0]->frame().origin);
      y += boxes[0]->frame().size.height + 9;
    }
    if (c.kind == 1) {
      auto icons = Subviews<NSImageView>(View());
      ASSERT_EQ(1u, icons.size());
      EXPECT_EQ("creditcard", icons[0]->image().name());
      EXPECT_EQ(14, icons[0]->frame().origin.x);
      auto labels = Subviews<NSTextField>(View());
      // Label 0 is the title, so the card's name and detail are labels 1 and 2.
      ASSERT_GE(labels.size(), 3u);
      EXPECT_EQ(39, labels[1]->frame().origin.x);
      // From 39 this ends 14 before the right edge, the same inset as the icon has on the left: 39
      // + 211 = 250 of 264.
      EXPECT_EQ(w - 53, labels[1]->frame().size.width);
      EXPECT_EQ(NSMaxY(labels[1]->frame()), labels[2]->frame().origin.y);
      // The two lines plus 6, but at least 28, so short text still leaves room for the icon.
      const double block = std::max(
          labels[1]->frame().size.height + labels[2]->frame().size.height + 6,
          28.0);
      y += block + 9;
    }
    if (c.kind == 2) {
      auto rows = Subviews<HalvexSavePromptRow>(View());
      ASSERT_EQ(3u, rows.size());
      for (HalvexSavePromptRow* row : rows) {
        // Rows are stacked without gaps and reach closer to the edges than other parts, 6 instead
        // of 12.
        EXPECT_EQ(NSMakeRect(6, y, w - 12, 40), row->frame());
        y += 40;
      }
      // Only 5 follows the last row, where the box and the card leave 9.
      y += 5;
      EXPECT_EQ(u"Ann, ann@example.com", rows[0]->label());
      EXPECT_EQ(u"Bo", rows[1]->label());
      EXPECT_EQ(45, rows[0]->titleLabel()->frame().origin.x);
      ASSERT_TRUE(rows[2]->noteLabel());
      // Positions inside a row are relative to the row, which is 308 wide here, so the note ends
      // at 300.
      EXPECT_EQ(w - 12 - 8, NSMaxX(rows[2]->noteLabel()->frame()));
      // The title gives way to the note: it runs from 45 to 8 before the note begins.
      EXPECT_EQ(rows[2]->noteLabel()->frame().origin.x - 8 - 45,
                rows[2]->titleLabel()->frame().size.width);
    }
    // The body, then the link, then the buttons.
    NSTextField* body = nullptr;
    // Found by its text, because its place among the labels depends on the kind.
    for (NSTextField* label : Subviews<NSTextField>(View())) {
      if (label->stringValue() == prompt.body) {
        body = label;
      }
    }
    ASSERT_TRUE(body);
    EXPECT_EQ(NSMakePoint12(y), body->frame().origin);
    EXPECT_EQ(w - 24, body->frame().size.width);
    y += body->frame().size.height + 9;
    NSButton* link = Subviews<NSButton>(View())[0];
    EXPECT_EQ(NSMakePoint12(y - 2), link->frame().origin);
    EXPECT_EQ(NSColor::linkColor(), link->titleColor());
    // The link starts 2 above y, so adding its height and 7 leaves 9 under it.
    y += link->frame().size.height + 7;
    auto buttons = Subviews<HalvexSavePromptButton>(View());
    if (c.accept) {
      y += 2;
      ASSERT_EQ(2u, buttons.size());
      // Accept comes first in subview order but stands rightmost, with decline 8 to its left.
      const NSRect accept = buttons[0]->frame();
      EXPECT_EQ(w - 12, NSMaxX(accept));
      EXPECT_EQ(y, accept.origin.y);
      EXPECT_EQ(accept.origin.x - 8, NSMaxX(buttons[1]->frame()));
      EXPECT_EQ(y + 36, View()->frame().size.height);
    } else {
      EXPECT_TRUE(buttons.empty());
      // y already includes the 9 under the link, so 3 more makes a bottom margin of 12, equal to
      // the top one.
      EXPECT_EQ(y + 3, View()->frame().size.height);
    }
    EXPECT_EQ(w, View()->frame().size.width);
    prompt_->closeQuietly();
  }
}

// Covers both extremes: a record with nothing in it and one far larger than a card can sensibly
// show.
TEST_F(SavePromptTest, BadRecords) {
  // An empty record still shows and closes with Escape.
  Show(ShellSavePrompt());
  EXPECT_TRUE(prompt_->isShown());
  EXPECT_GT(View()->frame().size.height, 0);
  generator_.PressKey(kVK_Escape);
  EXPECT_EQ((std::vector<Answer>{{0, 3, -1}}), answers_);

  // Two hundred rows, texts of 100k units, and both right-hand tools.
  ShellSavePrompt big = Prompt(4, 2);
  big.items.clear();
  for (int i = 0; i < 200; ++i) {
    // The title ends in half of a surrogate pair, which is not valid UTF-16, so measuring and
    // labelling must cope with it.
    big.items.push_back(Item(std::u16string(100000, u'n') + u"\xD800"));
  }
  big.title = std::u16string(100000, u't');
  // Prompt() already set the close text, so both right-hand tools are shown together.
  big.edit = u"Edit";
  Show(big);
  EXPECT_EQ(200u, Subviews<HalvexSavePromptRow>(View()).size());
  EXPECT_EQ(2u, Subviews<HalvexSavePromptTool>(View()).size());
  prompt_->closeQuietly();
}

TEST_F(SavePromptTest, DrawingAndLooks) {
  ShellSavePrompt prompt = Prompt(1, 2);
  prompt.busy = true;
  prompt.items[1].icon = gfx::Image::CreateFromRGBA(1, 1, {255, 0, 0, 255});
  prompt.items[0].icon_color = 0xFF336699;
  Show(prompt);
  auto buttons = Subviews<HalvexSavePromptButton>(View());
  ASSERT_EQ(2u, buttons.size());
  EXPECT_EQ(0.5, buttons[0]->alphaValue()) << "a busy accept is dimmed";
  // A button is as wide as its title, rounded up, plus 24 in all for the sides.
  EXPECT_EQ(
      std::ceil(
          mac::SizeOfText(u"Save", buttons[0]->textAttributes().font).width) +
          24,
      buttons[0]->frame().size.width);
  EXPECT_EQ(NSColor::whiteColor(), buttons[0]->textAttributes().color);
  EXPECT_EQ(NSFontWeightSemibold, buttons[0]->textAttributes().font.weight);
  EXPECT_EQ(NSFontWeightRegular, buttons[1]->textAttributes().font.weight);

  NSWindow* panel = View()->window();
  ASSERT_TRUE(panel);
  // Drawing fills the display list that the checks below read, grouped by view class.
  panel->display();
  const NSDisplayList& list = panel->displayList();
  auto rows = list.GroupsOf("HalvexSavePromptRow");
  ASSERT_EQ(3u, rows.size());
  // A letter on its colour, a picture in its circle.
  ASSERT_EQ(2u, rows[0]->items.size());
  EXPECT_EQ(NSColor::colorWithARGB(0xFF336699), rows[0]->items[0].color);
  EXPECT_TRUE(rows[0]->items[0].path.shapes[0].oval);
  EXPECT_EQ(u"A", rows[0]->items[1].text);
  // A picture replaces both the circle and the letter, so a single item is drawn.
  ASSERT_EQ(1u, rows[1]->items.size());
  EXPECT_EQ(NSDisplayItem::Kind::kImage, rows[1]->items[0].kind);
  // A 28-point square centred in the 40-point row: 6 above and 6 below.
  EXPECT_EQ(NSMakeRect(8, 6, 28, 28), rows[1]->items[0].rect);
  auto accent = list.GroupsOf("HalvexSavePromptButton");
  ASSERT_EQ(2u, accent.size());
  // Item 0 is the button's background and item 1 its title. The accept button is the first group.
  EXPECT_EQ(NSColor::controlAccentColor(), accent[0]->items[0].color);
  EXPECT_EQ(NSColor::labelColor().colorWithAlphaComponent(0.1),
            accent[1]->items[0].color);
  EXPECT_EQ(u"Save", accent[0]->items[1].text);
  prompt_->closeQuietly();
}

TEST_F(SavePromptTest, DestroyedWhileShownAndEscapeForAnotherWindow) {
  // A persistent prompt stays while a page dialog takes the keys.
  ShellSavePrompt prompt = Prompt(5, 0);
  prompt.persistent = true;
  Show(prompt);
  EXPECT_TRUE(prompt_->popup()->persistent());
  mac::Strong<NSWindow> other = mac::Make<NSWindow>(NSMakeRect(0, 0, 50, 50));
  // Escape goes to the key window, which is no longer the one the prompt hangs on.
  other->makeKeyAndOrderFront(nullptr);
  generator_.PressKey(kVK_Escape);
  EXPECT_TRUE(prompt_->isShown()) << "the Escape was the other window's";
  EXPECT_TRUE(answers_.empty());
  window_->makeKeyAndOrderFront(nullptr);
  HalvexBarPopup* popup = prompt_->popup();
  // This reference keeps the popup alive after its prompt is gone, so that it can still be asked
  // whether it is shown.
  mac::Strong<HalvexBarPopup> keep(popup);
  prompt_.reset();
  EXPECT_FALSE(keep->isShown());
  EXPECT_TRUE(answers_.empty()) << "destruction reports nothing";
}

}  // namespace
}  // namespace halvex
