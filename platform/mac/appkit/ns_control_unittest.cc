/*
 * Drives text fields, a button, an image view and a progress bar and checks the state, delegate
 * calls and display lists that result. The progress bar test stands alone, while the others share
 * a fixture with one key window and two text fields, the first of which reports to a recording
 * delegate. Input goes through the event generator or straight to the field editor, which exists
 * for a field only after selectText has made it first responder. Tests clear the recorder's log
 * after their setup, so that the comparisons see just the entries caused by the steps under test.
 */
#include "mac/appkit/ns_control.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace {

// Logs what the field editor tells the field's delegate.
class EditRecorder : public NSTextFieldDelegate {
 public:
  void controlTextDidChange(const NSNotification& note) override {
    EXPECT_EQ(NSControlTextDidChangeNotification, note.name);
    auto* field = static_cast<NSTextField*>(note.object);
    // The editor is null when the field is not the one being edited, so it is tested before its
    // marked text is read. The suffix tells an edit inside a composition from a committed one:
    // composing "ni" and then committing logs "change ni composing" followed by "change ni".
    NSTextView* editor = field->currentEditor();
    log.push_back("change " + base::UTF16ToUTF8(field->stringValue()) +
                  (editor && editor->hasMarkedText() ? " composing" : ""));
  }
  void controlTextDidEndEditing(const NSNotification& note) override {
    EXPECT_EQ(NSControlTextDidEndEditingNotification, note.name);
    auto* field = static_cast<NSTextField*>(note.object);
    log.push_back("end " + base::UTF16ToUTF8(field->stringValue()));
  }
  bool controlTextViewDoCommandBySelector(NSControl*,
                                          NSTextView*,
                                          SEL command) override {
    // The command is logged before the answer is chosen, so the log shows that the delegate was
    // asked even when it declines.
    log.push_back(std::string("command ") + command.name());
    return handles == command.name();
  }

  std::vector<std::string> log;
  // The one command the delegate takes.
  std::string handles;
};

// Only field_ has the recorder as its delegate, so edits in other_ and its loss of the keys leave
// no trace in the log. The generator is built from the address of the task environment and must
// stay declared after it. recorder_ stands before the fields, so it is destroyed after them.
class FieldEditorTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 200));
    field_ = mac::Make<NSTextField>(NSMakeRect(10, 150, 200, 22));
    other_ = mac::Make<NSTextField>(NSMakeRect(10, 100, 200, 22));
    field_->setDelegate(&recorder_);
    window_->contentView()->addSubview(field_.get());
    window_->contentView()->addSubview(other_.get());
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override {
    // The field holds a plain pointer to the recorder. Clearing it first keeps whatever closing
    // the window and resetting do to the editing out of the log.
    field_->setDelegate(nullptr);
    window_->orderOut(nullptr);
    mac::test::ResetAppKitForTesting();
  }

  NSTextView* Editor() { return field_->currentEditor(); }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  EditRecorder recorder_;
  mac::Strong<NSWindow> window_;
  mac::Strong<NSTextField> field_;
  mac::Strong<NSTextField> other_;
};

// This is the key that sends deleteBackward:. kVK_ForwardDelete is a different key, which the
// scripts below use as one that types nothing.
constexpr uint16_t kDelete = kVK_Delete;

// The text has four units, and offset 2 lies inside the pair. A caret asked for there moves to the
// pair's start, {2,0} to {1,0}. For a range, the start moves left and the end moves right, so
// {2,1} becomes {1,2} and {0,2} becomes {0,3}. Offsets past the text are clamped to 4, so {99,5}
// becomes {4,0}.
TEST_F(FieldEditorTest, SelectionNeverSplitsASurrogatePair) {
  // "a", a pair (units 1 and 2), "b".
  const std::u16string text = u"a\U0001F600b";
  struct Case {
    NSRange asked;
    NSRange got;
  } cases[] = {
      {{1, 2}, {1, 2}},  {{2, 0}, {1, 0}},  {{2, 1}, {1, 2}}, {{0, 2}, {0, 3}},
      {{0, 99}, {0, 4}}, {{99, 5}, {4, 0}}, {{3, 0}, {3, 0}}, {{4, 0}, {4, 0}},
  };
  field_->setStringValue(text);
  field_->selectText(nullptr);
  ASSERT_TRUE(Editor());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.asked.location << "," << c.asked.length);
    Editor()->setSelectedRange(c.asked);
    EXPECT_EQ(c.got, Editor()->selectedRange());
  }
}

// One step of an editing script.
struct Step {
  // The kind decides which of the other members count: kType and kCompose read the text, kKey
  // reads key, text and modifiers, kSelect reads the range, and kCommit and kAbandon read none.
  enum Kind { kType, kKey, kCompose, kCommit, kAbandon, kSelect } kind;
  std::u16string text;
  uint16_t key = 0;
  uint64_t modifiers = 0;
  NSRange range;
};

// Each script starts with the caret at the end of its start text and runs in the same field,
// without rebuilding the window. For example, selecting {1,3} of "hello" and typing "E" replaces
// "ell", which leaves "hEo" with the caret at 2. Composing "n" and then "ni" after "go " replaces
// the marked text instead of adding to it, so the caret ends at 3 + 2 = 5.
TEST_F(FieldEditorTest, EditingScripts) {
  struct Case {
    const char* name;
    std::u16string start;
    std::vector<Step> steps;
    // The expected value includes text that is still marked, since the composition is part of the
    // field's string.
    std::u16string text;
    NSRange selection;
    bool composing;
    // The whole log is compared, in order, so a script also fails on an extra report. A key that a
    // composition consumes must therefore leave no "command" entry.
    std::vector<std::string> log;
  } cases[] = {
      {"typing replaces the selection",
       u"hello",
       {{Step::kSelect, u"", 0, 0, {1, 3}}, {Step::kType, u"E"}},
       u"hEo",
       {2, 0},
       false,
       {"change hEo"}},
      {"left then typing inserts before the caret",
       u"ab",
       {{Step::kKey, u"", kVK_LeftArrow}, {Step::kType, u"x"}},
       u"axb",
       {2, 0},
       false,
       {"command moveLeft:", "change axb"}},
      {"delete removes a whole pair",
       u"a\U0001F600",
       {{Step::kKey, u"", kDelete}},
       u"a",
       {1, 0},
       false,
       {"command deleteBackward:", "change a"}},
      {"delete removes the selection",
       u"abcd",
       {{Step::kSelect, u"", 0, 0, {1, 2}}, {Step::kKey, u"", kDelete}},
       u"ad",
       {1, 0},
       false,
       {"command deleteBackward:", "change ad"}},
      {"left and right step over a pair",
       u"\U0001F600",
       {{Step::kKey, u"", kVK_LeftArrow}},
       u"\U0001F600",
       {0, 0},
       false,
       {"command moveLeft:"}},
      {"right collapses a selection to its end",
       u"abcd",
       {{Step::kSelect, u"", 0, 0, {0, 2}}, {Step::kKey, u"", kVK_RightArrow}},
       u"abcd",
       {2, 0},
       false,
       {"command moveRight:"}},
      {"up and down go to the ends",
       u"abc",
       {{Step::kKey, u"", kVK_UpArrow}},
       u"abc",
       {0, 0},
       false,
       {"command moveUp:"}},
      {"marked text is part of the string while composing",
       u"go ",
       {{Step::kCompose, u"n"}, {Step::kCompose, u"ni"}},
       u"go ni",
       {5, 0},
       true,
       {"change go n composing", "change go ni composing"}},
      {"commit keeps the text and ends composing",
       u"",
       {{Step::kCompose, u"ni"}, {Step::kCommit}},
       u"ni",
       {2, 0},
       false,
       {"change ni composing", "change ni"}},
      {"abandon drops the marked text",
       u"a",
       {{Step::kCompose, u"ni"}, {Step::kAbandon}},
       u"a",
       {1, 0},
       false,
       {"change ani composing", "change a"}},
      {"composing replaces the selection",
       u"abc",
       {{Step::kSelect, u"", 0, 0, {0, 3}}, {Step::kCompose, u"x"}},
       u"x",
       {1, 0},
       true,
       {"change x composing"}},
      {"Return while composing commits and is no command",
       u"",
       {{Step::kCompose, u"zh"}, {Step::kKey, u"", kVK_Return}},
       u"zh",
       {2, 0},
       false,
       {"change zh composing", "change zh"}},
      {"Escape while composing abandons and is no command",
       u"q",
       {{Step::kCompose, u"zh"}, {Step::kKey, u"", kVK_Escape}},
       u"q",
       {1, 0},
       false,
       {"change qzh composing", "change q"}},
      {"keys while composing extend the composition",
       u"",
       {{Step::kCompose, u"n"}, {Step::kKey, u"i", 0}},
       u"ni",
       {2, 0},
       true,
       {"change n composing", "change ni composing"}},
      {"delete while composing shortens it",
       u"",
       {{Step::kCompose, u"ni"}, {Step::kKey, u"", kDelete}},
       u"n",
       {1, 0},
       true,
       {"change ni composing", "change n composing"}},
      {"Space types a space, function keys type nothing",
       u"a",
       {{Step::kKey, u"", kVK_Space},
        {Step::kKey, u"", kVK_Home},
        {Step::kKey, u"", kVK_End},
        {Step::kKey, u"", kVK_PageDown},
        {Step::kKey, u"", kVK_F2}},
       u"a ",
       {2, 0},
       false,
       {"change a "}},
      {"function keys while composing leave the composition",
       u"",
       {{Step::kCompose, u"n"}, {Step::kKey, u"", kVK_ForwardDelete}},
       u"n",
       {1, 0},
       true,
       {"change n composing"}},
      {"Command keys type nothing",
       u"a",
       {{Step::kKey, u"t", 0, NSEventModifierFlagCommand}},
       u"a",
       {1, 0},
       false,
       {}},
      {"a line break in a single-line field inserts nothing",
       u"a",
       {{Step::kKey, u"", kVK_Return, NSEventModifierFlagOption}},
       u"a",
       {1, 0},
       false,
       {"command insertNewlineIgnoringFieldEditor:"}},
      {"a line break elsewhere inserts a newline",
       u"a",
       {{Step::kKey, u"", kVK_Return, NSEventModifierFlagControl}},
       u"a\n",
       {2, 0},
       false,
       {"command insertLineBreak:", "change a\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mode is taken from the case's name: a case runs in single-line mode exactly when its
    // name contains "single-line". Renaming a case can thus change what it tests.
    field_->setUsesSingleLineMode(std::string(c.name).find("single-line") !=
                                  std::string::npos);
    field_->setStringValue(c.start);
    field_->selectText(nullptr);
    ASSERT_TRUE(Editor());
    // selectText leaves the whole text selected, and the first typed character would replace it.
    // Collapsing the selection to the end gives each script the same starting point.
    Editor()->setSelectedRange(NSMakeRange(c.start.size(), 0));
    // This also discards the change that abandoning the previous case's composition may have
    // reported.
    recorder_.log.clear();
    for (const Step& step : c.steps) {
      switch (step.kind) {
        case Step::kType:
          generator_.Type(step.text);
          generator_.Run();
          break;
        case Step::kKey:
          generator_.PressKey(step.key, step.text, step.modifiers);
          break;
        case Step::kCompose:
          generator_.Compose(step.text);
          break;
        case Step::kCommit:
          generator_.CommitComposition();
          break;
        case Step::kAbandon:
          generator_.AbandonComposition();
          break;
        case Step::kSelect:
          Editor()->setSelectedRange(step.range);
          break;
      }
    }
    EXPECT_EQ(c.text, field_->stringValue());
    ASSERT_TRUE(Editor());
    EXPECT_EQ(c.selection, Editor()->selectedRange());
    EXPECT_EQ(c.composing, Editor()->hasMarkedText());
    EXPECT_EQ(c.log, recorder_.log);
    // Some cases end while still composing. The editor is shared by the whole loop, so the marked
    // text is dropped here and cannot leak into the next case.
    generator_.AbandonComposition();
  }
}

// Every key is pressed twice, once with the delegate taking the command and once with it
// declining. A taken command must leave "ab" and the caret at 2 untouched, while a declined one
// gets the default editing; deleteBackward:, for instance, then leaves "a" with the caret at 1.
TEST_F(FieldEditorTest, CommandsGoToTheDelegateFirst) {
  struct Case {
    uint16_t key;
    uint64_t modifiers;
    const char* command;
    // What the default editing leaves of "ab" with the caret at the end.
    std::u16string unhandled_text;
    size_t unhandled_caret;
  } cases[] = {
      {kVK_UpArrow, 0, "moveUp:", u"ab", 0},
      {kVK_DownArrow, 0, "moveDown:", u"ab", 2},
      {kVK_LeftArrow, 0, "moveLeft:", u"ab", 1},
      {kVK_RightArrow, 0, "moveRight:", u"ab", 2},
      {kDelete, 0, "deleteBackward:", u"a", 1},
      {kVK_Return, 0, "insertNewline:", u"ab", 2},
      {kVK_ANSI_KeypadEnter, 0, "insertNewline:", u"ab", 2},
      {kVK_Return, NSEventModifierFlagControl, "insertLineBreak:", u"ab", 2},
      {kVK_Return, NSEventModifierFlagOption,
       "insertNewlineIgnoringFieldEditor:", u"ab", 2},
      {kVK_Tab, 0, "insertTab:", u"ab", 2},
      {kVK_Escape, 0, "cancelOperation:", u"ab", 2},
  };
  // Single-line mode is what makes the two line break commands leave "ab" as it is. In a field
  // without it, Control-Return would add a newline, as the last editing script shows.
  field_->setUsesSingleLineMode(true);
  for (const Case& c : cases) {
    for (bool handled : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.command << " handled " << handled);
      field_->setStringValue(u"ab");
      // A command of the previous pass may have ended the editing, so each pass takes the keys
      // back before it uses the editor.
      field_->selectText(nullptr);
      Editor()->setSelectedRange(NSMakeRange(2, 0));
      recorder_.handles = handled ? c.command : "";
      recorder_.log.clear();
      generator_.PressKey(c.key, u"", c.modifiers);
      ASSERT_FALSE(recorder_.log.empty());
      // Only the first entry is compared, because default editing may add more, such as the
      // "change a" that follows deleteBackward:. The assertion before it keeps front() from being
      // called on an empty log.
      EXPECT_EQ(std::string("command ") + c.command, recorder_.log.front());
      EXPECT_EQ(handled ? u"ab" : c.unhandled_text, field_->stringValue());
      // The caret can be checked only while the field still has its editor, and for Tab it is not
      // checked at all.
      if (NSTextView* editor = Editor(); editor && c.key != kVK_Tab) {
        EXPECT_EQ(NSMakeRange(handled ? 2 : c.unhandled_caret, 0),
                  editor->selectedRange());
      }
    }
  }
}

TEST_F(FieldEditorTest, ReplacedValuesAreNoEditsAndEndingEditingIsReported) {
  field_->selectText(nullptr);
  generator_.Compose(u"ni");
  recorder_.log.clear();
  field_->setStringValue(u"replaced");
  EXPECT_TRUE(recorder_.log.empty()) << "setStringValue reports no edit";
  EXPECT_FALSE(Editor()->hasMarkedText());
  // The caret goes to the end of the new value, and "replaced" has 8 units.
  EXPECT_EQ(NSMakeRange(8, 0), Editor()->selectedRange());

  generator_.Compose(u"x");
  recorder_.log.clear();
  other_->selectText(nullptr);
  EXPECT_EQ(nullptr, field_->currentEditor());
  // The "x" was still marked, yet it is in the reported value. The commit made on giving up the
  // field is expected to add no "change" entry of its own, unlike an explicit commit in the
  // scripts.
  EXPECT_EQ(std::vector<std::string>{"end replacedx"}, recorder_.log)
      << "the composition is committed when the field is given up";
  // While a field is edited, the window's first responder is the field editor and not the field
  // itself, so the field has to be asked for through editedField.
  auto* editor = dynamic_cast<NSTextView*>(window_->firstResponder());
  ASSERT_TRUE(editor);
  EXPECT_EQ(other_.get(), editor->editedField());
  EXPECT_FALSE(editor->hasMarkedText());

  // Selecting the text of the field being edited keeps the editing.
  recorder_.log.clear();
  field_->selectText(nullptr);
  // The first call brings the editing back from other_, and the second finds the field already
  // being edited. Had the second call given the field up and started again, an "end" entry would
  // be in the log.
  field_->selectText(nullptr);
  EXPECT_TRUE(Editor()->allSelected());
  EXPECT_TRUE(recorder_.log.empty());
}

TEST_F(FieldEditorTest, LargePastesAndLoneSurrogatesKeepTheirUnits) {
  field_->selectText(nullptr);
  const std::u16string big(1 << 20, u'x');
  Editor()->insertText(big);
  EXPECT_EQ(big.size(), field_->stringValue().size());
  // A lone high surrogate followed by text is not a pair.
  field_->setStringValue(u"\xD800z");
  // Offset 1 lies between the lone high surrogate and "z". No low surrogate follows, so the caret
  // is expected to stay there and not to move outwards as it would inside a pair.
  Editor()->setSelectedRange(NSMakeRange(1, 0));
  EXPECT_EQ(NSMakeRange(1, 0), Editor()->selectedRange());
  // Delete takes just the one unit before the caret here, where a full pair would lose two.
  generator_.PressKey(kDelete);
  EXPECT_EQ(u"z", field_->stringValue());
}

TEST_F(FieldEditorTest, PlaceholderAndAttributedValueDraw) {
  field_->setPlaceholderString(u"Search");
  field_->setStringValue(u"");
  window_->display();
  const NSDisplayItem* placeholder = window_->displayList().FindText(u"Search");
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(NSColor::placeholderTextColor(), placeholder->color);

  NSImage bulb = NSImage::imageWithSystemSymbolName("star", {10});
  field_->setFont(NSFont::systemFontOfSize(11));
  field_->setAttributedStringValue(
      {{u"", NSColor::labelColor(), bulb},
       {u" tip", NSColor::secondaryLabelColor(), NSImage()}});
  // The image counts as one unit, U+FFFC, in the string value even though its run has an empty
  // text. The value is therefore not empty, which is also why the placeholder must be gone from
  // the next display.
  EXPECT_EQ(u"\ufffc tip", field_->stringValue());
  window_->display();
  EXPECT_FALSE(window_->displayList().FindText(u"Search"));
  const NSDisplayItem* tip = window_->displayList().FindText(u" tip");
  ASSERT_TRUE(tip);
  EXPECT_EQ(NSColor::secondaryLabelColor(), tip->color);
  EXPECT_EQ(10, tip->rect.origin.x) << "the text follows the image";
  field_->setStringValue(u"plain");
  EXPECT_TRUE(field_->attributedRuns().empty());
}

TEST_F(FieldEditorTest, TintedSymbolsDrawInTheTint) {
  mac::Strong<NSImageView> view =
      mac::Make<NSImageView>(NSMakeRect(0, 0, 16, 16));
  view->setImage(NSImage::imageWithSystemSymbolName("star", {13}));
  view->setContentTintColor(NSColor::secondaryLabelColor());
  window_->contentView()->addSubview(view.get());
  window_->display();
  std::vector<const NSDisplayGroup*> groups =
      window_->displayList().GroupsOf("NSImageView");
  ASSERT_EQ(1u, groups.size());
  ASSERT_EQ(1u, groups[0]->items.size());
  EXPECT_EQ(NSColor::secondaryLabelColor(), groups[0]->items[0].color);
}

// The button's highlight, sampled by a tracking-mode timer at each step of
// a press that leaves the button and comes back, and after the release.
TEST_F(FieldEditorTest, AButtonIsHighlightedWhileAPressTracksInsideIt) {
  // With no target and an empty selector the click has nothing to send, so only the highlight is
  // observed.
  mac::Strong<NSButton> button =
      NSButton::buttonWithTitle(u"Go", nullptr, SEL());
  button->setFrame(NSMakeRect(10, 40, 80, 30));
  window_->contentView()->addSubview(button.get());
  std::vector<bool> seen;
  // The timer runs only in the tracking mode, so a sample is taken only while the press is being
  // tracked. It ticks every 100 ms and the pointer moves at 150 and 250 ms, midway between ticks:
  // the samples at 100, 200 and 300 ms see it inside, outside and inside again. The release at 350
  // ms comes before a fourth tick.
  mac::Strong<NSTimer> sampler = NSTimer::timerWithTimeInterval(
      0.1, /*repeats=*/true, base::BindLambdaForTesting([&](NSTimer*) {
        seen.push_back(button->isHighlighted());
      }));
  NSRunLoop::currentRunLoop()->addTimer(sampler.get(),
                                        NSEventTrackingRunLoopMode);
  const NSPoint inside = mac::test::EventGenerator::CenterOf(button.get());
  generator_.MoveTo(inside);
  generator_.PressLeft();
  generator_.Wait(base::Milliseconds(150));
  // The button spans x from 10 to 90 with its centre at 50, so this lands at 250, outside the
  // button but still within the 300-wide window.
  generator_.MoveTo({inside.x + 200, inside.y});
  generator_.Wait(base::Milliseconds(100));
  generator_.MoveTo(inside);
  generator_.Wait(base::Milliseconds(100));
  generator_.ReleaseLeft();
  generator_.Run();
  // The callback refers to local variables of this test, so the timer has to be stopped before
  // they go out of scope.
  sampler->invalidate();
  EXPECT_EQ((std::vector<bool>{true, false, true}), seen);
  EXPECT_FALSE(button->isHighlighted());
}

}  // namespace

namespace {

TEST(NSProgressIndicatorTest, DeterminateBarHoldsItsValueInRange) {
  auto bar = mac::Make<NSProgressIndicator>(NSMakeRect(0, 0, 100, 6));
  EXPECT_TRUE(bar->isIndeterminate());
  bar->setDoubleValue(0.5);
  // An indeterminate bar reports no filled share, whatever its value is. As a determinate bar with
  // the default range of 0 to 100 it would give 0.005.
  EXPECT_EQ(bar->FilledFraction(), 0);
  bar->setIndeterminate(false);
  bar->setMaxValue(1);
  struct Case {
    double value;
    double filled;
  } cases[] = {{0.3, 0.3}, {-0.5, 0}, {2, 1}, {NAN, 0}, {1, 1}};
  // With the range 0 to 1 the share equals the value once it is held at the ends: 2 gives 1 and
  // -0.5 gives 0. NaN compares false with everything, so it has its own case, which must give the
  // minimum.
  for (const Case& c : cases) {
    bar->setDoubleValue(c.value);
    EXPECT_DOUBLE_EQ(bar->FilledFraction(), c.filled) << c.value;
  }
  // The minimum now equals the maximum, and the value left by the loop is 1 as well. Dividing by
  // the width of the range would be 0 / 0, so the expected 0 has to come from handling the empty
  // range.
  bar->setMinValue(1);
  EXPECT_EQ(bar->FilledFraction(), 0) << "an empty range fills nothing";
}

}  // namespace
