/*
 * Checks the rules that turn a page dialog's plain record into what is drawn and answered: card
 * style, origin line and icons, list shape, selection, primary button, and the answer that a user
 * action yields. Most tests are tables in which a row fills a fresh record, a free function is
 * called on it, and the row's name or input is streamed so that a failure points to its row. Rules
 * that take no localized text run as plain tests, while the others use a fixture that sets the UI
 * locale first. The last record test covers merging an update into a dialog that is already
 * showing.
 */
#include "halvex/browser/window/shell_page_dialogs.h"

#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"

namespace halvex {
namespace {

// The buffer holds four bytes per pixel, so side 2 gives 2 * 2 * 4 = 16 bytes. The product side *
// side is computed as int before the cast, so keep sides small. Every byte is 0x7f, which means
// two images of the same side have equal pixels and content alone cannot tell them apart.
gfx::Image MakeImage(int side) {
  return gfx::Image::CreateFromRGBA(
      side, side,
      std::vector<uint8_t>(static_cast<size_t>(side * side) * 4, 0x7f));
}

// Only the three texts are set; icon, heading and disabled keep the record's defaults, so an item
// built here counts as an ordinary, selectable row.
ShellPageDialogItem Item(std::u16string title,
                         std::u16string detail = {},
                         std::u16string note = {}) {
  ShellPageDialogItem item;
  item.title = std::move(title);
  item.detail = std::move(detail);
  item.note = std::move(note);
  return item;
}

// Goes through Item so that the flag is the only difference from an ordinary row with the same
// title.
ShellPageDialogItem Heading(std::u16string title) {
  ShellPageDialogItem item = Item(std::move(title));
  item.heading = true;
  return item;
}

ShellPageDialogItem Disabled(std::u16string title) {
  ShellPageDialogItem item = Item(std::move(title));
  item.disabled = true;
  return item;
}

// Runs each test once with the English and once with the Chinese UI.
class ShellPageDialogsTest : public testing::TestWithParam<const char*> {
 protected:
  // As a fixture member this is built before the test body and destroyed after it, so texts
  // localized inside the body see the parameter's locale. googletest makes a new fixture per test,
  // so each run sets its own locale.
  test::ScopedUiLocale ui_locale_{GetParam()};
};

// Guards the fixture itself: if the locale did not take effect, the other parameterized tests
// would run twice in the same language without noticing. The std::string is needed because
// GetParam() is a const char*, and comparing that with a literal would compare addresses.
TEST_P(ShellPageDialogsTest, UiLanguageFollowsLocale) {
  EXPECT_EQ(IsUiLanguageChinese(), std::string(GetParam()) == "zh-CN");
}

TEST(ShellPageDialogRecordTest, Defaults) {
  const ShellPageDialog d;
  const ShellPageDialogItem i;
  const ShellPageDialogAnswer a;
  // Everything is widened to long long so that one table can hold flags, sizes, colours and the -1
  // of an empty selection. Flags and text lengths are summed per group: no term can be negative,
  // so a sum of 0 proves that each one is false or empty. A failure therefore names the group, not
  // the single field.
  struct {
    const char* field;
    long long actual;
    long long expected;
  } cases[] = {
      {"tab_id", d.tab_id, 0},
      {"layout", d.layout, 0},
      {"icon_color", d.icon_color, 0xff888888},
      {"symbol", d.symbol != nullptr, 0},
      {"segment", d.segment, 0},
      {"items_columns", d.items_columns, 0},
      {"selected", d.selected, -1},
      {"flags",
       d.symbol_alert + d.has_text + d.has_password + d.has_preview +
           d.items_selectable + d.items_busy + d.items_activate +
           d.checkbox_checked + d.cancel_is_primary,
       0},
      {"texts",
       static_cast<long long>(
           d.origin.size() + d.icon_letter.size() + d.title.size() +
           d.body.size() + d.text.size() + d.text_label.size() +
           d.password_label.size() + d.preview_caption.size() +
           d.items_status.size() + d.error.size() + d.checkbox.size() +
           d.link.size() + d.accept.size() + d.cancel.size()),
       0},
      {"lists", static_cast<long long>(d.segments.size() + d.items.size()), 0},
      {"images", !d.icon.IsEmpty() + !d.image.IsEmpty() + !d.preview.IsEmpty(),
       0},
      {"item icon_color", i.icon_color, 0xff888888},
      {"item flags", i.heading + i.disabled, 0},
      {"item texts",
       static_cast<long long>(i.icon_letter.size() + i.title.size() +
                              i.detail.size() + i.note.size()),
       0},
      {"item images", !i.icon.IsEmpty() + !i.thumbnail.IsEmpty(), 0},
      {"answer accept", a.accept, 0},
      {"answer texts",
       static_cast<long long>(a.text.size() + a.password.size()), 0},
      {"answer checked", a.checked, 0},
      {"answer selected", a.selected, -1},
      {"answer escaped", a.escaped, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.actual, c.expected) << c.field;
  }
}

TEST(ShellPageDialogRecordTest, CopiesAreIndependentAndComplete) {
  // The record stores only a pointer to the symbol, so the symbol must outlive every record that
  // refers to it; static storage ensures that here. A copy is expected to hold the same address.
  static const gfx::VectorIcon kSymbol{"key"};
  ShellPageDialog original;
  original.tab_id = 9;
  original.origin = u"example.com";
  original.icon = MakeImage(2);
  original.symbol = &kSymbol;
  original.segments = {u"A", u"B"};
  // The items differ on purpose: one has a detail, one has none, one is a heading. A copy that
  // dropped a field or mixed up the order would show in the checks below.
  original.items = {Item(u"one", u"d1"), Item(u"two"), Heading(u"h")};
  original.items_selectable = true;
  original.selected = 1;
  original.cancel = u"Cancel";

  ShellPageDialog copy(original);
  EXPECT_EQ(copy.tab_id, 9);
  EXPECT_EQ(copy.symbol, &kSymbol);
  // Copying a record shares the image's representation instead of duplicating its pixels, unlike
  // the items and segments, which must be separate.
  EXPECT_TRUE(copy.icon.SharesRepresentationWith(original.icon));
  ASSERT_EQ(copy.items.size(), 3u);
  EXPECT_EQ(copy.items[0].detail, u"d1");
  EXPECT_TRUE(copy.items[2].heading);

  // Assigning over a record with more items leaves exactly the source's.
  ShellPageDialog target;
  target.items = {Item(u"x"), Item(u"y"), Item(u"z"), Item(u"w")};
  target = original;
  ASSERT_EQ(target.items.size(), 3u);
  EXPECT_EQ(target.items[1].title, u"two");
  EXPECT_FALSE(target.items[1].heading);

  // Changes the copy and then reads the original: its first title must still be "one" and it must
  // still have 2 segments while the copy has 3.
  copy.items[0].title = u"changed";
  copy.segments.push_back(u"C");
  EXPECT_EQ(original.items[0].title, u"one");
  EXPECT_EQ(original.segments.size(), 2u);
}

// Layouts 0 to 3 keep their own style and any other value in the table falls back to layout 1. For
// example 4, just past the end, and -1, just before the start, both give width 330 and a 16 pixel
// icon with radius 4. The negative rows matter because the layout is signed, so checking only the
// upper bound would let them through.
TEST(ShellPageDialogRecordTest, CardStyleByLayout) {
  struct {
    int32_t layout;
    int32_t effective;
    int max_width;
    bool compact;
    int icon_size;
    int icon_radius;
  } cases[] = {
      {0, 0, 260, true, 44, 10},  {1, 1, 330, false, 16, 4},
      {2, 2, 460, false, 16, 4},  {3, 3, 600, false, 16, 4},
      {7, 1, 330, false, 16, 4},  {4, 1, 330, false, 16, 4},
      {-1, 1, 330, false, 16, 4}, {INT32_MIN, 1, 330, false, 16, 4},
  };
  for (const auto& c : cases) {
    const ShellPageDialogCardStyle style = GetPageDialogCardStyle(c.layout);
    EXPECT_EQ(EffectivePageDialogLayout(c.layout), c.effective) << c.layout;
    EXPECT_EQ(style.layout, c.effective) << c.layout;
    EXPECT_EQ(style.max_width, c.max_width) << c.layout;
    EXPECT_EQ(style.compact, c.compact) << c.layout;
    EXPECT_EQ(style.icon_size, c.icon_size) << c.layout;
    EXPECT_EQ(style.icon_corner_radius, c.icon_radius) << c.layout;
  }
}

// The origin line depends on the origin text alone. The letter stands in for a missing icon, but
// only when there is an origin line to put it in: each row sets icon_letter to "E", yet only the
// row with an origin and no icon shows it.
TEST(ShellPageDialogRecordTest, OriginLineAndSiteIcon) {
  struct {
    const char16_t* origin;
    bool icon;
    bool shows_origin;
    bool letter;
  } cases[] = {
      {u"", true, false, false},
      {u"", false, false, false},
      {u"example.com", true, true, false},
      {u"example.com", false, true, true},
  };
  for (const auto& c : cases) {
    ShellPageDialog d;
    d.origin = c.origin;
    d.icon_letter = u"E";
    if (c.icon) {
      d.icon = MakeImage(4);
    }
    EXPECT_EQ(PageDialogShowsOrigin(d), c.shows_origin) << c.icon;
    EXPECT_EQ(PageDialogIconShowsLetter(d), c.letter) << c.icon;
  }
}

// A picture wins over a letter, so a row with both yields kPicture. The letter is used only
// without a picture, and with neither there is no icon.
TEST(ShellPageDialogRecordTest, ItemIconKind) {
  struct {
    bool icon;
    const char16_t* letter;
    ShellPageDialogItemIconKind kind;
  } cases[] = {
      {true, u"A", ShellPageDialogItemIconKind::kPicture},
      {true, u"", ShellPageDialogItemIconKind::kPicture},
      {false, u"A", ShellPageDialogItemIconKind::kLetter},
      {false, u"", ShellPageDialogItemIconKind::kNone},
  };
  for (const auto& c : cases) {
    ShellPageDialogItem item;
    item.icon_letter = c.letter;
    if (c.icon) {
      item.icon = MakeImage(1);
    }
    EXPECT_EQ(GetPageDialogItemIconKind(item), c.kind) << c.icon;
  }
}

// A list exists when there are items or a status text; being busy is not enough by itself, as the
// "nothing" row shows. The spinner needs both the busy flag and a status text, so busy items
// without a status show none.
TEST(ShellPageDialogRecordTest, ItemListShape) {
  struct {
    const char* name;
    std::vector<ShellPageDialogItem> items;
    const char16_t* status;
    bool busy;
    // Only a positive count makes a grid: 3 does, while 0 and -2 both leave a plain list.
    int32_t columns;
    bool has_list;
    bool grid;
    // One height serves the whole list. A single item with a detail raises it from 28 to 36 for
    // all rows, as in "one detail", where only the middle of three items has one. A note does not
    // count.
    int row_height;
    bool spinner;
  } cases[] = {
      {"nothing", {}, u"", true, 0, false, false, 28, false},
      {"status only", {}, u"Searching…", true, 0, true, false, 28, true},
      {"busy without status",
       {Item(u"a")},
       u"",
       true,
       0,
       true,
       false,
       28,
       false},
      {"status not busy", {}, u"正在搜索…", false, 0, true, false, 28, false},
      {"no details",
       {Item(u"a"), Item(u"b")},
       u"",
       false,
       0,
       true,
       false,
       28,
       false},
      {"one detail",
       {Item(u"a"), Item(u"b", u"d"), Item(u"c")},
       u"",
       false,
       0,
       true,
       false,
       36,
       false},
      {"note is no detail",
       {Item(u"a", u"", u"n")},
       u"",
       false,
       0,
       true,
       false,
       28,
       false},
      {"grid", {Item(u"a")}, u"", false, 3, true, true, 28, false},
      {"negative columns",
       {Item(u"a")},
       u"",
       false,
       -2,
       true,
       false,
       28,
       false},
  };
  for (const auto& c : cases) {
    ShellPageDialog d;
    d.items = c.items;
    d.items_status = c.status;
    d.items_busy = c.busy;
    d.items_columns = c.columns;
    EXPECT_EQ(PageDialogHasItemList(d), c.has_list) << c.name;
    EXPECT_EQ(PageDialogItemsAreGrid(d), c.grid) << c.name;
    EXPECT_EQ(PageDialogRowHeight(d), c.row_height) << c.name;
    EXPECT_EQ(PageDialogShowsSpinner(d), c.spinner) << c.name;
  }
}

// The stored index is only a request. It takes effect when the list is selectable, the index is in
// range and the item is neither a heading nor disabled; otherwise the result is -1. Accepting
// needs an accept label and, for a selectable list, an effective selection. A list that is not
// selectable reports -1 but can still be accepted.
TEST(ShellPageDialogRecordTest, SelectionAndAcceptButton) {
  // Valid indexes are 0 to 2, so 3 is the first one past the end and 5 is well beyond it.
  const std::vector<ShellPageDialogItem> three = {Item(u"a"), Item(u"b"),
                                                  Item(u"c")};
  // Only index 1 can be chosen here: 0 is a heading and 2 is disabled.
  const std::vector<ShellPageDialogItem> mixed = {Heading(u"h"), Item(u"a"),
                                                  Disabled(u"d")};
  struct {
    const char* name;
    std::vector<ShellPageDialogItem> items;
    bool selectable;
    int32_t selected;
    const char16_t* accept;
    int32_t effective;
    bool can_accept;
  } cases[] = {
      {"selected", three, true, 1, u"OK", 1, true},
      {"first", three, true, 0, u"OK", 0, true},
      {"none", three, true, -1, u"OK", -1, false},
      {"past the end", three, true, 5, u"OK", -1, false},
      {"just past the end", three, true, 3, u"OK", -1, false},
      {"below -1", three, true, -7, u"OK", -1, false},
      {"not selectable", three, false, 1, u"OK", -1, true},
      {"not selectable nothing chosen", three, false, -1, u"OK", -1, true},
      {"heading", mixed, true, 0, u"OK", -1, false},
      {"disabled", mixed, true, 2, u"OK", -1, false},
      {"enabled among others", mixed, true, 1, u"OK", 1, true},
      {"no accept button", three, true, 1, u"", 1, false},
      {"empty selectable list", {}, true, 0, u"OK", -1, false},
  };
  for (const auto& c : cases) {
    ShellPageDialog d;
    d.items = c.items;
    d.items_selectable = c.selectable;
    d.selected = c.selected;
    d.accept = c.accept;
    EXPECT_EQ(PageDialogSelectedItem(d), c.effective) << c.name;
    EXPECT_EQ(PageDialogCanAccept(d), c.can_accept) << c.name;
  }
}

// The flag counts only when there is a cancel label, since without one there is no button to be
// primary. Answers shows the effect on the Return key.
TEST(ShellPageDialogRecordTest, CancelIsPrimaryNeedsCancelButton) {
  struct {
    bool flag;
    const char16_t* cancel;
    bool primary;
  } cases[] = {
      {true, u"Cancel", true},
      {true, u"", false},
      {false, u"Cancel", false},
      {false, u"", false},
  };
  for (const auto& c : cases) {
    ShellPageDialog d;
    d.cancel_is_primary = c.flag;
    d.cancel = c.cancel;
    // The label's length is printed with the flag because the flag alone cannot tell the two rows
    // that set it apart.
    EXPECT_EQ(PageDialogCancelIsPrimary(d), c.primary)
        << c.flag << " " << std::u16string(c.cancel).size();
  }
}

// Parts of an item are joined by ", " and items by "; ". An empty detail or note is skipped along
// with its separator, so "Key" with only a note gives "Key, USB". An item with no text at all
// still keeps its place, which gives "; b". The expected strings are the same in both UI
// languages.
TEST_P(ShellPageDialogsTest, ItemsAccessibilityLabel) {
  struct {
    const char* name;
    std::vector<ShellPageDialogItem> items;
    const char16_t* label;
  } cases[] = {
      {"empty", {}, u""},
      {"title only", {Item(u"Alice")}, u"Alice"},
      {"all parts",
       {Item(u"Alice", u"alice@example.com", u"Last used")},
       u"Alice, alice@example.com, Last used"},
      {"note without detail", {Item(u"Key", u"", u"USB")}, u"Key, USB"},
      {"two items",
       {Item(u"张三", u"zhang@example.cn"), Item(u"李四", u"", u"上次使用")},
       u"张三, zhang@example.cn; 李四, 上次使用"},
      {"empty title keeps its place", {Item(u""), Item(u"b")}, u"; b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PageDialogItemsAccessibilityLabel(c.items), c.label) << c.name;
  }
}

// Title, body and accept only: the family's texts in the UI language.
ShellPageDialog AlertDialog() {
  // The texts are picked when this runs, so call it from a test that uses the locale fixture.
  ShellPageDialog d;
  d.title = Localized(u"This page says", u"此网页显示");
  d.body = u"Hello";
  d.accept = Localized(u"OK", u"确定");
  return d;
}

// An answer depends on the dialog, the action and the current field values; nullopt means that the
// action yields no answer at all. The dialogs below are built by copying an earlier one and
// changing a little, so a later change to alert, confirm or chooser also affects those derived
// from it.
TEST_P(ShellPageDialogsTest, Answers) {
  using A = ShellPageDialogAction;
  // The same filled-in values go with every case. Empty texts and an unchecked box in an expected
  // answer thus prove that values for fields the dialog lacks are dropped.
  const ShellPageDialogFieldValues fields{u"typed", u"secret", true};

  ShellPageDialog alert = AlertDialog();

  ShellPageDialog confirm = AlertDialog();
  confirm.cancel = Localized(u"Cancel", u"取消");

  // Return follows the primary button, so here it answers as cancel, while pressing the accept
  // button still accepts.
  ShellPageDialog cancel_primary = confirm;
  cancel_primary.cancel_is_primary = true;

  // With no cancel label the flag has no effect, and Return accepts as in a plain alert.
  ShellPageDialog flag_without_cancel = alert;
  flag_without_cancel.cancel_is_primary = true;

  ShellPageDialog prompt = confirm;
  prompt.has_text = true;
  // Differs from the "typed" in fields, so the expected answer shows that the current value is
  // used and not the one the dialog started with.
  prompt.text = u"initial";
  prompt.has_password = true;
  prompt.checkbox = Localized(u"Remember", u"记住");

  // Selects the last of three items. The index goes into the answer on cancel as well as on
  // accept.
  ShellPageDialog chooser = confirm;
  chooser.items = {Item(u"a"), Item(u"b"), Item(u"c")};
  chooser.items_selectable = true;
  chooser.selected = 2;

  // With nothing selected, the accept button and Return yield no answer, but cancel still does.
  ShellPageDialog chooser_none = chooser;
  chooser_none.selected = -1;

  // An index past the end acts like no selection: accepting yields nothing, and Escape reports -1
  // instead of the stored 5.
  ShellPageDialog chooser_out_of_range = chooser;
  chooser_out_of_range.selected = 5;

  // A single click answers only with this flag set; a double click on a selected item answers
  // without it.
  ShellPageDialog chooser_activate = chooser;
  chooser_activate.items_activate = true;

  // Keeps the stored index 2, yet answers must report -1, and a double click yields nothing.
  ShellPageDialog not_selectable = chooser;
  not_selectable.items_selectable = false;

  // With neither label set, Return has no button to stand for and yields nothing, but Escape still
  // answers.
  ShellPageDialog no_buttons;
  no_buttons.title = u"t";

  struct Expected {
    bool accept;
    const char16_t* text;
    const char16_t* password;
    bool checked;
    int32_t selected;
    // Tells Escape from the cancel button, since both give accept as false.
    bool escaped;
  };
  struct {
    const char* name;
    const ShellPageDialog* dialog;
    A action;
    std::optional<Expected> expected;
  } cases[] = {
      {"alert button", &alert, A::kAcceptButton,
       Expected{true, u"", u"", false, -1, false}},
      {"alert return", &alert, A::kReturn,
       Expected{true, u"", u"", false, -1, false}},
      {"alert escape", &alert, A::kEscape,
       Expected{false, u"", u"", false, -1, true}},
      {"alert has no cancel button", &alert, A::kCancelButton, std::nullopt},
      {"confirm cancel", &confirm, A::kCancelButton,
       Expected{false, u"", u"", false, -1, false}},
      {"confirm return accepts", &confirm, A::kReturn,
       Expected{true, u"", u"", false, -1, false}},
      {"cancel primary return", &cancel_primary, A::kReturn,
       Expected{false, u"", u"", false, -1, false}},
      {"cancel primary accept button", &cancel_primary, A::kAcceptButton,
       Expected{true, u"", u"", false, -1, false}},
      {"primary flag without cancel button", &flag_without_cancel, A::kReturn,
       Expected{true, u"", u"", false, -1, false}},
      {"prompt carries fields", &prompt, A::kAcceptButton,
       Expected{true, u"typed", u"secret", true, -1, false}},
      {"prompt escape still carries fields", &prompt, A::kEscape,
       Expected{false, u"typed", u"secret", true, -1, true}},
      {"fields ignored without them", &confirm, A::kAcceptButton,
       Expected{true, u"", u"", false, -1, false}},
      {"chooser accept", &chooser, A::kAcceptButton,
       Expected{true, u"", u"", false, 2, false}},
      {"chooser cancel keeps selection", &chooser, A::kCancelButton,
       Expected{false, u"", u"", false, 2, false}},
      {"chooser nothing selected", &chooser_none, A::kAcceptButton,
       std::nullopt},
      {"chooser nothing selected return", &chooser_none, A::kReturn,
       std::nullopt},
      {"chooser nothing selected cancel", &chooser_none, A::kCancelButton,
       Expected{false, u"", u"", false, -1, false}},
      {"selection out of range", &chooser_out_of_range, A::kAcceptButton,
       std::nullopt},
      {"selection out of range escape", &chooser_out_of_range, A::kEscape,
       Expected{false, u"", u"", false, -1, true}},
      {"single click without activate", &chooser, A::kItemActivated,
       std::nullopt},
      {"double click", &chooser, A::kItemDoubleClicked,
       Expected{true, u"", u"", false, 2, false}},
      {"single click with activate", &chooser_activate, A::kItemActivated,
       Expected{true, u"", u"", false, 2, false}},
      {"not selectable accept", &not_selectable, A::kAcceptButton,
       Expected{true, u"", u"", false, -1, false}},
      {"not selectable cancel", &not_selectable, A::kCancelButton,
       Expected{false, u"", u"", false, -1, false}},
      {"not selectable double click", &not_selectable, A::kItemDoubleClicked,
       std::nullopt},
      {"no buttons return", &no_buttons, A::kReturn, std::nullopt},
      {"no buttons escape", &no_buttons, A::kEscape,
       Expected{false, u"", u"", false, -1, true}},
  };
  for (const auto& c : cases) {
    const std::optional<ShellPageDialogAnswer> answer =
        MakePageDialogAnswer(*c.dialog, c.action, fields);
    // This must be an assertion that stops the test, because the checks below dereference both
    // optionals. A mismatch also ends the run of the remaining rows.
    ASSERT_EQ(answer.has_value(), c.expected.has_value()) << c.name;
    // Both sides are empty at this point, so there is nothing further to compare.
    if (!answer) {
      continue;
    }
    EXPECT_EQ(answer->accept, c.expected->accept) << c.name;
    EXPECT_EQ(answer->text, c.expected->text) << c.name;
    EXPECT_EQ(answer->password, c.expected->password) << c.name;
    EXPECT_EQ(answer->checked, c.expected->checked) << c.name;
    EXPECT_EQ(answer->selected, c.expected->selected) << c.name;
    EXPECT_EQ(answer->escaped, c.expected->escaped) << c.name;
  }
}

// A refresh replaces the list, its status, the selection, the link, the accept label and the
// preview, and leaves the dialog's identity and fixed texts alone. Each group is checked
// separately after the call.
TEST(ShellPageDialogRecordTest, RefreshChangesOnlyTheLiveFields) {
  ShellPageDialog shown;
  shown.tab_id = 4;
  shown.layout = 1;
  shown.origin = u"example.com";
  shown.title = u"Choose a device";
  shown.cancel = u"Cancel";
  shown.items_columns = 0;
  shown.checkbox = u"Remember";
  shown.items = {Item(u"old")};
  shown.items_status = u"Searching…";
  shown.items_busy = true;
  shown.accept = u"Connect";

  // Some fixed fields get a conflicting value here, while tab_id and checkbox stay at their
  // defaults. The final checks thus cover both cases: neither a set value nor a default may
  // overwrite what is shown.
  ShellPageDialog update;
  update.title = u"ignored";
  update.cancel = u"ignored";
  update.origin = u"ignored";
  // If this were taken over, the shown list would turn into a grid.
  update.items_columns = 3;
  update.items = {Item(u"new 1"), Item(u"new 2")};
  update.items_selectable = true;
  update.selected = 1;
  // Empty and false are real updates: they must clear the old status and busy flag, so a refresh
  // cannot skip fields that look unset.
  update.items_status = u"";
  update.items_busy = false;
  update.link = u"Rescan";
  update.accept = u"Pair";
  update.preview = MakeImage(3);
  update.preview_caption = u"Screen 1";
  // Kept because update is moved from below and must not be read afterwards; this handle still
  // allows the check that the shown preview is the same image.
  const gfx::Image preview = update.preview;

  RefreshPageDialog(shown, std::move(update));

  ASSERT_EQ(shown.items.size(), 2u);
  EXPECT_EQ(shown.items[1].title, u"new 2");
  EXPECT_TRUE(shown.items_selectable);
  EXPECT_EQ(shown.selected, 1);
  EXPECT_EQ(shown.items_status, u"");
  EXPECT_FALSE(shown.items_busy);
  EXPECT_EQ(shown.link, u"Rescan");
  EXPECT_EQ(shown.accept, u"Pair");
  EXPECT_TRUE(shown.preview.SharesRepresentationWith(preview));
  EXPECT_EQ(shown.preview_caption, u"Screen 1");

  // From here on the values must be those set before the refresh.
  EXPECT_EQ(shown.tab_id, 4);
  EXPECT_EQ(shown.origin, u"example.com");
  EXPECT_EQ(shown.title, u"Choose a device");
  EXPECT_EQ(shown.cancel, u"Cancel");
  EXPECT_EQ(shown.items_columns, 0);
  EXPECT_EQ(shown.checkbox, u"Remember");
}

// Supplies the locales for the parameterized tests only; the plain tests run once. The spelling
// "zh-CN" must match the string compared in UiLanguageFollowsLocale.
INSTANTIATE_TEST_SUITE_P(UiLanguages,
                         ShellPageDialogsTest,
                         testing::Values("en-US", "zh-CN"));

}  // namespace
}  // namespace halvex
